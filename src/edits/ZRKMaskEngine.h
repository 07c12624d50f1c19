// SPDX-License-Identifier: MIT
// The typed-value rules of the mask edit, without a window.  A mask type decides what the
// text of an edit means (a number in base 2..36, a float in three display styles, a
// currency amount, a date, a time, a date-time, free text or text matching a character
// mask); the engine filters typing, pasting and deleting on the edit's text core so that
// the text stays valid, re-formats the text after every change and converts between text
// and value.  The owning control forwards its core hooks (CanEdit, DeletionText,
// BeforeDeleteText, FilterInsertText), its text and caret change notifications, typed
// characters and keys here.  Positions are 1-based, as in the core.
#pragma once

#include "edits/ZRKCurrencySettings.h"
#include "edits/ZRKDateTimeFieldEditor.h"
#include "edits/ZRKEditCore.h"
#include "platform/core/Exceptions.h"

#include <functional>
#include <memory>
#include <vector>

namespace zrk {

enum class TZRKMaskType {
    meInteger,
    meWord,
    meFloat,
    meFloatFixed,
    meFloatNumber,
    meCurrency,
    meDate,
    meTime,
    meMask,
    meNone,
    meDateTime
};
enum class TZRKNumberType { ntInteger, ntFloat, ntFloatFixed, ntFloatNumber, ntCurrency };

// Reading a value through a view that does not fit the mask type.
ZRK_EXCEPTION(EZRKWrongDataType, Exception)

// ---- numbers in base 2..36 ---------------------------------------------------------------------
// Digits are "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"; letters are read in either case.
bool IsBaseDigit(char16_t c, int base) noexcept;
// "0" for 0; otherwise the digits of |v| with a leading "-" for negative values.
String IntToBase(Int64 v, int base);
// Base 10 takes the platform conversion (bad text fails).  Other bases: a leading "-"
// negates, a character outside the digit alphabet counts 0, a digit not below the base
// fails.  A value outside Int64 fails.
bool TryBaseToInt(StringView s, int base, Int64& v);
// "" and "-" are 0; "-" then the separator reads as "-0"; the integer part as above, the
// fraction digits added from the right.  The sign applies to the whole value.
bool TryBaseToFloat(StringView s, int base, char16_t decimal, double& v);
// Exactly `decimals` fraction digits (none and no separator when 0).  Base 10 rounds to
// 18 significant digits; other bases cut the fraction by repeated multiplication.
String FloatToBase(double v, int base, int decimals, char16_t decimal);
// A thousand separator every three digits left of the decimal separator, never right
// after a leading minus.
String GroupThousands(StringView s, char16_t decimal, char16_t thousand);

// ---- the mask language -------------------------------------------------------------------------
enum class TZRKMaskKind : unsigned char {
    mkNothing,     // an unknown character with no position before it
    mkDigit,       // 0: 0-9
    mkNonZero,     // 9: 1-9
    mkBinary,      // 1: 0 or 1
    mkDigitSpace,  // 8: a digit or a space
    mkSignDigit,   // #: a digit, "+" or "-"
    mkSignNonZero, // *: 1-9, "+" or "-"
    mkSign,        // v: "+" or "-"
    mkLower,       // a
    mkUpper,       // A
    mkLetter,      // b
    mkAlnum,       // c
    mkUser,        // r: the user rule decides
    mkLiteral      // \x
};

struct TZRKMaskPos {
    TZRKMaskKind Kind = TZRKMaskKind::mkNothing;
    bool Required = false;
    char16_t Literal = 0;
};

class TZRKMaskPattern {
public:
    using TUserRule = std::function<bool(char16_t c, int at)>;

    explicit TZRKMaskPattern(StringView mask = {}) { Parse(mask); }
    // "!" marks the next position required, "\" makes the next character a literal; any
    // other unknown character repeats the kind of the position before it.
    void Parse(StringView mask);
    int Count() const noexcept { return int(FPos.size()); }
    const TZRKMaskPos& At(int pos) const { return FPos[size_t(pos - 1)]; }
    bool IsLiteral(int pos) const noexcept;

    char16_t Blank = u'_';
    bool SpaceAsBlank = false;
    TUserRule UserRule;

    String BlankText() const;
    // A position also takes the blank character (a literal only its own character).
    bool Accepts(int pos, char16_t c) const;
    bool Fits(StringView text) const;
    // The first non-literal position from the caret on / before it; the caret when none.
    int NextEditChar(int caret) const noexcept;
    int PrevEditChar(int caret) const noexcept;
    // The text without the characters that equal the blank text at their position.
    String UnMaskedText(StringView text) const;
    // s laid over the blank text; after s, blanks become blankAs (unless it is 0).
    String FormatTextByMask(StringView s, char16_t blankAs) const;
    // The first required position whose character is not accepted (a blank fails); 0 none.
    int FirstUnfilledRequired(StringView text) const;

private:
    std::vector<TZRKMaskPos> FPos;
};

// ---- the engine --------------------------------------------------------------------------------
enum class TZRKMaskKey { mkUp, mkDown, mkLeft, mkRight, mkHome, mkEnd, mkBack, mkDelete, mkOther };

class TZRKMaskEngine {
public:
    explicit TZRKMaskEngine(TZRKEditCore& core);
    ~TZRKMaskEngine();
    TZRKMaskEngine(const TZRKMaskEngine&) = delete;
    TZRKMaskEngine& operator=(const TZRKMaskEngine&) = delete;

    TZRKMaskType MaskType() const noexcept { return FMaskType; }
    // Re-writes the text for the new type.
    void SetMaskType(TZRKMaskType v);
    const String& Mask() const noexcept { return FMaskStr; }
    void SetMask(StringView v);
    int NumberBase() const noexcept { return FNumberBase; }
    // Keeps the value: read in the old base, written in the new one.
    void SetNumberBase(int v);
    char16_t BlankChar() const noexcept { return FPattern.Blank; }
    void SetBlankChar(char16_t c);
    int Decimals() const noexcept { return FDecimals; }
    void SetDecimals(int v) noexcept { FDecimals = v < 0 ? 0 : v > 18 ? 18 : v; }
    const String& Suffix() const noexcept { return FSuffix; }
    // Keeps the pure text and appends the new suffix.
    void SetSuffix(StringView v);
    char16_t DecimalDelim() const noexcept { return FDecimalDelim; }
    char16_t ThousandDelim() const noexcept { return FThousandDelim; }
    bool ProcessBlankChar = false;
    bool SuppressBlankCharOnDelete = false;
    // When True the date and time texts are not re-formatted.
    bool KeepsRawDateTimeText = false;

    TZRKCurrencySettings& CurrencySettings() noexcept { return FCurSet; }
    TZRKDateFormat& DateSettings() noexcept { return FDateSet; }
    TZRKTimeFormat& TimeSettings() noexcept { return FTimeSet; }
    TZRKMaskPattern& Pattern() noexcept { return FPattern; }
    const TZRKMaskPattern& Pattern() const noexcept { return FPattern; }
    TZRKEditCore& Core() noexcept { return FCore; }
    // True while the engine rewrites the text itself.
    bool Busy() const noexcept { return FInternal; }
    TZRKDateTimeFieldEditor& FieldEditor() noexcept { return FField; }

    // Fired whenever the text cannot be read as a value.
    std::function<void()> OnValidationError;

    // ---- values ---------------------------------------------------------------------------
    bool HasSuffix() const noexcept;
    String GetPureText() const;
    void SetTextWithSuffix(StringView s);
    Int64 AsInteger();
    Int64 AsCardinal();
    Int64 AsInt64();
    double AsFloat();
    // In 1/10000 units.
    Int64 AsCurrencyUnits();
    TDateTime AsDate();
    TDateTime AsTime();
    TDateTime AsDateTime();
    String AsString() const { return GetPureText(); }
    void SetValue(double v);
    void SetCurrencyUnits(Int64 v);
    void SetDateTime(TDateTime v);
    // The value's text for the type, without the suffix.
    String ValueText(double v) const;
    String UnMaskedText() const { return FPattern.UnMaskedText(GetPureText()); }
    // Writes a new text while the user types: the caret keeps its place among the digits
    // and the change is one undo step.
    void ReplaceText(StringView t);
    void SetUnMaskedText(StringView v);

    // ---- input ----------------------------------------------------------------------------
    // A typed character.
    void KeyPress(char16_t ch);
    // True when the key was consumed; false lets the plain editor handle it.
    bool KeyDown(TZRKMaskKey key);
    // Clipboard text (a mask edit overlays it).
    void Paste(StringView s);

    // ---- core hooks -----------------------------------------------------------------------
    bool CanEdit(StringView s);
    void DeletionText(String& s);
    void BeforeDeleteText(int pos, StringView s);
    void FilterInsertText(int pos, String& s);
    // After every text change (the flush): re-formats the text.
    void TextChanged();
    // After a caret move: a date or time edit selects the field under the caret.
    void CaretMoved();
    // Focus loss: a date or time text is re-formatted (an impossible one fires
    // OnValidationError and stays); a lone "-" is cleared; for a mask edit the first
    // required position not filled in, which should take the focus back (0: none).
    int FocusLeave();

private:
    bool IsNumeric() const noexcept;
    bool IsFloat() const noexcept;
    bool IsDateTime() const noexcept;
    bool ProtectsSeparator() const noexcept;
    char16_t NumberDecimal() const noexcept;
    void ValidationError();
    bool ReadInt(Int64& v) const;
    bool ReadFloat(double& v) const;
    bool ReadDate(StringView s, TDateTime& v) const;
    bool ReadTime(StringView s, int offset, TDateTime& v) const;
    TZRKDateTimeKind FieldKind() const noexcept;
    // Writes text keeping the undo history, then places the caret and selection.
    void ApplyText(StringView t, int caret, int selLength = 0);
    int MapCaret(StringView oldText, int caret, StringView newText) const;
    void ZeroReplacement(char16_t ch);
    void ToggleSign();
    void TypeMask(char16_t ch);
    void TypeCurrency(char16_t ch);
    void TypeFloat(char16_t ch);
    bool StepDateTime(int n);
    void Reformat();
    // A date or time format change keeps the value: saved before, written again after.
    class TFormatWatch;
    void SaveDateTime();
    void RestoreDateTime();

    TZRKEditCore& FCore;
    std::unique_ptr<TFormatWatch> FWatch;
    TDateTime FSavedDateTime = 0;
    bool FSavedValid = false;
    TZRKMaskType FMaskType = TZRKMaskType::meMask;
    String FMaskStr;
    TZRKMaskPattern FPattern;
    int FNumberBase = 10;
    int FDecimals = 1;
    String FSuffix;
    char16_t FThousandDelim, FDecimalDelim;
    TZRKDateFormat FDateSet{nullptr};
    TZRKTimeFormat FTimeSet{nullptr};
    TZRKCurrencySettings FCurSet{nullptr};
    TZRKDateTimeFieldEditor FField;
    TZRKMaskKey FCommandKey = TZRKMaskKey::mkOther;
    String FOldText;
    String FDeleted; // what the current edit removed, so a refused mask insert can restore it
    bool FMinus = false;
    bool FPasting = false;
    bool FInternal = false; // the engine's own rewrites pass every hook
};

} // namespace zrk
