// SPDX-License-Identifier: MIT
#include "platform/widgets/ComboBox.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Caret.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/InputManager.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/widgets/PopupWindow.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TComboBox, TWinControl, &ComponentFactory<TComboBox>)

namespace {

constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int EdgeWidth = 2; // the sunken client edge

int TextWidth(const TFont& font, StringView s) {
    return s.empty() ? 0 : MeasureControlText(font, s, TextFormat).cx;
}

} // namespace

// The list of a combo box.  It never takes the focus (keys stay with the combo box), it
// follows the mouse while dropped, and it reports clicks and owner-draw requests to the
// combo box.
class TComboListBox : public TListBox {
public:
    // The list is owned by the combo box but gets no parent here; SetStyle or OpenList gives it
    // one later. It has no tab stop and no border of its own: while dropped, the popup's frame
    // surrounds it, and for csSimple SetStyle switches it to bsSingle.
    explicit TComboListBox(TComboBox* combo) : TListBox(combo), Combo(combo) {
        FTabStop = false;
        SetBorderStyle(TBorderStyle::bsNone);
    }
    // Refusing the focus keeps keystrokes going to the combo box's KeySelect and edit handling
    // even while the list is on screen.
    bool CanFocus() const override { return false; }
    void WndProc(TMessage& m) override {
        switch (m.Msg) {
        // A selection change in the list becomes a choice through ListChosen with byMouse true.
        // The message is consumed here and never reaches TListBox.
        case CN_COMMAND:
            if (HiWord(m.WParam) == LBN_SELCHANGE) Combo->ListChosen(ItemIndex(), true);
            return;
        // Draw and measure requests are answered by the combo box. Its CNOwnerDraw serves the list
        // rows and its own field with the same DrawItem and MeasureItem.
        case CN_DRAWITEM:
        case CN_MEASUREITEM:
            m.Result = Combo->Perform(m.Msg, m.WParam, m.LParam);
            return;
        case WM_MOUSEMOVE:
            // Hovering with no button held only moves the highlight. CloseList puts FDropIndex
            // back unless a choice was made, so the highlight alone is never a choice.
            if (Combo->FDropped && !(m.WParam & MK_LBUTTON)) {
                int i = ItemAtPos({GetXLParam(m.LParam), GetYLParam(m.LParam)}, true);
                if (i >= 0 && i != ItemIndex()) SetItemIndex(i);
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A click in the list hands the focus to the combo box, not to the list.
            if (Combo->CanFocus() && !Combo->Focused()) Combo->SetFocus();
            // TListBox then treats the second click of a double click like a single press.
            if (m.Msg == WM_LBUTTONDBLCLK) m.Msg = WM_LBUTTONDOWN; // a second click chooses again
            break;
        default:
            break;
        }
        TListBox::WndProc(m);
    }

protected:
    // Draw requests from this list carry ODT_COMBOBOX as their control type, the same as the field
    // drawn in PaintWindow.
    UINT OwnerDrawType() const noexcept override { return ODT_COMBOBOX; }

private:
    TComboBox* Combo;
};

// The item height starts at the font's text height. For the drop-down styles, SetBounds replaces
// the height 0 with one field height plus the edges.
TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TCanvas>()) {
    FControlStyle.Exclude(TControlStyleFlag::csClickEvents);
    FTabStop = true;
    FItemHeight = ControlTextHeight(*Font());
    FList = new TComboListBox(this);
    SetBounds(0, 0, 145, 0);
}

TComboBox::~TComboBox() {
    // The popup closes without events while the combo box goes away.
    FDropped = false;
}

TStrings& TComboBox::Items() noexcept {
    // The items are stored only in the list box; the combo box keeps no copy of its own.
    return FList->Items();
}

void TComboBox::SetItems(const TStrings& items) {
    FList->Items().Assign(items);
}

TListBox& TComboBox::List() noexcept {
    return *FList;
}

bool TComboBox::Sorted() const {
    return FList->Sorted();
}

void TComboBox::SetSorted(bool v) {
    // Sorting is part of the window style (CBS_SORT in CreateParams), so changing it recreates the
    // window.
    if (v == FList->Sorted()) return;
    FList->SetSorted(v);
    RecreateWnd();
}

void TComboBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // This table is indexed by int(FStyle), so its order must follow the order of TComboBoxStyle's
    // values. Both owner-draw entries are drop-down lists.
    static constexpr std::uint32_t kinds[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                              CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                              CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    p.Style |= kinds[int(FStyle)] | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    if (FList->Sorted()) p.Style |= CBS_SORT;
    // Only the drop-down styles get the sunken client edge that EdgeWidth accounts for. csSimple
    // draws a frame round its field in PaintWindow instead.
    if (FStyle != TComboBoxStyle::csSimple) p.ExStyle |= WS_EX_CLIENTEDGE;
    // Without these class styles a resize does not repaint the whole window by itself; the setters
    // that change geometry call Invalidate.
    p.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

// ---- geometry ---------------------------------------------------------------------------

int TComboBox::ItemHeight() const {
    // Owner-drawn styles use the stored FItemHeight; the other styles always follow the current
    // font.
    return OwnerDrawn() ? FItemHeight : ControlTextHeight(*Font());
}

void TComboBox::SetItemHeight(int v) {
    // Zero, negative and unchanged heights are ignored.
    if (v <= 0 || v == FItemHeight) return;
    FItemHeight = v;
    FList->SetItemHeight(v);
    // Re-applying the same bounds lets SetBounds recompute the fixed control height from the new
    // item height and lay out the csSimple list again.
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

int TComboBox::FieldHeight() const {
    // A height set through CB_SETITEMHEIGHT with index -1 wins. Otherwise the field is the item
    // height plus 4: a 13-pixel item gives 17, and a drop-down control is then 17 + 2 * 2 = 21
    // pixels high.
    return FFieldHeight > 0 ? FFieldHeight : ItemHeight() + 4;
}

void TComboBox::SetBounds(int left, int top, int width, int height) {
    // The drop-down styles are exactly one field high; csSimple takes any height.
    if (FStyle != TComboBoxStyle::csSimple) height = FieldHeight() + 2 * EdgeWidth;
    TWinControl::SetBounds(left, top, width, height);
    // The csSimple list is placed again after every size change.
    LayoutList();
}

TRect TComboBox::ButtonRect() const {
    if (FStyle == TComboBoxStyle::csSimple) return TRect{};
    TRect c = ClientRect();
    // The button sits at the right of the client area and is one vertical scroll bar wide. Its
    // left edge is clamped at 0 for very narrow controls. csSimple has no button, so it gets an
    // empty rect.
    return Rect(std::max(0, c.Right - GetSystemMetrics(SM_CXVSCROLL)), 0, c.Right, c.Bottom);
}

TRect TComboBox::FieldRect() const {
    TRect c = ClientRect();
    // csSimple: the field sits inside its own 2-pixel frame at the top of the control. Drop-down
    // styles: the field is everything left of the button.
    if (FStyle == TComboBoxStyle::csSimple)
        return Rect(EdgeWidth, EdgeWidth, c.Right - EdgeWidth, EdgeWidth + FieldHeight());
    return Rect(0, 0, ButtonRect().Left, c.Bottom);
}

void TComboBox::LayoutList() {
    // Only csSimple places the list itself; for the drop-down styles the list fills the popup
    // through alClient.
    if (!FList || FStyle != TComboBoxStyle::csSimple) return;
    // A field height of 17 puts the list at 21. The list takes the rest of the client height,
    // never negative.
    int top = FieldHeight() + 2 * EdgeWidth;
    FList->SetBounds(0, top, ClientWidth(), std::max(0, ClientHeight() - top));
}

void TComboBox::SetStyle(TComboBoxStyle v) {
    if (v == FStyle) return;
    // An open popup is closed, with CBN_CLOSEUP, before the style changes.
    CloseList(true);
    FStyle = v;
    FList->SetStyle(v == TComboBoxStyle::csOwnerDrawFixed      ? TListBoxStyle::lbOwnerDrawFixed
                    : v == TComboBoxStyle::csOwnerDrawVariable ? TListBoxStyle::lbOwnerDrawVariable
                                                               : TListBoxStyle::lbStandard);
    if (v == TComboBoxStyle::csSimple) {
        FList->SetAlign(TAlign::alNone); // placed under the edit by LayoutList
        FList->SetBorderStyle(TBorderStyle::bsSingle);
        FList->SetParent(this);
    } else {
        FList->SetBorderStyle(TBorderStyle::bsNone);
        // FPopup is still null if the list was never dropped; OpenList then parents the list and
        // aligns it.
        FList->SetParent(FPopup);
        if (FPopup) FList->SetAlign(TAlign::alClient);
    }
    // List styles cannot hold free text, so the text is reset to the selected item's text.
    if (!HasEdit()) SyncTextToItem();
    // The style bits live in CreateParams, so the window is recreated. The bounds are then
    // re-applied to get the fixed or free height of the new style.
    RecreateWnd();
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

// ---- items and selection ----------------------------------------------------------------

void TComboBox::SetItemIndex(int v) {
    // Any index out of range, including the item count itself, means no selection.
    if (v < 0 || v >= Items().Count()) v = -1;
    // FDropIndex is set as well, so ItemIndex reports the same value if the list happens to be
    // dropped.
    FDropIndex = v;
    FList->SetItemIndex(v);
    SyncTextToItem();
    Invalidate();
}

int TComboBox::ItemIndex() const noexcept {
    // While the list is dropped, its own index only reflects the mouse highlight. The committed
    // choice is FDropIndex, checked against the count in case items were removed meanwhile.
    if (!FDropped) return FList->ItemIndex();
    return FDropIndex < FList->Count() ? FDropIndex : -1;
}

void TComboBox::SyncTextToItem() {
    // The text comes from FDropIndex while dropped and from the list otherwise. FInTextChange
    // tells CMTextChanged that this change comes from here. The whole text is selected afterwards.
    int i = FDropped ? FDropIndex : FList->ItemIndex();
    FInTextChange = true;
    SetText(i >= 0 && i < FList->Count() ? Items()[i] : String());
    FInTextChange = false;
    SetEditSel(0, int(Text().size()));
}

void TComboBox::ChooseByUser(int index) {
    // Unlike SetItemIndex, an invalid index is ignored rather than clearing the selection. A valid
    // one sends CBN_SELCHANGE, which CNCommand turns into Click and Select.
    if (index < 0 || index >= FList->Count()) return;
    FDropIndex = index;
    FList->SetItemIndex(index);
    SyncTextToItem();
    Invalidate();
    Notify(CBN_SELCHANGE);
}

void TComboBox::Notify(UINT code) {
    // Notifications go to the combo box itself as CN_COMMAND, with the code in the high word.
    // WndProc hands them to CNCommand.
    Perform(CN_COMMAND, WPARAM(code) << 16, LPARAM(Handle()));
}

void TComboBox::Change() {
    OnChange(this);
}

void TComboBox::Select() {
    // Without an OnSelect handler, a selection raises OnChange instead.
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TComboBox::DropDown() {
    OnDropDown(this);
}

void TComboBox::CloseUp() {
    OnCloseUp(this);
}

// ---- the drop-down list -----------------------------------------------------------------

void TComboBox::SetDroppedDown(bool v) {
    if (v)
        OpenList();
    else
        CloseList(true);
}

void TComboBox::OpenList() {
    if (FDropped || FStyle == TComboBoxStyle::csSimple) return;
    Notify(CBN_DROPDOWN); // the handler may still fill the items
    // If the handler already dropped the list, there is nothing left to do.
    if (FDropped) return;
    // The popup is created on the first drop and kept afterwards. Its OnCloseUp reports closes
    // that come from outside, through PopupClosed.
    if (!FPopup) {
        FPopup = new TPopupWindow(this);
        FPopup->SetAnchorControl(this);
        FPopup->OnCloseUp = {this, &TComboBox::PopupClosed};
        FList->SetParent(FPopup);
        FList->SetAlign(TAlign::alClient);
    }
    FList->SetFont(Font());
    // The height sums the heights of the first rows items, with at least one row and at most
    // FDropDownCount. With no items, one empty row of ItemHeight is reserved. For example, 20
    // items, FDropDownCount 8 and 16-pixel rows give 128 plus twice the frame.
    int rows = std::clamp(FList->Count(), 1, FDropDownCount), h = 0;
    for (int i = 0; i < rows; ++i)
        h += FList->Count() ? int(FList->Perform(LB_GETITEMHEIGHT, WPARAM(i))) : ItemHeight();
    int frame = FPopup->FrameWidth();
    FPopup->SetBounds(0, 0, std::max(Width(), FDropDownWidth), h + 2 * frame);
    // The current selection is remembered so CloseList can restore it if nothing is chosen.
    // FDropped is set before the popup shows so that ItemIndex reports FDropIndex from now on.
    FDropIndex = FList->ItemIndex();
    FDropped = true;
    FList->SetTopIndex(FDropIndex);
    // This is the screen point under the control's bottom-left corner. Without a parent, Left and
    // Top are used as they are.
    TPoint below =
        Parent() ? Parent()->ClientToScreen({Left(), Top() + Height()}) : TPoint{Left(), Top() + Height()};
    // Without room under the combo box the list opens above it.
    if (below.Y + FPopup->Height() > Backend().ScreenRect().Bottom) below.Y -= Height() + FPopup->Height();
    FPopup->Popup(below.X, below.Y);
    Invalidate();
}

void TComboBox::CloseList(bool notify) {
    if (!FDropped) return;
    // FDropped is cleared first, so that PopupClosed, reached through the popup's OnCloseUp during
    // the CloseUp below, finds the list already closed and returns.
    FDropped = false;
    // A highlight the mouse left in the list is not a choice.
    FList->SetItemIndex(FDropIndex);
    // The popup is closed only if still open, since a close from outside arrives here after the
    // popup has already gone.
    if (FPopup && FPopup->IsOpen()) FPopup->CloseUp(TPopupCloseReason::pcrClosed);
    Invalidate();
    if (notify) Notify(CBN_CLOSEUP);
}

void TComboBox::PopupClosed(TObject*, TPopupCloseReason) {
    // Closed from outside: a press elsewhere, Escape, the form losing the activation.
    CloseList(true);
}

void TComboBox::ListChosen(int index, bool byMouse) {
    // csSimple has no popup, so a click in its list is a choice at once.
    if (FStyle == TComboBoxStyle::csSimple) {
        ChooseByUser(index);
        return;
    }
    if (!FDropped) return;
    int before = FDropIndex;
    FDropIndex = index >= 0 ? index : before; // so that closing keeps the choice
    CloseList(true);
    // A mouse choice is always reported, even of the same item; a key choice only when the item
    // changed. Closing first makes SyncTextToItem read the list rather than FDropIndex.
    if (index >= 0 && (byMouse || index != before)) ChooseByUser(index);
}

// ---- keyboard ---------------------------------------------------------------------------

bool TComboBox::KeySelect(Word key, TShiftState shift) {
    bool alt = shift.Contains(TShiftStateFlag::ssAlt);
    // F4, Alt+Down and Alt+Up toggle the list. Closing it this way keeps the highlighted row as
    // the choice.
    if (FStyle != TComboBoxStyle::csSimple &&
        ((key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP)))) {
        if (FDropped)
            ListChosen(FList->ItemIndex(), false);
        else
            OpenList();
        return true;
    }
    // Other Alt combinations are not list keys.
    if (alt) return false;
    if (FDropped && key == VK_RETURN) {
        ListChosen(FList->ItemIndex(), false);
        return true;
    }
    if (FDropped && key == VK_ESCAPE) {
        CloseList(true);
        return true;
    }
    int n = FList->Count();
    int cur = FList->ItemIndex();
    // A page is one row less than the visible rows, and at least 1: FDropDownCount 8 gives 7.
    int page = std::max(1, FDropDownCount - 1);
    int target;
    switch (key) {
    case VK_UP:
        // With no selection, Up, PageUp and PageDown go to the first item. Down reaches it too, as
        // -1 + 1 = 0.
        target = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
        target = cur + 1;
        break;
    case VK_PRIOR:
        target = cur < 0 ? 0 : cur - page;
        break;
    case VK_NEXT:
        target = cur < 0 ? 0 : cur + page;
        break;
    case VK_HOME:
    case VK_END:
        // With an edit part, Home, End, Left and Right move the caret; only the list styles use
        // them to step through items.
        if (HasEdit()) return false;
        target = key == VK_HOME ? 0 : n - 1;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (HasEdit()) return false;
        target = key == VK_LEFT ? (cur < 0 ? 0 : cur - 1) : cur + 1;
        break;
    default:
        return false;
    }
    // With no items, a navigation key is still swallowed.
    if (n == 0) return true;
    // With 5 items, current item 3 and PageDown with a page of 7, the target 10 clamps to 4.
    target = std::clamp(target, 0, n - 1);
    // A new item is chosen and reported. The same item only resets the list's highlight, which
    // hovering may have moved while dropped.
    if (target != ItemIndex())
        ChooseByUser(target);
    else
        FList->SetItemIndex(target);
    return true;
}

void TComboBox::SetEditSel(int anchor, int caret) {
    // Every selection change passes through here, so the caret and scrolling are redone and the
    // field repainted.
    FEdit.SetSel(anchor, caret);
    UpdateCaret();
    Invalidate();
}

void TComboBox::SetSelStart(int v) {
    SetEditSel(v, v);
}

void TComboBox::SetSelLength(int v) {
    int s = SelStart();
    // Negative lengths count as 0; the selection runs forward from the current start.
    SetEditSel(s, s + std::max(0, v));
}

String TComboBox::SelText() const {
    return FEdit.SelText();
}

void TComboBox::SetSelText(const String& v) {
    ReplaceSelection(v, false);
}

void TComboBox::SelectAll() {
    SetEditSel(0, FEdit.Length());
}

void TComboBox::SetMaxLength(int v) {
    FEdit.SetMaxLength(v);
}

void TComboBox::ReplaceSelection(StringView s, bool notify) {
    // FEdit edits first; only a real change copies the text back and notifies.
    if (FEdit.ReplaceSelection(s)) TextEdited(notify);
}

void TComboBox::TextEdited(bool notify) {
    // FInTextChange marks this SetText as coming from the edit, so CMTextChanged keeps the
    // selection. With notify false, the list is not matched and no change is reported.
    FInTextChange = true;
    SetText(FEdit.Text());
    FInTextChange = false;
    UpdateCaret();
    Invalidate();
    if (notify) EditTextChanged();
}

void TComboBox::EditTextChanged() {
    // The list follows typed text that names an item exactly.
    int i = Items().IndexOf(Text());
    // Both the committed index and the list follow the match, so closing a dropped list keeps it.
    FDropIndex = i;
    FList->SetItemIndex(i);
    // CBN_EDITUPDATE comes first, then CBN_EDITCHANGE, which CNCommand turns into OnChange.
    Notify(CBN_EDITUPDATE);
    Notify(CBN_EDITCHANGE);
}

void TComboBox::CopyToClipboard() {
    FEdit.CopyToClipboard();
}

void TComboBox::CutToClipboard() {
    // Cut and paste report their change like typing does; copy changes nothing.
    if (FEdit.CutToClipboard()) TextEdited(true);
}

void TComboBox::PasteFromClipboard() {
    if (FEdit.PasteFromClipboard()) TextEdited(true);
}

void TComboBox::EditKey(Word key, TShiftState shift) {
    // FEdit tells whether the key changed the text or only moved the caret or selection. Keys it
    // did not handle leave the field as it is.
    TLineKeyResult r = FEdit.KeyDown(key, shift);
    if (r.TextChanged) {
        TextEdited(true);
    } else if (r.Handled) {
        UpdateCaret();
        Invalidate();
    }
}

void TComboBox::EditChar(WideChar ch) {
    if (FEdit.Char(ch)) TextEdited(true);
}

// ---- the edit part's geometry -----------------------------------------------------------

std::vector<int> TComboBox::TextExtents() const {
    const String& t = FEdit.Text();
    // Entry i is the width of the first i+1 characters, each prefix measured whole. The total work
    // grows with the square of the text length.
    std::vector<int> e(t.size());
    for (size_t i = 0; i < t.size(); ++i) e[i] = TextWidth(*Font(), StringView(t).substr(0, i + 1));
    return e;
}

int TComboBox::TextX(int index) const {
    // The x position is the field's left edge plus a 2-pixel margin plus the caret offset within
    // the text, minus the horizontal scroll.
    return FieldRect().Left + 2 + LineCaretX(TextExtents(), index) - FScroll;
}

int TComboBox::CharAtX(int x) const {
    // This is the inverse of TextX: x is turned back into an offset within the text before
    // LinePosFromX picks the character.
    return LinePosFromX(FEdit.Text(), TextExtents(), x - (FieldRect().Left + 2) + FScroll);
}

void TComboBox::UpdateCaret() {
    // Only a focused edit style with a window handle has a caret.
    if (!HasEdit() || !Focused() || !HandleAllocated()) return;
    TRect f = FieldRect();
    // Scroll the text so that the caret stays inside the field.
    FScroll = LineScrollToCaret(LineCaretX(TextExtents(), FEdit.Caret()), FScroll, f.Width() - 4);
    int th = ControlTextHeight(*Font());
    // The caret is recreated if another window took it over or if this window's handle was
    // rebuilt.
    if (!FCaretCreated || CaretState().Owner != Handle()) {
        CreateCaret(Handle(), nullptr, 1, th);
        ShowCaret(Handle());
        FCaretCreated = true;
    }
    // The caret is centred vertically in the field.
    SetCaretPos(TextX(FEdit.Caret()), f.Top + (f.Height() - th) / 2);
}

// ---- painting ---------------------------------------------------------------------------

void TComboBox::PaintWindow(HDC dc) {
    TRect f = FieldRect();
    // csSimple gets a sunken frame round its field only, since its list draws itself. The
    // drop-down styles get a combo button, drawn pushed and flat while dropped.
    if (FStyle == TComboBoxStyle::csSimple) {
        TRect frame = Rect(0, 0, ClientWidth(), FieldHeight() + 2 * EdgeWidth);
        DrawEdge(dc, frame, EDGE_SUNKEN, BF_RECT);
    } else {
        TRect b = ButtonRect();
        UINT state = DFCS_SCROLLCOMBOBOX | (FDropped ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) |
                     (Enabled() ? 0u : UINT(DFCS_INACTIVE));
        DrawFrameControl(dc, b, DFC_SCROLL, state);
    }
    // The field is filled with the control's colour before any text or owner drawing.
    FillSolidRect(dc, f, Color());
    bool focused = Focused();
    if (!HasEdit()) {
        TRect r = f;
        InflateRect(r, -1, -1);
        // The selected look shows only while focused and closed; while the list is dropped, the
        // highlight belongs to the list.
        bool hi = focused && !FDropped;
        int i = ItemIndex();
        // Owner-drawn styles get the field as a draw request marked ODS_COMBOBOXEDIT. With no
        // selection, -1 is cast to UINT as the item. The request goes through the same CN_DRAWITEM
        // route as the list rows.
        if (OwnerDrawn()) {
            TDrawItemStruct d;
            d.CtlType = ODT_COMBOBOX;
            d.ItemID = UINT(i);
            d.ItemAction = ODA_DRAWENTIRE;
            d.ItemState = UINT(ODS_COMBOBOXEDIT) | (hi ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u) |
                          (Enabled() ? 0u : UINT(ODS_DISABLED));
            d.HwndItem = Handle();
            d.HDC = dc;
            d.Left = r.Left, d.Top = r.Top, d.Right = r.Right, d.Bottom = r.Bottom;
            d.ItemData = i >= 0 ? std::uintptr_t(FList->Perform(LB_GETITEMDATA, WPARAM(i))) : 0;
            Perform(CN_DRAWITEM, 0, LPARAM(&d));
            return;
        }
        if (hi) FillSolidRect(dc, r, clHighlight);
        TRect tr = r;
        tr.Left += 2;
        TColor fg = !Enabled() ? clGrayText : hi ? clHighlightText : clWindowText;
        if (i >= 0) DrawControlText(dc, *Font(), Items()[i], tr, TextFormat, fg);
        if (hi) DrawFocusRect(dc, r);
        return;
    }
    // Clipping and the other DC state are restored when saved goes out of scope.
    TDcStateSaver saved(dc);
    IntersectClipRect(dc, f.Left, f.Top, f.Right, f.Bottom);
    // The right edge lies far beyond the field, so scrolled text is never cut short by the
    // rectangle, only by the clip.
    TRect tr = Rect(TextX(0), f.Top, f.Right + FScroll + 10000, f.Bottom);
    DrawControlText(dc, *Font(), Text(), tr, TextFormat, Enabled() ? clWindowText : clGrayText);
    if (focused && SelLength() > 0) {
        // The selection: highlight behind, the same text again clipped to it.
        TRect sel = Rect(TextX(SelStart()), f.Top + 1, TextX(SelStart() + SelLength()), f.Bottom - 1);
        FillSolidRect(dc, sel, clHighlight);
        // Narrowing the clip to the selection makes the second pass redraw only the selected
        // characters, in highlight colours, over the first pass.
        IntersectClipRect(dc, sel.Left, sel.Top, sel.Right, sel.Bottom);
        tr = Rect(TextX(0), f.Top, f.Right + FScroll + 10000, f.Bottom);
        DrawControlText(dc, *Font(), Text(), tr, TextFormat, clHighlightText);
    }
}

void TComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // Without an OnDrawItem handler, each row is cleared and its text drawn 2 pixels in with
    // FCanvas, which CNOwnerDraw prepares. Index -1, the empty field, is only cleared.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas->FillRect(rect);
    if (index >= 0) FCanvas->TextOut(rect.Left + 2, rect.Top, Items()[index]);
}

void TComboBox::MeasureItem(int index, int& height) {
    // This is reached only for csOwnerDrawVariable, through the callback CNOwnerDraw passes.
    OnMeasureItem(this, index, height);
}

bool TComboBox::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    // A wheel the base class handled wins. Otherwise, while dropped the list scrolls three rows
    // per notch (delta 120 moves the top index up by 3). While closed, each event moves the
    // selection by one item like Up or Down. The wheel always counts as used.
    if (TWinControl::DoMouseWheel(shift, delta, mousePos)) return true;
    if (FDropped)
        FList->SetTopIndex(FList->TopIndex() - delta * 3 / WHEEL_DELTA);
    else if (delta != 0)
        KeySelect(delta > 0 ? VK_UP : VK_DOWN, {});
    return true;
}

// ---- messages ---------------------------------------------------------------------------

bool TComboBox::ComboMessage(TMessage& m) {
    // Sets m.Result and returns true for the CB_ and clipboard messages, so WndProc stops there;
    // every other message returns false.
    switch (m.Msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case CB_FINDSTRING:
    case CB_SELECTSTRING:
        m.Result = CBItemMessage(m);
        return true;
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_SHOWDROPDOWN:
    case CB_GETDROPPEDSTATE:
    case CB_GETITEMHEIGHT:
    case CB_SETITEMHEIGHT:
    case CB_GETDROPPEDWIDTH:
    case CB_SETDROPPEDWIDTH:
        m.Result = CBStateMessage(m);
        return true;
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        m.Result = CBEditMessage(m);
        return true;
    default:
        return false;
    }
}

// The items live in the drop-down list; most messages are passed on to it.
LRESULT TComboBox::CBItemMessage(TMessage& m) {
    // WParam holds the item index for most of these messages; the signed conversion keeps -1.
    int index = int(std::intptr_t(m.WParam));
    switch (m.Msg) {
    case CB_ADDSTRING:
        return FList->Perform(LB_ADDSTRING, 0, m.LParam);
    case CB_INSERTSTRING:
        return FList->Perform(LB_INSERTSTRING, m.WParam, m.LParam);
    case CB_DELETESTRING:
        return FList->Perform(LB_DELETESTRING, m.WParam);
    case CB_RESETCONTENT:
        // Emptying the items also clears the selection and the text.
        FList->Perform(LB_RESETCONTENT);
        FDropIndex = -1;
        SyncTextToItem();
        return 0;
    case CB_GETCOUNT:
        return FList->Count();
    case CB_GETLBTEXT: // LParam: a String that receives the text
        return FList->Perform(LB_GETTEXT, m.WParam, m.LParam);
    case CB_GETLBTEXTLEN:
        return FList->Perform(LB_GETTEXTLEN, m.WParam);
    case CB_GETITEMDATA:
        return FList->Perform(LB_GETITEMDATA, m.WParam);
    case CB_SETITEMDATA:
        return FList->Perform(LB_SETITEMDATA, m.WParam, m.LParam);
    case CB_FINDSTRING:
    case CB_SELECTSTRING: {
        // The first item after WParam (-1: from the start, wrapping) starting with the text.
        StringView prefix = m.LParam ? StringView(reinterpret_cast<const char16_t*>(m.LParam)) : StringView();
        // An index outside -1 to count-1 starts from the top. For 5 items and WParam 3, items 4,
        // 0, 1, 2 and 3 are tried in that order. With no items, the loop is skipped and CB_ERR
        // returned.
        int n = FList->Count(), start = index < -1 || index >= n ? -1 : index;
        for (int k = 1; k <= n; ++k) {
            int i = (start + k) % n;
            String s = Items()[i];
            // CompareText compares without regard to case. An empty or missing text is compared as
            // an empty prefix against the first item tried.
            if (s.size() >= prefix.size() &&
                CompareText(StringView(s).substr(0, prefix.size()), prefix) == 0) {
                if (m.Msg == CB_SELECTSTRING) SetItemIndex(i);
                return i;
            }
        }
        return CB_ERR;
    }
    default:
        return 0;
    }
}

// The selection, the drop-down state and the sizes of the field, the rows and the list.
LRESULT TComboBox::CBStateMessage(TMessage& m) {
    int index = int(std::intptr_t(m.WParam));
    switch (m.Msg) {
    case CB_GETCURSEL:
        return ItemIndex();
    case CB_SETCURSEL:
        SetItemIndex(index);
        // Returns the index if the selection now equals it, otherwise CB_ERR.
        return ItemIndex() == index ? index : CB_ERR;
    case CB_SHOWDROPDOWN:
        SetDroppedDown(m.WParam != 0);
        return 1;
    case CB_GETDROPPEDSTATE:
        return FDropped ? 1 : 0;
    case CB_GETITEMHEIGHT:
        // Index -1 asks for the selection field. Other indexes ask for the rows, which only
        // csOwnerDrawVariable answers row by row.
        if (index == -1) return FieldHeight();
        if (FStyle == TComboBoxStyle::csOwnerDrawVariable) return FList->Perform(LB_GETITEMHEIGHT, m.WParam);
        return ItemHeight();
    case CB_SETITEMHEIGHT:
        // Heights outside 1 to 32767 are refused.
        if (m.LParam <= 0 || m.LParam > 0x7FFF) return CB_ERR;
        if (index == -1) { // the selection field
            FFieldHeight = int(m.LParam);
            SetBounds(Left(), Top(), Width(), Height());
            Invalidate();
            return 0;
        }
        if (FStyle == TComboBoxStyle::csOwnerDrawVariable)
            return FList->Perform(LB_SETITEMHEIGHT, m.WParam, m.LParam);
        SetItemHeight(int(m.LParam));
        return 0;
    case CB_GETDROPPEDWIDTH:
        // The list is reported at the width it opens with, never narrower than the combo box.
        return std::max(Width(), FDropDownWidth);
    case CB_SETDROPPEDWIDTH:
        SetDropDownWidth(index);
        return std::max(Width(), FDropDownWidth);
    default:
        return 0;
    }
}

// The edit field's messages; styles without one answer CB_ERR or do nothing.
LRESULT TComboBox::CBEditMessage(TMessage& m) {
    switch (m.Msg) {
    case CB_GETEDITSEL: {
        if (!HasEdit()) return CB_ERR;
        // The selection is answered both through the optional pointers and packed as the low and
        // high word of the result.
        auto start = std::uint32_t(SelStart()), end = std::uint32_t(SelStart() + SelLength());
        if (m.WParam) *reinterpret_cast<std::uint32_t*>(m.WParam) = start;
        if (m.LParam) *reinterpret_cast<std::uint32_t*>(m.LParam) = end;
        return MakeLParam(int(start), int(end));
    }
    case CB_SETEDITSEL: {
        // Low word the start (-1: no selection), high word the end (-1: the end of the text).
        if (!HasEdit()) return CB_ERR;
        // Each word is read as signed 16 bits, so 0xFFFF becomes -1. LParam 0xFFFF0002 selects
        // from 2 to the end of the text, while 0x0000FFFF leaves only the caret.
        int s = std::int16_t(LoWord(WPARAM(m.LParam))), e = std::int16_t(HiWord(WPARAM(m.LParam)));
        if (s < 0)
            SetEditSel(FEdit.Caret(), FEdit.Caret());
        else
            SetEditSel(s, e < 0 ? FEdit.Length() : e);
        return 1;
    }
    case CB_LIMITTEXT:
        if (!HasEdit()) return CB_ERR;
        SetMaxLength(int(m.WParam));
        return 1;
    case WM_CUT:
        if (HasEdit()) CutToClipboard();
        return 0;
    case WM_COPY:
        if (HasEdit()) CopyToClipboard();
        return 0;
    case WM_PASTE:
        if (HasEdit()) PasteFromClipboard();
        return 0;
    case WM_CLEAR:
        // WM_CLEAR deletes the selection the way typing would, with the change notifications.
        if (HasEdit()) ReplaceSelection(u"", true);
        return 0;
    default:
        return 0;
    }
}

// Handlers that finish a message return from WndProc; the others let TWinControl go on.
void TComboBox::WndProc(TMessage& m) {
    // CB_ and clipboard messages end here without reaching TWinControl.
    if (ComboMessage(m)) return;
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // Asking for arrows and characters keeps them from being taken by the dialog's own
        // keyboard navigation.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case CM_WANTSPECIALKEY:
        // An open list takes Enter and Escape; Tab still moves on (and closes it).
        m.Result = FDropped && (m.WParam == VK_RETURN || m.WParam == VK_ESCAPE) ? 1 : 0;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Both key messages go on to TWinControl after WMKeyDown.
        WMKeyDown(m);
        break;
    case WM_CHAR:
        WMChar(m);
        break;
    case WM_SETFOCUS:
        // WMSetFocus runs the base handling itself, so returning here avoids running it twice.
        return WMSetFocus(m);
    case WM_KILLFOCUS:
        WMKillFocus();
        break;
    case WM_CREATE:
        FCaretCreated = false; // the caret died with the old handle
        if (Focused()) UpdateCaret();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        WMLButtonDown(m);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(m);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(m);
        break;
    case WM_CANCELMODE:
        FSelecting = false;
        break;
    case CM_TEXTCHANGED:
        CMTextChanged();
        break;
    case WM_IME_COMPOSITION:
        // WMImeComposition hands unfinished compositions, and all compositions in the list styles,
        // to TWinControl itself.
        return WMImeComposition(m);
    case CM_FONTCHANGED: // the field height follows the font
        FList->SetFont(Font());
        SetBounds(Left(), Top(), Width(), Height());
        Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        // A disabled control closes its list, with CBN_CLOSEUP.
        if (!Enabled()) CloseList(true);
        Invalidate();
        break;
    case CN_COMMAND:
        return CNCommand(m);
    case CN_MEASUREITEM:
    case CN_DRAWITEM:
        return CNOwnerDraw(m);
    default:
        break;
    }
    TWinControl::WndProc(m);
}

void TComboBox::WMKeyDown(TMessage& m) {
    TShiftState shift = TInputManager::Get().ShiftState();
    // Keys try the list navigation first. Only unused WM_KEYDOWN keys reach the edit, never
    // WM_SYSKEYDOWN.
    if (!KeySelect(Word(m.WParam), shift) && HasEdit() && m.Msg == WM_KEYDOWN) EditKey(Word(m.WParam), shift);
}

void TComboBox::WMChar(TMessage& m) {
    if (HasEdit()) {
        EditChar(WideChar(m.WParam));
    } else if (m.WParam >= 0x20) {
        int i = FList->IncrementalSearch(WideChar(m.WParam), FList->ItemIndex());
        if (i >= 0 && i != ItemIndex()) ChooseByUser(i);
    }
}

void TComboBox::WMSetFocus(TMessage& m) {
    // UpdateCaret does nothing unless Focused() holds, so the base handling runs first.
    TWinControl::WndProc(m);
    if (HasEdit()) SelectAll();
    UpdateCaret();
    Invalidate();
}

void TComboBox::WMKillFocus() {
    // Losing the focus closes the list with CBN_CLOSEUP but no choice, and destroys the caret only
    // if this window still owns it.
    CloseList(true);
    if (FCaretCreated && CaretState().Owner == Handle()) DestroyCaret();
    FCaretCreated = false;
    FSelecting = false;
    Invalidate();
}

// Also the double click: in the field it selects the whole text.
void TComboBox::WMLButtonDown(TMessage& m) {
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    // Focusing first makes an edit style select all its text before the click below places the
    // caret.
    if (CanFocus() && !Focused()) SetFocus();
    // List styles drop or close the list on a press anywhere; edit styles only on the button.
    if (FStyle != TComboBoxStyle::csSimple && (!HasEdit() || ButtonRect().Contains(p))) {
        SetDroppedDown(!FDropped);
    } else if (HasEdit() && FieldRect().Contains(p)) {
        if (m.Msg == WM_LBUTTONDBLCLK) {
            SelectAll();
        } else {
            int c = CharAtX(p.X);
            // Shift extends from the existing anchor. Otherwise the press collapses the selection
            // at the character, and FSelecting lets a drag extend it.
            SetEditSel((m.WParam & MK_SHIFT) ? FEdit.Anchor() : c, c);
            FSelecting = true;
        }
    }
}

void TComboBox::WMMouseMove(TMessage& m) {
    if (FSelecting) {
        SetEditSel(FEdit.Anchor(), CharAtX(GetXLParam(m.LParam)));
    } else if (FDropped && (m.WParam & MK_LBUTTON)) {
        // Pressed on the button and dragged into the list: the list follows.
        TPoint q = FList->ScreenToClient(ClientToScreen({GetXLParam(m.LParam), GetYLParam(m.LParam)}));
        int i = FList->ItemAtPos(q, true);
        // Only the highlight moves; the choice comes on release, in WMLButtonUp.
        if (i >= 0) FList->SetItemIndex(i);
    }
}

void TComboBox::WMLButtonUp(TMessage& m) {
    FSelecting = false;
    if (!FDropped) return;
    TPoint q = FList->ScreenToClient(ClientToScreen({GetXLParam(m.LParam), GetYLParam(m.LParam)}));
    int i = FList->ItemAtPos(q, true);
    // A release over a row chooses it; a release elsewhere leaves the list open.
    if (i >= 0) ListChosen(i, true);
}

void TComboBox::CMTextChanged() {
    // FInTextChange false means the program set Text: the edit takes it with the caret at the
    // start. In the list styles, a text that names no item becomes empty.
    if (!FInTextChange) {
        // Text set by the program: a list style can only show an item.
        if (!HasEdit()) {
            int i = Items().IndexOf(Text());
            FList->SetItemIndex(i);
            FDropIndex = i;
            FText = i >= 0 ? Items()[i] : String();
        }
        FEdit.SetText(Text());
        SetEditSel(0, 0);
    } else if (FEdit.Text() != Text()) {
        FEdit.SetText(Text()); // an item's text taken over by the program's side
    }
    Invalidate();
}

// A finished composition is typed text of the edit part.
void TComboBox::WMImeComposition(TMessage& m) {
    if (!HasEdit() || (m.LParam & GCS_RESULTSTR) == 0) return TWinControl::WndProc(m);
    if (FEdit.CommitComposition(TInputManager::Get().ImeResultString())) TextEdited(true);
}

void TComboBox::CNCommand(TMessage& m) {
    switch (HiWord(m.WParam)) {
    case CBN_SELCHANGE:
        // Click runs before Select, which raises OnSelect or else OnChange.
        Click();
        Select();
        break;
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_CLOSEUP:
        CloseUp();
        break;
    default:
        break;
    }
}

void TComboBox::CNOwnerDraw(TMessage& m) {
    // FItemHeight is the default row height. A measure callback is passed only for
    // csOwnerDrawVariable, so the fixed styles never reach MeasureItem.
    ServeOwnerDraw(m, *this, *FCanvas, FItemHeight,
                   FStyle == TComboBoxStyle::csOwnerDrawVariable
                       ? TOwnerMeasureProc([this](int i, int& h) { MeasureItem(i, h); })
                       : nullptr,
                   [this](int i, const TRect& r, TOwnerDrawState state) { DrawItem(i, r, state); });
}

} // namespace zrk
