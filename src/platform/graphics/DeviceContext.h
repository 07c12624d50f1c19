// SPDX-License-Identifier: MIT
// The state of one device context.  Raw calls and TCanvas share it; SaveDC copies all of it.
#pragma once

#include "platform/graphics/Gdi.h"

#include <optional>
#include <vector>

namespace zrk {

struct TDcState {
    TGdiPen* Pen = nullptr;
    TGdiBrush* Brush = nullptr;
    TGdiFont* Font = nullptr;
    TGdiBitmap* Bitmap = nullptr; // memory DCs: the selected bitmap
    TGdiPalette* Palette = nullptr;
    TColorRef TextColor = 0x000000, BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    UINT TextAlign = TA_LEFT | TA_TOP;
    int CharExtra = 0;
    int Rop2 = R2_COPYPEN;
    int PolyFillMode = ALTERNATE;
    int StretchMode = BLACKONWHITE;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    TPoint CurPos, BrushOrg, WindowOrg, ViewportOrg;
    TGdiRegion* Clip = nullptr; // owned copy in device coordinates; nullptr = no clip
};

struct TPathFigure {
    std::vector<TPoint> Points; // device coordinates
    bool Closed = false;
};

class TDeviceContext {
public:
    TDeviceContext(bool memory, TGdiBitmap* surface);
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    const bool Memory;
    TDcState S;
    std::vector<TDcState> Saved;
    TGdiBitmap* FixedSurface = nullptr; // window and paint DCs draw here
    TPoint DeviceOrigin;                // window DCs: the window's place on the surface
    TGdiRegion* SystemClip = nullptr;   // paint DCs: the update region (surface coordinates)

    // Path recording.
    enum class TPathState { None, Open, Closed } PathState = TPathState::None;
    std::vector<TPathFigure> Path;

    TGdiBitmap* Surface() const noexcept { return Memory ? S.Bitmap : FixedSurface; }
    TPoint ToDevice(TPoint p) const noexcept {
        return {p.X - S.WindowOrg.X + S.ViewportOrg.X + DeviceOrigin.X,
                p.Y - S.WindowOrg.Y + S.ViewportOrg.Y + DeviceOrigin.Y};
    }
    TPoint Offset() const noexcept { return ToDevice({0, 0}); }
    // Clip in surface coordinates: surface bounds, system clip and application clip.
    const std::vector<TRect>& ClipRects();
    TRect ClipBounds();
    void InvalidateClip() noexcept { FClipValid = false; }
    bool Recording() const noexcept { return PathState == TPathState::Open; }

private:
    std::vector<TRect> FClipRects;
    bool FClipValid = false;
};

void ReleaseState(TDcState& s) noexcept;
TDcState CopyState(const TDcState& s);

} // namespace zrk
