// SPDX-License-Identifier: MIT
#include "buttons/ZRKButton.h"

#include "paint/ZRKCaptions.h"
#include "paint/ZRKGlyph.h"
#include "paint/ZRKGlyphUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKTimer.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

using CS = TComponentStateFlag;
using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;

namespace {

// The greyed glyph belongs to the styles that show a colourless resting face.
TZRKGlyphStyle GlyphStyleFor(US style) {
    // Only the flat uncoloured, navigator and explorer styles get the explorer glyph style; every
    // other style, ubsExplorerColored included, keeps the standard one.
    return style == US::ubsFlatUnColored || style == US::ubsNavigator || style == US::ubsExplorer
               ? TZRKGlyphStyle::gsExplorer
               : TZRKGlyphStyle::gsStandard;
}

} // namespace

ZRK_CLASS_IMPL(TZRKCustomButton, TButton, nullptr)

ZRK_CLASS_IMPL_PUBLISHED(TZRKButton, TZRKCustomButton, &ComponentFactory<TZRKButton>) {
    using B = TZRKButton;
    // ButtonStyle's default, ubsWin40, is also what DefineProperties gives the old Style values
    // nbsAutoDetect and nbsWin31.
    P.Prop<&B::ButtonStyle, &B::SetButtonStyle>(u"ButtonStyle", UserButtonStyleType()).Default(US::ubsWin40);
    // The clWindow default matches the colour the constructor sets; whether Color is written is
    // left to IsColorStored.
    P.Prop<&B::Color, &B::SetColor>(u"Color", ColorType()).Default(clWindow).Stored<&B::IsColorStored>();
    P.Prop<&B::MultiLine, &B::SetMultiLine>(u"MultiLine").Default(false);
    P.Prop<&B::UseCaption, &B::SetUseCaption>(u"UseCaption").Default(true);
    P.Prop<&B::NumGlyphs, &B::SetNumGlyphs>(u"NumGlyphs").Default(1);
    P.Prop<&B::Glyph, &B::SetGlyph>(u"Glyph").Stored<&B::IsGlyphStored>();
    P.Prop<&B::ImageList, &B::SetImageList>(u"ImageList");
    P.Prop<&B::DropDownMenu, &B::SetDropDownMenu>(u"DropDownMenu");
    P.Prop<&B::ButtonLayout, &B::SetButtonLayout>(u"ButtonLayout");
    P.Prop<&B::FontFX, &B::SetFontFX>(u"FontFX");
    P.Prop<&B::ImageIndex, &B::SetImageIndex>(u"ImageIndex").Default(0);
    P.Prop<&B::ListIndex, &B::SetListIndex>(u"ListIndex").Default(0);
    P.Prop<&B::RepeatedClick, &B::SetRepeatedClick>(u"RepeatedClick").Default(false);
    P.Prop<&B::RepeatingDelay, &B::SetRepeatingDelay>(u"RepeatingDelay").Default(500);
    P.Prop<&B::RepeatingInterval, &B::SetRepeatingInterval>(u"RepeatingInterval").Default(100);
    P.Prop<&B::UseGlobalTimer, &B::SetUseGlobalTimer>(u"UseGlobalTimer").Default(false);
    P.Prop<&B::HideHint, &B::SetHideHint>(u"HideHint").Default(true);
    P.Prop<&B::DropDownIndent, &B::SetDropDownIndent>(u"DropDownIndent").Default(0);
    P.Prop<&B::DropDownRight, &B::SetDropDownRight>(u"DropDownRight").Default(false);
    P.Prop<&B::ParentThemeMode, &B::SetParentThemeMode>(u"ParentThemeMode").Default(true);
    P.Prop<&B::ThemeMode, &B::SetThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&B::ThemeGlobalMode, &B::SetThemeGlobalMode>(u"ThemeGlobalMode").Default(false);
    // CtlXP is never written itself; SetCtlXP turns it into ThemeMode (true to ttmPlatform, false
    // to ttmNone), so ThemeMode carries it in a stream.
    P.Prop<&B::CtlXP, &B::SetCtlXP>(u"CtlXP").Default(true).Stored(false);
    P.Prop<&B::OnDropDown, &B::OnDropDown>(u"OnDropDown");
    P.Prop<&B::OnMouseExit, &B::OnMouseExit>(u"OnMouseExit");
}

// The helper objects exist before the body runs, so the body can hook their change events at once.
TZRKCustomButton::TZRKCustomButton(TComponent* owner)
    : TButton(owner), FButtonLayout(std::make_unique<TZRKButtonLayout>()),
      FCanvas(std::make_unique<TCanvas>()), FFontFx(std::make_unique<TZRKFxCaption>()),
      FChangeLink(std::make_unique<TChangeLink>()), FGlyph(std::make_unique<TZRKGlyph>()) {
    FControlStyle.Include(TControlStyleFlag::csReplicatable);
    SetColor(clWindow);
    // Changes to the glyph, layout and caption effects all end in SettingsChanged; image list
    // changes come through the change link and reload the glyph instead.
    FGlyph->OnChange = TNotifyEvent(this, &TZRKCustomButton::SettingsChanged);
    FButtonLayout->SetOnChange(TNotifyEvent(this, &TZRKCustomButton::SettingsChanged));
    FFontFx->SetOnChange(TNotifyEvent(this, &TZRKCustomButton::SettingsChanged));
    FChangeLink->OnChange = TNotifyEvent(this, &TZRKCustomButton::ReloadGlyph);
}

// The repeat timer is stopped first so no tick reaches a half-destroyed button. The handlers are
// cleared before the owned objects go, and the change link leaves the image list, which the button
// does not own.
TZRKCustomButton::~TZRKCustomButton() {
    StopRepeat();
    FGlyph->OnChange = {};
    FButtonLayout->SetOnChange(nullptr);
    FFontFx->SetOnChange(nullptr);
    FChangeLink->OnChange = {};
    if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
}

void TZRKCustomButton::CreateParams(TCreateParams& p) {
    TButton::CreateParams(p);
    // The low four style bits hold the button type; clearing them and setting BS_OWNERDRAW makes
    // every paint arrive as CN_DRAWITEM, handled in WndProc.
    p.Style = (p.Style & ~0xFu) | BS_OWNERDRAW;
}

// ---- settings ------------------------------------------------------------------------------

void TZRKCustomButton::SetButtonStyle(US v) {
    if (v == FExtStyle) return;
    FExtStyle = v;
    // The glyph's drawing style follows the face style, so a glyph never lags behind a style
    // change.
    FGlyph->SetStyle(GlyphStyleFor(v));
    Invalidate();
}

// The style is kept as given; the face style follows by ordinal.  Old forms map differently
// (see DefineProperties), which keeps what they always showed.
void TZRKCustomButton::SetStyle(TZRKNormalButtonStyle v) {
    // Normal style N becomes user style N by ordinal, while FStyle keeps the value as given.
    FStyle = v;
    SetButtonStyle(US(int(v)));
}

void TZRKCustomButton::SetButtonLayout(TZRKButtonLayout* v) {
    // A null value is ignored; otherwise the values are copied and the caller keeps its object.
    if (v) FButtonLayout->Assign(v);
}

void TZRKCustomButton::SetFontFX(TZRKFxCaption* v) {
    if (v) FFontFx->Assign(v);
}

void TZRKCustomButton::SetMultiLine(bool v) {
    if (v == FMultiLine) return;
    FMultiLine = v;
    SettingsChanged(this);
}

void TZRKCustomButton::SetUseCaption(bool v) {
    if (v == FUseCaption) return;
    FUseCaption = v;
    SettingsChanged(this);
}

void TZRKCustomButton::SettingsChanged(TObject* sender) {
    // Skipped while loading and while LoadGlyphFromList swaps the glyph, so a list reload does not
    // invalidate through the glyph's change event.
    if (HasState(CS::csLoading) || FGlyphUpdating) return;
    bool font = sender == Font();
    if (font || sender == FFontFx.get()) {
        // Any font or caption-effect change stops the button following its parent's font.
        SetParentFont(false);
        if (FFontFx->Angle() != 0 && !IsTrueTypeFont(*Font())) {
            // A turned caption needs an outline font: an effect change picks one, a font
            // change gives up the turn.
            if (!font) {
                // Example: the angle set to 45 on a non-TrueType font switches the font and
                // returns without invalidating here; a font change in the same case sets the angle
                // back to 0 instead.
                Font()->SetName(u"Arial");
                return;
            }
            FFontFx->SetAngle(0);
        }
    }
    Invalidate();
}

void TZRKCustomButton::FontChanged(TObject* sender) {
    TButton::FontChanged(sender);
    // Passing the font as sender lets SettingsChanged tell a font change from an effect change.
    SettingsChanged(Font());
}

TBitmap* TZRKCustomButton::Glyph() const {
    return FGlyph->Glyph();
}

void TZRKCustomButton::SetGlyph(TBitmap* v) {
    // A glyph set outside loading detaches the image list first; SetImageList(nullptr) reloads,
    // which clears the glyph, and only then is the new one set, so the list cannot overwrite it
    // later.
    if (!HasState(CS::csLoading) && FImageList) SetImageList(nullptr);
    FGlyph->SetGlyph(v);
    Invalidate();
}

int TZRKCustomButton::NumGlyphs() const {
    return FGlyph->NumGlyphs();
}

void TZRKCustomButton::SetNumGlyphs(int v) {
    if (v == FGlyph->NumGlyphs()) return;
    FGlyph->SetNumGlyphs(v);
    Invalidate();
}

void TZRKCustomButton::SetGlyphKind(TZRKGlyphKind v) {
    if (v == FGlyphKind) return;
    // While loading only the kind is stored. Otherwise the glyph is cleared so DrawButton fetches
    // the kind's picture on its next paint, or, for gkCustom, it is reloaded from the list.
    bool loading = HasState(CS::csLoading);
    if (!loading) FGlyph->SetGlyph(nullptr);
    FGlyphKind = v;
    if (loading) return;
    if (v == TZRKGlyphKind::gkCustom)
        LoadGlyphFromList(true);
    else
        Invalidate();
}

void TZRKCustomButton::SetImageList(TCustomImageList* v) {
    if (v == FImageList) return;
    // The change link and the free notification move together from the old list to the new, so
    // list changes reload the glyph and a freed list is cleared in Notification.
    if (FImageList) {
        FImageList->UnRegisterChanges(FChangeLink.get());
        FImageList->RemoveFreeNotification(this);
    }
    FImageList = v;
    if (FImageList) {
        FImageList->RegisterChanges(FChangeLink.get());
        FImageList->FreeNotification(this);
    }
    LoadGlyphFromList(true);
}

void TZRKCustomButton::SetImageIndex(int v) {
    // Negative and repeated indices are ignored; with no list the index is only stored for later.
    if (v == FIndex || v < 0) return;
    FIndex = v;
    if (FImageList) LoadGlyphFromList(true);
}

void TZRKCustomButton::SetListIndex(int v) {
    if (v == FListIndex || v < 0) return;
    FListIndex = v;
    if (FImageList) LoadGlyphFromList(true);
}

void TZRKCustomButton::ReloadGlyph(TObject*) {
    LoadGlyphFromList(true);
}

void TZRKCustomButton::LoadGlyphFromList(bool invalidate) {
    // Only the gkCustom kind takes its picture from the list.
    if (FGlyphKind != TZRKGlyphKind::gkCustom) return;
    // The flag silences SettingsChanged while the glyph is replaced; it is reset on the failure
    // path too before the exception goes on.
    FGlyphUpdating = true;
    try {
        // A missing list, list index or image clears the glyph rather than keeping a stale one.
        if (!ListImageExists(FImageList, FListIndex, FIndex)) {
            FGlyph->SetGlyph(nullptr);
        } else {
            TBitmap bmp;
            CopyListImage(FImageList, FListIndex, FIndex, &bmp);
            FGlyph->SetGlyph(&bmp);
        }
    } catch (...) {
        FGlyphUpdating = false;
        throw;
    }
    FGlyphUpdating = false;
    // Callers inside a paint pass false, so a paint never requests another paint.
    if (invalidate) Invalidate();
}

void TZRKCustomButton::SetThemeMode(TZRKThemeMode v) {
    if (v == FThemeMode) return;
    FThemeMode = v;
    // While ThemeGlobalMode is on, the own mode is only stored and nothing is refreshed.
    if (!FThemeGlobalMode) ThemeChanged();
}

void TZRKCustomButton::SetThemeGlobalMode(bool v) {
    if (v == FThemeGlobalMode) return;
    FThemeGlobalMode = v;
    ThemeChanged();
}

void TZRKCustomButton::SetParentThemeMode(bool v) {
    if (v == FParentThemeMode) return;
    FParentThemeMode = v;
    ThemeChanged();
}

void TZRKCustomButton::SetCtlXP(bool v) {
    // Nothing changes when the requested value already matches CtlXP().
    if (v != CtlXP()) SetThemeMode(v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
}

TZRKThemeMode TZRKCustomButton::EffectiveThemeMode() const {
    return zrk::EffectiveThemeMode(this, FThemeMode, FParentThemeMode, FThemeGlobalMode);
}

void TZRKCustomButton::ThemeChanged() {
    // Theme refreshes are dropped while loading or reading; the first paint afterwards uses the
    // settled values.
    if (HasState(CS::csLoading) || HasState(CS::csReading)) return;
    Invalidate();
}

void TZRKCustomButton::SetDropDownMenu(TPopupMenu* v) {
    if (v == FDropDown) return;
    if (FDropDown) FDropDown->RemoveFreeNotification(this);
    FDropDown = v;
    if (FDropDown) FDropDown->FreeNotification(this);
}

void TZRKCustomButton::SetDropDownIndent(int v) {
    // Only stored; DropDown reads it when it places the menu.
    FDropDownIndent = v;
}

void TZRKCustomButton::SetDropDownRight(bool v) {
    FDropDownRight = v;
}

void TZRKCustomButton::SetRepeatedClick(bool v) {
    if (v == FRepeatedClick) return;
    FRepeatedClick = v;
    // Turning repeat off also ends a repeat that is running now.
    if (!v) StopRepeat();
}

// ---- clicks, menu and repeat ---------------------------------------------------------------

void TZRKCustomButton::Click() {
    // While the menu is already open (FDropped) a click takes the normal button path instead of
    // opening the menu again.
    if (!FDropDown || FDropped) {
        TButton::Click();
        return;
    }
    // With a menu the click opens it; the dialog result is not applied.
    OnClick(this);
    DropDown();
}

void TZRKCustomButton::DropDown() {
    if (!FDropDown || FDropped) return;
    if (!IsFocused() && CanFocus()) SetFocus();
    // The button is shown pressed and painted at once, so the pressed face is visible while the
    // menu is open.
    Perform(BM_SETSTATE, 1);
    Repaint();
    FDropped = true;
    OnDropDown(this);
    // Example: with Width 80, Height 24 and an indent of 5, the menu opens at client point (80, 5)
    // when DropDownRight is set, else at (5, 24) below the button.
    TPoint at = FDropDownRight ? ClientToScreen({Width(), FDropDownIndent})
                               : ClientToScreen({FDropDownIndent, Height()});
    try {
        FDropDown->Popup(at.X, at.Y);
    } catch (...) {
        // A failing popup leaves the button closed and unpressed before the exception goes on.
        FDropped = false;
        Perform(BM_SETSTATE, 0);
        throw;
    }
    // The press that closed the menu must not reach the button as a new click.
    if (HandleAllocated()) PurgeMouseMessages(Handle());
    // Any control still holding the mouse capture is told to cancel, so no drag or press state
    // survives the menu.
    if (TControl* capture = TInputManager::Get().Capture()) capture->Perform(WM_CANCELMODE);
    FDropped = false;
    // After the menu closes the button is back at rest, unpressed and in the up state.
    FState = BS::bsUp;
    Perform(BM_SETSTATE, 0);
}

void TZRKCustomButton::StopRepeat() {
    // No-op without a timer; the handler is detached before the timer is destroyed.
    if (!FTimerID) return;
    FTimerID->OnTimer = {};
    FTimerID.reset();
}

void TZRKCustomButton::RepeatTimerClick(TObject*) {
    if (!FTimerID) return;
    // A button disabled mid-press stops repeating for good; while the mouse is outside, ticks are
    // skipped but the timer keeps running, so repeats resume on return.
    if (!Enabled()) {
        StopRepeat();
        return;
    }
    if (!FMouseOver) return;
    // The first tick comes after RepeatingDelay; from here on ticks follow RepeatingInterval, e.g.
    // 500 ms, then every 100 ms with the defaults.
    FTimerID->SetInterval(FRepeatingInterval);
    Click(); // may free the timer (a handler that disables the button)
}

// ---- painting ------------------------------------------------------------------------------

Word TZRKCustomButton::FaceFlags(UINT itemState) const {
    // Example: an enabled, focused, themed button under the mouse gets
    // bfRounded|bfFocused|bfFramed|bfMouseOver|bfThemed; disabled, it loses both focus flags but
    // keeps the rest.
    Word flags = bfRounded;
    bool enabled = Enabled();
    // The focus rectangle follows the keyboard focus; the default frame the button that
    // Enter would click.
    if ((itemState & ODS_FOCUS) && enabled) flags |= bfFocused;
    if (IsFocused() && enabled) flags |= bfFramed;
    if (FMouseOver) flags |= bfMouseOver;
    if (IsThemed()) flags |= bfThemed;
    return flags;
}

void TZRKCustomButton::DrawButton(const TDrawItemStruct& d) {
    TCanvas& c = *FCanvas;
    // The canvas wraps the draw request's DC only for this paint and is detached on every exit
    // path, the exception path included.
    c.SetHandle(static_cast<HDC>(d.HDC));
    // FPainting tells DrawCaptionAndGlyph it runs inside a paint, so it reloads the glyph without
    // invalidating.
    FPainting = true;
    try {
        TRect r = ClientRect();
        bool pressed = (d.ItemState & ODS_SELECTED) != 0;
        // The state is chosen in priority order: disabled, then pressed, then hot, then up.
        if (!Enabled())
            FState = BS::bsDisabledUp;
        else if (pressed)
            FState = BS::bsDown;
        else if (FMouseOver)
            FState = BS::bsMouseOver;
        else
            FState = BS::bsUp;
        if (FGlyphKind != TZRKGlyphKind::gkCustom && FGlyph->Glyph()->Empty()) {
            // The kind's picture arrives as a glyph change, which paints again.
            TBitmap kind;
            LoadKindGlyph(&kind, int(FGlyphKind));
            FGlyph->SetNumGlyphs(1);
            FGlyph->SetGlyph(&kind);
            Invalidate();
        } else {
            Word flags = FaceFlags(d.ItemState);
            TZRKThemeMode mode = EffectiveThemeMode();
            // Transparent faces first lay down the background copied from the parent's bitmap, or
            // a solid fill in Color when there is none; WM_ERASEBKGND is skipped for them.
            if (isTransparentSet()) {
                if (BackBitmapCheck()) {
                    BackDrawArea(c, r, {0, 0}, 0);
                } else {
                    c.Brush().SetStyle(TBrushStyle::bsSolid);
                    c.Brush().SetColor(Color());
                    c.FillRect(r);
                }
            }
            DrawButtonFace(this, c, FMouseOver, r, FExtStyle, FState, flags, Color(), mode);
            // The combo style draws no caption or glyph; with theming off it draws only a drop
            // arrow, highlighted while hot, through DrawGlyphText with empty text; themed, the
            // face alone is drawn.
            if (FExtStyle != US::ubsCombo) {
                c.Font().Assign(Font());
                c.Font().SetColor(Font()->Color());
                DrawCaptionAndGlyph(c, r, UseRightToLeftReading() ? Cardinal(DT_RTLREADING) : 0u);
            } else if (mode == TZRKThemeMode::ttmNone) {
                TZRKButtonLayout arrow;
                arrow.SetArrow(true);
                arrow.SetArrowSize(4);
                arrow.SetArrowIndent(0);
                arrow.SetOffsetY(-1);
                if (FState == BS::bsMouseOver) arrow.SetArrowColor(clHighlight);
                TZRKDrawTextStyles styles;
                if (Enabled()) styles.Include(TZRKDrawTextStyle::dtEnabled);
                TZRKGlyphTextResult placed;
                TRect none;
                DrawGlyphText(c, u"", nullptr, placed, 0, styles, false, false, false, &arrow, clNone,
                              nullptr, none, nullptr, r);
            }
        }
    } catch (...) {
        FPainting = false;
        c.SetHandle(nullptr);
        throw;
    }
    FPainting = false;
    c.SetHandle(nullptr);
}

void TZRKCustomButton::DrawCaptionAndGlyph(TCanvas& canvas, TRect r, Cardinal flags) {
    // Refreshed on every paint so a changed list image shows; a paint must not ask for
    // another paint, or it would never end.
    if (FImageList && ListImageExists(FImageList, FListIndex, FIndex)) LoadGlyphFromList(!FPainting);
    // dtAccelChar makes an ampersand in the caption mark the accelerator; with UseCaption off an
    // empty string is drawn.
    TZRKDrawTextStyles styles{TZRKDrawTextStyle::dtAccelChar};
    if (Enabled()) styles.Include(TZRKDrawTextStyle::dtEnabled);
    FGlyph->DrawButtonGlyphAndText(canvas, FUseCaption ? Caption() : String(), FFontFx.get(), r, FState,
                                   FButtonLayout.get(), styles, FMultiLine, flags);
}

void TZRKCustomButton::Redraw() {
    // Transparent faces are redrawn through an invalidation, others repainted at once.
    if (isTransparentSet())
        Invalidate();
    else
        Repaint();
}

void TZRKCustomButton::MouseEntered() {
    // Hover tracking is off at design time.
    if (HasState(CS::csDesigning)) return;
    // OnMouseEnter fires whenever the mouse enters a button at rest, even if it was already marked
    // hot.
    if (FState == BS::bsUp) OnMouseEnter(this);
    if (FMouseOver) return;
    FMouseOver = true;
    Redraw();
}

void TZRKCustomButton::MouseLeft() {
    if (HasState(CS::csDesigning)) return;
    // OnMouseExit fires on every leave; the face resets to up only if it was hot, and the hint is
    // dropped when HideHint is set.
    OnMouseExit(this);
    if (FMouseOver) {
        FMouseOver = false;
        FState = BS::bsUp;
        Redraw();
    }
    if (FHideHint) Application().CancelHint();
}

// ---- messages ------------------------------------------------------------------------------

void TZRKCustomButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CN_DRAWITEM:
        // The owner-draw request is answered here in full and never reaches the base class.
        DrawButton(*reinterpret_cast<const TDrawItemStruct*>(m.LParam));
        m.Result = 1;
        return;
    case CN_MEASUREITEM:
        MeasureItem(*reinterpret_cast<TMeasureItemStruct*>(m.LParam));
        m.Result = 1;
        return;
    case WM_ERASEBKGND:
        // A transparent face skips erasing; DrawButton paints the background itself, so erasing
        // here would only flicker.
        if (isTransparentSet()) {
            m.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        // A zero LParam or this button itself; enter and leave notices about other controls are
        // ignored.
        if (m.LParam == 0 || m.LParam == LPARAM(this)) MouseEntered();
        return;
    case CM_MOUSELEAVE:
        if (m.LParam == 0 || m.LParam == LPARAM(this)) MouseLeft();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The base handles the press first; repeat then starts only if enabled, requested and not
        // already running, and a double click starts it too.
        TButton::WndProc(m);
        if (FRepeatedClick && !FTimerID && Enabled())
            FTimerID = std::make_unique<TZRKTimer>(FRepeatingDelay,
                                                   TNotifyEvent(this, &TZRKCustomButton::RepeatTimerClick),
                                                   true, FUseGlobalTimer);
        return;
    case WM_LBUTTONUP:
        TButton::WndProc(m);
        StopRepeat();
        return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // A press that loses the mouse ends its repeat.
        StopRepeat();
        // break, so the base still handles the message.
        break;
    case CM_ENABLEDCHANGED:
        TButton::WndProc(m);
        // Disabling ends a repeat and repaints with the disabled face.
        if (!Enabled()) StopRepeat();
        Invalidate();
        return;
    case CM_VISIBLECHANGED:
        TButton::WndProc(m);
        // Hiding clears the hot flag so the button does not reappear drawn as hot.
        if (!Visible()) {
            StopRepeat();
            FMouseOver = false;
        }
        return;
    case CM_ZRKTHEMECHANGED:
        ThemeChanged();
        return;
    case WM_THEMECHANGED:
        TButton::WndProc(m);
        // Theme changes from the platform do not refresh the button at design time.
        if (!HasState(CS::csDesigning)) ThemeChanged();
        m.Result = 1;
        return;
    default:
        break;
    }
    TButton::WndProc(m);
}

// An owner-draw measure request is answered with the button's own size.
void TZRKCustomButton::MeasureItem(TMeasureItemStruct& mis) const {
    mis.ItemWidth = UINT(Width());
    mis.ItemHeight = UINT(Height());
}

void TZRKCustomButton::SetBounds(int left, int top, int width, int height) {
    int l = Left(), t = Top(), w = Width(), h = Height();
    TButton::SetBounds(left, top, width, height);
    int state = 0;
    // Bit 2 marks a move, bit 1 a resize: moving only passes 2, moving and resizing 3, and an
    // unchanged rectangle or a loading button calls nothing.
    if (Left() != l || Top() != t) state |= 2;
    if (Width() != w || Height() != h) state |= 1;
    if (state && !HasState(CS::csLoading)) DoBoundsChange(state);
}

// ---- streaming -----------------------------------------------------------------------------

void TZRKCustomButton::DefineProperties(TFiler& filer) {
    TButton::DefineProperties(filer);
    DefineZRKStreamProperties(
        filer, FImageList, [this](TCustomImageList* l) { SetImageList(l); }, [this](bool v) { SetCtlXP(v); });
    // The old Style property is read only (no writer, never stored); any other identifier raises a
    // property error.
    filer.DefineProperty(
        u"Style",
        [this](TReader& r) {
            String id = r.ReadIdent();
            if (id == u"nbsAutoDetect" || id == u"nbsWin31")
                SetButtonStyle(US::ubsWin40);
            else if (id == u"nbsWin40")
                SetButtonStyle(US::ubsBrimo);
            else
                r.PropertyError(u"Unknown button style " + id);
        },
        nullptr, false);
    // Old ExtStyle names recognised by ReadOldUserButtonStyle also switch CtlXP on; current names
    // are parsed as the enumeration, and an unknown one raises an error.
    filer.DefineProperty(
        u"ExtStyle",
        [this](TReader& r) {
            String id = r.ReadIdent();
            US style;
            bool xp = CtlXP();
            if (ReadOldUserButtonStyle(id, style)) {
                xp = true;
            } else {
                Int64 v = GetEnumValue(UserButtonStyleType(), id);
                if (v < 0) r.PropertyError(u"Unknown button style " + id);
                style = US(v);
            }
            SetButtonStyle(style);
            // CtlXP is touched only when it differs, so an unchanged value does not reset
            // ThemeMode.
            if (xp != CtlXP()) SetCtlXP(xp);
        },
        nullptr, false);
}

void TZRKCustomButton::Loaded() {
    TButton::Loaded();
    // Once loading ends the glyph is read from the list again, but only for a list ZRKInternalOwns
    // accepts.
    if (FImageList && ZRKInternalOwns(FImageList)) LoadGlyphFromList(true);
}

void TZRKCustomButton::Notification(TComponent* component, TOperation operation) {
    TButton::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // The menu pointer is just dropped; the image list goes through SetImageList so the change
    // link is unregistered and the glyph cleared.
    if (component == FDropDown) FDropDown = nullptr;
    if (component == FImageList) SetImageList(nullptr);
}

// ---- background ----------------------------------------------------------------------------

bool TZRKCustomButton::isTransparentSet() {
    // The explorer, explorer-coloured and transparent office styles count as transparent, and so
    // does any themed face.
    return FExtStyle == US::ubsExplorer || FExtStyle == US::ubsExplorerColored ||
           FExtStyle == US::ubsOfficeTransp || IsThemed();
}

TBitmap* TZRKCustomButton::BackBitmap() {
    return ZRKBackBitmap(this, isTransparentSet());
}

bool TZRKCustomButton::BackBitmapCheck() {
    return ZRKBackBitmapCheck(this, isTransparentSet());
}

TPoint TZRKCustomButton::BackMapPoint(TPoint p) {
    return ZRKBackMapPoint(this, isTransparentSet(), p);
}

bool TZRKCustomButton::BackDrawArea(TCanvas& canvas, const TRect& dest, TPoint src, unsigned) {
    // With no bitmap nothing is drawn, yet true is still returned; the flags are ignored.
    TBitmap* bmp = BackBitmap();
    if (!bmp) return true;
    // The source point is mapped into the bitmap's coordinates, and an area the size of dest is
    // copied from there.
    TPoint at = BackMapPoint(src);
    BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), bmp->Canvas()->Handle(), at.X,
           at.Y, SRCCOPY);
    return true;
}

} // namespace zrk
