// SPDX-License-Identifier: MIT
#include "platform/graphics/BmpCodec.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <bit>
#include <cstring>

namespace zrk {

namespace {

// Every rejection in the reader goes through here, so a damaged file surfaces as one
// EInvalidGraphic, with the generic message unless a reason is passed.
[[noreturn]] void Bad(const char16_t* why = u"Bitmap image is not valid") {
    throw EInvalidGraphic(why);
}

// Bounds-checked little-endian reads over the whole file.
class TReader {
public:
    TReader(const Byte* d, size_t n) : D(d), N(n) {}
    // Written as len <= N - off rather than off + len <= N, so a huge offset or length cannot wrap
    // around and pass the check.
    bool Has(size_t off, size_t len) const { return off <= N && len <= N - off; }
    std::uint32_t U32(size_t off) const {
        if (!Has(off, 4)) Bad();
        return std::uint32_t(D[off]) | std::uint32_t(D[off + 1]) << 8 | std::uint32_t(D[off + 2]) << 16 |
               std::uint32_t(D[off + 3]) << 24;
    }
    std::uint16_t U16(size_t off) const {
        if (!Has(off, 2)) Bad();
        return std::uint16_t(D[off] | D[off + 1] << 8);
    }
    const Byte* D;
    size_t N;
};

// Caps width times height at 2^28 pixels before anything is allocated.
constexpr Int64 kMaxPixels = Int64(1) << 28;

// Scales the field under mask to 0..255 with rounding; for the 5-bit mask 0x7C00, shift is 10 and
// max is 31, so a field of 16 gives (4080 + 15) / 31 = 132 and a field of 31 gives 255. An empty
// mask yields 0.
int Decode(std::uint32_t p, std::uint32_t mask) {
    if (!mask) return 0;
    int shift = std::countr_zero(mask), width = std::popcount(mask >> shift);
    std::uint64_t v = (p & mask) >> shift, max = (std::uint64_t(1) << width) - 1;
    if (width > 32 || max == 0) return 0;
    return int((v * 255 + max / 2) / max);
}

// Shifts off the trailing zeros and tests that what is left is all ones: 0x07E0 gives 0x3F, and
// 0x3F & 0x40 is 0, so it passes; 0x0500 gives 0x5, and 0x5 & 0x6 is 4, so it fails.
bool Contiguous(std::uint32_t m) {
    if (!m) return true;
    std::uint32_t v = m >> std::countr_zero(m);
    return (v & (v + 1)) == 0;
}

// Decodes RLE8 or RLE4 pairs of count and value, plus escape codes, into the already allocated
// bitmap. Pixels that land outside the image are counted but not stored.
void DecodeRle(const TReader& r, size_t off, size_t len, TGdiBitmap& bmp, bool four) {
    // Rows are bottom-up: y counts from the bottom.  Missing data leaves index 0.
    size_t end = off + len, p = off;
    int x = 0, y = 0, w = bmp.Width, h = bmp.Height;
    auto put = [&](int idx) {
        if (x < w && y < h) bmp.SetNative(x, h - 1 - y, std::uint32_t(idx));
        ++x;
    };
    while (p + 1 < end + 1 && p + 2 <= end) {
        Byte a = r.D[p], b = r.D[p + 1];
        p += 2;
        if (a > 0) {
            // In RLE4 a run alternates the high and the low nibble of b, starting with the high
            // one.
            for (int i = 0; i < a; ++i) put(four ? ((i & 1) ? (b & 0xF) : (b >> 4)) : b);
            continue;
        }
        if (b == 0) {
            x = 0, ++y; // end of line
            if (y >= h) return;
        } else if (b == 1) {
            return; // end of bitmap
        } else if (b == 2) {
            if (p + 2 > end) return;
            // A delta escape moves right and up by the two following bytes without writing
            // anything, so the skipped pixels keep index 0.
            x += r.D[p], y += r.D[p + 1];
            p += 2;
            if (y >= h) return;
        } else {
            // An absolute run of b pixels takes b bytes in RLE8 and half that, rounded up, in
            // RLE4; 5 nibbles need 3 bytes.
            size_t bytes = four ? (size_t(b) + 1) / 2 : b;
            if (p + bytes > end) return;
            for (int i = 0; i < b; ++i)
                put(four ? ((i & 1) ? (r.D[p + size_t(i / 2)] & 0xF) : (r.D[p + size_t(i / 2)] >> 4))
                         : r.D[p + size_t(i)]);
            p += (bytes + 1) & ~size_t(1); // runs are padded to 16 bits
        }
        // Stops decoding once x runs well past the row, beyond what two maximal runs could reach.
        if (x > w + 255 * 2) return;
    }
}

} // namespace

// Builds a 14-byte file header in front of a copy of the data and hands the result to ReadBmp,
// which checks everything again; this function only works out the pixel offset. Core headers give
// bpp at 10 and 3-byte colour entries; the others give bpp at 14 and 4-byte entries.
std::unique_ptr<TGdiBitmap> ReadPackedDib(const Byte* data, size_t size) {
    // The pixels follow the header, its masks and its colour table; the file header that a
    // packed image lacks is put in front with that offset.
    TReader r(data, size);
    std::uint32_t hdr = r.U32(0);
    std::uint64_t bpp, compression = BI_RGB, clrUsed = 0, entry = 4;
    if (hdr == 12) {
        bpp = r.U16(10);
        entry = 3;
    } else {
        if (hdr < 16 || hdr > 1024) Bad();
        bpp = r.U16(14);
        if (hdr >= 20) compression = r.U32(16);
        if (hdr >= 36) clrUsed = r.U32(32);
    }
    // When no colour count is given, an 8-bit image has 256 entries; above 8 bits the table is
    // empty.
    std::uint64_t colours = clrUsed ? clrUsed : (bpp <= 8 ? std::uint64_t(1) << bpp : 0);
    std::uint64_t off = 14 + std::uint64_t(hdr) + colours * entry;
    // Headers shorter than 52 bytes keep the three bit-field masks after the header.
    if (compression == BI_BITFIELDS && hdr < 52) off += 12;
    // The 2^31 limit keeps 14 + size within the 32-bit size field written below.
    if (off > size + std::uint64_t(14) || size > (std::uint64_t(1) << 31)) Bad();
    // Bytes 6 to 9, the reserved fields, stay zero from this initialisation.
    std::string file(14 + size, '\0');
    file[0] = 'B', file[1] = 'M';
    auto put32 = [&](size_t at, std::uint64_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    put32(2, 14 + size);
    put32(10, off);
    std::memcpy(file.data() + 14, data, size);
    return ReadBmp(reinterpret_cast<const Byte*>(file.data()), file.size());
}

std::unique_ptr<TGdiBitmap> ReadBmp(const Byte* data, size_t size) {
    TReader r(data, size);
    // 26 bytes is the file header plus the smallest (core) info header.
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Bad();
    std::uint32_t offBits = r.U32(10);
    std::uint32_t hdr = r.U32(14);
    int width, height, bpp;
    std::uint32_t compression = BI_RGB, clrUsed = 0;
    bool core = hdr == 12;
    if (core) {
        width = r.U16(18);
        // Core headers hold 16-bit sizes; the height is read as signed so that a negative value
        // marks top-down rows.
        height = std::int16_t(r.U16(20));
        bpp = r.U16(24);
        if (r.U16(22) != 1) Bad();
    } else {
        if (hdr < 16 || hdr > 1024 || !r.Has(14, hdr)) Bad();
        width = int(r.U32(18));
        height = int(r.U32(22));
        if (r.U16(26) != 1) Bad();
        bpp = r.U16(28);
        if (hdr >= 20) compression = r.U32(30);
        if (hdr >= 36) clrUsed = r.U32(46);
    }
    // INT32_MIN is rejected because negating it below would overflow.
    if (width <= 0 || height == 0 || height == INT32_MIN) Bad();
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (Int64(width) * height > kMaxPixels) Bad(u"Bitmap image is too large");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Bad();
    bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    // Values above BI_BITFIELDS, such as embedded JPEG or PNG, are rejected, as are RLE files
    // stored top-down.
    if ((compression == BI_RLE8 && bpp != 8) || (compression == BI_RLE4 && bpp != 4) ||
        (compression == BI_BITFIELDS && bpp != 16 && bpp != 32) || compression > BI_BITFIELDS ||
        (rle && topDown))
        Bad();

    // after tracks where the colour table starts: just past the info header, plus 12 bytes when
    // the masks follow it.
    size_t after = 14 + size_t(hdr);
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == BI_BITFIELDS) {
        size_t mo = hdr >= 52 ? 14 + 40 : after; // V2+ headers carry the masks inside
        for (int i = 0; i < 3; ++i) masks[i] = r.U32(mo + size_t(i) * 4);
        // Headers of 56 bytes or more also carry an alpha mask.
        if (hdr >= 56) masks[3] = r.U32(14 + 52);
        if (hdr < 52) after += 12;
        for (std::uint32_t m : masks)
            if (!Contiguous(m)) Bad();
    } else if (bpp == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 with the blue
        // byte lowest.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }

    // Uncompressed pixel data must be there before anything is allocated for it.
    int stride = StrideFor(width, bpp);
    if (stride == 0 || offBits >= size) Bad();
    // RLE data has no fixed size; DecodeRle bounds its own reads by the end of the file instead.
    if (!rle && !r.Has(offBits, size_t(stride) * size_t(height))) Bad();

    auto bmp = std::make_unique<TGdiBitmap>();
    int outBpp = bpp;
    bool convert32 = false;
    // Only 32-bit images whose masks differ from the standard layout are unpacked pixel by pixel;
    // the others are copied row by row.
    if (bpp == 32 && (masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF)) convert32 = true;
    bmp->Allocate(width, height, outBpp);

    if (bpp <= 8) {
        size_t entry = core ? 3 : 4;
        size_t count = clrUsed ? clrUsed : (size_t(1) << bpp);
        // The table is read from after, not from offBits, and at most 2^bpp of its entries are
        // kept; unused slots stay 0.
        if (count > 256) Bad();
        if (!r.Has(after, count * entry)) Bad();
        bmp->Colors.assign(size_t(1) << bpp, 0);
        for (size_t i = 0; i < count && i < bmp->Colors.size(); ++i) {
            const Byte* q = data + after + i * entry;
            // Each entry keeps the file's byte order, blue in the low byte; the fourth byte of a
            // 4-byte entry is dropped.
            bmp->Colors[i] = std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16;
        }
    } else if (bpp == 16) {
        bmp->Masks[0] = masks[0], bmp->Masks[1] = masks[1], bmp->Masks[2] = masks[2];
        if (!masks[0] && !masks[1] && !masks[2]) Bad();
    }

    if (rle) {
        DecodeRle(r, offBits, size - offBits, *bmp, compression == BI_RLE4);
        return bmp;
    }
    for (int y = 0; y < height; ++y) {
        // Files are bottom-up unless the height was negative; with height 3, output row 0 comes
        // from file row 2.
        const Byte* src = data + offBits + size_t(stride) * size_t(topDown ? y : height - 1 - y);
        Byte* dst = bmp->Row(y);
        if (!convert32) {
            std::memcpy(dst, src, size_t(StrideFor(width, bpp)));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            // memcpy avoids an unaligned 32-bit load from the file bytes.
            std::memcpy(&p, src + size_t(x) * 4, 4);
            std::uint32_t v = std::uint32_t(Decode(p, masks[2])) | std::uint32_t(Decode(p, masks[1])) << 8 |
                              std::uint32_t(Decode(p, masks[0])) << 16 |
                              std::uint32_t(Decode(p, masks[3])) << 24;
            std::memcpy(dst + size_t(x) * 4, &v, 4);
        }
    }
    return bmp;
}

void WriteBmp(const TGdiBitmap& bmp, TStream& out) {
    int bpp = bmp.BitCount;
    // Only a green mask of 0x07E0 (5-6-5) is written with bit fields; other 16-bit images are
    // stored as plain 5-5-5.
    bool fields = bpp == 16 && bmp.Masks[1] == 0x07E0;
    size_t colors = bpp <= 8 ? (size_t(1) << bpp) : 0;
    std::uint32_t stride = std::uint32_t(StrideFor(bmp.Width, bpp));
    std::uint32_t image = stride * std::uint32_t(bmp.Height);
    // With a full palette and no masks, an 8-bit image gives 14 + 40 + 1024 = 1078.
    std::uint32_t offBits = 14 + 40 + std::uint32_t(colors * 4) + (fields ? 12 : 0);
    out.WriteBuffer("BM", 2);
    out.WriteDWord(offBits + image);
    out.WriteDWord(0);
    out.WriteDWord(offBits);
    out.WriteDWord(40);
    out.WriteDWord(std::uint32_t(bmp.Width));
    // A positive height declares bottom-up rows, matching the reversed row order written below.
    out.WriteDWord(std::uint32_t(bmp.Height));
    out.WriteWord(1);
    out.WriteWord(Word(bpp));
    out.WriteDWord(fields ? BI_BITFIELDS : BI_RGB);
    out.WriteDWord(image);
    out.WriteDWord(3780); // 96 dpi
    out.WriteDWord(3780);
    out.WriteDWord(std::uint32_t(colors));
    out.WriteDWord(0);
    if (fields) {
        out.WriteDWord(bmp.Masks[0]);
        out.WriteDWord(bmp.Masks[1]);
        out.WriteDWord(bmp.Masks[2]);
    }
    // Always writes 2^bpp entries; entries the bitmap lacks are written as 0, and the top byte is
    // cleared.
    for (size_t i = 0; i < colors; ++i) out.WriteDWord(i < bmp.Colors.size() ? bmp.Colors[i] & 0xFFFFFF : 0);
    for (int y = bmp.Height - 1; y >= 0; --y) out.WriteBuffer(bmp.Row(y), stride);
}

} // namespace zrk

namespace zrk {

bool SaveDCToBmpFile(HDC dc, const String& fileName) {
    // Only a DC whose current bitmap object reports OBJ_BITMAP is treated as a TGdiBitmap.
    TGdiBitmap* s = GetObjectType(GetCurrentObject(dc, OBJ_BITMAP)) == OBJ_BITMAP
                        ? static_cast<TGdiBitmap*>(GetCurrentObject(dc, OBJ_BITMAP))
                        : nullptr;
    if (!s || s->Width == 0) return false;
    // The whole file is built in memory before SaveToFile is called.
    TMemoryStream m;
    WriteBmp(*s, m);
    m.SaveToFile(fileName);
    return true;
}

} // namespace zrk
