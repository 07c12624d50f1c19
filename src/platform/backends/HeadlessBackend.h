// SPDX-License-Identifier: MIT
// The deterministic backend: a virtual 1024 x 768 screen, the virtual clock and an input
// queue.  Injected events wait in the queue and are handled by the message loop one at a
// time, exactly like desktop events, so capture, enter/leave, double clicks and posted
// messages behave as they would on screen.
#pragma once

#include "platform/controls/Backend.h"

#include <deque>
#include <functional>

namespace zrk {

class THeadlessBackend : public TBackend {
public:
    String Name() const override { return u"headless"; }
    bool Headless() const override { return true; }
    bool PumpEvents() override;
    void Present(TWinControl* top, HBITMAP buffer, const TRect& dirty) override;
    void WindowShown(TWinControl* top) override;

    // Injection, in screen coordinates.
    void MouseMove(TPoint p);
    void MouseButton(TMouseButton button, bool down, TPoint p);
    void MouseWheel(int delta);
    // A key press as a keyboard makes it: down, the character it types, up.
    void Key(Word vk);
    void KeyDown(Word vk);
    void KeyUp(Word vk);
    void Text(const String& text);
    void ImeResult(const String& text);
    bool QueueEmpty() const noexcept { return FQueue.empty(); }

    int PresentCount() const noexcept { return FPresents; }
    const TRect& LastDirty() const noexcept { return FLastDirty; }

private:
    std::deque<std::function<void()>> FQueue;
    int FPresents = 0;
    TRect FLastDirty;
};

// The character a key types with the current shift state (0 for none): letters, digits,
// space, and the control characters of Enter, Escape, Backspace and Tab.
WideChar KeyChar(Word vk, bool shift) noexcept;
// Sends a key press with its character to the input manager now.
void PressKey(Word vk);

} // namespace zrk
