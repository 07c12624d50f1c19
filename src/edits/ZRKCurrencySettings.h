// SPDX-License-Identifier: MIT
// How a currency edit writes an amount and reads it back.  Amounts are Int64 counts of
// 1/10000 units.  A pattern is text in which "1,1" stands for the number and "¤" for the
// symbol; the positive pattern serves amounts >= 0, the negative one amounts < 0.  The
// number text never carries a sign: the patterns supply it.  Conversions are exact on
// the integer amount, so no digit is lost to floating point and surplus decimals are cut.
#pragma once

#include "foundation/ZRKObject.h"

namespace zrk {

enum class TZRKCurrencyMode { cmSystem, cmUser };

class TZRKCurrencySettings : public TZRKObject {
    ZRK_CLASS(TZRKCurrencySettings)
public:
    explicit TZRKCurrencySettings(TPersistent* owner);

    // Reads symbol, patterns, grouping, decimals and separators from the locale items.
    void LoadDefaults();
    void Assign(TPersistent* source) override;

    TZRKCurrencyMode SystemDefaults() const noexcept { return FSystem; }
    void SetSystemDefaults(TZRKCurrencyMode v);
    const String& PositiveFormatStr() const noexcept { return FPosFormatStr; }
    void SetPositiveFormatStr(const String& v);
    const String& NegativeFormatStr() const noexcept { return FNegFormatStr; }
    void SetNegativeFormatStr(const String& v);
    const String& Symbol() const noexcept { return FSymbol; }
    void SetSymbol(const String& v);
    int Digits() const noexcept { return FDigits; }
    void SetDigits(int v) noexcept { FDigits = Byte(v < 0 ? 0 : v > 18 ? 18 : v); }
    char16_t GroupDelim() const noexcept { return FCurrencyGroup; }
    void SetGroupDelim(char16_t v);
    char16_t FractionDelim() const noexcept { return FFractionDelim; }
    void SetFractionDelim(char16_t v);
    // Digits per thousands group; 0 writes no group separators.
    int Group() const noexcept { return FGroup; }
    void SetGroup(int v) noexcept { FGroup = Byte(v < 0 ? 0 : v > 255 ? 255 : v); }

    // The literal characters of the negative pattern, and whether they hold a "-".
    const String& NegFormatSignature() const noexcept { return FNegFormatSignature; }
    bool NegFormatContainsMinus() const noexcept { return FNegFormatContainsMinus; }

    String toStr(Int64 cur) const { return toStr(cur, false); }
    // minus picks the negative pattern for a zero amount (a typed "-" before any digit).
    String toStr(Int64 cur, bool minus) const;
    // 0 for empty, digit-less, unreadable or out-of-range text; nothing is raised.
    Int64 toCur(StringView s) const;
    // As toCur, but false when the text holds more than one decimal separator or its
    // amount does not fit in an Int64.
    bool TryToCur(StringView s, Int64& cur) const;
    // True when the text's non-number characters are exactly the negative pattern's.
    bool IsNegative(StringView s) const;
    // 1-based position of the number in the pattern for cur; 0 when there is none.
    int firstDigitPos(Int64 cur) const;

    bool IsPatternStored() const noexcept { return FSystem == TZRKCurrencyMode::cmUser; }

private:
    void UpdateSignature();
    String NumberText(Int64 cur) const;
    bool IsIgnoredForSign(char16_t c) const noexcept;

    TZRKCurrencyMode FSystem = TZRKCurrencyMode::cmSystem;
    String FPosFormatStr;
    String FNegFormatStr;
    String FSymbol;
    Byte FGroup = 3;
    Byte FDigits = 2;
    char16_t FCurrencyGroup = u',';
    char16_t FFractionDelim = u'.';
    String FNegFormatSignature;
    bool FNegFormatContainsMinus = true;
};

} // namespace zrk
