// SPDX-License-Identifier: MIT
#include "platform/backends/HeadlessBackend.h"

#include "platform/controls/InputManager.h"

namespace zrk {

// Letter codes equal upper-case ASCII. Unshifted, 32 is added, so 'Q' gives 'q'. Shifted digits
// return 0, since no layout is assumed.
WideChar KeyChar(Word vk, bool shift) noexcept {
    if (vk >= 'A' && vk <= 'Z') return WideChar(shift ? vk : vk + 32);
    if (vk >= '0' && vk <= '9' && !shift) return WideChar(vk);
    switch (vk) {
    case VK_SPACE:
        return u' ';
    case VK_RETURN:
        return u'\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return 0x08;
    case VK_TAB:
        return u'\t';
    default:
        return 0;
    }
}

// The character is sent only when KeyDown reports delivery and neither Ctrl nor Alt is held. The
// shift state is read after KeyDown. KeyUp is always sent.
void PressKey(Word vk) {
    auto& im = TInputManager::Get();
    bool delivered = im.KeyDown(vk);
    TShiftState s = im.ShiftState();
    if (delivered && !s.Contains(TShiftStateFlag::ssCtrl) && !s.Contains(TShiftStateFlag::ssAlt))
        if (WideChar ch = KeyChar(vk, s.Contains(TShiftStateFlag::ssShift))) im.Text(StringView(&ch, 1));
    im.KeyUp(vk);
}

// Handles one event per call and returns false once the queue is empty. The event is moved out and
// popped first, so an event that queues more cannot disturb it.
bool THeadlessBackend::PumpEvents() {
    if (FQueue.empty()) return false;
    auto e = std::move(FQueue.front());
    FQueue.pop_front();
    e();
    return true;
}

// Only counts presents and remembers the last dirty rectangle; the buffer is ignored.
void THeadlessBackend::Present(TWinControl*, HBITMAP, const TRect& dirty) {
    ++FPresents;
    FLastDirty = dirty;
}

void THeadlessBackend::WindowShown(TWinControl*) {}

void THeadlessBackend::MouseMove(TPoint p) {
    FQueue.push_back([p] { TInputManager::Get().MouseMove(p); });
}

void THeadlessBackend::MouseButton(TMouseButton button, bool down, TPoint p) {
    FQueue.push_back([=] { TInputManager::Get().MouseButton(button, down, p); });
}

void THeadlessBackend::MouseWheel(int delta) {
    FQueue.push_back([delta] {
        auto& im = TInputManager::Get();
        // The wheel position is the cursor position when the event runs, not when it was queued.
        im.MouseWheel(delta, im.CursorPos());
    });
}

void THeadlessBackend::Key(Word vk) {
    FQueue.push_back([vk] { PressKey(vk); });
}

void THeadlessBackend::KeyDown(Word vk) {
    FQueue.push_back([vk] { TInputManager::Get().KeyDown(vk); });
}

void THeadlessBackend::KeyUp(Word vk) {
    FQueue.push_back([vk] { TInputManager::Get().KeyUp(vk); });
}

void THeadlessBackend::Text(const String& text) {
    FQueue.push_back([text] { TInputManager::Get().Text(text); });
}

void THeadlessBackend::ImeResult(const String& text) {
    FQueue.push_back([text] { TInputManager::Get().ImeResult(text); });
}

void THeadlessBackend::ImeComposition(const String& text) {
    FQueue.push_back([text] { TInputManager::Get().ImeComposition(text); });
}

void THeadlessBackend::StartTextInput(TWinControl* top, const TRect& area) {
    // Only an off-to-on change is counted. FTextInput starts true, so a first Start adds nothing,
    // and a repeated Start only updates the window and area.
    if (!FTextInput) ++FTextInputSwitches;
    FTextInput = true;
    FTextInputTop = top;
    FTextInputArea = area;
}

void THeadlessBackend::StopTextInput() {
    if (FTextInput) ++FTextInputSwitches;
    FTextInput = false;
    FTextInputTop = nullptr;
    FTextInputArea = TRect();
}

} // namespace zrk
