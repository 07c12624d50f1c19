// SPDX-License-Identifier: MIT
// A control with its own window handle, focus and children.  The handle is a message
// target, not an operating-system window: only forms get a real window from the backend,
// everything inside is drawn into the form's back buffer.  Handles are made on demand and
// a recreate only runs CreateParams again, so it is cheap and keeps every property.
#pragma once

#include "platform/controls/Control.h"

#include <memory>
#include <vector>

namespace zrk {

class TWindowScrollBars;
struct TScrollInfo;

struct TCreateParams {
    String Caption;
    std::uint32_t Style = 0, ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = 0;
    UINT WindowClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
};

class TWinControl : public TControl {
    ZRK_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // ---- children: windowless ones first, then windowed ones, each in z-order ----
    int ControlCount() const noexcept { return int(FControls.size() + FWinControls.size()); }
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* c) const noexcept;
    // The deepest enabled-or-not visible child at a client point; windowed children are
    // above windowless ones.  With allowDisabled false disabled controls are skipped.
    TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = true,
                           bool allLevels = false) const;
    // Sends a message to each direct child; stops at the first non-zero Result.
    void Broadcast(TMessage& m);
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    // Form streams: the components the root owns without a parent, then the child controls
    // the root owns, each written inside its parent.
    void GetChildren(TGetChildProc& proc, TComponent* root) override;

    // ---- handle ----
    HWND Handle();
    bool HandleAllocated() const noexcept { return FHandle != 0; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();
    void RecreateWnd();
    const TCreateParams& Params() const noexcept { return FParams; }
    // Style bits as of the last CreateParams.
    std::uint32_t WindowStyle() const noexcept { return FParams.Style; }
    std::uint32_t WindowExStyle() const noexcept { return FParams.ExStyle; }

    // ---- layout ----
    void DisableAlign() noexcept { ++FAlignLevel; }
    void EnableAlign();
    bool AlignDisabled() const noexcept { return FAlignLevel > 0; }
    void Realign();
    TRect GetClientRect() const override;
    void SetClientSize(int width, int height) override;
    // Window rectangle minus the non-client area, in window coordinates.  Inline: every
    // ClientOrigin walk asks each windowed ancestor.
    TRect ClientInWindow() const { return FHandle ? FClientInWindow : StyleClientInWindow(); }

    // ---- focus ----
    virtual bool CanFocus() const;
    bool Focused() const noexcept;
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int v);
    bool TabStop() const noexcept { return FTabStop; }
    void SetTabStop(bool v);
    // Focusable controls below this one in tab order (depth-first).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectFirst();
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    bool DoubleBuffered() const noexcept { return FDoubleBuffered; }
    void SetDoubleBuffered(bool v);
    bool ParentBackground() const noexcept { return HasStyle(TControlStyleFlag::csParentBackground); }
    void SetParentBackground(bool v);
    bool Redrawing() const noexcept { return FRedraw; }

    // Paints the windowless children that intersect the DC's clip, each clipped to its bounds.
    void PaintControls(HDC dc, TControl* first = nullptr);
    void PaintTo(HDC dc, int x, int y) override;
    void Invalidate() override;
    void InvalidateRect(const TRect& r, bool erase = true) override;
    void Update() override;
    void Repaint() override;
    void SetZOrder(bool topMost) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetEnabled(bool v) override;

    // ---- published surface ----
    // Blank space inside the client area that aligned children keep clear of.
    int BorderWidth() const noexcept { return FBorderWidth; }
    void SetBorderWidth(int v);
    // ---- end of the published surface ----

    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter, OnExit;
    TMouseWheelUpDownEvent OnMouseWheelUp, OnMouseWheelDown;

    void WndProc(TMessage& m) override;
    void DefaultHandler(TMessage& m) override;

    // ---- the non-client scroll bars (WS_HSCROLL / WS_VSCROLL) ----
    // `bar` is SB_HORZ or SB_VERT; ShowScrollBar and EnableScrollBar also take SB_BOTH.  A bar
    // that appears or goes toggles its style bit and resizes the client area.
    int SetScrollInfo(int bar, const TScrollInfo& info, bool redraw = true);
    bool GetScrollInfo(int bar, TScrollInfo& info) const;
    int SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int min, int max, bool redraw = true);
    void ShowScrollBar(int bar, bool show);
    bool EnableScrollBar(int bar, UINT arrows);
    // Made on first use.
    TWindowScrollBars& WindowScrollBars();

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void CreateHandle();
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void AdjustClientRect(TRect& rect);
    virtual void PaintWindow(HDC dc);
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void KeyPress(WideChar& key);
    virtual void DoEnter();
    virtual void DoExit();
    virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos);
    virtual bool DialogChar(WideChar ch); // CM_DIALOGCHAR down the tree
    void BoundsChanged(bool moved, bool sized) override;
    void RequestAlign() override;
    void AlignControl(TControl* control);
    // Default non-client drawing into a window DC: border, client edge, scroll bars.
    void PaintNonClient(HDC windowDC);
    void UpdateNonClient();
    void Loaded() override;
    // Mouse messages on the non-client scroll bars (presses outside the client area, and the
    // moves and release of a press they took); true when the bars took the message.
    bool ScrollBarsMouse(TMessage& m);

    bool FTabStop = false;

private:
    int FBorderWidth = 0;
    friend class TControl;
    friend class TPaintCycle;
    friend class TInputManager;
    bool DoKeyDown(TMessage& m);
    bool DoKeyUp(TMessage& m);
    bool DoKeyPress(TMessage& m);
    // ---- messages: WndProc and DefaultHandler hand each to one of these ----
    void CNKeyDown(TMessage& m); // and CN_SYSKEYDOWN
    void CNChar(TMessage& m);
    void CMDialogKey(TMessage& m);
    bool WMMouseWheel(TMessage& m);
    void WMPaint(TMessage& m);
    void WMPrintClient(TMessage& m);
    // Printing with the non-client area (PaintTo, WM_PRINT, WM_PRINTCLIENT with PRF_NONCLIENT).
    void WMPrint(TMessage& m);
    void PrintNonClient(HDC dc);
    void PropertyChanged(TMessage& m); // colour, font, 3D, bidi mode and show-hint changes
    void DefaultNCCalcSize(TMessage& m);
    void CollectTabOrder(std::vector<TWinControl*>& list) const;

    int FReadTabOrder = -1; // the streamed TabOrder, applied once the siblings are read
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FWinControls;
    std::vector<TWinControl*> FTabList;
    HWND FHandle = 0;
    TCreateParams FParams;
    TRect FClientInWindow;
    // ClientInWindow without a handle: the style's answer, computed on the spot.
    TRect StyleClientInWindow() const;
    int FAlignLevel = 0;
    bool FDoubleBuffered = false;
    bool FRedraw = true;
    // The non-client scroll bars.
    void ShowScrollBarsOfStyle();
    TRect ScrollBarFrame() const;
    void ScrollBarsChanged(bool wasVert, bool wasHorz, bool redraw);
    std::unique_ptr<TWindowScrollBars> FScrollBars;
};

// The control that owns a window handle, or nullptr.
TWinControl* FindControl(HWND wnd);

// The scroll bars of a window by handle: SB_HORZ / SB_VERT name the window's own bars
// (SB_BOTH too where the method takes it).  SB_CTL and a handle without a control do
// nothing and answer 0 / false: a scroll-bar control is reached through its own object.
int SetScrollInfo(HWND wnd, int bar, const TScrollInfo& info, bool redraw = true);
bool GetScrollInfo(HWND wnd, int bar, TScrollInfo& info);
int SetScrollPos(HWND wnd, int bar, int pos, bool redraw = true);
int GetScrollPos(HWND wnd, int bar);
bool SetScrollRange(HWND wnd, int bar, int min, int max, bool redraw = true);
bool ShowScrollBar(HWND wnd, int bar, bool show);
bool EnableScrollBar(HWND wnd, int bar, UINT arrows);

} // namespace zrk
