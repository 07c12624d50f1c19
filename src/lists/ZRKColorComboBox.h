// SPDX-License-Identifier: MIT
// The colour combo box: an owner-drawn combo box whose items are colours, each drawn as a
// swatch, a name or both (DisplayStyle).  The items are rebuilt from Options: the 16
// default and the 35 system named colours (clNone never), the custom colours of
// CustomColors ("ColorA".."ColorP" = hexadecimal RGB, "FFFFFFFF" for an empty slot) as "$"
// names, and a closing "Custom color..." entry that opens the colour dialog.  In custom
// mode the items are exactly the lines of CustomColors.  SelectedColor reads -1 when no
// colour is selected and is never applied as a colour itself; a colour without a named
// item becomes an extra "$" item before "Custom color...".  Cancelling the dialog returns
// to the last colour really selected.
#pragma once

#include "lists/ZRKComboBox.h"
#include "platform/widgets/ColorDialog.h"

#include <memory>

namespace zrk {

class TCustomIniFile;

enum class TZRKColorCBStyle : Byte { csColor, csText, csColorText, csColor3DText };
enum class TZRKColorCBOption : Byte {
    coDefaultColors,
    coSystemColors,
    coCustomColors,
    coAllowAnyColor,
    coAllowDialog
};
using TZRKColorCBOptions = TSet<TZRKColorCBOption>;
using TZRKOnColorDialogEvent = TEvent<TObject*, TColorDialog*>;

// The texts the control shows and stores.
extern const char16_t* const ZRKCustomColorItem; // "Custom color..."
extern const char16_t* const ZRKCustomColorName; // "Color" (+ a letter of ZRKCustomColorLetters)
extern const char16_t* const ZRKCustomColorLetters;

// A custom colour slot's value: hexadecimal RGB with or without "$"; false for an empty slot
// ("FFFFFFFF"), values above $FFFFFF and anything that is not hexadecimal.
bool ParseCustomColor(StringView text, TColor& color);
// A colour the control can show: not clNone and, for a system colour, a known index.
bool IsShowableColor(TColor color) noexcept;

class TZRKCustomColorComboBox : public TZRKCustomComboBox {
    ZRK_CLASS(TZRKCustomColorComboBox)
public:
    explicit TZRKCustomColorComboBox(TComponent* owner);
    ~TZRKCustomColorComboBox() override;

    TStrings* CustomColors() const noexcept { return FCustomColors.get(); }
    void SetStoredCustomColors(TStrings* v) { SetCustomColors(v); }
    void SetCustomColors(const TStrings* v);
    bool CustomMode() const noexcept { return FCustomMode; }
    void SetCustomMode(bool v);
    TZRKColorCBOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKColorCBOptions v);
    TZRKColorCBStyle DisplayStyle() const noexcept { return FDisplayStyle; }
    void SetDisplayStyle(TZRKColorCBStyle v);
    TColorDialogOptions DlgOptions() const noexcept { return FDlgOptions; }
    void SetDlgOptions(TColorDialogOptions v) noexcept { FDlgOptions = v; }
    int DlgHelpContext() const noexcept { return FContext; }
    void SetDlgHelpContext(int v) noexcept { FContext = v; }

    // -1 when nothing (or "Custom color...") is selected or the text names no colour.
    TColor SelectedColor() const;
    void SetSelectedColor(TColor v);
    String SelectedColorName() const;
    TColor GetColor(int index) const;
    String GetColorName(int index) const;

    // Rebuilds the items from the options and the custom colours.
    void Init();
    bool Execute();
    bool ExecuteEnh(TStrings* list);
    void LoadCustomColors(TCustomIniFile* ini, const String& section);
    void SaveCustomColors(TCustomIniFile* ini, const String& section);

    TZRKOnColorDialogEvent OnBeforeDialogShow, OnAfterDialogShow;

    // The colour a copy of the control shows (a data-aware descendant's current value);
    // clNone here, which leaves a copy showing the items' own colours.
    virtual TColor DataColor() { return clNone; }

    void WndProc(TMessage& m) override;

protected:
    void Select() override;
    void DropDown() override;
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;
    void Loaded() override;

private:
    void BuildItems();
    void CustomColorsChanged(TObject* sender);
    void UpdateSize();
    // Selects the colour's item (adding it when allowed); no notice.
    void SelectColor(TColor v);
    void RestoreColor(TColor v);
    bool CustomItemSelected() const;

    bool FCustomMode = false;
    std::unique_ptr<TStringList> FCustomColors;
    int FIHeight = 16;
    TZRKColorCBOptions FOptions{TZRKColorCBOption::coDefaultColors, TZRKColorCBOption::coAllowAnyColor};
    TZRKColorCBStyle FDisplayStyle = TZRKColorCBStyle::csColorText;
    TColorDialogOptions FDlgOptions;
    int FContext = 0;
    TColor FOldColor = -1; // the last colour really selected
    bool FBuilding = false;
};

class TZRKColorComboBox : public TZRKCustomColorComboBox {
    ZRK_CLASS(TZRKColorComboBox)
public:
    using TZRKCustomColorComboBox::TZRKCustomColorComboBox;
};

} // namespace zrk
