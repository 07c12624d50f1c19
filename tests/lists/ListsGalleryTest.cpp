// SPDX-License-Identifier: MIT
// One form with the list controls classic and themed, written to lists-gallery.png in
// ZRK_SHOT_DIR (when set) for a look by eye.  The checks make sure the captions and
// buttons got the ink their state asks for.
#include "lists/ListsTestEnv.h"

#include "lists/ZRKColorComboBox.h"
#include "lists/ZRKCustomCheckListBox.h"
#include "platform/styles/StyleServices.h"

#include <set>

using namespace zrk;
using namespace zrk::test;

namespace {

struct GalleryEnv : ListsEnv {
    // Holds the global style-services state from before SetUp. TearDown restores it before the
    // base teardown.
    bool StylesWere = false;
    void SetUp() override {
        ListsEnv::SetUp();
        StylesWere = StyleServices().Enabled();
        StyleServices().SetEnabled(true);
        App->SetUseXPThemes(true);
        // The form's screen rectangle matches the area captured in the drop-down test.
        F->SetBounds(100, 100, 560, 330);
        F->SetColor(clBtnFace);
    }
    void TearDown() override {
        StyleServices().SetEnabled(StylesWere);
        ListsEnv::TearDown();
    }
    TZRKCheckListBox* CheckList(int left, TZRKThemeMode mode, TZRKButtonListMode kind) {
        auto* l = new TZRKCheckListBox(F);
        l->SetParentThemeMode(false);
        l->SetThemeMode(mode);
        // 6 rows of 16 plus a 2-pixel frame on each side, so all six items fit exactly.
        l->SetBounds(left, 10, 130, 6 * 16 + 4);
        l->SetParent(F);
        l->SetBtnMode(kind);
        for (const char16_t* s : {u"First", u"Second", u"Third", u"Fourth", u"Fifth", u"Sixth"})
            l->Items().Add(s);
        return l;
    }
    template <class C> C* Combo(int left, int top, TZRKThemeMode mode) {
        auto* c = new C(F);
        c->SetParentThemeMode(false);
        c->SetThemeMode(mode);
        // The height is passed as 0.
        c->SetBounds(left, top, 160, 0);
        c->SetParent(F);
        return c;
    }
    // The colours found in a row of a picture between two x.
    static std::set<TColorRef> RowColors(const Picture& p, int y, int x0, int x1) {
        // A set ignores order and repeats, so two rows compare by which colours appear, not where.
        std::set<TColorRef> s;
        for (int x = x0; x < x1; ++x) s.insert(p.At(x, y));
        return s;
    }
};

} // namespace

TEST_F(GalleryEnv, ListControlsClassicAndThemed) {
    using M = TZRKThemeMode;
    using K = TZRKButtonListMode;
    // The four check lists sit side by side at x = 10, 150, 290 and 430; each gets a different mix
    // of states.
    auto* classic = CheckList(10, M::ttmNone, K::blCheckBox3State);
    classic->SetState(0, TCheckBoxState::cbChecked);
    classic->SetState(1, TCheckBoxState::cbGrayed);
    classic->SetItemEnabled(2, false);
    classic->SetItemIndex(3);
    classic->SetHorzGridLine(true);
    auto* themed = CheckList(150, M::ttmPlatform, K::blCheckBox);
    themed->SetBtnFlat(false);
    themed->SetValue(5);
    themed->SetItemEnabled(3, false);
    auto* radio = CheckList(290, M::ttmNone, K::blRadioButton);
    radio->SetValue(1);
    radio->SetBeveledFocus(true);
    radio->SetItemIndex(1);
    auto* radioThemed = CheckList(430, M::ttmPlatform, K::blRadioButton);
    radioThemed->SetValue(2);

    auto* plain = Combo<TZRKComboBox>(10, 130, M::ttmNone);
    plain->Items().Add(u"Classic combo");
    plain->SetItemIndex(0);
    auto* flat = Combo<TZRKComboBox>(10, 160, M::ttmNone);
    flat->SetFlat(true);
    flat->Items().Add(u"Flat combo");
    flat->SetItemIndex(0);
    auto* themedCombo = Combo<TZRKComboBox>(10, 190, M::ttmPlatform);
    themedCombo->Items().Add(u"Themed combo");
    themedCombo->SetItemIndex(0);
    const TZRKColorCBStyle styles[] = {TZRKColorCBStyle::csColor, TZRKColorCBStyle::csText,
                                       TZRKColorCBStyle::csColorText, TZRKColorCBStyle::csColor3DText};
    const TColor colors[] = {clRed, clNavy, clInfoBk, TColor(0x3080C0)};
    for (int i = 0; i < 4; ++i) {
        // Color combos in a 2 × 2 grid: the column is 190 or 370 from i % 2, and the row is 130 or
        // 170 from i / 2. The first two are unthemed, the last two themed.
        auto* c = Combo<TZRKColorComboBox>(190 + (i % 2) * 180, 130 + (i / 2) * 40,
                                           i < 2 ? M::ttmNone : M::ttmPlatform);
        c->SetOptions({TZRKColorCBOption::coDefaultColors, TZRKColorCBOption::coSystemColors,
                       TZRKColorCBOption::coAllowAnyColor, TZRKColorCBOption::coAllowDialog});
        c->SetDisplayStyle(styles[i]);
        c->SetSelectedColor(colors[i]);
    }
    F->Show();
    auto* other = new TTestWin(F, "other", F, Rect(10, 300, 40, 320));
    // Moving the focus to another window leaves every list unfocused, which the caption checks
    // rely on.
    other->SetFocus();
    Application().ProcessMessages();

    HBITMAP shot = CaptureFormClient(F);
    if (const char* dir = std::getenv("ZRK_SHOT_DIR"))
        SaveImage(shot, Utf8ToString(dir) + u"/lists-gallery.png");
    // The captured bitmap is freed whether or not it was saved.
    DeleteObject(shot);

    // Captions: grey for the disabled item, the text colour otherwise; the selected item of
    // an unfocused list still shows the selection colours.
    Picture p(classic);
    // Caption area starts at 2 (frame) + 15 (button) + 2 (gap) = 19 and stops 4 pixels before the
    // right edge. Row i is sampled at its middle, 2 + 16 * i + 8.
    int text0 = 2 + 15 + 2, text1 = classic->Width() - 4;
    auto row = [&](int i) { return RowColors(p, 2 + 16 * i + 8, text0, text1); };
    EXPECT_TRUE(row(2).count(ColorToRGB(clGrayText))) << "disabled caption";
    EXPECT_FALSE(row(2).count(ColorToRGB(clWindowText)));
    EXPECT_TRUE(row(0).count(ColorToRGB(clWindowText)));
    // Row 3 is selected: an unfocused list still paints it in the highlight colours.
    EXPECT_TRUE(row(3).count(ColorToRGB(clHighlight)));
    EXPECT_TRUE(row(3).count(ColorToRGB(clHighlightText)));
    // The button areas differ with the state: unchecked, checked and grayed buttons.
    auto button = [&](int i) { return RowColors(p, 2 + 16 * i + 8, 2, 2 + 15); };
    // Row 4 was never set, so it stands for an enabled, unchecked button.
    EXPECT_NE(button(0), button(4)) << "checked and unchecked";
    EXPECT_NE(button(1), button(4)) << "grayed and unchecked";
    EXPECT_NE(button(2), button(4)) << "disabled and enabled";
    // Themed buttons are the style engine's: not the classic ones.
    Picture t(themed);
    // Middle of row 0 in the themed list, over the same button columns.
    auto themedButton = RowColors(t, 2 + 8, 2, 2 + 15);
    EXPECT_NE(themedButton, button(0));
}

TEST_F(GalleryEnv, DroppedListsShowSwatchesAndTheRecentBlock) {
    auto* mru = Combo<TZRKComboBox>(10, 10, TZRKThemeMode::ttmNone);
    for (const char16_t* s : {u"Alpha", u"Beta", u"Gamma", u"Delta"}) mru->Items().Add(s);
    mru->SetMRUList(true);
    auto* colors = Combo<TZRKColorComboBox>(200, 10, TZRKThemeMode::ttmPlatform);
    colors->SetOptions({TZRKColorCBOption::coDefaultColors, TZRKColorCBOption::coAllowDialog});
    F->Show();
    mru->SetFocus();
    // Two recent entries by the user: Gamma, then Beta.
    for (int i : {2, 2}) {
        // A second between choices keeps the clicks from pairing into a double click.
        Clock.Advance(1000);
        mru->SetDroppedDown(true);
        TRect r = mru->List().ItemRect(i);
        Click(&mru->List(), 10, (r.Top + r.Bottom) / 2);
    }
    ASSERT_EQ(mru->MRUCount(), 2);
    EXPECT_EQ(mru->Items()[0], u"Beta");
    mru->SetDroppedDown(true);
    Application().ProcessMessages();
    TListBox& list = mru->List();
    TRect last = list.ItemRect(1);
    {
        Picture p(&list);
        // The popup list has no frame, so picture and client coordinates match.
        int x = list.Width() / 2, bottom = last.Bottom; // no frame inside the popup
        EXPECT_EQ(p.At(x, bottom - 1), ColorToRGB(clBlack)) << "the block's lower line";
        // The block ends with two black lines at bottom - 1 and bottom - 3, with a gap at bottom -
        // 2.
        EXPECT_EQ(p.At(x, bottom - 3), ColorToRGB(clBlack)) << "the block's upper line";
        EXPECT_NE(p.At(x, bottom - 2), ColorToRGB(clBlack));
        TRect first = list.ItemRect(0);
        EXPECT_NE(p.At(x, first.Bottom - 1), ColorToRGB(clBlack)) << "only the last entry is underlined";
        // The last block entry is 4 pixels taller than the item height to make room for those
        // lines.
        EXPECT_EQ(last.Height(), mru->ItemHeight() + 4);
    }
    // The screen capture uses the form's rectangle so it also catches the drop-down popup, which a
    // capture of the form's client area might miss.
    TRect area = Rect(100, 100, 560, 330);
    HBITMAP shot = CaptureScreen(area);
    if (const char* dir = std::getenv("ZRK_SHOT_DIR"))
        SaveImage(shot, Utf8ToString(dir) + u"/lists-mru-dropped.png");
    DeleteObject(shot);
    mru->SetDroppedDown(false);
    colors->SetFocus();
    colors->SetDroppedDown(true);
    Application().ProcessMessages();
    shot = CaptureScreen(area);
    if (const char* dir = std::getenv("ZRK_SHOT_DIR"))
        SaveImage(shot, Utf8ToString(dir) + u"/lists-colors-dropped.png");
    DeleteObject(shot);
    colors->SetDroppedDown(false);
}
