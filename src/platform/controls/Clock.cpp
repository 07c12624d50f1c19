// SPDX-License-Identifier: MIT
#include "platform/controls/Clock.h"

#include <chrono>

namespace zrk {

namespace {
// The clock in use whenever no other is installed; SetClock(nullptr) returns to it.
TSystemClock gSystemClock;
TClock* gClock = &gSystemClock;
} // namespace

Int64 TSystemClock::Milliseconds() {
    using namespace std::chrono;
    // steady_clock is monotonic, as TClock requires; its epoch is unspecified, so only differences
    // between readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Int64 TSystemClock::Microseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetClock(TClock* clock) noexcept {
    gClock = clock ? clock : &gSystemClock;
}
TClock& Clock() noexcept {
    return *gClock;
}

Cardinal GetTickCount() noexcept {
    // Truncated to 32 bits, so the value wraps; long spans need GetTickCount64.
    return Cardinal(UInt64(gClock->Milliseconds()));
}
UInt64 GetTickCount64() noexcept {
    return UInt64(gClock->Milliseconds());
}

bool QueryPerformanceCounter(Int64& count) noexcept {
    count = gClock->Microseconds();
    return true;
}

bool QueryPerformanceFrequency(Int64& frequency) noexcept {
    // Fixed at a million because the counter reads the clock's microseconds.
    frequency = 1000000;
    return true;
}

} // namespace zrk
