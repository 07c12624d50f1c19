// SPDX-License-Identifier: MIT
// What a fill paints: nothing, a brush, a pattern or placed bitmap, a bitmap taken from an
// image list, a PNG picture or a gradient.  The shape fill owns all of them; a change inside
// its bitmap or gradient reaches its owner.  The PNG picture is the graphic class registered
// for ".png" when one is linked in; without it the picture is absent and draws nothing.
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKGraph.h"
#include "platform/graphics/Gdi.h"

#include <memory>

namespace zrk {

class TBitmap;
class TGraphic;
struct TTypeInfo;
class TZRKGradient;

class TZRKShapeFill : public TZRKObject {
    ZRK_CLASS(TZRKShapeFill)
public:
    explicit TZRKShapeFill(TPersistent* owner = nullptr);
    ~TZRKShapeFill() override;

    TBitmap* Bitmap() const noexcept { return FBitmap.get(); }
    void SetBitmap(TBitmap* v);
    // nullptr when no PNG codec is linked in.
    TGraphic* Png() const noexcept { return FPng.get(); }
    void SetPng(TGraphic* v);
    TZRKGradient* Gradient() const noexcept { return FGradient.get(); }
    void SetGradient(TZRKGradient* v);
    TZRKFillStyle Style() const noexcept { return FFillStyle; }
    void SetStyle(TZRKFillStyle v);
    TZRKTileMode TileMode() const noexcept { return FTileMode; }
    void SetTileMode(TZRKTileMode v);
    TBitmap* ListBitmap() const noexcept { return FListBitmap.get(); }
    void SetListBitmap(TBitmap* v);

    bool Empty() const;
    HPALETTE Palette() const;
    bool SizeDependent() const noexcept;
    // Bitmap for sfBitmap, ListBitmap for sfBitmapList, else nullptr.
    TBitmap* CurrentBitmap() const noexcept;

    void Assign(TPersistent* source) override;
    String GetSetStr() const override;

protected:
    // Copies the pictures, gradient, style and tile mode (no bracket, no notification).
    void AssignShape(const TZRKShapeFill& s);

    TZRKFillStyle FFillStyle = TZRKFillStyle::sfBrush;
    TZRKTileMode FTileMode = TZRKTileMode::tmTile;

private:
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TGraphic> FPng;
    std::unique_ptr<TZRKGradient> FGradient;
    std::unique_ptr<TBitmap> FListBitmap;
};

const char16_t* FillStyleName(TZRKFillStyle s) noexcept; // "sfBrush"
const TTypeInfo& FillStyleType();

} // namespace zrk
