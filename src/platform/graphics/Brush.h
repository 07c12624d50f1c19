// SPDX-License-Identifier: MIT
#pragma once

#include "platform/graphics/GraphicsObject.h"

namespace zrk {

class TBitmap;

enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject {
    ZRK_CLASS(TBrush)
public:
    ~TBrush() override;
    TColor Color() const noexcept { return FColor; }
    // Setting a colour on a clear brush makes it solid.
    void SetColor(TColor v);
    TBrushStyle Style() const noexcept { return FStyle; }
    void SetStyle(TBrushStyle v);
    // A pattern bitmap of any size (not owned; the brush copies its pixels when realised).
    TBitmap* Bitmap() const noexcept { return FBitmap; }
    void SetBitmap(TBitmap* v);
    HBRUSH Handle();
    void Assign(TPersistent* source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    TBitmap* FBitmap = nullptr;
};

} // namespace zrk
