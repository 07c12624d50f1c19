// SPDX-License-Identifier: MIT
// The derived glyph looks on small pictures worked out by hand, the kind glyph strip and
// the close glyph.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKGlyphUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zrk;

namespace {

// Builds a picture from rows of letters.
std::unique_ptr<TBitmap> Picture(const std::vector<std::string>& rows, const std::map<char, TColor>& legend) {
    // Width is taken from the first row, and legend.at rejects any letter missing from the legend.
    auto b = std::make_unique<TBitmap>(int(rows[0].size()), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            b->Canvas()->SetPixel(int(x), int(y), legend.at(rows[y][x]));
    return b;
}

// Reads a picture back as rows of letters ('?' for colours outside the legend).
std::vector<std::string> Letters(TBitmap& b, const std::map<char, TColor>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            char c = '?';
            TColor p = b.Canvas()->Pixel(x, y);
            for (auto& [k, v] : legend)
                if (TColor(ColorToRGB(v)) == p) c = k;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

const TColor kGrey = TColor(RGB(128, 128, 128)), kLight = TColor(RGB(200, 200, 200));
const TColor kOlive = TColor(RGB(128, 128, 0));

struct GlyphLooks : ::testing::Test {
    zrk::test::TDistinctSysColors Colors;
    // 'F', 'T', 'S' and 'H' are system colours resolved while Colors is alive. 'o' is the
    // background of the kind strip.
    std::map<char, TColor> Legend{{'.', clWhite},     {'k', clBlack},        {'r', clRed},
                                  {'g', kGrey},       {'l', kLight},         {'f', clFuchsia},
                                  {'S', clBtnShadow}, {'H', clBtnHighlight}, {'F', clBtnFace},
                                  {'T', clBtnText},   {'o', kOlive}};
};

} // namespace

TEST_F(GlyphLooks, DisabledLookEmbossesTheBlackInk) {
    // Only black pixels are ink; red is not.  The background is the bottom-left white.
    auto src = Picture({".k.r", ".kk.", "...."}, Legend);
    TBitmap dst;
    MakeDisabledGlyph(&dst, src.get(), 0, 0);
    // Black at (1,0), (1,1) and (2,1) becomes shadow. The highlight copy lands one right and down,
    // at (2,1), (2,2) and (3,2). At (2,1) the shadow wins, so only the bottom row shows H. The red
    // pixel becomes background.
    std::vector<std::string> want{".S..", ".SS.", "..HH"};
    EXPECT_EQ(Letters(dst, Legend), want);
}

TEST_F(GlyphLooks, DisabledLookAtAnOffsetOnTheTransparentColour) {
    auto src = Picture({"kr", "rf"}, Legend); // the transparent colour is red (bottom-left)
    // A preset 4 x 3 target keeps its size. The unused area is filled with the transparent colour.
    TBitmap dst(4, 3);
    // Offset (1, 0): the lone black pixel at (0,0) gives shadow at (1,0) and highlight at (2,1).
    // Fuchsia is not ink, so it turns red too.
    MakeDisabledGlyph(&dst, src.get(), 1, 0);
    std::vector<std::string> want{"rSrr", "rrHr", "rrrr"};
    EXPECT_EQ(Letters(dst, Legend), want);
}

TEST_F(GlyphLooks, ExplorerLookGradesAgainstTheMeanBrightness) {
    // Non-background brightness: 0, 765, 600, 384; mean 437.25, so b = 237 and the steps lie
    // above 787 (white, out of reach), 487 (highlight) and 287 (shadow).
    auto src = Picture({"fk.l", "gfff"}, Legend);
    TBitmap dst;
    MakeExplorerGlyph(&dst, src.get());
    // Black stays below 287. White (765) and light (600) pass 487 and become highlight; grey (384)
    // passes only 287 and becomes shadow.
    std::vector<std::string> want{"fkHH", "Sfff"};
    EXPECT_EQ(Letters(dst, Legend), want);

    // A dark mean: mean 383, b = 183, steps 733 / 433 / 233.
    auto dark = Picture({"fk.", "gff"}, Legend);
    MakeExplorerGlyph(&dst, dark.get());
    // White at 765 passes 733 and stays white, and grey at 384 passes 233 and becomes shadow.
    std::vector<std::string> want2{"fk.", "Sff"};
    EXPECT_EQ(Letters(dst, Legend), want2);

    auto blank = Picture({"ff", "ff"}, Legend);
    MakeExplorerGlyph(&dst, blank.get());
    // A picture of nothing but fuchsia comes back unchanged.
    std::vector<std::string> want3{"ff", "ff"};
    EXPECT_EQ(Letters(dst, Legend), want3);
}

TEST_F(GlyphLooks, CloseGlyphIsAFlatCrossOnTheFace) {
    // With no target, a new bitmap is returned, which the unique_ptr then owns.
    std::unique_ptr<TBitmap> b(MakeCloseGlyph(nullptr));
    ASSERT_EQ(b->Width(), 14);
    ASSERT_EQ(b->Height(), 13);
    EXPECT_TRUE(b->Transparent());
    std::vector<std::string> want{"FFFFFFFFFFFFFF", "FFFFFFFFFFFFFF", "FFFFFFFFFFFFFF", "FFFTTFFFFTTFFF",
                                  "FFFFTTFFTTFFFF", "FFFFFTTTTFFFFF", "FFFFFFTTFFFFFF", "FFFFFTTTTFFFFF",
                                  "FFFFTTFFTTFFFF", "FFFTTFFFFTTFFF", "FFFFFFFFFFFFFF", "FFFFFFFFFFFFFF",
                                  "FFFFFFFFFFFFFF"};
    EXPECT_EQ(Letters(*b, Legend), want);
    TBitmap given(3, 3);
    // A given bitmap is reused and returned, and resized from 3 x 3 to 14 wide.
    EXPECT_EQ(MakeCloseGlyph(&given), &given);
    EXPECT_EQ(given.Width(), 14);
}

TEST_F(GlyphLooks, KindStripHoldsEightCellsOnOneBackground) {
    TBitmap strip;
    // The strip must be registered before it can be loaded by name.
    RegisterKindGlyphStrip();
    strip.LoadFromResourceName(u"ZRKBMPGLYPH");
    // 104 = 8 cells x 13 pixels.
    EXPECT_EQ(strip.Width(), 104);
    EXPECT_EQ(strip.Height(), 14);
    EXPECT_EQ(strip.BitsPerPixel(), 4);

    std::vector<std::vector<std::string>> cells;
    // Kinds run 1 to 8, and each cell is 13 x 14 on the olive background.
    for (int kind = 1; kind <= 8; ++kind) {
        TBitmap g;
        LoadKindGlyph(&g, kind);
        ASSERT_EQ(g.Width(), 13) << kind;
        ASSERT_EQ(g.Height(), 14) << kind;
        auto rows = Letters(g, Legend);
        EXPECT_EQ(rows[13], std::string(13, 'o')) << "kind " << kind << " bottom row is background";
        EXPECT_EQ(rows[0], std::string(13, 'o')) << "kind " << kind << " top row is background";
        int ink = 0;
        for (auto& r : rows)
            for (char c : r) ink += c != 'o';
        EXPECT_GT(ink, 0) << kind;
        // Comparing against every earlier cell checks that each kind comes from its own slice of
        // the strip.
        for (auto& earlier : cells) EXPECT_NE(rows, earlier) << "kind " << kind << " repeats a cell";
        cells.push_back(rows);
    }
    // The ellipsis: three 2 x 2 black dots on one line.
    int dots = 0;
    for (auto& r : cells[0])
        for (char c : r) dots += c == 'k';
    // 3 dots x 2 x 2 = 12 black pixels. Rows 8 and 9 being equal is the two-pixel height of the
    // dots.
    EXPECT_EQ(dots, 12);
    EXPECT_EQ(cells[0][8], cells[0][9]);
}

TEST_F(GlyphLooks, FontKindIsTheLetterA) {
    TBitmap g;
    LoadKindGlyph(&g, 8);
    auto rows = Letters(g, Legend);
    EXPECT_EQ(rows[1][6], 'k');                           // apex
    EXPECT_EQ(rows[8].substr(2, 9), std::string(9, 'k')); // cross bar
    EXPECT_EQ(rows[9][6], 'o');                           // open below the bar
    EXPECT_EQ(rows[5][6], 'o');                           // open above it
    EXPECT_EQ(rows[12][0], 'k');                          // feet
    EXPECT_EQ(rows[12][12], 'k');
    // Every row must read the same reversed, so the glyph is mirror-symmetric.
    for (auto& r : rows) EXPECT_EQ(r, std::string(r.rbegin(), r.rend())) << "the A is symmetric";
}

TEST_F(GlyphLooks, KindGlyphWithoutBitmapOrOutOfRange) {
    // A null target is accepted and does nothing.
    LoadKindGlyph(nullptr, 3); // nothing to do
    TBitmap g(5, 5);
    LoadKindGlyph(&g, 9);
    // Kinds outside 1 to 8 leave the target empty, even though it started at 5 x 5.
    EXPECT_TRUE(g.Empty());
    TBitmap h(5, 5);
    LoadKindGlyph(&h, 0);
    EXPECT_TRUE(h.Empty());
}
