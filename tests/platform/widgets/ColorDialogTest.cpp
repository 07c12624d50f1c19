// SPDX-License-Identifier: MIT
#include "platform/controls/ControlTestEnv.h"

#include "platform/backends/ScriptRunner.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ColorDialog.h"

#include <functional>
#include <set>

namespace zrk::test {
namespace {

// TDialogWatch passes the dialog's OnShow and OnClose notifications on to optional test callbacks.
// Each callback gets the dialog's live form, so a test can read the form's state while it is shown
// or just before it closes.
class TDialogWatch : public TObject {
public:
    std::function<void(TColorDialogForm*)> Shown, Closing;
    // Must be set before Execute runs, because both handlers dereference it without a check.
    TColorDialog* Dialog = nullptr;
    void OnShow(TObject*) {
        if (Shown) Shown(Dialog->Form());
    }
    void OnClose(TObject*) {
        if (Closing) Closing(Dialog->Form());
    }
};

// The fixture shows a 400x300 main form that owns a TColorDialog. The dialog's show and close
// events feed Watch, and Script drives the modal dialog from the application's idle hook.
struct ColorDialogTest : ControlEnv {
    TForm* Main = nullptr;
    TColorDialog* Dialog = nullptr;
    TDialogWatch Watch;
    TScriptRunner Script;

    void SetUp() override {
        ControlEnv::SetUp();
        Main = MakeForm(400, 300);
        Application().SetMainForm(Main);
        Main->Show();
        // TearDown deletes only Main; the dialog is created with Main as its owner.
        Dialog = new TColorDialog(Main);
        Watch.Dialog = Dialog;
        Dialog->OnShow = TNotifyEvent(&Watch, &TDialogWatch::OnShow);
        Dialog->OnClose = TNotifyEvent(&Watch, &TDialogWatch::OnClose);
    }
    void TearDown() override {
        // The hook installed by Run captures Run's local flag by reference. It is cleared before
        // anything else so it cannot run again once that frame is gone.
        Application().IdleHook = nullptr;
        delete Main;
        ControlEnv::TearDown();
    }
    // "X Y" of the middle of a rectangle of the dialog, in the main form's client area.
    std::string At(TColorDialogForm* f, TRect r) const {
        // Takes the centre of r in the dialog's client coordinates, goes through screen
        // coordinates, and lands in Main's client area. For example, r = {10, 20, 30, 40} gives
        // the dialog point (20, 30) before the mapping.
        TPoint p = Main->ScreenToClient(f->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        return std::to_string(p.X) + " " + std::to_string(p.Y);
    }
    std::string At(TColorDialogForm* f, TControl* c) const {
        // Finds the control's origin in the dialog's client coordinates and passes its full bounds
        // to the rectangle overload, so the click lands in the control's middle.
        TPoint o = f->ScreenToClient(c->ClientToScreen({0, 0}));
        return At(f, Bounds(o.X, o.Y, c->Width(), c->Height()));
    }
    // Runs Execute with a script written once the dialog is on the screen.
    bool Run(std::function<std::string(TColorDialogForm*)> write) {
        // Shared with the hook by reference; write is captured by value.
        bool loaded = false;
        // Execute's modal loop calls this hook repeatedly. At first it returns false until the
        // form exists and is visible, then loads the script exactly once. After that, each call
        // runs one script step.
        Application().IdleHook = [&, write] {
            if (!loaded) {
                TColorDialogForm* f = Dialog->Form();
                // The script can only be written here, because its click coordinates come from the
                // layout of the form once it is on screen.
                if (!f || !f->Visible()) return false;
                Script.Load(Utf8ToString(write(f)), u"dialog.txt");
                loaded = true;
                return true;
            }
            return Script.Step();
        };
        // Execute blocks until the script closes the dialog. In these tests it returns true after
        // OK and false after Escape.
        bool ok = Dialog->Execute();
        // These are checked after Execute returns, so a script that failed or stopped early cannot
        // pass unnoticed.
        EXPECT_FALSE(Script.Failed());
        EXPECT_TRUE(Script.Finished());
        return ok;
    }
};

TEST_F(ColorDialogTest, ScriptClicksASwatchAndOk) {
    bool ok = Run([&](TColorDialogForm* f) {
        return "click " + At(f, TColorDialogForm::BasicSwatchRect(9)) + "\nclick " + At(f, f->OkButton()) +
               "\n";
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Color(), TColorDialogForm::BasicColor(9));
    // The caller supplied no custom colours, yet 16 entries come back, ColorA through ColorP, each
    // unset slot as FFFFFFFF.
    ASSERT_EQ(Dialog->CustomColors()->Count(), 16);
    EXPECT_EQ(Dialog->CustomColors()->Strings(0), u"ColorA=FFFFFFFF");
    EXPECT_EQ(Dialog->CustomColors()->Strings(15), u"ColorP=FFFFFFFF");
    // Closing the modal dialog must not end the application whose main form is Main.
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(ColorDialogTest, EscapeCancelsAndKeepsEverything) {
    Dialog->SetColor(clTeal);
    // After a cancel, the single entry comes back as it went in and is not padded to 16 as it is
    // after OK.
    Dialog->CustomColors()->Add(u"ColorB=123456");
    bool ok = Run([&](TColorDialogForm* f) {
        return "click " + At(f, TColorDialogForm::BasicSwatchRect(3)) + "\nkey Escape\n";
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Dialog->Color(), clTeal);
    EXPECT_EQ(Dialog->CustomColors()->Text(), u"ColorB=123456\r\n");
}

TEST_F(ColorDialogTest, CustomColorsInAndOut) {
    // The inputs mix valid, lower-case, 8-digit, non-hex and 7-digit values. Only ColorA and
    // ColorF keep their values (F in upper case); C, D and E come back as FFFFFFFF.
    for (const char16_t* line :
         {u"ColorA=102030", u"ColorC=ffffffff", u"ColorD=XYZ", u"ColorE=1234567", u"ColorF=abcdef"})
        Dialog->CustomColors()->Add(line);
    Dialog->SetColor(TColor(0x102030));
    // -2 cannot be a selection index, so the check below also proves that the Shown callback ran.
    int selectedCustom = -2;
    Watch.Shown = [&](TColorDialogForm* f) { selectedCustom = f->SelectedCustom(); };
    EXPECT_TRUE(Run([](TColorDialogForm*) { return std::string("key Enter\n"); })); // the default button
    // The starting colour equals ColorA, so custom swatch 0 is selected when the form shows.
    EXPECT_EQ(selectedCustom, 0);
    const char16_t* expected[16] = {
        u"ColorA=102030",   u"ColorB=FFFFFFFF", u"ColorC=FFFFFFFF", u"ColorD=FFFFFFFF",
        u"ColorE=FFFFFFFF", u"ColorF=ABCDEF",   u"ColorG=FFFFFFFF", u"ColorH=FFFFFFFF",
        u"ColorI=FFFFFFFF", u"ColorJ=FFFFFFFF", u"ColorK=FFFFFFFF", u"ColorL=FFFFFFFF",
        u"ColorM=FFFFFFFF", u"ColorN=FFFFFFFF", u"ColorO=FFFFFFFF", u"ColorP=FFFFFFFF"};
    ASSERT_EQ(Dialog->CustomColors()->Count(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Dialog->CustomColors()->Strings(i), String(expected[i]));
    EXPECT_EQ(Dialog->Color(), TColor(0x102030));
}

TEST_F(ColorDialogTest, TypedRgbValuesBecomeTheColorAndACustomColor) {
    std::string hls;
    // This runs from OnClose, while the form's edits still hold their text. Edits 0 to 2 give hue,
    // saturation and luminosity.
    Watch.Closing = [&](TColorDialogForm* f) {
        for (int i = 0; i < 3; ++i) hls += ToUtf8(f->ValueEdit(i)->Text()) + " ";
    };
    bool ok = Run([&](TColorDialogForm* f) {
        // Define opens the full part. Edits 3, 4 and 5 then take red, green and blue, as the
        // expected RGB(10, 20, 30) shows.
        std::string s = "click " + At(f, f->DefineButton()) + "\n";
        // The full part is laid out already; its edits are where they will show.
        s += "click " + At(f, f->ValueEdit(3)) + "\ntype 10\n";
        s += "click " + At(f, f->ValueEdit(4)) + "\ntype 20\n";
        s += "click " + At(f, f->ValueEdit(5)) + "\ntype 30\n";
        s += "click " + At(f, f->AddButton()) + "\nclick " + At(f, f->OkButton()) + "\n";
        return s;
    });
    EXPECT_TRUE(ok);
    TColor c = TColor(RGB(10, 20, 30));
    EXPECT_EQ(Dialog->Color(), c);
    // The stored form is BBGGRR in hex. RGB(10, 20, 30) gives blue 30 = 1E, green 20 = 14, red 10
    // = 0A, hence 1E140A.
    EXPECT_EQ(Dialog->CustomColors()->Values(u"ColorA"), u"1E140A");
    THls expected = ColorToHls(c);
    EXPECT_EQ(hls, std::to_string(expected.H) + " " + std::to_string(expected.S) + " " +
                       std::to_string(expected.L) + " ");
}

TEST_F(ColorDialogTest, SpectrumPicksHueAndSaturationAtTheCurrentLuminosity) {
    Dialog->SetOptions({TColorDialogOption::cdFullOpen});
    // On the 0..240 scale used by ColorToHls, this mid grey has luminosity 120.
    Dialog->SetColor(TColor(RGB(128, 128, 128))); // luminosity 120
    bool ok = Run([&](TColorDialogForm* f) {
        TRect s = f->SpectrumRect();
        // Left edge: hue 0 (red); top row: full saturation.
        return "click " + At(f, Bounds(s.Left, s.Top, 1, 1)) + "\nclick " + At(f, f->OkButton()) + "\n";
    });
    EXPECT_TRUE(ok);
    // Hue 0 at saturation 240 and luminosity 120 is pure red, matching the ColorHls case {0, 120,
    // 240}.
    EXPECT_EQ(ColorToRGB(Dialog->Color()), RGB(255, 0, 0));
}

TEST_F(ColorDialogTest, ArrowKeysMoveThroughTheGrid) {
    bool ok = Run([&](TColorDialogForm* f) {
        // With 8 swatches per row, the path from 0 goes Right to 1, Down to 9, Down to 17, Left to
        // 16.
        return "click " + At(f, TColorDialogForm::BasicSwatchRect(0)) +
               "\nkey Right\nkey Down\nkey Down\nkey Left\nkey Enter\n";
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Dialog->Color(), TColorDialogForm::BasicColor(16));
}

TEST_F(ColorDialogTest, OptionsDecideTheFullPart) {
    struct Case {
        TColorDialogOptions Options;
        bool Full, DefineEnabled;
    };
    // cdPreventFullOpen wins over cdFullOpen. Define is enabled only when the dialog opens compact
    // and may still grow.
    const Case cases[] = {
        {{}, false, true},
        {{TColorDialogOption::cdFullOpen}, true, false},
        {{TColorDialogOption::cdPreventFullOpen}, false, false},
        {{TColorDialogOption::cdFullOpen, TColorDialogOption::cdPreventFullOpen}, false, false},
    };
    for (const Case& c : cases) {
        Dialog->SetOptions(c.Options);
        // Each flag starts opposite to its expected value, so a Shown callback that never ran
        // fails the checks.
        bool full = !c.Full, define = !c.DefineEnabled, spectrumShown = !c.Full;
        Watch.Shown = [&](TColorDialogForm* f) {
            full = f->FullOpen();
            define = f->DefineButton()->Enabled();
            // The visibility of the first value edit stands for whether the full part is shown.
            spectrumShown = f->ValueEdit(0)->Visible();
        };
        EXPECT_FALSE(Run([](TColorDialogForm*) { return std::string("key Escape\n"); }));
        EXPECT_EQ(full, c.Full);
        EXPECT_EQ(spectrumShown, c.Full);
        EXPECT_EQ(define, c.DefineEnabled);
    }
}

TEST_F(ColorDialogTest, OpensCenteredOverTheFormOfItsOwner) {
    auto other = std::unique_ptr<TForm>(MakeForm(200, 100));
    other->SetLeft(600);
    other->Show();
    // The owner is a control on another form, and the dialog centres over that form rather than
    // over Main.
    auto* button = new TTestWin(other.get(), "button", other.get(), Bounds(5, 5, 50, 20));
    TColorDialog dialog(button);
    TPoint center;
    // Cancels as soon as the form is visible and records its centre in screen coordinates.
    Application().IdleHook = [&] {
        if (TColorDialogForm* f = dialog.Form(); f && f->Visible()) {
            center = {f->Left() + f->Width() / 2, f->Top() + f->Height() / 2};
            f->SetModalResult(mrCancel);
            return true;
        }
        return false;
    };
    EXPECT_FALSE(dialog.Execute());
    // A tolerance of 1 allows for the rounding of odd sizes when halved.
    EXPECT_LE(std::abs(center.X - (other->Left() + other->Width() / 2)), 1);
    EXPECT_LE(std::abs(center.Y - (other->Top() + other->Height() / 2)), 1);
}

TEST(ColorHls, KnownColorsAndRoundTrips) {
    struct Case {
        TColorRef Rgb;
        THls Hls;
    };
    // The fields are hue, luminosity and saturation on a 0..240 scale. Grey colours such as white
    // and black get hue 160 and saturation 0.
    const Case cases[] = {
        {RGB(255, 0, 0), {0, 120, 240}},     {RGB(0, 255, 0), {80, 120, 240}},
        {RGB(0, 0, 255), {160, 120, 240}},   {RGB(255, 255, 0), {40, 120, 240}},
        {RGB(255, 255, 255), {160, 240, 0}}, {RGB(0, 0, 0), {160, 0, 0}},
        {RGB(128, 0, 0), {0, 60, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToHls(TColor(c.Rgb)), c.Hls) << std::hex << c.Rgb;
        EXPECT_EQ(ColorToRGB(HlsToColor(c.Hls)), c.Rgb) << std::hex << c.Rgb;
    }
    // Basic colours need not round-trip exactly; the summed channel error may be at most 3.
    for (int i = 0; i < TColorDialogForm::BasicCount; ++i) {
        TColorRef a = ColorToRGB(TColorDialogForm::BasicColor(i));
        TColorRef b = ColorToRGB(HlsToColor(ColorToHls(TColor(a))));
        EXPECT_LE(std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                      std::abs(GetBValue(a) - GetBValue(b)),
                  3)
            << i;
    }
}

TEST(ColorHls, BasicPaletteIsDistinctWithGraysFromBlackToWhite) {
    std::set<TColor> seen;
    // The palette has 48 distinct colours, so valid indices run from 0 to 47 and index 48 throws.
    for (int i = 0; i < TColorDialogForm::BasicCount; ++i) seen.insert(TColorDialogForm::BasicColor(i));
    EXPECT_EQ(seen.size(), 48u);
    EXPECT_EQ(TColorDialogForm::BasicColor(40), clBlack);
    EXPECT_EQ(TColorDialogForm::BasicColor(47), clWhite);
    EXPECT_THROW(TColorDialogForm::BasicColor(48), EListError);
}

} // namespace
} // namespace zrk::test
