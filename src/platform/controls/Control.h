// SPDX-License-Identifier: MIT
// The root of every visual control.  A control lives inside a windowed parent; windowless
// controls paint on the parent's surface and get their mouse input through it.  All
// behaviour is reached through messages: Perform sends one to WindowProc (replaceable for
// subclassing), which defaults to the virtual WndProc; overrides handle their numbers and
// pass the rest to the inherited WndProc, and DefaultHandler ends the chain.
#pragma once

#include "platform/classes/Component.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/SizeConstraints.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsFwd.h"

namespace zrk {

class TFont;

// A control's context menu as the runtime sees it: it may pop up for the control and it
// answers the short cuts of its items.  The menu classes implement it.
class TContextMenu {
public:
    virtual ~TContextMenu() = default;
    // Pops up for `control` at a screen point; false when the menu does not pop up by itself.
    virtual bool ContextPopup(TControl* control, TPoint screen) = 0;
    // Runs the item this short cut belongs to; false when there is none.
    virtual bool IsShortCut(TShortCut shortCut) = 0;
};

class TControl : public TComponent {
    ZRK_CLASS(TControl)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // ---- tree ----
    TWinControl* Parent() const noexcept { return FParent; }
    virtual void SetParent(TWinControl* parent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    // ---- bounds (parent client coordinates) ----
    int Left() const noexcept { return FLeft; }
    int Top() const noexcept { return FTop; }
    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const noexcept { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect GetClientRect() const;
    TRect ClientRect() const { return GetClientRect(); }
    int ClientWidth() const { return GetClientRect().Width(); }
    int ClientHeight() const { return GetClientRect().Height(); }
    virtual void SetClientSize(int width, int height);
    void SetClientWidth(int v) { SetClientSize(v, ClientHeight()); }
    void SetClientHeight(int v) { SetClientSize(ClientWidth(), v); }
    // Screen position of the client origin.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // Client point of this control in the client coordinates of `ancestor` (nullptr: the
    // control's form).
    TPoint ClientToParent(TPoint p, const TWinControl* ancestor = nullptr) const;

    TAlign Align() const noexcept { return FAlign; }
    void SetAlign(TAlign v);
    TAnchors Anchors() const noexcept { return FAnchors; }
    void SetAnchors(TAnchors v);
    // Never null; SetConstraints copies the values.
    TSizeConstraints* Constraints() const noexcept { return FConstraints; }
    void SetConstraints(TSizeConstraints* c);
    bool AutoSize() const noexcept { return FAutoSize; }
    virtual void SetAutoSize(bool v);
    void AdjustSize();

    // ---- state ----
    bool Visible() const noexcept { return FVisible; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent up to a shown form.
    virtual bool Showing() const;
    bool Enabled() const noexcept { return FEnabled; }
    virtual void SetEnabled(bool v);
    // Enabled here and in every parent.
    bool IsEnabledInTree() const;

    TColor Color() const noexcept { return FColor; }
    void SetColor(TColor v);
    bool ParentColor() const noexcept { return FParentColor; }
    void SetParentColor(bool v);
    bool IsColorStored() const noexcept { return !FParentColor; }
    // The control's own font, never null.  SetFont copies the values (the caller keeps its
    // object); a direct change clears ParentFont, a change taken over from the parent keeps it.
    TFont* Font() const noexcept { return FFont; }
    void SetFont(TFont* v);
    bool ParentFont() const noexcept { return FParentFont; }
    void SetParentFont(bool v);
    bool IsFontStored() const noexcept { return !FParentFont; }
    // ParentFont is written when it differs from the class's starting value.
    bool IsParentFontStored() const { return FParentFont != DefaultParentFont(); }
    bool Ctl3D() const noexcept { return FCtl3D; }
    void SetCtl3D(bool v);
    bool ParentCtl3D() const noexcept { return FParentCtl3D; }
    void SetParentCtl3D(bool v);
    TBiDiMode BiDiMode() const noexcept { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode v);
    bool ParentBiDiMode() const noexcept { return FParentBiDiMode; }
    void SetParentBiDiMode(bool v);
    bool UseRightToLeftReading() const noexcept { return FBiDiMode != TBiDiMode::bdLeftToRight; }
    bool UseRightToLeftAlignment() const noexcept { return FBiDiMode == TBiDiMode::bdRightToLeft; }
    const String& Hint() const noexcept { return FHint; }
    void SetHint(const String& v) { FHint = v; }
    bool ShowHint() const noexcept { return FShowHint; }
    void SetShowHint(bool v);
    bool ParentShowHint() const noexcept { return FParentShowHint; }
    void SetParentShowHint(bool v);
    // Without ParentShowHint the own flag is written whatever its value.
    bool IsShowHintStored() const noexcept { return !FParentShowHint; }
    TComponent* PopupMenu() const noexcept { return FPopupMenu; }
    void SetPopupMenu(TComponent* menu);
    // The popup menu when it is a context menu, else nullptr.
    TContextMenu* ContextMenu() const noexcept { return dynamic_cast<TContextMenu*>(FPopupMenu); }
    TCursor Cursor() const noexcept { return FCursor; }
    void SetCursor(TCursor v);
    int HelpContext() const noexcept { return FHelpContext; }
    void SetHelpContext(int v) noexcept { FHelpContext = v; }
    TStyleElements StyleElements() const noexcept { return FStyleElements; }
    void SetStyleElements(TStyleElements v) noexcept { FStyleElements = v; }
    TDockOrientation DockOrientation() const noexcept { return FDockOrientation; }
    void SetDockOrientation(TDockOrientation v) noexcept { FDockOrientation = v; }
    // The dock site that hosts this control; it hears of text and visibility changes
    // through CM_DOCKNOTIFICATION.  Cleared when the site is freed.
    TWinControl* HostDockSite() const noexcept { return FHostDockSite; }
    void SetHostDockSite(TWinControl* site);
    bool IsBiDiModeStored() const noexcept { return !FParentBiDiMode; }
    bool IsCtl3DStored() const noexcept { return !FParentCtl3D; }
    TCursor DragCursor() const noexcept { return FDragCursor; }
    void SetDragCursor(TCursor v) noexcept { FDragCursor = v; }

    // The caption or text.
    const String& Text() const noexcept { return FText; }
    void SetText(const String& v);
    const String& Caption() const noexcept { return FText; }
    void SetCaption(const String& v) { SetText(v); }
    void SetName(const String& newName) override;

    TControlStyle ControlStyle() const noexcept { return FControlStyle; }
    void SetControlStyle(TControlStyle s) noexcept { FControlStyle = s; }
    bool HasStyle(TControlStyleFlag f) const noexcept { return FControlStyle.Contains(f); }
    TControlState ControlState() const noexcept { return FControlState; }
    void SetControlState(TControlState s) noexcept { FControlState = s; }
    bool InState(TControlStateFlag f) const noexcept { return FControlState.Contains(f); }

    // ---- messages ----
    TWndMethod WindowProc;
    LRESULT Perform(UINT msg, WPARAM w = 0, LPARAM l = 0);
    // Sends a prepared message; handlers may change its parameters.
    void Dispatch(TMessage& m);
    virtual void WndProc(TMessage& m);
    virtual void DefaultHandler(TMessage& m);

    // ---- painting ----
    virtual void Invalidate();
    // `r` in client coordinates.
    virtual void InvalidateRect(const TRect& r, bool erase = true);
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    // Paints this control (non-client, background, content and children) into `dc` with its
    // top-left corner at (x, y).  Sets csPaintCopy meanwhile.
    virtual void PaintTo(HDC dc, int x, int y);

    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool topMost);

    bool MouseCapture() const noexcept;
    void SetMouseCapture(bool v);
    bool MouseInControl() const noexcept;

    virtual void Click();
    virtual void DblClick();

    TNotifyEvent OnClick, OnDblClick, OnResize, OnMouseEnter, OnMouseLeave;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // ---- published surface: drag, input method and the events forms bind ----
    // Stored here; dragging itself and the input method switching live with the input layer.
    TDragMode DragMode() const noexcept { return FDragMode; }
    void SetDragMode(TDragMode v) noexcept { FDragMode = v; }
    TDragKind DragKind() const noexcept { return FDragKind; }
    void SetDragKind(TDragKind v) noexcept { FDragKind = v; }
    TImeMode ImeMode() const noexcept { return FImeMode; }
    // Takes effect at once on the focused control (see InputMethod.h).
    void SetImeMode(TImeMode v);
    const String& ImeName() const noexcept { return FImeName; }
    void SetImeName(const String& v) { FImeName = v; }
    // Asks OnMouseActivate how a press on this control activates its form; maDefault
    // when the handler leaves it, and WM_MOUSEACTIVATE then asks the parent.
    virtual TMouseActivate MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest);

    TContextPopupEvent OnContextPopup;
    TMouseActivateEvent OnMouseActivate;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    // threshold < 0: the drag manager's DragThreshold.
    void BeginDrag(bool immediate, int threshold = -1);
    // Drops on the control under the mouse when asked and it accepts, else cancels.
    void EndDrag(bool drop);
    // A drag of this control has started (not merely waiting for the threshold).
    bool Dragging() const noexcept;
    // Called on the target when something is dropped on it; fires OnDragDrop.
    virtual void DragDrop(TObject* source, int x, int y);
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    // ---- end of the published surface ----

protected:
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Resize();
    virtual bool CanAutoSize(int& newWidth, int& newHeight);
    virtual bool CanResize(int& newWidth, int& newHeight);
    // Fires OnConstrainedResize.
    void ConstrainSize(int& width, int& height);
    virtual void RequestAlign();
    // After the bounds changed: WM_MOVE/WM_SIZE for windowed controls, realign of children.
    virtual void BoundsChanged(bool moved, bool sized);
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
    // A windowless control asks its parent to repaint this rectangle (own client coordinates).
    void InvalidateControl(const TRect& r, bool erase);
    bool ParentHasColor() const;
    // Wraps a message for the host dock site, if any, as CM_DOCKNOTIFICATION.
    void SendDockNotification(UINT msg, WPARAM w, LPARAM l);
    // The ParentFont a new control of the class starts with.
    virtual bool DefaultParentFont() const noexcept { return true; }
    // The font's OnChange: ParentFont goes False and CM_FONTCHANGED follows.
    virtual void FontChanged(TObject* sender);
    // Initial visibility of classes that start hidden (forms), without notices.
    void SetVisibleSilently(bool v) noexcept { FVisible = v; }

    // ---- context menu ----
    // Asked before the popup menu when WM_CONTEXTMENU arrives: `mousePos` in client
    // coordinates, (-1, -1) when the keyboard asked.  Setting `handled` keeps the menu (and
    // the parents) out of it.
    // Fires OnContextPopup.
    virtual void DoContextPopup(TPoint mousePos, bool& handled);

    // ---- drag and drop ----
    // The source, as its drag starts; may supply a drag object (default: fires OnStartDrag).
    virtual void DoStartDrag(TDragObject*& dragObject);
    // A target asked whether it takes `source` at client point (x, y): refuses unless
    // OnDragOver is assigned, which starts from acceptance.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    // The source, last: `target` is where it was dropped, nullptr when refused or cancelled.
    virtual void DoEndDrag(TObject* target, int x, int y);

    String FText;
    TControlStyle FControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents,
                                TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
    TControlState FControlState;
    // Distances kept for anchored sides when the parent resizes; set on the first layout.
    TRect FAnchorOrigin;
    TSize FAnchorParentSize;
    bool FAnchorValid = false;

private:
    friend class TWinControl;
    friend class TDragManager;
    void CMDrag(TMessage& m);
    // ---- messages: WndProc hands each to one of these ----
    void MouseMessage(TMessage& m);
    void WMMouseActivate(TMessage& m);
    void TextMessage(TMessage& m); // WM_SETTEXT, WM_GETTEXTLENGTH, WM_GETTEXT
    void FontMessage(TMessage& m); // WM_GETFONT, WM_SETFONT
    bool WMContextMenu(TMessage& m);
    void ParentPropertyChanged(TMessage& m); // the CM_PARENT...CHANGED messages
    void InheritFromParent();
    void UpdateAnchorRules();

    TWinControl* FParent = nullptr;
    // Set once by TWinControl's constructor, so hot paths need no dynamic_cast.
    bool FWindowed = false;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors = AnchorsDefault;
    TSizeConstraints* FConstraints;
    bool FAutoSize = false;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    bool FParentFont = true;
    TFont* FFont = nullptr;
    bool FCtl3D = true, FParentCtl3D = true;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    bool FParentBiDiMode = true;
    String FHint;
    bool FShowHint = false, FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    TCursor FCursor = crDefault;
    int FHelpContext = 0;
    TStyleElements FStyleElements = StyleElementsDefault;
    TDockOrientation FDockOrientation = TDockOrientation::doNoOrient;
    TCursor FDragCursor = crDrag;
    TWinControl* FHostDockSite = nullptr;
    TDragMode FDragMode = TDragMode::dmManual;
    TDragKind FDragKind = TDragKind::dkDrag;
    TImeMode FImeMode = TImeMode::imDontCare;
    String FImeName;
    void ConstraintsChanged(TObject* sender);
};

TCustomForm* GetParentForm(const TControl* control);

} // namespace zrk
