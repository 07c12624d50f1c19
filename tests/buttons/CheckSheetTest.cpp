// SPDX-License-Identifier: MIT
// Shows check boxes, radio buttons, radio and check groups and group boxes in their states,
// classic and themed, on one form and writes it to check-group-sheet.png in the working
// folder for a look by eye.  The checks only make sure every control got ink.
#include "../platform/controls/ControlTestEnv.h"
#include "bases/ZRKPanel.h"
#include "buttons/ZRKButtonGroup.h"
#include "buttons/ZRKCheckBox.h"
#include "buttons/ZRKGroupBox.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImageFile.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <filesystem>
#include <memory>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;
using CS = TCheckBoxState;
using GA = TZRKGroupCaptionAlign;

namespace {

// Fixture for the sheet. It creates an application only when none exists, turns styles and themed
// drawing on, and builds a 760 x 600 form with an Arial font of height -11, so every run draws the
// same text.
struct CheckSheet : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    void SetUp() override {
        ControlEnv::SetUp();
        StyleServices().SetEnabled(true);
        // App owns the application only when this fixture created it. Otherwise App stays empty,
        // and the reset in TearDown releases nothing.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        // Themed drawing is allowed for non-client parts and for controls, so the ttmPlatform
        // column can draw differently from the classic one.
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        ZRKApplication()->SetUseXPThemes(true);
        F = MakeForm(760, 600);
        F->Font()->SetName(u"Arial");
        F->Font()->SetHeight(-11);
    }
    // The form goes first, then the environment, then the theme services; the application is
    // released last.
    void TearDown() override {
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // Creates a control owned by the form and sets its theme mode, caption and bounds. It is
    // parented last, so it first appears on the form with its final look.
    template <class T> T* Make(const String& caption, M mode, TRect bounds) {
        auto* c = new T(F);
        c->SetThemeMode(mode);
        c->SetCaption(caption);
        c->SetBoundsRect(bounds);
        c->SetParent(F);
        return c;
    }
    // Reads the form's back buffer in form client coordinates and takes the control's bottom-right
    // pixel as background. It counts the pixels in the control's rectangle that differ from it,
    // and more than 10 counts as drawn.
    bool HasInk(TControl* c) {
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        TColorRef back = GetPixel(dc, c->Left() + c->Width() - 1, c->Top() + c->Height() - 1);
        int ink = 0;
        for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
            for (int x = c->Left(); x < c->Left() + c->Width(); ++x) ink += GetPixel(dc, x, y) != back;
        DeleteDC(dc);
        return ink > 10;
    }
};

} // namespace

// Fills two columns, classic then themed, each with nine check boxes, four radio buttons, a radio
// group and a check group. Twelve group boxes go to the right. One themed check box is held down
// with the mouse while the back buffer is saved.
TEST_F(CheckSheet, EveryStateClassicAndThemed) {
    std::vector<TControl*> all;
    const M modes[] = {M::ttmNone, M::ttmPlatform};
    TZRKCheckBox* pressed = nullptr;
    for (int col = 0; col < 2; ++col) {
        const M mode = modes[col];
        // Column 0 starts at x = 8 and column 1 at x = 198, so the 180-wide controls leave 10
        // pixels between the columns.
        const int x = 8 + col * 190;
        const String tag = col ? u" (themed)" : u" (classic)";
        int y = 8;
        // Captures y by reference and moves it down 19 per box: 17 pixels of height plus a 2-pixel
        // gap.
        auto box = [&](const String& caption, CS state, bool enabled, bool flat) {
            auto* b = Make<TZRKCheckBox>(caption, mode, Bounds(x, y, 180, 17));
            // Grayed is allowed on every box before its state is set, so the cbGrayed rows can
            // show the grayed look.
            b->SetAllowGrayed(true);
            b->SetState(state);
            b->SetEnabled(enabled);
            b->SetFlat(flat);
            all.push_back(b);
            y += 19;
            return b;
        };
        box(u"Unchecked" + tag, CS::cbUnchecked, true, false);
        // The ampersand marks C as the accelerator character.
        box(u"&Checked" + tag, CS::cbChecked, true, false);
        box(u"Grayed" + tag, CS::cbGrayed, true, false);
        box(u"Disabled checked", CS::cbChecked, false, false);
        box(u"Disabled grayed", CS::cbGrayed, false, false);
        box(u"Flat checked", CS::cbChecked, true, true);
        auto* g = box(u"Glyph flat, focus colour", CS::cbChecked, true, false);
        g->SetGlyphFlat(true);
        g->SetUseFocusColor(true);
        g->SetFocusColor(clRed);
        // Only the themed column's box is kept for the mouse press at the end.
        auto* p = box(u"Held down", CS::cbChecked, true, false);
        if (col == 1) pressed = p;
        auto* multi = box(u"A caption long enough to wrap onto a second line", CS::cbUnchecked, true, false);
        // The box already moved y on by 19, so y - 19 puts it back on its own row, now 160 wide
        // and 30 high so the caption wraps.
        multi->SetBoundsRect(Bounds(x, y - 19, 160, 30));
        // Together with the 19 already added, y advances 32: the 30-pixel box plus the usual
        // 2-pixel gap.
        y += 13;
        auto radio = [&](const String& caption, bool checked, bool enabled, bool flat) {
            auto* r = new TZRKRadioButton(F);
            r->SetThemeMode(mode);
            r->SetCaption(caption);
            r->SetBoundsRect(Bounds(x, y, 180, 17));
            r->SetEnabled(enabled);
            r->SetFlat(flat);
            all.push_back(r);
            y += 19;
            return r;
        };
        // Radio buttons check their siblings off, so each sits in a panel of its own.
        for (auto [caption, checked, enabled, flat] :
             {std::tuple{u"Radio", false, true, false}, std::tuple{u"Radio checked", true, true, false},
              std::tuple{u"Radio disabled", true, false, false},
              std::tuple{u"Radio flat", true, true, true}}) {
            // The panel takes the row's position, and the radio inside it sits at 0,0. radio() has
            // already moved y on by 19, so the next panel lands below this one.
            auto* holder = new TZRKSimplePanel(F);
            holder->SetThemeMode(mode);
            holder->SetBoundsRect(Bounds(x, y, 180, 17));
            holder->SetParent(F);
            auto* r = radio(caption, checked, enabled, flat);
            r->SetBoundsRect(Bounds(0, 0, 180, 17));
            r->SetParent(holder);
            // The check is set last, once the panel is the button's parent.
            r->SetChecked(checked);
        }
        // The group starts 4 pixels below the last radio. Seven items in three columns split 3, 3
        // and 1, and item 4 is selected. y += 120 covers the 4-pixel gap, the 110-pixel height and
        // 6 pixels after it.
        auto* rg = Make<TZRKRadioGroup>(u"Radio group" + tag, mode, Bounds(x, y + 4, 180, 110));
        rg->SetColumns(3);
        for (int i = 0; i < 7; ++i) rg->Items()->Add(u"R" + IntToStr(i));
        rg->SetItemIndex(4);
        all.push_back(rg);
        y += 120;
        auto* cg = Make<TZRKCheckGroup>(u"Check group" + tag, mode, Bounds(x, y, 180, 90));
        cg->SetColumns(2);
        for (int i = 0; i < 5; ++i) cg->Items()->Add(u"C" + IntToStr(i));
        // 0b10101 = 21 checks items 0, 2 and 4 of the five.
        cg->SetValue(0b10101);
        all.push_back(cg);
    }
    // Group boxes with the caption on every side, classic, and two themed.
    const struct {
        GA align;
        M mode;
        bool enabled;
    } boxes[] = {{GA::gcaTopLeft, M::ttmNone, true},      {GA::gcaTopCenter, M::ttmNone, true},
                 {GA::gcaTopRight, M::ttmNone, false},    {GA::gcaLeftBottom, M::ttmNone, true},
                 {GA::gcaLeftCenter, M::ttmNone, true},   {GA::gcaBottomLeft, M::ttmNone, true},
                 {GA::gcaBottomRight, M::ttmNone, true},  {GA::gcaRightTop, M::ttmNone, true},
                 {GA::gcaRightCenter, M::ttmNone, true},  {GA::gcaTopLeft, M::ttmPlatform, true},
                 {GA::gcaTopLeft, M::ttmPlatform, false}, {GA::gcaLeftCenter, M::ttmPlatform, true}};
    // Three boxes per row at x = 390, 512 and 634, with rows 96 apart. Box 11 is in column 2, row
    // 3, at (634, 296), and its right edge at 750 stays inside the 760-wide form.
    for (int i = 0; i < 12; ++i) {
        auto* gb = Make<TZRKGroupBox>(u"Group &" + IntToStr(i), boxes[i].mode,
                                      Bounds(390 + (i % 3) * 122, 8 + (i / 3) * 96, 116, 88));
        gb->SetAlignment(boxes[i].align);
        gb->SetEnabled(boxes[i].enabled);
        all.push_back(gb);
    }
    F->Show();
    ASSERT_NE(pressed, nullptr);
    pressed->SetFocus();
    // The button is pressed and held through UpdateAll and the save, so the sheet shows its
    // pressed look. It is released only afterwards.
    TInputManager::Get().MouseMove(At(pressed, 6, 8));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(pressed, 6, 8));
    TPaintCycle::UpdateAll();
    // The image goes to the current working directory.
    std::string path = (std::filesystem::current_path() / "check-group-sheet.png").string();
    SaveBitmapToFile(TPaintCycle::BackBuffer(F), U(path));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(pressed, 6, 8));
    // The caption is printed with each check to name the control that failed.
    for (TControl* c : all) EXPECT_TRUE(HasInk(c)) << ToUtf8(c->Caption());
}
