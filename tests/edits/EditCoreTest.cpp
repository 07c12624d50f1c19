// SPDX-License-Identifier: MIT
#include "edits/ZRKEditCore.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace zrk;

namespace {

using C = TZRKEditChange;

// Records what a control would be told, and plays the shared edit mode.
struct RecordingHost : IZRKEditCoreHost {
    int flushes = 0;
    std::vector<TZRKEditChanges> flushed;
    std::vector<int> textChangedAt;
    int modifiedEvents = 0, cursorEvents = 0;
    // These answer CanFlush, InsertMode and ShiftDown, so a test switches the shared edit mode by
    // assigning a field between calls. With canFlush false the core delivers nothing, as
    // NothingIsDeliveredWhileTheHostCannotFlush checks.
    bool insert = true, shift = false, canFlush = true;

    bool CanFlush() override { return canFlush; }
    // Counts each delivery and keeps every delivered change set in order, so a test can inspect
    // the last one.
    void FlushDisplay(TZRKEditChanges changes) override {
        ++flushes;
        flushed.push_back(changes);
    }
    // Keeps each position the core reports, in the order the reports arrive.
    void TextChangedAt(int pos) override { textChangedAt.push_back(pos); }
    void ModifiedChanged() override { ++modifiedEvents; }
    void CursorPosChanged() override { ++cursorEvents; }
    bool InsertMode() const override { return insert; }
    bool ShiftDown() const override { return shift; }
};

// The editing keys as the key handler drives the core.
void Backspace(TZRKEditCore& e) {
    // Positions are 1-based, so with no selection a caret at 1 has nothing before it. Otherwise a
    // one-unit selection is made just left of the caret. When that lands inside a CR LF or
    // surrogate pair, the core widens the deletion to the whole pair, as the
    // DeletionsNeverSplitAPair table expects.
    if (e.SelLength() == 0) {
        if (e.CurrentChar() <= 1) return;
        e.SetSelStart(e.CurrentChar() - 1);
        e.SetSelLength(e.SelLength() + 1);
    }
    e.ClearSelection();
}
void Delete(TZRKEditCore& e) {
    // Empty text returns before ClearSelection, so no undo step is recorded. Without a selection,
    // the one unit at SelStart is selected and removed.
    if (e.Length() == 0) return;
    if (e.SelLength() == 0) e.SetSelLength(1);
    e.ClearSelection();
}
void Right(TZRKEditCore& e) {
    // Stepping with NextCharPos/PrevCharPos rather than by one keeps the caret off the middle of a
    // pair. With the host's shift down, the core turns the move into a selection change.
    e.SetCurrentChar(e.NextCharPos(e.CurrentChar()));
}
void Left(TZRKEditCore& e) {
    e.SetCurrentChar(e.PrevCharPos(e.CurrentChar()));
}

// Each input set must come back with all its implied flags, followed transitively. For example,
// euTextChanged brings euScrbarShowing, which in turn brings euScrbarParams.
TEST(EditCoreChanges, ImplicationsCloseTheSet) {
    struct Case {
        TZRKEditChanges in, out;
    } cases[] = {
        {{C::euTextChanged},
         {C::euTextChanged, C::euTextLayout, C::euScrbarShowing, C::euScrbarParams, C::euCursorAppearance,
          C::euTextAppearance}},
        {{C::euCursorChanged}, {C::euCursorChanged, C::euCursorAppearance}},
        {{C::euSpellSettings}, {C::euSpellSettings, C::euTextAppearance, C::euScrbarParams}},
        {{C::euScrbarShowing}, {C::euScrbarShowing, C::euScrbarParams}},
        {{C::euModified}, {C::euModified}},
        {{C::euModified, C::euTextAppearance}, {C::euModified, C::euTextAppearance, C::euScrbarParams}},
    };
    // Comparing whole masks fails on a missing flag and on an extra one alike.
    for (const Case& c : cases) EXPECT_EQ(TZRKEditCore::CloseChanges(c.in).Mask(), c.out.Mask());
}

TEST(EditCoreChanges, NestedBatchFlushesOnceWithTheSmallestTextPosition) {
    RecordingHost host;
    TZRKEditCore e(&host);
    e.SetText(u"hello world");
    // The host is reset after SetText, so the events raised by loading the text are not counted.
    host = RecordingHost();
    e.BeginUpdate();
    e.BeginUpdate();
    // Inserting X at 8 gives "hello wXorld". Y at 3 then gives "heYllo wXorld", and the lower of
    // the two positions, 3, is the one kept.
    e.SetCurrentChar(8);
    e.TypeText(u"X");
    e.SetCurrentChar(3);
    e.TypeText(u"Y");
    e.EndUpdate();
    // Closing the inner level delivers nothing: the flags stay pending until the outermost
    // EndUpdate.
    EXPECT_EQ(host.flushes, 0);
    EXPECT_TRUE(e.PendingChanges().Contains(C::euTextChanged));
    EXPECT_EQ(e.TextChangedAt(), 3);
    e.EndUpdate();
    // Two edits in one batch still give one flush, one text-changed report, one modified event and
    // one cursor event.
    EXPECT_EQ(host.flushes, 1);
    EXPECT_EQ(host.textChangedAt, std::vector<int>{3});
    EXPECT_EQ(host.modifiedEvents, 1);
    EXPECT_EQ(host.cursorEvents, 1);
    EXPECT_TRUE(e.PendingChanges().Empty());
    EXPECT_EQ(e.Text(), u"heYllo wXorld");
}

TEST(EditCoreChanges, EveryKeystrokeFlushesOnce) {
    RecordingHost host;
    TZRKEditCore e(&host);
    // Each character is typed on its own outside any batch, so each gives a separate flush. The
    // reported positions 1, 2, 3 are where each character went.
    for (char16_t c : StringView(u"abc")) e.TypeText(StringView(&c, 1));
    EXPECT_EQ(host.flushes, 3);
    EXPECT_EQ(host.textChangedAt, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.modifiedEvents, 1); // Modified turned True once
    // A caret move alone flushes with the cursor flags but without euTextChanged.
    e.SetCurrentChar(2);
    EXPECT_EQ(host.flushes, 4);
    EXPECT_FALSE(host.flushed.back().Contains(C::euTextChanged));
    EXPECT_TRUE(host.flushed.back().Contains(C::euCursorAppearance));
}

TEST(EditCoreChanges, NothingIsDeliveredWhileTheHostCannotFlush) {
    RecordingHost host;
    host.canFlush = false;
    TZRKEditCore e(&host);
    e.TypeText(u"a");
    EXPECT_EQ(host.flushes, 0);
    EXPECT_TRUE(host.textChangedAt.empty());
    // Nothing is left pending either: changes raised while the host cannot flush are dropped, not
    // kept for later.
    EXPECT_TRUE(e.PendingChanges().Empty());
}

// The caret starts at 3 in "abcdef" and stays the anchor. Two right moves select 3..4; a left move
// shrinks the selection to one unit. GotoParaStart puts the caret at 1, giving start 1 length 2.
// GotoParaEnd puts it at 7, giving start 3 length 4.
TEST(EditCoreSelection, ShiftMovesKeepTheAnchor) {
    RecordingHost host;
    TZRKEditCore e(&host);
    e.SetText(u"abcdef");
    e.SetCurrentChar(3);
    host.shift = true;
    struct Step {
        void (*move)(TZRKEditCore&);
        int selStart, selLength;
    } steps[] = {
        {Right, 3, 1},
        {Right, 3, 2},
        {Left, 3, 1},
        {[](TZRKEditCore& c) { c.GotoParaStart(); }, 1, 2},
        {[](TZRKEditCore& c) { c.GotoParaEnd(); }, 3, 4},
    };
    for (const Step& s : steps) {
        s.move(e);
        EXPECT_EQ(e.SelStart(), s.selStart);
        EXPECT_EQ(e.SelLength(), s.selLength);
    }
    // Without shift, the left move from 7 drops the selection, and SelStart follows the caret to
    // 6.
    host.shift = false;
    Left(e);
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_EQ(e.SelStart(), 6);
}

// With user selection off, a shift move only moves the caret (1 to 2), and the core calls
// ReleaseShift once.
TEST(EditCoreSelection, ShiftSelectsNothingWhenTheUserMayNotSelect) {
    struct Host : RecordingHost {
        int released = 0;
        void ReleaseShift() override { ++released; } // the key stays down
    } host;
    TZRKEditCore e(&host);
    e.SetText(u"abc");
    e.SetUserSelect(false);
    host.shift = true;
    Right(e);
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_EQ(e.SelStart(), 2);
    EXPECT_EQ(host.released, 1);
}

TEST(EditCoreSelection, ProgramTextLeavesSelStartAtTheCaret) {
    RecordingHost host;
    TZRKEditCore e(&host);
    // SetText puts both the caret and SelStart at 1, so a later shift selection is anchored at the
    // start of the text.
    e.SetText(u"hello");
    EXPECT_EQ(e.CurrentChar(), 1);
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.SelLength(), 0);
    host.shift = true;
    Right(e);
    Right(e);
    EXPECT_EQ(e.SelText(), u"he");
}

TEST(EditCoreSelection, PositionsAreClampedWhereUsed) {
    TZRKEditCore e;
    e.SetText(u"abc");
    // SelStart and SelLength keep out-of-range values, and each operation clamps them when it
    // reads them. A start of 100 selects nothing and typing there appends; a start of -3 acts as
    // 1.
    e.SetSelStart(100);
    e.SetSelLength(5);
    EXPECT_EQ(e.SelStart(), 100); // stored as given
    EXPECT_EQ(e.SelText(), u"");
    e.TypeText(u"x");
    EXPECT_EQ(e.Text(), u"abcx");
    e.SetSelStart(-3);
    e.SetSelLength(2);
    EXPECT_EQ(e.SelText(), u"ab");
    e.SetSelLength(-4);
    EXPECT_EQ(e.SelText(), u"");
    EXPECT_EQ(e.Copy(-5, 100), u"abcx");
    EXPECT_EQ(e.Copy(4, 9), u"x");
    // Unlike SelStart, the caret is clamped when set: 99 becomes 5, one past the end of "abcx".
    e.SetCurrentChar(99);
    EXPECT_EQ(e.CurrentChar(), 5);
    // Replace and Insert clamp too: a length of 99 from 0 covers the whole text, and position 40
    // appends.
    e.Replace(0, 99, u"z");
    EXPECT_EQ(e.Text(), u"z");
    e.Insert(40, u"!");
    EXPECT_EQ(e.Text(), u"z!");
}

TEST(EditCoreSelection, GetSelTextBufRespectsTheBufferSize) {
    TZRKEditCore e;
    // The text's units are a, the two halves of the pair, b and c. A selection of length 4 from 1
    // covers a, the pair and b.
    e.SetText(u"a\U0001F600bc");
    e.SetSelStart(1);
    e.SetSelLength(4); // "a", the pair, "b"
    // The size is the buffer's length in units including the terminating zero; the return value
    // counts the copied units without it. A size of zero or less writes nothing, and 1 leaves room
    // only for the terminator. With 3, only two units fit, and copying a half of the pair would
    // split it, so only "a" is copied.
    struct Case {
        int size;
        int copied;
        String written; // the buffer afterwards; '#' is untouched
    } cases[] = {
        {-1, 0, u"######"},
        {0, 0, u"######"},
        {1, 0, String(u"\0#####", 6)},
        {3, 1, String(u"a\0####", 6)}, // the pair does not fit: not split
        {4, 3, String(u"a\U0001F600\0##", 6)},
        {6, 4, String(u"a\U0001F600b\0#", 6)},
    };
    for (const Case& c : cases) {
        char16_t buf[6];
        std::fill(std::begin(buf), std::end(buf), u'#');
        EXPECT_EQ(e.GetSelTextBuf(buf, c.size), c.copied) << c.size;
        EXPECT_EQ(String(buf, 6), c.written) << c.size;
    }
    // A null buffer copies nothing and returns 0.
    EXPECT_EQ(e.GetSelTextBuf(nullptr, 6), 0);
}

// "bc" is selected in "abc" and x is typed. With a limit of 2, the result "ax" fits. With 1 it
// does not, so the insert is refused but the deletion still happens. A limit of 0 sets no limit.
// In each case a single undo and a single redo move between "abc" and the result.
TEST(EditCoreEditing, MaxLengthRefusesTheInsertButKeepsTheDeletion) {
    struct Case {
        int maxLength;
        String text;
    } cases[] = {{2, u"ax"}, {1, u"a"}, {0, u"ax"}};
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(u"abc");
        e.SetMaxLength(c.maxLength);
        e.SetSelStart(2);
        e.SetSelLength(2);
        e.TypeText(u"x");
        EXPECT_EQ(e.Text(), c.text) << c.maxLength;
        EXPECT_TRUE(e.Undo());
        EXPECT_EQ(e.Text(), u"abc") << c.maxLength;
        EXPECT_TRUE(e.Redo());
        EXPECT_EQ(e.Text(), c.text) << c.maxLength;
    }
}

// In overwrite mode, typed text replaces the one unit after the caret, whatever that unit's
// length. A CR LF or a surrogate pair goes as a whole; typing "XY" still replaces only "b"; and at
// the end of the text nothing is replaced.
TEST(EditCoreEditing, OverwriteReplacesOneUnit) {
    struct Case {
        String text;
        int caret;
        String typed, after;
    } cases[] = {
        {u"abc", 1, u"X", u"Xbc"},
        {u"abc", 4, u"X", u"abcX"}, // at the end it appends
        {u"a\r\nb", 2, u"X", u"aXb"},
        {u"a\r\nb", 3, u"X", u"aXb"}, // between CR and LF counts as
                                      // before CR
        {u"a\U0001F600b", 2, u"X", u"aXb"},
        {u"a\U0001F600b", 3, u"X", u"aXb"},
        {u"abc", 2, u"XY", u"aXYc"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.insert = false;
        TZRKEditCore e(&host);
        e.SetText(c.text);
        e.SetCurrentChar(c.caret);
        e.TypeText(c.typed);
        // The index of the failing case is reported with each check.
        EXPECT_EQ(e.Text(), c.after) << int(&c - cases);
        // Undo and redo restore exactly although overwrite mode is still on.
        EXPECT_TRUE(e.Undo());
        EXPECT_EQ(e.Text(), c.text) << int(&c - cases);
        EXPECT_TRUE(e.Redo());
        EXPECT_EQ(e.Text(), c.after) << int(&c - cases);
    }
}

// Pasting inserts even in overwrite mode: "abc" with the caret at 2 becomes "aXYbc". Forced
// overwrite then replaces the next unit although the host is in insert mode, so Z replaces "b" at
// 4.
TEST(EditCoreEditing, PasteAndForcedOverwrite) {
    RecordingHost host;
    host.insert = false;
    TZRKEditCore e(&host);
    e.SetText(u"abc");
    e.SetCurrentChar(2);
    e.PasteText(u"XY");
    EXPECT_EQ(e.Text(), u"aXYbc");
    host.insert = true;
    e.SetForceOverwriteMode(true);
    e.TypeText(u"Z");
    EXPECT_EQ(e.Text(), u"aXYZc");
}

// The unit tables: a CR LF pair and a surrogate pair are never split.
TEST(EditCoreUnits, DeletionsNeverSplitAPair) {
    // In "a\r\nb", a is 1, CR is 2, LF is 3 and b is 4. Backspace at 4, or any selection that
    // touches CR or LF, removes both. A selection of LF and b from 3 widens left to CR and leaves
    // "a"; a and CR from 1 widens right to LF and leaves "b". The caret ends at the start of the
    // removed range.
    const String crlf = u"a\r\nb", pair = u"a\U0001F600b";
    struct Case {
        String text;
        int selStart, selLength;
        void (*key)(TZRKEditCore&);
        String after;
        int caret;
    } cases[] = {
        {crlf, 4, 0, Backspace, u"ab", 2}, {crlf, 2, 0, Delete, u"ab", 2}, {crlf, 2, 1, Delete, u"ab", 2},
        {crlf, 3, 1, Delete, u"ab", 2},    {crlf, 3, 2, Delete, u"a", 2},  {crlf, 1, 2, Delete, u"b", 1},
        {pair, 4, 0, Backspace, u"ab", 2}, {pair, 2, 0, Delete, u"ab", 2}, {pair, 2, 1, Delete, u"ab", 2},
        {pair, 3, 1, Delete, u"ab", 2},    {pair, 1, 2, Delete, u"b", 1},  {pair, 3, 2, Delete, u"a", 2},
        {u"a\rb", 2, 1, Delete, u"ab", 2}, // a lone CR is a unit of its own
    };
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(c.text);
        // The caret is placed at the selection's end first, since moving the caret moves SelStart
        // (see ShiftMovesKeepTheAnchor); the selection is then set over it.
        e.SetCurrentChar(c.selStart + c.selLength);
        e.SetSelStart(c.selStart);
        e.SetSelLength(c.selLength);
        c.key(e);
        EXPECT_EQ(e.Text(), c.after) << int(&c - cases);
        EXPECT_EQ(e.CurrentChar(), c.caret) << int(&c - cases);
        // Each widened deletion is one undo step that restores the whole original text.
        EXPECT_TRUE(e.Undo());
        EXPECT_EQ(e.Text(), c.text) << int(&c - cases);
    }
}

TEST(EditCoreUnits, TheCaretStepsOverPairs) {
    // stored is where SetCurrentChar leaves the caret: a position inside a pair moves back to the
    // pair's start, so 3 becomes 2. next and prev then step over the whole pair, from 2 in
    // "a\r\nb" to 4 and to 1. In "\r\n" alone, 2 becomes 1 and next gives 3, one past the end. A
    // lone CR is one unit, so 3 in "a\rb" stays.
    struct Case {
        String text;
        int set, stored, next, prev;
    } cases[] = {
        {u"a\r\nb", 3, 2, 4, 1},       {u"a\r\nb", 4, 4, 5, 2}, {u"a\U0001F600b", 3, 2, 4, 1},
        {u"a\U0001F600b", 2, 2, 4, 1}, {u"ab", 2, 2, 3, 1},     {u"\r\n", 2, 1, 3, 1},
        {u"a\rb", 3, 3, 4, 2},
    };
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(c.text);
        e.SetCurrentChar(c.set);
        EXPECT_EQ(e.CurrentChar(), c.stored) << int(&c - cases);
        EXPECT_EQ(e.NextCharPos(e.CurrentChar()), c.next) << int(&c - cases);
        EXPECT_EQ(e.PrevCharPos(e.CurrentChar()), c.prev) << int(&c - cases);
    }
}

// SetText cuts the text at MaxLength, and a cut inside a pair drops the whole pair. "a" plus a
// surrogate pair is three units; only two fit, and keeping the first half would split the pair.
TEST(EditCoreUnits, ProgramTextIsCutBeforeAPair) {
    TZRKEditCore e;
    e.SetMaxLength(2);
    e.SetText(u"a\U0001F600");
    EXPECT_EQ(e.Text(), u"a");
    e.SetText(u"a\r\n");
    EXPECT_EQ(e.Text(), u"a");
    e.SetText(u"abc");
    EXPECT_EQ(e.Text(), u"ab");
}

TEST(EditCoreUndo, OneStepPerReplacement) {
    TZRKEditCore e;
    // A new core reports CanUndo true although nothing is recorded; Undo itself still fails.
    EXPECT_TRUE(e.CanUndo()); // allowed although nothing is recorded
    EXPECT_FALSE(e.Undo());
    for (char16_t c : StringView(u"abc")) e.TypeText(StringView(&c, 1));
    // Each one-character TypeText is its own step. Undoing "c" leaves the caret at 3, just after
    // "ab", and redoing it puts the caret at 4.
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"ab");
    EXPECT_EQ(e.CurrentChar(), 3);
    EXPECT_TRUE(e.Redo());
    EXPECT_EQ(e.Text(), u"abc");
    EXPECT_EQ(e.CurrentChar(), 4);
    EXPECT_TRUE(e.Undo());
    // A new edit after an undo discards the pending redo step.
    e.TypeText(u"x");
    EXPECT_EQ(e.Text(), u"abx");
    EXPECT_FALSE(e.CanRedo());
    EXPECT_FALSE(e.Redo());
    EXPECT_TRUE(e.Undo());
    EXPECT_TRUE(e.Undo());
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"");
    // Once every step is undone, CanUndo reports false, unlike on a fresh core.
    EXPECT_FALSE(e.CanUndo());
    EXPECT_FALSE(e.Undo());
}

TEST(EditCoreUndo, EmptyUndoBufferForbidsUndoUntilTheNextEdit) {
    TZRKEditCore e;
    e.TypeText(u"a");
    e.TypeText(u"b");
    // Clearing the history makes CanUndo false until the next edit. Only that edit can then be
    // undone, so "ab" stays.
    e.EmptyUndoBuffer();
    EXPECT_FALSE(e.CanUndo());
    EXPECT_FALSE(e.Undo());
    e.TypeText(u"c");
    EXPECT_TRUE(e.CanUndo());
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"ab");
    EXPECT_FALSE(e.Undo());
}

TEST(EditCoreUndo, UndoRestoresTheSelection) {
    TZRKEditCore e;
    e.SetText(u"hello world");
    e.SetCurrentChar(7);
    e.SetSelStart(7);
    e.SetSelLength(5);
    e.TypeText(u"you");
    EXPECT_EQ(e.Text(), u"hello you");
    // Undo reselects the replaced range 7..11 ("world"), not just the text.
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"hello world");
    EXPECT_EQ(e.SelStart(), 7);
    EXPECT_EQ(e.SelLength(), 5);
    EXPECT_EQ(e.SelText(), u"world");
}

TEST(EditCoreUndo, ReadOnlyKeepsTheHistory) {
    TZRKEditCore e;
    // "ab" typed at once is one step. While read-only, both typing and Undo are refused, but the
    // step is kept and can be undone once editing is allowed again.
    e.TypeText(u"ab");
    e.SetReadOnly(true);
    e.TypeText(u"c");
    EXPECT_EQ(e.Text(), u"ab");
    EXPECT_FALSE(e.Undo());
    EXPECT_EQ(e.UndoCount(), 1);
    e.SetReadOnly(false);
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"");
}

TEST(EditCoreUndo, ProgramTextDropsTheHistory) {
    TZRKEditCore e;
    e.TypeText(u"abc");
    // SetText clears the history, so the typed step can no longer be undone.
    e.SetText(u"xy");
    EXPECT_EQ(e.UndoCount(), 0);
    EXPECT_FALSE(e.Undo());
    EXPECT_EQ(e.Text(), u"xy");
}

// A descendant rewriting what is typed and what a deletion leaves: undo still restores.
TEST(EditCoreUndo, HooksAreRecordedAsApplied) {
    struct MaskHost : IZRKEditCoreHost {
        // Whatever a deletion removes is replaced by a single "_", and typed lower-case ASCII
        // letters become upper case; 32 is the distance between the two cases in ASCII.
        void DeletionText(String& s) override { s = u"_"; }
        void FilterInsertText(int, String& s) override {
            for (char16_t& c : s)
                if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        }
    } host;
    TZRKEditCore e(&host);
    e.TypeText(u"ab");
    EXPECT_EQ(e.Text(), u"AB");
    e.SetCurrentChar(2);
    e.SetSelStart(1);
    e.SetSelLength(1);
    e.ClearSelection();
    EXPECT_EQ(e.Text(), u"_B");
    EXPECT_EQ(e.CurrentChar(), 1); // a deletion's filler does not move the caret
    // The history holds the texts as the hooks produced them, so undo and redo give back "AB", ""
    // and "_B" exactly.
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"AB");
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"");
    EXPECT_TRUE(e.Redo());
    EXPECT_TRUE(e.Redo());
    EXPECT_EQ(e.Text(), u"_B");
}

TEST(EditCoreWords, MovementTable) {
    // "ab cd  ef": a1 b2 _3 c4 d5 _6 _7 e8 f9, end 10.
    struct Case {
        // The table pins where GotoNextWord and GotoPrevWord stop from each caret, using the
        // position key above. For example, the next move from 1 stops at 3, just past "ab", and
        // the previous move from the end stops at 7.
        int caret, next, prev;
    } cases[] = {{1, 3, 1}, {3, 6, 1}, {5, 6, 3}, {6, 7, 3}, {7, 10, 6}, {10, 10, 7}};
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(u"ab cd  ef");
        e.SetCurrentChar(c.caret);
        e.GotoNextWord();
        EXPECT_EQ(e.CurrentChar(), c.next) << c.caret;
        e.SetCurrentChar(c.caret);
        e.GotoPrevWord();
        EXPECT_EQ(e.CurrentChar(), c.prev) << c.caret;
    }
}

TEST(EditCoreWords, SelectionTable) {
    enum Kind { Current, Left, Right };
    // In the same text, SelectCurrentWord selects the word under or just before the caret: 3 gives
    // "ab", 5 "cd", 10 "ef", and 7, between two spaces, nothing. SelectRightWord selects a word
    // starting at the caret and nothing on a space. SelectLeftWord selects from the word's start
    // up to the caret, so 5 gives only "c".
    struct Case {
        Kind kind;
        int caret, selStart, selLength;
    } cases[] = {
        {Current, 5, 4, 2}, {Current, 1, 1, 2}, {Current, 3, 1, 2}, {Current, 10, 8, 2}, {Current, 7, 7, 0},
        {Current, 8, 8, 2}, {Right, 1, 1, 2},   {Right, 4, 4, 2},   {Right, 8, 8, 2},    {Right, 3, 3, 0},
        {Right, 10, 10, 0}, {Left, 10, 8, 2},   {Left, 5, 4, 1},    {Left, 6, 4, 2},     {Left, 1, 1, 0},
    };
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(u"ab cd  ef");
        e.SetCurrentChar(c.caret);
        if (c.kind == Current) {
            e.SelectCurrentWord();
            // The current word must be the same text that SelectCurrentWord selected.
            EXPECT_EQ(e.GetCurrentWord(), e.SelText());
        } else if (c.kind == Left) {
            e.SelectLeftWord();
        } else {
            e.SelectRightWord();
        }
        EXPECT_EQ(e.SelStart(), c.selStart) << c.kind << " at " << c.caret;
        EXPECT_EQ(e.SelLength(), c.selLength) << c.kind << " at " << c.caret;
    }
}

TEST(EditCoreWords, DelimitersAndWideUnits) {
    TZRKEditCore e;
    e.SetText(u"x\U0001F600y z");
    // The surrogate pair counts as part of the word, so the next-word move from 1 passes x, the
    // pair and y and stops at 5.
    e.GotoNextWord();
    EXPECT_EQ(e.CurrentChar(), 5); // the pair is part of the word
    TZRKDelimiters d;
    // Delimiters are a set indexed by character code; here the comma and é are added.
    d.set(',');
    d.set(0xE9); // é
    e.SetDelimiters(d);
    e.SetText(u"a,b\u00E9c\u0101d");
    e.GotoNextWord();
    EXPECT_EQ(e.CurrentChar(), 2);
    e.SetCurrentChar(3);
    e.GotoNextWord();
    EXPECT_EQ(e.CurrentChar(), 4);
    EXPECT_EQ(e.CountWords(), 3); // U+0101 is above 255: never a delimiter
}

TEST(EditCoreWords, CountWords) {
    struct Case {
        String text;
        int words;
    } cases[] = {{u"", 0}, {u"ab", 1}, {u" a ", 1}, {u"ab cd  ef", 3}, {u"   ", 0}};
    for (const Case& c : cases) {
        TZRKEditCore e;
        e.SetText(c.text);
        EXPECT_EQ(e.CountWords(), c.words);
    }
}

TEST(EditCoreEditing, RangeOperations) {
    TZRKEditCore e;
    e.SetText(u"Hello World");
    // Upper and Lower take a 1-based start and a length, so 1,5 covers "Hello" and 7,5 covers
    // "World". Cut returns what it removed.
    e.Upper(1, 5);
    EXPECT_EQ(e.Text(), u"HELLO World");
    e.Lower(7, 5);
    EXPECT_EQ(e.Text(), u"HELLO world");
    EXPECT_EQ(e.Cut(6, 1), u" ");
    EXPECT_EQ(e.Text(), u"HELLOworld");
    e.SetCurrentChar(3);
    // "HELLOworld" loses its first five characters to "hi".
    e.Replace(1, 5, u"hi");
    EXPECT_EQ(e.Text(), u"hiworld");
    // With this flag, SelectAll puts the caret at 8, one past the last of the seven characters.
    e.SetCursor2EndOnSelectAll(true);
    e.SelectAll();
    EXPECT_EQ(e.CurrentChar(), 8);
    EXPECT_EQ(e.SelText(), u"hiworld");
    e.Clear();
    EXPECT_EQ(e.Text(), u"");
    // Clear is recorded as an undo step.
    EXPECT_TRUE(e.Undo());
    EXPECT_EQ(e.Text(), u"hiworld");
}

// Random typing, overwriting, pasting, deleting and refused input; the history is then
// undone to the start and redone to the end.
TEST(EditCoreUndo, RandomSessionRoundTrips) {
    for (unsigned seed : {1u, 7u, 2024u}) {
        std::mt19937 rng(seed);
        // pick(n) gives a value from 0 to n - 1.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const String pieces[] = {u"a", u"b", u" ", u"\U0001F600", u"\r\n", u"xyz", u"\u00E9"};
        RecordingHost host;
        TZRKEditCore e(&host);
        std::vector<String> history{e.Text()};
        for (int step = 0; step < 600; ++step) {
            // Each step redraws the modes. Overwrite comes one time in four, read-only one in
            // twelve, and one time in eight a MaxLength from 0 to 9, else 0 (no limit). This way
            // refused and cut inputs occur.
            host.insert = pick(4) != 0;
            e.SetReadOnly(pick(12) == 0);
            e.SetMaxLength(pick(8) == 0 ? pick(10) : 0);
            String before = e.Text();
            int recorded = e.UndoCount();
            switch (pick(6)) {
            case 0:
                e.TypeText(pieces[pick(7)]);
                break;
            case 1:
                e.PasteText(pieces[pick(7)] + pieces[pick(7)]);
                break;
            case 2:
                Backspace(e);
                break;
            case 3:
                Delete(e);
                break;
            case 4:
                // Positions run from -1 to Length() + 1 and lengths from -1 to 4, so out-of-range
                // values reach the core too.
                e.SetCurrentChar(pick(e.Length() + 3) - 1);
                break;
            default:
                e.SetSelStart(pick(e.Length() + 3) - 1);
                e.SetSelLength(pick(6) - 1);
                break;
            }
            // The rule checked is that a step adds at most one undo step, and a step that adds
            // none leaves the text unchanged. history keeps the text after each recorded step.
            if (e.UndoCount() > recorded) {
                ASSERT_EQ(e.UndoCount(), recorded + 1);
                history.push_back(e.Text());
            } else {
                ASSERT_EQ(e.Text(), before) << "an edit without an undo step at " << step;
            }
        }
        ASSERT_GT(history.size(), 100u);
        // Read-only is turned off so Undo works. MaxLength 1 and overwrite mode stay on to show
        // that undo and redo replay the recorded steps regardless of them.
        e.SetReadOnly(false);
        e.SetMaxLength(1);
        host.insert = false;
        // Undoing walks history backwards, checking each text before undoing the step that
        // produced it; redo then walks it forwards.
        for (size_t k = history.size() - 1; k > 0; --k) {
            ASSERT_EQ(e.Text(), history[k]) << seed << " undo " << k;
            ASSERT_TRUE(e.Undo());
        }
        ASSERT_EQ(e.Text(), history[0]);
        ASSERT_FALSE(e.Undo());
        for (size_t k = 1; k < history.size(); ++k) {
            ASSERT_TRUE(e.Redo());
            ASSERT_EQ(e.Text(), history[k]) << seed << " redo " << k;
        }
        ASSERT_FALSE(e.Redo());
    }
}

// The buffer pops newest first. When full, circle mode drops the oldest entry (a cap of 2 gives 3,
// 2), while normal mode refuses the new one (2, 1). A cap of -1 sets no limit, and 0 stores
// nothing.
TEST(EditCoreBuffer, CapAndCircleMode) {
    struct Case {
        int max;
        bool circle;
        std::vector<int> popped;
    } cases[] = {{2, true, {3, 2}}, {2, false, {2, 1}}, {1, true, {3}}, {-1, true, {3, 2, 1}}, {0, true, {}}};
    for (const Case& c : cases) {
        TZRKDynLIFOBuffer<int> b;
        b.SetMaxEntries(c.max);
        b.SetCircleMode(c.circle);
        for (int v : {1, 2, 3}) b.Put(v);
        std::vector<int> out;
        while (auto v = b.Get()) out.push_back(*v);
        EXPECT_EQ(out, c.popped) << c.max << c.circle;
        EXPECT_TRUE(b.IsEmpty());
    }
}

} // namespace
