// SPDX-License-Identifier: MIT
#include "platform/backends/CursorPictures.h"

#include <cmath>
#include <string_view>

namespace zrk {

namespace {

constexpr std::uint32_t Clear = 0, Black = 0xFF000000u, White = 0xFFFFFFFFu, Red = 0xFFD01010u;
constexpr int Size = 24;

// The pointer every drag cursor starts from; its tip is the hot spot.
constexpr std::string_view Arrow[] = {
    "X..........", "XX.........", "XoX........", "XooX.......", "XoooX......", "XooooX.....",
    "XoooooX....", "XooooooX...", "XoooooooX..", "XooooooooX.", "XoooooXXXXX", "XooXooX....",
    "XoX.XooX...", "XX..XooX...", "X....XooX..", ".....XooX..", "......XX...",
};

struct TPainter {
    TCursorPicture P;
    TPainter() {
        P.Width = P.Height = Size;
        P.Argb.assign(size_t(Size) * Size, Clear);
        for (int y = 0; y < int(std::size(Arrow)); ++y)
            for (int x = 0; x < int(Arrow[y].size()); ++x)
                if (Arrow[y][x] != '.') Set(x, y, Arrow[y][x] == 'X' ? Black : White);
    }
    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < Size && y < Size) P.Argb[size_t(y) * Size + size_t(x)] = c;
    }
    // A sheet of paper: white with a black border.
    void Page(int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                Set(x, y, y == top || y == bottom || x == left || x == right ? Black : White);
    }
    // The "not here" sign: a red ring crossed from top left to bottom right, with a white
    // rim so it shows on dark backgrounds.
    void NoSign(int cx, int cy, double radius) {
        auto mark = [&](int x, int y) {
            double d = std::hypot(x - cx, y - cy);
            bool ring = d >= radius - 2 && d <= radius;
            bool slash = d <= radius && std::abs((x - cx) - (y - cy)) <= 1;
            return ring || slash;
        };
        for (int y = cy - int(radius) - 1; y <= cy + int(radius) + 1; ++y)
            for (int x = cx - int(radius) - 1; x <= cx + int(radius) + 1; ++x) {
                if (mark(x, y)) {
                    Set(x, y, Red);
                    continue;
                }
                bool rim = false;
                for (int dy = -1; dy <= 1 && !rim; ++dy)
                    for (int dx = -1; dx <= 1 && !rim; ++dx) rim = mark(x + dx, y + dy);
                if (rim) Set(x, y, White);
            }
    }
};

TCursorPicture MakeDrag() {
    TPainter p;
    p.Page(9, 14, 19, 22);
    return p.P;
}

TCursorPicture MakeMultiDrag() {
    TPainter p;
    p.Page(12, 12, 22, 19);
    p.Page(9, 15, 19, 22);
    return p.P;
}

TCursorPicture MakeNoDrop() {
    TPainter p;
    p.NoSign(15, 15, 7);
    return p.P;
}

} // namespace

const TCursorPicture* CursorPicture(TCursor cursor) {
    static const TCursorPicture drag = MakeDrag(), multi = MakeMultiDrag(), noDrop = MakeNoDrop();
    switch (cursor) {
    case crDrag:
        return &drag;
    case crMultiDrag:
        return &multi;
    case crNoDrop:
        return &noDrop;
    default:
        return nullptr;
    }
}

} // namespace zrk
