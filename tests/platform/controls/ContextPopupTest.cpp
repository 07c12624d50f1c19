// SPDX-License-Identifier: MIT
// Context menu requests raised by the input layer itself: a right click with the screen
// point, the menu key and Shift+F10 with (-1, -1); the control's own answer comes first.
#include "ControlTestEnv.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Records each WM_CONTEXTMENU it gets and each DoContextPopup question.
class TPopupProbe : public TTestWin {
public:
    using TTestWin::TTestWin;
    std::vector<TPoint> Requests; // LParam of WM_CONTEXTMENU
    std::vector<TPoint> Asked;    // DoContextPopup's point
    bool Handles = false;
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_CONTEXTMENU) Requests.push_back({GetXLParam(m.LParam), GetYLParam(m.LParam)});
        TTestWin::WndProc(m);
    }

protected:
    void DoContextPopup(TPoint mousePos, bool& handled) override {
        Asked.push_back(mousePos);
        handled = Handles;
    }
};

struct ContextPopup : ControlEnv {
    TForm* F = nullptr;
    TPopupProbe* Outer = nullptr;
    TPopupProbe* Inner = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        // Form client at screen (100, 100); Outer at (110, 110); Inner at (130, 130).
        Outer = new TPopupProbe(F, "O", F, Bounds(10, 10, 150, 150), true);
        Inner = new TPopupProbe(F, "I", Outer, Bounds(20, 20, 50, 50));
        F->Show();
        Inner->SetFocus();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
};

} // namespace

TEST_F(ContextPopup, RightClickAsksTheControlUnderTheMouseWithTheScreenPoint) {
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbRight, true, {140, 145});
    EXPECT_TRUE(Inner->Requests.empty()); // not on the press
    im.MouseButton(TMouseButton::mbRight, false, {140, 145});
    ASSERT_EQ(Inner->Requests, (std::vector<TPoint>{{140, 145}}));
    EXPECT_EQ(Inner->Asked, (std::vector<TPoint>{{10, 15}}));
    // Nobody answered: the request went on to the parent, which is asked in its own terms.
    EXPECT_EQ(Outer->Requests, (std::vector<TPoint>{{140, 145}}));
    EXPECT_EQ(Outer->Asked, (std::vector<TPoint>{{30, 35}}));
}

TEST_F(ContextPopup, LeftAndMiddleClicksAskForNothing) {
    auto& im = TInputManager::Get();
    for (TMouseButton b : {TMouseButton::mbLeft, TMouseButton::mbMiddle}) {
        im.MouseButton(b, true, {140, 145});
        im.MouseButton(b, false, {140, 145});
        Clock.Set(Clock.Milliseconds() + 5000);
    }
    EXPECT_TRUE(Inner->Requests.empty());
}

TEST_F(ContextPopup, MenuKeyAndShiftF10AskTheFocusedControlAtNoPoint) {
    auto& im = TInputManager::Get();
    im.KeyDown(VK_APPS);
    EXPECT_TRUE(Inner->Requests.empty()); // the menu key asks on its release
    im.KeyUp(VK_APPS);
    im.KeyDown(VK_SHIFT);
    im.KeyDown(VK_F10);
    im.KeyUp(VK_F10);
    im.KeyUp(VK_SHIFT);
    im.KeyDown(VK_F10); // F10 alone is no request
    im.KeyUp(VK_F10);
    im.KeyDown(VK_CONTROL);
    im.KeyDown(VK_SHIFT);
    im.KeyDown(VK_F10); // nor Ctrl+Shift+F10
    std::vector<TPoint> twice{{-1, -1}, {-1, -1}};
    EXPECT_EQ(Inner->Requests, twice);
    EXPECT_EQ(Inner->Asked, twice);
}

TEST_F(ContextPopup, ControlThatHandlesThePopupKeepsItFromItsParent) {
    Inner->Handles = true;
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbRight, true, {140, 145});
    im.MouseButton(TMouseButton::mbRight, false, {140, 145});
    EXPECT_EQ(Inner->Requests.size(), 1u);
    EXPECT_TRUE(Outer->Requests.empty());
    EXPECT_EQ(Inner->Perform(WM_CONTEXTMENU, 0, MakeLParam(-1, -1)), 1);
}
