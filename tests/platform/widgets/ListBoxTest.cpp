// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/backends/Screenshot.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/ScrollBars.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/ScrollBar.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Event handlers that write to the shared log.
struct TListEvents : TObject {
    // List that Click, Down and Scroll read ItemIndex and TopIndex from; it must be set before any
    // handler fires.
    TListBox* Box = nullptr;
    // Owner-draw calls in order, as "index@top", with "+sel" and "+focus" added for those states.
    std::vector<std::string> Draws;
    void Click(TObject*) { Log().push_back("click:" + std::to_string(Box->ItemIndex())); }
    void DblClick(TObject*) { Log().push_back("dblclick"); }
    // ssDouble marks the second press of a double click, which is logged as "down2:".
    void Down(TObject*, TMouseButton, TShiftState s, int, int) {
        Log().push_back(std::string(s.Contains(TShiftStateFlag::ssDouble) ? "down2:" : "down:") +
                        std::to_string(Box->ItemIndex()));
    }
    void Up(TObject*, TMouseButton, TShiftState, int, int) { Log().push_back("up"); }
    void Scroll(TObject*) { Log().push_back("scroll:" + std::to_string(Box->TopIndex())); }
    // Logs the height the list offers, then gives item i a height of 10 + 2*i, so item 0 is 10
    // pixels high and item 3 is 16.
    void Measure(TWinControl*, int index, int& h) {
        Log().push_back("measure:" + std::to_string(index) + ":" + std::to_string(h));
        h = 10 + 2 * index;
    }
    void Draw(TWinControl*, int index, const TRect& r, TOwnerDrawState s) {
        std::string e = std::to_string(index) + "@" + std::to_string(r.Top);
        if (s.Contains(TOwnerDrawStateFlag::odSelected)) e += "+sel";
        if (s.Contains(TOwnerDrawStateFlag::odFocused)) e += "+focus";
        Draws.push_back(e);
    }
};

struct ListBoxEnv : ControlEnv {
    TForm* F = nullptr;
    TListBox* L = nullptr;
    TListEvents Ev;
    int Row = 0;
    // Four full rows in the client area, a 2-pixel client edge around it.
    void SetUp() override {
        ControlEnv::SetUp();
        F = MakeForm();
        L = new TListBox(F);
        // Default row height, read before any font or style change; later sizes in these tests are
        // built from it.
        Row = L->ItemHeight();
        L->SetBounds(10, 10, 120, 4 * Row + 4);
        L->SetParent(F);
        Ev.Box = L;
        F->Show();
        L->SetFocus();
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
    }
    // Appends "Item 0" to "Item n-1". A second call starts again at 0, so Fill(3) and then
    // Fill(17) make 20 items with repeated names.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) L->Items().Add(u"Item " + IntToStr(i));
    }
    // Widens each ASCII digit to one String code unit.
    static String IntToStr(int i) {
        std::string s = std::to_string(i);
        return String(s.begin(), s.end());
    }
    // Presses or releases Shift, then Ctrl, for each flag set in s. It is called with true before
    // the action and with false after, so the modifiers bracket it.
    void Mods(TShiftState s, bool down) {
        auto& im = TInputManager::Get();
        for (auto [f, vk] :
             {std::pair{TShiftStateFlag::ssShift, VK_SHIFT}, {TShiftStateFlag::ssCtrl, VK_CONTROL}})
            if (s.Contains(f)) down ? (void)im.KeyDown(vk) : im.KeyUp(vk);
    }
    // Clicks 20 pixels in, at the vertical middle of the item's row. It does not advance the
    // clock, so two quick calls count as a double click.
    void ClickItem(int index, TShiftState s = {}) {
        TRect r = L->ItemRect(index);
        TPoint p = At(L, 20, (r.Top + r.Bottom) / 2);
        Mods(s, true);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
        Mods(s, false);
    }
    void Key(Word vk, TShiftState s = {}) {
        Mods(s, true);
        TInputManager::Get().KeyDown(vk);
        TInputManager::Get().KeyUp(vk);
        Mods(s, false);
    }
    // Indices of the selected items, in ascending order.
    std::vector<int> SelectedItems() const {
        std::vector<int> r;
        for (int i = 0; i < L->Count(); ++i)
            if (L->Selected(i)) r.push_back(i);
        return r;
    }
};

// One user step: "c3" click item 3, "s3" Shift+click, "k3" Ctrl+click, "ks3" Ctrl+Shift+click,
// or a key with optional "S-"/"C-" prefixes.
void Step(ListBoxEnv& e, const std::string& step) {
    static const std::pair<const char*, Word> keys[] = {
        {"Up", VK_UP},      {"Down", VK_DOWN}, {"Home", VK_HOME},  {"End", VK_END},
        {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT}, {"Space", VK_SPACE}};
    TShiftState s;
    std::string k = step;
    // "S-" is checked before "C-", so a step with both must write them as "S-C-".
    if (k.rfind("S-", 0) == 0) s.Include(TShiftStateFlag::ssShift), k = k.substr(2);
    if (k.rfind("C-", 0) == 0) s.Include(TShiftStateFlag::ssCtrl), k = k.substr(2);
    for (auto [name, vk] : keys)
        if (k == name) {
            e.Key(vk, s);
            return;
        }
    // Everything before the first digit is the modifier set: "ks5" gives Ctrl+Shift and item 5.
    // Every step that is not a key name must contain a digit.
    size_t digits = k.find_first_of("0123456789");
    std::string mod = k.substr(0, digits);
    if (mod.find('s') != std::string::npos) s.Include(TShiftStateFlag::ssShift);
    if (mod.find('k') != std::string::npos) s.Include(TShiftStateFlag::ssCtrl);
    // One second between clicks keeps them from ever pairing into a double click.
    e.Clock.Advance(1000); // no double clicks
    e.ClickItem(std::stoi(k.substr(digits)), s);
}

// Multi and Extended feed SetMultiSelect and SetExtendedSelect. Selected lists the expected items
// in ascending order, and ItemIndex is the expected focused item.
struct SelectionCase {
    const char* Name;
    bool Multi, Extended;
    std::vector<std::string> Steps;
    std::vector<int> Selected;
    int ItemIndex;
};

} // namespace

TEST_F(ListBoxEnv, SelectionModelsFollowClicksAndKeys) {
    // Expected selections follow the three desktop models (single: one item; multiple:
    // clicks and Space toggle, arrows move the focus only; extended: plain clicks and
    // arrows select one item and set the anchor, Shift selects anchor..item, Ctrl toggles
    // or moves the focus alone).
    const SelectionCase cases[] = {
        {"single click", false, false, {"c2"}, {2}, 2},
        {"single arrows", false, false, {"c2", "Down", "Down"}, {4}, 4},
        {"single shift click", false, false, {"c2", "s5"}, {5}, 5},
        {"single first key", false, false, {"Down"}, {0}, 0},
        {"single end", false, false, {"End", "Up"}, {6}, 6},
        {"single home", false, false, {"c3", "Home", "Down"}, {1}, 1},
        {"multiple toggles", true, false, {"c1", "c3", "c1"}, {3}, 1},
        {"multiple arrows and space", true, false, {"c1", "Down", "Down", "Space"}, {1, 3}, 3},
        {"extended shift range", true, true, {"c1", "s4"}, {1, 2, 3, 4}, 4},
        {"extended ctrl toggles", true, true, {"c1", "k3", "k5", "k1"}, {3, 5}, 1},
        {"extended ctrl sets anchor", true, true, {"c1", "k3", "s5"}, {3, 4, 5}, 5},
        {"extended ctrl shift adds range", true, true, {"c1", "k3", "ks5"}, {1, 3, 4, 5}, 5},
        {"extended shift arrows", true, true, {"c2", "S-Down", "S-Down"}, {2, 3, 4}, 4},
        {"extended shift back over anchor", true, true, {"c5", "S-Up", "S-Up", "Down"}, {4}, 4},
        {"extended ctrl arrows and space", true, true, {"c2", "C-Down", "C-Down", "C-Space"}, {2, 4}, 4},
        {"extended plain click clears", true, true, {"c1", "s3", "c6"}, {6}, 6},
    };
    // Eight rows fit, so no step in the cases scrolls the list.
    L->SetHeight(8 * Row + 4); // every item visible
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing first means that changing the selection model never starts from items left over
        // by the previous case.
        L->Clear();
        L->SetMultiSelect(c.Multi);
        L->SetExtendedSelect(c.Extended);
        Fill(8);
        for (const auto& s : c.Steps) Step(*this, s);
        EXPECT_EQ(SelectedItems(), c.Selected);
        EXPECT_EQ(L->ItemIndex(), c.ItemIndex);
        // SelCount is -1 in single selection and the number of selected items otherwise.
        EXPECT_EQ(L->SelCount(), c.Multi ? int(c.Selected.size()) : -1);
    }
}

TEST_F(ListBoxEnv, ClickNotifiesBetweenMouseDownAndUpAndRepeatsOnTheSameItem) {
    Fill(6);
    L->OnClick = {&Ev, &TListEvents::Click};
    L->OnDblClick = {&Ev, &TListEvents::DblClick};
    L->OnMouseDown = {&Ev, &TListEvents::Down};
    L->OnMouseUp = {&Ev, &TListEvents::Up};
    ClickItem(2);
    Clock.Advance(1000);
    ClickItem(2);
    EXPECT_EQ(Take(), (Strings{"down:2", "click:2", "up", "down:2", "click:2", "up"}))
        << "the selection changes before OnMouseDown, OnClick comes before OnMouseUp";
    Clock.Advance(1000);
    ClickItem(3);
    // The second press within the double-click time logs "dblclick" before "down2:3", and it
    // raises no OnClick.
    ClickItem(3); // within the double-click time
    EXPECT_EQ(Take(), (Strings{"down:3", "click:3", "up", "dblclick", "down2:3", "up"}));
    // Down moves from 3 to 4 and Home moves to 0, and each is reported. Up at the top changes
    // nothing and reports nothing. SetItemIndex and SetSelected report nothing, yet in single
    // selection SetSelected(1, true) moves ItemIndex to 1.
    Key(VK_DOWN);
    Key(VK_HOME);
    Key(VK_UP); // already at the top: nothing changes, nothing is reported
    L->SetItemIndex(5);
    L->SetSelected(1, true);
    EXPECT_EQ(Take(), (Strings{"click:4", "click:0"})) << "programmatic changes report nothing";
    EXPECT_EQ(L->ItemIndex(), 1);
}

// In multiple selection every navigation key raises OnClick, even Down on the last item, which
// moves nothing.
TEST_F(ListBoxEnv, MultipleSelectionReportsEveryNavigationKey) {
    L->SetMultiSelect(true);
    Fill(3);
    L->OnClick = {&Ev, &TListEvents::Click};
    Key(VK_END);
    Key(VK_DOWN); // no change, still reported
    EXPECT_EQ(Take(), (Strings{"click:2", "click:2"}));
}

TEST_F(ListBoxEnv, TypeAheadFindsPrefixesAndCyclesARepeatedLetter) {
    for (const char16_t* s : {u"apple", u"banana", u"Blueberry", u"cherry", u"bean"}) L->Items().Add(s);
    L->OnClick = {&Ev, &TListEvents::Click};
    auto& im = TInputManager::Get();
    // Letters typed without a 600 ms pause build one search. Repeating the same letter moves on to
    // the next item starting with it: banana, then Blueberry, then bean.
    im.Text(u"b");
    EXPECT_EQ(L->ItemIndex(), 1);
    im.Text(u"b"); // the same letter again moves to the next item starting with it
    EXPECT_EQ(L->ItemIndex(), 2);
    im.Text(u"b");
    EXPECT_EQ(L->ItemIndex(), 4);
    Clock.Advance(600); // a pause starts a new search
    im.Text(u"ch");
    EXPECT_EQ(L->ItemIndex(), 3);
    Clock.Advance(600);
    im.Text(u"bl");
    EXPECT_EQ(L->ItemIndex(), 2) << "case-insensitive prefix";
    Clock.Advance(600);
    im.Text(u"x");
    EXPECT_EQ(L->ItemIndex(), 2) << "no match leaves the selection";
    // Typing "bl" first finds the next item with a "b", then the one with "bl".
    EXPECT_EQ(Take(), (Strings{"click:1", "click:2", "click:4", "click:3", "click:4", "click:2"}));
}

// Adding each item measures it once, offering the ItemHeight of 9. With heights 10, 12, 14 and 16,
// the rows start at 0, 10, 22 and 36 and end at 52.
TEST_F(ListBoxEnv, OwnerDrawVariableMeasuresEachItemAndLaysOutRowsByHeight) {
    L->SetStyle(TListBoxStyle::lbOwnerDrawVariable);
    L->SetItemHeight(9);
    L->OnMeasureItem = {&Ev, &TListEvents::Measure};
    Fill(4);
    EXPECT_EQ(Take(), (Strings{"measure:0:9", "measure:1:9", "measure:2:9", "measure:3:9"}));
    L->SetBounds(10, 10, 120, 100);
    int top = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(L->ItemRect(i), Rect(0, top, L->ClientWidth(), top + 10 + 2 * i));
        EXPECT_EQ(L->ItemAtPos({5, top}, true), i);
        EXPECT_EQ(L->ItemAtPos({5, top + 9 + 2 * i}, true), i);
        EXPECT_EQ(L->Perform(LB_GETITEMHEIGHT, WPARAM(i)), 10 + 2 * i);
        top += 10 + 2 * i;
    }
    EXPECT_EQ(L->ItemAtPos({5, top}, true), -1) << "below the last item";
    // Without the second flag, a point below the last row gives Count (4) instead of -1.
    EXPECT_EQ(L->ItemAtPos({5, top}, false), 4);
    EXPECT_EQ(L->ItemAtPos({5, -1}, false), -1) << "outside the client area";
    EXPECT_EQ(L->ItemAtPos({L->ClientWidth(), 1}, false), -1);
    // LB_ITEMFROMPOINT packs the nearest item in the low word and an "outside" flag in the high
    // word. y = 55 lies below the rows, so it gives item 3 with the flag set, while y = 10 is
    // inside item 1.
    EXPECT_EQ(LRESULT(L->Perform(LB_ITEMFROMPOINT, 0, MakeLParam(5, top + 3))), MakeLParam(3, 1));
    EXPECT_EQ(LRESULT(L->Perform(LB_ITEMFROMPOINT, 0, MakeLParam(5, 10))), MakeLParam(1, 0));
}

TEST_F(ListBoxEnv, OwnerDrawPaintsVisibleRowsWithStateAndItemData) {
    L->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    L->SetItemHeight(12);
    TObject tag;
    Fill(8);
    L->Items().PutObject(1, &tag);
    L->SetItemIndex(1);
    L->SetTopIndex(1);
    L->OnDrawItem = {&Ev, &TListEvents::Draw};
    std::vector<TDrawItemStruct> payloads;
    TWndMethod old = L->WindowProc;
    // Wraps the window procedure to copy each CN_DRAWITEM payload before passing it on. It is
    // restored after CaptureControl forces a paint, because the lambda captures a local vector.
    L->WindowProc = [&payloads, old](TMessage& m) {
        if (m.Msg == CN_DRAWITEM) payloads.push_back(*reinterpret_cast<TDrawItemStruct*>(m.LParam));
        old(m);
    };
    HBITMAP pic = CaptureControl(L);
    DeleteObject(pic);
    L->WindowProc = old;
    // Client height 4 * Row with rows of 12: the rows from TopIndex that touch the client.
    int ch = L->ClientHeight();
    std::vector<std::string> expected;
    // Fixed rows of 12 from TopIndex 1: one row for each y below the client height, and only item
    // 1 is selected and focused.
    for (int i = 1, y = 0; i < 8 && y < ch; ++i, y += 12)
        expected.push_back(std::to_string(i) + "@" + std::to_string(y) + (i == 1 ? "+sel+focus" : ""));
    EXPECT_EQ(Ev.Draws, expected);
    ASSERT_FALSE(payloads.empty());
    EXPECT_EQ(payloads[0].CtlType, UINT(ODT_LISTBOX));
    EXPECT_EQ(payloads[0].ItemID, 1u);
    EXPECT_EQ(payloads[0].ItemState, UINT(ODS_SELECTED | ODS_FOCUS));
    // ItemData carries the object pointer that PutObject stored for item 1.
    EXPECT_EQ(payloads[0].ItemData, reinterpret_cast<std::uintptr_t>(&tag));
    EXPECT_EQ(payloads[0].Right - payloads[0].Left, L->ClientWidth());
}

TEST_F(ListBoxEnv, StandardRowsPaintTheSelectionInHighlightColours) {
    Fill(3);
    L->SetItemIndex(1);
    HBITMAP pic = CaptureControl(L);
    auto pixel = [&](int x, int y) {
        // Rows hold 4 bytes per pixel with blue first. The colour is rebuilt with red in the low
        // byte to compare against ColorToRGB.
        const Byte* p = pic->Row(y) + 4 * x;
        return TColorRef(p[2] | (p[1] << 8) | (p[0] << 16));
    };
    // Samples 6 pixels inside the client's right side, clear of the item text. The client edge
    // shifts client coordinates by 2 in the captured image.
    int edge = 2, x = edge + L->ClientWidth() - 6;
    EXPECT_EQ(pixel(x, edge + Row + Row / 2), ColorToRGB(clHighlight));
    EXPECT_EQ(pixel(x, edge + Row / 2), ColorToRGB(clWindow));
    EXPECT_EQ(pixel(x, edge + 3 * Row + 2), ColorToRGB(clWindow)) << "below the items";
    // The picture is saved only when ZRK_SHOT_DIR is set.
    if (const char* dir = std::getenv("ZRK_SHOT_DIR")) SaveImage(pic, Utf8ToString(dir) + u"/listbox.png");
    DeleteObject(pic);
}

TEST_F(ListBoxEnv, TopIndexScrollsByKeysWheelAndTheScrollBar) {
    L->OnScroll = {&Ev, &TListEvents::Scroll};
    Fill(3);
    EXPECT_FALSE(L->ScrollBarVisible());
    EXPECT_EQ(L->ClientWidth(), 120 - 4);
    // 20 items with 4 visible rows: the highest TopIndex is 20 - 4 = 16, and the bar appears and
    // takes its width from the client.
    Fill(17); // 20 items, 4 rows
    EXPECT_TRUE(L->ScrollBarVisible());
    EXPECT_EQ(L->ClientWidth(), 120 - 4 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(L->VisibleRows(), 4);
    Key(VK_END);
    EXPECT_EQ(L->TopIndex(), 16);
    Key(VK_HOME);
    // After Home, PgDn moves 3 rows to item 3, which is still in view. A second PgDn reaches 6,
    // scrolling so that rows 3 to 6 show. OnScroll logs only changes to TopIndex.
    Key(VK_NEXT); // a page is the visible rows less one
    EXPECT_EQ(L->ItemIndex(), 3);
    EXPECT_EQ(L->TopIndex(), 0);
    Key(VK_NEXT);
    EXPECT_EQ(L->ItemIndex(), 6);
    EXPECT_EQ(L->TopIndex(), 3);
    EXPECT_EQ(Take(), (Strings{"scroll:16", "scroll:0", "scroll:3"}));

    // One notch down scrolls three rows, from 3 to 6.
    TInputManager::Get().MouseWheel(-WHEEL_DELTA, At(L, 5, 5));
    EXPECT_EQ(L->TopIndex(), 6) << "three rows a notch";
    L->SetTopIndex(100);
    EXPECT_EQ(L->TopIndex(), 16) << "clamped so that the last page is full";
    EXPECT_EQ(L->Perform(LB_GETTOPINDEX), 16);

    // The bar lies right of the client area: arrows at its ends, the track between.
    int bx = L->ClientWidth() + 3, h = L->ClientHeight();
    auto press = [&](int y) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(L, bx, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(L, bx, y));
        Clock.Advance(1000);
    };
    press(2);
    EXPECT_EQ(L->TopIndex(), 15) << "up arrow";
    press(h - 2);
    EXPECT_EQ(L->TopIndex(), 16) << "down arrow";
    press(GetSystemMetrics(SM_CXVSCROLL) + 1);
    EXPECT_EQ(L->TopIndex(), 13) << "track above the thumb pages up";
    EXPECT_EQ(L->ItemIndex(), 6) << "the scroll bar leaves the selection alone";

    while (L->Count() > 2) L->Items().Delete(L->Count() - 1);
    EXPECT_EQ(L->TopIndex(), 0);
    EXPECT_FALSE(L->ScrollBarVisible());
}

TEST_F(ListBoxEnv, ItemsDataSelectionAndScrollSurviveRecreate) {
    L->SetMultiSelect(true);
    TObject a, b;
    Fill(10);
    L->Items().PutObject(2, &a);
    // LB_SETITEMDATA and PutObject write the same slot, so Objects(7) later returns &b.
    L->Perform(LB_SETITEMDATA, 7, LPARAM(&b));
    L->SetSelected(2, true);
    L->SetSelected(7, true);
    L->SetTopIndex(5);
    HWND before = L->Handle();
    // The new handle must get back the strings, the objects, the multiple selection and TopIndex.
    // Destroying the handle and then asking for a new one is checked as well.
    L->RecreateWnd();
    EXPECT_NE(L->Handle(), before);
    ASSERT_EQ(L->Count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(L->Items()[i], u"Item " + IntToStr(i));
    EXPECT_EQ(L->Items().Objects(2), &a);
    EXPECT_EQ(L->Perform(LB_GETITEMDATA, 7), LRESULT(&b));
    EXPECT_EQ(SelectedItems(), (std::vector<int>{2, 7}));
    EXPECT_EQ(L->TopIndex(), 5);
    L->DestroyHandle();
    L->HandleNeeded();
    EXPECT_EQ(L->Items().Objects(7), &b);
}

TEST_F(ListBoxEnv, ListMessagesAndIndexErrors) {
    L->SetSorted(true);
    // In a sorted list LB_ADDSTRING returns the insert position, compared without case. "apple"
    // goes before "pear" at 0, "Banana" goes between them at 1, and Items().Add sorts too, so
    // "cherry" lands at 2.
    EXPECT_EQ(L->Perform(LB_ADDSTRING, 0, LPARAM(u"pear")), 0);
    EXPECT_EQ(L->Perform(LB_ADDSTRING, 0, LPARAM(u"apple")), 0);
    EXPECT_EQ(L->Perform(LB_ADDSTRING, 0, LPARAM(u"Banana")), 1);
    EXPECT_EQ(L->Items().Add(u"cherry"), 2);
    EXPECT_EQ(L->Perform(LB_INSERTSTRING, WPARAM(-1), LPARAM(u"aardvark")), 4) << "insert does not sort";
    EXPECT_EQ(L->Perform(LB_GETCOUNT), 5);
    String s;
    // LB_GETTEXT returns the text length, 6 for "Banana", and LB_ERR for an index past the end.
    EXPECT_EQ(L->Perform(LB_GETTEXT, 1, LPARAM(&s)), 6);
    EXPECT_EQ(s, u"Banana");
    EXPECT_EQ(L->Perform(LB_GETTEXT, 5, LPARAM(&s)), LB_ERR);
    // After the inserts, item 3 is "pear", of length 4.
    EXPECT_EQ(L->Perform(LB_GETTEXTLEN, 3), 4);
    EXPECT_EQ(L->Perform(LB_SETCURSEL, 2), 2);
    EXPECT_EQ(L->Perform(LB_GETCURSEL), 2);
    // LB_GETSELCOUNT and LB_SETSEL are multiple-selection messages and fail in single selection.
    EXPECT_EQ(L->Perform(LB_GETSELCOUNT), LB_ERR) << "single selection";
    EXPECT_EQ(L->Perform(LB_SETSEL, 1, 0), LB_ERR);
    TRect r;
    EXPECT_EQ(L->Perform(LB_GETITEMRECT, 3, LPARAM(&r)), 1);
    EXPECT_EQ(r, Rect(0, 3 * Row, L->ClientWidth(), 4 * Row));
    EXPECT_EQ(L->Perform(LB_GETITEMRECT, 9, LPARAM(&r)), LB_ERR);
    EXPECT_EQ(L->Perform(LB_GETITEMDATA, 9), LB_ERR);
    EXPECT_EQ(L->Perform(LB_SETITEMDATA, WPARAM(-1), 5), LB_ERR);
    // Deleting "apple" returns the remaining count, 4. The selected "cherry" moves from 2 to 1.
    EXPECT_EQ(L->Perform(LB_DELETESTRING, 0), 4);
    EXPECT_EQ(L->Items()[0], u"Banana");
    EXPECT_EQ(L->ItemIndex(), 1) << "the selection follows its item";
    try {
        L->Items().Objects(9);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (9)");
    }
    EXPECT_THROW(L->Selected(-1), EListError);
    // After the delete Count is 4, so inserting at 6 is out of range.
    EXPECT_THROW(L->Items().Insert(6, u"x"), EListError);
    L->Perform(LB_RESETCONTENT);
    EXPECT_EQ(L->Count(), 0);
    EXPECT_EQ(L->ItemIndex(), -1);
}

TEST_F(ListBoxEnv, SortingExistingItemsKeepsTheSelectedItem) {
    // Selecting item 0 picks "delta"; sorting then moves it to index 3, and ItemIndex follows it.
    for (const char16_t* s : {u"delta", u"alpha", u"charlie", u"bravo"}) L->Items().Add(s);
    L->SetItemIndex(0); // delta
    L->SetSorted(true);
    EXPECT_EQ(L->Items().CommaText(), u"alpha,bravo,charlie,delta");
    EXPECT_EQ(L->ItemIndex(), 3);
}

TEST_F(ListBoxEnv, StandardRowsFollowTheFont) {
    Fill(3);
    L->Font()->SetSize(16);
    // Standard rows take the font's text height, so row 2 starts at 2h and y = h hits item 1.
    int h = ControlTextHeight(*L->Font());
    EXPECT_GT(h, Row);
    EXPECT_EQ(L->ItemHeight(), h);
    EXPECT_EQ(L->ItemRect(2).Top, 2 * h);
    EXPECT_EQ(L->ItemAtPos({5, h}, true), 1);
}

TEST_F(ListBoxEnv, DraggingMovesTheSelectionAndReportsOnceAtRelease) {
    Fill(6);
    L->SetHeight(6 * Row + 4);
    L->OnClick = {&Ev, &TListEvents::Click};
    L->OnMouseDown = {&Ev, &TListEvents::Down};
    auto& im = TInputManager::Get();
    // Point 20 pixels in, half a default row below the top of item i.
    auto at = [&](int i) { return At(L, 20, L->ItemRect(i).Top + Row / 2); };
    im.MouseButton(TMouseButton::mbLeft, true, at(1));
    im.MouseMove(at(2));
    im.MouseMove(at(4));
    EXPECT_EQ(L->ItemIndex(), 4) << "the selection follows the mouse";
    im.MouseButton(TMouseButton::mbLeft, false, at(4));
    // The selection follows the mouse while the button is held, and OnClick fires once at release
    // with the final item.
    EXPECT_EQ(Take(), (Strings{"down:1", "click:4"}));

    // Only MultiSelect is set here, since the drag is expected to select a range the way extended
    // selection does: pressing on 3 and dragging to 1 selects 1..3.
    L->SetMultiSelect(true); // extended: a drag selects the range from the anchor
    Clock.Advance(1000);
    im.MouseButton(TMouseButton::mbLeft, true, at(3));
    im.MouseMove(at(1));
    im.MouseButton(TMouseButton::mbLeft, false, at(1));
    EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ListBoxEnv, DraggingTheThumbScrollsToTheEnd) {
    Fill(20);
    auto& im = TInputManager::Get();
    // The arrow length is the bar width, halved when the client is too short for two full arrows.
    // The thumb starts right below the up arrow.
    int bx = L->ClientWidth() + 3, arrow = std::min(GetSystemMetrics(SM_CXVSCROLL), L->ClientHeight() / 2);
    im.MouseButton(TMouseButton::mbLeft, true, At(L, bx, arrow + 2)); // the thumb sits at the top
    // Dragging the thumb down to the top of the down arrow reaches the last page, TopIndex 16, and
    // leaves nothing selected.
    im.MouseMove(At(L, bx, L->ClientHeight() - arrow));
    im.MouseButton(TMouseButton::mbLeft, false, At(L, bx, L->ClientHeight() - arrow));
    EXPECT_EQ(L->TopIndex(), 16);
    EXPECT_EQ(L->ItemIndex(), -1);
}

TEST_F(ListBoxEnv, HeldScrollArrowRepeatsAfterAPauseUntilReleased) {
    Fill(20);
    auto& im = TInputManager::Get();
    TPoint down = At(L, L->ClientWidth() + 3, L->ClientHeight() - 2);
    // ProcessMessages lets the repeat timer fire for the time just advanced.
    auto wait = [&](int ms) {
        Clock.Advance(ms);
        Application().ProcessMessages();
    };
    im.MouseButton(TMouseButton::mbLeft, true, down);
    // The press scrolls one row at once, then repeats after 250 ms and every 50 ms after that: 1
    // at 200 ms, 2 at 250 ms, and 5 after three more steps.
    EXPECT_EQ(L->TopIndex(), 1);
    wait(200);
    EXPECT_EQ(L->TopIndex(), 1) << "still in the first pause (250 ms)";
    wait(50);
    EXPECT_EQ(L->TopIndex(), 2);
    for (int i = 0; i < 3; ++i) wait(50);
    EXPECT_EQ(L->TopIndex(), 5) << "then every 50 ms";
    im.MouseButton(TMouseButton::mbLeft, false, down);
    wait(500);
    EXPECT_EQ(L->TopIndex(), 5);
}

// The search starts at the item after Start and wraps round the list. Start -1 or 99 searches from
// item 0, and Start 4 with "apple" wraps back to 0. LB_FINDSTRING matches a prefix and
// LB_FINDSTRINGEXACT the whole text, both without case.
TEST_F(ListBoxEnv, FindStringMessagesSearchFromTheItemAfterTheStartRoundTheList) {
    for (const char16_t* s : {u"apple", u"Banana", u"band", u"cherry", u"apple pie"}) L->Items().Add(s);
    struct Case {
        UINT Msg;
        int Start;
        const char16_t* Text;
        LRESULT Found;
    } cases[] = {
        {LB_FINDSTRING, -1, u"ban", 1},
        {LB_FINDSTRING, 1, u"ban", 2},
        {LB_FINDSTRING, 2, u"BAN", 1},
        {LB_FINDSTRING, 0, u"apple", 4},
        {LB_FINDSTRING, 4, u"apple", 0},
        {LB_FINDSTRING, 99, u"cher", 3},
        {LB_FINDSTRING, -1, u"x", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, u"BAND", 2},
        {LB_FINDSTRINGEXACT, -1, u"ban", LB_ERR},
        {LB_FINDSTRINGEXACT, 0, u"Apple", 0},
        {LB_FINDSTRINGEXACT, 1, u"apple pie", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(L->Perform(c.Msg, WPARAM(std::intptr_t(c.Start)), LPARAM(c.Text)), c.Found)
            << (c.Msg == LB_FINDSTRING ? "prefix " : "exact ") << c.Start << " " << StringToUtf8(c.Text);
}

TEST_F(ListBoxEnv, RangeAndCaretMessages) {
    Fill(20); // four rows in view
    // lParam packs the low and high indices of the range and wParam says select or deselect. The
    // message fails in single selection.
    EXPECT_EQ(L->Perform(LB_SELITEMRANGE, 1, MakeLParam(1, 3)), LB_ERR) << "single selection";
    L->SetMultiSelect(true);
    EXPECT_EQ(L->Perform(LB_SELITEMRANGE, 1, MakeLParam(1, 3)), 0);
    EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(L->Perform(LB_SELITEMRANGE, 0, MakeLParam(3, 2)), 0) << "either order";
    EXPECT_EQ(SelectedItems(), (std::vector<int>{1}));
    // A range that runs past the end is cut at item 19, while one that starts at Count (20) fails.
    EXPECT_EQ(L->Perform(LB_SELITEMRANGE, 1, MakeLParam(18, 40)), 0) << "cut at the last item";
    EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 18, 19}));
    EXPECT_EQ(L->Perform(LB_SELITEMRANGE, 1, MakeLParam(20, 25)), LB_ERR);

    // With lParam 0, the list scrolls until item 10 is the last row in view, rows 7 to 10. An
    // out-of-range index fails and leaves the caret where it was.
    EXPECT_EQ(L->Perform(LB_SETCARETINDEX, 10, 0), 0);
    EXPECT_EQ(L->Perform(LB_GETCARETINDEX), 10);
    EXPECT_EQ(L->TopIndex(), 7) << "scrolled until the item is the last one in view";
    EXPECT_EQ(L->Perform(LB_SETCARETINDEX, 20, 0), LB_ERR);
    EXPECT_EQ(L->Perform(LB_GETCARETINDEX), 10);
    // With lParam 1, item 8 is already in view and nothing scrolls. Item 2 lies above the view, so
    // it becomes the top row.
    EXPECT_EQ(L->Perform(LB_SETCARETINDEX, 8, 1), 0);
    EXPECT_EQ(L->TopIndex(), 7) << "already in view";
    EXPECT_EQ(L->Perform(LB_SETCARETINDEX, 2, 1), 0);
    EXPECT_EQ(L->TopIndex(), 2);
    EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 18, 19})) << "the caret leaves the selection alone";
}

// One item in a client area 116 wide: rows of 300 pixels scroll across under a horizontal
// bar (arrows 17 wide, a track 17..99 with a thumb of round(82 * 116 / 300) = 32).
TEST_F(ListBoxEnv, HorizontalExtentScrollsTheRowsAcross) {
    Fill(1);
    int ch = L->ClientHeight();
    // An extent of 300, wider than the 116-pixel client, adds the horizontal bar, which takes 17
    // pixels from the client height. Every row becomes 300 wide.
    EXPECT_EQ(L->Perform(LB_SETHORIZONTALEXTENT, 300), 0);
    EXPECT_EQ(L->Perform(LB_GETHORIZONTALEXTENT), 300);
    EXPECT_NE(L->WindowStyle() & WS_HSCROLL, 0u);
    EXPECT_EQ(L->ClientHeight(), ch - 17);
    EXPECT_EQ(L->ItemRect(0), Rect(0, 0, 300, Row));
    auto press = [&](int x) {
        // The press lands 5 pixels below the client area, inside the horizontal bar.
        TPoint p = At(L, x, L->ClientHeight() + 5);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, p);
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, p);
        Clock.Advance(1000);
    };
    press(80); // right of the thumb (17..49): a page, the client width
    EXPECT_EQ(L->HorzPosition(), 116);
    EXPECT_EQ(L->ItemRect(0), Rect(-116, 0, 184, Row));
    press(95); // the rest: 300 - 116 = 184 at most
    EXPECT_EQ(L->HorzPosition(), 184);
    press(5); // the left arrow: a step back
    EXPECT_LT(L->HorzPosition(), 184);
    EXPECT_EQ(L->ItemIndex(), -1) << "the bar leaves the selection alone";

    // A scroll width of 0 removes the bar and gives rows the client width again.
    L->SetScrollWidth(0);
    EXPECT_EQ(L->WindowStyle() & WS_HSCROLL, 0u);
    EXPECT_EQ(L->ClientHeight(), ch);
    EXPECT_EQ(L->ItemRect(0), Rect(0, 0, 116, Row));
}

namespace {
// A list whose style keeps the vertical bar, disabled, while everything fits.
class TKeptBarList : public TListBox {
public:
    using TListBox::TListBox;

protected:
    // Adds LBS_DISABLENOSCROLL on top of the base list's creation style.
    void CreateParams(TCreateParams& p) override {
        TListBox::CreateParams(p);
        p.Style |= LBS_DISABLENOSCROLL;
    }
};
} // namespace

TEST_F(ListBoxEnv, DisableNoScrollKeepsTheBarDisabledWhileEverythingFits) {
    auto* k = new TKeptBarList(F);
    k->SetBounds(150, 10, 120, 4 * Row + 4);
    k->SetParent(F);
    k->HandleNeeded();
    // Even with a single item, the bar shows with both arrows disabled and takes 17 pixels of
    // width, so pressing its down arrow does not scroll.
    k->Items().Add(u"one");
    EXPECT_TRUE(k->ScrollBarVisible());
    EXPECT_EQ(k->ClientWidth(), 116 - 17);
    EXPECT_EQ(k->WindowScrollBars().State(SB_VERT).DisabledArrows(), UINT(ESB_DISABLE_BOTH));
    TPoint down = At(k, k->ClientWidth() + 3, k->ClientHeight() - 2);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, down);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, down);
    EXPECT_EQ(k->TopIndex(), 0);
    for (int i = 0; i < 9; ++i) k->Items().Add(u"more");
    EXPECT_EQ(k->WindowScrollBars().State(SB_VERT).DisabledArrows(), UINT(ESB_ENABLE_BOTH));
    // The clock moves past the double-click time so that the second press counts as a new single
    // press.
    Clock.Advance(1000);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, down);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, down);
    EXPECT_EQ(k->TopIndex(), 1);
    EXPECT_FALSE(L->ScrollBarVisible()) << "a list without the style hides its bar";
}

// No scroll-bar control exists in this program, yet the bars of windows and lists are drawn
// through the style engine's hook from the start.
TEST(ListBoxTheme, WindowBarsAreThemedLikeTheScrollBarControl) {
    // Compares function pointers: the scroll-bar theme hook already points at the styled drawing
    // routine.
    EXPECT_EQ(ScrollBarThemeProc(), &DrawStyledScrollBarPart);
}

TEST_F(ListBoxEnv, BorderStyleSetsTheClientEdge) {
    EXPECT_NE(L->WindowExStyle() & WS_EX_CLIENTEDGE, 0u);
    // bsNone removes the client edge, so the client area covers the whole 120 by 4*Row+4 window
    // and rows span all of it.
    L->SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(L->WindowExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(L->ClientRect(), Rect(0, 0, 120, 4 * Row + 4));
    Fill(2);
    EXPECT_EQ(L->ItemRect(1), Rect(0, Row, 120, 2 * Row)) << "rows span the whole width";
}

namespace {
struct TRedBackground : TObject {
    int Calls = 0;
    // Paints the given rect red with a temporary brush, deletes the brush, and marks the request
    // as handled.
    void Fill(TObject*, HDC dc, const TRect& r, bool& handled) {
        ++Calls;
        HBRUSH b = CreateSolidBrush(clRed);
        FillRect(dc, r, b);
        DeleteObject(b);
        handled = true;
    }
};
} // namespace

TEST_F(ListBoxEnv, BackgroundHookFillsWhatNoRowCovers) {
    TRedBackground red;
    L->OnFillBackground = {&red, &TRedBackground::Fill};
    Fill(2);
    HBITMAP pic = CaptureControl(L);
    auto pixel = [&](int x, int y) {
        const Byte* p = pic->Row(y) + 4 * x;
        return TColorRef(p[2] | (p[1] << 8) | (p[0] << 16));
    };
    // With 2 rows, y = 2 + 3*Row lies below them and is red, while a pixel inside row 0 keeps
    // clWindow.
    EXPECT_EQ(pixel(60, 2 + 3 * Row), ColorToRGB(clRed)) << "under the rows";
    EXPECT_EQ(pixel(L->ClientWidth() - 3, 2 + Row / 2), ColorToRGB(clWindow))
        << "rows paint their own background";
    EXPECT_GT(red.Calls, 0);
    DeleteObject(pic);
}
