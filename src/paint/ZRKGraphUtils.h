// SPDX-License-Identifier: MIT
// Bevel drawing routines shared by the family: bevel rings, drop shadows, the standard
// border styles, two-ring colour frames and the HLS colour model on a 0..252 scale.  They
// change the canvas's brush and pen as they go and do not restore them.
#pragma once

#include "paint/ZRKGraph.h"
#include "platform/graphics/Gdi.h"

namespace zrk {

class TCanvas;

// Draws one ring and shrinks r by what it drew; true when r shrank.
bool DrawBevelRing(TCanvas& canvas, TRect& r, TZRKBevelStyle style, int width, TColor shadow, TColor light);
void DrawShadowBevel(TCanvas& canvas, TRect& r, TColor frameColor, bool transparent, int frameWidth,
                     int shadowWidth, TColor gapColor, TColor shadowColor);
int StandardBorderWidth(TZRKBorderStyle style) noexcept;
// Draws through DrawEdge and shrinks r; always true.
bool DrawStandardBorder(TCanvas& canvas, TRect& r, TZRKBorderStyle style, Word extraFlags);
// Sides: 1 left, 2 right, 4 top, 8 bottom.
void DrawColorFrame(HDC dc, const TRect& r, bool raised, int sides, bool single, TColor base, bool down);
// Fills x..x+w, y..y+h (negative sizes extend left or up) and keeps the background colour.
void FillSolidRect(HDC dc, int x, int y, int w, int h, TColor color);

// Hue in the low byte, lightness in the second, saturation in the third.
std::uint32_t RGBToHLS(TColor c);
// Raises "HLS to RGB convert error" for zero saturation with a hue other than 168.
TColor HLSToRGB(std::uint32_t hls);
constexpr std::uint32_t MakeHLS(int h, int l, int s) noexcept {
    return std::uint32_t(h & 0xFF) | (std::uint32_t(l & 0xFF) << 8) | (std::uint32_t(s & 0xFF) << 16);
}

} // namespace zrk
