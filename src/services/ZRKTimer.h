// SPDX-License-Identifier: MIT
// Timers of the family.  The pool runs one platform timer at its minimum interval and fires
// each item every n-th tick; the small TZRKTimer of every control runs either on its own
// platform timer or on one identifier of the application object's shared pool.
#pragma once

#include "foundation/ZRKCustomComponent.h"
#include "platform/controls/Messages.h"

#include <memory>
#include <vector>

namespace zrk {

class TZRKTimerPool;
class TZRKApplication;

// Sender, identifier and the item's fire count.
using TZRKTimerPoolEvent = TEvent<TObject*, Word, int>;

class TZRKTimerItem : public TObject {
    ZRK_CLASS(TZRKTimerItem)
public:
    TZRKTimerItem(TZRKTimerPool* owner, Word ident);

    int CallCount() const noexcept { return FCallCount; }
    void SetCallCount(int v); // below -1 becomes -1 (unlimited); 0 also disables
    int Counter() const noexcept { return FCounter; }
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v);
    Word Interval() const noexcept { return FInterval; }
    // Ignored unless a multiple of the pool's minimum interval; 0 means that minimum.
    void SetInterval(Word v);
    Word Ident() const noexcept { return FIdent; }
    Word HitValue() const noexcept { return FInternal; }
    TNotifyEvent OnTimer;

private:
    friend class TZRKTimerPool;
    void Fire();

    int FCallCount = -1;
    int FCounter = 0;
    bool FEnabled = true;
    Word FIdent;
    Word FInterval = 1000;
    Word FInternal = 0;
    TZRKTimerPool* FOwner;
};

class TZRKTimerPool : public TZRKCustomComponent {
    ZRK_CLASS(TZRKTimerPool)
public:
    explicit TZRKTimerPool(TComponent* owner); // minimum interval 1000
    // Raises EInvalidArgument for a minimum interval below 1.
    TZRKTimerPool(TComponent* owner, Word minInterval);
    static TZRKTimerPool* CreateRunTime(TComponent* owner, Word minInterval);
    ~TZRKTimerPool() override;

    // The item's list index.  Raises EListError for an identifier already present and
    // Exception when the interval is not a positive multiple of MinInterval.
    int AddTimer(Word ident, Word interval, const TNotifyEvent& callProc);
    int AddTimerExt(Word ident, Word interval, int callCount, bool enabled, const TNotifyEvent& callProc);
    // Safe from inside a tick, also for the item being fired: it leaves the list at once
    // and is freed when the tick ends.
    void RemoveTimer(Word ident);
    void ClearTimers();
    int IndexOf(Word ident) const;
    TZRKTimerItem* GetTimer(Word ident) const;
    bool HasTimerProc() const noexcept { return bool(OnTimer); }

    Word MinInterval() const noexcept { return FInterval; }
    // Only while loading or designing; raises EInvalidArgument below 1.
    void SetMinInterval(Word v);
    int ActiveTimers() const;
    int Count() const noexcept { return int(FList.size()); }
    TZRKTimerItem* Items(int index) const { return FList.at(std::size_t(index)).get(); }
    bool Active() const noexcept { return FActive; }
    int TickCounter() const noexcept { return FPCounter; }
    TZRKTimerPoolEvent OnTimer;

private:
    friend class TZRKTimerItem;
    void UpdateTimer(bool active);
    void Tick();
    void WndProc(TMessage& msg);
    void FreeItem(std::unique_ptr<TZRKTimerItem> item);

    bool FActive = false;
    bool FFlag = false; // a tick is being processed
    HWND FHWND = 0;
    int FPCounter = 0;
    Word FInterval = 1000;
    std::vector<std::unique_ptr<TZRKTimerItem>> FList;
    std::vector<std::unique_ptr<TZRKTimerItem>> FDeferred; // removed during a tick
    bool FUpdate = false;                                  // a removal is in progress
};

class TZRKTimer : public TObject {
    ZRK_CLASS(TZRKTimer)
public:
    // Interval in ms, handler, enabled state, and whether to run on the shared pool.
    TZRKTimer(Word interval, const TNotifyEvent& onTimer, bool enabled, bool globalMode);
    ~TZRKTimer() override;

    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool v);
    Word Interval() const noexcept { return FInterval; }
    void SetInterval(Word v);
    bool GlobalMode() const noexcept { return FGlobalTimer; }
    void SetGlobalMode(bool v);
    Word TimerID() const noexcept { return FTimerID; }
    TNotifyEvent OnTimer;

    // The pool interval a global timer runs at: rounded up to the pool's 50 ms step and
    // kept inside 16 bits.
    static Word GlobalInterval(Word interval) noexcept;

private:
    void Start();
    void Stop();
    void DoTimer(TObject* sender);
    void UpdateOwnTimer();

    HWND FTimer = 0; // own mode: the window of the platform timer
    Word FTimerID = 0;
    std::uint64_t FAppSerial = 0; // the owner of FTimerID (its Serial)
    bool FGlobalTimer;
    bool FEnabled;
    Word FInterval;
};

} // namespace zrk
