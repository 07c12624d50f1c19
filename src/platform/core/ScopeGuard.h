// SPDX-License-Identifier: MIT
// Runs an action when the scope ends, whether by return or by exception, so a state that
// was changed for the length of a block is put back in one place instead of twice (once in
// a catch block that rethrows, once after it).  Dismiss() keeps the change.
#pragma once

#include <type_traits>
#include <utility>

namespace zrk {

template <class F> class TScopeGuard {
public:
    explicit TScopeGuard(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
        : FAction(std::move(action)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    // The action runs while a stack may already be unwinding, so it must not throw.
    ~TScopeGuard() {
        if (FActive) FAction();
    }
    void Dismiss() noexcept { FActive = false; }

private:
    F FAction;
    bool FActive = true;
};

template <class F> TScopeGuard(F) -> TScopeGuard<F>;

} // namespace zrk
