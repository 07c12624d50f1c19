// SPDX-License-Identifier: MIT
// DrawEdge against its ring rules, with a scheme of distinct colours so every pixel shows
// which system colour it took.
#include "Surface.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;

namespace {

class EdgeTest : public ::testing::Test {
protected:
    zrk::test::TDistinctSysColors FColors;
    // Adds the window-frame ('W') and window ('w') colours, used by BF_MONO and the check boxes,
    // to the edge legend. Values come from GetSysColor at call time, so they follow the scheme
    // that is in effect. Going by the check-box test, S is the button shadow, D the dark shadow, H
    // the highlight and L the 3D light.
    static std::map<TColorRef, char> Legend() {
        auto legend = zrk::test::EdgeLegend();
        legend.insert({{GetSysColor(COLOR_WINDOWFRAME), 'W'}, {GetSysColor(COLOR_WINDOW), 'w'}});
        return legend;
    }
};

} // namespace

TEST_F(EdgeTest, EdgeTypesOnASquare) {
    struct {
        UINT Edge, Flags;
        std::string Expected;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, Rows({"LLLLLD", "LHHHSD", "LH..SD", "LH..SD", "LSSSSD", "DDDDDD"})},
        {EDGE_SUNKEN, BF_RECT, Rows({"SSSSSH", "SDDDLH", "SD..LH", "SD..LH", "SLLLLH", "HHHHHH"})},
        {EDGE_ETCHED, BF_RECT, Rows({"SSSSSH", "SHHHSH", "SH..SH", "SH..SH", "SSSSSH", "HHHHHH"})},
        {EDGE_BUMP, BF_RECT, Rows({"LLLLLD", "LDDDLD", "LD..LD", "LD..LD", "LLLLLD", "DDDDDD"})},
        {EDGE_RAISED, BF_RECT | BF_SOFT, Rows({"HHHHHD", "HLLLSD", "HL..SD", "HL..SD", "HSSSSD", "DDDDDD"})},
        {EDGE_SUNKEN, BF_RECT | BF_SOFT, Rows({"DDDDDH", "DSSSLH", "DS..LH", "DS..LH", "DLLLLH", "HHHHHH"})},
        // A lone edge draws one ring on the border in its own colours.
        {BDR_SUNKENINNER, BF_RECT, Rows({"DDDDDL", "D....L", "D....L", "D....L", "D....L", "LLLLLL"})},
        {BDR_RAISEDOUTER, BF_RECT, Rows({"LLLLLD", "L....D", "L....D", "L....D", "L....D", "DDDDDD"})},
        // Unflagged sides: inner lines run on to the rectangle's edge there.
        {EDGE_RAISED, BF_TOPLEFT, Rows({"LLLLLL", "LHHHHH", "LH....", "LH....", "LH....", "LH...."})},
        {EDGE_RAISED, BF_BOTTOMRIGHT, Rows({"....SD", "....SD", "....SD", "....SD", "SSSSSD", "DDDDDD"})},
        {EDGE_SUNKEN, BF_TOP | BF_BOTTOM, Rows({"SSSSSS", "DDDDDD", "......", "......", "LLLLLL", "HHHHHH"})},
        {EDGE_RAISED, BF_RECT | BF_MIDDLE,
         Rows({"LLLLLD", "LHHHSD", "LHFFSD", "LHFFSD", "LSSSSD", "DDDDDD"})},
        {EDGE_SUNKEN, BF_RECT | BF_FLAT, Rows({"SSSSSS", "SFFFFS", "SF..FS", "SF..FS", "SFFFFS", "SSSSSS"})},
        {EDGE_SUNKEN, BF_RECT | BF_MONO, Rows({"WWWWWW", "WwwwwW", "Ww..wW", "Ww..wW", "WwwwwW", "WWWWWW"})},
    };
    for (const auto& c : cases) {
        TSurface s(6, 6);
        TRect r = Rect(0, 0, 6, 6);
        DrawEdge(s.Dc, r, c.Edge, c.Flags);
        EXPECT_EQ(s.Picture(Legend()), c.Expected) << "edge " << c.Edge << " flags " << c.Flags;
        EXPECT_EQ(r, Rect(0, 0, 6, 6)); // unchanged without BF_ADJUST
    }
}

TEST_F(EdgeTest, EtchedLeftOnAStrip) {
    TSurface s(3, 3);
    TRect r = Rect(0, 0, 1, 3);
    DrawEdge(s.Dc, r, EDGE_ETCHED, BF_LEFT);
    // The rectangle is one column wide, but the inner ring's line still lands at x = 1, outside
    // its right edge.
    EXPECT_EQ(s.Picture(Legend()), Rows({"SH.", "SH.", "SH."}));
}

TEST_F(EdgeTest, AdjustShrinksOnlyFlaggedSidesByRingCount) {
    struct {
        UINT Edge, Flags;
        TRect Expected;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, Rect(12, 22, 38, 48)},       {EDGE_SUNKEN, BF_LEFT, Rect(12, 20, 40, 50)},
        {EDGE_ETCHED, BF_TOPRIGHT, Rect(10, 22, 38, 50)},   {BDR_RAISEDOUTER, BF_RECT, Rect(11, 21, 39, 49)},
        {BDR_SUNKENINNER, BF_BOTTOM, Rect(10, 20, 40, 49)},
    };
    for (const auto& c : cases) {
        TSurface s(4, 4);
        TRect r = Rect(10, 20, 40, 50);
        DrawEdge(s.Dc, r, c.Edge, c.Flags | BF_ADJUST);
        EXPECT_EQ(r, c.Expected) << c.Edge << " " << c.Flags;
    }
}

TEST_F(EdgeTest, DegenerateRectanglesDrawOnlyInside) {
    TSurface s(4, 4);
    TRect r = Rect(2, 2, 2, 2);
    // An empty rectangle draws no rings and no middle, so every pixel keeps the sentinel.
    DrawEdge(s.Dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, y), kSentinel) << x << "," << y;
}

TEST_F(EdgeTest, FlatCloseButtonInANarrowBitmapLeavesFaceAndCross) {
    TSurface s(14, 13);
    // The rectangle reaches one pixel past the surface on each side, so the button's outer pixels
    // fall off the bitmap.
    TRect r = Rect(-1, -1, 15, 14);
    DrawFrameControl(s.Dc, r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    int face = 0, ink = 0, other = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 14; ++x) {
            TColorRef c = s.At(x, y);
            face += c == GetSysColor(COLOR_BTNFACE);
            ink += c == GetSysColor(COLOR_BTNTEXT);
            // Each pixel is counted in exactly one bucket, so other = 0 means only face and text
            // colours were drawn.
            other += c != GetSysColor(COLOR_BTNFACE) && c != GetSysColor(COLOR_BTNTEXT);
        }
    EXPECT_EQ(other, 0);
    // More than 8 ink pixels shows that a cross was drawn and not just a stray pixel.
    EXPECT_GT(ink, 8);
    EXPECT_EQ(s.At(0, 12), GetSysColor(COLOR_BTNFACE)); // bottom-left: the auto transparent colour
    // The cross is symmetric about the vertical axis of the glyph box.
    EXPECT_EQ(s.At(6, 6) == GetSysColor(COLOR_BTNTEXT) || s.At(7, 6) == GetSysColor(COLOR_BTNTEXT), true);
}

TEST_F(EdgeTest, RadioPaintsOnlyItsCircle) {
    TSurface s(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    // The four corners of the 12x12 box and the cell's last pixel (12,12) lie outside the circle,
    // so none of them may be painted.
    for (TPoint p : {TPoint{0, 0}, TPoint{11, 0}, TPoint{0, 11}, TPoint{11, 11}, TPoint{12, 12}})
        EXPECT_EQ(s.At(p.X, p.Y), kSentinel) << p.X << "," << p.Y;
    // (5,0) is on the top arc, which takes the shadow colour; (11,6) is on the right arc, which
    // takes the highlight.
    EXPECT_EQ(s.At(5, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(11, 6), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.At(5, 5), GetSysColor(COLOR_BTNTEXT)); // the dot
}

TEST_F(EdgeTest, CheckBoxHasSunkenFrameAndMark) {
    TSurface s(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(12, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.At(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    // The unchecked box's 9x9 interior is window-coloured.
    EXPECT_EQ(s.At(6, 6), GetSysColor(COLOR_WINDOW));
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    int ink = 0;
    // Only the 9x9 interior (2 to 10) is scanned; the frame rings cannot contain ink.
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x) ink += s.At(x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(ink, 21); // the 7x7 classic check mark
}

TEST_F(EdgeTest, ScrollArrowMovesWhenPushed) {
    auto inkBox = [](TSurface& s) {
        // The box starts inverted, so the first ink pixel sets all four sides; with no ink it
        // stays empty.
        TRect box{100, 100, -1, -1};
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x)
                if (s.At(x, y) == GetSysColor(COLOR_BTNTEXT))
                    box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                           std::max(box.Bottom, y + 1)};
        return box;
    };
    TSurface a(16, 16), b(16, 16);
    TRect r = Rect(0, 0, 16, 16);
    DrawFrameControl(a.Dc, r, DFC_SCROLL, DFCS_SCROLLDOWN);
    DrawFrameControl(b.Dc, r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    TRect ia = inkBox(a), ib = inkBox(b);
    ASSERT_FALSE(ia.IsEmpty());
    // For a downward arrow of height 4 the width must be 7: each row up adds one pixel on each
    // side.
    EXPECT_EQ(ia.Width(), 2 * ia.Height() - 1); // a triangle with its base on top
    OffsetRect(ia, 1, 1);
    // Pushing moves the whole glyph by exactly (1,1), without changing its size.
    EXPECT_EQ(ia, ib);
}

namespace {

// Only the glyph ink ('#') against everything else ('-'), for a window of the surface.
std::string Ink(const TSurface& s, TColorRef ink, int x0, int y0, int x1, int y1) {
    std::string out;
    for (int y = y0; y < y1; ++y) {
        // Only an exact match with the ink colour counts; any other colour, including the
        // sentinel, prints '-'.
        for (int x = x0; x < x1; ++x) out += s.At(x, y) == ink ? '#' : '-';
        out += '\n';
    }
    return out;
}

} // namespace

TEST_F(EdgeTest, CheckBoxCellPixels) {
    auto legend = Legend();
    // The text colour is given its own letter so the check mark shows among the ring and window
    // colours.
    legend[GetSysColor(COLOR_BTNTEXT)] = 'T';
    TSurface s(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // Sunken two-ring frame, 9x9 window-coloured inside, the 7x7 mark of three-pixel columns.
    EXPECT_EQ(s.Picture(legend),
              Rows({"SSSSSSSSSSSSH", "SDDDDDDDDDDLH", "SDwwwwwwwwwLH", "SDwwwwwwwTwLH", "SDwwwwwwTTwLH",
                    "SDwTwwwTTTwLH", "SDwTTwTTTwwLH", "SDwTTTTTwwwLH", "SDwwTTTwwwwLH", "SDwwwTwwwwwLH",
                    "SDwwwwwwwwwLH", "SLLLLLLLLLLLH", "HHHHHHHHHHHHH"}));
    // Flat: one shadow ring, 11x11 inside; mono the same in the window-frame colour.
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
    EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(12, 12), GetSysColor(COLOR_BTNSHADOW));
    // With one ring, the inside starts at (1,1) and is window-coloured.
    EXPECT_EQ(s.At(1, 1), GetSysColor(COLOR_WINDOW));
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_MONO | DFCS_PUSHED);
    // The mono ring uses the window-frame colour all round, so the top-right corner has it too.
    EXPECT_EQ(s.At(12, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(s.At(1, 1), GetSysColor(COLOR_BTNFACE)); // pushed: face-coloured inside
    // Indeterminate: shadow mark over a dither of highlight and face.
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED);
    // The indeterminate dither starts with highlight at (2,2) and alternates, so (3,2) is face.
    EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.At(3, 2), GetSysColor(COLOR_BTNFACE));
    // (9,3) is where the check mark's top pixel lies in the full picture above, drawn here in
    // shadow.
    EXPECT_EQ(s.At(9, 3), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(EdgeTest, RadioCirclePixels) {
    TSurface s(13, 13);
    TRect r = Rect(0, 0, 13, 13);
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONRADIO);
    // The 12x12 circle: outer ring shadow/highlight and inner ring dark shadow/light, split by
    // the anti-diagonal (the bottom-right colour takes the pixels on it); the cell outside the
    // circle keeps its colour.
    EXPECT_EQ(s.Picture(Legend()),
              Rows({"....SSSS.....", "..SSDDDDSS...", ".SDDwwwwDLH..", ".SDwwwwwwLH..", "SDwwwwwwwwLH.",
                    "SDwwwwwwwwLH.", "SDwwwwwwwwLH.", "SDwwwwwwwwLH.", ".SDwwwwwwLH..", ".SLLwwwwLLH..",
                    "..HHLLLLHH...", "....HHHH.....", "............."}));
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    // The checked dot is a 4x4 rounded block, rows and columns 4 to 7, with its corners cut.
    EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNTEXT), 3, 3, 9, 9),
              Rows({"------", "--##--", "-####-", "-####-", "--##--", "------"}));
    // Inactive: face-coloured inside and a shadow-coloured dot; flat: one shadow ring.
    DrawFrameControl(s.Dc, r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE | DFCS_FLAT);
    EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNSHADOW), 3, 3, 9, 9),
              Rows({"------", "--##--", "-####-", "-####-", "--##--", "------"}));
    EXPECT_EQ(s.At(3, 3), GetSysColor(COLOR_BTNFACE));
    // Flat uses one shadow ring, so the right arc sits at (11,5) and the pixel inside it, (10,5),
    // is face.
    EXPECT_EQ(s.At(11, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(10, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(EdgeTest, ScrollArrowsAreCentredTriangles) {
    struct {
        UINT State;
        std::string Expected; // ink in the 9x9 centre (3..11) of a 16x16 button
    } cases[] = {
        {DFCS_SCROLLUP, Rows({"---------", "---------", "---------", "----#----", "---###---", "--#####--",
                              "-#######-", "---------", "---------"})},
        {DFCS_SCROLLDOWN | DFCS_PUSHED, Rows({"---------", "---------", "---------", "---------", "--#######",
                                              "---#####-", "----###--", "-----#---", "---------"})},
        {DFCS_SCROLLRIGHT, Rows({"---------", "---#-----", "---##----", "---###---", "---####--", "---###---",
                                 "---##----", "---#-----", "---------"})},
        {DFCS_SCROLLLEFT, Rows({"---------", "------#--", "-----##--", "----###--", "---####--", "----###--",
                                "-----##--", "------#--", "---------"})},
        {DFCS_SCROLLCOMBOBOX, Rows({"---------", "---------", "---------", "-#######-", "--#####--",
                                    "---###---", "----#----", "---------", "---------"})},
    };
    for (const auto& c : cases) {
        TSurface s(16, 16);
        TRect r = Rect(0, 0, 16, 16);
        DrawFrameControl(s.Dc, r, DFC_SCROLL, c.State);
        // The window (3,3)-(12,12) is the 9x9 centre, so a centred triangle shows up
        // symmetrically.
        EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNTEXT), 3, 3, 12, 12), c.Expected) << c.State;
        // Raised face; pushed it is flat (a shadow frame and face inside).
        bool pushed = c.State & DFCS_PUSHED;
        // Normal buttons have light and highlight on the top-left and dark shadow on the
        // bottom-right; pushed ones have one shadow ring with face inside.
        EXPECT_EQ(s.At(0, 0), GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_3DLIGHT));
        EXPECT_EQ(s.At(1, 1), GetSysColor(pushed ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(s.At(15, 15), GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW));
    }
    // Inactive: the arrow embossed, shadow over a highlight copy one pixel down-right; of an
    // upward triangle's copy only the row below the base stays visible.
    TSurface s(16, 16);
    TRect r = Rect(0, 0, 16, 16);
    DrawFrameControl(s.Dc, r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
    // Rows 6 to 10 and columns 4 to 11 hold the upward triangle with a base of 7 pixels.
    EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNSHADOW), 4, 6, 12, 11),
              Rows({"---#----", "--###---", "-#####--", "#######-", "--------"}));
    EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNHIGHLIGHT), 4, 6, 12, 11),
              Rows({"--------", "--------", "--------", "--------", "-#######"}));
}

TEST_F(EdgeTest, CaptionGlyphsOnAClassicButton) {
    struct {
        UINT State;
        std::string Expected; // ink in columns 3..12, rows 3..11 of a 16x14 button
    } cases[] = {
        {DFCS_CAPTIONCLOSE, Rows({"-##----##", "--##--##-", "---####--", "----##---", "---####--",
                                  "--##--##-", "-##----##", "---------", "---------"})},
        {DFCS_CAPTIONMAX, Rows({"#########", "#########", "#-------#", "#-------#", "#-------#", "#-------#",
                                "#-------#", "#########", "---------"})},
        {DFCS_CAPTIONMIN, Rows({"---------", "---------", "---------", "---------", "---------", "---------",
                                "-######--", "-######--", "---------"})},
        {DFCS_CAPTIONCLOSE | DFCS_PUSHED,
         Rows({"---------", "--##----#", "---##--##", "----####-", "-----##--", "----####-", "---##--##",
               "--##----#", "---------"})},
    };
    for (const auto& c : cases) {
        TSurface s(16, 14);
        TRect r = Rect(0, 0, 16, 14);
        // The ink window is columns 3 to 11 and rows 3 to 11 of the button.
        DrawFrameControl(s.Dc, r, DFC_CAPTION, c.State);
        EXPECT_EQ(Ink(s, GetSysColor(COLOR_BTNTEXT), 3, 3, 12, 12), c.Expected) << c.State;
        bool pushed = c.State & DFCS_PUSHED;
        // A pushed caption button is sunken, not flat: dark shadow outside and shadow inside at
        // the top-left.
        EXPECT_EQ(s.At(0, 0), GetSysColor(pushed ? COLOR_3DDKSHADOW : COLOR_3DLIGHT));
        EXPECT_EQ(s.At(1, 1), GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    }
}

TEST_F(EdgeTest, PushButtonStates) {
    struct {
        UINT State;
        int Outer, Inner, Middle, MiddleNext; // top-left rings, then two neighbouring middle pixels
    } cases[] = {
        {DFCS_BUTTONPUSH, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_BTNFACE, COLOR_BTNFACE},
        {DFCS_BUTTONPUSH | DFCS_PUSHED, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE},
        {DFCS_BUTTONPUSH | DFCS_CHECKED, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT,
         COLOR_BTNFACE},
        {DFCS_BUTTONPUSH | DFCS_FLAT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE},
        {DFCS_BUTTONPUSH | DFCS_MONO, COLOR_WINDOWFRAME, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW},
        {DFCS_BUTTONPUSH | DFCS_HOT | DFCS_INACTIVE, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_BTNFACE,
         COLOR_BTNFACE},
    };
    for (const auto& c : cases) {
        TSurface s(8, 8);
        TRect r = Rect(0, 0, 8, 8);
        DrawFrameControl(s.Dc, r, DFC_BUTTON, c.State);
        EXPECT_EQ(s.At(0, 0), GetSysColor(c.Outer)) << c.State;
        EXPECT_EQ(s.At(1, 1), GetSysColor(c.Inner)) << c.State;
        // A checked button dithers its middle; the unchecked states fill (2,2) and (3,2) with the
        // same colour.
        EXPECT_EQ(s.At(2, 2), GetSysColor(c.Middle)) << c.State; // (x + y) even: highlight in the dither
        EXPECT_EQ(s.At(3, 2), GetSysColor(c.MiddleNext)) << c.State;
    }
}

TEST_F(EdgeTest, DiagonalEdgesInTheFourDirections) {
    auto legend = Legend();
    struct {
        UINT Flags;
        std::string Expected;
        TRect Adjusted; // of (10, 20, 40, 50)
    } cases[] = {
        // Rising to the top: top/left colours, the middle below.
        {BF_DIAGONAL_ENDTOPRIGHT, Rows({"....L", "...LH", "..LHF", ".LHFF", "LHFFF"}), Rect(12, 22, 40, 50)},
        {BF_DIAGONAL_ENDTOPLEFT, Rows({"L....", "HL...", "FHL..", "FFHL.", "FFFHL"}), Rect(10, 22, 38, 50)},
        // Ending at the bottom: bottom/right colours, the middle above.
        {BF_DIAGONAL_ENDBOTTOMRIGHT, Rows({"DSFFF", ".DSFF", "..DSF", "...DS", "....D"}),
         Rect(12, 20, 40, 48)},
        {BF_DIAGONAL_ENDBOTTOMLEFT, Rows({"FFFSD", "FFSD.", "FSD..", "SD...", "D...."}),
         Rect(10, 20, 38, 48)},
    };
    for (const auto& c : cases) {
        TSurface s(5, 5);
        TRect r = Rect(0, 0, 5, 5);
        // With BF_MIDDLE, the triangle on the far side of the diagonal is filled with face ('F').
        DrawEdge(s.Dc, r, EDGE_RAISED, c.Flags | BF_MIDDLE);
        EXPECT_EQ(s.Picture(legend), c.Expected) << c.Flags;
        EXPECT_EQ(r, Rect(0, 0, 5, 5));
        TRect a = Rect(10, 20, 40, 50);
        DrawEdge(s.Dc, a, EDGE_RAISED, c.Flags | BF_ADJUST);
        // Each of the four directions adjusts a different pair of sides, and always by the ring
        // count.
        EXPECT_EQ(a, c.Adjusted) << c.Flags;
    }
    // A flat rectangle: the line steps like Bresenham's from its left end; one ring adjusts by one.
    TSurface s(7, 3);
    TRect r = Rect(0, 0, 7, 3);
    DrawEdge(s.Dc, r, BDR_RAISEDOUTER, BF_DIAGONAL_ENDBOTTOMRIGHT | BF_ADJUST);
    // On a 7x3 rectangle the line steps down once every two or three columns, starting from the
    // left end.
    EXPECT_EQ(s.Picture(legend), Rows({"DD.....", "..DDD..", ".....DD"}));
    // A single ring moves the left edge and the bottom edge by 1.
    EXPECT_EQ(r, Rect(1, 0, 7, 2));
}
