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
    // The "not here" sign: a red ring crossed from top left to bottom right on a white
    // disc with a white rim, so it shows on any background.
    void NoSign(int cx, int cy, double radius) {
        int r = int(radius) + 1;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                double d = std::hypot(x - cx, y - cy);
                if (d > radius + 1) continue;
                bool ring = d >= radius - 2 && d <= radius;
                bool slash = d <= radius && std::abs((x - cx) - (y - cy)) <= 1;
                Set(x, y, ring || slash ? Red : White);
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
