// SPDX-License-Identifier: MIT
// A small owned 32-bit surface for the text tests, with a PPM dump for looking at results.
#pragma once

#include "platform/text/TextTypes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zrk::test {

struct TImage {
    int Width;
    int Height;
    std::vector<Byte> Pixels;

    TImage(int w, int h, Cardinal color = 0xFFFFFF)
        : Width(w), Height(h), Pixels(static_cast<size_t>(w) * h * 4) {
        Fill(color);
    }

    TBgraTarget Target() { return {Pixels.data(), Width, Height, Width * 4}; }

    void Fill(Cardinal color) {
        for (size_t i = 0; i < Pixels.size(); i += 4) {
            Pixels[i] = (color >> 16) & 0xFF;
            Pixels[i + 1] = (color >> 8) & 0xFF;
            Pixels[i + 2] = color & 0xFF;
            Pixels[i + 3] = 0x7F;
        }
    }

    // COLORREF 0x00BBGGRR of a pixel.
    Cardinal At(int x, int y) const {
        const Byte* p = &Pixels[(static_cast<size_t>(y) * Width + x) * 4];
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }

    // Smallest rectangle holding every pixel that differs from background.
    TTextRect InkBox(Cardinal background) const {
        TTextRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(x, y) != background) {
                    r.Left = std::min(r.Left, x);
                    r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1);
                    r.Bottom = std::max(r.Bottom, y + 1);
                }
        return r.Left == INT_MAX ? TTextRect{} : r;
    }

    // Binary PPM (P6), for viewing test output.
    bool WritePpm(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        std::fprintf(f, "P6\n%d %d\n255\n", Width, Height);
        for (size_t i = 0; i < Pixels.size(); i += 4) {
            const Byte rgb[3] = {Pixels[i + 2], Pixels[i + 1], Pixels[i]};
            std::fwrite(rgb, 1, 3, f);
        }
        return std::fclose(f) == 0;
    }
};

} // namespace zrk::test
