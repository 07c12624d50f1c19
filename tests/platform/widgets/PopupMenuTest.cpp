// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/Menus.h"

#include <deque>
#include <functional>

namespace zrk::test {
namespace {

class TMenuLog : public TObject {
public:
    TPopupMenu* Menu = nullptr;
    void Clicked(TObject* sender) {
        auto* item = static_cast<TMenuItem*>(sender);
        Log().push_back("click:" + ToUtf8(StripPrefix(item->Caption())) +
                        (Menu->IsOpen() ? ":open" : ":closed"));
    }
    void Popped(TObject*) { Log().push_back("popup"); }
    void Closed(TObject*) { Log().push_back("close"); }
};

struct PopupMenuTest : ControlEnv {
    TMenuLog Handler;
    TForm* Form = nullptr;
    TTestWin* Edit = nullptr;
    TPopupMenu* Menu = nullptr;
    TMenuItem *Open = nullptr, *Save = nullptr, *SaveAs = nullptr, *Recent = nullptr, *Exit = nullptr;
    // Actions run one at a time from the application's idle hook while Popup runs its nested loop.
    // Tests must queue them before calling PopupAt, because Popup does not return until the menu
    // has closed.
    std::deque<std::function<void()>> Steps;

    void SetUp() override {
        ControlEnv::SetUp();
        Form = MakeForm(400, 300);
        Edit = new TTestWin(Form, "edit", Form, Bounds(10, 10, 100, 20));
        Edit->LogPaint = false;
        Menu = new TPopupMenu(Form);
        Handler.Menu = Menu;
        TNotifyEvent click(&Handler, &TMenuLog::Clicked);
        Menu->OnPopup = TNotifyEvent(&Handler, &TMenuLog::Popped);
        Menu->OnClose = TNotifyEvent(&Handler, &TMenuLog::Closed);
        TMenuItem* root = Menu->Items();
        Open = root->AddItem(u"&Open", click);
        Open->SetShortCut(ShortCut('O', {TShiftStateFlag::ssCtrl}));
        root->AddItem(u"-");
        Save = root->AddItem(u"&Save", click);
        Save->SetEnabled(false);
        SaveAs = root->AddItem(u"Sa&ve as", click);
        Recent = root->AddItem(u"&Recent");
        Recent->AddItem(u"One", click);
        Recent->AddItem(u"Two", click);
        Exit = root->AddItem(u"E&xit", click);
        Edit->SetPopupMenu(Menu);
        Form->Show();
        Edit->SetFocus();
        // Each call runs exactly one step, so every step sees the effects of the input sent by the
        // step before it. Returning false once the queue is empty reports that there is no more
        // work.
        Application().IdleHook = [this] {
            if (Steps.empty()) return false;
            auto s = std::move(Steps.front());
            Steps.pop_front();
            s();
            return true;
        };
        // Discards whatever showing the form and focusing the edit logged, so each test's log
        // starts with the menu's own events.
        Take();
    }
    void TearDown() override {
        Application().IdleHook = nullptr;
        delete Form;
        ControlEnv::TearDown();
    }
    void Keys(std::initializer_list<Word> keys) {
        for (Word k : keys) Steps.push_back([k] { PressKey(k); });
    }
    void Type(char16_t ch) {
        Steps.push_back([ch] { TInputManager::Get().Text(StringView(&ch, 1)); });
    }
    // Logs the hot item of the innermost open menu level.
    void Hot() {
        Steps.push_back([this] {
            // Follows the chain of open sub-menus down to the deepest level. With no window open
            // at all, the step logs "hot:none".
            TMenuWindow* w = Menu->Window();
            while (w && w->SubMenu()) w = w->SubMenu();
            int i = w ? w->HotIndex() : -1;
            Log().push_back(i < 0 ? "hot:none"
                                  : "hot:" + ToUtf8(StripPrefix(w->Item()->Items(i)->Caption())));
        });
    }
    // ItemRect is in the menu window's client coordinates. The centre is converted to screen
    // coordinates because the input manager takes screen points.
    static TPoint ItemCenter(TMenuWindow* w, int index) {
        TRect r = w->ItemRect(index);
        return w->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    static void Click(TPoint p) {
        auto& im = TInputManager::Get();
        // Moving first lets the window under the point see the pointer before the press, as a real
        // click would.
        im.MouseMove(p);
        im.MouseButton(TMouseButton::mbLeft, true, p);
        im.MouseButton(TMouseButton::mbLeft, false, p);
    }
    // Popup runs the menu modally, so once it returns the menu and every popup window must already
    // be closed.
    void PopupAt(int x, int y) {
        Menu->Popup(x, y);
        EXPECT_FALSE(Menu->IsOpen());
        EXPECT_EQ(TPopupWindow::OpenCount(), 0);
    }
};

// Items are Open(0), separator(1), disabled Save(2), Save as(3), Recent(4) and Exit(5). From no
// hot item, Down gives Open, Down again skips 1 and 2 to reach Save as, Up returns to Open, and Up
// wraps to Exit. Two more Ups reach Save as, and Enter chooses it.
TEST_F(PopupMenuTest, ArrowsSkipSeparatorsAndDisabledItemsAndEnterClicksAfterClosing) {
    Hot();
    Keys({VK_DOWN});
    Hot();
    Keys({VK_DOWN});
    Hot();
    Keys({VK_UP});
    Hot();
    Keys({VK_UP});
    Hot(); // wraps to the last item
    Keys({VK_UP, VK_UP, VK_RETURN});
    PopupAt(300, 300);
    // "close" comes before the click, and the click logs ":closed", so the item's handler runs
    // only after the menu is gone.
    EXPECT_EQ(Take(), (Strings{"popup", "hot:none", "hot:Open", "hot:Save as", "hot:Open", "hot:Exit",
                               "close", "click:Save as:closed"}));
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(PopupMenuTest, EscapeClosesWithoutAChoiceAndKeysGoBackToTheFocus) {
    Keys({VK_DOWN, VK_ESCAPE});
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "close"}));
    EXPECT_TRUE(Edit->Focused());
    // Once the menu has closed, key input goes straight back to the focused edit (65 is 'A').
    TInputManager::Get().KeyDown('A');
    EXPECT_EQ(Take(), (Strings{"edit:keydown:65"}));
}

TEST_F(PopupMenuTest, KeysWhileOpenNeverReachTheFocusedControl) {
    Keys({VK_DOWN, 'Q', VK_RETURN});
    PopupAt(300, 300);
    // rfind at position 0 matches only at the start, so this fails on any entry beginning with
    // "edit:".
    for (const std::string& e : Take()) EXPECT_NE(e.rfind("edit:", 0), 0u) << e;
}

TEST_F(PopupMenuTest, AcceleratorLettersChooseEnabledItemsInAnyCase) {
    Type(u's'); // "&Save" is disabled: nothing
    Hot();
    // Uppercase 'V' still matches the lowercase accelerator of "Sa&ve as". As the only enabled
    // match, it chooses that item at once and the menu closes.
    Type(u'V');
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "hot:none", "close", "click:Save as:closed"}));
}

TEST_F(PopupMenuTest, SharedAcceleratorMovesBetweenItsItems) {
    // Open and this item now share the letter O, so each press moves the hot item between them
    // instead of choosing. The third press cycles back to Open, and nothing is clicked.
    Exit->SetCaption(u"&Open again");
    Type(u'o');
    Hot();
    Type(u'o');
    Hot();
    Type(u'o');
    Hot();
    Keys({VK_ESCAPE});
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "hot:Open", "hot:Open again", "hot:Open", "close"}));
}

TEST_F(PopupMenuTest, SubMenuOpensAndClosesByKeyboard) {
    Type(u'r'); // opens the sub-menu with its first item hot
    Hot();
    // OpenCount counts popup windows, one per open menu level, so 2 here means the root menu plus
    // Recent's sub-menu.
    Steps.push_back([] { Log().push_back("levels:" + std::to_string(TPopupWindow::OpenCount())); });
    Keys({VK_DOWN});
    Hot();
    // Left closes the sub-menu and leaves its parent item Recent hot. Right then reopens it with
    // its first item hot again.
    Keys({VK_LEFT});
    Hot();
    Steps.push_back([] { Log().push_back("levels:" + std::to_string(TPopupWindow::OpenCount())); });
    Keys({VK_RIGHT});
    Hot();
    Keys({VK_ESCAPE}); // closes only the sub-menu
    Hot();
    // Reopens Recent, moves to its second item and chooses it, which logs "click:Two" after
    // "close".
    Keys({VK_RIGHT, VK_DOWN, VK_RETURN});
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "hot:One", "levels:2", "hot:Two", "hot:Recent", "levels:1", "hot:One",
                               "hot:Recent", "close", "click:Two:closed"}));
}

TEST_F(PopupMenuTest, MouseTracksTheHotItemAndClicksOnlyEnabledItems) {
    // Index 3 is Save as; a move alone only makes it hot and chooses nothing.
    Steps.push_back([this] { TInputManager::Get().MouseMove(ItemCenter(Menu->Window(), 3)); });
    Hot();
    Steps.push_back([this] { Click(ItemCenter(Menu->Window(), 2)); }); // disabled
    Steps.push_back([this] { Click(ItemCenter(Menu->Window(), 1)); }); // separator
    // Clicking the disabled item and the separator neither chooses nor closes anything, so one
    // level is still open.
    Steps.push_back([] { Log().push_back("levels:" + std::to_string(TPopupWindow::OpenCount())); });
    // Over the sub-menu item its level opens; a click there chooses.
    Steps.push_back([this] { TInputManager::Get().MouseMove(ItemCenter(Menu->Window(), 4)); });
    Steps.push_back([] { Log().push_back("levels:" + std::to_string(TPopupWindow::OpenCount())); });
    // Index 1 of Recent's sub-menu is Two.
    Steps.push_back([this] { Click(ItemCenter(Menu->Window()->SubMenu(), 1)); });
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "hot:Save as", "levels:1", "levels:2", "close", "click:Two:closed"}));
}

TEST_F(PopupMenuTest, ClickOutsideClosesWithoutAChoiceAndIsNotPassedOn) {
    Steps.push_back([this] { Click(At(Edit, 5, 5)); });
    PopupAt(300, 300);
    // The move over the edit is logged as mouseenter, but the press and release are not: the
    // outside click only closes the menu.
    EXPECT_EQ(Take(), (Strings{"popup", "edit:mouseenter", "close"}));
}

TEST_F(PopupMenuTest, RightClickScriptPopsTheControlsMenuAndClicksAnItem) {
    Application().SetMainForm(Form);
    TScriptRunner script;
    // The menu opens at the click; its first item is a row below the top frame.
    int y0 = TMenuWindow::Margin + TMenuWindow::ItemHeight() / 2;
    script.Load(u"click 20 15 right\nclick 40 " + Utf8ToString(std::to_string(15 + y0)) + u"\n", u"menu.txt");
    // The script is stepped by the idle hook, so its later lines run inside the menu's nested
    // loop.
    Application().IdleHook = [&script] { return script.Step(); };
    EXPECT_TRUE(script.Step()); // runs the whole menu inside its nested loop
    EXPECT_FALSE(script.Failed());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Menu->PopupComponent(), Edit);
    Strings log = Take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "click:Open:closed");
    // A single popup entry shows that the right click opened the menu only once.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("popup")), 1);
}

TEST_F(PopupMenuTest, ContextMenuFromTheKeyboardAndFromAChildWithoutAMenu) {
    // A windowless child without a menu hands the request to its parent.
    auto* child = new TTestGraphic(Form, "child", Form, Bounds(200, 10, 30, 30));
    // The Escape queued next closes the menu this request opens, which lets Perform return.
    Form->SetPopupMenu(Menu);
    Keys({VK_ESCAPE});
    child->Perform(WM_CONTEXTMENU, 0, MakeLParam(320, 130));
    EXPECT_EQ(Menu->PopupComponent(), Form);
    // The menu key pops the focused control's menu at the control.
    Keys({VK_ESCAPE});
    // push_front places the position check ahead of the Escape already queued, so it runs while
    // the menu is still open.
    Steps.push_front(
        [this] { Log().push_back(Menu->Window()->Left() == At(Edit, 50, 0).X ? "at-edit" : "elsewhere"); });
    TInputManager::Get().KeyDown(VK_APPS);
    TInputManager::Get().KeyUp(VK_APPS);
    EXPECT_EQ(Menu->PopupComponent(), Edit);
    Strings log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("at-edit")), 1);
}

// Replacing OnPopup drops the logging handler, so "popup" is absent from the expected log while
// OnClose still logs "close".
TEST_F(PopupMenuTest, OnPopupMayRebuildTheItems) {
    class TRebuild : public TObject {
    public:
        void Popped(TObject* sender) {
            TMenuItem* root = static_cast<TPopupMenu*>(sender)->Items();
            root->Clear();
            root->AddItem(u"&Fresh");
        }
    } rebuild;
    Menu->OnPopup = TNotifyEvent(&rebuild, &TRebuild::Popped);
    // The open window shows a single item, so the rebuild happened before the window took its
    // items.
    Steps.push_back([this] { Log().push_back("count:" + std::to_string(Menu->Window()->Item()->Count())); });
    Keys({VK_ESCAPE});
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"count:1", "close"}));
    EXPECT_EQ(Menu->Items()->Count(), 1);
}

TEST_F(PopupMenuTest, MenuOpensTheOtherWayWhereItDoesNotFit) {
    TRect screen = Screen().DesktopRect();
    Steps.push_back([this, screen] {
        TMenuWindow* w = Menu->Window();
        // At the bottom-right of the desktop there is no room to the right or below. The menu's
        // bottom-right corner is therefore expected at the popup point instead of its top-left.
        Log().push_back(w->BoundsRect().Right == screen.Right - 5 &&
                                w->BoundsRect().Bottom == screen.Bottom - 5
                            ? "flipped"
                            : "not flipped");
    });
    Keys({VK_ESCAPE});
    PopupAt(screen.Right - 5, screen.Bottom - 5);
    EXPECT_EQ(Take(), (Strings{"popup", "flipped", "close"}));
}

TEST_F(PopupMenuTest, LayoutAndLook) {
    // Hiding Save as (index 3) must collapse its row, so Recent at index 4 should start exactly
    // where the disabled Save at index 2 ends.
    SaveAs->SetVisible(false);
    Steps.push_back([this] {
        TMenuWindow* w = Menu->Window();
        int h = TMenuWindow::ItemHeight();
        Log().push_back(w->ItemRect(1).Height() == TMenuWindow::SeparatorHeight ? "sep" : "sep?");
        Log().push_back(w->ItemRect(3).IsEmpty() ? "hidden" : "hidden?");
        Log().push_back(w->ItemRect(4).Top == w->ItemRect(2).Bottom && w->ItemRect(2).Height() == h ? "packed"
                                                                                                    : "gap");
        w->SetHotIndex(0);
        // Processing messages repaints the window with item 0 hot before its back buffer is read.
        Application().ProcessMessages();
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(w));
        TRect r = w->ItemRect(0);
        Log().push_back(GetPixel(dc, r.Left + 1, r.Top + 1) == ColorToRGB(clHighlight) ? "hot-fill"
                                                                                       : "no-fill");
        // Item 2 is the disabled Save, which is not hot, so its row should show the plain menu
        // colour.
        Log().push_back(GetPixel(dc, r.Left + 1, w->ItemRect(2).Top + 1) == ColorToRGB(clMenu) ? "menu-fill"
                                                                                               : "?");
        DeleteDC(dc);
    });
    Keys({VK_ESCAPE});
    PopupAt(300, 300);
    EXPECT_EQ(Take(), (Strings{"popup", "sep", "hidden", "packed", "hot-fill", "menu-fill", "close"}));
}

TEST_F(PopupMenuTest, ShortCutsOfTheFocusedControlsMenuClickTheirItems) {
    Recent->Items(1)->SetShortCut(ShortCut(VK_F2, {TShiftStateFlag::ssShift}));
    Save->SetShortCut(ShortCut('S', {TShiftStateFlag::ssCtrl})); // disabled: the key goes on
    auto& im = TInputManager::Get();
    // Ctrl+O fires Open without opening the menu. Its key-down is consumed, but the key-up still
    // reaches the edit (79). Both events of Ctrl+S reach the edit, since its item is disabled.
    im.KeyDown(VK_CONTROL);
    im.KeyDown('O');
    im.KeyUp('O');
    im.KeyDown('S');
    im.KeyUp('S');
    im.KeyUp(VK_CONTROL);
    im.KeyDown(VK_SHIFT);
    // Shift+F2 clicks Two inside the Recent sub-menu, so shortcuts of nested items are found too.
    // Its key-up (113) still reaches the edit.
    im.KeyDown(VK_F2);
    im.KeyUp(VK_F2);
    im.KeyUp(VK_SHIFT);
    im.KeyDown('O'); // without Ctrl it is just a key
    EXPECT_EQ(Take(), (Strings{"click:Open:closed", "edit:keyup:79", "edit:keydown:83", "edit:keyup:83",
                               "click:Two:closed", "edit:keyup:113", "edit:keydown:79"}));
}

// Only c moves to group 1, so a and b share a group: checking b unchecks a, while c keeps its
// check.
TEST(MenuItems, RadioGroupsAndAutoCheck) {
    TMenuItem root(nullptr);
    TMenuItem* a = root.AddItem(u"A");
    TMenuItem* b = root.AddItem(u"B");
    TMenuItem* c = root.AddItem(u"C");
    for (TMenuItem* i : {a, b, c}) i->SetRadioItem(true);
    c->SetGroupIndex(1);
    a->SetChecked(true);
    c->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked()); // same group as b
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked()); // another group
    TMenuItem* t = root.AddItem(u"Toggle");
    t->SetAutoCheck(true);
    // With AutoCheck set, each Click flips Checked.
    t->Click();
    EXPECT_TRUE(t->Checked());
    t->Click();
    EXPECT_FALSE(t->Checked());
}

TEST(MenuItems, TreeEditing) {
    TMenuItem root(nullptr);
    TMenuItem* a = root.AddItem(u"&File");
    TMenuItem* sub = a->AddItem(u"&New");
    // Find ignores case and the accelerator marker, so "file" matches "&File".
    EXPECT_EQ(root.Find(u"file"), a);
    EXPECT_EQ(root.Find(u"New"), nullptr); // direct sub-items only
    EXPECT_EQ(sub->Parent(), a);
    EXPECT_EQ(sub->MenuIndex(), 0);
    EXPECT_THROW(root.Add(sub), EMenuError); // already in a menu
    a->Remove(sub);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(sub->Parent(), nullptr);
    // Remove released sub from its parent, so it may be inserted elsewhere. Inserting it at index
    // 0 pushes File to index 1.
    root.Insert(0, sub);
    EXPECT_EQ(root.Items(0), sub);
    EXPECT_THROW(sub->Add(&root), EMenuError); // would contain itself
    // Only indices 0 and 1 exist, so index 2 throws.
    EXPECT_THROW(root.Items(2), EMenuError);
    root.Delete(1); // frees "File"
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Find(u"File"), nullptr);
}

TEST(ShortCuts, TextAndBack) {
    struct Case {
        TShortCut Cut;
        const char16_t* Text;
    };
    // Each pair must convert both ways. The second case shows that Shift is written before Ctrl.
    const Case cases[] = {
        {ShortCut('S', {TShiftStateFlag::ssCtrl}), u"Ctrl+S"},
        {ShortCut(VK_F2, {TShiftStateFlag::ssShift, TShiftStateFlag::ssCtrl}), u"Shift+Ctrl+F2"},
        {ShortCut(VK_F12, {}), u"F12"},
        {ShortCut(VK_DELETE, {}), u"Del"},
        {ShortCut('X', {TShiftStateFlag::ssAlt}), u"Alt+X"},
        {ShortCut(VK_RETURN, {TShiftStateFlag::ssCtrl}), u"Ctrl+Enter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Cut), String(c.Text));
        EXPECT_EQ(TextToShortCut(c.Text), c.Cut) << ToUtf8(c.Text);
    }
    EXPECT_EQ(ShortCutToText(scNone), String());
    // An unknown modifier name or key name yields scNone.
    EXPECT_EQ(TextToShortCut(u"Hyper+Q"), scNone);
    EXPECT_EQ(TextToShortCut(u"Ctrl+Nothing"), scNone);
}

} // namespace
} // namespace zrk::test
