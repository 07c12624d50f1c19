// SPDX-License-Identifier: MIT
#include "platform/controls/Timer.h"

#include "platform/controls/Application.h"
#include "platform/controls/WindowSystem.h"

namespace zrk {

ZRK_CLASS_IMPL(TTimer, TComponent, &ComponentFactory<TTimer>)

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    // The handle's procedure ignores everything but WM_TIMER. An exception thrown from OnTimer
    // goes to the application's handler instead of leaving the message loop.
    FHandle = AllocateHWnd([this](TMessage& m) {
        if (m.Msg != WM_TIMER) return;
        try {
            Timer();
        } catch (const std::exception& e) {
            Application().HandleException(e);
        }
    });
    // With the defaults (enabled, 1000 ms) a new timer starts ticking at once.
    UpdateTimer();
}

TTimer::~TTimer() {
    FEnabled = false;
    DeallocateHWnd(FHandle);
}

void TTimer::Timer() {
    OnTimer(this);
}

// Timer 1 is always killed first, so any change restarts the count. It is set again only when
// enabled with a non-zero interval, and a failed SetTimer throws EOutOfResources.
void TTimer::UpdateTimer() {
    KillTimer(FHandle, 1);
    if (FEnabled && FInterval != 0)
        if (SetTimer(FHandle, 1, FInterval) == 0) throw EOutOfResources(u"Not enough timers available");
}

void TTimer::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
    if (v == FInterval) return;
    FInterval = v;
    UpdateTimer();
}

} // namespace zrk
