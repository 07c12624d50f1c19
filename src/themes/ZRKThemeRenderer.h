// SPDX-License-Identifier: MIT
// The base of pluggable renderers that draw in theme mode ttmNative.  A renderer belongs to
// its controller component; the theme service only lists it.
#pragma once

#include "platform/classes/Set.h"
#include "platform/core/Object.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/ThemedElements.h"

namespace zrk {

// The options a form theme provider can hold, combined in TZRKFormThemeProviderOptions.
enum class TZRKFormThemeProviderOption { ftpShowSysButton, ftpThemedNCArea };
using TZRKFormThemeProviderOptions = TSet<TZRKFormThemeProviderOption>;

// Only declared, since forms are passed by pointer.
class TCustomForm;

class TZRKThemeRenderer : public TObject {
    ZRK_CLASS(TZRKThemeRenderer)
public:
    TZRKThemeRenderer() = default;
    // Leaves the theme service's list (and stops being current) on the way out.
    ~TZRKThemeRenderer() override;

    // Pure virtual: each concrete renderer supplies its enabled state, names, activation, metric
    // queries and drawing.
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool v) = 0;
    virtual String GetActiveThemeName() const = 0;
    virtual String GetActiveColorSchemeName() const = 0;
    // Form theme provider support is off by default: getters return empty and false, and setters
    // ignore their argument.
    virtual TZRKFormThemeProviderOptions GetFormThemeProviderOptions() const { return {}; }
    virtual bool GetFormThemeProvidersEnabled() const { return false; }
    virtual void SetFormThemeProviderOptions(TZRKFormThemeProviderOptions) {}
    virtual void SetFormThemeProvidersEnabled(bool) {}
    // Class operations of the renderer kind; the defaults raise.
    virtual const TMetaClass* Controller() const;
    virtual void Init();
    // An empty name unless a renderer overrides it.
    virtual String GetThemeRendererName() const { return String(); }

    virtual bool ActivateColorScheme(const String& scheme, bool doApply) = 0;
    virtual bool ActivateTheme(const String& fileName, const String& scheme) = 0;
    virtual void ActivateDefaultTheme(const String& scheme, bool doApply) = 0;
    virtual void DeactivateTheme() = 0;

    virtual TRect ContentRect(HDC dc, const TThemedElementDetails& d, const TRect& bounds) = 0;
    virtual bool GetThemeBackgroundExtent(HDC dc, const TThemedElementDetails& d, const TRect& content,
                                          TRect& extent) = 0;
    virtual TColor GetThemeColor(const TThemedElementDetails& d, int propId) = 0;
    virtual bool GetThemeFont(HDC dc, const TThemedElementDetails& d, int propId, TLogFont& font) = 0;
    virtual bool GetThemePartSize(HDC dc, const TThemedElementDetails& d, TSize& size) = 0;
    virtual TColor GetThemeSysColor(const TThemedElementDetails& d, int colorId) = 0;
    virtual int GetThemeSysSize(const TThemedElementDetails& d, int sizeId) = 0;
    virtual bool GetThemeTextExtent(HDC dc, const TThemedElementDetails& d, StringView text, int charCount,
                                    unsigned flags, const TRect* bounds, TRect& extent) = 0;
    // 1 while enabled and 0 otherwise, so a non-zero value means a theme is active rather than a
    // real handle.
    virtual int GetCurrentThemeHandle() const { return GetEnabled() ? 1 : 0; }
    // Registering and unregistering forms do nothing by default.
    virtual void RegisterFormThemeProvider(TCustomForm*) {}
    virtual void UnregisterFormThemeProvider(TCustomForm*) {}

    // Typed values: by default converted to details and drawn by the details overload.
#define ZRK_RENDERER_TYPED(Type)                                                                             \
    virtual void DrawElement(HDC dc, Type v, const TRect& r) {                                               \
        DrawElement(dc, v, r, nullptr);                                                                      \
    }                                                                                                        \
    virtual void DrawElement(HDC dc, Type v, const TRect& r, const TRect* clip) {                            \
        DrawElement(dc, GetThemedDetails(v), r, clip);                                                       \
    }
    // Expands to two DrawElement overloads per themed type: the one without clip passes nullptr,
    // the other converts the value with GetThemedDetails and calls the details overload below, so
    // a subclass need implement only that one. Overriding a single DrawElement in a subclass hides
    // the others there unless a using declaration brings them in.
    ZRK_THEMED_TYPES(ZRK_RENDERER_TYPED)
#undef ZRK_RENDERER_TYPED

    virtual void DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r, const TRect* clip) = 0;
    // The window is passed untyped, as void*.
    virtual void DrawThemeParentBackground(void* wnd, HDC dc, const TRect* r) = 0;
    virtual bool DrawThemeEdge(HDC dc, const TThemedElementDetails& d, int partId, int stateId,
                               const TRect& dest, unsigned edge, unsigned flags, TRect* content) = 0;
    virtual void DrawThemeText(HDC dc, const TThemedElementDetails& d, StringView text, int charCount,
                               unsigned flags, unsigned flags2, const TRect& r) = 0;
};

} // namespace zrk
