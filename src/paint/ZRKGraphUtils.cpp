// SPDX-License-Identifier: MIT
#include "paint/ZRKGraphUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"

#include <algorithm>
#include <cmath>

namespace zrk {

using BS = TZRKBevelStyle;
using LS = TZRKBorderStyle;

bool DrawBevelRing(TCanvas& canvas, TRect& r, TZRKBevelStyle style, int w, TColor shadow, TColor light) {
    // Returns false without drawing for a non-positive width and for the three styles that have no
    // ring. Lowered styles put the shadow at the top-left and the light at the bottom-right,
    // raised styles the reverse, and bvNormal uses black on both.
    if (w <= 0 || style == BS::bvNone || style == BS::bvShadow || style == BS::bvSpace) return false;
    TColor tl, br;
    if (style == BS::bvLowered || style == BS::bvFrameLowered)
        tl = shadow, br = light;
    else if (style == BS::bvNormal)
        tl = br = clBlack;
    else
        tl = light, br = shadow;

    // bvFlat draws one frame whatever w is, and returns false with r unchanged.
    if (style == BS::bvFlat) {
        canvas.Brush().SetColor(shadow);
        canvas.FrameRect(r);
        return false;
    }
    if (style == BS::bvFrameLowered || style == BS::bvFrameRaised) {
        // Pass i draws the bottom-right frame offset by i + 1 from the top-left, then the top-left
        // frame shortened by i + 1 at the bottom-right. r then shrinks by w + 1 on each side: w 2
        // turns {0,0,100,50} into {3,3,97,47}.
        for (int i = 0; i < w; ++i) {
            canvas.Brush().SetColor(br);
            canvas.FrameRect({r.Left + i + 1, r.Top + i + 1, r.Right, r.Bottom});
            canvas.Brush().SetColor(tl);
            canvas.FrameRect({r.Left, r.Top, r.Right - i - 1, r.Bottom - i - 1});
        }
        r = {r.Left + w + 1, r.Top + w + 1, r.Right - w - 1, r.Bottom - w - 1};
        return true;
    }
    // B is Bottom - 1 and the right column is R - 1, because those are the last pixel row and
    // column inside r.
    int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom - 1;
    // A width of one needs only two 3-point polylines with a 1-pixel pen: tl traces left and top,
    // br traces right and bottom.
    if (w == 1) {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(tl);
        const TPoint a[] = {{L, B}, {L, T}, {R - 1, T}};
        canvas.Polyline(a, 3);
        canvas.Pen().SetColor(br);
        const TPoint b[] = {{R - 1, T}, {R - 1, B}, {L, B}};
        canvas.Polyline(b, 3);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        return true;
    }
    // Wider rings fill two polygons with no outline. The bottom-right one is filled first and the
    // top-left one over it, so the colours meet on diagonal corners. w 3 on {0,0,100,50} gives an
    // inner corner box of 3,3 to 97,46.
    int L2 = L + w, T2 = T + w, R2 = R - w, B2 = B - w;
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(br);
    const TPoint p1[] = {{L, B + 1}, {L2, B2}, {R2, B2}, {R2, T2}, {R, T}, {R, B + 1}};
    canvas.Polygon(p1, 6);
    canvas.Brush().SetColor(tl);
    const TPoint p2[] = {{L, B}, {L2, B2}, {L2, T2}, {R2 - 1, T2}, {R - 1, T}, {L, T}};
    canvas.Polygon(p2, 6);
    r = {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
    return true;
}

// Shadow strips sw wide run along the right and bottom, offset sw from the top and left. Unless
// transparent, the two corner squares they leave are filled with gapColor. Then r loses sw at the
// right and bottom, and fw nested frames each shrink it by 1. With r {0,0,100,50}, sw 4 and fw 2,
// the shadows are {96,4,100,50} and {4,46,100,50}, and r ends as {2,2,94,44}.
void DrawShadowBevel(TCanvas& canvas, TRect& r, TColor frameColor, bool transparent, int fw, int sw,
                     TColor gapColor, TColor shadowColor) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.Brush().SetColor(shadowColor);
    canvas.FillRect({r.Right - sw, r.Top + sw, r.Right, r.Bottom});
    canvas.FillRect({r.Left + sw, r.Bottom - sw, r.Right, r.Bottom});
    if (!transparent) {
        canvas.Brush().SetColor(gapColor);
        canvas.FillRect({r.Right - sw, r.Top, r.Right, r.Top + sw});
        canvas.FillRect({r.Left, r.Bottom - sw, r.Left + sw, r.Bottom});
    }
    r = {r.Left, r.Top, r.Right - sw, r.Bottom - sw};
    canvas.Brush().SetColor(frameColor);
    for (int i = 0; i < fw; ++i) {
        canvas.FrameRect(r);
        InflateRect(r, -1, -1);
    }
    canvas.Pen().SetWidth(1);
}

int StandardBorderWidth(TZRKBorderStyle style) noexcept {
    switch (style) {
    case LS::lsNone:
        return 0;
    case LS::lsSingle:
    case LS::lsSingleRaised:
    case LS::lsSingleLowered:
        return 1;
    default:
        return 2;
    }
}

bool DrawStandardBorder(TCanvas& canvas, TRect& r, TZRKBorderStyle style, Word extraFlags) {
    HDC dc = canvas.Handle();
    // BF_ADJUST is added to the caller's flags, so DrawEdge itself shrinks r. Some second calls
    // pass their own flags without extraFlags. lsSingle's second edge has no BF_ADJUST, so r
    // shrinks only at the top-left.
    const UINT F = UINT(extraFlags) | BF_ADJUST;
    switch (style) {
    case LS::lsNone:
        break;
    case LS::lsSingle:
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_SOFT | BF_TOPLEFT);
        DrawEdge(dc, r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        break;
    case LS::lsLowered:
        DrawEdge(dc, r, EDGE_SUNKEN, F | BF_SOFT | BF_RECT);
        break;
    case LS::lsRaised:
        DrawEdge(dc, r, EDGE_RAISED, F | BF_SOFT | BF_RECT);
        break;
    case LS::lsRaisedspb:
    case LS::lsRaisedExt:
        DrawEdge(dc, r, BDR_RAISEDOUTER, F | BF_SOFT | BF_RECT);
        DrawEdge(dc, r, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
        // lsRaisedExt gives up one more pixel at the top-left than lsRaisedspb.
        if (style == LS::lsRaisedExt) ++r.Top, ++r.Left;
        break;
    case LS::lsLoweredspb:
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        DrawEdge(dc, r, BDR_SUNKENINNER, F | BF_TOPLEFT);
        break;
    case LS::lsLoweredExt:
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        DrawEdge(dc, r, BDR_SUNKENINNER, BF_ADJUST | BF_TOPLEFT);
        // lsLoweredExt gives up one more pixel at the bottom-right after its two edges.
        --r.Right, --r.Bottom;
        break;
    case LS::lsFrameInset:
        DrawEdge(dc, r, EDGE_ETCHED, F | BF_RECT);
        break;
    case LS::lsFrameOffset:
        DrawEdge(dc, r, BDR_RAISEDINNER, F | BF_RECT);
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        break;
    case LS::lsWindowBorder:
        DrawEdge(dc, r, BDR_RAISEDOUTER, F | BF_BOTTOMRIGHT);
        // The outer edge covers only the bottom-right with BF_ADJUST, so the top-left is moved in
        // by hand before the full inner ring.
        ++r.Top, ++r.Left;
        DrawEdge(dc, r, BDR_RAISEDINNER, F | BF_RECT);
        break;
    case LS::lsSingleRaised:
        DrawEdge(dc, r, BDR_RAISEDINNER, F | BF_RECT);
        break;
    case LS::lsSingleLowered:
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        break;
    case LS::lsDoubleRaised:
        DrawEdge(dc, r, BDR_RAISEDINNER, F | BF_RECT);
        DrawEdge(dc, r, BDR_RAISEDINNER, F | BF_RECT);
        break;
    case LS::lsDoubleLowered:
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        DrawEdge(dc, r, BDR_SUNKENOUTER, F | BF_RECT);
        break;
    }
    // Returns true for every style, lsNone included.
    return true;
}

void FillSolidRect(HDC dc, int x, int y, int w, int h, TColor color) {
    // Negative sizes are normalised: x 10 with w -4 covers 6..10. The fill is an opaque ExtTextOut
    // with no text, and the old background colour is put back afterwards.
    TRect r{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    TColorRef old = SetBkColor(dc, color);
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, StringView(), nullptr);
    SetBkColor(dc, TColor(old));
}

namespace {

// Bits are 1 left, 2 right, 4 top, 8 bottom. The top line stops one short when a right side is
// drawn, and the left line stops one short when a bottom side is drawn, so the br colour owns
// those corners.
void Ring(HDC dc, const TRect& r, int sides, TColor tl, TColor br) {
    int x = r.Left, y = r.Top, W = r.Width(), H = r.Height();
    bool left = sides & 1, right = sides & 2, top = sides & 4, bottom = sides & 8;
    if (top) FillSolidRect(dc, x, y, right ? W - 1 : W, 1, tl);
    if (left) FillSolidRect(dc, x, y, 1, bottom ? H - 1 : H, tl);
    if (right) FillSolidRect(dc, x + W - 1, y, 1, H, br);
    if (bottom) FillSolidRect(dc, x, y + H - 1, W, 1, br);
}

} // namespace

void DrawColorFrame(HDC dc, const TRect& rect, bool raised, int sides, bool single, TColor base, bool down) {
    TColor hi, dark, face, shadow;
    // clBtnFace takes the system 3D colours. Any other base is varied in HLS lightness. A
    // lightness of 0 falls back to the system colours, since scaling 0 would give black
    // everywhere. Lightness 120 gives highlight 160, shadow 80 and dark 60; the 239 cap matters
    // only for the highlight.
    if (base == clBtnFace) {
        hi = TColor(ColorToRGB(clBtnHighlight));
        dark = TColor(ColorToRGB(cl3DDkShadow));
        face = TColor(ColorToRGB(clBtnFace));
        shadow = TColor(ColorToRGB(clBtnShadow));
    } else {
        TColor rgb = TColor(ColorToRGB(base));
        std::uint32_t hls = RGBToHLS(rgb);
        int h = int(hls & 0xFF), l = int((hls >> 8) & 0xFF), s = int((hls >> 16) & 0xFF);
        face = rgb;
        if (l == 0) {
            hi = TColor(ColorToRGB(clBtnHighlight));
            dark = TColor(ColorToRGB(cl3DDkShadow));
            shadow = TColor(ColorToRGB(clBtnShadow));
        } else {
            hi = HLSToRGB(MakeHLS(h, std::min(239, l + l / 3), s));
            dark = HLSToRGB(MakeHLS(h, std::min(239, l - l / 2), s));
            shadow = HLSToRGB(MakeHLS(h, std::min(239, l - l / 3), s));
        }
    }
    TColor otl, obr, itl, ibr;
    // Down swaps the outer ring to shadow over highlight with a dark and face inner ring. Raised
    // uses highlight over dark outside and face over shadow inside. Otherwise the inner ring is
    // face on all sides.
    if (down)
        otl = shadow, obr = hi, itl = dark, ibr = face;
    else if (raised)
        otl = hi, obr = dark, itl = face, ibr = shadow;
    else
        otl = hi, obr = shadow, itl = face, ibr = face;
    TRect r = rect;
    Ring(dc, r, sides, otl, obr);
    // single draws only the outer ring. Otherwise the inner ring moves in one pixel on each side
    // that was drawn.
    if (single) return;
    if (sides & 4) ++r.Top;
    if (sides & 8) --r.Bottom;
    if (sides & 1) ++r.Left;
    if (sides & 2) --r.Right;
    Ring(dc, r, sides, itl, ibr);
}

std::uint32_t RGBToHLS(TColor c) {
    TColorRef v = ColorToRGB(c);
    int R = GetRValue(v), G = GetGValue(v), B = GetBValue(v);
    int cMax = std::max({R, G, B}), cMin = std::min({R, G, B});
    auto round = [](double x) { return int(std::nearbyint(x)); }; // ties to even
    // Lightness is on a 0..252 scale, rounded with ties to even. Black gives 0.5, which rounds to
    // 0; white gives 252.5, which rounds to 252.
    int L = round(((cMax + cMin) * 252.0 + 255.0) / 510.0);
    int H, S;
    // Greys get saturation 0 and hue 168, the only hue HLSToRGB accepts with zero saturation.
    if (cMax == cMin) {
        S = 0;
        H = 168;
    } else {
        double d = cMax - cMin, s = cMax + cMin;
        S = L <= 126 ? round((s / 2 + d * 252) / s) : round(((510 - s) / 2 + d * 252) / (510 - s));
        double Rd = ((cMax - R) * 252.0 / 6 + d / 2) / d;
        double Gd = ((cMax - G) * 252.0 / 6 + d / 2) / d;
        double Bd = ((cMax - B) * 252.0 / 6 + d / 2) / d;
        // Hue sectors sit 84 apart: red near 0, green near 84, blue near 168, wrapped into 0..252.
        // Pure red (255,0,0) traces to H 0, L 126 (126.5 ties to even) and S 252.
        if (R == cMax)
            H = round(Bd - Gd);
        else if (G == cMax)
            H = round(84 + Rd - Bd);
        else
            H = round(168 + Gd - Rd);
        if (H < 0) H += 252;
        if (H > 252) H -= 252;
    }
    return MakeHLS(H, L, S);
}

namespace {

// x is wrapped once into 0..252. The value rises from p to q over 0..42, stays at q up to 126,
// falls back to p by 168, and stays at p after that.
int Hue(int p, int q, int x) {
    if (x < 0) x += 252;
    if (x > 252) x -= 252;
    if (x < 42) return p + ((q - p) * x + 21) / 42;
    if (x < 126) return q;
    if (x < 168) return p + ((q - p) * (168 - x) + 21) / 42;
    return p;
}

} // namespace

TColor HLSToRGB(std::uint32_t hls) {
    int H = int(hls & 0xFF), L = int((hls >> 8) & 0xFF), S = int((hls >> 16) & 0xFF);
    // Grey maps lightness straight to 0..255, so L 252 gives 255.
    if (S == 0) {
        if (H != 168) throw Exception(u"HLS to RGB convert error");
        int v = L * 255 / 252;
        return TColor(RGB(v, v, v));
    }
    // The red from RGBToHLS (H 0, L 126, S 252) gives q 252 and p 0. Red samples x 84 and gets
    // 255, green samples x 0 and gets 0, and blue samples x -84, wrapped to 168, and gets 0, which
    // yields (255,0,0) again.
    int q = L <= 126 ? ((S + 252) * L + 126) / 252 : L + S - (L * S + 126) / 252;
    int p = 2 * L - q;
    auto ch = [&](int x) { return std::clamp((Hue(p, q, x) * 255 + 126) / 252, 0, 255); };
    return TColor(RGB(ch(H + 84), ch(H), ch(H - 84)));
}

} // namespace zrk
