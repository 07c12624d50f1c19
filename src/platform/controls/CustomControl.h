// SPDX-License-Identifier: MIT
// A windowed control that paints itself.
#pragma once

#include "platform/controls/WinControl.h"

#include <memory>

namespace zrk {

class TCustomControl : public TWinControl {
    ZRK_CLASS(TCustomControl)
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    // Origin at the client top-left; while painting clipped to the update region, at other
    // times to the visible client area (with the control's font).
    TCanvas& Canvas() noexcept { return *FCanvas; }

protected:
    virtual void Paint();
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace zrk
