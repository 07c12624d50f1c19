// SPDX-License-Identifier: MIT
#include "edits/ZRKDateTimeFieldEditor.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

#include <algorithm>

namespace zrk {

namespace {

// Seconds in one day; StepTime wraps the time of day at this value.
constexpr int kSecondsPerDay = 24 * 60 * 60;
// The AM/PM field steps only from 00:59 on: below that a step back would leave the day.
constexpr int kFirstSignStep = 59 * 60;

// Strips spaces only, at both ends.
String Trimmed(StringView s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return String(s.substr(a, b - a));
}

// Positions are 1-based with `end` exclusive, and both are clamped to the text. Example: Slice of
// "12:30" from 1 to 3 gives "12"; an end before the start gives an empty view.
StringView Slice(StringView s, int start, int end) {
    const size_t a = size_t(std::clamp(start - 1, 0, int(s.size())));
    const size_t b = size_t(std::clamp(end - 1, int(a), int(s.size())));
    return s.substr(a, b - a);
}

} // namespace

// Clears the typing state: the count of keys typed into the current field, the accumulated month
// number, and the padded-space flag.
void TZRKDateTimeFieldEditor::ResetTyping() noexcept {
    FDep = 0;
    FDepHelp = 0;
    FDepSpc = false;
}

int TZRKDateTimeFieldEditor::DateLength(StringView text) const {
    return FKind == TZRKDateTimeKind::dtkDateTime ? FDate.DateLength(text) : 0;
}

// Date-only text is never in the time part and time-only text always is. With `strict`, a caret
// exactly at the date length still counts as date.
bool TZRKDateTimeFieldEditor::InTimePart(StringView text, int caret, bool strict) const {
    switch (FKind) {
    case TZRKDateTimeKind::dtkDate:
        return false;
    case TZRKDateTimeKind::dtkTime:
        return true;
    case TZRKDateTimeKind::dtkDateTime:
        break;
    }
    const int l = FDate.DateLength(text);
    return strict ? caret > l : caret >= l;
}

// Each time-format call is wrapped in a TZRKTimeOffsetScope with this value.
int TZRKDateTimeFieldEditor::TimeOffset(StringView text) const {
    // Time-format calls on a date-time text see the time part only.
    return FKind == TZRKDateTimeKind::dtkDateTime ? FDate.DateLength(text) : FTime.Offset();
}

// Moves through the date fields first. When the date format cannot move the caret, the move
// continues in the time part.
int TZRKDateTimeFieldEditor::NextEditChar(StringView text, int caret) {
    ResetTyping();
    if (FKind == TZRKDateTimeKind::dtkDate) return FDate.NextEditPos(caret, text);
    if (FKind == TZRKDateTimeKind::dtkDateTime && caret < FDate.DateLength(text)) {
        const int r = FDate.NextEditPos(caret, text);
        if (r != caret) return r;
    }
    TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
    return FTime.NextEditPos(caret, text);
}

int TZRKDateTimeFieldEditor::PrevEditChar(StringView text, int caret) {
    ResetTyping();
    if (FKind == TZRKDateTimeKind::dtkTime) return FTime.PrevEditPos(caret, text);
    if (FKind == TZRKDateTimeKind::dtkDateTime && caret > FDate.DateLength(text)) {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
        const int r = FTime.PrevEditPos(caret, text);
        if (r != caret) return r;
    }
    return FDate.PrevEditPos(caret, text);
}

int TZRKDateTimeFieldEditor::NearEditPos(StringView text, int caret) const {
    if (!InTimePart(text, caret, false)) return FDate.NearEditPos(caret, text);
    TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
    return FTime.NearEditPos(caret, text);
}

int TZRKDateTimeFieldEditor::FieldType(StringView text, int caret) const {
    if (!InTimePart(text, caret, false)) return FDate.CurrentType(caret, text);
    TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
    return FTime.CurrentType(caret, text);
}

// Adds one when the last key left a field padded with a space. The result is clamped so the
// selection never runs past the end; at caret 10 of 10 units, the length is at most 1.
int TZRKDateTimeFieldEditor::FieldSelLength(StringView text, int caret) const {
    int n = 0;
    if (!InTimePart(text, caret, false)) {
        n = FDate.CurrentLength(caret, text);
    } else {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
        n = FTime.CurrentLength(caret, text);
    }
    if (FDepSpc) ++n;
    return std::clamp(n, 0, std::max(int(text.size()) - caret + 1, 0));
}

// In the long fields the caret stays put until four keys are typed; in every other field it moves
// to the nearest edit position.
int TZRKDateTimeFieldEditor::CaretAfterChange(StringView text, int caret) const {
    const bool time = InTimePart(text, caret, false);
    const int type = FieldType(text, caret);
    const bool longField = time ? (type == 21 || type == 22) : (type >= 21 && type <= 24);
    if (FDep < 4 && longField) return caret;
    return NearEditPos(text, caret);
}

// Two-digit fields only; anything else returns false. With one digit already typed, `one` decides
// whether ch may follow it; with two digits, `two` decides whether to shift left and append.
// Example: day "3" then '5' is rejected, so the field becomes "5 " and FDepSpc is set. Hour "12"
// then '3' becomes "23".
bool TZRKDateTimeFieldEditor::TypeDigit(int type, bool time, String& t, char16_t ch) {
    enum { kDay, kMonth, kHour, kMinute } rule;
    if (!time && (type == 1 || type == 2))
        rule = kDay;
    else if (!time && (type == 11 || type == 12))
        rule = kMonth;
    else if (time && (type == 1 || type == 2))
        rule = kHour;
    else if (time && (type == 11 || type == 12 || type == 21 || type == 22))
        rule = kMinute;
    else
        return false;
    bool one = false, two = false;
    if (t.size() == 1) {
        const char16_t a = t[0];
        switch (rule) {
        case kDay:
            one = a <= u'2' || (a == u'3' && ch < u'2');
            break;
        case kMonth:
            one = a <= u'0' || (a == u'1' && ch <= u'2');
            break;
        case kHour:
            one = a < u'2' || (a == u'2' && ch < u'4');
            break;
        case kMinute:
            one = a <= u'5';
            break;
        }
    } else if (t.size() == 2) {
        const char16_t a = t[0], b = t[1];
        switch (rule) {
        case kDay:
            two = b <= u'2' || (b == u'3' && (ch == u'0' || ch == u'1'));
            break;
        case kMonth:
            two = a == u'0' && b < u'2' && ch <= u'2';
            break;
        case kHour:
            two = b < u'2' || (b == u'2' && ch <= u'3');
            break;
        case kMinute:
            two = a == u'0' && b <= u'5';
            break;
        }
    }
    if (one) {
        t += ch;
    } else if (two) {
        t = String{t[1], ch};
    } else {
        t = String{ch, u' '};
        FDepSpc = true;
    }
    return true;
}

TZRKFieldEditResult TZRKDateTimeFieldEditor::TypeChar(StringView text, int selStart, int selLength,
                                                      char16_t ch) {
    TZRKFieldEditResult r;
    r.Text = String(text);
    r.SelStart = selStart;
    r.SelLength = selLength;
    const bool time = InTimePart(text, selStart, true);
    const TFormatSettings& fs = FormatSettings();
    // A separator key jumps to the next field and selects it.
    if (ch == (time ? fs.TimeSeparator : fs.DateSeparator)) {
        r.Handled = true;
        r.SelStart = NextEditChar(text, selStart);
        r.SelLength = FieldSelLength(text, r.SelStart);
        return r;
    }
    if (ch < u'0' || ch > u'9') {
        r.Handled = true; // ignored
        return r;
    }
    int field = 0;
    TZRKPatInfo info;
    if (time) {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
        field = FTime.GetPattern(selStart, text);
        if (field > 0) info = FTime.PatInfo(field, text);
    } else {
        field = FDate.GetPattern(selStart, text);
        if (field > 0) info = FDate.PatInfo(field, text);
    }
    // With no field under the caret, the result goes back unhandled, so the caller's default
    // editing applies.
    if (field <= 0) return r; // the plain editor's
    const int type = info.Type;
    String t = Trimmed(Slice(text, info.Start, info.End));
    // The typing state is saved so a rejected key can restore it.
    const int saved[3] = {FDep, FDepHelp, int(FDepSpc)};
    FDepSpc = false;
    ++FDep;
    if (FDep == 1) t.clear();
    const int digit = ch - u'0';
    if (!time && (type == 13 || type == 14)) {
        if (FDep == 3) FDep = 1;
        if (FDep == 1) FDepHelp = 0;
        // Month names take the number typed so far: a second key after '1' gives 10 plus the
        // digit, and a third key starts again. The result is clamped to 1..12, so '1' then '5'
        // gives 12 and '0' gives 1.
        FDepHelp = FDepHelp == 1 ? 10 + digit : digit;
        const int month = std::clamp(FDepHelp, 1, 12);
        t = type == 13 ? fs.ShortMonthNames[size_t(month - 1)] : fs.LongMonthNames[size_t(month - 1)];
    } else if (!time && type >= 21 && type <= 24) {
        // These fields take up to four digits, then start again with the new key.
        if (t.size() > 3) {
            FDep = 1;
            t = String(1, ch);
        } else {
            t += ch;
        }
    } else if (!TypeDigit(type, time, t, ch)) {
        // A weekday name or the AM/PM sign: not typed field by field.
        FDep = saved[0];
        FDepHelp = saved[1];
        FDepSpc = saved[2] != 0;
        return r;
    }
    r.Handled = true;
    // The selection is clamped into the text before the typed field replaces it.
    const size_t a = size_t(std::clamp(selStart - 1, 0, int(text.size())));
    const size_t n = size_t(std::clamp(selLength, 0, int(text.size() - a)));
    r.Text.replace(a, n, t);
    int caret = 0;
    // The field is found again in the new text, because a month name can change the field's width.
    if (time) {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(r.Text));
        caret = FTime.PatInfo(field, r.Text).Start;
    } else {
        caret = FDate.PatInfo(field, r.Text).Start;
    }
    r.SelStart = CaretAfterChange(r.Text, caret);
    r.SelLength = FieldSelLength(r.Text, r.SelStart);
    return r;
}

TZRKFieldEditResult TZRKDateTimeFieldEditor::Step(StringView text, int caret, int n) {
    // The typing state is reset, so a step is never merged with digits typed before it.
    ResetTyping();
    if (InTimePart(text, caret, false)) return StepTime(text, caret, n);
    return StepDate(text, caret, n);
}

TZRKFieldEditResult TZRKDateTimeFieldEditor::StepDate(StringView text, int caret, int n) {
    TZRKFieldEditResult r;
    r.Text = String(text);
    r.SelStart = caret;
    r.SelLength = FieldSelLength(text, caret);
    const int field = FDate.GetPattern(caret, text);
    if (field <= 0) return r;
    const int type = FDate.PatInfo(field, text).Type;
    const bool dateTime = FKind == TZRKDateTimeKind::dtkDateTime;
    const int l = dateTime ? FDate.DateLength(text) : int(text.size()) + 1;
    const StringView datePart = text.substr(0, size_t(std::clamp(l - 1, 0, int(text.size()))));
    int y = 0, m = 0, d = 0;
    DecodeDate(FDate.StrToDate(datePart), y, m, d);
    TDateTime next = 0;
    bool ok = false;
    // A day step is plain date arithmetic, so it carries over into months and years.
    if (type == 1 || type == 2) {
        int y2 = 0, m2 = 0, d2 = 0;
        next = FDate.StrToDate(datePart) + n;
        DecodeDate(next, y2, m2, d2);
        ok = y2 != 0; // outside the calendar's years
    } else if (type >= 11 && type <= 14) {
        // Months are counted from year 0, and the day is clamped to the target month: day 31
        // stepped into a 30-day month becomes 30. Stepping a year can fail in TryEncodeDate and
        // then sets ValidationError.
        int months = y * 12 + (m - 1) + n;
        if (months < 0) months = -1; // before year 0: no date
        y = months / 12;
        m = months % 12 + 1;
        d = std::min(d, TZRKDateFormat::LastMonthDay(y, m));
        ok = months >= 0 && TryEncodeDate(y, m, d, next);
    } else if (type >= 21 && type <= 24) {
        ok = TryEncodeDate(y + n, m, d, next);
    } else {
        return r;
    }
    r.Handled = true;
    if (!ok) {
        r.ValidationError = true;
        return r;
    }
    r.Text = FDate.DateToStr(next);
    if (dateTime) {
        // In date-time text, the time part is kept after a single space.
        StringView rest = text.substr(datePart.size());
        if (!rest.empty() && rest[0] == u' ') rest.remove_prefix(1);
        r.Text += u' ';
        r.Text += rest;
    }
    r.SelStart = FDate.PatInfo(field, r.Text).Start;
    r.SelLength = FieldSelLength(r.Text, r.SelStart);
    return r;
}

TZRKFieldEditResult TZRKDateTimeFieldEditor::StepTime(StringView text, int caret, int n) {
    TZRKFieldEditResult r;
    r.Text = String(text);
    r.SelStart = caret;
    r.SelLength = FieldSelLength(text, caret);
    int field = 0, secs = 0;
    TZRKPatInfo info;
    TDateTime value = 0;
    {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(text));
        field = FTime.GetPattern(caret, text);
        if (field <= 0) return r;
        info = FTime.PatInfo(field, text);
        // Text that does not parse as a time is handled as a validation error.
        try {
            value = FTime.StrToTime(text);
        } catch (const EConvertError&) {
            r.Handled = true;
            r.ValidationError = true;
            return r;
        }
    }
    int h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(value, h, mi, s, ms);
    secs = (h * 60 + mi) * 60 + s;
    const Int64 step = n;
    Int64 next = secs;
    switch (info.Type) {
    case 1:
    case 2:
        next += step * 3600;
        break;
    case 11:
    case 12:
        next += step * 60;
        break;
    case 21:
    case 22:
        next += step;
        break;
    case 31:
        if (secs < kFirstSignStep) return r;
        // The AM sign adds 12 hours and any other sign subtracts 12.
        next += Slice(text, info.Start, info.End) == StringView(FTime.AMSign()) ? 12 * 3600 : -12 * 3600;
        break;
    default:
        return r;
    }
    r.Handled = true;
    Int64 days = 0;
    // Going back past midnight wraps the time and keeps the date: 00:30 minus one hour gives
    // -1800, then 84600, which is 23:30. Going forward past midnight counts the days, and in
    // date-time mode the date advances by them.
    if (next < 0) {
        next = next % kSecondsPerDay + kSecondsPerDay; // back past midnight, same date
        next %= kSecondsPerDay;
    } else {
        days = next / kSecondsPerDay;
        next %= kSecondsPerDay;
    }
    // Milliseconds are dropped.
    const String timeText = FTime.TimeToStr(int(next / 3600), int(next / 60 % 60), int(next % 60));
    if (FKind == TZRKDateTimeKind::dtkDateTime) {
        const int l = FDate.DateLength(text);
        const StringView datePart = text.substr(0, size_t(std::clamp(l - 1, 0, int(text.size()))));
        r.Text = days != 0 ? FDate.DateToStr(FDate.StrToDate(datePart) + double(days)) : String(datePart);
        r.Text += u' ';
        r.Text += timeText;
    } else {
        r.Text = timeText;
    }
    {
        TZRKTimeOffsetScope scope(FTime, TimeOffset(r.Text));
        r.SelStart = FTime.PatInfo(field, r.Text).Start;
    }
    r.SelLength = FieldSelLength(r.Text, r.SelStart);
    return r;
}

} // namespace zrk
