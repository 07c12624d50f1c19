// SPDX-License-Identifier: MIT
#include "edits/ZRKMaskEngine.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zrk {

// EZRKWrongDataType is thrown by the As… views when the active mask type cannot give the requested
// kind of value.
ZRK_CLASS_IMPL(EZRKWrongDataType, Exception, nullptr)

namespace {

// Each character's index is its digit value, so bases up to 36 are supported.
constexpr char16_t kAlphabet[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int DigitValue(char16_t c) noexcept {
    // Letters are folded to upper case, so 'a' and 'A' both give 10. Any other character gives -1.
    c = AsciiUpper(c);
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return -1;
}

bool IsDigit09(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

int ClampBase(int base) noexcept {
    // A base out of range is pulled in: 1 becomes 2 and 40 becomes 36.
    return base < 2 ? 2 : base > 36 ? 36 : base;
}

} // namespace

// ---- numbers ------------------------------------------------------------------------------------

bool IsBaseDigit(char16_t c, int base) noexcept {
    // 'F' is a digit in base 16 (15 < 16) but not in base 10.
    const int d = DigitValue(c);
    return d >= 0 && d < ClampBase(base);
}

// Digits are produced least significant first, each inserted at the front. For example, 255 in
// base 16 gives 255 % 16 = 15 'F', then 15 % 16 = 15 'F', so the result is "FF".
String IntToBase(Int64 v, int base) {
    base = ClampBase(base);
    if (v == 0) return u"0";
    // The magnitude is taken in unsigned arithmetic, so the Int64 minimum, whose negation does not
    // fit Int64, still converts.
    UInt64 mag = v < 0 ? UInt64(0) - UInt64(v) : UInt64(v);
    String s;
    while (mag > 0) {
        s.insert(s.begin(), kAlphabet[mag % UInt64(base)]);
        mag /= UInt64(base);
    }
    if (v < 0) s.insert(s.begin(), u'-');
    return s;
}

bool TryBaseToInt(StringView s, int base, Int64& v) {
    v = 0;
    base = ClampBase(base);
    // Base 10 goes to the library parser; the other bases are parsed digit by digit below.
    if (base == 10) return TryStrToInt64(s, v);
    const bool negative = !s.empty() && s[0] == u'-';
    if (negative) s.remove_prefix(1);
    // kLimit is 2^63, the magnitude of the Int64 minimum. The check before each step keeps mag *
    // base + d at or below it, so 64 binary ones fail instead of wrapping.
    constexpr UInt64 kLimit = UInt64(std::numeric_limits<Int64>::max()) + 1;
    UInt64 mag = 0;
    for (char16_t c : s) {
        int d = DigitValue(c);
        if (d < 0) d = 0;
        if (d >= base) return false;
        if (mag > (kLimit - UInt64(d)) / UInt64(base)) return false;
        mag = mag * UInt64(base) + UInt64(d);
    }
    // A magnitude of 2^63 is valid only when negated; as a positive value it does not fit.
    if (!negative && mag == kLimit) return false;
    v = negative ? Int64(UInt64(0) - mag) : Int64(mag);
    return true;
}

bool TryBaseToFloat(StringView s, int base, char16_t decimal, double& v) {
    v = 0;
    base = ClampBase(base);
    // An empty text or a lone minus reads as 0 and succeeds, so a half-typed entry is no error.
    if (s.empty() || s == u"-") return true;
    String t(s);
    // "-.5" becomes "-0.5" so the whole part has a digit to parse.
    if (t.size() > 1 && t[0] == u'-' && t[1] == decimal) t.insert(t.begin() + 1, u'0');
    const size_t sep = t.find(decimal);
    const StringView whole = StringView(t).substr(0, sep);
    Int64 ipart = 0;
    if (!whole.empty() && whole != u"-" && !TryBaseToInt(whole, base, ipart)) return false;
    double frac = 0;
    if (sep != String::npos) {
        const StringView digits = StringView(t).substr(sep + 1);
        // The fraction is accumulated from the last digit backwards. For "0.11" in base 2, the
        // last '1' gives (0 + 1) / 2 = 0.5, then the next gives (0.5 + 1) / 2 = 0.75.
        for (size_t i = digits.size(); i-- > 0;) {
            int d = DigitValue(digits[i]);
            // In base 10 a non-digit after the separator fails the read.
            if (d >= base || (d < 0 && base == 10)) return false;
            if (d < 0) d = 0;
            frac = (frac + d) / base;
        }
    }
    // The sign is taken from the text as well as from ipart, because for "-0.75" ipart is 0 and
    // would lose it.
    const bool negative = ipart < 0 || (!whole.empty() && whole[0] == u'-');
    v = double(ipart < 0 ? -ipart : ipart) + frac;
    if (negative) v = -v;
    return true;
}

String FloatToBase(double v, int base, int decimals, char16_t decimal) {
    base = ClampBase(base);
    // Decimals are held to 0..18, and a non-finite value is written as 0.
    decimals = std::clamp(decimals, 0, 18);
    if (!std::isfinite(v)) v = 0;
    if (base == 10) {
        // Base 10 uses the library's fixed format, then swaps the platform decimal separator for
        // the requested one.
        String s = FloatToStrF(v, TFloatFormat::ffFixed, 18, decimals);
        std::replace(s.begin(), s.end(), FormatSettings().DecimalSeparator, decimal);
        return s;
    }
    const double mag = std::fabs(v);
    const double whole = std::floor(mag);
    // A whole part at or above 9.2e18 does not fit Int64, so the Int64 limit of the same sign is
    // written instead, with no fraction.
    if (whole >= 9.2e18)
        return IntToBase(v < 0 ? std::numeric_limits<Int64>::min() : std::numeric_limits<Int64>::max(), base);
    String s = IntToBase(Int64(whole), base);
    // IntToBase gets the non-negative whole part, so the minus is added here. This also covers
    // values between -1 and 0, such as -0.5.
    if (v < 0) s.insert(s.begin(), u'-');
    if (decimals > 0) {
        s += decimal;
        double frac = mag - whole;
        // Each fraction digit is found by multiplying the rest by the base and taking the integer
        // part. For 0.75 in base 2 with 2 decimals, 1.5 gives 1, then 1.0 gives 1, so the text is
        // "0.11". The clamp keeps rounding noise inside the alphabet.
        for (int i = 0; i < decimals; ++i) {
            frac *= base;
            const int d = std::clamp(int(frac), 0, base - 1);
            s += kAlphabet[d];
            frac -= d;
        }
    }
    return s;
}

// A separator goes every three characters to the left of the decimal separator (or the end), never
// in front of a leading minus. With ',' and '.', "-1234567.89" becomes "-1,234,567.89".
String GroupThousands(StringView s, char16_t decimal, char16_t thousand) {
    String t(s);
    size_t end = t.find(decimal);
    if (end == String::npos) end = t.size();
    const size_t first = !t.empty() && t[0] == u'-' ? 1 : 0;
    for (size_t i = end; i > first + 3; i -= 3) t.insert(t.begin() + Int64(i - 3), thousand);
    return t;
}

// ---- the mask language --------------------------------------------------------------------------

void TZRKMaskPattern::Parse(StringView mask) {
    using K = TZRKMaskKind;
    // '!' makes the next position required and '\' makes the following character a literal. Known
    // letters choose a kind. Any other character repeats the previous position's kind and literal,
    // so in "00-00" the '-' becomes a third digit; a literal dash must be written "\-".
    FPos.clear();
    bool required = false;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char16_t c = mask[i];
        if (c == u'!') {
            required = true;
            continue;
        }
        TZRKMaskPos p;
        p.Required = required;
        required = false;
        if (c == u'\\') {
            // A trailing backslash ends the mask without adding a position.
            if (++i >= mask.size()) break;
            p.Kind = K::mkLiteral;
            p.Literal = mask[i];
        } else {
            switch (c) {
            case u'0':
                p.Kind = K::mkDigit;
                break;
            case u'9':
                p.Kind = K::mkNonZero;
                break;
            case u'1':
                p.Kind = K::mkBinary;
                break;
            case u'8':
                p.Kind = K::mkDigitSpace;
                break;
            case u'#':
                p.Kind = K::mkSignDigit;
                break;
            case u'*':
                p.Kind = K::mkSignNonZero;
                break;
            case u'v':
                p.Kind = K::mkSign;
                break;
            case u'a':
                p.Kind = K::mkLower;
                break;
            case u'A':
                p.Kind = K::mkUpper;
                break;
            case u'b':
                p.Kind = K::mkLetter;
                break;
            case u'c':
                p.Kind = K::mkAlnum;
                break;
            case u'r':
                p.Kind = K::mkUser;
                break;
            default:
                if (!FPos.empty()) {
                    p.Kind = FPos.back().Kind;
                    p.Literal = FPos.back().Literal;
                }
                break;
            }
        }
        FPos.push_back(p);
    }
}

bool TZRKMaskPattern::IsLiteral(int pos) const noexcept {
    // Positions are 1-based, and a position out of range is never a literal.
    return pos >= 1 && pos <= Count() && FPos[size_t(pos - 1)].Kind == TZRKMaskKind::mkLiteral;
}

String TZRKMaskPattern::BlankText() const {
    String s;
    // The template holds each literal as itself and the Blank character at every other position.
    for (const TZRKMaskPos& p : FPos) s += p.Kind == TZRKMaskKind::mkLiteral ? p.Literal : Blank;
    return s;
}

bool TZRKMaskPattern::Accepts(int pos, char16_t c) const {
    using K = TZRKMaskKind;
    if (pos < 1 || pos > Count()) return false;
    const TZRKMaskPos& p = FPos[size_t(pos - 1)];
    if (p.Kind == K::mkLiteral) return c == p.Literal;
    // Blank, and space when SpaceAsBlank is set, fits every non-literal position, so blanking a
    // position never breaks the pattern.
    if (c == Blank || (SpaceAsBlank && c == u' ')) return true;
    const bool sign = c == u'+' || c == u'-';
    switch (p.Kind) {
    case K::mkNothing:
        return false;
    case K::mkDigit:
        return IsDigit09(c);
    case K::mkNonZero:
        return c >= u'1' && c <= u'9';
    case K::mkBinary:
        return c == u'0' || c == u'1';
    case K::mkDigitSpace:
        return IsDigit09(c) || c == u' ';
    case K::mkSignDigit:
        return IsDigit09(c) || sign;
    case K::mkSignNonZero:
        return (c >= u'1' && c <= u'9') || sign;
    case K::mkSign:
        return sign;
    case K::mkLower:
        return IsLetter(c) && IsLower(c);
    case K::mkUpper:
        return IsLetter(c) && IsUpper(c);
    case K::mkLetter:
        return IsLetter(c);
    case K::mkAlnum:
        return IsLetter(c) || IsDigit09(c);
    case K::mkUser:
        // Without a UserRule, an 'r' position refuses every character.
        return UserRule ? UserRule(c, pos) : false;
    case K::mkLiteral:
        break;
    }
    return false;
}

bool TZRKMaskPattern::Fits(StringView text) const {
    // A text shorter than the mask fits when each of its characters is accepted. A longer text
    // never fits.
    if (int(text.size()) > Count()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!Accepts(int(i) + 1, text[i])) return false;
    return true;
}

int TZRKMaskPattern::NextEditChar(int caret) const noexcept {
    // Literals are skipped forward from the caret. If only literals remain to the end, the caret
    // stays where it was.
    int p = caret;
    while (p <= Count() && IsLiteral(p)) ++p;
    return p <= Count() ? p : caret;
}

int TZRKMaskPattern::PrevEditChar(int caret) const noexcept {
    int p = caret - 1;
    while (p >= 1 && IsLiteral(p)) --p;
    return p >= 1 ? p : caret;
}

String TZRKMaskPattern::UnMaskedText(StringView text) const {
    // Keeps each character that differs from the template at the same place, so matching literals
    // and blanks drop out. Characters beyond the template are all kept.
    const String blank = BlankText();
    String s;
    for (size_t i = 0; i < text.size(); ++i)
        if (i >= blank.size() || text[i] != blank[i]) s += text[i];
    return s;
}

// Input characters fill the non-literal positions in order. At a literal, an input character equal
// to it is consumed; otherwise the literal is written and the input waits. With template "__-__",
// input "1234" gives "12-34". Once the input runs out, positions get blankAs, or Blank when it is
// 0.
String TZRKMaskPattern::FormatTextByMask(StringView s, char16_t blankAs) const {
    const String blank = BlankText();
    String out;
    size_t j = 0;
    for (size_t i = 0; i < blank.size(); ++i) {
        const bool literal = FPos[i].Kind == TZRKMaskKind::mkLiteral;
        if (j < s.size()) {
            if (!literal || s[j] == blank[i])
                out += s[j++];
            else
                out += blank[i];
        } else {
            out += !literal && blankAs != 0 ? blankAs : blank[i];
        }
    }
    return out;
}

// Returns the first required position that is missing, blank or not accepted, or 0 when all are
// filled. FocusLeave uses it to decide whether the control takes the focus back.
int TZRKMaskPattern::FirstUnfilledRequired(StringView text) const {
    for (int pos = 1; pos <= Count(); ++pos) {
        if (!FPos[size_t(pos - 1)].Required) continue;
        const char16_t c = pos <= int(text.size()) ? text[size_t(pos - 1)] : Blank;
        if (c == Blank || (SpaceAsBlank && c == u' ') || !Accepts(pos, c)) return pos;
    }
    return 0;
}

// ---- the engine ---------------------------------------------------------------------------------

class TZRKMaskEngine::TFormatWatch : public TObject {
public:
    // Bridges the date and time formats' change events to the engine. Before a format changes, the
    // value is read with the old format; afterwards it is written again with the new one.
    explicit TFormatWatch(TZRKMaskEngine& e) : FEngine(e) {}
    void Change(TObject*) { FEngine.SaveDateTime(); }
    void Changed(TObject*) { FEngine.RestoreDateTime(); }

private:
    TZRKMaskEngine& FEngine;
};

// The thousand and decimal separators start from the platform's format settings. The field editor
// works on the engine's own date and time formats.
TZRKMaskEngine::TZRKMaskEngine(TZRKEditCore& core)
    : FCore(core), FWatch(std::make_unique<TFormatWatch>(*this)),
      FThousandDelim(FormatSettings().ThousandSeparator), FDecimalDelim(FormatSettings().DecimalSeparator),
      FField(FDateSet, FTimeSet, TZRKDateTimeKind::dtkDate) {
    // Both format objects report to the same watch, so either one's change keeps the shown value.
    for (TZRKFieldFormat* f :
         {static_cast<TZRKFieldFormat*>(&FDateSet), static_cast<TZRKFieldFormat*>(&FTimeSet)}) {
        f->SetOnFormatChange(TNotifyEvent(FWatch.get(), &TFormatWatch::Change));
        f->SetOnFormatChanged(TNotifyEvent(FWatch.get(), &TFormatWatch::Changed));
    }
}

TZRKMaskEngine::~TZRKMaskEngine() = default;

void TZRKMaskEngine::SaveDateTime() {
    // FSavedValid stays false for the other types, for an empty text and for an unreadable one, so
    // RestoreDateTime then changes nothing.
    FSavedValid = false;
    const String s = GetPureText();
    if (!IsDateTime() || s.empty()) return;
    TDateTime d = 0, t = 0;
    bool ok = true;
    if (FMaskType != TZRKMaskType::meTime) {
        // For meDateTime, the first DateLength(s) - 1 characters are read as the date, and the
        // time is read with an offset of DateLength(s).
        const String date = FMaskType == TZRKMaskType::meDateTime
                                ? s.substr(0, size_t(std::max(0, FDateSet.DateLength(s) - 1)))
                                : s;
        ok = ReadDate(date, d);
    }
    if (ok && FMaskType != TZRKMaskType::meDate)
        ok = ReadTime(s, FMaskType == TZRKMaskType::meDateTime ? FDateSet.DateLength(s) : 0, t);
    FSavedDateTime = d + t;
    FSavedValid = ok;
}

void TZRKMaskEngine::RestoreDateTime() {
    // With KeepsRawDateTimeText set, a format change leaves the text as it is.
    if (!FSavedValid || !IsDateTime() || KeepsRawDateTimeText) return;
    FSavedValid = false;
    SetValue(FSavedDateTime);
}

bool TZRKMaskEngine::IsNumeric() const noexcept {
    using M = TZRKMaskType;
    return FMaskType == M::meInteger || FMaskType == M::meWord || IsFloat() || FMaskType == M::meCurrency;
}

bool TZRKMaskEngine::IsFloat() const noexcept {
    using M = TZRKMaskType;
    return FMaskType == M::meFloat || FMaskType == M::meFloatFixed || FMaskType == M::meFloatNumber;
}

bool TZRKMaskEngine::IsDateTime() const noexcept {
    using M = TZRKMaskType;
    return FMaskType == M::meDate || FMaskType == M::meTime || FMaskType == M::meDateTime;
}

bool TZRKMaskEngine::ProtectsSeparator() const noexcept {
    using M = TZRKMaskType;
    // For these types CanEdit refuses edits that would remove the decimal separator.
    return FMaskType == M::meFloatFixed || FMaskType == M::meFloatNumber || FMaskType == M::meCurrency;
}

char16_t TZRKMaskEngine::NumberDecimal() const noexcept {
    // Currency uses its own fraction delimiter rather than FDecimalDelim.
    return FMaskType == TZRKMaskType::meCurrency ? FCurSet.FractionDelim() : FDecimalDelim;
}

TZRKDateTimeKind TZRKMaskEngine::FieldKind() const noexcept {
    return FMaskType == TZRKMaskType::meDate   ? TZRKDateTimeKind::dtkDate
           : FMaskType == TZRKMaskType::meTime ? TZRKDateTimeKind::dtkTime
                                               : TZRKDateTimeKind::dtkDateTime;
}

void TZRKMaskEngine::ValidationError() {
    if (OnValidationError) OnValidationError();
}

bool TZRKMaskEngine::HasSuffix() const noexcept {
    using M = TZRKMaskType;
    // A set suffix is ignored for currency, date, time and mask; meDateTime and meNone keep it.
    return !FSuffix.empty() && FMaskType != M::meCurrency && FMaskType != M::meDate &&
           FMaskType != M::meTime && FMaskType != M::meMask;
}

String TZRKMaskEngine::GetPureText() const {
    String t = FCore.Text();
    if (HasSuffix()) {
        // Only the first place the suffix occurs is removed, wherever it stands in the text.
        const size_t at = t.find(FSuffix);
        if (at != String::npos) t.erase(at, FSuffix.size());
    }
    return t;
}

void TZRKMaskEngine::SetTextWithSuffix(StringView s) {
    String t(s);
    if (HasSuffix()) t += FSuffix;
    FCore.SetText(t);
}

void TZRKMaskEngine::SetSuffix(StringView v) {
    // The value part is taken with the old suffix before the new one is stored, then written back
    // followed by the new suffix.
    const String pure = GetPureText();
    FSuffix = String(v);
    SetTextWithSuffix(pure);
}

// ---- reading values ------------------------------------------------------------------------------

bool TZRKMaskEngine::ReadInt(Int64& v) const {
    // meMask reads the unmasked text, with literals and blanks dropped. The other types read the
    // text without the suffix. An empty text reads as 0 and succeeds.
    const String s = FMaskType == TZRKMaskType::meMask ? UnMaskedText() : GetPureText();
    v = 0;
    if (s.empty()) return true;
    return TryBaseToInt(s, FNumberBase, v);
}

bool TZRKMaskEngine::ReadFloat(double& v) const {
    v = 0;
    // Currency is parsed as units of 1/10000, so 12345 units read as 1.2345.
    if (FMaskType == TZRKMaskType::meCurrency) {
        Int64 cur = 0;
        if (!FCurSet.TryToCur(FCore.Text(), cur)) return false;
        v = double(cur) / 10000.0;
        return true;
    }
    String s = GetPureText();
    // Thousand delimiters are removed. Outside meFloat, digits past FDecimals are cut off rather
    // than rounded: with 2 decimals, "1.2345" reads as 1.23.
    s.erase(std::remove(s.begin(), s.end(), FThousandDelim), s.end());
    if (FMaskType != TZRKMaskType::meFloat) {
        const size_t sep = s.find(FDecimalDelim);
        if (sep != String::npos && s.size() - sep - 1 > size_t(FDecimals))
            s.resize(sep + 1 + size_t(FDecimals));
    }
    return TryBaseToFloat(s, FNumberBase, FDecimalDelim, v);
}

bool TZRKMaskEngine::ReadDate(StringView s, TDateTime& v) const {
    v = 0;
    int y = 0, m = 0, d = 0;
    // TryEncodeDate rejects impossible dates such as 31 February.
    FDateSet.StrToYMD(s, y, m, d);
    return TryEncodeDate(y, m, d, v);
}

bool TZRKMaskEngine::ReadTime(StringView s, int offset, TDateTime& v) const {
    v = 0;
    // StrToTime is not const, so the const reader casts the format. The offset tells where the
    // time starts in s, and 0 is passed for meTime. A conversion error becomes a false result.
    TZRKTimeFormat& time = const_cast<TZRKTimeFormat&>(FTimeSet);
    TZRKTimeOffsetScope scope(time, offset);
    try {
        v = time.StrToTime(s);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

Int64 TZRKMaskEngine::AsInteger() {
    // Accepted for meInteger and meMask. A value outside -2147483647..2147483647, or an unreadable
    // text, fires the validation event and gives 0.
    if (FMaskType != TZRKMaskType::meInteger && FMaskType != TZRKMaskType::meMask)
        throw EZRKWrongDataType(u"No integer entered");
    Int64 v = 0;
    if (!ReadInt(v) || v < -2147483647 || v > 2147483647) {
        ValidationError();
        return 0;
    }
    return v;
}

Int64 TZRKMaskEngine::AsCardinal() {
    // Accepted only for meWord; an unreadable text fires the validation event and gives 0.
    if (FMaskType != TZRKMaskType::meWord) throw EZRKWrongDataType(u"No word entered");
    Int64 v = 0;
    if (!ReadInt(v)) {
        ValidationError();
        return 0;
    }
    return v;
}

Int64 TZRKMaskEngine::AsInt64() {
    // Accepted only for meInteger, with the full Int64 range.
    if (FMaskType != TZRKMaskType::meInteger) throw EZRKWrongDataType(u"No integer entered");
    Int64 v = 0;
    if (!ReadInt(v)) {
        ValidationError();
        return 0;
    }
    return v;
}

double TZRKMaskEngine::AsFloat() {
    // Accepted for the three float types and currency.
    if (!IsFloat() && FMaskType != TZRKMaskType::meCurrency) throw EZRKWrongDataType(u"No float entered");
    double v = 0;
    if (!ReadFloat(v)) {
        ValidationError();
        return 0;
    }
    return v;
}

Int64 TZRKMaskEngine::AsCurrencyUnits() {
    // Has no mask type check: the text without the suffix is parsed as currency units.
    Int64 v = 0;
    if (!FCurSet.TryToCur(GetPureText(), v)) {
        ValidationError();
        return 0;
    }
    return v;
}

TDateTime TZRKMaskEngine::AsDate() {
    if (FMaskType != TZRKMaskType::meDate && FMaskType != TZRKMaskType::meDateTime)
        throw EZRKWrongDataType(u"No date entered");
    String s = GetPureText();
    // An empty text reads as 0 without any validation event.
    if (s.empty()) return 0;
    if (FMaskType == TZRKMaskType::meDateTime) s.resize(size_t(std::max(0, FDateSet.DateLength(s) - 1)));
    TDateTime v = 0;
    if (!ReadDate(s, v)) ValidationError();
    return v;
}

TDateTime TZRKMaskEngine::AsTime() {
    if (FMaskType != TZRKMaskType::meTime && FMaskType != TZRKMaskType::meDateTime)
        throw EZRKWrongDataType(u"No time entered");
    const String s = GetPureText();
    if (s.empty()) return 0;
    const int offset = FMaskType == TZRKMaskType::meDateTime ? FDateSet.DateLength(s) : 0;
    TDateTime v = 0;
    if (!ReadTime(s, offset, v)) ValidationError();
    return v;
}

TDateTime TZRKMaskEngine::AsDateTime() {
    // For meDate the time part stays 0 and for meTime the date part stays 0; the sum is the
    // combined value.
    if (!IsDateTime()) throw EZRKWrongDataType(u"No datetime entered");
    const String s = GetPureText();
    if (s.empty()) return 0;
    TDateTime d = 0, t = 0;
    bool ok = true;
    if (FMaskType != TZRKMaskType::meTime) {
        const String date = FMaskType == TZRKMaskType::meDateTime
                                ? s.substr(0, size_t(std::max(0, FDateSet.DateLength(s) - 1)))
                                : s;
        ok = ReadDate(date, d);
    }
    if (ok && FMaskType != TZRKMaskType::meDate)
        ok = ReadTime(s, FMaskType == TZRKMaskType::meDateTime ? FDateSet.DateLength(s) : 0, t);
    if (!ok) {
        ValidationError();
        return 0;
    }
    return d + t;
}

// ---- writing values ------------------------------------------------------------------------------

String TZRKMaskEngine::ValueText(double v) const {
    using M = TZRKMaskType;
    // Formats v for the active type without the suffix. meInteger truncates toward zero, so 3.9
    // gives "3".
    switch (FMaskType) {
    case M::meInteger:
        return IntToBase(Trunc(v), FNumberBase);
    case M::meWord: {
        const Int64 t = Trunc(v);
        // meWord writes the magnitude, so -5 gives "5".
        return IntToBase(t < 0 ? -t : t, FNumberBase);
    }
    case M::meFloat: {
        // Trailing zeros and a bare separator are trimmed: 2.50 gives "2.5" and 2.00 gives "2". A
        // negative value that trims to zero is written as "0".
        String s = FloatToBase(v, FNumberBase, FDecimals, FDecimalDelim);
        if (s.find(FDecimalDelim) != String::npos) {
            while (!s.empty() && s.back() == u'0') s.pop_back();
            if (!s.empty() && s.back() == FDecimalDelim) s.pop_back();
        }
        if (s == u"-0") s = u"0";
        return s;
    }
    case M::meFloatFixed:
    case M::meFloatNumber: {
        String s = FloatToBase(v, FNumberBase, FDecimals, FDecimalDelim);
        // The fixed types always show a separator: with 0 decimals, 7 gives "7.0".
        if (FDecimals == 0) s += String{FDecimalDelim, u'0'};
        return FMaskType == M::meFloatNumber ? GroupThousands(s, FDecimalDelim, FThousandDelim) : s;
    }
    case M::meCurrency:
        // The value is rounded to 1/10000 units before formatting.
        return FCurSet.toStr(Round(v * 10000.0));
    case M::meDate:
        return FDateSet.DateToStr(v);
    case M::meTime:
        return FTimeSet.TimeToStr(v);
    case M::meDateTime:
        return FDateSet.DateToStr(v) + u" " + FTimeSet.TimeToStr(v);
    case M::meMask:
    case M::meNone:
        break;
    }
    // meMask and meNone give the current text without the suffix.
    return GetPureText();
}

void TZRKMaskEngine::SetValue(double v) {
    // For meMask and meNone this does nothing; the text is set through the text setters instead.
    if (FMaskType == TZRKMaskType::meMask || FMaskType == TZRKMaskType::meNone) return;
    SetTextWithSuffix(ValueText(v));
}

void TZRKMaskEngine::SetCurrencyUnits(Int64 v) {
    // Currency takes the units as they are. Other types get the units divided by 10000.
    if (FMaskType == TZRKMaskType::meCurrency)
        FCore.SetText(FCurSet.toStr(v));
    else
        SetValue(double(v) / 10000.0);
}

void TZRKMaskEngine::SetDateTime(TDateTime v) {
    SetValue(v);
}

void TZRKMaskEngine::ReplaceText(StringView t) {
    const String old = FCore.Text();
    // No change when the text is the same. Otherwise the caret keeps its place among the digits
    // through MapCaret, and FOldText records the result.
    if (t == StringView(old)) return;
    ApplyText(t, MapCaret(old, FCore.CurrentChar(), t));
    FOldText = FCore.Text();
}

void TZRKMaskEngine::SetUnMaskedText(StringView v) {
    // blankAs 0 fills the unfilled positions with Blank.
    FCore.SetText(FPattern.FormatTextByMask(v, 0));
}

void TZRKMaskEngine::SetMaskType(TZRKMaskType v) {
    using M = TZRKMaskType;
    if (v == FMaskType) return;
    // The value as the new type reads the old text.
    FMaskType = v;
    // Selection and dragging are reset first. The date and time types turn user selection off so
    // the field editor controls it, and they start at today, the current time of day, or now.
    FCore.BeginUpdate();
    FCore.SetUserSelect(true);
    FCore.SetDragging(false);
    switch (v) {
    case M::meDate:
    case M::meTime:
    case M::meDateTime:
        FCore.SetUserSelect(false);
        FField.SetKind(FieldKind());
        FField.ResetTyping();
        if (v == M::meTime) FTimeSet.SetOffset(0);
        SetValue(v == M::meDate ? Date() : v == M::meTime ? Now() - Date() : Now());
        break;
    case M::meMask:
        // meMask always restarts from the blank template.
        FCore.SetText(FPattern.BlankText());
        break;
    case M::meNone:
        break;
    case M::meCurrency: {
        Int64 cur = 0;
        // An unreadable text fires the validation event, and the text becomes currency 0.
        if (!FCurSet.TryToCur(FCore.Text(), cur)) ValidationError();
        FCore.SetText(FCurSet.toStr(cur));
        break;
    }
    default: {
        double value = 0;
        Int64 i = 0;
        bool ok;
        // The old text is read with the new type's rules. For example, "12.7" switched to integer
        // fails in base 10, fires the validation event and becomes "0".
        if (v == M::meInteger || v == M::meWord) {
            ok = ReadInt(i);
            value = double(i);
        } else {
            ok = ReadFloat(value);
        }
        if (!ok) ValidationError();
        SetValue(ok ? value : 0);
        break;
    }
    }
    FCore.EndUpdate();
}

void TZRKMaskEngine::SetMask(StringView v) {
    // The mask is parsed even when another type is active; only meMask resets its text.
    FMaskStr = String(v);
    FPattern.Parse(v);
    if (FMaskType == TZRKMaskType::meMask) FCore.SetText(FPattern.BlankText());
}

void TZRKMaskEngine::SetBlankChar(char16_t c) {
    FPattern.Blank = c;
    if (FMaskType == TZRKMaskType::meMask) FCore.SetText(FPattern.BlankText());
}

void TZRKMaskEngine::SetNumberBase(int v) {
    using M = TZRKMaskType;
    v = ClampBase(v);
    // Has no effect for the same base or for currency. The value is read in the old base and
    // written in the new one, so integer "FF" in base 16 becomes "255" in base 10. An unreadable
    // text fires the validation event and writes 0.
    if (v == FNumberBase || FMaskType == M::meCurrency) return;
    if (FMaskType == M::meInteger || FMaskType == M::meWord) {
        Int64 i = 0;
        if (!ReadInt(i)) ValidationError();
        FNumberBase = v;
        SetValue(double(i));
    } else if (IsFloat()) {
        double d = 0;
        if (!ReadFloat(d)) ValidationError();
        FNumberBase = v;
        SetValue(d);
    } else {
        FNumberBase = v;
    }
}

// ---- text rewriting --------------------------------------------------------------------------------

void TZRKMaskEngine::ApplyText(StringView t, int caret, int selLength) {
    // FInternal makes the engine's own hooks let this change pass unfiltered. It is saved and
    // restored so nested rewrites keep the outer setting.
    const bool saved = FInternal;
    FInternal = true;
    FCore.BeginUpdate();
    if (t != StringView(FCore.Text())) {
        // The whole text is replaced by selecting it all and replacing the selection.
        FCore.SetSelStart(1);
        FCore.SetSelLength(FCore.Length());
        FCore.TextReplace(FCore.Length() > 0 || !t.empty() ? t : StringView());
    }
    const bool userSelect = FCore.UserSelect();
    // The caret is set with user selection switched on, then the previous setting is restored.
    FCore.SetUserSelect(true);
    FCore.SetCurrentChar(caret);
    FCore.SetUserSelect(userSelect);
    // The selection starts at the caret and is cut at the text end: caret 9 with length 3 on a
    // 10-character text selects 2.
    if (selLength > 0) {
        FCore.SetSelStart(FCore.CurrentChar());
        FCore.SetSelLength(std::min(selLength, FCore.Length() + 1 - FCore.CurrentChar()));
    }
    FCore.EndUpdate();
    FInternal = saved;
}

// The caret keeps its place among the digits: it keeps the count of digits between it and
// the decimal separator (or the end of the number), so groups, signs and dropped zeros
// move around it.
int TZRKMaskEngine::MapCaret(StringView oldText, int caret, StringView newText) const {
    // The anchor is the separator's position, or else the position after the last digit. The base
    // is 10 for currency.
    const char16_t sep = NumberDecimal();
    const int base = FMaskType == TZRKMaskType::meCurrency ? 10 : FNumberBase;
    auto anchor = [&](StringView t) {
        const size_t at = t.find(sep);
        if (at != StringView::npos) return int(at) + 1;
        int last = 0;
        for (size_t i = 0; i < t.size(); ++i)
            if (IsBaseDigit(t[i], base)) last = int(i) + 1;
        return last + 1;
    };
    const int oa = anchor(oldText), na = anchor(newText);
    const int newEnd = int(newText.size()) + 1;
    int k = 0;
    // Right of the anchor, the digits between the anchor and the caret are counted, then the same
    // count is walked right of the new anchor. Old "1.50" with the caret at 4 counts one digit
    // ('5'); new "1.5" walks past '5' to position 4.
    if (caret > oa) {
        for (int p = oa + 1; p < caret && p <= int(oldText.size()); ++p)
            if (IsBaseDigit(oldText[size_t(p - 1)], base)) ++k;
        int p = na + 1;
        for (int n = 0; n < k && p <= int(newText.size()); ++p)
            if (IsBaseDigit(newText[size_t(p - 1)], base)) ++n;
        return std::clamp(p, 1, newEnd);
    }
    // Left of the anchor, the digits from the caret to the anchor are counted and walked
    // leftwards. Old "1234" with the caret at 3 counts 2 digits; in new "1,234" (anchor 6) the
    // walk passes '4' and '3' and returns 4, still before '3'.
    for (int p = caret; p < oa && p <= int(oldText.size()); ++p)
        if (IsBaseDigit(oldText[size_t(p - 1)], base)) ++k;
    int p = na;
    for (int n = 0; p > 1 && n < k;) {
        --p;
        if (IsBaseDigit(newText[size_t(p - 1)], base)) ++n;
    }
    return std::clamp(p, 1, newEnd);
}

void TZRKMaskEngine::Reformat() {
    using M = TZRKMaskType;
    const String text = FCore.Text();
    const int caret = FCore.CurrentChar();
    const String pure = GetPureText();
    const String suffix = HasSuffix() ? FSuffix : String();
    // The text is trimmed to MaxLength, leaving room for the suffix, and the suffix is appended.
    // It is applied only when the result differs from the current text.
    auto write = [&](String t) {
        if (FCore.MaxLength() > 0 && int(t.size() + suffix.size()) > FCore.MaxLength())
            t.resize(size_t(std::max(0, FCore.MaxLength() - int(suffix.size()))));
        t += suffix;
        if (t != text) ApplyText(t, MapCaret(text, caret, t));
    };
    const bool minus = !pure.empty() && pure[0] == u'-';
    switch (FMaskType) {
    case M::meInteger: {
        // An empty integer becomes "0" and a lone minus is left so a number can follow. Any other
        // text is rewritten canonically: "007" becomes "7" and "-0012" becomes "-12".
        if (pure.empty()) {
            write(u"0");
            break;
        }
        if (pure == u"-") break;
        Int64 v = 0;
        if (!TryBaseToInt(pure, FNumberBase, v)) {
            ValidationError();
            break;
        }
        const String digits = IntToBase(v < 0 ? -v : v, FNumberBase);
        write(minus ? u"-" + digits : digits);
        break;
    }
    case M::meFloatFixed:
    case M::meFloatNumber: {
        double v = 0;
        if (!ReadFloat(v)) {
            ValidationError();
            break;
        }
        // The text is rebuilt from the magnitude and the typed minus is put back, so a minus on a
        // zero value stays visible.
        String s = ValueText(std::fabs(v));
        write(minus ? u"-" + s : s);
        break;
    }
    case M::meCurrency: {
        Int64 cur = 0;
        if (!FCurSet.TryToCur(text, cur)) {
            ValidationError();
            break;
        }
        // FMinus is set by TypeCurrency; it is passed to the formatter once and then cleared.
        write(FCurSet.toStr(cur, FMinus));
        FMinus = false;
        break;
    }
    case M::meDate:
    case M::meTime:
    case M::meDateTime:
        // The date and time text is kept as typed; only the caret moves where the field editor
        // says, with its field selected.
        if (!KeepsRawDateTimeText && !text.empty()) {
            const int to = FField.CaretAfterChange(text, caret);
            if (to != caret) ApplyText(text, to, FField.FieldSelLength(text, to));
        }
        break;
    case M::meMask:
        // A meMask text that no longer fits is rolled back to the last accepted text, with the
        // caret kept inside it.
        if (!FPattern.Fits(text)) ApplyText(FOldText, std::min(caret, int(FOldText.size()) + 1));
        break;
    case M::meWord:
    case M::meFloat:
    case M::meNone:
        break;
    }
    // Reformat keeps FOldText as the last accepted text for the meMask rollback.
    FOldText = FCore.Text();
}

void TZRKMaskEngine::TextChanged() {
    // The engine's own rewrites are already formatted.
    if (FInternal) return;
    Reformat();
}

void TZRKMaskEngine::CaretMoved() {
    // The date and time types keep the field under the caret selected. The early return when the
    // selection already matches avoids repeated updates.
    if (FInternal || !IsDateTime() || FCore.Length() == 0) return;
    const String& text = FCore.Text();
    const int caret = FCore.CurrentChar();
    const int length = FField.FieldSelLength(text, caret);
    if (FCore.SelStart() == caret && FCore.SelLength() == length) return;
    const bool saved = FInternal;
    FInternal = true;
    FCore.BeginUpdate();
    FCore.SetSelStart(caret);
    FCore.SetSelLength(length);
    FCore.EndUpdate();
    FInternal = saved;
}

// ---- hooks ---------------------------------------------------------------------------------------

bool TZRKMaskEngine::CanEdit(StringView s) {
    // The engine's own rewrites are always allowed. a and n are the selection clamped to the text;
    // `all` means the whole non-empty text is selected, which skips the suffix and separator
    // checks.
    if (FInternal) return true;
    int a = std::clamp(FCore.SelStart(), 1, FCore.Length() + 1);
    int n = std::clamp(FCore.SelLength(), 0, FCore.Length() + 1 - a);
    const bool all = a == 1 && n == FCore.Length() && n > 0;
    // A meMask paste without a selection first selects as many characters as it brings, so it
    // overwrites. A caret at 3 with "12" pasted into 8 characters selects 2.
    if (FMaskType == TZRKMaskType::meMask && FPasting && n == 0 && !s.empty()) {
        FCore.SetSelLength(std::min(int(s.size()), FCore.Length() + 1 - a));
        return true;
    }
    // Numeric types refuse input inside the suffix. For "12 kg" with suffix " kg" in insert mode,
    // the limit is 5 - 3 + 2 = 4, so caret 3 (before the suffix) may type and caret 4 may not.
    // Overwrite mode lowers the limit to 3.
    if (HasSuffix() && !s.empty() && !all && IsNumeric()) {
        const int limit = FCore.Length() - int(FSuffix.size()) + (FCore.Overwriting() ? 1 : 2);
        if (FCore.CurrentChar() >= limit) return false;
    }
    if (ProtectsSeparator() && !all) {
        const char16_t sep = NumberDecimal();
        // In overwrite mode the typed character replaces the one under the caret, so it counts as
        // a one-character selection.
        if (n == 0 && !s.empty() && FCore.Overwriting() && a <= FCore.Length()) n = 1;
        const size_t at = FCore.Text().find(sep);
        const bool hits = at != String::npos && int(at) + 1 >= a && int(at) + 1 < a + n;
        // An edit that covers the separator without bringing one is refused, and the caret moves.
        // For "12.50", Backspace puts it at 3 (before '.'), typing puts it at 4 (after '.'), and
        // Delete leaves it where it was.
        if (hits && s.find(sep) == StringView::npos) {
            const int caret = FCore.CurrentChar();
            if (FCommandKey == TZRKMaskKey::mkBack)
                FCore.SetCurrentChar(int(at) + 1);
            else if (FCommandKey != TZRKMaskKey::mkDelete)
                FCore.SetCurrentChar(int(at) + 2);
            else
                FCore.SetCurrentChar(caret);
            return false;
        }
    }
    return true;
}

void TZRKMaskEngine::DeletionText(String& s) {
    // In meMask, deleting writes the template's blanks in place unless SuppressBlankCharOnDelete
    // is set. Deleting positions 2..3 of "12-34" with template "__-__" gives "1_-34".
    if (FInternal || FMaskType != TZRKMaskType::meMask || SuppressBlankCharOnDelete) return;
    const int a = std::clamp(FCore.SelStart(), 1, FCore.Length() + 1);
    const int n = std::clamp(FCore.SelLength(), 0, FCore.Length() + 1 - a);
    s = FPattern.BlankText().substr(std::min(size_t(a - 1), size_t(FPattern.Count())), size_t(n));
}

void TZRKMaskEngine::BeforeDeleteText(int, StringView s) {
    // The text about to be removed is kept so FilterInsertText can put it back when it refuses the
    // insertion.
    FDeleted = String(s);
}

void TZRKMaskEngine::FilterInsertText(int pos, String& s) {
    using M = TZRKMaskType;
    if (FInternal || s.empty()) return;
    const String& text = FCore.Text(); // the selection is already removed
    bool refuse = false;
    switch (FMaskType) {
    case M::meInteger: {
        // Each character after an optional leading minus must be a digit in the current base.
        const size_t from = s[0] == u'-' ? 1 : 0;
        for (size_t i = from; i < s.size(); ++i)
            if (!IsBaseDigit(s[i], FNumberBase)) refuse = true;
        // A minus belongs in front only.
        if (from == 1 && (pos > 1 || (!text.empty() && text[0] == u'-'))) refuse = true;
        break;
    }
    case M::meWord:
        for (char16_t c : s)
            if (!IsBaseDigit(c, FNumberBase)) refuse = true;
        break;
    case M::meFloat: {
        for (size_t i = 0; i < s.size(); ++i) {
            const char16_t c = s[i];
            // The minus may only be the first character, only at position 1 and only once. There
            // may be only one decimal separator in the result.
            if (!IsBaseDigit(c, FNumberBase) && c != u'-' && c != FDecimalDelim) refuse = true;
            if (c == u'-' && i > 0) refuse = true;
        }
        const bool hasMinus = s.find(u'-') != String::npos;
        if (hasMinus && pos > 1) refuse = true;
        if (s.find(FDecimalDelim) != String::npos && text.find(FDecimalDelim) != String::npos) refuse = true;
        if (hasMinus && text.find(u'-') != String::npos) refuse = true;
        break;
    }
    case M::meMask: {
        // The insertion is cut to the free room, the mask length minus the current length. It is
        // refused if the result no longer fits, or if nothing is left after the cut.
        const int room = std::max(0, FPattern.Count() - int(text.size()));
        if (int(s.size()) > room) s.resize(size_t(room));
        String result = text;
        result.insert(size_t(pos - 1), s);
        if (!FPattern.Fits(result)) refuse = true;
        if (s.empty()) refuse = true;
        break;
    }
    default:
        break;
    }
    // A refused string leaves the text as it was: what it was to replace comes back.
    if (refuse) s = FDeleted;
}

// ---- typing --------------------------------------------------------------------------------------

void TZRKMaskEngine::ZeroReplacement(char16_t ch) {
    using M = TZRKMaskType;
    // When the value is 0, or is below 1 in magnitude with the caret before the separator, the
    // placeholder zero is removed so the typed digit takes its place. "0" then '5' gives "5", and
    // "0.25" with '3' typed at the start gives "3.25".
    if (FMaskType != M::meInteger && FMaskType != M::meWord && FMaskType != M::meCurrency && !IsFloat())
        return;
    // Floats in forced overwrite mode, a selection, overwrite mode and control characters leave
    // the text alone.
    if (IsFloat() && FCore.ForceOverwriteMode()) return;
    if (FCore.SelLength() != 0 || FCore.Overwriting() || ch < 32) return;
    const char16_t sep = NumberDecimal();
    if (ch == sep) return;
    // Only a digit replaces the zero; anything else would leave the text without one.
    if (FMaskType == M::meCurrency ? !IsDigit09(ch) : !IsBaseDigit(ch, FNumberBase)) return;
    const String& text = FCore.Text();
    double v = 0;
    if (FMaskType == M::meInteger || FMaskType == M::meWord) {
        Int64 i = 0;
        if (!ReadInt(i)) return;
        v = double(i);
    } else if (!ReadFloat(v)) {
        return;
    }
    const size_t sepAt = text.find(sep);
    const bool afterSep = sepAt != String::npos && FCore.CurrentChar() > int(sepAt) + 1;
    // A value of 1 or more keeps its zeros, so "10" stays as it is.
    if (!(v == 0 || (std::fabs(v) < 1 && !afterSep))) return;
    int at; // the zero to remove
    // The zero removed is the one just before the separator; without a separator it is the first
    // character after any minus.
    if (sepAt != String::npos && sepAt > 0) {
        at = int(sepAt);
    } else {
        const size_t first = text.find_first_not_of(u'-');
        at = first == String::npos ? 0 : int(first) + 1;
        // For currency without a separator, the zero removed is the last digit.
        if (FMaskType == M::meCurrency) {
            at = 0;
            for (size_t i = 0; i < text.size(); ++i)
                if (IsDigit09(text[i])) at = int(i) + 1; // the last digit: there are no decimals
        }
    }
    if (at < 1 || text[size_t(at - 1)] != u'0') return;
    const bool saved = FInternal;
    FInternal = true;
    FCore.SetSelStart(at);
    FCore.SetSelLength(1);
    FCore.ClearSelection();
    FCore.SetCurrentChar(at);
    FInternal = saved;
}

void TZRKMaskEngine::ToggleSign() {
    const String text = FCore.Text();
    const int caret = FCore.CurrentChar();
    // With a selection, '-' is typed over it so the usual filters decide, and on a change the
    // character after it is selected.
    if (FCore.SelLength() > 0) {
        // The selection becomes the minus; the character after it is selected.
        const int start = std::clamp(FCore.SelStart(), 1, FCore.Length() + 1);
        FCore.TypeText(u"-");
        if (FCore.Text() != text && start + 1 <= FCore.Length()) {
            FCore.SetSelStart(start + 1);
            FCore.SetSelLength(1);
        }
        return;
    }
    // Without a selection, the leading minus is toggled directly, and the caret shifts by one so
    // it stays on the same character.
    const bool saved = FInternal;
    FInternal = true;
    if (!text.empty() && text[0] == u'-') {
        FCore.Replace(1, 1, StringView());
        FCore.SetCurrentChar(std::max(1, caret - 1));
    } else {
        FCore.Replace(1, 0, u"-");
        FCore.SetCurrentChar(caret + 1);
    }
    FInternal = saved;
}

void TZRKMaskEngine::TypeFloat(char16_t ch) {
    const String& text = FCore.Text();
    const int caret = FCore.CurrentChar();
    const char16_t under = caret <= int(text.size()) ? text[size_t(caret - 1)] : 0;
    const size_t sepAt = text.find(FDecimalDelim);
    if (ch == u'-') {
        ToggleSign();
    } else if (IsBaseDigit(ch, FNumberBase)) {
        // A digit is not typed onto a minus unless the selection starts at position 1. In forced
        // overwrite mode it is not typed onto the separator either.
        const bool blockedByMinus = under == u'-' && !(FCore.SelLength() > 0 && FCore.SelStart() == 1);
        const bool blockedBySep = FCore.ForceOverwriteMode() && under == FDecimalDelim;
        if (!blockedByMinus && !blockedBySep) FCore.TypeText(StringView(&ch, 1));
    } else if (ch == FDecimalDelim && sepAt == String::npos && under != u'-') {
        FCore.TypeText(StringView(&ch, 1));
    } else if (sepAt != String::npos && caret <= int(sepAt) + 1) {
        FCore.SetCurrentChar(int(sepAt) + 2);
    }
}

void TZRKMaskEngine::TypeCurrency(char16_t ch) {
    // FMinus records a '-' typed into an already negative amount for the next Reformat.
    FMinus = ch == u'-' && FCurSet.IsNegative(FCore.Text());
    const char16_t sep = FCurSet.FractionDelim();
    const String text = FCore.Text();
    const size_t sepAt = text.find(sep);
    if (ch != sep) {
        FCore.TypeText(StringView(&ch, 1));
        return;
    }
    if (FCore.SelLength() == 0) {
        if (sepAt == String::npos) {
            FCore.TypeText(StringView(&ch, 1));
            return;
        }
        // The separator moves to the caret.
        int caret = FCore.CurrentChar();
        String t = text;
        t.erase(sepAt, 1);
        if (caret > int(sepAt) + 1) --caret;
        t.insert(size_t(caret - 1), 1, sep);
        FCore.BeginUpdate();
        const bool saved = FInternal;
        FInternal = true;
        FCore.Replace(1, FCore.Length(), t);
        FInternal = saved;
        FCore.SetCurrentChar(caret + 1);
        FCore.EndUpdate();
        return;
    }
    const int a = FCore.SelStart(), n = FCore.SelLength();
    // With a selection, a separator is typed only if the selection covers the existing separator;
    // otherwise it is ignored.
    if (sepAt != String::npos && int(sepAt) + 1 >= a && int(sepAt) + 1 <= a + n)
        FCore.TypeText(StringView(&ch, 1));
}

void TZRKMaskEngine::TypeMask(char16_t ch) {
    // A selection is shrunk to one character. The Blank character is typed only with
    // ProcessBlankChar set.
    if (FCore.SelLength() > 1) FCore.SetSelLength(1);
    if (ch == FPattern.Blank && !ProcessBlankChar) return;
    // Literals are scanned forward to the first position that accepts the character, and that
    // position's character is selected so the typed one overwrites it. The scan stops at the first
    // non-literal that refuses. With "__-__" and the caret on '-', a digit lands at position 4.
    for (int caret = FCore.CurrentChar(); caret <= FPattern.Count(); ++caret) {
        if (FPattern.Accepts(caret, ch)) {
            FCore.SetCurrentChar(caret);
            if (caret <= FCore.Length()) {
                FCore.SetSelStart(caret);
                FCore.SetSelLength(1);
            }
            FCore.TypeText(StringView(&ch, 1));
            return;
        }
        if (!FPattern.IsLiteral(caret)) return;
    }
}

void TZRKMaskEngine::KeyPress(char16_t ch) {
    using M = TZRKMaskType;
    // A read-only text ignores typing. FCommandKey is reset so CanEdit treats the change as typing
    // rather than deletion.
    if (FCore.ReadOnly()) return;
    FCommandKey = TZRKMaskKey::mkOther;
    // Numeric input is folded to upper case, so 'a' is the digit 10 in base 16. Control characters
    // are ignored.
    if (IsNumeric()) ch = AsciiUpper(ch);
    if (ch < 32) return;
    FCore.BeginUpdate();
    // ZeroReplacement runs first so the character typed next takes the removed zero's place.
    ZeroReplacement(ch);
    const String& text = FCore.Text();
    const int caret = FCore.CurrentChar();
    const char16_t under = caret <= int(text.size()) ? text[size_t(caret - 1)] : 0;
    switch (FMaskType) {
    case M::meInteger:
        if (ch == u'-')
            ToggleSign();
        else if (IsBaseDigit(ch, FNumberBase) && under != u'-')
            FCore.TypeText(StringView(&ch, 1));
        break;
    case M::meWord:
        if (IsBaseDigit(ch, FNumberBase)) FCore.TypeText(StringView(&ch, 1));
        break;
    case M::meFloat:
    case M::meFloatFixed:
    case M::meFloatNumber:
        TypeFloat(ch);
        break;
    case M::meCurrency:
        TypeCurrency(ch);
        break;
    case M::meDate:
    case M::meTime:
    case M::meDateTime: {
        FField.SetKind(FieldKind());
        // The field editor either returns the whole new text and selection or leaves the character
        // to the core.
        const TZRKFieldEditResult r = FField.TypeChar(text, FCore.SelStart(), FCore.SelLength(), ch);
        if (r.ValidationError) ValidationError();
        if (r.Handled)
            ApplyText(r.Text, r.SelStart, r.SelLength);
        else
            FCore.TypeText(StringView(&ch, 1));
        break;
    }
    case M::meMask:
        TypeMask(ch);
        break;
    case M::meNone:
        FCore.TypeText(StringView(&ch, 1));
        break;
    }
    FCore.EndUpdate();
}

void TZRKMaskEngine::Paste(StringView s) {
    // FPasting lets CanEdit turn a meMask paste into an overwrite for this one call.
    FPasting = true;
    FCore.PasteText(s);
    FPasting = false;
}

bool TZRKMaskEngine::StepDateTime(int n) {
    // Returns true for any date or time type with text, even when the step is not handled, so the
    // arrow key is consumed.
    if (!IsDateTime() || FCore.ReadOnly() || FCore.Length() == 0) return false;
    FField.SetKind(FieldKind());
    const TZRKFieldEditResult r = FField.Step(FCore.Text(), FCore.CurrentChar(), n);
    if (r.ValidationError) ValidationError();
    if (r.Handled) ApplyText(r.Text, r.SelStart, r.SelLength);
    return true;
}

bool TZRKMaskEngine::KeyDown(TZRKMaskKey key) {
    using K = TZRKMaskKey;
    using M = TZRKMaskType;
    // A true return means the key was consumed. FCommandKey is kept for CanEdit's caret placement
    // around the separator.
    FCommandKey = key;
    const bool dt = IsDateTime();
    switch (key) {
    case K::mkUp:
    case K::mkDown:
        return StepDateTime(key == K::mkUp ? 1 : -1);
    case K::mkLeft:
    case K::mkRight: {
        // In the date and time types, Left and Right move field by field and select the new field.
        // Other types leave the arrows to the base.
        if (!dt) return false;
        FField.SetKind(FieldKind());
        const String& text = FCore.Text();
        const int caret = FCore.CurrentChar();
        const int to =
            key == K::mkRight ? FField.NextEditChar(text, caret) : FField.PrevEditChar(text, caret);
        ApplyText(text, to, FField.FieldSelLength(text, to));
        return true;
    }
    case K::mkHome:
    case K::mkEnd:
        // The date and time types consume Home and End.
        return dt;
    case K::mkBack:
    case K::mkDelete:
        break;
    case K::mkOther:
        return false;
    }
    if (FCore.ReadOnly()) return false;
    const bool back = key == K::mkBack;
    // A selection reaching the suffix is cut to end before it. Delete at the suffix is consumed
    // with no change; Backspace continues.
    if (HasSuffix()) {
        const int suffixAt = FCore.Length() - int(FSuffix.size()) + 1;
        if (FCore.SelLength() > 0) {
            const int a = FCore.SelStart();
            if (a + FCore.SelLength() > suffixAt) FCore.SetSelLength(std::max(0, suffixAt - a));
        } else if (!back && FCore.CurrentChar() >= suffixAt) {
            return true;
        }
    }
    // In meMask, Back and Delete write template blanks instead of removing characters, so no
    // position shifts. Backspace blanks the character before the caret, and at position 1 it does
    // nothing.
    if (FMaskType == M::meMask) {
        int a = FCore.SelStart(), n = FCore.SelLength();
        if (n == 0) {
            a = back ? FCore.CurrentChar() - 1 : FCore.CurrentChar();
            n = 1;
        }
        if (a < 1 || a > FCore.Length()) return true;
        n = std::min(n, FCore.Length() + 1 - a);
        const String blank = FPattern.BlankText().substr(size_t(a - 1), size_t(n));
        FCore.BeginUpdate();
        FCore.SetSelStart(a);
        FCore.SetSelLength(n);
        FCore.TextReplace(blank);
        FCore.SetCurrentChar(a);
        FCore.EndUpdate();
        return true;
    }
    // Deletion keys are consumed without change for meDate and meDateTime; meTime falls through to
    // the base.
    if (FMaskType == M::meDate || FMaskType == M::meDateTime) return true;
    // Delete just before a group delimiter steps over it, so the base deletes the digit after it.
    if (!back && (FMaskType == M::meFloatNumber || FMaskType == M::meCurrency) && FCore.SelLength() == 0) {
        const int caret = FCore.CurrentChar();
        const char16_t group = FMaskType == M::meCurrency ? FCurSet.GroupDelim() : FThousandDelim;
        if (caret <= FCore.Length() && FCore.Text()[size_t(caret - 1)] == group)
            FCore.SetCurrentChar(caret + 1);
    }
    return false;
}

int TZRKMaskEngine::FocusLeave() {
    using M = TZRKMaskType;
    // Focus loss resets the field editor's typing state.
    FField.ResetTyping();
    const String text = FCore.Text();
    // meMask returns the first unfilled required position.
    if (FMaskType == M::meMask) return FPattern.FirstUnfilledRequired(text);
    // For meDate and meTime, the text is rewritten in the format's own form when it can be read.
    // An unreadable text fires the validation event and stays as it is.
    if ((FMaskType == M::meDate || FMaskType == M::meTime) && !KeepsRawDateTimeText && !text.empty()) {
        TDateTime v = 0;
        const bool ok = FMaskType == M::meDate ? ReadDate(text, v) : ReadTime(text, 0, v);
        if (!ok) {
            // The text stays for the user to correct.
            ValidationError();
            return 0;
        }
        const String formatted = FMaskType == M::meDate ? FDateSet.DateToStr(v) : FTimeSet.TimeToStr(v);
        if (formatted != text) ApplyText(formatted, 1);
        return 0;
    }
    // A lone minus left in a numeric type is cleared, leaving only the suffix.
    if (IsNumeric() && GetPureText() == u"-") SetTextWithSuffix(u"");
    return 0;
}

} // namespace zrk
