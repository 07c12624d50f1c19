// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/PopupWindow.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace zrk::test {
namespace {

// Turns a close reason into the word the tests compare in the log; "?" covers any value outside
// the listed cases.
const char* ReasonName(TPopupCloseReason r) {
    switch (r) {
    case TPopupCloseReason::pcrClosed:
        return "closed";
    case TPopupCloseReason::pcrOutsideClick:
        return "outside";
    case TPopupCloseReason::pcrEscape:
        return "escape";
    case TPopupCloseReason::pcrDeactivate:
        return "deactivate";
    case TPopupCloseReason::pcrCancelMode:
        return "cancelmode";
    }
    return "?";
}

class TCloseLog : public TObject {
public:
    void CloseUp(TObject*, TPopupCloseReason r) { Log().push_back(std::string("closeup:") + ReasonName(r)); }
};

struct PopupWindowTest : ControlEnv {
    TCloseLog Listener;
    TForm* Form = nullptr;
    TTestWin* Edit = nullptr;
    TLogged<TPopupWindow>* Popup = nullptr;

    void SetUp() override {
        ControlEnv::SetUp();
        Form = MakeForm();
        Edit = new TTestWin(Form, "edit", Form, Bounds(10, 10, 100, 20));
        Form->Show();
        Edit->SetFocus();
        // Created with a null owner, so TearDown deletes it explicitly. Its 80 by 60 size stays
        // the same while Popup moves it to each point.
        Popup = new TLogged<TPopupWindow>(nullptr, "popup");
        Popup->SetBounds(0, 0, 80, 60);
        Popup->OnCloseUp = TPopupCloseEvent(&Listener, &TCloseLog::CloseUp);
        Take();
    }
    void TearDown() override {
        delete Popup;
        delete Form;
        ControlEnv::TearDown();
    }
    // Unlike a click with a prior move, this sends only the press and release; the mouseenter
    // entries in the logs come from the press itself.
    static void Click(TPoint p, TMouseButton b = TMouseButton::mbLeft) {
        auto& im = TInputManager::Get();
        im.MouseButton(b, true, p);
        im.MouseButton(b, false, p);
    }
};

TEST_F(PopupWindowTest, ShowsAtScreenPointAboveTheFormWithoutTakingFocus) {
    Popup->Popup(150, 120);
    EXPECT_TRUE(Popup->IsOpen());
    EXPECT_EQ(Popup->BoundsRect(), Bounds(150, 120, 80, 60));
    // The popup is the topmost window and is hit at its own area, yet the form stays active and
    // the edit keeps focus.
    EXPECT_EQ(Screen().TopWindows().back(), Popup);
    EXPECT_EQ(Screen().WindowAtPoint({160, 130}), Popup);
    EXPECT_EQ(Screen().ActiveForm(), Form);
    EXPECT_TRUE(Edit->Focused());
    // A click inside goes to the popup, not to the edit under it.
    Click({160, 130});
    EXPECT_EQ(Take(), (Strings{"popup:mouseenter", "popup:down", "popup:up", "popup:capturechanged"}));
    EXPECT_TRUE(Popup->IsOpen());
}

TEST_F(PopupWindowTest, ChildrenOfThePopupGetTheirInput) {
    auto* child = new TTestWin(Popup, "child", Popup, Bounds(5, 5, 40, 20));
    Popup->Popup(300, 300);
    Click({310, 310});
    EXPECT_EQ(Take(), (Strings{"child:mouseenter", "child:down", "child:up", "child:capturechanged"}));
    // A child at (5,5) inside a popup opened at (300,300) lies at (305,305) on the screen.
    EXPECT_EQ(child->ClientToScreen({0, 0}), (TPoint{305, 305}));
}

TEST_F(PopupWindowTest, PressOutsideClosesAndIsSwallowed) {
    Popup->Popup(250, 250);
    Click(At(Edit, 5, 5));
    EXPECT_FALSE(Popup->IsOpen());
    // The press only closes the popup: the edit gets mouseenter but no down or up. Once closed,
    // the popup no longer covers (260,260).
    EXPECT_EQ(Take(), (Strings{"edit:mouseenter", "closeup:outside"}));
    EXPECT_EQ(Screen().WindowAtPoint({260, 260}), Form);
    // The next press reaches the edit again.
    Click(At(Edit, 5, 5));
    EXPECT_EQ(Take(), (Strings{"edit:down", "edit:up", "edit:capturechanged"}));
}

TEST_F(PopupWindowTest, PassOutsideClickLetsThePressThrough) {
    // The same press as in the test above, but now it also reaches the edit after the close-up
    // event.
    Popup->SetPassOutsideClick(true);
    Popup->Popup(250, 250);
    Click(At(Edit, 5, 5));
    EXPECT_EQ(Take(),
              (Strings{"edit:mouseenter", "closeup:outside", "edit:down", "edit:up", "edit:capturechanged"}));
}

TEST_F(PopupWindowTest, PressOnTheAnchorControlDoesNotClose) {
    // Presses on the anchor control count as inside, so the edit receives them and the popup stays
    // open.
    Popup->SetAnchorControl(Edit);
    Popup->Popup(250, 250);
    Click(At(Edit, 5, 5));
    EXPECT_TRUE(Popup->IsOpen());
    EXPECT_EQ(Take(), (Strings{"edit:mouseenter", "edit:down", "edit:up", "edit:capturechanged"}));
}

TEST_F(PopupWindowTest, KeyboardGoesToTheFocusedControlUnlessGrabbed) {
    Popup->Popup(250, 250);
    // Without a grab, Escape goes to the edit (27) and does not close the popup.
    TInputManager::Get().KeyDown(VK_ESCAPE);
    EXPECT_TRUE(Popup->IsOpen());
    EXPECT_EQ(Take(), (Strings{"edit:keydown:27"}));

    // With the grab, the popup receives the keys itself and closes on Escape with the escape
    // reason, while focus stays with the edit.
    Popup->SetGrabKeyboard(true);
    TInputManager::Get().KeyDown(VK_DOWN);
    TInputManager::Get().KeyDown(VK_ESCAPE);
    EXPECT_FALSE(Popup->IsOpen());
    EXPECT_EQ(Take(), (Strings{"popup:keydown:40", "popup:keydown:27", "closeup:escape"}));
    EXPECT_TRUE(Edit->Focused());
    // Closed, the keyboard is the edit's again.
    TInputManager::Get().KeyDown('A');
    EXPECT_EQ(Take(), (Strings{"edit:keydown:65"}));
}

TEST_F(PopupWindowTest, ClosesWhenItsFormLosesTheActivation) {
    Popup->Popup(250, 250);
    auto other = std::unique_ptr<TForm>(MakeForm());
    other->SetLeft(600);
    // Showing another form takes the activation from Form, which kills the edit's focus and closes
    // the popup.
    other->Show();
    EXPECT_FALSE(Popup->IsOpen());
    EXPECT_EQ(Take(), (Strings{"edit:killfocus", "closeup:deactivate"}));
}

TEST_F(PopupWindowTest, OwnerFormDecidesWhichDeactivationCounts) {
    auto other = std::unique_ptr<TForm>(MakeForm());
    other->SetLeft(600);
    // Deactivation is judged against this form instead of the active one, so only the loss of
    // activation by `other` closes the popup.
    Popup->SetOwnerForm(other.get());
    Popup->Popup(250, 250);
    other->Show(); // Form loses the activation, but the popup belongs to `other`
    EXPECT_TRUE(Popup->IsOpen());
    Form->Activate();
    EXPECT_FALSE(Popup->IsOpen());
}

// Each case reopens the same popup, closes it one way, then calls CloseUp again. The log must hold
// exactly one close-up entry, carrying that case's reason.
TEST_F(PopupWindowTest, CancelModeAndCodeCloseOnceWithTheirReason) {
    struct Case {
        std::function<void(TPopupWindow*)> Close;
        TPopupCloseReason Reason;
    };
    const Case cases[] = {
        {[](TPopupWindow* p) { p->Perform(WM_CANCELMODE); }, TPopupCloseReason::pcrCancelMode},
        {[](TPopupWindow* p) { p->CloseUp(); }, TPopupCloseReason::pcrClosed},
        {[](TPopupWindow* p) { p->Hide(); }, TPopupCloseReason::pcrClosed},
        {[](TPopupWindow*) { TPopupWindow::CloseAll(TPopupCloseReason::pcrEscape); },
         TPopupCloseReason::pcrEscape},
    };
    for (const Case& c : cases) {
        Popup->Popup(250, 250);
        c.Close(Popup);
        Popup->CloseUp(); // already closed: nothing more
        EXPECT_FALSE(Popup->IsOpen());
        EXPECT_EQ(Popup->CloseReason(), c.Reason);
        Strings log = Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("closeup:") + ReasonName(c.Reason)), 1);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& e) { return e.starts_with("closeup:"); }),
                  1);
    }
}

TEST_F(PopupWindowTest, CapturedPopupHiddenByCodeClosesOnce) {
    Popup->Popup(250, 250);
    // The reported reason depends on whether WM_CANCELMODE closes the popup before Hide does.
    // Either reason is accepted, but only once.
    Popup->SetMouseCapture(true);
    Popup->Hide(); // the capture holder gets WM_CANCELMODE on the way
    EXPECT_FALSE(Popup->IsOpen());
    EXPECT_EQ(TPopupWindow::OpenCount(), 0);
    Strings log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("closeup:cancelmode")) +
                  std::count(log.begin(), log.end(), std::string("closeup:closed")),
              1);
}

TEST_F(PopupWindowTest, StaysOnTheScreen) {
    TRect screen = Screen().DesktopRect();
    // At Right-10 the 80-wide popup would overrun the screen, so its left edge is pulled back to
    // Right-80. Likewise, Bottom-5 gives a top of Bottom-60.
    Popup->Popup(screen.Right - 10, screen.Bottom - 5);
    EXPECT_EQ(Popup->BoundsRect(), Bounds(screen.Right - 80, screen.Bottom - 60, 80, 60));
    // Negative coordinates are clamped to the desktop's top-left corner.
    Popup->Popup(-30, -40);
    EXPECT_EQ(Popup->BoundsRect(), Bounds(screen.Left, screen.Top, 80, 60));
}

TEST_F(PopupWindowTest, NewestPopupClosesFirstAndPressInOlderKeepsIt) {
    auto second = std::make_unique<TLogged<TPopupWindow>>(nullptr, "second");
    second->SetBounds(0, 0, 50, 50);
    second->OnCloseUp = TPopupCloseEvent(&Listener, &TCloseLog::CloseUp);
    Popup->Popup(200, 200);
    second->Popup(500, 500);
    ASSERT_EQ(TPopupWindow::OpenCount(), 2);
    // Open popups are indexed in the order they were opened, with the newest last.
    EXPECT_EQ(TPopupWindow::OpenPopup(1), second.get());
    // A press in the older popup closes the newer one only.
    Click({210, 210});
    // The press was inside the older popup, so the newer one closes as an outside click and the
    // press is still delivered to the older one.
    EXPECT_TRUE(Popup->IsOpen());
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(Take(), (Strings{"popup:mouseenter", "closeup:outside", "popup:down", "popup:up",
                               "popup:capturechanged"}));
}

TEST_F(PopupWindowTest, PaintsIntoItsOwnBufferWithItsFrame) {
    Popup->SetColor(clInfoBk);
    Popup->Popup(250, 250);
    // Processes pending messages so the popup has painted into its back buffer before its pixels
    // are read.
    Application().ProcessMessages();
    HBITMAP buffer = TPaintCycle::BackBuffer(Popup);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Width, 80);
    HDC dc = CreateSurfaceDC(buffer);
    // The corner pixels (0,0) and (79,59) of the 80 by 60 buffer carry the frame colour, and the
    // centre carries the popup's own colour.
    EXPECT_EQ(GetPixel(dc, 0, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(GetPixel(dc, 79, 59), ColorToRGB(clWindowFrame));
    EXPECT_EQ(GetPixel(dc, 40, 30), ColorToRGB(clInfoBk));
    DeleteDC(dc);
    // A child aligned to the client sits inside the frame.
    auto* child = new TTestWin(Popup, "child", Popup, Bounds(0, 0, 10, 10));
    child->SetAlign(TAlign::alClient);
    // The one-pixel frame shrinks the client area to (1,1)-(79,59).
    EXPECT_EQ(child->BoundsRect(), Rect(1, 1, 79, 59));
}

TEST_F(PopupWindowTest, FreeingAnOpenPopupForgetsIt) {
    Popup->SetGrabKeyboard(true);
    Popup->Popup(250, 250);
    // Deleting while open must drop the popup from the open list, release its keyboard grab and
    // uncover the form. Popup is cleared so TearDown deletes nothing more.
    delete Popup;
    Popup = nullptr;
    EXPECT_EQ(TPopupWindow::OpenCount(), 0);
    EXPECT_EQ(TInputManager::Get().KeyboardGrab(), nullptr);
    EXPECT_EQ(Screen().WindowAtPoint({260, 260}), Form);
    EXPECT_EQ(Take(), Strings{}); // no close-up event from a destructor
}

} // namespace
} // namespace zrk::test
