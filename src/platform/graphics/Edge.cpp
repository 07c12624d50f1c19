// SPDX-License-Identifier: MIT
// DrawEdge and DrawFocusRect: the classic 3D look in system colours.
#include "platform/graphics/Raster.h"

#include <algorithm>

namespace zrk {

namespace {

struct TEdgeColors {
    TColorRef TopLeft, BottomRight;
};

TEdgeColors RingColors(UINT bit, bool soft) {
    switch (bit) {
    case BDR_RAISEDOUTER:
        return {GetSysColor(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    case BDR_SUNKENOUTER:
        return {GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)};
    case BDR_RAISEDINNER:
        return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    default:
        return {GetSysColor(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
    }
}

// One ring.  The first ring lies on the border with full rows and columns; the second lies
// one pixel inside and stops short of a corner where both sides meeting there are drawn.
void DrawRing(TDraw& d, const TRect& r, int inset, UINT flags, TEdgeColors c) {
    bool L = flags & BF_LEFT, T = flags & BF_TOP, R = flags & BF_RIGHT, B = flags & BF_BOTTOM;
    int l = r.Left + inset, t = r.Top + inset, rr = r.Right - 1 - inset, b = r.Bottom - 1 - inset;
    int x0 = inset && L ? l : r.Left, x1 = inset && R ? rr : r.Right; // horizontal extent
    int y0 = inset && T ? t : r.Top, y1 = inset && B ? b : r.Bottom;  // vertical extent
    if (T) d.HLine(x0, x1, t, c.TopLeft);
    if (L) d.VLine(l, y0, y1, c.TopLeft);
    if (B) d.HLine(x0, inset && R ? rr + 1 : x1, b, c.BottomRight);
    if (R) d.VLine(rr, y0, inset && B ? b + 1 : y1, c.BottomRight);
}

// Diagonal edges.  The line joins the origin corner and the named end corner, both included;
// its pixels are those of Bresenham's line traced from its left end.  Lines ending at
// the top take the top/left colours and lines ending at the bottom the bottom/right ones,
// like the sides of a shape whose middle lies below a rising line and above a falling one:
//   end top-right    "/"  middle below right      end bottom-left  "/"  middle above left
//   end top-left     "\"  middle below left       end bottom-right "\"  middle above right
// The outer ring lies on the diagonal and the inner ring one pixel towards the middle.
// BF_MIDDLE fills the middle side in the face colour; BF_ADJUST moves the two sides of the
// rectangle that the line crosses towards the middle by the number of rings.
void DrawDiagonal(TDraw& d, TRect& rc, UINT edge, UINT flags) {
    bool endTop = (flags & BF_TOP) && !(flags & BF_BOTTOM);
    bool endLeft = (flags & BF_LEFT) && !(flags & BF_RIGHT);
    bool rising = (endTop && !endLeft) || (!endTop && endLeft); // "/"
    bool middleBelow = endTop;
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (outer == BDR_OUTER) outer = BDR_RAISEDOUTER;
    if (inner == BDR_INNER) inner = BDR_RAISEDINNER;
    bool soft = flags & BF_SOFT, mono = flags & BF_MONO, flat = flags & BF_FLAT;
    std::vector<TColorRef> rings;
    auto pick = [&](TEdgeColors c) { return endTop ? c.TopLeft : c.BottomRight; };
    if (mono || flat) {
        TColorRef frame = GetSysColor(mono ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        TColorRef face = GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE);
        if (outer) rings.push_back(frame);
        if (inner) rings.push_back(outer ? face : frame);
    } else {
        if (outer) rings.push_back(pick(RingColors(outer, soft)));
        if (inner) rings.push_back(pick(RingColors(inner, soft)));
    }
    int n = int(rings.size());
    if (rc.IsEmpty()) return;
    int w = rc.Width(), h = rc.Height();
    // The line as the first and last pixel row of each column (relative to the rectangle).
    std::vector<int> lineTop(size_t(w), INT32_MAX), lineBottom(size_t(w), INT32_MIN);
    {
        int x0 = 0, y0 = rising ? h - 1 : 0, x1 = w - 1, y1 = rising ? 0 : h - 1;
        int dx = x1 - x0, dy = std::abs(y1 - y0), sy = y1 >= y0 ? 1 : -1;
        int x = x0, y = y0;
        auto mark = [&](int px, int py) {
            lineTop[size_t(px)] = std::min(lineTop[size_t(px)], py);
            lineBottom[size_t(px)] = std::max(lineBottom[size_t(px)], py);
        };
        if (dx >= dy) {
            for (int i = 0, err = 2 * dy - dx; i <= dx; ++i) {
                mark(x, y);
                if (err > 0) y += sy, err -= 2 * dx;
                err += 2 * dy, ++x;
            }
        } else {
            for (int i = 0, err = 2 * dx - dy; i <= dy; ++i) {
                mark(x, y);
                if (err > 0) ++x, err -= 2 * dy;
                err += 2 * dx, y += sy;
            }
        }
    }
    int toward = middleBelow ? 1 : -1;
    for (int i = 0; i < n; ++i)
        for (int x = 0; x < w; ++x)
            for (int y = lineTop[size_t(x)]; y <= lineBottom[size_t(x)]; ++y) {
                int yy = y + i * toward;
                if (yy >= 0 && yy < h) d.Pixel(rc.Left + x, rc.Top + yy, rings[size_t(i)]);
            }
    if (flags & BF_MIDDLE) {
        TColorRef face = GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE);
        for (int x = 0; x < w; ++x) {
            if (middleBelow)
                d.VLine(rc.Left + x, rc.Top + lineBottom[size_t(x)] + n, rc.Bottom, face);
            else
                d.VLine(rc.Left + x, rc.Top, rc.Top + lineTop[size_t(x)] - n + 1, face);
        }
    }
    if (flags & BF_ADJUST) {
        // The line crosses the sides away from the middle.
        if (middleBelow)
            rc.Top += n;
        else
            rc.Bottom -= n;
        if (middleBelow == rising)
            rc.Left += n;
        else
            rc.Right -= n;
    }
}

} // namespace

BOOL DrawEdge(HDC dc, TRect& rc, UINT edge, UINT flags) {
    if (!DcIsLive(dc)) return false;
    TDraw d(*dc);
    if (flags & BF_DIAGONAL) {
        DrawDiagonal(d, rc, edge, flags);
        return true;
    }
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (outer == BDR_OUTER) outer = BDR_RAISEDOUTER;
    if (inner == BDR_INNER) inner = BDR_RAISEDINNER;
    bool soft = flags & BF_SOFT;
    std::vector<TEdgeColors> rings;
    bool mono = flags & BF_MONO, flat = flags & BF_FLAT;
    if (mono || flat) {
        // Flat and mono edges: an outer frame and an inner ring in the face colour.
        TColorRef frame = GetSysColor(mono ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        TColorRef face = GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE);
        if (outer) rings.push_back({frame, frame});
        if (inner) rings.push_back(outer ? TEdgeColors{face, face} : TEdgeColors{frame, frame});
    } else {
        if (outer) rings.push_back(RingColors(outer, soft));
        if (inner) rings.push_back(RingColors(inner, soft));
    }
    for (size_t i = 0; i < rings.size(); ++i) DrawRing(d, rc, int(i), flags, rings[i]);
    int n = int(rings.size());
    TRect in = rc;
    if (flags & BF_LEFT) in.Left += n;
    if (flags & BF_TOP) in.Top += n;
    if (flags & BF_RIGHT) in.Right -= n;
    if (flags & BF_BOTTOM) in.Bottom -= n;
    if (flags & BF_MIDDLE) d.Fill(in, GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE));
    if (flags & BF_ADJUST) rc = in;
    return true;
}

// XOR of a 1-px dotted ring: pixels with (x + y) even from the brush origin take the
// background colour, the others the text colour, so a second call restores the pixels.
BOOL DrawFocusRect(HDC dc, const TRect& r) {
    if (!DcIsLive(dc)) return false;
    TRect d = r;
    TPoint o = dc->Offset();
    OffsetRect(d, o.X, o.Y);
    if (d.IsEmpty()) return true;
    std::uint32_t even = BgraFromRef(dc->S.BkColor), odd = BgraFromRef(dc->S.TextColor);
    TPoint org{dc->S.BrushOrg.X + dc->DeviceOrigin.X, dc->S.BrushOrg.Y + dc->DeviceOrigin.Y};
    auto px = [&](int x, int y) {
        bool isEven = ((x - org.X + y - org.Y) & 1) == 0;
        PaintPixel(*dc, SolidPaint(isEven ? even : odd, R2_XORPEN), x, y);
    };
    for (int x = d.Left; x < d.Right; ++x) {
        px(x, d.Top);
        if (d.Bottom - 1 > d.Top) px(x, d.Bottom - 1);
    }
    for (int y = d.Top + 1; y < d.Bottom - 1; ++y) {
        px(d.Left, y);
        if (d.Right - 1 > d.Left) px(d.Right - 1, y);
    }
    return true;
}

} // namespace zrk
