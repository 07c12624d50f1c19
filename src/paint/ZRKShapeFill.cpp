// SPDX-License-Identifier: MIT
#include "paint/ZRKShapeFill.h"

#include "paint/ZRKGradient.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"

namespace zrk {

namespace {

// The order must match TZRKFillStyle. FillStyleName indexes this array by int(s), and
// FillStyleType lists the names by position.
const char16_t* const kFillStyleNames[] = {u"sfNone",       u"sfBrushBitmap", u"sfBrush", u"sfBitmap",
                                           u"sfBitmapList", u"sfGradient",    u"sfPng"};

// A function-local static, built on the first call, so its construction does not depend on static
// initialisation order.
const TTypeInfo& TileModeType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKTileMode", {u"tmNone", u"tmCenter", u"tmStretch", u"tmTile",
                                                              u"tmVerticalTile", u"tmHorizontalTile"});
    return t;
}

} // namespace

const TTypeInfo& FillStyleType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKFillStyle", {kFillStyleNames[0], kFillStyleNames[1], kFillStyleNames[2], kFillStyleNames[3],
                           kFillStyleNames[4], kFillStyleNames[5], kFillStyleNames[6]});
    return t;
}

// s must be one of the seven enumerators; the index is not checked.
const char16_t* FillStyleName(TZRKFillStyle s) noexcept {
    return kFillStyleNames[int(s)];
}

// Publishes five properties; ListBitmap is not among them. The defaults of sfBrush and tmTile
// match the member initialisers in the header.
ZRK_CLASS_IMPL_PUBLISHED(TZRKShapeFill, TZRKObject, nullptr) {
    P.Prop<&TZRKShapeFill::Bitmap, &TZRKShapeFill::SetBitmap>(u"Bitmap");
    P.Prop<&TZRKShapeFill::Png, &TZRKShapeFill::SetPng>(u"Png");
    P.Prop<&TZRKShapeFill::Style, &TZRKShapeFill::SetStyle>(u"Style", FillStyleType())
        .Default(TZRKFillStyle::sfBrush);
    P.Prop<&TZRKShapeFill::Gradient, &TZRKShapeFill::SetGradient>(u"Gradient");
    P.Prop<&TZRKShapeFill::TileMode, &TZRKShapeFill::SetTileMode>(u"TileMode", TileModeType())
        .Default(TZRKTileMode::tmTile);
}

// Only the bitmap and gradient get change handlers. A change inside either reaches ChangedBy, and
// through it the owner. FPng stays null when no "png" graphic class is registered.
TZRKShapeFill::TZRKShapeFill(TPersistent* owner)
    : TZRKObject(owner), FBitmap(std::make_unique<TBitmap>()),
      FGradient(std::make_unique<TZRKGradient>(nullptr)), FListBitmap(std::make_unique<TBitmap>()) {
    if (const TGraphicClassInfo* png = FindGraphicClass(u"png")) FPng = png->Create();
    FBitmap->OnChange = TNotifyEvent(this, &TZRKObject::ChangedBy);
    FGradient->SetOnChange(TNotifyEvent(this, &TZRKObject::ChangedBy));
}

// Detaches the handlers before the owned members are destroyed after this body, so their teardown
// cannot call back into this object.
TZRKShapeFill::~TZRKShapeFill() {
    FBitmap->OnChange = nullptr;
    FGradient->SetOnChange(nullptr);
}

// FBitmap stays the same object, so a pointer from Bitmap() remains valid after the call.
void TZRKShapeFill::SetBitmap(TBitmap* v) {
    FBitmap->Assign(v);
}

// Does nothing without a PNG class or with a null v.
void TZRKShapeFill::SetPng(TGraphic* v) {
    if (FPng && v) FPng->Assign(v);
}

void TZRKShapeFill::SetGradient(TZRKGradient* v) {
    FGradient->Assign(v);
}

void TZRKShapeFill::SetStyle(TZRKFillStyle v) {
    // Setting the same value returns early, so no Change is fired for a no-op.
    if (v == FFillStyle) return;
    FFillStyle = v;
    Change();
}

void TZRKShapeFill::SetTileMode(TZRKTileMode v) {
    if (v == FTileMode) return;
    FTileMode = v;
    Change();
}

// FListBitmap has no OnChange hook, unlike FBitmap, so edits made inside it do not reach
// ChangedBy.
void TZRKShapeFill::SetListBitmap(TBitmap* v) {
    FListBitmap->Assign(v);
}

// sfBrush, sfBrushBitmap, sfGradient and sfPng never count as empty, even when FPng is absent.
bool TZRKShapeFill::Empty() const {
    switch (FFillStyle) {
    case TZRKFillStyle::sfNone:
        return true;
    case TZRKFillStyle::sfBitmap:
        return FBitmap->Empty();
    case TZRKFillStyle::sfBitmapList:
        return FListBitmap->Empty();
    default:
        return false;
    }
}

HPALETTE TZRKShapeFill::Palette() const {
    switch (FFillStyle) {
    case TZRKFillStyle::sfBrushBitmap:
    case TZRKFillStyle::sfBitmap:
        return FBitmap->Palette();
    case TZRKFillStyle::sfBitmapList:
        return FListBitmap->Palette();
    case TZRKFillStyle::sfGradient:
        return FGradient->Palette();
    default:
        return nullptr;
    }
}

// Example: sfBitmap with tmTile gives false, while with tmStretch it gives true. sfGradient, sfPng
// and sfNone always give true.
bool TZRKShapeFill::SizeDependent() const noexcept {
    switch (FFillStyle) {
    case TZRKFillStyle::sfBrushBitmap:
    case TZRKFillStyle::sfBrush:
        return false;
    case TZRKFillStyle::sfBitmap:
    case TZRKFillStyle::sfBitmapList:
        return FTileMode != TZRKTileMode::tmTile;
    default:
        return true;
    }
}

// sfBrushBitmap also draws from FBitmap, yet it gets nullptr here.
TBitmap* TZRKShapeFill::CurrentBitmap() const noexcept {
    if (FFillStyle == TZRKFillStyle::sfBitmap) return FBitmap.get();
    if (FFillStyle == TZRKFillStyle::sfBitmapList) return FListBitmap.get();
    return nullptr;
}

void TZRKShapeFill::AssignShape(const TZRKShapeFill& s) {
    FBitmap->Assign(s.FBitmap.get());
    FListBitmap->Assign(s.FListBitmap.get());
    // The PNG is copied only when both sides have one.
    if (FPng && s.FPng) FPng->Assign(s.FPng.get());
    FGradient->Assign(s.FGradient.get());
    FFillStyle = s.FFillStyle;
    FTileMode = s.FTileMode;
}

void TZRKShapeFill::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TZRKShapeFill*>(source);
    if (!s) {
        TZRKObject::Assign(source);
        return;
    }
    // Brackets the copy so the change events raised by the pictures and the gradient fall inside
    // one update.
    BeginUpdate();
    AssignShape(*s);
    EndUpdate(true);
}

String TZRKShapeFill::GetSetStr() const {
    // Drops the two-letter "sf" prefix; for example sfGradient gives "{Gradient}".
    return u"{" + String(FillStyleName(FFillStyle)).substr(2) + u"}";
}

} // namespace zrk
