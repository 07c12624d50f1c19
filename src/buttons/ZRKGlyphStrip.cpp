// SPDX-License-Identifier: MIT
#include "buttons/ZRKGlyphStrip.h"

#include <algorithm>

namespace zrk {

int GlyphStripIndex(int cell, int row, int cellsPerRow, int cellCount) noexcept {
    if (cellsPerRow <= 0 || cellCount <= 0) return -1;
    int perRow = std::min(cellsPerRow, cellCount);
    // Integer division drops a partial last row: 10 cells at 6 to a row make one row, so row 1
    // falls back to row 0.
    int rows = cellCount / perRow;
    if (row < 0 || row >= rows) row = 0;
    cell = std::clamp(cell, 0, perRow - 1);
    return row * perRow + cell;
}

TRect GlyphStripCellRect(int index, int cellWidth, int stripWidth, int height) noexcept {
    // Example: cell 2 of 13-wide cells ends at 39 and fits a 39-wide strip; cell 3 would end at 52
    // and gives the empty rectangle.
    if (index < 0 || cellWidth <= 0 || height <= 0 || (index + 1) * cellWidth > stripWidth) return {};
    return Bounds(index * cellWidth, 0, cellWidth, height);
}

} // namespace zrk
