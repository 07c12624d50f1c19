// SPDX-License-Identifier: MIT
#include "edits/EditsTestUtil.h"
#include "edits/ZRKCurrencySettings.h"
#include "platform/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace zrk;

namespace {

// Each test sets the locale items through SetLocale before it builds its TZRKCurrencySettings,
// because a settings object reads them when it is built or when LoadDefaults runs, not later.
class Currency : public test::PinnedFormats {};

// "$" with "." decimals and "," groups, or "€" with "," decimals and "." groups; both
// through the locale items, so LoadDefaults is exercised too.
void SetLocale(bool comma, int neg, int pos) {
    // A reference to the shared format settings, so every following assignment is what the next
    // TZRKCurrencySettings or LoadDefaults picks up.
    TFormatSettings& fs = FormatSettings();
    fs.CurrencyString = comma ? u"\u20AC" : u"$";
    fs.DecimalSeparator = comma ? u',' : u'.';
    fs.MonetaryThousandSeparator = comma ? u'.' : u',';
    // neg selects one of the 16 negative patterns and pos one of the 4 positive ones, in the same
    // order as kNegativeTexts and kPositiveTexts.
    fs.NegCurrFormat = neg;
    fs.CurrencyFormat = pos;
    fs.CurrencyDecimals = 2;
    // Groups of three digits, as in 1,234; DigitsAndGroupingFollowTheLocale shows "4;0", "0;0" and
    // an unreadable value.
    fs.MonetaryGrouping = u"3;0";
}

// Written by hand for -1234.5678 (cut to two decimals) with "$", "." and ",".
const std::array<const char16_t*, 16> kNegativeTexts = {
    u"($1,234.56)", u"-$1,234.56",  u"$-1,234.56",   u"$1,234.56-",  u"(1,234.56$)", u"-1,234.56$",
    u"1,234.56-$",  u"1,234.56$-",  u"-1,234.56 $",  u"-$ 1,234.56", u"1,234.56 $-", u"$ 1,234.56-",
    u"$ -1,234.56", u"1,234.56- $", u"($ 1,234.56)", u"(1,234.56 $)"};
// Positive patterns 0..3 for +1234.5678, written with the same cut to two decimals.
const std::array<const char16_t*, 4> kPositiveTexts = {u"$1,234.56", u"1,234.56$", u"$ 1,234.56",
                                                       u"1,234.56 $"};

// The same texts in the other setup: separators swapped, "€" for "$".
String OtherSetup(const char16_t* s) {
    // The mapping goes one character at a time, so "." and "," swap without one rewriting the
    // other: "($1,234.56)" becomes "(€1.234,56)".
    String out;
    for (const char16_t* p = s; *p; ++p)
        out += *p == u'.' ? u',' : *p == u',' ? u'.' : *p == u'$' ? u'\u20AC' : *p;
    return out;
}

} // namespace

// Runs 2 setups × 16 negative patterns, and takes neg % 4 as the positive pattern so each positive
// pattern is met four times. -12345678 in 1/10000 units is -1234.5678, which the text cuts to
// 1,234.56, so it reads back as -12345600.
TEST_F(Currency, WritesEveryLocalePatternInBothSeparatorSetups) {
    for (bool comma : {false, true}) {
        for (int neg = 0; neg < 16; ++neg) {
            SetLocale(comma, neg, neg % 4);
            // Built only after SetLocale, so it holds this iteration's pattern and separators.
            TZRKCurrencySettings c(nullptr);
            const String negText =
                comma ? OtherSetup(kNegativeTexts[size_t(neg)]) : kNegativeTexts[size_t(neg)];
            const String posText =
                comma ? OtherSetup(kPositiveTexts[size_t(neg % 4)]) : kPositiveTexts[size_t(neg % 4)];
            EXPECT_EQ(c.toStr(-12345678), negText) << "pattern " << neg << " comma " << comma;
            EXPECT_EQ(c.toStr(12345678), posText) << "pattern " << neg % 4 << " comma " << comma;
            // The hand-written text is parsed as well as produced, so reading does not depend on
            // writing having been right.
            EXPECT_EQ(c.toCur(negText), -12345600) << "pattern " << neg << " comma " << comma;
            EXPECT_EQ(c.toCur(posText), 12345600) << "pattern " << neg % 4 << " comma " << comma;
            EXPECT_TRUE(c.IsNegative(negText)) << "pattern " << neg;
            EXPECT_FALSE(c.IsNegative(posText)) << "pattern " << neg;
        }
    }
}

// All 2 × 16 × 4 = 128 locale setups, each with every case below written and read back.
TEST_F(Currency, RoundTripsOverAllPatternPairsAndSetups) {
    // Values in 1/10000 units; the text keeps two decimals, so the round trip cuts the rest.
    const struct {
        Int64 value, back;
    } cases[] = {
        {0, 0},
        {1, 0},
        {-1, 0},
        {100, 100},
        {-100, -100},
        {10000, 10000},
        {-12345678, -12345600},
        {999999, 999900},
        {-5000000000, -5000000000},
        {123456789012345678, 123456789012345600},
        {std::numeric_limits<Int64>::max(), 9223372036854775800},
        {std::numeric_limits<Int64>::min(), -9223372036854775800},
    };
    // The outer loops cover every negative and positive pattern pair, unlike the test above that
    // pairs them by neg % 4.
    for (bool comma : {false, true}) {
        for (int neg = 0; neg < 16; ++neg) {
            for (int pos = 0; pos < 4; ++pos) {
                SetLocale(comma, neg, pos);
                TZRKCurrencySettings c(nullptr);
                for (const auto& k : cases) {
                    const String text = c.toStr(k.value);
                    // For max, 9223372036854775807 cuts to ...807 → ...800 after the last two
                    // digits drop; min drops its last two digits toward zero the same way.
                    EXPECT_EQ(c.toCur(text), k.back) << ToUtf8(text) << " neg " << neg << " pos " << pos;
                    // The sign follows the value, not the digits: -1 writes a negative text even
                    // though it reads back as 0.
                    EXPECT_EQ(c.IsNegative(text), k.value < 0) << ToUtf8(text);
                }
            }
        }
    }
}

TEST_F(Currency, EdgeCasesWithDollarSetup) {
    // Negative pattern 1 with "$": the locale's "-$1,1" form.
    SetLocale(false, 1, 0);
    TZRKCurrencySettings c(nullptr);
    EXPECT_EQ(c.Symbol(), u"$");
    // In the pattern, ¤ stands for the symbol and "1,1" for the whole number.
    EXPECT_EQ(c.NegativeFormatStr(), u"-\u00A41,1");
    EXPECT_EQ(c.toStr(-12345678), u"-$1,234.56");
    // The second argument writes the negative form for zero.
    EXPECT_EQ(c.toStr(0, true), u"-$0.00");
    EXPECT_EQ(c.toStr(0), u"$0.00");
    EXPECT_EQ(c.toStr(10000), u"$1.00");
    EXPECT_EQ(c.toCur(u"-$1,234.56"), -12345600);
    // Empty text and text with no digits both read as 0 rather than failing.
    EXPECT_EQ(c.toCur(u""), 0);
    EXPECT_EQ(c.toCur(u"abc"), 0);
    // Values carry four implied decimals, so 5 reads as 50000.
    EXPECT_EQ(c.toCur(u"--$5"), 50000); // two minus signs cancel
}

TEST_F(Currency, ParenthesesMakeATextNegative) {
    // The "€" setup with negative pattern 15, "(1,1 ¤)", and positive pattern 3, "1,1 ¤".
    SetLocale(true, 15, 3);
    TZRKCurrencySettings c(nullptr);
    EXPECT_EQ(c.toStr(-12345600), u"(1.234,56 \u20AC)");
    EXPECT_EQ(c.toCur(u"(1.234,56 \u20AC)"), -12345600);
    // The parentheses carry the sign here, so the pattern has no minus.
    EXPECT_FALSE(c.NegFormatContainsMinus());
    c.SetNegativeFormatStr(u"(\u00A4 1,1)");
    // Positions are 1-based: in "(€ 1..." the parenthesis, the symbol and the space come first, so
    // the first digit is at 4.
    EXPECT_EQ(c.firstDigitPos(-1), 4);
    EXPECT_EQ(c.firstDigitPos(1), 1); // positive "1,1 ¤"
}

// NegFormatSignature keeps the pattern's literals with the symbol filled in and drops "1,1" as a
// whole, so pattern 0 "(¤1,1)" gives "($)".
TEST_F(Currency, NumberMarkIsSkippedAsOneUnitInTheSignature) {
    // With "." decimals the comma of "1,1" is no literal of the pattern.
    SetLocale(false, 0, 0);
    TZRKCurrencySettings c(nullptr);
    EXPECT_EQ(c.NegFormatSignature(), u"($)");
    EXPECT_TRUE(c.IsNegative(u"($1,234.56)"));
    EXPECT_EQ(c.toCur(u"($1,234.56)"), -12345600);
    c.SetNegativeFormatStr(u"-\u00A41,1");
    // Setting a new pattern recomputes the signature at once.
    EXPECT_EQ(c.NegFormatSignature(), u"-$");
    EXPECT_TRUE(c.IsNegative(u"-$1,234.56"));
}

// 99999999999999999 is 9999999999999.9999, beyond the 2^53 that a double holds exactly; the cut
// keeps .99, not a rounded 10,000,000,000,000.00.
TEST_F(Currency, ConvertsExactlyCuttingDecimals) {
    SetLocale(false, 1, 0);
    TZRKCurrencySettings c(nullptr);
    // More digits than a double holds: written digit for digit, decimals cut.
    EXPECT_EQ(c.toStr(99999999999999999), u"$9,999,999,999,999.99");
    // max is 922337203685477.5807; cutting gives .58. min is ...5808 and is also cut to .58, not
    // rounded.
    EXPECT_EQ(c.toStr(std::numeric_limits<Int64>::max()), u"$922,337,203,685,477.58");
    EXPECT_EQ(c.toStr(std::numeric_limits<Int64>::min()), u"-$922,337,203,685,477.58");
    EXPECT_EQ(c.toStr(19999), u"$1.99");
    // Four decimals read back exactly, reaching both ends of Int64.
    EXPECT_EQ(c.toCur(u"$922,337,203,685,477.5807"), std::numeric_limits<Int64>::max());
    EXPECT_EQ(c.toCur(u"-$922,337,203,685,477.5808"), std::numeric_limits<Int64>::min());
    // A fifth decimal is dropped, not rounded: 1.23456 → 12345 and 0.99999 → 9999.
    EXPECT_EQ(c.toCur(u"$1.23456"), 12345);
    EXPECT_EQ(c.toCur(u"$0.99999"), 9999);
    EXPECT_EQ(c.toCur(u"$9,999,999,999,999.99"), 99999999999999900);
}

// TryToCur reports failure and zeroes its output; toCur gives 0 for the same text.
TEST_F(Currency, OutOfRangeOrUnreadableTextFails) {
    SetLocale(false, 1, 0);
    TZRKCurrencySettings c(nullptr);
    Int64 v = 7;
    // ...5808 is one above max, so only the negative text fits (it is exactly min).
    EXPECT_FALSE(c.TryToCur(u"$922,337,203,685,477.5808", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(c.TryToCur(u"-$922,337,203,685,477.5808", v));
    EXPECT_FALSE(c.TryToCur(u"$99999999999999999999", v));
    // A second decimal separator makes the text unreadable.
    EXPECT_FALSE(c.TryToCur(u"$1.2.3", v));
    EXPECT_EQ(c.toCur(u"$99999999999999999999"), 0);
    // The symbol alone counts as a readable zero, unlike overflow.
    EXPECT_TRUE(c.TryToCur(u"$", v));
    EXPECT_EQ(v, 0);
}

// 123456789 is 12345.6789; with no decimals it cuts to 12345 and groups by four from the right.
TEST_F(Currency, DigitsAndGroupingFollowTheLocale) {
    SetLocale(false, 1, 0);
    FormatSettings().CurrencyDecimals = 0;
    FormatSettings().MonetaryGrouping = u"4;0";
    TZRKCurrencySettings c(nullptr);
    EXPECT_EQ(c.toStr(123456789), u"$1,2345"); // no separator left dangling
    FormatSettings().CurrencyDecimals = 3;
    FormatSettings().MonetaryGrouping = u"0;0";
    // The object built above keeps its old digits and grouping until LoadDefaults reads the locale
    // again.
    c.LoadDefaults();
    EXPECT_EQ(c.toStr(-123456789), u"-$12345.678");
    FormatSettings().MonetaryGrouping = u"x;";
    FormatSettings().NegCurrFormat = 99; // unknown: the pattern stays
    c.LoadDefaults();
    // After the unreadable grouping "x;", the text shows groups of three again.
    EXPECT_EQ(c.toStr(-123456789), u"-$12,345.678");
}

// cmUser keeps the object's own symbol and pattern instead of the locale's.
TEST_F(Currency, SignatureFollowsSymbolAndAssign) {
    SetLocale(false, 15, 3);
    TZRKCurrencySettings user(nullptr);
    user.SetSystemDefaults(TZRKCurrencyMode::cmUser);
    user.SetSymbol(u"kr.");
    // The sign is read through the signature, which now carries "kr." in place of "$".
    EXPECT_TRUE(user.IsNegative(u"(1,234.56 kr.)"));
    EXPECT_EQ(user.toCur(u"(1,234.56 kr.)"), -12345600);

    // The locale switches to "-$1,1", but Assign copies the user mode, symbol and pattern, so copy
    // still writes parentheses and "kr.".
    SetLocale(false, 1, 0);
    TZRKCurrencySettings copy(nullptr);
    copy.Assign(&user);
    EXPECT_EQ(copy.SystemDefaults(), TZRKCurrencyMode::cmUser);
    EXPECT_EQ(copy.toStr(-12345600), u"(1,234.56 kr.)");
    EXPECT_EQ(copy.toCur(u"(1,234.56 kr.)"), -12345600);

    // Built under the current locale, in the cmSystem mode a new object has, as SystemDefaults
    // shows after the Assign below.
    TZRKCurrencySettings system(nullptr);
    copy.Assign(&system); // back to the locale's "-$1,1"
    EXPECT_EQ(copy.SystemDefaults(), TZRKCurrencyMode::cmSystem);
    EXPECT_EQ(copy.toStr(-12345600), u"-$1,234.56");
}

// A space as the group separator must not break reading the parentheses or the number.
TEST_F(Currency, SpaceAsGroupSeparatorStillReadsTheSign) {
    SetLocale(true, 15, 3);
    FormatSettings().MonetaryThousandSeparator = u' ';
    TZRKCurrencySettings c(nullptr);
    const String text = c.toStr(-12345600);
    EXPECT_EQ(text, u"(1 234,56 \u20AC)");
    EXPECT_EQ(c.toCur(text), -12345600);
    // The same text without parentheses reads as positive.
    EXPECT_EQ(c.toCur(u"1 234,56 \u20AC"), 12345600);
}

// The properties are reached through type info, as a streaming system would.
TEST_F(Currency, PatternsAreStoredOnlyForUserSettings) {
    SetLocale(false, 1, 0);
    TZRKCurrencySettings c(nullptr);
    const TPropInfo* neg = GetPropInfo(&c, u"NegativeFormatStr");
    const TPropInfo* mode = GetPropInfo(&c, u"SystemDefaults");
    ASSERT_NE(neg, nullptr);
    ASSERT_NE(mode, nullptr);
    // Under cmSystem the pattern and the symbol come from the locale, so neither is stored.
    EXPECT_FALSE(neg->IsStored(&c));
    EXPECT_FALSE(GetPropInfo(&c, u"Symbol")->IsStored(&c));
    SetEnumProp(&c, *mode, u"cmUser");
    // ¤ becomes the locale's "$" when written: -10000 is -1.00, written "1.00- $".
    SetStrProp(&c, *neg, u"1,1- \u00A4");
    EXPECT_TRUE(neg->IsStored(&c));
    EXPECT_EQ(c.toStr(-10000), u"1.00- $");
    SetEnumProp(&c, *mode, u"cmSystem"); // back to the locale
    EXPECT_EQ(c.toStr(-10000), u"-$1.00");
}
