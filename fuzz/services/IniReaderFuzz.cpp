// SPDX-License-Identifier: MIT
// Ini text reader: any bytes parse; the text written back reads as the same sections and
// values, both in UTF-8 and as the text itself.
#include "platform/core/Exceptions.h"
#include "platform/system/IniDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
using namespace zrk;

std::vector<std::vector<String>> Contents(const TIniDocument& doc) {
    std::vector<std::vector<String>> all;
    for (const String& name : doc.SectionNames()) {
        std::vector<String> section{name};
        for (const String& line : doc.SectionValues(name)) section.push_back(line);
        all.push_back(std::move(section));
    }
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TIniDocument doc;
    doc.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto contents = Contents(doc);
    // UTF-8 has no form for a lone surrogate half (a UTF-16 file may hold one).
    const String text = doc.Text();
    bool lone = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            lone = true;
    }
    if (!lone) {
        TIniDocument again;
        again.Parse(doc.Encode(true));
        if (Contents(again) != contents) std::abort();
    }
    TIniDocument fromText;
    fromText.SetText(doc.Text());
    if (Contents(fromText) != contents) std::abort();
    // Writing into what was read must not disturb the rest.
    if (!contents.empty() && !doc.FindKey(contents.front().front(), u"zz-fuzz")) {
        const String& section = contents.front().front();
        doc.WriteString(section, u"zz-fuzz", u"v");
        String v;
        if (!doc.ReadString(section, u"zz-fuzz", v) || v != u"v") std::abort();
        doc.DeleteKey(section, u"zz-fuzz");
        if (Contents(doc) != contents) std::abort();
    }
    return 0;
}
