// SPDX-License-Identifier: MIT
// The check-box sprite: its grid of 13-pixel cells and what each cell shows, read under a
// scheme of distinct system colours.
#include "Surface.h"

#include "platform/graphics/SystemBitmaps.h"

#include <gtest/gtest.h>

using namespace zrk;

TEST(SystemBitmaps, CheckBoxSpriteIsAGridOfFourByThreeCells) {
    zrk::test::TDistinctSysColors colors;
    HBITMAP bmp = LoadSystemBitmap(OBM_CHECKBOXES);
    ASSERT_NE(bmp, nullptr);
    TBitmapRecord rec;
    ASSERT_NE(GetObject(bmp, rec), 0);
    EXPECT_EQ(rec.bmWidth, 52);
    EXPECT_EQ(rec.bmHeight, 39);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bmp);
    // Columns plain, checked, pushed, pushed and checked; rows check box, radio, three-state.
    // In a check box cell the mark's top reaches (9, 3); a pushed box is face inside; the
    // three-state dither keeps the bitmap's checkerboard (highlight where x + y is even).
    const struct {
        int X, Y, Color;
    } pixels[] = {
        {9, 3, COLOR_WINDOW},
        {13 + 9, 3, COLOR_BTNTEXT},
        {26 + 2, 2, COLOR_BTNFACE},
        {39 + 9, 3, COLOR_BTNTEXT},
        {0, 0, COLOR_BTNSHADOW},
        {51, 12, COLOR_BTNHIGHLIGHT},
        {0, 13, COLOR_BTNFACE},
        {13 + 2, 26 + 2, COLOR_BTNFACE},
        {13 + 3, 26 + 2, COLOR_BTNHIGHLIGHT},
        {13 + 9, 26 + 3, COLOR_BTNSHADOW},
    };
    for (const auto& p : pixels) EXPECT_EQ(GetPixel(dc, p.X, p.Y), GetSysColor(p.Color)) << p.X << "," << p.Y;
    DeleteDC(dc);
    DeleteObject(bmp);
    EXPECT_EQ(LoadSystemBitmap(1), nullptr);
}
