// SPDX-License-Identifier: MIT
// Integer points, sizes and rectangles.  Rectangles exclude their right and bottom edges,
// so a rectangle of width w covers the columns Left .. Left + w - 1.
#pragma once

#include <algorithm>

namespace zrk {

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const noexcept { return Right - Left; }
    int Height() const noexcept { return Bottom - Top; }
    bool IsEmpty() const noexcept { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const noexcept {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    TPoint TopLeft() const noexcept { return {Left, Top}; }
    TPoint BottomRight() const noexcept { return {Right, Bottom}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TPoint Point(int x, int y) noexcept {
    return {x, y};
}
inline TRect Rect(int l, int t, int r, int b) noexcept {
    return {l, t, r, b};
}
inline TRect Bounds(int l, int t, int w, int h) noexcept {
    return {l, t, l + w, t + h};
}

inline void OffsetRect(TRect& r, int dx, int dy) noexcept {
    r.Left += dx, r.Right += dx, r.Top += dy, r.Bottom += dy;
}
inline void InflateRect(TRect& r, int dx, int dy) noexcept {
    r.Left -= dx, r.Right += dx, r.Top -= dy, r.Bottom += dy;
}
// The common part; an empty result is all zero, as the platform call returns it.
inline bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) noexcept {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) r = TRect{};
    dst = r;
    return !r.IsEmpty();
}
inline bool UnionRect(TRect& dst, const TRect& a, const TRect& b) noexcept {
    if (a.IsEmpty())
        dst = b;
    else if (b.IsEmpty())
        dst = a;
    else
        dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
    return !dst.IsEmpty();
}
inline bool PtInRect(const TRect& r, TPoint p) noexcept {
    return r.Contains(p);
}

} // namespace zrk
