// SPDX-License-Identifier: MIT
#include "platform/controls/Form.h"
#include "platform/core/ScopeGuard.h"

#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Application.h"
#include "platform/controls/Backend.h"
#include "platform/controls/ControlCanvas.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace zrk {

// A form starts hidden and in the face colour.
ZRK_CLASS_IMPL_PUBLISHED(TCustomForm, TWinControl, nullptr) {
    // The colour is written to the stream only when IsColorStored allows it, and the default is
    // the face colour set by the constructor.
    P.Prop<&TCustomForm::Color, &TCustomForm::SetColor>(u"Color", ColorType())
        .Default(clBtnFace)
        .Stored<&TCustomForm::IsColorStored>();
    P.Prop<&TCustomForm::Visible, &TCustomForm::SetVisible>(u"Visible").Default(false);
    // ---- published surface ----
    // The outer size is not stored: the client size is, after the border style it depends on.
    P.Prop<&TCustomForm::Width, &TCustomForm::SetWidth>(u"Width").Stored(false);
    P.Prop<&TCustomForm::Height, &TCustomForm::SetHeight>(u"Height").Stored(false);
    // ActiveControl is stored as a reference to a control on the form, and SetActiveControl
    // rejects any control that does not belong to the form.
    P.Prop<&TCustomForm::ActiveControl, &TCustomForm::SetActiveControl>(u"ActiveControl");
    P.Prop<&TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons>(u"BorderIcons", BorderIconsType())
        .Default(BorderIconsDefault);
    P.Prop<&TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle>(u"BorderStyle", FormBorderStyleType())
        .Default(TFormBorderStyle::bsSizeable);
    P.Prop<&TCustomForm::ClientHeight, &TCustomForm::SetClientHeight>(u"ClientHeight");
    P.Prop<&TCustomForm::ClientWidth, &TCustomForm::SetClientWidth>(u"ClientWidth");
    P.Prop<&TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview>(u"KeyPreview").Default(false);
    P.Prop<&TCustomForm::Position, &TCustomForm::SetPosition>(u"Position", PositionType())
        .Default(TPosition::poDesigned);
    // The two close events use their own event type information because their handlers take
    // arguments by reference. The other events use the plain notify type.
    P.Prop<&TCustomForm::OnClose, &TCustomForm::OnClose>(u"OnClose", CloseEventType());
    P.Prop<&TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery>(u"OnCloseQuery", CloseQueryEventType());
    P.Prop<&TCustomForm::OnCreate, &TCustomForm::OnCreate>(u"OnCreate");
    P.Prop<&TCustomForm::OnDestroy, &TCustomForm::OnDestroy>(u"OnDestroy");
    P.Prop<&TCustomForm::OnShow, &TCustomForm::OnShow>(u"OnShow");
    P.Prop<&TCustomForm::OnHide, &TCustomForm::OnHide>(u"OnHide");
    P.Prop<&TCustomForm::OnActivate, &TCustomForm::OnActivate>(u"OnActivate");
    P.Prop<&TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate>(u"OnDeactivate");
}
// TForm is registered with a factory so that form streams can create it. It publishes only Caption
// on top of TCustomForm.
ZRK_CLASS_IMPL_PUBLISHED(TForm, TCustomForm, &ComponentFactory<TForm>) {
    P.Prop<&TForm::Caption, &TForm::SetCaption>(u"Caption");
}

// A form accepts child controls, starts hidden with a default size of 320 by 240 at the origin,
// and adds itself to the Screen's form list.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    FControlStyle.Include(TControlStyleFlag::csAcceptsControls);
    SetVisibleSilently(false);
    SetColor(clBtnFace);
    // A form has no parent to take a font from: it keeps the default font as its own.
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    Screen().AddForm(this);
}

// OnDestroy runs first, while the children still exist. Focus inside the form is reported to the
// input manager before the components are destroyed. The Screen, the backend and the paint cycle
// are told last.
TCustomForm::~TCustomForm() {
    OnDestroy(this);
    Destroying();
    if (TInputManager::Get().Focus() && ContainsControl(TInputManager::Get().Focus()))
        TInputManager::Get().ControlDestroying(TInputManager::Get().Focus());
    DestroyComponents();
    FCanvas.reset();
    Screen().RemoveForm(this);
    // The program loses the keyboard with its last active form.
    if (!Screen().ActiveForm()) Application().SetActive(false);
    Backend().WindowDestroyed(this);
    TPaintCycle::TopLevelDestroyed(this);
}

void LoadFormFromData(TCustomForm* form, std::string_view data) {
    ReadForm(data, form);
}

// The canvas is created on first use, and the destructor releases it.
TCanvas& TCustomForm::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TControlCanvas>(this);
    return *FCanvas;
}

void TCustomForm::DoCreate() {
    OnCreate(this);
}

// OnCreate runs after the base Loaded, so it sees every property read from the stream.
void TCustomForm::Loaded() {
    TWinControl::Loaded();
    DoCreate();
}

// The window is recreated because CreateParams derives the style bits from the border style.
// Without a handle, the non-client size is updated directly, and Realign follows because the
// client area changes.
void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == FBorderStyle) return;
    FBorderStyle = v;
    RecreateWnd();
    if (!HandleAllocated()) UpdateNonClient();
    Realign();
}

// WS_CHILD and WS_VISIBLE are removed because a form is a top-level window with no parent window,
// and its visibility goes through VisibleChanged. bsNone gets only WS_POPUP, and every other style
// gets a caption and system menu. bsDialog adds a modal frame, the tool-window styles add
// WS_EX_TOOLWINDOW, and bsSizeToolWin and bsSizeable add a thick frame.
void TCustomForm::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.Style &= ~(WS_CHILD | WS_VISIBLE);
    p.Style |= WS_CLIPCHILDREN;
    switch (FBorderStyle) {
    case TFormBorderStyle::bsNone:
        p.Style |= WS_POPUP;
        break;
    case TFormBorderStyle::bsDialog:
        p.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        p.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
        p.Style |= WS_CAPTION | WS_SYSMENU;
        p.ExStyle |= WS_EX_TOOLWINDOW;
        if (FBorderStyle == TFormBorderStyle::bsSizeToolWin) p.Style |= WS_THICKFRAME;
        break;
    case TFormBorderStyle::bsSingle:
        p.Style |= WS_CAPTION | WS_SYSMENU;
        break;
    case TFormBorderStyle::bsSizeable:
        p.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        break;
    }
    p.WndParent = 0;
}

void TCustomForm::DefaultHandler(TMessage& m) {
    if (m.Msg == WM_NCCALCSIZE) {
        // The desktop draws the decoration; only its size counts here.
        auto* nc = reinterpret_cast<TNCCalcSizeParams*>(m.LParam);
        // Every style but bsNone loses FrameWidth on each side plus CaptionHeight at the top. For
        // example, with FrameWidth 4 and CaptionHeight 20, a rect of 0,0,320,240 becomes
        // 4,24,316,236.
        if (nc && FBorderStyle != TFormBorderStyle::bsNone) {
            nc->Left += FrameWidth;
            nc->Right -= FrameWidth;
            nc->Top += FrameWidth + CaptionHeight;
            nc->Bottom -= FrameWidth;
        }
        return;
    }
    // Non-client painting is swallowed, so the base handler never draws a frame.
    if (m.Msg == WM_NCPAINT) return;
    TWinControl::DefaultHandler(m);
}

TPoint TCustomForm::ClientOrigin() const {
    TRect c = ClientInWindow();
    return {Left() + c.Left, Top() + c.Top};
}

// The form is placed at most once in its life. For example, a 320 by 240 form on a 0,0,1920,1040
// work area is centred at 800,400. poMainFormCenter and poOwnerFormCenter fall back to the work
// area when there is no such form or when it is this form. Any other position leaves the bounds
// unchanged.
void TCustomForm::PlaceOnScreen() {
    if (FPlaced) return;
    FPlaced = true;
    TRect area = Backend().WorkArea();
    TCustomForm* center = nullptr;
    switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
                  Width(), Height());
        return;
    case TPosition::poMainFormCenter:
        center = Application().MainForm();
        break;
    case TPosition::poOwnerFormCenter:
        // An owner that is not a form falls back to the main form.
        center = dynamic_cast<TCustomForm*>(Owner());
        if (!center) center = Application().MainForm();
        break;
    default:
        return;
    }
    if (!center || center == this) {
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
                  Width(), Height());
        return;
    }
    SetBounds(center->Left() + (center->Width() - Width()) / 2,
              center->Top() + (center->Height() - Height()) / 2, Width(), Height());
}

// On show, the form is placed before its handle is made, then aligned, raised, shown and
// invalidated, and only then do OnShow and Activate run. On hide, OnHide runs before the
// deactivation.
void TCustomForm::VisibleChanged(bool visible) {
    if (visible) {
        PlaceOnScreen();
        HandleNeeded();
        Realign();
        Screen().BringWindowToTop(this);
        Backend().WindowShown(this);
        TPaintCycle::InvalidateWindow(this);
        DoShow();
        Activate();
    } else {
        DoHide();
        Deactivate();
        Backend().WindowHidden(this);
        Screen().WindowHidden(this);
    }
}

void TCustomForm::DoShow() {
    OnShow(this);
}
void TCustomForm::DoHide() {
    OnHide(this);
}

namespace {
// Set while one form hands the activation to another: the program stays active meanwhile.
bool GSwitchingForms = false;
} // namespace

// The previous form is deactivated with GSwitchingForms set, so the application does not go
// inactive during the switch. The guard restores the outer value even if Deactivate throws. A
// stored ActiveControl that cannot take the focus leaves the focus where it is.
void TCustomForm::Activate() {
    if (!Visible()) return;
    TCustomForm* old = Screen().ActiveForm();
    if (old == this && FActive) return;
    if (old && old != this) {
        const bool outer = GSwitchingForms;
        GSwitchingForms = true;
        TScopeGuard switched([outer] { GSwitchingForms = outer; });
        old->Deactivate();
    }
    FActive = true;
    Screen().SetActiveForm(this);
    Application().SetActive(true);
    Perform(CM_ACTIVATE);
    OnActivate(this);
    if (FActiveControl && FActiveControl->CanFocus())
        FocusControl(FActiveControl);
    else if (!FActiveControl) {
        TInputManager::Get().SetFocus(this);
        SelectFirst();
    }
}

// The focus is cleared only when it lies in this form. The application goes inactive only when no
// switch is under way and no form is left active.
void TCustomForm::Deactivate() {
    if (!FActive) return;
    FActive = false;
    Perform(CM_DEACTIVATE);
    OnDeactivate(this);
    TWinControl* f = TInputManager::Get().Focus();
    if (f && (f == this || ContainsControl(f))) TInputManager::Get().SetFocus(nullptr);
    if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
    if (!GSwitchingForms && !Screen().ActiveForm()) Application().SetActive(false);
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    Activate();
    TInputManager::Get().SetFocus(this);
}

// Passing nullptr forgets the active control without moving the focus. While the form is active
// and visible, the focus moves at once and throws if it cannot. Otherwise the control is
// remembered for the next Activate.
void TCustomForm::SetActiveControl(TWinControl* c) {
    if (c == FActiveControl) return;
    if (c && (c == this || !ContainsControl(c)))
        throw EInvalidOperation(u"Invalid control: the active control must belong to the form");
    if (!c) {
        FActiveControl = nullptr;
        return;
    }
    if (FActive && Visible()) {
        if (!c->CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
        FocusControl(c);
    } else {
        FActiveControl = c;
    }
}

// An inactive form only remembers the control, and a visible one then activates, which focuses the
// control through the remembered value.
void TCustomForm::FocusControl(TWinControl* c) {
    if (!FActive) {
        FActiveControl = c;
        if (Visible()) Activate();
        return;
    }
    if (!c->CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    TInputManager::Get().SetFocus(c);
}

namespace {
// IsParentOf also returns true when c is the ancestor itself.
bool IsParentOf(const TControl* ancestor, const TControl* c) {
    for (; c; c = c->Parent())
        if (c == ancestor) return true;
    return false;
}
} // namespace

// ActiveControl is updated even when the focused control is unchanged. For example, moving from
// Edit1 to Edit2 inside Panel1 makes Panel1 the common parent: Edit1 gets CM_EXIT, Edit2 gets
// CM_ENTER, and Panel1 gets neither. The form itself never receives CM_ENTER or CM_EXIT.
void TCustomForm::SetFocusedControl(TWinControl* c) {
    if (c == this) c = nullptr;
    FActiveControl = c;
    if (c == FFocusedControl) return;
    // CM_EXIT from the old control up to the common parent, then CM_ENTER from below the
    // common parent down to the new control.
    TWinControl* old = FFocusedControl;
    FFocusedControl = c;
    TWinControl* common = nullptr;
    if (old && c)
        for (TWinControl* p = old; p; p = p->Parent())
            if (IsParentOf(p, c)) {
                common = p;
                break;
            }
    for (TWinControl* p = old; p && p != common && p != this; p = p->Parent()) {
        p->Perform(CM_EXIT);
        if (FFocusedControl != c) return; // an exit handler moved the focus
    }
    // The chain is collected from the new control upward and sent in reverse, so the outer
    // controls are entered first.
    std::vector<TWinControl*> chain;
    for (TWinControl* p = c; p && p != common && p != this; p = p->Parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Perform(CM_ENTER);
        if (FFocusedControl != c) return;
    }
    // CM_FOCUSCHANGED is sent only when no exit or enter handler moved the focus elsewhere.
    Perform(CM_FOCUSCHANGED, 0, LPARAM(c));
}

void TCustomForm::FocusLost(TWinControl* c) {
    ControlRemoved(c);
}

// The parent of a control that goes away while focused still counts as entered, so it gets
// its CM_EXIT when the focus moves on.
void TCustomForm::ControlRemoved(TControl* c) {
    if (FFocusedControl && IsParentOf(c, FFocusedControl))
        FFocusedControl = c->Parent() != this ? c->Parent() : nullptr;
    // An active control inside the removed subtree is forgotten.
    if (FActiveControl && IsParentOf(c, FActiveControl)) FActiveControl = nullptr;
}

// The form may close unless OnCloseQuery sets the flag to false.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

// A modal form only sets mrCancel here, and the loop in ShowModal then runs the close query and
// OnClose. The main form defaults to caFree, and any action but caNone hides it and ends the
// application.
void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (Application().MainForm() == this) action = caFree;
    OnClose(this, action);
    if (action == caNone) return;
    if (Application().MainForm() == this) {
        Hide();
        Application().Terminate();
        return;
    }
    if (action == caHide || action == caMinimize)
        Hide();
    else if (action == caFree)
        Release();
}

// The form is hidden now but deleted later, when the posted CM_RELEASE arrives, so the handler
// that called Release can still return through the form.
void TCustomForm::Release() {
    Hide();
    PostMessage(Handle(), CM_RELEASE);
}

// The loop handles one message per round until a result is set or the application terminates, and
// termination without a result gives mrCancel. A refused close query or caNone resets the result
// to mrNone and keeps the form open. FModal is false only while the query and OnClose run.
TModalResult TCustomForm::ShowModal() {
    if (Visible() || FModal) throw EInvalidOperation(u"Cannot make a visible window modal");
    TCustomForm* previous = Screen().ActiveForm();
    // A dialog opened by a click would otherwise leave the mouse with the clicked control,
    // and the dialog's first click would go there.
    if (TControl* capture = TInputManager::Get().Capture()) {
        capture->Perform(WM_CANCELMODE);
        TInputManager::Get().ReleaseCapture();
    }
    FModal = true;
    FModalResult = mrNone;
    Screen().PushModal(this);
    TModalLoopScope loop;
    const auto leave = [this] {
        FModal = false;
        Screen().PopModal(this);
        Hide();
    };
    {
        // Leaves the modal state when the loop throws; the normal way out runs it below, where
        // a failure may still be reported.
        TScopeGuard onError([&]() noexcept {
            try {
                leave();
            } catch (...) { // the exception already on its way is the one to report
            }
        });
        // Showing the form raises VisibleChanged, which activates the form over the form that was
        // active before.
        Show();
        for (;;) {
            Application().HandleMessage();
            if (Application().Terminated()) {
                if (FModalResult == mrNone) FModalResult = mrCancel;
                break;
            }
            if (FModalResult != mrNone) {
                // The close query may refuse; then the loop goes on.
                FModal = false;
                bool ok = CloseQuery();
                TCloseAction action = caHide;
                if (ok) OnClose(this, action);
                FModal = true;
                if (!ok || action == caNone) {
                    FModalResult = mrNone;
                    continue;
                }
                break;
            }
        }
        onError.Dismiss();
    }
    // On the normal way out, leave runs outside the guard, so an exception it raises reaches the
    // caller. The previous form is then reactivated if it is still visible.
    leave();
    if (previous && previous != this && previous->Visible()) previous->Activate();
    return FModalResult;
}

// WM_CLOSE and CM_RELEASE return without calling the base, because CM_RELEASE deletes the form and
// no member may be used after that.
void TCustomForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_VISIBLECHANGED:
        VisibleChanged(m.WParam != 0);
        break;
    case CM_TEXTCHANGED:
        Backend().WindowTextChanged(this);
        break;
    case WM_MOVE:
        Backend().WindowMoved(this);
        break;
    case WM_SIZE:
        // A resize also invalidates the whole window, so the new area gets painted.
        Backend().WindowMoved(this);
        TPaintCycle::InvalidateWindow(this);
        break;
    case WM_CLOSE:
        Close();
        return;
    case CM_RELEASE:
        delete this;
        return;
    case CM_DIALOGKEY: {
        Word key = Word(m.WParam);
        TShiftState shift = TInputManager::Get().ShiftState();
        // Tab without Ctrl or Alt moves among all the form's controls, backward with Shift. The
        // arrow keys move only among the siblings of the active control, forward for right and
        // down. A Result of 1 marks the key as handled.
        if (key == VK_TAB && !shift.Contains(TShiftStateFlag::ssCtrl) &&
            !shift.Contains(TShiftStateFlag::ssAlt)) {
            SelectNext(FActiveControl, !shift.Contains(TShiftStateFlag::ssShift), true);
            m.Result = 1;
            return;
        }
        if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && FActiveControl &&
            FActiveControl->Parent()) {
            FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
            m.Result = 1;
            return;
        }
        break;
    }
    default:
        break;
    }
    TWinControl::WndProc(m);
}

} // namespace zrk
