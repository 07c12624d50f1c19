// SPDX-License-Identifier: MIT
// The one scroll bar of the runtime, in three pieces that every bar shares (the non-client
// bars of a window, a list's bar, the scroll-bar control):
//   TScrollInfoState   the scroll information of one bar with the desktop's clamping rules
//                      (page at most the range, position at most Max - Page + 1), its
//                      visibility and the disabled arrows;
//   ScrollBarGeometry  pure layout of arrows, page areas and thumb from that state;
//   PaintScrollBar     the classic look with the edge and frame-control drawing, or a
//                      themed look through a hook the style layer installs;
//   TScrollBarTracker  the mouse: arrows and page areas repeat while held (first after a
//                      pause, then faster), the thumb is dragged; every step goes to the
//                      owner as WM_HSCROLL / WM_VSCROLL, which moves the position itself;
//   TWindowScrollBars  the two non-client bars of a window, built from the pieces above.
#pragma once

#include "platform/controls/Messages.h"
#include "platform/graphics/Geometry.h"

namespace zrk {

class TDeviceContext;
using HDC = TDeviceContext*;

// Which bar of a window; SB_CTL names a scroll-bar control.
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
// Request codes, the low word of WM_HSCROLL / WM_VSCROLL's WParam (the high word carries
// the position for the two thumb codes).
enum : UINT {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8
};
enum : UINT {
    SIF_RANGE = 0x01,
    SIF_PAGE = 0x02,
    SIF_POS = 0x04,
    SIF_DISABLENOSCROLL = 0x08,
    SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS
};
enum : UINT {
    ESB_ENABLE_BOTH = 0,
    ESB_DISABLE_LTUP = 1,
    ESB_DISABLE_LEFT = 1,
    ESB_DISABLE_UP = 1,
    ESB_DISABLE_RTDN = 2,
    ESB_DISABLE_RIGHT = 2,
    ESB_DISABLE_DOWN = 2,
    ESB_DISABLE_BOTH = 3
};
// Scroll requests reflected to the scroll-bar control that made them.
enum : UINT { CN_HSCROLL = 0xBC00 + 0x0114, CN_VSCROLL = 0xBC00 + 0x0115 };
static_assert(CN_HSCROLL == UINT(CN_BASE) + UINT(WM_HSCROLL) &&
              CN_VSCROLL == UINT(CN_BASE) + UINT(WM_VSCROLL));

constexpr WPARAM MakeScrollWParam(UINT code, int pos) noexcept {
    return WPARAM(std::uint32_t(std::uint16_t(code)) | (std::uint32_t(std::uint16_t(pos)) << 16));
}

struct TScrollInfo {
    UINT Mask = SIF_ALL;
    int Min = 0, Max = 0;
    UINT Page = 0;
    int Pos = 0, TrackPos = 0;
};

class TScrollInfoState {
public:
    // A window's own bars hide themselves when there is nothing to scroll; a control's bar
    // stays and only loses its thumb.
    explicit TScrollInfoState(bool autoHide = true) : FAutoHide(autoHide), FVisible(!autoHide) {}

    // SetScrollInfo: applies the masked fields, clamps, and answers the new position.
    // With SIF_DISABLENOSCROLL a bar with nothing to scroll is disabled instead of hidden.
    int SetInfo(const TScrollInfo& info);
    // GetScrollInfo: fills the fields named in info.Mask; false when the mask names none.
    bool GetInfo(TScrollInfo& info) const;
    // SetScrollPos: answers the previous position.
    int SetPos(int pos);
    // SetScrollRange; a maximum below the minimum is taken as the minimum.
    void SetRange(int min, int max);
    // ShowScrollBar.
    void Show(bool visible) noexcept { FVisible = visible; }
    // EnableScrollBar with ESB_* flags; false when the arrows were already so.
    bool Enable(UINT arrows) noexcept;
    // The thumb being dragged: its position, reported in the track position.
    void BeginTrack() noexcept;
    void SetTrackPos(int pos) noexcept;
    void EndTrack() noexcept;

    int Min() const noexcept { return FMin; }
    int Max() const noexcept { return FMax; }
    UINT Page() const noexcept { return FPage; }
    int Pos() const noexcept { return FPos; }
    int TrackPos() const noexcept { return FTracking ? FTrackPos : FPos; }
    bool Tracking() const noexcept { return FTracking; }
    // The largest position: Max - Page + 1 with a page, else Max.
    int MaxPos() const noexcept;
    // More than one position to choose from.
    bool Scrollable() const noexcept { return MaxPos() > FMin; }
    bool Visible() const noexcept { return FVisible; }
    UINT DisabledArrows() const noexcept { return FDisabled; }

private:
    void UpdateShowing(bool disableNoScroll) noexcept;
    bool FAutoHide;
    bool FVisible;
    bool FTracking = false;
    UINT FDisabled = ESB_ENABLE_BOTH;
    int FMin = 0, FMax = 100;
    UINT FPage = 0;
    int FPos = 0, FTrackPos = 0;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
// Parts along the bar, from the minimum end.
enum class TScrollBarPart { spNone, spLineUp, spPageUp, spThumb, spPageDown, spLineDown };

struct TScrollBarMetrics {
    int Arrow = 17;      // arrow button length along the bar
    int MinThumb = 8;    // shortest proportional thumb
    int FixedThumb = 17; // thumb length without a page
    // The metrics of the classic scheme (GetSystemMetrics).
    static TScrollBarMetrics System(bool vertical) noexcept;
};

struct TScrollBarLayout {
    TRect Bar, LineUp, Track, PageUp, Thumb, PageDown, LineDown; // Track: between the arrows
    bool HasThumb = false;
    TScrollBarPart PartAt(TPoint p) const noexcept;
    const TRect& RectOf(TScrollBarPart part) const noexcept;
};

// The layout of a bar in `bar`.  Arrows take Arrow pixels each, or half of a bar too short
// for two; the thumb (length Page / (Max - Min + 1) of the track, at least MinThumb, or
// FixedThumb without a page) is shown only for an enabled bar with something to scroll and
// room for it.  The thumb follows the track position while it is dragged.
TScrollBarLayout ScrollBarGeometry(const TRect& bar, bool vertical, const TScrollInfoState& state,
                                   const TScrollBarMetrics& metrics);
// The position a thumb whose leading edge is at `thumbStart` stands for (clamped).
int ScrollBarPosFromThumb(const TScrollBarLayout& layout, bool vertical, const TScrollInfoState& state,
                          int thumbStart);

// ---- painting -----------------------------------------------------------------------------

struct TScrollBarPartPaint {
    HDC Dc = nullptr;
    TScrollBarPart Part = TScrollBarPart::spNone; // spNone: the size box between two bars
    bool Vertical = true;
    TRect Rect;
    bool Pressed = false, Hot = false, Disabled = false;
};
// Draws one part themed; answers false to leave the bar to the classic look.
using TScrollBarThemeProc = bool (*)(const TScrollBarPartPaint& part);
// nullptr: classic only.  The style layer installs its drawing here.
void SetScrollBarThemeProc(TScrollBarThemeProc proc) noexcept;
TScrollBarThemeProc ScrollBarThemeProc() noexcept;

struct TScrollBarPaintState {
    TScrollBarPart Pressed = TScrollBarPart::spNone, Hot = TScrollBarPart::spNone;
    bool Enabled = true; // the window's enabled state
};
// Paints every part of the layout.  When a theme hook is installed and draws the first
// part, it draws them all; otherwise the classic look: track in the scroll-bar colour (a
// pressed page area in the dark shadow colour), arrow buttons from the frame-control
// drawing (pushed, inactive), a raised thumb.
void PaintScrollBar(HDC dc, const TScrollBarLayout& layout, bool vertical, const TScrollInfoState& state,
                    const TScrollBarPaintState& paint = {});
// The corner where a horizontal and a vertical bar meet.
void PaintScrollSizeBox(HDC dc, const TRect& r);

// ---- mouse tracking -----------------------------------------------------------------------

// Where the tracker's requests go: Msg (WM_HSCROLL, WM_VSCROLL or a reflected CN_ code) to
// Wnd, with LParam (the control's handle for SB_CTL, else 0).
struct TScrollTarget {
    HWND Wnd = 0;
    UINT Msg = WM_VSCROLL;
    LPARAM LParam = 0;
};

class TScrollBarTracker {
public:
    // Repeat timing of held arrows and page areas.
    static constexpr UINT RepeatDelay = 250, RepeatRate = 50;

    TScrollBarTracker();
    ~TScrollBarTracker();
    TScrollBarTracker(const TScrollBarTracker&) = delete;
    TScrollBarTracker& operator=(const TScrollBarTracker&) = delete;

    // A left press at `p` in `bar`.  The state must outlive the tracking (Cancel before it
    // goes).  Arrows and page areas send their request at once and start the repeat
    // timer; the thumb starts a drag.  False when the press hit nothing that scrolls.
    bool MouseDown(TPoint p, const TRect& bar, bool vertical, TScrollInfoState& state, TScrollTarget target,
                   const TScrollBarMetrics& metrics);
    bool MouseDown(TPoint p, const TRect& bar, bool vertical, TScrollInfoState& state, TScrollTarget target) {
        return MouseDown(p, bar, vertical, state, target, TScrollBarMetrics::System(vertical));
    }
    // Dragging the thumb sends SB_THUMBTRACK for each new position; over an arrow or a
    // page area the held part repeats only while the cursor is on it.
    void MouseMove(TPoint p);
    // Ends the tracking: SB_THUMBPOSITION after a drag, then SB_ENDSCROLL.
    void MouseUp(TPoint p);
    // Ends the tracking without further requests (capture lost, window going).
    void Cancel() noexcept;

    bool Active() const noexcept { return FPart != TScrollBarPart::spNone; }
    TScrollBarPart Part() const noexcept { return FPart; }
    // The part to draw pressed: the held part while the cursor is on it.
    TScrollBarPart PressedPart() const noexcept;
    TScrollInfoState* State() const noexcept { return FState; }

private:
    void Timer();
    void Send(UINT code, int pos = 0);
    TScrollBarLayout Layout() const;
    HWND FTimerWnd = 0;
    TScrollInfoState* FState = nullptr;
    TScrollTarget FTarget;
    TScrollBarMetrics FMetrics;
    TRect FBar;
    bool FVertical = true;
    TScrollBarPart FPart = TScrollBarPart::spNone;
    TPoint FMouse;
    int FGrab = 0; // thumb drag: the cursor's offset from the thumb's leading edge
    bool FRepeating = false;
};

// ---- the bars of a window -------------------------------------------------------------------

// The two bars of a window's non-client area (WS_HSCROLL / WS_VSCROLL): their scroll
// information, where they sit inside the window's frame (the window rectangle inside the
// border and the client edge, in window coordinates: the vertical bar along the right, the
// horizontal one along the bottom, the size box where they meet), and one tracker whose
// requests go to the window as WM_VSCROLL / WM_HSCROLL with LParam 0.
class TWindowScrollBars {
public:
    // SB_HORZ or SB_VERT.
    TScrollInfoState& State(int bar) noexcept { return bar == SB_VERT ? FVert : FHorz; }
    const TScrollInfoState& State(int bar) const noexcept { return bar == SB_VERT ? FVert : FHorz; }
    bool Shown(int bar) const noexcept { return State(bar).Visible(); }

    TRect BarRect(int bar, const TRect& frame) const noexcept;
    TRect SizeBoxRect(const TRect& frame) const noexcept; // empty unless both are shown
    // WM_NCCALCSIZE: takes the shown bars off `client`.
    void ExcludeFrom(TRect& client) const noexcept;
    // HTVSCROLL, HTHSCROLL, or HTNOWHERE outside both bars.
    int HitTest(TPoint p, const TRect& frame) const noexcept;
    void Paint(HDC windowDC, const TRect& frame, bool enabled) const;

    // Mouse in window coordinates.  False when the press hit no bar part that scrolls.
    bool MouseDown(TPoint p, const TRect& frame, HWND owner);
    void MouseMove(TPoint p) { FTracker.MouseMove(p); }
    void MouseUp(TPoint p) { FTracker.MouseUp(p); }
    void Cancel() noexcept { FTracker.Cancel(); }
    bool Tracking() const noexcept { return FTracker.Active(); }

private:
    TScrollInfoState FHorz{true}, FVert{true};
    TScrollBarTracker FTracker;
    int FTrackBar = SB_VERT;
};

} // namespace zrk
