// SPDX-License-Identifier: MIT
// List-driven groups of choice buttons: one child button per line of Items, laid out in
// Columns (filling a column top to bottom, then the next) and sharing one set of glyph,
// focus and text settings.  The radio group keeps one selected item (ItemIndex); the check
// group keeps a bit mask of its checked items (Value), so without IgnoreValue it holds at
// most 31 items and refuses a 32nd before Items changes.  The child buttons belong to the
// group and are never streamed.
#pragma once

#include "buttons/ZRKGroupBox.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/core/Event.h"
#include "platform/core/StringList.h"

#include <functional>
#include <memory>
#include <vector>

namespace zrk {

class TZRKButtonControl;
class TZRK3DCaption;
class TCustomImageList;

enum class TZRKChildHelpContextID : Byte { ciDefault, ciSameAsParent, ciAutoNumbered };
// (Sender, ButtonIndex); -1 when no single button caused the change.
using TZRKChildBtnClick = TEvent<TObject*, int>;

// The items' area of a w x h group whose bevel takes bevel pixels and whose caption band is
// caption high (0 without a caption).
TRect GroupItemsArea(TZRKGroupCaptionAlign a, int w, int h, int bevel, int caption) noexcept;
// Bounds of count items in columns over area; itemHeight < 0 shares the area's height.
std::vector<TRect> ArrangeGroupItems(const TRect& area, int count, int columns, int itemHeight,
                                     int itemOffset);

// A string list that asks before it grows, so a refused line leaves it untouched.
class TZRKGroupItems : public TStringList {
public:
    // Raises to refuse a list of newCount lines.
    std::function<void(int newCount)> CheckCount;
    int Add(const String& s) override;
    int AddObject(const String& s, TObject* object) override;
    void Insert(int index, const String& s) override;
    void InsertObject(int index, const String& s, TObject* object) override;
    void Assign(const TStrings& source) override;

private:
    void Check(int newCount) const {
        if (CheckCount) CheckCount(newCount);
    }
};

class TZRKCustomButtonGroup : public TZRKCustomGroupBox {
    ZRK_CLASS(TZRKCustomButtonGroup)
public:
    explicit TZRKCustomButtonGroup(TComponent* owner);
    ~TZRKCustomButtonGroup() override;

    TStrings* Items() const noexcept { return FItems.get(); }
    void SetItems(TStrings* v);
    int Columns() const noexcept { return FColumns; }
    void SetColumns(int v);
    int ItemHeight() const noexcept { return FItemHeight; }
    void SetItemHeight(int v);
    int ItemOffset() const noexcept { return FItemOffset; }
    void SetItemOffset(int v);
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    bool FlatGlyphs() const noexcept { return FFlatGlyphs; }
    void SetFlatGlyphs(bool v);
    bool GlyphFlat() const noexcept { return FGlyphFlat; }
    void SetGlyphFlat(bool v);
    int GlyphSize() const noexcept { return FGlyphSize; }
    void SetGlyphSize(int v);
    TZRKGlyphTextLayout* BtnAlignment() const noexcept { return FBtnAlignment.get(); }
    void SetBtnAlignment(TZRKGlyphTextLayout* v);
    TZRK3DCaption* Font3D() const noexcept { return FFont3D.get(); }
    void SetFont3D(TZRK3DCaption* v);
    bool GlyphTransparent() const noexcept { return FGlyphTransparent; }
    void SetGlyphTransparent(bool v);
    TColor GlyphTransparentColor() const noexcept { return FTransparentColor; }
    void SetGlyphTransparentColor(TColor v);
    TZRKGlyphTextFocusStyle FocusStyle() const noexcept { return FFocusStyle; }
    void SetFocusStyle(TZRKGlyphTextFocusStyle v);
    TColor FocusColor() const noexcept { return FFocusColor; }
    void SetFocusColor(TColor v);
    bool UseFocusColor() const noexcept { return FUseFocusColor; }
    void SetUseFocusColor(bool v);
    bool UseBitmap() const noexcept { return FUseBitmap; }
    void SetUseBitmap(bool v);
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool v) noexcept { FReadOnly = v; }
    // The buttons' glyph strip: image GlyphImageIndex of sub-list GlyphListIndex.
    TCustomImageList* GlyphImageList() const noexcept { return FGlyphImageList; }
    void SetGlyphImageList(TCustomImageList* v);
    int GlyphImageIndex() const noexcept { return FGlyphIndex; }
    void SetGlyphImageIndex(int v);
    int GlyphListIndex() const noexcept { return FGlyphListIndex; }
    void SetGlyphListIndex(int v);
    TZRKChildHelpContextID HelpContextBtn() const noexcept { return FID; }
    void SetHelpContextBtn(TZRKChildHelpContextID v);

    const std::vector<TZRKButtonControl*>& Buttons() const noexcept { return FButtons; }
    void RegisterButton(TZRKButtonControl* b);
    void UnRegisterButton(TZRKButtonControl* b) noexcept;
    virtual bool CanModify() { return !FReadOnly; }
    // Closes the update count without repainting; with arrange, lays the buttons out and
    // raises OnChange(Self, -1).
    void EndUpdate(bool arrange) override;
    // A button was clicked (radio) or changed (check).
    void ButtonNotice(TZRKButtonControl* b);

    TZRKChildBtnClick OnChange;
    void WndProc(TMessage& m) override;

protected:
    virtual TZRKButtonControl* CreateButton() = 0;
    virtual void SetButtonCount(int n);
    virtual void UpdateButtons();
    virtual void ItemsChanged();
    virtual void ResultFromButtons(int index) = 0;
    // Pushes the group's settings into one button.
    virtual void PushSettings(TZRKButtonControl* b, int index);
    void ArrangeButtons();
    void GlyphSettingsChanged();
    void PushToButtons(const std::function<void(TZRKButtonControl*)>& f);
    void ItemsChange(TObject* sender);
    void Loaded() override;
    void Resize() override;
    // Only with buttons of a fixed height: the caption band (or the bevel) and one line each.
    bool CanAutoSize(int& newWidth, int& newHeight) override;
    void Notification(TComponent* component, TOperation operation) override;
    int IndexOfButton(const TZRKButtonControl* b) const noexcept;
    // The group itself got the focus, from the window `from`: hand it to an item or on.
    virtual void FocusArrived(WPARAM from) = 0;
    // Hands the focus on to the next control (the previous one while Shift is held).
    void PassFocusOn();
    bool Loading() const { return HasState(TComponentStateFlag::csLoading); }
    // The group's own properties are being read: setters only store.
    bool Reading() const { return FReading || HasState(TComponentStateFlag::csReading) || Loading(); }

    std::unique_ptr<TZRKGlyphTextLayout> FBtnAlignment;
    int FItemHeight = -1;
    int FItemOffset = 4;
    int FColumns = 1;
    bool FFlatGlyphs = false;
    bool FGlyphFlat = false;
    bool FUseBitmap = false;
    bool FUseFocusColor = false;
    bool FReadOnly = false;
    std::unique_ptr<TZRK3DCaption> FFont3D;
    TZRKGlyphTextFocusStyle FFocusStyle = TZRKGlyphTextFocusStyle::fcText;
    TColor FFocusColor = clGray;
    bool FIgnoreItemCount = false;
    bool FMultiLine = true;
    bool FUpdating = false;
    bool FGlyphTransparent = false;
    bool FReading = false;
    int FResult = -1;
    WPARAM FFocusFrom = 0;
    TCustomImageList* FGlyphImageList = nullptr;
    int FGlyphIndex = 0;
    int FGlyphListIndex = 0;
    std::vector<TZRKButtonControl*> FButtons;
    std::unique_ptr<TZRKGroupItems> FItems;
    int FGlyphSize = 13;
    TColor FTransparentColor = clOlive;
    TZRKChildHelpContextID FID = TZRKChildHelpContextID::ciDefault;
};

class TZRKCustomRadioGroup : public TZRKCustomButtonGroup {
    ZRK_CLASS(TZRKCustomRadioGroup)
public:
    explicit TZRKCustomRadioGroup(TComponent* owner);

    int ItemIndex() const noexcept { return FResult; }
    void SetItemIndex(int v);

protected:
    TZRKButtonControl* CreateButton() override;
    void UpdateButtons() override;
    void ItemsChanged() override;
    void ResultFromButtons(int index) override;
    bool CaptionAccelerator() override;
    void FocusArrived(WPARAM from) override;
};

class TZRKRadioGroup : public TZRKCustomRadioGroup {
    ZRK_CLASS(TZRKRadioGroup)
public:
    using TZRKCustomRadioGroup::TZRKCustomRadioGroup;
};

class TZRKCustomCheckGroup : public TZRKCustomButtonGroup {
    ZRK_CLASS(TZRKCustomCheckGroup)
public:
    explicit TZRKCustomCheckGroup(TComponent* owner);

    // The checked items as bits 0..30.
    int Value() const noexcept { return FResult; }
    void SetValue(int v);
    bool IgnoreValue() const noexcept { return FIgnoreItemCount; }
    void SetIgnoreValue(bool v);
    int GlyphNumber() const noexcept { return FNumGlyphs; }
    void SetGlyphNumber(int v);
    bool ItemChecked(int index) const;
    void SetItemChecked(int index, bool v);

protected:
    TZRKButtonControl* CreateButton() override;
    void UpdateButtons() override;
    void PushSettings(TZRKButtonControl* b, int index) override;
    void ResultFromButtons(int index) override;
    void FocusArrived(WPARAM from) override;
    // Bits of the checked items below 31.
    int BitSum() const;
    void PushValue(int v);

    int FNumGlyphs = 3;
};

class TZRKCheckGroup : public TZRKCustomCheckGroup {
    ZRK_CLASS(TZRKCheckGroup)
public:
    using TZRKCustomCheckGroup::TZRKCustomCheckGroup;
};

} // namespace zrk
