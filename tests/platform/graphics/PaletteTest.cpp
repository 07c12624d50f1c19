// SPDX-License-Identifier: MIT
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

using namespace zrk;

TEST(Palette, CreateResizeAndNearestIndex) {
    TLogPalette lp;
    lp.palPalEntry = {{0, 0, 0, 0}, {255, 0, 0, PC_NOCOLLAPSE}, {0, 0, 250, 0}};
    HPALETTE p = CreatePalette(lp);
    ASSERT_NE(p, nullptr);
    // The nearest entry wins: (200, 10, 10) lies closest to (255, 0, 0) at index 1, and (0, 0,
    // 255) lies closest to (0, 0, 250) at index 2.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(200, 10, 10)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(0, 0, 255)), 2u);
    TPaletteEntry e[3];
    // Asking for five entries from index 1 copies only the two that exist and returns that count.
    EXPECT_EQ(GetPaletteEntries(p, 1, 5, e), 2u);
    EXPECT_EQ(e[0], (TPaletteEntry{255, 0, 0, PC_NOCOLLAPSE}));
    EXPECT_TRUE(ResizePalette(p, 5));
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 5u);
    DeleteObject(p);
    TLogPalette wrong;
    wrong.palVersion = 0x200;
    wrong.palPalEntry = lp.palPalEntry;
    // Changing only palVersion to 0x200 makes creation fail, while lp with its default version
    // succeeds.
    EXPECT_EQ(CreatePalette(wrong), nullptr);
}

TEST(Palette, HalftoneIsFixed) {
    HPALETTE a = CreateHalftonePalette(nullptr), b = CreateHalftonePalette(nullptr);
    std::vector<TPaletteEntry> ea(256), eb(256);
    ASSERT_EQ(GetPaletteEntries(a, 0, 256, ea.data()), 256u);
    GetPaletteEntries(b, 0, 256, eb.data());
    EXPECT_EQ(ea, eb);
    EXPECT_EQ(ea[0], (TPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(ea[255], (TPaletteEntry{255, 255, 255, 0}));
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Palette, EightBitBitmapKeepsItsPalette) {
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf8bit);
    bmp.SetSize(2, 1);
    TLogPalette lp;
    lp.palPalEntry.assign(256, {0, 0, 0, 0});
    lp.palPalEntry[7] = {1, 2, 3, 0};
    HPALETTE p = CreatePalette(lp);
    bmp.SetPalette(p);
    // The bitmap keeps its own entries: the reads below still find entry 7 after the palette
    // handle is deleted.
    DeleteObject(p);
    // At 8 bits per pixel, byte 1 of row 0 is pixel (1, 0), so index 7 selects the (1, 2, 3)
    // entry.
    static_cast<Byte*>(bmp.ScanLine(0))[1] = 7;
    EXPECT_EQ(bmp.Canvas()->Pixel(1, 0), TColor(RGB(1, 2, 3)));
    TPaletteEntry e;
    GetPaletteEntries(bmp.Palette(), 7, 1, &e);
    EXPECT_EQ(e, (TPaletteEntry{1, 2, 3, 0}));
}

TEST(Palette, GetDIBitsMapsToTheRequestedDepth) {
    TBitmap bmp(3, 2);
    bmp.Canvas()->SetPixel(0, 0, clBlack);
    bmp.Canvas()->SetPixel(1, 1, clRed);
    TBitmapInfo info;
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2; // bottom-up
    info.bmiHeader.biBitCount = 4;
    // A 3-pixel row at 4 bits per pixel needs 12 bits, padded to 4 bytes. The bottom row therefore
    // sits at bits[0] and the top row at bits[4], with the left pixel in the high nibble of each
    // byte.
    Byte bits[8] = {};
    ASSERT_EQ(GetDIBits(nullptr, bmp.Handle(), 0, 2, bits, info, DIB_RGB_COLORS), 2);
    ASSERT_EQ(info.bmiColors.size(), 16u);
    // Bottom row first: x = 1 is red (index 9 of the standard colours).
    EXPECT_EQ(bits[0], 0xF9);
    EXPECT_EQ(bits[4] >> 4, 0); // top-left black
}
