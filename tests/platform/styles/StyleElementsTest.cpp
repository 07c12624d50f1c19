// SPDX-License-Identifier: MIT
// The element records: one per class, and the insets and natural sizes the engine reports
// come from the look's metric table.
#include "platform/styles/StyleElements.h"
#include "StyleSurface.h"
#include "platform/graphics/SystemMetrics.h"
#include "platform/styles/StyleServices.h"

#include <gtest/gtest.h>

using namespace zrk;
using namespace zrk::test;
using E = TThemedElement;

namespace {

// Measures a part's content inset by asking ContentRect for a fixed 100..200 square with no device
// context and subtracting the left and top edges. Only the left and top insets come back, so the
// right and bottom sides are checked through GetBackgroundExtent in the callers instead. For
// example, a push button content rectangle starting at 103,103 gives {3, 3}.
TSize InsetOf(const TThemedElementDetails& d) {
    TRect bounds{100, 100, 200, 200};
    TRect c = StyleServices().ContentRect(nullptr, d, bounds);
    return {c.Left - bounds.Left, c.Top - bounds.Top};
}

} // namespace

// The record table must hold one record per element class, stored in enum order so that records[i]
// describes element i. Each of its four callbacks must be set. StyleElementRecord must return the
// table entry itself, which the address comparison checks.
TEST(StyleElements, EveryElementClassHasItsOwnCompleteRecord) {
    int n = 0;
    const TStyleElementRecord* records = StyleElementRecords(n);
    ASSERT_EQ(n, 45); // teButton .. teSearchIndicators
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(int(records[i].Element), i);
        // The index streamed into the failure message names the element whose record lacks a
        // callback.
        EXPECT_TRUE(records[i].Draw && records[i].Inset && records[i].NaturalSize && records[i].Colors) << i;
        EXPECT_EQ(&StyleElementRecord(E(i)), &records[i]);
    }
}

// Each case checks the inset in both directions. ContentRect shrinks the box by it, and
// GetBackgroundExtent grows a 10..20 square by the same amount on every side. For example, the
// push button inset {3, 3} turns {10, 10, 20, 20} into {7, 7, 23, 23}. A {0, 0} case means the
// content fills the whole part.
TEST_F(EngineOn, InsetsAreTheLightLooksMargins) {
    // Worked out from the light look: push buttons keep 3 pixels, edits and combo fields 2,
    // outlined boxes their 1-pixel border, tab texts 6 across and 2 down.
    struct Case {
        TThemedElementDetails D;
        TSize Inset;
    } cases[] = {
        {{E::teButton, BP_PUSHBUTTON, PBS_NORMAL}, {3, 3}},
        {{E::teButton, BP_GROUPBOX, GBS_NORMAL}, {1, 1}},
        {{E::teButton, BP_CHECKBOX, 1}, {0, 0}},
        {{E::teEdit, EP_EDITTEXT, ETS_NORMAL}, {2, 2}},
        {{E::teEdit, EP_CARET, 1}, {0, 0}},
        {{E::teComboBox, CP_BORDER, CBB_NORMAL}, {2, 2}},
        {{E::teComboBox, CP_DROPDOWNBUTTON, 1}, {0, 0}},
        {{E::teTab, TABP_PANE, 1}, {1, 1}},
        {{E::teTab, TABP_BODY, 1}, {0, 0}},
        {{E::teTab, TABP_TOPTABITEM, TIS_SELECTED}, {6, 2}},
        {{E::teToolBar, TP_BUTTON, TS_NORMAL}, {1, 1}},
        {{E::teSpin, SPNP_UP, UPS_NORMAL}, {1, 1}},
        {{E::teHeader, HP_HEADERITEM, HIS_NORMAL}, {1, 1}},
        {{E::teToolTip, TTP_STANDARD, 1}, {1, 1}},
        {{E::teProgress, PP_BAR, 1}, {1, 1}},
        {{E::teScrollBar, SBP_ARROWBTN, 1}, {1, 1}},
        {{E::teScrollBar, SBP_LOWERTRACKHORZ, 1}, {0, 0}},
        {{E::teTrackBar, TKP_THUMB, TUS_NORMAL}, {0, 0}},
        {{E::teMenu, 1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsetOf(c.D), c.Inset) << int(c.D.Element) << " part " << c.D.Part;
        TRect extent;
        // GetBackgroundExtent must succeed even for parts with no margin, such as the menu detail,
        // and then return the square unchanged.
        ASSERT_TRUE(StyleServices().GetBackgroundExtent(nullptr, c.D, {10, 10, 20, 20}, extent));
        EXPECT_EQ(extent, (TRect{10 - c.Inset.cx, 10 - c.Inset.cy, 20 + c.Inset.cx, 20 + c.Inset.cy}));
    }
}

// Has tells whether GetPartSize must report a natural size at all. Group boxes, edit text and the
// menu detail must answer false, and their size is not compared. Thumb sizes are given as length
// by thickness, so the horizontal thumb is 8 wide and the vertical one 8 tall.
TEST_F(EngineOn, NaturalSizesAreTheLightLooksSizes) {
    // 13-pixel check glyphs and grippers, 17-pixel scroll and drop-down buttons, 8-pixel
    // shortest thumbs, 15 by 9 up-down buttons, 14-pixel close buttons, 9-pixel tree glyphs.
    struct Case {
        TThemedElementDetails D;
        bool Has;
        TSize Size;
    } cases[] = {
        {{E::teButton, BP_CHECKBOX, 1}, true, {13, 13}},
        {{E::teButton, BP_RADIOBUTTON, 1}, true, {13, 13}},
        {{E::teButton, BP_PUSHBUTTON, 1}, true, {8, 8}},
        {{E::teButton, BP_GROUPBOX, 1}, false, {}},
        {{E::teComboBox, CP_DROPDOWNBUTTONRIGHT, 1}, true, {17, 17}},
        {{E::teScrollBar, SBP_ARROWBTN, 1}, true, {17, 17}},
        {{E::teScrollBar, SBP_THUMBBTNHORZ, 1}, true, {8, 17}},
        {{E::teScrollBar, SBP_THUMBBTNVERT, 1}, true, {17, 8}},
        {{E::teScrollBar, SBP_SIZEBOX, 1}, true, {13, 13}},
        {{E::teSpin, SPNP_DOWN, 1}, true, {15, 9}},
        {{E::teSpin, SPNP_UPHORZ, 1}, true, {9, 15}},
        {{E::teStatus, SP_GRIPPER, 1}, true, {13, 13}},
        {{E::teToolBar, TP_SPLITBUTTONDROPDOWN, 1}, true, {13, 13}},
        {{E::teWindow, WP_SMALLCLOSEBUTTON, 1}, true, {14, 14}},
        {{E::teTreeview, TVP_GLYPH, GLPS_OPENED}, true, {9, 9}},
        {{E::teEdit, EP_EDITTEXT, 1}, false, {}},
        {{E::teMenu, 1, 1}, false, {}},
    };
    for (const Case& c : cases) {
        // Seeded with -1 so that a size the engine left untouched cannot pass as a real one.
        TSize size{-1, -1};
        EXPECT_EQ(StyleServices().GetPartSize(nullptr, c.D, TS_TRUE, size), c.Has)
            << int(c.D.Element) << " part " << c.D.Part;
        if (c.Has) {
            EXPECT_EQ(size, c.Size) << int(c.D.Element) << " part " << c.D.Part;
        }
    }
}

// Three metrics change on a copy of the default look, and the insets, sizes and system size follow
// with no other change. Border width 3 lifts the tab pane and header item insets from 1 to 3. The
// tree glyph becomes 11 square. The spin arrow length becomes the up button's height while its
// width stays 15. The fixture's TearDown puts the default look back.
TEST_F(EngineOn, AnotherMetricTableResizesWithoutCode) {
    TStyleTheme look = DefaultStyleTheme();
    look.SetMetric(TStyleMetric::BorderWidth, 3);
    look.SetMetric(TStyleMetric::TreeGlyphSize, 11);
    look.SetMetric(TStyleMetric::SpinArrowLength, 12);
    StyleServices().SetTheme(look);
    EXPECT_EQ(InsetOf({E::teTab, TABP_PANE, 1}), (TSize{3, 3}));
    EXPECT_EQ(InsetOf({E::teHeader, HP_HEADERITEM, 1}), (TSize{3, 3}));
    TSize size;
    ASSERT_TRUE(StyleServices().GetPartSize(nullptr, {E::teTreeview, TVP_GLYPH, 1}, TS_TRUE, size));
    EXPECT_EQ(size, (TSize{11, 11}));
    ASSERT_TRUE(StyleServices().GetPartSize(nullptr, {E::teSpin, SPNP_UP, 1}, TS_TRUE, size));
    EXPECT_EQ(size, (TSize{15, 12}));
    // The system border size is read from the same BorderWidth metric as the insets.
    EXPECT_EQ(StyleServices().GetSysSize(SM_CXBORDER), 3);
    // The drawn glyph follows the table too: an 11-pixel box in a 15-pixel cell.
    TStyleSurface s(15, 15);
    // The 11-pixel box is centred in the 15-pixel cell, so it starts at (15 - 11) / 2 = 2. Column
    // 2 therefore carries the glyph colour and column 1 keeps the sentinel.
    StyleServices().DrawElement(s.Dc, {E::teTreeview, TVP_GLYPH, GLPS_OPENED}, {0, 0, 15, 15});
    EXPECT_EQ(s.At(2, 7), look.Color(TStyleColor::Glyph)); // left side of the box
    EXPECT_EQ(s.At(1, 7), kStyleSentinel);
}
