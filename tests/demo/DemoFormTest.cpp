// SPDX-License-Identifier: MIT
// The demo's main form read from its stored text: components, stored values, handlers bound
// by name, the image list's pictures, and handlers driven through automation scripts on
// the real form.
#include "demo/DemoTestEnv.h"

#include "buttons/ZRKButton.h"
#include "buttons/ZRKCheckBox.h"
#include "demo/ZRKCustomCheckListDlg.h"
#include "demo/frmZRKPageControl.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "lists/ZRKCustomCheckListBox.h"
#include "pagecontrol/ZRKPageControl.h"
#include "pagecontrol/ZRKTabSheet.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Backend.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Label.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace zrk;
using namespace zrk::test;

namespace {

struct DemoForm : DemoEnv {
    THeadlessBackend Backend;
    std::unique_ptr<TfrmZRKPageControl> D;
    std::vector<std::string> Said;
    void SetUp() override {
        DemoEnv::SetUp();
        SetBackend(&Backend);
        D.reset(CreateDemoForm(nullptr));
        D->Trace = [this](const String& s) { Said.push_back(ToUtf8(s)); };
        Application().SetMainForm(D.get());
        D->Show();
    }
    void TearDown() override {
        D.reset();
        DemoEnv::TearDown();
        SetBackend(nullptr);
    }
    // A click queued as the desktop queues it and handled by the message loop, which reports
    // a handler's error in the message box.
    void QueuedClick(int x, int y) {
        TPoint p = D->ClientToScreen({x, y});
        Backend.MouseButton(TMouseButton::mbLeft, true, p);
        Backend.MouseButton(TMouseButton::mbLeft, false, p);
        Application().ProcessMessages();
    }
    // An item chosen as the combo box reports it: selected, then the shared handler.
    void Choose(TZRKComboBox* combo, int index) {
        combo->SetItemIndex(index);
        D->ZRKComboBox1Change(combo);
    }
    TZRKPageControl* Pg() const { return static_cast<TZRKPageControl*>(D->pg); }
    std::vector<String> PageNames() const {
        std::vector<String> names;
        for (int i = 0; i < Pg()->PageCount(); ++i) names.push_back(Pg()->Pages(i)->Name());
        return names;
    }
    // Runs a script against the form to its end, as ZRK_SCRIPT would.
    void Play(const char16_t* script) {
        TScriptRunner runner;
        std::vector<std::string> errors;
        runner.Report = [&](const String& s) { errors.push_back(ToUtf8(s)); };
        runner.Load(script, u"test");
        while (runner.Step()) {
        }
        EXPECT_FALSE(runner.Failed());
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};

} // namespace

TEST_F(DemoForm, TheFormKeepsItsStoredValues) {
    EXPECT_EQ(D->Caption(), u"ZRKPageControl demo");
    EXPECT_EQ(D->Left(), 364);
    EXPECT_EQ(D->Top(), 212);
    EXPECT_EQ(D->ClientWidth(), 558);
    EXPECT_EQ(D->ClientHeight(), 445);
    EXPECT_EQ(D->Color(), TColor(-16777201));
    EXPECT_EQ(D->Font()->Name(), u"MS Sans Serif");
    EXPECT_EQ(D->Font()->Height(), -11);
    EXPECT_EQ(D->Font()->Color(), TColor(-16777208));
}

TEST_F(DemoForm, EveryPresentComponentHasItsStoredBoundsCaptionAndTabOrder) {
    struct Case {
        const char16_t* name;
        const char* cls;
        int left, top, width, height;
        const char16_t* caption; // labels and the button
    } cases[] = {
        {u"Label1", "TLabel", 409, 354, 35, 13, u"OffsetX"},
        {u"Label2", "TLabel", 409, 401, 35, 13, u"OffsetY"},
        {u"Label3", "TLabel", 10, 401, 57, 13, u"TabBKColor"},
        {u"Label4", "TLabel", 121, 401, 41, 13, u"HotColor"},
        {u"Label5", "TLabel", 121, 353, 56, 13, u"Pages color"},
        {u"Label6", "TLabel", 10, 353, 59, 13, u"Control color"},
        {u"Label7", "TLabel", 296, 355, 50, 13, u"TabHeight"},
        {u"ZRKButton1", "TZRKButton", 410, 20, 95, 25, u"Options"},
        {u"ZRKCheckBox1", "TZRKCheckBox", 409, 259, 103, 17, u"CtlXP"},
        {u"ZRKCheckBox2", "TZRKCheckBox", 409, 142, 81, 17, u"MultiLine"},
        {u"ZRKCheckBox3", "TZRKCheckBox", 409, 166, 97, 17, u"RaggedRight"},
        {u"ZRKCheckBox4", "TZRKCheckBox", 409, 286, 136, 27, u"Active Page\r\nParentBackground"},
        {u"ZRKCheckBox5", "TZRKCheckBox", 409, 189, 104, 36, u"Active Page enabled"},
        {u"ZRKComboBox1", "TZRKComboBox", 409, 55, 140, 21, nullptr},
        {u"ZRKComboBox2", "TZRKComboBox", 409, 83, 140, 21, nullptr},
        {u"ZRKComboBox3", "TZRKComboBox", 409, 112, 140, 21, nullptr},
        // The colour combo boxes take the height their colour items need.
        {u"ZRKColorComboBox1", "TZRKColorComboBox", 10, 417, 97, -1, nullptr},
        {u"ZRKColorComboBox2", "TZRKColorComboBox", 121, 417, 97, -1, nullptr},
        {u"ZRKColorComboBox3", "TZRKColorComboBox", 121, 369, 101, -1, nullptr},
        {u"ZRKColorComboBox4", "TZRKColorComboBox", 10, 369, 97, -1, nullptr},
    };
    for (const Case& c : cases) {
        auto* ctl = dynamic_cast<TControl*>(D->FindComponent(c.name));
        ASSERT_TRUE(ctl) << ToUtf8(c.name);
        EXPECT_EQ(ToUtf8(ctl->ClassName()), c.cls) << ToUtf8(c.name);
        int height = c.height < 0 ? ctl->Height() : c.height;
        EXPECT_EQ(ctl->BoundsRect(), Bounds(c.left, c.top, c.width, height)) << ToUtf8(c.name);
        EXPECT_EQ(ctl->Parent(), D.get()) << ToUtf8(c.name);
        if (c.caption) {
            EXPECT_EQ(GetStrProp(ctl, u"Caption"), c.caption) << ToUtf8(c.name);
        }
    }
    // The stored tab orders, with the gaps of the absent controls, keep the windowed
    // controls in this order.
    std::vector<TWinControl*> order;
    D->GetTabOrderList(order);
    std::vector<String> names;
    for (TWinControl* w : order)
        if (w->Parent() == D.get()) names.push_back(w->Name());
    EXPECT_EQ(names, (std::vector<String>{u"ZRKCheckBox1", u"ZRKComboBox1", u"ZRKComboBox2", u"ZRKComboBox3",
                                          u"ZRKButton1", u"ZRKCheckBox2", u"ZRKCheckBox3", u"ZRKSpinEdit1",
                                          u"ZRKSpinEdit2", u"pg", u"ZRKColorComboBox1", u"ZRKColorComboBox2",
                                          u"ZRKColorComboBox3", u"ZRKCheckBox4", u"ZRKCheckBox5",
                                          u"ZRKColorComboBox4", u"ZRKSpinEdit3"}));
    // Every check box: caption at the top left, four pixels from its glyph; two keep to one line.
    struct Box {
        TZRKCheckBox* box;
        bool multiLine;
    } boxes[] = {{D->ZRKCheckBox1, true},
                 {D->ZRKCheckBox2, false},
                 {D->ZRKCheckBox3, false},
                 {D->ZRKCheckBox4, true},
                 {D->ZRKCheckBox5, true}};
    for (const Box& b : boxes) {
        ASSERT_TRUE(b.box);
        EXPECT_EQ(GetEnumProp(b.box, u"Alignment.Alignment"), u"agTopLeft") << ToUtf8(b.box->Name());
        EXPECT_EQ(GetOrdProp(b.box, u"Alignment.Spacing"), 4) << ToUtf8(b.box->Name());
        EXPECT_EQ(GetOrdProp(b.box, u"MultiLine"), b.multiLine) << ToUtf8(b.box->Name());
    }
}

TEST_F(DemoForm, CombosHoldTheirItemsStyleAndColour) {
    struct Case {
        TZRKComboBox* combo;
        std::vector<String> items;
    } cases[] = {
        {D->ZRKComboBox1, {u"tsTabs", u"tsButtons", u"tsFlatButtons", u"tsSquareTabs", u"tsNetTabs"}},
        {D->ZRKComboBox2, {u"Clear", u"1 Item", u"3 Items", u"8 items", u"15 items"}},
        {D->ZRKComboBox3, {u"tpTop", u"tpBottom", u"tpLeft", u"tpRight"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.combo);
        std::vector<String> items;
        for (int i = 0; i < c.combo->Items().Count(); ++i) items.push_back(c.combo->Items()[i]);
        EXPECT_EQ(items, c.items) << ToUtf8(c.combo->Name());
        EXPECT_EQ(c.combo->Style(), TComboBoxStyle::csDropDownList);
        EXPECT_EQ(c.combo->Color(), TColor(16777215));
    }
    for (auto* cc :
         {D->ZRKColorComboBox1, D->ZRKColorComboBox2, D->ZRKColorComboBox3, D->ZRKColorComboBox4}) {
        ASSERT_TRUE(cc);
        EXPECT_EQ(GetSetProp(cc, u"Options"),
                  u"[coDefaultColors,coSystemColors,coAllowAnyColor,coAllowDialog]");
        EXPECT_EQ(cc->Color(), TColor(16777215));
    }
    EXPECT_EQ(D->ZRKComboBox2->ItemIndex(), -1) << "FormCreate leaves the page count unselected";
}

TEST_F(DemoForm, EventsAreBoundToTheirHandlersByName) {
    struct Case {
        const char16_t* component;
        const char16_t* event;
        const char* handler;
    } cases[] = {
        {u"frmZRKPageControl", u"OnCreate", "FormCreate"},
        {u"ZRKComboBox1", u"OnChange", "ZRKComboBox1Change"},
        {u"ZRKComboBox2", u"OnChange", "ZRKComboBox1Change"},
        {u"ZRKComboBox3", u"OnChange", "ZRKComboBox1Change"},
        {u"ZRKButton1", u"OnClick", "ZRKButton1Click"},
        {u"pg", u"OnChange", "pgChange"},
        {u"ZRKCheckBox1", u"OnChange", "ZRKCheckBox1Change"},
        {u"ZRKCheckBox2", u"OnChange", "ZRKCheckBox2Change"},
        {u"ZRKCheckBox3", u"OnChange", "ZRKCheckBox2Change"},
        {u"ZRKCheckBox4", u"OnChange", "ZRKCheckBox4Change"},
        {u"ZRKCheckBox5", u"OnChange", "ZRKCheckBox5Change"},
        {u"ZRKColorComboBox1", u"OnSelect", "ZRKColorComboBox1Select"},
        {u"ZRKColorComboBox2", u"OnSelect", "ZRKColorComboBox2Select"},
        {u"ZRKColorComboBox3", u"OnSelect", "ZRKColorComboBox3Select"},
        {u"ZRKColorComboBox4", u"OnSelect", "ZRKColorComboBox4Select"},
    };
    for (const Case& c : cases) {
        TComponent* comp = D->Name() == c.component ? D.get() : D->FindComponent(c.component);
        ASSERT_TRUE(comp) << ToUtf8(c.component);
        TMethod m = GetMethodProp(comp, c.event);
        EXPECT_EQ(m.Data, static_cast<TObject*>(D.get())) << ToUtf8(c.component);
        const TPublishedMethod* pm = FindPublishedMethod(D->ClassType(), m.Method);
        ASSERT_TRUE(pm) << ToUtf8(c.component);
        EXPECT_EQ(ToUtf8(pm->Name), c.handler) << ToUtf8(c.component);
    }
}

TEST_F(DemoForm, TheImageListHoldsNineDistinct16By16Pictures) {
    ASSERT_TRUE(D->ImageList1);
    EXPECT_EQ(D->ImageList1->Count(), 9);
    EXPECT_EQ(D->ImageList1->Width(), 16);
    EXPECT_EQ(D->ImageList1->Height(), 16);
    EXPECT_EQ(D->ImageList1->BkColor(), TColor(8388736));
    EXPECT_FALSE(D->ImageList1->Masked());
    std::set<std::vector<TColor>> pictures;
    for (int i = 0; i < 9; ++i) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        D->ImageList1->Draw(bmp.Canvas(), 0, 0, i);
        std::vector<TColor> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pixels.push_back(bmp.Canvas()->Pixel(x, y));
        pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), 9u);
}

TEST_F(DemoForm, SmallIntClamping) {
    struct Case {
        Int64 in;
        int out;
    } cases[] = {
        {5, 5},           {-4, -4},         {32767, 32767},         {32768, 32767}, {2147483647, 32767},
        {-32768, -32768}, {-32769, -32768}, {-5000000000LL, -32768}};
    for (const Case& c : cases) EXPECT_EQ(ClampSmallInt(c.in), c.out) << c.in;
}

// Chosen with the mouse and the keyboard through the script runner: the combo boxes' shared
// handler tells them apart by the sender.
TEST_F(DemoForm, ComboBoxHandlersDrivenByScript) {
    Play(u"click 478 65\nkey Down\nkey Down\nkey Enter\n"
         u"click 478 122\nkey Down\nkey Enter\n");
    EXPECT_EQ(D->ZRKComboBox1->ItemIndex(), 2);
    EXPECT_EQ(D->ZRKComboBox3->ItemIndex(), 1);
    EXPECT_EQ(GetEnumProp(D->pg, u"TabStyle"), u"tsFlatButtons");
    EXPECT_EQ(GetEnumProp(D->pg, u"TabPosition"), u"tpBottom");
    EXPECT_EQ(Said, (std::vector<std::string>{"tab style tsButtons", "tab style tsFlatButtons",
                                              "tab position tpBottom"}));
}

TEST_F(DemoForm, ColourComboHandlersSetThePageControlsColours) {
    // From the copies FormCreate selected (clBtnFace, clHighlight), one and two entries down
    // the system colours.
    Play(u"click 58 427\nkey Down\nkey Down\nkey Enter\n"
         u"click 170 427\nkey Down\nkey Enter\n");
    EXPECT_EQ(GetOrdProp(D->pg, u"TabBkColor"), -16777200) << "clBtnShadow";
    EXPECT_EQ(GetOrdProp(D->pg, u"HotColor"), -16777202) << "clHighlightText";
}

// A button style with the tabs on the side is refused: the message box tells why, the page
// control keeps its setting, the combo box its new item, and the program goes on.
TEST_F(DemoForm, AnIncompatibleStyleAndPositionIsReportedAndTheFormKeepsRunning) {
    Choose(D->ZRKComboBox1, 1); // tsButtons
    QueuedClick(478, 122);
    Backend.Key(VK_END);
    Backend.Key(VK_RETURN);
    Application().ProcessMessages();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(ToUtf8(Boxes[0]).find("Tab position incompatible with current tab style"), std::string::npos)
        << ToUtf8(Boxes[0]);
    EXPECT_EQ(GetEnumProp(D->pg, u"TabPosition"), u"tpTop");
    EXPECT_EQ(D->ZRKComboBox3->ItemIndex(), 3);
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
    QueuedClick(478, 122);
    Backend.Key(VK_HOME);
    Backend.Key(VK_DOWN);
    Backend.Key(VK_RETURN);
    Application().ProcessMessages();
    EXPECT_EQ(GetEnumProp(D->pg, u"TabPosition"), u"tpBottom");
}

// A colour combo box without a selection answers -1, which is no colour: its handler leaves
// everything alone.
TEST_F(DemoForm, NoColourChosenChangesNothing) {
    using H = void (TfrmZRKPageControl::*)(TObject*);
    struct Case {
        TZRKColorComboBox* combo;
        H handler;
    } cases[] = {
        {D->ZRKColorComboBox1, &TfrmZRKPageControl::ZRKColorComboBox1Select},
        {D->ZRKColorComboBox2, &TfrmZRKPageControl::ZRKColorComboBox2Select},
        {D->ZRKColorComboBox3, &TfrmZRKPageControl::ZRKColorComboBox3Select},
        {D->ZRKColorComboBox4, &TfrmZRKPageControl::ZRKColorComboBox4Select},
    };
    for (const Case& c : cases) {
        c.combo->SetItemIndex(-1);
        ASSERT_EQ(c.combo->SelectedColor(), TColor(-1));
        (D.get()->*c.handler)(c.combo);
    }
    EXPECT_TRUE(Said.empty()) << Said.front();
    // The same handlers with a colour do act.
    D->ZRKColorComboBox1->SetSelectedColor(TColor(255));
    D->ZRKColorComboBox1Select(D->ZRKColorComboBox1);
    EXPECT_EQ(Said, (std::vector<std::string>{"TabBkColor clRed"}));
}

// FormCreate copies the page control's settings into the option controls.
TEST_F(DemoForm, FormCreateCopiesThePageControlsSettings) {
    ASSERT_TRUE(D->pg);
    EXPECT_FALSE(D->ZRKCheckBox1->Checked()) << "stored ttmNone: not CtlXP";
    // The spin edits, when the form has them, show the offsets and the tab height.
    TControl* spins[] = {D->ZRKSpinEdit1, D->ZRKSpinEdit2, D->ZRKSpinEdit3};
    const Int64 spinValues[] = {5, 4, 0};
    for (int i = 0; i < 3; ++i)
        if (spins[i]) EXPECT_EQ(GetOrdProp(spins[i], u"Value"), spinValues[i]) << i;
    EXPECT_EQ(D->ZRKComboBox1->ItemIndex(), 0) << "tsTabs";
    EXPECT_EQ(D->ZRKComboBox3->ItemIndex(), 0) << "tpTop";
    EXPECT_EQ(D->ZRKComboBox2->ItemIndex(), -1);
    EXPECT_EQ(D->ZRKColorComboBox1->SelectedColor(), TColor(GetOrdProp(D->pg, u"TabBkColor")));
    EXPECT_EQ(D->ZRKColorComboBox2->SelectedColor(), TColor(GetOrdProp(D->pg, u"HotColor")));
    EXPECT_EQ(D->ZRKColorComboBox4->SelectedColor(), D->pg->Color());
    EXPECT_EQ(D->ZRKColorComboBox3->ItemIndex(), -1) << "left as stored";
    EXPECT_EQ(D->pg->ActiveSheet()->Name(), u"ZRKTabSheet1");
    EXPECT_TRUE(D->ZRKCheckBox4->Checked()) << "the first page's ParentBackground";
    EXPECT_FALSE(D->ZRKCheckBox5->Checked()) << "left as stored until the first page change";
    // The stored page control itself.
    struct Case {
        const char16_t* prop;
        Int64 value;
    } cases[] = {{u"OffsetX", 5},  {u"OffsetY", 4},     {u"TabHeight", 0}, {u"MinTabWidth", 0},
                 {u"HotTrack", 1}, {u"RaggedRight", 0}, {u"MultiLine", 0}, {u"StartFirstPage", 0},
                 {u"Options", 47}, {u"ThemeMode", 0},   {u"TabStyle", 0},  {u"TabPosition", 0}};
    for (const Case& c : cases) EXPECT_EQ(GetOrdProp(D->pg, c.prop), c.value) << ToUtf8(c.prop);
    EXPECT_EQ(PageNames(),
              (std::vector<String>{u"ZRKTabSheet1", u"ZRKTabSheet2", u"ZRKTabSheet3", u"ZRKTabSheet4"}));
}

// The check boxes toggle the page control's flags whatever they show; the page change feeds
// two of them back.
TEST_F(DemoForm, CheckBoxHandlersAndThePageChange) {
    struct Case {
        const char* what;
        int x, y;
        const char16_t* prop;
        Int64 after;
    } cases[] = {
        {"CtlXP on", 417, 267, u"CtlXP", 1},          {"CtlXP off again", 417, 267, u"CtlXP", 0},
        {"MultiLine", 417, 150, u"MultiLine", 1},     {"RaggedRight", 417, 174, u"RaggedRight", 1},
        {"MultiLine off", 417, 150, u"MultiLine", 0},
    };
    for (const Case& c : cases) {
        Play((u"click " + Num(c.x) + u" " + Num(c.y) + u"\n").c_str());
        EXPECT_EQ(GetOrdProp(D->pg, c.prop), c.after) << c.what;
    }
    EXPECT_EQ(GetEnumProp(D->pg, u"ThemeMode"), u"ttmNone") << "toggled twice: classic again";
    auto* first = Pg()->Pages(0);
    Play(u"click 417 299\n"); // the two-line check box: checked by FormCreate, now unchecked
    EXPECT_FALSE(first->ParentBackground());
    Play(u"click 417 207\n"); // "Active Page enabled": unchecked as stored, now checked
    EXPECT_TRUE(first->TabEnabled());
    Play(u"click 417 207\n");
    EXPECT_FALSE(first->TabEnabled());
    // A click on the second tab (the others lie beyond the scroll buttons) sets both boxes
    // from the new page.
    TPaintCycle::UpdateAll(); // the tabs are placed by the paint
    TRect tab = Pg()->TabRect(1);
    Click(Pg(), (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    ASSERT_EQ(Pg()->ActivePage(), Pg()->Pages(1));
    EXPECT_EQ(D->ZRKCheckBox4->Checked(), Pg()->Pages(1)->ParentBackground());
    EXPECT_TRUE(D->ZRKCheckBox5->Checked());
}

TEST_F(DemoForm, PageCountsMakeNamedPagesAndSelectTheFirst) {
    struct Case {
        int item;
        int count;
    } cases[] = {{4, 15}, {1, 1}, {3, 8}, {2, 3}, {0, 0}};
    for (const Case& c : cases) {
        Choose(D->ZRKComboBox2, c.item);
        std::vector<String> want;
        for (int i = 0; i < c.count; ++i) want.push_back(u"Page" + Num(i));
        EXPECT_EQ(PageNames(), want) << c.item;
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(Pg()->Pages(i)->Caption(), want[size_t(i)]);
        EXPECT_EQ(Pg()->ActivePage(), c.count ? Pg()->Pages(0) : nullptr) << c.item;
        EXPECT_EQ(D->FindComponent(u"ZRKTabSheet1"), nullptr) << "the stored pages are freed";
    }
    // Without pages the page check boxes change nothing.
    Play(u"click 417 299\nclick 417 207\n");
    EXPECT_EQ(Pg()->ActivePage(), nullptr);
}

// Only the first nine tabs show a picture: the list has nine.
TEST_F(DemoForm, FifteenItemsShowImagesOnTheFirstNineTabs) {
    Choose(D->ZRKComboBox2, 4);
    SetOrdProp(D->pg, u"MultiLine", 1); // every tab placed
    TPaintCycle::UpdateAll();
    // The main colour of each picture as the list draws it: the most frequent one that is
    // neither the background's nor the outline's black.
    std::vector<TColor> centre;
    for (int i = 0; i < 9; ++i) {
        TBitmap bmp;
        bmp.SetSize(16, 16);
        D->ImageList1->Draw(bmp.Canvas(), 0, 0, i);
        TColor empty = bmp.Canvas()->Pixel(0, 0); // the corner is the list's background
        std::map<TColor, int> counts;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ++counts[bmp.Canvas()->Pixel(x, y)];
        counts.erase(empty);
        counts.erase(TColor(0));
        auto best = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(best, counts.end());
        centre.push_back(best->first);
    }
    ASSERT_EQ(std::set<TColor>(centre.begin(), centre.end()).size(), 9u);
    HBITMAP shot = CaptureControl(Pg());
    auto contains = [&](const TRect& r, TColor c) {
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const Byte* p = shot->Row(y) + 4 * x;
                if (TColor(p[2] | (p[1] << 8) | (p[0] << 16)) == c) return true;
            }
        return false;
    };
    for (int i = 0; i < 15; ++i) {
        TRect r = Pg()->TabRect(i);
        ASSERT_FALSE(r.IsEmpty()) << i;
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(contains(r, centre[size_t(k)]), k == i) << "tab " << i << " colour " << k;
    }
    DeleteObject(shot);
}

TEST_F(DemoForm, AltAChoosesTheFirstStoredPage) {
    Pg()->SetActivePageIndex(2);
    ASSERT_EQ(Pg()->ActivePage()->Name(), u"ZRKTabSheet3");
    Play(u"key Alt+A\n");
    EXPECT_EQ(Pg()->ActivePage()->Name(), u"ZRKTabSheet1");
}

// The active page freed with the others: selecting any stored page first, then a new count.
TEST_F(DemoForm, ANewPageCountAfterAnySelectedPage) {
    for (int selected : {1, 2, 3}) {
        for (int item : {2, 0, 4}) {
            D.reset(CreateDemoForm(nullptr));
            D->Show();
            Pg()->SetActivePageIndex(selected);
            Choose(D->ZRKComboBox2, item);
            int count = DemoPageCounts[item];
            EXPECT_EQ(Pg()->PageCount(), count) << selected << " " << item;
            EXPECT_EQ(Pg()->ActivePage(), count ? Pg()->Pages(0) : nullptr) << selected << " " << item;
            if (count) EXPECT_TRUE(Pg()->Pages(0)->Visible());
        }
    }
}

// The Options dialog answered by clicks while it runs.
TEST_F(DemoForm, OptionsDialogEditsTheTabOptions) {
    struct Case {
        const char* what;
        std::vector<const char16_t*> clicks;
        Int64 options;
    } cases[] = {
        {"Cancel changes nothing", {u"U", u"Cancel"}, 47},
        {"all unchecked then Ok: the empty set", {u"U", u"Ok"}, 0},
        {"all checked", {u"C", u"Ok"}, 63},
    };
    for (const Case& c : cases) {
        std::vector<String> items;
        int width = 0;
        Modal(
            [&](TForm* f) {
                width = f->ClientWidth();
                auto* l = dynamic_cast<TZRKCheckListBox*>(f->FindComponent(u"List"));
                for (int i = 0; i < l->Count(); ++i) items.push_back(l->Items()[i]);
            },
            c.clicks);
        QueuedClick(457, 32);
        EXPECT_EQ(GetOrdProp(D->pg, u"Options"), c.options) << c.what;
        EXPECT_EQ(items,
                  (std::vector<String>{u"toCloseButton", u"toNoTabIfEmpty", u"toShowBorder",
                                       u"toShowFocusRect", u"toMouseWheelSupport", u"toShowAccelChar"}))
            << c.what;
        EXPECT_EQ(width, 280) << c.what;
        SetOrdProp(D->pg, u"Options", 47);
    }
}

// The position dialog of an enumeration: radio buttons, and the index written back.
TEST_F(DemoForm, TabPositionThroughTheDialogGetsRadioButtons) {
    bool radio = false, side = true;
    Modal(
        [&](TForm* f) {
            auto* l = dynamic_cast<TZRKCheckListBox*>(f->FindComponent(u"List"));
            radio = l->BtnMode() == TZRKButtonListMode::blRadioButton;
            side = f->FindComponent(u"C") != nullptr;
            TRect r = l->ItemRect(1);
            Click(l, r.Left + 30, (r.Top + r.Bottom) / 2);
        },
        {u"Ok"});
    EXPECT_TRUE(ZRKCPSelectValueDlg(D->pg, u"TabPosition", TZRKThemeMode::ttmPlatform));
    EXPECT_TRUE(radio);
    EXPECT_FALSE(side);
    EXPECT_EQ(GetEnumProp(D->pg, u"TabPosition"), u"tpBottom");
}

// The four stored pages with their captions, colours and controls, each on its own parent.
TEST_F(DemoForm, TheStoredPagesHoldTheirControls) {
    struct Page {
        const char16_t* name;
        const char16_t* caption;
        TColor color;
    } pages[] = {{u"ZRKTabSheet1", u"ZRKT&abSheet1", TColor(-16777192)},
                 {u"ZRKTabSheet2", u"ZRKTabSheet2", TColor(8421504)},
                 {u"ZRKTabSheet3", u"ZRKTabSheet3", TColor(12632256)},
                 {u"ZRKTabSheet4", u"ZRKTabSheet4", TColor(-16777201)}};
    for (int i = 0; i < 4; ++i) {
        auto* p = Pg()->Pages(i);
        EXPECT_EQ(p->Name(), pages[i].name);
        EXPECT_EQ(p->Caption(), pages[i].caption);
        EXPECT_EQ(p->Color(), pages[i].color) << i;
        EXPECT_EQ(GetEnumProp(p, u"Bevel.Mode"), u"bmCustom") << i;
    }
    struct Child {
        const char16_t* name;
        const char* cls;
        const char16_t* parent;
        int left, top, width, height;
    } children[] = {
        {u"ZRKCheckBox", "TZRKCheckBox", u"ZRKTabSheet1", 40, 198, 105, 17},
        {u"ZRKRadioGroup1", "TZRKRadioGroup", u"ZRKTabSheet1", 32, 44, 178, 98},
        {u"ZRKButton3", "TZRKButton", u"ZRKTabSheet1", 100, 162, 75, 24},
        {u"ZRKRadioButton1", "TZRKRadioButton", u"ZRKTabSheet1", 224, 45, 105, 17},
        {u"ZRKCheckGroup1", "TZRKCheckGroup", u"ZRKTabSheet1", 200, 181, 151, 91},
        {u"ZRKSimplePanel1", "TZRKSimplePanel", u"ZRKTabSheet1", 248, 96, 89, 57},
        {u"ZRKGroupBox2", "TZRKGroupBox", u"ZRKTabSheet1", 32, 224, 161, 57},
        {u"ZRKCheckBox6", "TZRKCheckBox", u"ZRKGroupBox2", 16, 24, 105, 17},
        {u"ZRKButton2", "TZRKButton", u"ZRKTabSheet2", 24, 24, 75, 25},
        {u"ZRKGroupBox1", "TZRKGroupBox", u"ZRKTabSheet2", 29, 73, 168, 101},
        {u"ZRKRadioButton2", "TZRKRadioButton", u"ZRKGroupBox1", 29, 38, 105, 17},
        {u"ZRKSpeedButton1", "TZRKSpeedButton", u"ZRKTabSheet3", 16, 24, 121, 22},
    };
    for (const Child& c : children) {
        auto* ctl = dynamic_cast<TControl*>(D->FindComponent(c.name));
        ASSERT_TRUE(ctl) << ToUtf8(c.name);
        EXPECT_EQ(ToUtf8(ctl->ClassName()), c.cls) << ToUtf8(c.name);
        ASSERT_TRUE(ctl->Parent()) << ToUtf8(c.name);
        EXPECT_EQ(ctl->Parent()->Name(), c.parent) << ToUtf8(c.name);
        EXPECT_EQ(ctl->BoundsRect(), Bounds(c.left, c.top, c.width, c.height)) << ToUtf8(c.name);
    }
    EXPECT_EQ(GetOrdProp(D->FindComponent(u"ZRKCheckGroup1"), u"Value"), -1);
    EXPECT_EQ(GetStrProp(D->FindComponent(u"ZRKSpeedButton1"), u"Caption"), u"ZRKSpeedButton");
}

// The control tree dumped by the script before and after the option controls are used.
TEST_F(DemoForm, ScriptedSessionComparedThroughTheDump) {
    std::string dir = testing::TempDir();
    String before = Utf8ToString(dir + "demo-before.json"), after = Utf8ToString(dir + "demo-after.json");
    Play((u"dump " + before +
          u"\n"
          u"click 478 93\nkey End\nkey Enter\n"   // 15 items
          u"click 478 65\nkey Down\nkey Enter\n"  // tsButtons
          u"click 478 122\nkey Down\nkey Enter\n" // tpBottom
          u"click 417 150\n"                      // MultiLine
          u"dump " +
          after + u"\n")
             .c_str());
    auto read = [](const String& file) {
        std::ifstream in(ToUtf8(file));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string a = read(before), b = read(after);
    EXPECT_NE(a.find(R"("captions":["ZRKT&abSheet1","ZRKTabSheet2","ZRKTabSheet3","ZRKTabSheet4"])"),
              std::string::npos)
        << a;
    EXPECT_NE(a.find(R"("tabPosition":"tpTop","style":"tsTabs")"), std::string::npos) << a;
    EXPECT_NE(a.find(R"("multiLine":false)"), std::string::npos) << a;
    std::string pages;
    for (int i = 0; i < 15; ++i) pages += std::string(i ? "," : "") + "\"Page" + std::to_string(i) + "\"";
    EXPECT_NE(b.find("\"captions\":[" + pages + "]"), std::string::npos) << b;
    EXPECT_NE(b.find(R"("tabPosition":"tpBottom","style":"tsButtons")"), std::string::npos) << b;
    EXPECT_NE(b.find(R"("multiLine":true)"), std::string::npos) << b;
    EXPECT_NE(b.find(R"("tabIndex":0)"), std::string::npos) << b;
}

// The spin edits write the offsets and the tab height, clamped to the SmallInt range the page
// control stores them in (a spin edit's own range may be wider).
TEST_F(DemoForm, SpinEditsSetOffsetsAndTabHeightWithinSmallInt) {
    using H = void (TfrmZRKPageControl::*)(TObject*);
    struct Case {
        TControl* spin;
        H handler;
        const char16_t* prop;
        Int64 value, expected;
    } cases[] = {
        {D->ZRKSpinEdit1, &TfrmZRKPageControl::ZRKSpinEdit1Change, u"OffsetX", 7, 7},
        {D->ZRKSpinEdit1, &TfrmZRKPageControl::ZRKSpinEdit1Change, u"OffsetX", 40000, 32767},
        {D->ZRKSpinEdit1, &TfrmZRKPageControl::ZRKSpinEdit1Change, u"OffsetX", -40000, -32768},
        {D->ZRKSpinEdit2, &TfrmZRKPageControl::ZRKSpinEdit2Change, u"OffsetY", 9, 9},
        {D->ZRKSpinEdit2, &TfrmZRKPageControl::ZRKSpinEdit2Change, u"OffsetY", 70000, 32767},
        {D->ZRKSpinEdit3, &TfrmZRKPageControl::ZRKSpinEdit3Change, u"TabHeight", 30, 30},
        {D->ZRKSpinEdit3, &TfrmZRKPageControl::ZRKSpinEdit3Change, u"TabHeight", 99999, 32767},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.spin);
        SetOrdProp(c.spin, u"MinValue", -1000000);
        SetOrdProp(c.spin, u"MaxValue", 1000000);
        SetOrdProp(c.spin, u"Value", c.value);
        ASSERT_EQ(GetOrdProp(c.spin, u"Value"), c.value) << ToUtf8(c.prop) << " " << c.value;
        (D.get()->*c.handler)(c.spin);
        EXPECT_EQ(GetOrdProp(D->pg, c.prop), c.expected) << ToUtf8(c.prop) << " " << c.value;
    }
}

// Tab walks the form's controls in their stored tab order (pg first, as the stored form
// makes it active, then into its active page), Shift+Tab walks back.
TEST_F(DemoForm, TabAndShiftTabFollowTheStoredTabOrder) {
    auto active = [&] { return D->ActiveControl() ? ToUtf8(D->ActiveControl()->Name()) : std::string("-"); };
    std::vector<std::string> onForm{active()}, onPage;
    for (int i = 0; i < 20; ++i) {
        Play(u"key Tab\n");
        TWinControl* c = D->ActiveControl();
        ASSERT_TRUE(c);
        (c->Parent() == D.get() ? onForm : onPage).push_back(active());
    }
    EXPECT_EQ(onForm, (std::vector<std::string>{
                          "pg", "ZRKColorComboBox1", "ZRKColorComboBox2", "ZRKColorComboBox3", "ZRKCheckBox4",
                          "ZRKCheckBox5", "ZRKColorComboBox4", "ZRKSpinEdit3", "ZRKCheckBox1", "ZRKComboBox1",
                          "ZRKComboBox2", "ZRKComboBox3", "ZRKButton1", "ZRKCheckBox2", "ZRKCheckBox3",
                          "ZRKSpinEdit1", "ZRKSpinEdit2", "pg"}));
    // Between pg and the colour combos: the first page's tab stops in their order (the radio
    // buttons are unchecked and so no tab stops).
    EXPECT_EQ(onPage, (std::vector<std::string>{"ZRKCheckBox", "ZRKButton3", "ZRKCheckBox6"}));
    D->SetActiveControl(D->ZRKComboBox1);
    Play(u"key Shift+Tab\n");
    EXPECT_EQ(active(), "ZRKCheckBox1");
    Play(u"key Shift+Tab\n");
    EXPECT_EQ(active(), "ZRKSpinEdit3");
}

// Arrows on the focused tabs and Ctrl+Tab / Ctrl+Shift+Tab from the page control or a control
// on its page change the page; from an option control Ctrl+Tab leaves the pages alone.
TEST_F(DemoForm, ArrowsOnTheTabsAndCtrlTabSwitchPages) {
    struct Step {
        const char16_t* focus; // nullptr: keep the focus where it is
        const char16_t* key;
        const char16_t* page;
    } steps[] = {
        {u"pg", u"Right", u"ZRKTabSheet2"},
        {nullptr, u"Right", u"ZRKTabSheet3"},
        {nullptr, u"Left", u"ZRKTabSheet2"},
        {nullptr, u"Ctrl+Tab", u"ZRKTabSheet3"},
        {nullptr, u"Ctrl+Shift+Tab", u"ZRKTabSheet2"},
        {u"ZRKButton2", u"Ctrl+Tab", u"ZRKTabSheet3"},
        {u"ZRKCheckBox1", u"Ctrl+Tab", u"ZRKTabSheet3"},
        {u"ZRKCheckBox1", u"Right", u"ZRKTabSheet3"},
    };
    for (const Step& s : steps) {
        if (s.focus) D->SetActiveControl(dynamic_cast<TWinControl*>(D->FindComponent(s.focus)));
        Play((u"key " + String(s.key) + u"\n").c_str());
        EXPECT_EQ(ToUtf8(Pg()->ActivePage()->Name()), ToUtf8(s.page))
            << (s.focus ? ToUtf8(s.focus) : "") << " " << ToUtf8(s.key);
    }
    EXPECT_EQ(Said.back(), "page ZRKTabSheet3") << "pgChange ran for the keyboard's page change";
}

// Seeded random mouse and key input on the whole form, queued as the desktop queues it;
// after every event one page is shown when pages exist, the active page is listed and shown,
// and every placed tab lies in the tab area.  ZRK_MONKEY_EVENTS sets the count (the default
// run is short; run 100000 in the sanitizer build), ZRK_MONKEY_SEED the seed.
TEST_F(DemoForm, MonkeyKeepsThePagesAndTabsConsistent) {
    auto env = [](const char* name, long fallback) {
        const char* v = std::getenv(name);
        return v && *v ? std::atol(v) : fallback;
    };
    const long events = env("ZRK_MONKEY_EVENTS", 1500);
    const auto seed = static_cast<unsigned>(env("ZRK_MONKEY_SEED", 24));
    std::mt19937 rng(seed);
    // Dialogs opened by a click (Options, an error's box) are closed at once.
    Application().IdleHook = [] {
        if (auto* f = dynamic_cast<TForm*>(Screen().ModalForm())) f->SetModalResult(mrCancel);
        return true;
    };
    const Word keys[] = {VK_TAB,   VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN,  VK_RETURN, VK_ESCAPE,
                         VK_SPACE, VK_HOME, VK_END,   VK_NEXT, VK_PRIOR, 'A',       '1'};
    const Word modifiers[] = {0, 0, 0, VK_SHIFT, VK_CONTROL, VK_MENU};
    std::set<std::pair<int, String>> states; // page count and active page: the run must move
    auto start = std::chrono::steady_clock::now();
    for (long n = 0; n < events; ++n) {
        TPoint p = D->ClientToScreen(
            {int(rng() % unsigned(D->ClientWidth())), int(rng() % unsigned(D->ClientHeight()))});
        switch (rng() % 4) {
        case 0:
            Backend.MouseMove(p);
            break;
        case 1:
        case 2:
            Backend.MouseMove(p);
            Backend.MouseButton(TMouseButton::mbLeft, true, p);
            Backend.MouseButton(TMouseButton::mbLeft, false, p);
            break;
        default: {
            Word mod = modifiers[rng() % std::size(modifiers)];
            if (mod) Backend.KeyDown(mod);
            Backend.Key(keys[rng() % std::size(keys)]);
            if (mod) Backend.KeyUp(mod);
        }
        }
        Clock.Advance(int(rng() % 400));
        Application().ProcessMessages();
        TPaintCycle::UpdateAll();

        auto* pg = Pg();
        int shown = 0;
        for (int i = 0; i < pg->PageCount(); ++i) shown += pg->Pages(i)->Visible();
        ASSERT_EQ(shown, pg->PageCount() ? 1 : 0) << "event " << n;
        states.insert({pg->PageCount(), pg->ActivePage() ? pg->ActivePage()->Name() : String()});
        if (auto* active = pg->ActivePage()) {
            bool listed = false;
            for (int i = 0; i < pg->PageCount(); ++i) listed |= pg->Pages(i) == active;
            ASSERT_TRUE(listed) << "event " << n;
            ASSERT_TRUE(active->Visible()) << "event " << n;
        } else {
            ASSERT_EQ(pg->PageCount(), 0) << "event " << n;
        }
        const TZRKTabLayout& layout = pg->TabLayout();
        for (const TZRKTabListItem& t : layout.Tabs) {
            const TRect &r = t.pRect, &a = layout.TabArea;
            ASSERT_TRUE(r.Left >= a.Left && r.Top >= a.Top && r.Right <= a.Right && r.Bottom <= a.Bottom)
                << "event " << n << ": tab " << t.RefIndex << " [" << r.Left << "," << r.Top << "," << r.Right
                << "," << r.Bottom << "] outside [" << a.Left << "," << a.Top << "," << a.Right << ","
                << a.Bottom << "]";
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey: %ld events (seed %u) in %.2f s, %.0f events/s, %zu message boxes, %zu states\n",
                events, seed, seconds, double(events) / seconds, Boxes.size(), states.size());
    EXPECT_GE(states.size(), 6u) << "the input hardly reached the pages";
    Application().IdleHook = nullptr;
}
