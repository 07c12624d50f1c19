// SPDX-License-Identifier: MIT
// The caret: one per process, owned by a window.  It is drawn by the backend as an overlay
// (an inverted rectangle or the caret bitmap) over the presented frame and never into the
// back buffer, so painting never has to hide it.  It blinks with a blink time that belongs
// to this process (default 530 ms; the desktop setting is not touched); headless runs do
// not blink, so virtual time only moves for real timers.  The caret dies with its window.
#pragma once

#include "platform/controls/ControlTypes.h"

namespace zrk {

struct TGdiBitmap;
using HBITMAP = TGdiBitmap*;

struct TCaretState {
    HWND Owner = 0;
    HBITMAP Bitmap = nullptr; // not owned
    int Width = 0, Height = 0;
    TPoint Pos;          // client coordinates of the owner
    int HideLevel = 1;   // shown while 0; a new caret starts hidden
    bool BlinkOn = true; // the phase of the blink
    bool Visible() const noexcept { return Owner != 0 && HideLevel == 0 && BlinkOn; }
};

bool CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height);
bool DestroyCaret();
bool ShowCaret(HWND wnd);
bool HideCaret(HWND wnd);
bool SetCaretPos(int x, int y);
bool GetCaretPos(TPoint& p);
UINT GetCaretBlinkTime() noexcept;
bool SetCaretBlinkTime(UINT ms);
const TCaretState& CaretState() noexcept;
// Called when a window handle goes away.
void CaretWindowDestroyed(HWND wnd) noexcept;

} // namespace zrk
