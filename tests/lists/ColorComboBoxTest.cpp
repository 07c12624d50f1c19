// SPDX-License-Identifier: MIT
#include "lists/ListsTestEnv.h"

#include "lists/ZRKColorComboBox.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/system/IniFile.h"
#include "platform/widgets/ListBox.h"

#include <functional>

using namespace zrk;
using namespace zrk::test;

namespace {

using O = TZRKColorCBOption;

// Keeps the dialog passed to the before-show event so AnswerDialog can reach its form. It also
// counts both events, so tests can check whether a dialog was shown.
struct TDialogSeen : TObject {
    TColorDialog* Dialog = nullptr;
    int Before = 0, After = 0;
    void BeforeShow(TObject*, TColorDialog* d) {
        ++Before;
        Dialog = d;
    }
    void AfterShow(TObject*, TColorDialog*) { ++After; }
};

// Each test gets a colour combo with theming off and white ground. It is shown and focused so key
// presses reach it.
struct ColorComboEnv : ListsEnv {
    TZRKColorComboBox* C = nullptr;
    TDialogSeen Seen;
    void SetUp() override {
        ListsEnv::SetUp();
        C = new TZRKColorComboBox(F);
        C->SetParentThemeMode(false);
        C->SetThemeMode(TZRKThemeMode::ttmNone);
        C->SetBounds(10, 10, 180, 0);
        C->SetParent(F);
        C->SetColor(clWhite);
        // The demo form's options.
        C->SetOptions({O::coDefaultColors, O::coSystemColors, O::coAllowAnyColor, O::coAllowDialog});
        C->OnBeforeDialogShow = {&Seen, &TDialogSeen::BeforeShow};
        C->OnAfterDialogShow = {&Seen, &TDialogSeen::AfterShow};
        Application().SetMainForm(F);
        F->Show();
        C->SetFocus();
    }
    void TearDown() override {
        // Clears any hook left by a test whose dialog never showed, because that hook holds this
        // fixture's pointer.
        Application().IdleHook = nullptr;
        ListsEnv::TearDown();
    }
    std::vector<String> ItemTexts() {
        std::vector<String> r;
        for (int i = 0; i < C->Items().Count(); ++i) r.push_back(C->Items()[i]);
        return r;
    }
    // Answers the colour dialog as soon as it shows: OK with `color`, or Cancel.
    void AnswerDialog(bool ok, TColor color = clBlack) {
        // The hook returns false until a dialog form from the before-show event is visible. It
        // then sets the colour, closes the form with OK or Cancel, and removes itself, so it
        // answers exactly one dialog.
        Application().IdleHook = [this, ok, color] {
            TColorDialogForm* f = Seen.Dialog ? Seen.Dialog->Form() : nullptr;
            if (!f || !f->Visible()) return false;
            f->SetSelectedColor(color);
            f->SetModalResult(ok ? mrOk : mrCancel);
            Application().IdleHook = nullptr;
            return true;
        };
    }
    void Key(Word vk) {
        Clock.Advance(1000);
        ListsEnv::Key(vk);
    }
};

} // namespace

TEST_F(ColorComboEnv, ItemsFollowTheOptions) {
    // The class library's table order, clNone left out, the dialog entry last.
    const std::vector<String> defaults = {
        u"clBlack",  u"clMaroon", u"clGreen", u"clOlive",  u"clNavy", u"clPurple",  u"clTeal", u"clGray",
        u"clSilver", u"clRed",    u"clLime",  u"clYellow", u"clBlue", u"clFuchsia", u"clAqua", u"clWhite"};
    const std::vector<String> systems = {u"clMoneyGreen",
                                         u"clSkyBlue",
                                         u"clCream",
                                         u"clMedGray",
                                         u"clActiveBorder",
                                         u"clActiveCaption",
                                         u"clAppWorkSpace",
                                         u"clBackground",
                                         u"clBtnFace",
                                         u"clBtnHighlight",
                                         u"clBtnShadow",
                                         u"clBtnText",
                                         u"clCaptionText",
                                         u"clDefault",
                                         u"clGradientActiveCaption",
                                         u"clGradientInactiveCaption",
                                         u"clGrayText",
                                         u"clHighlight",
                                         u"clHighlightText",
                                         u"clHotLight",
                                         u"clInactiveBorder",
                                         u"clInactiveCaption",
                                         u"clInactiveCaptionText",
                                         u"clInfoBk",
                                         u"clInfoText",
                                         u"clMenu",
                                         u"clMenuBar",
                                         u"clMenuHighlight",
                                         u"clMenuText",
                                         u"clScrollBar",
                                         u"cl3DDkShadow",
                                         u"cl3DLight",
                                         u"clWindow",
                                         u"clWindowFrame",
                                         u"clWindowText"};
    // 16 default names plus 35 system names make 51 colours, and the dialog entry makes 52 items.
    // The same 52 is checked after custom mode ends.
    ASSERT_EQ(systems.size(), 35u);
    std::vector<String> demo = defaults;
    demo.insert(demo.end(), systems.begin(), systems.end());
    demo.push_back(u"Custom color...");
    EXPECT_EQ(ItemTexts(), demo) << "51 colours and the dialog entry";
    C->SetOptions({O::coDefaultColors});
    EXPECT_EQ(ItemTexts(), defaults);
    // Without the defaults, the list starts at clMoneyGreen: 35 system colours plus the dialog
    // entry make 36 items.
    C->SetOptions({O::coSystemColors, O::coAllowDialog});
    EXPECT_EQ(C->Items().Count(), 36);
    EXPECT_EQ(C->Items()[0], u"clMoneyGreen");
}

TEST_F(ColorComboEnv, SelectedColorSelectsNamesAndAddsDollarNamesBeforeTheDialogEntry) {
    C->SetSelectedColor(TColor(-16777192));
    EXPECT_EQ(C->Text(), u"clInfoBk");
    EXPECT_EQ(C->SelectedColorName(), u"clInfoBk");
    EXPECT_EQ(C->SelectedColor(), TColor(-16777192));
    int n = C->Items().Count();
    // An unnamed colour, allowed by coAllowAnyColor, becomes an item named "$" plus eight hex
    // digits. It is inserted before the dialog entry, so that entry moves from n - 1 to n.
    C->SetSelectedColor(TColor(0x123456));
    EXPECT_EQ(C->Text(), u"$00123456");
    EXPECT_EQ(C->Items()[n - 1], u"$00123456");
    EXPECT_EQ(C->Items()[n], u"Custom color...");
    C->SetSelectedColor(TColor(0xABCDEF));
    // Selecting 0x123456 again reuses its item. Only 0xABCDEF was added, so the count is n + 2.
    C->SetSelectedColor(TColor(0x123456));
    EXPECT_EQ(C->ItemIndex(), n - 1) << "the same item again";
    EXPECT_EQ(C->Items().Count(), n + 2);
    EXPECT_EQ(C->Items()[n], u"$00ABCDEF");
    EXPECT_EQ(C->Items()[n + 1], u"Custom color...");
    // Nothing to show: nothing selected, nothing added.
    for (TColor c : {clNone, TColor(-1), TColor(0xFF0000FF)}) {
        SCOPED_TRACE(c);
        // Selecting clRed first proves that each of these writes clears an existing selection.
        C->SetSelectedColor(clRed);
        C->SetSelectedColor(c);
        EXPECT_EQ(C->ItemIndex(), -1);
        EXPECT_EQ(C->SelectedColor(), TColor(-1));
        EXPECT_EQ(C->Items().Count(), n + 2);
    }
    // Without coAllowAnyColor an unnamed colour selects nothing.
    C->SetOptions({O::coDefaultColors});
    C->SetSelectedColor(TColor(0x010203));
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->Items().Count(), 16);
}

TEST_F(ColorComboEnv, CustomColorSlotsParseHexAndSkipTheRest) {
    TStringList slots;
    for (const char16_t* line :
         {u"ColorA=FFFFFFFF", u"ColorB=00FF00", u"ColorC=$0000FF", u"ColorD=1000000", u"ColorE=xyz",
          u"ColorF=", u"ColorG=123", u"ColorH=$ffffffff", u"ColorJ=12g4", u"ColorK=abcdef"})
        slots.Add(line);
    C->SetOptions({O::coCustomColors, O::coAllowDialog});
    C->SetCustomColors(&slots);
    // Only values that parse as hex, with or without "$", and fit in 0xFFFFFF are kept. "00FF00",
    // "$0000FF", "123" and "abcdef" pass, and the others leave the list.
    EXPECT_EQ(C->CustomColors()->Count(), 4);
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"$0000FF00", u"$000000FF", u"$00000123", u"$00ABCDEF",
                                                u"Custom color..."}));
    C->SetSelectedColor(TColor(0x000123));
    EXPECT_EQ(C->ItemIndex(), 2);
    // Slots written straight into the list are read the same way.
    C->CustomColors()->SetValue(u"ColorL", u"FFFFFFFF");
    C->CustomColors()->SetValue(u"ColorM", u"$00000A");
    EXPECT_EQ(C->Items().Count(), 6);
    EXPECT_EQ(C->Items()[4], u"$0000000A");
    EXPECT_EQ(C->Text(), u"$00000123") << "the selection survives the rebuild";
}

TEST_F(ColorComboEnv, CustomColorsPersistInIniFiles) {
    TStringList slots;
    slots.Add(u"ColorA=0000FF");
    slots.Add(u"ColorP=$102030");
    C->SetCustomColors(&slots);
    TMemIniFile ini(u"");
    // Slots are written under the "Colors" section without the "$" prefix.
    C->SaveCustomColors(&ini, u"Colors");
    EXPECT_EQ(ini.ReadString(u"Colors", u"ColorP", u""), u"102030");
    auto* other = new TZRKColorComboBox(F);
    other->SetOptions({O::coCustomColors});
    other->LoadCustomColors(&ini, u"Colors");
    EXPECT_EQ(other->CustomColors()->Text(), C->CustomColors()->Text());
    // The second combo lacks coAllowDialog, so its two slots give exactly two items.
    EXPECT_EQ(other->Items().Count(), 2);
    EXPECT_EQ(other->Items()[1], u"$00102030");
}

TEST_F(ColorComboEnv, TheDialogPicksAColourAndCancelReturnsToTheLastRealSelection) {
    C->SetSelectedColor(clRed);
    int custom = C->Items().IndexOf(u"Custom color...");
    // OK: the picked colour becomes a "$" item before the dialog entry.
    AnswerDialog(true, TColor(0x405060));
    Key(VK_END);
    EXPECT_EQ(Seen.Before, 1);
    EXPECT_EQ(Seen.After, 1);
    EXPECT_EQ(C->Text(), u"$00405060");
    EXPECT_EQ(C->ItemIndex(), custom);
    EXPECT_EQ(C->Items()[custom + 1], u"Custom color...");
    // Cancel after the keys moved on from the colour the list was last opened with.
    C->SetSelectedColor(clRed);
    C->SetDroppedDown(true);
    C->SetDroppedDown(false);
    // clLime follows clRed in the default table.
    Key(VK_DOWN); // clLime
    EXPECT_EQ(C->Text(), u"clLime");
    AnswerDialog(false);
    // Cancel returns to clLime, the selection the keys reached, and not to clRed, the colour the
    // list was last opened with.
    Key(VK_END);
    EXPECT_EQ(Seen.Before, 2);
    EXPECT_EQ(C->Text(), u"clLime");
    EXPECT_EQ(C->SelectedColor(), clLime);
    // The mouse path: opened, "Custom color..." clicked, cancelled.
    AnswerDialog(false);
    // The press and release near the right edge hit the drop-down button. Scrolling the last item
    // into view lets the click land on "Custom color...".
    TPoint button = At(C, C->ClientWidth() - 4, C->ClientHeight() / 2);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, button);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, button);
    ASSERT_TRUE(C->DroppedDown());
    int last = C->Items().Count() - 1;
    C->List().SetTopIndex(last);
    TRect r = C->List().ItemRect(last);
    Click(&C->List(), 10, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(Seen.Before, 3);
    EXPECT_EQ(C->SelectedColor(), clLime);
}

TEST_F(ColorComboEnv, ItemsAreDrawnAsSwatchAndName) {
    C->SetSelectedColor(clInfoBk);
    // The focus elsewhere: the field shows the plain item, not the selection colours.
    (new TTestWin(F, "other", F, Rect(10, 100, 60, 120)))->SetFocus();
    Picture pic(C);
    // The field: 2-pixel edge, the item rectangle inside the field less one pixel.
    int x = 2 + 1 + 4 + 3, y = C->Height() / 2;
    EXPECT_EQ(pic.At(x, y), ColorToRGB(clInfoBk)) << "inside the swatch";
    pic.Save("colorcombo-infobk");
}

namespace {
// A data-aware kind of colour combo: its copies show the value it holds.
struct TDataColorCombo : TZRKColorComboBox {
    using TZRKColorComboBox::TZRKColorComboBox;
    // clNone stands for "no colour supplied".
    TColor Held = clNone;
    TColor DataColor() override { return Held; }
};
} // namespace

// A copy of the control shows the colour the control supplies; on screen, and in a copy
// while it supplies none, the selected item's colour shows.
TEST_F(ColorComboEnv, CopiesShowTheSuppliedDataColor) {
    auto* d = new TDataColorCombo(F);
    d->SetParentThemeMode(false);
    d->SetThemeMode(TZRKThemeMode::ttmNone);
    d->SetBounds(10, 60, 180, 0);
    d->SetParent(F);
    d->SetColor(clWhite);
    d->SetOptions({O::coDefaultColors, O::coSystemColors});
    d->SetSelectedColor(clInfoBk);
    (new TTestWin(F, "other", F, Rect(10, 100, 60, 120)))->SetFocus();
    const int x = 2 + 1 + 4 + 3, y = d->Height() / 2;
    // With no supplied colour, the copy falls back to the selected item's colour.
    EXPECT_EQ(Picture(d).At(x, y), ColorToRGB(clInfoBk)) << "none supplied";
    d->Held = TColor(RGB(10, 200, 30));
    // A plain RGB value is compared directly, because it is not a system colour that ColorToRGB
    // would resolve.
    EXPECT_EQ(Picture(d).At(x, y), RGB(10, 200, 30)) << "the copy shows the supplied colour";
    TPaintCycle::UpdateAll();
    HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
    // This control sits at (10, 60) on the form, so the same point on the form's back buffer is
    // offset by that much. The screen still shows the item's colour, not the held one.
    EXPECT_EQ(GetPixel(dc, 10 + x, 60 + y), ColorToRGB(clInfoBk)) << "the screen shows the item's";
    DeleteDC(dc);
}

TEST_F(ColorComboEnv, CustomModeListsTheCustomColorsAsTheyAre) {
    TStringList lines;
    for (const char16_t* s : {u"Warm=clRed", u"Sky=$00F0CAA6", u"Broken=nothing"}) lines.Add(s);
    C->SetCustomMode(true);
    C->SetCustomColors(&lines);
    // In custom mode each line becomes an item exactly as written, including one that does not
    // parse.
    EXPECT_EQ(ItemTexts(), (std::vector<String>{u"Warm=clRed", u"Sky=$00F0CAA6", u"Broken=nothing"}));
    EXPECT_EQ(C->GetColor(0), clRed);
    // 15780518 is the decimal form of 0xF0CAA6 from the "Sky" line. The unparsable "nothing" gives
    // -1.
    EXPECT_EQ(C->GetColor(1), TColor(15780518));
    EXPECT_EQ(C->GetColor(2), TColor(-1));
    EXPECT_EQ(C->GetColorName(1), u"Sky");
    C->SetSelectedColor(TColor(15780518));
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->SelectedColor(), TColor(15780518));
    EXPECT_EQ(C->SelectedColorName(), u"Sky");
    // Execute returns false and the before-show event never fires.
    EXPECT_FALSE(C->Execute()) << "no dialog in custom mode";
    EXPECT_EQ(Seen.Before, 0);
    C->SetCustomMode(false);
    // Leaving custom mode rebuilds the list from the options: 51 colours and the dialog entry.
    EXPECT_EQ(C->Items().Count(), 52);
}

TEST_F(ColorComboEnv, HeightFollowsTheDisplayStyle) {
    int text = ControlTextHeight(*C->Font());
    for (auto s :
         {TZRKColorCBStyle::csText, TZRKColorCBStyle::csColorText, TZRKColorCBStyle::csColor3DText}) {
        // csColor is set before each text style, so every check measures a change from the fixed
        // 25-pixel height to text height plus 11.
        C->SetDisplayStyle(TZRKColorCBStyle::csColor);
        EXPECT_EQ(C->Height(), 25);
        C->SetDisplayStyle(s);
        EXPECT_EQ(C->Height(), text + 11);
    }
    C->SetSelectedColor(clTeal);
    C->SetDisplayStyle(TZRKColorCBStyle::csColor);
    EXPECT_EQ(C->Text(), u"clTeal") << "the colour survives the change";
}

TEST_F(ColorComboEnv, RightClickOpensTheDialog) {
    C->SetSelectedColor(clNavy);
    AnswerDialog(false);
    TPoint p = At(C, 20, C->ClientHeight() / 2);
    // A right click in the field opens the dialog. Cancel leaves clNavy selected.
    TInputManager::Get().MouseButton(TMouseButton::mbRight, true, p);
    TInputManager::Get().MouseButton(TMouseButton::mbRight, false, p);
    EXPECT_EQ(Seen.Before, 1);
    EXPECT_EQ(C->SelectedColor(), clNavy);
    // With coAllowDialog gone, the same right click opens nothing.
    C->SetOptions({O::coDefaultColors});
    TInputManager::Get().MouseButton(TMouseButton::mbRight, true, p);
    TInputManager::Get().MouseButton(TMouseButton::mbRight, false, p);
    EXPECT_EQ(Seen.Before, 1) << "not without coAllowDialog";
}
