// SPDX-License-Identifier: MIT
// The built-in glyphs and the derived glyph looks: the kind glyphs of the "ZRKBMPGLYPH"
// strip (eight 13 x 14 cells: ellipsis, file, folder, calculator, calendar, magnifier,
// palette, letter A), the tab control's close glyph, the embossed disabled look and the greyed
// "explorer" look.  Nothing here raises for a missing bitmap.
#pragma once

#include "platform/graphics/Gdi.h"

namespace zrk {

class TBitmap;

constexpr int KindGlyphWidth = 13, KindGlyphHeight = 14, KindGlyphCount = 8;
// Registers the strip as the bitmap resource "ZRKBMPGLYPH" (done once, also on first load).
void RegisterKindGlyphStrip();
// bitmap becomes the 13 x 14 glyph of kind 1 (ellipsis) .. 8 (letter A); another kind leaves
// it empty.
void LoadKindGlyph(TBitmap* bitmap, int kind);

// A 14 x 13 flat caption close cross on the button face, marked transparent.  Without a
// bitmap a new one is made and returned (the caller owns it).
TBitmap* MakeCloseGlyph(TBitmap* bitmap);

// The embossed silhouette of source's black pixels on source's transparent colour: the
// button highlight one pixel down-right, the button shadow over it at (x, y).  An empty dest
// takes source's size.
void MakeDisabledGlyph(TBitmap* dest, TBitmap* source, int x, int y);
// source in four tones (black, button shadow, button highlight, white) chosen by brightness
// against the mean brightness; pixels of the top-left pixel's colour are kept.
void MakeExplorerGlyph(TBitmap* dest, TBitmap* source);

} // namespace zrk
