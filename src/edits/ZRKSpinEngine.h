// SPDX-License-Identifier: MIT
// The value side of the spin edit, without a window: a number kept between two bounds,
// stepped by the arrow keys, Page keys, the wheel and the button, with a changing event
// that may alter or refuse a new value and a changed event.  It drives a mask engine of a
// numeric type: every text change feeds the value (before the mask engine re-formats), and
// every accepted value is written back as text.  With CheckOnExitOnly the bounds are
// enforced only when the focus leaves.  The owning control forwards the change notices,
// the keys and the focus loss, and shows UpEnabled / DownEnabled on its button.
#pragma once

#include "edits/ZRKMaskEngine.h"

#include <functional>

namespace zrk {

enum class TZRKSpinKey { skUp, skDown, skPageUp, skPageDown };

class TZRKSpinEngine {
public:
    // Turns the mask engine into an integer edit showing 0.
    explicit TZRKSpinEngine(TZRKMaskEngine& mask);
    TZRKSpinEngine(const TZRKSpinEngine&) = delete;
    TZRKSpinEngine& operator=(const TZRKSpinEngine&) = delete;

    TZRKNumberType NumberType() const noexcept { return FType; }
    // Sets the matching mask type; an integer edit truncates its minimum.
    void SetNumberType(TZRKNumberType v);

    double Value() const noexcept { return FValue; }
    void SetValue(double v) { SetValueChecked(v, false); }
    // The value of the current text, as an integer edit reads it.
    int IntValue();

    double MinValue() const noexcept { return FMin; }
    double MaxValue() const noexcept { return FMax; }
    // Setting one bound past the other moves the other with it.
    void SetMinValue(double v);
    void SetMaxValue(double v);
    bool InfiniteMin = false, InfiniteMax = false;
    bool CheckOnExitOnly = false;
    bool EditorEnabled = true;
    bool ReadOnly = false;
    double Step = 1, LargeStep = 10, FractionStep = 0.1;

    // After each value change the up part is off at the maximum and the down part at the
    // minimum; both on otherwise.
    bool AutoDisableButtons() const noexcept { return FAutoDisable; }
    void SetAutoDisableButtons(bool v);
    bool UpEnabled() const noexcept { return FUpEnabled; }
    bool DownEnabled() const noexcept { return FDownEnabled; }

    std::function<void(double& value, bool& canModify)> OnValueChanging;
    std::function<void(double oldValue, double newValue)> OnValueChanged;
    std::function<void()> OnButtonsChanged;

    void StepUp(double s) { StepBy(s, 1); }
    void StepDown(double s) { StepBy(s, -1); }
    // Up/Down by Step, PageUp/PageDown by LargeStep; true: consumed.
    bool KeyDown(TZRKSpinKey key);
    // The wheel: up steps up, down steps down, by Step.
    void Wheel(bool up) { up ? StepUp(Step) : StepDown(Step); }
    // Typing needs EditorEnabled as well; the engine's own rewrites always pass.
    bool CanEdit() const noexcept { return FInternal || (EditorEnabled && !ReadOnly); }

    // Before the mask engine's re-formatting, on every text change.
    void TextChanged();
    // The bounds check when CheckOnExitOnly is set (run before the mask engine's).
    void FocusLeave();

private:
    void SetValueChecked(double v, bool focusCheck);
    void StepBy(double s, int dir);
    double TextValue();
    void UpdateButtons();
    TZRKMaskType MaskTypeFor(TZRKNumberType t) const noexcept;

    TZRKMaskEngine& FMask;
    TZRKNumberType FType = TZRKNumberType::ntInteger;
    double FValue = 0;
    double FMin = 0, FMax = 100;
    bool FAutoDisable = false;
    bool FUpEnabled = true, FDownEnabled = true;
    bool FInternal = false;
};

} // namespace zrk
