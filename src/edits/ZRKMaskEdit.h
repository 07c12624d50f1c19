// SPDX-License-Identifier: MIT
// The mask edit: the family's edit turned into a typed value editor by a TZRKMaskEngine
// (integer and unsigned numbers in base 2..36, floats, currency, date, time, date-time,
// free text, character masks).  The control forwards its core hooks, typed characters and
// keys to the engine, shows what the engine writes, fires OnValidationError when a text
// cannot be read as a value, and on focus loss lets a mask with an unfilled required
// position take the focus back (only when the focus stays in the same form, never twice
// at once).
#pragma once

#include "edits/ZRKCustomEdit.h"
#include "edits/ZRKMaskEngine.h"

namespace zrk {

struct TTypeInfo;
// The stored form's type of MaskType.
const TTypeInfo& ZRKMaskTypeType();

// Sender, Ok (starts False), the character and its 1-based position.
using TZRKOnUserRule = TEvent<TObject*, bool&, char16_t, int>;

class TZRKCustomMaskEdit : public TZRKCustomEdit {
    ZRK_CLASS(TZRKCustomMaskEdit)
public:
    explicit TZRKCustomMaskEdit(TComponent* owner);
    ~TZRKCustomMaskEdit() override;

    TZRKMaskEngine& Engine() noexcept { return FEngine; }
    const TZRKMaskEngine& Engine() const noexcept { return FEngine; }

    TZRKMaskType MaskType() const noexcept { return FEngine.MaskType(); }
    // While loading, the stored text stays as read (Loaded checks it against the mask).
    void SetMaskType(TZRKMaskType v);
    const String& Mask() const noexcept { return FEngine.Mask(); }
    void SetMask(const String& v);
    int NumberBase() const noexcept { return FEngine.NumberBase(); }
    void SetNumberBase(int v) { FEngine.SetNumberBase(v); }
    char16_t BlankChar() const noexcept { return FEngine.BlankChar(); }
    void SetBlankChar(char16_t v) { FEngine.SetBlankChar(v); }
    bool ProcessBlankChar() const noexcept { return FEngine.ProcessBlankChar; }
    void SetProcessBlankChar(bool v) noexcept { FEngine.ProcessBlankChar = v; }
    bool SuppressBlankCharOnDelete() const noexcept { return FEngine.SuppressBlankCharOnDelete; }
    void SetSuppressBlankCharOnDelete(bool v) noexcept { FEngine.SuppressBlankCharOnDelete = v; }
    int Decimals() const noexcept { return FEngine.Decimals(); }
    void SetDecimals(int v) { FEngine.SetDecimals(v); }
    // When set, Enter runs ForceMaskValidation.
    bool ForceMaskCheck() const noexcept { return FForceMaskCheck; }
    void SetForceMaskCheck(bool v) noexcept { FForceMaskCheck = v; }

    TZRKCurrencySettings* CurrencySettings() noexcept { return &FEngine.CurrencySettings(); }
    void SetCurrencySettings(TZRKCurrencySettings* v) { FEngine.CurrencySettings().Assign(v); }
    TZRKDateFormat* DateSettings() noexcept { return &FEngine.DateSettings(); }
    void SetDateSettings(TZRKDateFormat* v) { FEngine.DateSettings().Assign(v); }
    TZRKTimeFormat* TimeSettings() noexcept { return &FEngine.TimeSettings(); }
    void SetTimeSettings(TZRKTimeFormat* v) { FEngine.TimeSettings().Assign(v); }

    // Value views: a view that does not fit the mask type raises EZRKWrongDataType; an
    // unreadable text fires OnValidationError and reads 0.
    int AsInteger() { return int(FEngine.AsInteger()); }
    void SetAsInteger(int v) { SetValue(v); }
    Int64 AsInt64() { return FEngine.AsInt64(); }
    Int64 AsCardinal() { return FEngine.AsCardinal(); }
    double AsFloat() { return FEngine.AsFloat(); }
    void SetAsFloat(double v) { SetValue(v); }
    double AsCurrency() { return double(FEngine.AsCurrencyUnits()) / 10000.0; }
    TDateTime AsDate() { return FEngine.AsDate(); }
    TDateTime AsTime() { return FEngine.AsTime(); }
    TDateTime AsDateTime() { return FEngine.AsDateTime(); }
    void SetAsDateTime(TDateTime v) { FEngine.SetDateTime(v); }
    String AsString() const { return FEngine.AsString(); }
    virtual void SetValue(double v) { FEngine.SetValue(v); }
    String UnMaskedText() const { return FEngine.UnMaskedText(); }
    void SetUnMaskedText(const String& v) { FEngine.SetUnMaskedText(v); }
    String GetPureText() const { return FEngine.GetPureText(); }
    void SetTextWithSuffix(const String& v) { FEngine.SetTextWithSuffix(v); }
    int NextEditChar();
    int PrevEditChar();
    String FormatTextByMask(const String& s, char16_t blankAs) const {
        return FEngine.Pattern().FormatTextByMask(s, blankAs);
    }
    // Runs the focus-loss check and the focus gain again.
    void ForceMaskValidation();

    void CutToClipboard() override;
    void PasteFromClipboard() override;

    TNotifyEvent OnValidationError;
    TZRKOnUserRule OnUserRule;

    // ---- the core's host ----
    bool CanEdit(StringView s) override;
    void DeletionText(String& s) override { FEngine.DeletionText(s); }
    void BeforeDeleteText(int pos, StringView s) override { FEngine.BeforeDeleteText(pos, s); }
    void FilterInsertText(int pos, String& s) override { FEngine.FilterInsertText(pos, s); }
    void TextChangedAt(int pos) override;
    void CursorPosChanged() override;
    int CharFromPoint(TPoint p) override;
    void WndProc(TMessage& m) override;

    // The stored form's views.
    int GetNumberBase() const noexcept { return NumberBase(); }
    void PutNumberBase(int v) { SetNumberBase(v); }

protected:
    virtual void DoValidationError();
    // Run on each text change before the engine re-formats (the spin edit reads its value).
    virtual void TextChanging() {}
    // Focus loss; returns the required mask position to take the focus back to (0: none).
    virtual int DoFocusLeave() { return FEngine.FocusLeave(); }
    void DoChar(WideChar ch) override;
    void KeyCommand(Word& key, TShiftState shift) override;
    bool DoMouseWheel(TShiftState shift, int delta, TPoint mousePos) override;
    bool SuffixInSelection() const;
    void Loaded() override;

private:
    void FocusLost(HWND to);

    TZRKMaskEngine FEngine;
    bool FForceMaskCheck = false;
    bool FInFocusLoss = false;
};

class TZRKMaskEdit : public TZRKCustomMaskEdit {
    ZRK_CLASS(TZRKMaskEdit)
public:
    using TZRKCustomMaskEdit::TZRKCustomMaskEdit;
};

} // namespace zrk
