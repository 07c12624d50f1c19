// SPDX-License-Identifier: MIT
#include "platform/controls/GraphicControl.h"

#include "platform/controls/ControlCanvas.h"
#include "platform/controls/CustomControl.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

namespace zrk {

ZRK_CLASS_IMPL(TGraphicControl, TControl, nullptr)
ZRK_CLASS_IMPL(TCustomControl, TWinControl, nullptr)

namespace {
// Lends `dc` to the canvas for one paint; the canvas lets go even when Paint raises.
struct TCanvasLoan {
    TCanvas& Canvas;
    TCanvasLoan(TCanvas& c, HDC dc) : Canvas(c) { Canvas.SetHandle(dc); }
    ~TCanvasLoan() { Canvas.SetHandle(nullptr); }
};
} // namespace

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}
TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& m) {
    if (m.Msg == WM_PAINT) {
        if (m.WParam) {
            FCanvas->SetFont(Font());
            TCanvasLoan loan(*FCanvas, reinterpret_cast<HDC>(m.WParam));
            Paint();
        }
        return;
    }
    TControl::WndProc(m);
}

void TGraphicControl::Paint() {}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {
    FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
}
TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc) {
    // The paint DC carries the control's font already (WM_PAINT); the canvas takes it too.
    FCanvas->SetFont(Font());
    TCanvasLoan loan(*FCanvas, dc);
    Paint();
}

void TCustomControl::Paint() {}

} // namespace zrk
