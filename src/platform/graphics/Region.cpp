// SPDX-License-Identifier: MIT
// Regions are pixman's y-x banded rectangle lists; the combine modes map onto its
// intersect, union and subtract.
#include "platform/graphics/Raster.h"

#include "platform/core/Exceptions.h"

#include <pixman.h>

#include <climits>

namespace zrk {

// Owns one pixman region: initialised on construction and released on destruction.
class TRegionData {
public:
    TRegionData() { pixman_region32_init(&R); }
    ~TRegionData() { pixman_region32_fini(&R); }
    pixman_region32_t R;
};

// Each region object owns its TRegionData and deletes it with itself.
TGdiRegion::TGdiRegion() : TGdiObject(OBJ_REGION), Data(new TRegionData) {}
TGdiRegion::~TGdiRegion() {
    delete Data;
}

namespace {

// pixman keeps coordinates in 32 bits but its area arithmetic wants moderate sizes.
constexpr int kLimit = 1 << 28;
// Clamps to ±2^28.
int Clamp(int v) {
    return v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
}

// Normalises swapped corners, so (10,10,0,0) and (0,0,10,10) give the same box, then clamps each
// coordinate.
pixman_box32_t Box(const TRect& r) {
    return {Clamp(std::min(r.Left, r.Right)), Clamp(std::min(r.Top, r.Bottom)),
            Clamp(std::max(r.Left, r.Right)), Clamp(std::max(r.Top, r.Bottom))};
}

// The public calls below reject null, dead and non-region handles. The Region* helpers above take
// the region as given and do no such check.
bool Valid(const TGdiRegion* r) {
    return r && GdiIsLive(r) && r->Type == OBJ_REGION;
}

} // namespace

// Releasing and re-initialising frees the old rectangles and leaves the region empty.
void RegionSetEmpty(TGdiRegion* r) {
    pixman_region32_fini(&r->Data->R);
    pixman_region32_init(&r->Data->R);
}

void RegionSetRect(TGdiRegion* r, const TRect& rc) {
    pixman_box32_t b = Box(rc);
    pixman_region32_fini(&r->Data->R);
    // Only zero width or height is empty at this point, since Box has already ordered the corners.
    // For example, (5,5,5,10) gives an empty region.
    if (b.x1 >= b.x2 || b.y1 >= b.y2)
        pixman_region32_init(&r->Data->R);
    else
        pixman_region32_init_rect(&r->Data->R, b.x1, b.y1, unsigned(b.x2 - b.x1), unsigned(b.y2 - b.y1));
}

// Each span becomes a box one pixel high, and zero-width spans are dropped. A failure inside
// pixman is raised as EOutOfResources.
void RegionSetSpans(TGdiRegion* r, const TSpanList& spans) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(spans.size());
    for (const TSpan& s : spans)
        if (s.X1 > s.X0) boxes.push_back({Clamp(s.X0), Clamp(s.Y), Clamp(s.X1), Clamp(s.Y) + 1});
    pixman_region32_fini(&r->Data->R);
    if (!pixman_region32_init_rects(&r->Data->R, boxes.data(), int(boxes.size())))
        throw EOutOfResources(u"Region too complex");
}

void RegionCopy(TGdiRegion* dst, const TGdiRegion* src) {
    // Copying a region onto itself is skipped.
    if (dst != src) pixman_region32_copy(&dst->Data->R, &src->Data->R);
}

// out is cleared first. Rectangles come out in pixman's band order, top to bottom and then left to
// right.
void RegionRects(const TGdiRegion* r, std::vector<TRect>& out) {
    int n = 0;
    const pixman_box32_t* b = pixman_region32_rectangles(&r->Data->R, &n);
    out.clear();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
}

void RegionIntersectRect(TGdiRegion* r, const TRect& rc) {
    pixman_box32_t b = Box(rc);
    // A zero-area rectangle empties the region instead of going to pixman.
    if (b.x1 >= b.x2 || b.y1 >= b.y2) return RegionSetEmpty(r);
    pixman_region32_intersect_rect(&r->Data->R, &r->Data->R, b.x1, b.y1, unsigned(b.x2 - b.x1),
                                   unsigned(b.y2 - b.y1));
}

void RegionTranslate(TGdiRegion* r, int dx, int dy) {
    pixman_region32_translate(&r->Data->R, dx, dy);
}

// Writes the result into dst and returns its kind. An unknown mode returns RGN_ERROR and leaves
// dst unchanged.
int RegionCombine(TGdiRegion* dst, const TGdiRegion* a, const TGdiRegion* b, int mode) {
    pixman_region32_t* d = &dst->Data->R;
    const pixman_region32_t* ra = &a->Data->R;
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(d, ra, &b->Data->R);
        break;
    case RGN_OR:
        pixman_region32_union(d, ra, &b->Data->R);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(d, ra, &b->Data->R);
        break;
    case RGN_COPY:
        pixman_region32_copy(d, ra);
        break;
    // XOR is built as (a−b) ∪ (b−a), using two temporaries that are freed before leaving.
    case RGN_XOR: {
        pixman_region32_t x, y;
        pixman_region32_init(&x);
        pixman_region32_init(&y);
        pixman_region32_subtract(&x, ra, &b->Data->R);
        pixman_region32_subtract(&y, &b->Data->R, ra);
        pixman_region32_union(d, &x, &y);
        pixman_region32_fini(&x);
        pixman_region32_fini(&y);
        break;
    }
    default:
        return RGN_ERROR;
    }
    return RegionKind(dst);
}

bool RegionContains(const TGdiRegion* r, int x, int y) {
    return pixman_region32_contains_point(&r->Data->R, x, y, nullptr);
}

TRect RegionBox(const TGdiRegion* r) {
    // An empty region gives an all-zero rectangle.
    if (!pixman_region32_not_empty(&r->Data->R)) return {};
    const pixman_box32_t* b = pixman_region32_extents(&r->Data->R);
    return {b->x1, b->y1, b->x2, b->y2};
}

// The kind follows the rectangle count: 0 gives NULLREGION, 1 gives SIMPLEREGION, more gives
// COMPLEXREGION.
int RegionKind(const TGdiRegion* r) {
    int n = pixman_region32_n_rects(&r->Data->R);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---- public region calls -------------------------------------------------------------------

HRGN CreateRectRgn(int l, int t, int r, int b) {
    // Returns a new region owned by the caller. Box normalises the corners.
    auto* rgn = new TGdiRegion;
    RegionSetRect(rgn, {l, t, r, b});
    return rgn;
}

HRGN CreateRectRgnIndirect(const TRect& r) {
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

namespace {
// Entry i becomes row box.Top+i, and empty rows are skipped. This gives exactly the pixels the
// row-based shape painters use.
HRGN RegionFromRows(const TRect& box, const TRowList& rows) {
    TSpanList spans;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].second > rows[i].first)
            spans.push_back({box.Top + int(i), rows[i].first, rows[i].second});
    auto* rgn = new TGdiRegion;
    RegionSetSpans(rgn, spans);
    return rgn;
}
TRect Normal(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}
} // namespace

// The pixel set is the one Ellipse fills inside [l, r) x [t, b).
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    TRect box = Normal(l, t, r, b);
    TRowList rows;
    EllipseRows(box, rows);
    return RegionFromRows(box, rows);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    TRect box = Normal(l, t, r, b);
    TRowList rows;
    RoundRectRows(box, w, h, rows);
    return RegionFromRows(box, rows);
}

HRGN CreatePolygonRgn(const TPoint* pts, int count, int fillMode) {
    // One polygon is treated as a poly-polygon whose only count is count.
    return CreatePolyPolygonRgn(pts, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const TPoint* pts, const int* counts, int polyCount, int fillMode) {
    TSpanList spans;
    // Null arrays or no polygons give an empty region, not a failure.
    if (pts && counts && polyCount > 0) PolygonSpans(pts, counts, polyCount, fillMode, spans);
    auto* rgn = new TGdiRegion;
    RegionSetSpans(rgn, spans);
    return rgn;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    // RGN_COPY never reads b, so b may be invalid in that mode. a is passed in its place.
    if (!Valid(dst) || !Valid(a) || (mode != RGN_COPY && !Valid(b))) return RGN_ERROR;
    return RegionCombine(dst, a, mode == RGN_COPY ? a : b, mode);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    if (!Valid(a) || !Valid(b)) return false;
    return pixman_region32_equal(&a->Data->R, &b->Data->R);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    if (!Valid(rgn)) return RGN_ERROR;
    RegionTranslate(rgn, dx, dy);
    return RegionKind(rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    return Valid(rgn) && RegionContains(rgn, x, y);
}

BOOL RectInRegion(HRGN rgn, const TRect& r) {
    if (!Valid(rgn)) return false;
    pixman_box32_t b = Box(r);
    if (b.x1 >= b.x2 || b.y1 >= b.y2) return false;
    // Partial overlap counts as inside. An empty rectangle never does.
    return pixman_region32_contains_rectangle(&rgn->Data->R, &b) != PIXMAN_REGION_OUT;
}

int GetRgnBox(HRGN rgn, TRect* box) {
    if (!Valid(rgn)) return RGN_ERROR;
    // box may be null when only the kind is wanted.
    if (box) *box = RegionBox(rgn);
    return RegionKind(rgn);
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    if (!Valid(rgn)) return false;
    RegionSetRect(rgn, Normal(l, t, r, b));
    return true;
}

// Returns the rectangle count, or RGN_ERROR for an invalid handle, in which case rects is left
// unchanged.
int GetRegionRects(HRGN rgn, std::vector<TRect>& rects) {
    if (!Valid(rgn)) return RGN_ERROR;
    RegionRects(rgn, rects);
    return int(rects.size());
}

} // namespace zrk
