// SPDX-License-Identifier: MIT
#include "platform/graphics/GdiObjects.h"

#include "Surface.h"

#include <gtest/gtest.h>

#include <random>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;

namespace {

// The truth table read bit by bit, independent of the library's word-wise evaluation.
std::uint32_t TruthTable(Byte op, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // Each of the 32 bit positions is handled on its own: the pattern, source and destination bits
    // form an index from 0 to 7, and that bit of the operation byte becomes the result bit. For
    // example, P=1, S=1 and D=0 give index 6, so the result bit is bit 6 of op.
    std::uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit) {
        int idx = int(((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1));
        r |= std::uint32_t((op >> idx) & 1) << bit;
    }
    return r;
}

// Builds a one-pixel, 32-bit pattern brush holding the exact word given, fourth byte included. The
// bitmap is deleted as soon as the brush exists, and the test then draws with that brush, so it
// expects the brush to keep the pattern by itself.
HBRUSH PatternBrush32(std::uint32_t value) {
    TBitmapInfo bi;
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits;
    HBITMAP b = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits);
    *static_cast<std::uint32_t*>(bits) = value;
    HBRUSH br = CreatePatternBrush(b);
    DeleteObject(b);
    return br;
}

} // namespace

TEST(Blit, All256RopsFollowTheTruthTable) {
    // The fixed seed keeps the random words the same on every run, so a failure can be reproduced.
    std::mt19937 gen(7);
    auto rng = [&] { return std::uint32_t(gen()); };
    // Pixel 0 uses the classic fixture P=F0, S=CC, D=AA in every byte: the result is the
    // operation byte itself.  The others are random words, fourth byte included.
    std::uint32_t P[3] = {0xF0F0F0F0u, rng(), rng()}, S[3] = {0xCCCCCCCCu, rng(), rng()},
                  D[3] = {0xAAAAAAAAu, rng(), rng()};
    for (int op = 0; op < 256; ++op) {
        // Fresh surfaces for each operation stop one operation's output from becoming the next
        // one's destination.
        TSurface dst(3, 1), src(3, 1);
        for (int i = 0; i < 3; ++i) dst.Bits[i] = D[i], src.Bits[i] = S[i];
        for (int i = 0; i < 3; ++i) {
            HBRUSH br = PatternBrush32(P[i]);
            HGDIOBJ old = SelectObject(dst.Dc, br);
            SetBrushOrgEx(dst.Dc, i, 0, nullptr);
            // The operation byte goes into bits 16 to 23 of the raster code. For example, op 0xCC
            // gives 0x00CC0000, the SRCCOPY value.
            DWORD rop = DWORD(op) << 16;
            ASSERT_TRUE(BitBlt(dst.Dc, i, 0, 1, 1, src.Dc, i, 0, rop));
            SelectObject(dst.Dc, old);
            DeleteObject(br);
        }
        // With F0, CC and AA in each byte, every byte of the result equals op. Multiplying by
        // 0x01010101 copies op into all four bytes: op 0x5A expects 0x5A5A5A5A.
        EXPECT_EQ(dst.Bits[0], std::uint32_t(op) * 0x01010101u) << op;
        for (int i = 1; i < 3; ++i) EXPECT_EQ(dst.Bits[i], TruthTable(Byte(op), P[i], S[i], D[i])) << op;
    }
}

TEST(Blit, SrcCopyCarriesTheFourthByte) {
    TSurface dst(4, 2), src(4, 2);
    // The high bit set in every word checks that the fourth byte is copied and not cleared; the
    // low bits keep the eight pixels distinct.
    for (int i = 0; i < 8; ++i) src.Bits[i] = 0x80000000u | std::uint32_t(i);
    BitBlt(dst.Dc, 0, 0, 4, 2, src.Dc, 0, 0, SRCCOPY);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.Bits[i], 0x80000000u | std::uint32_t(i));
}

TEST(Blit, ColourToMonoMarksTheSourceBackground) {
    TSurface src(4, 1);
    src.Bits[0] = 0x0000FF, src.Bits[1] = 0x00FF00, src.Bits[2] = 0x0000FF, src.Bits[3] = 0xFFFFFF;
    // Pixels 0 and 2 hold the background colour, so only those two should come out as set bits in
    // the mono result.
    SetBkColor(src.Dc, TColor(RGB(0, 0, 0xFF))); // BGRA 0x0000FF is blue
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(nullptr);
    SelectObject(mdc, mono);
    BitBlt(mdc, 0, 0, 4, 1, src.Dc, 0, 0, SRCCOPY);
    // The leftmost pixel is the highest bit of the row's first byte, so pixels 0 to 3 read 1, 0,
    // 1, 0 in the top nibble.
    EXPECT_EQ(mono->Row(0)[0] >> 4, 0b1010);
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blit, MonoToColourUsesDestinationColours) {
    // Read from the high bit, 0x60 gives pixels 0, 1, 1, 0 for the four columns.
    const Byte bits[] = {0x60, 0}; // 0110
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(nullptr);
    SelectObject(mdc, mono);
    TSurface dst(4, 1);
    SetTextColor(dst.Dc, clRed);
    SetBkColor(dst.Dc, clBlue);
    BitBlt(dst.Dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    // Clear mono bits take the text colour (red) and set bits take the background colour (blue),
    // which gives "rbbr". The legend keys are in the reverse byte order of the raw words in Bits.
    EXPECT_EQ(dst.Picture({{0x0000FF, 'r'}, {0xFF0000, 'b'}}), Rows({"rbbr"}));
    DeleteDC(mdc);
    DeleteObject(mono);
}

TEST(Blit, MaskedDrawIsAndThenOr) {
    // Mask: white where transparent; image: black there.
    TSurface dst(3, 1, 0x00FF00), mask(3, 1, 0xFFFFFF), img(3, 1, 0x000000);
    mask.Bits[1] = 0;
    img.Bits[1] = 0xFF0000; // BGRA red at x = 1
    // The AND with the mask clears the destination only where the mask is black (x = 1); the white
    // mask leaves the green elsewhere as it was.
    BitBlt(dst.Dc, 0, 0, 3, 1, mask.Dc, 0, 0, SRCAND);
    // The OR then puts the image's red into the cleared pixel; the image's black pixels leave the
    // green unchanged.
    BitBlt(dst.Dc, 0, 0, 3, 1, img.Dc, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.Picture({{0x00FF00, 'g'}, {0x0000FF, 'r'}}), Rows({"grg"}));
}

TEST(Blit, StretchIsNearestNeighbourByIntegerDivision) {
    TSurface src(3, 1), dst(7, 2);
    src.Bits[0] = 0x000001, src.Bits[1] = 0x000002, src.Bits[2] = 0x000003;
    SetStretchBltMode(dst.Dc, COLORONCOLOR);
    // Going from 3 columns to 7, column i takes source column i*3/7, truncated. For example, i = 3
    // gives 9/7 = 1 (value 2) and i = 5 gives 15/7 = 2 (value 3). Both destination rows read the
    // only source row.
    StretchBlt(dst.Dc, 0, 0, 7, 2, src.Dc, 0, 0, 3, 1, SRCCOPY);
    // column i reads (i * 3) div 7
    const std::uint32_t expected[] = {1, 1, 1, 2, 2, 3, 3};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(dst.Raw(x, y), expected[x]) << x;
}

TEST(Blit, SourceBeyondTheBitmapReadsOnlyWhatExists) {
    TSurface src(2, 2, 0x0000FF), dst(4, 4);
    // Source origin (-1,-1) maps destination (x,y) to source (x-1,y-1). Only destination pixels 1
    // and 2 on each axis fall inside the 2x2 source; the others keep the sentinel.
    BitBlt(dst.Dc, 0, 0, 4, 4, src.Dc, -1, -1, SRCCOPY);
    EXPECT_EQ(dst.Picture({{kSentinel, '.'}, {0x0000FF, 'r'}}), Rows({"....", ".rr.", ".rr.", "...."}));
}

TEST(Blit, OverlappingCopyWithinOneSurface) {
    // Moving a block down and right over itself must read every pixel as it was before the
    // call: the block copy, the per-pixel path (NOTSRCCOPY) and the colour-keyed copy (with a
    // key that no pixel has) alike.
    constexpr DWORD kKeyed = 0xFFFFFFFF;
    for (DWORD rop : {DWORD(SRCCOPY), DWORD(NOTSRCCOPY), kKeyed}) {
        TSurface s(5, 4);
        // Values y*16+x+1 are unique, nonzero and at most 53, so no pixel can equal the key
        // 0x00FF00FF.
        auto orig = [](int x, int y) { return std::uint32_t(y * 16 + x + 1); };
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) s.Bits[y * 5 + x] = orig(x, y);
        if (rop == kKeyed)
            ASSERT_TRUE(TransparentBlt(s.Dc, 1, 1, 4, 3, s.Dc, 0, 0, 4, 3, 0x00FF00FF));
        else
            ASSERT_TRUE(BitBlt(s.Dc, 1, 1, 4, 3, s.Dc, 0, 0, rop));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                std::uint32_t want = orig(x, y);
                // Inside the moved block each pixel must hold the original value of its upper-left
                // neighbour. NOTSRCCOPY inverts all 32 bits of that value.
                if (x >= 1 && y >= 1) want = rop == NOTSRCCOPY ? ~orig(x - 1, y - 1) : orig(x - 1, y - 1);
                EXPECT_EQ(s.Bits[y * 5 + x], want) << x << "," << y << " rop " << rop;
            }
    }
}

TEST(Blit, TransparentBltSkipsTheKeyColour) {
    TSurface src(3, 1), dst(3, 1, 0x00FF00);
    src.Bits[0] = 0xFF00FF, src.Bits[1] = 0x0000FF, src.Bits[2] = 0xFF00FF;
    // 0xFF00FF reads the same in either byte order, so the key matches pixels 0 and 2 however the
    // words are interpreted.
    TransparentBlt(dst.Dc, 0, 0, 3, 1, src.Dc, 0, 0, 3, 1, 0xFF00FF);
    EXPECT_EQ(dst.Picture({{0x00FF00, 'g'}, {0xFF0000, 'r'}}), Rows({"grg"}));
}

TEST(Blit, AlphaBlendConstantAndPerPixel) {
    TSurface src(2, 1), dst(2, 1, 0x000000);
    src.Bits[0] = 0x00FFFFFF, src.Bits[1] = 0x80808080u; // the second is premultiplied 50% grey
    // A constant alpha of 128 with no per-pixel alpha scales white to 255*128/255 = 128 per
    // channel over black.
    AlphaBlend(dst.Dc, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, {AC_SRC_OVER, 0, 128, 0});
    // Only the colour bytes are compared; the alpha byte written here is left unchecked.
    EXPECT_EQ(dst.Raw(0, 0) & 0xFFFFFF, 0x808080u);
    dst.Bits[1] = 0x00FFFFFF;
    AlphaBlend(dst.Dc, 1, 0, 1, 1, src.Dc, 1, 0, 1, 1, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    // 0x80 + 0xFF * (255 - 0x80) / 255 = 0x80 + 0x7F
    EXPECT_EQ(dst.Raw(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    dst.Bits[1] = 0x00000000;
    AlphaBlend(dst.Dc, 1, 0, 1, 1, src.Dc, 1, 0, 1, 1, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    // Over an all-zero destination the premultiplied source comes through unchanged, alpha byte
    // included.
    EXPECT_EQ(dst.Raw(1, 0), 0x80808080u);
}

TEST(Blit, PaletteSurfacesTakeTheNearestEntry) {
    TBitmapInfo bi;
    bi.bmiHeader.biWidth = 2;
    // The negative height makes the DIB top-down, so byte 0 of bits is pixel (0,0).
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = 8;
    bi.bmiColors = {{0, 0, 0, 0}, {0, 0, 200, 0}, {255, 255, 255, 0}};
    void* bits;
    HBITMAP b = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, b);
    SetPixel(dc, 0, 0, clRed);
    SetPixel(dc, 1, 0, TColor(0xF0F0F0));
    // Pure red is nearest to entry 1 (red 200), so the stored index is 1 and not the exact colour.
    EXPECT_EQ(static_cast<Byte*>(bits)[0], 1);
    EXPECT_EQ(static_cast<Byte*>(bits)[1], 2);
    // GetPixel returns the palette entry's colour, not the red that was requested.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(200, 0, 0));
    DeleteDC(dc);
    DeleteObject(b);
}
