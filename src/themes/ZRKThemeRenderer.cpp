// SPDX-License-Identifier: MIT
#include "themes/ZRKThemeRenderer.h"

#include "platform/core/Exceptions.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

ZRK_CLASS_IMPL(TZRKThemeRenderer, TObject, nullptr)

TZRKThemeRenderer::~TZRKThemeRenderer() {
    // Does nothing once the theme service no longer exists.
    if (TZRKThemeServices* s = ThemeServicesIfExists()) s->UnregisterThemeRenderer(this);
}

// The default class operations always raise; a concrete renderer kind overrides them.
const TMetaClass* TZRKThemeRenderer::Controller() const {
    throw Exception(u"TZRKThemesRenderer.Controller method is not implemented!");
}

void TZRKThemeRenderer::Init() {
    throw Exception(u"TZRKThemesRenderer.Init method is not implemented!");
}

} // namespace zrk
