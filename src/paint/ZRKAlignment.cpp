// SPDX-License-Identifier: MIT
#include "paint/ZRKAlignment.h"

namespace zrk {

// Row and column come from the enum order. For example, agCenterRight is 5, giving row 1 and
// column 2; a 10 x 4 item in {0,0,100,20} then lands at {90,8,100,12}. An item larger than the
// area gets a negative offset and overhangs it.
TRect AlignRect(TZRKAlignment alignment, const TRect& item, const TRect& area) noexcept {
    const int w = item.Right - item.Left, h = item.Bottom - item.Top;
    const int W = area.Right - area.Left, H = area.Bottom - area.Top;
    const int row = int(alignment) / 3, col = int(alignment) % 3;
    const int y = row == 0 ? 0 : row == 1 ? (H - h) / 2 : H - h;
    const int x = col == 0 ? 0 : col == 1 ? (W - w) / 2 : W - w;
    return {area.Left + x, area.Top + y, area.Left + x + w, area.Top + y + h};
}

} // namespace zrk
