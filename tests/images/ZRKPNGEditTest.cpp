// SPDX-License-Identifier: MIT
#include "PngTestUtil.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zrk;

namespace {

// Loads a PNG from bytes held in memory through a stream over their data.
void Load(TZRKPNGObject& png, const std::string& bytes) {
    TPointerStream s(bytes.data(), Int64(bytes.size()));
    png.LoadFromStream(s);
}

// Chunk names in stored order; used to check which chunks the editing calls add or remove.
std::vector<std::string> ChunkTypes(TZRKPNGObject& png) {
    std::vector<std::string> t;
    for (int i = 0; i < png.Chunks().Count(); ++i) t.push_back(png.Chunks().Item(i)->NameStr());
    return t;
}

// A colour-and-alpha picture whose pixel (x, y) has colour (x, y, 7) and the given alpha.
std::unique_ptr<TZRKPNGObject> RGBA(int w, int h, Byte alpha) {
    // Colour type 6 at depth 8 is colour with alpha, so every pixel has one alpha byte through
    // AlphaScanline.
    auto png = TZRKPNGObject::CreateBlank(6, 8, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            png->SetPixel(x, y, RGBColor(Byte(x), Byte(y), 7));
            png->AlphaScanline(y)[x] = alpha;
        }
    return png;
}

// A BGRA buffer of W x H pixels filled with one byte value. At gives the four bytes of a pixel as
// blue, green, red, fourth byte, and Draw renders a PNG into rectangle r with a row stride of 4 *
// W.
struct Surface {
    int W, H;
    std::vector<Byte> Bits;
    Surface(int w, int h, Byte fill) : W(w), H(h), Bits(size_t(w) * size_t(h) * 4, fill) {}
    const Byte* At(int x, int y) const { return Bits.data() + (size_t(y) * size_t(W) + size_t(x)) * 4; }
    void Draw(const TZRKPNGObject& png, TZRKPNGRect r) {
        DrawPngToBGRA(png, Bits.data(), W, H, Int64(W) * 4, r);
    }
};

TEST(PngBlank, FormatsAndChunks) {
    // Asking for type 3 with 2 gives a header depth of 4 and a palette of 16 entries, one for each
    // 4-bit value.
    auto png = TZRKPNGObject::CreateBlank(3, 2, 8, 8);
    EXPECT_EQ(png->Header().IHDRData.BitDepth, 4);
    EXPECT_EQ(ChunkTypes(*png), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(png->Chunks().Find<TZRKPNGChunkPLTE>()->Count(), 16);
    // A colour-with-alpha picture gets no palette chunk.
    EXPECT_EQ(ChunkTypes(*TZRKPNGObject::CreateBlank(6, 16, 3, 3)),
              (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    struct Bad {
        int type, depth;
    };
    // Pairs the PNG standard does not allow throw the spec error: colour or colour-with-alpha at 4
    // bits, palette at 16, grey-with-alpha at 2, type 1, and grey at depth 3.
    for (Bad b : {Bad{2, 4}, Bad{6, 4}, Bad{3, 16}, Bad{4, 2}, Bad{1, 8}, Bad{0, 3}}) {
        try {
            TZRKPNGObject::CreateBlank(b.type, b.depth, 8, 8);
            ADD_FAILURE() << b.type << "/" << b.depth;
        } catch (const EZRKPNGInvalidSpec& e) {
            EXPECT_EQ(e.Message(), String(pngtest::msg::InvalidSpec));
        }
    }
}

// Types 4 and 6 carry their own alpha and report partial transparency. The other types report none
// unless a key colour is set, and then bit transparency.
TEST(PngTransparency, ModeByColourType) {
    struct Case {
        int type, depth;
        bool trns;
        TZRKPNGTransparencyMode mode;
    };
    for (Case c : {Case{0, 8, false, ptmNone}, Case{0, 8, true, ptmBit}, Case{2, 8, false, ptmNone},
                   Case{2, 16, true, ptmBit}, Case{3, 4, false, ptmNone}, Case{3, 8, true, ptmBit},
                   Case{4, 8, false, ptmPartial}, Case{6, 16, false, ptmPartial}}) {
        auto png = TZRKPNGObject::CreateBlank(c.type, c.depth, 4, 4);
        if (c.trns) png->SetTransparentColor(0);
        EXPECT_EQ(png->TransparencyMode(), c.mode) << c.type;
        EXPECT_EQ(png->Transparent(), c.mode != ptmNone);
    }
}

TEST(PngTransparency, TransparentColourPerType) {
    auto rgb = TZRKPNGObject::CreateBlank(2, 8, 2, 2);
    rgb->SetTransparentColor(RGBColor(10, 20, 30));
    EXPECT_EQ(rgb->TransparentColor(), RGBColor(10, 20, 30));
    auto* key = rgb->Chunks().Find<TZRKPNGChunktRNS>();
    // For colour type 2, the key is three 16-bit big-endian samples in six bytes, each value in
    // the low byte of its pair.
    EXPECT_EQ(key->DataSize(), 6u);
    EXPECT_EQ(std::vector<Byte>(key->PaletteValues.begin(), key->PaletteValues.begin() + 6),
              (std::vector<Byte>{0, 10, 0, 20, 0, 30}));
    auto grey = TZRKPNGObject::CreateBlank(0, 8, 2, 2);
    grey->SetTransparentColor(RGBColor(77, 1, 2));
    // A grey key keeps only the red part of the colour and reads back with three equal channels.
    EXPECT_EQ(grey->TransparentColor(), RGBColor(77, 77, 77));
    // 4-bit grey: the key is scaled to the depth, the colour read back is its ramp level.
    auto grey4 = TZRKPNGObject::CreateBlank(0, 4, 2, 2);
    grey4->SetTransparentColor(RGBColor(0x33, 0, 0));
    EXPECT_EQ(grey4->TransparentColor(), RGBColor(0x33, 0x33, 0x33));

    auto pal = TZRKPNGObject::CreateBlank(3, 8, 2, 2);
    auto entries = pal->Palette();
    // Entry 3 is written as {30, 20, 10, 0} and matches RGBColor(10, 20, 30). The key becomes a
    // tRNS table over entries 0 to 3, with only entry 3 at zero.
    entries[3] = {30, 20, 10, 0};
    pal->SetPalette(entries);
    pal->SetTransparentColor(RGBColor(10, 20, 30));
    auto* trns = pal->Chunks().Find<TZRKPNGChunktRNS>();
    EXPECT_EQ(trns->DataSize(), 4u);
    EXPECT_EQ(trns->PaletteValues[2], 255);
    EXPECT_EQ(trns->PaletteValues[3], 0);
    EXPECT_EQ(pal->TransparentColor(), RGBColor(10, 20, 30));
    pal->SetTransparentColor(RGBColor(1, 2, 3)); // not in the palette: entry 0
    // A colour not in the palette keys entry 0, and the table shrinks to that single byte.
    EXPECT_EQ(trns->DataSize(), 1u);
    EXPECT_EQ(trns->PaletteValues[0], 0);

    auto alpha = TZRKPNGObject::CreateBlank(6, 8, 2, 2);
    try {
        // A picture with alpha already has per-pixel transparency, so setting a key colour throws.
        alpha->SetTransparentColor(0);
        ADD_FAILURE();
    } catch (const EZRKPNGCannotChangeTransparent& e) {
        EXPECT_EQ(e.Message(), String(pngtest::msg::CannotChangeTransparent));
    }
    TZRKPNGObject empty; // without a header: nothing is added
    empty.SetTransparentColor(0);
    EXPECT_EQ(empty.Chunks().Count(), 0);
}

// CreateAlpha turns colour (type 2) into colour with alpha (type 6), sets every alpha to 255 and
// keeps the pixels; RemoveTransparency goes back to type 2. For a palette, CreateAlpha writes a
// tRNS byte for each entry instead: 16 at 4 bits.
TEST(PngAlpha, CreateAndRemove) {
    auto png = TZRKPNGObject::CreateBlank(2, 8, 3, 2);
    png->SetPixel(1, 1, RGBColor(1, 2, 3));
    png->CreateAlpha();
    EXPECT_EQ(png->Header().IHDRData.ColorType, 6);
    EXPECT_EQ(png->AlphaScanline(1)[2], 255);
    EXPECT_EQ(png->Pixel(1, 1), RGBColor(1, 2, 3));
    png->RemoveTransparency();
    EXPECT_EQ(png->Header().IHDRData.ColorType, 2);
    EXPECT_EQ(png->AlphaScanline(0), nullptr);
    EXPECT_EQ(png->Pixel(1, 1), RGBColor(1, 2, 3));

    auto pal = TZRKPNGObject::CreateBlank(3, 4, 2, 2);
    pal->CreateAlpha();
    auto* trns = pal->Chunks().Find<TZRKPNGChunktRNS>();
    ASSERT_TRUE(trns);
    EXPECT_EQ(trns->DataSize(), 16u);
    EXPECT_EQ(pal->TransparencyMode(), ptmPartial);
    pal->RemoveTransparency();
    EXPECT_FALSE(pal->Chunks().Find<TZRKPNGChunktRNS>());
}

TEST(PngAlpha, LowDepthGreyWidensAndKeyBecomesAlpha) {
    // 1-bit grey 0 1 1 0, key 1 (white).
    TZRKPNGObject png;
    // The row is filter byte 0 followed by 0x60, whose top four bits are 0 1 1 0; the tRNS value 1
    // is the key.
    Load(png, pngtest::MakePng(4, 1, 1, 0, std::string("\0\x60", 2),
                               pngtest::Chunk("tRNS", std::string("\0\1", 2))));
    EXPECT_EQ(png.TransparentColor(), RGBColor(255, 255, 255));
    png.CreateAlpha();
    const auto& h = png.Header().IHDRData;
    // CreateAlpha widens 1-bit grey to 8-bit grey with alpha, scaling 1 to 255. Pixels equal to
    // the key get alpha 0, and the tRNS chunk is then dropped.
    EXPECT_EQ(h.ColorType, 4);
    EXPECT_EQ(h.BitDepth, 8);
    EXPECT_FALSE(png.Chunks().Find<TZRKPNGChunktRNS>());
    const Byte expectedGrey[4] = {0, 255, 255, 0}, expectedAlpha[4] = {255, 0, 0, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(png.Scanline(0)[x], expectedGrey[x]);
        EXPECT_EQ(png.AlphaScanline(0)[x], expectedAlpha[x]);
    }
    // And it saves as a legal file that reads back the same.
    TMemoryStream s;
    png.SaveToStream(s);
    TZRKPNGObject back;
    Load(back, std::string(s.Bytes()));
    EXPECT_EQ(back.ToRGBA(), png.ToRGBA());
}

// Each type rounds a written colour to what it can hold. 1-bit grey turns 200 into white, grey
// reads back the red part, and an 8-bit palette answers (50, 52, 49) with grey 51. Writes outside
// the picture are ignored, and reads there give 0.
TEST(PngPixels, ReadWritePerType) {
    struct Case {
        int type, depth;
        TColorRef write, read;
    };
    for (Case c :
         {Case{0, 1, RGBColor(200, 200, 200), RGBColor(255, 255, 255)},
          Case{0, 4, RGBColor(0x44, 0x44, 0x44), RGBColor(0x44, 0x44, 0x44)},
          Case{0, 8, RGBColor(9, 9, 9), RGBColor(9, 9, 9)}, Case{2, 8, RGBColor(1, 2, 3), RGBColor(1, 2, 3)},
          Case{4, 16, RGBColor(50, 2, 3), RGBColor(50, 50, 50)},
          Case{6, 8, RGBColor(4, 5, 6), RGBColor(4, 5, 6)},
          Case{3, 8, RGBColor(50, 52, 49), RGBColor(51, 51, 51)}}) {
        auto png = TZRKPNGObject::CreateBlank(c.type, c.depth, 9, 3);
        png->SetPixel(5, 2, c.write);
        EXPECT_EQ(png->Pixel(5, 2), c.read) << c.type << "/" << c.depth;
        EXPECT_NE(png->Pixel(4, 2), c.read);
        png->SetPixel(9, 0, c.write);
        png->SetPixel(-1, 0, c.write);
        EXPECT_EQ(png->Pixel(9, 0), 0u);
        EXPECT_EQ(png->Pixel(0, -1), 0u);
    }
}

// Resize keeps the top-left pixels; new pixels get colour 0 and alpha 255. SetWidth can shrink the
// picture, and a size of zero or less throws.
TEST(PngResize, KeepsTopLeft) {
    auto png = RGBA(3, 2, 100);
    png->Resize(5, 4);
    EXPECT_EQ(png->Width(), 5);
    EXPECT_EQ(png->Height(), 4);
    EXPECT_EQ(png->Pixel(2, 1), RGBColor(2, 1, 7));
    EXPECT_EQ(png->Pixel(4, 1), 0u);
    EXPECT_EQ(png->Pixel(1, 3), 0u);
    EXPECT_EQ(png->AlphaScanline(1)[2], 100);
    EXPECT_EQ(png->AlphaScanline(1)[4], 255);
    EXPECT_EQ(png->AlphaScanline(3)[0], 255);
    png->SetWidth(2);
    EXPECT_EQ(png->Pixel(1, 1), RGBColor(1, 1, 7));
    EXPECT_THROW(png->Resize(0, 5), EZRKPNGInvalidNewSize);
    EXPECT_THROW(png->SetHeight(-3), EZRKPNGInvalidNewSize);
    // A packed image keeps its pixels too.
    auto bits = TZRKPNGObject::CreateBlank(0, 1, 10, 2);
    bits->SetPixel(9, 1, RGBColor(255, 255, 255));
    bits->Resize(12, 3);
    EXPECT_EQ(bits->Pixel(9, 1), RGBColor(255, 255, 255));
}

TEST(PngRotate, AnEighthTurnOfAWidePictureStaysInside) {
    // 8 x 2 by 45 degrees: 1 + 6 columns and 6 + 1 rows.  Each target pixel takes the source
    // pixel its centre turns back to, or its own when that lies outside.
    auto png = RGBA(8, 2, 100);
    png->Rotate(M_PI / 4, {0, 0}, nullptr);
    ASSERT_EQ(png->Width(), 7);
    ASSERT_EQ(png->Height(), 7);
    EXPECT_EQ(png->Pixel(3, 3), RGBColor(3, 0, 7)); // the centre comes from (3, 0)
    EXPECT_EQ(png->Pixel(4, 3), RGBColor(4, 1, 7));
    EXPECT_EQ(png->Pixel(0, 0), RGBColor(0, 0, 7)); // no source: its own pixel
    EXPECT_EQ(png->Pixel(6, 6), 0u);                // neither: left empty
    // A target pixel with neither a source nor its own pixel gets alpha 0.
    EXPECT_EQ(png->AlphaScanline(6)[6], 0);
    EXPECT_EQ(png->AlphaScanline(3)[4], 100);
}

TEST(PngRotate, HalfTurnAndNoOps) {
    auto png = RGBA(4, 2, 200);
    png->AlphaScanline(0)[0] = 9;
    TZRKPNGPoint center;
    png->Rotate(M_PI, {0, 0}, &center);
    ASSERT_EQ(png->Width(), 4);
    ASSERT_EQ(png->Height(), 2);
    // (x, y) takes the pixel at (3 - x, 1 - y).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(png->Pixel(x, y), RGBColor(Byte(3 - x), Byte(1 - y), 7));
    EXPECT_EQ(png->AlphaScanline(1)[3], 9);
    // The old top-left corner, (-2, -1) from the centre, lands at (2 + 2, 1 - 1).
    EXPECT_EQ(center.X, 4);
    EXPECT_EQ(center.Y, 0);

    auto small = RGBA(4, 2, 200);
    small->Rotate(0.2, {0, 0}, nullptr); // 4 x 0.2 <= 1: nothing turns
    EXPECT_EQ(small->Pixel(1, 0), RGBColor(1, 0, 7));
    auto rgb = TZRKPNGObject::CreateBlank(2, 8, 4, 2);
    rgb->SetPixel(0, 0, RGBColor(1, 1, 1));
    // A colour picture without alpha is not turned: pixel (0, 0) keeps its colour after a half
    // turn.
    rgb->Rotate(M_PI, {0, 0}, nullptr);
    EXPECT_EQ(rgb->Pixel(0, 0), RGBColor(1, 1, 1));
}

// MaskRect copies the mask's alpha into the picture at the given top-left and clips at the
// picture's edge. A 3 x 2 mask placed at x 2 of a 4-wide picture sets columns 2-3 of rows 0-1 to
// 17.
TEST(PngMaskCopy, ChecksAndClipping) {
    auto dest = RGBA(4, 4, 255);
    auto mask = RGBA(3, 2, 17);
    dest->MaskRect({2, 0, 0, 0}, *mask);
    EXPECT_EQ(dest->AlphaScanline(0)[1], 255);
    EXPECT_EQ(dest->AlphaScanline(0)[2], 17);
    EXPECT_EQ(dest->AlphaScanline(1)[3], 17); // the third mask column falls off the picture
    EXPECT_EQ(dest->AlphaScanline(2)[2], 255);
    try {
        // A source without alpha throws the depth error.
        dest->MaskRect({0, 0, 0, 0}, *TZRKPNGObject::CreateBlank(2, 8, 2, 2));
        ADD_FAILURE();
    } catch (const EZRKPNGDifferentBitDepth& e) {
        EXPECT_EQ(e.Message(), String(pngtest::msg::DifferentBitDepth));
    }
    try {
        // A mask wider than the picture throws the size error.
        dest->MaskRect({0, 0, 0, 0}, *RGBA(5, 1, 0));
        ADD_FAILURE();
    } catch (const EZRKPNGInvalidSourceSize& e) {
        EXPECT_EQ(e.Message(), String(pngtest::msg::InvalidSourceSize));
    }
    // A picture without alpha bytes is left alone.
    auto plain = TZRKPNGObject::CreateBlank(2, 8, 4, 4);
    plain->SetPixel(1, 1, RGBColor(9, 8, 7));
    const std::vector<Byte> before = plain->ToRGBA();
    plain->MaskRect({0, 0, 0, 0}, *mask);
    EXPECT_EQ(plain->ToRGBA(), before);
    EXPECT_EQ(plain->AlphaScanline(0), nullptr);

    auto src = RGBA(4, 4, 33);
    auto target = RGBA(4, 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) target->SetPixel(x, y, 0);
    // Copies the 2 x 2 source rectangle (1, 1)-(3, 3) to (3, 1). Only its first column fits, so
    // (3, 1) takes source (1, 1), (3, 2) takes source (1, 2), and the alpha comes with them.
    target->CopyRect({3, 1, 0, 0}, *src, {1, 1, 3, 3});
    EXPECT_EQ(target->Pixel(3, 1), RGBColor(1, 1, 7));
    EXPECT_EQ(target->Pixel(3, 2), RGBColor(1, 2, 7));
    EXPECT_EQ(target->Pixel(2, 1), 0u);
    EXPECT_EQ(target->AlphaScanline(2)[3], 33);
    // A source rectangle reaching x 5 in a 2-wide source throws, and a 16-bit source into an 8-bit
    // target throws the depth error.
    EXPECT_THROW(target->CopyRect({0, 0, 0, 0}, *RGBA(2, 2, 0), {0, 0, 5, 1}), EZRKPNGInvalidSourceSize);
    EXPECT_THROW(target->CopyRect({0, 0, 0, 0}, *TZRKPNGObject::CreateBlank(6, 16, 2, 2), {0, 0, 1, 1}),
                 EZRKPNGDifferentBitDepth);
}

TEST(PngBlend, Formula) {
    EXPECT_EQ(PngBlendByte(128, 255, 0), 128);  // (128 * 255 + 255) >> 8
    EXPECT_EQ(PngBlendByte(128, 0, 255), 127);  // (127 * 255 + 255) >> 8
    EXPECT_EQ(PngBlendByte(64, 200, 100), 125); // (12800 + 19100 + 255) >> 8
    // With weight 0, the result is exactly the background; with weight 255, it is exactly the
    // foreground, for every value tested.
    for (int v : {0, 1, 127, 254, 255}) {
        EXPECT_EQ(PngBlendByte(0, 77, v), v);
        EXPECT_EQ(PngBlendByte(255, v, 77), v);
    }
    EXPECT_EQ(PngBlendAlpha(128, 0), 128); // 255 - ((255 * 127 + 255) >> 8)
    // A destination with full alpha stays full.
    EXPECT_EQ(PngBlendAlpha(10, 255), 255);
}

// Rectangle {1, 1, 5, 5} maps the 4 x 4 image one to one, so surface pixel (3, 2) shows source
// pixel (2, 1). Alpha 0 changes nothing, and alpha 255 replaces the colour and sets the fourth
// byte to 255.
TEST(PngDraw, PartialTransparencyEdges) {
    Surface none(6, 6, 50);
    none.Draw(*RGBA(4, 4, 0), {1, 1, 5, 5});
    EXPECT_EQ(none.Bits, Surface(6, 6, 50).Bits);

    Surface opaque(6, 6, 50);
    opaque.Draw(*RGBA(4, 4, 255), {1, 1, 5, 5});
    EXPECT_EQ(opaque.At(3, 2)[2], 2); // red = x of source pixel (2, 1)
    EXPECT_EQ(opaque.At(3, 2)[1], 1);
    EXPECT_EQ(opaque.At(3, 2)[3], 255);
    // Pixels outside the rectangle keep the fill value 50.
    EXPECT_EQ(opaque.At(0, 0)[3], 50);

    Surface half(2, 2, 0);
    half.Draw(*RGBA(2, 2, 128), {0, 0, 2, 2});
    // Blue 7 at alpha 128 over 0: (128 * 7 + 127 * 0 + 255) >> 8 = 4; the alpha stays 128.
    EXPECT_EQ(half.At(1, 1)[0], 4);
    EXPECT_EQ(half.At(1, 1)[3], 128);

    // Reversed rectangles draw as their normal form; empty ones draw nothing.
    Surface a(6, 6, 9), b(6, 6, 9), c(6, 6, 9);
    a.Draw(*RGBA(3, 3, 200), {1, 1, 4, 5});
    b.Draw(*RGBA(3, 3, 200), {4, 5, 1, 1});
    EXPECT_EQ(a.Bits, b.Bits);
    // A rectangle of zero width draws nothing.
    c.Draw(*RGBA(3, 3, 200), {2, 2, 2, 5});
    EXPECT_EQ(c.Bits, Surface(6, 6, 9).Bits);
}

// A 10 x 10 picture drawn into 20 x 20 repeats each pixel twice, so surface x shows source column
// x / 2.
TEST(PngDraw, StretchRepeatsPixels) {
    auto png = RGBA(10, 10, 255);
    Surface s(20, 20, 0);
    s.Draw(*png, {0, 0, 20, 20});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(s.At(x, y)[2], x / 2);
            ASSERT_EQ(s.At(x, y)[1], y / 2);
        }
    // Partly off the surface: only the visible part is drawn.
    Surface clip(4, 4, 0);
    // The rectangle from -5 to 5 maps source x to surface x - 5, so surface (0, 0) shows source
    // (5, 5), whose red is 5.
    clip.Draw(*png, {-5, -5, 5, 5});
    EXPECT_EQ(clip.At(0, 0)[2], 5);
}

TEST(PngDraw, BitAndPaletteTransparency) {
    auto rgb = TZRKPNGObject::CreateBlank(2, 8, 2, 1);
    rgb->SetPixel(0, 0, RGBColor(10, 20, 30));
    rgb->SetPixel(1, 0, RGBColor(1, 2, 3));
    rgb->SetTransparentColor(RGBColor(10, 20, 30));
    Surface s(2, 1, 99);
    s.Draw(*rgb, {0, 0, 2, 1});
    // The pixel equal to the key colour is skipped and keeps 99; the other pixel's blue, 3, is
    // drawn.
    EXPECT_EQ(s.At(0, 0)[0], 99);
    EXPECT_EQ(s.At(1, 0)[0], 3);

    // Palette entry 1 at weight 0x40 over 200.
    std::string plte = pngtest::Chunk("PLTE", std::string("\0\0\0\xff\xff\xff", 6));
    TZRKPNGObject pal;
    Load(pal,
         pngtest::MakePng(2, 1, 8, 3, std::string("\0\0\1", 3), plte + pngtest::Chunk("tRNS", "\xff\x40")));
    ASSERT_EQ(pal.TransparencyMode(), ptmPartial);
    Surface p(2, 1, 200);
    p.Draw(pal, {0, 0, 2, 1});
    EXPECT_EQ(p.At(0, 0)[0], 0);
    EXPECT_EQ(p.At(1, 0)[0], PngBlendByte(0x40, 255, 200));
    EXPECT_EQ(p.At(1, 0)[3], 200); // the fourth byte stays
}

// Assigns raw bitmap bits to the PNG in two forms: 32-bit rows, and 8-bit indexes with a colour
// table and a transparent colour.
TEST(PngBitmap, AssignFromBitmapBits) {
    // 32 bits, bottom-up; no fourth byte set: opaque.
    const Byte bits[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    TZRKPNGBitmapBits bmp{2, 2, 32, false, 8, bits, {}};
    TZRKPNGObject png;
    png.AssignBitmap(bmp, false, 0);
    EXPECT_EQ(png.Header().IHDRData.ColorType, 6);
    // The rows are stored bottom-up, so the top-left pixel is bytes 8-10: 7, 8, 9 as blue, green,
    // red, which gives RGBColor(9, 8, 7).
    EXPECT_EQ(png.Pixel(0, 0), RGBColor(9, 8, 7)); // the bottom row of the bits is the top row
    EXPECT_EQ(png.AlphaScanline(0)[1], 255);
    Byte withAlpha[16];
    std::copy(bits, bits + 16, withAlpha);
    withAlpha[3] = 128;
    bmp.Bits = withAlpha;
    // Once any fourth byte is non-zero, the fourth bytes are taken as alpha, so the pixels whose
    // fourth byte is 0 become fully transparent.
    png.AssignBitmap(bmp, false, 0);
    EXPECT_EQ(png.AlphaScanline(1)[0], 128);
    EXPECT_EQ(png.AlphaScanline(0)[0], 0);

    // 8 bits with a colour table, transparent on its second colour.
    const Byte idx[] = {0, 1, 1, 0, 1, 0, 0, 0};
    // Table entries are blue, green, red, reserved, so entry 1 is blue and matches the transparent
    // colour. Pixel (1, 0) uses index 1, so its alpha in ToRGBA, byte 7, is 0, while pixel 0 stays
    // opaque.
    TZRKPNGBitmapBits ibmp{3, -2, 8, false, 4, idx, {{0, 0, 255, 0}, {255, 0, 0, 0}}};
    png.AssignBitmap(ibmp, true, RGBColor(0, 0, 255));
    EXPECT_EQ(ChunkTypes(png), (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
    // The palette is padded to 256 entries for an 8-bit index.
    EXPECT_EQ(png.Chunks().Find<TZRKPNGChunkPLTE>()->Count(), 256);
    EXPECT_EQ(png.Pixel(1, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(png.TransparencyMode(), ptmBit);
    EXPECT_EQ(png.ToRGBA()[7], 0);
    EXPECT_EQ(png.ToRGBA()[3], 255);
    // 7 bits per pixel is not a supported depth and throws the spec error.
    EXPECT_THROW(png.AssignBitmap(TZRKPNGBitmapBits{2, 2, 7, false, 0, bits, {}}, false, 0),
                 EZRKPNGInvalidSpec);
}

// Until it is first accessed, the physical pixel size is absent and the size is given in pixels.
// Accessing it creates it in metre units with a density of zero, which still gives the pixel size.
// At 2 * 96 pixels per inch, a 96-dpi screen shows 100 columns as 50; at 48 per inch, 50 rows show
// as 100.
TEST(PngPixelInformation, PhysicalSize) {
    auto png = TZRKPNGObject::CreateBlank(2, 8, 100, 50);
    EXPECT_FALSE(png->HasPixelInformation());
    EXPECT_EQ(png->PixelInformationSize(96, 96).X, 100);
    auto& phys = png->PixelInformation();
    EXPECT_TRUE(png->HasPixelInformation());
    EXPECT_EQ(phys.UnitType, utMeter);
    EXPECT_EQ(png->PixelInformationSize(96, 96).Y, 50); // 0 pixels per unit: pixel size
    // Twice the screen's density horizontally, half vertically.
    phys.PPUnitX = Cardinal(std::lround(2 * 96 / 0.0254));
    phys.PPUnitY = Cardinal(std::lround(48 / 0.0254));
    auto size = png->PixelInformationSize(96, 96);
    EXPECT_NEAR(size.X, 50, 1);
    EXPECT_NEAR(size.Y, 100, 1);
}

} // namespace
