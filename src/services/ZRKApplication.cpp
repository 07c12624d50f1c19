// SPDX-License-Identifier: MIT
#include "services/ZRKApplication.h"

#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/SystemBitmaps.h"
#include "platform/system/Paths.h"
#include "services/ZRKInstanceChannel.h"
#include "services/ZRKTimer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace zrk {

ZRK_CLASS_IMPL(TZRKApplication, TComponent, nullptr)

namespace {

// This is the first application object made, until it is destroyed.
TZRKApplication* GCurrent = nullptr;
// This is true only when ZRKApplication() made the current object, so FreeZRKApplication never
// deletes one owned elsewhere.
bool GOwnedHere = false;
// All pointers start null, which counts as no styles and no theme-change walk.
TZRKThemeHooks GThemeHooks;

// Once the control layer's message loop runs the program, its exception display takes over
// (a message box, and the loop goes on); a program without one gets the message on stderr.
void DefaultShowException(TObject*, const Exception& e) {
    if (TApplication* app = TApplication::LoopInstance()) {
        app->HandleException(e);
        return;
    }
    std::fprintf(stderr, "%s\n", ToUtf8(e.Message()).c_str());
}
// SetShowExceptionProc replaces this; passing null restores the default.
TZRKApplication::TShowExceptionProc GShowException = &DefaultShowException;

} // namespace

namespace {
// Pre-incremented in the constructor, so the first serial is 1. Being atomic keeps serials
// distinct for objects built on different threads.
std::atomic<std::uint64_t> GSerials{0};
} // namespace

TZRKApplication::TZRKApplication(TComponent* owner) : TZRKApplication(owner, TZRKApplicationSetup{}) {}

TZRKApplication::TZRKApplication(TComponent* owner, const TZRKApplicationSetup& setup)
    : TComponent(owner), FSerial(++GSerials) {
    using O = TZRKApplicationOption;
    // aoLogException is not among the defaults, so HandleException logs nothing until it is set.
    FOptions = {O::aoMouseCtrlActive, O::aoLogAlwaysClear, O::aoLogHeader, O::aoLogNr};
    FTitle = ChangeFileExt(ExeFileName(), u"");
    SetLogName(String());
    // A designer instance never opens the channel.
    if (setup.CheckInstance && !HasState(TComponentStateFlag::csDesigning)) {
        // The default key is the executable path in upper case, so two runs of the same program
        // meet on one channel.
        String key = setup.InstanceKey.empty() ? UpperCase(ExeFileName()) : setup.InstanceKey;
        FChannel = std::make_unique<TZRKInstanceChannel>(key, MaxChannelData);
        FIsPrevRunning = FChannel->PeerRunning();
        // This stays 0 when no peer is found or the channel is not opened.
        FPreviouseAppWin = std::uintptr_t(FChannel->PeerPid());
    }
    FTimerPool.reset(TZRKTimerPool::CreateRunTime(nullptr, 50));
    // The check mark's size is a cell of the system's check-box sprite (4 across, 3 down).
    if (HBITMAP sprite = LoadSystemBitmap(OBM_CHECKBOXES)) {
        // Example: a 52 x 39 sprite gives 13 x 13. If loading fails, the 13 x 13 field defaults
        // stay.
        FCheckWidth = sprite->Width / 4;
        FCheckHeight = sprite->Height / 3;
        DeleteObject(sprite);
    }
    QueryPerformanceFrequency(FTimerFrequency);
    // Later objects never replace the current one.
    if (!GCurrent) GCurrent = this;
    // Later instances knock on the channel while the message loop idles: the loop serves them.
    if (int fd = ChannelHandle(); fd >= 0)
        FChannelWatch = Application().AddLoopWatch(fd, [this] { ProcessChannel(); });
}

// The watch is removed before the channel is freed, so the loop never calls ProcessChannel on a
// destroyed channel through the captured this.
TZRKApplication::~TZRKApplication() {
    if (GCurrent == this) {
        GCurrent = nullptr;
        GOwnedHere = false;
    }
    FTimerPool.reset();
    if (FChannelWatch) Application().RemoveLoopWatch(FChannelWatch);
    FChannel.reset();
}

TZRKApplication* ZRKApplicationIfExists() noexcept {
    return GCurrent;
}

TZRKApplication* ZRKApplication() {
    if (!GCurrent) {
        // The constructor makes this object current because GCurrent is null.
        new TZRKApplication(nullptr); // becomes current
        GOwnedHere = true;
    }
    return GCurrent;
}

void FreeZRKApplication() {
    // The destructor clears GCurrent and GOwnedHere, so a second call does nothing.
    if (GCurrent && GOwnedHere) delete GCurrent;
}

// --- Shared timer pool --------------------------------------------------------------------

Word TZRKApplication::AddTimer(Word interval, const TNotifyEvent& callProc) {
    // The scan takes the first free slot. Slot 0 gives 0xFD01 and slot 249 gives 0xFDFA, so 0 can
    // signal that every slot is taken.
    for (int s = 0; s < TimerSlots; ++s) {
        if (FTimerSlots[std::size_t(s)]) continue;
        Word ident = Word(TimerIdentBase + s + 1);
        FTimerPool->AddTimer(ident, interval, callProc);
        FTimerSlots[std::size_t(s)] = true;
        return ident;
    }
    return 0;
}

Word TZRKApplication::AddTimerExt(Word interval, int callCount, const TNotifyEvent& callProc, bool enabled) {
    Word ident = AddTimer(interval, callProc);
    // The call count and enabled state are applied only when a slot was free and the pool holds
    // the item.
    if (ident != 0)
        if (TZRKTimerItem* item = FTimerPool->GetTimer(ident)) {
            item->SetCallCount(callCount);
            item->SetEnabled(enabled);
        }
    return ident;
}

void TZRKApplication::RemoveTimer(Word ident) {
    // This rejects 0 and any identifier outside 0xFD01..0xFDFA, then frees slot ident - base - 1.
    if (ident <= TimerIdentBase || ident > TimerIdentBase + TimerSlots) return;
    FTimerPool->RemoveTimer(ident);
    FTimerSlots[std::size_t(ident - TimerIdentBase - 1)] = false;
}

TZRKTimerItem* TZRKApplication::GetTimer(Word ident) const {
    return FTimerPool->GetTimer(ident);
}

// --- Edit mode, check sizes, patterns, stopwatch -----------------------------------------

void TZRKApplication::SetEditMode(TZRKEditModes v) {
    if (v == FEditMode) return;
    FEditMode = v;
    // OnEditModeChange fires only on a real change.
    OnEditModeChange(this);
}

void TZRKApplication::SetCheckBitmap(TBitmap* bitmap) {
    if (!bitmap) {
        FCheckBitmap.reset();
        return;
    }
    // The strip is copied through Assign, so the caller keeps its bitmap.
    if (!FCheckBitmap) FCheckBitmap = std::make_unique<TBitmap>();
    FCheckBitmap->Assign(bitmap);
}

int TZRKApplication::CheckCustomWidth() const {
    // Example: a 90-pixel strip holds six 15-pixel glyphs.
    return FCheckBitmap ? FCheckBitmap->Width() / 6 : 0;
}

int TZRKApplication::CheckCustomHeight() const {
    return FCheckBitmap ? FCheckBitmap->Height() : 0;
}

TBitmap* TZRKApplication::GetBrushBitmap(TColor color) {
    if (!FPatternBitmap) {
        FPatternBitmap = std::make_unique<TBitmap>(8, 8); // starts white
        // clNone forces the first call to paint.
        FLastColor = clNone;
    }
    // Each colour paints the same 32 pixels, those where exactly one coordinate is odd such as
    // (1,0) and (0,1), so the previous colour is fully overwritten.
    if (color != FLastColor) {
        TCanvas* canvas = FPatternBitmap->Canvas();
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
                if ((i % 2) != (j % 2)) canvas->SetPixel(i, j, color);
        FLastColor = color;
        ++FBrushRepaints;
    }
    return FPatternBitmap.get();
}

TBitmap* TZRKApplication::PatternBitmap() {
    if (!FMonoPattern) {
        auto copy = std::make_unique<TBitmap>();
        // This leaves the shared brush bitmap black, so the next GetBrushBitmap with another
        // colour repaints it.
        copy->Assign(GetBrushBitmap(clBlack));
        FMonoPattern = std::move(copy);
    }
    return FMonoPattern.get();
}

void TZRKApplication::STWStart() {
    QueryPerformanceCounter(FStartTime);
}

double TZRKApplication::STWStopExt() {
    // Without STWStart, or with an unknown frequency, the result is 0 and no division happens.
    if (FStartTime == 0 || FTimerFrequency <= 0) return 0;
    Int64 now = 0;
    QueryPerformanceCounter(now);
    // Example: 3,000,000 ticks at 10,000,000 per second give 0.3 seconds.
    return double(now - FStartTime) / double(FTimerFrequency);
}

int TZRKApplication::STWStop() {
    // 0.2999 seconds truncates to 299.
    return int(STWStopExt() * 1000);
}

// --- Earlier instance and data channel ---------------------------------------------------

void TZRKApplication::SendDataToPrevApp(const void* data, int size) {
    if (!FIsPrevRunning || !FChannel) throw EInvalidOperation(u"No previous app instance running.");
    // A size of 0 may come with null data; a positive size needs data.
    if (size < 0 || size > MaxChannelData || (size > 0 && !data))
        throw EInvalidArgument(u"Invalid data block for the previous app instance");
    FChannel->Send(data, size, FChannelTimeout);
}

void TZRKApplication::RegisterDataReceiver(const TZRKOnReceiveData& receiver) {
    if (!receiver) return;
    // Null receivers and duplicates are ignored, by TEvent equality.
    if (std::find(FDataReceivers.begin(), FDataReceivers.end(), receiver) == FDataReceivers.end())
        FDataReceivers.push_back(receiver);
}

void TZRKApplication::UnregisterDataReceiver(const TZRKOnReceiveData& receiver) {
    // Every equal entry is removed.
    std::erase(FDataReceivers, receiver);
}

int TZRKApplication::ChannelHandle() const noexcept {
    return FChannel ? FChannel->ListenHandle() : -1;
}

int TZRKApplication::ProcessChannel() {
    if (!FChannel) return 0;
    // A sender writes its whole frame at once, so a short wait suffices; a stalled peer must
    // not hold the UI for the full acknowledgement timeout.
    int readTimeout = std::min(FChannelTimeout, 2000);
    // Example: the default 10000 ms timeout waits 2000 ms per frame, and a 500 ms timeout waits
    // 500 ms.
    return FChannel->Serve([this](const void* data, int size) { DeliverData(data, size); }, readTimeout);
}

void TZRKApplication::DeliverData(const void* data, int size) {
    // Last registered first, over a copy: a receiver may register or unregister others.
    std::vector<TZRKOnReceiveData> receivers = FDataReceivers;
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it)
        if (std::find(FDataReceivers.begin(), FDataReceivers.end(), *it) != FDataReceivers.end())
            (*it)(this, data, size);
}

// --- Exceptions ---------------------------------------------------------------------------

void TZRKApplication::SetShowExceptionProc(TShowExceptionProc proc) noexcept {
    GShowException = proc ? proc : &DefaultShowException;
}

void TZRKApplication::HandleException(TObject* sender, const Exception& e) {
    bool cancel = false;
    // A handler sets cancel to skip both the log and the display.
    OnException(sender, e, cancel);
    if (cancel) return;
    if (FOptions.Contains(TZRKApplicationOption::aoLogException)) LogExceptionObject(sender, e);
    GShowException(sender, e);
}

// --- Identity and platform services --------------------------------------------------------

namespace {

bool IsBlank(StringView s) {
    // An empty string counts as blank; any character other than a space, a tab included, does not.
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' '; });
}

void AddPathPart(String& path, const String& part) {
    path += part;
    // A part already ending in a backslash gets no second one.
    if (path.empty() || path.back() != u'\\') path += u'\\';
}

} // namespace

String TZRKApplication::GetDefaultRegPath() const {
    String path = u"Software\\";
    if (!IsBlank(FCompany)) AddPathPart(path, FCompany);
    // Example: blank company and version with title "Editor" give "Software\Editor\".
    AddPathPart(path, IsBlank(FTitle) ? ParamStr0() : FTitle);
    if (!IsBlank(FVersion)) AddPathPart(path, FVersion);
    return path;
}

bool TZRKApplication::QuitWindows(TZRKExitCode) {
    // This always answers false.
    return false;
}

// --- Theme settings -----------------------------------------------------------------------

void TZRKApplication::SetThemeHooks(const TZRKThemeHooks& hooks) noexcept {
    GThemeHooks = hooks;
}

const TZRKThemeHooks& TZRKApplication::ThemeHooks() noexcept {
    return GThemeHooks;
}

bool TZRKApplication::XPThemesSupported() const {
    // This stays false until the theme service installs StylesAvailable.
    return GThemeHooks.StylesAvailable && GThemeHooks.StylesAvailable();
}

bool TZRKApplication::UseXPThemes() const {
    return FUseXPThemes && XPThemesSupported();
}

bool TZRKApplication::ThemeSupported(TZRKThemeMode mode) const {
    switch (mode) {
    case TZRKThemeMode::ttmNone:
        return true;
    case TZRKThemeMode::ttmPlatform:
        return XPThemesSupported();
    default:
        return false;
    }
}

void TZRKApplication::SetUseXPThemes(bool v) {
    // Switching on without styles is ignored; switching off is always stored.
    if (v == FUseXPThemes || (v && !XPThemesSupported())) return;
    FUseXPThemes = v;
    // In the designer, or without styles, the value is stored but the engine and the forms are
    // left alone.
    if (HasState(TComponentStateFlag::csDesigning) || !XPThemesSupported()) return;
    if (GThemeHooks.SetAppProperties) {
        // While only the family's controls are themed, switching off keeps the engine's properties
        // as they are.
        if (v)
            GThemeHooks.SetAppProperties(3);
        else if (!FZRKOnly)
            GThemeHooks.SetAppProperties(0);
    }
    DoThemeChange();
}

void TZRKApplication::SetUseXPThemesZRKOnly(bool v) {
    if (v == FZRKOnly) return;
    FZRKOnly = v;
    // Switching this on outside the platform mode enables controls and frames and notifies.
    // Switching it off only stores the value.
    if (v && FGlobalThemeMode != TZRKThemeMode::ttmPlatform) {
        if (GThemeHooks.SetAppProperties) GThemeHooks.SetAppProperties(3);
        DoThemeChange();
    }
}

void TZRKApplication::SetThemeGlobalMode(TZRKThemeMode v) {
    if (v == FGlobalThemeMode) return;
    FGlobalThemeMode = v;
    DoThemeChange();
}

void TZRKApplication::DoThemeChange() {
    // This does nothing until the theme service installs the hook.
    if (GThemeHooks.ThemeChange) GThemeHooks.ThemeChange(*this);
}

} // namespace zrk
