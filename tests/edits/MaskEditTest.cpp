// SPDX-License-Identifier: MIT
// The mask edit and the spin edit driven through the real input dispatcher.
#include "../platform/controls/ControlTestEnv.h"
#include "edits/EditsTestUtil.h"
#include "edits/ZRKSpinEdit.h"
#include "paint/ZRKBevel.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/Screenshot.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowSystem.h"
#include "platform/core/DateTime.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <filesystem>
#include <functional>
#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

using M = TZRKMaskType;

// Counts the events of an edit.
struct TSink : TObject {
    // Fire calls Action without a check, so Action must be set before the event can fire; an empty
    // std::function throws std::bad_function_call when called.
    std::function<void()> Action;
    void Fire(TObject*) { Action(); }
    // Binds Fire on this sink, so the sink must outlive every control holding the event. The
    // fixture deletes the form in TearDown while its sinks are still members, which keeps that
    // order.
    TNotifyEvent Event() { return TNotifyEvent(this, &TSink::Fire); }
};

// Builds a form with two mask edits. E carries the sinks that count validation errors and changes.
// Other is set to meNone and serves as a plain focus target.
struct MaskEdits : ControlEnv {
    std::unique_ptr<TZRKApplication> App;
    // Holds the global format settings so TearDown can restore them. The tests change
    // DateSeparator, and that change would otherwise carry into later tests.
    TFormatSettings Saved;
    TForm* F = nullptr;
    TZRKMaskEdit* E = nullptr;
    TZRKMaskEdit* Other = nullptr;
    TSink ErrorSink, ChangeSink;
    int Errors = 0, ChangesSeen = 0;

    void SetUp() override {
        ControlEnv::SetUp();
        // Pins the default format settings, so expected texts such as "31.02.2026" or "$1,234.56"
        // do not depend on the machine running the tests.
        Saved = FormatSettings();
        FormatSettings() = TFormatSettings::Default();
        // Makes an application only when none exists yet. Otherwise App stays null and App.reset()
        // in TearDown does nothing.
        if (!ZRKApplicationIfExists()) {
            TZRKApplicationSetup setup;
            setup.CheckInstance = false;
            App = std::make_unique<TZRKApplication>(nullptr, setup);
        }
        F = MakeForm(400, 200);
        E = Place(new TZRKMaskEdit(F), Bounds(10, 10, 150, 24));
        Other = Place(new TZRKMaskEdit(F), Bounds(10, 50, 150, 24));
        Other->SetMaskType(M::meNone);
        ErrorSink.Action = [this] { ++Errors; };
        ChangeSink.Action = [this] { ++ChangesSeen; };
        // E reports through both sinks: Errors counts OnValidationError and ChangesSeen counts
        // OnChange.
        E->OnValidationError = ErrorSink.Event();
        E->OnChange = ChangeSink.Event();
        // Shows the form and runs a paint cycle before the first input of any test.
        F->Show();
        TPaintCycle::UpdateAll();
    }
    void TearDown() override {
        // The form goes first, while the application and theme services it was built with still
        // exist. The application and theme services are released after the base teardown.
        delete F;
        // The edit mode belongs to the application, not to one edit. A test that switches to
        // overwrite would otherwise leave the next test typing in overwrite mode.
        ZRKApplication()->SetEditMode({TZRKEditMode::emInsert});
        ControlEnv::TearDown();
        FreeThemeServices();
        App.reset();
        FormatSettings() = Saved;
    }
    // Turns the theme off, sets the bounds, then the parent. Each test sees the same unthemed look
    // and geometry, including the spin button's square size and its diagonal layout.
    template <class T> T* Place(T* e, TRect bounds) {
        e->SetThemeMode(TZRKThemeMode::ttmNone);
        e->SetBoundsRect(bounds);
        e->SetParent(F);
        return e;
    }
    // Hands the whole string to the input dispatcher as one text input. It reaches whichever
    // control has the focus, so callers focus the target first.
    void Type(StringView s) { TInputManager::Get().Text(String(s)); }
};

} // namespace

TEST_F(MaskEdits, IntegerTypingThroughTheDispatcher) {
    E->SetMaskType(M::meInteger);
    E->SetFocus();
    // CurrentChar is 1-based, and Length()+1 is the position after the last character, so typing
    // appends.
    E->SetCurrentChar(E->GetLength() + 1);
    ChangesSeen = 0;
    Type(u"12x3");
    EXPECT_EQ(E->Text(), u"123");
    // The refused "x" fires no OnChange, so "12x3" counts three changes.
    EXPECT_EQ(ChangesSeen, 3) << "one change per accepted character";
    PressKey(VK_HOME);
    Type(u"-");
    EXPECT_EQ(E->Text(), u"-123");
    EXPECT_EQ(E->AsInteger(), -123);
    PressKey(VK_END);
    // Four backspaces remove all of "-123". The test expects an emptied integer edit to show "0".
    // The next digit then replaces that lone 0, which is why "ff" gives "FF" (255) and not "0FF".
    for (int i = 0; i < 4; ++i) PressKey(VK_BACK);
    EXPECT_EQ(E->Text(), u"0");
    E->SetNumberBase(16);
    Type(u"ff");
    EXPECT_EQ(E->Text(), u"FF");
    EXPECT_EQ(E->AsInteger(), 255);
    EXPECT_EQ(Errors, 0);
}

TEST_F(MaskEdits, ImpossibleDateOnFocusLossFiresAndKeepsTheText) {
    // With a custom format "dd/MM/yyyy" and DateSeparator '.', the date shows as "05.03.2026".
    // Typing "31", Right, "02" produces 31 February, which is no date.
    FormatSettings().DateSeparator = u'.';
    E->DateSettings()->SetFormat(TZRKDateFormats::dfCustom);
    E->DateSettings()->SetFormatStr(u"dd/MM/yyyy");
    E->SetMaskType(M::meDate);
    E->SetAsDateTime(EncodeDate(2026, 3, 5));
    E->SetFocus();
    Type(u"31");
    PressKey(VK_RIGHT);
    Type(u"02");
    EXPECT_EQ(E->Text(), u"31.02.2026");
    Other->SetFocus();
    // The impossible date fires OnValidationError once. The text is kept as typed, and the focus
    // still moves to Other.
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(E->Text(), u"31.02.2026");
    EXPECT_TRUE(Other->Focused());
}

TEST_F(MaskEdits, RequiredMaskPositionTakesTheFocusBackInsideTheForm) {
    E->SetMaskType(M::meMask);
    // The blank text "___" has three positions, because '!' takes none. The test expects the
    // position after '!' (position 2) to be required.
    E->SetMask(u"0!00");
    EXPECT_EQ(E->Text(), u"___");
    E->SetFocus();
    Type(u"1");
    Other->SetFocus();
    // Leaving with position 2 empty pulls the focus back to E. E then selects that required
    // position (start 2, length 1).
    EXPECT_TRUE(E->Focused());
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_EQ(E->SelLength(), 1);

    // Leaving the form is not held up.
    TForm* second = MakeForm(100, 60);
    // A second form placed to the side. Moving the focus into it is not held up by the unfilled
    // required position in E.
    second->SetLeft(500);
    auto* there = new TZRKMaskEdit(second);
    there->SetMaskType(M::meNone);
    there->SetParent(second);
    second->Show();
    there->SetFocus();
    EXPECT_TRUE(there->Focused());
    E->SetFocus();
    E->SetCurrentChar(1);
    // Nor is a focus loss to no window at all (the application loses the focus).
    E->Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(E->SelLength(), 0);
    EXPECT_EQ(E->CurrentChar(), 1);
    delete second;

    // Filled in: the focus moves on.
    E->SetFocus();
    // Filling position 2 leaves no required position empty, so this time the focus is let go.
    E->SetCurrentChar(2);
    Type(u"2");
    Other->SetFocus();
    EXPECT_TRUE(Other->Focused());
}

TEST_F(MaskEdits, FocusLossCheckIsNotReEntered) {
    // A handler that checks again from inside the focus-loss check (as ForceMaskValidation
    // or a message box taking the focus would) gets no second, nested check.
    FormatSettings().DateSeparator = u'.';
    E->DateSettings()->SetFormat(TZRKDateFormats::dfCustom);
    E->DateSettings()->SetFormatStr(u"dd/MM/yyyy");
    E->SetMaskType(M::meDate);
    E->SetText(u"31.02.2026");
    // The handler calls ForceMaskValidation from inside the focus-loss check. Errors must still
    // end at 1, so the nested call does not report a second time.
    ErrorSink.Action = [this] {
        ++Errors;
        E->ForceMaskValidation();
    };
    E->SetFocus();
    Other->SetFocus();
    EXPECT_EQ(Errors, 1);
    EXPECT_EQ(E->Text(), u"31.02.2026");
}

// ---- spin edit -----------------------------------------------------------------------------------

struct SpinEdits : MaskEdits {
    // S is added beside the mask edits. Its default range is 0..100, and SeenValues records
    // Value() at each OnChange, so a test can see what a handler would read.
    TZRKSpinEdit* S = nullptr;
    TSink SpinChange;
    std::vector<int> SeenValues;
    void SetUp() override {
        MaskEdits::SetUp();
        S = Place(new TZRKSpinEdit(F), Bounds(200, 10, 100, 21));
        S->Bevel()->SetMode(TZRKBevelMode::bmWindows);
        SpinChange.Action = [this] { SeenValues.push_back(S->Value()); };
        S->OnChange = SpinChange.Event();
        TPaintCycle::UpdateAll();
    }
    // Moves the virtual clock forward by ms, stopping at each timer's due time and processing
    // messages there, so repeating timers fire at their own times. A due time below 0 means no
    // timer is pending. std::max keeps the clock from running backwards when a timer is already
    // overdue. The clock finally lands exactly on the end time.
    void Advance(Int64 ms) {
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
};

TEST_F(SpinEdits, KeysStepWithinTheBounds) {
    EXPECT_EQ(S->Text(), u"0");
    EXPECT_EQ(S->MinValue(), 0);
    EXPECT_EQ(S->MaxValue(), 100);
    S->SetFocus();
    // Each Up adds one, so ten presses give 10. PgUp then adds ten (20). Two PgDn from 10 stop at
    // the minimum 0 instead of -10.
    for (int i = 0; i < 10; ++i) PressKey(VK_UP);
    EXPECT_EQ(S->Value(), 10);
    PressKey(VK_PRIOR);
    EXPECT_EQ(S->Text(), u"20");
    S->PutValue(10);
    PressKey(VK_NEXT);
    PressKey(VK_NEXT);
    EXPECT_EQ(S->Text(), u"0");
    S->SetCurrentChar(2);
    // "150" is above MaxValue, so the text is clamped to "100". OnChange already sees the clamped
    // value.
    Type(u"150");
    EXPECT_EQ(S->Text(), u"100");
    EXPECT_EQ(SeenValues.back(), 100) << "OnChange reads the value";
}

TEST_F(SpinEdits, ButtonSitsAtTheRightOfThePaintRect) {
    const TRect paint = S->PaintRect();
    TZRKSpinButton* b = S->SpinButton();
    // The button is square, as wide and high as the paint rect, and sits flush against its right
    // side. An explicit SpinBtnWidth changes only the width and keeps it flush.
    EXPECT_EQ(b->Width(), paint.Bottom - paint.Top);
    EXPECT_EQ(b->Height(), paint.Bottom - paint.Top);
    EXPECT_EQ(b->Left(), paint.Right);
    EXPECT_EQ(b->Top(), paint.Top);
    S->SetSpinBtnWidth(9);
    EXPECT_EQ(S->SpinButton()->Width(), 9);
    EXPECT_EQ(S->SpinButton()->Left(), S->PaintRect().Right);
}

TEST_F(SpinEdits, HeldButtonRepeatsOnTheVirtualClock) {
    TZRKSpinButton* b = S->SpinButton();
    const TPoint up = b->ClientToScreen({1, 1});
    TInputManager::Get().MouseMove(up);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, up);
    EXPECT_TRUE(S->Focused()) << "a click on the button focuses the edit";
    // The button is held for 1000 ms of virtual time, and the test expects the held up part to
    // have stepped the value to 9 by then.
    Advance(1000);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, up);
    EXPECT_EQ(S->Value(), 9);
    S->SetAutoDisableButtons(true);
    S->PutValue(100);
    // With AutoDisableButtons, reaching the maximum disables the up part, so a click on it leaves
    // 100. Stepping down with the key enables the part again.
    EXPECT_EQ(b->PartState(TZRKSingleSpinButton::sbUp), TZRKButtonPartState::bpsDisabled);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, true, up);
    TInputManager::Get().MouseButton(TMouseButton::mbLeft, false, up);
    EXPECT_EQ(S->Value(), 100);
    PressKey(VK_DOWN);
    EXPECT_NE(b->PartState(TZRKSingleSpinButton::sbUp), TZRKButtonPartState::bpsDisabled);
}

TEST_F(SpinEdits, CheckOnExitOnlyClampsWhenTheFocusLeaves) {
    std::vector<std::pair<double, double>> changed;
    struct TChangedSink : TObject {
        std::vector<std::pair<double, double>>* Out;
        void Fire(TObject*, double o, double n) { Out->push_back({o, n}); }
    } sink;
    sink.Out = &changed;
    S->OnValueChanged = TZRKOnValueChangedEvent(&sink, &TChangedSink::Fire);
    // With CheckOnExitOnly, the out-of-range "150" stays while typing. It is clamped to 100 only
    // when the focus leaves, and OnValueChanged reports the pair (old 150, new 100).
    S->SetCheckOnExitOnly(true);
    S->SetFocus();
    S->SelectAll();
    Type(u"150");
    EXPECT_EQ(S->Text(), u"150");
    Other->SetFocus();
    EXPECT_EQ(S->Text(), u"100");
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back(), (std::pair<double, double>{150, 100}));
}

TEST_F(SpinEdits, GallerySheet) {
    // The spin edit in both button looks beside a mask and a currency edit, written to
    // mask-edit-sheet.png in the working folder for a look by eye.
    auto* classic = Place(new TZRKSpinEdit(F), Bounds(200, 50, 100, 21));
    classic->SetSpinBtnDiag(false);
    classic->SetSuffix(u" px");
    classic->PutValue(42);
    E->SetMaskType(M::meMask);
    E->SetMask(u"\\(000\\)\\ 000");
    Other->SetMaskType(M::meCurrency);
    // Currency units carry four decimal places: 12345678 is 1234.5678. The two shown digits are
    // cut, giving 1,234.56 and not 1,234.57.
    Other->Engine().SetCurrencyUnits(12345678);
    S->PutValue(7);
    TPaintCycle::UpdateAll();
    EXPECT_EQ(classic->Text(), u"42 px");
    EXPECT_EQ(Other->Text(), u"$1,234.56"); // cut, not rounded
    // The sheet is written to the working folder. The test checks only that the file exists; the
    // picture itself is for a look by eye.
    const std::string path = (std::filesystem::current_path() / "mask-edit-sheet.png").string();
    SaveImage(TPaintCycle::BackBuffer(F), U(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SpinEdits, StreamsAsTheDemoFormUsesIt) {
    // Loading by class name needs both classes registered first.
    RegisterClasses({&TForm::StaticClass(), &TZRKSpinEdit::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    // The value comes before its bound: it must not be clamped by the default maximum.
    ReadForm("object Main: TForm\n"
             "  object OffsetX: TZRKSpinEdit\n"
             "    Value = 150\n    MaxValue = 200\n    MinValue = -5\n    Bevel.Mode = bmWindows\n"
             "    Caret.BlinkRate = 400\n    AutoSelect = False\n    SpinBtnDiag = False\n"
             "    Suffix = ' px'\n  end\n"
             "end\n",
             form.get());
    auto* s = dynamic_cast<TZRKSpinEdit*>(form->FindComponent(u"OffsetX"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Value(), 150);
    // The suffix " px" is part of Text, so the value 150 shows as "150 px".
    EXPECT_EQ(s->Text(), u"150 px");
    EXPECT_EQ(s->MinValue(), -5);
    EXPECT_EQ(s->MaxValue(), 200);
    EXPECT_FALSE(s->AutoSelect());
    EXPECT_FALSE(s->SpinBtnDiag());
    EXPECT_EQ(s->Bevel()->Mode(), TZRKBevelMode::bmWindows);
    // Writes the loaded form back to text and reads it into a fresh form. The value and text must
    // survive the round trip, and properties left at their defaults must not be written.
    const std::string text = WriteFormText(form.get());
    auto again = std::make_unique<TForm>(nullptr);
    ReadForm(text, again.get());
    auto* s2 = dynamic_cast<TZRKSpinEdit*>(again->FindComponent(u"OffsetX"));
    ASSERT_NE(s2, nullptr) << text;
    EXPECT_EQ(s2->Value(), 150) << text;
    EXPECT_EQ(s2->Text(), u"150 px") << text;
    EXPECT_EQ(text.find("AutoSize"), std::string::npos) << "defaults are not written: " << text;
    EXPECT_EQ(text.find("LineSize"), std::string::npos) << text;
}

TEST_F(SpinEdits, WheelEnabledStateAndThemeReachTheButton) {
    S->SetFocus();
    const TPoint over = S->ClientToScreen({5, 5});
    TInputManager::Get().MouseMove(over);
    // Each wheel notch of 120 steps the value by one: two up give 2, one down gives 1.
    TInputManager::Get().MouseWheel(120, over);
    TInputManager::Get().MouseWheel(120, over);
    EXPECT_EQ(S->Value(), 2);
    TInputManager::Get().MouseWheel(-120, over);
    EXPECT_EQ(S->Value(), 1);

    TZRKSpinButton* b = S->SpinButton();
    // Disabling the edit disables its button and both of its parts. Enabling the edit again
    // restores the up part to normal.
    S->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->PartState(TZRKSingleSpinButton::sbUp), TZRKButtonPartState::bpsDisabled);
    EXPECT_EQ(b->PartState(TZRKSingleSpinButton::sbDown), TZRKButtonPartState::bpsDisabled);
    S->SetEnabled(true);
    EXPECT_EQ(b->PartState(TZRKSingleSpinButton::sbUp), TZRKButtonPartState::bpsNormal);

    // The edit was placed with its theme off, so the button is unthemed and diagonal. After a
    // theme change, the button's themed state follows the edit's.
    EXPECT_FALSE(b->IsThemed());
    EXPECT_TRUE(b->Layout().IsDiagonal());
    S->SetThemeMode(TZRKThemeMode::ttmPlatform);
    EXPECT_EQ(b->IsThemed(), S->IsThemed());
}

TEST_F(MaskEdits, DateFieldsStepWithTheArrowKeys) {
    FormatSettings().DateSeparator = u'.';
    E->DateSettings()->SetFormat(TZRKDateFormats::dfCustom);
    E->DateSettings()->SetFormatStr(u"dd/MM/yyyy");
    E->SetMaskType(M::meDate);
    E->SetAsDateTime(EncodeDate(2026, 12, 31));
    E->SetFocus();
    E->SetCurrentChar(1);
    // Up on the day field steps the whole date, so 31.12.2026 rolls into 01.01.2027. Right then
    // moves to the month field, where Down gives 01.12.2026 with the month selected (start 4,
    // length 2).
    PressKey(VK_UP); // the day steps the date: into the next year
    EXPECT_EQ(E->Text(), u"01.01.2027");
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    EXPECT_EQ(E->Text(), u"01.12.2026");
    EXPECT_EQ(E->SelStart(), 4);
    EXPECT_EQ(E->SelLength(), 2);
    EXPECT_DOUBLE_EQ(E->AsDate(), EncodeDate(2026, 12, 1));
}

TEST_F(SpinEdits, OlderBorderStyleChoosesTheBevel) {
    // Older form text carries BorderStyle. The test expects bsSingle to load as the Windows bevel,
    // and bsNone as the standard bevel with no border.
    RegisterClasses({&TForm::StaticClass(), &TZRKSpinEdit::StaticClass()});
    struct Case {
        const char* style;
        TZRKBevelMode mode;
        TZRKBorderStyle standard;
    } cases[] = {{"bsSingle", TZRKBevelMode::bmWindows, TZRKBorderStyle::lsSingleLowered},
                 {"bsNone", TZRKBevelMode::bmStandard, TZRKBorderStyle::lsNone}};
    for (const Case& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        ReadForm(std::string("object Main: TForm\n  object Sp: TZRKSpinEdit\n    BorderStyle = ") + c.style +
                     "\n  end\nend\n",
                 form.get());
        auto* s = dynamic_cast<TZRKSpinEdit*>(form->FindComponent(u"Sp"));
        ASSERT_NE(s, nullptr) << c.style;
        EXPECT_EQ(s->Bevel()->Mode(), c.mode) << c.style;
        // Only the standard bevel has a standard style worth checking.
        if (c.mode == TZRKBevelMode::bmStandard) {
            EXPECT_EQ(s->Bevel()->StandardStyle(), c.standard) << c.style;
        }
    }
}

TEST_F(MaskEdits, StoredMaskTextSurvivesLoading) {
    RegisterClasses({&TForm::StaticClass(), &TZRKMaskEdit::StaticClass()});
    struct Case {
        const char* text;
        const char16_t* loaded;
    } cases[] = {{"(123) 45_", u"(123) 45_"}, {"(12a) 45_", u"(___) ___"}};
    for (const Case& c : cases) {
        auto form = std::make_unique<TForm>(nullptr);
        ReadForm(std::string("object Main: TForm\n  object Ph: TZRKMaskEdit\n    Text = '") + c.text +
                     "'\n    MaskType = meMask\n    Mask = '\\(000\\)\\ 000'\n  end\nend\n",
                 form.get());
        auto* e = dynamic_cast<TZRKMaskEdit*>(form->FindComponent(u"Ph"));
        ASSERT_NE(e, nullptr) << c.text;
        EXPECT_EQ(e->Text(), c.loaded) << c.text;
        const std::string text = WriteFormText(form.get());
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(text, again.get());
        auto* e2 = dynamic_cast<TZRKMaskEdit*>(again->FindComponent(u"Ph"));
        ASSERT_NE(e2, nullptr) << text;
        EXPECT_EQ(e2->Text(), c.loaded) << text;
        EXPECT_EQ(e2->UnMaskedText(), e->UnMaskedText()) << text;
    }
}
