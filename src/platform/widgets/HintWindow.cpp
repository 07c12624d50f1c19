// SPDX-License-Identifier: MIT
#include "platform/widgets/HintWindow.h"

#include "platform/controls/Application.h"
#include "platform/controls/Backend.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/Screen.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"

#include <memory>

namespace zrk {

ZRK_CLASS_IMPL(THintWindow, TPopupWindow, &ComponentFactory<THintWindow>)

String GetShortHint(StringView hint) {
    size_t bar = hint.find(u'|');
    return String(bar == StringView::npos ? hint : hint.substr(0, bar));
}

String GetLongHint(StringView hint) {
    size_t bar = hint.find(u'|');
    return String(bar == StringView::npos ? hint : hint.substr(bar + 1));
}

// ---- the window -------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* owner) : TPopupWindow(owner) {
    FControlStyle.Exclude(TControlStyleFlag::csCaptureMouse);
    SetColor(clInfoBk);
    SetFrame(TPopupFrame::pfSingle);
    // A press anywhere ends a hint and still does what it does.
    SetPassOutsideClick(true);
}

void THintWindow::CreateParams(TCreateParams& p) {
    TPopupWindow::CreateParams(p);
    p.ExStyle |= WS_EX_TRANSPARENT; // the mouse goes through; SDL makes it a tooltip
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, void*) {
    int inner = FrameWidth() + Padding;
    int textMax = std::max(1, maxWidth - 2 * inner);
    TSize t = MeasureControlText(*Font(), hint, DT_NOPREFIX | DT_WORDBREAK, textMax);
    return Rect(0, 0, t.cx + 2 * inner + 2, t.cy + 2 * inner);
}

void THintWindow::ActivateHint(const TRect& rect, const String& hint) {
    SetCaption(hint);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    Invalidate();
    Popup(rect.Left, rect.Top);
}

void THintWindow::Paint() {
    int inner = FrameWidth() + Padding;
    TRect r = ClientRect();
    InflateRect(r, -inner, -inner);
    r.Left += 1;
    DrawControlText(Canvas().Handle(), *Font(), Caption(), r, DT_NOPREFIX | DT_WORDBREAK | DT_LEFT,
                    clInfoText);
}

// ---- the application's hint timing ------------------------------------------------------

namespace {

constexpr std::uintptr_t ShowTimer = 1, HideTimer = 2, ReshowTimer = 3;
// The hint's top edge sits this far below the cursor's hot spot, under the arrow.
constexpr int CursorHeightMargin = 20;

// Forgets controls that die while they own the hint.
class THintSink : public TComponent {
public:
    THintSink() : TComponent(nullptr) {}
    std::function<void(TComponent*)> Freed;

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == TOperation::opRemove && Freed) Freed(c);
    }
};

struct THintState {
    HWND Timer = 0;
    THintSink Sink;
    TControl* Control = nullptr; // the control the pause or the hint belongs to
    TControl* LongHintOf = nullptr;
    std::unique_ptr<THintWindow> Window;
    TRect CursorRect; // screen coordinates, while a hint shows
    bool Showing = false;

    THintState() {
        Sink.Freed = [this](TComponent* c) {
            if (c == Control) {
                StopTimers();
                HideWindow();
                Control = nullptr;
            }
            if (c == LongHintOf) LongHintOf = nullptr;
        };
    }

    HWND TimerWindow() {
        if (!Timer || !IsWindow(Timer))
            Timer = AllocateHWnd([this](TMessage& m) {
                if (m.Msg == WM_TIMER) Tick(m.WParam);
            });
        return Timer;
    }
    void StopTimers() {
        if (!Timer) return;
        KillTimer(Timer, ShowTimer);
        KillTimer(Timer, HideTimer);
        KillTimer(Timer, ReshowTimer);
    }
    void Track(TControl* c) {
        if (Control == c) return;
        if (Control) Control->RemoveFreeNotification(&Sink);
        Control = c;
        if (c) c->FreeNotification(&Sink);
    }
    // The window lives only while a hint shows, so none is left over at exit.
    void HideWindow() {
        Showing = false;
        if (!Window) return;
        if (Window->IsOpen()) Window->CloseUp();
        Window.reset();
    }
    void Cancel() {
        StopTimers();
        HideWindow();
        Track(nullptr);
    }
    void StartPause(int ms) {
        StopTimers();
        SetTimer(TimerWindow(), ShowTimer, UINT(std::max(1, ms)));
    }

    void Tick(std::uintptr_t id) {
        KillTimer(Timer, id);
        switch (id) {
        case ShowTimer:
        case ReshowTimer:
            if (Control) Show(TInputManager::Get().CursorPos());
            break;
        case HideTimer:
            // Hidden by time, it stays hidden until the mouse moves on to another control.
            HideWindow();
            break;
        default:
            break;
        }
    }

    void Show(TPoint cursor) {
        TControl* c = Control;
        if (!c || !Application().ShowHint()) return;
        THintInfo info;
        info.HintControl = c;
        info.HintPos = {cursor.X, cursor.Y + CursorHeightMargin};
        info.HintMaxWidth = Screen().Width();
        info.HintColor = Application().HintColor();
        info.CursorRect = c->ClientRect();
        info.CursorPos = c->ScreenToClient(cursor);
        info.HideTimeout = Application().HintHidePause();
        info.HintStr = GetShortHint(c->Hint());
        bool refused = c->Perform(CM_HINTSHOW, 0, LPARAM(&info)) != 0;
        if (Control != c) return; // the handler moved things on
        if (refused || info.HintStr.empty()) {
            HideWindow();
            return;
        }
        if (!Window) Window = std::make_unique<THintWindow>(nullptr);
        Window->SetColor(info.HintColor);
        TRect r = Window->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
        OffsetRect(r, info.HintPos.X, info.HintPos.Y);
        Window->SetOwnerForm(GetParentForm(c));
        Window->ActivateHint(r, info.HintStr);
        TPoint o = c->ClientToScreen({0, 0});
        CursorRect = info.CursorRect;
        OffsetRect(CursorRect, o.X, o.Y);
        Showing = true;
        if (info.HideTimeout > 0) SetTimer(TimerWindow(), HideTimer, UINT(info.HideTimeout));
        if (info.ReshowTimeout > 0) SetTimer(TimerWindow(), ReshowTimer, UINT(info.ReshowTimeout));
    }

    // The first control up the chain that shows hints; nullptr when there is none.
    static TControl* HintControlOf(TControl* c) {
        while (c && !c->ShowHint()) c = c->Parent();
        return c && !c->Hint().empty() ? c : nullptr;
    }

    void MouseMoved(TControl* under, TPoint screen) {
        UpdateLongHint(under);
        TControl* c = Application().ShowHint() ? HintControlOf(under) : nullptr;
        if (c != Control) {
            bool wasShowing = Showing;
            StopTimers();
            HideWindow();
            Track(c);
            if (c) StartPause(wasShowing ? Application().HintShortPause() : Application().HintPause());
            return;
        }
        if (Showing && !CursorRect.Contains(screen)) {
            // Out of the part the hint was for: the next part gets its own hint soon.
            StopTimers();
            HideWindow();
            StartPause(Application().HintShortPause());
        }
    }

    void UpdateLongHint(TControl* under) {
        if (under == LongHintOf) return;
        if (LongHintOf) LongHintOf->RemoveFreeNotification(&Sink);
        LongHintOf = under;
        if (under) under->FreeNotification(&Sink);
        TControl* c = under;
        while (c && c->Hint().empty()) c = c->Parent();
        Application().SetHint(c ? GetLongHint(c->Hint()) : String());
    }
};

// Never destroyed: the hint window must not outlive the screen and backend at exit.
THintState& State() {
    static THintState* s = new THintState;
    return *s;
}

} // namespace

THintWindow* ShownHintWindow() noexcept {
    auto& s = State();
    return s.Window && s.Window->IsOpen() ? s.Window.get() : nullptr;
}

namespace {

// The hint timing's place in the runtime: it follows the mouse, a press of a button or a key
// ends the hint (before popups see the press, which may swallow it), and the application's
// CancelHint and ActivateHint come here.
class THintHooks final : public TInputFilter, public TMouseMoveObserver, public THintHandler {
public:
    bool MouseDown(TMouseButton, TPoint) override {
        Pressed();
        return false;
    }
    bool KeyDown(Word, TShiftState) override {
        Pressed();
        return false;
    }
    void MouseMoved(TControl* under, TPoint screen) override { State().MouseMoved(under, screen); }
    void CancelHint() override { State().Cancel(); }
    void ActivateHint(TPoint cursorPos) override {
        auto& s = State();
        TWinControl* top = Screen().WindowAtPoint(cursorPos);
        TControl* under =
            top ? top->ControlAtPos(top->ScreenToClient(cursorPos), false, true, true) : nullptr;
        if (top && !under) under = top;
        s.StopTimers();
        s.HideWindow();
        s.Track(THintState::HintControlOf(under));
        s.Show(cursorPos);
    }

private:
    static void Pressed() {
        auto& s = State();
        if (s.Control) s.Cancel();
    }
};

constexpr int HintFilterOrder = TPopupWindow::InputFilterOrder - 1;

// From the moment the program starts (the widgets library is linked whole, so this runs in
// every program using it): hints need no control of this unit to exist first.
const bool GHintHooksInstalled = [] {
    static THintHooks hooks;
    TInputManager::Get().AddInputFilter(&hooks, HintFilterOrder);
    TInputManager::Get().AddMouseMoveObserver(&hooks);
    Application().SetHintHandler(&hooks);
    return true;
}();

} // namespace

} // namespace zrk
