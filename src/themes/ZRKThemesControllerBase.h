// SPDX-License-Identifier: MIT
// The component a pluggable renderer comes with: it registers the renderer with the theme
// service when it joins a form, and takes it out again when it goes.
#pragma once

#include "foundation/ZRKCustomComponent.h"
#include "themes/ZRKThemeRenderer.h"

namespace zrk {

class TZRKThemesControllerBase : public TZRKCustomComponent {
    ZRK_CLASS(TZRKThemesControllerBase)
public:
    explicit TZRKThemesControllerBase(TComponent* owner) : TZRKCustomComponent(owner) {}
    // Removes the renderer it handed out from the theme service, so no dangling one stays
    // current.
    ~TZRKThemesControllerBase() override;

    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v);
    TZRKThemeRenderer* ThemeRenderer();

    virtual void RegisterController();
    virtual void UnregisterController();
    virtual TZRKThemeRenderer* GetThemeRenderer();
    virtual TZRKFormThemeProviderOptions GetFormThemeProviderOptions() const {
        return FFormThemeProviderOptions;
    }
    virtual bool GetFormThemeProvidersEnabled() const { return FFormThemeProvidersEnabled; }
    virtual void SetFormThemeProviderOptions(TZRKFormThemeProviderOptions v) {
        FFormThemeProviderOptions = v;
    }
    virtual void SetFormThemeProvidersEnabled(bool v) { FFormThemeProvidersEnabled = v; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Remember(TZRKThemeRenderer* r) noexcept { FRenderer = r; }
    bool FEnabled = true;
    bool FFormThemeProvidersEnabled = false;
    TZRKFormThemeProviderOptions FFormThemeProviderOptions;
    TZRKThemeRenderer* FRenderer = nullptr; // the last one GetThemeRenderer gave
};

} // namespace zrk
