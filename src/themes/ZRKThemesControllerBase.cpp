// SPDX-License-Identifier: MIT
#include "themes/ZRKThemesControllerBase.h"

#include "platform/core/Exceptions.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKThemesControllerBase, TZRKCustomComponent, nullptr)

TZRKThemesControllerBase::~TZRKThemesControllerBase() {
    // ThemeServicesIfExists keeps a controller destroyed after FreeThemeServices from building a
    // new service. Only the renderer held in FRenderer is unregistered.
    if (TZRKThemeServices* s = ThemeServicesIfExists(); s && FRenderer) s->UnregisterThemeRenderer(FRenderer);
}

// The base GetThemeRenderer throws, so this works only in subclasses that override it; the result
// goes to Remember before being returned.
TZRKThemeRenderer* TZRKThemesControllerBase::ThemeRenderer() {
    TZRKThemeRenderer* r = GetThemeRenderer();
    Remember(r);
    return r;
}

// FEnabled is stored even without a renderer. Enabling outside design time makes this renderer
// current; disabling leaves it selected.
void TZRKThemesControllerBase::SetEnabled(bool v) {
    FEnabled = v;
    TZRKThemeRenderer* r = ThemeRenderer();
    if (!r) return;
    r->SetEnabled(v);
    if (v && !HasState(TComponentStateFlag::csDesigning))
        ThemeServicesInstance().SelectThemeRenderer(r->GetThemeRendererName());
}

// The base versions throw, naming the actual class, so every subclass must override them.
void TZRKThemesControllerBase::RegisterController() {
    throw Exception(ClassName() + u".RegisterController method undefined!");
}

void TZRKThemesControllerBase::UnregisterController() {
    throw Exception(ClassName() + u".UnregisterController method undefined!");
}

TZRKThemeRenderer* TZRKThemesControllerBase::GetThemeRenderer() {
    throw Exception(u"TZRKThemesControllerBase.GetThemeRenderer method is not implemented!");
}

// Removal of this controller unregisters it, while any insertion notice, for any component,
// registers it.
void TZRKThemesControllerBase::Notification(TComponent* component, TOperation operation) {
    TZRKCustomComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == this)
        UnregisterController();
    else if (operation == TOperation::opInsert)
        RegisterController();
}

} // namespace zrk
