// SPDX-License-Identifier: MIT
#include "foundation/ZRKObject.h"

#include "platform/classes/TypeInfoBuilder.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKObject, TPersistent, nullptr)

void TZRKObject::EndUpdate(bool notify) {
    // notify fires even if no bracket was open.
    FUpdate = 0;
    if (notify) Change();
}

void TZRKObject::Change() {
    // Tests for exactly 1, the only value BeginUpdate sets.
    if (FUpdate != 1) FOnChange(this);
}

} // namespace zrk
