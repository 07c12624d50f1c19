// SPDX-License-Identifier: MIT
// The demo's main form, "ZRKPageControl demo": a page control and a column of option
// controls whose handlers change it while it is shown.  The form is read from its stored
// text (ZRKPageControlFormText), which names this class, every component with its stored
// values and the handlers below; Loaded resolves the component fields by name and draws the
// image list's nine pictures, then FormCreate copies the page control's settings into the
// option controls.
// The page control and the spin edits are reached through their published properties, so the form reads and
// runs with whichever of them the stored text holds; a field is null when its component is absent and its
// handlers then do nothing. Spin-edit values are clamped to the SmallInt range before they reach the page
// control, and a colour combo box without a colour (-1) changes nothing.
#pragma once

#include "platform/controls/Form.h"

#include <functional>
#include <string_view>

namespace zrk {

class TImageList;
class TZRKButton;
class TZRKCheckBox;
class TZRKColorComboBox;
class TZRKComboBox;
class TZRKCustomColorComboBox;
class TZRKCustomSheet;
class TZRKCustomSheetControl;

extern const std::string_view ZRKPageControlFormText;

// The page counts of the page-count combo box's items ("Clear" .. "15 items").
inline constexpr int DemoPageCounts[] = {0, 1, 3, 8, 15};

// A SmallInt property value from a wider one.
constexpr int ClampSmallInt(Int64 v) noexcept {
    return int(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

class TfrmZRKPageControl : public TForm {
    ZRK_CLASS(TfrmZRKPageControl)
public:
    explicit TfrmZRKPageControl(TComponent* owner);

    TZRKCustomSheetControl* pg = nullptr;
    TZRKComboBox *ZRKComboBox1 = nullptr, *ZRKComboBox2 = nullptr, *ZRKComboBox3 = nullptr;
    TZRKButton* ZRKButton1 = nullptr;
    TZRKColorComboBox *ZRKColorComboBox1 = nullptr, *ZRKColorComboBox2 = nullptr,
                      *ZRKColorComboBox3 = nullptr, *ZRKColorComboBox4 = nullptr;
    TImageList* ImageList1 = nullptr;
    TZRKCheckBox *ZRKCheckBox1 = nullptr, *ZRKCheckBox2 = nullptr, *ZRKCheckBox3 = nullptr,
                 *ZRKCheckBox4 = nullptr, *ZRKCheckBox5 = nullptr;
    TControl *ZRKSpinEdit1 = nullptr, *ZRKSpinEdit2 = nullptr, *ZRKSpinEdit3 = nullptr;

    void FormCreate(TObject* sender);
    void ZRKCheckBox1Change(TObject* sender);
    void ZRKComboBox1Change(TObject* sender);
    void ZRKButton1Click(TObject* sender);
    void ZRKCheckBox2Change(TObject* sender);
    void ZRKSpinEdit1Change(TObject* sender);
    void ZRKSpinEdit2Change(TObject* sender);
    void ZRKSpinEdit3Change(TObject* sender);
    void ZRKColorComboBox1Select(TObject* sender);
    void ZRKColorComboBox2Select(TObject* sender);
    void ZRKColorComboBox3Select(TObject* sender);
    void ZRKColorComboBox4Select(TObject* sender);
    void pgChange(TObject* sender);
    void ZRKCheckBox4Change(TObject* sender);
    void ZRKCheckBox5Change(TObject* sender);

    // Told what every handler did, in words (the headless session prints it).
    std::function<void(const String&)> Trace;

protected:
    void Loaded() override;

private:
    void Say(const String& what);
    // The page control's published property `name` := value; nothing without it.
    void SetPg(const char16_t* name, Int64 value);
    Int64 Pg(const char16_t* name, Int64 fallback = 0) const;
    void PickColor(TZRKCustomColorComboBox* combo, const char16_t* property);
};

// Reads the stored form into a new TfrmZRKPageControl.
TfrmZRKPageControl* CreateDemoForm(TComponent* owner);

} // namespace zrk
