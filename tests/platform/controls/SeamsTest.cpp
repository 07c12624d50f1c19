// SPDX-License-Identifier: MIT
// The runtime's seams, driven through the real input dispatch in a program that links no
// widgets: input filters, mouse-move observers, activation observers, context menus, the
// hint handler and the exception display with its fallback.
#include "ControlTestEnv.h"

#include "platform/core/Exceptions.h"

#include <stdexcept>

using namespace zrk;
using namespace zrk::test;

namespace {

// Logs what it sees as "name:down" / "name:key:vk"; swallows when told to.
struct TRecordingFilter : TInputFilter {
    // Name prefixes each log entry; SwallowMouse and SwallowKeys are the answers returned, and
    // true stops the input there.
    std::string Name;
    bool SwallowMouse = false, SwallowKeys = false;
    explicit TRecordingFilter(std::string name) : Name(std::move(name)) {}
    // Logs to the shared test log that Take reads, then answers whether the press is swallowed.
    bool MouseDown(TMouseButton, TPoint) override {
        Log().push_back(Name + ":down");
        return SwallowMouse;
    }
    bool KeyDown(Word vk, TShiftState) override {
        Log().push_back(Name + ":key:" + std::to_string(vk));
        return SwallowKeys;
    }
};

struct TRecordingObserver : TMouseMoveObserver {
    std::vector<std::pair<TControl*, TPoint>> Seen;
    // Records the control reported under the cursor, which may be null, with the screen point.
    void MouseMoved(TControl* under, TPoint screen) override { Seen.push_back({under, screen}); }
};

struct Seams : ControlEnv {
    TForm* F = nullptr;
    TTestWin* W = nullptr;
    // Shows the form, focuses W and moves the mouse onto it, then empties the log with Take, so
    // each test starts with W under the mouse and nothing logged.
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        W = new TTestWin(F, "W", F, Bounds(10, 10, 100, 100));
        // Paints are kept out of the log, so the expected lists hold input only.
        W->LogPaint = false;
        F->Show();
        W->SetFocus();
        TInputManager::Get().MouseMove(At(W, 20, 20));
        Take();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // Far enough apart in time not to make double clicks.
    void Click(TPoint screen) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, screen);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, screen);
        Clock.Set(Clock.Milliseconds() + 5000);
    }
};

// Removes the filters and observers a test added, whatever its assertions did.
template <class T, void (TInputManager::*Remove)(T*) noexcept> struct TAdded {
    T* Item;
    ~TAdded() { (TInputManager::Get().*Remove)(Item); }
};
using TFilterGuard = TAdded<TInputFilter, &TInputManager::RemoveInputFilter>;
using TObserverGuard = TAdded<TMouseMoveObserver, &TInputManager::RemoveMouseMoveObserver>;

} // namespace

TEST_F(Seams, FiltersSeePressesByOrderThenAdditionAndASwallowedPressNeverReachesTheControl) {
    TRecordingFilter late("late"), early("early"), alsoLate("alsoLate");
    auto& im = TInputManager::Get();
    im.AddInputFilter(&late, 5);
    im.AddInputFilter(&alsoLate, 5);
    im.AddInputFilter(&early, -1);
    im.AddInputFilter(&late, 5); // a second add keeps one entry, at the end of its order
    // Guards are declared after the adds, so the removals run when the test leaves.
    TFilterGuard g1{&late}, g2{&early}, g3{&alsoLate};

    // Filters see the press in order, -1 before 5, and within 5 alsoLate comes before late,
    // because the second add moved late to the end; W then sees down, up and the capture change.
    Click(At(W, 20, 20));
    EXPECT_EQ(Take(),
              (Strings{"early:down", "alsoLate:down", "late:down", "W:down", "W:up", "W:capturechanged"}));

    // The one that swallows stops the walk; the release of that button goes nowhere either.
    alsoLate.SwallowMouse = true;
    Click(At(W, 20, 20));
    EXPECT_EQ(Take(), (Strings{"early:down", "alsoLate:down"}));
    // The next press is routed again.
    alsoLate.SwallowMouse = false;
    Click(At(W, 20, 20));
    EXPECT_EQ(Take(),
              (Strings{"early:down", "alsoLate:down", "late:down", "W:down", "W:up", "W:capturechanged"}));
}

TEST_F(Seams, FiltersSeeKeysButNotModifiersAloneAndASwallowedKeyIsNotTyped) {
    TRecordingFilter f("f");
    TInputManager::Get().AddInputFilter(&f);
    TFilterGuard g{&f};
    auto& im = TInputManager::Get();

    // Shift pressed and released on its own leaves nothing in the log.
    im.KeyDown(VK_SHIFT);
    im.KeyUp(VK_SHIFT);
    // KeyDown answers true when the key went on to the control.
    EXPECT_TRUE(im.KeyDown('A'));
    im.KeyUp('A');
    EXPECT_EQ(Take(), (Strings{"f:key:65", "W:keydown:65", "W:keyup:65"}));

    f.SwallowKeys = true;
    // Answering false tells the backend not to produce the key's character.
    EXPECT_FALSE(im.KeyDown('B'));
    // W logs nothing for the swallowed B.
    EXPECT_EQ(Take(), (Strings{"f:key:66"}));
}

TEST_F(Seams, FilterMayRemoveAnotherDuringThePressAndFiltersSurviveReset) {
    TRecordingFilter second("second");
    struct TRemover : TRecordingFilter {
        TInputFilter* Victim = nullptr;
        using TRecordingFilter::TRecordingFilter;
        // Removes the victim while the filter walk is under way, before logging its own press.
        bool MouseDown(TMouseButton b, TPoint p) override {
            TInputManager::Get().RemoveInputFilter(Victim);
            return TRecordingFilter::MouseDown(b, p);
        }
    } first("first");
    first.Victim = &second;
    auto& im = TInputManager::Get();
    im.AddInputFilter(&first, 1);
    im.AddInputFilter(&second, 2);
    TFilterGuard g1{&first}, g2{&second};
    // Reset keeps both filters installed.
    im.Reset();

    // second was removed by first during this very press, so it never logs.
    Click(At(W, 20, 20));
    // Reset forgot the control under the mouse, so it is entered again.
    EXPECT_EQ(Take(), (Strings{"W:mouseenter", "first:down", "W:down", "W:up", "W:capturechanged"}));
}

TEST_F(Seams, NullFilterOrObserverIsRefused) {
    auto& im = TInputManager::Get();
    // Each registration refuses null with EInvalidArgument.
    EXPECT_THROW(im.AddInputFilter(nullptr), EInvalidArgument);
    EXPECT_THROW(im.AddMouseMoveObserver(nullptr), EInvalidArgument);
    EXPECT_THROW(Screen().AddActivationObserver(nullptr), EInvalidArgument);
}

TEST_F(Seams, MouseMoveObserverSeesTheControlUnderTheCursorAndNothingWhileCaptured) {
    TRecordingObserver o;
    auto& im = TInputManager::Get();
    im.AddMouseMoveObserver(&o);
    TObserverGuard g{&o};

    // The form's client area starts at (100, 100); W covers (110, 110) to (210, 210).
    im.MouseMove({150, 150});
    // x 250 lies past W's right edge at 210 but still in the form, so F is reported.
    im.MouseMove({250, 150});
    // While W holds the capture, the observer is still called but gets a null control.
    W->SetMouseCapture(true);
    im.MouseMove({150, 160});
    W->SetMouseCapture(false);
    // After removal the last move goes unseen, leaving three entries.
    im.RemoveMouseMoveObserver(&o);
    im.MouseMove({150, 170});

    ASSERT_EQ(o.Seen.size(), 3u);
    EXPECT_EQ(o.Seen[0].first, W);
    EXPECT_EQ(o.Seen[0].second, (TPoint{150, 150}));
    EXPECT_EQ(o.Seen[1].first, F);
    EXPECT_EQ(o.Seen[2].first, nullptr);
    EXPECT_EQ(o.Seen[2].second, (TPoint{150, 160}));
}

namespace {

struct TRecordingActivation : TActivationObserver {
    std::vector<TCustomForm*> Deactivated;
    void FormDeactivated(TCustomForm* form) override { Deactivated.push_back(form); }
};

// A context menu that records its calls; the runtime knows it only by the interface.
class TFakeMenu : public TComponent, public TContextMenu {
public:
    explicit TFakeMenu(TComponent* owner) : TComponent(owner) {}
    // Pops is what ContextPopup answers; Known is the single shortcut IsShortCut accepts, and
    // scNone is never accepted.
    bool Pops = true;
    TShortCut Known = scNone;
    std::vector<std::pair<TControl*, TPoint>> Popups;
    bool ContextPopup(TControl* control, TPoint screen) override {
        Popups.push_back({control, screen});
        return Pops;
    }
    bool IsShortCut(TShortCut s) override { return s != scNone && s == Known; }
};

} // namespace

TEST_F(Seams, ActivationObserversHearTheFormThatLostTheActivation) {
    TRecordingActivation o;
    Screen().AddActivationObserver(&o);
    auto* other = MakeForm();
    // The form that loses activation is the one reported; making the active form active again
    // sends nothing, a direct FormDeactivated call is passed on as it is, and after removal no
    // more news arrives.
    Screen().SetActiveForm(F);
    Screen().SetActiveForm(other);
    Screen().SetActiveForm(other); // no change, no news
    Screen().FormDeactivated(other);
    Screen().RemoveActivationObserver(&o);
    Screen().SetActiveForm(F);
    EXPECT_EQ(o.Deactivated, (std::vector<TCustomForm*>{F, other}));
    // other is made outside the fixture, so the test deletes it.
    delete other;
}

TEST_F(Seams, ContextMenuPopsUpAtTheControlsCentreFromTheKeyboardAndAtTheMouseOtherwise) {
    auto* menu = new TFakeMenu(F);
    W->SetPopupMenu(menu);
    ASSERT_EQ(W->ContextMenu(), menu);

    // The menu key pressed while W has the focus pops the menu at W's client centre.
    TInputManager::Get().KeyDown(VK_APPS);
    TInputManager::Get().KeyUp(VK_APPS);
    // A WM_CONTEXTMENU with a point pops the menu there; Perform answers 1 when the menu popped
    // and 0 when it declined.
    LRESULT handled = W->Perform(WM_CONTEXTMENU, W->Handle(), MakeLParam(130, 140));
    menu->Pops = false;
    LRESULT refused = W->Perform(WM_CONTEXTMENU, W->Handle(), MakeLParam(131, 141));

    // W's client area spans (110, 110) to (210, 210): its centre is (160, 160).
    ASSERT_EQ(menu->Popups.size(), 3u);
    EXPECT_EQ(menu->Popups[0].first, W);
    EXPECT_EQ(menu->Popups[0].second, (TPoint{160, 160}));
    EXPECT_EQ(menu->Popups[1].second, (TPoint{130, 140}));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(refused, 0);
}

TEST_F(Seams, ShortCutOfAParentsContextMenuIsTakenBeforeTheFocusedControlSeesTheKey) {
    auto* menu = new TFakeMenu(F);
    menu->Known = scCtrl | VK_F2; // Ctrl+F2
    F->SetPopupMenu(menu);
    auto& im = TInputManager::Get();
    im.KeyDown(VK_CONTROL);
    // With Ctrl held, F2 matches the form's menu shortcut, so KeyDown answers false and W never
    // sees that press.
    EXPECT_FALSE(im.KeyDown(VK_F2));
    im.KeyUp(VK_CONTROL);
    EXPECT_TRUE(im.KeyDown(VK_F2)); // without Ctrl it is an ordinary key
    EXPECT_EQ(Take(), (Strings{"W:keydown:113"}));
}

TEST_F(Seams, ComponentThatIsNoContextMenuIsIgnored) {
    auto* plain = new TComponent(F);
    W->SetPopupMenu(plain);
    EXPECT_EQ(W->ContextMenu(), nullptr);
    // With no context menu the message is left unhandled and answers 0.
    EXPECT_EQ(W->Perform(WM_CONTEXTMENU, W->Handle(), MakeLParam(-1, -1)), 0);
}

namespace {
struct TRecordingHints : THintHandler {
    std::vector<std::string> Calls;
    void CancelHint() override { Calls.push_back("cancel"); }
    void ActivateHint(TPoint p) override {
        Calls.push_back("activate:" + std::to_string(p.X) + "," + std::to_string(p.Y));
    }
};
} // namespace

TEST_F(Seams, HintCallsGoToTheInstalledHandlerAndAreHarmlessWithoutOne) {
    TRecordingHints h;
    // The current handler is saved and put back at the end, so later tests keep it.
    THintHandler* before = Application().HintHandler();
    Application().SetHintHandler(nullptr);
    // With no handler these calls do nothing and log nothing.
    Application().CancelHint();
    Application().ActivateHint({1, 2});
    Application().SetHintHandler(&h);
    Application().ActivateHint({3, 4});
    Application().SetShowHint(false); // switching hints off cancels the one showing
    // A second false changes nothing and true shows nothing, so only one cancel is logged.
    Application().SetShowHint(false);
    Application().SetShowHint(true);
    Application().SetHintHandler(before);
    EXPECT_EQ(h.Calls, (Strings{"activate:3,4", "cancel"}));
}

TEST_F(Seams, ExceptionDisplayShowsTheMessageUnlessTheBoxReplacesItAndStderrIsTheFallback) {
    std::vector<String> shown;
    Application().ExceptionBox = nullptr;
    Application().ExceptionDisplay = [&](const String& s) { shown.push_back(s); };
    // The display gets the message with a full stop added; "No paper." already ends with one and
    // gets none more.
    Application().HandleException(Exception(u"Disk full"));
    // An installed ExceptionBox takes the message in place of ExceptionDisplay.
    Application().ExceptionBox = [&](const String& s) { shown.push_back(u"box: " + s); };
    Application().HandleException(Exception(u"No paper."));
    EXPECT_EQ(shown, (std::vector<String>{u"Disk full.", u"box: No paper."}));

    Application().ExceptionBox = nullptr;
    Application().ExceptionDisplay = nullptr;
    ::testing::internal::CaptureStderr();
    // With neither set, a standard exception's what() text goes to stderr with a full stop and a
    // newline.
    Application().HandleException(std::runtime_error("out of ink"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "out of ink.\n");
}
