// SPDX-License-Identifier: MIT
// Text of the native control bases drawn through the text layer onto a device context's
// surface, in a control's font or in the default UI font (8 points, rows of 13 pixels).
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsFwd.h"

namespace zrk {

class TFont;
class TTextFont;

// The text-layer font of a TFont.  Recently used fonts are remembered by their values, so
// a lookup for a font already seen costs a few comparisons.
const TTextFont& ControlTextFont(const TFont& font);

// DrawText: `r` in logical coordinates of `dc`; answers the text height.  DT_CALCRECT only
// measures and widens/heightens `r`.  Without a colour the font's colour is used.
int DrawControlText(HDC dc, const TFont& font, StringView text, TRect& r, UINT format);
int DrawControlText(HDC dc, const TFont& font, StringView text, TRect& r, UINT format, TColor color);
// The size DrawText would take (DT_CALCRECT) for `format` within `maxWidth` (0: one line).
TSize MeasureControlText(const TFont& font, StringView text, UINT format, int maxWidth = 0);
int ControlTextHeight(const TFont& font);

// The same with the default font.
int DrawControlText(HDC dc, StringView text, TRect& r, UINT format, TColor color);
TSize MeasureControlText(StringView text, UINT format, int maxWidth = 0);
int ControlTextHeight();

} // namespace zrk
