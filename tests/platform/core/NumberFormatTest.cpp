// SPDX-License-Identifier: MIT
#include "platform/core/NumberFormat.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__ and Clang through __has_feature; either
// one turns on the leak-check hooks.
#define ZRK_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZRK_LSAN 1
#endif
#endif
#ifdef ZRK_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace zrk;

namespace {
#ifdef ZRK_LSAN
// Turns off LeakSanitizer for as long as the object lives, so allocations made in that scope are
// not reported as leaks.
struct LeakCheckPause {
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
};
#else
struct LeakCheckPause {
    LeakCheckPause() {} // user-provided, so an unused instance draws no warning
    ~LeakCheckPause() {}
};
#endif

// Every test starts from the fixed defaults and leaves them behind.
class NumberFormat : public ::testing::Test {
protected:
    // FormatSettings() is global state that several tests change; resetting in SetUp guards
    // against earlier tests, and resetting in TearDown keeps later tests and other suites on the
    // defaults.
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};
} // namespace

TEST_F(NumberFormat, IntegersToText) {
    EXPECT_EQ(IntToStr(0), u"0");
    EXPECT_EQ(IntToStr(-42), u"-42");
    // INT64_MIN has no positive counterpart, so this text can only come out right if the digits
    // are produced without negating the value.
    EXPECT_EQ(IntToStr(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(UIntToStr(UINT64_MAX), u"18446744073709551615");
    // The digits argument is a minimum width: 255 is padded to 00FF, and 0x1234ABCD still prints
    // all eight digits when asked for two.
    EXPECT_EQ(IntToHex(255, 4), u"00FF");
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), u"1234ABCD");
    EXPECT_EQ(IntToHex(-1, 8), u"FFFFFFFF");                // 32-bit argument
    EXPECT_EQ(IntToHex(Int64(-1), 1), u"FFFFFFFFFFFFFFFF"); // 64-bit argument
    // A negative 32-bit argument prints its two's-complement pattern: -16777201 + 2^32 =
    // 0xFF00000F.
    EXPECT_EQ(IntToHex(-16777201, 8), u"FF00000F");
}

TEST_F(NumberFormat, TextToIntegers) {
    // A $ or 0x prefix means hex, and hex accepts any 32-bit pattern, so $FFFFFFFF gives -1, while
    // decimal 2147483648 overflows and fails; leading blanks are skipped but trailing ones are
    // rejected, and a lone sign or prefix is an error.
    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"123", true, 123},
        {u"  -17", true, -17},
        {u"+5", true, 5},
        {u"$FF", true, 255},
        {u"0x1f", true, 31},
        {u"-$10", true, -16},
        {u"$FFFFFFFF", true, -1},
        {u"2147483647", true, INT32_MAX},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483648", false, 0},
        {u"$100000000", false, 0},
        {u"", false, 0},
        {u" ", false, 0},
        {u"12 ", false, 0},
        {u"1a", false, 0},
        {u"$", false, 0},
        {u"-", false, 0},
        {u"0x", false, 0},
        {u"1.0", false, 0},
    };
    for (const auto& c : cases) {
        int v = 99;
        // Each case is checked on both paths: TryStrToInt reports success or failure, and StrToInt
        // then has to agree by returning the value or raising EConvertError.
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << StringToUtf8(c.text);
        if (c.ok) {
            EXPECT_EQ(v, c.value) << StringToUtf8(c.text);
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError) << StringToUtf8(c.text);
        }
    }
    EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64(u"4294967296"), Int64(1) << 32);
    EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
    // StrToIntDef returns the given default instead of raising.
    EXPECT_EQ(StrToIntDef(u"x", 7), 7);
    try {
        StrToInt(u"abc");
        FAIL();
    } catch (const EConvertError& e) {
        // The conversion error quotes the rejected text.
        EXPECT_EQ(e.Message(), u"'abc' is not a valid integer value");
    }
}

TEST_F(NumberFormat, FloatToStrGeneralIsPinned) {
    struct Case {
        long double v;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {1.5L, u"1.5"},
        {-0.25L, u"-0.25"},
        {0.1, u"0.1"}, // double 0.1 widened: 15 digits hide the binary tail
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {1.5e20L, u"1.5E20"},
        {1e-6L, u"1E-6"},
        {1e-5L, u"0.00001"},
        {123456789012345.0L, u"123456789012345"},
        {1e15L, u"1E15"},
        {999999999999999.9L, u"1E15"}, // rounding decides the form
        {-2.5e-7L, u"-2.5E-7"},
        {100, u"100"},
        {12345.678L, u"12345.678"},
    };
    // The general form keeps 15 significant digits and switches to an exponent at 1E15 and below
    // 1E-5; the exponent has no plus sign and no padding, and 999999999999999.9 rounds up to 16
    // digits, so it is written as 1E15.
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << double(c.v);
    EXPECT_EQ(FloatToStr(NAN), u"NAN");
    EXPECT_EQ(FloatToStr(-INFINITY), u"-INF");
    // FormatSettings() hands back a mutable reference to the global settings; TearDown restores
    // the default separator.
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(FloatToStr(1.25L), u"1,25");
}

TEST_F(NumberFormat, FloatToStrFFixedNumberCurrencyExponent) {
    using F = TFloatFormat;
    // Precision counts significant digits and digits counts decimals (the minimum exponent width
    // for ffExponent): 2.5 becomes 3 because fixed output rounds ties away from zero, -0.001
    // rounds to 0.00 without a sign, and 123456 needs more integer digits than precision 3 allows,
    // so it falls back to 1.23E+5.
    struct Case {
        long double v;
        F f;
        int precision, digits;
        const char16_t* text;
    } cases[] = {
        {0.6L, F::ffFixed, 5, 3, u"0.600"},
        {1.23456789L, F::ffFixed, 5, 6, u"1.234600"}, // only 5 significant digits
        {2.5L, F::ffFixed, 15, 0, u"3"},              // ties away from zero
        {-2.5L, F::ffFixed, 15, 0, u"-3"},
        {0.125L, F::ffFixed, 15, 2, u"0.13"},
        {-0.001L, F::ffFixed, 15, 2, u"0.00"}, // no "-0.00"
        {1234567.891L, F::ffNumber, 18, 2, u"1,234,567.89"},
        {-1000, F::ffNumber, 18, 0, u"-1,000"},
        {123456, F::ffFixed, 3, 2, u"1.23E+5"}, // too many integer digits
        {1234.5L, F::ffCurrency, 18, 2, u"$1,234.50"},
        {-1234.5L, F::ffCurrency, 18, 2, u"($1,234.50)"},
        {1.5L, F::ffExponent, 4, 2, u"1.500E+00"},
        {-0.00012345L, F::ffExponent, 3, 3, u"-1.23E-004"},
        {1.5e20L, F::ffGeneral, 15, 2, u"1.5E20"},
        {1.5e-20L, F::ffGeneral, 15, 3, u"1.5E-020"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.v, c.f, c.precision, c.digits), c.text) << double(c.v) << " " << int(c.f);
}

TEST_F(NumberFormat, CurrencyLayouts) {
    TFormatSettings& fs = FormatSettings();
    fs.CurrencyString = u"EUR";
    const char16_t* positive[] = {u"EUR1.00", u"1.00EUR", u"EUR 1.00", u"1.00 EUR"};
    for (int i = 0; i < 4; ++i) {
        // CurrencyFormat 0 to 3 sets where the symbol goes and whether a space follows or precedes
        // it.
        fs.CurrencyFormat = i;
        EXPECT_EQ(FloatToStrF(1, TFloatFormat::ffCurrency, 18, 2), positive[i]) << i;
    }
    const char16_t* negative[] = {u"(EUR1)", u"-EUR1",  u"EUR-1",   u"EUR1-",  u"(1EUR)", u"-1EUR",
                                  u"1-EUR",  u"1EUR-",  u"-1 EUR",  u"-EUR 1", u"1 EUR-", u"EUR 1-",
                                  u"EUR -1", u"1- EUR", u"(EUR 1)", u"(1 EUR)"};
    // NegCurrFormat 0 to 15 picks among sign, parenthesis and symbol layouts; with zero decimals
    // each one prints a bare 1, so the table order pins what each index means.
    for (int i = 0; i < 16; ++i) {
        fs.NegCurrFormat = i;
        EXPECT_EQ(FloatToStrF(-1, TFloatFormat::ffCurrency, 18, 0), negative[i]) << i;
    }
}

TEST_F(NumberFormat, FormatFloatMasks) {
    // A mask holds positive;negative;zero sections; 0.001 shows as 0.00 under the first section,
    // so the zero section applies; quoted text is copied as is, 0 pads, # drops digits that are
    // not needed, and an empty mask falls back to the general form.
    struct Case {
        const char16_t* format;
        long double v;
        const char16_t* text;
    } cases[] = {
        {u"0.00", 3.14159L, u"3.14"},
        {u"#,##0.00", 1234567.5L, u"1,234,567.50"},
        {u"#,##0.00", 5, u"5.00"},
        {u"0.##", 1, u"1"},
        {u"0.##", 1.5L, u"1.5"},
        {u"#.##", 0.5L, u".5"},
        {u"000", 7, u"007"},
        {u"0", 2.5L, u"3"},
        {u"0", -2.5L, u"-3"},
        {u"0.00;(0.00)", -1.5L, u"(1.50)"},
        {u"0.00;(0.00);'zero'", 0.001L, u"zero"},
        {u"'Total: '0", 42, u"Total: 42"},
        {u"0.00E+00", 12345, u"1.23E+04"},
        {u"0.0E-0", 0.000123L, u"1.2E-4"},
        {u"", 1.5e20L, u"1.5E20"},
        {u".00", 12.5L, u"12.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.v), c.text) << StringToUtf8(c.format);
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    // The mask keeps its . and , markers, while the output uses whatever separators the settings
    // hold.
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5L), u"1.234,50");
}

TEST_F(NumberFormat, TextToFloatUsesOnlyTheGlobalSeparator) {
    // Blanks around the number and a bare leading or trailing decimal point are accepted; a comma
    // (while the separator is the point), a dangling exponent, "inf", a doubled point and an
    // exponent out of range are all rejected.
    struct Case {
        const char16_t* text;
        bool ok;
        long double v;
    } cases[] = {
        {u"1.5", true, 1.5L}, {u" -2.25 ", true, -2.25L}, {u"1E3", true, 1000},   {u"1.5e-2", true, 0.015L},
        {u".5", true, 0.5L},  {u"7.", true, 7},           {u"+3", true, 3},       {u"1,5", false, 0},
        {u"", false, 0},      {u"1e", false, 0},          {u"abc", false, 0},     {u"1.5x", false, 0},
        {u"inf", false, 0},   {u"1..2", false, 0},        {u"1e99999", false, 0},
    };
    for (const auto& c : cases) {
        long double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << StringToUtf8(c.text);
        if (c.ok) {
            EXPECT_EQ(v, c.v) << StringToUtf8(c.text);
        }
    }
    EXPECT_THROW(StrToFloat(u"1,5"), EConvertError);
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(StrToFloat(u"1,5"), 1.5L);
    // Only the current DecimalSeparator is read; once it is a comma, the point is no longer
    // accepted.
    EXPECT_THROW(StrToFloat(u"1.5"), EConvertError);
    double d;
    // The double overload fails when the value fits long double but not double.
    EXPECT_FALSE(TryStrToFloat(u"1e400", d)); // fits long double, not double
}

TEST_F(NumberFormat, RoundIsHalfToEvenAndTruncTowardZero) {
    // Round breaks ties toward the even neighbour (2.5 gives 2, -0.5 gives 0, 1e15 + 0.5 gives
    // 1e15), while Trunc drops the fraction toward zero.
    struct Case {
        long double v;
        Int64 round, trunc;
    } cases[] = {
        {0.5L, 0, 0},    {1.5L, 2, 1},
        {2.5L, 2, 2},    {-2.5L, -2, -2},
        {-0.5L, 0, 0},   {3.5L, 4, 3},
        {2.6L, 3, 2},    {-2.6L, -3, -2},
        {-1.5L, -2, -1}, {1e15L + 0.5L, 1000000000000000, 1000000000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << double(c.v);
        EXPECT_EQ(Trunc(c.v), c.trunc) << double(c.v);
    }
    // A result outside the Int64 range, or a NaN argument, raises EMathError instead of returning
    // a value.
    EXPECT_THROW(Round(1e30L), EMathError);
    EXPECT_THROW(Trunc(NAN), EMathError);
}

TEST_F(NumberFormat, RoundKeepsExtendedPrecision) {
    // The grey-level weights are extended constants; in double these products land on
    // exact ties and round to even, one lower.
    struct Case {
        int i;
        long double weight;
        Int64 want;
    } cases[] = {{95, 0.3L, 29}, {175, 0.3L, 53}, {195, 0.3L, 59}, {50, 0.59L, 29}, {100, 0.11L, 11}};
    // The weight is long double, so the product is formed in extended precision and reaches Round
    // without being narrowed.
    for (const auto& c : cases) EXPECT_EQ(Round(c.i * c.weight), c.want) << c.i;
}

TEST_F(NumberFormat, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        // MulDiv rounds halves away from zero (1/2 gives 1, 3/-2 gives -2) and uses a wide
        // intermediate, so 100000 * 100000 / 1000 is exact; a zero divisor or a quotient outside
        // int, such as INT32_MAX * 2 or INT32_MIN * -1, gives -1.
        int a, b, c, r;
    } cases[] = {
        {1, 10, 3, 3},
        {2, 10, 3, 7},
        {-1, 10, 3, -3},
        {-2, 10, 3, -7},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {3, 1, -2, -2},
        {5, 7, 0, -1},
        {INT32_MAX, 2, 1, -1},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {100000, 100000, 1000, 10000000},
        {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, -1, 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.r) << c.a << " " << c.b << " " << c.c;
}

TEST_F(NumberFormat, FormatDirectives) {
    int x = 0;
    struct Case {
        // %.5d pads the digits after the sign, %x is upper case and 32-bit for negatives, %f
        // defaults to two decimals and rounds 1.125 up, %n adds grouping, %m follows NegCurrFormat
        // 0, n: picks an argument by index, and %p pads to two hex digits per pointer byte.
        String got;
        String want;
    } cases[] = {
        {Format(u"List index out of bounds (%d)", {5}), u"List index out of bounds (5)"},
        {Format(u"%.5d|%.5d", {42, -42}), u"00042|-00042"},
        {Format(u"%x %X", {255, -1}), u"FF FFFFFFFF"},
        {Format(u"%s and %s", {u"a", String(u"b")}), u"a and b"},
        {Format(u"[%5s][%-5s]", {u"ab", u"ab"}), u"[   ab][ab   ]"},
        {Format(u"%u", {4000000000u}), u"4000000000"},
        {Format(u"%.2f %f", {1.125L, 2.5}), u"1.13 2.50"},
        {Format(u"%g", {1.5e20}), u"1.5E20"},
        {Format(u"%n", {1234.5}), u"1,234.50"},
        {Format(u"%m", {-3.0}), u"($3.00)"},
        {Format(u"%1:s%0:s", {u"a", u"b"}), u"ba"},
        {Format(u"100%%", {}), u"100%"},
        {Format(u"%p", {nullptr}), String(sizeof(void*) * 2, u'0')},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(Format(u"%p", {static_cast<const void*>(&x)}).size(), sizeof(void*) * 2);
    // A type mismatch, a missing argument, an unknown directive and a trailing lone % each raise
    // EConvertError.
    EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
    EXPECT_THROW(Format(u"%d %d", {1}), EConvertError);
    EXPECT_THROW(Format(u"%q", {1}), EConvertError);
    EXPECT_THROW(Format(u"50%", {}), EConvertError);
    // Exceptions format on request and keep raw text as it is.
    EXPECT_EQ(EListError(u"List count out of bounds (%d)", {-3}).Message(), u"List count out of bounds (-3)");
    // The single-argument constructor does not run Format, so % signs in the text survive.
    EXPECT_EQ(EListError(u"100% (%d)").Message(), u"100% (%d)");
}

TEST_F(NumberFormat, SettingsDefaultsAndLocaleItems) {
    const TFormatSettings& fs = FormatSettings();
    EXPECT_EQ(fs.LongMonthNames[0], u"January");
    EXPECT_EQ(fs.ShortDayNames[0], u"Sun");
    struct Case {
        TLocaleItem item;
        const char16_t* text;
    } cases[] = {
        {LOCALE_SCURRENCY, u"$"},       {LOCALE_INEGCURR, u"0"},    {LOCALE_ICURRENCY, u"0"},
        {LOCALE_SMONGROUPING, u"3;0"},  {LOCALE_ICURRDIGITS, u"2"}, {LOCALE_SDECIMAL, u"."},
        {LOCALE_SMONTHOUSANDSEP, u","},
    };
    // GetLocaleItem answers with strings built from the current settings, as the NegCurrFormat
    // change below shows.
    for (const auto& c : cases) EXPECT_EQ(GetLocaleItem(c.item), c.text) << int(c.item);
    FormatSettings().NegCurrFormat = 8;
    EXPECT_EQ(GetLocaleItem(LOCALE_INEGCURR), u"8");
    // The C locale has empty separators and no currency: nothing may become empty.
    TFormatSettings c;
    // LoadLocaleFormatSettings fills the given settings from a named locale and returns false when
    // the locale cannot be loaded.
    ASSERT_TRUE(LoadLocaleFormatSettings("C", c));
    EXPECT_EQ(c.DecimalSeparator, u'.');
    EXPECT_EQ(c.ThousandSeparator, u',');
    EXPECT_EQ(c.CurrencyString, u"$");
    EXPECT_EQ(c.MonetaryGrouping, u"3;0");
    EXPECT_EQ(c.ShortDateFormat, u"MM/dd/yy"); // "%m/%d/%y"
    EXPECT_EQ(c.LongTimeFormat, u"HH:mm:ss");
    EXPECT_EQ(c.ShortTimeFormat, u"HH:mm");
    EXPECT_FALSE(LoadLocaleFormatSettings("xx_NOWHERE.UTF-8", c));
}

// Builds a real German locale with localedef into a private directory (skipped where the
// locale sources are not installed) and reads it through LOCPATH.
TEST_F(NumberFormat, LocaleLoaderReadsARealLocale) {
    // The test is skipped, rather than failed, when the de_DE sources or localedef are not on the
    // machine.
    if (!std::filesystem::exists("/usr/share/i18n/locales/de_DE") ||
        std::system("command -v localedef >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "locale sources or localedef missing";
    // mkdtemp replaces the XXXXXX in place, so dir then holds the path of the directory it
    // created.
    char dir[] = "/tmp/zrk-locale-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string cmd =
        std::string("localedef -i de_DE -f UTF-8 ") + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef failed";
    }
    // LOCPATH makes glibc look in dir for the locale just compiled.
    setenv("LOCPATH", dir, 1);
    TFormatSettings de;
    bool loaded;
    {
        LeakCheckPause pause; // glibc keeps the LOCPATH list it parsed
        loaded = LoadLocaleFormatSettings("de_DE.UTF-8", de);
    }
    // The environment and the directory are cleaned up before any assertion, because a failing
    // ASSERT would return early and leave both behind.
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(de.DecimalSeparator, u',');
    EXPECT_EQ(de.ThousandSeparator, u'.');
    EXPECT_EQ(de.DateSeparator, u'.');
    EXPECT_EQ(de.ShortDateFormat, u"dd/MM/yyyy"); // "/" stands for the date separator
    EXPECT_EQ(de.LongTimeFormat, u"HH:mm:ss");
    EXPECT_EQ(de.ShortTimeFormat, u"HH:mm");
    EXPECT_EQ(de.LongMonthNames[2], u"M\u00E4rz");
    EXPECT_EQ(de.LongDayNames[0], u"Sonntag");
    EXPECT_EQ(de.CurrencyString, u"\u20AC");
    EXPECT_EQ(de.CurrencyFormat, 3); // "1 EUR"
    EXPECT_EQ(de.NegCurrFormat, 8);  // "-1 EUR"
    EXPECT_EQ(de.CurrencyDecimals, 2);
    EXPECT_EQ(de.MonetaryThousandSeparator, u'.');
    EXPECT_EQ(de.MonetaryGrouping, u"3;0");
    // Copying into the global settings makes the formatting functions use the German layout;
    // TearDown restores the defaults.
    FormatSettings() = de;
    EXPECT_EQ(FloatToStrF(-1234.5L, TFloatFormat::ffCurrency, 18, 2), u"-1.234,50 \u20AC");
    EXPECT_EQ(GetLocaleItem(LOCALE_SDECIMAL), u",");
}

TEST_F(NumberFormat, StrftimePatternsTranslate) {
    struct Case {
        const char* pattern;
        const char16_t* format;
    } cases[] = {
        {"%I:%M %p", u"h:mm AMPM"},
        {"%d.%m.%Y", u"dd.MM.yyyy"},
        {"%e %B %Y", u"d MMMM yyyy"},
        {"%A, %-d. %b", u"dddd, d. MMM"},
        {"%Y年%m月", u"yyyy'年'MM'月'"},
        {"%H h %M", u"HH 'h' mm"},
        {"%T", u"HH:mm:ss"},
    };
    // Literal text is quoted in the result, %e and glibc's %-d both give an unpadded d, %p becomes
    // AMPM, and %T expands to the full time.
    for (const auto& c : cases) EXPECT_EQ(TranslateStrftimeFormat(c.pattern), c.format) << c.pattern;
}
