// SPDX-License-Identifier: MIT
// Tab painting against pictures worked out by hand from the line lists of each style and
// side, with a scheme of distinct system colours so every pixel tells which colour it took.
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/styles/StyleServices.h"
#include "platform/styles/StyleTheme.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeRenderer.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <tuple>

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

TEST_F(TabPaintTest, ButtonStylesDrawRaisedOrCheckedFacesAndEtchedSeparators) {
    // A face: the soft raised outer ring (H top-left, D bottom-right) and the inner ring's
    // shadow on the bottom-right only; pushed in: the soft sunken rings (D/S top-left, H/L
    // bottom-right) around the checked pattern, white ('#') where x + y is even, else the
    // face.  A flat button's face is 4 in from the left, right and pages' side; a separator
    // (etched, S then H) stands at the right edge of every flat button but the last.
    struct {
        TS Style;
        TP Position;
        bool Active, Last;
        TRect Placed;
        std::string Expected;
    } cases[] = {
        {TS::tsButtons, TP::tpTop, false, false, Rect(1, 1, 11, 11),
         Rows({"............", ".HHHHHHHHHD.", ".HFFFFFFFSD.", ".HFFFFFFFSD.", ".HFFFFFFFSD.", ".HSSSSSSSSD.",
               ".DDDDDDDDDD.", "............", "............", "............", "............",
               "............"})},
        {TS::tsButtons, TP::tpBottom, false, false, Rect(1, 1, 11, 11),
         Rows({"............", "............", "............", "............", "............", ".HHHHHHHHHD.",
               ".HFFFFFFFSD.", ".HFFFFFFFSD.", ".HFFFFFFFSD.", ".HSSSSSSSSD.", ".DDDDDDDDDD.",
               "............"})},
        {TS::tsButtons, TP::tpTop, true, false, Rect(1, 1, 11, 11),
         Rows({"............", ".DDDDDDDDDH.", ".DSSSSSSSLH.", ".DS#F#F#FLH.", ".DSF#F#F#LH.", ".DLLLLLLLLH.",
               ".HHHHHHHHHH.", "............", "............", "............", "............",
               "............"})},
        {TS::tsFlatButtons, TP::tpTop, true, false, Rect(1, 1, 15, 11),
         Rows({"................", ".....DDDDDH.....", ".....DSSSLH...SH", ".....DS#FLH...SH",
               ".....DSF#LH...SH", ".....DLLLLH...SH", ".....HHHHHH...SH", "..............SH",
               "..............SH", "..............SH", "................", "................"})},
        {TS::tsFlatButtons, TP::tpBottom, false, false, Rect(1, 1, 15, 11),
         Rows({"................", "................", "..............SH", "..............SH",
               "..............SH", "..............SH", "..............SH", "..............SH",
               "..............SH", "..............SH", "................", "................"})},
        {TS::tsFlatButtons, TP::tpBottom, true, true, Rect(1, 1, 15, 11),
         Rows({"................", "................", "................", "................",
               "................", ".....DDDDDH.....", ".....DSSSLH.....", ".....DS#FLH.....",
               ".....DSF#LH.....", ".....DLLLLH.....", ".....HHHHHH.....", "................"})},
    };
    auto legend = Legend();
    legend.insert({RGB(255, 255, 255), '#'});
    for (const auto& c : cases) {
        TSurface s(c.Placed.Right + 1, 12);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Style = c.Style, p.Position = c.Position, p.Active = c.Active, p.Last = c.Last;
        p.Rect = c.Placed, p.Client = {s.W, s.H}, p.TabColor = clWindow;
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), c.Expected)
            << "style " << int(c.Style) << " side " << int(c.Position) << " active " << c.Active;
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

namespace {

// Records what reaches the theme service's renderer and answers text colours.
class TRecordingRenderer : public TZRKThemeRenderer {
public:
    static constexpr TColorRef kText = RGB(0, 0, 200), kHotText = RGB(200, 0, 0), kFill = RGB(1, 99, 1);
    std::vector<TThemedElementDetails> Drawn;
    std::vector<TRect> Rects;
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    String GetActiveThemeName() const override { return u"record"; }
    String GetActiveColorSchemeName() const override { return String(); }
    bool ActivateColorScheme(const String&, bool) override { return true; }
    bool ActivateTheme(const String&, const String&) override { return true; }
    void ActivateDefaultTheme(const String&, bool) override {}
    void DeactivateTheme() override {}
    TRect ContentRect(HDC, const TThemedElementDetails&, const TRect& b) override { return b; }
    bool GetThemeBackgroundExtent(HDC, const TThemedElementDetails&, const TRect&, TRect&) override {
        return false;
    }
    TColor GetThemeColor(const TThemedElementDetails& d, int prop) override {
        if (prop == TMT_FILLCOLOR && d == TThemedElementDetails{TThemedElement::teTab, TABP_TABITEM, 0})
            return TColor(kFill);
        if (prop != TMT_TEXTCOLOR) return clNone;
        return TColor(d == GetThemedDetails(TThemedTab::ttTabItemHot) ? kHotText : kText);
    }
    bool GetThemeFont(HDC, const TThemedElementDetails&, int, TLogFont&) override { return false; }
    bool GetThemePartSize(HDC, const TThemedElementDetails&, TSize&) override { return false; }
    TColor GetThemeSysColor(const TThemedElementDetails&, int) override { return clNone; }
    int GetThemeSysSize(const TThemedElementDetails&, int) override { return 0; }
    bool GetThemeTextExtent(HDC, const TThemedElementDetails&, StringView, int, unsigned, const TRect*,
                            TRect&) override {
        return false;
    }
    void DrawElement(HDC, const TThemedElementDetails& d, const TRect& r, const TRect*) override {
        Drawn.push_back(d);
        Rects.push_back(r);
    }
    void DrawThemeParentBackground(void*, HDC, const TRect*) override {}
    bool DrawThemeEdge(HDC, const TThemedElementDetails&, int, int, const TRect&, unsigned, unsigned,
                       TRect*) override {
        return false;
    }
    void DrawThemeText(HDC, const TThemedElementDetails&, StringView, int, unsigned, unsigned,
                       const TRect&) override {}
};

class NativeTabTest : public TabPaintTest {
protected:
    std::unique_ptr<TRecordingRenderer> Renderer = std::make_unique<TRecordingRenderer>();
    void SetUp() override { ThemeServicesInstance().RegisterThemeRenderer(Renderer.get()); }
    void TearDown() override {
        ThemeServicesInstance().UnregisterThemeRenderer(Renderer.get());
        FreeThemeServices();
    }
};

using K = TZRKTabButtonKind;

int CountColour(const TSurface& s, TColorRef c) {
    int n = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) n += s.At(x, y) == c;
    return n;
}

} // namespace

TEST_F(NativeTabTest, ThemedButtonsPickTheElementOfTheirKindAndState) {
    struct {
        K Kind;
        bool Vertical, Enabled, Pressed, Hot;
        TThemedElementDetails Expected;
    } cases[] = {
        {K::tbkClose, false, true, false, false, GetThemedDetails(TThemedWindow::twSmallCloseButtonNormal)},
        {K::tbkClose, false, true, false, true, GetThemedDetails(TThemedWindow::twSmallCloseButtonHot)},
        {K::tbkClose, false, true, true, true, GetThemedDetails(TThemedWindow::twSmallCloseButtonPushed)},
        {K::tbkClose, false, false, true, true, GetThemedDetails(TThemedWindow::twSmallCloseButtonDisabled)},
        {K::tbkScrollLeft, false, true, false, true, GetThemedDetails(TThemedScrollBar::tsArrowBtnLeftHot)},
        {K::tbkScrollLeft, true, true, false, false, GetThemedDetails(TThemedScrollBar::tsArrowBtnUpNormal)},
        {K::tbkScrollRight, false, true, true, false,
         GetThemedDetails(TThemedScrollBar::tsArrowBtnRightPressed)},
        {K::tbkScrollRight, true, false, false, false,
         GetThemedDetails(TThemedScrollBar::tsArrowBtnDownDisabled)},
    };
    for (const auto& c : cases) {
        TSurface s(20, 20);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabButtonPaint b;
        b.Kind = c.Kind, b.Vertical = c.Vertical, b.Enabled = c.Enabled, b.Pressed = c.Pressed, b.Hot = c.Hot;
        b.Rect = Rect(2, 3, 18, 19), b.Theme = TZRKThemeMode::ttmNative;
        Renderer->Drawn.clear();
        Renderer->Rects.clear();
        DrawTabButton(canvas, b);
        canvas.SetHandle(nullptr);
        ASSERT_EQ(Renderer->Drawn.size(), 1u) << int(c.Kind);
        EXPECT_EQ(Renderer->Drawn[0], c.Expected)
            << int(c.Kind) << " " << c.Vertical << c.Enabled << c.Pressed << c.Hot;
        EXPECT_EQ(Renderer->Rects[0], Rect(2, 3, 18, 19));
    }
    // The net look never asks the theme.
    Renderer->Drawn.clear();
    TSurface s(20, 20);
    TCanvas canvas;
    canvas.SetHandle(s.Dc);
    TZRKTabButtonPaint b;
    b.Kind = K::tbkScrollLeft, b.Style = TS::tsNetTabs, b.Theme = TZRKThemeMode::ttmNative;
    b.Rect = Rect(2, 3, 18, 19);
    DrawTabButton(canvas, b);
    canvas.SetHandle(nullptr);
    EXPECT_TRUE(Renderer->Drawn.empty());
}

TEST_F(TabPaintTest, ClassicButtonsAreFrameControlsOfTheirKindAndState) {
    struct {
        K Kind;
        bool Vertical, Enabled, Pressed, Hot;
        UINT Type, State;
    } cases[] = {
        {K::tbkClose, false, true, false, false, DFC_CAPTION, DFCS_CAPTIONCLOSE},
        {K::tbkClose, false, false, false, false, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE},
        {K::tbkScrollLeft, false, false, false, false, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE},
        {K::tbkScrollLeft, true, true, false, true, DFC_SCROLL, DFCS_SCROLLUP | DFCS_HOT},
        {K::tbkScrollRight, false, true, true, false, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED},
        {K::tbkScrollRight, true, true, false, false, DFC_SCROLL, DFCS_SCROLLDOWN},
    };
    for (const auto& c : cases) {
        TSurface got(20, 20), want(20, 20);
        TCanvas canvas;
        canvas.SetHandle(got.Dc);
        TZRKTabButtonPaint b;
        b.Kind = c.Kind, b.Vertical = c.Vertical, b.Enabled = c.Enabled, b.Pressed = c.Pressed, b.Hot = c.Hot;
        b.Rect = Rect(2, 3, 18, 19);
        DrawTabButton(canvas, b);
        canvas.SetHandle(nullptr);
        TRect r = Rect(2, 3, 18, 19);
        DrawFrameControl(want.Dc, r, c.Type, c.State);
        EXPECT_EQ(got.Picture(Legend()), want.Picture(Legend())) << int(c.Kind) << " " << c.State;
    }
}

TEST_F(TabPaintTest, NetButtonsFrameOnlyWhenEnabledAndHotOrPressed) {
    // A sunken-style frame over the area colour (clBtnFace): hot has the highlight at the top
    // left and the shadow at the bottom right; pressed swaps them.
    struct {
        bool Enabled, Pressed, Hot;
        char TopLeft, BottomRight;
    } cases[] = {
        {true, false, false, '.', '.'},
        {true, false, true, 'H', 'S'},
        {true, true, false, 'S', 'H'},
        {false, true, true, '.', '.'},
    };
    const auto legend = Legend();
    for (const auto& c : cases) {
        TSurface s(20, 20);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabButtonPaint b;
        b.Kind = K::tbkScrollRight, b.Style = TS::tsNetTabs, b.Rect = Rect(2, 2, 18, 18);
        b.Enabled = c.Enabled, b.Pressed = c.Pressed, b.Hot = c.Hot;
        DrawTabButton(canvas, b);
        canvas.SetHandle(nullptr);
        const std::string pic = s.Picture(legend);
        EXPECT_EQ(pic[size_t(2 * 21 + 2)], c.TopLeft) << c.Enabled << c.Pressed << c.Hot;
        EXPECT_EQ(pic[size_t(17 * 21 + 17)], c.BottomRight) << c.Enabled << c.Pressed << c.Hot;
        // The arrow is black when enabled and embossed (no black) when not.
        EXPECT_EQ(CountColour(s, RGB(0, 0, 0)) > 0, c.Enabled);
    }
}

TEST_F(TabPaintTest, ImageSitsAfterTheGapOnTheReadingSide) {
    // A 4 x 4 red image whose bottom-left pixel is the transparent key.  The tab is not
    // active, so its frame rectangle is the placed one; the image area is that less 2.
    TBitmap image(4, 4);
    image.Canvas()->Brush().SetColor(TColor(RGB(255, 0, 0)));
    image.Canvas()->FillRect(Rect(0, 0, 4, 4));
    image.Canvas()->SetPixel(0, 3, TColor(RGB(0, 255, 0)));
    struct {
        TP Position;
        TRect Placed;
        int X, Y; // the image's top-left, worked out by hand
    } cases[] = {
        {TP::tpTop, Rect(0, 0, 40, 20), 2 + 5, 2 + (16 - 4) / 2},
        {TP::tpBottom, Rect(0, 0, 40, 20), 7, 8},
        {TP::tpLeft, Rect(0, 0, 20, 40), 2 + (16 - 4) / 2, 38 - 5 - 4},
        {TP::tpRight, Rect(0, 0, 20, 40), 8, 2 + 5},
    };
    for (const auto& c : cases) {
        TSurface s(40, 40);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Position = c.Position, p.Rect = c.Placed, p.Client = {40, 40}, p.Image = &image;
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inImage =
                    x >= c.X && x < c.X + 4 && y >= c.Y && y < c.Y + 4 && !(x == c.X && y == c.Y + 3);
                EXPECT_EQ(s.At(x, y) == RGB(255, 0, 0), inImage)
                    << x << "," << y << " side " << int(c.Position);
            }
    }
}

TEST_F(NativeTabTest, CaptionColourTurnAndDisabledLook) {
    constexpr TColorRef kHot = RGB(0, 160, 0), kFont = RGB(90, 0, 90);
    struct {
        TP Position;
        TZRKThemeMode Theme;
        bool Hot, Enabled;
        TColorRef Ink; // the colour the caption must show
        bool Tall;     // the caption runs down the tab
    } cases[] = {
        {TP::tpTop, TZRKThemeMode::ttmNone, false, true, kFont, false},
        {TP::tpTop, TZRKThemeMode::ttmNone, true, true, kHot, false},
        {TP::tpTop, TZRKThemeMode::ttmNative, false, true, TRecordingRenderer::kText, false},
        // The native theme keeps its own hot text colour.
        {TP::tpBottom, TZRKThemeMode::ttmNative, true, true, TRecordingRenderer::kHotText, false},
        {TP::tpLeft, TZRKThemeMode::ttmNone, false, true, kFont, true},
        {TP::tpRight, TZRKThemeMode::ttmNone, true, true, kHot, true},
        {TP::tpTop, TZRKThemeMode::ttmNone, false, false, kFont, false},
    };
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-13);
    font.SetColor(TColor(kFont));
    for (const auto& c : cases) {
        const bool vertical = c.Position == TP::tpLeft || c.Position == TP::tpRight;
        TSurface s(vertical ? 30 : 90, vertical ? 90 : 30);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Position = c.Position, p.Theme = c.Theme, p.Hot = c.Hot, p.Enabled = c.Enabled;
        p.Rect = vertical ? Rect(2, 2, 26, 88) : Rect(2, 2, 88, 26);
        p.Client = {s.W, s.H}, p.Caption = u"Www", p.Font = &font, p.HotColor = TColor(kHot);
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        int l = s.W, t = s.H, r = -1, b = -1;
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x)
                if (s.At(x, y) == c.Ink)
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        const std::string what = std::to_string(int(c.Position)) + " theme " + std::to_string(int(c.Theme));
        if (!c.Enabled) {
            EXPECT_EQ(r, -1) << "a disabled caption is embossed, not inked: " << what;
            EXPECT_GT(CountColour(s, GetSysColor(COLOR_BTNHIGHLIGHT)), 0) << what;
            continue;
        }
        ASSERT_GE(r, 0) << what;
        EXPECT_EQ(b - t > r - l, c.Tall) << what;
    }
}

namespace {

// Three 20 x 16 tabs along the top of a 100 x 60 client, the middle one active.
TZRKTabAreaPaint ThreeTabs() {
    TZRKTabAreaPaint a;
    a.Client = {100, 60};
    a.TabArea = Rect(0, 0, 100, 20);
    a.Pages = {{u"", true, clWindow}, {u"", true, clWindow}, {u"", true, clWindow}};
    a.Tabs = {{0, 0, Rect(2, 4, 22, 20)}, {1, 0, Rect(22, 4, 42, 20)}, {2, 0, Rect(42, 4, 62, 20)}};
    a.ActivePage = 1;
    a.Buttons[0] = {TZRKTabButtonKind::tbkClose, Rect(80, 2, 96, 18)};
    return a;
}

} // namespace

TEST_F(TabPaintTest, ActiveTabComesLastAndOwnerDrawReplacesEveryTab) {
    TZRKTabAreaPaint a = ThreeTabs();
    a.OwnerDraw = true;
    std::vector<std::tuple<int, TRect, bool>> calls;
    a.OnDrawTab = [&](int page, const TRect& r, bool active) { calls.emplace_back(page, r, active); };
    TSurface s(100, 60);
    TCanvas canvas;
    canvas.SetHandle(s.Dc);
    PaintTabArea(canvas, a);
    const std::vector<std::tuple<int, TRect, bool>> expected = {
        {0, Rect(2, 4, 22, 20), false}, {2, Rect(42, 4, 62, 20), false}, {1, Rect(22, 4, 42, 20), true}};
    EXPECT_EQ(calls, expected);

    // Without a handler the tabs stay blank (the tab area's colour) while the buttons draw.
    a.OnDrawTab = nullptr;
    s.Fill(kSentinel);
    PaintTabArea(canvas, a);
    canvas.SetHandle(nullptr);
    for (const auto& t : a.Tabs)
        for (int y = t.pRect.Top; y < t.pRect.Bottom; ++y)
            for (int x = t.pRect.Left; x < t.pRect.Right; ++x)
                ASSERT_EQ(s.At(x, y), GetSysColor(COLOR_BTNFACE)) << x << "," << y;
    TSurface button(100, 60);
    TRect r = Rect(80, 2, 96, 18);
    DrawFrameControl(button.Dc, r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    for (int y = 2; y < 18; ++y)
        for (int x = 80; x < 96; ++x) ASSERT_EQ(s.At(x, y), button.At(x, y)) << x << "," << y;
}

TEST_F(TabPaintTest, ActiveTabOverlapsItsNeighbours) {
    // The active tab grows by 2 and is drawn last: its highlight edge at x = 20 covers the
    // right edge of tab 0, and tab 2's left edge (x = 42) lies under its shadow side.
    TZRKTabAreaPaint a = ThreeTabs();
    TSurface s(100, 60);
    TCanvas canvas;
    canvas.SetHandle(s.Dc);
    PaintTabArea(canvas, a);
    canvas.SetHandle(nullptr);
    // Enlarged active frame (20, 2, 44, 22): highlight column x = 20 from y = 21 up to 4,
    // dark shadow column x = 43 from y = 4 down, shadow column x = 42 from y = 4 down.
    const auto legend = Legend();
    auto at = [&](int x, int y) { return legend.count(s.At(x, y)) ? legend.at(s.At(x, y)) : '?'; };
    EXPECT_EQ(at(20, 10), 'H');
    EXPECT_EQ(at(43, 10), 'D');
    EXPECT_EQ(at(42, 10), 'S');
    // Tab 0's own dark edge (its Rt - 1 = 21) is under the active tab's fill.
    EXPECT_EQ(at(21, 10), 'w');
}

TEST_F(TabPaintTest, HiddenTabsEmptyTabsAndTheTabAreaFill) {
    const auto legend = Legend();
    {
        // Tabs hidden: nothing at all.
        TZRKTabAreaPaint a = ThreeTabs();
        a.ShowTabs = false;
        TSurface s(100, 60);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        PaintTabArea(canvas, a);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), TSurface(100, 60).Picture(legend));
    }
    {
        // No page has a tab: the page frame goes round the whole client, tabs at the bottom.
        TZRKTabAreaPaint a = ThreeTabs();
        a.Position = TP::tpBottom, a.TabArea = Rect(0, 40, 100, 60), a.Tabs.clear(), a.AnyIncluded = false;
        TSurface s(100, 60);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        PaintTabArea(canvas, a);
        canvas.SetHandle(nullptr);
        const std::string pic = s.Picture(legend);
        auto at = [&](int x, int y) { return pic[size_t(y * 101 + x)]; };
        EXPECT_EQ(at(0, 0), 'H');
        EXPECT_EQ(at(99, 59), 'D');
        EXPECT_EQ(at(1, 58), 'S');
        EXPECT_EQ(at(50, 50), 'F');
    }
    // The strip behind the tabs: lightened for the net look, left alone when transparent or
    // themed and not opaque.
    struct {
        TS Style;
        TZRKThemeMode Theme;
        bool Transparent, Opaque;
        bool Filled;
    } cases[] = {
        {TS::tsTabs, TZRKThemeMode::ttmNone, false, true, true},
        {TS::tsNetTabs, TZRKThemeMode::ttmNone, false, true, true},
        {TS::tsTabs, TZRKThemeMode::ttmNone, true, true, false},
        {TS::tsTabs, TZRKThemeMode::ttmPlatform, false, false, false},
        {TS::tsTabs, TZRKThemeMode::ttmPlatform, false, true, true},
    };
    for (const auto& c : cases) {
        TZRKTabAreaPaint a = ThreeTabs();
        a.Style = c.Style, a.Theme = c.Theme, a.Transparent = c.Transparent, a.Opaque = c.Opaque;
        a.TabBkColor = TColor(RGB(100, 110, 120));
        TSurface s(100, 60);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        PaintTabArea(canvas, a);
        canvas.SetHandle(nullptr);
        const TColorRef expected = c.Style == TS::tsNetTabs ? RGB(120, 130, 140) : RGB(100, 110, 120);
        // (70, 1) lies in the tab area, beside the tabs and above the close button.
        if (c.Filled && c.Theme == TZRKThemeMode::ttmNone)
            EXPECT_EQ(s.At(70, 1), expected) << int(c.Style);
        else if (c.Filled)
            EXPECT_NE(s.At(70, 1), kSentinel);
        else if (c.Theme == TZRKThemeMode::ttmNone)
            EXPECT_EQ(s.At(70, 1), GetSysColor(COLOR_BTNFACE)) << "the control's own background shows";
        else
            EXPECT_EQ(s.At(70, 1), kSentinel);
    }
}

TEST_F(NativeTabTest, NativeTabAreaTakesTheThemesFillColourOutsideDesign) {
    EXPECT_EQ(TabAreaColor(TS::tsTabs, clRed, TZRKThemeMode::ttmNative, false),
              TColor(TRecordingRenderer::kFill));
    EXPECT_EQ(TabAreaColor(TS::tsNetTabs, clRed, TZRKThemeMode::ttmNative, false),
              TColor(TRecordingRenderer::kFill));
    // In design the pane element is asked for instead.
    Renderer->Drawn.clear();
    TabAreaColor(TS::tsTabs, clRed, TZRKThemeMode::ttmNative, true);
    ASSERT_EQ(Renderer->Drawn.size(), 1u);
    EXPECT_EQ(Renderer->Drawn[0], GetThemedDetails(TThemedTab::ttPane));
}

TEST_F(ThemedTabTest, PlatformTabAreaIsThePanesMiddlePixel) {
    EXPECT_EQ(ColorToRGB(TabAreaColor(TS::tsTabs, clRed, TZRKThemeMode::ttmPlatform, false)), kPane);
}

TEST_F(TabPaintTest, ImagesGoByPageIndexWhileTheListHasThem) {
    // Three images, five tabs: tabs 0 to 2 show images 0 to 2, tabs 3 and 4 none.
    TCustomImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    const TColorRef colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (TColorRef c : colours) {
        TBitmap b(4, 4);
        b.Canvas()->Brush().SetColor(TColor(c));
        b.Canvas()->FillRect(Rect(0, 0, 4, 4));
        b.Canvas()->SetPixel(0, 3, clFuchsia); // the bottom-left pixel keys the transparency
        list.Add(&b, nullptr);
    }
    TZRKTabAreaPaint a;
    a.Client = {200, 40};
    a.TabArea = Rect(0, 0, 200, 22);
    a.ImageList = &list;
    for (int i = 0; i < 5; ++i) {
        a.Pages.push_back({u"", true, clWindow});
        a.Tabs.push_back({i, 0, Rect(2 + 36 * i, 2, 38 + 36 * i, 22)});
    }
    TSurface s(200, 40);
    TCanvas canvas;
    canvas.SetHandle(s.Dc);
    PaintTabArea(canvas, a);
    canvas.SetHandle(nullptr);
    // Tab i's image sits at (left + 2 + 5, top + 2 + (16 - 4) / 2) = (left + 7, 10).
    for (int i = 0; i < 5; ++i) {
        const int x = 2 + 36 * i + 7, y = 10;
        if (i < 3) {
            EXPECT_EQ(s.At(x, y), colours[i]) << "tab " << i;
            EXPECT_EQ(s.At(x + 3, y + 3), colours[i]) << "tab " << i;
            EXPECT_EQ(s.At(x, y + 3), GetSysColor(COLOR_WINDOW)) << "tab " << i;
        } else {
            EXPECT_EQ(s.At(x, y), GetSysColor(COLOR_WINDOW)) << "tab " << i;
        }
    }
}

TEST_F(TabPaintTest, SeparatorsBetweenInactiveFlatAndNetTabs) {
    // Placed (1, 1, 9, 7).  A flat button gets an etched line in the strip (8, 2, 9, 6): shadow
    // in it, highlight just right of it.  A net tab gets a clBtnFace line from (9, 3) to (9, 5).
    // The last placed tab has neither.
    struct {
        TS Style;
        bool Last;
        std::string Expected;
    } cases[] = {
        {TS::tsFlatButtons, false,
         Rows({"...........", "...........", "........SH.", "........SH.", "........SH.", "........SH.",
               "...........", "..........."})},
        {TS::tsNetTabs, false,
         Rows({"...........", "...........", "...........", ".........F.", ".........F.", "...........",
               "...........", "..........."})},
        {TS::tsFlatButtons, true, std::string()},
        {TS::tsNetTabs, true, std::string()},
    };
    for (const auto& c : cases) {
        TSurface s(11, 8);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Style = c.Style, p.Rect = Rect(1, 1, 9, 7), p.Client = {11, 8}, p.Last = c.Last;
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        const std::string expected = c.Expected.empty() ? TSurface(11, 8).Picture(Legend()) : c.Expected;
        EXPECT_EQ(s.Picture(Legend()), expected) << "style " << int(c.Style) << " last " << c.Last;
    }
}

TEST_F(NativeTabTest, ThemedTabsAreTopTabElementsWhateverTheStyle) {
    struct {
        TS Style;
        bool Active, Hot;
        TThemedTab Expected;
    } cases[] = {
        {TS::tsFlatButtons, true, false, TThemedTab::ttTopTabItemSelected},
        {TS::tsButtons, false, true, TThemedTab::ttTopTabItemHot},
        {TS::tsNetTabs, false, false, TThemedTab::ttTopTabItemNormal},
        {TS::tsSquareTabs, true, true, TThemedTab::ttTopTabItemSelected},
    };
    for (const auto& c : cases) {
        TSurface s(60, 40);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        TZRKTabPaint p;
        p.Style = c.Style, p.Theme = TZRKThemeMode::ttmNative, p.Active = c.Active, p.Hot = c.Hot;
        p.Rect = Rect(10, 10, 50, 30), p.Client = {60, 40};
        Renderer->Drawn.clear();
        DrawTab(canvas, p);
        canvas.SetHandle(nullptr);
        ASSERT_FALSE(Renderer->Drawn.empty()) << int(c.Style);
        EXPECT_EQ(Renderer->Drawn[0], GetThemedDetails(c.Expected)) << int(c.Style);
    }
}

TEST_F(TabPaintTest, PageBorderOnlyForTabStyles) {
    for (TS style : {TS::tsTabs, TS::tsButtons, TS::tsFlatButtons, TS::tsSquareTabs, TS::tsNetTabs})
        for (bool border : {false, true}) {
            TSurface s(10, 10);
            TCanvas canvas;
            canvas.SetHandle(s.Dc);
            DrawTabPageArea(canvas, Rect(1, 1, 9, 9), style, border, TZRKThemeMode::ttmNone);
            canvas.SetHandle(nullptr);
            const bool framed = border && style != TS::tsButtons && style != TS::tsFlatButtons;
            // The raised double ring: highlight at the top left, dark shadow at the bottom right.
            EXPECT_EQ(s.At(1, 1), framed ? GetSysColor(COLOR_BTNHIGHLIGHT) : kSentinel)
                << int(style) << border;
            EXPECT_EQ(s.At(8, 8), framed ? GetSysColor(COLOR_3DDKSHADOW) : kSentinel) << int(style) << border;
            EXPECT_EQ(s.At(7, 7), framed ? GetSysColor(COLOR_BTNSHADOW) : kSentinel) << int(style) << border;
        }
}
