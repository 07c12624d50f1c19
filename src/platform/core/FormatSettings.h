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
    int CurrencyFormat = 0;     // 0..3
    int NegCurrFormat = 0;      // 0..15
    int CurrencyDecimals = 2;

    static TFormatSettings Default(); // the fixed English defaults above, names filled in
};

// The live record; tests may assign to it and restore it.
TFormatSettings& FormatSettings();
// Replaces the live record from the host's locale (LC_ALL / LANG) where it has values.
void LoadLocaleFormatSettings();

} // namespace zrk
