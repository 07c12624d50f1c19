// SPDX-License-Identifier: MIT
#include "edits/ZRKCurrencySettings.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"

#include <array>
#include <limits>

namespace zrk {

namespace {

constexpr char16_t kSymbolMark = u'\u00A4';
constexpr StringView kNumberMark = u"1,1";

// Entry n is the layout for locale code n. LoadDefaults indexes these arrays with the
// LOCALE_INEGCURR and LOCALE_ICURRENCY values.
const std::array<const char16_t*, 16> kNegativePatterns = {
    u"(\u00A41,1)", u"-\u00A41,1",  u"\u00A4-1,1",   u"\u00A41,1-",  u"(1,1\u00A4)", u"-1,1\u00A4",
    u"1,1-\u00A4",  u"1,1\u00A4-",  u"-1,1 \u00A4",  u"-\u00A4 1,1", u"1,1 \u00A4-", u"\u00A4 1,1-",
    u"\u00A4 -1,1", u"1,1- \u00A4", u"(\u00A4 1,1)", u"(1,1 \u00A4)"};
const std::array<const char16_t*, 4> kPositivePatterns = {u"\u00A41,1", u"1,1\u00A4", u"\u00A4 1,1",
                                                          u"1,1 \u00A4"};

const TTypeInfo& CurrencyModeType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKCurrencyMode", {u"cmSystem", u"cmUser"});
    return t;
}

// Only 0 to 9 count as digits; digits of other scripts are treated like any other character.
bool IsAsciiDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

// False when the locale item's text is not an integer.
bool LocaleNumber(TLocaleItem item, int& v) {
    return TryStrToInt(GetLocaleItem(item), v);
}

} // namespace

// The patterns and the symbol are stored only in cmUser mode; in cmSystem mode they come from the
// locale again.
ZRK_CLASS_IMPL_PUBLISHED(TZRKCurrencySettings, TZRKObject, nullptr) {
    using C = TZRKCurrencySettings;
    P.Prop<&C::SystemDefaults, &C::SetSystemDefaults>(u"SystemDefaults", CurrencyModeType())
        .Default(TZRKCurrencyMode::cmSystem);
    P.Prop<&C::PositiveFormatStr, &C::SetPositiveFormatStr>(u"PositiveFormatStr")
        .Stored<&C::IsPatternStored>();
    P.Prop<&C::NegativeFormatStr, &C::SetNegativeFormatStr>(u"NegativeFormatStr")
        .Stored<&C::IsPatternStored>();
    P.Prop<&C::Symbol, &C::SetSymbol>(u"Symbol").Stored<&C::IsPatternStored>();
}

TZRKCurrencySettings::TZRKCurrencySettings(TPersistent* owner) : TZRKObject(owner) {
    LoadDefaults();
}

void TZRKCurrencySettings::LoadDefaults() {
    FSymbol = GetLocaleItem(LOCALE_SCURRENCY);
    int n = 0;
    // An unreadable negative code becomes 0, while an out-of-range one leaves FNegFormatStr as it
    // was. A bad positive code leaves FPosFormatStr unchanged.
    if (!LocaleNumber(LOCALE_INEGCURR, n)) n = 0;
    if (n >= 0 && n < int(kNegativePatterns.size())) FNegFormatStr = kNegativePatterns[size_t(n)];
    if (LocaleNumber(LOCALE_ICURRENCY, n) && n >= 0 && n < int(kPositivePatterns.size()))
        FPosFormatStr = kPositivePatterns[size_t(n)];
    const String grouping = GetLocaleItem(LOCALE_SMONGROUPING);
    const size_t semi = grouping.find(u';');
    int group = 3;
    // Takes the text before the first ';' as the group size: "3;0" gives 3. Text without ';' or
    // with an unreadable count gives 3.
    if (semi == String::npos || !TryStrToInt(StringView(grouping).substr(0, semi), group)) group = 3;
    SetGroup(group);
    if (!LocaleNumber(LOCALE_ICURRDIGITS, n)) n = 2;
    SetDigits(n);
    FFractionDelim = GetLocaleItem(LOCALE_SDECIMAL)[0];
    FCurrencyGroup = GetLocaleItem(LOCALE_SMONTHOUSANDSEP)[0];
    // Runs last, because the signature depends on the symbol, the fraction separator and the
    // negative pattern loaded above.
    UpdateSignature();
}

void TZRKCurrencySettings::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TZRKCurrencySettings*>(source);
    if (!src) {
        TZRKObject::Assign(source);
        return;
    }
    FSystem = src->FSystem;
    // In system mode the source's values are not copied; the locale is read again instead.
    if (FSystem == TZRKCurrencyMode::cmSystem) {
        LoadDefaults();
        return;
    }
    FSymbol = src->FSymbol;
    FDigits = src->FDigits;
    FGroup = src->FGroup;
    FFractionDelim = src->FFractionDelim;
    FCurrencyGroup = src->FCurrencyGroup;
    FPosFormatStr = src->FPosFormatStr;
    FNegFormatStr = src->FNegFormatStr;
    // The signature follows what was copied; a stale one would misread the sign.
    UpdateSignature();
}

void TZRKCurrencySettings::SetSystemDefaults(TZRKCurrencyMode v) {
    if (v == FSystem) return;
    FSystem = v;
    // Switching to cmSystem discards user values. Switching to cmUser keeps the current values as
    // its starting point.
    if (v == TZRKCurrencyMode::cmSystem) LoadDefaults();
    Change();
}

void TZRKCurrencySettings::SetPositiveFormatStr(const String& v) {
    if (v == FPosFormatStr) return;
    // The positive pattern has no part in the signature, so it is not rebuilt here.
    FPosFormatStr = v;
    Change();
}

void TZRKCurrencySettings::SetNegativeFormatStr(const String& v) {
    if (v == FNegFormatStr) return;
    FNegFormatStr = v;
    UpdateSignature();
    Change();
}

void TZRKCurrencySettings::SetSymbol(const String& v) {
    if (v == FSymbol) return;
    FSymbol = v;
    UpdateSignature();
    Change();
}

void TZRKCurrencySettings::SetGroupDelim(char16_t v) {
    // Unlike the other setters, the separator setters do not call Change.
    FCurrencyGroup = v;
    UpdateSignature();
}

void TZRKCurrencySettings::SetFractionDelim(char16_t v) {
    FFractionDelim = v;
    UpdateSignature();
}

// Example: symbol "$", separator '.' and pattern "(¤1,1)" give the signature "($)", with no minus.
// The pattern "-¤1,1" gives "-$", with FNegFormatContainsMinus true.
void TZRKCurrencySettings::UpdateSignature() {
    // "1,1" is the number as a whole: its comma is no literal, whatever the separators.
    const String skipped = FSymbol + FFractionDelim + u'1';
    String sig;
    const StringView pat = FNegFormatStr;
    for (size_t i = 0; i < pat.size(); ++i) {
        const char16_t c = pat[i];
        if (pat.substr(i, kNumberMark.size()) == kNumberMark) {
            i += kNumberMark.size() - 1;
        } else if (c == kSymbolMark) {
            sig += FSymbol;
        } else if (skipped.find(c) == String::npos) {
            sig += c;
        }
    }
    FNegFormatSignature = std::move(sig);
    FNegFormatContainsMinus = FNegFormatSignature.find(u'-') != String::npos;
}

bool TZRKCurrencySettings::IsIgnoredForSign(char16_t c) const noexcept {
    if (IsAsciiDigit(c) || c == FCurrencyGroup || c == FFractionDelim) return true;
    // '-' is ignored only when the negative pattern has none, so a typed minus does not stop a
    // match with, for example, a parenthesized pattern.
    return c == u'-' && FNegFormatStr.find(u'-') == String::npos;
}

bool TZRKCurrencySettings::IsNegative(StringView s) const {
    // Both sides lose the ignored characters: a symbol or literal that shares a character
    // with a separator (a space as group separator, "kr.") must still match.
    size_t j = 0;
    const StringView sig = FNegFormatSignature;
    // Moves j past the ignored characters of the signature, so both sides are compared only on the
    // characters that count.
    auto nextSig = [&]() {
        while (j < sig.size() && IsIgnoredForSign(sig[j])) ++j;
    };
    // Example: signature "($)" against "($1,234.50)" leaves "($)" on both sides and gives true.
    // Against "$1.00", '$' meets '(' and gives false.
    for (char16_t c : s) {
        if (IsIgnoredForSign(c)) continue;
        nextSig();
        if (j >= sig.size() || sig[j] != c) return false;
        ++j;
    }
    nextSig();
    return j == sig.size();
}

String TZRKCurrencySettings::NumberText(Int64 cur) const {
    // Negating in unsigned arithmetic also covers the Int64 minimum, whose magnitude does not fit
    // in Int64.
    const UInt64 mag = cur < 0 ? UInt64(0) - UInt64(cur) : UInt64(cur);
    const String whole = UIntToStr(mag / 10000);
    String frac = UIntToStr(mag % 10000 + 10000).substr(1); // the four stored decimals
    // Surplus decimals are cut, never rounded; missing ones are zeros.
    frac.resize(FDigits, u'0');
    String out;
    const size_t n = whole.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of FGroup digits after it.
        // Example: 12345678 with 2 decimals gives "1,234.56". No separators are written when
        // FGroup is 0 or the separator is 0.
        if (i > 0 && FGroup > 0 && FCurrencyGroup != 0 && (n - i) % FGroup == 0) out += FCurrencyGroup;
        out += whole[i];
    }
    if (!frac.empty()) {
        out += FFractionDelim;
        out += frac;
    }
    return out;
}

String TZRKCurrencySettings::toStr(Int64 cur, bool minus) const {
    // A zero amount uses the negative pattern only when minus is set, giving for example "-$0.00".
    const String& pat = (cur < 0 || (cur == 0 && minus)) ? FNegFormatStr : FPosFormatStr;
    const StringView p = pat;
    String out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char16_t c = p[i];
        // Each '1' writes the whole number text, and a following ",1" is consumed with it.
        // Example: -12345678 with "(¤1,1)" gives "($1,234.56)".
        if (c == u'1') {
            out += NumberText(cur);
            if (p.substr(i, kNumberMark.size()) == kNumberMark) i += kNumberMark.size() - 1;
        } else if (c == kSymbolMark) {
            out += FSymbol;
        } else {
            out += c;
        }
    }
    return out;
}

bool TZRKCurrencySettings::TryToCur(StringView s, Int64& cur) const {
    cur = 0;
    if (s.empty()) return true;
    // A sign-less negative pattern such as "(¤1,1)" marks the text negative when it matches.
    // Patterns with '-' rely on the minus count instead.
    const bool negativeByPattern = !FNegFormatContainsMinus && IsNegative(s);
    String rest(s);
    if (!FSymbol.empty()) {
        // Only the first occurrence of the symbol is removed. Group separators, brackets and
        // spaces fall through the loop without effect.
        const size_t at = rest.find(FSymbol);
        if (at != String::npos) rest.erase(at, FSymbol.size());
    }
    int minus = 0;
    bool separator = false, digits = false;
    UInt64 whole = 0;
    UInt64 frac = 0;
    int fracDigits = 0;
    constexpr UInt64 kLimit = UInt64(std::numeric_limits<Int64>::max()) + 1; // |Int64 min|
    for (char16_t c : rest) {
        if (c == u'-') {
            ++minus;
        } else if (IsAsciiDigit(c)) {
            digits = true;
            const unsigned d = unsigned(c - u'0');
            if (separator) {
                if (fracDigits < 4) { // decimals beyond the fourth are cut
                    frac = frac * 10 + d;
                    ++fracDigits;
                }
            } else {
                // Keeps whole * 10000 within kLimit, so the multiply below cannot wrap. The check
                // after the loop catches a fraction that pushes the total past the limit.
                if (whole > (kLimit / 10000 - d) / 10) return false;
                whole = whole * 10 + d;
            }
        } else if (c == FFractionDelim) {
            if (separator) return false;
            separator = true;
        }
    }
    // Text without digits reads as 0, except text with a fraction separator, which fails.
    if (!digits) return !separator;
    // Pads the decimals to four places: ".5" becomes 5000, so "1.5" reads as 15000.
    for (; fracDigits < 4; ++fracDigits) frac *= 10;
    const UInt64 mag = whole * 10000 + frac;
    // An odd count of '-' flips the sign, and so does a matched sign-less pattern. Example: "--5"
    // is positive, but "(5)" matching "(¤1,1)" is negative.
    const bool negative = ((minus % 2) == 1) != negativeByPattern;
    // 2^63 is accepted only as a negative amount, where it is exactly the Int64 minimum.
    if (mag > kLimit || (!negative && mag == kLimit)) return false;
    cur = negative ? Int64(UInt64(0) - mag) : Int64(mag);
    return true;
}

Int64 TZRKCurrencySettings::toCur(StringView s) const {
    Int64 cur = 0;
    // Any failure gives 0, with no way to tell it from a real zero.
    return TryToCur(s, cur) ? cur : 0;
}

int TZRKCurrencySettings::firstDigitPos(Int64 cur) const {
    // A zero amount uses the positive pattern. The position counts pattern characters, so ¤ counts
    // as one whatever the symbol's length. Example: "(¤1,1)" gives 3.
    const String& pat = cur >= 0 ? FPosFormatStr : FNegFormatStr;
    const size_t at = pat.find(u'1');
    return at == String::npos ? 0 : int(at) + 1;
}

} // namespace zrk
