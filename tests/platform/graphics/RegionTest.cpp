// SPDX-License-Identifier: MIT
#include "Surface.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;

// Each case combines a = [0, 4) x [0, 4) with b = [2, 6) x [2, 6), which overlap in [2, 4) x [2,
// 4). OR leaves (0, 5) out because the union is two squares, not their box. RGN_COPY ignores b.
// The DIFF box stays (0, 0, 4, 4) because the remaining L still spans all of a.
TEST(Region, CombineModes) {
    struct {
        int Mode;
        std::vector<TPoint> In, Out;
        TRect Box;
    } cases[] = {
        {RGN_AND, {{3, 3}}, {{1, 1}, {5, 5}}, Rect(2, 2, 4, 4)},
        {RGN_OR, {{1, 1}, {3, 3}, {5, 5}}, {{0, 5}}, Rect(0, 0, 6, 6)},
        {RGN_XOR, {{1, 1}, {5, 5}}, {{3, 3}}, Rect(0, 0, 6, 6)},
        {RGN_DIFF, {{1, 1}}, {{3, 3}, {5, 5}}, Rect(0, 0, 4, 4)},
        {RGN_COPY, {{1, 1}, {3, 3}}, {{5, 5}}, Rect(0, 0, 4, 4)},
    };
    for (const auto& c : cases) {
        // d starts as an empty region because CombineRgn writes into an existing handle.
        HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(CombineRgn(d, a, b, c.Mode), RGN_ERROR);
        for (TPoint p : c.In) EXPECT_TRUE(PtInRegion(d, p.X, p.Y)) << c.Mode << " " << p.X;
        for (TPoint p : c.Out) EXPECT_FALSE(PtInRegion(d, p.X, p.Y)) << c.Mode << " " << p.X;
        TRect box;
        GetRgnBox(d, &box);
        EXPECT_EQ(box, c.Box) << c.Mode;
        for (HRGN r : {a, b, d}) DeleteObject(r);
    }
}

TEST(Region, RectanglesExcludeRightAndBottomAndOffset) {
    HRGN r = CreateRectRgn(1, 1, 3, 3);
    EXPECT_TRUE(PtInRegion(r, 2, 2));
    // Right and bottom edges are exclusive: (3, 2) lies outside [1, 3) x [1, 3).
    EXPECT_FALSE(PtInRegion(r, 3, 2));
    EXPECT_EQ(OffsetRgn(r, 10, 20), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 11, 21));
    EXPECT_FALSE(PtInRegion(r, 1, 1));
    DeleteObject(r);
    EXPECT_EQ(GetRgnBox(r, nullptr), RGN_ERROR); // a deleted handle is refused, not touched
}

TEST(Region, EllipticRegionIsTheEllipseFill) {
    TSurface s(10, 8);
    HGDIOBJ pen = SelectObject(s.Dc, GetStockObject(NULL_PEN));
    HGDIOBJ br = SelectObject(s.Dc, GetStockObject(BLACK_BRUSH));
    Ellipse(s.Dc, 1, 1, 10, 8); // one pixel smaller without a pen: [1, 9) x [1, 7)
    // The elliptic region (1, 1, 9, 7) must match the penless Ellipse (1, 1, 10, 8) pixel for
    // pixel; that ellipse fills with black (0), while everything else keeps the sentinel.
    HRGN r = CreateEllipticRgn(1, 1, 9, 7);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(s.At(x, y) == 0, bool(PtInRegion(r, x, y))) << x << "," << y;
    DeleteObject(r);
    SelectObject(s.Dc, pen);
    SelectObject(s.Dc, br);
}

TEST(Region, ClipRegionRestrictsDrawingAndReportsNoClip) {
    TSurface s(6, 3);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 while the DC has no clip region, and 1 once it has one to copy into
    // probe.
    EXPECT_EQ(GetClipRgn(s.Dc, probe), 0);
    HRGN clip = CreateRectRgn(1, 0, 3, 2);
    SelectClipRgn(s.Dc, clip);
    DeleteObject(clip); // the DC holds a copy
    EXPECT_EQ(GetClipRgn(s.Dc, probe), 1);
    TRect box;
    GetRgnBox(probe, &box);
    EXPECT_EQ(box, Rect(1, 0, 3, 2));
    // Cutting (2, 0) out makes the clip non-rectangular, so GetClipBox reports COMPLEXREGION yet
    // still gives the bounding box (1, 0, 3, 2).
    ExcludeClipRect(s.Dc, 2, 0, 3, 1);
    HBRUSH b = CreateSolidBrush(0);
    FillRect(s.Dc, Rect(0, 0, 6, 3), b);
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {0, '#'}}), Rows({".#....", ".##...", "......"}));
    EXPECT_EQ(GetClipBox(s.Dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, Rect(1, 0, 3, 2));
    SelectClipRgn(s.Dc, nullptr);
    EXPECT_EQ(GetClipRgn(s.Dc, probe), 0);
    // With no clip region selected, the intersection is taken with the whole surface, leaving only
    // (4, 2) and (5, 2) drawable; the earlier fill stays.
    IntersectClipRect(s.Dc, 4, 2, 6, 3);
    FillRect(s.Dc, Rect(0, 0, 6, 3), b);
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {0, '#'}}), Rows({".#....", ".##...", "....##"}));
    DeleteObject(b);
    DeleteObject(probe);
}

TEST(Region, FillAndFrameRegion) {
    TSurface s(6, 5);
    HRGN a = CreateRectRgn(0, 0, 4, 3), b = CreateRectRgn(2, 2, 6, 5);
    CombineRgn(a, a, b, RGN_OR);
    HBRUSH fill = CreateSolidBrush(0xFFFFFF), frame = CreateSolidBrush(0);
    FillRgn(s.Dc, a, fill);
    // A 1x1 frame paints the pixels of the L-shaped union that lie on its boundary, inside the
    // region, and leaves the FillRgn interior elsewhere.
    FrameRgn(s.Dc, a, frame, 1, 1);
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {0, '#'}, {0xFFFFFF, 'o'}}),
              Rows({"####..", "#oo#..", "##oo##", "..#oo#", "..####"}));
    for (HGDIOBJ o : {HGDIOBJ(a), HGDIOBJ(b), HGDIOBJ(fill), HGDIOBJ(frame)}) DeleteObject(o);
}
