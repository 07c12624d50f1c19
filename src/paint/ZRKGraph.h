// SPDX-License-Identifier: MIT
// The enumerations of bevels and borders; their ordinals are the values stored in forms.
#pragma once

#include "platform/classes/Set.h"
#include "platform/core/Types.h"

namespace zrk {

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
enum class TZRKFrameSide : Byte { fsBottom, fsLeft, fsRight, fsTop };
// Stored as one byte: fsBottom 1, fsLeft 2, fsRight 4, fsTop 8.
using TZRKFrameSides = TSet<TZRKFrameSide>;
constexpr TZRKFrameSides AllFrameSides{TZRKFrameSide::fsBottom, TZRKFrameSide::fsLeft, TZRKFrameSide::fsRight,
                                       TZRKFrameSide::fsTop};
using TZRKBevelWidth = Byte;  // 0..50
using TZRKBorderWidth = Byte; // 0..255

} // namespace zrk
