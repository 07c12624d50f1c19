// SPDX-License-Identifier: MIT
// The timer component: OnTimer every Interval milliseconds while Enabled.  It owns a
// message-only window, so its ticks come through the message loop like any other message,
// at most one pending at a time.
#pragma once

#include "platform/classes/Component.h"
#include "platform/controls/Messages.h"
#include "platform/core/Event.h"

namespace zrk {

class TTimer : public TComponent {
    ZRK_CLASS(TTimer)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v);
    Cardinal Interval() const noexcept { return FInterval; }
    void SetInterval(Cardinal v); // 0 = no ticks
    TNotifyEvent OnTimer;
    HWND Handle() const noexcept { return FHandle; }

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    HWND FHandle = 0;
    bool FEnabled = true;
    Cardinal FInterval = 1000;
};

} // namespace zrk
