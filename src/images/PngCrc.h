// SPDX-License-Identifier: MIT
// CRC-32 of the PNG format (polynomial 0xEDB88320), as chunks carry it.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

// Continues crc over size bytes; start with 0.
Cardinal PngUpdateCrc(Cardinal crc, const void* data, size_t size) noexcept;

// Big-endian helpers shared by the chunk code.
inline Cardinal PngReadBE32(const Byte* p) noexcept {
    return Cardinal(p[0]) << 24 | Cardinal(p[1]) << 16 | Cardinal(p[2]) << 8 | Cardinal(p[3]);
}
inline Word PngReadBE16(const Byte* p) noexcept {
    return Word(p[0] << 8 | p[1]);
}
inline void PngWriteBE32(Byte* p, Cardinal v) noexcept {
    p[0] = Byte(v >> 24), p[1] = Byte(v >> 16), p[2] = Byte(v >> 8), p[3] = Byte(v);
}
inline void PngWriteBE16(Byte* p, Word v) noexcept {
    p[0] = Byte(v >> 8), p[1] = Byte(v);
}

} // namespace zrk
