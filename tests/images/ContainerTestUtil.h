// SPDX-License-Identifier: MIT
// Small bitmap files for the container tests.
#pragma once

#include "platform/core/Stream.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/GdiObjects.h"

#include <string>

namespace zrk::containertest {

// A w x h bitmap file of the given depth with a pattern that depends on seed.
inline std::string MakeBmp(int w, int h, int bpp, unsigned seed) {
    TGdiBitmap b;
    b.Allocate(w, h, bpp);
    if (bpp <= 8) b.SetDefaultColors();
    const int rowBytes = (w * bpp + 7) / 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < rowBytes; ++x) b.Row(y)[x] = Byte((x * 7 + y * 13 + seed) % 251);
    TMemoryStream s;
    WriteBmp(b, s);
    return std::string(s.Bytes());
}

} // namespace zrk::containertest
