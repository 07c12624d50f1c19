// SPDX-License-Identifier: MIT
// The process-wide format settings.  Every conversion reads them at the time of the call,
// so tests pin them by replacing the record.  Defaults are fixed (English, "." decimal
// separator, "," thousands, "/" dates, ":" times) and never taken from the host locale
// unless LoadLocaleFormatSettings() is called.
#pragma once

#include "platform/core/Types.h"

#include <array>

namespace zrk {

struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    String ShortDateFormat = u"M/d/yyyy";
    String LongDateFormat = u"dddd, MMMM d, yyyy";
    String ShortTimeFormat = u"h:mm AMPM";
    String LongTimeFormat = u"h:mm:ss AMPM";
    String TimeAMString = u"AM";
    String TimePMString = u"PM";
    std::array<String, 12> ShortMonthNames;
    std::array<String, 12> LongMonthNames;
    std::array<String, 7> ShortDayNames; // Sunday first
    std::array<String, 7> LongDayNames;
    int TwoDigitYearCenturyWindow = 50;
    String CurrencyString = u"$";
    int CurrencyFormat = 0; // 0..3: $1, 1$, $ 1, 1 $
    int NegCurrFormat = 0;  // 0..15, the classic negative-amount layouts; 0 is ($1)
    int CurrencyDecimals = 2;
    char16_t MonetaryDecimalSeparator = u'.';
    char16_t MonetaryThousandSeparator = u',';
    String MonetaryGrouping = u"3;0"; // group sizes, ";0" = repeat the last

    static TFormatSettings Default(); // the fixed English defaults above, names filled in
};

// The live record; tests may assign to it and restore it.
TFormatSettings& FormatSettings();
// Restores the fixed defaults.
void ResetFormatSettings();
// Replaces the live record from the host's locale (LC_ALL / LANG) where it has values;
// empty locale fields (the C locale has empty separators and currency) keep the defaults.
void LoadLocaleFormatSettings();
// Same, from a named locale ("de_DE.UTF-8"); false when the locale is not installed.
bool LoadLocaleFormatSettings(const char* localeName, TFormatSettings& out);

// Translates a strftime pattern into the date-time format syntax ("%I:%M %p" -> "h:mm AMPM").
// Literal letters are quoted.
String TranslateStrftimeFormat(std::string_view pattern);

// Locale items as text, read from the live record (never empty).  Values match the
// classic item numbers so ported code can pass them through.
enum TLocaleItem : int {
    LOCALE_SDECIMAL = 0x0E,
    LOCALE_STHOUSAND = 0x0F,
    LOCALE_SCURRENCY = 0x14,
    LOCALE_SMONDECIMALSEP = 0x16,
    LOCALE_SMONTHOUSANDSEP = 0x17,
    LOCALE_SMONGROUPING = 0x18,
    LOCALE_ICURRDIGITS = 0x19,
    LOCALE_ICURRENCY = 0x1B,
    LOCALE_INEGCURR = 0x1C,
    LOCALE_SSHORTDATE = 0x1F,
    LOCALE_SLONGDATE = 0x20,
    LOCALE_S1159 = 0x28,
    LOCALE_S2359 = 0x29,
};
String GetLocaleItem(TLocaleItem item);

} // namespace zrk
