// SPDX-License-Identifier: MIT
// The tab control driven through the real input dispatcher, paint cycle and virtual clock:
// clicks, keys, accelerators, the wheel, the scroll buttons' auto-repeat, the close button
// and hot tracking.  A small tab source over plain sheets stands in for the page control.
#include "../platform/controls/ControlTestEnv.h"
#include "pagecontrol/ZRKTabControl.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "platform/widgets/Menus.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;
using K = TZRKTabButtonKind;

namespace {

// A tab control over plain sheets that records what the control asks of it: CloseTab calls land in
// Closed, InvalidateRect calls land in Invalidated while LogInvalidations is set, and Disabled
// decides which tabs report disabled. FailCaptions makes every caption query throw, so a layout
// can be made to fail on demand.
class TTestTabs : public TZRKCustomTabControl {
public:
    explicit TTestTabs(TComponent* owner) : TZRKCustomTabControl(owner) {}
    // Indices passed to CloseTab, in call order; tests compare the whole vector, so a repeated or
    // extra close would show.
    std::vector<int> Closed;
    // An index absent from this list is enabled, so an empty list enables every tab.
    std::vector<int> Disabled;
    // Only filled while LogInvalidations is true; tests clear it themselves between steps.
    std::vector<TRect> Invalidated;
    bool LogInvalidations = false;
    // While true, GetTabCaption throws, so any layout that measures captions fails with the
    // message "no caption".
    bool FailCaptions = false;

    // Both directions go through Step, so they skip excluded pages but not disabled ones, and
    // return false at either end.
    bool NextTab() override { return Step(+1); }
    bool PrevTab() override { return Step(-1); }
    int GetTabIndex() override { return IndexOfSheet(ActiveSheet()); }
    // Selection comes first, then the row scrolls so the chosen tab is placed; without the second
    // call a page chosen by key could stay scrolled out of the row, which the scroll-button test
    // checks.
    void SetTabIndex(int index) override {
        SelectPageIndex(index);
        ScrollTabIntoView(index);
    }
    // Records before forwarding, so the log holds exactly the rectangles the control asked for.
    void InvalidateRect(const TRect& r, bool erase) override {
        if (LogInvalidations) Invalidated.push_back(r);
        TZRKCustomTabControl::InvalidateRect(r, erase);
    }
    const TMetaClass& GetSheetClass() override { return TZRKCustomSheet::StaticClass(); }

protected:
    void CloseTab(int index) override { Closed.push_back(index); }
    bool GetTabEnabled(int index) override {
        return std::find(Disabled.begin(), Disabled.end(), index) == Disabled.end();
    }
    String GetTabCaption(int index) override {
        // The failing-tick test expects this message to reach the handler installed with
        // SetShowExceptionProc.
        if (FailCaptions) throw Exception(u"no caption");
        return Sheet(index)->Caption();
    }
    TColor GetTabColor(int) override { return clBtnFace; }
    int GetPageCount() override { return Count(); }
    // The tab menu pops up for the active sheet; the right-click test expects the clicked page
    // here, which holds because the click selects the tab before the menu shows.
    TComponent* GetTabMenuComponent() override { return ActiveSheet(); }
    void PageChanging(TZRKCustomSheet*, bool&) override {}

private:
    // The next or previous included page, whatever its tab's enabled state.
    bool Step(int dir) {
        // Starts one step from the current index and walks in dir until an included page or past
        // an end. Example: pages 0 to 3 with page 1 excluded, at 0 going +1: i = 1 is skipped and
        // page 2 is selected. At index -1 going -1 the loop starts at -2 and returns false at
        // once.
        for (int i = GetTabIndex() + dir; i >= 0 && i < Count(); i += dir)
            if (PageIncluded(i)) {
                // Goes through SetTabIndex so the newly selected tab is also scrolled into view.
                SetTabIndex(i);
                return true;
            }
        return false;
    }
};

// A tab menu that records where it would pop up instead of running its loop.
class TRecordingMenu : public TPopupMenu {
public:
    // Popup is overridden to store the requested position and the PopupComponent, so a test can
    // check where and for which page the menu would appear without anything being shown.
    explicit TRecordingMenu(TComponent* owner) : TPopupMenu(owner) {}
    struct Shown {
        TPoint at;
        TComponent* component;
    };
    std::vector<Shown> Shows;
    // x and y are kept as given; the test expects screen coordinates, the control's client origin
    // plus the click point.
    void Popup(int x, int y) override { Shows.push_back({{x, y}, PopupComponent()}); }
};

// Each test gets a fresh 400 x 300 form owning an unthemed 300 x 200 tab control at its origin;
// the helpers drive it through the input manager and the paint cycle on the virtual clock.
struct TabControlEnv : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TTestTabs* T = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        // An application is made only when none exists yet; App then owns it and TearDown resets
        // it, otherwise App stays empty and the existing one is left alone.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        F = MakeForm(400, 300);
        // The form owns the control and every sheet added later, so deleting F in TearDown frees
        // them all.
        T = new TTestTabs(F);
        T->SetThemeMode(TZRKThemeMode::ttmNone);
        T->SetBoundsRect(Bounds(0, 0, 300, 200));
        T->SetParent(F);
    }
    void TearDown() override {
        // The form, and with it the control and its sheets, is destroyed while the environment
        // still exists; theme services and the application go afterwards.
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Each sheet is owned by the form but joins the control through SetSheetControl; pages keep
    // the list order, so page i carries captions[i].
    void AddPages(std::initializer_list<const char16_t*> captions) {
        for (const char16_t* c : captions) {
            auto* s = new TZRKCustomSheet(F);
            s->SetCaption(c);
            s->SetSheetControl(T);
        }
        T->SetTabIndex(0); // each new page became active in turn
    }
    // The control takes the focus before the paint pass, so keys reach it and the first layout is
    // done when Show returns.
    void Show() {
        F->Show();
        T->SetFocus();
        TPaintCycle::UpdateAll();
    }
    void Press(int x, int y) { TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(T, x, y)); }
    void Release(int x, int y) { TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(T, x, y)); }
    // The paint pass after the release lets layout and scrolling settle before the test reads
    // them.
    void Click(int x, int y) {
        Clock.Advance(1000); // never a double click
        Press(x, y);
        Release(x, y);
        TPaintCycle::UpdateAll();
    }
    // Clicks the centre of the tab's current rectangle, e.g. (2, 2, 62, 22) gives (32, 12); an
    // empty rectangle means the tab is not placed, and the assertion ends the helper.
    void ClickTab(int index) {
        const TRect r = T->TabRect(index);
        ASSERT_FALSE(r.IsEmpty()) << "tab " << index << " is not showing";
        Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickButton(K kind) {
        const TRect r = T->ButtonRect(kind);
        Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Modifiers go down in list order before the key and come up in the same order after it; the
    // paint pass then shows the newly selected page.
    void Key(Word vk, std::initializer_list<Word> mods = {}) {
        auto& im = TInputManager::Get();
        for (Word m : mods) im.KeyDown(m);
        im.KeyDown(vk);
        im.KeyUp(vk);
        for (Word m : mods) im.KeyUp(m);
        TPaintCycle::UpdateAll();
    }
    // Steps the virtual clock to each due tick, so ticks arrive at their exact times.
    void Advance(Int64 ms) {
        // end is an absolute time on the virtual clock.
        const Int64 end = Clock.Milliseconds() + ms;
        for (;;) {
            TMsg m;
            while (PeekMessage(m)) DispatchMessage(m);
            const Int64 due = NextTimerDue();
            // A negative due time means no timer is pending; a due time past end is left for a
            // later call, and the clock then jumps straight to end.
            if (due < 0 || due > end) break;
            // The max keeps the clock from running backward on a due time already passed; the next
            // loop turn dispatches the tick this step makes due. Example: a first tick due 300 ms
            // after a press is not reached by Advance(299), and a following Advance(1) sets the
            // clock to it and fires it.
            Clock.Set(std::max(due, Clock.Milliseconds()));
        }
        Clock.Set(end);
        TMsg m;
        while (PeekMessage(m)) DispatchMessage(m);
    }
    // Only tabs present in the layout are checked, so a tab scrolled out of the row does not fail
    // this.
    void ExpectTabsInsideTheArea() {
        const TRect area = T->TabAreaRect();
        ASSERT_FALSE(area.IsEmpty());
        for (const TZRKTabListItem& t : T->TabLayout().Tabs) {
            EXPECT_GE(t.pRect.Left, area.Left) << "tab " << t.RefIndex;
            EXPECT_GE(t.pRect.Top, area.Top) << "tab " << t.RefIndex;
            EXPECT_LE(t.pRect.Right, area.Right) << "tab " << t.RefIndex;
            EXPECT_LE(t.pRect.Bottom, area.Bottom) << "tab " << t.RefIndex;
        }
    }
};

TEST_F(TabControlEnv, ClicksOnSeveralRowsKeepTheActiveRowNextToThePages) {
    AddPages({u"First", u"A much longer second caption", u"Third", u"Fourth page", u"Five", u"Six",
              u"The seventh and last"});
    T->SetMultiLine(true);
    Show();
    // RowCount is 0 on a single row, as QueriesAnswerFromThePlacement shows, so at least 1 means
    // two rows or more.
    ASSERT_GE(T->RowCount(), 1) << "the captions must need several rows";
    for (int index : {6, 0, 3, 1, 5, 2, 4, 6}) {
        ClickTab(index);
        SCOPED_TRACE(index);
        EXPECT_EQ(T->TabIndex(), index);
        const TZRKTabListItem* item = T->TabLayout().Find(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Line, 0) << "the clicked tab's row lies next to the pages";
        ExpectTabsInsideTheArea();
        EXPECT_EQ(T->TabLayout().Tabs.size(), 7u);
    }
}

TEST_F(TabControlEnv, ClicksAndScrollButtonsOnOneRowKeepEveryTabInside) {
    // Eight tabs of 70 at OffsetX 40 beside the close button: L = 300 - 20 - 32 = 248 holds
    // two tabs (42 + 2 x 70 = 182, a third would end at 252).
    AddPages({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"});
    T->SetTabWidth(70);
    T->SetTabHeight(20);
    T->SetOffsetX(40);
    Show();
    // Each step: a tab click or a scroll button, then the first placed page.
    struct Step {
        int tab; // -1 for the right scroll button, -2 for the left one
        int first;
    } steps[] = {{-1, 1}, {-1, 2}, {3, 2},  {-2, 1}, {-1, 2}, {-1, 3},
                 {-1, 4}, {-1, 5}, {-1, 6}, {-1, 6}, {7, 6},  {-2, 5}};
    // {3, 2}: page 3 is already placed beside page 2, so the click leaves the row alone; the
    // second {-1, 6}: pages 6 and 7 fill the row and page 7 is the last, so the row goes no
    // further.
    for (const Step& s : steps) {
        if (s.tab >= 0)
            ClickTab(s.tab);
        else
            ClickButton(s.tab == -1 ? K::tbkScrollRight : K::tbkScrollLeft);
        SCOPED_TRACE(s.tab);
        EXPECT_EQ(T->FirstTab(), s.first);
        ExpectTabsInsideTheArea();
    }
    EXPECT_EQ(T->TabIndex(), 7);
    // Page 7 is scrolled out of sight; selecting it by key brings it back.
    Key(VK_LEFT);
    // Left selects page 6, already placed beside page 5, so the row stays; Right then selects page
    // 7, which needs one step of scrolling.
    EXPECT_EQ(T->FirstTab(), 5);
    Key(VK_RIGHT);
    EXPECT_EQ(T->FirstTab(), 6);
    ExpectTabsInsideTheArea();
}

TEST_F(TabControlEnv, HeldScrollButtonRepeatsOnTheClock) {
    // Ten tabs of 60 beside the close button: L = 300 - 20 - 32 = 248 holds four tabs
    // (2 + 4 x 60 = 242), so the row can start at most at page 6.
    AddPages({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    Show();
    T->SetHotTrack(true);
    const TRect right = T->ButtonRect(K::tbkScrollRight);
    // Close sits at 300 - 2 - 16 = 282 and the right scroll button 16 before it, both 16 square
    // from y = 4.
    ASSERT_EQ(right, Rect(266, 4, 282, 20));
    TInputManager::Get().MouseMove(At(T, 270, 10));
    EXPECT_EQ(T->HotButton(), K::tbkScrollRight);
    EXPECT_EQ(T->HotTabIndex(), -1);
    Press(270, 10);
    // The press itself scrolls once, before any timer tick.
    EXPECT_EQ(T->FirstTab(), 1) << "one tab at once";
    struct Tick {
        Int64 wait;
        int first;
    } ticks[] = {{299, 1}, {1, 2}, {99, 2}, {1, 3}, {100, 4}, {100, 5}, {100, 6}, {100, 6}, {1000, 6}};
    // Waits add up from the press: the first repeat comes at 300 ms, then one every 100 ms, the
    // default TimerInterval, so 400, 500, 600 and 700 ms give 3, 4, 5 and 6; page 6 is the last
    // possible start, so later ticks change nothing.
    Int64 at = 0;
    for (const Tick& t : ticks) {
        Advance(t.wait);
        at += t.wait;
        EXPECT_EQ(T->FirstTab(), t.first) << "at " << at << " ms";
    }
    // With the row at its last start the right button disables.
    EXPECT_FALSE(T->ButtonEnabled(K::tbkScrollRight));
    Release(270, 10);
    EXPECT_EQ(T->DownButton(), K::tbkNone);
    EXPECT_EQ(T->HotButton(), K::tbkNone) << "a button released disabled is no longer hot";
    // After the release no further tick moves the row.
    Advance(500);
    EXPECT_EQ(T->FirstTab(), 6);

    // A press that is let go before the first pause scrolls once only.
    Press(T->ButtonRect(K::tbkScrollLeft).Left + 5, 10);
    Advance(150);
    Release(T->ButtonRect(K::tbkScrollLeft).Left + 5, 10);
    Advance(1000);
    EXPECT_EQ(T->FirstTab(), 5);
}

TEST_F(TabControlEnv, CloseButtonClosesOnlyWhatWasPressedOnIt) {
    AddPages({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    Show();
    const TRect close = T->ButtonRect(K::tbkClose);
    ASSERT_EQ(close, Rect(282, 4, 298, 20));
    const TRect right = T->ButtonRect(K::tbkScrollRight);
    // A scroll button held and slid onto the close button closes nothing.
    Press(right.Left + 5, 10);
    TInputManager::Get().MouseMove(At(T, close.Left + 5, 10));
    Release(close.Left + 5, 10);
    EXPECT_TRUE(T->Closed.empty());
    // Pressed on the close button but released elsewhere: nothing.
    Clock.Advance(1000);
    Press(close.Left + 5, 10);
    TInputManager::Get().MouseMove(At(T, 150, 100));
    Release(150, 100);
    EXPECT_TRUE(T->Closed.empty());
    // Pressed and released on it: the active page closes.
    ClickTab(2);
    ClickButton(K::tbkClose);
    EXPECT_EQ(T->Closed, std::vector<int>{2});
}

TEST_F(TabControlEnv, DisabledTabsAreSkippedByAcceleratorsOnly) {
    AddPages({u"ZRKT&abSheet1", u"&Second", u"&Third", u"F&ourth"});
    T->Disabled = {2};
    Show();
    EXPECT_EQ(T->TabIndex(), 0);
    // Alt+S matches the accelerator in "&Second".
    Key('S', {VK_MENU});
    EXPECT_EQ(T->TabIndex(), 1);
    Key('T', {VK_MENU});
    EXPECT_EQ(T->TabIndex(), 1) << "a disabled tab's accelerator does nothing";
    Key('A', {VK_MENU});
    EXPECT_EQ(T->TabIndex(), 0) << "Alt+A selects ZRKT&abSheet1";
    ClickTab(2);
    EXPECT_EQ(T->TabIndex(), 2) << "a click selects a disabled tab";
    Key(VK_LEFT);
    EXPECT_EQ(T->TabIndex(), 1);
    Key(VK_RIGHT);
    EXPECT_EQ(T->TabIndex(), 2) << "so do the arrow keys";
    // Down and Up turn the pages like Right and Left.
    Key(VK_DOWN);
    EXPECT_EQ(T->TabIndex(), 3);
    Key(VK_UP);
    EXPECT_EQ(T->TabIndex(), 2);
    EXPECT_EQ(TInputManager::Get().Focus(), T) << "the arrows stay with the control";

    // Without toShowAccelChar no accelerator works.
    T->SetOptions(T->Options() - TZRKTabOptions{TZRKTabOption::toShowAccelChar});
    Key('S', {VK_MENU});
    EXPECT_EQ(T->TabIndex(), 2);
}

TEST_F(TabControlEnv, ExcludedPagesHaveNoTabAndAreSkipped) {
    AddPages({u"&Zero", u"&One", u"&Two", u"T&hree"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->Sheet(1)->SetIncluded(false);
    Show();
    EXPECT_FALSE(T->TabShowing(1));
    // Tab 2 follows tab 0 directly at 2 + 60 = 62, so the excluded page leaves no gap.
    EXPECT_EQ(T->TabRect(2), Rect(62, 2, 122, 22));
    EXPECT_EQ(T->IndexOfTabAt(70, 10), 2);
    Key('O', {VK_MENU});
    EXPECT_EQ(T->TabIndex(), 0) << "an excluded page's accelerator does nothing";
    // Right from page 0 goes through Step, which skips the excluded page 1.
    Key(VK_RIGHT);
    EXPECT_EQ(T->TabIndex(), 2);
    Key(VK_LEFT);
    EXPECT_EQ(T->TabIndex(), 0);
}

TEST_F(TabControlEnv, WheelAndCtrlTabTurnThePages) {
    AddPages({u"0", u"1", u"2"});
    Show();
    T->SetOptions(T->Options() + TZRKTabOptions{TZRKTabOption::toMouseWheelSupport});
    // A positive delta goes to the next page here, a negative one back.
    TInputManager::Get().MouseWheel(120, At(T, 150, 100));
    EXPECT_EQ(T->TabIndex(), 1);
    TInputManager::Get().MouseWheel(-120, At(T, 150, 100));
    EXPECT_EQ(T->TabIndex(), 0);
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab back, and the focus stays with the control.
    Key(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(T->TabIndex(), 1);
    Key(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(T->TabIndex(), 0);
    EXPECT_EQ(TInputManager::Get().Focus(), T);

    T->SetOptions(T->Options() - TZRKTabOptions{TZRKTabOption::toMouseWheelSupport});
    TInputManager::Get().MouseWheel(120, At(T, 150, 100));
    EXPECT_EQ(T->TabIndex(), 0) << "the wheel needs toMouseWheelSupport";
}

TEST_F(TabControlEnv, HoverOverANewTabRepaintsOnlyTheTwoTabs) {
    AddPages({u"0", u"1", u"2"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->SetHotTrack(true);
    Show();
    TInputManager::Get().MouseMove(At(T, 10, 10));
    EXPECT_EQ(T->HotTabIndex(), 0);
    TPaintCycle::UpdateAll();
    T->LogInvalidations = true;
    // Still over tab 0, so the hot tab does not change and nothing is invalidated.
    TInputManager::Get().MouseMove(At(T, 20, 12)); // the same tab: nothing
    EXPECT_TRUE(T->Invalidated.empty());
    TInputManager::Get().MouseMove(At(T, 70, 10));
    EXPECT_EQ(T->HotTabIndex(), 1);
    // Each tab's rectangle and 2 pixels toward the pages.
    EXPECT_EQ(T->Invalidated, (std::vector<TRect>{Rect(2, 2, 62, 24), Rect(62, 2, 122, 24)}));
    T->Invalidated.clear();
    TInputManager::Get().MouseMove(At(T, 150, 100)); // off the tabs
    EXPECT_EQ(T->HotTabIndex(), -1);
    // With no new hot tab only the old one is repainted.
    EXPECT_EQ(T->Invalidated, (std::vector<TRect>{Rect(62, 2, 122, 24)}));
}

TEST_F(TabControlEnv, HoverPaintsNoMoreThanTheTwoTabs) {
    // Tabs of 60 x 20 from x = 2: moving from tab 0 to tab 1 repaints (2, 2, 62, 24) and
    // (62, 2, 122, 24), each grown by 2 toward the pages: 120 x 22 = 2640 pixels.
    AddPages({u"0", u"1", u"2"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->SetHotTrack(true);
    Show();
    TInputManager::Get().MouseMove(At(T, 10, 10));
    TPaintCycle::UpdateAll();
    ASSERT_EQ(T->HotTabIndex(), 0);
    // Paint the whole window in a colour no tab uses, then count what the next pass covers.
    const TColor marker = TColor(0x123456);
    const TRect onForm{0, 0, F->ClientWidth(), F->ClientHeight()};
    // Fills the form's back buffer directly, so every pixel the next pass leaves alone keeps the
    // marker.
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
    HBRUSH brush = CreateSolidBrush(marker);
    FillRect(dc, onForm, brush);
    DeleteObject(brush);
    TInputManager::Get().MouseMove(At(T, 70, 10));
    ASSERT_EQ(T->HotTabIndex(), 1);
    TPaintCycle::UpdateAll();
    // dx and dy turn control coordinates into back-buffer coordinates, since the buffer covers the
    // whole form.
    const int dx = T->ClientOrigin().X - F->ClientOrigin().X;
    const int dy = T->ClientOrigin().Y - F->ClientOrigin().Y;
    int painted = 0;
    // The box starts inverted, so the first painted pixel sets all four sides.
    TRect box{onForm.Right, onForm.Bottom, 0, 0};
    for (int y = 0; y < onForm.Bottom; ++y)
        for (int x = 0; x < onForm.Right; ++x)
            if ((GetPixel(dc, x, y) & 0xFFFFFF) != TColorRef(marker)) {
                ++painted;
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
    DeleteDC(dc);
    EXPECT_EQ(painted, 2640);
    EXPECT_EQ(box, Rect(2 + dx, 2 + dy, 122 + dx, 24 + dy));
}

TEST_F(TabControlEnv, RightClickOnATabSelectsItAndPopsTheTabMenuUpThere) {
    // Tabs of 60 x 20 from x = 2 with the close button at the far end of the row.
    AddPages({u"0", u"1", u"2"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    auto* menu = new TRecordingMenu(F);
    Show();
    auto rightClick = [&](int x, int y) {
        Clock.Advance(1000);
        TInputManager::Get().MouseButton(TMouseButton::mbRight, true, At(T, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbRight, false, At(T, x, y));
        TPaintCycle::UpdateAll();
    };
    // x = 130 lies in tab 2 (122 to 182).
    rightClick(130, 10); // tab 2, no menu yet
    EXPECT_EQ(T->TabIndex(), 0) << "without a tab menu a right click selects nothing";

    T->SetTabMenu(menu);
    const TRect close = T->ButtonRect(K::tbkClose);
    ASSERT_FALSE(close.IsEmpty());
    struct Case {
        TPoint at;
        int index;  // the tab index afterwards
        bool shown; // the menu popped up
    } cases[] = {
        {{130, 10}, 2, true},   // tab 2
        {{70, 12}, 1, true},    // tab 1
        {{70, 12}, 1, true},    // the active tab again
        {{200, 10}, 1, false},  // the empty part of the row
        {{150, 100}, 1, false}, // the page area
        {{(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2}, 1, false}, // close button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.X << "," << c.at.Y);
        menu->Shows.clear();
        rightClick(c.at.X, c.at.Y);
        EXPECT_EQ(T->TabIndex(), c.index);
        ASSERT_EQ(menu->Shows.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        // The expected popup point is the click turned into screen coordinates.
        const TPoint screen{T->ClientOrigin().X + c.at.X, T->ClientOrigin().Y + c.at.Y};
        EXPECT_EQ(menu->Shows[0].at, screen) << "screen coordinates of the click";
        EXPECT_EQ(menu->Shows[0].component, T->Sheet(c.index)) << "the page of the clicked tab";
    }
    EXPECT_EQ(T->Closed, std::vector<int>{}) << "a right click on the close button closes nothing";
    // Deleting the menu must clear the control's reference to it, as the next check shows.
    delete menu;
    EXPECT_EQ(T->TabMenu(), nullptr) << "a freed menu is forgotten";
}

TEST_F(TabControlEnv, AutoFocusHandsTheFocusToThePageAndLeavingClearsTheHotTab) {
    AddPages({u"0", u"1"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->SetHotTrack(true);
    // onPage is a child of sheet 0, the page AutoFocus should hand the focus to.
    auto* onPage = new TTestWin(F, "onPage", T->Sheet(0), Bounds(5, 5, 40, 20));
    auto* beside = new TTestWin(F, "beside", F, Bounds(320, 10, 50, 20));
    Show();
    EXPECT_EQ(TInputManager::Get().Focus(), T) << "without AutoFocus the control keeps the focus";
    // Asking for arrow keys keeps dialog navigation from taking them away from the control.
    EXPECT_NE(T->Perform(WM_GETDLGCODE) & DLGC_WANTARROWS, 0) << "the arrows turn the pages";

    T->SetAutoFocus(true);
    // Moving the focus away first makes the next SetFocus a real change.
    beside->SetFocus();
    T->SetFocus();
    EXPECT_EQ(TInputManager::Get().Focus(), onPage) << "the active page's first control";

    TInputManager::Get().MouseMove(At(T, 10, 10));
    ASSERT_EQ(T->HotTabIndex(), 0);
    // x = 350 lies beyond the 300-wide control but still on the 400-wide form.
    TInputManager::Get().MouseMove(At(T, 350, 100)); // straight off the control
    EXPECT_EQ(T->HotTabIndex(), -1);
    EXPECT_EQ(T->HotButton(), K::tbkNone);
}

TEST_F(TabControlEnv, ButtonStylesRefuseTheSides) {
    AddPages({u"0"});
    T->SetTabStyle(TZRKTabStyle::tsFlatButtons);
    try {
        // Flat buttons refuse a side position; the position stays at the top, as checked after the
        // catch.
        T->SetTabPosition(TTabPosition::tpLeft);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"Tab position incompatible with current tab style");
    }
    EXPECT_EQ(T->TabPosition(), TTabPosition::tpTop);
    T->SetTabStyle(TZRKTabStyle::tsTabs);
    T->SetTabPosition(TTabPosition::tpRight);
    // The refusal works both ways: with tabs on the right a button style is refused and the style
    // stays.
    EXPECT_THROW(T->SetTabStyle(TZRKTabStyle::tsButtons), EInvalidOperation);
    EXPECT_EQ(T->TabStyle(), TZRKTabStyle::tsTabs);
    T->SetTabStyle(TZRKTabStyle::tsNetTabs); // tab styles go anywhere
    EXPECT_EQ(T->TabStyle(), TZRKTabStyle::tsNetTabs);
}

TEST_F(TabControlEnv, PagesFillTheDisplayRectangle) {
    AddPages({u"0", u"1"});
    T->SetTabHeight(20);
    Show();
    // Worked out: a tab area of 20 + 2 at the top, then 2 pixels of margin on every side.
    EXPECT_EQ(T->Sheet(0)->BoundsRect(), Rect(2, 24, 298, 198));
    T->SetTabPosition(TTabPosition::tpRight);
    TPaintCycle::UpdateAll();
    // With tabs on the right the tab area takes 22 from the right edge: 300 - 22 - 2 = 276.
    EXPECT_EQ(T->Sheet(0)->BoundsRect(), Rect(2, 2, 276, 198));
    T->SetShowTabs(false);
    EXPECT_EQ(T->Sheet(0)->BoundsRect(), Rect(2, 2, 298, 198));
    // Themed, the margin is 4: the pages move as soon as the mode changes.
    T->SetShowTabs(true);
    T->SetTabPosition(TTabPosition::tpTop);
    T->SetThemeMode(TZRKThemeMode::ttmPlatform);
    // Margin 4: left 4, top 22 + 4 = 26, right 300 - 4, bottom 200 - 4.
    EXPECT_EQ(T->Sheet(0)->BoundsRect(), Rect(4, 26, 296, 196));
    T->SetThemeMode(TZRKThemeMode::ttmNone);
    EXPECT_EQ(T->Sheet(0)->BoundsRect(), Rect(2, 24, 298, 198));
}

TEST_F(TabControlEnv, ShortCaptionsTakeTheMinimumWidth) {
    AddPages({u"", u"a", u"Long enough caption"});
    Show();
    // Both an empty and a one-letter caption measure below the default minimum of 40.
    EXPECT_EQ(T->TabRect(0).Width(), 40);
    EXPECT_EQ(T->TabRect(1).Width(), 40);
    EXPECT_GT(T->TabRect(2).Width(), 40);
    T->SetMinTabWidth(55);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(T->TabRect(0).Width(), 55);

    // Lengths are measured again for a new caption and for a new font.
    const int before = T->TabRect(2).Width();
    T->Sheet(1)->SetCaption(u"Long enough caption");
    T->Invalidate();
    TPaintCycle::UpdateAll();
    // Tab 1 now has the same caption as tab 2, so it measures the same.
    EXPECT_EQ(T->TabRect(1).Width(), before);
    T->Font()->SetSize(T->Font()->Size() + 4);
    TPaintCycle::UpdateAll();
    EXPECT_GT(T->TabRect(1).Width(), before);
    // Tab 0's empty caption still takes the minimum of 55 under the larger font.
    EXPECT_EQ(T->TabRect(0).Width(), 55);
}

TEST_F(TabControlEnv, QueriesAnswerFromThePlacement) {
    AddPages({u"Zero", u"One", u"Two"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->Sheet(2)->SetName(u"SheetTwo");
    Show();
    EXPECT_EQ(T->IndexOfTabByCaption(u"One"), 1);
    // Caption lookup is case-sensitive.
    EXPECT_EQ(T->IndexOfTabByCaption(u"one"), -1);
    EXPECT_EQ(T->IndexOfTabByName(u"SheetTwo"), 2);
    EXPECT_EQ(T->IndexOfTabByName(u"Nothing"), -1);
    struct Case {
        int x, y;
        THitTests hits;
    } cases[] = {
        {70, 10, {THitTest::htOnItem}}, {250, 10, {THitTest::htNowhere}}, {300, 10, {}}, {-1, 10, {}}};
    for (const Case& c : cases) EXPECT_TRUE(T->GetHitTestInfoAt(c.x, c.y) == c.hits) << c.x;
    EXPECT_EQ(T->RowCount(), 0);
    T->SetMultiLine(true);
    T->SetTabWidth(130);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(T->RowCount(), 1); // 2 + 2 x 130 = 262 fits, a third tab would end at 392
}

TEST_F(TabControlEnv, APressOnATabTakesTheFocus) {
    AddPages({u"Zero", u"One"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    auto* other = new TTestWin(F, "other", F, Bounds(320, 10, 50, 20));
    Show();
    other->SetFocus();
    ASSERT_EQ(TInputManager::Get().Focus(), other);
    ClickTab(1);
    EXPECT_EQ(T->TabIndex(), 1);
    // A press on a tab both selects it and pulls the focus back from the other window.
    EXPECT_EQ(TInputManager::Get().Focus(), T);
}

TEST_F(TabControlEnv, NewControlHoldsItsDefaults) {
    EXPECT_TRUE(T->ShowTabs());
    EXPECT_TRUE(T->RaggedRight());
    EXPECT_FALSE(T->MultiLine());
    EXPECT_FALSE(T->HotTrack());
    EXPECT_FALSE(T->OwnerDraw());
    EXPECT_FALSE(T->ScrollOpposite());
    EXPECT_EQ(T->MinTabWidth(), 40);
    EXPECT_EQ(T->TabWidth(), 0);
    EXPECT_EQ(T->TabHeight(), 0);
    EXPECT_EQ(T->TabBkColor(), TColor(-16777201));
    EXPECT_EQ(T->HotColor(), TColor(-16777203));
    EXPECT_EQ(T->TabAlignment(), TZRKAlignment::agCenterLeft);
    EXPECT_EQ(T->TabStyle(), TZRKTabStyle::tsTabs);
    EXPECT_EQ(T->TabPosition(), TTabPosition::tpTop);
    EXPECT_EQ(T->TabIndex(), -1);
    EXPECT_EQ(T->HotTabIndex(), -1);
    EXPECT_EQ(T->ImageGap(), 5);
    EXPECT_EQ(T->TimerInterval(), 100);
    EXPECT_FALSE(T->AutoFocus());
    EXPECT_TRUE(T->TabStop());
    EXPECT_TRUE(T->HasStyle(TControlStyleFlag::csOpaque));
    EXPECT_TRUE(T->HasStyle(TControlStyleFlag::csAcceptsControls));
    EXPECT_FALSE(T->HasStyle(TControlStyleFlag::csParentBackground));
    // The stored options byte 47: bits 0, 1, 2, 3 and 5.
    using O = TZRKTabOption;
    EXPECT_TRUE(T->Options() == (TZRKTabOptions{O::toCloseButton, O::toNoTabIfEmpty, O::toShowBorder,
                                                O::toShowFocusRect, O::toShowAccelChar}));
    EXPECT_EQ(T->Options().Mask(), 47u);
    const std::vector<String> names = {u"toCloseButton",   u"toNoTabIfEmpty",      u"toShowBorder",
                                       u"toShowFocusRect", u"toMouseWheelSupport", u"toShowAccelChar"};
    EXPECT_EQ(TabOptionType().EnumNames, names);
    // The close glyph: 14 x 13 with the cross drawn in it.
    ASSERT_NE(T->CloseGlyph(), nullptr);
    EXPECT_EQ(T->CloseGlyph()->Width(), 14);
    EXPECT_EQ(T->CloseGlyph()->Height(), 13);
    int dark = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 14; ++x) dark += ColorToRGB(T->CloseGlyph()->Canvas()->Pixel(x, y)) == 0;
    EXPECT_GT(dark, 8);
}

// Messages passed to the exception handler; RecordShown is registered as a plain function, so the
// record lives at namespace scope.
std::vector<String> GShown;
void RecordShown(TObject*, const Exception& e) {
    GShown.push_back(e.Message());
}

TEST_F(TabControlEnv, AFailingTickStopsTheRepeatAndIsReported) {
    AddPages({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
    T->SetTabHeight(20);
    // With TabWidth left at 0 the one-character captions take the minimum, so each tab is 60 long.
    T->SetMinTabWidth(60);
    Show();
    GShown.clear();
    TZRKApplication::SetShowExceptionProc(&RecordShown);
    const TRect right = T->ButtonRect(K::tbkScrollRight);
    Press(right.Left + 5, 10);
    EXPECT_EQ(T->FirstTab(), 1);
    T->FailCaptions = true; // the next layout, in the first tick, fails
    // The first tick at 300 ms lays out the row again and throws.
    Advance(300);
    T->FailCaptions = false;
    EXPECT_EQ(GShown, std::vector<String>{u"no caption"});
    Advance(1000);
    EXPECT_EQ(T->FirstTab(), 1) << "no tick after the failure";
    Release(right.Left + 5, 10);
    Press(right.Left + 5, 10);
    Advance(300);
    // The new press scrolls to 2 and the first tick at 300 ms to 3.
    EXPECT_EQ(T->FirstTab(), 3) << "a new press scrolls and repeats again";
    Release(right.Left + 5, 10);
    // Restores the default handler so later tests do not record into GShown.
    TZRKApplication::SetShowExceptionProc(nullptr);
    EXPECT_EQ(GShown.size(), 1u);
}

TEST_F(TabControlEnv, ALargeOffsetStillReachesTheLastTab) {
    // Three tabs of 60 at OffsetX 200 end at 382, past the row: the scroll buttons show
    // (L = 300 - 20 - 32 = 248) and the first tab is cut at 248.
    AddPages({u"0", u"1", u"2"});
    T->SetTabWidth(60);
    T->SetTabHeight(20);
    T->SetOffsetX(200);
    Show();
    // Tab 0 starts at 200 + 2 and is cut at L = 248.
    EXPECT_EQ(T->TabRect(0), Rect(202, 2, 248, 22));
    EXPECT_FALSE(T->TabShowing(2));
    ClickButton(K::tbkScrollRight);
    // Two steps move the row start from page 0 to page 2, which puts page 2 in the row.
    ClickButton(K::tbkScrollRight);
    EXPECT_TRUE(T->TabShowing(2));
    ClickTab(2);
    EXPECT_EQ(T->TabIndex(), 2);
    ExpectTabsInsideTheArea();
}

} // namespace
