// SPDX-License-Identifier: MIT
#include "lists/ListsTestEnv.h"

#include "lists/ZRKComboBox.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/SystemMetrics.h"
#include "platform/styles/StyleServices.h"
#include "platform/widgets/ListBox.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Fixture with one combo box drawn without theming, so the button position and frame colours
// checked below are the classic ones, and a second window that can take the focus away. The combo
// starts with the focus.
struct ZRKComboEnv : ListsEnv {
    TZRKComboBox* C = nullptr;
    TTestWin* Target = nullptr;
    void SetUp() override {
        ListsEnv::SetUp();
        C = new TZRKComboBox(F);
        C->SetParentThemeMode(false);
        C->SetThemeMode(TZRKThemeMode::ttmNone);
        C->SetBounds(10, 10, 160, 0);
        C->SetParent(F);
        // The target window lies below the combo. It can take the focus, and the focus-handover
        // and search tests point the combo at it.
        Target = new TTestWin(F, "target", F, Rect(10, 100, 60, 120));
        // The form is shown before the combo is focused; the key and typing tests rely on the
        // combo holding the focus from the start.
        F->Show();
        C->SetFocus();
    }
    // Items are appended in the given order, so the tests' indices follow it unless the combo
    // sorts.
    void Fill(std::initializer_list<const char16_t*> items) {
        for (const char16_t* s : items) C->Items().Add(s);
    }
    // Takes a copy of every entry in Items, recent-block entries included, because the MRU entries
    // sit at the top of Items itself.
    std::vector<String> ItemTexts() {
        std::vector<String> r;
        for (int i = 0; i < C->Items().Count(); ++i) r.push_back(C->Items()[i]);
        return r;
    }
    void ClickAt(TPoint screen) {
        // Advancing the virtual clock by a second first keeps successive clicks apart in time, so
        // two clicks in a row are not paired as a double click.
        Clock.Advance(1000);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, screen);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, screen);
    }
    // Opens the list with the button and clicks the item.
    void ChooseWithMouse(int index) {
        // The unthemed, left-to-right button sits at the right end of the client area, so a point
        // 4 pixels in from the right edge, halfway down, lands on it.
        ClickAt(At(C, C->ClientWidth() - 4, C->ClientHeight() / 2));
        ASSERT_TRUE(C->DroppedDown());
        // ItemRect is in the drop-down list's own coordinates, and At maps the point through that
        // list, so the click lands in the vertical middle of the item.
        TRect r = C->List().ItemRect(index);
        ClickAt(At(&C->List(), 10, (r.Top + r.Bottom) / 2));
        // A mouse choice must also close the list, so the next ChooseWithMouse starts from a
        // closed combo.
        ASSERT_FALSE(C->DroppedDown());
    }
    int IndexOf(const char16_t* s) { return C->Items().IndexOf(s); }
    // Steps the virtual clock to each due tick so that timers fire at their exact times.
    void Advance(Int64 ms) {
        Int64 end = Clock.Milliseconds() + ms;
        // On each pass, pending messages are handled and the earliest timer is looked up. The loop
        // stops when no timer is pending (negative) or the next one is due after the end. Example:
        // now 0, ms 1500, a timer due at 1500: the clock jumps to 1500, the next pass fires it,
        // and no later timer ends the loop.
        for (;;) {
            Application().ProcessMessages();
            Int64 due = NextTimerDue();
            if (due < 0 || due > end) break;
            // The std::max keeps the clock from going back when a timer is already overdue.
            Clock.Set(std::max(due, Clock.Milliseconds()));
        }
        // The clock always finishes at exactly start + ms, even when no timer was due. The last
        // ProcessMessages delivers what the final tick posted.
        Clock.Set(end);
        Application().ProcessMessages();
    }
};

} // namespace

TEST_F(ZRKComboEnv, MRUBlockKeepsTheNewestEntriesOnTop) {
    Fill({u"A", u"B", u"C", u"D", u"E"});
    // Turning the recent block on switches the combo to fixed owner-draw, which the block needs to
    // draw its entries.
    C->SetMRUList(true);
    EXPECT_EQ(C->Style(), TComboBoxStyle::csOwnerDrawFixed);
    C->SetMRUMax(2);
    // The index is looked up anew for each choice, because each choice adds an entry at the top
    // and shifts the ordinary items down. After A is chosen, B sits at 2, not 1.
    for (const char16_t* s : {u"A", u"B", u"C"}) ChooseWithMouse(C->Items().IndexOf(s));
    // The newest entry comes first. With a limit of 2, A left the block when C arrived, and the
    // five ordinary items stay below it unchanged.
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"C", u"B", u"A", u"B", u"C", u"D", u"E"}));
    EXPECT_EQ(C->MRUCount(), 2);
    EXPECT_EQ(C->ItemIndex(), 0);
    // B again, from the ordinary part: the existing entry is selected, nothing is added.
    ChooseWithMouse(3);
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->Text(), u"B");
    EXPECT_EQ(ItemTexts().size(), 7u);
    EXPECT_TRUE(C->isMRUItem(1));
    // Index 2 is the ordinary A, the first item below the block.
    EXPECT_FALSE(C->isMRUItem(2));
}

namespace {
// Records "text@index" as the combo reports them inside OnSelect. This shows where the choice was
// when the event fired.
struct TSelectSeen : TObject {
    std::vector<std::string> Log;
    void Select(TObject* sender) {
        auto* c = static_cast<TZRKComboBox*>(sender);
        Log.push_back(ToUtf8(c->Text()) + "@" + std::to_string(c->ItemIndex()));
    }
};
} // namespace

// OnSelect comes once per choice and sees it where it was chosen, before the MRU block
// takes it to the top.
TEST_F(ZRKComboEnv, OnSelectSeesTheChoiceBeforeTheRecentBlockTakesIt) {
    Fill({u"A", u"B", u"C"});
    C->SetMRUList(true);
    TSelectSeen seen;
    C->OnSelect = {&seen, &TSelectSeen::Select};
    // First choice: C at index 2, logged as C@2. The block then puts C on top, giving C, A, B, C.
    // The second choice of index 2 is therefore B, logged as B@2, which then also moves on top.
    ChooseWithMouse(2);
    ChooseWithMouse(2);
    EXPECT_EQ(seen.Log, (std::vector<std::string>{"C@2", "B@2"}));
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"B", u"C", u"A", u"B", u"C"}));
}

// Read right to left, the drop-down button sits at the left end: a press there is a press of
// the button, one at the right end is not.
TEST_F(ZRKComboEnv, RightToLeftPutsTheButtonAtTheLeftEnd) {
    Fill({u"A", u"B"});
    C->SetStyle(TComboBoxStyle::csDropDownList);
    C->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // BtnRect is in client coordinates. Unthemed and right to left, it starts one pixel in from
    // the left.
    const TRect b = C->BtnRect();
    EXPECT_EQ(b.Left, 1) << "unthemed: the client rectangle less one pixel";
    EXPECT_EQ(b.Width(), C->BtnWidth());
    auto& im = TInputManager::Get();
    const struct {
        int x;
        bool pressed;
    } cases[] = {{3, true}, {C->ClientWidth() - 4, false}};
    for (auto c : cases) {
        Clock.Advance(1000);
        im.MouseButton(TMouseButton::mbLeft, true, At(C, c.x, C->ClientHeight() / 2));
        EXPECT_EQ(C->Pressed(), c.pressed) << c.x;
        im.MouseButton(TMouseButton::mbLeft, false, At(C, c.x, C->ClientHeight() / 2));
        EXPECT_FALSE(C->Pressed());
        // A press on the button opens the list; it is closed so the next case starts from the same
        // state.
        if (C->DroppedDown()) C->SetDroppedDown(false);
    }
}

TEST_F(ZRKComboEnv, MRUMaxLimitsTheBlock) {
    Fill({u"A", u"B", u"C", u"D", u"E"});
    C->SetMRUList(true);
    // The default limit leaves room for all four choices, so the block holds D, C, B, A.
    for (const char16_t* s : {u"A", u"B", u"C", u"D"}) ChooseWithMouse(C->Items().IndexOf(s));
    EXPECT_EQ(C->MRUCount(), 4);
    // Lowering the limit trims the oldest entries, B and A, at once, without waiting for the next
    // selection.
    C->SetMRUMax(2);
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"D", u"C", u"A", u"B", u"C", u"D", u"E"}))
        << "the two oldest entries went, no ordinary item";
    // No room at all: a selection adds nothing.
    C->SetMRUMax(0);
    EXPECT_EQ(C->MRUCount(), 0);
    // Index 3 is D in the plain list. It is selected and shown, but with no room nothing is added.
    ChooseWithMouse(3);
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"A", u"B", u"C", u"D", u"E"}));
    EXPECT_EQ(C->Text(), u"D");
    // A negative limit acts like zero: the block stays empty and the list keeps its five items.
    C->SetMRUMax(-3);
    ChooseWithMouse(1);
    EXPECT_EQ(C->MRUCount(), 0);
    EXPECT_EQ(C->Items().Count(), 5);
    // Switching the block off removes it.
    C->SetMRUMax(5);
    // With room again, choosing E (index 4) puts it on top of the block.
    ChooseWithMouse(4);
    EXPECT_EQ(C->Items()[0], u"E");
    C->SetMRUList(false);
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"A", u"B", u"C", u"D", u"E"}));
}

TEST_F(ZRKComboEnv, SearchSelectsTheFirstMatch1500msAfterTheLastKey) {
    // Search forces sorting, so the items are filled afterwards and land in sorted positions; the
    // test looks entries up by text, not by position.
    C->SetSearch(true);
    EXPECT_TRUE(C->Sorted());
    Fill({u"Cherry", u"blueberry", u"Banana", u"Blueberry", u"Apple"});
    // The same timing must hold whether the control runs its own timer or shares the pooled one.
    for (bool global : {false, true}) {
        SCOPED_TRACE(global ? "shared timer pool" : "own timer");
        C->SetUseGlobalTimer(global);
        // Focus is set again because the last part of the previous pass moved it to Target.
        C->SetFocus();
        C->SetText(u"");
        Type("B");
        // Each key restarts the wait. "l" comes at 1000 ms, so the match is due at 1000 + 1500 =
        // 2500, not 1500 after "B".
        Advance(1000);
        Type("l");
        Advance(1499);
        EXPECT_EQ(C->ItemIndex(), -1) << "1499 ms after the last key";
        EXPECT_EQ(C->Text(), u"Bl");
        Advance(1);
        EXPECT_EQ(C->Text(), u"Blueberry") << "case-sensitive: not \"blueberry\"";
        EXPECT_EQ(C->Items()[C->ItemIndex()], u"Blueberry");
        // The typed "Bl" is kept and the completed tail is selected: SelStart 2 is the typed
        // length, and SelLength 7 is "ueberry", 9 - 2.
        EXPECT_EQ(C->SelStart(), 2);
        EXPECT_EQ(C->SelLength(), 7);
        EXPECT_FALSE(C->Searching()) << "the timer fires once";
        // Backspace waits a second longer.
        C->SetText(u"Bax");
        C->SetSelStart(3);
        Key(VK_BACK);
        // Backspace arrives as both the key and its character, as a real keystroke would deliver
        // it. Together they turn "Bax" with the caret at 3 into "Ba".
        Type("\b"); // the key's character
        EXPECT_EQ(C->Text(), u"Ba");
        // After a backspace the wait is 1500 + 1000 = 2500 ms, so 2499 ms still finds nothing.
        Advance(2499);
        EXPECT_EQ(C->ItemIndex(), -1);
        Advance(1);
        EXPECT_EQ(C->Text(), u"Banana");
        // Leaving the control stops the search.
        C->SetText(u"");
        Type("C");
        Target->SetFocus();
        // The focus left before the 1500 ms wait ended, so even after 3000 ms the text stays "C"
        // rather than being completed.
        Advance(3000);
        EXPECT_EQ(C->Text(), u"C");
    }
}

TEST_F(ZRKComboEnv, MouseSelectionHandsTheFocusOverAndArrowsDoNot) {
    Fill({u"A", u"B", u"C"});
    C->SetStyle(TComboBoxStyle::csDropDownList);
    C->SetFocusControl(Target);
    // Two down arrows land on index 1. Keyboard moves change the selection but keep the focus on
    // the combo.
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_TRUE(C->Focused()) << "arrows keep the focus";
    ChooseWithMouse(2);
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(Target->Focused()) << "the mouse choice hands it over";
    C->SetFocus();
    Key(VK_RETURN);
    EXPECT_TRUE(Target->Focused()) << "Enter hands it over";
    // A target that cannot take the focus leaves it where it is.
    C->SetFocus();
    // A disabled target cannot take the focus, so a mouse choice leaves it on the combo.
    Target->SetEnabled(false);
    ChooseWithMouse(0);
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_TRUE(C->Focused());
    // A freed target is forgotten.
    delete Target;
    Target = nullptr;
    EXPECT_EQ(C->FocusControl(), nullptr);
    ChooseWithMouse(1);
    EXPECT_TRUE(C->Focused());
}

TEST_F(ZRKComboEnv, FlatBorderShowsOnlyWhileFocusedOrHot) {
    Fill({u"A"});
    C->SetFlat(true);
    // The corner pixel (0, 0) is the outermost frame pixel. The test starts with the focus away
    // from the combo.
    Target->SetFocus();
    auto corner = [&] {
        Picture p(C);
        return p.At(0, 0);
    };
    // ShowsFlatBorder reads true while unfocused and false while focused. The pixel checks below
    // pin down what is actually drawn.
    EXPECT_TRUE(C->ShowsFlatBorder());
    EXPECT_EQ(corner(), ColorToRGB(clBtnFace)) << "idle: no visible frame";
    C->SetFocus();
    EXPECT_FALSE(C->ShowsFlatBorder());
    EXPECT_EQ(corner(), ColorToRGB(clBtnShadow)) << "focused: the sunken edge";
    Target->SetFocus();
    EXPECT_EQ(corner(), ColorToRGB(clBtnFace));
    C->SetFlat(false);
    // Without flat mode the sunken edge stays even though the focus is elsewhere.
    EXPECT_EQ(corner(), ColorToRGB(clBtnShadow)) << "not flat: always the sunken edge";
}

TEST_F(ZRKComboEnv, ThemedButtonTracksHotAndPressedStates) {
    // Style services are global. Their state is saved here and restored at the end of the test.
    bool stylesWere = StyleServices().Enabled();
    StyleServices().SetEnabled(true);
    App->SetUseXPThemes(true);
    Fill({u"A", u"B"});
    C->SetStyle(TComboBoxStyle::csDropDownList);
    C->SetColor(clYellow);
    C->SetThemeMode(TZRKThemeMode::ttmPlatform);
    ASSERT_TRUE(C->IsThemed());
    TRect b = C->BtnRect();
    // Themed, the button runs flush to the right client edge, unlike the unthemed one-pixel inset.
    EXPECT_EQ(b.Right, C->ClientWidth());
    EXPECT_EQ(b.Width(), C->BtnWidth());
    auto buttonInk = [&] {
        Picture p(C);
        std::vector<TColorRef> ink;
        // The picture covers the whole window. Half the width difference is the frame on one side,
        // and it is used for the vertical offset too. The sampled row skips two pixels at each
        // button side.
        int edge = (C->Width() - C->ClientWidth()) / 2;
        for (int x = b.Left + 2; x < b.Right - 2; ++x) ink.push_back(p.At(edge + x, edge + b.Height() / 2));
        return ink;
    };
    auto normal = buttonInk();
    TInputManager::Get().MouseMove(At(C, 10, 5));
    EXPECT_TRUE(C->MouseAbove());
    EXPECT_FALSE(C->MouseAboveBtn());
    TInputManager::Get().MouseMove(At(C, b.Left + 2, 5));
    EXPECT_TRUE(C->MouseAboveBtn());
    auto hot = buttonInk();
    EXPECT_NE(hot, normal);
    // Pressing the button opens the list. The list is closed again before the release so the next
    // states are read on a closed combo.
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(C, b.Left + 2, 5));
    EXPECT_TRUE(C->Pressed());
    auto pressed = buttonInk();
    EXPECT_NE(pressed, hot);
    C->SetDroppedDown(false);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(C, b.Left + 2, 5));
    EXPECT_FALSE(C->Pressed());
    TInputManager::Get().MouseMove(At(Target, 5, 5));
    EXPECT_FALSE(C->MouseAbove());
    EXPECT_FALSE(C->MouseAboveBtn());
    // Once the mouse is over another window, both hover flags clear and the button ink returns to
    // its idle look.
    EXPECT_EQ(buttonInk(), normal);
    // A colour set while themed is the one kept when theming goes.
    C->SetColor(clLime);
    C->SetThemeMode(TZRKThemeMode::ttmNone);
    EXPECT_EQ(C->Color(), clLime);
    StyleServices().SetEnabled(stylesWere);
}

TEST_F(ZRKComboEnv, EditClickFiresForTheEditPartOnly) {
    struct TClicks : TObject {
        int N = 0;
        void Click(TObject*) { ++N; }
    } ev;
    Fill({u"A"});
    C->OnEditClick = {&ev, &TClicks::Click};
    ClickAt(At(C, 10, C->ClientHeight() / 2));
    EXPECT_EQ(ev.N, 1);
    // Pressing the button opens the drop-down without an edit click. It is closed before the style
    // changes.
    ClickAt(At(C, C->ClientWidth() - 4, C->ClientHeight() / 2)); // the button
    EXPECT_EQ(ev.N, 1);
    C->SetDroppedDown(false);
    C->SetStyle(TComboBoxStyle::csDropDownList);
    ClickAt(At(C, 10, C->ClientHeight() / 2));
    // A drop-down-list combo has no edit part, so the same point no longer raises the event.
    EXPECT_EQ(ev.N, 1) << "no edit part";
}
