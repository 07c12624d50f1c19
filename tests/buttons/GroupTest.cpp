// SPDX-License-Identifier: MIT
// Radio and check groups and the group box: item geometry worked out by hand, ItemIndex and
// Value edges, the 31-item limit of the check mask, clicks and keys through the real input
// dispatcher, and the group box's frame gap on all four caption sides in pixels.
#include "../platform/controls/ControlTestEnv.h"
#include "buttons/ZRKButtonGroup.h"
#include "buttons/ZRKCheckBox.h"
#include "paint/ZRKBevel.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <memory>
#include <string>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;
using GA = TZRKGroupCaptionAlign;

// Items fill columns top to bottom. Column k starts at 14 + 57k, and item i sits in column i / 3,
// row i mod 3. Item 6 is therefore column 2, row 0: (128, 22, 185, 54).
TEST(GroupGeometry, SevenItemsInThreeColumnsFillColumnsTopToBottom) {
    // Area 180 x 100 at (10, 20), item offset 4: rows = 3, column width 176 / 3 - 1 = 57,
    // item height 98 / 3 = 32, first top 20 + 1 + (32 mod 3) / 2 = 22.
    const std::vector<TRect> r = ArrangeGroupItems({10, 20, 190, 120}, 7, 3, -1, 4);
    const TRect expected[] = {{14, 22, 71, 54},  {14, 54, 71, 86},   {14, 86, 71, 118}, {71, 22, 128, 54},
                              {71, 54, 128, 86}, {71, 86, 128, 118}, {128, 22, 185, 54}};
    ASSERT_EQ(r.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r[std::size_t(i)], expected[i]) << "item " << i;

    // A fixed height of 20: 20 mod 3 = 2, so the first top is 20 + 1 + 1.
    const std::vector<TRect> f = ArrangeGroupItems({10, 20, 190, 120}, 7, 3, 20, 4);
    // Item 1 is column 0, row 1: top 22 + 20 = 42, bottom 62.
    EXPECT_EQ(f[1], (TRect{14, 42, 71, 62}));
    EXPECT_EQ(f[6], (TRect{128, 22, 185, 42}));
    // One column, four items in 0..100 high: (100 - 2) / 4 = 24, top 1 + (24 mod 4) / 2 = 1.
    const std::vector<TRect> one = ArrangeGroupItems({0, 0, 100, 100}, 4, 1, -1, 4);
    // The width is (100 - 4) / 1 - 1 = 95, so the right edge is 4 + 95 = 99. Item 3's top is 1 + 3
    // * 24 = 73 and its bottom 97.
    EXPECT_EQ(one[3], (TRect{4, 73, 99, 97}));
    // Zero items give no rectangles.
    EXPECT_TRUE(ArrangeGroupItems({0, 0, 100, 100}, 0, 1, -1, 4).empty());
}

// The bevel also comes off every side. With bevel 20 and caption 13 on top, each side is 21 in:
// {21, 21, 185 - 21, 105 - 21}.
TEST(GroupGeometry, ItemsAreaKeepsTheCaptionSideFree) {
    struct Case {
        GA align;
        int bevel, caption;
        TRect area;
    };
    // 185 x 105; the larger of bevel and caption on the caption's side, then 1 all round.
    const Case cases[] = {
        {GA::gcaTopLeft, 0, 13, {1, 14, 184, 104}},   {GA::gcaLeftCenter, 0, 13, {14, 1, 184, 104}},
        {GA::gcaBottomRight, 0, 13, {1, 1, 184, 91}}, {GA::gcaRightTop, 0, 13, {1, 1, 171, 104}},
        {GA::gcaTopCenter, 2, 0, {3, 3, 182, 102}},   {GA::gcaTopRight, 20, 13, {21, 21, 164, 84}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupItemsArea(c.align, 185, 105, c.bevel, c.caption), c.area) << int(c.align);
}

// Calls GroupCaptionGeometry with caption height 14, box 120 x 80 and offset 8.
TEST(GroupGeometry, CaptionBandAndFrameOnEverySide) {
    struct Case {
        GA align;
        TRect band, frame;
    };
    // 120 x 80, caption 14 high (frame line at 14 div 2 - 1 = 6), offset 8.
    const Case cases[] = {
        {GA::gcaTopLeft, {8, 0, 120, 14}, {0, 6, 120, 80}},
        {GA::gcaTopCenter, {0, 0, 120, 14}, {0, 6, 120, 80}},
        {GA::gcaTopRight, {0, 0, 112, 14}, {0, 6, 120, 80}},
        {GA::gcaLeftBottom, {0, 0, 14, 72}, {6, 0, 120, 80}},
        {GA::gcaLeftTop, {0, 8, 14, 80}, {6, 0, 120, 80}},
        {GA::gcaBottomLeft, {8, 66, 120, 80}, {0, 0, 120, 74}},
        {GA::gcaBottomRight, {0, 66, 112, 80}, {0, 0, 120, 74}},
        {GA::gcaRightTop, {106, 10, 120, 80}, {0, 0, 114, 80}},
        {GA::gcaRightBottom, {106, 2, 120, 72}, {0, 0, 114, 80}},
    };
    for (const Case& c : cases) {
        TZRKGroupCaptionGeometry g = GroupCaptionGeometry(c.align, 14, 120, 80, 8);
        EXPECT_EQ(g.Band, c.band) << int(c.align);
        EXPECT_EQ(g.Frame, c.frame) << int(c.align);
    }
}

namespace {

// Collects events as strings in the order they arrive, so the order of events can be compared.
// KeyDown logs the virtual-key number and adds ":group" when the sender is a button group rather
// than one of its items.
struct TGroupEvents : TObject {
    std::vector<std::string> Log;
    void Change(TObject*, int index) { Log.push_back("change:" + std::to_string(index)); }
    void Click(TObject*) { Log.push_back("click"); }
    void KeyDown(TObject* sender, Word& key, TShiftState) {
        Log.push_back("key:" + std::to_string(key) +
                      (dynamic_cast<TZRKCustomButtonGroup*>(sender) ? ":group" : ""));
    }
};

// Fixture with one 400 x 300 form, using the same application and theme setup as the sheet. Ev
// receives the groups' events.
struct Groups : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TGroupEvents Ev;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        ZRKApplication()->SetUseXPThemes(true);
        F = MakeForm(400, 300);
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Shows the form and paints everything, so later pixel reads and geometry see the current
    // layout.
    void Show() {
        F->Show();
        TPaintCycle::UpdateAll();
    }
    // Builds a classic-mode group with items "Item 0", "Item 1", and so on, and wires OnChange and
    // OnClick to Ev.
    template <class G> G* Make(int items, TRect bounds) {
        auto* g = new G(F);
        g->SetThemeMode(M::ttmNone);
        g->SetCaption(u"Group");
        g->SetBoundsRect(bounds);
        g->SetParent(F);
        for (int i = 0; i < items; ++i) g->Items()->Add(u"Item " + IntToStr(i));
        g->OnChange = {&Ev, &TGroupEvents::Change};
        g->OnClick = {&Ev, &TGroupEvents::Click};
        return g;
    }
    // Moves the mouse, then presses and releases the left button at (4, 4) of the control, all
    // through the input manager, as a user click would.
    static void Click(TControl* c) {
        TInputManager::Get().MouseMove(At(c, 4, 4));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(c, 4, 4));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(c, 4, 4));
    }
    static void Key(Word vk) {
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
    }
    // Reads one pixel of the form's back buffer in form client coordinates. The form must have
    // been painted first.
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
};

// One entry per button, in button order.
std::vector<bool> CheckedStates(const TZRKCustomButtonGroup* g) {
    std::vector<bool> v;
    for (TZRKButtonControl* b : g->Buttons()) v.push_back(b->Checked());
    return v;
}

} // namespace

TEST_F(Groups, ButtonsFollowItemsInColumns) {
    auto* g = Make<TZRKRadioGroup>(7, Bounds(10, 10, 200, 120));
    g->SetColumns(3);
    Show();
    const auto& b = g->Buttons();
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[4]->Caption(), u"Item 4");
    for (int i : {1, 2}) EXPECT_EQ(b[std::size_t(i)]->Left(), b[0]->Left()) << "column 0 holds 0..2";
    for (int i : {4, 5}) EXPECT_EQ(b[std::size_t(i)]->Left(), b[3]->Left()) << "column 1 holds 3..5";
    EXPECT_GT(b[3]->Left(), b[0]->Left());
    EXPECT_EQ(b[6]->Left() - b[3]->Left(), b[3]->Left() - b[0]->Left()) << "item 6 alone in column 2";
    EXPECT_EQ(b[6]->Top(), b[0]->Top());
    EXPECT_TRUE(b[6]->Visible());
    // Columns is kept within 1..32: 0 becomes 1 and 40 becomes 32.
    g->SetColumns(0);
    EXPECT_EQ(g->Columns(), 1);
    EXPECT_EQ(b[6]->Left(), b[0]->Left()) << "one column again";
    g->SetColumns(40);
    EXPECT_EQ(g->Columns(), 32);
    // Deleting an item removes its button as well.
    g->Items()->Delete(6);
    EXPECT_EQ(g->Buttons().size(), 6u);
}

TEST_F(Groups, RadioGroupItemIndexEdgesAndClicks) {
    auto* g = Make<TZRKRadioGroup>(4, Bounds(10, 10, 200, 120));
    Show();
    // An index past the end selects the last item (99 gives 3). Any negative index means no
    // selection. Setting the same index twice is a no-op.
    const struct { int set, expected; } cases[] = {{99, 3}, {-5, -1}, {1, 1}, {1, 1}, {-1, -1}};
    for (auto c : cases) {
        g->SetItemIndex(c.set);
        EXPECT_EQ(g->ItemIndex(), c.expected) << "set " << c.set;
        std::vector<bool> want(4, false);
        if (c.expected >= 0) want[std::size_t(c.expected)] = true;
        EXPECT_EQ(CheckedStates(g), want) << "set " << c.set;
    }
    EXPECT_TRUE(Ev.Log.empty()) << "setting ItemIndex raises nothing";
    Click(g->Buttons()[2]);
    EXPECT_EQ(g->ItemIndex(), 2);
    // A click logs OnClick before OnChange, and OnChange carries the new index.
    EXPECT_EQ(Ev.Log, (Strings{"click", "change:2"}));
    Ev.Log.clear();
    Click(g->Buttons()[2]);
    EXPECT_TRUE(Ev.Log.empty()) << "the selected item again: nothing";
    // Item 2 has the focus from the click, so Down moves to item 3 and selects it.
    Key(VK_DOWN);
    EXPECT_EQ(g->ItemIndex(), 3) << "an arrow moves the focus and the selection";
    EXPECT_TRUE(g->Buttons()[3]->Focused());
    EXPECT_EQ(Ev.Log, (Strings{"click", "change:3"}));
    // The selected last item is deleted, so the index drops to the new last item.
    g->Items()->Delete(3);
    EXPECT_EQ(g->ItemIndex(), 2) << "the index follows the shorter list";
    g->SetReadOnly(true);
    Ev.Log.clear();
    Click(g->Buttons()[0]);
    EXPECT_EQ(g->ItemIndex(), 2) << "read-only";
    EXPECT_TRUE(Ev.Log.empty());
}

// Value is a bit mask with bit i for item i. 5 = 0101 checks items 0 and 2, 15 checks all four,
// and per the table -1 leaves all four unchecked.
TEST_F(Groups, CheckGroupValueIsTheMaskOfCheckedItems) {
    auto* g = Make<TZRKCheckGroup>(4, Bounds(10, 10, 200, 120));
    g->SetTabStop(true);
    // A separate window holds the focus first, so the later SetFocus on the group is a real move
    // of focus.
    auto* before = new TTestWin(F, "before", F, Bounds(250, 10, 40, 20));
    Show();
    const struct {
        int value;
        std::vector<bool> checked;
    } cases[] = {
        {5, {true, false, true, false}}, {-1, {false, false, false, false}}, {15, {true, true, true, true}}};
    for (const auto& c : cases) {
        g->SetValue(c.value);
        EXPECT_EQ(CheckedStates(g), c.checked) << "value " << c.value;
    }
    EXPECT_TRUE(Ev.Log.empty()) << "setting Value raises nothing";
    g->SetValue(0);
    Click(g->Buttons()[1]);
    // Only item 1 is checked, giving bit 1 = 2. Checking item 3 adds 8, for 10. Asking for item 7,
    // past the four items, returns false.
    EXPECT_EQ(g->Value(), 2);
    EXPECT_EQ(Ev.Log, (Strings{"click", "change:1"}));
    g->SetItemChecked(3, true);
    EXPECT_EQ(g->Value(), 10);
    EXPECT_FALSE(g->ItemChecked(7));
    before->SetFocus();
    Ev.Log.clear();
    g->SetFocus();
    Application().ProcessMessages();
    EXPECT_TRUE(g->Buttons()[0]->Focused()) << "the group hands the focus to its first item";
    Key(VK_SPACE);
    // Space toggles the focused item 0, adding bit 0: 10 + 1 = 11.
    EXPECT_EQ(g->Value(), 11);
    EXPECT_EQ(Ev.Log, (Strings{"click", "change:0"}));
    g->SetIgnoreValue(true);
    EXPECT_EQ(g->Value(), 0) << "IgnoreValue clears Value";
}

// 31 items fill the mask. The 32nd is refused with an EListError naming the count 32, and the
// items and buttons stay as they were.
TEST_F(Groups, CheckGroupRefusesA32ndItemBeforeItChanges) {
    auto* g = Make<TZRKCheckGroup>(31, Bounds(10, 10, 300, 280));
    try {
        g->Items()->Add(u"one too many");
        ADD_FAILURE() << "no exception";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), u"List count out of bounds (32)");
    }
    EXPECT_EQ(g->Items()->Count(), 31) << "Items unchanged";
    EXPECT_EQ(g->Buttons().size(), 31u);
    TStringList many;
    for (int i = 0; i < 33; ++i) many.Add(u"x");
    // A list of 33 is refused without taking any part of it.
    EXPECT_THROW(g->SetItems(&many), EListError);
    EXPECT_EQ(g->Items()->Count(), 31) << "an assignment is refused whole";
}

TEST_F(Groups, BitsFrom31UpAreIgnored) {
    auto* g = Make<TZRKCheckGroup>(0, Bounds(10, 10, 300, 280));
    // With IgnoreValue on, the list takes 40 items, past the 31 the mask allows.
    g->SetIgnoreValue(true);
    g->SetColumns(4);
    for (int i = 0; i < 40; ++i) g->Items()->Add(u"x");
    ASSERT_EQ(g->Buttons().size(), 40u);
    g->SetValue(5);
    std::vector<bool> want(40, false);
    want[0] = want[2] = true;
    EXPECT_EQ(CheckedStates(g), want) << "items 32 and 34 have no bit";
    g->SetIgnoreValue(false);
    g->SetItemChecked(33, true);
    g->SetItemChecked(1, true);
    // Items 0, 1 and 2 give 1 + 2 + 4 = 7.
    EXPECT_EQ(g->Value(), 7) << "item 33 adds nothing to the mask";
}

// Reads single pixels of a classic group box's etched frame, with the caption on four sides. h is
// the caption band height, line = h / 2 - 1 is where the frame runs on the caption's side, and tw
// is the caption width plus 2. Each dot is an expected colour: shadow or highlight on the frame,
// face in the gap.
TEST_F(Groups, GroupBoxBreaksItsFrameUnderTheCaptionOnEverySide) {
    F->Font()->SetName(u"Arial");
    F->Font()->SetHeight(-11);
    // The caption band is as high as "W"; the caption rectangle is the text's size plus 2.
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(F->Font());
    const int h = scratch.Canvas()->TextHeight(u"W"), tw = scratch.Canvas()->TextWidth(u"Ab") + 2,
              th = scratch.Canvas()->TextHeight(u"Ab") + 2;
    const int W = 120, H = 80, line = h / 2 - 1;
    const TColorRef shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight),
                    face = ColorToRGB(clBtnFace);
    struct Dot {
        int x, y;
        TColorRef c;
    };
    struct Case {
        GA align;
        std::vector<Dot> dots;
    };
    const int bottom = H - line, right = W - line; // the frame's far edges
    const Case cases[] = {
        // Caption at x = 8; the gap starts 2 pixels earlier and ends with the caption.
        {GA::gcaTopLeft,
         {{3, line, shadow},
          {3, line + 1, light},
          {5, line, shadow},
          {6, line, face},
          {7, line, face},
          {8 + tw - 1, line, face},
          {8 + tw, line, shadow}}},
        // Turned up, standing on the offset: the gap reaches 2 pixels below the caption.
        {GA::gcaLeftBottom,
         {{line, 3, shadow},
          {line + 1, 3, light},
          {line, H - 8 - tw - 1, shadow},
          {line, H - 8, face},
          {line, H - 7, face},
          {line, H - 6, shadow}}},
        {GA::gcaBottomLeft,
         {{3, bottom - 2, shadow},
          {3, bottom - 1, light},
          {5, bottom - 2, shadow},
          {6, bottom - 2, face},
          {8 + tw - 1, bottom - 2, face},
          {8 + tw, bottom - 2, shadow}}},
        // Turned down from 2 pixels below the offset: the gap reaches 2 pixels above it.
        {GA::gcaRightTop,
         {{right - 2, 3, shadow},
          {right - 1, 3, light},
          {right - 2, 7, shadow},
          {right - 2, 8, face},
          {right - 2, 9, face},
          {right - 2, 10 + tw - 1, face},
          {right - 2, 10 + tw, shadow}}},
    };
    // The box sits at (20, 20), so each dot's coordinates are shifted by 20 when read from the
    // form.
    auto* gb = new TZRKGroupBox(F);
    gb->SetThemeMode(M::ttmNone);
    gb->SetCaption(u"Ab");
    gb->SetBoundsRect(Bounds(20, 20, W, H));
    gb->SetParent(F);
    Show();
    // The layout only holds when the box's caption height matches the text height measured here.
    ASSERT_EQ(gb->CaptionHeight(), h);
    ASSERT_GT(th, 4);
    for (const Case& c : cases) {
        gb->SetAlignment(c.align);
        // Each alignment is repainted before its dots are read.
        TPaintCycle::UpdateAll();
        for (const Dot& d : c.dots)
            EXPECT_EQ(Pixel(20 + d.x, 20 + d.y), d.c) << int(c.align) << " at " << d.x << "," << d.y;
    }
}

// A caption of only whitespace draws the frame from the box's very top edge. A child aligned to
// the top still starts below the caption band.
TEST_F(Groups, BlankCaptionFramesTheWholeBoxButChildrenStillKeepItsBand) {
    F->Font()->SetName(u"Arial");
    F->Font()->SetHeight(-11);
    auto* gb = new TZRKGroupBox(F);
    gb->SetThemeMode(M::ttmNone);
    gb->SetCaption(u"  \t ");
    gb->SetBoundsRect(Bounds(20, 20, 120, 80));
    gb->SetParent(F);
    auto* child = new TTestWin(F, "child", gb, Bounds(0, 0, 50, 20));
    child->SetAlign(TAlign::alTop);
    Show();
    // The frame line is drawn as shadow above highlight.
    EXPECT_EQ(Pixel(20 + 60, 20), ColorToRGB(clBtnShadow)) << "the frame's top line is the box's top";
    EXPECT_EQ(Pixel(20 + 60, 21), ColorToRGB(clBtnHighlight));
    // Inside the 2-pixel etched frame, and below the caption band.
    const int h = gb->CaptionHeight();
    EXPECT_EQ(child->Top(), h + 2) << "the caption side still gives up its band";
    EXPECT_EQ(child->Left(), 2);
    gb->SetAlignment(GA::gcaRightCenter);
    EXPECT_EQ(child->Top(), 2);
    // Moving the caption to the right side takes its band from the width: 2-pixel frames on the
    // left and right plus h on the right.
    EXPECT_EQ(child->Width(), 120 - 2 - 2 - h);
}

TEST_F(Groups, GroupsAndBoxesTravelThroughTheFormStream) {
    // The classes are registered so the form reader can create them by name.
    RegisterClasses({&TForm::StaticClass(), &TZRKRadioGroup::StaticClass(), &TZRKCheckGroup::StaticClass(),
                     &TZRKCheckBox::StaticClass(), &TZRKRadioButton::StaticClass(),
                     &TZRKGroupBox::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    auto* rg = new TZRKRadioGroup(form.get());
    rg->SetName(u"Radios");
    rg->SetParent(form.get());
    for (const char16_t* s : {u"a", u"b", u"c"}) rg->Items()->Add(s);
    rg->SetItemIndex(2);
    rg->SetColumns(2);
    auto* cg = new TZRKCheckGroup(form.get());
    cg->SetName(u"Checks");
    cg->SetParent(form.get());
    for (const char16_t* s : {u"x", u"y", u"z"}) cg->Items()->Add(s);
    cg->SetValue(5);
    auto* gb = new TZRKGroupBox(form.get());
    gb->SetName(u"Box");
    gb->SetParent(form.get());
    gb->SetAlignment(GA::gcaRightBottom);
    auto* cb = new TZRKCheckBox(form.get());
    cb->SetName(u"Grey");
    cb->SetParent(gb);
    cb->SetAllowGrayed(true);
    cb->SetState(TCheckBoxState::cbGrayed);
    // Writes the form as text and checks that the set properties appear in it.
    const std::string text = WriteFormText(form.get());
    for (const char* want : {"ItemIndex = 2", "Value = 5", "Alignment = gcaRightBottom", "State = cbGrayed"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(text.find("TZRKRadioGroupButton"), std::string::npos) << "the group's buttons are not streamed";
    EXPECT_EQ(text.find("CaptionFont.Name = 'MS"), std::string::npos) << "the caption font follows the font";

    auto again = std::make_unique<TForm>(nullptr);
    // Reads the text into a fresh form. Each component is then found by name and checked against
    // what was written.
    ReadForm(text, again.get());
    auto* rg2 = dynamic_cast<TZRKRadioGroup*>(again->FindComponent(u"Radios"));
    auto* cg2 = dynamic_cast<TZRKCheckGroup*>(again->FindComponent(u"Checks"));
    auto* gb2 = dynamic_cast<TZRKGroupBox*>(again->FindComponent(u"Box"));
    ASSERT_TRUE(rg2 && cg2 && gb2);
    EXPECT_EQ(rg2->ItemIndex(), 2) << "read before the items exist, kept until they do";
    EXPECT_EQ(rg2->Columns(), 2);
    EXPECT_EQ(CheckedStates(rg2), (std::vector<bool>{false, false, true}));
    // Value 5 restores items x and z, bits 0 and 2.
    EXPECT_EQ(CheckedStates(cg2), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(gb2->Alignment(), GA::gcaRightBottom);
    auto* cb2 = dynamic_cast<TZRKCheckBox*>(again->FindComponent(u"Grey"));
    ASSERT_TRUE(cb2);
    EXPECT_EQ(cb2->State(), TCheckBoxState::cbGrayed);
}

// Walks the focus with Tab, Shift+Tab and the caption's Alt accelerator, and checks where it lands
// each time. None of these moves may raise group events.
TEST_F(Groups, FocusArrivesAtTheSelectedOrFirstItem) {
    auto* before = new TTestWin(F, "before", F, Bounds(300, 10, 40, 20));
    auto* rg = Make<TZRKRadioGroup>(3, Bounds(10, 10, 200, 100));
    rg->SetCaption(u"&Pick");
    rg->SetTabStop(true);
    rg->SetItemIndex(1);
    auto* cg = Make<TZRKCheckGroup>(3, Bounds(10, 120, 200, 100));
    cg->SetTabStop(true);
    // This window comes first in the tab order, so Tab from it enters the radio group.
    before->SetTabOrder(0);
    Show();
    before->SetFocus();
    Key(VK_TAB);
    Application().ProcessMessages();
    EXPECT_TRUE(rg->Buttons()[1]->Focused()) << "Tab into the radio group lands on its selected item";
    EXPECT_EQ(rg->ItemIndex(), 1);
    Key(VK_TAB);
    Application().ProcessMessages();
    EXPECT_TRUE(cg->Buttons()[0]->Focused()) << "Tab into the check group lands on its first item";
    // Shift stays held across the next two Tabs and is released after the second.
    TInputManager::Get().KeyDown(VK_SHIFT);
    Key(VK_TAB);
    Application().ProcessMessages();
    EXPECT_TRUE(rg->Buttons()[1]->Focused()) << "Shift+Tab back into the group: its selected item";
    Key(VK_TAB);
    Application().ProcessMessages();
    TInputManager::Get().KeyUp(VK_SHIFT);
    EXPECT_TRUE(before->Focused()) << "Shift+Tab from the selected item passes the group by";
    // VK_MENU is the Alt key, so Alt+P triggers the "&Pick" caption's accelerator.
    TInputManager::Get().KeyDown(VK_MENU);
    Key('P');
    TInputManager::Get().KeyUp(VK_MENU);
    EXPECT_TRUE(rg->Buttons()[1]->Focused()) << "the caption's accelerator focuses the selected item";
    EXPECT_TRUE(Ev.Log.empty()) << "focus alone changes nothing: " << (Ev.Log.empty() ? "" : Ev.Log[0]);
    // The key handler is wired only now, so earlier keys are not logged. 'Q' is logged as 81.
    rg->OnKeyDown = {&Ev, &TGroupEvents::KeyDown};
    Key('Q');
    EXPECT_EQ(Ev.Log, (Strings{"key:81:group"})) << "the group hears its items' keys";
}

// With ciAutoNumbered, button i gets the group's help context + 1 + i, so 100 gives 101..103.
// ciSameAsParent gives each button 100. Enabled and FlatGlyphs pass to every button.
TEST_F(Groups, GroupPassesItsStateToItsButtons) {
    auto* cg = Make<TZRKCheckGroup>(3, Bounds(10, 10, 200, 100));
    cg->SetHelpContext(100);
    cg->SetHelpContextBtn(TZRKChildHelpContextID::ciAutoNumbered);
    const auto& b = cg->Buttons();
    EXPECT_EQ(b[0]->HelpContext(), 101);
    EXPECT_EQ(b[2]->HelpContext(), 103);
    cg->SetHelpContextBtn(TZRKChildHelpContextID::ciSameAsParent);
    EXPECT_EQ(b[2]->HelpContext(), 100);
    cg->SetEnabled(false);
    for (TZRKButtonControl* x : b) EXPECT_FALSE(x->Enabled());
    cg->SetFlatGlyphs(true);
    for (TZRKButtonControl* x : b) EXPECT_TRUE(x->Flat());
    Show();
    // Between BeginUpdate and EndUpdate, Value changes at once but no events are raised.
    cg->BeginUpdate();
    cg->SetItemChecked(1, true);
    EXPECT_TRUE(Ev.Log.empty()) << "no events while an update is open";
    EXPECT_EQ(cg->Value(), 2);
    // EndUpdate(true) raises a single OnChange with index -1 instead of one per item.
    cg->EndUpdate(true);
    EXPECT_EQ(Ev.Log, (Strings{"change:-1"}));
}

// The glyph strip is one 32 x 8 image in the list, holding four 8 x 8 cells. Item 0 is unchecked
// (red), item 1 is checked (blue), and item 2 is unchecked and disabled (lime).
TEST_F(Groups, ButtonsDrawTheGroupsGlyphStrip) {
    // A radio strip: unchecked, unchecked disabled, checked, checked disabled; 8 x 8 cells.
    const TColor cells[4] = {clRed, clLime, clBlue, clYellow};
    TBitmap strip;
    strip.SetSize(32, 8);
    for (int k = 0; k < 4; ++k) {
        strip.Canvas()->Brush().SetColor(cells[k]);
        strip.Canvas()->FillRect({k * 8, 0, k * 8 + 8, 8});
    }
    auto* list = new TCustomImageList(nullptr);
    list->SetWidth(32);
    list->SetHeight(8);
    ASSERT_EQ(list->Add(&strip, nullptr), 0);
    auto* rg = Make<TZRKRadioGroup>(3, Bounds(10, 10, 200, 100));
    rg->SetGlyphImageList(list);
    rg->SetItemIndex(1);
    rg->Buttons()[2]->SetEnabled(false);
    Show();
    auto glyphColour = [&](int i) {
        TZRKButtonControl* b = rg->Buttons()[std::size_t(i)];
        // GlyphRect is in the button's client coordinates. Its centre is moved through screen
        // coordinates to the form's client area to read the pixel.
        const TRect g = b->ItemPositions().GlyphRect;
        EXPECT_EQ(g.Width(), 8);
        TPoint p = F->ScreenToClient(b->ClientToScreen({g.Left + 4, g.Top + 4}));
        return Pixel(p.X, p.Y);
    };
    EXPECT_EQ(glyphColour(0), ColorToRGB(clRed));
    EXPECT_EQ(glyphColour(1), ColorToRGB(clBlue));
    EXPECT_EQ(glyphColour(2), ColorToRGB(clLime));
    // Deleting the image list clears it from the group and from every button.
    delete list;
    EXPECT_EQ(rg->GlyphImageList(), nullptr);
    for (TZRKButtonControl* b : rg->Buttons()) EXPECT_EQ(b->ImageList(), nullptr);
}

// AutoSize fits the height only once an item height is set. Each item then takes 21 pixels, and
// the caption band plus the 2-pixel frame come on top.
TEST_F(Groups, AutoSizeGivesEveryItemItsLine) {
    auto* rg = Make<TZRKRadioGroup>(3, Bounds(10, 10, 200, 150));
    rg->SetAutoSize(true);
    EXPECT_EQ(rg->Height(), 150) << "automatic item height: nothing to fit";
    rg->SetItemHeight(20);
    // The caption band and the 2-pixel etched frame, then 21 pixels per item.
    const int h = rg->CaptionHeight();
    EXPECT_EQ(rg->Height(), h + 2 + 3 * 21);
    EXPECT_EQ(rg->Width(), 200);
    rg->Items()->Add(u"four");
    EXPECT_EQ(rg->Height(), h + 2 + 4 * 21);
    rg->SetCaption(u"");
    rg->Items()->Delete(3);
    // With an empty caption, both the top and bottom give only their 2-pixel frames.
    EXPECT_EQ(rg->Height(), 2 * 2 + 3 * 21) << "without a caption: the frame on both sides";
}
