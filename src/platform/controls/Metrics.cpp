// SPDX-License-Identifier: MIT
// Fixed metrics of the classic look at 96 ppi.
#include "platform/controls/Backend.h"
#include "platform/controls/ControlTypes.h"

namespace zrk {

int GetSystemMetrics(int index) noexcept {
    switch (index) {
    case SM_CXSCREEN:
        return Backend().ScreenRect().Width();
    case SM_CYSCREEN:
        return Backend().ScreenRect().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB:
    case SM_CYVTHUMB:
        return 17;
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

UINT GetDoubleClickTime() noexcept {
    return 500;
}

} // namespace zrk
