// SPDX-License-Identifier: MIT
// Pictures of bitmaps and canvases as image files, for tests and debugging: PNG (8-bit RGB)
// when the name ends in ".png" in any case, BMP otherwise.
#pragma once

#include "platform/graphics/Gdi.h"

#include <string>

namespace zrk {

class TBitmap;
class TCanvas;

// Raises EInvalidGraphic without pixels and EFCreateError/EWriteError when the file fails.
void SaveBitmapToFile(HBITMAP bmp, const String& fileName);
void SaveBitmapToFile(TBitmap& bmp, const String& fileName);
// The pixels of the canvas's surface (the selected bitmap, or the window surface).
void SaveCanvasToFile(TCanvas& canvas, const String& fileName);
// The PNG bytes: signature, IHDR, one zlib IDAT of unfiltered rows, IEND.
void WritePng(const TGdiBitmap& bmp, TStream& out);

} // namespace zrk
