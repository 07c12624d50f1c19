// SPDX-License-Identifier: MIT
// The non-client scroll bars of an ordinary window: a style with WS_VSCROLL / WS_HSCROLL
// gets bars whose thumb follows the scroll information, presses on them reach the window
// as its scroll messages through the real input dispatcher, and a bar that comes or goes
// resizes the client area.
#include "ControlTestEnv.h"

#include "platform/controls/PaintCycle.h"
#include "platform/controls/ScrollBars.h"
#include "platform/graphics/Surface.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Logs its scroll requests and moves its bars as a scrolling window would.
class TBarWindow : public TWinControl {
public:
    TBarWindow(TComponent* owner, std::uint32_t bars) : TWinControl(owner), FBars(bars) {}
    std::vector<std::string> Events;

    void WndProc(TMessage& m) override {
        if (m.Msg != WM_VSCROLL && m.Msg != WM_HSCROLL) return TWinControl::WndProc(m);
        static const char* names[] = {"lineup", "linedown", "pageup", "pagedown", "position",
                                      "track",  "top",      "bottom", "end"};
        int bar = m.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
        UINT code = LoWord(m.WParam);
        std::string e = std::string(bar == SB_VERT ? "v:" : "h:") + names[code];
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) e += ":" + std::to_string(HiWord(m.WParam));
        Events.push_back(e);
        if (code == SB_LINEUP) SetScrollPos(bar, GetScrollPos(bar) - 1);
        if (code == SB_LINEDOWN) SetScrollPos(bar, GetScrollPos(bar) + 1);
        if (code == SB_THUMBPOSITION) SetScrollPos(bar, HiWord(m.WParam));
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        p.Style |= FBars;
    }
    void MouseDown(TMouseButton, TShiftState, int x, int y) override {
        Events.push_back("client:" + std::to_string(x) + "," + std::to_string(y));
    }

private:
    std::uint32_t FBars;
};

struct WindowScrollEnv : ControlEnv {
    TForm* F = nullptr;
    TBarWindow* W = nullptr;
    void Make(std::uint32_t bars, int w, int h) {
        F = MakeForm();
        W = new TBarWindow(F, bars);
        W->SetBounds(10, 10, w, h);
        W->SetParent(F);
        F->Show();
        W->HandleNeeded();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    void Click(int x, int y) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(W, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(W, x, y));
        Clock.Advance(1000); // no double clicks
    }
    static TScrollInfo Info(int min, int max, UINT page, int pos) {
        TScrollInfo si;
        si.Mask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.Min = min, si.Max = max, si.Page = page, si.Pos = pos;
        return si;
    }
};

} // namespace

// A window 30 x 100 without border: the vertical bar takes x 13..30 with arrows of 17, a
// track 17..83 (66 pixels) and a thumb of the shortest length 8 (66 * 10 / 100 is less).
TEST_F(WindowScrollEnv, ThumbFollowsTheScrollPosition) {
    TDistinctSysColors colors;
    auto legend = EdgeLegend();
    legend.insert({GetSysColor(COLOR_SCROLLBAR), 'B'});
    Make(WS_VSCROLL, 30, 100);
    W->SetScrollInfo(SB_VERT, Info(0, 99, 10, 0));
    auto trackColumn = [&] {
        TSurface s(30, 100);
        TPaintCycle::DefaultNonClientPaint(W, s.Dc);
        std::string col;
        for (int y = 17; y < 83; ++y) col += legend.count(s.At(20, y)) ? legend[s.At(20, y)] : '?';
        return col;
    };
    // The raised thumb down its middle: light and highlight rows, face, shadow and dark rows.
    EXPECT_EQ(trackColumn(), "LHFFFFSD" + std::string(58, 'B'));
    EXPECT_EQ(W->SetScrollPos(SB_VERT, 90), 0);
    EXPECT_EQ(trackColumn(), std::string(58, 'B') + "LHFFFFSD") << "the last position: at the down arrow";
    W->SetScrollPos(SB_VERT, 45); // half way: 17 + 29 (half of 58, rounded up)
    EXPECT_EQ(trackColumn(), std::string(29, 'B') + "LHFFFFSD" + std::string(29, 'B'));
}

// 60 x 120 with both bars: the vertical one x 43..60, y 0..103 (arrows 0..17 and 86..103),
// the horizontal one y 103..120, x 0..43 (arrows 0..17 and 26..43), the size box between.
TEST_F(WindowScrollEnv, PressesOnTheBarsReachTheWindowAsScrollMessages) {
    Make(WS_VSCROLL | WS_HSCROLL, 60, 120);
    W->SetScrollInfo(SB_VERT, Info(0, 99, 10, 0));
    W->SetScrollInfo(SB_HORZ, Info(0, 99, 10, 5));
    ASSERT_EQ(W->ClientRect(), Rect(0, 0, 43, 103));
    // Presses arrive in client coordinates, the bars right of and below the client area.
    Click(50, 95);
    Click(5, 110);
    Click(50, 110); // the size box scrolls nothing
    Click(20, 20);
    EXPECT_EQ(W->Events,
              (Strings{"v:linedown", "v:end", "h:lineup", "h:end", "client:50,110", "client:20,20"}));
    EXPECT_EQ(W->GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(W->GetScrollPos(SB_HORZ), 4);

    // The thumb (69 pixels of track, 8 long, 61 of travel for 90 positions) now stands for
    // position 1 at 17 + 1: grabbed there and dragged 61 pixels down, it reaches 90.
    W->Events.clear();
    auto& im = TInputManager::Get();
    im.MouseButton(TMouseButton::mbLeft, true, At(W, 50, 20));
    im.MouseMove(At(W, 50, 80));
    EXPECT_EQ(W->GetScrollPos(SB_VERT), 1) << "the window moves the position on the release";
    im.MouseButton(TMouseButton::mbLeft, false, At(W, 50, 80));
    EXPECT_EQ(W->Events, (Strings{"v:track:90", "v:position:90", "v:end"}));
    EXPECT_EQ(W->GetScrollPos(SB_VERT), 90);

    const std::pair<TPoint, LRESULT> hits[] = {
        {{50, 10}, HTVSCROLL}, {{10, 110}, HTHSCROLL}, {{20, 20}, HTCLIENT}, {{50, 110}, HTBORDER}};
    for (auto [p, hit] : hits) {
        TPoint s = At(W, p.X, p.Y);
        EXPECT_EQ(W->Perform(WM_NCHITTEST, 0, MakeLParam(s.X, s.Y)), hit) << p.X << "," << p.Y;
    }
}

TEST_F(WindowScrollEnv, ABarWithNothingToScrollGoesAndGivesItsRoomToTheClient) {
    Make(WS_VSCROLL, 60, 50);
    ASSERT_EQ(W->ClientWidth(), 60 - 17);
    HWND h = W->Handle();
    // A page as long as the range leaves nothing to scroll: the bar hides.
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, Info(0, 9, 10, 3)), 0);
    EXPECT_EQ(W->ClientWidth(), 60);
    EXPECT_EQ(W->WindowStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, Info(0, 19, 10, 30)), 10) << "clamped to Max - Page + 1";
    EXPECT_EQ(W->ClientWidth(), 60 - 17);
    EXPECT_NE(W->WindowStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 4), 10);
    TScrollInfo si;
    si.Mask = SIF_POS | SIF_PAGE;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, si));
    EXPECT_EQ(si.Pos, 4);
    EXPECT_EQ(si.Page, 10u);

    EXPECT_TRUE(ShowScrollBar(h, SB_BOTH, true));
    EXPECT_EQ(W->ClientRect(), Rect(0, 0, 60 - 17, 50 - 17));
    EXPECT_TRUE(ShowScrollBar(h, SB_HORZ, false));
    EXPECT_EQ(W->ClientHeight(), 50);
    EXPECT_EQ(SetScrollPos(0, SB_VERT, 1), 0) << "no window";
}
