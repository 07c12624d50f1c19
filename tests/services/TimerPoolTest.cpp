// SPDX-License-Identifier: MIT
#include "platform/controls/Clock.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/Exceptions.h"
#include "services/ZRKApplication.h"
#include "services/ZRKTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zrk;

namespace {

// A handler object whose reaction each test supplies.
class TProbe : public TObject {
public:
    // Optional reaction that runs after the time is recorded; tests use it to remove, add or clear
    // items, or to throw, during a tick.
    std::function<void()> Action;
    std::vector<Int64> Times;
    void Fire(TObject*) {
        // Times are relative to Start. A probe made while the clock reads 10000 records a tick at
        // 10100 as 100.
        Times.push_back(Clock().Milliseconds() - Start);
        if (Action) Action();
    }
    // Wraps Fire as the notify handler given to pool items and timers.
    TNotifyEvent Event() { return TNotifyEvent(this, &TProbe::Fire); }
    Int64 Start = 0;
};

// CountShown is installed as the exception display proc, so reported exceptions are counted and
// their last text is kept, with no box shown.
int GShown = 0;
String GLastShown;
void CountShown(TObject*, const Exception& e) {
    ++GShown;
    GLastShown = e.Message();
}

struct TimerFixture : ::testing::Test {
    // Virtual clock starting at 10000 ms; once SetClock installs it, every timer reads its time
    // from it.
    TManualClock clock{10000};
    std::unique_ptr<TZRKApplication> app;
    void SetUp() override {
        SetClock(&clock);
        TZRKApplicationSetup setup;
        // No instance check, so no channel is opened for these tests.
        setup.CheckInstance = false;
        app = std::make_unique<TZRKApplication>(nullptr, setup);
        // GShown is global and must start at zero in every test.
        GShown = 0;
        TZRKApplication::SetShowExceptionProc(&CountShown);
    }
    void TearDown() override {
        // The application object goes first, with its pool. Then the display proc is reset and the
        // leftover messages are drained without being dispatched, so no tick posted here reaches
        // the next test. The manual clock is uninstalled last.
        app.reset();
        TZRKApplication::SetShowExceptionProc(nullptr);
        TMsg m;
        while (PeekMessage(m)) {
        }
        SetClock(nullptr);
    }
    // Probes are owned by the fixture through unique_ptr, so the returned reference stays valid
    // when `probes` grows.
    TProbe& Probe() {
        probes.push_back(std::make_unique<TProbe>());
        probes.back()->Start = clock.Milliseconds();
        return *probes.back();
    }
    // Steps the virtual clock to each due tick, so ticks arrive at their exact times.
    void Advance(Int64 ms) {
        // Each round dispatches what is queued, then jumps the clock to the next due tick. With a
        // 50 ms pool at 10000 and Advance(100), the clock goes to 10050 and that tick fires, then
        // 10100 and that one fires, then 10150 lies past the end and the loop stops.
        Int64 end = clock.Milliseconds() + ms;
        for (;;) {
            TMsg m;
            while (PeekMessage(m)) DispatchMessage(m);
            Int64 due = NextTimerDue();
            // A negative due time, or one after `end`, ends the stepping.
            if (due < 0 || due > end) break;
            // max keeps the clock from running backwards when a due time is already in the past.
            clock.Set(std::max(due, clock.Milliseconds()));
        }
        // The clock is then moved to the exact end, and what that move makes due is dispatched.
        clock.Set(end);
        TMsg m;
        while (PeekMessage(m)) DispatchMessage(m);
    }
    std::vector<std::unique_ptr<TProbe>> probes;
};

using Times = std::vector<Int64>;

} // namespace

// On a 50 ms pool, an item of 100 fires on every second tick. An item of 150 with a call count of
// 3 fires at 150, 300 and 450, then stops. ActiveTimers counts only enabled items, so the result
// is 1.
TEST_F(TimerFixture, PoolFiresItemsOnMultiplesOfItsTickAndHonoursCallCount) {
    TZRKTimerPool pool(nullptr, 50);
    TProbe& every100 = Probe();
    TProbe& three = Probe();
    pool.AddTimer(1, 100, every100.Event());
    pool.AddTimerExt(2, 150, 3, true, three.Event());
    EXPECT_TRUE(pool.Active());
    Advance(600);
    EXPECT_EQ(every100.Times, (Times{100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(three.Times, (Times{150, 300, 450}));
    ASSERT_NE(pool.GetTimer(2), nullptr); // stays registered, disabled
    EXPECT_FALSE(pool.GetTimer(2)->Enabled());
    EXPECT_EQ(pool.GetTimer(2)->Counter(), 3);
    EXPECT_EQ(pool.ActiveTimers(), 1);
}

// An item without its own handler is served by the pool's OnTimer, with its identifier and a
// running counter: 1 at 50 ms and 2 at 100 ms.
TEST_F(TimerFixture, PoolEventServesItemsWithoutHandler) {
    struct TSink : TObject {
        std::vector<std::pair<Word, int>> Calls;
        void OnTick(TObject*, Word ident, int counter) { Calls.push_back({ident, counter}); }
    } sink;
    TZRKTimerPool pool(nullptr, 50);
    pool.OnTimer = TZRKTimerPoolEvent(&sink, &TSink::OnTick);
    EXPECT_TRUE(pool.HasTimerProc());
    pool.AddTimer(7, 50, nullptr);
    Advance(100);
    EXPECT_EQ(sink.Calls, (std::vector<std::pair<Word, int>>{{7, 1}, {7, 2}}));
}

// During the tick at 100, item 2 removes item 3 before item 3's turn in the list, so item 3 never
// fires. Item 1 removes itself on its first tick at 50. Items 2 and 4 remain, at indexes 0 and 1.
TEST_F(TimerFixture, HandlerRemovingItselfOrALaterItemDuringATick) {
    TZRKTimerPool pool(nullptr, 50);
    TProbe& self = Probe();
    TProbe& remover = Probe();
    TProbe& victim = Probe();
    TProbe& survivor = Probe();
    self.Action = [&] { pool.RemoveTimer(1); };
    remover.Action = [&] { pool.RemoveTimer(3); };
    pool.AddTimer(1, 50, self.Event());
    pool.AddTimer(2, 100, remover.Event());
    pool.AddTimer(3, 100, victim.Event()); // due in the same tick as its remover, but later in the list
    pool.AddTimer(4, 100, survivor.Event());
    Advance(300);
    EXPECT_EQ(self.Times, (Times{50}));
    EXPECT_EQ(remover.Times, (Times{100, 200, 300}));
    EXPECT_TRUE(victim.Times.empty());
    EXPECT_EQ(survivor.Times, (Times{100, 200, 300}));
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.IndexOf(1), -1);
    EXPECT_EQ(pool.IndexOf(4), 1);
}

TEST_F(TimerFixture, HandlerAddingAndClearingDuringATick) {
    TZRKTimerPool pool(nullptr, 50);
    TProbe& adder = Probe();
    TProbe& added = Probe();
    adder.Action = [&] {
        if (pool.IndexOf(9) < 0) pool.AddTimer(9, 50, added.Event());
    };
    // With a call count of 1, the adder fires only at 50. Item 9, added during that tick, first
    // runs at 100, where it clears the pool, leaving it empty and inactive.
    pool.AddTimerExt(1, 50, 1, true, adder.Event());
    Advance(50);
    EXPECT_EQ(adder.Times, (Times{50}));
    EXPECT_TRUE(added.Times.empty()); // not in the snapshot of the tick that added it
    added.Action = [&] { pool.ClearTimers(); };
    Advance(200);
    EXPECT_EQ(added.Times.size(), 1u);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_FALSE(pool.Active());
}

// Item 1 throws on every tick, but item 2 still fires on each of the three ticks, and every
// failure is reported separately.
TEST_F(TimerFixture, RaisingHandlerIsReportedOncePerTickAndTicksGoOn) {
    TZRKTimerPool pool(nullptr, 50);
    TProbe& bad = Probe();
    TProbe& good = Probe();
    bad.Action = [] { throw EInvalidOperation(u"tick failed"); };
    pool.AddTimer(1, 50, bad.Event());
    pool.AddTimer(2, 50, good.Event());
    Advance(150);
    EXPECT_EQ(bad.Times.size(), 3u);
    EXPECT_EQ(good.Times, (Times{50, 100, 150}));
    EXPECT_EQ(GShown, 3);
    EXPECT_EQ(GLastShown, u"tick failed");
    EXPECT_EQ(pool.TickCounter(), 4);
}

// A thrown int is reported with a fixed text, while a std::exception is reported with its own
// message. Advance(100) covers the ticks at 100 and 150, and only the one at 100 throws.
TEST_F(TimerFixture, AnyThrownValueIsReportedAndThePoolKeepsTicking) {
    TZRKTimerPool pool(nullptr, 50);
    TProbe& bad = Probe();
    TProbe& good = Probe();
    int round = 0;
    bad.Action = [&] {
        if (++round == 1) throw 42;
        if (round == 2) throw std::runtime_error("plain failure");
    };
    pool.AddTimer(1, 50, bad.Event());
    pool.AddTimer(2, 50, good.Event());
    Advance(50);
    EXPECT_EQ(GShown, 1);
    EXPECT_EQ(GLastShown, u"Unknown exception in a timer handler");
    Advance(100);
    EXPECT_EQ(GShown, 2);
    EXPECT_EQ(GLastShown, u"plain failure");
    EXPECT_EQ(bad.Times, (Times{50, 100, 150}));
    EXPECT_EQ(good.Times, (Times{50, 100, 150}));
}

// A duplicate identifier raises EListError, whose message keeps its format placeholder. Intervals
// that are not positive multiples of the 50 ms tick are rejected, 0 included. A pool with a
// minimum of 0 cannot be built.
TEST_F(TimerFixture, PoolRejectsBadIdentsIntervalsAndMinimum) {
    TZRKTimerPool pool(nullptr, 50);
    pool.AddTimer(1, 100, nullptr);
    try {
        pool.AddTimer(1, 100, nullptr);
        FAIL() << "duplicate identifier accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (%d)");
    }
    for (Word bad : {Word(0), Word(25), Word(75), Word(120)}) {
        try {
            pool.AddTimer(2, bad, nullptr);
            ADD_FAILURE() << "interval " << bad << " accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"Interval not compatible with MinInterval property!");
        }
    }
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_THROW(TZRKTimerPool(nullptr, 0), EInvalidArgument);
    pool.SetMinInterval(10); // ignored outside loading and design
    EXPECT_EQ(pool.MinInterval(), 50);
}

TEST_F(TimerFixture, ItemSetters) {
    TZRKTimerPool pool(nullptr, 50);
    pool.AddTimer(1, 100, nullptr);
    TZRKTimerItem& item = *pool.GetTimer(1);
    // HitValue is the interval in ticks: 100 / 50 = 2. After SetInterval(0) the interval becomes
    // the 50 ms minimum and HitValue becomes 1.
    EXPECT_EQ(item.HitValue(), 2);
    item.SetInterval(70); // not a multiple: ignored
    EXPECT_EQ(item.Interval(), 100);
    item.SetInterval(0);
    EXPECT_EQ(item.Interval(), 50);
    EXPECT_EQ(item.HitValue(), 1);
    // Any negative call count is stored as -1. A count of 0 disables the item and keeps it from
    // being enabled again.
    item.SetCallCount(-7);
    EXPECT_EQ(item.CallCount(), -1);
    item.SetCallCount(0);
    EXPECT_FALSE(item.Enabled());
    item.SetEnabled(true); // refused while the call count is 0
    EXPECT_FALSE(item.Enabled());
    item.SetCallCount(2);
    item.SetEnabled(true);
    EXPECT_TRUE(item.Enabled());
}

// TimerSlots identifiers from 0xFD01 to 0xFDFA, 250 in all, are handed out. When none is left,
// AddTimer returns 0 and a global TZRKTimer throws instead. After 0xFD05 is freed, it is the
// identifier handed out again.
TEST_F(TimerFixture, SharedPoolHasExactly250Identifiers) {
    std::vector<Word> ids;
    for (int i = 0; i < TZRKApplication::TimerSlots; ++i) ids.push_back(app->AddTimer(50, nullptr));
    EXPECT_EQ(ids.front(), 0xFD01);
    EXPECT_EQ(ids.back(), 0xFDFA);
    EXPECT_EQ(app->AddTimer(50, nullptr), 0);
    EXPECT_EQ(app->Timers().Count(), 250);
    try {
        TZRKTimer timer(100, nullptr, true, true);
        FAIL() << "a global timer started without a free identifier";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), u"Not enough timers available");
    }
    // Only identifiers from the table are removed through the application object.
    app->RemoveTimer(0xFDFB);
    app->RemoveTimer(0xFD00);
    EXPECT_EQ(app->Timers().Count(), 250);
    app->RemoveTimer(0xFD05);
    EXPECT_EQ(app->Timers().Count(), 249);
    EXPECT_EQ(app->AddTimer(100, nullptr), 0xFD05);
}

TEST_F(TimerFixture, RemoveTimerIgnoresIdentifiersOutsideTheTable) {
    // Registered on the pool directly, just below and just above the table 0xFD01..0xFDFA.
    for (Word outside : {Word(5), Word(0xFD00), Word(0xFDFB)}) {
        // The identifiers are added to the pool directly. The application object's RemoveTimer
        // leaves them alone, so they are still found afterwards.
        app->Timers().AddTimer(outside, 50, nullptr);
        app->RemoveTimer(outside);
        EXPECT_GE(app->Timers().IndexOf(outside), 0) << outside;
    }
    Word id = app->AddTimer(50, nullptr);
    app->RemoveTimer(id);
    app->RemoveTimer(id); // a second removal is harmless
    // The three outside items remain, and the identifier from the table is gone after its first
    // removal.
    EXPECT_EQ(app->Timers().Count(), 3);
}

TEST(ZRKTimer, GlobalIntervalRounding) {
    struct Row {
        Word in, out;
    } rows[] = {{0, 50},    {1, 50},        {50, 50},       {51, 100},     {120, 150},
                {150, 150}, {65500, 65500}, {65501, 65500}, {65535, 65500}};
    // Global intervals are rounded up to a multiple of 50, with a minimum of 50 and a cap of
    // 65500: 51 becomes 100, 120 becomes 150, and 65501 becomes 65500.
    for (auto r : rows) EXPECT_EQ(TZRKTimer::GlobalInterval(r.in), r.out) << r.in;
}

TEST_F(TimerFixture, GlobalTimerAt120RunsAt150) {
    TProbe& probe = Probe();
    // A global-mode timer is an item in the application object's pool, so 120 runs at 150: ticks
    // come at 150, 300 and 450.
    TZRKTimer timer(120, probe.Event(), true, true);
    EXPECT_NE(timer.TimerID(), 0);
    Advance(450);
    EXPECT_EQ(probe.Times, (Times{150, 300, 450}));
    timer.SetInterval(130); // rounds to the same 150
    EXPECT_EQ(app->GetTimer(timer.TimerID())->Interval(), 150);
    probe.Times.clear();
    Advance(300);
    // Rounding 130 gives the same 150, and ticks go on from 450 to 600 and 750. After the change
    // to 200, only the spacing is checked.
    EXPECT_EQ(probe.Times, (Times{600, 750}));
    timer.SetInterval(200);
    probe.Times.clear();
    Advance(600);
    ASSERT_EQ(probe.Times.size(), 3u);
    EXPECT_EQ(probe.Times[1] - probe.Times[0], 200);
    EXPECT_EQ(probe.Times[2] - probe.Times[1], 200);
}

TEST_F(TimerFixture, GlobalTimerEnableModeAndRelease) {
    TProbe& probe = Probe();
    // Made disabled: the item is registered but does not fire until SetEnabled(true) at 300, which
    // gives ticks at 400 and 500.
    auto timer = std::make_unique<TZRKTimer>(100, probe.Event(), false, true);
    Word id = timer->TimerID();
    ASSERT_NE(app->GetTimer(id), nullptr);
    EXPECT_FALSE(app->GetTimer(id)->Enabled());
    Advance(300);
    EXPECT_TRUE(probe.Times.empty());
    timer->SetEnabled(true);
    Advance(200);
    EXPECT_EQ(probe.Times, (Times{400, 500}));
    // Outside global mode the timer keeps its 100 ms period on a timer of its own, and its
    // identifier reads 0.
    timer->SetGlobalMode(false); // leaves the pool, runs on its own timer
    EXPECT_EQ(app->GetTimer(id), nullptr);
    EXPECT_EQ(timer->TimerID(), 0);
    probe.Times.clear();
    Advance(200);
    EXPECT_EQ(probe.Times, (Times{600, 700}));
    timer->SetGlobalMode(true);
    id = timer->TimerID();
    // Going back to global mode takes a new identifier, and destroying the timer removes its item,
    // leaving the pool empty.
    timer.reset();
    EXPECT_EQ(app->GetTimer(id), nullptr);
    EXPECT_EQ(app->Timers().Count(), 0);
}

TEST_F(TimerFixture, OwnTimerChangesIntervalAndMayBeFreedInItsTick) {
    TProbe& probe = Probe();
    // An own-mode timer at 300. After SetInterval(100) at 600, it fires at 700 and 800, and it is
    // deleted inside its fourth call without anything failing, leaving no platform timer behind.
    TZRKTimer* timer = new TZRKTimer(300, probe.Event(), true, false);
    Advance(600);
    EXPECT_EQ(probe.Times, (Times{300, 600}));
    timer->SetInterval(100);
    probe.Action = [&] {
        if (probe.Times.size() == 4) delete timer;
    };
    Advance(500);
    EXPECT_EQ(probe.Times, (Times{300, 600, 700, 800}));
    EXPECT_EQ(TimerCount(), 0);
}

// Once its application object is gone, the timer's identifier can be handed to someone else.
// Destroying the old timer must not remove the new owner's item.
TEST_F(TimerFixture, GlobalTimerOutlivingItsApplicationObject) {
    auto timer = std::make_unique<TZRKTimer>(100, nullptr, true, true);
    Word id = timer->TimerID();
    app.reset(); // its pool and items go with it
    TZRKApplicationSetup setup;
    setup.CheckInstance = false;
    app = std::make_unique<TZRKApplication>(nullptr, setup);
    ASSERT_EQ(app->AddTimer(100, nullptr), id); // the same identifier, now someone else's
    timer.reset();
    EXPECT_NE(app->GetTimer(id), nullptr);
}
