// SPDX-License-Identifier: MIT
// The check list box: an image list box with a check box or radio button in front of every
// item.  Each item keeps a state and an enabled flag in a record the list owns (made on the
// first write; an item without one reads unchecked, enabled and without user object), so
// states survive window re-creation.  The user toggles an item by a click in its button
// area (anywhere with SelectByClick) or the space bar, unless ReadOnly or the item is
// disabled; OnClickCheck follows every user toggle and nothing else.  Value sums the states
// up: a bit mask of the first 64 items (check boxes), the index of the checked item (radio
// buttons) or -1 (three-state boxes).
#pragma once

#include "lists/ZRKButtonListData.h"
#include "lists/ZRKCustomImageListBox.h"

#include <memory>
#include <unordered_map>

namespace zrk {

enum class TZRKButtonListMode : Byte { blCheckBox, blCheckBox3State, blRadioButton };

// Draws one list button centred in `area`: from the application's custom check strip when
// `isDefault` is false and a strip is set, else the themed button when `mode` is in force,
// else the classic frame-control look (flat check boxes: the inner part and a shadow frame).
void DrawListButton(TCanvas& canvas, const TRect& area, TZRKThemeMode mode, bool isDefault, bool flat,
                    bool enabled, TZRKButtonListMode kind, TCheckBoxState state);

class TZRKCustomCheckListBox : public TZRKCustomImageListBox {
    ZRK_CLASS(TZRKCustomCheckListBox)
public:
    explicit TZRKCustomCheckListBox(TComponent* owner);
    ~TZRKCustomCheckListBox() override;

    bool Checked(int index) const { return State(index) == TCheckBoxState::cbChecked; }
    void SetChecked(int index, bool v);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState v);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool v);
    // Sets every item to `!unCheck`; nothing in radio mode.
    void CheckAll(bool unCheck);
    Int64 Value() const;
    void SetValue(Int64 v);
    // The user's toggle of one item (also the mouse and space bar path); nothing for an
    // index outside the items or a disabled item.
    void ToggleItem(int index);

    bool BtnAllowUnselect() const noexcept { return FBtnAllowUnselect; }
    void SetBtnAllowUnselect(bool v) noexcept { FBtnAllowUnselect = v; }
    TZRKButtonListMode BtnMode() const noexcept { return FBtnMode; }
    void SetBtnMode(TZRKButtonListMode v);
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool v) noexcept { FReadOnly = v; }
    bool BtnFlat() const noexcept { return FBtnFlat; }
    void SetBtnFlat(bool v);
    bool BtnDefault() const noexcept { return FBtnDefault; }
    void SetBtnDefault(bool v);
    Byte BtnGap() const noexcept { return FBtnGap; }
    void SetBtnGap(Byte v);
    bool SelectByClick() const noexcept { return FSelectByClick; }
    void SetSelectByClick(bool v) noexcept { FSelectByClick = v; }
    // Width of the button area in front of every item.
    int ButtonAreaWidth() const;
    // Records in existence (items whose state, flag or object was ever written).
    int RecordCount() const noexcept { return int(FItemsData.size()); }

    TNotifyEvent OnClickCheck;

    void WndProc(TMessage& m) override;

protected:
    TRect ItemContentRect(const TRect& rect) const override;
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    TObject* GetItemObject(int index) const override;
    void SetItemObject(int index, TObject* object) override;
    void ItemRemoving(int index) override;

private:
    void CheckIndex(int index) const;
    TZRKButtonListData* Record(int index) const;
    TZRKButtonListData* NeedRecord(int index);
    // Stores without repainting; true when the state changed.
    bool StoreState(int index, TCheckBoxState v);
    void InvalidateButton(int index);
    void WMLButtonDown(TMessage& m);

    bool FBtnAllowUnselect = false;
    TZRKButtonListMode FBtnMode = TZRKButtonListMode::blCheckBox;
    bool FReadOnly = false;
    bool FBtnFlat = true;
    bool FBtnDefault = true;
    Byte FBtnGap = 0;
    bool FSelectByClick = false;
    std::unordered_map<const TZRKButtonListData*, std::unique_ptr<TZRKButtonListData>> FItemsData;
};

class TZRKCheckListBox : public TZRKCustomCheckListBox {
    ZRK_CLASS(TZRKCheckListBox)
public:
    using TZRKCustomCheckListBox::TZRKCustomCheckListBox;
};

} // namespace zrk
