// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlSource.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/XmlNameChars.h"
#include "xml/XmlScan.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNode.h"

#include <bit>
#include <cstring>

namespace zrk {

namespace {

// Raises the parser's error naming the text that was expected; being noreturn, callers need no
// return after it.
[[noreturn]] void Waiting(StringView what) {
    XmlError(u"Waiting \"" + String(what) + u"\"");
}

// Any unit up to and including space counts as blank, so control characters are skipped as well as
// tab, line feed and carriage return.
inline bool IsBlank(char16_t c) noexcept {
    return c <= u' ';
}

inline bool IsNameStartChar(char16_t c) noexcept {
    return IsXmlNameStartChar(c);
}
inline bool IsNameChar(char16_t c) noexcept {
    return IsXmlNameChar(c);
}

} // namespace

// --- UTF-8 -------------------------------------------------------------------------------

void XmlDecodeUtf8(std::string_view bytes, String& out) {
    // Each input byte yields at most one UTF-16 unit (four bytes yield two; every other sequence
    // or bad byte yields one), so output sized to the byte count is never overrun and is shrunk to
    // o at the end.
    out.resize(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    char16_t* d = out.data();
    size_t i = 0, o = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            // A run of ASCII: o <= i always, so the run fits where it is widened to.
            const size_t k = XmlWidenAscii(s + i, n - i, d + o);
            i += k, o += k;
            continue;
        }
        // Well-formed two- and three-byte sequences, the common ones, directly.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            // C2..DF leaves out overlong leads; e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            d[o++] = char16_t((c & 0x1F) << 6 | (s[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            const unsigned v = (c & 0x0F) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3Fu);
            // Overlong values below 0x800 and surrogate values fall through to the general path,
            // which rejects them too; e.g. E2 82 AC gives 0x20AC and is taken here.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                d[o++] = char16_t(v);
                i += 3;
                continue;
            }
        }
        // General path: F0..F4 leads of four-byte sequences, and two- and three-byte sequences the
        // fast path could not take because a continuation byte is missing or wrong.
        unsigned need, cp;
        if (c >= 0xC2 && c <= 0xDF)
            need = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            need = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            need = 3, cp = c & 0x07;
        else {
            // Continuation bytes 80..BF with no lead, the overlong leads C0 and C1, and F5..FF
            // each become one U+FFFD.
            d[o++] = 0xFFFD;
            ++i;
            continue;
        }
        // All continuation bytes must lie inside the input; a sequence cut off by the end is not
        // decoded, and each of its bytes then becomes its own U+FFFD.
        bool ok = i + need < n;
        for (unsigned k = 1; ok && k <= need; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects overlong and surrogate three-byte values, and four-byte values outside
        // 0x10000..0x10FFFF, which also catches F4 leads that go above 0x10FFFF.
        if (ok && ((need == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (need == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        // Only the lead byte is replaced; the bytes after it are examined again as possible
        // starts, so one bad sequence can give several U+FFFD.
        if (!ok) {
            d[o++] = 0xFFFD;
            ++i;
            continue;
        }
        // Beyond the basic plane a surrogate pair is written: F0 9F 98 80 gives 0x1F600, less
        // 0x10000 is 0xF600, so 0xD83D and then 0xDE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            d[o++] = char16_t(0xD800 + (cp >> 10));
            d[o++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            d[o++] = char16_t(cp);
        }
        i += need + 1;
    }
    out.resize(o);
}

// Applies the same acceptance rules as XmlDecodeUtf8, but returns false at the first byte that
// XmlDecodeUtf8 would replace by U+FFFD; empty input is valid.
bool XmlIsValidUtf8(std::string_view bytes) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            i += XmlAsciiPrefix(s + i, n - i);
            continue;
        }
        unsigned need, cp;
        if (c >= 0xC2 && c <= 0xDF)
            need = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            need = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            need = 3, cp = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the input makes the whole input invalid.
        if (i + need >= n) return false;
        for (unsigned k = 1; k <= need; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((need == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += need + 1;
    }
    return true;
}

// --- source ------------------------------------------------------------------------------

TZRKXmlSource::~TZRKXmlSource() = default;

bool TZRKXmlSource::Advance() {
    // Fill may hand over an empty chunk, so it is called again until there is a character or the
    // input is used up; once Fill fails, FExhausted stops further calls.
    while (FPtr >= FEnd && !FExhausted) {
        if (!Fill()) FExhausted = true;
    }
    // Next increments FPtr before checking, so at the end FPtr can be one past FEnd; pulling it
    // back keeps CurChar at 0 and Eof true.
    if (FPtr > FEnd) FPtr = FEnd;
    return FPtr < FEnd;
}

void TZRKXmlSource::NewToken() {
    // Token objects are reused by depth and created only when the stack grows beyond every earlier
    // depth; each is held by pointer, so a reference to an outer token stays valid while a nested
    // NewToken extends the vector.
    if (size_t(FTokenDepth) == FTokens.size()) FTokens.push_back(std::make_unique<TZRKXmlToken>());
    FTokens[size_t(FTokenDepth++)]->Clear();
}

String TZRKXmlSource::AcceptToken() {
    // Pops the top token and copies its text; each NewToken must be paired with AcceptToken or
    // DropToken.
    return FTokens[size_t(--FTokenDepth)]->Value();
}

void TZRKXmlSource::DropToken() {
    // Pops the top token and discards its text; the error paths call it before raising so the
    // stack stays balanced.
    --FTokenDepth;
}

void TZRKXmlSource::SkipBlanks() {
    while (!Eof() && IsBlank(CurChar())) Next();
}

void TZRKXmlSource::ExpectChar(char16_t c) {
    if (!Eof() && CurChar() == c) {
        Next();
        return;
    }
    Waiting(StringView(&c, 1));
}

void TZRKXmlSource::ExpectText(StringView t) {
    for (size_t i = 0; i < t.size(); ++i) {
        // The comparison ignores case, so u"DOCTYPE" also matches "doctype"; on a mismatch the
        // error names only the unmatched rest of t.
        if (Eof() || ToUpper(CurChar()) != ToUpper(t[i])) Waiting(t.substr(i));
        Next();
    }
}

StringView TZRKXmlSource::ExpectXmlNameView() {
    // The first character must pass the start test; later ones need only pass the name-character
    // test.
    if (Eof() || !IsNameStartChar(CurChar())) XmlError("Name should began with the letter or symbol \"_\"");
    NewToken();
    AppendTokenChar(CurChar());
    Next();
    // Copies each run of name characters in one step; a run that reaches the chunk end refills and
    // continues, so a name split across chunks is read whole.
    while (FPtr < FEnd) {
        const char16_t* p = FPtr;
        while (p < FEnd && IsNameChar(*p)) ++p;
        AppendTokenText(FPtr, int(p - FPtr));
        FPtr = p;
        if (p < FEnd || !Advance()) break;
    }
    // The token is popped but not cleared, so the view stays readable until the next NewToken
    // reuses this depth.
    const TZRKXmlToken& tok = *FTokens[size_t(--FTokenDepth)];
    return StringView(tok.Data(), size_t(tok.Length()));
}

Cardinal TZRKXmlSource::ExpectDecimalInteger() {
    UInt64 v = 0;
    bool any = false;
    while (!Eof() && CurChar() >= u'0' && CurChar() <= u'9') {
        any = true;
        v = v * 10 + Cardinal(CurChar() - u'0');
        // Checked after every digit so the value never leaves the signed 32-bit range;
        // "2147483648" fails on its last digit.
        if (v > 0x7FFFFFFF) XmlError("Waiting number");
        Next();
    }
    // No digit at all, as in "&#;", is an error too.
    if (!any) XmlError("Waiting number");
    return Cardinal(v);
}

Cardinal TZRKXmlSource::ExpectHexInteger() {
    UInt64 v = 0;
    bool any = false;
    for (;;) {
        if (Eof()) break;
        const char16_t c = CurChar();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        any = true;
        v = v * 16 + Cardinal(d);
        // The limit is the 32-bit range; leading zeros never count against it, because only the
        // value is checked.
        if (v > 0xFFFFFFFFull) XmlError("Waiting hexadecimal number");
        Next();
    }
    if (!any) XmlError("Waiting hexadecimal number");
    return Cardinal(v);
}

char32_t TZRKXmlSource::ExpectXmlEntity() {
    // Called with the current character on "&"; Next moves past it and fails only when the input
    // ends there.
    if (!Next()) XmlError("Waiting \"#\" or managing symbol name");
    if (CurChar() == u'#') {
        if (!Next()) XmlError("Waiting number");
        Cardinal v;
        // Only a lower-case x selects hexadecimal; "&#X41;" goes to the decimal reader and fails
        // on the X.
        if (CurChar() == u'x') {
            Next();
            v = ExpectHexInteger();
        } else {
            v = ExpectDecimalInteger();
        }
        // Beyond the last Unicode code point there is no character to give.
        if (v > 0x10FFFF) XmlError("Waiting number");
        ExpectChar(u';');
        return char32_t(v);
    }
    // Named references are case-sensitive and only the five predefined names are known; the ";" is
    // required before the name is checked.
    const StringView name = ExpectXmlNameView();
    ExpectChar(u';');
    if (name == u"amp") return u'&';
    if (name == u"quot") return u'"';
    if (name == u"lt") return u'<';
    if (name == u"gt") return u'>';
    if (name == u"apos") return u'\'';
    XmlError("Incorrect name of a managing symbol");
}

void TZRKXmlSource::AppendEntity(char32_t c) {
    // Code points above the basic plane go into the token as a surrogate pair, the same way
    // XmlDecodeUtf8 writes them.
    if (c > 0xFFFF) {
        c -= 0x10000;
        AppendTokenChar(char16_t(0xD800 + (c >> 10)));
        AppendTokenChar(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        AppendTokenChar(char16_t(c));
    }
}

// Returns the text up to the terminator t and consumes t; t must not be empty. For t = "?>" and
// input "a > b?>", the run "a " is copied and the first ">" appended without ending in "?>"; then
// " b?" and ">" complete it, and the token is cut back to "a > b".
String TZRKXmlSource::ParseTo(StringView t) {
    NewToken();
    TZRKXmlToken& tok = *FTokens[size_t(FTokenDepth - 1)];
    const char16_t last = t.back();
    for (;;) {
        // Reaching the end without the terminator pops the token before raising, so the token
        // stack stays balanced.
        if (Eof()) {
            DropToken();
            Waiting(t);
        }
        // Copy the run up to the next possible terminator end in one go.
        const char16_t* p = FPtr;
        while (p < FEnd && *p != last) ++p;
        if (p > FPtr) {
            tok.AppendText(FPtr, int(p - FPtr));
            FPtr = p;
            // The run reached the chunk end, so the loop refills and looks again; the end-of-input
            // check at the top catches a failed refill.
            if (p == FEnd) {
                Advance();
                continue;
            }
        }
        tok.AppendChar(*FPtr);
        Next();
        const int n = tok.Length();
        // The token can only newly end with t after a character equal to t's last one is appended,
        // so the tail is compared only then.
        if (n >= int(t.size()) && StringView(tok.Data() + n - t.size(), t.size()) == t) {
            tok.SetLength(n - int(t.size()));
            return AcceptToken();
        }
    }
}

void TZRKXmlSource::ReadQuotedValue(String& out) {
    // The value may hold the other quote character literally; only the opening one closes it.
    const char16_t quote = CurChar();
    Next();
    NewToken();
    for (;;) {
        const char16_t* p = FPtr;
        while (p < FEnd && *p != quote && *p != u'&' && *p != u'<') ++p;
        AppendTokenText(FPtr, int(p - FPtr));
        FPtr = p;
        if (p == FEnd) {
            if (!Advance()) {
                DropToken();
                Waiting(StringView(&quote, 1));
            }
            continue;
        }
        if (*p == quote) {
            Next();
            break;
        }
        if (*p == u'<') {
            DropToken();
            XmlError("Symbol \"<\" cannot used in attribute values");
        }
        // "&" starts a reference whose character is appended here; ExpectXmlEntity reads a name in
        // a nested token, so the value token is on top again when AppendEntity runs.
        AppendEntity(ExpectXmlEntity());
    }
    out = AcceptToken();
}

void TZRKXmlSource::SkipDoctype() {
    // Quotes, the bracketed internal subset and comments inside it may all hold ">".
    char16_t quote = 0;
    bool subset = false;
    for (;;) {
        if (Eof()) Waiting(u">");
        const char16_t c = CurChar();
        // Inside quotes only the matching quote matters.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (subset && c == u'<') {
            // In the subset, "<!--" starts a comment that is skipped through "-->"; any other "<"
            // is only stepped over, and the following character is then examined as usual.
            Next();
            if (CurChar() == u'!') {
                Next();
                if (CurChar() == u'-') {
                    ExpectText(u"--");
                    ParseTo(u"-->");
                }
            }
            continue;
        } else if (c == u'[') {
            subset = true;
        } else if (c == u']') {
            subset = false;
        } else if (c == u'>' && !subset) {
            // A ">" ends the declaration only outside the subset and outside quotes.
            Next();
            return;
        }
        Next();
    }
}

// --- concrete sources --------------------------------------------------------------------

TZRKXmlStrSource::TZRKXmlStrSource(StringView aSource) {
    // The source reads the caller's characters in place and has nothing to refill, so it starts
    // exhausted.
    SetChunk(aSource.data(), aSource.data() + aSource.size());
    FExhausted = true;
}

TZRKXmlStmSource::TZRKXmlStmSource(TStream& aStream, int aBufSize, bool aIsUtf8, int aCodePage)
    : TZRKXmlStmSource(std::string_view(), aBufSize, aIsUtf8, aCodePage) {
    // The delegated constructor ran over no bytes and so marked the source exhausted; after the
    // whole stream is read, the flag is cleared and the first chunk is filled.
    FOwned = aStream.ReadAll();
    FBytes = FOwned;
    FSize = Int64(FBytes.size());
    FExhausted = false;
    Advance();
}

// A buffer of at least 4 bytes holds the longest UTF-8 sequence, so cutting back to a sequence
// start never leaves a chunk with no bytes.
TZRKXmlStmSource::TZRKXmlStmSource(std::string_view aBytes, int aBufSize, bool aIsUtf8, int aCodePage)
    : FBytes(aBytes), FIsUtf8(aIsUtf8), FCodePage(aCodePage), FBufSize(aBufSize < 4 ? 4 : aBufSize),
      FSize(Int64(aBytes.size())) {
    Advance();
}

bool TZRKXmlStmSource::Fill() {
    if (FSize <= 0 && FCarry == 0) return false;
    // A chunk is the carried-over start of a split sequence plus up to FBufSize new bytes.
    const size_t want = size_t(FSize < FBufSize ? FSize : FBufSize);
    FSize -= Int64(want);
    const size_t total = FCarry + want;
    size_t cut = total;
    const auto* b = reinterpret_cast<const unsigned char*>(FBytes.data() + FPos);
    // Only UTF-8 with more bytes still to come is checked; the last chunk takes everything left.
    if (FIsUtf8 && FSize > 0) {
        // Keep the start of a sequence that the chunk cuts off for the next chunk.
        for (size_t back = 1; back <= 3 && back <= total; ++back) {
            // Walks back over up to three continuation bytes to the last lead; e.g. a chunk ending
            // in E2 82 has its lead at back 2, fewer than the 3 bytes needed, so both bytes move
            // on to the next chunk.
            const unsigned c = b[total - back];
            if ((c & 0xC0) == 0x80) continue;
            if (c >= 0xC0) {
                const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                if (back < len) cut = total - back;
            }
            break;
        }
    }
    const std::string_view bytes(FBytes.data() + FPos, cut);
    if (FIsUtf8)
        XmlDecodeUtf8(bytes, FChunk);
    else
        FChunk = AnsiToString(bytes, FCodePage);
    // FPos moves past the decoded bytes only, so the carried bytes are read again at the start of
    // the next chunk, together with its new bytes.
    FPos += cut;
    FCarry = total - cut;
    if (FSize <= 0 && FCarry) {
        // The input ends inside a sequence: decode what is left as well.
        String tail;
        XmlDecodeUtf8(FBytes.substr(FPos, FCarry), tail);
        FChunk += tail;
        FPos += FCarry;
        FCarry = 0;
    }
    // FChunk is reused for every chunk, so the previous chunk's characters are gone once Fill
    // returns.
    SetChunk(FChunk.data(), FChunk.data() + FChunk.size());
    return true;
}

TZRKXmlUnicodeStmSource::TZRKXmlUnicodeStmSource(TStream& aStream, int aBufSize, bool aBigEndian)
    : TZRKXmlUnicodeStmSource(std::string_view(), aBufSize, aBigEndian) {
    FOwned = aStream.ReadAll();
    FBytes = FOwned;
    FSize = Int64(FBytes.size());
    // As with the 8-bit source, the delegated constructor left the source exhausted over no bytes,
    // so the flag is reset here.
    FExhausted = false;
    Advance();
}

// The buffer size is rounded down to an even byte count of at least 2, so a chunk never splits a
// UTF-16 unit: 7 becomes 6.
TZRKXmlUnicodeStmSource::TZRKXmlUnicodeStmSource(std::string_view aBytes, int aBufSize, bool aBigEndian)
    : FBytes(aBytes), FBigEndian(aBigEndian), FBufSize(aBufSize < 2 ? 2 : aBufSize & ~1),
      FSize(Int64(aBytes.size())) {
    Advance();
}

bool TZRKXmlUnicodeStmSource::Fill() {
    // Stops once less than one whole unit remains.
    if (FSize < 2) return false;
    const size_t got = size_t(FSize < FBufSize ? FSize : FBufSize);
    FSize -= Int64(got);
    // A last chunk with an odd byte count drops that byte: 5 bytes give 2 units.
    const size_t units = got / 2;
    FChunk.resize(units);
    const auto* b = reinterpret_cast<const unsigned char*>(FBytes.data() + FPos);
    FPos += got;
    // Little-endian input on a little-endian host is copied as it is; every other combination
    // builds each unit from its two bytes.
    if (!FBigEndian && std::endian::native == std::endian::little) {
        std::memcpy(FChunk.data(), b, units * 2);
    } else {
        for (size_t i = 0; i < units; ++i)
            FChunk[i] =
                FBigEndian ? char16_t(b[2 * i] << 8 | b[2 * i + 1]) : char16_t(b[2 * i] | b[2 * i + 1] << 8);
    }
    SetChunk(FChunk.data(), FChunk.data() + FChunk.size());
    return got > 0;
}

} // namespace zrk
