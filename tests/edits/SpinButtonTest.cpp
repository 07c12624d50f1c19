// SPDX-License-Identifier: MIT
// The spin button driven through the real input dispatcher on the virtual clock.
#include "../platform/controls/ControlTestEnv.h"
#include "edits/ZRKSpinButton.h"
#include "platform/backends/Screenshot.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowSystem.h"
#include "platform/graphics/Gdi.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <filesystem>
#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

using Part = TZRKSingleSpinButton;
using St = TZRKButtonPartState;

// Each case builds a layout from a part list and a size, then checks one part's box. Halves leave
// a one-pixel gap: at height 21, up takes rows 0..9 and down rows 11..20, leaving row 10 unowned.
// With four parts at width 30, left and right take ten columns each and up and down split the
// middle 10..19. A part missing from the list gets an empty TRect.
TEST(SpinLayout, SplitBoxes) {
    struct Case {
        TZRKSpinButtons parts;
        int w, h;
        Part part;
        TRect box;
    } cases[] = {
        {{Part::sbUp, Part::sbDown}, 16, 20, Part::sbUp, Rect(0, 0, 16, 9)},     // rows 0..8
        {{Part::sbUp, Part::sbDown}, 16, 20, Part::sbDown, Rect(0, 10, 16, 20)}, // rows 10..19
        {{Part::sbUp, Part::sbDown}, 16, 21, Part::sbUp, Rect(0, 0, 16, 10)},
        {{Part::sbUp, Part::sbDown}, 16, 21, Part::sbDown, Rect(0, 11, 16, 21)},
        {{Part::sbUp}, 16, 20, Part::sbUp, Rect(0, 0, 16, 20)},
        {{Part::sbUp}, 16, 20, Part::sbDown, TRect{}},
        {{Part::sbLeft, Part::sbRight}, 15, 20, Part::sbLeft, Rect(0, 0, 7, 20)},
        {{Part::sbLeft, Part::sbRight}, 15, 20, Part::sbRight, Rect(8, 0, 15, 20)},
        {{Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight}, 30, 20, Part::sbLeft, Rect(0, 0, 10, 20)},
        {{Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight}, 30, 20, Part::sbRight, Rect(20, 0, 30, 20)},
        {{Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight}, 30, 20, Part::sbUp, Rect(10, 0, 20, 9)},
        {{Part::sbUp, Part::sbDown, Part::sbLeft, Part::sbRight}, 30, 20, Part::sbDown, Rect(10, 10, 20, 20)},
    };
    // n is the 1-based case number, printed when an expectation fails.
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The false argument asks for the plain split; the diagonal test passes true for the same
        // two parts and gets IsDiagonal.
        TZRKSpinLayout l{c.parts, false, c.w, c.h};
        EXPECT_EQ(l.Box(c.part), c.box) << "case " << n;
    }
    // The row between the halves belongs to neither.
    TZRKSpinLayout l{{Part::sbUp, Part::sbDown}, false, 16, 20};
    // Row 8 is the last row of up's 0..9 box and row 9 is the gap, so the hit test follows the
    // boxes exactly.
    EXPECT_TRUE(l.Hit(Part::sbUp, 5, 8));
    EXPECT_FALSE(l.Hit(Part::sbUp, 5, 9));
    EXPECT_FALSE(l.Hit(Part::sbDown, 5, 9));
    EXPECT_TRUE(l.Hit(Part::sbDown, 5, 10));
}

// Worked cases for 40 x 20: (20, 9) gives 20 + 18 = 38, so up; (21, 9) gives 39, so down; (1, 19)
// gives 1 + 38 = 39, so down. Points outside the box, such as (-1, 0) and (20, 20), hit neither
// part.
TEST(SpinLayout, DiagonalHitTests) {
    // Up holds the pixels whose centre lies above the line from (0, H) to (W, 0): for 20 x 20
    // that is x + y <= 18; for 40 x 20 it is x + 2y <= 38.
    struct Case {
        int w, h, x, y;
        bool up, down;
    } cases[] = {
        {20, 20, 0, 0, true, false},    {20, 20, 18, 0, true, false},  {20, 20, 19, 0, false, true},
        {20, 20, 0, 18, true, false},   {20, 20, 0, 19, false, true},  {20, 20, 9, 9, true, false},
        {20, 20, 10, 9, false, true},   {20, 20, 19, 19, false, true}, {20, 20, -1, 0, false, false},
        {20, 20, 20, 20, false, false}, {40, 20, 38, 0, true, false},  {40, 20, 39, 0, false, true},
        {40, 20, 0, 19, true, false},   {40, 20, 1, 19, false, true},  {40, 20, 20, 9, true, false},
        {40, 20, 21, 9, false, true},
    };
    for (const Case& c : cases) {
        // The layout is rebuilt per case because width and height differ between the square and
        // the wide button.
        TZRKSpinLayout l{{Part::sbUp, Part::sbDown}, true, c.w, c.h};
        ASSERT_TRUE(l.IsDiagonal());
        EXPECT_EQ(l.Hit(Part::sbUp, c.x, c.y), c.up) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(l.Hit(Part::sbDown, c.x, c.y), c.down) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
    // Only exactly up and down split diagonally.
    TZRKSpinLayout single{{Part::sbUp}, true, 20, 20};
    // Diagonal is only requested here; with one part the whole box belongs to up, so the far
    // corner (19, 19) still hits it.
    EXPECT_FALSE(single.IsDiagonal());
    EXPECT_TRUE(single.Hit(Part::sbUp, 19, 19));
}

// Records the clicks of one part with their times.
struct TClickSink : TObject {
    // Fire ignores its sender and calls Action, which must be set before any click, since calling
    // an empty std::function throws.
    std::function<void()> Action;
    void Fire(TObject*) { Action(); }
};

// Builds a form with one 20 x 20 button at (10, 10) showing up and down, unthemed, whose click
// events append to Clicks. The OldStyle test relies on the button's default drawing, while other
// tests switch style themselves.
struct SpinButton : ControlEnv {
    TClickSink TopSink, BottomSink;
    std::unique_ptr<TZRKApplication> App;
    TForm* F = nullptr;
    TZRKSpinButton* B = nullptr;
    // Each entry is 'u' or 'd' with the virtual-clock time of the click, in firing order.
    std::vector<std::pair<char, Int64>> Clicks;

    void SetUp() override {
        ControlEnv::SetUp();
        // An application is created only when none exists; otherwise App stays null and the reset
        // in TearDown does nothing.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        F = MakeForm(200, 100);
        B = new TZRKSpinButton(F);
        B->SetParent(F);
        B->SetBounds(10, 10, 20, 20);
        B->SetSpinButtons({Part::sbUp, Part::sbDown});
        // Inheritance from the parent is switched off so the button's own ttmNone applies, which
        // OldStyleArrowsAndDiagonal asserts through IsThemed.
        B->SetParentThemeMode(false);
        B->SetThemeMode(TZRKThemeMode::ttmNone);
        // Both lambdas capture this, so the sinks must not fire after the fixture is gone; the
        // form, and with it the button, is deleted first in TearDown.
        TopSink.Action = [this] { Clicks.push_back({'u', Clock.Milliseconds()}); };
        BottomSink.Action = [this] { Clicks.push_back({'d', Clock.Milliseconds()}); };
        B->OnTopClick = TNotifyEvent(&TopSink, &TClickSink::Fire);
        B->OnBottomClick = TNotifyEvent(&BottomSink, &TClickSink::Fire);
        // Showing and painting once before the test means hit states and pixels start from a drawn
        // control.
        F->Show();
        TPaintCycle::UpdateAll();
    }
    void TearDown() override {
        // The form goes first, while the environment, theme services and application it uses still
        // exist.
        delete F;
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
    }
    // At maps button-local coordinates to the point the input manager expects, so tests address
    // parts by their place in the button.
    void Move(int x, int y) { TInputManager::Get().MouseMove(At(B, x, y)); }
    void Press(int x, int y, bool down) {
        TInputManager::Get().MouseButton(TMouseButton::mbLeft, down, At(B, x, y));
    }
    // Steps the virtual clock to each due timer, so ticks arrive at their exact times.
    void Advance(Int64 ms) {
        // The loop processes messages, then jumps the clock to the next due timer if it falls
        // within the window; a negative due means no timer is pending. std::max keeps the clock
        // from running backwards when a timer is already overdue. A timer due exactly at end is
        // still stepped to, and the final set and process handle whatever remains.
        const Int64 end = Clock.Milliseconds() + ms;
        for (;;) {
            Application().ProcessMessages();
            const Int64 due = NextTimerDue();
            if (due < 0 || due > end) break;
            Clock.Set(std::max(due, Clock.Milliseconds()));
        }
        Clock.Set(end);
        Application().ProcessMessages();
    }
    // Each read repaints first, so it sees state changed by the last call; x and y are
    // button-local and offset into the form's back buffer.
    TColorRef Pixel(int x, int y) {
        TPaintCycle::UpdateAll();
        HDC dc = CreateSurfaceDC(TPaintCycle::BackBuffer(F));
        const TColorRef c = GetPixel(dc, B->Left() + x, B->Top() + y);
        DeleteDC(dc);
        return c;
    }
    // Keeps the times of one part in firing order.
    std::vector<Int64> Times(char part) const {
        std::vector<Int64> t;
        for (const auto& c : Clicks)
            if (c.first == part) t.push_back(c.second);
        return t;
    }
};

} // namespace

// The press clicks at once (0), the first repeat follows at 300, then one every 100 up to and
// including 1000: nine clicks. After release the mouse is still over up, so it is hot rather than
// normal.
TEST_F(SpinButton, HeldPartRepeatsAfter300ThenEvery100) {
    const Int64 start = Clock.Milliseconds();
    Move(3, 3);
    Press(3, 3, true);
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsPressed);
    Advance(1000);
    std::vector<Int64> expected;
    for (Int64 t : {0, 300, 400, 500, 600, 700, 800, 900, 1000}) expected.push_back(start + t);
    EXPECT_EQ(Times('u'), expected);
    EXPECT_TRUE(Times('d').empty());
    Press(3, 3, false);
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsHot);
    Advance(1000);
    EXPECT_EQ(Times('u').size(), 9u) << "no repeat after the release";
}

// Trace: down clicks at 0 and 300. At 350 the move makes up pressed, and ticks at 400 and 500
// click up. Back on down at 550, ticks at 600 and 700 click down. The 100 ms rhythm continues
// across the moves and each tick clicks the part now pressed.
TEST_F(SpinButton, LeavingThePartWhileHeldPausesTheRepeat) {
    const Int64 start = Clock.Milliseconds();
    Move(16, 16);
    Press(16, 16, true); // the down triangle
    Advance(350);        // the 300 ms repeat
    Move(2, 2);          // onto the up triangle, still held: neither part pressed now
    EXPECT_EQ(B->PartState(Part::sbDown), St::bpsNormal);
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsPressed);
    Advance(200);
    Move(16, 16);
    Advance(150);
    Press(16, 16, false);
    // The up part became pressed by the move and repeats too; moves never click.
    EXPECT_EQ(Times('d'), (std::vector<Int64>{start, start + 300, start + 600, start + 700}));
    EXPECT_EQ(Times('u'), (std::vector<Int64>{start + 400, start + 500}));
}

TEST_F(SpinButton, DisabledPartIgnoresClicksUntilReEnabled) {
    // The edit disables the up part at its maximum: wParam 2 addresses up and right.
    B->Perform(CM_ENABLEDCHANGED, 2, LPARAM(St::bpsDisabled));
    Move(3, 3);
    Press(3, 3, true);
    Press(3, 3, false);
    // A disabled part neither clicks nor leaves the disabled state on press and release, while the
    // other part still works.
    EXPECT_TRUE(Clicks.empty());
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsDisabled);
    Move(16, 16);
    Press(16, 16, true);
    Press(16, 16, false);
    EXPECT_EQ(Times('d').size(), 1u);
    // Passing 0 and 0 re-enables up, as the single up click afterwards shows.
    B->Perform(CM_ENABLEDCHANGED, 0, 0);
    Move(3, 3);
    Press(3, 3, true);
    Press(3, 3, false);
    EXPECT_EQ(Times('u').size(), 1u);
}

TEST_F(SpinButton, HotFollowsTheMouseAndLeavingResets) {
    Move(3, 3);
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsHot);
    EXPECT_EQ(B->PartState(Part::sbDown), St::bpsNormal);
    Move(16, 16);
    EXPECT_EQ(B->PartState(Part::sbUp), St::bpsNormal);
    EXPECT_EQ(B->PartState(Part::sbDown), St::bpsHot);
    // (100, 60) lies outside the 20 x 20 button, so leaving it drops down from hot back to normal.
    TInputManager::Get().MouseMove(At(B, 100, 60));
    EXPECT_EQ(B->PartState(Part::sbDown), St::bpsNormal);
}

TEST_F(SpinButton, OldStyleArrowsAndDiagonal) {
    ASSERT_FALSE(B->IsThemed());
    // Up arrow at (20/4 - 2, 20/4 - 2) = (3, 3): rows (4,3), (3..5,4), (2..6,5).  Down arrow at
    // (15 - 2, 15 - 2) = (13, 13): rows 13..17, 14..16 and the tip (15, 15).
    for (auto p : {TPoint{4, 3}, TPoint{3, 4}, TPoint{5, 4}, TPoint{2, 5}, TPoint{6, 5}, TPoint{13, 13},
                   TPoint{17, 13}, TPoint{14, 14}, TPoint{15, 15}})
        EXPECT_EQ(Pixel(p.X, p.Y), ColorToRGB(clBlack)) << p.X << "," << p.Y;
    // These neighbours lie just outside the arrow rows, so they pin the exact triangle shape, not
    // only its presence.
    for (auto p : {TPoint{3, 3}, TPoint{5, 3}, TPoint{12, 13}, TPoint{18, 13}, TPoint{14, 15}})
        EXPECT_EQ(Pixel(p.X, p.Y), ColorToRGB(clBtnFace)) << p.X << "," << p.Y;
    // Only the hot arrow changes colour; the down arrow stays black.
    Move(3, 3);
    EXPECT_EQ(Pixel(4, 3), ColorToRGB(clTeal)) << "hot arrow";
    EXPECT_EQ(Pixel(15, 15), ColorToRGB(clBlack));
}

TEST_F(SpinButton, ClassicCellsSplitWithTheirArrows) {
    // Switching off the old style gives two stacked cells, split as in SplitBoxes: up rows 0..8,
    // down rows 10..19.
    B->SetOldStyle(false);
    B->SetBounds(10, 10, 16, 20);
    // Up cell rows 0..8: arrow x = (16 - 5) / 2 + 1 = 6, y = 9 / 2 - 2 = 2 -> (7,2), (6..8,3),
    // (5..9,4).  Down cell rows 10..19: x = 5, y = 10 + 5 - 2 = 13 -> (5..9,13), (6..8,14), (7,15).
    for (auto p : {TPoint{7, 2}, TPoint{6, 3}, TPoint{8, 3}, TPoint{5, 4}, TPoint{9, 4}, TPoint{5, 13},
                   TPoint{9, 13}, TPoint{6, 14}, TPoint{7, 15}})
        EXPECT_EQ(Pixel(p.X, p.Y), ColorToRGB(clBlack)) << p.X << "," << p.Y;
    for (auto p : {TPoint{6, 2}, TPoint{8, 2}, TPoint{4, 13}, TPoint{6, 15}})
        EXPECT_EQ(Pixel(p.X, p.Y), ColorToRGB(clBtnFace)) << p.X << "," << p.Y;
    // wParam 1 addresses the down part, whose arrow begins at (5, 13).
    B->Perform(CM_ENABLEDCHANGED, 1, LPARAM(St::bpsDisabled));
    // A disabled arrow: highlight text one pixel right and down, then gray text.
    EXPECT_EQ(Pixel(5, 13), ColorToRGB(clGrayText));
    // (10, 14) is one pixel right of and below (9, 13), the end of the first down row.
    EXPECT_EQ(Pixel(10, 14), ColorToRGB(clHighlightText));
}

// The grid index is look * 4 + state, and B fills the old-style at-rest slot, so that slot is
// skipped. Old-style buttons are 20 wide and the others 16, all 24 high.
TEST_F(SpinButton, GallerySheet) {
    // Old style, classic and themed, each at rest, hot up, pressed down and disabled up, in
    // one picture (spin-button-sheet.png in the working folder) for a look by eye.
    F->SetBounds(100, 100, 200, 100);
    B->SetBounds(10, 10, 20, 20);
    std::vector<TZRKSpinButton*> all{B};
    for (int look = 0; look < 3; ++look)
        for (int state = 0; state < 4; ++state) {
            if (look == 0 && state == 0) continue;
            auto* b = new TZRKSpinButton(F);
            b->SetParent(F);
            b->SetBounds(10 + state * 40, 10 + look * 30, look == 0 ? 20 : 16, 24);
            b->SetSpinButtons({Part::sbUp, Part::sbDown});
            b->SetParentThemeMode(false);
            b->SetThemeMode(look == 2 ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
            b->SetOldStyle(look == 0);
            if (state == 3) b->Perform(CM_ENABLEDCHANGED, 2, LPARAM(St::bpsDisabled));
            all.push_back(b);
        }
    TPaintCycle::UpdateAll();
    // Hot and pressed states through the mouse.
    for (int look = 0; look < 3; ++look) {
        // Index look * 4 + 1 is the hot slot of each look.
        TZRKSpinButton* hot = all[size_t(look * 4 + 1)];
        TInputManager::Get().MouseMove(At(hot, 3, 3));
        TPaintCycle::UpdateAll();
    }
    // all[2] is the old-style pressed slot; (15, 20) lies in the lower half of its 20 x 24 box.
    TZRKSpinButton* pressed = all[2];
    TInputManager::Get().MouseMove(At(pressed, 15, 20));
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, At(pressed, 15, 20));
    EXPECT_EQ(pressed->PartState(Part::sbDown), St::bpsPressed);
    TPaintCycle::UpdateAll();
    const std::string path = (std::filesystem::current_path() / "spin-button-sheet.png").string();
    SaveImage(TPaintCycle::BackBuffer(F), U(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    // Releasing keeps a held button and its repeat timer from running into teardown.
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, At(pressed, 15, 20));
}

TEST_F(SpinButton, ScrollBarStyleDrawsTheThemesScrollArrows) {
    B->SetThemeMode(TZRKThemeMode::ttmPlatform);
    ASSERT_TRUE(B->IsThemed());
    // A picture is all 400 button pixels, each read after a repaint.
    auto picture = [this] {
        std::vector<TColorRef> px;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) px.push_back(Pixel(x, y));
        return px;
    };
    const auto spin = picture();
    B->SetExtStyle(TZRKExtSpinBtnStyle::seSpinScrollBar);
    const auto scroll = picture();
    EXPECT_NE(spin, scroll);
    // Returning to the edit style must restore the first picture pixel for pixel.
    B->SetExtStyle(TZRKExtSpinBtnStyle::seSpinEdit);
    EXPECT_EQ(picture(), spin);
}
