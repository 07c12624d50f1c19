// SPDX-License-Identifier: MIT
// Lines, shapes, fills and paths with the classic pixel rules: line end points are not drawn,
// shapes cover [L, R) x [T, B) with a width-1 pen and one pixel less in each direction
// without a pen, polygons follow the top-left fill convention.
#include "platform/graphics/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zrk {

namespace {

// Every public entry point checks this first, so a dead or foreign handle makes the call fail
// before it touches any state.
bool Ok(HDC dc) {
    return DcIsLive(dc);
}

// A null pen, or a width of 0 or less, counts as 1, so zero-width pens draw as thin lines.
int PenWidth(const TGdiPen* pen) {
    return pen ? std::max(1, pen->Log.lopnWidth) : 1;
}
// A missing pen behaves as PS_NULL: shapes are filled but get no outline.
int PenStyle(const TGdiPen* pen) {
    return pen ? int(pen->Log.lopnStyle) : PS_NULL;
}
// Dash styles apply only to pens at most 1 pixel wide. A wider dashed pen fails this test, so
// DrawPolyDev draws it as a solid wide line.
bool IsStyled(const TGdiPen* pen) {
    int s = PenStyle(pen);
    return s >= PS_DASH && s <= PS_DASHDOTDOT && PenWidth(pen) <= 1;
}

// Dash patterns of the cosmetic pens in pixels, on then off alternately.
struct TDashes {
    // Pixel lengths, alternately on and off; only the first Count entries are used.
    int Len[6];
    int Count;
};
// Indexed by style - PS_DASH, so it is valid only for the four styles IsStyled accepts. PS_DASH,
// for example, has a period of 18 + 6 = 24 pixels.
const TDashes& DashesOf(int style) {
    static const TDashes k[4] = {{{18, 6}, 2}, {{3, 3}, 2}, {{9, 6, 3, 6}, 4}, {{9, 3, 3, 3, 3, 3}, 6}};
    return k[style - PS_DASH];
}

// Draws one pixel of a styled pen: the position along the line picks on or off.
class TLinePainter {
public:
    // The period and the gap paint are worked out once per painter. Gap pixels use the background
    // colour under the current raster operation and are painted only in OPAQUE background mode;
    // otherwise they are left untouched.
    explicit TLinePainter(TDeviceContext& dc) : FDc(dc), FPaint(PenPaint(dc)) {
        const TGdiPen* pen = dc.S.Pen;
        FStyled = IsStyled(pen);
        if (FStyled) {
            const TDashes& d = DashesOf(PenStyle(pen));
            for (int i = 0; i < d.Count; ++i) FPeriod += d.Len[i];
            FDashes = &d;
            FGap = SolidPaint(BgraFromRef(dc.S.BkColor), dc.S.Rop2);
            FGapOpaque = dc.S.BkMode == OPAQUE;
        }
    }
    // Callers skip drawing entirely when the pen resolves to no paint.
    bool Visible() const { return FPaint.K != TPaint::None; }
    void Plot(int x, int y) {
        if (!FStyled) {
            PaintPixel(FDc, FPaint, x, y);
            return;
        }
        // FPos counts every pixel this painter has plotted, so the pattern runs on across calls
        // and segments. For PS_DASH with FPos 20: pos 20 is not below 18, so pos becomes 2 and i
        // becomes 1. An odd index is a gap.
        int pos = FPos++ % FPeriod, i = 0;
        while (pos >= FDashes->Len[i]) pos -= FDashes->Len[i++];
        if ((i & 1) == 0)
            PaintPixel(FDc, FPaint, x, y);
        else if (FGapOpaque)
            PaintPixel(FDc, FGap, x, y);
    }
    TDeviceContext& Dc() { return FDc; }
    const TPaint& Paint() const { return FPaint; }

private:
    TDeviceContext& FDc;
    TPaint FPaint, FGap;
    bool FStyled = false, FGapOpaque = false;
    const TDashes* FDashes = nullptr;
    // FPos is never reset, so sharing one painter keeps a single running pattern, while a new
    // painter starts again at an "on" pixel.
    int FPeriod = 0, FPos = 0;
};

// Bresenham from the start point; the end point is drawn only when asked.
template <class F> void Bresenham(TPoint a, TPoint b, bool last, F plot) {
    // Steps one pixel along the major axis per iteration and keeps err as the doubled decision
    // term. For a=(0,0), b=(4,2) it plots (0,0), (1,0), (2,1), (3,1), and then (4,2) only if last
    // is set. When a equals b the loop plots nothing.
    int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int x = a.X, y = a.Y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (err > 0) y += sy, err -= 2 * dx;
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (err > 0) x += sx, err -= 2 * dy;
            err += 2 * dx;
            y += sy;
        }
    }
    if (last) plot(b.X, b.Y);
}

// A wide pen stamps a disc of its width along the line, end points included (round caps).
void WideSegment(TDeviceContext& dc, const TPaint& paint, TPoint a, TPoint b, int w) {
    // The stamp is centred on the pixel, with the extra pixel to the right and bottom for even
    // widths: w=3 gives {-1,-1,2,2} and w=4 gives {-2,-2,2,2}. Widths of 4 and more use a disc;
    // smaller widths use a square.
    TRect stamp{-(w / 2), -(w / 2), w - w / 2, w - w / 2};
    TRowList disc;
    if (w >= 4)
        EllipseRows(stamp, disc);
    else
        disc.assign(size_t(w), {stamp.Left, stamp.Right});
    // The rows cover the bounding box of both end points grown by the stamp. Each row starts empty
    // (first > second) and then keeps the leftmost and rightmost pixel of any stamp that reaches
    // it.
    int top = std::min(a.Y, b.Y) + stamp.Top, bottom = std::max(a.Y, b.Y) + stamp.Bottom;
    std::vector<std::pair<int, int>> rows(size_t(bottom - top), {INT32_MAX, INT32_MIN});
    // last is true, so the end point is stamped too, giving the round cap at both ends.
    Bresenham(a, b, true, [&](int x, int y) {
        for (size_t i = 0; i < disc.size(); ++i) {
            // Ellipse rows can be empty at the top and bottom of a small disc.
            if (disc[i].second <= disc[i].first) continue;
            auto& r = rows[size_t(y + stamp.Top + int(i) - top)];
            r.first = std::min(r.first, x + disc[i].first);
            r.second = std::max(r.second, x + disc[i].second);
        }
    });
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first < rows[i].second) PaintSpan(dc, paint, top + int(i), rows[i].first, rows[i].second);
}

// Draws a polyline in surface coordinates.  The style pattern runs on across the vertices,
// and on from what the painter drew before.
void DrawPolyDev(TDeviceContext& dc, TLinePainter& lp, const std::vector<TPoint>& pts, bool closed) {
    // A closed one-point figure is let through. A thin pen plots nothing for its zero-length
    // segment, while a wide pen stamps one disc there.
    if (pts.size() < 2 && !(closed && pts.size() == 1)) return;
    int w = PenWidth(dc.S.Pen);
    if (!lp.Visible()) return;
    size_t n = pts.size();
    // For closed figures, the (i + 1) % n index adds the segment back to the first point.
    size_t segs = closed ? n : n - 1;
    // Wide solid pens stamp each segment separately and never use the dash pattern.
    if (w > 1 && !IsStyled(dc.S.Pen)) {
        for (size_t i = 0; i < segs; ++i) WideSegment(dc, lp.Paint(), pts[i], pts[(i + 1) % n], w);
        return;
    }
    // Each segment leaves out its end point, which is the next segment's start. No vertex is
    // plotted twice, and the shared painter advances exactly one step per pixel.
    for (size_t i = 0; i < segs; ++i)
        Bresenham(pts[i], pts[(i + 1) % n], false, [&](int x, int y) { lp.Plot(x, y); });
}

// A fresh painter, so the pattern starts at position 0 on every call.
void DrawPolyDev(TDeviceContext& dc, const std::vector<TPoint>& pts, bool closed) {
    TLinePainter lp(dc);
    DrawPolyDev(dc, lp, pts, closed);
}

// Empty point lists are dropped. Callers pass logical coordinates, which TakePath converts later.
void PathAdd(TDeviceContext& dc, std::vector<TPoint> pts, bool closed) {
    if (pts.empty()) return;
    dc.Path.push_back({std::move(pts), closed});
}

// Swaps the coordinates so that left <= right and top <= bottom; for example, (10,5,2,1) becomes
// (2,1,10,5).
TRect NormalRect(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Only the DC offset is applied; there is no scaling.
TRect DevRect(TDeviceContext& dc, const TRect& r) {
    TPoint o = dc.Offset();
    TRect d = r;
    OffsetRect(d, o.X, o.Y);
    return d;
}

using TRowsFn = void (*)(const TRect&, int, int, TRowList&);
// A row builder fills one pair per pixel row, starting at box.Top, as [left, right). The two ints
// are corner sizes, used only by RoundRowsFn. A zero-width box gives empty {0,0} rows, and a
// negative height gives none.
void RectRowsFn(const TRect& box, int, int, TRowList& rows) {
    rows.assign(size_t(std::max(0, box.Height())),
                box.Width() > 0 ? std::pair{box.Left, box.Right} : std::pair{0, 0});
}
void EllipseRowsFn(const TRect& box, int, int, TRowList& rows) {
    EllipseRows(box, rows);
}
void RoundRowsFn(const TRect& box, int cw, int ch, TRowList& rows) {
    RoundRectRows(box, cw, ch, rows);
}

// Rows outside the list read as empty, so the first and last rows of a shape have no neighbours
// and become all boundary.
std::pair<int, int> RowAt(const TRowList& rows, int top, int y) {
    int i = y - top;
    if (i < 0 || i >= int(rows.size())) return {0, 0};
    return rows[size_t(i)];
}

// Intersection of two spans; it is empty whenever first >= second.
std::pair<int, int> Cut(std::pair<int, int> a, std::pair<int, int> b) {
    return {std::max(a.first, b.first), std::min(a.second, b.second)};
}

// Outline ring and interior of a row-convex shape.  A width-1 ring is the set's boundary
// (pixels with a 4-neighbour outside); wider pens cover the band between the shape grown by
// (w-1)/2 and the shape shrunk inside it by w.
struct TShapeRows {
    // The device y of row 0 of both lists. An Inner pair that is empty means the row has no
    // interior.
    int Top = 0;
    TRowList Outer, Inner; // Inner rows are relative to Top as well
};

// For thin pens, a pixel is interior only if its row neighbours and the rows above and below cover
// it. For a 4 x 3 rectangle at the origin, rows 0 and 2 have no interior, while row 1 gets [1,3),
// so its ring is x=0 and x=3. For wider pens with w=3 and box (0,0,10,10), outer is (-1,-1,11,11)
// and inner is (2,2,8,8), a band 3 pixels thick.
TShapeRows ShapeRows(const TRect& box, int w, bool insideFrame, TRowsFn fn, int cw, int ch) {
    TShapeRows s;
    if (w <= 1) {
        s.Top = box.Top;
        fn(box, cw, ch, s.Outer);
        s.Inner.assign(s.Outer.size(), {0, 0});
        for (int i = 0; i < int(s.Outer.size()); ++i) {
            auto cur = s.Outer[size_t(i)];
            if (cur.second <= cur.first) continue;
            auto in =
                Cut(Cut(RowAt(s.Outer, 0, i - 1), RowAt(s.Outer, 0, i + 1)), {cur.first + 1, cur.second - 1});
            if (in.second > in.first) s.Inner[size_t(i)] = in;
        }
        return s;
    }
    TRect outer = box;
    // PS_INSIDEFRAME keeps the whole band inside the box instead of centring it on the edge.
    if (!insideFrame) InflateRect(outer, (w - 1) / 2, (w - 1) / 2);
    TRect inner = outer;
    InflateRect(inner, -w, -w);
    s.Top = outer.Top;
    fn(outer, cw, ch, s.Outer);
    TRowList in;
    // The inner corner sizes shrink by the band on both sides and clamp at 0.
    fn(inner.IsEmpty() ? TRect{} : inner, std::max(0, cw - 2 * w), std::max(0, ch - 2 * w), in);
    s.Inner.assign(s.Outer.size(), {0, 0});
    for (size_t i = 0; i < in.size(); ++i) {
        // Inner rows are re-indexed from inner.Top to the outer list's Top. The bounds check drops
        // anything outside it.
        int row = inner.Top + int(i) - s.Top;
        if (row >= 0 && row < int(s.Inner.size()) && in[i].second > in[i].first) s.Inner[size_t(row)] = in[i];
    }
    return s;
}

// Paints each outer row less its interior: two pieces when an interior exists, and the whole row
// otherwise.
void PaintRing(TDeviceContext& dc, const TPaint& pen, const TShapeRows& s) {
    for (size_t i = 0; i < s.Outer.size(); ++i) {
        auto o = s.Outer[i], in = s.Inner[i];
        int y = s.Top + int(i);
        if (o.second <= o.first) continue;
        if (in.second <= in.first)
            PaintSpan(dc, pen, y, o.first, o.second);
        else {
            PaintSpan(dc, pen, y, o.first, in.first);
            PaintSpan(dc, pen, y, in.second, o.second);
        }
    }
}

// Paints the brush only on the interior spans, so the fill never overlaps the ring.
void PaintInterior(TDeviceContext& dc, const TPaint& brush, const TShapeRows& s) {
    for (size_t i = 0; i < s.Inner.size(); ++i)
        if (s.Inner[i].second > s.Inner[i].first)
            PaintSpan(dc, brush, s.Top + int(i), s.Inner[i].first, s.Inner[i].second);
}

// Counter-clockwise angle of a pixel centre about (cx, cy), in [0, 2 pi).
double PixelAngle(double x, double y, double cx, double cy) {
    // The angle is measured at the pixel centre. y is negated because it grows downward, so angles
    // increase counter-clockwise on screen.
    double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The pixels of a width-1 ring of a convex shape in perimeter order: by their angle about the
// centre, counted from `start` in the given direction.  Pixels at equal angles keep row order.
std::vector<TPoint> RingInOrder(const TShapeRows& s, const TRect& box, double start, bool ccw) {
    // The centre in pixel-edge coordinates, matching the +0.5 centres used by PixelAngle.
    double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    std::vector<std::pair<double, TPoint>> ring;
    for (size_t i = 0; i < s.Outer.size(); ++i) {
        auto o = s.Outer[i], in = s.Inner[i];
        int y = s.Top + int(i);
        for (int x = o.first; x < o.second; ++x) {
            if (in.second > in.first && x >= in.first && x < in.second) continue;
            double a = PixelAngle(x, y, cx, cy);
            // The key is the angular distance from start in the chosen direction; adding two full
            // turns keeps it non-negative. For ccw, a = 0.25 pi and start = 1.75 pi: -1.5 pi + 4
            // pi = 2.5 pi, which becomes 0.5 pi after fmod.
            double key = std::fmod((ccw ? a - start : start - a) + 2 * kTwoPi, kTwoPi);
            ring.push_back({key, TPoint{x, y}});
        }
    }
    // stable_sort keeps the row-major scan order for pixels with equal keys.
    std::stable_sort(ring.begin(), ring.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TPoint> out;
    out.reserve(ring.size());
    for (const auto& r : ring) out.push_back(r.second);
    return out;
}

// A styled outline advances its dash pattern one step per pixel around the ring, as a
// polyline does along its segments, starting on the right (angle 0) counter-clockwise.
void StyledRing(TDeviceContext& dc, const TShapeRows& s, const TRect& box) {
    TLinePainter lp(dc);
    for (TPoint p : RingInOrder(s, box, 0, true)) lp.Plot(p.X, p.Y);
}

// Shared by Rectangle, Ellipse and RoundRect. While a path is being recorded it adds a closed
// figure in logical coordinates instead of painting. Otherwise it paints the interior with the
// brush and then the outline with the pen.
BOOL DrawClosedShape(HDC dc, int l, int t, int r, int b, TRowsFn fn, int cw, int ch) {
    if (!Ok(dc)) return false;
    TRect box = DevRect(*dc, NormalRect(l, t, r, b));
    if (dc->Recording()) {
        TRect lb = NormalRect(l, t, r, b);
        if (fn == RectRowsFn) {
            // The right and bottom edges are exclusive, so the recorded corners are the inclusive
            // edge pixels.
            PathAdd(*dc,
                    {{lb.Left, lb.Top},
                     {lb.Right - 1, lb.Top},
                     {lb.Right - 1, lb.Bottom - 1},
                     {lb.Left, lb.Bottom - 1}},
                    true);
        } else {
            // Ellipses and rounded rectangles go into the path as their outline pixels' polygon.
            std::vector<TPoint> pts;
            // The centre and radii of the inclusive pixel range.
            double cx = (lb.Left + lb.Right - 1) / 2.0, cy = (lb.Top + lb.Bottom - 1) / 2.0;
            double ra = (lb.Width() - 1) / 2.0, rb = (lb.Height() - 1) / 2.0;
            // One vertex per pixel of half the perimeter estimate, with at least 8. For a 21 x 11
            // box, ra=10 and rb=5, which gives 30 vertices.
            int n = std::max(8, int((ra + rb) * 2));
            for (int i = 0; i < n; ++i) {
                double ang = 2 * std::numbers::pi * i / n;
                pts.push_back(
                    {int(std::lround(cx + ra * std::cos(ang))), int(std::lround(cy - rb * std::sin(ang)))});
            }
            PathAdd(*dc, std::move(pts), true);
        }
        return true;
    }
    TPaint brush = BrushPaint(*dc, dc->S.Brush, dc->S.Rop2);
    // Boxes of at least 2^19 pixels (for example, 1024 x 512) set the stream flag. The guard below
    // then calls StreamFence on every return path once painting is done.
    brush.Stream = Int64(box.Width()) * box.Height() >= (Int64(1) << 19);
    struct TFence {
        bool On;
        ~TFence() {
            if (On) StreamFence();
        }
    } fence{brush.Stream};
    const TGdiPen* pen = dc->S.Pen;
    if (PenStyle(pen) == PS_NULL) {
        // Without a pen the fill is one pixel smaller in width and height.
        TRect fillBox{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
        if (fillBox.IsEmpty()) return true;
        TRowList rows;
        fn(fillBox, cw, ch, rows);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].second > rows[i].first)
                PaintSpan(*dc, brush, fillBox.Top + int(i), rows[i].first, rows[i].second);
        return true;
    }
    // With a pen, a zero-area box draws nothing and still succeeds.
    if (box.IsEmpty()) return true;
    int w = PenWidth(pen);
    TShapeRows s = ShapeRows(box, w, PenStyle(pen) == PS_INSIDEFRAME, fn, cw, ch);
    // The interior goes first; ring and interior are disjoint, so the order only matters where the
    // raster operation reads the destination.
    PaintInterior(*dc, brush, s);
    if (IsStyled(pen)) {
        // A styled rectangle is stroked as a closed polyline from the top-left corner, along the
        // top and then down the right edge. Other styled shapes start at angle 0 and go
        // counter-clockwise.
        if (fn == RectRowsFn)
            DrawPolyDev(*dc,
                        {{box.Left, box.Top},
                         {box.Right - 1, box.Top},
                         {box.Right - 1, box.Bottom - 1},
                         {box.Left, box.Bottom - 1}},
                        true);
        else
            StyledRing(*dc, s, box);
    } else
        PaintRing(*dc, PenPaint(*dc), s);
    return true;
}

// A negative count gives an empty vector.
std::vector<TPoint> ToDev(TDeviceContext& dc, const TPoint* pts, int n) {
    std::vector<TPoint> v(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v[size_t(i)] = dc.ToDevice(pts[i]);
    return v;
}

} // namespace

// ---- lines ---------------------------------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, TPoint* old) {
    // old receives the logical position before the move. While recording, the move starts a new
    // open one-point figure that later LineTo calls extend.
    if (!Ok(dc)) return false;
    if (old) *old = dc->S.CurPos;
    dc->S.CurPos = {x, y};
    if (dc->Recording()) dc->Path.push_back({{{x, y}}, false});
    return true;
}

BOOL GetCurrentPositionEx(HDC dc, TPoint* pt) {
    if (!Ok(dc) || !pt) return false;
    *pt = dc->S.CurPos;
    return true;
}

BOOL LineTo(HDC dc, int x, int y) {
    if (!Ok(dc)) return false;
    TPoint from = dc->S.CurPos;
    // The current position moves to the logical end even when nothing is drawn.
    dc->S.CurPos = {x, y};
    if (dc->Recording()) {
        // The last open figure is extended. After a closed figure, or with no figure yet, a new
        // one starts at the previous position.
        if (dc->Path.empty() || dc->Path.back().Closed) dc->Path.push_back({{from}, false});
        dc->Path.back().Points.push_back({x, y});
        return true;
    }
    // Each call uses its own painter, so the dash pattern restarts at every LineTo, and the end
    // pixel is left undrawn.
    DrawPolyDev(*dc, {dc->ToDevice(from), dc->ToDevice({x, y})}, false);
    return true;
}

BOOL Polyline(HDC dc, const TPoint* pts, int count) {
    // Fewer than two points fails; the current position is never changed by Polyline.
    if (!Ok(dc) || !pts || count < 2) return false;
    if (dc->Recording()) {
        PathAdd(*dc, std::vector<TPoint>(pts, pts + count), false);
        return true;
    }
    DrawPolyDev(*dc, ToDev(*dc, pts, count), false);
    return true;
}

BOOL PolylineTo(HDC dc, const TPoint* pts, int count) {
    if (!Ok(dc) || !pts || count < 1) return false;
    // The current position is prepended as the first vertex, and it then becomes the last given
    // point in logical coordinates.
    std::vector<TPoint> v{dc->S.CurPos};
    v.insert(v.end(), pts, pts + count);
    dc->S.CurPos = pts[count - 1];
    if (dc->Recording()) {
        PathAdd(*dc, std::move(v), false);
        return true;
    }
    for (auto& p : v) p = dc->ToDevice(p);
    DrawPolyDev(*dc, v, false);
    return true;
}

BOOL PolyPolygon(HDC dc, const TPoint* pts, const int* counts, int polyCount) {
    if (!Ok(dc) || !pts || !counts || polyCount <= 0) return false;
    int total = 0;
    for (int i = 0; i < polyCount; ++i) {
        // A polygon with fewer than two points fails the whole call before anything is recorded or
        // drawn.
        if (counts[i] < 2) return false;
        total += counts[i];
    }
    if (dc->Recording()) {
        const TPoint* p = pts;
        for (int i = 0; i < polyCount; p += counts[i++])
            PathAdd(*dc, std::vector<TPoint>(p, p + counts[i]), true);
        return true;
    }
    std::vector<TPoint> dev = ToDev(*dc, pts, total);
    TSpanList spans;
    // The fill uses the DC's fill mode across all polygons together, so holes depend on that mode.
    // Outlines are drawn over the fill afterwards.
    PolygonSpans(dev.data(), counts, polyCount, dc->S.PolyFillMode, spans);
    PaintSpans(*dc, BrushPaint(*dc, dc->S.Brush, dc->S.Rop2), spans);
    size_t off = 0;
    for (int i = 0; i < polyCount; ++i) {
        // Each outline slice gets its own painter, so the dash pattern restarts for every polygon.
        std::vector<TPoint> ring(dev.begin() + std::ptrdiff_t(off),
                                 dev.begin() + std::ptrdiff_t(off + size_t(counts[i])));
        DrawPolyDev(*dc, ring, true);
        off += size_t(counts[i]);
    }
    return true;
}

BOOL Polygon(HDC dc, const TPoint* pts, int count) {
    // The single count is passed as a one-element counts array.
    return PolyPolygon(dc, pts, &count, 1);
}

// ---- closed shapes -------------------------------------------------------------------------

BOOL Rectangle(HDC dc, int l, int t, int r, int b) {
    // The corner sizes are unused for rectangles and ellipses; RoundRect passes its w and h
    // through.
    return DrawClosedShape(dc, l, t, r, b, RectRowsFn, 0, 0);
}
BOOL Ellipse(HDC dc, int l, int t, int r, int b) {
    return DrawClosedShape(dc, l, t, r, b, EllipseRowsFn, 0, 0);
}
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
    return DrawClosedShape(dc, l, t, r, b, RoundRowsFn, w, h);
}

namespace {

enum class TArcKind { Arc, Pie, Chord };

BOOL DrawArc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, TArcKind kind) {
    if (!Ok(dc)) return false;
    TRect box = DevRect(*dc, NormalRect(l, t, r, b));
    // An empty box draws nothing and succeeds.
    if (box.IsEmpty()) return true;
    TPoint s = dc->ToDevice({x1, y1}), e = dc->ToDevice({x2, y2});
    double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    double ra = box.Width() / 2.0, rb = box.Height() / 2.0;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    auto angle = [&](double x, double y) {
        double a = std::atan2(-(y - cy), x - cx);
        return a < 0 ? a + kTwoPi : a;
    };
    double a0 = angle(s.X, s.Y), a1 = angle(e.X, e.Y);
    // Swapping the angles keeps the sweep always measured counter-clockwise from a0 to a1.
    if (dc->S.ArcDirection == AD_CLOCKWISE) std::swap(a0, a1);
    // For example, a0 = 0.5 pi and a1 = 0 gives 1.5 pi. Equal radial angles mean a full ellipse.
    double sweep = std::fmod(a1 - a0 + kTwoPi, kTwoPi);
    if (sweep == 0) sweep = kTwoPi;
    // The small tolerance keeps pixels that lie exactly on the end angle.
    auto inSweep = [&](double a) { return std::fmod(a - a0 + kTwoPi, kTwoPi) <= sweep + 1e-9; };
    // The end points: where the radials meet the ellipse.
    auto onEllipse = [&](double a) {
        double dx = std::cos(a), dy = -std::sin(a);
        // k scales the unit direction onto the ellipse. With ra=10, rb=5 and a = pi/2, k=5, which
        // gives the top point (cx, cy-5).
        double k = 1.0 / std::sqrt(dx * dx / (ra * ra) + dy * dy / (rb * rb));
        return std::pair{cx + k * dx, cy + k * dy};
    };
    auto p0 = onEllipse(a0), p1 = onEllipse(a0 + sweep);
    auto pix = [](std::pair<double, double> p) {
        // Rounds down to the pixel containing the point; 3.7 becomes pixel 3.
        return TPoint{int(std::floor(p.first - 0.5 + 0.5)), int(std::floor(p.second - 0.5 + 0.5))};
    };
    TPoint e0 = pix(p0), e1 = pix(p1), centre{int(std::floor(cx)), int(std::floor(cy))};
    auto mid = onEllipse(a0 + sweep / 2);
    // The sign of this cross product says which side of the chord the arc's mid-point lies on.
    // Chord fills pixels on that same side, including the line itself.
    double side =
        (p1.first - p0.first) * (mid.second - p0.second) - (p1.second - p0.second) * (mid.first - p0.first);
    auto inShape = [&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        if (kind == TArcKind::Pie) return sweep >= kTwoPi || inSweep(angle(px, py));
        if (kind == TArcKind::Chord) {
            if (sweep >= kTwoPi) return true;
            double c = (p1.first - p0.first) * (py - p0.second) - (p1.second - p0.second) * (px - p0.first);
            return c * side >= 0;
        }
        return inSweep(angle(px, py));
    };
    const TGdiPen* pen = dc->S.Pen;
    int w = PenWidth(pen);
    TShapeRows rows = ShapeRows(box, w, PenStyle(pen) == PS_INSIDEFRAME, EllipseRowsFn, 0, 0);
    if (kind != TArcKind::Arc) {
        TPaint brush = BrushPaint(*dc, dc->S.Brush, dc->S.Rop2);
        // Without a pen the whole outer ellipse is filled; with a pen, only the interior inside
        // the ring.
        const TRowList& fill = PenStyle(pen) == PS_NULL ? rows.Outer : rows.Inner;
        for (size_t i = 0; i < fill.size(); ++i)
            for (int x = fill[i].first; x < fill[i].second; ++x)
                if (inShape(x, rows.Top + int(i))) PaintPixel(*dc, brush, x, rows.Top + int(i));
    }
    if (PenStyle(pen) == PS_NULL) return true;
    // The outline from the caller's start point in the arc's direction, then the closing
    // lines, all with one dash pattern running on.
    TLinePainter lp(*dc);
    bool ccw = dc->S.ArcDirection != AD_CLOCKWISE;
    // Because of the earlier swap, a1 is the caller's start when clockwise. The ring is walked in
    // the arc's direction, and only pixels inside the sweep are plotted.
    for (TPoint p : RingInOrder(rows, box, ccw ? a0 : a1, ccw))
        if (inSweep(angle(p.X + 0.5, p.Y + 0.5))) lp.Plot(p.X, p.Y);
    // The closing lines share the arc's painter, so the pattern runs on. Their final pixel is
    // plotted explicitly because DrawPolyDev leaves end points out.
    if (kind == TArcKind::Pie) DrawPolyDev(*dc, lp, {e0, centre, e1}, false), lp.Plot(e1.X, e1.Y);
    if (kind == TArcKind::Chord) DrawPolyDev(*dc, lp, {e0, e1}, false), lp.Plot(e1.X, e1.Y);
    return true;
}

} // namespace

BOOL Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, l, t, r, b, x1, y1, x2, y2, TArcKind::Arc);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, l, t, r, b, x1, y1, x2, y2, TArcKind::Pie);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return DrawArc(dc, l, t, r, b, x1, y1, x2, y2, TArcKind::Chord);
}

// ---- rectangles and regions ----------------------------------------------------------------

int FillRect(HDC dc, const TRect& r, HBRUSH brush) {
    // Uses R2_COPYPEN whatever the DC's raster operation is, and returns 1 or 0 rather than BOOL.
    if (!Ok(dc) || GetObjectType(brush) != OBJ_BRUSH) return 0;
    PaintRect(*dc, BrushPaint(*dc, brush, R2_COPYPEN), DevRect(*dc, r));
    return 1;
}

void FillSolidRect(HDC dc, const TRect& r, TColor color) {
    // An empty rectangle returns before any temporary brush is created.
    if (r.IsEmpty()) return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, r, b);
    DeleteObject(b);
}

int FrameRect(HDC dc, const TRect& r, HBRUSH brush) {
    if (!Ok(dc) || GetObjectType(brush) != OBJ_BRUSH) return 0;
    TRect d = DevRect(*dc, r);
    if (d.IsEmpty()) return 1;
    TPaint p = BrushPaint(*dc, brush, R2_COPYPEN);
    // Top and bottom edges span the full width, while the side edges sit between them, so corners
    // are painted once. A one-row rectangle gets only its top edge.
    PaintRect(*dc, p, {d.Left, d.Top, d.Right, d.Top + 1});
    if (d.Height() > 1) PaintRect(*dc, p, {d.Left, d.Bottom - 1, d.Right, d.Bottom});
    PaintRect(*dc, p, {d.Left, d.Top + 1, d.Left + 1, d.Bottom - 1});
    if (d.Width() > 1) PaintRect(*dc, p, {d.Right - 1, d.Top + 1, d.Right, d.Bottom - 1});
    return 1;
}

BOOL InvertRect(HDC dc, const TRect& r) {
    if (!Ok(dc)) return false;
    // R2_NOT ignores the colour, so inverting twice restores the pixels.
    PaintRect(*dc, SolidPaint(0, R2_NOT), DevRect(*dc, r));
    return true;
}

namespace {
TGdiRegion* DevRegion(TDeviceContext& dc, HRGN rgn) {
    // A heap copy in device coordinates; every caller releases it with GdiRelease after painting.
    auto* d = new TGdiRegion;
    RegionCopy(d, rgn);
    TPoint o = dc.Offset();
    RegionTranslate(d, o.X, o.Y);
    return d;
}
} // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    if (!Ok(dc) || GetObjectType(rgn) != OBJ_REGION || GetObjectType(brush) != OBJ_BRUSH) return false;
    TGdiRegion* d = DevRegion(*dc, rgn);
    PaintRegion(*dc, BrushPaint(*dc, brush, R2_COPYPEN), d);
    GdiRelease(d);
    return true;
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
    // Uses the DC's selected brush, but through FillRgn, so the raster operation is always
    // R2_COPYPEN.
    return Ok(dc) && FillRgn(dc, rgn, dc->S.Brush);
}

BOOL InvertRgn(HDC dc, HRGN rgn) {
    if (!Ok(dc) || GetObjectType(rgn) != OBJ_REGION) return false;
    TGdiRegion* d = DevRegion(*dc, rgn);
    PaintRegion(*dc, SolidPaint(0, R2_NOT), d);
    GdiRelease(d);
    return true;
}

// The frame is the region less its erosion by w columns and h rows.
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    if (!Ok(dc) || GetObjectType(rgn) != OBJ_REGION || GetObjectType(brush) != OBJ_BRUSH) return false;
    // Negative sizes clamp to 0, which leaves the eroded region equal to the original, so the
    // frame is empty.
    w = std::max(w, 0), h = std::max(h, 0);
    TGdiRegion* d = DevRegion(*dc, rgn);
    TGdiRegion eroded, shifted;
    RegionCopy(&eroded, d);
    // Both loops intersect shifted copies of the original region. A pixel survives only if every
    // pixel within w columns and within h rows is in the region. For a 10 x 10 square with w=2 and
    // h=1, the survivors are x 2..7 and y 1..8, and the frame is the rest.
    for (int dx = -w; dx <= w; ++dx) {
        RegionCopy(&shifted, d);
        RegionTranslate(&shifted, dx, 0);
        RegionCombine(&eroded, &eroded, &shifted, RGN_AND);
    }
    for (int dy = -h; dy <= h; ++dy) {
        RegionCopy(&shifted, d);
        RegionTranslate(&shifted, 0, dy);
        RegionCombine(&eroded, &eroded, &shifted, RGN_AND);
    }
    RegionCombine(d, d, &eroded, RGN_DIFF);
    PaintRegion(*dc, BrushPaint(*dc, brush, R2_COPYPEN), d);
    GdiRelease(d);
    return true;
}

TColorRef GetPixel(HDC dc, int x, int y) {
    if (!Ok(dc) || !dc->Surface()) return CLR_INVALID;
    TPoint p = dc->ToDevice({x, y});
    // A point outside every clip rectangle reads as CLR_INVALID even when it is on the surface.
    for (const TRect& r : dc->ClipRects())
        if (r.Contains(p)) return RefFromBgra(dc->Surface()->GetColor(p.X, p.Y));
    return CLR_INVALID;
}

TColorRef SetPixel(HDC dc, int x, int y, TColor c) {
    if (!Ok(dc) || !dc->Surface()) return CLR_INVALID;
    TPoint p = dc->ToDevice({x, y});
    TGdiBitmap* s = dc->Surface();
    for (const TRect& r : dc->ClipRects())
        if (r.Contains(p)) {
            // Writes straight to the surface without the raster operation. It returns the stored
            // colour read back, rather than echoing c.
            s->SetColor(p.X, p.Y, BgraFromRef(ColorToRGB(c)));
            return RefFromBgra(s->GetColor(p.X, p.Y));
        }
    return CLR_INVALID;
}

// ---- paths ---------------------------------------------------------------------------------

BOOL BeginPath(HDC dc) {
    if (!Ok(dc)) return false;
    // Any earlier path is discarded.
    dc->Path.clear();
    dc->PathState = TDeviceContext::TPathState::Open;
    return true;
}

BOOL EndPath(HDC dc) {
    // Only an open path can be ended; a second EndPath fails.
    if (!Ok(dc) || dc->PathState != TDeviceContext::TPathState::Open) return false;
    dc->PathState = TDeviceContext::TPathState::Closed;
    return true;
}

BOOL AbortPath(HDC dc) {
    if (!Ok(dc)) return false;
    dc->Path.clear();
    dc->PathState = TDeviceContext::TPathState::None;
    return true;
}

BOOL CloseFigure(HDC dc) {
    if (!Ok(dc) || !dc->Recording() || dc->Path.empty()) return false;
    // After this, the next LineTo starts a new figure instead of extending this one.
    dc->Path.back().Closed = true;
    return true;
}

namespace {
bool TakePath(HDC dc, std::vector<TPathFigure>& out) {
    if (!Ok(dc) || dc->PathState != TDeviceContext::TPathState::Closed) return false;
    // The clear after the move is needed because a moved-from vector's contents are unspecified.
    // Resetting the state means a path is consumed by exactly one stroke, fill or region call.
    out = std::move(dc->Path);
    dc->Path.clear();
    dc->PathState = TDeviceContext::TPathState::None;
    for (auto& f : out)
        for (auto& p : f.Points) p = dc->ToDevice(p);
    return true;
}

void FillFigures(TDeviceContext& dc, const std::vector<TPathFigure>& figs, TSpanList& spans) {
    std::vector<TPoint> pts;
    std::vector<int> counts;
    for (const auto& f : figs) {
        // Figures with fewer than two points, such as a bare MoveToEx, are skipped. Open figures
        // are filled as if they were closed.
        if (f.Points.size() < 2) continue;
        pts.insert(pts.end(), f.Points.begin(), f.Points.end());
        counts.push_back(int(f.Points.size()));
    }
    if (!counts.empty())
        PolygonSpans(pts.data(), counts.data(), int(counts.size()), dc.S.PolyFillMode, spans);
}

void StrokeFigures(TDeviceContext& dc, const std::vector<TPathFigure>& figs) {
    for (const auto& f : figs) {
        DrawPolyDev(dc, f.Points, f.Closed);
        if (!f.Closed && f.Points.size() >= 2) {
            // A stroked figure ends on its last point.
            TLinePainter lp(dc);
            // A new painter starts at pattern position 0, so this end pixel is always in the pen's
            // colour. Wide pens already capped the end.
            if (lp.Visible() && PenWidth(dc.S.Pen) <= 1) lp.Plot(f.Points.back().X, f.Points.back().Y);
        }
    }
}
} // namespace

BOOL StrokePath(HDC dc) {
    std::vector<TPathFigure> figs;
    if (!TakePath(dc, figs)) return false;
    StrokeFigures(*dc, figs);
    return true;
}

BOOL FillPath(HDC dc) {
    std::vector<TPathFigure> figs;
    if (!TakePath(dc, figs)) return false;
    TSpanList spans;
    FillFigures(*dc, figs, spans);
    PaintSpans(*dc, BrushPaint(*dc, dc->S.Brush, dc->S.Rop2), spans);
    return true;
}

BOOL StrokeAndFillPath(HDC dc) {
    std::vector<TPathFigure> figs;
    if (!TakePath(dc, figs)) return false;
    TSpanList spans;
    FillFigures(*dc, figs, spans);
    // The fill is painted before the stroke, so the outline lies on top.
    PaintSpans(*dc, BrushPaint(*dc, dc->S.Brush, dc->S.Rop2), spans);
    StrokeFigures(*dc, figs);
    return true;
}

HRGN PathToRegion(HDC dc) {
    std::vector<TPathFigure> figs;
    if (!TakePath(dc, figs)) return nullptr;
    TSpanList spans;
    FillFigures(*dc, figs, spans);
    auto* rgn = new TGdiRegion;
    RegionSetSpans(rgn, spans);
    // The spans are in device coordinates and are shifted back only by the device origin. The
    // caller owns the returned region.
    RegionTranslate(rgn, -dc->DeviceOrigin.X, -dc->DeviceOrigin.Y);
    return rgn;
}

int SelectClipPath(HDC dc, int mode) {
    HRGN rgn = PathToRegion(dc);
    // The path is consumed even when selecting the clip region fails.
    if (!rgn) return false;
    int r = ExtSelectClipRgn(dc, rgn, mode);
    DeleteObject(rgn);
    return r != RGN_ERROR;
}

int GetPathFigures(HDC dc, std::vector<std::vector<TPoint>>& figures, std::vector<bool>& closed) {
    // Works while the path is open or closed and returns copies in the logical coordinates they
    // were recorded in; -1 means no path.
    if (!Ok(dc) || dc->PathState == TDeviceContext::TPathState::None) return -1;
    figures.clear();
    closed.clear();
    for (const auto& f : dc->Path) figures.push_back(f.Points), closed.push_back(f.Closed);
    return int(figures.size());
}

} // namespace zrk
