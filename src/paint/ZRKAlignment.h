// SPDX-License-Identifier: MIT
// Placing an item of a given size at one of nine spots of an area.
#pragma once

#include "platform/core/Types.h"
#include "platform/graphics/Geometry.h"

namespace zrk {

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

// The item's size placed in the area: top, middle ((H - h) div 2) or bottom row, left,
// centre ((W - w) div 2) or right column; div truncates towards zero.
TRect AlignRect(TZRKAlignment alignment, const TRect& item, const TRect& area) noexcept;

} // namespace zrk
