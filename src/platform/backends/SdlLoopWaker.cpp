// SPDX-License-Identifier: MIT
#include "platform/backends/SdlLoopWaker.h"

#include "platform/core/Exceptions.h"

#include "platform/backends/SdlApi.h"
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zrk {

TSdlLoopWaker::TSdlLoopWaker() {
    LoadSdlApi();
    // The pipe is non-blocking so that Poke never stalls on a full pipe and the drain loop in Run
    // stops once the pipe is empty; close-on-exec keeps both ends out of child processes.
    if (::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) RaiseLastOSError();
    FEventType = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns (Uint32)-1 when no event numbers are left, and the plain user
    // event type is used instead.
    if (FEventType == Uint32(-1)) FEventType = SDL_USEREVENT;
    // The thread starts last because Run reads the pipe and the event type from its first pass.
    FThread = std::thread([this] { Run(); });
}

TSdlLoopWaker::~TSdlLoopWaker() {
    {
        std::lock_guard<std::mutex> g(FLock);
        FStop = true;
    }
    // The poke wakes the poll so that Run sees FStop and returns; join comes before the pipe is
    // closed because the thread polls its read end.
    Poke();
    FThread.join();
    ::close(FPipe[0]);
    ::close(FPipe[1]);
}

void TSdlLoopWaker::Poke() {
    char c = 1;
    // A full pipe already holds a pending poke.
    while (::write(FPipe[1], &c, 1) < 0 && errno == EINTR) {
    }
}

void TSdlLoopWaker::Arm(const std::vector<int>& fds) {
    {
        std::lock_guard<std::mutex> g(FLock);
        FFds = fds;
        FArmed = !fds.empty();
    }
    Poke();
}

void TSdlLoopWaker::Run() {
    std::vector<pollfd> p;
    for (;;) {
        // The poll list is rebuilt on each pass because Arm may have replaced the descriptors
        // since the last one.
        p.assign(1, pollfd{FPipe[0], POLLIN, 0});
        {
            std::lock_guard<std::mutex> g(FLock);
            if (FStop) return;
            if (FArmed)
                for (int fd : FFds) p.push_back({fd, POLLIN, 0});
        }
        if (::poll(p.data(), nfds_t(p.size()), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A poke means the armed list changed or a stop was asked for, so the pipe is drained and
        // the list rebuilt without looking at the other descriptors.
        if (p[0].revents) {
            char buf[64];
            while (::read(FPipe[0], buf, sizeof buf) > 0) {
            }
            continue; // the list may have changed
        }
        bool readable = false;
        for (size_t i = 1; i < p.size(); ++i) readable = readable || p[i].revents != 0;
        if (!readable) continue;
        std::lock_guard<std::mutex> g(FLock);
        if (!FArmed) continue;
        // Disarming here means one push per Arm, so a descriptor that stays readable does not
        // flood the SDL queue.
        FArmed = false;
        SDL_Event e{};
        e.type = FEventType;
        SDL_PushEvent(&e);
    }
}

} // namespace zrk
