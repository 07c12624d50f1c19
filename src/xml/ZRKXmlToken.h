// SPDX-License-Identifier: MIT
// A reusable text buffer of the parser's token stack.
#pragma once

#include "platform/core/Types.h"

#include <memory>

namespace zrk {

class TZRKXmlToken {
public:
    TZRKXmlToken();
    void Clear() noexcept { FLength = 0; }
    void AppendChar(char16_t c) {
        // A full buffer of 32 units grows to 49.
        if (FLength == FCapacity) Grow(FLength * 3 / 2 + 1);
        FValueBuf[FLength++] = c;
    }
    void AppendText(const char16_t* text, int count);
    int Length() const noexcept { return FLength; }
    const char16_t* Data() const noexcept { return FValueBuf.get(); }
    // Value copies the text; Data points into the buffer and stays valid only until the next Grow.
    String Value() const { return String(FValueBuf.get(), size_t(FLength)); }
    // n must not exceed the current length; ParseTo uses this to cut the terminator off the end.
    void SetLength(int n) noexcept { FLength = n; }

private:
    void Grow(int capacity);

    std::unique_ptr<char16_t[]> FValueBuf;
    int FLength = 0;
    int FCapacity = 0;
};

} // namespace zrk
