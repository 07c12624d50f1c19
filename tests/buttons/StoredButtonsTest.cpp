// SPDX-License-Identifier: MIT
// Every button and choice control keeps all it publishes through a stored form, text and
// binary: each family property is first moved off the value a fresh control has, and the
// few that a later setting necessarily pulls back are named with the reason.
#include "ButtonTestEnv.h"
#include "PublishedRoundTrip.h"
#include "buttons/ZRKButton.h"
#include "buttons/ZRKButtonGroup.h"
#include "buttons/ZRKCheckBox.h"
#include "buttons/ZRKGroupBox.h"
#include "buttons/ZRKSpeedButton.h"
#include "images/ZRKPNGObject.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <functional>

using namespace zrk;
using namespace zrk::test;

namespace {

struct StoredButtons : ButtonEnv {
    template <class C>
    void RoundTrip(const TPropOverrides& overrides, std::vector<std::string> mayStay,
                   const std::function<void(C*)>& prepare = {}) {
        StoredRoundTrip<C>(overrides, std::move(mayStay), prepare);
    }
};

} // namespace

TEST_F(StoredButtons, PushButton) {
    RoundTrip<TZRKButton>({}, {});
}

TEST_F(StoredButtons, SpeedButton) {
    RoundTrip<TZRKSpeedButton>({}, {});
}

TEST_F(StoredButtons, CheckBox) {
    RoundTrip<TZRKCheckBox>({}, {});
}

TEST_F(StoredButtons, RadioButton) {
    RoundTrip<TZRKRadioButton>({}, {});
}

TEST_F(StoredButtons, GroupBox) {
    RoundTrip<TZRKGroupBox>({}, {});
}

TEST_F(StoredButtons, RadioGroup) {
    RoundTrip<TZRKRadioGroup>({}, {});
}

// IgnoreValue on holds Value at 0 (its round trip with a mask is in the group tests).
TEST_F(StoredButtons, CheckGroup) {
    RoundTrip<TZRKCheckGroup>({}, {"Value"});
}

// The pictures (glyph bitmaps and the PNG glyph) travel as data of their own.
TEST_F(StoredButtons, PicturesTravelToo) {
    RegisterClasses({&TForm::StaticClass(), &TZRKButton::StaticClass(), &TZRKSpeedButton::StaticClass()});
    auto form = std::make_unique<TForm>(nullptr);
    TBitmap glyph(14, 7);
    glyph.Canvas()->Brush().SetColor(TColor(RGB(0, 90, 0)));
    glyph.Canvas()->FillRect({0, 0, 14, 7});
    TBitmap picture(10, 6);
    picture.Canvas()->Brush().SetColor(TColor(RGB(200, 20, 20)));
    picture.Canvas()->FillRect({0, 0, 10, 6});
    TZRKPNGObject png;
    png.Assign(&picture);
    auto* push = new TZRKButton(form.get());
    push->SetName(u"Push");
    push->SetParent(form.get());
    push->SetGlyph(&glyph);
    auto* speed = new TZRKSpeedButton(form.get());
    speed->SetName(u"Speed");
    speed->SetParent(form.get());
    speed->SetGlyph(&glyph);
    speed->SetPngGlyph(&png);
    speed->SetUsePngGlyph(true);
    for (bool binary : {false, true}) {
        auto again = std::make_unique<TForm>(nullptr);
        ReadForm(binary ? WriteFormBinary(form.get()) : WriteFormText(form.get()), again.get());
        auto* push2 = dynamic_cast<TZRKButton*>(again->FindComponent(u"Push"));
        auto* speed2 = dynamic_cast<TZRKSpeedButton*>(again->FindComponent(u"Speed"));
        ASSERT_TRUE(push2 && speed2);
        for (TBitmap* g : {push2->Glyph(), speed2->Glyph()}) {
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->Width(), 14);
            EXPECT_EQ(g->Height(), 7);
            EXPECT_EQ(g->Canvas()->Pixel(3, 3), TColor(RGB(0, 90, 0)));
        }
        EXPECT_TRUE(speed2->UsePngGlyph());
        EXPECT_EQ(speed2->PngGlyph()->Width(), 10);
        EXPECT_EQ(speed2->PngGlyph()->Height(), 6);
        TBitmap shown(10, 6);
        speed2->PngGlyph()->Draw(*shown.Canvas(), {0, 0, 10, 6});
        EXPECT_EQ(shown.Canvas()->Pixel(5, 3), TColor(RGB(200, 20, 20))) << (binary ? "binary" : "text");
    }
}
