// SPDX-License-Identifier: MIT
#include "platform/styles/StyleServices.h"

#include "platform/core/ScopeGuard.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/SystemMetrics.h"
#include "platform/styles/StyleElements.h"

#include <optional>

namespace zrk {

namespace {

using C = TStyleColor;
using M = TStyleMetric;

// Namespace-scope hook shared by every TStyleServices object and set only through the static
// SetParentBackgroundProc; while it is null, DrawParentBackground answers false without calling
// anything.
TParentBackgroundProc gParentBackground = nullptr;

} // namespace

// FTheme is a value member, so the default table is copied here; SetTheme later overwrites that
// copy and calls LookChanged, while this constructor does not notify.
TStyleServices::TStyleServices() : FTheme(DefaultStyleTheme()) {}

TStyleServices& StyleServices() noexcept {
    // A function-local static is built on the first call and lives until exit, so every caller
    // gets the same engine with one shared FEnabled, FTheme and FAppProperties.
    static TStyleServices engine;
    return engine;
}

int TStyleServices::ThemeHandle(TThemedElement element) const noexcept {
    // Adding one keeps 0 free to mean "no handle": the enumerator with ordinal 0 answers 1,
    // ordinal 3 answers 4, and every class answers 0 while the engine is switched off.
    return FEnabled ? int(element) + 1 : 0;
}

bool TStyleServices::DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r,
                                 const TRect* clip) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        // The saver exists only when a clip is given and is destroyed as the try block ends,
        // whether Draw returns or throws, so whatever its destructor does runs after the record
        // has drawn.
        std::optional<TDcStateSaver> state;
        if (clip) {
            state.emplace(dc);
            // Narrows the DC's clip to the clip rectangle before drawing, so the record's painting
            // is cut at clip even where it reaches past r.
            IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
        }
        StyleElementRecord(d.Element).Draw(FTheme, dc, r, d.Part, d.State);
        return true;
    } catch (...) {
        // The method is noexcept, so any exception from the record or the saver is turned into
        // false here instead of ending the program.
        return false;
    }
}

bool TStyleServices::GetElementColor(const TThemedElementDetails& d, TElementColor kind,
                                     TColor& color) const noexcept {
    if (!FEnabled) return false;
    auto col = [&](C c) { return TColor(FTheme.Color(c)); };
    // The ink starts as the theme's plain border and face, so a record whose Colors leaves a field
    // alone yields those plain colours.
    TElementInk ink{FTheme.Color(C::Border), FTheme.Color(C::Face), false};
    StyleElementRecord(d.Element).Colors(FTheme, d.Part, d.State, ink);
    bool disabled = ink.Disabled;
    TColor border = TColor(ink.Border), fill = TColor(ink.Fill);
    switch (kind) {
    case TElementColor::ecBorderColor:
        // A disabled state replaces whatever border the record chose with BorderDisabled; the fill
        // below is taken from the record as it is, disabled or not.
        color = disabled ? col(C::BorderDisabled) : border;
        return true;
    case TElementColor::ecFillColor:
        color = fill;
        return true;
    case TElementColor::ecTextColor:
    case TElementColor::ecGlyphTextColor:
        color = disabled ? col(C::TextDisabled) : col(C::Text);
        return true;
    // The edge kinds ignore the record and the state: each maps to one fixed theme colour, so
    // every element reports the same edge colours.
    case TElementColor::ecEdgeLightColor:
    case TElementColor::ecEdgeFillColor:
        color = col(C::Face);
        return true;
    case TElementColor::ecEdgeHighLightColor:
        color = col(C::Field);
        return true;
    case TElementColor::ecEdgeShadowColor:
        color = col(C::Border);
        return true;
    case TElementColor::ecEdgeDkShadowColor:
        color = col(C::Glyph);
        return true;
    case TElementColor::ecAccentColorHint:
        color = col(C::Accent);
        return true;
    // The other kinds, such as ecTransparentColor and the gradient colours, answer false and leave
    // color unchanged.
    default:
        return false;
    }
}

bool TStyleServices::DrawText(HDC dc, const TThemedElementDetails& d, StringView text, TRect r,
                              unsigned flags, unsigned flags2) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        TColor c = clNone;
        // DTT_GRAYED wins over the element's own state: grayed text is drawn in TextDisabled even
        // for an element whose record does not report it as disabled.
        if ((flags2 & DTT_GRAYED) != 0)
            c = TColor(FTheme.Color(C::TextDisabled));
        else if (!GetElementColor(d, TElementColor::ecTextColor, c))
            c = TColor(FTheme.Color(C::Text));
        TColorRef oldColor = SetTextColor(dc, c);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        // The guard puts the old background mode and text colour back on every way out of the try
        // block, including when DrawText throws, so the caller's DC keeps its settings.
        TScopeGuard restore([&] {
            SetBkMode(dc, oldMode);
            SetTextColor(dc, TColor(oldColor));
        });
        ::zrk::DrawText(dc, text, r, flags);
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::GetTextExtent(HDC dc, const TThemedElementDetails& d, StringView text, unsigned flags,
                                   const TRect* bounds, TRect& extent) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        // Without bounds, measuring starts from an empty rectangle at the origin; DT_CALCRECT asks
        // DrawText to grow r to the text, and that grown rectangle is returned as the extent.
        TRect r = bounds ? *bounds : TRect{0, 0, 0, 0};
        ::zrk::DrawText(dc, text, r, flags | DT_CALCRECT);
        extent = r;
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::DrawEdge(HDC dc, const TThemedElementDetails& d, const TRect& dest, unsigned edge,
                              unsigned flags, TRect* content) const noexcept {
    if (!FEnabled || !dc) return false;
    try {
        // r is a copy, so dest stays untouched; BF_ADJUST moves r inside the drawn edges, and that
        // inner rectangle is what content receives.
        TRect r = dest;
        ::zrk::DrawEdge(dc, r, edge, flags | BF_ADJUST);
        if (content) *content = r;
        return true;
    } catch (...) {
        return false;
    }
}

bool TStyleServices::DrawParentBackground(void* window, HDC dc, const TRect* r) const noexcept {
    if (!FEnabled || !gParentBackground || !dc) return false;
    try {
        return gParentBackground(window, dc, r);
    } catch (...) {
        return false;
    }
}

void TStyleServices::SetParentBackgroundProc(TParentBackgroundProc proc) noexcept {
    gParentBackground = proc;
}

namespace {
TStyleChangeProc gChangeProc = nullptr;
}

void TStyleServices::SetChangeProc(TStyleChangeProc proc) noexcept {
    gChangeProc = proc;
}

void TStyleServices::LookChanged() noexcept {
    // Called by SetEnabled and SetTheme only after the new state is stored, so the installed
    // procedure already sees the new look; with no procedure installed, a change notifies nobody.
    if (gChangeProc) gChangeProc();
}

TRect TStyleServices::ContentRect(HDC, const TThemedElementDetails& d, const TRect& bounds) const noexcept {
    if (!FEnabled) return bounds;
    TSize inset = StyleElementRecord(d.Element).Inset(FTheme, d.Part);
    TRect r = bounds;
    // Negative inflation shrinks each side: bounds (0,0,100,30) with inset (3,2) gives
    // (3,2,97,28).
    InflateRect(r, -inset.cx, -inset.cy);
    return r;
}

bool TStyleServices::GetBackgroundExtent(HDC, const TThemedElementDetails& d, const TRect& content,
                                         TRect& extent) const noexcept {
    if (!FEnabled) return false;
    TSize inset = StyleElementRecord(d.Element).Inset(FTheme, d.Part);
    extent = content;
    // This is the inverse of ContentRect with the same inset: content (3,2,97,28) with inset (3,2)
    // gives back (0,0,100,30).
    InflateRect(extent, inset.cx, inset.cy);
    return true;
}

bool TStyleServices::GetPartSize(HDC, const TThemedElementDetails& d, int sizeKind,
                                 TSize& size) const noexcept {
    // sizeKind only gates the call: any kind from TS_MIN to TS_DRAW gets the record's single
    // natural size, and any other kind answers false.
    if (!FEnabled || sizeKind < TS_MIN || sizeKind > TS_DRAW) return false;
    return StyleElementRecord(d.Element).NaturalSize(FTheme, d.Part, size);
}

bool TStyleServices::GetElementSize(HDC dc, const TThemedElementDetails& d, TElementSize kind,
                                    TSize& size) const noexcept {
    // esMinimum maps to TS_MIN, while both esActual and esStretch map to TS_TRUE, so in practice
    // all three report the same natural size.
    return GetPartSize(dc, d, kind == TElementSize::esMinimum ? TS_MIN : TS_TRUE, size);
}

bool TStyleServices::GetFont(const TThemedElementDetails&, int propId, TLogFont& font) const noexcept {
    if (!FEnabled) return false;
    if (propId != TMT_FONT && propId != TMT_CAPTIONFONT && propId != TMT_MSGBOXFONT) return false;
    try {
        TLogFont lf;
        // All three accepted font ids start from the stock GUI font; if it cannot be read, the
        // result is false and font is left unchanged.
        if (!GetObject(GetStockObject(DEFAULT_GUI_FONT), lf)) return false;
        if (propId == TMT_CAPTIONFONT) lf.lfWeight = FW_BOLD;
        font = lf;
        return true;
    } catch (...) {
        return false;
    }
}

int TStyleServices::GetSysSize(int id) const noexcept {
    if (!FEnabled) return 0;
    // Scroll-bar metrics are tested before the switch, so they all take ScrollArrow whatever other
    // case might also name them.
    if (IsScrollBarMetric(id)) return FTheme.Metric(M::ScrollArrow);
    switch (id) {
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return FTheme.Metric(M::BorderWidth);
    case SM_CXEDGE:
    case SM_CYEDGE:
        return FTheme.Metric(M::EdgeSize);
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return FTheme.Metric(M::CloseSize);
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return FTheme.Metric(M::CheckSize);
    default:
        return 0;
    }
}

TColor TStyleServices::GetSysColor(int id) const noexcept {
    // The range check comes before the switch; eight indices are mapped to theme colours, and
    // every other in-range index falls through to the system's own colour.
    if (!FEnabled || id < 0 || id >= SysColorCount) return clNone;
    auto col = [&](C c) { return TColor(FTheme.Color(c)); };
    switch (id) {
    case COLOR_WINDOW:
        return col(C::Field);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return col(C::Text);
    case COLOR_BTNFACE:
        return col(C::Surface);
    case COLOR_BTNSHADOW:
        return col(C::Border);
    case COLOR_GRAYTEXT:
        return col(C::TextDisabled);
    case COLOR_HIGHLIGHT:
        return col(C::Accent);
    case COLOR_HIGHLIGHTTEXT:
        return col(C::AccentText);
    default:
        return TColor(::zrk::GetSysColor(id));
    }
}

TColor TStyleServices::GetStyleColor(TStyleColorKind kind) const noexcept {
    if (!FEnabled) return clNone;
    switch (kind) {
    case TStyleColorKind::scEdit:
        return TColor(FTheme.Color(C::Field));
    case TStyleColorKind::scPanel:
    case TStyleColorKind::scWindow:
        return TColor(FTheme.Color(C::Surface));
    case TStyleColorKind::scButtonNormal:
        return TColor(FTheme.Color(C::Face));
    }
    // The switch covers all four enumerators, so only a value cast from outside the enumeration
    // reaches this line.
    return clNone;
}

} // namespace zrk
