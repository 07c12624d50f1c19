// SPDX-License-Identifier: MIT
#include "edits/EditsTestUtil.h"
#include "edits/ZRKDateTimeFieldEditor.h"

#include <gtest/gtest.h>

using namespace zrk;

namespace {

// A key: '>' Right, '<' Left, '^' Up, 'v' Down; anything else is typed.
struct Key {
    // '>' '<' '^' 'v' move or step; any other character goes to TypeChar.
    char16_t key;
    // The expected text after this key.
    const char16_t* text;
    // The expected 1-based selection after this key; the next key starts from it.
    int selStart, selLength;
};

class FieldEditing : public test::PinnedFormats {
protected:
    // The date and time formats are shared by every editor a test builds.
    void SetUp() override {
        PinnedFormats::SetUp();
        // The '/' of the date pattern writes as the DateSeparator, so the texts read "05.03.2026",
        // and ':' as the TimeSeparator.
        FormatSettings().DateSeparator = u'.';
        FormatSettings().TimeSeparator = u':';
        date.SetFormat(TZRKDateFormats::dfCustom);
        date.SetFormatStr(u"dd/MM/yyyy");
        time.SetFormat(TZRKTimeFormats::tfCustom);
        time.SetFormatStr(u"HH:mm");
    }

    // Plays keys the way the edit does: the result's text and selection become the edit's.
    void Play(TZRKDateTimeKind kind, const char16_t* start, int selStart, int selLength,
              std::initializer_list<Key> keys) {
        // Each Play starts a new editor, so no typing state carries over from an earlier Play.
        TZRKDateTimeFieldEditor ed(date, time, kind);
        String text = start;
        int step = 0;
        for (const Key& k : keys) {
            ++step;
            TZRKFieldEditResult r;
            // Left and Right leave the text as it is; they jump to a field start and select that
            // field's length.
            if (k.key == u'>' || k.key == u'<') {
                r.Text = text;
                r.SelStart =
                    k.key == u'>' ? ed.NextEditChar(text, selStart) : ed.PrevEditChar(text, selStart);
                r.SelLength = ed.FieldSelLength(text, r.SelStart);
            } else if (k.key == u'^' || k.key == u'v') {
                // Up adds one and Down takes one from the field at the caret.
                r = ed.Step(text, selStart, k.key == u'^' ? 1 : -1);
            } else {
                r = ed.TypeChar(text, selStart, selLength, k.key);
                // Every typed key in these tables must be handled, even the 'x' that changes
                // nothing.
                EXPECT_TRUE(r.Handled) << "step " << step;
            }
            // The result becomes the next key's starting text and selection, as it would in the
            // edit.
            text = r.Text;
            selStart = r.SelStart;
            selLength = r.SelLength;
            EXPECT_EQ(text, k.text) << "step " << step << " key " << char(k.key);
            EXPECT_EQ(selStart, k.selStart) << "step " << step << " key " << char(k.key);
            EXPECT_EQ(selLength, k.selLength) << "step " << step << " key " << char(k.key);
        }
    }

    TZRKDateFormat date{nullptr};
    TZRKTimeFormat time{nullptr};
};

} // namespace

// The day is selected first. A lone digit is padded with a space and stays selected for a second
// one. A digit that cannot continue the field starts it over: "4", then "2" gives "2 ", because 42
// is no day. The year field shrinks to the digits typed so far. Up on the month from 31.05 lowers
// the day to June's 30, and Down keeps 30. Right on the year stays at 7.
TEST_F(FieldEditing, DateTypedKeyByKey) {
    Play(TZRKDateTimeKind::dtkDate, u"05.03.2026", 1, 2,
         {{u'1', u"1 .03.2026", 1, 2}, {u'5', u"15.03.2026", 1, 2}, {u'.', u"15.03.2026", 4, 2},
          {u'4', u"15.4 .2026", 4, 2}, {u'.', u"15.4 .2026", 7, 4}, {u'2', u"15.4 .2", 7, 1},
          {u'0', u"15.4 .20", 7, 2},   {u'2', u"15.4 .202", 7, 3},  {u'7', u"15.4 .2027", 7, 4},
          {u'<', u"15.4 .2027", 4, 1}, {u'^', u"15.05.2027", 4, 2}, {u'x', u"15.05.2027", 4, 2},
          {u'<', u"15.05.2027", 1, 2}, {u'4', u"4 .05.2027", 1, 2}, {u'2', u"2 .05.2027", 1, 2},
          {u'8', u"28.05.2027", 1, 2}, {u'3', u"3 .05.2027", 1, 2}, {u'1', u"31.05.2027", 1, 2},
          {u'>', u"31.05.2027", 4, 2}, {u'^', u"30.06.2027", 4, 2}, {u'v', u"30.05.2027", 4, 2},
          {u'>', u"30.05.2027", 7, 4}, {u'>', u"30.05.2027", 7, 4}, {u'<', u"30.05.2027", 4, 2}});
}

// "2" then "5" gives "5 ", since 25 is no hour. Minutes "7", "4" give "4 ", since 74 is no minute.
// Up on seconds 59 carries into the minutes: 19:45:59 → 19:46:00.
TEST_F(FieldEditing, TimeTypedKeyByKey) {
    time.SetFormatStr(u"HH:mm:ss");
    Play(TZRKDateTimeKind::dtkTime, u"10:30:00", 1, 2,
         {{u'2', u"2 :30:00", 1, 2},
          {u'5', u"5 :30:00", 1, 2},
          {u'1', u"1 :30:00", 1, 2},
          {u'9', u"19:30:00", 1, 2},
          {u':', u"19:30:00", 4, 2},
          {u'7', u"19:7 :00", 4, 2},
          {u'4', u"19:4 :00", 4, 2},
          {u'5', u"19:45:00", 4, 2},
          {u':', u"19:45:00", 7, 2},
          {u'5', u"19:45:5 ", 7, 2},
          {u'9', u"19:45:59", 7, 2},
          {u'^', u"19:46:00", 7, 2},
          {u'<', u"19:46:00", 4, 2},
          {u'v', u"19:45:00", 4, 2},
          {u'<', u"19:45:00", 1, 2},
          {u'v', u"18:45:00", 1, 2}});
}

TEST_F(FieldEditing, DateTimeMovesBetweenItsParts) {
    // The date and time fields form one row of fields: Right from the year at 7 reaches the hour
    // at 12.
    Play(TZRKDateTimeKind::dtkDateTime, u"12.05.2026 10:30", 7, 4,
         {{u'>', u"12.05.2026 10:30", 12, 2},
          {u'<', u"12.05.2026 10:30", 7, 4},
          {u'.', u"12.05.2026 10:30", 12, 2}, // the date separator in the last date field
          {u'1', u"12.05.2026 1 :30", 12, 2},
          {u'5', u"12.05.2026 15:30", 12, 2},
          {u':', u"12.05.2026 15:30", 15, 2},
          {u'v', u"12.05.2026 15:29", 15, 2},
          {u'<', u"12.05.2026 15:29", 12, 2},
          {u'<', u"12.05.2026 15:29", 7, 4},
          {u'2', u"12.05.2 15:29", 7, 1}});
}

// The selection stays 4..6 because each short name here has three letters.
TEST_F(FieldEditing, MonthNameFieldTakesMonthNumbers) {
    date.SetFormatStr(u"dd MMM yyyy");
    const struct {
        const char16_t* digits;
        const char16_t* month;
    } rows[] = {{u"1", u"Jan"}, {u"12", u"Dec"},  {u"15", u"Dec"}, {u"0", u"Jan"},
                {u"5", u"May"}, {u"123", u"Mar"}, {u"21", u"Jan"}, {u"19", u"Dec"}};
    for (const auto& row : rows) {
        TZRKDateTimeFieldEditor ed(date, time, TZRKDateTimeKind::dtkDate);
        String text = u"07 Mar 2026";
        int selStart = 4, selLength = 3;
        for (const char16_t* d = row.digits; *d; ++d) {
            const TZRKFieldEditResult r = ed.TypeChar(text, selStart, selLength, *d);
            text = r.Text;
            selStart = r.SelStart;
            selLength = r.SelLength;
        }
        EXPECT_EQ(text, u"07 " + String(row.month) + u" 2026") << ToUtf8(row.digits);
        EXPECT_EQ(selStart, 4);
        EXPECT_EQ(selLength, 3);
    }
    // Long names: the selection follows the name's length.
    date.SetFormatStr(u"dd MMMM yyyy");
    TZRKDateTimeFieldEditor ed(date, time, TZRKDateTimeKind::dtkDate);
    // The selected field is 5 long ("March"); after typing it is 9 long ("September").
    const TZRKFieldEditResult r = ed.TypeChar(u"07 March 2026", 4, 5, u'9');
    EXPECT_EQ(r.Text, u"07 September 2026");
    EXPECT_EQ(r.SelLength, 9);
}

TEST_F(FieldEditing, WeekdayAndSignFieldsLeaveDigitsToThePlainEditor) {
    date.SetFormatStr(u"ddd dd.MM.yyyy");
    TZRKDateTimeFieldEditor ed(date, time, TZRKDateTimeKind::dtkDate);
    // A digit in the weekday field, or in the am/pm field below, is left unhandled.
    EXPECT_FALSE(ed.TypeChar(u"Sat 07.03.2026", 1, 3, u'5').Handled);
    EXPECT_EQ(ed.Dep(), 0);
    time.SetFormatStr(u"h:mm AMPM");
    // The same editor switches to a time kind and uses the new time pattern.
    ed.SetKind(TZRKDateTimeKind::dtkTime);
    EXPECT_FALSE(ed.TypeChar(u"1:05 pm", 6, 2, u'5').Handled);
}

// Expected outcomes of Step, by row. A month step lowers 31.01 to 28.02. A year step from
// 29.02.2024 fails and leaves the text, because 2025 has no 29 February. Day steps carry across
// month and year ends, and an hour step wraps 00 → 23 within the time. Where the caret is not on a
// field start, the result may snap it there: 2 → 1, 5 → 4.
TEST_F(FieldEditing, StepTable) {
    const struct {
        TZRKDateTimeKind kind;
        const char16_t* timeFormat;
        const char16_t* text;
        int caret, n;
        const char16_t* result;
        int selStart;
        bool error;
    } rows[] = {
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"31.01.2026", 4, 1, u"28.02.2026", 4, false},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"29.02.2024", 7, 1, u"29.02.2024", 7, true},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"29.02.2024", 8, -1, u"29.02.2024", 8, true},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"31.12.2025", 1, 1, u"01.01.2026", 1, false},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"01.03.2024", 2, -1, u"29.02.2024", 1, false},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"15.01.2026", 5, -1, u"15.12.2025", 4, false},
        {TZRKDateTimeKind::dtkDate, u"HH:mm", u"31.12.9999", 1, 1, u"31.12.9999", 1, true},
        {TZRKDateTimeKind::dtkTime, u"HH:mm", u"00:15", 1, -1, u"23:15", 1, false},
        {TZRKDateTimeKind::dtkTime, u"HH:mm", u"23:59", 4, 1, u"00:00", 4, false},
        {TZRKDateTimeKind::dtkTime, u"HH:mm", u"25:00", 1, 1, u"25:00", 1, true},
        {TZRKDateTimeKind::dtkTime, u"HH:mm:ss", u"23:59:59", 7, 1, u"00:00:00", 7, false},
        {TZRKDateTimeKind::dtkTime, u"h:mm AMPM", u"12:30 am", 7, 1, u"12:30 am", 7, false},
        {TZRKDateTimeKind::dtkTime, u"h:mm AMPM", u"10:00 am", 7, 1, u"10:00 pm", 7, false},
        {TZRKDateTimeKind::dtkTime, u"h:mm AMPM", u"10:00 pm", 8, 1, u"10:00 am", 7, false},
        {TZRKDateTimeKind::dtkTime, u"h:mm AMPM", u"12:59 am", 1, -1, u"11:59 pm", 1, false},
        {TZRKDateTimeKind::dtkDateTime, u"HH:mm", u"12.05.2026 00:15", 12, -1, u"12.05.2026 23:15", 12,
         false},
        {TZRKDateTimeKind::dtkDateTime, u"HH:mm", u"12.05.2026 23:59", 15, 1, u"13.05.2026 00:00", 15, false},
        {TZRKDateTimeKind::dtkDateTime, u"HH:mm", u"31.01.2026 10:30", 4, 1, u"28.02.2026 10:30", 4, false},
        {TZRKDateTimeKind::dtkDateTime, u"HH:mm", u"31.12.2026 10:30", 7, 1, u"31.12.2027 10:30", 7, false},
    };
    for (const auto& row : rows) {
        // Only the time pattern varies per row; the date pattern stays "dd/MM/yyyy".
        time.SetFormatStr(row.timeFormat);
        TZRKDateTimeFieldEditor ed(date, time, row.kind);
        const TZRKFieldEditResult r = ed.Step(row.text, row.caret, row.n);
        EXPECT_EQ(r.Text, row.result) << ToUtf8(row.text) << " at " << row.caret;
        EXPECT_EQ(r.SelStart, row.selStart) << ToUtf8(row.text) << " at " << row.caret;
        EXPECT_EQ(r.ValidationError, row.error) << ToUtf8(row.text) << " at " << row.caret;
        EXPECT_EQ(time.Offset(), 0); // the date-time offset never leaks
    }
}

// CaretAfterChange moves a caret to its field's start. At 6, the end of the month field (4..6), it
// snaps to 4. NearEditPos past the text gives the last field, 7.
TEST_F(FieldEditing, SnapsAfterChangesExceptWhileAYearIsTyped) {
    TZRKDateTimeFieldEditor ed(date, time, TZRKDateTimeKind::dtkDate);
    EXPECT_EQ(ed.CaretAfterChange(u"05.03.2026", 6), 4);
    EXPECT_EQ(ed.NearEditPos(u"05.03.2026", 12), 7);
    TZRKFieldEditResult r = ed.TypeChar(u"05.03.2026", 7, 4, u'1');
    EXPECT_EQ(r.Text, u"05.03.1");
    // With one digit of four typed, the year is unfinished, so 8 is left alone.
    EXPECT_EQ(ed.CaretAfterChange(r.Text, 8), 8); // one digit of four: the caret stays
    for (char16_t c : {u'9', u'9', u'9'}) r = ed.TypeChar(r.Text, r.SelStart, r.SelLength, c);
    EXPECT_EQ(r.Text, u"05.03.1999");
    // Once the four digits are in, 8 snaps to the year start 7 again.
    EXPECT_EQ(ed.CaretAfterChange(r.Text, 8), 7);
    r = ed.TypeChar(r.Text, r.SelStart, r.SelLength, u'2'); // a fifth digit starts over
    EXPECT_EQ(r.Text, u"05.03.2");
    EXPECT_EQ(ed.Dep(), 1);
}
