// SPDX-License-Identifier: MIT
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace zrk {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (the usual era-based algorithm).
Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) noexcept {
    // Shifts the year so it starts in March, putting any leap day last; for 1970-01-01 y becomes
    // 1969, the month term is 306, and the sum comes out at exactly 0.
    y -= m <= 2;
    const Int64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + Int64(doe) - 719468;
}

// Inverse of DaysFromCivil: days since 1970-01-01 give the year, a month in 1..12 and the day;
// 10957 gives 2000-01-01.
void CivilFromDays(Int64 z, int& y, int& m, int& d) noexcept {
    z += 719468;
    const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(Int64(yoe) + era * 400 + (m <= 2));
}

constexpr Int64 kUnixToSerial = 25569; // 1970-01-01 as a serial
constexpr Int64 kMinSerial = -693593;  // 0001-01-01
constexpr Int64 kMaxSerial = 2958465;  // 9999-12-31

// Splits a serial into whole days and milliseconds of the day; false when out of range.
bool Split(TDateTime dt, Int64& day, Int64& ms) noexcept {
    // NaN and infinities would make trunc and the Int64 casts meaningless, so they count as out of
    // range.
    if (!std::isfinite(dt)) return false;
    double whole = std::trunc(dt);
    if (whole < double(kMinSerial) || whole > double(kMaxSerial)) return false;
    day = Int64(whole);
    // The fraction's magnitude is the time, so -1.25 gives day -1 and 0.25 × 86400000 = 21600000
    // ms, which is 06:00.
    ms = Int64(std::nearbyint(std::fabs(dt - whole) * double(MSecsPerDay)));
    if (ms >= MSecsPerDay) { // rounded up to the next midnight
        ms = 0;
        // Moving away from zero keeps the sign rule: 5.9999999999 rounds to day 6 at 00:00, and a
        // negative serial steps one day further down.
        day += dt < 0 ? -1 : 1;
        if (day < kMinSerial || day > kMaxSerial) return false;
    }
    return true;
}

// Clock override read by Now(); atomic so SetNowFunc can run while other threads call Now.
std::atomic<TNowFunc> gNow{nullptr};

TDateTime SystemNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    time_t t = ts.tv_sec;
    localtime_r(&t, &local);
    // A leap second (tm_sec 60) is clamped because TryEncodeTime rejects 60 and EncodeDateTime
    // would throw; nanoseconds divided by a million fall in 0..999.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec > 59 ? 59 : local.tm_sec, int(ts.tv_nsec / 1000000));
}

// Zero-fills on the left up to width; a longer number stays whole, so Pad(7, 2) is "07" and
// Pad(2024, 2) is "2024".
String Pad(int v, int width) {
    String s = IntToStr(v);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), u'0');
    return s;
}

// The bounds are checked first so substr never reaches past the end; the comparison itself is
// SameText's.
bool StartsWithText(StringView s, size_t at, StringView what) {
    return at + what.size() <= s.size() && SameText(s.substr(at, what.size()), what);
}

// Expands one format string into out; FormatDateTime fills the decoded fields, dow in 1..7 and
// hasTime before calling Run.
struct Formatter {
    const TFormatSettings& fs;
    int y, mo, d, h, mi, s, ms, dow;
    bool hasTime;
    String out;

    static bool HasAmPm(StringView f) {
        for (size_t i = 0; i < f.size(); ++i) {
            char16_t c = f[i];
            // Quoted literal text is skipped so an "am/pm" inside quotes does not switch hours to
            // 12-hour form; an unclosed quote ends the scan.
            if (c == u'\'' || c == u'"') {
                size_t j = f.find(c, i + 1);
                if (j == StringView::npos) break;
                i = j;
                continue;
            }
            if (StartsWithText(f, i, u"ampm") || StartsWithText(f, i, u"am/pm") ||
                StartsWithText(f, i, u"a/p"))
                return true;
        }
        return false;
    }

    // True when the next field letter after position i is 's' (so "mm:ss" means minutes).
    static bool SecondsFollow(StringView f, size_t i) {
        // Non-letters such as ':' are passed over: after "mm" in "mm:ss" the next letter is 's'
        // (minutes), in "mm/dd" it is 'd' (month).
        for (; i < f.size(); ++i) {
            char16_t c = AsciiLower(f[i]);
            if (c == u's') return true;
            if (c >= u'a' && c <= u'z') return false;
        }
        return false;
    }

    void Run(StringView f, int depth) {
        // Depths 0, 1 and 2 expand; deeper calls add nothing.
        if (depth > 2) return; // settings formats that name each other
        // Decides for the whole string whether lowercase 'h' prints 1..12.
        const bool twelve = HasAmPm(f);
        bool afterHour = false;
        for (size_t i = 0; i < f.size();) {
            char16_t c = f[i];
            char16_t lc = AsciiLower(c);
            // run counts the same letter regardless of case, so "dD" is a two-letter day field.
            size_t run = 1;
            while (i + run < f.size() && AsciiLower(f[i + run]) == lc) ++run;
            if (c == u'\'' || c == u'"') {
                size_t j = f.find(c, i + 1);
                // An unclosed quote copies the rest of the string and moves i past the end, which
                // ends the loop.
                if (j == StringView::npos) j = f.size();
                out.append(f.substr(i + 1, j - i - 1));
                i = j + 1;
                continue;
            }
            if (lc == u'a') {
                if (StartsWithText(f, i, u"ampm")) {
                    // "ampm" prints the settings' AM or PM text; hours 0..11 count as AM.
                    out += h < 12 ? fs.TimeAMString : fs.TimePMString;
                    i += 4;
                } else if (StartsWithText(f, i, u"am/pm")) {
                    // "am/pm" copies the format's own letters, so "AM/PM" gives "AM" or "PM" and
                    // "am/pm" gives "am" or "pm".
                    String t = h < 12 ? String(f.substr(i, 2)) : String(f.substr(i + 3, 2));
                    out += t;
                    i += 5;
                } else if (StartsWithText(f, i, u"a/p")) {
                    out += h < 12 ? f[i] : f[i + 2];
                    i += 3;
                } else {
                    // An 'a' that starts none of the three markers is literal text.
                    out += c;
                    ++i;
                }
                continue;
            }
            bool field = true;
            switch (lc) {
            case u'd':
                // Day field by length: one or two letters give digits (5 is "5" or "05"), three
                // the short name, four the long name, five the short date format, six or more the
                // long date format; names are indexed by dow - 1.
                if (run <= 2)
                    out += Pad(d, int(run));
                else if (run == 3)
                    out += fs.ShortDayNames[size_t(dow - 1)];
                else if (run == 4)
                    out += fs.LongDayNames[size_t(dow - 1)];
                else if (run == 5)
                    Run(fs.ShortDateFormat, depth + 1);
                else
                    Run(fs.LongDateFormat, depth + 1);
                break;
            case u'y':
                // One or two letters give the last two digits (2024 is "24"); three or more give
                // four digits (year 5 is "0005").
                out += run <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
                break;
            case u'm':
                // 'm' means minutes right after an hour field (separators in between do not reset
                // afterHour) or when seconds follow; otherwise it is the month, with three letters
                // the short name and four or more the long name.
                if (afterHour || SecondsFollow(f, i + run)) {
                    out += Pad(mi, run >= 2 ? 2 : 1);
                } else if (run <= 2) {
                    out += Pad(mo, int(run));
                } else {
                    out += run == 3 ? fs.ShortMonthNames[size_t(mo - 1)] : fs.LongMonthNames[size_t(mo - 1)];
                }
                // Cleared so only the first 'm' run after an hour is forced to minutes.
                afterHour = false;
                break;
            case u'n':
                out += Pad(mi, run >= 2 ? 2 : 1);
                break;
            case u'h': {
                int hh = h;
                // Uppercase 'H' always prints 0..23; lowercase 'h' with an AM/PM marker prints 0
                // and 12 as 12, and 13 as 1.
                if (c == u'h' && twelve) hh = h % 12 == 0 ? 12 : h % 12;
                out += Pad(hh, run >= 2 ? 2 : 1);
                afterHour = true;
                break;
            }
            case u's':
                out += Pad(s, run >= 2 ? 2 : 1);
                break;
            case u'z':
                // "z" prints milliseconds unpadded; "zz" or longer pads to three digits, so 7
                // becomes "007".
                out += Pad(ms, run >= 2 ? 3 : 1);
                break;
            case u't':
                // "t" is the short time format, "tt" or longer the long one.
                Run(run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, depth + 1);
                break;
            case u'c':
                Run(fs.ShortDateFormat, depth + 1);
                // The time is left out when every time field is zero, so midnight prints as the
                // date alone.
                if (hasTime) {
                    out += u' ';
                    Run(fs.LongTimeFormat, depth + 1);
                }
                break;
            default:
                field = false;
            }
            if (field) {
                // Any other field ends the hour context, so in "hh dd mm" the "mm" is a month.
                if (lc != u'h' && lc != u'm') afterHour = false;
                i += run;
                continue;
            }
            // Outside fields, '/' and ':' become the settings' separators and everything else is
            // copied unchanged.
            if (c == u'/')
                out += fs.DateSeparator;
            else if (c == u':')
                out += fs.TimeSeparator;
            else
                out += c;
            ++i;
        }
    }
};

// --- Parsing ---------------------------------------------------------------------------

struct Scanner {
    // Cursor for the parsers; each reader skips spaces first, and Char and Text move past their
    // token only when it matches.
    StringView s;
    size_t pos = 0;

    // Only the space character counts as blank; a tab ends the skip.
    void Blanks() {
        while (pos < s.size() && s[pos] == u' ') ++pos;
    }
    bool Number(int& v, int& digits) {
        Blanks();
        v = 0, digits = 0;
        // At most nine digits are read, so v stays below 1,000,000,000 and cannot overflow an int;
        // a tenth digit is left unread for the next step.
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && digits < 9) {
            v = v * 10 + (s[pos++] - u'0');
            ++digits;
        }
        return digits > 0;
    }
    bool Char(char16_t c) {
        Blanks();
        if (pos < s.size() && s[pos] == c) return ++pos, true;
        return false;
    }
    bool Text(StringView t) {
        Blanks();
        // An empty t never matches, so an empty AM or PM setting is ignored rather than matching
        // everywhere.
        if (!t.empty() && StartsWithText(s, pos, t)) return pos += t.size(), true;
        return false;
    }
    bool AtEnd() {
        Blanks();
        return pos >= s.size();
    }
};

// Order of day, month and year in the short date format: "DMY", "MDY" or "YMD".
String DateOrder(StringView f) {
    // Takes the first D, M and Y outside quotes, in any case: "dd/mm/yyyy" gives "DMY" and
    // "yyyy-MM-dd" gives "YMD".
    String order;
    for (size_t i = 0; i < f.size() && order.size() < 3; ++i) {
        char16_t c = f[i];
        if (c == u'\'' || c == u'"') {
            size_t j = f.find(c, i + 1);
            if (j == StringView::npos) break;
            i = j;
            continue;
        }
        char16_t u = AsciiUpper(c);
        if ((u == u'D' || u == u'M' || u == u'Y') && order.find(u) == String::npos) order += u;
    }
    // A format lacking any of the three falls back to month-day-year.
    if (order.size() != 3) return u"MDY";
    return order;
}

bool ScanDate(Scanner& sc, TDateTime& out) {
    const TFormatSettings& fs = FormatSettings();
    int n[3], len[3], count = 0;
    for (; count < 3; ++count) {
        // Numbers must be joined by DateSeparator; a missing separator stops after one or two
        // numbers and leaves pos for the caller.
        if (count > 0 && !sc.Char(fs.DateSeparator)) break;
        if (!sc.Number(n[count], len[count])) return false;
    }
    // A single number is not a date.
    if (count < 2) return false;
    const String order = DateOrder(fs.ShortDateFormat);
    int y = -1, m = 0, d = 0, yLen = 4;
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order[size_t(k)] == u'Y')
                y = n[k], yLen = len[k];
            else if (order[size_t(k)] == u'M')
                m = n[k];
            else
                d = n[k];
        }
    } else {
        // Two numbers: day and month in the order they appear, this year.
        String dm = order;
        // Under "DMY" the two numbers read as day then month; under "MDY" or "YMD" as month then
        // day.
        dm.erase(dm.find(u'Y'), 1);
        m = dm[0] == u'M' ? n[0] : n[1];
        d = dm[0] == u'M' ? n[1] : n[0];
    }
    // y is still -1 only when two numbers were read; the year then comes from Date(), which
    // follows any injected clock.
    if (y < 0) {
        int cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        y = cy;
    } else if (yLen <= 2) {
        int cy, cm, cd;
        DecodeDate(Date(), cy, cm, cd);
        // Two-digit years land at or after base: with 2024 and a window of 50, base is 1974, so
        // "30" becomes 1930 and then 2030 while "80" stays 1980; a window of 0 keeps the current
        // century, so "99" is 2099.
        const int base = cy - fs.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    // Range errors such as month 13, 30 February or year 0 are left to TryEncodeDate.
    return TryEncodeDate(y, m, d, out);
}

bool ScanTime(Scanner& sc, TDateTime& out) {
    const TFormatSettings& fs = FormatSettings();
    int h, mi = 0, s = 0, ms = 0, len;
    if (!sc.Number(h, len)) return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(mi, len)) return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, len)) return false;
            // The fraction takes the settings' decimal separator or '.', up to three digits scaled
            // to milliseconds: ".5" is 500, ".05" is 50; four digits fail.
            if (sc.Char(fs.DecimalSeparator) || sc.Char(u'.')) {
                if (!sc.Number(ms, len) || len > 3) return false;
                for (; len < 3; ++len) ms *= 10;
            }
        }
    }
    int half = -1; // 0 = AM, 1 = PM
    // The settings' texts are tried before the literal "AM" and "PM", and AM before PM.
    if (sc.Text(fs.TimeAMString) || sc.Text(u"AM"))
        half = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(u"PM"))
        half = 1;
    if (half >= 0) {
        if (h < 1 || h > 12) return false;
        // With a marker the hour must be 1..12: 12 AM is 0, 12 PM is 12, 1 PM is 13; without one
        // TryEncodeTime allows 0..23.
        h = h % 12 + (half ? 12 : 0);
    }
    return TryEncodeTime(h, mi, s, ms, out);
}

// Raises EConvertError as "'<text>' is not a valid <what>".
[[noreturn]] void Bad(StringView s, const char16_t* what) {
    throw EConvertError(u"'" + String(s) + u"' is not a valid " + what);
}

} // namespace

// 1900 is not a leap year; 2000 is.
bool IsLeapYear(int y) noexcept {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) noexcept {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool TryEncodeDate(int y, int m, int d, TDateTime& out) noexcept {
    // Years 1..9999 match the serial range that Split accepts.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    // Days since 1970 plus the 1970 serial: 2000-01-01 is 10957 + 25569 = 36526.
    out = TDateTime(DaysFromCivil(y, unsigned(m), unsigned(d)) + kUnixToSerial);
    return true;
}

bool TryEncodeTime(int h, int m, int s, int ms, TDateTime& out) noexcept {
    if (h < 0 || h >= 24 || m < 0 || m >= 60 || s < 0 || s >= 60 || ms < 0 || ms >= 1000) return false;
    // Milliseconds of the day over 86400000: 06:00 is 21600000, giving 0.25; the largest,
    // 86399999, fits in an int.
    out = TDateTime(((h * 60 + m) * 60 + s) * 1000 + ms) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int y, int m, int d) {
    TDateTime r;
    if (!TryEncodeDate(y, m, d, r)) throw EConvertError(u"Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int h, int m, int s, int ms) {
    TDateTime r;
    if (!TryEncodeTime(h, m, s, ms, r)) throw EConvertError(u"Invalid argument to time encode");
    return r;
}

TDateTime CombineDateTime(TDateTime date, TDateTime time) noexcept {
    // The time's magnitude moves away from zero, so date -1 with time 0.25 gives -1.25; serial 0
    // counts as positive.
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

TDateTime EncodeDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    return CombineDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms));
}

void DecodeDateTime(TDateTime dt, int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms) noexcept {
    Int64 day, msec;
    // Out-of-range or NaN serials zero every field, which FormatDateTime detects through y == 0.
    if (!Split(dt, day, msec)) {
        y = mo = d = h = mi = s = ms = 0;
        return;
    }
    CivilFromDays(day - kUnixToSerial, y, mo, d);
    // 21600000 ms splits into 6 h, 0 min, 0 s and 0 ms.
    ms = int(msec % 1000);
    s = int(msec / 1000 % 60);
    mi = int(msec / 60000 % 60);
    h = int(msec / 3600000);
}

void DecodeDate(TDateTime dt, int& y, int& m, int& d) noexcept {
    int h, mi, s, ms;
    DecodeDateTime(dt, y, m, d, h, mi, s, ms);
}

void DecodeTime(TDateTime dt, int& h, int& m, int& s, int& ms) noexcept {
    int y, mo, d;
    DecodeDateTime(dt, y, mo, d, h, m, s, ms);
}

int DayOfWeek(TDateTime dt) noexcept {
    Int64 day, ms;
    // Out-of-range serials give 0. The + 7 folds negative remainders: serial -1 gives ((-2 % 7) +
    // 7) % 7 = 5, so 6, a Friday.
    if (!Split(dt, day, ms)) return 0;
    // Serial 1 (1899-12-31) was a Sunday.
    return int(((day - 1) % 7 + 7) % 7) + 1;
}

// Truncating toward zero keeps the day of a negative serial: -1.25 gives -1.
TDateTime DateOf(TDateTime dt) noexcept {
    return std::trunc(dt);
}
// -1.25 gives 0.25, matching the sign rule of CombineDateTime.
TDateTime TimeOf(TDateTime dt) noexcept {
    return std::fabs(dt - std::trunc(dt));
}

void SetNowFunc(TNowFunc f) noexcept {
    gNow.store(f);
}

TDateTime Now() {
    // The pointer is read once, so a concurrent SetNowFunc cannot null it between the test and the
    // call.
    TNowFunc f = gNow.load();
    return f ? f() : SystemNow();
}
TDateTime Date() {
    return DateOf(Now());
}
TDateTime Time() {
    return TimeOf(Now());
}

String FormatDateTime(StringView format, TDateTime dt) {
    // dow starts at 1 and hasTime at false; DecodeDateTime then overwrites the zeros.
    Formatter f{FormatSettings(), 0, 0, 0, 0, 0, 0, 0, 1, false, {}};
    DecodeDateTime(dt, f.y, f.mo, f.d, f.h, f.mi, f.s, f.ms);
    if (f.y == 0) f.y = f.mo = f.d = 1; // undecodable: keep the name tables in range
    f.dow = DayOfWeek(dt);
    if (f.dow == 0) f.dow = 1;
    f.hasTime = f.h || f.mi || f.s || f.ms;
    f.Run(format, 0);
    return f.out;
}

// "ddddd" expands to ShortDateFormat through the day field's five-letter case; "tt" and "c" below
// work the same way.
String DateToStr(TDateTime dt) {
    return FormatDateTime(u"ddddd", dt);
}
String TimeToStr(TDateTime dt) {
    return FormatDateTime(u"tt", dt);
}
String DateTimeToStr(TDateTime dt) {
    return FormatDateTime(u"c", dt);
}

bool TryStrToDate(StringView s, TDateTime& out) {
    Scanner sc{s};
    // Trailing spaces are allowed; any other leftover fails.
    return ScanDate(sc, out) && sc.AtEnd();
}

bool TryStrToTime(StringView s, TDateTime& out) {
    Scanner sc{s};
    return ScanTime(sc, out) && sc.AtEnd();
}

bool TryStrToDateTime(StringView s, TDateTime& out) {
    Scanner sc{s};
    // time starts at 0, so a date alone parses as midnight.
    TDateTime date, time = 0;
    // A failed ScanDate may already have consumed input, so the scan restarts from the beginning;
    // "13:05" reads 13 as a lone number and fails as a date.
    if (!ScanDate(sc, date)) {
        // A time alone is a time on day 0.
        sc = Scanner{s};
        return ScanTime(sc, out) && sc.AtEnd();
    }
    // After the date, anything left must be a time, itself followed only by spaces.
    if (!sc.AtEnd() && !ScanTime(sc, time)) return false;
    if (!sc.AtEnd()) return false;
    out = CombineDateTime(date, time);
    return true;
}

TDateTime StrToDate(StringView s) {
    TDateTime r;
    if (!TryStrToDate(s, r)) Bad(s, u"date");
    return r;
}

TDateTime StrToTime(StringView s) {
    TDateTime r;
    if (!TryStrToTime(s, r)) Bad(s, u"time");
    return r;
}

TDateTime StrToDateTime(StringView s) {
    TDateTime r;
    if (!TryStrToDateTime(s, r)) Bad(s, u"date and time");
    return r;
}

} // namespace zrk
