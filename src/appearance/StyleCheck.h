// SPDX-License-Identifier: MIT
// Checks of style text before it is trusted: hex values, bitmap and icon data, and whole
// style files line by line (what `zrktool style check` reports).  Nothing here needs the
// object a style will be applied to, so only what the text itself says is checked: the
// layout of sections and lines, names, and the values of the type names the library knows.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <vector>

namespace zrk {

// Style text from stored bytes: a UTF-8 or UTF-16LE mark is honoured; without one, valid
// UTF-8 is read as UTF-8 and anything else in the ANSI code page.
String ZRKDecodeStyleBytes(std::string_view bytes);

// Pairs of hex digits; false on an odd length or a character that is not a hex digit.
bool ZRKHexToBytes(StringView text, std::string& bytes);

// "" when the bytes are a bitmap file (or an icon file) whose headers, pixel rows and image
// entries all lie inside the data; otherwise what is wrong.
String ZRKCheckBmpData(std::string_view bytes);
String ZRKCheckIcoData(std::string_view bytes);

struct TZRKStyleIssue {
    int Line = 0; // 1-based
    String Message;
};

// Every problem of a style text, in line order.
std::vector<TZRKStyleIssue> ZRKCheckStyleText(StringView text);

} // namespace zrk
