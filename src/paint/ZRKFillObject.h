// SPDX-License-Identifier: MIT
// A shape fill with the brush, placement, options and alpha level that paint it: the
// background fill of panels and sheets.  FillCanvas paints a rectangle and says whether it
// painted anything; below 255 the fill is blended over what the canvas already shows.
#pragma once

#include "paint/ZRKShapeFill.h"

namespace zrk {

class TBrush;
class TCanvas;

class TZRKFillObject : public TZRKShapeFill {
    ZRK_CLASS(TZRKFillObject)
public:
    explicit TZRKFillObject(TPersistent* owner = nullptr);
    ~TZRKFillObject() override;

    Byte AlphaLevel() const noexcept { return FAlphaLevel; }
    void SetAlphaLevel(Byte v);
    TZRKAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TZRKAlignment v);
    TBrush* Brush() const noexcept { return FBrush.get(); }
    void SetBrush(TBrush* v);
    // Index 0 OffsetX, 1 OffsetY.
    int GetOffset(int index) const noexcept { return index == 0 ? FOffsetX : FOffsetY; }
    void SetOffset(int index, int v);
    int OffsetX() const noexcept { return FOffsetX; }
    int OffsetY() const noexcept { return FOffsetY; }
    void SetOffsetX(int v) { SetOffset(0, v); }
    void SetOffsetY(int v) { SetOffset(1, v); }
    TZRKFillOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKFillOptions v);

    bool Transparent() const noexcept;
    bool FillCanvas(TCanvas& canvas, const TRect& r, TColor orgC);
    // Clipped to r (shifted by pos's words when pos is not 0) unless an offscreen gradient
    // keeps itself inside r anyway.
    bool ClipFill(TCanvas& canvas, const TRect& r, TColor orgC, std::uint32_t pos);

    void Assign(TPersistent* source) override;

private:
    bool PlacedBitmap() const noexcept;
    TZRKAlignment FAlignment = TZRKAlignment::agTopLeft;
    int FOffsetX = 0, FOffsetY = 0;
    std::unique_ptr<TBrush> FBrush;
    TZRKFillOptions FOptions{TZRKFillOption::foFillInner, TZRKFillOption::foGrUseBitmap};
    Byte FAlphaLevel = 255;
};

} // namespace zrk
