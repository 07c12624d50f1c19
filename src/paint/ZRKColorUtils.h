// SPDX-License-Identifier: MIT
// Colour arithmetic of the caption effects, shared with the fill routines.
#pragma once

#include "platform/graphics/Color.h"

namespace zrk {

// The colour i/n of the way from c1 to c2: both are resolved to RGB and each of red, green
// and blue becomes trunc(c1 + (c2 - c1) * i / n), kept within 0..255 when i lies outside
// 0..n.  n <= 0 gives c1 (there is no way to go).
TColor BlendColor(TColor c1, TColor c2, int i, int n);

} // namespace zrk
