// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlBase.h"

#include "xml/ZRKXmlArena.h"

#include <vector>

namespace zrk {

namespace {
// Objects whose last reference went while another object was being freed.
thread_local std::vector<TZRKXmlBase*> tPending;
thread_local bool tFreeing = false;
} // namespace

void TZRKXmlBase::BindArena(TZRKXmlArena* arena) noexcept {
    FArena = arena;
    arena->AddRef();
}

void TZRKXmlBase::Free() noexcept {
    if (TZRKXmlArena* arena = FArena) {
        this->~TZRKXmlBase();
        arena->Release(); // queued: the freeing loop is running
    } else {
        delete this;
    }
}

void TZRKXmlBase::Release() noexcept {
    if (--FRefCount > 0) return;
    if (tFreeing) {
        tPending.push_back(this);
        return;
    }
    tFreeing = true;
    Free();
    while (!tPending.empty()) {
        TZRKXmlBase* next = tPending.back();
        tPending.pop_back();
        next->Free();
    }
    tFreeing = false;
}

} // namespace zrk
