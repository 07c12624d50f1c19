// SPDX-License-Identifier: MIT
// Number <-> text conversions and the class library's rounding and arithmetic helpers.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

String IntToStr(Int64 v);
String UIntToStr(UInt64 v);
String IntToHex(UInt64 v, int digits); // upper case, at least `digits` digits

// Blanks, a sign, then decimal or "$"/"0x" hex, and nothing after.  Overflow and empty
// text raise EConvertError "'%s' is not a valid integer value".
int StrToInt(StringView s);
Int64 StrToInt64(StringView s);
bool TryStrToInt(StringView s, int& v);
bool TryStrToInt64(StringView s, Int64& v);
int StrToIntDef(StringView s, int def);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// General: up to 15 significant digits, shortest form; fixed notation for
// 1e-5 <= |v| < 1e15, else "1.5E20" / "1E-6".  Ties round away from zero.
String FloatToStr(long double v);
String FloatToStrF(long double v, TFloatFormat format, int precision, int digits);
String FormatFloat(StringView format, long double v);
// Only the global decimal separator, plus an optional exponent.  Raises EConvertError
// "'%s' is not a valid floating point value".
long double StrToFloat(StringView s);
bool TryStrToFloat(StringView s, long double& v);
bool TryStrToFloat(StringView s, double& v);

// Round half to even (nearbyint), 64-bit.
Int64 Round(long double v);
Int64 Trunc(long double v);
// 64-bit product, halves away from zero; -1 when c == 0 or the result overflows 32 bits.
int MulDiv(int a, int b, int c);

} // namespace zrk
