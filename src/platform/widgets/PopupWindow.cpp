// SPDX-License-Identifier: MIT
#include "platform/widgets/PopupWindow.h"
#include "platform/core/ScopeGuard.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <vector>

namespace zrk {

ZRK_CLASS_IMPL(TPopupWindow, TCustomControl, &ComponentFactory<TPopupWindow>)

namespace {
// A function-local static list shared by every popup, oldest first: Opened appends to it and
// Closed erases from it, so it holds only popups that are currently open.
std::vector<TPopupWindow*>& Open() {
    static std::vector<TPopupWindow*> open;
    return open;
}

// Open popups see presses first and close when the press is outside them; they close when
// their form loses the activation.
class TPopupHooks final : public TInputFilter, public TActivationObserver {
public:
    // Returning true swallows the press; while no popup is open, PressFilter is never asked.
    bool MouseDown(TMouseButton, TPoint screen) override {
        return TPopupWindow::OpenCount() > 0 && TPopupWindow::PressFilter(screen);
    }
    void FormDeactivated(TCustomForm* form) override { TPopupWindow::FormDeactivated(form); }
};

// Once, when the first popup window is made.
void InstallHooks() {
    // Both statics are initialised once, so the lambda runs only on the first call: the filter and
    // observer are added a single time however many popups are made, and they stay for the
    // program's life.
    static TPopupHooks hooks;
    static const bool installed = [] {
        TInputManager::Get().AddInputFilter(&hooks, TPopupWindow::InputFilterOrder);
        Screen().AddActivationObserver(&hooks);
        return true;
    }();
    (void)installed;
}
} // namespace

TPopupWindow::TPopupWindow(TComponent* owner) : TCustomControl(owner) {
    InstallHooks();
    FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
    FControlStyle.Exclude(TControlStyleFlag::csSetCaption);
    // Starting hidden means the first Popup goes through Show, whose visibility change runs
    // Opened.
    SetVisibleSilently(false);
    SetColor(clWindow);
    SetBounds(0, 0, 100, 100);
}

TPopupWindow::~TPopupWindow() {
    Destroying();
    // A popup freed while open is closed directly through Closed, so DoCloseUp and OnCloseUp never
    // fire.
    if (FIsOpen) {
        // Going away while open closes without an event: the listener may be gone too.
        TInputManager::Get().ControlHiding(this);
        Closed();
    }
    // Dropping the free notifications keeps the form and anchor from notifying a freed popup
    // later.
    SetOwnerForm(nullptr);
    SetAnchorControl(nullptr);
    Backend().WindowDestroyed(this);
    TPaintCycle::TopLevelDestroyed(this);
}

void TPopupWindow::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    // This makes a parentless popup window; the tool-window and topmost styles keep it above other
    // windows.
    p.Style &= ~(WS_CHILD | WS_VISIBLE);
    p.Style |= WS_POPUP | WS_CLIPCHILDREN;
    p.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    p.WndParent = 0;
}

void TPopupWindow::SetOwnerForm(TCustomForm* form) {
    if (form == FOwnerForm) return;
    if (FOwnerForm) FOwnerForm->RemoveFreeNotification(this);
    FOwnerForm = form;
    if (form) form->FreeNotification(this);
}

void TPopupWindow::SetAnchorControl(TControl* control) {
    if (control == FAnchor) return;
    if (FAnchor) FAnchor->RemoveFreeNotification(this);
    FAnchor = control;
    if (control) control->FreeNotification(this);
}

void TPopupWindow::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    if (component == FOwnerForm) FOwnerForm = nullptr;
    // FActualOwner may be the same form as FOwnerForm, so both fields can be cleared by one
    // removal.
    if (component == FActualOwner) {
        FActualOwner = nullptr;
        // The form the popup belongs to is going away; so does the popup's reason to be.
        if (Visible()) CloseUp(TPopupCloseReason::pcrDeactivate);
    }
    if (component == FAnchor) FAnchor = nullptr;
}

void TPopupWindow::SetGrabKeyboard(bool v) {
    if (v == FGrabKeyboard) return;
    FGrabKeyboard = v;
    // While the popup is hidden only the flag changes; Opened applies the grab on the next
    // showing.
    if (!Visible()) return;
    auto& im = TInputManager::Get();
    if (v)
        im.SetKeyboardGrab(this);
    else if (im.KeyboardGrab() == this)
        im.SetKeyboardGrab(nullptr);
}

void TPopupWindow::SetFrame(TPopupFrame v) {
    if (v == FFrame) return;
    FFrame = v;
    Realign();
    Invalidate();
}

int TPopupWindow::FrameWidth() const noexcept {
    switch (FFrame) {
    case TPopupFrame::pfSingle:
        return 1;
    case TPopupFrame::pfRaised:
        return 2;
    default:
        return 0;
    }
}

// With pfRaised (2), a 100x100 client rectangle becomes 96x96 for aligned children.
void TPopupWindow::AdjustClientRect(TRect& rect) {
    int f = FrameWidth();
    InflateRect(rect, -f, -f);
}

void TPopupWindow::Popup(int screenX, int screenY) {
    TRect screen = Backend().ScreenRect();
    // Clamping keeps the window on screen: on a 1920-wide screen a 200-wide popup asked for x=1800
    // gets min(1800, 1720) = 1720. A window wider than the screen ends at screen.Left, because max
    // wins.
    int x = std::max(screen.Left, std::min(screenX, screen.Right - Width()));
    int y = std::max(screen.Top, std::min(screenY, screen.Bottom - Height()));
    SetBounds(x, y, Width(), Height());
    // Already visible: it is only moved and re-registered, so Opened does not run twice.
    if (Visible()) {
        Screen().AddPopup(this);
        Backend().WindowMoved(this);
        TPaintCycle::InvalidateWindow(this);
        return;
    }
    Show();
}

void TPopupWindow::CloseUp(TPopupCloseReason reason) {
    // FClosing stops a re-entrant CloseUp during Hide. FPending carries the reason to the hiding
    // branch of WndProc, and the scope guard clears FClosing even if Hide throws.
    if (!Visible() || FClosing) return;
    FClosing = true;
    FPending = reason;
    TScopeGuard closed([this] { FClosing = false; });
    Hide();
}

void TPopupWindow::Opened() {
    HandleNeeded();
    Realign();
    // The owner is resolved in this order: the set OwnerForm, then the anchor's form, then the
    // form active right now. A separate free notification is needed only when it differs from
    // FOwnerForm, which already has one.
    FActualOwner = FOwnerForm;
    if (!FActualOwner && FAnchor) FActualOwner = GetParentForm(FAnchor);
    if (!FActualOwner) FActualOwner = Screen().ActiveForm();
    if (FActualOwner && FActualOwner != FOwnerForm) FActualOwner->FreeNotification(this);
    FIsOpen = true;
    Open().push_back(this);
    Screen().AddPopup(this);
    if (FGrabKeyboard) TInputManager::Get().SetKeyboardGrab(this);
    Backend().WindowShown(this);
    TPaintCycle::InvalidateWindow(this);
}

void TPopupWindow::Closed() {
    FIsOpen = false;
    std::erase(Open(), this);
    auto& im = TInputManager::Get();
    if (im.KeyboardGrab() == this) {
        // The keyboard goes back to the newest popup that still reads it, if any.
        TWinControl* next = nullptr;
        // Open() is oldest first, so the last match is the newest popup that grabs the keyboard.
        // It is nullptr when none does.
        for (TPopupWindow* p : Open())
            if (p->FGrabKeyboard) next = p;
        im.SetKeyboardGrab(next);
    }
    if (FActualOwner && FActualOwner != FOwnerForm) FActualOwner->RemoveFreeNotification(this);
    FActualOwner = nullptr;
    Backend().WindowHidden(this);
    Screen().WindowHidden(this);
}

void TPopupWindow::DoCloseUp(TPopupCloseReason reason) {
    OnCloseUp(this, reason);
}

void TPopupWindow::DrawFrame(HDC dc) {
    TRect r = ClientRect();
    switch (FFrame) {
    case TPopupFrame::pfSingle:
        FrameRect(dc, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        break;
    case TPopupFrame::pfRaised:
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT);
        break;
    default:
        break;
    }
}

void TPopupWindow::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_VISIBLECHANGED:
        if (HasState(TComponentStateFlag::csDestroying)) break;
        if (m.WParam) {
            if (!FIsOpen) Opened();
            break;
        }
        // Hiding may run twice when a WM_CANCELMODE sent on the way closes the popup
        // first; only the first one closes.
        if (!FIsOpen) return;
        // Closed runs before the base handler. Resetting FPending afterwards makes a later Hide
        // that bypasses CloseUp report pcrClosed.
        Closed();
        FReason = FPending;
        FPending = TPopupCloseReason::pcrClosed;
        TCustomControl::WndProc(m);
        // OnCloseUp fires only after the base handler has processed the hiding.
        DoCloseUp(FReason);
        return;
    case WM_ERASEBKGND:
        TCustomControl::WndProc(m);
        // The background is erased first, so the frame is drawn over it.
        DrawFrame(reinterpret_cast<HDC>(m.WParam));
        return;
    case WM_CANCELMODE:
        // The base handler sees WM_CANCELMODE before the popup closes.
        TCustomControl::WndProc(m);
        CloseUp(TPopupCloseReason::pcrCancelMode);
        return;
    case WM_KEYDOWN:
        // Without a keyboard grab, Escape goes on to the base handler.
        if (m.WParam == VK_ESCAPE && FGrabKeyboard) {
            CloseUp(TPopupCloseReason::pcrEscape);
            return;
        }
        break;
    case WM_MOVE:
    case WM_SIZE:
        if (Visible()) Backend().WindowMoved(this);
        if (m.Msg == WM_SIZE) TPaintCycle::InvalidateWindow(this);
        break;
    default:
        break;
    }
    TCustomControl::WndProc(m);
}

// ---- the open popups --------------------------------------------------------------------

int TPopupWindow::OpenCount() noexcept {
    return int(Open().size());
}

TPopupWindow* TPopupWindow::OpenPopup(int index) {
    // An out-of-range index raises EListError.
    if (index < 0 || index >= OpenCount()) throw EListError(u"List index out of bounds");
    return Open()[size_t(index)];
}

void TPopupWindow::CloseAll(TPopupCloseReason reason) {
    // A close handler may open or close others; work on a copy and skip the gone.
    std::vector<TPopupWindow*> open = Open();
    // Popups are closed newest first. Each entry is checked again against the live list, because
    // an earlier close may already have closed it.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (std::find(Open().begin(), Open().end(), *it) != Open().end()) (*it)->CloseUp(reason);
}

void TPopupWindow::FormDeactivated(TCustomForm* form) {
    std::vector<TPopupWindow*> open = Open();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (std::find(Open().begin(), Open().end(), *it) != Open().end() && (*it)->FActualOwner == form)
            (*it)->CloseUp(TPopupCloseReason::pcrDeactivate);
}

bool TPopupWindow::PressFilter(TPoint screen) {
    bool swallow = false;
    std::vector<TPopupWindow*> open = Open();
    // The walk runs from newest to oldest. Every popup passed before the hit is closed, and the
    // first one containing the press, or whose anchor contains it, stops the walk. The popup that
    // was hit and the older ones stay open.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        TPopupWindow* p = *it;
        if (std::find(Open().begin(), Open().end(), p) == Open().end()) continue;
        // A press inside an older popup or on the anchor goes on to it.
        if (p->BoundsRect().Contains(screen)) return false;
        if (p->FAnchor && p->FAnchor->Visible()) {
            TPoint local = p->FAnchor->ScreenToClient(screen);
            if (Rect(0, 0, p->FAnchor->Width(), p->FAnchor->Height()).Contains(local)) return false;
        }
        // One closed popup without PassOutsideClick is enough to swallow the press.
        if (!p->FPassOutsideClick) swallow = true;
        p->CloseUp(TPopupCloseReason::pcrOutsideClick);
    }
    return swallow;
}

} // namespace zrk
