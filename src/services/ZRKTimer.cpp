// SPDX-License-Identifier: MIT
#include "services/ZRKTimer.h"

#include "platform/controls/WindowSystem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "services/ZRKApplication.h"

#include <algorithm>
#include <cstdio>

namespace zrk {

ZRK_CLASS_IMPL(TZRKTimerItem, TObject, nullptr)
ZRK_CLASS_IMPL(TZRKTimerPool, TZRKCustomComponent, nullptr)
ZRK_CLASS_IMPL(TZRKTimer, TObject, nullptr)

namespace {

// The only platform timer id a pool uses on its window; WndProc ignores WM_TIMER with any other
// id.
constexpr std::uintptr_t PoolTimerId = 1;
constexpr Word GlobalStep = 50; // the application pool's minimum interval

// A handler's exception goes to the application object when there is one, so it is shown
// once and the timer keeps running.
void ReportTimerException(TObject* sender, const Exception& e) {
    // Without an application object the message goes to stderr instead.
    if (TZRKApplication* app = ZRKApplicationIfExists())
        app->HandleException(sender, e);
    else
        std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
}

// Hands whatever a handler threw to the application's handler, so no exception leaves a tick.
void ReportCurrentTimerException(TObject* sender) {
    // Rethrows the exception being handled, so this must be called only from inside a catch block;
    // a std::exception's what() text becomes the message, anything else a fixed text.
    try {
        throw;
    } catch (const Exception& e) {
        ReportTimerException(sender, e);
    } catch (const std::exception& e) {
        ReportTimerException(sender, Exception(U(e.what())));
    } catch (...) {
        ReportTimerException(sender, Exception(u"Unknown exception in a timer handler"));
    }
}

} // namespace

// --- TZRKTimerItem ------------------------------------------------------------------------

TZRKTimerItem::TZRKTimerItem(TZRKTimerPool* owner, Word ident) : FIdent(ident), FOwner(owner) {
    // Hit value for the default 1000 ms interval: AddTimer's SetInterval returns early when asked
    // for 1000, so this value stays, e.g. 1000 / 50 = 20 ticks; a minimum above 1000 gives 0,
    // which Tick never fires.
    FInternal = Word(FInterval / owner->FInterval);
}

void TZRKTimerItem::SetCallCount(int v) {
    // e.g. -5 becomes -1, the unlimited value the fire count never matches.
    if (v < -1) v = -1;
    FCallCount = v;
    // A count of 0 disables the item, and SetEnabled then refuses to enable it until the count
    // changes.
    if (v == 0) SetEnabled(false);
}

void TZRKTimerItem::SetEnabled(bool v) {
    // Any real change restarts the fire count, so re-enabling an item with CallCount 3 gives three
    // more fires.
    if (v == FEnabled || (v && FCallCount == 0)) return;
    FEnabled = v;
    FCounter = 0;
}

void TZRKTimerItem::SetInterval(Word v) {
    if (v == FInterval) return;
    Word step = FOwner->FInterval;
    // A value that is not a multiple of the step is ignored silently; with step 50, 120 is
    // dropped, 150 gives a hit value of 3, and 0 becomes 50 with a hit value of 1.
    if (v % step != 0) return;
    if (v == 0) v = step;
    FInterval = v;
    FInternal = Word(v / step);
    FCounter = 0;
}

void TZRKTimerItem::Fire() {
    if (!FEnabled) return;
    FCounter = FCounter == INT32_MAX ? 0 : FCounter + 1;
    // e.g. with CallCount 3 the third fire disables the item before its handler runs, so the
    // handler already sees it disabled.
    if (FCounter == FCallCount) FEnabled = false; // fires this last time
    // The item's own handler takes precedence; the pool event is used only when the item has none,
    // and gets the identifier and the new count.
    if (OnTimer) {
        OnTimer(FOwner);
    } else if (FOwner->OnTimer) {
        FOwner->OnTimer(FOwner, FIdent, FCounter);
    }
    // Nothing of this item is touched after the handler: it may have removed the item.
}

// --- TZRKTimerPool ------------------------------------------------------------------------

TZRKTimerPool::TZRKTimerPool(TComponent* owner) : TZRKCustomComponent(owner) {}

TZRKTimerPool::TZRKTimerPool(TComponent* owner, Word minInterval) : TZRKCustomComponent(owner) {
    // A zero minimum would make the modulo in SetInterval and Tick divide by zero.
    if (minInterval < 1) throw EInvalidArgument(u"MinInterval must be at least 1");
    FInterval = minInterval;
}

TZRKTimerPool* TZRKTimerPool::CreateRunTime(TComponent* owner, Word minInterval) {
    return new TZRKTimerPool(owner, minInterval);
}

TZRKTimerPool::~TZRKTimerPool() {
    // ClearTimers disarms the platform timer and frees the items before the window that delivered
    // the ticks is released.
    ClearTimers();
    if (FHWND) DeallocateHWnd(FHWND);
}

void TZRKTimerPool::SetMinInterval(Word v) {
    if (v == FInterval) return;
    // Outside loading and designing the change is ignored without error; existing items keep hit
    // values computed from the old minimum.
    if (!HasState(TComponentStateFlag::csLoading) && !HasState(TComponentStateFlag::csDesigning)) return;
    if (v < 1) throw EInvalidArgument(u"MinInterval must be at least 1");
    FInterval = v;
}

int TZRKTimerPool::ActiveTimers() const {
    return int(std::count_if(FList.begin(), FList.end(), [](auto& i) { return i->Enabled(); }));
}

int TZRKTimerPool::IndexOf(Word ident) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->FIdent == ident) return int(i);
    return -1;
}

TZRKTimerItem* TZRKTimerPool::GetTimer(Word ident) const {
    int i = IndexOf(ident);
    return i < 0 ? nullptr : FList[std::size_t(i)].get();
}

void TZRKTimerPool::UpdateTimer(bool active) {
    if (HasState(TComponentStateFlag::csDesigning)) return;
    if (active && !FHWND) FHWND = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    // Always kills first, so each call restarts the timer and the tick counter at 1, shifting the
    // phase of every item, e.g. after AddTimer.
    if (FHWND) KillTimer(FHWND, PoolTimerId);
    FActive = false;
    if (active && ActiveTimers() > 0) {
        // A failed SetTimer raises with FActive left false.
        if (SetTimer(FHWND, PoolTimerId, FInterval) == 0)
            throw EOutOfResources(u"Not enough timers available");
        FPCounter = 1;
        FActive = true;
    }
}

void TZRKTimerPool::WndProc(TMessage& msg) {
    if (msg.Msg == WM_TIMER && msg.WParam == PoolTimerId) Tick();
}

void TZRKTimerPool::Tick() {
    // A tick that arrives while another runs, e.g. while a handler pumps messages, is dropped, not
    // queued.
    if (FFlag) return;
    // Whatever happens in the handlers, the pool is not left busy for good.
    struct TBusy {
        TZRKTimerPool& pool;
        // Runs even when an exception escapes: items removed during the tick are freed only now,
        // when no handler can still be running on them.
        ~TBusy() {
            pool.FDeferred.clear();
            pool.FFlag = false;
        }
    } busy{*this};
    FFlag = true;
    // While RemoveTimer is in progress the walk is skipped and the tick counter does not advance.
    if (!FUpdate) {
        // Handlers may add, remove or free items, so walk a snapshot of identifiers and
        // look each one up again; removed items are freed after the walk.
        std::vector<Word> idents;
        idents.reserve(FList.size());
        for (auto& item : FList) idents.push_back(item->FIdent);
        // An item with hit value 3 fires on ticks 3, 6, 9; after the counter wraps to 0, every
        // item fires once, since 0 is divisible by every hit value.
        int tick = FPCounter;
        for (Word ident : idents) {
            TZRKTimerItem* item = GetTimer(ident);
            // Items added during this tick are not in the snapshot and wait for the next tick;
            // removed ones are no longer found.
            if (!item || !item->FEnabled || item->FInternal == 0 || tick % item->FInternal != 0) continue;
            try {
                item->Fire();
            } catch (...) {
                ReportCurrentTimerException(this);
            }
        }
        FPCounter = FPCounter == INT32_MAX ? 0 : FPCounter + 1;
    }
}

int TZRKTimerPool::AddTimer(Word ident, Word interval, const TNotifyEvent& callProc) {
    if (IndexOf(ident) >= 0) throw EListError(u"List index out of bounds (%d)");
    // e.g. with MinInterval 50, 100 and 150 pass while 0, 30 and 120 raise, so SetInterval below
    // never silently ignores the value.
    if (interval < FInterval || interval % FInterval != 0)
        throw Exception(u"Interval not compatible with MinInterval property!");
    auto item = std::make_unique<TZRKTimerItem>(this, ident);
    item->SetInterval(interval);
    item->OnTimer = callProc;
    FList.push_back(std::move(item));
    int index = int(FList.size()) - 1;
    UpdateTimer(true);
    return index;
}

int TZRKTimerPool::AddTimerExt(Word ident, Word interval, int callCount, bool enabled,
                               const TNotifyEvent& callProc) {
    int index = AddTimer(ident, interval, callProc);
    // AddTimer appends, so the index is the new item's slot; CallCount is set before Enabled so a
    // count of 0 keeps the item off even when enabled is true.
    TZRKTimerItem* item = FList[std::size_t(index)].get();
    item->SetCallCount(callCount);
    item->SetEnabled(enabled);
    return index;
}

void TZRKTimerPool::FreeItem(std::unique_ptr<TZRKTimerItem> item) {
    // During a tick the item is parked until the tick ends, so a handler that removed it can still
    // return through Fire.
    if (FFlag) FDeferred.push_back(std::move(item));
    // otherwise it dies here
}

void TZRKTimerPool::RemoveTimer(Word ident) {
    struct Guard {
        bool& flag;
        // Resets FUpdate on every exit, including the early return for an unknown identifier.
        ~Guard() { flag = false; }
    } guard{FUpdate};
    FUpdate = true;
    int i = IndexOf(ident);
    if (i < 0) return;
    auto item = std::move(FList[std::size_t(i)]);
    FList.erase(FList.begin() + i);
    // Disabled and without a handler, the item stays inert while it waits in FDeferred.
    item->FEnabled = false;
    item->OnTimer = nullptr;
    FreeItem(std::move(item));
    // Removing the last item disarms the platform timer.
    if (FList.empty()) UpdateTimer(false);
}

void TZRKTimerPool::ClearTimers() {
    UpdateTimer(false);
    while (!FList.empty()) {
        auto item = std::move(FList.back());
        FList.pop_back();
        FreeItem(std::move(item));
    }
}

// --- TZRKTimer ----------------------------------------------------------------------------

TZRKTimer::TZRKTimer(Word interval, const TNotifyEvent& onTimer, bool enabled, bool globalMode)
    : OnTimer(onTimer), FGlobalTimer(globalMode), FEnabled(enabled), FInterval(interval) {
    // In global mode construction registers with the application object's pool and raises
    // EOutOfResources when no identifier is handed out.
    Start();
}

TZRKTimer::~TZRKTimer() {
    Stop();
}

Word TZRKTimer::GlobalInterval(Word interval) noexcept {
    // Rounds up to a multiple of 50: 120 gives 150, 100 stays 100, and 0 gives 0 and then 50.
    unsigned v = (unsigned(interval) + GlobalStep - 1) / GlobalStep * GlobalStep;
    if (v == 0) v = GlobalStep;
    // 65500 is the largest multiple of 50 in 16 bits; e.g. 65535 rounds up to 65550 and is clamped
    // to 65500.
    constexpr unsigned limit = 0xFFFF / GlobalStep * GlobalStep;
    return Word(std::min(v, limit));
}

// Turns the pool's event, whose sender is the pool, into this timer's event with the timer as
// sender; exceptions reach Tick's catch.
void TZRKTimer::DoTimer(TObject*) {
    OnTimer(this);
}

void TZRKTimer::UpdateOwnTimer() {
    if (!FTimer) return;
    // A timer that is disabled or has interval 0 is killed; otherwise id 1 on the own window is
    // armed with the current interval.
    if (FEnabled && FInterval > 0)
        SetTimer(FTimer, 1, FInterval);
    else
        KillTimer(FTimer, 1);
}

void TZRKTimer::Start() {
    // Stopping first keeps repeated starts from leaking a window or a pool identifier.
    Stop();
    if (!FGlobalTimer) {
        FTimer = AllocateHWnd([this](TMessage& m) {
            if (m.Msg == WM_TIMER) {
                try {
                    OnTimer(this);
                } catch (...) {
                    ReportCurrentTimerException(this);
                }
            }
        });
        UpdateOwnTimer();
        return;
    }
    Word id = ZRKApplication()->AddTimer(GlobalInterval(FInterval), TNotifyEvent(this, &TZRKTimer::DoTimer));
    if (id == 0) throw EOutOfResources(u"Not enough timers available");
    FTimerID = id;
    // Records which application object issued the identifier; Stop, SetEnabled and SetInterval
    // compare it before touching the pool.
    FAppSerial = ZRKApplication()->Serial();
    // New pool items start enabled, so a timer created disabled is switched off here.
    if (TZRKTimerItem* item = ZRKApplication()->GetTimer(id)) item->SetEnabled(FEnabled);
}

void TZRKTimer::Stop() {
    if (FGlobalTimer && FTimerID != 0) {
        // The identifier belongs to the application object that handed it out.
        if (TZRKApplication* app = ZRKApplicationIfExists(); app && app->Serial() == FAppSerial) {
            // The item is disabled and loses its handler before removal, so a tick in progress
            // cannot call back into this timer; with the application gone or replaced, the
            // identifier is just forgotten.
            if (TZRKTimerItem* item = app->GetTimer(FTimerID)) {
                item->SetEnabled(false);
                item->OnTimer = nullptr;
            }
            app->RemoveTimer(FTimerID);
        }
        FTimerID = 0;
        FAppSerial = 0;
    }
    if (FTimer) {
        DeallocateHWnd(FTimer); // also kills its timer
        FTimer = 0;
    }
}

void TZRKTimer::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    if (FGlobalTimer) {
        if (TZRKApplication* app = ZRKApplicationIfExists(); app && app->Serial() == FAppSerial)
            if (TZRKTimerItem* item = app->GetTimer(FTimerID)) item->SetEnabled(v);
    } else {
        UpdateOwnTimer();
    }
}

void TZRKTimer::SetInterval(Word v) {
    if (v == FInterval) return;
    FInterval = v;
    if (FGlobalTimer) {
        // The item gets the rounded interval, while FInterval keeps the value as given.
        if (TZRKApplication* app = ZRKApplicationIfExists(); app && app->Serial() == FAppSerial)
            if (TZRKTimerItem* item = app->GetTimer(FTimerID)) item->SetInterval(GlobalInterval(v));
    } else {
        UpdateOwnTimer();
    }
}

void TZRKTimer::SetGlobalMode(bool v) {
    if (v == FGlobalTimer) return;
    // Stop must run under the old mode and Start under the new one.
    Stop();
    FGlobalTimer = v;
    Start();
}

} // namespace zrk
