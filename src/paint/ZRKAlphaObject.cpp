// SPDX-License-Identifier: MIT
#include "paint/ZRKAlphaObject.h"

#include "paint/ZRKBmp.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/classes/Writer.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/CustomImageList.h"

namespace zrk {

// The two index properties share one accessor pair, told apart by Index 0 and 1. Strength declares
// no default and relies on IsStrengthStored instead.
ZRK_CLASS_IMPL_PUBLISHED(TZRKAlphaObject, TZRKObject, nullptr) {
    // An internal list travels as "Internal" instead.
    P.Prop<&TZRKAlphaObject::ImageList, &TZRKAlphaObject::SetImageList>(u"ImageList")
        .Stored<&TZRKAlphaObject::IsImageListStored>();
    P.Prop<&TZRKAlphaObject::GetIndex, &TZRKAlphaObject::SetIndex>(u"ImageIndex", IntegerType())
        .Index(0)
        .Default(0);
    P.Prop<&TZRKAlphaObject::GetIndex, &TZRKAlphaObject::SetIndex>(u"ListIndex", IntegerType())
        .Index(1)
        .Default(0);
    P.Prop<&TZRKAlphaObject::Strength, &TZRKAlphaObject::SetStrength>(u"Strength", SingleType())
        .NoDefault()
        .Stored<&TZRKAlphaObject::IsStrengthStored>();
    P.Prop<&TZRKAlphaObject::FillObject, &TZRKAlphaObject::SetFillObject>(u"FillObject");
}

// Changes made inside the fill are forwarded as this object's change. The change link calls
// ImageListChange whenever the followed list changes.
TZRKAlphaObject::TZRKAlphaObject(TPersistent* owner)
    : TZRKObject(owner), FFillObject(std::make_unique<TZRKFillObject>()),
      FChangeLink(std::make_unique<TChangeLink>()) {
    FFillObject->SetOnChange(TNotifyEvent(this, &TZRKObject::ChangedBy));
    FChangeLink->OnChange = TNotifyEvent(this, &TZRKAlphaObject::ImageListChange);
}

// The link is unregistered so the list no longer calls into it once this object is gone.
TZRKAlphaObject::~TZRKAlphaObject() {
    if (TCustomImageList* list = ImageList()) list->UnRegisterChanges(FChangeLink.get());
    FFillObject->SetOnChange(nullptr);
}

bool TZRKAlphaObject::IsImageListStored() const {
    return InternalImageListName(ImageList()).empty();
}

// The "Internal" property is written only when the list has an internal name. On reading, the name
// is resolved back to a list through SetImageList, which also registers the link.
void TZRKAlphaObject::DefineProperties(TFiler& filer) {
    TZRKObject::DefineProperties(filer);
    const String internal = InternalImageListName(ImageList());
    filer.DefineProperty(
        u"Internal", [this](TReader& r) { SetImageList(InternalImageListOfName(r.ReadString())); },
        [&internal](TWriter& w) { w.WriteString(internal); }, !internal.empty());
}

TCustomImageList* TZRKAlphaObject::ImageList() const noexcept {
    // The link is registered exactly while a list is set; the list clears it when it goes.
    return FChangeLink->Sender();
}

// The old list is unregistered before the new one is registered. The image is then re-read even
// when v is the list already set.
void TZRKAlphaObject::SetImageList(TCustomImageList* v) {
    if (TCustomImageList* old = ImageList()) old->UnRegisterChanges(FChangeLink.get());
    if (v) v->RegisterChanges(FChangeLink.get());
    ImageListChange(v);
}

// The field is written unconditionally, and the image is reloaded from the current list.
void TZRKAlphaObject::SetIndex(int index, int v) {
    (index == 0 ? FImageIndex : FListIndex) = v;
    ImageListChange(ImageList());
}

// The image at (FListIndex, FImageIndex) is copied into a local bitmap and handed to the fill as
// its list bitmap; a missing list or image clears it. Change is signalled in either case, and the
// sender is not used.
void TZRKAlphaObject::ImageListChange(TObject*) {
    TCustomImageList* list = ImageList();
    if (ListImageExists(list, FListIndex, FImageIndex)) {
        TBitmap image;
        CopyListImage(list, FListIndex, FImageIndex, &image);
        FFillObject->SetListBitmap(&image);
    } else {
        FFillObject->SetListBitmap(nullptr);
    }
    Change();
}

void TZRKAlphaObject::SetStrength(float v) {
    if (v == FStrength) return;
    FStrength = v;
    Change();
}

// The strength is compared through truncation of the value times 1e6. For example, the default
// 0.6f is about 0.60000002, giving 600000.02, which truncates to 600000 and is therefore not
// stored.
bool TZRKAlphaObject::IsStrengthStored() const {
    return Trunc((long double)FStrength * 1000000) != 600000;
}

// The source's settings are copied into the owned fill; the pointer v itself is not kept.
void TZRKAlphaObject::SetFillObject(TZRKFillObject* v) {
    FFillObject->Assign(v);
}

// With strength 1 the blend would leave the picture unchanged, so that value counts as disabled,
// as does a fill with no style.
bool TZRKAlphaObject::Enabled() const noexcept {
    return FFillObject->Style() != TZRKFillStyle::sfNone && FStrength != 1;
}

HPALETTE TZRKAlphaObject::GetPalette() const {
    return FFillObject->Style() != TZRKFillStyle::sfNone ? FFillObject->Palette() : nullptr;
}

// The fill is painted over a white background into a bitmap of the target's size. It is then
// blended into the target at FStrength, and the result is written back into the target at the
// origin.
void TZRKAlphaObject::AlphaBlend(TBitmap* target) {
    if (!target || FFillObject->Style() == TZRKFillStyle::sfNone) return;
    const int w = target->Width(), h = target->Height();
    TBitmap fill;
    fill.SetPixelFormat(TPixelFormat::pf24bit);
    fill.SetSize(w, h);
    FFillObject->FillCanvas(*fill.Canvas(), {0, 0, w, h}, clWhite);
    target->SetPixelFormat(TPixelFormat::pf24bit);
    BlendBitmaps(target, &fill, {0, 0, w, h}, {0, 0}, FStrength, target, {0, 0});
}

// The controlsRect part of originalBack is copied into a work bitmap at (0,0), blended there, and
// then the work bitmap's src part is copied to destinationRect. This means src is in work-bitmap
// coordinates.
void TZRKAlphaObject::ControlBlend(TBitmap* originalBack, const TRect& controlsRect,
                                   const TRect& destinationRect, TCanvas* target, const TRect& src) {
    if (!originalBack || !target) return;
    TBitmap work;
    work.SetPixelFormat(TPixelFormat::pf24bit);
    work.SetSize(controlsRect.Width(), controlsRect.Height());
    work.Canvas()->CopyRect({0, 0, work.Width(), work.Height()}, originalBack->Canvas(), controlsRect);
    AlphaBlend(&work);
    target->CopyRect(destinationRect, work.Canvas(), src);
}

// A source that is not an alpha object goes to the base class. Otherwise the fill, strength and
// both indexes are copied directly.
void TZRKAlphaObject::Assign(TPersistent* source) {
    auto* a = dynamic_cast<TZRKAlphaObject*>(source);
    if (!a) {
        TZRKObject::Assign(source);
        return;
    }
    FFillObject->Assign(a->FFillObject.get());
    FStrength = a->FStrength;
    FImageIndex = a->FImageIndex;
    FListIndex = a->FListIndex;
    // The list is followed as its setter follows it, or its changes would never arrive.
    TCustomImageList* list = a->ImageList();
    // The link is moved only when the lists differ, so registering the same list again is avoided.
    if (list != ImageList()) {
        if (TCustomImageList* old = ImageList()) old->UnRegisterChanges(FChangeLink.get());
        if (list) list->RegisterChanges(FChangeLink.get());
    }
}

// Gives, for example, "{Enabled (grad), strength: 0.600}". A fill style not named below leaves the
// kind empty.
String TZRKAlphaObject::GetSetStr() const {
    using FS = TZRKFillStyle;
    FS style = FFillObject->Style();
    if (style == FS::sfNone) return u"{Disabled}";
    String kind;
    if (style == FS::sfBrush)
        kind = u"brush";
    else if (style == FS::sfBitmap || style == FS::sfBitmapList)
        kind = u"bmp";
    else if (style == FS::sfGradient)
        kind = u"grad";
    return u"{Enabled (" + kind + u"), strength: " + FloatToStrF(FStrength, TFloatFormat::ffFixed, 5, 3) +
           u"}";
}

} // namespace zrk
