// SPDX-License-Identifier: MIT
// A windowless control: it paints on its parent's surface during the parent's WM_PAINT
// and never takes the focus.
#pragma once

#include "platform/controls/Control.h"

namespace zrk {

class TGraphicControl : public TControl {
    ZRK_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* owner);
    void WndProc(TMessage& m) override;

protected:
    // `dc` has its origin at the control's top-left corner and is clipped to its bounds.
    virtual void Paint(HDC dc);
};

} // namespace zrk
