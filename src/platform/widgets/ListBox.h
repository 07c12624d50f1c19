// SPDX-License-Identifier: MIT
// The list box.  Items and their data words live in the control object, not in the window,
// so a recreate keeps them with the selection and the scroll position for free.  Selection
// follows the three desktop models: single, multiple (clicks and Space toggle) and extended
// (Shift ranges from an anchor, Ctrl toggles).  User changes are reported as CN_COMMAND with
// LBN_SELCHANGE / LBN_DBLCLK to the control itself, which turns them into OnClick and
// OnDblClick; programmatic changes report nothing.  Owner drawing goes through
// CN_MEASUREITEM (when an item is added, for variable heights) and CN_DRAWITEM.
#pragma once

#include "platform/controls/WinControl.h"

#include <functional>
#include <memory>
#include <vector>

namespace zrk {

class TCanvas;
class TStrings;

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
// Bit i of an owner-draw state word (ODS_*) is flag i.
enum class TOwnerDrawStateFlag {
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent = TEvent<TWinControl*, int, const TRect&, TOwnerDrawState>;
using TMeasureItemEvent = TEvent<TWinControl*, int, int&>;
// Fills background that no row covers (a client rectangle); setting `handled` skips the
// default fill with Color.
using TFillBackgroundEvent = TEvent<TObject*, HDC, const TRect&, bool&>;

// Serves the owner-draw requests of the list and combo boxes.  CN_MEASUREITEM: the height
// starts at `itemHeight` and `measure` (variable rows only, else empty) may change it.
// CN_DRAWITEM: `canvas` is lent the request's DC with the control's font and the classic
// colours of the item's state, `draw` paints the item, the focus rectangle follows.
// Answers false for other messages.
using TOwnerMeasureProc = std::function<void(int index, int& height)>;
using TOwnerDrawProc = std::function<void(int index, const TRect& rect, TOwnerDrawState state)>;
bool ServeOwnerDraw(TMessage& m, TControl& control, TCanvas& canvas, int itemHeight,
                    const TOwnerMeasureProc& measure, const TOwnerDrawProc& draw);

constexpr std::uint32_t LBS_NOTIFY = 0x0001, LBS_SORT = 0x0002, LBS_MULTIPLESEL = 0x0008,
                        LBS_OWNERDRAWFIXED = 0x0010, LBS_OWNERDRAWVARIABLE = 0x0020, LBS_HASSTRINGS = 0x0040,
                        LBS_NOINTEGRALHEIGHT = 0x0100, LBS_EXTENDEDSEL = 0x0800, LBS_DISABLENOSCROLL = 0x1000;
// The list box's searching, range, caret and horizontal-extent messages.
enum : UINT {
    LB_FINDSTRING = 0x018F,
    LB_GETHORIZONTALEXTENT = 0x0193,
    LB_SETHORIZONTALEXTENT = 0x0194,
    LB_SELITEMRANGE = 0x019B,
    LB_SETCARETINDEX = 0x019E,
    LB_GETCARETINDEX = 0x019F,
    LB_FINDSTRINGEXACT = 0x01A2,
};

class TListBox : public TWinControl {
    ZRK_CLASS(TListBox)
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    TStrings& Items() noexcept;
    void SetItems(const TStrings& items);
    int Count() const noexcept { return int(FItems.size()); }

    TListBoxStyle Style() const noexcept { return FStyle; }
    void SetStyle(TListBoxStyle v);
    // Rows of lbStandard follow the font; owner-drawn lists use this value.
    int ItemHeight() const noexcept;
    void SetItemHeight(int v);
    bool MultiSelect() const noexcept { return FMultiSelect; }
    void SetMultiSelect(bool v);
    bool ExtendedSelect() const noexcept { return FExtendedSelect; }
    void SetExtendedSelect(bool v);
    bool Sorted() const noexcept { return FSorted; }
    void SetSorted(bool v);
    TBorderStyle BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);

    // The selected item, or with MultiSelect the item with the focus rectangle; -1 for none.
    int ItemIndex() const noexcept;
    void SetItemIndex(int v);
    bool Selected(int index) const;
    void SetSelected(int index, bool v);
    // -1 unless MultiSelect.
    int SelCount() const noexcept;
    void ClearSelection();
    void SelectAll();
    void DeleteSelected();
    void Clear();

    int TopIndex() const noexcept { return FTopIndex; }
    void SetTopIndex(int v);
    // The item at a client point; a point under the last item gives Count, or -1 when
    // `existing`; a point outside the client area gives -1.
    int ItemAtPos(TPoint p, bool existing) const;
    // Client rectangle of an item (above the top one: negative).  Index == Count gives the
    // row after the last; other indexes an empty rectangle.
    TRect ItemRect(int index) const;
    // Items that fit the client area from TopIndex on (at least 1).
    int VisibleRows() const;
    bool ScrollBarVisible() const noexcept { return (WindowStyle() & WS_VSCROLL) != 0; }
    // The width of the rows in pixels (LB_SETHORIZONTALEXTENT): wider than the client area,
    // the list scrolls across with a horizontal bar.  0: the rows fit the client area.
    int ScrollWidth() const noexcept { return FHorzExtent; }
    void SetScrollWidth(int v);
    // Pixels of the rows scrolled off to the left.
    int HorzPosition() const noexcept { return FHorzPos; }
    void SetHorzPosition(int v);
    // Feeds one typed character to the type-ahead search (a pause of 500 ms starts a new
    // prefix, Backspace shortens it) and answers the item it finds from `current` on, or -1.
    int IncrementalSearch(WideChar ch, int current);

    // The canvas lent to OnDrawItem; valid while an item is drawn.
    TCanvas& Canvas() noexcept { return *FCanvas; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // TopIndex changed, by the program or the user.
    TNotifyEvent OnScroll;
    // The paint hook of the background: erasing and the area under the last row (the
    // drop-down list of a combo box is reached through its List()).
    TFillBackgroundEvent OnFillBackground;

    void WndProc(TMessage& m) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void PaintWindow(HDC dc) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    void BoundsChanged(bool moved, bool sized) override;
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    virtual void Scrolled();
    // The type named in owner-draw payloads.
    virtual UINT OwnerDrawType() const noexcept { return ODT_LISTBOX; }
    // Items().Objects[i].  A descendant that keeps a record of its own in the data word
    // overrides these two and frees the record in ItemRemoving.
    virtual TObject* GetItemObject(int index) const;
    virtual void SetItemObject(int index, TObject* object);
    // An item is about to leave the list (deleted, or the list cleared).
    virtual void ItemRemoving(int index) { (void)index; }
    std::uintptr_t ItemData(int index) const { return FItems[size_t(index)].Data; }
    void SetItemData(int index, std::uintptr_t data) { FItems[size_t(index)].Data = data; }
    // Sends CN_COMMAND with the code to this control.
    void Notify(UINT code);
    // Makes `index` the only selected item and the focused one, scrolled into view; no notice.
    void SelectSingle(int index);
    void MakeVisible(int index);
    void InvalidateItem(int index);
    int CaretIndex() const noexcept { return FCaret; }
    // The nearest item to a client y (clamped to the list); -1 without items.
    int NearestItem(int y) const;

private:
    friend class TListBoxStrings;
    struct TItem {
        String Text;
        std::uintptr_t Data = 0;
        int Height = 0;
        bool Selected = false;
    };
    bool OwnerDrawn() const noexcept { return FStyle != TListBoxStyle::lbStandard; }
    int RowHeight(int index) const noexcept;
    int InsertItem(int index, const String& text, std::uintptr_t data); // -1: sorted or at the end
    void DeleteItem(int index, bool moving = false);                    // moving: the item comes back at once
    void ResetContent();
    int MaxTopIndex() const;
    void UpdateScrollBar();
    void UpdateScrollInfo(bool redraw);
    void UpdateHorzScrollInfo();
    void WMHScroll(TMessage& m);
    // Rows span the client area or the scroll width, shifted by the horizontal position.
    int RowLeft() const noexcept { return -FHorzPos; }
    int RowRight() const;
    void FillBackground(HDC dc, const TRect& r);
    void KeyNavigate(Word key);
    void TypeAhead(WideChar ch);
    void ClickAt(TPoint p, TShiftState shift);
    void TrackTo(TPoint p);
    void SelectRange(int from, int to, bool value);
    void SetCaret(int index);
    // ---- messages: WndProc hands each to one of these ----
    // The LB_ messages, answered in m.Result; false for any other message.
    bool ListMessage(TMessage& m);
    LRESULT LBItemMessage(TMessage& m);
    LRESULT LBSelectionMessage(TMessage& m);
    LRESULT LBLayoutMessage(TMessage& m);
    // LB_FINDSTRING / LB_FINDSTRINGEXACT: from the item after `start` round to it.
    int FindString(int start, StringView text, bool exact) const;
    void MeasureVariableRows();
    bool WMEraseBkgnd(TMessage& m); // false: not handled here
    void WMFocusChanged();
    void WMLButtonDown(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMMouseMove(TMessage& m);
    void WMLButtonUp();
    void CNCommand(TMessage& m);
    void CNOwnerDraw(TMessage& m);
    void WMVScroll(TMessage& m);

    std::vector<TItem> FItems;
    std::unique_ptr<TStrings> FStrings;
    std::unique_ptr<TCanvas> FCanvas;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    int FItemHeight = 13;
    bool FMultiSelect = false, FExtendedSelect = true, FSorted = false;
    int FSelected = -1; // single selection
    int FCaret = 0;     // focused item of a multiple selection (clamped to the items)
    int FAnchor = -1;
    int FTopIndex = 0;
    int FHorzExtent = 0, FHorzPos = 0;
    bool FTracking = false; // the left button went down on an item
    bool FAnchorValue = true;
    String FSearch;
    Int64 FSearchTime = -1000000;
};

} // namespace zrk
