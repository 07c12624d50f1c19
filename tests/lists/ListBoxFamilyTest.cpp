// SPDX-License-Identifier: MIT
#include "lists/ListsTestEnv.h"

#include "lists/ZRKCustomImageListBox.h"
#include "lists/ZRKCustomListBox.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/styles/StyleServices.h"

#include <functional>

using namespace zrk;
using namespace zrk::test;

namespace {

constexpr int Row = 16, Edge = 2; // item height; classic client edge

struct ZRKListEnv : ListsEnv {
    TZRKCustomListBox* L = nullptr;
    TTestWin* Other = nullptr;
    void SetUp() override {
        ListsEnv::SetUp();
        L = new TZRKCustomListBox(F);
        L->SetParentThemeMode(false);
        L->SetThemeMode(TZRKThemeMode::ttmNone);
        // 5 rows of 16 plus a 2-pixel frame on each side makes 84, so five rows are visible with
        // room below the four items.
        L->SetBounds(10, 10, 120, 5 * Row + 2 * Edge);
        L->SetParent(F);
        // A second window takes the focus away from the list in the unfocused cases.
        Other = new TTestWin(F, "other", F, Rect(10, 150, 40, 170));
        for (const char16_t* s : {u"Zero", u"One", u"Two", u"Three"}) L->Items().Add(s);
        F->Show();
    }
};

} // namespace

TEST_F(ZRKListEnv, ItemsPaintTheirOwnSelectionGridAndFocus) {
    struct Case {
        const char* Name;
        std::function<void(TZRKCustomListBox*)> Set;
        bool Focus;
        // Pixel (x, y) in client coordinates and the colour expected there.
        int X, Y;
        TColor Expected;
    } cases[] = {
        {"selected, focused", nullptr, true, 100, Row + 8, clHighlight},
        {"selected, unfocused", nullptr, false, 100, Row + 8, clHighlight},
        {"own selection colour", [](TZRKCustomListBox* l) { l->SetSelectedColor(clRed); }, true, 100, Row + 8,
         clRed},
        {"hidden selection without focus", [](TZRKCustomListBox* l) { l->SetHideSelection(true); }, false,
         100, Row + 8, clWindow},
        {"hidden selection with focus", [](TZRKCustomListBox* l) { l->SetHideSelection(true); }, true, 100,
         Row + 8, clHighlight},
        {"disabled list", [](TZRKCustomListBox* l) { l->SetDisabledColor(clYellow), l->SetEnabled(false); },
         false, 100, 8, clYellow},
        {"disabled list shows no selection",
         [](TZRKCustomListBox* l) { l->SetDisabledColor(clYellow), l->SetEnabled(false); }, false, 100,
         Row + 8, clYellow},
        {"grid line", [](TZRKCustomListBox* l) { l->SetHorzGridLine(true), l->SetHorzGridColor(clRed); },
         false, 50, Row - 1, clRed},
        {"no grid line", nullptr, false, 50, Row - 1, clWindow},
        {"bevelled focus, top", [](TZRKCustomListBox* l) { l->SetBeveledFocus(true); }, true, 50, Row,
         clGray},
        {"bevelled focus, bottom", [](TZRKCustomListBox* l) { l->SetBeveledFocus(true); }, true, 50,
         2 * Row - 1, clWhite},
        {"hidden focus", [](TZRKCustomListBox* l) { l->SetHideFocus(true); }, true, 0, Row + 8, clHighlight},
    };
    // L is shared by all cases, so each pass first puts every setting back to a baseline with item
    // 1 selected. Only then does it apply the case's change and focus.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        L->SetSelectedColor(clHighlight);
        L->SetHideSelection(false);
        L->SetEnabled(true);
        L->SetHorzGridLine(false);
        L->SetBeveledFocus(false);
        L->SetHideFocus(false);
        L->SetItemIndex(1);
        if (c.Set) c.Set(L);
        c.Focus ? L->SetFocus() : Other->SetFocus();
        Picture p(L);
        // The picture includes the frame, so client coordinates are shifted by Edge. Row + 8 is
        // the middle of item 1, 8 the middle of item 0, and Row - 1 the last line of item 0, where
        // a grid line is drawn. Row and 2 * Row - 1 are the top and bottom lines of item 1, where
        // the bevel goes.
        EXPECT_EQ(p.At(Edge + c.X, Edge + c.Y), ColorToRGB(c.Expected));
        p.Save("zrk-listbox");
    }
}

TEST_F(ZRKListEnv, FlatBorderShowsOnlyWithTheFocus) {
    L->SetFlat(true);
    L->SetColor(clAqua);
    Other->SetFocus();
    auto corner = [&] {
        Picture p(L);
        return p.At(0, 0);
    };
    // Flat and unfocused, the frame is painted over in the list's own colour, so the corner shows
    // aqua.
    EXPECT_EQ(corner(), ColorToRGB(clAqua)) << "the frame drawn over in the list's colour";
    L->SetFocus();
    TColorRef focused = corner();
    EXPECT_NE(focused, ColorToRGB(clAqua));
    L->SetFlat(false);
    // The ordinary frame matches the focused flat one and stays the same when the focus leaves.
    EXPECT_EQ(corner(), focused) << "the normal frame is the focused flat one";
    Other->SetFocus();
    EXPECT_EQ(corner(), focused);
}

TEST_F(ZRKListEnv, ThemedListsGetAOnePixelFrame) {
    // Classic: a 2-pixel edge on each side.
    EXPECT_EQ(L->Width() - L->ClientWidth(), 2 * Edge);
    bool stylesWere = StyleServices().Enabled();
    StyleServices().SetEnabled(true);
    App->SetUseXPThemes(true);
    L->SetThemeMode(TZRKThemeMode::ttmPlatform);
    ASSERT_TRUE(L->IsThemed());
    // Themed: one pixel on each side, 2 in all.
    EXPECT_EQ(L->Width() - L->ClientWidth(), 2);
    L->SetCtlXP(false);
    // Turning the control's XP flag off also drops the theme mode, and the classic edge returns.
    EXPECT_EQ(L->ThemeMode(), TZRKThemeMode::ttmNone);
    EXPECT_EQ(L->Width() - L->ClientWidth(), 2 * Edge);
    StyleServices().SetEnabled(stylesWere);
}

TEST_F(ZRKListEnv, OnSelectFollowsUserSelections) {
    struct TSelects : TObject {
        int N = 0;
        void Select(TObject*) { ++N; }
    } ev;
    L->OnSelect = {&ev, &TSelects::Select};
    L->SetFocus();
    L->SetItemIndex(0);
    EXPECT_EQ(ev.N, 0) << "not for the program's changes";
    Key(VK_DOWN);
    // y = 2 * 16 + 8 = 40 falls in item 2's row (32 to 47). So the keyboard move and the click
    // count one event each.
    Click(L, 20, 2 * Row + Row / 2);
    EXPECT_EQ(ev.N, 2);
    EXPECT_EQ(L->ItemIndex(), 2);
}

TEST(ZRKImageListBox, CaptionsAndImageNumbersComeFromTheItemText) {
    TZRKCustomImageListBox box(nullptr);
    for (const char16_t* s : {u"Plain", u"Open|3", u"Bad|x", u"Two|1|2", u"|5"}) box.Items().Add(s);
    using O = TZRKImageBoxOption;
    const std::vector<String> withNumber = {u"Plain", u"Open", u"Bad", u"Two", u""};
    // By default the caption is the text before the first '|'. "|5" gives an empty caption, and
    // "Plain", with no delimiter, is kept whole.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box.ItemCaption(i), withNumber[size_t(i)]) << i;
    box.SetOptions({O::lboImageListOrder});
    // In image-list-order mode the whole text is the caption.
    EXPECT_EQ(box.ItemCaption(1), u"Open|3");
    // No image list: no image, whatever the text says.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box.ItemImageIndex(i), -1) << i;
    TImageList images(nullptr);
    images.SetWidth(8);
    images.SetHeight(8);
    // An 8 × 8 image size splits the 32 × 8 strip into four images, numbered 0 to 3.
    TBitmap strip(4 * 8, 8); // four images
    images.Add(&strip, nullptr);
    box.SetImageList(&images);
    // In list order an item uses its own position as its image. Item 4 gets -1 because only images
    // 0 to 3 exist.
    EXPECT_EQ((std::vector<int>{box.ItemImageIndex(0), box.ItemImageIndex(4)}), (std::vector<int>{0, -1}))
        << "list order: the item's own position while the list has that many images";
    box.SetOptions({O::lboCheckImageNr});
    box.SetDefaultItem(2);
    std::vector<int> numbers;
    for (int i = 0; i < 5; ++i) numbers.push_back(box.ItemImageIndex(i));
    // Plain has no delimiter and takes default 2. "Open|3" gives 3. "x" and "1|2" are not whole
    // numbers, so they give -1. "|5" gives 5, above the four images, because this mode does not
    // check the count.
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, -1, -1, 5}))
        << "the number after the first delimiter; the default without one";
    box.SetImageList(nullptr);
    box.SetDelimiter(u'#');
    box.SetOptions({O::lboCheckImageNr});
    // Once '#' is the delimiter, '|' is ordinary text and the caption is the whole string.
    EXPECT_EQ(box.ItemCaption(1), u"Open|3");
}

TEST_F(ZRKListEnv, TransparentListsShowTheirParentBehindUnselectedItems) {
    F->SetColor(clLime);
    L->SetTransparent(true);
    EXPECT_FALSE(L->HasStyle(TControlStyleFlag::csOpaque));
    // Eight rows leave space below the four items. y = 7 * Row = 112 lies well past the last item,
    // which ends at 64.
    L->SetHeight(8 * Row + 2 * Edge);
    L->SetItemIndex(1);
    Other->SetFocus();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Picture p(L);
        EXPECT_EQ(p.At(Edge + 50, Edge + 8), ColorToRGB(clLime)) << "an unselected item";
        EXPECT_EQ(p.At(Edge + 50, Edge + Row + 8), ColorToRGB(clHighlight)) << "the selected item";
        EXPECT_EQ(p.At(Edge + 50, Edge + 7 * Row), ColorToRGB(clLime)) << "below the last item";
    };
    check("first paint");
    for (int i = 0; i < 10; ++i) L->Items().Add(u"More");
    L->SetTopIndex(1);
    // Adding items and scrolling must repaint the parent's colour behind the rows that moved: the
    // selected item 1 is now in row 0, and row 1 shows lime again.
    Application().ProcessMessages();
    {
        Picture p(L);
        EXPECT_EQ(p.At(Edge + 50, Edge + 8), ColorToRGB(clHighlight)) << "item 1 now on top";
        EXPECT_EQ(p.At(Edge + 50, Edge + Row + 8), ColorToRGB(clLime));
    }
    L->SetTransparent(false);
    Picture p(L);
    // Opaque again, unselected rows use the window colour.
    EXPECT_EQ(p.At(Edge + 50, Edge + Row + 8), ColorToRGB(clWindow));
}
