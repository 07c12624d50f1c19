// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/backends/ScriptRunner.h"
#include "platform/controls/Backend.h"
#include "platform/controls/Caret.h"
#include "platform/controls/Clipboard.h"
#include "platform/controls/ControlText.h"
#include "platform/core/StringList.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/PopupWindow.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace zrk;
using namespace zrk::test;

namespace {

// TComboEvents: each handler appends a token to the shared Log(), so tests can compare the order
// of events. Select and Click record ItemIndex at the moment they fire. Draws is kept apart from
// the log.
struct TComboEvents : TObject {
    TComboBox* Box = nullptr;
    std::vector<std::string> Draws;
    void Change(TObject*) { Log().push_back("change"); }
    void Select(TObject*) { Log().push_back("select:" + std::to_string(Box->ItemIndex())); }
    void Click(TObject*) { Log().push_back("click:" + std::to_string(Box->ItemIndex())); }
    void DropDown(TObject*) { Log().push_back("dropdown"); }
    void CloseUp(TObject*) { Log().push_back("closeup"); }
    void Measure(TWinControl*, int index, int& h) {
        Log().push_back("measure:" + std::to_string(index));
        // Gives rows of different heights: index 0 gets 12, 1 gets 16, 2 gets 20.
        h = 12 + 4 * index;
    }
    void Draw(TWinControl*, int index, const TRect& r, TOwnerDrawState s) {
        std::string e = std::to_string(index) + ":" + std::to_string(r.Height());
        if (s.Contains(TOwnerDrawStateFlag::odComboBoxEdit)) e += "+edit";
        if (s.Contains(TOwnerDrawStateFlag::odSelected)) e += "+sel";
        Draws.push_back(e);
    }
};

// The fixture makes a shown 300x250 form holding a 120-wide combo box with five items,
// alphabetically ordered, and gives it the focus. The form is deleted in TearDown.
struct ComboEnv : ControlEnv {
    TForm* F = nullptr;
    TComboBox* C = nullptr;
    TComboEvents Ev;
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm(300, 250);
        C = new TComboBox(F);
        C->SetBounds(10, 10, 120, 0);
        C->SetParent(F);
        for (const char16_t* s : {u"alpha", u"beta", u"charlie", u"delta", u"echo"}) C->Items().Add(s);
        Ev.Box = C;
        F->Show();
        C->SetFocus();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // The final Take() discards anything logged while wiring up, so later Take() calls see only
    // the test's own actions.
    void Listen(bool withSelect = true) {
        C->OnChange = {&Ev, &TComboEvents::Change};
        if (withSelect) C->OnSelect = {&Ev, &TComboEvents::Select};
        C->OnClick = {&Ev, &TComboEvents::Click};
        C->OnDropDown = {&Ev, &TComboEvents::DropDown};
        C->OnCloseUp = {&Ev, &TComboEvents::CloseUp};
        Take();
    }
    // Modifiers go down in the order Shift, Ctrl, Alt and come up in reverse, so the key is seen
    // with exactly those modifiers held.
    void Key(Word vk, TShiftState s = {}) {
        auto& im = TInputManager::Get();
        if (s.Contains(TShiftStateFlag::ssShift)) im.KeyDown(VK_SHIFT);
        if (s.Contains(TShiftStateFlag::ssCtrl)) im.KeyDown(VK_CONTROL);
        if (s.Contains(TShiftStateFlag::ssAlt)) im.KeyDown(VK_MENU);
        im.KeyDown(vk);
        im.KeyUp(vk);
        if (s.Contains(TShiftStateFlag::ssAlt)) im.KeyUp(VK_MENU);
        if (s.Contains(TShiftStateFlag::ssCtrl)) im.KeyUp(VK_CONTROL);
        if (s.Contains(TShiftStateFlag::ssShift)) im.KeyUp(VK_SHIFT);
    }
    // Advancing the clock before each press keeps two clicks in a row from ever being close
    // together in time.
    void ClickAt(TPoint screen) {
        Clock.Advance(1000);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, screen);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, screen);
    }
    TPoint Button() {
        // The drop button's middle lies half a vertical scroll bar width in from the client's
        // right edge. The result is a screen point, as ClickAt expects.
        return At(C, C->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL) / 2, C->ClientHeight() / 2);
    }
    TPoint ListItem(int i) {
        TRect r = C->List().ItemRect(i);
        // Aims 10 pixels into the list, at the vertical middle of row i.
        return At(&C->List(), 10, (r.Top + r.Bottom) / 2);
    }
    // While the list sits in the popup window, this returns that window; it is null when the
    // parent is not a TPopupWindow, such as the combo itself in csSimple style.
    TPopupWindow* Popup() { return dynamic_cast<TPopupWindow*>(C->List().Parent()); }
};

} // namespace

// The order implemented, after the class library's combo box:
//   a choice (keys or mouse)     -> OnClick, OnSelect (or OnChange without OnSelect);
//   typing                       -> OnChange;
//   a choice that closes the list -> OnCloseUp first, then the choice;
//   Up/Down while open            -> each move is a choice at once; Enter only closes.
TEST_F(ComboEnv, NotificationOrderForKeysAndMouse) {
    // Each case starts from item 0, its own style, and only the handlers Listen attaches.
    struct Case {
        const char* Name;
        TComboBoxStyle Style;
        bool WithSelect;
        std::function<void(ComboEnv&)> Act;
        Strings Expected;
        int ItemIndex;
    };
    auto alt = TShiftState{TShiftStateFlag::ssAlt};
    const Case cases[] = {
        {"Down when closed",
         TComboBoxStyle::csDropDown,
         true,
         [](ComboEnv& e) { e.Key(VK_DOWN); },
         {"click:1", "select:1"},
         1},
        {"Up on the first item",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) { e.Key(VK_UP); },
         {},
         0},
        {"Down without OnSelect",
         TComboBoxStyle::csDropDown,
         false,
         [](ComboEnv& e) { e.Key(VK_DOWN); },
         {"click:1", "change"},
         1},
        {"Alt+Down, Down, Enter",
         TComboBoxStyle::csDropDownList,
         true,
         [alt](ComboEnv& e) {
             // Alt+Down opens the list. Down then chooses item 1 at once, giving click and select
             // while the list is open. Enter only closes it, so closeup comes last.
             e.Key(VK_DOWN, alt);
             e.Key(VK_DOWN);
             e.Key(VK_RETURN);
         },
         {"dropdown", "click:1", "select:1", "closeup"},
         1},
        {"F4 then Escape",
         TComboBoxStyle::csDropDown,
         true,
         [](ComboEnv& e) {
             e.Key(VK_F4);
             e.Key(VK_ESCAPE);
         },
         {"dropdown", "closeup"},
         0},
        {"button, then an item",
         TComboBoxStyle::csDropDown,
         true,
         [](ComboEnv& e) {
             // A click on an item closes the list first, so closeup comes before click:3 and
             // select:3.
             e.ClickAt(e.Button());
             e.ClickAt(e.ListItem(3));
         },
         {"dropdown", "closeup", "click:3", "select:3"},
         3},
        {"the same item again",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) {
             // Choosing the item that is already chosen still fires both click and select.
             e.ClickAt(e.Button());
             e.ClickAt(e.ListItem(0));
         },
         {"dropdown", "closeup", "click:0", "select:0"},
         0},
        {"hover then a press outside",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) {
             e.ClickAt(e.Button());
             // Hovering moves the list's highlight but not the combo's choice. The press outside
             // only closes the list, so the index stays 0.
             TInputManager::Get().MouseMove(e.ListItem(4));
             EXPECT_EQ(e.C->List().ItemIndex(), 4) << "the list follows the mouse";
             e.ClickAt(e.At(e.F, 250, 200));
         },
         {"dropdown", "closeup"},
         0},
        {"hover then Enter",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) {
             e.Key(VK_F4);
             // Enter takes the row under the mouse, here row 2.
             TInputManager::Get().MouseMove(e.ListItem(2));
             e.Key(VK_RETURN);
         },
         {"dropdown", "closeup", "click:2", "select:2"},
         2},
        {"typing",
         TComboBoxStyle::csDropDown,
         true,
         [](ComboEnv& e) { TInputManager::Get().Text(u"x"); },
         {"change"},
         -1},
        {"type-ahead",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) { TInputManager::Get().Text(u"d"); },
         {"click:3", "select:3"},
         3},
        {"wheel",
         TComboBoxStyle::csDropDownList,
         true,
         [](ComboEnv& e) { TInputManager::Get().MouseWheel(-WHEEL_DELTA, e.At(e.C, 5, 5)); },
         {"click:1", "select:1"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Listen sets OnSelect only when asked to, so it is cleared here so that no handler
        // carries over from an earlier case.
        C->OnSelect = nullptr;
        C->SetStyle(c.Style);
        C->SetItemIndex(0);
        // Keeps this case's first click far in time from the last click of the previous case.
        Clock.Advance(1000);
        Listen(c.WithSelect);
        c.Act(*this);
        EXPECT_EQ(Take(), c.Expected);
        EXPECT_EQ(C->ItemIndex(), c.ItemIndex);
        // Every case must end with the list closed.
        EXPECT_FALSE(C->DroppedDown());
        if (c.ItemIndex >= 0) {
            EXPECT_EQ(C->Text(), C->Items()[c.ItemIndex]);
        }
    }
}

TEST_F(ComboEnv, DropDownShowsDropDownCountRowsBelowTheCombo) {
    // This makes 10 items, with item 6 chosen and only 4 rows shown.
    for (int i = 0; i < 5; ++i) C->Items().Add(u"more");
    C->SetDropDownCount(4);
    C->SetItemIndex(6);
    C->SetDroppedDown(true);
    TPopupWindow* p = Popup();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(C->Perform(CB_GETDROPPEDSTATE), 1);
    int frame = p->FrameWidth();
    // The popup is 4 rows tall plus a frame above and below. It is as wide as the combo and sits
    // right under it.
    EXPECT_EQ(p->Height(), 4 * C->ItemHeight() + 2 * frame);
    EXPECT_EQ(p->Width(), C->Width());
    TPoint comboTopLeft = C->Parent()->ClientToScreen({C->Left(), C->Top()});
    EXPECT_EQ(p->Left(), comboTopLeft.X);
    EXPECT_EQ(p->Top(), comboTopLeft.Y + C->Height());
    EXPECT_EQ(C->List().VisibleRows(), 4);
    EXPECT_TRUE(C->List().ScrollBarVisible());
    // TopIndex must lie between 3 and 6, so that row 6 is one of the 4 rows shown.
    EXPECT_LE(C->List().TopIndex(), 6);
    EXPECT_GT(C->List().TopIndex() + 4, 6) << "the chosen item is in view";
    EXPECT_TRUE(C->Focused()) << "the list never takes the focus";
    C->Perform(CB_SHOWDROPDOWN, 0);
    EXPECT_FALSE(p->IsOpen());

    // Few items: as many rows as items; a wider DropDownWidth widens the list only.
    C->Items().Clear();
    C->Items().Add(u"one");
    C->Items().Add(u"two");
    // The dropped width of 200 is wider than the combo's 120.
    C->Perform(CB_SETDROPPEDWIDTH, 200);
    C->SetDroppedDown(true);
    EXPECT_EQ(p->Height(), 2 * C->ItemHeight() + 2 * frame);
    EXPECT_EQ(p->Width(), 200);
    EXPECT_EQ(C->Width(), 120);
    EXPECT_FALSE(C->List().ScrollBarVisible());
    C->SetDroppedDown(false);
}

TEST_F(ComboEnv, EditPartTypesSelectsAndUsesTheClipboard) {
    C->SetItemIndex(-1);
    auto& im = TInputManager::Get();
    // With no item chosen, typing goes into the edit part and the caret ends after the 11th
    // character.
    im.Text(u"hello world");
    EXPECT_EQ(C->Text(), u"hello world");
    EXPECT_EQ(C->SelStart(), 11);
    Key(VK_LEFT, {TShiftStateFlag::ssShift, TShiftStateFlag::ssCtrl}); // select the last word
    EXPECT_EQ(C->SelText(), u"world");
    std::uint32_t s = 0, e = 0;
    // The two pointers get the start and end, and the same pair comes back packed as a low and a
    // high word.
    EXPECT_EQ(C->Perform(CB_GETEDITSEL, WPARAM(&s), LPARAM(&e)), MakeLParam(6, 11));
    EXPECT_EQ(s, 6u);
    EXPECT_EQ(e, 11u);
    // Ctrl+X cuts the selected "world", leaving "hello " and the cut text on the clipboard.
    Key('X', {TShiftStateFlag::ssCtrl});
    EXPECT_EQ(C->Text(), u"hello ");
    EXPECT_EQ(Clipboard().AsText(), u"world");
    // Home then Ctrl+V pastes at position 0, and the caret ends after the 5 pasted characters.
    Key(VK_HOME);
    Key('V', {TShiftStateFlag::ssCtrl});
    EXPECT_EQ(C->Text(), u"worldhello ");
    EXPECT_EQ(C->SelStart(), 5);
    // The "\b" text acts as backspace and removes the 'd' before the caret, moving it to 4. Delete
    // then removes the 'h' after it.
    im.Text(u"\b");
    Key(VK_DELETE);
    EXPECT_EQ(C->Text(), u"worlello ");
    // The low word 2 and high word -1 select from position 2 to the end of the text.
    C->Perform(CB_SETEDITSEL, 0, MakeLParam(2, -1));
    EXPECT_EQ(C->SelText(), u"rlello ");
    // Ctrl+Insert copies the selection.
    Key(VK_INSERT, {TShiftStateFlag::ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), u"rlello ");

    // MaxLength limits typing and pasting, not text set by the program.
    C->SetText(u"");
    // Setting the limit returns 1 here; the list-only style has no edit part and returns CB_ERR.
    EXPECT_EQ(C->Perform(CB_LIMITTEXT, 4), 1);
    im.Text(u"abcdef");
    EXPECT_EQ(C->Text(), u"abcd");
    // The caret starts at 4. Two Lefts bring it to 2, and Shift+Left selects the 'b'. After
    // replacing that one character, "acd" leaves room for only the "x" of the clipboard text.
    Clipboard().SetAsText(u"xyz\r\nnext line");
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_LEFT, {TShiftStateFlag::ssShift});
    Key(VK_INSERT, {TShiftStateFlag::ssShift});
    EXPECT_EQ(C->Text(), u"axcd") << "the paste replaces the selection and stops at the limit";
    C->SetText(u"longer than four");
    EXPECT_EQ(C->Text(), u"longer than four");
}

// The two halves of a pair are one character to the keys, and a finished composition is
// typed text: one change for the whole of it.
TEST_F(ComboEnv, EditPartTakesPairsWholeAndCompositionsAsOneEdit) {
    C->SetItemIndex(-1);
    Listen();
    auto& im = TInputManager::Get();
    // U+1F600 is a surrogate pair, so the text holds 4 UTF-16 code units.
    im.Text(u"a\U0001F600b");
    ASSERT_EQ(C->Text().size(), 4u);
    // One Left steps over 'b', and Shift+Left then selects both halves of the pair as one
    // character.
    Key(VK_LEFT);
    Key(VK_LEFT, {TShiftStateFlag::ssShift});
    EXPECT_EQ(C->SelText(), u"\U0001F600");
    EXPECT_EQ(C->SelStart(), 1);
    // Right leaves the caret after the pair, and one backspace then removes the whole pair.
    Key(VK_RIGHT);
    im.Text(u"\b");
    EXPECT_EQ(C->Text(), u"ab");
    // Clears the events from the earlier typing, so only the composition is counted.
    Take();
    // The two composed characters go in at the caret (position 1), and the caret ends at 3.
    im.ImeResult(u"\u65E5\u672C");
    EXPECT_EQ(C->Text(), u"a\u65E5\u672Cb");
    EXPECT_EQ(C->SelStart(), 3);
    EXPECT_EQ(Take(), (Strings{"change"}));
}

TEST_F(ComboEnv, TypedTextFollowsItemsAndTheCaretFollowsTheText) {
    C->SetItemIndex(-1);
    auto& im = TInputManager::Get();
    // "Bet" names no item, so nothing is chosen. Adding "a" makes "Beta", which matches "beta".
    im.Text(u"Bet");
    EXPECT_EQ(C->ItemIndex(), -1);
    im.Text(u"a");
    EXPECT_EQ(C->ItemIndex(), 1) << "the text names an item (case-insensitively)";
    const TCaretState& caret = CaretState();
    EXPECT_EQ(caret.Owner, C->Handle());
    // This is the caret's x after "Beta". Home moves it back by the measured width of the text.
    int x4 = caret.Pos.X;
    Key(VK_HOME);
    EXPECT_EQ(x4 - caret.Pos.X, MeasureControlText(*C->Font(), u"Beta", DT_SINGLELINE | DT_NOPREFIX).cx);
    // Clicking the text puts the caret at the nearest character boundary.
    int wBe = MeasureControlText(*C->Font(), u"Be", DT_SINGLELINE | DT_NOPREFIX).cx;
    // The click is one pixel right of the "Be" boundary, so the nearest boundary is position 2.
    ClickAt(At(C, caret.Pos.X + wBe + 1, C->ClientHeight() / 2));
    EXPECT_EQ(C->SelStart(), 2);
    EXPECT_EQ(C->SelLength(), 0);
    // Moving the focus to another window takes the caret away from the combo.
    auto* other = new TTestWin(F, "other", F, Bounds(10, 200, 50, 20));
    other->SetFocus();
    EXPECT_EQ(CaretState().Owner, HWND(0)) << "the caret goes with the focus";
}

TEST_F(ComboEnv, SimpleStyleShowsItsListBelowTheEdit) {
    // Dropping down once moves the list into the popup. The test then checks that csSimple takes
    // it back.
    C->SetDroppedDown(true); // the list has lived in the popup before
    C->SetDroppedDown(false);
    C->SetStyle(TComboBoxStyle::csSimple);
    C->SetBounds(10, 10, 120, 100);
    Listen();
    TListBox& list = C->List();
    EXPECT_EQ(list.Parent(), C);
    EXPECT_TRUE(list.Showing());
    // The list starts below the field (field height plus 4) and fills the rest of the 100-pixel
    // control.
    EXPECT_EQ(list.Top(), C->Perform(CB_GETITEMHEIGHT, WPARAM(-1)) + 4);
    EXPECT_EQ(list.Height(), 100 - list.Top());
    // The click chooses 2 and Down chooses 3. F4 has no list to open in this style, so it adds no
    // events.
    ClickAt(ListItem(2));
    Key(VK_DOWN);
    Key(VK_F4);
    EXPECT_EQ(Take(), (Strings{"click:2", "select:2", "click:3", "select:3"}))
        << "no drop-down in this style";
    EXPECT_EQ(C->Text(), u"delta");
    EXPECT_TRUE(C->Focused());
}

TEST_F(ComboEnv, OwnerDrawVariableMeasuresAndDrawsFieldAndRows) {
    C->Items().Clear();
    C->SetStyle(TComboBoxStyle::csOwnerDrawVariable);
    C->OnMeasureItem = {&Ev, &TComboEvents::Measure};
    C->OnDrawItem = {&Ev, &TComboEvents::Draw};
    // types records the control type carried by each CN_MEASUREITEM. The wrapper then calls the
    // old procedure, so normal handling goes on.
    std::vector<UINT> types;
    TWndMethod old = C->WindowProc;
    C->WindowProc = [&types, old](TMessage& m) {
        if (m.Msg == CN_MEASUREITEM)
            types.push_back(reinterpret_cast<TMeasureItemStruct*>(m.LParam)->CtlType);
        old(m);
    };
    for (const char16_t* s : {u"a", u"b", u"c"}) C->Items().Add(s);
    // In the variable style, each Add measures just the item it adds.
    EXPECT_EQ(Take(), (Strings{"measure:0", "measure:1", "measure:2"}));
    EXPECT_EQ(types, (std::vector<UINT>{ODT_COMBOBOX, ODT_COMBOBOX, ODT_COMBOBOX}));
    // Item 2 is 12 + 4 * 2 = 20 high, as Measure gives it.
    EXPECT_EQ(C->Perform(CB_GETITEMHEIGHT, 2), 20);
    C->SetItemIndex(1);
    HBITMAP pic = CaptureControl(C);
    DeleteObject(pic);
    // The field draws only the chosen item 1, two pixels less than the field height, flagged as
    // edit and selected.
    EXPECT_EQ(Ev.Draws,
              (Strings{"1:" + std::to_string(C->Perform(CB_GETITEMHEIGHT, WPARAM(-1)) - 2) + "+edit+sel"}));
    Ev.Draws.clear();
    C->SetDroppedDown(true);
    // The rows are 12 + 16 + 20 = 48 high in total, plus the frames.
    EXPECT_EQ(Popup()->Height(), 12 + 16 + 20 + 2 * Popup()->FrameWidth());
    pic = CaptureControl(&C->List());
    DeleteObject(pic);
    EXPECT_EQ(Ev.Draws, (Strings{"0:12", "1:16+sel", "2:20"}));
    // Restored because the wrapper captures the local types vector by reference.
    C->WindowProc = old;
}

TEST_F(ComboEnv, ItemsDataSelectionAndTextSurviveRecreate) {
    TObject tag;
    // The object is attached to item 3, "delta".
    C->Items().PutObject(3, &tag);
    EXPECT_EQ(C->Perform(CB_SETCURSEL, 3), 3);
    C->SetSorted(true);
    HWND before = C->Handle();
    // A new handle must bring back the items, their objects, the choice, the text and the caret.
    C->RecreateWnd();
    EXPECT_NE(C->Handle(), before);
    EXPECT_EQ(C->Items().CommaText(), u"alpha,beta,charlie,delta,echo");
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(C->Text(), u"delta");
    EXPECT_EQ(C->Perform(CB_GETITEMDATA, 3), LRESULT(&tag));
    EXPECT_EQ(CaretState().Owner, C->Handle()) << "the focused edit gets its caret back";
    // In the sorted list "bravo" goes in at 2, which pushes "delta" to 4.
    EXPECT_EQ(C->Perform(CB_ADDSTRING, 0, LPARAM(u"bravo")), 2);
    EXPECT_EQ(C->ItemIndex(), 4) << "the choice follows its item";
    // The search matches a prefix regardless of case. A start of -1 searches from the top and
    // finds "beta"; a start of 1 searches after item 1 and finds "bravo".
    EXPECT_EQ(C->Perform(CB_FINDSTRING, WPARAM(-1), LPARAM(u"B")), 1);
    EXPECT_EQ(C->Perform(CB_FINDSTRING, 1, LPARAM(u"B")), 2);
    EXPECT_EQ(C->Perform(CB_SELECTSTRING, WPARAM(-1), LPARAM(u"ech")), 5);
    EXPECT_EQ(C->Text(), u"echo");
    // Index 9 is past the 6 items.
    EXPECT_EQ(C->Perform(CB_GETITEMDATA, 9), CB_ERR);
    String s;
    // Fills the String and returns its length, 5.
    EXPECT_EQ(C->Perform(CB_GETLBTEXT, 0, LPARAM(&s)), 5);
    EXPECT_EQ(s, u"alpha");
}

TEST_F(ComboEnv, DropDownListTextIsAlwaysAnItem) {
    C->SetStyle(TComboBoxStyle::csDropDownList);
    // In this style the text must name an item: it matches regardless of case and takes the item's
    // spelling, and unknown text clears the choice.
    C->SetText(u"CHARLIE");
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(C->Text(), u"charlie");
    C->SetText(u"zulu");
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->Text(), u"");
    EXPECT_EQ(C->Perform(CB_LIMITTEXT, 3), CB_ERR) << "no edit part";
}

TEST_F(ComboEnv, ClassicLookScreenshots) {
    C->SetStyle(TComboBoxStyle::csDropDownList);
    C->SetItemIndex(1);
    HBITMAP pic = CaptureControl(C);
    // The focused field of a list style is highlighted; the button sits at the right.
    auto pixel = [&](int x, int y) {
        const Byte* p = pic->Row(y) + 4 * x;
        return TColorRef(p[2] | (p[1] << 8) | (p[0] << 16));
    };
    // fieldRight is in the captured image's coordinates, 2 pixels of edge plus the client width up
    // to where the button starts.
    int edge = 2, fieldRight = edge + C->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL);
    // Four pixels left of the field's end, at mid height, is inside the highlighted field.
    EXPECT_EQ(pixel(fieldRight - 4, C->Height() / 2), ColorToRGB(clHighlight));
    // Two pixels into the button shows the button face.
    EXPECT_EQ(pixel(fieldRight + 2, edge + 2), ColorToRGB(clBtnFace));
    // Images are saved only when ZRK_SHOT_DIR is set.
    const char* dir = std::getenv("ZRK_SHOT_DIR");
    if (dir) SaveImage(pic, Utf8ToString(dir) + u"/combo.png");
    DeleteObject(pic);
    C->SetDroppedDown(true);
    if (dir) {
        TPoint o = C->ClientToScreen({0, 0});
        // A 160x160 area around the combo, large enough to include the open list.
        HBITMAP shot = CaptureScreen(Bounds(o.X - 10, o.Y - 10, 160, 160));
        SaveImage(shot, Utf8ToString(dir) + u"/combo-dropped.png");
        DeleteObject(shot);
    }
    C->SetDroppedDown(false);
}

TEST_F(ComboEnv, FieldAndListRowsFollowTheFont) {
    int before = C->Height();
    // The rows and the field both grow by the change in text height that the larger font brings.
    C->Font()->SetSize(16);
    int h = ControlTextHeight(*C->Font());
    EXPECT_EQ(C->ItemHeight(), h);
    EXPECT_EQ(C->Height(), before + h - ControlTextHeight()) << "one field high";
    C->SetDroppedDown(true);
    EXPECT_EQ(C->List().ItemHeight(), h);
    // All 5 items show as rows.
    EXPECT_EQ(Popup()->Height(), 5 * h + 2 * Popup()->FrameWidth());
    C->SetDroppedDown(false);
}

namespace {

// ComboScript has its own manual clock, a headless backend and a temporary folder named by process
// id. TearDown clears the hook and the main form, empties the queue, and only then detaches the
// backend and clock.
struct ComboScript : ::testing::Test {
    TManualClock Clock{0};
    THeadlessBackend Backend;
    std::filesystem::path Dir;
    void SetUp() override {
        SetClock(&Clock);
        SetBackend(&Backend);
        TInputManager::Get().Reset();
        Application().ResetTerminated();
        Dir = std::filesystem::temp_directory_path() / ("zrkcombo" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
        Log().clear();
    }
    void TearDown() override {
        Application().IdleHook = nullptr;
        Application().SetMainForm(nullptr);
        Application().ResetTerminated();
        TMsg m;
        // Emptying the queue before the backend is detached leaves no posted messages behind.
        while (PeekMessage(m)) {
        }
        SetBackend(nullptr);
        SetClock(nullptr);
        std::filesystem::remove_all(Dir);
    }
};

} // namespace

TEST_F(ComboScript, ScriptDropsChoosesAndTypesThroughTheHeadlessScreen) {
    TComboEvents ev;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(50, 60, 200, 150);
    auto* c = new TComboBox(form.get());
    c->SetStyle(TComboBoxStyle::csDropDownList);
    c->SetBounds(10, 10, 120, 0);
    c->SetParent(form.get());
    for (const char16_t* s : {u"alpha", u"beta", u"charlie", u"delta", u"echo"}) c->Items().Add(s);
    ev.Box = c;
    c->OnSelect = {&ev, &TComboEvents::Select};
    c->OnDropDown = {&ev, &TComboEvents::DropDown};
    c->OnCloseUp = {&ev, &TComboEvents::CloseUp};
    // Application().Run() below returns once the script's quit ends the application.
    Application().SetMainForm(form.get());
    form->Show();
    c->SetFocus();

    // Form client coordinates: the button at the combo's right end, the list below the
    // combo (one frame pixel, then rows of ItemHeight).
    int bx = 10 + c->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2, by = 10 + c->Height() / 2;
    // listTop is one frame pixel below the combo, with rows of ItemHeight after that.
    int row = c->ItemHeight(), listTop = 10 + c->Height() + 1;
    auto rowY = [&](int i) { return std::to_string(listTop + i * row + row / 2); };
    std::string button = std::to_string(bx) + " " + std::to_string(by);
    std::string shot = (Dir / "dropped.bmp").string();
    // The script first opens the list and picks row 2. After a wait, Alt+Down opens it, Down picks
    // 3 and Enter closes it. Typing e jumps to echo (4). The last button click opens the list for
    // the screenshot, and Escape closes it.
    std::string text = "click " + button + "\nclick 30 " + rowY(2) +
                       "\nwait 600\nkey Alt+Down\nkey Down\nkey Enter\n" + "type e\nclick " + button +
                       "\nscreenshot " + shot + "\nkey Escape\nquit\n";
    TScriptRunner script;
    script.Load(Utf8ToString(text), u"combo.txt");
    Application().IdleHook = [&] { return script.Step(); };
    Application().Run();
    ASSERT_FALSE(script.Failed());
    EXPECT_EQ(Log(), (Strings{"dropdown", "closeup", "select:2", "dropdown", "select:3", "closeup",
                              "select:4", "dropdown", "closeup"}));
    EXPECT_EQ(c->ItemIndex(), 4);
    EXPECT_FALSE(c->DroppedDown());

    // The screenshot shows the open list over the form, the chosen row highlighted.
    std::ifstream in(shot, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pic = ReadBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
    ASSERT_TRUE(pic);
    auto pixel = [&](int x, int y) {
        const Byte* p = pic->Row(y) + 4 * x;
        return TColorRef(p[2] | (p[1] << 8) | (p[0] << 16));
    };
    // Row 4 (echo, the current choice) is highlighted and row 3 is plain window colour. Past 5
    // rows comes the form.
    EXPECT_EQ(pixel(100, listTop + 4 * row + row / 2), ColorToRGB(clHighlight));
    EXPECT_EQ(pixel(100, listTop + 3 * row + row / 2), ColorToRGB(clWindow));
    EXPECT_EQ(pixel(100, listTop + 5 * row + 3), ColorToRGB(form->Color())) << "five rows, then the form";
}

TEST_F(ComboEnv, FreeingTheComboWhileItsListIsOpenIsSafe) {
    Listen();
    C->SetDroppedDown(true);
    TPopupWindow* p = Popup();
    ASSERT_TRUE(p && p->IsOpen());
    // The count covers every open popup, so 1 means only this combo's list is open.
    EXPECT_EQ(TPopupWindow::OpenCount(), 1);
    delete C;
    EXPECT_EQ(TPopupWindow::OpenCount(), 0);
    EXPECT_EQ(Take(), (Strings{"dropdown"})) << "no events from a combo box going away";
}

TEST_F(ComboEnv, OpenListKeepsEnterAndEscapeFromTheFormButTabMovesOn) {
    // The default button counts its clicks, showing whether Enter reached it.
    auto* ok = new TButton(F);
    ok->SetBounds(10, 200, 75, 25);
    ok->SetParent(F);
    ok->SetDefault(true);
    int okClicks = 0;
    struct TCount : TObject {
        int* N;
        void Clicked(TObject*) { ++*N; }
    } counter;
    counter.N = &okClicks;
    ok->OnClick = {&counter, &TCount::Clicked};
    C->SetFocus();
    Listen();
    Key(VK_F4);
    // Enter with the list open is used up by closing the list.
    Key(VK_RETURN);
    EXPECT_EQ(okClicks, 0) << "Enter closed the list";
    Key(VK_RETURN);
    EXPECT_EQ(okClicks, 1) << "with the list closed Enter reaches the default button";
    Key(VK_F4);
    // Tab with the list open closes the list and moves the focus on to the button.
    Key(VK_TAB);
    EXPECT_TRUE(ok->Focused());
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(Take(), (Strings{"dropdown", "closeup", "dropdown", "closeup"}));
}

TEST_F(ComboEnv, ListOpensAboveWhenTheScreenEndsBelow) {
    TRect screen = Backend().ScreenRect();
    // The 60-pixel form ends at the screen's bottom, leaving no room below the combo, so the
    // popup's bottom must meet the combo's top.
    F->SetBounds(100, screen.Bottom - 60, 300, 60);
    C->SetDroppedDown(true);
    TPoint top = C->Parent()->ClientToScreen({C->Left(), C->Top()});
    EXPECT_EQ(Popup()->Top() + Popup()->Height(), top.Y);
    C->SetDroppedDown(false);
}

TEST_F(ComboEnv, ItemAndFieldHeightsAreSetApart) {
    C->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    // Index 0 sets the row height, and the field follows at 18 + 4 until it is set on its own
    // through -1. Setting the field to 30 leaves the rows at 18, and a height of 0 is refused.
    EXPECT_EQ(C->Perform(CB_SETITEMHEIGHT, 0, 18), 0);
    EXPECT_EQ(C->Perform(CB_GETITEMHEIGHT, 0), 18);
    EXPECT_EQ(C->Perform(CB_GETITEMHEIGHT, WPARAM(-1)), 18 + 4) << "the field follows the rows";
    EXPECT_EQ(C->Perform(CB_SETITEMHEIGHT, WPARAM(-1), 30), 0);
    EXPECT_EQ(C->Perform(CB_GETITEMHEIGHT, WPARAM(-1)), 30);
    EXPECT_EQ(C->Height(), 30 + 4) << "one field and the client edge";
    EXPECT_EQ(C->Perform(CB_GETITEMHEIGHT, 0), 18);
    EXPECT_EQ(C->Perform(CB_SETITEMHEIGHT, 0, 0), CB_ERR);
}

TEST_F(ComboEnv, LongTextScrollsSoThatTheCaretStaysInTheField) {
    C->SetItemIndex(-1);
    // The text is too long for the field, so it scrolls and keeps the caret within 10 pixels of
    // the field's right end.
    TInputManager::Get().Text(u"a rather long line of text that cannot fit");
    int fieldRight = C->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_LE(CaretState().Pos.X, fieldRight);
    EXPECT_GT(CaretState().Pos.X, fieldRight - 10);
    Key(VK_HOME);
    EXPECT_EQ(CaretState().Pos.X, 2) << "back at the start the text scrolls back";
}
