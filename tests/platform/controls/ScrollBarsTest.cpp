// SPDX-License-Identifier: MIT
// The shared scroll bar: the clamping rules of the scroll information, the layout worked
// out by hand for small bars, pixel pictures of the classic look over distinct system
// colours, the theme hook, and the tracker's requests on the virtual clock.
#include "ControlTestEnv.h"

#include "platform/controls/ScrollBars.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Surface.h"

#include <climits>

using namespace zrk;
using namespace zrk::test;

namespace {

// Sets every field whatever the mask, so a test can show which of them SetInfo ignores; the caller
// picks the mask.
TScrollInfo Info(UINT mask, int min, int max, UINT page, int pos) {
    TScrollInfo si;
    si.Mask = mask;
    si.Min = min, si.Max = max, si.Page = page, si.Pos = pos;
    return si;
}

// Applies range, page and position in one SetInfo call, so the position is clamped against the
// final range and page; autoHide false gives a control's bar, true a window's bar that can hide
// itself.
TScrollInfoState State(int min, int max, UINT page, int pos, bool autoHide = false) {
    TScrollInfoState s(autoHide);
    s.SetInfo(Info(SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos));
    return s;
}

// Bars of the layout tests: arrows of 16, proportional thumbs at least 8, fixed thumbs 12.
constexpr TScrollBarMetrics kMetrics{16, 8, 12};

} // namespace

// More cases traced: page 200 over the 100 positions of 0..99 is cut to 100, so MaxPos is 99 - 100
// + 1 = 0 and position 50 drops to 0; with Min -20, Max 20 and page 5, MaxPos is 16 and -30 rises
// to -20; Max 5 below Min 10 is lifted to 10, and position 7 with it.
TEST(ScrollInfoState, SetInfoClampsPageAndPosition) {
    struct {
        const char* Name;
        TScrollInfo In;
        int Min, Max;
        UINT Page;
        int Pos, MaxPos;
    } cases[] = {
        // The last position shows the last page: 99 - 10 + 1.
        {"position past the last page", Info(SIF_ALL, 0, 99, 10, 95), 0, 99, 10, 90, 90},
        {"page larger than the range", Info(SIF_ALL, 0, 99, 200, 50), 0, 99, 100, 0, 0},
        {"no page: up to Max", Info(SIF_ALL, 0, 99, 0, 99), 0, 99, 0, 99, 99},
        {"below the minimum", Info(SIF_ALL, -20, 20, 5, -30), -20, 20, 5, -20, 16},
        {"maximum below the minimum", Info(SIF_ALL, 10, 5, 0, 7), 10, 10, 0, 10, 10},
        {"whole int range", Info(SIF_ALL, INT_MIN, INT_MAX, 0xFFFFFFFFu, 0), INT_MIN, INT_MAX, 0xFFFFFFFFu,
         -2147483647, -2147483647}, // 2147483647 - 4294967295 + 1
    };
    for (const auto& c : cases) {
        TScrollInfoState s(false);
        // SetInfo answers the position after clamping, which must also be the stored Pos.
        EXPECT_EQ(s.SetInfo(c.In), c.Pos) << c.Name;
        EXPECT_EQ(s.Min(), c.Min) << c.Name;
        EXPECT_EQ(s.Max(), c.Max) << c.Name;
        EXPECT_EQ(s.Page(), c.Page) << c.Name;
        EXPECT_EQ(s.Pos(), c.Pos) << c.Name;
        EXPECT_EQ(s.MaxPos(), c.MaxPos) << c.Name;
    }
}

TEST(ScrollInfoState, MaskedFieldsOnlyAndPositionCalls) {
    TScrollInfoState s = State(0, 50, 0, 20);
    // Min 7, Max 8 and position 9 lie outside the mask and are ignored; a page of 11 gives MaxPos
    // 40, so position 20 stays.
    s.SetInfo(Info(SIF_PAGE, 7, 8, 11, 9)); // only the page is taken; the position is re-clamped
    EXPECT_EQ(s.Min(), 0);
    EXPECT_EQ(s.Max(), 50);
    EXPECT_EQ(s.Page(), 11u);
    EXPECT_EQ(s.Pos(), 20);
    // A page of 40 pulls MaxPos down below the current position 20.
    s.SetInfo(Info(SIF_PAGE, 0, 0, 40, 0));
    EXPECT_EQ(s.Pos(), 11) << "50 - 40 + 1";

    EXPECT_EQ(s.SetPos(5), 11) << "SetScrollPos answers the previous position";
    // -3 is clamped to Min 0 while the previous position 5 is answered.
    EXPECT_EQ(s.SetPos(-3), 5);
    EXPECT_EQ(s.Pos(), 0);
    // A new range moves the position into it: 0 rises to the new Min of 100.
    s.SetRange(100, 200);
    EXPECT_EQ(s.Pos(), 100);

    TScrollInfo got;
    got.Mask = SIF_POS;
    got.Min = got.Max = -7;
    // GetInfo fills only the masked fields; Min and Max were set to -7 beforehand to catch any
    // write.
    ASSERT_TRUE(s.GetInfo(got));
    EXPECT_EQ(got.Pos, 100);
    EXPECT_EQ(got.Min, -7) << "fields outside the mask are left alone";
    got.Mask = SIF_DISABLENOSCROLL;
    // A mask holding only this flag and no data field gets a false answer.
    EXPECT_FALSE(s.GetInfo(got));

    // Between BeginTrack and EndTrack the track position is held apart from Pos, so GetInfo
    // reports both 150 and 100.
    s.BeginTrack();
    s.SetTrackPos(150);
    got.Mask = SIF_TRACKPOS | SIF_POS;
    s.GetInfo(got);
    EXPECT_EQ(got.TrackPos, 150);
    EXPECT_EQ(got.Pos, 100);
    s.EndTrack();
    EXPECT_EQ(s.TrackPos(), 100) << "without a drag the track position is the position";
}

TEST(ScrollInfoState, WindowBarsHideOrDisableWithNothingToScroll) {
    // A window's bar with no range yet has nothing to scroll and starts hidden.
    TScrollInfoState bar(true);
    EXPECT_FALSE(bar.Visible());
    // Range 0..99 with page 50 gives MaxPos 50, above Min, so the bar appears.
    bar.SetInfo(Info(SIF_RANGE | SIF_PAGE, 0, 99, 50, 0));
    EXPECT_TRUE(bar.Visible());
    bar.SetInfo(Info(SIF_PAGE, 0, 0, 100, 0));
    EXPECT_FALSE(bar.Visible()) << "the page shows everything";
    // SIF_DISABLENOSCROLL keeps the bar shown when there is nothing to scroll and disables both
    // arrows instead; the next call, with a page of 30, makes the range scrollable again and
    // re-enables them.
    bar.SetInfo(Info(SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 100, 0));
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(bar.DisabledArrows(), UINT(ESB_DISABLE_BOTH));
    bar.SetInfo(Info(SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 30, 0));
    EXPECT_EQ(bar.DisabledArrows(), UINT(ESB_ENABLE_BOTH));
    bar.SetInfo(Info(SIF_POS, 0, 0, 0, 10)); // a position alone never shows or hides
    EXPECT_TRUE(bar.Visible());
    // An explicit Show(false) hides the bar even though it has something to scroll.
    bar.Show(false);
    EXPECT_FALSE(bar.Visible());

    TScrollInfoState control(false);
    // Without autoHide an empty range does not hide the bar.
    control.SetInfo(Info(SIF_RANGE, 0, 0, 0, 0));
    EXPECT_TRUE(control.Visible()) << "a control's bar stays";

    // Enable answers whether the disabled-arrow flags changed; ESB_DISABLE_LTUP is the same flag
    // as ESB_DISABLE_UP, so the second call changes nothing.
    EXPECT_TRUE(control.Enable(ESB_DISABLE_UP));
    EXPECT_FALSE(control.Enable(ESB_DISABLE_LTUP)) << "already so";
    EXPECT_EQ(control.DisabledArrows(), UINT(ESB_DISABLE_UP));
    EXPECT_TRUE(control.Enable(ESB_ENABLE_BOTH));
}

// More worked rows: for page 50 the thumb is round(68 * 50 / 100) = 34 and MaxPos is 50, so it
// starts at 16 + round(34 * 25 / 50) = 33; a 20 pixel bar cannot hold two 16 pixel arrows, so each
// takes half, 10, and the track is empty; disabling both arrows removes the thumb, while disabling
// one keeps it.
TEST(ScrollBarGeometry, TableOfBars) {
    // A vertical bar 100 long: arrows 0..16 and 84..100, a track of 68.  Thumb length is
    // round(68 * page / range) (at least 8); its start 16 + round((68 - thumb) * (pos -
    // min) / (maxPos - min)).
    struct {
        const char* Name;
        int Length, Min, Max;
        UINT Page;
        int Pos;
        // ESB flags handed to Enable; 0 leaves both arrows enabled.
        UINT Disabled;
        bool HasThumb;
        // Arrow is the expected length of each arrow button, 16 unless the bar is too short for
        // two.
        int ThumbStart, ThumbEnd, Arrow;
    } cases[] = {
        {"page 10 of 100 at the top", 100, 0, 99, 10, 0, 0, true, 16, 24, 16},  // 6.8 -> 7 -> min 8
        {"page 10 of 100 halfway", 100, 0, 99, 10, 45, 0, true, 46, 54, 16},    // 60 * 45/90 = 30
        {"page 10 of 100 at the end", 100, 0, 99, 10, 90, 0, true, 76, 84, 16}, // 60
        {"page 50 of 100", 100, 0, 99, 50, 25, 0, true, 33, 67, 16},            // 34; 34*25/50 = 17
        {"negative range", 100, -50, 49, 10, -5, 0, true, 46, 54, 16},          // 45 of 90
        {"no page: fixed thumb", 100, 0, 10, 0, 5, 0, true, 44, 56, 16},        // 12; 56 * 5/10 = 28
        {"rounding of the start", 100, 0, 99, 10, 1, 0, true, 17, 25, 16},      // 60/90 = 0.67 -> 1
        {"nothing to scroll", 100, 0, 99, 100, 0, 0, false, 0, 0, 16},          // maxPos == min
        {"disabled", 100, 0, 99, 10, 0, ESB_DISABLE_BOTH, false, 0, 0, 16},     //
        {"one arrow disabled keeps the thumb", 100, 0, 99, 10, 0, ESB_DISABLE_UP, true, 16, 24, 16},
        {"track too short for the thumb", 39, 0, 99, 10, 0, 0, false, 0, 0, 16}, // 7 < 8
        {"short bar: arrows share it", 20, 0, 99, 10, 0, 0, false, 0, 0, 10},    //
    };
    for (const auto& c : cases) {
        TScrollInfoState s = State(c.Min, c.Max, c.Page, c.Pos);
        s.Enable(c.Disabled);
        TScrollBarLayout l = ScrollBarGeometry(Rect(0, 0, 16, c.Length), true, s, kMetrics);
        EXPECT_EQ(l.LineUp, Rect(0, 0, 16, c.Arrow)) << c.Name;
        EXPECT_EQ(l.LineDown, Rect(0, c.Length - c.Arrow, 16, c.Length)) << c.Name;
        EXPECT_EQ(l.Track, Rect(0, c.Arrow, 16, c.Length - c.Arrow)) << c.Name;
        ASSERT_EQ(l.HasThumb, c.HasThumb) << c.Name;
        // With no thumb only the arrows and the track are checked; the page areas are not.
        if (!c.HasThumb) continue;
        EXPECT_EQ(l.Thumb, Rect(0, c.ThumbStart, 16, c.ThumbEnd)) << c.Name;
        // The page areas fill the track on either side of the thumb, so at the top the page-up
        // area is empty, from 16 to 16.
        EXPECT_EQ(l.PageUp, Rect(0, c.Arrow, 16, c.ThumbStart)) << c.Name;
        EXPECT_EQ(l.PageDown, Rect(0, c.ThumbEnd, 16, c.Length - c.Arrow)) << c.Name;
    }
}

TEST(ScrollBarGeometry, HorizontalBarsRunAlongXAndHitTestTheirParts) {
    TScrollInfoState s = State(0, 99, 10, 45);
    // The rectangle spans x 10..110: arrows 10..26 and 94..110 and a track of 68 from 26; position
    // 45 of 90 puts the thumb at 26 + 30 = 56, the vertical table's row shifted by 10.
    TScrollBarLayout l = ScrollBarGeometry(Rect(10, 5, 110, 21), false, s, kMetrics);
    EXPECT_EQ(l.LineUp, Rect(10, 5, 26, 21));
    EXPECT_EQ(l.Thumb, Rect(56, 5, 64, 21));
    EXPECT_EQ(l.LineDown, Rect(94, 5, 110, 21));
    // Rectangles are half-open: x 25 is the last pixel of the left arrow and 26 the first of the
    // page area, and x 110, one past the right edge, hits nothing.
    const std::pair<int, TScrollBarPart> hits[] = {
        {10, TScrollBarPart::spLineUp},    {25, TScrollBarPart::spLineUp},   {26, TScrollBarPart::spPageUp},
        {55, TScrollBarPart::spPageUp},    {56, TScrollBarPart::spThumb},    {63, TScrollBarPart::spThumb},
        {64, TScrollBarPart::spPageDown},  {93, TScrollBarPart::spPageDown}, {94, TScrollBarPart::spLineDown},
        {109, TScrollBarPart::spLineDown}, {110, TScrollBarPart::spNone},    {9, TScrollBarPart::spNone},
    };
    for (auto [x, part] : hits) EXPECT_EQ(l.PartAt({x, 12}), part) << "x " << x;
    // y 21 is the bottom edge of a bar spanning y 5..21, so it lies outside.
    EXPECT_EQ(l.PartAt({60, 21}), TScrollBarPart::spNone) << "below the bar";
}

TEST(ScrollBarGeometry, DraggedThumbFollowsTheTrackPositionAndMapsBack) {
    TScrollInfoState s = State(0, 99, 10, 0);
    // During a drag the geometry places the thumb from the track position, while Pos stays 0.
    s.BeginTrack();
    s.SetTrackPos(45);
    TScrollBarLayout l = ScrollBarGeometry(Rect(0, 0, 16, 100), true, s, kMetrics);
    EXPECT_EQ(l.Thumb, Rect(0, 46, 16, 54)) << "drawn where it is dragged, not at Pos";
    // Travel 60 pixels for 90 positions: offset * 90 / 60, halves up.
    const std::pair<int, int> starts[] = {{16, 0}, {17, 2}, {46, 45}, {76, 90}, {0, 0}, {200, 90}};
    // Traced: start 17 is offset 1, and 1 * 90 / 60 = 1.5 rounds up to 2; starts 0 and 200 lie off
    // the travel and clamp to positions 0 and 90.
    for (auto [start, pos] : starts) EXPECT_EQ(ScrollBarPosFromThumb(l, true, s, start), pos) << start;
}

// ---- painting -------------------------------------------------------------------------------

namespace {

// Colors gives the system colours values that differ, so each letter of a picture names one
// colour; TearDown removes any theme hook so it cannot reach later tests.
struct ScrollPaint : ::testing::Test {
    TDistinctSysColors Colors;
    // Adds the track colour as B and the glyph colour as T to the edge letters.
    static std::map<TColorRef, char> Legend() {
        auto legend = EdgeLegend();
        legend.insert({{GetSysColor(COLOR_SCROLLBAR), 'B'}, {GetSysColor(COLOR_BTNTEXT), 'T'}});
        return legend;
    }
    void TearDown() override { SetScrollBarThemeProc(nullptr); }
};

// A bar 7 wide and 26 long with arrows of 7: a track of 12, a thumb of round(12 * 5/10) = 6.
constexpr TScrollBarMetrics kSmall{7, 4, 7};

} // namespace

TEST_F(ScrollPaint, ClassicVerticalBarAtItsEnd) {
    TSurface s(7, 26);
    // Range 0..9 with page 5 has MaxPos 5, so the thumb starts at 7 + round(6 * 5 / 5) = 13 and
    // runs to 19; the picture shows rows 7..12 of track and 13..18 of thumb.
    TScrollInfoState st = State(0, 9, 5, 5); // the last position: the thumb ends at the down arrow
    PaintScrollBar(s.Dc, ScrollBarGeometry(Rect(0, 0, 7, 26), true, st, kSmall), true, st);
    // Raised buttons (light and dark outside, highlight and shadow inside, face middle), the
    // glyph of each arrow two pixels deep in the text colour, the track above the thumb.
    EXPECT_EQ(s.Picture(Legend()),
              Rows({"LLLLLLD", "LHHHHSD", "LHFTFSD", "LHTTTSD", "LHFFFSD", "LSSSSSD", "DDDDDDD",
                    "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "LLLLLLD",
                    "LHHHHSD", "LHFFFSD", "LHFFFSD", "LSSSSSD", "DDDDDDD", "LLLLLLD", "LHHHHSD",
                    "LHTTTSD", "LHFTFSD", "LHFFFSD", "LSSSSSD", "DDDDDDD"}));
}

TEST_F(ScrollPaint, PressedPageAndDisabledWindow) {
    TScrollInfoState st = State(0, 9, 5, 5);
    TScrollBarLayout l = ScrollBarGeometry(Rect(0, 0, 7, 26), true, st, kSmall);
    {
        TSurface s(7, 26);
        // Holding spPageUp should darken only the area between the up arrow and the thumb.
        PaintScrollBar(s.Dc, l, true, st, {TScrollBarPart::spPageUp, TScrollBarPart::spNone, true});
        std::string p = s.Picture(Legend());
        // Each picture row is 7 letters and a newline, 8 characters, so offset 7 * 8 with 6 rows
        // picks out rows 7..12, the page-up area from the arrow's end at 7 to the thumb at 13.
        EXPECT_EQ(p.substr(7 * 8, 6 * 8),
                  Rows({"DDDDDDD", "DDDDDDD", "DDDDDDD", "DDDDDDD", "DDDDDDD", "DDDDDDD"}))
            << "the held page area darkens";
    }
    TSurface s(7, 26);
    // With the last field false the track rows 7..18 are all B, where the thumb stood before.
    PaintScrollBar(s.Dc, l, true, st, {TScrollBarPart::spNone, TScrollBarPart::spNone, false});
    // Disabled: embossed glyphs (shadow, highlight one pixel down-right), no thumb.
    EXPECT_EQ(s.Picture(Legend()),
              Rows({"LLLLLLD", "LHHHHSD", "LHFSFSD", "LHSSSSD", "LHFHHHD", "LSSSSSD", "DDDDDDD",
                    "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB",
                    "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "BBBBBBB", "LLLLLLD", "LHHHHSD",
                    "LHSSSSD", "LHFSHHD", "LHFFHSD", "LSSSSSD", "DDDDDDD"}));
}

namespace {
// gThemed collects one entry for each part the hook is asked to draw; gThemeAnswer is what the
// hook then answers.
std::vector<std::string> gThemed;
bool gThemeAnswer = true;
bool RecordingTheme(const TScrollBarPartPaint& p) {
    // Indexed by int(p.Part), so the table follows the order of TScrollBarPart from value 0.
    static const char* names[] = {"box", "lineup", "pageup", "thumb", "pagedown", "linedown"};
    // Each entry reads part@top-bottom with optional flags, as in "thumb@7-13+pressed".
    gThemed.push_back(std::string(names[int(p.Part)]) + "@" + std::to_string(p.Rect.Top) + "-" +
                      std::to_string(p.Rect.Bottom) + (p.Pressed ? "+pressed" : "") +
                      (p.Disabled ? "+disabled" : ""));
    return gThemeAnswer;
}
} // namespace

TEST_F(ScrollPaint, ThemeHookDrawsEveryPartOrLeavesTheBarClassic) {
    // Position 0 puts the thumb at 7..13, so the page-up area is empty, 7-7, and page-down runs
    // 13..19.
    TScrollInfoState st = State(0, 9, 5, 0);
    // Only the up arrow is disabled, so +disabled appears on lineup alone.
    st.Enable(ESB_DISABLE_UP);
    TScrollBarLayout l = ScrollBarGeometry(Rect(0, 0, 7, 26), true, st, kSmall);
    SetScrollBarThemeProc(&RecordingTheme);
    gThemed.clear();
    gThemeAnswer = true;
    TSurface s(7, 26);
    PaintScrollBar(s.Dc, l, true, st, {TScrollBarPart::spThumb, TScrollBarPart::spNone, true});
    // When the hook answers true, the painter hands it the five parts of the bar in order from top
    // to bottom.
    EXPECT_EQ(gThemed, (std::vector<std::string>{"lineup@0-7+disabled", "pageup@7-7", "thumb@7-13+pressed",
                                                 "pagedown@13-19", "linedown@19-26"}));
    EXPECT_EQ(s.Picture(Legend()).find_first_not_of(".\n"), std::string::npos) << "nothing classic drawn";

    gThemed.clear();
    gThemeAnswer = false; // the style engine is off
    // A false first answer ends the hook calls, and classic painting follows, its first row the up
    // arrow's light top edge.
    PaintScrollBar(s.Dc, l, true, st, {});
    EXPECT_EQ(gThemed.size(), 1u) << "asked once";
    EXPECT_EQ(s.Picture(Legend()).substr(0, 8), "LLLLLLD\n") << "then classic";
}

// ---- tracking -------------------------------------------------------------------------------

namespace {

// An owner that logs each request and moves the position as a window would.
struct TrackerEnv : ControlEnv {
    // Range 0..99 with page 10 gives MaxPos 90.
    TScrollInfoState S = State(0, 99, 10, 0);
    HWND Owner = 0;
    std::vector<std::string> Requests;
    TScrollBarTracker Tracker;
    const TRect Bar = Rect(0, 0, 16, 100);
    void SetUp() override {
        ControlEnv::SetUp();
        // The owner logs each WM_VSCROLL by name and then moves S the way a window would;
        // SB_THUMBTRACK is only logged, so during a drag Pos changes only when the final position
        // arrives.
        Owner = AllocateHWnd([this](TMessage& m) {
            if (m.Msg != WM_VSCROLL) return;
            // Indexed by the request code, from SB_LINEUP at 0 to SB_ENDSCROLL at 8.
            static const char* names[] = {"lineup", "linedown", "pageup", "pagedown", "position",
                                          "track",  "top",      "bottom", "end"};
            UINT code = LoWord(m.WParam);
            std::string e = names[code];
            // Only the thumb codes carry a position, in the high word of WParam.
            if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
                e += ":" + std::to_string(HiWord(m.WParam));
            Requests.push_back(e);
            int page = int(S.Page());
            if (code == SB_LINEUP) S.SetPos(S.Pos() - 1);
            if (code == SB_LINEDOWN) S.SetPos(S.Pos() + 1);
            if (code == SB_PAGEUP) S.SetPos(S.Pos() - page);
            if (code == SB_PAGEDOWN) S.SetPos(S.Pos() + page);
            if (code == SB_THUMBPOSITION) S.SetPos(HiWord(m.WParam));
        });
    }
    void TearDown() override {
        // The tracker is cancelled before the owner handle it sends to is released.
        Tracker.Cancel();
        DeallocateHWnd(Owner);
        ControlEnv::TearDown();
    }
    // x 8 lies inside the 16 pixel wide bar; requests go to Owner as WM_VSCROLL.
    bool Down(int y) { return Tracker.MouseDown({8, y}, Bar, true, S, {Owner, WM_VSCROLL, 0}, kMetrics); }
    // Advances the virtual clock, then processes messages so that repeat timers due by then run.
    void Wait(int ms) {
        Clock.Advance(ms);
        Application().ProcessMessages();
    }
    size_t Count(const std::string& what) const {
        return size_t(std::count(Requests.begin(), Requests.end(), what));
    }
};

} // namespace

TEST_F(TrackerEnv, HeldArrowStepsAtOnceThenAfterThePauseThenAtTheRate) {
    // y 95 falls on the down arrow, 84..100; the first request goes out on the press itself.
    ASSERT_TRUE(Down(95));
    EXPECT_EQ(Requests, (Strings{"linedown"}));
    EXPECT_EQ(Tracker.PressedPart(), TScrollBarPart::spLineDown);
    Wait(249);
    EXPECT_EQ(Requests.size(), 1u) << "still in the first pause (250 ms)";
    Wait(1);
    EXPECT_EQ(Requests.size(), 2u);
    Wait(49);
    EXPECT_EQ(Requests.size(), 2u);
    Wait(1);
    EXPECT_EQ(Requests.size(), 3u) << "then every 50 ms";
    // y 50 is in the page area, not on the arrow that was pressed.
    Tracker.MouseMove({8, 50}); // off the arrow: the repeat holds back
    EXPECT_EQ(Tracker.PressedPart(), TScrollBarPart::spNone);
    Wait(100);
    EXPECT_EQ(Requests.size(), 3u);
    Tracker.MouseMove({8, 90});
    Wait(50);
    EXPECT_EQ(Requests.size(), 4u);
    // Releasing sends the end request and stops the repeat, so waiting 500 ms adds nothing; four
    // line steps leave Pos at 4.
    Tracker.MouseUp({8, 90});
    Wait(500);
    EXPECT_EQ(Requests, (Strings{"linedown", "linedown", "linedown", "linedown", "end"}));
    EXPECT_EQ(S.Pos(), 4);
}

TEST_F(TrackerEnv, HeldPageAreaRepeatsUntilTheThumbReachesTheCursor) {
    // Thumb 8 long on a travel of 60 for 90 positions: after each page of 10 it starts at
    // 16 + round(60 * pos / 90): 23, 29, 36, 43, 49, 56, 63, 69, 76.  The cursor at 80 is
    // under the thumb only at 90 (76..84).
    ASSERT_TRUE(Down(80));
    // Twenty waits of 50 ms give 1000 ms: enough for the first step, the 250 ms pause and eight
    // more steps at 50 ms, after which the thumb covers y 80 and the repeat stops.
    for (int i = 0; i < 20; ++i) Wait(50);
    Tracker.MouseUp({8, 80});
    EXPECT_EQ(Count("pagedown"), 9u);
    EXPECT_EQ(S.Pos(), 90);
    EXPECT_EQ(Requests.back(), "end");
}

TEST_F(TrackerEnv, ThumbDragTracksThenReportsThePositionAndEnds) {
    ASSERT_TRUE(Down(20)); // the thumb covers 16..24; grabbed 4 pixels in
    EXPECT_TRUE(Requests.empty()) << "a press on the thumb sends nothing yet";
    // The grab offset of 4 puts the thumb start at 50 - 4 = 46, an offset of 30 on the 60 pixel
    // travel, and 30 * 90 / 60 = 45.
    Tracker.MouseMove({8, 50});  // thumb at 46: 30 of 60 pixels
    Tracker.MouseMove({30, 50}); // across the bar only: the same position
    EXPECT_EQ(S.TrackPos(), 45);
    EXPECT_EQ(S.Pos(), 0) << "the owner moves the position, the bar only tracks";
    // y 300 carries the thumb past the track's end, so the position clamps at 90; holding still
    // for 1000 ms adds no request.
    Tracker.MouseMove({8, 300});
    Wait(1000);
    Tracker.MouseUp({8, 300});
    // Each move that changes the track position sends one track request; the release sends the
    // final position, which the owner applies, and then end.
    EXPECT_EQ(Requests, (Strings{"track:45", "track:90", "position:90", "end"}));
    EXPECT_EQ(S.Pos(), 90);
    EXPECT_FALSE(S.Tracking());
}

TEST_F(TrackerEnv, DisabledArrowsAndEmptyPlacesDoNotTrack) {
    S.Enable(ESB_DISABLE_UP);
    // y 3 is on the up arrow, which is disabled.
    EXPECT_FALSE(Down(3));
    S.Enable(ESB_DISABLE_BOTH);
    EXPECT_FALSE(Down(50)) << "no thumb, no page areas";
    EXPECT_FALSE(Tracker.MouseDown({40, 50}, Bar, true, S, {Owner, WM_VSCROLL, 0}, kMetrics)) << "outside";
    Wait(500);
    // Refused presses start no repeat, so waiting sends nothing.
    EXPECT_TRUE(Requests.empty());
    EXPECT_FALSE(Tracker.Active());
}

// ---- the bars of a window -------------------------------------------------------------------

namespace {

// A window frame 100 x 80 at (2, 2) with bars of 17: the vertical one along x 85..102, the
// horizontal one along y 65..82, the size box where they meet.
struct WindowBarsEnv : ControlEnv {
    TWindowScrollBars Bars;
    HWND Owner = 0;
    std::vector<std::string> Requests;
    const TRect Frame = Rect(2, 2, 102, 82);
    void SetUp() override {
        ControlEnv::SetUp();
        Owner = AllocateHWnd([this](TMessage& m) {
            // Logs bar, request code and LParam, as in "v:1:0".
            if (m.Msg == WM_VSCROLL || m.Msg == WM_HSCROLL)
                Requests.push_back(std::string(m.Msg == WM_VSCROLL ? "v" : "h") + ":" +
                                   std::to_string(LoWord(m.WParam)) + ":" + std::to_string(m.LParam));
        });
        // Both bars get range 0..99 with page 10, so both have something to scroll and are shown.
        for (int bar : {SB_HORZ, SB_VERT}) Bars.State(bar).SetInfo(Info(SIF_ALL, 0, 99, 10, 0));
    }
    void TearDown() override {
        Bars.Cancel();
        DeallocateHWnd(Owner);
        ControlEnv::TearDown();
    }
};

} // namespace

TEST_F(WindowBarsEnv, PlacesBothBarsAndTheSizeBox) {
    // The vertical bar stops at y 65, where the size box begins, just as the horizontal bar stops
    // at x 85.
    EXPECT_EQ(Bars.BarRect(SB_VERT, Frame), Rect(85, 2, 102, 65));
    EXPECT_EQ(Bars.BarRect(SB_HORZ, Frame), Rect(2, 65, 85, 82));
    EXPECT_EQ(Bars.SizeBoxRect(Frame), Rect(85, 65, 102, 82));
    TRect client = Frame;
    // Both bars are taken out of the client rectangle.
    Bars.ExcludeFrom(client);
    EXPECT_EQ(client, Rect(2, 2, 85, 65));
    const std::pair<TPoint, int> hits[] = {
        {{90, 10}, HTVSCROLL}, {{10, 70}, HTHSCROLL}, {{90, 70}, HTNOWHERE}, {{50, 30}, HTNOWHERE}};
    for (auto [p, hit] : hits) EXPECT_EQ(Bars.HitTest(p, Frame), hit) << p.X << "," << p.Y;

    Bars.State(SB_HORZ).SetInfo(Info(SIF_PAGE, 0, 0, 100, 0)); // nothing left to scroll across
    EXPECT_FALSE(Bars.Shown(SB_HORZ));
    // With the horizontal bar hidden, the vertical one runs to the frame's bottom at 82 and there
    // is no size box.
    EXPECT_EQ(Bars.BarRect(SB_VERT, Frame), Rect(85, 2, 102, 82));
    EXPECT_TRUE(Bars.SizeBoxRect(Frame).IsEmpty());
}

TEST_F(WindowBarsEnv, PressesReachTheWindowAsItsScrollMessages) {
    ASSERT_TRUE(Bars.MouseDown({90, 60}, Frame, Owner)); // the down arrow: y 48..65
    // Each press and release sends the bar's step, code 1, and then the end code 8, with LParam 0.
    Bars.MouseUp({90, 60});
    ASSERT_TRUE(Bars.MouseDown({80, 70}, Frame, Owner)); // the right arrow: x 68..85
    Bars.MouseUp({80, 70});
    EXPECT_FALSE(Bars.MouseDown({90, 70}, Frame, Owner)) << "the size box";
    EXPECT_EQ(Requests, (Strings{"v:1:0", "v:8:0", "h:1:0", "h:8:0"}));
}

TEST_F(WindowBarsEnv, PaintsBothBarsAndTheSizeBox) {
    TDistinctSysColors colors;
    auto legend = EdgeLegend();
    legend.insert({{GetSysColor(COLOR_SCROLLBAR), 'B'}, {GetSysColor(COLOR_BTNTEXT), 'T'}});
    TSurface s(104, 84);
    Bars.Paint(s.Dc, Frame, true);
    std::string row;
    // Colours missing from the legend show as '?', so an unexpected colour shows up in the failed
    // comparison.
    for (int x = 84; x < 103; ++x) row += legend.count(s.At(x, 70)) ? legend[s.At(x, 70)] : '?';
    // Across y 70 from x 84: the right arrow's dark outer ring, the size box (85..101) in face
    // colour, then the frame's edge.
    EXPECT_EQ(row, "D" + std::string(17, 'F') + ".");
    EXPECT_EQ(legend[s.At(85, 2)], 'L') << "the up arrow's corner";
    EXPECT_EQ(legend[s.At(2, 65)], 'L') << "the left arrow's corner";
    EXPECT_EQ(legend[s.At(1, 1)], '.') << "outside the frame";
}
