// SPDX-License-Identifier: MIT
// A windowless control: it paints on its parent's surface during the parent's WM_PAINT
// and never takes the focus.
#pragma once

#include "platform/controls/Control.h"

#include <memory>

namespace zrk {

class TGraphicControl : public TControl {
    ZRK_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    void WndProc(TMessage& m) override;
    // Valid while painting: its DC has the origin at the control's top-left corner and is
    // clipped to the control's bounds and the update region.
    TCanvas& Canvas() noexcept { return *FCanvas; }

protected:
    virtual void Paint();

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace zrk
