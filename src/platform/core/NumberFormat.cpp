// SPDX-License-Identifier: MIT
#include "platform/core/NumberFormat.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zrk {

namespace {

// A non-negative decimal 0.d1d2d3... x 10^exp; digits has no leading or trailing zeros
// and is empty for zero.
struct Decimal {
    // Significant digits as ASCII characters '1'..'9' and '0', most significant first.
    std::string digits;
    // Power of ten for the digit string read as a fraction: digits "125" with exp 1 stand for
    // 0.125 x 10^1 = 1.25.
    int exp = 0;
};

constexpr int kMaxDigits = 18; // what a long double holds reliably

// |v| rounded, ties away from zero, to at most `sig` significant digits and at most
// `frac` digits after the decimal point.  glibc prints the exact binary value, so a tie
// shows as a 5 followed only by zeros; 30 extra digits keep near-ties from looking like ties.
Decimal ToDecimal(long double v, int sig, int frac = std::numeric_limits<int>::max() / 2) {
    // A default Decimal (empty digits, exp 0) is the zero value that every caller tests with
    // digits.empty().
    Decimal d;
    v = std::fabs(v);
    if (v == 0) return d;
    char buf[96];
    const int shown = kMaxDigits + 30;
    // Produces one leading digit, a point, 47 more digits and an exponent, e.g. "1.2345000...e+03"
    // for 1234.5.
    std::snprintf(buf, sizeof buf, "%.*Le", shown - 1, v);
    std::string all;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') all += *p;
    // The printed exponent counts from d.ddd, and exp counts from 0.ddd, so 1.2345e+03 becomes exp
    // 4.
    d.exp = std::atoi(p + 1) + 1;
    // Digits to keep are limited both by significance and by position: 0.125 with frac 2 has exp 0
    // and keeps min(sig, 2) digits.
    long keep = std::min<long>(sig, long(d.exp) + frac);
    // A negative count means the first digit lies more than one place beyond the last allowed
    // decimal, so the value rounds to zero: 0.0004 with frac 2 gives exp -3 and keep -1.
    if (keep < 0) return Decimal{};
    if (keep > long(all.size())) keep = long(all.size());
    // Rounds up when the first dropped digit is 5 or more; with keep 0 this still lets 0.006 at 2
    // decimals become 0.01.
    bool up = size_t(keep) < all.size() && all[size_t(keep)] >= '5';
    all.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        for (; i >= 0 && all[size_t(i)] == '9'; --i) all[size_t(i)] = '0';
        // With keep 0 the string is empty and only the '1' is inserted, giving digits "1" one
        // place further left.
        if (i < 0) { // all nines: 99.9 becomes 100, one digit further left
            if (!all.empty()) all.pop_back();
            all.insert(all.begin(), '1');
            ++d.exp;
        } else {
            ++all[size_t(i)];
        }
    }
    while (!all.empty() && all.back() == '0') all.pop_back();
    d.digits = all;
    // A value that rounded to nothing gets exp 0 as well, so it equals the zero Decimal in every
    // field.
    if (d.digits.empty()) d.exp = 0;
    return d;
}

char16_t DigitAt(const Decimal& d, int index) { // index 0 = first significant digit
    // Positions before the first or after the last stored digit read as '0', so callers can pad on
    // either side without bounds checks.
    return index >= 0 && size_t(index) < d.digits.size() ? char16_t(d.digits[size_t(index)]) : u'0';
}

String NonFinite(long double v) {
    if (std::isnan(v)) return u"NAN";
    return v < 0 ? u"-INF" : u"INF";
}

// Integer part digits of d, grouped with `sep` every three digits when sep != 0.
String IntegerDigits(const Decimal& d, char16_t sep) {
    String r;
    int n = d.exp > 0 ? d.exp : 0;
    for (int i = 0; i < n; ++i) {
        r += DigitAt(d, i);
        // A separator follows a digit when the digits still to its right are a non-zero multiple
        // of three: digits "1234567", exp 7 gives "1,234,567".
        if (sep && (n - 1 - i) > 0 && (n - 1 - i) % 3 == 0) r += sep;
    }
    // Values below 1 (exp 0 or less) have no integer digits and print a single "0".
    if (r.empty()) r = u"0";
    return r;
}

String FractionDigits(const Decimal& d, int count) {
    String r;
    // Fraction digit i is at index exp + i, so 0.05 (digits "5", exp -1) with count 2 reads index
    // -1 as '0' and then '5', giving "05".
    for (int i = 0; i < count; ++i) r += DigitAt(d, d.exp + i);
    return r;
}

String ExponentText(int e, int minDigits, bool plusSign) {
    // A plus sign is added only when asked for; zero counts as non-negative.
    String r = e < 0 ? u"-" : (plusSign ? u"+" : u"");
    String num = UIntToStr(UInt64(e < 0 ? -Int64(e) : Int64(e)));
    // Pads the magnitude on the left with zeros: e = -3 with minDigits 2 gives "-03".
    if (int(num.size()) < minDigits) r.append(size_t(minDigits) - num.size(), u'0');
    return r + num;
}

String Exponent(long double v, int precision, int digits) {
    Decimal d = ToDecimal(v, precision);
    const char16_t ds = FormatSettings().DecimalSeparator;
    // A value that rounded to zero prints no minus, so -0.0 gives "0.00E+00" at precision 3.
    String r = std::signbit(v) && !d.digits.empty() ? u"-" : u"";
    r += DigitAt(d, 0);
    r += ds;
    // Always writes precision - 1 fraction digits, padding with '0': 1234.5 at precision 3 and
    // digits 2 gives "1.23E+03".
    for (int i = 1; i < precision; ++i) r += DigitAt(d, i);
    return r + u"E" + ExponentText(d.digits.empty() ? 0 : d.exp - 1, digits, true);
}

String General(long double v, int precision, int digits) {
    Decimal d = ToDecimal(v, precision);
    if (d.digits.empty()) return u"0";
    const char16_t ds = FormatSettings().DecimalSeparator;
    String r = v < 0 ? u"-" : u"";
    // Fixed notation for 1e-5 <= |v| < 10^precision, judged on the rounded value.
    if (d.exp >= -4 && d.exp <= precision) {
        r += IntegerDigits(d, 0);
        // Digits stored past the integer part; 0.00001234 has exp -4 and four digits, so eight
        // fraction digits "00001234" follow "0.".
        int fracCount = int(d.digits.size()) - d.exp;
        if (fracCount > 0) r += ds + FractionDigits(d, fracCount);
        return r;
    }
    // Scientific form keeps only the significant digits: 1.5e20 gives "1.5E20" and 1e-6 gives
    // "1E-6", with no exponent sign for positive powers.
    r += DigitAt(d, 0);
    if (d.digits.size() > 1) r += ds + String(d.digits.begin() + 1, d.digits.end());
    return r + u"E" + ExponentText(d.exp - 1, digits, false);
}

// Fixed digits: integer part (grouped with `sep` if non-zero), then `decimals`.
String FixedBody(const Decimal& d, int decimals, char16_t sep) {
    String r = IntegerDigits(d, sep);
    // FractionDigits pads with '0', so a value rounded to fewer significant digits still shows
    // every decimal: 123.456 at precision 4 and 2 decimals prints "123.50".
    if (decimals > 0) r += FormatSettings().DecimalSeparator + FractionDigits(d, decimals);
    return r;
}

String Currency(const String& amount, bool negative) {
    const TFormatSettings& fs = FormatSettings();
    const String& c = fs.CurrencyString;
    // The amount comes in without a sign; CurrencyFormat 0..3 only moves the symbol and a space,
    // and unknown values fall back to the symbol first.
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1:
            return amount + c;
        case 2:
            return c + u" " + amount;
        case 3:
            return amount + u" " + c;
        default:
            return c + amount;
        }
    }
    // NegCurrFormat picks where the minus or parentheses go, e.g. 8 with "$" gives "-1,234.50 $";
    // values outside 1..15 use the parenthesised form of 0.
    switch (fs.NegCurrFormat) {
    case 1:
        return u"-" + c + amount;
    case 2:
        return c + u"-" + amount;
    case 3:
        return c + amount + u"-";
    case 4:
        return u"(" + amount + c + u")";
    case 5:
        return u"-" + amount + c;
    case 6:
        return amount + u"-" + c;
    case 7:
        return amount + c + u"-";
    case 8:
        return u"-" + amount + u" " + c;
    case 9:
        return u"-" + c + u" " + amount;
    case 10:
        return amount + u" " + c + u"-";
    case 11:
        return c + u" " + amount + u"-";
    case 12:
        return c + u" -" + amount;
    case 13:
        return amount + u"- " + c;
    case 14:
        return u"(" + c + u" " + amount + u")";
    case 15:
        return u"(" + amount + u" " + c + u")";
    default:
        return u"(" + c + amount + u")";
    }
}

// Declared noreturn so the StrToInt callers need no value after calling it.
[[noreturn]] void BadInt(StringView s) {
    throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
}

// Parses s into a magnitude and a sign.  maxDec is the largest positive decimal value,
// maxHex the largest hex pattern; returns false on any syntax error or overflow.
bool ParseInt(StringView s, UInt64 maxDec, UInt64 maxHex, bool& neg, UInt64& mag, bool& hex) {
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    neg = false;
    // The sign comes before any hex prefix, so "-$1" and "-0x1" are accepted.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
    hex = false;
    if (i < s.size() && s[i] == u'$') {
        hex = true, ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true, i += 2;
    }
    // A bare sign or prefix with no digits fails.
    if (i >= s.size()) return false;
    mag = 0;
    // A negative decimal may go one past maxDec, so "-2147483648" fits an int; hex allows the
    // whole unsigned pattern.
    const UInt64 limit = hex ? maxHex : maxDec + (neg ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        // Tests mag * base + d > limit without overflowing: for limit 2147483647, mag 214748364
        // and d 8, (limit - 8) / 10 = 214748363 rejects the digit.
        if (mag > (limit - d) / base) return false;
        mag = mag * base + d;
    }
    return true;
}

} // namespace

String IntToStr(Int64 v) {
    // Negating in unsigned arithmetic gives the magnitude even for INT64_MIN, whose negation would
    // overflow Int64.
    if (v < 0) return u"-" + UIntToStr(UInt64(0) - UInt64(v));
    return UIntToStr(UInt64(v));
}

String UIntToStr(UInt64 v) {
    char16_t buf[24];
    int n = 0;
    do {
        // Digits come out least significant first and are reversed below; the do-while makes 0
        // print "0", and 20 digits are the most a UInt64 needs.
        buf[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v);
    String r;
    while (n) r += buf[--n];
    return r;
}

String IntToHex(UInt64 v, int digits) {
    String r;
    do {
        unsigned d = unsigned(v & 15);
        // Each nibble is prepended, so the string grows from the right: 255 gives "FF".
        r.insert(r.begin(), char16_t(d < 10 ? u'0' + d : u'A' + d - 10));
        v >>= 4;
    } while (v);
    // At most 16 digits of padding; digits of zero or less adds none, so IntToHex(255, 4) is
    // "00FF".
    if (digits > 16) digits = 16;
    if (int(r.size()) < digits) r.insert(0, size_t(digits) - r.size(), u'0');
    return r;
}

bool TryStrToInt64(StringView s, Int64& v) {
    bool neg, hex;
    UInt64 mag;
    if (!ParseInt(s, UInt64(INT64_MAX), UINT64_MAX, neg, mag, hex)) return false;
    // Two's-complement negation of the magnitude; a magnitude of 2^63 from "-9223372036854775808"
    // lands on INT64_MIN.
    v = neg ? Int64(UInt64(0) - mag) : Int64(mag);
    return true;
}

bool TryStrToInt(StringView s, int& v) {
    bool neg, hex;
    UInt64 mag;
    if (!ParseInt(s, UInt64(INT32_MAX), UINT32_MAX, neg, mag, hex)) return false;
    // The magnitude is cut to 32 bits first, so hex "$FFFFFFFF" becomes -1 and a negated hex value
    // wraps modulo 2^32.
    std::uint32_t bits = std::uint32_t(mag);
    if (neg) bits = 0u - bits;
    v = int(bits);
    return true;
}

int StrToInt(StringView s) {
    int v;
    if (!TryStrToInt(s, v)) BadInt(s);
    return v;
}

Int64 StrToInt64(StringView s) {
    Int64 v;
    if (!TryStrToInt64(s, v)) BadInt(s);
    return v;
}

int StrToIntDef(StringView s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

Int64 StrToInt64Def(StringView s, Int64 def) {
    Int64 v;
    return TryStrToInt64(s, v) ? v : def;
}

String FloatToStr(long double v) {
    return FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0);
}

String FloatToStrF(long double v, TFloatFormat format, int precision, int digits) {
    // NaN and infinities skip every format and give the fixed words from NonFinite.
    if (!std::isfinite(v)) return NonFinite(v);
    // Precision is clamped for every format; digits is clamped per format below because it means
    // exponent digits for two formats and decimals for the rest.
    precision = std::clamp(precision, 2, kMaxDigits);
    switch (format) {
    case TFloatFormat::ffGeneral:
        return General(v, precision, std::clamp(digits, 0, 4));
    case TFloatFormat::ffExponent:
        return Exponent(v, precision, std::clamp(digits, 0, 4));
    default:
        break;
    }
    digits = std::clamp(digits, 0, kMaxDigits);
    // Rounds to both the precision and the decimals at once, so the shorter limit decides.
    Decimal d = ToDecimal(v, precision, digits);
    // Too many integer digits switch to exponent form: 1234567.891 at precision 5 gives
    // "1.2346E+6".
    if (d.exp > precision) return Exponent(v, precision, 0);
    // Judged after rounding, so -0.004 with 2 decimals prints "0.00" without a minus.
    const bool neg = v < 0 && !d.digits.empty();
    const TFormatSettings& fs = FormatSettings();
    switch (format) {
    case TFloatFormat::ffFixed:
        return (neg ? u"-" : u"") + FixedBody(d, digits, 0);
    case TFloatFormat::ffNumber:
        return (neg ? u"-" : u"") + FixedBody(d, digits, fs.ThousandSeparator);
    default:
        // Formats other than ffFixed and ffNumber reach this branch, where the grouped body is
        // placed by the currency settings and the sign is passed separately.
        return Currency(FixedBody(d, digits, fs.ThousandSeparator), neg);
    }
}

String CurrToStr(Int64 currency) {
    // The integer is a fixed-point amount scaled by 10000, so 12345 prints as "1.2345".
    return FloatToStr((long double)currency / 10000.0L);
}

// --- FormatFloat --------------------------------------------------------------------------

namespace {

struct Section {
    // A view into the caller's format text, which must outlive the Section.
    StringView text;
    int intPlaces = 0;  // # and 0 before the decimal point
    int intZeros = 0;   // placeholders from the first 0 to the point
    int fracPlaces = 0; // # and 0 after the point
    int fracZeros = 0;  // placeholders up to and including the last 0 after the point
    // Set by a comma anywhere before the point; where it appears does not matter.
    bool thousands = false;
    bool scientific = false;
    // Count of '0' characters after E+ or E-, the minimum exponent width.
    int expDigits = 0;
};

// Skips a quoted literal starting at text[i]; returns the index after it.
size_t SkipQuoted(StringView t, size_t i) {
    char16_t q = t[i++];
    while (i < t.size() && t[i] != q) ++i;
    // An unclosed quote runs to the end of the text.
    return i < t.size() ? i + 1 : i;
}

Section Analyse(StringView t) {
    Section s;
    s.text = t;
    bool afterPoint = false;
    int firstZero = -1;
    for (size_t i = 0; i < t.size();) {
        char16_t c = t[i];
        if (c == u'\'' || c == u'"') {
            i = SkipQuoted(t, i);
            continue;
        }
        // Once E+ or E- is seen, later characters other than quoted literals add no placeholders.
        if (s.scientific) {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++s.fracPlaces;
                // Records the position of the last '0', so "0.0#" has fracPlaces 2 and fracZeros
                // 1.
                if (c == u'0') s.fracZeros = s.fracPlaces;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = s.intPlaces;
                ++s.intPlaces;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            // A comma after the point is neither grouping nor a placeholder.
            if (!afterPoint) s.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
            s.scientific = true;
            size_t j = i + 2;
            while (j < t.size() && t[j] == u'0') ++j, ++s.expDigits;
            i = j;
            continue;
        }
        ++i;
    }
    // For "#,##0.00" the first 0 is the fourth integer placeholder, giving intZeros 1.
    s.intZeros = firstZero < 0 ? 0 : s.intPlaces - firstZero;
    return s;
}

String ApplySection(const Section& s, long double av, bool withMinus) {
    const TFormatSettings& fs = FormatSettings();
    Decimal d;
    int exponent = 0;
    if (s.scientific) {
        // Scientific sections keep `lead` digits before the point and shift the rest into the
        // exponent.
        int lead = std::max(s.intPlaces, 1);
        d = ToDecimal(av, std::min(kMaxDigits, lead + s.fracPlaces));
        if (!d.digits.empty()) {
            // For "0.00E+00" and 1234.5: three digits "123" with exp 4, so exponent 3 and exp 1
            // give "1.23E+03".
            exponent = d.exp - lead;
            d.exp = lead;
        }
    } else {
        // Non-scientific sections round to the section's decimals, with at most 18 significant
        // digits.
        d = ToDecimal(av, kMaxDigits, s.fracPlaces);
    }
    // Integer digits, padded to the forced zeros.
    String intDigits;
    for (int i = 0; i < d.exp; ++i) intDigits += DigitAt(d, i);
    // Forced zeros pad on the left: "000" with 5 gives "005".
    if (int(intDigits.size()) < s.intZeros) intDigits.insert(0, size_t(s.intZeros) - intDigits.size(), u'0');
    String frac = FractionDigits(d, s.fracPlaces);
    while (int(frac.size()) > s.fracZeros && frac.back() == u'0') frac.pop_back();

    String out;
    if (withMinus) out += u'-';
    int intSeen = 0, fracSeen = 0;
    bool afterPoint = false;
    const int n = int(intDigits.size());
    auto emitInt = [&](int from, int to) { // digit indexes [from, to)
        for (int k = from; k < to; ++k) {
            out += intDigits[size_t(k)];
            int rest = n - 1 - k;
            // Grouping follows the digit's distance from the end, not where commas sit in the
            // format.
            if (s.thousands && rest > 0 && rest % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    const StringView t = s.text;
    for (size_t i = 0; i < t.size();) {
        char16_t c = t[i];
        if (c == u'\'' || c == u'"') {
            size_t j = SkipQuoted(t, i);
            // Drops the closing quote when there is one; an unclosed literal is copied to the end
            // of the format.
            size_t end = (j > i + 1 && j <= t.size() && t[j - 1] == c) ? j - 1 : j;
            out.append(t.substr(i + 1, end - i - 1));
            i = j;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!afterPoint) {
                // Placeholder k of intPlaces stands for digit n - intPlaces + k; the first
                // one also takes every extra leading digit.
                int pos = n - s.intPlaces + intSeen;
                // Example: "#,##0" with 1234567 (n 7, intPlaces 4) emits "1,234," at the first
                // placeholder, then 5, 6 and 7 one each; with "##0" and 5 the first two positions
                // are below 0 and print nothing.
                if (intSeen == 0)
                    emitInt(0, std::max(pos + 1, 0));
                else if (pos >= 0)
                    emitInt(pos, pos + 1);
                ++intSeen;
            } else {
                // Fraction placeholders past the trimmed digits print nothing.
                if (fracSeen < int(frac.size())) out += frac[size_t(fracSeen)];
                ++fracSeen;
            }
        } else if (c == u'.') {
            // A section with no integer placeholders still prints the integer digits at the point,
            // so ".00" with 12.5 gives "12.50".
            if (!afterPoint && s.intPlaces == 0) emitInt(0, n);
            // The separator is written only when some fraction digit remains, so "0.##" with 3
            // prints "3".
            if (!afterPoint && !frac.empty()) out += fs.DecimalSeparator;
            afterPoint = true;
        } else if (c == u',') {
            // grouping is applied with the digits
        } else if ((c == u'E' || c == u'e') && i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-')) {
            out += c;
            // E+ always shows the exponent's sign, E- only a minus; the zeros after it have
            // already set the width and are skipped.
            out += ExponentText(exponent, s.expDigits, t[i + 1] == u'+');
            i += 2;
            while (i < t.size() && t[i] == u'0') ++i;
            continue;
        } else {
            // Any other character is copied as it stands.
            out += c;
        }
        ++i;
    }
    return out;
}

} // namespace

String FormatFloat(StringView format, long double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (format.empty()) return FloatToStr(v);
    // Split into up to three sections outside quotes.
    StringView sections[3];
    int count = 0;
    size_t start = 0;
    // Runs to i == size so the last section is closed; semicolons inside quotes do not split, and
    // sections past the third are dropped.
    for (size_t i = 0; i <= format.size();) {
        if (i < format.size() && (format[i] == u'\'' || format[i] == u'"')) {
            i = SkipQuoted(format, i);
            continue;
        }
        if (i == format.size() || format[i] == u';') {
            if (count < 3) sections[count++] = format.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    Section pos = Analyse(sections[0]);
    const long double av = std::fabs(v);
    const bool negative = v < 0;
    // Zero (after rounding to the positive section) takes the third section when present.
    Decimal probe = pos.scientific ? ToDecimal(av, kMaxDigits) : ToDecimal(av, kMaxDigits, pos.fracPlaces);
    if (probe.digits.empty()) {
        if (count >= 3 && !sections[2].empty()) return ApplySection(Analyse(sections[2]), 0, false);
        return ApplySection(pos, 0, false);
    }
    // The negative section gets the magnitude and supplies its own sign; when it is missing or
    // empty the positive section is used with a minus.
    if (negative && count >= 2 && !sections[1].empty()) return ApplySection(Analyse(sections[1]), av, false);
    return ApplySection(pos, av, negative);
}

// --- Text to float ------------------------------------------------------------------------

bool TryStrToFloat(StringView s, long double& v) {
    const char16_t ds = FormatSettings().DecimalSeparator;
    size_t i = 0, n = s.size();
    while (i < n && (s[i] == u' ' || s[i] == u'\t')) ++i;
    while (n > i && (s[n - 1] == u' ' || s[n - 1] == u'\t')) --n;
    std::string a; // ASCII copy with '.' as the point
    if (i < n && (s[i] == u'-' || s[i] == u'+')) a += char(s[i++]);
    int mantissaDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            a += char(c), ++mantissaDigits;
        } else if (c == ds && !point) {
            a += '.', point = true;
        } else {
            break;
        }
    }
    // At least one mantissa digit is required: ".5" and "5." pass, "." and "" fail.
    if (mantissaDigits == 0) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        a += 'e', ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+')) a += char(s[i++]);
        int expDigits = 0;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) a += char(s[i]), ++expDigits;
        // An exponent letter with no digits after it fails.
        if (expDigits == 0) return false;
    }
    // Any character left over after the number fails.
    if (i != n) return false;
    const char* first = a.data();
    // from_chars does not accept a leading '+', so it is skipped here.
    if (*first == '+') ++first;
    long double r = 0;
    auto res = std::from_chars(first, a.data() + a.size(), r);
    // Out-of-range values make from_chars report an error, which fails the parse.
    if (res.ec != std::errc() || res.ptr != a.data() + a.size()) return false;
    v = r;
    return true;
}

bool TryStrToFloat(StringView s, double& v) {
    long double r;
    // Values beyond double's range fail rather than becoming infinity.
    if (!TryStrToFloat(s, r) || std::fabs(r) > std::numeric_limits<double>::max()) return false;
    v = double(r);
    return true;
}

long double StrToFloat(StringView s) {
    long double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError(u"'" + String(s) + u"' is not a valid floating point value");
    return v;
}

// --- Rounding and arithmetic --------------------------------------------------------------

namespace {
Int64 ToInt64Checked(long double r) {
    // 2^63 is exact in long double; anything at or beyond it does not fit.
    constexpr long double lim = 9223372036854775808.0L;
    // Accepts [-2^63, 2^63), so the cast below is always in range; NaN fails as well.
    if (std::isnan(r) || r >= lim || r < -lim) throw EMathError(u"Invalid floating point operation");
    return Int64(r);
}
} // namespace

Int64 Round(long double v) {
    // Uses the current rounding mode; under the default round-to-nearest, 2.5 gives 2 and 3.5
    // gives 4.
    return ToInt64Checked(std::nearbyintl(v));
}

// Toward zero: -2.7 gives -2.
Int64 Trunc(long double v) {
    return ToInt64Checked(std::truncl(v));
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product of two ints always fits in 64 bits.
    const Int64 p = Int64(a) * Int64(b);
    Int64 q = p / c;
    const Int64 r = p % c;
    // Halves away from zero: compare twice the remainder's size with the divisor's.
    const UInt64 r2 = UInt64(r < 0 ? -r : r) * 2;
    const UInt64 ac = UInt64(c < 0 ? -Int64(c) : Int64(c));
    // Example: 7 * 1 / 2 gives q 3, r 1, and 2 >= 2 moves it to 4; -7 * 1 / 2 has opposite signs
    // and moves -3 to -4.
    if (r2 >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return int(q);
}

} // namespace zrk
