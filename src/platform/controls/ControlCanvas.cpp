// SPDX-License-Identifier: MIT
#include "platform/controls/ControlCanvas.h"

#include "platform/controls/WinControl.h"
#include "platform/controls/WindowDC.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <vector>

namespace zrk {

namespace {
// Every canvas now holding a DC it got from GetDC, so FreeDeviceContexts can reach them all.
// CreateHandle appends the canvas and FreeHandle removes it.
std::vector<TControlCanvas*>& Holders() {
    static std::vector<TControlCanvas*> holders;
    return holders;
}
} // namespace

TControlCanvas::TControlCanvas(TControl* control) : FControl(control) {}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::CreateHandle() {
    // A handle that is already set is kept as it is, whether a paint lent it or the canvas took it
    // earlier. A canvas with no control never gets a DC.
    if (FHandle || !FControl) return;
    HDC dc = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(FControl)) {
        FWindow = w->Handle();
        dc = GetDC(FWindow);
    } else if (TWinControl* parent = FControl->Parent()) {
        // A windowless control draws on its parent, inside its own bounds.
        FWindow = parent->Handle();
        dc = GetDC(FWindow);
        // Moves the origin so that (0,0) is the control's top-left on the parent. A control at
        // Left 10, Top 20 draws its point (5,5) at parent point (15,25), and the clip then keeps
        // drawing inside Width x Height.
        OffsetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    } else {
        FWindow = 0;
        dc = GetDC(nullptr);
    }
    if (!dc) return;
    SetFont(FControl->Font());
    FOwnDC = dc;
    FHandle = dc;
    Refresh();
    Holders().push_back(this);
}

void TControlCanvas::FreeHandle() {
    // Only a DC this canvas took for itself is released here. A lent paint DC differs from FOwnDC,
    // so it goes back to TCanvas::FreeHandle alone.
    HDC own = FHandle && FHandle == FOwnDC ? FOwnDC : nullptr;
    TCanvas::FreeHandle();
    if (!own) return;
    FOwnDC = nullptr;
    std::erase(Holders(), this);
    if (FWindow)
        ReleaseDC(FWindow, own);
    else
        ReleaseDC(nullptr, own);
}

void TControlCanvas::FreeDeviceContexts() {
    // Loops over a copy because each FreeHandle erases its canvas from Holders().
    std::vector<TControlCanvas*> holders = Holders();
    for (TControlCanvas* c : holders) c->FreeHandle();
}

} // namespace zrk
