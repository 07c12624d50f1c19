// SPDX-License-Identifier: MIT
#include "PngTestUtil.h"

#include <stdexcept>
#include <zlib.h>

namespace pngtest {

// Big-endian, most significant byte first, each char keeping the low 8 bits of its shift:
// 0x0000010A gives 00 00 01 0A.
std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length counts only the data while the CRC covers type and data, so a chunk is 12 bytes
// longer than its data; an empty IEND is 12 bytes.
std::string Chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return Be32(uint32_t(data.size())) + body + Be32(uint32_t(crc));
}

// The 13 data bytes in file order are width, height, depth, colour type, compression, a filter
// method fixed at 0, then interlace, although the parameters list interlace before compression.
std::string Ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace, int compression) {
    return Chunk("IHDR",
                 Be32(w) + Be32(h) +
                     std::string{char(depth), char(colorType), char(compression), 0, char(interlace)});
}

// compressBound sizes the buffer for the worst case; compress2 writes the real length back into n,
// which then trims the string.
std::string Zlib(const std::string& raw, int level) {
    uLongf n = compressBound(uLong(raw.size()));
    std::string out(n, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), level);
    out.resize(n);
    return out;
}

std::string Signature() {
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

std::string MakePng(uint32_t w, uint32_t h, int depth, int colorType, const std::string& rows,
                    const std::string& beforeIdat) {
    // The rows reach zlib unchanged, so each row must already begin with its filter byte.
    return Signature() + Ihdr(w, h, depth, colorType) + beforeIdat + Chunk("IDAT", Zlib(rows)) +
           Chunk("IEND", "");
}

// Skips the 8 signature bytes unchecked; fewer than 12 trailing bytes end the loop silently, while
// a length running past the end throws.
std::vector<RawChunk> SplitChunks(const std::string& file, bool* crcsValid) {
    std::vector<RawChunk> out;
    if (crcsValid) *crcsValid = true;
    size_t pos = 8;
    auto u32 = [&file](size_t p) {
        return uint32_t(uint8_t(file[p])) << 24 | uint32_t(uint8_t(file[p + 1])) << 16 |
               uint32_t(uint8_t(file[p + 2])) << 8 | uint8_t(file[p + 3]);
    };
    while (pos + 12 <= file.size()) {
        uint32_t len = u32(pos);
        if (pos + 12 + len > file.size()) throw std::runtime_error("chunk beyond end");
        out.push_back({file.substr(pos + 4, 4), file.substr(pos + 8, len)});
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + pos + 4), uInt(len + 4));
        if (crcsValid && uint32_t(crc) != u32(pos + 8 + len)) *crcsValid = false;
        pos += 12 + len;
    }
    return out;
}

std::string ImageData(const std::string& file) {
    std::string z;
    for (auto& c : SplitChunks(file))
        if (c.Type == "IDAT") z += c.Data;
    std::string out;
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = reinterpret_cast<Bytef*>(z.data());
    zs.avail_in = uInt(z.size());
    char buf[4096];
    int ret;
    // Inflates in 4096-byte pieces while inflate returns Z_OK; only Z_STREAM_END counts as
    // complete, so a truncated stream throws.
    do {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        ret = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    } while (ret == Z_OK);
    inflateEnd(&zs);
    if (ret != Z_STREAM_END) throw std::runtime_error("bad image data");
    return out;
}

} // namespace pngtest
