// SPDX-License-Identifier: MIT
#include "platform/core/Variant.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <cmath>

namespace zrk {

namespace {

// Every failed conversion throws here, naming both kinds through VarTypeName.
[[noreturn]] void CastError(Word from, Word to) {
    throw EVariantTypeCastError(u"Could not convert variant of type (" + VarTypeName(from) +
                                u") into type (" + VarTypeName(to) + u")");
}

// The range test depends on the numeric order of the type constants between varShortInt and
// varInt64.
bool IsIntegerType(Word t) {
    return t == varSmallint || t == varInteger || (t >= varShortInt && t <= varInt64);
}

// This truncates to the width of the kind instead of checking the range; for example 300 as
// varByte becomes 44, and 40000 as varSmallint becomes -25536.
Int64 Wrap(TVarType t, Int64 v) {
    switch (t) {
    case varSmallint:
        return std::int16_t(v);
    case varInteger:
        return std::int32_t(v);
    case varShortInt:
        return std::int8_t(v);
    case varByte:
        return std::uint8_t(v);
    case varWord:
        return std::uint16_t(v);
    case varLongWord:
        return std::uint32_t(v);
    default:
        return v;
    }
}

// Integer limits of each integer kind, for range-checked conversions.
bool Fits(TVarType t, long double v) {
    switch (t) {
    case varSmallint:
        return v >= INT16_MIN && v <= INT16_MAX;
    case varInteger:
        return v >= INT32_MIN && v <= INT32_MAX;
    case varShortInt:
        return v >= INT8_MIN && v <= INT8_MAX;
    case varByte:
        return v >= 0 && v <= UINT8_MAX;
    case varWord:
        return v >= 0 && v <= UINT16_MAX;
    case varLongWord:
        return v >= 0 && v <= UINT32_MAX;
    default:
        // For varInt64, the lower bound -2^63 is included and 2^63 is excluded, because 2^63
        // itself does not fit.
        return v >= -9223372036854775808.0L && v < 9223372036854775808.0L;
    }
}

} // namespace

String VarTypeName(Word t) {
    switch (t) {
    case varEmpty:
        return u"Empty";
    case varNull:
        return u"Null";
    case varSmallint:
        return u"Smallint";
    case varInteger:
        return u"Integer";
    case varSingle:
        return u"Single";
    case varDouble:
        return u"Double";
    case varCurrency:
        return u"Currency";
    case varDate:
        return u"Date";
    case varOleStr:
        return u"OleStr";
    case varBoolean:
        return u"Boolean";
    case varShortInt:
        return u"ShortInt";
    case varByte:
        return u"Byte";
    case varWord:
        return u"Word";
    case varLongWord:
        return u"LongWord";
    case varInt64:
        return u"Int64";
    case varString:
        return u"String";
    case varUString:
        return u"UnicodeString";
    case varByteArray:
        return u"Array Byte";
    default:
        return u"Unknown";
    }
}

TVariant TVariant::Null() noexcept {
    TVariant v;
    v.FType = varNull;
    return v;
}

TVariant TVariant::FromDate(TDateTime d) noexcept {
    TVariant v;
    v.FType = varDate;
    v.FData.d = d;
    return v;
}

// units are ten-thousandths, so 12345 stands for 1.2345 (see NumericValue and ToCurrency).
TVariant TVariant::FromCurrency(Int64 units) noexcept {
    TVariant v;
    v.FType = varCurrency;
    v.FData.i = units;
    return v;
}

// The value is wrapped, not range-checked; AsType checks the range with Fits before it calls this.
TVariant TVariant::FromInteger(TVarType type, Int64 i) {
    if (!IsIntegerType(type)) CastError(varInt64, type);
    TVariant v;
    v.FType = type;
    v.FData.i = Wrap(type, i);
    return v;
}

TVariant TVariant::FromString(TVarType type, String s) {
    if (type != varOleStr && type != varString && type != varUString) CastError(varUString, type);
    // The string constructor sets the stored text, and the line after it replaces the kind with
    // the one requested.
    TVariant v(std::move(s));
    v.FType = type;
    return v;
}

bool TVariant::IsNumeric() const noexcept {
    return IsIntegerType(FType) || FType == varSingle || FType == varDouble || FType == varCurrency;
}

void TVariant::Clear() noexcept {
    FType = varEmpty;
    FData.i = 0;
    FStr.clear();
    FBytes.clear();
}

long double TVariant::NumericValue() const {
    if (IsIntegerType(FType)) return (long double)FData.i;
    switch (FType) {
    case varEmpty:
        return 0;
    case varSingle:
        return FData.f;
    case varDouble:
    case varDate:
        return FData.d;
    case varCurrency:
        // For example, 12345 units divided by 10000 gives 1.2345.
        return (long double)FData.i / 10000.0L;
    case varBoolean:
        return FData.b ? -1 : 0; // OLE true is -1
    default:
        CastError(FType, varDouble);
    }
}

String TVariant::ToString() const {
    if (IsIntegerType(FType)) return IntToStr(FData.i);
    switch (FType) {
    case varEmpty:
    case varNull:
        return String();
    case varSingle:
        // A Single is formatted in general form to 7 significant digits.
        return FloatToStrF(FData.f, TFloatFormat::ffGeneral, 7, 0);
    case varDouble:
        return FloatToStr(FData.d);
    case varCurrency:
        return CurrToStr(FData.i);
    case varDate:
        return DateTimeToStr(FData.d);
    case varBoolean:
        return FData.b ? u"True" : u"False";
    case varOleStr:
    case varString:
    case varUString:
        return FStr;
    default:
        CastError(FType, varUString);
    }
}

// Text is tried in this order: "True" or "False" in any case, then an integer, then a float, so
// "0.0" gives false. Empty goes through NumericValue and gives false.
bool TVariant::ToBool() const {
    if (FType == varBoolean) return FData.b;
    if (IsString()) {
        if (SameText(FStr, u"True")) return true;
        if (SameText(FStr, u"False")) return false;
        Int64 i;
        if (TryStrToInt64(FStr, i)) return i != 0;
        long double f;
        if (TryStrToFloat(FStr, f)) return f != 0;
        throw EConvertError(u"'" + FStr + u"' is not a valid boolean value");
    }
    if (FType == varNull || FType == varByteArray) CastError(FType, varBoolean);
    return NumericValue() != 0;
}

Int64 TVariant::ToInt64() const {
    return IntegerValue(varInt64);
}

Int64 TVariant::IntegerValue(TVarType target) const {
    // Empty returns the zero that the default state and Clear leave in FData.i.
    if (IsIntegerType(FType) || FType == varEmpty) return FData.i;
    if (FType == varNull || FType == varByteArray) CastError(FType, target);
    if (FType == varBoolean) return FData.b ? -1 : 0;
    long double v;
    if (IsString()) {
        Int64 i;
        // Integer text is parsed exactly. Text such as "2.5" falls through to the float path and
        // is rounded after the range check.
        if (TryStrToInt64(FStr, i)) return i;
        if (!TryStrToFloat(FStr, v)) throw EConvertError(u"'" + FStr + u"' is not a valid integer value");
    } else {
        v = NumericValue();
    }
    // target is used only in the error message. The result range here is always Int64, and NaN or
    // infinity is refused.
    if (!std::isfinite(v) || !Fits(varInt64, std::nearbyintl(v))) CastError(FType, target);
    return Round(v);
}

int TVariant::ToInt() const {
    Int64 v = IntegerValue(varInteger);
    // This adds the 32-bit bound; for example "3000000000" parses, but it throws here as a cast to
    // Integer.
    if (v < INT32_MIN || v > INT32_MAX) CastError(FType, varInteger);
    return int(v);
}

double TVariant::ToDouble() const {
    if (IsString()) {
        long double v;
        if (!TryStrToFloat(FStr, v))
            throw EConvertError(u"'" + FStr + u"' is not a valid floating point value");
        return double(v);
    }
    if (FType == varNull || FType == varByteArray) CastError(FType, varDouble);
    return double(NumericValue());
}

TDateTime TVariant::ToDateTime() const {
    if (FType == varDate) return FData.d;
    if (IsString()) return StrToDateTime(FStr);
    if (FType == varNull || FType == varByteArray) CastError(FType, varDate);
    return double(NumericValue());
}

Int64 TVariant::ToCurrency() const {
    if (FType == varCurrency) return FData.i;
    long double v;
    if (IsString()) {
        if (!TryStrToFloat(FStr, v))
            throw EConvertError(u"'" + FStr + u"' is not a valid floating point value");
    } else if (FType == varNull || FType == varByteArray) {
        CastError(FType, varCurrency);
    } else {
        v = NumericValue();
    }
    // The scaling and range check happen before rounding; for example 1.5 becomes 15000 units.
    const long double units = v * 10000.0L;
    if (!std::isfinite(units) || !Fits(varInt64, std::nearbyintl(units))) CastError(FType, varCurrency);
    return Round(units);
}

TVariant TVariant::AsType(TVarType type) const {
    // The same kind returns an unchanged copy, even for a byte array.
    if (type == FType) return *this;
    switch (type) {
    case varEmpty:
        return TVariant();
    case varNull:
        return Null();
    case varSingle:
        return TVariant(float(ToDouble()));
    case varDouble:
        return TVariant(ToDouble());
    case varCurrency:
        return FromCurrency(ToCurrency());
    case varDate:
        return FromDate(ToDateTime());
    case varBoolean:
        return TVariant(ToBool());
    case varOleStr:
    case varString:
    case varUString:
        return FromString(type, ToString());
    case varByteArray:
        CastError(FType, type);
    default:
        break;
    }
    // Integer targets are range-checked rather than wrapped, so 300 cast to varByte throws even
    // though FromInteger alone would wrap it.
    if (!IsIntegerType(type)) CastError(FType, type);
    Int64 v = ToInt64();
    if (!Fits(type, (long double)v)) CastError(FType, type);
    return FromInteger(type, v);
}

const std::vector<Byte>& TVariant::Bytes() const {
    if (FType != varByteArray) CastError(FType, varByteArray);
    return FBytes;
}

std::vector<Byte>& TVariant::Bytes() {
    if (FType != varByteArray) CastError(FType, varByteArray);
    return FBytes;
}

bool operator==(const TVariant& a, const TVariant& b) noexcept {
    // Empty and Null each equal only their own kind, so Empty is not equal to Null.
    if (a.FType == varEmpty || b.FType == varEmpty || a.FType == varNull || b.FType == varNull)
        return a.FType == b.FType;
    // Strings never equal numbers, since no conversion is done; "1" is not equal to integer 1.
    if (a.IsString() || b.IsString()) return a.IsString() && b.IsString() && a.FStr == b.FStr;
    if (a.IsArray() || b.IsArray()) return a.IsArray() && b.IsArray() && a.FBytes == b.FBytes;
    // Integers of different kinds compare their stored Int64, so varByte 5 equals varInt64 5.
    if (IsIntegerType(a.FType) && IsIntegerType(b.FType)) return a.FData.i == b.FData.i;
    if (a.FType == varCurrency && b.FType == varCurrency) return a.FData.i == b.FData.i;
    // Mixed kinds compare numerically, so Boolean true equals integer -1 and 10000 currency units
    // equals 1.0. A throwing conversion gives false, which keeps the operator noexcept.
    try {
        return a.NumericValue() == b.NumericValue();
    } catch (...) {
        return false;
    }
}

} // namespace zrk
