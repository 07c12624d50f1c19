// SPDX-License-Identifier: MIT
// The family's choice controls.  TZRKButtonControl is a focusable panel that draws a small
// state glyph beside its caption through a glyph-text layout: the themed check or radio
// element, a cell of a user image strip, or a cell of an internal strip drawn by the frame
// control painter.  TZRKCustomCheckBox adds the two- or three-state check with OnChange;
// TZRKRadioButton adds the checked flag that unchecks the radio buttons beside it.  The
// glyph cell index is a pure function of the control's state so tests can table it.
#pragma once

#include "bases/ZRKFaceState.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/controls/ControlTypes.h"
#include "platform/styles/ThemedElements.h"

#include <memory>

namespace zrk {

class TBitmap;
class TCanvas;
class TZRK3DCaption;
struct TTypeInfo;

// What one glyph index depends on.  State: 0 unchecked, 1 checked, 2 grayed (the radio
// button uses 0 and 1).  PressedGlyphs: the control has pressed cells (themed with internal
// glyphs, or a user strip with DownGlyph).
struct TZRKGlyphCellState {
    int State = 0;
    bool Disabled = false;
    bool Flat = false;
    bool Down = false;
    bool Focused = false;
    bool MouseAbove = false;
    bool Themed = false;
    bool PressedGlyphs = false;
};

// The check box's cell index: 2 * state + disabled, shifted by 6 for the normal row and by
// 6 (12 when flat) for the pressed row.  The pressed shift is the last one applied, so the
// index never passes the pressed row.
int CheckBoxGlyphIndex(const TZRKGlyphCellState& s) noexcept;
// The radio button's cell index: 2 * checked + disabled with rows of 4 cells.
int RadioGlyphIndex(const TZRKGlyphCellState& s) noexcept;
// The themed element of a painted index (the index plus one row when the control is not
// flat); tbButtonDontCare when the index names none.
TThemedButton CheckBoxThemedElement(int index) noexcept;
TThemedButton RadioThemedElement(int index) noexcept;

// The published type of FocusStyle properties.
const TTypeInfo& GlyphTextFocusStyleType();

// Where the last layout put things.
struct TZRKWhereRect {
    TRect Whole, TextRect, GlyphRect, ArrowRect;
};

// A face controller reads the held mouse button as Pressed and ReadOnly as ReadOnly; such a
// control is never modified and shows no error.
class TZRKButtonControl : public TZRKCustomPanel,
                          public IZRKFaceControllerPressable,
                          public IZRKFaceControllerEditable {
    ZRK_CLASS(TZRKButtonControl)
public:
    explicit TZRKButtonControl(TComponent* owner);
    ~TZRKButtonControl() override;

    TZRKGlyphTextLayout* Alignment() const noexcept { return FAlignment.get(); }
    void SetAlignment(TZRKGlyphTextLayout* v);
    TZRK3DCaption* Font3D() const noexcept { return FFont3D.get(); }
    void SetFont3D(TZRK3DCaption* v);
    bool DownGlyph() const noexcept { return FDownCtrlState; }
    void SetDownGlyph(bool v);
    bool AutoSize() const noexcept { return FAutoSize; }
    void SetAutoSize(bool v) override;
    bool GlyphTransparent() const noexcept { return FGlyphTransparent; }
    void SetGlyphTransparent(bool v);
    bool GlyphFlat() const noexcept { return FGlyphFlat; }
    void SetGlyphFlat(bool v);
    int GlyphSize() const noexcept { return FGlyphSize; }
    void SetGlyphSize(int v);
    TColor GlyphTransparentColor() const noexcept { return FTransparentColor; }
    void SetGlyphTransparentColor(TColor v);
    TZRKGlyphTextFocusStyle FocusStyle() const noexcept { return FFocusStyle; }
    void SetFocusStyle(TZRKGlyphTextFocusStyle v);
    TColor FocusColor() const noexcept { return FFocusColor; }
    void SetFocusColor(TColor v);
    bool UseFocusColor() const noexcept { return FUseFocusColor; }
    void SetUseFocusColor(bool v);
    bool MultiLine() const noexcept { return FMultiLine; }
    void SetMultiLine(bool v);
    bool UseBitmap() const noexcept { return FUseBitmap; }
    void SetUseBitmap(bool v);
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool v);
    bool Down() const noexcept { return FDown; }
    bool FacePressed() override { return FDown; }
    bool FaceModified() override { return false; }
    bool FaceReadOnly() override { return FReadOnly; }
    bool FaceError() override { return false; }
    const TZRKWhereRect& ItemPositions() const noexcept { return FItemPositions; }
    TZRKThemeMode GetThemeMode() const noexcept { return ThemeMode(); }
    void PutThemeMode(TZRKThemeMode v) { SetThemeMode(v); }
    // While set, setting changes do not repaint (a group pushes many at once).
    void UpDateNow(bool updating) noexcept { FUpdating = updating; }

    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    virtual bool CanModify() { return !FReadOnly; }
    // The cell the next paint shows.
    virtual int GlyphIndex() = 0;
    // Paints the glyph alone (a state change needs no caption repaint).
    virtual void PaintGlyph(TCanvas& canvas);
    void PaintGlyph();
    // Paints the control into the canvas (client coordinates).
    void PaintToControl(bool flag);

    TNotifyEvent OnChange;
    void WndProc(TMessage& m) override;

protected:
    // Cells per row of the internal strip and the row step of an index.
    virtual int CellsPerRow() const = 0;
    // The themed element of a painted index.
    virtual TThemedButton ThemedElement(int index) const = 0;
    // The part and state whose size the themed glyph takes.
    virtual void ThemedSizePart(int& part, int& state) const = 0;
    // The frame-control states of the internal cells, in cell order.
    virtual void InternalCells(const UINT*& cells, int& count) const = 0;
    // The width of one cell of a user strip, and its cells per row.
    virtual int UserCellWidth(int stripWidth) const = 0;
    virtual int UserCellsPerRow() const = 0;
    virtual TRect LayoutArea() const;
    virtual bool FillsGlyphBack(bool themed) const = 0;
    virtual TRect FocusFrame(const TRect& focus) const { return focus; }
    virtual bool UsesDownGlyph() const { return FDownCtrlState; }

    virtual void CreateGlyph();
    virtual void RecreateGlyph();
    virtual void TextChanged();
    virtual void AdjustSize();
    // Lays out (and unless measuring draws) caption and glyph; focus returns the focus
    // rectangle.  Returns the laid-out union.
    virtual TRect PaintContent(TCanvas& canvas, bool paint, TRect& focus);
    // The family's re-layout: adjust the size, then repaint unless updating.
    void Relayout();
    bool UserStrip() const;
    // The source rectangle of cell i of the strip; false when there is none.
    bool CellSource(int i, TRect& src);
    bool PressedGlyphsAvailable();
    TZRKGlyphCellState CellState(int state);
    void LayoutChanged(TObject* sender);
    // Holds or lets go of the left button; the face controller hears of it.
    void SetDown(bool v);
    void Paint() override;
    void Loaded() override;
    void CreateWnd() override;
    void DoEnter() override;
    void DoExit() override;
    void DoMouseEnter() override;
    void DoMouseExit() override;
    void FlatChanged() override;
    void ThemeChanged() override;
    void ImageListChanged(TObject* sender) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // An accelerator of the caption: handled when true.
    virtual bool Accelerator() = 0;

    std::unique_ptr<TZRKGlyphTextLayout> FAlignment;
    std::unique_ptr<TZRK3DCaption> FFont3D;
    std::unique_ptr<TBitmap> FGlyph;
    bool FDownCtrlState = false;
    bool FDown = false;
    bool FSaveRes = true;
    bool FAutoSize = false;
    bool FUseBitmap = false;
    bool FClicksDisabled = false;
    bool FGlyphFlat = false;
    TZRKGlyphTextFocusStyle FFocusStyle = TZRKGlyphTextFocusStyle::fcText;
    TColor FFocusColor = clGray;
    bool FUseFocusColor = false;
    bool FReadOnly = false;
    bool FMultiLine = true;
    bool FGlyphReady = false;
    int FInternal = 0;
    int FGlyphSize = 13;
    int FGlyphHeight = 0;
    TColor FTransparentColor = clOlive;
    bool FUpdating = false;
    bool FGlyphTransparent = false;
    bool FAdjusting = false;
    TZRKWhereRect FItemPositions;
};

class TZRKCustomCheckBox : public TZRKButtonControl {
    ZRK_CLASS(TZRKCustomCheckBox)
public:
    explicit TZRKCustomCheckBox(TComponent* owner);

    TCheckBoxState State() const noexcept { return FState; }
    void SetState(TCheckBoxState v);
    bool AllowGrayed() const noexcept { return FAllowGrayed; }
    void SetAllowGrayed(bool v) noexcept { FAllowGrayed = v; }
    int GlyphNumber() const noexcept { return FNumGlyphs; }
    void SetGlyphNumber(int v);
    bool Checked() const override { return FState == TCheckBoxState::cbChecked; }
    void SetChecked(bool v) override;
    virtual void Toggle();
    int GlyphIndex() override;
    void Click() override;

protected:
    virtual TCheckBoxState PaintState() const { return FState; }
    // Raises OnChange; a group's button also tells its group.
    virtual void DoChange() { OnChange(this); }
    int CellsPerRow() const override { return 6; }
    TThemedButton ThemedElement(int index) const override { return CheckBoxThemedElement(index); }
    void ThemedSizePart(int& part, int& state) const override;
    void InternalCells(const UINT*& cells, int& count) const override;
    int UserCellWidth(int stripWidth) const override;
    int UserCellsPerRow() const override { return 2 * FNumGlyphs; }
    bool FillsGlyphBack(bool themed) const override;
    void KeyDown(Word& key, TShiftState shift) override;
    bool Accelerator() override;

    bool FAllowGrayed = false;
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    int FNumGlyphs = 3;
};

class TZRKCheckBox : public TZRKCustomCheckBox {
    ZRK_CLASS(TZRKCheckBox)
public:
    using TZRKCustomCheckBox::TZRKCustomCheckBox;
};

class TZRKRadioButton : public TZRKButtonControl {
    ZRK_CLASS(TZRKRadioButton)
public:
    explicit TZRKRadioButton(TComponent* owner);

    bool Checked() const override { return FChecked; }
    void SetChecked(bool v) override;
    bool TurnSibling() const noexcept { return FTurnSibling; }
    void SetTurnSibling(bool v) noexcept { FTurnSibling = v; }
    int GlyphIndex() override;
    using TZRKButtonControl::PaintGlyph;
    void PaintGlyph(TCanvas& canvas) override;
    void Click() override;

protected:
    virtual bool IsSibling(TControl* control) const;
    // Checking raises OnClick here; a group's button also tells its group.
    virtual void Clicked() { TZRKButtonControl::Click(); }
    int CellsPerRow() const override { return 4; }
    TThemedButton ThemedElement(int index) const override { return RadioThemedElement(index); }
    void ThemedSizePart(int& part, int& state) const override;
    void InternalCells(const UINT*& cells, int& count) const override;
    int UserCellWidth(int stripWidth) const override;
    int UserCellsPerRow() const override { return 4; }
    TRect LayoutArea() const override;
    bool FillsGlyphBack(bool themed) const override;
    TRect FocusFrame(const TRect& focus) const override;
    void DoEnter() override;
    bool Accelerator() override;

    bool FTurnSibling = false;
    bool FChecked = false;
};

} // namespace zrk
