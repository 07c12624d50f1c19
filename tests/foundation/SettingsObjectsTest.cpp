// SPDX-License-Identifier: MIT
#include "foundation/ZRKBaseController.h"
#include "foundation/ZRKObject.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zrk;

namespace {
// Records how many notifications arrived and the sender of the last one.
struct Counter : TObject {
    int calls = 0;
    TObject* lastSender = nullptr;
    void Changed(TObject* sender) {
        ++calls;
        lastSender = sender;
    }
};
} // namespace

// TZRKObject keeps a single updating flag: a second BeginUpdate adds nothing, and a Change inside
// the bracket is swallowed.
TEST(ZRKObject, UpdateFlagIsNotACounter) {
    Counter c;
    TZRKObject o(nullptr);
    o.SetOnChange(TNotifyEvent(&c, &Counter::Changed));
    o.Change();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.lastSender, &o);
    o.BeginUpdate();
    o.BeginUpdate();
    o.Change();
    EXPECT_EQ(c.calls, 1);
    // EndUpdate(false) clears the flag without notifying, even though a Change happened inside.
    o.EndUpdate(false); // one EndUpdate ends both brackets
    EXPECT_FALSE(o.IsUpdating());
    EXPECT_EQ(c.calls, 1);
    o.BeginUpdate();
    o.EndUpdate(true); // notifies even when nothing changed inside
    EXPECT_EQ(c.calls, 2);
}

// TZRKCustomComponent counts its brackets: the inner EndUpdate(true) only lowers the count, and
// the outer one notifies.
TEST(ZRKCustomComponent, NestedBracketsNotifyOnceAndUnmatchedEndIsSafe) {
    Counter c;
    TZRKCustomComponent comp(nullptr);
    comp.SetOnChange(TNotifyEvent(&c, &Counter::Changed));
    comp.BeginUpdate();
    comp.BeginUpdate();
    comp.EndUpdate(true);
    EXPECT_EQ(c.calls, 0);
    EXPECT_TRUE(comp.IsUpdating());
    comp.EndUpdate(true);
    EXPECT_EQ(c.calls, 1);
    comp.EndUpdate(true); // without BeginUpdate: stays at 0 and notifies
    EXPECT_EQ(comp.UpdateCount(), 0);
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(comp.getZRKPackage(), 27);
}

namespace {
// A follower whose handler can unregister itself or another link.
struct Follower : TObject {
    std::vector<int>* log = nullptr;
    int id = 0;
    TZRKChangeLink link;
    TZRKChangeLink* victim = nullptr;
    bool dropSelf = false;
    void Changed(TObject* sender) {
        log->push_back(id);
        // The controller passes itself as the sender to each link's handler, as lastSender in the
        // last test shows, and this cast relies on that.
        auto* ctl = static_cast<TZRKBaseController*>(sender);
        if (dropSelf) ctl->UnRegisterChanges(&link);
        if (victim) ctl->UnRegisterChanges(victim);
    }
};
} // namespace

// Four links are registered in order, and each registration records the controller as the link's
// Sender.
TEST(ZRKBaseController, LinksNotifiedInOrderOverASnapshot) {
    std::vector<int> log;
    TZRKBaseController ctl(nullptr);
    Follower f[4];
    for (int i = 0; i < 4; ++i) {
        f[i].log = &log;
        f[i].id = i;
        f[i].link.SetOnChange(TNotifyEvent(&f[i], &Follower::Changed));
        ctl.RegisterChanges(&f[i].link);
        EXPECT_EQ(f[i].link.Sender(), &ctl);
    }
    f[0].dropSelf = true;     // removing itself must not skip link 1
    f[1].victim = &f[2].link; // removing a later link means it is not called
    ctl.Change();
    // Link 0 drops itself and link 1 is still called. Link 1 drops link 2 before its turn, so 2 is
    // skipped and 3 runs; links 1 and 3 stay registered.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(ctl.LinkCount(), 2);
    // Unregistering clears the link's Sender.
    EXPECT_EQ(f[0].link.Sender(), nullptr);
    log.clear();
    // Inside the bracket the controller's Change reaches no link; EndUpdate(true) then notifies
    // the two links that remain.
    ctl.BeginUpdate();
    ctl.Change();
    EXPECT_TRUE(log.empty());
    ctl.EndUpdate(true);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

// First the controller dies before its link and clears the link's Sender, so the later delete
// touches no freed controller. Then the link dies first and leaves the controller's list.
TEST(ZRKBaseController, DestructionOrderIsSafeBothWays) {
    auto* link = new TZRKChangeLink;
    {
        TZRKBaseController ctl(nullptr);
        ctl.RegisterChanges(link);
        // The controller's component style is expected to lack csInheritable.
        EXPECT_FALSE(ctl.ComponentStyle().Contains(TComponentStyleFlag::csInheritable));
    }
    EXPECT_EQ(link->Sender(), nullptr); // the controller let go of it
    delete link;
    TZRKBaseController ctl(nullptr);
    Counter own, follower;
    ctl.SetOnChange(TNotifyEvent(&own, &Counter::Changed));
    {
        TZRKChangeLink scoped;
        scoped.SetOnChange(TNotifyEvent(&follower, &Counter::Changed));
        ctl.RegisterChanges(&scoped);
        EXPECT_EQ(ctl.LinkCount(), 1);
    }
    EXPECT_EQ(ctl.LinkCount(), 0); // a link unregisters itself when it dies
    ctl.Change();
    // The controller's own OnChange still fires after its link has gone.
    EXPECT_EQ(own.calls, 1);
    EXPECT_EQ(follower.calls, 0);
}

// A link follows one controller at a time: registering it with a second one takes it off the
// first, and registering it again adds no second entry.
TEST(ZRKBaseController, ALinkFollowsOneControllerAtATime) {
    Counter follower;
    TZRKBaseController first(nullptr), second(nullptr);
    auto* link = new TZRKChangeLink;
    link->SetOnChange(TNotifyEvent(&follower, &Counter::Changed));
    first.RegisterChanges(link);
    second.RegisterChanges(link);
    second.RegisterChanges(link); // again: still one entry
    EXPECT_EQ(first.LinkCount(), 0);
    EXPECT_EQ(second.LinkCount(), 1);
    EXPECT_EQ(link->Sender(), &second);
    first.Change();
    EXPECT_EQ(follower.calls, 0);
    second.Change();
    EXPECT_EQ(follower.calls, 1);
    EXPECT_EQ(follower.lastSender, &second);
    // Deleting the link must take it out of the controller it follows, so neither Change below
    // reaches the freed object.
    delete link; // must leave no pointer behind in either controller
    EXPECT_EQ(second.LinkCount(), 0);
    first.Change();
    second.Change();
    EXPECT_EQ(follower.calls, 1);
}
