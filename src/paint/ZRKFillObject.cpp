// SPDX-License-Identifier: MIT
#include "paint/ZRKFillObject.h"

#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGradient.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Pen.h"

namespace zrk {

namespace {

const TTypeInfo& AlignmentType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKAlignment", {u"agTopLeft", u"agTopCenter", u"agTopRight", u"agCenterLeft", u"agCenter",
                           u"agCenterRight", u"agBottomLeft", u"agBottomCenter", u"agBottomRight"});
    return t;
}
const TTypeInfo& FillOptionsType() {
    static const TTypeInfo e =
        MakeEnumType(u"TZRKFillOption", {u"foFillInner", u"foQuickDraw", u"foGrUseBitmap"});
    static const TTypeInfo t = MakeSetType(u"TZRKFillOptions", e);
    return t;
}
const TTypeInfo& AlphaLevelType() {
    static const TTypeInfo t = MakeOrdinalType(u"Byte", TOrdType::otUByte, 0, 255);
    return t;
}

// foFillInner and foGrUseBitmap are set and foQuickDraw is clear. This set is the published
// default of Options.
constexpr TZRKFillOptions kDefaultOptions{TZRKFillOption::foFillInner, TZRKFillOption::foGrUseBitmap};

} // namespace

// OffsetX and OffsetY share GetOffset and SetOffset through Index 0 and 1. Style is published
// through the TZRKShapeFill accessors, with sfNone as its default, the same value the constructor
// sets.
ZRK_CLASS_IMPL_PUBLISHED(TZRKFillObject, TZRKShapeFill, nullptr) {
    P.Prop<&TZRKFillObject::AlphaLevel, &TZRKFillObject::SetAlphaLevel>(u"AlphaLevel", AlphaLevelType())
        .Default(255);
    P.Prop<&TZRKFillObject::Alignment, &TZRKFillObject::SetAlignment>(u"Alignment", AlignmentType())
        .Default(TZRKAlignment::agTopLeft);
    P.Prop<&TZRKFillObject::Brush, &TZRKFillObject::SetBrush>(u"Brush");
    P.Prop<&TZRKFillObject::GetOffset, &TZRKFillObject::SetOffset>(u"OffsetX", IntegerType())
        .Index(0)
        .Default(0);
    P.Prop<&TZRKFillObject::GetOffset, &TZRKFillObject::SetOffset>(u"OffsetY", IntegerType())
        .Index(1)
        .Default(0);
    P.Prop<&TZRKFillObject::Options, &TZRKFillObject::SetOptions>(u"Options", FillOptionsType())
        .Default(kDefaultOptions);
    P.Prop<&TZRKShapeFill::Style, &TZRKShapeFill::SetStyle>(u"Style", FillStyleType())
        .Default(TZRKFillStyle::sfNone);
}

// The brush is owned through a unique_ptr. Its OnChange is routed to ChangedBy, so edits made
// directly on the brush reach this fill object.
TZRKFillObject::TZRKFillObject(TPersistent* owner)
    : TZRKShapeFill(owner), FBrush(std::make_unique<TBrush>()) {
    FFillStyle = TZRKFillStyle::sfNone;
    FBrush->OnChange = TNotifyEvent(this, &TZRKObject::ChangedBy);
}

// The brush's handler is cleared before the owned brush is destroyed with this object, so no event
// from the brush reaches the fill while it is being torn down.
TZRKFillObject::~TZRKFillObject() {
    FBrush->OnChange = nullptr;
}

// True only for a bitmap or bitmap-list fill with tmNone, the one case in FillCanvas that uses
// Alignment and the offsets.
bool TZRKFillObject::PlacedBitmap() const noexcept {
    return (FFillStyle == TZRKFillStyle::sfBitmap || FFillStyle == TZRKFillStyle::sfBitmapList) &&
           FTileMode == TZRKTileMode::tmNone;
}

void TZRKFillObject::SetAlphaLevel(Byte v) {
    if (v == FAlphaLevel) return;
    FAlphaLevel = v;
    Change();
}

// The new value is always stored, even when no change is reported, so a fill later switched to a
// placed bitmap already uses it.
void TZRKFillObject::SetAlignment(TZRKAlignment v) {
    if (v == FAlignment) return;
    FAlignment = v;
    // Only an unscaled, untiled bitmap shows where it is aligned.
    if (PlacedBitmap()) Change();
}

// The given brush's settings are copied into the owned brush, and v itself is not kept.
void TZRKFillObject::SetBrush(TBrush* v) {
    FBrush->Assign(v);
}

// As with the alignment, the offset is stored in every case but reported only for a placed bitmap.
// Index 0 is X and any other index is Y.
void TZRKFillObject::SetOffset(int index, int v) {
    int& f = index == 0 ? FOffsetX : FOffsetY;
    if (v == f) return;
    f = v;
    if (PlacedBitmap()) Change();
}

void TZRKFillObject::SetOptions(TZRKFillOptions v) {
    if (v == FOptions) return;
    FOptions = v;
    Change();
}

// A fill counts as transparent when it can leave background pixels unpainted. That covers no fill
// at all, and a non-solid brush or an untiled or centred bitmap unless foFillInner paints orgC
// under it first. Stretched and tiled bitmaps, gradients and the remaining styles report false.
bool TZRKFillObject::Transparent() const noexcept {
    bool inner = FOptions.Contains(TZRKFillOption::foFillInner);
    switch (FFillStyle) {
    case TZRKFillStyle::sfNone:
        return true;
    case TZRKFillStyle::sfBrush:
        return FBrush->Style() != TBrushStyle::bsSolid && !inner;
    case TZRKFillStyle::sfBitmap:
    case TZRKFillStyle::sfBitmapList:
        return (FTileMode == TZRKTileMode::tmNone || FTileMode == TZRKTileMode::tmCenter) && !inner;
    default:
        return false;
    }
}

// With AlphaLevel below 255 and a non-empty rectangle, the fill is drawn into a 32-bit bitmap the
// size of r, where wr is the same area at 0,0, and is blended onto canvas at the end. Otherwise c
// and wr are the canvas and r themselves, and an empty r is never blended.
bool TZRKFillObject::FillCanvas(TCanvas& canvas, const TRect& r, TColor orgC) {
    const bool blend = FAlphaLevel < 255 && r.Width() > 0 && r.Height() > 0;
    std::unique_ptr<TBitmap> work;
    TCanvas* c = &canvas;
    TRect wr = r;
    if (blend) {
        work = std::make_unique<TBitmap>();
        work->SetPixelFormat(TPixelFormat::pf32bit);
        work->SetSize(r.Width(), r.Height());
        c = work->Canvas();
        wr = {0, 0, r.Width(), r.Height()};
        // What the fill leaves unpainted blends back to itself.
        BitBlt(c->Handle(), 0, 0, wr.Right, wr.Bottom, canvas.Handle(), r.Left, r.Top, SRCCOPY);
    }
    // Paints orgC solid over wr, but only when foFillInner is set. Only the modes that may leave
    // gaps call it.
    auto background = [&] {
        if (!FOptions.Contains(TZRKFillOption::foFillInner)) return;
        c->Brush().SetStyle(TBrushStyle::bsSolid);
        c->Brush().SetColor(orgC);
        c->FillRect(wr);
    };
    // The result records whether anything was painted. False skips the blend and is returned to
    // the caller.
    bool result = true;
    switch (FFillStyle) {
    case TZRKFillStyle::sfNone:
        result = false;
        break;
    case TZRKFillStyle::sfBrushBitmap:
        c->Brush().SetStyle(TBrushStyle::bsSolid);
        // An empty Bitmap leaves a plain solid fill in the canvas's current brush colour. The
        // bitmap is detached afterwards so the canvas brush stops referring to it.
        if (!Bitmap()->Empty()) c->Brush().SetBitmap(Bitmap());
        c->FillRect(wr);
        c->Brush().SetBitmap(nullptr);
        break;
    case TZRKFillStyle::sfBrush:
        // The whole owned brush is copied onto the canvas brush, and the pen colour is set to
        // orgC.
        c->Brush().Assign(FBrush.get());
        c->Pen().SetColor(orgC);
        // Hatches show over orgC.
        if (FBrush->Style() != TBrushStyle::bsSolid) SetBkColor(c->Handle(), orgC);
        c->FillRect(wr);
        break;
    case TZRKFillStyle::sfBitmap:
    case TZRKFillStyle::sfBitmapList: {
        // Both bitmap styles draw CurrentBitmap. With an empty picture only the optional
        // background is painted, and the result is false.
        TBitmap* img = CurrentBitmap();
        if (img->Empty()) {
            background();
            result = false;
            break;
        }
        // foQuickDraw drops dbPalette, and the flags are then combined with each mode's placement
        // flag.
        Word flags = FOptions.Contains(TZRKFillOption::foQuickDraw) ? 0 : dbPalette;
        TRect covered;
        const int w = img->Width(), h = img->Height();
        switch (FTileMode) {
        case TZRKTileMode::tmNone: {
            background();
            // A rectangle of the image's own size is aligned within wr, then moved by OffsetX and
            // OffsetY, which may push it partly outside wr.
            TRect place = AlignRect(FAlignment, {0, 0, w, h}, wr);
            OffsetRect(place, FOffsetX, FOffsetY);
            DrawBitmapInRect(*c, place, img, covered, orgC, flags);
            break;
        }
        case TZRKTileMode::tmCenter:
            background();
            DrawBitmapInRect(*c, wr, img, covered, orgC, flags | dbCenter);
            break;
        // Stretching and tiling are asked to cover all of wr, so no background is painted first.
        case TZRKTileMode::tmStretch:
            DrawBitmapInRect(*c, wr, img, covered, orgC, flags | dbStretch);
            break;
        case TZRKTileMode::tmTile:
            DrawBitmapInRect(*c, wr, img, covered, orgC, flags | dbTile);
            break;
        case TZRKTileMode::tmVerticalTile:
        case TZRKTileMode::tmHorizontalTile: {
            // One row (or column) stretched to the rectangle, then tiled.
            bool vertical = FTileMode == TZRKTileMode::tmVerticalTile;
            TBitmap strip;
            strip.SetPixelFormat(TPixelFormat::pf32bit);
            // tmVerticalTile makes a strip wr's width by the image height, and tmHorizontalTile
            // one image-wide by wr's height. For example, a 20x10 image in a 200x100 area with
            // vertical tiling gives a 200x10 strip, which is then tiled over wr.
            strip.SetSize(vertical ? wr.Width() : w, vertical ? h : wr.Height());
            // The strip is stretched with dbStretch alone; the caller's palette flag applies only
            // to the tiling pass.
            DrawBitmapInRect(*strip.Canvas(), {0, 0, strip.Width(), strip.Height()}, img, covered, orgC,
                             dbStretch);
            DrawBitmapInRect(*c, wr, &strip, covered, orgC, flags | dbTile);
            break;
        }
        }
        break;
    }
    case TZRKFillStyle::sfGradient: {
        TZRKGradient* g = Gradient();
        // foGrUseBitmap selects gfOffscreen and the gradient's PaletteRealize selects gfPalette.
        // The gradient supplies its own style, palette and colour list.
        Word flags = (FOptions.Contains(TZRKFillOption::foGrUseBitmap) ? gfOffscreen : 0) |
                     (g->PaletteRealize() ? gfPalette : 0);
        PaintGradientList(*c, wr, g->Style(), 0, flags, g->Palette(), &g->ColorList());
        break;
    }
    case TZRKFillStyle::sfPng:
        // Only these two modes draw the picture; the others paint nothing, and a fill that
        // painted nothing must not be blended.
        if (Png() && !Png()->Empty() &&
            (FTileMode == TZRKTileMode::tmNone || FTileMode == TZRKTileMode::tmStretch))
            Png()->Draw(*c, wr);
        else
            result = false;
        break;
    }
    // The work bitmap's wr is alpha-blended back onto r of the real canvas at AlphaLevel, and only
    // when something was painted.
    if (result && blend) AlphaBlendRect(canvas.Handle(), r, c->Handle(), true, FAlphaLevel, wr);
    return result;
}

// An offscreen gradient fill is drawn without a clip scope. Every other fill runs inside a
// TZRKClipScope built from r and pos, which is alive for the whole FillCanvas call.
bool TZRKFillObject::ClipFill(TCanvas& canvas, const TRect& r, TColor orgC, std::uint32_t pos) {
    if (FFillStyle == TZRKFillStyle::sfGradient && FOptions.Contains(TZRKFillOption::foGrUseBitmap))
        return FillCanvas(canvas, r, orgC);
    TZRKClipScope clip(canvas.Handle(), r, pos);
    return FillCanvas(canvas, r, orgC);
}

// A source that is not a fill object goes to the base Assign. Otherwise the brush, options, shape
// settings and the fields below are copied inside one BeginUpdate/EndUpdate(true) bracket, so the
// brush's own change event and AssignShape fall within it.
void TZRKFillObject::Assign(TPersistent* source) {
    auto* f = dynamic_cast<TZRKFillObject*>(source);
    if (!f) {
        TZRKShapeFill::Assign(source);
        return;
    }
    BeginUpdate();
    FBrush->Assign(f->FBrush.get());
    FOptions = f->FOptions;
    AssignShape(*f);
    // The placement and the alpha level are part of the fill as much as its picture.
    FAlignment = f->FAlignment;
    FOffsetX = f->FOffsetX;
    FOffsetY = f->FOffsetY;
    FAlphaLevel = f->FAlphaLevel;
    EndUpdate(true);
}

} // namespace zrk
