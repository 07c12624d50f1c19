// SPDX-License-Identifier: MIT
// Hashing and comparing identifiers ignoring ASCII case, for name tables looked up with a
// StringView without building an upper-cased copy.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

struct TNameHash {
    using is_transparent = void;
    size_t operator()(StringView s) const noexcept {
        size_t h = 14695981039346656037ull;
        for (char16_t c : s) {
            if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
            h = (h ^ c) * 1099511628211ull;
        }
        return h;
    }
};

struct TNameEqual {
    using is_transparent = void;
    bool operator()(StringView a, StringView b) const noexcept {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char16_t x = a[i], y = b[i];
            if (x == y) continue;
            if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
            if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
            if (x != y) return false;
        }
        return true;
    }
};

} // namespace zrk
