// SPDX-License-Identifier: MIT
#include "edits/ZRKSpinEdit.h"

#include "paint/ZRKBevel.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Reader.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Messages.h"

namespace zrk {

// Only TZRKSpinEdit is registered with a component factory. The two custom bases pass nullptr.
ZRK_CLASS_IMPL(TZRKCustomExtSpinEdit, TZRKCustomMaskEdit, nullptr)
ZRK_CLASS_IMPL(TZRKCustomSpinEdit, TZRKCustomExtSpinEdit, nullptr)
ZRK_CLASS_IMPL_PUBLISHED(TZRKSpinEdit, TZRKCustomSpinEdit, &ComponentFactory<TZRKSpinEdit>) {
    using S = TZRKSpinEdit;
    // AutoSelect and AutoSize default to true, matching what the TZRKCustomSpinEdit constructor
    // sets.
    P.Prop<&S::AutoSelect, &S::SetAutoSelect>(u"AutoSelect").Default(true);
    P.Prop<&S::AutoSize, &S::SetAutoSize>(u"AutoSize").Default(true);
    P.Prop<&S::AutoDisableButtons, &S::SetAutoDisableButtons>(u"AutoDisableButtons").Default(false);
    P.Prop<&S::CheckOnExitOnly, &S::SetCheckOnExitOnly>(u"CheckOnExitOnly").Default(false);
    P.Prop<&S::EditorEnabled, &S::SetEditorEnabled>(u"EditorEnabled").Default(true);
    P.Prop<&S::ForceOverwriteMode, &S::SetForceOverwriteMode>(u"ForceOverwriteMode").Default(false);
    P.Prop<&S::Interval, &S::SetInterval>(u"Interval").Default(100);
    P.Prop<&S::SpinBtnWidth, &S::SetSpinBtnWidth>(u"SpinBtnWidth").Default(-1);
    P.Prop<&S::SpinBtnColor, &S::SetSpinBtnColor>(u"SpinBtnColor", ColorType()).Default(clBtnFace);
    P.Prop<&S::SpinBtnDiag, &S::SetSpinBtnDiag>(u"SpinBtnDiag").Default(true);
    P.Prop<&S::SpinBtnHotColor, &S::SetSpinBtnHotColor>(u"SpinBtnHotColor", ColorType()).Default(clTeal);
    P.Prop<&S::TabOnEnter, &S::SetTabOnEnter>(u"TabOnEnter").Default(false);
    P.Prop<&S::Suffix, &S::SetSuffix>(u"Suffix");
    P.Prop<&S::LineSize, &S::SetLineSize>(u"LineSize").Default(1);
    P.Prop<&S::PageSize, &S::SetPageSize>(u"PageSize").Default(10);
    // The bounds before the value, so a stored value is not clamped by the default bounds.
    P.Prop<&S::MinValue, &S::SetMinValue>(u"MinValue").Default(0);
    P.Prop<&S::MaxValue, &S::SetMaxValue>(u"MaxValue").Default(100);
    P.Prop<&S::Value, &S::PutValue>(u"Value").Default(0);
    P.Prop<&S::OnSpinBtnUpClick, &S::OnSpinBtnUpClick>(u"OnSpinBtnUpClick");
    P.Prop<&S::OnSpinBtnDownClick, &S::OnSpinBtnDownClick>(u"OnSpinBtnDownClick");
}

// ---- TZRKCustomExtSpinEdit ----------------------------------------------------------------------

TZRKCustomExtSpinEdit::TZRKCustomExtSpinEdit(TComponent* owner)
    : TZRKCustomMaskEdit(owner), FSpin(Engine()), FSpinBtn(new TZRKSpinButton(this)) {
    // The embedded button gets the up/down pair in the spin-edit look.
    FSpinBtn->SetColor(clBtnFace);
    FSpinBtn->SetSpinButtons({TZRKSingleSpinButton::sbUp, TZRKSingleSpinButton::sbDown});
    FSpinBtn->SetExtStyle(TZRKExtSpinBtnStyle::seSpinEdit);
    // Top and left both step up, and bottom and right both step down.
    FSpinBtn->OnTopClick = TNotifyEvent(this, &TZRKCustomExtSpinEdit::BtnUp);
    FSpinBtn->OnLeftClick = TNotifyEvent(this, &TZRKCustomExtSpinEdit::BtnUp);
    FSpinBtn->OnBottomClick = TNotifyEvent(this, &TZRKCustomExtSpinEdit::BtnDown);
    FSpinBtn->OnRightClick = TNotifyEvent(this, &TZRKCustomExtSpinEdit::BtnDown);
    FSpinBtn->SetCursor(crArrow);
    // The button becomes a child of the edit, and AdjustPaintRect sizes it.
    FSpinBtn->SetParent(this);
    // The engine's callbacks are forwarded to this control's handlers and events.
    FSpin.OnValueChanging = [this](double& v, bool& ok) { DoValueChanging(v, ok); };
    FSpin.OnValueChanged = [this](double o, double n) { DoValueChanged(o, n); };
    FSpin.OnButtonsChanged = [this] { ButtonsChanged(); };
    // The rects are updated only once FSpinBtn exists, so AdjustPaintRect can place the button.
    UpdateRects();
}

TZRKCustomExtSpinEdit::~TZRKCustomExtSpinEdit() = default;

void TZRKCustomExtSpinEdit::SetValue(double v) {
    // While loading, the value is held back and applied in Loaded. This way the engine sees the
    // final bounds whatever order the properties arrive in.
    if (ComponentState().Contains(TComponentStateFlag::csLoading)) {
        FLoadedValue = v;
        FHasLoadedValue = true;
        return;
    }
    FSpin.SetValue(v);
}

void TZRKCustomExtSpinEdit::Loaded() {
    TZRKCustomMaskEdit::Loaded();
    // The base Loaded runs first. The flag is cleared before the value is applied, so the value is
    // applied only once.
    if (!FHasLoadedValue) return;
    FHasLoadedValue = false;
    FSpin.SetValue(FLoadedValue);
}

void TZRKCustomExtSpinEdit::DefineProperties(TFiler& filer) {
    TZRKCustomMaskEdit::DefineProperties(filer);
    // This reads a BorderStyle entry from a stream. With no writer and the last argument false, it
    // is read only and never written back.
    filer.DefineProperty(
        u"BorderStyle",
        [this](TReader& r) {
            // bsSingle maps to the Windows bevel. Any other identifier means no border with the
            // standard bevel.
            if (r.ReadIdent() == u"bsSingle") {
                Bevel()->SetMode(TZRKBevelMode::bmWindows);
            } else {
                Bevel()->SetStandardStyle(TZRKBorderStyle::lsNone);
                Bevel()->SetMode(TZRKBevelMode::bmStandard);
            }
        },
        nullptr, false);
}

void TZRKCustomExtSpinEdit::SetSpinBtnWidth(int v) {
    if (v == FSpinBtnWidth) return;
    FSpinBtnWidth = v;
    // Changing the width moves the button, so the rects are recomputed before the repaint.
    UpdateRects();
    Invalidate();
}

void TZRKCustomExtSpinEdit::AdjustPaintRect(TRect& r) {
    TZRKCustomMaskEdit::AdjustPaintRect(r);
    // The base constructor may ask for the paint rect before FSpinBtn is set.
    if (!FSpinBtn) return; // still being built
    const int h = r.Bottom - r.Top;
    // A negative width makes the button square. Example: a text rect 21 high gives a button 21
    // wide at its right edge, and r.Right shrinks by 21.
    const int w = FSpinBtnWidth < 0 ? h : FSpinBtnWidth;
    r.Right -= w;
    FSpinBtn->SetBounds(r.Right, r.Top, w, h);
}

void TZRKCustomExtSpinEdit::UpClick() {
    // The edit takes focus before stepping.
    if (Showing() && CanFocus()) SetFocus();
    // ReadOnly is copied into the engine before every step, because the engine checks its own
    // flag.
    FSpin.ReadOnly = ReadOnly();
    FSpin.StepUp(FSpin.Step);
    // The user event fires after the step.
    if (OnSpinBtnUpClick) OnSpinBtnUpClick(this);
}

void TZRKCustomExtSpinEdit::DownClick() {
    if (Showing() && CanFocus()) SetFocus();
    FSpin.ReadOnly = ReadOnly();
    FSpin.StepDown(FSpin.Step);
    if (OnSpinBtnDownClick) OnSpinBtnDownClick(this);
}

void TZRKCustomExtSpinEdit::DoValueChanging(double& value, bool& canModify) {
    if (OnValueChanging) OnValueChanging(this, value, canModify);
}

void TZRKCustomExtSpinEdit::DoValueChanged(double oldValue, double newValue) {
    if (OnValueChanged) OnValueChanged(this, oldValue, newValue);
}

void TZRKCustomExtSpinEdit::ButtonsChanged() {
    using S = TZRKButtonPartState;
    // Code 2 sets the up and right states, and code 1 sets down and left, from the engine's
    // limits.
    FSpinBtn->Perform(CM_ENABLEDCHANGED, 2, LPARAM(FSpin.UpEnabled() ? S::bpsNormal : S::bpsDisabled));
    FSpinBtn->Perform(CM_ENABLEDCHANGED, 1, LPARAM(FSpin.DownEnabled() ? S::bpsNormal : S::bpsDisabled));
}

bool TZRKCustomExtSpinEdit::CanEdit(StringView s) {
    // Editing needs both the engine and the mask edit to allow it.
    return FSpin.CanEdit() && TZRKCustomMaskEdit::CanEdit(s);
}

int TZRKCustomExtSpinEdit::DoFocusLeave() {
    // The engine handles leaving focus first, then the mask edit does.
    FSpin.FocusLeave();
    return TZRKCustomMaskEdit::DoFocusLeave();
}

void TZRKCustomExtSpinEdit::KeyCommand(Word& key, TShiftState shift) {
    TZRKSpinKey k;
    switch (key) {
    case VK_UP:
        k = TZRKSpinKey::skUp;
        break;
    case VK_DOWN:
        k = TZRKSpinKey::skDown;
        break;
    case VK_PRIOR:
        k = TZRKSpinKey::skPageUp;
        break;
    case VK_NEXT:
        k = TZRKSpinKey::skPageDown;
        break;
    default:
        TZRKCustomMaskEdit::KeyCommand(key, shift);
        return;
    }
    // Up, down, page up and page down go to the engine with the current ReadOnly. Setting key to 0
    // consumes the key, and other keys go to the base class.
    FSpin.ReadOnly = ReadOnly();
    FSpin.KeyDown(k);
    key = 0;
}

bool TZRKCustomExtSpinEdit::DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) {
    // This calls TZRKCustomEdit's handler directly, skipping the mask edit's.
    TZRKCustomEdit::DoMouseWheel(shift, delta, mousePos);
    FSpin.ReadOnly = ReadOnly();
    // A positive delta steps up, a negative one steps down, and 0 does not step. The wheel is
    // always reported as handled.
    if (delta != 0) FSpin.Wheel(delta > 0);
    return true;
}

void TZRKCustomExtSpinEdit::WndProc(TMessage& m) {
    // The base class handles the message first.
    TZRKCustomMaskEdit::WndProc(m);
    switch (m.Msg) {
    case CM_ENABLEDCHANGED:
        // The button follows the edit's enabled state.
        FSpinBtn->SetEnabled(Enabled());
        break;
    case CM_MOUSELEAVE:
        // When the mouse leaves the edit, any hot part of the button is cleared.
        FSpinBtn->MouseLeave();
        break;
    default:
        break;
    }
}

// ---- TZRKCustomSpinEdit -------------------------------------------------------------------------

TZRKCustomSpinEdit::TZRKCustomSpinEdit(TComponent* owner) : TZRKCustomExtSpinEdit(owner) {
    // These two defaults match the published Default values.
    SetAutoSize(true);
    SetAutoSelect(true);
}

} // namespace zrk
