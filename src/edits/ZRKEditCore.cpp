// SPDX-License-Identifier: MIT
#include "edits/ZRKEditCore.h"

#include "platform/core/Unicode.h"

#include <algorithm>
#include <cstdlib>

namespace zrk {

namespace {

using C = TZRKEditChange;

// True for a high (leading) surrogate, 0xD800..0xDBFF; IsLow below covers the trailing half,
// 0xDC00..0xDFFF.
bool IsHigh(char16_t c) noexcept {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) noexcept {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Units a and b belong together: CR LF, or the two halves of a pair.
bool Joined(char16_t a, char16_t b) noexcept {
    // Units 13 then 10 form CR LF. The order matters: LF then CR is two separate units.
    return (a == 13 && b == 10) || (IsHigh(a) && IsLow(b));
}

// Stands in whenever a null host is given. Every member keeps its default, so the core runs alone.
// The static local lives until the program ends.
IZRKEditCoreHost& NullHost() {
    static IZRKEditCoreHost host;
    return host;
}

} // namespace

// Opens an update batch for its scope; the outermost one flushes on the way out.
class TZRKEditCore::TBatch {
public:
    // Each TBatch adds one update level. Nesting is what lets the outer setters fold the reports
    // of the inner ones into a single flush.
    explicit TBatch(TZRKEditCore& core) : FCore(core) { FCore.BeginUpdate(); }
    ~TBatch() { FCore.EndUpdate(); }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

private:
    TZRKEditCore& FCore;
};

TZRKEditCore::TZRKEditCore(IZRKEditCoreHost* host) : FHost(host ? host : &NullHost()) {
    // Space is the only delimiter set by default.
    FDelimiters.set(' ');
}

void TZRKEditCore::SetHost(IZRKEditCoreHost* host) noexcept {
    FHost = host ? host : &NullHost();
}

// ---- positions ------------------------------------------------------------------------------

int TZRKEditCore::ClampPos(int pos) const noexcept {
    // For a text of 3 units the valid positions are 1..4, so 0 becomes 1 and 9 becomes 4.
    return std::clamp(pos, 1, Length() + 1);
}

int TZRKEditCore::SnapPos(int pos) const noexcept {
    pos = ClampPos(pos);
    // For "a", CR, LF, "b", position 3 lies between CR and LF, so At(2) and At(3) are joined and
    // it moves to 2.
    if (pos > 1 && pos <= Length() && Joined(At(pos - 1), At(pos))) --pos;
    return pos;
}

int TZRKEditCore::NextCharPos(int pos) const noexcept {
    pos = SnapPos(pos);
    if (pos > Length()) return pos;
    // In the same text, from 2 the caret jumps over CR LF to 4. At the end (Length+1) it stays
    // put.
    return pos < Length() && Joined(At(pos), At(pos + 1)) ? pos + 2 : pos + 1;
}

int TZRKEditCore::PrevCharPos(int pos) const noexcept {
    // Snapping twice keeps the caret out of a pair. From 4, the step back reaches 3, and 3 snaps
    // to 2.
    return pos <= 1 ? 1 : SnapPos(SnapPos(pos) - 1);
}

// Grows the range at both ends so it never splits a CR LF or surrogate pair. A range whose last
// unit opens a pair takes the second unit too; a range starting on a second half moves back one.
void TZRKEditCore::WidenRange(int& start, int& count) const noexcept {
    if (count <= 0) return;
    int last = start + count - 1;
    if (last < Length() && Joined(At(last), At(last + 1))) ++count;
    if (start > 1 && Joined(At(start - 1), At(start))) --start, ++count;
}

void TZRKEditCore::SelRange(int& start, int& count) const noexcept {
    start = ClampPos(FSelStart);
    // The count is cut so the range ends at the last unit, whatever the raw SelLength holds.
    count = std::clamp(FSelLength, 0, Length() + 1 - start);
    WidenRange(start, count);
}

// ---- change batching ------------------------------------------------------------------------

TZRKEditChanges TZRKEditCore::CloseChanges(TZRKEditChanges s) noexcept {
    struct Rule {
        C from;
        TZRKEditChanges to;
    };
    static const Rule rules[] = {
        {C::euScrbarShowing, {C::euScrbarParams}},
        {C::euCursorChanged, {C::euCursorAppearance}},
        {C::euTextAppearance, {C::euScrbarParams}},
        {C::euTextLayout, {C::euScrbarShowing, C::euCursorAppearance, C::euTextAppearance}},
        {C::euTextChanged, {C::euTextLayout}},
        {C::euSpellSettings, {C::euTextAppearance}},
    };
    // Repeats until nothing is added. This is needed because the rules chain: euTextChanged adds
    // euTextLayout, which adds euTextAppearance, which adds euScrbarParams. The set only grows, so
    // the loop ends.
    for (;;) {
        TZRKEditChanges next = s;
        for (const Rule& r : rules)
            if (next.Contains(r.from)) next = next + r.to;
        if (next == s) return s;
        s = next;
    }
}

void TZRKEditCore::EditChanged(TZRKEditChanges changes, int pos) {
    changes = CloseChanges(changes);
    if (changes.Contains(C::euTextChanged)) {
        // Keeps the lowest position reported in the pending set. The first text change after a
        // flush takes its own position, since FTextChangedAt is -1 then.
        if (!FChanges.Contains(C::euTextChanged) || pos < FTextChangedAt) FTextChangedAt = pos;
    }
    FChanges = FChanges + changes;
    // The host hears every report at once, even inside a batch; the flush comes only later.
    FHost->ChangesPending(changes, pos);
    if (!IsUpdating()) FlushChanges();
}

void TZRKEditCore::EndUpdate() {
    // An unbalanced EndUpdate at level 0 does nothing.
    if (FUpdateCount > 0 && --FUpdateCount == 0) FlushChanges();
}

void TZRKEditCore::FlushChanges() {
    TZRKEditChanges changes = FChanges;
    int at = FTextChangedAt;
    // Pending state is cleared before the host is called, so changes the callbacks report start a
    // fresh set. When CanFlush is false the changes are simply lost.
    FChanges = {};
    FTextChangedAt = -1;
    if (changes.Empty() || !FHost->CanFlush()) return;
    FHost->FlushDisplay(changes);
    if (changes.Contains(C::euTextChanged)) FHost->TextChangedAt(at);
    if (changes.Contains(C::euModified)) FHost->ModifiedChanged();
    if (changes.Contains(C::euCursorChanged)) FHost->CursorPosChanged();
}

// ---- text -----------------------------------------------------------------------------------

void TZRKEditCore::SetText(StringView s) {
    String t(s);
    if (FMaxLength > 0 && int(t.size()) > FMaxLength) {
        // With MaxLength 3 and s = "ab" followed by a surrogate pair, t would end on the high
        // half. s[3] is its low half, so the high half is dropped too, leaving "ab".
        t.resize(size_t(FMaxLength));
        // A cut between the units of a pair takes the whole pair.
        if (size_t(FMaxLength) < s.size() && Joined(t.back(), s[size_t(FMaxLength)])) t.pop_back();
    }
    // An unchanged text keeps the caret, the selection and the undo history.
    if (t == FText) return;
    TBatch batch(*this);
    FText = std::move(t);
    ClearUndo();
    // SetCurrentChar runs SetSelection, which may set its own selection. The explicit settings
    // after it then override that.
    SetCurrentChar(1);
    SetSelStart(FCurrentChar);
    SetSelLength(0);
    ResetSelection();
}

void TZRKEditCore::SetMaxLength(int v) {
    // Negative values mean unlimited, the same as 0.
    FMaxLength = std::max(0, v);
}

void TZRKEditCore::SetModified(bool v) {
    if (FModified == v) return;
    FModified = v;
    EditChanged(C::euModified);
}

// ---- caret and selection --------------------------------------------------------------------

void TZRKEditCore::SetCurrentChar(int v) {
    TBatch batch(*this);
    // The old caret is saved before moving. SetSelection relies on it to know which end of the
    // selection the caret left.
    FPrevCharPos = FCurrentChar;
    FCurrentChar = SnapPos(v);
    EditChanged(C::euCursorChanged);
    SetSelection();
}

void TZRKEditCore::SetSelStart(int v) {
    if (v == FSelStart) return;
    TBatch batch(*this);
    FSelStart = v;
    EditChanged(C::euTextAppearance);
}

void TZRKEditCore::SetSelLength(int v) {
    if (v == FSelLength) return;
    TBatch batch(*this);
    FSelLength = v;
    if (v == 0) SetSelStart(FCurrentChar);
    EditChanged(C::euTextAppearance);
}

String TZRKEditCore::SelText() const {
    int a, n;
    SelRange(a, n);
    return FText.substr(size_t(a - 1), size_t(n));
}

void TZRKEditCore::SetSelection() {
    // While typing (TypeText) or dragging, a caret move leaves the selection alone.
    if (FInsert || FDragging) return;
    if (!FUserSelect) FHost->ReleaseShift();
    // Snapshot of the old state, needed because the setters below change FSelStart and FSelLength.
    const int s = FSelStart, l = FSelLength, c = FCurrentChar, p = FPrevCharPos;
    TBatch batch(*this);
    // Without Shift (where the user may select) and without mouse selection, the selection
    // collapses at the caret.
    if (!(FUserSelect && FHost->ShiftDown()) && !FSelMode) {
        SetSelLength(0);
        SetSelStart(c);
    } else if (l == 0) {
        // With no selection yet, it spans from the old caret to the new one. For p 5 and c 2 that
        // gives start 2, length 3.
        SetSelLength(std::abs(p - c));
        if (c < p) SetSelStart(c);
    } else if (c <= s) {
        // The caret reached or passed the start. If it came from the start, the end s+l stays put.
        // Otherwise it came from the end and crossed, so the old start becomes the end. For s 4, l
        // 3, p 7, c 2 the result is start 2, length 2.
        SetSelLength(p == s ? s + l - c : s - c);
        SetSelStart(c);
    } else if (c >= s + l) {
        // The caret reached or passed the end. If it was at the start it crossed, so the old end
        // becomes the new start. For s 4, l 3, p 4, c 9 the result is start 7, length 2.
        if (s >= p) SetSelStart(s + l);
        SetSelLength(c - FSelStart);
    } else if (p < c) {
        SetSelLength(s + l - c);
        SetSelStart(c);
    } else {
        SetSelLength(c - s);
    }
    if ((l > 0 || FSelLength > 0) && (s != FSelStart || l != FSelLength)) EditChanged(C::euTextAppearance);
}

void TZRKEditCore::ResetSelection() {
    TBatch batch(*this);
    SetSelStart(FCurrentChar);
    SetSelLength(0);
    // Reports the whole text as changed, starting at 1.
    EditChanged(C::euTextChanged, 1);
}

void TZRKEditCore::SelectAll() {
    TBatch batch(*this);
    // The caret moves first: its own SetSelection would otherwise undo the selection set below.
    if (FCursor2EndOnSelectAll) GotoParaEnd();
    SetSelStart(1);
    SetSelLength(Length());
    EditChanged(C::euTextAppearance);
}

bool TZRKEditCore::Overwriting() const {
    return FForceOverwriteMode || !FHost->InsertMode();
}

// ---- editing --------------------------------------------------------------------------------

void TZRKEditCore::TextReplace(StringView text) {
    String s(text);
    // A read-only core, or a host refusal, changes nothing and records no undo step.
    if (FReadOnly || !FHost->CanEdit(s)) return;
    TBatch batch(*this);
    int a, n;
    SelRange(a, n);
    bool advance = true;
    // When a selection is deleted, the host may supply replacement text. The caret then stays at
    // the start of that text instead of passing it.
    if (s.empty() && n > 0) {
        FHost->DeletionText(s);
        advance = false;
    }
    FHost->BeforeEdit();
    TZRKUndoRecord rec;
    rec.current = FCurrentChar;
    rec.selstart = FSelStart;
    rec.sellength = FSelLength;
    if (n == 0) {
        a = SnapPos(a);
        // In overwrite mode, typing with no selection replaces the unit under the caret, or both
        // units of a pair. Pasting never overwrites, and at the end there is nothing to replace.
        if (!s.empty() && Overwriting() && !FIsPasting && a <= Length())
            n = a < Length() && Joined(At(a), At(a + 1)) ? 2 : 1;
    }
    FHost->BeforeDeleteText(a, StringView(FText).substr(size_t(a - 1), size_t(n)));
    rec.oldText = FText.substr(size_t(a - 1), size_t(n));
    FText.erase(size_t(a - 1), size_t(n));
    // Cleared directly, so no appearance report is made here.
    FSelLength = 0;
    int caret = a;
    FHost->FilterInsertText(a, s);
    // The check comes after the deletion. With MaxLength 5, text "abcde", "c" selected and "xy"
    // typed, 4 + 2 > 5, so nothing is inserted and the record holds only "c" deleted.
    if (FMaxLength > 0 && Length() + int(s.size()) > FMaxLength) s.clear(); // refused: the deletion stands
    FText.insert(size_t(a - 1), s);
    if (advance) caret = a + int(s.size());
    rec.at = a;
    rec.newlength = int(s.size());
    rec.newText = std::move(s);
    // An edit that changed no unit leaves the undo stack and Modified untouched.
    if (!rec.oldText.empty() || !rec.newText.empty()) {
        Push(std::move(rec));
        SetModified(true);
        EditChanged(C::euTextChanged, a);
    }
    SetCurrentChar(caret);
    SetSelLength(0);
    SetSelStart(FCurrentChar);
    FHost->AfterEdit();
}

void TZRKEditCore::Push(TZRKUndoRecord rec) {
    // During undo, the inverse step goes to the redo stack. A redo pushes onto the undo stack
    // without clearing redo; a fresh edit clears redo.
    if (FUndoing) {
        FRedo.Put(std::move(rec));
        FCanRedo = true;
        return;
    }
    FUndo.Put(std::move(rec));
    FCanUndo = true;
    if (!FRedoing) {
        FRedo.Clear();
        FCanRedo = false;
    }
}

void TZRKEditCore::TypeText(StringView s) {
    // FInsert also keeps SetSelection out of the caret move inside TextReplace.
    FInsert = true;
    TextReplace(s);
    FInsert = false;
}

void TZRKEditCore::PasteText(StringView s) {
    FIsPasting = true;
    TextReplace(s);
    FIsPasting = false;
}

void TZRKEditCore::Clear() {
    TBatch batch(*this);
    SelectAll();
    ClearSelection();
}

void TZRKEditCore::Replace(int start, int count, StringView s) {
    TBatch batch(*this);
    // The old selection is restored as raw values, without shifting it for the replaced length.
    const int oldStart = FSelStart, oldLength = FSelLength;
    SetSelStart(start);
    SetSelLength(count);
    TextReplace(s);
    SetSelStart(oldStart);
    SetSelLength(oldLength);
}

void TZRKEditCore::Upper(int start, int count) {
    Replace(start, count, UpperCase(Copy(start, count)));
}

void TZRKEditCore::Lower(int start, int count) {
    Replace(start, count, LowerCase(Copy(start, count)));
}

String TZRKEditCore::Cut(int start, int count) {
    TBatch batch(*this);
    SetSelStart(start);
    SetSelLength(count);
    // SelText widens the range the same way ClearSelection does, so the returned text matches what
    // is deleted.
    String r = SelText();
    ClearSelection();
    return r;
}

String TZRKEditCore::Copy(int start, int count) const {
    start = ClampPos(start);
    count = std::clamp(count, 0, Length() + 1 - start);
    return FText.substr(size_t(start - 1), size_t(count));
}

void TZRKEditCore::Add(StringView s) {
    // Goes through SetText: the undo history is dropped, the caret goes to 1 and Modified is left
    // alone.
    SetText(FText + String(s));
}

void TZRKEditCore::Insert(int at, StringView s) {
    TBatch batch(*this);
    SetSelLength(0);
    SetSelStart(at);
    TextReplace(s);
}

void TZRKEditCore::SetSelTextBuf(const char16_t* buffer) {
    // A null buffer acts as an empty string, which deletes the selection.
    TextReplace(buffer ? StringView(buffer) : StringView());
}

int TZRKEditCore::GetSelTextBuf(char16_t* buffer, int bufSize) const {
    if (!buffer || bufSize <= 0) return 0;
    String s = SelText();
    size_t n = std::min(s.size(), size_t(bufSize - 1));
    // With bufSize 3 and a selection of "a" plus a pair, n is 2 and would split the pair, so only
    // "a" is copied.
    if (n > 0 && n < s.size() && Joined(s[n - 1], s[n])) --n;
    std::copy_n(s.data(), n, buffer);
    buffer[n] = 0;
    return int(n);
}

// ---- undo -----------------------------------------------------------------------------------

bool TZRKEditCore::Step(bool undo) {
    TZRKDynLIFOBuffer<TZRKUndoRecord>& from = undo ? FUndo : FRedo;
    const TZRKUndoRecord* top = from.Top();
    // Only the top record is inspected, so a refused step stays on its stack. CanEdit is given the
    // text that would come back.
    if (!top || FReadOnly || !FHost->CanEdit(top->oldText)) return false;
    TZRKUndoRecord rec = *from.Get();
    TBatch batch(*this);
    // Applied as recorded: no overwrite, filter or length limit may change what comes back.
    TZRKUndoRecord inverse;
    inverse.newText = rec.oldText;
    inverse.oldText = rec.newText;
    inverse.newlength = int(rec.oldText.size());
    inverse.at = rec.at;
    // The present caret and selection go into the inverse, so stepping back again restores them.
    inverse.current = FCurrentChar;
    inverse.selstart = FSelStart;
    inverse.sellength = FSelLength;
    // Bypasses the TextReplace hooks: the record already holds the final units.
    FText.replace(size_t(rec.at - 1), rec.newText.size(), rec.oldText);
    (undo ? FUndoing : FRedoing) = true;
    Push(std::move(inverse));
    (undo ? FUndoing : FRedoing) = false;
    if (undo && FUndo.IsEmpty()) FCanUndo = false;
    if (!undo && FRedo.IsEmpty()) FCanRedo = false;
    // Modified is set even when the text returns to its first state.
    SetModified(true);
    EditChanged(C::euTextChanged, rec.at);
    // The caret comes first; the recorded selection then overrides what SetSelection made of the
    // move.
    SetCurrentChar(rec.current);
    SetSelStart(rec.selstart);
    SetSelLength(rec.sellength);
    return true;
}

bool TZRKEditCore::Undo() {
    // FCanUndo starts true, so with nothing recorded it is Step that returns false.
    return FCanUndo && Step(true);
}

bool TZRKEditCore::Redo() {
    return FCanRedo && Step(false);
}

// FCanUndo is left as it was.
void TZRKEditCore::ClearUndo() {
    FUndo.Clear();
    FRedo.Clear();
    FCanRedo = false;
}

void TZRKEditCore::EmptyUndoBuffer() {
    FUndo.Clear();
    FCanUndo = false;
}

// ---- words ----------------------------------------------------------------------------------

// From the caret leftwards to the delimiter before the word (or to 1).
int TZRKEditCore::PrevWordStop() const noexcept {
    // For "ab cd" with the caret at 6, the walk passes d, c and the space, and returns 3 (the
    // space). A caret on a delimiter first steps back over it.
    int i = std::min(FCurrentChar, Length());
    if (i > 1 && IsDelimiter(At(i))) --i;
    while (i > 1) {
        char16_t c = At(i--);
        if (IsDelimiter(c)) {
            ++i;
            break;
        }
    }
    return i;
}

void TZRKEditCore::GotoPrevWord() {
    SetCurrentChar(PrevWordStop());
}

void TZRKEditCore::GotoNextWord() {
    int i = FCurrentChar;
    // For "ab cd", from 1 the caret stops at 3 (the space). From 3 it skips the space and stops at
    // 6.
    if (i < Length() && IsDelimiter(At(i))) ++i;
    while (i <= Length() && !IsDelimiter(At(i))) ++i;
    SetCurrentChar(i);
}

void TZRKEditCore::GotoParaStart() {
    int i = FCurrentChar;
    while (i > 1 && At(i - 1) != 10) --i;
    SetCurrentChar(i);
}

void TZRKEditCore::GotoParaEnd() {
    int i = FCurrentChar;
    while (i <= Length() && At(i) != 13) ++i;
    SetCurrentChar(i);
}

void TZRKEditCore::SelectCurrentWord() {
    TBatch batch(*this);
    int start, end;
    WordAround(start, end);
    SetSelStart(start);
    SetSelLength(end - start);
}

void TZRKEditCore::SelectLeftWord() {
    TBatch batch(*this);
    SetSelLength(0);
    int i = FCurrentChar;
    while (i > 1 && !IsDelimiter(At(i - 1))) --i;
    SetSelStart(i);
    SetSelLength(FCurrentChar - i);
}

void TZRKEditCore::SelectRightWord() {
    TBatch batch(*this);
    SetSelLength(0);
    int i = FCurrentChar;
    if (i > Length()) return;
    while (i < Length() && !IsDelimiter(At(i))) ++i;
    // For "ab cd" with the caret at 1, i stops on the space at 3 and steps back to 2, selecting
    // "ab". A word that reaches the end keeps its last unit.
    if (IsDelimiter(At(i))) --i;
    SetSelStart(FCurrentChar);
    SetSelLength(i - FCurrentChar + 1);
}

String TZRKEditCore::GetCurrentWord() const {
    int start, end;
    WordAround(start, end);
    return FText.substr(size_t(start - 1), size_t(end - start));
}

void TZRKEditCore::WordAround(int& start, int& end) const noexcept {
    start = end = FCurrentChar;
    if (Length() == 0) return;
    int i = PrevWordStop();
    // The stop is the delimiter before the word, or position 1 when the word opens the
    // text; a delimiter at 1 is not part of the word either.
    int first = IsDelimiter(At(i)) ? i + 1 : i;
    int j = FCurrentChar;
    while (j <= Length() && !IsDelimiter(At(j))) ++j;
    // For " a" with the caret at 1, first is 2 but j stays 1. The result is empty at the caret.
    if (j >= first) start = first, end = j;
}

int TZRKEditCore::CountWords() const noexcept {
    // Counts each delimiter-to-word transition: "ab  cd " gives 2.
    int n = 0;
    bool inWord = false;
    for (char16_t c : FText) {
        bool d = IsDelimiter(c);
        if (!d && !inWord) ++n;
        inWord = !d;
    }
    return n;
}

} // namespace zrk
