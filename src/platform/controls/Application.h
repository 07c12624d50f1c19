// SPDX-License-Identifier: MIT
// The application object: the message loop, the main form, termination, the hint settings
// and the reporting of exceptions that escape a handler (shown by the installed exception
// display, a message box once the dialogs are linked in; the loop goes on).
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Color.h"

#include <functional>
#include <vector>

namespace zrk {

using TExceptionEvent = TEvent<TObject*, const Exception&>;

// What shows the hints (the hint window's unit installs one); without it there are none.
class THintHandler {
public:
    virtual ~THintHandler() = default;
    virtual void CancelHint() = 0;
    // The hint of the control under a screen point, now.
    virtual void ActivateHint(TPoint cursorPos) = 0;
};

class TApplication {
public:
    static TApplication& Get();
    // The application object once its message loop has handled a step, else nullptr: layers
    // above use it to tell whether a control loop serves the program.
    static TApplication* LoopInstance() noexcept;

    // Runs the loop until Terminate or the main form closes.
    void Run();
    // Handles everything pending (re-entrant), without waiting.
    void ProcessMessages();
    // Handles one message or, when none is pending, idles until something arrives.
    void HandleMessage();
    // One step: backend events, one posted message or a paint pass.  False when idle.
    bool ProcessMessage();
    void Terminate();
    bool Terminated() const noexcept { return FTerminated; }
    void ResetTerminated() noexcept { FTerminated = false; }

    TCustomForm* MainForm() const noexcept { return FMainForm; }
    void SetMainForm(TCustomForm* f) noexcept { FMainForm = f; }
    // The first form created this way becomes the main form.
    template <class T> T* CreateForm() {
        T* f = new T(nullptr);
        RegisterForm(f);
        return f;
    }
    void RegisterForm(TCustomForm* f);
    const String& Title() const noexcept { return FTitle; }
    void SetTitle(const String& v) noexcept { FTitle = v; }
    String ExeName() const;
    HWND Handle();

    // Whether a form of the program has the keyboard.  Forms and the backend report the
    // changes; OnActivate and OnDeactivate follow each real change.
    bool Active() const noexcept { return FActive; }
    void SetActive(bool v);
    TNotifyEvent OnActivate, OnDeactivate;
    // Nested modal loops running now (modal forms, popup menus, dialogs); each loop
    // brackets itself with ModalStarted and ModalFinished (or a TModalLoopScope).
    int ModalLevel() const noexcept { return FModalLevel; }
    void ModalStarted();
    void ModalFinished();
    TNotifyEvent OnModalBegin, OnModalEnd;
    // A new look or desktop theme: every control of every form and popup gets
    // WM_THEMECHANGED, then the windows are repainted in the next pass.  WM_THEMECHANGED to
    // the application window runs it; a switch of the style engine's look posts one there.
    void ThemeChanged();

    // Exceptions escaping a handler end here.
    void HandleException(const std::exception& e);
    // Shows the message (with a full stop) in ExceptionBox, else in ExceptionDisplay, else
    // on stderr.
    void ShowException(const Exception& e);
    TExceptionEvent OnException;
    // The message box for exceptions; the dialogs' unit installs it.
    std::function<void(const String& text)> ExceptionDisplay;
    // Takes the place of ExceptionDisplay (tests).
    std::function<void(const String& text)> ExceptionBox;

    // Called while idle, innermost loop first; answers true when it did something.  The
    // script runner lives here, so scripts go on inside modal loops.
    std::function<bool()> IdleHook;
    TNotifyEvent OnIdle;
    // Runs when Run's loop has ended, while the forms still exist (final screenshots).
    std::function<void()> AfterRun;

    // Hints: the settings live here, the timing with the installed hint handler.  Times in ms.
    THintHandler* HintHandler() const noexcept { return FHintHandler; }
    void SetHintHandler(THintHandler* handler) noexcept { FHintHandler = handler; }
    void CancelHint();
    // Shows the hint of the control under a screen point now, without the pause.
    void ActivateHint(TPoint cursorPos);
    bool ShowHint() const noexcept { return FShowHint; }
    void SetShowHint(bool v);
    int HintPause() const noexcept { return FHintPause; }
    void SetHintPause(int v) noexcept { FHintPause = v; }
    int HintShortPause() const noexcept { return FHintShortPause; }
    void SetHintShortPause(int v) noexcept { FHintShortPause = v; }
    int HintHidePause() const noexcept { return FHintHidePause; }
    void SetHintHidePause(int v) noexcept { FHintHidePause = v; }
    TColor HintColor() const noexcept { return FHintColor; }
    void SetHintColor(TColor v) noexcept { FHintColor = v; }
    // The long part of the hint under the mouse (for a status bar); OnHint follows a change.
    const String& Hint() const noexcept { return FHint; }
    void SetHint(const String& v);
    TNotifyEvent OnHint;

    // Descriptors served by the loop: `proc` runs inside the loop whenever `fd` is readable
    // (never re-entered while it runs, so it may run a modal loop).  Waiting in the loop
    // wakes for them.  Answers an id for RemoveLoopWatch; an exception from a proc goes to
    // HandleException.
    int AddLoopWatch(int fd, std::function<void()> proc);
    void RemoveLoopWatch(int id);
    // The descriptors to wait on (those whose proc is not running).
    std::vector<int> LoopWatchFds() const;
    // Runs the procs of the readable descriptors without waiting; true when any ran.
    bool ServeLoopWatches();

    // Steps a virtual clock forward by `ms`, delivering due timer ticks at their exact times
    // and handling every message on the way.  With the system clock it pumps for that long.
    void AdvanceTime(Int64 ms);

private:
    TApplication() = default;
    void Idle();
    bool FActive = false;
    int FModalLevel = 0;

    TCustomForm* FMainForm = nullptr;
    String FTitle;
    bool FTerminated = false;
    HWND FHandle = 0;
    int FHintPause = 500, FHintShortPause = 50, FHintHidePause = 2500;
    bool FShowHint = true;
    TColor FHintColor = clInfoBk;
    String FHint;
    THintHandler* FHintHandler = nullptr;
    struct TLoopWatch {
        int Id, Fd;
        std::function<void()> Proc;
        bool Running = false;
    };
    std::vector<TLoopWatch> FWatches;
    int FNextWatchId = 1;
};

inline TApplication& Application() {
    return TApplication::Get();
}

// Counts one nested modal loop for as long as it lives.
class TModalLoopScope {
public:
    TModalLoopScope() { Application().ModalStarted(); }
    ~TModalLoopScope() { Application().ModalFinished(); }
    TModalLoopScope(const TModalLoopScope&) = delete;
    TModalLoopScope& operator=(const TModalLoopScope&) = delete;
};

} // namespace zrk
