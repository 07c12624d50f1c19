// SPDX-License-Identifier: MIT
// The value selection dialog: its geometry, answers given through the real input path while
// the modal loop runs, the property editor over enumerations and sets, placement and hints.
#include "demo/DemoTestEnv.h"

#include "buttons/ZRKButton.h"
#include "buttons/ZRKSpeedButton.h"
#include "demo/ZRKCustomCheckListDlg.h"
#include "lists/ZRKCustomCheckListBox.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/Label.h"

using namespace zrk;
using namespace zrk::test;

namespace {

// Each test starts with one ownerless dialog in D; Fill adds n entries named "Entry 0" up to
// "Entry n-1", and a test that needs other settings replaces D first.
struct CheckListDlg : DemoEnv {
    std::unique_ptr<TZRKCustomCheckListDlg> D = std::make_unique<TZRKCustomCheckListDlg>(nullptr);
    void Fill(int n) {
        for (int i = 0; i < n; ++i) D->Items()->Add(u"Entry " + Num(i));
    }
};

// Finds a control on the running dialog's form by name; a missing one is reported by name as a
// non-fatal failure, and null is returned.
TControl* Part(TForm* f, const char16_t* name) {
    auto* c = dynamic_cast<TControl*>(f->FindComponent(name));
    EXPECT_TRUE(c) << ToUtf8(name);
    return c;
}

} // namespace

// Every rectangle worked out by hand from the rules: dialog width, side column for the
// "C"/"U" buttons, button block centred, rows shown, two or four pixels of list frame.
TEST_F(CheckListDlg, GeometryFollowsWidthsOptionsAndRows) {
    // The fields after custom are the expected results; in these cases each list row is 16 pixels,
    // so 6 rows with the themed 2-pixel frame give 98 and with the classic 4-pixel frame give 100,
    // and the 24-pixel C/U column comes out of the list width (250 with radio buttons, 226
    // without).
    struct Case {
        const char* what;
        int items, width, listWidth, showItems;
        bool radio, themed;
        const char16_t* custom;
        int clientW, listLeft, listW, listH, okLeft;
    } cases[] = {
        {"defaults", 6, -1, -1, 16, false, true, u"", 280, 10, 226, 98, 60},
        {"radio: no side buttons", 6, -1, -1, -1, true, true, u"", 280, 10, 250, 98, 60},
        {"classic frame", 6, -1, -1, -1, false, false, u"", 280, 10, 226, 100, 60},
        {"three rows shown", 6, -1, -1, 3, false, true, u"", 280, 10, 226, 50, 60},
        {"list width given", 4, -1, 150, -1, false, true, u"", 180, 27, 126, 66, 10},
        {"narrow: widened to the buttons", 2, 100, -1, -1, false, true, u"", 170, 10, 116, 34, 5},
        {"third button", 2, -1, -1, -1, true, true, u"Defaults", 280, 10, 250, 34, 20},
    };
    // A fresh dialog for each case keeps one case's settings out of the next.
    for (const Case& c : cases) {
        D = std::make_unique<TZRKCustomCheckListDlg>(nullptr);
        Fill(c.items);
        D->SetWidth(c.width);
        D->SetListBoxWidth(c.listWidth);
        D->SetListBoxShowItems(c.showItems);
        D->SetThemeMode(c.themed ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
        D->SetCustomButton(c.custom);
        // The radio option is added to the options already set, not put in their place.
        if (c.radio)
            D->SetOptions(D->Options() +
                          TZRKCheckListBoxDlgOptions{TZRKCheckListBoxDlgOption::cloRadioButtons});
        D->SetPrompt(u"Pick");
        TRect list, prompt, ok, cancel, custom, cb, ub;
        int clientW = 0, clientH = 0;
        bool hasC = false;
        // The dialog's form exists only while Execute runs, so its bounds are read in the callback
        // and the listed click on Cancel then ends the loop.
        Modal(
            [&](TForm* f) {
                clientW = f->ClientWidth();
                clientH = f->ClientHeight();
                list = Part(f, u"List")->BoundsRect();
                prompt = Part(f, u"Prompt")->BoundsRect();
                ok = Part(f, u"Ok")->BoundsRect();
                cancel = Part(f, u"Cancel")->BoundsRect();
                if (auto* x = dynamic_cast<TControl*>(f->FindComponent(u"Custom"))) custom = x->BoundsRect();
                if (auto* x = dynamic_cast<TControl*>(f->FindComponent(u"C"))) {
                    hasC = true;
                    cb = x->BoundsRect();
                    ub = Part(f, u"U")->BoundsRect();
                }
            },
            {u"Cancel"});
        EXPECT_FALSE(D->Execute()) << c.what;
        EXPECT_EQ(clientW, c.clientW) << c.what;
        EXPECT_EQ(prompt.Left, 10) << c.what;
        EXPECT_EQ(prompt.Top, 10) << c.what;
        EXPECT_EQ(prompt.Width(), c.clientW - 30) << c.what;
        EXPECT_GT(prompt.Height(), 0) << c.what;
        EXPECT_EQ(list, Bounds(c.listLeft, prompt.Bottom + 3, c.listW, c.listH)) << c.what;
        EXPECT_EQ(hasC, !c.radio) << c.what;
        int bottom = list.Bottom;
        if (hasC) {
            // The C and U buttons are 24 by 22, one pixel right of the list and 23 pixels apart,
            // so they leave a one-pixel gap.
            EXPECT_EQ(cb, Bounds(list.Right + 1, list.Top, 24, 22)) << c.what;
            EXPECT_EQ(ub, Bounds(list.Right + 1, list.Top + 23, 24, 22)) << c.what;
            bottom = std::max(bottom, ub.Bottom);
        }
        // The button row lies 30 pixels above the bottom, and the buttons are 80 pixels apart; the
        // row is centred on that pitch, e.g. (280 - 2*80) / 2 = 60 for two buttons, (280 - 3*80) /
        // 2 = 20 with the third, and (170 - 160) / 2 = 5 when narrow.
        EXPECT_EQ(clientH, bottom + 37) << c.what;
        EXPECT_EQ(ok, Bounds(c.okLeft, clientH - 30, 75, 24)) << c.what;
        EXPECT_EQ(cancel, Bounds(c.okLeft + 80, clientH - 30, 75, 24)) << c.what;
        // The custom button's bounds are checked only for a case that names one.
        if (*c.custom) {
            EXPECT_EQ(custom, Bounds(c.okLeft + 160, clientH - 30, 75, 24)) << c.what;
        }
    }
}

// The answers go through clicks on the dialog's own buttons, as a user gives them.
TEST_F(CheckListDlg, CheckAllUncheckAllOkAndCancel) {
    Fill(5);
    struct Case {
        const char* what;
        std::vector<const char16_t*> clicks;
        bool ok;
        int value;
    } cases[] = {
        {"Ok keeps the default", {u"Ok"}, true, 0b10110},
        {"C then Ok", {u"C", u"Ok"}, true, 0b11111},
        {"U then Ok", {u"U", u"Ok"}, true, 0},
        {"U then Cancel", {u"U", u"Cancel"}, false, -1},
    };
    // D is reused here, so the default value is set again before each run; with 5 entries, C gives
    // 0b11111 and U gives 0, while Cancel leaves Value at -1.
    for (const Case& c : cases) {
        D->SetDefaultValue(0b10110);
        Modal(nullptr, c.clicks);
        EXPECT_EQ(D->Execute(), c.ok) << c.what;
        EXPECT_EQ(D->Value(), c.value) << c.what;
        // After Execute returns, the dialog's form and its list are already gone.
        EXPECT_EQ(D->Dlg(), nullptr) << c.what;
        EXPECT_EQ(D->CheckListBox(), nullptr) << c.what;
    }
}

// One bit per option in list order; the caller's value changes only when the answer is Ok.
TEST_F(CheckListDlg, DisplayOptionsDlgWritesTheValueOnlyOnOk) {
    TStringList options;
    options.Add(u"one");
    options.Add(u"two");
    options.Add(u"three");
    int value = 0b001;
    Modal(nullptr, {u"C", u"Ok"});
    EXPECT_TRUE(D->DisplayOptionsDlg(u"Title", u"Prompt", options, value));
    EXPECT_EQ(value, 0b111);
    Modal(nullptr, {u"U", u"Cancel"});
    EXPECT_FALSE(D->DisplayOptionsDlg(options, value));
    EXPECT_EQ(value, 0b111);
}

// With no entries, Execute raises before any form is built, so the callback never runs and no
// click is needed.
TEST_F(CheckListDlg, WithoutEntriesNothingIsShown) {
    bool shown = false;
    Modal(
        [&](TForm* f) {
            shown = true;
            f->SetModalResult(mrCancel);
        },
        {});
    try {
        D->Execute();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(ToUtf8(e.Message()), "No Items available - Dialog will not be displayed...");
    }
    EXPECT_FALSE(shown);
}

// The hints go to the controls by position: Ok 0, Cancel 1, Custom 3, List 4, C 5, U 6; the third
// hint ("h-list") reaches none of them.
TEST_F(CheckListDlg, CaptionPromptAndHintsReachTheirControls) {
    Fill(3);
    D->SetCustomButton(u"More");
    for (const char16_t* h : {u"h-ok", u"h-cancel", u"h-list", u"h-custom", u"h-list2", u"h-c", u"h-u"})
        D->Hints()->Add(h);
    std::vector<std::pair<const char16_t*, String>> seen;
    String caption, retitled;
    bool formHints = false;
    Modal(
        [&](TForm* f) {
            caption = f->Caption();
            formHints = f->ShowHint();
            for (const char16_t* n : {u"Ok", u"Cancel", u"List", u"Custom", u"C", u"U"})
                seen.push_back({n, Part(f, n)->Hint()});
            // A caption set while the dialog is shown reaches its form at once.
            D->SetCaptionTitle(u"Renamed");
            retitled = f->Caption();
        },
        {u"Cancel"});
    D->Execute();
    EXPECT_EQ(caption, u"Select...");
    EXPECT_EQ(retitled, u"Renamed");
    EXPECT_TRUE(formHints);
    std::vector<std::pair<const char16_t*, String>> want = {{u"Ok", u"h-ok"},      {u"Cancel", u"h-cancel"},
                                                            {u"List", u"h-list2"}, {u"Custom", u"h-custom"},
                                                            {u"C", u"h-c"},        {u"U", u"h-u"}};
    EXPECT_EQ(seen, want);
}

// The position picks a point inside the reference rectangle, which is then pulled inside the
// desktop. For example, bpCenter gives 100 + (400 - 200) / 2 = 200 and 50 + (300 - 100) / 2 = 150,
// and bpBottomRight of (700,550,900,700) gives 700,600, pulled back to 800 - 200 = 600 and 600 -
// 100 = 500.
TEST_F(CheckListDlg, PlacementInsideTheReferenceAndTheDesktop) {
    using P = TZRKDlgPosition;
    TRect ref = Rect(100, 50, 500, 350), desk = Rect(0, 0, 800, 600);
    TSize size{200, 100};
    struct Case {
        int pos;
        TRect ref;
        int x, y;
    } cases[] = {
        {int(P::bpCustom), ref, 100, 50},
        {int(P::bpTopLeft), ref, 100, 50},
        {int(P::bpTopCenter), ref, 200, 50},
        {int(P::bpTopRight), ref, 300, 50},
        {int(P::bpCenterLeft), ref, 100, 150},
        {int(P::bpCenter), ref, 200, 150},
        {int(P::bpCenterRight), ref, 300, 150},
        {int(P::bpBottomLeft), ref, 100, 250},
        {int(P::bpBottomCenter), ref, 200, 250},
        {int(P::bpBottomRight), ref, 300, 250},
        {42, ref, 0, 0}, // unknown: the top-left corner of the desktop
        {int(P::bpBottomRight), Rect(700, 550, 900, 700), 600, 500}, // pulled back inside
        {int(P::bpTopLeft), Rect(-50, -20, 100, 100), 0, 0},
        {int(P::bpCenter), Rect(0, 0, 101, 51), 0, 0}, // (101 - 200) div 2 rounds towards zero
    };
    for (const Case& c : cases) {
        TPoint p = PlaceDialog(c.ref, size, c.pos, desk);
        EXPECT_EQ(p.X, c.x) << c.pos;
        EXPECT_EQ(p.Y, c.y) << c.pos;
    }
    // The dialog itself: centred over the form it is given.
    Fill(2);
    TRect placed;
    // Modal is set up before ExecuteEnh because ExecuteEnh blocks until the dialog closes.
    Modal([&](TForm* f) { placed = f->BoundsRect(); }, {u"Cancel"});
    std::unique_ptr<TForm> over(MakeForm(400, 300));
    D->ExecuteEnh(over.get());
    TRect o = over->BoundsRect();
    EXPECT_EQ(placed.Left, o.Left + (o.Width() - placed.Width()) / 2);
    EXPECT_EQ(placed.Top, o.Top + (o.Height() - placed.Height()) / 2);
}

// --- the property editor -----------------------------------------------------------------

TEST_F(CheckListDlg, SetPropertyListsItsElementsAndWritesTheMask) {
    // The button is owned by the fixture's form F, which frees it.
    auto* b = new TZRKButton(F);
    b->SetParent(F);
    struct Case {
        const char* what;
        std::vector<const char16_t*> clicks;
        bool answer;
        Int64 anchors;
    } cases[] = {
        {"all unchecked then Ok gives the empty set", {u"U", u"Ok"}, true, 0},
        {"Cancel changes nothing", {u"U", u"Cancel"}, false, 0b0011},
        {"all checked", {u"C", u"Ok"}, true, 0b1111},
    };
    for (const Case& c : cases) {
        // Anchors is reset for each case, so Cancel can be checked against the same starting mask.
        SetOrdProp(b, u"Anchors", 0b0011); // [akLeft, akTop]
        std::vector<String> items;
        Int64 shownValue = -2;
        bool radio = true, hasC = false;
        String prompt;
        Modal(
            [&](TForm* f) {
                auto* l = dynamic_cast<TZRKCheckListBox*>(f->FindComponent(u"List"));
                for (int i = 0; i < l->Count(); ++i) items.push_back(l->Items()[i]);
                shownValue = l->Value();
                radio = l->BtnMode() == TZRKButtonListMode::blRadioButton;
                hasC = f->FindComponent(u"C") != nullptr;
                prompt = static_cast<TLabel*>(f->FindComponent(u"Prompt"))->Caption();
            },
            c.clicks);
        // A set property gets one check box per element, in declaration order, with the current
        // mask checked, the C and U buttons, and the fixed prompt.
        EXPECT_EQ(ZRKCPSelectValueDlg(b, u"Anchors", TZRKThemeMode::ttmPlatform), c.answer) << c.what;
        EXPECT_EQ(items, (std::vector<String>{u"akLeft", u"akTop", u"akRight", u"akBottom"})) << c.what;
        EXPECT_EQ(shownValue, 0b0011) << c.what;
        EXPECT_FALSE(radio) << c.what;
        EXPECT_TRUE(hasC) << c.what;
        EXPECT_EQ(prompt, u"Select desired option(s)...") << c.what;
        EXPECT_EQ(GetOrdProp(b, u"Anchors"), c.anchors) << c.what;
    }
}

// An enumeration gets radio buttons and no C/U column, and the list value is the current ordinal;
// the chosen row's index is written back.
TEST_F(CheckListDlg, EnumerationPropertyGetsRadioButtonsAndTheChosenIndex) {
    auto* b = new TZRKButton(F);
    b->SetParent(F);
    b->SetButtonStyle(TZRKUserButtonStyle::ubsBrimo);
    int shown = -2, count = 0;
    bool radio = false, hasC = true;
    Modal(
        [&](TForm* f) {
            auto* l = dynamic_cast<TZRKCheckListBox*>(f->FindComponent(u"List"));
            shown = int(l->Value());
            count = l->Count();
            radio = l->BtnMode() == TZRKButtonListMode::blRadioButton;
            hasC = f->FindComponent(u"C") != nullptr;
            // A click on the fifth entry: "ubsFlat".
            TRect r = l->ItemRect(4);
            // The click lands 30 pixels into the row, halfway down, which puts it inside the fifth
            // entry.
            Click(l, r.Left + 30, (r.Top + r.Bottom) / 2);
        },
        {u"Ok"});
    EXPECT_TRUE(ZRKCPSelectValueDlg(b, u"ButtonStyle", TZRKThemeMode::ttmNone));
    EXPECT_EQ(shown, 2) << "ubsBrimo is the third value";
    EXPECT_EQ(count, 14);
    EXPECT_TRUE(radio);
    EXPECT_FALSE(hasC);
    EXPECT_EQ(b->ButtonStyle(), TZRKUserButtonStyle::ubsFlat);
}

// A string property, an integer property and an unknown name are all refused with EPropertyError
// before any form is made, and the button's values are left unchanged.
TEST_F(CheckListDlg, OtherPropertiesAreRefusedWithoutShowingAnything) {
    auto* b = new TZRKButton(F);
    b->SetCaption(u"Keep");
    bool shown = false;
    Modal(
        [&](TForm* f) {
            shown = true;
            f->SetModalResult(mrCancel);
        },
        {});
    for (const char16_t* name : {u"Caption", u"Width", u"NoSuchProperty"}) {
        try {
            ZRKCPSelectValueDlg(b, name, TZRKThemeMode::ttmPlatform);
            ADD_FAILURE() << ToUtf8(name);
        } catch (const EPropertyError& e) {
            EXPECT_EQ(ToUtf8(e.Message()), "ZRKCPSelectValueDlg: Invalid property parameter");
        }
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(b->Caption(), u"Keep");
}
