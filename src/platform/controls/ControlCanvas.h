// SPDX-License-Identifier: MIT
// The canvas of a control.  During a paint it is lent the paint DC; at any other time it
// takes a DC of its own on first use (the control's client area, for a windowless control
// its bounds on the parent), with the control's font, so measuring and drawing work
// outside paint too.  Such DCs are given back when the loop goes idle, when a paint lends
// its DC, and when the canvas dies; what was drawn through them then reaches the screen.
#pragma once

#include "platform/controls/ControlsFwd.h"
#include "platform/graphics/Canvas.h"

namespace zrk {

class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control);
    ~TControlCanvas() override;
    TControl* Control() const noexcept { return FControl; }

    // Gives back the DCs every control canvas took on demand.
    static void FreeDeviceContexts();

protected:
    void CreateHandle() override;
    void FreeHandle() override;

private:
    TControl* FControl;
    HDC FOwnDC = nullptr;
    HWND FWindow = 0;
};

} // namespace zrk
