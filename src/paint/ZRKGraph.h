// SPDX-License-Identifier: MIT
// The enumerations of bevels, borders, fills and gradients; their ordinals are the values
// stored in forms.
#pragma once

#include "platform/classes/Set.h"
#include "platform/core/Types.h"

namespace zrk {

// DrawBevelRing draws nothing for bvNone, bvShadow or bvSpace. bvNormal uses black on both sides,
// and bvFlat is a single frame in the shadow colour.
enum class TZRKBevelStyle : Byte {
    bvNone,
    bvLowered,
    bvRaised,
    bvFrameLowered,
    bvFrameRaised,
    bvNormal,
    bvShadow,
    bvSpace,
    bvFlat
};
enum class TZRKBevelMode : Byte { bmCustom, bmStandard, bmEdge, bmWindows };
// StandardBorderWidth gives 0 for lsNone, 1 for lsSingle, lsSingleRaised and lsSingleLowered, and
// 2 for every other style.
enum class TZRKBorderStyle : Byte {
    lsNone,
    lsSingle,
    lsLowered,
    lsRaised,
    lsRaisedspb,
    lsLoweredspb,
    lsRaisedExt,
    lsLoweredExt,
    lsFrameInset,
    lsFrameOffset,
    lsWindowBorder,
    lsSingleRaised,
    lsSingleLowered,
    lsDoubleRaised,
    lsDoubleLowered
};
enum class TZRKEdgeStyle : Byte {
    etRaisedInner,
    etRaisedOuter,
    etSunkenInner,
    etSunkenOuter,
    etBump,
    etEtched,
    etRaised,
    etSunken
};
// Each side's byte bit is 1 shifted left by its ordinal, so fsBottom (0) is 1 and fsTop (3) is 8.
enum class TZRKFrameSide : Byte { fsBottom, fsLeft, fsRight, fsTop };
// Stored as one byte: fsBottom 1, fsLeft 2, fsRight 4, fsTop 8.
using TZRKFrameSides = TSet<TZRKFrameSide>;
// Holds all four sides, stored as the byte 15.
constexpr TZRKFrameSides AllFrameSides{TZRKFrameSide::fsBottom, TZRKFrameSide::fsLeft, TZRKFrameSide::fsRight,
                                       TZRKFrameSide::fsTop};
using TZRKBevelWidth = Byte;  // 0..50
using TZRKBorderWidth = Byte; // 0..255

// Fills and gradients.
enum class TZRKFillStyle : Byte { sfNone, sfBrushBitmap, sfBrush, sfBitmap, sfBitmapList, sfGradient, sfPng };
enum class TZRKTileMode : Byte { tmNone, tmCenter, tmStretch, tmTile, tmVerticalTile, tmHorizontalTile };
// These ordinals index kStyleNames, which the published Style property and GetSetStr both use, so
// inserting a style shifts every stored value after it.
enum class TZRKGradientStyle : Byte {
    gstHorizontal,
    gstVertical,
    gstSquare,
    gstElliptic,
    gstTopLeft,
    gstTopRight,
    gstBottomLeft,
    gstBottomRight,
    gstTopLeftDiagonal,
    gstTopRightDiagonal
};
enum class TZRKAlignment : Byte {
    agTopLeft,
    agTopCenter,
    agTopRight,
    agCenterLeft,
    agCenter,
    agCenterRight,
    agBottomLeft,
    agBottomCenter,
    agBottomRight
};
// Stored as one byte: foFillInner 1, foQuickDraw 2, foGrUseBitmap 4.
enum class TZRKFillOption : Byte { foFillInner, foQuickDraw, foGrUseBitmap };
using TZRKFillOptions = TSet<TZRKFillOption>;
using TZRKColorCount = Word; // 2..65535

} // namespace zrk
