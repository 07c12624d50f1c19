// SPDX-License-Identifier: MIT
#include "edits/ZRKDateTimeFormat.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <algorithm>
#include <array>
#include <climits>

namespace zrk {

namespace {

// Marks the place in TimeToStr's output where a sign field stood; the first mark is replaced by
// the AM or PM sign, and any others are erased before the text is returned.
constexpr char16_t kSignPlaceholder = u'\a';

// Built once on first call and reused; it describes the Format property's enum for the
// published-property registration below.
const TTypeInfo& DateFormatsType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKDateFormats", {u"dfShortSystem", u"dfLongSystem", u"dfCustom"});
    return t;
}
const TTypeInfo& TimeFormatsType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKTimeFormats", {u"tfShortSystem", u"tfLongSystem", u"tfCustom"});
    return t;
}

// Only '0' to '9' count, so digits of other scripts end a number field.
bool IsAsciiDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}

// A leading zero is added only for 0 to 9: 7 gives "07", 12 gives "12", and a negative value such
// as -3 stays "-3".
String Pad2(int v) {
    return v >= 0 && v < 10 ? u"0" + IntToStr(v) : IntToStr(v);
}

// Counts equal characters from i on, so for "DDDD.MM" at 0 it gives 4; it is at least 1 whenever i
// is inside the string.
size_t RunLength(StringView f, size_t i) noexcept {
    size_t n = 0;
    while (i + n < f.size() && f[i + n] == f[i]) ++n;
    return n;
}

// Length of the first name the text begins with (exact comparison); 0 for none.
template <size_t N> size_t MatchName(const std::array<String, N>& names, StringView text) {
    // Names are tried in array order and the first prefix wins, not the longest, so a name that
    // begins a later name takes precedence over it.
    for (const String& name : names)
        if (!name.empty() && text.starts_with(name)) return name.size();
    return 0;
}

// 1-based index of the name the text equals, ASCII letters compared in upper case.
template <size_t N> int FindNameText(const std::array<String, N>& names, StringView text) {
    // This is whole-text equality, not a prefix test; empty names never match, so an empty text
    // gives 0.
    const String upper = UpperCase(text);
    for (size_t k = 0; k < N; ++k)
        if (!names[k].empty() && UpperCase(names[k]) == upper) return int(k) + 1;
    return 0;
}

// Length in code units of the longest name; 0 when all are empty.
template <size_t N> int LongestName(const std::array<String, N>& names) {
    size_t n = 0;
    for (const String& name : names) n = std::max(n, name.size());
    return int(n);
}

// Returns p itself when no digit is there, and the text size when the digits run to the end.
size_t SkipDigits(StringView t, size_t p) noexcept {
    while (p < t.size() && IsAsciiDigit(t[p])) ++p;
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Field geometry

ZRK_CLASS_IMPL(TZRKFieldFormat, TZRKObject, nullptr)

void TZRKFieldFormat::GetPatInfo(int pattern, StringView text, int& patStart, int& patEnd,
                                 int& patType) const {
    const TZRKPatInfo info = PatInfo(pattern, text);
    patStart = info.Start;
    patEnd = info.End;
    patType = info.Type;
}

// The scan stops after `pattern` fields, so Last is that field when the format has that many;
// otherwise it is the last element scanned, which may be a literal. With 0 nothing is scanned and
// the default info comes back.
TZRKPatInfo TZRKFieldFormat::PatInfo(int pattern, StringView text) const {
    return Scan(text, pattern).Last;
}

// Field numbers are 1-based, and End counts as inside the field, so the caret right after a
// field's text still belongs to it: for "12.05.2024" under "DD.MM.YYYY" the day spans positions 1
// to 3 and the month 4 to 6. Fields are in text order, hence the early break. Only the first
// MaxPatterns fields are looked at, and positions outside 1..length+1 or before FirstPosition()
// give 0.
int TZRKFieldFormat::FieldAt(const TScan& scan, int current, int length) const {
    if (current <= 0 || current > length + 1 || current < FirstPosition()) return 0;
    const size_t n = std::min(scan.Fields.size(), size_t(MaxPatterns()));
    for (size_t k = 0; k < n; ++k) {
        const TZRKPatInfo& f = scan.Fields[k];
        if (f.Start > current) break;
        if (current <= f.End) return int(k) + 1;
    }
    return 0;
}

// Each call scans the whole text; the result is 0 when the caret is in no field.
int TZRKFieldFormat::GetPattern(int current, StringView text) const {
    return FieldAt(Scan(text, INT_MAX), current, int(text.size()));
}

int TZRKFieldFormat::CurrentLength(int current, StringView text) const {
    const TScan scan = Scan(text, INT_MAX);
    const int k = FieldAt(scan, current, int(text.size()));
    // End minus Start is the number of characters the field covers, 2 for "12".
    return k > 0 ? scan.Fields[size_t(k) - 1].End - scan.Fields[size_t(k) - 1].Start : 0;
}

int TZRKFieldFormat::CurrentStart(int current, StringView text) const {
    const TScan scan = Scan(text, INT_MAX);
    const int k = FieldAt(scan, current, int(text.size()));
    return k > 0 ? scan.Fields[size_t(k) - 1].Start : 0;
}

int TZRKFieldFormat::CurrentType(int current, StringView text) const {
    const TScan scan = Scan(text, INT_MAX);
    const int k = FieldAt(scan, current, int(text.size()));
    return k > 0 ? scan.Fields[size_t(k) - 1].Type : 0;
}

// dir picks the neighbour: from inside field k the target is k + dir, so dir 0 gives the start of
// the caret's own field.
int TZRKFieldFormat::EditPos(int current, StringView text, int dir) const {
    const TScan scan = Scan(text, INT_MAX);
    const int length = int(text.size());
    int target = 0;
    const int here = FieldAt(scan, current, length);
    if (here > 0) {
        target = here + dir;
    } else {
        // Outward, forward first; the direction only limits the search.
        for (int d = 1; target == 0; ++d) {
            // At each distance forward is tried before backward; the loop ends once both
            // directions run past the text.
            const bool forward = dir >= 0 && current + d <= length;
            const bool backward = dir <= 0 && current - d > 0;
            if (!forward && !backward) break;
            if (forward) target = FieldAt(scan, current + d, length);
            if (target == 0 && backward) target = FieldAt(scan, current - d, length);
        }
        // If nothing was found, a forward scan follows whatever dir is, so a Left press before the
        // first field still reaches a field.
        for (int q = std::max(current + 1, 1); target == 0 && q <= length; ++q)
            target = FieldAt(scan, q, length);
    }
    // Moving left from the first field gives target 0 and leaves the caret where it is.
    if (target <= 0) return current;
    if (size_t(target) <= scan.Fields.size()) return scan.Fields[size_t(target) - 1].Start;
    // Past the last field: its start again, unless the pattern ends with a literal.
    return scan.Last.Type == 0 ? current : scan.Last.Start;
}

// Fires the before-change event; the setters and Assign pair it with DoFormatChanged around the
// fields they change.
void TZRKFieldFormat::DoFormatChange() {
    FOnFormatChange(this);
}

void TZRKFieldFormat::DoFormatChanged() {
    FOnFormatChanged(this);
}

// ---------------------------------------------------------------------------------------
// Date

ZRK_CLASS_IMPL_PUBLISHED(TZRKDateFormat, TZRKFieldFormat, nullptr) {
    using C = TZRKDateFormat;
    P.Prop<&C::FormatStr, &C::SetFormatStr>(u"FormatStr");
    P.Prop<&C::Format, &C::SetFormat>(u"Format", DateFormatsType()).Default(TZRKDateFormats::dfShortSystem);
    // YearDelta is registered as a short integer to match its signed char field, with -1 as its
    // default.
    P.Prop<&C::YearDelta, &C::SetYearDelta>(u"YearDelta", ShortIntType()).Default(-1);
}

TZRKDateFormat::TZRKDateFormat(TPersistent* owner) : TZRKFieldFormat(owner) {}

// Fields are copied directly, not through the setters, so one change/changed pair wraps the whole
// copy and Change is not called; a YearDelta of -1 is copied as is. Other sources go to the base
// class.
void TZRKDateFormat::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TZRKDateFormat*>(source);
    if (!src) {
        TZRKFieldFormat::Assign(source);
        return;
    }
    DoFormatChange();
    FFormat = src->FFormat;
    FYearDelta = src->FYearDelta;
    FFormatStr = src->FFormatStr;
    DoFormatChanged();
}

// The after-change event fires only in dfCustom, the only mode in which GetFormatStr reads this
// string.
void TZRKDateFormat::SetFormatStr(const String& v) {
    if (v == FFormatStr) return;
    DoFormatChange();
    FFormatStr = v;
    if (FFormat == TZRKDateFormats::dfCustom) DoFormatChanged();
    Change();
}

void TZRKDateFormat::SetFormat(TZRKDateFormats v) {
    if (v == FFormat) return;
    DoFormatChange();
    FFormat = v;
    DoFormatChanged();
    Change();
}

// Out-of-range values are clamped, 150 to 99 and -5 to -1. Only Change is called, since the window
// affects how two-digit years are read, not the field layout.
void TZRKDateFormat::SetYearDelta(int v) {
    v = std::clamp(v, -1, 99); // a two-digit year, or -1 for the global window
    if (v == FYearDelta) return;
    FYearDelta = static_cast<signed char>(v);
    Change();
}

// With -1 the window is read from the global format settings at each call.
int TZRKDateFormat::GetYearDelta() const {
    return FYearDelta == -1 ? FormatSettings().TwoDigitYearCenturyWindow : FYearDelta;
}

// System formats are used as they are; in a custom format each '/' is replaced by the date
// separator, so "dd/mm/yyyy" with '.' becomes "dd.mm.yyyy".
String TZRKDateFormat::GetFormatStr() const {
    const TFormatSettings& fs = FormatSettings();
    switch (FFormat) {
    case TZRKDateFormats::dfShortSystem:
        return fs.ShortDateFormat;
    case TZRKDateFormats::dfLongSystem:
        return fs.LongDateFormat;
    case TZRKDateFormats::dfCustom:
        break;
    }
    String f = FFormatStr;
    std::replace(f.begin(), f.end(), u'/', fs.DateSeparator);
    return f;
}

int TZRKDateFormat::LastMonthDay(int y, int m) noexcept {
    return DaysInMonth(y, m);
}

// The year of Now(), whose century is the base for reading two-digit years.
int TZRKDateFormat::CurrentYear() {
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

// Longest month or day name in the current settings, in characters.
int TZRKDateFormat::GetShortMonthExtend() {
    return LongestName(FormatSettings().ShortMonthNames);
}
int TZRKDateFormat::GetLongMonthExtend() {
    return LongestName(FormatSettings().LongMonthNames);
}
int TZRKDateFormat::GetShortDayExtend() {
    return LongestName(FormatSettings().ShortDayNames);
}
int TZRKDateFormat::GetLongDayExtend() {
    return LongestName(FormatSettings().LongDayNames);
}

String TZRKDateFormat::DateToStr(TDateTime date) const {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return DateToStr(y, m, d);
}

// The format is upper-cased, so "d" and "D" mean the same. Runs of 1 and 2 give the plain and the
// zero-padded number, and runs of 3 and 4 the short and the long name. A weekday name needs a
// valid date and a month name a month from 1 to 12; otherwise nothing is written. A year of 1 or 4
// letters is written in full and one of 2 letters as its last two digits; other run lengths write
// nothing. Example: 2024-05-03 under "D.MM.YY" gives "3.05.24".
String TZRKDateFormat::DateToStr(int y, int m, int d) const {
    const TFormatSettings& fs = FormatSettings();
    const String f = UpperCase(GetFormatStr());
    String out;
    for (size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        if (c != u'D' && c != u'M' && c != u'Y') {
            out += c;
            ++i;
            continue;
        }
        const size_t run = RunLength(f, i);
        i += run;
        if (c == u'D') {
            TDateTime dt = 0;
            if (run == 1) {
                out += IntToStr(d);
            } else if (run == 2) {
                out += Pad2(d);
            } else if ((run == 3 || run == 4) && TryEncodeDate(y, m, d, dt)) {
                const size_t wd = size_t(DayOfWeek(dt) - 1);
                out += run == 3 ? fs.ShortDayNames[wd] : fs.LongDayNames[wd];
            }
        } else if (c == u'M') {
            if (run == 1) {
                out += IntToStr(m);
            } else if (run == 2) {
                out += Pad2(m);
            } else if ((run == 3 || run == 4) && m >= 1 && m <= 12) {
                out += run == 3 ? fs.ShortMonthNames[size_t(m - 1)] : fs.LongMonthNames[size_t(m - 1)];
            }
        } else if (run == 1 || run == 4) {
            out += IntToStr(y);
        } else if (run == 2) {
            // Adding 100 before the second modulo keeps the two digits non-negative for negative
            // years.
            out += Pad2(((y % 100) + 100) % 100);
        }
    }
    return out;
}

void TZRKDateFormat::StrToYMD(StringView str, int& y, int& m, int& d) const {
    // These defaults come back for empty text, and any field that is not reached keeps them.
    y = 1899;
    m = 12;
    d = 30;
    if (str.empty()) return;
    const TFormatSettings& fs = FormatSettings();
    const String f = UpperCase(GetFormatStr());
    size_t q = 0;
    auto skipSpaces = [&] {
        while (q < str.size() && str[q] == u' ') ++q;
    };
    for (size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        if (c != u'D' && c != u'M' && c != u'Y') {
            // A literal consumes one character, whatever that character is; when the text ends
            // first, reading stops with the fields read so far.
            if (q >= str.size()) return;
            ++q;
            ++i;
            continue;
        }
        skipSpaces();
        const size_t run = RunLength(f, i);
        i += run;
        if ((run == 3 || run == 4) && c != u'Y') {
            // Characters are taken until they spell a name; the weekday is not kept.
            const size_t start = q;
            int found = 0;
            // The shortest prefix that equals a name is taken. When none does, q runs to the end
            // of the text and found stays 0, so a month name that is not recognised sets m to 0.
            while (found == 0 && q < str.size()) {
                ++q;
                const StringView got = str.substr(start, q - start);
                if (c == u'D')
                    found =
                        run == 3 ? FindNameText(fs.ShortDayNames, got) : FindNameText(fs.LongDayNames, got);
                else
                    found = run == 3 ? FindNameText(fs.ShortMonthNames, got)
                                     : FindNameText(fs.LongMonthNames, got);
            }
            if (c == u'M') m = found;
        } else {
            // A one-letter year is written in full, so it is read in full too.
            const size_t maxDigits = (run == 4 || (c == u'Y' && run == 1)) ? 4 : 2;
            // At most maxDigits digits are read; a field with no digits gives 0.
            int v = 0;
            for (size_t n = 0; n < maxDigits && q < str.size() && IsAsciiDigit(str[q]); ++n, ++q)
                v = v * 10 + (str[q] - u'0');
            if (c == u'D') {
                d = v;
            } else if (c == u'M') {
                m = v;
            } else {
                // Two-digit years take the century of the current year, or the century before it
                // when the value exceeds the window: with the current year 2024 and a window of
                // 50, "30" becomes 2030 and "75" becomes 1975.
                if (v < 100) {
                    int century = CurrentYear() / 100 * 100;
                    if (GetYearDelta() < v) century -= 100;
                    v += century;
                }
                y = v;
            }
        }
        // Spaces after a field are skipped unless the format's next character is itself a space,
        // which the literal branch then consumes.
        if (i < f.size() && f[i] != u' ') skipSpaces();
    }
}

TDateTime TZRKDateFormat::StrToDate(StringView str) const {
    int y = 0, m = 0, d = 0;
    StrToYMD(str, y, m, d);
    // Only February's day is clamped to the year's last day, so 31.02.2023 reads as 28 February
    // 2023; other invalid dates, such as 31.04, give 0 because TryEncodeDate fails.
    if (m == 2) d = std::min(d, IsLeapYear(y) ? 29 : 28);
    TDateTime out = 0;
    return TryEncodeDate(y, m, d, out) ? out : 0;
}

// One past the last character of the last scanned element, field or literal, as a 1-based
// position.
int TZRKDateFormat::DateLength(StringView text) const {
    return Scan(text, INT_MAX).Last.End;
}

// Walks the format and the text together; each element records a 1-based Start and an End one past
// its last character. Type is the run length plus 0 for D, 10 for M and 20 for Y, so "MMM" gives
// 13 and "YYYY" gives 24. Only letter runs are kept in Fields; a literal only becomes Last.
TZRKFieldFormat::TScan TZRKDateFormat::Scan(StringView text, int limit) const {
    const TFormatSettings& fs = FormatSettings();
    const String f = UpperCase(GetFormatStr());
    TScan r;
    size_t p = 0;
    for (size_t i = 0; int(r.Fields.size()) < limit && i < f.size();) {
        while (p < text.size() && text[p] == u' ' && f[i] != u' ') ++p;
        TZRKPatInfo e;
        e.Start = int(p) + 1;
        const char16_t c = f[i];
        if (c == u'D' || c == u'M' || c == u'Y') {
            const size_t run = RunLength(f, i);
            i += run;
            e.Type = int(run) + (c == u'D' ? 0 : c == u'M' ? 10 : 20);
            if (c == u'Y' || run <= 2) {
                while (p < text.size() && !IsAsciiDigit(text[p])) ++p;
                p = SkipDigits(text, p);
            } else if (run <= 4) {
                // A name field takes the length of the first matching name, or 0 when none
                // matches; runs longer than 4 consume nothing and give an empty field.
                const StringView rest = text.substr(p);
                if (c == u'D')
                    p += run == 3 ? MatchName(fs.ShortDayNames, rest) : MatchName(fs.LongDayNames, rest);
                else
                    p += run == 3 ? MatchName(fs.ShortMonthNames, rest) : MatchName(fs.LongMonthNames, rest);
            }
            e.End = int(p) + 1;
            r.Fields.push_back(e);
        } else {
            ++i;
            // A literal consumes one character, if any is left, without checking it.
            if (p < text.size()) ++p;
            e.End = int(p) + 1;
        }
        r.Last = e;
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Time

ZRK_CLASS_IMPL_PUBLISHED(TZRKTimeFormat, TZRKFieldFormat, nullptr) {
    using C = TZRKTimeFormat;
    P.Prop<&C::FormatStr, &C::SetFormatStr>(u"FormatStr");
    P.Prop<&C::Format, &C::SetFormat>(u"Format", TimeFormatsType()).Default(TZRKTimeFormats::tfShortSystem);
    // The three sign properties are written out only when their Stored predicates allow it.
    P.Prop<&C::AMSign, &C::SetAMSign>(u"AMSign").Stored<&C::IsAMSignStored>();
    P.Prop<&C::PMSign, &C::SetPMSign>(u"PMSign").Stored<&C::IsPMSignStored>();
    P.Prop<&C::MSign, &C::SetMSign>(u"MSign").Stored<&C::IsMSignStored>();
}

TZRKTimeFormat::TZRKTimeFormat(TPersistent* owner) : TZRKFieldFormat(owner) {
    // A lower-case 'h' in the effective format means a 12-hour clock; GetFormatStr has already
    // turned "AMPM" into 't', so those letters do not count.
    F12hour = GetFormatStr().find(u'h') != String::npos;
}

void TZRKTimeFormat::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TZRKTimeFormat*>(source);
    if (!src) {
        TZRKFieldFormat::Assign(source);
        return;
    }
    // After the raw copy, DoFormatChanged recomputes the 12-hour flag from the copied format.
    DoFormatChange();
    FFormat = src->FFormat;
    FFormatStr = src->FFormatStr;
    FAMSign = src->FAMSign;
    FPMSign = src->FPMSign;
    FMSign = src->FMSign;
    F12hour = src->F12hour;
    DoFormatChanged();
}

void TZRKTimeFormat::SetFormatStr(const String& v) {
    if (v == FFormatStr) return;
    DoFormatChange();
    FFormatStr = v;
    // As with dates, the after-change event fires only when the custom string is in use.
    if (FFormat == TZRKTimeFormats::tfCustom) DoFormatChanged();
    Change();
}

void TZRKTimeFormat::SetFormat(TZRKTimeFormats v) {
    if (v == FFormat) return;
    DoFormatChange();
    FFormat = v;
    DoFormatChanged();
    Change();
}

// The sign setters call only Change; they do not alter the format string.
void TZRKTimeFormat::SetAMSign(const String& v) {
    if (v == FAMSign) return;
    FAMSign = v;
    Change();
}

void TZRKTimeFormat::SetPMSign(const String& v) {
    if (v == FPMSign) return;
    FPMSign = v;
    Change();
}

void TZRKTimeFormat::SetMSign(const String& v) {
    if (v == FMSign) return;
    FMSign = v;
    Change();
}

// The offset is where the time begins in a longer text, and Scan and FindSign work from it.
// Negative values become 0, and the previous value is returned so a caller can restore it.
int TZRKTimeFormat::SetOffset(int offset) noexcept {
    const int old = FOffset;
    FOffset = std::max(offset, 0);
    return old;
}

void TZRKTimeFormat::DoFormatChanged() {
    // The flag is updated before the base class fires its event, so handlers see the new clock
    // mode.
    F12hour = GetFormatStr().find(u'h') != String::npos;
    TZRKFieldFormat::DoFormatChanged();
}

String TZRKTimeFormat::GetFormatStr() const {
    const TFormatSettings& fs = FormatSettings();
    String f;
    switch (FFormat) {
    case TZRKTimeFormats::tfShortSystem:
        f = fs.ShortTimeFormat;
        break;
    case TZRKTimeFormats::tfLongSystem:
        f = fs.LongTimeFormat;
        break;
    case TZRKTimeFormats::tfCustom:
        f = FFormatStr;
        std::replace(f.begin(), f.end(), u':', fs.TimeSeparator);
        break;
    }
    String out;
    for (size_t i = 0; i < f.size();) {
        // Every "AMPM", in any case, becomes the single sign letter 't', in system and custom
        // formats alike: "h:mm AMPM" gives "h:mm t".
        if (SameText(StringView(f).substr(i, 4), u"AMPM")) {
            out += u't';
            i += 4;
        } else {
            out += f[i++];
        }
    }
    return out;
}

String TZRKTimeFormat::TimeToStr(TDateTime time) const {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(time, h, m, s, ms);
    return TimeToStr(h, m, s);
}

String TZRKTimeFormat::TimeToStr(int h, int m, int s) const {
    // The format is not upper-cased here, because 'h' (12-hour) and 'H' (24-hour) differ.
    const String f = GetFormatStr();
    String out;
    for (size_t i = 0; i < f.size();) {
        const char16_t c = f[i];
        const char16_t u = AsciiUpper(c);
        if (u != u'H' && u != u'M' && u != u'S' && u != u'T') {
            out += c;
            ++i;
            continue;
        }
        const size_t run = RunLength(f, i);
        i += run;
        if (u == u'T') {
            // A run of sign letters leaves a single mark, and only on a 12-hour clock.
            if (F12hour) out += kSignPlaceholder;
            continue;
        }
        int v = u == u'M' ? m : u == u'S' ? s : h;
        // 12-hour values: 0 becomes 12, 13 becomes 1, and 12 stays 12. Runs longer than 2 write
        // nothing.
        if (c == u'h') v = h % 12 == 0 ? 12 : h % 12;
        if (run == 1)
            out += IntToStr(v);
        else if (run == 2)
            out += Pad2(v);
    }
    // The sign replaces the first mark, or is appended after a space when the format had none:
    // 13:05 under "h:mm t" with the PM sign "PM" gives "1:05 PM".
    if (F12hour) {
        const String& sign = h >= 12 ? FPMSign : FAMSign;
        const size_t at = out.find(kSignPlaceholder);
        if (at == String::npos)
            out += u" " + sign;
        else
            out.replace(at, 1, sign);
    }
    std::erase(out, kSignPlaceholder);
    return out;
}

// Removes the found sign from the text in place and returns it as configured, not as typed; the
// result is an empty string when no sign is found.
String TZRKTimeFormat::RemoveAMPM(String& timeStr) const {
    size_t at = 0;
    const int which = FindSign(timeStr, at);
    if (which == 0) return String();
    const String& sign = which == 1 ? FAMSign : FPMSign;
    timeStr.erase(at, sign.size());
    return sign;
}

int TZRKTimeFormat::FindSign(StringView timeStr, size_t& at) const {
    // Only the time part is searched: a date in front may hold the same letters.
    const size_t from = std::min(size_t(FOffset), timeStr.size());
    const String upper = AnsiUpperCase(timeStr);
    // AM is tried before PM, without regard to case, from the time offset on; the result is 1 for
    // AM, 2 for PM and 0 for none, with at set to where the sign starts.
    for (int which = 1; which <= 2; ++which) {
        const String& sign = which == 1 ? FAMSign : FPMSign;
        if (sign.empty()) continue;
        at = upper.find(AnsiUpperCase(sign), from);
        if (at != String::npos) return which;
    }
    return 0;
}

void TZRKTimeFormat::StrToHMS24(StringView str, int& h, int& m, int& s) const {
    h = m = s = 0;
    if (str.empty()) return;
    // Each number is the first field of its kind, so a sign in front ("AMPM h:mm") does
    // not shift the hour into the minute.
    bool hour = false, minute = false, second = false;
    for (const TZRKPatInfo& f : Scan(str, INT_MAX).Fields) {
        const size_t start = std::min(size_t(f.Start - 1), str.size());
        const StringView chars = str.substr(start, size_t(std::max(f.End - f.Start, 0)));
        // Sign fields, type 31, fall in none of the three ranges and are ignored, and fields with
        // no digits keep 0. Hours are taken as written, without a range check.
        if (f.Type < 10 && !hour) {
            hour = true;
            if (!chars.empty()) h = StrToInt(chars);
        } else if (f.Type > 10 && f.Type < 20 && !minute) {
            minute = true;
            if (!chars.empty()) m = StrToInt(chars);
        } else if (f.Type > 20 && f.Type < 30 && !second) {
            second = true;
            if (!chars.empty()) s = StrToInt(chars);
        }
    }
}

void TZRKTimeFormat::StrToHMS(StringView str, int& h, int& m, int& s) const {
    // The sign stays where it is, in the exact case the sign field compares with, so
    // the fields after a leading sign keep their places.
    String text(str);
    size_t at = 0;
    const int sign = FindSign(text, at);
    if (sign != 0) {
        const String& exact = sign == 1 ? FAMSign : FPMSign;
        // Scan compares signs with exact case, so the typed sign is rewritten in its configured
        // spelling in order to be consumed as a sign field.
        text.replace(at, exact.size(), exact);
    }
    StrToHMS24(text, h, m, s);
    // This applies only when a sign was found: 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
    // 15. Without a sign the hour is taken as typed.
    if (sign != 0) {
        if (h == 12) h = 0;
        if (sign == 2) h += 12;
    }
}

TDateTime TZRKTimeFormat::StrToTime(StringView str) const {
    int h = 0, m = 0, s = 0;
    StrToHMS(str, h, m, s);
    // Milliseconds are always 0.
    return EncodeTime(h, m, s, 0);
}

TZRKFieldFormat::TScan TZRKTimeFormat::Scan(StringView text, int limit) const {
    const String f = GetFormatStr();
    // Only the text after the offset is scanned, and every position is shifted by the offset back
    // into the whole text, Last's default included, so an empty scan still points at the time's
    // start.
    const size_t offset = std::min(size_t(FOffset), text.size());
    const StringView t = text.substr(offset);
    TScan r;
    r.Last.Start += FOffset;
    r.Last.End += FOffset;
    size_t p = 0;
    for (size_t i = 0; int(r.Fields.size()) < limit && i < f.size();) {
        while (p < t.size() && t[p] == u' ' && f[i] != u' ') ++p;
        TZRKPatInfo e;
        e.Start = int(p) + 1;
        const char16_t u = AsciiUpper(f[i]);
        if (u == u'H' || u == u'M' || u == u'S') {
            const size_t run = RunLength(f, i);
            i += run;
            // Type is the run length plus 0 for hours, 10 for minutes and 20 for seconds; sign
            // fields are 31. Unlike dates, no non-digits are skipped first, so a non-digit leaves
            // the number field empty.
            e.Type = int(run) + (u == u'H' ? 0 : u == u'M' ? 10 : 20);
            p = SkipDigits(t, p);
        } else if (u == u'T') {
            ++i; // every sign letter is a field of its own
            e.Type = 31;
            const StringView rest = t.substr(p);
            // The AM, PM and M signs are tried in that order with exact case; the first that
            // begins the rest of the text is consumed, and when none does the sign field is empty.
            for (const String* sign : {&FAMSign, &FPMSign, &FMSign}) {
                if (!sign->empty() && rest.starts_with(*sign)) {
                    p += sign->size();
                    break;
                }
            }
        } else {
            ++i;
            if (p < t.size()) ++p;
        }
        e.End = int(p) + 1;
        e.Start += FOffset;
        e.End += FOffset;
        // Literals have type 0 and are not kept as fields, though each still becomes Last.
        if (e.Type != 0) r.Fields.push_back(e);
        r.Last = e;
    }
    return r;
}

} // namespace zrk
