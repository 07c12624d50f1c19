// SPDX-License-Identifier: MIT
#include "platform/controls/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/Paths.h"
#include "services/ZRKApplication.h"
#include "services/ZRKTimer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zrk;

namespace {

// Checks the application object's start values, its setters that notify only on change, the cached
// brush and pattern bitmaps, the stopwatch on an injected clock, the default registry path and the
// theme switches. Each test builds its own application through MakeApp with the single-instance
// check off, and ZRKApplicationIfExists then returns that object. The theme tests install
// TZRKThemeHooks whose three functions record into globals. A test can thus switch style
// availability and read back how many theme changes were announced and which property flags were
// last set. The fixture resets those globals before each test and clears the hooks afterwards.
std::unique_ptr<TZRKApplication> MakeApp() {
    TZRKApplicationSetup setup;
    setup.CheckInstance = false;
    return std::make_unique<TZRKApplication>(nullptr, setup);
}

struct TCounter : TObject {
    int Calls = 0;
    void Hit(TObject*) { ++Calls; }
};

} // namespace

TEST(ZRKApplication, StartValues) {
    auto app = MakeApp();
    using O = TZRKApplicationOption;
    EXPECT_EQ(app->Options().Mask(), 54u);
    EXPECT_TRUE(app->Options().Contains(O::aoLogNr));
    EXPECT_EQ(app->LogMask(), u"#tdl");
    EXPECT_EQ(app->LogMaxsize(), -1);
    EXPECT_EQ(app->DlgEffectDelay(), 3);
    // The start edit mode is exactly the set holding emInsert.
    EXPECT_EQ(app->EditMode(), TZRKEditModes{TZRKEditMode::emInsert});
    EXPECT_EQ(app->Timers().MinInterval(), 50);
    EXPECT_EQ(app->CheckDefWidth(), 13);
    EXPECT_EQ(app->CheckDefHeight(), 13);
    EXPECT_EQ(app->CheckCustomWidth(), 0);
    EXPECT_EQ(app->ThemeGlobalMode(), TZRKThemeMode::ttmPlatform);
    EXPECT_TRUE(app->ThemeUseColorProperty());
    EXPECT_FALSE(app->IsPrevRunning());
    EXPECT_EQ(app->ChannelHandle(), -1);
    EXPECT_EQ(app->TimerFrequency(), 1000000);
    EXPECT_EQ(ZRKApplicationIfExists(), app.get());
}

// Setting the mode it already has notifies nobody. The repeated set with emShift also counts only
// once.
TEST(ZRKApplication, EditModeNotifiesOnlyOnChange) {
    auto app = MakeApp();
    TCounter counter;
    app->OnEditModeChange = TNotifyEvent(&counter, &TCounter::Hit);
    app->SetEditMode({TZRKEditMode::emInsert});
    EXPECT_EQ(counter.Calls, 0);
    app->SetEditMode({TZRKEditMode::emInsert, TZRKEditMode::emShift});
    app->SetEditMode({TZRKEditMode::emInsert, TZRKEditMode::emShift});
    EXPECT_EQ(counter.Calls, 1);
}

// The strip is six cells wide. The custom width is the bitmap width divided by 6 (96 / 6 = 16),
// and the height is taken whole. Clearing the bitmap resets both to 0.
TEST(ZRKApplication, CustomCheckStrip) {
    auto app = MakeApp();
    TBitmap strip(6 * 16, 15);
    app->SetCheckBitmap(&strip);
    EXPECT_EQ(app->CheckCustomWidth(), 16);
    EXPECT_EQ(app->CheckCustomHeight(), 15);
    app->SetCheckBitmap(nullptr);
    EXPECT_EQ(app->CheckCustomWidth(), 0);
    EXPECT_EQ(app->CheckCustomHeight(), 0);
}

// The 8 x 8 brush gives the colour to pixels where x + y is odd and white to the rest. It is
// repainted only when a different colour is asked for, which BrushRepaints counts.
TEST(ZRKApplication, BrushBitmapPaintsOddPixelsOnlyWhenTheColourChanges) {
    auto app = MakeApp();
    const TColor red = 0x0000FF, white = 0xFFFFFF;
    TBitmap* p = app->GetBrushBitmap(red);
    ASSERT_EQ(p->Width(), 8);
    ASSERT_EQ(p->Height(), 8);
    const char* const rows[8] = {"WRWRWRWR", "RWRWRWRW", "WRWRWRWR", "RWRWRWRW",
                                 "WRWRWRWR", "RWRWRWRW", "WRWRWRWR", "RWRWRWRW"};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p->Canvas()->Pixel(x, y), rows[y][x] == 'R' ? red : white) << x << "," << y;
    EXPECT_EQ(app->BrushRepaints(), 1);
    EXPECT_EQ(app->GetBrushBitmap(red), p);
    EXPECT_EQ(app->BrushRepaints(), 1);
    EXPECT_EQ(app->GetBrushBitmap(0x00FF00)->Canvas()->Pixel(1, 0), 0x00FF00);
    EXPECT_EQ(app->BrushRepaints(), 2);
    // PatternBitmap is a separate bitmap with a white and 0-colour checkerboard. A later brush
    // repaint leaves it unchanged.
    TBitmap* checker = app->PatternBitmap();
    EXPECT_NE(checker, p);
    EXPECT_EQ(checker->Canvas()->Pixel(0, 0), white);
    EXPECT_EQ(checker->Canvas()->Pixel(1, 0), 0);
    EXPECT_EQ(checker->Canvas()->Pixel(0, 1), 0);
    EXPECT_EQ(checker->Canvas()->Pixel(1, 1), white);
    app->GetBrushBitmap(red); // the checkerboard is a copy and keeps its colours
    EXPECT_EQ(checker->Canvas()->Pixel(1, 0), 0);
}

// The application reads the injected manual clock. A 1234-tick advance gives STWStop 1234 and
// STWStopExt 1.234. Before any start, STWStopExt is 0.
TEST(ZRKApplication, StopwatchRunsOnThePerformanceCounter) {
    TManualClock clock(5000);
    SetClock(&clock);
    auto app = MakeApp();
    EXPECT_EQ(app->STWStopExt(), 0.0); // no start yet
    app->STWStart();
    clock.Advance(1234);
    EXPECT_EQ(app->STWStop(), 1234);
    EXPECT_DOUBLE_EQ(app->STWStopExt(), 1.234);
    // The application is destroyed before the clock is detached, because the clock is a local that
    // goes away with the test.
    app.reset();
    SetClock(nullptr);
}

// Trailing backslashes on the parts are dropped, and blank company or version parts are left out.
// Every path starts with "Software\" and ends with a backslash.
TEST(ZRKApplication, DefaultRegistryPath) {
    struct Row {
        const char16_t *company, *title, *version, *expected;
    } rows[] = {
        {u"Acme", u"Demo", u"2.0", u"Software\\Acme\\Demo\\2.0\\"},
        {u"Acme\\", u"Demo", u"", u"Software\\Acme\\Demo\\"},
        {u"  ", u"Demo\\", u"2.0\\", u"Software\\Demo\\2.0\\"},
    };
    auto app = MakeApp();
    for (auto& r : rows) {
        app->SetCompany(r.company);
        app->SetTitle(r.title);
        app->SetVersion(r.version);
        EXPECT_EQ(app->GetDefaultRegPath(), r.expected);
    }
    // With all three parts empty, the path is built from the program name.
    app->SetCompany(u"");
    app->SetVersion(u"");
    app->SetTitle(u"");
    EXPECT_EQ(app->GetDefaultRegPath(), u"Software\\" + ParamStr0() + u"\\");
}

// QuitWindows returns false for each of the three exit codes.
TEST(ZRKApplication, QuitWindowsIsLeftToTheSession) {
    auto app = MakeApp();
    for (auto code : {TZRKExitCode::ecQuit, TZRKExitCode::ecReboot, TZRKExitCode::ecRestart})
        EXPECT_FALSE(app->QuitWindows(code));
}

namespace {

int GThemeChanges = 0;
bool GStyles = true;
unsigned GLastProperties = 99;
bool StylesAvailable() {
    return GStyles;
}
void SetProperties(unsigned flags) {
    GLastProperties = flags;
}
void ThemeChange(TZRKApplication&) {
    ++GThemeChanges;
}

struct ThemeFixture : ::testing::Test {
    std::unique_ptr<TZRKApplication> app;
    void SetUp() override {
        GThemeChanges = 0;
        GStyles = true;
        GLastProperties = 99;
        TZRKThemeHooks hooks;
        hooks.StylesAvailable = &StylesAvailable;
        hooks.SetAppProperties = &SetProperties;
        hooks.ThemeChange = &ThemeChange;
        TZRKApplication::SetThemeHooks(hooks);
        app = MakeApp();
    }
    void TearDown() override {
        app.reset();
        TZRKApplication::SetThemeHooks({});
    }
};

} // namespace

// Only the first call changes the mode, so the theme change is announced once.
TEST_F(ThemeFixture, GlobalModeChangeNotifiesOnce) {
    app->SetThemeGlobalMode(TZRKThemeMode::ttmNone);
    app->SetThemeGlobalMode(TZRKThemeMode::ttmNone);
    EXPECT_EQ(GThemeChanges, 1);
    EXPECT_EQ(app->ThemeGlobalMode(), TZRKThemeMode::ttmNone);
}

// Turning themes off sets properties 0 and announces a change. Turning them on while
// StylesAvailable reports false is refused without an announcement. Once styles are back, it sets
// properties 3. UseXPThemes reads false whenever the engine is unavailable, and then ttmNone is
// the only one of the three modes checked here that is supported.
TEST_F(ThemeFixture, UseXPThemesFollowsTheStyleEngine) {
    EXPECT_TRUE(app->UseXPThemes());
    app->SetUseXPThemes(false);
    EXPECT_FALSE(app->UseXPThemes());
    EXPECT_EQ(GLastProperties, 0u);
    EXPECT_EQ(GThemeChanges, 1);
    GStyles = false;
    app->SetUseXPThemes(true); // refused without styles
    EXPECT_FALSE(app->UseXPThemes());
    EXPECT_EQ(GThemeChanges, 1);
    GStyles = true;
    app->SetUseXPThemes(true);
    EXPECT_EQ(GLastProperties, 3u);
    EXPECT_EQ(GThemeChanges, 2);
    GStyles = false;
    EXPECT_FALSE(app->UseXPThemes()); // the setting stays, the engine is off
    EXPECT_TRUE(app->ThemeSupported(TZRKThemeMode::ttmNone));
    EXPECT_FALSE(app->ThemeSupported(TZRKThemeMode::ttmPlatform));
    EXPECT_FALSE(app->ThemeSupported(TZRKThemeMode::ttmNative));
}

// Switching off while SetUseXPThemesZRKOnly is on still announces a change but leaves the property
// flags untouched (99). After the global mode changes to ttmNone, turning that setting on again
// sets properties 3, which brings the count to three announcements.
TEST_F(ThemeFixture, OnlyFamilyThemesKeepsTheFramesWhenSwitchingOff) {
    app->SetUseXPThemesZRKOnly(true); // global mode is ttmPlatform: nothing to announce
    EXPECT_EQ(GThemeChanges, 0);
    app->SetUseXPThemes(false);
    EXPECT_EQ(GLastProperties, 99u);
    EXPECT_EQ(GThemeChanges, 1);
    app->SetUseXPThemesZRKOnly(false);
    app->SetThemeGlobalMode(TZRKThemeMode::ttmNone);
    app->SetUseXPThemesZRKOnly(true);
    EXPECT_EQ(GLastProperties, 3u);
    EXPECT_EQ(GThemeChanges, 3);
}
