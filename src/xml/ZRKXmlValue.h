// SPDX-License-Identifier: MIT
// Values of attributes, element values and text nodes are the class library's variants.
// Their text form for XML is locale-free and round-trippable; the generic conversions of
// the typed getters are the variant's own.
#pragma once

#include "platform/core/Variant.h"

#include <string>

namespace zrk {

using TZRKXmlValue = TVariant;

// A string value of the type text parsing produces (258).
inline TVariant XmlStr(String s) {
    return TVariant(std::move(s));
}
TVariant XmlBytes(std::string_view bytes);
// The text form the writer gives a value: integers in decimal, floats with ".", booleans
// "1"/"0", date-times "2024-01-31T13-45-07", byte arrays in Base64, null "{{null}}".
String XmlValueText(const TVariant& v);

String XmlFloatText(double v);       // up to 15 significant digits, "." separator
double XmlTextToFloat(StringView s); // "." or ","; raises EConvertError
String XmlDateTimeText(TDateTime v);
TDateTime XmlTextToDateTime(StringView s); // raises EConvertError for an impossible date
String Base64Encode(std::string_view bytes, int lineLength = 0);
std::string Base64Decode(StringView text);

} // namespace zrk
