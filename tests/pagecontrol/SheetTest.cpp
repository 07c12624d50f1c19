// SPDX-License-Identifier: MIT
// Sheets and their container: the page switch as an event log per operation, removal and
// freeing (the active sheet is always a listed sheet or none), released windows, loading
// from a stored form in page order, and what the container paints.
#include "../platform/controls/ControlTestEnv.h"
#include "pagecontrol/ZRKSheet.h"
#include "pagecontrol/ZRKTabSheet.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;

namespace {

// Takes the name as UTF-8 for log entries. Unlike NameOf it has no fallback for null, so it is
// called only with a component at hand.
std::string Utf8Name(const TComponent* c) {
    return ToUtf8(c->Name());
}

// A page that logs being shown, hidden and losing its window once Watch is set.
class TLogSheet : public TZRKCustomSheet {
    // Gives the logging sheet its own class, which the stored-form test registers so that pages
    // are read back as TLogSheet.
    ZRK_CLASS(TLogSheet)
public:
    explicit TLogSheet(TComponent* owner) : TZRKCustomSheet(owner) {}
    // Stays false until Start, so building the fixture and the starting selection leave nothing in
    // the log.
    bool Watch = false;
    void WndProc(TMessage& m) override {
        if (Watch && m.Msg == CM_VISIBLECHANGED)
            Log().push_back(Utf8Name(this) + (m.WParam ? ":show" : ":hide"));
        TZRKCustomSheet::WndProc(m);
    }

protected:
    // Logs a sheet losing its window. The saving-resources test checks which pages lose theirs and
    // when.
    void DestroyWnd() override {
        if (Watch) Log().push_back(Utf8Name(this) + ":nowindow");
        TZRKCustomSheet::DestroyWnd();
    }
};

// A container whose top 20 pixels are a strip of equal cells, one per page; a click on a
// cell selects that page by index, as a row of tabs would.
class TStripControl : public TZRKCustomSheetControl {
    ZRK_CLASS(TStripControl)
public:
    explicit TStripControl(TComponent* owner) : TZRKCustomSheetControl(owner) {}
    bool Watch = false;
    bool CancelQuery = false;
    // The container names TLogSheet as its sheet class.
    const TMetaClass& GetSheetClass() override { return TLogSheet::StaticClass(); }

protected:
    // Logs the page about to become active and refuses when CancelQuery is set. The removal cases
    // show this is asked even when the active sheet is being taken away.
    void PageChanging(TZRKCustomSheet* page, bool& cancel) override {
        if (Watch) Log().push_back("query:" + Utf8Name(page));
        cancel = CancelQuery;
    }
    // The pages are placed below the 20-pixel strip. The active sheet's bounds become (0, 20, 300,
    // 200).
    void AdjustClientRect(TRect& r) override {
        TZRKCustomSheetControl::AdjustClientRect(r);
        r.Top += 20;
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TZRKCustomSheetControl::MouseDown(button, shift, x, y);
        // The cell is x * Count / Width. With 300 pixels and four pages the cells are 75 wide, so
        // x = 180 gives 720 / 300 = 2 (C) and x = 100 gives 1 (B). With no pages nothing is
        // selected.
        if (y < 20 && Count() > 0) SelectPageIndex(x * Count() / Width());
    }
};

// A focusable child that logs receiving the focus.
class TProbe : public TWinControl {
public:
    // A focusable child at (10, 10). Its focus entry shows that the newly shown page hands the
    // focus to its first control.
    TProbe(TComponent* owner, std::string tag, TWinControl* parent)
        : TWinControl(owner), Tag(std::move(tag)) {
        SetTabStop(true);
        SetBoundsRect(Bounds(10, 10, 40, 20));
        SetParent(parent);
    }
    std::string Tag;
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_SETFOCUS) Log().push_back(Tag + ":focus");
        TWinControl::WndProc(m);
    }
};

// Receives the sheets' and the container's events.
class TRecorder : public TObject {
public:
    bool CancelNext = false;
    void Before(TObject* s) { Log().push_back(Utf8Name(static_cast<TComponent*>(s)) + ":before"); }
    void After(TObject* s) { Log().push_back(Utf8Name(static_cast<TComponent*>(s)) + ":after"); }
    void Change(TObject*) { Log().push_back("change"); }
    // Attached to each sheet, but it reads the sender as the container. It logs the active sheet's
    // name before the move and can refuse it through CancelNext.
    void Next(TObject* s, bool& cancel) {
        auto* c = static_cast<TZRKCustomSheetControl*>(s);
        Log().push_back(Utf8Name(c->ActiveSheet()) + ":nextquery");
        cancel = CancelNext;
    }
};

} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TLogSheet, TZRKCustomSheet, &ComponentFactory<TLogSheet>) {}
ZRK_CLASS_IMPL_PUBLISHED(TStripControl, TZRKCustomSheetControl, &ComponentFactory<TStripControl>) {}

namespace {

struct Sheets : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TStripControl* C = nullptr;
    // Stays in creation order even after pages are moved, so P[i] always means the sheet with that
    // letter.
    std::vector<TLogSheet*> P; // A, B, C, D
    TRecorder Rec;

    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        // P and CancelNext are members that survive TearDown and SetUp between cases, so they are
        // reset here. C and its flags are made new.
        P.clear();
        Rec.CancelNext = false;
        F = MakeForm(300, 200);
        C = new TStripControl(F);
        C->SetThemeMode(M::ttmNone);
        // At 300 pixels wide, the four pages get 75-pixel cells in the strip.
        C->SetBoundsRect(Bounds(0, 0, 300, 200));
        C->SetParent(F);
        C->OnChange = TNotifyEvent(&Rec, &TRecorder::Change);
        for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
            auto* s = new TLogSheet(F);
            s->SetName(name);
            s->SetSheetControl(C);
            // Each sheet gets one probe named after it plus "1". SwitchTo expects this probe to
            // take the focus when its page is shown.
            new TProbe(F, ToUtf8(name) + "1", s);
            s->OnBeforeShowPage = TNotifyEvent(&Rec, &TRecorder::Before);
            s->OnAfterShowPage = TNotifyEvent(&Rec, &TRecorder::After);
            s->OnNextPage = TZRKStandardEvent(&Rec, &TRecorder::Next);
            P.push_back(s);
        }
        F->Show();
        TPaintCycle::UpdateAll();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Starts logging with page `index` active (-1: none).
    void Start(int index) {
        // The starting selection runs before any Watch flag is set, so it is not logged. An index
        // of -1 starts with no active sheet.
        C->SelectPageIndex(index);
        C->Watch = true;
        for (TLogSheet* s : P) s->Watch = true;
        Log().clear();
    }
    TLogSheet* ByName(const char16_t* n) { return static_cast<TLogSheet*>(F->FindComponent(n)); }
    // The active sheet is a listed one or none, and it is the only visible page.
    void ExpectSound(const std::string& what) {
        // A freed or removed sheet must not stay active, and the active sheet must be the only
        // visible page.
        TZRKCustomSheet* a = C->ActiveSheet();
        if (a) {
            EXPECT_GE(C->IndexOfSheet(a), 0) << what << ": the active sheet is listed";
        }
        for (TZRKCustomSheet* s : C->Sheets()) EXPECT_EQ(s->Visible(), s == a) << what << " " << Utf8Name(s);
    }
    void Click(int x, int y) {
        // Unlike the page control's Click, this one neither advances the clock nor repaints.
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(C, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(C, x, y));
    }
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
};

// The whole switch, worked out from its order of steps: the query, the new page shown and
// its first control focused, the old page told and hidden, the new page told, OnChange.
Strings SwitchTo(const std::string& to, const std::string& from) {
    // The arguments come as (to, from). For example, SwitchTo("C", "B") gives query:C, C:show,
    // C1:focus, B:after, B:hide, C:before, change. An empty from leaves out the old page's two
    // entries.
    Strings s{"query:" + to, to + ":show", to + "1:focus"};
    if (!from.empty()) s.insert(s.end(), {from + ":after", from + ":hide"});
    s.insert(s.end(), {to + ":before", "change"});
    return s;
}

Strings Cat(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(Sheets, EachOperationFiresItsEventsInOrder) {
    // Each case starts with page start active and logging on. It gives the expected log and the
    // sheet expected to be active, and ExpectSound checks the invariant after it.
    struct Case {
        const char* what;
        int start; // active index before the operation
        std::function<void(Sheets&)> run;
        Strings log;
        const char16_t* active; // afterwards; nullptr for none
    } cases[] = {
        {"click on the third cell", 1, [](Sheets& t) { t.Click(180, 10); }, SwitchTo("C", "B"), u"C"},
        {"click on the active cell", 1, [](Sheets& t) { t.Click(100, 10); }, {}, u"B"},
        {"index 3", 1, [](Sheets& t) { t.C->SelectPageIndex(3); }, SwitchTo("D", "B"), u"D"},
        {"index -1", 1, [](Sheets& t) { t.C->SelectPageIndex(-1); }, {"B:after", "B:hide"}, nullptr},
        {"the first page from none", -1, [](Sheets& t) { t.C->FirstPage(); }, SwitchTo("A", ""), u"A"},
        {"next", 1, [](Sheets& t) { t.C->NextPage(); }, Cat({"B:nextquery"}, SwitchTo("C", "B")), u"C"},
        {"next at the end", 3, [](Sheets& t) { t.C->NextPage(); }, {"D:nextquery"}, u"D"},
        {"next refused by the page",
         1,
         [](Sheets& t) {
             // The page's own OnNextPage is asked before the container's query. Refusing it stops
             // the move before any query:C.
             t.Rec.CancelNext = true;
             t.C->NextPage();
         },
         {"B:nextquery"},
         u"B"},
        {"previous skips an excluded page", 3,
         [](Sheets& t) {
             // With C excluded, going back from D lands on B, and C never appears in the log.
             t.P[2]->SetIncluded(false);
             t.C->PrevPage();
         },
         SwitchTo("B", "D"), u"B"},
        {"cancelled query",
         1,
         [](Sheets& t) {
             // A click on cell 2 (x = 200) is refused at the query, which is the only entry.
             t.C->CancelQuery = true;
             t.Click(200, 10);
         },
         {"query:C"},
         u"B"},
        {"inside an update bracket",
         1,
         [](Sheets& t) {
             // Inside BeginUpdate and EndUpdate(true), setting the active sheet leaves B active
             // and logs nothing.
             t.C->BeginUpdate();
             t.C->SetActiveSheet(t.P[2]);
             t.C->EndUpdate(true);
         },
         {},
         u"B"},
        {"Included False on the active sheet", 1, [](Sheets& t) { t.P[1]->SetIncluded(false); },
         SwitchTo("C", "B"), u"C"},
        {"Included False on the active last sheet", 3, [](Sheets& t) { t.P[3]->SetIncluded(false); },
         SwitchTo("C", "D"), u"C"},
        {"Included False on an inactive sheet", 1, [](Sheets& t) { t.P[2]->SetIncluded(false); }, {}, u"B"},
        {"the first page when all are excluded",
         -1,
         [](Sheets& t) {
             // With every sheet excluded, FirstPage has nothing to select and logs nothing.
             for (TLogSheet* s : t.P) s->SetIncluded(false);
             t.C->FirstPage();
         },
         {},
         nullptr},
        {"by caption", 0,
         [](Sheets& t) {
             t.P[3]->SetCaption(u"Fourth");
             // The first call does not match, because the caption is "Fourth"; only the second
             // switches from A to D.
             t.C->ActivePageByCaption(u"fourth"); // case matters
             t.C->ActivePageByCaption(u"Fourth");
         },
         SwitchTo("D", "A"), u"D"},
        {"removing the active sheet", 1, [](Sheets& t) { t.C->RemovePage(t.P[1]); }, SwitchTo("C", "B"),
         u"C"},
        {"removing the active last sheet", 3, [](Sheets& t) { t.C->RemovePage(t.P[3]); }, SwitchTo("C", "D"),
         u"C"},
        {"removing an inactive sheet activates its neighbour", 1, [](Sheets& t) { t.C->RemovePage(t.P[3]); },
         SwitchTo("C", "B"), u"C"},
        {"removing the active sheet while the query cancels",
         1,
         [](Sheets& t) {
             // When the query for the replacement C is refused, B is hidden without being told,
             // and no sheet is left active.
             t.C->CancelQuery = true;
             t.C->RemovePage(t.P[1]);
         },
         {"query:C", "B:hide"},
         nullptr},
        {"leaving through SheetControl", 2, [](Sheets& t) { t.P[2]->SetSheetControl(nullptr); },
         SwitchTo("D", "C"), u"D"},
    };
    // Each case after the first rebuilds the fixture, so it starts from four sheets with fresh
    // probes and handlers.
    bool fresh = true;
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        Start(c.start);
        c.run(*this);
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_EQ(C->ActiveSheet(), c.active ? ByName(c.active) : nullptr) << c.what;
        ExpectSound(c.what);
    }
}

TEST_F(Sheets, FreePagesFiresNoChangeAndLeavesNoActiveSheet) {
    struct Case {
        int start;
        Strings log;
    } cases[] = {
        // Freed last first: D, C and B each hand over to a neighbour only as an invalidation
        // inside the bracket; the active B must go quietly before it is freed.
        {1, {"B:hide"}},
        // A is active when it goes last and has no neighbour left: it is told and hidden.
        {0, {"A:after", "A:hide"}},
        {-1, {}},
    };
    bool fresh = true;
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        Start(c.start);
        // FreePages fires no change event. Only an active sheet's leaving can be logged.
        C->FreePages();
        EXPECT_EQ(Log(), c.log) << c.start;
        EXPECT_EQ(C->Count(), 0) << c.start;
        EXPECT_EQ(C->ActiveSheet(), nullptr) << c.start;
        // Every sheet was owned by the form, so freeing them removes them from the form's
        // components too.
        for (const char16_t* n : {u"A", u"B", u"C", u"D"})
            EXPECT_EQ(F->FindComponent(n), nullptr) << "freed " << ToUtf8(n);
        // Painting with no pages must still work after everything has been freed.
        TPaintCycle::UpdateAll(); // paints without pages
    }
}

TEST_F(Sheets, FreeingPagesOneByOneNeverKeepsAFreedSheetActive) {
    Start(2);
    C->BeginUpdate();
    C->FreePage(P[2]); // the switch to D is only an invalidation inside the bracket
    C->EndUpdate(true);
    // After the bracket closes, no sheet is active; the freed C did not hand over to D.
    EXPECT_EQ(C->ActiveSheet(), nullptr);
    EXPECT_EQ(Log(), Strings{"C:hide"}) << "the freed page is hidden without its events";
    ExpectSound("after freeing C");
    C->FreePage(P[2]); // no longer listed: nothing
    // With C gone the list is A, B, D, so index 2 is D.
    C->SelectPageIndex(2);
    EXPECT_EQ(C->ActiveSheet(), P[3]);
    Log().clear();
    delete P[3]; // its owner frees it: the sheet leaves its container first
    // D is freed through its owner rather than its container. B is expected to be fully switched
    // to, but no entries for D appear.
    EXPECT_EQ(Log(), SwitchTo("B", "")) << "a sheet being freed is not told it was left";
    EXPECT_EQ(C->ActiveSheet(), P[1]) << "the previous included page";
    EXPECT_EQ(C->Count(), 2);
    ExpectSound("after deleting D");
}

TEST_F(Sheets, SavingResourcesKeepsOnlyTheActivePagesWindow) {
    Start(1);
    // Every sheet gets a window, so the check can see which ones are released.
    for (TLogSheet* s : P) s->HandleNeeded();
    C->SetSaveResources(true);
    Log().clear();
    C->SelectPageIndex(2);
    // The windows go after the new page is recorded and before OnChange, in page order.
    Strings want = SwitchTo("C", "B");
    // The three window losses sit just before change. The whole log is query:C, C:show, C1:focus,
    // B:after, B:hide, C:before, A:nowindow, B:nowindow, D:nowindow, change.
    want.insert(want.end() - 1, {"A:nowindow", "B:nowindow", "D:nowindow"});
    EXPECT_EQ(Log(), want);
    // Only C, the new active sheet, keeps its window.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(P[size_t(i)]->HandleAllocated(), i == 2) << i;
}

TEST_F(Sheets, MovingAPageChangesItsIndexOnly) {
    Start(1);
    // Moving D to index 0 reorders the list to D, A, B, C and renumbers every sheet. No events
    // fire, and B stays active.
    P[3]->SetPageIndex(0);
    EXPECT_EQ(Log(), Strings{});
    std::vector<TZRKCustomSheet*> want{P[3], P[0], P[1], P[2]};
    EXPECT_EQ(C->Sheets(), want);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(want[size_t(i)]->PageIndex(), i);
    EXPECT_EQ(C->ActiveSheet(), P[1]);
    // With four sheets, index 4 is out of range for both moving and selecting. Both raise
    // EListError and leave the order as it was.
    EXPECT_THROW(C->MovePage(0, 4), EListError);
    EXPECT_THROW(C->SelectPageIndex(4), EListError);
    EXPECT_EQ(C->Sheets(), want) << "a bad index moves nothing";
    // A sheet that leaves its container reports PageIndex -1.
    P[0]->SetSheetControl(nullptr);
    EXPECT_EQ(P[0]->PageIndex(), -1);
}

TEST_F(Sheets, ContainerFreedBeforeItsSheetsLetsThemGo) {
    Start(1);
    // Freeing the container first detaches every sheet, so each reports no container afterwards.
    delete C;
    for (TLogSheet* s : P) EXPECT_EQ(s->SheetControl(), nullptr);
    delete P[1]; // would reach the freed container otherwise
    // Changing Included on a detached sheet must not reach any container.
    P[0]->SetIncluded(false);
}

TEST_F(Sheets, SheetsFollowTheContainersThemeMode) {
    // Setting the container's theme mode passes it to every sheet, in both directions.
    C->SetThemeMode(M::ttmPlatform);
    for (TLogSheet* s : P) EXPECT_EQ(s->ThemeMode(), M::ttmPlatform) << Utf8Name(s);
    C->SetThemeMode(M::ttmNone);
    for (TLogSheet* s : P) EXPECT_EQ(s->ThemeMode(), M::ttmNone) << Utf8Name(s);
}

TEST_F(Sheets, ContainerPaintsOnlyWhereNoPageCovers) {
    C->SetColor(clRed);
    // The sheets draw their own lime rather than the parent background, so the visible colour
    // tells a page from the container's red.
    for (TLogSheet* s : P) {
        s->SetColor(clLime);
        s->SetParentBackground(false);
    }
    Start(1);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(150, 100), ColorToRGB(clLime)) << "the active page covers the client area";
    EXPECT_EQ(P[1]->BoundsRect(), Rect(0, 20, 300, 200)) << "aligned to the client area";
    // Once every page is excluded no sheet is active, and the container's own red shows where the
    // page was.
    for (TLogSheet* s : P) s->SetIncluded(false);
    EXPECT_EQ(C->ActiveSheet(), nullptr);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(150, 100), ColorToRGB(clRed)) << "no page: the container's own background";
}

TEST_F(Sheets, StoredFormKeepsThePageOrderAndActivatesTheFirstIncludedPage) {
    // All three stored classes are registered so that ReadForm can rebuild the container and its
    // TLogSheet pages.
    RegisterClasses({&TForm::StaticClass(), &TStripControl::StaticClass(), &TLogSheet::StaticClass()});
    // The container is named so that the copy can be found by name after reading.
    C->SetName(u"Pages");
    P[3]->SetPageIndex(0);
    P[3]->SetDescription(u"moved first");
    for (TLogSheet* s : P) {
        delete s->Controls(0); // the probes have no stored class
        s->OnBeforeShowPage = nullptr;
        s->OnAfterShowPage = nullptr;
        s->OnNextPage = nullptr;
    }
    C->OnChange = nullptr;
    // The same pages are written and read once with StartFirstPage on and once with it off.
    for (bool start : {true, false}) {
        C->SetStartFirstPage(start);
        std::string text = WriteFormText(F);
        // Pages are written in page order, so D, moved to the front, comes before A. No PageIndex
        // is written; the order alone carries it.
        EXPECT_LT(text.find("object D: TLogSheet"), text.find("object A: TLogSheet")) << text;
        EXPECT_EQ(text.find("PageIndex"), std::string::npos) << "not stored";
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(text, again.get());
        auto* c = dynamic_cast<TStripControl*>(again->FindComponent(u"Pages"));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Count(), 4);
        const char16_t* order[] = {u"D", u"A", u"B", u"C"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c->Sheet(i)->Name(), order[i]);
        EXPECT_EQ(c->Sheet(0)->Description(), u"moved first");
        // With StartFirstPage on, the first page read, D, becomes active and is the only visible
        // page. With it off, no sheet is active and none shows.
        EXPECT_EQ(c->ActiveSheet(), start ? c->Sheet(0) : nullptr) << start;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c->Sheet(i)->Visible(), start && i == 0) << start << i;
    }
}

TEST_F(Sheets, TabSheetDisablingItsTabDisablesEveryControlOnThePage) {
    auto* t = new TZRKTabSheet(F);
    // A plain tab sheet joins the strip container, with its probes and a panel as its controls.
    t->SetSheetControl(C);
    auto* a = new TProbe(F, "a", t);
    auto* box = new TZRKSimplePanel(F); // accepts controls: its children follow too
    box->SetParent(t);
    auto* inner = new TProbe(F, "inner", box);
    // A probe can hold a child but does not accept controls. Its child is where the disabling
    // stops.
    auto* closed = new TProbe(F, "closed", t); // holds a child but does not accept controls
    auto* hidden = new TProbe(F, "hidden", closed);
    // Inner starts disabled, to show that enabling the tab again enables it as well.
    inner->SetEnabled(false);
    // Disabling the tab disables every control on the page and inside panels that accept controls.
    // The sheet itself and children of controls that do not accept controls are left alone.
    t->SetTabEnabled(false);
    for (TControl* c : std::initializer_list<TControl*>{a, box, inner, closed})
        EXPECT_FALSE(c->Enabled()) << ToUtf8(c->ClassName());
    EXPECT_TRUE(hidden->Enabled()) << "only containers that accept controls are entered";
    EXPECT_TRUE(t->Enabled()) << "the page itself stays enabled";
    t->SetTabEnabled(true);
    for (TControl* c : std::initializer_list<TControl*>{a, box, inner, closed})
        EXPECT_TRUE(c->Enabled()) << "all of them, the one disabled before included";
}

TEST_F(Sheets, TabSheetPublishesItsDefaultsAndHidesItsTabThroughIncluded) {
    auto* t = new TZRKTabSheet(F);
    struct Case {
        const char16_t* name;
        Int64 value;
    } cases[] = {
        {u"TabEnabled", 1},    {u"TabVisible", 1},       {u"ImageIndex", 0},  {u"ListIndex", 0},
        {u"Color", -16777201}, {u"ParentBackground", 1}, {u"ParentColor", 0}, {u"ParentFont", 1},
    };
    // Each published default is checked as declared and as held by a new sheet. The numbers are
    // compared as stored.
    for (const Case& c : cases) {
        const TPropInfo* info = GetPropInfo(t, c.name);
        ASSERT_NE(info, nullptr) << ToUtf8(c.name);
        EXPECT_TRUE(info->HasDefault) << ToUtf8(c.name);
        EXPECT_EQ(info->Default, c.value) << ToUtf8(c.name);
        EXPECT_EQ(GetOrdProp(t, *info), c.value) << "a new sheet holds " << ToUtf8(c.name) << "'s default";
    }
    // A new sheet starts hidden and aligned to the client area.
    EXPECT_FALSE(t->Visible());
    EXPECT_EQ(t->Align(), TAlign::alClient);
    t->SetName(u"T");
    // A sheet that joins is made active at once.
    t->SetSheetControl(C);
    EXPECT_EQ(C->ActiveSheet(), t) << "joining activates";
    // Hiding the tab clears Included, so the active sheet moves to the previous included page, D.
    // The new sheet is last in the list.
    t->SetTabVisible(false);
    EXPECT_FALSE(t->Included());
    EXPECT_EQ(C->ActiveSheet(), P[3]) << "the previous included page, the sheet being last";
    t->SetTabVisible(true);
    EXPECT_EQ(C->ActiveSheet(), P[3]) << "showing the tab again does not switch";
    int x = 0;
    // Data returns exactly the pointer that was set.
    t->SetData(&x);
    EXPECT_EQ(t->Data(), &x);
}
