// SPDX-License-Identifier: MIT
// Tab painting against pictures worked out by hand from the line lists of each style and
// side, with a scheme of distinct system colours so every pixel tells which colour it took.
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using TS = TZRKTabStyle;
using TP = TTabPosition;

namespace {

class TabPaintTest : public ::testing::Test {
protected:
    zrk::test::TDistinctSysColors FColors;
    // Tabs are filled with clWindow ('w') so the fill stands apart from every line colour.
    static std::map<TColorRef, char> Legend() {
        auto legend = zrk::test::EdgeLegend();
        legend.insert({{GetSysColor(COLOR_WINDOW), 'w'},
                       // clBtnHighlight (index 20: RGB(30, 20, 30)) plus 20 on each channel
                       {RGB(50, 40, 50), 'h'}});
        return legend;
    }
};

} // namespace

TEST_F(TabPaintTest, ClassicFramesFollowTheLineListsOfEachStyleAndSide) {
    // The tab is (1, 1, 9, 7) on a 10 x 8 surface: L 1, T 1, Rt 9, B 7.
    struct {
        TS Style;
        TP Position;
        std::string Expected;
    } cases[] = {
        {TS::tsTabs, TP::tpTop,
         Rows({"..........", ".wwHHHHww.", ".wHwwwwDw.", ".HwwwwwSD.", ".HwwwwwSD.", ".HwwwwwSD.",
               ".HwwwwwSD.", ".........."})},
        {TS::tsTabs, TP::tpBottom,
         Rows({"..........", ".HwwwwwSD.", ".HwwwwwSD.", ".HwwwwwSD.", ".HwwwwwSD.", ".wHSSSSDw.",
               ".wwDDDDww.", ".........."})},
        // The first highlight line starts at Rt, one pixel beyond the tab.
        {TS::tsTabs, TP::tpLeft,
         Rows({"..........", ".wwHHHHHHH", ".wHwwwwww.", ".Hwwwwwww.", ".Hwwwwwww.", ".wDSSSSSS.",
               ".wwDDDDDD.", ".........."})},
        {TS::tsTabs, TP::tpRight,
         Rows({"..........", ".HHHHHHww.", ".wwwwwwHw.", ".wwwwwwSD.", ".wwwwwwSD.", ".SSSSSSDw.",
               ".DDDDDDww.", ".........."})},
        {TS::tsSquareTabs, TP::tpTop,
         Rows({"..........", ".HHHHHHHD.", ".HFFFFFSD.", ".HFwwwwSD.", ".HFwwwwSD.", ".HFwwwwSD.",
               ".HFwwwwSD.", ".........."})},
        {TS::tsSquareTabs, TP::tpBottom,
         Rows({"..........", ".HFwwwwSD.", ".HFwwwwSD.", ".HFwwwwSD.", ".HFwwwwSD.", ".HSSSSSSD.",
               ".DDDDDDDD.", ".........."})},
        {TS::tsSquareTabs, TP::tpLeft,
         Rows({"..........", ".HHHHHHHH.", ".HFFFFFFF.", ".HFwwwwww.", ".HFwwwwww.", ".HSSSSSSS.",
               ".DDDDDDDD.", ".........."})},
        {TS::tsSquareTabs, TP::tpRight,
         Rows({"..........", ".HHHHHHHD.", ".FFFFFFSD.", ".wwwwwwSD.", ".wwwwwwSD.", ".SSSSSSSD.",
               ".DDDDDDDD.", ".........."})},
        // The net look's lines reach one pixel past the tab on the side facing the pages.
        {TS::tsNetTabs, TP::tpTop,
         Rows({"..........", ".hhhhhhhh.", ".hwwwwwwD.", ".hwwwwwwD.", ".hwwwwwwD.", ".hwwwwwwD.",
               ".hwwwwwww.", ".........."})},
        {TS::tsNetTabs, TP::tpBottom,
         Rows({"..........", ".hwwwwwwwD", ".hwwwwwwwD", ".hwwwwwwwD", ".hwwwwwwwD", ".hwwwwwwwD",
               ".hwwwwwwwD", ".hDDDDDDDD"})},
        {TS::tsNetTabs, TP::tpLeft,
         Rows({"..........", ".hhhhhhhh.", ".hwwwwwww.", ".hwwwwwww.", ".hwwwwwww.", ".hwwwwwww.",
               ".hwwwwwww.", ".hDDDDDDD."})},
        {TS::tsNetTabs, TP::tpRight,
         Rows({"..........", ".hhhhhhhhD", ".wwwwwwwwD", ".wwwwwwwwD", ".wwwwwwwwD", ".wwwwwwwwD",
               ".wwwwwwwwD", ".DDDDDDDDD"})},
    };
    for (const auto& c : cases) {
        TSurface s(10, 8);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        DrawClassicTabFrame(canvas, Rect(1, 1, 9, 7), c.Style, c.Position, clWindow);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(Legend()), c.Expected) << "style " << int(c.Style) << " side " << int(c.Position);
    }
}
