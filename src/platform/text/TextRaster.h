// SPDX-License-Identifier: MIT
// Pixel helpers of the text layer: coverage blending and solid fills on a 32-bit target,
// each limited to a list of clip rectangles.  Internal to src/platform/text.
#pragma once

#include "platform/text/TextTypes.h"

#include <vector>

namespace zrk::textraster {

// The rectangles output may touch: the caller's list (or the whole target) intersected with
// the target bounds and, when given, with extra.  Empty ones are dropped.
void BuildClip(const TBgraTarget& target, const TTextRect* clip, int clipCount, const TTextRect* extra,
               std::vector<TTextRect>& out);

// Blends colour (0x00BBGGRR) through an 8-bit coverage mask whose top-left pixel lands at
// (x, y).
void BlendMask(const TBgraTarget& target, const std::vector<TTextRect>& clip, int x, int y, int w, int h,
               const Byte* coverage, int coverageStride, Cardinal color, int alphaByte);

void FillRect(const TBgraTarget& target, const std::vector<TTextRect>& clip, const TTextRect& r,
              Cardinal color, int alphaByte);

// Fills the convex quadrilateral (xs[i], ys[i]), i = 0..3 in order (device coordinates):
// every pixel whose centre lies inside it or on its border.
void FillQuad(const TBgraTarget& target, const std::vector<TTextRect>& clip, const double* xs,
              const double* ys, Cardinal color, int alphaByte);

} // namespace zrk::textraster
