// SPDX-License-Identifier: MIT
#include "themes/ZRKThemeServices.h"

#include "platform/classes/TypeInfo.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/StringList.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeRenderer.h"

#include <algorithm>
#include <initializer_list>

namespace zrk {

namespace {

using M = TZRKThemeMode;

std::unique_ptr<TZRKThemeServices>& Slot() {
    static std::unique_ptr<TZRKThemeServices> s;
    return s;
}

bool HookStylesAvailable() {
    return StyleServices().Available();
}
void HookSetAppProperties(unsigned flags) {
    StyleServices().SetThemeAppProperties(flags);
}
void HookThemeChange(TZRKApplication& app) {
    ThemeChangeWalk(app.UseXPThemesZRKOnly());
}

void InstallHooks() {
    TZRKThemeHooks h;
    h.StylesAvailable = &HookStylesAvailable;
    h.SetAppProperties = &HookSetAppProperties;
    h.ThemeChange = &HookThemeChange;
    TZRKApplication::SetThemeHooks(h);
}

// The application object learns of the engine as soon as this library is part of the
// program, before the service itself is first asked for.
const bool kHooksInstalled = (InstallHooks(), true);

bool AppUsesStyles() noexcept {
    const TStyleServices& e = StyleServices();
    TZRKApplication* app = ZRKApplicationIfExists();
    bool on = app ? app->UseXPThemes() : e.Available();
    return on && e.UseThemes();
}

StringView Prefix(StringView text, int count) {
    if (count < 0 || std::size_t(count) >= text.size()) return text;
    return text.substr(0, std::size_t(count));
}

void WalkWindowed(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w) continue;
        if (w->HandleAllocated()) w->Perform(WM_THEMECHANGED, 0, 0);
        WalkWindowed(w);
    }
}

} // namespace

TZRKThemeServices::TZRKThemeServices() : FAvailableRenderers(std::make_unique<TStringList>()) {
    (void)kHooksInstalled;
    InstallHooks();
    FUseThemes = StyleServices().UseThemes();
}

TZRKThemeServices::~TZRKThemeServices() = default;

TZRKThemeServices& ThemeServicesInstance() {
    if (!Slot()) Slot() = std::make_unique<TZRKThemeServices>();
    return *Slot();
}

TZRKThemeServices* ThemeServicesIfExists() noexcept {
    return Slot().get();
}

void FreeThemeServices() noexcept {
    Slot().reset();
}

// --- modes ----------------------------------------------------------------------------------

TZRKThemeMode TZRKThemeServices::UseTheme(TZRKThemeMode value) const noexcept {
    if (value > M::ttmPlatform && FCurrentRenderer && FCurrentRenderer->GetEnabled()) return M::ttmNative;
    if (value == M::ttmNone) return M::ttmNone;
    if (AppUsesStyles()) return M::ttmPlatform;
    const TStyleServices& e = StyleServices();
    return e.Enabled() && e.IsCustomStyleActive() ? M::ttmPlatform : M::ttmNone;
}

bool TZRKThemeServices::ThemesEnabled(TZRKThemeMode value) const noexcept {
    switch (value) {
    case M::ttmNone:
        return true;
    case M::ttmPlatform:
        return FUseThemes;
    default:
        return FCurrentRenderer && FCurrentRenderer->GetEnabled();
    }
}

// --- drawing --------------------------------------------------------------------------------

#define ZRK_SERVICE_TYPED(Type)                                                                              \
    void TZRKThemeServices::DrawElement(TZRKThemeMode theme, HDC dc, Type detail, const TRect& r,            \
                                        const TRect* clip) {                                                 \
        switch (UseTheme(theme)) {                                                                           \
        case M::ttmPlatform:                                                                                 \
            StyleServices().DrawElement(dc, GetThemedDetails(detail), r, clip);                              \
            break;                                                                                           \
        case M::ttmNative:                                                                                   \
            FCurrentRenderer->DrawElement(dc, detail, r, clip);                                              \
            break;                                                                                           \
        default:                                                                                             \
            break;                                                                                           \
        }                                                                                                    \
    }
ZRK_THEMED_TYPES(ZRK_SERVICE_TYPED)
#undef ZRK_SERVICE_TYPED

void TZRKThemeServices::DrawElement(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                    const TRect& r, const TRect* clip) {
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        StyleServices().DrawElement(dc, details, r, clip);
        break;
    case M::ttmNative:
        FCurrentRenderer->DrawElement(dc, details, r, clip);
        break;
    default:
        break;
    }
}

void TZRKThemeServices::DrawThemeText(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                      StringView text, int charCount, unsigned flags, unsigned flags2,
                                      const TRect& r) {
    TThemedElementDetails d = details;
    // Disabled tool-bar text takes the disabled push-button colour.
    if (FSubstToolBarToButton && d.Element == TThemedElement::teToolBar && d.Part == TP_BUTTON &&
        d.State == TS_DISABLED)
        d.Element = TThemedElement::teButton;
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        StyleServices().DrawText(dc, d, Prefix(text, charCount), r, flags, flags2);
        break;
    case M::ttmNative:
        FCurrentRenderer->DrawThemeText(dc, d, text, charCount, flags, flags2, r);
        break;
    default:
        break;
    }
}

bool TZRKThemeServices::DrawThemeEdge(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                      int stateId, const TRect& dest, unsigned edge, unsigned flags,
                                      TRect* content) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().DrawEdge(dc, d, dest, edge, flags, content);
    case M::ttmNative:
        return FCurrentRenderer->DrawThemeEdge(dc, d, partId, stateId, dest, edge, flags, content);
    default:
        return false;
    }
}

void TZRKThemeServices::DrawThemeParentBackground(TZRKThemeMode theme, void* wnd, HDC dc, const TRect* r) {
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        StyleServices().DrawParentBackground(wnd, dc, r);
        break;
    case M::ttmNative:
        FCurrentRenderer->DrawThemeParentBackground(wnd, dc, r);
        break;
    default:
        break;
    }
}

// --- measuring ------------------------------------------------------------------------------

TRect TZRKThemeServices::ContentRect(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                     const TRect& bounds) {
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().ContentRect(dc, details, bounds);
    case M::ttmNative:
        return FCurrentRenderer->ContentRect(dc, details, bounds);
    default:
        return bounds;
    }
}

bool TZRKThemeServices::GetThemePartSize(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                         int stateId, TSize& size) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetPartSize(dc, d, TS_TRUE, size);
    case M::ttmNative:
        return FCurrentRenderer->GetThemePartSize(dc, d, size);
    default:
        return false;
    }
}

bool TZRKThemeServices::GetThemePartSize(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                         TSize& size) {
    return GetThemePartSize(theme, dc, details.Element, details.Part, details.State, size);
}

bool TZRKThemeServices::GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                            int stateId, TSize& size) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetElementSize(dc, d, TElementSize::esActual, size);
    case M::ttmNative:
        return FCurrentRenderer->GetThemePartSize(dc, d, size);
    default:
        return false;
    }
}

bool TZRKThemeServices::GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                            TSize& size) {
    return GetThemePartSizeNew(theme, dc, details.Element, details.Part, details.State, size);
}

int TZRKThemeServices::GetThemeSysSize(TZRKThemeMode theme, TThemedElement detail, int sizeId) {
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetSysSize(sizeId);
    case M::ttmNative:
        return FCurrentRenderer->GetThemeSysSize({detail, 0, 0}, sizeId);
    default:
        return 0;
    }
}

bool TZRKThemeServices::GetThemeFont(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                     int stateId, int propId, TLogFont& font) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetFont(d, propId, font);
    case M::ttmNative:
        return FCurrentRenderer->GetThemeFont(dc, d, propId, font);
    default:
        return false;
    }
}

bool TZRKThemeServices::GetThemeTextExtent(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                           int stateId, StringView text, int charCount, unsigned flags,
                                           const TRect* bounds, TRect& extent) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetTextExtent(dc, d, Prefix(text, charCount), flags, bounds, extent);
    case M::ttmNative:
        return FCurrentRenderer->GetThemeTextExtent(dc, d, text, charCount, flags, bounds, extent);
    default:
        return false;
    }
}

bool TZRKThemeServices::GetThemeTextExtent(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                           StringView text, int charCount, unsigned flags,
                                           const TRect* bounds, TRect& extent) {
    return GetThemeTextExtent(theme, dc, details.Element, details.Part, details.State, text, charCount, flags,
                              bounds, extent);
}

bool TZRKThemeServices::GetThemeBackgroundExtent(TZRKThemeMode theme, HDC dc, TThemedElement detail,
                                                 int partId, int stateId, const TRect& content,
                                                 TRect& extent) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return StyleServices().GetBackgroundExtent(dc, d, content, extent);
    case M::ttmNative:
        return FCurrentRenderer->GetThemeBackgroundExtent(dc, d, content, extent);
    default:
        return false;
    }
}

bool TZRKThemeServices::GetThemeBackgroundExtent(TZRKThemeMode theme, HDC dc,
                                                 const TThemedElementDetails& details, const TRect& content,
                                                 TRect& extent) {
    return GetThemeBackgroundExtent(theme, dc, details.Element, details.Part, details.State, content, extent);
}

TColor TZRKThemeServices::GetThemeColor(TZRKThemeMode theme, TThemedElement detail, int partId, int stateId,
                                        int propId) {
    TThemedElementDetails d{detail, partId, stateId};
    switch (UseTheme(theme)) {
    case M::ttmPlatform: {
        int kind = propId - TMT_BORDERCOLOR;
        TColor c = clNone;
        if (kind < 0 || kind > int(TElementColor::ecAccentColorHint)) return clNone;
        return StyleServices().GetElementColor(d, TElementColor(kind), c) ? c : clNone;
    }
    case M::ttmNative:
        return FCurrentRenderer->GetThemeColor(d, propId);
    default:
        return clNone;
    }
}

TColor TZRKThemeServices::GetThemeColor(TZRKThemeMode theme, const TThemedElementDetails& details,
                                        int propId) {
    return GetThemeColor(theme, details.Element, details.Part, details.State, propId);
}

TColor TZRKThemeServices::GetThemeSysColor(TZRKThemeMode theme, TThemedElement detail, int colorId) {
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        if (colorId == COLOR_WINDOW) return StyleServices().GetStyleColor(TStyleColorKind::scEdit);
        return StyleServices().GetSystemColor(TColor(std::uint32_t(colorId) | 0xFF000000u));
    case M::ttmNative:
        return FCurrentRenderer->GetThemeSysColor({detail, 0, 0}, colorId);
    default:
        return clNone;
    }
}

// --- details --------------------------------------------------------------------------------

TThemedElementDetails TZRKThemeServices::GetDetails(TThemedElement element, int aDetail) const noexcept {
    return GetThemedDetails(element, aDetail);
}

namespace {
// The first ordinal of each part of an element's typed enumeration.  Fixed: stored values
// and callers rely on these ordinals, so a part the platform knows more about still gives
// the ordinal this table implies.
struct TDetailBases {
    TThemedElement Element;
    std::initializer_list<int> Bases; // parts 1, 2, ...
};
const TDetailBases kDetailBases[] = {
    {TThemedElement::teButton, {2, 8, 16}},
    {TThemedElement::teComboBox, {2}},
    {TThemedElement::teEdit, {2, 9}},
    {TThemedElement::teHeader, {2, 5, 8, 11}},
    {TThemedElement::teProgress, {2, 3, 4, 5}},
    {TThemedElement::teScrollBar, {2, 22, 26, 30, 35, 40, 45, 50, 55, 60}},
    {TThemedElement::teSpin, {2, 6, 10, 14}},
    {TThemedElement::teStatus, {2, 3, 4}},
    {TThemedElement::teTab, {2, 7, 12, 17, 22, 27, 32, 37, 42, 43}},
    {TThemedElement::teToolBar, {2, 10, 18, 26, 34, 42}},
    {TThemedElement::teTrackBar, {2, 3, 4, 9, 14, 19, 24, 29, 34, 35}},
    {TThemedElement::teTreeview, {2, 8, 10}},
};
} // namespace

int TZRKThemeServices::GetDetailOrd(const TThemedElementDetails& details) const noexcept {
    const auto [element, part, state] = details;
    using E = TThemedElement;
    if (element == E::teComboBox && part == 0 && state == 4) return 5;
    if (element == E::teHeader && part == 0 && state == 0) return 2;
    if (element == E::teWindow) return part == 19 ? state + 55 : 0;
    for (const TDetailBases& row : kDetailBases) {
        if (row.Element != element) continue;
        int base = 0;
        if (element == E::teTreeview && part == 0)
            base = 1;
        else if (part >= 1 && size_t(part) <= row.Bases.size())
            base = row.Bases.begin()[part - 1];
        return std::max(0, state + base - 1);
    }
    return 0;
}

// --- renderers ------------------------------------------------------------------------------

void TZRKThemeServices::RegisterThemeRenderer(TZRKThemeRenderer* renderer) {
    if (!renderer) return;
    String name = renderer->GetThemeRendererName();
    FAvailableRenderers->AddObject(name, renderer);
    if (!FCurrentRenderer) SelectThemeRenderer(name);
}

void TZRKThemeServices::UnregisterThemeRenderer(TZRKThemeRenderer* renderer) noexcept {
    if (!renderer) return;
    for (int i = FAvailableRenderers->Count() - 1; i >= 0; --i)
        if (FAvailableRenderers->Objects(i) == renderer) FAvailableRenderers->Delete(i);
    if (FCurrentRenderer != renderer) return;
    FCurrentRenderer = nullptr;
    // Controls painted by the renderer that went repaint in the look now in force.  This
    // runs from destructors: a failing handler must not end the program.
    try {
        ApplyThemeChange();
    } catch (...) {
    }
}

void TZRKThemeServices::SelectThemeRenderer(const String& name) {
    int i = FAvailableRenderers->IndexOf(name);
    if (i >= 0) SelectThemeRenderer(i);
}

void TZRKThemeServices::SelectThemeRenderer(int index) {
    if (index < 0 || index >= FAvailableRenderers->Count()) return;
    auto* r = static_cast<TZRKThemeRenderer*>(FAvailableRenderers->Objects(index));
    if (!r) return;
    FCurrentRenderer = r;
    r->ActivateDefaultTheme(String(), true);
    ApplyThemeChange();
}

bool TZRKThemeServices::ActivateTheme(const String& fileName, const String& colorScheme) {
    return FCurrentRenderer ? FCurrentRenderer->ActivateTheme(fileName, colorScheme) : false;
}

bool TZRKThemeServices::ActivateColorScheme(const String& colorScheme) {
    return FCurrentRenderer ? FCurrentRenderer->ActivateColorScheme(colorScheme, true) : false;
}

void TZRKThemeServices::DeactivateTheme() {
    if (!FCurrentRenderer) return;
    FCurrentRenderer->DeactivateTheme();
    ApplyThemeChange();
}

void TZRKThemeServices::ApplyThemeChange() {
    if (TZRKApplication* app = ZRKApplicationIfExists())
        app->DoThemeChange();
    else
        ThemeChangeWalk(false);
}

void TZRKThemeServices::SetSubstToolBarToButton(bool v) {
    if (v == FSubstToolBarToButton) return;
    FSubstToolBarToButton = v;
    ApplyThemeChange();
}

void TZRKThemeServices::SetFormThemeMode(TComponent* form, TZRKThemeMode mode) {
    if (!form) return;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (const TPropInfo* p = GetPropInfo(c, u"ThemeMode")) SetOrdProp(c, *p, Int64(mode));
    }
}

void TZRKThemeServices::SystemThemeChanged() {
    TZRKApplication* app = ZRKApplicationIfExists();
    if (!(app ? app->UseXPThemes() : StyleServices().Available())) return;
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{FSystemThemeIsChanging};
    FSystemThemeIsChanging = true;
    StyleServices().Reload();
    ApplyThemeChange();
}

// --- control side ---------------------------------------------------------------------------

TZRKThemeMode EffectiveThemeMode(const TControl* control, TZRKThemeMode own, bool parentThemeMode,
                                 bool themeGlobalMode) {
    TZRKThemeMode m = own;
    const TWinControl* parent = control ? control->Parent() : nullptr;
    const TPropInfo* p = parentThemeMode && parent ? GetPropInfo(parent, u"ThemeMode") : nullptr;
    if (p)
        m = TZRKThemeMode(GetOrdProp(parent, *p));
    else if (themeGlobalMode)
        m = ZRKApplication()->ThemeGlobalMode();
    return ThemeServicesInstance().UseTheme(m);
}

const TTypeInfo& ZRKThemeModeType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKThemeMode", {u"ttmNone", u"ttmPlatform", u"ttmNative"});
    return t;
}

void ThemeChangeWalk(bool zrkOnly) {
    TScreen& screen = Screen();
    for (int i = 0; i < screen.FormCount(); ++i) {
        TCustomForm* form = screen.Forms(i);
        form->Perform(CM_ZRKTHEMECHANGED, 0, 0);
        if (!form->Visible()) continue;
        TMessage m{CM_ZRKTHEMECHANGED, 0, 0, 0};
        form->Broadcast(m);
        WalkWindowed(form);
        if (!zrkOnly) form->Perform(WM_THEMECHANGED, 0, 0);
    }
}

} // namespace zrk
