// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/controls/Caret.h"
#include "platform/controls/Clipboard.h"
#include "platform/controls/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dialogs.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

struct Forms : ControlEnv {
    // Sends a key press and release, as one keystroke through the input manager.
    void Key(Word vk) {
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
    }
};

// Records the clock time of each tick, then runs extra; so inside extra, at.size() already counts
// the current tick.
struct TTick : TObject {
    TManualClock* clock = nullptr;
    std::vector<Int64> at;
    TTimer* timer = nullptr;
    std::function<void()> extra;
    void OnTimer(TObject*) {
        at.push_back(clock->Milliseconds());
        if (extra) extra();
    }
};

} // namespace

TEST_F(Forms, ShowModalRunsANestedLoopUntilModalResult) {
    std::unique_ptr<TForm> main(MakeForm());
    main->Show();
    auto* dlg = new TForm(main.get());
    int idles = 0;
    // Runs on each idle pass of the modal loop; on the third it sets the modal result, which ends
    // ShowModal, so idles must be 3 afterwards.
    Application().IdleHook = [&] {
        ++idles;
        EXPECT_EQ(Screen().ModalForm(), dlg);
        EXPECT_EQ(Screen().ActiveForm(), dlg);
        if (idles == 3) dlg->SetModalResult(mrOk);
        return true;
    };
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_EQ(idles, 3);
    EXPECT_FALSE(dlg->Visible());
    EXPECT_EQ(Screen().ModalForm(), nullptr);
    // Once the dialog closes, the form that was active before it becomes active again.
    EXPECT_EQ(Screen().ActiveForm(), main.get()) << "the previous form is active again";
}

TEST_F(Forms, ModalInputGoesOnlyToTheModalForm) {
    std::unique_ptr<TForm> main(MakeForm());
    auto* w = new TTestWin(main.get(), "M", main.get(), Bounds(0, 0, 50, 50));
    w->LogPaint = false;
    main->Show();
    auto* dlg = new TForm(main.get());
    dlg->SetBorderStyle(TFormBorderStyle::bsNone);
    dlg->SetBounds(600, 400, 100, 100);
    auto* ok = new TButton(dlg);
    ok->SetParent(dlg);
    ok->SetModalResult(mrYes);
    int step = 0;
    Application().IdleHook = [&] {
        auto& im = TInputManager::Get();
        if (step++ == 0) {
            // This press and release on the main form's control happen while the dialog is modal;
            // they must not reach W, and the click on ok then ends the dialog.
            im.MouseButton(TMouseButton::mbLeft, true, At(w, 5, 5)); // blocked
            im.MouseButton(TMouseButton::mbLeft, false, At(w, 5, 5));
            im.MouseButton(TMouseButton::mbLeft, true, At(ok, 5, 5));
            im.MouseButton(TMouseButton::mbLeft, false, At(ok, 5, 5));
        }
        return true;
    };
    // Drops the events logged so far, so the check below sees only the modal run.
    Take();
    EXPECT_EQ(dlg->ShowModal(), mrYes) << "the button's ModalResult passes to its form";
    for (auto& e : Take()) EXPECT_EQ(e.find("M:down"), std::string::npos);
}

// A dialog opened from a click: the clicked control lets go of the mouse before the dialog
// runs, so the dialog's first click is its own.
TEST_F(Forms, ModalFormOpenedByAClickGetsItsFirstClick) {
    std::unique_ptr<TForm> main(MakeForm());
    auto* opener = new TButton(main.get());
    opener->SetBounds(0, 0, 50, 25);
    opener->SetParent(main.get());
    main->Show();
    auto* dlg = new TForm(main.get());
    dlg->SetBorderStyle(TFormBorderStyle::bsNone);
    dlg->SetBounds(600, 400, 100, 100);
    auto* ok = new TButton(dlg);
    ok->SetParent(dlg);
    ok->SetModalResult(mrOk);
    TModalResult result = mrNone;
    struct TOpen : TObject {
        TForm* Dlg = nullptr;
        TModalResult* Result = nullptr;
        void Click(TObject*) { *Result = Dlg->ShowModal(); }
    } open;
    open.Dlg = dlg;
    open.Result = &result;
    // The click handler itself runs ShowModal, so the modal loop runs inside the opener's click.
    opener->OnClick = TNotifyEvent(&open, &TOpen::Click);
    bool clicked = false;
    Application().IdleHook = [&] {
        // Clicks ok only once, when the dialog has become the modal form, and first checks that
        // the opener holds no mouse capture.
        if (!clicked && Screen().ModalForm() == dlg) {
            clicked = true;
            EXPECT_EQ(TInputManager::Get().Capture(), nullptr);
            TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(ok, 5, 5));
            TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(ok, 5, 5));
        }
        return true;
    };
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(opener, 5, 5));
    // The release fires the opener's click, so this call returns only after the nested ShowModal
    // has ended; result can be checked right after.
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(opener, 5, 5));
    EXPECT_EQ(result, mrOk);
    // The hook refers to locals of this test, so it is cleared before they go out of scope.
    Application().IdleHook = nullptr;
}

TEST_F(Forms, CloseQueryCanRefuseAndClosingTheMainFormEndsTheProgram) {
    std::unique_ptr<TForm> main(MakeForm());
    Application().SetMainForm(main.get());
    struct TQ : TObject {
        bool allow = false;
        int asked = 0;
        void Query(TObject*, bool& can) {
            ++asked;
            can = allow;
        }
    } q;
    main->OnCloseQuery = TCloseQueryEvent(&q, &TQ::Query);
    main->Show();
    // The query answers false, so the form stays visible and the program is not terminated.
    main->Close();
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(Application().Terminated());
    q.allow = true;
    main->Close();
    // Now the query allows it; closing the main form ends the program, and the query was asked
    // once per Close.
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(q.asked, 2);
}

TEST_F(Forms, MessageDlgIsAnsweredFromTheLoop) {
    struct Case {
        std::vector<TMsgDlgBtn> buttons;
        Word key;
        int expect;
    };
    // Return picks Yes; Escape picks No, Cancel when Cancel is offered, and OK when OK is the only
    // button; Tab moves to the next button, so Tab then Return picks No.
    const Case cases[] = {
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, VK_RETURN, mrYes},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, VK_ESCAPE, mrNo},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbAll}, VK_ESCAPE, mrCancel},
        {{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbAll}, VK_TAB, mrNo},
        {{TMsgDlgBtn::mbOK}, VK_ESCAPE, mrOk},
    };
    for (const Case& c : cases) {
        bool done = false;
        Application().IdleHook = [&] {
            // Keys are sent on the first idle pass only; each later pass returns false.
            if (done) return false;
            done = true;
            Key(c.key);
            if (c.key == VK_TAB) Key(VK_RETURN);
            return true;
        };
        EXPECT_EQ(MessageDlg(u"Continue?", TMsgDlgType::mtConfirmation, c.buttons, 0, u"Search"), c.expect);
    }
}

TEST_F(Forms, EscapingExceptionIsShownAndTheLoopGoesOn) {
    int after = 0;
    HWND h = AllocateHWnd([&](TMessage& m) {
        // The exception escapes the window procedure; the loop must show it and go on to the next
        // posted message.
        if (m.Msg == WM_USER) throw EConvertError(u"'x' is not a valid integer value");
        if (m.Msg == WM_USER + 1) ++after;
    });
    PostMessage(h, WM_USER);
    PostMessage(h, WM_USER + 1);
    Application().ProcessMessages();
    // The box text is the exception message with a full stop added.
    EXPECT_EQ(Boxes, (std::vector<String>{u"'x' is not a valid integer value."}));
    // The second posted message was still handled after the exception.
    EXPECT_EQ(after, 1);
    DeallocateHWnd(h);
}

TEST_F(Forms, TimerTicksOnTheVirtualClockAndCanChangeOrFreeItself) {
    TTick t;
    t.clock = &Clock;
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(300);
    timer->OnTimer = TNotifyEvent(&t, &TTick::OnTimer);
    Int64 t0 = Clock.Milliseconds();
    t.extra = [&] {
        // The first tick comes at 300; the interval then drops to 100, giving ticks at 400, 500
        // and 600; the fourth tick deletes the timer from inside its own handler.
        if (t.at.size() == 1) timer->SetInterval(100);
        if (t.at.size() == 4) {
            delete timer;
            timer = nullptr;
        }
    };
    // 1000 ms pass, but after the 600 tick the timer is gone, so only four ticks are recorded.
    Application().AdvanceTime(1000);
    std::vector<Int64> rel;
    for (Int64 a : t.at) rel.push_back(a - t0);
    EXPECT_EQ(rel, (std::vector<Int64>{300, 400, 500, 600}));
    EXPECT_EQ(timer, nullptr);
}

TEST_F(Forms, ExceptionInATickIsShownOnceAndLaterTicksFire) {
    TTick t;
    t.clock = &Clock;
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = TNotifyEvent(&t, &TTick::OnTimer);
    t.extra = [&] {
        // With interval 50, ticks fall at 50, 100, 150 and 200; the second one throws.
        if (t.at.size() == 2) throw Exception(u"tick failed");
    };
    Application().AdvanceTime(200);
    // The throwing tick still counts, and the two after it fire, so four ticks and one shown box.
    EXPECT_EQ(t.at.size(), 4u);
    EXPECT_EQ(Boxes.size(), 1u);
    timer.SetEnabled(false);
    // A disabled timer no longer ticks as time passes.
    Application().AdvanceTime(200);
    EXPECT_EQ(t.at.size(), 4u);
}

TEST_F(Forms, AlignAndAnchorsLayOutChildren) {
    std::unique_ptr<TForm> f(MakeForm(300, 200));
    auto* top = new TTestWin(f.get(), "T", f.get(), Bounds(0, 0, 10, 30));
    auto* bottom = new TTestWin(f.get(), "B", f.get(), Bounds(0, 0, 10, 20));
    auto* left = new TTestWin(f.get(), "L", f.get(), Bounds(0, 0, 40, 10));
    auto* client = new TTestWin(f.get(), "C", f.get(), Bounds(0, 0, 10, 10));
    auto* anchored = new TTestWin(f.get(), "A", f.get(), Bounds(250, 150, 20, 20));
    anchored->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
    // The SetAlign calls are held back until EnableAlign, so they are laid out together.
    f->DisableAlign();
    top->SetAlign(TAlign::alTop);
    bottom->SetAlign(TAlign::alBottom);
    left->SetAlign(TAlign::alLeft);
    client->SetAlign(TAlign::alClient);
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 10, 10)) << "nothing moves while alignment is disabled";
    f->EnableAlign();
    // In the 300 by 200 client area, top takes the top 30 rows, bottom the last 20 (180 to 200),
    // left is 40 wide between them and client fills the rest.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 180, 300, 200));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 40, 180));
    EXPECT_EQ(client->BoundsRect(), Rect(40, 30, 300, 180));
    f->SetClientSize(400, 260);
    // The client area grows to 400 by 260, so client reaches x 400 and y 240, which is 260 minus
    // bottom's 20.
    EXPECT_EQ(client->BoundsRect(), Rect(40, 30, 400, 240));
    // It began 30 from the right (300-250-20) and 30 from the bottom (200-150-20); at 400 by 260
    // that places it at 350, 210.
    EXPECT_EQ(anchored->BoundsRect(), Bounds(350, 210, 20, 20))
        << "keeps its distance to the right and bottom";
    anchored->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
    f->SetClientSize(500, 260);
    // With left and right anchors, widening the client area by 100 makes it 100 wider, from 20 to
    // 120, while its left stays at 350.
    EXPECT_EQ(anchored->BoundsRect(), Bounds(350, 210, 120, 20)) << "anchored on both sides it stretches";
}

TEST_F(Forms, RecreateWndKeepsEverything) {
    std::unique_ptr<TForm> f(MakeForm());
    auto* w = new TTestWin(f.get(), "W", f.get(), Bounds(10, 20, 30, 40), true);
    auto* child = new TTestWin(f.get(), "X", w, Bounds(1, 2, 3, 4));
    w->SetText(u"caption");
    f->Show();
    w->SetFocus();
    HWND before = w->Handle();
    HWND childBefore = child->Handle();
    w->RecreateWnd();
    EXPECT_NE(w->Handle(), before);
    EXPECT_FALSE(IsWindow(before));
    // Only W gets a new handle; its child keeps the handle it had.
    EXPECT_EQ(child->Handle(), childBefore);
    EXPECT_EQ(w->BoundsRect(), Bounds(10, 20, 30, 40));
    EXPECT_EQ(w->Text(), u"caption");
    EXPECT_EQ(w->ControlCount(), 1);
    EXPECT_TRUE(w->Focused());
    // A timer set on the new handle, to show DestroyHandle removes it.
    SetTimer(w->Handle(), 7, 10);
    w->DestroyHandle();
    EXPECT_FALSE(w->HandleAllocated());
    EXPECT_FALSE(child->HandleAllocated());
    EXPECT_EQ(TimerCount(), 0) << "timers die with the handle";
}

TEST_F(Forms, ParentColorAndFontNoticesPropagate) {
    std::unique_ptr<TForm> f(MakeForm());
    auto* w = new TTestWin(f.get(), "W", f.get(), Bounds(0, 0, 30, 30), true);
    w->SetParentColor(true);
    auto* g = new TTestGraphic(f.get(), "G", w, Bounds(0, 0, 5, 5));
    g->SetParentColor(true);
    f->SetColor(clYellow);
    EXPECT_EQ(w->Color(), clYellow);
    EXPECT_EQ(g->Color(), clYellow);
    EXPECT_TRUE(g->ParentColor());
    g->SetColor(clGreen);
    EXPECT_FALSE(g->ParentColor());
    f->SetColor(clAqua);
    EXPECT_EQ(g->Color(), clGreen);
    int fontNotices = 0;
    TWndMethod old = g->WindowProc;
    // Wraps the window procedure, keeping the old one, to count font notices and then pass each
    // message on.
    g->WindowProc = [&, old](TMessage& m) {
        fontNotices += m.Msg == CM_FONTCHANGED;
        old(m);
    };
    f->Font()->SetColor(clRed);
    // A colour change on the form's font gives G one font notice and its new colour, and G still
    // follows its parent.
    EXPECT_EQ(fontNotices, 1);
    EXPECT_EQ(g->Font()->Color(), clRed);
    EXPECT_TRUE(g->ParentFont());
}

TEST_F(Forms, CaptionFollowsNameWhileItEqualsIt) {
    std::unique_ptr<TForm> f(MakeForm());
    auto* b = new TButton(f.get());
    b->SetName(u"Page0");
    EXPECT_EQ(b->Caption(), u"Page0");
    b->SetName(u"Page1");
    EXPECT_EQ(b->Caption(), u"Page1");
    // The caption no longer equals the name, so the next rename leaves it as it is.
    b->SetCaption(u"Other");
    b->SetName(u"Page2");
    EXPECT_EQ(b->Caption(), u"Other");
}

TEST_F(Forms, CaretIsOneOverlayThatNestsAndDiesWithItsWindow) {
    std::unique_ptr<TForm> f(MakeForm());
    auto* w = new TTestWin(f.get(), "W", f.get(), Bounds(0, 0, 50, 20));
    f->Show();
    HWND h = w->Handle();
    ASSERT_TRUE(CreateCaret(h, nullptr, 1, 13));
    EXPECT_FALSE(CaretState().Visible()) << "a new caret starts hidden";
    ShowCaret(h);
    EXPECT_TRUE(CaretState().Visible());
    HideCaret(h);
    // Two hides need two shows; after only one show the caret is still hidden.
    HideCaret(h);
    ShowCaret(h);
    EXPECT_FALSE(CaretState().Visible()) << "hiding nests";
    ShowCaret(h);
    EXPECT_TRUE(CaretState().Visible());
    SetCaretPos(7, 3);
    TPoint p;
    EXPECT_TRUE(GetCaretPos(p));
    EXPECT_EQ(p, Point(7, 3));
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    EXPECT_EQ(TimerCount(), 0) << "no blinking in a headless run";
    w->RecreateWnd();
    // RecreateWnd destroyed the handle that owned the caret, so no caret is left and GetCaretPos
    // fails.
    EXPECT_EQ(CaretState().Owner, 0u) << "the caret died with the old handle";
    EXPECT_FALSE(GetCaretPos(p));
    // The new handle still maps back to w.
    EXPECT_EQ(FindControl(w->Handle()), w);
}

TEST_F(Forms, ClipboardTextGoesToTheBackendOtherFormatsStayInProcess) {
    auto& c = Clipboard();
    c.SetAsText(u"hello");
    EXPECT_TRUE(c.HasFormat(CF_UNICODETEXT));
    EXPECT_TRUE(c.HasFormat(CF_TEXT));
    EXPECT_EQ(c.AsText(), u"hello");
    Word own = RegisterClipboardFormat(u"Zrk Test Bits");
    // Setting data in the registered format replaces the text put there before, so both text
    // formats are gone.
    c.SetBuffer(own, "bits");
    EXPECT_FALSE(c.HasFormat(CF_TEXT)) << "new data replaces the old";
    std::string d;
    EXPECT_TRUE(c.GetBuffer(own, d));
    EXPECT_EQ(d, "bits");
    c.Clear();
    EXPECT_FALSE(c.HasFormat(own));
}
