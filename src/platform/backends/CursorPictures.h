// SPDX-License-Identifier: MIT
// Cursors the desktop has no system shape for: the drag cursors, drawn here as small
// pictures that a backend turns into colour cursors.
#pragma once

#include "platform/controls/ControlTypes.h"

#include <cstdint>
#include <vector>

namespace zrk {

struct TCursorPicture {
    int Width = 0, Height = 0;
    int HotX = 0, HotY = 0;
    // 0xAARRGGBB, row by row; alpha is 0 or 255.
    std::vector<std::uint32_t> Argb;
};

// The picture of crDrag, crNoDrop or crMultiDrag; nullptr for cursors the desktop has.
const TCursorPicture* CursorPicture(TCursor cursor);

} // namespace zrk
