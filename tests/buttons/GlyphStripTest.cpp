// SPDX-License-Identifier: MIT
// Cell lookups in user glyph strips of one to three rows and two to six cells a row.
#include "buttons/ZRKGlyphStrip.h"

#include <gtest/gtest.h>

using namespace zrk;

// 13-pixel cells.  A check box strip has 2 x GlyphNumber cells a row (unchecked, its
// disabled look, checked, ...); a pressed row follows the normal one.
TEST(GlyphStrip, RowsStepByTheirOwnCellCount) {
    struct Case {
        int cell, row, perRow, rows;
        int index;
        int left; // of the cell rectangle
    };
    const Case cases[] = {
        {3, 2, 4, 3, 11, 143}, // two states: the last cell of the third row ends the 156-pixel strip
        {3, 1, 4, 2, 7, 91},   {1, 1, 2, 2, 3, 39}, // one state, two rows: 52 pixels
        {5, 2, 6, 3, 17, 221},                      // three states, three rows
        {0, 1, 6, 2, 6, 78},   {1, 1, 4, 1, 1, 13}, // a pressed row the strip lacks: the normal row
        {5, 0, 4, 2, 3, 39},                        // past its row: the row's last cell
        {-2, 0, 4, 2, 0, 0},
    };
    for (const Case& c : cases) {
        int count = c.perRow * c.rows;
        int index = GlyphStripIndex(c.cell, c.row, c.perRow, count);
        EXPECT_EQ(index, c.index) << c.cell << "," << c.row << "/" << c.perRow;
        TRect r = GlyphStripCellRect(index, 13, 13 * count, 13);
        EXPECT_EQ(r, Bounds(c.left, 0, 13, 13)) << c.cell << "," << c.row << "/" << c.perRow;
    }
}

// Every cell any state can ask for lies inside its strip.
TEST(GlyphStrip, NoLookupLeavesTheStrip) {
    for (int perRow = 1; perRow <= 6; ++perRow)
        for (int rows = 1; rows <= 3; ++rows)
            for (int row = -1; row <= 3; ++row)
                for (int cell = -1; cell <= 7; ++cell) {
                    int count = perRow * rows;
                    int index = GlyphStripIndex(cell, row, perRow, count);
                    ASSERT_GE(index, 0);
                    ASSERT_LT(index, count) << perRow << " " << rows << " " << row << " " << cell;
                    EXPECT_FALSE(GlyphStripCellRect(index, 13, 13 * count, 13).IsEmpty());
                }
    EXPECT_EQ(GlyphStripIndex(0, 0, 4, 0), -1);
    EXPECT_TRUE(GlyphStripCellRect(4, 13, 52, 13).IsEmpty()) << "a fifth cell of a four-cell strip";
}
