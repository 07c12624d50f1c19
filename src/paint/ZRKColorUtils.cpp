// SPDX-License-Identifier: MIT
#include "paint/ZRKColorUtils.h"

#include <algorithm>
#include <cstdint>

namespace zrk {

TColor BlendColor(TColor c1, TColor c2, int i, int n) {
    const TColorRef a = ColorToRGB(c1), b = ColorToRGB(c2);
    if (n <= 0) return TColor(a);
    auto channel = [&](int shift) {
        const std::int64_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        // x + (y - x) * i / n truncated towards zero, in exact integers: the numerator
        // x * n + (y - x) * i over n > 0, which C++ division truncates the same way.
        const std::int64_t v = (x * n + (y - x) * std::int64_t(i)) / n;
        return TColorRef(std::clamp<std::int64_t>(v, 0, 255)) << shift;
    };
    return TColor(channel(0) | channel(8) | channel(16));
}

} // namespace zrk
