// SPDX-License-Identifier: MIT
// The family's process-wide application object: theme settings, the edit mode shared by all
// edits, the shared timer pool, check sizes, the dither pattern, a stopwatch, detection of an
// earlier instance with a data channel to it, and the optional log file.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Set.h"
#include "platform/core/Event.h"
#include "platform/graphics/Color.h"
#include "services/ZRKThemeMode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zrk {

class TZRKTimerPool;
class TZRKTimerItem;
class TZRKInstanceChannel;
class TZRKApplication;
class TBitmap;

enum class TZRKApplicationOption {
    aoAutoRealizePalette,
    aoMouseCtrlActive,
    aoLogAlwaysClear,
    aoLogException,
    aoLogHeader,
    aoLogNr,
    aoLogTime,
    aoLogDate
};
using TZRKApplicationOptions = TSet<TZRKApplicationOption>;

enum class TZRKLogAction { laNone, laClearLog, laBackupLog };
// ppWindows and ppSystem both name the per-user configuration directory (created 0700);
// ppProgram names the program's directory; ppFixed takes the path as given.
enum class TZRKPathPrefix { ppWindows, ppSystem, ppProgram, ppFixed };
enum class TZRKExitCode { ecQuit, ecReboot, ecRestart };
enum class TZRKEditMode { emInsert, emShift, emCtrl, emAlt, emCaps, emNum, emScroll };
using TZRKEditModes = TSet<TZRKEditMode>;
enum class TZRKDlgEffect { deNone, deExplode, deExplodeExt };
enum class TZRKDlgPosRel { brScreen, brScreenWorkArea, brMainForm, brActiveWindow };
enum class TZRKDlgPosition {
    bpCustom,
    bpTopLeft,
    bpTopCenter,
    bpTopRight,
    bpCenterLeft,
    bpCenter,
    bpCenterRight,
    bpBottomLeft,
    bpBottomCenter,
    bpBottomRight
};

using TZRKExceptionEvent = TEvent<TObject*, const Exception&, bool&>;
using TZRKMaxLogSizeEvent = TEvent<TObject*, const String&, bool&>;
using TZRKOnHeaderWrite = TEvent<TObject*, TStringList*>;
// Sender, the received bytes and their count; the bytes live only during the call.
using TZRKOnReceiveData = TEvent<TObject*, const void*, int>;

// The theme service fills these in when it starts; until then visual styles count as
// unavailable and a theme change notifies nobody.  Kept as plain function pointers so that
// the application object does not depend on the theme layer.
struct TZRKThemeHooks {
    bool (*StylesAvailable)() = nullptr;                 // the style engine is on and usable
    void (*SetAppProperties)(unsigned flags) = nullptr;  // 3 = controls and frames, 0 = none
    void (*ThemeChange)(TZRKApplication& app) = nullptr; // CM_ZRKTHEMECHANGED to every form
};

// Construction choices; the defaults are what a program wants.
struct TZRKApplicationSetup {
    bool CheckInstance = true; // look for an earlier instance and listen for later ones
    String InstanceKey;        // empty: the program's file name in upper case
};

class TZRKApplication : public TComponent {
    ZRK_CLASS(TZRKApplication)
public:
    explicit TZRKApplication(TComponent* owner);
    TZRKApplication(TComponent* owner, const TZRKApplicationSetup& setup);
    ~TZRKApplication() override;

    // --- Shared timer pool (identifiers 0xFD01 .. 0xFDFA) ---------------------------------
    static constexpr int TimerSlots = 250;
    static constexpr Word TimerIdentBase = 0xFD00;
    // The new identifier, or 0 when every slot is taken.
    Word AddTimer(Word interval, const TNotifyEvent& callProc);
    // Differs between any two application objects of a process, even one made at the address
    // of a freed one, so identifiers handed out are never returned to the wrong owner.
    std::uint64_t Serial() const noexcept { return FSerial; }
    Word AddTimerExt(Word interval, int callCount, const TNotifyEvent& callProc, bool enabled);
    // Acts only on identifiers the slot table handed out.
    void RemoveTimer(Word ident);
    TZRKTimerItem* GetTimer(Word ident) const;
    TZRKTimerPool& Timers() const noexcept { return *FTimerPool; }

    // --- Edit mode -------------------------------------------------------------------------
    TZRKEditModes EditMode() const noexcept { return FEditMode; }
    void SetEditMode(TZRKEditModes v);
    TNotifyEvent OnEditModeChange;

    // --- Check sizes -----------------------------------------------------------------------
    int CheckDefWidth() const noexcept { return FCheckWidth; }
    int CheckDefHeight() const noexcept { return FCheckHeight; }
    // A custom strip of six check glyphs (copied); nullptr removes it.
    TBitmap* CheckBitmap() const noexcept { return FCheckBitmap.get(); }
    void SetCheckBitmap(TBitmap* bitmap);
    int CheckCustomWidth() const;  // strip width div 6; 0 without a strip
    int CheckCustomHeight() const; // 0 without a strip

    // --- Dither bitmaps (owned by the application object) ----------------------------------
    // 8 x 8, white, with every pixel of which exactly one coordinate is odd in `color`.  The
    // bitmap is shared and only repainted when the colour changes.
    TBitmap* GetBrushBitmap(TColor color);
    TBitmap* PatternBitmap(); // black and white checkerboard
    int BrushRepaints() const noexcept { return FBrushRepaints; }

    // --- Stopwatch on the performance counter -----------------------------------------------
    void STWStart();
    int STWStop();       // milliseconds, truncated
    double STWStopExt(); // seconds; 0 without a start
    Int64 TimerFrequency() const noexcept { return FTimerFrequency; }

    // --- Earlier instance and data channel ---------------------------------------------------
    bool IsPrevRunning() const noexcept { return FIsPrevRunning; }
    // An opaque handle of the earlier instance (its process id); 0 when none.
    std::uintptr_t PreviouseAppWin() const noexcept { return FPreviouseAppWin; }
    // Returns once the earlier instance's receivers have run.  Raises EInvalidOperation
    // when there is no earlier instance, it cannot be reached or it does not acknowledge,
    // and EInvalidArgument for a negative size or one above MaxChannelData.
    void SendDataToPrevApp(const void* data, int size);
    void RegisterDataReceiver(const TZRKOnReceiveData& receiver);
    void UnregisterDataReceiver(const TZRKOnReceiveData& receiver);
    static constexpr int MaxChannelData = 16 * 1024 * 1024;
    // The descriptor to poll for readability (-1 when not listening), and the call that
    // serves every waiting sender; answers the number of deliveries.  The object registers
    // the descriptor with the control layer's message loop itself (a loop watch), so
    // receivers run inside the loop.
    int ChannelHandle() const noexcept;
    int ProcessChannel();
    // How long a sender waits for the acknowledgement, and a receiver for a frame (ms).
    void SetChannelTimeout(int ms) noexcept { FChannelTimeout = ms; }
    int ChannelTimeout() const noexcept { return FChannelTimeout; }

    // --- Log file ----------------------------------------------------------------------------
    // Never raises and never processes messages.
    void LogWrite(const String& value);
    // Logs the exception being handled; does nothing outside a handler.
    void LogException(TObject* sender);
    // OnException, then (unless cancelled) the log and the exception display.
    void HandleException(TObject* sender, const Exception& e);
    const String& LogName() const noexcept { return FLogName; }
    void SetLogName(const String& v);
    TZRKPathPrefix LogPrefix() const noexcept { return FLogPrefix; }
    void SetLogPrefix(TZRKPathPrefix v);
    const String& LogMask() const noexcept { return FMask; }
    void SetLogMask(const String& v) { FMask = v; }
    int LogMaxsize() const noexcept { return FLogMaxSize; }
    void SetLogMaxsize(int v) noexcept { FLogMaxSize = v; }
    TZRKLogAction LogMaxAction() const noexcept { return FLogAction; }
    void SetLogMaxAction(TZRKLogAction v) noexcept { FLogAction = v; }
    int LogCounter() const noexcept { return FCounter; }
    TZRKApplicationOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKApplicationOptions v) noexcept { FOptions = v; }
    TZRKExceptionEvent OnException;
    TZRKMaxLogSizeEvent OnMaxLogSize;
    TZRKOnHeaderWrite OnHeaderWrite;
    // Shows an exception the handlers did not cancel; the default writes it to stderr.
    using TShowExceptionProc = void (*)(TObject* sender, const Exception& e);
    static void SetShowExceptionProc(TShowExceptionProc proc) noexcept;

    // --- Identity ----------------------------------------------------------------------------
    const String& Company() const noexcept { return FCompany; }
    void SetCompany(const String& v) { FCompany = v; }
    const String& Version() const noexcept { return FVersion; }
    void SetVersion(const String& v) { FVersion = v; }
    // The application title; starts as the program's file name without extension.
    const String& Title() const noexcept { return FTitle; }
    void SetTitle(const String& v) { FTitle = v; }
    const String& UnicodeTitle() const noexcept { return FTitle; }
    void SetUnicodeTitle(const String& v) { FTitle = v; }
    String GetDefaultRegPath() const;
    bool ForceANSI() const noexcept { return FForceAnsi; }
    void SetForceANSI(bool v) noexcept { FForceAnsi = v; }
    Byte DlgEffectDelay() const noexcept { return FEffectDelay; }
    void SetDlgEffectDelay(Byte v) noexcept { FEffectDelay = v; }
    // Logging off, shutting down and restarting are left to the desktop session here.
    bool QuitWindows(TZRKExitCode value);

    // --- Theme settings ----------------------------------------------------------------------
    // FUseXPThemes and the style engine is available.
    bool UseXPThemes() const;
    // Nothing when unchanged, or when switching on without styles; else stores, switches the
    // engine's application properties and runs DoThemeChange.
    void SetUseXPThemes(bool v);
    bool UseXPThemesZRKOnly() const noexcept { return FZRKOnly; }
    void SetUseXPThemesZRKOnly(bool v);
    bool XPThemesSupported() const;
    bool XPManifestAvailable() const noexcept { return FManifest; }
    bool ThemeSupported(TZRKThemeMode mode) const;
    bool ThemeUseColorProperty() const noexcept { return FThemeUseColorProperty; }
    void SetThemeUseColorProperty(bool v) noexcept { FThemeUseColorProperty = v; }
    TZRKThemeMode ThemeGlobalMode() const noexcept { return FGlobalThemeMode; }
    // A different value is stored and DoThemeChange runs.
    void SetThemeGlobalMode(TZRKThemeMode v);
    // The theme-change walk; the theme service supplies it through the hooks.
    void DoThemeChange();
    static void SetThemeHooks(const TZRKThemeHooks& hooks) noexcept;
    static const TZRKThemeHooks& ThemeHooks() noexcept;

private:
    void LogExceptionObject(TObject* sender, const Exception& e);
    String LogHeaderText();
    String LogDirectory(TZRKPathPrefix prefix) const;
    void DeliverData(const void* data, int size);
    friend class TZRKInstanceChannel;

    bool FForceAnsi = false;
    String FMask = u"#tdl";
    String FCompany, FVersion, FTitle;
    TZRKApplicationOptions FOptions;
    TZRKEditModes FEditMode{TZRKEditMode::emInsert};
    Byte FEffectDelay = 3;
    std::unique_ptr<TBitmap> FPatternBitmap, FMonoPattern, FCheckBitmap;
    TColor FLastColor = clNone;
    int FBrushRepaints = 0;
    std::unique_ptr<TZRKTimerPool> FTimerPool;
    std::array<bool, TimerSlots> FTimerSlots{};
    std::uint64_t FSerial;
    TZRKPathPrefix FLogPrefix = TZRKPathPrefix::ppWindows;
    String FLogName;
    int FLogMaxSize = -1;
    bool FUpdate = false;
    int FCounter = 0;
    TZRKLogAction FLogAction = TZRKLogAction::laNone;
    Int64 FTimerFrequency = 0;
    Int64 FStartTime = 0;
    bool FIsPrevRunning = false;
    std::uintptr_t FPreviouseAppWin = 0;
    std::unique_ptr<TZRKInstanceChannel> FChannel;
    int FChannelWatch = 0; // the control loop's watch on the channel, 0 when none
    std::vector<TZRKOnReceiveData> FDataReceivers;
    int FChannelTimeout = 10000;
    int FCheckHeight = 13, FCheckWidth = 13;
    bool FZRKOnly = false, FUseXPThemes = true, FManifest = true, FThemeUseColorProperty = true;
    TZRKThemeMode FGlobalThemeMode = TZRKThemeMode::ttmPlatform;
};

// The process-wide instance: the first application object made is the current one; when
// none exists, the first call makes it.  FreeZRKApplication frees the one made here.
TZRKApplication* ZRKApplication();
TZRKApplication* ZRKApplicationIfExists() noexcept;
void FreeZRKApplication();

} // namespace zrk
