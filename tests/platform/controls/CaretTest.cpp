// SPDX-License-Identifier: MIT
#include "ControlTestEnv.h"

#include "platform/backends/Screenshot.h"
#include "platform/controls/Caret.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

#include <memory>

using namespace zrk;
using namespace zrk::test;

namespace {

// A colour as the 32-bit pixel stores hold it (0x00RRGGBB).
std::uint32_t Bgra(TColor c) {
    TColorRef r = ColorToRGB(c);
    // r holds blue in bits 16 to 23 and red in bits 0 to 7; the two are swapped. For example, r =
    // 0x00204080 becomes 0x00804020.
    return ((r & 0xFF) << 16) | (r & 0xFF00) | ((r >> 16) & 0xFF);
}

struct Carets : ControlEnv {
    std::unique_ptr<TForm> F;
    TTestWin* W = nullptr;
    static constexpr TColor Back = TColor(0x00804020); // distinct in every channel
    void SetUp() override {
        ControlEnv::SetUp();
        F.reset(MakeForm(120, 80));
        W = new TTestWin(F.get(), "W", F.get(), Bounds(20, 10, 60, 40));
        W->SetColor(Back);
        F->Show();
        // Paints once, so both the screen and the back buffer hold Back before any caret is drawn.
        TPaintCycle::UpdateAll();
    }
    void TearDown() override {
        // The caret belongs to W's handle, so it is destroyed before the form and W are freed.
        DestroyCaret();
        F.reset();
        ControlEnv::TearDown();
    }
    // Pixels of the form's client area as the screen shows it, at W's client point (x, y).
    std::uint32_t Screen(int x, int y) {
        HBITMAP shot = CaptureFormClient(F.get());
        // The capture covers the form's client area, so W's position is added. The top byte is
        // masked off so only colour is compared.
        std::uint32_t c = shot->GetColor(W->Left() + x, W->Top() + y) & 0x00FFFFFFu;
        DeleteObject(shot);
        return c;
    }
    std::uint32_t Buffer(int x, int y) {
        return TPaintCycle::BackBuffer(F.get())->GetColor(W->Left() + x, W->Top() + y) & 0x00FFFFFFu;
    }
    void ShowAt(int x, int y) {
        SetCaretPos(x, y);
        ShowCaret(W->Handle());
    }
};

TEST_F(Carets, SolidCaretInvertsTheScreenNotTheBackBuffer) {
    ASSERT_TRUE(CreateCaret(W->Handle(), nullptr, 2, 12));
    ShowAt(5, 4);
    // A 2 x 12 caret at (5, 4) covers x 5..6 and y 4..15. Every pixel in it is the background XOR
    // white.
    EXPECT_EQ(Screen(5, 4), Bgra(Back) ^ 0x00FFFFFFu);
    EXPECT_EQ(Screen(6, 15), Bgra(Back) ^ 0x00FFFFFFu) << "last pixel of the caret";
    EXPECT_EQ(Screen(7, 4), Bgra(Back)) << "right of the caret";
    EXPECT_EQ(Screen(5, 16), Bgra(Back)) << "below the caret";
    // Compared with the screen above, this shows the caret is drawn over the presented image and
    // is never painted into the buffer.
    EXPECT_EQ(Buffer(5, 4), Bgra(Back)) << "the back buffer never holds the caret";
    HideCaret(W->Handle());
    EXPECT_EQ(Screen(5, 4), Bgra(Back));
}

TEST_F(Carets, BitmapCaretXorsItsColoursAndTakesItsSize) {
    HBITMAP pic = CreateBitmap(3, 2, 1, 32, nullptr);
    const std::uint32_t colours[2][3] = {{0x00FFFFFF, 0x00000000, 0x000000FF},
                                         {0x00123456, 0x00FF0000, 0x0000FF00}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pic->SetColor(x, y, colours[y][x]);
    ASSERT_TRUE(CreateCaret(W->Handle(), pic, 10, 10)); // the bitmap's size wins
    DeleteObject(pic);                                  // the caller may free it at once
    EXPECT_EQ(CaretState().Width, 3);
    EXPECT_EQ(CaretState().Height, 2);
    ShowAt(8, 6);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Screen(8 + x, 6 + y), Bgra(Back) ^ colours[y][x]) << x << "," << y;
    // The caret covers x 8..10 and y 6..7, so (11, 6) and (8, 8) lie just outside it.
    EXPECT_EQ(Screen(11, 6), Bgra(Back));
    EXPECT_EQ(Screen(8, 8), Bgra(Back));
    EXPECT_EQ(Buffer(8, 6), Bgra(Back));
}

TEST_F(Carets, GrayCaretInvertsEveryOtherPixel) {
    ASSERT_TRUE(CreateCaret(W->Handle(), GrayCaretBitmap, 4, 4));
    ShowAt(0, 0);
    int inverted = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint32_t c = Screen(x, y);
            // Pixels with an even x + y are inverted and odd ones are left, so 8 of the 16 change.
            EXPECT_EQ(c, ((x + y) & 1) ? Bgra(Back) : Bgra(Back) ^ 0x00FFFFFFu) << x << "," << y;
            inverted += c != Bgra(Back);
        }
    EXPECT_EQ(inverted, 8);
}

TEST_F(Carets, CaretIsClippedToItsWindow) {
    ASSERT_TRUE(CreateCaret(W->Handle(), nullptr, 4, 4));
    ShowAt(58, 38); // W is 60 x 40: the caret's corner hangs over W's edge
    // (59, 39) is W's last client pixel, inside both W and the caret.
    EXPECT_EQ(Screen(59, 39), Bgra(Back) ^ 0x00FFFFFFu);
    EXPECT_EQ(Screen(60, 38), Bgra(F->Color())) << "clipped to the caret's window";
    EXPECT_EQ(Screen(58, 40), Bgra(F->Color()));
    SetCaretPos(200, 200); // far outside the form: nothing drawn, nothing out of bounds
    HBITMAP shot = CaptureFormClient(F.get());
    // (119, 79) is the last pixel of the 120 x 80 form. It still shows the form colour, so the
    // far-off caret drew nothing.
    EXPECT_EQ(shot->GetColor(119, 79) & 0x00FFFFFFu, Bgra(F->Color()));
    DeleteObject(shot);
}

TEST_F(Carets, OnlyBitmapHandlesMakeBitmapCarets) {
    HBRUSH brush = CreateSolidBrush(clRed);
    // A brush handle passed in place of a bitmap is refused, and no caret is created, as the zero
    // Owner shows.
    EXPECT_FALSE(CreateCaret(W->Handle(), reinterpret_cast<HBITMAP>(brush), 2, 2));
    DeleteObject(brush);
    EXPECT_EQ(CaretState().Owner, 0u);
}

} // namespace
