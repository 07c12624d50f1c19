// SPDX-License-Identifier: MIT
// Shared by the PNG fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pngfuzz {

// Headers asking for more than this many pixels are skipped: they only measure the
// allocator, and the size checks themselves are covered by the tests.
constexpr uint64_t MaxPixels = uint64_t(1) << 20;

inline bool TooLarge(const uint8_t* data, size_t size) {
    if (size < 24) return false;
    auto be32 = [data](size_t p) {
        return uint32_t(data[p]) << 24 | uint32_t(data[p + 1]) << 16 | uint32_t(data[p + 2]) << 8 |
               data[p + 3];
    };
    return uint64_t(be32(16)) * be32(20) > MaxPixels;
}

} // namespace pngfuzz
