// SPDX-License-Identifier: MIT
// A 32-bit surface with a memory DC for the style tests, and a small PNG writer for the
// element sheets.
#pragma once

#include "platform/graphics/Gdi.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zrk::test {

constexpr TColorRef kStyleSentinel = 0xFF00FF; // magenta: no theme colour uses it

struct TStyleSurface {
    int W, H;
    HBITMAP Bmp = nullptr;
    HDC Dc = nullptr;
    std::uint32_t* Bits = nullptr;

    TStyleSurface(int w, int h, TColorRef fill = kStyleSentinel) : W(w), H(h) {
        TBitmapInfo bi;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        Bmp = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits);
        Bits = static_cast<std::uint32_t*>(bits);
        Dc = CreateCompatibleDC(nullptr);
        SelectObject(Dc, Bmp);
        Fill(fill);
    }
    ~TStyleSurface() {
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
    TStyleSurface(const TStyleSurface&) = delete;
    TStyleSurface& operator=(const TStyleSurface&) = delete;

    void Fill(TColorRef c) {
        std::uint32_t v = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        for (int i = 0; i < W * H; ++i) Bits[i] = v;
    }
    TColorRef At(int x, int y) const {
        std::uint32_t p = Bits[y * W + x];
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    std::vector<std::uint32_t> Pixels() const { return {Bits, Bits + W * H}; }
    int Count(TColorRef c) const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += At(x, y) == c;
        return n;
    }

    // 8-bit RGB PNG, no filtering.
    bool SavePng(const std::string& path) const {
        std::vector<unsigned char> raw;
        raw.reserve(std::size_t(H) * (W * 3 + 1));
        for (int y = 0; y < H; ++y) {
            raw.push_back(0);
            for (int x = 0; x < W; ++x) {
                TColorRef c = At(x, y);
                raw.push_back(GetRValue(c)), raw.push_back(GetGValue(c)), raw.push_back(GetBValue(c));
            }
        }
        uLongf len = compressBound(uLong(raw.size()));
        std::vector<unsigned char> z(len);
        if (compress2(z.data(), &len, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
        z.resize(len);
        std::ofstream f(path, std::ios::binary);
        auto be = [&](std::uint32_t v) {
            unsigned char b[4] = {Byte(v >> 24), Byte(v >> 16), Byte(v >> 8), Byte(v)};
            f.write(reinterpret_cast<char*>(b), 4);
        };
        auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
            be(std::uint32_t(data.size()));
            f.write(type, 4);
            f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
            // zlib's crc32 answers its initial value for a null buffer: skip empty data.
            if (!data.empty()) crc = crc32(crc, data.data(), uInt(data.size()));
            be(std::uint32_t(crc));
        };
        f.write("\x89PNG\r\n\x1a\n", 8);
        std::vector<unsigned char> ihdr = {Byte(W >> 24),
                                           Byte(W >> 16),
                                           Byte(W >> 8),
                                           Byte(W),
                                           Byte(H >> 24),
                                           Byte(H >> 16),
                                           Byte(H >> 8),
                                           Byte(H),
                                           8,
                                           2,
                                           0,
                                           0,
                                           0};
        chunk("IHDR", ihdr);
        chunk("IDAT", z);
        chunk("IEND", {});
        return bool(f);
    }
};

} // namespace zrk::test
