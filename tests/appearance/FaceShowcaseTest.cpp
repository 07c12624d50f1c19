// SPDX-License-Identifier: MIT
// The showcase form switches between its light and dark style while it runs: every card
// and the backdrop repaint in the new colours, and the hot and the disabled card keep their
// state styles.
#include "../platform/controls/ControlTestEnv.h"
#include "../platform/graphics/Surface.h"
#include "appearance/FaceShowcaseForm.h"
#include "appearance/ZRKFaceController.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKBevel.h"
#include "platform/widgets/Button.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

struct FaceShowcase : ControlEnv {};

TEST_F(FaceShowcase, TheButtonSwitchesLightAndDarkWhileTheFormRuns) {
    auto form = std::make_unique<TFaceShowcaseForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(100, 100, 420, 200);
    form->Show();
    TInputManager::Get().MouseMove(At(form->Cards[1], 60, 10));
    Application().ProcessMessages();
    ASSERT_TRUE(form->Cards[1]->MouseAbove());

    // Pixels inside the cards' bevels and away from their captions, and of the backdrop.
    auto pixels = [&] {
        TSurface s(420, 200);
        form->Backdrop->PaintTo(s.Dc, 0, 0);
        return std::vector<TColorRef>{s.At(24, 24), s.At(156, 24), s.At(288, 24), s.At(400, 180)};
    };
    // The style text's colours: $00BBGGRR.
    const std::vector<TColorRef> light{0xF4F1EE, 0xFFE0B0, 0xDCDCDC, 0xF4F1EE};
    const std::vector<TColorRef> dark{0x302B28, 0x805020, 0x202020, 0x302B28};
    EXPECT_EQ(pixels(), light);
    form->Switch->Click();
    Application().ProcessMessages();
    EXPECT_EQ(pixels(), dark);
    EXPECT_EQ(ToUtf8(form->Switch->Caption()), "Light");
    form->Switch->Click();
    Application().ProcessMessages();
    EXPECT_EQ(pixels(), light);

    // The hot card wears the controller's raised bevel; the others their own.
    EXPECT_EQ(form->Cards[1]->PanelBevel()->StyleOuter(), TZRKBevelStyle::bvRaised);
    EXPECT_EQ(form->Cards[0]->PanelBevel()->StyleOuter(), TZRKBevelStyle::bvLowered);
}

} // namespace
