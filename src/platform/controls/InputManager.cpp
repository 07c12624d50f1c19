// SPDX-License-Identifier: MIT
#include "platform/controls/InputManager.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/Screen.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdlib>

namespace zrk {

// A function-local static, so one manager serves the whole process; it is built on the first call,
// and C++ makes that first construction happen once even if threads race.
TInputManager& TInputManager::Get() {
    static TInputManager m;
    return m;
}

// The three hooks, the filters and the observers are moved out, the object is reassigned from a
// fresh default and they are moved back. Every other field returns to its default: keys, lock
// toggles, focus, capture, hover, grab, tracker, IME and sizing state, and the double-click
// memory.
void TInputManager::Reset() noexcept {
    auto at = std::move(WindowAtPoint);
    auto active = std::move(ActiveWindow);
    auto accepts = std::move(AcceptsInput);
    auto filters = std::move(FFilters);
    auto observers = std::move(FMoveObservers);
    *this = TInputManager();
    WindowAtPoint = std::move(at);
    ActiveWindow = std::move(active);
    AcceptsInput = std::move(accepts);
    FFilters = std::move(filters);
    FMoveObservers = std::move(observers);
}

// Removing first keeps a filter once and lets a second add change its order. It is inserted before
// the first entry with a greater order, so equal orders keep their add order: with orders 0, 5, 5,
// 10, another 5 lands after both 5s and before the 10.
void TInputManager::AddInputFilter(TInputFilter* filter, int order) {
    if (!filter) throw EInvalidArgument(u"No input filter to add");
    RemoveInputFilter(filter);
    auto at = std::find_if(FFilters.begin(), FFilters.end(),
                           [order](const TFilterEntry& e) { return e.Order > order; });
    FFilters.insert(at, {filter, order});
}

void TInputManager::RemoveInputFilter(TInputFilter* filter) noexcept {
    // Removes every entry for `filter`; a filter that is not there is a no-op.
    std::erase_if(FFilters, [filter](const TFilterEntry& e) { return e.Filter == filter; });
}

void TInputManager::AddMouseMoveObserver(TMouseMoveObserver* observer) {
    // A duplicate is ignored, so each observer hears each move once.
    if (!observer) throw EInvalidArgument(u"No mouse move observer to add");
    if (std::find(FMoveObservers.begin(), FMoveObservers.end(), observer) == FMoveObservers.end())
        FMoveObservers.push_back(observer);
}

void TInputManager::RemoveMouseMoveObserver(TMouseMoveObserver* observer) noexcept {
    std::erase(FMoveObservers, observer);
}

// Every filter sees the press, in order, until one swallows it.  A filter may add or remove
// filters (a popup opening or closing): the walk goes over a copy and skips the removed.
bool TInputManager::FilterMouseDown(TMouseButton button, TPoint screen) {
    // Filters added during the walk are not in the copy and first see the next press.
    if (FFilters.empty()) return false;
    std::vector<TFilterEntry> filters = FFilters;
    for (const TFilterEntry& e : filters) {
        if (std::none_of(FFilters.begin(), FFilters.end(),
                         [&](const TFilterEntry& f) { return f.Filter == e.Filter; }))
            continue;
        if (e.Filter->MouseDown(button, screen)) return true;
    }
    return false;
}

// Same walk as FilterMouseDown; the shift state is rebuilt from FKeys for each filter, so it
// already includes this key.
bool TInputManager::FilterKeyDown(Word vk) {
    if (FFilters.empty()) return false;
    std::vector<TFilterEntry> filters = FFilters;
    for (const TFilterEntry& e : filters) {
        if (std::none_of(FFilters.begin(), FFilters.end(),
                         [&](const TFilterEntry& f) { return f.Filter == e.Filter; }))
            continue;
        if (e.Filter->KeyDown(vk, ShiftState())) return true;
    }
    return false;
}

// Built only from the keys and buttons injected here, not from the operating system.
TShiftState TInputManager::ShiftState() const noexcept {
    TShiftState s;
    if (FKeys[VK_SHIFT]) s.Include(TShiftStateFlag::ssShift);
    if (FKeys[VK_CONTROL]) s.Include(TShiftStateFlag::ssCtrl);
    if (FKeys[VK_MENU]) s.Include(TShiftStateFlag::ssAlt);
    if (FKeys[VK_LBUTTON]) s.Include(TShiftStateFlag::ssLeft);
    if (FKeys[VK_RBUTTON]) s.Include(TShiftStateFlag::ssRight);
    if (FKeys[VK_MBUTTON]) s.Include(TShiftStateFlag::ssMiddle);
    return s;
}

// Only these five MK_ flags are produced; Alt has no flag here.
UINT TInputManager::MouseKeys() const noexcept {
    UINT k = 0;
    if (FKeys[VK_LBUTTON]) k |= MK_LBUTTON;
    if (FKeys[VK_RBUTTON]) k |= MK_RBUTTON;
    if (FKeys[VK_MBUTTON]) k |= MK_MBUTTON;
    if (FKeys[VK_SHIFT]) k |= MK_SHIFT;
    if (FKeys[VK_CONTROL]) k |= MK_CONTROL;
    return k;
}

// Bit 15 set makes the short negative: Caps Lock held and on gives 0x8001. Codes above 255 lie
// outside the tables and answer 0.
short TInputManager::GetKeyState(Word vk) const noexcept {
    if (vk > 255) return 0;
    return short((FKeys[vk] ? 0x8000 : 0) | (FToggled[vk] ? 1 : 0));
}

void TInputManager::SetLockState(Word vk, bool on) noexcept {
    // Lets a backend align lock state with the real keyboard without sending a key; codes above
    // 255 are ignored.
    if (vk <= 255) FToggled[vk] = on;
}

// ---- mouse ------------------------------------------------------------------------------

TControl* TInputManager::TargetAt(TPoint screen) const {
    // Without an installed WindowAtPoint nothing can be targeted. AcceptsInput may veto the top
    // window, which makes the point give nullptr even though a window lies there.
    if (!WindowAtPoint) return nullptr;
    TWinControl* top = WindowAtPoint(screen);
    if (!top || (AcceptsInput && !AcceptsInput(top))) return nullptr;
    // ControlAtPos takes client coordinates of the top window; when it finds nothing, the top
    // window itself is the target.
    TControl* c = top->ControlAtPos(top->ScreenToClient(screen), false, true, true);
    return c ? c : top;
}

namespace {
// HTLEFT through HTBOTTOMRIGHT is the contiguous run of Win32 border hit codes, so one range test
// covers all eight edges and corners.
bool IsSizingHit(int hit) {
    return hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT);
}

// HTCAPTION and any non-border code give crDefault, so CursorFor goes on to the control's own
// Cursor.
TCursor SizingCursor(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return crSizeWE;
    case HTTOP:
    case HTBOTTOM:
        return crSizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return crSizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return crSizeNESW;
    default:
        return crDefault;
    }
}
} // namespace

// The cursor of the control under the mouse (or its nearest parent that names one), unless
// the screen forces its own.
TCursor TInputManager::CursorFor(TControl* target) {
    // Only a windowed child is hit-tested, at FCursor (the last mouse position), so an edge shows
    // a sizing arrow; the parent walk then runs only while the cursor is still crDefault.
    TCursor cursor = Screen().Cursor();
    if (cursor == crDefault)
        if (auto* w = dynamic_cast<TWinControl*>(target); w && w->Parent())
            cursor = SizingCursor(int(w->Perform(WM_NCHITTEST, 0, MakeLParam(FCursor.X, FCursor.Y))));
    for (TControl* c = target; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
    return cursor;
}

void TInputManager::UpdateCursor() {
    // The backend is touched only when the cursor actually changes.
    TCursor cursor = CursorFor(FHover);
    if (cursor != Backend().CurrentCursor()) Backend().SetCursor(cursor);
}

void TInputManager::UpdateHover(TControl* target) {
    // The cursor is switched before the leave and enter messages. FHover already names the new
    // control while the old one handles CM_MOUSELEAVE; if that handler changes the hover
    // (releasing capture, or a destroy clearing FHover), the FHover == target check skips the
    // now-stale CM_MOUSEENTER.
    if (target == FHover) return;
    TCursor cursor = CursorFor(target);
    if (cursor != Backend().CurrentCursor()) Backend().SetCursor(cursor);
    TControl* old = FHover;
    FHover = target;
    if (old) old->Perform(CM_MOUSELEAVE, 0, LPARAM(old));
    if (FHover == target && target) target->Perform(CM_MOUSEENTER, 0, LPARAM(target));
}

void TInputManager::SendMouse(TControl* c, UINT msg, TPoint screen, WPARAM extra) {
    // WParam carries the MK_ flags plus `extra`; LParam packs the point in the receiver's client
    // coordinates.
    TPoint p = c->ScreenToClient(screen);
    c->Perform(msg, MouseKeys() | extra, MakeLParam(p.X, p.Y));
}

// Child controls whose hit test answers HTCAPTION or a sizing code are moved or sized by
// the platform itself, as on the desktop; they get WM_MOVE and WM_SIZE on the way.
bool TInputManager::StartSizing(TControl* target, TPoint screen) {
    // Only windowed children qualify; the hit test gets screen coordinates. On a sizing hit the
    // start point and bounds are recorded, the control takes capture and hears WM_ENTERSIZEMOVE
    // with the hit code in WParam, and the press itself is never sent.
    auto* w = dynamic_cast<TWinControl*>(target);
    if (!w || !w->Parent()) return false;
    int hit = int(w->Perform(WM_NCHITTEST, 0, MakeLParam(screen.X, screen.Y)));
    if (!IsSizingHit(hit)) return false;
    FSizing = w;
    FSizingHit = hit;
    FSizingStart = screen;
    FSizingBounds = w->BoundsRect();
    SetCapture(w);
    // The hit test only answers codes (it also runs on hover); the press is told apart here.
    w->Perform(WM_ENTERSIZEMOVE, WPARAM(hit), 0);
    return true;
}

void TInputManager::TrackSizing(TPoint screen) {
    // Offsets are measured from the press, not from the last move, and applied to the bounds saved
    // at the press. Each dragged edge stops at the opposite one: Left 10, Right 50, dragging the
    // left edge by +60 gives Left = min(70, 50) = 50, a width of zero.
    int dx = screen.X - FSizingStart.X, dy = screen.Y - FSizingStart.Y;
    TRect b = FSizingBounds;
    int h = FSizingHit;
    if (h == HTCAPTION) {
        OffsetRect(b, dx, dy);
    } else {
        if (h == HTLEFT || h == HTTOPLEFT || h == HTBOTTOMLEFT) b.Left = std::min(b.Left + dx, b.Right);
        if (h == HTRIGHT || h == HTTOPRIGHT || h == HTBOTTOMRIGHT) b.Right = std::max(b.Right + dx, b.Left);
        if (h == HTTOP || h == HTTOPLEFT || h == HTTOPRIGHT) b.Top = std::min(b.Top + dy, b.Bottom);
        if (h == HTBOTTOM || h == HTBOTTOMLEFT || h == HTBOTTOMRIGHT)
            b.Bottom = std::max(b.Bottom + dy, b.Top);
    }
    FSizing->SetBoundsRect(b);
}

void TInputManager::MouseMove(TPoint screen) {
    // FCursor is updated even when the tracker eats the move, so CursorPos and later hit tests
    // stay current. Priority is tracker, then sizing, then normal delivery.
    FCursor = screen;
    if (FTracker && FTracker->MouseMove(screen)) return;
    if (FSizing) {
        TrackSizing(screen);
        return;
    }
    TControl* under = TargetAt(screen);
    // Hover follows the cursor even while captured; the capture holder still receives every move.
    UpdateHover(under);
    TControl* to = FCapture ? FCapture : under;
    if (to) SendMouse(to, WM_MOUSEMOVE, screen);
    if (FMoveObservers.empty()) return;
    // The move may have changed what lies under the cursor.
    TControl* now = FCapture ? nullptr : TargetAt(screen);
    // Walked over a copy so observers may register or unregister others; removed ones are skipped,
    // added ones first hear the next move.
    std::vector<TMouseMoveObserver*> observers = FMoveObservers;
    for (TMouseMoveObserver* o : observers)
        if (std::find(FMoveObservers.begin(), FMoveObservers.end(), o) != FMoveObservers.end())
            o->MouseMoved(now, screen);
}

// A press on a form that is not the active one first asks the control under it (and up its
// parent chain) whether the form activates and whether the press goes on; true: eaten.
bool TInputManager::MouseActivate(TControl* target, UINT press, TPoint screen) {
    // Active forms and targets with no parent form skip the exchange. Graphic controls and
    // top-level windows report HTCLIENT. WParam is the form; LParam packs the hit code low and the
    // press message high. Answers that include ACTIVATE activate the form; answers that include
    // EAT swallow the press; MA_NOACTIVATE does neither.
    TCustomForm* form = GetParentForm(target);
    if (!form || form->Active()) return false;
    int hit = HTCLIENT;
    if (auto* w = dynamic_cast<TWinControl*>(target); w && w->Parent())
        hit = int(w->Perform(WM_NCHITTEST, 0, MakeLParam(screen.X, screen.Y)));
    LRESULT answer = target->Perform(WM_MOUSEACTIVATE, WPARAM(form), MakeLParam(hit, int(press)));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) form->Activate();
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

void TInputManager::MouseButton(TMouseButton button, bool down, TPoint screen) {
    // A press at a new position first runs a full move, so hover and target agree with where the
    // press lands. The tables are indexed by int(button).
    if (screen != FCursor) MouseMove(screen);
    static constexpr UINT downMsg[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr Word vks[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    int b = int(button);
    // A press the tracker takes still updates the button state.
    if (FTracker && FTracker->MouseButton(button, down, screen)) {
        FKeys[vks[b]] = down;
        if (down) FSwallowed[b] = true; // its release stays away from the controls too
        return;
    }
    if (down) {
        FKeys[vks[b]] = true;
        // Filters run before any target is chosen; when one swallows, the release is dropped too.
        FSwallowed[b] = FilterMouseDown(button, screen);
        if (FSwallowed[b]) return;
        // The capture holder gets the press even when it lies outside the holder, and skips the
        // activation exchange.
        TControl* target = FCapture ? FCapture : TargetAt(screen);
        if (!target) return;
        if (!FCapture) {
            FSwallowed[b] = MouseActivate(target, downMsg[b], screen);
            if (FSwallowed[b]) return;
            // Activation runs handlers that may move or free what was under the press.
            target = TargetAt(screen);
            if (!target) return;
        }
        // A second press counts as a double click when it hits the same control with the same
        // button within GetDoubleClickTime milliseconds and within half the SM_CXDOUBLECLK width
        // on each axis, and the control has csDoubleClicks. With a width of 4, half is 2, so a
        // press 3 pixels away is a new single click. The initial FLastDownTime keeps the first
        // press ever from matching.
        Int64 now = Clock().Milliseconds();
        int half = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        bool dbl = target == FLastDownControl && button == FLastDownButton &&
                   now - FLastDownTime <= Int64(GetDoubleClickTime()) &&
                   std::abs(screen.X - FLastDownPos.X) <= half &&
                   std::abs(screen.Y - FLastDownPos.Y) <= half &&
                   target->HasStyle(TControlStyleFlag::csDoubleClicks);
        if (dbl) {
            // A double click then sends WM_xBUTTONDBLCLK, which sits two above the button-down
            // message in Win32 numbering.
            FLastDownControl = nullptr; // a third click starts over
        } else {
            FLastDownControl = target;
            FLastDownButton = button;
            FLastDownTime = now;
            FLastDownPos = screen;
        }
        // Border sizing wins over csCaptureMouse, and only the left button can start it; a sized
        // press never reaches the control as a button message.
        if (!FCapture && button == TMouseButton::mbLeft && StartSizing(target, screen)) return;
        if (!FCapture && target->HasStyle(TControlStyleFlag::csCaptureMouse)) SetCapture(target);
        SendMouse(target, downMsg[b] + (dbl ? 2 : 0), screen);
    } else {
        // The button state is cleared before anyDown is computed, so capture stays while another
        // button is still held.
        FKeys[vks[b]] = false;
        if (FSwallowed[b]) {
            FSwallowed[b] = false;
            return;
        }
        // Capture is released before WM_EXITSIZEMOVE, so the sized control hears the end with the
        // mouse free.
        if (FSizing && button == TMouseButton::mbLeft) {
            TWinControl* sized = FSizing;
            FSizing = nullptr;
            ReleaseCapture();
            sized->Perform(WM_EXITSIZEMOVE, 0, 0);
            return;
        }
        TControl* target = FCapture ? FCapture : TargetAt(screen);
        bool anyDown = FKeys[VK_LBUTTON] || FKeys[VK_RBUTTON] || FKeys[VK_MBUTTON];
        try {
            // downMsg[b] + 1 is the matching button-up message.
            if (target) SendMouse(target, downMsg[b] + 1, screen);
        } catch (...) {
            // A handler that raises on the release (a click) must not keep the mouse.
            if (!anyDown && FCapture) ReleaseCapture();
            throw;
        }
        if (!anyDown && FCapture) ReleaseCapture();
        // As on the desktop, a released right button asks for a context menu at the mouse;
        // whatever lies under the cursor now gets it (the release may have changed that).
        if (button == TMouseButton::mbRight)
            if (TControl* c = TargetAt(screen)) SendContextMenu(c, screen);
    }
}

// The wheel goes to the focused control first and only falls back to the control under the cursor.
// Delta sits in the high word as a signed 16-bit value (-120 becomes 0xFF88) over the MK_ flags;
// LParam keeps screen, not client, coordinates.
void TInputManager::MouseWheel(int delta, TPoint screen) {
    FCursor = screen;
    TControl* target = FFocus;
    if (!target) target = TargetAt(screen);
    if (!target) return;
    WPARAM w = (WPARAM(std::uint16_t(std::int16_t(delta))) << 16) | MouseKeys();
    target->Perform(WM_MOUSEWHEEL, w, MakeLParam(screen.X, screen.Y));
}

void TInputManager::SetCapture(TControl* c) {
    // FCapture already names the new holder when the old one hears WM_CAPTURECHANGED; the new
    // holder is not notified.
    if (c == FCapture) return;
    TControl* old = FCapture;
    FCapture = c;
    if (old) old->Perform(WM_CAPTURECHANGED, 0, 0);
}

void TInputManager::ReleaseCapture() {
    // Runs its hover update even when nothing held capture.
    TControl* old = FCapture;
    FCapture = nullptr;
    if (old) old->Perform(WM_CAPTURECHANGED, 0, 0);
    // The control under the cursor may have changed while the mouse was held.
    UpdateHover(TargetAt(FCursor));
}

// ---- focus ------------------------------------------------------------------------------

bool TInputManager::SetFocus(TWinControl* c) {
    // Each call, destruction of the focused control and ControlHiding bump FFocusSerial. After
    // each message a changed serial means a nested focus change took over, so this call stops,
    // sends nothing more and answers false. A control that never had its WM_SETFOCUS gets no
    // WM_KILLFOCUS.
    if (c == FFocus) return true;
    // The focus moves first, as on the desktop: during WM_KILLFOCUS the new window already
    // holds it, so the old one may take it back with SetFocus.
    int serial = ++FFocusSerial;
    TWinControl* old = FFocusAnnounced ? FFocus : nullptr;
    // A composition does not follow the focus: the control that had it sees its end.
    if (FImeComposing) {
        FImeComposing = false;
        FImeComposition.clear();
        if (old) old->Perform(WM_IME_ENDCOMPOSITION);
        if (serial != FFocusSerial) return false;
    }
    FFocus = c;
    FFocusAnnounced = false;
    if (old) {
        old->Perform(WM_KILLFOCUS, WPARAM(c ? c->Handle() : 0));
        if (serial != FFocusSerial) return false;
    }
    if (c) {
        // Marked announced before WM_SETFOCUS, so a nested change from its handler sends `c` a
        // WM_KILLFOCUS.
        FFocusAnnounced = true;
        c->Perform(WM_SETFOCUS, WPARAM(old ? old->Handle() : 0));
        if (serial != FFocusSerial) return false;
    }
    UpdateTextInput();
    return true;
}

// Clears every pointer equal to `c` without sending it messages, since it is going away. The
// tracker hears first; the serial bump makes a SetFocus still inside a message handler stop.
void TInputManager::ControlDestroying(TControl* c) noexcept {
    if (FTracker) FTracker->ControlDestroying(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) TextInputWindowDestroyed(w);
    if (FCapture == c) FCapture = nullptr;
    if (FHover == c) FHover = nullptr;
    if (FLastDownControl == c) FLastDownControl = nullptr;
    if (FSizing == c) FSizing = nullptr;
    if (static_cast<TControl*>(FKeyGrab) == c) FKeyGrab = nullptr;
    if (static_cast<TControl*>(FFocus) == c) {
        FFocus = nullptr;
        FFocusAnnounced = false;
        ++FFocusSerial;
    }
}

namespace {
// Also true when `c` is `ancestor` itself.
bool IsInside(const TControl* c, const TControl* ancestor) {
    for (; c; c = c->Parent())
        if (c == ancestor) return true;
    return false;
}
} // namespace

// Covers `c` and everything inside it. Each pointer is cleared before its message goes out.
// Capture ends with WM_CANCELMODE rather than WM_CAPTURECHANGED; focus is killed with WParam 0,
// and the parent form's FocusLost is told.
void TInputManager::ControlHiding(TControl* c) {
    if (FCapture && IsInside(FCapture, c)) {
        TControl* holder = FCapture;
        FCapture = nullptr;
        holder->Perform(WM_CANCELMODE);
    }
    if (FHover && IsInside(FHover, c)) {
        TControl* old = FHover;
        FHover = nullptr;
        old->Perform(CM_MOUSELEAVE, 0, LPARAM(old));
    }
    if (FFocus && IsInside(FFocus, c)) {
        TWinControl* old = FFocus;
        ++FFocusSerial;
        FFocus = nullptr;
        FFocusAnnounced = false;
        old->Perform(WM_KILLFOCUS, 0);
        if (TCustomForm* f = GetParentForm(old)) f->FocusLost(old);
        UpdateTextInput();
    }
}

// ---- keyboard ---------------------------------------------------------------------------

TWinControl* TInputManager::KeyTarget() const {
    // Priority: keyboard grab, then focus, then the ActiveWindow hook.
    if (FKeyGrab) return FKeyGrab;
    if (FFocus) return FFocus;
    return ActiveWindow ? ActiveWindow() : nullptr;
}

bool TInputManager::KeyDown(Word vk, bool repeat) {
    // Lock keys toggle only on a first press, not on repeats. Modifiers update the state and stop
    // there; keys the tracker or a filter eat answer false, so no character follows.
    if (vk > 255) return false;
    FKeys[vk] = true;
    if (!repeat && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) FToggled[vk] = !FToggled[vk];
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return false;
    if (FTracker && FTracker->KeyDown(vk)) return false;
    if (FilterKeyDown(vk)) return false;
    TWinControl* target = KeyTarget();
    if (!target) return false;
    bool alt = FKeys[VK_MENU];
    // Menu short cuts first: the context menus of the focused control and its parents.
    if (!FKeyGrab)
        for (TControl* c = target; c; c = c->Parent())
            if (TContextMenu* menu = c->ContextMenu())
                if (menu->IsShortCut(ShortCut(vk, ShiftState()))) return false;
    // Win32 keystroke layout: repeat count 1, bit 30 for an auto-repeat, bit 29 for Alt. The CN_
    // message goes first; a nonzero Result or a WParam zeroed by a handler ends the key, and a
    // handler may also replace the key in WParam.
    LPARAM data = LPARAM(1) | (repeat ? LPARAM(1) << 30 : 0) | (alt ? LPARAM(1) << 29 : 0);
    TMessage cn{UINT(alt ? CN_SYSKEYDOWN : CN_KEYDOWN), vk, data, 0};
    target->Dispatch(cn);
    if (cn.Result != 0 || cn.WParam == 0) return false;
    vk = Word(cn.WParam);
    // Alt with a letter or digit is an accelerator.
    if (alt && !FKeys[VK_CONTROL] && ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))) {
        // A nonzero CM_DIALOGCHAR answer from the form ends it; otherwise letters go as WM_SYSCHAR
        // in lower case ('A' + 32 is 'a'), digits unchanged.
        if (TCustomForm* form = GetParentForm(target))
            if (form->Perform(CM_DIALOGCHAR, WPARAM(char16_t(vk)), data) != 0) return false;
        target->Perform(WM_SYSCHAR, WPARAM(vk >= 'A' && vk <= 'Z' ? vk + 32 : vk), data);
        return false;
    }
    // Records whether this key went to the grab so its release goes to the same place.
    bool grabbed = target == FKeyGrab;
    FGrabbedKeys[vk] = grabbed;
    target->Perform(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data);
    // Shift+F10 asks the focused control for its context menu, at no mouse position.
    if (vk == VK_F10 && !alt && !FKeys[VK_CONTROL] && FKeys[VK_SHIFT] && target == FFocus)
        SendContextMenu(target, {-1, -1});
    // A popup that closed on this key (a menu on Enter or Escape) takes its character along.
    return !alt && (!grabbed || FKeyGrab == target);
}

void TInputManager::KeyUp(Word vk) {
    // Modifiers only update state. The release of a key pressed into a grab that has since ended
    // is dropped instead of reaching the focused control.
    if (vk > 255) return;
    FKeys[vk] = false;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return;
    TWinControl* target = KeyTarget();
    bool grabbed = FGrabbedKeys[vk];
    FGrabbedKeys[vk] = false;
    if (!target || (grabbed && target != FKeyGrab)) return;
    // Repeat count 1 with bits 30 and 31 set: previously down, now being released.
    TMessage cn{CN_KEYUP, vk, LPARAM(0xC0000001), 0};
    target->Dispatch(cn);
    if (cn.Result != 0 || cn.WParam == 0) return;
    target->Perform(WM_KEYUP, cn.WParam, LPARAM(0xC0000001));
    // The menu key asks the focused control for its context menu, at no mouse position.
    if (vk == VK_APPS && target == FFocus) SendContextMenu(target, {-1, -1});
}

void TInputManager::SendContextMenu(TControl* c, TPoint screen) {
    // WParam names the window the request came from: the control's own or its parent's.
    HWND wnd = 0;
    // Walks from `c` itself to the first windowed control, so a graphic control reports its
    // parent's handle.
    for (TControl* w = c; w && !wnd; w = w->Parent())
        if (auto* win = dynamic_cast<TWinControl*>(w)) wnd = win->Handle();
    c->Perform(WM_CONTEXTMENU, WPARAM(wnd), MakeLParam(screen.X, screen.Y));
}

void TInputManager::Text(StringView text) {
    // The target is looked up per unit, since a handler may move the focus; a surrogate pair
    // arrives as two WM_CHARs. CN_CHAR may consume or replace each unit.
    for (char16_t ch : text) {
        TWinControl* target = KeyTarget();
        if (!target) return;
        TMessage cn{CN_CHAR, WPARAM(ch), 1, 0};
        target->Dispatch(cn);
        if (cn.Result != 0 || cn.WParam == 0) continue;
        target->Perform(WM_CHAR, cn.WParam, 1);
    }
}

TWinControl* TInputManager::ImeTarget() const {
    TWinControl* t = KeyTarget();
    // An imDisable target yields nullptr, so the IME messages go nowhere.
    return t && t->ImeMode() != TImeMode::imDisable ? t : nullptr;
}

void TInputManager::ImeStartComposition() {
    TWinControl* t = ImeTarget();
    // No-op while a composition runs, so WM_IME_STARTCOMPOSITION is sent once per composition.
    if (!t || FImeComposing) return;
    FImeComposing = true;
    t->Perform(WM_IME_STARTCOMPOSITION);
}

void TInputManager::ImeComposition(StringView text) {
    // The end goes to whatever control holds the keys now, looked up again.
    if (text.empty()) {
        if (!FImeComposing) return;
        FImeComposing = false;
        FImeComposition.clear();
        if (TWinControl* t = ImeTarget()) t->Perform(WM_IME_ENDCOMPOSITION);
        return;
    }
    ImeStartComposition();
    TWinControl* t = ImeTarget();
    if (!t) return;
    // Stored before the message so the handler can read it through ImeCompositionString.
    FImeComposition = String(text);
    t->Perform(WM_IME_COMPOSITION, 0, LPARAM(GCS_COMPSTR));
}

// An empty result is ignored and does not end a running composition. The result string exists only
// while the message is handled and is cleared right after.
void TInputManager::ImeResult(StringView text) {
    TWinControl* target = ImeTarget();
    if (!target || text.empty()) return;
    FImeComposition.clear();
    FImeResult = String(text);
    target->Perform(WM_IME_COMPOSITION, 0, LPARAM(GCS_RESULTSTR));
    FImeResult.clear();
    if (!FImeComposing) return;
    FImeComposing = false;
    if (TWinControl* t = ImeTarget()) t->Perform(WM_IME_ENDCOMPOSITION);
}

// With non-empty text: start, GCS_COMPSTR, GCS_RESULTSTR, end. Empty text only ends a running
// composition, since ImeResult ignores empty text.
void TInputManager::ImeCompose(StringView text) {
    ImeComposition(text);
    ImeResult(text);
}

} // namespace zrk
