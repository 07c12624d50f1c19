// SPDX-License-Identifier: MIT
// The PNG picture among the class library's graphics: canvas drawing, bitmap handles,
// bitmap assignment both ways and the clipboard's device-independent bitmap.
#include "images/ZRKPNGObject.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ClipboardFormats.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Gdi.h"

#include <cstring>

namespace zrk {

namespace {
// The bitmap file header that the CF_DIB clipboard data lack.
constexpr size_t BmpFileHeader = 14;

// Little-endian: bytes 28 00 00 00 give 40.
Cardinal ReadLE32(const Byte* p) {
    return Cardinal(p[0]) | Cardinal(p[1]) << 8 | Cardinal(p[2]) << 16 | Cardinal(p[3]) << 24;
}
void WriteLE32(Byte* p, Cardinal v) {
    for (int i = 0; i < 4; ++i) p[i] = Byte(v >> (8 * i));
}
} // namespace

// The rectangle is normalised, so swapped corners draw the same. An image without a header, or a
// zero-width or zero-height area, draws nothing.
void TZRKPNGObject::Draw(TCanvas& canvas, const TRect& r) {
    if (Empty() || !HasHeader()) return;
    TRect rect = r;
    if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
    const int w = rect.Width(), h = rect.Height();
    if (w == 0 || h == 0) return;
    // The canvas area under rect is the background the picture is drawn over.
    TBitmap section;
    try {
        section.SetPixelFormat(TPixelFormat::pf32bit);
        section.SetSize(w, h);
    } catch (const std::bad_alloc&) {
        RaiseError<EZRKPNGOutMemory>(PngMsg::OutMemory);
    }
    // A bitmap that did not take the requested size is also reported as out of memory.
    if (section.Width() != w || section.Height() != h) RaiseError<EZRKPNGOutMemory>(PngMsg::OutMemory);
    section.Canvas()->CopyRect(TRect{0, 0, w, h}, &canvas, rect);
    Byte* bits = static_cast<Byte*>(section.ScanLine(0));
    // The stride is the distance between two scan lines, negative for a bottom-up bitmap; a single
    // row assumes 4 bytes per pixel, so a width of 10 gives 40.
    const Int64 stride = h > 1 ? static_cast<Byte*>(section.ScanLine(1)) - bits : Int64(w) * 4;
    DrawPngToBGRA(*this, bits, w, h, stride, {0, 0, w, h});
    canvas.CopyRect(rect, section.Canvas(), TRect{0, 0, w, h});
}

void TZRKPNGObject::DrawUsingPixelInformation(TCanvas& canvas, TPoint point) {
    HDC screen = GetDC(nullptr);
    // Falls back to 96 pixels per inch when no screen device context is available.
    const int ppiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int ppiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    const TZRKPNGPoint size = PixelInformationSize(ppiX, ppiY);
    Draw(canvas, TRect{point.X, point.Y, point.X + size.X, point.Y + size.Y});
}

void TZRKPNGObject::Assign(TPersistent* source) {
    if (!source) {
        Assign(nullptr);
    } else if (auto* png = dynamic_cast<TZRKPNGObject*>(source)) {
        Assign(static_cast<const TZRKPNGObject*>(png));
    } else if (auto* bmp = dynamic_cast<TBitmap*>(source)) {
        // An empty bitmap clears the picture. Otherwise its handle is converted, the transparent
        // colour passing through ColorToRGB.
        if (bmp->Empty())
            Assign(nullptr);
        else
            AssignHandle(bmp->Handle(), bmp->Transparent(), ColorToRGB(bmp->TransparentColor()));
    } else {
        TGraphic::Assign(source);
    }
}

void TZRKPNGObject::AssignTo(TPersistent* dest) {
    if (auto* png = dynamic_cast<TZRKPNGObject*>(dest)) {
        png->Assign(static_cast<const TZRKPNGObject*>(this));
        return;
    }
    auto* bmp = dynamic_cast<TBitmap*>(dest);
    if (!bmp) {
        TGraphic::AssignTo(dest);
        return;
    }
    const auto& h = Header(); // raises without a header
    const int type = h.IHDRData.ColorType;
    // PNG colour types 4 and 6 carry alpha and make a 32-bit bitmap; the others make a 24-bit one,
    // and their fourth byte is dropped.
    const bool alpha = type == 4 || type == 6;
    const int w = Width(), ht = Height();
    bmp->SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    bmp->SetSize(w, ht);
    const std::vector<Byte> bgra = ToBGRA32();
    for (int y = 0; y < ht; ++y) {
        Byte* row = static_cast<Byte*>(bmp->ScanLine(y));
        // ToBGRA32 rows are packed at width × 4 bytes, with no padding.
        const Byte* src = bgra.data() + size_t(y) * size_t(w) * 4;
        if (alpha)
            std::memcpy(row, src, size_t(w) * 4);
        else
            for (int x = 0; x < w; ++x) std::memcpy(row + 3 * x, src + 4 * x, 3);
    }
    if (TransparencyMode() == ptmBit) {
        // Only the low 24 bits of the transparent colour are kept.
        bmp->SetTransparentColor(TColor(TransparentColor() & 0xFFFFFF));
        bmp->SetTransparent(true);
    }
}

void TZRKPNGObject::AssignHandle(TGdiBitmap* handle, bool transparent, TColorRef transparentColor) {
    TBitmapRecord rec;
    if (!handle || GetObject(handle, rec) == 0) RaiseError<EZRKPNGInvalidSpec>(PngMsg::InvalidSpec);
    const int w = rec.bmWidth, ht = std::abs(rec.bmHeight);
    // Each side must lie in 1..65535; the height is taken as absolute, since bottom-up bitmaps
    // report it negative.
    if (w < 1 || ht < 1 || w > 65535 || ht > 65535) RaiseError<EZRKPNGInvalidNewSize>(PngMsg::InvalidNewSize);
    // Palette bitmaps are read at their own depth with their colour table; 16 and 24 bits
    // become 24-bit colour, 32 bits keep the fourth byte.
    const int src = rec.bmBitsPixel;
    // Examples: 2 bits read as 4, 16 bits as 24, 32 stays 32.
    const int bpp = src <= 1 ? 1 : src <= 4 ? 4 : src <= 8 ? 8 : src == 32 ? 32 : 24;
    TBitmapInfo info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -ht; // top-down
    info.bmiHeader.biBitCount = Word(bpp);
    // Rows are padded to 4 bytes: 24 bits and width 5 give ((120 + 31) / 32) × 4 = 16 bytes.
    const Int64 stride = ((Int64(bpp) * w + 31) / 32) * 4;
    std::vector<Byte> bits(size_t(stride) * size_t(ht));
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, handle, 0, UINT(ht), bits.data(), info, DIB_RGB_COLORS);
    if (screen) ReleaseDC(nullptr, screen);
    // Every row must come back, or the handle is rejected.
    if (lines != ht) RaiseError<EZRKPNGInvalidSpec>(PngMsg::InvalidSpec);
    TZRKPNGBitmapBits b;
    b.Width = w;
    b.Height = ht;
    b.BitsPerPixel = bpp;
    b.TopDown = true;
    b.Stride = stride;
    b.Bits = bits.data();
    // The colour table is filled from bmiColors for every depth, with the reserved byte set to 0.
    for (const TRGBQuad& q : info.bmiColors) b.ColorTable.push_back({q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
    AssignBitmap(b, transparent, transparentColor);
}

void TZRKPNGObject::SaveToClipboardFormat(Word& format, std::string& data) {
    const int w = Width(), ht = Height();
    // Calling Header here only serves to raise for a picture that has no header.
    if (w < 1 || ht < 1) Header(); // raises without a header
    TBitmap bmp;
    bmp.SetPixelFormat(TPixelFormat::pf24bit);
    bmp.SetSize(w, ht);
    // The picture is drawn onto a fresh 24-bit bitmap, so alpha is blended over that bitmap's
    // initial contents.
    Draw(*bmp.Canvas(), TRect{0, 0, w, ht});
    TMemoryStream file;
    bmp.SaveToStream(file);
    const std::string bytes(file.Bytes());
    if (bytes.size() < BmpFileHeader) throw EInvalidGraphic(u"Bitmap image is not valid");
    format = CF_DIB;
    // Dropping the 14-byte file header leaves the info header and pixels that CF_DIB holds.
    data = bytes.substr(BmpFileHeader);
}

void TZRKPNGObject::LoadFromClipboardFormat(Word format, const std::string& data) {
    if (format != CF_DIB) throw EInvalidGraphic(u"Unsupported clipboard format");
    // The data are a bitmap file without its 14-byte file header: put one in front, the
    // pixels lying behind the info header, its masks and colour table.
    if (data.size() < 40 || data.size() > 0x7FFFFFF0u) throw EInvalidGraphic(u"Bitmap image is not valid");
    const Byte* p = reinterpret_cast<const Byte*>(data.data());
    const Cardinal headerSize = ReadLE32(p);
    const int bitCount = p[14] | p[15] << 8;
    const Cardinal compression = ReadLE32(p + 16), used = ReadLE32(p + 32);
    if (headerSize < 40 || headerSize > data.size() || used > 256)
        throw EInvalidGraphic(u"Bitmap image is not valid");
    UInt64 offset = BmpFileHeader + headerSize;
    // Compression 3 with a 40-byte header has its three 4-byte masks after the header.
    if (compression == 3 && headerSize == 40) offset += 12; // three masks
    // Example: 8 bits, 40-byte header, 0 colours used: 14 + 40 + 4 × 256 = 1078. At more than 8
    // bits with no count, there is no table.
    offset += 4 * UInt64(used ? used : bitCount <= 8 ? 1u << bitCount : 0u);
    std::string file(BmpFileHeader, '\0');
    file[0] = 'B', file[1] = 'M';
    WriteLE32(reinterpret_cast<Byte*>(file.data()) + 2, Cardinal(BmpFileHeader + data.size()));
    WriteLE32(reinterpret_cast<Byte*>(file.data()) + 10, Cardinal(offset));
    file += data;
    TPointerStream stream(file.data(), Int64(file.size()));
    TBitmap bmp;
    bmp.LoadFromStream(stream);
    // Clipboard bitmaps are taken without a transparent colour.
    AssignHandle(bmp.Handle(), false, 0);
}

} // namespace zrk
