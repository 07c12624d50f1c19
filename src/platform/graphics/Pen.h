// SPDX-License-Identifier: MIT
#pragma once

#include "platform/graphics/GraphicsObject.h"

namespace zrk {

// The order must match the styles table in TPen::Handle, which is indexed by this enum's value.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The order must match the R2_ table in TPen::Rop2: each value indexes that table directly.
enum class TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

// Holds a pen's colour, width, style and raster mode. Each setter notifies through Changed only
// when the value really changes.
class TPen : public TGraphicsObject {
    ZRK_CLASS(TPen)
public:
    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    int Width() const noexcept { return FWidth; }
    void SetWidth(int v);
    TPenStyle Style() const noexcept { return FStyle; }
    void SetStyle(TPenStyle v);
    TPenMode Mode() const noexcept { return FMode; }
    void SetMode(TPenMode v);
    int Rop2() const noexcept; // the R2_ code of Mode
    HPEN Handle();
    void Assign(TPersistent* source) override;

private:
    // Starting settings: black, width 1, solid, copy mode.
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
    TPenMode FMode = TPenMode::pmCopy;
};

} // namespace zrk
