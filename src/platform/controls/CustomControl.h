// SPDX-License-Identifier: MIT
// A windowed control that paints itself.
#pragma once

#include "platform/controls/WinControl.h"

namespace zrk {

class TCustomControl : public TWinControl {
    ZRK_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* owner);

protected:
    // `dc` has its origin at the client top-left and the update region as its clip.
    virtual void Paint(HDC dc);
    void PaintWindow(HDC dc) override;
};

} // namespace zrk
