// SPDX-License-Identifier: MIT
#include "lists/ListsTestEnv.h"

#include "lists/ZRKCustomCheckListBox.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <cstdint>
#include <limits>

using namespace zrk;
using namespace zrk::test;

namespace {

// Counts OnClickCheck notices, so each test can tell user toggles, which are expected to notify,
// from writes by the program, which are expected not to.
struct TCheckEvents : TObject {
    int Clicks = 0;
    void ClickCheck(TObject*) { ++Clicks; }
};

// Each test gets a fresh check list box on the form with theming off, so painted pixels can be
// compared with plain system colours. It is shown and focused so typed keys reach it and the focus
// rectangle is drawn.
struct CheckListEnv : ListsEnv {
    TZRKCheckListBox* L = nullptr;
    TCheckEvents Ev;
    void SetUp() override {
        ListsEnv::SetUp();
        L = new TZRKCheckListBox(F);
        L->SetParentThemeMode(false);
        L->SetThemeMode(TZRKThemeMode::ttmNone);
        // The height 8 * 16 + 4 = 132 fits eight 16-pixel rows inside a 2-pixel edge on each side,
        // which is where the pixel checks get their 2 and 16 offsets.
        L->SetBounds(10, 10, 150, 8 * 16 + 4);
        L->SetParent(F);
        // Every test counts against this one handler, so tests that reuse the control between
        // cases reset Ev.Clicks themselves.
        L->OnClickCheck = {&Ev, &TCheckEvents::ClickCheck};
        F->Show();
        L->SetFocus();
    }
    void Fill(int n) {
        // Appends after any existing items, so callers Clear first when they need indexes to start
        // at 0.
        for (int i = 0; i < n; ++i) L->Items().Add(u"Item " + Num(i));
    }
    // Returns the checked indexes in ascending order, and an empty vector when none are checked,
    // so a whole list state compares in one EXPECT_EQ.
    std::vector<int> CheckedItems() const {
        std::vector<int> r;
        for (int i = 0; i < L->Count(); ++i)
            if (L->Checked(i)) r.push_back(i);
        return r;
    }
    // A click at x pixels from the item's left edge.
    void ClickAt(int index, int x) {
        Clock.Advance(1000); // never a double click
        // The click lands at the vertical middle of the row, and x is measured from the item
        // rectangle's left edge, not the control's.
        TRect r = L->ItemRect(index);
        Click(L, r.Left + x, (r.Top + r.Bottom) / 2);
    }
    // x = 7 falls inside the 15-pixel button area (columns 0..14) when the list reads left to
    // right.
    void ClickButton(int index) { ClickAt(index, 7); }
};

} // namespace

// The button area is the check width plus two plus the gap: 13 + 2 + 0 = 15, and with a gap of 4
// it is 19. The gap is set back to 0 so the pixel columns below match a 15-pixel area.
TEST_F(CheckListEnv, ButtonAreaIsTheCheckWidthPlusTwoAndTheGap) {
    EXPECT_EQ(ZRKApplication()->CheckDefWidth(), 13) << "the system check mark";
    EXPECT_EQ(L->ButtonAreaWidth(), 15);
    L->SetBtnGap(4);
    EXPECT_EQ(L->ButtonAreaWidth(), 19);
    L->SetBtnGap(0);
    // The selection fill and the focus rectangle start right of the button area.
    Fill(3);
    L->SetItemIndex(1);
    Picture pic(L);
    // y is the middle of item 1: the 2-pixel edge, one 16-pixel row, then half a row (8).
    int edge = 2, y = edge + 16 + 8;
    // Columns edge+0 to edge+14 are the button area and keep the window colour. The focus line is
    // drawn at edge+15 and the highlight fill starts at edge+16.
    EXPECT_EQ(pic.At(edge + 1, y), ColorToRGB(clWindow)) << "left of the check in the button area";
    EXPECT_EQ(pic.At(edge + 14, y), ColorToRGB(clWindow)) << "last column of the button area";
    EXPECT_EQ(pic.At(edge + 16, y), ColorToRGB(clHighlight)) << "first column after the focus line";
    EXPECT_NE(pic.At(edge + 15, y), ColorToRGB(clWindow)) << "the focus rectangle's left side";
    pic.Save("checklist-selection");
}

// Read right to left, the button area sits at the item's right end: a press there toggles,
// one at the left end only selects, and the selection ends left of the buttons.
TEST_F(CheckListEnv, RightToLeftPutsTheButtonsAtTheRightEnd) {
    Fill(3);
    L->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // The rectangle is read after the direction change, and its Width() sets the right-end click
    // position below.
    const TRect r = L->ItemRect(1);
    // Seven pixels from the left end now hits the caption, so the item is selected but not
    // toggled.
    ClickAt(1, 7);
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_FALSE(L->Checked(1)) << "the left end holds the caption";
    // r.Width() - 7 is seven pixels in from the right end, inside the button area.
    ClickAt(1, r.Width() - 7);
    EXPECT_TRUE(L->Checked(1)) << "the right end holds the button";
    // Only the right-end click counts: the caption click gave no notice.
    EXPECT_EQ(Ev.Clicks, 1);
    Picture pic(L);
    const int edge = 2, y = edge + r.Top + 8;
    // The 15 columns from r.Right - 15 to r.Right - 1 stay the window colour. The highlight lies
    // left of them and reaches the left edge at edge + 1.
    EXPECT_EQ(pic.At(edge + r.Right - 1, y), ColorToRGB(clWindow)) << "last column of the button area";
    EXPECT_EQ(pic.At(edge + r.Right - 15, y), ColorToRGB(clWindow)) << "first column of the button area";
    EXPECT_EQ(pic.At(edge + r.Right - 17, y), ColorToRGB(clHighlight)) << "inside the focus line";
    EXPECT_EQ(pic.At(edge + 1, y), ColorToRGB(clHighlight)) << "the selection starts at the left";
    pic.Save("checklist-rtl");
}

TEST_F(CheckListEnv, ValueRoundTripsInEveryMode) {
    // all has every bit set. top has only bit 63 set, so it is negative, and with 66 items it
    // checks only item 63.
    constexpr Int64 all = -1, top = std::numeric_limits<Int64>::min();
    struct Case {
        const char* Name;
        TZRKButtonListMode Mode;
        int Items;
        Int64 Write;
        std::vector<int> Checked;
        Int64 Read;
    } cases[] = {
        {"bits 0 and 2", TZRKButtonListMode::blCheckBox, 8, 5, {0, 2}, 5},
        {"no bits", TZRKButtonListMode::blCheckBox, 4, 0, {}, 0},
        {"bit beyond the items", TZRKButtonListMode::blCheckBox, 3, 9, {0}, 1},
        {"bit 63 only", TZRKButtonListMode::blCheckBox, 66, top, {63}, top},
        {"radio index", TZRKButtonListMode::blRadioButton, 5, 3, {3}, 3},
        {"radio none", TZRKButtonListMode::blRadioButton, 5, -1, {}, -1},
        {"radio out of range", TZRKButtonListMode::blRadioButton, 5, 7, {}, -1},
        {"three states ignore the value", TZRKButtonListMode::blCheckBox3State, 4, 6, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        L->Clear();
        Fill(c.Items);
        L->SetBtnMode(c.Mode);
        // Because the odd items start checked, each case also proves that SetValue unchecks items
        // whose bit is clear; for example, "no bits" starts with items 1 and 3 checked.
        for (int i = 0; i < c.Items; ++i) L->SetChecked(i, i % 2 == 1); // something to overwrite
        L->SetValue(c.Write);
        EXPECT_EQ(CheckedItems(), c.Checked);
        EXPECT_EQ(L->Value(), c.Read);
    }
    // Every bit set: the first 64 items checked, the ones after them unchecked.
    L->Clear();
    L->SetBtnMode(TZRKButtonListMode::blCheckBox);
    Fill(70);
    // Items 64 to 69 are checked first. No bit covers them, so writing -1 must uncheck them, while
    // Value still reads -1 from the 64 checked items.
    for (int i = 64; i < 70; ++i) L->SetChecked(i, true);
    L->SetValue(all);
    std::vector<int> first64;
    for (int i = 0; i < 64; ++i) first64.push_back(i);
    EXPECT_EQ(CheckedItems(), first64);
    EXPECT_EQ(L->Value(), all);
}

TEST_F(CheckListEnv, SwitchingModesKeepsWhatTheNewModeCanShow) {
    Fill(5);
    L->SetChecked(1, true);
    L->SetChecked(3, true);
    // Items 1 and 3 checked give 2 + 8 = 10.
    EXPECT_EQ(L->Value(), 10);
    // Radio mode keeps only the first checked item, 1, and its Value becomes that index rather
    // than a mask.
    L->SetBtnMode(TZRKButtonListMode::blRadioButton);
    EXPECT_EQ(CheckedItems(), (std::vector<int>{1}));
    EXPECT_EQ(L->Value(), 1);
    L->SetBtnMode(TZRKButtonListMode::blCheckBox);
    // Back in check-box mode, the one checked item 1 gives bit 1, which is 2.
    EXPECT_EQ(L->Value(), 2);
    L->SetBtnMode(TZRKButtonListMode::blCheckBox3State);
    // Switching to three states clears every check, including item 1.
    EXPECT_EQ(CheckedItems(), (std::vector<int>{}));
    EXPECT_EQ(L->State(1), TCheckBoxState::cbUnchecked);
}

TEST_F(CheckListEnv, UserTogglesFollowTheModeAndTheFlags) {
    using S = TCheckBoxState;
    struct Case {
        const char* Name;
        TZRKButtonListMode Mode;
        bool AllowUnselect, ReadOnly, SelectByClick, Disabled;
        // x = 7 and x = 14 fall inside the 15-pixel button area, and x = 15 and x = 60 fall on the
        // caption side. This is why "caption click selects only" toggles once and notifies once.
        std::vector<int> ClickX; // clicks on item 2, x from the item's left
        std::vector<S> States;   // item 2 after each click
        int Clicks;              // OnClickCheck calls
    } cases[] = {
        {"check box",
         TZRKButtonListMode::blCheckBox,
         false,
         false,
         false,
         false,
         {7, 7},
         {S::cbChecked, S::cbUnchecked},
         2},
        {"three states cycle",
         TZRKButtonListMode::blCheckBox3State,
         false,
         false,
         false,
         false,
         {7, 7, 7},
         {S::cbGrayed, S::cbChecked, S::cbUnchecked},
         3},
        {"radio stays checked",
         TZRKButtonListMode::blRadioButton,
         false,
         false,
         false,
         false,
         {7, 7},
         {S::cbChecked, S::cbChecked},
         2},
        {"radio may unselect",
         TZRKButtonListMode::blRadioButton,
         true,
         false,
         false,
         false,
         {7, 7},
         {S::cbChecked, S::cbUnchecked},
         2},
        {"read only",
         TZRKButtonListMode::blCheckBox,
         false,
         true,
         false,
         false,
         {7, 60},
         {S::cbUnchecked, S::cbUnchecked},
         0},
        {"caption click selects only",
         TZRKButtonListMode::blCheckBox,
         false,
         false,
         false,
         false,
         {14, 15, 60},
         {S::cbChecked, S::cbChecked, S::cbChecked},
         1},
        {"select by click",
         TZRKButtonListMode::blCheckBox,
         false,
         false,
         true,
         false,
         {60},
         {S::cbChecked},
         1},
        {"disabled item",
         TZRKButtonListMode::blCheckBox,
         false,
         false,
         true,
         true,
         {7, 60},
         {S::cbUnchecked, S::cbUnchecked},
         0},
    };
    // Each case rebuilds five items and sets every flag, so no state carries over from the
    // previous case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        L->Clear();
        Fill(5);
        L->SetBtnMode(c.Mode);
        L->SetBtnAllowUnselect(c.AllowUnselect);
        L->SetReadOnly(c.ReadOnly);
        L->SetSelectByClick(c.SelectByClick);
        L->SetItemEnabled(2, !c.Disabled);
        // Radio cases start with item 4 checked, so the check below can show that a click on item
        // 2 unchecked it.
        if (c.Mode == TZRKButtonListMode::blRadioButton) L->SetChecked(4, true);
        Ev.Clicks = 0;
        for (size_t k = 0; k < c.ClickX.size(); ++k) {
            ClickAt(2, c.ClickX[k]);
            // Three states cycle unchecked, grayed, checked, unchecked. A radio button stays
            // checked unless AllowUnselect is set. Read-only and disabled items never change, and
            // with SelectByClick a caption click also toggles.
            EXPECT_EQ(L->State(2), c.States[k]) << "after click " << k;
        }
        // The item is selected even when read-only or disabled blocks the toggle.
        EXPECT_EQ(L->ItemIndex(), 2) << "every click selects the item";
        EXPECT_EQ(Ev.Clicks, c.Clicks);
        if (c.Mode == TZRKButtonListMode::blRadioButton) {
            EXPECT_FALSE(L->Checked(4)) << "a radio click unchecks the others";
            // The radio Value is the checked index: 2 while item 2 is checked, and -1 after it is
            // unselected.
            EXPECT_EQ(L->Value(), c.States.back() == S::cbChecked ? 2 : -1);
        }
    }
}

TEST_F(CheckListEnv, SpaceTogglesTheSelectedItemUnlessReadOnlyOrDisabled) {
    Fill(4);
    L->SetItemIndex(1);
    // Space acts on the selected item, 1, and notifies like a click.
    Type(" ");
    EXPECT_EQ(CheckedItems(), (std::vector<int>{1}));
    EXPECT_EQ(Ev.Clicks, 1);
    L->SetReadOnly(true);
    Type(" ");
    EXPECT_EQ(CheckedItems(), (std::vector<int>{1}));
    L->SetReadOnly(false);
    L->SetItemEnabled(1, false);
    Type(" ");
    EXPECT_EQ(CheckedItems(), (std::vector<int>{1}));
    EXPECT_EQ(Ev.Clicks, 1);
    // The program may write a disabled item.
    L->SetChecked(1, false); // the program may still write a disabled item
    EXPECT_EQ(CheckedItems(), (std::vector<int>{}));
    EXPECT_EQ(Ev.Clicks, 1) << "no notice for changes by the program";
}

TEST_F(CheckListEnv, ItemRecordsBelongToTheListAndSurviveTheWindow) {
    Fill(6);
    TObject tag0, tag4;
    L->Items().PutObject(0, &tag0);
    L->SetState(2, TCheckBoxState::cbGrayed);
    L->SetItemEnabled(3, false);
    L->Items().PutObject(4, &tag4);
    L->SetChecked(4, true);
    // Records are counted for item 0 (object), item 2 (state), item 3 (enabled) and item 4 (object
    // and check sharing one record), which makes 4. Items 1 and 5 were only read, so they have
    // none.
    EXPECT_EQ(L->RecordCount(), 4) << "reads made no records";
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(L->Items().Objects(0), &tag0);
        EXPECT_EQ(L->State(2), TCheckBoxState::cbGrayed);
        EXPECT_FALSE(L->ItemEnabled(3));
        EXPECT_TRUE(L->Checked(4));
        EXPECT_EQ(L->Items().Objects(4), &tag4);
        EXPECT_EQ(L->Items().Objects(5), nullptr);
        EXPECT_TRUE(L->ItemEnabled(5));
    };
    // The same checks run before and after the window is recreated, destroyed and created again,
    // so the item data must be held by the list itself and not by the window.
    check("before");
    L->RecreateWnd();
    L->HandleNeeded();
    check("recreated");
    L->DestroyHandle();
    check("without a window");
    L->HandleNeeded();
    check("with a new window");
    // Records go with their items: deleting one frees its record, the others move along.
    L->Items().Delete(1);
    // Item 1 had no record, so the count stays 4, and the grayed item moves from index 2 to 1.
    EXPECT_EQ(L->RecordCount(), 4);
    EXPECT_EQ(L->State(1), TCheckBoxState::cbGrayed);
    L->Items().Delete(1);
    // This deletes the grayed item, so its record goes and the count drops to 3.
    EXPECT_EQ(L->RecordCount(), 3);
    // Inserting at 0 adds a record for the new object and shifts tag0's item to index 1.
    L->Items().InsertObject(0, u"new", &tag4);
    EXPECT_EQ(L->Items().Objects(0), &tag4);
    EXPECT_EQ(L->Items().Objects(1), &tag0);
    EXPECT_EQ(L->RecordCount(), 4);
    L->Clear();
    EXPECT_EQ(L->RecordCount(), 0);
}

TEST_F(CheckListEnv, BadIndexesRaiseTheListError) {
    Fill(2);
    // -1 and Count() are the nearest indexes on each side of the valid range 0..1. Both the write
    // and the read must throw, and the message carries the index.
    for (int i : {-1, 2}) {
        try {
            L->SetChecked(i, true);
            ADD_FAILURE() << "no error for " << i;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), u"List index out of bounds (" + Num(i) + u")");
        }
        EXPECT_THROW((void)L->State(i), EListError);
    }
    // 5 is out of range here. The user path raises nothing and sends no notice.
    L->ToggleItem(5); // the user path ignores it
    EXPECT_EQ(Ev.Clicks, 0);
}

TEST_F(CheckListEnv, CheckAllSetsEveryItemButNotRadioButtons) {
    Fill(5);
    L->SetItemEnabled(2, false);
    // CheckAll(false) checks every item, including the disabled item 2, and CheckAll(true)
    // unchecks them all.
    L->CheckAll(false);
    EXPECT_EQ(CheckedItems(), (std::vector<int>{0, 1, 2, 3, 4}));
    L->CheckAll(true);
    EXPECT_EQ(CheckedItems(), (std::vector<int>{}));
    L->SetBtnMode(TZRKButtonListMode::blRadioButton);
    // In radio mode nothing gets checked, and no CheckAll call notifies.
    L->CheckAll(false);
    EXPECT_EQ(CheckedItems(), (std::vector<int>{}));
    EXPECT_EQ(Ev.Clicks, 0);
}

TEST_F(CheckListEnv, BulkWritesPaintOnceAndOffScreenItemsNever) {
    // The items are added inside one update bracket, and UpdateAll flushes the pending painting,
    // so the pass count is a clean baseline.
    L->Items().BeginUpdate();
    Fill(10000);
    L->Items().EndUpdate();
    TPaintCycle::UpdateAll();
    int passes = TPaintCycle::PassCount();
    L->CheckAll(false);
    L->SetValue(5);
    // Only eight rows are visible, so items 9000 and 9001 are off screen and changing them must
    // not paint.
    L->SetChecked(9000, true);
    L->SetItemEnabled(9001, false);
    EXPECT_EQ(TPaintCycle::PassCount(), passes) << "nothing painted at once";
    // SetValue(5) rewrote the first 64 items to bits 0 and 2. Item 9000 lies beyond the mask, so
    // Value still reads 5.
    EXPECT_EQ(L->Value(), 5);
    L->SetChecked(1, true); // visible: its button repaints at once
    EXPECT_EQ(TPaintCycle::PassCount(), passes + 1);
}

TEST_F(CheckListEnv, CustomCheckStripReplacesThePlatformButtons) {
    // Six 10 x 9 images: unchecked, unchecked disabled, checked, checked disabled, grayed,
    // grayed disabled, each a solid colour with a magenta (transparent) corner.
    const TColor colors[] = {clRed, clMaroon, clLime, clGreen, clBlue, clNavy};
    // Six 10-pixel cells side by side make the strip 60 pixels wide. The top-left pixel of each
    // cell gets the transparent colour.
    TBitmap strip(60, 9);
    for (int i = 0; i < 6; ++i) {
        strip.Canvas()->Brush().SetColor(colors[i]);
        strip.Canvas()->FillRect(Rect(10 * i, 0, 10 * i + 10, 9));
        strip.Canvas()->SetPixel(10 * i, 0, clFuchsia);
    }
    strip.SetTransparentColor(clFuchsia);
    App->SetCheckBitmap(&strip);
    Fill(4);
    L->SetBtnDefault(false);
    // With the platform buttons off, the area is the image width plus two: 10 + 2 = 12.
    EXPECT_EQ(L->ButtonAreaWidth(), 12);
    L->SetChecked(1, true);
    L->SetState(2, TCheckBoxState::cbGrayed);
    L->SetItemEnabled(3, false);
    // Clearing the selection keeps highlight colours off the buttons being sampled.
    L->SetItemIndex(-1);
    Picture p(L);
    // The image is centred in the 12-pixel area: columns 1..10, rows 3..11 of a 16-pixel row.
    auto at = [&](int item, int x, int y) { return p.At(2 + x, 2 + 16 * item + y); };
    EXPECT_EQ(at(0, 5, 7), ColorToRGB(clRed));
    EXPECT_EQ(at(1, 5, 7), ColorToRGB(clLime));
    EXPECT_EQ(at(2, 5, 7), ColorToRGB(clBlue));
    // Item 3 is unchecked and disabled, so the second cell (maroon) is drawn.
    EXPECT_EQ(at(3, 5, 7), ColorToRGB(clMaroon)) << "disabled";
    EXPECT_EQ(at(0, 1, 3), ColorToRGB(clWindow)) << "the keyed corner";
    EXPECT_EQ(at(0, 2, 3), ColorToRGB(clRed));
    EXPECT_EQ(at(0, 0, 7), ColorToRGB(clWindow)) << "left of the image";
    // Clears the application-wide strip so later tests draw the platform buttons again.
    App->SetCheckBitmap(nullptr);
}

TEST_F(CheckListEnv, TransparentButtonAreaShowsTheParent) {
    // With the form lime, every pixel that shows through the list reads as lime.
    F->SetColor(clLime);
    L->SetTransparent(true);
    Fill(2);
    L->SetItemIndex(0);
    Picture p(L);
    EXPECT_EQ(p.At(2 + 0, 2 + 8), ColorToRGB(clLime)) << "button area of the selected item";
    EXPECT_EQ(p.At(2 + 0, 2 + 16 + 8), ColorToRGB(clLime)) << "button area of the last item";
    // y = 2 + 80 is the fifth row, below the two items, so it is empty list ground.
    EXPECT_EQ(p.At(2 + 0, 2 + 5 * 16), ColorToRGB(clLime)) << "under the last item";
    // x = 40 on item 1 is caption background, and item 1 is not selected.
    EXPECT_EQ(p.At(2 + 40, 2 + 16 + 8), ColorToRGB(clLime)) << "the unselected caption's ground";
}
