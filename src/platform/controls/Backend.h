// SPDX-License-Identifier: MIT
// What the control layer needs from the desktop: top-level windows to show back buffers
// in, input events, the clipboard, cursors and the screen size.  The default backend shows
// nothing and keeps the clipboard in process, which is all the tests need; the headless and
// SDL backends live in the backends library.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/GraphicsFwd.h"

namespace zrk {

class TBackend {
public:
    virtual ~TBackend() = default;
    virtual String Name() const { return u"null"; }
    virtual bool Headless() const { return true; }

    // Top-level windows (forms and popups).  Coordinates are screen pixels of the client area.
    virtual void WindowShown(TWinControl* top) {}
    virtual void WindowHidden(TWinControl* top) {}
    virtual void WindowMoved(TWinControl* top) {}
    virtual void WindowTextChanged(TWinControl* top) {}
    virtual void WindowDestroyed(TWinControl* top) {}
    // A finished paint pass: the buffer holds the whole client area; `dirty` changed.
    virtual void Present(TWinControl* top, HBITMAP buffer, const TRect& dirty) {}

    // Turns pending desktop events into input; true when there was any.  Never blocks.
    virtual bool PumpEvents() { return false; }
    // Sleeps until an event arrives, a loop-watch descriptor (TApplication::AddLoopWatch)
    // becomes readable, or `timeoutMs` passed (-1: no limit).  The default has no events of
    // its own: it waits on the descriptors, and returns at once when there are none.
    virtual void WaitEvents(Int64 timeoutMs);

    virtual TRect ScreenRect() const { return Rect(0, 0, 1024, 768); }
    virtual TRect WorkArea() const { return Rect(0, 0, 1024, 740); }
    virtual void SetCursor(TCursor cursor) { FCursor = cursor; }
    TCursor CurrentCursor() const noexcept { return FCursor; }

    // Text clipboard; other formats stay in process (see Clipboard.h).
    virtual void SetClipboardText(const String& text) {
        FClipboard = text;
        FHasText = true;
    }
    virtual bool GetClipboardText(String& text) {
        text = FClipboard;
        return FHasText;
    }
    virtual bool HasClipboardText() { return FHasText; }
    void MarkClipboard(bool hasText) noexcept { FHasText = hasText; }

    // Input method area for the focused editor (client rectangle of the top level).
    virtual void StartTextInput(TWinControl* top, const TRect& area) {}
    virtual void StopTextInput() {}
    // The caret overlay changed (shown, hidden, moved or blinked).
    virtual void CaretChanged() {}

protected:
    String FClipboard;
    bool FHasText = false;
    TCursor FCursor = crDefault;
};

TBackend& Backend();
// The caller keeps the backend alive while installed; nullptr restores the null backend.
void SetBackend(TBackend* backend) noexcept;

} // namespace zrk
