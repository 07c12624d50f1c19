// SPDX-License-Identifier: MIT
// UTF-8 / UTF-16 / 8-bit code page conversions and locale-independent character tables.
#pragma once

#include "platform/core/Types.h"

#include <vector>

namespace zrk {

// --- UTF-8 ---------------------------------------------------------------------------
// Strict decode: false on any malformed sequence, overlong form, surrogate or value
// beyond U+10FFFF (callers then fall back to stored text).
bool TryUtf8ToString(std::string_view bytes, String& out);
// Lenient decode: each malformed byte becomes U+FFFD and decoding goes on.
String Utf8ToString(std::string_view bytes);
// Encode; an unpaired surrogate is written as its 3-byte form so nothing after it is lost.
std::string StringToUtf8(StringView s);
// Short-hands for literals and std::string at API edges.
inline String U(std::string_view utf8) {
    return Utf8ToString(utf8);
}
inline std::string ToUtf8(StringView s) {
    return StringToUtf8(s);
}

// --- 8-bit code pages ----------------------------------------------------------------
// Supported: 1250..1258 (windows-125x), 28591 (ISO-8859-1), 65001 (UTF-8).
// In windows-1252 the five undefined bytes map to U+0081, U+008D, U+008F, U+0090, U+009D
// so that every byte round-trips; units a page cannot hold become '?'.
constexpr int CP_UTF8 = 65001;
constexpr int CP_LATIN1 = 28591;
int AnsiCodePage() noexcept;        // the process "system ANSI code page"
void SetAnsiCodePage(int codePage); // raises EConvertError for an unknown page
bool IsSupportedCodePage(int codePage) noexcept;
// Code page of an encoding name ("windows-1252", "ISO-8859-1", "UTF-8", "cp1250"); 0 if unknown.
int CodePageFromName(StringView name);
String CodePageName(int codePage); // canonical name, e.g. u"windows-1252"
// cp == 0 means the ANSI code page.
String AnsiToString(std::string_view bytes, int codePage = 0);
std::string StringToAnsi(StringView s, int codePage = 0);
// True when every unit of s is representable in the code page.
bool CanEncode(StringView s, int codePage);

// --- UTF-16 byte order -----------------------------------------------------------------
String Utf16LEToString(const void* data, size_t byteCount); // an odd last byte is dropped
std::string StringToUtf16LE(StringView s);

// --- Byte-order marks ---------------------------------------------------------------------
enum class TBomKind { None, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Utf7 };
// Detects a mark at the start of data; bomLength receives its size in bytes.
TBomKind DetectBom(const void* data, size_t size, size_t& bomLength) noexcept;

// --- Character classes and case (Unicode, per UTF-16 unit, independent of the C locale) ----
bool IsLetter(char16_t c) noexcept;
bool IsUpper(char16_t c) noexcept;
bool IsLower(char16_t c) noexcept;
bool IsDigit(char16_t c) noexcept; // Unicode decimal digit
bool IsLetterOrDigit(char16_t c) noexcept;
bool IsWhiteSpace(char16_t c) noexcept;
char16_t ToUpper(char16_t c) noexcept; // simple 1:1 mapping
char16_t ToLower(char16_t c) noexcept;
String AnsiUpperCase(StringView s); // Unicode simple mapping per unit
String AnsiLowerCase(StringView s);

// ASCII-only forms: plain CharCase, search, format letters, base-36 digits.
inline char16_t AsciiUpper(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
inline char16_t AsciiLower(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
String UpperCase(StringView s);
String LowerCase(StringView s);

// The one pinned case-insensitive order: code units compared after simple upper-casing.
int CompareText(StringView a, StringView b) noexcept;
bool SameText(StringView a, StringView b) noexcept;
int CompareStr(StringView a, StringView b) noexcept; // ordinal by code unit
// Case-insensitive less-than for ordered containers.
struct TextLess {
    using is_transparent = void;
    bool operator()(StringView a, StringView b) const noexcept { return CompareText(a, b) < 0; }
};

} // namespace zrk
