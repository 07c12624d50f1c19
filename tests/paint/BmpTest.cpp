// SPDX-License-Identifier: MIT
// The pixel routines on 24- and 32-bit rows: mirrors, grey values, inversion, brightness,
// blending and rotation, each area cut to the bitmaps it touches.
#include "paint/ZRKBmp.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

using namespace zrk;

namespace {

using Px = std::array<int, 4>; // blue, green, red, fourth

// Integer bytes per pixel: 24 bits gives 3 and 32 bits gives 4. Get and Put step along a scan line
// by this, so they only handle formats whose pixels fill whole bytes.
int Bytes(TBitmap& b) {
    return b.BitsPerPixel() / 8;
}
// Reads the bytes in memory order (blue, green, red, fourth) straight from the scan line. A 24-bit
// pixel reports -1 as its fourth field, so it can never equal an expectation that carries a real
// fourth byte.
Px Get(TBitmap& b, int x, int y) {
    const Byte* p = static_cast<const Byte*>(b.ScanLine(y)) + x * Bytes(b);
    return {p[0], p[1], p[2], Bytes(b) == 4 ? p[3] : -1};
}
// Writes only Bytes(b) components, so v[3] is ignored on a 24-bit bitmap. Each value is cut to a
// byte by the cast.
void Put(TBitmap& b, int x, int y, Px v) {
    Byte* p = static_cast<Byte*>(b.ScanLine(y)) + x * Bytes(b);
    for (int i = 0; i < Bytes(b); ++i) p[i] = Byte(v[size_t(i)]);
}
// Pixel (x, y) = (x + 10 y, 100 + x, 200 - y, 7 + x), each kept to a byte - every pixel of
// pictures up to 25 x 25 distinct.
Px Pattern(int x, int y) {
    // Example: Pattern(2, 3) = {2 + 30, 100 + 2, 200 - 3, 7 + 2} = {32, 102, 197, 9}.
    return {(x + 10 * y) & 0xFF, (100 + x) & 0xFF, (200 - y) & 0xFF, (7 + x) & 0xFF};
}
// The pattern as a 24-bit pixel reads back (no fourth byte).
Px Pattern3(int x, int y) {
    // Matches what Get returns for a 24-bit picture, where the fourth field always reads -1.
    Px p = Pattern(x, y);
    p[3] = -1;
    return p;
}
// Sets the format before the size, then stores Pattern in every pixel through Put. A 24-bit
// picture therefore keeps only the first three pattern values.
std::unique_ptr<TBitmap> Picture(int w, int h, TPixelFormat pf) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(*b, x, y, Pattern(x, y));
    return b;
}
// Replaces the three colour values and keeps p's fourth field. Expectations for 32-bit pixels keep
// their untouched fourth byte this way, and 24-bit ones keep -1.
Px Colour(Px p, int blue, int green, int red) {
    return {blue, green, red, p[3]};
}
// The 24-bit row stride rounded up to a multiple of 4 bytes. Width 1 gives (3 + 3) / 4 * 4 = 4,
// width 3 gives 12 and width 5 gives (15 + 3) / 4 * 4 = 16.
int RowBytes(int w) {
    return (w * 3 + 3) / 4 * 4;
}

} // namespace

// With height 5, row y swaps with row 4 - y, so row 2 maps onto itself, row 0 holds old row 4 and
// row 3 holds old row 1. A second flip must give the pattern back exactly.
TEST(FlipBitmap, VerticalTwiceRestoresAndTheMiddleRowOfAnOddHeightStays) {
    auto b = Picture(3, 5, TPixelFormat::pf24bit);
    // The two-bitmap form flips the whole source into the target; here both are the same bitmap.
    FlipBitmapVertical(b.get(), b.get());
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Get(*b, x, 2), Pattern3(x, 2));
        EXPECT_EQ(Get(*b, x, 0), Pattern3(x, 4));
        EXPECT_EQ(Get(*b, x, 3), Pattern3(x, 1));
    }
    FlipBitmapVertical(b.get(), b.get());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Get(*b, x, y), Pattern3(x, y));
}

// The target starts as 24-bit, but afterwards it has the source's 32-bit format. Column x holds
// source column 3 - x with all four bytes, fourth byte included.
TEST(FlipBitmap, MirrorsMoveWholePixelsIntoAnotherBitmapOfTheSourceFormat) {
    auto src = Picture(4, 2, TPixelFormat::pf32bit);
    TBitmap dst(4, 2);
    dst.SetPixelFormat(TPixelFormat::pf24bit);
    FlipBitmapHorizontal(src.get(), {0, 0, 4, 2}, &dst, {0, 0});
    EXPECT_EQ(dst.PixelFormat(), TPixelFormat::pf32bit);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Get(dst, x, y), Pattern(3 - x, y));
}

// Widths 1, 3 and 5 leave 1, 3 and 1 padding bytes at the end of a 24-bit row; no routine
// may touch them.
TEST(PixelRoutines, RowsOfOddWidthKeepTheirPadding) {
    for (int w : {1, 3, 5}) {
        auto b = Picture(w, 3, TPixelFormat::pf24bit);
        for (int y = 0; y < 3; ++y) {
            Byte* row = static_cast<Byte*>(b->ScanLine(y));
            // Fills the bytes between the last pixel and the stride with 0xAB, so any write past
            // the last pixel of a row shows up in the final check.
            for (int i = w * 3; i < RowBytes(w); ++i) row[i] = 0xAB;
        }
        const TRect all{0, 0, w, 3};
        FlipBitmapHorizontal(b.get(), all, b.get(), {0, 0});
        // After the horizontal flip, row 1 reads the pattern backwards, which proves the flip
        // stopped at the last whole pixel.
        for (int x = 0; x < w; ++x) EXPECT_EQ(Get(*b, x, 1), Pattern3(w - 1 - x, 1));
        InvertBitmap(b.get(), all, b.get(), {0, 0});
        // Column 0 now holds the old column w - 1, and inversion makes each colour byte 255 minus
        // itself.
        Px p = Pattern3(w - 1, 2);
        EXPECT_EQ(Get(*b, 0, 2), Colour(p, 255 - p[0], 255 - p[1], 255 - p[2]));
        // The results of the grey, brighten and vertical-flip calls are not checked here. They
        // only have to leave the padding alone.
        GrayScaleBitmap(b.get(), all, b.get(), {0, 0});
        BrightenBitmap(b.get(), all, b.get(), 3, {0, 0});
        FlipBitmapVertical(b.get(), all, b.get(), {0, 0});
        for (int y = 0; y < 3; ++y) {
            const Byte* row = static_cast<const Byte*>(b->ScanLine(y));
            for (int i = w * 3; i < RowBytes(w); ++i)
                EXPECT_EQ(row[i], 0xAB) << "width " << w << " row " << y;
        }
    }
}

TEST(PixelRoutines, GreyValuesComeFromTablesRoundedInExtendedPrecision) {
    // True products 28.5, 52.5, 58.5 and 29.5 sit exactly on a half; the extended-precision
    // factors (0.3 a hair above, 0.59 a hair below) decide them, unlike double arithmetic.
    struct Case {
        int Red, Green, Blue, Grey;
    } cases[] = {{95, 0, 0, 29},       {175, 0, 0, 53}, {195, 0, 0, 59},  {0, 50, 0, 29},
                 {255, 255, 255, 254}, {0, 0, 100, 11}, {10, 10, 10, 10}, {0, 0, 0, 0}};
    // Each case is one pixel of a single 32-bit row, with 66 in the fourth byte, which must
    // survive the grey conversion.
    TBitmap b(8, 1);
    b.SetPixelFormat(TPixelFormat::pf32bit);
    for (int i = 0; i < 8; ++i) Put(b, i, 0, {cases[i].Blue, cases[i].Green, cases[i].Red, 66});
    GrayScaleBitmap(&b, {0, 0, 8, 1}, &b, {0, 0});
    for (int i = 0; i < 8; ++i) {
        int g = cases[i].Grey;
        // The grey is expected in all three colour bytes. White comes out as 254 and (0, 0, 100)
        // as 11.
        EXPECT_EQ(Get(b, i, 0), (Px{g, g, g, 66}))
            << cases[i].Red << "," << cases[i].Green << "," << cases[i].Blue;
    }
}

TEST(PixelRoutines, InvertAndBrightnessWriteOnlyTheColourBytes) {
    // The source pixels all carry 9 in their fourth byte.
    TBitmap b(3, 1);
    b.SetPixelFormat(TPixelFormat::pf32bit);
    Put(b, 0, 0, {0, 100, 250, 9});
    Put(b, 1, 0, {255, 1, 128, 9});
    Put(b, 2, 0, {3, 4, 5, 9});
    // The separate target's pixel has 5 in its fourth byte. The inverted result keeps that 5, so
    // inversion writes only blue, green and red: {0, 100, 250} becomes {255, 155, 5}.
    TBitmap t(3, 1);
    t.SetPixelFormat(TPixelFormat::pf32bit);
    Put(t, 0, 0, {0, 0, 0, 5});
    InvertBitmap(&b, {0, 0, 3, 1}, &t, {0, 0});
    EXPECT_EQ(Get(t, 0, 0), (Px{255, 155, 5, 5}));
    struct Case {
        int Delta;
        // Worked clamps for delta 10: 250 + 10 stops at 255 and 255 stays 255. For -5: 0 - 5 stops
        // at 0 and 1 - 5 stops at 0, while 128 - 5 = 123.
        Px P0, P1;
    } cases[] = {{255, {255, 255, 255, 9}, {255, 255, 255, 9}},
                 {-255, {0, 0, 0, 9}, {0, 0, 0, 9}},
                 {10, {10, 110, 255, 9}, {255, 11, 138, 9}},
                 {-5, {0, 95, 245, 9}, {250, 0, 123, 9}}};
    for (const Case& c : cases) {
        TBitmap d;
        // Each case uses its own d assigned from b and brightens it in place, so the checks
        // compare against b's values rather than a previous case's.
        d.Assign(&b);
        BrightenBitmap(&d, {0, 0, 3, 1}, &d, TZRKBrightness(c.Delta), {0, 0});
        EXPECT_EQ(Get(d, 0, 0), c.P0) << c.Delta;
        EXPECT_EQ(Get(d, 1, 0), c.P1) << c.Delta;
    }
}

TEST(PixelRoutines, AreasAreCutToTheSourceAndTheTarget) {
    auto src = Picture(4, 4, TPixelFormat::pf24bit);
    // Any target pixel the routine does not write keeps this value, which no pattern pixel has.
    const Px blank{1, 2, 3, -1};
    auto fresh = [&] {
        auto t = std::make_unique<TBitmap>();
        t->SetPixelFormat(TPixelFormat::pf24bit);
        t->SetSize(3, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) Put(*t, x, y, blank);
        return t;
    };
    {
        // Target row -1 + i takes source row 4 - i; only i = 1..3 and column 2 <- 0 fit.
        auto t = fresh();
        FlipBitmapVertical(src.get(), {-1, 1, 3, 5}, t.get(), {1, -1});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(Get(*t, x, y), x == 2 ? Get(*src, 0, 3 - y) : blank) << x << "," << y;
    }
    {
        // Target column -1 + j takes source column 5 - j; only j = 2, 3 fit.
        auto t = fresh();
        FlipBitmapHorizontal(src.get(), {2, 0, 6, 2}, t.get(), {-1, 0});
        // j = 2 puts source column 3 into target column 1, and j = 3 puts source column 2 into
        // column 2. Rows are not flipped.
        EXPECT_EQ(Get(*t, 1, 0), Get(*src, 3, 0));
        EXPECT_EQ(Get(*t, 2, 1), Get(*src, 2, 1));
        // Target column 0 would be j = 1, which is source column 4, outside the source. Target row
        // 2 lies below the rectangle's two rows.
        EXPECT_EQ(Get(*t, 0, 0), blank);
        EXPECT_EQ(Get(*t, 1, 2), blank);
    }
    {
        auto t = fresh();
        // Only source rows and columns 2 and 3 exist, landing at target 0 and 1. Target (2, 2)
        // would need source (4, 4), and (2, 0) would need source (4, 2), so both stay blank.
        InvertBitmap(src.get(), {2, 2, 6, 6}, t.get(), {0, 0});
        Px p = Get(*src, 3, 3);
        EXPECT_EQ(Get(*t, 1, 1), Colour(p, 255 - p[0], 255 - p[1], 255 - p[2]));
        EXPECT_EQ(Get(*t, 2, 2), blank);
        EXPECT_EQ(Get(*t, 2, 0), blank);
        // The grey call's output is not checked. The brighten call after it writes target (2, 2)
        // again.
        GrayScaleBitmap(src.get(), {-3, -3, 2, 2}, t.get(), {1, 1});
        // With the target at (2, 2) and only 3 x 3 in size, just source (0, 0) fits. Pattern (0,
        // 100, 200) plus 1 is (1, 101, 201), with no clamping.
        BrightenBitmap(src.get(), {0, 0, 9, 9}, t.get(), 1, {2, 2});
        p = Get(*src, 0, 0);
        EXPECT_EQ(Get(*t, 2, 2), Colour(p, p[0] + 1, p[1] + 1, p[2] + 1));
    }
    {
        // Source 2 is 2 x 2 and read from (1, 1): only the top-left pixel has a partner.
        auto t = fresh();
        TBitmap s2(2, 2);
        s2.SetPixelFormat(TPixelFormat::pf24bit);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) Put(s2, x, y, {0, 0, 0, -1});
        BlendBitmaps(src.get(), &s2, {0, 0, 3, 3}, {0, 0}, 0.5f, t.get(), {1, 1});
        Px p = Get(*src, 0, 0); // (0, 100, 200): half of it, 50 and 100
        EXPECT_EQ(Get(*t, 0, 0), Colour(p, 0, 50, 100));
        // Target (1, 0) would pair with source 2 pixel (2, 1), which lies outside it, so the
        // target keeps blank.
        EXPECT_EQ(Get(*t, 1, 0), blank);
        EXPECT_EQ(Get(*t, 0, 1), blank);
    }
}

// An 8-bit source is not processed as pixels. The check shows the target taking the source's width
// and format instead of raising.
TEST(PixelRoutines, UnsupportedSourcesAreCopied) {
    TBitmap src(2, 2);
    src.SetPixelFormat(TPixelFormat::pf8bit);
    TBitmap dst(5, 5);
    dst.SetPixelFormat(TPixelFormat::pf24bit);
    InvertBitmap(&src, {0, 0, 2, 2}, &dst, {0, 0});
    EXPECT_EQ(dst.Width(), 2);
    EXPECT_EQ(dst.PixelFormat(), TPixelFormat::pf8bit);
    FlipBitmapVertical(&src, &src); // nothing to do, nothing raised
    EXPECT_EQ(src.Width(), 2);
}

// Every case fits Result = S2 + Strength (S1 - S2), saturated to 0..255 and rounded half to even.
// For example, 100 + 0.6 x 100 = 160.
TEST(BlendBitmaps, WeightsTheFirstSourceAndSaturates) {
    struct Case {
        float Strength;
        int S1, S2, Result;
    } cases[] = {
        {0.6f, 200, 100, 160},                                               // 100 + 60
        {0.6f, 0, 255, 102},                                                 // 255 - 153
        {0.0f, 200, 100, 100}, {1.0f, 200, 100, 200}, {2.0f, 200, 100, 255}, // 300 stops at 255
        {-1.0f, 250, 100, 0},                                                // -50 stops at 0
        {0.5f, 3, 0, 2},                                                     // 1.5 rounds to even
        {0.5f, 5, 0, 2},                                                     // 2.5 rounds to even
    };
    for (const Case& c : cases) {
        // Mixed 32-bit and 24-bit sources are accepted. The target's fourth byte 77 survives,
        // while the first source's 40 never reaches it.
        TBitmap a(1, 1), b(1, 1), t(1, 1);
        a.SetPixelFormat(TPixelFormat::pf32bit);
        b.SetPixelFormat(TPixelFormat::pf24bit);
        t.SetPixelFormat(TPixelFormat::pf32bit);
        Put(a, 0, 0, {c.S1, c.S1, c.S1, 40});
        Put(b, 0, 0, {c.S2, c.S2, c.S2, -1});
        Put(t, 0, 0, {9, 9, 9, 77});
        BlendBitmaps(&a, &b, {0, 0, 1, 1}, {0, 0}, c.Strength, &t, {0, 0});
        EXPECT_EQ(Get(t, 0, 0), (Px{c.Result, c.Result, c.Result, 77})) << c.Strength << " " << c.S1;
    }
}

// Formats are checked in the order Source 1, Source 2, Target, so the first case names Source 1
// even though all three are 8-bit.
TEST(BlendBitmaps, OtherFormatsRaiseNamingTheFirstOffenderAndChangeNothing) {
    TBitmap ok(1, 1), bad(1, 1);
    ok.SetPixelFormat(TPixelFormat::pf24bit);
    bad.SetPixelFormat(TPixelFormat::pf8bit);
    Put(ok, 0, 0, {1, 2, 3, -1});
    struct Case {
        TBitmap *S1, *S2, *T;
        const char16_t* Message;
    } cases[] = {{&bad, &bad, &bad, u"Wrong PixelFormat in Source 1 bitmap!"},
                 {&ok, &bad, &ok, u"Wrong PixelFormat in Source 2 bitmap!"},
                 {&ok, &ok, &bad, u"Wrong PixelFormat in Target bitmap!"}};
    for (const Case& c : cases) {
        try {
            BlendBitmaps(c.S1, c.S2, {0, 0, 1, 1}, {0, 0}, 0.5f, c.T, {0, 0});
            ADD_FAILURE() << "no exception";
        } catch (const EZRKWrongPixelFormat& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // The raise leaves the good pixel and the 8-bit format as they were.
    EXPECT_EQ(Get(ok, 0, 0), (Px{1, 2, 3, -1}));
    EXPECT_EQ(bad.PixelFormat(), TPixelFormat::pf8bit);
}

TEST(RotateBitmap, QuarterTurnsFollowTheMapping) {
    auto src = Picture(3, 2, TPixelFormat::pf32bit);
    TBitmap left, right, half;
    // A quarter turn by pi/2 swaps the sides, so 3 x 2 becomes 2 x 3.
    RotateBitmap(src.get(), &left, std::numbers::pi / 2);
    ASSERT_EQ(left.Width(), 2);
    ASSERT_EQ(left.Height(), 3);
    // Dest (0, 0) holds source (2, 0), the top-right corner.
    EXPECT_EQ(Get(left, 0, 0), Pattern(2, 0));
    // Dest(x, y) = Source(W - 1 - y, x): the top edge becomes the left edge.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Get(left, x, y), Pattern(2 - y, x)) << x << "," << y;
    // Three quarter turns: also 2 x 3, but turned the other way.
    RotateBitmap(src.get(), &right, 3 * std::numbers::pi / 2);
    ASSERT_EQ(right.Width(), 2);
    ASSERT_EQ(right.Height(), 3);
    // Dest(x, y) = Source(y, H - 1 - x): the bottom edge becomes the left edge.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Get(right, x, y), Pattern(y, 1 - x)) << x << "," << y;
    // A half turn keeps 3 x 2, and Dest(x, y) = Source(W - 1 - x, H - 1 - y).
    RotateBitmap(src.get(), &half, std::numbers::pi);
    ASSERT_EQ(half.Width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Get(half, x, y), Pattern(2 - x, 1 - y)) << x << "," << y;
}

TEST(RotateBitmap, SmallTurnsCopyAndCornersTakeTheBottomLeftPixel) {
    auto src = Picture(3, 2, TPixelFormat::pf24bit);
    TBitmap d;
    RotateBitmap(src.get(), &d, 0.3); // 3 x 0.3 <= 1
    ASSERT_EQ(d.Width(), 3);
    // Within this small angle the copy is exact, down to the last pixel.
    EXPECT_EQ(Get(d, 2, 1), Pattern3(2, 1));
    TBitmap empty, e;
    // An empty source gives an empty destination.
    RotateBitmap(&empty, &e, 1.0);
    EXPECT_TRUE(e.Empty());

    // 4 x 4 by pi/4: 6 x 6, and Dest(0, 0) maps to row (-7 + 3) div 2 = -2, outside.
    auto sq = Picture(4, 4, TPixelFormat::pf24bit);
    TBitmap r;
    RotateBitmap(sq.get(), &r, std::numbers::pi / 4);
    // The side is |Round(4 sin)| + |Round(4 cos)| = 3 + 3, since 4 x 0.707 = 2.83 rounds to 3.
    ASSERT_EQ(r.Width(), 6);
    ASSERT_EQ(r.Height(), 6);
    // Both far corners of the turned square fall outside the source, so both take source (0, 3).
    EXPECT_EQ(Get(r, 0, 0), Get(*sq, 0, 3));
    EXPECT_EQ(Get(r, 5, 5), Get(*sq, 0, 3));

    // In place.
    RotateBitmap(src.get(), src.get(), std::numbers::pi / 2);
    EXPECT_EQ(src->Width(), 2);
    EXPECT_EQ(Get(*src, 0, 0), Pattern3(2, 0));
}

// The rotation steps its source coordinates along each row; every pixel must still be the
// one the mapping names: sx = (Round(x2 c - y2 s) + W - 1) div 2, sy likewise, computed here
// pixel by pixel in extended precision.
TEST(RotateBitmap, EveryPixelFollowsTheMappingAtAnyAngle) {
    auto src = Picture(37, 23, TPixelFormat::pf32bit);
    for (double angle : {0.7, 2.0, -1.3, std::numbers::pi / 3, 5.5, std::numbers::pi / 4}) {
        TBitmap d;
        RotateBitmap(src.get(), &d, angle);
        const long double s = sinl(angle), c = cosl(angle);
        const int W = 37, H = 23, W2 = d.Width(), H2 = d.Height();
        // The destination side is the sum of the rounded projections. At 0.7, 23 sin = 14.8 rounds
        // to 15 and 37 cos = 28.3 rounds to 28, which gives 43 columns.
        ASSERT_EQ(W2, int(std::abs(Round(H * s)) + std::abs(Round(W * c))));
        int wrong = 0;
        for (int y = 0; y < H2; ++y)
            for (int x = 0; x < W2; ++x) {
                // Doubled offsets from the centre keep half-pixel centres in whole numbers. With
                // W2 = 43, x = 0 gives x2 = -42 and x = 21 gives 0.
                long long x2 = 2 * x - W2 + 1, y2 = 2 * y - H2 + 1;
                long long sx = (Round(x2 * c - y2 * s) + W - 1) / 2,
                          sy = (Round(x2 * s + y2 * c) + H - 1) / 2;
                Px want =
                    sx >= 0 && sx < W && sy >= 0 && sy < H ? Pattern(int(sx), int(sy)) : Pattern(0, H - 1);
                // Mismatches are counted instead of checked one by one, so a wrong angle reports a
                // single line carrying the angle.
                wrong += Get(d, x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << angle;
    }
}
