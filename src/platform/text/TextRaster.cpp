// SPDX-License-Identifier: MIT
#include "platform/text/TextRaster.h"

#include <algorithm>
#include <cmath>

namespace zrk::textraster {

namespace {

inline TTextRect Intersect(const TTextRect& a, const TTextRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

inline Byte* Row(const TBgraTarget& t, int y) {
    return t.Pixels + static_cast<std::ptrdiff_t>(y) * t.Stride;
}

// dst + (src - dst) * a / 255, rounded; a = 255 gives src exactly.
inline Byte Mix(unsigned dst, unsigned src, unsigned a) {
    unsigned v = src * a + dst * (255 - a) + 128;
    return static_cast<Byte>((v + (v >> 8)) >> 8);
}

} // namespace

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
    const unsigned r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    const TTextRect box{x, y, x + w, y + h};
    for (const TTextRect& c : clip) {
        TTextRect a = Intersect(box, c);
        if (a.IsEmpty()) continue;
        for (int py = a.Top; py < a.Bottom; ++py) {
            const Byte* src = coverage + static_cast<std::ptrdiff_t>(py - y) * coverageStride + (a.Left - x);
            Byte* dst = Row(target, py) + a.Left * 4;
            for (int px = a.Left; px < a.Right; ++px, ++src, dst += 4) {
                unsigned k = *src;
                if (!k) continue;
                if (k == 255) {
                    dst[0] = static_cast<Byte>(b);
                    dst[1] = static_cast<Byte>(g);
                    dst[2] = static_cast<Byte>(r);
                } else {
                    dst[0] = Mix(dst[0], b, k);
                    dst[1] = Mix(dst[1], g, k);
                    dst[2] = Mix(dst[2], r, k);
                }
                if (alphaByte >= 0) dst[3] = static_cast<Byte>(alphaByte);
            }
        }
    }
}

void FillRect(const TBgraTarget& target, const std::vector<TTextRect>& clip, const TTextRect& rect,
              Cardinal color, int alphaByte) {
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
    if (area == 0) return;
    const double sign = area > 0 ? 1.0 : -1.0;
    const double eps = 1e-9;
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
