// SPDX-License-Identifier: MIT
#include "themes/ZRKThemeServices.h"

#include "../platform/styles/StyleSurface.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/controls/Form.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeRenderer.h"
#include "themes/ZRKThemesControllerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zrk;
using namespace zrk::test;
using M = TZRKThemeMode;
using E = TThemedElement;

namespace zrk {

// A windowed control that publishes ThemeMode and counts the theme messages it gets.
class TThemeProbe : public TWinControl {
    // ThemeMode is published under that name, which is how the theme service finds the mode on
    // controls and owned components.
    ZRK_CLASS(TThemeProbe)
public:
    explicit TThemeProbe(TComponent* owner) : TWinControl(owner) {}
    M ThemeMode() const noexcept { return FMode; }
    void SetThemeMode(M v) { FMode = v; }
    bool ParentThemeMode = true;
    bool ThemeGlobalMode = false;
    int ZrkChanged = 0, WmChanged = 0;
    // Resolves the mode through the service's rule, using this control's own mode and its two
    // flags.
    M Effective() const { return EffectiveThemeMode(this, FMode, ParentThemeMode, ThemeGlobalMode); }
    // Messages are counted before the base handles them, so each one the window receives is
    // counted once.
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_ZRKTHEMECHANGED) ++ZrkChanged;
        if (m.Msg == WM_THEMECHANGED) ++WmChanged;
        TWinControl::WndProc(m);
    }

private:
    // A new probe asks for platform mode.
    M FMode = M::ttmPlatform;
};

ZRK_CLASS_IMPL_PUBLISHED(TThemeProbe, TWinControl, nullptr) {
    P.Prop<&TThemeProbe::ThemeMode, &TThemeProbe::SetThemeMode>(u"ThemeMode", ZRKThemeModeType()).Default(1);
}

// A form that counts its own theme messages.
class TProbeForm : public TForm {
public:
    using TForm::TForm;
    // Counts CM_ZRKTHEMECHANGED and WM_THEMECHANGED for a form, as the probe control does.
    int ZrkChanged = 0, WmChanged = 0;
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_ZRKTHEMECHANGED) ++ZrkChanged;
        if (m.Msg == WM_THEMECHANGED) ++WmChanged;
        TForm::WndProc(m);
    }
};

// A renderer that records what reaches it.
class TRecordingRenderer : public TZRKThemeRenderer {
public:
    // Backs GetEnabled and SetEnabled, so a test can switch the renderer off and watch UseTheme
    // fall back.
    bool On = true;
    // Counts ActivateDefaultTheme, which the service calls on registering and on selecting.
    int Activations = 0;
    // The last element details that reached drawing and text, used to check element substitution.
    TThemedElementDetails LastText{}, LastDraw{};
    bool GetEnabled() const override { return On; }
    void SetEnabled(bool v) override { On = v; }
    String GetActiveThemeName() const override { return u"rec"; }
    String GetActiveColorSchemeName() const override { return String(); }
    String GetThemeRendererName() const override { return u"Recorder"; }
    bool ActivateColorScheme(const String&, bool) override { return true; }
    bool ActivateTheme(const String&, const String&) override { return true; }
    void ActivateDefaultTheme(const String&, bool) override { ++Activations; }
    void DeactivateTheme() override {}
    // Fixed answers ({0,0,1,1}, 0x123456, {77,77}, 0x654321 and 99) that cannot be mistaken for
    // the engine's.
    TRect ContentRect(HDC, const TThemedElementDetails&, const TRect& b) override { return {0, 0, 1, 1}; }
    bool GetThemeBackgroundExtent(HDC, const TThemedElementDetails&, const TRect&, TRect&) override {
        return true;
    }
    TColor GetThemeColor(const TThemedElementDetails&, int) override { return 0x123456; }
    bool GetThemeFont(HDC, const TThemedElementDetails&, int, TLogFont&) override { return true; }
    bool GetThemePartSize(HDC, const TThemedElementDetails&, TSize& s) override {
        s = {77, 77};
        return true;
    }
    TColor GetThemeSysColor(const TThemedElementDetails&, int) override { return 0x654321; }
    int GetThemeSysSize(const TThemedElementDetails&, int) override { return 99; }
    bool GetThemeTextExtent(HDC, const TThemedElementDetails&, StringView, int, unsigned, const TRect*,
                            TRect&) override {
        return true;
    }
    void DrawElement(HDC, const TThemedElementDetails& d, const TRect&, const TRect*) override {
        LastDraw = d;
    }
    void DrawThemeParentBackground(void*, HDC, const TRect*) override {}
    bool DrawThemeEdge(HDC, const TThemedElementDetails&, int, int, const TRect&, unsigned, unsigned,
                       TRect*) override {
        return true;
    }
    void DrawThemeText(HDC, const TThemedElementDetails& d, StringView, int, unsigned, unsigned,
                       const TRect&) override {
        LastText = d;
    }
};

// A controller with a renderer of its own.
class TRecordingController : public TZRKThemesControllerBase {
public:
    using TZRKThemesControllerBase::TZRKThemesControllerBase;
    // The controller owns its renderer, but a test can move it out so that the renderer outlives
    // the controller.
    std::unique_ptr<TRecordingRenderer> Renderer = std::make_unique<TRecordingRenderer>();
    TZRKThemeRenderer* GetThemeRenderer() override { return Renderer.get(); }
    // Registering only hands the renderer to the service. Unregistering does nothing, so when the
    // controller is freed the service must drop the renderer by itself.
    void RegisterController() override { ThemeServicesInstance().RegisterThemeRenderer(Renderer.get()); }
    void UnregisterController() override {}
};

// Overrides nothing, so the base's abstract operations raise; ZRK_CLASS gives them this class's
// name.
class TBareController : public TZRKThemesControllerBase {
    ZRK_CLASS(TBareController)
public:
    using TZRKThemesControllerBase::TZRKThemesControllerBase;
};
ZRK_CLASS_IMPL(TBareController, TZRKThemesControllerBase, nullptr)

} // namespace zrk

namespace {

// Before each test: the engine is on, with non-client areas and controls allowed; the
// application's theme switches are set to known values; and tool-bar-to-button substitution is on.
// TearDown frees the theme services, so renderers and settings do not carry over into the next
// test.
struct Themes : ::testing::Test {
    std::unique_ptr<TZRKApplication> App;
    void SetUp() override {
        StyleServices().SetEnabled(true);
        StyleServices().SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        // App is filled only when this fixture made the application object, so TearDown's reset
        // leaves an existing one alone.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        ZRKApplication()->SetUseXPThemes(true);
        ZRKApplication()->SetUseXPThemesZRKOnly(false);
        ZRKApplication()->SetThemeGlobalMode(M::ttmPlatform);
        ThemeServicesInstance().SetSubstToolBarToButton(true);
    }
    void TearDown() override {
        StyleServices().SetEnabled(true);
        FreeThemeServices();
        App.reset();
    }
    TZRKThemeServices& S() { return ThemeServicesInstance(); }
};

// The engine's own colour for a style colour, to compare against what the service answers.
TColorRef Themed(TStyleColor c) {
    return StyleServices().Theme().Color(c);
}

} // namespace

// UseTheme reduces the requested mode. Native needs an enabled renderer, otherwise the result is
// platform. Platform needs both the application switch and the engine, otherwise the result is
// none.
TEST_F(Themes, UseThemeReducesByEngineAndApplication) {
    EXPECT_EQ(S().UseTheme(M::ttmNone), M::ttmNone);
    EXPECT_EQ(S().UseTheme(M::ttmPlatform), M::ttmPlatform);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmPlatform); // no renderer: the platform rules
    EXPECT_TRUE(S().ThemesEnabled(M::ttmNone));
    EXPECT_TRUE(S().ThemesEnabled(M::ttmPlatform));
    EXPECT_FALSE(S().ThemesEnabled(M::ttmNative));

    ZRKApplication()->SetUseXPThemes(false);
    EXPECT_EQ(S().UseTheme(M::ttmPlatform), M::ttmNone);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmNone);
    ZRKApplication()->SetUseXPThemes(true);
    EXPECT_EQ(S().UseTheme(M::ttmPlatform), M::ttmPlatform);

    StyleServices().SetEnabled(false);
    EXPECT_EQ(S().UseTheme(M::ttmPlatform), M::ttmNone);
    EXPECT_FALSE(ZRKApplication()->XPThemesSupported());
    EXPECT_TRUE(S().ThemesEnabled(M::ttmNone));
}

// Switching UseXPThemes on while the engine is off is refused. The same call succeeds once the
// engine is back on.
TEST_F(Themes, SwitchingOnWithoutStylesIsRefused) {
    StyleServices().SetEnabled(false);
    ZRKApplication()->SetUseXPThemes(false);
    ZRKApplication()->SetUseXPThemes(true);
    StyleServices().SetEnabled(true);
    EXPECT_FALSE(ZRKApplication()->UseXPThemes());
    ZRKApplication()->SetUseXPThemes(true);
    EXPECT_TRUE(ZRKApplication()->UseXPThemes());
}

TEST_F(Themes, PlatformModeDrawsAndMeasuresThroughTheEngine) {
    TStyleSurface s(21, 21);
    auto before = s.Pixels();
    // The checkbox is painted by the engine, so more than 20 pixels take the theme's accent
    // colour.
    S().DrawElement(M::ttmPlatform, s.Dc, TThemedButton::tbCheckBoxCheckedNormal, {0, 0, 21, 21});
    EXPECT_NE(s.Pixels(), before);
    EXPECT_GT(s.Count(Themed(TStyleColor::Accent)), 20);
    TSize size;
    ASSERT_TRUE(
        S().GetThemePartSize(M::ttmPlatform, s.Dc, E::teButton, BP_CHECKBOX, CBS_CHECKEDNORMAL, size));
    const int n = StyleServices().Theme().Metric(TStyleMetric::CheckSize);
    EXPECT_EQ(size, (TSize{n, n}));
    // Ordinal 8 of the button element is the checked checkbox, so it measures the same as the part
    // and state above.
    ASSERT_TRUE(S().GetThemePartSizeNew(M::ttmPlatform, s.Dc, S().GetDetails(E::teButton, 8), size));
    EXPECT_EQ(size, (TSize{n, n}));
    EXPECT_EQ(
        TColorRef(S().GetThemeColor(M::ttmPlatform, E::teButton, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR)),
        Themed(TStyleColor::TextDisabled));
    // A property the engine does not answer gives clNone, while an unmapped system colour index
    // comes back as clBtnFace.
    EXPECT_EQ(S().GetThemeColor(M::ttmPlatform, E::teButton, BP_PUSHBUTTON, 1, 3700), clNone);
    EXPECT_EQ(TColorRef(S().GetThemeSysColor(M::ttmPlatform, E::teEdit, COLOR_WINDOW)),
              Themed(TStyleColor::Field));
    EXPECT_EQ(S().GetThemeSysColor(M::ttmPlatform, E::teEdit, COLOR_BTNFACE), clBtnFace);
    EXPECT_EQ(S().GetThemeSysSize(M::ttmPlatform, E::teComboBox, 2),
              StyleServices().Theme().Metric(TStyleMetric::ScrollArrow));
    TRect r{0, 0, 50, 20};
    // In platform mode the content rectangle of an edit lies inside its bounds.
    EXPECT_NE(S().ContentRect(M::ttmPlatform, s.Dc, GetThemedDetails(TThemedEdit::teEditTextNormal), r), r);
    // The font is the system's dialog font; the caption font is its bold form.
    TLogFont gui;
    ASSERT_TRUE(GetObject(GetStockObject(DEFAULT_GUI_FONT), gui));
    TLogFont lf;
    EXPECT_TRUE(S().GetThemeFont(M::ttmPlatform, s.Dc, E::teButton, 1, 1, TMT_FONT, lf));
    EXPECT_EQ(lf.lfFaceName, gui.lfFaceName);
    EXPECT_EQ(lf.lfHeight, gui.lfHeight);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    TLogFont caption;
    EXPECT_TRUE(S().GetThemeFont(M::ttmPlatform, s.Dc, E::teWindow, 1, 1, TMT_CAPTIONFONT, caption));
    EXPECT_EQ(caption.lfFaceName, gui.lfFaceName);
    EXPECT_EQ(caption.lfWeight, FW_BOLD);
}

TEST_F(Themes, NoneModeDrawsNothingAndMeasuresNothing) {
    struct Case {
        M mode;
        bool engineOn, useXP;
    } cases[] = {{M::ttmNone, true, true}, {M::ttmPlatform, false, true}, {M::ttmPlatform, true, false}};
    for (const Case& c : cases) {
        StyleServices().SetEnabled(c.engineOn);
        // The switch is changed only while the engine is on, since switching it on with the engine
        // off is refused.
        if (c.engineOn) ZRKApplication()->SetUseXPThemes(c.useXP);
        TStyleSurface s(21, 21);
        auto before = s.Pixels();
        S().DrawElement(c.mode, s.Dc, TThemedButton::tbCheckBoxCheckedNormal, {0, 0, 21, 21});
        S().DrawElement(c.mode, s.Dc, GetThemedDetails(TThemedTab::ttPane), {0, 0, 21, 21});
        S().DrawThemeText(c.mode, s.Dc, GetThemedDetails(TThemedButton::tbPushButtonNormal), u"Hi", -1, 0, 0,
                          {0, 0, 21, 21});
        EXPECT_FALSE(S().DrawThemeEdge(c.mode, s.Dc, E::teButton, 1, 1, {0, 0, 21, 21}, EDGE_RAISED, BF_RECT,
                                       nullptr));
        EXPECT_EQ(s.Pixels(), before);
        TRect r{3, 4, 50, 60};
        // None mode returns the bounds unchanged, so {3,4,50,60} stays as it is.
        EXPECT_EQ(S().ContentRect(c.mode, s.Dc, GetThemedDetails(TThemedEdit::teEditTextNormal), r), r);
        EXPECT_EQ(S().GetThemeColor(c.mode, E::teTab, TABP_TABITEM, 1, TMT_TEXTCOLOR), 536870911);
        EXPECT_EQ(S().GetThemeSysColor(c.mode, E::teEdit, COLOR_WINDOW), clNone);
        EXPECT_EQ(S().GetThemeSysSize(c.mode, E::teComboBox, 2), 0);
        TSize size;
        EXPECT_FALSE(S().GetThemePartSize(c.mode, s.Dc, E::teButton, 3, 5, size));
        TRect ext;
        EXPECT_FALSE(S().GetThemeTextExtent(c.mode, s.Dc, E::teButton, 1, 1, u"x", -1, 0, nullptr, ext));
        EXPECT_FALSE(S().GetThemeBackgroundExtent(c.mode, s.Dc, E::teButton, 1, 1, r, ext));
        // The switch is restored for the next case.
        ZRKApplication()->SetUseXPThemes(true);
    }
}

TEST_F(Themes, DetailOrdinalsFollowTheFixedTable) {
    // State + the part's first ordinal - 1, worked out from the element's enumeration.
    struct Row {
        TThemedElementDetails details;
        int ord;
    } rows[] = {
        {{E::teButton, 3, 5}, 20},     {{E::teButton, 1, 1}, 2},    {{E::teButton, 4, 1}, 0},
        {{E::teButton, 1, 0}, 1},      {{E::teButton, 0, 0}, 0},    {{E::teComboBox, 2, 1}, 0},
        {{E::teComboBox, 0, 4}, 5},    {{E::teComboBox, 1, 3}, 4},  {{E::teEdit, 2, 3}, 11},
        {{E::teHeader, 0, 0}, 2},      {{E::teHeader, 4, 3}, 13},   {{E::teProgress, 4, 1}, 5},
        {{E::teScrollBar, 10, 4}, 63}, {{E::teSpin, 4, 4}, 17},     {{E::teStatus, 3, 1}, 4},
        {{E::teTab, 10, 1}, 43},       {{E::teToolBar, 6, 2}, 43},  {{E::teTrackBar, 10, 1}, 35},
        {{E::teTreeview, 0, 1}, 1},    {{E::teTreeview, 3, 2}, 11}, {{E::teWindow, 19, 1}, 56},
        {{E::teWindow, 18, 3}, 0},     {{E::teMenu, 2, 2}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(S().GetDetailOrd(r.details), r.ord)
            << int(r.details.Element) << " " << r.details.Part << " " << r.details.State;
    // For example, {teButton,1,1} gives 2 and {teButton,1,0} gives 1, so button part 1 starts at
    // ordinal 2. GetDetails goes the other way: ordinal 36 of the button element is the normal
    // group box.
    EXPECT_EQ(S().GetDetails(E::teButton, 36), (TThemedElementDetails{E::teButton, BP_GROUPBOX, GBS_NORMAL}));
}

TEST_F(Themes, RendererDrivesNativeModeAndLeavesWhenFreed) {
    auto r = std::make_unique<TRecordingRenderer>();
    // Registering the first renderer makes it current and activates its default theme once.
    S().RegisterThemeRenderer(r.get());
    EXPECT_EQ(S().CurrentRenderer(), r.get());
    EXPECT_EQ(r->Activations, 1);
    EXPECT_EQ(S().AvailableRenderers().Count(), 1);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmNative);
    EXPECT_TRUE(S().ThemesEnabled(M::ttmNative));
    EXPECT_EQ(S().GetThemeSysSize(M::ttmNative, E::teButton, 2), 99);
    TStyleSurface s(8, 8);
    S().DrawElement(M::ttmNative, s.Dc, TThemedTab::ttPane, {0, 0, 8, 8});
    // ttPane reaches the renderer as details of the tab element, the pane part and state 1.
    EXPECT_EQ(r->LastDraw, (TThemedElementDetails{E::teTab, TABP_PANE, 1}));

    // Disabled tool-bar text is asked for as push-button text while the switch is on.
    S().DrawThemeText(M::ttmNative, s.Dc, {E::teToolBar, 1, 4}, u"x", -1, 0, 0, {0, 0, 8, 8});
    EXPECT_EQ(r->LastText, (TThemedElementDetails{E::teButton, 1, 4}));
    S().SetSubstToolBarToButton(false);
    S().DrawThemeText(M::ttmNative, s.Dc, {E::teToolBar, 1, 4}, u"x", -1, 0, 0, {0, 0, 8, 8});
    EXPECT_EQ(r->LastText, (TThemedElementDetails{E::teToolBar, 1, 4}));

    // Out-of-range selections do nothing.
    S().SelectThemeRenderer(-1);
    S().SelectThemeRenderer(1);
    S().SelectThemeRenderer(u"nobody");
    EXPECT_EQ(r->Activations, 1);
    // Selecting by name ignores case: "RECORDER" matches "Recorder" and activates it again.
    S().SelectThemeRenderer(u"RECORDER");
    EXPECT_EQ(r->Activations, 2);

    r->On = false;
    // A registered renderer that is switched off makes native mode fall back to platform.
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmPlatform);
    r->On = true;
    // Freeing the renderer takes it out of the service, and calls that need a renderer then fail
    // or fall back.
    r.reset();
    EXPECT_EQ(S().CurrentRenderer(), nullptr);
    EXPECT_EQ(S().AvailableRenderers().Count(), 0);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmPlatform);
    EXPECT_FALSE(S().ActivateColorScheme(u"x"));
}

// Only the loss of the current renderer changes the look in force, so only that sends the forms a
// theme change.
TEST_F(Themes, RemovingTheCurrentRendererRepaintsInTheLookNowInForce) {
    auto* form = new TProbeForm(nullptr);
    form->SetBounds(0, 0, 100, 50);
    form->Show();
    auto current = std::make_unique<TRecordingRenderer>();
    auto other = std::make_unique<TRecordingRenderer>();
    S().RegisterThemeRenderer(current.get());
    S().RegisterThemeRenderer(other.get()); // listed, not current
    const int before = form->ZrkChanged;
    other.reset();
    EXPECT_EQ(form->ZrkChanged, before); // the look did not change
    current.reset();
    EXPECT_EQ(S().CurrentRenderer(), nullptr);
    EXPECT_EQ(form->ZrkChanged, before + 1);
    delete form;
}

TEST_F(Themes, FreeingTheControllerClearsItsRenderer) {
    auto c = std::make_unique<TRecordingController>(nullptr);
    c->RegisterController();
    EXPECT_EQ(S().CurrentRenderer(), c->Renderer.get());
    // The controller's SetEnabled reaches its renderer's On flag, and UseTheme follows it.
    c->SetEnabled(false);
    EXPECT_FALSE(c->Renderer->On);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmPlatform);
    c->SetEnabled(true);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmNative);
    // The renderer outlives its controller: the service lets go of it all the same.
    std::unique_ptr<TRecordingRenderer> kept = std::move(c->Renderer);
    EXPECT_EQ(S().CurrentRenderer(), kept.get());
    c.reset();
    EXPECT_EQ(S().CurrentRenderer(), nullptr);
    EXPECT_EQ(S().AvailableRenderers().Count(), 0);
    EXPECT_EQ(S().UseTheme(M::ttmNative), M::ttmPlatform);
}

// Renderer operations raise a text that names TZRKThemesRenderer. The bare controller's register
// and unregister raise with its own class name, and GetThemeRenderer raises with the base's name.
// Enabled is true by default.
TEST_F(Themes, AbstractOperationsRaiseTheirTexts) {
    TRecordingRenderer r;
    auto message = [](auto&& f) -> String {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return u"<none>";
    };
    EXPECT_EQ(message([&] { r.Controller(); }), u"TZRKThemesRenderer.Controller method is not implemented!");
    EXPECT_EQ(message([&] { r.Init(); }), u"TZRKThemesRenderer.Init method is not implemented!");
    TBareController c(nullptr);
    EXPECT_EQ(message([&] { c.RegisterController(); }),
              u"TBareController.RegisterController method undefined!");
    EXPECT_EQ(message([&] { c.UnregisterController(); }),
              u"TBareController.UnregisterController method undefined!");
    EXPECT_EQ(message([&] { c.GetThemeRenderer(); }),
              u"TZRKThemesControllerBase.GetThemeRenderer method is not implemented!");
    EXPECT_TRUE(c.Enabled());
}

// Order of rules: with ParentThemeMode set, the parent's published mode is used. Otherwise, with
// ThemeGlobalMode set, the application's global mode is used; otherwise the control's own mode.
// The result is then reduced by UseTheme.
TEST_F(Themes, EffectiveModeInheritsFromParentThenGlobal) {
    TThemeProbe parent(nullptr), child(nullptr);
    child.SetParent(&parent);
    parent.SetThemeMode(M::ttmNone);
    child.SetThemeMode(M::ttmPlatform);
    EXPECT_EQ(child.Effective(), M::ttmNone); // the parent's value wins
    child.ParentThemeMode = false;
    EXPECT_EQ(child.Effective(), M::ttmPlatform);
    child.ThemeGlobalMode = true;
    ZRKApplication()->SetThemeGlobalMode(M::ttmNone);
    EXPECT_EQ(child.Effective(), M::ttmNone);
    child.ParentThemeMode = true;
    parent.SetThemeMode(M::ttmPlatform);
    EXPECT_EQ(child.Effective(), M::ttmPlatform); // parent rule before global rule
    // A parent without a published ThemeMode: the child's own or the global mode.
    TWinControl plain(nullptr);
    child.SetParent(&plain);
    // The plain parent publishes no ThemeMode, so the parent rule gives way and the global mode,
    // none, applies.
    EXPECT_EQ(child.Effective(), M::ttmNone);
    child.ThemeGlobalMode = false;
    EXPECT_EQ(child.Effective(), M::ttmPlatform);
    StyleServices().SetEnabled(false);
    EXPECT_EQ(child.Effective(), M::ttmNone); // reduced by UseTheme
    child.SetParent(nullptr);
}

// The property is set, by its name, on every component the form owns that publishes ThemeMode.
TEST_F(Themes, SetFormThemeModeReachesOwnedComponentsWithTheProperty) {
    TComponent form(nullptr);
    auto* a = new TThemeProbe(&form);
    auto* b = new TThemeProbe(&form);
    new TComponent(&form); // no ThemeMode: skipped
    S().SetFormThemeMode(&form, M::ttmNone);
    EXPECT_EQ(a->ThemeMode(), M::ttmNone);
    EXPECT_EQ(b->ThemeMode(), M::ttmNone);
    S().SetFormThemeMode(nullptr, M::ttmPlatform); // no form: nothing changes
    EXPECT_EQ(a->ThemeMode(), M::ttmNone);
    EXPECT_EQ(b->ThemeMode(), M::ttmNone);
}

TEST_F(Themes, ThemeChangeReachesFormsChildrenAndHandles) {
    // `hidden` is never shown, and `bare` never gets a window handle.
    auto* shown = new TProbeForm(nullptr);
    auto* hidden = new TProbeForm(nullptr);
    shown->SetBounds(0, 0, 200, 100);
    auto* child = new TThemeProbe(shown);
    child->SetParent(shown);
    auto* grandchild = new TThemeProbe(shown);
    grandchild->SetParent(child);
    auto* bare = new TThemeProbe(shown); // no handle yet
    bare->SetParent(shown);
    shown->Show();
    child->HandleNeeded();
    grandchild->HandleNeeded();

    // Every form gets CM_ZRKTHEMECHANGED and passes it to its own children. WM_THEMECHANGED
    // reaches only shown windows that have a handle.
    ZRKApplication()->SetThemeGlobalMode(M::ttmNone); // a different value runs DoThemeChange
    EXPECT_EQ(shown->ZrkChanged, 1);
    EXPECT_EQ(shown->WmChanged, 1);
    EXPECT_EQ(child->ZrkChanged, 1);
    EXPECT_EQ(child->WmChanged, 1);
    EXPECT_EQ(bare->ZrkChanged, 1);
    ASSERT_FALSE(bare->HandleAllocated()); // showing the form made no window for it
    EXPECT_EQ(bare->WmChanged, 0);
    EXPECT_EQ(grandchild->ZrkChanged, 0); // passing it on is the container's business
    EXPECT_EQ(grandchild->WmChanged, 1);
    EXPECT_EQ(hidden->ZrkChanged, 1); // an invisible form hears only CM_ZRKTHEMECHANGED
    EXPECT_EQ(hidden->WmChanged, 0);

    // Themes for the family only: the form itself gets no WM_THEMECHANGED.
    ZRKApplication()->SetUseXPThemesZRKOnly(true); // global mode is not ttmPlatform: notifies
    // Switching to themes for ZRK controls only sends CM_ZRKTHEMECHANGED again, and
    // WM_THEMECHANGED reaches the child but not the form.
    EXPECT_EQ(shown->ZrkChanged, 2);
    EXPECT_EQ(shown->WmChanged, 1);
    EXPECT_EQ(child->WmChanged, 2);

    // A system theme change reloads the engine and notifies while flagged.
    int reloads = StyleServices().Reloads();
    // The engine is reloaded once and the forms are notified. The changing flag is down again
    // afterwards.
    S().SystemThemeChanged();
    EXPECT_EQ(StyleServices().Reloads(), reloads + 1);
    EXPECT_FALSE(S().SystemThemeIsChanging());
    EXPECT_EQ(shown->ZrkChanged, 3);
    delete hidden;
    delete shown;
}

namespace {

// Counts every drawing and measuring call that reaches it.
class TCountingRenderer : public TRecordingRenderer {
public:
    // Every override below adds one to Calls before answering. The bool ones return ++Calls, which
    // is never zero, so they answer true. The using-declaration keeps any other DrawElement
    // overloads of the base visible rather than hidden.
    int Calls = 0;
    TRect ContentRect(HDC dc, const TThemedElementDetails& d, const TRect& b) override {
        ++Calls;
        return TRecordingRenderer::ContentRect(dc, d, b);
    }
    bool GetThemeBackgroundExtent(HDC, const TThemedElementDetails&, const TRect&, TRect&) override {
        return ++Calls;
    }
    TColor GetThemeColor(const TThemedElementDetails& d, int p) override {
        ++Calls;
        return TRecordingRenderer::GetThemeColor(d, p);
    }
    bool GetThemeFont(HDC, const TThemedElementDetails&, int, TLogFont&) override { return ++Calls; }
    bool GetThemePartSize(HDC dc, const TThemedElementDetails& d, TSize& s) override {
        ++Calls;
        return TRecordingRenderer::GetThemePartSize(dc, d, s);
    }
    TColor GetThemeSysColor(const TThemedElementDetails& d, int c) override {
        ++Calls;
        return TRecordingRenderer::GetThemeSysColor(d, c);
    }
    int GetThemeSysSize(const TThemedElementDetails& d, int id) override {
        ++Calls;
        return TRecordingRenderer::GetThemeSysSize(d, id);
    }
    bool GetThemeTextExtent(HDC, const TThemedElementDetails&, StringView, int, unsigned, const TRect*,
                            TRect&) override {
        return ++Calls;
    }
    void DrawElement(HDC dc, const TThemedElementDetails& d, const TRect& r, const TRect* clip) override {
        ++Calls;
        TRecordingRenderer::DrawElement(dc, d, r, clip);
    }
    using TRecordingRenderer::DrawElement;
    void DrawThemeParentBackground(void*, HDC, const TRect*) override { ++Calls; }
    bool DrawThemeEdge(HDC, const TThemedElementDetails&, int, int, const TRect&, unsigned, unsigned,
                       TRect*) override {
        return ++Calls;
    }
    void DrawThemeText(HDC dc, const TThemedElementDetails& d, StringView t, int n, unsigned f, unsigned f2,
                       const TRect& r) override {
        ++Calls;
        TRecordingRenderer::DrawThemeText(dc, d, t, n, f, f2, r);
    }
};

} // namespace

TEST_F(Themes, EveryCallOfAModeReachesThatModesRenderer) {
    auto r = std::make_unique<TCountingRenderer>();
    S().RegisterThemeRenderer(r.get());
    TStyleSurface s(24, 24);
    const TRect box{0, 0, 24, 24};
    const TThemedElementDetails edit = GetThemedDetails(TThemedEdit::teEditTextNormal);
    TSize size;
    TRect rect;
    TLogFont font;
    // Each entry is one service call; the answer lets the engine's replies be told apart.
    std::vector<std::function<void(M)>> calls = {
        [&](M m) { S().DrawElement(m, s.Dc, TThemedButton::tbCheckBoxCheckedNormal, box); },
        [&](M m) { S().DrawElement(m, s.Dc, edit, box); },
        [&](M m) { S().DrawThemeText(m, s.Dc, edit, u"Hi", -1, 0, 0, box); },
        [&](M m) { S().DrawThemeEdge(m, s.Dc, E::teButton, 1, 1, box, EDGE_RAISED, BF_RECT, nullptr); },
        [&](M m) { S().DrawThemeParentBackground(m, nullptr, s.Dc, nullptr); },
        [&](M m) { S().ContentRect(m, s.Dc, edit, box); },
        [&](M m) { S().GetThemePartSize(m, s.Dc, E::teButton, BP_CHECKBOX, 1, size); },
        [&](M m) { S().GetThemePartSizeNew(m, s.Dc, E::teButton, BP_CHECKBOX, 1, size); },
        [&](M m) { S().GetThemeSysSize(m, E::teScrollBar, 2); },
        [&](M m) { S().GetThemeFont(m, s.Dc, E::teButton, 1, 1, TMT_FONT, font); },
        [&](M m) { S().GetThemeTextExtent(m, s.Dc, edit, u"x", -1, 0, nullptr, rect); },
        [&](M m) { S().GetThemeBackgroundExtent(m, s.Dc, edit, box, rect); },
        [&](M m) { S().GetThemeColor(m, edit, TMT_TEXTCOLOR); },
        [&](M m) { S().GetThemeSysColor(m, E::teEdit, COLOR_WINDOW); },
    };
    // The same fourteen calls are made in each mode. Only native mode reaches the renderer; in
    // platform mode the engine answers.
    for (M mode : {M::ttmNone, M::ttmPlatform, M::ttmNative}) {
        r->Calls = 0;
        for (auto& call : calls) call(mode);
        EXPECT_EQ(r->Calls, mode == M::ttmNative ? int(calls.size()) : 0) << int(mode);
    }
    // What the renderer does not answer comes from the engine in platform mode and from
    // nobody in none mode.
    EXPECT_EQ(S().GetThemeSysSize(M::ttmPlatform, E::teScrollBar, 2), 17);
    // The engine says 17 and the renderer says 99, while none mode gives 0.
    EXPECT_EQ(S().GetThemeSysSize(M::ttmNative, E::teScrollBar, 2), 99);
    EXPECT_EQ(S().GetThemeSysSize(M::ttmNone, E::teScrollBar, 2), 0);
    // The platform content rectangle is inset by 2 on each side, so {0,0,24,24} becomes
    // {2,2,22,22}. The renderer's fixed {0,0,1,1} and the untouched box tell the other two modes
    // apart.
    EXPECT_EQ(S().ContentRect(M::ttmPlatform, s.Dc, edit, box), (TRect{2, 2, 22, 22}));
    EXPECT_EQ(S().ContentRect(M::ttmNative, s.Dc, edit, box), (TRect{0, 0, 1, 1}));
    EXPECT_EQ(S().ContentRect(M::ttmNone, s.Dc, edit, box), box);
}
