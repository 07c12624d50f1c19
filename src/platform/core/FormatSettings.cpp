// SPDX-License-Identifier: MIT
#include "platform/core/FormatSettings.h"

#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"

#include <climits>
#include <clocale>
#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace zrk {

// Only the name arrays need filling here; every scalar field keeps its in-class initializer.
TFormatSettings TFormatSettings::Default() {
    TFormatSettings f;
    f.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    f.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    f.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    f.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
    return f;
}

TFormatSettings& FormatSettings() {
    // The record is built on the first call and shared by every later caller, so assigning through
    // the returned reference changes all later conversions.
    static TFormatSettings live = TFormatSettings::Default();
    return live;
}

void ResetFormatSettings() {
    // Assigns over the shared record, so references obtained earlier also see the defaults.
    FormatSettings() = TFormatSettings::Default();
}

// Letters and quote characters outside a conversion collect in literal. They are flushed inside
// single quotes before the next code or other character, so "%Hh%M" becomes "HH'h'mm" and
// "%d.%m.%Y" becomes "dd.MM.yyyy".
String TranslateStrftimeFormat(std::string_view p) {
    String out;
    String literal; // pending literal letters, quoted when flushed
    auto flush = [&] {
        if (!literal.empty()) out += u"'" + literal + u"'";
        literal.clear();
    };
    auto add = [&](const char16_t* f) {
        flush();
        out += f;
    };
    String text = Utf8ToString(p);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'%') {
            if (IsLetter(c) || c == u'\'' || c == u'"')
                literal += c;
            else
                flush(), out += c;
            continue;
        }
        // A '%' at the very end of the pattern is dropped.
        if (++i >= text.size()) break;
        char16_t k = text[i];
        // glibc flags: "-" and "_" drop the zero padding; the others ("%0H", "%Ey")
        // change nothing we can express.
        bool pad = true;
        // Flag characters are skipped only while another character follows. So "%-d" becomes "d",
        // but a pattern ending in "%-" emits nothing for it.
        while ((k == u'-' || k == u'_' || k == u'0' || k == u'^' || k == u'#' || k == u'E' || k == u'O') &&
               i + 1 < text.size()) {
            if (k == u'-' || k == u'_') pad = false;
            k = text[++i];
        }
        switch (k) {
        case u'd':
            add(pad ? u"dd" : u"d");
            break;
        // %e is the space-padded day, which has no padded form here, so it maps to the bare day.
        case u'e':
            add(u"d");
            break;
        case u'm':
            add(pad ? u"MM" : u"M");
            break;
        case u'b':
        case u'h':
            add(u"MMM");
            break;
        case u'B':
            add(u"MMMM");
            break;
        case u'a':
            add(u"ddd");
            break;
        case u'A':
            add(u"dddd");
            break;
        case u'y':
            add(u"yy");
            break;
        case u'Y':
        case u'G':
            add(u"yyyy");
            break;
        case u'H':
            add(pad ? u"HH" : u"H");
            break;
        case u'k':
            add(u"H");
            break;
        case u'I':
        case u'l':
            add(u"h");
            break;
        case u'M':
            add(pad ? u"mm" : u"m");
            break;
        case u'S':
            add(pad ? u"ss" : u"s");
            break;
        case u'p':
        case u'P':
            add(u"AMPM");
            break;
        case u'D':
            add(u"MM/dd/yy");
            break;
        case u'F':
            add(u"yyyy-MM-dd");
            break;
        case u'T':
            add(u"HH:mm:ss");
            break;
        case u'R':
            add(u"HH:mm");
            break;
        case u'r':
            add(u"h:mm:ss AMPM");
            break;
        case u'n':
        case u't':
            add(u" ");
            break;
        case u'%':
            add(u"%");
            break;
        // Unmapped conversions emit nothing and leave any pending literal letters to join the next
        // ones.
        default:
            break; // week numbers, time zones, eras: not representable
        }
    }
    // Emits literal letters that end the pattern.
    flush();
    return out;
}

namespace {

String FromLocale(const char* s) {
    // A null locale string becomes empty, which the loader treats as "keep the default".
    return s ? Utf8ToString(s) : String();
}

// The first unquoted character that is neither a letter nor a blank: the separator the
// pattern uses.  It is replaced by `placeholder` so the format follows the record.
char16_t TakeSeparator(String& fmt, char16_t placeholder) {
    // Quoted text is skipped, including both quote marks. The first qualifying character is taken,
    // and every later copy of it is replaced too, so "dd.MM.yyyy" yields '.' and becomes
    // "dd/MM/yyyy".
    char16_t sep = 0;
    bool quoted = false;
    for (char16_t& c : fmt) {
        if (c == u'\'') quoted = !quoted;
        if (quoted || c == u'\'' || IsLetter(c) || c == u' ') continue;
        if (!sep) sep = c;
        if (c == sep) c = placeholder;
    }
    return sep;
}

int CurrencyFormatFrom(bool precedes, bool space) {
    // Symbol before the amount with a space gives 2 ("$ 1"), before without a space 0, after with
    // a space 3, and after without a space 1.
    if (precedes) return space ? 2 : 0;
    return space ? 3 : 1;
}

int NegCurrFormatFrom(bool precedes, bool space, int posn) {
    static const int table[2][2][5] = {
        // sign position 0 (parentheses), 1 before all, 2 after all, 3 before symbol, 4 after symbol
        {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}}, // symbol after the amount: no space, space
        {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},  // symbol before the amount
    };
    // Sign positions outside 0..4 are read as 1, the sign before everything. The table is indexed
    // by placement, spacing, then sign position, so symbol before, no space and parentheses gives
    // 0, the "($1)" layout.
    if (posn < 0 || posn > 4) posn = 1;
    return table[precedes ? 1 : 0][space ? 1 : 0][posn];
}

// Turns the C grouping bytes into "size;size;0" text. A CHAR_MAX or negative byte stops grouping;
// otherwise the last size repeats and trailing duplicates collapse. So {3,3} gives "3;0", {3,2}
// gives "3;2;0" and {3,CHAR_MAX} gives "3".
String GroupingText(const char* g) {
    if (!g || !*g) return String();
    std::vector<int> sizes;
    bool repeat = true;
    for (; *g; ++g) {
        if (*g == CHAR_MAX || *g < 0) { // no further grouping
            repeat = false;
            break;
        }
        sizes.push_back(*g);
    }
    if (sizes.empty()) return String();
    while (repeat && sizes.size() > 1 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2]) sizes.pop_back();
    String r;
    for (int s : sizes) r += (r.empty() ? u"" : u";") + IntToStr(s);
    if (repeat) r += u";0";
    return r;
}

} // namespace

bool LoadLocaleFormatSettings(const char* localeName, TFormatSettings& f) {
    // Fails before touching f, so a locale that cannot be opened leaves the caller's record
    // unchanged. On success f restarts from the defaults, and only the fields the locale fills are
    // replaced.
    locale_t loc = newlocale(LC_ALL_MASK, localeName, locale_t(0));
    if (loc == locale_t(0)) return false;
    f = TFormatSettings::Default();
    // Reads each item through loc itself, not through the thread's current locale.
    auto item = [&](nl_item i) { return FromLocale(nl_langinfo_l(i, loc)); };
    // Keeps only the first UTF-16 unit and leaves dest unchanged when the text is empty.
    auto firstUnit = [](const String& s, char16_t& dest) {
        if (!s.empty()) dest = s[0];
    };
    firstUnit(item(RADIXCHAR), f.DecimalSeparator);
    firstUnit(item(THOUSEP), f.ThousandSeparator);

    String shortDate = TranslateStrftimeFormat(nl_langinfo_l(D_FMT, loc));
    if (!shortDate.empty()) {
        // Replacing the separator with '/' makes the stored format refer to DateSeparator:
        // "%d.%m.%Y" gives DateSeparator '.' and ShortDateFormat "dd/MM/yyyy".
        char16_t sep = TakeSeparator(shortDate, u'/');
        if (sep) f.DateSeparator = sep;
        f.ShortDateFormat = shortDate;
    }
    String longTime = TranslateStrftimeFormat(nl_langinfo_l(T_FMT, loc));
    if (!longTime.empty()) {
        char16_t sep = TakeSeparator(longTime, u':');
        if (sep) f.TimeSeparator = sep;
        f.LongTimeFormat = longTime;
        // The short form is the long one without seconds.
        String shortTime = longTime;
        // Because the separator was normalized to ':', the seconds field is found whatever the
        // locale uses, so "HH:mm:ss" gives "HH:mm". The ":ss" form is tried before ":s" so a
        // padded field is cut whole.
        for (const char16_t* cut : {u":ss", u":s"}) {
            size_t at = shortTime.find(cut);
            if (at != String::npos) {
                shortTime.erase(at, std::char_traits<char16_t>::length(cut));
                break;
            }
        }
        f.ShortTimeFormat = shortTime;
    }
    String am = item(AM_STR), pm = item(PM_STR);
    // The AM and PM strings are replaced only as a pair.
    if (!am.empty() && !pm.empty()) f.TimeAMString = am, f.TimePMString = pm;
    // Month i, 0 for January, is read as ABMON_1 + i and MON_1 + i. Days fill the Sunday-first
    // arrays from ABDAY_1 and DAY_1 in the same way.
    for (int i = 0; i < 12; ++i) {
        String s = item(nl_item(ABMON_1 + i)), l = item(nl_item(MON_1 + i));
        if (!s.empty()) f.ShortMonthNames[size_t(i)] = s;
        if (!l.empty()) f.LongMonthNames[size_t(i)] = l;
    }
    for (int i = 0; i < 7; ++i) {
        String s = item(nl_item(ABDAY_1 + i)), l = item(nl_item(DAY_1 + i));
        if (!s.empty()) f.ShortDayNames[size_t(i)] = s;
        if (!l.empty()) f.LongDayNames[size_t(i)] = l;
    }

    // Monetary fields come from localeconv under the locale; the C locale leaves them
    // empty (or CHAR_MAX), which keeps the defaults.
    locale_t old = uselocale(loc);
    // localeconv reads the calling thread's locale, which uselocale has just switched to loc.
    const lconv* lc = localeconv();
    String symbol = FromLocale(lc->currency_symbol);
    if (!symbol.empty()) {
        f.CurrencyString = symbol;
        // CHAR_MAX marks an unspecified field, so the default layout is kept.
        if (lc->p_cs_precedes != CHAR_MAX)
            f.CurrencyFormat = CurrencyFormatFrom(lc->p_cs_precedes == 1, lc->p_sep_by_space == 1);
        if (lc->n_cs_precedes != CHAR_MAX)
            f.NegCurrFormat = NegCurrFormatFrom(lc->n_cs_precedes == 1, lc->n_sep_by_space == 1,
                                                lc->n_sign_posn == CHAR_MAX ? 1 : lc->n_sign_posn);
    }
    // Only a digit count in the range 0..18 is accepted.
    if (lc->frac_digits != CHAR_MAX && lc->frac_digits >= 0 && lc->frac_digits <= 18)
        f.CurrencyDecimals = lc->frac_digits;
    firstUnit(FromLocale(lc->mon_decimal_point), f.MonetaryDecimalSeparator);
    firstUnit(FromLocale(lc->mon_thousands_sep), f.MonetaryThousandSeparator);
    String grouping = GroupingText(lc->mon_grouping);
    if (!grouping.empty()) f.MonetaryGrouping = grouping;
    // The thread's previous locale is restored before loc is freed, because a locale must not be
    // freed while the thread still uses it.
    uselocale(old);
    freelocale(loc);
    return true;
}

void LoadLocaleFormatSettings() {
    TFormatSettings f;
    // The empty name selects the locale from the environment. The live record is replaced in one
    // assignment, and only when loading succeeded.
    if (LoadLocaleFormatSettings("", f)) FormatSettings() = f;
}

// Single characters come back as one-unit strings and integers as decimal text. An item value not
// listed falls through to an empty string.
String GetLocaleItem(TLocaleItem item) {
    const TFormatSettings& f = FormatSettings();
    switch (item) {
    case LOCALE_SDECIMAL:
        return String(1, f.DecimalSeparator);
    case LOCALE_STHOUSAND:
        return String(1, f.ThousandSeparator);
    case LOCALE_SCURRENCY:
        return f.CurrencyString;
    case LOCALE_SMONDECIMALSEP:
        return String(1, f.MonetaryDecimalSeparator);
    case LOCALE_SMONTHOUSANDSEP:
        return String(1, f.MonetaryThousandSeparator);
    case LOCALE_SMONGROUPING:
        return f.MonetaryGrouping;
    case LOCALE_ICURRDIGITS:
        return IntToStr(f.CurrencyDecimals);
    case LOCALE_ICURRENCY:
        return IntToStr(f.CurrencyFormat);
    case LOCALE_INEGCURR:
        return IntToStr(f.NegCurrFormat);
    case LOCALE_SSHORTDATE:
        return f.ShortDateFormat;
    case LOCALE_SLONGDATE:
        return f.LongDateFormat;
    case LOCALE_S1159:
        return f.TimeAMString;
    case LOCALE_S2359:
        return f.TimePMString;
    }
    return String();
}

} // namespace zrk
