// SPDX-License-Identifier: MIT
// libpng as the reference decoder of the tests: raw samples, palette, transparency and
// gamma of a file, and the RGBA the picture is expected to hold for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct OracleImage {
    int Width = 0, Height = 0, ColorType = 0, BitDepth = 0, Channels = 0;
    std::vector<uint16_t> Samples; // Channels per pixel, rows top to bottom
    std::vector<uint8_t> Palette;  // 3 bytes per entry
    std::vector<uint8_t> TransAlpha;
    uint16_t TransKey[3] = {0, 0, 0};
    bool HasTrans = false;
    uint32_t Gamma = 0; // times 100000, 0 without gAMA
};

// False (with a message) when libpng rejects the file.  CRCs are not checked.
bool OracleDecode(const std::string& bytes, OracleImage& out, std::string& error);

// What the picture holds for these samples: colours through the gamma table the file's gAMA
// builds, alpha from alpha samples, palette transparency, or 0 for the key colour.
std::vector<uint8_t> ExpectedRGBA(const OracleImage& img);

// The table the picture builds from a gAMA value: Round((i / 255)^(1 / (g / 100000 * 2.2)) * 255).
void GammaTableFor(uint32_t gamma, uint8_t table[256]);

std::string ReadFile(const std::string& path);

} // namespace pngtest
