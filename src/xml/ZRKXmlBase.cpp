// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlBase.h"

#include <vector>

namespace zrk {

namespace {
// Objects whose last reference went while another object was being freed.
thread_local std::vector<TZRKXmlBase*> tPending;
thread_local bool tFreeing = false;
} // namespace

void TZRKXmlBase::Release() noexcept {
    if (--FRefCount > 0) return;
    if (tFreeing) {
        tPending.push_back(this);
        return;
    }
    tFreeing = true;
    delete this;
    while (!tPending.empty()) {
        TZRKXmlBase* next = tPending.back();
        tPending.pop_back();
        delete next;
    }
    tFreeing = false;
}

} // namespace zrk
