// SPDX-License-Identifier: MIT
#include "platform/graphics/SystemMetrics.h"

namespace zrk {

namespace {
// Callback installed by SetScreenRectSource; while it is null, both screen ids answer 0.
TRect (*gScreenRect)() = nullptr;
} // namespace

void SetScreenRectSource(TRect (*source)()) noexcept {
    gScreenRect = source;
}

int GetSystemMetrics(int index) noexcept {
    // Checked before the switch, so all six scroll bar ids answer ScrollBarSize (17) without cases
    // of their own.
    if (IsScrollBarMetric(index)) return ScrollBarSize;
    switch (index) {
    case SM_CXSCREEN:
        // The source is called on each query, so a changed screen size shows up with no new setup.
        return gScreenRect ? gScreenRect().Width() : 0;
    case SM_CYSCREEN:
        return gScreenRect ? gScreenRect().Height() : 0;
    case SM_CYCAPTION:
        return 22;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    default:
        return 0;
    }
}

} // namespace zrk
