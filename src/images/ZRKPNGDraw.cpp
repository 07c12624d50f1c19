// SPDX-License-Identifier: MIT
// Drawing a PNG picture onto 32-bit pixels with no, bit or partial transparency.
#include "images/ZRKPNGObject.h"

#include <cstring>

namespace zrk {

// Scales the picture into rect by nearest-neighbour sampling and writes blue, green, red bytes
// (alpha only in some cases) into rows stride bytes apart; w and h bound the surface.
void DrawPngToBGRA(const TZRKPNGObject& png, Byte* bits, int w, int h, Int64 stride, TZRKPNGRect rect) {
    if (png.Empty() || !png.HasHeader()) return;
    // After these swaps, Right and Bottom are the larger edges, so a rectangle given
    // corner-reversed draws the same.
    if (rect.Left > rect.Right) std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
    const Int64 rw = rect.Width(), rh = rect.Height();
    // Returning here also keeps rw and rh from being divisors of zero below.
    if (rw == 0 || rh == 0) return;
    const auto& hdr = png.Header();
    const Int64 sw = png.Width(), sh = png.Height();
    const TZRKPNGTransparencyMode mode = png.TransparencyMode();
    const TColorRef key = png.TransparentColor();
    const int type = hdr.IHDRData.ColorType;
    const int b = hdr.BitsPerPixel();
    const auto* trns = png.Chunks().Find<TZRKPNGChunktRNS>();
    // Only the part of the rectangle that lies on the surface is visited.
    const int x0 = int(std::max<Int64>(0, rect.Left)), x1 = int(std::min<Int64>(w, rect.Right));
    const int y0 = int(std::max<Int64>(0, rect.Top)), y1 = int(std::min<Int64>(h, rect.Bottom));
    for (int ty = y0; ty < y1; ++ty) {
        // Truncation of y / (rh / sh), exactly, in integers.
        const int sy = int((Int64(ty - rect.Top) * sh) / rh);
        const Byte* srow = hdr.Scanline(sy);
        const Byte* arow = hdr.AlphaScanline(sy);
        Byte* t = bits + stride * ty + 4 * Int64(x0);
        for (int tx = x0; tx < x1; ++tx, t += 4) {
            // Example: sw = 10, rw = 4, tx - rect.Left = 3 gives 30 / 4 = 7, so the fourth target
            // column shows source column 7.
            const int sx = int((Int64(tx - rect.Left) * sw) / rw);
            Byte s[3];
            int index = -1;
            // Packed values wider than the palette give a zero quad, so they draw black.
            if (hdr.HasPalette) {
                index = TZRKPNGObject::PackedValue(srow, sx, b);
                const TZRKRGBQuad q =
                    size_t(index) < hdr.Palette.size() ? hdr.Palette[size_t(index)] : TZRKRGBQuad{};
                s[0] = q.rgbBlue, s[1] = q.rgbGreen, s[2] = q.rgbRed;
            } else {
                // Images without a palette hold three bytes per pixel, in the same blue, green,
                // red order as s.
                std::memcpy(s, srow + 3 * sx, 3);
            }
            // With no transparency the target's alpha byte is left as it was.
            if (mode == ptmNone) {
                std::memcpy(t, s, 3);
            } else if (mode == ptmBit) {
                // A pixel whose colour equals the key is skipped, leaving the target unchanged.
                if (RGBColor(s[2], s[1], s[0]) != key) std::memcpy(t, s, 3);
            } else if (type == 6) {
                const int a = arow[sx];
                if (a == 0) continue;
                if (a == 255) {
                    std::memcpy(t, s, 3);
                    t[3] = 255;
                    continue;
                }
                // Partial alpha is blended into each colour byte and into the target's own alpha.
                for (int k = 0; k < 3; ++k) t[k] = PngBlendByte(a, s[k], t[k]);
                t[3] = PngBlendAlpha(a, t[3]);
            } else if (type == 4) {
                // The stored grey value itself, not its ramp colour.
                const int a = arow[sx], g = srow[sx];
                for (int k = 0; k < 3; ++k) t[k] = PngBlendByte(a, g, t[k]);
            } else if (trns) {
                // The alpha comes from the tRNS table at this index, masked to its 256 entries.
                const int a = trns->PaletteValues[size_t(index) & 255];
                for (int k = 0; k < 3; ++k) t[k] = PngBlendByte(a, s[k], t[k]);
            }
        }
    }
}

} // namespace zrk
