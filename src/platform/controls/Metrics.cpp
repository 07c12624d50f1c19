// SPDX-License-Identifier: MIT
// The metrics only the runtime knows: the double-click time here, the screen size for the
// system metrics of the graphics layer (SystemMetrics.h) through the backend.
#include "platform/controls/ControlTypes.h"

namespace zrk {

UINT GetDoubleClickTime() noexcept {
    return 500;
}

} // namespace zrk
