// SPDX-License-Identifier: MIT
// Aligning rectangles, placing bitmaps, constant-alpha blending and the fill object's
// painting, queries and notifications.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGradient.h"
#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using AG = TZRKAlignment;
using FS = TZRKFillStyle;
using TM = TZRKTileMode;

namespace {

// The canvas is attached to the surface's context in the constructor and detached in the
// destructor, while the surface is still alive. The default fill, kSentinel, marks pixels that
// were never drawn.
struct Canvas {
    TSurface S;
    TCanvas C;
    Canvas(int w, int h, TColorRef fill = kSentinel) : S(w, h, fill) { C.SetHandle(S.Dc); }
    ~Canvas() { C.SetHandle(nullptr); }
};

// These are four distinct colours for the four pixels of Quad, plus a background colour, each
// given a letter by Legend.
constexpr TColorRef kP = RGB(200, 10, 10), kQ = RGB(10, 200, 10), kR = RGB(10, 10, 200),
                    kS = RGB(200, 200, 10);
constexpr TColorRef kOrg = RGB(90, 80, 70);
std::map<TColorRef, char> Legend() {
    return {{kSentinel, '.'}, {kP, 'p'}, {kQ, 'q'}, {kR, 'r'}, {kS, 's'}, {kOrg, 'o'}};
}

// This writes the bytes in blue, green, red order, plus a fourth byte, at x × 4 in the scan line,
// so the bitmap must be 32-bit. AlphaBlendRect's per-pixel case reads that fourth byte as alpha.
void SetPixel32(TBitmap& b, int x, int y, TColorRef c, Byte fourth = 0) {
    auto* row = static_cast<Byte*>(b.ScanLine(y)) + x * 4;
    row[0] = Byte(GetBValue(c)), row[1] = Byte(GetGValue(c)), row[2] = Byte(GetRValue(c)), row[3] = fourth;
}

// p q
// r s
std::unique_ptr<TBitmap> Quad() {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(2, 2);
    SetPixel32(*b, 0, 0, kP), SetPixel32(*b, 1, 0, kQ), SetPixel32(*b, 0, 1, kR), SetPixel32(*b, 1, 1, kS);
    return b;
}

// This counts how many times OnChange fires; the tests compare the count before and after setters.
struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// A stand-in for the PNG picture: a solid picture of one colour.
class TFakePng : public TGraphic {
    // This is a solid picture of one colour.
    ZRK_CLASS(TFakePng)
public:
    TColorRef Color = kQ;
    bool Loaded = true;
    void Draw(TCanvas& canvas, const TRect& rect) override {
        canvas.Brush().SetColor(TColor(Color));
        canvas.FillRect(rect);
    }
    // A loaded picture reports 4 × 4. An unloaded one reports 0 × 0 and Empty.
    int Width() const override { return Loaded ? 4 : 0; }
    int Height() const override { return Loaded ? 4 : 0; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return !Loaded; }
    void LoadFromStream(TStream&) override {}
    void SaveToStream(TStream&) override {}
    // Only another TFakePng is copied; any other source leaves the picture as it was.
    void Assign(TPersistent* source) override {
        if (auto* f = dynamic_cast<TFakePng*>(source)) Color = f->Color, Loaded = f->Loaded;
    }
};

// The "png" extension is registered for the life of this object, and the destructor unregisters
// it. This way, tests without one see no PNG class.
struct FakePngRegistration {
    FakePngRegistration() {
        RegisterGraphicClass(u"png", u"test picture", TFakePng::StaticClass(),
                             []() -> std::unique_ptr<TGraphic> { return std::make_unique<TFakePng>(); });
    }
    ~FakePngRegistration() { UnregisterGraphicClass(TFakePng::StaticClass()); }
};

} // namespace

ZRK_CLASS_IMPL(TFakePng, TGraphic, nullptr)

TEST(AlignRect, PlacesTheItemByRowAndColumn) {
    // A 4 × 2 item in a 10 × 10 area leaves 6 pixels spare across and 8 down. Centred, that gives
    // 10 + 6 / 2 = 13 and 20 + 8 / 2 = 24; right and bottom placements give 16 and 28.
    const TRect item{0, 0, 4, 2}, area{10, 20, 20, 30};
    struct Case {
        AG A;
        TRect Expected;
    } cases[] = {{AG::agTopLeft, {10, 20, 14, 22}},    {AG::agTopCenter, {13, 20, 17, 22}},
                 {AG::agTopRight, {16, 20, 20, 22}},   {AG::agCenterLeft, {10, 24, 14, 26}},
                 {AG::agCenter, {13, 24, 17, 26}},     {AG::agCenterRight, {16, 24, 20, 26}},
                 {AG::agBottomLeft, {10, 28, 14, 30}}, {AG::agBottomCenter, {13, 28, 17, 30}},
                 {AG::agBottomRight, {16, 28, 20, 30}}};
    for (const Case& c : cases) EXPECT_EQ(AlignRect(c.A, item, area), c.Expected) << int(c.A);
    // A larger item: (2 - 5) div 2 truncates to -1.
    EXPECT_EQ(AlignRect(AG::agCenter, {0, 0, 5, 5}, {0, 0, 2, 2}), (TRect{-1, -1, 4, 4}));
}

TEST(DrawBitmapInRect, PlacementFlagsGiveTheCoveredRectangle) {
    auto quad = Quad();
    // The target rectangle is 7 × 5 at (1, 1), and the bitmap is 2 × 2.
    const TRect r{1, 1, 8, 6};
    struct Case {
        Word Flags;
        TRect Covered;
        TPoint At;
        TColorRef Expected;
    } cases[] = {
        {0, {1, 1, 3, 3}, {2, 2}, kS},
        {dbCenter, {3, 2, 5, 4}, {3, 2}, kP},
        {dbStretch, {1, 1, 8, 6}, {7, 5}, kS},
        {dbStretch | dbKeepHeight, {1, 1, 8, 8}, {1, 7}, kR},       // height 7 / 2 x 2
        {dbStretch | dbKeepWidth, {1, 1, 6, 6}, {6, 1}, kSentinel}, // width 5 / 2 x 2
        {dbStretch | dbKeepWidth | dbKeepHeight, {1, 1, 6, 6}, {5, 5}, kS},
        {dbTile, {1, 1, 8, 6}, {4, 2}, kS},
    };
    for (const Case& c : cases) {
        Canvas cv(10, 10);
        // Starting covered at {9, 9, 9, 9} shows that each call overwrites it rather than leaving
        // it alone.
        TRect covered{9, 9, 9, 9};
        DrawBitmapInRect(cv.C, r, quad.get(), covered, clBlack, c.Flags);
        EXPECT_EQ(covered, c.Covered) << c.Flags;
        EXPECT_EQ(cv.S.At(c.At.X, c.At.Y), c.Expected) << c.Flags;
    }
    // Tiles run one past the rectangle; the caller's clip cuts them.
    Canvas cv(10, 10);
    TRect covered;
    DrawBitmapInRect(cv.C, r, quad.get(), covered, clBlack, dbTile);
    EXPECT_EQ(cv.S.Picture(Legend()),
              Rows({"..........", ".pqpqpqpqp", ".rsrsrsrsr", ".pqpqpqpqp", ".rsrsrsrsr", ".pqpqpqpqp",
                    ".rsrsrsrsr", ".pqpqpqpqp", ".rsrsrsrsr", ".........."}));
    // A zero-width rectangle draws nothing and reports an empty covered rectangle.
    DrawBitmapInRect(cv.C, {4, 4, 4, 9}, quad.get(), covered, clBlack, 0);
    EXPECT_EQ(covered, TRect{});
}

TEST(DrawBitmapInRect, DrawingFlagsKeyReplaceAndMask) {
    auto quad = Quad();
    {
        // Pixels of the key colour leave the destination alone.
        Canvas cv(3, 3);
        TRect covered;
        // kQ is the key, so the q pixel at (1, 0) keeps the sentinel.
        DrawBitmapInRect(cv.C, {0, 0, 3, 3}, quad.get(), covered, TColor(kQ), dbKeyColor);
        EXPECT_EQ(cv.S.Picture(Legend()), Rows({"p..", "rs.", "..."}));
    }
    {
        // The bitmap's transparent colour (its bottom-left pixel) becomes the colour argument.
        Canvas cv(3, 3);
        TRect covered;
        // Quad's bottom-left pixel is kR, so the r pixel is drawn as kOrg.
        DrawBitmapInRect(cv.C, {0, 0, 3, 3}, quad.get(), covered, TColor(kOrg), dbReplaceColor);
        EXPECT_EQ(cv.S.Picture(Legend()), Rows({"pq.", "os.", "..."}));
    }
    {
        // A caller's mask: white keeps the destination, the image is black there.
        TBitmap image(2, 1), mask(2, 1);
        image.SetPixelFormat(TPixelFormat::pf32bit);
        mask.SetPixelFormat(TPixelFormat::pf32bit);
        SetPixel32(image, 0, 0, kP), SetPixel32(image, 1, 0, 0);
        // In the mask, black lets the image's p pixel through and white keeps the destination at
        // (1, 0).
        SetPixel32(mask, 0, 0, 0), SetPixel32(mask, 1, 0, RGB(255, 255, 255));
        Canvas cv(2, 1);
        TRect covered;
        DrawBitmapInRect(cv.C, {0, 0, 2, 1}, image.Canvas(), {0, 0, 2, 1}, mask.Canvas(), covered, clBlack,
                         dbMask);
        EXPECT_EQ(cv.S.Picture(Legend()), Rows({"p."}));
    }
}

TEST(ClipDrawBitmap, ClipsToTheShiftedRectangleOnlyWithTheClipFlag) {
    auto quad = Quad();
    Canvas a(8, 4), b(8, 4), c(8, 4);
    // The offset argument packs X in its low 16 bits and Y in its high 16 bits, as the later 1 |
    // (1 << 16) shows.
    ClipDrawBitmap(a.C, {1, 1, 4, 3}, quad.get(), nullptr, clBlack, 0, dbTile | dbClip);
    EXPECT_EQ(a.S.Picture(Legend()), Rows({"........", ".pqp....", ".rsr....", "........"}));
    // With an X offset of 2, the rectangle becomes {3, 1, 6, 3}, and the tiles start from its new
    // left edge.
    ClipDrawBitmap(b.C, {1, 1, 4, 3}, quad.get(), nullptr, clBlack, 2, dbTile | dbClip);
    EXPECT_EQ(b.S.Picture(Legend()), Rows({"........", "...pqp..", "...rsr..", "........"}));
    // Without dbClip, the tiles run past the rectangle. At (6, 3) the column offset 5 is odd and
    // the row offset 2 is even, so the pixel is q.
    ClipDrawBitmap(c.C, {1, 1, 4, 3}, quad.get(), nullptr, clBlack, 0, dbTile);
    EXPECT_EQ(c.S.At(6, 3), kQ);
    // After the clipped draws, the clip box is the whole surface again, so the call restores the
    // caller's clip.
    TRect box;
    GetClipBox(a.C.Handle(), &box);
    EXPECT_EQ(box, (TRect{0, 0, 8, 4}));
}

TEST(AlphaBlendRect, ConstantAndPerPixelAlpha) {
    TBitmap src(2, 1);
    src.SetPixelFormat(TPixelFormat::pf32bit);
    SetPixel32(src, 0, 0, RGB(200, 255, 0), 64);
    SetPixel32(src, 1, 0, RGB(200, 255, 0), 255);
    Canvas dst(2, 1, RGB(100, 0, 255));
    // The constant alpha of 128 replaces each pixel's own alpha.
    AlphaBlendRect(dst.C.Handle(), {0, 0, 2, 1}, src.Canvas()->Handle(), true, 128, {0, 0, 2, 1});
    // (128 x 200 + 128 x 100) shr 8 = 150; (128 x 255) shr 8 = 127.
    EXPECT_EQ(dst.S.At(0, 0), RGB(150, 127, 127));
    dst.S.Fill(RGB(100, 0, 255));
    // With the constant flag off, the fourth byte of each source pixel is its alpha.
    AlphaBlendRect(dst.C.Handle(), {0, 0, 2, 1}, src.Canvas()->Handle(), false, 0, {0, 0, 2, 1});
    // a = 64: (64 x 200 + 192 x 100) shr 8 = 125, (64 x 255) shr 8 = 63, (192 x 255) shr 8 = 191;
    // a = 255: (255 x 200 + 100) shr 8 = 199, (255 x 255) shr 8 = 254, 255 shr 8 = 0.
    EXPECT_EQ(dst.S.At(0, 0), RGB(125, 63, 191));
    EXPECT_EQ(dst.S.At(1, 0), RGB(199, 254, 0));
}

TEST(AlphaBlendRect, StretchesTheSourceAndHonoursTheClip) {
    TBitmap src(1, 1);
    src.SetPixelFormat(TPixelFormat::pf32bit);
    SetPixel32(src, 0, 0, RGB(255, 255, 255));
    Canvas dst(4, 2, RGB(0, 0, 0));
    IntersectClipRect(dst.C.Handle(), 0, 0, 3, 2);
    // The 1 × 1 source is stretched over 4 × 2, but the clip stops at column 3. Column 2 gets (128
    // × 255) shr 8 = 127, and column 3 stays black.
    AlphaBlendRect(dst.C.Handle(), {0, 0, 4, 2}, src.Canvas()->Handle(), true, 128, {0, 0, 1, 1});
    EXPECT_EQ(dst.S.At(2, 1), RGB(127, 127, 127));
    EXPECT_EQ(dst.S.At(3, 1), RGB(0, 0, 0));
}

TEST(FillObject, DefaultsDrawNothingAndAreTransparent) {
    TZRKFillObject f;
    EXPECT_EQ(f.Style(), FS::sfNone);
    EXPECT_EQ(f.TileMode(), TM::tmTile);
    EXPECT_EQ(f.AlphaLevel(), 255);
    // Mask 5 matches the published default [foFillInner, foGrUseBitmap].
    EXPECT_EQ(f.Options().Mask(), 5u);
    EXPECT_EQ(f.Owner(), nullptr);
    EXPECT_TRUE(f.Transparent());
    EXPECT_TRUE(f.Empty());
    EXPECT_EQ(f.GetSetStr(), u"{None}");
    Canvas cv(3, 3);
    // With sfNone, FillCanvas paints not even the background colour and returns false.
    EXPECT_FALSE(f.FillCanvas(cv.C, {0, 0, 3, 3}, TColor(kOrg)));
    EXPECT_EQ(cv.S.At(1, 1), kSentinel);
    // The shape fill's own default style differs from the fill object's.
    TZRKShapeFill s;
    EXPECT_EQ(s.Style(), FS::sfBrush);
}

TEST(FillObject, HalfAlphaWhiteBrushOverBlackGives127) {
    TZRKFillObject f;
    f.SetStyle(FS::sfBrush);
    f.Brush()->SetColor(clWhite);
    f.SetAlphaLevel(128);
    Canvas cv(4, 3, RGB(0, 0, 0));
    // White at alpha 128 over black gives (128 × 255) shr 8 = 127 in each channel, only inside {1,
    // 1, 3, 3}.
    EXPECT_TRUE(f.FillCanvas(cv.C, {1, 1, 3, 3}, clBlack));
    EXPECT_EQ(cv.S.At(1, 1), RGB(127, 127, 127));
    EXPECT_EQ(cv.S.At(2, 2), RGB(127, 127, 127));
    EXPECT_EQ(cv.S.At(0, 0), RGB(0, 0, 0));
}

TEST(FillObject, UntiledBitmapAlignsWithOffsetsOverTheBackground) {
    TZRKFillObject f;
    f.SetStyle(FS::sfBitmap);
    f.SetTileMode(TM::tmNone);
    f.SetAlignment(AG::agBottomRight);
    f.SetOffsetX(-2);
    f.SetOffsetY(-2);
    // Bottom-right places the 2 × 2 picture at {6, 4, 8, 6}, and the −2 offsets move it to {4, 2,
    // 6, 4}. The rest is filled with the background colour.
    f.SetBitmap(Quad().get());
    Canvas cv(8, 6);
    EXPECT_TRUE(f.FillCanvas(cv.C, {0, 0, 8, 6}, TColor(kOrg)));
    EXPECT_EQ(cv.S.Picture(Legend()),
              Rows({"oooooooo", "oooooooo", "oooopqoo", "oooorsoo", "oooooooo", "oooooooo"}));
    // With the default foFillInner, the background is painted, so the fill is not transparent. The
    // query table below shows that an untiled bitmap without that option is transparent.
    EXPECT_FALSE(f.Transparent());
}

TEST(FillObject, TileModesOfABitmap) {
    struct Case {
        TM Mode;
        std::string Picture;
    } cases[] = {
        {TM::tmCenter, Rows({"oooooo", "oopqoo", "oorsoo", "oooooo"})},
        {TM::tmStretch, Rows({"pppqqq", "pppqqq", "rrrsss", "rrrsss"})},
        {TM::tmTile, Rows({"pqpqpq", "rsrsrs", "pqpqpq", "rsrsrs"})},
        {TM::tmVerticalTile, Rows({"pppqqq", "rrrsss", "pppqqq", "rrrsss"})},
        {TM::tmHorizontalTile, Rows({"pqpqpq", "pqpqpq", "rsrsrs", "rsrsrs"})},
    };
    for (const Case& c : cases) {
        TZRKFillObject f;
        f.SetStyle(FS::sfBitmap);
        f.SetTileMode(c.Mode);
        f.SetBitmap(Quad().get());
        Canvas cv(6, 4);
        EXPECT_TRUE(f.FillCanvas(cv.C, {0, 0, 6, 4}, TColor(kOrg)));
        EXPECT_EQ(cv.S.Picture(Legend()), c.Picture) << int(c.Mode);
    }
    // No picture: the background, and nothing reported.
    TZRKFillObject f;
    f.SetStyle(FS::sfBitmapList);
    Canvas cv(2, 2);
    // A bitmap list with no picture still paints the background but reports false.
    EXPECT_FALSE(f.FillCanvas(cv.C, {0, 0, 2, 2}, TColor(kOrg)));
    EXPECT_EQ(cv.S.At(1, 1), kOrg);
}

TEST(FillObject, BrushHatchShowsOverTheBackgroundColourAndGradientFills) {
    TZRKFillObject f;
    f.SetStyle(FS::sfBrush);
    f.Brush()->SetStyle(TBrushStyle::bsHorizontal);
    f.Brush()->SetColor(TColor(kP));
    Canvas cv(8, 8);
    EXPECT_TRUE(f.FillCanvas(cv.C, {0, 0, 8, 8}, TColor(kOrg)));
    int lines = 0, gaps = 0;
    // A horizontal hatch down column 3 gives one line in eight rows; the other seven show the
    // background colour.
    for (int y = 0; y < 8; ++y) lines += cv.S.At(3, y) == kP, gaps += cv.S.At(3, y) == kOrg;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(gaps, 7);

    f.SetStyle(FS::sfGradient);
    f.Gradient()->SetColor(TColor(kP));
    f.Gradient()->SetEndColor(TColor(kR));
    // With two colours, the corners (0, 0) and (7, 7) show the exact start and end colours.
    f.Gradient()->SetColorCount(2);
    EXPECT_TRUE(f.FillCanvas(cv.C, {0, 0, 8, 8}, TColor(kOrg)));
    EXPECT_EQ(cv.S.At(0, 0), kP);
    EXPECT_EQ(cv.S.At(7, 7), kR);
}

TEST(FillObject, ClipFillWithoutOffsetClipsToTheRectangle) {
    TZRKFillObject f;
    f.SetStyle(FS::sfBitmap);
    f.SetBitmap(Quad().get());
    Canvas cv(6, 5);
    // A zero offset clips to {1, 1, 4, 4}, with tiles starting at (1, 1).
    EXPECT_TRUE(f.ClipFill(cv.C, {1, 1, 4, 4}, TColor(kOrg), 0));
    EXPECT_EQ(cv.S.Picture(Legend()), Rows({"......", ".pqp..", ".rsr..", ".pqp..", "......"}));
    Canvas shifted(6, 5);
    // An offset of 1 in X and 1 in Y moves both the clip and the picture by one pixel. The pattern
    // then begins with s at (2, 2).
    EXPECT_TRUE(f.ClipFill(shifted.C, {1, 1, 4, 4}, TColor(kOrg), 1 | (1 << 16)));
    EXPECT_EQ(shifted.S.Picture(Legend()), Rows({"......", "......", "..srs.", "..qpq.", "..srs."}));
}

TEST(FillObject, QueriesByStyle) {
    struct Case {
        FS Style;
        TM Mode;
        bool Inner, Transparent, SizeDependent;
    } cases[] = {
        {FS::sfNone, TM::tmTile, true, true, true},
        {FS::sfBrush, TM::tmTile, false, false, false}, // solid brush
        {FS::sfBrushBitmap, TM::tmTile, false, false, false},
        {FS::sfBitmap, TM::tmNone, false, true, true},
        {FS::sfBitmap, TM::tmCenter, true, false, true},
        {FS::sfBitmapList, TM::tmTile, false, false, false},
        {FS::sfGradient, TM::tmTile, false, false, true},
        {FS::sfPng, TM::tmStretch, false, false, true},
    };
    for (const Case& c : cases) {
        TZRKFillObject f;
        f.SetStyle(c.Style);
        f.SetTileMode(c.Mode);
        // Inner sets foFillInner alone or clears every option, so each row shows what that option
        // changes for one style and tile mode.
        f.SetOptions(c.Inner ? TZRKFillOptions{TZRKFillOption::foFillInner} : TZRKFillOptions{});
        EXPECT_EQ(f.Transparent(), c.Transparent) << int(c.Style);
        EXPECT_EQ(f.SizeDependent(), c.SizeDependent) << int(c.Style);
    }
    TZRKFillObject f;
    f.SetStyle(FS::sfBrush);
    f.Brush()->SetStyle(TBrushStyle::bsCross);
    f.SetOptions({});
    // A hatched brush with no options leaves gaps, so the fill counts as transparent.
    EXPECT_TRUE(f.Transparent());
    EXPECT_EQ(f.GetSetStr(), u"{Brush}");
    // CurrentBitmap follows the style: none for a brush, the list's bitmap for a bitmap list. An
    // empty list makes the fill Empty, while a gradient fill is not.
    EXPECT_EQ(f.CurrentBitmap(), nullptr);
    f.SetStyle(FS::sfBitmapList);
    EXPECT_EQ(f.CurrentBitmap(), f.ListBitmap());
    EXPECT_TRUE(f.Empty());
    f.SetStyle(FS::sfGradient);
    EXPECT_FALSE(f.Empty());
    f.Gradient()->SetPaletteRealize(true);
    // With palette realising on, the fill hands out its gradient's palette.
    EXPECT_EQ(f.Palette(), f.Gradient()->Palette());
}

TEST(FillObject, NotificationsOfSettersAndOwnedObjects) {
    TZRKFillObject f;
    ChangeCounter n;
    f.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Alignment and offsets only matter for an untiled bitmap, so they are stored without a
    // notification until the style is sfBitmap with tmNone.
    f.SetAlignment(AG::agCenter); // not a placed bitmap: stored quietly
    f.SetOffsetX(3);
    EXPECT_EQ(n.Count, 0);
    EXPECT_EQ(f.Alignment(), AG::agCenter);
    EXPECT_EQ(f.OffsetX(), 3);
    f.SetStyle(FS::sfBitmap);
    f.SetTileMode(TM::tmNone);
    // SetStyle and SetTileMode notify once each.
    EXPECT_EQ(n.Count, 2);
    f.SetAlignment(AG::agTopRight);
    f.SetOffsetY(1);
    EXPECT_EQ(n.Count, 4);
    f.SetAlphaLevel(100);
    EXPECT_EQ(n.Count, 5);
    // Setting the alpha it already has fires nothing.
    f.SetAlphaLevel(100);
    EXPECT_EQ(n.Count, 5);
    f.Bitmap()->SetSize(3, 3);
    // Resizing the owned bitmap notifies at least once; the exact count is left open.
    EXPECT_GE(n.Count, 6);
    int before = n.Count;
    f.Gradient()->SetColorCount(5);
    f.Brush()->SetColor(clRed);
    // Changes inside the owned gradient and brush are passed on once each.
    EXPECT_EQ(n.Count, before + 2);
}

TEST(FillObject, AssignCopiesPlacementAlphaAndPictures) {
    FakePngRegistration png;
    TZRKFillObject a, b;
    a.SetStyle(FS::sfBitmap);
    a.SetTileMode(TM::tmNone);
    a.SetAlignment(AG::agBottomCenter);
    a.SetOffsetX(-4);
    a.SetOffsetY(7);
    a.SetAlphaLevel(90);
    a.SetOptions({TZRKFillOption::foQuickDraw});
    a.Brush()->SetColor(clRed);
    a.SetBitmap(Quad().get());
    a.Gradient()->SetColorCount(3);
    // With the registration alive, Png() gives a picture made by the registered factory.
    ASSERT_NE(dynamic_cast<TFakePng*>(a.Png()), nullptr);
    static_cast<TFakePng*>(a.Png())->Color = kS;
    ChangeCounter n;
    b.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    b.Assign(&a);
    // Assign copies every property but fires a single notification.
    EXPECT_EQ(n.Count, 1);
    EXPECT_EQ(b.Style(), FS::sfBitmap);
    EXPECT_EQ(b.TileMode(), TM::tmNone);
    EXPECT_EQ(b.Alignment(), AG::agBottomCenter);
    EXPECT_EQ(b.OffsetX(), -4);
    EXPECT_EQ(b.OffsetY(), 7);
    EXPECT_EQ(b.AlphaLevel(), 90);
    EXPECT_EQ(b.Options(), TZRKFillOptions{TZRKFillOption::foQuickDraw});
    EXPECT_EQ(b.Brush()->Color(), clRed);
    EXPECT_EQ(b.Bitmap()->Width(), 2);
    EXPECT_EQ(b.Gradient()->ColorCount(), 3);
    EXPECT_EQ(static_cast<TFakePng*>(b.Png())->Color, kS);
}

TEST(FillObject, PngDrawsOnlyWhenItsTileModeDrawsAndOtherwiseBlendsNothing) {
    FakePngRegistration png;
    TZRKFillObject f;
    f.SetStyle(FS::sfPng);
    f.SetAlphaLevel(128);
    Canvas cv(4, 4, RGB(0, 0, 0));
    f.SetTileMode(TM::tmStretch);
    EXPECT_TRUE(f.FillCanvas(cv.C, {0, 0, 4, 4}, clBlack));
    // Stretched kQ at alpha 128 gives (10 × 128) shr 8 = 5 and (200 × 128) shr 8 = 100.
    EXPECT_EQ(cv.S.At(2, 2), RGB(5, 100, 5)); // kQ at half strength
    cv.S.Fill(RGB(0, 0, 0));
    f.SetTileMode(TM::tmTile);
    // In tile mode the picture is not drawn, FillCanvas returns false, and nothing is blended onto
    // the black surface.
    EXPECT_FALSE(f.FillCanvas(cv.C, {0, 0, 4, 4}, clBlack));
    EXPECT_EQ(cv.S.At(2, 2), RGB(0, 0, 0));
}

TEST(FillObject, WithoutAPngCodecThePictureIsAbsent) {
    TZRKFillObject f;
    // No class is registered for "png" here, so there is no picture to draw and FillCanvas reports
    // false.
    EXPECT_EQ(f.Png(), nullptr);
    f.SetStyle(FS::sfPng);
    f.SetTileMode(TM::tmNone);
    Canvas cv(2, 2);
    EXPECT_FALSE(f.FillCanvas(cv.C, {0, 0, 2, 2}, TColor(kOrg)));
}

TEST(FillObject, PublishedPropertiesAndTheirDefaults) {
    TZRKFillObject f;
    // Properties are found by name through the type information, and a dotted path such as
    // "Gradient.ColorCount" reaches into the owned gradient.
    const TPropInfo& style = *GetPropInfo(&f, u"Style");
    EXPECT_EQ(GetEnumProp(&f, style), u"sfNone");
    EXPECT_TRUE(style.HasDefault);
    EXPECT_EQ(style.Default, 0); // the fill object's own default, not the shape fill's sfBrush
    EXPECT_EQ(GetSetProp(&f, *GetPropInfo(&f, u"Options")), u"[foFillInner,foGrUseBitmap]");
    EXPECT_EQ(GetPropInfo(&f, u"Options")->Default, 5);
    SetOrdProp(&f, u"OffsetY", -3);
    EXPECT_EQ(f.OffsetY(), -3);
    SetEnumProp(&f, *GetPropInfo(&f, u"TileMode"), u"tmHorizontalTile");
    EXPECT_EQ(f.TileMode(), TM::tmHorizontalTile);
    EXPECT_EQ(GetObjectProp(&f, u"Gradient"), f.Gradient());
    // The owned gradient's own defaults are 16 colours and a vertical style.
    EXPECT_EQ(GetOrdProp(&f, u"Gradient.ColorCount"), 16);
    EXPECT_EQ(GetEnumProp(f.Gradient(), *GetPropInfo(f.Gradient(), u"Style")), u"gstVertical");
    EXPECT_EQ(GetOrdProp(&f, u"AlphaLevel"), 255);
}
