// SPDX-License-Identifier: MIT
// The value selection dialog: a modal form built at run time on every Execute, listing
// Items in a check list box (check boxes, or radio buttons for a single choice) with Ok,
// Cancel and an optional third button, and for check boxes the "C" (check all) and "U"
// (uncheck all) buttons beside the list.  Value is the bit mask of the checked entries (the
// index of the checked entry in radio mode) after Ok, -1 after a cancel.
// ZRKCPSelectValueDlg edits one published enumeration or set property of any object through
// such a dialog and writes the answer back; a cancel leaves the property alone.
#pragma once

#include "foundation/ZRKCustomComponent.h"
#include "platform/classes/Set.h"
#include "platform/controls/ControlTypes.h"
#include "services/ZRKApplication.h"
#include "services/ZRKThemeMode.h"

#include <memory>

namespace zrk {

class TCustomForm;
class TCustomImageList;
class TFont;
class TForm;
class TStringList;
class TZRKCheckListBox;

enum class TZRKCheckListBoxDlgOption : Byte {
    cloRadioButtons,
    cloHideBox,
    cloCheckButtons,
    cloSelectByClick,
    cloSpeedBtnFlat,
    cloUseResetButton
};
using TZRKCheckListBoxDlgOptions = TSet<TZRKCheckListBoxDlgOption>;

// The placement enumerations TZRKDlgPosition, TZRKDlgPosRel and TZRKDlgEffect are the
// application object's.

// Where a window of `size` goes inside `reference`, kept inside `desktop` (right and bottom
// edges pulled in first, then left and top never before the desktop's).  A position value
// beyond the known ones places at (0, 0) before the desktop rule.
TPoint PlaceDialog(const TRect& reference, TSize size, int position, const TRect& desktop);

class TZRKBaseDialog : public TZRKCustomComponent {
    ZRK_CLASS(TZRKBaseDialog)
public:
    explicit TZRKBaseDialog(TComponent* owner);
    ~TZRKBaseDialog() override;

    const String& CaptionTitle() const noexcept { return FCaptionTitle; }
    // Also retitles the open form.
    void SetCaptionTitle(const String& v);
    const String& CustomButton() const noexcept { return FCustomButton; }
    void SetCustomButton(const String& v) { FCustomButton = v; }
    TZRKDlgEffect Effect() const noexcept { return FEffect; }
    void SetEffect(TZRKDlgEffect v) noexcept { FEffect = v; }
    TStringList* Hints() const noexcept { return FHints.get(); }
    bool ShowHints() const noexcept { return FShowHint; }
    void SetShowHints(bool v) noexcept { FShowHint = v; }
    bool CaptionFill() const noexcept { return FFillCaption; }
    void SetCaptionFill(bool v) noexcept { FFillCaption = v; }
    Byte Colors() const noexcept { return FColors; }
    void SetColors(Byte v) noexcept { FColors = v; }
    TFont* Font() const noexcept { return FFont.get(); }
    TZRKDlgPosition Position() const noexcept { return FPosition; }
    void SetPosition(TZRKDlgPosition v) noexcept { FPosition = v; }
    TZRKDlgPosRel RelatePos() const noexcept { return FDlgPosRel; }
    void SetRelatePos(TZRKDlgPosRel v) noexcept { FDlgPosRel = v; }
    TCustomImageList* ImageList() const noexcept { return FImageList; }
    void SetImageList(TCustomImageList* v);
    int ImageIndex() const noexcept { return FImageIndex; }
    void SetImageIndex(int v) noexcept { FImageIndex = v; }
    int ListIndex() const noexcept { return FListIndex; }
    void SetListIndex(int v) noexcept { FListIndex = v; }
    TZRKThemeMode ThemeMode() const noexcept { return FThemeMode; }
    void SetThemeMode(TZRKThemeMode v) noexcept { FThemeMode = v; }
    bool ThemeGlobalMode() const noexcept { return FThemeGlobalMode; }
    void SetThemeGlobalMode(bool v) noexcept { FThemeGlobalMode = v; }
    bool CtlXP() const noexcept { return FThemeMode == TZRKThemeMode::ttmPlatform; }
    void SetCtlXP(bool v) noexcept { FThemeMode = v ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone; }
    // The form while it is shown, else nullptr.
    TForm* Dlg() const noexcept { return FOpenedDlg; }

    TNotifyEvent OnCustomize;   // the built form, before it is shown
    TNotifyEvent OnCustomClick; // the third button

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The reference rectangle of the placement rule.
    TRect ReferenceRect(const TCustomForm* aForm) const;

    TForm* FOpenedDlg = nullptr;

private:
    String FCaptionTitle;
    String FCustomButton;
    TZRKDlgEffect FEffect = TZRKDlgEffect::deNone;
    std::unique_ptr<TStringList> FHints;
    bool FShowHint = true;
    bool FFillCaption = false;
    Byte FColors = 32;
    std::unique_ptr<TFont> FFont;
    TZRKDlgPosition FPosition = TZRKDlgPosition::bpCenter;
    TZRKDlgPosRel FDlgPosRel = TZRKDlgPosRel::brScreen;
    TCustomImageList* FImageList = nullptr;
    int FImageIndex = -1;
    int FListIndex = 0;
    TZRKThemeMode FThemeMode = TZRKThemeMode::ttmPlatform;
    bool FThemeGlobalMode = false;
};

class TZRKCustomCheckListDlg : public TZRKBaseDialog {
    ZRK_CLASS(TZRKCustomCheckListDlg)
public:
    static constexpr TZRKCheckListBoxDlgOptions DefaultOptions =
        TZRKCheckListBoxDlgOptions::FromMask(0x1C); // check buttons, select by click, flat

    explicit TZRKCustomCheckListDlg(TComponent* owner);
    ~TZRKCustomCheckListDlg() override;

    TStringList* Items() const noexcept { return FItems.get(); }
    Byte Margin() const noexcept { return FMargin; }
    void SetMargin(Byte v) noexcept { FMargin = v; }
    int DefaultValue() const noexcept { return FDefaultValue; }
    void SetDefaultValue(int v) noexcept { FDefaultValue = v; }
    // The value chosen; -1 after a cancel.
    int Value() const noexcept { return FResult; }
    int ListBoxItemIndex() const noexcept { return FItemIndex; }
    void SetListBoxItemIndex(int v) noexcept { FItemIndex = v; }
    int ListBoxItemHeight() const noexcept { return FItemHeight; }
    void SetListBoxItemHeight(int v) noexcept { FItemHeight = v; }
    int Width() const noexcept { return FWidth; }
    void SetWidth(int v) noexcept { FWidth = v; }
    int ListBoxWidth() const noexcept { return FListWidth; }
    void SetListBoxWidth(int v) noexcept { FListWidth = v; }
    int ListBoxShowItems() const noexcept { return FListHeight; }
    void SetListBoxShowItems(int v) noexcept { FListHeight = v; }
    TZRKCheckListBoxDlgOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKCheckListBoxDlgOptions v) noexcept { FOptions = v; }
    const String& Prompt() const noexcept { return FPrompt; }
    void SetPrompt(const String& v) { FPrompt = v; }
    // The list of the open dialog, else nullptr.
    TZRKCheckListBox* CheckListBox() const noexcept { return FList; }

    bool Execute() { return ExecuteEnh(nullptr); }
    // Raises EInvalidOperation without entries; places the form over aForm when given.
    bool ExecuteEnh(TCustomForm* aForm);
    bool DisplayOptionsDlg(const String& caption, const String& prompt, const TStrings& options, int& value);
    bool DisplayOptionsDlg(const TStrings& options, int& value);

private:
    std::unique_ptr<TForm> BuildForm(TCustomForm* aForm);
    void CheckAllClick(TObject* sender);
    void UncheckAllClick(TObject* sender);

    std::unique_ptr<TStringList> FItems;
    Byte FMargin = 3;
    int FDefaultValue = 0;
    int FResult = -1;
    int FItemIndex = -1;
    int FItemHeight = 16;
    int FWidth = -1;
    int FListWidth = -1;
    int FListHeight = -1;
    TZRKCheckListBoxDlgOptions FOptions = DefaultOptions;
    String FPrompt;
    TZRKCheckListBox* FList = nullptr;
};

// Edits the published enumeration (radio buttons) or set (check boxes) property `propName`
// of `control`; true when the user answered Ok and the property was written.  Raises
// EPropertyError "ZRKCPSelectValueDlg: Invalid property parameter" for any other property.
bool ZRKCPSelectValueDlg(TObject* control, StringView propName, TZRKThemeMode themeMode);

} // namespace zrk
