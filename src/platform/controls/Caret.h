// SPDX-License-Identifier: MIT
// The caret: one per process, owned by a window.  It is drawn by the backend as an overlay
// over the presented frame and never into the back buffer, so painting never has to hide
// it: an inverted rectangle, the gray caret (bitmap handle 1: every other pixel inverted),
// or a bitmap whose colours are XORed onto the screen.  It blinks with a blink time that belongs
// to this process (default 530 ms; the desktop setting is not touched); headless runs do
// not blink, so virtual time only moves for real timers.  The caret dies with its window.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/GraphicsFwd.h"

#include <cstdint>
#include <vector>

namespace zrk {

struct TCaretState {
    HWND Owner = 0;
    HBITMAP Bitmap = nullptr; // as passed to CreateCaret: not owned, never read after it
    int Width = 0, Height = 0;
    // What the overlay XORs onto each pixel (BGRA, row by row): taken from the bitmap when
    // the caret is made, so the caller may free the bitmap at any time.
    std::vector<std::uint32_t> Xor;
    TPoint Pos;          // client coordinates of the owner
    int HideLevel = 1;   // shown while 0; a new caret starts hidden
    bool BlinkOn = true; // the phase of the blink
    bool Visible() const noexcept { return Owner != 0 && HideLevel == 0 && BlinkOn; }
};

// The gray caret's bitmap argument.
inline HBITMAP const GrayCaretBitmap = reinterpret_cast<HBITMAP>(std::uintptr_t(1));
// With a bitmap the caret takes its size; a handle that is not a bitmap fails.
bool CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height);
bool DestroyCaret();
bool ShowCaret(HWND wnd);
bool HideCaret(HWND wnd);
bool SetCaretPos(int x, int y);
bool GetCaretPos(TPoint& p);
UINT GetCaretBlinkTime() noexcept;
bool SetCaretBlinkTime(UINT ms);
const TCaretState& CaretState() noexcept;
// Puts the caret over a 32-bit picture (rows `stride` bytes apart) that shows the client
// area of top-level window `top` with its client origin at `origin` in the picture.  Nothing
// when the caret is hidden or belongs to another top-level window; clipped to the picture
// and to the client area.
void DrawCaretOverlay(TWinControl* top, std::uint8_t* pixels, int width, int height, int stride,
                      TPoint origin);
// Called when a window handle goes away.
void CaretWindowDestroyed(HWND wnd) noexcept;

} // namespace zrk
