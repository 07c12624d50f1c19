// SPDX-License-Identifier: MIT
// Loads arbitrary bytes as a PNG picture, then reads and draws what was loaded.
#include "PngFuzzCommon.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zrk;
    if (pngfuzz::TooLarge(data, size)) return 0;
    TZRKPNGObject png;
    try {
        TPointerStream stream(data, Int64(size));
        png.LoadFromStream(stream);
        std::vector<Byte> rgba = png.ToRGBA();
        (void)png.TransparentColor();
        (void)png.Pixel(png.Width() - 1, png.Height() - 1);
        std::vector<Byte> surface(16 * 16 * 4, 128);
        DrawPngToBGRA(png, surface.data(), 16, 16, 64, {-3, -3, 13, 9});
    } catch (const Exception&) {
    }
    return 0;
}
