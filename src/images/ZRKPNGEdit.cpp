// SPDX-License-Identifier: MIT
// Pixel access and the editing operations of the PNG picture.
#include "images/ZRKPNGObject.h"

#include <cmath>
#include <cstring>

namespace zrk {

namespace {
TColorRef QuadToColor(const TZRKRGBQuad& q) {
    return RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The grey ramp index of a grey sample as the image holds it (2-bit samples are widened).
int GreyIndex(int sample, int bitDepth) {
    return bitDepth == 2 ? sample * 5 : sample;
}

// Returns the index of the entry with the smallest squared RGB distance to c. On a tie the lower
// index wins because only a strictly smaller distance replaces the best, and an empty table gives
// 0.
int NearestEntry(const std::vector<TZRKRGBQuad>& pal, TColorRef c) {
    int best = 0;
    // -1 marks that no entry has been measured yet, so the first entry always becomes the first
    // best.
    long bestDist = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
        long dr = long(pal[i].rgbRed) - PngRValue(c), dg = long(pal[i].rgbGreen) - PngGValue(c),
             db = long(pal[i].rgbBlue) - PngBValue(c);
        long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) best = int(i), bestDist = d;
    }
    return best;
}
} // namespace

// Reads pixel x of a row packed b bits per pixel, leftmost pixel in the high bits of each byte; b
// of 8 reads a whole byte. For b = 2 and x = 5: per = 4, the byte is row[1] and shift = 8 - 2 - 2
// = 4, so bits 5 and 4 hold the value.
int TZRKPNGObject::PackedValue(const Byte* row, int x, int b) noexcept {
    if (b == 8) return row[x];
    const int per = 8 / b;
    const int shift = 8 - b - b * (x % per);
    return (row[x / per] >> shift) & ((1 << b) - 1);
}

// Writes value into the bit field PackedValue reads and leaves the other pixels of that byte
// untouched. Bits of value above b are dropped by the mask, so 5 written at b = 2 stores 1.
void TZRKPNGObject::SetPackedValue(Byte* row, int x, int b, int value) noexcept {
    if (b == 8) {
        row[x] = Byte(value);
        return;
    }
    const int per = 8 / b;
    const int shift = 8 - b - b * (x % per);
    const int mask = ((1 << b) - 1) << shift;
    Byte& byte = row[x / per];
    byte = Byte((byte & ~mask) | ((value << shift) & mask));
}

// Types 0 and 2 can key only one colour, so a tRNS chunk means bit transparency. A palette is bit
// or partial as the chunk reports, and types 4 and 6 carry alpha per pixel.
TZRKPNGTransparencyMode TZRKPNGObject::TransparencyMode() const {
    if (!HasHeader()) return ptmNone;
    const auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
    switch (Header().IHDRData.ColorType) {
    case 0:
    case 2:
        return trns ? ptmBit : ptmNone;
    case 3:
        return trns ? (trns->BitTransparency() ? ptmBit : ptmPartial) : ptmNone;
    case 4:
    case 6:
        return ptmPartial;
    default:
        return ptmNone;
    }
}

TColorRef TZRKPNGObject::TransparentColor() const {
    const auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
    if (!trns) return 0;
    const auto& h = Header();
    switch (h.IHDRData.ColorType) {
    case 0: {
        // The grey key is turned into a colour through the image's own palette, at its ramp index.
        const size_t i = size_t(GreyIndex(trns->KeySample(0), h.IHDRData.BitDepth));
        return i < h.Palette.size() ? QuadToColor(h.Palette[i]) : 0;
    }
    case 2:
        // Raw key samples go through GammaTable so that the key is in the displayed values the
        // pixels hold.
        return RGBColor(GammaTable[trns->KeySample(0)], GammaTable[trns->KeySample(1)],
                        GammaTable[trns->KeySample(2)]);
    case 3:
        // The first fully transparent palette entry (tRNS value 0) gives the colour; a palette
        // with none gives 0.
        for (size_t i = 0; i < h.Palette.size() && i < 256; ++i)
            if (trns->PaletteValues[i] == 0) return QuadToColor(h.Palette[i]);
        return 0;
    default:
        return 0;
    }
}

// Types 4 and 6 already carry alpha per pixel, so a key colour raises an error for them. Otherwise
// a tRNS chunk is created if absent and given the colour.
void TZRKPNGObject::SetTransparentColor(TColorRef color) {
    if (!HasHeader()) return;
    const int type = Header().IHDRData.ColorType;
    if (type == 4 || type == 6) RaiseError<EZRKPNGCannotChangeTransparent>(PngMsg::CannotChangeTransparent);
    auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
    if (!trns) trns = FChunkList.Add<TZRKPNGChunktRNS>();
    trns->SetTransparentColor(color);
    Changed();
}

// Turns key or palette transparency into graded alpha. A palette image keeps its pixels and gets a
// tRNS table with every entry opaque. Grey and RGB images are rebuilt as types 4 and 6 with an
// alpha buffer, and other types are left as they are.
void TZRKPNGObject::CreateAlpha() {
    auto& h = Header();
    const int type = h.IHDRData.ColorType;
    if (type == 3) {
        auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
        if (!trns) trns = FChunkList.Add<TZRKPNGChunktRNS>();
        trns->PaletteValues.fill(255);
        // One value per palette index the bit depth can address: 4 bits give 16 entries.
        trns->SetDataSize(size_t(1) << h.IHDRData.BitDepth);
        trns->SetBitTransparency(false);
        Changed();
        return;
    }
    if (type != 0 && type != 2) return;
    auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
    // The key colour is read here, before the palette and colour type change below, because
    // TransparentColor looks both up in the header.
    const TColorRef key = TransparentColor();
    const int w = Width(), ht = Height();
    // Keep the old image while the new one is made in the wider format.
    TZRKPNGBuffer oldData = std::move(h.ImageData);
    std::vector<TZRKRGBQuad> oldPal = std::move(h.Palette);
    // Stride and bits per pixel of the old layout are captured before the header changes, since
    // the new colour type and depth alter them.
    const Int64 oldStride = h.BytesPerRow;
    const int oldBits = h.BitsPerPixel();
    h.IHDRData.ColorType = Byte(type == 0 ? 4 : 6);
    // Grey depths under 8 are widened to 8, since the PNG standard gives the alpha colour types no
    // depth below 8.
    if (h.IHDRData.BitDepth < 8) h.IHDRData.BitDepth = 8;
    h.PrepareImageData();
    for (int y = 0; y < ht; ++y) {
        const Byte* src = oldData.get() + size_t(oldStride) * size_t(y);
        Byte* dst = h.Scanline(y);
        Byte* alpha = h.AlphaScanline(y);
        for (int x = 0; x < w; ++x) {
            TColorRef c;
            if (type == 0) {
                // For oldBits = 4 and v = 10 the new sample is (2550 + 7) / 15 = 170; adding half
                // the divisor rounds to nearest.
                const int v = PackedValue(src, x, oldBits);
                // The 8-bit sample of that grey level; the new ramp maps it to the same colour.
                dst[x] = Byte(oldBits == 8 ? v : (v * 255 + ((1 << oldBits) - 1) / 2) / ((1 << oldBits) - 1));
                // The colour compared with the key comes from the old grey palette, the same
                // source TransparentColor used for the key.
                c = size_t(v) < oldPal.size() ? QuadToColor(oldPal[size_t(v)]) : 0;
            } else {
                std::memcpy(dst + 3 * x, src + 3 * x, 3);
                // Stored RGB bytes are in blue, green, red order, so the colour is built from them
                // reversed.
                c = RGBColor(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
            // Only pixels exactly equal to the key become fully transparent; without a tRNS chunk
            // every pixel is opaque.
            alpha[x] = trns && c == key ? 0 : 255;
        }
    }
    // The key now lives in the alpha buffer, so the tRNS chunk is dropped.
    if (trns) FChunkList.RemoveChunk(trns);
    Changed();
}

// Types 4 and 6 fall back to 0 and 2 by dropping the alpha buffer. The colour rows stay as they
// are, since alpha is held apart from them. Other types lose their tRNS chunk, if any.
void TZRKPNGObject::RemoveTransparency() {
    auto& h = Header();
    const int type = h.IHDRData.ColorType;
    if (type == 4 || type == 6) {
        h.IHDRData.ColorType = Byte(type == 4 ? 0 : 2);
        h.ImageAlpha.reset();
    } else if (auto* trns = FChunkList.Find<TZRKPNGChunktRNS>()) {
        FChunkList.RemoveChunk(trns);
    }
    Changed();
}

// Out-of-range coordinates give 0. Grey samples are scaled to 8 bits before GammaTable: a 1-bit 1
// becomes 255 and a 4-bit 10 becomes 170, while 8-bit samples index it directly.
TColorRef TZRKPNGObject::Pixel(int x, int y) const {
    const auto& h = Header();
    if (x < 0 || y < 0 || x >= int(h.IHDRData.Width) || y >= int(h.IHDRData.Height)) return 0;
    const Byte* row = h.Scanline(y);
    const int b = h.BitsPerPixel();
    switch (h.IHDRData.ColorType) {
    case 0: {
        const int v = PackedValue(row, x, b);
        const Byte g = GammaTable[b == 1 ? (v ? 255 : 0) : b == 4 ? v * 17 : v];
        return RGBColor(g, g, g);
    }
    case 3: {
        // The colour table already holds the displayed colours.
        const size_t v = size_t(PackedValue(row, x, b));
        return v < h.Palette.size() ? QuadToColor(h.Palette[v]) : 0;
    }
    case 4:
        // Type 4 holds one grey byte per pixel in the colour rows; its alpha sits in the separate
        // buffer.
        return RGBColor(row[x], row[x], row[x]);
    default:
        // The remaining types store three bytes per pixel in blue, green, red order.
        return RGBColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
}

// Ignores out-of-range coordinates. Grey and palette images can only take a colour from their
// table, so the nearest entry's index is stored. Type 4 stores the red channel as its grey value,
// and the other types store blue, green, red. No Changed call is made.
void TZRKPNGObject::SetPixel(int x, int y, TColorRef color) {
    auto& h = Header();
    if (x < 0 || y < 0 || x >= int(h.IHDRData.Width) || y >= int(h.IHDRData.Height)) return;
    Byte* row = h.Scanline(y);
    switch (h.IHDRData.ColorType) {
    case 0:
    case 3:
        SetPackedValue(row, x, h.BitsPerPixel(), NearestEntry(h.Palette, color));
        break;
    case 4:
        row[x] = PngRValue(color);
        break;
    default:
        row[3 * x] = PngBValue(color);
        row[3 * x + 1] = PngGValue(color);
        row[3 * x + 2] = PngRValue(color);
        break;
    }
}

// Returns nullptr for a row outside 0 to Height - 1, which callers have to test for.
Byte* TZRKPNGObject::Scanline(int row) const {
    const auto& h = Header();
    return row >= 0 && row < int(h.IHDRData.Height) ? h.Scanline(row) : nullptr;
}

Byte* TZRKPNGObject::AlphaScanline(int row) const {
    const auto& h = Header();
    return row >= 0 && row < int(h.IHDRData.Height) ? h.AlphaScanline(row) : nullptr;
}

// Returns a copy of the table, or an empty one without a header, where Header would raise.
std::vector<TZRKRGBQuad> TZRKPNGObject::Palette() const {
    return HasHeader() ? Header().Palette : std::vector<TZRKRGBQuad>();
}

// Only entries present in both tables are replaced. The image's table never changes size, so extra
// given entries are ignored and missing ones keep their colours.
void TZRKPNGObject::SetPalette(const std::vector<TZRKRGBQuad>& palette) {
    auto& h = Header();
    if (!h.HasPalette) return;
    for (size_t i = 0; i < h.Palette.size() && i < palette.size(); ++i) h.Palette[i] = palette[i];
    Changed();
}

void TZRKPNGObject::Resize(int cx, int cy) {
    // Width and height must each lie in 1 to 65535.
    if (cx < 1 || cy < 1 || cx > 65535 || cy > 65535)
        RaiseError<EZRKPNGInvalidNewSize>(PngMsg::InvalidNewSize);
    auto& h = Header();
    const int oldW = int(h.IHDRData.Width), oldH = int(h.IHDRData.Height);
    const Int64 oldStride = h.BytesPerRow;
    // New rows are padded to whole 4-byte words: 24 bits per pixel and cx = 5 give (120 + 31) / 32
    // * 4 = 16 bytes.
    const Int64 stride = ((Int64(h.BitsPerPixel()) * cx + 31) / 32) * 4;
    TZRKPNGBuffer data = AllocPngBuffer(UInt64(stride) * UInt64(cy));
    // Each kept row is copied up to the shorter stride, which cuts pixels off on the right when
    // narrowing; rows past the old height are not copied into.
    const size_t rowCopy = size_t(std::min(stride, oldStride));
    for (int y = 0; y < std::min(cy, oldH); ++y)
        std::memcpy(data.get() + size_t(stride) * size_t(y), h.Scanline(y), rowCopy);
    if (h.ImageAlpha) {
        TZRKPNGBuffer alpha = AllocPngBuffer(UInt64(cx) * UInt64(cy));
        // Alpha of any area added by growing starts fully opaque.
        std::memset(alpha.get(), 255, size_t(cx) * size_t(cy));
        for (int y = 0; y < std::min(cy, oldH); ++y)
            std::memcpy(alpha.get() + size_t(cx) * size_t(y), h.AlphaScanline(y), size_t(std::min(cx, oldW)));
        h.ImageAlpha = std::move(alpha);
    }
    // The header fields change only after both buffers are built, because the copies above read
    // through the header's old buffers and layout.
    h.ImageData = std::move(data);
    h.IHDRData.Width = Cardinal(cx);
    h.IHDRData.Height = Cardinal(cy);
    h.BytesPerRow = stride;
    Changed();
}

// Rotates by angle radians into a bounding box large enough for the turned picture; images of
// other colour types than 6 return untouched. For w = 100, ht = 50 and angle = pi / 2 the new size
// is 50 by 100.
void TZRKPNGObject::Rotate(double angle, TZRKPNGPoint oldCenter, TZRKPNGPoint* newCenter) {
    auto& h = Header();
    if (h.IHDRData.ColorType != 6) return;
    const int w = Width(), ht = Height();
    const double s = std::sin(angle), c = std::cos(angle);
    const int w2 = std::max(1, std::abs(int(std::lround(ht * s))) + std::abs(int(std::lround(w * c))));
    const int h2 = std::max(1, std::abs(int(std::lround(w * s))) + std::abs(int(std::lround(ht * c))));
    // newCenter gets oldCenter's place after the turn: its distance d from the old middle is kept
    // and its direction (u, v) is turned by the angle around the new middle. A point less than a
    // pixel away uses direction (1, 0) so that no zero distance is divided by.
    if (newCenter) {
        const double dx = oldCenter.X - w / 2, dy = oldCenter.Y - ht / 2;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double u = d < 1 ? 1 : dx / d, v = d < 1 ? 0 : dy / d;
        newCenter->X = w2 / 2 + int(std::lround(d * (u * c - v * s)));
        newCenter->Y = h2 / 2 - int(std::lround(d * (u * s + v * c)));
    }
    // When the longest side times the angle is at most 1, no corner moves by more than about a
    // pixel and the image is left unchanged; newCenter has still been set.
    if (std::max(w, ht) * std::fabs(angle) <= 1) return;
    // Colour rows hold 24 bits per pixel, and alpha has its own buffer of one byte per pixel.
    const Int64 stride = ((Int64(24) * w2 + 31) / 32) * 4;
    TZRKPNGBuffer data = AllocPngBuffer(UInt64(stride) * UInt64(h2));
    TZRKPNGBuffer alpha = AllocPngBuffer(UInt64(w2) * UInt64(h2));
    for (int y = 0; y < h2; ++y) {
        Byte* dst = data.get() + size_t(stride) * size_t(y);
        Byte* da = alpha.get() + size_t(w2) * size_t(y);
        // x2 and y2 are doubled offsets of the pixel centre from the new middle, so half-pixel
        // centres stay integral: with h2 = 4, rows 0 to 3 give -3, -1, 1 and 3.
        const int y2 = 2 * y - h2 + 1;
        for (int x = 0; x < w2; ++x) {
            const int x2 = 2 * x - w2 + 1;
            // The doubled offset is turned back by the angle and shifted by w - 1 and ht - 1 into
            // doubled source coordinates.
            int sx = int(std::lround(x2 * c - y2 * s)) + w - 1,
                sy = int(std::lround(x2 * s + y2 * c)) + ht - 1;
            // Halve rounding towards zero, as integer division of the mapping does.
            sx /= 2, sy /= 2;
            int fx = x, fy = y; // without a source pixel: the picture's own pixel there
            // A target pixel outside the original picture that has no source pixel is skipped and
            // left as allocated.
            if (sx >= 0 && sy >= 0 && sx < w && sy < ht)
                fx = sx, fy = sy;
            else if (x >= w || y >= ht)
                continue;
            std::memcpy(dst + 3 * x, h.Scanline(fy) + 3 * fx, 3);
            da[x] = h.AlphaScanline(fy)[fx];
        }
    }
    // Buffers and size are swapped in together, after every source pixel has been read from the
    // old ones.
    h.ImageData = std::move(data);
    h.ImageAlpha = std::move(alpha);
    h.IHDRData.Width = Cardinal(w2);
    h.IHDRData.Height = Cardinal(h2);
    h.BytesPerRow = stride;
    Changed();
}

// Copies png's alpha into this picture's alpha buffer, row y into row y, shifted right by
// dest.Left. Only png's colour type is checked, and nothing is copied unless both pictures have
// alpha buffers.
void TZRKPNGObject::MaskRect(TZRKPNGRect dest, const TZRKPNGObject& png) {
    const auto& src = png.Header();
    if (src.IHDRData.ColorType != 4 && src.IHDRData.ColorType != 6)
        RaiseError<EZRKPNGDifferentBitDepth>(PngMsg::DifferentBitDepth);
    auto& h = Header();
    if (png.Width() > Width() || png.Height() > Height())
        RaiseError<EZRKPNGInvalidSourceSize>(PngMsg::InvalidSourceSize);
    if (!h.ImageAlpha || !src.ImageAlpha) return;
    // A negative dest.Left clips the source on the left: dest.Left = -3 gives left = 0, skip = 3,
    // and n shrinks by 3. n also stops at this picture's right edge.
    const int left = std::max(0, dest.Left);
    const int skip = left - dest.Left;
    const int n = std::min(png.Width() - skip, Width() - left);
    if (n <= 0) return;
    for (int y = 0; y < png.Height(); ++y)
        std::memcpy(h.AlphaScanline(y) + left, src.AlphaScanline(y) + skip, size_t(n));
    Changed();
}

// Copies pixel by pixel and skips each pixel outside either picture, so both rectangles may stick
// out of their pictures.
void TZRKPNGObject::CopyRect(TZRKPNGRect dest, const TZRKPNGObject& png, TZRKPNGRect source) {
    const auto& src = png.Header();
    auto& h = Header();
    // Rows are copied byte for byte, so both images must hold pixels the same way.
    if (src.IHDRData.BitDepth != h.IHDRData.BitDepth || src.BitsPerPixel() != h.BitsPerPixel())
        RaiseError<EZRKPNGDifferentBitDepth>(PngMsg::DifferentBitDepth);
    if (source.Width() > Width() || source.Height() > Height())
        RaiseError<EZRKPNGInvalidSourceSize>(PngMsg::InvalidSourceSize);
    const int b = h.BitsPerPixel();
    for (int j = 0; j < source.Height(); ++j) {
        const int sy = source.Top + j, dy = dest.Top + j;
        if (sy < 0 || sy >= png.Height() || dy < 0 || dy >= Height()) continue;
        const Byte* srow = src.Scanline(sy);
        Byte* drow = h.Scanline(dy);
        const Byte* sa = src.AlphaScanline(sy);
        Byte* da = h.AlphaScanline(dy);
        for (int i = 0; i < source.Width(); ++i) {
            const int sx = source.Left + i, dx = dest.Left + i;
            if (sx < 0 || sx >= png.Width() || dx < 0 || dx >= Width()) continue;
            // 24-bit pixels are copied as three bytes; packed ones go through their bit fields so
            // that neighbours in the same byte stay intact.
            if (b == 24)
                std::memcpy(drow + 3 * dx, srow + 3 * sx, 3);
            else
                SetPackedValue(drow, dx, b, PackedValue(srow, sx, b));
            // Alpha is copied only when both pictures have an alpha row.
            if (sa && da) da[dx] = sa[sx];
        }
    }
    Changed();
}

bool TZRKPNGObject::HasPixelInformation() const {
    return FChunkList.Find<TZRKPNGChunkpHYs>() != nullptr;
}

// Creates the pHYs chunk with metre units when absent, so getting the reference may change the
// chunk list; Add raises if the list lacks its IHDR or IEND chunk.
TZRKPNGChunkpHYs& TZRKPNGObject::PixelInformation() {
    auto* chunk = FChunkList.Find<TZRKPNGChunkpHYs>();
    if (!chunk) {
        chunk = FChunkList.Add<TZRKPNGChunkpHYs>();
        chunk->UnitType = utMeter;
    }
    return *chunk;
}

// Scales the pixel size by screen pixels per metre over the picture's pixels per unit. At 254 ppi
// the screen has 10000 per metre, so PPUnitX = 5000 turns a width of 1000 into 2000. Results are
// truncated.
TZRKPNGPoint TZRKPNGObject::PixelInformationSize(double screenPpiX, double screenPpiY) const {
    const int w = Width(), ht = Height();
    const auto* phys = FChunkList.Find<TZRKPNGChunkpHYs>();
    // A physical size of 0 pixels per unit says nothing: the picture keeps its pixel size.
    if (!phys || phys->PPUnitX == 0 || phys->PPUnitY == 0 || screenPpiX <= 0 || screenPpiY <= 0)
        return {w, ht};
    // 0.0254 metres per inch turn pixels per inch into pixels per metre.
    const double ppmX = screenPpiX / 0.0254, ppmY = screenPpiY / 0.0254;
    return {int(std::trunc(w / (phys->PPUnitX / ppmX))), int(std::trunc(ht / (phys->PPUnitY / ppmY)))};
}

// Rebuilds the picture from raw bitmap rows. Depths below 16 become a palette image of the same
// depth, 32 bits become type 6, and 16 or 24 bits become type 2 with 8-bit samples.
void TZRKPNGObject::AssignBitmap(const TZRKPNGBitmapBits& bmp, bool transparent, TColorRef transparentColor) {
    const int bpp = bmp.BitsPerPixel;
    const int w = bmp.Width, ht = std::abs(bmp.Height);
    if ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || !bmp.Bits)
        RaiseError<EZRKPNGInvalidSpec>(PngMsg::InvalidSpec);
    if (w < 1 || ht < 1 || w > 65535 || ht > 65535) RaiseError<EZRKPNGInvalidNewSize>(PngMsg::InvalidNewSize);
    // A Stride of 0 means rows padded to whole 4-byte words.
    const Int64 stride = bmp.Stride ? bmp.Stride : ((Int64(bpp) * w + 31) / 32) * 4;
    Clear();
    const int type = bpp < 16 ? 3 : bpp == 32 ? 6 : 2;
    // BeingCreated lets Add put critical chunks into the emptied list. IEND goes in first, IHDR
    // then takes index 0, PLTE and tRNS come after it, and IDAT goes before IEND.
    BeingCreated = true;
    FChunkList.Add<TZRKPNGChunkIEND>();
    auto* h = FChunkList.Add<TZRKPNGChunkIHDR>();
    h->IHDRData.Width = Cardinal(w);
    h->IHDRData.Height = Cardinal(ht);
    h->IHDRData.BitDepth = Byte(bpp < 16 ? bpp : 8);
    h->IHDRData.ColorType = Byte(type);
    h->PrepareImageData();
    if (type == 3) {
        // The palette gets one entry per index, 256 for 8 bits; entries the bitmap's table lacks
        // stay zeroed.
        FChunkList.Add<TZRKPNGChunkPLTE>()->SetCount(1 << bpp);
        std::fill(h->Palette.begin(), h->Palette.end(), TZRKRGBQuad{});
        for (size_t i = 0; i < h->Palette.size() && i < bmp.ColorTable.size(); ++i)
            h->Palette[i] = bmp.ColorTable[i];
    }
    // An alpha-carrying bitmap has no key colour; its fourth bytes say what is transparent.
    TZRKPNGChunktRNS* trns = transparent && type != 6 ? FChunkList.Add<TZRKPNGChunktRNS>() : nullptr;
    FChunkList.Add<TZRKPNGChunkIDAT>();
    BeingCreated = false;

    // If every alpha byte of a 32-bit bitmap is 0, the bytes are taken as unused and the image is
    // made opaque.
    bool anyAlpha = false;
    if (bpp == 32)
        for (int y = 0; y < ht && !anyAlpha; ++y) {
            const Byte* s = bmp.Bits + size_t(stride) * size_t(y);
            for (int x = 0; x < w; ++x)
                if (s[4 * x + 3]) {
                    anyAlpha = true;
                    break;
                }
        }
    for (int y = 0; y < ht; ++y) {
        // Rows are read bottom up unless the bitmap is marked top down or has a negative height.
        const int sy = bmp.TopDown || bmp.Height < 0 ? y : ht - 1 - y;
        const Byte* s = bmp.Bits + size_t(stride) * size_t(sy);
        Byte* d = h->Scanline(y);
        Byte* a = h->AlphaScanline(y);
        switch (bpp) {
        case 16:
            for (int x = 0; x < w; ++x) {
                const int v = s[2 * x] | s[2 * x + 1] << 8;
                // Pixels are 5-5-5, and each 5-bit value is widened by repeating its top bits: 31
                // gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                d[3 * x] = Byte(b << 3 | b >> 2), d[3 * x + 1] = Byte(g << 3 | g >> 2),
                      d[3 * x + 2] = Byte(r << 3 | r >> 2);
            }
            break;
        case 24:
            std::memcpy(d, s, size_t(w) * 3);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                std::memcpy(d + 3 * x, s + 4 * x, 3);
                a[x] = anyAlpha ? s[4 * x + 3] : 255;
            }
            break;
        default:
            // Palette bitmaps pack pixels high bits first like the picture rows, so rows are
            // copied raw up to the shorter stride.
            std::memcpy(d, s, size_t(std::min<Int64>(stride, h->BytesPerRow)));
            break;
        }
    }
    if (trns) trns->SetTransparentColor(transparentColor);
    Changed();
}

// Returns width * height * 4 bytes in blue, green, red, alpha order. Palette images are expanded
// through their table, where an index past its end gives colour 0. Images without an alpha buffer
// get alpha 0 here.
std::vector<Byte> TZRKPNGObject::ToBGRA32() const {
    const auto& h = Header();
    const int w = Width(), ht = Height();
    std::vector<Byte> out(size_t(w) * size_t(ht) * 4, 0);
    for (int y = 0; y < ht; ++y) {
        const Byte* row = h.Scanline(y);
        const Byte* a = h.AlphaScanline(y);
        Byte* o = out.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            if (h.HasPalette) {
                const size_t v = size_t(PackedValue(row, x, h.BitsPerPixel()));
                const TZRKRGBQuad q = v < h.Palette.size() ? h.Palette[v] : TZRKRGBQuad{};
                o[0] = q.rgbBlue, o[1] = q.rgbGreen, o[2] = q.rgbRed;
            } else {
                std::memcpy(o, row + 3 * x, 3);
            }
            o[3] = a ? a[x] : 0;
        }
    }
    return out;
}

std::vector<Byte> TZRKPNGObject::ToRGBA() const {
    const auto& h = Header();
    // Starts from ToBGRA32 and swaps blue and red. Without an alpha buffer it replaces the zero
    // alpha by transparency mode: 0 for the key colour in bit mode, the tRNS value of the pixel's
    // index in partial mode, otherwise 255.
    std::vector<Byte> out = ToBGRA32();
    const TZRKPNGTransparencyMode mode = TransparencyMode();
    const TColorRef key = TransparentColor();
    const auto* trns = FChunkList.Find<TZRKPNGChunktRNS>();
    const int w = Width();
    for (size_t i = 0; i < out.size(); i += 4) {
        std::swap(out[i], out[i + 2]);
        if (h.ImageAlpha) continue;
        Byte a = 255;
        // After the swap out[i] is red, matching RGBColor's argument order.
        if (mode == ptmBit && RGBColor(out[i], out[i + 1], out[i + 2]) == key)
            a = 0;
        else if (mode == ptmPartial && trns) {
            // The byte offset maps back to a pixel: with w = 10, i = 96 gives p = 24, so y = 2 and
            // x = 4.
            const size_t p = i / 4;
            const int y = int(p / size_t(w)), x = int(p % size_t(w));
            a = trns->PaletteValues[size_t(PackedValue(h.Scanline(y), x, h.BitsPerPixel()))];
        }
        out[i + 3] = a;
    }
    return out;
}

} // namespace zrk
