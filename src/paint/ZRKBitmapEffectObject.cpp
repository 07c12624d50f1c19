// SPDX-License-Identifier: MIT
#include "paint/ZRKBitmapEffectObject.h"

#include "paint/ZRKAlphaObject.h"
#include "paint/ZRKBmp.h"
#include "paint/ZRKFillObject.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace zrk {

namespace {

const TTypeInfo& BrightnessType() {
    static const TTypeInfo t = MakeOrdinalType(u"TZRKBrightness", TOrdType::otSWord, -255, 255);
    return t;
}

TRect Whole(TBitmap* b) {
    return {0, 0, b->Width(), b->Height()};
}

bool FillNone(const TZRKAlphaObject& a) {
    return a.FillObject()->Style() == TZRKFillStyle::sfNone;
}

} // namespace

// Five published flags share GetFlag and SetFlag and differ only by Index, so the indexes 0 to 4
// given here must match the switches in those two methods; Brightness uses the -255..255 ordinal
// type declared above.
ZRK_CLASS_IMPL_PUBLISHED(TZRKBitmapEffectObject, TZRKObject, nullptr) {
    P.Prop<&TZRKBitmapEffectObject::AlphaBlend, &TZRKBitmapEffectObject::SetAlphaBlend>(u"AlphaBlend");
    P.Prop<&TZRKBitmapEffectObject::GetFlag, &TZRKBitmapEffectObject::SetFlag>(u"FlipVertical", BooleanType())
        .Index(0)
        .Default(false);
    P.Prop<&TZRKBitmapEffectObject::GetFlag, &TZRKBitmapEffectObject::SetFlag>(u"FlipHorizontal",
                                                                               BooleanType())
        .Index(1)
        .Default(false);
    P.Prop<&TZRKBitmapEffectObject::GetFlag, &TZRKBitmapEffectObject::SetFlag>(u"GrayScale", BooleanType())
        .Index(2)
        .Default(false);
    P.Prop<&TZRKBitmapEffectObject::GetFlag, &TZRKBitmapEffectObject::SetFlag>(u"Invert", BooleanType())
        .Index(3)
        .Default(false);
    P.Prop<&TZRKBitmapEffectObject::GetFlag, &TZRKBitmapEffectObject::SetFlag>(u"Buffered", BooleanType())
        .Index(4)
        .Default(false);
    P.Prop<&TZRKBitmapEffectObject::Brightness, &TZRKBitmapEffectObject::SetBrightness>(u"Brightness",
                                                                                        BrightnessType())
        .Default(0);
}

TZRKBitmapEffectObject::TZRKBitmapEffectObject(TPersistent* owner)
    : TZRKObject(owner), FAlphaObject(std::make_unique<TZRKAlphaObject>()) {
    // Routing the alpha object's change event to ChangedBy makes an edit to the blend settings
    // notify this object's owner as well.
    FAlphaObject->SetOnChange(TNotifyEvent(this, &TZRKObject::ChangedBy));
}

TZRKBitmapEffectObject::~TZRKBitmapEffectObject() {
    FBitmap.reset();
    // The handler is cleared before FAlphaObject is destroyed, so a change raised while that
    // member is torn down cannot call back into this object.
    FAlphaObject->SetOnChange(nullptr);
}

void TZRKBitmapEffectObject::SetAlphaBlend(TZRKAlphaObject* v) {
    // Passes v to Assign on the owned alpha object; the pointer itself is never kept, so ownership
    // stays with the caller.
    FAlphaObject->Assign(v);
}

bool TZRKBitmapEffectObject::GetFlag(int index) const noexcept {
    switch (index) {
    case 0:
        return FFlipVert;
    case 1:
        return FFlipHoriz;
    case 2:
        return FGrayScale;
    case 3:
        return FInvert;
    // Any index other than 0 to 3 reads Buffered, matching the default branch in SetFlag.
    default:
        return FBuffered;
    }
}

void TZRKBitmapEffectObject::SetFlag(int index, bool v) {
    // Setting a flag to its current value returns early, so no Change is raised and the cached
    // result stays valid.
    if (GetFlag(index) == v) return;
    switch (index) {
    case 0:
        FFlipVert = v;
        break;
    case 1:
        FFlipHoriz = v;
        break;
    case 2:
        FGrayScale = v;
        break;
    case 3:
        FInvert = v;
        break;
    default:
        FBuffered = v;
        // Toggling Buffered creates or drops the cache bitmap; the stale flag matters because
        // Change below only invalidates and never frees.
        FBufferValid = false;
        if (v)
            FBitmap = std::make_unique<TBitmap>();
        else
            FBitmap.reset();
        break;
    }
    Change();
}

void TZRKBitmapEffectObject::SetBrightness(int v) {
    // The value is clamped before the comparison: 300 becomes 255, so setting 300 when the
    // brightness is already 255 raises no Change.
    v = std::clamp(v, -255, 255);
    if (v == FBrightness) return;
    FBrightness = TZRKBrightness(v);
    Change();
}

bool TZRKBitmapEffectObject::Enabled() const noexcept {
    // Buffered is not an effect and does not count; an enabled alpha blend alone does.
    return FFlipVert || FFlipHoriz || FGrayScale || FInvert || FAlphaObject->Enabled() || FBrightness != 0;
}

bool TZRKBitmapEffectObject::DrawBuffer(TBitmap* target) {
    if (!FBuffered || !FBufferValid || !FBitmap) return false;
    // A valid cache replaces all processing and is drawn at (0, 0), whichever Draw method called
    // it.
    target->Canvas()->Draw(0, 0, FBitmap.get());
    return true;
}

void TZRKBitmapEffectObject::FillBuffer(TBitmap* target) {
    if (!FBuffered || !FBitmap) return;
    // The cache takes a copy of the whole processed target, not just the area that was changed.
    FBitmap->Assign(target);
    FBufferValid = true;
}

void TZRKBitmapEffectObject::Draw(TBitmap* target) {
    if (!target || DrawBuffer(target)) return;
    // The steps run in a fixed order and it matters: with invert and brightness 20, a pixel of 10
    // becomes 245 and then 255, whereas brightening first would give 30 and then 225.
    const TRect all = Whole(target);
    if (FFlipVert) FlipBitmapVertical(target, all, target, {0, 0});
    if (FFlipHoriz) FlipBitmapHorizontal(target, all, target, {0, 0});
    if (FGrayScale) GrayScaleBitmap(target, all, target, {0, 0});
    if (FInvert) InvertBitmap(target, all, target, {0, 0});
    if (FBrightness != 0) BrightenBitmap(target, all, target, FBrightness, {0, 0});
    FAlphaObject->AlphaBlend(target);
    FillBuffer(target);
}

void TZRKBitmapEffectObject::DrawCutRect2(TBitmap* source, const TRect& sourceRect, TBitmap* target,
                                          const TRect& targetRect) {
    if (!source || !target || DrawBuffer(target)) return;
    const int w = sourceRect.Width(), h = sourceRect.Height();
    const TRect copied{0, 0, w, h};
    target->Canvas()->CopyRect(copied, source->Canvas(), sourceRect);
    // Only the w by h area copied to the origin is mirrored; the colour steps then work in place
    // on targetRect, with output at its top-left corner.
    if (FFlipVert) FlipBitmapVertical(target, copied, target, {0, 0});
    if (FFlipHoriz) FlipBitmapHorizontal(target, copied, target, {0, 0});
    const TPoint at = targetRect.TopLeft();
    if (FGrayScale) GrayScaleBitmap(target, targetRect, target, at);
    if (FInvert) InvertBitmap(target, targetRect, target, at);
    if (FBrightness != 0) BrightenBitmap(target, targetRect, target, FBrightness, at);
    // The fill is painted on a 24-bit bitmap two pixels larger than the copy, and the target is
    // switched to 24 bits when needed because BlendBitmaps throws on any other format.
    if (!FillNone(*FAlphaObject)) {
        TBitmap fill;
        fill.SetPixelFormat(TPixelFormat::pf24bit);
        fill.SetSize(w + 2, h + 2);
        FAlphaObject->FillObject()->FillCanvas(*fill.Canvas(), Whole(&fill), clWhite);
        if (target->BitsPerPixel() != 24 && target->BitsPerPixel() != 32)
            target->SetPixelFormat(TPixelFormat::pf24bit);
        // The fill is read at the same offset as the target, giving fill + round((target - fill) x
        // strength): strength 0.25 with 200 over 100 gives 125.
        BlendBitmaps(target, &fill, targetRect, at, FAlphaObject->Strength(), target, at);
    }
    FillBuffer(target);
}

void TZRKBitmapEffectObject::DrawCopy(TBitmap* source, TBitmap* target) {
    if (!source || !target) return;
    // The whole target is processed afterwards, including any part that source does not cover.
    target->Canvas()->Draw(0, 0, source);
    Draw(target);
}

void TZRKBitmapEffectObject::DrawCopyFromRect(TBitmap* source, const TRect& sourceRect, TBitmap* target) {
    if (!source || !target) return;
    target->Canvas()->CopyRect({0, 0, sourceRect.Width(), sourceRect.Height()}, source->Canvas(), sourceRect);
    Draw(target);
}

void TZRKBitmapEffectObject::DrawCopyRect(TBitmap* source, const TRect& sourceRect, TBitmap* target,
                                          TPoint targetPt) {
    if (!source || !target || DrawBuffer(target)) return;
    // Unlike the other methods this one has no alpha blend step; every step is limited to the w by
    // h area at targetPt.
    const TRect area = Bounds(targetPt.X, targetPt.Y, sourceRect.Width(), sourceRect.Height());
    target->Canvas()->CopyRect(area, source->Canvas(), sourceRect);
    if (FFlipVert) FlipBitmapVertical(target, area, target, targetPt);
    if (FFlipHoriz) FlipBitmapHorizontal(target, area, target, targetPt);
    if (FGrayScale) GrayScaleBitmap(target, area, target, targetPt);
    if (FInvert) InvertBitmap(target, area, target, targetPt);
    if (FBrightness != 0) BrightenBitmap(target, area, target, FBrightness, targetPt);
    FillBuffer(target);
}

void TZRKBitmapEffectObject::DrawCutRect(TBitmap* source, const TRect& sourceRect, TBitmap* target,
                                         const TRect& targetRect) {
    if (!source || !target) return;
    // A private 24-bit copy of sourceRect is processed, so Draw's cache (when Buffered) holds this
    // work bitmap, not target.
    TBitmap work;
    work.SetPixelFormat(TPixelFormat::pf24bit);
    work.SetSize(sourceRect.Width(), sourceRect.Height());
    work.Canvas()->CopyRect(Whole(&work), source->Canvas(), sourceRect);
    Draw(&work);
    // The unprocessed source is copied over the whole clip rectangle first, then only targetRect
    // is overwritten with its processed counterpart from the work bitmap.
    target->Canvas()->CopyRect(target->Canvas()->ClipRect(), source->Canvas(), sourceRect);
    target->Canvas()->CopyRect(targetRect, work.Canvas(), targetRect);
}

void TZRKBitmapEffectObject::Change() {
    TZRKObject::Change();
    // Every notified change also marks the cache stale, so the next Draw rebuilds it.
    DestroyBuffer();
}

void TZRKBitmapEffectObject::Assign(TPersistent* source) {
    auto* e = dynamic_cast<TZRKBitmapEffectObject*>(source);
    if (!e) {
        TZRKObject::Assign(source);
        return;
    }
    // Fields are copied directly, so they raise no Change; Buffered goes through SetFlag so that
    // the cache bitmap is created or dropped.
    FFlipVert = e->FFlipVert;
    FFlipHoriz = e->FFlipHoriz;
    FGrayScale = e->FGrayScale;
    FInvert = e->FInvert;
    FBrightness = e->FBrightness;
    SetBuffered(e->FBuffered);
    FAlphaObject->Assign(e->FAlphaObject.get());
}

String TZRKBitmapEffectObject::GetSetStr() const {
    String s;
    auto add = [&](const char16_t* part) {
        if (!s.empty()) s += u",";
        s += part;
    };
    if (!FillNone(*FAlphaObject)) add(u"alpha");
    if (FFlipVert) add(u"FV");
    if (FFlipHoriz) add(u"FH");
    if (FGrayScale) add(u"GS");
    if (FInvert) add(u"INV");
    if (FBrightness != 0) add(u"B");
    // Parts are joined in a fixed order: vertical flip with brightness 10 gives "{FV,B}", and no
    // effects gives "{Disabled}".
    return u"{" + (s.empty() ? String(u"Disabled") : s) + u"}";
}

} // namespace zrk
