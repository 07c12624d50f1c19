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

// A function-local static that holds the single service. ThemeServicesInstance fills it on first
// use, and FreeThemeServices empties it; after that, the next ThemeServicesInstance call builds a
// fresh service with an empty renderer list.
std::unique_ptr<TZRKThemeServices>& Slot() {
    static std::unique_ptr<TZRKThemeServices> s;
    return s;
}

// The three hook functions are what the application calls through its hook table. They reach the
// engine and the walk without the application code including this file.
bool HookStylesAvailable() {
    return StyleServices().Available();
}
void HookSetAppProperties(unsigned flags) {
    StyleServices().SetThemeAppProperties(flags);
}
// The application's UseXPThemesZRKOnly setting becomes zrkOnly, which only decides whether each
// form itself also receives WM_THEMECHANGED at the end of the walk.
void HookThemeChange(TZRKApplication& app) {
    ThemeChangeWalk(app.UseXPThemesZRKOnly());
}

// Builds the hook table and hands it to the application. It runs at static initialisation through
// kHooksInstalled and again from every service constructor, passing the same three functions each
// time.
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

// With an application present, its UseXPThemes decides; without one, engine availability decides.
// In both cases the engine must also report UseThemes. For example, an application with
// UseXPThemes false gives false whatever the engine says.
bool AppUsesStyles() noexcept {
    const TStyleServices& e = StyleServices();
    TZRKApplication* app = ZRKApplicationIfExists();
    bool on = app ? app->UseXPThemes() : e.Available();
    return on && e.UseThemes();
}

// A negative count, or one at or past the length, keeps the whole text; otherwise the first count
// characters are kept. For example, "Hello" with 3 gives "Hel", with -1 gives "Hello", and with 10
// gives "Hello".
StringView Prefix(StringView text, int count) {
    if (count < 0 || std::size_t(count) >= text.size()) return text;
    return text.substr(0, std::size_t(count));
}

// Depth-first over windowed descendants. Only controls whose handle already exists receive
// WM_THEMECHANGED. The walk still descends into handle-less controls, so their allocated children
// are reached. Non-windowed controls are skipped, because only TWinControl can hold children here.
void WalkWindowed(TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!w) continue;
        if (w->HandleAllocated()) w->Perform(WM_THEMECHANGED, 0, 0);
        WalkWindowed(w);
    }
}

// The style engine in the shape of a renderer, so that platform mode is routed like native
// mode.  It belongs to the service and is never listed among the selectable renderers.
class TStyleEngineRenderer final : public TZRKThemeRenderer {
public:
    // Enabled reflects the engine's own state. SetEnabled below has nothing to change, so it
    // ignores its argument.
    bool GetEnabled() const override { return StyleServices().Enabled(); }
    void SetEnabled(bool) override {}
    String GetActiveThemeName() const override { return StyleServices().Theme().Name; }
    // The service sends theme and scheme activation only to the current renderer, which is always
    // taken from the list. This object is never in that list, so these answer as having no scheme
    // and nothing to activate.
    String GetActiveColorSchemeName() const override { return String(); }
    bool ActivateColorScheme(const String&, bool) override { return false; }
    bool ActivateTheme(const String&, const String&) override { return false; }
    void ActivateDefaultTheme(const String&, bool) override {}
    void DeactivateTheme() override {}

    TRect ContentRect(HDC dc, const TThemedElementDetails& d, const TRect& bounds) override {
        return StyleServices().ContentRect(dc, d, bounds);
    }
    bool GetThemeBackgroundExtent(HDC dc, const TThemedElementDetails& d, const TRect& content,
                                  TRect& extent) override {
        return StyleServices().GetBackgroundExtent(dc, d, content, extent);
    }
    TColor GetThemeColor(const TThemedElementDetails& d, int propId) override {
        // The property id becomes a TElementColor by its offset from TMT_BORDERCOLOR.
        // TMT_BORDERCOLOR itself gives kind 0. Ids below it, or past ecAccentColorHint, give
        // clNone, as does an engine lookup that fails.
        int kind = propId - TMT_BORDERCOLOR;
        TColor c = clNone;
        if (kind < 0 || kind > int(TElementColor::ecAccentColorHint)) return clNone;
        return StyleServices().GetElementColor(d, TElementColor(kind), c) ? c : clNone;
    }
    bool GetThemeFont(HDC, const TThemedElementDetails& d, int propId, TLogFont& font) override {
        return StyleServices().GetFont(d, propId, font);
    }
    bool GetThemePartSize(HDC dc, const TThemedElementDetails& d, TSize& size) override {
        // TS_TRUE asks the engine for the element's true size, not a size fitted to a rectangle.
        return StyleServices().GetPartSize(dc, d, TS_TRUE, size);
    }
    TColor GetThemeSysColor(const TThemedElementDetails&, int colorId) override {
        // COLOR_WINDOW is answered with the engine's edit colour. Every other id is tagged as a
        // system-colour index by setting the top byte before the engine resolves it; for example,
        // COLOR_BTNFACE (15) becomes 0xFF00000F.
        if (colorId == COLOR_WINDOW) return StyleServices().GetStyleColor(TStyleColorKind::scEdit);
        return StyleServices().GetSystemColor(TColor(std::uint32_t(colorId) | 0xFF000000u));
    }
    int GetThemeSysSize(const TThemedElementDetails&, int sizeId) override {
        return StyleServices().GetSysSize(sizeId);
    }
    bool GetThemeTextExtent(HDC dc, const TThemedElementDetails& d, StringView text, int charCount,
                            unsigned flags, const TRect* bounds, TRect& extent) override {
        // The engine receives only the counted characters, so charCount keeps its "-1 means all"
        // meaning here too.
        return StyleServices().GetTextExtent(dc, d, Prefix(text, charCount), flags, bounds, extent);
    }
    void DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r, const TRect* clip) override {
        StyleServices().DrawElement(dc, d, r, clip);
    }
    using TZRKThemeRenderer::DrawElement;
    void DrawThemeParentBackground(void* wnd, HDC dc, const TRect* r) override {
        StyleServices().DrawParentBackground(wnd, dc, r);
    }
    // The separate part and state ids are ignored because the details already carry them.
    bool DrawThemeEdge(HDC dc, const TThemedElementDetails& d, int, int, const TRect& dest, unsigned edge,
                       unsigned flags, TRect* content) override {
        return StyleServices().DrawEdge(dc, d, dest, edge, flags, content);
    }
    void DrawThemeText(HDC dc, const TThemedElementDetails& d, StringView text, int charCount, unsigned flags,
                       unsigned flags2, const TRect& r) override {
        StyleServices().DrawText(dc, d, Prefix(text, charCount), r, flags, flags2);
    }
};

} // namespace

// FUseThemes is a snapshot of the engine's UseThemes taken at construction.
// ThemesEnabled(ttmPlatform) answers with this value.
TZRKThemeServices::TZRKThemeServices()
    : FAvailableRenderers(std::make_unique<TStringList>()),
      FEngineRenderer(std::make_unique<TStyleEngineRenderer>()) {
    (void)kHooksInstalled;
    InstallHooks();
    FUseThemes = StyleServices().UseThemes();
}

TZRKThemeServices::~TZRKThemeServices() = default;

// Creates the service on the first call. Compare ThemeServicesIfExists, which never creates one
// and suits destructors that run during shutdown.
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
    // The order of the checks matters, and it relies on ttmNone < ttmPlatform < ttmNative. Native
    // is granted only with an enabled current renderer. A native request without one degrades: to
    // platform when the application uses styles or a custom engine style is active, else to none.
    // ttmNone always stays none, and ttmPlatform never becomes native.
    if (value > M::ttmPlatform && FCurrentRenderer && FCurrentRenderer->GetEnabled()) return M::ttmNative;
    if (value == M::ttmNone) return M::ttmNone;
    if (AppUsesStyles()) return M::ttmPlatform;
    const TStyleServices& e = StyleServices();
    return e.Enabled() && e.IsCustomStyleActive() ? M::ttmPlatform : M::ttmNone;
}

// ttmNone is always reported enabled, because the classic look needs nothing. Unlike RendererFor,
// this does not reduce the mode through UseTheme first.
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

// --- routing --------------------------------------------------------------------------------

TZRKThemeRenderer* TZRKThemeServices::RendererFor(TZRKThemeMode theme) const noexcept {
    // A null result tells every caller to fall back. Drawing then does nothing, and measuring
    // answers false, 0, clNone, or the unchanged bounds.
    switch (UseTheme(theme)) {
    case M::ttmPlatform:
        return FEngineRenderer.get();
    case M::ttmNative:
        return FCurrentRenderer;
    default:
        return nullptr;
    }
}

// --- drawing --------------------------------------------------------------------------------

#define ZRK_SERVICE_TYPED(Type)                                                                              \
    void TZRKThemeServices::DrawElement(TZRKThemeMode theme, HDC dc, Type detail, const TRect& r,            \
                                        const TRect* clip) {                                                 \
        if (TZRKThemeRenderer* renderer = RendererFor(theme)) renderer->DrawElement(dc, detail, r, clip);    \
    }
// Expands to one DrawElement overload per typed detail enumeration listed by ZRK_THEMED_TYPES.
// Each forwards its typed value to the renderer's matching overload.
ZRK_THEMED_TYPES(ZRK_SERVICE_TYPED)
#undef ZRK_SERVICE_TYPED

void TZRKThemeServices::DrawElement(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                    const TRect& r, const TRect* clip) {
    if (TZRKThemeRenderer* renderer = RendererFor(theme)) renderer->DrawElement(dc, details, r, clip);
}

void TZRKThemeServices::DrawThemeText(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                      StringView text, int charCount, unsigned flags, unsigned flags2,
                                      const TRect& r) {
    // The work is done on a copy, so the caller's details stay unchanged by the substitution. Only
    // Element is swapped; Part TP_BUTTON and State TS_DISABLED are kept for the button lookup.
    TThemedElementDetails d = details;
    // Disabled tool-bar text takes the disabled push-button colour.
    if (FSubstToolBarToButton && d.Element == TThemedElement::teToolBar && d.Part == TP_BUTTON &&
        d.State == TS_DISABLED)
        d.Element = TThemedElement::teButton;
    if (TZRKThemeRenderer* renderer = RendererFor(theme))
        renderer->DrawThemeText(dc, d, text, charCount, flags, flags2, r);
}

bool TZRKThemeServices::DrawThemeEdge(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                      int stateId, const TRect& dest, unsigned edge, unsigned flags,
                                      TRect* content) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    // The details are built from the three ids and also passed separately. Without a renderer the
    // answer is false and nothing is drawn.
    return renderer && renderer->DrawThemeEdge(dc, {detail, partId, stateId}, partId, stateId, dest, edge,
                                               flags, content);
}

void TZRKThemeServices::DrawThemeParentBackground(TZRKThemeMode theme, void* wnd, HDC dc, const TRect* r) {
    if (TZRKThemeRenderer* renderer = RendererFor(theme)) renderer->DrawThemeParentBackground(wnd, dc, r);
}

// --- measuring ------------------------------------------------------------------------------

TRect TZRKThemeServices::ContentRect(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                     const TRect& bounds) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    // With no renderer, the content area is the whole bounds, which suits the classic look.
    return renderer ? renderer->ContentRect(dc, details, bounds) : bounds;
}

bool TZRKThemeServices::GetThemePartSize(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                         int stateId, TSize& size) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    return renderer && renderer->GetThemePartSize(dc, {detail, partId, stateId}, size);
}

bool TZRKThemeServices::GetThemePartSize(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                         TSize& size) {
    // The details overloads unpack into the id-based form, so routing happens in one place per
    // query.
    return GetThemePartSize(theme, dc, details.Element, details.Part, details.State, size);
}

// The true size, as GetThemePartSize measures it: both names stay for the callers of each.
bool TZRKThemeServices::GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                            int stateId, TSize& size) {
    return GetThemePartSize(theme, dc, detail, partId, stateId, size);
}

bool TZRKThemeServices::GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                            TSize& size) {
    return GetThemePartSize(theme, dc, details.Element, details.Part, details.State, size);
}

int TZRKThemeServices::GetThemeSysSize(TZRKThemeMode theme, TThemedElement detail, int sizeId) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    // System sizes are not tied to a part, so part and state are 0. Without a renderer the answer
    // is 0.
    return renderer ? renderer->GetThemeSysSize({detail, 0, 0}, sizeId) : 0;
}

bool TZRKThemeServices::GetThemeFont(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                     int stateId, int propId, TLogFont& font) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    return renderer && renderer->GetThemeFont(dc, {detail, partId, stateId}, propId, font);
}

bool TZRKThemeServices::GetThemeTextExtent(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId,
                                           int stateId, StringView text, int charCount, unsigned flags,
                                           const TRect* bounds, TRect& extent) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    return renderer && renderer->GetThemeTextExtent(dc, {detail, partId, stateId}, text, charCount, flags,
                                                    bounds, extent);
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
    TZRKThemeRenderer* renderer = RendererFor(theme);
    return renderer && renderer->GetThemeBackgroundExtent(dc, {detail, partId, stateId}, content, extent);
}

bool TZRKThemeServices::GetThemeBackgroundExtent(TZRKThemeMode theme, HDC dc,
                                                 const TThemedElementDetails& details, const TRect& content,
                                                 TRect& extent) {
    return GetThemeBackgroundExtent(theme, dc, details.Element, details.Part, details.State, content, extent);
}

TColor TZRKThemeServices::GetThemeColor(TZRKThemeMode theme, TThemedElement detail, int partId, int stateId,
                                        int propId) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    // clNone without a renderer lets callers keep their classic colour.
    return renderer ? renderer->GetThemeColor({detail, partId, stateId}, propId) : clNone;
}

TColor TZRKThemeServices::GetThemeColor(TZRKThemeMode theme, const TThemedElementDetails& details,
                                        int propId) {
    return GetThemeColor(theme, details.Element, details.Part, details.State, propId);
}

TColor TZRKThemeServices::GetThemeSysColor(TZRKThemeMode theme, TThemedElement detail, int colorId) {
    TZRKThemeRenderer* renderer = RendererFor(theme);
    return renderer ? renderer->GetThemeSysColor({detail, 0, 0}, colorId) : clNone;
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
    // A structured binding, so TThemedElementDetails must keep exactly these three members in this
    // order.
    const auto [element, part, state] = details;
    using E = TThemedElement;
    // Two special cases with part 0 that the table cannot express. teWindow maps only part 19, as
    // state + 55; every other window part gives 0.
    if (element == E::teComboBox && part == 0 && state == 4) return 5;
    if (element == E::teHeader && part == 0 && state == 0) return 2;
    if (element == E::teWindow) return part == 19 ? state + 55 : 0;
    // The result is state + base - 1, never below 0. For example, teButton part 2 state 3 has base
    // 8 and gives 10. A part outside the row gives base 0: teButton part 5 state 1 gives 0.
    // teTreeview part 0 uses base 1, so the ordinal equals the state. Elements without a row give
    // 0.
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
    // A null renderer is ignored. The first renderer registered while none is current becomes
    // current through SelectThemeRenderer, which activates its default theme and repaints.
    if (!renderer) return;
    String name = renderer->GetThemeRendererName();
    FAvailableRenderers->AddObject(name, renderer);
    if (!FCurrentRenderer) SelectThemeRenderer(name);
}

void TZRKThemeServices::UnregisterThemeRenderer(TZRKThemeRenderer* renderer) noexcept {
    if (!renderer) return;
    // The loop runs backwards, so Delete does not shift entries still to be checked. Every entry
    // holding this renderer is removed.
    for (int i = FAvailableRenderers->Count() - 1; i >= 0; --i)
        if (FAvailableRenderers->Objects(i) == renderer) FAvailableRenderers->Delete(i);
    // Only losing the current renderer needs a repaint. No other listed renderer is selected in
    // its place, so native requests degrade through UseTheme.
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
    // An unknown name changes nothing.
    int i = FAvailableRenderers->IndexOf(name);
    if (i >= 0) SelectThemeRenderer(i);
}

void TZRKThemeServices::SelectThemeRenderer(int index) {
    // Out-of-range indexes and entries without an object are ignored. A valid entry becomes
    // current even if it already was, and its default theme is activated again before the repaint.
    if (index < 0 || index >= FAvailableRenderers->Count()) return;
    auto* r = static_cast<TZRKThemeRenderer*>(FAvailableRenderers->Objects(index));
    if (!r) return;
    FCurrentRenderer = r;
    r->ActivateDefaultTheme(String(), true);
    ApplyThemeChange();
}

bool TZRKThemeServices::ActivateTheme(const String& fileName, const String& colorScheme) {
    // Without a current renderer there is nothing to activate, so the answer is false.
    return FCurrentRenderer ? FCurrentRenderer->ActivateTheme(fileName, colorScheme) : false;
}

bool TZRKThemeServices::ActivateColorScheme(const String& colorScheme) {
    return FCurrentRenderer ? FCurrentRenderer->ActivateColorScheme(colorScheme, true) : false;
}

void TZRKThemeServices::DeactivateTheme() {
    // Without a current renderer, nothing is deactivated and no repaint happens.
    if (!FCurrentRenderer) return;
    FCurrentRenderer->DeactivateTheme();
    ApplyThemeChange();
}

void TZRKThemeServices::ApplyThemeChange() {
    // With an application, its DoThemeChange runs the walk with its own zrkOnly setting. Without
    // one, the walk runs directly, and each visible form also gets WM_THEMECHANGED.
    if (TZRKApplication* app = ZRKApplicationIfExists())
        app->DoThemeChange();
    else
        ThemeChangeWalk(false);
}

void TZRKThemeServices::SetSubstToolBarToButton(bool v) {
    // An unchanged value returns early, avoiding a full repaint of every form.
    if (v == FSubstToolBarToButton) return;
    FSubstToolBarToButton = v;
    ApplyThemeChange();
}

void TZRKThemeServices::SetFormThemeMode(TComponent* form, TZRKThemeMode mode) {
    if (!form) return;
    // Only components the form owns are visited, not its child controls. Each one that publishes
    // ThemeMode gets the mode through RTTI, as an ordinal.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (const TPropInfo* p = GetPropInfo(c, u"ThemeMode")) SetOrdProp(c, *p, Int64(mode));
    }
}

void TZRKThemeServices::SystemThemeChanged() {
    TZRKApplication* app = ZRKApplicationIfExists();
    // Gated like AppUsesStyles, but without the engine's UseThemes check. The guard clears the
    // flag even when Reload or the repaint throws, so SystemThemeIsChanging is true only during
    // those two steps.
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
    // A parent's published ThemeMode outranks the global mode. For example, with both flags set
    // and a parent showing ttmNative, ttmNative goes to UseTheme. The global mode applies only
    // when the parent is not consulted or has no such property. This call creates the service if
    // none exists.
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
    // Built once, on the first call, and shared by every ThemeMode property afterwards.
    static const TTypeInfo t = MakeEnumType(u"TZRKThemeMode", {u"ttmNone", u"ttmPlatform", u"ttmNative"});
    return t;
}

void ThemeChangeWalk(bool zrkOnly) {
    // Each form, hidden or not, receives CM_ZRKTHEMECHANGED. Only visible forms pass it to their
    // children and walk their windowed descendants. WM_THEMECHANGED reaches those descendants
    // regardless of zrkOnly; zrkOnly only keeps it from the form itself.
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
