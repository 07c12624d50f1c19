// SPDX-License-Identifier: MIT
// Shapes against the classic pixel rules on small surfaces with a magenta sentinel.
#include "platform/graphics/GdiObjects.h"

#include "Surface.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;

namespace {
// Pen and brush colours must differ from each other and from kSentinel so that each legend
// character picks out one source.
constexpr TColorRef kPen = 0x000000, kBrush = 0xFFFFFF;
const std::map<TColorRef, char> kLegend = {{kSentinel, '.'}, {kPen, '#'}, {kBrush, 'o'}};

// Selects a test-made pen and brush for its lifetime. The destructor first selects the previous
// objects back, which hands back the test's objects, and then deletes those, so each one is freed
// only after it is no longer selected.
struct TSelect {
    HDC Dc;
    HGDIOBJ Pen, Brush;
    TSelect(HDC dc, HPEN pen, HBRUSH brush) : Dc(dc) {
        Pen = SelectObject(dc, pen);
        Brush = SelectObject(dc, brush);
    }
    ~TSelect() {
        DeleteObject(SelectObject(Dc, Pen));
        DeleteObject(SelectObject(Dc, Brush));
    }
};
} // namespace

TEST(Shapes, RectangleOutlinesOuterPixelsAndFillsInside) {
    TSurface s(8, 6);
    TSelect sel(s.Dc, CreatePen(PS_SOLID, 1, kPen), CreateSolidBrush(kBrush));
    // Corners are normalised, and the outline takes the outer ring of [1, 6) x [1, 5): right and
    // bottom are exclusive, giving a 5x4 box.
    Rectangle(s.Dc, 6, 5, 1, 1); // corners in any order
    EXPECT_EQ(s.Picture(kLegend),
              Rows({"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}));
}

TEST(Shapes, RectangleWithoutPenIsOnePixelSmaller) {
    TSurface s(8, 6);
    TSelect sel(s.Dc, CreatePen(PS_NULL, 1, kPen), CreateSolidBrush(kBrush));
    // Without a pen only the fill is drawn, over [1, 5) x [1, 4).
    Rectangle(s.Dc, 1, 1, 6, 5);
    EXPECT_EQ(s.Picture(kLegend),
              Rows({"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"}));
}

TEST(Shapes, WidePenCoversTwoRingsInsideAndOneOutside) {
    TSurface s(10, 10);
    TSelect sel(s.Dc, CreatePen(PS_SOLID, 3, kPen), CreateSolidBrush(kBrush));
    // The 3-wide pen is centred on the 1-wide outline columns 2 and 7, so it covers 1 to 3 and 6
    // to 8, leaving 4 and 5 for the fill; rows work the same way.
    Rectangle(s.Dc, 2, 2, 8, 8);
    EXPECT_EQ(s.Picture(kLegend),
              Rows({"..........", ".########.", ".########.", ".########.", ".###oo###.", ".###oo###.",
                    ".########.", ".########.", ".########.", ".........."}));
}

TEST(Shapes, InsideFramePenStaysInside) {
    TSurface s(8, 8);
    TSelect sel(s.Dc, CreatePen(PS_INSIDEFRAME, 2, kPen), CreateSolidBrush(kBrush));
    // An inside-frame pen of width 2 stays within [1, 7): it covers 1, 2, 5 and 6, and the fill
    // takes 3 and 4.
    Rectangle(s.Dc, 1, 1, 7, 7);
    EXPECT_EQ(s.Picture(kLegend), Rows({"........", ".######.", ".######.", ".##oo##.", ".##oo##.",
                                        ".######.", ".######.", "........"}));
}

TEST(Shapes, EllipseTouchesItsBoxAndIsSymmetric) {
    TSurface s(12, 9);
    TSelect sel(s.Dc, CreatePen(PS_SOLID, 1, kPen), CreateSolidBrush(kBrush));
    Ellipse(s.Dc, 1, 1, 11, 8);
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) {
            bool ink = s.At(x, y) != kSentinel;
            if (x < 1 || x >= 11 || y < 1 || y >= 8) {
                EXPECT_FALSE(ink) << x << "," << y;
            }
            // x mirrors to 11 - x because the box spans [1, 11), whose outer inked columns 1 and
            // 10 sum to 11; likewise y in [1, 8) mirrors to 8 - y.
            EXPECT_EQ(ink, s.At(11 - x, y) != kSentinel) << x << "," << y; // mirrored about the box centre
            EXPECT_EQ(ink, s.At(x, 8 - y) != kSentinel) << x << "," << y;
            // Each flag records ink on one box edge, so the test fails if any side stops short.
            left |= ink && x == 1, right |= ink && x == 10, top |= ink && y == 1, bottom |= ink && y == 7;
        }
    EXPECT_TRUE(left && right && top && bottom);
    EXPECT_EQ(s.At(6, 4), kBrush); // the centre is filled
    EXPECT_EQ(s.At(1, 4), kPen);   // the outline on the box edge
    EXPECT_EQ(s.At(1, 1), kSentinel);
}

TEST(Shapes, EllipseWithoutPenIsOnePixelSmaller) {
    TSurface s(12, 9);
    TSelect sel(s.Dc, CreatePen(PS_NULL, 1, kPen), CreateSolidBrush(kBrush));
    Ellipse(s.Dc, 1, 1, 11, 8);
    int maxX = 0, maxY = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.At(x, y) != kSentinel) maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    // The penless ellipse stops at x = 9 and y = 6, one short of the outlined ellipse's 10 and 7.
    EXPECT_EQ(maxX, 9);
    EXPECT_EQ(maxY, 6);
}

TEST(Shapes, LineToExcludesTheLastPoint) {
    struct {
        TPoint A, B;
        std::vector<TPoint> Ink;
    } cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{4, 0}, {1, 3}, {{4, 0}, {3, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        TSurface s(7, 5);
        TSelect sel(s.Dc, CreatePen(PS_SOLID, 1, kPen), CreateSolidBrush(kBrush));
        MoveToEx(s.Dc, c.A.X, c.A.Y, nullptr);
        LineTo(s.Dc, c.B.X, c.B.Y);
        int count = 0;
        for (int y = 0; y < s.H; ++y)
            for (int x = 0; x < s.W; ++x) count += s.At(x, y) == kPen;
        // Each line inks every pixel from A up to but not including B. The count makes sure no
        // extra pixel is inked, and the current position must end at B.
        EXPECT_EQ(count, int(c.Ink.size()));
        for (TPoint p : c.Ink) EXPECT_EQ(s.At(p.X, p.Y), kPen) << p.X << "," << p.Y;
        TPoint cp;
        GetCurrentPositionEx(s.Dc, &cp);
        EXPECT_EQ(cp, c.B);
    }
}

TEST(Shapes, CurrentPositionSurvivesPenChanges) {
    TSurface s(8, 3);
    HGDIOBJ old = SelectObject(s.Dc, CreatePen(PS_SOLID, 1, 0x0000FF));
    MoveToEx(s.Dc, 0, 1, nullptr);
    LineTo(s.Dc, 3, 1);
    DeleteObject(SelectObject(s.Dc, CreatePen(PS_SOLID, 1, 0x00FF00)));
    // The second segment starts at (3, 1), where the first one stopped without inking it, so the
    // green pen takes over exactly at x = 3.
    LineTo(s.Dc, 6, 1);
    DeleteObject(SelectObject(s.Dc, old));
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {0x0000FF, 'r'}, {0x00FF00, 'g'}}),
              Rows({"........", "rrrggg..", "........"}));
}

TEST(Shapes, DottedPenGapsFollowBackgroundMode) {
    TSurface s(14, 2);
    TSelect sel(s.Dc, CreatePen(PS_DOT, 1, kPen), CreateSolidBrush(kBrush));
    SetBkColor(s.Dc, kBrush);
    SetBkMode(s.Dc, TRANSPARENT);
    MoveToEx(s.Dc, 0, 0, nullptr);
    // The dot pattern is three on, three off from the line's start. The 13 pixels from 0 to 12
    // therefore read on, off, on, off, and one more on, with column 13 left out as the end point.
    // Gaps keep the surface under TRANSPARENT and take the background colour under OPAQUE.
    LineTo(s.Dc, 13, 0);
    SetBkMode(s.Dc, OPAQUE);
    MoveToEx(s.Dc, 0, 1, nullptr);
    LineTo(s.Dc, 13, 1);
    EXPECT_EQ(s.Picture(kLegend), Rows({"###...###...#.", "###ooo###ooo#."}));
}

TEST(Shapes, PolygonFollowsTheTopLeftConvention) {
    TSurface s(7, 6);
    TSelect sel(s.Dc, CreatePen(PS_NULL, 1, kPen), CreateSolidBrush(kBrush));
    TPoint box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // Vertices at x = 5 and y = 4 bound a fill of [1, 5) x [1, 4): left and top edges are in,
    // right and bottom edges are out.
    Polygon(s.Dc, box, 4);
    EXPECT_EQ(s.Picture(kLegend), Rows({".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}));
}

TEST(Shapes, PolygonWithPenOutlinesEveryVertex) {
    TSurface s(7, 6);
    TSelect sel(s.Dc, CreatePen(PS_SOLID, 1, kPen), CreateSolidBrush(kBrush));
    TPoint box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // With a pen, the outline passes through every vertex, so column 5 and row 4 are inked as
    // well.
    Polygon(s.Dc, box, 4);
    EXPECT_EQ(s.Picture(kLegend), Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));
}

TEST(Shapes, PolygonPixelsEqualPolygonRegion) {
    TSurface s(16, 16);
    TSelect sel(s.Dc, CreatePen(PS_NULL, 1, kPen), CreateSolidBrush(kBrush));
    TPoint star[] = {{8, 0}, {13, 16}, {0, 6}, {16, 6}, {3, 16}}; // a self-crossing pentagram
    for (int mode : {ALTERNATE, WINDING}) {
        // Each mode repaints from the sentinel so that the previous mode's fill cannot leak into
        // the comparison.
        s.Fill(kSentinel);
        SetPolyFillMode(s.Dc, mode);
        Polygon(s.Dc, star, 5);
        // Winding fills the inner pentagon, alternate leaves it out.
        EXPECT_EQ(s.At(8, 9) == kBrush, mode == WINDING);
        HRGN rgn = CreatePolygonRgn(star, 5, mode);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(s.At(x, y) == kBrush, bool(PtInRegion(rgn, x, y))) << x << "," << y;
        DeleteObject(rgn);
    }
}

TEST(Shapes, FillAndFrameRect) {
    TSurface s(7, 5);
    HBRUSH b = CreateSolidBrush(kBrush), p = CreateSolidBrush(kPen);
    FillRect(s.Dc, Rect(1, 1, 6, 4), b);
    FrameRect(s.Dc, Rect(1, 1, 6, 4), p);
    // Left 4 is past right 2, so the rectangle is empty and paints nothing.
    FillRect(s.Dc, Rect(4, 4, 2, 5), b); // empty: nothing
    EXPECT_EQ(s.Picture(kLegend), Rows({".......", ".#####.", ".#ooo#.", ".#####.", "......."}));
    DeleteObject(b);
    DeleteObject(p);
}

TEST(Shapes, PixelsOutsideTheSurfaceReadInvalid) {
    TSurface s(4, 4);
    EXPECT_EQ(GetPixel(s.Dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.Dc, -1, 2), CLR_INVALID);
    // SetPixel returns the colour it set; clRed reads as 0x0000FF, with red in the low byte.
    EXPECT_EQ(SetPixel(s.Dc, 2, 3, clRed), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.Dc, 2, 3), 0x0000FFu);
}

TEST(Shapes, FocusRectIsADottedXorThatASecondCallRemoves) {
    TSurface s(6, 5, 0x808080);
    SetTextColor(s.Dc, clBlack);
    SetBkColor(s.Dc, clWhite);
    DrawFocusRect(s.Dc, Rect(0, 0, 6, 5));
    // (x + y) even: XOR white; odd: XOR black (unchanged).
    const std::map<TColorRef, char> legend = {{0x808080, '.'}, {0x7F7F7F, 'x'}};
    // The border alternates along its pixels: 0x808080 XOR 0xFFFFFF gives 0x7F7F7F where (x + y)
    // is even. The second call XORs the same pixels again and restores 0x808080 everywhere.
    EXPECT_EQ(s.Picture(legend), Rows({"x.x.x.", ".....x", "x.....", ".....x", "x.x.x."}));
    DrawFocusRect(s.Dc, Rect(0, 0, 6, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(s.At(x, y), 0x808080u);
}

TEST(Shapes, HatchGapsFollowBackgroundMode) {
    TSurface s(8, 3);
    // A vertical hatch puts one line every 8 pixels at the brush origin's column: x = 0 at first,
    // then x = 3 once the origin moves. Its gaps follow the background mode just as pen gaps do.
    HBRUSH h = CreateHatchBrush(HS_VERTICAL, kPen);
    SetBkColor(s.Dc, kBrush);
    SetBkMode(s.Dc, TRANSPARENT);
    FillRect(s.Dc, Rect(0, 0, 8, 1), h);
    SetBkMode(s.Dc, OPAQUE);
    FillRect(s.Dc, Rect(0, 1, 8, 2), h);
    SetBrushOrgEx(s.Dc, 3, 0, nullptr);
    FillRect(s.Dc, Rect(0, 2, 8, 3), h);
    EXPECT_EQ(s.Picture(kLegend), Rows({"#.......", "#ooooooo", "ooo#oooo"}));
    DeleteObject(h);
}

TEST(Shapes, MonoPatternBrushUsesTextAndBackgroundColours) {
    TSurface s(4, 2);
    const Byte bits[] = {0x50, 0, 0xA0, 0}; // rows of 2 bytes: 0101.... and 1010....
    // Clear bits take the text colour and set bits take the background colour, so the row 0101
    // reads as text, background, text, background.
    HBITMAP pat = CreateBitmap(4, 2, 1, 1, bits);
    HBRUSH b = CreatePatternBrush(pat);
    DeleteObject(pat); // the brush keeps its own copy
    SetTextColor(s.Dc, 0x0000FF);
    SetBkColor(s.Dc, 0x00FF00);
    FillRect(s.Dc, Rect(0, 0, 4, 2), b);
    EXPECT_EQ(s.Picture({{0x0000FF, '0'}, {0x00FF00, '1'}}), Rows({"0101", "1010"}));
    DeleteObject(b);
}

TEST(Shapes, ObjectsAreSafeToDeleteWhileSelected) {
    TSurface s(3, 3);
    HBRUSH b = CreateSolidBrush(kBrush);
    HGDIOBJ old = SelectObject(s.Dc, b);
    EXPECT_EQ(GetObjectType(old), OBJ_BRUSH);
    // Deleting a selected brush succeeds and a second delete fails. The brush keeps drawing until
    // it is deselected, after which SelectObject finds nothing and returns nullptr.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    PatBlt(s.Dc, 0, 0, 1, 1, PATCOPY); // still selected, so still usable
    EXPECT_EQ(s.At(0, 0), kBrush);
    EXPECT_EQ(SelectObject(s.Dc, old), nullptr); // the deleted brush is gone once deselected
    EXPECT_FALSE(DeleteDC(nullptr));
}

TEST(Shapes, SaveAndRestoreDC) {
    TSurface s(4, 4);
    SetTextColor(s.Dc, clRed);
    SetTextAlign(s.Dc, TA_CENTER);
    // SaveDC returns the new save depth, 1 here. RestoreDC(-1) pops that level and brings back the
    // text colour, alignment, window origin and empty clip; a second pop fails because nothing is
    // saved.
    int level = SaveDC(s.Dc);
    EXPECT_EQ(level, 1);
    SetTextColor(s.Dc, clBlue);
    SetTextAlign(s.Dc, TA_RIGHT);
    SetWindowOrgEx(s.Dc, 2, 2, nullptr);
    IntersectClipRect(s.Dc, 0, 0, 1, 1);
    EXPECT_TRUE(RestoreDC(s.Dc, -1));
    EXPECT_EQ(GetTextColor(s.Dc), 0x0000FFu);
    EXPECT_EQ(GetTextAlign(s.Dc), UINT(TA_CENTER));
    TPoint org;
    GetWindowOrgEx(s.Dc, &org);
    EXPECT_EQ(org, TPoint{});
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(s.Dc, r), 0);
    DeleteObject(r);
    EXPECT_FALSE(RestoreDC(s.Dc, -1));
}

TEST(Shapes, WindowOriginShiftsDrawing) {
    TSurface s(5, 3);
    HBRUSH b = CreateSolidBrush(kBrush);
    // An origin of (-2, -1) maps logical (0, 0) to device (2, 1), and the clip box reports the 5x3
    // surface shifted by the same offset, (-2, -1, 3, 2).
    SetWindowOrgEx(s.Dc, -2, -1, nullptr);
    FillRect(s.Dc, Rect(0, 0, 2, 1), b);
    EXPECT_EQ(s.Picture(kLegend), Rows({".....", "..oo.", "....."}));
    TRect box;
    GetClipBox(s.Dc, &box);
    EXPECT_EQ(box, Rect(-2, -1, 3, 2));
    DeleteObject(b);
}

TEST(Shapes, FillPathMatchesPolygonWithoutPen) {
    TSurface a(9, 9), b(9, 9);
    TPoint tri[] = {{1, 1}, {8, 3}, {3, 8}};
    {
        TSelect sel(a.Dc, CreatePen(PS_NULL, 1, kPen), CreateSolidBrush(kBrush));
        Polygon(a.Dc, tri, 3);
    }
    {
        TSelect sel(b.Dc, CreatePen(PS_SOLID, 1, kPen), CreateSolidBrush(kBrush));
        // Between BeginPath and EndPath the calls only record a figure. FillPath then fills it
        // without stroking, even with a solid pen selected, so it must match the penless Polygon.
        BeginPath(b.Dc);
        MoveToEx(b.Dc, 1, 1, nullptr);
        LineTo(b.Dc, 8, 3);
        LineTo(b.Dc, 3, 8);
        CloseFigure(b.Dc);
        EndPath(b.Dc);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) EXPECT_EQ(b.At(x, y), kSentinel); // recording draws nothing
        FillPath(b.Dc);
    }
    EXPECT_EQ(a.Picture(kLegend), b.Picture(kLegend));
}

TEST(Shapes, BottomUpDibSectionAddressesTheLastRowFirst) {
    TBitmapInfo bi;
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 3;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    // A positive height makes the section bottom-up; bits points at its memory, which SetPixel
    // through the DC writes into.
    HBITMAP bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits);
    ASSERT_NE(bmp, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    SetPixel(dc, 1, 0, TColor(RGB(1, 2, 3)));
    const Byte* b = static_cast<const Byte*>(bits);
    // stride 8; top row lives at offset 2 * 8; pixel 1 at byte 3: B, G, R
    EXPECT_EQ(b[16 + 3], 3);
    EXPECT_EQ(b[16 + 4], 2);
    EXPECT_EQ(b[16 + 5], 1);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// A dotted pen (three on, three off) steps its pattern one pixel at a time around the ring,
// counter-clockwise from the right end of the centre line; the 8x8 ring's pixels in that
// order are (7,3) (7,2) (6,1) (5,0) (4,0) (3,0) (2,0) (1,1) (0,2) (0,3) (0,4) (0,5) (1,6)
// (2,7) (3,7) (4,7) (5,7) (6,6) (7,5) (7,4).
TEST(Shapes, DottedEllipseRunsThePatternAroundTheRing) {
    TSurface s(8, 8);
    TSelect sel(s.Dc, CreatePen(PS_DOT, 1, kPen), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    // Transparent mode and the null brush leave both the gaps and the interior as sentinel, so
    // only positions i with i mod 6 < 3 show, which is 12 of the 20 ring pixels.
    SetBkMode(s.Dc, TRANSPARENT);
    Ellipse(s.Dc, 0, 0, 8, 8);
    EXPECT_EQ(s.Picture(kLegend), Rows({"..#.....", ".#....#.", "#......#", ".......#", ".......#",
                                        ".......#", ".#......", "..##...."}));
}

TEST(Shapes, DottedArcStartsAtItsStartPointInItsDirection) {
    TSurface s(8, 8);
    TSelect sel(s.Dc, CreatePen(PS_DOT, 1, kPen), CreateSolidBrush(kBrush));
    SetBkColor(s.Dc, kBrush); // gaps show under OPAQUE
    // Counter-clockwise from (8,4) to (4,0): (7,3) (7,2) (6,1) on, (5,0) (4,0) off.
    Arc(s.Dc, 0, 0, 8, 8, 8, 4, 4, 0);
    EXPECT_EQ(s.Picture(kLegend), Rows({"....oo..", "......#.", ".......#", ".......#", "........",
                                        "........", "........", "........"}));
    // Clockwise from (4,0) to (8,4): the same pixels, the pattern starting at the top.
    TSurface c(8, 8);
    TSelect sel2(c.Dc, CreatePen(PS_DOT, 1, kPen), CreateSolidBrush(kBrush));
    SetBkColor(c.Dc, kBrush);
    SetArcDirection(c.Dc, AD_CLOCKWISE);
    // Clockwise, the walk starts at (4, 0), so (4, 0), (5, 0) and (6, 1) are on, and (7, 2) and
    // (7, 3) fall in the gap, shown in the background colour.
    Arc(c.Dc, 0, 0, 8, 8, 4, 0, 8, 4);
    EXPECT_EQ(c.Picture(kLegend), Rows({"....##..", "......#.", ".......o", ".......o", "........",
                                        "........", "........", "........"}));
}

TEST(Shapes, DashedRoundRectCountsOnePatternStepPerRingPixel) {
    // The solid outline gives the ring size n; a dashed one (18 on, 6 off) running on around it
    // inks exactly the positions i < n with i mod 24 < 18.
    TSurface solid(40, 30), dashed(40, 30);
    // ring counts the solid outline's pixels and inked counts the dashed one's; every dashed pixel
    // must also lie on the solid ring.
    int ring = 0, inked = 0;
    {
        TSelect sel(solid.Dc, CreatePen(PS_SOLID, 1, kPen), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        RoundRect(solid.Dc, 2, 3, 38, 27, 12, 10);
    }
    {
        TSelect sel(dashed.Dc, CreatePen(PS_DASH, 1, kPen), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        SetBkMode(dashed.Dc, TRANSPARENT);
        RoundRect(dashed.Dc, 2, 3, 38, 27, 12, 10);
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            ring += solid.At(x, y) == kPen;
            inked += dashed.At(x, y) == kPen;
            if (dashed.At(x, y) == kPen) {
                EXPECT_EQ(solid.At(x, y), kPen) << x << "," << y;
            }
        }
    int expected = 0;
    // For a ring of 100 pixels, four full periods give 4 * 18 = 72, and the last 4 positions, all
    // below 18, add 4, for 76.
    for (int i = 0; i < ring; ++i) expected += i % 24 < 18;
    // More than 24 pixels makes sure at least one gap falls on the ring.
    ASSERT_GT(ring, 24);
    EXPECT_EQ(inked, expected);
}
