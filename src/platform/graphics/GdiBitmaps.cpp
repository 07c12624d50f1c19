// SPDX-License-Identifier: MIT
// Device-dependent bitmaps, DIB sections and the DIB transfer calls.
#include "platform/graphics/Raster.h"

#include "platform/core/Exceptions.h"

#include <cstring>

namespace zrk {

namespace {

// Accepts only the six depths that TGdiBitmap::Allocate accepts, so a depth such as 2 or 12 is
// turned away here rather than by an exception.
bool ValidBpp(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Any exception thrown by Allocate (bad size, bad depth, or over the size cap) becomes a null
// result, and the unique_ptr frees the half-built object. On success the caller owns the raw
// pointer.
TGdiBitmap* NewBitmap(int w, int h, int bpp, bool topDown = true) {
    auto b = std::make_unique<TGdiBitmap>();
    try {
        b->Allocate(w, h, bpp, topDown);
    } catch (...) {
        return nullptr;
    }
    return b.release();
}

// Packs a quad with blue in the low byte and red in bits 16-23, dropping the reserved byte. For
// example, red 0x12, green 0x34 and blue 0x56 give 0x123456.
std::uint32_t QuadWord(const TRGBQuad& q) {
    return std::uint32_t(q.rgbBlue) | std::uint32_t(q.rgbGreen) << 8 | std::uint32_t(q.rgbRed) << 16;
}
// Unpacks a word built by QuadWord back into a quad whose fourth byte is 0.
TRGBQuad WordQuad(std::uint32_t w) {
    return {Byte(w), Byte(w >> 8), Byte(w >> 16), 0};
}

// Yields a bitmap only for a live memory DC. For any other DC the colour-table calls below see
// null and return 0.
TGdiBitmap* SelectedBitmap(HDC dc) {
    return DcIsLive(dc) && dc->Memory ? dc->S.Bitmap : nullptr;
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    // Depths are rounded up to the next supported one. For example, 0 becomes 1, 2 becomes 4, 17
    // becomes 24 and anything above 24 becomes 32.
    if (planes != 1 || width < 0 || height < 0) return nullptr;
    int bpp = bitCount <= 1    ? 1
              : bitCount <= 4  ? 4
              : bitCount <= 8  ? 8
              : bitCount <= 16 ? 16
              : bitCount <= 24 ? 24
                               : 32;
    TGdiBitmap* b = NewBitmap(width, height, bpp);
    if (!b) return nullptr;
    // Allocate sets Width to 0 when either dimension is 0, so an empty bitmap copies nothing.
    if (bits && b->Width > 0) {
        // Device-dependent bitmap rows are padded to 16 bits.
        size_t inStride = size_t((Int64(width) * bpp + 15) / 16 * 2);
        for (int y = 0; y < height; ++y)
            std::memcpy(b->Row(y), static_cast<const Byte*>(bits) + inStride * size_t(y), inStride);
    }
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    TGdiBitmap* sel = SelectedBitmap(dc);
    // A monochrome result comes only from a DC whose selected bitmap is 1-bit. Dead or non-memory
    // DCs get 32 bpp.
    int bpp = sel && sel->BitCount == 1 ? 1 : 32;
    return NewBitmap(width, height, bpp);
}

HBITMAP CreateDIBSection(HDC, const TBitmapInfo& info, UINT usage, void** bits) {
    const TBitmapInfoHeader& h = info.bmiHeader;
    // Cleared first so the caller sees null on every failure path.
    if (bits) *bits = nullptr;
    // A negative height means top-down. INT32_MIN is refused because negating it overflows.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || !ValidBpp(h.biBitCount) ||
        h.biPlanes != 1)
        return nullptr;
    if (h.biCompression != BI_RGB &&
        !(h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32)))
        return nullptr;
    bool topDown = h.biHeight < 0;
    TGdiBitmap* b = NewBitmap(h.biWidth, topDown ? -h.biHeight : h.biHeight, h.biBitCount, topDown);
    if (!b) return nullptr;
    b->DibSection = true;
    // The table is always 2^bpp entries long. Missing entries are black and extra ones are
    // ignored, so 16 colours for an 8-bit DIB leave entries 16-255 at 0. Other usages keep
    // Allocate's default table.
    if (h.biBitCount <= 8 && usage == DIB_RGB_COLORS && !info.bmiColors.empty()) {
        size_t n = std::min(info.bmiColors.size(), size_t(1) << h.biBitCount);
        b->Colors.assign(size_t(1) << h.biBitCount, 0);
        for (size_t i = 0; i < n; ++i) b->Colors[i] = QuadWord(info.bmiColors[i]);
    }
    // The first three colour entries are reinterpreted as raw 32-bit masks for red, green and
    // blue, in the order NativeOf reads them.
    if (h.biCompression == BI_BITFIELDS && info.bmiColors.size() >= 3)
        for (int i = 0; i < 3; ++i) {
            const TRGBQuad& q = info.bmiColors[size_t(i)];
            std::memcpy(&b->Masks[i], &q, 4);
        }
    if (bits) *bits = b->Bits();
    return b;
}

int GetDIBColorTable(HDC dc, UINT start, UINT count, TRGBQuad* colors) {
    TGdiBitmap* b = SelectedBitmap(dc);
    if (!b || !b->HasPalette() || !colors) return 0;
    UINT n = 0;
    // The count is clipped at the table end, so a 16-entry table with start 10 and count 10 copies
    // 6 entries. A start past the end copies none.
    for (; n < count && start + n < b->Colors.size(); ++n) colors[n] = WordQuad(b->Colors[start + n]);
    return int(n);
}

int SetDIBColorTable(HDC dc, UINT start, UINT count, const TRGBQuad* colors) {
    TGdiBitmap* b = SelectedBitmap(dc);
    if (!b || !b->HasPalette() || !colors) return 0;
    UINT n = 0;
    for (; n < count && start + n < b->Colors.size(); ++n) b->Colors[start + n] = QuadWord(colors[n]);
    return int(n);
}

// Unlike CreateDIBSection, this does not check planes, allows BI_BITFIELDS at any valid depth, and
// loads the colour table regardless of usage.
std::unique_ptr<TGdiBitmap> BitmapFromDib(const TBitmapInfo& info, const void* bits, size_t size) {
    const TBitmapInfoHeader& h = info.bmiHeader;
    if (!bits || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || !ValidBpp(h.biBitCount))
        return nullptr;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    int stride = StrideFor(h.biWidth, h.biBitCount);
    // The buffer must cover every 32-bit-padded row. For example, width 3 at 24 bpp gives stride
    // 12, so height 2 needs 24 bytes.
    if (stride == 0 || Int64(stride) * height > Int64(size)) return nullptr;
    auto b = std::make_unique<TGdiBitmap>();
    try {
        b->Allocate(h.biWidth, height, h.biBitCount, h.biHeight < 0);
    } catch (const Exception&) {
        return nullptr;
    }
    // One copy suffices because the new bitmap's stride also comes from StrideFor with the same
    // width and depth. Row order follows the sign of biHeight through the topDown flag.
    std::memcpy(b->Bits(), bits, size_t(stride) * size_t(height));
    if (h.biBitCount <= 8 && !info.bmiColors.empty()) {
        b->Colors.assign(size_t(1) << h.biBitCount, 0);
        for (size_t i = 0; i < info.bmiColors.size() && i < b->Colors.size(); ++i)
            b->Colors[i] = QuadWord(info.bmiColors[i]);
    }
    if (h.biCompression == BI_BITFIELDS && info.bmiColors.size() >= 3)
        for (int i = 0; i < 3; ++i) std::memcpy(&b->Masks[i], &info.bmiColors[size_t(i)], 4);
    return b;
}

int GetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, void* bits, TBitmapInfo& info, UINT usage) {
    if (GetObjectType(bmp) != OBJ_BITMAP) return 0;
    TBitmapInfoHeader& h = info.bmiHeader;
    // Query mode. The header is filled from the bitmap with a positive (bottom-up) height. With
    // null bits the colour table is also returned and the call reports 1. With bits but biBitCount
    // 0, the copy proceeds at the bitmap's own depth.
    if (!bits || h.biBitCount == 0) {
        h.biSize = 40;
        h.biWidth = bmp->Width;
        h.biHeight = bmp->Height;
        h.biPlanes = 1;
        h.biBitCount = Word(bmp->BitCount);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(StrideFor(bmp->Width, bmp->BitCount)) * DWORD(bmp->Height);
        if (!bits && bmp->HasPalette()) {
            info.bmiColors.clear();
            for (std::uint32_t c : bmp->Colors) info.bmiColors.push_back(WordQuad(c));
        }
        if (!bits) return 1;
    }
    int bpp = h.biBitCount;
    // 16 bpp is not offered as an output depth here.
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    // No scaling: the requested width must equal the bitmap's.
    if (h.biWidth != bmp->Width) return 0;
    bool topDown = h.biHeight < 0;
    // The colour table: the bitmap's own when the depth matches, else the standard one.
    TGdiBitmap conv;
    conv.BitCount = bpp;
    conv.SetDefaultColors();
    // For example, a 32 bpp bitmap read at 8 bpp gets the halftone table from SetDefaultColors.
    bool sameTable = bmp->BitCount == bpp && bmp->HasPalette();
    if (sameTable) conv.Colors = bmp->Colors;
    if (bpp <= 8) {
        info.bmiColors.clear();
        for (std::uint32_t c : conv.Colors) info.bmiColors.push_back(WordQuad(c));
    }
    int stride = StrideFor(bmp->Width, bpp);
    UINT done = 0;
    // Lines are counted in DIB order. For a bottom-up request on a 10-row bitmap, start 0 reads
    // bitmap row 9. Output rows are packed at k * stride, and the loop stops at the bitmap's last
    // line.
    for (UINT k = 0; k < lines && start + k < UINT(bmp->Height); ++k, ++done) {
        int y = topDown ? int(start + k) : bmp->Height - 1 - int(start + k);
        Byte* out = static_cast<Byte*>(bits) + size_t(stride) * k;
        // Zeroing the row leaves the padding bytes at zero.
        std::memset(out, 0, size_t(stride));
        const Byte* in = bmp->Row(y);
        // A raw copy needs equal depths plus either the same table or 32 bpp on both sides.
        // Everything else, including 24 to 24, goes through GetColor and the nearest native value
        // in conv.
        if (sameTable || (bmp->BitCount == 32 && bpp == 32)) {
            if (bmp->BitCount == bpp) {
                std::memcpy(out, in, size_t(stride));
                continue;
            }
        }
        for (int x = 0; x < bmp->Width; ++x) WriteNative(out, x, bpp, conv.NativeOf(bmp->GetColor(x, y)));
    }
    // Reports the whole image size, not just the lines copied.
    h.biSizeImage = DWORD(stride) * DWORD(bmp->Height);
    (void)usage;
    return int(done);
}

int SetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, const void* bits, const TBitmapInfo& info, UINT) {
    if (GetObjectType(bmp) != OBJ_BITMAP || !bits) return 0;
    int height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    int stride = StrideFor(info.bmiHeader.biWidth, info.bmiHeader.biBitCount);
    if (stride == 0) return 0;
    // The whole DIB is decoded first, so bits must hold every row the header describes, not just
    // the requested lines.
    auto src = BitmapFromDib(info, bits, size_t(stride) * size_t(height));
    if (!src) return 0;
    // Native values are copied only when they mean the same colour in both bitmaps. Otherwise each
    // pixel is converted through GetColor and SetColor. Columns are clipped to the narrower of the
    // two widths.
    bool sameIndex = src->BitCount == bmp->BitCount && src->HasPalette() && src->Colors == bmp->Colors;
    int w = std::min(src->Width, bmp->Width);
    UINT done = 0;
    for (UINT k = 0; k < lines && int(start + k) < height; ++k, ++done) {
        int dibRow = int(start + k); // counted from the bottom for bottom-up DIBs
        int sy = info.bmiHeader.biHeight < 0 ? dibRow : height - 1 - dibRow;
        int dy = info.bmiHeader.biHeight < 0 ? dibRow : bmp->Height - 1 - dibRow;
        // A row outside the destination is skipped but still counted in the result.
        if (dy < 0 || dy >= bmp->Height) continue;
        for (int x = 0; x < w; ++x) {
            if (sameIndex || (src->BitCount == 32 && bmp->BitCount == 32))
                bmp->SetNative(x, dy, src->GetNative(x, sy));
            else
                bmp->SetColor(x, dy, src->GetColor(x, sy));
        }
    }
    return int(done);
}

} // namespace zrk
