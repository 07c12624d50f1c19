// SPDX-License-Identifier: MIT
// Image files of bitmaps and canvases: PNG by extension, BMP otherwise.  The PNG is read
// back chunk by chunk with zlib, checking every CRC and the unfiltered RGB rows.
#include "platform/graphics/ImageFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace zrk;

namespace {

// Reads four bytes starting at at as a big-endian unsigned value, the byte order PNG uses for
// lengths, sizes and CRCs. Each char goes through Byte first so that a high byte is not
// sign-extended into the upper bits. The caller must leave four bytes after at.
std::uint32_t Be32(const std::string& s, size_t at) {
    return std::uint32_t(Byte(s[at])) << 24 | std::uint32_t(Byte(s[at + 1])) << 16 |
           std::uint32_t(Byte(s[at + 2])) << 8 | std::uint32_t(Byte(s[at + 3]));
}

// Types keeps every chunk type in file order, duplicates included, so a test can check both which
// chunks appear and in what sequence.
struct TPng {
    std::uint32_t Width = 0, Height = 0;
    std::string Header; // bit depth, colour type, compression, filter, interlace
    std::string Rows;   // inflated image data
    std::vector<std::string> Types;
};

// Walks the chunks after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, len
// data bytes and a 4-byte CRC, hence the 12 bytes of overhead and the step of 12 + len. The CRC
// covers type and data only. IDAT payloads are joined before inflating because the compressed
// stream may be split across several chunks.
TPng ParsePng(const std::string& f) {
    TPng png;
    EXPECT_EQ(f.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    std::string idat;
    for (size_t p = 8; p + 12 <= f.size();) {
        std::uint32_t len = Be32(f, p);
        std::string type = f.substr(p + 4, 4), data = f.substr(p + 8, len);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(f.data() + p + 4), uInt(4 + len));
        EXPECT_EQ(Be32(f, p + 8 + len), std::uint32_t(crc)) << type;
        png.Types.push_back(type);
        if (type == "IHDR") {
            png.Width = Be32(data, 0), png.Height = Be32(data, 4);
            png.Header = data.substr(8);
        } else if (type == "IDAT")
            idat += data;
        p += 12 + len;
    }
    // Each row needs one filter byte plus three bytes per pixel, so a 3x2 image needs 2 * (3 * 3 +
    // 1) = 20 bytes. The 16 spare bytes let a longer-than-expected stream still inflate, and the
    // resize to n then exposes the true length to the comparison.
    std::string rows(size_t(png.Height) * (size_t(png.Width) * 3 + 1) + 16, '\0');
    uLongf n = rows.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &n,
                         reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())),
              Z_OK);
    rows.resize(n);
    png.Rows = rows;
    return png;
}

} // namespace

TEST(ImageFile, PngByExtensionWithRgbRows) {
    TBitmap b(3, 2);
    b.Canvas()->SetPixel(0, 0, TColor(0x0000FF)); // red
    b.Canvas()->SetPixel(2, 1, TColor(0x123456)); // R 56, G 34, B 12
    // The upper-case .PNG extension still selects PNG output, so the extension match ignores case.
    String file = U(testing::TempDir()) + u"zrk_image_file.PNG";
    SaveBitmapToFile(b, file);
    TPng png = ParsePng(ReadFileBytes(file));
    EXPECT_EQ(png.Width, 3u);
    EXPECT_EQ(png.Height, 2u);
    EXPECT_EQ(png.Header, std::string("\x08\x02\x00\x00\x00", 5)); // 8-bit RGB, not interlaced
    EXPECT_EQ(png.Types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    std::string expected = std::string("\0\xFF\0\0\xFF\xFF\xFF\xFF\xFF\xFF", 10) + // row 0: red, white, white
                           std::string("\0\xFF\xFF\xFF\xFF\xFF\xFF\x56\x34\x12", 10); // row 1
    EXPECT_EQ(png.Rows, expected);
}

TEST(ImageFile, BmpOtherwiseAndCanvasesToo) {
    TBitmap b(4, 3);
    b.SetPixelFormat(TPixelFormat::pf8bit);
    b.Canvas()->SetPixel(3, 2, clRed);
    String bmpFile = U(testing::TempDir()) + u"zrk_image_file.bmp";
    SaveCanvasToFile(*b.Canvas(), bmpFile);
    std::string bytes = ReadFileBytes(bmpFile);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    TBitmap back;
    back.LoadFromFile(bmpFile);
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(back.Canvas()->Pixel(3, 2), clRed);
    // The same canvas as PNG: the palette image comes out as RGB.
    String pngFile = U(testing::TempDir()) + u"zrk_image_file_canvas.png";
    SaveBitmapToFile(b.Handle(), pngFile);
    TPng png = ParsePng(ReadFileBytes(pngFile));
    // Pixel (3, 2) of the 4x3 image: rows are 4 * 3 + 1 = 13 bytes, so row 2 starts at 26, its
    // filter byte puts the pixels at 27, and x = 3 adds 9, giving 36.
    size_t last = 2 * (4 * 3 + 1) + 1 + 3 * 3;
    EXPECT_EQ(png.Rows.substr(last, 3), std::string("\xFF\0\0", 3));
}

TEST(ImageFile, ErrorsAreExceptions) {
    TBitmap empty;
    EXPECT_THROW(SaveBitmapToFile(empty, U(testing::TempDir()) + u"zrk_empty.png"), EInvalidGraphic);
    EXPECT_THROW(SaveBitmapToFile(HBITMAP(nullptr), U(testing::TempDir()) + u"zrk_none.bmp"),
                 EInvalidGraphic);
    TBitmap b(2, 2);
    // A path under a missing directory cannot be created and throws EFCreateError instead of
    // returning.
    EXPECT_THROW(SaveBitmapToFile(b, u"/nonexistent-dir/zrk.png"), EFCreateError);
}
