// SPDX-License-Identifier: MIT
#include "buttons/ZRKSpeedButton.h"

#include "images/ZRKPNGObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKGlyph.h"
#include "paint/ZRKGlyphUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Application.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/WinControl.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKTimer.h"

#include <algorithm>

namespace zrk {

using CS = TComponentStateFlag;
using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;
using Flag = TControlStyleFlag;

namespace {

// The two states a disabled button can be in; Paint draws both of them as disabled.
bool IsDisabledState(BS s) {
    return s == BS::bsDisabledUp || s == BS::bsDisabledDown;
}

// The styles whose open menu shows hot rather than raised, and which draw no arrow of their
// own when themed.
bool IsFlatStyle(US s) {
    switch (s) {
    case US::ubsBrimo:
    case US::ubsBrimoFlat:
    case US::ubsFlat:
    case US::ubsNavigator:
    case US::ubsExplorer:
    case US::ubsExplorerColored:
    case US::ubsOffice:
    case US::ubsOfficeTransp:
        return true;
    default:
        return false;
    }
}

bool IsSeeThroughStyle(US s) {
    return s == US::ubsExplorer || s == US::ubsExplorerColored || s == US::ubsOfficeTransp;
}

// Pixels between the face's outer edge and its content. Paint shrinks the content rectangle by
// this amount, and with a value above 1 it lets the main part of a split button overlap the combo
// part by one pixel.
int BorderInset(US s) {
    switch (s) {
    case US::ubsWin31:
        return 3;
    case US::ubsWin40:
    case US::ubsBrimo:
    case US::ubsBrimoFlat:
    case US::ubsNavigator:
    case US::ubsIntegrated:
    case US::ubsWin40Ext:
        return 2;
    default:
        return 1;
    }
}

} // namespace

ZRK_CLASS_IMPL(TZRKBaseGraphicButton, TZRKBaseGraphicControl, nullptr)
ZRK_CLASS_IMPL(TZRKCustomSpeedButton, TZRKBaseGraphicButton, nullptr)

ZRK_CLASS_IMPL_PUBLISHED(TZRKSpeedButton, TZRKCustomSpeedButton, &ComponentFactory<TZRKSpeedButton>) {
    using B = TZRKSpeedButton;
    P.Prop<&B::ButtonStyle, &B::SetButtonStyle>(u"ButtonStyle", UserButtonStyleType()).Default(US::ubsWin40);
    P.Prop<&B::AllowAllUp, &B::SetAllowAllUp>(u"AllowAllUp").Default(false);
    P.Prop<&B::GroupIndex, &B::SetGroupIndex>(u"GroupIndex").Default(0);
    P.Prop<&B::Pressed, &B::SetPressed>(u"Pressed").Default(false);
    P.Prop<&B::MultiLine, &B::SetMultiLine>(u"MultiLine").Default(false);
    P.Prop<&B::UseCaption, &B::SetUseCaption>(u"UseCaption").Default(true);
    P.Prop<&B::Caption, &B::SetCaption>(u"Caption");
    P.Prop<&B::AutoSize, &B::SetAutoSize>(u"AutoSize").Default(false);
    P.Prop<&B::DropDownCombo, &B::SetDropDownCombo>(u"DropDownCombo").Default(false);
    P.Prop<&B::DropDownComboWidth, &B::SetDropDownComboWidth>(u"DropDownComboWidth").Default(12);
    P.Prop<&B::DropDownIndent, &B::SetDropDownIndent>(u"DropDownIndent").Default(0);
    P.Prop<&B::DropDownRight, &B::SetDropDownRight>(u"DropDownRight").Default(false);
    P.Prop<&B::RepeatedClick, &B::SetRepeatedClick>(u"RepeatedClick").Default(false);
    P.Prop<&B::RepeatingDelay, &B::SetRepeatingDelay>(u"RepeatingDelay").Default(500);
    P.Prop<&B::RepeatingInterval, &B::SetRepeatingInterval>(u"RepeatingInterval").Default(100);
    P.Prop<&B::EnterColor, &B::SetEnterColor>(u"EnterColor", ColorType()).Default(clCaptionText);
    P.Prop<&B::EnterColorChange, &B::SetEnterColorChange>(u"EnterColorChange").Default(false);
    P.Prop<&B::DisabledGrayed, &B::SetDisabledGrayed>(u"DisabledGrayed").Default(true);
    P.Prop<&B::NumGlyphs, &B::SetNumGlyphs>(u"NumGlyphs").Default(1);
    P.Prop<&B::Glyph, &B::SetGlyph>(u"Glyph").Stored<&B::IsGlyphStored>();
    P.Prop<&B::ImageList, &B::SetImageList>(u"ImageList");
    // ImageIndex and ListIndex share one getter and setter, told apart by the index.
    // GlyphFromSource passes index 1 as the list and index 0 as the image.
    P.Prop<&B::GetImageIndex, &B::SetImageIndex>(u"ImageIndex").Index(0).Default(0);
    P.Prop<&B::GetImageIndex, &B::SetImageIndex>(u"ListIndex").Index(1).Default(0);
    P.Prop<&B::PngGlyph, &B::SetPngGlyph>(u"PngGlyph");
    P.Prop<&B::UsePngGlyph, &B::SetUsePngGlyph>(u"UsePngGlyph").Default(false);
    P.Prop<&B::DropDownMenu, &B::SetDropDownMenu>(u"DropDownMenu");
    P.Prop<&B::ButtonLayout, &B::SetButtonLayout>(u"ButtonLayout");
    P.Prop<&B::FontFX, &B::SetFontFX>(u"FontFX");
    P.Prop<&B::ThemeMode, &B::SetThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    // CtlXP is published but never written to the stream.
    P.Prop<&B::CtlXP, &B::SetCtlXP>(u"CtlXP").Default(true).Stored(false);
    P.Prop<&B::OnDropDown, &B::OnDropDown>(u"OnDropDown");
    P.Prop<&B::OnMouseExit, &B::OnMouseExit>(u"OnMouseExit");
}

// ---- TZRKBaseGraphicButton -----------------------------------------------------------------

TZRKBaseGraphicButton::TZRKBaseGraphicButton(TComponent* owner)
    : TZRKBaseGraphicControl(owner), FButtonLayout(std::make_unique<TZRKButtonLayout>()),
      FFontFx(std::make_unique<TZRKFxCaption>()), FGlyph(std::make_unique<TZRKGlyph>()),
      FPngGlyph(std::make_unique<TZRKPNGObject>()) {
    // The button clicks by itself (never on the class library's release rule).
    FControlStyle.Exclude(Flag::csClickEvents);
    // With csClickEvents excluded, MouseUp and DialogChar call Click themselves, so each click
    // fires once and only by the rules of this state machine.
    FControlStyle.Include(Flag::csCaptureMouse).Include(Flag::csOpaque).Include(Flag::csDoubleClicks);
    // The base setter is called directly, so the Invalidate in this class's override is skipped
    // while the button is still being built.
    TZRKBaseGraphicControl::SetTransparent(false);
    SetBounds(Left(), Top(), 25, 25);
    FButtonLayout->SetOnChange(TNotifyEvent(this, &TZRKBaseGraphicButton::SettingsChanged));
    FFontFx->SetOnChange(TNotifyEvent(this, &TZRKBaseGraphicButton::FontRule));
    FGlyph->OnChange = TNotifyEvent(this, &TZRKBaseGraphicButton::SettingsChanged);
}

TZRKBaseGraphicButton::~TZRKBaseGraphicButton() {
    // Slot 0 is the hover poll and slot 1 the click repeat. Both are stopped before the owned
    // objects go away, so no tick reaches a destroyed button.
    StopTimer(0);
    StopTimer(1);
    FButtonLayout->SetOnChange(nullptr);
    FFontFx->SetOnChange(nullptr);
    FGlyph->OnChange = {};
}

// A turned caption needs an outline font: an effect change picks one, a font change gives
// up the turn.
void TZRKBaseGraphicButton::FontRule(TObject* sender) {
    // The rule is skipped while loading, so stored font and angle settings are not rewritten as
    // they arrive.
    if (!HasState(CS::csLoading) && FFontFx->Angle() != 0 && !IsTrueTypeFont(*Font())) {
        if (sender == FFontFx.get()) {
            // Changing the font name raises CM_FONTCHANGED, which reaches this rule again with the
            // font as sender. The font is then an outline font, so the repaint happens on that
            // pass.
            Font()->SetName(u"Arial");
            return; // the font change repaints
        }
        // A font change to a font that cannot turn drops the turn instead of replacing the font
        // the user chose.
        FFontFx->SetAngle(0);
    }
    SettingsChanged(sender);
}

void TZRKBaseGraphicButton::SettingsChanged(TObject* sender) {
    // Glyph changes made inside GlyphFromSource, SetGlyphKind or Paint raise FGlyph's OnChange.
    // This flag keeps those changes from starting another settings pass.
    if (FGlyphUpdating) return;
    TZRKBaseGraphicControl::SettingsChanged(sender);
}

// ---- timers --------------------------------------------------------------------------------

void TZRKBaseGraphicButton::StartTimer(int slot, Word interval,
                                       void (TZRKBaseGraphicButton::*handler)(TObject*)) {
    auto& t = FTimerID[size_t(slot)];
    // A timer that already exists in this slot is reused with the new interval, rather than a
    // second timer being created.
    if (t) {
        t->SetInterval(interval);
        t->SetEnabled(true);
        return;
    }
    t = std::make_unique<TZRKTimer>(interval, TNotifyEvent(this, handler), true, FUseGlobalTimer);
}

void TZRKBaseGraphicButton::StopTimer(int slot) {
    auto& t = FTimerID[size_t(slot)];
    if (!t) return;
    // The handler is cleared before the timer is destroyed, so a tick that is already due does not
    // run.
    t->OnTimer = {};
    t.reset();
}

void TZRKBaseGraphicButton::EndRepeatedClick() {
    if (FRepeatedClick) StopTimer(1);
}

void TZRKBaseGraphicButton::RepeatTick(TObject*) {
    // A button disabled between ticks stops repeating for good.
    if (!Enabled()) {
        StopTimer(1);
        return;
    }
    // While the mouse is held but outside the button, the state is not bsDown, so ticks keep
    // arriving but do not click until the mouse comes back.
    if (FState == BS::bsDown) RepeatClick();
}

void TZRKBaseGraphicButton::RepeatClick() {
    // On the first press the repeat timer does not exist yet, so the first wait is
    // FRepeatingDelay. With 500 and 100: one click on the press, the next at 500 ms, then one
    // every 100 ms.
    if (FTimerID[1]) FTimerID[1]->SetInterval(FRepeatingInterval);
    Click();
}

void TZRKBaseGraphicButton::HoverCheck(TObject*) {
    if (!Enabled() || FPressed) return;
    // Every 100 ms this poll checks the cursor and leaves the hover look once the cursor is
    // outside, even if no mouse-exit message arrived.
    TPoint p = ScreenToClient(TInputManager::Get().CursorPos());
    if (!InsideClient(p.X, p.Y)) DoStateChange(BS::bsUp);
}

// ---- settings ------------------------------------------------------------------------------

void TZRKBaseGraphicButton::SetGroupIndex(int v) {
    if (v == FGroupIndex) return;
    FGroupIndex = v;
    NotifyGroup();
}

void TZRKBaseGraphicButton::SetAllowAllUp(bool v) {
    if (v == FAllowAllUp) return;
    FAllowAllUp = v;
    NotifyGroup();
}

void TZRKBaseGraphicButton::SetPressed(bool v) {
    // A button outside any group (index 0) can never stay pressed.
    if (FGroupIndex == 0) v = false;
    // A pressed button in a group without AllowAllUp ignores every change through this setter.
    // Only ButtonPressed, when a sibling is pressed, clears FPressed.
    if (v == FPressed || (FPressed && !FAllowAllUp)) return;
    FPressed = v;
    if (v) {
        FState = BS::bsOptionSet;
        Invalidate();
        // Only pressing notifies the group, so that a sibling that was pressed lets go.
        NotifyGroup();
    } else {
        FState = BS::bsUp;
        Invalidate();
    }
}

void TZRKBaseGraphicButton::SetRepeatedClick(bool v) {
    if (v == FRepeatedClick) return;
    FRepeatedClick = v;
    if (!v) StopTimer(1);
}

void TZRKBaseGraphicButton::SetDropDownMenu(TPopupMenu* v) {
    if (v == FDropDown) return;
    if (FDropDown) FDropDown->RemoveFreeNotification(this);
    FDropDown = v;
    // Registering for free notification makes Notification clear FDropDown when the menu is
    // destroyed.
    if (FDropDown) FDropDown->FreeNotification(this);
    UpdateUsed();
    if (FDropDownCombo) SettingsChanged(this);
}

void TZRKBaseGraphicButton::SetDropDownCombo(bool v) {
    if (v == FDropDownCombo) return;
    FDropDownCombo = v;
    // The width grows or shrinks by the combo width, for example from 23 to 35 with the default of
    // 12. This is skipped while loading, because the stored width already includes the combo part.
    if (!HasState(CS::csLoading)) SetWidth(Width() + (v ? FDropdownComboWidth : -FDropdownComboWidth));
    UpdateUsed();
    SettingsChanged(this);
}

void TZRKBaseGraphicButton::SetDropDownComboWidth(int v) {
    if (v == FDropdownComboWidth) return;
    // Only the difference is applied, and it is applied before the new width is stored. For
    // example, going from 12 to 16 on a 35-wide button gives 39.
    if (!HasState(CS::csLoading) && FDropDownCombo) SetWidth(Width() + v - FDropdownComboWidth);
    FDropdownComboWidth = v;
    UpdateUsed();
    SettingsChanged(this);
}

// The generated setters ignore an unchanged value; otherwise they store it and raise one settings
// pass.
#define ZRK_REPAINTING_SETTER(Name, Type, Field)                                                             \
    void TZRKBaseGraphicButton::Set##Name(Type v) {                                                          \
        if (v == Field) return;                                                                              \
        Field = v;                                                                                           \
        SettingsChanged(this);                                                                               \
    }
ZRK_REPAINTING_SETTER(DropDownIndent, int, FDropDownIndent)
ZRK_REPAINTING_SETTER(DropDownRight, bool, FDropDownRight)
ZRK_REPAINTING_SETTER(EnterColor, TColor, FEnterColor)
ZRK_REPAINTING_SETTER(EnterColorChange, bool, FEnterColorChange)
ZRK_REPAINTING_SETTER(DisabledGrayed, bool, FDisabledGrayed)
ZRK_REPAINTING_SETTER(MultiLine, bool, FMultiLine)
ZRK_REPAINTING_SETTER(UseCaption, bool, FUseCaption)
#undef ZRK_REPAINTING_SETTER

void TZRKBaseGraphicButton::SetTransparent(bool v) {
    // csOpaque always mirrors the transparency: an opaque button is fully painted by itself.
    if (v)
        FControlStyle.Exclude(Flag::csOpaque);
    else
        FControlStyle.Include(Flag::csOpaque);
    TZRKBaseGraphicControl::SetTransparent(v);
    Invalidate();
}

void TZRKBaseGraphicButton::SetAutoSize(bool v) {
    if (v == AutoSize()) return;
    TZRKBaseGraphicControl::SetAutoSize(v);
    if (v) Invalidate();
}

TRect TZRKBaseGraphicButton::GetNeededSizeRect() {
    // The text and glyph are laid out on a 1 x 1 scratch canvas with dtCalculate. The result is
    // the smallest rectangle holding both the glyph and the text rectangles.
    TBitmap scratch(1, 1);
    TCanvas& c = *scratch.Canvas();
    c.Font().Assign(Font());
    TZRKDrawTextStyles styles{TZRKDrawTextStyle::dtCalculate, TZRKDrawTextStyle::dtAutoSize,
                              TZRKDrawTextStyle::dtAccelChar};
    if (Transparent()) styles.Include(TZRKDrawTextStyle::dtEnabled);
    FGlyph->DrawButtonGlyphAndText(c, FUseCaption ? Caption() : String(), FFontFx.get(), ClientRect(), FState,
                                   FButtonLayout.get(), styles, FMultiLine, 0);
    TRect both;
    UnionRect(both, FGlyph->GlyphRect(), FGlyph->TextRect());
    return both;
}

void TZRKBaseGraphicButton::SetButtonLayout(TZRKButtonLayout* v) {
    if (v) FButtonLayout->Assign(v);
}

void TZRKBaseGraphicButton::SetFontFX(TZRKFxCaption* v) {
    if (v) FFontFx->Assign(v);
}

TBitmap* TZRKBaseGraphicButton::Glyph() const {
    return FGlyph->Glyph();
}

void TZRKBaseGraphicButton::SetGlyph(TBitmap* v) {
    GlyphFromSource(TZRKGlyphSource::gsCustom, v, true);
}

int TZRKBaseGraphicButton::NumGlyphs() const {
    return FGlyph->NumGlyphs();
}

void TZRKBaseGraphicButton::SetNumGlyphs(int v) {
    if (v == FGlyph->NumGlyphs()) return;
    FGlyph->SetNumGlyphs(v);
    Invalidate();
}

void TZRKBaseGraphicButton::GlyphFromSource(TZRKGlyphSource source, TBitmap* bitmap, bool invalidate) {
    // The flag blocks re-entry. For example, SetImageList(nullptr) may lead back into this method
    // through the image-list change path. The catch clause resets the flag so that a failed load
    // does not leave the button deaf to later changes.
    if (FGlyphUpdating) return;
    FGlyphUpdating = true;
    FGlyphSource = source;
    try {
        if (source == TZRKGlyphSource::gsCustom) {
            SetImageList(nullptr);
            FGlyph->SetGlyph(bitmap);
        } else if (!ListImageExists(ImageList(), GetImageIndex(1), GetImageIndex(0))) {
            FGlyph->SetGlyph(nullptr);
        } else {
            TBitmap bmp;
            CopyListImage(ImageList(), GetImageIndex(1), GetImageIndex(0), &bmp);
            FGlyph->SetGlyph(&bmp);
        }
    } catch (...) {
        FGlyphUpdating = false;
        throw;
    }
    FGlyphUpdating = false;
    if (invalidate) Invalidate();
}

void TZRKBaseGraphicButton::ImageListChanged(TObject*) {
    if (UsesOwnGlyph()) GlyphFromSource(TZRKGlyphSource::gsImageList, nullptr, true);
}

bool TZRKBaseGraphicButton::HotLookNeeded() {
    return FGlyph->Style() == TZRKGlyphStyle::gsExplorer;
}

TColor TZRKBaseGraphicButton::TextColor() {
    return Font()->Color();
}

bool TZRKBaseGraphicButton::PointInside(int x, int y) {
    // Both edges count as inside, so on a 25-wide button x = 25 is still a hit.
    return x >= 0 && x <= Width() && y >= 0 && y <= Height();
}

bool TZRKBaseGraphicButton::InsideClient(int x, int y) const {
    return x >= 0 && x <= ClientWidth() && y >= 0 && y <= ClientHeight();
}

// ---- the state machine ---------------------------------------------------------------------

void TZRKBaseGraphicButton::DoStateChange(BS newState, bool forceUpdate) {
    // forceUpdate repaints a state even though it is unchanged, as the hot look of an option-set
    // button does on mouse enter and exit.
    if (newState == FState && !forceUpdate) return;
    bool repaint = true;
    auto between = [&](BS a, BS b) {
        return (FState == a && newState == b) || (FState == b && newState == a);
    };
    if (between(BS::bsMouseOver, BS::bsUp) && FGlyph->Style() != TZRKGlyphStyle::gsExplorer &&
        !HasHotFace() && FGlyph->NumGlyphs() <= 2 && !(FAllowMouseOver && FEnterColorChange) &&
        !AlwaysRepaintState())
        repaint = false; // nothing on the face changes with the hover
    // With fewer than three glyphs, option set and hover look the same, so moving between them is
    // not repainted.
    if (FGlyph->NumGlyphs() < 3 && between(BS::bsMouseOver, BS::bsOptionSet)) repaint = false;
    BS was = FState;
    // FOldState is the state that DoMouseExit returns to. Coming into hover from bsDown remembers
    // bsUp, while coming from bsOptionSet keeps bsOptionSet, so a set button shows set again once
    // the mouse leaves.
    FOldState = newState == BS::bsMouseOver && FState != BS::bsOptionSet ? BS::bsUp : FState;
    FState = newState;
    if (repaint && Visible()) {
        // Opaque buttons, and transparent ones with a back bitmap, repaint at once. Other
        // transparent buttons wait for the parent to paint behind them.
        if (!Transparent() || BackBitmapCheck())
            Repaint();
        else
            Invalidate();
    }
    if (!FAllowMouseOver) return;
    if (was == BS::bsMouseOver && newState != BS::bsMouseOver) StopTimer(0);
    // A pressed button gets no hover poll.
    if (newState == BS::bsMouseOver && !FPressed) StartTimer(0, 100, &TZRKBaseGraphicButton::HoverCheck);
}

void TZRKBaseGraphicButton::DoMouseEnter() {
    TZRKBaseGraphicControl::DoMouseEnter();
    // Buttons that allow transparency get their hover state from MouseMove instead.
    if (FAllowTransparency || HasState(CS::csDesigning) || !FAllowMouseOver || !Enabled()) return;
    if (FState == BS::bsOptionSet && HotWhenOptionSet())
        DoStateChange(BS::bsOptionSet, true);
    else if (FState == BS::bsUp)
        DoStateChange(BS::bsMouseOver);
}

void TZRKBaseGraphicButton::DoMouseExit() {
    TZRKBaseGraphicControl::DoMouseExit();
    if (HasState(CS::csDesigning)) return;
    if (FState == BS::bsOptionSet && HotWhenOptionSet())
        DoStateChange(BS::bsOptionSet, true);
    else if (FState == BS::bsMouseOver)
        DoStateChange(FOldState);
    if (FHideHint) Application().CancelHint();
}

void TZRKBaseGraphicButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TZRKBaseGraphicControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft || !Enabled()) return;
    // On transparent buttons a press outside the button's rectangle is ignored.
    if (FAllowTransparency && !PointInside(x, y)) return;
    if (FDropDown) {
        if (FState == BS::bsDropDownOpen) {
            DoStateChange(BS::bsMouseOver);
            return;
        }
        // Without the split look, any press opens the menu. With it, only the combo part does: on
        // a 35-wide client with a 12-wide combo, that means x from 23 upward.
        if (!FUsed || x >= ClientWidth() - FDropdownComboWidth) {
            DropDown();
            return;
        }
    }
    // FPrepareDrag marks a press in progress. MouseMove and MouseUp act on the press only while it
    // is set.
    FPrepareDrag = true;
    bool grouped = FGroupIndex != 0;
    // Pressing a set group button that only shows hover brings back the set look, rather than
    // showing it as down.
    if (FOldState == BS::bsOptionSet && FState == BS::bsMouseOver && grouped) {
        DoStateChange(BS::bsOptionSet);
    } else if (!FPressed) {
        DoStateChange(BS::bsDown);
        if (FRepeatedClick) {
            RepeatClick();
            // The click may have disabled the button or ended the press.
            if (Enabled() && FPrepareDrag && FState == BS::bsDown)
                StartTimer(1, FRepeatingDelay, &TZRKBaseGraphicButton::RepeatTick);
        }
    }
}

void TZRKBaseGraphicButton::MouseMove(TShiftState shift, int x, int y) {
    if (FState == BS::bsDropDownOpen) return;
    TZRKBaseGraphicControl::MouseMove(shift, x, y);
    if (!Enabled()) return;
    bool grouped = FGroupIndex != 0;
    bool inside;
    if (FAllowTransparency) {
        // With a shadow, a pressed face is drawn shifted. A point offset by depth - 1 (2 for a
        // depth of 3) still counts as inside, so (26, 26) hits a 25-wide button that is down.
        int d = FShadowDepth - 1;
        inside = PointInside(x, y) || (FAllowShadow && FState == BS::bsDown && PointInside(x - d, y - d));
    } else {
        inside = InsideClient(x, y);
    }
    BS next = FState;
    if (FAllowTransparency) {
        if (inside && FAllowMouseOver && (!grouped || FState != BS::bsOptionSet))
            next = BS::bsMouseOver;
        else if (!inside && FState == BS::bsMouseOver)
            next = FOldState;
    }
    if (FPrepareDrag && (inside || !grouped || FState == BS::bsDown))
        next = !inside ? BS::bsUp : FPressed ? BS::bsOptionSet : BS::bsDown;
    DoStateChange(next);
    // This enter path runs only when the state did not end up as hover.
    if (inside && FState != BS::bsMouseOver) {
        OnMouseEnter(this);
        if (FState == BS::bsUp && FAllowMouseOver) DoStateChange(BS::bsMouseOver);
    }
}

void TZRKBaseGraphicButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // A release while the menu is open belongs to the menu.
    if (FState == BS::bsDropDownOpen) return;
    TZRKBaseGraphicControl::MouseUp(button, shift, x, y);
    if (!FPrepareDrag || button != TMouseButton::mbLeft) return;
    FPrepareDrag = false;
    EndRepeatedClick();
    int d = FShadowDepth - 1;
    bool inside = InsideClient(x, y) || (FAllowShadow && FState == BS::bsDown && InsideClient(x - d, y - d));
    bool disabled = IsDisabledState(FState);
    BS next = disabled ? FState : BS::bsUp;
    bool setterDecides = false;
    if (FGroupIndex != 0) {
        if (inside) {
            // A set button in a group without AllowAllUp stays set. The press has already ended
            // and no click fires.
            if (FState == BS::bsOptionSet && !FAllowAllUp) return;
            SetPressed(!FPressed);
            // SetPressed has already chosen the state and invalidated. Without hover it alone
            // decides, so no DoStateChange follows.
            if (FAllowMouseOver)
                next = FPressed ? FState : BS::bsUp;
            else
                setterDecides = true;
        } else if (FPressed) {
            next = BS::bsOptionSet;
        }
    } else if (inside && FAllowMouseOver && !disabled) {
        next = BS::bsMouseOver;
    }
    if (!inside) {
        if (!setterDecides) DoStateChange(next);
        return;
    }
    bool greyed = FGlyph->Style() == TZRKGlyphStyle::gsExplorer;
    if (FGlyph->NumGlyphs() < 3 && !greyed && !setterDecides) DoStateChange(next);
    BS stateBefore = FState;
    bool pressedBefore = FPressed;
    if (!FRepeatedClick) Click(); // a repeating button clicked on the press already
    // When the Click handler changes the state or the pressed flag, the button keeps what the
    // handler chose. Buttons with no hover look also stop here.
    if (FState != stateBefore || FPressed != pressedBefore || !(FGlyph->NumGlyphs() > 2 || HotLookNeeded()))
        return;
    // The cursor is read again because the click handler may have moved the cursor or the button.
    // Inside the button, a release ends in the hover look rather than bsUp.
    TPoint p = ScreenToClient(TInputManager::Get().CursorPos());
    if (IsDisabledState(FState)) return;
    if (InsideClient(p.X, p.Y)) {
        FInternal = 1;
        DoStateChange(next == BS::bsUp ? BS::bsMouseOver : next);
        FInternal = 0;
    } else {
        DoStateChange(next);
    }
}

// A press that loses the mouse ends: no click, no more repeats.
void TZRKBaseGraphicButton::CancelPress() {
    // A repeat timer is stopped even when no press is pending.
    StopTimer(1);
    if (!FPrepareDrag) return;
    FPrepareDrag = false;
    if (!IsDisabledState(FState)) DoStateChange(FPressed ? BS::bsOptionSet : BS::bsUp);
}

void TZRKBaseGraphicButton::Click() {
    TZRKBaseGraphicControl::Click();
}

void TZRKBaseGraphicButton::DropDown() {
    if (!FDropDown || FState == BS::bsDropDownOpen) return;
    DoStateChange(BS::bsDropDownOpen);
    OnDropDown(this);
    // The menu opens at the top right corner, or below the button when FDropDownRight is false. In
    // both cases it is shifted by FDropDownIndent along the edge it opens from.
    TPoint at = FDropDownRight ? ClientToScreen({Width(), FDropDownIndent})
                               : ClientToScreen({FDropDownIndent, Height()});
    try {
        FDropDown->Popup(at.X, at.Y);
    } catch (...) {
        // If the popup throws, the button leaves the open state before the exception goes on.
        DoStateChange(BS::bsMouseOver);
        throw;
    }
    // The press that closed the menu must not reach the buttons as a new press.
    PurgeMouseMessages(0);
    // Whatever control holds mouse capture is told to cancel its press.
    if (TControl* capture = TInputManager::Get().Capture()) capture->Perform(WM_CANCELMODE);
    DoStateChange(BS::bsMouseOver);
}

void TZRKBaseGraphicButton::NotifyGroup() {
    if (FGroupIndex == 0 || !Parent()) return;
    // The message carries the group index and the sender. Siblings in the same group that are
    // pressed let go in ButtonPressed.
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex), LPARAM(this), 0};
    Parent()->Broadcast(m);
}

void TZRKBaseGraphicButton::ButtonPressed(TMessage& m) {
    auto* sender = reinterpret_cast<TZRKBaseGraphicButton*>(m.LParam);
    if (int(m.WParam) != FGroupIndex || sender == this || !sender) return;
    // Only a pressed sender releases a pressed receiver. For example, with B set in group 1,
    // pressing A clears B's FPressed and resets its state directly, bypassing SetPressed's lock.
    if (sender->FPressed && FPressed) {
        FPressed = false;
        if (!Enabled())
            FState = BS::bsDisabledUp;
        else if (MouseInControl() && HotLookNeeded())
            FState = BS::bsMouseOver;
        else
            FState = BS::bsUp;
        Invalidate();
    }
    // Every button that receives the message takes the sender's AllowAllUp, so the whole group
    // shares one setting.
    FAllowAllUp = sender->FAllowAllUp;
}

void TZRKBaseGraphicButton::DialogChar(TMessage& m) {
    if (!IsAccel(WideChar(m.WParam), Caption()) || !Enabled() || !Visible() || !Parent() ||
        !Parent()->Showing())
        return;
    if (FDropDown) {
        if (FState == BS::bsDropDownOpen)
            DoStateChange(BS::bsMouseOver);
        else
            DropDown();
    } else if (FGroupIndex != 0) {
        // A set button in a group without AllowAllUp ignores its accelerator, like a click on it.
        if (!FAllowAllUp && FState == BS::bsOptionSet) return;
        SetPressed(!FPressed);
        if (FAllowMouseOver) {
            DoStateChange(FPressed ? BS::bsOptionSet : BS::bsUp);
            if (FPressed) Click();
        }
    } else {
        Click();
    }
    // The accelerator counts as handled, so no other control receives it.
    m.Result = 1;
}

void TZRKBaseGraphicButton::EnabledChanged() {
    if (Enabled()) {
        // Enabling again restores set or up from the pressed flag, dropping any hover or down
        // state.
        FState = FPressed ? BS::bsOptionSet : BS::bsUp;
    } else {
        FState = FPressed ? BS::bsDisabledDown : BS::bsDisabledUp;
        // A disabled button never repeats, also not once enabled again.
        StopTimer(1);
        StopTimer(0);
        FPrepareDrag = false;
    }
    Invalidate();
}

void TZRKBaseGraphicButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_BUTTONPRESSED:
        return ButtonPressed(m);
    case CM_DIALOGCHAR:
        return DialogChar(m);
    case CM_ENABLEDCHANGED:
        return EnabledChanged();
    case CM_FONTCHANGED:
        return FontRule(Font());
    case CM_TEXTCHANGED:
        return SettingsChanged(this);
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        CancelPress();
        break;
    case CM_VISIBLECHANGED:
        // WParam 0 means the button was hidden, which ends any press in progress.
        if (m.WParam == 0) CancelPress();
        break;
    case WM_LBUTTONDBLCLK:
        // A double click on a pressed button only raises OnDblClick. On any other button the
        // double click is handled as a second plain press.
        if (FPressed) {
            OnDblClick(this);
            return;
        }
        // Otherwise a second press like the first.
        m.Msg = WM_LBUTTONDOWN;
        break;
    default:
        break;
    }
    TZRKBaseGraphicControl::WndProc(m);
}

void TZRKBaseGraphicButton::Notification(TComponent* component, TOperation operation) {
    TZRKBaseGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FDropDown) {
        FDropDown = nullptr;
        UpdateUsed();
    }
}

void TZRKBaseGraphicButton::SetPngGlyph(TZRKPNGObject* v) {
    FPngGlyph->Assign(v);
    Invalidate();
}

void TZRKBaseGraphicButton::SetUsePngGlyph(bool v) {
    FUsePngGlyph = v;
    Invalidate();
}

void TZRKBaseGraphicButton::DrawContent(TCanvas& canvas, const TRect& r) {
    canvas.Font().Assign(Font());
    TColor color = TextColor();
    // The enter color applies to states whose enum value lies from bsMouseOver to bsDropDownOpen,
    // and only when hover is allowed.
    if (FAllowMouseOver && FEnterColorChange && FState >= BS::bsMouseOver && FState <= BS::bsDropDownOpen)
        color = FEnterColor;
    canvas.Font().SetColor(color);
    Cardinal flags = UseRightToLeftReading() ? Cardinal(DT_RTLREADING) : 0u;
    TZRKDrawTextStyles styles{TZRKDrawTextStyle::dtAccelChar};
    if (Enabled() || !FDisabledGrayed) styles.Include(TZRKDrawTextStyle::dtEnabled);
    // When a disabled button is not grayed, it is drawn as the enabled up or set face.
    BS shown = !Enabled() && !FDisabledGrayed ? (FPressed ? BS::bsOptionSet : BS::bsUp) : FState;
    if (FUsePngGlyph && !FPngGlyph->Empty()) {
        // The layout sees a blank glyph of the picture's size; the picture goes where it lands.
        TBitmap room(FPngGlyph->Width(), FPngGlyph->Height());
        room.Canvas()->Brush().SetColor(clOlive);
        room.Canvas()->FillRect({0, 0, room.Width(), room.Height()});
        TZRKGlyph sized;
        sized.SetGlyph(&room);
        sized.SetNumGlyphs(1);
        sized.DrawButtonGlyphAndText(canvas, FUseCaption ? Caption() : String(), FFontFx.get(), r, shown,
                                     FButtonLayout.get(), styles, FMultiLine, flags);
        FGlyphRect = sized.GlyphRect();
        FTextRect = sized.TextRect();
        FPngGlyph->Draw(canvas, FGlyphRect);
    } else {
        FGlyph->DrawButtonGlyphAndText(canvas, FUseCaption ? Caption() : String(), FFontFx.get(), r, shown,
                                       FButtonLayout.get(), styles, FMultiLine, flags);
        FGlyphRect = FGlyph->GlyphRect();
        FTextRect = FGlyph->TextRect();
    }
    if (!AutoSize()) return;
    // With only one of the rectangles non-empty, that one sets the width. With both, their
    // horizontal union does.
    TRect both = FGlyphRect.IsEmpty() ? FTextRect : FTextRect.IsEmpty() ? FGlyphRect : FGlyphRect;
    if (!FGlyphRect.IsEmpty() && !FTextRect.IsEmpty())
        both = Rect(std::min(FGlyphRect.Left, FTextRect.Left), 0, std::max(FGlyphRect.Right, FTextRect.Right),
                    1);
    int spacing = FButtonLayout->Spacing();
    // Example: a glyph from 4 to 20 and text from 22 to 60, with spacing 4, give a width of 56 + 8
    // = 64.
    int width = both.Width() + (spacing > 0 ? 2 * spacing : 0);
    if (width > 0 && width != Width()) SetWidth(width);
}

// ---- TZRKCustomSpeedButton -----------------------------------------------------------------

TZRKCustomSpeedButton::TZRKCustomSpeedButton(TComponent* owner) : TZRKBaseGraphicButton(owner) {
    SetThemeMode(TZRKThemeMode::ttmPlatform);
    FAllowMouseOver = true;
    FAllowTransparency = false;
    FControlStyle.Exclude(Flag::csOpaque);
    SetBounds(Left(), Top(), 23, 22);
}

TZRKUserButtonStyle TZRKCustomSpeedButton::Style() const {
    // In native theme mode the drawn style is ubsWin40Ext, whatever ButtonStyle holds.
    return EffectiveThemeMode() == TZRKThemeMode::ttmNative ? US::ubsWin40Ext : FStyle;
}

void TZRKCustomSpeedButton::SetButtonStyle(US v) {
    if (v == FStyle) return;
    GlyphObject()->SetStyle(v == US::ubsFlatUnColored || v == US::ubsNavigator || v == US::ubsExplorer
                                ? TZRKGlyphStyle::gsExplorer
                                : TZRKGlyphStyle::gsStandard);
    // The old style is tested before FStyle is overwritten. Leaving a see-through style makes the
    // button opaque again, unless the new style is see-through too or the button is themed.
    if (IsSeeThroughStyle(v) || IsThemed())
        SetTransparent(true);
    else if (IsSeeThroughStyle(FStyle))
        SetTransparent(false);
    FStyle = v;
    SettingsChanged(this);
}

void TZRKCustomSpeedButton::SetGlyphKind(TZRKGlyphKind v) {
    if (v == FGlyphKind) return;
    bool loading = HasState(CS::csLoading);
    if (!loading) {
        // The glyph is cleared under the updating flag, so the clear raises no settings pass of
        // its own.
        FGlyphUpdating = true;
        GlyphObject()->SetGlyph(nullptr);
        FGlyphUpdating = false;
    }
    FGlyphKind = v;
    if (loading) return;
    // A custom kind reloads its picture from the image list. Other kinds are loaded by Paint while
    // the glyph is empty.
    if (v == TZRKGlyphKind::gkCustom)
        GlyphFromSource(TZRKGlyphSource::gsImageList, nullptr, true);
    else
        Invalidate();
}

bool TZRKCustomSpeedButton::UnColorMain() const {
    return GlyphObject()->Style() == TZRKGlyphStyle::gsExplorer;
}

void TZRKCustomSpeedButton::SetUnColorMain(bool v) {
    GlyphObject()->SetStyle(v ? TZRKGlyphStyle::gsExplorer : TZRKGlyphStyle::gsStandard);
    Invalidate();
}

bool TZRKCustomSpeedButton::HotWhenOptionSet() {
    return State() == BS::bsOptionSet &&
           (Style() == US::ubsOffice || Style() == US::ubsOfficeTransp || IsThemed());
}

bool TZRKCustomSpeedButton::HotLookNeeded() {
    return TZRKBaseGraphicButton::HotLookNeeded() || IsThemed();
}

bool TZRKCustomSpeedButton::HasHotFace() {
    US s = Style();
    // Both ranges rely on the enum order of TZRKUserButtonStyle.
    return (s >= US::ubsBrimoFlat && s <= US::ubsExplorerColored) ||
           (s >= US::ubsOffice && s <= US::ubsWin40Ext) || IsThemed();
}

void TZRKCustomSpeedButton::ThemeChanged() {
    TZRKBaseGraphicButton::ThemeChanged();
    Invalidate();
}

void TZRKCustomSpeedButton::Paint() {
    if (HasState(CS::csLoading) || (!Visible() && !HasState(CS::csDesigning))) return;
    TCanvas& c = Canvas();
    US style = Style();
    int inset = BorderInset(style);
    TRect client = ClientRect();
    TZRKThemeMode mode = EffectiveThemeMode();
    bool themed = mode != TZRKThemeMode::ttmNone;

    if (Transparent() || themed) {
        // Transparent or themed buttons fill only from a back bitmap; otherwise the parent shows
        // through.
        if (BackBitmapCheck()) BackDrawArea(c, client, {0, 0}, 0);
    } else {
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(client);
    }

    TRect main = client, combo;
    if (FUsed) {
        combo = Rect(client.Right - DropDownComboWidth(), client.Top, client.Right, client.Bottom);
        // Example: a 35-wide client with a 12-wide combo gives a combo part from 23 to 35. With a
        // Win40 inset of 2, the main part ends at 24, so the two borders share a column.
        main.Right = combo.Left + (inset > 1 ? 1 : 0);
    }
    Word flags = 0x05;
    if (State() == BS::bsMouseOver) flags |= bfMouseOver;
    if (themed) flags |= bfThemed;

    BS state = State();
    bool designing = HasState(CS::csDesigning);
    // At design time with FDesign set, each part is drawn in the hover look so its outline shows.
    if (designing && FDesign) {
        TRect r = main;
        DrawButtonFace(this, c, true, r, style, BS::bsMouseOver, flags, Color(), mode);
        if (FUsed) {
            r = combo;
            DrawButtonFace(this, c, true, r, style, BS::bsMouseOver, flags, Color(), mode);
        }
    } else if (FUsed) {
        BS openLook = IsFlatStyle(style) ? BS::bsMouseOver : BS::bsUp;
        // An open menu draws the main part as resting, and a press on the main part draws the
        // combo part as resting.
        BS mainState = state == BS::bsDropDownOpen ? openLook : state;
        BS comboState = state == BS::bsDown ? openLook : state;
        TRect r = main;
        DrawButtonFace(this, c, mainState == BS::bsMouseOver, r, style, mainState, flags | bfSplit, Color(),
                       mode);
        r = combo;
        DrawButtonFace(this, c, comboState == BS::bsMouseOver, r, style, comboState,
                       flags | bfSplit | bfDropDown, Color(), mode);
        if (style != US::ubsCombo && !(themed && IsFlatStyle(style))) {
            // The 5 x 3 arrow is centered in the combo part; with a 12-wide combo at 23, x = 23 +
            // 3 = 26.
            int x = combo.Left + (combo.Width() - 5) / 2, y = combo.Top + (combo.Height() - 3) / 2;
            DrawDropArrow(c, x, y, Enabled(), true, clBlack, 3);
        }
    } else {
        bool hot = HotWhenOptionSet() ? TInputManager::Get().Hover() == this : state == BS::bsMouseOver;
        TRect r = main;
        DrawButtonFace(this, c, hot, r, style, state, flags, Color(), mode);
    }

    TRect content = main;
    InflateRect(content, -inset, -inset);
    // A pressed face moves its content down and right by one pixel. A split button whose menu is
    // open keeps its content in place, since only the combo part is open.
    if ((state == BS::bsOptionSet || state == BS::bsDown || state == BS::bsDropDownOpen) &&
        !(FUsed && state == BS::bsDropDownOpen))
        OffsetRect(content, 1, 1);
    if (style == US::ubsCombo) {
        // The combo style draws only an arrow as its content, and nothing at all when themed.
        if (themed) return;
        TZRKButtonLayout arrow;
        arrow.SetArrow(true);
        arrow.SetArrowSize(4);
        arrow.SetArrowIndent(0);
        arrow.SetOffsetY(-1);
        TZRKDrawTextStyles styles;
        if (Enabled()) styles.Include(TZRKDrawTextStyle::dtEnabled);
        TZRKGlyphTextResult placed;
        TRect none;
        DrawGlyphText(c, u"", nullptr, placed, 0, styles, false, false, false, &arrow, clNone, nullptr, none,
                      nullptr, content);
        return;
    }
    if (FGlyphKind != TZRKGlyphKind::gkCustom && GlyphObject()->Glyph()->Empty()) {
        TBitmap kind;
        LoadKindGlyph(&kind, int(FGlyphKind));
        // A built-in kind glyph is loaded during painting, under the updating flag, so that
        // loading it does not start another repaint.
        FGlyphUpdating = true;
        GlyphObject()->SetNumGlyphs(1);
        GlyphObject()->SetGlyph(&kind);
        FGlyphUpdating = false;
    }
    DrawContent(c, content);
}

} // namespace zrk
