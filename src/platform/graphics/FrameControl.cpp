// SPDX-License-Identifier: MIT
// DrawFrameControl: buttons, check and radio glyphs, scroll and caption buttons and the size
// grip of the classic look, in system colours.
#include "platform/graphics/Raster.h"

#include <algorithm>

namespace zrk {

namespace {

// Glyphs as rows of characters: '#' is ink.
void Glyph(TDraw& d, int x, int y, const char* const* rows, int n, TColorRef c) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#') d.Pixel(x + i, y + j, c);
}

// An inactive glyph is embossed: highlight one pixel down-right, then shadow on top.
template <class F> void InkGlyph(TDraw& d, UINT state, F draw) {
    if (state & DFCS_INACTIVE) {
        draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, 0, GetSysColor(COLOR_BTNSHADOW));
    } else
        draw(0, 0, GetSysColor(COLOR_BTNTEXT));
}

// A 50% dither of two colours counted in surface pixels, so that neighbouring cells line up.
void Dither(TDraw& d, const TRect& r, TColorRef even, TColorRef odd) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) d.Pixel(x, y, ((x + d.O.X + y + d.O.Y) & 1) ? odd : even);
}

// The button face: raised (push buttons with the highlight on the outer ring, caption and
// scroll buttons with it on the inner ring); pushed or checked it is sunken with the darkest
// colour outside, or flat when the control draws its pushed state that way (scroll arrows).
// A checked push button's middle is the dither of face and highlight.
void Face(TDraw& d, TRect r, UINT state, bool pushedFlat, bool softRaised) {
    bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
    UINT flags = BF_RECT | BF_MIDDLE | (down || softRaised ? UINT(BF_SOFT) : 0u);
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    if (state & DFCS_MONO) flags |= BF_MONO;
    if (down && pushedFlat) flags |= BF_FLAT;
    UINT edge = down && !pushedFlat ? EDGE_SUNKEN : EDGE_RAISED;
    bool dither = (state & DFCS_CHECKED) && !(state & DFCS_PUSHED) && !pushedFlat;
    if (dither) flags &= ~UINT(BF_MIDDLE);
    DrawEdge(&d.Dc, r, edge, flags | BF_ADJUST);
    if (dither) Dither(d, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE));
}

// The classic check mark: seven columns, each a vertical stroke of three pixels, falling by
// one pixel per column to the fourth column (x = 2) and rising after it.
const char* const kCheck[7] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// Check box: a 13x13 cell (the largest square that fits, centred) with a two-ring sunken frame,
// the inner 9x9 in the window colour (face colour while pushed or inactive) and the 7x7 mark
// centred in it.  Flat and mono boxes have a single frame ring (shadow or window-frame
// colour) and a larger inside.  An indeterminate (3-state, checked) box shows a shadow mark
// on a dither of face and highlight.
void CheckBox(TDraw& d, const TRect& rc, UINT state) {
    int s = std::min(rc.Width(), rc.Height());
    if (s <= 0) return;
    TRect box = Bounds(rc.Left + (rc.Width() - s) / 2, rc.Top + (rc.Height() - s) / 2, s, s);
    TRect in = box;
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        TColorRef frame = GetSysColor((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        d.Fill(box.Left, box.Top, box.Right, box.Top + 1, frame);
        d.Fill(box.Left, box.Bottom - 1, box.Right, box.Bottom, frame);
        d.Fill(box.Left, box.Top, box.Left + 1, box.Bottom, frame);
        d.Fill(box.Right - 1, box.Top, box.Right, box.Bottom, frame);
        InflateRect(in, -1, -1);
    } else
        DrawEdge(&d.Dc, in, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (in.IsEmpty()) return;
    bool dimmed = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    bool threeState = (state & 0x1F) == DFCS_BUTTON3STATE;
    if (threeState && (state & DFCS_CHECKED))
        Dither(d, in, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNFACE));
    else
        d.Fill(in, GetSysColor(dimmed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        TColorRef ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW
                                    : threeState            ? COLOR_BTNSHADOW
                                                            : COLOR_BTNTEXT);
        int gx = in.Left + (in.Width() - 7) / 2, gy = in.Top + (in.Height() - 7) / 2;
        Glyph(d, gx, gy, kCheck, 7, ink);
    }
}

// Radio: the 12x12 circle (the largest that fits, at most 12) in rings like the check box's
// sunken frame, each split along the anti-diagonal into its top/left and bottom/right colour
// (pixels on the diagonal take the bottom/right one); flat and mono circles have one frame
// ring.  The checked dot is the 4x4 circle in the middle.  The cell corners are not touched,
// so a key colour behind them survives.
void Radio(TDraw& d, const TRect& rc, UINT state) {
    int s = std::min(rc.Width(), rc.Height());
    if (s < 4) return;
    s = std::min(s, 12) == 12 ? 12 : s;
    TRect box = Bounds(rc.Left + (rc.Width() - s) / 2, rc.Top + (rc.Height() - s) / 2, s, s);
    auto disc = [&](int inset, auto colorOf) {
        TRowList rows;
        TRect r = box;
        InflateRect(r, -inset, -inset);
        EllipseRows(r, rows);
        for (size_t i = 0; i < rows.size(); ++i)
            for (int x = rows[i].first; x < rows[i].second; ++x)
                d.Pixel(x, r.Top + int(i), colorOf(x, r.Top + int(i)));
    };
    UINT kind = state & 0x1F;
    if (kind == DFCS_BUTTONRADIOMASK) {
        d.Fill(box, 0xFFFFFF);
        disc(0, [](int, int) { return TColorRef(0); });
        return;
    }
    bool mono = state & (DFCS_MONO | DFCS_FLAT);
    auto split = [&](UINT tl, UINT br) {
        return [&, tl, br](int x, int y) {
            return GetSysColor(int((x - box.Left) + (y - box.Top) < s - 1 ? tl : br));
        };
    };
    bool dimmed = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    auto inside = [&](int, int) { return GetSysColor(dimmed ? COLOR_BTNFACE : COLOR_WINDOW); };
    if (mono) {
        // One frame ring; the inside starts right within it.
        disc(0, [&](int, int) {
            return GetSysColor((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        });
        disc(1, inside);
    } else {
        disc(0, split(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT));
        disc(1, split(COLOR_3DDKSHADOW, COLOR_3DLIGHT));
        disc(2, inside);
    }
    if (state & DFCS_CHECKED) {
        TColorRef ink = GetSysColor((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
        disc(s / 3, [&](int, int) { return ink; });
    }
}

// Scroll arrows: a triangle of n rows (n = (side + 1) div 4, at least 2; 4 on a 16-pixel
// button) whose base is 2n - 1 pixels.  Its bounding box is centred in the rectangle, rounding
// up and left.
void Arrow(TDraw& d, const TRect& r, int dir, UINT state, int shift) {
    // dir: 0 up, 1 down, 2 left, 3 right.
    int n = std::max(2, (std::min(r.Width(), r.Height()) + 1) / 4);
    bool vertical = dir < 2;
    int bw = vertical ? 2 * n - 1 : n, bh = vertical ? n : 2 * n - 1;
    int x0 = r.Left + (r.Width() - bw) / 2 + shift, y0 = r.Top + (r.Height() - bh) / 2 + shift;
    InkGlyph(d, state, [&](int ox, int oy, TColorRef c) {
        for (int i = 0; i < n; ++i) { // i counts from the tip
            switch (dir) {
            case 0:
                d.HLine(x0 + n - 1 - i + ox, x0 + n + i + ox, y0 + i + oy, c);
                break;
            case 1:
                d.HLine(x0 + n - 1 - i + ox, x0 + n + i + ox, y0 + n - 1 - i + oy, c);
                break;
            case 2:
                d.VLine(x0 + i + ox, y0 + n - 1 - i + oy, y0 + n + i + oy, c);
                break;
            default:
                d.VLine(x0 + n - 1 - i + ox, y0 + n - 1 - i + oy, y0 + n + i + oy, c);
                break;
            }
        }
    });
}

// Caption glyphs scale with the button height h (14 on a classic caption): the unit g is
// h div 2, at least 3.  Close is a cross of two-pixel diagonal strokes in a (g+1) x g box;
// maximise a (g+2) x (g+1) window frame with a two-pixel title bar; minimise a (g-1) x 2
// bar on that frame's bottom; restore two (g-1) x (g-1) windows, the front one lower left;
// help a question mark.  Every glyph box is centred in the button and moves (1,1) pushed.
void CaptionGlyph(TDraw& d, const TRect& r, UINT state) {
    int shift = (state & DFCS_PUSHED) ? 1 : 0;
    int g = std::max(3, std::min(r.Width(), r.Height()) / 2);
    UINT kind = state & 0xFF;
    auto frame = [&](int x, int y, int w, int h, TColorRef c) {
        d.Fill(x, y, x + w, y + 2, c); // title bar
        d.VLine(x, y, y + h, c), d.VLine(x + w - 1, y, y + h, c), d.HLine(x, x + w, y + h - 1, c);
    };
    int fw = g + 2, fh = g + 1; // the maximise frame, also the box of minimise and restore
    int fx = r.Left + (r.Width() - fw) / 2 + shift, fy = r.Top + (r.Height() - fh) / 2 + shift;
    InkGlyph(d, state, [&](int ox, int oy, TColorRef c) {
        switch (kind) {
        case DFCS_CAPTIONCLOSE: {
            int w = g + 1;
            int x = r.Left + (r.Width() - w) / 2 + shift + ox, y = r.Top + (r.Height() - g) / 2 + shift + oy;
            for (int i = 0; i < g; ++i) {
                d.HLine(x + i, x + i + 2, y + i, c);
                d.HLine(x + w - 2 - i, x + w - i, y + i, c);
            }
            break;
        }
        case DFCS_CAPTIONMIN:
            d.Fill(fx + 1 + ox, fy + fh - 2 + oy, fx + g + ox, fy + fh + oy, c);
            break;
        case DFCS_CAPTIONMAX:
            frame(fx + ox, fy + oy, fw, fh, c);
            break;
        case DFCS_CAPTIONRESTORE: {
            int w = g - 1, off = fw - w;
            frame(fx + off + ox, fy + oy, w, w, c); // back window, upper right
            int bx = fx + ox, by = fy + fh - w + oy;
            if (ox == 0 && oy == 0 && !(state & DFCS_INACTIVE)) // the front window hides the back one
                d.Fill(bx + 1, by + 2, bx + w - 1, by + w - 1, GetSysColor(COLOR_BTNFACE));
            frame(bx, by, w, w, c);
            break;
        }
        case DFCS_CAPTIONHELP: {
            static const char* const q[8] = {".###.", "##.##", "...##", "..##.",
                                             "..#..", ".....", "..#..", "..#.."};
            Glyph(d, fx + (fw - 5) / 2 + ox, fy + (fh - 8) / 2 + oy, q, 8, c);
            break;
        }
        }
    });
}

void SizeGrip(TDraw& d, const TRect& r) {
    d.Fill(r, GetSysColor(COLOR_BTNFACE));
    int s = std::min(r.Width(), r.Height());
    for (int y = r.Bottom - s; y < r.Bottom; ++y)
        for (int x = r.Right - s; x < r.Right; ++x) {
            int j = (r.Right - 1 - x) + (r.Bottom - 1 - y); // distance from the corner along the diagonal
            if (j < 1 || j > 12 || j > s - 2) continue;
            int t = j % 4;
            if (t == 0) continue;
            d.Pixel(x, y, GetSysColor(t == 3 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        }
}

void MenuGlyph(TDraw& d, const TRect& r, UINT state) {
    d.Fill(r, 0xFFFFFF);
    UINT kind = state & 0xFF;
    int s = std::min(r.Width(), r.Height());
    switch (kind) {
    case DFCS_MENUCHECK:
        Glyph(d, r.Left + (r.Width() - 7) / 2, r.Top + (r.Height() - 7) / 2, kCheck, 7, 0);
        break;
    case DFCS_MENUBULLET: {
        TRowList rows;
        int b = std::max(2, s / 3);
        TRect box = Bounds(r.Left + (r.Width() - b) / 2, r.Top + (r.Height() - b) / 2, b, b);
        EllipseRows(box, rows);
        for (size_t i = 0; i < rows.size(); ++i) d.HLine(rows[i].first, rows[i].second, box.Top + int(i), 0);
        break;
    }
    default: {
        int n = std::max(2, s / 4);
        int cx = r.Left + (r.Width() - n) / 2, cy = r.Top + (r.Height() - 1) / 2;
        for (int i = 0; i < n; ++i) {
            int x = kind == DFCS_MENUARROWRIGHT ? cx + n - 1 - i : cx + i;
            d.VLine(x, cy - (n - 1 - i), cy + (n - i), 0);
        }
    }
    }
}

} // namespace

BOOL DrawFrameControl(HDC dc, TRect& rc, UINT type, UINT state) {
    if (!DcIsLive(dc)) return false;
    TDraw d(*dc);
    switch (type) {
    case DFC_BUTTON: {
        UINT kind = state & 0x1F;
        if (kind == DFCS_BUTTONPUSH) {
            TRect r = rc;
            Face(d, r, state, false, true);
            if (state & DFCS_ADJUSTRECT) InflateRect(rc, -2, -2);
            return true;
        }
        if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE || kind == DFCS_BUTTONRADIOMASK)
            Radio(d, rc, state);
        else
            CheckBox(d, rc, state);
        return true;
    }
    case DFC_CAPTION: {
        TRect r = rc;
        Face(d, r, state, false, false);
        CaptionGlyph(d, rc, state);
        return true;
    }
    case DFC_SCROLL: {
        UINT kind = state & 0xFF;
        if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            SizeGrip(d, rc);
            return true;
        }
        TRect r = rc;
        Face(d, r, state, true, false);
        int dir = kind == DFCS_SCROLLCOMBOBOX ? 1 : int(kind & 3);
        Arrow(d, rc, dir, state, (state & DFCS_PUSHED) ? 1 : 0);
        return true;
    }
    case DFC_MENU:
        MenuGlyph(d, rc, state);
        return true;
    }
    return false;
}

} // namespace zrk
