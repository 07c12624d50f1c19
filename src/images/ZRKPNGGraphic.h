// SPDX-License-Identifier: MIT
// The PNG picture as a graphic of the class library: it streams inside forms, draws through
// TCanvas.Draw and StretchDraw and exchanges images with bitmaps.
#pragma once

#include "images/ZRKPNGObject.h"
#include "platform/graphics/Graphic.h"

namespace zrk {

class TBitmap;

class TZRKPNGGraphic : public TGraphic {
    ZRK_CLASS(TZRKPNGGraphic)
public:
    TZRKPNGGraphic();
    // Draws by the picture's transparency mode: the canvas area under rect is read into a
    // 32-bit bitmap, the picture is drawn over it there and the result copied back.
    void Draw(TCanvas& canvas, const TRect& rect) override;

    int Width() const override { return FPng.Width(); }
    int Height() const override { return FPng.Height(); }
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    bool Empty() const override { return FPng.Empty(); }
    bool Transparent() const override { return FPng.Transparent(); }
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;

    // Another PNG graphic (a deep copy), a bitmap (its transparency and colour kept), or
    // nullptr (clears).
    void Assign(TPersistent* source) override;
    // A bitmap receives the image: 32 bits with the alpha bytes for colour types 4 and 6,
    // else 24 bits, with the transparent colour set for bit transparency.
    void AssignTo(TPersistent* dest) override;

    TZRKPNGObject& Png() noexcept { return FPng; }

private:
    TZRKPNGObject FPng;
};

} // namespace zrk
