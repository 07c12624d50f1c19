// SPDX-License-Identifier: MIT
#include "platform/controls/InputMethod.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Caret.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/WinControl.h"
#include "platform/graphics/Font.h"

#include <cstdlib>

namespace zrk {

namespace {

// Keeps the backend's text input in step with the focused control, or with the active window when
// nothing has focus. UpdateTextInput builds the wanted state: input is active unless the target's
// ImeMode is imDisable, and the composition area is moved into the client coordinates of the
// target's top-level control. The backend is called only when that state differs from the last one
// sent. ImmSetCompositionWindow and ImmSetCompositionFont record a placement and a font height
// that AreaOf uses before the caret, then run the update again. TextInputWindowDestroyed and
// ResetTextInput clear gKnown so the next update reaches the backend whatever it compares to.
TTextInputState gState;
bool gKnown = false; // gState is what the backend holds

// The composition window a control placed, valid while its caret stays where it was then.
struct TPlacedWindow {
    HWND Wnd = 0;
    TCompositionForm Form;
    // The caret position, and whether this window owned the caret, at placement time; a change to
    // either makes the placement stale.
    TPoint CaretAt;
    bool CaretShown = false;
} gPlaced;
HWND gFontWnd = 0;
int gFontHeight = 0;

bool SameState(const TTextInputState& a, const TTextInputState& b) {
    // Two inactive states compare equal whatever their Top and Area, so focus moving between
    // imDisable controls never calls the backend.
    return a.Active == b.Active && (!a.Active || (a.Top == b.Top && a.Area == b.Area));
}

TWinControl* TopOf(TWinControl* c) {
    while (c->Parent()) c = c->Parent();
    return c;
}

bool PlacedWindowValid(HWND wnd) {
    if (!wnd || gPlaced.Wnd != wnd) return false;
    const TCaretState& c = CaretState();
    bool shown = c.Owner == wnd;
    // Example: placed while the caret was at (10,4) in this window; the caret moves to (18,4), so
    // the placement is stale and AreaOf falls back to the caret.
    return shown == gPlaced.CaretShown && (!shown || c.Pos == gPlaced.CaretAt);
}

// The composition area in the control's client coordinates.
TRect AreaOf(TWinControl* c) {
    HWND wnd = c->HandleAllocated() ? c->Handle() : 0;
    const TCaretState& caret = CaretState();
    if (PlacedWindowValid(wnd)) {
        const TCompositionForm& f = gPlaced.Form;
        if (f.Style == CFS_RECT) return f.Area;
        if (f.Style != CFS_DEFAULT) {
            // Height of a point-style area: the composition font's height if it was set for this
            // same window, else the caret's height when this window owns the caret, else the
            // control's font height.
            int h = gFontWnd == wnd && gFontHeight > 0 ? gFontHeight
                    : caret.Owner == wnd               ? caret.Height
                                                       : std::abs(c->Font()->Height());
            // A one-pixel-wide column at the named point.
            return Bounds(f.CurrentPos.X, f.CurrentPos.Y, 1, h);
        }
    }
    if (wnd && caret.Owner == wnd) return Bounds(caret.Pos.X, caret.Pos.Y, caret.Width, caret.Height);
    // No owned caret and no valid placement: the whole client area.
    return c->ClientRect();
}

} // namespace

String ImmGetCompositionString(UINT index) {
    const TInputManager& im = TInputManager::Get();
    if (index == GCS_RESULTSTR) return im.ImeResultString();
    if (index == GCS_COMPSTR) return im.ImeCompositionString();
    return String();
}

bool ImmSetCompositionWindow(HWND wnd, const TCompositionForm& form) {
    if (!IsWindow(wnd)) return false;
    if (form.Style != CFS_DEFAULT && form.Style != CFS_RECT && form.Style != CFS_POINT &&
        form.Style != CFS_FORCE_POSITION)
        return false;
    const TCaretState& c = CaretState();
    // Captures the caret as it is now, so a later caret move invalidates this placement.
    gPlaced = {wnd, form, c.Pos, c.Owner == wnd};
    UpdateTextInput();
    return true;
}

bool ImmSetCompositionFont(HWND wnd, const TFont* font) {
    if (!IsWindow(wnd) || !font) return false;
    gFontWnd = wnd;
    gFontHeight = std::abs(font->Height());
    UpdateTextInput();
    return true;
}

void UpdateTextInput() {
    auto& im = TInputManager::Get();
    TWinControl* target = im.Focus();
    if (!target && im.ActiveWindow) target = im.ActiveWindow();
    TTextInputState want;
    if (target && target->ImeMode() != TImeMode::imDisable) {
        want.Active = true;
        want.Top = TopOf(target);
        TRect a = AreaOf(target);
        // Offset of the target's client origin inside the top-level control. Example: area
        // (5,2,1,16) in a field whose client origin is at (40,30) gives (45,32,1,16).
        TPoint o = target == want.Top ? TPoint{0, 0} : target->ClientToParent({0, 0}, want.Top);
        want.Area = Bounds(a.Left + o.X, a.Top + o.Y, a.Width(), a.Height());
    }
    // gKnown false forces the call even when the wanted state equals the stored one.
    if (gKnown && SameState(want, gState)) return;
    gState = want;
    gKnown = true;
    if (want.Active)
        Backend().StartTextInput(want.Top, want.Area);
    else
        Backend().StopTextInput();
}

const TTextInputState& TextInputState() noexcept {
    return gState;
}

void TextInputWindowDestroyed(TWinControl* top) noexcept {
    // Forgets only when the destroyed window is the one last sent to the backend.
    if (gState.Top == top) gKnown = false;
}

void ResetTextInput() noexcept {
    gState = {};
    gKnown = false;
    gPlaced = {};
    gFontWnd = 0;
    gFontHeight = 0;
}

} // namespace zrk
