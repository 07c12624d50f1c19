// SPDX-License-Identifier: MIT
// 32-bit colours.  $00BBGGRR is plain RGB; $FF000000 + i names system colour i; $02BBGGRR is
// palette-relative and resolves by dropping the top byte.  clNone and clDefault are markers,
// not colours: when drawn anyway only their low 24 bits count.
#pragma once

#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <functional>

namespace zrk {

using TColor = std::int32_t;
using TColorRef = std::uint32_t; // resolved $00BBGGRR

constexpr TColorRef RGB(int r, int g, int b) noexcept {
    return TColorRef(r & 0xFF) | (TColorRef(g & 0xFF) << 8) | (TColorRef(b & 0xFF) << 16);
}
constexpr int GetRValue(TColorRef c) noexcept {
    return int(c & 0xFF);
}
constexpr int GetGValue(TColorRef c) noexcept {
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(TColorRef c) noexcept {
    return int((c >> 16) & 0xFF);
}

// System colour indices.
enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    SysColorCount = 31
};

constexpr TColor clSystemColor = TColor(0xFF000000);

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clLtGray = 0xC0C0C0, clDkGray = 0x808080, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6,
                 clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clHotLight = clSystemColor | COLOR_HOTLIGHT;
constexpr TColor clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION;
constexpr TColor clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION;
constexpr TColor clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT;
constexpr TColor clMenuBar = clSystemColor | COLOR_MENUBAR;

// The system colour scheme, indices 0..30.  The default is the fixed classic table
// documented in Color.cpp; tests may replace it whole and restore it with ResetSysColors.
using TSysColorScheme = std::array<TColorRef, SysColorCount>;
const TSysColorScheme& DefaultSysColors() noexcept;
void SetSysColorScheme(const TSysColorScheme& scheme) noexcept;
void ResetSysColors() noexcept;
TColorRef GetSysColor(int index) noexcept; // outside 0..30: black

// Resolves system and palette-relative colours; plain colours and the markers keep their
// low 24 bits (so clNone resolves to white).
TColorRef ColorToRGB(TColor c) noexcept;

// Name conversions over the class library's 52-entry identifier table.
struct TIdentMapEntry {
    TColor Value;
    const char16_t* Name;
};
int ColorIdentCount() noexcept; // 52
const TIdentMapEntry& ColorIdent(int index) noexcept;
bool ColorToIdent(TColor c, String& ident);
bool IdentToColor(StringView ident, TColor& c);
String ColorToString(TColor c);        // the table name or "$" + 8 hex digits
TColor StringToColor(StringView text); // a name, "$" hex or decimal; EConvertError otherwise
void GetColorValues(const std::function<void(const String&)>& proc);

struct TTypeInfo;
// The stream type of colour properties: table colours are written by name.
const TTypeInfo& ColorType();

} // namespace zrk
