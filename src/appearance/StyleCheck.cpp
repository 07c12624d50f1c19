// SPDX-License-Identifier: MIT
#include "appearance/StyleCheck.h"

#include "appearance/ZRKStyleManager.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Color.h"

#include <cstdint>

namespace zrk {

namespace {

// Pictures larger than this on a side are refused before any row arithmetic.
constexpr int64_t kMaxPictureSide = 32768;

// Little-endian: the bytes 01 02 00 00 read as 0x0201, which is 513. The caller must make sure at
// + 3 lies inside b.
uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Gives -1 for anything that is not a hex digit, and ZRKHexToBytes rejects the whole text on that
// value.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Strips every character up to and including the space, control characters among them, from both
// ends.
String Trimmed(StringView s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return String(s.substr(b, e - b));
}

String Quote(StringView s) {
    String r;
    r.reserve(s.size() + 2);
    r += u'\'';
    r.append(s);
    r += u'\'';
    return r;
}

// The ordinal types a style file may name, by their declared names.
const TTypeInfo* KnownOrdinal(StringView name) {
    // Names are matched case-insensitively against each type's own declared name.
    for (const TTypeInfo* t : {&IntegerType(), &CardinalType(), &ShortIntType(), &SmallIntType(), &ByteType(),
                               &WordType(), &BooleanType()})
        if (SameText(t->Name, name)) return t;
    // Also accepted when the declared integer type's name does not match "integer"
    // case-insensitively.
    if (SameText(name, u"integer")) return &IntegerType();
    return nullptr;
}

bool IsFloatName(StringView name) {
    for (StringView n : {u"Single", u"Double", u"Extended", u"Real", u"Currency"})
        if (SameText(n, name)) return true;
    return false;
}

bool IsDateTimeName(StringView name) {
    return SameText(name, u"TDateTime") || SameText(name, u"TDate") || SameText(name, u"TTime");
}

// "" when the value suits the type name (types the library does not know pass).
String CheckValue(StringView typeName, const String& value) {
    // Any text that StringToColor accepts counts as a colour, and its EConvertError is turned into
    // the message.
    if (SameText(typeName, u"TColor")) {
        try {
            StringToColor(value);
        } catch (const EConvertError&) {
            return Quote(value) + u" is not a colour";
        }
        return String();
    }
    if (const TTypeInfo* t = KnownOrdinal(typeName)) {
        int v;
        // The value is read as a whole integer and then checked against the type's own limits. For
        // a type declared as 0..255, "300" gives "'300' is outside <name> (0..255)".
        if (!TryStrToInt(value, v)) return Quote(value) + u" is not an integer";
        if (v < t->MinValue || v > t->MaxValue)
            return Quote(value) + u" is outside " + t->Name + u" (" + IntToStr(t->MinValue) + u".." +
                   IntToStr(t->MaxValue) + u")";
        return String();
    }
    if (IsFloatName(typeName) || IsDateTimeName(typeName)) {
        double d;
        TDateTime dt;
        // An empty value passes for every float and date-time name. Any text that reads as a
        // number also passes, for date-time types too.
        if (value.empty() || TryStrToFloat(value, d)) return String();
        if (IsDateTimeName(typeName) && TryStrToDateTime(value, dt)) return String();
        return Quote(value) + u" is not a " + (IsDateTimeName(typeName) ? u"date-time" : u"number");
    }
    bool bitmap = SameText(typeName, u"TBitmap"), icon = SameText(typeName, u"TIcon");
    if (bitmap || icon) {
        std::string bytes;
        // A picture value must be hex text first, and only then are its bytes checked as a bitmap
        // or an icon.
        if (!ZRKHexToBytes(value, bytes)) return u"the value is not hex data";
        String problem = bitmap ? ZRKCheckBmpData(bytes) : ZRKCheckIcoData(bytes);
        return problem;
    }
    // The only check for other type names is that a value opening a set with '[' also closes it
    // with ']'.
    if (!value.empty() && value.front() == u'[' && value.back() != u']') return u"the set has no closing ']'";
    return String();
}

// For "Font.Color:TColor" the path "Font.Color" splits into "Font" and "Color", each of which must
// be an identifier, and "TColor" must be one too. A key without a colon checks only its path.
String CheckKey(StringView key) {
    size_t colon = key.find(u':');
    StringView path = colon == StringView::npos ? key : key.substr(0, colon);
    if (path.empty()) return u"the property path is empty";
    for (size_t start = 0;;) {
        size_t dot = path.find(u'.', start);
        StringView part = path.substr(start, dot == StringView::npos ? StringView::npos : dot - start);
        // An empty part, as in "Font..Color" or a trailing dot, is tested as an identifier like
        // any other part.
        if (!IsValidIdent(part)) return Quote(path) + u" is not a property path";
        if (dot == StringView::npos) break;
        start = dot + 1;
    }
    if (colon != StringView::npos && !IsValidIdent(key.substr(colon + 1)))
        return Quote(key.substr(colon + 1)) + u" is not a type name";
    return String();
}

String CheckSectionName(StringView name) {
    if (name.empty()) return u"the style name is empty";
    // The reserved temporary name is refused even though it might pass as a style name otherwise.
    if (name == TZRKStyleManager::TempStyle) return u"'...Temp' is reserved for applying styles";
    if (name.back() == u'|') return u"the state style after '|' is empty";
    // A state section refines a style: every part between the bars is a style name.
    for (size_t start = 0;;) {
        size_t bar = name.find(u'|', start);
        StringView part = name.substr(start, bar == StringView::npos ? StringView::npos : bar - start);
        // "Light|face.hot" is checked as "Light" and then "face.hot". A leading bar gives an empty
        // first part, which goes through the same check.
        if (!TZRKStyleManager::IsValidStyleName(part)) return Quote(name) + u" is not a valid style name";
        if (bar == StringView::npos) return String();
        start = bar + 1;
    }
}

} // namespace

// A byte-order mark wins. Without one, the bytes are tried as UTF-8, and if they are not valid
// UTF-8 they are read in the ANSI code page.
String ZRKDecodeStyleBytes(std::string_view bytes) {
    size_t bom = 0;
    TBomKind kind = DetectBom(bytes.data(), bytes.size(), bom);
    if (kind == TBomKind::Utf16LE) return Utf16LEToString(bytes.data() + bom, bytes.size() - bom);
    if (kind == TBomKind::Utf8) return Utf8ToString(bytes.substr(bom));
    String text;
    if (TryUtf8ToString(bytes, text)) return text;
    return AnsiToString(bytes);
}

bool ZRKHexToBytes(StringView text, std::string& bytes) {
    bytes.clear();
    // An odd length fails before any digit is read, and bytes is left empty.
    if (text.size() % 2) return false;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "1f" gives hi 1 and lo 15, so one byte of value 31.
        bytes += char(hi * 16 + lo);
    }
    return true;
}

String ZRKCheckBmpData(std::string_view b) {
    // 26 bytes hold the 14-byte file header plus the smallest, 12-byte info header.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return u"not bitmap data";
    uint32_t offBits = U32(b, 10), infoSize = U32(b, 14);
    // The info header must fit between the file header and the end of the data. Every later read
    // lies inside that header, so none of them can run past b.
    if (infoSize < 12 || infoSize > b.size() - 14) return u"the bitmap header runs past the data";
    int64_t width, height;
    unsigned bitCount, compression = 0;
    // A 12-byte header stores 16-bit width, height and bit count. Larger headers store 32-bit
    // signed sizes, and they hold a compression field only when they are at least 20 bytes long.
    if (infoSize == 12) {
        width = U16(b, 18);
        height = U16(b, 20);
        bitCount = U16(b, 24);
    } else {
        if (infoSize < 16) return u"the bitmap header is too short";
        width = int32_t(U32(b, 18));
        height = int32_t(U32(b, 22));
        bitCount = U16(b, 28);
        if (infoSize >= 20) compression = U32(b, 30);
    }
    // A negative height marks rows stored top-down, so only its size is kept.
    if (height < 0) height = -height;
    // The side limit keeps rowBytes * height far inside int64.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return u"the bitmap size is out of range";
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return u"the bitmap has an unknown bit depth";
    if (offBits < 14 + infoSize || offBits > b.size())
        return u"the bitmap's pixel offset is outside the data";
    // Uncompressed rows are padded to four bytes; run-length data has no fixed size.
    if (compression == 0 || compression == 3) {
        // Rows are padded to 32 bits. For width 10 at 24 bits, (240 + 31) / 32 * 4 gives 32 bytes
        // per row.
        int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
        if (rowBytes * height > int64_t(b.size() - offBits))
            return u"the bitmap's pixel rows run past the data";
    }
    return String();
}

String ZRKCheckIcoData(std::string_view b) {
    // An icon file starts with a zero word and a type word of 1, followed by the image count.
    if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != 1) return u"not icon data";
    size_t count = U16(b, 4);
    if (count == 0) return u"the icon holds no image";
    // Each directory entry is 16 bytes, so 2 images put the directory end at 38.
    size_t dirEnd = 6 + 16 * count;
    if (dirEnd > b.size()) return u"the icon directory runs past the data";
    for (size_t i = 0; i < count; ++i) {
        size_t entry = 6 + 16 * i;
        // Each entry's size is read 8 bytes into it and its offset 12 bytes in. Both are widened
        // to 64 bits so that offset + size cannot wrap.
        uint64_t size = U32(b, entry + 8), offset = U32(b, entry + 12);
        if (size == 0 || offset < dirEnd || offset + size > b.size())
            return u"icon image " + IntToStr(Int64(i + 1)) + u" lies outside the data";
    }
    return String();
}

// Lines are numbered from 1. Every problem is reported, and a bad line does not stop the scan.
std::vector<TZRKStyleIssue> ZRKCheckStyleText(StringView text) {
    std::vector<TZRKStyleIssue> issues;
    auto report = [&](int line, const String& message) { issues.push_back({line, message}); };
    std::vector<String> sections;
    std::vector<String> keys;
    bool inSection = false;
    int lineNo = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find_first_of(u"\r\n", pos);
        StringView raw = text.substr(pos, end == StringView::npos ? StringView::npos : end - pos);
        ++lineNo;
        if (end == StringView::npos)
            pos = text.size();
        else
            pos = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        String line = Trimmed(raw);
        // Empty lines and lines starting with ';' are skipped.
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            if (line.back() != u']') {
                // The ini reader takes such a line as a stray line of the style before.
                report(lineNo, u"the section header has no closing ']'");
                // Neither the section list nor the key list changes here, so the lines that follow
                // stay checked against the style before.
                continue;
            }
            String name = Trimmed(StringView(line).substr(1, line.size() - 2));
            String problem = CheckSectionName(name);
            if (!problem.empty()) report(lineNo, problem);
            bool repeated = false;
            for (const String& s : sections)
                if (SameText(s, name)) repeated = true;
            // Section names are compared case-insensitively. A repeated section is still recorded,
            // and its keys are checked afresh.
            if (repeated)
                report(lineNo, u"the style " + Quote(name) + u" appears twice (the first one is used)");
            sections.push_back(name);
            keys.clear();
            inSection = true;
            continue;
        }
        size_t eq = line.find(u'=');
        if (eq == String::npos) {
            report(lineNo, u"not a section header, a comment or a property line");
            continue;
        }
        if (!inSection) {
            // Reported, but not checked further, for lines that come before the first section
            // header.
            report(lineNo, u"a property line outside any style");
            continue;
        }
        String key = Trimmed(StringView(line).substr(0, eq));
        String value = Trimmed(StringView(line).substr(eq + 1));
        String problem = CheckKey(key);
        if (!problem.empty()) {
            report(lineNo, problem);
            // A malformed key skips the duplicate and value checks for that line.
            continue;
        }
        for (const String& k : keys)
            if (SameText(k, key)) {
                // The whole key, type name included, is compared case-insensitively, so
                // "Color:TColor" and "color:tcolor" count as the same key.
                report(lineNo, Quote(key) + u" appears twice in the style (the first one is used)");
                break;
            }
        keys.push_back(key);
        size_t colon = key.find(u':');
        // Without a ":Type" part there is no type name to check the value against.
        if (colon == String::npos) continue;
        problem = CheckValue(StringView(key).substr(colon + 1), value);
        if (!problem.empty()) report(lineNo, problem);
    }
    return issues;
}

} // namespace zrk
