// SPDX-License-Identifier: MIT
#include "platform/graphics/ImageFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Raster.h"

#include <zlib.h>

#include <vector>

namespace zrk {

namespace {

// Writes bitmaps and canvas surfaces to image files: PNG when the name ends in ".png" in any case,
// BMP otherwise. The image is encoded into a memory stream first and the file is created only
// afterwards, so a failed encoding leaves an existing file untouched. The PNG writer always emits
// 8-bit RGB with no alpha. The pixels go into a single zlib-compressed IDAT chunk, and Put32 and
// Chunk write the chunk fields in big-endian order.
void Put32(std::vector<Byte>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(Byte(x >> s));
}

// Length, type, data and the CRC of type and data.
void Chunk(std::vector<Byte>& out, const char* type, const std::vector<Byte>& data) {
    Put32(out, std::uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, which is why start is taken after the
    // length is written.
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    Put32(out, std::uint32_t(crc));
}

bool EndsWithPng(const String& fileName) {
    String lower = LowerCase(fileName);
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, u".png") == 0;
}

void SaveImage(const TGdiBitmap& bmp, const String& fileName) {
    if (bmp.Width <= 0 || bmp.Height <= 0 || !bmp.Bits()) throw EInvalidGraphic(u"No image to save");
    TMemoryStream data;
    if (EndsWithPng(fileName))
        WritePng(bmp, data);
    else
        WriteBmp(bmp, data);
    TFileStream f(fileName, fmCreate);
    f.WriteBuffer(data.Memory(), data.Size());
}

} // namespace

void WritePng(const TGdiBitmap& b, TStream& stream) {
    // Rows of R, G, B behind a filter byte of 0, compressed in one piece (hence the size cap).
    if (b.Width <= 0 || b.Height <= 0 || Int64(b.Width) * b.Height > (Int64(1) << 28))
        throw EInvalidGraphic(u"Image is too large for a PNG file");
    std::vector<Byte> raw;
    raw.reserve(size_t(b.Height) * (size_t(b.Width) * 3 + 1));
    for (int y = 0; y < b.Height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < b.Width; ++x) {
            // GetColor converts through the colour table or masks, so every bit depth yields a
            // BGRA word; red is its third byte, hence the shift by 16.
            std::uint32_t c = b.GetColor(x, y); // BGRA word
            raw.push_back(Byte(c >> 16));
            raw.push_back(Byte(c >> 8));
            raw.push_back(Byte(c));
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<Byte> z(size);
    // Level 6 on zlib's 0 to 9 scale; on success size is cut to the compressed length.
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw EWriteError(u"PNG compression failed");
    z.resize(size);
    std::vector<Byte> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<Byte> ihdr;
    Put32(ihdr, std::uint32_t(b.Width));
    Put32(ihdr, std::uint32_t(b.Height));
    ihdr.insert(ihdr.end(),
                {8, 2, 0, 0, 0}); // 8 bits per sample, RGB, deflate, no filter choice, not interlaced
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    stream.WriteBuffer(out.data(), Int64(out.size()));
}

void SaveBitmapToFile(HBITMAP bmp, const String& fileName) {
    if (!bmp || GetObjectType(bmp) != OBJ_BITMAP) throw EInvalidGraphic(u"No image to save");
    SaveImage(*bmp, fileName);
}

void SaveBitmapToFile(TBitmap& bmp, const String& fileName) {
    if (!bmp.Image()) throw EInvalidGraphic(u"No image to save");
    SaveImage(*bmp.Image(), fileName);
}

void SaveCanvasToFile(TCanvas& canvas, const String& fileName) {
    HDC dc = canvas.Handle();
    // A dead DC or one without a surface is treated as having no image.
    TGdiBitmap* surface = DcIsLive(dc) ? dc->Surface() : nullptr;
    if (!surface) throw EInvalidGraphic(u"No image to save");
    SaveImage(*surface, fileName);
}

} // namespace zrk
