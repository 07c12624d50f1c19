// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlCharacterData.h"

#include "xml/ZRKXmlNameTable.h"

namespace zrk {

String TZRKXmlCharacterData::Text() const {
    // Without whitespace preservation, every character at or below U+0020 is trimmed from both
    // ends. For example, "  ab \n" gives "ab".
    if (PreservesWhiteSpace()) return FData;
    size_t b = 0, e = FData.size();
    while (b < e && FData[b] <= u' ') ++b;
    while (e > b && FData[e - 1] <= u' ') --e;
    return FData.substr(b, e - b);
}

void TZRKXmlCharacterData::SetText(const String& text) {
    // The check runs before the assignment, so text it rejects leaves FData unchanged.
    CheckData(text);
    FData = text;
}

} // namespace zrk
