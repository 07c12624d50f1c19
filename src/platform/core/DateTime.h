// SPDX-License-Identifier: MIT
// TDateTime helpers.  A TDateTime (Types.h) is a double of days since 1899-12-30: 2 is
// 1900-01-01, 36526 is 2000-01-01.  The fraction is the time of day; for negative serials
// it is |fraction| (-1.25 is 1899-12-29 06:00).  Years run from 1 to 9999.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;

bool IsLeapYear(int year) noexcept;
int DaysInMonth(int year, int month) noexcept; // 0 for a month outside 1..12

// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out) noexcept;
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) noexcept;
// Date plus time, following the sign rule above.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
TDateTime CombineDateTime(TDateTime date, TDateTime time) noexcept;

// Values outside 0001-01-01 .. 9999-12-31 (or NaN) decode to all zeros.  The time is
// rounded to the millisecond; a round-up to midnight moves to the next day.
void DecodeDate(TDateTime dt, int& year, int& month, int& day) noexcept;
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) noexcept;
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) noexcept;
int DayOfWeek(TDateTime dt) noexcept;    // 1 = Sunday .. 7 = Saturday
TDateTime DateOf(TDateTime dt) noexcept; // the date part (Trunc)
TDateTime TimeOf(TDateTime dt) noexcept; // |fraction|

// Now/Date/Time read the clock; tests inject one with SetNowFunc (nullptr restores the
// system's local time).
using TNowFunc = TDateTime (*)();
void SetNowFunc(TNowFunc f) noexcept;
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Text, in the live format settings (FormatSettings.h describes the format letters).
// DateToStr uses ShortDateFormat, TimeToStr LongTimeFormat; DateTimeToStr is the date,
// " " and the time, with the time left out at midnight.
String FormatDateTime(StringView format, TDateTime dt);
String DateToStr(TDateTime dt);
String TimeToStr(TDateTime dt);
String DateTimeToStr(TDateTime dt);

// Parsing: numbers in ShortDateFormat's day/month/year order separated by DateSeparator
// (a missing year is the current one; two-digit years follow TwoDigitYearCenturyWindow);
// times as h[:m[:s[.zzz]]] with TimeSeparator and an optional AM/PM text.  Failures raise
// EConvertError "'%s' is not a valid date" / "... time" / "... date and time".
TDateTime StrToDate(StringView s);
TDateTime StrToTime(StringView s);
TDateTime StrToDateTime(StringView s);
bool TryStrToDate(StringView s, TDateTime& out);
bool TryStrToTime(StringView s, TDateTime& out);
bool TryStrToDateTime(StringView s, TDateTime& out);

} // namespace zrk
