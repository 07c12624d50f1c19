// SPDX-License-Identifier: MIT
#include "platform/controls/PaintCycle.h"

#include "platform/controls/Backend.h"
#include "platform/controls/Form.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/WinControl.h"
#include "platform/controls/WindowDC.h"
#include "platform/core/ScopeGuard.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

#include <unordered_map>

namespace zrk {

namespace {

// Per-top-level painting state in the top's client coordinates. It owns its GDI objects and frees
// them when its entry leaves State().Tops.
struct TTopSurface {
    // A 32-bit bitmap the size of the top's client area, at least 1x1. It is created or replaced
    // only by EnsureBuffer.
    HBITMAP Buffer = nullptr;
    // Area still to be painted. PaintTop removes what a pass covers and then adds in Deferred.
    HRGN Invalid = nullptr;
    // Invalidations that arrive while this top's own pass runs. AddInvalid routes them here so the
    // running pass does not consume them.
    HRGN Deferred = nullptr;
    // The part of Invalid that also wants WM_ERASEBKGND.
    HRGN Erase = nullptr;
    // Drawn outside a pass (window DCs), waiting for the next presentation.
    TRect Pending;
    // Runs when TopLevelDestroyed erases the map entry.
    ~TTopSurface() {
        if (Erase) DeleteObject(Erase);
        if (Buffer) DeleteObject(Buffer);
        if (Invalid) DeleteObject(Invalid);
        if (Deferred) DeleteObject(Deferred);
    }
};

// Process-wide paint state shared by every TPaintCycle member.
struct TState {
    // SurfaceOf adds an entry the first time a top is invalidated, updated or asked for a DC.
    // TopLevelDestroyed removes it.
    std::unordered_map<TWinControl*, TTopSurface> Tops;
    // Depth of nested passes. Painting() reports any depth above zero.
    int Painting = 0;
    // The top whose pass is running. Another top may start a nested pass, and the outer value is
    // restored afterwards.
    TWinControl* PaintingTop = nullptr;
    // Counts passes that found something to paint. It is never reset.
    int Passes = 0;
    // Controls whose window DCs draw into a print DC for now (PaintTo, WM_PRINT).
    std::vector<std::pair<TWinControl*, HDC>> Redirects;
};

TState& State() {
    static TState s;
    return s;
}

// Forms and popup windows are top-level windows; any other control without a parent has
// nowhere to paint.
TWinControl* TopOf(TControl* c) {
    // Climbs to the root. A form root is returned as is; any other root needs an allocated handle
    // and WS_POPUP.
    TControl* t = c;
    while (t->Parent()) t = t->Parent();
    if (auto* f = dynamic_cast<TCustomForm*>(t)) return f;
    auto* w = dynamic_cast<TWinControl*>(t);
    return w && w->HandleAllocated() && (w->WindowStyle() & WS_POPUP) ? w : nullptr;
}

// operator[] creates a default entry. The three regions start empty, and the buffer is left to
// EnsureBuffer.
TTopSurface& SurfaceOf(TWinControl* top) {
    TTopSurface& s = State().Tops[top];
    if (!s.Invalid) s.Invalid = CreateRectRgn(0, 0, 0, 0);
    if (!s.Deferred) s.Deferred = CreateRectRgn(0, 0, 0, 0);
    if (!s.Erase) s.Erase = CreateRectRgn(0, 0, 0, 0);
    return s;
}

// Window rectangle of `w` in the client coordinates of its top level.
TRect WindowRectInTop(TWinControl* w, TWinControl* top) {
    // The top's own frame lies outside the buffer, so its window rectangle is taken to be its
    // client rectangle.
    if (w == top) return top->ClientRect();
    // Maps the control's position from its parent's client coordinates through screen coordinates
    // into the top's. A non-top control always has a parent here because the top is the root.
    TPoint p = top->ScreenToClient(w->Parent()->ClientToScreen({w->Left(), w->Top()}));
    return Bounds(p.X, p.Y, w->Width(), w->Height());
}

// ClientInWindow is relative to the window's corner. A window at (10,20) with ClientInWindow
// (2,2,98,48) gives (12,22,108,68).
TRect ClientRectInTop(TWinControl* w, TWinControl* top) {
    if (w == top) return top->ClientRect();
    TRect wr = WindowRectInTop(w, top);
    TRect c = w->ClientInWindow();
    OffsetRect(c, wr.Left, wr.Top);
    return c;
}

// The part of `w` not hidden by the client areas of its parents.
TRect VisibleRectInTop(TWinControl* w, TWinControl* top) {
    // Each ancestor up to the top clips by its client rectangle. At the top, ClientRectInTop
    // returns the top's whole client area.
    TRect r = WindowRectInTop(w, top);
    for (TWinControl* p = w->Parent(); p; p = p->Parent()) {
        TRect pc = ClientRectInTop(p, top);
        IntersectRect(r, r, pc);
    }
    return r;
}

// Checks only the Visible flags up the parent chain.
bool ShowingInTop(TWinControl* w) {
    for (TControl* c = w; c; c = c->Parent())
        if (!c->Visible()) return false;
    return true;
}

// The size check keeps the bitmap across passes. A resize discards the old pixels, so the whole
// new buffer is marked for painting and erasing.
void EnsureBuffer(TWinControl* top, TTopSurface& s) {
    TRect c = top->ClientRect();
    // An empty client area still gets a 1x1 bitmap, so Buffer is non-null after every call.
    int w = std::max(1, c.Width()), h = std::max(1, c.Height());
    if (s.Buffer && s.Buffer->Width == w && s.Buffer->Height == h) return;
    if (s.Buffer) DeleteObject(s.Buffer);
    s.Buffer = CreateBitmap(w, h, 1, 32, nullptr);
    SetRectRgn(s.Invalid, 0, 0, w, h); // new pixels are all invalid
    SetRectRgn(s.Erase, 0, 0, w, h);
}

// The visible part of `w` minus the windowed children WS_CLIPCHILDREN keeps out.
HRGN VisibleRegion(TWinControl* w, TWinControl* top, const TRect& area) {
    TRect vis = w == top ? top->ClientRect() : VisibleRectInTop(w, top);
    IntersectRect(vis, vis, area);
    HRGN rgn = CreateRectRgnIndirect(vis);
    // Only direct windowed children are cut out. Windowless children stay inside because their
    // parent paints them.
    if (w->WindowStyle() & WS_CLIPCHILDREN)
        for (int i = 0; i < w->ControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
            if (!child || !child->Visible()) continue;
            HRGN cut = CreateRectRgnIndirect(VisibleRectInTop(child, top));
            CombineRgn(rgn, rgn, cut, RGN_DIFF);
            DeleteObject(cut);
        }
    return rgn;
}

// A DC drawing into the surface of `target` with the window origin where the target has
// its origin, clipped to the target's clip.
HDC RedirectedDC(HDC target) {
    // Without a surface, the caller gets a DC unrelated to any top's buffer.
    HBITMAP surface = target->Surface();
    if (!surface) return CreateCompatibleDC(nullptr);
    // The DC's clip is the union of the target's clip rectangles, built in a temporary region that
    // is deleted right after the DC is made.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const TRect& r : target->ClipRects()) {
        HRGN part = CreateRectRgnIndirect(r);
        CombineRgn(clip, clip, part, RGN_OR);
        DeleteObject(part);
    }
    HDC dc = CreateSurfaceDC(surface, target->Offset(), clip);
    DeleteObject(clip);
    return dc;
}

// Searching from the newest entry makes nested redirects of one control act like a stack, matching
// EndRedirect.
HDC FindRedirect(TWinControl* control) {
    auto& r = State().Redirects;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == control) return it->second;
    return nullptr;
}

// Recursive pass over the windowed tree. `update` is in the top's client coordinates, and parents
// paint before their children.
void PaintTree(TWinControl* w, TWinControl* top, TTopSurface& s, HRGN update) {
    if (!w->Visible()) return;
    TRect vis = w == top ? top->ClientRect() : VisibleRectInTop(w, top);
    // Returning here also skips the control's children, whose visible rectangles are clipped by
    // this control's ancestors in the same way.
    if (vis.IsEmpty() || !RectInRegion(update, vis)) return;
    // Makes sure a handle exists before the control receives paint messages.
    w->HandleNeeded();
    HRGN mine = CreateRectRgnIndirect(vis);
    CombineRgn(mine, mine, update, RGN_AND);
    TRect wr = WindowRectInTop(w, top);
    TRect cr = ClientRectInTop(w, top);
    // The non-client ring is the window rectangle minus the client rectangle, limited to what
    // needs painting. The top skips it because its frame is not in the buffer.
    if (w != top && cr != wr) {
        HRGN nc = CreateRectRgnIndirect(wr);
        HRGN client = CreateRectRgnIndirect(cr);
        CombineRgn(nc, nc, client, RGN_DIFF);
        CombineRgn(nc, nc, mine, RGN_AND);
        TRect box;
        // The region handle goes in WPARAM and is deleted right after the message returns.
        if (GetRgnBox(nc, &box) != NULLREGION) w->Perform(WM_NCPAINT, WPARAM(nc));
        DeleteObject(nc);
        DeleteObject(client);
    }
    HRGN clientPart = CreateRectRgnIndirect(cr);
    CombineRgn(clientPart, clientPart, mine, RGN_AND);
    // Same child cut-out as VisibleRegion, so windowed children keep their pixels.
    if (w->WindowStyle() & WS_CLIPCHILDREN)
        for (int i = 0; i < w->ControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(w->Controls(i));
            if (!child || !child->Visible()) continue;
            HRGN cut = CreateRectRgnIndirect(VisibleRectInTop(child, top));
            CombineRgn(clientPart, clientPart, cut, RGN_DIFF);
            DeleteObject(cut);
        }
    TRect box;
    // When nothing of the client is left, or the control is not redrawing, only its children are
    // still visited.
    if (GetRgnBox(clientPart, &box) != NULLREGION && w->Redrawing()) {
        // Origin at the control's client corner, clipped to its share of the update.
        HDC dc = CreateSurfaceDC(s.Buffer, cr.TopLeft(), clientPart);
        HRGN erase = CreateRectRgn(0, 0, 0, 0);
        // Erase happens only where this control's share overlaps the Erase region. A control
        // invalidated with erase=false over an area nobody else marked gets WM_PAINT alone.
        CombineRgn(erase, clientPart, s.Erase, RGN_AND);
        bool wantsErase = GetRgnBox(erase, &box) != NULLREGION;
        DeleteObject(erase);
        if (wantsErase) w->Perform(WM_ERASEBKGND, WPARAM(dc));
        w->Perform(WM_PAINT, WPARAM(dc));
        DeleteDC(dc);
    }
    DeleteObject(clientPart);
    DeleteObject(mine);
    // Children are taken in ControlCount order, so later ones paint over earlier ones. Windowless
    // children fail the cast and are left to the parent's PaintControls.
    for (int i = 0; i < w->ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(w->Controls(i))) PaintTree(child, top, s, update);
}

// Paints the invalid part of `limit` (everything when null).
bool PaintTop(TWinControl* top, const TRect* limit = nullptr) {
    // Answers false when the top has no entry, is already in its own pass, or has nothing invalid
    // inside `limit`.
    auto& st = State();
    auto it = st.Tops.find(top);
    if (it == st.Tops.end() || st.PaintingTop == top) return false;
    TTopSurface& s = it->second;
    // EnsureBuffer may mark the whole buffer invalid when the size changed, so the update is
    // copied only after it.
    EnsureBuffer(top, s);
    TRect box;
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(update, s.Invalid, nullptr, RGN_COPY);
    if (limit) {
        HRGN l = CreateRectRgnIndirect(*limit);
        CombineRgn(update, update, l, RGN_AND);
        DeleteObject(l);
    }
    if (GetRgnBox(update, &box) == NULLREGION) {
        DeleteObject(update);
        return false;
    }
    // Invalid parts outside `limit` stay in Invalid for a later pass.
    CombineRgn(s.Invalid, s.Invalid, update, RGN_DIFF);
    // Saved so that a nested pass for another top restores this one.
    TWinControl* outer = st.PaintingTop;
    st.PaintingTop = top;
    ++st.Painting;
    ++st.Passes;
    {
        // Restores the counter and PaintingTop even if PaintTree throws.
        TScopeGuard painted([&] {
            --st.Painting;
            st.PaintingTop = outer;
        });
        TScopeGuard failed([&] { DeleteObject(update); }); // kept for what follows a pass
        PaintTree(top, top, s, update);
        failed.Dismiss();
    }
    // Whatever was invalidated meanwhile waits for the next pass.
    CombineRgn(s.Erase, s.Erase, update, RGN_DIFF);
    // AddInvalid may have added erase areas to Erase during the pass, and the line above removed
    // the part overlapping `update`. Adding Deferred back to Erase restores those marks.
    CombineRgn(s.Invalid, s.Invalid, s.Deferred, RGN_OR);
    CombineRgn(s.Erase, s.Erase, s.Deferred, RGN_OR);
    SetRectRgn(s.Deferred, 0, 0, 0, 0);
    // Only the painted box plus any pending window-DC drawing is presented, not the whole buffer.
    GetRgnBox(update, &box);
    DeleteObject(update);
    // What window DCs drew meanwhile goes out with the pass.
    if (!s.Pending.IsEmpty()) UnionRect(box, box, s.Pending);
    s.Pending = TRect{};
    Backend().Present(top, s.Buffer, box);
    return true;
}

} // namespace

void TPaintCycle::Invalidate(TWinControl* control, const TRect& r, bool erase) {
    // Nothing is recorded for hidden controls, parentless non-popup controls, or a top being
    // destroyed.
    if (!control->Visible()) return;
    TWinControl* top = TopOf(control);
    if (!top || !ShowingInTop(control) || top->HasState(TComponentStateFlag::csDestroying)) return;
    TRect cr = ClientRectInTop(control, top);
    TRect rr = r;
    // Converts from the control's client coordinates to the top's. With the client at (12,22),
    // r=(0,0,10,10) becomes (12,22,22,32) before clipping to the visible part.
    OffsetRect(rr, cr.Left, cr.Top);
    TRect vis = control == top ? top->ClientRect() : VisibleRectInTop(control, top);
    // IntersectRect reports an empty result, and then no region is added.
    if (!IntersectRect(rr, rr, vis)) return;
    HRGN add = CreateRectRgnIndirect(rr);
    AddInvalid(top, add, erase);
    DeleteObject(add);
}

void TPaintCycle::AddInvalid(TWinControl* top, HRGN rgn, bool erase) {
    TTopSurface& s = SurfaceOf(top);
    // During the top's own pass, new areas wait in Deferred. PaintTop merges them into Invalid
    // after the pass.
    HRGN target = State().PaintingTop == top ? s.Deferred : s.Invalid;
    CombineRgn(target, target, rgn, RGN_OR);
    // The erase wish of a deferred area is kept with it when it moves to Invalid.
    if (erase) CombineRgn(s.Erase, s.Erase, rgn, RGN_OR);
}

void TPaintCycle::InvalidateWindow(TWinControl* control) {
    TWinControl* top = TopOf(control);
    if (!top) return;
    // For a top, only its client area exists in the buffer.
    if (control == top) {
        Invalidate(control, control->ClientRect());
        return;
    }
    // Expresses the whole window in client coordinates. With ClientInWindow at (2,2) and a 100x50
    // window, this gives (-2,-2,98,48).
    TRect ci = control->ClientInWindow();
    Invalidate(control, Rect(-ci.Left, -ci.Top, control->Width() - ci.Left, control->Height() - ci.Top));
}

bool TPaintCycle::HasInvalid(TWinControl* top) {
    auto it = State().Tops.find(top);
    if (it == State().Tops.end()) return false;
    TRect box;
    // An entry without a buffer counts as invalid, because its first EnsureBuffer marks
    // everything.
    return GetRgnBox(it->second.Invalid, &box) != NULLREGION || !it->second.Buffer;
}

// Answers a default TRect when the top has no entry.
TRect TPaintCycle::InvalidBox(TWinControl* top) {
    TRect box;
    auto it = State().Tops.find(top);
    if (it != State().Tops.end()) GetRgnBox(it->second.Invalid, &box);
    return box;
}

bool TPaintCycle::Update(TWinControl* control) {
    TWinControl* top = TopOf(control);
    if (!top || !top->Visible()) return false;
    // Creating the entry first lets the first Update of a new top paint at all. EnsureBuffer then
    // marks the whole buffer, and a full pass runs.
    SurfaceOf(top);
    return PaintTop(top);
}

bool TPaintCycle::UpdateAll() {
    // Tops are copied out first because painting can call SurfaceOf, and operator[] may rehash the
    // map during iteration.
    std::vector<TWinControl*> tops;
    for (auto& [top, s] : State().Tops)
        if (top->Visible()) tops.push_back(top);
    bool any = false;
    for (TWinControl* t : tops) any |= PaintTop(t);
    // PresentPending runs first, so pending boxes of tops that were not painted still go out.
    return PresentPending() || any;
}

bool TPaintCycle::UpdateArea(TWinControl* control, const TRect& area) {
    TWinControl* top = TopOf(control);
    if (!top || !top->Visible()) return false;
    SurfaceOf(top);
    TRect limit = area;
    // Converts `area` from the control's client coordinates into the top's, as Invalidate does.
    OffsetRect(limit, ClientRectInTop(control, top).Left, ClientRectInTop(control, top).Top);
    return PaintTop(top, &limit);
}

bool TPaintCycle::PresentPending() {
    bool any = false;
    for (auto& [top, s] : State().Tops) {
        // Tops without a buffer or not visible keep their Pending box for later.
        if (s.Pending.IsEmpty() || !s.Buffer || !top->Visible()) continue;
        TRect box = s.Pending;
        s.Pending = TRect{};
        Backend().Present(top, s.Buffer, box);
        any = true;
    }
    return any;
}

void TPaintCycle::AddPending(TWinControl* top, const TRect& box) {
    if (box.IsEmpty()) return;
    TTopSurface& s = SurfaceOf(top);
    // The first box is taken as is rather than merged with the empty default rectangle.
    if (s.Pending.IsEmpty())
        s.Pending = box;
    else
        UnionRect(s.Pending, s.Pending, box);
}

TRect TPaintCycle::PendingBox(TWinControl* top) {
    auto it = State().Tops.find(top);
    return it == State().Tops.end() ? TRect{} : it->second.Pending;
}

TWinControl* TPaintCycle::TopLevel(TControl* control) {
    return control ? TopOf(control) : nullptr;
}

TRect TPaintCycle::WindowRectOnTop(TWinControl* control) {
    TWinControl* top = TopOf(control);
    return top ? WindowRectInTop(control, top) : TRect{};
}

TRect TPaintCycle::ClientRectOnTop(TWinControl* control) {
    TWinControl* top = TopOf(control);
    return top ? ClientRectInTop(control, top) : TRect{};
}

TRect TPaintCycle::VisibleRectOnTop(TWinControl* control) {
    TWinControl* top = TopOf(control);
    if (!top) return TRect{};
    return control == top ? top->ClientRect() : VisibleRectInTop(control, top);
}

void TPaintCycle::BeginRedirect(TWinControl* control, HDC target) {
    // Entries stack. Each BeginRedirect needs a matching EndRedirect.
    State().Redirects.emplace_back(control, target);
}

void TPaintCycle::EndRedirect(TWinControl* control) noexcept {
    auto& r = State().Redirects;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == control) {
            // std::next(it).base() is the forward iterator to the same element. Only the newest
            // match is removed, and a missing control is a no-op.
            r.erase(std::next(it).base());
            return;
        }
}

bool TPaintCycle::Redirected(TWinControl* control) {
    return FindRedirect(control) != nullptr;
}

bool TPaintCycle::Painting() noexcept {
    return State().Painting > 0;
}
int TPaintCycle::PassCount() noexcept {
    return State().Passes;
}

// nullptr when the top has no entry or EnsureBuffer has not run for it yet.
HBITMAP TPaintCycle::BackBuffer(TWinControl* top) {
    auto it = State().Tops.find(top);
    return it == State().Tops.end() ? nullptr : it->second.Buffer;
}

void TPaintCycle::TopLevelDestroyed(TWinControl* top) noexcept {
    State().Tops.erase(top);
}

HDC TPaintCycle::GetWindowDC(TWinControl* control) {
    // Only window DCs follow a redirect; GetClientDC always draws into the back buffer.
    if (HDC target = FindRedirect(control)) return RedirectedDC(target);
    TWinControl* top = TopOf(control);
    if (!top) return CreateCompatibleDC(nullptr);
    TTopSurface& s = SurfaceOf(top);
    // May replace the buffer and mark everything invalid if the client size changed.
    EnsureBuffer(top, s);
    TRect wr = WindowRectInTop(control, top);
    // Clipped to the visible window minus clip-children, so borders drawn here cannot cover
    // sibling or child windows.
    HRGN clip = VisibleRegion(control, top, wr);
    HDC dc = CreateSurfaceDC(s.Buffer, wr.TopLeft(), clip);
    DeleteObject(clip);
    return dc;
}

HDC TPaintCycle::GetClientDC(TWinControl* control) {
    TWinControl* top = TopOf(control);
    if (!top) return CreateCompatibleDC(nullptr);
    TTopSurface& s = SurfaceOf(top);
    EnsureBuffer(top, s);
    TRect cr = ClientRectInTop(control, top);
    HRGN clip = VisibleRegion(control, top, cr);
    HDC dc = CreateSurfaceDC(s.Buffer, cr.TopLeft(), clip);
    DeleteObject(clip);
    return dc;
}

void TPaintCycle::EraseBackground(TWinControl* control, HDC dc) {
    if (!dc) return;
    // A control with ParentBackground and a parent shows its parent's painting instead of its own
    // Color.
    if (control->ParentBackground() && control->Parent()) {
        DrawParentBackground(control, dc);
        return;
    }
    HBRUSH b = CreateSolidBrush(control->Color());
    TRect r = control->ClientRect();
    FillRect(dc, r, b);
    DeleteObject(b);
}

void TPaintCycle::DrawParentBackground(TControl* control, HDC dc) {
    TWinControl* parent = control->Parent();
    if (!parent || !dc) return;
    TDcStateSaver saved(dc);
    // The DC origin sits at the control's client corner, so the shift includes the client offset.
    // A control at (30,40) with client offset (2,2) moves the origin by (-32,-42).
    TPoint origin{control->Left(), control->Top()};
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        TRect ci = w->ClientInWindow();
        origin.X += ci.Left;
        origin.Y += ci.Top;
    }
    OffsetViewportOrgEx(dc, -origin.X, -origin.Y, nullptr);
    TControlState st = parent->ControlState();
    // csPaintCopy is set only during the parent's messages. The prior state is put back whole
    // rather than having the flag excluded.
    parent->SetControlState(TControlState(st).Include(TControlStateFlag::csPaintCopy));
    parent->Perform(WM_ERASEBKGND, WPARAM(dc));
    parent->Perform(WM_PAINT, WPARAM(dc));
    parent->SetControlState(st);
}

void TPaintCycle::DefaultNonClientPaint(TWinControl* control, HDC windowDC) {
    // Without a caller DC, the method makes its own window DC and deletes it at the end.
    bool own = windowDC == nullptr;
    HDC dc = own ? GetWindowDC(control) : windowDC;
    TRect r = Rect(0, 0, control->Width(), control->Height());
    std::uint32_t style = control->WindowStyle(), ex = control->WindowExStyle();
    // Each layer shrinks `r`: a 1-pixel frame, then the sunken edge through BF_ADJUST. The scroll
    // bars get what remains.
    if (style & WS_BORDER) {
        FrameRect(dc, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    if (ex & WS_EX_CLIENTEDGE) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (control->FScrollBars) control->FScrollBars->Paint(dc, r, control->Enabled());
    if (own) DeleteDC(dc);
}

// ---- members of the control classes that belong to painting ------------------------------

void TWinControl::WMPaint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    // A message without a DC starts a paint-cycle update instead of painting.
    if (!dc) {
        Update();
        return;
    }
    {
        // The saver drops the font and colour again before PaintControls, so windowless children
        // start from the caller's DC state.
        TDcStateSaver saved(dc);
        // Every windowed control paints with its own font and text colour in the DC.
        SelectObject(dc, Font()->Handle());
        SetTextColor(dc, Font()->Color());
        PaintWindow(dc);
    }
    PaintControls(dc);
}

// Default does nothing; descendants draw their content here.
void TWinControl::PaintWindow(HDC dc) {}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    size_t start = 0;
    // Painting starts at `first` when found, otherwise at the first control. With duplicates, the
    // last match wins because the loop does not stop.
    if (first)
        for (size_t i = 0; i < FControls.size(); ++i)
            if (FControls[i] == first) start = i;
    for (size_t i = start; i < FControls.size(); ++i) {
        TControl* c = FControls[i];
        if (!c->Visible()) continue;
        TRect b = c->BoundsRect();
        // Children outside the DC's clip are skipped. Each one is clipped to its bounds and given
        // an origin at its own top-left corner.
        if (!RectVisible(dc, b)) continue;
        TDcStateSaver saved(dc);
        IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
        OffsetViewportOrgEx(dc, b.Left, b.Top, nullptr);
        c->Perform(WM_PAINT, WPARAM(dc));
    }
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
    TDcStateSaver saved(dc);
    // csPaintCopy marks the whole capture, children included through their own PaintTo.
    FControlState.Include(TControlStateFlag::csPaintCopy);
    HandleNeeded();
    OffsetViewportOrgEx(dc, x, y, nullptr);
    IntersectClipRect(dc, 0, 0, Width(), Height());
    // The non-client area is printed only when the client does not fill the whole window.
    if (FClientInWindow != Rect(0, 0, Width(), Height())) PrintNonClient(dc);
    OffsetViewportOrgEx(dc, FClientInWindow.Left, FClientInWindow.Top, nullptr);
    IntersectClipRect(dc, 0, 0, FClientInWindow.Width(), FClientInWindow.Height());
    Perform(WM_ERASEBKGND, WPARAM(dc));
    Perform(WM_PAINT, WPARAM(dc));
    // Children are placed by Left/Top, relative to this control's client origin set just above.
    for (TWinControl* w : FWinControls)
        if (w->Visible()) w->PaintTo(dc, w->Left(), w->Top());
    FControlState.Exclude(TControlStateFlag::csPaintCopy);
}

// The control's own WM_NCPAINT, with its window DCs drawing into `dc` (origin = the
// window's top-left corner), so custom borders show in captures.
void TWinControl::PrintNonClient(HDC dc) {
    // Scoped redirect, so EndRedirect runs even if WM_NCPAINT throws. Meanwhile GetWindowDC for
    // this control draws into `dc`.
    struct TRedirect {
        TWinControl* Control;
        TRedirect(TWinControl* c, HDC dc) : Control(c) { TPaintCycle::BeginRedirect(c, dc); }
        ~TRedirect() { TPaintCycle::EndRedirect(Control); }
    } redirect(this, dc);
    Perform(WM_NCPAINT, 1);
}

void TWinControl::WMPrint(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    UINT flags = UINT(m.LParam);
    // PRF_CHECKVISIBLE skips hidden controls; a null DC is ignored.
    if (!dc || ((flags & PRF_CHECKVISIBLE) && !Visible())) return;
    HandleNeeded();
    TDcStateSaver saved(dc);
    if (flags & PRF_NONCLIENT) PrintNonClient(dc);
    OffsetViewportOrgEx(dc, FClientInWindow.Left, FClientInWindow.Top, nullptr);
    IntersectClipRect(dc, 0, 0, FClientInWindow.Width(), FClientInWindow.Height());
    if (flags & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, WPARAM(dc));
    // The client handler gets the flags without PRF_NONCLIENT.
    if (flags & PRF_CLIENT) Perform(WM_PRINTCLIENT, WPARAM(dc), LPARAM(flags & ~PRF_NONCLIENT));
    if (flags & PRF_CHILDREN)
        for (TWinControl* w : FWinControls)
            if (w->Visible()) {
                TDcStateSaver inner(dc);
                OffsetViewportOrgEx(dc, w->Left(), w->Top(), nullptr);
                // Each child is printed with its border and in its own saved DC state, offset to
                // its position in this client area.
                w->Perform(WM_PRINT, WPARAM(dc), LPARAM(flags | PRF_NONCLIENT));
            }
}

void TControl::PaintTo(HDC dc, int x, int y) {
    TDcStateSaver saved(dc);
    FControlState.Include(TControlStateFlag::csPaintCopy);
    OffsetViewportOrgEx(dc, x, y, nullptr);
    // A windowless control gets only WM_PAINT, clipped to its own size.
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    Perform(WM_PAINT, WPARAM(dc));
    FControlState.Exclude(TControlStateFlag::csPaintCopy);
}

void TWinControl::Invalidate() {
    TPaintCycle::InvalidateWindow(this);
}

void TWinControl::InvalidateRect(const TRect& r, bool) {
    TPaintCycle::Invalidate(this, r);
}

void TWinControl::Update() {
    TPaintCycle::Update(this);
}

void TWinControl::Repaint() {
    // Invalidates the whole window, then paints its top level at once.
    Invalidate();
    Update();
}

} // namespace zrk
