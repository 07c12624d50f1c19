// SPDX-License-Identifier: MIT
#include "lists/ZRKCustomListBox.h"

#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Gdi.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>

namespace zrk {

namespace {
// Each type description is built once, on first use, as a function-local static.
const TTypeInfo& PenStyleType() {
    static const TTypeInfo t = MakeEnumType(u"TPenStyle", {u"psSolid", u"psDash", u"psDot", u"psDashDot",
                                                           u"psDashDotDot", u"psClear", u"psInsideFrame"});
    return t;
}
const TTypeInfo& FontStylesType() {
    static const TTypeInfo e =
        MakeEnumType(u"TFontStyle", {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"});
    static const TTypeInfo t = MakeSetType(u"TFontStyles", e);
    return t;
}
const TTypeInfo& LargeTextOptionsType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKListBoxLargeTextOptions", {u"lbltNone", u"lbltEndEllipsis", u"lbltPathEllipsis",
                                                      u"lbltHorzScrollBar", u"lbltShowHint"});
    return t;
}
} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomListBox, TListBox, &ComponentFactory<TZRKCustomListBox>) {
    using S = TZRKCustomListBox;
    // The items are stored through StoredItems, under the published name "Items".
    P.Prop<&S::StoredItems, &S::SetStoredItems>(u"Items");
    P.Prop<&S::Sorted, &S::SetSorted>(u"Sorted").Default(false);
    P.Prop<&S::ItemHeight, &S::SetItemHeight>(u"ItemHeight").Default(16);
    P.Prop<&S::MultiSelect, &S::SetMultiSelect>(u"MultiSelect").Default(false);
    P.Prop<&S::ExtendedSelect, &S::SetExtendedSelect>(u"ExtendedSelect").Default(true);
    P.Prop<&S::BorderStyle, &S::SetBorderStyle>(u"BorderStyle", BorderStyleType())
        .Default(TBorderStyle::bsSingle);
    P.Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(true);
    P.Prop<&S::MultiLine, &S::SetMultiLine>(u"MultiLine").Default(false);
    P.Prop<&S::Font3D, &S::SetFont3D>(u"Font3D");
    P.Prop<&S::Transparent, &S::SetTransparent>(u"Transparent").Default(false);
    P.Prop<&S::VerticalScrollBar, &S::SetVerticalScrollBar>(u"VerticalScrollBar").Default(true);
    P.Prop<&S::Flat, &S::SetFlat>(u"Flat").Default(false);
    P.Prop<&S::HideFocus, &S::SetHideFocus>(u"HideFocus").Default(false);
    P.Prop<&S::HorzGridLine, &S::SetHorzGridLine>(u"HorzGridLine").Default(false);
    P.Prop<&S::DisabledColor, &S::SetDisabledColor>(u"DisabledColor", ColorType()).Default(clWindow);
    P.Prop<&S::SelectedColor, &S::SetSelectedColor>(u"SelectedColor", ColorType()).Default(clHighlight);
    P.Prop<&S::SelectedFontColor, &S::SetSelectedFontColor>(u"SelectedFontColor", ColorType())
        .Default(clHighlightText);
    P.Prop<&S::HorzGridColor, &S::SetHorzGridColor>(u"HorzGridColor", ColorType()).Default(clSilver);
    P.Prop<&S::HorzGridStyle, &S::SetHorzGridStyle>(u"HorzGridStyle", PenStyleType())
        .Default(TPenStyle::psSolid);
    P.Prop<&S::HideSelection, &S::SetHideSelection>(u"HideSelection").Default(false);
    P.Prop<&S::LargeTextOptions, &S::SetLargeTextOptions>(u"LargeTextOptions", LargeTextOptionsType())
        .Default(TZRKListBoxLargeTextOptions::lbltNone);
    P.Prop<&S::Margin, &S::SetMargin>(u"Margin").Default(1);
    P.Prop<&S::SelectedFontStyle, &S::SetSelectedFontStyle>(u"SelectedFontStyle", FontStylesType())
        .Default(TFontStyles{});
    P.Prop<&S::BeveledFocus, &S::SetBeveledFocus>(u"BeveledFocus").Default(false);
    P.Prop<&S::BevelFocusLightColor, &S::SetBevelFocusLightColor>(u"BevelFocusLightColor", ColorType())
        .Default(clWhite);
    P.Prop<&S::BevelFocusShadowColor, &S::SetBevelFocusShadowColor>(u"BevelFocusShadowColor", ColorType())
        .Default(clGray);
    P.Prop<&S::ParentThemeMode, &S::SetParentThemeMode>(u"ParentThemeMode").Default(true);
    P.Prop<&S::ThemeMode, &S::SetThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&S::ThemeGlobalMode, &S::SetThemeGlobalMode>(u"ThemeGlobalMode").Default(false);
    // Not stored, because its value follows ThemeMode, which is stored.
    P.Prop<&S::CtlXP, &S::SetCtlXP>(u"CtlXP").Default(true).Stored(false);
    P.Prop<&S::OnSelect, &S::OnSelect>(u"OnSelect");
}

void TZRKCustomListBox::SetFont3D(TZRK3DCaption* v) {
    if (v) FFont3D->Assign(v);
}

TZRKCustomListBox::TZRKCustomListBox(TComponent* owner)
    : TListBox(owner), FFont3D(std::make_unique<TZRK3DCaption>(this)) {
    // Any change of the 3D caption settings repaints the list.
    FFont3D->SetOnChange({this, &TZRKCustomListBox::SettingsChanged});
    // Owner-drawn with fixed height, so every item goes through CNDrawItem. The item height
    // matches the published default of 16.
    SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    SetItemHeight(16);
}

TZRKCustomListBox::~TZRKCustomListBox() = default;

void TZRKCustomListBox::SettingsChanged(TObject*) {
    Invalidate();
}

void TZRKCustomListBox::RecreateUnlessLoading() {
    // While loading or reading, the window is not rebuilt for each property. The style is applied
    // later, when CreateParams runs for the handle.
    if (HasState(TComponentStateFlag::csLoading) || HasState(TComponentStateFlag::csReading)) return;
    if (HandleAllocated()) RecreateWnd();
}

// ---- properties -------------------------------------------------------------------------

#define ZRK_INVALIDATING_SETTER(Name, Type, Field)                                                           \
    void TZRKCustomListBox::Set##Name(Type v) {                                                              \
        if (Field == v) return;                                                                              \
        Field = v;                                                                                           \
        Invalidate();                                                                                        \
    }
// Each generated setter repaints only when the value actually changes.
ZRK_INVALIDATING_SETTER(HideFocus, bool, FHideFocus)
ZRK_INVALIDATING_SETTER(HorzGridLine, bool, FHorzGridLine)
ZRK_INVALIDATING_SETTER(DisabledColor, TColor, FDisabledColor)
ZRK_INVALIDATING_SETTER(SelectedColor, TColor, FSelectedColor)
ZRK_INVALIDATING_SETTER(SelectedFontColor, TColor, FSelectedFontColor)
ZRK_INVALIDATING_SETTER(SelectedFontStyle, TFontStyles, FSelectedFontStyle)
ZRK_INVALIDATING_SETTER(HorzGridColor, TColor, FHorzGridColor)
ZRK_INVALIDATING_SETTER(HorzGridStyle, TPenStyle, FHorzGridStyle)
ZRK_INVALIDATING_SETTER(HideSelection, bool, FHideSelection)
ZRK_INVALIDATING_SETTER(Margin, Byte, FMargin)
ZRK_INVALIDATING_SETTER(BeveledFocus, bool, FBeveledFocus)
ZRK_INVALIDATING_SETTER(BevelFocusLightColor, TColor, FBevelFocusLightColor)
ZRK_INVALIDATING_SETTER(BevelFocusShadowColor, TColor, FBevelFocusDarkColor)
#undef ZRK_INVALIDATING_SETTER

void TZRKCustomListBox::SetMultiLine(bool v) {
    if (FMultiLine == v) return;
    FMultiLine = v;
    // Multi-line text and the large-text options exclude each other, so turning one on resets the
    // other.
    if (v) FLargeTextOptions = TZRKListBoxLargeTextOptions::lbltNone;
    RecreateUnlessLoading();
}

void TZRKCustomListBox::SetLargeTextOptions(TZRKListBoxLargeTextOptions v) {
    if (FLargeTextOptions == v) return;
    FLargeTextOptions = v;
    // Any large-text option other than lbltNone turns multi-line off.
    if (v != TZRKListBoxLargeTextOptions::lbltNone) FMultiLine = false;
    RecreateUnlessLoading();
}

void TZRKCustomListBox::SetVerticalScrollBar(bool v) {
    if (FVertical == v) return;
    FVertical = v;
    // The scroll bar is removed in CreateParams, so the window must be rebuilt.
    RecreateUnlessLoading();
}

void TZRKCustomListBox::SetFlat(bool v) {
    if (FFlat == v) return;
    FFlat = v;
    RecreateUnlessLoading();
}

void TZRKCustomListBox::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    // Clearing csOpaque makes invalidation erase the background. InvalidateButton in the check
    // list reads this flag.
    if (v)
        FControlStyle.Exclude(TControlStyleFlag::csOpaque);
    else
        FControlStyle.Include(TControlStyleFlag::csOpaque);
    RecreateUnlessLoading();
    Invalidate();
}

void TZRKCustomListBox::SetThemeMode(TZRKThemeMode v) {
    if (FThemeMode == v) return;
    FThemeMode = v;
    // While the global mode is in force, the control's own mode does not decide the look, so
    // nothing is rebuilt.
    if (!FThemeGlobalMode) RecreateUnlessLoading();
}

void TZRKCustomListBox::SetThemeGlobalMode(bool v) {
    if (FThemeGlobalMode == v) return;
    FThemeGlobalMode = v;
    // Rebuilds only when the mode now in force differs from the control's own mode.
    if (EffectiveThemeMode() != FThemeMode) RecreateUnlessLoading();
}

void TZRKCustomListBox::SetParentThemeMode(bool v) {
    if (FParentThemeMode == v) return;
    FParentThemeMode = v;
    RecreateUnlessLoading();
}

void TZRKCustomListBox::SetCtlXP(bool v) {
    // True selects the platform theme and false selects none.
    if (v != CtlXP()) SetThemeMode(v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
}

TZRKThemeMode TZRKCustomListBox::EffectiveThemeMode() const {
    return zrk::EffectiveThemeMode(this, FThemeMode, FParentThemeMode, FThemeGlobalMode);
}

// ---- window -----------------------------------------------------------------------------

void TZRKCustomListBox::CreateParams(TCreateParams& p) {
    TListBox::CreateParams(p);
    // A horizontal scroll bar exists only with lbltHorzScrollBar; every other option strips it.
    if (FLargeTextOptions == TZRKListBoxLargeTextOptions::lbltHorzScrollBar)
        p.Style |= WS_HSCROLL;
    else
        p.Style &= ~std::uint32_t(WS_HSCROLL);
    if (!FVertical) p.Style &= ~std::uint32_t(WS_VSCROLL);
    // Themed, the frame is one pixel that the edit-field element is painted into.
    if (IsThemed() && Ctl3D() && BorderStyle() == TBorderStyle::bsSingle) {
        // Swaps the sunken client edge for a plain one-pixel border.
        p.ExStyle &= ~std::uint32_t(WS_EX_CLIENTEDGE);
        p.Style |= WS_BORDER;
    }
}

// ---- item drawing -----------------------------------------------------------------------

TColor TZRKCustomListBox::ShownSelectionColor() const {
    // clNone means no selection fill. A disabled list never shows one.
    if (!Enabled()) return clNone;
    // HideSelection hides the selection of a single-select list only while it is unfocused.
    if (FHideSelection && !MultiSelect() && !Focused()) return clNone;
    return FSelectedColor;
}

TColor TZRKCustomListBox::ItemTextColor() const {
    return Font()->Color();
}

TRect TZRKCustomListBox::MarginRect(const TRect& r) const {
    // Shrinks by Margin on each side and keeps the last pixel row free, which is where the grid
    // line is drawn. For example, 0..100 wide with a margin of 1 gives 1..99.
    return Rect(r.Left + FMargin, r.Top, r.Right - FMargin, r.Bottom - 1);
}

Cardinal TZRKCustomListBox::ItemTextFlags() const {
    // Ampersands are shown as typed.
    Cardinal f = DT_NOPREFIX;
    if (UseRightToLeftReading()) f |= DT_RTLREADING | DT_RIGHT;
    if (FLargeTextOptions == TZRKListBoxLargeTextOptions::lbltEndEllipsis) f |= DT_END_ELLIPSIS;
    if (FLargeTextOptions == TZRKListBoxLargeTextOptions::lbltPathEllipsis) f |= DT_PATH_ELLIPSIS;
    return f;
}

void TZRKCustomListBox::DrawParent(HDC dc, const TRect& r) {
    if (!Parent() || r.IsEmpty()) return;
    TDcStateSaver saved(dc);
    // Clips to `r` so the parent's background lands only there. The saver restores the old clip
    // afterwards.
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    TPaintCycle::DrawParentBackground(this, dc);
}

TRect TZRKCustomListBox::ToBottomIfLast(int index, const TRect& r) const {
    TRect e = r;
    // The last item reaches down to the client bottom. For example, an item ending at 80 in a
    // 120-pixel client gives a bottom of 120.
    if (index == Count() - 1) e.Bottom = std::max(e.Bottom, ClientHeight());
    return e;
}

void TZRKCustomListBox::PaintWindow(HDC dc) {
    TListBox::PaintWindow(dc);
    if (!FTransparent) return;
    // Below the last item (the whole client area of an empty list) lies the parent.
    int top = Count() > 0 ? ItemRect(Count() - 1).Bottom : 0;
    // Fills the area below the last item, or the whole client area of an empty list, with the
    // parent's background.
    if (top < ClientHeight()) DrawParent(dc, Rect(0, std::max(0, top), ClientWidth(), ClientHeight()));
}

// Scrolled items would keep the background of their old place.
void TZRKCustomListBox::Scrolled() {
    TListBox::Scrolled();
    // Repaints the whole client area without erasing.
    if (FTransparent && HandleAllocated()) InvalidateRect(ClientRect(), false);
}

void TZRKCustomListBox::CNDrawItem(TMessage& m) {
    auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
    // The item counts as handled even when there is no DC to draw on.
    m.Result = 1;
    if (!d || !d->HDC) return;
    // Only the low 16 bits of the item state are mapped to owner-draw flags.
    TOwnerDrawState state = TOwnerDrawState::FromMask(d->ItemState & 0xFFFF);
    // Subclasses can narrow the rectangle here; the check list reserves its button strip this way.
    TRect r = ItemContentRect(Rect(d->Left, d->Top, d->Right, d->Bottom));
    // In an empty list, the system still asks to draw (for the focus), so -1 draws no item.
    int index = Count() > 0 ? int(d->ItemID) : -1;
    TCanvas& c = Canvas();
    // The canvas borrows the system's DC and lets it go again at the end.
    c.SetHandle(static_cast<HDC>(d->HDC));
    c.SetFont(Font());
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Color());
    c.Font().SetColor(ItemTextColor());
    TColor selColor = ShownSelectionColor();
    bool hideFocus = FHideFocus || !Enabled();
    // A disabled list fills with DisabledColor instead of the list colour.
    if (!Enabled()) c.Brush().SetColor(FDisabledColor);
    bool selFill = state.Contains(TOwnerDrawStateFlag::odSelected) && selColor != clNone;
    // Transparent unselected items show the parent behind them instead of a fill, and the last one
    // reaches to the bottom.
    if (FTransparent && index >= 0 && !selFill) DrawParent(c.Handle(), ToBottomIfLast(index, r));
    if (selFill) {
        c.Brush().SetColor(selColor);
        c.Font().SetColor(FSelectedFontColor);
        c.Font().SetStyle(FSelectedFontStyle);
    }
    // Opaque items, and selected items in a transparent list, get a solid fill.
    if (!FTransparent || selFill) c.FillRect(r);
    if (index >= 0) DrawItem(index, r, state);
    // The grid line sits on the bottom pixel row, which MarginRect keeps out of the text area.
    if (FHorzGridLine) {
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(FHorzGridStyle);
        c.Pen().SetColor(FHorzGridColor);
        c.MoveTo(r.Left, r.Bottom - 1);
        c.LineTo(r.Right, r.Bottom - 1);
    }
    if (state.Contains(TOwnerDrawStateFlag::odFocused) && !hideFocus) {
        // A zero-height rectangle, as for an empty list, gets one item height so the focus mark
        // can be seen.
        if (r.Bottom == r.Top) r.Bottom = r.Top + ItemHeight();
        // The beveled focus is dark on the left and top and light on the right and bottom.
        if (FBeveledFocus) {
            c.Pen().SetStyle(TPenStyle::psSolid);
            c.Pen().SetWidth(1);
            c.Pen().SetColor(FBevelFocusDarkColor);
            c.MoveTo(r.Left, r.Bottom - 1);
            c.LineTo(r.Left, r.Top);
            c.LineTo(r.Right - 1, r.Top);
            c.Pen().SetColor(FBevelFocusLightColor);
            c.LineTo(r.Right - 1, r.Bottom - 1);
            c.LineTo(r.Left, r.Bottom - 1);
        } else {
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.DrawFocusRect(r);
        }
    }
    c.SetHandle(nullptr);
}

void TZRKCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    TRect a = MarginRect(rect);
    if (OnDrawItem) {
        // The handler gets the margin rect and draws everything itself.
        OnDrawItem(this, index, a, state);
        return;
    }
    // Text is centred vertically, on one line or wrapped when MultiLine is set.
    Cardinal flags = ItemTextFlags() | DT_VCENTER | (FMultiLine ? DT_WORDBREAK : DT_SINGLELINE);
    TZRKDrawTextStyles styles;
    styles.Include(Enabled() ? TZRKDrawTextStyle::dtEnabled : TZRKDrawTextStyle::dtDisabled);
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    DrawCaptionText(Canvas(), Items()[index], FFont3D.get(), a, flags, styles);
}

// ---- border -----------------------------------------------------------------------------

void TZRKCustomListBox::DrawBorder() {
    if (BorderStyle() == TBorderStyle::bsNone || !HandleAllocated() || !Showing()) return;
    // A window DC covers the non-client frame, which the client DC cannot reach.
    HDC dc = TPaintCycle::GetWindowDC(this);
    if (!dc) return;
    {
        TCanvas c;
        c.SetHandle(dc);
        TRect r = Rect(0, 0, Width(), Height());
        TZRKThemeMode mode = EffectiveThemeMode();
        if (mode != TZRKThemeMode::ttmNone) {
            TDcStateSaver saved(dc);
            // Excludes everything inside the outer pixel, so the edit-field element only paints
            // the one-pixel frame.
            ExcludeClipRect(dc, 1, 1, r.Right - 1, r.Bottom - 1);
            // The look is chosen in priority order: disabled, then hot under the mouse, then
            // focused, then normal.
            TThemedEdit s = !Enabled()   ? TThemedEdit::teEditTextDisabled
                            : FMouseOver ? TThemedEdit::teEditTextHot
                            : Focused()  ? TThemedEdit::teEditTextFocused
                                         : TThemedEdit::teEditTextNormal;
            ThemeServicesInstance().DrawElement(mode, dc, s, r);
        } else if (Focused() || FMouseOver) {
            DrawStandardBorder(c, r, TZRKBorderStyle::lsLoweredExt, 0);
        } else {
            // Flat and idle: the frame disappears in the list's colour.
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.Pen().SetStyle(TPenStyle::psSolid);
            c.Pen().SetWidth(3);
            c.Pen().SetColor(Enabled() ? Color() : FDisabledColor);
            c.Rectangle(r);
        }
        c.SetHandle(nullptr);
    }
    DeleteDC(dc);
}

void TZRKCustomListBox::WMNCPaint(TMessage& m) {
    TListBox::WndProc(m);
    // Draws the custom border when Flat is set, or when themed with Ctl3D. Otherwise the system
    // frame from the base call stays.
    if ((IsThemed() && Ctl3D() && !FFlat) || FFlat) DrawBorder();
}

void TZRKCustomListBox::MouseOverChanged(bool over) {
    FMouseOver = over;
    // A focused flat list keeps its raised look while the mouse comes and goes, so it is not
    // redrawn then. Themed borders follow WM_NCPAINT instead.
    if (FFlat && !Focused() && !IsThemed()) DrawBorder();
}

void TZRKCustomListBox::FocusChanged() {
    if (FFlat && !FMouseOver && !IsThemed()) DrawBorder();
}

void TZRKCustomListBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CN_DRAWITEM:
        return CNDrawItem(m);
    case WM_NCPAINT:
        return WMNCPaint(m);
    case WM_PAINT:
        TListBox::WndProc(m);
        // The flat border is drawn again after each client paint.
        if (FFlat) DrawBorder();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TListBox::WndProc(m);
        // Reacts only to enter and leave of this control itself, with LParam 0 or this, not to
        // messages passed up from children.
        if (m.LParam == 0 || m.LParam == LPARAM(this)) MouseOverChanged(m.Msg == CM_MOUSEENTER);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TListBox::WndProc(m);
        FocusChanged();
        return;
    case CN_COMMAND:
        TListBox::WndProc(m);
        // Selection changes from the system fire OnSelect after the base handling.
        if (HiWord(m.WParam) == LBN_SELCHANGE) OnSelect(this);
        return;
    case WM_ERASEBKGND:
        // For a transparent list, WParam is the DC. The parent's background is painted there and
        // the erase is reported as done.
        if (!FTransparent || !m.WParam) break;
        DrawParent(reinterpret_cast<HDC>(m.WParam), ClientRect());
        m.Result = 1;
        return;
    case CM_ZRKTHEMECHANGED:
        RecreateUnlessLoading();
        return;
    case WM_THEMECHANGED:
        // Theme changes from the system are ignored at design time, and the message is always
        // reported as handled.
        if (!HasState(TComponentStateFlag::csDesigning)) RecreateUnlessLoading();
        m.Result = 1;
        return;
    default:
        break;
    }
    TListBox::WndProc(m);
}

} // namespace zrk
