// SPDX-License-Identifier: MIT
// Adds a tab control's "tabs" object to the control tree dump (platform/controls/
// ControlDump.h): tabPosition, style, themed, multiLine, raggedRight, showTabs, options,
// offsetX, offsetY, tabHeight, tabLengths (null for a page without a tab), tabEnabled,
// captions, tabIndex, firstTab, rowCount, hotTabIndex, tabArea, displayRect, placed
// ([page, row, rect] in placement order) and buttons (close, scrollLeft, scrollRight: rect
// and enabled; a button not shown has the rect [0,0,0,0]).  Rectangles are in the tab
// control's client coordinates.  Every tab control registers it once when created.
#pragma once

namespace zrk {

void RegisterTabControlDump();

} // namespace zrk
