// SPDX-License-Identifier: MIT
// Characters of XML names: a letter or "_" first, then letters, digits, "-", ".", ":" and
// "_" — widened to the name characters of XML 1.0 (fifth edition), so ":" may start a name
// and combining marks and extenders may follow, as conforming documents use them.
#pragma once

#include "platform/core/Unicode.h"

namespace zrk {

inline bool IsXmlNameStartChar(char16_t c) noexcept {
    if (c < 0x80) return c == u'_' || c == u':' || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
    if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
        (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D ||
        (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xDFFF) ||
        (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD))
        return true; // 0xD800..0xDFFF: the halves of characters from U+10000 on
    return IsLetter(c);
}

inline bool IsXmlNameChar(char16_t c) noexcept {
    if (c < 0x80)
        return ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
               c == u'.' || c == u':' || c == u'_';
    return c == 0xB7 || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040 || IsXmlNameStartChar(c) ||
           IsLetterOrDigit(c);
}

} // namespace zrk
