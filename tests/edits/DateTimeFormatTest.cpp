// SPDX-License-Identifier: MIT
#include "edits/EditsTestUtil.h"
#include "edits/ZRKDateTimeFormat.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace zrk;

namespace {

// A fixed "now" (15 June 2026) keeps CurrentYear and the two-digit year window the same whatever
// day the tests run.
TDateTime FixedNow() {
    return EncodeDateTime(2026, 6, 15, 9, 0, 0, 0);
}

class Formats : public test::PinnedFormats {
protected:
    void SetUp() override {
        PinnedFormats::SetUp();
        // Installed per test and removed in TearDown, so the fixed clock reaches no other suite.
        SetNowFunc(&FixedNow);
    }
    void TearDown() override {
        SetNowFunc(nullptr);
        PinnedFormats::TearDown();
    }
    // Sets the shared DateSeparator first, so the pattern's '/' writes as sep. The caller owns the
    // new format; the tests wrap it in a unique_ptr.
    static TZRKDateFormat* Date(const char16_t* pattern, char16_t sep = u'.') {
        FormatSettings().DateSeparator = sep;
        auto* f = new TZRKDateFormat(nullptr);
        f->SetFormat(TZRKDateFormats::dfCustom);
        f->SetFormatStr(pattern);
        return f;
    }
    static TZRKTimeFormat* Time(const char16_t* pattern) {
        auto* f = new TZRKTimeFormat(nullptr);
        f->SetFormat(TZRKTimeFormats::tfCustom);
        f->SetFormatStr(pattern);
        return f;
    }
};

// Each Counter adds its mark to one shared log, so the order of the two events can be compared.
struct Counter : TObject {
    std::vector<int>* log = nullptr;
    int mark = 0;
    void Fired(TObject*) { log->push_back(mark); }
};

} // namespace

// "dd/MM/yy" writes a two-digit year. Upper-case letters work as lower-case ones do. A one-letter
// "Y" writes the full year.
TEST_F(Formats, WritesDatesWithSeparatorsNamesAndShortYears) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"dd/MM/yy"));
    EXPECT_EQ(f->DateToStr(EncodeDate(2026, 3, 5)), u"05.03.26");
    f->SetFormatStr(u"DDDD, D. MMMM YYYY");
    EXPECT_EQ(f->DateToStr(2026, 3, 7), u"Saturday, 7. March 2026");
    f->SetFormatStr(u"ddd d MMM Y");
    EXPECT_EQ(f->DateToStr(2026, 12, 25), u"Fri 25 Dec 2026");
    f->SetFormatStr(u"dddddd.MMMMM.yyy"); // runs of other lengths write nothing
    EXPECT_EQ(f->DateToStr(2026, 12, 25), u"..");
}

// With delta 50, "26" reads as 2026 and "51" as 1951.
TEST_F(Formats, ReadsTwoDigitYearsByTheWindow) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"dd/MM/yy"));
    f->SetYearDelta(50);
    EXPECT_EQ(f->StrToDate(u"05.03.26"), EncodeDate(2026, 3, 5));
    EXPECT_EQ(f->StrToDate(u"05.03.51"), EncodeDate(1951, 3, 5));
    // -1 makes the delta follow the locale's TwoDigitYearCenturyWindow, which GetYearDelta then
    // reports (20). With 20, "26" reads as 1926.
    f->SetYearDelta(-1);
    FormatSettings().TwoDigitYearCenturyWindow = 20;
    EXPECT_EQ(f->GetYearDelta(), 20);
    EXPECT_EQ(f->StrToDate(u"05.03.26"), EncodeDate(1926, 3, 5));
}

TEST_F(Formats, LowersFebruaryDaysOnlyAndRejectsImpossibleDates) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"dd.MM.yyyy"));
    // Only February days above its end are lowered, to 29 in leap 2024 and to 28 in 2025. 31 April
    // gives 0.
    EXPECT_EQ(f->StrToDate(u"31.02.2024"), EncodeDate(2024, 2, 29));
    EXPECT_EQ(f->StrToDate(u"30.02.2025"), EncodeDate(2025, 2, 28));
    EXPECT_EQ(f->StrToDate(u"31.04.2026"), 0);
    EXPECT_EQ(f->StrToDate(u"05.xx.2026"), 0);
    int y = 0, m = 0, d = 0;
    f->StrToYMD(u"", y, m, d);
    // y, m and d are packed into one number for one comparison: empty text yields 1899-12-30.
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
}

TEST_F(Formats, ReadsAOneLetterFieldAtTheEnd) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"yyyy/M/d", u'/'));
    // The one-letter day is last, so its digits run to the end of the text.
    EXPECT_EQ(f->StrToDate(u"2026/3/7"), EncodeDate(2026, 3, 7));
}

TEST_F(Formats, OneLetterYearReadsFourDigits) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"d.M.Y"));
    EXPECT_EQ(f->DateToStr(2026, 3, 7), u"7.3.2026");
    // "Y" reads all four digits, so 1875 is taken as written and no century window applies.
    EXPECT_EQ(f->StrToDate(u"7.3.2026"), EncodeDate(2026, 3, 7));
    EXPECT_EQ(f->StrToDate(u"7.3.1875"), EncodeDate(1875, 3, 7));
    f->SetFormatStr(u"Y-M-d"); // the year first: its digits must not spill into the month
    EXPECT_EQ(f->StrToDate(u"2026-11-30"), EncodeDate(2026, 11, 30));
}

TEST_F(Formats, ReadsNamesWithoutRegardToCase) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"dddd, d. MMMM yyyy"));
    // Both the weekday and the month name match in any case.
    EXPECT_EQ(f->StrToDate(u"saturday, 7. MARCH 2026"), EncodeDate(2026, 3, 7));
    f->SetFormatStr(u"d MMM yyyy");
    EXPECT_EQ(f->StrToDate(u"7 xyz 2026"), 0); // no month name
}

TEST_F(Formats, DateTextsAreIdempotentOverPatternsAndValues) {
    // Each pattern is written, read and written again; the second text must equal the first.
    const char16_t* patterns[] = {u"dd/MM/yyyy",         u"d/M/yy",          u"yyyy/M/d",     u"D.M.Y",
                                  u"DDDD, D. MMMM YYYY", u"ddd dd MMM yyyy", u"MMMM d, yyyy", u"dd-MMM-yy"};
    const TDateTime values[] = {EncodeDate(2026, 3, 7), EncodeDate(1999, 12, 31), EncodeDate(2000, 2, 29),
                                EncodeDate(2024, 1, 1), EncodeDate(1951, 7, 4),   EncodeDate(2049, 10, 10),
                                EncodeDate(1900, 1, 1), EncodeDate(9999, 12, 31)};
    for (const char16_t* p : patterns) {
        std::unique_ptr<TZRKDateFormat> f(Date(p, u'-'));
        // fullYear is true when the pattern has no "yy" or has "yyyy". A two-digit year may come
        // back in another century, so for those patterns only the texts are compared.
        const bool fullYear =
            String(p).find(u"yy") == String::npos || String(p).find(u"yyyy") != String::npos;
        for (TDateTime v : values) {
            const String once = f->DateToStr(v);
            const TDateTime back = f->StrToDate(once);
            EXPECT_EQ(f->DateToStr(back), once) << ToUtf8(p) << " " << ToUtf8(once);
            if (fullYear) {
                EXPECT_EQ(back, v) << ToUtf8(p) << " " << ToUtf8(once);
            }
        }
    }
}

// Pins the type numbers that PatInfo reports for each field, in patterns with and without
// separators between the fields.
TEST_F(Formats, FieldTypesWithAndWithoutSeparators) {
    std::unique_ptr<TZRKDateFormat> d(Date(u"ddMMyyyy"));
    std::unique_ptr<TZRKTimeFormat> t(Time(u"HHmm"));
    const int dateTypes[] = {2, 12, 24};
    // Even "ddMMyyyy", with no separators, gives each of its three fields its own type.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(d->PatInfo(k, u"07032026").Type, dateTypes[k - 1]);
    EXPECT_EQ(t->PatInfo(1, u"1305").Type, 2);
    EXPECT_EQ(t->PatInfo(2, u"1305").Type, 12);
    d->SetFormatStr(u"D.MMM.YY");
    EXPECT_EQ(d->PatInfo(2, u"7.Mar.26").Type, 13);
    EXPECT_EQ(d->PatInfo(3, u"7.Mar.26").Type, 22);
    t->SetFormatStr(u"h:m:s t");
    EXPECT_EQ(t->PatInfo(3, u"1:5:9 pm").Type, 21);
    EXPECT_EQ(t->PatInfo(4, u"1:5:9 pm").Type, 31);
}

TEST_F(Formats, FieldGeometryOverPaddedAndDateTimeTexts) {
    std::unique_ptr<TZRKDateFormat> f(Date(u"dd.MM.yyyy"));
    int s = 0, e = 0, type = 0;
    // The space that pads "5 " belongs to the day field, so the day still spans 1..2.
    f->GetPatInfo(1, u"5 .03.2026", s, e, type);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(type, 2);
    f->GetPatInfo(2, u"5 .03.2026", s, e, type);
    EXPECT_EQ(s, 4);
    // 11, one more than the ten characters of the date; TimeFieldsAfterAnOffset uses 11 as the
    // time format's offset.
    EXPECT_EQ(f->DateLength(u"12.05.2026 10:30"), 11);

    const String text = u"05.03.2026";
    // Positions 1..3 are the day (the end is included), 4..6 the month, 7..11 the year.
    const struct {
        int pos, pattern, start, length, type, near, next, prev;
    } rows[] = {
        {1, 1, 1, 2, 2, 1, 4, 1},
        {3, 1, 1, 2, 2, 1, 4, 3},
        {4, 2, 4, 2, 12, 4, 7, 1},
        {6, 2, 4, 2, 12, 4, 7, 1},
        {7, 3, 7, 4, 24, 7, 7, 4},
        {11, 3, 7, 4, 24, 7, 7, 4},
        // Outside the text: the nearest field backwards; Right cannot go on.
        {12, 0, 0, 0, 0, 7, 12, 7},
        {0, 0, 0, 0, 0, 1, 1, 1},
    };
    for (const auto& r : rows) {
        // Outside every field, GetPattern can return a value at or below 0, so the check clamps it
        // to 0.
        EXPECT_EQ(f->GetPattern(r.pos, text) > 0 ? f->GetPattern(r.pos, text) : 0, r.pattern) << r.pos;
        EXPECT_EQ(f->CurrentStart(r.pos, text), r.start) << r.pos;
        EXPECT_EQ(f->CurrentLength(r.pos, text), r.length) << r.pos;
        EXPECT_EQ(f->CurrentType(r.pos, text), r.type) << r.pos;
        EXPECT_EQ(f->NearEditPos(r.pos, text), r.near) << r.pos;
        EXPECT_EQ(f->NextEditPos(r.pos, text), r.next) << r.pos;
        EXPECT_EQ(f->PrevEditPos(r.pos, text), r.prev) << r.pos;
    }
    // A pattern that ends with a literal: Right in the last field stays.
    f->SetFormatStr(u"dd.MM.");
    EXPECT_EQ(f->NextEditPos(4, u"05.03."), 4);
}

TEST_F(Formats, TimeFieldsAfterAnOffset) {
    std::unique_ptr<TZRKTimeFormat> t(Time(u"HH:mm"));
    const String text = u"12.05.2026 10:30";
    // SetOffset returns the previous offset: 0 here, 11 at the end.
    EXPECT_EQ(t->SetOffset(11), 0);
    // The hour field starts at 12, because 11 is added to the pattern's own positions.
    EXPECT_EQ(t->GetPattern(12, text), 1);
    EXPECT_EQ(t->CurrentStart(15, text), 15);
    EXPECT_LE(t->GetPattern(5, text), 0); // inside the date
    // Right from inside the date lands on the hour, the first time field.
    EXPECT_EQ(t->NextEditPos(7, text), 12);
    // Only the text after the offset is read as the time.
    EXPECT_EQ(t->StrToTime(text), EncodeTime(10, 30, 0, 0));
    EXPECT_EQ(t->SetOffset(0), 11);
}

TEST_F(Formats, WritesTwelveAndTwentyFourHourTimes) {
    std::unique_ptr<TZRKTimeFormat> t(Time(u"h:mm AMPM"));
    // An "h" pattern writes 12 hours: 13 gives "1 pm" and 0 gives "12 am".
    EXPECT_TRUE(t->Is12HourFormat());
    EXPECT_EQ(t->TimeToStr(13, 5, 0), u"1:05 pm");
    EXPECT_EQ(t->TimeToStr(0, 30, 0), u"12:30 am");
    t->SetFormatStr(u"hh:mm");
    EXPECT_EQ(t->TimeToStr(13, 5, 0), u"01:05 pm");
    t->SetFormatStr(u"HH:mm");
    EXPECT_FALSE(t->Is12HourFormat());
    EXPECT_EQ(t->TimeToStr(EncodeTime(13, 5, 0, 0)), u"13:05");
    // The pattern is set again after the separator changes, and the new '.' is used for ':'.
    FormatSettings().TimeSeparator = u'.';
    t->SetFormatStr(u"H:m:s");
    EXPECT_EQ(t->TimeToStr(7, 5, 9), u"7.5.9");
}

TEST_F(Formats, ReadsTimesWithSigns) {
    std::unique_ptr<TZRKTimeFormat> t(Time(u"h:mm AMPM"));
    // 12 am reads as hour 0 and 12 pm as hour 12, and "PM" in upper case is read too.
    EXPECT_EQ(t->StrToTime(u"12:30 am"), EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(t->StrToTime(u"12:30 pm"), EncodeTime(12, 30, 0, 0));
    EXPECT_EQ(t->StrToTime(u"1:05 PM"), EncodeTime(13, 5, 0, 0));
    int h = 0, m = 0, s = 0;
    t->StrToHMS(u"12:30 pm", h, m, s);
    // Hours, minutes and seconds are packed as one number: 12:30:00 → 123000.
    EXPECT_EQ(h * 10000 + m * 100 + s, 123000);
    String text = u"10:00 AM";
    // RemoveAMPM returns the sign in lower case and cuts it out of the text, leaving the space
    // before it.
    EXPECT_EQ(t->RemoveAMPM(text), u"am");
    EXPECT_EQ(text, u"10:00 ");
    t->SetFormatStr(u"HH:mm");
    // A 24-hour time out of range throws EConvertError, and so does an hour too long for any
    // number.
    EXPECT_THROW(t->StrToTime(u"25:00"), EConvertError);
    EXPECT_THROW(t->StrToTime(u"99999999999:00"), EConvertError);
}

TEST_F(Formats, SignSearchSkipsTheDatePart) {
    // A weekday with "am" in it must survive the sign removal.
    FormatSettings().LongDayNames[6] = u"Samstag";
    std::unique_ptr<TZRKDateFormat> d(Date(u"dddd dd.MM.yyyy"));
    std::unique_ptr<TZRKTimeFormat> t(Time(u"h:mm AMPM"));
    String text = u"Samstag 07.03.2026 1:05 pm";
    // The offset starts the sign search after the date, so the "am" inside "Samstag" is not taken.
    t->SetOffset(d->DateLength(text));
    EXPECT_EQ(t->StrToTime(text), EncodeTime(13, 5, 0, 0));
    EXPECT_EQ(t->RemoveAMPM(text), u"pm");
    EXPECT_EQ(text, u"Samstag 07.03.2026 1:05 ");
}

TEST_F(Formats, TimeTextsAreIdempotentOverPatternsAndValues) {
    const char16_t* patterns[] = {u"HH:mm:ss", u"h:mm AMPM", u"hh:mm:ss AMPM",
                                  u"H:m:s",    u"AMPM h:mm", u"HH.mm"};
    const int values[][3] = {{0, 0, 0}, {0, 30, 0}, {11, 59, 59}, {12, 0, 0}, {13, 5, 9}, {23, 59, 59}};
    for (const char16_t* p : patterns) {
        std::unique_ptr<TZRKTimeFormat> t(Time(p));
        for (const auto& v : values) {
            const String once = t->TimeToStr(v[0], v[1], v[2]);
            const TDateTime back = t->StrToTime(once);
            EXPECT_EQ(t->TimeToStr(back), once) << ToUtf8(p) << " " << ToUtf8(once);
            // Patterns without seconds write none, so the value read back has 0 seconds.
            const bool seconds = String(p).find(u's') != String::npos;
            EXPECT_EQ(back, EncodeTime(v[0], v[1], seconds ? v[2] : 0, 0))
                << ToUtf8(p) << " " << ToUtf8(once);
        }
    }
}

TEST_F(Formats, SystemFormatsAndTwelveHourFlag) {
    FormatSettings().ShortTimeFormat = u"h:mm AMPM";
    std::unique_ptr<TZRKTimeFormat> t(Time(u"HH:mm"));
    EXPECT_FALSE(t->Is12HourFormat());
    // tfShortSystem takes its pattern from ShortTimeFormat, which is 12-hour here.
    t->SetFormat(TZRKTimeFormats::tfShortSystem);
    EXPECT_TRUE(t->Is12HourFormat());
    // The sign appears as "t" in the stored pattern string.
    EXPECT_EQ(t->GetFormatStr(), u"h:mm t");
    std::unique_ptr<TZRKDateFormat> d(Date(u"dd.MM.yyyy"));
    FormatSettings().LongDateFormat = u"d MMMM yyyy";
    d->SetFormat(TZRKDateFormats::dfLongSystem);
    EXPECT_EQ(d->DateToStr(2026, 3, 7), u"7 March 2026");
}

// OnFormatChange fires before a change (mark 1) and OnFormatChanged after it (mark 2).
TEST_F(Formats, FormatEventsBracketChanges) {
    std::vector<int> log;
    Counter before, after;
    before.log = after.log = &log;
    before.mark = 1;
    after.mark = 2;
    TZRKDateFormat d(nullptr);
    d.SetOnFormatChange(TNotifyEvent(&before, &Counter::Fired));
    d.SetOnFormatChanged(TNotifyEvent(&after, &Counter::Fired));
    d.SetFormat(TZRKDateFormats::dfLongSystem);
    d.SetFormat(TZRKDateFormats::dfLongSystem); // unchanged: nothing
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // The format is not custom, so the new string is announced but changes nothing shown: only 1
    // is logged.
    d.SetFormatStr(u"yyyy"); // not custom: no "changed"
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));
    TZRKDateFormat other(nullptr);
    other.SetFormat(TZRKDateFormats::dfCustom);
    other.SetYearDelta(30);
    // Assign fires the pair once and takes Format, YearDelta and the empty FormatStr from other.
    d.Assign(&other);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 1, 2}));
    EXPECT_EQ(d.Format(), TZRKDateFormats::dfCustom);
    EXPECT_EQ(d.YearDelta(), 30);
    EXPECT_EQ(d.FormatStr(), u"");
}

TEST_F(Formats, NameExtentsAndMonthDays) {
    // The lengths of the longest locale names: September and Wednesday have 9 letters, the short
    // months 3.
    EXPECT_EQ(TZRKDateFormat::GetLongMonthExtend(), 9); // September
    EXPECT_EQ(TZRKDateFormat::GetShortMonthExtend(), 3);
    EXPECT_EQ(TZRKDateFormat::GetLongDayExtend(), 9); // Wednesday
    EXPECT_EQ(TZRKDateFormat::LastMonthDay(2024, 2), 29);
    // 1900 is no leap year, because it is a century not divisible by 400. Month 13 gives 0.
    EXPECT_EQ(TZRKDateFormat::LastMonthDay(1900, 2), 28);
    EXPECT_EQ(TZRKDateFormat::LastMonthDay(2026, 13), 0);
    // FixedNow makes this 2026.
    EXPECT_EQ(TZRKDateFormat::CurrentYear(), 2026);
}

TEST_F(Formats, PublishedPropertiesAndTheirDefaults) {
    TZRKDateFormat d(nullptr);
    TZRKTimeFormat t(nullptr);
    EXPECT_EQ(GetEnumProp(&d, *GetPropInfo(&d, u"Format")), u"dfShortSystem");
    // A new format is dfShortSystem with YearDelta -1, so it follows the locale window.
    EXPECT_EQ(GetOrdProp(&d, *GetPropInfo(&d, u"YearDelta")), -1);
    SetEnumProp(&t, *GetPropInfo(&t, u"Format"), u"tfCustom");
    SetStrProp(&t, *GetPropInfo(&t, u"FormatStr"), u"hh:mm:ss AMPM");
    EXPECT_TRUE(t.Is12HourFormat());
    const TPropInfo* am = GetPropInfo(&t, u"AMSign");
    EXPECT_EQ(GetStrProp(&t, *am), u"am");
    // The default sign is not stored; setting one stores it, and TimeToStr writes it in place of
    // "am".
    EXPECT_FALSE(am->IsStored(&t));
    SetStrProp(&t, *am, u"vorm.");
    EXPECT_TRUE(am->IsStored(&t));
    EXPECT_EQ(t.TimeToStr(9, 5, 7), u"09:05:07 vorm.");
}
