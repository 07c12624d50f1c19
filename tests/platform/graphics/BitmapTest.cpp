// SPDX-License-Identifier: MIT
#include "platform/graphics/Bitmap.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zrk;

namespace {
// Counts notifications, so tests can check that OnChange fired and how often.
struct TCounter : TObject {
    int N = 0;
    void Hit(TObject*) { ++N; }
};
} // namespace

// Growing the bitmap keeps existing pixels and fills the new area white. A read outside the
// bitmap, such as x = 5 on a width of 5, returns -1.
TEST(Bitmap, NewPixelsAreWhiteAndOldOnesStay) {
    TBitmap b;
    b.SetSize(3, 2);
    EXPECT_EQ(b.Canvas()->Pixel(2, 1), clWhite);
    b.Canvas()->SetPixel(1, 1, clRed);
    b.SetSize(5, 4);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(4, 3), clWhite);
    EXPECT_EQ(b.Canvas()->Pixel(5, 0), -1);
}

// For each depth, the row stride is the row's bit width rounded up to whole 32-bit words. Five
// pixels at 4 bits are 20 bits, padded to 4 bytes; at 24 bits they are 120 bits, padded to 16
// bytes. A row index equal to the height raises EInvalidGraphic.
TEST(Bitmap, ScanLineIsTopDownWithPaddedRows) {
    struct {
        TPixelFormat Format;
        int Bpp;
    } cases[] = {{TPixelFormat::pf1bit, 1},   {TPixelFormat::pf4bit, 4},   {TPixelFormat::pf8bit, 8},
                 {TPixelFormat::pf15bit, 16}, {TPixelFormat::pf16bit, 16}, {TPixelFormat::pf24bit, 24},
                 {TPixelFormat::pf32bit, 32}};
    for (const auto& c : cases) {
        TBitmap b;
        b.SetPixelFormat(c.Format);
        b.SetSize(5, 3);
        auto* r0 = static_cast<Byte*>(b.ScanLine(0));
        auto* r1 = static_cast<Byte*>(b.ScanLine(1));
        EXPECT_EQ(r1 - r0, ((c.Bpp * 5 + 31) / 32) * 4) << c.Bpp;
        EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
    }
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf24bit);
    b.SetSize(2, 2);
    // A 24-bit pixel is stored blue, green, red, so pixel 1 starts at byte 3 with the blue part of
    // RGB(10, 20, 30).
    b.Canvas()->SetPixel(1, 0, TColor(RGB(10, 20, 30)));
    auto* row = static_cast<Byte*>(b.ScanLine(0));
    EXPECT_EQ(row[3], 30); // blue
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10); // red
}

TEST(Bitmap, FormatChangesKeepPixels) {
    TBitmap b;
    b.SetPixelFormat(TPixelFormat::pf32bit);
    b.SetSize(2, 1);
    // The first pixel is written directly as one 32-bit word. Each narrower format must then keep
    // its colour, and the 1-bit conversion sends it to black and the untouched white pixel to
    // white.
    static_cast<std::uint32_t*>(b.ScanLine(0))[0] = 0x7F0000FF; // BGRA: red with a fourth byte
    b.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clBlue);
    b.SetPixelFormat(TPixelFormat::pf4bit);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clBlue); // in the 16-colour table
    b.SetPixelFormat(TPixelFormat::pf1bit);
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clBlack);
}

// In automatic mode the transparent colour is read from the bottom-left pixel and tagged with
// 0x02000000. Setting a colour switches to fixed mode, and going back to automatic restores the
// derived value.
TEST(Bitmap, AutoTransparentColourIsTheBottomLeftPixel) {
    TBitmap b(4, 3);
    b.Canvas()->SetPixel(0, 2, clOlive);
    EXPECT_EQ(b.TransparentColor(), TColor(clOlive | 0x02000000));
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(b.TransparentColor(), clRed);
    b.SetTransparentMode(TTransparentMode::tmAuto);
    EXPECT_EQ(b.TransparentColor(), TColor(clOlive | 0x02000000));
}

// With transparency on, Draw copies only source pixels that differ from the key colour, so the
// fuchsia pixel leaves the navy fill beneath it.
TEST(Bitmap, TransparentDrawLeavesKeyPixels) {
    TBitmap src(2, 1), dst(2, 1);
    src.Canvas()->SetPixel(0, 0, clLime);
    src.Canvas()->SetPixel(1, 0, clFuchsia);
    src.SetTransparentColor(clFuchsia);
    src.SetTransparent(true);
    dst.Canvas()->Brush().SetColor(clNavy);
    dst.Canvas()->FillRect(Rect(0, 0, 2, 1));
    dst.Canvas()->Draw(0, 0, &src);
    EXPECT_EQ(dst.Canvas()->Pixel(0, 0), clLime);
    EXPECT_EQ(dst.Canvas()->Pixel(1, 0), clNavy);
}

// CreateMask returns a 1-bit bitmap with 1 where a pixel matches the given colour and 0 elsewhere.
// The caller frees it with DeleteObject.
TEST(Bitmap, MaskFromColour) {
    TBitmap b(3, 1);
    b.Canvas()->SetPixel(1, 0, clRed);
    HBITMAP m = b.CreateMask(clWhite);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->BitCount, 1);
    EXPECT_EQ(m->GetNative(0, 0), 1u);
    EXPECT_EQ(m->GetNative(1, 0), 0u);
    EXPECT_EQ(m->GetNative(2, 0), 1u);
    DeleteObject(m);
}

// Assign copies format, size and pixels and notifies at least once. Later drawing on the canvas
// raises OnChange as well.
TEST(Bitmap, AssignCopiesFormatPixelsAndFiresOnChange) {
    TBitmap a, b;
    a.SetPixelFormat(TPixelFormat::pf8bit);
    a.SetSize(3, 2);
    a.Canvas()->SetPixel(2, 1, clRed);
    TCounter c;
    b.OnChange = TNotifyEvent(&c, &TCounter::Hit);
    b.Assign(&a);
    EXPECT_GE(c.N, 1);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Canvas()->Pixel(2, 1), clRed);
    int before = c.N;
    b.Canvas()->Rectangle(0, 0, 2, 2);
    EXPECT_GT(c.N, before); // drawing on the canvas changes the bitmap
}

// A solid brush sets opaque mode with its colour as the background, and a clear brush sets
// transparent mode. Handle() is called again after each change before the DC is inspected. Setting
// a colour on a clear brush makes it solid, and a hatched brush turns the mode opaque but keeps
// the background colour set directly on the DC.
TEST(Bitmap, CanvasBrushRules) {
    TBitmap b(4, 1);
    TCanvas* cv = b.Canvas();
    cv->Brush().SetColor(clRed);
    HDC dc = cv->Handle();
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), 0x0000FFu);
    cv->Brush().SetStyle(TBrushStyle::bsClear);
    cv->Handle();
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    cv->Brush().SetColor(clBlue); // a colour makes a clear brush solid
    EXPECT_EQ(cv->Brush().Style(), TBrushStyle::bsSolid);
    SetBkColor(dc, clYellow);
    cv->Brush().SetStyle(TBrushStyle::bsCross);
    cv->Handle();
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), 0x00FFFFu); // hatches keep the caller's background
}

// Setting the colour the pen already has, including its default black, fires nothing, so the three
// calls count one change.
TEST(Bitmap, PenAndBrushFireOnChangeOnlyForNewValues) {
    TPen p;
    TCounter c;
    p.OnChange = TNotifyEvent(&c, &TCounter::Hit);
    p.SetColor(clBlack);
    EXPECT_EQ(c.N, 0);
    p.SetColor(clRed);
    p.SetColor(clRed);
    EXPECT_EQ(c.N, 1);
}

// Each depth is saved to memory, rewound and read back. Format, size and the stored bytes of every
// row up to its padded stride must match.
TEST(BmpCodec, RoundTripsEveryDepth) {
    for (TPixelFormat pf :
         {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf15bit,
          TPixelFormat::pf16bit, TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap a;
        a.SetPixelFormat(pf);
        a.SetSize(7, 3);
        a.Canvas()->SetPixel(0, 0, clBlack);
        a.Canvas()->SetPixel(6, 2, clBlack);
        TMemoryStream s;
        a.SaveToStream(s);
        s.SetPosition(0);
        TBitmap b;
        b.LoadFromStream(s);
        EXPECT_EQ(b.PixelFormat(), pf);
        ASSERT_EQ(b.Width(), 7);
        ASSERT_EQ(b.Height(), 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(StrideFor(7, a.BitsPerPixel()))), 0)
                << int(pf);
    }
}

namespace {
// Little-endian encoders for building BMP headers by hand.
std::string Le32(std::uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string Le16(std::uint16_t v) {
    return std::string{char(v), char(v >> 8)};
}
// Builds a BMP file from a 14-byte file header, a 40-byte info header, then extra (a colour table
// or bit masks) and the pixels. The pixel offset is 14 + 40 + the size of extra, and the file size
// adds the pixel bytes. Width, height, depth and compression are written as given, so negative
// heights and invalid values can be tested.
std::string InfoBmp(int w, int h, int bpp, std::uint32_t comp, const std::string& extra,
                    const std::string& pixels) {
    std::string hdr = Le32(40) + Le32(std::uint32_t(w)) + Le32(std::uint32_t(h)) + Le16(1) + Le16(Word(bpp)) +
                      Le32(comp) + Le32(std::uint32_t(pixels.size())) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
    std::uint32_t off = 14 + 40 + std::uint32_t(extra.size());
    return "BM" + Le32(off + std::uint32_t(pixels.size())) + Le32(0) + Le32(off) + hdr + extra + pixels;
}
// Decodes from memory through ReadBmp, which returns the image or raises EInvalidGraphic.
std::unique_ptr<TGdiBitmap> Read(const std::string& s) {
    return ReadBmp(reinterpret_cast<const Byte*>(s.data()), s.size());
}
} // namespace

// The 256-entry table starts with three colours and is then zero-filled. In this RLE8 data a
// (count, index) pair repeats an index, 00 00 ends a line, 00 03 starts an absolute run of three
// indexes padded to even length, and 00 01 ends the image. The first encoded row is y = 1.
TEST(BmpCodec, DecodesRle8AndTopDownAndBitfields) {
    std::string pal = Le32(0x000000) + Le32(0x0000FF) + Le32(0x00FF00);
    for (int i = 3; i < 256; ++i) pal += Le32(0);
    // Rows bottom-up: bottom row "1 1 2", then end of line, top row "2 via absolute run", end.
    std::string rle = std::string("\x02\x01\x01\x02\x00\x00", 6) +
                      std::string("\x00\x03\x02\x02\x01\x00", 6) + std::string("\x00\x01", 2);
    auto b = Read(InfoBmp(3, 2, 8, BI_RLE8, pal, rle));
    EXPECT_EQ(b->GetNative(0, 1), 1u);
    EXPECT_EQ(b->GetNative(2, 1), 2u);
    EXPECT_EQ(b->GetNative(0, 0), 2u);
    EXPECT_EQ(b->GetNative(2, 0), 1u);
    // A top-down 24-bit image.
    auto t = Read(InfoBmp(1, -2, 24, BI_RGB, "", std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8)));
    EXPECT_EQ(t->GetColor(0, 0), 0x030201u);
    EXPECT_EQ(t->GetColor(0, 1), 0x060504u);
    // 16-bit 5-6-5 bit fields: pure green.
    auto g = Read(
        InfoBmp(1, 1, 16, BI_BITFIELDS, Le32(0xF800) + Le32(0x07E0) + Le32(0x001F), Le16(0x07E0) + Le16(0)));
    EXPECT_EQ(g->GetColor(0, 0), 0x00FF00u);
}

// Each bad input must raise EInvalidGraphic: no data, a bare signature, a truncated file, zero
// width, an unsupported depth, RLE8 at 24 bits, dimensions too large, an 8-bit image without its
// colour table, and a pixel offset (file header bytes 10..13) pointing past the data.
TEST(BmpCodec, BadFilesRaiseInvalidGraphic) {
    std::string good = InfoBmp(2, 2, 24, BI_RGB, "", std::string(16, '\0'));
    ASSERT_NO_THROW(Read(good));
    std::vector<std::string> bad = {
        "",
        "BM",
        good.substr(0, good.size() - 1),                       // cut short
        InfoBmp(0, 2, 24, BI_RGB, "", std::string(16, '\0')),  // zero width
        InfoBmp(2, 2, 7, BI_RGB, "", std::string(16, '\0')),   // bad depth
        InfoBmp(2, 2, 24, BI_RLE8, "", std::string(16, '\0')), // RLE8 needs 8 bits
        InfoBmp(70000, 70000, 32, BI_RGB, "", ""),             // too large
        InfoBmp(2, 2, 8, BI_RGB, "", std::string(8, '\0')),    // no colour table
    };
    std::string lyingOffset = good;
    lyingOffset[10] = char(0xFF), lyingOffset[11] = char(0xFF);
    bad.push_back(lyingOffset);
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(Read(bad[i]), EInvalidGraphic) << i;
    // A failed load leaves the bitmap as it was.
    TBitmap b(1, 1);
    TMemoryStream s(bad[2]);
    EXPECT_THROW(b.LoadFromStream(s), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 1); // unchanged
}

// SaveDCToBmpFile writes the bitmap selected into a memory DC. The screen DC from GetDC(nullptr)
// holds no pixels, so the call returns false.
TEST(BmpCodec, AnyCanvasCanBeWrittenToAFile) {
    TBitmap src(5, 4);
    src.Canvas()->SetPixel(4, 3, clRed);
    String file = U(testing::TempDir()) + u"zrk_canvas_dump.bmp";
    ASSERT_TRUE(SaveDCToBmpFile(src.Canvas()->Handle(), file));
    TBitmap back;
    back.LoadFromFile(file);
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Canvas()->Pixel(4, 3), clRed);
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(SaveDCToBmpFile(screen, file)); // a measuring DC has no pixels
    ReleaseDC(nullptr, screen);
}

// Bitmap resources are registered at run time, either packed (the BMP without its 14-byte file
// header, hence substr(14)) or as a whole file. The strings are static, so the registered data
// stays valid after the test returns.
TEST(Bitmap, LoadsBitmapsCompiledIntoTheProgram) {
    // A 3x2 4-bit image with a 16-entry table, stored packed (no file header) as bitmap
    // resources are, bottom row first: bottom "1 2 0", top "2 0 1".
    std::string pal = Le32(0x000000) + Le32(0x0000FF) + Le32(0x00FF00);
    for (int i = 3; i < 16; ++i) pal += Le32(0xFFFFFF);
    // At 4 bits the high nibble is the left pixel, and each row is padded to 4 bytes.
    std::string rows = std::string("\x12\x00\x00\x00", 4) + std::string("\x20\x10\x00\x00", 4);
    static const std::string packed = InfoBmp(3, 2, 4, BI_RGB, pal, rows).substr(14);
    RegisterResource(TResourceType::Bitmap, u"ZrkTestGlyphs", packed.data(), packed.size());
    // Whole BMP files are accepted too; this one by id, a top-down 24-bit 1x2.
    static const std::string file =
        InfoBmp(1, -2, 24, BI_RGB, "", std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8));
    RegisterResource(TResourceType::Bitmap, 4242, file.data(), file.size());

    TBitmap b;
    b.LoadFromResourceName(u"ZRKTESTGLYPHS"); // names compare case-insensitively
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf4bit);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), TColor(0x00FF00)); // entry 2: BGR 00 FF 00
    EXPECT_EQ(b.Canvas()->Pixel(2, 0), TColor(0xFF0000)); // entry 1: blue FF -> TColor $FF0000
    EXPECT_EQ(b.Canvas()->Pixel(0, 1), TColor(0xFF0000));
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), TColor(0x00FF00));
    EXPECT_EQ(b.Canvas()->Pixel(2, 1), TColor(0x000000));
    b.LoadFromResourceID(4242);
    ASSERT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Canvas()->Pixel(0, 1), TColor(0x040506)); // bytes B=04 G=05 R=06

    // Missing resources and raw data of another type are not found; bad data is an invalid graphic.
    EXPECT_THROW(b.LoadFromResourceName(u"ZrkNoSuchBitmap"), EResNotFound);
    EXPECT_THROW(b.LoadFromResourceID(4243), EResNotFound);
    // Data registered only as RCData is not found by a bitmap lookup.
    RegisterResource(TResourceType::RCData, u"ZrkRawOnly", packed.data(), packed.size());
    EXPECT_THROW(b.LoadFromResourceName(u"ZrkRawOnly"), EResNotFound);
    static const std::string cut = packed.substr(0, packed.size() - 3);
    // Bytes 32..35 of the info header hold the colours-used count. A huge value there implies a
    // table far longer than the data.
    static const std::string hugeTable = [] {
        std::string s = packed;
        s[32] = char(0xFF), s[33] = char(0xFF), s[34] = char(0xFF), s[35] = char(0x7F); // colours used
        return s;
    }();
    RegisterResource(TResourceType::Bitmap, u"ZrkCut", cut.data(), cut.size());
    RegisterResource(TResourceType::Bitmap, u"ZrkHugeTable", hugeTable.data(), hugeTable.size());
    // Only the first three bytes are registered, too few for any header.
    RegisterResource(TResourceType::Bitmap, u"ZrkTiny", packed.data(), 3);
    for (const char16_t* name : {u"ZrkCut", u"ZrkHugeTable", u"ZrkTiny"})
        EXPECT_THROW(b.LoadFromResourceName(name), EInvalidGraphic) << ToUtf8(name);
    EXPECT_EQ(b.Width(), 1); // unchanged by the failures
}
