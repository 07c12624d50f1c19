// SPDX-License-Identifier: MIT
#include "platform/controls/GraphicControl.h"

#include "platform/controls/CustomControl.h"

namespace zrk {

ZRK_CLASS_IMPL(TGraphicControl, TControl, nullptr)
ZRK_CLASS_IMPL(TCustomControl, TWinControl, nullptr)

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::WndProc(TMessage& m) {
    if (m.Msg == WM_PAINT) {
        if (m.WParam) Paint(reinterpret_cast<HDC>(m.WParam));
        return;
    }
    TControl::WndProc(m);
}

void TGraphicControl::Paint(HDC) {}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
    FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
}

void TCustomControl::PaintWindow(HDC dc) {
    Paint(dc);
}
void TCustomControl::Paint(HDC) {}

} // namespace zrk
