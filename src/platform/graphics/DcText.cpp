// SPDX-License-Identifier: MIT
// Text output and measuring of a device context through the text layer's font engine.
// Measuring and drawing use the same font object, so they agree to the pixel.
#include "platform/graphics/Raster.h"

#include "platform/text/TextFont.h"

#include <cmath>
#include <cstring>

namespace zrk {

// Copies only the face, height, escapement, weight, style flags, charset and quality of the
// logical font; any nonzero flag byte counts as set.
TFontDesc FontDescOf(const TLogFont& lf) {
    TFontDesc d;
    d.FaceName = lf.lfFaceName;
    d.Height = lf.lfHeight;
    d.Escapement = lf.lfEscapement;
    d.Weight = lf.lfWeight;
    d.Italic = lf.lfItalic != 0;
    d.Underline = lf.lfUnderline != 0;
    d.StrikeOut = lf.lfStrikeOut != 0;
    d.Charset = lf.lfCharSet;
    d.Quality = lf.lfQuality;
    return d;
}

// With a dead handle or no selected font this falls back to the stock system font, so measuring
// calls still get a font to work with. ExtTextOut, DrawTextEx and every measuring call obtain
// their font here, from the same description.
const TTextFont& DcTextFont(HDC dc) {
    TLogFont lf;
    if (DcIsLive(dc) && dc->S.Font)
        lf = dc->S.Font->Log;
    else
        lf = static_cast<TGdiFont*>(GetStockObject(SYSTEM_FONT))->Log;
    return TTextFont::Get(FontDescOf(lf));
}

namespace {

// Runs a text drawing call on the surface.  32-bit surfaces are drawn directly; others go
// through a 32-bit copy of the touched band and are converted back.
template <class F> void WithTarget(TDeviceContext& dc, F draw) {
    TGdiBitmap* s = dc.Surface();
    // Without a surface, or with a zero-width one, the callback never runs, so the caller's
    // advance stays 0.
    if (!s || s->Width == 0) return;
    // ClipRects are in surface coordinates, the same space as the target pixels.
    const auto& rects = dc.ClipRects();
    std::vector<TTextRect> clip;
    clip.reserve(rects.size());
    for (const TRect& r : rects) clip.push_back({r.Left, r.Top, r.Right, r.Bottom});
    // An empty clip list means everything is clipped away, so nothing is drawn.
    if (clip.empty()) return;
    if (s->BitCount == 32) {
        TBgraTarget t;
        // For a bottom-up bitmap, Row(0) is the top row and the negative stride steps down through
        // memory, so the engine always sees rows top to bottom.
        t.Pixels = s->TopDown ? s->Bits() : s->Row(0);
        t.Width = s->Width;
        t.Height = s->Height;
        t.Stride = s->TopDown ? s->Stride : -s->Stride;
        draw(t, clip);
        return;
    }
    // Other depths are read pixel by pixel through GetColor into a top-down BGRA buffer whose
    // stride is Width * 4.
    std::vector<std::uint32_t> buf(size_t(s->Width) * size_t(s->Height));
    for (int y = 0; y < s->Height; ++y)
        for (int x = 0; x < s->Width; ++x) buf[size_t(y) * size_t(s->Width) + size_t(x)] = s->GetColor(x, y);
    // Only pixels the callback changed are written back, with the alpha byte masked off. The index
    // splits into x and y: on a 100-pixel-wide surface, i = 1234 gives x = 34 and y = 12.
    // Unchanged pixels are never rewritten.
    std::vector<std::uint32_t> before = buf;
    TBgraTarget t{reinterpret_cast<Byte*>(buf.data()), s->Width, s->Height, s->Width * 4};
    draw(t, clip);
    for (size_t i = 0; i < buf.size(); ++i)
        if (buf[i] != before[i])
            s->SetColor(int(i % size_t(s->Width)), int(i / size_t(s->Width)), buf[i] & 0xFFFFFF);
}

// Glyph outlines go into the path as polygons; curves are flattened.
void RecordOutline(TDeviceContext& dc, const TTextFont& font, int x, int y, StringView text, const int* dx) {
    TTextDrawParams p;
    p.X = x;
    p.Y = y;
    // TA_UPDATECP is cleared because the caller has already replaced x and y with the current
    // position.
    p.Align = dc.S.TextAlign & ~Cardinal(TA_UPDATECP);
    p.CharExtra = dc.S.CharExtra;
    p.Dx = dx;
    std::vector<TPathPoint> pts;
    font.AppendOutline(text, p, pts);
    TPathFigure fig;
    // lx and ly keep the last point unrounded; it becomes the start of the next Bézier segment.
    double lx = 0, ly = 0;
    // Drops a figure with fewer than two points, such as a bare move-to. Every call here passes
    // true, so each kept figure is closed.
    auto flush = [&](bool closed) {
        if (fig.Points.size() > 1) {
            fig.Closed = closed;
            dc.Path.push_back(fig);
        }
        fig.Points.clear();
    };
    // Rounds to whole pixels and skips a point equal to the previous one, so curve steps that land
    // on one pixel add nothing.
    auto add = [&](double px, double py) {
        TPoint q{int(std::lround(px)), int(std::lround(py))};
        if (fig.Points.empty() || !(fig.Points.back() == q)) fig.Points.push_back(q);
        lx = px, ly = py;
    };
    for (size_t i = 0; i < pts.size(); ++i) {
        const TPathPoint& pt = pts[i];
        Byte kind = pt.Type & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            flush(true);
            add(pt.X, pt.Y);
        } else if (kind == PT_BEZIERTO && i + 2 < pts.size()) {
            const TPathPoint &c1 = pts[i], &c2 = pts[i + 1], &e = pts[i + 2];
            double x0 = lx, y0 = ly;
            // Eight chords per curve. k starts at 1 so the start point is not added twice, and k =
            // 8 gives t = 1, which is exactly the end point.
            for (int k = 1; k <= 8; ++k) {
                double t = k / 8.0, u = 1 - t;
                add(u * u * u * x0 + 3 * u * u * t * c1.X + 3 * u * t * t * c2.X + t * t * t * e.X,
                    u * u * u * y0 + 3 * u * u * t * c1.Y + 3 * u * t * t * c2.Y + t * t * t * e.Y);
            }
            // Skips the two consumed points. The close flag is taken from the end point, and
            // continue bypasses the close check at the loop's end, which would read the first
            // control point.
            i += 2;
            if (e.Type & PT_CLOSEFIGURE) flush(true);
            continue;
        } else
            add(pt.X, pt.Y);
        if (pt.Type & PT_CLOSEFIGURE) flush(true);
    }
    // A trailing figure without a close flag is still kept, and closed.
    flush(true);
}

} // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, StringView text, const int* dx) {
    if (!DcIsLive(dc)) return false;
    const TTextFont& font = DcTextFont(dc);
    bool updateCp = dc->S.TextAlign & TA_UPDATECP;
    // With TA_UPDATECP, the x and y arguments are ignored in favour of the current position.
    if (updateCp) x = dc->S.CurPos.X, y = dc->S.CurPos.Y;
    if (dc->Recording()) {
        // Inside an open path, text only adds outlines. Nothing is painted, no opaque fill is made
        // and the current position does not move.
        RecordOutline(*dc, font, x, y, text, dx);
        return true;
    }
    // Offset is where logical (0,0) falls on the surface. With window origin (10,0), viewport
    // origin (0,0) and device origin (100,50), it is (90,50), so text at (5,5) lands at (95,55).
    TPoint o = dc->Offset();
    TTextRect devRect{};
    if (rect) devRect = {rect->Left + o.X, rect->Top + o.Y, rect->Right + o.X, rect->Bottom + o.Y};
    int advance = 0;
    if (rect && (options & ETO_OPAQUE)) {
        // The opaque rectangle is filled even without text.
        TRect fill{devRect.Left, devRect.Top, devRect.Right, devRect.Bottom};
        PaintRect(*dc, SolidPaint(BgraFromRef(dc->S.BkColor)), fill);
    }
    WithTarget(*dc, [&](const TBgraTarget& t, const std::vector<TTextRect>& clip) {
        TTextDrawParams p;
        p.X = x + o.X;
        p.Y = y + o.Y;
        p.Align = dc->S.TextAlign & ~Cardinal(TA_UPDATECP);
        p.Color = dc->S.TextColor;
        p.CharExtra = dc->S.CharExtra;
        p.Dx = dx;
        p.Clip = clip.data();
        p.ClipCount = int(clip.size());
        if (rect && (options & ETO_CLIPPED)) p.ClipRect = &devRect;
        p.FillCell = dc->S.BkMode == OPAQUE;
        p.BackColor = dc->S.BkColor;
        p.AlphaByte = 0;
        // Empty text skips the engine, and advance stays 0.
        advance = text.empty() ? 0 : font.Draw(t, text, p);
    });
    if (updateCp) {
        // When Draw returned 0 — empty text, no surface or an empty clip — the extent is measured
        // so the current position still moves.
        if (advance == 0) advance = font.TextExtent(text, dc->S.CharExtra).Cx;
        dc->S.CurPos.X += advance;
    }
    return true;
}

BOOL TextOut(HDC dc, int x, int y, StringView text) {
    return ExtTextOut(dc, x, y, 0, nullptr, text, nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, StringView text, TSize* size) {
    // A null size returns false without measuring.
    if (!DcIsLive(dc) || !size) return false;
    TTextSize s = DcTextFont(dc).TextExtent(text, dc->S.CharExtra);
    *size = {s.Cx, s.Cy};
    return true;
}

BOOL GetTextExtentExPoint(HDC dc, StringView text, int maxExtent, int* fit, int* extents, TSize* size) {
    if (!DcIsLive(dc)) return false;
    // One extent per code unit of text. A non-null extents buffer must hold text.size() ints.
    std::vector<int> ext(text.size());
    TTextSize s = DcTextFont(dc).TextExtents(text, dc->S.CharExtra, ext.empty() ? nullptr : ext.data());
    if (extents && !ext.empty()) std::memcpy(extents, ext.data(), ext.size() * sizeof(int));
    if (fit) {
        // Counts entries from the start up to the first one past maxExtent. With extents {7,14,21}
        // and maxExtent 15, fit is 2.
        int n = 0;
        while (n < int(ext.size()) && ext[size_t(n)] <= maxExtent) ++n;
        *fit = n;
    }
    if (size) *size = {s.Cx, s.Cy};
    return true;
}

BOOL GetTextMetrics(HDC dc, TTextMetric* tm) {
    if (!DcIsLive(dc) || !tm) return false;
    *tm = DcTextFont(dc).Metrics();
    return true;
}

int GetTextFace(HDC dc, String& face) {
    if (!DcIsLive(dc)) return 0;
    // Reads the selected font only. With none selected, the face is empty and 1 is returned,
    // although drawing falls back to the system font.
    face = dc->S.Font ? dc->S.Font->Log.lfFaceName : String();
    return int(face.size()) + 1;
}

int DrawTextEx(HDC dc, StringView text, TRect& r, UINT format, const TDrawTextParams* params) {
    if (!DcIsLive(dc)) return 0;
    const TTextFont& font = DcTextFont(dc);
    TDrawTextParams local;
    if (params) local = *params;
    // The DC's character extra overrides any value the caller put in params.
    local.CharExtra = dc->S.CharExtra;
    TPoint o = dc->Offset();
    TTextRect devRect{r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y};
    TTextLayout layout = LayoutText(font, text, devRect, format, &local);
    // DT_CALCRECT measures in surface coordinates, converts the result back to logical
    // coordinates, and draws nothing.
    if (format & DT_CALCRECT) {
        r = {layout.Rect.Left - o.X, layout.Rect.Top - o.Y, layout.Rect.Right - o.X,
             layout.Rect.Bottom - o.Y};
        return layout.Height;
    }
    if (dc->Recording()) {
        // Inside a path the laid-out runs add their glyph outlines, as ExtTextOut does.
        if (!layout.PrefixOnly)
            for (const TTextLayoutLine& line : layout.Lines)
                for (const TTextLayoutRun& run : line.Runs)
                    RecordOutline(*dc, font, run.X - o.X, line.Y - o.Y, run.Text, nullptr);
        return layout.Height;
    }
    WithTarget(*dc, [&](const TBgraTarget& t, const std::vector<TTextRect>& clip) {
        TTextLayoutStyle st;
        st.Color = dc->S.TextColor;
        st.FillCell = dc->S.BkMode == OPAQUE;
        st.BackColor = dc->S.BkColor;
        st.Clip = clip.data();
        st.ClipCount = int(clip.size());
        st.AlphaByte = 0;
        DrawTextLayout(t, font, layout, st);
    });
    return layout.Height;
}

int DrawText(HDC dc, StringView text, TRect& r, UINT format) {
    return DrawTextEx(dc, text, r, format, nullptr);
}

} // namespace zrk
