// SPDX-License-Identifier: MIT
#include "buttons/ZRKCheckBox.h"

#include "paint/ZRKCaptions.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Pen.h"
#include "platform/text/TextLayout.h"
#include "themes/ZRKThemeServices.h"

namespace zrk {

// ZRK_CLASS_IMPL registers each class under its base with nullptr where the published classes
// below pass a ComponentFactory.
ZRK_CLASS_IMPL(TZRKButtonControl, TZRKCustomPanel, nullptr)
ZRK_CLASS_IMPL(TZRKCustomCheckBox, TZRKButtonControl, nullptr)

const TTypeInfo& GlyphTextFocusStyleType() {
    // A function-local static, built on the first call and returned by reference, so every
    // FocusStyle property published below shares one type object.
    static const TTypeInfo t = MakeEnumType(u"TZRKGlyphTextFocusStyle",
                                            {u"fcControl", u"fcText", u"fcGlyph", u"fcGlyphText", u"fcNone"});
    return t;
}

namespace {
// What the check box and the radio button publish alike.
template <class S, class B> void PublishChoice(B& P, bool tabStop, bool transparent) {
    // S is the published class and P its property builder. tabStop and transparent supply the two
    // defaults that differ between the classes. They match what each constructor sets: the check
    // box turns TabStop on and leaves GlyphTransparent off, while the radio button does the
    // reverse.
    P.template Prop<&S::Caption, &S::SetCaption>(u"Caption");
    P.template Prop<&S::Alignment, &S::SetAlignment>(u"Alignment");
    P.template Prop<&S::AutoSize, &S::SetAutoSize>(u"AutoSize").Default(false);
    P.template Prop<&S::DownGlyph, &S::SetDownGlyph>(u"DownGlyph").Default(false);
    P.template Prop<&S::Flat, &S::SetFlat>(u"Flat").Default(false);
    P.template Prop<&S::FocusStyle, &S::SetFocusStyle>(u"FocusStyle", GlyphTextFocusStyleType())
        .Default(TZRKGlyphTextFocusStyle::fcText);
    P.template Prop<&S::FocusColor, &S::SetFocusColor>(u"FocusColor", ColorType()).Default(clGray);
    P.template Prop<&S::UseFocusColor, &S::SetUseFocusColor>(u"UseFocusColor").Default(false);
    P.template Prop<&S::Font3D, &S::SetFont3D>(u"Font3D");
    P.template Prop<&S::GlyphFlat, &S::SetGlyphFlat>(u"GlyphFlat").Default(false);
    // The default of 13 lies inside the 1..255 range that SetGlyphSize clamps to.
    P.template Prop<&S::GlyphSize, &S::SetGlyphSize>(u"GlyphSize").Default(13);
    P.template Prop<&S::GlyphTransparent, &S::SetGlyphTransparent>(u"GlyphTransparent").Default(transparent);
    P.template Prop<&S::GlyphTransparentColor, &S::SetGlyphTransparentColor>(u"GlyphTransparentColor",
                                                                             ColorType())
        .Default(clOlive);
    P.template Prop<&S::MultiLine, &S::SetMultiLine>(u"MultiLine").Default(true);
    P.template Prop<&S::ReadOnly, &S::SetReadOnly>(u"ReadOnly").Default(false);
    P.template Prop<&S::UseBitmap, &S::SetUseBitmap>(u"UseBitmap").Default(false);
    // The getter and setter here are GetThemeMode and PutThemeMode, unlike the Name/SetName pairs
    // above.
    P.template Prop<&S::GetThemeMode, &S::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.template Prop<&S::ParentThemeMode, &S::SetParentThemeMode>(u"ParentThemeMode").Default(true);
    P.template Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(tabStop);
    // Events pass the same member as both getter and setter.
    P.template Prop<&S::OnChange, &S::OnChange>(u"OnChange");
    P.template Prop<&S::OnMouseExit, &S::OnMouseExit>(u"OnMouseExit");
}
} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TZRKCheckBox, TZRKCustomCheckBox, &ComponentFactory<TZRKCheckBox>) {
    using S = TZRKCheckBox;
    // The check box publishes TabStop with a default of true and GlyphTransparent with a default
    // of false.
    PublishChoice<S>(P, true, false);
    P.Prop<&S::AllowGrayed, &S::SetAllowGrayed>(u"AllowGrayed").Default(false);
    P.Prop<&S::State, &S::SetState>(u"State", CheckBoxStateType()).Default(TCheckBoxState::cbUnchecked);
    P.Prop<&S::GlyphNumber, &S::SetGlyphNumber>(u"GlyphNumber").Default(3);
    // Color is written only when IsColorStored agrees. The default clBtnFace is the colour the
    // check box constructor sets.
    P.Prop<&S::Color, &S::SetColor>(u"Color", ColorType()).Default(clBtnFace).Stored<&S::IsColorStored>();
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKRadioButton, TZRKButtonControl, &ComponentFactory<TZRKRadioButton>) {
    using S = TZRKRadioButton;
    // The radio button publishes TabStop with a default of false and GlyphTransparent with a
    // default of true, matching its constructor.
    PublishChoice<S>(P, false, true);
    P.Prop<&S::Checked, &S::SetChecked>(u"Checked").Default(false);
}

using Flag = TControlStyleFlag;
using State = TComponentStateFlag;
using DT = TZRKDrawTextStyle;
using TB = TThemedButton;

// ---- glyph cells -----------------------------------------------------------------------------

int CheckBoxGlyphIndex(const TZRKGlyphCellState& s) noexcept {
    // Rows of six cells hold unchecked, checked and mixed, each enabled then disabled. A pressed
    // state jumps a whole row, or two rows for flat. Example: a checked, enabled, flat box that is
    // neither hovered nor focused gives 2 + 6 = 8.
    int i = (s.Disabled ? 1 : 0) + 2 * s.State;
    if (s.Down && s.PressedGlyphs) return i + (s.Flat ? 12 : 6);
    // Only one of these two lines can apply, because one needs !Focused and the other needs
    // Focused. A themed flat box that has the focus but no mouse over it therefore moves to the
    // second row, while an unthemed one stays on the first.
    if (s.Flat && !s.MouseAbove && !s.Focused) i += 6;
    if (s.Themed && s.Flat && s.Focused && !s.MouseAbove) i += 6;
    return i;
}

int RadioGlyphIndex(const TZRKGlyphCellState& s) noexcept {
    // Any nonzero state counts as checked, giving rows of four cells. Example: checked and
    // disabled is 2 + 1 = 3, and pressed, non-flat adds 4 to make 7.
    int i = 2 * (s.State != 0 ? 1 : 0) + (s.Disabled ? 1 : 0);
    if (s.Down && s.PressedGlyphs) return i + (s.Flat ? 8 : 4);
    if (s.Flat && !s.MouseAbove && !s.Focused) i += 4;
    if (s.Themed && s.Flat && s.Focused && !s.MouseAbove) i += 4;
    return i;
}

TThemedButton CheckBoxThemedElement(int index) noexcept {
    // Rows of six: hot, normal, pressed; in each row unchecked, checked, mixed, each enabled
    // then disabled.  Disabled looks the same in every row.
    if (index < 0 || index > 17) return TB::tbButtonDontCare;
    static constexpr TB kEnabled[3][3] = {
        {TB::tbCheckBoxUncheckedHot, TB::tbCheckBoxCheckedHot, TB::tbCheckBoxMixedHot},
        {TB::tbCheckBoxUncheckedNormal, TB::tbCheckBoxCheckedNormal, TB::tbCheckBoxMixedNormal},
        {TB::tbCheckBoxUncheckedPressed, TB::tbCheckBoxCheckedPressed, TB::tbCheckBoxMixedPressed}};
    static constexpr TB kDisabled[3] = {TB::tbCheckBoxUncheckedDisabled, TB::tbCheckBoxCheckedDisabled,
                                        TB::tbCheckBoxMixedDisabled};
    // Indices outside 0..17 have already returned tbButtonDontCare, which PaintGlyph then skips.
    // Example: index 9 gives row 1 and state (9 % 6) / 2 = 1; it is odd, so the result is
    // tbCheckBoxCheckedDisabled. Index 8 gives tbCheckBoxCheckedNormal.
    int row = index / 6, state = (index % 6) / 2;
    return index % 2 ? kDisabled[state] : kEnabled[row][state];
}

TThemedButton RadioThemedElement(int index) noexcept {
    if (index < 0 || index > 11) return TB::tbButtonDontCare;
    static constexpr TB kEnabled[3][2] = {
        {TB::tbRadioButtonUncheckedHot, TB::tbRadioButtonCheckedHot},
        {TB::tbRadioButtonUncheckedNormal, TB::tbRadioButtonCheckedNormal},
        {TB::tbRadioButtonUncheckedPressed, TB::tbRadioButtonCheckedPressed}};
    static constexpr TB kDisabled[2] = {TB::tbRadioButtonUncheckedDisabled, TB::tbRadioButtonCheckedDisabled};
    // Example: index 6 gives row 1 and state (6 % 4) / 2 = 1; it is even, so the result is
    // tbRadioButtonCheckedNormal. Index 7 gives the checked disabled element.
    int row = index / 4, state = (index % 4) / 2;
    return index % 2 ? kDisabled[state] : kEnabled[row][state];
}

namespace {

// True while the component is loading, reading or being destroyed. AdjustSize uses it to skip
// sizing during those phases.
bool Quiet(const TComponent* c) {
    return c->HasState(State::csLoading) || c->HasState(State::csReading) || c->HasState(State::csDestroying);
}

// Draws outside the paint cycle on a client DC. It does nothing without a handle, while hidden, or
// when no DC is returned. The canvas drops the handle before the DC is freed, so the canvas never
// holds a freed DC.
template <class F> void OnClientCanvas(TWinControl* c, F draw) {
    if (!c->HandleAllocated() || !c->Showing()) return;
    HDC dc = TPaintCycle::GetClientDC(c);
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    draw(canvas);
    canvas.SetHandle(nullptr);
    DeleteDC(dc);
}

void DrawFocusFrame(TCanvas& c, const TRect& r, bool useColor, TColor color) {
    // Without a custom colour, the standard focus rectangle is drawn over a white brush and black
    // font colour.
    if (!useColor) {
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(clWhite);
        c.Font().SetColor(clBlack);
        c.DrawFocusRect(r);
        return;
    }
    // With a colour, a dotted one-pixel outline is drawn under a clear brush so the framed area is
    // not filled. The pen goes back to solid afterwards for later drawing on the same canvas.
    c.Pen().SetStyle(TPenStyle::psDot);
    c.Pen().SetWidth(1);
    c.Pen().SetColor(color);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(r);
    c.Pen().SetStyle(TPenStyle::psSolid);
}

} // namespace

// ---- TZRKButtonControl -----------------------------------------------------------------------

TZRKButtonControl::TZRKButtonControl(TComponent* owner) : TZRKCustomPanel(owner) {
    // Layout changes and 3D-caption changes both go through LayoutChanged to Relayout, so either
    // one can resize and repaint the control.
    FAlignment = std::make_unique<TZRKGlyphTextLayout>(this);
    FAlignment->SetSpacing(4);
    FAlignment->SetOnChange(TNotifyEvent(this, &TZRKButtonControl::LayoutChanged));
    FFont3D = std::make_unique<TZRK3DCaption>(this);
    FFont3D->SetOnChange(TNotifyEvent(this, &TZRKButtonControl::LayoutChanged));
    // A choice control holds no child controls and ignores double clicks; the radio button
    // constructor turns double clicks back on.
    FControlStyle.Exclude(Flag::csAcceptsControls).Exclude(Flag::csDoubleClicks).Include(Flag::csSetCaption);
    // Sets a starting size of 105 x 17 and keeps the current position.
    SetBounds(Left(), Top(), 105, 17);
    SetParentColor(true);
    // A choice control takes no text: the input method stays off while it has the focus.
    SetImeMode(TImeMode::imDisable);
}

TZRKButtonControl::~TZRKButtonControl() {
    // The owned layout and caption objects are destroyed after this body runs. Detaching their
    // handlers first stops them calling LayoutChanged on a control that is partly torn down.
    FAlignment->SetOnChange(nullptr);
    FFont3D->SetOnChange(nullptr);
}

void TZRKButtonControl::SetAlignment(TZRKGlyphTextLayout* v) {
    // A null argument is ignored. Assign copies the settings into the control's own object, so
    // ownership never changes hands.
    if (v) FAlignment->Assign(v);
}

void TZRKButtonControl::SetFont3D(TZRK3DCaption* v) {
    if (v) FFont3D->Assign(v);
}

void TZRKButtonControl::LayoutChanged(TObject*) {
    Relayout();
}

void TZRKButtonControl::Relayout() {
    // Skipped while loading, because Loaded calls AdjustSize once loading ends. The repaint is
    // held back while FUpdating is set.
    if (HasState(State::csLoading)) return;
    AdjustSize();
    if (!FUpdating && HandleAllocated()) Repaint();
}

void TZRKButtonControl::SetDownGlyph(bool v) {
    if (v == FDownCtrlState) return;
    FDownCtrlState = v;
    // UserCellWidth divides the strip width differently with down glyphs, so a user strip has to
    // be copied again to get its new cell width.
    if (UserStrip()) RecreateGlyph();
    Relayout();
}

void TZRKButtonControl::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    // Without a handle the size is left alone; CreateWnd adjusts it once the window exists.
    if (HandleAllocated()) AdjustSize();
}

void TZRKButtonControl::SetGlyphTransparent(bool v) {
    if (v == FGlyphTransparent) return;
    FGlyphTransparent = v;
    if (HandleAllocated() && !FUpdating) Invalidate();
}

void TZRKButtonControl::SetGlyphFlat(bool v) {
    if (v == FGlyphFlat) return;
    FGlyphFlat = v;
    // GlyphFlat only adds DFCS_FLAT to the internally drawn cells, so a user strip needs no
    // rebuild.
    if (UserStrip()) return;
    RecreateGlyph();
    Relayout();
}

void TZRKButtonControl::SetGlyphSize(int v) {
    // Clamps the size to 1..255; for example, 0 becomes 1 and 300 becomes 255.
    v = v < 1 ? 1 : v > 255 ? 255 : v;
    if (v == FGlyphSize) return;
    FGlyphSize = v;
    if (UserStrip()) return;
    RecreateGlyph();
    Relayout();
}

void TZRKButtonControl::SetGlyphTransparentColor(TColor v) {
    if (v == FTransparentColor) return;
    FTransparentColor = v;
    // The transparent colour is the background fill of the internal strip, so only that strip is
    // rebuilt. The layout is redone in every case.
    if (!UserStrip()) RecreateGlyph();
    Relayout();
}

void TZRKButtonControl::SetFocusStyle(TZRKGlyphTextFocusStyle v) {
    if (v == FFocusStyle) return;
    FFocusStyle = v;
    // Focus settings show only on a focused control, so other controls skip the relayout.
    if (Focused()) Relayout();
}

void TZRKButtonControl::SetFocusColor(TColor v) {
    if (v == FFocusColor) return;
    FFocusColor = v;
    if (Focused()) Relayout();
}

void TZRKButtonControl::SetUseFocusColor(bool v) {
    if (v == FUseFocusColor) return;
    FUseFocusColor = v;
    if (Focused()) Relayout();
}

void TZRKButtonControl::SetMultiLine(bool v) {
    if (v == FMultiLine) return;
    FMultiLine = v;
    Relayout();
}

void TZRKButtonControl::SetUseBitmap(bool v) {
    if (v == FUseBitmap) return;
    FUseBitmap = v;
    if (HandleAllocated() && !FUpdating) Invalidate();
}

bool TZRKButtonControl::UserStrip() const {
    // Every glyph path picks one of three sources: the theme, this strip from the image list, or
    // cells drawn internally.
    return ListImageExists(ImageList(), GetImageIndex(1), GetImageIndex(0));
}

bool TZRKButtonControl::PressedGlyphsAvailable() {
    bool user = UserStrip();
    // The internal strip has no pressed cells. Without themed or user-supplied pressed glyphs,
    // Down therefore never shifts the glyph index (see CheckBoxGlyphIndex).
    return (IsThemed() && !user) || (user && UsesDownGlyph());
}

TZRKGlyphCellState TZRKButtonControl::CellState(int state) {
    // A snapshot of the control's current state, taken for the glyph-index functions.
    TZRKGlyphCellState s;
    s.State = state;
    s.Disabled = !Enabled();
    s.Flat = Flat();
    s.Down = FDown;
    s.Focused = Focused();
    s.MouseAbove = MouseAbove();
    s.Themed = IsThemed();
    s.PressedGlyphs = PressedGlyphsAvailable();
    return s;
}

void TZRKButtonControl::ImageListChanged(TObject*) {
    RecreateGlyph();
    Relayout();
}

void TZRKButtonControl::FlatChanged() {
    RecreateGlyph();
    if (HandleAllocated()) Invalidate();
}

void TZRKButtonControl::ThemeChanged() {
    // Dropping the glyph and clearing FGlyphReady makes the next paint rebuild it for the new
    // theme.
    FGlyph.reset();
    FGlyphReady = false;
    TZRKCustomPanel::ThemeChanged();
}

// ---- glyph strips ----------------------------------------------------------------------------

void TZRKButtonControl::CreateGlyph() {
    // Themed glyphs keep no bitmap: only the part size is measured, using the part and state from
    // ThemedSizePart. If the theme returns no size, FGlyphSize is used for both sides.
    int part = 0, state = 0;
    ThemedSizePart(part, state);
    TSize size;
    HDC dc = CreateCompatibleDC(nullptr);
    bool ok = ThemeServicesInstance().GetThemePartSize(EffectiveThemeMode(), dc, TThemedElement::teButton,
                                                       part, state, size);
    DeleteDC(dc);
    FInternal = ok && size.cx > 0 ? size.cx : FGlyphSize;
    FGlyphHeight = ok && size.cy > 0 ? size.cy : FGlyphSize;
}

void TZRKButtonControl::RecreateGlyph() {
    FGlyph.reset();
    FGlyphHeight = 0;
    // FGlyphReady is set before any branch returns, so PaintContent and PaintGlyph do not rebuild
    // the glyph again.
    FGlyphReady = true;
    if (IsThemed()) return CreateGlyph();
    if (UserStrip()) {
        FGlyph = std::make_unique<TBitmap>();
        CopyListImage(ImageList(), GetImageIndex(1), GetImageIndex(0), FGlyph.get());
        FInternal = UserCellWidth(FGlyph->Width());
        FGlyphHeight = FGlyph->Height();
        return;
    }
    const UINT* cells = nullptr;
    int count = 0;
    InternalCells(cells, count);
    // The flat layout doubles the strip with a second row of the same cells placed to the right,
    // because of k % count. Example: a flat check box at size 13 gets a 6 * 2 * 13 = 156 x 13
    // bitmap, filled with the transparent colour first so that keyed drawing drops the background
    // around each cell.
    const int rows = Flat() ? 2 : 1, size = FGlyphSize;
    FGlyph = std::make_unique<TBitmap>(count * rows * size, size);
    TCanvas* c = FGlyph->Canvas();
    c->Brush().SetStyle(TBrushStyle::bsSolid);
    c->Brush().SetColor(FTransparentColor);
    c->FillRect({0, 0, count * rows * size, size});
    const UINT flat = FGlyphFlat ? UINT(DFCS_FLAT) : 0u;
    for (int k = 0; k < count * rows; ++k) {
        TRect cell{k * size, 0, (k + 1) * size, size};
        DrawFrameControl(c->Handle(), cell, DFC_BUTTON, cells[k % count] | flat);
    }
    FInternal = size;
    FGlyphHeight = size;
}

// ---- painting --------------------------------------------------------------------------------

TRect TZRKButtonControl::LayoutArea() const {
    TRect r = GetClientRect();
    r.Left += 1;
    return r;
}

bool TZRKButtonControl::CellSource(int i, TRect& src) {
    // Returns false when there is no glyph, when the cell width is zero, for a negative index, or
    // for a cell beyond the strip.
    if (!FGlyph || FInternal <= 0) return false;
    // A user strip is read in rows of its own cell count; an index outside the strip keeps
    // the glyph's place but draws nothing.
    const int perRow = CellsPerRow(), stripCells = FGlyph->Width() / FInternal;
    // Example for a user strip, assuming perRow is 6 and the strip has 4 cells per row: index 8
    // maps to cell 1 * 4 + 2 = 6. Internal strips use the index directly.
    const int cell = UserStrip() ? (i / perRow) * UserCellsPerRow() + i % perRow : i;
    if (i < 0 || cell >= stripCells) return false;
    src = {cell * FInternal, 0, (cell + 1) * FInternal, FGlyphHeight};
    return true;
}

// Used both to paint and, with paint false (dtCalculate), to measure for AdjustSize. It records
// the union, text and glyph rectangles in FItemPositions for PaintGlyph and returns the union.
TRect TZRKButtonControl::PaintContent(TCanvas& canvas, bool paint, TRect& focus) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.Font().Assign(Font());
    if (!FGlyphReady) RecreateGlyph();
    const bool themed = IsThemed();
    const int i = GlyphIndex();
    TRect src{0, 0, FInternal, FGlyphHeight};
    // When the control is themed or no cell is found, DrawGlyphText gets no glyph canvas and only
    // keeps room for the glyph. A themed glyph is drawn afterwards by PaintGlyph.
    const bool ghost = themed || !CellSource(i, src);
    TZRKDrawTextStyles styles{DT::dt3DDisabled};
    if (Enabled()) styles.Include(DT::dtEnabled);
    if (!paint)
        styles.Include(DT::dtCalculate);
    else
        styles = styles + FocusStyleDrawStyles(FFocusStyle);
    if (ghost) styles.Include(DT::dtGhostGlyph);
    canvas.Font().SetColor(Font()->Color());
    TZRKGlyphTextResult res;
    TRect g = src;
    DrawGlyphText(canvas, Caption(), FFont3D.get(), res, 0, styles, FGlyphTransparent, true, FMultiLine,
                  FAlignment.get(), FTransparentColor, nullptr, g, ghost ? nullptr : FGlyph->Canvas(),
                  LayoutArea());
    FItemPositions = {res.Union, res.Text, res.Glyph, {}};
    // g starts as the source cell and comes back from DrawGlyphText. It is passed out as focus and
    // is also used for the focus frame below.
    focus = g;
    // This must follow DrawGlyphText, because PaintGlyph reads the GlyphRect stored just above.
    if (paint && themed) PaintGlyph(canvas);
    // There is no frame for fcNone. For a themed fcGlyph control, the PaintGlyph call above has
    // already drawn the frame.
    if (paint && Focused() && FFocusStyle != TZRKGlyphTextFocusStyle::fcNone &&
        !(themed && FFocusStyle == TZRKGlyphTextFocusStyle::fcGlyph)) {
        TRect f = FFocusStyle == TZRKGlyphTextFocusStyle::fcControl ? GetClientRect() : FocusFrame(g);
        // A check box with fcText and an empty caption gets no frame at all.
        bool skip = FFocusStyle == TZRKGlyphTextFocusStyle::fcText && Caption().empty() &&
                    dynamic_cast<TZRKCustomCheckBox*>(this);
        if (!skip) DrawFocusFrame(canvas, f, FUseFocusColor, FFocusColor);
    }
    // With FSaveRes set, the glyph is dropped after each paint and rebuilt on the next one.
    if (FSaveRes) {
        FGlyph.reset();
        FGlyphReady = false;
    }
    return res.Union;
}

void TZRKButtonControl::PaintGlyph(TCanvas& canvas) {
    // Redraws only the glyph, in the rectangle from the last PaintContent; an empty rectangle
    // means no layout exists yet.
    const TRect r = FItemPositions.GlyphRect;
    if (r.IsEmpty()) return;
    const bool themed = IsThemed();
    // The back bitmap is tried first. Only if it is not used or draws nothing, and FillsGlyphBack
    // agrees, is the glyph area filled with Color.
    if (!(UsesBackBitmap() && BackDrawArea(canvas, r, {0, 0}, 0)) && FillsGlyphBack(themed)) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(r);
    }
    if (!FGlyphReady) RecreateGlyph();
    const int i = GlyphIndex();
    TRect src;
    if (themed) {
        // A non-flat control shifts one row into the normal row. Example: a themed, non-flat,
        // checked and enabled check box gives 2 + 6 = 8, which maps to tbCheckBoxCheckedNormal.
        // For a flat control, the index itself picks row 0 (hot) when hovered.
        TThemedButton e = ThemedElement(i + (Flat() ? 0 : CellsPerRow()));
        if (e != TThemedButton::tbButtonDontCare)
            ThemeServicesInstance().DrawElement(EffectiveThemeMode(), canvas.Handle(), e, r);
    } else if (CellSource(i, src)) {
        TRect covered;
        DrawBitmapInRect(canvas, r, FGlyph->Canvas(), src, nullptr, covered, FTransparentColor,
                         FGlyphTransparent ? Word(dbKeyColor) : Word(0));
    }
    if (FFocusStyle == TZRKGlyphTextFocusStyle::fcGlyph && Focused())
        DrawFocusFrame(canvas, r, FUseFocusColor, FFocusColor);
    if (FSaveRes) {
        FGlyph.reset();
        FGlyphReady = false;
    }
}

void TZRKButtonControl::PaintGlyph() {
    // Without a layout, the whole control is invalidated so that Paint builds one; otherwise the
    // glyph is drawn at once on a client DC.
    if (FItemPositions.GlyphRect.IsEmpty()) {
        if (HandleAllocated()) Invalidate();
        return;
    }
    OnClientCanvas(this, [this](TCanvas& c) { PaintGlyph(c); });
}

void TZRKButtonControl::PaintToControl(bool) {
    const bool themed = IsThemed(), opaque = HasStyle(Flag::csOpaque);
    TRect focus;
    // The control paints directly unless UseBitmap is set. A themed control that is not opaque
    // also paints directly and skips the background so the parent shows through.
    if (!FUseBitmap || (themed && !opaque)) {
        if (!(themed && !opaque)) PaintBackground();
        PaintContent(Canvas(), true, focus);
        return;
    }
    TBitmap bmp(Width(), Height());
    TCanvas& c = *bmp.Canvas();
    // Everything else is composed off-screen and copied to the control in one BitBlt.
    if (!(UsesBackBitmap() && BackDrawArea(c, GetClientRect(), {0, 0}, 0))) {
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Brush().SetColor(Color());
        c.FillRect(GetClientRect());
    }
    PaintContent(c, true, focus);
    BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), c.Handle(), 0, 0, SRCCOPY);
}

void TZRKButtonControl::Paint() {
    // Nothing is painted while loading or without a handle.
    if (HasState(State::csLoading) || !HandleAllocated()) return;
    PaintToControl(false);
}

// ---- size ------------------------------------------------------------------------------------

void TZRKButtonControl::AdjustSize() {
    // FAdjusting blocks re-entry. AdjustSize does nothing without AutoSize, while the control is
    // quiet or being written, or without a handle.
    if (!FAutoSize || FAdjusting || Quiet(this) || HasState(State::csWriting) || !HandleAllocated()) return;
    FAdjusting = true;
    // The handler is detached so the temporary alignment change cannot call Relayout and, through
    // it, this method again.
    const TNotifyEvent saved = FAlignment->OnChange();
    const TZRKAlignment alignment = FAlignment->Alignment();
    FAlignment->SetOnChange(nullptr);
    // Measuring at the top left makes the union's Right and Bottom the full extent needed.
    FAlignment->SetAlignment(TZRKAlignment::agTopLeft);
    TBitmap scratch(1, 1);
    TRect focus;
    TRect u = PaintContent(*scratch.Canvas(), false, focus);
    // Example: a union ending at 80, 15 gives a size of 81 x 16.
    SetBounds(Left(), Top(), u.Right + 1, u.Bottom + 1);
    // The alignment is restored before the handler is put back, so the restore does not fire it.
    FAlignment->SetAlignment(alignment);
    FAlignment->SetOnChange(saved);
    FAdjusting = false;
}

void TZRKButtonControl::TextChanged() {
    AdjustSize();
    if (HandleAllocated()) Invalidate();
}

void TZRKButtonControl::Loaded() {
    // Sizing is skipped while loading, so it catches up here.
    TZRKCustomPanel::Loaded();
    AdjustSize();
}

void TZRKButtonControl::CreateWnd() {
    // AdjustSize needs a handle, so sizing is finished once the window exists.
    TZRKCustomPanel::CreateWnd();
    AdjustSize();
}

// ---- input and notices -----------------------------------------------------------------------

void TZRKButtonControl::DoEnter() {
    TZRKCustomPanel::DoEnter();
    // Repainting shows or clears the focus frame.
    if (HandleAllocated()) Repaint();
}

void TZRKButtonControl::DoExit() {
    TZRKCustomPanel::DoExit();
    if (HandleAllocated()) Repaint();
}

void TZRKButtonControl::DoMouseEnter() {
    TZRKCustomPanel::DoMouseEnter();
    // Flat glyphs change with hover. An unthemed flat control that is focused shows the same cell
    // either way, so it skips the repaint.
    if (Flat() && (!Focused() || IsThemed())) PaintGlyph();
}

void TZRKButtonControl::DoMouseExit() {
    TZRKCustomPanel::DoMouseExit();
    if (Flat() && (!Focused() || IsThemed())) PaintGlyph();
}

void TZRKButtonControl::SetDown(bool v) {
    if (v == FDown) return;
    FDown = v;
    // Down changes the glyph only when pressed cells exist.
    if (PressedGlyphsAvailable()) PaintGlyph();
    if (FaceController()) {
        FaceStateChanged();
        Invalidate();
    }
}

void TZRKButtonControl::SetReadOnly(bool v) {
    if (v == FReadOnly) return;
    FReadOnly = v;
    if (FaceController()) {
        FaceStateChanged();
        Invalidate();
    }
}

void TZRKButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The left button sets Down before the base handler runs; MouseUp clears it.
    if (button == TMouseButton::mbLeft) SetDown(true);
    TZRKCustomPanel::MouseDown(button, shift, x, y);
}

void TZRKButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) SetDown(false);
    TZRKCustomPanel::MouseUp(button, shift, x, y);
}

void TZRKButtonControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The press takes the focus first; a control that cannot take it ignores the press.
        if (!Focused() && !HasState(State::csDesigning)) {
            // FClicksDisabled is held while the focus moves, so a radio button's DoEnter and
            // SetChecked neither check it nor raise Clicked yet. If the focus was refused, the
            // press is swallowed.
            FClicksDisabled = true;
            if (CanFocus()) SetFocus();
            FClicksDisabled = false;
            if (!Focused()) return;
        }
        return TZRKCustomPanel::WndProc(m);
    case CM_DIALOGCHAR:
        // A caption accelerator that the control accepts sets Result to 1 and stops the base
        // handling.
        if (IsAccel(WideChar(m.WParam), Caption()) && CanFocus() && Accelerator()) {
            m.Result = 1;
            return;
        }
        return TZRKCustomPanel::WndProc(m);
    case CM_TEXTCHANGED:
        // The base handler runs first, so sizing and painting see the new text.
        TZRKCustomPanel::WndProc(m);
        return TextChanged();
    case CM_FONTCHANGED:
        TZRKCustomPanel::WndProc(m);
        return Relayout();
    case CM_ENABLEDCHANGED:
        TZRKCustomPanel::WndProc(m);
        if (HandleAllocated()) Invalidate();
        return;
    case WM_SIZE:
        // The control is repainted after every resize while it is showing.
        TZRKCustomPanel::WndProc(m);
        if (HandleAllocated() && Showing()) Repaint();
        return;
    default:
        TZRKCustomPanel::WndProc(m);
    }
}

// ---- TZRKCustomCheckBox ----------------------------------------------------------------------

TZRKCustomCheckBox::TZRKCustomCheckBox(TComponent* owner) : TZRKButtonControl(owner) {
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
}

int TZRKCustomCheckBox::GlyphIndex() {
    // The paint state is clamped to the glyph count minus one: FNumGlyphs for a user strip,
    // otherwise 3. Example: with FNumGlyphs 2, grayed (2) becomes 1 and draws the checked cell.
    int s = std::min(int(PaintState()), (UserStrip() ? FNumGlyphs : 3) - 1);
    return CheckBoxGlyphIndex(CellState(std::max(s, 0)));
}

void TZRKCustomCheckBox::SetState(TCheckBoxState v) {
    if (v == FState) return;
    FState = v;
    if (HandleAllocated()) PaintGlyph();
    // DoChange is not raised while loading.
    if (!HasState(State::csLoading)) DoChange();
}

void TZRKCustomCheckBox::SetChecked(bool v) {
    if (v == Checked()) return;
    SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
    // Changed runs only when the value really changed.
    Changed();
}

void TZRKCustomCheckBox::SetGlyphNumber(int v) {
    // Clamped to 1..255. The count changes the user cell width, so the strip is rebuilt.
    v = v < 1 ? 1 : v > 255 ? 255 : v;
    if (v == FNumGlyphs) return;
    FNumGlyphs = v;
    RecreateGlyph();
    Relayout();
}

void TZRKCustomCheckBox::Toggle() {
    // The cycle runs unchecked, then grayed (only with AllowGrayed), then checked, then back to
    // unchecked.
    switch (FState) {
    case TCheckBoxState::cbUnchecked:
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked:
        SetState(TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed:
        SetState(TCheckBoxState::cbChecked);
        break;
    }
}

void TZRKCustomCheckBox::Click() {
    // Changed and the base Click run even when CanModify refuses the toggle.
    if (CanModify()) Toggle();
    Changed();
    TZRKButtonControl::Click();
}

void TZRKCustomCheckBox::KeyDown(Word& key, TShiftState shift) {
    TZRKButtonControl::KeyDown(key, shift);
    // Space toggles after the base handler, which may have changed key.
    if (key == VK_SPACE && Focused() && CanModify()) Toggle();
}

bool TZRKCustomCheckBox::Accelerator() {
    // Toggles only if the focus was actually taken; the accelerator counts as handled either way.
    SetFocus();
    if (Focused()) Toggle();
    return true;
}

void TZRKCustomCheckBox::ThemedSizePart(int& part, int& state) const {
    part = BP_CHECKBOX;
    state = 5;
}

void TZRKCustomCheckBox::InternalCells(const UINT*& cells, int& count) const {
    // The order must match CheckBoxGlyphIndex: unchecked, checked and mixed, each enabled then
    // disabled.
    static constexpr UINT kCells[] = {DFCS_BUTTONCHECK,
                                      DFCS_BUTTONCHECK | DFCS_INACTIVE,
                                      DFCS_BUTTONCHECK | DFCS_CHECKED,
                                      DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
                                      DFCS_BUTTON3STATE | DFCS_CHECKED,
                                      DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE};
    cells = kCells;
    count = 6;
}

int TZRKCustomCheckBox::UserCellWidth(int stripWidth) const {
    // A user strip row holds 2 * FNumGlyphs cells, times 3 rows side by side with both down glyphs
    // and flat, or 2 rows with one of them. Example: 234 wide, 3 glyphs, down and flat gives 234 /
    // 6 / 3 = 13.
    int w = stripWidth / (2 * FNumGlyphs);
    if (FDownCtrlState && Flat())
        w /= 3;
    else if (FDownCtrlState || Flat())
        w /= 2;
    return w;
}

bool TZRKCustomCheckBox::FillsGlyphBack(bool themed) const {
    // A themed check box fills the glyph area only when it is opaque.
    return !themed || HasStyle(Flag::csOpaque);
}

// ---- TZRKRadioButton -------------------------------------------------------------------------

TZRKRadioButton::TZRKRadioButton(TComponent* owner) : TZRKButtonControl(owner) {
    // The radio button draws its glyph transparently, is not a tab stop, and accepts double clicks
    // again after the base constructor excluded them.
    FGlyphTransparent = true;
    SetTabStop(false);
    FControlStyle.Include(Flag::csDoubleClicks);
}

int TZRKRadioButton::GlyphIndex() {
    return RadioGlyphIndex(CellState(FChecked ? 1 : 0));
}

bool TZRKRadioButton::IsSibling(TControl* control) const {
    // A sibling is any other radio button with the same parent.
    return control != this && dynamic_cast<TZRKRadioButton*>(control) != nullptr;
}

void TZRKRadioButton::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    if (v) {
        // Checking this button unchecks every sibling. Their SetChecked(false) calls take the
        // other branch, so the calls do not recurse.
        if (TWinControl* parent = Parent())
            for (int k = 0; k < parent->ControlCount(); ++k)
                if (IsSibling(parent->Controls(k)))
                    static_cast<TZRKRadioButton*>(parent->Controls(k))->SetChecked(false);
        // Clicked is held back during a focusing press (see WndProc).
        if (!FClicksDisabled) Clicked();
    } else if (CanFocus() && Focused()) {
        // The form keeps the focus itself, as when its active control is cleared.
        if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
            // If the focus is still here after the active control is cleared, it is moved to the
            // form.
            form->SetActiveControl(nullptr);
            if (Focused()) TInputManager::Get().SetFocus(form);
        }
    }
    PaintGlyph();
}

void TZRKRadioButton::Click() {
    // A click checks the button; checking raises OnClick, once.
    if (!FChecked && CanModify()) SetChecked(true);
}

void TZRKRadioButton::PaintGlyph(TCanvas& canvas) {
    // Nothing is drawn without a handle.
    if (!HandleAllocated()) return;
    TZRKButtonControl::PaintGlyph(canvas);
}

void TZRKRadioButton::DoEnter() {
    TZRKButtonControl::DoEnter();
    // Focus that arrives by keyboard checks the button; a press checks it on release.
    if (!FChecked && !FClicksDisabled && CanModify()) SetChecked(true);
}

bool TZRKRadioButton::Accelerator() {
    // Only focuses the button; DoEnter then checks it, because FClicksDisabled is not set here.
    SetFocus();
    return true;
}

void TZRKRadioButton::ThemedSizePart(int& part, int& state) const {
    part = BP_RADIOBUTTON;
    state = 1;
}

void TZRKRadioButton::InternalCells(const UINT*& cells, int& count) const {
    static constexpr UINT kCells[] = {DFCS_BUTTONRADIO, DFCS_BUTTONRADIO | DFCS_INACTIVE,
                                      DFCS_BUTTONRADIO | DFCS_CHECKED,
                                      DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE};
    cells = kCells;
    count = 4;
}

int TZRKRadioButton::UserCellWidth(int stripWidth) const {
    // A row has 4 cells, or 8 when flat. Example: a flat strip 104 wide gives 13-pixel cells.
    return stripWidth / (Flat() ? 8 : 4);
}

TRect TZRKRadioButton::LayoutArea() const {
    TRect r = TZRKButtonControl::LayoutArea();
    // The radio button also gives up one pixel on the right.
    r.Right -= 1;
    return r;
}

bool TZRKRadioButton::FillsGlyphBack(bool themed) const {
    // A themed radio button fills the glyph area only when it does not use the parent background.
    return !themed || !ParentBackground();
}

TRect TZRKRadioButton::FocusFrame(const TRect& focus) const {
    TRect r = focus;
    // fcText widens the frame by 2 pixels on the left and 1 pixel at the top, never going above 0.
    if (FFocusStyle == TZRKGlyphTextFocusStyle::fcText) {
        r.Left -= 2;
        r.Top = std::max(r.Top - 1, 0);
    }
    return r;
}

} // namespace zrk
