// SPDX-License-Identifier: MIT
// Real windows through SDL2 under X11 or Wayland.  Every shown form is a top-level window
// whose client area shows the form's back buffer; borderless forms (drop-downs, menus,
// hints) become borderless windows.  Keyboard, text input with input-method editing,
// mouse, wheel, clipboard text and cursors come from SDL.  Idle waits block in SDL until an
// event arrives or the next timer is due, so an idle program uses no CPU.
#pragma once

#include "platform/controls/Backend.h"

#include <map>
#include <memory>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace zrk {

class TSdlLoopWaker;

// The part of a presented frame that goes to the window: the dirty box (client coordinates)
// clipped to what both the back buffer and the window surface hold, or all of that when the
// surface is new and shows nothing yet.  Empty: nothing to upload.
TRect SdlUploadRect(const TRect& dirty, int bufferWidth, int bufferHeight, int surfaceWidth,
                    int surfaceHeight, bool newSurface);

class TSdlBackend : public TBackend {
public:
    TSdlBackend(); // raises EOSError when SDL cannot open the display
    ~TSdlBackend() override;

    String Name() const override { return u"sdl"; }
    bool Headless() const override { return false; }
    void WindowShown(TWinControl* top) override;
    void WindowHidden(TWinControl* top) override;
    void WindowMoved(TWinControl* top) override;
    void WindowTextChanged(TWinControl* top) override;
    void WindowDestroyed(TWinControl* top) override;
    void Present(TWinControl* top, HBITMAP buffer, const TRect& dirty) override;
    bool PumpEvents() override;
    void WaitEvents(Int64 timeoutMs) override;
    TRect ScreenRect() const override;
    TRect WorkArea() const override;
    void SetCursor(TCursor cursor) override;
    void SetClipboardText(const String& text) override;
    bool GetClipboardText(String& text) override;
    bool HasClipboardText() override;
    void StartTextInput(TWinControl* top, const TRect& area) override;
    void StopTextInput() override;
    void CaretChanged() override;

private:
    struct TWindow {
        SDL_Window* Window = nullptr;
        bool Moving = false; // a move that came from SDL itself
        // The window surface the last frame went to; a new one holds no picture yet.
        const void* Surface = nullptr;
        int SurfaceWidth = 0, SurfaceHeight = 0;
    };
    TWinControl* TopOfWindow(unsigned windowId) const;
    void Handle(const SDL_Event& e);
    void Repaint(TWinControl* top);

    std::map<TWinControl*, TWindow> FWindows;
    std::map<int, SDL_Cursor*> FCursors;
    // Wakes the event wait for loop-watch descriptors; made on the first wait that has any.
    std::unique_ptr<TSdlLoopWaker> FWaker;
    bool FComposing = false;
    bool FTextInput = true; // started with SDL
    bool FInEvent = false;
};

} // namespace zrk
