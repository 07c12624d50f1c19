// SPDX-License-Identifier: MIT
#include "platform/controls/ScrollBars.h"

#include "platform/controls/ControlTypes.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>

namespace zrk {

namespace {

// a * b / c rounded half up, for the non-negative values of the layout.
int Scale(Int64 a, Int64 b, Int64 c) {
    // Doubling the numerator and adding c rounds half up: Scale(7, 1, 2) = (14 + 2) / 4 = 4 for
    // 3.5. A zero divisor, such as an empty thumb travel, answers 0.
    if (c <= 0) return 0;
    return int((a * b * 2 + c) / (c * 2));
}

constexpr std::uintptr_t RepeatTimer = 1;
TScrollBarThemeProc gThemeProc = nullptr;

} // namespace

// ---- scroll information ---------------------------------------------------------------------

int TScrollInfoState::MaxPos() const noexcept {
    // Computed in 64 bits so that a large Max or Page cannot overflow. With Min 0, Max 99 and Page
    // 10 the largest position is 90.
    return FPage == 0 ? FMax : int(Int64(FMax) - Int64(FPage) + 1);
}

// The order matters: range first, then the page is limited to the new range, then the position is
// clamped against the resulting MaxPos(). A Max below Min is stored as Min.
int TScrollInfoState::SetInfo(const TScrollInfo& info) {
    if (info.Mask & SIF_RANGE) {
        FMin = info.Min;
        FMax = std::max(info.Min, info.Max);
    }
    if (info.Mask & SIF_PAGE) FPage = info.Page;
    // The page never exceeds the range, so MaxPos() never falls below Min.
    UInt64 length = UInt64(Int64(FMax) - Int64(FMin) + 1);
    if (FPage > length) FPage = UINT(length);
    if (info.Mask & SIF_POS) FPos = info.Pos;
    // Clamped even when SIF_POS is absent, because a new range or page can leave the old position
    // outside it. The track position is clamped for the same reason.
    FPos = std::clamp(FPos, FMin, MaxPos());
    FTrackPos = std::clamp(FTrackPos, FMin, MaxPos());
    // Visibility and disabling are only re-evaluated when the range or the page changed.
    if (info.Mask & (SIF_RANGE | SIF_PAGE)) UpdateShowing((info.Mask & SIF_DISABLENOSCROLL) != 0);
    return FPos;
}

// With the flag set, a bar with nothing to scroll gets both arrows disabled and an auto-hide bar
// is kept visible. Without the flag, only an auto-hide bar changes, showing exactly when it can
// scroll. The disabled arrows are left as they were in that case.
void TScrollInfoState::UpdateShowing(bool disableNoScroll) noexcept {
    bool can = Scrollable();
    if (disableNoScroll) {
        FDisabled = can ? UINT(ESB_ENABLE_BOTH) : UINT(ESB_DISABLE_BOTH);
        if (FAutoHide) FVisible = true;
    } else if (FAutoHide) {
        FVisible = can;
    }
}

bool TScrollInfoState::GetInfo(TScrollInfo& info) const {
    if ((info.Mask & SIF_ALL) == 0) return false;
    if (info.Mask & SIF_RANGE) info.Min = FMin, info.Max = FMax;
    if (info.Mask & SIF_PAGE) info.Page = FPage;
    if (info.Mask & SIF_POS) info.Pos = FPos;
    // TrackPos() answers the plain position when no drag is under way.
    if (info.Mask & SIF_TRACKPOS) info.TrackPos = TrackPos();
    return true;
}

int TScrollInfoState::SetPos(int pos) {
    int old = FPos;
    // The position is kept inside [Min, MaxPos()] just as SetInfo keeps it.
    FPos = std::clamp(pos, FMin, MaxPos());
    return old;
}

void TScrollInfoState::SetRange(int min, int max) {
    TScrollInfo info;
    info.Mask = SIF_RANGE;
    info.Min = min;
    info.Max = max;
    SetInfo(info);
}

bool TScrollInfoState::Enable(UINT arrows) noexcept {
    // Only the two arrow bits are kept, so unknown bits cannot make two equal requests compare
    // unequal.
    arrows &= ESB_DISABLE_BOTH;
    if (arrows == FDisabled) return false;
    FDisabled = arrows;
    return true;
}

void TScrollInfoState::BeginTrack() noexcept {
    FTracking = true;
    // A drag starts from the current position, so the thumb does not jump when it is grabbed.
    FTrackPos = FPos;
}

void TScrollInfoState::SetTrackPos(int pos) noexcept {
    // Only the track position moves. FPos stays until the owner handles the scroll messages and
    // sets it.
    FTrackPos = std::clamp(pos, FMin, MaxPos());
}

void TScrollInfoState::EndTrack() noexcept {
    FTracking = false;
}

// ---- geometry -------------------------------------------------------------------------------

TScrollBarMetrics TScrollBarMetrics::System(bool vertical) noexcept {
    TScrollBarMetrics m;
    m.Arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    m.FixedThumb = GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    return m;
}

// spNone, or any other part, answers the whole bar.
const TRect& TScrollBarLayout::RectOf(TScrollBarPart part) const noexcept {
    switch (part) {
    case TScrollBarPart::spLineUp:
        return LineUp;
    case TScrollBarPart::spPageUp:
        return PageUp;
    case TScrollBarPart::spThumb:
        return Thumb;
    case TScrollBarPart::spPageDown:
        return PageDown;
    case TScrollBarPart::spLineDown:
        return LineDown;
    default:
        return Bar;
    }
}

// The arrows are tested first, and the thumb only when the layout has one.
TScrollBarPart TScrollBarLayout::PartAt(TPoint p) const noexcept {
    if (!Bar.Contains(p)) return TScrollBarPart::spNone;
    if (LineUp.Contains(p)) return TScrollBarPart::spLineUp;
    if (LineDown.Contains(p)) return TScrollBarPart::spLineDown;
    if (HasThumb && Thumb.Contains(p)) return TScrollBarPart::spThumb;
    if (PageUp.Contains(p)) return TScrollBarPart::spPageUp;
    if (PageDown.Contains(p)) return TScrollBarPart::spPageDown;
    return TScrollBarPart::spNone;
}

namespace {

// A span [from, to) along the bar as a rectangle across its whole width.
TRect Span(const TRect& bar, bool vertical, int from, int to) {
    return vertical ? Rect(bar.Left, bar.Top + from, bar.Right, bar.Top + to)
                    : Rect(bar.Left + from, bar.Top, bar.Left + to, bar.Bottom);
}

} // namespace

// Example: a 100-pixel bar with Arrow 17 gives a track of 66. With Min 0, Max 99 and Page 10, the
// thumb is Scale(66, 10, 100) = 7, raised to MinThumb 8. A track position of 45 gives start = 17 +
// Scale(58, 45, 90) = 46, so the thumb spans 46 to 54.
TScrollBarLayout ScrollBarGeometry(const TRect& bar, bool vertical, const TScrollInfoState& state,
                                   const TScrollBarMetrics& metrics) {
    TScrollBarLayout l;
    l.Bar = bar;
    int length = std::max(0, vertical ? bar.Height() : bar.Width());
    // A bar too short for two full arrows splits its length between them. A 20-pixel bar gets
    // arrows of 10 and a track of 0, so it has no thumb.
    int arrow = std::max(0, std::min(metrics.Arrow, length / 2));
    int track = length - 2 * arrow;
    l.LineUp = Span(bar, vertical, 0, arrow);
    l.LineDown = Span(bar, vertical, length - arrow, length);
    l.Track = Span(bar, vertical, arrow, arrow + track);
    // The early returns leave HasThumb false and the page and thumb rectangles untouched.
    if (state.DisabledArrows() == ESB_DISABLE_BOTH || !state.Scrollable() || track <= 0) return l;
    Int64 range = Int64(state.Max()) - Int64(state.Min()) + 1;
    int thumb = state.Page() == 0 ? metrics.FixedThumb : Scale(track, state.Page(), range);
    thumb = std::max(thumb, metrics.MinThumb);
    // A thumb that would be longer than the track is not shown at all.
    if (thumb > track) return l;
    int start = arrow + Scale(track - thumb, Int64(state.TrackPos()) - state.Min(),
                              Int64(state.MaxPos()) - state.Min());
    l.HasThumb = true;
    l.PageUp = Span(bar, vertical, arrow, start);
    l.Thumb = Span(bar, vertical, start, start + thumb);
    l.PageDown = Span(bar, vertical, start + thumb, arrow + track);
    return l;
}

// The inverse of the thumb placement in ScrollBarGeometry. In the example above, an offset of 29
// over a travel of 58 gives Scale(29, 90, 58) = 45, the same position again. A travel of 0 answers
// Min.
int ScrollBarPosFromThumb(const TScrollBarLayout& l, bool vertical, const TScrollInfoState& state,
                          int thumbStart) {
    if (!l.HasThumb) return state.Pos();
    int first = vertical ? l.Track.Top : l.Track.Left;
    int travel = (vertical ? l.Track.Height() - l.Thumb.Height() : l.Track.Width() - l.Thumb.Width());
    int offset = std::clamp(thumbStart - first, 0, std::max(0, travel));
    return state.Min() + Scale(offset, Int64(state.MaxPos()) - state.Min(), travel);
}

// ---- painting -------------------------------------------------------------------------------

void SetScrollBarThemeProc(TScrollBarThemeProc proc) noexcept {
    gThemeProc = proc;
}

TScrollBarThemeProc ScrollBarThemeProc() noexcept {
    return gThemeProc;
}

namespace {

// An arrow is drawn disabled when the whole window is disabled or its own ESB bit is set.
bool ArrowDisabled(const TScrollInfoState& state, const TScrollBarPaintState& paint, bool first) {
    return !paint.Enabled || (state.DisabledArrows() & (first ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN)) != 0;
}

// Only the answer for the first part decides between the themed and the classic look. The answers
// for the later parts are ignored.
bool PaintThemed(HDC dc, const TScrollBarLayout& l, bool vertical, const TScrollInfoState& state,
                 const TScrollBarPaintState& paint) {
    if (!gThemeProc) return false;
    bool barDisabled = !paint.Enabled || state.DisabledArrows() == ESB_DISABLE_BOTH;
    auto part = [&](TScrollBarPart p, const TRect& r, bool disabled) {
        TScrollBarPartPaint pp;
        pp.Dc = dc;
        pp.Part = p;
        pp.Vertical = vertical;
        pp.Rect = r;
        pp.Pressed = paint.Pressed == p;
        pp.Hot = paint.Hot == p;
        pp.Disabled = disabled;
        return gThemeProc(pp);
    };
    if (!part(TScrollBarPart::spLineUp, l.LineUp, ArrowDisabled(state, paint, true))) return false;
    if (l.HasThumb) {
        part(TScrollBarPart::spPageUp, l.PageUp, barDisabled);
        part(TScrollBarPart::spThumb, l.Thumb, barDisabled);
        part(TScrollBarPart::spPageDown, l.PageDown, barDisabled);
    } else {
        // Without a thumb, the whole track is handed to the hook as one disabled page-up area.
        part(TScrollBarPart::spPageUp, l.Track, true);
    }
    part(TScrollBarPart::spLineDown, l.LineDown, ArrowDisabled(state, paint, false));
    return true;
}

} // namespace

// The classic look is drawn only when no hook is installed or the hook declined the first part.
void PaintScrollBar(HDC dc, const TScrollBarLayout& l, bool vertical, const TScrollInfoState& state,
                    const TScrollBarPaintState& paint) {
    if (!dc || l.Bar.IsEmpty()) return;
    if (PaintThemed(dc, l, vertical, state, paint)) return;
    FillRect(dc, l.Track, GetSysColorBrush(COLOR_SCROLLBAR));
    // A held page area is shaded only while a thumb exists.
    for (TScrollBarPart p : {TScrollBarPart::spPageUp, TScrollBarPart::spPageDown})
        if (l.HasThumb && paint.Pressed == p) FillRect(dc, l.RectOf(p), GetSysColorBrush(COLOR_3DDKSHADOW));
    auto arrow = [&](TRect r, bool first) {
        if (r.IsEmpty()) return;
        UINT kind = vertical ? (first ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                             : (first ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
        TScrollBarPart part = first ? TScrollBarPart::spLineUp : TScrollBarPart::spLineDown;
        // A held arrow is drawn pushed and flat, and a disabled arrow is drawn inactive. The kind
        // picks the arrow direction for the bar's orientation.
        UINT state2 = kind | (paint.Pressed == part ? UINT(DFCS_PUSHED | DFCS_FLAT) : 0u) |
                      (ArrowDisabled(state, paint, first) ? UINT(DFCS_INACTIVE) : 0u);
        DrawFrameControl(dc, r, DFC_SCROLL, state2);
    };
    arrow(l.LineUp, true);
    arrow(l.LineDown, false);
    // A disabled window shows no thumb, only the plain track.
    if (l.HasThumb && paint.Enabled) {
        TRect t = l.Thumb;
        DrawEdge(dc, t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// A part left as spNone tells the theme hook that it is drawing the corner box.
void PaintScrollSizeBox(HDC dc, const TRect& r) {
    if (!dc || r.IsEmpty()) return;
    if (gThemeProc) {
        TScrollBarPartPaint pp;
        pp.Dc = dc;
        pp.Rect = r;
        if (gThemeProc(pp)) return;
    }
    FillRect(dc, r, GetSysColorBrush(COLOR_BTNFACE));
}

// ---- tracking -------------------------------------------------------------------------------

TScrollBarTracker::TScrollBarTracker() {
    // A hidden window exists only to receive WM_TIMER for the repeat timer.
    FTimerWnd = AllocateHWnd([this](TMessage& m) {
        if (m.Msg == WM_TIMER) Timer();
    });
}

TScrollBarTracker::~TScrollBarTracker() {
    // The timer is killed while its window still exists.
    Cancel();
    DeallocateHWnd(FTimerWnd);
}

TScrollBarLayout TScrollBarTracker::Layout() const {
    return ScrollBarGeometry(FBar, FVertical, *FState, FMetrics);
}

void TScrollBarTracker::Send(UINT code, int pos) {
    if (FTarget.Wnd) SendMessage(FTarget.Wnd, FTarget.Msg, MakeScrollWParam(code, pos), FTarget.LParam);
}

namespace {

UINT RequestOf(TScrollBarPart part) {
    switch (part) {
    case TScrollBarPart::spLineUp:
        return SB_LINEUP;
    case TScrollBarPart::spLineDown:
        return SB_LINEDOWN;
    case TScrollBarPart::spPageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

} // namespace

bool TScrollBarTracker::MouseDown(TPoint p, const TRect& bar, bool vertical, TScrollInfoState& state,
                                  TScrollTarget target, const TScrollBarMetrics& metrics) {
    // Any earlier tracking is ended first without sending further requests.
    Cancel();
    FState = &state;
    FBar = bar;
    FVertical = vertical;
    FTarget = target;
    FMetrics = metrics;
    TScrollBarLayout l = Layout();
    TScrollBarPart part = l.PartAt(p);
    // A press on a disabled arrow is refused. FState is reset so that nothing refers to the state
    // after a refused press.
    UINT off = state.DisabledArrows();
    if (part == TScrollBarPart::spNone || (part == TScrollBarPart::spLineUp && (off & ESB_DISABLE_LTUP)) ||
        (part == TScrollBarPart::spLineDown && (off & ESB_DISABLE_RTDN))) {
        FState = nullptr;
        return false;
    }
    FPart = part;
    FMouse = p;
    if (part == TScrollBarPart::spThumb) {
        // The grab offset keeps the cursor at the same spot on the thumb while dragging, so the
        // thumb does not jump to the cursor.
        FGrab = vertical ? p.Y - l.Thumb.Top : p.X - l.Thumb.Left;
        state.BeginTrack();
        return true;
    }
    // The first repeat comes after RepeatDelay (250 ms). Timer() then switches to RepeatRate (50
    // ms).
    FRepeating = false;
    SetTimer(FTimerWnd, RepeatTimer, RepeatDelay);
    Send(RequestOf(part));
    return true;
}

void TScrollBarTracker::MouseMove(TPoint p) {
    if (!Active()) return;
    FMouse = p;
    if (FPart != TScrollBarPart::spThumb) return;
    // The cursor minus the grab offset is where the thumb's leading edge would be. A request is
    // sent only when that changes the track position.
    int pos = ScrollBarPosFromThumb(Layout(), FVertical, *FState, (FVertical ? p.Y : p.X) - FGrab);
    if (pos == FState->TrackPos()) return;
    FState->SetTrackPos(pos);
    Send(SB_THUMBTRACK, pos);
}

// SetTimer with the same id replaces the interval. This turns the first, slower tick into the
// faster repeat.
void TScrollBarTracker::Timer() {
    if (!Active() || FPart == TScrollBarPart::spThumb) {
        KillTimer(FTimerWnd, RepeatTimer);
        return;
    }
    if (!FRepeating) {
        FRepeating = true;
        SetTimer(FTimerWnd, RepeatTimer, RepeatRate);
    }
    // A page area stops repeating once the thumb has reached the cursor.
    if (Layout().PartAt(FMouse) == FPart) Send(RequestOf(FPart));
}

// The part and the state are copied before FPart is cleared, which makes Active() false while the
// owner handles the messages.
void TScrollBarTracker::MouseUp(TPoint p) {
    if (!Active()) return;
    FMouse = p;
    TScrollBarPart part = FPart;
    TScrollInfoState* state = FState;
    KillTimer(FTimerWnd, RepeatTimer);
    FPart = TScrollBarPart::spNone;
    if (part == TScrollBarPart::spThumb) {
        // SB_THUMBPOSITION is sent before EndTrack because TrackPos() answers the plain position
        // once tracking has ended.
        Send(SB_THUMBPOSITION, state->TrackPos());
        state->EndTrack();
    }
    Send(SB_ENDSCROLL);
    FState = nullptr;
}

// Nothing is sent. A drag is ended so that TrackPos() returns to the plain position.
void TScrollBarTracker::Cancel() noexcept {
    KillTimer(FTimerWnd, RepeatTimer);
    if (FState && FPart == TScrollBarPart::spThumb) FState->EndTrack();
    FPart = TScrollBarPart::spNone;
    FState = nullptr;
}

TScrollBarPart TScrollBarTracker::PressedPart() const noexcept {
    if (!Active()) return TScrollBarPart::spNone;
    if (FPart == TScrollBarPart::spThumb) return FPart;
    // An arrow or page area shows pressed only while the cursor is still on it. A dragged thumb
    // always shows pressed.
    return Layout().PartAt(FMouse) == FPart ? FPart : TScrollBarPart::spNone;
}

} // namespace zrk

namespace zrk {

// ---- the bars of a window -------------------------------------------------------------------

TRect TWindowScrollBars::BarRect(int bar, const TRect& f) const noexcept {
    // Example: for a frame (0, 0, 200, 100) with 17-pixel bars and both shown, the vertical bar is
    // (183, 0, 200, 83) and the horizontal one is (0, 83, 183, 100). The std::max calls keep the
    // rectangles from inverting in frames smaller than a bar.
    if (!Shown(bar)) return {};
    int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
    if (bar == SB_VERT)
        return Rect(std::max(f.Left, f.Right - sx), f.Top, f.Right,
                    std::max(f.Top, f.Bottom - (Shown(SB_HORZ) ? sy : 0)));
    return Rect(f.Left, std::max(f.Top, f.Bottom - sy), std::max(f.Left, f.Right - (Shown(SB_VERT) ? sx : 0)),
                f.Bottom);
}

// In the example above the corner is (183, 83, 200, 100).
TRect TWindowScrollBars::SizeBoxRect(const TRect& f) const noexcept {
    if (!Shown(SB_VERT) || !Shown(SB_HORZ)) return {};
    TRect v = BarRect(SB_VERT, f), h = BarRect(SB_HORZ, f);
    return Rect(v.Left, h.Top, v.Right, h.Bottom);
}

void TWindowScrollBars::ExcludeFrom(TRect& c) const noexcept {
    // The client area shrinks by the bar sizes but never below zero width or height.
    if (Shown(SB_VERT)) c.Right = std::max(c.Left, c.Right - GetSystemMetrics(SM_CXVSCROLL));
    if (Shown(SB_HORZ)) c.Bottom = std::max(c.Top, c.Bottom - GetSystemMetrics(SM_CYHSCROLL));
}

// A hidden bar has an empty rectangle here, so it is never hit.
int TWindowScrollBars::HitTest(TPoint p, const TRect& frame) const noexcept {
    if (BarRect(SB_VERT, frame).Contains(p)) return HTVSCROLL;
    if (BarRect(SB_HORZ, frame).Contains(p)) return HTHSCROLL;
    return HTNOWHERE;
}

void TWindowScrollBars::Paint(HDC dc, const TRect& frame, bool enabled) const {
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!Shown(bar)) continue;
        bool vertical = bar == SB_VERT;
        TScrollBarPaintState ps;
        ps.Enabled = enabled;
        // Only the bar being tracked shows a pressed part.
        if (FTracker.Active() && FTrackBar == bar) ps.Pressed = FTracker.PressedPart();
        PaintScrollBar(
            dc,
            ScrollBarGeometry(BarRect(bar, frame), vertical, State(bar), TScrollBarMetrics::System(vertical)),
            vertical, State(bar), ps);
    }
    // An empty rectangle, when fewer than two bars are shown, makes the size-box painting return
    // at once.
    PaintScrollSizeBox(dc, SizeBoxRect(frame));
}

bool TWindowScrollBars::MouseDown(TPoint p, const TRect& frame, HWND owner) {
    int hit = HitTest(p, frame);
    if (hit == HTNOWHERE) return false;
    // FTrackBar is set before the press is handed on, so that Paint can match the tracker to the
    // right bar.
    FTrackBar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    bool vertical = FTrackBar == SB_VERT;
    return FTracker.MouseDown(p, BarRect(FTrackBar, frame), vertical, State(FTrackBar),
                              {owner, UINT(vertical ? WM_VSCROLL : WM_HSCROLL), 0});
}

} // namespace zrk
