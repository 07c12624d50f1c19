// SPDX-License-Identifier: MIT
#include "edits/ZRKSpinEngine.h"

#include "platform/core/NumberFormat.h"

#include <cmath>

namespace zrk {

// Sets the integer mask first, so the starting 0 is formatted as an integer.
TZRKSpinEngine::TZRKSpinEngine(TZRKMaskEngine& mask) : FMask(mask) {
    FMask.SetMaskType(TZRKMaskType::meInteger);
    FMask.SetTextWithSuffix(FMask.ValueText(0));
}

// Currency, and any value not listed, reaches the final return.
TZRKMaskType TZRKSpinEngine::MaskTypeFor(TZRKNumberType t) const noexcept {
    switch (t) {
    case TZRKNumberType::ntInteger:
        return TZRKMaskType::meInteger;
    case TZRKNumberType::ntFloat:
        return TZRKMaskType::meFloat;
    case TZRKNumberType::ntFloatFixed:
        return TZRKMaskType::meFloatFixed;
    case TZRKNumberType::ntFloatNumber:
        return TZRKMaskType::meFloatNumber;
    case TZRKNumberType::ntCurrency:
        break;
    }
    return TZRKMaskType::meCurrency;
}

void TZRKSpinEngine::SetNumberType(TZRKNumberType v) {
    FType = v;
    // Raised around the mask type switch so the text it rewrites is not read back as typed input.
    FInternal = true;
    FMask.SetMaskType(MaskTypeFor(v));
    FInternal = false;
    // Example: a minimum of 2.7 becomes 2. The text is then rebuilt from the kept value.
    if (v == TZRKNumberType::ntInteger) SetMinValue(std::trunc(FMin));
    FMask.SetTextWithSuffix(FMask.ValueText(FValue));
}

int TZRKSpinEngine::IntValue() {
    return int(FMask.AsInteger());
}

// Example: a minimum of 150 with a maximum of 100 lifts the maximum to 150.
void TZRKSpinEngine::SetMinValue(double v) {
    if (v == FMin) return;
    FMin = v;
    if (FMax < v) FMax = v;
}

void TZRKSpinEngine::SetMaxValue(double v) {
    if (v == FMax) return;
    FMax = v;
    if (FMin > v) FMin = v;
}

void TZRKSpinEngine::SetAutoDisableButtons(bool v) {
    FAutoDisable = v;
    UpdateButtons();
}

void TZRKSpinEngine::UpdateButtons() {
    bool up = true, down = true;
    if (FAutoDisable) {
        if (!InfiniteMax && FValue >= FMax) up = false;
        if (!InfiniteMin && FValue <= FMin) down = false;
    }
    // OnButtonsChanged fires only when a state flips. For example, value 100 at maximum 100 turns
    // up off.
    if (up == FUpEnabled && down == FDownEnabled) return;
    FUpEnabled = up;
    FDownEnabled = down;
    if (OnButtonsChanged) OnButtonsChanged();
}

void TZRKSpinEngine::SetValueChecked(double v, bool focusCheck) {
    // Proceeds for a new value, or for the exit check, which must clamp text typed out of range
    // even when the value did not move.
    if (!(v != FValue || (focusCheck && CheckOnExitOnly))) return;
    const double old = FValue;
    bool canModify = true;
    if (OnValueChanging) OnValueChanging(v, canModify);
    // A refusing handler keeps the old value, yet the clamp and the text rewrite still run.
    if (canModify) FValue = v;
    // Example: bounds 0..100 and 150 give 100, then OnValueChanged(old, 100).
    if (!CheckOnExitOnly || focusCheck) {
        if (!InfiniteMax && FValue > FMax) FValue = FMax;
        if (!InfiniteMin && FValue < FMin) FValue = FMin;
    }
    UpdateButtons();
    // Keeps TextChanged from feeding this rewrite back in as typed input.
    FInternal = true;
    FMask.ReplaceText(FMask.ValueText(FValue) + (FMask.HasSuffix() ? FMask.Suffix() : String()));
    FInternal = false;
    if (FValue != old && OnValueChanged) OnValueChanged(old, FValue);
}

double TZRKSpinEngine::TextValue() {
    switch (FType) {
    case TZRKNumberType::ntInteger:
        return double(FMask.AsInteger());
    case TZRKNumberType::ntCurrency:
        // 12345 units read as 1.2345.
        return double(FMask.AsCurrencyUnits()) / 10000.0;
    default:
        return FMask.AsFloat();
    }
}

void TZRKSpinEngine::TextChanged() {
    if (FInternal) return;
    const String pure = FMask.GetPureText();
    // A lone minus is a number still being typed.
    if (pure == u"-") return;
    // Not an exit check: under CheckOnExitOnly the bounds wait for FocusLeave.
    SetValueChecked(TextValue(), false);
}

void TZRKSpinEngine::FocusLeave() {
    if (!CheckOnExitOnly) return;
    SetValueChecked(TextValue(), true);
}

void TZRKSpinEngine::StepBy(double s, int dir) {
    if (ReadOnly) return;
    TZRKEditCore& core = FMask.Core();
    const int caret = core.CurrentChar();
    if (FType != TZRKNumberType::ntInteger && FType != TZRKNumberType::ntCurrency) {
        const size_t sep = core.Text().find(FMask.DecimalDelim());
        // A caret more than one past the separator's index switches the step to FractionStep.
        if (sep != String::npos && int(sep) + 1 < caret) s = FractionStep;
    }
    // A Step of 0.6 becomes 1 here.
    if (FType == TZRKNumberType::ntInteger) s = double(Round(s));
    SetValueChecked(FValue + dir * s, false);
    // Puts the caret back if it still fits the rewritten text.
    if (caret <= core.Length() + 1) core.SetCurrentChar(caret);
}

bool TZRKSpinEngine::KeyDown(TZRKSpinKey key) {
    switch (key) {
    case TZRKSpinKey::skUp:
        StepUp(Step);
        break;
    case TZRKSpinKey::skDown:
        StepDown(Step);
        break;
    case TZRKSpinKey::skPageUp:
        StepUp(LargeStep);
        break;
    case TZRKSpinKey::skPageDown:
        StepDown(LargeStep);
        break;
    }
    return true;
}

} // namespace zrk
