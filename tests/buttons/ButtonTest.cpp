// SPDX-License-Identifier: MIT
// The push button driven through the real input dispatcher, paint cycle and timers.
#include "../platform/graphics/Surface.h"
#include "ButtonTestEnv.h"
#include "buttons/ZRKButton.h"
#include "buttons/ZRKSpeedButton.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKGlyph.h"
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
using US = TZRKUserButtonStyle;

namespace {

struct PushButton : ButtonEnv {
    TCounter Count;
    TZRKButton* Make(TRect bounds, String caption = u"Go") {
        auto* b = new TZRKButton(F);
        b->SetBoundsRect(bounds);
        b->SetCaption(caption);
        b->SetParent(F);
        b->OnClick = Count.ClickEvent();
        return b;
    }
};

std::unique_ptr<TBitmap> Solid(int w, int h, TColorRef c) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(w, h);
    b->Canvas()->Brush().SetColor(TColor(c));
    b->Canvas()->FillRect({0, 0, w, h});
    return b;
}

} // namespace

// Held for 1,000 ms: the first repeat at 500 ms, then one every 100 ms, plus the native
// click on release: 500, 600, 700, 800, 900, 1000 and the release make 7.
TEST_F(PushButton, RepeatedClicksWhileHeldOnTheOwnAndTheSharedTimer) {
    for (bool global : {false, true}) {
        auto* b = Make(Bounds(10, 10, 75, 25));
        b->SetRepeatedClick(true);
        b->SetUseGlobalTimer(global);
        Show();
        Count.Clicks = 0;
        Move(b, 20, 10);
        Press(b, 20, 10);
        Advance(499);
        EXPECT_EQ(Count.Clicks, 0) << global;
        Advance(501);
        EXPECT_EQ(Count.Clicks, 6) << global;
        Release(b, 20, 10);
        EXPECT_EQ(Count.Clicks, 7) << global;
        Advance(1000);
        EXPECT_EQ(Count.Clicks, 7) << "no repeat after the release " << global;
        delete b;
    }
}

// Off the button the ticks click nothing and the delay stays in force until one clicks.
TEST_F(PushButton, RepeatPausesOffTheButton) {
    auto* b = Make(Bounds(10, 10, 75, 25));
    b->SetRepeatedClick(true);
    Show();
    Move(b, 20, 10);
    Press(b, 20, 10);
    Advance(100);
    Move(b, 200, 10); // off, still held
    Advance(700);     // the tick at 500 finds the mouse away
    EXPECT_EQ(Count.Clicks, 0);
    Move(b, 20, 10); // back at 800; the next tick is due at 1000
    Advance(150);
    EXPECT_EQ(Count.Clicks, 0);
    Advance(200); // 1000 clicks and switches to 100 ms, 1100 clicks
    EXPECT_EQ(Count.Clicks, 2);
}

// Whatever ends the press ends the repeats for good; a disabled button never repeats.
TEST_F(PushButton, RepeatStopsOnDisableCaptureLossAndCancelMode) {
    enum Cut { DisableInClick, CaptureLoss, CancelMode };
    for (Cut cut : {DisableInClick, CaptureLoss, CancelMode}) {
        auto* b = Make(Bounds(10, 10, 75, 25));
        auto* other = Make(Bounds(100, 10, 75, 25));
        b->SetRepeatedClick(true);
        Show();
        Count.Clicks = 0;
        Count.OnNth = [&](int n) {
            if (cut == DisableInClick && n == 3) b->SetEnabled(false);
        };
        Move(b, 20, 10);
        Press(b, 20, 10);
        Advance(750); // clicks at 500, 600, 700
        if (cut == CaptureLoss) TInputManager::Get().SetCapture(other);
        if (cut == CancelMode) b->Perform(WM_CANCELMODE);
        // Enabled again before the next tick: the repeat must be gone, not just paused.
        b->SetEnabled(true);
        Advance(500);
        EXPECT_EQ(Count.Clicks, 3) << cut;
        Count.OnNth = nullptr;
        TInputManager::Get().Reset();
        delete b;
        delete other;
    }
}

// The focus rectangle belongs to the focused button, the default frame to the button that
// Enter would click (the focused one, or the Default one while a non-button has the focus).
TEST_F(PushButton, FocusRectangleFollowsTheFocusAndTheFrameTheDefaultButton) {
    TDistinctSysColors colours;
    auto* a = Make(Bounds(10, 10, 75, 25), u"A");
    auto* b = Make(Bounds(100, 10, 75, 25), u"B");
    auto* edit = new TTestWin(F, "edit", F, Bounds(10, 60, 100, 20));
    for (TZRKButton* x : {a, b}) x->SetThemeMode(TZRKThemeMode::ttmNone);
    a->SetDefault(true);
    Show();
    const TColorRef frame = GetSysColor(COLOR_WINDOWFRAME), face = GetSysColor(COLOR_WINDOW);
    auto hasFrame = [&](TControl* c) { return Pixel(c->Left(), c->Top() + 12) == frame; };
    auto hasFocusRect = [&](TControl* c) {
        for (int x = c->Left() + 8; x < c->Left() + 66; ++x)
            if (Pixel(x, c->Top() + 4) != face) return true;
        return false;
    };
    struct Case {
        TWinControl* focus;
        bool aFrame, aFocus, bFrame, bFocus;
    };
    const Case cases[] = {
        {edit, true, false, false, false}, {b, false, false, true, true}, {a, true, true, false, false}};
    for (const Case& c : cases) {
        c.focus->SetFocus();
        TPaintCycle::UpdateAll();
        EXPECT_EQ(hasFrame(a), c.aFrame) << c.focus->Name().size() << static_cast<void*>(c.focus);
        EXPECT_EQ(hasFocusRect(a), c.aFocus) << static_cast<void*>(c.focus);
        EXPECT_EQ(hasFrame(b), c.bFrame) << static_cast<void*>(c.focus);
        EXPECT_EQ(hasFocusRect(b), c.bFocus) << static_cast<void*>(c.focus);
    }
}

TEST_F(PushButton, EnterEscapeAndSpaceOnAFormWithDefaultAndCancelButtons) {
    auto* ok = Make(Bounds(10, 10, 75, 25), u"OK");
    auto* cancel = Make(Bounds(100, 10, 75, 25), u"Cancel");
    auto* other = Make(Bounds(190, 10, 75, 25), u"Other");
    auto* edit = new TTestWin(F, "edit", F, Bounds(10, 60, 100, 20));
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    TCounter okCount, cancelCount, otherCount;
    ok->OnClick = okCount.ClickEvent();
    cancel->OnClick = cancelCount.ClickEvent();
    other->OnClick = otherCount.ClickEvent();
    Show();
    struct Case {
        TWinControl* focus;
        Word key;
        int ok, cancel, other;
        TModalResult result;
    };
    const Case cases[] = {
        {edit, VK_RETURN, 1, 0, 0, mrOk},    {edit, VK_ESCAPE, 0, 1, 0, mrCancel},
        {other, VK_RETURN, 0, 0, 1, mrNone}, {other, VK_ESCAPE, 0, 1, 0, mrCancel},
        {other, VK_SPACE, 0, 0, 1, mrNone},  {cancel, VK_SPACE, 0, 1, 0, mrCancel},
        {edit, VK_SPACE, 0, 0, 0, mrNone},
    };
    for (const Case& c : cases) {
        okCount.Clicks = cancelCount.Clicks = otherCount.Clicks = 0;
        F->SetModalResult(mrNone);
        c.focus->SetFocus();
        PressKey(c.key);
        EXPECT_EQ((std::vector<int>{okCount.Clicks, cancelCount.Clicks, otherCount.Clicks}),
                  (std::vector<int>{c.ok, c.cancel, c.other}))
            << c.key;
        EXPECT_EQ(F->ModalResult(), c.result) << c.key;
    }
}

// A click with a menu raises OnClick, then pops the menu up modally under the pushed
// button; the dialog result is not applied and the button comes back up.
TEST_F(PushButton, DropDownMenuIsModalAndLeavesTheButtonUp) {
    struct Case {
        bool right;
        int indent;
        TPoint corner; // of the button in form client coordinates, before the indent
    };
    const Case cases[] = {{false, 0, {10, 35}}, {false, 7, {17, 35}}, {true, 4, {85, 14}}};
    for (const Case& c : cases) {
        auto* b = Make(Bounds(10, 10, 75, 25));
        b->SetModalResult(mrOk);
        auto* menu = new TPopupMenu(F);
        TCounter chosen;
        menu->Items()->AddItem(u"One", chosen.ClickEvent());
        b->SetDropDownMenu(menu);
        b->SetDropDownRight(c.right);
        b->SetDropDownIndent(c.indent);
        b->OnDropDown = TNotifyEvent(&Count, &TCounter::Note);
        Show();
        Count.Events.clear();
        std::deque<std::function<void()>> steps{[&] {
                                                    // While open: pushed, dropped, placed.
                                                    Count.Events.push_back(b->Dropped() ? "dropped" : "up");
                                                    Count.Events.push_back(b->Pushed() ? "pushed" : "raised");
                                                    TMenuWindow* w = menu->Window();
                                                    ASSERT_NE(w, nullptr);
                                                    EXPECT_EQ(w->BoundsRect().TopLeft(),
                                                              At(F, c.corner.X, c.corner.Y));
                                                },
                                                [] {
                                                    PressKey(VK_DOWN);
                                                    PressKey(VK_RETURN);
                                                }};
        Application().IdleHook = [&] {
            if (steps.empty()) return false;
            auto s = std::move(steps.front());
            steps.pop_front();
            s();
            return true;
        };
        ClickAt(b, 20, 10);
        Application().IdleHook = nullptr;
        EXPECT_EQ(Count.Events, (Strings{"click", "note", "dropped", "pushed"}));
        EXPECT_EQ(chosen.Clicks, 1);
        EXPECT_FALSE(b->Dropped());
        EXPECT_FALSE(b->Pushed());
        EXPECT_EQ(F->ModalResult(), mrNone);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(b->State(), BS::bsMouseOver) << "up again, under the mouse";
        delete b;
        delete menu;
    }
}

// An owner-draw measure request learns the button's size, whatever it is now.
TEST_F(PushButton, MeasureRequestAnswersTheButtonsSize) {
    auto* b = Make(Bounds(10, 10, 75, 25));
    const struct { int w, h; } sizes[] = {{75, 25}, {120, 31}, {1, 2}};
    for (auto sz : sizes) {
        b->SetBounds(10, 10, sz.w, sz.h);
        TMeasureItemStruct mis;
        mis.ItemWidth = 999;
        mis.ItemHeight = 999;
        EXPECT_EQ(b->Perform(CN_MEASUREITEM, 0, LPARAM(&mis)), 1);
        EXPECT_EQ(mis.ItemWidth, UINT(sz.w));
        EXPECT_EQ(mis.ItemHeight, UINT(sz.h));
    }
}

// Without a background bitmap nothing is copied, and the answer is still true.
TEST_F(PushButton, BackDrawAreaWithoutABitmapCopiesNothing) {
    auto* b = Make(Bounds(10, 10, 75, 25));
    b->SetButtonStyle(US::ubsExplorer);
    Show();
    TSurface s(20, 10);
    TCanvas c;
    c.SetHandle(s.Dc);
    EXPECT_EQ(b->BackBitmap(), nullptr);
    EXPECT_TRUE(b->BackDrawArea(c, Rect(0, 0, 20, 10), {0, 0}, 0));
    c.SetHandle(nullptr);
    int changed = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) changed += s.At(x, y) != kSentinel;
    EXPECT_EQ(changed, 0);
}

// The list image is taken again on every paint, without asking for another paint; setting
// the same list again changes nothing.
TEST_F(PushButton, ImageListGlyphPaintsOnceAndTheSameListIsNoChange) {
    TCustomImageList list(nullptr);
    list.SetWidth(8);
    list.SetHeight(8);
    for (TColorRef colour : {RGB(200, 0, 0), RGB(0, 0, 200)}) {
        auto image = Solid(8, 8, colour);
        image->Canvas()->SetPixel(0, 7, TColor(RGB(0, 255, 0))); // the transparent corner
        list.Add(image.get(), nullptr);
    }
    auto* b = Make(Bounds(10, 10, 75, 25));
    b->SetThemeMode(TZRKThemeMode::ttmNone);
    b->SetImageList(&list);
    Show();
    EXPECT_FALSE(TPaintCycle::HasInvalid(F)) << "a paint asked for another paint";
    ASSERT_FALSE(b->Glyph()->Empty());
    TRect g = b->GlyphObject()->GlyphRect();
    EXPECT_EQ(Pixel(10 + g.Left + 3, 10 + g.Top + 3), RGB(200, 0, 0));
    b->SetImageList(&list);
    EXPECT_FALSE(TPaintCycle::HasInvalid(F));
    b->SetImageIndex(1);
    EXPECT_TRUE(TPaintCycle::HasInvalid(F));
    TPaintCycle::UpdateAll();
    EXPECT_EQ(Pixel(10 + g.Left + 3, 10 + g.Top + 3), RGB(0, 0, 200));
    b->SetImageIndex(-1); // ignored
    EXPECT_EQ(b->ImageIndex(), 1);
    b->SetImageList(nullptr);
}

TEST_F(PushButton, StyleIsKeptAndPicksTheFaceOfTheSameOrdinal) {
    auto* b = Make(Bounds(10, 10, 75, 25));
    struct Case {
        TZRKNormalButtonStyle style;
        US face;
    };
    const Case cases[] = {{TZRKNormalButtonStyle::nbsWin40, US::ubsBrimo},
                          {TZRKNormalButtonStyle::nbsAutoDetect, US::ubsWin31},
                          {TZRKNormalButtonStyle::nbsWin31, US::ubsWin40}};
    for (const Case& c : cases) {
        b->SetStyle(c.style);
        EXPECT_EQ(b->Style(), c.style);
        EXPECT_EQ(b->ButtonStyle(), c.face);
    }
}

// Old forms: "Style" and "ExtStyle" map onto ButtonStyle (the XP names also turn theming
// on); a name neither knows is a stream error.
TEST_F(PushButton, LegacyStyleNamesLoadAndUnknownOnesAreStreamErrors) {
    RegisterClasses({&TForm::StaticClass(), &TZRKButton::StaticClass()});
    struct Case {
        const char* line;
        US face;
        bool themed;
        bool error;
    };
    const Case cases[] = {
        {"Style = nbsAutoDetect", US::ubsWin40, false, false},
        {"Style = nbsWin31", US::ubsWin40, false, false},
        {"Style = nbsWin40", US::ubsBrimo, false, false},
        {"ExtStyle = ubsWinXP", US::ubsWin40, true, false},
        {"ExtStyle = ubsWinXPCombo", US::ubsCombo, true, false},
        {"ExtStyle = ubsWinXPTool", US::ubsExplorer, true, false},
        {"ExtStyle = ubsNavigator", US::ubsNavigator, false, false},
        {"ButtonStyle = ubsWinXPCombo", US::ubsCombo, true, false},
        {"Style = nbsWin95", US::ubsWin40, false, true},
        {"ExtStyle = ubsWinVista", US::ubsWin40, false, true},
    };
    for (const Case& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        std::string text =
            std::string("object Main: TForm\n  object B: TZRKButton\n    CtlXP = False\n    ") + c.line +
            "\n  end\nend\n";
        if (c.error) {
            EXPECT_THROW(ReadForm(text, form.get()), EReadError) << c.line;
            continue;
        }
        ReadForm(text, form.get());
        auto* b = dynamic_cast<TZRKButton*>(form->FindComponent(u"B"));
        ASSERT_TRUE(b) << c.line;
        EXPECT_EQ(b->ButtonStyle(), c.face) << c.line;
        EXPECT_EQ(b->CtlXP(), c.themed) << c.line;
    }
}

TEST_F(PushButton, HotTrackingEventsAndTheDisabledLook) {
    auto* b = Make(Bounds(10, 10, 75, 25));
    TCounter hover;
    b->OnMouseEnter = TNotifyEvent(&hover, &TCounter::Note);
    b->OnMouseExit = hover.ClickEvent();
    Show();
    Move(b, 20, 10);
    TPaintCycle::UpdateAll();
    EXPECT_TRUE(b->MouseOver());
    EXPECT_EQ(b->State(), BS::bsMouseOver);
    Move(F, 200, 150);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(b->State(), BS::bsUp);
    EXPECT_EQ(hover.Events, (Strings{"note", "click"}));
    Move(b, 20, 10);
    b->SetEnabled(false);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(b->State(), BS::bsDisabledUp);
}

// A turned caption needs an outline font: turning it picks Arial, and picking a bitmap font
// afterwards gives up the turn.  Both buttons follow the rule.
TEST_F(PushButton, TurnedCaptionsKeepToOutlineFonts) {
    auto* push = Make(Bounds(10, 10, 75, 25));
    auto* speed = new TZRKSpeedButton(F);
    speed->SetParent(F);
    struct Subject {
        TControl* control;
        TZRKFxCaption* fx;
    };
    for (Subject s : {Subject{push, push->FontFX()}, Subject{speed, speed->FontFX()}}) {
        s.control->Font()->SetName(u"MS Sans Serif");
        s.fx->SetAngle(30);
        EXPECT_EQ(s.control->Font()->Name(), u"Arial");
        EXPECT_EQ(s.fx->Angle(), 30);
        s.control->Font()->SetName(u"MS Sans Serif");
        EXPECT_EQ(s.fx->Angle(), 0);
        EXPECT_EQ(s.control->Font()->Name(), u"MS Sans Serif");
    }
}

namespace {
// Counts the pixels of one colour inside a control, on the form's back buffer.
int CountColour(ButtonEnv& t, TControl* c, TColorRef colour) {
    int n = 0;
    for (int y = 0; y < c->Height(); ++y)
        for (int x = 0; x < c->Width(); ++x) n += t.Pixel(c->Left() + x, c->Top() + y) == colour;
    return n;
}
} // namespace

// The classic combo style shows only its arrow; the hot speed button takes EnterColor for
// its caption when asked to.
TEST_F(PushButton, CaptionInkByStyleAndHover) {
    const TColorRef red = RGB(220, 0, 0), blue = RGB(0, 0, 230);
    auto* push = Make(Bounds(10, 10, 75, 25), u"WWW");
    push->SetThemeMode(TZRKThemeMode::ttmNone);
    push->Font()->SetColor(TColor(red));
    auto* speed = new TZRKSpeedButton(F);
    speed->SetBoundsRect(Bounds(10, 50, 75, 25));
    speed->SetCaption(u"WWW");
    speed->SetThemeMode(TZRKThemeMode::ttmNone);
    speed->Font()->SetColor(TColor(red));
    speed->SetEnterColor(TColor(blue));
    speed->SetParent(F);
    Show();
    EXPECT_GT(CountColour(*this, push, red), 20);
    push->SetButtonStyle(US::ubsCombo);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(CountColour(*this, push, red), 0) << "the arrow only";

    struct Case {
        bool change, hot;
        bool red, blue;
    };
    const Case cases[] = {{false, false, true, false},
                          {false, true, true, false},
                          {true, false, true, false},
                          {true, true, false, true}};
    for (const Case& c : cases) {
        speed->SetEnterColorChange(c.change);
        Move(c.hot ? static_cast<TControl*>(speed) : F, c.hot ? 5 : 200, c.hot ? 5 : 190);
        TPaintCycle::UpdateAll();
        EXPECT_EQ(CountColour(*this, speed, red) > 20, c.red) << c.change << c.hot;
        EXPECT_EQ(CountColour(*this, speed, blue) > 20, c.blue) << c.change << c.hot;
    }
}
