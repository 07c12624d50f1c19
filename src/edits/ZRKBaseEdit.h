// SPDX-License-Identifier: MIT
// The family's single-line edit as a window: a bevel panel that owns a TZRKEditCore (the
// text, caret, selection, batching and undo) and serves as its host, plus everything that
// drives it: keys through the key command handler, characters and input-method results,
// the clipboard, search and replace, the mouse (caret placement, selecting, moving selected
// text by dragging, double and triple clicks, the selection timer), focus, the default
// context menu and the edit-control messages.  Drawing and hit testing are left to
// TZRKCustomEdit (CharFromPoint, PosFromChar, GetCaretPoint, PaintText).
//
// The modifier keys of the last key or mouse event live in the process-wide edit mode of
// the application object, as does the insert/overwrite state shared by all edits.
#pragma once

#include "bases/ZRKFaceState.h"
#include "bases/ZRKPanel.h"
#include "edits/ZRKEditCore.h"
#include "services/ZRKApplication.h"

#include <memory>

namespace zrk {

class TZRK3DCaption;
class TZRKCaret;
class TZRKTimer;
class TPopupMenu;

enum class TZRKEditOption {
    eoNarrowHeight,
    eoSuppressDefaultMenu,
    eoUserLocale,
    eoAllowCopy,
    eoAllowCut,
    eoAllowPaste
};
using TZRKEditOptions = TSet<TZRKEditOption>;
enum class TZRKSearchStart { stTop, stBottom, stCursor };
enum class TZRKSearchDirection { sdUp, sdDown };
// Answers of the replace question.
enum class TZRKReplaceAnswer { raYes, raNo, raCancel, raAll };

using TZRKTextChangeEvent = TEvent<TObject*, int>;
// (Sender, ErrorLevel) of a validation that failed.
using TZRKValidationErrorEvent = TEvent<TObject*, int>;

// A face controller reads Modified, ReadOnly and the error indication of the last
// validation, and hears when any of them changes.
class TZRKBaseEdit : public TZRKCustomBevelPanel, public IZRKEditCoreHost, public IZRKFaceControllerEditable {
    ZRK_CLASS(TZRKBaseEdit)
public:
    explicit TZRKBaseEdit(TComponent* owner);
    ~TZRKBaseEdit() override;

    TZRKEditCore& Core() noexcept { return FCore; }
    const TZRKEditCore& Core() const noexcept { return FCore; }

    // ---- text model ------------------------------------------------------------------------
    const String& Text() const noexcept { return FCore.Text(); }
    void SetText(StringView s);
    int GetLength() const noexcept { return FCore.Length(); }
    int SelStart() const noexcept { return FCore.SelStart(); }
    void SetSelStart(int v) { FCore.SetSelStart(v); }
    int SelLength() const noexcept { return FCore.SelLength(); }
    void SetSelLength(int v) { FCore.SetSelLength(v); }
    int CurrentChar() const noexcept { return FCore.CurrentChar(); }
    void SetCurrentChar(int v) { FCore.SetCurrentChar(v); }
    String SelText() const { return FCore.SelText(); }
    void SetSelText(StringView s) { FCore.TextReplace(s); }
    int MaxLength() const noexcept { return FCore.MaxLength(); }
    void SetMaxLength(int v) { FCore.SetMaxLength(v); }
    bool ReadOnly() const noexcept { return FCore.ReadOnly(); }
    void SetReadOnly(bool v);
    bool Modified() const noexcept { return FCore.Modified(); }
    void SetModified(bool v) { FCore.SetModified(v); }
    int FirstLine() const noexcept { return 1; }
    // A validator's answer: a level above 0 marks the text as in error (and raises
    // OnValidationError), 0 clears the mark.
    void RespondToError(int errorLevel);
    bool ErrorIndication() const noexcept { return FErrorIndication; }
    bool FaceModified() override { return Modified(); }
    bool FaceReadOnly() override { return ReadOnly(); }
    bool FaceError() override { return FErrorIndication; }
    // Batches the core's changes too; the outermost close flushes them.
    void BeginUpdate() noexcept;
    void EndUpdate(bool repaint = false) override;

    // ---- behaviour -------------------------------------------------------------------------
    TZRKEditOptions Options() const noexcept { return FOptions; }
    void SetOptions(TZRKEditOptions v) { FOptions = v; }
    TAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TAlignment v);
    TEditCharCase CharCase() const noexcept { return FCharCase; }
    void SetCharCase(TEditCharCase v) noexcept { FCharCase = v; }
    bool HideSelection() const noexcept { return FHideSelection; }
    void SetHideSelection(bool v);
    bool AutoSelect() const noexcept { return FAutoSelect; }
    void SetAutoSelect(bool v) noexcept { FAutoSelect = v; }
    bool AskForLoop() const noexcept { return FAskForLoop; }
    void SetAskForLoop(bool v) noexcept { FAskForLoop = v; }
    bool TabOnEnter() const noexcept { return FTabEnter; }
    void SetTabOnEnter(bool v) noexcept { FTabEnter = v; }
    bool EnableKeyInput() const noexcept { return FEnableKeyInput; }
    void SetEnableKeyInput(bool v) noexcept { FEnableKeyInput = v; }
    bool DraggingAllowed() const noexcept { return FDraggingAllowed; }
    void SetDraggingAllowed(bool v) noexcept { FDraggingAllowed = v; }
    bool FocusOnMouseAbove() const noexcept { return FGetFocusOnMouseAbove; }
    void SetFocusOnMouseAbove(bool v) noexcept { FGetFocusOnMouseAbove = v; }
    bool UseGlobalTimer() const noexcept { return FUseGlobalTimer; }
    void SetUseGlobalTimer(bool v) noexcept { FUseGlobalTimer = v; }
    bool ForceOverwriteMode() const noexcept { return FCore.ForceOverwriteMode(); }
    void SetForceOverwriteMode(bool v) noexcept { FCore.SetForceOverwriteMode(v); }
    const TZRKDelimiters& Delimiters() const noexcept { return FCore.Delimiters(); }
    void SetDelimiters(const TZRKDelimiters& d) noexcept { FCore.SetDelimiters(d); }
    TColor HighlightBack() const noexcept { return FHighBackColor; }
    void SetHighlightBack(TColor v);
    TColor HighlightText() const noexcept { return FHighTextColor; }
    void SetHighlightText(TColor v);
    TZRK3DCaption* Font3D() const noexcept { return FFont3D.get(); }
    void SetFont3D(TZRK3DCaption* v);
    TZRKCaret* Caret() const noexcept { return FCaret.get(); }
    void SetCaret(TZRKCaret* v);
    // The selection is not shown (before the first focus, or hidden while unfocused).
    bool NoSelection() const noexcept { return FNoSelection; }
    bool IsDragging() const noexcept { return FDragging; }
    // The input-method composition going on, shown at the caret.
    const String& CompositionText() const noexcept { return FComposition; }

    // ---- commands ----------------------------------------------------------------------------
    void SelectAll();
    virtual void Clear();
    void ClearSelection();
    virtual void SelectCurrentWord();
    void SelectLeftWord() { FCore.SelectLeftWord(); }
    void SelectRightWord() { FCore.SelectRightWord(); }
    void GotoParaStart() { FCore.GotoParaStart(); }
    void GotoParaEnd() { FCore.GotoParaEnd(); }
    void GotoNextWord() { FCore.GotoNextWord(); }
    void GotoPrevWord() { FCore.GotoPrevWord(); }
    String GetCurrentWord() const { return FCore.GetCurrentWord(); }
    int CountWords() const noexcept { return FCore.CountWords(); }
    void Replace(int start, int count, StringView s) { FCore.Replace(start, count, s); }
    void Upper(int start, int count) { FCore.Upper(start, count); }
    void Lower(int start, int count) { FCore.Lower(start, count); }
    String Cut(int start, int count) { return FCore.Cut(start, count); }
    String Copy(int start, int count) const { return FCore.Copy(start, count); }
    void Add(StringView s) { FCore.Add(s); }
    void Insert(int at, StringView s) { FCore.Insert(at, s); }
    void SetSelTextBuf(const char16_t* buffer) { FCore.SetSelTextBuf(buffer); }
    virtual int GetSelTextBuf(char16_t* buffer, int bufSize) const {
        return FCore.GetSelTextBuf(buffer, bufSize);
    }
    bool Undo() { return FCore.Undo(); }
    bool Redo() { return FCore.Redo(); }
    void ClearUndo() { FCore.ClearUndo(); }
    bool CanUndo() const noexcept { return FCore.CanUndo(); }

    void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();
    // Copy (and cut) may put the text on the clipboard: eoAllowCopy and eoAllowPaste, and
    // never for a password.
    virtual bool CanCopyText() const;

    // Finds s and selects it.  A search from the caret looks at the text after it (down) or
    // before it (up); the caret is left past the hit so the next one continues.  An empty s
    // finds nothing.
    bool Search(StringView s, TZRKSearchStart from, bool caseSensitive, bool wholeWords,
                TZRKSearchDirection direction);
    bool SearchAndReplace(StringView s, StringView r, TZRKSearchStart from, bool caseSensitive,
                          bool wholeWords, TZRKSearchDirection direction, bool ask, bool all);
    int FoundAtPos() const noexcept { return FFoundAtPos; }

    // The context menu: the assigned PopupMenu, else during a context-menu request the
    // default menu rebuilt (nullptr when suppressed or empty).
    TPopupMenu* GetPopupMenu();
    TPopupMenu* DefaultPopupMenu() const noexcept { return FDefPopupMenu; }

    // ---- events ------------------------------------------------------------------------------
    TZRKTextChangeEvent OnTextChangedAt;
    TNotifyEvent OnChange, OnModified, OnCursorPosChanged;
    TZRKValidationErrorEvent OnValidationError;

    void WndProc(TMessage& m) override;
    // The 3D text's tracing and shadow change the measurements.
    void SettingsChanged(TObject* sender) override;

    // ---- the display side, supplied by TZRKCustomEdit -----------------------------------------
    virtual int CharFromPoint(TPoint p) = 0;
    virtual void PosFromChar(int pos, int& x, int& y) = 0;
    virtual int RowHeight();
    const TRect& InnerRect() const noexcept { return FInnerRect; }
    const TRect& PaintRect() const noexcept { return FPaintRect; }
    const TRect& TextRect() const noexcept { return FTextRect; }

    // ---- the core's host ---------------------------------------------------------------------
    void ChangesPending(TZRKEditChanges changes, int pos) override;
    bool CanFlush() override;
    void FlushDisplay(TZRKEditChanges changes) override;
    void TextChangedAt(int pos) override;
    void ModifiedChanged() override;
    void CursorPosChanged() override;
    bool InsertMode() const override;
    bool ShiftDown() const override;
    void ReleaseShift() override;
    bool CanEdit(StringView s) override { return !ReadOnly(); }

protected:
    using TZRKCustomBevelPanel::PaintBackground;
    // Up and Down arrive here already turned into Left and Right.
    virtual void KeyCommand(Word& key, TShiftState shift);
    // A typed character after OnKeyPress (never below 32).
    virtual void DoChar(WideChar ch);
    virtual void ResetSelection() = 0;
    virtual void GetCaretPoint(int& x, int& y, bool& scrolled, bool& redraw) = 0;
    virtual void PaintText(TCanvas& canvas) = 0;
    virtual void PaintBackground(TCanvas& canvas);
    virtual void UpdateScrollBarVisibility(bool& changed) { changed = false; }
    virtual void UpdateScrollBarParams() {}
    virtual void DoChange();
    virtual void ValueText(String& s) { s = Text(); }
    virtual bool AutoCompleteActive() { return false; }
    virtual bool RepaintOnFocusChange();
    virtual bool HasCueBanner() { return false; }
    virtual bool KeepsSelectionOnFocusChange() { return false; }
    virtual void AdjustInnerRect(TRect& r);
    virtual void AdjustPaintRect(TRect& r) {}
    virtual void AdjustTextRect(TRect& r);
    // The wrap-around question of Search and the confirmation of SearchAndReplace; tests
    // and descendants may answer without a dialog.
    virtual bool AskRestart(bool atBottom);
    virtual TZRKReplaceAnswer AskReplace(bool offerAll);

    void UpdateRects();
    virtual void RebuildCaret();
    // Repaints background and text of the content area (now when a window exists).
    void RepaintContent();
    void Paint() override;
    void PaintContent(TCanvas& canvas, const TRect& area);
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void Loaded() override;
    void DoMouseEnter() override;
    void DoMouseExit() override;
    void DoContextPopup(TPoint mousePos, bool& handled) override;
    bool IsReadOnlyState() override { return ReadOnly(); }
    String ConvertCase(StringView s) const;

    TZRKEditCore FCore;
    std::unique_ptr<TZRKCaret> FCaret;
    std::unique_ptr<TZRK3DCaption> FFont3D;
    TRect FInnerRect, FPaintRect{-1, -1, -1, -1}, FTextRect;
    int FTextRectBorderY = 1;
    TZRKEditOptions FOptions{TZRKEditOption::eoAllowCopy, TZRKEditOption::eoAllowCut,
                             TZRKEditOption::eoAllowPaste};
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    TColor FHighTextColor = clHighlightText, FHighBackColor = clHighlight;
    int FRowHeight = -1;
    bool FNoSelection = true;
    bool FPainting = false;
    bool FIsEmpty = false;
    bool FErrorIndication = false;

private:
    // A flag the face controller reads changed.
    void EditStateChanged();
    // ---- message handlers ----
    void WMChar(TMessage& m);
    void WMImeStartComposition(TMessage& m);
    void WMImeComposition(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void WMLButtonDown(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMRButtonDown(TMessage& m);
    void WMMouseMove(TMessage& m);
    void WMSize(TMessage& m);
    void WMContextMenu(TMessage& m);
    void WMSetText(TMessage& m);
    void WMGetText(TMessage& m);
    void EditMessage(TMessage& m);
    void ClipboardMessage(TMessage& m);

    void RefreshModifiers();
    void SetModifiers(TShiftState shift);
    void PlaceCaretFromMouse();
    void SelTimerTick(TObject* sender);
    void StopSelTimer();
    void EndTextDrag();
    void CountClick(TPoint p);
    void BuildDefaultMenu();
    void MenuUndo(TObject*);
    void MenuCut(TObject*);
    void MenuCopy(TObject*);
    void MenuPaste(TObject*);
    void MenuDelete(TObject*);
    void MenuSelectAll(TObject*);
    bool SearchOnce(StringView s, TZRKSearchStart from, bool caseSensitive, bool wholeWords,
                    TZRKSearchDirection direction);
    bool WholeWordAt(int start, int length) const;

    TPoint FMousePos;
    bool FTabEnter = false;
    bool FEnableKeyInput = true;
    bool FDraggingAllowed = true;
    bool FAskForLoop = true;
    bool FDragging = false;
    bool FLeftButtonPressed = false;
    bool FGetFocusOnMouseAbove = false;
    bool FAutoSelect = false;
    bool FHideSelection = true;
    bool FUseGlobalTimer = false;
    bool FInWMCtxMenu = false;
    bool FSettingText = false;
    bool FSearching = false;
    bool FFocusFromClick = false;
    TCursor FSavedCursor = crDefault;
    std::unique_ptr<TZRKTimer> FTimer;
    TPopupMenu* FDefPopupMenu = nullptr;
    int FDoubleClickCX, FDoubleClickCY;
    Cardinal FLastClickTime = 0, FDoubleClickTimeout;
    int FFirstClickX = 0, FFirstClickY = 0;
    Byte FClickCount = 0;
    int FFoundAtPos = 0;
    WideChar FHighSurrogate = 0;
    String FComposition;
};

} // namespace zrk
