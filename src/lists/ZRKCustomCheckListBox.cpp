// SPDX-License-Identifier: MIT
#include "lists/ZRKCustomCheckListBox.h"

#include "paint/ZRKFillUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Gdi.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

// Registers the published properties in the order they are read back. Each default equals the
// field's initial value in the header, and the enum names follow the order of TZRKButtonListMode.
ZRK_CLASS_IMPL(TZRKButtonListData, TObject, nullptr)
ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomCheckListBox, TZRKCustomImageListBox,
                         &ComponentFactory<TZRKCustomCheckListBox>) {
    using S = TZRKCustomCheckListBox;
    static const TTypeInfo mode =
        MakeEnumType(u"TZRKButtonListMode", {u"blCheckBox", u"blCheckBox3State", u"blRadioButton"});
    P.Prop<&S::BtnAllowUnselect, &S::SetBtnAllowUnselect>(u"BtnAllowUnselect").Default(false);
    P.Prop<&S::BtnMode, &S::SetBtnMode>(u"BtnMode", mode).Default(TZRKButtonListMode::blCheckBox);
    P.Prop<&S::ReadOnly, &S::SetReadOnly>(u"ReadOnly").Default(false);
    P.Prop<&S::BtnFlat, &S::SetBtnFlat>(u"BtnFlat").Default(true);
    P.Prop<&S::BtnDefault, &S::SetBtnDefault>(u"BtnDefault").Default(true);
    P.Prop<&S::BtnGap, &S::SetBtnGap>(u"BtnGap").Default(0);
    P.Prop<&S::SelectByClick, &S::SetSelectByClick>(u"SelectByClick").Default(false);
    // After the items and the mode, which it needs.
    P.Prop<&S::Value, &S::SetValue>(u"Value").Default(-1);
    // The same member serves as getter and setter, because the event is a public field.
    P.Prop<&S::OnClickCheck, &S::OnClickCheck>(u"OnClickCheck");
}
ZRK_CLASS_IMPL(TZRKCheckListBox, TZRKCustomCheckListBox, &ComponentFactory<TZRKCheckListBox>)

namespace {

// Box size from the application: the default size when `isDefault` is true, else the custom size.
TSize CheckSize(bool isDefault) {
    TZRKApplication* app = ZRKApplication();
    if (isDefault) return {app->CheckDefWidth(), app->CheckDefHeight()};
    return {app->CheckCustomWidth(), app->CheckCustomHeight()};
}

// Radio buttons have only two looks, so a grayed radio item is drawn checked. For check boxes, any
// state other than unchecked or checked draws the mixed look.
TThemedButton ThemedListButton(TZRKButtonListMode kind, TCheckBoxState state) {
    using B = TThemedButton;
    if (kind == TZRKButtonListMode::blRadioButton)
        return state == TCheckBoxState::cbUnchecked ? B::tbRadioButtonUncheckedNormal
                                                    : B::tbRadioButtonCheckedNormal;
    switch (state) {
    case TCheckBoxState::cbUnchecked:
        return B::tbCheckBoxUncheckedNormal;
    case TCheckBoxState::cbChecked:
        return B::tbCheckBoxCheckedNormal;
    default:
        return B::tbCheckBoxMixedNormal;
    }
}

} // namespace

void DrawListButton(TCanvas& canvas, const TRect& area, TZRKThemeMode mode, bool isDefault, bool flat,
                    bool enabled, TZRKButtonListMode kind, TCheckBoxState state) {
    TZRKApplication* app = ZRKApplication();
    bool custom = !isDefault && app->CheckBitmap();
    // The default size is used whenever the strip is not drawn, even when `isDefault` is false but
    // no strip is set.
    TSize s = CheckSize(!custom);
    // Centres the box in the area with integer halves. For example, a 13x13 box in a 20x16 area
    // lands 3 pixels in from the left and 1 pixel down.
    TRect k =
        Bounds(area.Left + (area.Width() - s.cx) / 2, area.Top + (area.Height() - s.cy) / 2, s.cx, s.cy);
    if (custom) {
        TBitmap* strip = app->CheckBitmap();
        // The strip has two frames per state, enabled and then disabled, each s.cx wide. This
        // picks frame 2*state, plus one when the item is disabled.
        int n = 2 * int(state) + (enabled ? 0 : 1);
        ClipDrawBitmap(canvas, k, strip->Canvas(), Rect(n * s.cx, 0, (n + 1) * s.cx, s.cy), nullptr,
                       strip->TransparentColor(), 0, dbKeyColor);
        return;
    }
    TZRKThemeServices& themes = ThemeServicesInstance();
    if (themes.UseTheme(mode) != TZRKThemeMode::ttmNone) {
        // The themed element always gets the normal look; disabled items are not shown differently
        // on this path.
        themes.DrawElement(mode, canvas.Handle(), ThemedListButton(kind, state), k);
        return;
    }
    bool radio = kind == TZRKButtonListMode::blRadioButton;
    UINT f = 0;
    switch (state) {
    case TCheckBoxState::cbUnchecked:
        f = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        break;
    case TCheckBoxState::cbChecked:
        f = radio ? UINT(DFCS_BUTTONRADIO | DFCS_CHECKED) : UINT(DFCS_CHECKED);
        break;
    case TCheckBoxState::cbGrayed:
        f = DFCS_BUTTON3STATE | DFCS_CHECKED;
        break;
    }
    if (!enabled) f |= DFCS_INACTIVE;
    // DFCS_FLAT is only passed for radio buttons. Flat check boxes take the hand-drawn path below
    // instead.
    if (flat && radio) f |= DFCS_FLAT;
    HDC dc = canvas.Handle();
    if (!flat || radio) {
        DrawFrameControl(dc, k, DFC_BUTTON, f);
        return;
    }
    // Flat check box: only the inner part with the mark, framed in the shadow colour.
    {
        TDcStateSaver saved(dc);
        // Clips 2 pixels inside the box, so only the mark and its background are painted and the
        // 3D frame is cut off.
        IntersectClipRect(dc, k.Left + 2, k.Top + 2, k.Right - 2, k.Bottom - 2);
        // Passes a copy, so nothing the call does to its rectangle can move `k` before the frame
        // is drawn below.
        TRect kk = k;
        DrawFrameControl(dc, kk, DFC_BUTTON, f);
    }
    TBrushStyle oldBrush = canvas.Brush().Style();
    TColor oldPen = canvas.Pen().Color();
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clBtnShadow);
    // A one-pixel shadow-coloured frame, 1 pixel inside the box, stands in for the clipped 3D
    // frame.
    canvas.Rectangle(Rect(k.Left + 1, k.Top + 1, k.Right - 1, k.Bottom - 1));
    canvas.Brush().SetStyle(oldBrush);
    canvas.Pen().SetColor(oldPen);
}

TZRKCustomCheckListBox::TZRKCustomCheckListBox(TComponent* owner) : TZRKCustomImageListBox(owner) {}

TZRKCustomCheckListBox::~TZRKCustomCheckListBox() = default;

// ---- records ----------------------------------------------------------------------------

void TZRKCustomCheckListBox::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (%d)", {index});
}

TZRKButtonListData* TZRKCustomCheckListBox::Record(int index) const {
    // The item's data slot holds either zero or a pointer to a record owned by FItemsData.
    return reinterpret_cast<TZRKButtonListData*>(ItemData(index));
}

// Creates the record on first write. The map, keyed by the record's own address, owns it, and the
// item data stores the raw pointer so Record can find it by index.
TZRKButtonListData* TZRKCustomCheckListBox::NeedRecord(int index) {
    if (TZRKButtonListData* r = Record(index)) return r;
    auto owned = std::make_unique<TZRKButtonListData>();
    TZRKButtonListData* r = owned.get();
    FItemsData.emplace(r, std::move(owned));
    SetItemData(index, reinterpret_cast<std::uintptr_t>(r));
    return r;
}

TObject* TZRKCustomCheckListBox::GetItemObject(int index) const {
    TZRKButtonListData* r = Record(index);
    return r ? r->FData : nullptr;
}

void TZRKCustomCheckListBox::SetItemObject(int index, TObject* object) {
    NeedRecord(index)->FData = object;
}

// Frees the record of an item that is about to go, so the map never keeps a record that no item
// points to.
void TZRKCustomCheckListBox::ItemRemoving(int index) {
    if (TZRKButtonListData* r = Record(index)) FItemsData.erase(r);
}

// ---- states -----------------------------------------------------------------------------

TCheckBoxState TZRKCustomCheckListBox::State(int index) const {
    CheckIndex(index);
    TZRKButtonListData* r = Record(index);
    // An item without a record reads unchecked.
    return r ? r->FState : TCheckBoxState::cbUnchecked;
}

bool TZRKCustomCheckListBox::StoreState(int index, TCheckBoxState v) {
    TZRKButtonListData* r = Record(index);
    // Compares with the state the item reads now, so writing the default state to an item without
    // a record creates none.
    if ((r ? r->FState : TCheckBoxState::cbUnchecked) == v) return false;
    NeedRecord(index)->FState = v;
    return true;
}

void TZRKCustomCheckListBox::SetState(int index, TCheckBoxState v) {
    CheckIndex(index);
    if (StoreState(index, v)) InvalidateButton(index);
}

void TZRKCustomCheckListBox::SetChecked(int index, bool v) {
    SetState(index, v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

bool TZRKCustomCheckListBox::ItemEnabled(int index) const {
    CheckIndex(index);
    TZRKButtonListData* r = Record(index);
    // Enabled unless a record exists and marks it disabled.
    return !r || !r->FDisabled;
}

void TZRKCustomCheckListBox::SetItemEnabled(int index, bool v) {
    // ItemEnabled also checks the index, so an invalid index throws before a record is made.
    if (ItemEnabled(index) == v) return;
    NeedRecord(index)->FDisabled = !v;
    InvalidateButton(index);
}

// Only a visible item is repainted at once; an item scrolled away costs nothing.
void TZRKCustomCheckListBox::InvalidateButton(int index) {
    if (!HandleAllocated()) return;
    TRect r = ItemRect(index);
    // Skips items wholly above or below the client area.
    if (r.Bottom <= 0 || r.Top >= ClientHeight()) return;
    int b = ButtonAreaWidth();
    if (UseRightToLeftAlignment())
        r.Left = r.Right - b;
    else
        r.Right = r.Left + b;
    // Only the button strip, on the right in right-to-left layout, is invalidated. The background
    // is erased only when the control is not opaque, i.e. when it is transparent.
    InvalidateRect(r, !ControlStyle().Contains(TControlStyleFlag::csOpaque));
    // Paints at once, so the mark changes before any later message is handled.
    Update();
}

void TZRKCustomCheckListBox::CheckAll(bool unCheck) {
    if (FBtnMode == TZRKButtonListMode::blRadioButton) return;
    TCheckBoxState s = unCheck ? TCheckBoxState::cbUnchecked : TCheckBoxState::cbChecked;
    bool changed = false;
    // StoreState comes first in the `||` so it runs for every item even after a change was found.
    for (int i = 0; i < Count(); ++i) changed = StoreState(i, s) || changed;
    if (changed) Invalidate();
}

Int64 TZRKCustomCheckListBox::Value() const {
    switch (FBtnMode) {
    case TZRKButtonListMode::blCheckBox: {
        std::uint64_t mask = 0;
        // Bit i stands for item i, and items from 64 on are not counted. For example, items 0 and
        // 2 checked give 5.
        for (int i = 0; i < Count() && i < 64; ++i)
            if (Checked(i)) mask |= std::uint64_t(1) << i;
        return Int64(mask);
    }
    case TZRKButtonListMode::blCheckBox3State:
        return -1;
    case TZRKButtonListMode::blRadioButton:
        // A grayed item does not count as checked, so only the first fully checked item gives the
        // result.
        for (int i = 0; i < Count(); ++i)
            if (Checked(i)) return i;
        return -1;
    }
    return -1;
}

void TZRKCustomCheckListBox::SetValue(Int64 v) {
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        bool on = false;
        if (FBtnMode == TZRKButtonListMode::blCheckBox)
            on = i < 64 && ((std::uint64_t(v) >> i) & 1u) != 0;
        else if (FBtnMode == TZRKButtonListMode::blRadioButton)
            on = i == v;
        changed = StoreState(i, on ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked) || changed;
    }
    if (changed) Invalidate();
}

void TZRKCustomCheckListBox::SetBtnMode(TZRKButtonListMode v) {
    if (FBtnMode == v) return;
    FBtnMode = v;
    Invalidate();
    // Value is read in the new mode and written back. Switching to check boxes keeps the checked
    // items among the first 64 and clears grayed ones. Switching to radio keeps only the first
    // checked item. Switching to three-state clears all items.
    SetValue(Value());
}

void TZRKCustomCheckListBox::SetBtnFlat(bool v) {
    if (FBtnFlat == v) return;
    FBtnFlat = v;
    Invalidate();
}

void TZRKCustomCheckListBox::SetBtnDefault(bool v) {
    if (FBtnDefault == v) return;
    FBtnDefault = v;
    Invalidate();
}

void TZRKCustomCheckListBox::SetBtnGap(Byte v) {
    if (FBtnGap == v) return;
    FBtnGap = v;
    Invalidate();
}

void TZRKCustomCheckListBox::ToggleItem(int index) {
    if (index < 0 || index >= Count() || !ItemEnabled(index)) return;
    bool radio = FBtnMode == TZRKButtonListMode::blRadioButton;
    // `next` defaults to checked, which is the step after grayed. The three-state cycle is
    // therefore unchecked, grayed, checked, unchecked.
    TCheckBoxState s = State(index), next = TCheckBoxState::cbChecked;
    if (s == TCheckBoxState::cbUnchecked)
        next = FBtnMode == TZRKButtonListMode::blCheckBox3State ? TCheckBoxState::cbGrayed
                                                                : TCheckBoxState::cbChecked;
    else if (s == TCheckBoxState::cbChecked)
        next = radio && !FBtnAllowUnselect ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
    if (radio)
        for (int i = 0; i < Count(); ++i)
            if (i != index && Checked(i)) SetState(i, TCheckBoxState::cbUnchecked);
    SetState(index, next);
    // Fires on every user toggle, even when a re-clicked radio item keeps its state.
    OnClickCheck(this);
}

// ---- drawing ----------------------------------------------------------------------------

int TZRKCustomCheckListBox::ButtonAreaWidth() const {
    // Box width, plus the gap, plus 2 pixels. For example, a 13-pixel box with a gap of 4 gives
    // 19. The custom width is used whenever BtnDefault is false, whether or not a strip is set.
    return CheckSize(FBtnDefault).cx + FBtnGap + 2;
}

// The list's CNDrawItem passes the item rectangle through this before drawing, so the button strip
// lies outside the rect that reaches DrawItem.
TRect TZRKCustomCheckListBox::ItemContentRect(const TRect& rect) const {
    TRect r = rect;
    if (UseRightToLeftAlignment())
        r.Right -= ButtonAreaWidth();
    else
        r.Left += ButtonAreaWidth();
    return r;
}

void TZRKCustomCheckListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    int b = ButtonAreaWidth();
    // Rebuilds the button strip just outside the narrowed content rect: to its right in
    // right-to-left layout, else to its left.
    TRect bt = UseRightToLeftAlignment() ? Rect(rect.Right, rect.Top, rect.Right + b, rect.Bottom)
                                         : Rect(rect.Left - b, rect.Top, rect.Left, rect.Bottom);
    TCanvas& c = Canvas();
    // Keeps the selection fill colour and the text colour that CNDrawItem set, so they can be
    // restored after the button is drawn.
    TColor brush = c.Brush().Color(), font = c.Font().Color();
    // The button area is outside the selection fill: it keeps the list's own background.
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(Enabled() ? Color() : DisabledColor());
    if (Transparent())
        DrawParent(c.Handle(), ToBottomIfLast(index, bt));
    else
        c.FillRect(bt);
    bool enabled = Enabled() && ItemEnabled(index);
    DrawListButton(c, bt, ThemeMode(), FBtnDefault, FBtnFlat, enabled, FBtnMode, State(index));
    c.Brush().SetColor(brush);
    bool selShown = state.Contains(TOwnerDrawStateFlag::odSelected) && ShownSelectionColor() != clNone;
    // Disabled items get gray text. Otherwise the selected font colour is used only while the
    // selection is actually shown, and else the colour CNDrawItem set.
    c.Font().SetColor(!enabled ? clGrayText : selShown ? SelectedFontColor() : font);
    TZRKCustomImageListBox::DrawItem(index, rect, state);
}

// ---- input ------------------------------------------------------------------------------

void TZRKCustomCheckListBox::WMLButtonDown(TMessage& m) {
    // The base handling runs first, so the click still moves the selection even when ReadOnly is
    // set or the item is not toggled.
    TZRKCustomImageListBox::WndProc(m);
    if (FReadOnly) return;
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    // A result below zero means the point is not on an item.
    int i = ItemAtPos(p, true);
    if (i < 0 || !ItemEnabled(i)) return;
    TRect r = ItemRect(i);
    int b = ButtonAreaWidth();
    // In left-to-right layout, the test is whether the click is within b pixels of the item's left
    // edge. In right-to-left layout, it is whether the click lies strictly inside the last b
    // pixels before the right edge.
    bool inButton = UseRightToLeftAlignment() ? r.Right - b < p.X && p.X < r.Right : p.X - r.Left < b;
    if (FSelectByClick || inButton) ToggleItem(i);
}

void TZRKCustomCheckListBox::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
        return WMLButtonDown(m);
    case WM_CHAR:
        TZRKCustomImageListBox::WndProc(m);
        // Space toggles the focused item after the base has handled the key. An ItemIndex of -1 is
        // ignored by ToggleItem's range check.
        if (m.WParam == u' ' && !FReadOnly) ToggleItem(ItemIndex());
        return;
    default:
        break;
    }
    TZRKCustomImageListBox::WndProc(m);
}

} // namespace zrk
