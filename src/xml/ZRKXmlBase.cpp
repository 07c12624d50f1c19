// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlBase.h"

#include "xml/ZRKXmlArena.h"

#include <vector>

namespace zrk {

namespace {
// Objects whose last reference went while too many frees were already nested.
thread_local std::vector<TZRKXmlBase*> tPending;
thread_local int tDepth = 0;
// Frees nest (a node frees its children) up to this depth, which keeps the order of frees
// close to the order of allocation; deeper ones are queued and run in a loop, so releasing
// a very deep tree never exhausts the stack.
constexpr int kMaxNestedFrees = 48;
} // namespace

void TZRKXmlBase::Free() noexcept {
    if (TZRKXmlArena* arena = FArena) {
        this->~TZRKXmlBase();
        arena->Release();
    } else {
        delete this;
    }
}

void TZRKXmlBase::LastReleased() noexcept {
    if (tDepth >= kMaxNestedFrees) {
        tPending.push_back(this);
        return;
    }
    ++tDepth;
    Free();
    if (tDepth == 1) {
        while (!tPending.empty()) {
            TZRKXmlBase* next = tPending.back();
            tPending.pop_back();
            next->Free();
        }
    }
    --tDepth;
}

} // namespace zrk
