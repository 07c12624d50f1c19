// SPDX-License-Identifier: MIT
// Window handles, the posted-message queue and the timers of the one user-interface thread.
// A handle names a window procedure; controls and message-only utility windows (timer pool,
// theme watcher) both get one.  Handles are never reused, so a message posted to a window
// that has gone is dropped instead of reaching a stranger.
#pragma once

#include "platform/controls/Messages.h"

#include <functional>

namespace zrk {

using TWndMethod = std::function<void(TMessage&)>;

struct TMsg {
    HWND Hwnd = 0;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

// Message-only windows; the procedure answers everything it does not know with 0.
HWND AllocateHWnd(TWndMethod proc);
void DeallocateHWnd(HWND wnd) noexcept;
// Replaces the procedure of a live handle (controls route to their WindowProc).
void SetWindowProcedure(HWND wnd, TWndMethod proc);
bool IsWindow(HWND wnd) noexcept;

// Synchronous; 0 for a dead handle.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM w = 0, LPARAM l = 0);
// Queued behind everything the current handler does and sends.  False for a dead handle.
bool PostMessage(HWND wnd, UINT msg, WPARAM w = 0, LPARAM l = 0);
void PostQuitMessage(int exitCode) noexcept;
// Drops queued mouse messages (WM_MOUSEFIRST .. WM_MOUSELAST) for one window, or all for 0.
void PurgeMouseMessages(HWND wnd) noexcept;
// Takes the next queued message; WM_TIMER is made only when nothing else is queued.
bool PeekMessage(TMsg& msg, bool remove = true);
// True when a posted message or a due timer is waiting.
bool HasPendingMessages() noexcept;
LRESULT DispatchMessage(const TMsg& msg);

// Timers per window and id.  SetTimer answers the id, or 0 for a dead window; setting an
// existing timer again restarts it with the new interval.  At most one WM_TIMER is queued
// per timer, so a slow handler or a modal loop causes no burst.
std::uintptr_t SetTimer(HWND wnd, std::uintptr_t id, UINT elapseMs);
bool KillTimer(HWND wnd, std::uintptr_t id) noexcept;
// The time of the earliest pending tick, or -1 when no timer runs (for idle waits and for
// stepping a virtual clock).
Int64 NextTimerDue() noexcept;
int TimerCount() noexcept;

} // namespace zrk
