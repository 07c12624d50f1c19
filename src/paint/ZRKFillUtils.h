// SPDX-License-Identifier: MIT
// The fill routines shared by the family: colour ramps, painting a gradient's colour list
// in one of ten shapes, aligning a rectangle inside another, placing a bitmap (or a canvas
// area) in a rectangle, and blending one image over another with a constant alpha.  They
// change the canvas's brush and pen as they go and do not restore them; a clip they set is
// intersected with the one in force and the previous clip is put back afterwards.
#pragma once

#include "paint/ZRKGraph.h"
#include "platform/graphics/Gdi.h"

#include <cstdint>
#include <vector>

namespace zrk {

class TBitmap;
class TCanvas;

// RGB values (TColorRef) of a computed gradient.
using TZRKColorList = std::vector<std::uint32_t>;

// Flags of PaintGradientList.
enum : Word {
    gfClip = 0x1,       // clip direct painting to the rectangle (shifted by the clip offset)
    gfOffscreen = 0x4,  // paint into a bitmap of the rectangle's size, then copy it
    gfPalette = 0x1000, // select and realize the palette first
};

// Flags of DrawBitmapInRect and ClipDrawBitmap.
enum : Word {
    dbClip = 0x1,          // ClipDrawBitmap only: clip to the rectangle
    dbCenter = 0x8,        // centred
    dbStretch = 0x10,      // stretched to the rectangle
    dbTile = 0x20,         // tiled from the rectangle's top-left corner
    dbKeyColor = 0x40,     // pixels of the colour argument leave the destination unchanged
    dbReplaceColor = 0x80, // the image's transparent colour becomes the colour argument
    dbMask = 0x100,        // destination AND mask, then OR image (mask given by the caller)
    dbKeepWidth = 0x200,   // with dbStretch: the width follows the height's scale
    dbKeepHeight = 0x400,  // with dbStretch: the height follows the width's scale
    dbPalette = 0x1000,    // select and realize the image's palette first
};

// Narrows a DC's clip to r (shifted by pos's low word horizontally and high word vertically
// when pos is not 0; device coordinates) for its lifetime, then puts the previous clip back.
class TZRKClipScope {
public:
    TZRKClipScope(HDC dc, TRect r, std::uint32_t pos);
    ~TZRKClipScope();
    TZRKClipScope(const TZRKClipScope&) = delete;
    TZRKClipScope& operator=(const TZRKClipScope&) = delete;

private:
    HDC FDc;
    HRGN FSaved = nullptr;
    bool FHad = false;
};

// Appends count colours from c1 to c2 (channels by MulDiv, each kept to 8 bits); first
// clears the list and includes c1, otherwise the ramp continues one that ended in c1.  A
// one-step ramp with first holds c1.
void AddColorRamp(TColor c1, TColor c2, int count, bool first, TZRKColorList* list);

// The clip offset packs a horizontal shift in its low and a vertical one in its high word.
void PaintGradientList(TCanvas& canvas, const TRect& r, TZRKGradientStyle style, std::uint32_t clipOffset,
                       Word flags, HPALETTE palette, const TZRKColorList* list);
void PaintTwoColorGradient(TCanvas& canvas, const TRect& r, TColor c1, std::uint32_t clipOffset, Word flags,
                           TZRKGradientStyle style, int count, TColor c2);

// item's size placed inside area by the alignment (division truncating toward zero).
TRect AlignRect(TZRKAlignment alignment, const TRect& item, const TRect& area) noexcept;

// covered receives the rectangle drawn on (r itself when the placement is empty).
void DrawBitmapInRect(TCanvas& canvas, const TRect& r, TBitmap* bitmap, TRect& covered, TColor color,
                      Word flags);
// The image is srcRect of source; mask (for dbMask) has the same layout as source.
void DrawBitmapInRect(TCanvas& canvas, const TRect& r, TCanvas* source, const TRect& srcRect, TCanvas* mask,
                      TRect& covered, TColor color, Word flags);
// With dbClip the drawing is clipped to r shifted by pos's words (device coordinates).
void ClipDrawBitmap(TCanvas& canvas, const TRect& r, TBitmap* bitmap, TBitmap* mask, TColor color,
                    std::uint32_t pos, Word flags);
void ClipDrawBitmap(TCanvas& canvas, const TRect& r, TCanvas* source, const TRect& srcRect, TCanvas* mask,
                    TColor color, std::uint32_t pos, Word flags);

// result = (a x source + (256 - a) x destination) shr 8 per colour channel, a being alpha
// when constant, else the source pixel's fourth byte.  The source is stretched to the
// destination's size when they differ.
void AlphaBlendRect(HDC dest, const TRect& destRect, HDC source, bool constant, Byte alpha,
                    const TRect& srcRect);

} // namespace zrk
