// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlToken.h"

#include <cstring>

namespace zrk {

TZRKXmlToken::TZRKXmlToken() : FValueBuf(new char16_t[32]), FCapacity(32) {}

// Replaces the buffer with one of the given capacity and keeps the first FLength units; capacity
// must be at least FLength.
void TZRKXmlToken::Grow(int capacity) {
    std::unique_ptr<char16_t[]> buf(new char16_t[size_t(capacity)]);
    if (FLength) std::memcpy(buf.get(), FValueBuf.get(), size_t(FLength) * sizeof(char16_t));
    FValueBuf = std::move(buf);
    FCapacity = capacity;
}

void TZRKXmlToken::AppendText(const char16_t* text, int count) {
    if (count <= 0) return;
    // Growing to half again the needed size keeps appends cheap: 30 units plus 10 more need 40 and
    // get a capacity of 61.
    if (FLength + count > FCapacity) Grow((FLength + count) * 3 / 2 + 1);
    std::memcpy(FValueBuf.get() + FLength, text, size_t(count) * sizeof(char16_t));
    FLength += count;
}

} // namespace zrk
