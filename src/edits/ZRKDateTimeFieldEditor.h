// SPDX-License-Identifier: MIT
// Field-by-field editing of a date, time or date-time text, as a typed edit does it: the
// caret sits at the start of a field and the field is selected; digits are typed into
// the selected field with a small typing state, a separator moves to the next field,
// arrows jump between fields and Up/Down step the field's value.  A date-time text is
// the date text, a space and the time text; positions after the date belong to the time.
// The editor holds no text: each call takes the text and selection and returns the new
// ones, so the edit control keeps owning its buffer.  Positions are 1-based.
#pragma once

#include "edits/ZRKDateTimeFormat.h"

namespace zrk {

enum class TZRKDateTimeKind { dtkDate, dtkTime, dtkDateTime };

struct TZRKFieldEditResult {
    bool Handled = false;         // false: the plain editor takes the character or key
    bool ValidationError = false; // the value could not be read or the new one made
    String Text;
    int SelStart = 1;
    int SelLength = 0;
};

class TZRKDateTimeFieldEditor {
public:
    TZRKDateTimeFieldEditor(TZRKDateFormat& date, TZRKTimeFormat& time, TZRKDateTimeKind kind)
        : FDate(date), FTime(time), FKind(kind) {}

    TZRKDateTimeKind Kind() const noexcept { return FKind; }
    void SetKind(TZRKDateTimeKind k) noexcept { FKind = k; }

    // Digits typed into the current field since the last reset, the month number being
    // typed into a month-name field, and whether the field holds one digit and a space.
    int Dep() const noexcept { return FDep; }
    int DepHelp() const noexcept { return FDepHelp; }
    bool DepSpc() const noexcept { return FDepSpc; }
    void ResetTyping() noexcept;

    // Position right after the date in a date-time text; 0 for the other kinds.
    int DateLength(StringView text) const;

    // Right and Left (and the separator key): the next or previous field's start; they
    // reset the typing state.
    int NextEditChar(StringView text, int caret);
    int PrevEditChar(StringView text, int caret);
    // The nearest field start, for a click or after a change.
    int NearEditPos(StringView text, int caret) const;
    // What a caret move selects: the field from the caret on, with its padding space.
    int FieldSelLength(StringView text, int caret) const;
    // Where the caret goes after a text change: the nearest field, except while a year
    // or second is still being typed.
    int CaretAfterChange(StringView text, int caret) const;
    // The type of the field at the caret (the date's or the time's numbering); 0 none.
    int FieldType(StringView text, int caret) const;

    // A typed character; the result's selection is the field to type into next.
    TZRKFieldEditResult TypeChar(StringView text, int selStart, int selLength, char16_t ch);
    // Up (+1) / Down (-1) on the field at the caret.
    TZRKFieldEditResult Step(StringView text, int caret, int n);

private:
    bool InTimePart(StringView text, int caret, bool strict) const;
    int TimeOffset(StringView text) const;
    TZRKFieldEditResult StepDate(StringView text, int caret, int n);
    TZRKFieldEditResult StepTime(StringView text, int caret, int n);
    bool TypeDigit(int type, bool time, String& t, char16_t ch);

    TZRKDateFormat& FDate;
    TZRKTimeFormat& FTime;
    TZRKDateTimeKind FKind;
    int FDep = 0;
    int FDepHelp = 0;
    bool FDepSpc = false;
};

} // namespace zrk
