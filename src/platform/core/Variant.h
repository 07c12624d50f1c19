// SPDX-License-Identifier: MIT
// A tagged value over the OLE type codes the document and record formats use.  Every
// string kind holds UTF-16 text; currency is an int64 of 1/10000 units; a byte array is
// indexed from 0.
#pragma once

#include "platform/core/Types.h"

#include <vector>

namespace zrk {

enum TVarType : Word {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2, // int16
    varInteger = 3,  // int32
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varBoolean = 11,
    varShortInt = 16, // int8
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varString = 256, // 8-bit string in the original; UTF-16 here
    varUString = 258,
    varArray = 0x2000,
    varByteArray = varArray | varByte, // 8209
};

class TVariant {
public:
    TVariant() noexcept = default;
    TVariant(bool v) noexcept : FType(varBoolean) { FData.b = v; }
    TVariant(int v) noexcept : FType(varInteger) { FData.i = v; }
    TVariant(long v) noexcept : FType(varInt64) { FData.i = v; }
    TVariant(long long v) noexcept : FType(varInt64) { FData.i = v; }
    TVariant(unsigned v) noexcept : FType(varLongWord) { FData.i = v; }
    TVariant(float v) noexcept : FType(varSingle) { FData.f = v; }
    TVariant(double v) noexcept : FType(varDouble) { FData.d = v; }
    TVariant(const char16_t* v) : FType(varUString), FStr(v ? v : u"") {}
    TVariant(StringView v) : FType(varUString), FStr(v) {}
    TVariant(String v) noexcept : FType(varUString), FStr(std::move(v)) {}
    TVariant(std::vector<Byte> bytes) noexcept : FType(varByteArray), FBytes(std::move(bytes)) {}

    static TVariant Null() noexcept;
    static TVariant FromDate(TDateTime v) noexcept;
    static TVariant FromCurrency(Int64 units) noexcept; // 1/10000 units
    // Integer kinds 2, 3, 16..20: the value is stored wrapped to the kind's width.
    // Other codes raise EVariantTypeCastError.
    static TVariant FromInteger(TVarType type, Int64 v);
    static TVariant FromString(TVarType type, String v); // varOleStr, varString, varUString

    TVarType VarType() const noexcept { return FType; }
    bool IsEmpty() const noexcept { return FType == varEmpty; }
    bool IsNull() const noexcept { return FType == varNull; }
    bool IsEmptyOrNull() const noexcept { return FType <= varNull; }
    bool IsString() const noexcept { return FType == varOleStr || FType == varString || FType == varUString; }
    bool IsNumeric() const noexcept; // integer, float and currency kinds (not boolean or date)
    bool IsArray() const noexcept { return FType == varByteArray; }
    void Clear() noexcept;

    // Generic text: integers in decimal, floats and currency as FloatToStr (single with 7
    // digits), "True"/"False", dates as DateTimeToStr, "" for empty and null.  A byte array
    // raises EVariantTypeCastError.
    String ToString() const;
    // Conversions raise EVariantTypeCastError (an EVariantError) for impossible types, and
    // EConvertError for text that does not parse.  Booleans take non-zero numbers, "True" /
    // "False" in any case or numeric text; integers round floats half to even; null and
    // arrays raise.  Empty converts to 0, False and "".
    bool ToBool() const;
    int ToInt() const; // raises EVariantTypeCastError when the value does not fit
    Int64 ToInt64() const;
    double ToDouble() const;
    TDateTime ToDateTime() const;
    Int64 ToCurrency() const; // 1/10000 units
    // Converts to another type code (varEmpty and varNull clear).  Raises as above.
    TVariant AsType(TVarType type) const;

    // The byte array; raises EVariantTypeCastError for any other type.
    const std::vector<Byte>& Bytes() const;
    std::vector<Byte>& Bytes();
    int LowBound() const { return 0; }
    int HighBound() const { return int(Bytes().size()) - 1; }

    // Numbers (incl. boolean, date and currency) compare by value, strings exactly; empty
    // equals empty, null equals null.  Anything else is unequal; comparison never raises.
    friend bool operator==(const TVariant& a, const TVariant& b) noexcept;

private:
    TVarType FType = varEmpty;
    union {
        Int64 i;
        double d;
        float f;
        bool b;
    } FData{0};
    String FStr;
    std::vector<Byte> FBytes;

    long double NumericValue() const; // raises for non-numbers
    Int64 IntegerValue(TVarType target) const;
};

using Variant = TVariant;

// Name of a type code for messages ("Integer", "OleStr", "Array Byte").
String VarTypeName(Word type);

} // namespace zrk
