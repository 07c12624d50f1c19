// SPDX-License-Identifier: MIT
// Text of the native control bases: the default UI font (8 points, rows of 13 pixels) drawn
// through the text layer onto a device context's surface.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/Color.h"

namespace zrk {

class TDeviceContext;
using HDC = TDeviceContext*;

// DrawText with the default font: `r` in logical coordinates of `dc`; answers the text
// height.  DT_CALCRECT only measures and widens/heightens `r`.
int DrawControlText(HDC dc, StringView text, TRect& r, UINT format, TColor color);
// The size DrawText would take (DT_CALCRECT) for `format` within `maxWidth` (0: one line).
TSize MeasureControlText(StringView text, UINT format, int maxWidth = 0);
int ControlTextHeight();

} // namespace zrk
