// SPDX-License-Identifier: MIT
// Seeded random input for the edit through the real dispatcher: typing (pairs included),
// editing and movement keys with and without Shift and Ctrl, overwrite mode, pastes with
// line breaks, clicks, drags that select or move text, double clicks, held buttons while
// the selection timer runs, the edit messages, and input refused by read-only text or the
// length limit.  After every step the caret and selection stay inside the text and never
// split a CR LF or surrogate pair; at the end the whole history undoes to the first text
// and redoes to the last.  Meant to run under the sanitizers too.
#include "EditControlEnv.h"

#include "platform/controls/Clipboard.h"

#include <random>

using namespace zrk;
using namespace zrk::test;

namespace {

struct EditRandom : EditEnv {
    std::mt19937 Rng;
    int Pick(int n) { return int(Rng() % unsigned(n)); }
    String Piece() {
        static const char16_t* pieces[] = {u"a",  u"Zz", u" ",     u"\r\n",   u"x\r\ny",   u"\U0001F600",
                                           u"\r", u"\n", u"word ", u"\u00e9", u"12345678", u""};
        return pieces[Pick(int(std::size(pieces)))];
    }
    TPoint Somewhere() {
        const int x = Pick(E->Width() + 40) - 20; // now and then outside, to scroll
        return At(E, x, E->TextRect().Top + 3);
    }
    void Step() {
        auto& im = TInputManager::Get();
        static const Word keys[] = {VK_LEFT, VK_RIGHT,  VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_UP,
                                    VK_DOWN, VK_ESCAPE, 'A',     'C',    'V',     'X',       VK_INSERT};
        switch (Pick(13)) {
        case 0:
        case 1: { // typing
            static const char16_t* typed[] = {u"a", u"Q", u" ", u"\U0001F600", u"\u00e9", u"\t", u"7"};
            for (int i = Pick(4); i >= 0; --i) im.Text(typed[Pick(int(std::size(typed)))]);
            break;
        }
        case 2:
        case 3: { // a key with modifiers
            TShiftState s;
            if (Pick(3) == 0) s.Include(TShiftStateFlag::ssShift);
            if (Pick(4) == 0) s.Include(TShiftStateFlag::ssCtrl);
            Keys(keys[Pick(int(std::size(keys)))], s);
            break;
        }
        case 4: // paste
            Clipboard().SetAsText(Piece() + Piece());
            Keys('V', {TShiftStateFlag::ssCtrl});
            break;
        case 5: { // click, maybe with Shift
            Clock.Advance(Pick(2) ? 1000 : 100);
            TShiftState s;
            if (Pick(3) == 0) s.Include(TShiftStateFlag::ssShift);
            Mods(s, true);
            const TPoint p = Somewhere();
            im.MouseButton(TMouseButton::mbLeft, true, p);
            im.MouseButton(TMouseButton::mbLeft, false, p);
            Mods(s, false);
            break;
        }
        case 6: { // drag: selects, or moves the selection when it starts inside it
            Clock.Advance(1000);
            im.MouseButton(TMouseButton::mbLeft, true, Somewhere());
            const TPoint to = Somewhere();
            im.MouseMove(to);
            if (Pick(3) == 0) { // held while the selection timer ticks
                Clock.Advance(450);
                Application().ProcessMessages();
            }
            im.MouseButton(TMouseButton::mbLeft, false, to);
            break;
        }
        case 7: // the edit messages
            switch (Pick(4)) {
            case 0:
                E->Perform(EM_SETSEL, WPARAM(std::uint32_t(Pick(E->GetLength() + 3) - 1)),
                           LPARAM(std::uint32_t(Pick(E->GetLength() + 3) - 1)));
                break;
            case 1: {
                const String s = Piece();
                E->Perform(EM_REPLACESEL, 1, LPARAM(s.c_str()));
                break;
            }
            case 2: {
                char16_t buf[8] = {7};
                E->Perform(EM_GETLINE, 0, LPARAM(buf));
                break;
            }
            default:
                E->Perform(WM_CLEAR);
                break;
            }
            break;
        case 8: // refusals come and go
            E->SetReadOnly(Pick(4) == 0);
            E->SetMaxLength(Pick(3) == 0 ? E->GetLength() + Pick(3) : 0);
            break;
        case 9: // overwrite mode
            Keys(VK_INSERT);
            break;
        case 10: // input-method result
            im.ImeCompose(Piece());
            break;
        case 11: // a double click
            Clock.Advance(1000);
            for (int i = 0; i < 2; ++i) {
                const TPoint p = At(E, E->TextRect().Left + Pick(E->TextRect().Width()), 6);
                im.MouseButton(TMouseButton::mbLeft, true, p);
                im.MouseButton(TMouseButton::mbLeft, false, p);
            }
            break;
        default: // search, maybe replacing
            E->SetAskForLoop(false);
            if (Pick(2))
                E->Search(Piece(), TZRKSearchStart::stCursor, Pick(2), Pick(2),
                          Pick(2) ? TZRKSearchDirection::sdDown : TZRKSearchDirection::sdUp);
            else
                E->SearchAndReplace(Piece(), Piece(), TZRKSearchStart::stTop, true, false,
                                    TZRKSearchDirection::sdDown, false, Pick(2));
            break;
        }
    }
    // The caret and selection lie inside the text and split no pair.
    void Check(int step) {
        const String& t = E->Text();
        const int n = E->GetLength(), c = E->CurrentChar();
        auto inside = [&t, n](int p) {
            if (p <= 1 || p > n) return false;
            const char16_t a = t[size_t(p - 2)], b = t[size_t(p - 1)];
            return (a == u'\r' && b == u'\n') || ((a & 0xFC00) == 0xD800 && (b & 0xFC00) == 0xDC00);
        };
        ASSERT_GE(c, 1) << step;
        ASSERT_LE(c, n + 1) << step;
        ASSERT_FALSE(inside(c)) << step << " caret " << c;
        ASSERT_GE(E->SelLength(), 0) << step;
        if (E->SelLength() > 0) {
            ASSERT_GE(E->SelStart(), 1) << step;
            ASSERT_LE(E->SelStart() + E->SelLength(), n + 1) << step;
        }
        ASSERT_EQ(int(E->DisplayText().Text().size()), n) << step;
        ASSERT_FALSE(E->IsDragging()) << step;
    }
};

TEST_F(EditRandom, HistoryUndoesAndRedoesWhateverTheInput) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Rng.seed(seed);
        Fresh(u"start text\r\nwith a pair \U0001F600 here", 1);
        const String first = E->Text();
        for (int i = 0; i < 1500; ++i) {
            Step();
            Check(i);
            if (HasFatalFailure()) return;
        }
        E->SetReadOnly(false);
        E->SetMaxLength(0);
        ZRKApplication()->SetEditMode({TZRKEditMode::emInsert});
        const String last = E->Text();
        int undone = 0;
        while (E->Undo()) ++undone;
        EXPECT_EQ(E->Text(), first) << "seed " << seed << " after " << undone << " undos";
        int redone = 0;
        while (E->Redo()) ++redone;
        EXPECT_EQ(redone, undone) << "seed " << seed;
        EXPECT_EQ(E->Text(), last) << "seed " << seed;
        EXPECT_GT(undone, 100) << "seed " << seed << ": the input must mostly edit";
    }
}

} // namespace
