// SPDX-License-Identifier: MIT
// TBrush: the fill settings of a canvas (colour, hatch or pattern bitmap), with a GDI brush made on demand.
#include "platform/graphics/Brush.h"

#include "platform/graphics/Bitmap.h"

namespace zrk {

ZRK_CLASS_IMPL(TBrush, TGraphicsObject, nullptr)

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor v) {
    // Changed fires when Store reports a new colour or when a clear brush turns solid.
    bool changed = Store(FColor, v);
    if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid, changed = true;
    if (changed) Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
    if (Store(FStyle, v)) Changed();
}
void TBrush::SetBitmap(TBitmap* v) {
    if (Store(FBitmap, v)) Changed();
}

// The brush is created on first use and kept in FHandle. A non-empty pattern bitmap wins over the
// style.
HBRUSH TBrush::Handle() {
    if (!FHandle) {
        if (FBitmap && !FBitmap->Empty())
            FHandle = CreatePatternBrush(FBitmap->Handle());
        else if (FStyle == TBrushStyle::bsSolid)
            FHandle = CreateSolidBrush(FColor);
        else if (FStyle == TBrushStyle::bsClear)
            FHandle = CreateBrushIndirect({BS_NULL, 0, 0});
        else
            FHandle = CreateHatchBrush(int(FStyle) - int(TBrushStyle::bsHorizontal), FColor);
    }
    return static_cast<HBRUSH>(FHandle);
}

void TBrush::Assign(TPersistent* source) {
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        if (b == this) return;
        // The bitmap pointer is shared, not copied, so both brushes refer to the same TBitmap.
        bool diff = FColor != b->FColor || FStyle != b->FStyle || FBitmap != b->FBitmap;
        FColor = b->FColor, FStyle = b->FStyle, FBitmap = b->FBitmap;
        if (diff) Changed();
        return;
    }
    TGraphicsObject::Assign(source);
}

} // namespace zrk
