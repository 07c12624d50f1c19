// SPDX-License-Identifier: MIT
#include "edits/ZRKCustomEdit.h"

#include "edits/ZRKCaret.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKCaptions.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/ControlTypeInfo.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <climits>

namespace zrk {

ZRK_CLASS_IMPL(TZRKEditButton, TGraphicControl, nullptr)
ZRK_CLASS_IMPL(TZRKSpecialButton, TCollectionItem, nullptr)
ZRK_CLASS_IMPL(TZRKSpecialButtons, TCollection, nullptr)

using C = TZRKEditChange;

namespace {

// Pairs the core's BeginUpdate in the constructor with EndUpdate in the destructor, so the update
// is closed on every way out of the enclosing scope, including an exception from SetBounds or
// ResetSelection. Copying is deleted so that one BeginUpdate is never matched by two EndUpdate
// calls.
class TEditBatch {
public:
    explicit TEditBatch(TZRKEditCore& core) : FCore(core) { FCore.BeginUpdate(); }
    ~TEditBatch() { FCore.EndUpdate(); }
    TEditBatch(const TEditBatch&) = delete;
    TEditBatch& operator=(const TEditBatch&) = delete;

private:
    TZRKEditCore& FCore;
};

} // namespace

// ---- text layout -----------------------------------------------------------------------------

TZRKEditTextLayout::TZRKEditTextLayout(TZRKCustomEdit* owner)
    : FEdit(owner), FProbe(std::make_unique<TBitmap>(1, 1)) {}

TZRKEditTextLayout::~TZRKEditTextLayout() = default;

// A layout change drops the caret validity too, because the scroll offset is computed from the
// measured widths. euCursorChanged invalidates nothing; it only sets FCaretIntoView, which by
// itself makes the next ValidateCaret run again.
void TZRKEditTextLayout::Invalidate(TZRKEditChanges changes) {
    if (changes.Contains(C::euTextLayout)) FLayoutValid = FCaretValid = false;
    if (changes.Contains(C::euCursorAppearance)) FCaretValid = false;
    if (changes.Contains(C::euCursorChanged)) FCaretIntoView = true;
}

// New display text always invalidates both caches, whatever `changes` holds. The flags are then
// applied as well, so euCursorChanged still asks for the caret to be scrolled into view.
void TZRKEditTextLayout::Invalidate(TZRKEditChanges changes, const String& text, bool checkSpell) {
    FText = text;
    FCheckSpell = checkSpell;
    FLayoutValid = FCaretValid = false;
    Invalidate(changes);
}

// Measures on the 1x1 probe bitmap with the edit's effective font and the Font3D tracing as extra
// character spacing. With INT_MAX as the limit, GetTextExtentExPoint fills FTextDX with the
// cumulative right edge of every unit. The old spacing is restored before a failure is raised, so
// the probe keeps its state. FLayoutValid is set only on success, so a failed call is retried next
// time. Empty text gets width 0 but keeps the reported height.
void TZRKEditTextLayout::Measure() {
    if (FLayoutValid) return;
    TCanvas& c = *FProbe->Canvas();
    c.SetFont(FEdit->EffectiveFont());
    HDC dc = c.Handle();
    const int extra = FEdit->Font3D()->Tracing();
    const int old = SetTextCharacterExtra(dc, extra);
    FTextDX.assign(FText.size(), 0);
    TSize size{0, 0};
    const bool ok = GetTextExtentExPoint(dc, FText, INT_MAX, nullptr, FTextDX.data(), &size);
    SetTextCharacterExtra(dc, old);
    if (!ok) RaiseLastOSError();
    FTextSize = FText.empty() ? TSize{0, size.cy} : size;
    FLayoutValid = true;
}

// Positions are 1-based. Position 1 and empty text give 1; otherwise the result is the edge of
// unit pos-1, plus one, and the index is clamped to the last unit. Example: edges {7,14,20} give
// Offset(2)=8, Offset(4)=21, and Offset(9)=21 as well.
int TZRKEditTextLayout::Offset(int pos) {
    Measure();
    const int n = int(FTextDX.size());
    if (pos <= 1 || n == 0) return 1;
    return FTextDX[size_t(std::min(pos - 2, n - 1))] + 1;
}

int TZRKEditTextLayout::Width() {
    Measure();
    return FTextSize.cx;
}

// When the text fits, the alignment places it: with avail 100 and w 40, right gives 60 and centre
// gives 30. When it is wider and the caret must be shown, a caret outside the text rect moves the
// text by the overshoot plus a quarter of the width. Example: avail 100, w 300, offset 0, Offset
// 150 put c at Left+149, so the offset becomes -(49+25) = -74. The clamps then keep the offset at
// or below 0 and keep the text's right end from ending short of the rect's right edge.
void TZRKEditTextLayout::ValidateCaret(bool* redraw, bool* scrolled) {
    Measure();
    if (FCaretValid && !FCaretIntoView) return;
    const TRect& tr = FEdit->TextRect();
    const int avail = tr.Width(), w = FTextSize.cx, old = FScrollOffset;
    if (w <= avail) {
        switch (FEdit->Alignment()) {
        case TAlignment::taLeftJustify:
            FScrollOffset = 0;
            break;
        case TAlignment::taRightJustify:
            FScrollOffset = avail - w;
            break;
        case TAlignment::taCenter:
            FScrollOffset = (avail - w) / 2;
            break;
        }
    } else {
        if (FCaretIntoView) {
            const int c = tr.Left + FScrollOffset + Offset(FEdit->CurrentChar()) - 1;
            if (c < tr.Left)
                FScrollOffset += (tr.Left - c) + avail / 4;
            else if (c >= tr.Right)
                FScrollOffset -= (c - tr.Right) + avail / 4;
        }
        if (FScrollOffset > 0) FScrollOffset = 0;
        if (FScrollOffset + w < avail) FScrollOffset = avail - w;
    }
    FCaretIntoView = false;
    FCaretValid = true;
    // The flags are only ever set to true here, so callers must pass them in as false.
    if (FScrollOffset != old) {
        if (scrolled) *scrolled = true;
        if (redraw) *redraw = true;
    }
}

// Brings the offset up to date first; a caret scheduled into view may move it. The redraw and
// scroll flags are discarded.
int TZRKEditTextLayout::ScrollOffset() {
    ValidateCaret(nullptr, nullptr);
    return FScrollOffset;
}

// Example: with Left 4, scroll offset -74 and Offset(2)=8, position 2 begins at x = -62.
int TZRKEditTextLayout::CharPosToX(int pos) {
    return FEdit->TextRect().Left + ScrollOffset() + Offset(pos);
}

// Moves x onto Offset's 1-based scale and walks the unit edges. At the first edge past rel it
// picks the nearer of the two boundaries. Example: edges {7,14,20} and rel 12 give 14-12=2 against
// 12-7=5, so the result is position 3. An x beyond the last edge gives the position after the
// text.
int TZRKEditTextLayout::GetCharNear(int x) {
    Measure();
    const int rel = x - FEdit->TextRect().Left - ScrollOffset() + 1;
    int prev = 0;
    for (size_t i = 0; i < FTextDX.size(); ++i) {
        const int e = FTextDX[i];
        if (e > rel) return e - rel < rel - prev ? int(i) + 2 : int(i) + 1;
        prev = e;
    }
    return int(FTextDX.size()) + 1;
}

// One column left of the unit's first column, so the caret sits on the boundary between units.
int TZRKEditTextLayout::GetCaretPos(bool& redraw, bool& scrolled) {
    ValidateCaret(&redraw, &scrolled);
    return FEdit->TextRect().Left + FScrollOffset + Offset(FEdit->CurrentChar()) - 1;
}

// ---- custom buttons --------------------------------------------------------------------------

TZRKEditButton::TZRKEditButton(TZRKCustomEdit* edit, TZRKSpecialButton* item)
    : TGraphicControl(edit), FItem(item), FEdit(edit) {
    // The arrow cursor replaces the edit's I-beam over the button. Being parented to the edit
    // places the button inside the edit's client area.
    SetCursor(crArrow);
    SetShowHint(true);
    SetParent(edit);
}

void TZRKEditButton::SetStyle(TZRKUserButtonStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    Invalidate();
}

void TZRKEditButton::Paint() {
    TRect r = ClientRect();
    // State priority: disabled, then pressed, then hover, then up.
    TZRKButtonState state = !Enabled()         ? TZRKButtonState::bsDisabledUp
                            : FDown            ? TZRKButtonState::bsDown
                            : MouseInControl() ? TZRKButtonState::bsMouseOver
                                               : TZRKButtonState::bsUp;
    Canvas().Brush().SetColor(FItem->Color());
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().FillRect(r);
    DrawButtonFace(this, Canvas(), MouseInControl(), r, FStyle, state, 0, clBtnFace,
                   FEdit->ButtonThemeMode(FItem));
    // The caption is drawn centred with a clear brush, so the face painted above shows through.
    if (FItem->Caption().empty()) return;
    Canvas().SetFont(Font());
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    TRect box = r;
    DrawTextEx(Canvas().Handle(), FItem->Caption(), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, nullptr);
}

void TZRKEditButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only a left press on an enabled button latches FDown.
    if (button != TMouseButton::mbLeft || !Enabled()) return;
    FDown = true;
    Invalidate();
}

void TZRKEditButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // A click needs both the press on this button and a release inside it, so dragging off before
    // releasing cancels it. FDown is cleared before Click runs, so a handler sees the button
    // released.
    if (button != TMouseButton::mbLeft || !FDown) return;
    FDown = false;
    Invalidate();
    if (PtInRect(ClientRect(), {x, y})) FItem->Click();
}

TZRKSpecialButton::TZRKSpecialButton(TCollection* collection) : TCollectionItem(collection) {
    // Assumes the owning collection is a TZRKSpecialButtons. The item owns the visual button, and
    // the tag takes the index the item has at creation.
    auto* owner = static_cast<TZRKSpecialButtons*>(collection);
    FBtn = new TZRKEditButton(owner->Edit(), this);
    FBtn->SetColor(clBtnFace);
    FBtn->SetTag(Index());
}

TZRKSpecialButton::~TZRKSpecialButton() {
    // Deleting the button takes it out of the edit.
    delete FBtn;
}

void TZRKSpecialButton::SetCaption(const String& v) {
    // Caption, colour and theme only repaint the button. Alignment, below, changes the layout
    // instead.
    if (v == FCaption) return;
    FCaption = v;
    FBtn->Invalidate();
}

void TZRKSpecialButton::SetHint(const String& v) {
    FHint = v;
    FBtn->SetHint(v);
}

void TZRKSpecialButton::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    FBtn->SetEnabled(v);
}

void TZRKSpecialButton::SetAlignment(TAlignment v) {
    if (v == TAlignment::taCenter) v = TAlignment::taRightJustify; // a button sits on a side
    if (v == FAlignment) return;
    FAlignment = v;
    // Changed(true) reaches TZRKSpecialButtons::Update, which lays the edit out again.
    Changed(true);
}

void TZRKSpecialButton::SetColor(TColor v) {
    if (v == FColor) return;
    FColor = v;
    FBtn->Invalidate();
}

void TZRKSpecialButton::SetThemeMode(TZRKThemeMode v) {
    if (v == FThemeMode) return;
    FThemeMode = v;
    FBtn->Invalidate();
}

void TZRKSpecialButton::Click() {
    // Runs the item's own OnClick first, then the edit's OnBtnClick with the same index.
    const int index = Index();
    OnClick(this, index);
    if (auto* buttons = static_cast<TZRKSpecialButtons*>(Collection()))
        buttons->Edit()->DoBtnClick(FBtn, index);
}

TZRKSpecialButtons::TZRKSpecialButtons(TZRKCustomEdit* owner)
    : TCollection(owner, TZRKSpecialButton::StaticClass(), &TZRKSpecialButtons::MakeItem), FOwner(owner) {}

// Any Update raised while the item is being constructed is dropped by FMaking. The single Changed
// that follows fires OnChange and the relayout once the item is complete.
TCollectionItem* TZRKSpecialButtons::MakeItem(TCollection* c) {
    auto* self = static_cast<TZRKSpecialButtons*>(c);
    self->FMaking = true;
    auto* item = new TZRKSpecialButton(c);
    self->FMaking = false;
    self->Changed();
    return item;
}

int TZRKSpecialButtons::LeftCount() const {
    int n = 0;
    // Anything not left-justified counts as right, which matches SetAlignment turning centre into
    // right.
    for (int i = 0; i < Count(); ++i) n += Items(i)->Alignment() == TAlignment::taLeftJustify;
    return n;
}

int TZRKSpecialButtons::RightCount() const {
    return Count() - LeftCount();
}

void TZRKSpecialButtons::Update(TCollectionItem*) {
    if (FMaking) return;
    OnChange(this);
    FOwner->ButtonsChanged();
}

// ---- the edit --------------------------------------------------------------------------------

TZRKCustomEdit::TZRKCustomEdit(TComponent* owner)
    : TZRKBaseEdit(owner), FDisplayText(std::make_unique<TZRKEditTextLayout>(this)),
      FCustomButtons(std::make_unique<TZRKSpecialButtons>(this)) {
    FCore.SetCursor2EndOnSelectAll(true);
}

// Drops the buttons while the rest of the edit still exists. From then on AdjustPaintRect and
// SetBorders see a null collection and skip the button layout.
TZRKCustomEdit::~TZRKCustomEdit() {
    FCustomButtons.reset();
}

void TZRKCustomEdit::SetPasswordChar(WideChar v) {
    if (v == FPasswordChar) return;
    FPasswordChar = v;
    // Reported as a text change from position 1, so ChangesPending rebuilds the display string
    // with or without the mask.
    FCore.EditChanged(C::euTextChanged, 1);
}

void TZRKCustomEdit::SetCueBanner(const String& v) {
    if (v == FCueBanner) return;
    FCueBanner = v;
    RepaintContent();
}

void TZRKCustomEdit::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    // Turning AutoSize off keeps the current size.
    if (v) AdjustSize();
}

void TZRKCustomEdit::SetCustomButtonWidth(int v) {
    if (v == FCustomButtonWidth) return;
    FCustomButtonWidth = v;
    // The style is applied to each button by SetBorders during the relayout.
    ButtonsChanged();
}

void TZRKCustomEdit::SetCustomButtonsStyle(TZRKUserButtonStyle v) {
    if (v == FCustomButtonStyle) return;
    FCustomButtonStyle = v;
    ButtonsChanged();
}

void TZRKCustomEdit::SetCustomButtonParentCtlXP(bool v) {
    if (v == FCustomXP) return;
    FCustomXP = v;
    UpdateButtonsTheme();
}

TZRKThemeMode TZRKCustomEdit::ButtonThemeMode(const TZRKSpecialButton* item) const {
    return FCustomXP ? EffectiveThemeMode() : item->ThemeMode();
}

void TZRKCustomEdit::UpdateButtonsTheme() {
    for (int i = 0; i < FCustomButtons->Count(); ++i) FCustomButtons->Items(i)->Btn()->Invalidate();
}

void TZRKCustomEdit::ThemeChanged() {
    TZRKBaseEdit::ThemeChanged();
    // The rectangles are recomputed first, because the button inset depends on IsThemed.
    UpdateRects();
    UpdateButtonsTheme();
}

void TZRKCustomEdit::ButtonsChanged() {
    // Skipped while loading or destroying. Otherwise the rectangles are rebuilt, and the reported
    // changes make the scrollbar, caret and text layout be recomputed.
    if (HasState(TComponentStateFlag::csLoading) || HasState(TComponentStateFlag::csDestroying)) return;
    UpdateRects();
    FCore.EditChanged({C::euScrbarShowing, C::euCursorAppearance, C::euTextAppearance, C::euTextLayout});
    Invalidate();
}

// The height is 5/4 of a row plus the border: 5 px for a bmWindows bevel, otherwise twice
// BevelExtend. Example: a 16 px row gives 25, or 24 with BevelExtend 2. The width only grows, to
// fit every button plus 30 px.
void TZRKCustomEdit::AdjustSize() {
    if (!FAutoSize) return;
    TEditBatch batch(FCore);
    const int row = RowHeight();
    const int h = Bevel()->Mode() == TZRKBevelMode::bmWindows ? row * 5 / 4 + 5
                                                              : row * 5 / 4 + 2 * Bevel()->BevelExtend();
    const int w = std::max(Width(), FCustomButtons->Count() * FCustomButtonWidth + 30);
    SetBounds(Left(), Top(), w, h);
}

void TZRKCustomEdit::CorrectWidth() {
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(EffectiveFont());
    // The width of "Q" serves as the margin around the measured text width. Buttons and borders
    // are not counted.
    SetWidth(probe.Canvas()->TextWidth(u"Q") + FDisplayText->Width());
}

void TZRKCustomEdit::BtnClick(int index) {
    if (index < 0 || index >= FCustomButtons->Count()) return;
    FCustomButtons->Items(index)->Click();
}

void TZRKCustomEdit::DoBtnClick(TObject* btn, int index) {
    OnBtnClick(this, btn, index);
}

void TZRKCustomEdit::AdjustPaintRect(TRect& r) {
    // Each side gives up its buttons' widths, and a further 1 px inset is added when the bevel is
    // not bmWindows or the edit is themed. Example: 0..200 with one left and two right buttons 16
    // wide gives 16..168, then 17..167.
    const int n = FCustomButtons ? FCustomButtons->Count() : 0;
    if (n > 0) {
        r.Left += FCustomButtons->LeftCount() * FCustomButtonWidth;
        r.Right -= FCustomButtons->RightCount() * FCustomButtonWidth;
        if (Bevel()->Mode() != TZRKBevelMode::bmWindows || IsThemed()) {
            r.Left += 1;
            r.Right -= 1;
        }
    }
    FPaintRect = r;
    SetBorders();
}

void TZRKCustomEdit::SetBorders() {
    if (!FCustomButtons) return;
    const bool inset = Bevel()->Mode() != TZRKBevelMode::bmWindows || IsThemed();
    const int w = FCustomButtonWidth;
    // This undoes AdjustPaintRect's shift, so the buttons fill the strips the paint rect gave up.
    // Continuing the example, the left button starts at 0 and the right ones at 168 and 184,
    // ending at 200. Within each side, buttons follow the collection's order from left to right.
    int xl = FPaintRect.Left - FCustomButtons->LeftCount() * w - (inset ? 1 : 0);
    int xr = FPaintRect.Right + (inset ? 1 : 0);
    for (int i = 0; i < FCustomButtons->Count(); ++i) {
        TZRKSpecialButton* item = FCustomButtons->Items(i);
        TZRKEditButton* b = item->Btn();
        b->SetStyle(FCustomButtonStyle);
        int x;
        if (item->Alignment() == TAlignment::taLeftJustify) {
            x = xl;
            xl += w;
        } else {
            x = xr;
            xr += w;
        }
        const int top = FPaintRect.Top + (inset ? 1 : 0);
        const int h = FPaintRect.Height() - (inset ? 2 : 0);
        b->SetBounds(x, top, w, h);
    }
}

int TZRKCustomEdit::CharFromPoint(TPoint p) {
    // Only x matters on a single line.
    return FDisplayText->GetCharNear(p.X);
}

void TZRKCustomEdit::PosFromChar(int pos, int& x, int& y) {
    x = FDisplayText->CharPosToX(pos);
    y = FTextRect.Top;
}

void TZRKCustomEdit::GetCaretPoint(int& x, int& y, bool& scrolled, bool& redraw) {
    x = FDisplayText->GetCaretPos(redraw, scrolled);
    y = FTextRect.Top;
}

void TZRKCustomEdit::ResetSelection() {
    // The reset and the text-change notice run inside one BeginUpdate/EndUpdate pair.
    TEditBatch batch(FCore);
    FCore.ResetSelection();
    FCore.EditChanged(C::euTextChanged, 1);
}

bool TZRKCustomEdit::CanCopyText() const {
    // A masked text cannot be copied.
    return FPasswordChar == 0 && TZRKBaseEdit::CanCopyText();
}

void TZRKCustomEdit::GetDisplayText(String& s, bool& checkSpell) {
    if (FPasswordChar != 0) {
        // One password character for each unit of Text, so the measured widths match the length of
        // the real text.
        s.assign(Text().size(), FPasswordChar);
        checkSpell = false;
    } else {
        s = Text();
        checkSpell = true;
    }
}

void TZRKCustomEdit::ChangesPending(TZRKEditChanges changes, int pos) {
    TZRKBaseEdit::ChangesPending(changes, pos);
    // A text change clears FIsEmpty and rebuilds the display string; other changes only invalidate
    // the layout caches.
    if (changes.Contains(C::euTextChanged)) {
        FIsEmpty = false;
        String s;
        bool spell = false;
        GetDisplayText(s, spell);
        FDisplayText->Invalidate(changes, s, spell);
    } else {
        FDisplayText->Invalidate(changes);
    }
}

void TZRKCustomEdit::KeyCommand(Word& key, TShiftState shift) {
    // On a single line, Up and Down act as Left and Right.
    if (key == VK_UP) key = VK_LEFT;
    if (key == VK_DOWN) key = VK_RIGHT;
    TZRKBaseEdit::KeyCommand(key, shift);
}

bool TZRKCustomEdit::RepaintOnFocusChange() {
    // The cue banner shows only while unfocused, so gaining or losing focus must repaint.
    return TZRKBaseEdit::RepaintOnFocusChange() || HasCueBanner();
}

void TZRKCustomEdit::DrawDisplay(TCanvas& canvas, const TRect& r, TZRKDrawTextStyles styles) {
    DrawCaptionText(canvas, FDisplayText->Text(), Font3D(), r, CaptionExtTextOut | ETO_CLIPPED, styles);
}

void TZRKCustomEdit::PaintText(TCanvas& canvas) {
    // The cue banner replaces the text when the edit is unfocused, the text is empty and a banner
    // is set.
    if (!Focused() && IsTextEmpty() && HasCueBanner()) return PaintCueBanner(canvas);
    canvas.SetFont(EffectiveFont());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    HDC dc = canvas.Handle();
    SetBkMode(dc, TRANSPARENT);
    TRect r = FTextRect;
    // The text is drawn shifted by the scroll offset, which may also bring the caret into view
    // first.
    r.Left += FDisplayText->ScrollOffset();
    TZRKDrawTextStyles styles;
    if (Enabled() && !FIsEmpty) styles.Include(TZRKDrawTextStyle::dtEnabled);
    BeforePaintText(canvas);
    DrawDisplay(canvas, r, styles);
    // The selection is drawn a second time in the highlight colours, clipped to its columns. x1 is
    // the caret boundary one column left of the first selected unit. SaveDC and RestoreDC undo the
    // clipping afterwards.
    if (SelLength() > 0 && !FNoSelection) {
        const int x1 = CharPosToX(SelStart()) - 1, x2 = CharPosToX(SelStart() + SelLength());
        canvas.Font().SetColor(FHighTextColor);
        canvas.Brush().SetColor(FHighBackColor);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        int saved = SaveDC(dc);
        IntersectClipRect(dc, x1, FTextRect.Top, x2, FTextRect.Top + RowHeight());
        canvas.FillRect(FTextRect);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        DrawDisplay(canvas, r, styles);
        RestoreDC(dc, saved);
    }
    if (!CompositionText().empty()) {
        // The composition shows at the caret, underlined, until its result arrives.
        bool redraw = false, scrolled = false;
        const int x = FDisplayText->GetCaretPos(redraw, scrolled);
        canvas.Font().SetColor(EffectiveFont()->Color());
        canvas.Brush().SetColor(EffectiveBackColor());
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        const TSize size = canvas.TextExtent(CompositionText());
        // A solid background hides the text underneath, and the underline sits on the last row of
        // the composition's height.
        canvas.FillRect(Rect(x, FTextRect.Top, x + size.cx, FTextRect.Top + size.cy));
        canvas.TextOut(x, FTextRect.Top, CompositionText());
        canvas.Pen().SetColor(EffectiveFont()->Color());
        canvas.MoveTo(x, FTextRect.Top + size.cy - 1);
        canvas.LineTo(x + size.cx, FTextRect.Top + size.cy - 1);
    }
}

void TZRKCustomEdit::PaintCueBanner(TCanvas& canvas) {
    canvas.SetFont(EffectiveFont());
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Drawn in gray, and the font colour is then restored for later painting.
    const TColor old = canvas.Font().Color();
    canvas.Font().SetColor(clGray);
    ExtTextOut(canvas.Handle(), FTextRect.Left, FTextRect.Top, ETO_CLIPPED, &FTextRect, FCueBanner, nullptr);
    canvas.Font().SetColor(old);
}

void TZRKCustomEdit::WndProc(TMessage& m) {
    switch (m.Msg) {
    // The password messages are answered here and not passed on to the base class.
    case EM_SETPASSWORDCHAR:
        SetPasswordChar(WideChar(m.WParam));
        m.Result = 0;
        return;
    case EM_GETPASSWORDCHAR:
        m.Result = LRESULT(FPasswordChar);
        return;
    case CM_FONTCHANGED:
        // The base applies the new font first, so AdjustSize measures with it.
        TZRKBaseEdit::WndProc(m);
        AdjustSize();
        return;
    default:
        break;
    }
    TZRKBaseEdit::WndProc(m);
}

// ---- the stored form -------------------------------------------------------------------------

const TTypeInfo& ZRKEditOptionsType() {
    // Function-local statics: the enum and set types are built once, on the first call.
    static const TTypeInfo option =
        MakeEnumType(u"TZRKEditOption", {u"eoNarrowHeight", u"eoSuppressDefaultMenu", u"eoUserLocale",
                                         u"eoAllowCopy", u"eoAllowCut", u"eoAllowPaste"});
    static const TTypeInfo options = MakeSetType(u"TZRKEditOptions", option);
    return options;
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKCustomEdit, TZRKBaseEdit, &ComponentFactory<TZRKCustomEdit>) {
    using S = TZRKCustomEdit;
    P.Prop<&S::GetText, &S::PutText>(u"Text");
    P.Prop<&S::AutoSize, &S::SetAutoSize>(u"AutoSize").Default(false);
    P.Prop<&S::CueBanner, &S::SetCueBanner>(u"CueBanner");
    P.Prop<&S::CustomButtonParentCtlXP, &S::SetCustomButtonParentCtlXP>(u"CustomButtonParentCtlXP")
        .Default(true);
    P.Prop<&S::DraggingAllowed, &S::SetDraggingAllowed>(u"DraggingAllowed").Default(true);
    P.Prop<&S::CharCase, &S::SetCharCase>(u"CharCase", EditCharCaseType()).Default(TEditCharCase::ecNormal);
    P.Prop<&S::Alignment, &S::SetAlignment>(u"Alignment", AlignmentType()).Default(TAlignment::taLeftJustify);
    P.Prop<&S::MaxLength, &S::SetMaxLength>(u"MaxLength").Default(0);
    P.Prop<&S::HideSelection, &S::SetHideSelection>(u"HideSelection").Default(true);
    P.Prop<&S::AutoSelect, &S::SetAutoSelect>(u"AutoSelect").Default(false);
    // By default copying, cutting and pasting are allowed.
    P.Prop<&S::Options, &S::SetOptions>(u"Options", ZRKEditOptionsType())
        .Default(TZRKEditOptions{TZRKEditOption::eoAllowCopy, TZRKEditOption::eoAllowCut,
                                 TZRKEditOption::eoAllowPaste});
    P.Prop<&S::FocusOnMouseAbove, &S::SetFocusOnMouseAbove>(u"FocusOnMouseAbove").Default(false);
    P.Prop<&S::UseGlobalTimer, &S::SetUseGlobalTimer>(u"UseGlobalTimer").Default(false);
    P.Prop<&S::HighlightBack, &S::SetHighlightBack>(u"HighlightBack", ColorType()).Default(clHighlight);
    P.Prop<&S::HighlightText, &S::SetHighlightText>(u"HighlightText", ColorType()).Default(clHighlightText);
    P.Prop<&S::Color, &S::SetColor>(u"Color", ColorType()).Default(clWindow);
    P.Prop<&S::Cursor, &S::SetCursor>(u"Cursor", CursorType()).Default(crIBeam);
    P.Prop<&S::TabStop, &S::SetTabStop>(u"TabStop").Default(true);
    P.Prop<&S::GetThemeMode, &S::PutThemeMode>(u"ThemeMode", ZRKThemeModeType())
        .Default(TZRKThemeMode::ttmPlatform);
    P.Prop<&S::GetTransparent, &S::PutTransparent>(u"Transparent").Default(false);
    P.Prop<&S::GetFlat, &S::PutFlat>(u"Flat").Default(false);
    P.Prop<&S::Caret, &S::SetCaret>(u"Caret");
    P.Prop<&S::Font3D, &S::SetFont3D>(u"Font3D");
    P.Prop<&S::Bevel, &S::SetBevel>(u"Bevel");
    P.Prop<&S::OnChange, &S::OnChange>(u"OnChange");
    P.Prop<&S::OnModified, &S::OnModified>(u"OnModified");
    P.Prop<&S::OnCursorPosChanged, &S::OnCursorPosChanged>(u"OnCursorPosChanged");
}

} // namespace zrk
