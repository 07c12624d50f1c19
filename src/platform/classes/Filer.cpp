// SPDX-License-Identifier: MIT
#include "platform/classes/Filer.h"

#include "platform/core/Unicode.h"

namespace zrk {

// Stores suppressed names, which IsSuppressed matches ignoring case with a linear scan.
void TFiler::SuppressProperty(StringView name) {
    FSuppressed.emplace_back(name);
}

bool TFiler::IsSuppressed(StringView name) const {
    for (const String& s : FSuppressed)
        if (SameText(s, name)) return true;
    return false;
}

} // namespace zrk
