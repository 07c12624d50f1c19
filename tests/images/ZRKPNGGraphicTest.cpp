// SPDX-License-Identifier: MIT
#include "images/ZRKPNGGraphic.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

using namespace zrk;

namespace {

// A 32-bit bitmap filled with one BGRA value.
void Fill(TBitmap& bmp, int w, int h, Byte b, Byte g, Byte r, Byte a) {
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        Byte* row = static_cast<Byte*>(bmp.ScanLine(y));
        for (int x = 0; x < w; ++x)
            row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = a;
    }
}

struct ChangeCounter : TObject {
    int Count = 0;
    void Hit(TObject*) { ++Count; }
};

TEST(PngGraphic, DrawsThroughTheCanvasWithTheBlend) {
    TBitmap target;
    Fill(target, 6, 6, 0, 0, 0, 0);
    TZRKPNGGraphic png;
    png.Png().Assign(TZRKPNGObject::CreateBlank(6, 8, 2, 2).get());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            png.Png().SetPixel(x, y, RGBColor(255, 0, 0));
            png.Png().AlphaScanline(y)[x] = 128;
        }
    target.Canvas()->StretchDraw(TRect{1, 1, 5, 5}, &png);
    const Byte* in = static_cast<Byte*>(target.ScanLine(2)) + 4 * 2;
    EXPECT_EQ(in[2], PngBlendByte(128, 255, 0));
    EXPECT_EQ(in[0], 0);
    const Byte* out = static_cast<Byte*>(target.ScanLine(0));
    EXPECT_EQ(out[2], 0);
    EXPECT_TRUE(png.Transparent());
}

TEST(PngGraphic, BitmapExchange) {
    TBitmap bmp;
    Fill(bmp, 3, 2, 10, 20, 30, 0);
    TZRKPNGGraphic png;
    png.Assign(&bmp);
    EXPECT_EQ(png.Width(), 3);
    EXPECT_EQ(png.Png().Header().IHDRData.ColorType, 6);
    EXPECT_EQ(png.Png().Pixel(2, 1), RGBColor(30, 20, 10));
    EXPECT_EQ(png.Png().AlphaScanline(1)[2], 255); // no fourth byte set: opaque

    png.Png().AlphaScanline(0)[1] = 77;
    TBitmap back;
    png.AssignTo(&back);
    ASSERT_EQ(back.PixelFormat(), TPixelFormat::pf32bit);
    const Byte* row = static_cast<Byte*>(back.ScanLine(0));
    EXPECT_EQ(row[4 * 1 + 2], 30);
    EXPECT_EQ(row[4 * 1 + 3], 77);
}

TEST(PngGraphic, StreamsAndRegistersItsExtension) {
    TZRKPNGGraphic png;
    png.Png().Assign(TZRKPNGObject::CreateBlank(2, 8, 4, 3).get());
    TMemoryStream s;
    png.SaveToStream(s);
    s.SetPosition(0);
    auto loaded = CreateGraphicForFile(u"picture.PNG");
    ASSERT_TRUE(loaded);
    loaded->LoadFromStream(s);
    EXPECT_EQ(loaded->Width(), 4);
    EXPECT_EQ(loaded->Height(), 3);
    ChangeCounter counter;
    loaded->OnChange = TNotifyEvent(&counter, &ChangeCounter::Hit);
    loaded->SetWidth(6);
    EXPECT_EQ(loaded->Width(), 6);
    EXPECT_EQ(counter.Count, 1);
}

} // namespace
