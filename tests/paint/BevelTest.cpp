// SPDX-License-Identifier: MIT
// The bevel routines and TZRKBevel against their pixel rules, with a colour scheme whose
// entries are all distinct so every pixel tells which colour it took.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using BS = TZRKBevelStyle;
using LS = TZRKBorderStyle;

namespace {

constexpr TColor kLight = TColor(RGB(250, 240, 1)); // 'l'
constexpr TColor kShadow = TColor(RGB(5, 6, 7));    // 's'
constexpr TColor kFrame = TColor(RGB(1, 200, 2));   // 'f'
constexpr TColor kGap = TColor(RGB(3, 4, 220));     // 'g'

class Paint : public ::testing::Test {
protected:
    // FColors is never read below; as a fixture member it exists for the whole run of each test.
    zrk::test::TDistinctSysColors FColors;
    static std::map<TColorRef, char> Legend() {
        auto legend = zrk::test::EdgeLegend();
        // std::map::insert keeps an existing entry, so if EdgeLegend already maps one of these
        // colours, or colour 0, its letter stays; otherwise black reads as 'k'. Untouched pixels,
        // which the tests count as kSentinel, print as '.'.
        legend.insert({{TColorRef(kLight), 'l'},
                       {TColorRef(kShadow), 's'},
                       {TColorRef(kFrame), 'f'},
                       {TColorRef(kGap), 'g'},
                       {0, 'k'}});
        return legend;
    }
    // A canvas lent the surface's DC.
    struct Canvas {
        // S is declared before C, so the surface and its DC already exist when the constructor
        // hands the DC to C.
        TSurface S;
        TCanvas C;
        Canvas(int w, int h) : S(w, h) { C.SetHandle(S.Dc); }
        // The destructor body runs before either member is destroyed, so C drops the handle while
        // S, which owns the DC, is still alive.
        ~Canvas() { C.SetHandle(nullptr); }
        std::string Picture() { return S.Picture(Legend()); }
    };
};

// Scans every pixel. Counting kSentinel gives the pixels nothing painted, so 36 on a 6x6 surface
// means the call drew nothing.
int CountOf(const TSurface& s, TColorRef c) {
    int n = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) n += s.At(x, y) == c;
    return n;
}

// Counts OnChange calls. With Bevel set, it also records whether ModeChanging() was true during
// any call, which shows that the notification fires while a mode switch is still in progress.
struct ChangeCounter : TObject {
    int Count = 0;
    bool SawModeChanging = false;
    TZRKBevel* Bevel = nullptr;
    void Changed(TObject*) {
        ++Count;
        if (Bevel && Bevel->ModeChanging()) SawModeChanging = true;
    }
};

} // namespace

// The top-right pixel takes the bottom-right side's colour and the bottom-left pixel the top-left
// side's colour. bvNormal ignores both colours passed and paints the ring black. Each case shrinks
// r by the width: {0,0,5,5} becomes {1,1,4,4}.
TEST_F(Paint, BevelRingOfWidthOneGivesTheTopRightCornerToTheDarkSide) {
    struct Case {
        BS Style;
        std::string Expected;
    } cases[] = {
        {BS::bvRaised, Rows({"lllls", "l...s", "l...s", "l...s", "lssss"})},
        {BS::bvLowered, Rows({"ssssl", "s...l", "s...l", "s...l", "sllll"})},
        {BS::bvNormal, Rows({"kkkkk", "k...k", "k...k", "k...k", "kkkkk"})},
    };
    for (const Case& c : cases) {
        Canvas cv(5, 5);
        TRect r{0, 0, 5, 5};
        EXPECT_TRUE(DrawBevelRing(cv.C, r, c.Style, 1, kShadow, kLight));
        EXPECT_EQ(cv.Picture(), c.Expected) << int(c.Style);
        EXPECT_EQ(r, (TRect{1, 1, 4, 4}));
    }
}

TEST_F(Paint, BevelRingOfWidthTwoSplitsTheCornersAlongTheDiagonals) {
    Canvas cv(6, 6);
    TRect r{0, 0, 6, 6};
    EXPECT_TRUE(DrawBevelRing(cv.C, r, BS::bvLowered, 2, kShadow, kLight));
    // The rectangle shrinks by the width, 2, on each side.
    EXPECT_EQ(r, (TRect{2, 2, 4, 4}));
    // Two filled polygons: the top-left band is two rows deep, the bottom-right band reaches
    // up to bottom - 1 - w and so takes three.  The pixels whose centres lie on the top-left
    // polygon's diagonal edge belong to neither, and the top-right and bottom-left corners go
    // to the bottom-right colour.
    EXPECT_EQ(cv.Picture(), Rows({"ssss.l", "sss.ll", "ss..ll", "s.llll", ".lllll", "llllll"}));
}

TEST_F(Paint, FrameFlatAndEmptyRings) {
    {
        Canvas cv(5, 5);
        TRect r{0, 0, 5, 5};
        // A frame style draws two nested rings and leaves the top-right and bottom-left outer
        // corners unpainted. With width 1 it shrinks r by 2 per side, from {0,0,5,5} to {2,2,3,3}.
        EXPECT_TRUE(DrawBevelRing(cv.C, r, BS::bvFrameRaised, 1, kShadow, kLight));
        EXPECT_EQ(cv.Picture(), Rows({"llll.", "lssls", "ls.ls", "lllls", ".ssss"}));
        EXPECT_EQ(r, (TRect{2, 2, 3, 3}));
    }
    {
        Canvas cv(4, 4);
        TRect r{0, 0, 4, 4};
        // bvFlat still draws a one-pixel outline in the first colour, but it returns false and
        // leaves r as it was, whatever the width.
        EXPECT_FALSE(DrawBevelRing(cv.C, r, BS::bvFlat, 3, kShadow, kLight));
        EXPECT_EQ(cv.Picture(), Rows({"ssss", "s..s", "s..s", "ssss"}));
        EXPECT_EQ(r, (TRect{0, 0, 4, 4}));
    }
    // These styles neither paint nor shrink, and they report false.
    for (BS st : {BS::bvNone, BS::bvShadow, BS::bvSpace}) {
        Canvas cv(4, 4);
        TRect r{0, 0, 4, 4};
        EXPECT_FALSE(DrawBevelRing(cv.C, r, st, 2, kShadow, kLight));
        EXPECT_EQ(cv.S.Picture(Legend()), Rows({"....", "....", "....", "...."}));
        EXPECT_EQ(r, (TRect{0, 0, 4, 4}));
    }
    Canvas cv(4, 4);
    TRect r{0, 0, 4, 4};
    EXPECT_FALSE(DrawBevelRing(cv.C, r, BS::bvRaised, 0, kShadow, kLight)); // no width: nothing
    EXPECT_EQ(cv.Picture(), Rows({"....", "....", "....", "...."}));
    EXPECT_EQ(r, (TRect{0, 0, 4, 4}));
}

TEST_F(Paint, ShadowBevelFillsTheGapsUnlessTransparent) {
    for (bool transparent : {false, true}) {
        Canvas cv(8, 6);
        TRect r{0, 0, 8, 6};
        // The frame ring gets width 1 and the shadow offset 2. The shadow occupies the last two
        // columns from row 2 down and the last two rows from column 2 across. The two 2x2 notches
        // it leaves, at top-right and bottom-left, are filled with kGap unless transparent.
        DrawShadowBevel(cv.C, r, kFrame, transparent, 1, 2, kGap, kShadow);
        const char g = transparent ? '.' : 'g';
        std::string gg(2, g);
        EXPECT_EQ(cv.Picture(), Rows({("ffffff" + gg).c_str(), ("f....f" + gg).c_str(), "f....fss",
                                      "ffffffss", (gg + "ssssss").c_str(), (gg + "ssssss").c_str()}))
            << transparent;
        // The ring sits inside the area left after the shadow: right 8 - 2 - 1 = 5, bottom 6 - 2 -
        // 1 = 3, top and left 0 + 1.
        EXPECT_EQ(r, (TRect{1, 1, 5, 3}));
    }
}

TEST_F(Paint, StandardBorderWidthPerStyle) {
    const int widths[] = {
        0, // lsNone
        1, // lsSingle
        2, // lsLowered
        2, // lsRaised
        2, // lsRaisedspb
        2, // lsLoweredspb
        2, // lsRaisedExt
        2, // lsLoweredExt
        2, // lsFrameInset
        2, // lsFrameOffset
        2, // lsWindowBorder
        1, // lsSingleRaised
        1, // lsSingleLowered
        2, // lsDoubleRaised
        2, // lsDoubleLowered
    };
    // Ties the table's length to lsDoubleLowered's ordinal, so the loop below can cast each index
    // to a style and reach every style up to that one.
    static_assert(std::size(widths) == size_t(LS::lsDoubleLowered) + 1);
    for (size_t i = 0; i < std::size(widths); ++i) EXPECT_EQ(StandardBorderWidth(LS(i)), widths[i]) << i;
}

TEST_F(Paint, StandardBordersDrawTheirEdges) {
    struct Case {
        LS Style;
        std::string Expected;
        TRect After;
    } cases[] = {
        {LS::lsSingleLowered,
         Rows({"SSSSSH", "S....H", "S....H", "S....H", "S....H", "HHHHHH"}),
         {1, 1, 5, 5}},
        {LS::lsSingleRaised,
         Rows({"HHHHHS", "H....S", "H....S", "H....S", "H....S", "SSSSSS"}),
         {1, 1, 5, 5}},
        {LS::lsDoubleLowered,
         Rows({"SSSSSH", "SSSSHH", "SS..HH", "SS..HH", "SHHHHH", "HHHHHH"}),
         {2, 2, 4, 4}},
        {LS::lsLowered, Rows({"DDDDDH", "DSSSLH", "DS..LH", "DS..LH", "DLLLLH", "HHHHHH"}), {2, 2, 4, 4}},
        {LS::lsNone, Rows({"......", "......", "......", "......", "......", "......"}), {0, 0, 6, 6}},
        // The edges: raised outer light (L) over dark (D), raised inner highlight (H) over
        // shadow (S), sunken outer S over H, sunken inner D over L; a soft edge swaps the
        // top-left colours of its outer and inner ring.  Top and left lines run the full side,
        // bottom and right ones are drawn after them over the corners.
        {LS::lsSingle, Rows({"DDDDDD", "D....D", "D....D", "D....D", "D....D", "DDDDDD"}), {1, 1, 6, 6}},
        {LS::lsRaised, Rows({"HHHHHD", "HLLLSD", "HL..SD", "HL..SD", "HSSSSD", "DDDDDD"}), {2, 2, 4, 4}},
        {LS::lsRaisedspb, Rows({"HHHHHD", "H...SD", "H...SD", "H...SD", "HSSSSD", "DDDDDD"}), {1, 1, 4, 4}},
        {LS::lsLoweredspb, Rows({"SSSSSH", "SDDDDH", "SD...H", "SD...H", "SD...H", "HHHHHH"}), {2, 2, 5, 5}},
        {LS::lsRaisedExt, Rows({"HHHHHD", "H...SD", "H...SD", "H...SD", "HSSSSD", "DDDDDD"}), {2, 2, 4, 4}},
        {LS::lsLoweredExt, Rows({"SSSSSH", "SDDDDH", "SD...H", "SD...H", "SD...H", "HHHHHH"}), {2, 2, 4, 4}},
        {LS::lsFrameInset, Rows({"SSSSSH", "SHHHSH", "SH..SH", "SH..SH", "SSSSSH", "HHHHHH"}), {2, 2, 4, 4}},
        {LS::lsFrameOffset, Rows({"HHHHHS", "HSSSHS", "HS..HS", "HS..HS", "HHHHHS", "SSSSSS"}), {2, 2, 4, 4}},
        {LS::lsWindowBorder,
         Rows({".....D", ".HHHSD", ".H..SD", ".H..SD", ".SSSSD", "DDDDDD"}),
         {2, 2, 4, 4}},
        {LS::lsDoubleRaised,
         Rows({"HHHHHS", "HHHHSS", "HH..SS", "HH..SS", "HSSSSS", "SSSSSS"}),
         {2, 2, 4, 4}},
    };
    // Every style reports true, lsNone included, though it draws nothing. The returned rect does
    // not always follow the drawn width. lsSingle paints all four sides but moves only left and
    // top. lsRaisedspb moves left and top by 1 and right and bottom by 2, and lsLoweredspb does
    // the reverse.
    for (const Case& c : cases) {
        Canvas cv(6, 6);
        TRect r{0, 0, 6, 6};
        EXPECT_TRUE(DrawStandardBorder(cv.C, r, c.Style, 0));
        EXPECT_EQ(cv.Picture(), c.Expected) << int(c.Style);
        EXPECT_EQ(r, c.After) << int(c.Style);
    }
}

// Sides is a bitmask, and 15 draws all four sides. Against 15, the value 13 drops the right side
// and 7 drops the bottom, so bit 2 selects right and bit 8 selects bottom. Single draws only the
// outer ring, and Down switches to the sunken colour pairs.
TEST_F(Paint, ColorFrameRingsBySides) {
    struct Case {
        bool Raised;
        int Sides;
        bool Single, Down;
        std::string Expected;
    } cases[] = {
        {true, 15, false, false, Rows({"HHHHHD", "HFFFSD", "HF..SD", "HF..SD", "HSSSSD", "DDDDDD"})},
        {false, 15, false, false, Rows({"HHHHHS", "HFFFFS", "HF..FS", "HF..FS", "HFFFFS", "SSSSSS"})},
        {true, 15, false, true, Rows({"SSSSSH", "SDDDFH", "SD..FH", "SD..FH", "SFFFFH", "HHHHHH"})},
        {true, 13, true, false, Rows({"HHHHHH", "H.....", "H.....", "H.....", "H.....", "DDDDDD"})},
        {true, 7, true, false, Rows({"HHHHHD", "H....D", "H....D", "H....D", "H....D", "H....D"})},
    };
    for (const Case& c : cases) {
        TSurface s(6, 6);
        DrawColorFrame(s.Dc, {0, 0, 6, 6}, c.Raised, c.Sides, c.Single, clBtnFace, c.Down);
        EXPECT_EQ(s.Picture(Legend()), c.Expected) << c.Raised << " " << c.Sides << " " << c.Single << c.Down;
    }
}

TEST_F(Paint, ColorFrameDerivesItsShadesFromTheBaseColour) {
    TSurface s(6, 6);
    // Black: lightness 0 takes the system shades, the face stays black.
    DrawColorFrame(s.Dc, {0, 0, 6, 6}, true, 15, false, clBlack, false);
    EXPECT_EQ(s.Picture(Legend()), Rows({"HHHHHD", "HkkkSD", "Hk..SD", "Hk..SD", "HSSSSD", "DDDDDD"}));
    // Light grey 200: lightness 198, so the highlight is capped at lightness 239 (= 241).
    s.Fill(kSentinel);
    DrawColorFrame(s.Dc, {0, 0, 6, 6}, true, 15, false, TColor(RGB(200, 200, 200)), false);
    EXPECT_EQ(s.At(0, 0), RGB(241, 241, 241));
    EXPECT_EQ(s.At(5, 5), RGB(100, 100, 100)); // dark: 198 - 99 = 99 -> 99 * 255 / 252
    EXPECT_EQ(s.At(4, 4), RGB(133, 133, 133)); // shadow: 198 - 66 = 132
    // The face ring keeps the base colour exactly.
    EXPECT_EQ(s.At(1, 1), RGB(200, 200, 200)); // face
}

TEST_F(Paint, FillSolidRectAcceptsNegativeSizesAndKeepsTheBackground) {
    TSurface s(5, 3);
    SetBkColor(s.Dc, kGap);
    // The negative sizes are normalised: x 4 with width -3 and y 2 with height -1 cover columns 1
    // to 3 of row 1.
    FillSolidRect(s.Dc, 4, 2, -3, -1, kFrame);
    EXPECT_EQ(s.Picture(Legend()), Rows({".....", ".fff.", "....."}));
    // The call leaves the DC's background colour as it found it, even though it fills with a
    // different colour.
    EXPECT_EQ(GetBkColor(s.Dc), TColorRef(kGap));
}

// All three channels run from 0 to 252. Each pure primary has lightness 126 and saturation 252,
// and hue steps 84 per primary: red 0, green 84, blue 168. Greys have saturation 0 and hue 168.
TEST(Hls, KnownColoursOnThe252Scale) {
    struct Case {
        TColor c;
        int h, l, s;
    } cases[] = {
        {TColor(RGB(255, 255, 255)), 168, 252, 0}, {TColor(RGB(128, 128, 128)), 168, 127, 0},
        {TColor(RGB(255, 0, 0)), 0, 126, 252},     {TColor(RGB(0, 0, 0)), 168, 0, 0},
        {TColor(RGB(0, 255, 0)), 84, 126, 252},    {TColor(RGB(0, 0, 255)), 168, 126, 252},
    };
    // Compares packed values, so hue, lightness and saturation must all match.
    for (const Case& c : cases) EXPECT_EQ(RGBToHLS(c.c), MakeHLS(c.h, c.l, c.s)) << std::hex << c.c;
}

TEST(Hls, RoundTrip) {
    // The pure colours and greys convert back exactly. Rounding only shows on mixed colours.
    for (TColor c : {TColor(RGB(255, 255, 255)), TColor(RGB(128, 128, 128)), TColor(RGB(255, 0, 0)),
                     TColor(RGB(0, 255, 0)), TColor(RGB(0, 0, 255)), TColor(RGB(0, 0, 0))})
        EXPECT_EQ(HLSToRGB(RGBToHLS(c)), c) << std::hex << c;
    // Mixed colours come back within the scale's rounding.
    for (TColor c : {TColor(RGB(12, 100, 200)), TColor(RGB(212, 208, 200)), TColor(RGB(90, 30, 60))}) {
        TColorRef back = TColorRef(HLSToRGB(RGBToHLS(c)));
        EXPECT_NEAR(GetRValue(back), GetRValue(TColorRef(c)), 3);
        EXPECT_NEAR(GetGValue(back), GetGValue(TColorRef(c)), 3);
        EXPECT_NEAR(GetBValue(back), GetBValue(TColorRef(c)), 3);
    }
}

TEST(Hls, ZeroSaturationNeedsTheUndefinedHue) {
    try {
        // Saturation 0 with hue 10 is refused. Greys carry hue 168 from RGBToHLS and do convert
        // back, as the round trip shows.
        HLSToRGB(MakeHLS(10, 100, 0));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"HLS to RGB convert error");
    }
}

// ---- TZRKBevel ------------------------------------------------------------------------------

TEST_F(Paint, DefaultBevelTakesNothingAndPaintsNothing) {
    // The default object reserves no space and paints nothing. StandardStyle, EdgeStyle and
    // BorderSides still hold defaults for the other modes, while GetSetStr reports the custom
    // mode.
    TZRKBevel b(nullptr);
    EXPECT_EQ(b.BevelExtend(), 0);
    EXPECT_EQ(b.ClientRect({0, 0, 10, 10}), (TRect{0, 0, 10, 10}));
    Canvas cv(6, 6);
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 6, 6}, false), (TRect{0, 0, 6, 6}));
    EXPECT_EQ(CountOf(cv.S, kSentinel), 36);
    EXPECT_EQ(b.GetSetStr(), u"{Custom}");
    EXPECT_EQ(b.StandardStyle(), LS::lsSingleLowered);
    EXPECT_EQ(b.EdgeStyle(), TZRKEdgeStyle::etEtched);
    EXPECT_EQ(b.BorderSides(), AllFrameSides);
    EXPECT_EQ(b.BorderSides().Mask(), 15u);
}

TEST_F(Paint, ExtentsPerCustomStyle) {
    struct Case {
        BS Outer, Inner;
        int WO, WI, Border, Space, Ext;
    } cases[] = {
        {BS::bvRaised, BS::bvNone, 1, 1, 0, 0, 1},         {BS::bvNone, BS::bvFrameLowered, 1, 2, 0, 0, 3},
        {BS::bvFrameRaised, BS::bvLowered, 2, 1, 3, 1, 8}, {BS::bvSpace, BS::bvNone, 4, 1, 0, 0, 4},
        {BS::bvFlat, BS::bvFlat, 2, 3, 0, 0, 5},
    };
    // Each extent is the sum of the ring widths and the two border widths. A frame style takes its
    // width plus 1, and bvNone takes nothing whatever its width: 2+1 + 1 + 3 + 1 = 8. bvFlat
    // counts both its widths, 2 + 3 = 5, although the ring routine does not shrink r for it.
    for (const Case& c : cases) {
        TZRKBevel b(nullptr);
        b.SetWidthOuter(c.WO);
        b.SetWidthInner(c.WI);
        b.SetBorderWidth(c.Border);
        b.SetBorderInnerWidth(c.Space);
        b.SetStyleOuter(c.Outer);
        b.SetStyleInner(c.Inner);
        EXPECT_EQ(b.BevelExtend(), c.Ext);
        EXPECT_EQ(b.BevelExtendRight(), c.Ext);
        EXPECT_EQ(b.ClientRect({0, 0, 20, 20}), (TRect{c.Ext, c.Ext, 20 - c.Ext, 20 - c.Ext}));
    }
}

TEST_F(Paint, RaisedOuterRingPaintsAndShrinks) {
    TZRKBevel b(nullptr);
    b.SetStyleOuter(BS::bvRaised);
    b.SetLightColor(kLight);
    b.SetShadowColor(kShadow);
    Canvas cv(5, 5);
    // Gives the same ring as the width-one routine at the top, and returns the rect shrunk by the
    // extent of 1.
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 5, 5}, false), (TRect{1, 1, 4, 4}));
    EXPECT_EQ(cv.Picture(), Rows({"lllls", "l...s", "l...s", "l...s", "lssss"}));
}

TEST_F(Paint, SpaceReservesButPaintsNothing) {
    TZRKBevel b(nullptr);
    b.SetWidthOuter(4);
    b.SetStyleOuter(BS::bvSpace);
    // ClientRect reserves the 4 pixels, but PaintBevel below returns the full rect and paints
    // nothing.
    EXPECT_EQ(b.ClientRect({0, 0, 20, 20}), (TRect{4, 4, 16, 16}));
    Canvas cv(10, 10);
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 10, 10}, false), (TRect{0, 0, 10, 10}));
    EXPECT_EQ(CountOf(cv.S, kSentinel), 100);
}

TEST_F(Paint, BorderRingsUseTheBorderColourOrOnlyShrink) {
    TZRKBevel b(nullptr);
    b.SetBorderColor(kFrame);
    b.SetBorderInnerWidth(1);
    b.SetBorderWidth(1);
    b.SetStyleOuter(BS::bvLowered);
    b.SetShadowColor(kShadow);
    b.SetLightColor(kLight);
    // Extent 3 is the lowered ring 1, plus border 1, plus inner space 1. Both border widths are
    // painted in kFrame.
    EXPECT_EQ(b.BevelExtend(), 3);
    Canvas cv(8, 8);
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 8, 8}, false), (TRect{3, 3, 5, 5}));
    EXPECT_EQ(cv.Picture(), Rows({"sssssssl", "sffffffl", "sffffffl", "sff..ffl", "sff..ffl", "sffffffl",
                                  "sffffffl", "slllllll"}));
    Canvas cv2(8, 8);
    // When transparent, the border rings are not painted but still shrink the returned rect to the
    // same {3,3,5,5}.
    EXPECT_EQ(b.PaintBevel(cv2.C, {0, 0, 8, 8}, true), (TRect{3, 3, 5, 5}));
    EXPECT_EQ(CountOf(cv2.S, TColorRef(kFrame)), 0);
}

// Setting either ring to bvShadow sets both. Setting one ring to any other style turns the other
// to bvNone.
TEST_F(Paint, ShadowStyleIsHeldByBothRingsOrNeither) {
    TZRKBevel b(nullptr);
    b.SetStyleOuter(BS::bvShadow);
    EXPECT_EQ(b.StyleInner(), BS::bvShadow);
    b.SetStyleInner(BS::bvRaised);
    EXPECT_EQ(b.StyleOuter(), BS::bvNone);
    EXPECT_EQ(b.StyleInner(), BS::bvRaised);
    b.SetWidthInner(1);
    b.SetWidthOuter(3);
    b.SetStyleInner(BS::bvShadow);
    EXPECT_EQ(b.StyleOuter(), BS::bvShadow);
    // With the shadow style, left and top take only the inner width, 1, while right and bottom
    // take inner plus outer: 100 - 4 = 96 and 50 - 4 = 46.
    EXPECT_EQ(b.ClientRect({0, 0, 100, 50}), (TRect{1, 1, 96, 46}));
    EXPECT_EQ(b.BevelExtend(), 1);
    EXPECT_EQ(b.BevelExtendRight(), 4);
}

TEST_F(Paint, EdgeModeDrawsOnlyTheChosenSides) {
    TZRKBevel b(nullptr);
    b.SetMode(TZRKBevelMode::bmEdge);
    b.SetBorderSides(TZRKFrameSides{TZRKFrameSide::fsTop});
    b.SetEdgeStyle(TZRKEdgeStyle::etSunkenOuter);
    // ClientRect reserves the edge extent, 2, on all four sides, but PaintBevel below shrinks only
    // the chosen top side.
    EXPECT_EQ(b.BevelExtend(), 2);
    EXPECT_EQ(b.ClientRect({0, 0, 8, 8}), (TRect{2, 2, 6, 6}));
    Canvas cv(8, 8);
    cv.C.Brush().SetColor(kGap);
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 8, 8}, false), (TRect{0, 2, 8, 8}));
    // Only the top side's edge line is drawn, in the S colour. The 2-pixel strips of the unchosen
    // sides, and the ends of the top rows, take the canvas brush colour.
    EXPECT_EQ(cv.Picture(), Rows({"ggSSSSgg", "gg....gg", "gg....gg", "gg....gg", "gg....gg", "gg....gg",
                                  "gggggggg", "gggggggg"}));
    // Transparent: the strips stay as they were.
    Canvas cv2(8, 8);
    cv2.C.Brush().SetColor(kGap);
    b.PaintBevel(cv2.C, {0, 0, 8, 8}, true);
    EXPECT_EQ(CountOf(cv2.S, TColorRef(kGap)), 0);
    // No sides: nothing but the inner border width.
    b.SetBorderSides({});
    b.SetBorderInnerWidth(3);
    // With no sides chosen, only the inner border width counts.
    EXPECT_EQ(b.BevelExtend(), 3);
}

TEST_F(Paint, WindowsModeAndTheSupportSwitch) {
    TZRKBevel b(nullptr);
    b.SetBorderInnerWidth(1);
    b.SetMode(TZRKBevelMode::bmWindows);
    // 3 is 2 for the windows-mode edge plus the inner width of 1.
    EXPECT_EQ(b.BevelExtend(), 3);
    // Writing the switch recomputes the extents at once.
    b.SetSupportWindowsMode(true);
    // While the switch is on, windows mode reserves nothing and PaintBevel leaves every pixel
    // alone. Turning it off restores extent 3.
    EXPECT_EQ(b.BevelExtend(), 0);
    EXPECT_EQ(b.ClientRect({0, 0, 10, 10}), (TRect{0, 0, 10, 10}));
    Canvas cv(6, 6);
    EXPECT_EQ(b.PaintBevel(cv.C, {0, 0, 6, 6}, false), (TRect{0, 0, 6, 6}));
    EXPECT_EQ(CountOf(cv.S, kSentinel), 36);
    b.SetSupportWindowsMode(false);
    EXPECT_EQ(b.BevelExtend(), 3);
    EXPECT_EQ(b.GetSetStr(), u"{Windows}");
}

TEST_F(Paint, NotificationsFollowTheSetterRules) {
    TZRKBevel b(nullptr);
    ChangeCounter n;
    n.Bevel = &b;
    b.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Setters compare with the stored value first. WidthInner 1 and LightColor clBtnHighlight are
    // already held, so neither fires.
    b.SetWidthInner(1); // unchanged
    b.SetLightColor(clBtnHighlight);
    EXPECT_EQ(n.Count, 0);
    // Outside bmStandard, the style is stored without notifying and takes effect once the mode
    // switches.
    b.SetStandardStyle(LS::lsRaised); // not in bmStandard mode
    EXPECT_EQ(n.Count, 0);
    b.SetMode(TZRKBevelMode::bmStandard);
    EXPECT_EQ(n.Count, 1);
    // The single notification from SetMode arrives while ModeChanging() is still true, and the
    // flag is cleared after it.
    EXPECT_TRUE(n.SawModeChanging);
    EXPECT_FALSE(b.ModeChanging());
    EXPECT_EQ(b.BevelExtend(), 2); // lsRaised stored while it did not notify
    b.SetStandardStyle(LS::lsSingle);
    EXPECT_EQ(n.Count, 2);
    EXPECT_EQ(b.BevelExtend(), 1);
    // Changing the support switch recomputes the extents but never notifies.
    b.SetSupportWindowsMode(true); // no notification
    EXPECT_EQ(n.Count, 2);

    TZRKBevel copy(nullptr);
    ChangeCounter m;
    copy.SetOnChange(TNotifyEvent(&m, &ChangeCounter::Changed));
    // Assign copies mode, standard style and the support switch, and it notifies once. Assigning
    // an object to itself notifies nothing.
    copy.Assign(&b);
    EXPECT_EQ(m.Count, 1);
    EXPECT_EQ(copy.Mode(), TZRKBevelMode::bmStandard);
    EXPECT_EQ(copy.StandardStyle(), LS::lsSingle);
    EXPECT_TRUE(copy.SupportWindowsMode());
    EXPECT_EQ(copy.BevelExtend(), 1);
    copy.Assign(&copy);
    EXPECT_EQ(m.Count, 1);
}

TEST_F(Paint, PublishedPropertiesRoundTripThroughTheTypeInfo) {
    TZRKBevel b(nullptr);
    SetEnumProp(&b, *GetPropInfo(&b, u"StyleOuter"), u"bvFrameRaised");
    EXPECT_EQ(b.StyleOuter(), BS::bvFrameRaised);
    SetOrdProp(&b, u"WidthOuter", 3);
    // A frame style takes its width plus 1, so WidthOuter 3 gives 4.
    EXPECT_EQ(b.BevelExtend(), 4);
    SetOrdProp(&b, u"ShadowColor", kFrame);
    EXPECT_EQ(b.ShadowColor(), kFrame);
    EXPECT_EQ(GetOrdProp(&b, u"LightColor"), clBtnHighlight);
    // The default set lists all four sides in name order.
    EXPECT_EQ(GetSetProp(&b, *GetPropInfo(&b, u"BorderSides")), u"[fsBottom,fsLeft,fsRight,fsTop]");
    EXPECT_EQ(GetEnumProp(&b, *GetPropInfo(&b, u"StandardStyle")), u"lsSingleLowered");
    // The property setter rejects a WidthInner of 51 with an Exception.
    EXPECT_THROW(SetOrdProp(&b, u"WidthInner", 51), Exception);
}
