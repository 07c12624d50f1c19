// SPDX-License-Identifier: MIT
// System metrics of the classic look at 96 ppi, where drawing code and the style engine can
// read them.  Everything is fixed except the screen size, which the window runtime supplies.
#pragma once

#include "platform/graphics/Geometry.h"

namespace zrk {

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CXVSCROLL = 2,
    SM_CYHSCROLL = 3,
    SM_CYCAPTION = 4,
    SM_CXBORDER = 5,
    SM_CYBORDER = 6,
    SM_CYVTHUMB = 9,
    SM_CXHTHUMB = 10,
    SM_CYVSCROLL = 20,
    SM_CXHSCROLL = 21,
    SM_CXFRAME = 32,
    SM_CYFRAME = 33,
    SM_CXDOUBLECLK = 36,
    SM_CYDOUBLECLK = 37,
    SM_CXEDGE = 45,
    SM_CYEDGE = 46,
    SM_CXSMSIZE = 52,
    SM_CYSMSIZE = 53,
    SM_CXDRAG = 68,
    SM_CYDRAG = 69,
    SM_CXMENUCHECK = 71,
    SM_CYMENUCHECK = 72,
    SM_CXFOCUSBORDER = 83,
    SM_CYFOCUSBORDER = 84
};

// The width of a vertical scroll bar, the height of a horizontal one, and the length of
// their arrow buttons and shortest thumbs.
inline constexpr int ScrollBarSize = 17;
// The ids that answer ScrollBarSize (bar widths, arrow lengths, shortest thumbs).
constexpr bool IsScrollBarMetric(int id) noexcept {
    return id == SM_CXVSCROLL || id == SM_CYHSCROLL || id == SM_CYVSCROLL || id == SM_CXHSCROLL ||
           id == SM_CXHTHUMB || id == SM_CYVTHUMB;
}

// 0 for ids without a fixed value (and for the screen while no runtime supplies it).
int GetSystemMetrics(int index) noexcept;
// Called by the window runtime: the function answers the screen's rectangle.
void SetScreenRectSource(TRect (*source)()) noexcept;

} // namespace zrk
