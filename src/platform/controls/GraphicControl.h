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
    // Origin at the control's top-left corner, clipped to its bounds (and while painting to
    // the update region); outside paint it has a DC of its own with the control's font.
    TCanvas& Canvas() noexcept { return *FCanvas; }

protected:
    virtual void Paint();

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace zrk
