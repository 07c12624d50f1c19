// SPDX-License-Identifier: MIT
#include "PngOracle.h"

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>

namespace pngtest {

namespace {
// The bytes that libpng's custom read callback consumes, with the offset reached so far.
struct Reader {
    const std::string* bytes;
    size_t pos = 0;
};
// A read past the end calls png_error, which never returns, so a truncated file ends at the setjmp
// in OracleDecode.
void ReadFn(png_structp png, png_bytep data, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->pos + n > r->bytes->size()) png_error(png, "read beyond end");
    std::memcpy(data, r->bytes->data() + r->pos, n);
    r->pos += n;
}
// Stores libpng's message in the string that OracleDecode handed over as the error pointer, then
// jumps back to its setjmp.
void ErrorFn(png_structp png, png_const_charp msg) {
    auto* err = static_cast<std::string*>(png_get_error_ptr(png));
    *err = msg;
    png_longjmp(png, 1);
}
// Warnings are dropped, so only errors make the decode fail.
void WarnFn(png_structp, png_const_charp) {}
} // namespace

bool OracleDecode(const std::string& bytes, OracleImage& out, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, ErrorFn, WarnFn);
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes};
    std::vector<png_bytep> rows;
    std::vector<uint8_t> raw;
    // Any libpng error after this point lands here with the message already in error; both structs
    // are freed and the decode fails.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadFn);
    // CRC mismatches in critical and ancillary chunks alike are ignored and the chunk data is
    // used.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    out.Width = int(png_get_image_width(png, info));
    out.Height = int(png_get_image_height(png, info));
    out.ColorType = png_get_color_type(png, info);
    out.BitDepth = png_get_bit_depth(png, info);
    out.Channels = png_get_channels(png, info);
    png_colorp pal = nullptr;
    int numPal = 0;
    if (png_get_PLTE(png, info, &pal, &numPal))
        for (int i = 0; i < numPal; ++i)
            out.Palette.insert(out.Palette.end(), {pal[i].red, pal[i].green, pal[i].blue});
    png_bytep trans = nullptr;
    int numTrans = 0;
    png_color_16p key = nullptr;
    // For palette images tRNS gives one alpha per entry; otherwise it gives a single key colour.
    // The comma expression puts all three stores under the else-if, and for grey images slots 1
    // and 2 are filled but only slot 0 is read later.
    if (png_get_tRNS(png, info, &trans, &numTrans, &key)) {
        out.HasTrans = true;
        if (out.ColorType == 3)
            out.TransAlpha.assign(trans, trans + numTrans);
        else if (key)
            out.TransKey[0] = out.ColorType == 0 ? key->gray : key->red, out.TransKey[1] = key->green,
            out.TransKey[2] = key->blue;
    }
    png_fixed_point g = 0;
    // gAMA is kept as the fixed-point value, times 100000.
    if (png_get_gAMA_fixed(png, info, &g)) out.Gamma = uint32_t(g);
    // Packing spreads samples below 8 bits to one per byte without rescaling them, and interlace
    // handling makes png_read_image return whole deinterlaced rows.
    if (out.BitDepth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Taken after png_read_update_info so it counts one byte per sample after packing, or two for
    // 16-bit samples.
    const size_t rowBytes = png_get_rowbytes(png, info);
    raw.resize(rowBytes * size_t(out.Height));
    for (int y = 0; y < out.Height; ++y) rows.push_back(raw.data() + rowBytes * size_t(y));
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    // Samples holds one entry per channel; 16-bit samples are joined from their big-endian byte
    // pairs.
    const size_t n = size_t(out.Width) * size_t(out.Height) * size_t(out.Channels);
    out.Samples.resize(n);
    for (int y = 0; y < out.Height; ++y)
        for (size_t i = 0; i < size_t(out.Width) * size_t(out.Channels); ++i) {
            const uint8_t* r = rows[size_t(y)];
            out.Samples[size_t(y) * size_t(out.Width) * size_t(out.Channels) + i] =
                out.BitDepth == 16 ? uint16_t(r[2 * i] << 8 | r[2 * i + 1]) : r[i];
        }
    return true;
}

// Without gAMA the table is the identity. With 45455 the exponent is 1 / (0.45455 × 2.2) ≈ 1, so
// the table stays about the identity; with 100000, 128 maps to (128 / 255)^0.4545 × 255 ≈ 186.
void GammaTableFor(uint32_t gamma, uint8_t table[256]) {
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i);
    if (gamma == 0) return;
    const double x = 1.0 / (gamma / 100000.0 * 2.2);
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(std::nearbyint(std::pow(i / 255.0, x) * 255.0));
}

std::vector<uint8_t> ExpectedRGBA(const OracleImage& img) {
    uint8_t g[256];
    GammaTableFor(img.Gamma, g);
    const int d = img.BitDepth;
    // A sample as the picture keeps it: the 8-bit level of low depths, the high byte of 16 bits.
    auto level = [d](uint16_t v) { return d == 16 ? v >> 8 : d == 8 ? v : v * 255 / ((1 << d) - 1); };
    // A palette whose tRNS has exactly one entry at 0 and every other at 255 is treated as a key
    // colour. Every pixel with that entry's colour becomes transparent, not just that index.
    bool bitPalette = false;
    if (img.ColorType == 3 && img.HasTrans) {
        int zeros = 0, others = 0;
        for (uint8_t a : img.TransAlpha) zeros += a == 0, others += a != 0 && a != 255;
        bitPalette = zeros == 1 && others == 0;
    }
    // An index past the palette yields black.
    auto paletteRGB = [&](size_t i, uint8_t* o) {
        for (int k = 0; k < 3; ++k)
            o[k] = 3 * i + 2 < img.Palette.size() ? g[img.Palette[3 * i + size_t(k)]] : 0;
    };
    uint8_t keyRGB[3] = {0, 0, 0};
    if (img.HasTrans) {
        if (img.ColorType == 0)
            keyRGB[0] = keyRGB[1] = keyRGB[2] = g[level(img.TransKey[0] & (d == 16 ? 0xFFFF : (1 << d) - 1))];
        if (img.ColorType == 2)
            for (int k = 0; k < 3; ++k)
                keyRGB[k] = g[level(d == 16 ? img.TransKey[k] : img.TransKey[k] & 0xFF)];
        if (bitPalette)
            for (size_t i = 0; i < img.TransAlpha.size(); ++i)
                if (img.TransAlpha[i] == 0) {
                    paletteRGB(i, keyRGB);
                    break;
                }
    }
    const bool keyed = img.HasTrans && (img.ColorType == 0 || img.ColorType == 2 || bitPalette);
    std::vector<uint8_t> out(size_t(img.Width) * size_t(img.Height) * 4);
    for (size_t p = 0; p < size_t(img.Width) * size_t(img.Height); ++p) {
        const uint16_t* s = img.Samples.data() + p * size_t(img.Channels);
        uint8_t* o = out.data() + 4 * p;
        // Each pixel starts opaque and the colour type then decides its alpha.
        o[3] = 255;
        switch (img.ColorType) {
        case 0:
            o[0] = o[1] = o[2] = g[level(s[0])];
            break;
        case 2:
            for (int k = 0; k < 3; ++k) o[k] = g[level(s[k])];
            break;
        case 3:
            paletteRGB(s[0], o);
            // Indices past the tRNS list stay opaque.
            if (img.HasTrans && !bitPalette) o[3] = s[0] < img.TransAlpha.size() ? img.TransAlpha[s[0]] : 255;
            break;
        case 4:
            o[0] = o[1] = o[2] = g[level(s[0])];
            // Alpha samples are only scaled to 8 bits and never go through the gamma table.
            o[3] = uint8_t(level(s[1]));
            break;
        case 6:
            for (int k = 0; k < 3; ++k) o[k] = g[level(s[k])];
            o[3] = uint8_t(level(s[3]));
            break;
        }
        // The key is compared after gamma correction on both sides, so any pixel whose corrected
        // colour equals the corrected key loses its alpha.
        if (keyed && o[0] == keyRGB[0] && o[1] == keyRGB[1] && o[2] == keyRGB[2]) o[3] = 0;
    }
    return out;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace pngtest
