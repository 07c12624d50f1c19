// SPDX-License-Identifier: MIT
#include "platform/widgets/ListBox.h"

#include "platform/controls/Clock.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TListBox, TWinControl, &ComponentFactory<TListBox>)

namespace {

// Both Items and Selected/SetSelected throw this for an index outside 0..Count()-1; the message
// carries the bad index.
[[noreturn]] void ListIndexError(int index) {
    throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

// The typed prefix is forgotten after this pause.
constexpr Int64 TypeAheadPause = 500;
// This is the number of rows scrolled per wheel notch of WHEEL_DELTA; see DoMouseWheel.
constexpr int WheelLines = 3;

// The comparison ignores case through CompareText on just the first prefix.size() characters. A
// string shorter than the prefix never matches, and an empty prefix matches every string.
bool StartsWithText(StringView s, StringView prefix) {
    return s.size() >= prefix.size() && CompareText(s.substr(0, prefix.size()), prefix) == 0;
}

} // namespace

// The Items of a list box: a view of the control's own rows.
class TListBoxStrings : public TStrings {
public:
    // The view holds a reference to its box; the box owns it through FStrings, so the view never
    // outlives the rows it reads.
    explicit TListBoxStrings(TListBox& box) : Box(box) {}
    int Count() const override { return Box.Count(); }
    String Get(int index) const override {
        Check(index);
        return Box.FItems[size_t(index)].Text;
    }
    // Deleting with moving=true skips ItemRemoving, because the row is only being repositioned and
    // not removed.
    void Put(int index, const String& s) override {
        Check(index);
        if (Box.FSorted) {
            // The line moves to its sorted place with its data word.
            std::uintptr_t data = Box.FItems[size_t(index)].Data;
            Box.DeleteItem(index, true);
            Box.InsertItem(-1, s, data);
            return;
        }
        Box.FItems[size_t(index)].Text = s;
        Box.InvalidateItem(index);
    }
    TObject* GetObject(int index) const override {
        Check(index);
        return Box.GetItemObject(index);
    }
    void PutObject(int index, TObject* object) override {
        Check(index);
        Box.SetItemObject(index, object);
    }
    int Add(const String& s) override { return AddObject(s, nullptr); }
    // InsertItem returns where the row really landed, which is its sorted place in a sorted box,
    // so the object is attached at that index and not at Count().
    int AddObject(const String& s, TObject* object) override {
        int i = Box.InsertItem(-1, s, 0);
        if (object) Box.SetItemObject(i, object);
        return i;
    }
    void Insert(int index, const String& s) override { InsertObject(index, s, nullptr); }
    // Index may equal Count(), which appends the row.
    void InsertObject(int index, const String& s, TObject* object) override {
        if (index < 0 || index > Count()) ListIndexError(index);
        int i = Box.InsertItem(index, s, 0);
        if (object) Box.SetItemObject(i, object);
    }
    void Delete(int index) override {
        Check(index);
        Box.DeleteItem(index);
    }
    // ResetContent calls ItemRemoving for every row before the rows are dropped.
    void Clear() override { Box.ResetContent(); }

protected:
    // BeginUpdate and EndUpdate turn redrawing off and on again through WM_SETREDRAW.
    void SetUpdateState(bool updating) override { Box.Perform(WM_SETREDRAW, updating ? 0 : 1); }

private:
    void Check(int index) const {
        if (index < 0 || index >= Count()) ListIndexError(index);
    }
    TListBox& Box;
};

// FItemHeight starts at the font's text height. It is used only by owner-drawn styles, because
// ItemHeight() follows the font for standard rows.
TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), FStrings(std::make_unique<TListBoxStrings>(*this)),
      FCanvas(std::make_unique<TCanvas>()) {
    // Clicks are reported by the list's own notification, not by the button-up rule.
    FControlStyle.Exclude(TControlStyleFlag::csClickEvents).Include(TControlStyleFlag::csOpaque);
    FTabStop = true;
    FItemHeight = ControlTextHeight(*Font());
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

TStrings& TListBox::Items() noexcept {
    return *FStrings;
}

void TListBox::SetItems(const TStrings& items) {
    FStrings->Assign(items);
}

// Every field read here changes a window style, which is why the setters for Sorted, MultiSelect,
// ExtendedSelect, Style and BorderStyle call RecreateWnd. Dropping CS_HREDRAW and CS_VREDRAW stops
// every resize from repainting the whole window.
void TListBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    if (FSorted) p.Style |= LBS_SORT;
    if (FMultiSelect) p.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FStyle == TListBoxStyle::lbOwnerDrawFixed) p.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == TListBoxStyle::lbOwnerDrawVariable) p.Style |= LBS_OWNERDRAWVARIABLE;
    if (FBorderStyle == TBorderStyle::bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
    // The bars come and go with the need.
    p.Style |= WindowStyle() & (WS_VSCROLL | WS_HSCROLL);
    p.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

// ---- properties -------------------------------------------------------------------------

void TListBox::SetStyle(TListBoxStyle v) {
    // With no handle, WM_CREATE never comes, so variable rows are measured directly through
    // MeasureItem. Each row is at least one pixel high.
    if (v == FStyle) return;
    FStyle = v;
    RecreateWnd(); // re-measures variable rows on WM_CREATE
    if (!HandleAllocated() && v == TListBoxStyle::lbOwnerDrawVariable)
        for (int i = 0; i < Count(); ++i) {
            int h = FItemHeight;
            MeasureItem(i, h);
            FItems[size_t(i)].Height = std::max(1, h);
        }
    UpdateScrollBar();
    Invalidate();
}

// Standard rows always follow the font, so SetItemHeight only has a visible effect on owner-drawn
// styles.
int TListBox::ItemHeight() const noexcept {
    return OwnerDrawn() ? FItemHeight : ControlTextHeight(*Font());
}

// Non-positive heights are ignored, which keeps the divisions in VisibleRows well defined.
void TListBox::SetItemHeight(int v) {
    if (v <= 0 || v == FItemHeight) return;
    FItemHeight = v;
    UpdateScrollBar();
    Invalidate();
}

// In single mode FSelected holds the selection and every TItem::Selected is false; in multiple
// mode FSelected is -1 and the flags hold the selection. Switching converts one form into the
// other.
void TListBox::SetMultiSelect(bool v) {
    if (v == FMultiSelect) return;
    if (v) {
        for (auto& it : FItems) it.Selected = false;
        if (FSelected >= 0) {
            FItems[size_t(FSelected)].Selected = true;
            FCaret = FSelected;
        }
        FSelected = -1;
    } else {
        // The row picked is the selected row under the caret if there is one, otherwise the first
        // selected row. For example, rows 2, 5 and 7 selected with the caret on 5 give 5; with the
        // caret on 4 they give 2.
        FSelected = -1;
        for (int i = 0; i < Count(); ++i)
            if (FItems[size_t(i)].Selected && (FSelected < 0 || i == FCaret)) FSelected = i;
        for (auto& it : FItems) it.Selected = false;
    }
    FMultiSelect = v;
    FAnchor = -1;
    RecreateWnd();
    Invalidate();
}

void TListBox::SetExtendedSelect(bool v) {
    if (v == FExtendedSelect) return;
    FExtendedSelect = v;
    FAnchor = -1;
    RecreateWnd();
}

// Turning sorting off leaves the rows in their current order. The stable sort keeps
// case-insensitively equal lines in their old order, as InsertItem's upper_bound does. For
// example, "b", "A", "a" gives the order [1, 2, 0], that is "A", "a", "b", and a selection on old
// row 0 becomes row 2.
void TListBox::SetSorted(bool v) {
    if (v == FSorted) return;
    FSorted = v;
    if (v) {
        // Selected rows keep their selection wherever they land.
        int selected = FSelected, caret = FCaret;
        if (selected >= 0) FItems[size_t(selected)].Selected = true;
        std::vector<int> order(FItems.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return CompareText(FItems[size_t(a)].Text, FItems[size_t(b)].Text) < 0;
        });
        std::vector<TItem> sorted;
        sorted.reserve(FItems.size());
        for (size_t i = 0; i < order.size(); ++i) {
            sorted.push_back(FItems[size_t(order[i])]);
            if (order[i] == selected) FSelected = int(i);
            if (order[i] == caret) FCaret = int(i);
        }
        FItems = std::move(sorted);
        if (!FMultiSelect)
            for (auto& it : FItems) it.Selected = false;
        FAnchor = -1;
    }
    RecreateWnd();
    Invalidate();
}

// A client edge changes the client size, so the bars are worked out again.
void TListBox::SetBorderStyle(TBorderStyle v) {
    if (v == FBorderStyle) return;
    FBorderStyle = v;
    RecreateWnd();
    UpdateScrollBar();
}

// In multiple mode the caret stands for the item index, clamped into range; the result is -1 only
// for an empty list.
int TListBox::ItemIndex() const noexcept {
    if (!FMultiSelect) return FSelected;
    return FItems.empty() ? -1 : std::clamp(FCaret, 0, Count() - 1);
}

// In multiple mode this moves only the caret and leaves the selection alone, and out-of-range
// values are ignored. In single mode an out-of-range value clears the selection.
void TListBox::SetItemIndex(int v) {
    if (FMultiSelect) {
        if (v >= 0 && v < Count()) {
            SetCaret(v);
            MakeVisible(v);
        }
        return;
    }
    if (v < 0 || v >= Count()) {
        if (FSelected >= 0) InvalidateItem(FSelected);
        FSelected = -1;
        return;
    }
    SelectSingle(v);
}

bool TListBox::Selected(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return FMultiSelect ? FItems[size_t(index)].Selected : index == FSelected;
}

// In single mode, passing false clears the selection only when it is on this index.
void TListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    if (FMultiSelect) {
        if (FItems[size_t(index)].Selected != v) {
            FItems[size_t(index)].Selected = v;
            InvalidateItem(index);
        }
    } else if (v) {
        SelectSingle(index);
    } else if (FSelected == index) {
        FSelected = -1;
        InvalidateItem(index);
    }
}

// The result is -1 in single mode; multiple mode counts the flags.
int TListBox::SelCount() const noexcept {
    if (!FMultiSelect) return -1;
    return int(std::count_if(FItems.begin(), FItems.end(), [](const TItem& i) { return i.Selected; }));
}

// On an empty list, SelectRange(0, -1) clamps to an empty range and changes nothing.
void TListBox::ClearSelection() {
    if (FMultiSelect)
        SelectRange(0, Count() - 1, false);
    else
        SetItemIndex(-1);
}

void TListBox::SelectAll() {
    if (FMultiSelect) SelectRange(0, Count() - 1, true);
}

// The walk goes backwards so that each deletion shifts only rows that have already been visited.
void TListBox::DeleteSelected() {
    if (FMultiSelect) {
        for (int i = Count() - 1; i >= 0; --i)
            if (FItems[size_t(i)].Selected) DeleteItem(i);
    } else if (FSelected >= 0) {
        DeleteItem(FSelected);
    }
}

void TListBox::Clear() {
    ResetContent();
}

// ---- rows -------------------------------------------------------------------------------

int TListBox::RowHeight(int index) const noexcept {
    if (FStyle == TListBoxStyle::lbOwnerDrawVariable && index >= 0 && index < Count())
        return FItems[size_t(index)].Height;
    return ItemHeight();
}

// A negative index appends, or finds the sorted place with upper_bound. For example, inserting "B"
// into "a", "b", "b", "c" lands at index 3, after both "b" rows. An explicit index is clamped to
// 0..Count().
int TListBox::InsertItem(int index, const String& text, std::uintptr_t data) {
    if (index < 0) {
        index = Count();
        if (FSorted) // after equal lines, so equal lines keep the order they came in
            index = int(std::upper_bound(
                            FItems.begin(), FItems.end(), text,
                            [](const String& t, const TItem& it) { return CompareText(t, it.Text) < 0; }) -
                        FItems.begin());
    }
    index = std::clamp(index, 0, Count());
    TItem item;
    item.Text = text;
    item.Data = data;
    item.Height = FItemHeight;
    FItems.insert(FItems.begin() + index, item);
    // The selection, caret and anchor at or after the new row shift down with their rows. The
    // caret stays at 0 when the first row is added to an empty list, because it already points
    // there.
    if (FSelected >= index) ++FSelected;
    if (FCaret >= index && Count() > 1) ++FCaret;
    if (FAnchor >= index) ++FAnchor;
    if (FStyle == TListBoxStyle::lbOwnerDrawVariable) {
        TMeasureItemStruct mis;
        mis.CtlType = OwnerDrawType();
        mis.ItemID = UINT(index);
        mis.ItemHeight = UINT(FItemHeight);
        mis.ItemData = data;
        // Variable rows are measured at once and synchronously through CN_MEASUREITEM, so the
        // scroll bar below already sees the new height.
        Perform(CN_MEASUREITEM, 0, LPARAM(&mis));
        FItems[size_t(index)].Height = std::max(1, int(mis.ItemHeight));
    }
    UpdateScrollBar();
    Invalidate();
    return index;
}

// The object and LB_GETITEMDATA / LB_SETITEMDATA share the same data word, so either view can
// overwrite the other.
TObject* TListBox::GetItemObject(int index) const {
    return reinterpret_cast<TObject*>(FItems[size_t(index)].Data);
}

void TListBox::SetItemObject(int index, TObject* object) {
    FItems[size_t(index)].Data = reinterpret_cast<std::uintptr_t>(object);
}

// Callers pass moving=true when the row will be inserted again, as Put does, so ItemRemoving fires
// only for a real removal. The caret moves up when it came after the row and is then clamped into
// range, or to 0 for an empty list.
void TListBox::DeleteItem(int index, bool moving) {
    if (!moving) ItemRemoving(index);
    FItems.erase(FItems.begin() + index);
    if (FSelected == index)
        FSelected = -1;
    else if (FSelected > index)
        --FSelected;
    if (FCaret > index) --FCaret;
    FCaret = std::clamp(FCaret, 0, std::max(0, Count() - 1));
    if (FAnchor == index)
        FAnchor = -1;
    else if (FAnchor > index)
        --FAnchor;
    UpdateScrollBar();
    Invalidate();
}

// ItemRemoving runs for each row, from last to first, before the rows are cleared. OnScroll fires
// only when the top index really moved, and after the repaint is requested.
void TListBox::ResetContent() {
    for (int i = Count() - 1; i >= 0; --i) ItemRemoving(i);
    FItems.clear();
    FSelected = -1;
    FCaret = 0;
    FAnchor = -1;
    FTracking = false;
    bool scrolled = FTopIndex != 0;
    FTopIndex = 0;
    UpdateScrollBar();
    Invalidate();
    if (scrolled) Scrolled();
}

// The y offset is measured from the top row, so rows above it get negative coordinates. For
// example, with the top at 2 and 13-pixel rows, index 5 has y 39 and index 0 has y -26. An index
// equal to Count() gives the slot just below the last row, using the last row's height.
TRect TListBox::ItemRect(int index) const {
    if (index < 0 || index > Count()) return TRect{};
    int y = 0;
    if (index >= FTopIndex)
        for (int i = FTopIndex; i < index; ++i) y += RowHeight(i);
    else
        for (int i = index; i < FTopIndex; ++i) y -= RowHeight(i);
    int h = index < Count() ? RowHeight(index) : RowHeight(Count() - 1);
    return Rect(RowLeft(), y, RowRight(), y + h);
}

// Only rows from the top down to the client bottom are tested. A point below the last row gives -1
// when existing is set, and Count() otherwise.
int TListBox::ItemAtPos(TPoint p, bool existing) const {
    TRect client = ClientRect();
    if (!client.Contains(p)) return -1;
    int y = 0;
    for (int i = FTopIndex; i < Count() && y < client.Bottom; ++i) {
        int h = RowHeight(i);
        if (p.Y >= y && p.Y < y + h) return i;
        y += h;
    }
    return existing ? -1 : Count();
}

// A y above the client maps to the top row, and a y below the last row maps to the last row. This
// is why clicks and drags on empty space pick the nearest end.
int TListBox::NearestItem(int y) const {
    if (FItems.empty()) return -1;
    if (y < 0) return FTopIndex;
    int top = 0;
    for (int i = FTopIndex; i < Count(); ++i) {
        top += RowHeight(i);
        if (y < top) return i;
    }
    return Count() - 1;
}

// Only fully visible rows count, and there is always at least one. For example, a client 97 pixels
// high with 13-pixel rows gives 7.
int TListBox::VisibleRows() const {
    int ch = ClientHeight(), y = 0, n = 0;
    if (FStyle != TListBoxStyle::lbOwnerDrawVariable) return std::max(1, ch / std::max(1, ItemHeight()));
    for (int i = FTopIndex; i < Count(); ++i) {
        y += RowHeight(i);
        if (y > ch) break;
        ++n;
    }
    return std::max(1, n);
}

// The walk goes back from the end while rows fit, which yields the smallest top index that still
// shows the last row whole. For example, 10 rows of 13 pixels in 97 pixels give 3. If everything
// fits, or the list is empty, the result is 0.
int TListBox::MaxTopIndex() const {
    int ch = ClientHeight(), y = 0, t = Count();
    while (t > 0 && y + RowHeight(t - 1) <= ch) y += RowHeight(--t);
    return std::max(0, std::min(t, Count() - 1));
}

// The value is clamped to 0..MaxTopIndex(). The bar is updated without redrawing, the whole window
// is repainted because every row moves, and then OnScroll fires.
void TListBox::SetTopIndex(int v) {
    v = std::clamp(v, 0, MaxTopIndex());
    if (v == FTopIndex) return;
    FTopIndex = v;
    UpdateScrollInfo(false);
    if (HandleAllocated()) TPaintCycle::InvalidateWindow(this);
    Scrolled();
}

void TListBox::Scrolled() {
    OnScroll(this);
}

// A row above the top becomes the top. Otherwise the walk looks for the highest top that still
// shows the row whole at the bottom, and scrolls only forward. For example, with the top at 0,
// 13-pixel rows and 97 pixels, index 10 gives a top of 4. A row already in view changes nothing.
void TListBox::MakeVisible(int index) {
    if (index < 0 || index >= Count()) return;
    if (index < FTopIndex) {
        SetTopIndex(index);
        return;
    }
    int ch = ClientHeight(), t = index, y = RowHeight(index);
    while (t > FTopIndex && y + RowHeight(t - 1) <= ch) y += RowHeight(--t);
    if (t > FTopIndex) SetTopIndex(t);
}

// Nothing happens without a handle; rows wholly above or below the client area are skipped.
void TListBox::InvalidateItem(int index) {
    if (!HandleAllocated() || index < 0 || index >= Count()) return;
    TRect r = ItemRect(index);
    if (r.Bottom > 0 && r.Top < ClientHeight()) InvalidateRect(r, false);
}

// The bar's page is the visible rows, so its last position is the last top index.
void TListBox::UpdateScrollInfo(bool redraw) {
    TScrollInfo si;
    si.Mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // LBS_DISABLENOSCROLL keeps the bar, disabled, when everything fits.
    if (WindowStyle() & LBS_DISABLENOSCROLL) si.Mask |= SIF_DISABLENOSCROLL;
    si.Min = 0;
    si.Page = UINT(VisibleRows());
    // The maximum position a bar reaches is Max - Page + 1, so this makes the thumb's last
    // position equal MaxTopIndex(). For example, 10 rows with a page of 7 and a MaxTopIndex of 3
    // give a Max of 9.
    si.Max = MaxTopIndex() + int(si.Page) - 1;
    si.Pos = FTopIndex;
    SetScrollInfo(SB_VERT, si, redraw);
}

void TListBox::UpdateHorzScrollInfo() {
    TScrollInfo si;
    si.Mask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (WindowStyle() & LBS_DISABLENOSCROLL && FHorzExtent > 0) si.Mask |= SIF_DISABLENOSCROLL;
    si.Min = 0;
    si.Max = std::max(0, FHorzExtent - 1);
    si.Page = UINT(std::max(0, ClientWidth()));
    si.Pos = FHorzPos;
    // The position SetScrollInfo returns is stored back, because the bar may clamp it when the
    // extent or the client width has shrunk.
    FHorzPos = SetScrollInfo(SB_HORZ, si);
}

// Each bar takes room from the other's direction, so a change of one is followed by the other.
void TListBox::UpdateScrollBar() {
    std::uint32_t before = WindowStyle() & (WS_VSCROLL | WS_HSCROLL);
    // At most three passes are made, stopping as soon as the bar visibility settles, so two bars
    // that each make the other needed cannot loop forever.
    for (int pass = 0; pass < 3; ++pass) {
        UpdateHorzScrollInfo();
        UpdateScrollInfo(true);
        std::uint32_t now = WindowStyle() & (WS_VSCROLL | WS_HSCROLL);
        if (now == before) break;
        before = now;
    }
    // A newly shown horizontal bar shortens the client area, which can lower MaxTopIndex below the
    // current top.
    if (FTopIndex > MaxTopIndex()) SetTopIndex(MaxTopIndex());
}

int TListBox::RowRight() const {
    // Rows span the wider of the client and the scroll width, shifted left by the horizontal
    // position.
    return std::max(ClientWidth(), FHorzExtent) - FHorzPos;
}

void TListBox::SetScrollWidth(int v) {
    v = std::max(0, v);
    if (v == FHorzExtent) return;
    FHorzExtent = v;
    UpdateScrollBar();
    if (HandleAllocated()) TPaintCycle::InvalidateWindow(this);
}

void TListBox::SetHorzPosition(int v) {
    // The position is clamped so the right edge of the extent never scrolls past the client's
    // right edge. For example, an extent of 300 with a client 117 wide allows at most 183.
    v = std::clamp(v, 0, std::max(0, FHorzExtent - ClientWidth()));
    if (v == FHorzPos) return;
    FHorzPos = v;
    SetScrollPos(SB_HORZ, v, false);
    if (HandleAllocated()) TPaintCycle::InvalidateWindow(this);
}

void TListBox::BoundsChanged(bool moved, bool sized) {
    TWinControl::BoundsChanged(moved, sized);
    // Only a change of size can change which bars are needed.
    if (sized) UpdateScrollBar();
}

// ---- selection --------------------------------------------------------------------------

void TListBox::SetCaret(int index) {
    // Both the old and the new rows are repainted so the focus rectangle moves.
    if (index == FCaret) return;
    InvalidateItem(FCaret);
    FCaret = index;
    InvalidateItem(FCaret);
}

// In multiple mode every other row is deselected and the anchor is set here with the value true,
// so a following shift-extension selects from this row.
void TListBox::SelectSingle(int index) {
    if (index < 0 || index >= Count()) return;
    if (FMultiSelect) {
        for (int i = 0; i < Count(); ++i)
            if (FItems[size_t(i)].Selected != (i == index)) {
                FItems[size_t(i)].Selected = i == index;
                InvalidateItem(i);
            }
        FAnchor = index;
        FAnchorValue = true;
    } else if (FSelected != index) {
        InvalidateItem(FSelected);
        FSelected = index;
        InvalidateItem(index);
    }
    SetCaret(index);
    MakeVisible(index);
}

// The ends may come in either order and are clamped to the existing rows; only rows whose state
// changes are repainted.
void TListBox::SelectRange(int from, int to, bool value) {
    if (from > to) std::swap(from, to);
    from = std::max(from, 0);
    to = std::min(to, Count() - 1);
    for (int i = from; i <= to; ++i)
        if (FItems[size_t(i)].Selected != value) {
            FItems[size_t(i)].Selected = value;
            InvalidateItem(i);
        }
}

// The notification is sent to the control itself as CN_COMMAND, with the code in the high word and
// the handle in LParam; CNCommand turns it into Changed, Click or DblClick.
void TListBox::Notify(UINT code) {
    Perform(CN_COMMAND, WPARAM(code) << 16, LPARAM(Handle()));
}

// ---- keyboard ---------------------------------------------------------------------------

void TListBox::KeyNavigate(Word key) {
    int n = Count();
    if (n == 0) return;
    TShiftState s = TInputManager::Get().ShiftState();
    bool shift = s.Contains(TShiftStateFlag::ssShift), ctrl = s.Contains(TShiftStateFlag::ssCtrl);
    // With no single selection, cur is -1: Up, PageUp and PageDown go to row 0, and Down does too,
    // as -1 + 1.
    int cur = FMultiSelect ? std::clamp(FCaret, 0, n - 1) : FSelected;
    // A page is one row less than the visible rows, so one row stays in view across the jump; 7
    // visible rows give a page of 6.
    int page = std::max(1, VisibleRows() - 1);
    int target = cur;
    switch (key) {
    case VK_UP:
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
        target = 0;
        break;
    case VK_END:
        target = n - 1;
        break;
    case VK_SPACE:
        if (!FMultiSelect) return;
        break;
    default:
        return;
    }
    target = std::clamp(target, 0, n - 1);
    // Single mode reports a change only when the selection really moves.
    if (!FMultiSelect) {
        if (target == FSelected) return;
        SelectSingle(target);
        Notify(LBN_SELCHANGE);
        return;
    }
    // Space toggles the caret row in a plain multiple list or with Ctrl. With Shift it selects
    // exactly the anchor-to-caret range. Otherwise it selects the caret row alone.
    if (key == VK_SPACE) {
        bool toggle = !FExtendedSelect || ctrl;
        if (toggle) {
            FItems[size_t(target)].Selected = !FItems[size_t(target)].Selected;
            InvalidateItem(target);
            FAnchor = target;
            FAnchorValue = FItems[size_t(target)].Selected;
        } else if (shift && FAnchor >= 0) {
            SelectRange(0, n - 1, false);
            SelectRange(FAnchor, target, true);
        } else {
            SelectSingle(target);
        }
    } else if (!FExtendedSelect || (ctrl && !shift)) {
        // The focus rectangle moves alone.
        SetCaret(target);
    } else if (shift) {
        if (FAnchor < 0) {
            FAnchor = cur;
            FAnchorValue = true;
        }
        if (!ctrl) SelectRange(0, n - 1, false);
        SelectRange(FAnchor, target, FAnchorValue);
        SetCaret(target);
    } else {
        SelectSingle(target);
    }
    MakeVisible(target);
    // A multiple-selection list reports every navigation key, changed or not.
    Notify(LBN_SELCHANGE);
}

// The prefix is forgotten after TypeAheadPause on the control clock. Backspace only shortens the
// prefix and finds nothing.
int TListBox::IncrementalSearch(WideChar ch, int current) {
    Int64 now = Clock().Milliseconds();
    if (now - FSearchTime >= TypeAheadPause) FSearch.clear();
    FSearchTime = now;
    if (ch == VK_BACK) {
        if (!FSearch.empty()) FSearch.pop_back();
        return -1;
    }
    FSearch += ch;
    int n = Count();
    // A single letter, fresh or repeated, looks after the current item, so pressing it
    // again cycles through the items with that initial; a longer prefix may stay on the
    // current one.
    bool repeated = std::all_of(FSearch.begin(), FSearch.end(), [&](char16_t c) { return c == FSearch[0]; });
    // For example, typing "b" and then "b" again within the pause searches from current + 1 for
    // "b" and so cycles. Typing "br" searches from current itself, so a matching current row stays
    // put. The search wraps around, and an empty list gives -1.
    StringView prefix = repeated ? StringView(FSearch).substr(0, 1) : StringView(FSearch);
    int from = repeated ? current + 1 : std::max(current, 0);
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (StartsWithText(FItems[size_t(i)].Text, prefix)) return i;
    }
    return -1;
}

// A plain multiple list moves only the caret; single and extended lists select the match. Single
// mode skips the notification when the match is already selected.
void TListBox::TypeAhead(WideChar ch) {
    int i = IncrementalSearch(ch, ItemIndex());
    if (i < 0) return;
    if (FMultiSelect && !FExtendedSelect) {
        SetCaret(i);
        MakeVisible(i);
        Notify(LBN_SELCHANGE);
    } else if (FMultiSelect || i != FSelected) {
        SelectSingle(i);
        Notify(LBN_SELCHANGE);
    }
}

// ---- mouse ------------------------------------------------------------------------------

void TListBox::ClickAt(TPoint p, TShiftState s) {
    // NearestItem means a click below the last row picks the last row. An empty list ignores the
    // click.
    int idx = NearestItem(p.Y);
    if (idx < 0) return;
    bool shift = s.Contains(TShiftStateFlag::ssShift), ctrl = s.Contains(TShiftStateFlag::ssCtrl);
    if (!FMultiSelect) {
        SelectSingle(idx);
    } else if (!FExtendedSelect) {
        FItems[size_t(idx)].Selected = !FItems[size_t(idx)].Selected;
        InvalidateItem(idx);
        FAnchor = idx;
        SetCaret(idx);
    } else {
        // Shift without an anchor falls through to the Ctrl or plain click cases. Ctrl with Shift
        // extends using the anchor's value and keeps the other selections.
        if (shift && FAnchor >= 0) {
            if (!ctrl) SelectRange(0, Count() - 1, false);
            SelectRange(FAnchor, idx, ctrl ? FAnchorValue : true);
        } else if (ctrl) {
            FItems[size_t(idx)].Selected = !FItems[size_t(idx)].Selected;
            InvalidateItem(idx);
            FAnchor = idx;
            FAnchorValue = FItems[size_t(idx)].Selected;
        } else {
            SelectSingle(idx);
        }
        SetCaret(idx);
        MakeVisible(idx);
    }
    // Set only after a click lands on a row; the mouse moves then extend the selection until the
    // button is released, where the change is reported.
    FTracking = true;
}

void TListBox::TrackTo(TPoint p) {
    if (Count() == 0) return;
    // Dragging past an edge scrolls one row per move.
    if (p.Y < 0 && FTopIndex > 0) SetTopIndex(FTopIndex - 1);
    if (p.Y >= ClientHeight()) SetTopIndex(FTopIndex + 1);
    int idx = p.Y < 0 ? FTopIndex : NearestItem(std::min(p.Y, ClientHeight() - 1));
    // A plain multiple list does not drag-select; only single mode and extended lists with an
    // anchor follow the mouse.
    if (!FMultiSelect) {
        if (idx != FSelected) SelectSingle(idx);
    } else if (FExtendedSelect && idx != FCaret && FAnchor >= 0) {
        if (!TInputManager::Get().ShiftState().Contains(TShiftStateFlag::ssCtrl))
            SelectRange(0, Count() - 1, false);
        SelectRange(FAnchor, idx, FAnchorValue);
        SetCaret(idx);
        MakeVisible(idx);
    }
}

bool TListBox::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    if (TWinControl::DoMouseWheel(shift, delta, mousePos)) return true;
    // For example, one notch of 120 up scrolls 3 rows up, and -240 scrolls 6 rows down. Smaller
    // deltas are truncated, so 40 scrolls one row. It always returns true, so the wheel is never
    // passed further.
    SetTopIndex(FTopIndex - delta * WheelLines / WHEEL_DELTA);
    return true;
}

// ---- painting ---------------------------------------------------------------------------

void TListBox::PaintWindow(HDC dc) {
    TRect client = ClientRect();
    bool focused = Focused();
    int y = 0;
    // Rows are drawn from the top row until the client bottom is reached.
    for (int i = FTopIndex; i < Count() && y < client.Bottom; ++i) {
        TRect r = Rect(RowLeft(), y, RowRight(), y + RowHeight(i));
        y = r.Bottom;
        bool sel = FMultiSelect ? FItems[size_t(i)].Selected : i == FSelected;
        UINT state = (sel ? UINT(ODS_SELECTED) : 0u) | (focused && i == FCaret ? UINT(ODS_FOCUS) : 0u) |
                     (Enabled() ? 0u : UINT(ODS_DISABLED));
        // Owner-drawn rows are handed over whole through CN_DRAWITEM with the ODS state flags, and
        // no default painting is done for them.
        if (OwnerDrawn()) {
            TDrawItemStruct d;
            d.CtlType = OwnerDrawType();
            d.ItemID = UINT(i);
            d.ItemAction = ODA_DRAWENTIRE;
            d.ItemState = state;
            d.HwndItem = Handle();
            d.HDC = dc;
            d.Left = r.Left, d.Top = r.Top, d.Right = r.Right, d.Bottom = r.Bottom;
            d.ItemData = FItems[size_t(i)].Data;
            Perform(CN_DRAWITEM, 0, LPARAM(&d));
            continue;
        }
        FillSolidRect(dc, r, sel ? clHighlight : Color());
        TRect tr = r;
        tr.Left += 2;
        TColor fg = !Enabled() ? clGrayText : sel ? clHighlightText : clWindowText;
        DrawControlText(dc, *Font(), FItems[size_t(i)].Text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                        fg);
        // In single mode the focus rectangle marks the caret, which SelectSingle keeps on the
        // selected row.
        if (state & ODS_FOCUS) DrawFocusRect(dc, r);
    }
    if (y < client.Bottom) FillBackground(dc, Rect(0, y, client.Right, client.Bottom));
    // A focused empty list draws its focus rectangle where a first row would be, which is why
    // WMFocusChanged repaints the whole list when it is empty.
    if (focused && FItems.empty()) DrawFocusRect(dc, Rect(0, 0, client.Right, ItemHeight()));
}

void TListBox::FillBackground(HDC dc, const TRect& r) {
    bool handled = false;
    // A handler that paints the area itself sets handled to stop the plain fill in Color.
    OnFillBackground(this, dc, r, handled);
    if (!handled) FillSolidRect(dc, r, Color());
}

void TListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // OnDrawItem replaces the default drawing entirely. The default uses FCanvas, whose brush and
    // font colours ServeOwnerDraw has just set for the row's selection state.
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    FCanvas->FillRect(rect);
    FCanvas->TextOut(rect.Left + 2, rect.Top, FItems[size_t(index)].Text);
}

void TListBox::MeasureItem(int index, int& height) {
    // The height comes in already set to the caller's starting value, and an unset handler leaves
    // it as it was.
    OnMeasureItem(this, index, height);
}

// Returns false only for messages other than the two owner-draw ones. A null LParam is consumed
// with no result.
bool ServeOwnerDraw(TMessage& m, TControl& control, TCanvas& canvas, int itemHeight,
                    const TOwnerMeasureProc& measure, const TOwnerDrawProc& draw) {
    if (m.Msg == CN_MEASUREITEM) {
        auto* mis = reinterpret_cast<TMeasureItemStruct*>(m.LParam);
        if (!mis) return true;
        int h = itemHeight;
        // The measure starts at itemHeight and is floored at 1.
        if (measure) measure(int(mis->ItemID), h);
        mis->ItemHeight = UINT(std::max(1, h));
        m.Result = 1;
        return true;
    }
    if (m.Msg != CN_DRAWITEM) return false;
    auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
    if (!d || !d->HDC) return true;
    // Only the low 16 bits are read as state flags.
    TOwnerDrawState state = TOwnerDrawState::FromMask(d->ItemState & 0xFFFF);
    TRect r = Rect(d->Left, d->Top, d->Right, d->Bottom);
    bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
    canvas.SetHandle(static_cast<HDC>(d->HDC));
    canvas.SetFont(control.Font());
    canvas.Brush().SetColor(selected ? clHighlight : control.Color());
    canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
    {
        // The guard takes the DC back from the canvas even when draw throws. The focus rectangle
        // is drawn after the owner's drawing, so it stays on top.
        TScopeGuard lent([&] { canvas.SetHandle(nullptr); }); // the DC is the caller's
        draw(int(d->ItemID), r, state);
        if (state.Contains(TOwnerDrawStateFlag::odFocused)) canvas.DrawFocusRect(r);
    }
    m.Result = 1;
    return true;
}

// ---- messages ---------------------------------------------------------------------------

bool TListBox::ListMessage(TMessage& m) {
    // Each LB_ message goes to one of three groups, and its result is stored in m.Result.
    // Returning true tells WndProc the message is finished.
    switch (m.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_GETCOUNT:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        m.Result = LBItemMessage(m);
        return true;
    case LB_SETCURSEL:
    case LB_GETCURSEL:
    case LB_SETSEL:
    case LB_GETSEL:
    case LB_GETSELCOUNT:
    case LB_SELITEMRANGE:
    case LB_SETCARETINDEX:
    case LB_GETCARETINDEX:
        m.Result = LBSelectionMessage(m);
        return true;
    case LB_GETTOPINDEX:
    case LB_SETTOPINDEX:
    case LB_GETITEMRECT:
    case LB_ITEMFROMPOINT:
    case LB_GETITEMHEIGHT:
    case LB_SETITEMHEIGHT:
    case LB_GETHORIZONTALEXTENT:
    case LB_SETHORIZONTALEXTENT:
        m.Result = LBLayoutMessage(m);
        return true;
    default:
        return false;
    }
}

LRESULT TListBox::LBItemMessage(TMessage& m) {
    // WParam is read as a signed index, so -1 stays -1.
    int index = int(std::intptr_t(m.WParam));
    bool valid = index >= 0 && index < Count();
    switch (m.Msg) {
    case LB_ADDSTRING:
        return InsertItem(-1, m.LParam ? String(reinterpret_cast<const char16_t*>(m.LParam)) : String(), 0);
    case LB_INSERTSTRING:
        // -1 appends. An index past Count() is an error.
        if (index > Count()) return LB_ERR;
        return InsertItem(index < 0 ? Count() : index,
                          m.LParam ? String(reinterpret_cast<const char16_t*>(m.LParam)) : String(), 0);
    case LB_DELETESTRING:
        if (!valid) return LB_ERR;
        DeleteItem(index);
        // The result is the number of rows left.
        return Count();
    case LB_RESETCONTENT:
        ResetContent();
        return 0;
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXT:
        // LParam: a String that receives the text (a raw buffer would have no size).
        if (!valid || !m.LParam) return LB_ERR;
        *reinterpret_cast<String*>(m.LParam) = FItems[size_t(index)].Text;
        return LRESULT(FItems[size_t(index)].Text.size());
    case LB_GETTEXTLEN:
        return valid ? LRESULT(FItems[size_t(index)].Text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid ? LRESULT(FItems[size_t(index)].Data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid) return LB_ERR;
        FItems[size_t(index)].Data = std::uintptr_t(m.LParam);
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        if (!m.LParam) return LB_ERR;
        return FindString(index, reinterpret_cast<const char16_t*>(m.LParam), m.Msg == LB_FINDSTRINGEXACT);
    default:
        return 0;
    }
}

int TListBox::FindString(int start, StringView text, bool exact) const {
    int n = Count();
    // The search begins just after start and wraps around; a start outside -1..n-1 begins at row
    // 0. For example, 5 rows with a start of 3 check 4, 0, 1, 2, 3. An empty list gives LB_ERR.
    // The exact form compares whole texts, ignoring case.
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const String& t = FItems[size_t(i)].Text;
        if (exact ? CompareText(t, text) == 0 : StartsWithText(t, text)) return i;
    }
    return int(LB_ERR);
}

LRESULT TListBox::LBSelectionMessage(TMessage& m) {
    int index = int(std::intptr_t(m.WParam));
    bool valid = index >= 0 && index < Count();
    switch (m.Msg) {
    case LB_SETCURSEL:
        // Only single mode takes this message. An invalid index clears the selection and still
        // reports LB_ERR.
        if (FMultiSelect) return LB_ERR;
        SetItemIndex(valid ? index : -1);
        return valid ? index : LB_ERR;
    case LB_GETCURSEL:
        // In multiple mode the caret stands for the current row.
        return FMultiSelect ? (Count() ? ItemIndex() : LB_ERR) : FSelected;
    case LB_SETSEL:
        // WParam: select or not; LParam: the item, -1 for all.
        if (!FMultiSelect) return LB_ERR;
        if (m.LParam == -1) {
            SelectRange(0, Count() - 1, m.WParam != 0);
            return 0;
        }
        if (m.LParam < 0 || m.LParam >= Count()) return LB_ERR;
        SetSelected(int(m.LParam), m.WParam != 0);
        return 0;
    case LB_GETSEL:
        return valid ? (Selected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return FMultiSelect ? SelCount() : LB_ERR;
    case LB_SELITEMRANGE: {
        // LParam: the first item in the low word, the last in the high word.
        int first = LoWord(WPARAM(m.LParam)), last = HiWord(WPARAM(m.LParam));
        // Only a range lying wholly past the end is an error; a partial range is clamped by
        // SelectRange.
        if (!FMultiSelect || std::min(first, last) >= Count()) return LB_ERR;
        SelectRange(first, last, m.WParam != 0);
        return 0;
    }
    case LB_SETCARETINDEX:
        // LParam non-zero: an item partly in view is left where it is.
        if (!valid) return LB_ERR;
        SetCaret(index);
        if (!m.LParam || ItemRect(index).Bottom <= 0 || ItemRect(index).Top >= ClientHeight())
            MakeVisible(index);
        return 0;
    case LB_GETCARETINDEX:
        // Single mode reports the selection when there is one, and the caret otherwise.
        return FMultiSelect ? FCaret : FSelected >= 0 ? FSelected : FCaret;
    default:
        return 0;
    }
}

LRESULT TListBox::LBLayoutMessage(TMessage& m) {
    int index = int(std::intptr_t(m.WParam));
    bool valid = index >= 0 && index < Count();
    switch (m.Msg) {
    case LB_GETTOPINDEX:
        return FTopIndex;
    case LB_SETTOPINDEX:
        // 0 is always accepted, so an empty list can be sent to its top.
        if (!valid && index != 0) return LB_ERR;
        SetTopIndex(index);
        return 0;
    case LB_GETITEMRECT:
        if (!valid || !m.LParam) return LB_ERR;
        *reinterpret_cast<TRect*>(m.LParam) = ItemRect(index);
        return 1;
    case LB_ITEMFROMPOINT: {
        // Low word: the nearest item; high word 1 when the point is outside every item.
        TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
        // An empty list answers row 0, marked as outside.
        if (FItems.empty()) return MakeLParam(0, 1);
        int exact = ItemAtPos(p, true);
        return exact >= 0 ? MakeLParam(exact, 0) : MakeLParam(NearestItem(p.Y), 1);
    }
    case LB_GETITEMHEIGHT:
        return FStyle == TListBoxStyle::lbOwnerDrawVariable ? (valid ? RowHeight(index) : LB_ERR)
                                                            : ItemHeight();
    case LB_SETITEMHEIGHT:
        // Heights outside 1..0x7FFF are refused. Variable style sets one row; the other styles set
        // the shared height.
        if (m.LParam <= 0 || m.LParam > 0x7FFF) return LB_ERR;
        if (FStyle == TListBoxStyle::lbOwnerDrawVariable) {
            if (!valid) return LB_ERR;
            FItems[size_t(index)].Height = int(m.LParam);
            UpdateScrollBar();
            Invalidate();
        } else {
            SetItemHeight(int(m.LParam));
        }
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return FHorzExtent;
    case LB_SETHORIZONTALEXTENT:
        SetScrollWidth(int(m.WParam));
        return 0;
    default:
        return 0;
    }
}

// Handlers that finish a message return from WndProc; the others let TWinControl go on.
void TListBox::WndProc(TMessage& m) {
    // List messages come first. A press outside the client area, on a bar, focuses the list before
    // ScrollBarsMouse may consume it. Cases that break go on to TWinControl::WndProc.
    if (ListMessage(m)) return;
    // A press on the bar focuses the list as a press on an item does.
    if (m.Msg == WM_LBUTTONDOWN && !GetClientRect().Contains({GetXLParam(m.LParam), GetYLParam(m.LParam)}) &&
        CanFocus() && !Focused())
        SetFocus();
    if (ScrollBarsMouse(m)) return;
    switch (m.Msg) {
    case WM_CREATE:
        // Variable rows are measured before the bars are sized, since the bars depend on the row
        // heights.
        MeasureVariableRows();
        UpdateScrollBar();
        break;
    case WM_VSCROLL:
        return WMVScroll(m);
    case WM_HSCROLL:
        return WMHScroll(m);
    case WM_GETDLGCODE:
        // Asking for arrows and characters keeps dialog navigation from taking the keys that
        // KeyNavigate and TypeAhead use.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_ERASEBKGND:
        if (WMEraseBkgnd(m)) return;
        break;
    case CM_FONTCHANGED: // standard rows follow the font
        UpdateScrollBar();
        Invalidate();
        break;
    case WM_KEYDOWN:
        KeyNavigate(Word(m.WParam));
        break;
    case WM_CHAR:
        // Control characters below space are ignored, except backspace, which shortens the search
        // prefix.
        if (m.WParam >= 0x20 || m.WParam == VK_BACK) TypeAhead(WideChar(m.WParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        WMFocusChanged();
        break;
    case WM_LBUTTONDOWN:
        WMLButtonDown(m);
        break;
    case WM_LBUTTONDBLCLK:
        return WMLButtonDblClk(m);
    case WM_MOUSEMOVE:
        WMMouseMove(m);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp();
        break;
    case WM_CANCELMODE:
        FTracking = false;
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

// Variable rows ask their owner for their heights once the window exists.
void TListBox::MeasureVariableRows() {
    if (FStyle != TListBoxStyle::lbOwnerDrawVariable) return;
    for (int i = 0; i < Count(); ++i) {
        TMeasureItemStruct mis;
        mis.CtlType = OwnerDrawType();
        mis.ItemID = UINT(i);
        mis.ItemHeight = UINT(FItemHeight);
        mis.ItemData = FItems[size_t(i)].Data;
        Perform(CN_MEASUREITEM, 0, LPARAM(&mis));
        FItems[size_t(i)].Height = std::max(1, int(mis.ItemHeight));
    }
}

bool TListBox::WMEraseBkgnd(TMessage& m) {
    // The message is handled only with an OnFillBackground handler and a DC; otherwise the default
    // erase runs.
    if (!OnFillBackground || !m.WParam) return false;
    FillBackground(reinterpret_cast<HDC>(m.WParam), ClientRect());
    m.Result = 1;
    return true;
}

void TListBox::WMFocusChanged() {
    // The caret row repaints to show or hide its focus rectangle.
    InvalidateItem(FCaret);
    if (FItems.empty()) Invalidate();
}

void TListBox::WMLButtonDown(TMessage& m) {
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    // Focus comes before the click handling, and the Shift and Ctrl state comes from the message's
    // MK_ bits rather than from the current keyboard.
    if (CanFocus() && !Focused()) SetFocus();
    TShiftState s;
    if (m.WParam & MK_SHIFT) s.Include(TShiftStateFlag::ssShift);
    if (m.WParam & MK_CONTROL) s.Include(TShiftStateFlag::ssCtrl);
    ClickAt(p, s);
}

// The list reports the double click first; the mouse-down event follows.
void TListBox::WMLButtonDblClk(TMessage& m) {
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    Notify(LBN_DBLCLK);
    FControlState.Include(TControlStateFlag::csLButtonDown);
    TShiftState s = TInputManager::Get().ShiftState();
    s.Include(TShiftStateFlag::ssDouble);
    MouseDown(TMouseButton::mbLeft, s, p.X, p.Y);
}

void TListBox::WMMouseMove(TMessage& m) {
    // Moves extend the selection only after a click started tracking and while the left button is
    // still down.
    if (FTracking && (m.WParam & MK_LBUTTON)) TrackTo({GetXLParam(m.LParam), GetYLParam(m.LParam)});
}

// A click or drag reports one LBN_SELCHANGE, at release.
void TListBox::WMLButtonUp() {
    if (FTracking) {
        FTracking = false;
        Notify(LBN_SELCHANGE);
    }
}

void TListBox::CNCommand(TMessage& m) {
    switch (HiWord(m.WParam)) {
    case LBN_SELCHANGE:
        // Changed runs before Click.
        Changed();
        Click();
        break;
    case LBN_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

void TListBox::CNOwnerDraw(TMessage& m) {
    // Only the variable style measures rows; a draw request for an index outside the rows just
    // fills its rectangle.
    ServeOwnerDraw(m, *this, *FCanvas, FItemHeight,
                   FStyle == TListBoxStyle::lbOwnerDrawVariable
                       ? TOwnerMeasureProc([this](int i, int& h) { MeasureItem(i, h); })
                       : nullptr,
                   [this](int i, const TRect& r, TOwnerDrawState state) {
                       if (i >= 0 && i < Count())
                           DrawItem(i, r, state);
                       else
                           FCanvas->FillRect(r);
                   });
}

// Across: a character's width a line, the client width a page.
void TListBox::WMHScroll(TMessage& m) {
    // A line is the width of "0"; a page is the client width. For example, a "0" 7 pixels wide and
    // a client 117 wide give steps of 7 and 117.
    int line = std::max(1, int(MeasureControlText(*Font(), u"0", DT_SINGLELINE | DT_NOPREFIX).cx));
    int page = std::max(1, ClientWidth());
    switch (LoWord(m.WParam)) {
    case SB_LINELEFT:
        return SetHorzPosition(FHorzPos - line);
    case SB_LINERIGHT:
        return SetHorzPosition(FHorzPos + line);
    case SB_PAGELEFT:
        return SetHorzPosition(FHorzPos - page);
    case SB_PAGERIGHT:
        return SetHorzPosition(FHorzPos + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        TScrollInfo si;
        si.Mask = SIF_TRACKPOS;
        GetScrollInfo(SB_HORZ, si);
        return SetHorzPosition(si.TrackPos);
    }
    case SB_LEFT:
        return SetHorzPosition(0);
    case SB_RIGHT:
        // SetHorzPosition clamps FHorzExtent to the last position at which the extent still fills
        // the client.
        return SetHorzPosition(FHorzExtent);
    default:
        return;
    }
}

void TListBox::WMVScroll(TMessage& m) {
    switch (LoWord(m.WParam)) {
    case SB_LINEUP:
        return SetTopIndex(FTopIndex - 1);
    case SB_LINEDOWN:
        return SetTopIndex(FTopIndex + 1);
    case SB_PAGEUP:
        // A page overlaps by one row, as it does for the PageUp and PageDown keys.
        return SetTopIndex(FTopIndex - std::max(1, VisibleRows() - 1));
    case SB_PAGEDOWN:
        return SetTopIndex(FTopIndex + std::max(1, VisibleRows() - 1));
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The high word holds only 16 bits of the position; the bar has all of it.
        TScrollInfo si;
        si.Mask = SIF_TRACKPOS;
        GetScrollInfo(SB_VERT, si);
        return SetTopIndex(si.TrackPos);
    }
    case SB_TOP:
        return SetTopIndex(0);
    case SB_BOTTOM:
        return SetTopIndex(MaxTopIndex());
    default:
        return;
    }
}

} // namespace zrk
