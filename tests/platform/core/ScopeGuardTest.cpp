// SPDX-License-Identifier: MIT
#include "platform/core/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zrk;

namespace {

// Changes `state` for the length of the call and puts it back through a guard.
void Borrow(int& state, bool fail, bool keep) {
    int saved = state;
    state = 99;
    // The guard runs the lambda when it is destroyed, either on normal return or while the throw
    // below unwinds; saved is declared before the guard, so it outlives the guard.
    TScopeGuard restore([&] { state = saved; });
    // After Dismiss the lambda never runs, so state keeps 99 whether or not the call throws.
    if (keep) restore.Dismiss();
    if (fail) throw std::runtime_error("inside");
}

} // namespace

TEST(ScopeGuard, PutsTheStateBackOnReturnAndOnException) {
    struct Case {
        bool Fail, Keep;
        int Expected;
    };
    for (Case c :
         {Case{false, false, 7}, Case{true, false, 7}, Case{false, true, 99}, Case{true, true, 99}}) {
        int state = 7;
        if (c.Fail)
            EXPECT_THROW(Borrow(state, true, c.Keep), std::runtime_error);
        else
            Borrow(state, false, c.Keep);
        EXPECT_EQ(state, c.Expected) << "fail " << c.Fail << " keep " << c.Keep;
    }
}

TEST(ScopeGuard, GuardsUnwindInReverseOrder) {
    std::string trace;
    {
        TScopeGuard a([&] { trace += 'a'; });
        TScopeGuard b([&] { trace += 'b'; });
        trace += '-';
    }
    // Guards are destroyed in reverse order of declaration, so b runs before a, and both run after
    // the body's '-'.
    EXPECT_EQ(trace, "-ba");
}
