// SPDX-License-Identifier: MIT
// Tab placement as tables: every expected rectangle below was worked out by hand from the
// placement rules for a 300 x 200 client and a fixed tab height of 20.
#include "pagecontrol/ZRKTabLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

namespace zrk {

// Google Test finds this overload by argument-dependent lookup because it sits in namespace zrk,
// so failed rectangle comparisons print as (Left, Top, Right, Bottom) instead of raw bytes.
void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
// Prints a placed tab as page index, row and rectangle, so a failed comparison of whole tab
// vectors shows which page landed where.
void PrintTo(const TZRKTabListItem& t, std::ostream* os) {
    *os << "{page " << t.RefIndex << " row " << t.Line << " ";
    PrintTo(t.pRect, os);
    *os << "}";
}

namespace {

using P = TTabPosition;
using S = TZRKTabStyle;
using K = TZRKTabButtonKind;

// Each length becomes an included page; the tables below use these numbers directly as tab lengths
// along the row.
std::vector<TZRKTabLayoutPage> Pages(std::initializer_list<int> lengths) {
    std::vector<TZRKTabLayoutPage> pages;
    for (int w : lengths) pages.push_back({w, true});
    return pages;
}

// Every test starts from a 300 x 200 client, tabs on the given side, no options, a tab height of
// 20 and page 0 active; any other input field keeps its default unless the test sets it.
TZRKTabLayoutInput Input(P position, std::vector<TZRKTabLayoutPage> pages) {
    TZRKTabLayoutInput in;
    in.ClientWidth = 300;
    in.ClientHeight = 200;
    in.Position = position;
    in.Options = {};
    in.TabHeight = 20;
    in.Pages = std::move(pages);
    in.ActiveIndex = 0;
    return in;
}

// Turns a brace list of {page, row, rectangle} entries into the vector type the layout returns, so
// expected tabs can be written inline in the case tables.
std::vector<TZRKTabListItem> Items(std::initializer_list<TZRKTabListItem> items) {
    return items;
}

// With text 16 high, plain tabs get 24; a 24-high image gives 32; unthemed buttons and flat
// buttons get 36, while themed buttons fall back to the tab height of 24.
TEST(TabLayout, MeasuresFromTextAndImages) {
    struct Case {
        int text, imageH;
        S style;
        bool themed;
        int h;
    } heights[] = {{16, -1, S::tsTabs, false, 24},    {16, 24, S::tsTabs, false, 32},
                   {16, -1, S::tsButtons, false, 36}, {16, -1, S::tsFlatButtons, false, 36},
                   {16, -1, S::tsButtons, true, 24},  {16, -1, S::tsNetTabs, false, 24}};
    for (const auto& c : heights)
        EXPECT_EQ(TabHeightFromText(c.text, c.imageH, c.style, c.themed), c.h) << c.text << "/" << c.imageH;

    struct LengthCase {
        int text;
        bool image;
        S style;
        bool themed;
        int w;
    } lengths[] = {{50, false, S::tsTabs, false, 58},        {20, false, S::tsTabs, false, 40},
                   {50, true, S::tsTabs, false, 84},         {50, false, S::tsButtons, false, 62},
                   {50, false, S::tsFlatButtons, false, 66}, {50, false, S::tsFlatButtons, true, 58},
                   {50, true, S::tsButtons, false, 88}};
    // Text 50 gives 58 for tabs, while text 20 gives 58 minus 30 and is raised to the minimum of
    // 40 passed last; a 16-wide image adds 26 (84); unthemed buttons add 4 and flat buttons 8 over
    // tabs, and themed flat buttons measure like tabs.
    for (const auto& c : lengths)
        EXPECT_EQ(TabLengthFromText(c.text, c.image, 16, 5, c.style, c.themed, 40), c.w) << c.text;

    // Only unthemed tsButtons leave a gap of 3 between neighbouring tabs; the gap appears again in
    // the multi-row button case below.
    EXPECT_EQ(TabGap(S::tsButtons, false), 3);
    EXPECT_EQ(TabGap(S::tsButtons, true), 0);
    EXPECT_EQ(TabGap(S::tsFlatButtons, false), 0);
    EXPECT_EQ(TabGap(S::tsTabs, false), 0);
}

// On top the row starts at 2 + OffsetX 5 = 7 along and 2 + OffsetY 3 = 5 across, so the tab area
// is 5 + 20 = 25 deep; on left and right the expected rects show the offsets swapping axes, with 7
// across and 5 along. The pages begin 2 past the tab area, or 4 when themed.
TEST(TabLayout, SingleRowOnEverySide) {
    // Three tabs of 60 with OffsetX 5 and OffsetY 3.
    struct Case {
        P position;
        bool themed;
        TRect area, display;
        std::vector<TZRKTabListItem> tabs;
    } cases[] = {
        {P::tpTop,
         false,
         {0, 0, 300, 25},
         {2, 27, 298, 198},
         Items({{0, 0, {7, 5, 67, 25}}, {1, 0, {67, 5, 127, 25}}, {2, 0, {127, 5, 187, 25}}})},
        {P::tpTop,
         true,
         {0, 0, 300, 25},
         {4, 29, 296, 196},
         Items({{0, 0, {7, 5, 67, 25}}, {1, 0, {67, 5, 127, 25}}, {2, 0, {127, 5, 187, 25}}})},
        {P::tpBottom,
         false,
         {0, 175, 300, 200},
         {2, 2, 298, 173},
         Items({{0, 0, {7, 175, 67, 195}}, {1, 0, {67, 175, 127, 195}}, {2, 0, {127, 175, 187, 195}}})},
        {P::tpLeft,
         false,
         {0, 0, 27, 200},
         {29, 2, 298, 198},
         Items({{0, 0, {7, 5, 27, 65}}, {1, 0, {7, 65, 27, 125}}, {2, 0, {7, 125, 27, 185}}})},
        {P::tpRight,
         false,
         {273, 0, 300, 200},
         {2, 2, 271, 198},
         Items({{0, 0, {273, 5, 293, 65}}, {1, 0, {273, 65, 293, 125}}, {2, 0, {273, 125, 293, 185}}})},
    };
    for (const auto& c : cases) {
        auto in = Input(c.position, Pages({0, 0, 0}));
        // The fixed TabWidth of 60 overrides the zero page lengths given above.
        in.TabWidth = 60;
        in.OffsetX = 5;
        in.OffsetY = 3;
        in.Themed = c.themed;
        const auto out = LayoutTabs(in);
        // The position is traced as an int so a failure names the side being checked.
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(out.TabArea, c.area);
        EXPECT_EQ(out.DisplayRect, c.display);
        EXPECT_EQ(out.Tabs, c.tabs);
        // A single row reports RowCount 0; the multi-row tests show it counts rows beyond the
        // first.
        EXPECT_EQ(out.RowCount, 0);
        EXPECT_FALSE(out.ScrollNeeded);
        EXPECT_FALSE(out.Button(K::tbkScrollLeft).Shown);
    }
}

// With ShowTabs off there is no tab area and the pages fill the client less a border of 2 on every
// side.
TEST(TabLayout, HiddenTabsAndEmptyControls) {
    auto in = Input(P::tpTop, Pages({60, 60}));
    in.ShowTabs = false;
    auto out = LayoutTabs(in);
    EXPECT_TRUE(out.TabArea.IsEmpty());
    EXPECT_TRUE(out.Tabs.empty());
    EXPECT_EQ(out.DisplayRect, Rect(2, 2, 298, 198));

    // No included page: nothing is placed; toNoTabIfEmpty also drops the tab area.
    in = Input(P::tpTop, {{60, false}, {60, false}});
    // Pages that are all excluded still leave a 22-deep tab area (2 + tab height 20) with no tabs
    // in it.
    out = LayoutTabs(in);
    EXPECT_TRUE(out.Tabs.empty());
    EXPECT_EQ(out.TabArea, Rect(0, 0, 300, 22));
    in.Options = {TZRKTabOption::toNoTabIfEmpty};
    out = LayoutTabs(in);
    EXPECT_FALSE(out.TabsShown);
    // Once toNoTabIfEmpty hides the tabs, no point hits a tab.
    EXPECT_EQ(IndexOfTabAt(out, {10, 10}), -1);
}

// Page 1 takes no space: page 2 follows straight after page 0 at 62, and Total sums only the two
// included lengths.
TEST(TabLayout, ExcludedPagesHaveNoTab) {
    auto in = Input(P::tpTop, {{60, true}, {60, false}, {60, true}});
    const auto out = LayoutTabs(in);
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 2, 62, 22}}, {2, 0, {62, 2, 122, 22}}}));
    EXPECT_EQ(out.Total, 120);
}

TEST(TabLayout, SingleRowScrolls) {
    // Six tabs of 70 with the close button: L = 300 - 20 - 32 = 248, so three tabs fit.
    auto in = Input(P::tpTop, Pages({70, 70, 70, 70, 70, 70}));
    in.Options = {TZRKTabOption::toCloseButton};
    auto out = LayoutTabs(in);
    EXPECT_EQ(out.Available, 248);
    // Tabs end at 72, 142 and 212; a fourth would end at 282, past the available 248, so it is not
    // placed.
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 2, 72, 22}}, {1, 0, {72, 2, 142, 22}}, {2, 0, {142, 2, 212, 22}}}));
    EXPECT_TRUE(out.ScrollNeeded);
    // The buttons are 16 square, centred in the row from 4 to 20, with close outermost and the
    // scroll pair to its left; scrolling left is disabled while FirstTab is 0.
    EXPECT_EQ(out.Button(K::tbkClose).Rect, Rect(282, 4, 298, 20));
    EXPECT_EQ(out.Button(K::tbkScrollRight).Rect, Rect(266, 4, 282, 20));
    EXPECT_EQ(out.Button(K::tbkScrollLeft).Rect, Rect(250, 4, 266, 20));
    EXPECT_TRUE(out.Button(K::tbkClose).Enabled);
    EXPECT_FALSE(out.Button(K::tbkScrollLeft).Enabled);
    EXPECT_TRUE(out.Button(K::tbkScrollRight).Enabled);

    // Scrolling walks whole tabs and stops once the last tab shows.
    struct Step {
        int delta, first, lastPlaced;
        bool left, right;
    } steps[] = {{+1, 1, 3, true, true}, {+2, 3, 5, true, false}, {+1, 3, 5, true, false},
                 {-1, 2, 4, true, true}, {-5, 0, 2, false, true}, {-1, 0, 2, false, true}};
    for (const auto& s : steps) {
        // Each step computes the new first tab from the current input and layout, then lays out
        // again so the next step starts from the new position.
        in.FirstTab = ScrollTabsTarget(in, out, s.delta);
        out = LayoutTabs(in);
        SCOPED_TRACE(s.delta);
        EXPECT_EQ(out.FirstTab, s.first);
        EXPECT_EQ(out.Tabs.front().RefIndex, s.first);
        EXPECT_EQ(out.Tabs.back().RefIndex, s.lastPlaced);
        EXPECT_EQ(out.Tabs.front().pRect.Left, 2);
        EXPECT_EQ(out.Button(K::tbkScrollLeft).Enabled, s.left);
        EXPECT_EQ(out.Button(K::tbkScrollRight).Enabled, s.right);
    }

    // Scroll into view moves by windowfuls: page 5 lies in the window that starts at 3.
    in.FirstTab = 0;
    out = LayoutTabs(in);
    // Windows hold three tabs, so page 5 falls in the window 3 to 5.
    EXPECT_EQ(ScrollIntoViewTarget(in, out, 5), 3);
    EXPECT_EQ(ScrollIntoViewTarget(in, out, 1), 0); // already showing
    in.FirstTab = 3;
    out = LayoutTabs(in);
    // From the window at 3, page 1 sends the row back to the window at 0.
    EXPECT_EQ(ScrollIntoViewTarget(in, out, 1), 0);
    // An index of -1 leaves the position where it is.
    EXPECT_EQ(ScrollIntoViewTarget(in, out, -1), 3);
}

// Page 2 is excluded, so the window shows pages 0, 1 and 3 and scroll steps count only included
// pages: +2 from 0 reaches 3, and from 3 a step of -1 lands on 1, skipping 2.
TEST(TabLayout, ScrollSkipsExcludedPages) {
    auto in = Input(P::tpTop, {{70, true}, {70, true}, {70, false}, {70, true}, {70, true}, {70, true}});
    in.Options = {TZRKTabOption::toCloseButton};
    auto out = LayoutTabs(in);
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 2, 72, 22}}, {1, 0, {72, 2, 142, 22}}, {3, 0, {142, 2, 212, 22}}}));
    EXPECT_EQ(ScrollTabsTarget(in, out, 2), 3);
    in.FirstTab = 3;
    out = LayoutTabs(in);
    EXPECT_EQ(ScrollTabsTarget(in, out, -1), 1);
    EXPECT_EQ(ScrollTabsTarget(in, out, -2), 0);
}

TEST(TabLayout, OffsetCountsAgainstTheRow) {
    // Three tabs of 60 at OffsetX 150 end at 332: past 300, so the scroll buttons show and
    // L = 268; without them the last tab could never be reached.
    auto in = Input(P::tpTop, Pages({60, 60, 60}));
    in.OffsetX = 150;
    auto out = LayoutTabs(in);
    EXPECT_EQ(out.Available, 268);
    EXPECT_TRUE(out.ScrollNeeded);
    // Only the first tab fits: it spans 152 to 212, and the second would end at 272, past 268.
    EXPECT_EQ(out.Tabs, Items({{0, 0, {152, 2, 212, 22}}}));
    EXPECT_EQ(out.Button(K::tbkScrollRight).Rect, Rect(282, 4, 298, 20));
    EXPECT_EQ(out.Button(K::tbkScrollLeft).Rect, Rect(266, 4, 282, 20));
    EXPECT_EQ(TabButtonAt(out, {290, 10}), K::tbkScrollRight);
    EXPECT_EQ(TabButtonAt(out, {270, 10}), K::tbkNone); // left is disabled
    // With a window of one tab, bringing page 2 into view makes it the first tab.
    EXPECT_EQ(ScrollIntoViewTarget(in, out, 2), 2);
    in.FirstTab = 2;
    out = LayoutTabs(in);
    EXPECT_EQ(out.Tabs, Items({{2, 0, {152, 2, 212, 22}}}));
    // At FirstTab 2 the last tab is showing, so scrolling right is disabled.
    EXPECT_FALSE(out.Button(K::tbkScrollRight).Enabled);

    // A scroll position left over from a narrower control is dropped once everything fits.
    in.OffsetX = 0;
    out = LayoutTabs(in);
    EXPECT_EQ(out.FirstTab, 0);
    EXPECT_EQ(out.Tabs.size(), 3u);
    EXPECT_EQ(ScrollIntoViewTarget(in, out, 2), 0);
}

// Without the close button the scroll pair alone costs 32, leaving 268; a first tab longer than
// that is cut there and page 1 is not placed.
TEST(TabLayout, OverlongFirstTabEndsAtTheLimit) {
    auto in = Input(P::tpTop, Pages({400, 50}));
    auto out = LayoutTabs(in);
    EXPECT_EQ(out.Available, 268);
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 2, 268, 22}}}));
}

// On the left side the row runs down the 200-high client: 200 - 20 - 32 = 148, so two 60-long tabs
// fit (to 122), and the buttons stack at the bottom end between x 4 and 20.
TEST(TabLayout, VerticalRowScrollsWithButtons) {
    auto in = Input(P::tpLeft, Pages({60, 60, 60, 60}));
    in.Options = {TZRKTabOption::toCloseButton};
    auto out = LayoutTabs(in);
    EXPECT_EQ(out.Available, 148);
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 2, 22, 62}}, {1, 0, {2, 62, 22, 122}}}));
    EXPECT_EQ(out.Button(K::tbkClose).Rect, Rect(4, 182, 20, 198));
    EXPECT_EQ(out.Button(K::tbkScrollRight).Rect, Rect(4, 166, 20, 182));
    EXPECT_EQ(out.Button(K::tbkScrollLeft).Rect, Rect(4, 150, 20, 166));
}

// With a single tab nothing scrolls and only the close button shows at the end of the row; tab
// styles centre it in the row, while button styles align it flush with the row edge nearer the
// pages (2 to 18 on top, 182 to 198 at the bottom).
TEST(TabLayout, ButtonPlacesPerSideAndStyle) {
    struct Case {
        P position;
        S style;
        TRect close;
    } cases[] = {
        {P::tpTop, S::tsTabs, {282, 4, 298, 20}},       {P::tpTop, S::tsButtons, {282, 2, 298, 18}},
        {P::tpBottom, S::tsTabs, {282, 180, 298, 196}}, {P::tpBottom, S::tsFlatButtons, {282, 182, 298, 198}},
        {P::tpLeft, S::tsTabs, {4, 182, 20, 198}},      {P::tpRight, S::tsNetTabs, {280, 182, 296, 198}},
    };
    for (const auto& c : cases) {
        auto in = Input(c.position, Pages({60}));
        in.Style = c.style;
        in.Options = {TZRKTabOption::toCloseButton};
        const auto out = LayoutTabs(in);
        EXPECT_EQ(out.Button(K::tbkClose).Rect, c.close) << static_cast<int>(c.position);
        EXPECT_TRUE(out.Button(K::tbkClose).Shown);
        EXPECT_EQ(TabButtonAt(out, c.close.TopLeft()), K::tbkClose);
        // With no active page the close button no longer answers a hit test at the same spot.
        in.ActiveIndex = -1;
        EXPECT_EQ(TabButtonAt(LayoutTabs(in), c.close.TopLeft()), K::tbkNone);
    }
}

// Tab rectangles include their left and top edges and exclude their right and bottom ones: (61,
// 21) is still tab 0 and (62, 2) is tab 1, while 182 lies past the last tab and rows 1 and 22 lie
// outside the row.
TEST(TabLayout, HitTesting) {
    auto in = Input(P::tpTop, Pages({60, 60, 60}));
    const auto out = LayoutTabs(in);
    struct Case {
        TPoint p;
        int index;
    } cases[] = {{{2, 2}, 0},     {{61, 21}, 0}, {{62, 2}, 1},   {{181, 10}, 2},
                 {{182, 10}, -1}, {{1, 10}, -1}, {{10, 22}, -1}, {{10, 1}, -1}};
    for (const auto& c : cases) EXPECT_EQ(IndexOfTabAt(out, c.p), c.index) << c.p.X << "," << c.p.Y;
    // The repaint rectangle for tab 1 reaches 2 pixels below the tab (22 to 24), into the edge
    // toward the pages; an index with no tab gives an empty rectangle.
    EXPECT_EQ(TabRepaintRect(out, 1, P::tpTop), Rect(62, 2, 122, 24));
    EXPECT_TRUE(TabRepaintRect(out, 7, P::tpTop).IsEmpty());
}

// On top, 100 + 120 fill row 0 to 222 and adding 90 would pass the edge, so pages 2 to 4 wrap to
// row 1 (2 to 282); row 0 lies next to the pages at 24 to 44. Left and right wrap the same way
// along the height (82, 172, then 70 more would end at 242).
TEST(TabLayout, MultiLineOnEverySide) {
    struct Case {
        P position;
        std::vector<TZRKTabLayoutPage> pages;
        TRect area, display;
        std::vector<TZRKTabListItem> tabs;
    } cases[] = {
        {P::tpTop,
         Pages({100, 120, 90, 80, 110}),
         {0, 0, 300, 44},
         {2, 46, 298, 198},
         Items({{0, 0, {2, 24, 102, 44}},
                {1, 0, {102, 24, 222, 44}},
                {2, 1, {2, 4, 92, 24}},
                {3, 1, {92, 4, 172, 24}},
                {4, 1, {172, 4, 282, 24}}})},
        {P::tpBottom,
         Pages({100, 120, 90, 80, 110}),
         {0, 156, 300, 200},
         {2, 2, 298, 154},
         Items({{0, 0, {2, 156, 102, 176}},
                {1, 0, {102, 156, 222, 176}},
                {2, 1, {2, 177, 92, 197}},
                {3, 1, {92, 177, 172, 197}},
                {4, 1, {172, 177, 282, 197}}})},
        {P::tpLeft,
         Pages({80, 90, 70}),
         {0, 0, 44, 200},
         {46, 2, 298, 198},
         Items({{0, 0, {24, 2, 44, 82}}, {1, 0, {24, 82, 44, 172}}, {2, 1, {3, 2, 23, 72}}})},
        {P::tpRight,
         Pages({80, 90, 70}),
         {256, 0, 300, 200},
         {2, 2, 254, 198},
         Items({{0, 0, {256, 2, 276, 82}}, {1, 0, {256, 82, 276, 172}}, {2, 1, {277, 2, 297, 72}}})},
    };
    for (const auto& c : cases) {
        auto in = Input(c.position, c.pages);
        in.MultiLine = true;
        in.Options = {TZRKTabOption::toCloseButton};
        const auto out = LayoutTabs(in);
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(out.TabArea, c.area);
        EXPECT_EQ(out.DisplayRect, c.display);
        EXPECT_EQ(out.Tabs, c.tabs);
        EXPECT_EQ(out.RowCount, 1);
        // The close button was requested, yet several rows show none and the point where it would
        // stand hits nothing.
        EXPECT_FALSE(out.Button(K::tbkClose).Shown); // no buttons on several rows
        EXPECT_EQ(TabButtonAt(out, {290, 10}), K::tbkNone);
    }
}

TEST(TabLayout, ActiveRowMovesNextToThePagesInTabStylesOnly) {
    struct Case {
        S style;
        bool themed;
        int active, first;
        std::vector<TZRKTabListItem> tabs;
    } cases[] = {
        {S::tsTabs, false, 3, 2,
         Items({{2, 0, {2, 24, 92, 44}},
                {3, 0, {92, 24, 172, 44}},
                {4, 0, {172, 24, 282, 44}},
                {0, 1, {2, 4, 102, 24}},
                {1, 1, {102, 4, 222, 24}}})},
        {S::tsTabs, false, 1, 0,
         Items({{0, 0, {2, 24, 102, 44}},
                {1, 0, {102, 24, 222, 44}},
                {2, 1, {2, 4, 92, 24}},
                {3, 1, {92, 4, 172, 24}},
                {4, 1, {172, 4, 282, 24}}})},
        // Buttons keep page order; G = 3 separates them.
        {S::tsButtons, false, 3, 0,
         Items({{0, 0, {2, 24, 102, 44}},
                {1, 0, {105, 24, 225, 44}},
                {2, 1, {2, 4, 92, 24}},
                {3, 1, {95, 4, 175, 24}},
                {4, 1, {178, 4, 288, 24}}})},
        // Themed buttons are drawn as tabs and behave as tabs.
        {S::tsFlatButtons, true, 4, 2,
         Items({{2, 0, {2, 24, 92, 44}},
                {3, 0, {92, 24, 172, 44}},
                {4, 0, {172, 24, 282, 44}},
                {0, 1, {2, 4, 102, 24}},
                {1, 1, {102, 4, 222, 24}}})},
    };
    // Unthemed buttons keep rows in page order, and each tab starts 3 after the previous one ends
    // (102 then 105).
    for (const auto& c : cases) {
        auto in = Input(P::tpTop, Pages({100, 120, 90, 80, 110}));
        in.MultiLine = true;
        in.Style = c.style;
        in.Themed = c.themed;
        in.ActiveIndex = c.active;
        in.FirstTab = 4; // a stale scroll position plays no part
        const auto out = LayoutTabs(in);
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(out.FirstTab, c.first);
        EXPECT_EQ(out.Tabs, c.tabs);
        EXPECT_EQ(out.TabArea, Rect(0, 0, 300, 44));
    }
}

// With RaggedRight off, a stretched row runs to 298: row 0 of 220 grows to 139 + 157 = 296. With
// two rows the row away from the pages keeps its ragged end at 282; with three, all rows are
// stretched.
TEST(TabLayout, JustifiedRows) {
    struct Case {
        std::vector<TZRKTabLayoutPage> pages;
        int active, rows;
        TRect area;
        std::vector<TZRKTabListItem> tabs;
    } cases[] = {
        // Two rows: only the row next to the pages is stretched.
        {Pages({100, 120, 90, 80, 110}),
         0,
         1,
         {0, 0, 300, 44},
         Items({{0, 0, {2, 24, 141, 44}},
                {1, 0, {141, 24, 298, 44}},
                {2, 1, {2, 4, 92, 24}},
                {3, 1, {92, 4, 172, 24}},
                {4, 1, {172, 4, 282, 24}}})},
        // Three rows: every row.
        {Pages({100, 120, 90, 80, 110, 150, 100}),
         0,
         2,
         {0, 0, 300, 65},
         Items({{0, 0, {2, 45, 141, 65}},
                {1, 0, {141, 45, 298, 65}},
                {2, 1, {2, 25, 98, 45}},
                {3, 1, {98, 25, 184, 45}},
                {4, 1, {184, 25, 298, 45}},
                {5, 2, {2, 5, 176, 25}},
                {6, 2, {176, 5, 298, 25}}})},
        // The same rows with the last one active and brought next to the pages.
        {Pages({100, 120, 90, 80, 110, 150, 100}),
         5,
         2,
         {0, 0, 300, 65},
         Items({{5, 0, {2, 45, 176, 65}},
                {6, 0, {176, 45, 298, 65}},
                {0, 1, {2, 25, 141, 45}},
                {1, 1, {141, 25, 298, 45}},
                {2, 2, {2, 5, 98, 25}},
                {3, 2, {98, 5, 184, 25}},
                {4, 2, {184, 5, 298, 25}}})},
    };
    for (const auto& c : cases) {
        auto in = Input(P::tpTop, c.pages);
        in.MultiLine = true;
        in.RaggedRight = false;
        in.ActiveIndex = c.active;
        const auto out = LayoutTabs(in);
        SCOPED_TRACE(c.pages.size());
        EXPECT_EQ(out.RowCount, c.rows);
        EXPECT_EQ(out.TabArea, c.area);
        EXPECT_EQ(out.Tabs, c.tabs);
    }
}

TEST(TabLayout, ANewRowNeedsATabOnTheCurrentOne) {
    // The first tab is longer than the row: it stays in row 0, cut at the edge.
    auto in = Input(P::tpTop, Pages({400, 50}));
    in.MultiLine = true;
    const auto out = LayoutTabs(in);
    EXPECT_EQ(out.RowCount, 1);
    EXPECT_EQ(out.TabArea, Rect(0, 0, 300, 44));
    // The overlong tab is cut at the tab area's right edge of 300, and page 1 starts row 1.
    EXPECT_EQ(out.Tabs, Items({{0, 0, {2, 24, 300, 44}}, {1, 1, {2, 4, 52, 24}}}));
}

// Whatever tab is active, the painted rows are the measured rows (the same pages per row,
// as many rows as the tab area holds), the active row lies next to the pages and every tab
// stays inside the tab area.
TEST(TabLayout, PaintedRowsAreTheMeasuredRows) {
    // The sets cover a short first tab, a long first tab, mixed lengths, near-full-row tabs and
    // excluded pages.
    const std::vector<std::vector<TZRKTabLayoutPage>> sets = {
        Pages({50, 100, 100, 100, 100}),
        Pages({150, 100, 100, 100}),
        Pages({100, 120, 90, 80, 110, 150, 100}),
        Pages({290, 40, 40, 40, 250, 60, 60}),
        {{80, true}, {80, false}, {120, true}, {200, true}, {90, false}, {100, true}, {60, true}},
    };
    for (P position : {P::tpTop, P::tpBottom, P::tpLeft, P::tpRight}) {
        for (size_t s = 0; s < sets.size(); ++s) {
            auto in = Input(position, sets[s]);
            in.MultiLine = true;
            // With no active page no row is moved, so this layout gives the reference grouping of
            // pages into rows.
            in.ActiveIndex = -1;
            const auto base = LayoutTabs(in);
            std::set<std::set<int>> rows;
            std::map<int, std::set<int>> byLine;
            for (const auto& t : base.Tabs) byLine[t.Line].insert(t.RefIndex);
            for (auto& [line, pages] : byLine) rows.insert(pages);
            // Every included page is tried as the active one; excluded pages have no tab to
            // activate.
            for (int active = 0; active < static_cast<int>(sets[s].size()); ++active) {
                if (!sets[s][active].Included) continue;
                in.ActiveIndex = active;
                in.FirstTab = active; // stale
                const auto out = LayoutTabs(in);
                SCOPED_TRACE(testing::Message() << "position " << static_cast<int>(position) << " set " << s
                                                << " active " << active);
                std::map<int, std::set<int>> lines;
                for (const auto& t : out.Tabs) {
                    lines[t.Line].insert(t.RefIndex);
                    EXPECT_GE(t.pRect.Left, out.TabArea.Left);
                    EXPECT_GE(t.pRect.Top, out.TabArea.Top);
                    EXPECT_LE(t.pRect.Right, out.TabArea.Right);
                    EXPECT_LE(t.pRect.Bottom, out.TabArea.Bottom);
                    if (t.RefIndex == active) {
                        EXPECT_EQ(t.Line, 0);
                    }
                }
                std::set<std::set<int>> got;
                for (auto& [line, pages] : lines) got.insert(pages);
                EXPECT_EQ(got, rows);
                EXPECT_EQ(out.RowCount, base.RowCount);
                // One row number per row in use proves no row was left empty after the active row
                // moved.
                EXPECT_EQ(static_cast<int>(lines.size()), out.RowCount + 1);
            }
        }
    }
}

} // namespace
} // namespace zrk
