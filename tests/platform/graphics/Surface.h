// SPDX-License-Identifier: MIT
// A small 32-bit surface with a memory DC for pixel tests, and a picture of it as text:
// each pixel becomes the character its colour maps to ('?' for colours not in the map).
#pragma once

#include "platform/graphics/Gdi.h"

#include <map>
#include <string>

namespace zrk::test {

constexpr TColorRef kSentinel = 0x00FF00FF & 0xFFFFFF; // magenta, used by no scheme entry

// Gives every system colour its own value while it lives, so a pixel picture tells which
// system colour each pixel took.
struct TDistinctSysColors {
    TDistinctSysColors() {
        TSysColorScheme s{};
        for (int i = 0; i < SysColorCount; ++i) s[size_t(i)] = RGB(10 + i, 20, 30);
        SetSysColorScheme(s);
    }
    ~TDistinctSysColors() { ResetSysColors(); }
    TDistinctSysColors(const TDistinctSysColors&) = delete;
    TDistinctSysColors& operator=(const TDistinctSysColors&) = delete;
};

// Picture letters of the 3D edge colours (and the sentinel) under that scheme.
inline std::map<TColorRef, char> EdgeLegend() {
    return {{kSentinel, '.'},
            {GetSysColor(COLOR_3DLIGHT), 'L'},
            {GetSysColor(COLOR_3DDKSHADOW), 'D'},
            {GetSysColor(COLOR_BTNHIGHLIGHT), 'H'},
            {GetSysColor(COLOR_BTNSHADOW), 'S'},
            {GetSysColor(COLOR_BTNFACE), 'F'}};
}

struct TSurface {
    int W, H;
    HBITMAP Bmp = nullptr;
    HDC Dc = nullptr;
    std::uint32_t* Bits = nullptr;

    TSurface(int w, int h, TColorRef fill = kSentinel) : W(w), H(h) {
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
    ~TSurface() {
        DeleteDC(Dc);
        DeleteObject(Bmp);
    }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    void Fill(TColorRef c) {
        std::uint32_t v = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        for (int i = 0; i < W * H; ++i) Bits[i] = v;
    }
    std::uint32_t Raw(int x, int y) const { return Bits[y * W + x]; }
    TColorRef At(int x, int y) const {
        std::uint32_t p = Raw(x, y);
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    std::string Picture(const std::map<TColorRef, char>& legend) const {
        std::string s;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                auto it = legend.find(At(x, y));
                s += it == legend.end() ? '?' : it->second;
            }
            s += '\n';
        }
        return s;
    }
};

inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) s += std::string(r) + '\n';
    return s;
}

} // namespace zrk::test
