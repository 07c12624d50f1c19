// SPDX-License-Identifier: MIT
// The nine looks of a button; their ordinals index a glyph strip (image k shows state k).
#pragma once

#include "platform/core/Types.h"

namespace zrk {

enum class TZRKButtonState : Byte {
    bsUp,
    bsDisabledUp,
    bsMouseOver,
    bsOptionSet,
    bsDown,
    bsDragOver,
    bsDropDownOpen,
    bsDisabledDown,
    bsDefaultEd
};
constexpr int ZRKButtonStateCount = 9;

} // namespace zrk
