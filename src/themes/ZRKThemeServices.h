// SPDX-License-Identifier: MIT
// The theme service: every themable control asks it, per call and per theme mode, whether
// to draw an element through the style engine, through a registered renderer, or not at
// all (then the control paints its classic look).  One instance per process.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/ThemedElements.h"
#include "services/ZRKThemeMode.h"

#include <memory>

namespace zrk {

class TControl;
class TZRKThemeRenderer;
class TZRKApplication;
struct TTypeInfo;

// Sent to every form and passed down to every child when the theme changes.
enum : unsigned { CM_ZRKTHEMECHANGED = 0xB0D6 };

class TZRKThemeServices {
public:
    TZRKThemeServices();
    ~TZRKThemeServices();
    TZRKThemeServices(const TZRKThemeServices&) = delete;
    TZRKThemeServices& operator=(const TZRKThemeServices&) = delete;

    // --- modes ------------------------------------------------------------------------------
    // The mode really in force for a request.  Runs on every draw: flag reads only.
    TZRKThemeMode UseTheme(TZRKThemeMode value) const noexcept;
    bool ThemesEnabled(TZRKThemeMode value) const noexcept;

    // --- drawing --------------------------------------------------------------------------
#define ZRK_SERVICE_TYPED(Type)                                                                              \
    void DrawElement(TZRKThemeMode theme, HDC dc, Type detail, const TRect& r, const TRect* clip = nullptr);
    ZRK_THEMED_TYPES(ZRK_SERVICE_TYPED)
#undef ZRK_SERVICE_TYPED
    void DrawElement(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details, const TRect& r,
                     const TRect* clip = nullptr);
    // charCount -1: the whole text.
    void DrawThemeText(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details, StringView text,
                       int charCount, unsigned flags, unsigned flags2, const TRect& r);
    bool DrawThemeEdge(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId,
                       const TRect& dest, unsigned edge, unsigned flags, TRect* content);
    void DrawThemeParentBackground(TZRKThemeMode theme, void* wnd, HDC dc, const TRect* r);

    // --- measuring ------------------------------------------------------------------------
    TRect ContentRect(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details, const TRect& bounds);
    bool GetThemePartSize(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId,
                          TSize& size);
    bool GetThemePartSize(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details, TSize& size);
    bool GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId,
                             TSize& size);
    bool GetThemePartSizeNew(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details, TSize& size);
    int GetThemeSysSize(TZRKThemeMode theme, TThemedElement detail, int sizeId);
    bool GetThemeFont(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId, int propId,
                      TLogFont& font);
    bool GetThemeTextExtent(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId,
                            StringView text, int charCount, unsigned flags, const TRect* bounds,
                            TRect& extent);
    bool GetThemeTextExtent(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                            StringView text, int charCount, unsigned flags, const TRect* bounds,
                            TRect& extent);
    bool GetThemeBackgroundExtent(TZRKThemeMode theme, HDC dc, TThemedElement detail, int partId, int stateId,
                                  const TRect& content, TRect& extent);
    bool GetThemeBackgroundExtent(TZRKThemeMode theme, HDC dc, const TThemedElementDetails& details,
                                  const TRect& content, TRect& extent);
    TColor GetThemeColor(TZRKThemeMode theme, TThemedElement detail, int partId, int stateId, int propId);
    TColor GetThemeColor(TZRKThemeMode theme, const TThemedElementDetails& details, int propId);
    TColor GetThemeSysColor(TZRKThemeMode theme, TThemedElement detail, int colorId);

    // --- details --------------------------------------------------------------------------
    TThemedElementDetails GetDetails(TThemedElement element, int aDetail) const noexcept;
    int GetDetailOrd(const TThemedElementDetails& details) const noexcept;

    // --- renderers ------------------------------------------------------------------------
    void RegisterThemeRenderer(TZRKThemeRenderer* renderer);
    // Takes a renderer out of the list; when it was current, none is current afterwards.
    void UnregisterThemeRenderer(TZRKThemeRenderer* renderer) noexcept;
    void SelectThemeRenderer(const String& name);
    void SelectThemeRenderer(int index);
    bool ActivateTheme(const String& fileName, const String& colorScheme);
    bool ActivateColorScheme(const String& colorScheme);
    void DeactivateTheme();
    void ApplyThemeChange();
    TZRKThemeRenderer* CurrentRenderer() const noexcept {
        return FCurrentRenderer;
    }
    const TStringList& AvailableRenderers() const noexcept {
        return *FAvailableRenderers;
    }

    bool SubstToolBarToButton() const noexcept {
        return FSubstToolBarToButton;
    }
    void SetSubstToolBarToButton(bool v);
    bool SystemThemeIsChanging() const noexcept {
        return FSystemThemeIsChanging;
    }
    // Stored only; nothing here raises it.
    TNotifyEvent OnThemeChange;

    // Gives every component the form owns that publishes "ThemeMode" the mode.
    void SetFormThemeMode(TComponent* form, TZRKThemeMode mode);
    // The system reports a theme change (the engine's notice).
    void SystemThemeChanged();

private:
    // The one place a theme mode picks who answers: the style engine (platform), the current
    // renderer (native) or nobody (the control paints its classic look).
    TZRKThemeRenderer* RendererFor(TZRKThemeMode theme) const noexcept;

    bool FSystemThemeIsChanging = false;
    bool FUseThemes = false;
    TZRKThemeRenderer* FCurrentRenderer = nullptr;
    std::unique_ptr<TStringList> FAvailableRenderers;
    // Declared after the list: it leaves the list on the way out, as every renderer does.
    std::unique_ptr<TZRKThemeRenderer> FEngineRenderer;
    bool FSubstToolBarToButton = true;
};

TZRKThemeServices& ThemeServicesInstance();
TZRKThemeServices* ThemeServicesIfExists() noexcept;
void FreeThemeServices() noexcept;

// The theme mode a control draws with: its own, or its parent's published "ThemeMode" when
// parentThemeMode is set and the parent has one, else the application's global mode when
// themeGlobalMode is set; then reduced by UseTheme.  Components without a parent pass null.
TZRKThemeMode EffectiveThemeMode(const TControl* control, TZRKThemeMode own, bool parentThemeMode,
                                 bool themeGlobalMode);

// The published type of ThemeMode properties ("TZRKThemeMode": ttmNone, ttmPlatform, ttmNative).
const TTypeInfo& ZRKThemeModeType();

// The theme-change walk over every form of the screen (what DoThemeChange runs).
void ThemeChangeWalk(bool zrkOnly);

} // namespace zrk
