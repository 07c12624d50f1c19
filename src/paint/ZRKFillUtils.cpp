// SPDX-License-Identifier: MIT
#include "paint/ZRKFillUtils.h"

#include "platform/core/NumberFormat.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"
#include "platform/graphics/Raster.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <memory>

namespace zrk {

// Sets up a clip that only narrows the one already in force; a null DC makes both the constructor
// and the destructor do nothing.
TZRKClipScope::TZRKClipScope(HDC dc, TRect r, std::uint32_t pos) : FDc(dc) {
    if (!FDc) return;
    // The shift is read as two signed 16-bit halves, so pos 0xFFFE0003 moves r 3 right and 2 up.
    if (pos != 0) OffsetRect(r, std::int16_t(pos & 0xFFFF), std::int16_t(pos >> 16));
    FSaved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn copies the current clip into FSaved and returns 1 only when the DC has one; FHad
    // records which case the destructor has to restore.
    FHad = GetClipRgn(FDc, FSaved) == 1;
    HRGN rgn = CreateRectRgnIndirect(r);
    // ANDing with the existing clip keeps the scope from widening it; with no clip in force the
    // rectangle alone becomes the clip.
    if (FHad)
        ExtSelectClipRgn(FDc, rgn, RGN_AND);
    else
        SelectClipRgn(FDc, rgn);
    // The DC holds its own copy of a selected region, so the temporary region can be deleted right
    // after selecting it.
    DeleteObject(rgn);
}

TZRKClipScope::~TZRKClipScope() {
    if (!FDc) return;
    // Puts back the saved region, or removes clipping when there was none; FSaved is deleted in
    // both cases.
    SelectClipRgn(FDc, FHad ? FSaved : nullptr);
    DeleteObject(FSaved);
}

namespace {

// Swaps the low and third bytes to turn a TColorRef (red lowest) into a 32-bit pixel (blue
// lowest); the top byte is dropped, so 0xAA112233 becomes 0x00332211.
std::uint32_t Bgra(std::uint32_t rgb) noexcept {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// One nested shape of a gradient: a rectangle or an ellipse, given row by row.
struct TShape {
    TRect Box;                             // the filled pixels' bounds (device coordinates)
    std::vector<std::pair<int, int>> Rows; // ellipses: per row from Box.Top; empty for rectangles
    // Returns row y as a half-open span [left, right); rows outside the box give {0, 0}, which
    // callers skip as empty.
    std::pair<int, int> Span(int y) const noexcept {
        if (y < Box.Top || y >= Box.Bottom) return {0, 0};
        if (Rows.empty()) return {Box.Left, Box.Right};
        return Rows[size_t(y - Box.Top)];
    }
};

// Paints shapes[i] in colour list[i] as if the shapes were filled from the last to the
// first, one over the other, but touches each pixel once: on every row a pixel takes the
// colour of the first shape that covers it.
void PaintNestedShapes(TDeviceContext& dc, const std::vector<TShape>& shapes, const TZRKColorList& list) {
    // The shapes' union, cut to the clip's rows, limits the rows scanned.
    TRect bounds;
    for (const TShape& s : shapes) UnionRect(bounds, bounds, s.Box);
    TRect clip = dc.ClipBounds();
    int y0 = std::max(bounds.Top, clip.Top), y1 = std::min(bounds.Bottom, clip.Bottom);
    std::vector<TPaint> paints;
    paints.reserve(list.size());
    // One solid paint per colour, built with the DC's current raster op.
    for (std::uint32_t c : list) paints.push_back(SolidPaint(Bgra(c), dc.S.Rop2));
    std::vector<std::pair<int, int>> covered, next;
    // covered holds the row's already painted spans, kept sorted and disjoint; touching spans are
    // merged too, since cb == a counts as overlap.
    for (int y = y0; y < y1; ++y) {
        covered.clear();
        for (size_t i = 0; i < shapes.size(); ++i) {
            // a and b are widened below into the union with every span they meet, so they are
            // working copies.
            auto [a, b] = shapes[i].Span(y);
            if (a >= b) continue;
            // Paint the parts of [a, b) no earlier shape took, and merge it into the cover.
            next.clear();
            // x is the first column of [a, b) that is not yet painted. Example: covered is {[2,
            // 5)} and the new span is [0, 8); [0, 2) is painted, x jumps to 5, then [5, 8) is
            // painted and covered becomes {[0, 8)}.
            int x = a;
            bool placed = false;
            for (auto [ca, cb] : covered) {
                // A span wholly before the new one is kept as it is. The first span wholly after
                // it is where the merged span is inserted, which keeps the list sorted.
                if (cb < a || ca > b) {
                    if (ca > b && !placed) {
                        if (x < b) PaintSpan(dc, paints[i], y, x, b);
                        next.push_back({a, b});
                        placed = true;
                    }
                    next.push_back({ca, cb});
                    continue;
                }
                // Paints only the gap before this covered span, then skips past it.
                if (x < ca) PaintSpan(dc, paints[i], y, x, std::min(ca, b));
                x = std::max(x, cb);
                a = std::min(a, ca);
                b = std::max(b, cb);
            }
            // No later span was found, so the remainder is painted and the merged span goes last.
            if (!placed) {
                if (x < b) PaintSpan(dc, paints[i], y, x, b);
                next.push_back({a, b});
            }
            covered.swap(next);
        }
    }
}

// Corners may come in any order. They are normalised and moved by the DC's offset into device
// coordinates.
TShape RectShape(TDeviceContext& dc, int l, int t, int r, int b) {
    TPoint o = dc.Offset();
    // Filled without outline: one pixel narrower and lower than the corners say.
    TShape s;
    // Example with no offset: corners (0, 0) and (10, 4) give the box {0, 0, 9, 3}; Span then
    // yields columns 0 to 8 on rows 0 to 2.
    s.Box = {std::min(l, r) + o.X, std::min(t, b) + o.Y, std::max(l, r) - 1 + o.X, std::max(t, b) - 1 + o.Y};
    if (s.Box.IsEmpty()) s.Box = TRect{};
    return s;
}

TShape EllipseShape(TDeviceContext& dc, int l, int t, int r, int b) {
    TShape s = RectShape(dc, l, t, r, b);
    // Per-row spans are computed only for a non-empty box.
    if (!s.Box.IsEmpty()) EllipseRows(s.Box, s.Rows);
    return s;
}

} // namespace

void AddColorRamp(TColor c1, TColor c2, int count, bool first, TZRKColorList* list) {
    // A null list or a non-positive count leaves the list untouched, even when first is set.
    if (!list || count <= 0) return;
    if (first) list->clear();
    TColorRef a = ColorToRGB(c1), b = ColorToRGB(c2);
    // Without first, a one-step ramp adds nothing, because its only colour, c1, already ends the
    // list.
    if (count == 1) {
        // The division by count - 1 has nothing to divide: the ramp is its first colour.
        if (first) list->push_back(a);
        return;
    }
    int r1 = GetRValue(a), g1 = GetGValue(a), b1 = GetBValue(a);
    int dr = GetRValue(b) - r1, dg = GetGValue(b) - g1, db = GetBValue(b) - b1;
    // A continued ramp starts at step 1, so c1 is not appended a second time.
    for (int i = first ? 0 : 1; i < count; ++i) {
        // MulDiv rounds to nearest. From 0 to 255 in 3 steps the channel is 0, 128 and 255; the
        // mask keeps each channel to one byte before it is packed red-lowest.
        std::uint32_t r = std::uint32_t(r1 + MulDiv(i, dr, count - 1)) & 0xFF;
        std::uint32_t g = std::uint32_t(g1 + MulDiv(i, dg, count - 1)) & 0xFF;
        std::uint32_t bl = std::uint32_t(b1 + MulDiv(i, db, count - 1)) & 0xFF;
        list->push_back(r | (g << 8) | (bl << 16));
    }
}

void PaintGradientList(TCanvas& canvas, const TRect& r, TZRKGradientStyle style, std::uint32_t clipOffset,
                       Word flags, HPALETTE palette, const TZRKColorList* list) {
    if (!list || list->empty() || r.IsEmpty()) return;
    const int W = r.Width(), H = r.Height(), n = int(list->size());
    // Offscreen painting goes into a 32-bit bitmap of r's size with its origin at 0, 0, and is
    // copied onto r at the end.
    const bool offscreen = flags & gfOffscreen;
    const bool usePalette = (flags & gfPalette) && palette;
    std::unique_ptr<TBitmap> work;
    TCanvas* c = &canvas;
    int ox = r.Left, oy = r.Top;
    if (offscreen) {
        work = std::make_unique<TBitmap>();
        work->SetPixelFormat(TPixelFormat::pf32bit);
        work->SetSize(W, H);
        c = work->Canvas();
        ox = oy = 0;
    }
    std::unique_ptr<TZRKClipScope> clip;
    // Only direct painting is clipped; the scope lives to the end of the function, so every shape
    // below is narrowed to r.
    if (!offscreen && (flags & gfClip))
        clip = std::make_unique<TZRKClipScope>(canvas.Handle(), r, clipOffset);
    // The palette goes into the DC being drawn on, which is the bitmap's when painting offscreen.
    if (usePalette) {
        SelectPalette(c->Handle(), palette, false);
        RealizePalette(c->Handle());
    }
    // Shapes are filled without an outline. Neither setting is put back.
    c->Brush().SetStyle(TBrushStyle::bsSolid);
    c->Pen().SetStyle(TPenStyle::psClear);

    using GS = TZRKGradientStyle;
    // B is the seed box in r's local coordinates. Its corners are ordered so that the shape code
    // below, together with RectShape's normalising, anchors each shape at the chosen corner or
    // centre; for example, W = 10 and H = 6 give a centre seed of {5, 3, 5, 3}.
    TRect B;
    switch (style) {
    case GS::gstHorizontal:
    case GS::gstVertical:
        B = {0, 0, W, H};
        break;
    case GS::gstSquare:
    case GS::gstElliptic:
        B = {W / 2, H / 2, W / 2, H / 2};
        break;
    case GS::gstTopLeft:
    case GS::gstTopLeftDiagonal:
        B = {0, 0, 1, 1};
        break;
    case GS::gstTopRight:
        B = {W, 1, W + 1, 0};
        break;
    case GS::gstBottomLeft:
        B = {1, H, 0, H + 1};
        break;
    case GS::gstBottomRight:
        B = {W, H, W + 1, H + 1};
        break;
    case GS::gstTopRightDiagonal:
        B = {W, 0, W + 1, 0};
        break;
    }
    // Moves the seed to r's corner when painting directly; offscreen, ox and oy are 0.
    OffsetRect(B, ox, oy);
    auto color = [&](int i) { return TColor((*list)[size_t(i)]); };

    HDC dc = c->Handle();
    if (style == GS::gstHorizontal) {
        for (int i = 0; i < n; ++i) {
            c->Brush().SetColor(color(i));
            // Band i runs from MulDiv(i, W, n) to MulDiv(i + 1, W, n). W = 10 and n = 3 give edges
            // 0, 3, 7 and 10, so the bands tile the width exactly, with widths 3, 4 and 3.
            c->FillRect({B.Left + MulDiv(i, W, n), B.Top, B.Left + MulDiv(i + 1, W, n), B.Bottom});
        }
    } else if (style == GS::gstVertical) {
        for (int i = n - 1; i >= 0; --i) {
            c->Brush().SetColor(color(i));
            c->FillRect({B.Left, B.Top + MulDiv(i, H, n), B.Right, B.Top + MulDiv(i + 1, H, n)});
        }
    } else if (style == GS::gstTopLeftDiagonal || style == GS::gstTopRightDiagonal) {
        // Drawn from the last colour to the first, so each smaller polygon covers part of the
        // larger one. Inside the rectangle, polygon i is the corner region below the line from
        // (a2, 0) to (0, b2 + 1). The last one's line passes through (2W, 0) and (0, 2H + 1), so
        // it covers all of r, and colour 0 ends up in the corner.
        for (int i = n - 1; i >= 0; --i) {
            int a2 = 2 * MulDiv(i + 1, W, n), b2 = 2 * MulDiv(i + 1, H, n);
            c->Brush().SetColor(color(i));
            if (style == GS::gstTopLeftDiagonal) {
                const TPoint p[] = {{B.Left, B.Top},
                                    {B.Left + a2, B.Top},
                                    {B.Left, B.Bottom + b2},
                                    {B.Left - a2, B.Bottom + b2}};
                c->Polygon(p, 4);
            } else {
                const TPoint p[] = {{B.Right, B.Top},
                                    {B.Right - a2, B.Top},
                                    {B.Right, B.Bottom + b2},
                                    {B.Right + a2, B.Bottom + b2}};
                c->Polygon(p, 4);
            }
        }
    } else {
        // Nested shapes, the first colour innermost.
        std::vector<TShape> shapes(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Shape i is scaled by (i + 1) / n, so shape 0 is the innermost and shape n - 1 fills
            // the area.
            int a = MulDiv(i + 1, W, n), b = MulDiv(i + 1, H, n);
            TShape& s = shapes[size_t(i)];
            switch (style) {
            case GS::gstSquare:
                // The box is centred on the seed point, with 2 added on the far sides. W = 10 and
                // n = 1 give columns 0 to 10.
                s = RectShape(*dc, B.Left - a / 2, B.Top - b / 2, B.Left + a / 2 + 2, B.Top + b / 2 + 2);
                break;
            case GS::gstElliptic: {
                // Semi-axes about (W + 1)(i + 1) / n / 1.4. An ellipse whose semi-axes are the
                // rectangle's width and height over √2 passes exactly through the corners (1/2 +
                // 1/2 = 1), so dividing by 1.4, just under √2, lets the outermost ellipse reach
                // slightly past them.
                int ea = int(Round((long double)MulDiv(i + 1, W + 1, n) / 1.4L));
                int eb = int(Round((long double)MulDiv(i + 1, H + 1, n) / 1.4L));
                s = EllipseShape(*dc, B.Left - ea, B.Top - eb, B.Left + ea, B.Top + eb);
                break;
            }
            case GS::gstTopLeft:
                s = RectShape(*dc, B.Left, B.Top, B.Right + a, B.Bottom + b);
                break;
            // After normalising and trimming, this gives columns W - a to W - 1 and rows 0 to b -
            // 1 (before the offset): an a-by-b box in the top-right corner. The other corner cases
            // work the same way.
            case GS::gstTopRight:
                s = RectShape(*dc, B.Left - a, B.Top + b, B.Right, B.Bottom);
                break;
            case GS::gstBottomLeft:
                s = RectShape(*dc, B.Left + a, B.Top - b, B.Right, B.Bottom);
                break;
            default: // gstBottomRight
                s = RectShape(*dc, B.Left - a, B.Top - b, B.Right, B.Bottom);
                break;
            }
        }
        // A recording DC keeps drawing commands, not pixels, so the shapes are drawn back to
        // front. Each box is moved back to logical coordinates, and the pixel RectShape dropped is
        // added back.
        if (dc->Recording()) {
            // A path records shapes, not pixels: draw them one over the other.
            for (int i = n - 1; i >= 0; --i) {
                c->Brush().SetColor(color(i));
                TRect box = shapes[size_t(i)].Box;
                TPoint o = dc->Offset();
                OffsetRect(box, -o.X, -o.Y);
                if (style == GS::gstElliptic)
                    c->Ellipse(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
                else
                    c->Rectangle(box.Left, box.Top, box.Right + 1, box.Bottom + 1);
            }
        } else {
            // Raw spans: the canvas brackets them as it brackets its own drawing.
            c->Changing();
            // Each pixel is touched once, with shape 0 winning, which gives the same picture as
            // drawing back to front.
            PaintNestedShapes(*dc, shapes, *list);
            c->Changed();
            // Leaves the brush at colour 0, as the back-to-front branch does.
            c->Brush().SetColor(color(0));
        }
    }

    // Reselects the palette into the target canvas before the offscreen copy.
    if (usePalette) {
        SelectPalette(canvas.Handle(), palette, false);
        RealizePalette(canvas.Handle());
    }
    if (offscreen) BitBlt(canvas.Handle(), r.Left, r.Top, W, H, c->Handle(), 0, 0, SRCCOPY);
}

void PaintTwoColorGradient(TCanvas& canvas, const TRect& r, TColor c1, std::uint32_t clipOffset, Word flags,
                           TZRKGradientStyle style, int count, TColor c2) {
    // A count of 0 or less leaves the list empty, and PaintGradientList then draws nothing.
    TZRKColorList list;
    AddColorRamp(c1, c2, count, true, &list);
    HPALETTE pal = nullptr;
    // A logical palette with one PC_NOCOLLAPSE entry per ramp colour; it is deleted once painting
    // is done.
    if ((flags & gfPalette) && !list.empty()) {
        TLogPalette lp;
        for (std::uint32_t c : list)
            lp.palPalEntry.push_back(
                {Byte(GetRValue(c)), Byte(GetGValue(c)), Byte(GetBValue(c)), PC_NOCOLLAPSE});
        pal = CreatePalette(lp);
    }
    PaintGradientList(canvas, r, style, clipOffset, flags, pal, &list);
    if (pal) DeleteObject(pal);
}

TRect AlignRect(TZRKAlignment alignment, const TRect& item, const TRect& area) noexcept {
    int w = item.Width(), h = item.Height(), W = area.Width(), H = area.Height();
    int k = int(alignment);
    // The alignment's ordinal selects one of nine positions: k / 3 gives the row (top, centre,
    // bottom) and k % 3 the column. A 20×10 item in a 100×50 area with k = 4 lands at offset (40,
    // 20). An item larger than the area gets negative offsets.
    int row = k / 3, col = k % 3;
    int y = row == 0 ? 0 : row == 1 ? (H - h) / 2 : H - h;
    int x = col == 0 ? 0 : col == 1 ? (W - w) / 2 : W - w;
    return Bounds(area.Left + x, area.Top + y, w, h);
}

// ---- placing images ------------------------------------------------------------------------

namespace {

// The image's destination rectangles by the placement flags; empty when nothing fits.
std::vector<TRect> Placements(const TRect& r, int w, int h, Word flags) {
    std::vector<TRect> out;
    // Zero-sized images give no tiles. Otherwise there is one more row and column than fit, so the
    // remainder is covered: H = 100 and h = 30 give rows 0 to 4, and the last tiles reach past r.
    if (flags & dbTile) {
        if (w <= 0 || h <= 0) return out;
        for (int row = 0; row <= r.Height() / h + 1; ++row)
            for (int col = 0; col <= r.Width() / w + 1; ++col)
                out.push_back(Bounds(r.Left + col * w, r.Top + row * h, w, h));
    } else if (flags & dbStretch) {
        int dw = r.Width(), dh = r.Height();
        bool keepW = flags & dbKeepWidth, keepH = flags & dbKeepHeight;
        if (keepW && keepH) {
            if (w > 0 && h > 0) {
                // Fitted: the smaller of the two scales.
                if (Int64(r.Width()) * h <= Int64(r.Height()) * w)
                    dh = int(Round((long double)r.Width() / w * h));
                else
                    dw = int(Round((long double)r.Height() / h * w));
            }
        } else if (keepH) {
            if (w > 0) dh = int(Round((long double)r.Width() / w * h));
        } else if (keepW) {
            if (h > 0) dw = int(Round((long double)r.Height() / h * w));
        }
        // Every stretch is anchored at r's top-left. A zero image dimension leaves the full r.
        out.push_back(Bounds(r.Left, r.Top, dw, dh));
    } else if (flags & dbCenter) {
        // An image larger than r gets negative offsets and overhangs r on both sides.
        out.push_back(Bounds(r.Left + (r.Width() - w) / 2, r.Top + (r.Height() - h) / 2, w, h));
    } else {
        out.push_back(Bounds(r.Left, r.Top, w, h));
    }
    return out;
}

// Draws srcRect of src (mask for dbMask) into d by the drawing flags.
void Blit(TCanvas& canvas, const TRect& d, HDC src, const TRect& s, HDC mask, TColor color, Word flags,
          TColor imageTransparent) {
    HDC dc = canvas.Handle();
    int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    // Any empty source or destination draws nothing.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    bool same = dw == sw && dh == sh;
    // COLORONCOLOR drops whole rows and columns when shrinking instead of combining them. The mode
    // is not restored.
    if (!same) SetStretchBltMode(dc, COLORONCOLOR);
    auto copy = [&](HDC from, DWORD rop) {
        if (same)
            BitBlt(dc, d.Left, d.Top, dw, dh, from, s.Left, s.Top, rop);
        else
            StretchBlt(dc, d.Left, d.Top, dw, dh, from, s.Left, s.Top, sw, sh, rop);
    };
    // TransparentBlt copies every pixel except those of the key colour, stretching as needed.
    if (flags & dbKeyColor) {
        TransparentBlt(dc, d.Left, d.Top, dw, dh, src, s.Left, s.Top, sw, sh, ColorToRGB(color));
    } else if (flags & dbMask) {
        if (!mask) return;
        // A monochrome mask takes the text colour for 0 and the background colour for 1.
        const TColorRef text = SetTextColor(dc, clBlack);
        const TColorRef back = SetBkColor(dc, clWhite);
        copy(mask, SRCAND);
        SetTextColor(dc, TColor(text));
        SetBkColor(dc, TColor(back));
        copy(src, SRCPAINT);
    } else if (flags & dbReplaceColor) {
        // A copy of the image whose transparent pixels carry the colour argument.
        TBitmap tmp;
        // The source area is copied unscaled. Scan lines hold blue lowest, so both colours go
        // through Bgra. Replaced pixels get a top byte of 0, and only the low 24 bits are
        // compared.
        tmp.SetPixelFormat(TPixelFormat::pf32bit);
        tmp.SetSize(sw, sh);
        HDC t = tmp.Canvas()->Handle();
        BitBlt(t, 0, 0, sw, sh, src, s.Left, s.Top, SRCCOPY);
        std::uint32_t key = Bgra(ColorToRGB(imageTransparent)) & 0xFFFFFF;
        std::uint32_t with = Bgra(ColorToRGB(color));
        for (int y = 0; y < sh; ++y) {
            auto* p = static_cast<std::uint32_t*>(tmp.ScanLine(y));
            for (int x = 0; x < sw; ++x)
                if ((p[x] & 0xFFFFFF) == key) p[x] = with;
        }
        if (same)
            BitBlt(dc, d.Left, d.Top, dw, dh, t, 0, 0, SRCCOPY);
        else
            StretchBlt(dc, d.Left, d.Top, dw, dh, t, 0, 0, sw, sh, SRCCOPY);
    } else {
        // The plain copy uses the canvas's CopyMode as the raster op.
        copy(src, DWORD(canvas.CopyMode()));
    }
}

void DrawImage(TCanvas& canvas, const TRect& r, HDC src, const TRect& s, HDC mask, TRect& covered,
               TColor color, Word flags, TColor imageTransparent, HPALETTE palette) {
    // covered is cleared first, so early returns report an empty rectangle.
    covered = TRect{};
    if (r.IsEmpty() || !src) return;
    if ((flags & dbPalette) && palette) {
        SelectPalette(canvas.Handle(), palette, false);
        RealizePalette(canvas.Handle());
    }
    // Placement uses the size of the source area, not the whole bitmap.
    std::vector<TRect> places = Placements(r, s.Width(), s.Height(), flags);
    TRect placed;
    // Tiling reports r itself as covered. Other modes report the single placed rectangle, or r
    // when that is empty.
    if (flags & dbTile)
        placed = places.empty() ? TRect{} : r;
    else if (!places.empty())
        placed = places.front();
    covered = placed.IsEmpty() ? r : placed;
    for (const TRect& d : places) Blit(canvas, d, src, s, mask, color, flags, imageTransparent);
}

} // namespace

void DrawBitmapInRect(TCanvas& canvas, const TRect& r, TBitmap* bitmap, TRect& covered, TColor color,
                      Word flags) {
    covered = TRect{};
    if (!bitmap || bitmap->Empty() || r.IsEmpty()) return;
    // The whole bitmap is the source; its own transparent colour and palette are used.
    DrawImage(canvas, r, bitmap->Canvas()->Handle(), {0, 0, bitmap->Width(), bitmap->Height()}, nullptr,
              covered, color, flags, bitmap->TransparentColor(), bitmap->Palette());
}

void DrawBitmapInRect(TCanvas& canvas, const TRect& r, TCanvas* source, const TRect& srcRect, TCanvas* mask,
                      TRect& covered, TColor color, Word flags) {
    covered = TRect{};
    if (!source || r.IsEmpty()) return;
    HDC src = source->Handle();
    // Without a bitmap the transparent colour is the image's bottom-left pixel.
    TColor transparent = TColor(GetPixel(src, srcRect.Left, srcRect.Bottom - 1));
    // No palette is passed, so dbPalette has no effect here.
    DrawImage(canvas, r, src, srcRect, mask ? mask->Handle() : nullptr, covered, color, flags, transparent,
              nullptr);
}

void ClipDrawBitmap(TCanvas& canvas, const TRect& r, TBitmap* bitmap, TBitmap* mask, TColor color,
                    std::uint32_t pos, Word flags) {
    if (!bitmap || bitmap->Empty() || r.IsEmpty()) return;
    std::unique_ptr<TZRKClipScope> clip;
    // The scope stays alive until return, so every tile is clipped. The covered rectangle is
    // discarded.
    if (flags & dbClip) clip = std::make_unique<TZRKClipScope>(canvas.Handle(), r, pos);
    TRect covered;
    DrawImage(canvas, r, bitmap->Canvas()->Handle(), {0, 0, bitmap->Width(), bitmap->Height()},
              mask && !mask->Empty() ? mask->Canvas()->Handle() : nullptr, covered, color, flags,
              bitmap->TransparentColor(), bitmap->Palette());
}

void ClipDrawBitmap(TCanvas& canvas, const TRect& r, TCanvas* source, const TRect& srcRect, TCanvas* mask,
                    TColor color, std::uint32_t pos, Word flags) {
    if (!source || r.IsEmpty()) return;
    std::unique_ptr<TZRKClipScope> clip;
    if (flags & dbClip) clip = std::make_unique<TZRKClipScope>(canvas.Handle(), r, pos);
    TRect covered;
    DrawBitmapInRect(canvas, r, source, srcRect, mask, covered, color, flags);
}

// ---- alpha ---------------------------------------------------------------------------------

namespace {

// Blends n pixels of s into d. With constant, every pixel uses alpha; otherwise each uses its
// source pixel's top byte. The destination's top byte is kept in both cases.
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, bool constant, unsigned alpha) noexcept {
    if (constant) {
        // The weights sum to 256, so alpha 255 still keeps 1/256 of the destination: s = 200 and d
        // = 100 give (51000 + 100) >> 8 = 199.
        const std::uint32_t a = alpha, na = 256 - alpha;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, each channel widened to 16 bits: a x s + (256 - a) x d is at
        // most 255 x 256 and fits.
        const __m128i zero = _mm_setzero_si128(), a16 = _mm_set1_epi16(short(a)),
                      na16 = _mm_set1_epi16(short(na));
        const __m128i keep = _mm_set1_epi32(int(0xFF000000u));
        for (; x + 4 <= n; x += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            // The products are at most 255 × 256 = 65280, which fits unsigned 16-bit lanes. The
            // logical shift right by 8 leaves values of 255 or less, so packus's saturation never
            // clips.
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), a16),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), na16));
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), a16),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), na16));
            __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
            // Restores the destination's top byte in each of the four pixels.
            r = _mm_or_si128(_mm_andnot_si128(keep, r), _mm_and_si128(keep, dp));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
        }
#endif
        // Finishes the n % 4 pixels the vector loop left, or all of them without SSE2.
        for (; x < n; ++x) {
            std::uint32_t sp = s[x], dp = d[x];
            // Blue and red in one word, green in another: each product fits in 16 bits.
            std::uint32_t rb = ((sp & 0xFF00FF) * a + (dp & 0xFF00FF) * na) >> 8;
            std::uint32_t g = ((sp & 0x00FF00) * a + (dp & 0x00FF00) * na) >> 8;
            d[x] = (dp & 0xFF000000u) | (rb & 0xFF00FF) | (g & 0x00FF00);
        }
        return;
    }
    for (int x = 0; x < n; ++x) {
        std::uint32_t sp = s[x], dp = d[x];
        // Source top byte 0 gives na = 256, which leaves the destination unchanged.
        std::uint32_t a = sp >> 24, na = 256 - a;
        std::uint32_t rb = ((sp & 0xFF00FF) * a + (dp & 0xFF00FF) * na) >> 8;
        std::uint32_t g = ((sp & 0x00FF00) * a + (dp & 0x00FF00) * na) >> 8;
        d[x] = (dp & 0xFF000000u) | (rb & 0xFF00FF) | (g & 0x00FF00);
    }
}

// The 32-bit surface under dc when rect (logical) lies wholly inside one clip rectangle.
TGdiBitmap* DirectSurface(HDC dc, const TRect& r, TRect& device) {
    // Raw rows are written only when the DC is live, has a 32-bit surface and is not recording.
    // The rectangle must also lie wholly inside a single clip rectangle, so writing the pixels
    // cannot cross the clip.
    if (!DcIsLive(dc)) return nullptr;
    TGdiBitmap* s = dc->Surface();
    if (!s || s->BitCount != 32 || dc->Recording()) return nullptr;
    TPoint o = dc->Offset();
    // device receives the rectangle in surface coordinates.
    device = r;
    OffsetRect(device, o.X, o.Y);
    for (const TRect& c : dc->ClipRects())
        if (device.Left >= c.Left && device.Top >= c.Top && device.Right <= c.Right &&
            device.Bottom <= c.Bottom)
            return s;
    return nullptr;
}

} // namespace

void AlphaBlendRect(HDC dest, const TRect& destRect, HDC source, bool constant, Byte alpha,
                    const TRect& srcRect) {
    int w = destRect.Width(), h = destRect.Height();
    if (w <= 0 || h <= 0 || srcRect.IsEmpty() || !dest || !source) return;
    TRect dd, sd;
    TGdiBitmap* ds = DirectSurface(dest, destRect, dd);
    TGdiBitmap* ss = DirectSurface(source, srcRect, sd);
    // The direct path also needs two different surfaces and equal sizes. A shared surface goes
    // through the copies below, so the source is fully read before anything is written.
    if (ds && ss && ds != ss && srcRect.Width() == w && srcRect.Height() == h) {
        for (int y = 0; y < h; ++y)
            BlendRow(reinterpret_cast<std::uint32_t*>(ds->Row(dd.Top + y)) + dd.Left,
                     reinterpret_cast<const std::uint32_t*>(ss->Row(sd.Top + y)) + sd.Left, w, constant,
                     alpha);
        return;
    }
    // Both areas as 32-bit copies of the destination's size.
    TBitmap d(w, h), s(w, h);
    d.SetPixelFormat(TPixelFormat::pf32bit);
    s.SetPixelFormat(TPixelFormat::pf32bit);
    HDC dh = d.Canvas()->Handle(), sh = s.Canvas()->Handle();
    // Blending works on 32-bit copies. The result goes back with SRCCOPY, subject to the
    // destination's clip.
    BitBlt(dh, 0, 0, w, h, dest, destRect.Left, destRect.Top, SRCCOPY);
    if (srcRect.Width() == w && srcRect.Height() == h)
        BitBlt(sh, 0, 0, w, h, source, srcRect.Left, srcRect.Top, SRCCOPY);
    else {
        // A source of a different size is stretched to the destination's size first.
        SetStretchBltMode(sh, COLORONCOLOR);
        StretchBlt(sh, 0, 0, w, h, source, srcRect.Left, srcRect.Top, srcRect.Width(), srcRect.Height(),
                   SRCCOPY);
    }
    for (int y = 0; y < h; ++y)
        BlendRow(static_cast<std::uint32_t*>(d.ScanLine(y)), static_cast<const std::uint32_t*>(s.ScanLine(y)),
                 w, constant, alpha);
    BitBlt(dest, destRect.Left, destRect.Top, w, h, dh, 0, 0, SRCCOPY);
}

} // namespace zrk
