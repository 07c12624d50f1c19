// SPDX-License-Identifier: MIT
// Span painting with pens and brushes, and the pixel sets of the basic shapes.
#include "platform/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrk {

void FillWords(std::uint32_t* p, size_t n, std::uint32_t v, bool) noexcept {
    // The product repeats the low byte into all four bytes. It equals v only when every byte of v
    // is the same, for example 0 or 0xFFFFFFFF, so a byte-wise memset of n*4 bytes writes the same
    // words.
    if (n >= 256 && ((v & 0xFF) * 0x01010101u) == v) {
        std::memset(p, int(v & 0xFF), n * 4); // one byte value: the C library's tuned fill
        return;
    }
#if defined(__x86_64__)
    // Stores eax, holding v, into n consecutive 32-bit words from p. Fills under 256 words fall
    // through to std::fill_n.
    if (n >= 256) {
        // The string store is the fastest plain fill on current x86 cores.
        asm volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(v) : "memory");
        return;
    }
#endif
    std::fill_n(p, n, v);
}

// Copies in 64-byte blocks of four unaligned 16-byte loads and stores, then hands the tail to
// memcpy. For example, n = 150 gives two blocks covering 128 bytes and a 22-byte memcpy.
void CopyBytes(Byte* to, const Byte* from, size_t n) noexcept {
#if defined(__SSE2__)
    // A plain vector loop: the C library's string copy is slower on some cores for the row
    // sizes of screen surfaces.
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
    std::memcpy(to + i, from + i, n - i);
#else
    std::memcpy(to, from, n);
#endif
}

// Orders all earlier stores before later ones. PaintRect calls it after fills marked Stream.
// Without SSE2 it does nothing.
void StreamFence() noexcept {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

const Byte* HatchPattern(int hatch) noexcept {
    static const Byte kHatch[6][8] = {
        {0xFF, 0, 0, 0, 0, 0, 0, 0},                      // horizontal
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // vertical
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal "\"
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal "/"
        {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, // cross
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
    };
    // An out-of-range style falls back to the first pattern, so the returned pointer always
    // addresses 8 valid rows.
    return kHatch[hatch >= 0 && hatch < 6 ? hatch : 0];
}

TPaint SolidPaint(std::uint32_t bgra, int rop2) {
    TPaint p;
    p.K = TPaint::Solid;
    p.Color = bgra;
    p.Rop2 = rop2;
    return p;
}

// A null brush, an empty pattern or an unhandled style returns a paint of kind None, which every
// painter skips. The origin adds the device origin to the DC's brush origin, so pattern tiles line
// up in surface coordinates.
TPaint BrushPaint(TDeviceContext& dc, const TGdiBrush* b, int rop2) {
    TPaint p;
    if (!b) return p;
    p.Rop2 = rop2;
    p.Org = {dc.S.BrushOrg.X + dc.DeviceOrigin.X, dc.S.BrushOrg.Y + dc.DeviceOrigin.Y};
    switch (b->Log.lbStyle) {
    case BS_SOLID:
        // A solid brush needs no origin, so a fresh solid paint is returned in its place.
        return SolidPaint(BgraFromRef(ColorToRGB(b->Log.lbColor)), rop2);
    case BS_HATCHED:
        p.K = TPaint::Hatch;
        p.Color = BgraFromRef(ColorToRGB(b->Log.lbColor));
        p.Bk = BgraFromRef(dc.S.BkColor);
        // Hatch gaps get the background colour only in OPAQUE mode. Otherwise PaintColorAt reports
        // them as unpainted.
        p.Opaque = dc.S.BkMode == OPAQUE;
        p.HatchBits = HatchPattern(b->Log.lbHatch);
        return p;
    case BS_PATTERN:
        if (!b->Pattern || b->Pattern->Width == 0) return p;
        p.K = TPaint::Pattern;
        p.Pat = b->Pattern.get();
        p.MonoPat = b->MonoPattern;
        // A mono pattern takes the DC's text and background colours, not colours of its own.
        p.Fore = BgraFromRef(dc.S.TextColor);
        p.Bk = BgraFromRef(dc.S.BkColor);
        return p;
    }
    return p;
}

// A missing pen or a PS_NULL pen paints nothing. Otherwise the paint is the pen colour with the
// DC's raster mode. Pen width and style are not applied here.
TPaint PenPaint(TDeviceContext& dc) {
    const TGdiPen* pen = dc.S.Pen;
    if (!pen || pen->Log.lopnStyle == PS_NULL) return {};
    return SolidPaint(BgraFromRef(ColorToRGB(pen->Log.lopnColor)), dc.S.Rop2);
}

namespace {

// A remainder that is never negative: for example, Mod(-3, 8) = 5. This lets hatches and patterns
// tile to the left of and above the brush origin.
inline int Mod(int a, int m) noexcept {
    int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

// For a hatch, the row is (y - Org.Y) mod 8 and the bit is 7 - (x - Org.X) mod 8. For example,
// with origin (0,0), pixel (10,3) tests bit 5 of row 3. A pattern tiles its bitmap from the
// origin. A nonzero mono pixel takes Bk, and a zero pixel takes Fore.
bool PaintColorAt(const TPaint& p, int x, int y, std::uint32_t& c) noexcept {
    switch (p.K) {
    case TPaint::Solid:
        c = p.Color;
        return true;
    case TPaint::Hatch:
        if ((p.HatchBits[Mod(y - p.Org.Y, 8)] >> (7 - Mod(x - p.Org.X, 8))) & 1) {
            c = p.Color;
            return true;
        }
        c = p.Bk;
        return p.Opaque;
    case TPaint::Pattern: {
        int px = Mod(x - p.Org.X, p.Pat->Width), py = Mod(y - p.Org.Y, p.Pat->Height);
        if (p.MonoPat)
            c = p.Pat->GetNative(px, py) ? p.Bk : p.Fore;
        else
            c = p.Pat->GetColor(px, py);
        return true;
    }
    default:
        return false;
    }
}

namespace {

// Paints the already clipped run [a, b) of row y. Solid paint on a 32-bit surface writes the BGRA
// word as is. Other depths convert the colour through NativeOf.
void PaintRun(TGdiBitmap* s, const TPaint& p, int y, int a, int b) {
    Byte* row = s->Row(y);
    if (s->BitCount == 32 && p.K == TPaint::Solid) {
        auto* px = reinterpret_cast<std::uint32_t*>(row) + a;
        int n = b - a;
        switch (p.Rop2) {
        case R2_COPYPEN:
            // Passes the caller's Stream choice, which PaintRect sets from the area of the whole
            // rectangle.
            FillWords(px, size_t(n), p.Color, p.Stream); // whole-row spans take the block fill
            return;
        case R2_NOP:
            return;
        case R2_NOT:
            for (int i = 0; i < n; ++i) px[i] = ~px[i];
            return;
        case R2_XORPEN:
            for (int i = 0; i < n; ++i) px[i] ^= p.Color;
            return;
        default:
            for (int i = 0; i < n; ++i) px[i] = Rop2Apply(p.Rop2, p.Color, px[i]);
            return;
        }
    }
    // Keeps raster-op results within the pixel's own bits at depths below 32.
    std::uint32_t mask = s->NativeMask();
    if (p.K == TPaint::Solid) {
        // One colour: converted once, not per pixel.
        std::uint32_t pn = s->NativeOf(p.Color);
        // A 24-bit pixel is three bytes, written low byte first.
        if (p.Rop2 == R2_COPYPEN && s->BitCount == 24) {
            Byte* q = row + size_t(a) * 3;
            for (int x = a; x < b; ++x, q += 3) q[0] = Byte(pn), q[1] = Byte(pn >> 8), q[2] = Byte(pn >> 16);
        } else if (p.Rop2 == R2_COPYPEN) {
            for (int x = a; x < b; ++x) WriteNative(row, x, s->BitCount, pn);
        } else {
            for (int x = a; x < b; ++x)
                WriteNative(row, x, s->BitCount,
                            Rop2Apply(p.Rop2, pn, ReadNative(row, x, s->BitCount)) & mask);
        }
        return;
    }
    // Hatch and pattern colours vary per pixel. Transparent hatch gaps are skipped, so the
    // destination keeps its value there.
    for (int x = a; x < b; ++x) {
        std::uint32_t c;
        if (!PaintColorAt(p, x, y, c)) continue;
        std::uint32_t pn = s->NativeOf(c);
        if (p.Rop2 == R2_COPYPEN)
            WriteNative(row, x, s->BitCount, pn);
        else
            WriteNative(row, x, s->BitCount, Rop2Apply(p.Rop2, pn, ReadNative(row, x, s->BitCount)) & mask);
    }
}

} // namespace

// Empty spans, None paint and DCs without a surface paint nothing. The span is cut against each
// clip rectangle that covers row y.
void PaintSpan(TDeviceContext& dc, const TPaint& p, int y, int x0, int x1) {
    if (p.K == TPaint::None || x0 >= x1) return;
    TGdiBitmap* s = dc.Surface();
    if (!s) return;
    const auto& rects = dc.ClipRects();
    // Rectangles come in bands sorted by y: skip those ending above the row.
    auto it = std::partition_point(rects.begin(), rects.end(), [y](const TRect& r) { return r.Bottom <= y; });
    for (; it != rects.end() && it->Top <= y; ++it) {
        if (it->Bottom <= y) continue;
        int a = std::max(x0, it->Left), b = std::min(x1, it->Right);
        if (a < b) PaintRun(s, p, y, a, b);
    }
}

void PaintRect(TDeviceContext& dc, const TPaint& p, TRect r) {
    if (p.K == TPaint::None || r.IsEmpty()) return;
    TGdiBitmap* s = dc.Surface();
    if (!s) return;
    TPaint q = p;
    // Areas of at least 2^19 pixels are marked Stream. For example, 1024 x 512 qualifies and 1000
    // x 500 does not.
    q.Stream = Int64(r.Width()) * r.Height() >= (Int64(1) << 19);
    for (const TRect& c : dc.ClipRects()) {
        TRect t;
        if (!IntersectRect(t, c, r)) continue;
        // The rows form one block only when the span covers the full width and there is no row
        // padding, that is, when Stride equals Width*4.
        if (s->BitCount == 32 && q.K == TPaint::Solid && q.Rop2 == R2_COPYPEN && t.Left == 0 &&
            t.Right == s->Width && s->Stride == s->Width * 4) {
            // Whole rows of a packed surface form one block.
            Byte* first = s->Row(s->TopDown ? t.Top : t.Bottom - 1);
            FillWords(reinterpret_cast<std::uint32_t*>(first), size_t(t.Width()) * size_t(t.Height()),
                      q.Color, q.Stream);
            continue;
        }
        for (int y = t.Top; y < t.Bottom; ++y) PaintRun(s, q, y, t.Left, t.Right);
    }
    if (q.Stream) StreamFence();
}

// A one-pixel span, so pixels get the same clipping as spans.
void PaintPixel(TDeviceContext& dc, const TPaint& p, int x, int y) {
    PaintSpan(dc, p, y, x, x + 1);
}

// Each span is clipped and painted on its own. Overlapping spans paint twice, which matters for
// raster modes such as XOR.
void PaintSpans(TDeviceContext& dc, const TPaint& p, const TSpanList& spans) {
    for (const TSpan& s : spans) PaintSpan(dc, p, s.Y, s.X0, s.X1);
}

// Each region rectangle goes through PaintRect separately, so the Stream choice and the fence are
// made per rectangle.
void PaintRegion(TDeviceContext& dc, const TPaint& p, const TGdiRegion* rgn) {
    std::vector<TRect> rects;
    RegionRects(rgn, rects);
    for (const TRect& r : rects) PaintRect(dc, p, r);
}

// ---- shapes --------------------------------------------------------------------------------

// Pixels whose centres lie inside the ellipse inscribed in the box.  Rows and columns are
// mirrored from the first half so the set is exactly symmetric.
void EllipseRows(const TRect& box, TRowList& rows) {
    // The list is sized to the box height, and every entry starts empty ({0,0}). A zero or
    // negative size leaves all rows empty.
    int w = box.Width(), h = box.Height();
    rows.assign(size_t(std::max(h, 0)), {0, 0});
    if (w <= 0 || h <= 0) return;
    double a = w / 2.0, b = h / 2.0;
    // Only the top half is computed; row h-1-i mirrors row i. For odd h, the middle row mirrors
    // onto itself.
    for (int i = 0; i < (h + 1) / 2; ++i) {
        // dy is the distance of row i's centre from the centre of the ellipse; t is what remains
        // of the horizontal half-width squared, as a fraction.
        double dy = (i + 0.5) - b;
        double t = 1.0 - (dy * dy) / (b * b);
        std::pair<int, int> span{0, 0};
        if (t >= 0) {
            double half = a * std::sqrt(t);
            // The first column whose centre lies at or past a - half. The 1e-9 lets a centre
            // exactly on the boundary count as inside. For a 4x4 box: row 0 has half ≈ 1.32,
            // giving x0 = 1 and [1,3); row 1 gives x0 = 0 and [0,4).
            int x0 = int(std::ceil(a - half - 0.5 - 1e-9));
            x0 = std::max(0, x0);
            // Right end mirrored from the left, so each row is symmetric about the centre.
            int x1 = w - x0;
            if (x1 > x0) span = {box.Left + x0, box.Left + x1};
        }
        rows[size_t(i)] = span;
        rows[size_t(h - 1 - i)] = span;
    }
}

void RoundRectRows(const TRect& box, int cw, int ch, TRowList& rows) {
    int w = box.Width(), h = box.Height();
    // Every row starts as the full box width, and only the corner rows get insets. A degenerate
    // box resets all rows to empty.
    rows.assign(size_t(std::max(h, 0)), {box.Left, box.Right});
    if (w <= 0 || h <= 0) {
        rows.assign(size_t(std::max(h, 0)), {0, 0});
        return;
    }
    // Negative corner sizes count by magnitude, and corners never exceed the box. Below 2 in
    // either direction, the shape stays a plain rectangle.
    cw = std::min(std::abs(cw), w);
    ch = std::min(std::abs(ch), h);
    if (cw < 2 || ch < 2) return;
    TRowList corner;
    // Each row of a corner-sized ellipse gives the left inset as its first column. For example, cw
    // = ch = 4 gives insets 1 and 0 for the top two rows.
    EllipseRows({0, 0, cw, ch}, corner);
    for (int i = 0; i < ch / 2; ++i) {
        int inset = corner[size_t(i)].first;
        // A corner row where the ellipse has no pixels is inset by half the corner width.
        if (corner[size_t(i)].second <= corner[size_t(i)].first) inset = cw / 2;
        rows[size_t(i)] = {box.Left + inset, box.Right - inset};
        rows[size_t(h - 1 - i)] = {box.Left + inset, box.Right - inset};
    }
}

// Scanlines sample pixel centres; a centre on a left or top edge is inside, on a right or
// bottom edge outside.  Crossings are computed exactly in 64-bit integers.
void PolygonSpans(const TPoint* pts, const int* counts, int polyCount, int fillMode, TSpanList& out) {
    // Edges are stored top to bottom. Dir records whether the polygon ran downward (+1) or upward
    // (-1), for the winding rule.
    struct TEdge {
        int X0, Y0, X1, Y1, Dir;
    };
    std::vector<TEdge> edges;
    int ymin = INT32_MAX, ymax = INT32_MIN;
    const TPoint* p = pts;
    // Each polygon's points follow the previous one's in pts. The index (i+1)%n closes it with an
    // edge from its last point back to its first.
    for (int k = 0; k < polyCount; ++k) {
        int n = counts[k];
        // A negative count abandons the whole call, and out is left untouched.
        if (n < 0) return;
        for (int i = 0; i < n; ++i) {
            TPoint a = p[i], b = p[(i + 1) % n];
            // Horizontal edges cross no sampling line, so they add nothing.
            if (a.Y == b.Y) continue;
            int dir = 1;
            if (a.Y > b.Y) std::swap(a, b), dir = -1;
            edges.push_back({a.X, a.Y, b.X, b.Y, dir});
            ymin = std::min(ymin, a.Y);
            ymax = std::max(ymax, b.Y);
        }
        p += n;
    }
    if (edges.empty()) return;
    struct TCross {
        Int64 X;
        int Dir;
    };
    std::vector<TCross> xs;
    // Rows ymin to ymax-1. Edges are half-open in y, so a vertex shared by two edges is crossed
    // once.
    for (int y = ymin; y < ymax; ++y) {
        xs.clear();
        for (const TEdge& e : edges) {
            if (y < e.Y0 || y >= e.Y1) continue;
            Int64 dyE = e.Y1 - e.Y0;
            // num/den equals the crossing with line y+0.5 minus 0.5. Its ceiling is the first
            // pixel whose centre is at or right of the edge. For the square (0,0)-(4,4) on row 0,
            // the left edge gives -4/8 → 0 and the right edge gives 28/8 → 4, so the span is
            // [0,4).
            Int64 num = (2 * Int64(e.X0) - 1) * dyE + (2 * Int64(y) + 1 - 2 * Int64(e.Y0)) * (e.X1 - e.X0);
            Int64 den = 2 * dyE;
            // ceil(num / den) for den > 0
            Int64 q = num / den;
            // Integer division truncates toward zero, which is already the ceiling for negative
            // quotients. Only a positive inexact quotient needs the increment. For example, -3/2
            // gives -1 = ceil(-1.5).
            if (num % den != 0 && num > 0) ++q;
            xs.push_back({q, e.Dir});
        }
        std::sort(xs.begin(), xs.end(), [](const TCross& a, const TCross& b) { return a.X < b.X; });
        // Winding rule: a gap between neighbouring crossings is filled when the running sum of Dir
        // is nonzero. The alternate rule fills crossings pairwise: 0-1, 2-3, and so on. Zero-width
        // gaps are dropped in both.
        if (fillMode == WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].Dir;
                if (wind != 0 && xs[i + 1].X > xs[i].X) out.push_back({y, int(xs[i].X), int(xs[i + 1].X)});
            }
        } else {
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                if (xs[i + 1].X > xs[i].X) out.push_back({y, int(xs[i].X), int(xs[i + 1].X)});
        }
    }
}

} // namespace zrk
