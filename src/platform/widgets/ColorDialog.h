// SPDX-License-Identifier: MIT
// The colour dialog: 48 basic colours, 16 custom colours and, opened in full, a hue and
// saturation field with a luminosity bar and edits for hue, saturation, luminosity, red,
// green and blue.  Execute runs it modally and answers true on OK.  CustomColors holds one
// "ColorA=..." .. "ColorP=..." line per slot: the slot's colour value in hexadecimal, or
// "FFFFFFFF" for an empty slot.
#pragma once

#include "platform/controls/Form.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Color.h"

#include <array>
#include <memory>

namespace zrk {

class TButton;

enum class TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

// Hue, saturation and luminosity on the dialog's 0..240 scale (hue wraps at 240).
struct THls {
    int H = 0, L = 0, S = 0;
    bool operator==(const THls&) const = default;
};
THls ColorToHls(TColor rgb);
TColor HlsToColor(const THls& hls);

class TColorDialogForm : public TForm {
    ZRK_CLASS(TColorDialogForm)
public:
    TColorDialogForm(TComponent* owner, TColorDialogOptions options);
    ~TColorDialogForm() override;

    static constexpr int BasicCount = 48, CustomCount = 16, Columns = 8;
    static TColor BasicColor(int index);
    static constexpr TColor EmptySlot = TColor(0xFFFFFFFF);

    TColor SelectedColor() const noexcept { return FColor; }
    void SetSelectedColor(TColor c); // also picks the matching swatch, if any
    TColor CustomColor(int index) const;
    void SetCustomColor(int index, TColor c);
    bool FullOpen() const noexcept { return FFullOpen; }
    void OpenFull();

    // Where things are, in client coordinates (scripts and tests aim at them).
    static TRect BasicSwatchRect(int index);
    static TRect CustomSwatchRect(int index);
    TRect SpectrumRect() const;
    TRect LumBarRect() const;
    TButton* OkButton() const noexcept { return FOk; }
    TButton* CancelButton() const noexcept { return FCancel; }
    TButton* DefineButton() const noexcept { return FDefine; }
    TButton* AddButton() const noexcept { return FAdd; }
    // 0..5: hue, saturation, luminosity, red, green, blue.
    TWinControl* ValueEdit(int index) const { return FEdits[size_t(index)]; }
    int SelectedBasic() const noexcept { return FBasicSel; }
    int SelectedCustom() const noexcept { return FCustomSel; }

    // Called by the parts.
    void BasicClicked(int index);
    void CustomClicked(int index);
    void SpectrumPicked(int hue, int sat);
    void LumPicked(int lum);
    void EditChanged(int index);
    void AddCustom();

private:
    void ShowValues();
    void RepaintParts();

    TColorDialogOptions FOptions;
    TColor FColor = clBlack;
    THls FHls;
    std::array<TColor, CustomCount> FCustom{};
    int FBasicSel = -1, FCustomSel = -1, FNextCustom = 0;
    bool FFullOpen = false;
    bool FUpdating = false;
    TButton *FOk = nullptr, *FCancel = nullptr, *FDefine = nullptr, *FAdd = nullptr, *FHelp = nullptr;
    std::array<TWinControl*, 6> FEdits{};
    std::array<TControl*, 6> FParts{}; // the grids, spectrum, bar and preview, for repaints
    std::unique_ptr<TObject> FRelay;   // receives the button clicks
};

class TColorDialog : public TComponent {
    ZRK_CLASS(TColorDialog)
public:
    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v) noexcept { FColor = v; }
    TStrings* CustomColors() const noexcept { return FCustomColors.get(); }
    void SetCustomColors(const TStrings* v);
    TColorDialogOptions Options() const noexcept { return FOptions; }
    void SetOptions(TColorDialogOptions v) noexcept { FOptions = v; }
    int HelpContext() const noexcept { return FHelpContext; }
    void SetHelpContext(int v) noexcept { FHelpContext = v; }

    // Runs the dialog; true when it closed with OK (Color and CustomColors then hold the
    // choice).
    virtual bool Execute();
    // The dialog form while Execute runs, else nullptr.
    TColorDialogForm* Form() const noexcept { return FForm; }

    TNotifyEvent OnShow, OnClose;

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
    TColorDialogOptions FOptions;
    int FHelpContext = 0;
    TColorDialogForm* FForm = nullptr;
};

} // namespace zrk
