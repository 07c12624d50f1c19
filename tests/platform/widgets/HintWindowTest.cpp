// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/controls/ControlText.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/HintWindow.h"
#include "platform/widgets/PopupWindow.h"

#include <functional>

namespace zrk::test {
namespace {

// Test control that catches CM_HINTSHOW, counts it, lets the test's hook edit the THintInfo it
// carries, and returns without calling the base WndProc, so the default handling of that message
// never runs for these controls.
class THinted : public TTestWin {
public:
    using TTestWin::TTestWin;
    // Optional per-test hook; when empty, the hint info keeps what the application put in it. A
    // hook can refuse the hint by setting m.Result to 1.
    std::function<void(THintInfo&, TMessage&)> HintShow;
    int HintShows = 0;
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_HINTSHOW) {
            ++HintShows;
            // LParam of CM_HINTSHOW points at the THintInfo being prepared, so edits made here
            // change the hint that is shown.
            if (HintShow) HintShow(*reinterpret_cast<THintInfo*>(m.LParam), m);
            return;
        }
        TTestWin::WndProc(m);
    }
};

class THintLog : public TObject {
public:
    // Runs on each OnHint notice and logs the application's current Hint, which holds the long
    // part of the control's hint string.
    void Hinted(TObject*) { Log().push_back("onhint:" + ToUtf8(Application().Hint())); }
};

// A has a two-part hint, B a plain one, and C has no ShowHint of its own, so it follows the form.
// The controls sit 40 pixels apart, so moves between them cross no other control.
struct HintTest : ControlEnv {
    TForm* Form = nullptr;
    THinted *A = nullptr, *B = nullptr, *C = nullptr;
    THintLog Listener;

    void SetUp() override {
        ControlEnv::SetUp();
        Form = MakeForm(300, 200);
        A = new THinted(Form, "a", Form, Bounds(10, 10, 100, 20));
        A->SetHint(u"Open|Opens a file");
        A->SetShowHint(true);
        B = new THinted(Form, "b", Form, Bounds(10, 50, 100, 20));
        B->SetHint(u"Bee");
        B->SetShowHint(true);
        C = new THinted(Form, "c", Form, Bounds(10, 90, 100, 20)); // follows the form's ShowHint
        C->SetHint(u"See");
        Form->Show();
        // 500 ms before the first hint, 50 ms between controls while a hint is up, and 2500 ms
        // before a hint hides itself.
        Application().SetHintPause(500);
        Application().SetHintShortPause(50);
        Application().SetHintHidePause(2500);
        Application().SetShowHint(true);
        // Clears the log of events raised while the form was built, so each test sees only its
        // own.
        Take();
    }
    void TearDown() override {
        // The hint is cancelled and OnHint cleared before the form is freed, and the mouse is
        // parked far off, so no timer or hint state reaches the next test.
        Application().CancelHint();
        Application().OnHint = nullptr;
        TInputManager::Get().MouseMove({900, 700});
        delete Form;
        ControlEnv::TearDown();
    }
    static void Move(TPoint p) { TInputManager::Get().MouseMove(p); }
    static void Advance(Int64 ms) { Application().AdvanceTime(ms); }
    // Gives the shown hint's caption, or "(none)", so each check compares two strings.
    static String Shown() {
        THintWindow* w = ShownHintWindow();
        return w ? w->Caption() : String(u"(none)");
    }
};

// With HintPause 500, nothing shows at 499 ms and the hint shows at 500. It is placed at the
// cursor's X and below its Y, and it hides at 2500 ms, which is 2499 + 1.
TEST_F(HintTest, ShowsAfterHintPauseAndHidesAfterHintHidePause) {
    TPoint p = At(A, 5, 5);
    Move(p);
    Advance(499);
    EXPECT_EQ(Shown(), u"(none)");
    Advance(1);
    ASSERT_EQ(Shown(), u"Open"); // the short part
    EXPECT_EQ(ShownHintWindow()->Left(), p.X);
    EXPECT_GT(ShownHintWindow()->Top(), p.Y);
    EXPECT_EQ(A->HintShows, 1);
    Advance(2499);
    EXPECT_EQ(Shown(), u"Open");
    Advance(1);
    EXPECT_EQ(Shown(), u"(none)");
    // Hidden by time, it does not come back while the mouse stays on the control.
    Move({p.X + 3, p.Y + 2});
    Advance(5000);
    EXPECT_EQ(Shown(), u"(none)");
    EXPECT_EQ(A->HintShows, 1);
}

// Each case edits the hint from inside CM_HINTSHOW and then checks what shows and for how long. A
// non-zero Result and an empty HintStr both suppress it, and HideTimeout replaces the 2500 ms
// HintHidePause.
TEST_F(HintTest, HintShowMayChangeOrRefuseTheHint) {
    struct Case {
        const char* Name;
        std::function<void(THintInfo&, TMessage&)> Change;
        const char16_t* Text; // nullptr: no hint
        Int64 ShownFor;       // how long it stays
    };
    const Case cases[] = {
        {"text", [](THintInfo& i, TMessage&) { i.HintStr = u"Changed"; }, u"Changed", 2500},
        {"refused", [](THintInfo&, TMessage& m) { m.Result = 1; }, nullptr, 0},
        {"emptied", [](THintInfo& i, TMessage&) { i.HintStr.clear(); }, nullptr, 0},
        {"timeout", [](THintInfo& i, TMessage&) { i.HideTimeout = 1000; }, u"Open", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        A->HintShow = c.Change;
        Move(At(A, 5, 5));
        Advance(500);
        EXPECT_EQ(Shown(), c.Text ? String(c.Text) : String(u"(none)"));
        if (c.Text) {
            Advance(c.ShownFor - 1);
            EXPECT_EQ(Shown(), String(c.Text));
            Advance(1);
            EXPECT_EQ(Shown(), u"(none)");
        }
        // Moving off the form and letting time pass ends the hint, so the next case again needs
        // the full 500 ms pause.
        Move({600, 600}); // off the form: the next case starts afresh
        Advance(10);
    }
}

TEST_F(HintTest, PositionAndColourComeFromTheHintInfo) {
    // The window's top-left is expected to equal HintPos exactly, with no offset from the cursor.
    A->HintShow = [](THintInfo& i, TMessage&) {
        i.HintPos = {400, 300};
        i.HintColor = clYellow;
    };
    Move(At(A, 5, 5));
    Advance(500);
    THintWindow* w = ShownHintWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BoundsRect().TopLeft(), (TPoint{400, 300}));
    EXPECT_EQ(w->Color(), clYellow);
}

TEST_F(HintTest, ActivateHintShowsAtOnceAndCancelHintHides) {
    // ActivateHint shows the hint at once, with no pause. For C, whose ShowHint is false,
    // CM_HINTSHOW is never sent, so HintShows stays 0.
    Application().ActivateHint(At(B, 5, 5));
    EXPECT_EQ(Shown(), u"Bee");
    EXPECT_EQ(B->HintShows, 1);
    Application().CancelHint();
    EXPECT_EQ(Shown(), u"(none)");
    Application().ActivateHint(At(C, 5, 5)); // C shows no hints
    EXPECT_EQ(Shown(), u"(none)");
    EXPECT_EQ(C->HintShows, 0);
}

// Each ask raises the counter, so text that reads "Time 2" at 300 ms proves the control was asked
// again once ReshowTimeout ran out, even though the mouse did not move.
TEST_F(HintTest, ReshowTimeoutAsksTheControlAgain) {
    int asked = 0;
    A->HintShow = [&](THintInfo& i, TMessage&) {
        ++asked;
        i.HintStr = u"Time " + Utf8ToString(std::to_string(asked));
        i.ReshowTimeout = 300;
    };
    Move(At(A, 5, 5));
    Advance(500);
    EXPECT_EQ(Shown(), u"Time 1");
    Advance(299);
    EXPECT_EQ(Shown(), u"Time 1");
    Advance(1);
    EXPECT_EQ(Shown(), u"Time 2");
}

// Moving to B hides A's hint at once. Because a hint was showing, B's hint comes after
// HintShortPause (49 + 1 = 50 ms) instead of 500.
TEST_F(HintTest, NextControlGetsItsHintAfterTheShortPauseWhileAHintShows) {
    Move(At(A, 5, 5));
    Advance(500);
    ASSERT_EQ(Shown(), u"Open");
    Move(At(B, 5, 5));
    EXPECT_EQ(Shown(), u"(none)");
    Advance(49);
    EXPECT_EQ(Shown(), u"(none)");
    Advance(1);
    EXPECT_EQ(Shown(), u"Bee");
}

// The 300 ms spent over A is not carried over. B needs its full 500 ms counted from the move, 300
// + 200, and A was never asked.
TEST_F(HintTest, WithoutAHintShowingTheFullPauseStartsOver) {
    Move(At(A, 5, 5));
    Advance(300);
    Move(At(B, 5, 5));
    Advance(300);
    EXPECT_EQ(Shown(), u"(none)");
    Advance(200);
    EXPECT_EQ(Shown(), u"Bee");
    EXPECT_EQ(A->HintShows, 0);
}

// CursorRect limits the hint to the half under the cursor. Moving to x=40 stays inside it, while
// x=70 leaves it, hides the hint and asks the control again after the short pause, so HintShows
// reaches 2.
TEST_F(HintTest, LeavingTheCursorRectEndsTheHintAndAsksAgain) {
    A->HintShow = [](THintInfo& i, TMessage&) {
        // One hint per half of the control, as a list shows one per item.
        bool left = i.CursorPos.X < 50;
        i.CursorRect = left ? Rect(0, 0, 50, 20) : Rect(50, 0, 100, 20);
        i.HintStr = left ? u"Left" : u"Right";
    };
    Move(At(A, 5, 5));
    Advance(500);
    EXPECT_EQ(Shown(), u"Left");
    Move(At(A, 40, 5)); // still inside the left half
    EXPECT_EQ(Shown(), u"Left");
    Move(At(A, 70, 5));
    EXPECT_EQ(Shown(), u"(none)");
    Advance(50);
    EXPECT_EQ(Shown(), u"Right");
    EXPECT_EQ(A->HintShows, 2);
}

// A press or a key hides the hint, and the press and release still reach the control, as the
// logged events show.
TEST_F(HintTest, PressesAndKeysEndTheHintAndStillArrive) {
    Move(At(A, 5, 5));
    Advance(500);
    ASSERT_EQ(Shown(), u"Open");
    Take();
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(A, 5, 5));
    EXPECT_EQ(Shown(), u"(none)");
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(A, 5, 5));
    EXPECT_EQ(Take(), (Strings{"a:down", "a:up", "a:capturechanged"}));
    // After a press the hint starts over with the next move.
    Move(At(A, 6, 5));
    Advance(500);
    ASSERT_EQ(Shown(), u"Open");
    TInputManager::Get().KeyDown('A');
    EXPECT_EQ(Shown(), u"(none)");
}

// With a popup open, the press closes it and is swallowed, so the control logs nothing. The hint
// still ends, and it comes back only after a new move and a full pause.
TEST_F(HintTest, PressSwallowedByAnOpenPopupStillEndsTheHint) {
    TPopupWindow popup(nullptr);
    popup.SetBounds(0, 0, 50, 50);
    Move(At(A, 5, 5));
    Advance(500);
    ASSERT_EQ(Shown(), u"Open");
    popup.Popup(600, 500);
    ASSERT_TRUE(popup.IsOpen());
    Take();
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(A, 5, 5));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(A, 5, 5));
    EXPECT_EQ(Shown(), u"(none)");
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(Take(), Strings{}); // the press that closed the popup went no further
    // The hint timing saw the press too, so the next move starts a new pause.
    Move(At(A, 6, 5));
    Advance(500);
    EXPECT_EQ(Shown(), u"Open");
}

// C shows hints only once the form's ShowHint is true, and it then reports ShowHint() as true.
// Turning the application switch off hides the current hint and keeps new ones from appearing.
TEST_F(HintTest, ParentShowHintAndTheApplicationSwitch) {
    Move(At(C, 5, 5));
    Advance(1000);
    EXPECT_EQ(Shown(), u"(none)"); // the form shows no hints, nor does C
    Move({600, 600});
    Form->SetShowHint(true);
    EXPECT_TRUE(C->ShowHint());
    Move(At(C, 5, 5));
    Advance(500);
    EXPECT_EQ(Shown(), u"See");
    Application().SetShowHint(false);
    EXPECT_EQ(Shown(), u"(none)");
    Move(At(B, 5, 5));
    Advance(1000);
    EXPECT_EQ(Shown(), u"(none)");
}

// OnHint fires only when the control under the mouse changes, with its long part. "Open|Opens a
// file" gives "Opens a file", "Bee" gives itself, and the form's empty hint gives "".
TEST_F(HintTest, LongHintFollowsTheMouseWithOnHint) {
    Application().OnHint = TNotifyEvent(&Listener, &THintLog::Hinted);
    Move(At(A, 5, 5));
    Move(At(A, 8, 5)); // same control: no new notice
    Move(At(B, 5, 5));
    Move({Form->ClientOrigin().X + 250, Form->ClientOrigin().Y + 150}); // the form has no hint
    Strings log;
    for (const std::string& e : Take())
        if (e.starts_with("onhint:")) log.push_back(e);
    EXPECT_EQ(log, (Strings{"onhint:Opens a file", "onhint:Bee", "onhint:"}));
}

// B is freed while its pause is still running; the timer must then show nothing rather than use
// the freed control.
TEST_F(HintTest, FreeingTheControlDuringThePauseShowsNothing) {
    Move(At(B, 5, 5));
    Advance(200);
    delete B;
    B = nullptr;
    Advance(1000);
    EXPECT_EQ(Shown(), u"(none)");
}

// The window from CalcHintRect is wider than the bare text. Hit-testing goes through the hint to
// the form below it. The back buffer has a clWindowFrame border at (0,0), clInfoBk inside at
// (1,1), and more than 10 pixels in clInfoText.
TEST_F(HintTest, HintWindowLooksAndLetsTheMouseThrough) {
    THintWindow w(nullptr);
    TRect r = w.CalcHintRect(1000, u"Hint text", nullptr);
    EXPECT_GT(r.Width(), MeasureControlText(u"Hint text", DT_NOPREFIX).cx);
    OffsetRect(r, Form->ClientOrigin().X + 5, Form->ClientOrigin().Y + 5);
    w.ActivateHint(r, u"Hint text");
    Application().ProcessMessages();
    EXPECT_EQ(Screen().WindowAtPoint({r.Left + 2, r.Top + 2}), Form);
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(&w));
    EXPECT_EQ(GetPixel(dc, 0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(GetPixel(dc, 1, 1), ColorToRGB(clInfoBk));
    int ink = 0;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) ink += GetPixel(dc, x, y) == ColorToRGB(clInfoText);
    EXPECT_GT(ink, 10);
    DeleteDC(dc);
}

// The hint splits at its first '|' only: "a|b|c" gives "a" and "b|c". With no '|', both parts are
// the whole string, and an empty part before the '|' stays empty.
TEST(HintText, ShortAndLongParts) {
    struct Case {
        const char16_t *Hint, *Short, *Long;
    };
    const Case cases[] = {
        {u"Short|Long", u"Short", u"Long"},
        {u"Both", u"Both", u"Both"},
        {u"|Long only", u"", u"Long only"},
        {u"a|b|c", u"a", u"b|c"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetShortHint(c.Hint), String(c.Short));
        EXPECT_EQ(GetLongHint(c.Hint), String(c.Long));
    }
}

} // namespace
} // namespace zrk::test
