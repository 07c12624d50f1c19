// SPDX-License-Identifier: MIT
// Pixel routines on 24- and 32-bit bitmaps: mirrors, grey scale, inversion, brightness, a
// weighted blend of two pictures and a rotation about the centre.  A source rectangle
// covers columns Left..Right-1 and rows Top..Bottom-1; the target point is where its
// top-left pixel lands.  Every area is cut to the bitmaps it reads and writes, so nothing
// outside a bitmap's rows is touched.  Source and target may be the same bitmap.  The
// mirrors move whole pixels; the other routines write only blue, green and red.  A source in
// another format makes the target a copy of it (BlendBitmaps raises instead).
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>

namespace zrk {

class TBitmap;

using TZRKBrightness = std::int16_t; // -255..255

ZRK_EXCEPTION(EZRKWrongPixelFormat, Exception)

void FlipBitmapVertical(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint);
void FlipBitmapVertical(TBitmap* source, TBitmap* target);
void FlipBitmapHorizontal(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint);
// Grey = Round(red x 0.3) + Round(green x 0.59) + Round(blue x 0.11), each product rounded
// half to even in extended precision; white gives 254.
void GrayScaleBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint);
void InvertBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TPoint targetPoint);
// Each colour byte plus delta, kept within 0..255.
void BrightenBitmap(TBitmap* source, const TRect& sourceRect, TBitmap* target, TZRKBrightness delta,
                    TPoint targetPoint);
// Each colour byte := s2 + Round((s1 - s2) x strength), kept within 0..255; s1 from rect of
// source1, s2 from the same place relative to source2Point.  Raises EZRKWrongPixelFormat
// "Wrong PixelFormat in Source 1 bitmap!" (or Source 2, Target) before touching anything.
void BlendBitmaps(TBitmap* source1, TBitmap* source2, const TRect& rect, TPoint targetPoint, float strength,
                  TBitmap* target, TPoint source2Point);
// Dest becomes source turned about its centre by angle radians (counter-clockwise on the
// screen), the uncovered corners filled with the source's bottom-left pixel.  Small turns
// (max(width, height) x |angle| <= 1) leave a plain copy.
void RotateBitmap(TBitmap* source, TBitmap* dest, double angle);

} // namespace zrk
