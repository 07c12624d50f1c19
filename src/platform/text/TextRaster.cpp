// SPDX-License-Identifier: MIT
#include "platform/text/TextRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zrk::textraster {

namespace {

inline TTextRect Intersect(const TTextRect& a, const TTextRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// Widens y to ptrdiff_t before multiplying by Stride, so a large y times a large stride cannot
// overflow int.
inline Byte* Row(const TBgraTarget& t, int y) {
    return t.Pixels + static_cast<std::ptrdiff_t>(y) * t.Stride;
}

// BlendMask reads pixels as 32-bit words.
static_assert(std::endian::native == std::endian::little);

} // namespace

// Fills out with the rectangles that drawing may touch, each already cut to the surface and to
// extra when given. A null clip or a negative clipCount means the whole bounds, but clipCount 0
// with a clip gives an empty list, so nothing is drawn. Callers pass the list to BlendMask,
// FillRect and FillQuad.
void BuildClip(const TBgraTarget& target, const TTextRect* clip, int clipCount, const TTextRect* extra,
               std::vector<TTextRect>& out) {
    out.clear();
    if (!target.Pixels || target.Width <= 0 || target.Height <= 0) return;
    TTextRect bounds{0, 0, target.Width, target.Height};
    if (extra) bounds = Intersect(bounds, *extra);
    if (bounds.IsEmpty()) return;
    if (clipCount < 0 || !clip) {
        out.push_back(bounds);
        return;
    }
    for (int i = 0; i < clipCount; ++i) {
        TTextRect r = Intersect(clip[i], bounds);
        if (!r.IsEmpty()) out.push_back(r);
    }
}

void BlendMask(const TBgraTarget& target, const std::vector<TTextRect>& clip, int x, int y, int w, int h,
               const Byte* coverage, int coverageStride, Cardinal color, int alphaByte) {
    // Pixels as little-endian words 0xAARRGGBB; red and blue are mixed together in one word.
    const std::uint32_t srcRB = ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
    const std::uint32_t srcG = color & 0xFF00;
    // With alphaByte negative, the destination's alpha byte is kept. Otherwise it is replaced by
    // the low byte of alphaByte.
    const std::uint32_t keepMask = alphaByte >= 0 ? 0 : 0xFF000000u;
    const std::uint32_t setAlpha = alphaByte >= 0 ? static_cast<std::uint32_t>(alphaByte & 0xFF) << 24 : 0;
    const TTextRect box{x, y, x + w, y + h};
    for (const TTextRect& c : clip) {
        TTextRect a = Intersect(box, c);
        if (a.IsEmpty()) continue;
        for (int py = a.Top; py < a.Bottom; ++py) {
            // coverage is addressed relative to the box origin (x, y), so clipping only shifts the
            // start inside the mask.
            const Byte* src = coverage + static_cast<std::ptrdiff_t>(py - y) * coverageStride + (a.Left - x);
            Byte* row = Row(target, py) + a.Left * 4;
            for (int i = 0, n = a.Right - a.Left; i < n; ++i) {
                const std::uint32_t cov = src[i];
                if (!cov) continue; // most of a glyph box is empty
                std::uint32_t d;
                std::memcpy(&d, row + i * 4, 4);
                const std::uint32_t alpha = (d & keepMask) | setAlpha;
                // Full coverage writes the colour directly and skips the multiply.
                if (cov == 255) {
                    d = srcRB | srcG | alpha;
                } else {
                    // Weight 1..255 of 256 for the colour.
                    const std::uint32_t k = cov + (cov >> 7), ik = 256 - k;
                    // k maps coverage 0..255 onto 0..256 so the blend can shift by 8: cov 128
                    // gives k 129 and ik 127. Red and blue sit 16 bits apart, and each product sum
                    // is at most 255*256 = 65280, so neither channel carries into the other before
                    // the mask.
                    const std::uint32_t rb = ((srcRB * k + (d & 0xFF00FF) * ik) >> 8) & 0xFF00FF;
                    const std::uint32_t g = ((srcG * k + (d & 0xFF00) * ik) >> 8) & 0xFF00;
                    d = rb | g | alpha;
                }
                std::memcpy(row + i * 4, &d, 4);
            }
        }
    }
}

void FillRect(const TBgraTarget& target, const std::vector<TTextRect>& clip, const TTextRect& rect,
              Cardinal color, int alphaByte) {
    // Splits COLORREF 0x00BBGGRR into the B, G, R byte order of the surface. Alpha is written only
    // when alphaByte is non-negative.
    const Byte r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    for (const TTextRect& c : clip) {
        TTextRect a = Intersect(rect, c);
        if (a.IsEmpty()) continue;
        for (int py = a.Top; py < a.Bottom; ++py) {
            Byte* dst = Row(target, py) + a.Left * 4;
            for (int px = a.Left; px < a.Right; ++px, dst += 4) {
                dst[0] = b;
                dst[1] = g;
                dst[2] = r;
                if (alphaByte >= 0) dst[3] = static_cast<Byte>(alphaByte);
            }
        }
    }
}

// Fills each pixel whose centre lies on the inner side of all four edges of the quad given by xs
// and ys. Either winding order works.
void FillQuad(const TBgraTarget& target, const std::vector<TTextRect>& clip, const double* xs,
              const double* ys, Cardinal color, int alphaByte) {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    // The orientation decides the sign every edge function must have inside.
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) & 3;
        area += xs[i] * ys[j] - xs[j] * ys[i];
    }
    // A degenerate quad, with zero shoelace area (for example all corners on one line), draws
    // nothing.
    if (area == 0) return;
    const double sign = area > 0 ? 1.0 : -1.0;
    const double eps = 1e-9;
    // The box is only a search bound; widening it by one pixel on the right and bottom can add no
    // wrong pixels, because the edge test below decides each one.
    TTextRect box{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                  static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
    const Byte r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    for (const TTextRect& c : clip) {
        TTextRect a = Intersect(box, c);
        if (a.IsEmpty()) continue;
        for (int py = a.Top; py < a.Bottom; ++py) {
            const double cy = py + 0.5;
            Byte* dst = Row(target, py) + a.Left * 4;
            for (int px = a.Left; px < a.Right; ++px, dst += 4) {
                const double cx = px + 0.5;
                bool inside = true;
                for (int i = 0; i < 4 && inside; ++i) {
                    int j = (i + 1) & 3;
                    // Cross product of edge i to i+1 with the vector from corner i to the pixel
                    // centre. Multiplied by sign, it is non-negative on the inside; eps keeps
                    // centres lying exactly on an edge.
                    double e = (xs[j] - xs[i]) * (cy - ys[i]) - (ys[j] - ys[i]) * (cx - xs[i]);
                    inside = e * sign >= -eps;
                }
                if (!inside) continue;
                dst[0] = b;
                dst[1] = g;
                dst[2] = r;
                if (alphaByte >= 0) dst[3] = static_cast<Byte>(alphaByte);
            }
        }
    }
}

} // namespace zrk::textraster
