// SPDX-License-Identifier: MIT
#include "platform/controls/Backend.h"

#include "platform/controls/Application.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace zrk {

namespace {
TBackend gNullBackend;
TBackend* gBackend = &gNullBackend;

TRect ScreenRectOfBackend() {
    return gBackend->ScreenRect();
}
// The system metrics of the graphics layer learn the screen size from whichever backend runs.
const bool kScreenSource = (SetScreenRectSource(&ScreenRectOfBackend), true);
} // namespace

TBackend& Backend() {
    return *gBackend;
}
void SetBackend(TBackend* backend) noexcept {
    (void)kScreenSource;
    gBackend = backend ? backend : &gNullBackend;
}

void TBackend::WaitEvents(Int64 timeoutMs) {
    std::vector<int> fds = Application().LoopWatchFds();
    if (fds.empty()) return;
    std::vector<pollfd> p;
    for (int fd : fds) p.push_back({fd, POLLIN, 0});
    int t = timeoutMs < 0 ? -1 : int(std::min<Int64>(timeoutMs, INT_MAX));
    poll(p.data(), nfds_t(p.size()), t);
}

} // namespace zrk
