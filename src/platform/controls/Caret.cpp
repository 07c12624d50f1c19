// SPDX-License-Identifier: MIT
#include "platform/controls/Caret.h"

#include "platform/controls/Backend.h"
#include "platform/controls/WindowSystem.h"

namespace zrk {

namespace {

TCaretState gCaret;
UINT gBlinkTime = 530;
HWND gBlinkWindow = 0;

void Changed() {
    Backend().CaretChanged();
}

void UpdateBlink() {
    if (!gBlinkWindow)
        gBlinkWindow = AllocateHWnd([](TMessage& m) {
            if (m.Msg != WM_TIMER) return;
            gCaret.BlinkOn = !gCaret.BlinkOn;
            Changed();
        });
    bool run = gCaret.Owner && gCaret.HideLevel == 0 && !Backend().Headless() && gBlinkTime > 0;
    if (run)
        SetTimer(gBlinkWindow, 1, gBlinkTime);
    else
        KillTimer(gBlinkWindow, 1);
}

} // namespace

bool CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(wnd)) return false;
    gCaret = TCaretState{};
    gCaret.Owner = wnd;
    gCaret.Bitmap = bitmap;
    gCaret.Width = width > 0 ? width : 1;
    gCaret.Height = height > 0 ? height : 1;
    UpdateBlink();
    Changed();
    return true;
}

bool DestroyCaret() {
    if (!gCaret.Owner) return false;
    gCaret = TCaretState{};
    UpdateBlink();
    Changed();
    return true;
}

bool ShowCaret(HWND wnd) {
    if (!gCaret.Owner || (wnd && wnd != gCaret.Owner) || gCaret.HideLevel == 0) return false;
    if (--gCaret.HideLevel == 0) {
        gCaret.BlinkOn = true;
        UpdateBlink();
        Changed();
    }
    return true;
}

bool HideCaret(HWND wnd) {
    if (!gCaret.Owner || (wnd && wnd != gCaret.Owner)) return false;
    if (gCaret.HideLevel++ == 0) {
        UpdateBlink();
        Changed();
    }
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!gCaret.Owner) return false;
    if (gCaret.Pos == TPoint{x, y}) return true;
    gCaret.Pos = {x, y};
    gCaret.BlinkOn = true; // a moved caret shows at once
    UpdateBlink();
    Changed();
    return true;
}

bool GetCaretPos(TPoint& p) {
    if (!gCaret.Owner) return false;
    p = gCaret.Pos;
    return true;
}

UINT GetCaretBlinkTime() noexcept {
    return gBlinkTime;
}

bool SetCaretBlinkTime(UINT ms) {
    gBlinkTime = ms;
    UpdateBlink();
    return true;
}

const TCaretState& CaretState() noexcept {
    return gCaret;
}

void CaretWindowDestroyed(HWND wnd) noexcept {
    if (wnd && gCaret.Owner == wnd) {
        gCaret = TCaretState{};
        if (gBlinkWindow) KillTimer(gBlinkWindow, 1);
    }
}

} // namespace zrk
