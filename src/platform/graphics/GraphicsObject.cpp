// SPDX-License-Identifier: MIT
// The base of pens, brushes and fonts, and the published colour type they share.
#include "platform/graphics/GraphicsObject.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Color.h"

namespace zrk {

// Frees the cached GDI handle of pens, brushes and fonts, and defines the published TColor ordinal
// type, whose ident callbacks convert colour names to and from integers.
ZRK_CLASS_IMPL(TGraphicsObject, TPersistent, nullptr)

namespace {

bool ColorIdentToInt(StringView ident, Int64& value) {
    TColor c;
    if (!IdentToColor(ident, c)) return false;
    value = c;
    return true;
}
bool ColorIntToIdent(Int64 value, String& ident) {
    return ColorToIdent(TColor(value), ident);
}

} // namespace

const TTypeInfo& ColorType() {
    // The range is the full signed 32-bit range; the lower bound is written as -2147483647 - 1
    // because 2147483648 alone does not fit in an int.
    static const TTypeInfo t = MakeOrdinalType(u"TColor", TOrdType::otSLong, -2147483647 - 1, 2147483647,
                                               &ColorIdentToInt, &ColorIntToIdent);
    return t;
}

TGraphicsObject::~TGraphicsObject() {
    FreeHandle();
}

void TGraphicsObject::FreeHandle() {
    if (FHandle) DeleteObject(FHandle);
    FHandle = nullptr;
}

void TGraphicsObject::Changed() {
    // The handle is dropped, not updated, so the next Handle call builds it again from the current
    // values.
    FreeHandle();
    OnChange(this);
}

} // namespace zrk
