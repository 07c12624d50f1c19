// SPDX-License-Identifier: MIT
// The PNG picture as a graphic of the class library: canvas drawing, bitmaps and their
// handles, the clipboard and form streaming.
#include "images/ZRKPNGObject.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Clipboard.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zrk {

// A component with a picture property, as a form holds one.
class TPngHolder : public TComponent {
    ZRK_CLASS(TPngHolder)
public:
    using TComponent::TComponent;
    // Returns the owned picture; it is never null because FPicture is created together with the
    // holder.
    TZRKPNGObject* Picture() const { return FPicture.get(); }
    // Copies v into the owned picture through Assign instead of taking v, so the caller keeps its
    // own object; StreamsInsideForms goes on comparing against png after this call.
    void SetPicture(TZRKPNGObject* v) { FPicture->Assign(v); }

private:
    std::unique_ptr<TZRKPNGObject> FPicture = std::make_unique<TZRKPNGObject>();
};

// Publishes Picture with its getter and setter so the form writer and reader stream it, and the
// factory lets ReadForm construct a TPngHolder.
ZRK_CLASS_IMPL_PUBLISHED(TPngHolder, TComponent, &ComponentFactory<TPngHolder>) {
    P.Prop<&TPngHolder::Picture, &TPngHolder::SetPicture>(u"Picture");
}

} // namespace zrk

using namespace zrk;

namespace {

// A 32-bit bitmap filled with one BGRA value.
void Fill(TBitmap& bmp, int w, int h, Byte b, Byte g, Byte r, Byte a) {
    // Each pixel is four bytes in blue, green, red, alpha order, and every row is written through
    // ScanLine once the format and size are set.
    bmp.SetPixelFormat(TPixelFormat::pf32bit);
    bmp.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        Byte* row = static_cast<Byte*>(bmp.ScanLine(y));
        for (int x = 0; x < w; ++x)
            row[4 * x] = b, row[4 * x + 1] = g, row[4 * x + 2] = r, row[4 * x + 3] = a;
    }
}

// A colour picture whose pixel (x, y) is (10x, 20y, x + y).
std::unique_ptr<TZRKPNGObject> Gradient(int w, int h) {
    // Colour type 2 with 8-bit samples; the Byte casts would wrap above 255, which the sizes used
    // here never reach.
    auto png = TZRKPNGObject::CreateBlank(2, 8, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) png->SetPixel(x, y, RGBColor(Byte(10 * x), Byte(20 * y), Byte(x + y)));
    return png;
}

// Bound as an OnChange handler; Count records how many change notifications arrived.
struct ChangeCounter : TObject {
    int Count = 0;
    void Hit(TObject*) { ++Count; }
};

TEST(PngGraphic, DrawsThroughTheCanvasWithTheBlend) {
    TBitmap target;
    // Fully transparent black, so any red found later came from the drawn picture.
    Fill(target, 6, 6, 0, 0, 0, 0);
    // Colour type 6, 2x2; every pixel is red with alpha 128.
    auto png = TZRKPNGObject::CreateBlank(6, 8, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            png->SetPixel(x, y, RGBColor(255, 0, 0));
            png->AlphaScanline(y)[x] = 128;
        }
    TGraphic& graphic = *png;
    // The 2x2 picture is stretched over the 4x4 area from (1,1) to (5,5).
    target.Canvas()->StretchDraw(TRect{1, 1, 5, 5}, &graphic);
    // Pixel (2,2) lies inside the area: its red byte must be 255 blended over 0 at alpha 128, and
    // its blue stays 0; row 0 lies outside and keeps its zeros.
    const Byte* in = static_cast<Byte*>(target.ScanLine(2)) + 4 * 2;
    EXPECT_EQ(in[2], PngBlendByte(128, 255, 0));
    EXPECT_EQ(in[0], 0);
    const Byte* out = static_cast<Byte*>(target.ScanLine(0));
    EXPECT_EQ(out[2], 0);
    EXPECT_TRUE(graphic.Transparent());
}

TEST(PngGraphic, BitmapExchange) {
    TBitmap bmp;
    // A 3x2 bitmap with blue 10, green 20, red 30 and every fourth byte 0.
    Fill(bmp, 3, 2, 10, 20, 30, 0);
    TZRKPNGObject png;
    png.Assign(&bmp);
    EXPECT_EQ(png.Width(), 3);
    // A 32-bit source gives colour type 6 even though none of its alpha bytes is set, and bytes
    // 10, 20, 30 read back as RGB(30, 20, 10).
    EXPECT_EQ(png.Header().IHDRData.ColorType, 6);
    EXPECT_EQ(png.Pixel(2, 1), RGBColor(30, 20, 10));
    EXPECT_EQ(png.AlphaScanline(1)[2], 255); // no fourth byte set: opaque

    // Alpha 77 at pixel (1,0); the copy back to a bitmap must carry it in that pixel's fourth
    // byte.
    png.AlphaScanline(0)[1] = 77;
    TBitmap back;
    png.AssignTo(&back);
    ASSERT_EQ(back.PixelFormat(), TPixelFormat::pf32bit);
    const Byte* row = static_cast<Byte*>(back.ScanLine(0));
    EXPECT_EQ(row[4 * 1 + 2], 30);
    EXPECT_EQ(row[4 * 1 + 3], 77);
    TBitmap viaAssign; // the bitmap's own Assign asks the picture
    viaAssign.Assign(&png);
    EXPECT_EQ(viaAssign.Width(), 3);
    EXPECT_EQ(ColorToRGB(viaAssign.Canvas()->Pixel(2, 1)), RGBColor(30, 20, 10));

    // Once any fourth byte is set, all of them are the alpha, zeros included.
    TZRKPNGObject again;
    // back now holds 77 at (1,0) and 255 elsewhere, so its fourth bytes count as alpha.
    again.Assign(&back);
    EXPECT_EQ(again.AlphaScanline(0)[1], 77);
    EXPECT_EQ(again.AlphaScanline(0)[0], 255);
    // With other fourth bytes set, zeroing the alpha of pixel (0,1) means full transparency, not
    // an unset byte.
    static_cast<Byte*>(back.ScanLine(1))[3] = 0;
    again.Assign(&back);
    EXPECT_EQ(again.AlphaScanline(1)[0], 0);

    // Bit transparency travels with the bitmap's transparent colour.
    auto opaque = Gradient(4, 3);
    // A picture without an alpha channel, keyed on the colour of pixel (1,1).
    opaque->SetTransparentColor(opaque->Pixel(1, 1));
    TBitmap keyed;
    opaque->AssignTo(&keyed);
    // Without alpha the copy is a 24-bit bitmap that carries the key as its transparent colour;
    // assigning it back restores bit transparency and identical RGBA.
    EXPECT_EQ(keyed.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(keyed.Transparent());
    EXPECT_EQ(ColorToRGB(keyed.TransparentColor()), opaque->Pixel(1, 1));
    TZRKPNGObject fromKeyed;
    fromKeyed.Assign(&keyed);
    EXPECT_EQ(fromKeyed.TransparencyMode(), ptmBit);
    EXPECT_EQ(fromKeyed.TransparentColor(), opaque->Pixel(1, 1));
    EXPECT_EQ(fromKeyed.ToRGBA(), opaque->ToRGBA());
}

TEST(PngGraphic, AssignHandleByDepth) {
    // A palette bitmap keeps its indexes and colour table.
    TBitmap pal;
    // A 5x4 palette bitmap whose two left columns the brush paints blue.
    pal.SetPixelFormat(TPixelFormat::pf8bit);
    pal.SetSize(5, 4);
    pal.Canvas()->Brush().SetColor(TColor(RGB(0, 0, 255)));
    pal.Canvas()->FillRect(TRect{0, 0, 2, 4});
    TZRKPNGObject png;
    png.AssignHandle(pal.Handle(), false, 0);
    EXPECT_EQ(png.Header().IHDRData.ColorType, 3);
    EXPECT_EQ(png.Header().IHDRData.BitDepth, 8);
    ASSERT_NE(png.Chunks().Find<TZRKPNGChunkPLTE>(), nullptr);
    EXPECT_EQ(png.Chunks().Find<TZRKPNGChunkPLTE>()->Count(), 256);
    EXPECT_EQ(png.Pixel(1, 3), RGBColor(0, 0, 255));
    // The unpainted pixel is compared with whatever the canvas reports, so the check does not
    // depend on the palette's default entry.
    EXPECT_EQ(png.Pixel(3, 0), ColorToRGB(pal.Canvas()->Pixel(3, 0)));

    // 24 bits become colour without alpha; a bad handle is refused.
    TBitmap rgb;
    rgb.SetPixelFormat(TPixelFormat::pf24bit);
    rgb.SetSize(2, 2);
    rgb.Canvas()->SetPixel(1, 0, TColor(RGB(1, 2, 3)));
    // True with the colour just set at (1,0) makes that colour the key, hence bit transparency.
    png.AssignHandle(rgb.Handle(), true, RGBColor(1, 2, 3));
    EXPECT_EQ(png.Header().IHDRData.ColorType, 2);
    EXPECT_EQ(png.Pixel(1, 0), RGBColor(1, 2, 3));
    EXPECT_EQ(png.TransparencyMode(), ptmBit);
    EXPECT_THROW(png.AssignHandle(nullptr, false, 0), EZRKPNGInvalidSpec);
}

TEST(PngGraphic, ClipboardDeviceIndependentBitmap) {
    auto png = Gradient(7, 5);
    Word format = 0;
    std::string data;
    // Fills both the format code and the bytes; the picture offers a device-independent bitmap.
    png->SaveToClipboardFormat(format, data);
    EXPECT_EQ(format, CF_DIB);
    Clipboard().SetBuffer(format, data);
    ASSERT_TRUE(Clipboard().HasFormat(CF_DIB));
    std::string pasted;
    ASSERT_TRUE(Clipboard().GetBuffer(CF_DIB, pasted));
    TZRKPNGObject back;
    // A colour picture survives the clipboard exactly: colour type 2, no transparency, same RGBA.
    back.LoadFromClipboardFormat(CF_DIB, pasted);
    EXPECT_EQ(back.Header().IHDRData.ColorType, 2);
    EXPECT_EQ(back.TransparencyMode(), ptmNone);
    EXPECT_EQ(back.ToRGBA(), png->ToRGBA());

    // Any format other than CF_DIB is refused, as is a buffer of only 20 bytes.
    EXPECT_THROW(back.LoadFromClipboardFormat(CF_TEXT, pasted), EInvalidGraphic);
    EXPECT_THROW(back.LoadFromClipboardFormat(CF_DIB, pasted.substr(0, 20)), EInvalidGraphic);
    std::string cut = pasted.substr(0, 60);
    // A 60-byte prefix only has to fail with some Exception; its class is not pinned.
    EXPECT_THROW(back.LoadFromClipboardFormat(CF_DIB, cut), Exception);
}

TEST(PngGraphic, DrawsAtThePhysicalSize) {
    auto png = TZRKPNGObject::CreateBlank(2, 8, 20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) png->SetPixel(x, y, RGBColor(255, 0, 0));
    TBitmap target;
    target.SetPixelFormat(TPixelFormat::pf24bit);
    target.SetSize(40, 40); // white
    // Counts red pixels along row y from x = 2, stopping at the first other colour or before x =
    // 40.
    auto redUpTo = [&](int y) {
        int n = 0;
        while (n + 2 < 40 && ColorToRGB(target.Canvas()->Pixel(2 + n, y)) == RGBColor(255, 0, 0)) ++n;
        return n;
    };
    // Without a physical size the picture keeps its pixel size.
    png->DrawUsingPixelInformation(*target.Canvas(), TPoint{2, 2});
    EXPECT_EQ(redUpTo(2), 20);

    // Twice as many pixels per metre as the screen: drawn at half the size, truncated.
    HDC screen = GetDC(nullptr);
    // Screen pixels per metre: dots per inch divided by 0.0254 metres per inch.
    const double ppm = GetDeviceCaps(screen, LOGPIXELSX) / 0.0254;
    ReleaseDC(nullptr, screen);
    auto& phys = png->PixelInformation();
    // ceil makes the density slightly more than twice the screen's, so the scaled size falls just
    // below half and truncation drops a pixel.
    phys.PPUnitX = phys.PPUnitY = Cardinal(std::ceil(ppm * 2));
    target.Canvas()->Brush().SetColor(TColor(RGB(255, 255, 255)));
    target.Canvas()->FillRect(TRect{0, 0, 40, 40});
    png->DrawUsingPixelInformation(*target.Canvas(), TPoint{2, 2});
    EXPECT_EQ(redUpTo(2), 9);                                                     // 20 / 2.0001
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(2, 2 + 3)), RGBColor(255, 0, 0)); // 10 / 2.0001 -> 4 rows
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixel(2, 2 + 4)), RGBColor(255, 255, 255));
}

TEST(PngGraphic, StreamsAndRegistersItsExtension) {
    auto png = TZRKPNGObject::CreateBlank(2, 8, 4, 3);
    TMemoryStream s;
    png->SaveToStream(s);
    s.SetPosition(0);
    // The extension is given in upper case and still yields a PNG graphic.
    auto loaded = CreateGraphicForFile(u"picture.PNG");
    ASSERT_TRUE(loaded);
    EXPECT_NE(dynamic_cast<TZRKPNGObject*>(loaded.get()), nullptr);
    loaded->LoadFromStream(s);
    EXPECT_EQ(loaded->Width(), 4);
    EXPECT_EQ(loaded->Height(), 3);
    ChangeCounter counter;
    loaded->OnChange = TNotifyEvent(&counter, &ChangeCounter::Hit);
    // Changing the width must resize, fire OnChange exactly once and mark the graphic modified.
    loaded->SetWidth(6);
    EXPECT_EQ(loaded->Width(), 6);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_TRUE(loaded->Modified());
}

TEST(PngGraphic, StreamsInsideForms) {
    // Registration lets ReadForm find TPngHolder by its class name.
    RegisterClass(TPngHolder::StaticClass());
    TPngHolder holder(nullptr);
    holder.SetName(u"Holder");
    auto png = Gradient(6, 4);
    // A key colour and a tEXt chunk check that transparency and extra chunks travel through the
    // form too.
    png->SetTransparentColor(png->Pixel(2, 2));
    png->AddtEXt("Title", "form");
    holder.SetPicture(png.get());
    // The same checks run on a binary and a text form; only the text form is searched for the
    // property name Picture.Data.
    for (bool text : {false, true}) {
        const std::string form = text ? WriteFormText(&holder) : WriteFormBinary(&holder);
        if (text) {
            EXPECT_NE(form.find("Picture.Data"), std::string::npos);
        }
        std::unique_ptr<TComponent> read(ReadForm(form));
        auto* again = dynamic_cast<TPngHolder*>(read.get());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Picture()->ToRGBA(), png->ToRGBA());
        EXPECT_EQ(again->Picture()->TransparencyMode(), ptmBit);
        EXPECT_NE(again->Picture()->Chunks().Find<TZRKPNGChunkTEXT>(), nullptr);
    }
    // An empty picture writes nothing.
    holder.Picture()->Assign(nullptr);
    // No occurrence of Picture at all, not even an empty Data value.
    EXPECT_EQ(WriteFormText(&holder).find("Picture"), std::string::npos);
}

} // namespace
