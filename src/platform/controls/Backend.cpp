// SPDX-License-Identifier: MIT
#include "platform/controls/Backend.h"

namespace zrk {

namespace {
TBackend gNullBackend;
TBackend* gBackend = &gNullBackend;
} // namespace

TBackend& Backend() {
    return *gBackend;
}
void SetBackend(TBackend* backend) noexcept {
    gBackend = backend ? backend : &gNullBackend;
}

} // namespace zrk
