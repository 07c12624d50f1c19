// SPDX-License-Identifier: MIT
// The system's predefined bitmaps by id.  OBM_CHECKBOXES is the check-box sprite: a grid of
// 13 x 13 cells, four across (plain, checked, pushed, pushed and checked) and three down
// (check box, radio button, three-state box), drawn with the frame-control look in the
// current system colours.  Callers mostly read its size to learn the check mark's size.
#pragma once

#include "platform/graphics/Gdi.h"

namespace zrk {

constexpr int OBM_CHECKBOXES = 32759;
// One side of a sprite cell.
constexpr int CheckBoxCell = 13;

// A new 32-bit bitmap the caller deletes with DeleteObject; nullptr for an unknown id.
HBITMAP LoadSystemBitmap(int id);

} // namespace zrk
