// SPDX-License-Identifier: MIT
#include "StyleSurface.h"
#include "platform/styles/StyleServices.h"

#include <gtest/gtest.h>

#include <set>

using namespace zrk;
using namespace zrk::test;
using E = TThemedElement;

namespace {

// Looks colours up in the default look, which matches what the engine draws because EngineOn
// installs that look before each test.
TColorRef Themed(TStyleColor c) {
    return DefaultStyleTheme().Color(c);
}

} // namespace

// Each part row covers States consecutive ordinals starting at Base, so state s maps to ordinal
// Base + s - 1. For example, a check box row with Base 16 gives ordinal 20 for state 5. No ordinal
// may repeat within one element, and GetThemedDetails and GetThemedDetailOrd must invert each
// other for every row.
TEST(ThemedDetails, EveryTypedValueRoundTrips) {
    int n = 0;
    const TThemedPartRow* rows = ThemedPartRows(n);
    // Only a lower bound on the row count, so adding rows does not break this check.
    ASSERT_GT(n, 80);
    // Holds (element, ordinal) pairs, so the same ordinal may appear in different elements but not
    // twice in one.
    std::set<std::pair<int, int>> seen; // (element, ordinal)
    for (int i = 0; i < n; ++i) {
        const TThemedPartRow& r = rows[i];
        for (int s = 1; s <= r.States; ++s) {
            int ord = r.Base + s - 1;
            EXPECT_TRUE(seen.insert({int(r.Element), ord}).second)
                << "ordinal " << ord << " used twice in element " << int(r.Element);
            TThemedElementDetails d = GetThemedDetails(r.Element, ord);
            EXPECT_EQ(d, (TThemedElementDetails{r.Element, r.Part, s})) << int(r.Element) << "/" << ord;
            EXPECT_EQ(GetThemedDetailOrd(d), ord) << int(r.Element) << "/" << r.Part << "/" << s;
        }
    }
    // Each of the sixteen typed enumerations has rows.
    for (E e : {E::teButton, E::teComboBox, E::teEdit, E::teExplorerBar, E::teProgress, E::teScrollBar,
                E::teSpin, E::teStatus, E::teTab, E::teToolBar, E::teToolTip, E::teTrackBar, E::teWindow,
                E::teListView, E::teHeader, E::teTreeview}) {
        // Scans the whole row table for at least one row naming element e.
        bool any = false;
        for (int i = 0; i < n; ++i) any |= rows[i].Element == e;
        EXPECT_TRUE(any) << int(e);
    }
}

// Typed constants must land on fixed ordinals and fixed (element, part, state) triples, and the
// reverse lookup must give the same ordinal. For example, tbCheckBoxMixedDisabled is check box
// part 3, state 12, ordinal 16 + 12 - 1 = 27.
TEST(ThemedDetails, FixedOrdinalsNameTheirParts) {
    struct Case {
        TThemedElementDetails got;
        int ord;
        TThemedElementDetails want;
    } cases[] = {
        {GetThemedDetails(TThemedButton::tbPushButtonNormal), 2, {E::teButton, 1, 1}},
        {GetThemedDetails(TThemedButton::tbPushButtonDefaulted), 6, {E::teButton, 1, 5}},
        {GetThemedDetails(TThemedButton::tbRadioButtonUncheckedNormal), 8, {E::teButton, 2, 1}},
        {GetThemedDetails(TThemedButton::tbRadioButtonCheckedDisabled), 15, {E::teButton, 2, 8}},
        {GetThemedDetails(TThemedButton::tbCheckBoxUncheckedNormal), 16, {E::teButton, 3, 1}},
        {GetThemedDetails(TThemedButton::tbCheckBoxCheckedNormal), 20, {E::teButton, 3, 5}},
        {GetThemedDetails(TThemedButton::tbCheckBoxMixedDisabled), 27, {E::teButton, 3, 12}},
        {GetThemedDetails(TThemedButton::tbGroupBoxNormal), 36, {E::teButton, 4, 1}},
        {GetThemedDetails(TThemedButton::tbGroupBoxDisabled), 37, {E::teButton, 4, 2}},
        {GetThemedDetails(TThemedWindow::twSmallCloseButtonNormal), 56, {E::teWindow, 19, 1}},
        {GetThemedDetails(TThemedWindow::twSmallCloseButtonDisabled), 59, {E::teWindow, 19, 4}},
        {GetThemedDetails(TThemedTab::ttTopTabItemSelected), 24, {E::teTab, 5, 3}},
        {GetThemedDetails(TThemedTab::ttPane), 42, {E::teTab, 9, 1}},
        {GetThemedDetails(TThemedTab::ttBody), 43, {E::teTab, 10, 1}},
        {GetThemedDetails(TThemedComboBox::tcDropDownButtonRightHot), 22, {E::teComboBox, 6, 2}},
        {GetThemedDetails(TThemedComboBox::tcDropDownButtonLeftDisabled), 28, {E::teComboBox, 7, 4}},
        {GetThemedDetails(TThemedEdit::teEditTextReadOnly), 7, {E::teEdit, 1, 6}},
        {GetThemedDetails(TThemedScrollBar::tsArrowBtnRightDisabled), 17, {E::teScrollBar, 1, 16}},
        {GetThemedDetails(TThemedScrollBar::tsSizeBoxRightAlign), 60, {E::teScrollBar, 10, 1}},
        {GetThemedDetails(TThemedSpin::tsDownHorzPressed), 16, {E::teSpin, 4, 3}},
        {GetThemedDetails(TThemedToolBar::ttbSplitButtonDropDownNormal), 26, {E::teToolBar, 4, 1}},
        {GetThemedDetails(TThemedStatus::tsGripper), 4, {E::teStatus, 3, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.ord;
        EXPECT_EQ(GetThemedDetailOrd(c.want), c.ord);
    }
}

// GetThemedDetailOrd also answers for details that no typed constant names. Window part 18, any
// menu detail and button part 9 with state 0 give 0, while the other listed inputs give the fixed
// nonzero ordinals shown.
TEST(ThemedDetails, OrdinalsOfDetailsWithoutTypedValues) {
    struct Case {
        TThemedElementDetails d;
        int ord;
    } cases[] = {
        {{E::teButton, 3, 5}, 20}, {{E::teButton, 1, 1}, 2},   {{E::teWindow, 19, 1}, 56},
        {{E::teWindow, 18, 3}, 0}, {{E::teMenu, 4, 7}, 0},     {{E::teButton, 9, 0}, 0},
        {{E::teButton, 9, 3}, 2},  {{E::teComboBox, 0, 4}, 5}, {{E::teTreeview, 0, 1}, 1},
        {{E::teButton, 1, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetThemedDetailOrd(c.d), c.ord) << int(c.d.Element) << "/" << c.d.Part << "/" << c.d.State;
    // Unknown ordinals and classes without details.
    EXPECT_EQ(GetThemedDetails(E::teButton, 1), (TThemedElementDetails{E::teButton, 0, 0}));
    EXPECT_EQ(GetThemedDetails(E::teButton, 39), (TThemedElementDetails{E::teButton, 0, 0}));
    EXPECT_EQ(GetThemedDetails(E::teMenu, 3), (TThemedElementDetails{E::teMenu, 0, 0}));
    EXPECT_EQ(GetThemedDetails(E::teLink, 3), TThemedElementDetails{});
}

// The checked check box is drawn into a 21-pixel square and must fill exactly a centred square of
// the CheckSize metric. GetPartSize must agree with that metric. In the default look the size is
// 13, so the offset is (21 - 13) / 2 = 4 and the glyph covers columns and rows 4..16.
TEST_F(EngineOn, CheckedCheckBoxDrawsTheAccentGlyphOfTheTableSize) {
    TStyleSurface s(21, 21);
    auto d = GetThemedDetails(TThemedButton::tbCheckBoxCheckedNormal);
    ASSERT_TRUE(StyleServices().DrawElement(s.Dc, d, {0, 0, 21, 21}));
    int n = DefaultStyleTheme().Metric(TStyleMetric::CheckSize);
    TSize size;
    ASSERT_TRUE(StyleServices().GetPartSize(s.Dc, d, TS_TRUE, size));
    EXPECT_EQ(size, (TSize{n, n}));
    // The glyph is centred: everything outside its square stays untouched.
    int o = (21 - n) / 2;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            if (x < o || y < o || x >= o + n || y >= o + n) {
                ASSERT_EQ(s.At(x, y), kStyleSentinel) << x << "," << y;
            }
        }
    }
    // One pixel inside the glyph's top-left corner must be the accent fill. More than 8 pixels in
    // the accent text colour count as the check mark.
    EXPECT_EQ(s.At(o + 1, o + 1), Themed(TStyleColor::Accent));
    EXPECT_GT(s.Count(Themed(TStyleColor::AccentText)), 8); // the check mark
}

// With the engine switched off, every call must report failure or a neutral value and touch no
// pixels. Drawing returns false and ContentRect gives the rectangle back unchanged. Sizes come
// back as 0, colours as clNone and handles as 0. TearDown switches the engine back on for the next
// test.
TEST_F(EngineOn, SwitchedOffDrawsNothingAndMeasuresNothing) {
    StyleServices().SetEnabled(false);
    TStyleSurface s(20, 20);
    auto before = s.Pixels();
    auto d = GetThemedDetails(TThemedButton::tbCheckBoxCheckedNormal);
    EXPECT_FALSE(StyleServices().DrawElement(s.Dc, d, {0, 0, 20, 20}));
    EXPECT_FALSE(StyleServices().DrawText(s.Dc, d, u"Text", {0, 0, 20, 20}, 0, 0));
    EXPECT_EQ(s.Pixels(), before);
    TRect r{3, 4, 50, 60};
    EXPECT_EQ(StyleServices().ContentRect(s.Dc, GetThemedDetails(TThemedEdit::teEditTextNormal), r), r);
    TSize size;
    EXPECT_FALSE(StyleServices().GetPartSize(s.Dc, d, TS_TRUE, size));
    TColor c;
    EXPECT_FALSE(StyleServices().GetElementColor(d, TElementColor::ecTextColor, c));
    EXPECT_EQ(StyleServices().GetSysSize(2), 0);
    EXPECT_EQ(StyleServices().GetSysColor(COLOR_WINDOW), clNone);
    EXPECT_EQ(StyleServices().ThemeHandle(E::teButton), 0);
}

// The clip limits the 40-pixel-wide button to its left half, so every pixel from x = 20 on must
// keep the sentinel.
TEST_F(EngineOn, ClipRectangleLimitsTheDrawing) {
    TStyleSurface s(40, 20);
    TRect clip{0, 0, 20, 20};
    ASSERT_TRUE(StyleServices().DrawElement(s.Dc, GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                            {0, 0, 40, 20}, &clip));
    EXPECT_EQ(s.At(10, 10), Themed(TStyleColor::Face));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) ASSERT_EQ(s.At(x, y), kStyleSentinel) << x << "," << y;
    // The clip is gone afterwards.
    ASSERT_TRUE(StyleServices().DrawElement(s.Dc, GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                            {0, 0, 40, 20}));
    // The second draw has no clip and must reach x = 30, which shows the clip was not left on the
    // device context.
    EXPECT_EQ(s.At(30, 10), Themed(TStyleColor::Face));
}

// For each part, every listed state must give a pixel image no other listed state of that part
// gives. Each state is drawn on a fresh surface, so one draw cannot leak into the next. Only the
// listed states are required to differ from one another.
TEST_F(EngineOn, EveryStateOfAPartLooksDifferent) {
    struct Part {
        TThemedElementDetails base;
        std::vector<int> states;
        TRect r;
    } parts[] = {
        {{E::teButton, BP_PUSHBUTTON, 0}, {1, 2, 3, 4, 5}, {0, 0, 40, 20}},
        {{E::teButton, BP_RADIOBUTTON, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 16, 16}},
        {{E::teButton, BP_CHECKBOX, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 16, 16}},
        {{E::teButton, BP_GROUPBOX, 0}, {1, 2}, {0, 0, 30, 20}},
        {{E::teTab, TABP_TABITEM, 0}, {1, 2, 3, 4}, {0, 0, 40, 20}},
        {{E::teTab, TABP_TOPTABITEM, 0}, {1, 2, 3, 4}, {0, 0, 40, 20}},
        {{E::teEdit, EP_EDITTEXT, 0}, {1, 2, 4, 5, 6}, {0, 0, 40, 20}},
        {{E::teComboBox, CP_DROPDOWNBUTTON, 0}, {1, 2, 3, 4}, {0, 0, 17, 20}},
        {{E::teComboBox, CP_DROPDOWNBUTTONRIGHT, 0}, {1, 2, 3, 4}, {0, 0, 17, 20}},
        {{E::teComboBox, CP_BORDER, 0}, {1, 2, 3, 4}, {0, 0, 40, 20}},
        {{E::teScrollBar, SBP_ARROWBTN, 0}, {1, 2, 3, 4, 5, 9, 13}, {0, 0, 17, 17}},
        {{E::teSpin, SPNP_UP, 0}, {1, 2, 3, 4}, {0, 0, 15, 10}},
        {{E::teSpin, SPNP_DOWNHORZ, 0}, {1, 2, 3, 4}, {0, 0, 10, 15}},
        {{E::teToolBar, TP_BUTTON, 0}, {1, 2, 3, 5, 6}, {0, 0, 24, 22}},
        {{E::teWindow, WP_SMALLCLOSEBUTTON, 0}, {1, 2, 3, 4}, {0, 0, 14, 14}},
    };
    for (const Part& p : parts) {
        std::set<std::vector<std::uint32_t>> looks;
        for (int st : p.states) {
            TStyleSurface s(p.r.Right, p.r.Bottom);
            TThemedElementDetails d = p.base;
            d.State = st;
            ASSERT_TRUE(StyleServices().DrawElement(s.Dc, d, p.r));
            EXPECT_TRUE(looks.insert(s.Pixels()).second)
                << "element " << int(d.Element) << " part " << d.Part << " state " << st << " repeats a look";
        }
    }
}

// Installs a look with a custom accent colour, and the drawing and queries must follow the table.
// The checked radio glyph must show more than 20 accent pixels. Text colour must follow disabled
// versus normal state. GetSysSize and GetSysColor must read the ScrollArrow metric and the Field
// colour.
TEST_F(EngineOn, ColoursComeFromTheThemeTable) {
    TStyleTheme t = DefaultStyleTheme();
    const TColorRef accent = RGB(10, 200, 30);
    t.SetColor(TStyleColor::Accent, accent);
    StyleServices().SetTheme(t);
    TStyleSurface s(16, 16);
    ASSERT_TRUE(StyleServices().DrawElement(s.Dc, GetThemedDetails(TThemedButton::tbRadioButtonCheckedNormal),
                                            {0, 0, 16, 16}));
    EXPECT_GT(s.Count(accent), 20);
    TColor c = clNone;
    ASSERT_TRUE(StyleServices().GetElementColor(GetThemedDetails(TThemedButton::tbPushButtonDisabled),
                                                TElementColor::ecTextColor, c));
    EXPECT_EQ(TColorRef(c), t.Color(TStyleColor::TextDisabled));
    ASSERT_TRUE(StyleServices().GetElementColor(GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                                TElementColor::ecTextColor, c));
    EXPECT_EQ(TColorRef(c), t.Color(TStyleColor::Text));
    // The glow colour is not provided for push buttons, so the query answers false.
    EXPECT_FALSE(StyleServices().GetElementColor(GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                                 TElementColor::ecGlowColor, c));
    EXPECT_EQ(StyleServices().GetSysSize(2), t.Metric(TStyleMetric::ScrollArrow)); // SM_CXVSCROLL
    EXPECT_EQ(StyleServices().GetSysColor(COLOR_WINDOW), TColor(t.Color(TStyleColor::Field)));
}

// For each detail the content rectangle lies strictly inside r on all four sides, and
// GetBackgroundExtent turns it back into r exactly. For example, the edit text inset of 2 gives
// {12, 12, 108, 38}, and that grows back to {10, 10, 110, 40}.
TEST_F(EngineOn, ContentRectAndBackgroundExtentAreInverse) {
    TRect r{10, 10, 110, 40};
    for (auto d :
         {GetThemedDetails(TThemedEdit::teEditTextNormal), GetThemedDetails(TThemedButton::tbPushButtonHot),
          GetThemedDetails(TThemedTab::ttTabItemSelected), GetThemedDetails(TThemedTab::ttPane)}) {
        TRect c = StyleServices().ContentRect(nullptr, d, r);
        EXPECT_TRUE(c.Left > r.Left && c.Top > r.Top && c.Right < r.Right && c.Bottom < r.Bottom);
        TRect back;
        ASSERT_TRUE(StyleServices().GetBackgroundExtent(nullptr, d, c, back));
        EXPECT_EQ(back, r);
    }
}

// Each call answers false or draws harmlessly, and none may throw or crash. A null DC cannot be
// drawn on. A tab pane has no natural size. An unrecognised size kind is refused.
TEST_F(EngineOn, BadInputAnswersFalseInsteadOfRaising) {
    EXPECT_FALSE(StyleServices().DrawElement(nullptr, GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                             {0, 0, 10, 10}));
    TSize size;
    EXPECT_FALSE(StyleServices().GetPartSize(nullptr, GetThemedDetails(TThemedTab::ttPane), TS_TRUE, size));
    EXPECT_FALSE(StyleServices().GetPartSize(nullptr, GetThemedDetails(TThemedButton::tbCheckBoxUncheckedHot),
                                             7, size));
    TStyleSurface s(10, 10);
    // Odd details and empty or inverted rectangles draw without harm.
    EXPECT_TRUE(StyleServices().DrawElement(s.Dc, {E::teTab, 99, -3}, {5, 5, 2, 2}));
    EXPECT_TRUE(StyleServices().DrawElement(s.Dc, {E::teScrollBar, 1, 400}, {0, 0, 0, 0}));
    EXPECT_EQ(StyleServices().GetSysColor(99), clNone);
}

namespace {
// These globals record how often the callback ran and which window it was given, so the test can
// check both.
int gBackgroundCalls = 0;
void* gBackgroundWindow = nullptr;
// Fills the given rectangle with lime, or a 4-pixel square when no rectangle is passed, and
// reports success.
bool PaintParent(void* window, HDC dc, const TRect* r) {
    ++gBackgroundCalls;
    gBackgroundWindow = window;
    HBRUSH b = CreateSolidBrush(clLime);
    FillRect(dc, r ? *r : TRect{0, 0, 4, 4}, b);
    DeleteObject(b);
    return true;
}
} // namespace

// Without an installed callback, DrawParentBackground answers false. Once installed, the callback
// runs once with the caller's window pointer, and the 2-pixel square {1, 1, 3, 3} gives 4 lime
// pixels. A disabled engine skips the callback, so the count stays at 1.
TEST_F(EngineOn, ParentBackgroundGoesThroughTheInstalledCallback) {
    TStyleSurface s(4, 4);
    int window = 0;
    EXPECT_FALSE(StyleServices().DrawParentBackground(&window, s.Dc, nullptr)); // none installed
    TStyleServices::SetParentBackgroundProc(&PaintParent);
    TRect r{1, 1, 3, 3};
    EXPECT_TRUE(StyleServices().DrawParentBackground(&window, s.Dc, &r));
    EXPECT_EQ(gBackgroundCalls, 1);
    EXPECT_EQ(gBackgroundWindow, &window);
    EXPECT_EQ(s.Count(TColorRef(clLime)), 4);
    StyleServices().SetEnabled(false);
    EXPECT_FALSE(StyleServices().DrawParentBackground(&window, s.Dc, &r));
    EXPECT_EQ(gBackgroundCalls, 1);
    // The callback is set through a static on TStyleServices that the fixture does not reset, so
    // it is cleared here to keep later tests from seeing it.
    TStyleServices::SetParentBackgroundProc(nullptr);
}

// DrawEdge reports what is left inside the edge. A sunken edge on all sides takes 2 pixels from
// each side of the 10-pixel square, giving {2, 2, 8, 8}. A single raised inner border on the left
// side takes 1 pixel from the left only.
TEST_F(EngineOn, EdgesReportTheirContentRectangle) {
    TStyleSurface s(10, 10);
    TRect content;
    ASSERT_TRUE(StyleServices().DrawEdge(s.Dc, GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                         {0, 0, 10, 10}, EDGE_SUNKEN, BF_RECT, &content));
    EXPECT_EQ(content, (TRect{2, 2, 8, 8}));
    EXPECT_NE(s.At(0, 0), kStyleSentinel);
    ASSERT_TRUE(StyleServices().DrawEdge(s.Dc, GetThemedDetails(TThemedButton::tbPushButtonNormal),
                                         {0, 0, 10, 10}, BDR_RAISEDINNER, BF_LEFT, &content));
    EXPECT_EQ(content, (TRect{1, 0, 10, 10}));
}
