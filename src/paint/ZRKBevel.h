// SPDX-License-Identifier: MIT
// The frame that panels, sheets and group boxes draw around their client area: up to two
// bevel rings with a flat ring between them, a standard border style, a platform edge, or
// the window's own client edge.  It caches how many pixels it takes from each side.
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKGraph.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace zrk {

class TCanvas;

class TZRKBevel : public TZRKObject {
    ZRK_CLASS(TZRKBevel)
public:
    explicit TZRKBevel(TPersistent* owner);

    TZRKBevelStyle StyleInner() const noexcept { return FBevelStyleInner; }
    void SetStyleInner(TZRKBevelStyle v);
    TZRKBevelStyle StyleOuter() const noexcept { return FBevelStyleOuter; }
    void SetStyleOuter(TZRKBevelStyle v);
    int WidthInner() const noexcept { return FBevelWidthInner; }
    void SetWidthInner(int v);
    int WidthOuter() const noexcept { return FBevelWidthOuter; }
    void SetWidthOuter(int v);
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor.
    TColor GetColor(int index) const noexcept;
    void SetColor(int index, TColor v);
    TColor BorderColor() const noexcept { return FBorderColor; }
    void SetBorderColor(TColor v) { SetColor(0, v); }
    TColor LightColor() const noexcept { return FLightColor; }
    void SetLightColor(TColor v) { SetColor(1, v); }
    TColor ShadowColor() const noexcept { return FShadowColor; }
    void SetShadowColor(TColor v) { SetColor(2, v); }
    TZRKFrameSides BorderSides() const noexcept { return FBorderSides; }
    void SetBorderSides(TZRKFrameSides v);
    int BorderWidth() const noexcept { return FBorderWidth; }
    void SetBorderWidth(int v);
    int BorderInnerWidth() const noexcept { return FBorderSpace; }
    void SetBorderInnerWidth(int v);
    TZRKEdgeStyle EdgeStyle() const noexcept { return FEdgeStyle; }
    void SetEdgeStyle(TZRKEdgeStyle v);
    TZRKBevelMode Mode() const noexcept { return FMode; }
    void SetMode(TZRKBevelMode v);
    TZRKBorderStyle StandardStyle() const noexcept { return FStyle; }
    // Notifies only in bmStandard mode.
    void SetStandardStyle(TZRKBorderStyle v);

    int BevelExtend() const noexcept { return FExt; }
    int BevelExtendRight() const noexcept { return FExtr; }
    bool SupportWindowsMode() const noexcept { return FSupport; }
    // Recomputes the cached extents (the window edge changes them) without notifying.
    void SetSupportWindowsMode(bool v) noexcept;
    bool ModeChanging() const noexcept { return FModeChanging; }

    void Assign(TPersistent* source) override;
    String GetSetStr() const override;
    void Change() override;

    TRect ClientRect(const TRect& controlRect) const noexcept;
    // Paints into r and returns what remains inside.
    virtual TRect PaintBevel(TCanvas& canvas, const TRect& r, bool transparent);

    virtual bool IsStyleInnerStored() const { return FBevelStyleInner != TZRKBevelStyle::bvNone; }
    virtual bool IsStyleOuterStored() const { return FBevelStyleOuter != TZRKBevelStyle::bvNone; }

private:
    int ComputeExtent() const noexcept;
    void UpdateExtents() noexcept;

    TZRKBevelStyle FBevelStyleInner = TZRKBevelStyle::bvNone;
    TZRKBevelStyle FBevelStyleOuter = TZRKBevelStyle::bvNone;
    TZRKBevelWidth FBevelWidthInner = 1;
    TZRKBevelWidth FBevelWidthOuter = 1;
    TColor FBorderColor = clBtnFace;
    TZRKBorderWidth FBorderSpace = 0;
    TZRKBorderWidth FBorderWidth = 0;
    TZRKFrameSides FBorderSides = AllFrameSides;
    TZRKEdgeStyle FEdgeStyle = TZRKEdgeStyle::etEtched;
    int FExt = 0;
    int FExtr = 0;
    TColor FLightColor = clBtnHighlight;
    TZRKBevelMode FMode = TZRKBevelMode::bmCustom;
    TColor FShadowColor = clBtnShadow;
    TZRKBorderStyle FStyle = TZRKBorderStyle::lsSingleLowered;
    bool FSupport = false;
    bool FModeChanging = false;
};

} // namespace zrk
