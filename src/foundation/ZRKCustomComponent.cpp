// SPDX-License-Identifier: MIT
#include "foundation/ZRKCustomComponent.h"

#include "platform/classes/TypeInfoBuilder.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKCustomComponent, TComponent, nullptr)

void TZRKCustomComponent::EndUpdate(bool notify) {
    // Never drops below 0, and notifies only once the outermost bracket closes.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0 && notify) Change();
}

void TZRKCustomComponent::Change() {
    // Suppressed while any bracket is open.
    if (FUpdateCount == 0) FOnChange(this);
}

} // namespace zrk
