// SPDX-License-Identifier: MIT
// The tab control paints through the tab painting: a classic control with three fixed-size
// tabs, painted onto a pixel surface with distinct system colours, shows the hand-worked
// frame of its active tab over its neighbour and over the page frame; the control tree dump
// carries its "tabs" object.
#include "../platform/controls/ControlTestEnv.h"
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabControl.h"
#include "platform/controls/ControlDump.h"
#include "platform/controls/PaintCycle.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Sheets as pages, their captions on tabs in the face colour.
class TPlainTabs : public TZRKCustomTabControl {
public:
    using TZRKCustomTabControl::TZRKCustomTabControl;
    std::vector<int> Disabled;
    bool NextTab() override { return false; }
    bool PrevTab() override { return false; }
    int GetTabIndex() override { return IndexOfSheet(ActiveSheet()); }
    void SetTabIndex(int index) override { SelectPageIndex(index); }
    const TMetaClass& GetSheetClass() override { return TZRKCustomSheet::StaticClass(); }

protected:
    void CloseTab(int) override {}
    bool GetTabEnabled(int index) override {
        return std::find(Disabled.begin(), Disabled.end(), index) == Disabled.end();
    }
    String GetTabCaption(int index) override { return Sheet(index)->Caption(); }
    TColor GetTabColor(int) override { return clBtnFace; }
    int GetPageCount() override { return Count(); }
    TComponent* GetTabMenuComponent() override { return nullptr; }
    void PageChanging(TZRKCustomSheet*, bool&) override {}
};

struct TabControlPaint : ControlEnv {
    TDistinctSysColors Colors;
    std::unique_ptr<TZRKApplication> App;
    void SetUp() override {
        ControlEnv::SetUp();
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
    }
    void TearDown() override {
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
};

} // namespace

TEST_F(TabControlPaint, ActiveTabFrameCoversItsNeighbourAndOpensIntoThePage) {
    std::unique_ptr<TForm> form(MakeForm(300, 200));
    auto* tabs = new TPlainTabs(form.get());
    tabs->SetThemeMode(TZRKThemeMode::ttmNone);
    tabs->SetBoundsRect(Bounds(0, 0, 200, 100));
    tabs->SetTabWidth(50);
    tabs->SetTabHeight(20);
    tabs->SetParent(form.get());
    for (int i = 0; i < 3; ++i) (new TZRKCustomSheet(form.get()))->SetSheetControl(tabs);
    tabs->SetTabIndex(1);
    form->Show();
    TPaintCycle::UpdateAll();

    TSurface s(200, 100);
    tabs->PaintTo(s.Dc, 0, 0);
    const auto legend = EdgeLegend();
    auto at = [&](int x, int y) {
        auto it = legend.find(s.At(x, y));
        return it == legend.end() ? '?' : it->second;
    };
    // Tab area (0, 0, 200, 22); tabs (2, 2, 52, 22), (52, 2, 102, 22), (102, 2, 152, 22).  The
    // active one grows to (50, 0, 104, 24): highlight column x = 50, dark shadow x = 103,
    // shadow x = 102 (from y = 2 down), its face between.
    EXPECT_EQ(at(50, 10), 'H');
    EXPECT_EQ(at(103, 10), 'D');
    EXPECT_EQ(at(102, 10), 'S');
    EXPECT_EQ(at(51, 10), 'F') << "tab 0's dark edge lies under the active tab";
    // Tab 0's own frame: highlight column x = 2, top highlight row y = 2 from x = 4.
    EXPECT_EQ(at(2, 10), 'H');
    EXPECT_EQ(at(10, 2), 'H');
    // The page frame's top highlight row y = 22 shows beside the active tab, not under it.
    EXPECT_EQ(at(150, 22), 'H');
    EXPECT_EQ(at(70, 22), 'F');
    EXPECT_EQ(at(70, 23), 'F');
    // The tab area behind the tabs.
    EXPECT_EQ(at(180, 5), 'F');
}

TEST_F(TabControlPaint, DumpAddsTheTabsObject) {
    std::unique_ptr<TForm> form(MakeForm(300, 200));
    auto* tabs = new TPlainTabs(form.get());
    tabs->SetThemeMode(TZRKThemeMode::ttmNone);
    tabs->SetBoundsRect(Bounds(10, 20, 200, 100));
    tabs->SetTabWidth(50);
    tabs->SetTabHeight(20);
    tabs->SetParent(form.get());
    for (const char16_t* caption : {u"Say \"A\"", u"B", u"C"}) {
        auto* sheet = new TZRKCustomSheet(form.get());
        sheet->SetCaption(caption);
        sheet->SetSheetControl(tabs);
    }
    tabs->Disabled = {2};
    tabs->SetTabIndex(1);
    form->Show();
    TPaintCycle::UpdateAll();

    const std::string json = DumpFormJson(*form);
    const size_t from = json.find("\"tabs\":"), to = json.find(",\"children\"", from);
    ASSERT_NE(from, std::string::npos) << json;
    // Worked out by hand: a 200 x 100 client, tabs 50 x 20 along the top from x = 2; the
    // tab area is H + 2 deep; the pages sit 2 inside and 2 below it; the three tabs need 152
    // of the 180 left beside the close button, so no scroll buttons; the close button is 16
    // square at (200 - 2 - 16, 22 - 18).  Options 47 without toMouseWheelSupport.
    EXPECT_EQ(json.substr(from, to - from),
              R"("tabs":{"tabPosition":"tpTop","style":"tsTabs","themed":false,"multiLine":false,)"
              R"("raggedRight":true,"showTabs":true,"options":["toCloseButton","toNoTabIfEmpty",)"
              R"("toShowBorder","toShowFocusRect","toShowAccelChar"],"offsetX":0,"offsetY":0,"tabHeight":20,)"
              R"("tabLengths":[50,50,50],"tabEnabled":[true,true,false],"captions":["Say \"A\"","B","C"],)"
              R"("tabIndex":1,"firstTab":0,"rowCount":0,"hotTabIndex":-1,"tabArea":[0,0,200,22],)"
              R"("displayRect":[2,24,198,98],"placed":[[0,0,[2,2,52,22]],[1,0,[52,2,102,22]],)"
              R"([2,0,[102,2,152,22]]],"buttons":{"close":{"rect":[182,4,198,20],"enabled":true},)"
              R"("scrollLeft":{"rect":[0,0,0,0],"enabled":false},"scrollRight":{"rect":[0,0,0,0],)"
              R"("enabled":false}}})");
    // The node itself sits at its place in the form.
    EXPECT_NE(json.find(R"("bounds":[10,20,210,120],"visible":true)"), std::string::npos) << json;
}

TEST_F(TabControlPaint, DumpOfAScrolledRowWithMeasuredTabs) {
    // Worked out by hand: a 150 x 100 client with 20-pixel tabs at the bottom: the tab area is
    // (0, 100 - 20 - 2, 150, 100), the pages end 2 above it.  One-letter captions measure
    // below the minimum, so each tab is 40 long; page 2 has no tab.  From x = OffsetX + 2 =
    // 12 the five tabs need 212, beyond 150 - 20 for the close button, so 32 more go to the
    // scroll buttons: L = 98 holds pages 0 and 1.  Buttons 16 square at the far end, 2 below
    // the area's top: close at 150 - 2 - 16, right 16 before it, left 32 before it.
    std::unique_ptr<TForm> form(MakeForm(300, 200));
    auto* tabs = new TPlainTabs(form.get());
    tabs->SetThemeMode(TZRKThemeMode::ttmNone);
    tabs->SetBoundsRect(Bounds(0, 0, 150, 100));
    tabs->SetTabHeight(20);
    tabs->SetOffsetX(10);
    tabs->SetTabPosition(TTabPosition::tpBottom);
    tabs->SetTabStyle(TZRKTabStyle::tsNetTabs);
    tabs->SetHotTrack(true);
    tabs->SetOptions(tabs->Options() + TZRKTabOptions{TZRKTabOption::toMouseWheelSupport});
    tabs->SetParent(form.get());
    for (const char16_t* caption : {u"A", u"B", u"C", u"D", u"E", u"F"}) {
        auto* sheet = new TZRKCustomSheet(form.get());
        sheet->SetCaption(caption);
        sheet->SetSheetControl(tabs);
    }
    tabs->Sheet(2)->SetIncluded(false);
    tabs->Disabled = {4};
    tabs->SetTabIndex(0);
    form->Show();
    TPaintCycle::UpdateAll();
    TInputManager::Get().MouseMove(At(tabs, 60, 85)); // over tab 1
    TPaintCycle::UpdateAll();

    const std::string json = DumpFormJson(*form);
    const size_t from = json.find("\"tabs\":"), to = json.find(",\"children\"", from);
    ASSERT_NE(from, std::string::npos) << json;
    EXPECT_EQ(json.substr(from, to - from),
              R"("tabs":{"tabPosition":"tpBottom","style":"tsNetTabs","themed":false,"multiLine":false,)"
              R"("raggedRight":true,"showTabs":true,"options":["toCloseButton","toNoTabIfEmpty",)"
              R"("toShowBorder","toShowFocusRect","toMouseWheelSupport","toShowAccelChar"],"offsetX":10,)"
              R"("offsetY":0,"tabHeight":20,"tabLengths":[40,40,null,40,40,40],)"
              R"("tabEnabled":[true,true,true,true,false,true],"captions":["A","B","C","D","E","F"],)"
              R"("tabIndex":0,"firstTab":0,"rowCount":0,"hotTabIndex":1,"tabArea":[0,78,150,100],)"
              R"("displayRect":[2,2,148,76],"placed":[[0,0,[12,78,52,98]],[1,0,[52,78,92,98]]],)"
              R"("buttons":{"close":{"rect":[132,80,148,96],"enabled":true},)"
              R"("scrollLeft":{"rect":[100,80,116,96],"enabled":false},)"
              R"("scrollRight":{"rect":[116,80,132,96],"enabled":true}}})");
}
