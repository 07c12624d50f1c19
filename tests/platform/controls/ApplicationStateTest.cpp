// SPDX-License-Identifier: MIT
// The application's activity, its count of nested modal loops and a change of look
// reaching every control.
#include "ControlTestEnv.h"

#include "platform/styles/StyleServices.h"
#include "platform/widgets/Menus.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// Records the order in which the application fires its activate and deactivate events, so a test
// can compare the whole sequence.
struct TAppEvents : TObject {
    Strings Seen;
    void Activated(TObject*) { Seen.push_back("activate"); }
    void Deactivated(TObject*) { Seen.push_back("deactivate"); }
};

// Logs "<Tag>:theme" before passing the message on. The base class still handles WM_THEMECHANGED,
// and the theme entry comes before anything the base logs for that message.
template <class Base> class TThemeLogged : public Base {
public:
    using Base::Base;
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_THEMECHANGED) Log().push_back(this->Tag + ":theme");
        Base::WndProc(m);
    }
};

struct AppState : ControlEnv {
    TAppEvents Events;
    void SetUp() override {
        ControlEnv::SetUp();
        Application().OnActivate = TNotifyEvent(&Events, &TAppEvents::Activated);
        Application().OnDeactivate = TNotifyEvent(&Events, &TAppEvents::Deactivated);
    }
    // The handlers point at this fixture's Events. They are unbound before teardown so nothing
    // fires into the fixture after it is gone.
    void TearDown() override {
        Application().OnActivate = nullptr;
        Application().OnDeactivate = nullptr;
        ControlEnv::TearDown();
    }
};

} // namespace

// Activation fires on the first form shown and deactivation once no form of the program has the
// focus. Moving between forms fires nothing. Destroying the active form also counts as a
// deactivation, giving four events in all.
TEST_F(AppState, ActiveFollowsWhetherAFormOfTheProgramHasTheFocus) {
    std::unique_ptr<TForm> a(MakeForm()), b(MakeForm());
    EXPECT_FALSE(Application().Active()) << "no form shown yet";
    a->Show();
    EXPECT_TRUE(Application().Active());
    b->Show();
    EXPECT_TRUE(Application().Active()) << "the focus moved between two forms of the program";
    a->SetFocus();
    EXPECT_TRUE(Application().Active());
    EXPECT_EQ(Events.Seen, (Strings{"activate"})) << "switching forms neither deactivates nor reactivates";
    b->Hide();
    EXPECT_TRUE(Application().Active()) << "a hidden inactive form changes nothing";
    a->Hide();
    EXPECT_FALSE(Application().Active()) << "no form has the focus";
    a->Show();
    EXPECT_TRUE(Application().Active());
    a.reset();
    EXPECT_FALSE(Application().Active()) << "the active form was destroyed";
    EXPECT_EQ(Events.Seen, (Strings{"activate", "deactivate", "activate", "deactivate"}));
}

TEST_F(AppState, ModalLevelCountsNestedModalLoops) {
    std::unique_ptr<TForm> main(MakeForm());
    main->Show();
    auto* outer = new TForm(main.get());
    auto* inner = new TForm(main.get());
    auto* menu = new TPopupMenu(main.get());
    menu->Items()->AddItem(u"&Open");
    std::vector<int> levels;
    bool innerDone = false, menuDone = false, menuSeen = false;
    // Runs in the innermost loop whenever it is idle.
    Application().IdleHook = [&] {
        int level = Application().ModalLevel();
        // The menu test comes first, so a popup loop running on top of inner is handled as the
        // menu and not as inner.
        if (menu->IsOpen()) {
            // The idle hook may run several times before Escape closes the menu, so menuSeen
            // records the level only once.
            if (!menuSeen) levels.push_back(level);
            menuSeen = true;
            TInputManager::Get().KeyDown(VK_ESCAPE);
            TInputManager::Get().KeyUp(VK_ESCAPE);
        } else if (Screen().ModalForm() == inner) {
            if (menuDone) {
                inner->SetModalResult(mrOk);
                return true;
            }
            menuDone = true;
            levels.push_back(level);
            menu->Popup(150, 150);
            levels.push_back(Application().ModalLevel());
        } else if (!innerDone) {
            innerDone = true;
            levels.push_back(level);
            inner->ShowModal();
            levels.push_back(Application().ModalLevel());
            // Only after the inner loop has ended does the outer form get its result, so the
            // nesting unwinds in order.
            outer->SetModalResult(mrOk);
        }
        return true;
    };
    EXPECT_EQ(Application().ModalLevel(), 0);
    EXPECT_EQ(outer->ShowModal(), mrOk);
    // The hook captures locals by reference, so it is cleared before they go out of scope.
    Application().IdleHook = nullptr;
    EXPECT_TRUE(menuSeen);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 2, 1}))
        << "modal form, modal form in it, popup menu in that, then back out";
    EXPECT_EQ(Application().ModalLevel(), 0);
}

TEST_F(AppState, ALookChangeReachesANestedControlAsThemeChangedThenARepaint) {
    std::unique_ptr<TForm> f(MakeForm());
    auto* panel = new TThemeLogged<TTestWin>(f.get(), "P", f.get(), Bounds(10, 10, 100, 80), true);
    auto* inner = new TThemeLogged<TTestWin>(f.get(), "W", panel, Bounds(5, 5, 60, 40), true);
    new TThemeLogged<TTestGraphic>(f.get(), "G", inner, Bounds(2, 2, 20, 10));
    f->Show();
    Application().ProcessMessages();
    // Discards the log of the first show and paint, so only the look change is compared.
    Take();

    StyleServices().SetEnabled(false);
    StyleServices().SetEnabled(true); // two switches in a row make one notice
    EXPECT_TRUE(Take().empty()) << "the notice is posted";
    Application().ProcessMessages();
    // The theme notice reaches the parent before its children. The repaint that follows also goes
    // parent to child, and the graphic control only paints, with no erase.
    EXPECT_EQ(Take(), (Strings{"P:theme", "W:theme", "G:theme", "P:erase", "P:paint", "W:erase", "W:paint",
                               "G:paint"}));
    Application().ProcessMessages();
    EXPECT_TRUE(Take().empty()) << "one notice, one repaint";
}
