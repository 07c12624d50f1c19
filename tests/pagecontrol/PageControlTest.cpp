// SPDX-License-Identifier: MIT
// The page control driven through the real input dispatcher: the page-change events in
// order with their cancellation, scrolling the new tab into view, closing with and without
// freeing, excluded pages, disabled tabs, and pages added, removed and moved by index.
#include "../platform/controls/ControlTestEnv.h"
#include "pagecontrol/ZRKPageControl.h"
#include "paint/ZRKBevel.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;
using K = TZRKTabButtonKind;

namespace {

// Gives "none" for a null component, so a missing active page still compares as a string. A sheet
// with an empty name yields an empty string, which is why a freshly added sheet logs as
// "changingEx:".
std::string NameOf(const TComponent* c) {
    return c ? ToUtf8(c->Name()) : std::string("none");
}

// A tab sheet that logs being shown and hidden.
class TLogPage : public TZRKTabSheet {
public:
    explicit TLogPage(TComponent* owner) : TZRKTabSheet(owner) {}
    // Only named pages are logged. A sheet made by AddPage has no name while it joins, so its own
    // show entry stays out of the log.
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_VISIBLECHANGED && !Name().empty())
            Log().push_back(NameOf(this) + (m.WParam ? ":show" : ":hide"));
        TZRKTabSheet::WndProc(m);
    }
};

// A page control that records what it is asked to repaint.
class TWatchedPC : public TZRKPageControl {
public:
    explicit TWatchedPC(TComponent* owner) : TZRKPageControl(owner) {}
    using TZRKPageControl::GetTabColor;
    // Every rectangle passed to InvalidateRect, in order. The colour test checks whether the whole
    // tab area is among them.
    std::vector<TRect> Rects;
    // How many times the whole control was invalidated since the last Forget.
    int Whole = 0;
    void Invalidate() override {
        ++Whole;
        TZRKPageControl::Invalidate();
    }
    void InvalidateRect(const TRect& r, bool erase) override {
        Rects.push_back(r);
        TZRKPageControl::InvalidateRect(r, erase);
    }
    // Resets both records so that a case measures only the repaints its own change causes.
    void Forget() {
        Rects.clear();
        Whole = 0;
    }
};

// A child that counts the theme notices it gets.
class TThemeWatcher : public TWinControl {
public:
    // Parented directly under a page, so it is one of the page's children and receives whatever
    // theme notices the page passes down.
    TThemeWatcher(TComponent* owner, TWinControl* parent) : TWinControl(owner) { SetParent(parent); }
    int Notices = 0;
    void WndProc(TMessage& m) override {
        // The colour test expects one notice per colour change of the page, even while the page's
        // tab is hidden.
        if (m.Msg == CM_ZRKTHEMECHANGED) ++Notices;
        TWinControl::WndProc(m);
    }
};

// Handlers for the page control's and the pages' events. The two cancel flags decide each answer,
// and every call is logged before it answers.
class TRecorder : public TObject {
public:
    bool CancelChange = false, CancelClose = false;
    // Setting cancel to true stops the switch. The log names the page being switched to.
    void ChangingEx(TObject*, TZRKTabSheet* page, bool& cancel) {
        Log().push_back("changingEx:" + NameOf(page));
        cancel = CancelChange;
    }
    // The allow flag runs the other way from cancel. The entry records what the control passed in
    // before it is overwritten, so a refusal still logs "changing:allowed".
    void Changing(TObject*, bool& allow) {
        Log().push_back(std::string("changing:") + (allow ? "allowed" : "refused"));
        allow = !CancelChange;
    }
    void Close(TObject*, TZRKTabSheet* page, bool& cancel) {
        Log().push_back("close:" + NameOf(page));
        cancel = CancelClose;
    }
    void Change(TObject*) { Log().push_back("change"); }
    // The sender is the page whose handler fires, so it is read as a component to get its name.
    void Before(TObject* s) { Log().push_back(NameOf(static_cast<TComponent*>(s)) + ":before"); }
    void After(TObject* s) { Log().push_back(NameOf(static_cast<TComponent*>(s)) + ":after"); }
};

// Builds a form with one 300 by 200 page control that has fixed 60 by 20 tabs. The looping tests
// tear this down and rebuild it between cases.
struct Pages : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TWatchedPC* PC = nullptr;
    TRecorder Rec;

    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        // An application object is made only if none exists yet. TearDown resets App, which
        // releases only one made here.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        // Rec is a member that outlives TearDown and SetUp inside one test, so it is reassigned to
        // clear both cancel flags.
        Rec = TRecorder();
        F = MakeForm(400, 300);
        PC = new TWatchedPC(F);
        PC->SetName(u"PC");
        // The control stays unthemed; only the tab colour test switches it to platform theming.
        PC->SetThemeMode(TZRKThemeMode::ttmNone);
        // With 60-pixel tabs, the 300-pixel width leaves 300 - 20 - 32 = 248 pixels for tabs,
        // which holds four of them. The scrolling test relies on this.
        PC->SetBoundsRect(Bounds(0, 0, 300, 200));
        PC->SetTabWidth(60);
        PC->SetTabHeight(20);
        PC->SetParent(F);
    }
    void TearDown() override {
        // Deleting the form frees the page control and every page, since all are owned by F. This
        // happens before the theme services and the application are released.
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Pages P0 .. P(n-1), the first active; the events are logged from here on.
    void AddPages(int n) {
        for (int i = 0; i < n; ++i) {
            // Pages are owned by the form rather than the control; SetPageControl only lists them.
            // After a page is freed, FindComponent on F returns null.
            auto* p = new TLogPage(F);
            p->SetName(u"P" + IntToStr(i));
            p->SetCaption(p->Name());
            p->SetPageControl(PC);
            p->OnBeforeShowPage = TNotifyEvent(&Rec, &TRecorder::Before);
            p->OnAfterShowPage = TNotifyEvent(&Rec, &TRecorder::After);
        }
        // Page 0 is made active explicitly before the recorder's page-control handlers are
        // attached. That first switch is therefore not answered by Rec, and the log is cleared
        // anyway.
        PC->SetActivePageIndex(0);
        PC->OnChange = TNotifyEvent(&Rec, &TRecorder::Change);
        PC->OnChangingEx = TZRKPageChangeEvent(&Rec, &TRecorder::ChangingEx);
        // The form is shown and painted so that tabs have their rectangles before any click is
        // aimed at them.
        F->Show();
        TPaintCycle::UpdateAll();
        Log().clear();
    }
    // Returns null once the named page has been freed, which is how the close tests tell freeing
    // from hiding.
    TZRKTabSheet* Page(const char16_t* name) { return static_cast<TZRKTabSheet*>(F->FindComponent(name)); }
    void Click(int x, int y) {
        Clock.Advance(1000); // never a double click
        // The point is given relative to PC through At and goes through the real input dispatcher,
        // as a user's press and release would.
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(PC, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(PC, x, y));
        // Repaints and lays out after the click, so tab rectangles and the first visible tab are
        // current for the checks that follow.
        TPaintCycle::UpdateAll();
    }
    void ClickTab(int index) {
        TRect r = PC->TabRect(index);
        // An ASSERT inside a helper returns only from ClickTab. The calling test goes on, but it
        // records the failure.
        ASSERT_FALSE(r.IsEmpty()) << "tab " << index << " is not showing";
        Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickClose() {
        // The close button's rectangle is not checked for emptiness. A click on a disabled button
        // is simply expected to do nothing.
        TRect r = PC->ButtonRect(K::tbkClose);
        Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void Key(Word vk) {
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
        TPaintCycle::UpdateAll();
    }
};

// A switch from one page to another, worked out from the order of steps.
Strings Switch(const std::string& from, const std::string& to, std::string query = "") {
    // The event order of one switch. For example, Switch("P0", "P1", "changing:allowed") gives
    // changing:allowed, P1:show, P0:after, P0:hide, P1:before, change. An empty from leaves out
    // the old page's two entries.
    Strings s{query.empty() ? "changingEx:" + to : query, to + ":show"};
    if (!from.empty()) s.insert(s.end(), {from + ":after", from + ":hide"});
    s.insert(s.end(), {to + ":before", "change"});
    return s;
}

// Takes a by value so the first list can be extended and returned.
Strings Cat(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(Pages, PageChangeEventsComeInOrderAndACancelChangesNothing) {
    // Each case acts once on four fresh pages with P0 active. It then gives the whole expected log
    // and the active index that should result.
    struct Case {
        const char* what;
        std::function<void(Pages&)> run;
        Strings log;
        int active;
    } cases[] = {
        {"click", [](Pages& t) { t.ClickTab(2); }, Switch("P0", "P2"), 2},
        {"click cancelled",
         [](Pages& t) {
             // A cancel from OnChangingEx leaves only the query in the log, and P0 stays active
             // and visible.
             t.Rec.CancelChange = true;
             t.ClickTab(2);
         },
         {"changingEx:P2"},
         0},
        {"ActivePageIndex", [](Pages& t) { t.PC->SetActivePageIndex(3); }, Switch("P0", "P3"), 3},
        {"ActivePage", [](Pages& t) { t.PC->SetActivePage(t.Page(u"P1")); }, Switch("P0", "P1"), 1},
        {"NextTab", [](Pages& t) { EXPECT_TRUE(t.PC->NextTab()); }, Switch("P0", "P1"), 1},
        {"PrevTab at the first page", [](Pages& t) { EXPECT_FALSE(t.PC->PrevTab()); }, {}, 0},
        {"the right arrow",
         [](Pages& t) {
             // The arrow key reaches the page control only once it has the focus.
             t.PC->SetFocus();
             t.Key(VK_RIGHT);
         },
         Switch("P0", "P1"), 1},
        {"OnChanging alone",
         [](Pages& t) {
             // With OnChangingEx cleared, OnChanging is the query that is asked.
             t.PC->OnChangingEx = nullptr;
             t.PC->OnChanging = TTabChangingEvent(&t.Rec, &TRecorder::Changing);
             t.ClickTab(1);
         },
         Switch("P0", "P1", "changing:allowed"), 1},
        {"OnChanging refusing",
         [](Pages& t) {
             t.PC->OnChangingEx = nullptr;
             t.PC->OnChanging = TTabChangingEvent(&t.Rec, &TRecorder::Changing);
             t.Rec.CancelChange = true;
             t.ClickTab(1);
         },
         {"changing:allowed"},
         0},
        {"both assigned: only OnChangingEx",
         [](Pages& t) {
             // Both handlers are assigned here, yet the expected log has only the changingEx
             // entry, so OnChanging is not called while OnChangingEx is set.
             t.PC->OnChanging = TTabChangingEvent(&t.Rec, &TRecorder::Changing);
             t.ClickTab(1);
         },
         Switch("P0", "P1"), 1},
        {"AddPage",
         [](Pages& t) {
             // AddPage's page joins and is switched to at once (the case ends with index 4
             // active). It has no name or handlers at that point, so only the query, P0's leaving
             // and change are logged.
             TZRKTabSheet* p = t.PC->AddPage();
             p->SetName(u"P4");
             EXPECT_EQ(p->Owner(), t.F);
             EXPECT_EQ(p->PageIndex(), 4);
         },
         // The new sheet has neither name nor handlers while it joins.
         {"changingEx:", "P0:after", "P0:hide", "change"},
         4},
    };
    // The first case runs on the fixture that gtest already set up. Later cases rebuild it, and
    // the last TearDown is left to gtest after the test body.
    bool fresh = true;
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        AddPages(4);
        c.run(*this);
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_EQ(PC->ActivePageIndex(), c.active) << c.what;
        // Besides the log, only the active page may be visible after each case.
        for (int i = 0; i < PC->PageCount(); ++i)
            EXPECT_EQ(PC->Pages(i)->Visible(), i == c.active) << c.what << i;
    }
}

TEST_F(Pages, CloseButtonFreesOrHidesTheActivePage) {
    // freeClosed chooses between freeing and hiding the closed page, and cancel is the OnPageClose
    // answer. Each case starts from page start and names the page expected to be active
    // afterwards.
    struct Case {
        const char* what;
        bool freeClosed, cancel;
        int start;
        Strings log;
        int count;
        const char* active;
    } cases[] = {
        {"freed", true, false, 1, Cat({"close:P1"}, Switch("P1", "P2")), 3, "P2"},
        {"hidden", false, false, 1, Cat({"close:P1"}, Switch("P1", "P2")), 4, "P2"},
        {"cancelled", true, true, 1, {"close:P1"}, 4, "P1"},
        {"the last page freed", true, false, 3, Cat({"close:P3"}, Switch("P3", "P2")), 3, "P2"},
    };
    bool fresh = true;
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        AddPages(4);
        // Freeing and hiding give the same events and both move to P2. They differ only in the
        // page count (3 or 4) and in whether the page still exists.
        PC->SetFreeClosedPages(c.freeClosed);
        PC->OnPageClose = TZRKPageCloseEvent(&Rec, &TRecorder::Close);
        Rec.CancelClose = c.cancel;
        // The starting switch happens before the log is cleared, so only the close and what
        // follows it are compared.
        PC->SetActivePageIndex(c.start);
        std::string closing = "P" + std::to_string(c.start);
        // The closed tab's rectangle, kept so that showing a hidden page's tab again can be
        // checked to land in the same place.
        TRect before = PC->TabRect(c.start);
        Log().clear();
        ClickClose();
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_EQ(PC->PageCount(), c.count) << c.what;
        EXPECT_EQ(NameOf(PC->ActivePage()), c.active) << c.what;
        TZRKTabSheet* closed = Page(Utf8ToString(closing).c_str());
        // A freed page can no longer be looked up, so the position checks below apply only to
        // hidden or cancelled closes.
        if (c.freeClosed && !c.cancel) {
            EXPECT_EQ(closed, nullptr) << c.what << ": freed";
            continue;
        }
        ASSERT_NE(closed, nullptr) << c.what;
        // A hidden page keeps its index. Only its tab leaves the row: TabVisible turns false
        // unless the close was cancelled.
        EXPECT_EQ(closed->PageIndex(), c.start) << c.what << ": keeps its place";
        EXPECT_EQ(closed->TabVisible(), c.cancel) << c.what;
        EXPECT_EQ(PC->TabShowing(c.start), c.cancel) << c.what;
        // The tab is shown again and painted before its rectangle is compared with the one taken
        // before the close.
        closed->SetTabVisible(true);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(PC->TabRect(c.start), before) << c.what << ": the tab comes back where it was";
    }
}

TEST_F(Pages, ClosingTheLastRemainingPageLeavesNoActivePage) {
    // A single page whose close button is clicked: it is freed, since FreeClosedPages defaults to
    // true. It is told and hidden, but no query or change fires because there is no page to switch
    // to.
    AddPages(1);
    ClickClose();
    EXPECT_EQ(Log(), (Strings{"P0:after", "P0:hide"}));
    EXPECT_EQ(PC->PageCount(), 0);
    EXPECT_EQ(PC->ActivePage(), nullptr);
    EXPECT_EQ(PC->ActivePageIndex(), -1);
    // With no pages left the button is expected to be disabled, so a second click must not change
    // anything.
    ClickClose(); // disabled now: nothing
    EXPECT_EQ(PC->PageCount(), 0);
}

TEST_F(Pages, AScrollButtonSlidOntoTheCloseButtonFreesNothing) {
    // Eight tabs of 60 do not fit the 248 pixels, so the scroll buttons appear beside the close
    // button.
    AddPages(8);
    TRect right = PC->ButtonRect(K::tbkScrollRight), close = PC->ButtonRect(K::tbkClose);
    ASSERT_FALSE(right.IsEmpty());
    ASSERT_FALSE(close.IsEmpty());
    // Press on the scroll button, move onto the close button and release there. The release alone
    // must not close the active page.
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(PC, right.Left + 5, right.Top + 5));
    TInputManager::Get().MouseMove(At(PC, close.Left + 5, close.Top + 5));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(PC, close.Left + 5, close.Top + 5));
    EXPECT_EQ(PC->PageCount(), 8);
    EXPECT_NE(Page(u"P0"), nullptr);
    EXPECT_EQ(Log(), Strings{});
}

TEST_F(Pages, TheNewTabScrollsIntoViewUnlessTheChangeIsCancelled) {
    AddPages(8);
    // 300 pixels less 20 for the close button and 32 for the scroll buttons hold 4 tabs of 60.
    ASSERT_TRUE(PC->TabShowing(3));
    ASSERT_FALSE(PC->TabShowing(4));
    // A refused switch leaves both the active page and the row of tabs alone, so tab 6 stays out
    // of sight.
    Rec.CancelChange = true;
    PC->SetActivePageIndex(6);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(PC->FirstTab(), 0) << "the row stays";
    EXPECT_FALSE(PC->TabShowing(6));
    Rec.CancelChange = false;
    // When the switch goes through, the row scrolls by a whole window of four: FirstTab becomes 4,
    // and tabs 4 to 7 show.
    PC->SetActivePageIndex(6);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(PC->FirstTab(), 4) << "scrolled by a whole window";
    EXPECT_TRUE(PC->TabShowing(6));
    // Tab 6 is the third in the window starting at tab 4. Its left edge is 2 + 2 * 60 = 122, its
    // right edge 182, and it spans 2 to 22 vertically.
    EXPECT_EQ(PC->TabRect(6), Rect(122, 2, 182, 22));
}

TEST_F(Pages, ExcludedPagesAreSkippedAndDisabledTabsStillSelect) {
    AddPages(4);
    // An excluded page (tab not visible) leaves the row entirely. A page with a disabled tab keeps
    // its slot and can still be selected.
    Page(u"P1")->SetTabVisible(false);
    Page(u"P2")->SetTabEnabled(false);
    TPaintCycle::UpdateAll();
    EXPECT_FALSE(PC->TabShowing(1));
    // With P1 gone, P2 takes the second slot from 62 to 122, so x = 70 hits it. Three tabs end at
    // 182, so x = 250 hits nothing.
    EXPECT_EQ(PC->PageAt(70, 10), Page(u"P2")) << "the tabs close up";
    EXPECT_EQ(PC->PageAt(250, 10), nullptr) << "the empty part of the tab area";
    EXPECT_EQ(PC->PageAt(150, 100), nullptr) << "the pages";
    EXPECT_TRUE(PC->NextTab());
    EXPECT_EQ(PC->ActivePage(), Page(u"P2")) << "the excluded page is skipped, the disabled tab is not";
    EXPECT_TRUE(PC->PrevTab());
    EXPECT_EQ(PC->ActivePage(), Page(u"P0"));
    ClickTab(2);
    EXPECT_EQ(PC->ActivePage(), Page(u"P2")) << "a click selects a disabled tab";
    EXPECT_EQ(PC->PageCount(), 4) << "hidden pages count";
}

TEST_F(Pages, PagesAreRemovedAndMovedByIndex) {
    AddPages(4);
    // Moving P3 to the front shifts the others up one. The active P0 goes with them, so the active
    // index becomes 1 while the active page stays the same.
    PC->MovePage(3, 0);
    const char* order[] = {"P3", "P0", "P1", "P2"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NameOf(PC->Pages(i)), order[i]);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(PC->PageAt(10, 10), Page(u"P3")) << "its tab moved with it";
    EXPECT_EQ(PC->ActivePageIndex(), 1) << "P0 stays active at its new index";
    // Index 2 now holds P1, which is freed by RemovePage.
    PC->RemovePage(2);
    EXPECT_EQ(Page(u"P1"), nullptr) << "freed";
    EXPECT_EQ(PC->PageCount(), 3);
    // With three pages left, index 3 and index -1 both raise EListError and change nothing.
    EXPECT_THROW(PC->RemovePage(3), EListError);
    EXPECT_THROW(PC->Pages(-1), EListError);
    EXPECT_EQ(PC->PageCount(), 3);
}

TEST_F(Pages, StoredFormKeepsTheTabStates) {
    // Registration lets ReadForm build the form and the page control from their stored class
    // names.
    RegisterClasses({&TForm::StaticClass(), &TZRKPageControl::StaticClass()});
    AddPages(3);
    PC->OnChange = nullptr;
    PC->OnChangingEx = nullptr;
    for (int i = 0; i < 3; ++i) {
        PC->Pages(i)->OnBeforeShowPage = nullptr;
        PC->Pages(i)->OnAfterShowPage = nullptr;
    }
    // TLogPage has no stored class of its own: store plain tab sheets.
    TearDown();
    SetUp();
    for (int i = 0; i < 3; ++i) {
        auto* p = new TZRKTabSheet(F);
        p->SetName(u"S" + IntToStr(i));
        p->SetPageControl(PC);
    }
    PC->Pages(1)->SetTabVisible(false);
    PC->Pages(2)->SetTabEnabled(false);
    PC->SetFreeClosedPages(false);
    PC->SetTabStyle(TZRKTabStyle::tsNetTabs);
    std::string text = WriteFormText(F);
    auto again = std::make_unique<TForm>(nullptr);
    // The copy is read into a new unowned form held by a unique_ptr, so it is freed at the end of
    // the test.
    ReadForm(text, again.get());
    auto* pc = dynamic_cast<TZRKPageControl*>(again->FindComponent(u"PC"));
    ASSERT_NE(pc, nullptr) << text;
    ASSERT_EQ(pc->PageCount(), 3) << text;
    EXPECT_FALSE(pc->Pages(1)->TabVisible());
    EXPECT_FALSE(pc->Pages(2)->TabEnabled());
    EXPECT_FALSE(pc->FreeClosedPages());
    EXPECT_EQ(pc->TabStyle(), TZRKTabStyle::tsNetTabs);
    EXPECT_EQ(pc->TabWidth(), 60);
    // P1 was never made active here, so the first included page, S0, is expected.
    EXPECT_EQ(pc->ActivePage(), pc->Pages(0)) << "the first included page";

    // The docking settings are kept though docking is not built.
    auto docked = std::make_unique<TForm>(nullptr);
    // A hand-written form that sets only the two docking properties, so that reading them back
    // depends on nothing else.
    ReadForm("object Main: TForm\n  object D: TZRKPageControl\n    DockSite = True\n"
             "    DockOrientation = doVertical\n  end\nend\n",
             docked.get());
    auto* d = dynamic_cast<TZRKPageControl*>(docked->FindComponent(u"D"));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->DockSite());
    EXPECT_EQ(d->DockOrientation(), TDockOrientation::doVertical);
}

TEST_F(Pages, AStoredActivePageOutOfSightIsScrolledIntoViewOnLoading) {
    // Eight tabs of 70 in 300 pixels beside the close button: L = 300 - 20 - 32 = 248 holds
    // three tabs, so windows of three tabs start at pages 0, 3 and 6; page 7 lies in the third.
    RegisterClasses({&TForm::StaticClass(), &TZRKPageControl::StaticClass()});
    // Tabs of 70 in 248 pixels hold three (3 * 70 = 210), so scrolling moves in windows of three.
    PC->SetTabWidth(70);
    for (int i = 0; i < 8; ++i) {
        auto* p = new TZRKTabSheet(F);
        p->SetName(u"S" + IntToStr(i));
        p->SetPageControl(PC);
    }
    // Written once with no stored ActivePage; each case inserts its own settings into a copy.
    const std::string text = WriteFormText(F);
    struct Case {
        bool startFirstPage;
        const char16_t* stored; // the stored ActivePage
        const char16_t* active;
        int first;
    } cases[] = {{true, u"S7", u"S0", 0}, {false, u"S7", u"S7", 6}, {false, u"S1", u"S1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.stored) + (c.startFirstPage ? " first page" : ""));
        // The stored page control chooses its active page only after its pages are read.
        std::string stored = text;
        // The first child object marks where PC's own properties end. The settings are inserted
        // just before it, so they are read as PC's properties.
        const std::size_t at = stored.find("object S0");
        ASSERT_NE(at, std::string::npos) << text;
        // The start of the line holding "object S0"; whatever precedes "object" on it is the
        // nesting indentation to reuse.
        const std::size_t line = stored.rfind('\n', at) + 1;
        const std::string indent = stored.substr(line, at - line);
        // Each added line ends with a newline plus that indentation, so "object S0" keeps its own
        // indentation after the insertion.
        std::string add = "ActivePage = " + ToUtf8(c.stored) + "\n" + indent;
        if (!c.startFirstPage) add = "StartFirstPage = False\n" + indent + add;
        stored.insert(at, add);
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(stored, again.get());
        auto* pc = dynamic_cast<TZRKPageControl*>(again->FindComponent(u"PC"));
        ASSERT_NE(pc, nullptr) << stored;
        ASSERT_NE(pc->ActivePage(), nullptr) << stored;
        EXPECT_EQ(pc->ActivePage()->Name(), String(c.active));
        EXPECT_EQ(pc->FirstTab(), c.first);
        // Showing and painting the read form lays out the tabs, so the active page's tab can be
        // checked as visible.
        again->Show();
        TPaintCycle::UpdateAll();
        EXPECT_TRUE(pc->TabShowing(pc->ActivePageIndex()));
    }
}

TEST_F(Pages, CaptionAndColourChangesRepaintTheTabs) {
    AddPages(3);
    TZRKTabSheet* p1 = Page(u"P1");
    // A child of P1 that counts the theme notices P1 passes on when its colour changes.
    auto* watcher = new TThemeWatcher(F, p1);
    // The cases run in sequence on the same pages. The two hidden-tab cases depend on the third
    // case having hidden P1's tab, and that is never undone.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool area;   // the whole tab area repainted
        int whole;   // the whole control invalidated
        int notices; // theme notices to the page's children
    } cases[] = {
        {"caption", [&] { p1->SetCaption(u"Longer"); }, true, 0, 0},
        {"colour", [&] { p1->SetColor(clYellow); }, false, 1, 1},
        {"caption of a hidden tab",
         [&] {
             p1->SetTabVisible(false);
             // Forgetting again after hiding the tab keeps the hiding's own repaint out of what
             // the caption change is checked for.
             PC->Forget();
             p1->SetCaption(u"Hidden");
         },
         false, 0, 0},
        {"colour of a hidden tab", [&] { p1->SetColor(clAqua); }, false, 0, 1},
    };
    for (const Case& c : cases) {
        TPaintCycle::UpdateAll();
        PC->Forget();
        watcher->Notices = 0;
        c.change();
        bool area = false;
        // The tab area counts as repainted only if one recorded rectangle equals it exactly.
        for (const TRect& r : PC->Rects) area |= r == PC->TabAreaRect();
        EXPECT_EQ(area, c.area) << c.what;
        EXPECT_EQ(PC->Whole, c.whole) << c.what;
        EXPECT_EQ(watcher->Notices, c.notices) << c.what;
    }
    // The comparisons with TabAreaRect are meaningful only because the tab area is not empty.
    ASSERT_FALSE(PC->TabAreaRect().IsEmpty());
}

TEST_F(Pages, ATabTakesThePagesColourUnlessThemedOverTheParentBackground) {
    AddPages(2);
    PC->SetColor(clRed);
    Page(u"P0")->SetColor(clLime);
    Page(u"P0")->SetParentBackground(true);
    Page(u"P1")->SetColor(clBlue);
    Page(u"P1")->SetParentBackground(false);
    // Unthemed, each tab takes its own page's colour whatever ParentBackground says.
    EXPECT_EQ(PC->GetTabColor(0), clLime) << "not themed";
    EXPECT_EQ(PC->GetTabColor(1), clBlue);
    // All four settings are made before IsThemed is asserted. From then on, a page over the parent
    // background gives the control's colour, red, and P1 keeps its own blue.
    PC->SetThemeMode(TZRKThemeMode::ttmPlatform);
    ZRKApplication()->SetUseXPThemes(true);
    ZRKApplication()->SetThemeGlobalMode(TZRKThemeMode::ttmPlatform);
    StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
    ASSERT_TRUE(PC->IsThemed());
    EXPECT_EQ(PC->GetTabColor(0), clRed) << "themed, the page shows the control's background";
    EXPECT_EQ(PC->GetTabColor(1), clBlue);
}

TEST_F(Pages, PublishedPropertiesHoldTheirDefaults) {
    auto* pc = new TZRKPageControl(F);
    struct Case {
        const char16_t* name;
        Int64 value;
    } cases[] = {
        {u"ShowTabs", 1},         {u"OwnerDraw", 0},
        {u"ScrollOpposite", 0},   {u"MultiLine", 0},
        {u"RaggedRight", 1},      {u"HotTrack", 0},
        {u"TabWidth", 0},         {u"TabHeight", 0},
        {u"OffsetX", 0},          {u"OffsetY", 0},
        {u"MinTabWidth", 40},     {u"TabPosition", 0},
        {u"TabStyle", 0},         {u"Options", 47},
        {u"TabAlignment", 3},     {u"TabBkColor", -16777201},
        {u"HotColor", -16777203}, {u"ListIndex", 0},
        {u"AutoFocus", 0},        {u"TabStop", 1},
        {u"ParentBackground", 0}, {u"ThemeMode", 1},
        {u"ThemeGlobalMode", 0},  {u"DockSite", 0},
        {u"FreeClosedPages", 1},  {u"DockOrientation", 0},
        {u"SaveResources", 0},    {u"StartFirstPage", 1},
    };
    // For each published property, three checks: it declares a default, the declared default
    // matches the table, and a new control actually holds it. The numbers are compared as stored,
    // without interpretation.
    for (const Case& c : cases) {
        const TPropInfo* info = GetPropInfo(pc, c.name);
        ASSERT_NE(info, nullptr) << ToUtf8(c.name);
        EXPECT_TRUE(info->HasDefault) << ToUtf8(c.name);
        EXPECT_EQ(info->Default, c.value) << ToUtf8(c.name);
        EXPECT_EQ(GetOrdProp(pc, *info), c.value) << "a new control holds " << ToUtf8(c.name) << "'s default";
    }
    // These properties are only checked to be published.
    for (const char16_t* name :
         {u"OnChange", u"OnChanging", u"OnChangingEx", u"OnPageClose", u"OnDrawTab", u"OnGetImageIndex",
          u"OnKeyDown", u"OnDockOver", u"ActivePage", u"DefaultPage"})
        EXPECT_NE(GetPropInfo(pc, name), nullptr) << ToUtf8(name);
    EXPECT_TRUE(pc->HasStyle(TControlStyleFlag::csDoubleClicks));
    EXPECT_TRUE(pc->HasStyle(TControlStyleFlag::csPannable));
    EXPECT_FALSE(pc->HasStyle(TControlStyleFlag::csParentBackground));
}

// The demo's page-count choice: free every page, append new ones unselected, select the first.
TEST_F(Pages, NewPageCountAfterAnySelectedPage) {
    // Each starting page gets a fresh fixture, so freeing starts from four pages with a different
    // active one each time.
    for (int start = 0; start < 4; ++start) {
        if (start > 0) {
            TearDown();
            SetUp();
        }
        AddPages(4);
        PC->SetActivePageIndex(start);
        Log().clear();
        // Freeing every page fires no change and leaves no active page.
        PC->FreePages();
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "change"), 0) << start;
        EXPECT_EQ(PC->ActivePage(), nullptr) << start;
        for (int i = 0; i < 3; ++i) {
            auto* s = new TZRKTabSheet(F);
            s->SetName(u"Page" + IntToStr(i));
            // Inserted with false, the new sheets join without being selected, so there is still
            // no active page after all three.
            PC->InsertPage(s, false);
        }
        EXPECT_EQ(PC->ActivePage(), nullptr) << start;
        Log().clear();
        // Selecting by tab index gives just the query and change, because plain tab sheets carry
        // neither the logging nor the show handlers.
        PC->SetTabIndex(0);
        EXPECT_EQ(Log(), (Strings{"changingEx:Page0", "change"})) << start;
        ASSERT_NE(PC->ActivePage(), nullptr);
        EXPECT_EQ(PC->ActivePage()->Name(), u"Page0");
        // The caption was never set, yet it reads as the name.
        EXPECT_EQ(PC->ActivePage()->Caption(), u"Page0") << "the caption follows the name";
        TPaintCycle::UpdateAll();
        // Page1 holds the second 60-pixel slot, so x = 70 hits it.
        EXPECT_EQ(PC->PageAt(70, 10), PC->Pages(1));
    }
}

TEST_F(Pages, ATabSheetPaintsItsColourInsideItsBevel) {
    AddPages(2);
    TZRKTabSheet* p = Page(u"P1");
    p->SetColor(clYellow);
    p->SetParentBackground(false);
    p->Bevel()->SetStyleOuter(TZRKBevelStyle::bvRaised);
    p->Bevel()->SetLightColor(clRed);
    p->Bevel()->SetShadowColor(clBlue);
    PC->SetActivePage(p);
    TPaintCycle::UpdateAll();
    // The page control sits at the form's origin, so the page's bounds can be used directly as
    // coordinates in the form's back buffer.
    const TRect b = p->BoundsRect(); // in the page control, which sits at the form's origin
    auto pixel = [&](int x, int y) {
        // A surface DC is made over the back buffer for each pixel read and deleted straight
        // after.
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    };
    // A raised ring of one pixel: light on the top and left, shadow on the bottom and right.
    int midX = (b.Left + b.Right) / 2, midY = (b.Top + b.Bottom) / 2;
    EXPECT_EQ(pixel(b.Left, midY), ColorToRGB(clRed));
    EXPECT_EQ(pixel(midX, b.Top), ColorToRGB(clRed));
    EXPECT_EQ(pixel(b.Right - 1, midY), ColorToRGB(clBlue));
    EXPECT_EQ(pixel(midX, b.Bottom - 1), ColorToRGB(clBlue));
    // One pixel in from the left edge is already the page's yellow, so the bevel is exactly one
    // pixel wide.
    EXPECT_EQ(pixel(b.Left + 1, midY), ColorToRGB(clYellow));
    EXPECT_EQ(pixel(midX, midY), ColorToRGB(clYellow));
}
