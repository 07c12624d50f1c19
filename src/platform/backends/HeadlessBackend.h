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
    // A composition string (empty: the composition is given up), queued like the rest.
    void ImeComposition(const String& text);

    // The text input as the runtime switched it: on or off, and the composition area in the
    // client coordinates of `TextInputWindow`.  Counts the switches between on and off.
    void StartTextInput(TWinControl* top, const TRect& area) override;
    void StopTextInput() override;
    bool TextInputActive() const noexcept { return FTextInput; }
    TWinControl* TextInputWindow() const noexcept { return FTextInputTop; }
    const TRect& TextInputArea() const noexcept { return FTextInputArea; }
    int TextInputSwitches() const noexcept { return FTextInputSwitches; }
    bool QueueEmpty() const noexcept { return FQueue.empty(); }

    int PresentCount() const noexcept { return FPresents; }
    const TRect& LastDirty() const noexcept { return FLastDirty; }

private:
    std::deque<std::function<void()>> FQueue;
    int FPresents = 0;
    TRect FLastDirty;
    bool FTextInput = true; // as a desktop starts
    TWinControl* FTextInputTop = nullptr;
    TRect FTextInputArea;
    int FTextInputSwitches = 0;
};

// The character a key types with the current shift state (0 for none): letters, digits,
// space, and the control characters of Enter, Escape, Backspace and Tab.
WideChar KeyChar(Word vk, bool shift) noexcept;
// Sends a key press with its character to the input manager now.
void PressKey(Word vk);

} // namespace zrk
