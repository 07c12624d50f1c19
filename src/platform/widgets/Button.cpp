// SPDX-License-Identifier: MIT
#include "platform/widgets/Button.h"

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/text/TextLayout.h"

namespace zrk {

// A button starts with the face colour and a tab stop, so those are its defaults.
ZRK_CLASS_IMPL_PUBLISHED(TButton, TWinControl, &ComponentFactory<TButton>) {
    // Registers the published properties, each with the default that the constructor below sets
    // up. Color is written out only when IsColorStored agrees.
    P.Prop<&TButton::Caption, &TButton::SetCaption>(u"Caption");
    P.Prop<&TButton::Color, &TButton::SetColor>(u"Color", ColorType())
        .Default(clBtnFace)
        .Stored<&TButton::IsColorStored>();
    P.Prop<&TButton::TabStop, &TButton::SetTabStop>(u"TabStop").Default(true);
    P.Prop<&TButton::Cancel, &TButton::SetCancel>(u"Cancel").Default(false);
    P.Prop<&TButton::Default, &TButton::SetDefault>(u"Default").Default(false);
    P.Prop<&TButton::ModalResult, &TButton::SetModalResult>(u"ModalResult").Default(mrNone);
}

// Double clicks are turned off here and in CreateParams, yet WndProc still treats WM_LBUTTONDBLCLK
// as a press. The size of 75 by 25 applies until the caller sets bounds.
TButton::TButton(TComponent* owner) : TWinControl(owner) {
    FControlStyle.Exclude(TControlStyleFlag::csDoubleClicks);
    FTabStop = true;
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // The button style follows FActive at the moment the window is created. Later changes to
    // FActive only repaint.
    p.Style |= FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    p.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

// Only the default frame depends on FDefault, so a change recomputes FActive with the same rule as
// CM_FOCUSCHANGED. For example, making a button Default while an edit has the focus gives it the
// frame at once, but not while another button is focused.
void TButton::SetDefault(bool v) {
    if (v == FDefault) return;
    FDefault = v;
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->FocusedControl() : nullptr;
    bool active = Focused() || (FDefault && !dynamic_cast<TButton*>(focused));
    if (active != FActive) {
        FActive = active;
        Invalidate();
    }
}

// The equality guard keeps the constant mouse-move updates below from invalidating on every
// message.
void TButton::SetPushed(bool v) {
    if (v == FPushed) return;
    FPushed = v;
    Invalidate();
}

void TButton::Click() {
    // The form gets the modal result before the inherited Click runs.
    if (TCustomForm* form = GetParentForm(this))
        if (FModalResult != mrNone) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_GETDLGCODE:
        // The answer tells dialog navigation that this is a button, and whether it currently wears
        // the default frame.
        m.Result = DLGC_BUTTON | (FActive ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The press takes the focus first, then shows the pushed look. The break lets the
        // inherited handler see the message too.
        if (CanFocus() && !Focused()) SetFocus();
        SetPushed(true);
        break;
    case WM_MOUSEMOVE:
        // While the left button is held with capture, the pushed look follows the pointer.
        // Dragging outside the client rectangle raises the face, and coming back presses it again.
        if (MouseCapture() && InState(TControlStateFlag::csLButtonDown))
            SetPushed(ClientRect().Contains({GetXLParam(m.LParam), GetYLParam(m.LParam)}));
        break;
    case WM_LBUTTONUP:
        SetPushed(false);
        break;
    case WM_CANCELMODE:
        SetPushed(false);
        FControlState.Exclude(TControlStateFlag::csClicked);
        break;
    case WM_KEYDOWN:
        // FSpaceDown ignores the repeated WM_KEYDOWN sent while Space is held, so the press starts
        // once.
        if (m.WParam == VK_SPACE && !FSpaceDown) {
            FSpaceDown = true;
            SetPushed(true);
        }
        break;
    case WM_KEYUP:
        if (m.WParam == VK_SPACE && FSpaceDown) {
            FSpaceDown = false;
            // The click happens only if the face is still pushed on release. A BM_SETSTATE(0)
            // between press and release cancels it.
            bool was = FPushed;
            SetPushed(false);
            if (was) Click();
        }
        break;
    case WM_SETFOCUS:
        // The focus rectangle comes and goes even when the default frame stays.
        Invalidate();
        break;
    case WM_KILLFOCUS:
        // Losing the focus forgets the Space press, so a later key-up elsewhere cannot click this
        // button.
        FSpaceDown = false;
        SetPushed(false);
        Invalidate();
        break;
    case BM_SETSTATE:
        SetPushed(m.WParam != 0);
        return;
    case BM_GETSTATE:
        // Reports the Win32 BST_PUSHED (0x0004) and BST_FOCUS (0x0008) bits.
        m.Result = (FPushed ? 0x0004 : 0) | (Focused() ? 0x0008 : 0);
        return;
    case BM_CLICK:
        Click();
        return;
    case CM_FOCUSCHANGED: {
        // LParam carries the control that now has the focus. If it is any button, only that button
        // wears the frame; otherwise the Default button takes it.
        auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
        bool active = sender == this || (FDefault && !dynamic_cast<TButton*>(sender));
        if (active != FActive) {
            FActive = active;
            Invalidate();
        }
        return;
    }
    case CM_DIALOGKEY:
        // Enter clicks the framed button and Escape the Cancel button, only with no Shift, Ctrl or
        // Alt held. A Result of 1 marks the key as used.
        if (((m.WParam == VK_RETURN && FActive) || (m.WParam == VK_ESCAPE && FCancel)) &&
            (TInputManager::Get().ShiftState() *
             TShiftState{TShiftStateFlag::ssShift, TShiftStateFlag::ssCtrl, TShiftStateFlag::ssAlt})
                .Empty() &&
            CanFocus()) {
            Click();
            m.Result = 1;
        }
        return;
    case CM_DIALOGCHAR:
        if (IsAccel(WideChar(m.WParam), Caption()) && CanFocus()) {
            SetFocus();
            Click();
            m.Result = 1;
        }
        return;
    default:
        break;
    }
    TWinControl::WndProc(m);
}

void TButton::PaintWindow(HDC dc) {
    TRect r = ClientRect();
    // An owner-drawn button paints nothing itself; it hands the state and rectangle to CN_DRAWITEM
    // and stops.
    if (OwnerDraw()) {
        TDrawItemStruct d;
        d.CtlType = ODT_BUTTON;
        d.ItemAction = ODA_DRAWENTIRE;
        d.ItemState = (FPushed ? UINT(ODS_SELECTED) : 0u) | (Focused() ? UINT(ODS_FOCUS) : 0u) |
                      (Enabled() ? 0u : UINT(ODS_DISABLED));
        d.HwndItem = Handle();
        d.HDC = dc;
        d.Left = r.Left, d.Top = r.Top, d.Right = r.Right, d.Bottom = r.Bottom;
        Perform(CN_DRAWITEM, 0, LPARAM(&d));
        return;
    }
    if (FActive) {
        // The default frame is one pixel of the window-frame colour. Shrinking r keeps the face
        // and the text inside it.
        FrameRect(dc, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    UINT state =
        DFCS_BUTTONPUSH | (FPushed ? UINT(DFCS_PUSHED) : 0u) | (Enabled() ? 0u : UINT(DFCS_INACTIVE));
    TRect face = r;
    DrawFrameControl(dc, face, DFC_BUTTON, state);
    TRect text = r;
    // A pushed face moves its caption one pixel down and to the right.
    if (FPushed) OffsetRect(text, 1, 1);
    UINT f = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // The face comes from the control's font; a push button's text keeps the system colours.
    if (Enabled()) {
        DrawControlText(dc, *Font(), Caption(), text, f, clBtnText);
    } else {
        // A disabled caption is drawn embossed: a highlight copy one pixel down-right, then the
        // gray text at the normal place.
        OffsetRect(text, 1, 1);
        DrawControlText(dc, *Font(), Caption(), text, f, clBtnHighlight);
        OffsetRect(text, -1, -1);
        DrawControlText(dc, *Font(), Caption(), text, f, clGrayText);
    }
    if (Focused()) {
        TRect fr = r;
        // The focus rectangle sits 3 pixels inside the face, or 4 from the edge when the default
        // frame is drawn.
        InflateRect(fr, -3, -3);
        DrawFocusRect(dc, fr);
    }
}

} // namespace zrk
