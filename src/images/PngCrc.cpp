// SPDX-License-Identifier: MIT
#include "images/PngCrc.h"

#include <array>

namespace zrk {

namespace {
// Four tables so that four bytes are folded per step.
struct CrcTables {
    // t[0] is the byte-wise CRC-32 table for the reflected polynomial 0xEDB88320. t[k][n] is the
    // register after byte n followed by k zero bytes.
    std::array<std::array<Cardinal, 256>, 4> t;
    CrcTables() {
        for (Cardinal n = 0; n < 256; ++n) {
            Cardinal c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (Cardinal n = 0; n < 256; ++n)
            for (int k = 1; k < 4; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
};
const CrcTables& Tables() {
    static const CrcTables tables; // built on first use
    return tables;
}
} // namespace

Cardinal PngUpdateCrc(Cardinal crc, const void* data, size_t size) noexcept {
    const auto& t = Tables().t;
    const Byte* p = static_cast<const Byte*>(data);
    // The register is inverted on entry and exit, so starting from 0 gives a fresh CRC and passing
    // a previous result continues it.
    Cardinal c = ~crc;
    while (size >= 4) {
        // Bytes are combined little-endian explicitly, so the result does not depend on host byte
        // order.
        c ^= Cardinal(p[0]) | Cardinal(p[1]) << 8 | Cardinal(p[2]) << 16 | Cardinal(p[3]) << 24;
        c = t[3][c & 0xFF] ^ t[2][(c >> 8) & 0xFF] ^ t[1][(c >> 16) & 0xFF] ^ t[0][c >> 24];
        p += 4, size -= 4;
    }
    while (size--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

} // namespace zrk
