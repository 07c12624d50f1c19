// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the BMP reader; a valid image is also drawn and written back.
// The same bytes without a file header go to the packed-image (resource) reader.
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/BmpCodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace zrk;
    try {
        std::unique_ptr<TGdiBitmap> b = ReadBmp(data, size);
        if (Int64(b->Width) * b->Height <= 1 << 16) {
            TMemoryStream out;
            WriteBmp(*b, out);
            auto again = ReadBmp(static_cast<const Byte*>(out.Memory()), size_t(out.Size()));
            if (again->Width != b->Width || again->Height != b->Height) __builtin_trap();
        }
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfResources&) {
    }
    try {
        if (size > 14) ReadPackedDib(data + 14, size - 14);
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfResources&) {
    }
    return 0;
}
