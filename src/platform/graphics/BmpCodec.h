// SPDX-License-Identifier: MIT
// Windows BMP files: core (OS/2 1.x), OS/2 2.x, info, V4 and V5 headers; 1, 4, 8, 16, 24 and
// 32 bits; RLE4, RLE8 and bit fields.  Files come from outside: every size, offset and count
// is checked before use and a bad file raises EInvalidGraphic.
#pragma once

#include "platform/graphics/GdiObjects.h"

#include <memory>

namespace zrk {

// Pixels come back top-down at the file's depth (1/4/8 with their colour table, 16 with its
// masks, 24, 32); bit fields other than the standard 32-bit layout are converted to BGRA.
std::unique_ptr<TGdiBitmap> ReadBmp(const Byte* data, size_t size);
// A packed image as bitmap resources hold it: the header, masks and colour table, then the
// pixels, without the 14-byte file header.
std::unique_ptr<TGdiBitmap> ReadPackedDib(const Byte* data, size_t size);
// Writes a 'BM' file with a 40-byte header, bottom-up rows; 16-bit 5-6-5 images use bit fields.
void WriteBmp(const TGdiBitmap& bmp, TStream& out);

} // namespace zrk

namespace zrk {
// Writes the pixels of a DC's surface (the bitmap selected into a memory DC, or the window
// surface) to a BMP file, for tests and debugging.  False when the DC has no pixels.
bool SaveDCToBmpFile(HDC dc, const String& fileName);
} // namespace zrk
