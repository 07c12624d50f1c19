// SPDX-License-Identifier: MIT
// The edit control driven through the real input dispatcher: key scripts, typing and
// input-method results, the clipboard, search and replace, the mouse (placing the caret,
// selecting, double and triple clicks, moving selected text), the default context menu and
// the edit messages.
#include "EditControlEnv.h"

#include "edits/ZRKCaret.h"
#include "paint/ZRKBevel.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/Clipboard.h"
#include "platform/widgets/Menus.h"

#include <cstdint>
#include <sstream>

using namespace zrk;
using namespace zrk::test;
using M = TZRKEditMode;

namespace {

// One user step: "t:text" types, "ime:text" commits an input-method result, otherwise a key
// with optional "S-" and "C-" prefixes.
struct Edits : EditEnv {
    // Runs a whitespace-separated script, so a "t:" token can never type a space. Each token goes
    // to the input manager singleton, as real input would, rather than being called on the edit
    // directly.
    void Script(const std::string& script) {
        // Key names map to virtual-key codes. The letter entries exist only so that the C- prefix
        // can make the Ctrl+A, C, V, X and Z shortcuts.
        static const std::pair<const char*, Word> keys[] = {
            {"Left", VK_LEFT},  {"Right", VK_RIGHT}, {"Up", VK_UP},        {"Down", VK_DOWN},
            {"Home", VK_HOME},  {"End", VK_END},     {"BS", VK_BACK},      {"Del", VK_DELETE},
            {"Ins", VK_INSERT}, {"Esc", VK_ESCAPE},  {"Enter", VK_RETURN}, {"A", 'A'},
            {"C", 'C'},         {"V", 'V'},          {"X", 'X'},           {"Z", 'Z'}};
        std::istringstream in(script);
        std::string k;
        while (in >> k) {
            // rfind with position 0 only matches at the start of the token, so this is a prefix
            // test. "t:" hands the rest of the token over as typed characters.
            if (k.rfind("t:", 0) == 0) {
                TInputManager::Get().Text(Utf8ToString(k.substr(2)));
                continue;
            }
            if (k.rfind("ime:", 0) == 0) {
                // "ime:" commits its text as a finished input-method result in one step, with no
                // composition shown first.
                TInputManager::Get().ImeCompose(Utf8ToString(k.substr(4)));
                continue;
            }
            TShiftState s;
            // Strips any number of S- and C- prefixes in any order, so "S-C-Left" and "C-S-Left"
            // give the same shift state.
            for (;;) {
                if (k.rfind("S-", 0) == 0)
                    s.Include(TShiftStateFlag::ssShift), k = k.substr(2);
                else if (k.rfind("C-", 0) == 0)
                    s.Include(TShiftStateFlag::ssCtrl), k = k.substr(2);
                else
                    break;
            }
            Word vk = 0;
            // The names are unique, so at most one entry matches. A vk still 0 afterwards means
            // the name is unknown.
            for (auto [name, code] : keys)
                if (k == name) vk = code;
            // An unknown name is a fatal failure inside Script. It returns from Script, so the
            // rest of that script is skipped and the failing token is printed.
            ASSERT_NE(vk, 0) << k;
            Keys(vk, s);
        }
    }
};

TEST_F(Edits, KeyScriptsEditThroughTheDispatcher) {
    // Positions are 1-based, so caret 1 is before the first character and CurrentChar is the
    // caret. For example, "abcde" with caret 3 and S-Right S-Right selects "cd": start 3, length
    // 2, caret 5.
    struct Case {
        const char* text;
        int caret;
        const char* script;
        const char* want;
        int selStart, selLength, current;
    } cases[] = {
        {"abcde", 3, "S-Right S-Right", "abcde", 3, 2, 5},
        {"abcde", 3, "S-Right S-Right S-Left", "abcde", 3, 1, 4},
        {"abcde", 3, "S-Right S-Right S-Left S-Home", "abcde", 1, 2, 1},
        {"", 1, "t:hello", "hello", 6, 0, 6},
        {"hello", 6, "BS BS", "hel", 4, 0, 4},
        {"hello", 1, "BS", "hello", 1, 0, 1},
        {"hello", 1, "Del Del", "llo", 1, 0, 1},
        {"abc", 2, "End t:X Home t:Y", "YabcX", 2, 0, 2},
        {"abc", 2, "Down t:X Up Up t:Y", "aYbXc", 3, 0, 3},
        {"abc", 1, "Ins t:XY Ins t:Z", "XYZc", 4, 0, 4},
        {"abc", 4, "Ins t:XY Ins", "abcXY", 6, 0, 6},
        {"abc", 2, "C-A t:z", "z", 2, 0, 2},
        {"abc", 2, "C-A Esc", "abc", 4, 0, 4},
        {"abc", 2, "S-End BS", "a", 2, 0, 2},
        {"one two three", 1, "C-Right C-Right t:X", "one twoX three", 9, 0, 9},
        {"one two three", 14, "C-Left C-Left t:X", "oneX two three", 5, 0, 5},
        {"ab\r\ncd", 3, "Right t:X", "ab\r\nXcd", 6, 0, 6},
        {"ab\r\ncd", 5, "BS", "abcd", 3, 0, 3},
        {"ab", 3, "t:\xF0\x9F\x98\x80 Left BS", "a\xF0\x9F\x98\x80", 2, 0, 2},
        {"ab", 3, "ime:\xE6\x97\xA5\xE6\x9C\xAC", "ab\xE6\x97\xA5\xE6\x9C\xAC", 5, 0, 5},
        {"abc", 2, "C-Z", "abc", 2, 0, 2}, // there is no undo key
    };
    // Worked case: "abc" at 2 with "Down t:X Up Up t:Y". Down moves right to 3 and X gives "abXc"
    // with the caret at 4. Up Up moves back to 2 and Y gives "aYbXc" with the caret at 3. In this
    // single-line edit, Up and Down behave like Left and Right.
    for (const Case& c : cases) {
        // Fresh rebuilds the text and the caret for every case, so no case depends on the one
        // before it.
        Fresh(Utf8ToString(c.text), c.caret);
        Script(c.script);
        EXPECT_EQ(ToUtf8(E->Text()), c.want) << c.script;
        EXPECT_EQ(E->SelStart(), c.selStart) << c.script;
        EXPECT_EQ(E->SelLength(), c.selLength) << c.script;
        EXPECT_EQ(E->CurrentChar(), c.current) << c.script;
        // The insert flag lives in the application's shared edit mode, not in the edit. Each
        // script that presses Ins, such as "Ins t:XY Ins t:Z", must turn it back on. That case
        // overwrites a and b with XY, then inserts Z, giving "XYZc".
        EXPECT_TRUE(ZRKApplication()->EditMode().Contains(M::emInsert)) << c.script;
    }
}

TEST_F(Edits, GatesRefuseInput) {
    // Each case applies one setting to a fresh "abc" with the caret at 3, then checks what typing,
    // deleting and composing can still change.
    struct Case {
        const char* what;
        void (*set)(TZRKCustomEdit*);
        const char* script;
        const char* want;
    } cases[] = {
        {"read-only", [](TZRKCustomEdit* e) { e->SetReadOnly(true); }, "t:x BS Del ime:y", "abc"},
        {"no key input", [](TZRKCustomEdit* e) { e->SetEnableKeyInput(false); }, "t:x BS Del ime:y", "abc"},
        {"upper case", [](TZRKCustomEdit* e) { e->SetCharCase(TEditCharCase::ecUpperCase); }, "t:xY ime:z",
         "abXYZc"},
        {"lower case", [](TZRKCustomEdit* e) { e->SetCharCase(TEditCharCase::ecLowerCase); }, "t:XY",
         "abxyc"},
        {"length limit", [](TZRKCustomEdit* e) { e->SetMaxLength(4); }, "t:XY", "abXc"},
        {"disabled", [](TZRKCustomEdit* e) { e->SetEnabled(false); }, "BS Del", "abc"},
    };
    // Worked case: with MaxLength 4, "abc" has room for one more character, so only the X of "XY"
    // goes in and the text becomes "abXc".
    for (const Case& c : cases) {
        Fresh(u"abc", 3);
        c.set(E);
        Script(c.script);
        EXPECT_EQ(ToUtf8(E->Text()), c.want) << c.what;
    }
}

TEST_F(Edits, EnterWithTabOnEnterMovesTheFocus) {
    // A second focusable window, so that a plain Enter with TabOnEnter has somewhere to move the
    // focus.
    auto* next = new TTestWin(F, "next", F, Bounds(10, 100, 50, 20));
    Fresh(u"abc", 1);
    Script("Enter");
    EXPECT_TRUE(E->Focused()) << "Enter alone stays";
    E->SetTabOnEnter(true);
    // Ctrl+Enter is checked before the plain Enter because the plain Enter moves the focus away,
    // which would leave nothing to test with E.
    Script("C-Enter");
    EXPECT_TRUE(E->Focused()) << "Ctrl+Enter stays";
    Script("Enter");
    EXPECT_TRUE(next->Focused());
}

// The caret at 7 sits before "world", so S-End selects exactly "world" and S-Right selects only
// its "w".
TEST_F(Edits, ClipboardKeysAndMessages) {
    struct Case {
        const char* script;
        const char* text;  // after
        const char* board; // the clipboard after
    } cases[] = {
        {"S-End C-C", "hello world", "world"},
        {"S-End C-Ins", "hello world", "world"},
        {"S-End C-X", "hello ", "world"},
        {"S-End S-Del", "hello ", "world"},
        {"C-V", "hello bwordworld", "before"},
        {"S-Ins", "hello bwordworld", "before"},
        {"S-Right C-V", "hello bwordorld", "before"},
    };
    for (const Case& c : cases) {
        Fresh(u"hello world", 7);
        // Paste cases need "bword" on the clipboard. The other cases overwrite it with "before",
        // so a copy or cut shows up as a change. A board value of "before" means the clipboard is
        // not checked for that case.
        Clipboard().SetAsText(u"bword");
        if (std::string(c.script).find("C-V") == std::string::npos &&
            std::string(c.script).find("S-Ins") == std::string::npos)
            Clipboard().SetAsText(u"before");
        Script(c.script);
        EXPECT_EQ(ToUtf8(E->Text()), c.text) << c.script;
        if (std::string(c.board) != "before") {
            EXPECT_EQ(ToUtf8(Clipboard().AsText()), c.board) << c.script;
        }
    }
    // The messages, and the options that gate them.
    Fresh(u"abc", 1);
    // The same operations are sent as window messages. They obey the same options and input gates
    // as the keys.
    E->SelectAll();
    Clipboard().SetAsText(u"x");
    E->Perform(WM_COPY);
    EXPECT_EQ(Clipboard().AsText(), u"abc");
    // Setting the options to eoAllowPaste alone drops the copy and cut permissions, so the next
    // WM_COPY and WM_CUT are both refused.
    E->SetOptions({TZRKEditOption::eoAllowPaste});
    Clipboard().SetAsText(u"x");
    E->Perform(WM_COPY);
    E->Perform(WM_CUT);
    EXPECT_EQ(Clipboard().AsText(), u"x") << "copy and cut are not allowed";
    EXPECT_EQ(E->Text(), u"abc");
    E->SetEnableKeyInput(false);
    E->Perform(WM_PASTE);
    EXPECT_EQ(E->Text(), u"abc") << "no key input: no paste";
    E->SetEnableKeyInput(true);
    // The selection is still the whole text from SelectAll, so the paste replaces all of "abc"
    // with "x".
    E->Perform(WM_PASTE);
    EXPECT_EQ(E->Text(), u"x");
    E->SelectAll();
    E->Perform(WM_CLEAR);
    EXPECT_EQ(E->Text(), u"");
}

TEST_F(Edits, APasswordNeverLeavesTheEdit) {
    Fresh(u"secret", 1);
    // With a password character set, every route that could copy the text out is tried: keys,
    // messages and the menu. None of them may reach the clipboard or remove text.
    E->SetPasswordChar(u'*');
    const char* scripts[] = {"C-A C-C", "C-A C-Ins", "C-A C-X", "C-A S-Del"};
    for (const char* s : scripts) {
        Clipboard().SetAsText(u"before");
        Script(s);
        EXPECT_EQ(Clipboard().AsText(), u"before") << s;
        EXPECT_EQ(E->Text(), u"secret") << s;
    }
    E->SelectAll();
    E->Perform(WM_COPY);
    E->Perform(WM_CUT);
    EXPECT_EQ(Clipboard().AsText(), u"before");
    EXPECT_EQ(E->Text(), u"secret");
    // The menu offers neither.
    E->SelectAll();
    ContextMenuAt(E->Width() / 2);
    ASSERT_NE(E->DefaultPopupMenu(), nullptr);
    // The disabled items are clicked anyway, so the test also covers a click that bypasses the
    // Enabled flag.
    for (const char16_t* caption : {u"&Cut", u"&Copy"}) {
        TMenuItem* item = MenuItem(caption);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->Enabled()) << ToUtf8(caption);
        item->Click();
    }
    EXPECT_EQ(Clipboard().AsText(), u"before");
    EXPECT_EQ(E->Text(), u"secret");
    // A composition in progress is not shown; a plain edit shows it.
    TInputManager::Get().ImeComposition(u"pw");
    EXPECT_EQ(E->CompositionText(), u"");
    // The composition is cleared before the password character is removed, so the next composition
    // starts from a clean state.
    TInputManager::Get().ImeComposition(u"");
    E->SetPasswordChar(0);
    TInputManager::Get().ImeComposition(u"pw");
    EXPECT_EQ(E->CompositionText(), u"pw");
    // Committing the result ends the composition, so nothing is left shown as composing.
    TInputManager::Get().ImeResult(u"pw");
    EXPECT_EQ(E->CompositionText(), u"");
}

TEST_F(Edits, EditMessagesAnswer) {
    Fresh(u"abcdef", 1);
    // start and end are the 0-based message arguments. The other fields are the 1-based state that
    // results. For {0, -1} the whole text is selected: start 1, length 6, caret 7. For {4, 2} the
    // same two characters are selected, but the caret goes to the end argument plus one, which is
    // 3.
    struct Sel {
        std::int32_t start, end;
        int selStart, selLength, current;
    } sels[] = {
        {0, -1, 1, 6, 7},  {2, 4, 3, 2, 5},  {4, 2, 3, 2, 3},
        {1, 100, 2, 5, 7}, {3, -1, 4, 3, 7}, {6, 6, 7, 0, 7},
    };
    for (const Sel& s : sels) {
        // Negative values pass through uint32, so -1 arrives as an all-ones parameter, as a caller
        // sending the message would supply it. Too-large ends are clamped: {1, 100} gives start 2,
        // length 5.
        E->Perform(EM_SETSEL, WPARAM(std::uint32_t(s.start)), LPARAM(std::uint32_t(s.end)));
        EXPECT_EQ(E->SelStart(), s.selStart) << s.start << "," << s.end;
        EXPECT_EQ(E->SelLength(), s.selLength) << s.start << "," << s.end;
        EXPECT_EQ(E->CurrentChar(), s.current) << s.start << "," << s.end;
    }
    E->Perform(EM_SETSEL, 2, 4);
    // The caret stays at 5, which is where EM_SETSEL 2,4 put it (end 4 plus one).
    E->Perform(EM_SETSEL, WPARAM(std::uint32_t(-1)), 0);
    EXPECT_EQ(E->SelLength(), 0) << "-1 drops the selection";
    EXPECT_EQ(E->CurrentChar(), 5) << "and keeps the caret";

    E->Perform(EM_SETSEL, 1, 3);
    std::uint32_t a = 99, b = 99;
    // EM_GETSEL answers 0-based: the 1-based selection from 2 to 4 reads back as 1 and 3.
    LRESULT r = E->Perform(EM_GETSEL, WPARAM(&a), LPARAM(&b));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 3u);
    // The result packs the start into the low 16 bits and the end into the high 16 bits.
    EXPECT_EQ(r, LRESULT(1 | (3 << 16)));
    EXPECT_EQ(E->Perform(EM_GETSEL, 0, 0), LRESULT(1 | (3 << 16))) << "no pointers, still an answer";

    // EM_GETLINE writes no more than the capacity in the buffer's first unit, no zero.
    char16_t buf[10];
    // The 0xAAAA sentinel shows which units EM_GETLINE left untouched.
    std::fill(std::begin(buf), std::end(buf), char16_t(0xAAAA));
    // The first unit holds the capacity. With 3, only "abc" is copied and the count 3 is returned.
    buf[0] = 3;
    EXPECT_EQ(E->Perform(EM_GETLINE, 0, LPARAM(buf)), 3);
    EXPECT_EQ(String(buf, 3), u"abc");
    EXPECT_EQ(buf[3], char16_t(0xAAAA));
    buf[0] = 9;
    // With a capacity of 9, only the 6 characters of the line are copied, and no terminator
    // follows them.
    EXPECT_EQ(E->Perform(EM_GETLINE, 0, LPARAM(buf)), 6);
    EXPECT_EQ(buf[6], char16_t(0xAAAA));
    // Null pointers are refused quietly.
    for (UINT msg : {UINT(EM_GETLINE), UINT(EM_GETRECT), UINT(EM_REPLACESEL), UINT(WM_GETTEXT)})
        EXPECT_EQ(E->Perform(msg, 5, 0), 0) << msg;
    // EM_POSFROMCHAR takes its output pointer in wParam, so a zero wParam gets the same quiet 0.
    EXPECT_EQ(E->Perform(EM_POSFROMCHAR, 0, 2), 0);

    EXPECT_EQ(E->Perform(WM_GETTEXTLENGTH), 6);
    EXPECT_EQ(E->Perform(EM_LINELENGTH), 6);
    EXPECT_EQ(E->Perform(EM_GETLINECOUNT), 1);
    char16_t text[4];
    // WM_GETTEXT with a capacity of 4 fits three characters plus the terminator, which lets
    // String(text) stop at "abc".
    EXPECT_EQ(E->Perform(WM_GETTEXT, 4, LPARAM(text)), 3);
    EXPECT_EQ(String(text), u"abc");
    TRect rect;
    E->Perform(EM_GETRECT, 0, LPARAM(&rect));
    EXPECT_EQ(rect, E->TextRect());
    TPoint p;
    E->Perform(EM_POSFROMCHAR, WPARAM(&p), 2);
    // The character index is 0-based, so index 2 maps to the x of 1-based position 3 on the text
    // rectangle's top line.
    EXPECT_EQ(p, (TPoint{E->CharPosToX(3), E->TextRect().Top}));

    EXPECT_EQ(E->Perform(EM_CANUNDO), 1) << "a fresh edit claims it can undo";
    // Undo on a fresh edit leaves the text alone, even though EM_CANUNDO answered 1.
    E->Perform(EM_UNDO);
    EXPECT_EQ(E->Text(), u"abcdef");
    E->Perform(EM_SETSEL, 1, 3);
    // wParam 1 makes the replacement undoable. The replacement also sets the modified flag, which
    // EM_GETMODIFY reports.
    E->Perform(EM_REPLACESEL, 1, LPARAM(u"XY"));
    EXPECT_EQ(E->Text(), u"aXYdef");
    EXPECT_EQ(E->Perform(EM_GETMODIFY), 1);
    E->Perform(EM_UNDO);
    EXPECT_EQ(E->Text(), u"abcdef");
    E->Perform(EM_SETSEL, 0, 1);
    E->Perform(EM_REPLACESEL, 0, LPARAM(u"Z"));
    EXPECT_EQ(E->Text(), u"Zbcdef");
    E->Perform(EM_UNDO);
    EXPECT_EQ(E->Text(), u"Zbcdef") << "wParam 0: the replacement cannot be undone";
    E->Perform(EM_SETMODIFY, 0);
    EXPECT_FALSE(E->Modified());
    E->Perform(EM_LIMITTEXT, 7);
    EXPECT_EQ(E->Perform(EM_GETLIMITTEXT), 7);
    // EM_SETREADONLY answers 1 and switches the ReadOnly property itself.
    EXPECT_EQ(E->Perform(EM_SETREADONLY, 1), 1);
    EXPECT_TRUE(E->ReadOnly());
    E->Perform(EM_SETPASSWORDCHAR, '#');
    EXPECT_EQ(E->Perform(EM_GETPASSWORDCHAR), '#');
    // Only these two bits are masked in. The test requires that the edit asks for arrow keys and
    // characters, whatever other codes it returns.
    EXPECT_EQ(E->Perform(WM_GETDLGCODE) & (DLGC_WANTARROWS | DLGC_WANTCHARS),
              DLGC_WANTARROWS | DLGC_WANTCHARS);
}

// Another edit saw Shift go down and its release went elsewhere: the shared mode still says
// Shift.  The next focus or mouse message reads the real keys again.
TEST_F(Edits, ModifierBitsFollowTheRealKeysOnFocusAndMouse) {
    // Focus starts on another window, so that the later SetFocus is a real focus change into E.
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    Fresh(u"abcdef", 1);
    other->SetFocus();
    // Imitates a stale shared edit mode that still says Shift is down. The mode is the
    // application's, so any edit can find it this way.
    auto stale = [] { ZRKApplication()->SetEditMode({M::emInsert, M::emShift}); };
    stale();
    E->SetFocus();
    // A caret move right after focusing does not extend the selection, which shows the focus
    // change re-read the real keys.
    E->SetCurrentChar(4);
    EXPECT_EQ(E->SelLength(), 0) << "focus";
    E->SetCurrentChar(1);
    stale();
    ClickAt(4);
    EXPECT_EQ(E->CurrentChar(), 4);
    EXPECT_EQ(E->SelLength(), 0) << "mouse";
    // A real Shift does extend.
    Mods({TShiftStateFlag::ssShift}, true);
    // Advancing the clock keeps this click from counting as a second click after the one at 4.
    Clock.Advance(1000);
    ClickAt(6);
    Mods({TShiftStateFlag::ssShift}, false);
    EXPECT_EQ(E->SelStart(), 4);
    EXPECT_EQ(E->SelLength(), 2);
}

TEST_F(Edits, MouseSelects) {
    Fresh(u"hello brave world", 1);
    ClickAt(4);
    EXPECT_EQ(E->CurrentChar(), 4);
    EXPECT_EQ(E->SelLength(), 0);
    Clock.Advance(1000);
    // Presses at character 2 and releases at 6, which selects characters 2 to 5.
    DragFrom(2, 6);
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_EQ(E->SelLength(), 4);
    Clock.Advance(1000);
    // A backward drag selects the same span but leaves the caret at its start, position 3.
    DragFrom(9, 3); // backwards
    EXPECT_EQ(E->SelStart(), 3);
    EXPECT_EQ(E->SelLength(), 6);
    EXPECT_EQ(E->CurrentChar(), 3);
    // Double click: the word; a third quick click: everything.
    Clock.Advance(1000);
    // In "hello brave world", position 9 lies in "brave", which spans positions 7 to 11, so the
    // double click selects 5 characters from 7.
    ClickAt(9);
    ClickAt(9);
    EXPECT_EQ(E->SelStart(), 7);
    EXPECT_EQ(E->SelLength(), 5);
    // The third quick click selects all 17 characters and ends in no drag state, with the I-beam
    // cursor.
    ClickAt(9);
    EXPECT_EQ(E->SelStart(), 1);
    EXPECT_EQ(E->SelLength(), 17);
    EXPECT_FALSE(E->IsDragging());
    EXPECT_EQ(E->Cursor(), crIBeam);
    // A fourth click starts afresh.
    Clock.Advance(1000);
    ClickAt(3);
    EXPECT_EQ(E->SelLength(), 0);
    EXPECT_EQ(E->CurrentChar(), 3);
}

TEST_F(Edits, DraggingMovesTheSelectedText) {
    // selStart and selLength set the selection to move. press is where the mouse goes down inside
    // it and drop is where it is released. want and caret are the text and caret that result.
    struct Case {
        int selStart, selLength, press, drop;
        const char* want;
        int caret;
    } cases[] = {
        {2, 2, 3, 6, "adebcf", 4}, // forwards: the drop point shifts by the moved text
        {4, 2, 5, 2, "adebcf", 2}, // backwards
        {2, 3, 3, 4, "abcdef", 4}, // onto its own selection: only collapses
        {2, 3, 3, 5, "abcdef", 5}, // its end counts as inside
    };
    // Worked case 1: moving "bc" from "abcdef" leaves "adef". The drop point 6 shifts back by 2 to
    // 4, and inserting there gives "adebcf" with the caret at 4, the start of the moved text.
    for (const Case& c : cases) {
        Fresh(u"abcdef", 1);
        E->SetSelStart(c.selStart);
        E->SetSelLength(c.selLength);
        Clock.Advance(1000);
        DragFrom(c.press, c.drop);
        EXPECT_EQ(ToUtf8(E->Text()), c.want) << c.press << "->" << c.drop;
        EXPECT_EQ(E->CurrentChar(), c.caret) << c.press << "->" << c.drop;
        EXPECT_EQ(E->SelLength(), 0);
        EXPECT_FALSE(E->IsDragging());
        EXPECT_EQ(E->Cursor(), crIBeam);
    }
    // Undo takes the move back in two steps.
    Fresh(u"abcdef", 1);
    E->SetSelStart(2);
    E->SetSelLength(2);
    Clock.Advance(1000);
    DragFrom(3, 6);
    E->Undo();
    E->Undo();
    EXPECT_EQ(E->Text(), u"abcdef");
}

TEST_F(Edits, ARefusedDropKeepsTheText) {
    Fresh(u"abcdef", 1);
    // RefuseC is set on the edit before the drag so that the drop is refused. Both the text and
    // its length must stay unchanged.
    E->RefuseC = true;
    E->SetSelStart(2);
    E->SetSelLength(2);
    DragFrom(3, 6);
    EXPECT_EQ(E->Text(), u"abcdef");
    EXPECT_EQ(E->GetLength(), 6);
}

TEST_F(Edits, RightClickCollapsesAndTheMenuFollowsTheState) {
    Fresh(u"abcdef", 1);
    E->SetSelStart(2);
    E->SetSelLength(3);
    Clipboard().SetAsText(u"x");
    // The right click lands on character 3 inside the selection, yet it collapses the selection
    // and puts the caret there.
    ContextMenuAt(E->CharPosToX(3));
    EXPECT_EQ(E->SelLength(), 0);
    EXPECT_EQ(E->CurrentChar(), 3);
    ASSERT_NE(E->DefaultPopupMenu(), nullptr);
    TMenuItem* root = E->DefaultPopupMenu()->Items();
    // Records each caption, with "(off)" marking disabled items, so the whole menu is compared in
    // one check.
    std::vector<std::string> shown;
    for (int i = 0; i < root->Count(); ++i)
        shown.push_back(ToUtf8(root->Items(i)->Caption()) + (root->Items(i)->Enabled() ? "" : "(off)"));
    // With no selection, Cut, Copy and Delete are off. Paste is on because the clipboard holds
    // text.
    EXPECT_EQ(shown, (std::vector<std::string>{"&Undo", "-", "&Cut(off)", "&Copy(off)", "&Paste",
                                               "&Delete(off)", "-", "Select all"}));
    MenuItem(u"Select all")->Click();
    EXPECT_EQ(E->SelLength(), 6);
    MenuItem(u"&Paste")->Click();
    EXPECT_EQ(E->Text(), u"x");
    // The menu is opened again because Undo must act on the state after the paste.
    ContextMenuAt(3);
    MenuItem(u"&Undo")->Click();
    EXPECT_EQ(E->Text(), u"abcdef");
    // Suppressed, or replaced by the control's own menu.
    E->SetOptions(E->Options() + TZRKEditOptions{TZRKEditOption::eoSuppressDefaultMenu});
    E->DefaultPopupMenu()->Items()->Clear();
    ContextMenuAt(3);
    EXPECT_EQ(E->DefaultPopupMenu()->Items()->Count(), 0);
}

TEST_F(Edits, SearchFindsAndStopsAtTheEnd) {
    // "xaya" holds "a" at positions 2 and 4. A hit selects the match and puts the caret just after
    // it.
    Fresh(u"xaya", 1);
    // Each search goes on past the last hit; past the end the loop question comes.
    EXPECT_TRUE(E->Search(u"a", TZRKSearchStart::stTop, false, false, TZRKSearchDirection::sdDown));
    EXPECT_EQ(E->FoundAtPos(), 2);
    EXPECT_EQ(E->CurrentChar(), 3);
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_EQ(E->SelLength(), 1);
    EXPECT_TRUE(E->Search(u"a", TZRKSearchStart::stCursor, false, false, TZRKSearchDirection::sdDown));
    EXPECT_EQ(E->FoundAtPos(), 4);
    EXPECT_EQ(E->CurrentChar(), 5);
    // With no further hit, FoundAtPos falls to 0 and the edit asks about restarting. Asked records
    // that question.
    EXPECT_FALSE(E->Search(u"a", TZRKSearchStart::stCursor, false, false, TZRKSearchDirection::sdDown));
    EXPECT_EQ(E->FoundAtPos(), 0);
    EXPECT_EQ(E->Asked, (std::vector<std::string>{"restart from top"}));
    // Yes wraps around once.
    E->Asked.clear();
    E->RestartAnswer = true;
    // Answering yes restarts from the top, which finds position 2 again.
    EXPECT_TRUE(E->Search(u"a", TZRKSearchStart::stCursor, false, false, TZRKSearchDirection::sdDown));
    EXPECT_EQ(E->FoundAtPos(), 2);
    // A string with no match at all asks once. The yes answer does not loop forever, because only
    // one question is added.
    EXPECT_FALSE(E->Search(u"q", TZRKSearchStart::stTop, false, false, TZRKSearchDirection::sdDown));
    EXPECT_EQ(E->Asked.size(), 2u) << "a string that is nowhere asks once";
    // Upwards from the caret: the text before it.
    E->RestartAnswer = false;
    E->SetCurrentChar(5);
    std::vector<int> hits;
    // Searching upward from caret 5 finds 4, then 2. With no restart, the next search fails and
    // ends the loop.
    while (E->Search(u"a", TZRKSearchStart::stCursor, false, false, TZRKSearchDirection::sdUp))
        hits.push_back(E->FoundAtPos());
    EXPECT_EQ(hits, (std::vector<int>{4, 2}));
}

TEST_F(Edits, SearchCases) {
    struct Case {
        const char* text;
        const char16_t* s;
        bool caseSensitive, whole;
        // found is the expected 1-based FoundAtPos, with 0 meaning no hit. A whole-word match must
        // not touch letters on either side, so "aword" and "words" fail while "x wordy word" finds
        // 9.
        int found;
    } cases[] = {
        {"word x", u"word", false, true, 1},  {"aword x", u"word", false, true, 0},
        {"words x", u"word", false, true, 0}, {"x word", u"word", false, true, 3},
        {"x aword", u"word", false, true, 0}, {"x wordy word", u"word", false, true, 9},
        {"word", u"word", false, true, 1},    {"Hello", u"hELLO", false, false, 1},
        {"Hello", u"hELLO", true, false, 0},  {"abc", u"", false, false, 0},
        {"abc", u"abcd", false, false, 0},    {"\xC3\xA9t\xC3\xA9", u"\u00e9", true, false, 1},
    };
    for (const Case& c : cases) {
        Fresh(Utf8ToString(c.text), 1);
        // The loop question is turned off, so a failed search returns false at once.
        E->SetAskForLoop(false);
        bool r =
            E->Search(c.s, TZRKSearchStart::stTop, c.caseSensitive, c.whole, TZRKSearchDirection::sdDown);
        EXPECT_EQ(r, c.found != 0) << c.text;
        EXPECT_EQ(E->FoundAtPos(), c.found) << c.text;
    }
}

TEST_F(Edits, ReplaceGoesOnAfterWhatItPutIn) {
    struct Case {
        // The fixed arguments to SearchAndReplace are true, false, then false for asking and true
        // for replacing every hit.
        const char* text;
        const char16_t *s, *r;
        TZRKSearchStart from;
        TZRKSearchDirection dir;
        const char* want;
    } cases[] = {
        {"aXa", u"a", u"aa", TZRKSearchStart::stTop, TZRKSearchDirection::sdDown, "aaXaa"},
        {"aXa", u"a", u"aa", TZRKSearchStart::stBottom, TZRKSearchDirection::sdUp, "aaXaa"},
        {"a-b-a", u"a", u"", TZRKSearchStart::stTop, TZRKSearchDirection::sdDown, "-b-"},
        {"xyxy", u"xy", u"yx", TZRKSearchStart::stTop, TZRKSearchDirection::sdDown, "yxyx"},
    };
    // Worked case: in "aXa", each "a" becomes "aa". The search then continues after the inserted
    // text, so the a's it put in are never found again and the result is "aaXaa" in both
    // directions.
    for (const Case& c : cases) {
        Fresh(Utf8ToString(c.text), 1);
        E->SetAskForLoop(false);
        EXPECT_TRUE(E->SearchAndReplace(c.s, c.r, c.from, true, false, c.dir, false, true)) << c.text;
        EXPECT_EQ(ToUtf8(E->Text()), c.want) << c.text;
    }
    // Asked: Yes, No, Yes; then Cancel ends with False.
    Fresh(u"a a a a", 1);
    E->SetAskForLoop(false);
    // Each replacement uses up one answer. The fourth hit finds none left and is treated as
    // Cancel, which returns false but keeps the replacements already made.
    E->ReplaceAnswers = {TZRKReplaceAnswer::raYes, TZRKReplaceAnswer::raNo, TZRKReplaceAnswer::raYes};
    EXPECT_FALSE(E->SearchAndReplace(u"a", u"b", TZRKSearchStart::stTop, true, false,
                                     TZRKSearchDirection::sdDown, true, true))
        << "the answers ran out: Cancel on the fourth";
    EXPECT_EQ(E->Text(), u"b a b a");
    Fresh(u"a a", 1);
    E->ReplaceAnswers = {TZRKReplaceAnswer::raCancel};
    EXPECT_FALSE(E->SearchAndReplace(u"a", u"b", TZRKSearchStart::stTop, true, false,
                                     TZRKSearchDirection::sdDown, true, false));
    EXPECT_EQ(E->Text(), u"a a");
    // Without `all` one hit is replaced.
    Fresh(u"a a", 1);
    EXPECT_TRUE(E->SearchAndReplace(u"a", u"b", TZRKSearchStart::stTop, true, false,
                                    TZRKSearchDirection::sdDown, false, false));
    EXPECT_EQ(E->Text(), u"b a");
}

TEST_F(Edits, EventsArriveOncePerKeystroke) {
    // The caret at 4 is at the end of "abc". Resetting Counts here means only events from the
    // scripts are counted.
    Fresh(u"abc", 4);
    E->Counts = {};
    Script("t:d");
    EXPECT_EQ(E->Counts.change, 1);
    // textAt records the position where the text changed: 4 for the typed d.
    EXPECT_EQ(E->Counts.textAt, (std::vector<int>{4}));
    EXPECT_EQ(E->Counts.modified, 1);
    Script("t:e Left");
    EXPECT_EQ(E->Counts.change, 2);
    // The modified event fires only when the flag changes. It is already set by the d, so the e
    // does not fire it again. Each of d, e and Left moves the caret, which gives three cursor
    // events.
    EXPECT_EQ(E->Counts.modified, 1) << "Modified changed once";
    EXPECT_EQ(E->Counts.cursor, 3);
    EXPECT_EQ(E->Text(), u"abcde");
    EXPECT_EQ(ToUtf8(String(E->Text())), ToUtf8(E->TControl::Text())) << "the class library's Text follows";
}

TEST_F(Edits, PublishedDefaults) {
    auto* e = new TZRKCustomEdit(F);
    // Each entry names a published property, on the edit or its caret, whose declared default must
    // equal the value a new edit holds.
    struct Case {
        TObject* obj;
        const char16_t* name;
        Int64 value;
    } cases[] = {
        {e, u"AutoSize", 0},
        {e, u"DraggingAllowed", 1},
        {e, u"CharCase", 0},
        {e, u"MaxLength", 0},
        {e, u"HideSelection", 1},
        {e, u"AutoSelect", 0},
        {e, u"Options", 56},
        {e, u"FocusOnMouseAbove", 0},
        {e, u"UseGlobalTimer", 0},
        {e, u"HighlightBack", -16777203},
        {e, u"HighlightText", -16777202},
        {e, u"Color", -16777211},
        {e, u"Cursor", -4},
        {e, u"TabStop", 1},
        {e, u"ThemeMode", 1},
        {e, u"Alignment", 0},
        {e->Caret(), u"Style", 0},
        {e->Caret(), u"Width", 2},
        {e->Caret(), u"Height", 10},
        {e->Caret(), u"CaretBmpMode", 0},
        {e->Caret(), u"CanEnable", 1},
    };
    for (const Case& c : cases) {
        // A missing property is fatal for this entry. The default must be declared and must match
        // both the table value and the live value.
        const TPropInfo* info = GetPropInfo(c.obj, c.name);
        ASSERT_NE(info, nullptr) << ToUtf8(c.name);
        EXPECT_TRUE(info->HasDefault) << ToUtf8(c.name);
        EXPECT_EQ(info->Default, c.value) << ToUtf8(c.name);
        EXPECT_EQ(GetOrdProp(c.obj, *info), c.value) << "a new edit holds " << ToUtf8(c.name) << "'s default";
    }
    EXPECT_EQ(e->Height(), 21);
    EXPECT_EQ(e->Bevel()->Mode(), TZRKBevelMode::bmWindows);
}

TEST_F(Edits, StreamsItsSettings) {
    // Both classes are registered before reading, so the form reader can create them by name.
    RegisterClasses({&TForm::StaticClass(), &TZRKCustomEdit::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    ReadForm("object Main: TForm\n"
             "  object Ed: TZRKCustomEdit\n"
             "    Text = 'stored'\n    CueBanner = 'cue'\n    MaxLength = 9\n"
             "    Options = [eoAllowCopy, eoSuppressDefaultMenu]\n    Caret.Style = csUnderBlock\n"
             "    Caret.BlinkRate = 400\n    CharCase = ecUpperCase\n  end\n"
             "end\n",
             form.get());
    auto* ed = dynamic_cast<TZRKCustomEdit*>(form->FindComponent(u"Ed"));
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Text(), u"stored");
    EXPECT_EQ(ed->CueBanner(), u"cue");
    EXPECT_EQ(ed->MaxLength(), 9);
    EXPECT_EQ(ed->Options(),
              (TZRKEditOptions{TZRKEditOption::eoAllowCopy, TZRKEditOption::eoSuppressDefaultMenu}));
    EXPECT_EQ(ed->Caret()->Style(), TZRKCaretStyle::csUnderBlock);
    EXPECT_EQ(ed->Caret()->BlinkRate(), 400);
    EXPECT_EQ(ed->CharCase(), TEditCharCase::ecUpperCase);
    // Loading the stored Text must not mark the edit as modified.
    EXPECT_FALSE(ed->Modified());
    // The written form text is read into a new form, to show that the settings survive a full
    // write and read.
    const std::string text = WriteFormText(form.get());
    auto again = std::make_unique<TForm>(nullptr);
    ReadForm(text, again.get());
    auto* ed2 = dynamic_cast<TZRKCustomEdit*>(again->FindComponent(u"Ed"));
    ASSERT_NE(ed2, nullptr) << text;
    EXPECT_EQ(ed2->Text(), u"stored") << text;
    EXPECT_EQ(ed2->Options(), ed->Options()) << text;
    EXPECT_EQ(ed2->Caret()->Style(), TZRKCaretStyle::csUnderBlock) << text;
    // AutoSize holds its declared default, so it must be absent from the written text.
    EXPECT_EQ(text.find("AutoSize"), std::string::npos) << "defaults are not written";
}

// While the button is held outside the text the selection timer scrolls on and extends.
TEST_F(Edits, HoldingTheButtonPastTheEdgeScrollsAndSelects) {
    String text;
    // 120 letters cycling a to z, long enough to overflow the edit's width so that scrolling can
    // happen.
    for (int i = 0; i < 120; ++i) text += char16_t(u'a' + i % 26);
    Fresh(text, 1);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, PointAt(3));
    // A point 30 pixels past the right edge at text height, so the drag is held outside the text.
    const TPoint outside = At(E, E->Width() + 30, E->TextRect().Top + 3);
    TInputManager::Get().MouseMove(outside);
    const int first = E->SelLength();
    EXPECT_GT(first, 0);
    std::vector<int> lengths;
    for (int tick = 0; tick < 4; ++tick) {
        // Each 200-tick step lets the selection timer fire. Every sampled length must be longer
        // than the one before.
        Clock.Advance(200);
        Application().ProcessMessages();
        lengths.push_back(E->SelLength());
    }
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, outside);
    EXPECT_EQ(E->SelStart(), 3);
    EXPECT_GT(lengths.front(), first) << "each tick reaches further";
    for (size_t i = 1; i < lengths.size(); ++i) EXPECT_GT(lengths[i], lengths[i - 1]) << i;
    // A negative scroll offset shows the text has moved left to bring later characters into view.
    EXPECT_LT(E->DisplayText().ScrollOffset(), 0);
    // Released, the timer is gone: time passing changes nothing.
    const int done = E->SelLength();
    Clock.Advance(1000);
    Application().ProcessMessages();
    EXPECT_EQ(E->SelLength(), done);
}

TEST_F(Edits, AutoSelectOnlyWhenTheFocusDoesNotComeFromAClick) {
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    // AutoSelect selects the whole text and puts the caret at 7, the end, when the focus comes
    // from the program. A click keeps the plain caret placement.
    Fresh(u"abcdef", 3);
    E->SetAutoSelect(true);
    other->SetFocus();
    E->SetFocus();
    EXPECT_EQ(E->SelLength(), 6) << "by the keyboard or the program";
    EXPECT_EQ(E->CurrentChar(), 7) << "the caret goes to the end";
    other->SetFocus();
    // The clock is advanced so this click starts fresh rather than continuing an earlier click
    // sequence.
    Clock.Advance(1000);
    ClickAt(3);
    EXPECT_EQ(E->SelLength(), 0) << "by a click";
    EXPECT_EQ(E->CurrentChar(), 3);
}

TEST_F(Edits, FocusOnMouseAboveTakesTheFocusOnEntry) {
    auto* other = new TTestWin(F, "other", F, Bounds(10, 100, 50, 20));
    Fresh(u"abc", 1);
    other->SetFocus();
    // Starts the pointer outside the edit, so the next move is an entry into it.
    TInputManager::Get().MouseMove(At(F, 5, 150));
    TInputManager::Get().MouseMove(PointAt(2));
    EXPECT_TRUE(other->Focused()) << "off by default";
    E->SetFocusOnMouseAbove(true);
    TInputManager::Get().MouseMove(At(F, 5, 150));
    TInputManager::Get().MouseMove(PointAt(2));
    EXPECT_TRUE(E->Focused());
}

} // namespace
