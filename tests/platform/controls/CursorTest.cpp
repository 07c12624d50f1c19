// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/backends/CursorPictures.h"
#include "platform/controls/Backend.h"

#if __has_include(<SDL.h>)
#include "platform/backends/SdlBackend.h"
// This is defined only when the SDL header can be included, and it gates the loop-wake test below.
#define ZRK_TEST_SDL 1
#endif

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace zrk;
using namespace zrk::test;

namespace {

// For each drag cursor the picture must be at most 32 by 32, hold Width times Height pixels and
// have its hot spot inside the picture on an opaque pixel. Every pixel's alpha must be 0 or 0xFF,
// and the three pictures must differ from one another. Ordinary cursors have no picture.
TEST(CursorPictures, DragCursorsArePicturesWithTheirTipAsHotSpot) {
    const TCursor drags[] = {crDrag, crNoDrop, crMultiDrag};
    for (TCursor c : drags) {
        SCOPED_TRACE(c);
        const TCursorPicture* p = CursorPicture(c);
        ASSERT_NE(p, nullptr);
        ASSERT_GT(p->Width, 0);
        ASSERT_LE(p->Width, 32);
        ASSERT_LE(p->Height, 32);
        ASSERT_EQ(p->Argb.size(), size_t(p->Width) * size_t(p->Height));
        ASSERT_TRUE(p->HotX >= 0 && p->HotX < p->Width && p->HotY >= 0 && p->HotY < p->Height);
        // Pixels are stored row by row, so (HotX, HotY) sits at HotY * Width + HotX. The top byte
        // of each pixel is its alpha.
        EXPECT_EQ(p->Argb[size_t(p->HotY) * p->Width + p->HotX] >> 24, 0xFFu)
            << "the hot spot is on the shape";
        for (std::uint32_t px : p->Argb)
            ASSERT_TRUE((px >> 24) == 0 || (px >> 24) == 0xFF) << "no partial alpha";
    }
    EXPECT_NE(CursorPicture(crDrag)->Argb, CursorPicture(crMultiDrag)->Argb);
    EXPECT_NE(CursorPicture(crDrag)->Argb, CursorPicture(crNoDrop)->Argb);
    EXPECT_NE(CursorPicture(crNoDrop)->Argb, CursorPicture(crMultiDrag)->Argb);
    for (TCursor c : {crDefault, crArrow, crIBeam, crSizeWE, crHandPoint})
        EXPECT_EQ(CursorPicture(c), nullptr) << c;
}

// Cursor ids as the backend records them.
struct Cursors : ControlEnv {
    // The form is held by unique_ptr. A and B have the form as owner and are freed with it.
    std::unique_ptr<TForm> F;
    TTestWin *A = nullptr, *B = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F.reset(MakeForm(200, 100));
        A = new TTestWin(F.get(), "A", F.get(), Bounds(0, 0, 50, 50));
        B = new TTestWin(F.get(), "B", F.get(), Bounds(100, 0, 50, 50));
        // Only A gets its own cursor. B keeps crDefault, which the last check of the first test
        // expects.
        A->SetCursor(crIBeam);
        F->Show();
    }
    void TearDown() override {
        // The screen cursor is cleared before the form is freed, so no override is left for the
        // next test.
        Screen().SetCursor(crDefault);
        F.reset();
        ControlEnv::TearDown();
    }
    // Over moves the mouse to client point (10, 10) of the control, given in screen coordinates.
    static void Over(TControl* c) { TInputManager::Get().MouseMove(At(c, 10, 10)); }
    // Shown reads what the backend is displaying now, not what a control asks for.
    static TCursor Shown() { return Backend().CurrentCursor(); }
};

// A screen cursor other than crDefault wins over every control's cursor and shows without a mouse
// move. Setting crDefault hands the choice back to the control under the mouse.
TEST_F(Cursors, ScreenCursorOverridesUntilReset) {
    Over(A);
    EXPECT_EQ(Shown(), crIBeam);
    Screen().SetCursor(crHourGlass);
    EXPECT_EQ(Shown(), crHourGlass) << "at once, without a mouse move";
    Over(B);
    EXPECT_EQ(Shown(), crHourGlass);
    Over(A);
    EXPECT_EQ(Shown(), crHourGlass);
    Screen().SetCursor(crDefault);
    EXPECT_EQ(Shown(), crIBeam) << "the control under the mouse gets its cursor back";
    Over(B);
    EXPECT_EQ(Shown(), crDefault);
}

TEST_F(Cursors, ControlCursorChangeShowsWhileHovered) {
    Over(A);
    // A change to the cursor of the control under the mouse shows at once. A change to any other
    // control's cursor waits until the mouse reaches that control.
    A->SetCursor(crDrag);
    EXPECT_EQ(Shown(), crDrag);
    B->SetCursor(crNoDrop); // not under the mouse
    EXPECT_EQ(Shown(), crDrag);
    Over(B);
    EXPECT_EQ(Shown(), crNoDrop);
}

#ifdef ZRK_TEST_SDL
// The SDL wait wakes for a loop-watch descriptor (the dummy video driver needs no display).
TEST(SdlLoopWake, WaitReturnsWhenAWatchedDescriptorBecomesReadable) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The backend constructor may throw Exception when SDL cannot start. The test is then skipped
    // instead of failing.
    std::unique_ptr<TSdlBackend> sdl;
    try {
        sdl = std::make_unique<TSdlBackend>();
    } catch (const Exception&) {
        GTEST_SKIP() << "SDL cannot start here";
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The callback reads the single byte, so the descriptor is no longer readable after it is
    // served.
    int id = Application().AddLoopWatch(fds[0], [&] {
        char c;
        (void)::read(fds[0], &c, 1);
    });
    using namespace std::chrono;
    auto t0 = steady_clock::now();
    // With nothing to wake it, the wait should run close to its 80 ms timeout. The 60 ms lower
    // bound leaves room for timer slack.
    sdl->WaitEvents(80);
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - t0).count(), 60) << "nothing to wake it";
    // Events queued while SDL started up are drained here, so they cannot end the next wait early.
    while (sdl->PumpEvents()) {
    }
    // The thread makes the descriptor readable after 50 ms. Against a 10000 ms timeout, finishing
    // under 3000 ms shows the wait was woken rather than timed out.
    std::thread knock([&] {
        std::this_thread::sleep_for(milliseconds(50));
        (void)::write(fds[1], "x", 1);
    });
    t0 = steady_clock::now();
    sdl->WaitEvents(10000);
    auto waited = duration_cast<milliseconds>(steady_clock::now() - t0).count();
    knock.join();
    EXPECT_LT(waited, 3000) << "the readable descriptor woke the wait";
    // The byte is still pending, so serving the watches is expected to report that something ran.
    EXPECT_TRUE(Application().ServeLoopWatches());
    Application().RemoveLoopWatch(id);
    // The backend is freed before both pipe ends are closed.
    sdl.reset();
    ::close(fds[0]);
    ::close(fds[1]);
}
#endif

} // namespace
