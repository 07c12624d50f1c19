// SPDX-License-Identifier: MIT
// Splits a fuzz input into a header byte and newline-separated UTF-16 fields; bytes map
// one to one onto U+0000..U+00FF, so "¤" (A4) and the separators are all reachable.
#pragma once

#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zrk::fuzz {

struct TFuzzInput {
    std::uint8_t Mode = 0;
    std::vector<String> Fields;
};

inline TFuzzInput SplitInput(const std::uint8_t* data, size_t size, size_t maxFields) {
    TFuzzInput in;
    in.Fields.emplace_back();
    if (size == 0) {
        in.Fields.resize(maxFields);
        return in;
    }
    in.Mode = data[0];
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && in.Fields.size() < maxFields)
            in.Fields.emplace_back();
        else
            in.Fields.back() += char16_t(data[i]);
    }
    in.Fields.resize(maxFields);
    return in;
}

} // namespace zrk::fuzz
