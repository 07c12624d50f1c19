// SPDX-License-Identifier: MIT
// Building and taking apart PNG files byte by byte for the tests (CRCs by zlib's crc32).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct RawChunk {
    std::string Type;
    std::string Data;
};

std::string Be32(uint32_t v);
std::string Chunk(const std::string& type, const std::string& data);
std::string Ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace = 0, int compression = 0);
std::string Zlib(const std::string& raw, int level = 6);
std::string Signature();
// A whole file: signature, IHDR, the extra chunks, one IDAT of the rows, IEND.
std::string MakePng(uint32_t w, uint32_t h, int depth, int colorType, const std::string& rows,
                    const std::string& beforeIdat = "");
std::vector<RawChunk> SplitChunks(const std::string& file, bool* crcsValid = nullptr);
// The inflated image data of a file (all IDAT chunks in order).
std::string ImageData(const std::string& file);

} // namespace pngtest
