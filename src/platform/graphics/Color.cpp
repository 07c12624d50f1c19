// SPDX-License-Identifier: MIT
#include "platform/graphics/Color.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"

namespace zrk {

namespace {

// The classic grey scheme.  Values are written as RGB(r, g, b).  cl3DLight equals
// clBtnFace here, as in the classic look; index 25 is unused and stays a neutral grey.
constexpr TSysColorScheme kClassic = {
    RGB(0xD4, 0xD0, 0xC8), // 0  scroll bar
    RGB(0x3A, 0x6E, 0xA5), // 1  desktop background
    RGB(0x0A, 0x24, 0x6A), // 2  active caption
    RGB(0x80, 0x80, 0x80), // 3  inactive caption
    RGB(0xD4, 0xD0, 0xC8), // 4  menu
    RGB(0xFF, 0xFF, 0xFF), // 5  window
    RGB(0x00, 0x00, 0x00), // 6  window frame
    RGB(0x00, 0x00, 0x00), // 7  menu text
    RGB(0x00, 0x00, 0x00), // 8  window text
    RGB(0xFF, 0xFF, 0xFF), // 9  caption text
    RGB(0xD4, 0xD0, 0xC8), // 10 active border
    RGB(0xD4, 0xD0, 0xC8), // 11 inactive border
    RGB(0x80, 0x80, 0x80), // 12 application workspace
    RGB(0x0A, 0x24, 0x6A), // 13 highlight
    RGB(0xFF, 0xFF, 0xFF), // 14 highlight text
    RGB(0xD4, 0xD0, 0xC8), // 15 button face
    RGB(0x80, 0x80, 0x80), // 16 button shadow
    RGB(0x80, 0x80, 0x80), // 17 grey text
    RGB(0x00, 0x00, 0x00), // 18 button text
    RGB(0xD4, 0xD0, 0xC8), // 19 inactive caption text
    RGB(0xFF, 0xFF, 0xFF), // 20 button highlight
    RGB(0x40, 0x40, 0x40), // 21 3D dark shadow
    RGB(0xD4, 0xD0, 0xC8), // 22 3D light
    RGB(0x00, 0x00, 0x00), // 23 info text
    RGB(0xFF, 0xFF, 0xE1), // 24 info background
    RGB(0xB5, 0xB5, 0xB5), // 25 unused
    RGB(0x00, 0x00, 0x80), // 26 hot light
    RGB(0xA6, 0xCA, 0xF0), // 27 gradient active caption
    RGB(0xC0, 0xC0, 0xC0), // 28 gradient inactive caption
    RGB(0x0A, 0x24, 0x6A), // 29 menu highlight
    RGB(0xD4, 0xD0, 0xC8), // 30 menu bar
};

// The scheme GetSysColor reads; it starts as a copy of the classic table and is replaced whole by
// SetSysColorScheme or ResetSysColors.
TSysColorScheme gScheme = kClassic;

// Table order decides which name wins when two share a value, because ColorToIdent takes the first
// match; clLtGray and clDkGray are absent, so their values print as clSilver and clGray.
constexpr TIdentMapEntry kColors[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};
// Keeps the table in step with the 52 entries that ColorIdentCount reports.
static_assert(sizeof(kColors) / sizeof(kColors[0]) == 52);

// Gives 0..15 for a hex digit in either case, or -1, which ParseColorNumber treats as failure.
int HexDigit(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "$" hex (up to 8 digits) or optionally signed decimal within 32 bits.
bool ParseColorNumber(StringView s, TColor& out) {
    // Only spaces are trimmed at either end; any other whitespace makes the parse fail.
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
    s.remove_prefix(i);
    if (s.empty()) return false;
    // A "0x" prefix counts only when something follows it; "0x" alone falls to the decimal path
    // and fails on the x.
    if (s[0] == u'$' || (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))) {
        s.remove_prefix(s[0] == u'$' ? 1 : 2);
        // At most eight digits fill 32 bits, so the shift cannot overflow; "$FF00000F" gives
        // 0xFF00000F, which is clBtnFace.
        if (s.empty() || s.size() > 8) return false;
        std::uint32_t v = 0;
        for (char16_t c : s) {
            int d = HexDigit(c);
            if (d < 0) return false;
            v = v << 4 | std::uint32_t(d);
        }
        out = TColor(v);
        return true;
    }
    bool neg = false;
    if (s[0] == u'-' || s[0] == u'+') neg = s[0] == u'-', s.remove_prefix(1);
    if (s.empty()) return false;
    Int64 v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
        // Checked after each digit, so the Int64 never exceeds ten times 0xFFFFFFFF plus 9 and
        // cannot overflow.
        if (v > 0xFFFFFFFFLL) return false;
    }
    if (neg) v = -v;
    // The accepted range is -2147483648 to 4294967295; "-1" and "4294967295" both give all 32 bits
    // set.
    if (v < INT32_MIN) return false;
    out = TColor(std::uint32_t(v)); // unsigned values above INT32_MAX wrap like a cardinal
    return true;
}

} // namespace

const TSysColorScheme& DefaultSysColors() noexcept {
    return kClassic;
}
void SetSysColorScheme(const TSysColorScheme& scheme) noexcept {
    gScheme = scheme;
}
void ResetSysColors() noexcept {
    gScheme = kClassic;
}

TColorRef GetSysColor(int index) noexcept {
    // Indices outside 0..30 answer 0; index 25 is in range and answers the table's grey.
    return index >= 0 && index < SysColorCount ? gScheme[size_t(index)] : 0;
}

TColorRef ColorToRGB(TColor c) noexcept {
    std::uint32_t u = std::uint32_t(c);
    // A top byte of 0xFF marks a system colour whose index is the low 24 bits, so clBtnFace reads
    // scheme entry 15; any other top byte, such as 0x02 for palette-relative colours or the bits
    // of clNone and clDefault, is masked off.
    if ((u & 0xFF000000u) == 0xFF000000u) return GetSysColor(int(u & 0x00FFFFFFu));
    return u & 0x00FFFFFFu;
}

int ColorIdentCount() noexcept {
    return int(sizeof(kColors) / sizeof(kColors[0]));
}
const TIdentMapEntry& ColorIdent(int index) noexcept {
    // No bounds check: index must be in 0..ColorIdentCount()-1.
    return kColors[index];
}

bool ColorToIdent(TColor c, String& ident) {
    for (const auto& e : kColors)
        if (e.Value == c) {
            ident = e.Name;
            return true;
        }
    return false;
}

bool IdentToColor(StringView ident, TColor& c) {
    for (const auto& e : kColors)
        if (SameText(ident, e.Name)) {
            c = e.Value;
            return true;
        }
    return false;
}

String ColorToString(TColor c) {
    String s;
    if (ColorToIdent(c, s)) return s;
    static const char16_t kHex[] = u"0123456789ABCDEF";
    s = u"$";
    std::uint32_t u = std::uint32_t(c);
    // Always eight upper-case digits, top nibble first: 0x00C0DCC1 gives "$00C0DCC1", and a
    // negative TColor shows its full bit pattern.
    for (int shift = 28; shift >= 0; shift -= 4) s += kHex[(u >> shift) & 0xF];
    return s;
}

TColor StringToColor(StringView text) {
    TColor c;
    // Names are tried before numbers; if both fail, the error quotes the original text.
    if (IdentToColor(text, c) || ParseColorNumber(text, c)) return c;
    throw EConvertError(u"'" + String(text) + u"' is not a valid integer value");
}

void GetColorValues(const std::function<void(const String&)>& proc) {
    for (const auto& e : kColors) proc(e.Name);
}

} // namespace zrk
