// SPDX-License-Identifier: MIT
// The spin value engine over a mask engine: bounds, steps, the changing and changed events,
// the check on exit and the button states.
#include "edits/EditsTestUtil.h"
#include "edits/ZRKSpinEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zrk;

namespace {

// Plays the spin edit: the value is fed before the mask engine re-formats.
struct Host : IZRKEditCoreHost {
    // Set in SetUp right after the mask engine is built; every forwarding method below
    // dereferences it without a check.
    TZRKMaskEngine* mask = nullptr;
    TZRKSpinEngine* spin = nullptr;
    // The spin engine gets the first say, so a disabled editor refuses typing before the mask
    // engine is asked; while spin is still null, the mask engine alone decides.
    bool CanEdit(StringView s) override { return (!spin || spin->CanEdit()) && mask->CanEdit(s); }
    void DeletionText(String& s) override { mask->DeletionText(s); }
    void BeforeDeleteText(int pos, StringView s) override { mask->BeforeDeleteText(pos, s); }
    void FilterInsertText(int pos, String& s) override { mask->FilterInsertText(pos, s); }
    // The position is ignored; each text change reaches both engines whatever its place.
    void TextChangedAt(int) override {
        if (spin) spin->TextChanged();
        mask->TextChanged();
    }
};

class SpinEngine : public test::PinnedFormats {
protected:
    // The order matters: the core takes the host, the mask engine wraps the core, the spin engine
    // wraps the mask engine, and each host pointer is filled once its engine exists. Every value
    // change is logged as an (old, new) pair in changes.
    void SetUp() override {
        PinnedFormats::SetUp();
        core = std::make_unique<TZRKEditCore>(&host);
        mask = std::make_unique<TZRKMaskEngine>(*core);
        host.mask = mask.get();
        spin = std::make_unique<TZRKSpinEngine>(*mask);
        host.spin = spin.get();
        spin->OnValueChanged = [this](double o, double n) { changes.push_back({o, n}); };
    }
    // CurrentChar is 1-based, so Length() + 1 puts the caret past the last character and the keys
    // append, going through the mask engine as real typing would.
    void Type(const char16_t* s) {
        core->SetCurrentChar(core->Length() + 1);
        for (; *s; ++s) mask->KeyPress(*s);
    }
    void Keys(TZRKSpinKey k, int times) {
        for (int i = 0; i < times; ++i) spin->KeyDown(k);
    }
    const String& Text() const { return core->Text(); }

    Host host;
    std::unique_ptr<TZRKEditCore> core;
    std::unique_ptr<TZRKMaskEngine> mask;
    std::unique_ptr<TZRKSpinEngine> spin;
    std::vector<std::pair<double, double>> changes;
};

using Changes = std::vector<std::pair<double, double>>;

} // namespace

// The defaults are a range of 0 to 100 with the text "0"; Up steps by 1 and PageUp by 10.
TEST_F(SpinEngine, DefaultsAndSteps) {
    EXPECT_EQ(Text(), u"0");
    EXPECT_EQ(spin->MinValue(), 0);
    EXPECT_EQ(spin->MaxValue(), 100);
    Keys(TZRKSpinKey::skUp, 10);
    EXPECT_EQ(Text(), u"10");
    EXPECT_EQ(spin->IntValue(), 10);
    Keys(TZRKSpinKey::skPageUp, 1);
    EXPECT_EQ(Text(), u"20");
    spin->SetValue(10);
    Keys(TZRKSpinKey::skPageDown, 2);
    // From 10, the first PageDown reaches 0 and the second is held at the minimum.
    EXPECT_EQ(Text(), u"0") << "clamped, not -10";
    Keys(TZRKSpinKey::skPageUp, 11);
    EXPECT_EQ(Text(), u"100");
    // An integer edit rounds a fractional step half to even.
    spin->SetValue(0);
    // Each step is rounded on its own: 0 + 2.5 = 2.5 rounds to 2, then 2 + 2.5 = 4.5 rounds to 4,
    // whereas adding the two steps first would give 5.
    spin->Step = 2.5;
    Keys(TZRKSpinKey::skUp, 2);
    EXPECT_EQ(Text(), u"4");
    EXPECT_EQ(spin->Value(), 4);
    spin->Step = 3.5;
    // The wheel uses the same Step: 4 + 3.5 = 7.5 rounds to 8, then 8 − 3.5 = 4.5 rounds to 4.
    spin->Wheel(true);
    EXPECT_EQ(Text(), u"8");
    spin->Wheel(false);
    EXPECT_EQ(Text(), u"4");
}

// Each typed digit is one change: "1" gives 1, "15" gives 15, and "150" is pulled down to 100 at
// once.
TEST_F(SpinEngine, TypingPastTheMaximum) {
    Type(u"150");
    EXPECT_EQ(Text(), u"100");
    EXPECT_EQ(changes, (Changes{{0, 1}, {1, 15}, {15, 100}}));

    changes.clear();
    // SetValue(0) logs its own change, which the second clear drops, so back() sees only what the
    // typing and the exit add.
    spin->SetValue(0);
    spin->CheckOnExitOnly = true;
    changes.clear();
    Type(u"150");
    EXPECT_EQ(Text(), u"150");
    EXPECT_EQ(spin->Value(), 150);
    // With CheckOnExitOnly the 150 stays until focus leaves, and only then is it clamped and
    // reported as 150 to 100.
    spin->FocusLeave();
    EXPECT_EQ(Text(), u"100");
    EXPECT_EQ(changes.back(), (std::pair<double, double>{150, 100}));
}

// Setting one bound past the other drags the other along instead of refusing it; InfiniteMin then
// lets the value go below the minimum of −5.
TEST_F(SpinEngine, BoundsPushEachOther) {
    spin->SetMaxValue(20);
    spin->SetMinValue(50);
    EXPECT_EQ(spin->MaxValue(), 50);
    spin->SetMinValue(0);
    spin->SetMaxValue(-5);
    EXPECT_EQ(spin->MinValue(), -5);
    spin->InfiniteMin = true;
    spin->SetValue(-1000);
    EXPECT_EQ(Text(), u"-1000");
}

// The changing handler gets the candidate by reference, so Up from 0 gives 7 instead of 1. A
// refusing handler turns down both the typed 5 and the Down step.
TEST_F(SpinEngine, ChangingHandlerAltersOrRefuses) {
    spin->OnValueChanging = [](double& v, bool&) { v = 7; };
    Keys(TZRKSpinKey::skUp, 1);
    EXPECT_EQ(Text(), u"7");
    spin->OnValueChanging = [](double&, bool& ok) { ok = false; };
    Type(u"5");
    EXPECT_EQ(Text(), u"7") << "the text is written back to the kept value";
    Keys(TZRKSpinKey::skDown, 1);
    EXPECT_EQ(spin->Value(), 7);
}

// With a maximum of 3 and a value of 0, only Down starts off; Up at 3 leaves the value where it is
// and sends no notice.
TEST_F(SpinEngine, AutoDisableFollowsTheBounds) {
    int notices = 0;
    spin->OnButtonsChanged = [&] { ++notices; };
    spin->SetMaxValue(3);
    spin->SetAutoDisableButtons(true);
    EXPECT_TRUE(spin->UpEnabled());
    EXPECT_FALSE(spin->DownEnabled()) << "at the minimum";
    Keys(TZRKSpinKey::skUp, 3);
    EXPECT_FALSE(spin->UpEnabled());
    EXPECT_TRUE(spin->DownEnabled());
    Keys(TZRKSpinKey::skUp, 1);
    EXPECT_EQ(Text(), u"3");
    Keys(TZRKSpinKey::skDown, 1);
    EXPECT_TRUE(spin->UpEnabled());
    EXPECT_TRUE(spin->DownEnabled());
    EXPECT_EQ(notices, 4); // down off, down on, up off, up on
}

// A fixed float shows "0.0". With the caret at 4 (past the fraction digit) Up adds 0.1 and leaves
// the caret there; at 1 (before the integer digit) Up adds 1.
TEST_F(SpinEngine, FloatStepsByTheFractionAfterTheSeparator) {
    spin->SetNumberType(TZRKNumberType::ntFloatFixed);
    EXPECT_EQ(Text(), u"0.0");
    core->SetCurrentChar(4);
    Keys(TZRKSpinKey::skUp, 1);
    EXPECT_EQ(Text(), u"0.1");
    EXPECT_EQ(core->CurrentChar(), 4);
    core->SetCurrentChar(1);
    Keys(TZRKSpinKey::skUp, 1);
    EXPECT_EQ(Text(), u"1.1");
}

// The suffix is added by the mask engine, and the value is read with it stripped.
TEST_F(SpinEngine, SuffixStaysBehindTheValue) {
    mask->SetSuffix(u" px");
    EXPECT_EQ(Text(), u"0 px");
    Keys(TZRKSpinKey::skUp, 12);
    EXPECT_EQ(Text(), u"12 px");
    EXPECT_EQ(spin->IntValue(), 12);
}

// Only typing goes through Host::CanEdit; the step keys still change the value.
TEST_F(SpinEngine, EditorDisabledRefusesTyping) {
    spin->EditorEnabled = false;
    Type(u"42");
    EXPECT_EQ(Text(), u"0");
    Keys(TZRKSpinKey::skUp, 1);
    EXPECT_EQ(Text(), u"1");
}
