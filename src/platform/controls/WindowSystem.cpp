// SPDX-License-Identifier: MIT
#include "platform/controls/WindowSystem.h"

#include "platform/controls/Clock.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace zrk {

namespace {

// Queued is true while this timer's WM_TIMER sits in the queue. It blocks a second tick and keeps
// the timer out of NextTimerDue.
struct TTimerRec {
    HWND Wnd;
    std::uintptr_t Id;
    UINT Interval;
    Int64 Due;
    bool Queued;
};

struct TState {
    std::unordered_map<HWND, TWndMethod> Procs;
    // Only ever incremented, which is what keeps handles from being reused.
    HWND NextHandle = 0x100;
    std::deque<TMsg> Queue;
    std::vector<TTimerRec> Timers;
    bool QuitPosted = false;
    int QuitCode = 0;
};

TState& State() {
    static TState s;
    return s;
}

TTimerRec* FindTimer(HWND wnd, std::uintptr_t id) {
    for (auto& t : State().Timers)
        if (t.Wnd == wnd && t.Id == id) return &t;
    return nullptr;
}

// Queues WM_TIMER for the earliest due timer that has no tick waiting.
bool QueueDueTimer() {
    auto& s = State();
    Int64 now = Clock().Milliseconds();
    TTimerRec* best = nullptr;
    for (auto& t : s.Timers)
        if (!t.Queued && t.Due <= now && (!best || t.Due < best->Due)) best = &t;
    if (!best) return false;
    best->Queued = true;
    s.Queue.push_back({best->Wnd, WM_TIMER, best->Id, 0});
    return true;
}

} // namespace

HWND AllocateHWnd(TWndMethod proc) {
    auto& s = State();
    HWND h = s.NextHandle++;
    s.Procs.emplace(h, std::move(proc));
    return h;
}

void DeallocateHWnd(HWND wnd) noexcept {
    auto& s = State();
    s.Procs.erase(wnd);
    // Ticks already queued for the window stay in the queue. DispatchMessage drops them because
    // FindTimer no longer finds their timer.
    std::erase_if(s.Timers, [wnd](const TTimerRec& t) { return t.Wnd == wnd; });
}

void SetWindowProcedure(HWND wnd, TWndMethod proc) {
    auto it = State().Procs.find(wnd);
    if (it != State().Procs.end()) it->second = std::move(proc);
}

bool IsWindow(HWND wnd) noexcept {
    return State().Procs.count(wnd) != 0;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    auto it = State().Procs.find(wnd);
    if (it == State().Procs.end() || !it->second) return 0;
    // Copied because the handler may erase or reassign the map entry while it runs, which would
    // destroy the function being called.
    TWndMethod proc = it->second; // the procedure may replace itself or free the window
    TMessage m{msg, w, l, 0};
    proc(m);
    return m.Result;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (!IsWindow(wnd)) return false;
    State().Queue.push_back({wnd, msg, w, l});
    return true;
}

void PostQuitMessage(int exitCode) noexcept {
    State().QuitPosted = true;
    State().QuitCode = exitCode;
}

void PurgeMouseMessages(HWND wnd) noexcept {
    std::erase_if(State().Queue, [wnd](const TMsg& m) {
        return m.Message >= WM_MOUSEFIRST && m.Message <= WM_MOUSELAST && (wnd == 0 || m.Hwnd == wnd);
    });
}

bool PeekMessage(TMsg& msg, bool remove) {
    auto& s = State();
    // Timers and quit come after posted messages. Timers are also held back while a quit is
    // pending.
    if (s.Queue.empty() && !s.QuitPosted) QueueDueTimer();
    if (s.Queue.empty()) {
        if (!s.QuitPosted) return false;
        msg = {0, WM_QUIT, WPARAM(s.QuitCode), 0};
        // A peek without remove leaves the quit pending.
        if (remove) s.QuitPosted = false;
        return true;
    }
    msg = s.Queue.front();
    if (remove) {
        s.Queue.pop_front();
        if (msg.Message == WM_TIMER)
            if (TTimerRec* t = FindTimer(msg.Hwnd, msg.WParam)) {
                t->Queued = false;
                Int64 now = Clock().Milliseconds();
                // Example: interval 100 and due 1000. Taken at 1050 the next due is 1100; taken at
                // 1350 it is 1450. An interval of 0 falls back to now, so that timer is due again
                // at once.
                t->Due += t->Interval;
                if (t->Due <= now) t->Due = now + t->Interval; // no catching up after a stall
            }
    }
    return true;
}

bool HasPendingMessages() noexcept {
    auto& s = State();
    if (!s.Queue.empty() || s.QuitPosted) return true;
    Int64 due = NextTimerDue();
    return due >= 0 && due <= Clock().Milliseconds();
}

LRESULT DispatchMessage(const TMsg& msg) {
    // The queued tick is dropped if its timer was killed, or if its window was deallocated, since
    // that removes the window's timers.
    if (msg.Message == WM_TIMER && !FindTimer(msg.Hwnd, msg.WParam)) return 0; // killed meanwhile
    return SendMessage(msg.Hwnd, msg.Message, msg.WParam, msg.LParam);
}

std::uintptr_t SetTimer(HWND wnd, std::uintptr_t id, UINT elapseMs) {
    if (!IsWindow(wnd)) return 0;
    // Only the first delay is raised to at least 1 ms; the stored interval keeps the value the
    // caller gave.
    Int64 due = Clock().Milliseconds() + std::max<UINT>(elapseMs, 1);
    if (TTimerRec* t = FindTimer(wnd, id)) {
        t->Interval = elapseMs;
        t->Due = due;
    } else {
        State().Timers.push_back({wnd, id, elapseMs, due, false});
    }
    return id == 0 ? 1 : id;
}

bool KillTimer(HWND wnd, std::uintptr_t id) noexcept {
    auto& s = State();
    bool found = std::erase_if(s.Timers, [&](const TTimerRec& t) { return t.Wnd == wnd && t.Id == id; }) > 0;
    if (found)
        std::erase_if(
            s.Queue, [&](const TMsg& m) { return m.Message == WM_TIMER && m.Hwnd == wnd && m.WParam == id; });
    return found;
}

Int64 NextTimerDue() noexcept {
    Int64 best = -1;
    for (auto& t : State().Timers)
        if (!t.Queued && (best < 0 || t.Due < best)) best = t.Due;
    return best;
}

int TimerCount() noexcept {
    return int(State().Timers.size());
}

} // namespace zrk
