// SPDX-License-Identifier: MIT
// Number <-> text conversions and the class library's rounding and arithmetic helpers.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

String IntToStr(Int64 v);
String UIntToStr(UInt64 v);
// Upper case, at least `digits` digits.  32-bit arguments print their 32-bit pattern
// (IntToHex(-1, 8) is "FFFFFFFF"); 64-bit ones their 64-bit pattern.
String IntToHex(UInt64 v, int digits);
inline String IntToHex(unsigned v, int digits) {
    return IntToHex(UInt64(v), digits);
}
inline String IntToHex(int v, int digits) {
    return IntToHex(UInt64(std::uint32_t(v)), digits);
}
inline String IntToHex(long v, int digits) {
    return IntToHex(UInt64(v), digits);
}
inline String IntToHex(long long v, int digits) {
    return IntToHex(UInt64(v), digits);
}
inline String IntToHex(unsigned long long v, int digits) {
    return IntToHex(UInt64(v), digits);
}

// Blanks, a sign, then decimal or "$"/"0x" hex, and nothing after.  Overflow and empty
// text raise EConvertError "'%s' is not a valid integer value".  Hex takes the full
// unsigned range of the type ("$FFFFFFFF" is -1 as an int).
int StrToInt(StringView s);
Int64 StrToInt64(StringView s);
bool TryStrToInt(StringView s, int& v);
bool TryStrToInt64(StringView s, Int64& v);
int StrToIntDef(StringView s, int def);
Int64 StrToInt64Def(StringView s, Int64 def);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// General: up to 15 significant digits, shortest form; fixed notation for
// 1e-5 <= |v| < 1e15, else "1.5E20" / "1E-6".  Ties round away from zero.
// Non-finite values give "NAN", "INF" and "-INF".
String FloatToStr(long double v);
// precision: significant digits (clamped to 2..18).  digits: ffGeneral/ffExponent the
// minimum exponent digits (0..4); ffFixed/ffNumber/ffCurrency the decimals (0..18).
// Fixed and number switch to ffExponent when the value needs more than `precision`
// integer digits.  Currency uses CurrencyString, CurrencyFormat and NegCurrFormat.
String FloatToStrF(long double v, TFloatFormat format, int precision, int digits);
// Sections "pos;neg;zero" of 0 # . , E+ E- e+ e- with '..' / ".." literals; "" gives
// FloatToStr.  The value is limited to 18 significant digits.
String FormatFloat(StringView format, long double v);
String CurrToStr(Int64 currency); // int64 x 10000, general form
// Only the global decimal separator, plus an optional exponent.  Raises EConvertError
// "'%s' is not a valid floating point value".
long double StrToFloat(StringView s);
bool TryStrToFloat(StringView s, long double& v);
bool TryStrToFloat(StringView s, double& v);

// Round half to even (nearbyint), 64-bit.  NaN or values outside Int64 raise EMathError
// "Invalid floating point operation".
Int64 Round(long double v);
Int64 Trunc(long double v); // toward zero, same range rule
// 64-bit product, halves away from zero; -1 when c == 0 or the result overflows 32 bits.
int MulDiv(int a, int b, int c);

} // namespace zrk
