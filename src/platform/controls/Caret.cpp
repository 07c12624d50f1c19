// SPDX-License-Identifier: MIT
#include "platform/controls/Caret.h"

#include "platform/controls/Backend.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/WinControl.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

namespace zrk {

namespace {

// The one caret of the process; every function below reads or replaces this single state, so a new
// CreateCaret from any window takes the caret away from the previous owner.
TCaretState gCaret;
// Blink interval in ms, kept by this process only; 0 makes UpdateBlink kill the timer so the caret
// stays in whatever phase it has.
UINT gBlinkTime = 530;
// Message-only window whose WM_TIMER flips the blink phase; it is made on the first UpdateBlink
// and kept for the life of the process.
HWND gBlinkWindow = 0;

// Every change that can alter what is drawn ends here, so the backend redraws the overlay and the
// input method's area follows the new position.
void Changed() {
    Backend().CaretChanged();
    UpdateTextInput(); // the composition area follows the caret
}

// Brings the blink timer in line with the state; each caller runs it after changing the owner,
// hide level or blink time.
void UpdateBlink() {
    if (!gBlinkWindow)
        gBlinkWindow = AllocateHWnd([](TMessage& m) {
            if (m.Msg != WM_TIMER) return;
            gCaret.BlinkOn = !gCaret.BlinkOn;
            Changed();
        });
    // The timer runs only while a caret exists, is shown, the backend draws on a real screen and
    // the blink time is positive; headless runs never schedule it, so virtual time is not moved by
    // blinking.
    bool run = gCaret.Owner && gCaret.HideLevel == 0 && !Backend().Headless() && gBlinkTime > 0;
    if (run)
        SetTimer(gBlinkWindow, 1, gBlinkTime);
    else
        KillTimer(gBlinkWindow, 1);
}

} // namespace

bool CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height) {
    if (!IsWindow(wnd)) return false;
    // The gray caret's handle is a sentinel, not a real bitmap, so it is neither checked as an
    // object nor read for pixels.
    bool picture = bitmap && bitmap != GrayCaretBitmap;
    // A bad bitmap is refused before gCaret is touched, so the current caret survives the failed
    // call.
    if (picture && (GetObjectType(bitmap) != OBJ_BITMAP || bitmap->Width <= 0 || bitmap->Height <= 0))
        return false;
    TCaretState c;
    c.Owner = wnd;
    c.Bitmap = bitmap;
    // Sizes of zero or less become 1, so the XOR table is never empty; e.g. width 0, height 16
    // gives a 1×16 caret.
    c.Width = picture ? bitmap->Width : width > 0 ? width : 1;
    c.Height = picture ? bitmap->Height : height > 0 ? height : 1;
    // Each entry starts with all colour bits set, which inverts the pixel under it; the top byte
    // is left alone by the XOR.
    c.Xor.resize(size_t(c.Width) * size_t(c.Height), 0x00FFFFFFu);
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) {
            std::uint32_t& v = c.Xor[size_t(y) * size_t(c.Width) + size_t(x)];
            // A bitmap caret takes its colour bits per pixel; the gray caret zeroes the pixels
            // where x+y is odd, so (0,0) is inverted and (1,0) is left as it is, a checkerboard.
            if (picture)
                v = bitmap->GetColor(x, y) & 0x00FFFFFFu;
            else if (bitmap == GrayCaretBitmap && ((x + y) & 1))
                v = 0;
        }
    // The new state starts hidden (HideLevel 1), so the owner must call ShowCaret before anything
    // appears.
    gCaret = std::move(c);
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
    // Fails when the caret is already shown, so surplus ShowCaret calls cannot take the level
    // below 0; a null wnd matches whichever window owns it.
    if (!gCaret.Owner || (wnd && wnd != gCaret.Owner) || gCaret.HideLevel == 0) return false;
    // Hides and shows nest: after two HideCaret calls only the second ShowCaret makes it visible,
    // and then in the on phase.
    if (--gCaret.HideLevel == 0) {
        gCaret.BlinkOn = true;
        UpdateBlink();
        Changed();
    }
    return true;
}

bool HideCaret(HWND wnd) {
    if (!gCaret.Owner || (wnd && wnd != gCaret.Owner)) return false;
    // The level grows without bound; only the first hide of a shown caret stops the blink and asks
    // for a redraw.
    if (gCaret.HideLevel++ == 0) {
        UpdateBlink();
        Changed();
    }
    return true;
}

bool SetCaretPos(int x, int y) {
    if (!gCaret.Owner) return false;
    // An unchanged position keeps the blink phase and asks for no redraw.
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
    // No redraw here; the new interval only affects the timer, and a caret caught in its off phase
    // by a 0 stays off.
    gBlinkTime = ms;
    UpdateBlink();
    return true;
}

const TCaretState& CaretState() noexcept {
    return gCaret;
}

void DrawCaretOverlay(TWinControl* top, std::uint8_t* pixels, int width, int height, int stride,
                      TPoint origin) {
    if (!top || !pixels || !gCaret.Visible()) return;
    TWinControl* owner = FindControl(gCaret.Owner);
    // The caret belongs to `top` only when its owner is `top` itself or one of its descendants.
    if (!owner || (owner != top && !top->ContainsControl(owner))) return;
    // Clipped to the owner's client area first, as a window's caret is.
    TRect r = Bounds(gCaret.Pos.X, gCaret.Pos.Y, gCaret.Width, gCaret.Height);
    if (!IntersectRect(r, r, owner->ClientRect())) return;
    // p is the caret origin in `top`'s client coordinates: owner client origin at screen (110,60),
    // top's at (100,50), caret at (5,2) gives p = (15,12), and the clipped rectangle moves by
    // (10,10).
    TPoint p = top->ScreenToClient(owner->ClientToScreen({gCaret.Pos.X, gCaret.Pos.Y}));
    OffsetRect(r, p.X - gCaret.Pos.X, p.Y - gCaret.Pos.Y);
    if (!IntersectRect(r, r, top->ClientRect())) return;
    OffsetRect(r, origin.X, origin.Y);
    // After this clip every row and column index below lies inside the picture buffer.
    if (!IntersectRect(r, r, Rect(0, 0, width, height))) return;
    // (x0, y0): where the caret's top-left pixel lands in the picture.
    int x0 = origin.X + p.X, y0 = origin.Y + p.Y;
    for (int y = r.Top; y < r.Bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + ptrdiff_t(y) * stride);
        // Source rows are indexed from the caret's own top-left (x0, y0), so a caret clipped on
        // the left or top starts part-way into its XOR rows.
        const std::uint32_t* src = gCaret.Xor.data() + size_t(y - y0) * size_t(gCaret.Width);
        for (int x = r.Left; x < r.Right; ++x) row[x] ^= src[x - x0];
    }
}

void CaretWindowDestroyed(HWND wnd) noexcept {
    // Clears the state without calling Changed, so no redraw or input method update is requested
    // from a window that is going away.
    if (wnd && gCaret.Owner == wnd) {
        gCaret = TCaretState{};
        if (gBlinkWindow) KillTimer(gBlinkWindow, 1);
    }
}

} // namespace zrk
