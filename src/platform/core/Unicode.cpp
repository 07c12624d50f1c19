// SPDX-License-Identifier: MIT
#include "platform/core/Unicode.h"

#include "platform/core/Exceptions.h"

#include <unicode/uchar.h>

#include <array>
#include <atomic>
#include <cstring>

namespace zrk {

namespace {
#include "platform/core/CodePages.inc"

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A value above U+FFFF is split into a surrogate pair; for example U+1F600 minus 0x10000 is
// 0xF600, which gives 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
void AppendUtf16(String& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += char16_t(cp);
    } else {
        cp -= 0x10000;
        out += char16_t(0xD800 + (cp >> 10));
        out += char16_t(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one sequence at p; returns its length, 0 when malformed.  allowSurrogates
// accepts the 3-byte surrogate forms our encoder writes for unpaired units.
size_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t& cp, bool allowSurrogates) {
    // Precondition: n is at least 1, because p[0] is read before any length check.
    unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t len;
    uint32_t min;
    if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // The length check comes before the loop, so reading the continuation bytes never runs past
    // the end of the input.
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // This rejects overlong forms by comparing against the smallest value each length may hold;
    // for example 0xC0 0x80 decodes to 0, which is below 0x80, so it fails.
    if (cp < min || cp > 0x10FFFF) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF && !allowSurrogates) return 0;
    return len;
}

// The process-wide page that code page 0 resolves to; it starts at 1252 and only SetAnsiCodePage
// changes it.
std::atomic<int> gAnsiCodePage{1252};

const char16_t* HighTable(int cp) {
    switch (cp) {
    case 1250:
        return kCp1250High;
    case 1251:
        return kCp1251High;
    case 1252:
        return kCp1252High;
    case 1253:
        return kCp1253High;
    case 1254:
        return kCp1254High;
    case 1255:
        return kCp1255High;
    case 1256:
        return kCp1256High;
    case 1257:
        return kCp1257High;
    case 1258:
        return kCp1258High;
    default:
        return nullptr;
    }
}

// Reads the global on every call, so a conversion uses whatever page is current when it runs.
int ResolvePage(int cp) {
    return cp == 0 ? gAnsiCodePage.load() : cp;
}

// Reverse lookup for one page: a small sorted-free linear table is fine (128 entries),
// but encoding long texts goes through this for every non-ASCII unit, so cache it.
struct Reverse {
    std::array<uint8_t, 65536> map{}; // 0 = unmappable (0x00 is ASCII and handled apart)
};
const Reverse& ReverseFor(int cp) {
    // There is one slot per page from 1250 to 1258, indexed by cp - 1250. Callers only come here
    // after HighTable has accepted cp.
    static Reverse tables[9];
    static std::atomic<bool> built[9];
    int idx = cp - 1250;
    Reverse& r = tables[idx];
    if (!built[idx].load(std::memory_order_acquire)) {
        const char16_t* t = HighTable(cp);
        // Table entries of 0xFFFF are skipped, so those units stay 0 in map, which means
        // unmappable.
        for (int i = 0; i < 128; ++i)
            if (t[i] != 0xFFFF) r.map[t[i]] = uint8_t(0x80 + i);
        built[idx].store(true, std::memory_order_release);
    }
    return r;
}
} // namespace

// On failure, out is left untouched. Empty input yields an empty string and true.
bool TryUtf8ToString(std::string_view bytes, String& out) {
    String r;
    r.reserve(bytes.size());
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        uint32_t cp;
        size_t len = DecodeUtf8(p + i, n - i, cp, false);
        if (!len) return false;
        AppendUtf16(r, cp);
        i += len;
    }
    out = std::move(r);
    return true;
}

String Utf8ToString(std::string_view bytes) {
    String r;
    r.reserve(bytes.size());
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        uint32_t cp;
        size_t len = DecodeUtf8(p + i, n - i, cp, true);
        // Each bad byte gives one U+FFFD, and decoding moves on by a single byte. For example, a
        // truncated 0xE2 0x82 gives two U+FFFD, because 0x82 alone is not a valid lead byte.
        if (!len) {
            r += u'\uFFFD';
            ++i;
            continue;
        }
        AppendUtf16(r, cp);
        i += len;
    }
    return r;
}

std::string StringToUtf8(StringView s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // A high unit followed by a low unit is joined into one code point; for example 0xD83D
        // 0xDE00 gives 0x10000 + (0x3D<<10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(r, c);
    }
    return r;
}

int AnsiCodePage() noexcept {
    return gAnsiCodePage.load();
}

bool IsSupportedCodePage(int cp) noexcept {
    return HighTable(cp) != nullptr || cp == CP_LATIN1 || cp == CP_UTF8;
}

// UTF-8 passes IsSupportedCodePage but is refused here, so the ANSI page is always 28591 or one of
// 1250..1258.
void SetAnsiCodePage(int cp) {
    if (!IsSupportedCodePage(cp) || cp == CP_UTF8)
        throw EConvertError(u"Unsupported code page " + U(std::to_string(cp)));
    gAnsiCodePage.store(cp);
}

int CodePageFromName(StringView name) {
    String n = UpperCase(name);
    if (n == u"UTF-8" || n == u"UTF8") return CP_UTF8;
    if (n == u"ISO-8859-1" || n == u"ISO8859-1" || n == u"LATIN1" || n == u"ISO_8859-1" || n == u"US-ASCII" ||
        n == u"ASCII")
        return CP_LATIN1;
    // The prefixes are tried in this order, and each needs exactly four digits after it. For
    // example, "CP1250" matches "CP", and "WINDOWS1252" (length 11) matches only "WINDOWS".
    // "CP28591" matches none and gives 0.
    for (const char16_t* prefix : {u"WINDOWS-", u"CP", u"WINDOWS"}) {
        StringView pv(prefix);
        if (n.size() == pv.size() + 4 && StringView(n).substr(0, pv.size()) == pv) {
            int v = 0;
            for (char16_t c : StringView(n).substr(pv.size())) {
                if (c < u'0' || c > u'9') return 0;
                v = v * 10 + (c - u'0');
            }
            // The four digits must also name a page with a table, so "CP1249" gives 0.
            return HighTable(v) ? v : 0;
        }
    }
    return 0;
}

String CodePageName(int cp) {
    cp = ResolvePage(cp);
    if (cp == CP_UTF8) return u"UTF-8";
    if (cp == CP_LATIN1) return u"ISO-8859-1";
    // Any other value, including one with no table, is written as "windows-" followed by its
    // number.
    return u"windows-" + U(std::to_string(cp));
}

String AnsiToString(std::string_view bytes, int cp) {
    cp = ResolvePage(cp);
    if (cp == CP_UTF8) return Utf8ToString(bytes);
    String r;
    // Outside UTF-8, each byte becomes exactly one unit, so the result has the same length as the
    // input.
    r.resize(bytes.size());
    const char16_t* t = HighTable(cp);
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // With no high table (Latin-1 or any unlisted page), each byte maps straight to
        // U+0000..U+00FF.
        if (b < 0x80 || !t) {
            r[i] = b;
        } else {
            char16_t c = t[b - 0x80];
            r[i] = c == 0xFFFF ? u'\uFFFD' : c;
        }
    }
    return r;
}

std::string StringToAnsi(StringView s, int cp) {
    cp = ResolvePage(cp);
    if (cp == CP_UTF8) return StringToUtf8(s);
    std::string r;
    r.resize(s.size());
    // Latin-1 and unlisted pages get no reverse table. Units up to U+00FF pass through as is, and
    // anything higher becomes '?'.
    const Reverse* rev = HighTable(cp) ? &ReverseFor(cp) : nullptr;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c < 0x80) {
            r[i] = char(c);
        } else if (!rev) {
            r[i] = c < 0x100 ? char(c) : '?';
        } else {
            uint8_t b = rev->map[c];
            // A map value of 0 marks a unit the page cannot hold. This includes surrogate units,
            // which no table maps.
            r[i] = b ? char(b) : '?';
        }
    }
    return r;
}

// This tests the same cases in which StringToAnsi would write '?', so true means encoding with
// that page introduces no substitutions.
bool CanEncode(StringView s, int cp) {
    cp = ResolvePage(cp);
    if (cp == CP_UTF8) return true;
    const Reverse* rev = HighTable(cp) ? &ReverseFor(cp) : nullptr;
    for (char16_t c : s) {
        if (c < 0x80) continue;
        if (!rev ? c >= 0x100 : rev->map[c] == 0) return false;
    }
    return true;
}

String Utf16LEToString(const void* data, size_t byteCount) {
    auto* p = static_cast<const unsigned char*>(data);
    String r(byteCount / 2, u'\0');
    // Pairs are read low byte first; byteCount / 2 drops an odd final byte.
    for (size_t i = 0; i < r.size(); ++i) r[i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
    return r;
}

std::string StringToUtf16LE(StringView s) {
    std::string r(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        r[2 * i] = char(s[i] & 0xFF);
        r[2 * i + 1] = char(s[i] >> 8);
    }
    return r;
}

TBomKind DetectBom(const void* data, size_t n, size_t& len) noexcept {
    auto* p = static_cast<const unsigned char*>(data);
    len = 0;
    // The 4-byte UTF-32LE mark is tested before the 2-byte UTF-16LE mark 0xFF 0xFE, which is its
    // prefix; otherwise it would be reported as UTF-16LE. The comma expression sets len and then
    // returns the kind.
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0) return len = 4, TBomKind::Utf32LE;
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF) return len = 4, TBomKind::Utf32BE;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return len = 3, TBomKind::Utf8;
    if (n >= 3 && p[0] == 0x2B && p[1] == 0x2F && p[2] == 0x76) return len = 3, TBomKind::Utf7;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return len = 2, TBomKind::Utf16LE;
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return len = 2, TBomKind::Utf16BE;
    return TBomKind::None;
}

bool IsLetter(char16_t c) noexcept {
    return u_isalpha(c);
}
bool IsUpper(char16_t c) noexcept {
    return u_isupper(c);
}
bool IsLower(char16_t c) noexcept {
    return u_islower(c);
}
bool IsDigit(char16_t c) noexcept {
    return u_isdigit(c);
}
bool IsLetterOrDigit(char16_t c) noexcept {
    return u_isalnum(c);
}
bool IsWhiteSpace(char16_t c) noexcept {
    return u_isUWhiteSpace(c);
}

char16_t ToUpper(char16_t c) noexcept {
    if (c < 0x80) return AsciiUpper(c);
    UChar32 u = u_toupper(c);
    // When the single-unit result would lie above U+FFFF, it cannot be stored in one unit, so c is
    // returned unchanged.
    return u <= 0xFFFF ? char16_t(u) : c;
}

char16_t ToLower(char16_t c) noexcept {
    if (c < 0x80) return AsciiLower(c);
    UChar32 u = u_tolower(c);
    return u <= 0xFFFF ? char16_t(u) : c;
}

String AnsiUpperCase(StringView s) {
    String r(s);
    for (auto& c : r) c = ToUpper(c);
    return r;
}

String AnsiLowerCase(StringView s) {
    String r(s);
    for (auto& c : r) c = ToLower(c);
    return r;
}

// Only a..z are mapped, so for example 'é' is left as it is; CodePageFromName relies on this form.
String UpperCase(StringView s) {
    String r(s);
    for (auto& c : r) c = AsciiUpper(c);
    return r;
}

String LowerCase(StringView s) {
    String r(s);
    for (auto& c : r) c = AsciiLower(c);
    return r;
}

int CompareText(StringView a, StringView b) noexcept {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        // Equal units are skipped without case mapping. Only units that differ are compared after
        // ToUpper.
        if (x == y) continue;
        x = ToUpper(x), y = ToUpper(y);
        if (x != y) return x < y ? -1 : 1;
    }
    // If one string is a prefix of the other up to case, the shorter one sorts first; for example
    // "ab" comes before "AB1".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(StringView a, StringView b) noexcept {
    // Mapping is one unit to one unit, so strings of different lengths never compare equal; the
    // size test is only a quick exit.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(StringView a, StringView b) noexcept {
    // This compares raw code units and reduces the result to -1, 0 or 1.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace zrk
