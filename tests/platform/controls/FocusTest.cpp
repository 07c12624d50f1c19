// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/controls/PaintCycle.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// P holds A and B and is not a tab stop itself, so Tab moves A, B, C and wraps back to A.
struct Focus : ControlEnv {
    TForm* F = nullptr;
    TTestWin *P = nullptr, *A = nullptr, *B = nullptr, *C = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        P = new TTestWin(F, "P", F, Bounds(10, 10, 150, 100), true);
        P->SetTabStop(false);
        A = new TTestWin(F, "A", P, Bounds(5, 5, 50, 20));
        B = new TTestWin(F, "B", P, Bounds(5, 40, 50, 20));
        C = new TTestWin(F, "C", F, Bounds(200, 10, 50, 20));
        F->Show();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // Modifiers are pressed before the key and released after it, in reverse order, so the key
    // arrives with the shift state set.
    void Key(Word vk, TShiftState shift = {}) {
        auto& im = TInputManager::Get();
        if (shift.Contains(TShiftStateFlag::ssShift)) im.KeyDown(VK_SHIFT);
        if (shift.Contains(TShiftStateFlag::ssAlt)) im.KeyDown(VK_MENU);
        im.KeyDown(vk);
        im.KeyUp(vk);
        if (shift.Contains(TShiftStateFlag::ssAlt)) im.KeyUp(VK_MENU);
        if (shift.Contains(TShiftStateFlag::ssShift)) im.KeyUp(VK_SHIFT);
    }
    // Keeps only focus traffic.
    static Strings FocusLog() {
        // "afterenter" needs its own check because ":enter" does not match "C:afterenter".
        Strings out;
        for (auto& e : Take())
            if (e.find("focus") != std::string::npos || e.find(":enter") != std::string::npos ||
                e.find(":exit") != std::string::npos || e.find("afterenter") != std::string::npos)
                out.push_back(e);
        return out;
    }
};

struct THandlers : TObject {
    Strings* log = nullptr;
    void KeyDown(TObject*, Word& key, TShiftState) {
        log->push_back("OnKeyDown:" + std::to_string(key));
        // Zeroing 'X' (88) swallows the key down. The control then logs only "A:keyup:88".
        if (key == 'X') key = 0;
    }
    void KeyPress(TObject*, WideChar& ch) {
        // 'a' becomes 'b' and 'z' is dropped, so the text "azc" arrives as the characters b and c.
        if (ch == u'a') ch = u'b';
        if (ch == u'z') ch = 0;
    }
    void Click(TObject* sender) { log->push_back("click:" + ToUtf8(static_cast<TControl*>(sender)->Name())); }
};

} // namespace

TEST_F(Focus, ShowSelectsFirstThenExitAndEnterFollowTheParentChain) {
    // Show focuses A, the first tab stop. Enter runs from the outermost container inward: P, then
    // A.
    EXPECT_EQ(FocusLog(), (Strings{"A:setfocus", "P:enter", "A:enter"}));
    EXPECT_EQ(F->ActiveControl(), A);
    C->SetFocus();
    // killfocus and setfocus come first. The exits then run from A outward to P, because C lies
    // outside P, and only C gets an enter.
    EXPECT_EQ(FocusLog(), (Strings{"A:killfocus", "C:setfocus", "A:exit", "P:exit", "C:enter"}));
    B->SetFocus();
    EXPECT_EQ(FocusLog(), (Strings{"C:killfocus", "B:setfocus", "C:exit", "P:enter", "B:enter"}));
    A->SetFocus();
    // A and B share the parent P, so P gets neither an exit nor an enter.
    EXPECT_EQ(FocusLog(), (Strings{"B:killfocus", "A:setfocus", "B:exit", "A:enter"}));
    A->SetFocus(); // already focused: nothing
    // SetFocus on the focused control does nothing. A WM_SETFOCUS sent directly is still
    // delivered, but starts no enter chain.
    A->Perform(WM_SETFOCUS);
    EXPECT_EQ(FocusLog(), (Strings{"A:setfocus"}));
    EXPECT_EQ(F->ActiveControl(), A);
}

TEST_F(Focus, MessagePostedDuringSetFocusArrivesAfterTheEnterChain) {
    TWndMethod old = C->WindowProc;
    // The number is posted while WM_SETFOCUS is being handled. It stays queued until
    // ProcessMessages, so it lands after the whole enter chain.
    C->WindowProc = [&, old](TMessage& m) {
        if (m.Msg == WM_SETFOCUS) PostMessage(C->Handle(), 0xB0CF);
        old(m);
    };
    Take();
    C->SetFocus();
    Application().ProcessMessages();
    EXPECT_EQ(FocusLog(),
              (Strings{"A:killfocus", "C:setfocus", "A:exit", "P:exit", "C:enter", "C:afterenter"}));
}

TEST_F(Focus, KillFocusHandlerMayTakeTheFocusBack) {
    bool keep = true;
    TWndMethod old = A->WindowProc;
    // After its own WM_KILLFOCUS, A takes the focus back once. keep stops it from doing so again,
    // and no exit or enter is logged.
    A->WindowProc = [&, old](TMessage& m) {
        old(m);
        if (m.Msg == WM_KILLFOCUS && keep) {
            keep = false;
            A->SetFocus();
        }
    };
    Take();
    C->SetFocus();
    EXPECT_EQ(FocusLog(), (Strings{"A:killfocus", "A:setfocus"}));
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(F->ActiveControl(), A);
}

TEST_F(Focus, FreeingTheFocusedControlIsSafe) {
    B->SetFocus();
    // Deleting the focused control clears both the input manager's focus and the form's
    // ActiveControl. The next SetFocus then sends no killfocus, but P still gets an exit because B
    // was inside P.
    delete B;
    EXPECT_EQ(TInputManager::Get().Focus(), nullptr);
    EXPECT_EQ(F->ActiveControl(), nullptr);
    Take();
    C->SetFocus();
    EXPECT_EQ(FocusLog(), (Strings{"C:setfocus", "P:exit", "C:enter"}));
}

TEST_F(Focus, HiddenOrDisabledControlsCannotTakeTheFocus) {
    B->SetEnabled(false);
    EXPECT_FALSE(B->CanFocus());
    // SetFocus on a control that cannot take the focus throws, rather than being ignored.
    EXPECT_THROW(B->SetFocus(), EInvalidOperation);
    P->Hide();
    EXPECT_FALSE(A->CanFocus());
    EXPECT_FALSE(A->Focused()) << "hiding the parent takes the focus away";
}

TEST_F(Focus, TabAndShiftTabFollowTheTabOrderAndRespectDialogCodes) {
    Take();
    Key(VK_TAB);
    EXPECT_TRUE(B->Focused());
    Key(VK_TAB);
    EXPECT_TRUE(C->Focused());
    Key(VK_TAB);
    EXPECT_TRUE(A->Focused()) << "wraps around";
    Key(VK_TAB, {TShiftStateFlag::ssShift});
    EXPECT_TRUE(C->Focused());
    // Moving C to order 0 puts it before P in the form's order. Tab from C then goes to P's first
    // child, A.
    C->SetTabOrder(0);
    EXPECT_EQ(C->TabOrder(), 0);
    Key(VK_TAB);
    EXPECT_TRUE(A->Focused()) << "C moved before P";

    // With DLGC_WANTTAB, Tab is delivered to B as keydown and keyup 9 instead of moving the focus.
    B->DlgCode = DLGC_WANTTAB;
    B->SetFocus();
    Take();
    Key(VK_TAB);
    EXPECT_TRUE(B->Focused());
    EXPECT_EQ(Take(), (Strings{"B:keydown:9", "B:keyup:9"}));
}

TEST_F(Focus, ArrowsMoveWithinTheParentUnlessWanted) {
    // Up and down arrows move between siblings inside P.
    Key(VK_DOWN);
    EXPECT_TRUE(B->Focused());
    Key(VK_UP);
    EXPECT_TRUE(A->Focused());
    // With DLGC_WANTARROWS, VK_RIGHT (39) reaches A instead of moving the focus.
    A->DlgCode = DLGC_WANTARROWS;
    Take();
    Key(VK_RIGHT);
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(Take(), (Strings{"A:keydown:39", "A:keyup:39"}));
}

TEST_F(Focus, KeyHooksMayZeroOrChangeKeysAndKeyPreviewComesFirst) {
    Strings log;
    THandlers h;
    h.log = &log;
    A->OnKeyDown = TKeyEvent(&h, &THandlers::KeyDown);
    A->OnKeyPress = TKeyPressEvent(&h, &THandlers::KeyPress);
    Take();
    Key('X');
    Key('Y');
    TInputManager::Get().Text(u"azc");
    EXPECT_EQ(log, (Strings{"OnKeyDown:88", "OnKeyDown:89"}));
    EXPECT_EQ(Take(), (Strings{"A:keyup:88", "A:keydown:89", "A:keyup:89", "A:char:b", "A:char:c"}));

    // With KeyPreview on, the form's OnKeyDown runs first. Because it zeroes 'X', A's handler
    // never sees the key, and the log has one entry.
    F->SetKeyPreview(true);
    F->OnKeyDown = TKeyEvent(&h, &THandlers::KeyDown);
    log.clear();
    Key('X');
    EXPECT_EQ(log, (Strings{"OnKeyDown:88"})) << "the form zeroed it before the control saw it";
}

TEST_F(Focus, EnterAndEscapeClickTheDefaultAndCancelButtons) {
    Strings log;
    THandlers h;
    h.log = &log;
    auto* ok = new TButton(F);
    ok->SetName(u"Ok");
    ok->SetParent(F);
    ok->SetDefault(true);
    ok->OnClick = TNotifyEvent(&h, &THandlers::Click);
    auto* cancel = new TButton(F);
    cancel->SetName(u"Cancel");
    cancel->SetParent(F);
    cancel->SetCancel(true);
    cancel->OnClick = TNotifyEvent(&h, &THandlers::Click);
    A->SetFocus();
    // While a control that is not a button holds the focus, the default button is the active one.
    EXPECT_TRUE(ok->IsActive()) << "the default button wears the frame while a non-button is focused";
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(log, (Strings{"click:Ok", "click:Cancel"}));
    cancel->SetFocus();
    EXPECT_FALSE(ok->IsActive());
    EXPECT_TRUE(cancel->IsActive());
    log.clear();
    Key(VK_RETURN);
    EXPECT_EQ(log, (Strings{"click:Cancel"})) << "Enter clicks the focused button";
    // With DLGC_WANTALLKEYS, the focused control keeps Enter and no button is clicked.
    A->DlgCode = DLGC_WANTALLKEYS;
    A->SetFocus();
    log.clear();
    Key(VK_RETURN);
    EXPECT_TRUE(log.empty());
}

TEST_F(Focus, FocusLeavingTheDefaultButtonRepaintsItsFocusRectangleAway) {
    auto* ok = new TButton(F);
    ok->SetParent(F);
    ok->SetBounds(10, 10, 80, 25);
    ok->SetDefault(true);
    ok->SetFocus();
    // Painting everything first leaves nothing invalid, so any invalid area after the focus move
    // comes from that move. (20, 20) lies inside the button's bounds (10, 10, 80, 25).
    TPaintCycle::UpdateAll();
    ASSERT_FALSE(TPaintCycle::HasInvalid(F));
    A->SetFocus();
    ASSERT_TRUE(ok->IsActive()) << "the default frame stays";
    EXPECT_TRUE(TPaintCycle::HasInvalid(F)) << "the dotted rectangle inside must go";
    EXPECT_TRUE(PtInRect(TPaintCycle::InvalidBox(F), {20, 20}));
}

TEST_F(Focus, SpacePressesTheButtonAndClicksOnRelease) {
    Strings log;
    THandlers h;
    h.log = &log;
    auto* b = new TButton(F);
    b->SetName(u"Go");
    b->SetParent(F);
    b->OnClick = TNotifyEvent(&h, &THandlers::Click);
    b->SetFocus();
    // Space pushes the button on key down and clicks only on key up.
    TInputManager::Get().KeyDown(VK_SPACE);
    EXPECT_TRUE(b->Pushed());
    EXPECT_TRUE(log.empty());
    TInputManager::Get().KeyUp(VK_SPACE);
    EXPECT_FALSE(b->Pushed());
    EXPECT_EQ(log, (Strings{"click:Go"}));
    // BM_SETSTATE sets the pushed state from WParam without a click.
    b->Perform(BM_SETSTATE, 1);
    EXPECT_TRUE(b->Pushed());
    b->Perform(BM_SETSTATE, 0);
    EXPECT_FALSE(b->Pushed());
}

TEST_F(Focus, AltLetterGoesDownTheTreeAsDialogChar) {
    Strings log;
    THandlers h;
    h.log = &log;
    auto* b = new TButton(F);
    b->SetName(u"Go");
    b->SetCaption(u"&Go");
    b->SetParent(P);
    b->OnClick = TNotifyEvent(&h, &THandlers::Click);
    auto* l = new TLabel(F);
    // "&&" shows a literal ampersand, so N is the only accelerator in this caption.
    l->SetCaption(u"&Name && more");
    l->SetParent(F);
    l->SetFocusControl(C);
    // The label cannot take the focus itself, so Alt+N focuses its FocusControl, C.
    Key('N', {TShiftStateFlag::ssAlt});
    EXPECT_TRUE(C->Focused()) << "the label's accelerator focuses its control";
    Key('G', {TShiftStateFlag::ssAlt});
    EXPECT_EQ(log, (Strings{"click:Go"}));
    EXPECT_TRUE(b->Focused());
    Take();
    A->SetFocus();
    Take();
    // Alt+M matches no accelerator, so A gets WM_SYSCHAR with the lower-case letter, then the key
    // up for 'M' (77).
    Key('M', {TShiftStateFlag::ssAlt}); // nobody answers: the control gets WM_SYSCHAR
    EXPECT_EQ(Take(), (Strings{"A:syschar:m", "A:keyup:77"}));
    // A plain letter is an accelerator when the focused control does not want characters.
    b->SetFocus();
    log.clear();
    TInputManager::Get().Text(u"g");
    EXPECT_EQ(log, (Strings{"click:Go"}));
}

TEST_F(Focus, ImeResultArrivesAsOneCompositionMessageElseAsChars) {
    std::u16string got;
    int compositions = 0;
    TWndMethod old = A->WindowProc;
    A->WindowProc = [&, old](TMessage& m) {
        // Only a composition carrying GCS_RESULTSTR is taken here. The result string is read back
        // from the input manager.
        if (m.Msg == WM_IME_COMPOSITION && (m.LParam & GCS_RESULTSTR)) {
            ++compositions;
            got = TInputManager::Get().ImeResultString();
            return;
        }
        old(m);
    };
    TInputManager::Get().ImeResult(u"日本");
    EXPECT_EQ(compositions, 1);
    EXPECT_EQ(got, u"日本");
    // Once the original WindowProc is back in place, the default handling delivers the result as
    // one WM_CHAR per character.
    A->WindowProc = old;
    Take();
    TInputManager::Get().ImeResult(u"xy");
    EXPECT_EQ(Take(), (Strings{"A:char:x", "A:char:y"})) << "the default handler turns it into characters";
}

TEST_F(Focus, LockKeysToggleAndKeyStateReportsDownKeys) {
    auto& im = TInputManager::Get();
    // In GetKeyState, bit 0 reports the toggle state of a lock key and bit 0x8000 reports a key
    // held down.
    EXPECT_EQ(im.GetKeyState(VK_CAPITAL) & 1, 0);
    im.KeyDown(VK_CAPITAL);
    im.KeyUp(VK_CAPITAL);
    EXPECT_EQ(im.GetKeyState(VK_CAPITAL) & 1, 1);
    im.KeyDown(VK_SHIFT);
    EXPECT_NE(im.GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_TRUE(im.ShiftState().Contains(TShiftStateFlag::ssShift));
    im.KeyUp(VK_SHIFT);
    EXPECT_FALSE(im.ShiftState().Contains(TShiftStateFlag::ssShift));
}
