// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Fixture tree for the mouse tests. P is 300x200 at F's origin. W sits at P's (10,10) and is
// 100x100. G is windowless, at W's (10,10) and 30x30. A point in P therefore maps to W by
// subtracting 10 on each axis, and to G by subtracting 20.
struct Mouse : ControlEnv {
    TForm* F = nullptr;
    TTestWin *P = nullptr, *W = nullptr;
    TTestGraphic* G = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        P = new TTestWin(F, "P", F, Bounds(0, 0, 300, 200), true);
        W = new TTestWin(F, "W", P, Bounds(10, 10, 100, 100), true);
        G = new TTestGraphic(F, "G", W, Bounds(10, 10, 30, 30));
        // Paint logging is switched off so the log that Take returns holds only mouse and capture
        // events.
        P->LogPaint = W->LogPaint = G->LogPaint = false;
        F->Show();
        // Drains whatever creating and showing the form logged, so every test starts from an empty
        // log.
        Take();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // At turns a point in c's own coordinates into the point the input manager takes, so each test
    // can name a position relative to any control.
    void Move(TControl* c, int x, int y) { TInputManager::Get().MouseMove(At(c, x, y)); }
    void Press(TControl* c, int x, int y, bool down) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, down, At(c, x, y));
    }
};

} // namespace

TEST_F(Mouse, EnterAndLeaveFollowTheDeepestControlIncludingWindowlessOnes) {
    // Trace of the moves below. P(5,5) enters P. P(15,15) is W's (5,5), so P is left and W
    // entered. W(15,15) lies inside G's 10..40 box, so W is left and G entered. P(250,150) is
    // outside W, so G is left and P entered again.
    Move(P, 5, 5);
    Move(P, 15, 15);
    Move(W, 15, 15);
    Move(P, 250, 150);
    EXPECT_EQ(Take(), (Strings{"P:mouseenter", "P:mouseleave", "W:mouseenter", "W:mouseleave", "G:mouseenter",
                               "G:mouseleave", "P:mouseenter"}));
    EXPECT_TRUE(P->MouseInControl());
}

TEST_F(Mouse, PressCapturesTheControlUntilRelease) {
    // Moves are logged only for G, and the hover move is drained, so the log starts at the press.
    G->LogMoves = true;
    Move(G, 5, 5);
    Take();
    Press(G, 5, 5, true);
    EXPECT_TRUE(G->MouseCapture());
    Move(P, 250, 150); // far outside, still delivered to G in its own coordinates
    Press(P, 250, 150, false);
    EXPECT_FALSE(G->MouseCapture());
    // While G holds the capture, enter and leave still follow the pointer to P. The move still
    // goes to G, though: P's (250,150) is W's (240,140) and G's (230,130). The release ends with
    // G's capturechanged.
    EXPECT_EQ(Take(), (Strings{"G:down", "G:mouseleave", "P:mouseenter", "G:move:230,130", "G:up",
                               "G:capturechanged"}));
}

TEST_F(Mouse, CancelModeReleasesTheCapture) {
    Press(W, 50, 50, true);
    ASSERT_TRUE(W->MouseCapture());
    // WM_CANCELMODE alone must drop both the control's capture flag and the input manager's
    // capture.
    W->Perform(WM_CANCELMODE);
    EXPECT_FALSE(W->MouseCapture());
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
    // Balances the earlier press; the test makes no claim about where this release goes.
    Press(W, 50, 50, false);
}

TEST_F(Mouse, DoubleClicksNeedTheTimeAndTheBox) {
    struct Case {
        int dt, dx, dy;
        bool dbl;
    };
    // A second press counts as a double click only within 500 ms of the first and within 2 pixels
    // on each axis. 501 ms, or a 3-pixel offset on either axis, makes it an ordinary press.
    const Case cases[] = {{100, 0, 0, true},  {500, 0, 0, true},  {501, 0, 0, false},
                          {100, 2, -2, true}, {100, 3, 0, false}, {100, 0, 3, false}};
    for (const Case& c : cases) {
        // A 2000 ms gap keeps each case from pairing with the previous case's clicks.
        Clock.Advance(2000);
        Press(W, 50, 50, true);
        Press(W, 50, 50, false);
        Clock.Advance(c.dt);
        Press(W, 50 + c.dx, 50 + c.dy, true);
        Press(W, 50 + c.dx, 50 + c.dy, false);
        Strings log = Take();
        bool dbl = std::find(log.begin(), log.end(), "W:dblclk") != log.end();
        EXPECT_EQ(dbl, c.dbl) << "dt " << c.dt << " dx " << c.dx << " dy " << c.dy;
    }
    // Three quick presses: the third starts a new click sequence.
    Clock.Advance(2000);
    for (int i = 0; i < 3; ++i) {
        Press(W, 50, 50, true);
        Press(W, 50, 50, false);
    }
    // The double click replaces the second down in the log. The third press is logged as a plain
    // down because a double click ends the sequence.
    EXPECT_EQ(Take(), (Strings{"W:down", "W:up", "W:capturechanged", "W:dblclk", "W:up", "W:capturechanged",
                               "W:down", "W:up", "W:capturechanged"}));
    // Without csDoubleClicks the second press stays a press.
    W->SetControlStyle(W->ControlStyle().Exclude(TControlStyleFlag::csDoubleClicks));
    Clock.Advance(2000);
    Press(W, 50, 50, true);
    Press(W, 50, 50, false);
    Press(W, 50, 50, true);
    Press(W, 50, 50, false);
    Strings log = Take();
    // With the style flag removed, both presses stay plain downs even though they are instant and
    // at the same spot.
    EXPECT_EQ(std::count(log.begin(), log.end(), "W:down"), 2);
}

TEST_F(Mouse, WheelGoesToTheFocusedControlIn120Steps) {
    W->SetFocus();
    Take();
    // The pointer is at P's (250,150), outside W, yet the wheel goes to the focused W. Deltas
    // arrive whole, -120 and 240, not split into steps.
    TInputManager::Get().MouseWheel(-120, At(P, 250, 150));
    TInputManager::Get().MouseWheel(240, At(P, 250, 150));
    EXPECT_EQ(Take(), (Strings{"W:wheel:-120", "P:wheel:-120", "W:wheel:240", "P:wheel:240"}))
        << "unhandled, the wheel goes on to the parent";
}

// The first release lands at G's (6,6), still inside G, and counts as a click. The second release
// is at P's (200,150), outside G, and does not.
TEST_F(Mouse, ClicksNeedPressAndReleaseInside) {
    // Derives from TObject so TNotifyEvent can bind its member function.
    struct TH : TObject {
        int clicks = 0;
        void Click(TObject*) { ++clicks; }
    } h;
    G->OnClick = TNotifyEvent(&h, &TH::Click);
    Press(G, 5, 5, true);
    Press(G, 6, 6, false);
    Press(G, 5, 5, true);
    Press(P, 200, 150, false);
    EXPECT_EQ(h.clicks, 1);
}

// The error of a click handler goes to whoever runs the loop; the mouse is let go first, so
// the next press reaches the control under it.
TEST_F(Mouse, AClickThatRaisesStillReleasesTheCapture) {
    struct TH : TObject {
        void Click(TObject*) { throw EInvalidOperation(u"refused"); }
    } h;
    G->OnClick = TNotifyEvent(&h, &TH::Click);
    Press(G, 5, 5, true);
    ASSERT_EQ(TInputManager::Get().Capture(), G);
    // The handler's exception leaves MouseButton, and so Press, unchanged in type.
    EXPECT_THROW(Press(G, 5, 5, false), EInvalidOperation);
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
    Take();
    Press(P, 250, 150, true);
    Press(P, 250, 150, false);
    // The pointer was still over G after the throw, so the press at P logs G's leave and P's enter
    // before P's own press.
    EXPECT_EQ(Take(), (Strings{"G:mouseleave", "P:mouseenter", "P:down", "P:up", "P:capturechanged"}));
}

TEST_F(Mouse, ControlAtPosFindsTheTopmostVisibleChild) {
    // G2 is at W's (20,20) and overlaps G, so W's (25,25) lies inside both.
    auto* G2 = new TTestGraphic(F, "G2", W, Bounds(20, 20, 30, 30));
    EXPECT_EQ(W->ControlAtPos({25, 25}, false), G2) << "later siblings are on top";
    G2->SendToBack();
    EXPECT_EQ(W->ControlAtPos({25, 25}, false), G);
    G->Hide();
    EXPECT_EQ(W->ControlAtPos({25, 25}, false), G2);
    G2->SetEnabled(false);
    EXPECT_EQ(W->ControlAtPos({25, 25}, false), nullptr);
    // Disabled controls are skipped unless the second argument is true.
    EXPECT_EQ(W->ControlAtPos({25, 25}, true), G2);
    // P's (35,35) is W's (25,25). With the extra flags the search descends through W to G2.
    EXPECT_EQ(P->ControlAtPos({35, 35}, true, true, true), G2) << "all levels";
}

TEST_F(Mouse, HidingTheCapturedControlCancelsTheCapture) {
    Press(G, 5, 5, true);
    Take();
    G->Hide();
    EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
    // Hiding the captured G sends it cancel mode and a mouse leave before it vanishes.
    EXPECT_EQ(Take(), (Strings{"G:cancelmode", "G:mouseleave"}));
    Press(G, 5, 5, false);
}

// Answering WM_NCHITTEST with a caption or border code turns a press into a platform move or size
// of W. W itself never sees a down.
TEST_F(Mouse, HitTestCodesLetThePlatformMoveAndSizeChildControls) {
    int answer = HTCAPTION;
    TWndMethod old = W->WindowProc;
    std::vector<std::string> got;
    // old is captured by value so the original procedure can be restored at the end. Every message
    // except the hit test is passed on to it.
    W->WindowProc = [&, old](TMessage& m) {
        if (m.Msg == WM_NCHITTEST) {
            m.Result = answer;
            return;
        }
        if (m.Msg == WM_MOVE) got.push_back("move");
        if (m.Msg == WM_SIZE) got.push_back("size");
        old(m);
    };
    Move(W, 50, 50);
    Press(W, 50, 50, true);
    TInputManager::Get().MouseMove(At(P, 70, 45)); // W's client (50,50) is P's (60,60)
    Press(P, 70, 45, false);
    // The press is at P's (60,60) and the drag ends at P's (70,45), a shift of +10 and -15. W
    // moves from (10,10) to (20,-5) and keeps its 100x100 size.
    EXPECT_EQ(W->BoundsRect(), Bounds(20, -5, 100, 100));
    EXPECT_EQ(got, (Strings{"move"}));
    EXPECT_TRUE(std::none_of(Log().begin(), Log().end(), [](auto& e) { return e == "W:down"; }))
        << "the control does not see the press";

    answer = HTBOTTOMRIGHT;
    got.clear();
    Move(W, 99, 99);
    Press(W, 99, 99, true);
    // W is now at (20,-5), so W's (99,99) is P's (119,94). Dragging +10 and +20 grows W to 110x120
    // with the same top-left.
    TInputManager::Get().MouseMove(At(P, 20 + 99 + 10, -5 + 99 + 20));
    Press(P, 20 + 99 + 10, -5 + 99 + 20, false);
    EXPECT_EQ(W->BoundsRect(), Bounds(20, -5, 110, 120));
    EXPECT_EQ(got, (Strings{"size"}));
    W->WindowProc = old;
}

namespace {
// Records each activation query as "Name@x,y:hit" in the shared asked list and returns the preset
// answer. asked must be set before the event fires.
struct TActivateAnswer : TObject {
    TMouseActivate answer = TMouseActivate::maDefault;
    std::vector<std::string>* asked = nullptr;
    void Answer(TObject* sender, TMouseButton, TShiftState, int x, int y, int hit, TMouseActivate& result) {
        asked->push_back(ToUtf8(static_cast<TControl*>(sender)->Name()) + "@" + std::to_string(x) + "," +
                         std::to_string(y) + ":" + std::to_string(hit));
        result = answer;
    }
};
} // namespace

// A second form, Q inside it and K inside Q, is behind F; a press on K asks K, then Q (when
// K leaves it), before the press.
TEST_F(Mouse, PressOnAnInactiveFormAsksHowToActivate) {
    using MA = TMouseActivate;
    // One row gives K's and Q's answers, whether F2 should become active, whether the press and
    // release reach K, and which queries are expected.
    struct Row {
        MA k, q;
        bool activated, delivered;
        Strings asked;
    };
    // K is at Q's (5,6), so K's (7,8) is Q's (12,14). Q is only asked when K answers maDefault.
    const Row rows[] = {
        {MA::maActivate, MA::maDefault, true, true, {"K@7,8:1"}},
        {MA::maActivateAndEat, MA::maDefault, true, false, {"K@7,8:1"}},
        {MA::maNoActivate, MA::maDefault, false, true, {"K@7,8:1"}},
        {MA::maNoActivateAndEat, MA::maDefault, false, false, {"K@7,8:1"}},
        // K leaves it to its parent, which is asked at its own coordinates.
        {MA::maDefault, MA::maNoActivateAndEat, false, false, {"K@7,8:1", "Q@12,14:1"}},
        {MA::maDefault, MA::maDefault, true, true, {"K@7,8:1", "Q@12,14:1"}},
        // The nearer control wins over its parent.
        {MA::maNoActivate, MA::maActivateAndEat, false, true, {"K@7,8:1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(&r - rows));
        TForm* F2 = MakeForm();
        F2->SetBounds(500, 100, 200, 100);
        auto* Q = new TTestWin(F2, "Q", F2, Bounds(10, 10, 150, 80), true);
        auto* K = new TTestWin(F2, "K", Q, Bounds(5, 6, 60, 30));
        // Without a tab stop on Q, showing F2 puts focus on K, which the assert below relies on.
        Q->SetTabStop(false);
        Q->SetName(u"Q");
        K->SetName(u"K");
        Strings asked;
        TActivateAnswer ka, qa;
        ka.answer = r.k;
        qa.answer = r.q;
        ka.asked = qa.asked = &asked;
        K->OnMouseActivate = TMouseActivateEvent(&ka, &TActivateAnswer::Answer);
        Q->OnMouseActivate = TMouseActivateEvent(&qa, &TActivateAnswer::Answer);
        F2->Show();
        TWinControl* inF2 = TInputManager::Get().Focus();
        ASSERT_EQ(inF2, K);
        // Activating F pushes F2 behind it and makes it inactive, which is the state every row
        // starts from.
        F->Activate();
        TWinControl* inF = TInputManager::Get().Focus();
        ASSERT_TRUE(inF && F->ContainsControl(inF));
        ASSERT_FALSE(F2->Active());
        Take();

        Press(K, 7, 8, true);
        EXPECT_EQ(asked, r.asked);
        EXPECT_EQ(F2->Active(), r.activated);
        EXPECT_EQ(F->Active(), !r.activated);
        // Focus follows activation: it returns to K's form only when F2 is activated.
        EXPECT_EQ(TInputManager::Get().Focus(), r.activated ? inF2 : inF);
        Press(K, 7, 8, false);
        Strings presses;
        for (auto& e : Take())
            if (e == "K:down" || e == "K:up") presses.push_back(e);
        EXPECT_EQ(presses, r.delivered ? (Strings{"K:down", "K:up"}) : Strings{})
            << "an eaten press loses its release";

        // The active form's presses go straight to the control.
        asked.clear();
        // Once F2 is active, presses reach K without any activation query.
        if (r.activated) {
            Press(K, 7, 8, true);
            Press(K, 7, 8, false);
            EXPECT_TRUE(asked.empty());
        }
        // Deleting F2 and reactivating F resets the state for the next row.
        delete F2;
        F->Activate();
    }
}
