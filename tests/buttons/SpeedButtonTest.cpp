// SPDX-License-Identifier: MIT
// The speed button's state machine driven by scripted mouse sequences through the real input
// dispatcher, its repeated clicks on the virtual clock and its drop-down parts.
#include "ButtonTestEnv.h"
#include "buttons/ZRKSpeedButton.h"
#include "images/ZRKPNGObject.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/widgets/Menus.h"

#include <deque>
#include <functional>

using namespace zrk;
using namespace zrk::test;
using BS = TZRKButtonState;

namespace {

struct SpeedButton : ButtonEnv {
    TCounter Count;
    std::deque<std::function<void()>> Steps;
    void SetUp() override {
        ButtonEnv::SetUp();
        Application().IdleHook = [this] {
            if (Steps.empty()) return false;
            auto s = std::move(Steps.front());
            Steps.pop_front();
            s();
            return true;
        };
    }
    TZRKSpeedButton* Make(TRect bounds, TCounter& counter) {
        auto* b = new TZRKSpeedButton(F);
        b->SetBoundsRect(bounds);
        b->SetCaption(u"S");
        b->SetThemeMode(TZRKThemeMode::ttmNone);
        b->SetParent(F);
        b->OnClick = counter.ClickEvent();
        return b;
    }
};

// One scripted mouse event on a button, at a point of that button, and what follows.
struct Step {
    char op; // m move, d press, u release
    int button;
    int x, y;
    BS a, b;    // states of buttons 0 and 1 afterwards
    int clicks; // clicks of both so far
};

void RunScript(SpeedButton& t, const std::vector<TZRKSpeedButton*>& buttons, const std::vector<Step>& script,
               const char* name) {
    int n = 0;
    for (const Step& s : script) {
        TControl* c = buttons[size_t(s.button)];
        if (s.op == 'm') t.Move(c, s.x, s.y);
        if (s.op == 'd') {
            t.Clock.Advance(1000); // a press, not the second half of a double click
            t.Press(c, s.x, s.y);
        }
        if (s.op == 'u') t.Release(c, s.x, s.y);
        EXPECT_EQ(buttons[0]->State(), s.a) << name << " step " << n;
        if (buttons.size() > 1) {
            EXPECT_EQ(buttons[1]->State(), s.b) << name << " step " << n;
        }
        EXPECT_EQ(t.Count.Clicks, s.clicks) << name << " step " << n;
        ++n;
    }
}

} // namespace

TEST_F(SpeedButton, PlainButtonHotDownOutsideBackAndRelease) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    Show();
    const BS up = BS::bsUp, hot = BS::bsMouseOver, down = BS::bsDown;
    RunScript(*this, {a},
              {
                  {'m', 0, 5, 5, hot, up, 0},
                  {'d', 0, 5, 5, down, up, 0},
                  {'m', 0, 30, 5, up, up, 0}, // held outside: raised
                  {'m', 0, 5, 5, down, up, 0},
                  {'u', 0, 5, 5, hot, up, 1},
                  {'d', 0, 5, 5, down, up, 1},
                  {'m', 0, 23, 22, down, up, 1}, // the far edge still counts as inside
                  {'m', 0, 24, 5, up, up, 1},
                  {'u', 0, 24, 5, up, up, 1}, // released outside: no click
                  {'m', 0, 100, 100, up, up, 1},
              },
              "plain");
}

TEST_F(SpeedButton, GroupedButtonsWithAndWithoutAllowAllUp) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    auto* b = Make(Bounds(40, 10, 23, 22), Count);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    Show();
    const BS up = BS::bsUp, hot = BS::bsMouseOver, set = BS::bsOptionSet, down = BS::bsDown;
    RunScript(*this, {a, b},
              {
                  {'m', 0, 5, 5, hot, up, 0},
                  {'d', 0, 5, 5, down, up, 0},
                  {'u', 0, 5, 5, set, up, 1},
                  {'d', 0, 5, 5, set, up, 1},
                  {'u', 0, 5, 5, set, up, 1}, // pressed and all may not be up: nothing
                  {'m', 1, 5, 5, set, hot, 1},
                  {'d', 1, 5, 5, set, down, 1},
                  {'u', 1, 5, 5, up, set, 2}, // pressing B released A
              },
              "group");
    EXPECT_FALSE(a->Pressed());
    EXPECT_TRUE(b->Pressed());

    // AllowAllUp reaches the whole group; a pressed button then comes up on a click.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());
    RunScript(*this, {a, b},
              {
                  {'d', 1, 5, 5, up, set, 2},
                  {'u', 1, 5, 5, up, up, 3},
              },
              "all up");
    EXPECT_FALSE(b->Pressed());
}

TEST_F(SpeedButton, PressedNeedsAGroupAndStaysDownWithoutAllowAllUp) {
    TZRKSpeedButton* a = Make(Bounds(10, 10, 23, 22), Count);
    a->SetPressed(true);
    EXPECT_FALSE(a->Pressed()) << "GroupIndex 0";
    a->SetGroupIndex(3);
    a->SetPressed(true);
    EXPECT_EQ(a->State(), BS::bsOptionSet);
    a->SetPressed(false);
    EXPECT_TRUE(a->Pressed()) << "without AllowAllUp the setter cannot raise it";
    a->SetAllowAllUp(true);
    a->SetPressed(false);
    EXPECT_FALSE(a->Pressed());
    EXPECT_EQ(a->State(), BS::bsUp);
}

TEST_F(SpeedButton, DisabledButtonKeepsItsLookThroughMovesAndPresses) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->SetGroupIndex(1);
    auto* b = Make(Bounds(40, 10, 23, 22), Count);
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
    b->SetPressed(true);
    a->SetEnabled(false);
    b->SetEnabled(false);
    Show();
    const BS dis = BS::bsDisabledUp, disDown = BS::bsDisabledDown;
    RunScript(*this, {a, b},
              {
                  {'m', 0, 5, 5, dis, disDown, 0},
                  {'d', 0, 5, 5, dis, disDown, 0},
                  {'u', 0, 5, 5, dis, disDown, 0},
                  {'m', 1, 5, 5, dis, disDown, 0},
                  {'d', 1, 5, 5, dis, disDown, 0},
                  {'u', 1, 5, 5, dis, disDown, 0},
              },
              "disabled");
    b->SetEnabled(true);
    EXPECT_EQ(b->State(), BS::bsOptionSet);
}

// OnMouseEnter comes with every move inside while the button is not hot (held down here).
TEST_F(SpeedButton, MouseEnterRepeatsWhileHeldDown) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->OnMouseEnter = TNotifyEvent(&Count, &TCounter::Note);
    Show();
    Move(a, 5, 5);
    Press(a, 5, 5);
    Count.Events.clear();
    Move(a, 6, 5);
    Move(a, 7, 5);
    Move(a, 8, 6);
    EXPECT_EQ(Count.Events, (Strings{"note", "note", "note"}));
    Release(a, 8, 6);
}

// One click on the press, then 500, 600, 700, 800, 900, 1000: 7; none on release.
TEST_F(SpeedButton, RepeatedClicksWhileHeld) {
    for (bool global : {false, true}) {
        auto* a = Make(Bounds(10, 10, 23, 22), Count);
        a->SetRepeatedClick(true);
        a->SetUseGlobalTimer(global);
        Show();
        Count.Clicks = 0;
        Move(a, 5, 5);
        Press(a, 5, 5);
        EXPECT_EQ(Count.Clicks, 1);
        Advance(499);
        EXPECT_EQ(Count.Clicks, 1) << global;
        Advance(501);
        EXPECT_EQ(Count.Clicks, 7) << global;
        Move(a, 40, 5); // outside: paused
        Advance(300);
        EXPECT_EQ(Count.Clicks, 7) << global;
        Move(a, 5, 5);
        Advance(100);
        EXPECT_EQ(Count.Clicks, 8) << global;
        Release(a, 5, 5);
        Advance(500);
        EXPECT_EQ(Count.Clicks, 8) << "none on or after the release " << global;
        delete a;
    }
}

TEST_F(SpeedButton, RepeatStopsOnDisableCaptureLossAndCancelMode) {
    enum Cut { DisableInClick, CaptureLoss, CancelMode };
    for (Cut cut : {DisableInClick, CaptureLoss, CancelMode}) {
        auto* a = Make(Bounds(10, 10, 23, 22), Count);
        auto* other = Make(Bounds(40, 10, 23, 22), Count);
        a->SetRepeatedClick(true);
        Show();
        Count.Clicks = 0;
        Count.OnNth = [&](int n) {
            if (cut == DisableInClick && n == 3) a->SetEnabled(false);
        };
        Move(a, 5, 5);
        Press(a, 5, 5);
        Advance(650); // clicks at 0, 500, 600
        if (cut == CaptureLoss) TInputManager::Get().SetCapture(other);
        if (cut == CancelMode) a->Perform(WM_CANCELMODE);
        // Enabled again before the next tick: the repeat must be gone, not just paused.
        a->SetEnabled(true);
        Advance(500);
        EXPECT_EQ(Count.Clicks, 3) << cut;
        Count.OnNth = nullptr;
        TInputManager::Get().Reset();
        delete a;
        delete other;
    }
}

// A disable inside the very first click (on the press) starts no repeat at all.
TEST_F(SpeedButton, DisableInTheFirstClickStartsNoRepeat) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->SetRepeatedClick(true);
    Show();
    Count.OnNth = [&](int) { a->SetEnabled(false); };
    Move(a, 5, 5);
    Press(a, 5, 5);
    a->SetEnabled(true);
    Advance(1000);
    EXPECT_EQ(Count.Clicks, 1);
    Count.OnNth = nullptr;
}

// With a menu and a combo part, the rightmost 12 pixels open the menu (modally) and the
// rest clicks; switching the part on widens the button by 12.
TEST_F(SpeedButton, SplitButtonOpensTheMenuOnlyFromItsComboPart) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    auto* menu = new TPopupMenu(F);
    TCounter chosen;
    menu->Items()->AddItem(u"One", chosen.ClickEvent());
    a->SetDropDownMenu(menu);
    a->OnDropDown = TNotifyEvent(&Count, &TCounter::Note);
    a->SetDropDownCombo(true);
    EXPECT_EQ(a->Width(), 35);
    Show();
    struct Case {
        int x;
        Strings events;
    };
    const Case cases[] = {{34, {"note", "open"}}, {23, {"note", "open"}}, {22, {"click"}}, {0, {"click"}}};
    for (const Case& c : cases) {
        Count.Events.clear();
        chosen.Clicks = 0;
        Steps.push_back([&] {
            Count.Events.push_back(a->Dropped() ? "open" : "shut");
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
        });
        ClickAt(a, c.x, 5);
        Steps.clear();
        EXPECT_EQ(Count.Events, c.events) << c.x;
        EXPECT_EQ(chosen.Clicks, c.events.size() == 2 ? 1 : 0) << c.x;
        EXPECT_FALSE(a->Dropped());
        EXPECT_FALSE(menu->IsOpen());
    }
    a->SetDropDownCombo(false);
    EXPECT_EQ(a->Width(), 23);
    // Without the combo part the whole button opens the menu.
    Count.Events.clear();
    Steps.push_back([] { PressKey(VK_ESCAPE); });
    ClickAt(a, 3, 5);
    EXPECT_EQ(Count.Events, (Strings{"note"}));
    EXPECT_EQ(a->State(), BS::bsMouseOver);
}

TEST_F(SpeedButton, AcceleratorClicksOrTogglesTheGroup) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->SetCaption(u"&Save");
    auto* g = Make(Bounds(40, 10, 23, 22), Count);
    g->SetCaption(u"&Bold");
    g->SetGroupIndex(2);
    g->SetAllowAllUp(true);
    Show();
    EXPECT_EQ(a->Perform(CM_DIALOGCHAR, 's'), 1);
    EXPECT_EQ(Count.Clicks, 1);
    EXPECT_EQ(g->Perform(CM_DIALOGCHAR, 'b'), 1);
    EXPECT_TRUE(g->Pressed());
    EXPECT_EQ(Count.Clicks, 2) << "hot tracking clicks when pressed";
    g->Perform(CM_DIALOGCHAR, 'b');
    EXPECT_FALSE(g->Pressed());
    EXPECT_EQ(Count.Clicks, 2);
    EXPECT_EQ(a->Perform(CM_DIALOGCHAR, 'x'), 0);
}

// A 12 x 12 glyph without a caption in a 23 x 22 Win40 button: the content is the face less
// the 2-pixel border (19 x 18), the glyph centred in it at (2 + 3, 2 + 3); pressed looks
// move it by (1, 1).
TEST_F(SpeedButton, GlyphSitsCentredAndMovesWhenPressed) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->SetUseCaption(false);
    TBitmap glyph(12, 12);
    glyph.Canvas()->Brush().SetColor(TColor(RGB(0, 90, 0)));
    glyph.Canvas()->FillRect({0, 0, 12, 12});
    glyph.Canvas()->SetPixel(0, 11, TColor(RGB(255, 0, 255)));
    a->SetGlyph(&glyph);
    a->SetGroupIndex(1);
    a->SetAllowAllUp(true);
    Show();
    struct Case {
        BS state;
        TPoint at;
    };
    const Case cases[] = {{BS::bsUp, {5, 5}},           {BS::bsMouseOver, {5, 5}},
                          {BS::bsDown, {6, 6}},         {BS::bsOptionSet, {6, 6}},
                          {BS::bsDropDownOpen, {6, 6}}, {BS::bsDisabledUp, {5, 5}}};
    for (const Case& c : cases) {
        a->DoStateChange(c.state, true);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(a->GlyphRect(), Bounds(c.at.X, c.at.Y, 12, 12)) << int(c.state);
    }
    a->DoStateChange(BS::bsDown, true);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(10 + 6 + 5, 10 + 6 + 5), RGB(0, 90, 0)) << "the glyph reached the form";
}

// A PNG picture in use takes the glyph's place: laid out by its own size, drawn with its
// pixels; without UsePngGlyph, or empty, the ordinary glyph shows.
TEST_F(SpeedButton, PngGlyphTakesTheGlyphsPlaceWhileInUse) {
    auto* a = Make(Bounds(10, 10, 40, 30), Count);
    a->SetUseCaption(false);
    TBitmap glyph(12, 12);
    glyph.Canvas()->Brush().SetColor(TColor(RGB(0, 90, 0)));
    glyph.Canvas()->FillRect({0, 0, 12, 12});
    glyph.Canvas()->SetPixel(0, 11, TColor(RGB(255, 0, 255)));
    a->SetGlyph(&glyph);
    TBitmap picture(10, 6);
    picture.Canvas()->Brush().SetColor(TColor(RGB(200, 20, 20)));
    picture.Canvas()->FillRect({0, 0, 10, 6});
    TZRKPNGObject png;
    png.Assign(&picture);
    a->SetPngGlyph(&png);
    Show();
    struct Case {
        bool use, empty;
        TRect glyphRect;
        TColorRef centre;
    };
    // 40 x 30 with a 2-pixel inset: the content is (2, 2, 38, 28), centre (20, 15).
    const Case cases[] = {{false, false, Bounds(14, 9, 12, 12), RGB(0, 90, 0)},
                          {true, false, Bounds(15, 12, 10, 6), RGB(200, 20, 20)},
                          {true, true, Bounds(14, 9, 12, 12), RGB(0, 90, 0)}};
    for (const Case& c : cases) {
        if (c.empty) {
            TZRKPNGObject none;
            a->SetPngGlyph(&none);
        }
        a->SetUsePngGlyph(c.use);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(a->GlyphRect(), c.glyphRect) << c.use << c.empty;
        EXPECT_EQ(Pixel(10 + 20, 10 + 15), c.centre) << c.use << c.empty;
    }
}

// The see-through styles (and the themed look) make the button transparent; leaving them
// makes it opaque again.
TEST_F(SpeedButton, SeeThroughStylesSwitchTransparency) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    using US = TZRKUserButtonStyle;
    struct Case {
        US style;
        bool transparent;
    };
    const Case cases[] = {{US::ubsExplorer, true},        {US::ubsFlat, false},  {US::ubsOfficeTransp, true},
                          {US::ubsExplorerColored, true}, {US::ubsWin31, false}, {US::ubsNavigator, false}};
    for (const Case& c : cases) {
        a->SetButtonStyle(c.style);
        EXPECT_EQ(a->Transparent(), c.transparent) << int(c.style);
        EXPECT_EQ(a->HasStyle(TControlStyleFlag::csOpaque), !c.transparent) << int(c.style);
    }
    EXPECT_TRUE(a->UnColorMain()) << "the navigator greys its glyph";
}

// A second quick press on a pressed button is a double click; on a raised one, a press.
TEST_F(SpeedButton, DoubleClickOnlyWhilePressed) {
    auto* a = Make(Bounds(10, 10, 23, 22), Count);
    a->OnDblClick = TNotifyEvent(&Count, &TCounter::Note);
    Show();
    ClickAt(a, 5, 5);
    ClickAt(a, 5, 5);
    EXPECT_EQ(Count.Events, (Strings{"click", "click"}));
    a->SetGroupIndex(1);
    a->SetAllowAllUp(true);
    Clock.Advance(1000);
    Count.Events.clear();
    ClickAt(a, 5, 5); // pressed now
    ClickAt(a, 5, 5);
    EXPECT_EQ(Count.Events, (Strings{"click", "note"}));
    EXPECT_TRUE(a->Pressed());
}

// A 12 x 12 glyph alone needs 12 pixels; with the default spacing of 2 on both sides the
// button becomes 16 wide.  The image list supplies the glyph of the listed image.
TEST_F(SpeedButton, AutoSizeAndTheImageListGlyph) {
    auto* a = Make(Bounds(10, 10, 40, 22), Count);
    a->SetUseCaption(false);
    TCustomImageList list(nullptr);
    list.SetWidth(12);
    list.SetHeight(12);
    TBitmap image(12, 12);
    image.Canvas()->Brush().SetColor(TColor(RGB(0, 90, 0)));
    image.Canvas()->FillRect({0, 0, 12, 12});
    image.Canvas()->SetPixel(0, 11, TColor(RGB(255, 0, 255)));
    list.Add(&image, nullptr);
    a->SetImageList(&list);
    EXPECT_EQ(a->GlyphSource(), TZRKGlyphSource::gsImageList);
    ASSERT_FALSE(a->Glyph()->Empty());
    EXPECT_EQ(a->GetNeededSizeRect().Width(), 12);
    Show();
    EXPECT_EQ(a->Width(), 40);
    a->SetAutoSize(true);
    TPaintCycle::UpdateAll();
    TPaintCycle::UpdateAll();
    EXPECT_EQ(a->Width(), 16);
    EXPECT_FALSE(TPaintCycle::HasInvalid(F)) << "the size settles";
    a->SetImageIndex(0, 5); // no such image: no glyph
    EXPECT_TRUE(a->Glyph()->Empty());
    a->SetImageList(nullptr);
}

// A stored form keeps the caption and the auto-size flag (False is the default, not written).
TEST_F(SpeedButton, StoredFormKeepsCaptionAndAutoSize) {
    RegisterClass(TZRKSpeedButton::StaticClass());
    for (bool autoSize : {false, true}) {
        auto form = std::make_unique<TForm>(nullptr);
        auto* b = new TZRKSpeedButton(form.get());
        b->SetName(u"B");
        b->SetParent(form.get());
        b->SetCaption(u"ZRKSpeedButton");
        b->SetAutoSize(autoSize);
        std::string text = WriteFormText(form.get());
        EXPECT_NE(text.find("Caption = 'ZRKSpeedButton'"), std::string::npos) << text;
        EXPECT_EQ(text.find("AutoSize") != std::string::npos, autoSize) << text;
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(text, again.get());
        auto* r = dynamic_cast<TZRKSpeedButton*>(again->FindComponent(u"B"));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Caption(), u"ZRKSpeedButton");
        EXPECT_EQ(r->AutoSize(), autoSize);
    }
}
