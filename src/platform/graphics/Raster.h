// SPDX-License-Identifier: MIT
// Internal rasteriser interface shared by the drawing, region and blit sources.
#pragma once

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GdiObjects.h"

#include <utility>
#include <vector>

namespace zrk {

struct TSpan {
    int Y, X0, X1; // [X0, X1) on row Y
};
using TSpanList = std::vector<TSpan>;
using TRowList = std::vector<std::pair<int, int>>; // per row from a known top: [x0, x1), empty when x0 >= x1

// Row-convex shapes: rows[i] spans row box.Top + i.
void EllipseRows(const TRect& box, TRowList& rows);
void RoundRectRows(const TRect& box, int w, int h, TRowList& rows);
void PolygonSpans(const TPoint* pts, const int* counts, int polyCount, int fillMode, TSpanList& out);

// Regions (pixman underneath).
void RegionSetEmpty(TGdiRegion* r);
void RegionSetRect(TGdiRegion* r, const TRect& rc);
void RegionSetSpans(TGdiRegion* r, const TSpanList& spans);
void RegionCopy(TGdiRegion* dst, const TGdiRegion* src);
void RegionRects(const TGdiRegion* r, std::vector<TRect>& out);
void RegionIntersectRect(TGdiRegion* r, const TRect& rc);
void RegionTranslate(TGdiRegion* r, int dx, int dy);
int RegionCombine(TGdiRegion* dst, const TGdiRegion* a, const TGdiRegion* b, int mode);
bool RegionContains(const TGdiRegion* r, int x, int y);
TRect RegionBox(const TGdiRegion* r);
int RegionKind(const TGdiRegion* r);

// How a pen or brush paints one pixel.
struct TPaint {
    enum Kind { None, Solid, Hatch, Pattern } K = None;
    std::uint32_t Color = 0; // BGRA (solid, hatch lines)
    std::uint32_t Bk = 0;    // BGRA gap colour for hatches and mono patterns' 1-bits
    std::uint32_t Fore = 0;  // BGRA for mono patterns' 0-bits
    bool Opaque = true;      // hatch gaps painted
    const Byte* HatchBits = nullptr;
    const TGdiBitmap* Pat = nullptr;
    bool MonoPat = false;
    TPoint Org; // brush origin in surface coordinates
    int Rop2 = R2_COPYPEN;
    bool Stream = false; // large fills bypass the cache
};

// Fills n words with v; streaming stores for large areas.
void FillWords(std::uint32_t* p, size_t n, std::uint32_t v, bool stream) noexcept;
void StreamFence() noexcept;
// Copies n bytes between buffers that do not overlap.
void CopyBytes(Byte* to, const Byte* from, size_t n) noexcept;
TPaint SolidPaint(std::uint32_t bgra, int rop2 = R2_COPYPEN);
TPaint BrushPaint(TDeviceContext& dc, const TGdiBrush* brush, int rop2);
TPaint PenPaint(TDeviceContext& dc);
// The paint's colour at a surface pixel; false where a transparent hatch gap leaves it alone.
bool PaintColorAt(const TPaint& p, int x, int y, std::uint32_t& c) noexcept;
// A bitmap built from a packed DIB (header, colour table and rows); nullptr when malformed.
std::unique_ptr<TGdiBitmap> BitmapFromDib(const TBitmapInfo& info, const void* bits, size_t size);

// Surface coordinates, clipped to the DC's clip.
void PaintSpan(TDeviceContext& dc, const TPaint& p, int y, int x0, int x1);
void PaintRect(TDeviceContext& dc, const TPaint& p, TRect r);
void PaintPixel(TDeviceContext& dc, const TPaint& p, int x, int y);
void PaintSpans(TDeviceContext& dc, const TPaint& p, const TSpanList& spans);
void PaintRegion(TDeviceContext& dc, const TPaint& p, const TGdiRegion* rgn); // region in surface coordinates

bool DcIsLive(HDC dc) noexcept;

// Applies a binary raster operation (R2_*) word-wise.
inline std::uint32_t Rop2Apply(int rop2, std::uint32_t p, std::uint32_t d) noexcept {
    unsigned t = unsigned(rop2 - 1) & 15;
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r;
}

// The hatch patterns: 8 rows of 8 bits, bit 7 - (x & 7) set for line pixels.
const Byte* HatchPattern(int hatch) noexcept;

// Solid fills in logical coordinates, for the edge and frame-control painters.
struct TDraw {
    TDeviceContext& Dc;
    TPoint O; // logical to surface offset
    explicit TDraw(TDeviceContext& dc) : Dc(dc), O(dc.Offset()) {}
    void Fill(int l, int t, int r, int b, TColorRef c) {
        if (r <= l || b <= t) return;
        PaintRect(Dc, SolidPaint(BgraFromRef(c)), {l + O.X, t + O.Y, r + O.X, b + O.Y});
    }
    void Fill(const TRect& r, TColorRef c) { Fill(r.Left, r.Top, r.Right, r.Bottom, c); }
    void Pixel(int x, int y, TColorRef c) { Fill(x, y, x + 1, y + 1, c); }
    void HLine(int x0, int x1, int y, TColorRef c) { Fill(x0, y, x1, y + 1, c); }
    void VLine(int x, int y0, int y1, TColorRef c) { Fill(x, y0, x + 1, y1, c); }
};

} // namespace zrk
