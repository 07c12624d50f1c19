// SPDX-License-Identifier: MIT
// The injectable clock behind the millisecond tick, the performance counter and the timers.
// Tests and the headless backend install a TManualClock and move time by hand.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TClock {
public:
    virtual ~TClock() = default;
    virtual Int64 Milliseconds() = 0; // monotonic
    virtual Int64 Microseconds() { return Milliseconds() * 1000; }
    virtual bool IsVirtual() const noexcept { return false; }
};

class TSystemClock final : public TClock {
public:
    Int64 Milliseconds() override;
    Int64 Microseconds() override;
};

class TManualClock final : public TClock {
public:
    explicit TManualClock(Int64 start = 0) : FNow(start) {}
    Int64 Milliseconds() override { return FNow; }
    bool IsVirtual() const noexcept override { return true; }
    void Set(Int64 ms) noexcept { FNow = ms; }
    void Advance(Int64 ms) noexcept { FNow += ms; }

private:
    Int64 FNow;
};

// nullptr restores the system clock.  The caller keeps the clock alive while installed.
void SetClock(TClock* clock) noexcept;
TClock& Clock() noexcept;

Cardinal GetTickCount() noexcept;
UInt64 GetTickCount64() noexcept;
bool QueryPerformanceCounter(Int64& count) noexcept;
bool QueryPerformanceFrequency(Int64& frequency) noexcept; // counts per second (1 MHz)

} // namespace zrk
