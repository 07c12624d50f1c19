// SPDX-License-Identifier: MIT
// Check box and radio button: the glyph cell tables, clicks, keys and accelerators through
// the real input dispatcher, sibling unchecking, and the themed glyph in pixels.
#include "../platform/controls/ControlTestEnv.h"
#include "buttons/ZRKCheckBox.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/InputMethod.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/Gdi.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;
using TB = TThemedButton;
using CS = TCheckBoxState;

namespace {

// One row of a glyph-cell table: the state flags handed to the index function, the index it must
// return, and the themed element expected at that index. Check boxes look the element up 6 cells
// further on when not flat, radio buttons 4.
struct CellCase {
    const char* what;
    int state;
    bool disabled, flat, down, focused, hover, themed, pressed;
    int index;
    TB element; // of the painted index (one row further when not flat)
};

// Copies a table row into the cell state the index functions read; the row's hover flag becomes
// MouseAbove and its pressed flag PressedGlyphs.
TZRKGlyphCellState Cell(const CellCase& c) {
    TZRKGlyphCellState s;
    s.State = c.state;
    s.Disabled = c.disabled;
    s.Flat = c.flat;
    s.Down = c.down;
    s.Focused = c.focused;
    s.MouseAbove = c.hover;
    s.Themed = c.themed;
    s.PressedGlyphs = c.pressed;
    return s;
}

} // namespace

// Read from the expected elements, the check box element table has three rows of six cells (hot
// 0-5, normal 6-11, pressed 12-17). Each row holds unchecked, unchecked disabled, checked, checked
// disabled, mixed and mixed disabled. For example "grayed held down" gives index 10, and 10 + 6 =
// 16 is mixed pressed.
TEST(GlyphCells, CheckBoxIndexAndElement) {
    //  what                                   st  dis    flat   down   focus  hover  themed press idx element
    const CellCase cases[] = {
        {"plain unchecked", 0, false, false, false, false, false, true, true, 0,
         TB::tbCheckBoxUncheckedNormal},
        {"disabled checked", 1, true, false, false, false, false, true, true, 3,
         TB::tbCheckBoxCheckedDisabled},
        {"grayed held down", 2, false, false, true, true, true, true, true, 10, TB::tbCheckBoxMixedPressed},
        {"held, no pressed cells", 1, false, false, true, true, false, false, false, 2,
         TB::tbCheckBoxCheckedNormal},
        {"flat under the mouse", 1, false, true, false, false, true, true, true, 2, TB::tbCheckBoxCheckedHot},
        {"flat away", 1, false, true, false, false, false, true, true, 8, TB::tbCheckBoxCheckedNormal},
        {"flat focused themed", 1, false, true, false, true, false, true, true, 8,
         TB::tbCheckBoxCheckedNormal},
        {"flat focused classic", 1, false, true, false, true, false, false, false, 2,
         TB::tbCheckBoxCheckedHot},
        {"flat focused and hot", 0, false, true, false, true, true, true, true, 0,
         TB::tbCheckBoxUncheckedHot},
        {"flat grayed away", 2, false, true, false, false, false, false, false, 10,
         TB::tbCheckBoxMixedNormal},
        // The pressed shift is the last one: a flat box held down with the mouse off it and
        // without the focus stays on the pressed row.
        {"flat held, mouse off", 1, false, true, true, false, false, true, true, 14,
         TB::tbCheckBoxCheckedPressed},
        {"flat held, focused", 0, false, true, true, true, false, true, true, 12,
         TB::tbCheckBoxUncheckedPressed},
        {"flat grayed disabled held", 2, true, true, true, false, false, true, true, 17,
         TB::tbCheckBoxMixedDisabled},
    };
    // A flat box's index already names its row, while a non-flat box's index is relative to the
    // normal row. So "plain unchecked" gives 0, and 0 + 6 lands on unchecked normal.
    for (const CellCase& c : cases) {
        int i = CheckBoxGlyphIndex(Cell(c));
        EXPECT_EQ(i, c.index) << c.what;
        EXPECT_EQ(CheckBoxThemedElement(i + (c.flat ? 0 : 6)), c.element) << c.what;
    }
    // 18 is one past the last pressed cell and -1 is before the first, so both fall outside the
    // table.
    EXPECT_EQ(CheckBoxThemedElement(18), TB::tbButtonDontCare);
    EXPECT_EQ(CheckBoxThemedElement(-1), TB::tbButtonDontCare);
}

// The radio table has the same three rows with four cells each (unchecked, unchecked disabled,
// checked, checked disabled): hot 0-3, normal 4-7, pressed 8-11. Non-flat indexes are therefore
// shifted by 4, e.g. "checked held down" 6 + 4 = 10, checked pressed.
TEST(GlyphCells, RadioIndexAndElement) {
    const CellCase cases[] = {
        {"plain unchecked", 0, false, false, false, false, false, true, true, 0,
         TB::tbRadioButtonUncheckedNormal},
        {"disabled checked", 1, true, false, false, false, false, true, true, 3,
         TB::tbRadioButtonCheckedDisabled},
        {"checked held down", 1, false, false, true, true, true, true, true, 6,
         TB::tbRadioButtonCheckedPressed},
        {"flat held, mouse off", 0, false, true, true, false, false, true, true, 8,
         TB::tbRadioButtonUncheckedPressed},
        {"flat under the mouse", 1, false, true, false, false, true, true, true, 2,
         TB::tbRadioButtonCheckedHot},
        {"flat away", 1, false, true, false, false, false, true, true, 6, TB::tbRadioButtonCheckedNormal},
        {"flat focused themed", 1, false, true, false, true, false, true, true, 6,
         TB::tbRadioButtonCheckedNormal},
        {"flat focused classic", 1, false, true, false, true, false, false, false, 2,
         TB::tbRadioButtonCheckedHot},
        {"flat disabled away", 0, true, true, false, false, false, true, true, 5,
         TB::tbRadioButtonUncheckedDisabled},
    };
    for (const CellCase& c : cases) {
        int i = RadioGlyphIndex(Cell(c));
        EXPECT_EQ(i, c.index) << c.what;
        EXPECT_EQ(RadioThemedElement(i + (c.flat ? 0 : 4)), c.element) << c.what;
    }
    // 12 is one past the pressed row, the first index with no radio element.
    EXPECT_EQ(RadioThemedElement(12), TB::tbButtonDontCare);
}

namespace {

// Counts OnChange and OnClick separately, so a test can see a state change that raised no click,
// or the reverse.
struct TCounts : TObject {
    int Changes = 0, Clicks = 0;
    void Change(TObject*) { ++Changes; }
    void Click(TObject*) { ++Clicks; }
};

// A shown 300 x 200 form with the application object, the same set-up the push button tests use,
// plus event counters, a mouse click helper and back-buffer pixel reads.
struct CheckBoxes : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TCounts Ev;
    // Aliases into Ev, so tests can read and reset the counters by their short names.
    int& Changes = Ev.Changes;
    int& Clicks = Ev.Clicks;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        // An application object is created only when none exists, and only then is it held in App;
        // TearDown's reset therefore frees only one this fixture made.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        ZRKApplication()->SetUseXPThemes(true);
        F = MakeForm(300, 200);
    }
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Paints once after showing, so the first pixel read already sees the controls.
    void Show() {
        F->Show();
        TPaintCycle::UpdateAll();
    }
    void Counted(TZRKButtonControl* c) {
        c->OnChange = {&Ev, &TCounts::Change};
        c->OnClick = {&Ev, &TCounts::Click};
    }
    // Creates the control with F as owner and parent, with caption and bounds set before it is
    // parented; the tests never delete these controls themselves.
    template <class T> T* Make(const char16_t* caption, TRect bounds) {
        auto* c = new T(F);
        c->SetCaption(caption);
        c->SetBoundsRect(bounds);
        c->SetParent(F);
        return c;
    }
    // The move comes first, so the dispatcher has the control under the mouse before the button
    // goes down; by default the point is (5, 5) in control coordinates.
    static void Click(TControl* c, int x = 5, int y = 5) {
        TInputManager::Get().MouseMove(At(c, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(c, x, y));
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(c, x, y));
    }
    // Reads one pixel of the form's back buffer in form client coordinates, opening and closing a
    // DC on every call.
    TColorRef Pixel(int x, int y) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef c = GetPixel(dc, x, y);
        DeleteDC(dc);
        return c;
    }
};

} // namespace

TEST_F(CheckBoxes, ClicksCycleTheStatesAndRaiseOnChangeOnce) {
    auto* cb = Make<TZRKCheckBox>(u"&Grayed", Bounds(10, 10, 100, 17));
    cb->SetAllowGrayed(true);
    Counted(cb);
    Show();
    // With AllowGrayed, clicks cycle unchecked, grayed, checked and back to unchecked, with one
    // OnChange and one OnClick per click.
    const CS expected[] = {CS::cbGrayed, CS::cbChecked, CS::cbUnchecked};
    for (int k = 0; k < 3; ++k) {
        Click(cb);
        EXPECT_EQ(cb->State(), expected[k]) << "click " << k + 1;
        EXPECT_EQ(Changes, k + 1);
        EXPECT_EQ(Clicks, k + 1);
    }
    cb->SetState(CS::cbGrayed);
    EXPECT_FALSE(cb->Checked()) << "grayed is not checked";
    Changes = 0;
    // Checked already reads false for the grayed state, so asking for false is no change and keeps
    // the grayed state.
    cb->SetChecked(false);
    EXPECT_EQ(cb->State(), CS::cbGrayed) << "already not checked: nothing changes";
    EXPECT_EQ(Changes, 0);
    cb->SetChecked(true);
    EXPECT_EQ(Changes, 1);
    // Zero is not kept as the number of glyph states; the value read back is 1.
    cb->SetGlyphNumber(0);
    EXPECT_EQ(cb->GlyphNumber(), 1);
}

TEST_F(CheckBoxes, ReadOnlyBlocksMouseAndSpaceButNotTheAccelerator) {
    // Gives the focus somewhere else to go, so the accelerator test later starts from another
    // control.
    auto* other = Make<TZRKCheckBox>(u"Other", Bounds(10, 40, 100, 17));
    auto* cb = Make<TZRKCheckBox>(u"&Keys", Bounds(10, 10, 100, 17));
    Counted(cb);
    Show();
    Click(cb);
    EXPECT_TRUE(cb->Focused()) << "a press takes the focus";
    EXPECT_EQ(cb->State(), CS::cbChecked);
    TInputManager::Get().KeyDown(VK_SPACE);
    TInputManager::Get().KeyUp(VK_SPACE);
    EXPECT_EQ(cb->State(), CS::cbUnchecked) << "Space toggles";
    // The state starts and ends unchecked across the press, its auto-repeat and the release, so
    // these keys made an even number of toggles.
    TInputManager::Get().KeyDown(VK_SPACE);
    TInputManager::Get().KeyDown(VK_SPACE, true);
    TInputManager::Get().KeyUp(VK_SPACE);
    EXPECT_EQ(cb->State(), CS::cbUnchecked) << "the auto-repeat toggles again";
    cb->SetReadOnly(true);
    Click(cb);
    TInputManager::Get().KeyDown(VK_SPACE);
    TInputManager::Get().KeyUp(VK_SPACE);
    EXPECT_EQ(cb->State(), CS::cbUnchecked) << "read-only: mouse and Space do nothing";
    other->SetFocus();
    // Alt+K matches the "&Keys" caption; the keys are sent while the other box holds the focus.
    TInputManager::Get().KeyDown(VK_MENU);
    TInputManager::Get().KeyDown('K');
    TInputManager::Get().KeyUp('K');
    TInputManager::Get().KeyUp(VK_MENU);
    EXPECT_TRUE(cb->Focused()) << "the accelerator focuses";
    EXPECT_EQ(cb->State(), CS::cbChecked) << "and toggles in spite of ReadOnly";
}

TEST_F(CheckBoxes, CheckingARadioButtonUnchecksEveryRadioOfItsParent) {
    auto* a = Make<TZRKRadioButton>(u"A", Bounds(10, 10, 80, 17));
    auto* b = Make<TZRKRadioButton>(u"B", Bounds(10, 30, 80, 17));
    auto* c = Make<TZRKRadioButton>(u"C", Bounds(10, 50, 80, 17));
    // A check box on the same parent, checked beforehand, shows that unchecking reaches radio
    // buttons only.
    auto* box = Make<TZRKCheckBox>(u"Box", Bounds(10, 70, 80, 17));
    Counted(b);
    box->SetChecked(true);
    Show();
    a->SetChecked(true);
    Click(b);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(c->Checked());
    EXPECT_TRUE(box->Checked()) << "a check box is no sibling";
    EXPECT_EQ(Clicks, 1) << "OnClick once for the click that checked it";
    // b is already checked here, so this second click changes nothing and raises no OnClick.
    Click(b);
    EXPECT_EQ(Clicks, 1) << "clicking the checked button again raises nothing";
    ASSERT_TRUE(b->Focused());
    // The focus is asserted first so the following check really tests that unchecking moves the
    // focus away.
    b->SetChecked(false);
    EXPECT_FALSE(b->Focused()) << "unchecking the focused radio takes the focus away";
    // c gets the focus from code, not from a click, and still ends up checked.
    c->SetFocus();
    EXPECT_TRUE(c->Checked()) << "focus from the keyboard checks it";
}

TEST_F(CheckBoxes, ThemedGlyphIsPressedWhileHeldAndHotOnlyWhenFlat) {
    auto* cb = Make<TZRKCheckBox>(u"Themed", Bounds(10, 10, 100, 17));
    cb->SetThemeMode(M::ttmPlatform);
    cb->SetChecked(true);
    // Nothing reads this box's state; it is a place on the form for the mouse to go when leaving
    // cb.
    auto* away = Make<TZRKCheckBox>(u"Away", Bounds(10, 60, 100, 17));
    Show();
    // Glyph rectangle in control coordinates; the control sits at (10, 10), hence the +10 offsets
    // in the pixel reads.
    const TRect g = cb->ItemPositions().GlyphRect;
    ASSERT_FALSE(g.IsEmpty());
    // The element drawn alone over the form's colour, as the control shows it.
    auto reference = [&](TB element) {
        // Reference picture: one themed element drawn alone, at the glyph's size, over the form
        // colour.
        auto b = std::make_unique<TBitmap>(g.Width(), g.Height());
        b->Canvas()->Brush().SetColor(F->Color());
        b->Canvas()->FillRect({0, 0, g.Width(), g.Height()});
        ThemeServicesInstance().DrawElement(M::ttmPlatform, b->Canvas()->Handle(), element,
                                            TRect{0, 0, g.Width(), g.Height()});
        return b;
    };
    // Counts the glyph pixels on screen that differ from a reference; 0 means the control shows
    // exactly that element.
    auto differences = [&](TBitmap& ref) {
        int n = 0;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x)
                n += Pixel(10 + g.Left + x, 10 + g.Top + y) != GetPixel(ref.Canvas()->Handle(), x, y);
        return n;
    };
    auto normal = reference(TB::tbCheckBoxCheckedNormal), hot = reference(TB::tbCheckBoxCheckedHot),
         pressed = reference(TB::tbCheckBoxCheckedPressed),
         unchecked = reference(TB::tbCheckBoxUncheckedNormal);
    // Counts the pixels where two references differ. The checks below need the references
    // distinct, or a zero difference would prove nothing.
    auto apart = [&](TBitmap& a, TBitmap& b) {
        int n = 0;
        for (int y = 0; y < g.Height(); ++y)
            for (int x = 0; x < g.Width(); ++x)
                n += GetPixel(a.Canvas()->Handle(), x, y) != GetPixel(b.Canvas()->Handle(), x, y);
        return n;
    };
    ASSERT_GT(apart(*normal, *hot), 0) << "the references must tell the states apart";
    ASSERT_GT(apart(*normal, *pressed), 0);
    ASSERT_GT(apart(*hot, *pressed), 0);
    // The point (6, 8) in control coordinates is used for both the moves and the presses on the
    // glyph.
    auto move = [](TControl* c) { TInputManager::Get().MouseMove(At(c, 6, 8)); };
    auto button = [](TControl* c, bool down) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, down, At(c, 6, 8));
        TPaintCycle::UpdateAll();
    };
    EXPECT_EQ(differences(*normal), 0) << "at rest";
    move(cb);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(differences(*normal), 0) << "not flat: never hot";
    // After a press the repaint happens inside the button helper, so the held state is compared
    // before any release.
    button(cb, true);
    EXPECT_EQ(differences(*pressed), 0) << "held down";
    button(cb, false);
    EXPECT_EQ(differences(*unchecked), 0) << "released: toggled";
    cb->SetChecked(true);
    // Re-checked first, since the release above toggled it to unchecked; from here on the same
    // pointer steps run against a flat box.
    cb->SetFlat(true);
    move(away);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(differences(*normal), 0) << "flat, mouse away";
    move(cb);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(differences(*hot), 0) << "flat, mouse over";
    button(cb, true);
    EXPECT_EQ(differences(*pressed), 0) << "flat, held";
    // This release toggles the box once more and leaves it unchecked.
    button(cb, false);
}

TEST_F(CheckBoxes, UserStripCellsFollowStateAndRowsStepByTheirOwnWidth) {
    // Two states per row (GlyphNumber 2) and a pressed row: 2 rows x 4 cells of 10 x 10,
    // each cell one colour.
    const TColor cells[8] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clNavy, clMaroon};
    // One 80 x 10 image holding eight 10 x 10 cells, each filled with its own colour so a sampled
    // pixel names the cell.
    TBitmap strip;
    strip.SetSize(80, 10);
    for (int k = 0; k < 8; ++k) {
        strip.Canvas()->Brush().SetColor(cells[k]);
        strip.Canvas()->FillRect({k * 10, 0, k * 10 + 10, 10});
    }
    TCustomImageList list(nullptr);
    list.SetWidth(80);
    list.SetHeight(10);
    // The whole strip is a single image, index 0, in an 80 x 10 list.
    ASSERT_EQ(list.Add(&strip, nullptr), 0);
    auto* cb = Make<TZRKCheckBox>(u"Strip", Bounds(10, 10, 100, 17));
    cb->SetThemeMode(M::ttmNone);
    // Two glyph states with a disabled cell each make four cells per row. DownGlyph adds a second
    // row, the pressed one, starting at cell 4.
    cb->SetGlyphNumber(2);
    cb->SetDownGlyph(true);
    cb->SetAllowGrayed(true);
    cb->SetImageList(&list);
    Show();
    // Repaints, checks that one cell is 10 wide (80 / 8), and samples the middle of the glyph:
    // offset 5 within the cell plus the control's 10.
    auto shown = [&] {
        TPaintCycle::UpdateAll();
        const TRect g = cb->ItemPositions().GlyphRect;
        EXPECT_EQ(g.Width(), 10);
        return Pixel(10 + g.Left + 5, 10 + g.Top + 5);
    };
    // The cell is 2 x state + 1 when disabled, e.g. checked (1) disabled gives 3. With two states
    // only, grayed falls back to checked's cell 2.
    const struct {
        CS state;
        bool enabled;
        int cell;
    } cases[] = {{CS::cbUnchecked, true, 0},
                 {CS::cbChecked, true, 2},
                 {CS::cbChecked, false, 3},
                 {CS::cbGrayed, true, 2}}; // two states only: grayed shows checked
    for (auto c : cases) {
        cb->SetState(c.state);
        cb->SetEnabled(c.enabled);
        EXPECT_EQ(shown(), ColorToRGB(cells[c.cell])) << int(c.state) << " " << c.enabled;
    }
    cb->SetEnabled(true);
    cb->SetState(CS::cbChecked);
    // The button stays down while sampling, so the pressed row is painted.
    TInputManager::Get().MouseMove(At(cb, 5, 8));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(cb, 5, 8));
    // Pressed row 1, checked enabled: cell 4 + 2, not cell 8 past the strip's end.
    EXPECT_EQ(shown(), ColorToRGB(cells[6])) << "held down";
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(cb, 5, 8));
    // The box and form live on until TearDown, after this local list is destroyed, so the list is
    // detached first.
    cb->SetImageList(nullptr);
}

TEST_F(CheckBoxes, AutoSizeFitsGlyphSpacingAndCaption) {
    F->Font()->SetName(u"Arial");
    F->Font()->SetHeight(-11);
    // A scratch canvas with the form's font measures the caption as the box should.
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(F->Font());
    auto* cb = Make<TZRKCheckBox>(u"Ab", Bounds(10, 10, 150, 40));
    cb->SetThemeMode(M::ttmNone);
    Show();
    // AutoSize is switched on after the first paint, so the sizes below come from switching it on,
    // not from the initial bounds.
    cb->SetAutoSize(true);
    // Glyph 13 at x 1 (the area starts at 1), spacing 4, the caption one pixel further in and
    // 2 wider than its text; the bounds end one pixel past the union.
    const int tw = scratch.Canvas()->TextWidth(u"Ab") + 2, th = scratch.Canvas()->TextHeight(u"Ab") + 2;
    ASSERT_GT(th, 13) << "the caption is the taller element here";
    // Worked example: if "Ab" measures 14 wide, tw is 16 and the width is 1 + 13 + 4 + 1 + 16 + 1
    // = 36.
    EXPECT_EQ(cb->Width(), 1 + 13 + 4 + 1 + tw + 1);
    EXPECT_EQ(cb->Height(), 1 + th + 1);
    EXPECT_EQ(cb->Left(), 10);
    // The one-line width is kept, so the next check needs only the growth of the caption's text
    // width.
    const int narrow = cb->Width();
    cb->SetCaption(u"Abcdef");
    EXPECT_EQ(cb->Width(),
              narrow + scratch.Canvas()->TextWidth(u"Abcdef") - scratch.Canvas()->TextWidth(u"Ab"))
        << "a caption change sizes again";
}

TEST_F(CheckBoxes, OffscreenPaintingShowsTheSamePixels) {
    auto* direct = Make<TZRKCheckBox>(u"&Same", Bounds(10, 10, 100, 17));
    auto* buffered = Make<TZRKCheckBox>(u"&Same", Bounds(10, 40, 100, 17));
    for (TZRKCheckBox* b : {direct, buffered}) {
        b->SetThemeMode(M::ttmNone);
        b->SetState(CS::cbChecked);
        // Checked and without a tab stop, so the two boxes should differ only in how they are
        // painted.
        b->SetTabStop(false); // neither wears the focus rectangle
    }
    // Only this box paints through an off-screen bitmap; the other draws directly.
    buffered->SetUseBitmap(true);
    Show();
    // ink counts pixels of the direct box that differ from the button face colour. wrong counts
    // pixels where the direct box and the buffered box 30 rows below disagree.
    int ink = 0, wrong = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 100; ++x) {
            ink += Pixel(10 + x, 10 + y) != ColorToRGB(clBtnFace);
            wrong += Pixel(10 + x, 10 + y) != Pixel(10 + x, 40 + y);
        }
    // Requiring ink shows that something was drawn, so wrong == 0 is not a comparison of two blank
    // areas.
    EXPECT_GT(ink, 50);
    EXPECT_EQ(wrong, 0);
}

TEST_F(CheckBoxes, TheInputMethodIsOffWhileAChoiceControlHasTheFocus) {
    // The headless backend reports whether text input is active, which is what each step checks.
    THeadlessBackend backend;
    SetBackend(&backend);
    ResetTextInput();
    auto* text = new TTestWin(F, "text", F, Bounds(10, 60, 100, 20));
    auto* cb = Make<TZRKCheckBox>(u"Box", Bounds(10, 10, 100, 17));
    auto* rb = Make<TZRKRadioButton>(u"Radio", Bounds(10, 30, 100, 17));
    Show();
    // The text window turns text input on, each choice control turns it off again, and returning
    // to the text window restores it.
    const struct {
        TWinControl* focus;
        bool active;
    } steps[] = {{text, true}, {cb, false}, {text, true}, {rb, false}};
    for (auto s : steps) {
        s.focus->SetFocus();
        EXPECT_EQ(backend.TextInputActive(), s.active) << ToUtf8(s.focus->Caption());
    }
    // The form and its controls are deleted while this local backend is still installed. F is
    // nulled so TearDown's delete does nothing.
    delete F;
    F = nullptr;
    ResetTextInput();
    SetBackend(nullptr);
}

TEST_F(CheckBoxes, FocusRectangleFollowsTheFocusStyle) {
    using FS = TZRKGlyphTextFocusStyle;
    // The radio button is placed 30 below so both controls can be sampled without overlapping.
    auto* cb = Make<TZRKCheckBox>(u"Focus", Bounds(10, 10, 100, 21));
    auto* rb = Make<TZRKRadioButton>(u"Radio", Bounds(10, 40, 100, 21));
    for (TZRKButtonControl* c : {static_cast<TZRKButtonControl*>(cb), static_cast<TZRKButtonControl*>(rb)}) {
        c->SetThemeMode(M::ttmNone);
        c->SetUseFocusColor(true);
        c->SetFocusColor(clRed);
    }
    Show();
    // Red pixels on the outline of r (control coordinates), and red pixels anywhere.
    auto redOn = [&](TControl* c, TRect r) {
        int n = 0;
        for (int x = r.Left; x < r.Right; ++x)
            n += (Pixel(c->Left() + x, c->Top() + r.Top) == ColorToRGB(clRed)) +
                 (Pixel(c->Left() + x, c->Top() + r.Bottom - 1) == ColorToRGB(clRed));
        for (int y = r.Top; y < r.Bottom; ++y)
            n += (Pixel(c->Left() + r.Left, c->Top() + y) == ColorToRGB(clRed)) +
                 (Pixel(c->Left() + r.Right - 1, c->Top() + y) == ColorToRGB(clRed));
        return n;
    };
    // Covers only the outermost ring of the control and the ring inside it, not the whole face.
    auto redAnywhere = [&](TControl* c) {
        return redOn(c, {0, 0, c->Width(), c->Height()}) + redOn(c, {1, 1, c->Width() - 1, c->Height() - 1});
    };
    // Grows a rectangle by one pixel on every side, the margin the text frame keeps around
    // TextRect.
    auto grow = [](TRect r) { return TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}; };
    cb->SetFocus();
    // The which code picks the expected frame: 0 none, 1 client area, 2 text rectangle grown by
    // one, 3 glyph rectangle. More than 8 red pixels on that outline counts as a drawn frame.
    const struct {
        FS style;
        int which; // 0 none, 1 client, 2 text grown by 1, 3 glyph
    } cases[] = {{FS::fcText, 2}, {FS::fcControl, 1}, {FS::fcGlyph, 3}, {FS::fcNone, 0}};
    for (auto c : cases) {
        cb->SetFocusStyle(c.style);
        TPaintCycle::UpdateAll();
        const TZRKWhereRect& w = cb->ItemPositions();
        // For code 0 the glyph rectangle is picked but never read; only the red count matters
        // there.
        const TRect expected = c.which == 1   ? cb->GetClientRect()
                               : c.which == 2 ? grow(w.TextRect)
                                              : w.GlyphRect;
        if (c.which == 0)
            EXPECT_EQ(redAnywhere(cb), 0) << "no focus rectangle";
        else
            EXPECT_GT(redOn(cb, expected), 8) << int(c.style);
    }
    // fcText is set back so that, once the focus moves, cb's now-empty frame is tested in the
    // style that drew one.
    cb->SetFocusStyle(FS::fcText);
    // Taller and centred vertically, so there is room above the text for a frame drawn further up.
    rb->SetBoundsRect(Bounds(10, 40, 100, 31));
    rb->Alignment()->SetAlignment(TZRKAlignment::agCenterLeft);
    rb->SetFocus();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(redAnywhere(cb), 0) << "the focus left";
    // The radio button's text frame reaches 2 further left and 1 further up.
    const TRect t = grow(rb->ItemPositions().TextRect);
    // The row at t.Top - 1 must lie inside the control for the top-side check to read real pixels.
    ASSERT_GE(t.Top, 1);
    // A one-pixel-wide rectangle at x = t.Left - 2, so each red pixel on that column counts as the
    // frame's left side.
    EXPECT_GT(redOn(rb, {t.Left - 2, t.Top - 1, t.Left - 1, t.Bottom}), 3) << "its left side";
    EXPECT_GT(redOn(rb, {t.Left - 2, t.Top - 1, t.Right, t.Top}), 3) << "its top side";
    // The column at t.Left, where the check box would draw its frame, stays free of red on the
    // radio button.
    EXPECT_EQ(redOn(rb, {t.Left, t.Top, t.Left + 1, t.Bottom - 1}), 0) << "not the text's own frame";
}
