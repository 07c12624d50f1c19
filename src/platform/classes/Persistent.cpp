// SPDX-License-Identifier: MIT
#include "platform/classes/Persistent.h"

#include "platform/core/Exceptions.h"

namespace zrk {

// Implements the assignment fallback. Assign hands a non-null source to its AssignTo, whose
// default passes the request back to the destination's AssignError. An unhandled pair therefore
// ends in EConvertError naming both classes, and a null source is named "nil".
ZRK_CLASS_IMPL(TPersistent, TObject, nullptr)

void TPersistent::Assign(TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
    String sourceName = source ? source->ClassName() : String(u"nil");
    throw EConvertError(u"Cannot assign a " + sourceName + u" to a " + ClassName());
}

String TPersistent::GetNamePath() const {
    return ClassName();
}

} // namespace zrk
