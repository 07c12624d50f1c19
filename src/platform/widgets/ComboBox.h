// SPDX-License-Identifier: MIT
// The combo box: an edit part (csDropDown, csSimple) or a selection field (the list
// styles) above a list of items.  The list is a list box of the combo's own: a child under
// the edit for csSimple, the content of a popup window for the other styles.  Items, data
// words, the selection and the text live in the control objects, so a recreate keeps them.
//
// User actions are reported as CN_COMMAND notifications to the control itself, which turns
// them into events:
//   choosing an item (keys, mouse):  CBN_SELCHANGE -> OnClick, then OnSelect (OnChange
//                                    when OnSelect is unassigned);
//   typing in the edit part:         CBN_EDITCHANGE -> OnChange;
//   opening / closing the list:      CBN_DROPDOWN -> OnDropDown / CBN_CLOSEUP -> OnCloseUp.
// A choice made with the mouse or Enter in an open list closes it first (OnCloseUp), then
// reports the choice.  Up/Down in an open list report each move at once, as when closed.
#pragma once

#include "platform/controls/LineText.h"
#include "platform/widgets/ListBox.h"

#include <algorithm>
#include <vector>

namespace zrk {

class TPopupWindow;
class TComboListBox;
enum class TPopupCloseReason;

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

constexpr std::uint32_t CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003,
                        CBS_OWNERDRAWFIXED = 0x0010, CBS_OWNERDRAWVARIABLE = 0x0020, CBS_AUTOHSCROLL = 0x0040,
                        CBS_SORT = 0x0100, CBS_HASSTRINGS = 0x0200;

class TComboBox : public TWinControl {
    ZRK_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TStrings& Items() noexcept;
    void SetItems(const TStrings& items);
    TComboBoxStyle Style() const noexcept { return FStyle; }
    void SetStyle(TComboBoxStyle v);
    bool HasEdit() const noexcept {
        return FStyle == TComboBoxStyle::csDropDown || FStyle == TComboBoxStyle::csSimple;
    }
    bool Sorted() const;
    void SetSorted(bool v);
    // The chosen item; -1 for none (or text typed that names no item).
    int ItemIndex() const noexcept;
    void SetItemIndex(int v);
    // Rows of the list (and, for owner-drawn styles, of the selection field).
    int ItemHeight() const;
    void SetItemHeight(int v);
    int DropDownCount() const noexcept { return FDropDownCount; }
    void SetDropDownCount(int v) noexcept { FDropDownCount = std::max(1, v); }
    // Width of the open list; narrower values give the combo's width.
    int DropDownWidth() const noexcept { return FDropDownWidth; }
    void SetDropDownWidth(int v) noexcept { FDropDownWidth = std::max(0, v); }
    bool DroppedDown() const noexcept { return FDropped; }
    void SetDroppedDown(bool v);

    // ---- the edit part ----
    int MaxLength() const noexcept { return FEdit.MaxLength(); }
    void SetMaxLength(int v);
    int SelStart() const noexcept { return FEdit.SelStart(); }
    void SetSelStart(int v);
    int SelLength() const noexcept { return FEdit.SelLength(); }
    void SetSelLength(int v);
    String SelText() const;
    // Replaces the selection as typing would, without OnChange.
    void SetSelText(const String& v);
    void SelectAll();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // The list inside the combo box (for its rows and scroll position).
    TListBox& List() noexcept;
    TCanvas& Canvas() noexcept { return *FCanvas; }

    TNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void WndProc(TMessage& m) override;
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void PaintWindow(HDC dc) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int index, int& height);
    void Notify(UINT code);

private:
    friend class TComboListBox;
    bool OwnerDrawn() const noexcept {
        return FStyle == TComboBoxStyle::csOwnerDrawFixed || FStyle == TComboBoxStyle::csOwnerDrawVariable;
    }
    int FieldHeight() const;
    TRect ButtonRect() const;
    TRect FieldRect() const;
    void LayoutList();
    void OpenList();
    void CloseList(bool notify);
    void PopupClosed(TObject* sender, TPopupCloseReason reason);
    void ListChosen(int index, bool byMouse);
    void ChooseByUser(int index);
    void SyncTextToItem();
    bool KeySelect(Word key, TShiftState shift);
    void EditKey(Word key, TShiftState shift);
    void EditChar(WideChar ch);
    void ReplaceSelection(StringView s, bool notify);
    // The edit model changed the text: the control takes it over.
    void TextEdited(bool notify);
    void SetEditSel(int anchor, int caret);
    // The x where each unit of the text ends, measured as the field draws it.
    std::vector<int> TextExtents() const;
    int CharAtX(int x) const;
    int TextX(int index) const;
    void UpdateCaret();
    void EditTextChanged();
    // ---- messages: WndProc hands each to one of these ----
    // The CB_ messages and the edit field's clipboard messages, answered in m.Result; false
    // for any other message.
    bool ComboMessage(TMessage& m);
    LRESULT CBItemMessage(TMessage& m);
    LRESULT CBStateMessage(TMessage& m);
    LRESULT CBEditMessage(TMessage& m);
    void WMKeyDown(TMessage& m); // and WM_SYSKEYDOWN
    void WMChar(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus();
    void WMLButtonDown(TMessage& m); // and WM_LBUTTONDBLCLK
    void WMMouseMove(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void CMTextChanged();
    void WMImeComposition(TMessage& m);
    void CNCommand(TMessage& m);
    void CNOwnerDraw(TMessage& m);

    TComboListBox* FList = nullptr;
    TPopupWindow* FPopup = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    int FDropIndex = -1; // the chosen item while the list is open (the list shows the highlight)
    int FItemHeight = 13;
    int FFieldHeight = 0; // set by CB_SETITEMHEIGHT(-1); 0 follows the item height
    int FDropDownCount = 8;
    int FDropDownWidth = 0;
    bool FDropped = false;
    TLineText FEdit; // the edit part's text, caret and selection
    int FScroll = 0; // horizontal scroll of the edit text in pixels
    bool FSelecting = false;
    bool FCaretCreated = false;
    bool FInTextChange = false;
};

} // namespace zrk
