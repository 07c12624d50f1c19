// SPDX-License-Identifier: MIT
#include "platform/controls/Application.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/Unicode.h"

#include <unistd.h>

#include <climits>
#include <thread>

namespace zrk {

TApplication& TApplication::Get() {
    static TApplication a;
    return a;
}

HWND TApplication::Handle() {
    if (!FHandle)
        FHandle = AllocateHWnd([](TMessage& m) {
            if (m.Msg == WM_THEMECHANGED) m.Result = 1;
        });
    return FHandle;
}

void TApplication::RegisterForm(TCustomForm* f) {
    if (!FMainForm) FMainForm = f;
    f->DoCreate();
}

String TApplication::ExeName() const {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    return Utf8ToString(std::string_view(buf, size_t(n)));
}

int TApplication::ModalLevel() const noexcept {
    return Screen().ModalForm() ? 1 : 0;
}

void TApplication::Terminate() {
    FTerminated = true;
    PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception& e) {
    if (auto* ze = dynamic_cast<const Exception*>(&e)) {
        if (ze->Is<EAbort>()) return;
        if (OnException)
            OnException(nullptr, *ze);
        else
            ShowException(*ze);
        return;
    }
    Exception wrapped(Utf8ToString(e.what()));
    if (OnException)
        OnException(nullptr, wrapped);
    else
        ShowException(wrapped);
}

void TApplication::ShowException(const Exception& e) {
    String msg = e.Message();
    if (!msg.empty() && msg.back() != u'.') msg += u'.';
    if (ExceptionBox) {
        ExceptionBox(msg);
        return;
    }
    MessageDlg(msg, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

bool TApplication::ProcessMessage() {
    try {
        if (Backend().PumpEvents()) return true;
        TMsg m;
        if (PeekMessage(m)) {
            if (m.Message == WM_QUIT) {
                FTerminated = true;
                return true;
            }
            DispatchMessage(m);
            return true;
        }
        return TPaintCycle::UpdateAll();
    } catch (const std::exception& e) {
        HandleException(e);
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
            static_cast<TManualClock&>(Clock()).Set(std::max(due, Clock().Milliseconds()));
            return;
        }
        if (Backend().Headless()) {
            Terminate();
            return;
        }
    }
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
        if (due >= 0) wait = std::min(wait, std::max<Int64>(0, due - now));
        Backend().WaitEvents(wait);
    }
}

} // namespace zrk
