// SPDX-License-Identifier: MIT
// The single-line text model: key steps over words and pairs, typing under a maximum
// length, the clipboard keys, hit testing from measured extents and the composition.
#include "platform/controls/LineText.h"
#include "platform/controls/Clipboard.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zrk;

namespace {

// Shift states used by the key tables; kNone has no modifier.
const TShiftState kNone{}, kShift{TShiftStateFlag::ssShift}, kCtrl{TShiftStateFlag::ssCtrl},
    kCtrlShift{TShiftStateFlag::ssCtrl, TShiftStateFlag::ssShift};

// The selection is set after the text, because SetText leaves the caret at 0 (see the max-length
// test).
TLineText Make(StringView text, int anchor, int caret) {
    TLineText t;
    t.SetText(text);
    t.SetSel(anchor, caret);
    return t;
}

// kSmile has four UTF-16 units. Positions 1 and 3 lie on either side of the pair; position 2 lies
// between its halves.
const char16_t kSmile[] = u"a\U0001F600b"; // a, two halves, b

} // namespace

// Ctrl+Left goes to the start of the current word, or of the previous one when the caret is
// already at a start: 14 goes to 9, 6 goes to 4. Ctrl+Right goes to the next word start, or to the
// end: 5 goes to 9, 9 goes to 14. Ctrl+Shift moves only the caret.
TEST(LineText, KeysMoveTheCaretAndTheSelection) {
    struct {
        const char16_t* Text;
        int Anchor, Caret;
        Word Key;
        TShiftState Shift;
        int NewAnchor, NewCaret;
    } cases[] = {
        // "one two  three": words start at 0, 4 and 9.
        {u"one two  three", 14, 14, VK_LEFT, kCtrl, 9, 9},
        {u"one two  three", 9, 9, VK_LEFT, kCtrl, 4, 4},
        {u"one two  three", 6, 6, VK_LEFT, kCtrl, 4, 4},
        {u"one two  three", 4, 4, VK_LEFT, kCtrl, 0, 0},
        {u"one two  three", 0, 0, VK_RIGHT, kCtrl, 4, 4},
        {u"one two  three", 5, 5, VK_RIGHT, kCtrl, 9, 9},
        {u"one two  three", 9, 9, VK_RIGHT, kCtrl, 14, 14},
        {u"one two  three", 2, 2, VK_RIGHT, kCtrlShift, 2, 4},
        // A selection collapses to its end on a plain arrow, and grows with Shift.
        {u"abcdef", 2, 5, VK_LEFT, kNone, 2, 2},
        {u"abcdef", 5, 2, VK_RIGHT, kNone, 5, 5},
        {u"abcdef", 3, 3, VK_LEFT, kShift, 3, 2},
        {u"abcdef", 1, 3, VK_HOME, kShift, 1, 0},
        {u"abcdef", 1, 3, VK_END, kShift, 1, 6},
        {u"abcdef", 1, 3, VK_END, kNone, 6, 6},
        {u"abcdef", 0, 0, VK_LEFT, kNone, 0, 0},
        // A surrogate pair is one step.
        {kSmile, 1, 1, VK_RIGHT, kNone, 3, 3},
        {kSmile, 3, 3, VK_LEFT, kNone, 1, 1},
        {kSmile, 3, 3, VK_LEFT, kShift, 3, 1},
    };
    for (const auto& c : cases) {
        TLineText t = Make(c.Text, c.Anchor, c.Caret);
        TLineKeyResult r = t.KeyDown(c.Key, c.Shift);
        // Every key in the table is handled, and no cursor key changes the text.
        EXPECT_TRUE(r.Handled);
        EXPECT_FALSE(r.TextChanged);
        EXPECT_EQ(t.Anchor(), c.NewAnchor) << "key " << c.Key << " from " << c.Anchor << "," << c.Caret;
        EXPECT_EQ(t.Caret(), c.NewCaret) << "key " << c.Key << " from " << c.Anchor << "," << c.Caret;
    }
    TLineText t = Make(u"abc", 0, 0);
    // Up has no meaning in a single line. A plain letter is not a key command either.
    EXPECT_FALSE(t.KeyDown(VK_UP, kNone).Handled) << "not a field key";
    EXPECT_FALSE(t.KeyDown('C', kNone).Handled);
}

// Delete at the end and Backspace at 0 change nothing. With a selection, both remove it and leave
// the caret at its lower end: (3, 1) leaves 1. Tab is not inserted. Either key removes a whole
// surrogate pair.
TEST(LineText, DeletingAndTyping) {
    struct {
        const char16_t* Text;
        int Anchor, Caret;
        WideChar Typed; // 0: the Delete key
        const char16_t* Result;
        int NewCaret;
        bool Changed;
    } cases[] = {
        {u"abc", 1, 1, 0, u"ac", 1, true},         {u"abc", 3, 3, 0, u"abc", 3, false},
        {u"abcd", 1, 3, 0, u"ad", 1, true},        {u"abc", 1, 1, VK_BACK, u"bc", 0, true},
        {u"abc", 0, 0, VK_BACK, u"abc", 0, false}, {u"abcd", 3, 1, VK_BACK, u"ad", 1, true},
        {u"abc", 1, 1, u'x', u"axbc", 2, true},    {u"abcd", 1, 3, u'x', u"axd", 2, true},
        {u"abc", 1, 1, u'\t', u"abc", 1, false},   {kSmile, 1, 1, 0, u"ab", 1, true},
        {kSmile, 3, 3, VK_BACK, u"ab", 1, true},
    };
    for (const auto& c : cases) {
        TLineText t = Make(c.Text, c.Anchor, c.Caret);
        // Typed values, including VK_BACK, go through Char, which returns whether the text
        // changed. 0 presses Delete through KeyDown.
        bool changed = c.Typed ? t.Char(c.Typed) : t.KeyDown(VK_DELETE, kNone).TextChanged;
        EXPECT_EQ(changed, c.Changed) << "typed " << int(c.Typed) << " into " << c.Anchor << "," << c.Caret;
        EXPECT_EQ(t.Text(), String(c.Result)) << "typed " << int(c.Typed);
        EXPECT_EQ(t.Caret(), c.NewCaret) << "typed " << int(c.Typed);
        // After any of these edits the selection is collapsed: the anchor equals the caret.
        EXPECT_EQ(t.Anchor(), c.NewCaret);
    }
}

TEST(LineText, PairsArriveInHalvesAndPositionsNeverSplitThem) {
    TLineText t;
    t.SetText(u"ab");
    t.SetSel(1, 1);
    // A high surrogate is held back until its low half arrives, and Char reports no change in the
    // meantime.
    EXPECT_FALSE(t.Char(0xD83D)) << "the first half waits";
    EXPECT_TRUE(t.Char(0xDE00));
    EXPECT_EQ(t.Text(), String(kSmile));
    EXPECT_EQ(t.Caret(), 3);
    EXPECT_FALSE(t.Char(0xDE00)) << "a stray second half is dropped";
    EXPECT_EQ(t.Length(), 4);
    t.SetSel(2, 2);
    // A position between the halves snaps back to the start of the pair.
    EXPECT_EQ(t.Caret(), 1) << "moved off the middle of the pair";
    // Positions out of range are clamped to 0 and to Length.
    t.SetSel(-5, 99);
    EXPECT_EQ(t.Anchor(), 0);
    EXPECT_EQ(t.Caret(), 4);
}

// The room left is the maximum minus the text that stays after the selection is removed. For "abc"
// with 1..3 selected, "a" stays. Max 2 leaves room 1 for "x", giving "ax". Max 1 leaves room 0,
// but the selection is still deleted, giving "a".
TEST(LineText, MaxLengthCutsTypedTextButNotTheProgramsText) {
    struct {
        const char16_t* Text;
        int Anchor, Caret, Max;
        const char16_t* Insert;
        const char16_t* Result;
        bool Changed;
    } cases[] = {
        // Typing over two of three characters: with 2 the character goes in, with 1 only
        // the selection goes.
        {u"abc", 1, 3, 2, u"x", u"ax", true},          {u"abc", 1, 3, 1, u"x", u"a", true},
        {u"ab", 2, 2, 4, u"xyz", u"abxy", true},       {u"ab", 2, 2, 2, u"x", u"ab", false},
        {u"ab", 2, 2, 3, u"\U0001F600", u"ab", false}, // one unit of room never holds half a pair
        {u"ab", 1, 1, 0, u"xyz", u"axyzb", true},
    };
    for (const auto& c : cases) {
        TLineText t = Make(c.Text, c.Anchor, c.Caret);
        t.SetMaxLength(c.Max);
        EXPECT_EQ(t.ReplaceSelection(c.Insert), c.Changed) << c.Max;
        EXPECT_EQ(t.Text(), String(c.Result)) << c.Max;
    }
    // The limit applies only to edits. SetText keeps all six characters and moves the caret to 0.
    TLineText t;
    t.SetMaxLength(2);
    t.SetText(u"longer");
    EXPECT_EQ(t.Text(), u"longer");
    EXPECT_EQ(t.Caret(), 0);
}

// Shift+Delete, Ctrl+Insert and Shift+Insert are the alternative clipboard keys. Ctrl+Delete,
// Shift+V and the bare keys map to no command.
TEST(LineText, ClipboardKeys) {
    struct {
        Word Key;
        TShiftState Shift;
        TLineCommand Command;
    } cases[] = {
        {'C', kCtrl, TLineCommand::lcCopy},         {'X', kCtrl, TLineCommand::lcCut},
        {'V', kCtrl, TLineCommand::lcPaste},        {'A', kCtrl, TLineCommand::lcSelectAll},
        {VK_DELETE, kShift, TLineCommand::lcCut},   {VK_INSERT, kCtrl, TLineCommand::lcCopy},
        {VK_INSERT, kShift, TLineCommand::lcPaste}, {'C', kNone, TLineCommand::lcNone},
        {'V', kShift, TLineCommand::lcNone},        {VK_DELETE, kNone, TLineCommand::lcNone},
        {VK_INSERT, kNone, TLineCommand::lcNone},   {VK_DELETE, kCtrl, TLineCommand::lcNone},
    };
    for (const auto& c : cases) EXPECT_EQ(TLineText::CommandOf(c.Key, c.Shift), c.Command) << c.Key;

    TLineText t = Make(u"one two", 0, 3);
    // Copy leaves the text as it is and puts the selected "one" on the clipboard.
    EXPECT_FALSE(t.KeyDown(VK_INSERT, kCtrl).TextChanged);
    EXPECT_EQ(Clipboard().AsText(), u"one");
    EXPECT_TRUE(t.KeyDown(VK_DELETE, kShift).TextChanged);
    EXPECT_EQ(t.Text(), u" two");
    t.SetSel(4, 4);
    Clipboard().SetAsText(u"and\r\nmore");
    // Only the text before the first line break is pasted.
    EXPECT_TRUE(t.KeyDown('V', kCtrl).TextChanged);
    EXPECT_EQ(t.Text(), u" twoand") << "the first line only";
    t.KeyDown('A', kCtrl);
    EXPECT_EQ(t.SelText(), u" twoand");
    t.SetSel(2, 2);
    Clipboard().SetAsText(u"kept");
    // Cut with an empty selection also leaves the clipboard unchanged.
    EXPECT_FALSE(t.KeyDown('X', kCtrl).TextChanged) << "nothing selected: nothing cut";
    EXPECT_EQ(Clipboard().AsText(), u"kept");
}

TEST(LineText, CaretPositionsFromMeasuredExtents) {
    // Each entry is the right edge of one character, measured from the start of the line.
    const std::vector<int> abcd{10, 20, 30, 40};
    const std::pair<int, int> hits[] = {{4, 0},  {5, 0},  {6, 1},   {15, 1},
                                        {16, 2}, {38, 4}, {-10, 0}, {100, 4}};
    // A hit goes to the nearer boundary, and a tie goes left. x = 5 lies between 0 and 10 and
    // gives 0; 6 gives 1; 15 gives 1; 16 gives 2. Values outside the line are clamped to 0 or 4.
    for (auto [x, pos] : hits) EXPECT_EQ(LinePosFromX(u"abcd", abcd, x), pos) << "x " << x;
    EXPECT_EQ(LineCaretX(abcd, 0), 0);
    // The caret x is the extent of the character before the position, or 0 at position 0. Position
    // 3 gives abcd[2] = 30.
    EXPECT_EQ(LineCaretX(abcd, 3), 30);
    // a, the pair (its first half reports no width of its own), b.
    const std::vector<int> pair{8, 8, 24, 30};
    EXPECT_EQ(LinePosFromX(kSmile, pair, 9), 1);
    // The boundaries are 0, 8, 24 and 30. x = 20 is nearer 24 than 8, so it gives 3. Position 2 is
    // never chosen, although it also sits at 8.
    EXPECT_EQ(LinePosFromX(kSmile, pair, 20), 3) << "never between the halves";
    EXPECT_EQ(LineCaretX(pair, 3), 24);
}

TEST(LineText, ScrollKeepsTheCaretInTheField) {
    struct {
        int CaretX, Scroll, Width, Expected;
    } cases[] = {
        {30, 0, 50, 0},   {50, 0, 50, 0},   {70, 0, 50, 20}, {10, 20, 50, 10},
        {70, 20, 50, 20}, {71, 20, 50, 21}, {0, 35, 50, 0},  {5, 0, -4, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineScrollToCaret(c.CaretX, c.Scroll, c.Width), c.Expected)
            << c.CaretX << " " << c.Scroll << " " << c.Width;
}

TEST(LineText, CompositionShowsAtTheCaretAndCommitsAsTyping) {
    TLineText t = Make(u"abcd", 2, 2);
    // The composition is shown at the caret in DisplayText, and the text itself does not change.
    // DisplayCaret is the caret plus the composition length: 2 + 2 = 4.
    t.SetComposition(u"xy");
    EXPECT_TRUE(t.Composing());
    EXPECT_EQ(t.DisplayText(), u"abxycd");
    EXPECT_EQ(t.DisplayCaret(), 4);
    EXPECT_EQ(t.Text(), u"abcd") << "the text itself waits for the result";
    // The second argument is a caret within the composition: 2 + 1 = 3.
    t.SetComposition(u"xy", 1);
    EXPECT_EQ(t.DisplayCaret(), 3);
    t.SetSel(1, 3);
    EXPECT_EQ(t.DisplayText(), u"axyd") << "in place of the selection";
    // Committing replaces the selection, skips control characters and leaves the caret after the
    // insert: 1 + 2 = 3.
    EXPECT_TRUE(t.CommitComposition(u"X\x08Y"));
    EXPECT_FALSE(t.Composing());
    EXPECT_EQ(t.Text(), u"aXYd") << "control characters are not text";
    EXPECT_EQ(t.Caret(), 3);
    EXPECT_EQ(t.DisplayText(), u"aXYd");
    EXPECT_TRUE(t.CommitComposition(std::u16string_view(u"Z\0W", 3)));
    EXPECT_EQ(t.Text(), u"aXYZd") << "up to a null";
    t.SetComposition(u"q");
    t.SetComposition(u"");
    EXPECT_FALSE(t.Composing());
    t.SetMaxLength(5);
    t.SetComposition(u"zz");
    // The text already has the maximum of 5 units, so nothing fits and the commit reports no
    // change.
    EXPECT_FALSE(t.CommitComposition(u"zz")) << "no room";
    EXPECT_EQ(t.Text(), u"aXYZd");
}
