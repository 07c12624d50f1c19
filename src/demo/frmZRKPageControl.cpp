// SPDX-License-Identifier: MIT
#include "demo/frmZRKPageControl.h"

#include "bases/ZRKPanel.h"
#include "buttons/ZRKButton.h"
#include "buttons/ZRKButtonGroup.h"
#include "buttons/ZRKCheckBox.h"
#include "buttons/ZRKGroupBox.h"
#include "buttons/ZRKSpeedButton.h"
#include "demo/ZRKCustomCheckListDlg.h"
#include "edits/ZRKSpinEdit.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "pagecontrol/ZRKPageControl.h"
#include "pagecontrol/ZRKTabControl.h"
#include "pagecontrol/ZRKTabSheet.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Label.h"

#include <string>

namespace zrk {

using F = TfrmZRKPageControl;
// Publishes each event handler under the name the stored form text uses for it, so the reader can
// bind the text's event references to these member functions; a handler left out here cannot be
// bound from the text.
ZRK_CLASS_IMPL_PUBLISHED(TfrmZRKPageControl, TForm, &ComponentFactory<TfrmZRKPageControl>) {
    P.Method<&F::FormCreate>(u"FormCreate");
    P.Method<&F::ZRKCheckBox1Change>(u"ZRKCheckBox1Change");
    P.Method<&F::ZRKComboBox1Change>(u"ZRKComboBox1Change");
    P.Method<&F::ZRKButton1Click>(u"ZRKButton1Click");
    P.Method<&F::ZRKCheckBox2Change>(u"ZRKCheckBox2Change");
    P.Method<&F::ZRKSpinEdit1Change>(u"ZRKSpinEdit1Change");
    P.Method<&F::ZRKSpinEdit2Change>(u"ZRKSpinEdit2Change");
    P.Method<&F::ZRKSpinEdit3Change>(u"ZRKSpinEdit3Change");
    P.Method<&F::ZRKColorComboBox1Select>(u"ZRKColorComboBox1Select");
    P.Method<&F::ZRKColorComboBox2Select>(u"ZRKColorComboBox2Select");
    P.Method<&F::ZRKColorComboBox3Select>(u"ZRKColorComboBox3Select");
    P.Method<&F::ZRKColorComboBox4Select>(u"ZRKColorComboBox4Select");
    P.Method<&F::pgChange>(u"pgChange");
    P.Method<&F::ZRKCheckBox4Change>(u"ZRKCheckBox4Change");
    P.Method<&F::ZRKCheckBox5Change>(u"ZRKCheckBox5Change");
}

namespace {

// Decimal text of v, converted from the UTF-8 of std::to_string: 12 gives "12", -3 gives "-3".
String Dec(Int64 v) {
    return Utf8ToString(std::to_string(v));
}

// Reads any ordinal published property by name, so callers need not know the object's class; a
// null object or one without that property yields fallback.
Int64 OrdOf(const TObject* o, const char16_t* name, Int64 fallback) {
    const TPropInfo* p = o ? GetPropInfo(o, name) : nullptr;
    return p ? GetOrdProp(o, *p) : fallback;
}

// Writes an ordinal published property by name; a null object or a missing property makes this a
// silent no-op.
void SetOrdOf(TObject* o, const char16_t* name, Int64 v) {
    if (const TPropInfo* p = o ? GetPropInfo(o, name) : nullptr) SetOrdProp(o, *p, v);
}

// Nine 16 x 16 pictures on the list's purple: coloured shapes a user tells apart at a glance.
void DrawImages(TImageList* list) {
    const TColor colours[9] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clAqua, clNavy, clOlive, clTeal};
    for (int i = 0; i < 9; ++i) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        TCanvas& c = *bmp.Canvas();
        c.Brush().SetColor(clPurple);
        c.FillRect(Rect(0, 0, 16, 16));
        c.Brush().SetColor(colours[i]);
        c.Pen().SetColor(clBlack);
        // The shape cycles with i % 3 through circle, square and triangle, while the colour and
        // digit change every step: i = 4 draws picture "5" as a fuchsia square.
        switch (i % 3) {
        case 0:
            c.Ellipse(1, 1, 15, 15);
            break;
        case 1:
            c.Rectangle(2, 2, 14, 14);
            break;
        default: {
            TPoint tri[3] = {{8, 1}, {15, 14}, {1, 14}};
            c.Polygon(tri, 3);
        }
        }
        c.Font().SetColor(clBlack);
        // A clear brush keeps TextOut from painting a filled box behind the digit over the shape.
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.TextOut(5, 2, Dec(i + 1));
        list->Add(&bmp, nullptr);
    }
}

} // namespace

// Nothing is built here; the component fields are filled by Loaded once the stored text has been
// read.
TfrmZRKPageControl::TfrmZRKPageControl(TComponent* owner) : TForm(owner) {}

TfrmZRKPageControl* CreateDemoForm(TComponent* owner) {
    // The classes the stored text names, registered for the reader.
    RegisterClasses(
        {&TLabel::StaticClass(), &TImageList::StaticClass(), &TZRKButton::StaticClass(),
         &TZRKSpeedButton::StaticClass(), &TZRKComboBox::StaticClass(), &TZRKColorComboBox::StaticClass(),
         &TZRKTabSheet::StaticClass(), &TZRKSimplePanel::StaticClass(), &TZRKCheckBox::StaticClass(),
         &TZRKRadioButton::StaticClass(), &TZRKRadioGroup::StaticClass(), &TZRKCheckGroup::StaticClass(),
         &TZRKGroupBox::StaticClass(), &TZRKPageControl::StaticClass(), &TZRKSpinEdit::StaticClass()});
    // The registration above has to come first, because the reader creates each component from the
    // class name written in the text.
    return CreateFormFromData<TfrmZRKPageControl>(owner, ZRKPageControlFormText);
}

// Each field is resolved by name with dynamic_cast, so a component that is absent, or stored as
// another class, leaves its field null and its handlers inert.
void TfrmZRKPageControl::Loaded() {
    auto find = [this](const char16_t* name) { return FindComponent(name); };
    pg = dynamic_cast<TZRKCustomSheetControl*>(find(u"pg"));
    ZRKComboBox1 = dynamic_cast<TZRKComboBox*>(find(u"ZRKComboBox1"));
    ZRKComboBox2 = dynamic_cast<TZRKComboBox*>(find(u"ZRKComboBox2"));
    ZRKComboBox3 = dynamic_cast<TZRKComboBox*>(find(u"ZRKComboBox3"));
    ZRKButton1 = dynamic_cast<TZRKButton*>(find(u"ZRKButton1"));
    ZRKColorComboBox1 = dynamic_cast<TZRKColorComboBox*>(find(u"ZRKColorComboBox1"));
    ZRKColorComboBox2 = dynamic_cast<TZRKColorComboBox*>(find(u"ZRKColorComboBox2"));
    ZRKColorComboBox3 = dynamic_cast<TZRKColorComboBox*>(find(u"ZRKColorComboBox3"));
    ZRKColorComboBox4 = dynamic_cast<TZRKColorComboBox*>(find(u"ZRKColorComboBox4"));
    ImageList1 = dynamic_cast<TImageList*>(find(u"ImageList1"));
    TZRKCheckBox** checks[] = {&ZRKCheckBox1, &ZRKCheckBox2, &ZRKCheckBox3, &ZRKCheckBox4, &ZRKCheckBox5};
    // Builds the names "ZRKCheckBox1" to "ZRKCheckBox5" from i + 1, matching the field order in
    // checks.
    for (int i = 0; i < 5; ++i)
        *checks[i] = dynamic_cast<TZRKCheckBox*>(find((u"ZRKCheckBox" + Dec(i + 1)).c_str()));
    // The spin edits are kept as plain TControl and only ever reached through their published
    // "Value" property.
    TControl** spins[] = {&ZRKSpinEdit1, &ZRKSpinEdit2, &ZRKSpinEdit3};
    for (int i = 0; i < 3; ++i)
        *spins[i] = dynamic_cast<TControl*>(find((u"ZRKSpinEdit" + Dec(i + 1)).c_str()));
    // Pictures are drawn only into an empty list, so images already held by the stored text are
    // kept.
    if (ImageList1 && ImageList1->Count() == 0) DrawImages(ImageList1);
    // This must stay last: OnCreate (FormCreate) runs inside it and reads the fields resolved
    // above.
    TForm::Loaded(); // runs OnCreate
}

// Trace is optional; without it every report is dropped.
void TfrmZRKPageControl::Say(const String& what) {
    if (Trace) Trace(what);
}

void TfrmZRKPageControl::SetPg(const char16_t* name, Int64 value) {
    SetOrdOf(pg, name, value);
}

Int64 TfrmZRKPageControl::Pg(const char16_t* name, Int64 fallback) const {
    return OrdOf(pg, name, fallback);
}

// Without pg, each Pg call returns 0, so check box 1 starts unchecked and the spin edits start at
// 0.
void TfrmZRKPageControl::FormCreate(TObject*) {
    if (ZRKCheckBox1) ZRKCheckBox1->SetChecked(Pg(u"CtlXP") != 0);
    SetOrdOf(ZRKSpinEdit1, u"Value", Pg(u"OffsetX"));
    SetOrdOf(ZRKSpinEdit2, u"Value", Pg(u"OffsetY"));
    SetOrdOf(ZRKSpinEdit3, u"Value", Pg(u"TabHeight"));
    if (pg) {
        if (ZRKColorComboBox1) ZRKColorComboBox1->SetSelectedColor(TColor(Pg(u"TabBkColor")));
        if (ZRKColorComboBox2) ZRKColorComboBox2->SetSelectedColor(TColor(Pg(u"HotColor")));
        if (ZRKColorComboBox4) ZRKColorComboBox4->SetSelectedColor(pg->Color());
    }
    if (ZRKComboBox1) ZRKComboBox1->SetItemIndex(int(Pg(u"TabStyle")));
    if (ZRKComboBox3) ZRKComboBox3->SetItemIndex(int(Pg(u"TabPosition")));
    // The page-count combo starts with no selection, since choosing an item rebuilds the pages
    // rather than showing a current property.
    if (ZRKComboBox2) ZRKComboBox2->SetItemIndex(-1);
    // A page control with no pages has no active sheet, so check box 4 is then left as stored.
    if (pg && pg->ActiveSheet() && ZRKCheckBox4)
        ZRKCheckBox4->SetChecked(pg->ActiveSheet()->ParentBackground());
}

// Toggles from the property's current value, not from the check box state, and reports the value
// read back after the write.
void TfrmZRKPageControl::ZRKCheckBox1Change(TObject*) {
    if (!pg) return;
    SetPg(u"CtlXP", !Pg(u"CtlXP"));
    Say(String(u"CtlXP ") + (Pg(u"CtlXP") ? u"on" : u"off"));
}

// One handler serves all three combo boxes and dispatches on sender; a negative ItemIndex is
// ignored for style and position.
void TfrmZRKPageControl::ZRKComboBox1Change(TObject* sender) {
    if (sender == ZRKComboBox1 && ZRKComboBox1->ItemIndex() >= 0) {
        SetPg(u"TabStyle", ZRKComboBox1->ItemIndex());
        Say(u"tab style " + ZRKComboBox1->Text());
    } else if (sender == ZRKComboBox2) {
        if (!pg) return;
        // Pages are freed before the index is checked, so "Clear" or an index outside
        // DemoPageCounts leaves no pages: index 3 instead makes 8 sheets named Page0 to Page7.
        pg->FreePages();
        int index = ZRKComboBox2->ItemIndex();
        int count = index >= 0 && index < int(std::size(DemoPageCounts)) ? DemoPageCounts[index] : 0;
        Say(u"pages freed, " + Dec(count) + u" made");
        if (count == 0) return;
        for (int i = 0; i < count; ++i) {
            auto* sheet = new TZRKTabSheet(this);
            sheet->SetName(u"Page" + Dec(i));
            pg->InsertPage(sheet, false);
        }
        // Tab controls select their first tab through TabIndex; other sheet controls select by
        // page index.
        if (auto* tabs = dynamic_cast<TZRKCustomTabControl*>(pg))
            tabs->SetTabIndex(0);
        else
            pg->SelectPageIndex(0);
    } else if (sender == ZRKComboBox3 && ZRKComboBox3->ItemIndex() >= 0) {
        SetPg(u"TabPosition", ZRKComboBox3->ItemIndex());
        Say(u"tab position " + ZRKComboBox3->Text());
    }
}

// The dialog writes pg's Options only on Ok; afterwards the property's ordinal is reported as a
// decimal number.
void TfrmZRKPageControl::ZRKButton1Click(TObject*) {
    if (ZRKCPSelectValueDlg(pg, u"Options", TZRKThemeMode::ttmPlatform))
        Say(u"options " + Dec(Pg(u"Options")));
    else
        Say(u"options dialog cancelled");
}

// Shared by check boxes 2 and 3, each mapped to its own boolean property; any other sender does
// nothing.
void TfrmZRKPageControl::ZRKCheckBox2Change(TObject* sender) {
    const char16_t* name = sender == ZRKCheckBox3   ? u"RaggedRight"
                           : sender == ZRKCheckBox2 ? u"MultiLine"
                                                    : nullptr;
    if (!name || !pg) return;
    SetPg(name, !Pg(name));
    Say(String(name) + (Pg(name) ? u" on" : u" off"));
}

// The value is read from sender rather than the field, then clamped: 40000 becomes 32767 and
// -40000 becomes -32768.
void TfrmZRKPageControl::ZRKSpinEdit1Change(TObject* sender) {
    SetPg(u"OffsetX", ClampSmallInt(OrdOf(sender, u"Value", 0)));
}

void TfrmZRKPageControl::ZRKSpinEdit2Change(TObject* sender) {
    SetPg(u"OffsetY", ClampSmallInt(OrdOf(sender, u"Value", 0)));
}

void TfrmZRKPageControl::ZRKSpinEdit3Change(TObject* sender) {
    SetPg(u"TabHeight", ClampSmallInt(OrdOf(sender, u"Value", 0)));
}

// A missing combo box is treated like a combo box without a colour, so combo is only dereferenced
// after the -1 check.
void TfrmZRKPageControl::PickColor(TZRKCustomColorComboBox* combo, const char16_t* property) {
    TColor c = combo ? combo->SelectedColor() : TColor(-1);
    if (c == TColor(-1)) return; // no colour chosen: never assigned as one
    SetPg(property, c);
    Say(String(property) + u" " + combo->SelectedColorName());
}

void TfrmZRKPageControl::ZRKColorComboBox1Select(TObject*) {
    PickColor(ZRKColorComboBox1, u"TabBkColor");
}

void TfrmZRKPageControl::ZRKColorComboBox2Select(TObject*) {
    PickColor(ZRKColorComboBox2, u"HotColor");
}

// Colours every sheet rather than one property of pg, so it cannot go through PickColor.
void TfrmZRKPageControl::ZRKColorComboBox3Select(TObject*) {
    TColor c = ZRKColorComboBox3 ? ZRKColorComboBox3->SelectedColor() : TColor(-1);
    if (c == TColor(-1) || !pg) return;
    for (TZRKCustomSheet* sheet : pg->Sheets()) sheet->SetColor(c);
    Say(u"pages color " + ZRKColorComboBox3->SelectedColorName());
}

void TfrmZRKPageControl::ZRKColorComboBox4Select(TObject*) {
    PickColor(ZRKColorComboBox4, u"Color");
}

// Copies the newly active page's state into check boxes 4 and 5; check box 5 is only updated when
// the page is a TZRKTabSheet.
void TfrmZRKPageControl::pgChange(TObject*) {
    TZRKCustomSheet* active = pg ? pg->ActiveSheet() : nullptr;
    if (!active) return;
    if (ZRKCheckBox4) ZRKCheckBox4->SetChecked(active->ParentBackground());
    auto* tab = dynamic_cast<TZRKTabSheet*>(active);
    if (tab && ZRKCheckBox5) ZRKCheckBox5->SetChecked(tab->TabEnabled());
    Say(u"page " + active->Caption());
}

// Applies check box 4's state to the active sheet only; other pages keep their own setting.
void TfrmZRKPageControl::ZRKCheckBox4Change(TObject*) {
    TZRKCustomSheet* active = pg ? pg->ActiveSheet() : nullptr;
    if (!active || !ZRKCheckBox4) return;
    active->SetParentBackground(ZRKCheckBox4->Checked());
    Say(String(u"parent background ") + (ZRKCheckBox4->Checked() ? u"on" : u"off"));
}

// Only TZRKTabSheet pages carry TabEnabled, so any other active sheet is left untouched.
void TfrmZRKPageControl::ZRKCheckBox5Change(TObject*) {
    auto* tab = dynamic_cast<TZRKTabSheet*>(pg ? pg->ActiveSheet() : nullptr);
    if (!tab || !ZRKCheckBox5) return;
    tab->SetTabEnabled(ZRKCheckBox5->Checked());
    Say(String(u"tab ") + (ZRKCheckBox5->Checked() ? u"enabled" : u"disabled"));
}

} // namespace zrk
