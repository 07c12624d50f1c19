// SPDX-License-Identifier: MIT
#include "images/ZRKPNGGraphic.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"

#include <cstring>

namespace zrk {

ZRK_CLASS_IMPL(TZRKPNGGraphic, TGraphic, nullptr)

namespace {
// Runs once while the program's static objects initialise and registers a factory that makes this
// graphic for the png extension.
const bool Registered = [] {
    RegisterGraphicClass(u"png", u"Portable Network Graphics", TZRKPNGGraphic::StaticClass(),
                         [] { return std::unique_ptr<TGraphic>(new TZRKPNGGraphic); });
    return true;
}();
} // namespace

TZRKPNGGraphic::TZRKPNGGraphic() {
    (void)Registered;
    // Every change of the picture is reported as a change of this graphic.
    FPng.OnChange = [this](TZRKPNGObject&) { Changed(this); };
}

void TZRKPNGGraphic::SetWidth(int value) {
    FPng.SetWidth(value);
}
void TZRKPNGGraphic::SetHeight(int value) {
    FPng.SetHeight(value);
}
void TZRKPNGGraphic::LoadFromStream(TStream& stream) {
    FPng.LoadFromStream(stream);
}
void TZRKPNGGraphic::SaveToStream(TStream& stream) {
    FPng.SaveToStream(stream);
}

void TZRKPNGGraphic::Draw(TCanvas& canvas, const TRect& r) {
    if (FPng.Empty()) return;
    TRect rect = r;
    // A rect given with swapped edges is normalised so that width and height are not negative.
    if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
    const int w = rect.Width(), h = rect.Height();
    if (w == 0 || h == 0) return;
    TBitmap section;
    section.SetPixelFormat(TPixelFormat::pf32bit);
    section.SetSize(w, h);
    section.Canvas()->CopyRect(TRect{0, 0, w, h}, &canvas, rect);
    Byte* bits = static_cast<Byte*>(section.ScanLine(0));
    // The stride is the distance between two scanlines, so it follows whichever direction the
    // bitmap lays its rows out; a single row uses the word-padded width.
    const Int64 stride = h > 1 ? static_cast<Byte*>(section.ScanLine(1)) - bits : Int64(w) * 4;
    DrawPngToBGRA(FPng, bits, w, h, stride, {0, 0, w, h});
    canvas.CopyRect(rect, section.Canvas(), TRect{0, 0, w, h});
}

void TZRKPNGGraphic::Assign(TPersistent* source) {
    if (!source) {
        FPng.Assign(nullptr);
        return;
    }
    if (auto* png = dynamic_cast<TZRKPNGGraphic*>(source)) {
        FPng.Assign(&png->FPng);
        return;
    }
    if (auto* bmp = dynamic_cast<TBitmap*>(source)) {
        // Read through a copy so that the source keeps its format.
        TBitmap copy;
        copy.Assign(bmp);
        // Only a 32-bit source keeps its alpha byte; every other format is converted to 24 bits in
        // the copy.
        const bool alpha = copy.PixelFormat() == TPixelFormat::pf32bit;
        copy.SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
        const int w = copy.Width(), h = copy.Height();
        if (w < 1 || h < 1) {
            FPng.Assign(nullptr);
            return;
        }
        TZRKPNGBitmapBits bits;
        bits.Width = w;
        bits.Height = h;
        bits.BitsPerPixel = alpha ? 32 : 24;
        // TopDown is set because the stride taken from ScanLine(0) to ScanLine(1) already follows
        // the row order in memory.
        bits.TopDown = true;
        bits.Bits = static_cast<const Byte*>(copy.ScanLine(0));
        bits.Stride = h > 1 ? static_cast<const Byte*>(copy.ScanLine(1)) - bits.Bits
                            : ((Int64(bits.BitsPerPixel) * w + 31) / 32) * 4;
        // ColorToRGB turns the bitmap's colour value into plain RGB before it becomes the key.
        FPng.AssignBitmap(bits, bmp->Transparent(), ColorToRGB(bmp->TransparentColor()));
        return;
    }
    TGraphic::Assign(source);
}

void TZRKPNGGraphic::AssignTo(TPersistent* dest) {
    auto* bmp = dynamic_cast<TBitmap*>(dest);
    if (!bmp) {
        TGraphic::AssignTo(dest);
        return;
    }
    const auto& h = FPng.Header(); // raises without a header
    const int type = h.IHDRData.ColorType;
    const bool alpha = type == 4 || type == 6;
    bmp->SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    bmp->SetSize(FPng.Width(), FPng.Height());
    // The picture is expanded to BGRA once; for 24-bit targets the fourth byte of each pixel is
    // dropped.
    const std::vector<Byte> bgra = FPng.ToBGRA32();
    for (int y = 0; y < FPng.Height(); ++y) {
        Byte* row = static_cast<Byte*>(bmp->ScanLine(y));
        const Byte* src = bgra.data() + size_t(y) * size_t(FPng.Width()) * 4;
        if (alpha)
            std::memcpy(row, src, size_t(FPng.Width()) * 4);
        else
            for (int x = 0; x < FPng.Width(); ++x) std::memcpy(row + 3 * x, src + 4 * x, 3);
    }
    if (FPng.TransparencyMode() == ptmBit) {
        const TColorRef c = FPng.TransparentColor();
        // Only the low 24 bits, the RGB part, are kept for the bitmap's colour.
        bmp->SetTransparentColor(TColor(c & 0xFFFFFF));
        bmp->SetTransparent(true);
    }
}

} // namespace zrk
