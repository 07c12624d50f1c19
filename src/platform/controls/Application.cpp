// SPDX-License-Identifier: MIT
#include "platform/controls/Application.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Clock.h"
#include "platform/controls/ControlCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <thread>

namespace zrk {

namespace {

// Set by ProcessMessage and returned by LoopInstance; it stays null until the first
// ProcessMessage.
TApplication* GInstance = nullptr;
// True while a WM_THEMECHANGED is posted but not yet handled; the application window's handler
// clears it.
bool GThemeNoticePosted = false;

// A switch of the look reaches the application window as WM_THEMECHANGED, as a desktop
// theme change would; several switches in a row make one notice.
void PostThemeNotice() noexcept {
    if (GThemeNoticePosted) return;
    try {
        // The flag takes PostMessage's result, so a failed post lets the next switch try again;
        // exceptions are swallowed because this function is noexcept.
        GThemeNoticePosted = PostMessage(Application().Handle(), WM_THEMECHANGED);
    } catch (...) {
    }
}

// The style engine's "paint what lies under this control" (DrawThemeParentBackground):
// `window` carries the handle of a windowed control; `rect` (control client coordinates)
// limits the painting.  The parent paints its background and content shifted under the
// control, as PaintTo does.
bool PaintParentBackground(void* window, HDC dc, const TRect* rect) {
    // The handle comes in as a pointer and is turned back into an HWND to find the control.
    TWinControl* control = FindControl(HWND(reinterpret_cast<std::uintptr_t>(window)));
    if (!control || !control->Parent() || !dc) return false;
    TDcStateSaver saved(dc);
    // With a rect, painting is clipped to it; a null rect leaves the clip as it is.
    if (rect) IntersectClipRect(dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    TPaintCycle::DrawParentBackground(control, dc);
    return true;
}

} // namespace

TApplication& TApplication::Get() {
    static TApplication a;
    // The control layer starts with the application object: from then on themed controls
    // can ask the style engine for their parent's background.
    static const bool hooked = (TStyleServices::SetParentBackgroundProc(&PaintParentBackground),
                                TStyleServices::SetChangeProc(&PostThemeNotice), true);
    (void)hooked;
    return a;
}

TApplication* TApplication::LoopInstance() noexcept {
    return GInstance;
}

int TApplication::AddLoopWatch(int fd, std::function<void()> proc) {
    // A negative descriptor or an empty procedure is refused.
    if (fd < 0 || !proc) throw EInvalidArgument(u"A loop watch needs a descriptor and a procedure");
    int id = FNextWatchId++;
    FWatches.push_back({id, fd, std::move(proc)});
    return id;
}

void TApplication::RemoveLoopWatch(int id) {
    // An unknown id removes nothing.
    std::erase_if(FWatches, [id](const TLoopWatch& w) { return w.Id == id; });
}

std::vector<int> TApplication::LoopWatchFds() const {
    std::vector<int> fds;
    // Watches whose procedure is running are left out, so a nested loop does not call them again.
    for (const auto& w : FWatches)
        if (!w.Running) fds.push_back(w.Fd);
    return fds;
}

bool TApplication::ServeLoopWatches() {
    if (FWatches.empty()) return false;
    std::vector<pollfd> p;
    std::vector<int> ids;
    for (const auto& w : FWatches)
        if (!w.Running) {
            p.push_back({w.Fd, POLLIN, 0});
            ids.push_back(w.Id);
        }
    // poll with a zero timeout only checks readiness; an error or no ready descriptor gives false.
    if (p.empty() || poll(p.data(), nfds_t(p.size()), 0) <= 0) return false;
    bool ran = false;
    for (size_t i = 0; i < p.size(); ++i) {
        // Hang-up and error also wake the procedure, so it can see the descriptor close.
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        // A proc may add or remove watches: look the entry up again each time.
        auto find = [&] {
            return std::find_if(FWatches.begin(), FWatches.end(),
                                [&](const TLoopWatch& w) { return w.Id == ids[i]; });
        };
        auto it = find();
        // Skips a watch removed or started by an earlier procedure in this pass.
        if (it == FWatches.end() || it->Running) continue;
        if (p[i].revents & POLLNVAL) {
            // A closed descriptor would wake every wait: it leaves the watch list.
            FWatches.erase(it);
            continue;
        }
        // The procedure is copied because it may remove its own watch, which destroys the stored
        // function while it runs.
        std::function<void()> proc = it->Proc;
        // Running keeps nested message loops inside the procedure from calling it again; it is
        // cleared afterwards through a fresh lookup, since the iterator may be invalid by then.
        it->Running = true;
        ran = true;
        try {
            proc();
        } catch (const std::exception& e) {
            // Only std::exception is caught; it is reported and the remaining ready watches are
            // still served.
            if (auto w = find(); w != FWatches.end()) w->Running = false;
            HandleException(e);
            continue;
        }
        if (auto w = find(); w != FWatches.end()) w->Running = false;
    }
    return ran;
}

HWND TApplication::Handle() {
    // The hidden window is created on the first call, and its procedure handles only
    // WM_THEMECHANGED.
    if (!FHandle)
        FHandle = AllocateHWnd([this](TMessage& m) {
            if (m.Msg != WM_THEMECHANGED) return;
            // Cleared before the redraw, so a switch made during ThemeChanged posts a new notice.
            GThemeNoticePosted = false;
            ThemeChanged();
            m.Result = 1;
        });
    return FHandle;
}

namespace {
void ThemeChangedTree(TControl* c) {
    c->Perform(WM_THEMECHANGED);
    if (auto* w = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < w->ControlCount(); ++i) ThemeChangedTree(w->Controls(i));
}
} // namespace

void TApplication::ThemeChanged() {
    // Top windows come first, then forms not already listed, so no window is notified twice.
    std::vector<TWinControl*> tops(Screen().TopWindows());
    for (int i = 0; i < Screen().FormCount(); ++i)
        if (std::find(tops.begin(), tops.end(), Screen().Forms(i)) == tops.end())
            tops.push_back(Screen().Forms(i));
    for (TWinControl* top : tops) {
        // Each control in the tree gets WM_THEMECHANGED, parents before children, and then the
        // whole window is invalidated.
        ThemeChangedTree(top);
        TPaintCycle::InvalidateWindow(top);
    }
}

void TApplication::SetActive(bool v) {
    if (v == FActive) return;
    FActive = v;
    if (v)
        OnActivate(nullptr);
    else
        OnDeactivate(nullptr);
}

void TApplication::ModalStarted() {
    ++FModalLevel;
    OnModalBegin(nullptr);
}

void TApplication::ModalFinished() {
    // The level never drops below zero, but OnModalEnd fires on every call.
    if (FModalLevel > 0) --FModalLevel;
    OnModalEnd(nullptr);
}

void TApplication::RegisterForm(TCustomForm* f) {
    // The first form registered becomes the main form.
    if (!FMainForm) FMainForm = f;
    f->DoCreate();
}

String TApplication::ExeName() const {
    char buf[4096];
    // readlink does not null-terminate, so the returned length is used; a failure gives an empty
    // name.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    return Utf8ToString(std::string_view(buf, size_t(n)));
}

void TApplication::Terminate() {
    FTerminated = true;
    // The flag is set at once, and WM_QUIT is also posted so ProcessMessage sees the quit.
    PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& e) {
    if (auto* ze = dynamic_cast<const Exception*>(&e)) {
        // EAbort is ignored silently.
        if (ze->Is<EAbort>()) return;
        if (OnException)
            OnException(nullptr, *ze);
        else
            ShowException(*ze);
        return;
    }
    // Other exceptions are wrapped, taking their what() text as UTF-8.
    Exception wrapped(Utf8ToString(e.what()));
    if (OnException)
        OnException(nullptr, wrapped);
    else
        ShowException(wrapped);
}

void TApplication::ShowException(const Exception& e) {
    String msg = e.Message();
    // Adds a final period, so "File not found" becomes "File not found."; an empty message stays
    // empty.
    if (!msg.empty() && msg.back() != u'.') msg += u'.';
    // ExceptionBox is preferred, then ExceptionDisplay, then stderr.
    if (ExceptionBox) {
        ExceptionBox(msg);
        return;
    }
    if (ExceptionDisplay) {
        ExceptionDisplay(msg);
        return;
    }
    std::fprintf(stderr, "%s\n", ToUtf8(msg).c_str());
}

void TApplication::CancelHint() {
    if (FHintHandler) FHintHandler->CancelHint();
}

void TApplication::ActivateHint(TPoint cursorPos) {
    if (FHintHandler) FHintHandler->ActivateHint(cursorPos);
}

void TApplication::SetShowHint(bool v) {
    if (v == FShowHint) return;
    FShowHint = v;
    if (!v) CancelHint();
}

void TApplication::SetHint(const String& v) {
    if (v == FHint) return;
    FHint = v;
    OnHint(nullptr);
}

bool TApplication::ProcessMessage() {
    // Handles at most one source per call: backend events, then loop watches, then one posted
    // message, then painting. False means there was nothing to do.
    GInstance = this;
    try {
        if (Backend().PumpEvents()) return true;
        if (ServeLoopWatches()) return true;
        TMsg m;
        if (PeekMessage(m)) {
            // WM_QUIT is consumed without being dispatched.
            if (m.Message == WM_QUIT) {
                FTerminated = true;
                return true;
            }
            DispatchMessage(m);
            return true;
        }
        // What was drawn outside paint through control canvases is handed over first.
        TControlCanvas::FreeDeviceContexts();
        return TPaintCycle::UpdateAll();
    } catch (const std::exception& e) {
        HandleException(e);
        // A caught exception counts as work, so ProcessMessages keeps looping.
        return true;
    }
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::Idle() {
    try {
        OnIdle(nullptr);
        // An IdleHook returning true skips the wait.
        if (IdleHook && IdleHook()) return;
    } catch (const std::exception& e) {
        HandleException(e);
        return;
    }
    Int64 due = NextTimerDue();
    if (Clock().IsVirtual()) {
        // Virtual time only moves when asked; without a source of events there is nothing
        // left to wait for.
        if (due >= 0 && Backend().Headless()) {
            // With a virtual clock and no backend, the clock jumps straight to the next timer; max
            // keeps it from moving backward.
            static_cast<TManualClock&>(Clock()).Set(std::max(due, Clock().Milliseconds()));
            return;
        }
        if (Backend().Headless()) {
            // Virtual, headless and with no timer left, nothing can happen any more, so the loop
            // ends.
            Terminate();
            return;
        }
    }
    // A negative due means no timer, and -1 is passed; otherwise due 1500 at 1200 waits 300, and
    // an overdue timer waits 0.
    Int64 timeout = due < 0 ? -1 : std::max<Int64>(0, due - Clock().Milliseconds());
    Backend().WaitEvents(timeout);
}

void TApplication::HandleMessage() {
    if (!ProcessMessage()) Idle();
}

void TApplication::Run() {
    if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
    while (!FTerminated) {
        HandleMessage();
        // Once the main form is hidden, the loop ends.
        if (FMainForm && !FMainForm->Visible() && !FTerminated) Terminate();
    }
    if (AfterRun) AfterRun();
}

void TApplication::AdvanceTime(Int64 ms) {
    if (Clock().IsVirtual()) {
        auto& clock = static_cast<TManualClock&>(Clock());
        Int64 end = clock.Milliseconds() + ms;
        for (;;) {
            ProcessMessages();
            Int64 due = NextTimerDue();
            // The virtual clock steps from timer to timer within the window: from 0 with ms = 100
            // and timers at 30 and 70, it is set to 30, then 70, then 100, with messages processed
            // at each step.
            if (due < 0 || due > end || FTerminated) break;
            clock.Set(std::max(due, clock.Milliseconds()));
        }
        clock.Set(std::max(end, clock.Milliseconds()));
        ProcessMessages();
        return;
    }
    Int64 end = Clock().Milliseconds() + ms;
    for (;;) {
        ProcessMessages();
        Int64 now = Clock().Milliseconds();
        if (now >= end || FTerminated) break;
        Int64 due = NextTimerDue();
        Int64 wait = end - now;
        // Real time waits for the remaining time, or less if a timer falls due sooner.
        if (due >= 0) wait = std::min(wait, std::max<Int64>(0, due - now));
        Backend().WaitEvents(wait);
    }
}

} // namespace zrk
