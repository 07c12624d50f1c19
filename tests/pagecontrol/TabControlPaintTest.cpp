// SPDX-License-Identifier: MIT
// The tab control paints through the tab painting: a classic control with three fixed-size
// tabs, painted onto a pixel surface with distinct system colours, shows the hand-worked
// frame of its active tab over its neighbour and over the page frame.
#include "../platform/controls/ControlTestEnv.h"
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabControl.h"
#include "platform/controls/PaintCycle.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Sheets as pages: every page has an enabled tab in the face colour.
class TPlainTabs : public TZRKCustomTabControl {
public:
    using TZRKCustomTabControl::TZRKCustomTabControl;
    bool NextTab() override { return false; }
    bool PrevTab() override { return false; }
    int GetTabIndex() override { return IndexOfSheet(ActiveSheet()); }
    void SetTabIndex(int index) override { SelectPageIndex(index); }
    const TMetaClass& GetSheetClass() override { return TZRKCustomSheet::StaticClass(); }

protected:
    void CloseTab(int) override {}
    bool GetTabEnabled(int) override { return true; }
    String GetTabCaption(int) override { return String(); }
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
