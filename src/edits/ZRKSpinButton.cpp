// SPDX-License-Identifier: MIT
#include "edits/ZRKSpinButton.h"

#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "services/ZRKTimer.h"
#include "themes/ZRKThemeServices.h"

#include <cmath>

namespace zrk {

using Part = TZRKSingleSpinButton;
using S = TZRKButtonPartState;

// ---- layout ------------------------------------------------------------------------------------

bool TZRKSpinLayout::IsDiagonal() const noexcept {
    // Setting Diagonal is not enough on its own. The part set must be exactly {up, down}, so
    // adding left or right falls back to the row split even in the old style.
    return Diagonal && Parts == TZRKSpinButtons{Part::sbUp, Part::sbDown};
}

TRect TZRKSpinLayout::Box(TZRKSingleSpinButton part) const noexcept {
    // An absent part or a zero or negative size gives an empty rect. That makes Hit false for
    // every point of that part.
    if (!Parts.Contains(part) || Width <= 0 || Height <= 0) return {};
    const bool vertical = Parts.Contains(Part::sbUp) || Parts.Contains(Part::sbDown);
    const bool horizontal = Parts.Contains(Part::sbLeft) || Parts.Contains(Part::sbRight);
    // The band the up/down pair shares, and the columns of left and right.
    int bandLeft = 0, bandRight = Width;
    // Example: Width 30 with all four parts gives third 10, so left gets columns 0..9, up/down
    // share 10..19 and right gets 20..29. Without left, bandLeft stays 0 and up/down start at
    // column 0.
    if (vertical && horizontal) {
        const int third = Width / 3;
        if (Parts.Contains(Part::sbLeft)) bandLeft = third;
        if (Parts.Contains(Part::sbRight)) bandRight = Width - third;
    }
    // Two parts meet one row (or column) apart.
    auto firstEnd = [](int n) { return n / 2 + n % 2 - 1; };
    auto secondStart = [](int n) { return n / 2 + n % 2; };
    switch (part) {
    case Part::sbUp:
    case Part::sbDown: {
        const bool both = Parts.Contains(Part::sbUp) && Parts.Contains(Part::sbDown);
        // A lone up or down part fills the band. In the diagonal case both parts get the whole
        // band as their box, and Hit alone decides which triangle a pixel is in.
        if (!both || IsDiagonal()) return Rect(bandLeft, 0, bandRight, Height);
        // Example: Height 20 gives firstEnd 9 and secondStart 10, so up covers rows 0..8 and down
        // rows 10..19. Height 21 gives 10 and 11, so up covers rows 0..9 and down rows 11..20.
        return part == Part::sbUp ? Rect(bandLeft, 0, bandRight, firstEnd(Height))
                                  : Rect(bandLeft, secondStart(Height), bandRight, Height);
    }
    case Part::sbLeft:
    case Part::sbRight: {
        // When up or down is present, left and right take the outer columns found above and do not
        // split against each other.
        if (vertical)
            return part == Part::sbLeft ? Rect(0, 0, bandLeft, Height) : Rect(bandRight, 0, Width, Height);
        const bool both = Parts.Contains(Part::sbLeft) && Parts.Contains(Part::sbRight);
        // A lone left or right part, with no up or down, covers the whole control.
        if (!both) return Rect(0, 0, Width, Height);
        return part == Part::sbLeft ? Rect(0, 0, firstEnd(Width), Height)
                                    : Rect(secondStart(Width), 0, Width, Height);
    }
    }
    return {};
}

bool TZRKSpinLayout::Hit(TZRKSingleSpinButton part, int x, int y) const noexcept {
    const TRect b = Box(part);
    // Boxes are half-open, so the Right column and Bottom row lie outside.
    if (x < b.Left || x >= b.Right || y < b.Top || y >= b.Bottom) return false;
    if (!IsDiagonal()) return true;
    // The centre (x + 1/2, y + 1/2) against the line x / W + y / H = 1, in integers.
    const Int64 side = Int64(2 * x + 1) * Height + Int64(2 * y + 1) * Width - Int64(2) * Width * Height;
    // Example with W = H = 20: pixel (0,0) gives 20 + 20 - 800 < 0, so it is up. Pixel (19,19)
    // gives 760, so it is down. Pixel (9,10) gives 380 + 420 - 800 = 0, so it lies on the line and
    // goes to down.
    return part == Part::sbUp ? side < 0 : side >= 0;
}

// ---- arrows ------------------------------------------------------------------------------------

void DrawSpinArrow(TCanvas& c, int x, int y, int n, bool up, TColor color) {
    // n is clamped to 2..15 before any rows are drawn.
    n = n < 2 ? 2 : n > 15 ? 15 : n;
    c.Brush().SetColor(color);
    // Up row k is 2k + 1 pixels wide and centred on column x + n/2. For n = 3 the rows are 1, 3
    // and 5 pixels wide, with the last one starting at x - 1.
    if (up) {
        for (int k = 0; k < n; ++k) c.FillRect(Rect(x + n / 2 - k, y + k, x + n / 2 + k + 1, y + k + 1));
    } else {
        // Down rows narrow by two each step from a 2n - 1 wide top row. For n = 3 the rows are 5
        // and 3 wide, and the single tip pixel at (x + 2, y + 2) closes the shape.
        for (int k = 0; k <= n - 2; ++k) c.FillRect(Rect(x + k, y + k, x + 2 * n - k - 1, y + k + 1));
        c.FillRect(Rect(x + n - 1, y + n - 1, x + n, y + n));
    }
}

// ---- the control ---------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKSpinButton, TZRKGraphicControl, &ComponentFactory<TZRKSpinButton>) {
    using B = TZRKSpinButton;
    // Each Default matches the value the field or constructor sets, so a property left at its
    // default is not streamed.
    P.Prop<&B::Interval, &B::SetInterval>(u"Interval").Default(100);
    P.Prop<&B::OldStyle, &B::SetOldStyle>(u"OldStyle").Default(true);
    P.Prop<&B::HotColor, &B::SetHotColor>(u"HotColor", ColorType()).Default(clTeal);
    P.Prop<&B::Color, &B::SetColor>(u"Color", ColorType()).Default(clBtnFace);
    P.Prop<&B::UseGlobalTimer, &B::SetUseGlobalTimer>(u"UseGlobalTimer").Default(false);
    P.Prop<&B::GetThemeMode, &B::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&B::OnTopClick, &B::OnTopClick>(u"OnTopClick");
    P.Prop<&B::OnBottomClick, &B::OnBottomClick>(u"OnBottomClick");
    P.Prop<&B::OnLeftClick, &B::OnLeftClick>(u"OnLeftClick");
    P.Prop<&B::OnRightClick, &B::OnRightClick>(u"OnRightClick");
}

TZRKSpinButton::TZRKSpinButton(TComponent* owner) : TZRKGraphicControl(owner) {
    // The control starts 20 x 20 with the platform theme mode and button-face colour. ParentColor
    // is switched off after the colour is set so that the parent's colour does not replace it.
    SetBounds(0, 0, 20, 20);
    SetThemeMode(TZRKThemeMode::ttmPlatform);
    SetColor(clBtnFace);
    SetParentColor(false);
}

TZRKSpinButton::~TZRKSpinButton() = default;

void TZRKSpinButton::SetDown(TZRKSpinButtonState v) {
    // Each setter returns early when the value is equal, which avoids a repaint.
    if (v == FDown) return;
    FDown = v;
    Invalidate();
}

void TZRKSpinButton::SetExtStyle(TZRKExtSpinBtnStyle v) {
    if (v == FExtStyle) return;
    FExtStyle = v;
    Invalidate();
}

void TZRKSpinButton::SetSpinButtons(TZRKSpinButtons v) {
    if (v == FSpinButtons) return;
    FSpinButtons = v;
    Invalidate();
}

void TZRKSpinButton::SetOldStyle(bool v) {
    if (v == FSkew) return;
    FSkew = v;
    // While loading only the field changes. Paint itself returns early during loading.
    if (!ComponentState().Contains(TComponentStateFlag::csLoading)) Invalidate();
}

void TZRKSpinButton::SetHotColor(TColor v) {
    if (v == FHotColor) return;
    FHotColor = v;
    Invalidate();
}

TZRKSpinLayout TZRKSpinButton::Layout() const {
    TZRKSpinLayout l;
    l.Parts = FSpinButtons;
    // The diagonal look exists only when unthemed, because the themed branch of Paint draws
    // separate boxes. IsThemed is called through const_cast from this const method.
    l.Diagonal = FSkew && !const_cast<TZRKSpinButton*>(this)->IsThemed();
    l.Width = Width();
    l.Height = Height();
    return l;
}

// Returns the state field of a part, so Evaluate and RepeatTick can read and write it in place.
TZRKButtonPartState& TZRKSpinButton::StateRef(TZRKSingleSpinButton part) noexcept {
    switch (part) {
    case Part::sbUp:
        return FUpBtnState;
    case Part::sbDown:
        return FDnBtnState;
    case Part::sbLeft:
        return FLBtnState;
    case Part::sbRight:
        break;
    }
    // sbRight leaves the switch with break and lands here.
    return FRBtnState;
}

TZRKButtonPartState TZRKSpinButton::PartState(TZRKSingleSpinButton part) const noexcept {
    // Reuses the non-const lookup and returns a copy of the state.
    return const_cast<TZRKSpinButton*>(this)->StateRef(part);
}

bool TZRKSpinButton::Evaluate(int x, int y, bool leftDown, TZRKSpinButtons* pressed) {
    const TZRKSpinLayout l = Layout();
    bool changed = false;
    for (Part part : {Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight}) {
        TZRKButtonPartState& s = StateRef(part);
        // Disabled parts are frozen here. Only EnabledChanged moves a part into or out of
        // bpsDisabled.
        if (s == S::bpsDisabled) continue;
        // A part missing from FSpinButtons has an empty box, so it always evaluates to normal.
        const S now = l.Hit(part, x, y) ? (leftDown ? S::bpsPressed : S::bpsHot) : S::bpsNormal;
        if (now == s) continue;
        s = now;
        changed = true;
        // Only a change into pressed is reported. A part that is still pressed on a later
        // evaluation is not reported again.
        if (pressed && now == S::bpsPressed) pressed->Include(part);
    }
    return changed;
}

void TZRKSpinButton::FireClicks(TZRKSpinButtons parts) {
    // Top, bottom, left, right: a handler may free nothing here, but may disable parts.
    if (parts.Contains(Part::sbUp) && OnTopClick) OnTopClick(this);
    if (parts.Contains(Part::sbDown) && OnBottomClick) OnBottomClick(this);
    if (parts.Contains(Part::sbLeft) && OnLeftClick) OnLeftClick(this);
    if (parts.Contains(Part::sbRight) && OnRightClick) OnRightClick(this);
}

void TZRKSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Only a left press on an enabled control clicks and starts repeating. Other buttons go
    // straight to the base class.
    if (button == TMouseButton::mbLeft && Enabled()) {
        TZRKSpinButtons pressed;
        Evaluate(x, y, true, &pressed);
        FireClicks(pressed);
        // The first repeat waits Interval + 200 ms, so the default 100 gives 300 ms. The sum is
        // capped at 65535 to fit a Word.
        const Word first = Word(std::min(65535, int(FInterval) + 200));
        // The timer is made on the first press and kept for later ones. FUseGlobalTimer is read
        // only at that moment.
        if (!FTimer)
            FTimer = std::make_unique<TZRKTimer>(first, TNotifyEvent(this, &TZRKSpinButton::RepeatTick), true,
                                                 FUseGlobalTimer);
        // The interval is reset on every press because RepeatTick shortened it to FInterval.
        FTimer->SetInterval(first);
        FTimer->SetEnabled(true);
        Invalidate();
    }
    TZRKGraphicControl::MouseDown(button, shift, x, y);
}

void TZRKSpinButton::RepeatTick(TObject*) {
    if (!FTimer) return;
    // From the second tick on, the steady Interval is in force.
    FTimer->SetInterval(FInterval);
    // Once mouse capture has ended, repeating stops without firing a click.
    if (!MouseCapture()) {
        FTimer->SetEnabled(false);
        return;
    }
    TZRKSpinButtons pressed;
    // The pressed set is rebuilt from the current states, so it follows parts that MouseMove has
    // since pressed or released.
    for (Part part : {Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight})
        if (FSpinButtons.Contains(part) && StateRef(part) == S::bpsPressed) pressed.Include(part);
    FireClicks(pressed);
}

void TZRKSpinButton::MouseMove(TShiftState shift, int x, int y) {
    // No pressed set is passed here. Dragging onto another part with the button held marks it
    // pressed without clicking it at once, and the next repeat tick fires it.
    if (Evaluate(x, y, shift.Contains(TShiftStateFlag::ssLeft))) Invalidate();
    TZRKGraphicControl::MouseMove(shift, x, y);
}

void TZRKSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        // Repeating stops before the states are re-evaluated as released.
        if (FTimer) FTimer->SetEnabled(false);
        if (Evaluate(x, y, false)) Invalidate();
    }
    TZRKGraphicControl::MouseUp(button, shift, x, y);
}

void TZRKSpinButton::MouseLeave() {
    // The point (-1, -1) lies outside every box, so every part that is not disabled drops back to
    // normal.
    if (Evaluate(-1, -1, false)) Invalidate();
}

void TZRKSpinButton::DoMouseExit() {
    MouseLeave();
    TZRKGraphicControl::DoMouseExit();
}

void TZRKSpinButton::EnabledChanged(WPARAM which, LPARAM state) {
    // The state is clamped to 0..3, the four values of TZRKButtonPartState.
    const S s = S(std::clamp<LPARAM>(state, 0, 3));
    switch (which) {
    // The which code 0 resets the whole control from Enabled(). Code 1 sets down and left, code 2
    // sets up and right, and any other code changes nothing and does not repaint.
    case 0: {
        const S all = Enabled() ? S::bpsNormal : S::bpsDisabled;
        FUpBtnState = FDnBtnState = FLBtnState = FRBtnState = all;
        break;
    }
    case 1:
        FDnBtnState = FLBtnState = s;
        break;
    case 2:
        FUpBtnState = FRBtnState = s;
        break;
    default:
        return;
    }
    Invalidate();
}

void TZRKSpinButton::WndProc(TMessage& m) {
    // The enable change is applied here before the base class sees the message.
    if (m.Msg == CM_ENABLEDCHANGED) EnabledChanged(m.WParam, m.LParam);
    TZRKGraphicControl::WndProc(m);
}

// ---- painting ------------------------------------------------------------------------------------

void TZRKSpinButton::DrawCell(TCanvas& c, TZRKSingleSpinButton part, TZRKButtonPartState state,
                              const TRect& box) {
    // Right draws the up arrow and left draws the down arrow. Only vertical arrow shapes exist.
    const bool up = part == Part::sbUp || part == Part::sbRight;
    const int w = box.Right - box.Left, h = box.Bottom - box.Top;
    c.Brush().SetColor(Color());
    c.FillRect(box);
    TRect r = box;
    // In the pressed look the sunken edges are drawn without BF_ADJUST.
    if (state == S::bpsPressed) {
        DrawEdge(c.Handle(), r, BDR_SUNKENOUTER, BF_RECT);
        DrawEdge(c.Handle(), r, BDR_SUNKENINNER, BF_TOPLEFT);
    } else {
        DrawEdge(c.Handle(), r, BDR_RAISEDOUTER, BF_ADJUST | BF_SOFT | BF_RECT);
        DrawEdge(c.Handle(), r, BDR_RAISEDINNER, BF_BOTTOMRIGHT);
    }
    constexpr int n = 3;
    // Both shapes are 2n - 1 wide; the up one starts n div 2 - (n - 1) left of its x.
    int x = box.Left + (w - (2 * n - 1)) / 2;
    if (up) x += n - 1 - n / 2;
    // The arrow starts two rows above the vertical centre of the box.
    const int y = box.Top + h / 2 - 2;
    // A disabled arrow is drawn twice: a highlight copy offset by one pixel, then the grey arrow
    // over it.
    if (state == S::bpsDisabled) {
        DrawSpinArrow(c, x + 1, y + 1, n, up, clHighlightText);
        DrawSpinArrow(c, x, y, n, up, clGrayText);
    } else {
        DrawSpinArrow(c, x, y, n, up, state == S::bpsHot ? FHotColor : clBlack);
    }
}

namespace {

// One full picture of the diagonal look for a part in a state.
void DrawDiagonalCell(TCanvas& c, int w, int h, bool up, TZRKButtonPartState state, TColor face, TColor hot) {
    // The whole w x h cell is painted. Paint later keeps only the triangle of the part.
    c.Brush().SetColor(face);
    c.FillRect(Rect(0, 0, w, h));
    TRect r = Rect(0, 0, w, h);
    DrawStandardBorder(
        c, r, state == S::bpsPressed ? TZRKBorderStyle::lsLowered : TZRKBorderStyle::lsSingleRaised, 0);
    const bool pressed = state == S::bpsPressed;
    // The diagonal line colour depends on whether the picture is up or down and whether it is
    // pressed.
    TColor line = up ? (pressed ? clWhite : clSilver) : (pressed ? clGray : clWhite);
    c.Pen().SetColor(line);
    // LineTo leaves out its end point, so the line runs from the top-right pixel to the
    // bottom-left pixel (0, h - 1).
    c.MoveTo(w - 1, 0);
    c.LineTo(-1, h);
    if (!up && pressed) {
        c.Pen().SetColor(clSilver);
        c.MoveTo(w - 1, 1);
        c.LineTo(0, h);
    }
    const TColor arrow = state == S::bpsHot ? hot : state == S::bpsDisabled ? clGray : clBlack;
    // The arrows sit at the quarter points, shifted 2 left and up. With w = h = 20, up is at (3,
    // 3) and down at (13, 13).
    if (up)
        DrawSpinArrow(c, int(std::lround(w / 4.0)) - 2, int(std::lround(h / 4.0)) - 2, 3, true, arrow);
    else
        DrawSpinArrow(c, int(std::lround(3 * w / 4.0)) - 2, int(std::lround(3 * h / 4.0)) - 2, 3, false,
                      arrow);
}

TThemedSpin ThemedPart(TZRKSingleSpinButton part, TZRKButtonPartState state) {
    int first = 2;
    switch (part) {
    case Part::sbUp:
        first = int(TThemedSpin::tsUpNormal);
        break;
    case Part::sbDown:
        first = int(TThemedSpin::tsDownNormal);
        break;
    case Part::sbRight:
        first = int(TThemedSpin::tsUpHorzNormal);
        break;
    case Part::sbLeft:
        first = int(TThemedSpin::tsDownHorzNormal);
        break;
    }
    // This assumes the four states of each theme spin element follow its Normal entry in the order
    // normal, hot, pressed, disabled.
    return TThemedSpin(first + int(state));
}

TThemedScrollBar ScrollArrow(TZRKSingleSpinButton part, TZRKButtonPartState state) {
    // Up keeps the default start value.
    int first = int(TThemedScrollBar::tsArrowBtnUpNormal);
    switch (part) {
    case Part::sbUp:
        break;
    case Part::sbDown:
        first = int(TThemedScrollBar::tsArrowBtnDownNormal);
        break;
    case Part::sbLeft:
        first = int(TThemedScrollBar::tsArrowBtnLeftNormal);
        break;
    case Part::sbRight:
        first = int(TThemedScrollBar::tsArrowBtnRightNormal);
        break;
    }
    // The same ordering of the four states after the Normal entry is assumed for the scroll-bar
    // arrows.
    return TThemedScrollBar(first + int(state));
}

} // namespace

void TZRKSpinButton::Paint() {
    // Nothing is drawn while loading or destroying, or while the control has no area.
    if (ComponentState().Contains(TComponentStateFlag::csLoading) ||
        ComponentState().Contains(TComponentStateFlag::csDestroying) || Width() <= 0 || Height() <= 0)
        return;
    TCanvas& c = Canvas();
    const TZRKSpinLayout l = Layout();
    // The themed branch draws each present part into its own box and returns, so it never reaches
    // the diagonal or classic drawing.
    if (IsThemed()) {
        for (Part part : {Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight})
            if (FSpinButtons.Contains(part)) {
                TZRKThemeServices& t = ThemeServicesInstance();
                // The scroll-bar look takes the theme's scroll arrows instead of its spin parts.
                if (FExtStyle == TZRKExtSpinBtnStyle::seSpinScrollBar)
                    t.DrawElement(EffectiveThemeMode(), c.Handle(), ScrollArrow(part, StateRef(part)),
                                  l.Box(part));
                else
                    t.DrawElement(EffectiveThemeMode(), c.Handle(), ThemedPart(part, StateRef(part)),
                                  l.Box(part));
            }
        return;
    }
    // The diagonal is composed in two steps: the up picture covers the canvas, then the down
    // picture is copied pixel by pixel from an offscreen bitmap.
    if (l.IsDiagonal()) {
        // The up picture everywhere, then the down picture below the diagonal.
        const int w = l.Width, h = l.Height;
        DrawDiagonalCell(c, w, h, true, FUpBtnState, Color(), FHotColor);
        TBitmap down;
        down.SetPixelFormat(TPixelFormat::pf32bit);
        down.SetSize(w, h);
        DrawDiagonalCell(*down.Canvas(), w, h, false, FDnBtnState, Color(), FHotColor);
        // Copying by Hit uses the same pixel-centre rule as mouse testing, so the drawn triangles
        // match the clickable ones, and pixels whose centre is on the line show the down picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (l.Hit(Part::sbDown, x, y)) c.SetPixel(x, y, down.Canvas()->Pixel(x, y));
        return;
    }
    // In the classic look each present part gets a raised cell in its own box.
    for (Part part : {Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight})
        if (FSpinButtons.Contains(part)) DrawCell(c, part, StateRef(part), l.Box(part));
}

} // namespace zrk
