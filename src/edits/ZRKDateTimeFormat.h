// SPDX-License-Identifier: MIT
// Date and time formats of the typed edits: they write a value as text in a pattern,
// read it back, and know where each field (day, month, year, hour, minute, second,
// AM/PM) lies in a text, so an edit can select, step and type one field at a time.
// Patterns are the global short or long formats or a custom one.  Date letters D, M, Y
// are read in any case; time letters H (0..23) and h (1..12) differ, m and s do not, and
// "AMPM" marks the sign.  Text positions are 1-based, as in the edit.
#pragma once

#include "foundation/ZRKObject.h"

#include <vector>

namespace zrk {

enum class TZRKDateFormats { dfShortSystem, dfLongSystem, dfCustom };
enum class TZRKTimeFormats { tfShortSystem, tfLongSystem, tfCustom };

// One element of a pattern found in a text: its characters are Start .. End - 1.
// Type is the run length plus 0 (day, hour), 10 (month, minute), 20 (year, second) or
// 30 (AM/PM); 0 is a literal.
struct TZRKPatInfo {
    int Start = 0;
    int End = 1;
    int Type = 0;
};

// The field geometry and change events the date and time formats share.
class TZRKFieldFormat : public TZRKObject {
    ZRK_CLASS(TZRKFieldFormat)
public:
    explicit TZRKFieldFormat(TPersistent* owner) : TZRKObject(owner) {}

    // The effective pattern.
    virtual String GetFormatStr() const = 0;

    // The pattern-th field of text; past the last field, the last element walked.
    void GetPatInfo(int pattern, StringView text, int& patStart, int& patEnd, int& patType) const;
    TZRKPatInfo PatInfo(int pattern, StringView text) const;
    // Index of the field whose range (end included) holds current; <= 0 for none.
    int GetPattern(int current, StringView text) const;
    int CurrentLength(int current, StringView text) const;
    int CurrentStart(int current, StringView text) const;
    int CurrentType(int current, StringView text) const;
    // Start of the field at current, of the next or of the previous one; current when
    // there is none.  Outside any field the nearest field is taken.
    int NearEditPos(int current, StringView text) const { return EditPos(current, text, 0); }
    int NextEditPos(int current, StringView text) const { return EditPos(current, text, 1); }
    int PrevEditPos(int current, StringView text) const { return EditPos(current, text, -1); }

    const TNotifyEvent& OnFormatChange() const noexcept { return FOnFormatChange; }
    void SetOnFormatChange(const TNotifyEvent& e) noexcept { FOnFormatChange = e; }
    const TNotifyEvent& OnFormatChanged() const noexcept { return FOnFormatChanged; }
    void SetOnFormatChanged(const TNotifyEvent& e) noexcept { FOnFormatChanged = e; }
    void DoFormatChange();
    virtual void DoFormatChanged();

protected:
    struct TScan {
        std::vector<TZRKPatInfo> Fields; // every field, in order
        TZRKPatInfo Last;                // the last element walked, field or literal
    };
    // Walks the pattern over text until `limit` fields are passed.
    virtual TScan Scan(StringView text, int limit) const = 0;
    virtual int MaxPatterns() const = 0;
    // Positions before this one belong to no field.
    virtual int FirstPosition() const { return 0; }

private:
    int FieldAt(const TScan& scan, int current, int length) const;
    int EditPos(int current, StringView text, int dir) const;

    TNotifyEvent FOnFormatChanged;
    TNotifyEvent FOnFormatChange;
};

class TZRKDateFormat : public TZRKFieldFormat {
    ZRK_CLASS(TZRKDateFormat)
public:
    explicit TZRKDateFormat(TPersistent* owner);
    void Assign(TPersistent* source) override;

    const String& FormatStr() const noexcept { return FFormatStr; }
    void SetFormatStr(const String& v);
    TZRKDateFormats Format() const noexcept { return FFormat; }
    void SetFormat(TZRKDateFormats v);
    // Two-digit years up to this value fall in the current century, later ones in the
    // one before; -1 takes the global century window.
    int YearDelta() const noexcept { return FYearDelta; }
    void SetYearDelta(int v);
    int GetYearDelta() const;

    String GetFormatStr() const override;
    static int LastMonthDay(int y, int m) noexcept;
    static int CurrentYear();

    String DateToStr(TDateTime date) const;
    String DateToStr(int y, int m, int d) const;
    // Y, M, D start as 1899, 12, 30; what the text holds replaces them.
    void StrToYMD(StringView str, int& y, int& m, int& d) const;
    // 0 (1899-12-30) for an unreadable or impossible date; February days are lowered.
    TDateTime StrToDate(StringView str) const;

    static int GetShortMonthExtend();
    static int GetLongMonthExtend();
    static int GetShortDayExtend();
    static int GetLongDayExtend();

    // The position right after the date within a date-time text.
    int DateLength(StringView text) const;

protected:
    TScan Scan(StringView text, int limit) const override;
    int MaxPatterns() const override { return 24; }

private:
    String FFormatStr;
    TZRKDateFormats FFormat = TZRKDateFormats::dfShortSystem;
    signed char FYearDelta = -1;
};

class TZRKTimeFormat : public TZRKFieldFormat {
    ZRK_CLASS(TZRKTimeFormat)
public:
    explicit TZRKTimeFormat(TPersistent* owner);
    void Assign(TPersistent* source) override;

    const String& FormatStr() const noexcept { return FFormatStr; }
    void SetFormatStr(const String& v);
    TZRKTimeFormats Format() const noexcept { return FFormat; }
    void SetFormat(TZRKTimeFormats v);
    const String& AMSign() const noexcept { return FAMSign; }
    void SetAMSign(const String& v);
    const String& PMSign() const noexcept { return FPMSign; }
    void SetPMSign(const String& v);
    const String& MSign() const noexcept { return FMSign; }
    void SetMSign(const String& v);
    bool Is12HourFormat() const noexcept { return F12hour; }
    // Leading characters of the text that belong to something else (the date of a
    // date-time text).  SetOffset returns the previous value.
    int Offset() const noexcept { return FOffset; }
    int SetOffset(int offset) noexcept;

    String GetFormatStr() const override;
    void DoFormatChanged() override;

    String TimeToStr(TDateTime time) const;
    String TimeToStr(int h, int m, int s) const;
    // Removes the first AM, else PM sign found (any case) after the offset and returns
    // that sign; "" when there is none.
    String RemoveAMPM(String& timeStr) const;
    // Hour, minute and second, each from the first field of its kind; raises
    // EConvertError for a field that is not a number.
    void StrToHMS24(StringView str, int& h, int& m, int& s) const;
    // The hour (0..23), minute and second of a text with or without a sign, unchecked.
    void StrToHMS(StringView str, int& h, int& m, int& s) const;
    // Raises EConvertError for a field that is not a number or a time out of range.
    TDateTime StrToTime(StringView str) const;

    bool IsAMSignStored() const { return FAMSign != u"am"; }
    bool IsPMSignStored() const { return FPMSign != u"pm"; }
    bool IsMSignStored() const { return FMSign != u"m"; }

protected:
    TScan Scan(StringView text, int limit) const override;
    int MaxPatterns() const override { return 31; }
    int FirstPosition() const override { return FOffset; }

private:
    int FindSign(StringView timeStr, size_t& at) const; // 0 none, 1 AM, 2 PM
    String FFormatStr;
    TZRKTimeFormats FFormat = TZRKTimeFormats::tfShortSystem;
    String FAMSign = u"am";
    String FPMSign = u"pm";
    String FMSign = u"m";
    bool F12hour = false;
    int FOffset = 0;
};

// Sets a time format's offset for a scope and restores the previous one.
class TZRKTimeOffsetScope {
public:
    TZRKTimeOffsetScope(TZRKTimeFormat& f, int offset) : FFormat(f), FSaved(f.SetOffset(offset)) {}
    ~TZRKTimeOffsetScope() { FFormat.SetOffset(FSaved); }
    TZRKTimeOffsetScope(const TZRKTimeOffsetScope&) = delete;
    TZRKTimeOffsetScope& operator=(const TZRKTimeOffsetScope&) = delete;

private:
    TZRKTimeFormat& FFormat;
    int FSaved;
};

} // namespace zrk
