// SPDX-License-Identifier: MIT
// The demo's main form read from its stored text: components, stored values, handlers bound
// by name, the image list's pictures, and handlers driven through automation scripts on
// the real form.
#include "demo/DemoTestEnv.h"

#include "buttons/ZRKButton.h"
#include "buttons/ZRKCheckBox.h"
#include "demo/frmZRKPageControl.h"
#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKComboBox.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Backend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Label.h"

#include <set>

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
    for (TWinControl* w : order) names.push_back(w->Name());
    EXPECT_EQ(names, (std::vector<String>{u"ZRKCheckBox1", u"ZRKComboBox1", u"ZRKComboBox2", u"ZRKComboBox3",
                                          u"ZRKButton1", u"ZRKCheckBox2", u"ZRKCheckBox3",
                                          u"ZRKColorComboBox1", u"ZRKColorComboBox2", u"ZRKColorComboBox3",
                                          u"ZRKCheckBox4", u"ZRKCheckBox5", u"ZRKColorComboBox4"}));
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
        EXPECT_FALSE(b.box->Checked()) << ToUtf8(b.box->Name());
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
         u"click 478 122\nkey End\nkey Enter\n");
    EXPECT_EQ(D->ZRKComboBox1->ItemIndex(), 2);
    EXPECT_EQ(D->ZRKComboBox3->ItemIndex(), 3);
    EXPECT_EQ(Said, (std::vector<std::string>{"tab style tsButtons", "tab style tsFlatButtons",
                                              "tab position tpRight"}));
}

TEST_F(DemoForm, ColourComboHandlersNameTheChosenColour) {
    Play(u"click 58 427\nkey Down\nkey Down\nkey Enter\n"
         u"click 170 427\nkey Down\nkey Enter\n");
    EXPECT_EQ(Said,
              (std::vector<std::string>{"TabBkColor clBlack", "TabBkColor clMaroon", "HotColor clBlack"}));
}

// Without a page control on the form the Options button has nothing to edit: the error goes
// to the application's message box and the program goes on.
TEST_F(DemoForm, AnErrorInAHandlerIsReportedAndTheFormKeepsRunning) {
    if (D->pg) GTEST_SKIP() << "the page control is on the form";
    QueuedClick(457, 32);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr) << "the raising click let go of the mouse";
    EXPECT_NE(ToUtf8(Boxes[0]).find("ZRKCPSelectValueDlg: Invalid property parameter"), std::string::npos);
    QueuedClick(478, 65);
    Backend.Key(VK_DOWN);
    Backend.Key(VK_RETURN);
    Application().ProcessMessages();
    EXPECT_EQ(D->ZRKComboBox1->ItemIndex(), 1);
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
