// SPDX-License-Identifier: MIT
// Tab painting against pictures worked out by hand from the line lists of each style and
// side, with a scheme of distinct system colours so every pixel tells which colour it took.
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/styles/StyleServices.h"
#include "platform/styles/StyleTheme.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeRenderer.h"
#include "themes/ZRKThemeServices.h"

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

TEST_F(TabPaintTest, FrameRectEnlargesTheActiveTabAndKeepsItInsideAlongTheRow) {
    using M = TZRKThemeMode;
    struct {
        TS Style;
        TP Position;
        bool Active;
        M Theme;
        TRect Placed;
        TRect Expected;
    } cases[] = {
        // Client 100 x 100 throughout.
        {TS::tsTabs, TP::tpTop, true, M::ttmNone, Rect(10, 5, 40, 25), Rect(8, 3, 42, 27)},
        {TS::tsTabs, TP::tpTop, true, M::ttmNone, Rect(1, 5, 40, 25), Rect(0, 3, 42, 27)},
        {TS::tsNetTabs, TP::tpTop, true, M::ttmNone, Rect(70, 5, 99, 25), Rect(68, 3, 100, 27)},
        {TS::tsTabs, TP::tpTop, true, M::ttmPlatform, Rect(70, 5, 99, 25), Rect(68, 3, 98, 27)},
        {TS::tsSquareTabs, TP::tpBottom, true, M::ttmNone, Rect(10, 80, 40, 98), Rect(8, 78, 42, 100)},
        {TS::tsTabs, TP::tpBottom, true, M::ttmPlatform, Rect(10, 80, 40, 98), Rect(8, 77, 42, 100)},
        {TS::tsTabs, TP::tpLeft, true, M::ttmNone, Rect(2, 0, 20, 30), Rect(0, 0, 22, 32)},
        {TS::tsTabs, TP::tpLeft, true, M::ttmPlatform, Rect(2, 70, 20, 99), Rect(0, 68, 22, 99)},
        {TS::tsTabs, TP::tpRight, true, M::ttmPlatform, Rect(80, 10, 98, 40), Rect(76, 8, 100, 42)},
        {TS::tsTabs, TP::tpRight, true, M::ttmNone, Rect(80, 10, 98, 40), Rect(78, 8, 100, 42)},
        // Inactive: themed tabs on the bottom and right reach one and two pixels further out.
        {TS::tsTabs, TP::tpBottom, false, M::ttmPlatform, Rect(10, 80, 40, 98), Rect(10, 79, 40, 98)},
        {TS::tsTabs, TP::tpRight, false, M::ttmPlatform, Rect(80, 10, 98, 40), Rect(78, 10, 98, 40)},
        {TS::tsTabs, TP::tpLeft, false, M::ttmPlatform, Rect(2, 10, 20, 40), Rect(2, 10, 20, 40)},
        {TS::tsNetTabs, TP::tpBottom, false, M::ttmNone, Rect(10, 80, 40, 98), Rect(10, 80, 40, 98)},
        // Buttons give up four pixels toward the pages; flat buttons also four at each end.
        {TS::tsButtons, TP::tpTop, true, M::ttmNone, Rect(10, 5, 40, 25), Rect(10, 5, 40, 21)},
        {TS::tsButtons, TP::tpBottom, false, M::ttmNone, Rect(10, 5, 40, 25), Rect(10, 9, 40, 25)},
        {TS::tsFlatButtons, TP::tpTop, true, M::ttmNone, Rect(10, 5, 40, 25), Rect(14, 5, 36, 21)},
        {TS::tsFlatButtons, TP::tpBottom, false, M::ttmNone, Rect(10, 5, 40, 25), Rect(14, 9, 36, 25)},
        // A themed control draws every style as tabs.
        {TS::tsFlatButtons, TP::tpTop, true, M::ttmPlatform, Rect(10, 5, 40, 25), Rect(8, 3, 42, 27)},
    };
    for (const auto& c : cases) {
        TZRKTabPaint p;
        p.Style = c.Style, p.Position = c.Position, p.Active = c.Active, p.Theme = c.Theme;
        p.Rect = c.Placed, p.Client = {100, 100};
        EXPECT_EQ(TabFrameRect(p), c.Expected)
            << "style " << int(c.Style) << " side " << int(c.Position) << " active " << c.Active;
    }
}

TEST_F(TabPaintTest, FocusRectangleSitsInsideTheActiveTabAndIsReversible) {
    struct {
        TS Style;
        TRect Placed;
        TRect Focus; // by hand: a tab enlarged by 2, then 3 in
    } cases[] = {
        {TS::tsTabs, Rect(4, 4, 24, 18), Rect(5, 5, 23, 17)},
        {TS::tsNetTabs, Rect(4, 4, 24, 18), Rect(5, 5, 23, 17)},
        // The face (4, 4, 24, 18) pushed in: content shrunk by 3 and moved by (1, 1), then 1 in.
        {TS::tsButtons, Rect(4, 4, 24, 22), Rect(9, 9, 21, 15)},
    };
    for (const auto& c : cases) {
        TZRKTabPaint p;
        p.Style = c.Style, p.Active = true, p.Rect = c.Placed, p.Client = {40, 30};
        TSurface plain(40, 30), focused(40, 30);
        for (TSurface* s : {&plain, &focused}) {
            TCanvas canvas;
            canvas.SetHandle(s->Dc);
            p.FocusRect = s == &focused;
            DrawTab(canvas, p);
            canvas.SetHandle(nullptr);
        }
        bool sides[4] = {};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                if (plain.At(x, y) == focused.At(x, y)) continue;
                const TRect& f = c.Focus;
                const bool onRing = x >= f.Left && x < f.Right && y >= f.Top && y < f.Bottom &&
                                    (x == f.Left || x == f.Right - 1 || y == f.Top || y == f.Bottom - 1);
                EXPECT_TRUE(onRing) << x << "," << y << " style " << int(c.Style);
                sides[0] |= x == f.Left, sides[1] |= x == f.Right - 1, sides[2] |= y == f.Top;
                sides[3] |= y == f.Bottom - 1;
            }
        EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]) << "style " << int(c.Style);
        // Drawn once more over the same place it takes itself away.
        TCanvas canvas;
        canvas.SetHandle(focused.Dc);
        canvas.Brush().SetColor(p.TabColor); // the solid brush DrawTab leaves: its colour is the XOR mask
        SetTextColor(canvas.Handle(), TColor(0));
        canvas.DrawFocusRect(c.Focus);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(focused.Picture(Legend()), plain.Picture(Legend())) << "style " << int(c.Style);
    }
}

TEST_F(TabPaintTest, TabAreaColourOfClassicStyles) {
    EXPECT_EQ(TabAreaColor(TS::tsTabs, clBtnFace, TZRKThemeMode::ttmNone, false), clBtnFace);
    EXPECT_EQ(TabAreaColor(TS::tsFlatButtons, TColor(RGB(1, 2, 3)), TZRKThemeMode::ttmNone, false),
              TColor(RGB(1, 2, 3)));
    // The net look lightens by 20 a channel, clamped, after resolving a system colour
    // (clBtnFace is RGB(25, 20, 30) in the distinct scheme).
    EXPECT_EQ(TabAreaColor(TS::tsNetTabs, TColor(RGB(100, 200, 250)), TZRKThemeMode::ttmNone, false),
              TColor(RGB(120, 220, 255)));
    EXPECT_EQ(TabAreaColor(TS::tsNetTabs, clBtnFace, TZRKThemeMode::ttmNone, false), TColor(RGB(45, 40, 50)));
}

namespace {

// The style engine's look with one distinct colour per tab ingredient.
class ThemedTabTest : public TabPaintTest {
protected:
    static constexpr TColorRef kBorder = RGB(1, 2, 3), kAccent = RGB(4, 5, 6), kPane = RGB(7, 8, 9),
                               kFace = RGB(11, 12, 13);
    void SetUp() override {
        TStyleTheme t = DefaultStyleTheme();
        t.SetColor(TStyleColor::Border, kBorder);
        t.SetColor(TStyleColor::Accent, kAccent);
        t.SetColor(TStyleColor::Pane, kPane);
        t.SetColor(TStyleColor::TabFace, kFace);
        t.SetMetric(TStyleMetric::TabAccent, 1);
        StyleServices().SetTheme(t);
    }
    void TearDown() override {
        StyleServices().SetTheme(DefaultStyleTheme());
        FreeThemeServices();
    }
    static std::map<TColorRef, char> ThemeLegend() {
        return {{kSentinel, '.'}, {kBorder, 'b'}, {kAccent, 'a'},
                {kPane, 'p'},     {kFace, 'f'},   {GetSysColor(COLOR_INFOBK), 'i'}};
    }
};

} // namespace

TEST_F(ThemedTabTest, SelectedTabOpensTowardThePagesOnEverySide) {
    // The top element over 6 x 5: cut corners, a border on three sides, the accent row under
    // the top border, no border at the bottom.  Other sides turn it; the corners it leaves
    // show the tab area (clInfoBk here), never the work bitmap's black.
    struct {
        TP Position;
        TRect R;
        std::string Expected;
    } cases[] = {
        {TP::tpTop, Rect(1, 1, 7, 6),
         Rows({"........", "..bbbb..", ".baaaab.", ".bppppb.", ".bppppb.", ".bppppb.", "........",
               "........"})},
        {TP::tpBottom, Rect(1, 1, 7, 6),
         Rows({"........", ".bppppb.", ".bppppb.", ".bppppb.", ".baaaab.", ".ibbbbi.", "........",
               "........"})},
        {TP::tpLeft, Rect(1, 1, 6, 7),
         Rows({"........", ".ibbbb..", ".bappp..", ".bappp..", ".bappp..", ".bappp..", ".ibbbb..",
               "........"})},
        {TP::tpRight, Rect(1, 1, 6, 7),
         Rows({"........", ".bbbbi..", ".pppab..", ".pppab..", ".pppab..", ".pppab..", ".bbbbi..",
               "........"})},
    };
    for (const auto& c : cases) {
        TSurface s(8, 8);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        DrawThemedTab(canvas, TZRKThemeMode::ttmPlatform, int(TThemedTab::ttTopTabItemSelected), c.Position,
                      c.R, c.R, clInfoBk);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(ThemeLegend()), c.Expected) << "side " << int(c.Position);
    }
}

TEST_F(ThemedTabTest, ActiveTabLosesItsRowNextToThePages) {
    // A themed active tab is clipped one pixel short on the side facing the pages, so the
    // pane's line there stays.  Placed (3, 3, 9, 8) grows to (1, 1, 11, 10); for the bottom
    // side one more pixel outward: (1, 0, 11, 10).
    struct {
        TP Position;
        int X, Y;     // a pixel of the enlarged tab's row or column next to the pages
        int InX, InY; // its neighbour one pixel further out, drawn
    } cases[] = {
        {TP::tpTop, 5, 9, 5, 8},
        {TP::tpBottom, 5, 0, 5, 1},
    };
    for (const auto& c : cases) {
        TSurface s(12, 11);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Theme = TZRKThemeMode::ttmPlatform, p.Position = c.Position, p.Active = true;
        p.Rect = Rect(3, 3, 9, 8), p.Client = {40, 40}, p.AreaColor = clInfoBk;
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.At(c.X, c.Y), kSentinel) << "side " << int(c.Position);
        EXPECT_EQ(s.At(c.InX, c.InY), kPane) << "side " << int(c.Position);
    }
}
