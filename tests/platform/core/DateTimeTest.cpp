// SPDX-License-Identifier: MIT
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zrk;

namespace {
// The instant Now returns while FixedNow is installed; SetUp sets it anew for each test.
TDateTime gFixedNow = 0;
TDateTime FixedNow() {
    return gFixedNow;
}

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset both here and in TearDown, so tests that change separators or formats cannot leak
        // into others.
        ResetFormatSettings();
        gFixedNow = EncodeDateTime(2026, 3, 15, 10, 20, 30, 400); // a Sunday
        SetNowFunc(&FixedNow);
    }
    void TearDown() override {
        // A null function restores the system clock.
        SetNowFunc(nullptr);
        ResetFormatSettings();
    }
};
} // namespace

// Serial 0 is 1899-12-30 and day numbers run from 1 for Sunday to 7 for Saturday. 1900-03-01 is
// 61: 2 for Jan 1, plus 31 days to Feb 1 (33), plus 28 days because 1900 is not a leap year.
TEST_F(DateTimeTest, SerialsMatchTheCalendar) {
    struct Case {
        int y, m, d;
        double serial;
        int dow;
    } cases[] = {
        {1899, 12, 30, 0, 7},   {1899, 12, 31, 1, 1},    {1900, 1, 1, 2, 2},    {1900, 3, 1, 61, 5},
        {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
        {1899, 12, 29, -1, 6},  {1970, 1, 1, 25569, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        // Dates are packed as yyyymmdd, so one assertion compares all three parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
        // Adding 0.75 of a day shows the time part does not change the weekday.
        EXPECT_EQ(DayOfWeek(CombineDateTime(c.serial, 0.75)), c.dow) << c.serial;
    }
}

TEST_F(DateTimeTest, EncodeRejectsImpossibleValues) {
    const int dates[][3] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 4, 31}, {2000, 13, 1},
                            {2000, 0, 1},  {2000, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (const auto& d : dates)
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError) << d[0] << d[1] << d[2];
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    const int times[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : times) EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError);
    // Times are fractions of a day: noon is 0.5 and 6:00 is 0.25.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    try {
        EncodeDate(2001, 2, 29);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Invalid argument to date encode");
    }
}

TEST_F(DateTimeTest, DecodeTimeAndNegativeSerials) {
    int h, m, s, ms, y, mo, d;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, m, s, ms);
    EXPECT_EQ((h * 100 + m) * 100 + s, 235959);
    EXPECT_EQ(ms, 999);
    // The fraction counts away from zero for negative serials: -1.25 is 1899-12-29 06:00.
    DecodeDateTime(-1.25, y, mo, d, h, m, s, ms);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    // Encoding gives back the same negative serial, so the sign rule holds both ways.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    // A time that rounds up to midnight moves to the next day.
    DecodeDateTime(36526 + 0.9999999999, y, mo, d, h, m, s, ms);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20000102);
    EXPECT_EQ(h + m + s + ms, 0);
    // NaN decodes to all zeros. 3e6 lies past 9999-12-31 (serial 2958465) and gives year 0.
    DecodeDate(NAN, y, mo, d);
    EXPECT_EQ(y + mo + d, 0);
    DecodeDate(3e6, y, mo, d);
    EXPECT_EQ(y, 0);
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2023, m), lengths[m - 1]);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // An impossible month yields 0 rather than throwing.
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
}

TEST_F(DateTimeTest, ClockIsInjectable) {
    EXPECT_EQ(Now(), gFixedNow);
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 15));
    // Half a millisecond expressed as a fraction of a day is the tolerance.
    EXPECT_NEAR(Time(), EncodeTime(10, 20, 30, 400), 0.5 / MSecsPerDay);
    SetNowFunc(nullptr);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1)); // the system clock again
}

TEST_F(DateTimeTest, FormatLetters) {
    // The cases show m is month alone or after d, and minutes after h. Upper-case H and MM format
    // like their lower-case forms here.
    const TDateTime dt = EncodeDateTime(2005, 7, 4, 15, 6, 9, 42); // a Monday
    struct Case {
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {u"d/m/yy", u"4/7/05"},
        {u"dd.MM.yyyy", u"04.07.2005"},
        {u"ddd dddd", u"Mon Monday"},
        {u"mmm MMMM", u"Jul July"},
        {u"h:mm:ss", u"15:06:09"},
        {u"hh:nn AMPM", u"03:06 PM"},
        {u"h:mm am/pm", u"3:06 pm"},
        {u"H:mm a/p", u"15:06 p"},
        {u"mm:ss.zzz", u"06:09.042"},
        {u"'day' d", u"day 4"},
        {u"\"h\"h", u"h15"},
        {u"ddddd", u"7/4/2005"},
        {u"dddddd", u"Monday, July 4, 2005"},
        {u"t", u"3:06 PM"},
        {u"tt", u"3:06:09 PM"},
        {u"c", u"7/4/2005 3:06:09 PM"},
        {u"yyyy-MM-dd", u"2005-07-04"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt), c.text) << StringToUtf8(c.format);
    // The separators replace '/' and ':' in the format, giving "4.7 15.06".
    FormatSettings().DateSeparator = u'.';
    FormatSettings().TimeSeparator = u'.';
    EXPECT_EQ(FormatDateTime(u"d/M h:mm", dt), u"4.7 15.06");
}

TEST_F(DateTimeTest, DefaultTextForms) {
    EXPECT_EQ(DateToStr(36526), u"1/1/2000");
    EXPECT_EQ(TimeToStr(0.5), u"12:00:00 PM");
    EXPECT_EQ(TimeToStr(0), u"12:00:00 AM");
    EXPECT_EQ(DateTimeToStr(36526.75), u"1/1/2000 6:00:00 PM");
    // At exactly midnight the time part is left out.
    EXPECT_EQ(DateTimeToStr(36526), u"1/1/2000"); // midnight: no time
    TFormatSettings& fs = FormatSettings();
    fs.ShortDateFormat = u"dd/MM/yyyy";
    fs.DateSeparator = u'.';
    fs.LongTimeFormat = u"HH:mm:ss";
    // ShortDateFormat, the date separator and LongTimeFormat all feed DateTimeToStr.
    EXPECT_EQ(DateTimeToStr(36526.75), u"01.01.2000 18:00:00");
}

TEST_F(DateTimeTest, ParsingFollowsTheSettings) {
    EXPECT_EQ(StrToDate(u"1/2/2000"), EncodeDate(2000, 1, 2));
    EXPECT_EQ(StrToDate(u" 12/31/1999 "), EncodeDate(1999, 12, 31));
    // A missing year comes from the fixed clock, 2026.
    EXPECT_EQ(StrToDate(u"3/4"), EncodeDate(2026, 3, 4)); // this year
    // Two-digit years: window 50 from 2026 puts 76..99 in the 1900s and 00..75 in the 2000s.
    EXPECT_EQ(StrToDate(u"1/1/05"), EncodeDate(2005, 1, 1));
    EXPECT_EQ(StrToDate(u"1/1/80"), EncodeDate(1980, 1, 1));
    EXPECT_EQ(StrToDate(u"1/1/75"), EncodeDate(2075, 1, 1));
    EXPECT_EQ(StrToTime(u"3:04 PM"), EncodeTime(15, 4, 0, 0));
    // 12 am is midnight, serial 0.
    EXPECT_EQ(StrToTime(u"12:00 am"), 0);
    EXPECT_EQ(StrToTime(u"23:59:58.5"), EncodeTime(23, 59, 58, 500));
    EXPECT_EQ(StrToDateTime(u"1/1/2000 6:00:00 PM"), 36526.75);
    // Time-only text gives date part 0, so noon is 0.5.
    EXPECT_EQ(StrToDateTime(u"12:00"), 0.5);
    const char16_t* bad[] = {u"", u"2/30/2000", u"13/1/2000", u"1/1/2000x", u"1-1-2000", u"abc"};
    for (const char16_t* s : bad) EXPECT_THROW(StrToDate(s), EConvertError) << StringToUtf8(s);
    const char16_t* badTimes[] = {u"24:00", u"1:60", u"13:00 PM", u"1:2:3.4567", u"noon"};
    for (const char16_t* s : badTimes) EXPECT_THROW(StrToTime(s), EConvertError) << StringToUtf8(s);
    try {
        StrToDate(u"x");
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' is not a valid date");
    }
    TFormatSettings& fs = FormatSettings();
    fs.ShortDateFormat = u"yyyy-MM-dd";
    fs.DateSeparator = u'-';
    EXPECT_EQ(StrToDate(u"2000-02-29"), EncodeDate(2000, 2, 29));
    fs.ShortDateFormat = u"dd/MM/yyyy";
    fs.DateSeparator = u'.';
    EXPECT_EQ(StrToDate(u"02.01.2000"), EncodeDate(2000, 1, 2));
    // Round trip through the dd.MM.yyyy settings set just above.
    EXPECT_EQ(StrToDate(DateToStr(36600)), 36600); // round trip
}
