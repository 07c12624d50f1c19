// SPDX-License-Identifier: MIT
#include "platform/controls/Clock.h"
#include "platform/controls/WindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zrk;

namespace {

// A manual clock, starting at 1000 ms, drives timers, the tick count and the performance counter.
// TearDown drains the queue without dispatching, so leftovers never reach the next test. Then it
// uninstalls the clock.
struct ClockFixture : ::testing::Test {
    TManualClock clock{1000};
    void SetUp() override { SetClock(&clock); }
    void TearDown() override {
        TMsg m;
        while (PeekMessage(m)) {
        }
        SetClock(nullptr);
    }
    // Steps the virtual clock to each due tick so that ticks arrive at their exact times.
    void Advance(Int64 ms) {
        // Starting at 1000 with a 300 ms timer, Advance(550) ends at 1550. It stops at 1300, where
        // the handler changes the interval to 100, then at 1400 and 1500. The next due time, 1600,
        // is past the end, so the loop stops.
        Int64 end = clock.Milliseconds() + ms;
        for (;;) {
            TMsg m;
            while (PeekMessage(m)) DispatchMessage(m);
            Int64 due = NextTimerDue();
            if (due < 0 || due > end) break;
            // A timer that is already overdue would set the clock back; max keeps it from moving
            // backwards.
            clock.Set(std::max(due, clock.Milliseconds()));
        }
        clock.Set(end);
        TMsg m;
        while (PeekMessage(m)) DispatchMessage(m);
    }
};

} // namespace

TEST(Messages, FixedNumbersAndCoordinates) {
    EXPECT_EQ(WM_PAINT, 0x000Fu);
    EXPECT_EQ(WM_MOUSEWHEEL, 0x020Au);
    EXPECT_EQ(CM_MOUSEENTER, 0xB013u);
    // X and y are packed as signed values, so -5 comes back unchanged.
    LPARAM l = MakeLParam(-5, 300);
    EXPECT_EQ(GetXLParam(l), -5);
    EXPECT_EQ(GetYLParam(l), 300);
}

// SendMessage runs the handler at once and returns m.Result. PostMessage only queues. So "b:enter"
// comes from inside a's handler, and "b:posted" comes only when the queue is pumped.
TEST_F(ClockFixture, PostedMessageArrivesAfterEverythingTheHandlerSends) {
    std::vector<std::string> log;
    HWND b = 0;
    HWND a = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_SETFOCUS) {
            PostMessage(b, WM_USER + 1);
            SendMessage(b, CM_ENTER);
            log.push_back("a:setfocus-end");
        }
    });
    b = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == CM_ENTER) log.push_back("b:enter");
        if (m.Msg == WM_USER + 1) log.push_back("b:posted");
        m.Result = 7;
    });
    EXPECT_EQ(SendMessage(b, WM_NULL), 7);
    SendMessage(a, WM_SETFOCUS);
    log.push_back("after-send");
    TMsg m;
    while (PeekMessage(m)) DispatchMessage(m);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "a:setfocus-end", "after-send", "b:posted"}));
    DeallocateHWnd(a);
    DeallocateHWnd(b);
}

// The posted message is still queued when its window is freed. It is dropped at dispatch, and a
// later handle never takes the dead one's value.
TEST_F(ClockFixture, DeadHandlesAreNotReusedAndDropMessages) {
    int calls = 0;
    HWND a = AllocateHWnd([&](TMessage&) { ++calls; });
    EXPECT_TRUE(PostMessage(a, WM_USER));
    DeallocateHWnd(a);
    HWND b = AllocateHWnd([&](TMessage&) { ++calls; });
    EXPECT_NE(a, b);
    EXPECT_FALSE(PostMessage(a, WM_USER));
    EXPECT_EQ(SendMessage(a, WM_USER), 0);
    TMsg m;
    while (PeekMessage(m)) DispatchMessage(m);
    EXPECT_EQ(calls, 0);
    DeallocateHWnd(b);
}

TEST_F(ClockFixture, PurgeDropsOnlyMouseMessagesOfTheWindow) {
    std::vector<UINT> got;
    HWND a = AllocateHWnd([&](TMessage& m) { got.push_back(m.Msg); });
    HWND b = AllocateHWnd([&](TMessage& m) { got.push_back(m.Msg + 0x10000); });
    PostMessage(a, WM_MOUSEMOVE);
    PostMessage(a, WM_MOUSEHWHEEL);
    PostMessage(a, WM_KEYDOWN);
    PostMessage(b, WM_LBUTTONDOWN);
    // Only a's mouse move and horizontal wheel go. Its key message and b's button message stay.
    PurgeMouseMessages(a);
    TMsg m;
    while (PeekMessage(m)) DispatchMessage(m);
    EXPECT_EQ(got, (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN + 0x10000}));
    PostMessage(b, WM_MOUSEMOVE);
    // Handle 0 purges b's mouse move as well, leaving the queue empty.
    PurgeMouseMessages(0);
    EXPECT_FALSE(PeekMessage(m));
    DeallocateHWnd(a);
    DeallocateHWnd(b);
}

TEST_F(ClockFixture, IntervalChangeWhileRunningGivesExactTickTimes) {
    // An auto-repeat: first tick after 300 ms, then every 100 ms.
    std::vector<Int64> ticks;
    HWND w = 0;
    w = AllocateHWnd([&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        ticks.push_back(clock.Milliseconds());
        // Calling SetTimer with the same id replaces the 300 ms interval with 100 ms, timed from
        // this tick.
        if (ticks.size() == 1) SetTimer(w, 1, 100);
    });
    ASSERT_EQ(SetTimer(w, 1, 300), 1u);
    Advance(550);
    EXPECT_EQ(ticks, (std::vector<Int64>{1300, 1400, 1500}));
    EXPECT_TRUE(KillTimer(w, 1));
    // A second KillTimer finds no timer and returns false.
    EXPECT_FALSE(KillTimer(w, 1));
    Advance(500);
    EXPECT_EQ(ticks.size(), 3u);
    DeallocateHWnd(w);
}

TEST_F(ClockFixture, StalledLoopGetsOneTickNotABurst) {
    int ticks = 0;
    HWND w = AllocateHWnd([&](TMessage& m) { ticks += m.Msg == WM_TIMER; });
    SetTimer(w, 5, 50);
    // Twenty intervals pass unpumped, yet only one WM_TIMER is queued. The next one is due 50 ms
    // after the current time, not on the old schedule.
    clock.Advance(1000); // nothing pumped for 20 intervals
    TMsg m;
    while (PeekMessage(m)) DispatchMessage(m);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(NextTimerDue(), clock.Milliseconds() + 50);
    EXPECT_EQ(SetTimer(0x7FFFFFFF, 1, 10), 0u) << "a dead window gets no timer";
    DeallocateHWnd(w);
    EXPECT_EQ(TimerCount(), 0) << "timers die with their window";
}

TEST_F(ClockFixture, TimerFreedFromItsOwnTickAndKilledTickIsDropped) {
    int ticks = 0;
    HWND w = 0;
    w = AllocateHWnd([&](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        ++ticks;
        // Freeing the window from inside its own tick also removes its timer, so no more ticks
        // arrive in the remaining 100 ms.
        DeallocateHWnd(w);
    });
    SetTimer(w, 1, 10);
    Advance(100);
    EXPECT_EQ(ticks, 1);

    int other = 0;
    HWND v = AllocateHWnd([&](TMessage& m) { other += m.Msg == WM_TIMER; });
    SetTimer(v, 2, 10);
    clock.Advance(10);
    TMsg m;
    // The tick is already in the queue when KillTimer runs. The pump that follows still delivers
    // no WM_TIMER to v.
    ASSERT_TRUE(PeekMessage(m, false));
    EXPECT_EQ(m.Message, UINT(WM_TIMER));
    KillTimer(v, 2);
    while (PeekMessage(m)) DispatchMessage(m);
    EXPECT_EQ(other, 0);
    DeallocateHWnd(v);
}

TEST_F(ClockFixture, QuitComesAfterQueuedMessages) {
    std::vector<UINT> got;
    HWND w = AllocateHWnd([&](TMessage& m) { got.push_back(m.Msg); });
    PostMessage(w, WM_USER);
    PostQuitMessage(3);
    TMsg m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.Message, UINT(WM_USER));
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.Message, UINT(WM_QUIT));
    // WM_QUIT comes after the message posted before it, and it carries the exit code in WParam.
    EXPECT_EQ(m.WParam, 3u);
    EXPECT_FALSE(PeekMessage(m));
    DeallocateHWnd(w);
}

TEST_F(ClockFixture, PerformanceCounterFollowsTheInstalledClock) {
    Int64 c0 = 0, c1 = 0, f = 0;
    QueryPerformanceFrequency(f);
    QueryPerformanceCounter(c0);
    clock.Advance(1500);
    QueryPerformanceCounter(c1);
    // Counts divided by the frequency give seconds, so times 1000 gives the 1500 ms the clock
    // advanced. The tick count is the clock itself: 1000 + 1500.
    EXPECT_EQ((c1 - c0) * 1000 / f, 1500);
    EXPECT_EQ(GetTickCount64(), 2500u);
}
