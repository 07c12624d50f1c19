// SPDX-License-Identifier: MIT
#include "platform/graphics/Canvas.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"

#include "Surface.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;

TEST(Canvas, LentHandleSharesStateAndIsTakenBack) {
    TSurface s(4, 2);
    TCanvas c;
    c.SetHandle(s.Dc);
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 2, 1));
    // A raw call on Handle sees the canvas's brush.
    PatBlt(c.Handle(), 2, 0, 2, 1, PATCOPY);
    c.SetHandle(nullptr);
    EXPECT_EQ(s.Picture({{kSentinel, '.'}, {0x0000FF, 'r'}}), Rows({"rrrr", "...."}));
    // The canvas's brush is no longer selected into the DC.
    EXPECT_EQ(GetCurrentObject(s.Dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

TEST(Canvas, CopyRectAndStretchDraw) {
    TBitmap src(2, 2), dst(4, 4);
    src.Canvas()->SetPixel(0, 0, clRed);
    // Stretching 2x2 to 4x4 doubles every source pixel: (1,1) comes from source (0,0), which is
    // red, and (2,2) from source (1,1), which is left white.
    dst.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);
    EXPECT_EQ(dst.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(dst.Canvas()->Pixel(2, 2), clWhite);
    dst.Canvas()->SetCopyMode(cmSrcAnd);
    TBitmap black(1, 1);
    black.Canvas()->SetPixel(0, 0, clBlack);
    // With cmSrcAnd, black ANDed with anything stays black, so the copied pixel must be black.
    dst.Canvas()->CopyRect(Rect(3, 3, 4, 4), black.Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(dst.Canvas()->Pixel(3, 3), clBlack);
}

TEST(Canvas, WindowSurfaceDcUsesOriginAndUpdateRegion) {
    TSurface screen(6, 4);
    HRGN update = CreateRectRgn(2, 1, 4, 4); // surface coordinates
    // The DC's origin is surface point (2,1), so DC (0,0) draws at surface (2,1). The update
    // region is in surface coordinates.
    HDC dc = CreateSurfaceDC(screen.Bmp, {2, 1}, update);
    DeleteObject(update);
    HBRUSH b = CreateSolidBrush(0);
    // The oversized fill is clipped to the update region, which covers columns 2 to 3 and rows 1
    // to 3 of the surface.
    FillRect(dc, Rect(0, 0, 10, 10), b);
    EXPECT_EQ(screen.Picture({{kSentinel, '.'}, {0, '#'}}), Rows({"......", "..##..", "..##..", "..##.."}));
    TRect box;
    GetClipBox(dc, &box);
    // The clip box is reported in DC coordinates: the region (2,1)-(4,4) minus the origin gives
    // (0,0)-(2,3).
    EXPECT_EQ(box, Rect(0, 0, 2, 3));
    DeleteObject(b);
    DeleteDC(dc);
}

TEST(Canvas, GraphicClassRegistry) {
    const TGraphicClassInfo* info = FindGraphicClass(u".BMP");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Class, &TBitmap::StaticClass());
    // The lower-case ".bmp" of the path resolves like the upper-case ".BMP" lookup above, and
    // unknown extensions throw.
    auto g = CreateGraphicForFile(u"/tmp/x.bmp");
    EXPECT_TRUE(g->Is<TBitmap>());
    EXPECT_THROW(CreateGraphicForFile(u"/tmp/x.nothing"), EInvalidGraphic);
}
