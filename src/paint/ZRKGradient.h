// SPDX-License-Identifier: MIT
// A colour gradient: two colours or a list of key colours (clNone entries mark hard steps),
// the number of steps and the shape.  The colour list (and the logical palette when asked)
// is computed once per change, so painting never recomputes it.
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGraph.h"

namespace zrk {

class TCanvas;

class TZRKGradient : public TZRKObject {
    ZRK_CLASS(TZRKGradient)
public:
    explicit TZRKGradient(TPersistent* owner);
    ~TZRKGradient() override;

    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    int ColorCount() const noexcept { return FColorCount; }
    // Kept within 2..65535.
    void SetColorCount(int v);
    TZRKGradientStyle Style() const noexcept { return FStyle; }
    void SetStyle(TZRKGradientStyle v);
    TColor EndColor() const noexcept { return FEndColor; }
    void SetEndColor(TColor v);
    bool PaletteRealize() const noexcept { return FPaletteRealize; }
    void SetPaletteRealize(bool v);
    bool TwoColors() const noexcept { return FTwoColors; }
    void SetTwoColors(bool v);

    HPALETTE Palette() const noexcept { return FPalette; }
    const TZRKColorList& ColorList() const noexcept { return FColorList; }
    const std::vector<TColor>& Colors() const noexcept { return FColors; }
    // Copies the key colours and notifies.
    void SetColors(const std::vector<TColor>& colors);

    void InitPalette();
    void Change() override;
    void Assign(TPersistent* source) override;
    String GetSetStr() const override;
    void DefineProperties(TFiler& filer) override;

    void PaintGradient(TCanvas& canvas, const TRect& r);
    void SetRealPalette(TCanvas& canvas);

private:
    TZRKColorCount FColorCount = 16;
    TColor FColor = 0xFF0000;
    TZRKColorList FColorList;
    TColor FEndColor = 0;
    bool FPaletteRealize = false;
    HPALETTE FPalette = nullptr;
    TZRKGradientStyle FStyle = TZRKGradientStyle::gstVertical;
    std::vector<TColor> FColors;
    bool FTwoColors = true;
};

} // namespace zrk
