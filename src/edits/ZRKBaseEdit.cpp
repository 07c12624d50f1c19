// SPDX-License-Identifier: MIT
#include "edits/ZRKBaseEdit.h"

#include "edits/ZRKCaret.h"
#include "paint/ZRKBevel.h"
#include "paint/ZRKCaptions.h"
#include "platform/controls/Clipboard.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/SystemMetrics.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKTimer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace zrk {

// Implements a single-line edit on a bevel panel that keeps its text, selection and undo in the
// edit core FCore and serves as that core's host. The core reports pending changes through
// ChangesPending, asks CanFlush, and sends display work to FlushDisplay, which updates the scroll
// bars, repaints and places the caret. Window messages enter through WndProc and go to handlers
// for keys, characters, IME, focus, mouse, clipboard and EM_ messages; most edits run inside a
// TEditBatch, so each burst of core calls flushes once. The Shift, Ctrl, Alt and Insert states
// live in the application-wide edit mode, which is refreshed on focus and on mouse and key events.
ZRK_CLASS_IMPL(TZRKBaseEdit, TZRKCustomBevelPanel, nullptr)

using C = TZRKEditChange;
using M = TZRKEditMode;
using Flag = TControlStyleFlag;

namespace {

// One batch of the core, closed on every way out.
class TEditBatch {
public:
    // BeginUpdate here and EndUpdate in the destructor pair up even when a handler returns early,
    // so the core flushes once the outermost batch in a handler ends.
    explicit TEditBatch(TZRKEditCore& core) : FCore(core) { FCore.BeginUpdate(); }
    ~TEditBatch() { FCore.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TEditBatch(const TEditBatch&) = delete;
    TEditBatch& operator=(const TEditBatch&) = delete;

private:
    TZRKEditCore& FCore;
};

// The modes are read from the application object, so every edit shares one Shift/Ctrl/Alt/Insert
// state rather than keeping its own.
TZRKEditModes EditModes() {
    return ZRKApplication()->EditMode();
}

// Turns a message parameter that carries an address into a typed pointer; a zero parameter gives a
// null pointer, which the callers check.
template <class T> T* Ptr(std::uintptr_t v) {
    return reinterpret_cast<T*>(v);
}

// UTF-16 units for carriage return and line feed, used when a dragged block is dropped.
constexpr char16_t CR = 13, LF = 10;

// Masking the top six bits leaves 0xD800 for the whole range 0xD800–0xDBFF; for example 0xD83D &
// 0xFC00 is 0xD800.
bool IsHighSurrogate(char16_t c) noexcept {
    return (c & 0xFC00) == 0xD800;
}
// The same test for the range 0xDC00–0xDFFF, the second half of a pair.
bool IsLowSurrogate(char16_t c) noexcept {
    return (c & 0xFC00) == 0xDC00;
}

} // namespace

// The caret and the 3D caption are owned here. A change to the caption routes to SettingsChanged,
// which flags the text layout. The double-click distance and time are read once, so CountClick
// uses the values current at construction. UpdateRects comes last because it depends on the bevel
// mode set just before it.
TZRKBaseEdit::TZRKBaseEdit(TComponent* owner) : TZRKCustomBevelPanel(owner), FCore(this) {
    FCaret = std::make_unique<TZRKCaret>(this);
    FFont3D = std::make_unique<TZRK3DCaption>(this);
    FFont3D->SetOnChange(
        TNotifyEvent(static_cast<TZRKBaseCustomControl*>(this), &TZRKBaseCustomControl::SettingsChanged));
    FControlStyle.Exclude(Flag::csAcceptsControls);
    FControlStyle.Exclude(Flag::csSetCaption);
    FControlStyle.Exclude(Flag::csParentBackground);
    FControlStyle.Include(Flag::csOpaque);
    SetBounds(Left(), Top(), 121, 21);
    SetCursor(crIBeam);
    SetColor(clWindow);
    SetTabStop(true);
    Bevel()->SetMode(TZRKBevelMode::bmWindows);
    FDoubleClickCX = GetSystemMetrics(SM_CXDOUBLECLK);
    FDoubleClickCY = GetSystemMetrics(SM_CYDOUBLECLK);
    FDoubleClickTimeout = GetDoubleClickTime();
    UpdateRects();
}

// The timer goes first so no tick reaches a half-destroyed edit, and the core loses its host so it
// cannot call back into this object.
TZRKBaseEdit::~TZRKBaseEdit() {
    FTimer.reset();
    FCore.SetHost(nullptr);
    FFont3D->SetOnChange(nullptr);
}

// ---- text model --------------------------------------------------------------------------

void TZRKBaseEdit::SetText(StringView s) {
    // Returning early on equal text skips the batch and keeps the current selection.
    if (s == FCore.Text()) return;
    TEditBatch batch(FCore);
    FCore.SetText(s);
    // The selection is reset inside the batch, so the new text and the reset caret are shown in
    // one flush when the batch ends.
    ResetSelection();
}

void TZRKBaseEdit::SetReadOnly(bool v) {
    if (v == ReadOnly()) return;
    FCore.SetReadOnly(v);
    RepaintContent();
    EditStateChanged();
}

// Any level above zero counts as an error. The face state changes only when the error flag flips,
// but OnValidationError fires on every error call: two calls with level 2 give two events and one
// state change.
void TZRKBaseEdit::RespondToError(int errorLevel) {
    bool error = errorLevel > 0;
    if (error != FErrorIndication) {
        FErrorIndication = error;
        EditStateChanged();
    }
    if (error) OnValidationError(this, errorLevel);
}

// Without a face controller neither the face state nor the repaint is touched.
void TZRKBaseEdit::EditStateChanged() {
    if (!FaceController()) return;
    FaceStateChanged();
    Invalidate();
}

// The panel's update begins before the core's, and EndUpdate closes them in reverse, so the core
// flushes while the panel is still held.
void TZRKBaseEdit::BeginUpdate() noexcept {
    TZRKCustomBevelPanel::BeginUpdate();
    FCore.BeginUpdate();
}

void TZRKBaseEdit::EndUpdate(bool repaint) {
    FCore.EndUpdate();
    TZRKCustomBevelPanel::EndUpdate(repaint);
}

void TZRKBaseEdit::SetAlignment(TAlignment v) {
    if (v == FAlignment) return;
    FAlignment = v;
    FCore.EditChanged(C::euTextLayout);
}

// Only an unfocused edit with a selection needs redrawing now; for a focused edit the setting
// takes effect in WMKillFocus.
void TZRKBaseEdit::SetHideSelection(bool v) {
    if (v == FHideSelection) return;
    FHideSelection = v;
    if (!Focused() && SelLength() > 0) {
        FNoSelection = v;
        RepaintContent();
    }
}

// Assign copies the settings into the owned object; a null argument is ignored and the object is
// never replaced.
void TZRKBaseEdit::SetFont3D(TZRK3DCaption* v) {
    if (v) FFont3D->Assign(v);
}

void TZRKBaseEdit::SetCaret(TZRKCaret* v) {
    if (v) FCaret->Assign(v);
}

// A change in the 3D caption can change the shadow depth and therefore the row height, so the
// layout is flagged as changed.
void TZRKBaseEdit::SettingsChanged(TObject* sender) {
    TZRKCustomBevelPanel::SettingsChanged(sender);
    if (sender == FFont3D.get()) FCore.EditChanged(C::euTextLayout);
}

void TZRKBaseEdit::SetHighlightBack(TColor v) {
    if (v == FHighBackColor) return;
    FHighBackColor = v;
    RepaintContent();
}

void TZRKBaseEdit::SetHighlightText(TColor v) {
    if (v == FHighTextColor) return;
    FHighTextColor = v;
    RepaintContent();
}

// ---- the core's host -----------------------------------------------------------------------

void TZRKBaseEdit::ChangesPending(TZRKEditChanges changes, int) {
    // Clearing the cache to -1 makes the next RowHeight call measure again.
    if (changes.Contains(C::euTextLayout)) FRowHeight = -1;
}

// While the control is streaming in or being destroyed the core holds its changes; Loaded issues a
// layout change afterwards.
bool TZRKBaseEdit::CanFlush() {
    return !HasState(TComponentStateFlag::csLoading) && !HasState(TComponentStateFlag::csDestroying);
}

// Stops at once without a window handle. A change in scroll-bar visibility changes the text area,
// so the caret is rebuilt after the loop, and a caret that was on before is switched back on at
// the end.
void TZRKBaseEdit::FlushDisplay(TZRKEditChanges ch) {
    if (!HandleAllocated()) return;
    const bool caretWasEnabled = FCaret->Enabled();
    bool rebuild = false;
    // Each scroll makes one more round; the offset settles after one.
    for (int round = 0; round < 4; ++round) {
        if (ch.Contains(C::euScrbarShowing)) {
            bool changed = false;
            UpdateScrollBarVisibility(changed);
            if (changed) {
                ch.Include(C::euCursorAppearance).Include(C::euTextAppearance);
                rebuild = true;
            }
        }
        if (ch.Contains(C::euScrbarParams)) UpdateScrollBarParams();
        if (ch.Contains(C::euTextAppearance)) RepaintContent();
        if (!ch.Contains(C::euCursorAppearance)) break;
        int x = 0, y = 0;
        bool scrolled = false, redraw = false;
        GetCaretPoint(x, y, scrolled, redraw);
        // The right edge counts as inside, so the caret can sit just after the last visible unit;
        // the bottom edge does not. A caret outside is parked at -100,-100 instead of being
        // hidden.
        if (x < FTextRect.Left || x > FTextRect.Right || y < FTextRect.Top || y >= FTextRect.Bottom)
            FCaret->SetCaretPos(-100, -100);
        else
            FCaret->SetCaretPos(x, y);
        if (!scrolled && !redraw) break;
        ch = ch * TZRKEditChanges{C::euScrbarParams, C::euScrbarShowing, C::euCursorChanged};
        ch.Include(C::euTextAppearance);
        if (scrolled) ch.Include(C::euScrbarParams);
    }
    if (rebuild) RebuildCaret();
    if (caretWasEnabled && !FCaret->Enabled()) FCaret->Enable();
}

// FText is refreshed before the events fire, so handlers that read Text see the new string.
void TZRKBaseEdit::TextChangedAt(int pos) {
    FText = FCore.Text(); // the class library's Text reads the same string
    FIsEmpty = false;
    OnTextChangedAt(this, pos);
    DoChange();
}

void TZRKBaseEdit::DoChange() {
    OnChange(this);
}

void TZRKBaseEdit::ModifiedChanged() {
    EditStateChanged();
    OnModified(this);
}

void TZRKBaseEdit::CursorPosChanged() {
    OnCursorPosChanged(this);
}

bool TZRKBaseEdit::InsertMode() const {
    return EditModes().Contains(M::emInsert);
}

bool TZRKBaseEdit::ShiftDown() const {
    return EditModes().Contains(M::emShift);
}

void TZRKBaseEdit::ReleaseShift() {
    ZRKApplication()->SetEditMode(EditModes().Exclude(M::emShift));
}

// Only the Shift, Ctrl and Alt bits are rewritten; the Insert bit and any others in the shared
// mode are kept.
void TZRKBaseEdit::SetModifiers(TShiftState shift) {
    TZRKEditModes m = EditModes();
    auto put = [&m](M bit, bool on) { on ? m.Include(bit) : m.Exclude(bit); };
    put(M::emShift, shift.Contains(TShiftStateFlag::ssShift));
    put(M::emCtrl, shift.Contains(TShiftStateFlag::ssCtrl));
    put(M::emAlt, shift.Contains(TShiftStateFlag::ssAlt));
    ZRKApplication()->SetEditMode(m);
}

// The keys may have gone up or down while another control had the focus.
void TZRKBaseEdit::RefreshModifiers() {
    SetModifiers(TInputManager::Get().ShiftState());
}

// ---- geometry and painting -----------------------------------------------------------------

int TZRKBaseEdit::RowHeight() {
    if (FRowHeight >= 0) return FRowHeight;
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(EffectiveFont());
    int h = probe.Canvas()->TextHeight(u"Gg");
    switch (FFont3D->Style()) {
    case TZRKThreeDStyle::tdSunkenShadow:
    case TZRKThreeDStyle::tdRaisedShadow:
    case TZRKThreeDStyle::tdShadow:
        h += FFont3D->ShadowDepth();
        break;
    default:
        break;
    }
    FRowHeight = h;
    return h;
}

// Derives three nested rectangles: inner is the client area inside the bevel, paint is the inner
// area after AdjustPaintRect, and text is the paint area less one pixel each side and one pixel
// top and bottom unless eoNarrowHeight is set. For a 121x21 client with a bevel extent of 2 and no
// paint adjustment, this gives inner 2,2,119,19 and text 3,3,118,18.
void TZRKBaseEdit::UpdateRects() {
    FInnerRect = ClientRect();
    AdjustInnerRect(FInnerRect);
    FPaintRect = FInnerRect;
    AdjustPaintRect(FPaintRect);
    FTextRectBorderY = FOptions.Contains(TZRKEditOption::eoNarrowHeight) ? 0 : 1;
    FTextRect = FPaintRect;
    InflateRect(FTextRect, -1, -FTextRectBorderY);
    AdjustTextRect(FTextRect);
}

// A themed edit in the windows look uses a fixed two-pixel frame drawn by the theme; every other
// look uses the bevel's own extent.
void TZRKBaseEdit::AdjustInnerRect(TRect& r) {
    if (IsThemed() && Bevel()->Mode() == TZRKBevelMode::bmWindows)
        InflateRect(r, -2, -2);
    else
        InflateRect(r, -Bevel()->BevelExtend(), -Bevel()->BevelExtend());
}

void TZRKBaseEdit::AdjustTextRect(TRect& r) {
    if (IsThemed()) {
        r.Left += 1;
        r.Top += 1;
    }
}

void TZRKBaseEdit::RebuildCaret() {
    // The line caret is as tall as a row; the bars and the under-block sit on its bottom.
    FCaret->SetFontHeight(Word(RowHeight()));
    FCaret->BuildCaret();
}

// Only the paint rectangle is invalidated, without erasing. The FPainting check stops a repaint
// requested during Paint from queueing another one.
void TZRKBaseEdit::RepaintContent() {
    if (!HandleAllocated() || FPainting) return;
    TPaintCycle::Invalidate(this, FPaintRect, false);
}

// The full bevel is drawn when the edit is focused, not flat, designed or themed; otherwise the
// flat bevel reflects whether the mouse is over the control.
void TZRKBaseEdit::Paint() {
    FPainting = true;
    TZRKCustomControl::PaintBackground();
    const bool designing = HasState(TComponentStateFlag::csDesigning);
    if (Focused() || !Flat() || designing || IsThemed()) {
        // A themed edit in the windows look has no client edge: the theme draws its frame.
        if (IsThemed() && PanelBevel()->Mode() == TZRKBevelMode::bmWindows)
            DrawThemedBorder(EffectiveThemeMode(), Canvas(), ClientRect());
        else
            PanelBevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    } else {
        PaintFlatBevel(Canvas(), MouseAbove());
    }
    PaintContent(Canvas(), FInnerRect);
    FPainting = false;
}

// The clip is narrowed twice between SaveDC and RestoreDC: the background fills the whole area,
// while the text is held inside FTextRect so glyphs never spill onto the frame.
void TZRKBaseEdit::PaintContent(TCanvas& canvas, const TRect& area) {
    HDC dc = canvas.Handle();
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    PaintBackground(canvas);
    IntersectClipRect(dc, FTextRect.Left, FTextRect.Top, FTextRect.Right, FTextRect.Bottom);
    PaintText(canvas);
    RestoreDC(dc, saved);
}

// A transparent edit shows the back bitmap; if BackDrawArea reports failure, the edit falls back
// to a solid fill in the effective back colour.
void TZRKBaseEdit::PaintBackground(TCanvas& canvas) {
    if (EffectiveTransparent() && UsesBackBitmap() && BackDrawArea(canvas, FInnerRect, {0, 0}, 0)) return;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(EffectiveBackColor());
    canvas.FillRect(FInnerRect);
}

bool TZRKBaseEdit::RepaintOnFocusChange() {
    return IsThemed() && Flat();
}

// Streaming sets the bevel and options after construction, and CanFlush refused changes while
// loading, so the rectangles and layout are refreshed here.
void TZRKBaseEdit::Loaded() {
    TZRKCustomBevelPanel::Loaded();
    UpdateRects();
    FCore.EditChanged(C::euTextLayout);
}

// With FGetFocusOnMouseAbove the edit takes focus on hover; otherwise a themed flat edit repaints
// to show its hover look.
void TZRKBaseEdit::DoMouseEnter() {
    TZRKCustomBevelPanel::DoMouseEnter();
    if (HasState(TComponentStateFlag::csDesigning)) return;
    if (FGetFocusOnMouseAbove && Enabled() && CanFocus())
        SetFocus();
    else if (IsThemed() && Flat())
        Invalidate();
}

void TZRKBaseEdit::DoMouseExit() {
    TZRKCustomBevelPanel::DoMouseExit();
    if (IsThemed() && Flat()) Invalidate();
}

// ecNormal returns the text unchanged; eoUserLocale selects the Ansi case functions in place of
// UpperCase and LowerCase.
String TZRKBaseEdit::ConvertCase(StringView s) const {
    String r(s);
    bool locale = FOptions.Contains(TZRKEditOption::eoUserLocale);
    if (FCharCase == TEditCharCase::ecUpperCase)
        r = locale ? AnsiUpperCase(s) : UpperCase(s);
    else if (FCharCase == TEditCharCase::ecLowerCase)
        r = locale ? AnsiLowerCase(s) : LowerCase(s);
    return r;
}

// ---- commands ------------------------------------------------------------------------------

void TZRKBaseEdit::SelectAll() {
    TEditBatch batch(FCore);
    FCore.SelectAll();
}

void TZRKBaseEdit::Clear() {
    FCore.Clear();
}

void TZRKBaseEdit::ClearSelection() {
    FCore.ClearSelection();
}

void TZRKBaseEdit::SelectCurrentWord() {
    FCore.SelectCurrentWord();
}

// Answers true here. Copy, cut, the default menu and the composition preview all ask this method,
// so a class that answers false blocks all four.
bool TZRKBaseEdit::CanCopyText() const {
    return true;
}

// Needs eoAllowCopy, CanCopyText and a non-empty selection; an empty selected string leaves the
// clipboard untouched.
void TZRKBaseEdit::CopyToClipboard() {
    if (!FOptions.Contains(TZRKEditOption::eoAllowCopy) || !CanCopyText() || SelLength() <= 0) return;
    String s = SelText();
    if (!s.empty()) Clipboard().SetAsText(s);
}

// The text is removed only after it has been placed on the clipboard.
void TZRKBaseEdit::CutToClipboard() {
    if (!FOptions.Contains(TZRKEditOption::eoAllowCut) || !CanCopyText() || SelLength() <= 0) return;
    String s = SelText();
    if (s.empty()) return;
    Clipboard().SetAsText(s);
    ClearSelection();
}

void TZRKBaseEdit::PasteFromClipboard() {
    if (!FOptions.Contains(TZRKEditOption::eoAllowPaste)) return;
    FCore.PasteText(Clipboard().AsText());
}

// ---- keys ----------------------------------------------------------------------------------

void TZRKBaseEdit::KeyDown(Word& key, TShiftState shift) {
    TZRKCustomBevelPanel::KeyDown(key, shift);
    SetModifiers(shift);
    if (key != 0) KeyCommand(key, shift);
}

void TZRKBaseEdit::KeyUp(Word& key, TShiftState shift) {
    TZRKCustomBevelPanel::KeyUp(key, shift);
    SetModifiers(shift);
}

// Positions are 1-based: 1 is before the first unit and GetLength()+1 is after the last. The
// modifiers come from the shared mode that KeyDown has just set.
void TZRKBaseEdit::KeyCommand(Word& key, TShiftState) {
    if (!Enabled()) return;
    TEditBatch batch(FCore);
    const TZRKEditModes mode = EditModes();
    const bool ctrl = mode.Contains(M::emCtrl), alt = mode.Contains(M::emAlt),
               shifted = mode.Contains(M::emShift);
    const bool letterCtrl = ctrl && !alt;
    switch (key) {
    case VK_BACK:
        if (!FEnableKeyInput || ReadOnly() || SelStart() < 1) break;
        if (SelLength() == 0 && CurrentChar() <= 1) break;
        // The unit before the caret becomes the selection and is removed. With the caret at 5 and
        // nothing selected, SelStart goes to PrevCharPos(5), say 4, and the length becomes 0+5-4 =
        // 1. While auto-completion is active, the suggested tail stays in the selection and goes
        // as well.
        if (SelLength() == 0 || AutoCompleteActive()) {
            FCore.SetSelStart(FCore.PrevCharPos(CurrentChar()));
            FCore.SetSelLength(SelLength() + CurrentChar() - SelStart());
        }
        ClearSelection();
        break;
    case VK_RETURN:
        // With FTabEnter, Enter moves focus to the next dialog control; Ctrl+Enter does not.
        if (FTabEnter && !ctrl)
            if (TCustomForm* form = GetParentForm(this)) form->Perform(WM_NEXTDLGCTL, 0, 0);
        break;
    case VK_ESCAPE:
        if (FCore.UserSelect()) FCore.SetSelLength(0);
        break;
    case VK_END:
        if (ctrl)
            FCore.SetCurrentChar(GetLength() + 1);
        else
            FCore.GotoParaEnd();
        break;
    case VK_HOME:
        if (ctrl)
            FCore.SetCurrentChar(1);
        else
            FCore.GotoParaStart();
        break;
    case VK_LEFT:
        // At the start of the text Left moves nothing; without Shift it only collapses the
        // selection.
        if (CurrentChar() <= 1) {
            if (!shifted) FCore.SetSelLength(0);
            break;
        }
        FCore.SetCurrentChar(FCore.PrevCharPos(CurrentChar()));
        if (ctrl) FCore.GotoPrevWord();
        break;
    case VK_RIGHT:
        // A unit exists after the caret only while CurrentChar is at most GetLength().
        if (CurrentChar() <= GetLength()) {
            FCore.SetCurrentChar(FCore.NextCharPos(CurrentChar()));
            if (ctrl) FCore.GotoNextWord();
        } else if (!shifted) {
            FCore.SetSelLength(0);
        }
        break;
    case VK_INSERT:
        // Shift+Insert pastes, Ctrl+Insert copies, plain Insert toggles insert and overwrite for
        // every edit at once, and Alt+Insert does nothing.
        if (shifted) {
            if (FEnableKeyInput) PasteFromClipboard();
        } else if (ctrl) {
            CopyToClipboard();
        } else if (!alt) {
            TZRKEditModes m = mode;
            m.Contains(M::emInsert) ? m.Exclude(M::emInsert) : m.Include(M::emInsert);
            ZRKApplication()->SetEditMode(m);
        }
        break;
    case VK_DELETE:
        if (!FEnableKeyInput) break;
        if (shifted) {
            CutToClipboard();
        } else if (!ReadOnly() && GetLength() > 0) {
            // With no selection, Delete selects one unit forward and removes it.
            if (SelLength() == 0) FCore.SetSelLength(1);
            ClearSelection();
        }
        break;
    // Ctrl together with Alt is not a letter shortcut, so those combinations are left alone.
    // Setting the key to 0 marks the shortcut handled.
    case 'A':
        if (letterCtrl) {
            SelectAll();
            key = 0;
        }
        break;
    case 'C':
        if (letterCtrl) {
            CopyToClipboard();
            key = 0;
        }
        break;
    case 'V':
        if (letterCtrl) {
            if (FEnableKeyInput) PasteFromClipboard();
            key = 0;
        }
        break;
    case 'X':
        if (letterCtrl) {
            if (FEnableKeyInput) CutToClipboard();
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TZRKBaseEdit::DoChar(WideChar ch) {
    String s(1, ch);
    FCore.TypeText(ConvertCase(s));
}

// Control characters below 32 are handled as keys in KeyCommand. A high half waits in
// FHighSurrogate. A low half without a stored high half is typed on its own, and a stored high
// half followed by anything else is dropped.
void TZRKBaseEdit::WMChar(TMessage& m) {
    if (!FEnableKeyInput) return;
    WideChar ch = WideChar(m.WParam);
    if (ch < 32) return; // Backspace, Tab, Enter and Escape are keys
    TEditBatch batch(FCore);
    // The halves of a pair arrive one by one and go in together.
    if (IsHighSurrogate(ch)) {
        FHighSurrogate = ch;
        return;
    }
    if (IsLowSurrogate(ch) && FHighSurrogate) {
        // The joined pair goes to the core as is, without ConvertCase.
        String pair{FHighSurrogate, ch};
        FHighSurrogate = 0;
        FCore.TypeText(pair);
        return;
    }
    FHighSurrogate = 0;
    DoChar(ch);
}

// The composition window is placed at the caret and bounded by the text area before the base
// handler runs.
void TZRKBaseEdit::WMImeStartComposition(TMessage& m) {
    if (HandleAllocated()) {
        ImmSetCompositionFont(Handle(), EffectiveFont());
        TCompositionForm form;
        form.Style = CFS_POINT;
        int x = 0, y = 0;
        bool scrolled = false, redraw = false;
        GetCaretPoint(x, y, scrolled, redraw);
        form.CurrentPos = {x, y};
        form.Area = FTextRect;
        ImmSetCompositionWindow(Handle(), form);
    }
    TZRKCustomBevelPanel::WndProc(m);
}

// The result string is cut at its first zero unit and typed with case conversion. When key input
// is off or the edit is read-only, the string is dropped but the message still counts as handled.
void TZRKBaseEdit::WMImeComposition(TMessage& m) {
    if (m.LParam & GCS_RESULTSTR) {
        FComposition.clear();
        if (FEnableKeyInput && !ReadOnly()) {
            String s = ImmGetCompositionString(GCS_RESULTSTR);
            if (size_t z = s.find(char16_t(0)); z != String::npos) s.resize(z);
            TEditBatch batch(FCore);
            FCore.TypeText(ConvertCase(s));
            RepaintContent();
        }
        m.Result = 0;
        return;
    }
    if (m.LParam & GCS_COMPSTR) {
        // A password never shows what is being composed.
        FComposition = CanCopyText() ? ImmGetCompositionString(GCS_COMPSTR) : String();
        RepaintContent();
        m.Result = 0;
        return;
    }
    TZRKCustomBevelPanel::WndProc(m);
}

// ---- focus ---------------------------------------------------------------------------------

void TZRKBaseEdit::WMSetFocus(TMessage& m) {
    TZRKCustomBevelPanel::WndProc(m);
    RefreshModifiers();
    TEditBatch batch(FCore);
    UpdateRects();
    RebuildCaret();
    FCaret->Enable();
    if (HasCueBanner() || (Flat() && IsThemed())) RepaintContent();
    if (!KeepsSelectionOnFocusChange()) {
        FNoSelection = false;
        RepaintContent();
        if (FAutoSelect && !FFocusFromClick) SelectAll();
    }
    FCore.EditChanged(C::euCursorAppearance);
}

// A waiting surrogate half and any composition are discarded so they cannot carry over into the
// next focus.
void TZRKBaseEdit::WMKillFocus(TMessage& m) {
    TEditBatch batch(FCore);
    if (FHideSelection && SelLength() > 0) {
        FNoSelection = true;
        RepaintContent();
    }
    FHighSurrogate = 0;
    FComposition.clear();
    TZRKCustomBevelPanel::WndProc(m);
    if (RepaintOnFocusChange()) RepaintContent();
    FCaret->Disable();
}

// ---- mouse ---------------------------------------------------------------------------------

void TZRKBaseEdit::PlaceCaretFromMouse() {
    FCore.SetCurrentChar(CharFromPoint(FMousePos));
}

// A single click strictly inside the selection starts a text drag; otherwise the caret moves to
// the click, and a double-click then selects the word. The 200 ms repeating timer keeps extending
// the selection toward the mouse while the button is held, and CountClick afterwards checks for a
// third click.
void TZRKBaseEdit::WMLButtonDown(TMessage& m) {
    RefreshModifiers();
    if (Enabled()) {
        FMousePos = {GetXLParam(m.LParam), GetYLParam(m.LParam)};
        FLeftButtonPressed = true;
        if (!Focused() && CanFocus()) {
            FFocusFromClick = true;
            SetFocus();
            FFocusFromClick = false;
        }
        int a = CharFromPoint(FMousePos);
        if (m.Msg == WM_LBUTTONDOWN && FDraggingAllowed && FCore.UserSelect() && !FDragging &&
            SelLength() > 0 && SelStart() < a && a < SelStart() + SelLength()) {
            FSavedCursor = Cursor();
            SetCursor(crDrag);
            FDragging = true;
            FCore.SetDragging(true);
        }
        FCore.SetCurrentChar(a);
        if (m.Msg == WM_LBUTTONDBLCLK && FCore.UserSelect()) SelectCurrentWord();
        FTimer = std::make_unique<TZRKTimer>(200, TNotifyEvent(this, &TZRKBaseEdit::SelTimerTick), true,
                                             FUseGlobalTimer);
    }
    TZRKCustomBevelPanel::WndProc(m);
    CountClick({GetXLParam(m.LParam), GetYLParam(m.LParam)});
}

// Selection mode is turned on only while a selection exists and the user may select; otherwise a
// tick just moves the caret to the last mouse point.
void TZRKBaseEdit::SelTimerTick(TObject*) {
    if (!HandleAllocated() || !FLeftButtonPressed) return;
    FCore.SetSelMode(SelLength() > 0 && FCore.UserSelect());
    PlaceCaretFromMouse();
    FCore.SetSelMode(false);
}

void TZRKBaseEdit::StopSelTimer() {
    FTimer.reset();
}

// While the mouse is captured with the left button held, each move drags the caret in selection
// mode, so the selection follows the pointer.
void TZRKBaseEdit::WMMouseMove(TMessage& m) {
    if (MouseCapture() && FLeftButtonPressed) {
        RefreshModifiers();
        FMousePos = {GetXLParam(m.LParam), GetYLParam(m.LParam)};
        FCore.SetSelMode(FCore.UserSelect());
        FCore.SetCurrentChar(CharFromPoint(FMousePos));
        FCore.SetSelMode(false);
    }
    TZRKCustomBevelPanel::WndProc(m);
}

void TZRKBaseEdit::WMLButtonUp(TMessage& m) {
    // The timer is stopped first so no tick moves the caret after the release.
    StopSelTimer();
    FLeftButtonPressed = false;
    if (FDragging) EndTextDrag();
    TZRKCustomBevelPanel::WndProc(m);
}

// Moves the selected block to the drop point. The drop position is shifted by the removed length
// when it lay after the block: in "abcdef" with "bc" selected (start 2, length 2) and a drop at 6,
// deletion leaves "adef" and the drop becomes 4, still before "f".
void TZRKBaseEdit::EndTextDrag() {
    SetCursor(FSavedCursor);
    FDragging = false;
    FCore.SetDragging(false);
    TEditBatch batch(FCore);
    int d = CurrentChar();
    const int s = SelStart(), l = SelLength();
    // A drop inside or at the edge of the selection moves nothing and only collapses the selection
    // at the caret.
    if (d >= s && d <= s + l) {
        FCore.SetSelLength(0);
        FCore.SetSelStart(CurrentChar());
        return;
    }
    String t = SelText();
    // A trailing carriage return is left behind and not moved with the block.
    if (!t.empty() && t.back() == CR) {
        FCore.SetSelLength(l - 1);
        t = SelText();
    }
    if (!CanEdit(t)) {
        // The text could not go back in anywhere: nothing moves.
        FCore.SetSelLength(0);
        FCore.SetSelStart(CurrentChar());
        return;
    }
    // The text and undo depth are recorded so a failed insert can be rolled back to this point.
    const String before = Text();
    const int steps = FCore.UndoCount();
    ClearSelection();
    if (SelStart() < d) d -= int(t.size());
    // A drop just after a line feed steps back one unit.
    if (d >= 1 && d <= GetLength() && Text()[size_t(d - 1)] == LF) --d;
    FCore.SetCurrentChar(d);
    FCore.PasteText(t);
    if (Text().size() != before.size()) {
        // The insert was refused or changed: the moved text must not be lost.
        while (FCore.UndoCount() > steps && FCore.Undo()) {
        }
        return;
    }
    FCore.SetCurrentChar(d);
}

// Time is measured from the last click and distance from the first, both with unsigned tick
// arithmetic. Clicks at 1000, 1200 and 1400 ms with a 500 ms timeout count 1, then 2, and the
// third selects all. The count and time are then reset, so a fourth click starts a new series.
void TZRKBaseEdit::CountClick(TPoint p) {
    const Cardinal now = GetTickCount();
    if (now - FLastClickTime > FDoubleClickTimeout || std::abs(p.X - FFirstClickX) > FDoubleClickCX ||
        std::abs(p.Y - FFirstClickY) > FDoubleClickCY) {
        FClickCount = 1;
        FLastClickTime = now;
        FFirstClickX = p.X;
        FFirstClickY = p.Y;
        return;
    }
    if (FClickCount < 2) {
        ++FClickCount;
        FLastClickTime = now;
        return;
    }
    // A drag started by one of these clicks is cancelled, so releasing the button does not move
    // text.
    if (FDragging) {
        SetCursor(FSavedCursor);
        FDragging = false;
        FCore.SetDragging(false);
    }
    SelectAll();
    FClickCount = 0;
    FLastClickTime = 0;
}

// The caret moves to the click point before any context menu opens.
void TZRKBaseEdit::WMRButtonDown(TMessage& m) {
    RefreshModifiers();
    if (Enabled()) {
        FMousePos = {GetXLParam(m.LParam), GetYLParam(m.LParam)};
        if (!Focused() && CanFocus()) SetFocus();
        FCore.SetCurrentChar(CharFromPoint(FMousePos));
    }
    TZRKCustomBevelPanel::WndProc(m);
}

// The size change alters every rectangle, so the scroll bars, caret and text are all flagged for
// the next flush.
void TZRKBaseEdit::WMSize(TMessage& m) {
    TZRKCustomBevelPanel::WndProc(m);
    UpdateRects();
    FCore.EditChanged({C::euScrbarShowing, C::euCursorAppearance, C::euTextAppearance});
}

// ---- context menu --------------------------------------------------------------------------

void TZRKBaseEdit::WMContextMenu(TMessage& m) {
    // The flag tells GetPopupMenu that the request comes from this message; only then may the
    // default menu be built.
    FInWMCtxMenu = true;
    TZRKCustomBevelPanel::WndProc(m);
    FInWMCtxMenu = false;
}

void TZRKBaseEdit::DoContextPopup(TPoint mousePos, bool& handled) {
    TZRKCustomBevelPanel::DoContextPopup(mousePos, handled);
    if (handled || PopupMenu()) return;
    TPopupMenu* menu = GetPopupMenu();
    if (!menu) return;
    // A point of -1,-1 comes from the keyboard, so the menu opens at the centre of the control.
    TPoint screen = mousePos.X == -1 && mousePos.Y == -1 ? ClientToScreen({Width() / 2, Height() / 2})
                                                         : ClientToScreen(mousePos);
    menu->SetPopupComponent(this);
    menu->Popup(screen.X, screen.Y);
    handled = true;
}

TPopupMenu* TZRKBaseEdit::GetPopupMenu() {
    // An assigned popup menu always wins. The built-in menu is offered only when nothing is
    // assigned, the request came from WM_CONTEXTMENU and eoSuppressDefaultMenu is off.
    if (auto* assigned = dynamic_cast<TPopupMenu*>(PopupMenu())) return assigned;
    if (!FInWMCtxMenu || FOptions.Contains(TZRKEditOption::eoSuppressDefaultMenu)) return nullptr;
    BuildDefaultMenu();
    return FDefPopupMenu->Items()->Count() > 0 ? FDefPopupMenu : nullptr;
}

// The menu is owned by the edit and created once, but its items are rebuilt on every request so
// their enabled states match the current selection, read-only state and clipboard.
void TZRKBaseEdit::BuildDefaultMenu() {
    if (!FDefPopupMenu) FDefPopupMenu = new TPopupMenu(this);
    TMenuItem* root = FDefPopupMenu->Items();
    root->Clear();
    const bool sel = SelLength() > 0, ro = ReadOnly();
    root->AddItem(u"&Undo", TNotifyEvent(this, &TZRKBaseEdit::MenuUndo))->SetEnabled(CanUndo());
    root->AddItem(u"-");
    if (FOptions.Contains(TZRKEditOption::eoAllowCut))
        root->AddItem(u"&Cut", TNotifyEvent(this, &TZRKBaseEdit::MenuCut))
            ->SetEnabled(sel && !ro && CanCopyText());
    if (FOptions.Contains(TZRKEditOption::eoAllowCopy))
        root->AddItem(u"&Copy", TNotifyEvent(this, &TZRKBaseEdit::MenuCopy))
            ->SetEnabled(sel && CanCopyText());
    if (FOptions.Contains(TZRKEditOption::eoAllowPaste))
        root->AddItem(u"&Paste", TNotifyEvent(this, &TZRKBaseEdit::MenuPaste))
            ->SetEnabled(!ro && (Clipboard().HasFormat(CF_TEXT) || Clipboard().HasFormat(CF_UNICODETEXT)));
    root->AddItem(u"&Delete", TNotifyEvent(this, &TZRKBaseEdit::MenuDelete))->SetEnabled(sel);
    root->AddItem(u"-");
    root->AddItem(u"Select all", TNotifyEvent(this, &TZRKBaseEdit::MenuSelectAll))
        ->SetEnabled(GetLength() > 0);
}

void TZRKBaseEdit::MenuUndo(TObject*) {
    Undo();
}
void TZRKBaseEdit::MenuCut(TObject*) {
    CutToClipboard();
}
void TZRKBaseEdit::MenuCopy(TObject*) {
    CopyToClipboard();
}
void TZRKBaseEdit::MenuPaste(TObject*) {
    PasteFromClipboard();
}
void TZRKBaseEdit::MenuDelete(TObject*) {
    ClearSelection();
}
void TZRKBaseEdit::MenuSelectAll(TObject*) {
    SelectAll();
}

// ---- search --------------------------------------------------------------------------------

bool TZRKBaseEdit::AskRestart(bool atBottom) {
    // atBottom is true for a downward search, which has reached the end of the text.
    const String q = atBottom ? u"At bottom ... restart from top?" : u"At top ... restart from bottom?";
    return MessageDlg(q, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0, u"Search") ==
           mrYes;
}

// The All button is offered only when all is off. Closing the dialog counts as Cancel.
TZRKReplaceAnswer TZRKBaseEdit::AskReplace(bool offerAll) {
    std::vector<TMsgDlgBtn> b{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
    if (offerAll) b.push_back(TMsgDlgBtn::mbAll);
    switch (MessageDlg(u"Replace?", TMsgDlgType::mtConfirmation, b, 0, u"Replace")) {
    case mrYes:
        return TZRKReplaceAnswer::raYes;
    case mrNo:
        return TZRKReplaceAnswer::raNo;
    case mrAll:
        return TZRKReplaceAnswer::raAll;
    default:
        return TZRKReplaceAnswer::raCancel;
    }
}

// start is 1-based, so the unit before the hit is t[start-2] and the one after it is t[end-1]. In
// "a cat dog" a hit for "cat" at 3 checks t[1] and t[5], both spaces. A hit touching either end of
// the text passes on that side.
bool TZRKBaseEdit::WholeWordAt(int start, int length) const {
    const String& t = Text();
    const int end = start + length; // the position after the hit
    if (start > 1 && !FCore.IsDelimiter(t[size_t(start - 2)])) return false;
    if (end <= GetLength() && !FCore.IsDelimiter(t[size_t(end - 1)])) return false;
    return true;
}

bool TZRKBaseEdit::Search(StringView s, TZRKSearchStart from, bool caseSensitive, bool wholeWords,
                          TZRKSearchDirection direction) {
    return SearchOnce(s, from, caseSensitive, wholeWords, direction);
}

// Case folding is done by AsciiUpper. Downward, the scan starts at the caret's unit; upward, the
// last unit checked is the one before the caret. With 10 units, a 3-unit pattern and the caret at
// 6 searching up, the edge is 5 and the first start tried is 3. FFoundAtPos stays 0 when nothing
// matches.
bool TZRKBaseEdit::SearchOnce(StringView s, TZRKSearchStart from, bool caseSensitive, bool wholeWords,
                              TZRKSearchDirection direction) {
    FFoundAtPos = 0;
    const int n = GetLength(), len = int(s.size());
    if (n == 0 || len == 0) return false;
    FSearching = true;
    const String& t = Text();
    auto same = [&](int start) {
        for (int i = 0; i < len; ++i) {
            char16_t a = t[size_t(start - 1 + i)], b = s[size_t(i)];
            if (!caseSensitive) a = AsciiUpper(a), b = AsciiUpper(b);
            if (a != b) return false;
        }
        return !wholeWords || WholeWordAt(start, len);
    };
    const bool down = direction == TZRKSearchDirection::sdDown;
    // down: the first unit looked at; up: the last one.  From the caret that is the unit
    // after it (down) or before it (up); past the end there is nothing left to look at.
    int edge = from == TZRKSearchStart::stTop      ? 1
               : from == TZRKSearchStart::stBottom ? n
                                                   : CurrentChar() - (down ? 0 : 1);
    int found = 0;
    for (bool restarted = false;;) {
        if (down) {
            for (int a = std::max(edge, 1); a + len - 1 <= n && !found; ++a)
                if (same(a)) found = a;
        } else {
            for (int a = std::min(edge, n) - len + 1; a >= 1 && !found; --a)
                if (same(a)) found = a;
        }
        // After one wrap the whole text has been looked at.
        if (found || restarted || !FAskForLoop || !AskRestart(down)) break;
        restarted = true;
        edge = down ? 1 : n;
    }
    if (found) {
        TEditBatch batch(FCore);
        FCore.SetCurrentChar(found);
        // After a hit the caret sits after it when searching down and before it when searching up,
        // so the next search continues past it.
        FCore.SetCurrentChar(down ? found + len : found);
        FFoundAtPos = found;
        FCore.SetSelStart(found);
        FCore.SetSelLength(len);
    }
    FSearching = false;
    return found != 0;
}

bool TZRKBaseEdit::SearchAndReplace(StringView s, StringView r, TZRKSearchStart from, bool caseSensitive,
                                    bool wholeWords, TZRKSearchDirection direction, bool ask, bool all) {
    bool replaced = false;
    const bool down = direction == TZRKSearchDirection::sdDown;
    // No text holds more hits than units: a bound against a replacement found again.
    for (int hits = 0, bound = GetLength() + 1; hits < bound; ++hits) {
        // Only the first search uses the requested start; each later one continues from the caret.
        if (!SearchOnce(s, hits == 0 ? from : TZRKSearchStart::stCursor, caseSensitive, wholeWords,
                        direction))
            break;
        const int start = FFoundAtPos;
        bool doIt = true;
        if (ask) {
            switch (AskReplace(!all)) {
            case TZRKReplaceAnswer::raCancel:
                return false;
            case TZRKReplaceAnswer::raNo:
                doIt = false;
                break;
            case TZRKReplaceAnswer::raAll:
                all = true;
                doIt = false;
                break;
            case TZRKReplaceAnswer::raYes:
                break;
            }
        }
        if (doIt) {
            TEditBatch batch(FCore);
            FCore.PasteText(r);
            replaced = true;
            // Go on past what was put in, so the replacement is never found again.
            FCore.SetCurrentChar(down ? start + int(r.size()) : start);
        }
        if (!all) break;
        // The selection is collapsed before the next search so the hit just handled is not
        // selected again.
        FCore.SetSelLength(0);
    }
    return replaced;
}

// ---- messages ------------------------------------------------------------------------------

void TZRKBaseEdit::WMSetText(TMessage& m) {
    // A zero parameter sets empty text. The result 1 reports success.
    SetText(m.LParam ? StringView(Ptr<const char16_t>(m.LParam)) : StringView());
    m.Result = 1;
}

// Copies at most size-1 units and always ends with a zero: with size 5 and text "abcdefg" the
// buffer gets "abcd" and the result is 4.
void TZRKBaseEdit::WMGetText(TMessage& m) {
    if (m.Msg == WM_GETTEXTLENGTH) {
        m.Result = LRESULT(GetLength());
        return;
    }
    auto* buf = Ptr<char16_t>(m.LParam);
    const int size = int(m.WParam);
    if (!buf || size <= 0) {
        m.Result = 0;
        return;
    }
    const int n = std::min(GetLength(), size - 1);
    std::copy_n(Text().data(), n, buf);
    buf[n] = 0;
    m.Result = n;
}

// Cut and paste respect FEnableKeyInput; copy and clear do not check it.
void TZRKBaseEdit::ClipboardMessage(TMessage& m) {
    switch (m.Msg) {
    case WM_COPY:
        CopyToClipboard();
        break;
    case WM_CUT:
        if (FEnableKeyInput) CutToClipboard();
        break;
    case WM_PASTE:
        if (FEnableKeyInput) PasteFromClipboard();
        break;
    default: // WM_CLEAR
        ClearSelection();
        break;
    }
    m.Result = 0;
}

// Message positions are 0-based and the edit's are 1-based. For GETSEL with SelStart 3 and length
// 2 the bounds are 2 and 4, packed as 0x00040002. For SETSEL with (5,2) on ten units, the caret
// goes to 6 and then, in selection mode, to 3, selecting backwards.
void TZRKBaseEdit::EditMessage(TMessage& m) {
    m.Result = 0;
    switch (m.Msg) {
    case EM_GETSEL: {
        const auto a = std::uint32_t(SelStart() - 1), b = std::uint32_t(SelStart() + SelLength() - 1);
        if (auto* p = Ptr<std::uint32_t>(m.WParam)) *p = a;
        if (auto* p = Ptr<std::uint32_t>(m.LParam)) *p = b;
        m.Result = LRESULT((a & 0xFFFF) | ((b & 0xFFFF) << 16));
        break;
    }
    case EM_SETSEL: {
        // -1 as start drops the selection; a negative end (or one past the text) means the
        // end; the caret goes to the end given, so a start above the end selects backwards.
        const int start = int(std::int32_t(std::uint32_t(m.WParam)));
        int end = int(std::int32_t(std::uint32_t(m.LParam)));
        TEditBatch batch(FCore);
        if (start == -1) {
            FCore.SetSelLength(0);
            break;
        }
        const int n = GetLength();
        if (end < 0 || end > n) end = n;
        const int a = std::clamp(start, 0, n);
        FCore.SetSelLength(0);
        FCore.SetCurrentChar(a + 1);
        FCore.SetSelMode(true);
        FCore.SetCurrentChar(end + 1);
        FCore.SetSelMode(false);
        break;
    }
    case EM_GETRECT:
        if (auto* r = Ptr<TRect>(m.LParam)) *r = FTextRect;
        break;
    case EM_GETMODIFY:
        m.Result = Modified() ? 1 : 0;
        break;
    case EM_SETMODIFY:
        SetModified(m.WParam != 0);
        break;
    case EM_GETLINECOUNT:
        // The edit has a single line, so the line count is always 1 and the line length is the
        // whole text.
        m.Result = 1;
        break;
    case EM_LINELENGTH:
        m.Result = GetLength();
        break;
    case EM_REPLACESEL:
        if (auto* s = Ptr<const char16_t>(m.LParam)) {
            FCore.PasteText(StringView(s));
            // A WParam of zero means the replacement cannot be undone, so the undo history is
            // cleared.
            if (m.WParam == 0) ClearUndo();
        }
        break;
    case EM_GETLINE: {
        // The first unit of the buffer holds its capacity; nothing beyond it is written and
        // no terminating zero is added.
        auto* buf = Ptr<char16_t>(m.LParam);
        if (!buf) break;
        const int n = std::min(GetLength(), int(std::uint16_t(buf[0])));
        std::copy_n(Text().data(), n, buf);
        m.Result = n;
        break;
    }
    case EM_LIMITTEXT:
        SetMaxLength(int(m.WParam));
        break;
    case EM_GETLIMITTEXT:
        m.Result = MaxLength();
        break;
    case EM_CANUNDO:
        m.Result = CanUndo() ? 1 : 0;
        break;
    case EM_UNDO:
        Undo();
        // The result tells whether further undo steps remain.
        m.Result = CanUndo() ? 1 : 0;
        break;
    case EM_EMPTYUNDOBUFFER:
        FCore.EmptyUndoBuffer();
        break;
    case EM_SETREADONLY:
        SetReadOnly(m.WParam != 0);
        m.Result = 1;
        break;
    case EM_POSFROMCHAR:
        // The character index arrives 0-based and is converted before PosFromChar fills the point.
        if (auto* p = Ptr<TPoint>(m.WParam)) PosFromChar(int(m.LParam) + 1, p->X, p->Y);
        break;
    default: // the line, handle, margin and scroll messages mean nothing here
        break;
    }
}

// WM_GETDLGCODE adds arrows and characters so dialog navigation does not take them. Background
// erasing is answered without drawing because Paint fills the background itself. Every message
// from EM_GETSEL to EM_CHARFROMPOS goes to EditMessage; the rest reach the base panel.
void TZRKBaseEdit::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_CHAR:
        return WMChar(m);
    case WM_IME_STARTCOMPOSITION:
        return WMImeStartComposition(m);
    case WM_IME_COMPOSITION:
        return WMImeComposition(m);
    case WM_IME_ENDCOMPOSITION:
        // The composition preview is dropped, and the message then continues to the base handler.
        FComposition.clear();
        RepaintContent();
        break;
    case WM_GETDLGCODE:
        TZRKCustomBevelPanel::WndProc(m);
        m.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case WM_SETFOCUS:
        return WMSetFocus(m);
    case WM_KILLFOCUS:
        return WMKillFocus(m);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return WMLButtonDown(m);
    case WM_LBUTTONUP:
        return WMLButtonUp(m);
    case WM_RBUTTONDOWN:
        return WMRButtonDown(m);
    case WM_MOUSEMOVE:
        return WMMouseMove(m);
    case WM_SIZE:
        return WMSize(m);
    case WM_CONTEXTMENU:
        return WMContextMenu(m);
    case WM_SETTEXT:
        return WMSetText(m);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return WMGetText(m);
    case WM_ERASEBKGND:
        m.Result = 1;
        return;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        return ClipboardMessage(m);
    case CM_FONTCHANGED:
        TZRKCustomBevelPanel::WndProc(m);
        FCore.EditChanged(C::euTextLayout);
        // A new font changes the row height, so a focused edit rebuilds its caret at once.
        if (HandleAllocated() && Focused()) {
            RebuildCaret();
            FCaret->Enable();
        }
        return;
    case CM_ENABLEDCHANGED:
        TZRKCustomBevelPanel::WndProc(m);
        RepaintContent();
        return;
    default:
        if (m.Msg >= EM_GETSEL && m.Msg <= EM_CHARFROMPOS) return EditMessage(m);
        break;
    }
    TZRKCustomBevelPanel::WndProc(m);
}

} // namespace zrk
