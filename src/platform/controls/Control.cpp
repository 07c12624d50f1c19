// SPDX-License-Identifier: MIT
#include "platform/controls/Control.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/WinControl.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"

#include <algorithm>

namespace zrk {

// Colour, font and hint flag are written only when the control has its own; the bounds always
// are.  Caption is published by the classes that show one.
ZRK_CLASS_IMPL_PUBLISHED(TControl, TComponent, nullptr) {
    // Each property binds a getter and a setter; Default gives the value the class starts with,
    // and Stored names a per-instance test.
    P.Prop<&TControl::Left, &TControl::SetLeft>(u"Left");
    P.Prop<&TControl::Top, &TControl::SetTop>(u"Top");
    P.Prop<&TControl::Width, &TControl::SetWidth>(u"Width");
    P.Prop<&TControl::Height, &TControl::SetHeight>(u"Height");
    P.Prop<&TControl::Align, &TControl::SetAlign>(u"Align", AlignType()).Default(TAlign::alNone);
    P.Prop<&TControl::Color, &TControl::SetColor>(u"Color", ColorType())
        .Default(clWindow)
        .Stored<&TControl::IsColorStored>();
    P.Prop<&TControl::Cursor, &TControl::SetCursor>(u"Cursor", CursorType()).Default(crDefault);
    P.Prop<&TControl::Enabled, &TControl::SetEnabled>(u"Enabled").Default(true);
    P.Prop<&TControl::Font, &TControl::SetFont>(u"Font").Stored<&TControl::IsFontStored>();
    P.Prop<&TControl::HelpContext, &TControl::SetHelpContext>(u"HelpContext").Default(0);
    P.Prop<&TControl::Hint, &TControl::SetHint>(u"Hint");
    P.Prop<&TControl::ParentColor, &TControl::SetParentColor>(u"ParentColor").Default(false);
    P.Prop<&TControl::ParentFont, &TControl::SetParentFont>(u"ParentFont")
        .Stored<&TControl::IsParentFontStored>();
    P.Prop<&TControl::ParentShowHint, &TControl::SetParentShowHint>(u"ParentShowHint").Default(true);
    P.Prop<&TControl::ShowHint, &TControl::SetShowHint>(u"ShowHint").Stored<&TControl::IsShowHintStored>();
    P.Prop<&TControl::Visible, &TControl::SetVisible>(u"Visible").Default(true);
    // ---- published surface ----
    P.Prop<&TControl::Anchors, &TControl::SetAnchors>(u"Anchors", AnchorsType()).Default(AnchorsDefault);
    P.Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>(u"BiDiMode", BiDiModeType())
        .Default(TBiDiMode::bdLeftToRight)
        .Stored<&TControl::IsBiDiModeStored>();
    P.Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>(u"ParentBiDiMode").Default(true);
    P.Prop<&TControl::Constraints, &TControl::SetConstraints>(u"Constraints");
    P.Prop<&TControl::Ctl3D, &TControl::SetCtl3D>(u"Ctl3D").Stored<&TControl::IsCtl3DStored>();
    P.Prop<&TControl::ParentCtl3D, &TControl::SetParentCtl3D>(u"ParentCtl3D").Default(true);
    P.Prop<&TControl::DragCursor, &TControl::SetDragCursor>(u"DragCursor", CursorType()).Default(crDrag);
    P.Prop<&TControl::DragKind, &TControl::SetDragKind>(u"DragKind", DragKindType())
        .Default(TDragKind::dkDrag);
    P.Prop<&TControl::DragMode, &TControl::SetDragMode>(u"DragMode", DragModeType())
        .Default(TDragMode::dmManual);
    P.Prop<&TControl::ImeMode, &TControl::SetImeMode>(u"ImeMode", ImeModeType())
        .Default(TImeMode::imDontCare);
    P.Prop<&TControl::ImeName, &TControl::SetImeName>(u"ImeName", ImeNameType());
    P.Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>(u"PopupMenu");
    P.Prop<&TControl::StyleElements, &TControl::SetStyleElements>(u"StyleElements", StyleElementsType())
        .Default(StyleElementsDefault);
    // Events are plain fields, so the same member serves as both getter and setter.
    P.Prop<&TControl::OnCanResize, &TControl::OnCanResize>(u"OnCanResize", CanResizeEventType());
    P.Prop<&TControl::OnClick, &TControl::OnClick>(u"OnClick");
    P.Prop<&TControl::OnConstrainedResize, &TControl::OnConstrainedResize>(u"OnConstrainedResize",
                                                                           ConstrainedResizeEventType());
    P.Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>(u"OnContextPopup", ContextPopupEventType());
    P.Prop<&TControl::OnDblClick, &TControl::OnDblClick>(u"OnDblClick");
    P.Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>(u"OnDragDrop", DragDropEventType());
    P.Prop<&TControl::OnDragOver, &TControl::OnDragOver>(u"OnDragOver", DragOverEventType());
    P.Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>(u"OnEndDrag", EndDragEventType());
    P.Prop<&TControl::OnMouseActivate, &TControl::OnMouseActivate>(u"OnMouseActivate",
                                                                   MouseActivateEventType());
    P.Prop<&TControl::OnResize, &TControl::OnResize>(u"OnResize");
    P.Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>(u"OnStartDrag", StartDragEventType());
}

// Constraints and font belong to the control and are deleted in its destructor.
TControl::TControl(TComponent* owner)
    : TComponent(owner), FConstraints(new TSizeConstraints(this)), FFont(new TFont) {
    // WindowProc starts as the control's own WndProc; Perform and Dispatch go through it, so a
    // replacement installed later sees every message first.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // Font and constraint edits come back as FontChanged and ConstraintsChanged.
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

TControl::~TControl() {
    // The input manager hears of the destruction while the control is still linked to its parent.
    TInputManager::Get().ControlDestroying(this);
    if (FParent) FParent->RemoveControl(this);
    delete FFont;
    delete FConstraints;
}

void TControl::SetFont(TFont* v) {
    // Values are copied into the control's own TFont; a null argument is ignored.
    if (v) FFont->Assign(v);
}

void TControl::FontChanged(TObject*) {
    // Any font change, including a copy taken from the parent, clears ParentFont;
    // ParentPropertyChanged sets it back after taking the parent's font.
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParentComponent(TComponent* parent) {
    // Only a windowed control can become the parent; any other component is ignored.
    if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
    // Walks up from the new parent: finding this control means a loop, e.g. B is A's child and
    // A.SetParent(B) throws.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this) throw EInvalidOperation(u"A control cannot be its own descendant's child");
    if (FParent) FParent->RemoveControl(this);
    if (parent) {
        // Inserted first, so the inherited values and anchor distances below are taken from the
        // new parent.
        parent->InsertControl(this);
        InheritFromParent();
        UpdateAnchorRules();
    }
}

void TControl::InheritFromParent() {
    if (!FParent) return;
    if (FParentColor) FColor = FParent->Color();
    if (FParentCtl3D) FCtl3D = FParent->Ctl3D();
    if (FParentBiDiMode) FBiDiMode = FParent->BiDiMode();
    if (FParentShowHint) FShowHint = FParent->ShowHint();
    // The font is an object, so it is taken over through the message handler instead of a plain
    // copy.
    if (FParentFont) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // A refused resize keeps the old size, but the move still happens.
    if (!CanResize(width, height)) {
        width = FWidth;
        height = FHeight;
    }
    // The limits apply after OnCanResize, so a size a handler proposes is still clamped.
    ConstrainSize(width, height);
    bool moved = left != FLeft || top != FTop;
    bool sized = width != FWidth || height != FHeight;
    if (!moved && !sized) return;
    // The old area is invalidated before the fields change and the new one after, so both the
    // uncovered and the newly covered parts repaint.
    if (FParent && Visible()) InvalidateControl(Rect(0, 0, FWidth, FHeight), true);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // Anchor distances are taken again from the new bounds.
    UpdateAnchorRules();
    if (FParent && Visible()) InvalidateControl(Rect(0, 0, FWidth, FHeight), true);
    BoundsChanged(moved, sized);
    if (sized) Resize();
    // Skipped while the parent is aligning, so a move made by the alignment pass does not start
    // another one.
    if (FParent && !FParent->InState(TControlStateFlag::csAligning)) RequestAlign();
}

void TControl::BoundsChanged(bool, bool) {}

void TControl::ConstrainSize(int& width, int& height) {
    int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
    int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
    // The handler may tighten or loosen the limits for this one resize.
    OnConstrainedResize(this, minW, minH, maxW, maxH);
    // A maximum of 0 means none; the minimum and 0 apply last and win over the maximum: min 100,
    // max 80, asked 120 gives 100.
    if (maxW > 0) width = std::min(width, maxW);
    if (maxH > 0) height = std::min(height, maxH);
    width = std::max({width, minW, 0});
    height = std::max({height, minH, 0});
}

bool TControl::CanResize(int& newWidth, int& newHeight) {
    bool resize = true;
    OnCanResize(this, newWidth, newHeight, resize);
    return resize;
}

void TControl::ConstraintsChanged(TObject*) {
    // Re-applies the current bounds so new limits take effect at once.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

TMouseActivate TControl::MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest) {
    TMouseActivate result = TMouseActivate::maDefault;
    // The handler may change the answer; maDefault hands the decision to the parent in
    // WMMouseActivate.
    OnMouseActivate(this, button, shift, x, y, hitTest, result);
    return result;
}
// The base control cannot size itself, so AdjustSize does nothing unless a subclass answers true.
bool TControl::CanAutoSize(int&, int&) {
    return false;
}

void TControl::Resize() {
    OnResize(this);
}

TRect TControl::GetClientRect() const {
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientSize(int width, int height) {
    TRect c = GetClientRect();
    // Keeps the non-client difference: a 100×50 control with a 96×46 client asked for a 200×100
    // client becomes 204×104.
    SetBounds(FLeft, FTop, FWidth - c.Width() + width, FHeight - c.Height() + height);
}

TPoint TControl::ClientOrigin() const {
    // Offsets add up along the parent chain; the root's Left and Top are taken as screen
    // coordinates.
    TPoint o{FLeft, FTop};
    // A windowed control's client area starts inside its border and client edge.
    if (FWindowed) {
        // The static_cast presumes FWindowed is set only on TWinControl instances.
        TRect ci = static_cast<const TWinControl*>(this)->ClientInWindow();
        o.X += ci.Left;
        o.Y += ci.Top;
    }
    if (!FParent) return o;
    TPoint p = FParent->ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

TPoint TControl::ClientToParent(TPoint p, const TWinControl* ancestor) const {
    // Without an ancestor the parent form is used; with no form either, the answer stays in screen
    // coordinates.
    if (!ancestor) ancestor = GetParentForm(this);
    TPoint s = ClientToScreen(p);
    if (!ancestor) return s;
    return ancestor->ScreenToClient(s);
}

void TControl::SetAlign(TAlign v) {
    if (v == FAlign) return;
    TAlign old = FAlign;
    FAlign = v;
    // Aligning to a side resets the anchors to the default; alNone and alCustom keep the ones
    // already set.
    FAnchors = v == TAlign::alNone || v == TAlign::alCustom ? FAnchors : AnchorsDefault;
    if (old != TAlign::alNone || v != TAlign::alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors v) {
    if (v == FAnchors) return;
    FAnchors = v;
    UpdateAnchorRules();
}

// Anchored sides keep the distances the control has now, measured against the parent's
// current client size.
void TControl::UpdateAnchorRules() {
    // Marked invalid first, so a parentless control has no anchor rule.
    FAnchorValid = false;
    if (!FParent) return;
    TRect c = FParent->ClientRect();
    FAnchorOrigin = BoundsRect();
    FAnchorParentSize = {c.Width(), c.Height()};
    FAnchorValid = true;
}

void TControl::SetConstraints(TSizeConstraints* c) {
    FConstraints->Assign(c);
}

void TControl::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    // Turning AutoSize on sizes the control at once; turning it off keeps the current size.
    if (v) AdjustSize();
}

void TControl::AdjustSize() {
    // Skipped while streaming; Loaded calls AdjustSize once loading is done.
    if (!FAutoSize || HasState(TComponentStateFlag::csLoading)) return;
    int w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    // The input manager hears of the hiding before the flag changes.
    if (!v) TInputManager::Get().ControlHiding(this);
    // Both the old and the new state are invalidated in the parent, so the area repaints either
    // way.
    if (FParent) InvalidateControl(Rect(0, 0, FWidth, FHeight), true);
    FVisible = v;
    Perform(CM_VISIBLECHANGED, v ? 1 : 0);
    SendDockNotification(CM_VISIBLECHANGED, v ? 1 : 0, 0);
    if (FParent) {
        InvalidateControl(Rect(0, 0, FWidth, FHeight), true);
        RequestAlign();
    }
}

bool TControl::Showing() const {
    // Showing needs every ancestor visible; without a parent this answers false.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    if (!v) TInputManager::Get().ControlHiding(this);
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsEnabledInTree() const {
    // One disabled ancestor disables the whole branch without touching the children's own Enabled
    // flags.
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled) return false;
    return true;
}

void TControl::SetColor(TColor v) {
    // Setting the same colour still ends inheritance, so a later parent colour change no longer
    // overwrites it.
    if (v == FColor) {
        FParentColor = false;
        return;
    }
    FColor = v;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
    if (v == FParentColor) return;
    FParentColor = v;
    // Turning inheritance on takes the parent's colour at once; without a parent it is taken by
    // InheritFromParent when one is set.
    if (v && FParent && FParent->Color() != FColor) {
        FColor = FParent->Color();
        Perform(CM_COLORCHANGED);
    }
}

void TControl::SetParentFont(bool v) {
    if (v == FParentFont) return;
    FParentFont = v;
    if (v && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetCtl3D(bool v) {
    // As with colour, any explicit assignment ends inheritance, even of the current value.
    FParentCtl3D = false;
    if (v == FCtl3D) return;
    FCtl3D = v;
    Perform(CM_CTL3DCHANGED);
}

void TControl::SetParentCtl3D(bool v) {
    if (v == FParentCtl3D) return;
    FParentCtl3D = v;
    if (v && FParent && FParent->Ctl3D() != FCtl3D) {
        FCtl3D = FParent->Ctl3D();
        Perform(CM_CTL3DCHANGED);
    }
}

void TControl::SetBiDiMode(TBiDiMode v) {
    FParentBiDiMode = false;
    if (v == FBiDiMode) return;
    FBiDiMode = v;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool v) {
    if (v == FParentBiDiMode) return;
    FParentBiDiMode = v;
    if (v && FParent && FParent->BiDiMode() != FBiDiMode) {
        FBiDiMode = FParent->BiDiMode();
        Perform(CM_BIDIMODECHANGED);
    }
}

void TControl::SetShowHint(bool v) {
    FParentShowHint = false;
    if (v == FShowHint) return;
    FShowHint = v;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool v) {
    if (v == FParentShowHint) return;
    FParentShowHint = v;
    if (v && FParent && FParent->ShowHint() != FShowHint) {
        FShowHint = FParent->ShowHint();
        Perform(CM_SHOWHINTCHANGED);
    }
}

void TControl::SetPopupMenu(TComponent* menu) {
    if (menu == FPopupMenu) return;
    // Free notification lets Notification clear the pointer when the menu is destroyed.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FPopupMenu) FPopupMenu = nullptr;
    if (operation == TOperation::opRemove && component == FHostDockSite) FHostDockSite = nullptr;
}

void TControl::SetHostDockSite(TWinControl* site) {
    if (site == FHostDockSite) return;
    if (FHostDockSite) FHostDockSite->RemoveFreeNotification(this);
    FHostDockSite = site;
    if (site) site->FreeNotification(this);
}

void TControl::SendDockNotification(UINT msg, WPARAM w, LPARAM l) {
    if (!FHostDockSite) return;
    // The record lives on the stack; the dock site may use its address only during this Perform.
    TDockNotifyRec rec{msg, w, l, 0};
    FHostDockSite->Perform(CM_DOCKNOTIFICATION, WPARAM(this), LPARAM(&rec));
}

void TControl::SetCursor(TCursor v) {
    if (v == FCursor) return;
    FCursor = v;
    Perform(CM_CURSORCHANGED);
    // The input manager updates the cursor after the control has handled the change.
    TInputManager::Get().UpdateCursor();
}

void TControl::SetText(const String& v) {
    if (v == FText) return;
    FText = v;
    Perform(CM_TEXTCHANGED);
    // The dock site sees the change as a WM_SETTEXT whose LParam points into the control's own
    // text.
    SendDockNotification(WM_SETTEXT, 0, LPARAM(FText.c_str()));
}

void TControl::SetName(const String& newName) {
    // Decided before the rename: the caption follows only when it still equals the old name, so
    // Button1/Button1 renamed OK becomes OK/OK while a caption Save stays.
    bool follow = HasStyle(TControlStyleFlag::csSetCaption) && CaptionFollowsName(FText) && FText == Name();
    TComponent::SetName(newName);
    if (follow) SetText(newName);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Parent values are taken again after streaming, which may have set the Parent... flags after
    // the parent was assigned.
    if (FParent) InheritFromParent();
    AdjustSize();
    RequestAlign();
}

// Delivered synchronously through the handler chain; the answer is whatever m.Result holds
// afterwards, 0 unless a handler set it.
LRESULT TControl::Perform(UINT msg, WPARAM w, LPARAM l) {
    TMessage m{msg, w, l, 0};
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& m) {
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
}

// Handlers that finish a message return from WndProc; the others go on to DefaultHandler.
void TControl::WndProc(TMessage& m) {
    // Each case either finishes the message with a return or breaks to DefaultHandler.
    switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return MouseMessage(m);
    case WM_SETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT:
        return TextMessage(m);
    case WM_CANCELMODE:
        // Capture is released only when this control holds it.
        if (MouseCapture()) SetMouseCapture(false);
        return;
    case WM_GETFONT:
    case WM_SETFONT:
        return FontMessage(m);
    case WM_CONTEXTMENU:
        if (WMContextMenu(m)) return;
        break;
    case CM_DRAG:
        return CMDrag(m);
    case WM_MOUSEACTIVATE:
        return WMMouseActivate(m);
    case CM_MOUSEENTER:
        OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        OnMouseLeave(this);
        return;
    case CM_PARENTCOLORCHANGED:
    case CM_PARENTCTL3DCHANGED:
    case CM_PARENTBIDIMODECHANGED:
    case CM_PARENTSHOWHINTCHANGED:
    case CM_PARENTFONTCHANGED:
        return ParentPropertyChanged(m);
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
    case CM_CTL3DCHANGED:
    case CM_BIDIMODECHANGED:
        Invalidate();
        // Text and font changes can alter an automatic size.
        if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED) AdjustSize();
        return;
    default:
        break;
    }
    DefaultHandler(m);
}

// The control under the press answers first; one that leaves it at maDefault hands the
// question to its parent, and a form nobody answered for activates.
void TControl::WMMouseActivate(TMessage& m) {
    // The high word of LParam names the mouse message that caused the activation, the low word the
    // signed hit-test code.
    const UINT press = HiWord(std::uintptr_t(m.LParam));
    const TMouseButton button = press == WM_RBUTTONDOWN   ? TMouseButton::mbRight
                                : press == WM_MBUTTONDOWN ? TMouseButton::mbMiddle
                                                          : TMouseButton::mbLeft;
    TInputManager& im = TInputManager::Get();
    const TPoint p = ScreenToClient(im.CursorPos());
    const int hit = std::int16_t(LoWord(std::uintptr_t(m.LParam)));
    switch (MouseActivate(button, im.ShiftState(), p.X, p.Y, hit)) {
    case TMouseActivate::maActivate:
        m.Result = MA_ACTIVATE;
        return;
    case TMouseActivate::maActivateAndEat:
        m.Result = MA_ACTIVATEANDEAT;
        return;
    case TMouseActivate::maNoActivate:
        m.Result = MA_NOACTIVATE;
        return;
    case TMouseActivate::maNoActivateAndEat:
        m.Result = MA_NOACTIVATEANDEAT;
        return;
    case TMouseActivate::maDefault:
        break;
    }
    // Unanswered all the way up: the root with no parent activates.
    m.Result = FParent ? FParent->Perform(WM_MOUSEACTIVATE, m.WParam, m.LParam) : LRESULT(MA_ACTIVATE);
}

void TControl::TextMessage(TMessage& m) {
    switch (m.Msg) {
    case WM_SETTEXT:
        // LParam is a zero-terminated UTF-16 string; null clears the text, and Result 1 reports
        // success.
        SetText(m.LParam ? String(reinterpret_cast<const char16_t*>(m.LParam)) : String());
        m.Result = 1;
        break;
    case WM_GETTEXTLENGTH:
        // Length in UTF-16 units, terminator excluded.
        m.Result = LRESULT(FText.size());
        break;
    case WM_GETTEXT: {
        // WParam = buffer size in units including the terminator.
        if (!m.LParam || m.WParam == 0) return;
        // Truncates to fit: "Hello" into a buffer of 4 copies "Hel" and answers 3; a null or empty
        // buffer leaves Result as it was.
        size_t n = std::min<size_t>(FText.size(), m.WParam - 1);
        auto* dst = reinterpret_cast<char16_t*>(m.LParam);
        std::copy_n(FText.data(), n, dst);
        dst[n] = 0;
        m.Result = LRESULT(n);
        break;
    }
    default:
        break;
    }
}

void TControl::FontMessage(TMessage& m) {
    if (m.Msg == WM_GETFONT) {
        m.Result = LRESULT(FFont->Handle());
        return;
    }
    // WM_SETFONT: the font's values are taken over, as from SetFont; LParam asks for a
    // repaint, which the font change brings anyway.
    if (m.WParam) FFont->SetHandle(reinterpret_cast<HFONT>(m.WParam));
}

// False when the control's menu does not pop up by itself: the message goes on (to the
// parent, from DefaultHandler).
void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
    if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

void TControl::SetImeMode(TImeMode v) {
    if (v == FImeMode) return;
    FImeMode = v;
    // Only a focused windowed control updates the input method; others take the mode when focused.
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->Focused()) UpdateTextInput();
}

bool TControl::WMContextMenu(TMessage& m) {
    // A screen point; (-1, -1) marks a request from the keyboard.
    TPoint p{GetXLParam(m.LParam), GetYLParam(m.LParam)};
    bool fromKeyboard = p.X == -1 && p.Y == -1;
    // The control's own answer comes first; the keyboard's point stays (-1, -1) for it.
    bool handled = false;
    DoContextPopup(fromKeyboard ? p : ScreenToClient(p), handled);
    if (handled) {
        m.Result = 1;
        return true;
    }
    TContextMenu* menu = ContextMenu();
    if (!menu) return false;
    // A keyboard request pops up at the control's centre: an 80×20 control uses client (40, 10)
    // turned into screen coordinates.
    if (fromKeyboard) p = ClientToScreen({FWidth / 2, FHeight / 2});
    // A menu that declines leaves the message to DefaultHandler, which passes it to the parent.
    if (!menu->ContextPopup(this, p)) return false;
    m.Result = 1;
    return true;
}

void TControl::BeginDrag(bool immediate, int threshold) {
    TDragManager::Get().Begin(this, immediate, threshold);
}

void TControl::EndDrag(bool drop) {
    // Only the current drag source can end the drag.
    if (TDragManager::Get().Source() == this) TDragManager::Get().End(drop);
}

bool TControl::Dragging() const noexcept {
    return TDragManager::Get().Source() == this && TDragManager::Get().Dragging();
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    OnStartDrag(this, dragObject);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // Without an OnDragOver handler nothing is accepted; with one, acceptance starts true and the
    // handler may refuse.
    accept = false;
    if (!OnDragOver) return;
    accept = true;
    OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
    OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    OnEndDrag(this, target, x, y);
}

void TControl::CMDrag(TMessage& m) {
    auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
    // A message without a record or drag object is ignored and its Result stays unchanged.
    if (!rec || !rec->Source) return;
    TPoint p = ScreenToClient(rec->Pos);
    TObject* source = rec->Source->Source();
    bool accept = false;
    switch (m.WParam) {
    case dmDragEnter:
        DragOver(source, p.X, p.Y, TDragState::dsDragEnter, accept);
        break;
    case dmDragLeave:
        DragOver(source, p.X, p.Y, TDragState::dsDragLeave, accept);
        break;
    case dmDragMove:
        DragOver(source, p.X, p.Y, TDragState::dsDragMove, accept);
        break;
    case dmDragDrop:
        DragDrop(source, p.X, p.Y);
        return;
    case dmFindTarget:
        // Answers its own address so the drag manager can take this control as the target.
        m.Result = LPARAM(this);
        return;
    default:
        return;
    }
    // Enter, leave and move answer 1 when accepted, 0 otherwise.
    m.Result = accept ? 1 : 0;
}

// A parent's property changed: the control takes it over while its Parent... flag is set.
void TControl::ParentPropertyChanged(TMessage& m) {
    switch (m.Msg) {
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent && FParent->Color() != FColor) {
            FColor = FParent->Color();
            Perform(CM_COLORCHANGED);
            // Set again after the notification so the control keeps following its parent whatever
            // the CM_COLORCHANGED handlers did.
            FParentColor = true;
        }
        break;
    case CM_PARENTCTL3DCHANGED:
        if (FParentCtl3D && FParent && FParent->Ctl3D() != FCtl3D) {
            FCtl3D = FParent->Ctl3D();
            Perform(CM_CTL3DCHANGED);
        }
        break;
    case CM_PARENTBIDIMODECHANGED:
        if (FParentBiDiMode && FParent && FParent->BiDiMode() != FBiDiMode) {
            FBiDiMode = FParent->BiDiMode();
            Perform(CM_BIDIMODECHANGED);
        }
        break;
    case CM_PARENTSHOWHINTCHANGED:
        if (FParentShowHint && FParent && FParent->ShowHint() != FShowHint) {
            FShowHint = FParent->ShowHint();
            Perform(CM_SHOWHINTCHANGED);
        }
        break;
    case CM_PARENTFONTCHANGED:
        // The parent's font is taken over (a change only when a value differs) and
        // ParentFont stays True.  WParam != 0 hands the font to take in LParam.
        if (FParentFont) {
            // Source of the font: the passed font when WParam is nonzero and LParam set, else the
            // parent's, else none.
            TFont* from = m.WParam && m.LParam ? reinterpret_cast<TFont*>(m.LParam)
                          : FParent            ? FParent->Font()
                                               : nullptr;
            if (from) FFont->Assign(from);
            // Assign triggers FontChanged, which clears ParentFont; restoring it keeps the control
            // inheriting.
            FParentFont = true;
        }
        break;
    default:
        break;
    }
}

void TControl::DefaultHandler(TMessage& m) {
    // By default every point of a control counts as its client area.
    if (m.Msg == CM_HITTEST) m.Result = HTCLIENT;
    // A context menu nobody here wants is the parent's to show.
    if (m.Msg == WM_CONTEXTMENU && FParent) m.Result = FParent->Perform(m.Msg, m.WParam, m.LParam);
}

void TControl::MouseMessage(TMessage& m) {
    // Mouse coordinates arrive in the control's client coordinates.
    int x = GetXLParam(m.LParam), y = GetYLParam(m.LParam);
    TShiftState shift = TInputManager::Get().ShiftState();
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (m.Msg == WM_LBUTTONDBLCLK) shift.Include(TShiftStateFlag::ssDouble);
        // Only controls with click events are marked; the matching release inside the client
        // rectangle then fires Click.
        if (HasStyle(TControlStyleFlag::csClickEvents)) FControlState.Include(TControlStateFlag::csClicked);
        FControlState.Include(TControlStateFlag::csLButtonDown);
        // Automatic drag mode starts a non-immediate drag on each left press, before MouseDown
        // runs.
        if (FDragMode == TDragMode::dmAutomatic) BeginDrag(false);
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        if (m.Msg == WM_LBUTTONDBLCLK) DblClick();
        break;
    case WM_LBUTTONUP: {
        bool clicked = InState(TControlStateFlag::csClicked);
        // Both flags are cleared before Click, so its handler sees the button up; a release at
        // (-3, 5) after a press at (5, 5) gives no click.
        FControlState.Exclude(TControlStateFlag::csClicked).Exclude(TControlStateFlag::csLButtonDown);
        if (clicked && GetClientRect().Contains({x, y})) Click();
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // A right or middle double-click counts as a plain press; only the left button fires
        // DblClick.
        MouseDown(TMouseButton::mbRight, shift, x, y);
        break;
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift, x, y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        MouseDown(TMouseButton::mbMiddle, shift, x, y);
        break;
    case WM_MBUTTONUP:
        MouseUp(TMouseButton::mbMiddle, shift, x, y);
        break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
    OnMouseMove(this, shift, x, y);
}
void TControl::Click() {
    OnClick(this);
}
void TControl::DblClick() {
    OnDblClick(this);
}

bool TControl::MouseCapture() const noexcept {
    return TInputManager::Get().Capture() == this;
}

void TControl::SetMouseCapture(bool v) {
    // Clearing capture touches the input manager only when this control holds it, so another
    // control's capture stays.
    if (v)
        TInputManager::Get().SetCapture(this);
    else if (MouseCapture())
        TInputManager::Get().ReleaseCapture();
}

bool TControl::MouseInControl() const noexcept {
    return TInputManager::Get().Hover() == this;
}

bool TControl::ParentHasColor() const {
    // Any parent counts as having a colour to inherit.
    return FParent != nullptr;
}

void TControl::Invalidate() {
    InvalidateControl(GetClientRect(), true);
}

void TControl::InvalidateRect(const TRect& r, bool erase) {
    InvalidateControl(r, erase);
}

void TControl::InvalidateControl(const TRect& r, bool erase) {
    // The parent's rectangle is in its client coordinates: a control at (10, 20) invalidating (0,
    // 0, 5, 5) marks (10, 20, 15, 25); a parentless control marks nothing.
    if (!FParent) return;
    TRect pr = r;
    OffsetRect(pr, FLeft, FTop);
    FParent->InvalidateRect(pr, erase);
}

void TControl::Update() {
    // The control paints as part of its parent, so the parent's pending paint is carried out.
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::SetZOrder(bool topMost) {
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The control goes to the end of its parent's list when topMost, else to the front; the list
    // order is the stacking order.
    if (topMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    Invalidate();
}

// PaintTo lives with the paint cycle (PaintCycle.cpp).

TCustomForm* GetParentForm(const TControl* control) {
    // Climbs to the root of the tree; the answer is null when the root is not a form, the control
    // itself included.
    const TControl* c = control;
    while (c && c->Parent()) c = c->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

} // namespace zrk
