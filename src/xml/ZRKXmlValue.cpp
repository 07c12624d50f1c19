// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlValue.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"

#include <cstdio>
#include <cstring>

namespace zrk {

namespace {

String Ascii(const char* s) {
    return String(s, s + std::strlen(s));
}

} // namespace

TVariant XmlBytes(std::string_view bytes) {
    return TVariant(std::vector<Byte>(reinterpret_cast<const Byte*>(bytes.data()),
                                      reinterpret_cast<const Byte*>(bytes.data()) + bytes.size()));
}

// Integer types go through Int64 and floats through XmlFloatText; any type not listed falls back
// to the variant's own string conversion.
String XmlValueText(const TVariant& v) {
    switch (v.VarType()) {
    case varEmpty:
        return {};
    case varNull:
        return u"{{null}}";
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return IntToStr(v.ToInt64());
    case varSingle:
    case varDouble:
        return XmlFloatText(v.ToDouble());
    case varCurrency:
        // The currency is taken as a count of ten-thousandths: 12345 becomes 1.2345.
        return XmlFloatText(double(v.ToCurrency()) / 10000.0);
    case varDate:
        return XmlDateTimeText(v.ToDateTime());
    case varBoolean:
        return v.ToBool() ? u"1" : u"0";
    case varByteArray: {
        const std::vector<Byte>& b = v.Bytes();
        return Base64Encode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    default:
        return v.ToString();
    }
}

String XmlFloatText(double v) {
    String t = FloatToStr(v);
    const char16_t sep = FormatSettings().DecimalSeparator;
    // FloatToStr follows the locale's separator, so it is swapped back to "." and the text is the
    // same in every locale.
    if (sep != u'.')
        for (char16_t& c : t)
            if (c == sep) c = u'.';
    return t;
}

double XmlTextToFloat(StringView s) {
    String t(s);
    const char16_t sep = FormatSettings().DecimalSeparator;
    size_t p;
    // Either separator is accepted by turning the first "." or "," into the locale's separator
    // before StrToFloat: with "," as the separator, "3.5" becomes "3,5". Only one occurrence is
    // changed.
    if (sep == u'.') {
        if ((p = t.find(u',')) != String::npos) t[p] = u'.';
    } else if (sep == u',') {
        if ((p = t.find(u'.')) != String::npos) t[p] = u',';
    } else {
        if ((p = t.find(u',')) != String::npos)
            t[p] = sep;
        else if ((p = t.find(u'.')) != String::npos)
            t[p] = sep;
    }
    return double(StrToFloat(t));
}

String XmlDateTimeText(TDateTime v) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(v, y, mo, d, h, mi, s, ms);
    char buf[64];
    // The time fields are joined with "-" as well, which is what XmlTextToDateTime expects.
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2dT%.2d-%.2d-%.2d", y, mo, d, h, mi, s);
    return Ascii(buf);
}

TDateTime XmlTextToDateTime(StringView s) {
    static const char16_t kSep[6] = {u'-', u'-', u'T', u'-', u'-', u'-'};
    int f[6] = {0, 0, 0, 0, 0, 0};
    size_t p = 0;
    // Reads up to six digit fields separated as in kSep; parsing stops at the first wrong
    // separator and later fields stay 0, so "2024-01-31" means midnight of that day.
    for (int i = 0; i < 6; ++i) {
        int v = 0;
        while (p < s.size() && s[p] >= u'0' && s[p] <= u'9') {
            // Digits after the value reaches 100000 are consumed but no longer added, so a long
            // run of digits cannot overflow int.
            if (v < 100000) v = v * 10 + (s[p] - u'0');
            ++p;
        }
        f[i] = v;
        if (p >= s.size() || s[p] != kSep[i]) break;
        ++p;
    }
    // Milliseconds are not read; the written form has none either.
    return EncodeDateTime(f[0], f[1], f[2], f[3], f[4], f[5], 0);
}

String Base64Encode(std::string_view bytes, int lineLength) {
    static const char kAlpha[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    String out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // Each full group of 3 bytes becomes 4 characters of 6 bits each.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += char16_t(kAlpha[v >> 18]);
        out += char16_t(kAlpha[(v >> 12) & 63]);
        out += char16_t(kAlpha[(v >> 6) & 63]);
        out += char16_t(kAlpha[v & 63]);
    }
    // One leftover byte gives two characters and "==", two leftover bytes give three characters
    // and "=".
    if (i < bytes.size()) {
        const unsigned v = (b[i] << 16) | (i + 1 < bytes.size() ? b[i + 1] << 8 : 0);
        out += char16_t(kAlpha[v >> 18]);
        out += char16_t(kAlpha[(v >> 12) & 63]);
        out += i + 1 < bytes.size() ? char16_t(kAlpha[(v >> 6) & 63]) : u'=';
        out += u'=';
    }
    if (lineLength < 1) return out;
    // The first line holds lineLength - 1 characters, the later ones lineLength.
    String lined;
    lined.reserve(out.size() + out.size() / size_t(lineLength) * 2 + 2);
    // With lineLength 4, line breaks go before characters 3, 7, 11 and so on.
    size_t pos = 0, next = size_t(lineLength) - 1;
    while (pos < out.size()) {
        if (pos == next) {
            lined += u"\r\n";
            next += size_t(lineLength);
        }
        lined += out[pos++];
    }
    return lined;
}

std::string Base64Decode(StringView text) {
    String s;
    s.reserve(text.size());
    // Whitespace and control characters, such as the line breaks Base64Encode inserts, are dropped
    // first.
    for (char16_t c : text)
        if (c > u' ') s += c;
    // Fewer than 4 significant characters decode to nothing.
    if (s.size() < 4) return {};
    // Padding reduces the byte count: 4 characters ending in one "=" give 3 - 1 = 2 bytes, and
    // ending in "==" give 1.
    size_t n = 3 * ((s.size() + 3) / 4);
    if (s[s.size() - 2] == u'=')
        n -= 2;
    else if (s.back() == u'=')
        n -= 1;
    auto val = [](char16_t c) -> unsigned {
        if (c >= u'A' && c <= u'Z') return c - u'A';
        if (c >= u'a' && c <= u'z') return c - u'a' + 26;
        if (c >= u'0' && c <= u'9') return c - u'0' + 52;
        if (c == u'+') return 62;
        if (c == u'/') return 63;
        // Characters outside the alphabet, "=" included, count as 0 instead of failing.
        return 0;
    };
    std::string out;
    out.reserve(n + 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        unsigned v = 0;
        // A last group of fewer than 4 characters is filled up with zero bits.
        for (size_t k = 0; k < 4; ++k) v = (v << 6) | (i + k < s.size() ? val(s[i + k]) : 0);
        out += char(v >> 16);
        out += char((v >> 8) & 0xFF);
        out += char(v & 0xFF);
    }
    // Drops the bytes the padding stood for.
    out.resize(n);
    return out;
}

} // namespace zrk
