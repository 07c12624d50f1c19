// SPDX-License-Identifier: MIT
// Button faces on an 8 x 7 surface with distinct system colours (every pixel tells which
// colour it took), the Office looks, themed faces reaching the theme service with their
// element and state, the scroll arrow's pixels and the old style identifiers of stored forms.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKButtonFace.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeRenderer.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;
using M = TZRKThemeMode;
using E = TThemedElement;

namespace {

// Passed as the face colour of every drawing, so 'c' in a picture always means this caller's
// colour.
constexpr TColorRef kFace = RGB(200, 100, 50);

class ButtonFace : public ::testing::Test {
protected:
    zrk::test::TDistinctSysColors FColors;
    // Adds window frame, face, black, grey, white and four Office colours to the edge legend.
    // std::map::insert does not overwrite, so if EdgeLegend already holds one of these colours,
    // its letter wins.
    static std::map<TColorRef, char> Legend() {
        auto legend = zrk::test::EdgeLegend();
        legend.insert({{GetSysColor(COLOR_WINDOWFRAME), 'W'},
                       {kFace, 'c'},
                       {RGB(0, 0, 0), 'k'},
                       {RGB(128, 128, 128), 'g'},
                       {RGB(255, 255, 255), 'w'},
                       {0xC66931, 'o'},
                       {0xE0A88D, 'h'},
                       {0xEFD3C6, 'e'},
                       {0xF7DFD6, 'd'}});
        return legend;
    }
    // Content is the rectangle as DrawButtonFace leaves it; Drawn is its return value.
    struct TResult {
        std::string Picture;
        TRect Content;
        bool Drawn;
    };
    // Draws one face on a fresh 8 x 7 surface filling the whole rectangle, and returns its
    // picture, the shrunken rectangle and the return value.
    static TResult Face(US style, BS state, Word flags, bool hot = false, M mode = M::ttmNone) {
        TSurface s(8, 7);
        TCanvas c;
        c.SetHandle(s.Dc);
        c.Pen().SetColor(clBlack);
        TRect r{0, 0, 8, 7};
        const bool drawn = DrawButtonFace(nullptr, c, hot, r, style, state, flags, TColor(kFace), mode);
        c.SetHandle(nullptr);
        return {s.Picture(Legend()), r, drawn};
    }
};

const std::string kRaisedSpb =
    Rows({"HHHHHHHD", "HcccccSD", "HcccccSD", "HcccccSD", "HcccccSD", "HSSSSSSD", "DDDDDDDD"});
const std::string kSunken =
    Rows({"SSSSSSSH", "SDDDDDLH", "SDccccLH", "SDccccLH", "SDccccLH", "SLLLLLLH", "HHHHHHHH"});
const std::string kRaisedInner =
    Rows({"HHHHHHHS", "HccccccS", "HccccccS", "HccccccS", "HccccccS", "HccccccS", "SSSSSSSS"});
const std::string kSunkenOuter =
    Rows({"SSSSSSSH", "SccccccH", "SccccccH", "SccccccH", "SccccccH", "SccccccH", "HHHHHHHH"});
const std::string kAllFace =
    Rows({"cccccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc"});
const std::string kBlackRaised =
    Rows({"kkkkkkkk", "kHHHHHSk", "kHccccSk", "kHccccSk", "kHccccSk", "kSSSSSSk", "kkkkkkkk"});

} // namespace

TEST_F(ButtonFace, ClassicStylesAndStates) {
    // The pressed rectangle is the raised one moved one pixel right and down.
    const TRect up{3, 3, 5, 4}, down{4, 4, 6, 5};
    struct Case {
        US Style;
        BS State;
        Word Flags;
        bool Hot;
        std::string Expected;
        TRect Content;
    } cases[] = {
        {US::ubsWin40, BS::bsUp, 0, false, kRaisedSpb, up},
        {US::ubsWin40, BS::bsDown, 0, false,
         Rows({"kkkkkkkk", "kggggggk", "kgccccgk", "kgccccgk", "kgccccgk", "kggggggk", "kkkkkkkk"}), down},
        {US::ubsWin40, BS::bsMouseOver, bf3D, false, kRaisedSpb, up},
        {US::ubsWin40, BS::bsDown, bf3D, false,
         Rows({"DDDDDDDH", "DSSSSSLH", "DSccccLH", "DSccccLH", "DSccccLH", "DLLLLLLH", "HHHHHHHH"}), down},
        {US::ubsWin40, BS::bsDropDownOpen, bf3D | bfSunken, false, kSunken, down},
        // The default button's window-frame frame, then the face inside it.
        {US::ubsWin40,
         BS::bsUp,
         bfFramed,
         false,
         Rows({"WWWWWWWW", "WHHHHHDW", "WHcccSDW", "WHcccSDW", "WHSSSSDW", "WDDDDDDW", "WWWWWWWW"}),
         {4, 4, 4, 3}},
        {US::ubsWin31,
         BS::bsUp,
         0,
         false,
         Rows({"DDDDDDDD", "DHHHHHSD", "DHHHHSSD", "DHHccSSD", "DHSSSSSD", "DSSSSSSD", "DDDDDDDD"}),
         {4, 4, 4, 3}},
        {US::ubsWin31,
         BS::bsUp,
         bfRounded,
         false,
         Rows({"FDDDDDDF", "DHHHHHSD", "DHHHHSSD", "DHHccSSD", "DHSSSSSD", "DSSSSSSD", "FDDDDDDF"}),
         {4, 4, 4, 3}},
        {US::ubsWin31,
         BS::bsDown,
         0,
         false,
         Rows({"DDDDDDDD", "DDDDDDDD", "DDcccccD", "DDcccccD", "DDcccccD", "DDcccccD", "DDDDDDDD"}),
         {5, 5, 5, 4}},
        {US::ubsFlat, BS::bsUp, 0, false, kAllFace, up},
        {US::ubsFlat, BS::bsUp, 0, true, kRaisedInner, up},
        {US::ubsFlatUnColored, BS::bsMouseOver, bfMouseOver, false, kRaisedInner, up},
        {US::ubsFlat, BS::bsDown, 0, false, kSunkenOuter, down},
        // A set option shows the checked pattern, unless hot.
        {US::ubsFlat, BS::bsOptionSet, 0, false,
         Rows({"SSSSSSSH", "SwcwcwcH", "ScwcwcwH", "SwcwcwcH", "ScwcwcwH", "SwcwcwcH", "HHHHHHHH"}), down},
        {US::ubsFlat, BS::bsOptionSet, 0, true, kSunkenOuter, down},
        {US::ubsNavigator, BS::bsUp, 0, true, kBlackRaised, up},
        {US::ubsBrimoFlat, BS::bsDown, 0, false,
         Rows({"kkkkkkkk", "kSSSSSHk", "kSccccHk", "kSccccHk", "kSccccHk", "kHHHHHHk", "kkkkkkkk"}), down},
        // The Explorer looks leave the background to the caller.
        {US::ubsExplorer, BS::bsUp, 0, false,
         Rows({"........", "........", "........", "........", "........", "........", "........"}), up},
        {US::ubsExplorerColored, BS::bsUp, 0, true,
         Rows({"HHHHHHHS", "H......S", "H......S", "H......S", "H......S", "H......S", "SSSSSSSS"}), up},
        {US::ubsBrimo, BS::bsUp, 0, false, kBlackRaised, up},
        {US::ubsBrimo, BS::bsDown, 0, false,
         Rows({"kkkkkkkk", "kggggggk", "kgccccck", "kgccccck", "kgccccck", "kgccccck", "kkkkkkkk"}), down},
        {US::ubsIntegrated, BS::bsUp, 0, false,
         Rows({"FFFFFFFk", "Fwwwwwgk", "Fwccccgk", "Fwccccgk", "Fwccccgk", "Fggggggk", "kkkkkkkk"}), up},
        {US::ubsCombo, BS::bsDown, 0, false,
         Rows({"gggggggg", "gccccccg", "gccccccg", "gccccccg", "gccccccg", "gccccccg", "gggggggg"}), down},
        {US::ubsWin40Ext, BS::bsUp, 0, false, kRaisedInner, up},
        {US::ubsWin40Ext, BS::bsUp, 0, true, kRaisedSpb, up},
        {US::ubsWin40Ext, BS::bsDisabledDown, 0, false, kSunken, down},
    };
    // Every case here expects DrawButtonFace to report true.
    for (const Case& c : cases) {
        const auto r = Face(c.Style, c.State, c.Flags, c.Hot);
        EXPECT_EQ(r.Picture, c.Expected) << "style " << int(c.Style) << " state " << int(c.State) << " flags "
                                         << c.Flags << " hot " << c.Hot;
        EXPECT_EQ(r.Content, c.Content) << "style " << int(c.Style) << " state " << int(c.State);
        EXPECT_TRUE(r.Drawn);
    }
}

TEST_F(ButtonFace, Win31FocusedWithRoundedFrame) {
    // Framed with rounded corners, then the raised edges; a focus rectangle three pixels in.
    auto draw = [](Word flags, TRect& r) {
        auto s = std::make_unique<TSurface>(20, 14);
        TCanvas c;
        c.SetHandle(s->Dc);
        r = {0, 0, 20, 14};
        DrawButtonFace(nullptr, c, false, r, US::ubsWin31, BS::bsUp, flags, TColor(kFace), M::ttmNone);
        c.SetHandle(nullptr);
        return s;
    };
    TRect focused, framed;
    auto a = draw(bfRounded | bfFocused, focused);
    auto b = draw(bfRounded | bfFramed, framed);
    EXPECT_EQ(focused, (TRect{5, 5, 15, 9})); // shrunk by 1 + 1 + 3
    EXPECT_EQ(framed, focused);
    const auto legend = Legend();
    // The top row is corner F, eighteen frame pixels and corner F: 20 characters plus the newline.
    EXPECT_EQ(a->Picture(legend).substr(0, 21), "FWWWWWWWWWWWWWWWWWWF\n");
    // The rounded bottom-left corner is left in the system button-face colour, not kFace.
    EXPECT_EQ(a->At(0, 13), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(a->At(1, 1), GetSysColor(COLOR_3DDKSHADOW)); // the edges start inside the frame
    // The two differ only on the focus rectangle's ring.
    int ring = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool onRing =
                (x >= 5 && x < 15 && (y == 5 || y == 8)) || (y >= 5 && y < 9 && (x == 5 || x == 14));
            if (a->At(x, y) != b->At(x, y)) {
                EXPECT_TRUE(onRing) << x << "," << y;
                ++ring;
            }
        }
    EXPECT_GT(ring, 0);
}

TEST_F(ButtonFace, OfficeLooks) {
    // Builds an 8 x 7 picture with an 'o' border and the inside filled with the given letter.
    const auto frame = [](char fill) {
        std::string in = std::string("o") + std::string(6, fill) + "o";
        return Rows({"oooooooo", in.c_str(), in.c_str(), in.c_str(), in.c_str(), in.c_str(), "oooooooo"});
    };
    struct Case {
        US Style;
        BS State;
        Word Flags;
        bool Hot;
        std::string Expected;
        TRect Content;
    } cases[] = {
        {US::ubsOffice, BS::bsOptionSet, 0, true, frame('h'), {4, 4, 6, 5}},
        {US::ubsOffice, BS::bsDown, 0, false, frame('d'), {4, 4, 6, 5}},
        {US::ubsOfficeTransp, BS::bsUp, bfMouseOver, false, frame('e'), {3, 3, 5, 4}},
        {US::ubsOffice, BS::bsUp, 0, false, kAllFace, {3, 3, 5, 4}},
        {US::ubsOfficeTransp,
         BS::bsUp,
         0,
         false,
         Rows({"........", "........", "........", "........", "........", "........", "........"}),
         {3, 3, 5, 4}},
    };
    for (const Case& c : cases) {
        const auto r = Face(c.Style, c.State, c.Flags, c.Hot);
        EXPECT_EQ(r.Picture, c.Expected) << int(c.Style) << " " << int(c.State);
        EXPECT_EQ(r.Content, c.Content) << int(c.Style) << " " << int(c.State);
        // Every Office case here returns false, while the classic styles above return true.
        EXPECT_FALSE(r.Drawn);
    }
}

// ---- themed ----------------------------------------------------------------------------------

namespace {

// Counts what reaches the theme service's renderer.
class TCountingRenderer : public TZRKThemeRenderer {
public:
    // Counts DrawElement calls. Last and LastRect keep the details and rectangle of the latest
    // one.
    int Draws = 0;
    TThemedElementDetails Last{};
    TRect LastRect{};
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    String GetActiveThemeName() const override { return u"count"; }
    String GetActiveColorSchemeName() const override { return String(); }
    bool ActivateColorScheme(const String&, bool) override { return true; }
    bool ActivateTheme(const String&, const String&) override { return true; }
    void ActivateDefaultTheme(const String&, bool) override {}
    void DeactivateTheme() override {}
    // Hands the bounds back unchanged, so any shrinking of the face rectangle in the tests comes
    // from DrawButtonFace itself.
    TRect ContentRect(HDC, const TThemedElementDetails&, const TRect& b) override { return b; }
    bool GetThemeBackgroundExtent(HDC, const TThemedElementDetails&, const TRect&, TRect&) override {
        return false;
    }
    TColor GetThemeColor(const TThemedElementDetails&, int) override { return clNone; }
    bool GetThemeFont(HDC, const TThemedElementDetails&, int, TLogFont&) override { return false; }
    bool GetThemePartSize(HDC, const TThemedElementDetails&, TSize&) override { return false; }
    TColor GetThemeSysColor(const TThemedElementDetails&, int) override { return clNone; }
    int GetThemeSysSize(const TThemedElementDetails&, int) override { return 0; }
    bool GetThemeTextExtent(HDC, const TThemedElementDetails&, StringView, int, unsigned, const TRect*,
                            TRect&) override {
        return false;
    }
    // Only records the call and paints nothing, so surface pixels show just what DrawButtonFace
    // draws by other means.
    void DrawElement(HDC, const TThemedElementDetails& d, const TRect& r, const TRect*) override {
        ++Draws;
        Last = d;
        LastRect = r;
    }
    void DrawThemeParentBackground(void*, HDC, const TRect*) override {}
    bool DrawThemeEdge(HDC, const TThemedElementDetails&, int, int, const TRect&, unsigned, unsigned,
                       TRect*) override {
        return false;
    }
    void DrawThemeText(HDC, const TThemedElementDetails&, StringView, int, unsigned, unsigned,
                       const TRect&) override {}
};

struct ThemedFace : ::testing::Test {
    std::unique_ptr<TZRKApplication> App;
    std::unique_ptr<TCountingRenderer> Renderer = std::make_unique<TCountingRenderer>();
    // Creates an application only when none exists, then registers the fixture-owned renderer for
    // this test.
    void SetUp() override {
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        ThemeServicesInstance().RegisterThemeRenderer(Renderer.get());
    }
    void TearDown() override {
        Renderer.reset();
        FreeThemeServices();
        App.reset();
    }
};

} // namespace

TEST_F(ThemedFace, ElementAndStateReachTheThemeService) {
    struct Case {
        US Style;
        BS State;
        Word Flags;
        bool Hot;
        TThemedElementDetails Expected;
    } cases[] = {
        {US::ubsWin40, BS::bsUp, 0, false, {E::teButton, BP_PUSHBUTTON, PBS_NORMAL}},
        {US::ubsWin31, BS::bsUp, bfMouseOver, false, {E::teButton, BP_PUSHBUTTON, PBS_HOT}},
        {US::ubsWin40, BS::bsUp, bfFramed, false, {E::teButton, BP_PUSHBUTTON, PBS_DEFAULTED}},
        {US::ubsWin40, BS::bsUp, bfFramed, true, {E::teButton, BP_PUSHBUTTON, PBS_HOT}},
        {US::ubsBrimo, BS::bsOptionSet, 0, false, {E::teButton, BP_PUSHBUTTON, PBS_PRESSED}},
        {US::ubsWin40Ext, BS::bsDisabledDown, 0, true, {E::teButton, BP_PUSHBUTTON, PBS_DISABLED}},
        {US::ubsIntegrated, BS::bsDisabledUp, bfFramed, false, {E::teButton, BP_PUSHBUTTON, PBS_DISABLED}},
        {US::ubsCombo, BS::bsUp, 0, false, {E::teComboBox, CP_DROPDOWNBUTTON, CBXS_NORMAL}},
        {US::ubsCombo, BS::bsMouseOver, 0, true, {E::teComboBox, CP_DROPDOWNBUTTON, CBXS_HOT}},
        {US::ubsCombo, BS::bsDropDownOpen, 0, false, {E::teComboBox, CP_DROPDOWNBUTTON, CBXS_PRESSED}},
        {US::ubsCombo, BS::bsDisabledUp, 0, false, {E::teComboBox, CP_DROPDOWNBUTTON, CBXS_DISABLED}},
        {US::ubsFlat, BS::bsUp, 0, false, {E::teToolBar, TP_BUTTON, TS_NORMAL}},
        {US::ubsExplorer, BS::bsOptionSet, 0, false, {E::teToolBar, TP_BUTTON, TS_CHECKED}},
        {US::ubsOffice, BS::bsOptionSet, bfMouseOver, false, {E::teToolBar, TP_BUTTON, TS_HOTCHECKED}},
        {US::ubsNavigator, BS::bsMouseOver, bfSplit, true, {E::teToolBar, TP_SPLITBUTTON, TS_HOT}},
        {US::ubsFlatUnColored,
         BS::bsDown,
         bfSplit | bfDropDown,
         false,
         {E::teToolBar, TP_SPLITBUTTONDROPDOWN, TS_PRESSED}},
        {US::ubsBrimoFlat, BS::bsDisabledUp, bfSplit, false, {E::teToolBar, TP_SPLITBUTTON, TS_DISABLED}},
        {US::ubsOfficeTransp, BS::bsDropDownOpen, bfMouseOver, false, {E::teToolBar, TP_BUTTON, TS_PRESSED}},
    };
    for (const Case& c : cases) {
        TSurface s(30, 20);
        TCanvas cv;
        cv.SetHandle(s.Dc);
        TRect r{2, 1, 30, 20};
        const int before = Renderer->Draws;
        // bfThemed is added to every case, and the mode is native; both are needed for the
        // renderer to be reached.
        const bool drawn = DrawButtonFace(nullptr, cv, c.Hot, r, c.Style, c.State, Word(c.Flags | bfThemed),
                                          TColor(kFace), M::ttmNative);
        cv.SetHandle(nullptr);
        EXPECT_TRUE(drawn);
        EXPECT_EQ(Renderer->Draws, before + 1) << int(c.Style) << " " << int(c.State);
        EXPECT_EQ(Renderer->Last, c.Expected) << int(c.Style) << " " << int(c.State) << " " << c.Flags;
        EXPECT_EQ(Renderer->LastRect, (TRect{2, 1, 30, 20}));
        // The face rectangle shrinks by 3 on each side: {2, 1, 30, 20} becomes {5, 4, 27, 17}.
        EXPECT_EQ(r, (TRect{5, 4, 27, 17}));
    }
}

TEST_F(ThemedFace, FocusRectangleThreePixelsIn) {
    TSurface s(30, 20);
    TCanvas cv;
    cv.SetHandle(s.Dc);
    cv.Brush().SetColor(clWhite);
    TRect r{2, 1, 30, 20};
    DrawButtonFace(nullptr, cv, false, r, US::ubsWin40, BS::bsUp, bfThemed | bfFocused, TColor(kFace),
                   M::ttmNative);
    cv.SetHandle(nullptr);
    EXPECT_EQ(Renderer->Draws, 1);
    int ring = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // The renderer paints nothing, so every pixel that changed from the sentinel must lie
            // on the outline of {5, 4, 27, 17}.
            if (s.At(x, y) == kSentinel) continue;
            const bool onRing =
                (x >= 5 && x < 27 && (y == 4 || y == 16)) || (y >= 4 && y < 17 && (x == 5 || x == 26));
            EXPECT_TRUE(onRing) << x << "," << y;
            ++ring;
        }
    EXPECT_GT(ring, 20);
}

TEST_F(ThemedFace, ClassicWithoutTheFlagOrTheMode) {
    TSurface s(8, 7);
    TCanvas cv;
    cv.SetHandle(s.Dc);
    TRect r{0, 0, 8, 7};
    // With the flag but no mode, and then with the mode but no flag, the classic face is drawn and
    // the renderer is never called.
    DrawButtonFace(nullptr, cv, false, r, US::ubsWin40, BS::bsUp, bfThemed, TColor(kFace), M::ttmNone);
    r = {0, 0, 8, 7};
    DrawButtonFace(nullptr, cv, false, r, US::ubsWin40, BS::bsUp, 0, TColor(kFace), M::ttmNative);
    // The Office looks keep their own drawing unless themed.
    r = {0, 0, 8, 7};
    EXPECT_FALSE(
        DrawButtonFace(nullptr, cv, false, r, US::ubsOffice, BS::bsUp, 0, TColor(kFace), M::ttmNative));
    cv.SetHandle(nullptr);
    EXPECT_EQ(Renderer->Draws, 0);
    // The classic face's colour shows at the centre.
    EXPECT_EQ(s.At(3, 3), kFace);
}

// ---- scroll arrow ----------------------------------------------------------------------------

TEST_F(ButtonFace, ScrollArrowPixels) {
    // Only the sentinel, the arrow colour and the two edge colours are named, so any other colour
    // in a picture would show up as a mismatch.
    const std::map<TColorRef, char> legend{{kSentinel, '.'},
                                           {RGB(0, 0, 200), 'A'},
                                           {GetSysColor(COLOR_BTNHIGHLIGHT), 'H'},
                                           {GetSysColor(COLOR_BTNSHADOW), 'S'}};
    const auto blank = Rows({"..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", "..........", "..........", ".........."});
    struct Case {
        int Direction;
        TRect R;
        bool Enabled;
        std::string Expected;
    } cases[] = {
        {0,
         {0, 0, 10, 10},
         true,
         Rows({"..........", "..........", "......A...", ".....AA...", "....AAA...", "...AAAA...",
               "....AAA...", ".....AA...", "......A...", ".........."})},
        {2,
         {0, 0, 10, 10},
         true,
         Rows({"..........", "..........", "...A......", "...AA.....", "...AAA....", "...AAAA...",
               "...AAA....", "...AA.....", "...A......", ".........."})},
        {1,
         {0, 0, 10, 10},
         true,
         Rows({"..........", "..........", "..........", ".....A....", "....AAA...", "...AAAAA..",
               "..AAAAAAA.", "..........", "..........", ".........."})},
        {3,
         {0, 0, 10, 10},
         true,
         Rows({"..........", "..........", "..........", "..AAAAAAA.", "...AAAAA..", "....AAA...",
               ".....A....", "..........", "..........", ".........."})},
        // Disabled: a highlight copy one pixel down-right under the shadow copy.
        {0,
         {0, 0, 10, 10},
         false,
         Rows({"..........", "..........", "......S...", ".....SSH..", "....SSSH..", "...SSSSH..",
               "....SSSH..", ".....SSH..", "......SH..", ".......H.."})},
        // Offset rectangle; clipped to it.
        {3,
         {2, 4, 9, 7},
         true,
         Rows({"..........", "..........", "..........", "..........", "..AAAAAAA.", "...AAAAA..",
               "....AAA...", "..........", "..........", ".........."})},
        {0, {0, 0, 2, 10}, true, blank},
        {1, {0, 0, 10, 2}, true, blank},
    };
    for (const Case& c : cases) {
        TSurface s(10, 10);
        TCanvas cv;
        cv.SetHandle(s.Dc);
        cv.Pen().SetColor(clLime);
        DrawScrollArrow(cv, c.Direction, c.R, c.Enabled, TColor(RGB(0, 0, 200)));
        // The pen colour set before drawing is back afterwards.
        EXPECT_EQ(cv.Pen().Color(), clLime);
        cv.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), c.Expected) << c.Direction << " " << c.Enabled << " " << c.R.Left;
    }
}

// ---- old identifiers -------------------------------------------------------------------------

namespace zrk {

// A component with published Style and CtlXP, so stored form text can be read into it.
class TFaceHolder : public TComponent {
    ZRK_CLASS(TFaceHolder)
public:
    using TComponent::TComponent;
    TZRKUserButtonStyle Style() const { return FStyle; }
    void SetStyle(TZRKUserButtonStyle v) { FStyle = v; }
    bool CtlXP() const { return FCtlXP; }
    void SetCtlXP(bool v) { FCtlXP = v; }
    TZRKUserButtonStyle FStyle = TZRKUserButtonStyle::ubsWin31;
    bool FCtlXP = false;
};

ZRK_CLASS_IMPL_PUBLISHED(TFaceHolder, TComponent, &ComponentFactory<TFaceHolder>) {
    // Style is read through UserButtonStyleType's identifiers and defaults to ubsWin31.
    P.Prop<&TFaceHolder::Style, &TFaceHolder::SetStyle>(u"Style", UserButtonStyleType())
        .Default(TZRKUserButtonStyle::ubsWin31);
    P.Prop<&TFaceHolder::CtlXP, &TFaceHolder::SetCtlXP>(u"CtlXP").Default(false);
}

} // namespace zrk

// The old XP identifiers read as today's styles with CtlXP set true. Identifiers still in use read
// as themselves and leave CtlXP false.
TEST(ButtonStyleStream, OldIdentifiersReadAsTodaysStylesWithTheming) {
    struct Case {
        const char* Ident;
        US Style;
        bool Themed;
    } cases[] = {
        {"ubsWinXP", US::ubsWin40, true},        {"ubsWinXPCombo", US::ubsCombo, true},
        {"ubsWinXPTool", US::ubsExplorer, true}, {"ubsOffice", US::ubsOffice, false},
        {"ubsWin40Ext", US::ubsWin40Ext, false},
    };
    for (const Case& c : cases) {
        TFaceHolder h(nullptr);
        // The form names only Style, so any change to CtlXP comes from reading the identifier.
        ReadForm(std::string("object H: TFaceHolder\n  Style = ") + c.Ident + "\nend\n", &h);
        EXPECT_EQ(h.Style(), c.Style) << c.Ident;
        EXPECT_EQ(h.CtlXP(), c.Themed) << c.Ident;
    }
    TFaceHolder h(nullptr);
    // An identifier that starts like an old one but is unknown raises Exception.
    EXPECT_THROW(ReadForm("object H: TFaceHolder\n  Style = ubsWinXPNothing\nend\n", &h), Exception);
}
