// SPDX-License-Identifier: MIT
#include "platform/system/IniDocument.h"

#include "platform/core/Unicode.h"

namespace zrk {

namespace {
// Only space and tab count as blanks here. CR and LF never reach this function because SetText
// splits lines before trimming.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The result is a view into the caller's storage, so it must not outlive that string. An all-blank
// input meets in the middle and gives an empty view.
StringView Trim(StringView s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}
} // namespace

// The order of checks matters. A byte-order mark decides first, then a full UTF-8 decode is tried,
// and ANSI is used only when that decode fails. Both flags are reset first, so they describe only
// this parse.
void TIniDocument::Parse(std::string_view bytes) {
    size_t bom = 0;
    TBomKind kind = DetectBom(bytes.data(), bytes.size(), bom);
    String text;
    FUtf8 = false;
    FAnsi = false;
    if (kind == TBomKind::Utf16LE) {
        text = Utf16LEToString(bytes.data() + bom, bytes.size() - bom);
    } else if (kind == TBomKind::Utf8) {
        text = Utf8ToString(bytes.substr(bom));
        FUtf8 = true;
    } else if (TryUtf8ToString(bytes, text)) {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) >= 0x80) {
                // Pure ASCII leaves both flags false: it counts as neither UTF-8 nor ANSI.
                FUtf8 = true;
                break;
            }
    } else {
        text = AnsiToString(bytes);
        FAnsi = true;
    }
    SetText(text);
}

// Line ends are CR, LF or CRLF, where CRLF counts as a single end. A final line without a
// terminator is still read, and a trailing terminator adds no empty line. For example, "a\r\nb\n"
// gives the lines "a" and "b".
void TIniDocument::SetText(const String& text) {
    FSections.clear();
    Section* cur = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = i;
        while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
        StringView raw(text.data() + i, e - i);
        i = e + (e < text.size() ? 1 : 0);
        // Skipping the LF after a CR stops "\r\n" from producing an extra empty line.
        if (e < text.size() && text[e] == u'\r' && i < text.size() && text[i] == u'\n') ++i;
        StringView t = Trim(raw);
        if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
            // Blanks inside the brackets are trimmed too, so "[ Main ]" names the section "Main".
            String name(Trim(t.substr(1, t.size() - 2)));
            // A leading "[]" is a section like any other, not the headerless prologue.
            if (FSections.empty() && name.empty()) FSections.push_back({String(), {}});
            FSections.push_back({std::move(name), {}});
            // cur is taken again after every push_back, because growing FSections can move the
            // sections it points to.
            cur = &FSections.back();
            continue;
        }
        if (!cur) {
            FSections.push_back({String(), {}});
            cur = &FSections.back();
        }
        Line line;
        line.text = String(raw);
        size_t eq = t.find(u'=');
        // The name and value are split at the first "=", so "a=b=c" gives the name "a" and the
        // value "b=c". A line "=x" becomes a key with an empty name.
        if (!t.empty() && t.front() != u';' && eq != StringView::npos) {
            line.isKey = true;
            line.name = String(Trim(t.substr(0, eq)));
            line.value = String(Trim(t.substr(eq + 1)));
        }
        cur->lines.push_back(std::move(line));
    }
}

// Keys are rebuilt as name=value, so " a = b " is written as "a=b", while comments and other raw
// lines come out as they were read.
String TIniDocument::Text() const {
    String r;
    for (const auto& s : FSections) {
        if (&s != &FSections.front() || !s.name.empty()) r += u"[" + s.name + u"]\r\n";
        for (const auto& l : s.lines) r += (l.isKey ? l.name + u"=" + l.value : l.text) + u"\r\n";
    }
    return r;
}

std::string TIniDocument::Encode(bool utf8) const {
    const String text = Text();
    if (!utf8) return StringToAnsi(text);
    // Text that starts with U+FEFF would lose it to the reader's mark detection: a mark of
    // its own in front keeps it.
    if (!text.empty() && text.front() == 0xFEFF) return "\xEF\xBB\xBF" + StringToUtf8(text);
    return StringToUtf8(text);
}

// With duplicate section names, the first one wins. The prologue is skipped, so an empty name
// never matches it.
const TIniDocument::Section* TIniDocument::FindSection(StringView name) const {
    for (const auto& s : FSections) {
        if (&s == &FSections.front() && s.name.empty()) continue; // the headerless prologue
        if (SameText(s.name, name)) return &s;
    }
    return nullptr;
}

TIniDocument::Section* TIniDocument::FindSection(StringView name) {
    return const_cast<Section*>(static_cast<const TIniDocument*>(this)->FindSection(name));
}

// Only the first section of a given name is searched, so a key that appears only in a later
// duplicate section is not found.
const TIniDocument::Line* TIniDocument::FindKey(StringView section, StringView name) const {
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    for (const auto& l : s->lines)
        if (l.isKey && SameText(l.name, name)) return &l;
    return nullptr;
}

bool TIniDocument::ReadString(StringView section, StringView name, String& value) const {
    const Line* l = FindKey(section, name);
    if (!l) return false;
    value = l->value;
    return true;
}

// For example, "x\r\ny" is stored as "x  y", with one space for each break character. An existing
// key keeps its place in the section, and a new section is appended at the end.
void TIniDocument::WriteString(StringView section, StringView name, const String& value) {
    // Values are written on one line: line breaks would split the entry on the next read.
    String v;
    v.reserve(value.size());
    for (char16_t c : value) v += (c == u'\r' || c == u'\n') ? u' ' : c;
    if (auto* l = const_cast<Line*>(FindKey(section, name))) {
        l->value = std::move(v);
        return;
    }
    Section* s = FindSection(section);
    if (!s) {
        FSections.push_back({String(Trim(section)), {}});
        s = &FSections.back();
    }
    Line line;
    line.isKey = true;
    line.name = String(Trim(name));
    line.value = std::move(v);
    // Keep trailing blank lines after the new key so sections stay visually apart.
    auto pos = s->lines.end();
    while (pos != s->lines.begin() && !(pos - 1)->isKey && Trim((pos - 1)->text).empty()) --pos;
    s->lines.insert(pos, std::move(line));
}

// Only the first matching key is removed. If there are duplicates, the next one becomes the key
// that reads return.
bool TIniDocument::DeleteKey(StringView section, StringView name) {
    Section* s = FindSection(section);
    if (!s) return false;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it)
        if (it->isKey && SameText(it->name, name)) {
            s->lines.erase(it);
            return true;
        }
    return false;
}

// Unlike DeleteKey, this removes every section with a matching name.
bool TIniDocument::EraseSection(StringView section) {
    bool any = false;
    for (auto it = FSections.begin(); it != FSections.end();) {
        bool prologue = it == FSections.begin() && it->name.empty();
        if (!prologue && SameText(it->name, section)) {
            it = FSections.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

// Names are compared without regard to case, and the first spelling is kept.
std::vector<String> TIniDocument::SectionNames() const {
    std::vector<String> r;
    for (const auto& s : FSections) {
        if (&s == &FSections.front() && s.name.empty()) continue;
        bool dup = false;
        for (const auto& n : r) dup = dup || SameText(n, s.name);
        if (!dup) r.push_back(s.name);
    }
    return r;
}

std::vector<String> TIniDocument::KeyNames(StringView section) const {
    std::vector<String> r;
    if (const Section* s = FindSection(section))
        for (const auto& l : s->lines) {
            if (!l.isKey) continue;
            bool dup = false;
            for (const auto& n : r) dup = dup || SameText(n, l.name);
            if (!dup) r.push_back(l.name);
        }
    return r;
}

std::vector<String> TIniDocument::SectionValues(StringView section) const {
    std::vector<String> r;
    // FindKey cannot return null here, because every name came from KeyNames for the same section.
    // Each value is that of the first key with the name.
    for (const auto& n : KeyNames(section)) r.push_back(n + u"=" + FindKey(section, n)->value);
    return r;
}

} // namespace zrk
