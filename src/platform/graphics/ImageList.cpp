// SPDX-License-Identifier: MIT
#include "platform/graphics/ImageList.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Color.h"

namespace zrk {

// Built once on first call, as a function-local static. The names follow the declaration order of
// TDrawingStyle, so each enum value maps to its name by position. Reordering either list breaks
// that mapping.
const TTypeInfo& DrawingStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TDrawingStyle", {u"dsFocus", u"dsSelected", u"dsNormal", u"dsTransparent"});
    return t;
}

// Built once on first call. The two names follow the declaration order of TImageType.
const TTypeInfo& ImageTypeType() {
    static const TTypeInfo t = MakeEnumType(u"TImageType", {u"itImage", u"itMask"});
    return t;
}

// The published defaults of the first five properties match the field initialisers in ImageList.h:
// AllocBy 4, BlendColor and BkColor clNone, DrawingStyle dsNormal, ImageType itImage. Keep both
// sides in step when changing either.
ZRK_CLASS_IMPL_PUBLISHED(TImageList, TCustomImageList, &ComponentFactory<TImageList>) {
    // Height and Width clear the images when they change, so they come before the image data.
    P.Prop<&TImageList::AllocBy, &TImageList::SetAllocBy>(u"AllocBy").Default(4);
    P.Prop<&TImageList::BlendColor, &TImageList::SetBlendColor>(u"BlendColor", ColorType()).Default(clNone);
    P.Prop<&TImageList::BkColor, &TImageList::SetBkColor>(u"BkColor", ColorType()).Default(clNone);
    P.Prop<&TImageList::DrawingStyle, &TImageList::SetDrawingStyle>(u"DrawingStyle", DrawingStyleType())
        .Default(TDrawingStyle::dsNormal);
    P.Prop<&TImageList::Height, &TImageList::SetHeight>(u"Height").Default(16);
    P.Prop<&TImageList::ImageType, &TImageList::SetImageType>(u"ImageType", ImageTypeType())
        .Default(TImageType::itImage);
    P.Prop<&TImageList::Masked, &TImageList::SetMasked>(u"Masked").Default(true);
    P.Prop<&TImageList::Width, &TImageList::SetWidth>(u"Width").Default(16);
}

namespace {
// Forms name the class, so it must be known wherever the list is linked in.
const bool kRegistered = [] {
    // Runs during static initialisation of this file, before any form loading can ask for the
    // class by name.
    RegisterClass(TImageList::StaticClass());
    return true;
}();
} // namespace

// Naming kRegistered marks the variable as used. Apart from that, construction is left to
// TCustomImageList.
TImageList::TImageList(TComponent* owner) : TCustomImageList(owner) {
    (void)kRegistered;
}

// An equal value returns without a notice. A new value notifies through the Change override, so
// inside an update bracket it is only recorded.
void TImageList::SetBlendColor(TColor v) {
    if (v == FBlendColor) return;
    FBlendColor = v;
    Change();
}

void TImageList::SetDrawingStyle(TDrawingStyle v) {
    if (v == FDrawingStyle) return;
    FDrawingStyle = v;
    Change();
}

void TImageList::SetImageType(TImageType v) {
    if (v == FImageType) return;
    FImageType = v;
    Change();
}

// Values below 1 are dropped silently. No Change is sent, because the step only matters when the
// list grows.
void TImageList::SetAllocBy(int v) {
    if (v < 1 || v == FAllocBy) return;
    FAllocBy = v;
}

// An unmatched call at count zero is ignored. Only the close that brings the count to zero sends
// the held notice. For example: BeginUpdate, BeginUpdate, SetBlendColor, then EndUpdate leaves the
// count at 1 and returns; a second EndUpdate reaches 0 and sends exactly one notice. The count is
// already zero, so the base Change is called directly.
void TImageList::EndUpdate() {
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0 || !FChangePending) return;
    FChangePending = false;
    TCustomImageList::Change();
}

// Inside a bracket the notice is only flagged. EndUpdate later sends it at most once.
void TImageList::Change() {
    if (FUpdateCount > 0) {
        FChangePending = true;
        return;
    }
    TCustomImageList::Change();
}

} // namespace zrk
