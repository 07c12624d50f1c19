// SPDX-License-Identifier: MIT
// The spin edit: a numeric mask edit with a TZRKSpinButton at its right edge.  The value
// lives in a TZRKSpinEngine (bounds, steps, changing and changed events, the check on
// exit); the Up/Down/PageUp/PageDown keys, the wheel and the button step it.  The button is
// as wide as the paint rectangle is high unless SpinBtnWidth says otherwise, and with
// AutoDisableButtons its parts switch off at the bounds.  TZRKCustomSpinEdit shows the value
// as an integer (Value, MinValue, MaxValue, LineSize, PageSize); TZRKSpinEdit publishes it.
#pragma once

#include "edits/ZRKMaskEdit.h"
#include "edits/ZRKSpinButton.h"
#include "edits/ZRKSpinEngine.h"
#include "platform/core/NumberFormat.h"

namespace zrk {

using TZRKOnValueChangingEvent = TEvent<TObject*, double&, bool&>;
using TZRKOnValueChangedEvent = TEvent<TObject*, double, double>;

class TZRKCustomExtSpinEdit : public TZRKCustomMaskEdit {
    ZRK_CLASS(TZRKCustomExtSpinEdit)
public:
    explicit TZRKCustomExtSpinEdit(TComponent* owner);
    ~TZRKCustomExtSpinEdit() override;

    TZRKSpinEngine& Spin() noexcept { return FSpin; }
    TZRKSpinButton* SpinButton() const noexcept { return FSpinBtn; }

    TZRKNumberType NumberType() const noexcept { return FSpin.NumberType(); }
    void SetNumberType(TZRKNumberType v) { FSpin.SetNumberType(v); }
    double FloatValue() const noexcept { return FSpin.Value(); }
    // While loading, the value waits for the bounds (stored in any order) until Loaded.
    void SetValue(double v) override;
    double MinFloat() const noexcept { return FSpin.MinValue(); }
    double MaxFloat() const noexcept { return FSpin.MaxValue(); }
    void SetMinFloat(double v) { FSpin.SetMinValue(v); }
    void SetMaxFloat(double v) { FSpin.SetMaxValue(v); }
    double Step() const noexcept { return FSpin.Step; }
    void SetStep(double v) noexcept { FSpin.Step = v; }
    bool IsStepStored() const noexcept { return FSpin.Step != 1; }
    bool AutoDisableButtons() const noexcept { return FSpin.AutoDisableButtons(); }
    void SetAutoDisableButtons(bool v) { FSpin.SetAutoDisableButtons(v); }
    bool CheckOnExitOnly() const noexcept { return FSpin.CheckOnExitOnly; }
    void SetCheckOnExitOnly(bool v) noexcept { FSpin.CheckOnExitOnly = v; }
    bool EditorEnabled() const noexcept { return FSpin.EditorEnabled; }
    void SetEditorEnabled(bool v) noexcept { FSpin.EditorEnabled = v; }
    bool InfiniteMin() const noexcept { return FSpin.InfiniteMin; }
    void SetInfiniteMin(bool v) noexcept { FSpin.InfiniteMin = v; }
    bool InfiniteMax() const noexcept { return FSpin.InfiniteMax; }
    void SetInfiniteMax(bool v) noexcept { FSpin.InfiniteMax = v; }
    // -1: as wide as the paint rectangle is high.
    int SpinBtnWidth() const noexcept { return FSpinBtnWidth; }
    void SetSpinBtnWidth(int v);
    int Interval() const noexcept { return FSpinBtn->Interval(); }
    void SetInterval(int v) { FSpinBtn->SetInterval(v); }
    bool SpinBtnDiag() const noexcept { return FSpinBtn->OldStyle(); }
    void SetSpinBtnDiag(bool v) { FSpinBtn->SetOldStyle(v); }
    TColor SpinBtnColor() const noexcept { return FSpinBtn->Color(); }
    void SetSpinBtnColor(TColor v) { FSpinBtn->SetColor(v); }
    TColor SpinBtnHotColor() const noexcept { return FSpinBtn->HotColor(); }
    void SetSpinBtnHotColor(TColor v) { FSpinBtn->SetHotColor(v); }
    const String& Suffix() const noexcept { return Engine().Suffix(); }
    void SetSuffix(const String& v) { Engine().SetSuffix(v); }

    // The button's parts: up steps up, down steps down, each firing its event after.
    virtual void UpClick();
    virtual void DownClick();

    TNotifyEvent OnSpinBtnUpClick, OnSpinBtnDownClick;
    TZRKOnValueChangingEvent OnValueChanging;
    TZRKOnValueChangedEvent OnValueChanged;

    bool CanEdit(StringView s) override;
    void WndProc(TMessage& m) override;
    // Reads the older "BorderStyle": bsSingle is the windows bevel, anything else none.
    void DefineProperties(TFiler& filer) override;

protected:
    virtual void DoValueChanging(double& value, bool& canModify);
    virtual void DoValueChanged(double oldValue, double newValue);
    void TextChanging() override { FSpin.TextChanged(); }
    int DoFocusLeave() override;
    void KeyCommand(Word& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    void AdjustPaintRect(TRect& r) override;
    void Loaded() override;

private:
    void BtnUp(TObject*) { UpClick(); }
    void BtnDown(TObject*) { DownClick(); }
    void ButtonsChanged();

    TZRKSpinEngine FSpin;
    TZRKSpinButton* FSpinBtn;
    int FSpinBtnWidth = -1;
    double FLoadedValue = 0;
    bool FHasLoadedValue = false;
};

class TZRKCustomSpinEdit : public TZRKCustomExtSpinEdit {
    ZRK_CLASS(TZRKCustomSpinEdit)
public:
    explicit TZRKCustomSpinEdit(TComponent* owner);

    int Value() { return Spin().IntValue(); }
    void PutValue(int v) { SetValue(v); }
    int MinValue() const noexcept { return int(Trunc(MinFloat())); }
    void SetMinValue(int v) { SetMinFloat(v); }
    int MaxValue() const noexcept { return int(Trunc(MaxFloat())); }
    void SetMaxValue(int v) { SetMaxFloat(v); }
    int LineSize() const noexcept { return int(Trunc(Step())); }
    void SetLineSize(int v) noexcept { SetStep(v); }
    int PageSize() { return int(Trunc(Spin().LargeStep)); }
    void SetPageSize(int v) noexcept { Spin().LargeStep = v; }
};

class TZRKSpinEdit : public TZRKCustomSpinEdit {
    ZRK_CLASS(TZRKSpinEdit)
public:
    using TZRKCustomSpinEdit::TZRKCustomSpinEdit;
};

} // namespace zrk
