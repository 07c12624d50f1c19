// SPDX-License-Identifier: MIT
// Whatever loads must save, and the saved file must load back to the same pixels.
#include "PngFuzzCommon.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zrk;
    if (pngfuzz::TooLarge(data, size)) return 0;
    TZRKPNGObject png;
    try {
        TPointerStream stream(data, Int64(size));
        png.LoadFromStream(stream);
    } catch (const Exception&) {
        return 0;
    }
    const std::vector<Byte> before = png.ToRGBA();
    // Exercise the interlaced writer and every filter on half of the inputs.
    if (size % 2) {
        png.SetInterlaceMethod(png.InterlaceMethod() == imNone ? imAdam7 : imNone);
        png.SetFilters(AllFilters);
    }
    TMemoryStream saved;
    png.SaveToStream(saved);
    TZRKPNGObject back;
    saved.SetPosition(0);
    back.LoadFromStream(saved); // raising here is a finding
    if (back.Width() != png.Width() || back.Height() != png.Height() || back.ToRGBA() != before)
        __builtin_trap();
    return 0;
}
