// SPDX-License-Identifier: MIT
// The text engine of the family's single-line editor, without a window: the text in UTF-16
// units, the caret and the selection, change batching, undo and redo, overwrite mode and
// word movement.  Positions are 1-based gaps: position p lies before unit p, Length+1 is
// the end.  A CR LF pair and a surrogate pair are each one unit for the caret and for every
// deletion.  The edit control owns one core, implements IZRKEditCoreHost and forwards its
// text operations here; the core tells it through the host what changed, what to repaint
// and when the caret moved, once per outermost update batch.
#pragma once

#include "edits/ZRKDynLIFOBuffer.h"
#include "platform/classes/Set.h"
#include "platform/core/Types.h"

#include <bitset>

namespace zrk {

enum class TZRKEditChange {
    euScrbarParams,
    euScrbarShowing,
    euCursorAppearance,
    euCursorChanged,
    euTextAppearance,
    euTextLayout,
    euTextChanged,
    euModified,
    euSpellSettings
};
using TZRKEditChanges = TSet<TZRKEditChange>;

// Word delimiters: 8-bit character codes; units from 256 up never delimit.
using TZRKDelimiters = std::bitset<256>;

// One undo or redo step: at `at` the units `newText` replaced `oldText`.  Both hold what
// really changed in the text (after CR LF and pair widening, overwrite, filtering and the
// length limit), so applying the step backwards restores the text exactly.
struct TZRKUndoRecord {
    String newText;    // inserted
    String oldText;    // deleted
    int selstart = 1;  // selection before the change
    int sellength = 0; //
    int newlength = 0; // units of newText
    int current = 1;   // caret before the change
    int at = 1;        // where the replacement happened
};

// What the owning control supplies.  Every member has a neutral default, so a core works
// on its own (insert mode, nothing shown, every edit allowed).
class IZRKEditCoreHost {
public:
    virtual ~IZRKEditCoreHost() = default;

    // ---- notification -------------------------------------------------------------------
    // Each report, closed over the implications, as it arrives: invalidate lazy layout here.
    virtual void ChangesPending(TZRKEditChanges /*changes*/, int /*pos*/) {}
    // False while loading or being destroyed: a flush then drops its changes.
    virtual bool CanFlush() { return true; }
    // The window part of a flush: scroll bars, repaint, caret placement.  Runs once per
    // outermost batch with everything that accumulated.
    virtual void FlushDisplay(TZRKEditChanges /*changes*/) {}
    // After FlushDisplay: the text changed from position `pos` on (OnTextChangedAt, then
    // OnChange and validation); Modified changed; the caret was set.
    virtual void TextChangedAt(int /*pos*/) {}
    virtual void ModifiedChanged() {}
    virtual void CursorPosChanged() {}

    // ---- the process-wide edit mode -----------------------------------------------------
    virtual bool InsertMode() const { return true; }
    virtual bool ShiftDown() const { return false; }
    // Called when the user may not select: the Shift bit is dropped from the shared mode.
    virtual void ReleaseShift() {}

    // ---- edit hooks (descendants such as the mask edit) ---------------------------------
    virtual bool CanEdit(StringView /*s*/) { return true; }
    // Text that replaces a deleted selection (empty: a plain deletion).
    virtual void DeletionText(String& /*s*/) {}
    virtual void BeforeEdit() {}
    virtual void BeforeDeleteText(int /*pos*/, StringView /*s*/) {}
    virtual void FilterInsertText(int /*pos*/, String& /*s*/) {}
    virtual void AfterEdit() {}
};

class TZRKEditCore {
public:
    explicit TZRKEditCore(IZRKEditCoreHost* host = nullptr);
    TZRKEditCore(const TZRKEditCore&) = delete;
    TZRKEditCore& operator=(const TZRKEditCore&) = delete;

    void SetHost(IZRKEditCoreHost* host) noexcept;

    // ---- text -----------------------------------------------------------------------------
    const String& Text() const noexcept { return FText; }
    int Length() const noexcept { return int(FText.size()); }
    // Program text: cut to MaxLength (never inside a pair), caret to 1, no selection, no
    // undo record and no Modified; the undo history is dropped since it no longer applies.
    void SetText(StringView s);
    // 0: unlimited.  The present text is not cut.
    int MaxLength() const noexcept { return FMaxLength; }
    void SetMaxLength(int v);
    bool ReadOnly() const noexcept { return FReadOnly; }
    void SetReadOnly(bool v) noexcept { FReadOnly = v; }
    bool Modified() const noexcept { return FModified; }
    void SetModified(bool v);

    // ---- caret and selection ----------------------------------------------------------------
    int CurrentChar() const noexcept { return FCurrentChar; }
    // Clamped to 1..Length+1 and moved off the inside of a CR LF or surrogate pair; the
    // selection follows (see SetSelection).
    void SetCurrentChar(int v);
    int PrevCharPos() const noexcept { return FPrevCharPos; }
    // Raw values, as set; every use clamps them to the text.
    int SelStart() const noexcept { return FSelStart; }
    void SetSelStart(int v);
    int SelLength() const noexcept { return FSelLength; }
    // 0 also moves SelStart to the caret.
    void SetSelLength(int v);
    String SelText() const;
    void SetSelText(StringView s) { TextReplace(s); }
    // Recomputes the selection after a caret move: with Shift or the mouse selecting, the
    // end the caret was at follows it and the other end stays.
    void SetSelection();
    // After the text was set from outside: no selection, SelStart at the caret.
    void ResetSelection();
    void SelectAll();
    // SelectAll also moves the caret to the end.
    bool Cursor2EndOnSelectAll() const noexcept { return FCursor2EndOnSelectAll; }
    void SetCursor2EndOnSelectAll(bool v) noexcept { FCursor2EndOnSelectAll = v; }
    // The caret positions one unit away (CR LF and pairs are one unit).
    int NextCharPos(int pos) const noexcept;
    int PrevCharPos(int pos) const noexcept;

    // Gesture state the control sets: the user may select; the mouse is selecting (caret
    // moves extend the selection); selected text is being dragged (moves keep it).
    bool UserSelect() const noexcept { return FUserSelect; }
    void SetUserSelect(bool v) noexcept { FUserSelect = v; }
    bool SelMode() const noexcept { return FSelMode; }
    void SetSelMode(bool v) noexcept { FSelMode = v; }
    bool Dragging() const noexcept { return FDragging; }
    void SetDragging(bool v) noexcept { FDragging = v; }
    bool ForceOverwriteMode() const noexcept { return FForceOverwriteMode; }
    void SetForceOverwriteMode(bool v) noexcept { FForceOverwriteMode = v; }
    // Typed text replaces the unit under the caret.
    bool Overwriting() const;

    // ---- editing ----------------------------------------------------------------------------
    // Replaces the selection; every edit goes through here and makes one undo step.
    void TextReplace(StringView s);
    // A typed character or input-method result (may overwrite).
    void TypeText(StringView s);
    // Clipboard text: never overwrites.
    void PasteText(StringView s);
    void ClearSelection() { TextReplace(StringView()); }
    // Select all, then delete it (one undo step).
    void Clear();
    // Replaces units start .. start+count-1 and restores the previous selection.
    void Replace(int start, int count, StringView s);
    void Upper(int start, int count);
    void Lower(int start, int count);
    // Selects the range, deletes it and returns its text.
    String Cut(int start, int count);
    String Copy(int start, int count) const;
    void Add(StringView s);
    void Insert(int at, StringView s);
    // Null-terminated forms.  GetSelTextBuf copies at most bufSize-1 units (never half a
    // pair) and a terminating zero; bufSize <= 0 or a null buffer writes nothing.  Returns
    // the units copied.
    void SetSelTextBuf(const char16_t* buffer);
    int GetSelTextBuf(char16_t* buffer, int bufSize) const;

    // ---- undo ---------------------------------------------------------------------------------
    // True also while nothing was recorded yet, until an undo empties the stack.
    bool CanUndo() const noexcept { return FCanUndo; }
    bool CanRedo() const noexcept { return FCanRedo; }
    int UndoCount() const noexcept { return FUndo.Count(); }
    int RedoCount() const noexcept { return FRedo.Count(); }
    // False when nothing was undone (empty stack, read-only, refused by the host).
    bool Undo();
    bool Redo();
    void ClearUndo();
    // Drops the undo stack and forbids undo until the next edit.
    void EmptyUndoBuffer();

    // ---- words ----------------------------------------------------------------------------------
    const TZRKDelimiters& Delimiters() const noexcept { return FDelimiters; }
    void SetDelimiters(const TZRKDelimiters& d) noexcept { FDelimiters = d; }
    bool IsDelimiter(char16_t c) const noexcept { return c < 256 && FDelimiters.test(c); }
    void GotoPrevWord();
    void GotoNextWord();
    void GotoParaStart();
    void GotoParaEnd();
    void SelectCurrentWord();
    void SelectLeftWord();
    void SelectRightWord();
    String GetCurrentWord() const;
    // Runs of non-delimiters; a final word without a delimiter after it counts too.
    int CountWords() const noexcept;

    // ---- change batching ------------------------------------------------------------------------
    void BeginUpdate() noexcept { ++FUpdateCount; }
    // The outermost one flushes.
    void EndUpdate();
    bool IsUpdating() const noexcept { return FUpdateCount > 0; }
    // Reports changes: closed over the implications, accumulated, flushed now unless a
    // batch is open.  pos is the first changed text position for euTextChanged, else -1.
    void EditChanged(TZRKEditChanges changes, int pos = -1);
    void EditChanged(TZRKEditChange change, int pos = -1) { EditChanged(TZRKEditChanges{change}, pos); }
    void FlushChanges();
    TZRKEditChanges PendingChanges() const noexcept { return FChanges; }
    int TextChangedAt() const noexcept { return FTextChangedAt; }
    // The implication closure of a change set.
    static TZRKEditChanges CloseChanges(TZRKEditChanges changes) noexcept;

private:
    class TBatch;
    char16_t At(int pos) const noexcept { return FText[size_t(pos - 1)]; }
    int ClampPos(int pos) const noexcept;
    // Position inside a CR LF or surrogate pair: moved to its start.
    int SnapPos(int pos) const noexcept;
    // The selection clamped to the text and widened so that it splits no pair.
    void SelRange(int& start, int& count) const noexcept;
    void WidenRange(int& start, int& count) const noexcept;
    int PrevWordStop() const noexcept;
    // The word SelectCurrentWord selects: units start .. end-1.
    void WordAround(int& start, int& end) const noexcept;
    void Push(TZRKUndoRecord rec);
    bool Step(bool undo);

    IZRKEditCoreHost* FHost;
    String FText;
    int FCurrentChar = 1, FPrevCharPos = 1;
    int FSelStart = 1, FSelLength = 0;
    int FMaxLength = 0;
    bool FReadOnly = false, FModified = false;
    bool FUserSelect = true, FSelMode = false, FDragging = false, FForceOverwriteMode = false;
    bool FCursor2EndOnSelectAll = false;
    bool FInsert = false, FIsPasting = false, FUndoing = false, FRedoing = false;
    bool FCanUndo = true, FCanRedo = false;
    TZRKDynLIFOBuffer<TZRKUndoRecord> FUndo, FRedo;
    TZRKDelimiters FDelimiters;
    int FUpdateCount = 0;
    TZRKEditChanges FChanges;
    int FTextChangedAt = -1;
};

} // namespace zrk
