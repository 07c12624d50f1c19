// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/controls/Backend.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/styles/StyleServices.h"

#include <unistd.h>

#include <chrono>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// A pipe whose read end the loop watches.
struct TPipe {
    // Fd[0] is the read end and Fd[1] is the write end. -1 marks an end that was never opened, so
    // the destructor skips it.
    int Fd[2] = {-1, -1};
    TPipe() {
        if (::pipe(Fd) != 0) throw EOSError(u"pipe", errno);
    }
    ~TPipe() {
        for (int fd : Fd)
            if (fd >= 0) ::close(fd);
    }
    // Knock makes the read end readable. Each knock must be drained by the watch proc, or the
    // descriptor stays readable.
    void Knock() const { ASSERT_EQ(::write(Fd[1], "x", 1), 1); }
    bool Drain() const {
        char c;
        return ::read(Fd[0], &c, 1) == 1;
    }
};

// The fixture records the id of each watch the test adds and removes them in TearDown, before the
// environment is torn down.
struct LoopWatches : ControlEnv {
    std::vector<int> Ids;
    int Watch(int fd, std::function<void()> proc) {
        Ids.push_back(Application().AddLoopWatch(fd, std::move(proc)));
        return Ids.back();
    }
    void TearDown() override {
        for (int id : Ids) Application().RemoveLoopWatch(id);
        ControlEnv::TearDown();
    }
};

TEST_F(LoopWatches, ReadableDescriptorsAreServedByTheLoop) {
    TPipe a, b;
    std::vector<std::string> served;
    Watch(a.Fd[0], [&] {
        a.Drain();
        served.push_back("a");
    });
    int idB = Watch(b.Fd[0], [&] {
        b.Drain();
        served.push_back("b");
    });
    // The loop runs a proc only when its descriptor is readable.
    Application().ProcessMessages();
    EXPECT_TRUE(served.empty()) << "nothing readable, nothing runs";
    b.Knock();
    Application().ProcessMessages();
    EXPECT_EQ(served, (Strings{"b"}));
    Application().RemoveLoopWatch(idB);
    a.Knock();
    b.Knock();
    Application().ProcessMessages();
    EXPECT_EQ(served, (Strings{"b", "a"})) << "a removed watch no longer runs";
    // LoopWatchFds lists the descriptors that are still watched, so b's read end is gone after its
    // removal.
    EXPECT_EQ(Application().LoopWatchFds(), (std::vector<int>{a.Fd[0]}));
}

TEST_F(LoopWatches, AFailingProcIsReportedAndTheLoopGoesOn) {
    TPipe a, b;
    int bRuns = 0;
    Watch(a.Fd[0], [&] {
        a.Drain();
        throw EConvertError(u"bad knock");
    });
    Watch(b.Fd[0], [&] {
        b.Drain();
        ++bRuns;
    });
    a.Knock();
    b.Knock();
    Application().ProcessMessages();
    // The exception is shown as a message box, with a period added to its text. The other watch is
    // still served in the same pass.
    EXPECT_EQ(Boxes, (std::vector<String>{u"bad knock."}));
    EXPECT_EQ(bRuns, 1);
    a.Knock();
    Application().ProcessMessages();
    EXPECT_EQ(Boxes.size(), 2u) << "the watch stays and fails again";
}

TEST_F(LoopWatches, AProcRunningALoopIsNotReentered) {
    TPipe a;
    int depth = 0, maxDepth = 0, runs = 0;
    Watch(a.Fd[0], [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        // While the proc runs, its descriptor is left out of the wait set. The nested
        // ProcessMessages therefore does not call the proc again, even though the pipe has not
        // been drained yet.
        EXPECT_TRUE(Application().LoopWatchFds().empty()) << "its descriptor is not waited on meanwhile";
        Application().ProcessMessages(); // still readable: a modal loop inside the proc
        a.Drain();
        --depth;
    });
    a.Knock();
    Application().ProcessMessages();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(LoopWatches, RejectsBadArguments) {
    // A negative descriptor is rejected, and so is an empty proc.
    EXPECT_THROW(Application().AddLoopWatch(-1, [] {}), EInvalidArgument);
    EXPECT_THROW(Application().AddLoopWatch(0, nullptr), EInvalidArgument);
}

TEST_F(LoopWatches, WaitingWakesForAWatchedDescriptor) {
    TPipe a;
    Watch(a.Fd[0], [&] { a.Drain(); });
    using namespace std::chrono;
    auto t0 = steady_clock::now();
    Backend().WaitEvents(60);
    // With nothing readable, WaitEvents sleeps for the whole timeout. The lower bound of 50 ms
    // allows for timer slack.
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - t0).count(), 50)
        << "nothing readable: it sleeps";
    a.Knock();
    t0 = steady_clock::now();
    Backend().WaitEvents(10000);
    // A readable watched descriptor ends the wait long before the 10 s timeout.
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - t0).count(), 2000) << "readable: it returns";
}

// ---- the style engine's parent background ----------------------------------------------

struct ParentBackground : ControlEnv {};

TEST_F(ParentBackground, StyleEnginePaintsTheParentUnderAControl) {
    // The control layer is started before any form is created.
    Application(); // the control layer has started
    std::unique_ptr<TForm> f(MakeForm(100, 60));
    auto* panel = new TTestWin(f.get(), "P", f.get(), Bounds(0, 0, 100, 60), true);
    panel->SetColor(clRed);
    auto* child = new TTestWin(f.get(), "C", panel, Bounds(10, 10, 30, 20));
    child->SetColor(clBlue);
    f->Show();
    // Pending paints are done first, so the parent has its red background before it is copied.
    TPaintCycle::UpdateAll();
    HBITMAP bmp = CreateBitmap(30, 20, 1, 32, nullptr);
    HDC dc = CreateSurfaceDC(bmp);
    // The bitmap matches the child's 30 by 20 size. Only its left half is requested, so pixel (20,
    // 2) stays outside.
    TRect half{0, 0, 15, 20};
    bool painted = StyleServices().DrawParentBackground(reinterpret_cast<void*>(child->Handle()), dc, &half);
    EXPECT_TRUE(painted);
    EXPECT_EQ(GetPixel(dc, 2, 2), ColorToRGB(clRed)) << "the parent's colour, not the child's";
    EXPECT_NE(GetPixel(dc, 20, 2), ColorToRGB(clRed)) << "outside the rectangle nothing is painted";
    int unknown = 0;
    // A pointer that is not a window handle is refused.
    EXPECT_FALSE(StyleServices().DrawParentBackground(&unknown, dc, nullptr));
    EXPECT_FALSE(StyleServices().DrawParentBackground(reinterpret_cast<void*>(f->Handle()), dc, nullptr))
        << "a form has no parent";
    DeleteDC(dc);
    DeleteObject(bmp);
}

} // namespace
