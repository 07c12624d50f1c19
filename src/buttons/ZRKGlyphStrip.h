// SPDX-License-Identifier: MIT
// Cells of a user glyph strip: one bitmap holding rows of equally wide cells laid side by
// side (the normal row, then a pressed or a flat row).  A row starts cellsPerRow cells after
// the one before it, whatever the number of cells per row, and a lookup never leaves the
// strip: a row the strip lacks falls back to the first, a cell past its row to the row's last.
#pragma once

#include "platform/graphics/Geometry.h"

namespace zrk {

// The index of cell `cell` of row `row` in a strip of `cellCount` cells, `cellsPerRow` to a
// row; -1 for an empty strip.
int GlyphStripIndex(int cell, int row, int cellsPerRow, int cellCount) noexcept;
// The rectangle of cell `index` in a strip `stripWidth` x `height` of `cellWidth`-wide cells;
// empty when the cell does not lie wholly inside the strip.
TRect GlyphStripCellRect(int index, int cellWidth, int stripWidth, int height) noexcept;

} // namespace zrk
