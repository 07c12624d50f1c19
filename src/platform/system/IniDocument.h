// SPDX-License-Identifier: MIT
// The parsed form of ini text, shared by the file, memory and registry-backed ini classes.
//
// Text rules, fixed and tested:
//  - section and key names compare case-insensitively (the pinned CompareText order);
//  - blanks around "=" and around names are trimmed; values keep inner blanks;
//  - a line starting with ";" (after blanks) is a comment and is kept when rewriting;
//  - the first of duplicate keys (or sections) wins on read; writes change that one;
//  - CRLF, LF and lone CR are all read as line ends, CRLF is written;
//  - a UTF-8 or UTF-16LE byte-order mark is honoured; without one, valid UTF-8 is read as
//    UTF-8 and anything else in the ANSI code page.
#pragma once

#include "platform/core/Types.h"

#include <vector>

namespace zrk {

class TIniDocument {
public:
    struct Line {
        String text;  // the raw line for comments, blanks and lines without "="
        String name;  // key name (trimmed), empty for raw lines
        String value; // value (trimmed)
        bool isKey = false;
    };
    struct Section {
        String name;
        std::vector<Line> lines;
    };

    void Parse(std::string_view bytes);
    void SetText(const String& text);
    String Text() const;                 // CRLF line ends, the last line too
    std::string Encode(bool utf8) const; // UTF-8 (with no mark) or the ANSI code page

    const Section* FindSection(StringView name) const;
    Section* FindSection(StringView name);
    const Line* FindKey(StringView section, StringView name) const;

    bool ReadString(StringView section, StringView name, String& value) const;
    void WriteString(StringView section, StringView name, const String& value);
    bool DeleteKey(StringView section, StringView name);
    bool EraseSection(StringView section);
    std::vector<String> SectionNames() const;
    std::vector<String> KeyNames(StringView section) const;
    std::vector<String> SectionValues(StringView section) const; // "name=value" lines
    void Clear() { FSections.clear(); }
    bool Empty() const noexcept { return FSections.empty(); }
    // Whether the text read last was UTF-8 (a mark, or valid UTF-8 with non-ASCII bytes).
    bool WasUtf8() const noexcept { return FUtf8; }
    // Whether the text read last was not UTF-8 and was decoded in the ANSI code page.
    bool WasAnsi() const noexcept { return FAnsi; }

private:
    // Lines before the first section header live in a section with an empty name that is
    // never reported as a section.
    std::vector<Section> FSections;
    bool FUtf8 = false;
    bool FAnsi = false;
};

} // namespace zrk
