// SPDX-License-Identifier: MIT
// Wakes SDL's event wait when a loop-watch descriptor becomes readable: a thread polls the
// descriptors and pushes an SDL user event.  It watches only after Arm and stops at the
// first readable descriptor, so one that stays readable until the loop serves it costs no
// CPU; the next wait arms it again.
#pragma once

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace zrk {

class TSdlLoopWaker {
public:
    // SDL's video system must be up: the wake-up is an SDL event.
    TSdlLoopWaker();
    ~TSdlLoopWaker();
    TSdlLoopWaker(const TSdlLoopWaker&) = delete;
    TSdlLoopWaker& operator=(const TSdlLoopWaker&) = delete;

    // Before a wait: watch these descriptors until one is readable.
    void Arm(const std::vector<int>& fds);
    // The type of the events it pushes (their content carries nothing).
    std::uint32_t EventType() const noexcept { return FEventType; }

private:
    void Run();
    void Poke();

    std::mutex FLock;
    std::vector<int> FFds;
    bool FArmed = false, FStop = false;
    int FPipe[2] = {-1, -1};
    std::uint32_t FEventType = 0;
    std::thread FThread;
};

} // namespace zrk
