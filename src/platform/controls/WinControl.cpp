// SPDX-License-Identifier: MIT
#include "platform/controls/WinControl.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Caret.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/WindowDC.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <unordered_map>

namespace zrk {

// TabOrder is written for every child; parentless controls answer -1 and skip it.
ZRK_CLASS_IMPL_PUBLISHED(TWinControl, TControl, nullptr) {
    P.Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>(u"TabOrder").Default(-1);
    P.Prop<&TWinControl::TabStop, &TWinControl::SetTabStop>(u"TabStop").Default(false);
    // BorderWidth insets the rectangle that AdjustClientRect hands to aligned and anchored
    // children.
    P.Prop<&TWinControl::BorderWidth, &TWinControl::SetBorderWidth>(u"BorderWidth").Default(0);
}

namespace {
// A function-local static map from window handle to control. CreateWnd and RecreateWnd fill it and
// DestroyWnd empties it; FindControl and the free scroll-bar functions below look controls up
// through it.
std::unordered_map<HWND, TWinControl*>& Handles() {
    static std::unordered_map<HWND, TWinControl*> m;
    return m;
}
} // namespace

// Answers null for any handle that no live control has registered.
TWinControl* FindControl(HWND wnd) {
    auto it = Handles().find(wnd);
    return it == Handles().end() ? nullptr : it->second;
}

// Only marks the control as windowed. The window itself is created lazily, on the first call to
// Handle().
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    FWindowed = true;
}

TWinControl::~TWinControl() {
    // Children die first, while this control is still whole.
    Destroying();
    // Owned components go first. Children that remain are detached from the back of each list; the
    // loops end only because SetParent(nullptr) takes each child out of the list.
    DestroyComponents();
    while (!FWinControls.empty()) FWinControls.back()->SetParent(nullptr);
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    TInputManager::Get().ControlDestroying(this);
    // The handle goes after the children are gone, and unlinking from the parent comes last.
    if (FHandle) DestroyHandle();
    if (Parent()) Parent()->RemoveControl(this);
}

// Graphic children take the low indexes and windowed children follow. With 2 graphic and 3
// windowed children, index 3 is FWinControls[1].
TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) throw EListError(u"Control index out of bounds");
    if (index < int(FControls.size())) return FControls[size_t(index)];
    return FWinControls[size_t(index) - FControls.size()];
}

// Walks up the Parent chain from c, so a control contains itself and every descendant. A null c
// gives false.
bool TWinControl::ContainsControl(const TControl* c) const noexcept {
    for (; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// FParent is set directly. A windowed child is appended to both the z-order list and the tab list,
// so it becomes topmost and last in tab order. The lParam of CM_CONTROLLISTCHANGE is 1 here and 0
// in RemoveControl.
void TWinControl::InsertControl(TControl* c) {
    c->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(c);
    }
    Perform(CM_CONTROLLISTCHANGE, WPARAM(c), 1);
    // An invisible child is listed but neither painted nor aligned until it is shown.
    if (c->Visible()) {
        c->Invalidate();
        AlignControl(c);
    }
}

void TWinControl::RemoveControl(TControl* c) {
    // The child's area is invalidated while FParent still points here, before it is unlinked.
    if (c->Visible() && c->FParent == this) c->InvalidateControl(Rect(0, 0, c->Width(), c->Height()), true);
    // The input manager and the parent form hear of the removal before the lists change.
    TInputManager::Get().ControlHiding(c);
    if (auto* f = GetParentForm(this)) f->ControlRemoved(c);
    std::erase(FControls, c);
    std::erase(FWinControls, static_cast<TWinControl*>(nullptr));
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        std::erase(FWinControls, w);
        std::erase(FTabList, w);
        // A windowed child loses its handle here, unless the removal happens while it is being
        // recreated (csRecreating).
        if (w->FHandle && !w->InState(TControlStateFlag::csRecreating)) w->DestroyHandle();
    }
    c->FParent = nullptr;
    Perform(CM_CONTROLLISTCHANGE, WPARAM(c), 0);
    // A visible child leaves a gap, so the remaining children are realigned.
    if (c->Visible()) Realign();
}

// Hands on only the children owned by root, in Controls(i) order: graphic children first, then
// windowed ones.
void TWinControl::GetChildren(TGetChildProc& proc, TComponent* root) {
    TControl::GetChildren(proc, root);
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Owner() == root) proc(c);
}

// Looks at the topmost control first by walking each list backwards. Windowed children are tried
// before graphic ones, so a windowed child wins where they overlap. With allLevels the point is
// mapped through screen coordinates into the child's client space and the search recurses. If
// nothing deeper is hit, the windowed child itself is returned.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls,
                                    bool allLevels) const {
    // A candidate must be visible and, unless allowDisabled, enabled. Its bounds must contain p,
    // and its CM_HITTEST answer for p relative to its own top-left must not be HTNOWHERE.
    auto hit = [&](TControl* c) {
        return c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p) &&
               c->Perform(CM_HITTEST, 0, MakeLParam(p.X - c->Left(), p.Y - c->Top())) != HTNOWHERE;
    };
    if (allowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) {
                TWinControl* w = *it;
                if (allLevels) {
                    TPoint q = w->ScreenToClient(ClientToScreen(p));
                    if (TControl* deeper = w->ControlAtPos(q, allowDisabled, true, true)) return deeper;
                }
                return w;
            }
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

// Each child gets a fresh copy, so one child's changes to WParam or LParam never reach the next.
// The first non-zero Result stops the loop and is copied back into m.
void TWinControl::Broadcast(TMessage& m) {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        TMessage copy = m;
        if (c->WindowProc)
            c->WindowProc(copy);
        else
            c->WndProc(copy);
        if (copy.Result != 0) {
            m.Result = copy.Result;
            return;
        }
    }
}

// ---- handle -----------------------------------------------------------------------------

HWND TWinControl::Handle() {
    if (!FHandle) {
        // The parent's handle is made first so that CreateParams can use it for WndParent.
        if (Parent()) Parent()->HandleNeeded();
        CreateHandle();
    }
    return FHandle;
}

// WS_CLIPCHILDREN is set only for controls that accept children. Position and size come from the
// current bounds.
void TWinControl::CreateParams(TCreateParams& p) {
    p.Caption = FText;
    p.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (HasStyle(TControlStyleFlag::csAcceptsControls)) p.Style |= WS_CLIPCHILDREN;
    if (FTabStop) p.Style |= WS_TABSTOP;
    if (!Enabled()) p.Style |= WS_DISABLED;
    if (Visible()) p.Style |= WS_VISIBLE;
    p.ExStyle = 0;
    p.X = Left();
    p.Y = Top();
    p.Width = Width();
    p.Height = Height();
    // WndParent is 0 when the control has no parent or the parent has no handle yet.
    p.WndParent = Parent() && Parent()->HandleAllocated() ? Parent()->FHandle : 0;
    p.WindowClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    FControlState.Include(TControlStateFlag::csCreating);
    // The guard clears csCreating even when CreateWnd throws.
    TScopeGuard created([this] { FControlState.Exclude(TControlStateFlag::csCreating); });
    CreateWnd();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    // FParams keeps the style the window was built with; DefaultNCCalcSize, ScrollBarFrame and the
    // scroll-bar code read it later.
    FParams = p;
    if ((p.WindowClassStyle & CS_DBLCLKS) != 0) FControlStyle.Include(TControlStyleFlag::csDoubleClicks);
    // Each message looks up WindowProc anew, so assigning WindowProc later takes effect at once.
    FHandle = AllocateHWnd([this](TMessage& m) {
        if (WindowProc)
            WindowProc(m);
        else
            WndProc(m);
    });
    // The control is registered before WM_CREATE so the handle already maps back to it. Scroll
    // bars are shown before UpdateNonClient so the client rectangle leaves room for them.
    Handles()[FHandle] = this;
    ShowScrollBarsOfStyle();
    UpdateNonClient();
    Perform(WM_CREATE);
}

void TWinControl::DestroyWnd() {
    if (!FHandle) return;
    if (FScrollBars) FScrollBars->Cancel();
    // WM_DESTROY is sent while FHandle is still set. Then the field is cleared, and the caret, the
    // map entry and the handle are released in that order.
    Perform(WM_DESTROY);
    HWND h = FHandle;
    FHandle = 0;
    CaretWindowDestroyed(h);
    Handles().erase(h);
    DeallocateHWnd(h); // timers die with the handle
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children lose their handles first, so no child handle outlives this one. csDestroyingHandle
    // covers only this control's own DestroyWnd.
    for (TWinControl* w : FWinControls) w->DestroyHandle();
    FControlState.Include(TControlStateFlag::csDestroyingHandle);
    DestroyWnd();
    FControlState.Exclude(TControlStateFlag::csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    FControlState.Include(TControlStateFlag::csRecreating);
    // Focus is read before the swap so it can be given back once the new handle exists.
    bool hadFocus = Focused();
    // Only the window procedure's handle changes; children keep theirs and are re-parented
    // by reference, so nothing else has to be rebuilt.
    TCreateParams p;
    CreateParams(p);
    FParams = p;
    Perform(WM_DESTROY);
    HWND old = FHandle;
    CaretWindowDestroyed(old);
    // The new handle is allocated before the old one is unregistered and freed. Children never see
    // a change, as the existing comment notes.
    FHandle = AllocateHWnd([this](TMessage& m) {
        if (WindowProc)
            WindowProc(m);
        else
            WndProc(m);
    });
    Handles().erase(old);
    Handles()[FHandle] = this;
    DeallocateHWnd(old);
    if (FScrollBars) FScrollBars->Cancel();
    ShowScrollBarsOfStyle();
    UpdateNonClient();
    Perform(WM_CREATE);
    // csRecreating is cleared before focus, realign and repaint run, so these act as they would on
    // a normal window.
    FControlState.Exclude(TControlStateFlag::csRecreating);
    if (hadFocus) TInputManager::Get().SetFocus(this);
    Realign();
    Invalidate();
}

void TWinControl::UpdateNonClient() {
    // The calculation starts from the whole window and the handler shrinks it. The max clamps keep
    // the client from going negative. For example, width 4 with a 3-pixel border on each side
    // gives Left 3 and Right 1, which is raised to 3, a width of 0.
    TNCCalcSizeParams nc{0, 0, Width(), Height()};
    Perform(WM_NCCALCSIZE, 0, LPARAM(&nc));
    FClientInWindow = Rect(nc.Left, nc.Top, std::max(nc.Left, nc.Right), std::max(nc.Top, nc.Bottom));
}

// Gives the client rectangle that the current property values would produce, without rebuilding
// the window. A fresh CreateParams is swapped into FParams only for the WM_NCCALCSIZE call, and
// the stored params are put back afterwards.
TRect TWinControl::StyleClientInWindow() const {
    auto* self = const_cast<TWinControl*>(this);
    TCreateParams p;
    self->CreateParams(p);
    TCreateParams saved = FParams;
    self->FParams = p;
    TNCCalcSizeParams nc{0, 0, Width(), Height()};
    self->Perform(WM_NCCALCSIZE, 0, LPARAM(&nc));
    self->FParams = saved;
    return Rect(nc.Left, nc.Top, std::max(nc.Left, nc.Right), std::max(nc.Top, nc.Bottom));
}

TRect TWinControl::GetClientRect() const {
    TRect c = ClientInWindow();
    return Rect(0, 0, c.Width(), c.Height());
}

// Keeps the non-client part as it is. At width 100 with a client of 94, asking for 200 gives a
// window 206 wide.
void TWinControl::SetClientSize(int width, int height) {
    TRect c = GetClientRect();
    SetBounds(Left(), Top(), Width() - c.Width() + width, Height() - c.Height() + height);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
}

void TWinControl::BoundsChanged(bool moved, bool sized) {
    // The non-client area is recomputed only when a handle exists. WM_SIZE carries the client
    // size, not the window size.
    if (sized && FHandle) UpdateNonClient();
    if (moved) Perform(WM_MOVE, 0, MakeLParam(Left(), Top()));
    if (sized) {
        TRect c = GetClientRect();
        Perform(WM_SIZE, 0, MakeLParam(c.Width(), c.Height()));
        Realign();
    }
}

void TWinControl::SetEnabled(bool v) {
    bool was = Enabled();
    TControl::SetEnabled(v);
    // Keeps WS_DISABLED in the stored style in step with Enabled while a window exists.
    if (was != v && FHandle)
        FParams.Style = v ? (FParams.Style & ~WS_DISABLED) : (FParams.Style | WS_DISABLED);
}

// ---- layout -----------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    // Nested disable/enable calls are counted. Only the call that brings the level to 0 realigns,
    // and only if a request was deferred in the meantime. A call made at level 0 does nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && InState(TControlStateFlag::csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
    AlignControl(nullptr);
}

void TWinControl::RequestAlign() {
    TControl::RequestAlign();
}

void TWinControl::AdjustClientRect(TRect& rect) {
    // Every side moves in by BorderWidth, and the clamp stops the rectangle from inverting. For
    // example, 50 wide with BorderWidth 30 gives Left 30 and Right max(30, 20) = 30, a width of 0.
    rect.Left += FBorderWidth;
    rect.Top += FBorderWidth;
    rect.Right = std::max(rect.Left, rect.Right - FBorderWidth);
    rect.Bottom = std::max(rect.Top, rect.Bottom - FBorderWidth);
}

void TWinControl::SetBorderWidth(int v) {
    if (v < 0) throw ERangeError(u"BorderWidth cannot be negative");
    if (v == FBorderWidth) return;
    FBorderWidth = v;
    Realign();
    Invalidate();
}

void TWinControl::AlignControl(TControl* control) {
    // While align is disabled, or during loading or destruction, the request is only remembered in
    // csAlignmentNeeded for EnableAlign or a later Realign.
    if (FAlignLevel > 0 || HasState(TComponentStateFlag::csLoading) ||
        HasState(TComponentStateFlag::csDestroying)) {
        FControlState.Include(TControlStateFlag::csAlignmentNeeded);
        return;
    }
    // A request that arrives while this control is already aligning is dropped. The guard clears
    // csAligning even when AlignControls throws.
    if (InState(TControlStateFlag::csAligning)) return;
    FControlState.Include(TControlStateFlag::csAligning);
    FControlState.Exclude(TControlStateFlag::csAlignmentNeeded);
    TRect r = GetClientRect();
    AdjustClientRect(r);
    TScopeGuard aligned([this] { FControlState.Exclude(TControlStateFlag::csAligning); });
    AlignControls(control, r);
}

// rect is used up as aligned children take their edges. Anchors are measured against the full
// client rectangle, not the border-adjusted one.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
    TRect client = GetClientRect();
    // Anchors first: controls without an alignment keep their anchored distances.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Align() != TAlign::alNone || !c->Visible()) continue;
        // A control without valid anchor data only has its rules recorded on this pass and stays
        // where it is.
        if (!c->FAnchorValid) {
            c->UpdateAnchorRules();
            continue;
        }
        TAnchors a = c->Anchors();
        TRect o = c->FAnchorOrigin;
        // dw and dh are how far the client has grown since the anchors were recorded, and they may
        // be negative.
        int dw = client.Width() - c->FAnchorParentSize.cx, dh = client.Height() - c->FAnchorParentSize.cy;
        int l = o.Left, t = o.Top, w = o.Width(), h = o.Height();
        bool left = a.Contains(TAnchorKind::akLeft), right = a.Contains(TAnchorKind::akRight);
        bool top = a.Contains(TAnchorKind::akTop), bottom = a.Contains(TAnchorKind::akBottom);
        // Both sides anchored stretches, one side moves with that edge, and neither side moves by
        // half the growth. For example, origin Left 10 anchored right only, with the parent grown
        // from 200 to 260, gives l = 70. Unanchored, it gives l = 10 + 30.
        if (left && right)
            w += dw;
        else if (right)
            l += dw;
        else if (!left)
            l += dw / 2;
        if (top && bottom)
            h += dh;
        else if (bottom)
            t += dh;
        else if (!top)
            t += dh / 2;
        // The recorded origin and parent size are restored after SetBounds. Every realign then
        // works from the same base, so growth is not added twice.
        TRect keep = c->FAnchorOrigin;
        TSize keepSize = c->FAnchorParentSize;
        c->SetBounds(l, t, w, h);
        c->FAnchorOrigin = keep;
        c->FAnchorParentSize = keepSize;
        c->FAnchorValid = true;
    }
    // Then the aligned controls in the order top, bottom, left, right, client.
    static constexpr TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                       TAlign::alClient};
    // Within each kind, children go in Controls(i) order, graphic children first.
    for (TAlign al : order)
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Align() != al || !c->Visible()) continue;
            int w = c->Width(), h = c->Height();
            switch (al) {
            case TAlign::alTop:
                // The control keeps its height and takes the remaining width. rect then advances
                // by the height the control actually ended up with.
                c->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += c->Height();
                break;
            case TAlign::alBottom:
                c->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= c->Height();
                break;
            case TAlign::alLeft:
                c->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += c->Width();
                break;
            case TAlign::alRight:
                c->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= c->Width();
                break;
            default:
                // alClient takes whatever remains, clamped at zero, and does not shrink rect, so
                // several client-aligned controls overlap.
                c->SetBounds(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
                break;
            }
        }
}

// ---- focus ------------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
    // Needs a parent form, and this control and every ancestor must be visible and enabled.
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const noexcept {
    return TInputManager::Get().Focus() == this;
}

void TWinControl::SetFocus() {
    if (Focused()) return;
    TCustomForm* form = GetParentForm(this);
    // Inside a form, the form's FocusControl decides. Only a form focusing itself, with no other
    // form above it, checks CanFocus and focuses directly.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    TInputManager::Get().SetFocus(this);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& l = Parent()->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    // The answer is the position in the parent's tab list, or -1 if absent.
    return it == l.end() ? -1 : int(it - l.begin());
}

void TWinControl::SetTabOrder(int v) {
    // Siblings read later are not in the list yet; Loaded puts every one in its place.
    if (HasState(TComponentStateFlag::csLoading)) FReadTabOrder = v;
    if (!Parent()) return;
    auto& l = Parent()->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    l.erase(it);
    // The value is clamped: -5 becomes 0, and 99 among three other siblings puts the control last.
    v = std::clamp(v, 0, int(l.size()));
    l.insert(l.begin() + v, this);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Returns early unless this control has a streamed place and a parent.
    if (FReadTabOrder < 0 || !Parent()) return;
    // The first child loaded orders all; siblings without a streamed place keep the one they have.
    auto& l = Parent()->FTabList;
    std::vector<std::pair<int, TWinControl*>> keyed;
    keyed.reserve(l.size());
    for (size_t i = 0; i < l.size(); ++i)
        keyed.emplace_back(l[i]->FReadTabOrder >= 0 ? l[i]->FReadTabOrder : int(i), l[i]);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = keyed[i].second;
        // Every sibling is reset to -1, so their own Loaded calls return early.
        l[i]->FReadTabOrder = -1; // one pass orders all siblings
    }
}

void TWinControl::SetTabStop(bool v) {
    if (v == FTabStop) return;
    FTabStop = v;
    Perform(CM_TABSTOPCHANGED);
}

// Goes depth first: each windowed child is followed by its own tab descendants, then the next
// sibling.
void TWinControl::CollectTabOrder(std::vector<TWinControl*>& list) const {
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->CollectTabOrder(list);
    }
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    CollectTabOrder(list);
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = int(list.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (list[size_t(i)] == current) start = i;
    // A current not in the list starts the search at the far end, so the first step reaches the
    // first entry (going forward) or the last. For example, n = 4 going forward starts at 3, and
    // the first step lands on 0.
    if (start < 0) start = goForward ? n - 1 : 0;
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* w = list[size_t(i)];
        // Reaching current again ends the search, so current itself is never returned.
        if (w == current) break;
        if ((!checkTabStop || w->TabStop()) && (!checkParent || w->Parent() == this) && w->CanFocus())
            return w;
    }
    return nullptr;
}

void TWinControl::SelectFirst() {
    if (TWinControl* w = FindNextControl(nullptr, true, true, false)) w->SetFocus();
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // When tab stops are not checked, the search is limited to direct children.
    if (TWinControl* w = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) w->SetFocus();
}

void TWinControl::SetDoubleBuffered(bool v) {
    if (v == FDoubleBuffered) return;
    FDoubleBuffered = v;
    Perform(CM_DOUBLEBUFFEREDCHANGED);
    // This control hears of the change first, then every child through a broadcast.
    TMessage m{CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::SetParentBackground(bool v) {
    if (v == ParentBackground()) return;
    if (v)
        FControlStyle.Include(TControlStyleFlag::csParentBackground);
    else
        FControlStyle.Exclude(TControlStyleFlag::csParentBackground);
    Perform(CM_PARENTBACKGROUNDCHANGED, v ? 1 : 0);
    Invalidate();
}

void TWinControl::SetZOrder(bool topMost) {
    if (!Parent()) return;
    // Only the windowed list is reordered. Its end is topmost, the order that ControlAtPos reads
    // from the back.
    auto& list = Parent()->FWinControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (topMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    Invalidate();
}

// ---- keys -------------------------------------------------------------------------------

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(Word& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(WideChar& key) {
    OnKeyPress(this, key);
}
void TWinControl::DoEnter() {
    OnEnter(this);
}
void TWinControl::DoExit() {
    OnExit(this);
}

bool TWinControl::DoKeyDown(TMessage& m) {
    TShiftState shift = TInputManager::Get().ShiftState();
    TCustomForm* form = GetParentForm(this);
    Word key = Word(m.WParam);
    // A form with KeyPreview sees the key first and can swallow it by setting it to 0. The control
    // then gets whatever key the form left.
    if (form && form != this && form->KeyPreview()) {
        form->KeyDown(key, shift);
        if (key == 0) return true;
    }
    KeyDown(key, shift);
    // The possibly changed key is written back into the message. The result is true when the key
    // was consumed.
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    TShiftState shift = TInputManager::Get().ShiftState();
    TCustomForm* form = GetParentForm(this);
    Word key = Word(m.WParam);
    if (form && form != this && form->KeyPreview()) {
        form->KeyUp(key, shift);
        if (key == 0) return true;
    }
    KeyUp(key, shift);
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    TCustomForm* form = GetParentForm(this);
    WideChar ch = WideChar(m.WParam);
    if (form && form != this && form->KeyPreview()) {
        form->KeyPress(ch);
        if (ch == 0) return true;
    }
    KeyPress(ch);
    m.WParam = ch;
    return ch == 0;
}

bool TWinControl::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    bool handled = false;
    // A delta of 0 fires neither event, and handled stays false.
    if (delta < 0)
        OnMouseWheelDown(this, shift, mousePos, handled);
    else if (delta > 0)
        OnMouseWheelUp(this, shift, mousePos, handled);
    return handled;
}

bool TWinControl::DialogChar(WideChar ch) {
    TMessage m{CM_DIALOGCHAR, WPARAM(ch), 0, 0};
    // The result is true when any child claimed the character.
    Broadcast(m);
    return m.Result != 0;
}

// ---- messages ---------------------------------------------------------------------------

// Handlers that finish a message return from WndProc; the others go on to TControl's.
void TWinControl::WndProc(TMessage& m) {
    // Mouse messages on the non-client scroll bars are taken before anything else, so they never
    // reach the control's own handlers.
    if (ScrollBarsMouse(m)) return;
    switch (m.Msg) {
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
        return CNKeyDown(m);
    case CN_KEYUP:
        m.Result = DoKeyUp(m) ? 1 : 0;
        return;
    case CN_CHAR:
        return CNChar(m);
    case WM_SETFOCUS:
        // The form records the focused control, then TControl handles the message as usual.
        if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
        break;
    case WM_KILLFOCUS:
        break;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    case CM_DIALOGCHAR:
        m.Result = DialogChar(WideChar(m.WParam)) ? 1 : 0;
        return;
    case CM_DIALOGKEY:
        return CMDialogKey(m);
    case WM_MOUSEWHEEL:
        if (WMMouseWheel(m)) return;
        break;
    case WM_PAINT:
        return WMPaint(m);
    case WM_ERASEBKGND:
        TPaintCycle::EraseBackground(this, reinterpret_cast<HDC>(m.WParam));
        // Result 1 reports that the background was erased.
        m.Result = 1;
        return;
    case WM_PRINTCLIENT:
        return WMPrintClient(m);
    case WM_PRINT:
        return WMPrint(m);
    case WM_SETREDRAW:
        // WM_SETREDRAW only stores the flag, and turning redraw on invalidates the control.
        FRedraw = m.WParam != 0;
        if (FRedraw) Invalidate();
        return;
    case WM_NEXTDLGCTL:
        if (TCustomForm* form = GetParentForm(this))
            form->SelectNext(form->ActiveControl(), m.WParam == 0, true);
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_BIDIMODECHANGED:
    case CM_SHOWHINTCHANGED:
        return PropertyChanged(m);
    case CM_FOCUSCHANGED:
        // TControl handles the message first, then every child, graphic ones included, gets the
        // same parameters.
        TControl::WndProc(m);
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_FOCUSCHANGED, m.WParam, m.LParam);
        return;
    case CM_SHOWINGCHANGED:
    case CM_VISIBLECHANGED:
        // Windowed children re-check whether they are showing, then TControl handles the change.
        for (TWinControl* w : FWinControls) w->Perform(CM_SHOWINGCHANGED);
        break;
    default:
        break;
    }
    TControl::WndProc(m);
}

// A key the control does not want may be a dialog key of its form (Tab, arrows, Enter,
// Escape).
void TWinControl::CNKeyDown(TMessage& m) {
    if (DoKeyDown(m)) {
        m.Result = 1;
        return;
    }
    Word key = Word(m.WParam);
    // WM_GETDLGCODE tells which keys the control wants. DefaultHandler answers 0, so by default
    // Tab, the arrows, Enter and Escape are dialog keys. CM_WANTSPECIALKEY gives the control one
    // last chance to keep them.
    UINT code = UINT(Perform(WM_GETDLGCODE));
    bool dialogKey = false;
    switch (key) {
    case VK_TAB:
        dialogKey = (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) == 0;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        dialogKey = (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) == 0;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        dialogKey = (code & DLGC_WANTALLKEYS) == 0;
        break;
    default:
        break;
    }
    if (dialogKey && Perform(CM_WANTSPECIALKEY, key) == 0)
        if (TCustomForm* form = GetParentForm(this))
            if (form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) m.Result = 1;
}

// A character the control does not want may be a form's accelerator.
void TWinControl::CNChar(TMessage& m) {
    if (DoKeyPress(m)) {
        m.Result = 1;
        return;
    }
    UINT code = UINT(Perform(WM_GETDLGCODE));
    // Control characters below 0x20 are never offered to the form as accelerators.
    if ((code & DLGC_WANTCHARS) == 0 && m.WParam >= 0x20)
        if (TCustomForm* form = GetParentForm(this))
            if (form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) m.Result = 1;
}

void TWinControl::CMDialogKey(TMessage& m) {
    // The broadcast runs on a copy, so children's parameter changes do not reach m; only the
    // Result is taken.
    TMessage copy = m;
    Broadcast(copy);
    m.Result = copy.Result;
}

// Unhandled wheel turns go up to the parent.  False: no parent, TControl goes on.
bool TWinControl::WMMouseWheel(TMessage& m) {
    // The delta is the signed high word of WParam. For example, 0xFF88 gives -120, a turn down.
    int delta = std::int16_t(HiWord(m.WParam));
    if (DoMouseWheel(TInputManager::Get().ShiftState(), delta,
                     {GetXLParam(m.LParam), GetYLParam(m.LParam)})) {
        m.Result = 1;
        return true;
    }
    if (!Parent()) return false;
    // The parent's answer becomes this message's result.
    m.Result = Parent()->Perform(m.Msg, m.WParam, m.LParam);
    return true;
}

void TWinControl::WMPrintClient(TMessage& m) {
    // A null DC prints nothing. For the non-client part, the viewport is moved back by the client
    // offset so PrintNonClient draws in window coordinates, and the saver restores the DC at the
    // end of the block.
    if (!m.WParam) return;
    if (UINT(m.LParam) & PRF_NONCLIENT) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        TDcStateSaver saved(dc);
        OffsetViewportOrgEx(dc, -FClientInWindow.Left, -FClientInWindow.Top, nullptr);
        PrintNonClient(dc);
    }
    // The client is then erased and painted by sending ordinary erase and paint messages through
    // WndProc.
    TMessage erase{WM_ERASEBKGND, m.WParam, 0, 0};
    WndProc(erase);
    TMessage paint{WM_PAINT, m.WParam, 0, 0};
    WndProc(paint);
}

// The children whose Parent... flag is set follow; the show-hint change is only passed on.
void TWinControl::PropertyChanged(TMessage& m) {
    UINT toChildren = 0;
    switch (m.Msg) {
    case CM_COLORCHANGED:
        toChildren = CM_PARENTCOLORCHANGED;
        break;
    case CM_FONTCHANGED:
        toChildren = CM_PARENTFONTCHANGED;
        break;
    case CM_CTL3DCHANGED:
        toChildren = CM_PARENTCTL3DCHANGED;
        break;
    case CM_BIDIMODECHANGED:
        toChildren = CM_PARENTBIDIMODECHANGED;
        break;
    default:
        toChildren = CM_PARENTSHOWHINTCHANGED;
        break;
    }
    // A show-hint change skips TControl and only reaches the children.
    if (m.Msg != CM_SHOWHINTCHANGED) TControl::WndProc(m);
    TMessage b{toChildren, 0, 0, 0};
    Broadcast(b);
}

void TWinControl::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE:
        return DefaultNCCalcSize(m);
    case WM_NCHITTEST: {
        // Points outside the client are HTBORDER, unless a scroll bar part is hit. Those hits are
        // tested in window coordinates, so the client offset is added back.
        TPoint p = ScreenToClient({GetXLParam(m.LParam), GetYLParam(m.LParam)});
        m.Result = GetClientRect().Contains(p) ? HTCLIENT : HTBORDER;
        if (m.Result == HTBORDER && FScrollBars) {
            TRect ci = ClientInWindow();
            int hit = FScrollBars->HitTest({p.X + ci.Left, p.Y + ci.Top}, ScrollBarFrame());
            if (hit != HTNOWHERE) m.Result = hit;
        }
        return;
    }
    case WM_NCPAINT:
        TPaintCycle::DefaultNonClientPaint(this);
        return;
    case WM_GETDLGCODE:
        // By default the control wants no special keys.
        m.Result = 0;
        return;
    case WM_IME_COMPOSITION:
        // A finished composition arrives as characters.
        if (m.LParam & GCS_RESULTSTR)
            for (char16_t ch : ImmGetCompositionString(GCS_RESULTSTR)) Perform(WM_CHAR, ch, 1);
        return;
    case WM_CONTEXTMENU:
        // An unhandled context menu request goes up to the parent, and none is reported without
        // one.
        if (Parent()) m.Result = Parent()->Perform(m.Msg, m.WParam, m.LParam);
        return;
    case CM_HITTEST:
        m.Result = HTCLIENT;
        return;
    case WM_THEMECHANGED:
        m.Result = 1;
        return;
    default:
        break;
    }
    TControl::DefaultHandler(m);
}

// The border and the client edge, and room for the scroll bars the style asks for.
void TWinControl::DefaultNCCalcSize(TMessage& m) {
    auto* nc = reinterpret_cast<TNCCalcSizeParams*>(m.LParam);
    if (!nc) return;
    // WS_BORDER adds 1 pixel and WS_EX_CLIENTEDGE adds 2, so both together give 3 on each side.
    std::uint32_t style = FParams.Style, ex = FParams.ExStyle;
    int b = 0;
    if (style & WS_BORDER) b += 1;
    if (ex & WS_EX_CLIENTEDGE) b += 2;
    nc->Left += b;
    nc->Top += b;
    nc->Right -= b;
    nc->Bottom -= b;
    // With a window and scroll-bar state, that state rather than the style decides how much room
    // the bars take.
    if (FHandle && FScrollBars) {
        TRect c = Rect(nc->Left, nc->Top, nc->Right, nc->Bottom);
        FScrollBars->ExcludeFrom(c);
        nc->Right = c.Right;
        nc->Bottom = c.Bottom;
        return;
    }
    // Without a handle the style says which bars there would be.
    if (style & WS_VSCROLL) nc->Right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) nc->Bottom -= GetSystemMetrics(SM_CYHSCROLL);
}

// ---- the non-client scroll bars ----------------------------------------------------------

TWindowScrollBars& TWinControl::WindowScrollBars() {
    // The state is created on first use and lives as long as the control.
    if (!FScrollBars) FScrollBars = std::make_unique<TWindowScrollBars>();
    return *FScrollBars;
}

// A new window shows the bars its style asks for.
void TWinControl::ShowScrollBarsOfStyle() {
    std::uint32_t style = FParams.Style;
    // When the style asks for no bars and none exist, no state is created.
    if (!FScrollBars && (style & (WS_VSCROLL | WS_HSCROLL)) == 0) return;
    WindowScrollBars().State(SB_VERT).Show((style & WS_VSCROLL) != 0);
    FScrollBars->State(SB_HORZ).Show((style & WS_HSCROLL) != 0);
}

// Inside the border and the client edge, where the bars sit (window coordinates).
TRect TWinControl::ScrollBarFrame() const {
    int b = 0;
    if (FParams.Style & WS_BORDER) b += 1;
    if (FParams.ExStyle & WS_EX_CLIENTEDGE) b += 2;
    // The frame is clamped so it never inverts on a tiny window.
    return Rect(b, b, std::max(b, Width() - b), std::max(b, Height() - b));
}

// The style bits follow which bars are actually shown. Only a change in which bars are shown needs
// the non-client area, alignment and painting redone, and without a window only the style is
// updated.
void TWinControl::ScrollBarsChanged(bool wasVert, bool wasHorz, bool redraw) {
    bool vert = FScrollBars->Shown(SB_VERT), horz = FScrollBars->Shown(SB_HORZ);
    if (vert != wasVert || horz != wasHorz) {
        FParams.Style = (FParams.Style & ~std::uint32_t(WS_VSCROLL | WS_HSCROLL)) | (vert ? WS_VSCROLL : 0u) |
                        (horz ? WS_HSCROLL : 0u);
        if (!FHandle) return;
        UpdateNonClient();
        Realign();
        TPaintCycle::InvalidateWindow(this);
        return;
    }
    if (redraw && FHandle) TPaintCycle::InvalidateWindow(this);
}

int TWinControl::SetScrollInfo(int bar, const TScrollInfo& info, bool redraw) {
    // Only SB_HORZ and SB_VERT are handled; any other bar answers 0 and changes nothing.
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    TWindowScrollBars& bars = WindowScrollBars();
    bool v = bars.Shown(SB_VERT), h = bars.Shown(SB_HORZ);
    int pos = bars.State(bar).SetInfo(info);
    ScrollBarsChanged(v, h, redraw);
    return pos;
}

bool TWinControl::GetScrollInfo(int bar, TScrollInfo& info) const {
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    // Without state, the answer comes from a default state, and this const method creates nothing.
    if (!FScrollBars) return TScrollInfoState().GetInfo(info);
    return FScrollBars->State(bar).GetInfo(info);
}

int TWinControl::SetScrollPos(int bar, int pos, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    int old = WindowScrollBars().State(bar).SetPos(pos);
    if (redraw && FHandle) TPaintCycle::InvalidateWindow(this);
    return old;
}

int TWinControl::GetScrollPos(int bar) const {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    return FScrollBars ? FScrollBars->State(bar).Pos() : 0;
}

void TWinControl::SetScrollRange(int bar, int min, int max, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return;
    TWindowScrollBars& bars = WindowScrollBars();
    bool v = bars.Shown(SB_VERT), h = bars.Shown(SB_HORZ);
    bars.State(bar).SetRange(min, max);
    ScrollBarsChanged(v, h, redraw);
}

void TWinControl::ShowScrollBar(int bar, bool show) {
    // Accepts SB_HORZ, SB_VERT and SB_BOTH; SB_BOTH acts on both bars.
    if (bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return;
    TWindowScrollBars& bars = WindowScrollBars();
    bool v = bars.Shown(SB_VERT), h = bars.Shown(SB_HORZ);
    if (bar != SB_HORZ) bars.State(SB_VERT).Show(show);
    if (bar != SB_VERT) bars.State(SB_HORZ).Show(show);
    ScrollBarsChanged(v, h, true);
}

bool TWinControl::EnableScrollBar(int bar, UINT arrows) {
    if (bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return false;
    TWindowScrollBars& bars = WindowScrollBars();
    bool changed = false;
    // Enable is evaluated before the ||, so it always runs for both bars whatever the first one
    // returned.
    if (bar != SB_HORZ) changed = bars.State(SB_VERT).Enable(arrows) || changed;
    if (bar != SB_VERT) changed = bars.State(SB_HORZ).Enable(arrows) || changed;
    if (changed && FHandle) TPaintCycle::InvalidateWindow(this);
    return changed;
}

bool TWinControl::ScrollBarsMouse(TMessage& m) {
    if (!FScrollBars || !FHandle) return false;
    TRect ci = ClientInWindow();
    // Mouse coordinates arrive client-relative and are moved into window coordinates to test
    // against the bars.
    TPoint p{GetXLParam(m.LParam) + ci.Left, GetYLParam(m.LParam) + ci.Top};
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Clicks inside the client area, or outside every bar part, are not taken.
        if (ci.Contains(p) || FScrollBars->HitTest(p, ScrollBarFrame()) == HTNOWHERE) return false;
        if (FScrollBars->MouseDown(p, ScrollBarFrame(), FHandle)) {
            TInputManager& im = TInputManager::Get();
            // Capture keeps the moves and the release coming while the mouse is dragged off the
            // bar.
            if (im.Capture() != this) im.SetCapture(this);
        }
        break;
    }
    case WM_MOUSEMOVE:
        if (!FScrollBars->Tracking()) return false;
        FScrollBars->MouseMove(p);
        break;
    case WM_LBUTTONUP:
        if (!FScrollBars->Tracking()) return false;
        FScrollBars->MouseUp(p);
        break;
    case WM_CANCELMODE:
        if (FScrollBars->Tracking()) {
            FScrollBars->Cancel();
            if (FHandle) TPaintCycle::InvalidateWindow(this);
        }
        // Cancel mode returns false so the rest of WndProc still sees it.
        return false;
    default:
        return false;
    }
    // The request may have destroyed the handle.
    if (FHandle) TPaintCycle::InvalidateWindow(this);
    return true;
}

namespace {
// Finds the control registered for wnd. An unknown handle gives none, whose type must match what f
// returns.
template <class F> auto WithControl(HWND wnd, F f, decltype(f(std::declval<TWinControl&>())) none) {
    TWinControl* c = FindControl(wnd);
    return c ? f(*c) : none;
}
} // namespace

int SetScrollInfo(HWND wnd, int bar, const TScrollInfo& info, bool redraw) {
    return WithControl(
        wnd, [&](TWinControl& c) { return c.SetScrollInfo(bar, info, redraw); }, 0);
}

bool GetScrollInfo(HWND wnd, int bar, TScrollInfo& info) {
    return WithControl(
        wnd, [&](TWinControl& c) { return c.GetScrollInfo(bar, info); }, false);
}

int SetScrollPos(HWND wnd, int bar, int pos, bool redraw) {
    return WithControl(
        wnd, [&](TWinControl& c) { return c.SetScrollPos(bar, pos, redraw); }, 0);
}

int GetScrollPos(HWND wnd, int bar) {
    return WithControl(
        wnd, [&](TWinControl& c) { return c.GetScrollPos(bar); }, 0);
}

bool SetScrollRange(HWND wnd, int bar, int min, int max, bool redraw) {
    return WithControl(
        wnd,
        [&](TWinControl& c) {
            c.SetScrollRange(bar, min, max, redraw);
            // The member returns nothing, so the answer says whether the bar was one it accepts.
            return bar == SB_HORZ || bar == SB_VERT;
        },
        false);
}

bool ShowScrollBar(HWND wnd, int bar, bool show) {
    return WithControl(
        wnd,
        [&](TWinControl& c) {
            c.ShowScrollBar(bar, show);
            // Likewise, true only for the bar values that the member method acts on.
            return bar == SB_HORZ || bar == SB_VERT || bar == SB_BOTH;
        },
        false);
}

bool EnableScrollBar(HWND wnd, int bar, UINT arrows) {
    return WithControl(
        wnd, [&](TWinControl& c) { return c.EnableScrollBar(bar, arrows); }, false);
}

} // namespace zrk
