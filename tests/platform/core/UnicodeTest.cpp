// SPDX-License-Identifier: MIT
#include "platform/core/Unicode.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace zrk;

// Encoding and then decoding must be lossless, even for an unpaired high surrogate. The lenient
// decoder restores that unit, while the strict TryUtf8ToString rejects the same bytes.
TEST(Unicode, Utf8RoundTripKeepsSurrogatePairsAndLoneUnits) {
    String s = u"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(StringToUtf8(s), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToString(StringToUtf8(s)), s);
    String lone = String(u"x") + char16_t(0xD800) + u"y";
    EXPECT_EQ(Utf8ToString(StringToUtf8(lone)), lone); // nothing after the bad unit is lost
    String strict;
    EXPECT_FALSE(TryUtf8ToString(StringToUtf8(lone), strict));
}

// Each malformed input must fail the strict decoder. The lenient decoder must give one U+FFFD per
// offending byte in these cases, so the overlong two-byte NUL yields two replacements, not one.
TEST(Unicode, MalformedUtf8) {
    struct Case {
        const char* bytes;
        const char16_t* lenient;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},                     // overlong NUL
        {"\xE2\x82", u"\uFFFD\uFFFD"},                     // truncated
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (auto& c : cases) {
        String out;
        EXPECT_FALSE(TryUtf8ToString(c.bytes, out)) << c.bytes;
        EXPECT_EQ(Utf8ToString(c.bytes), String(c.lenient));
    }
}

// All 256 byte values must survive a decode and re-encode in both code pages. Characters a page
// cannot encode become '?', and a byte the table leaves undefined decodes to U+FFFD. Name lookup
// accepts mixed case and returns 0 for a name it does not know. SetAnsiCodePage raises
// EConvertError for a page it cannot use.
TEST(Unicode, AnsiCodePagesRoundTripEveryByte) {
    for (int cp : {1252, 28591}) {
        std::string all;
        for (int b = 0; b < 256; ++b) all += char(b);
        EXPECT_EQ(StringToAnsi(AnsiToString(all, cp), cp), all) << cp;
    }
    EXPECT_EQ(AnsiToString("\x80\x81\x9D", 1252), String(u"\u20AC\u0081\u009D"));
    EXPECT_EQ(StringToAnsi(u"\u20AC\u4E00", 1252), "\x80?");
    EXPECT_EQ(AnsiToString("\xC0", 1251), String(u"\u0410"));
    EXPECT_EQ(AnsiToString("\x81", 1250), String(u"\uFFFD")); // undefined byte, no crash
    EXPECT_EQ(CodePageFromName(u"Windows-1250"), 1250);
    EXPECT_EQ(CodePageFromName(u"iso-8859-1"), 28591);
    EXPECT_EQ(CodePageFromName(u"koi8-r"), 0);
    EXPECT_THROW(SetAnsiCodePage(437), EConvertError);
    EXPECT_TRUE(CanEncode(u"\u00E9", 1252));
    EXPECT_FALSE(CanEncode(u"\u0410", 1252));
}

// AnsiUpperCase maps each character one to one, so the sharp s stays a single unit, while
// UpperCase changes only ASCII letters. CompareText ignores case beyond ASCII too, and a proper
// prefix sorts first.
TEST(Unicode, CaseAndClassesIgnoreTheCLocale) {
    EXPECT_EQ(AnsiUpperCase(u"stra\u00DFe \u00E9\u03C9"),
              String(u"STRA\u00DFE \u00C9\u03A9"));           // simple 1:1 mapping
    EXPECT_EQ(UpperCase(u"abc\u00E9"), String(u"ABC\u00E9")); // ASCII-only
    EXPECT_TRUE(IsLetter(u'\u00E9'));
    EXPECT_TRUE(IsDigit(u'\u0663'));
    EXPECT_FALSE(IsLetter(u'1'));
    EXPECT_EQ(CompareText(u"abc", u"ABD"), -1);
    EXPECT_EQ(CompareText(u"\u00E9A", u"\u00C9a"), 0);
    EXPECT_EQ(CompareText(u"Q", u"Qa"), -1);
    EXPECT_TRUE(SameText(u"TabSheet", u"TABSHEET"));
}

// DetectBom reports the mark's length in n. FF FE followed by two zero bytes counts as UTF-32LE
// rather than UTF-16LE, and with no mark n is set back to 0.
TEST(Unicode, ByteOrderMarks) {
    size_t n;
    EXPECT_EQ(DetectBom("\xEF\xBB\xBFx", 4, n), TBomKind::Utf8);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(DetectBom("\xFF\xFEx\0", 4, n), TBomKind::Utf16LE);
    EXPECT_EQ(DetectBom("\xFF\xFE\0\0", 4, n), TBomKind::Utf32LE);
    EXPECT_EQ(DetectBom("\xFE\xFF", 2, n), TBomKind::Utf16BE);
    EXPECT_EQ(DetectBom("<?xml", 5, n), TBomKind::None);
    EXPECT_EQ(n, 0u);
}
