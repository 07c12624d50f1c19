// SPDX-License-Identifier: MIT
#include "platform/core/Variant.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zrk;

namespace {
// Format settings are reset before and after each test, because GenericText changes the decimal
// separator through the shared FormatSettings object.
class VariantTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};
} // namespace

// The table ties each way of constructing a variant to its numeric VarType code. Each copy must
// compare equal to its source, and clearing the copy must leave the original unchanged.
TEST_F(VariantTest, TypeCodesAndClear) {
    struct Case {
        TVariant v;
        Word code;
    } cases[] = {
        {TVariant(), 0},
        {TVariant::Null(), 1},
        {TVariant::FromInteger(varSmallint, 5), 2},
        {TVariant(5), 3},
        {TVariant(1.5f), 4},
        {TVariant(1.5), 5},
        {TVariant::FromCurrency(15000), 6},
        {TVariant::FromDate(36526), 7},
        {TVariant::FromString(varOleStr, u"x"), 8},
        {TVariant(true), 11},
        {TVariant::FromInteger(varShortInt, -1), 16},
        {TVariant::FromInteger(varByte, 1), 17},
        {TVariant::FromInteger(varWord, 1), 18},
        {TVariant(7u), 19},
        {TVariant(Int64(1) << 40), 20},
        {TVariant::FromString(varString, u"x"), 256},
        {TVariant(u"x"), 258},
        {TVariant(std::vector<Byte>{1, 2}), 8209},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.v.VarType(), c.code);
        TVariant copy = c.v;
        EXPECT_EQ(copy.VarType(), c.code);
        EXPECT_TRUE(copy == c.v) << c.code;
        copy.Clear();
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(c.v.VarType(), c.code); // the copy was independent
    }
    // FromInteger truncates to the width of the requested kind: 300 stored as a byte keeps 300 -
    // 256 = 44, and 40000 as a 16-bit signed value becomes 40000 - 65536 = -25536. A kind that is
    // not an integer raises EVariantTypeCastError.
    EXPECT_EQ(TVariant::FromInteger(varByte, 300).ToInt(), 44); // wraps to the kind's width
    EXPECT_EQ(TVariant::FromInteger(varSmallint, 40000).ToInt(), 40000 - 65536);
    EXPECT_THROW(TVariant::FromInteger(varDouble, 1), EVariantTypeCastError);
}

// Empty and Null both give an empty string, large doubles switch to E notation, and 0.1f prints as
// 0.1. Currency is scaled by 10000, so 12345 prints as 1.2345. The date 36526.75 is three quarters
// through its day, hence 6:00:00 PM.
TEST_F(VariantTest, GenericText) {
    struct Case {
        TVariant v;
        const char16_t* text;
    } cases[] = {
        {TVariant(), u""},
        {TVariant::Null(), u""},
        {TVariant(-42), u"-42"},
        {TVariant(Int64(-9000000000)), u"-9000000000"},
        {TVariant(0.1), u"0.1"},
        {TVariant(1.5e20), u"1.5E20"},
        {TVariant(0.1f), u"0.1"},
        {TVariant::FromCurrency(12345), u"1.2345"},
        {TVariant::FromCurrency(-50000), u"-5"},
        {TVariant(true), u"True"},
        {TVariant(false), u"False"},
        {TVariant::FromDate(36526.75), u"1/1/2000 6:00:00 PM"},
        {TVariant(u"abc"), u"abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.ToString(), c.text);
    // A byte array has no text form. After the separator is set to a comma, the same double prints
    // with it, so ToString follows the shared format settings.
    EXPECT_THROW(TVariant(std::vector<Byte>{1}).ToString(), EVariantTypeCastError);
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(TVariant(2.5).ToString(), u"2,5");
}

// Strings convert to bool by name, ignoring case, or by number, where any nonzero value is true.
// Empty gives false, but Null raises.
TEST_F(VariantTest, ConversionsAndTheirFailures) {
    struct BoolCase {
        TVariant v;
        bool b;
    } bools[] = {
        {TVariant(u"TRUE"), true}, {TVariant(u"false"), false}, {TVariant(u"0"), false},
        {TVariant(u"2.5"), true},  {TVariant(0.0), false},      {TVariant(3), true},
        {TVariant(), false},
    };
    for (const auto& c : bools) EXPECT_EQ(c.v.ToBool(), c.b) << StringToUtf8(c.v.ToString());
    EXPECT_THROW(TVariant(u"yes").ToBool(), EConvertError);
    EXPECT_THROW(TVariant::Null().ToBool(), EVariantTypeCastError);

    // ToInt64 rounds halves to even (2.5 → 2, 3.5 → 4, -2.5 → -2) and skips leading spaces. It
    // reads a '$' prefix as hexadecimal, so "$10" is 16, and turns true into -1. Currency 25000 is
    // 2.5 and so also rounds to 2.
    struct IntCase {
        TVariant v;
        Int64 i;
    } ints[] = {
        {TVariant(2.5), 2},     {TVariant(3.5), 4},
        {TVariant(-2.5), -2},   {TVariant(u" 17"), 17},
        {TVariant(u"$10"), 16}, {TVariant(u"1.5"), 2},
        {TVariant(true), -1},   {TVariant::FromCurrency(25000), 2},
        {TVariant(), 0},        {TVariant(4000000000u), 4000000000},
    };
    for (const auto& c : ints) EXPECT_EQ(c.v.ToInt64(), c.i) << StringToUtf8(c.v.ToString());
    // ToInt raises EVariantTypeCastError when the value does not fit in 32 bits, as for
    // 4000000000, and ToInt64 does the same for 1e30.
    EXPECT_THROW(TVariant(u"12a").ToInt(), EConvertError);
    EXPECT_THROW(TVariant(4000000000u).ToInt(), EVariantTypeCastError);
    EXPECT_THROW(TVariant(1e30).ToInt64(), EVariantTypeCastError);
    EXPECT_THROW(TVariant(std::vector<Byte>{}).ToInt(), EVariantTypeCastError);

    // Parsing expects '.' because the fixture restored the default separator, so "1,25" fails.
    // ToCurrency scales by 10000 and rounds, so 1.23456 gives 12346.
    EXPECT_EQ(TVariant(u"1.25").ToDouble(), 1.25);
    EXPECT_THROW(TVariant(u"1,25").ToDouble(), EConvertError);
    EXPECT_EQ(TVariant::FromCurrency(12345).ToDouble(), 1.2345);
    EXPECT_EQ(TVariant(1.23456).ToCurrency(), 12346);
    EXPECT_EQ(TVariant(u"2").ToCurrency(), 20000);
    EXPECT_EQ(TVariant(u"1/1/2000").ToDateTime(), 36526);
    EXPECT_EQ(TVariant(36526.5).ToDateTime(), 36526.5);
    EXPECT_THROW(TVariant(u"soon").ToDateTime(), EConvertError);
    EXPECT_THROW(TVariant::Null().ToDateTime(), EVariantTypeCastError);

    // AsType checks the range: "200" fits a byte, but "300" raises instead of wrapping as
    // FromInteger does. Converting to varNull yields Null.
    EXPECT_EQ(TVariant(u"200").AsType(varByte).VarType(), varByte);
    EXPECT_THROW(TVariant(u"300").AsType(varByte), EVariantTypeCastError);
    EXPECT_EQ(TVariant(7).AsType(varOleStr).ToString(), u"7");
    EXPECT_TRUE(TVariant(7).AsType(varNull).IsNull());
    // The message gives both type names in parentheses.
    try {
        TVariant::Null().ToInt();
        FAIL();
    } catch (const EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(), u"Could not convert variant of type (Null) into type (Integer)");
    }
}

// Byte arrays are zero-based, so three bytes span 0..2 and an empty array reports HighBound -1.
// Bytes() gives writable access to the stored bytes.
TEST_F(VariantTest, ByteArray) {
    TVariant v(std::vector<Byte>{10, 20, 30});
    EXPECT_EQ(v.LowBound(), 0);
    EXPECT_EQ(v.HighBound(), 2);
    v.Bytes()[1] = 99;
    EXPECT_EQ(v.Bytes()[1], 99);
    EXPECT_EQ(TVariant(std::vector<Byte>{}).HighBound(), -1);
    EXPECT_THROW(TVariant(1).Bytes(), EVariantTypeCastError);
}

// Each pair is compared in both orders. Numeric kinds compare by value across types, strings
// compare case-sensitively, and a string never equals a number. Empty equals neither Null nor 0,
// and NaN never equals itself. Two 64-bit integers one apart near 2^62 must stay unequal, which a
// comparison through double would lose.
TEST_F(VariantTest, EqualityNeverRaises) {
    struct Case {
        TVariant a, b;
        bool equal;
    } cases[] = {
        {TVariant(1), TVariant(1.0), true},
        {TVariant(1), TVariant::FromCurrency(10000), true},
        {TVariant(2.5), TVariant::FromCurrency(25000), true},
        {TVariant::FromInteger(varByte, 255), TVariant(255), true},
        {TVariant(true), TVariant(-1), true},
        {TVariant::FromDate(36526), TVariant(36526), true},
        {TVariant(u"a"), TVariant(u"a"), true},
        {TVariant(u"a"), TVariant(u"A"), false},
        {TVariant::FromString(varOleStr, u"a"), TVariant(u"a"), true},
        {TVariant(u"1"), TVariant(1), false},
        {TVariant(), TVariant(), true},
        {TVariant::Null(), TVariant::Null(), true},
        {TVariant(), TVariant(0), false},
        {TVariant::Null(), TVariant(), false},
        {TVariant(std::vector<Byte>{1}), TVariant(1), false},
        {TVariant(std::vector<Byte>{1}), TVariant(std::vector<Byte>{1}), true},
        {TVariant(std::nan("")), TVariant(std::nan("")), false},
        {TVariant(Int64(1) << 62), TVariant((Int64(1) << 62) + 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.VarType() << " " << c.b.VarType();
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}
