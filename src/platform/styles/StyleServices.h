// SPDX-License-Identifier: MIT
// The class library's style engine.  It draws and measures the elements of ThemedElements.h
// in one crisp look taken from a TStyleTheme table.  It can be switched off at run time,
// after which every query answers "no styles" and callers draw their classic look.  No
// operation raises: failures answer false, 0 or clNone, and painting swallows errors.
#pragma once

#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleTheme.h"
#include "platform/styles/ThemedElements.h"

namespace zrk {

// Colour kinds of GetElementColor: the colour property id minus TMT_BORDERCOLOR.
enum class TElementColor : int {
    ecBorderColor,
    ecFillColor,
    ecTextColor,
    ecEdgeLightColor,
    ecEdgeHighLightColor,
    ecEdgeShadowColor,
    ecEdgeDkShadowColor,
    ecEdgeFillColor,
    ecTransparentColor,
    ecGradientColor1,
    ecGradientColor2,
    ecGradientColor3,
    ecGradientColor4,
    ecGradientColor5,
    ecShadowColor,
    ecGlowColor,
    ecTextBorderColor,
    ecTextShadowColor,
    ecGlyphTextColor,
    ecGlyphTransparentColor,
    ecFillColorHint,
    ecBorderColorHint,
    ecAccentColorHint
};
enum class TElementSize : int { esMinimum, esActual, esStretch };
// Colours the style keeps for whole controls (only the edit background is used here).
enum class TStyleColorKind : int { scEdit, scPanel, scWindow, scButtonNormal };

// Paints the parent of `window` under it into dc (rect in dc coordinates, null = all).
using TParentBackgroundProc = bool (*)(void* window, HDC dc, const TRect* rect);
// Hears that the look changed (switched on or off, another theme table).
using TStyleChangeProc = void (*)();

class TStyleServices {
public:
    TStyleServices();
    TStyleServices(const TStyleServices&) = delete;
    TStyleServices& operator=(const TStyleServices&) = delete;

    // --- state --------------------------------------------------------------------------
    // Whether the engine is switched on (the run-time switch; on by default).
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v) noexcept {
        if (v == FEnabled) return;
        FEnabled = v;
        LookChanged();
    }
    bool Available() const noexcept { return FEnabled; }
    bool IsThemeActive() const noexcept { return FEnabled; }
    // Styles in force for this application: on, and controls allowed by the app properties.
    bool UseThemes() const noexcept { return FEnabled && (FAppProperties & STAP_ALLOW_CONTROLS) != 0; }
    unsigned AppProperties() const noexcept { return FAppProperties; }
    void SetThemeAppProperties(unsigned flags) noexcept { FAppProperties = flags; }
    // There are no custom application styles here: the active style is always the system one.
    bool IsCustomStyleActive() const noexcept { return false; }
    bool IsSystemStyle() const noexcept { return true; }
    // Re-reads the theme data after a system theme change; counts the reloads.
    void Reload() noexcept { ++FReloads; }
    int Reloads() const noexcept { return FReloads; }

    const TStyleTheme& Theme() const noexcept { return FTheme; }
    void SetTheme(const TStyleTheme& theme) {
        FTheme = theme;
        LookChanged();
    }
    // The window runtime installs the procedure that tells every control of a new look.
    static void SetChangeProc(TStyleChangeProc proc) noexcept;

    // The open handle of an element class: one per class, reused; 0 while switched off.
    int ThemeHandle(TThemedElement element) const noexcept;

    // --- drawing ------------------------------------------------------------------------
    bool DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r,
                     const TRect* clip = nullptr) const noexcept;
    // Text in the element's text colour (DTT_GRAYED in flags2: the disabled colour).
    bool DrawText(HDC dc, const TThemedElementDetails& d, StringView text, TRect r, unsigned flags,
                  unsigned flags2) const noexcept;
    // Edges as DrawEdge draws them; content, when given, receives the rectangle inside.
    bool DrawEdge(HDC dc, const TThemedElementDetails& d, const TRect& dest, unsigned edge, unsigned flags,
                  TRect* content) const noexcept;
    bool DrawParentBackground(void* window, HDC dc, const TRect* r) const noexcept;
    static void SetParentBackgroundProc(TParentBackgroundProc proc) noexcept;

    // --- measuring ----------------------------------------------------------------------
    // The area inside the element's border; the input unchanged while switched off.
    TRect ContentRect(HDC dc, const TThemedElementDetails& d, const TRect& bounds) const noexcept;
    // The outer rectangle whose content area is `content`.
    bool GetBackgroundExtent(HDC dc, const TThemedElementDetails& d, const TRect& content,
                             TRect& extent) const noexcept;
    // Sizes for TS_MIN, TS_TRUE and TS_DRAW; false for elements without a natural size.
    bool GetPartSize(HDC dc, const TThemedElementDetails& d, int sizeKind, TSize& size) const noexcept;
    bool GetElementSize(HDC dc, const TThemedElementDetails& d, TElementSize kind,
                        TSize& size) const noexcept;
    bool GetElementColor(const TThemedElementDetails& d, TElementColor kind, TColor& color) const noexcept;
    bool GetTextExtent(HDC dc, const TThemedElementDetails& d, StringView text, unsigned flags,
                       const TRect* bounds, TRect& extent) const noexcept;
    bool GetFont(const TThemedElementDetails& d, int propId, TLogFont& font) const noexcept;
    // System metrics as the style sizes them (SM_CXVSCROLL ...); 0 when unknown or off.
    int GetSysSize(int sizeId) const noexcept;
    // A system colour index resolved through the style; clNone while off or out of range.
    TColor GetSysColor(int colorId) const noexcept;
    // The style's colour for a system colour (the system style keeps it as it is).
    TColor GetSystemColor(TColor c) const noexcept { return c; }
    TColor GetStyleColor(TStyleColorKind kind) const noexcept;

private:
    static void LookChanged() noexcept;
    bool FEnabled = true;
    unsigned FAppProperties = STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS;
    int FReloads = 0;
    TStyleTheme FTheme;
};

// The process-wide engine.
TStyleServices& StyleServices() noexcept;

} // namespace zrk
