// SPDX-License-Identifier: MIT
// Button glyphs: which image each button state shows, the shared glyph strips of the cache
// and their release, and what a glyph hands to the layout routine.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKGlyph.h"
#include "paint/ZRKXGlyphCache.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zrk;
using S = TZRKButtonState;

namespace {

constexpr TColor kKey = TColor(RGB(128, 128, 0));
TColor Fill(int k) {
    return TColor(RGB(20 + 40 * k, 100, 50));
}

// n images of 4 x 4 side by side.  Image k: the key colour around a 2 x 2 block, whose
// top-left pixel is black ink and whose other three pixels take Fill(k).
std::unique_ptr<TBitmap> Strip(int n) {
    auto b = std::make_unique<TBitmap>(4 * n, 4);
    for (int k = 0; k < n; ++k)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool block = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                TColor c = !block ? kKey : (x == 1 && y == 1) ? clBlack : Fill(k);
                b->Canvas()->SetPixel(4 * k + x, y, c);
            }
    return b;
}

std::unique_ptr<TBitmap> Square(int side) {
    auto b = std::make_unique<TBitmap>(side, side);
    b->Canvas()->SetPixel(1, 1, clRed);
    return b;
}

// Which picture a state shows: strip image "0".."4", "D" the embossed look (shadow on the
// ink, highlight one pixel down-right of it), "E" the greyed look (everything not key in
// shadow, given these pictures' brightness).
char Source(TZRKGlyph& g, S state) {
    TBitmap out;
    g.GetStateBitmap(state, &out);
    if (out.Width() != 4 || out.Height() != 4) return '!';
    TColor ink = out.Canvas()->Pixel(1, 1), mid = out.Canvas()->Pixel(2, 2);
    TColor shadow = TColor(ColorToRGB(clBtnShadow)), light = TColor(ColorToRGB(clBtnHighlight));
    for (int k = 0; k < 5; ++k)
        if (ink == clBlack && mid == Fill(k)) return char('0' + k);
    if (ink == shadow && mid == light) return 'D';
    if (ink == shadow && mid == shadow) return 'E';
    return '?';
}

struct GlyphTest : ::testing::Test {
    zrk::test::TDistinctSysColors Colors;
    void SetUp() override { ASSERT_EQ(GlyphCache(), nullptr) << "a previous test left glyph strips behind"; }
    void TearDown() override { EXPECT_EQ(GlyphCache(), nullptr); }
};

} // namespace

TEST_F(GlyphTest, StateImagesForOneToFiveImages) {
    // States in order: up, disabled up, mouse over, option set, down, drag over,
    // drop-down open, disabled down, default.
    struct Case {
        int n;
        TZRKGlyphStyle style;
        const char* want;
    } cases[] = {
        {1, TZRKGlyphStyle::gsStandard, "0D00000D0"}, {2, TZRKGlyphStyle::gsStandard, "010000010"},
        {3, TZRKGlyphStyle::gsStandard, "012000010"}, {4, TZRKGlyphStyle::gsStandard, "012300010"},
        {5, TZRKGlyphStyle::gsStandard, "012340010"}, {1, TZRKGlyphStyle::gsExplorer, "ED00000D0"},
        {2, TZRKGlyphStyle::gsExplorer, "E10000010"}, {3, TZRKGlyphStyle::gsExplorer, "E12222012"},
        {4, TZRKGlyphStyle::gsExplorer, "E12322012"}, {5, TZRKGlyphStyle::gsExplorer, "E12342412"},
    };
    for (const Case& c : cases) {
        TZRKGlyph g;
        auto strip = Strip(c.n);
        g.SetGlyph(strip.get());
        g.SetStyle(c.style);
        ASSERT_EQ(g.NumGlyphs(), c.n);
        std::string got;
        for (int s = 0; s < ZRKButtonStateCount; ++s) got += Source(g, S(s));
        EXPECT_EQ(got, c.want) << c.n << " images, style " << int(c.style);
    }
}

TEST_F(GlyphTest, NumGlyphsFollowsTheBitmapShape) {
    TZRKGlyph g;
    g.SetNumGlyphs(3);
    TBitmap b(64, 16);
    g.SetGlyph(&b);
    EXPECT_EQ(g.NumGlyphs(), 4);
    b.SetSize(96, 16); // six images are more than a glyph holds
    g.SetGlyph(&b);
    EXPECT_EQ(g.NumGlyphs(), 1);
    g.SetNumGlyphs(3);
    b.SetSize(50, 16);
    g.SetGlyph(&b);
    EXPECT_EQ(g.NumGlyphs(), 3);
    g.SetNumGlyphs(0);
    g.SetNumGlyphs(6);
    EXPECT_EQ(g.NumGlyphs(), 3);
}

TEST_F(GlyphTest, EmptyGlyphHasNoImage) {
    TZRKGlyph g;
    EXPECT_EQ(g.GetButtonGlyph(S::bsUp), -1);
    TBitmap keep(3, 2);
    g.GetStateBitmap(S::bsDown, &keep);
    EXPECT_EQ(keep.Width(), 3); // untouched
    EXPECT_EQ(GlyphCache(), nullptr);
}

TEST_F(GlyphTest, MaskedPixelsOfTheStripAreBlackAndMarkedInTheMask) {
    TZRKGlyph g;
    auto strip = Strip(1);
    g.SetGlyph(strip.get());
    int slot = g.GetButtonGlyph(S::bsUp);
    ASSERT_EQ(slot, 0);
    TZRKXGlyphList* list = g.GlyphList();
    ASSERT_NE(list, nullptr);
    TCanvas* img = list->ImageBitmap()->Canvas();
    TCanvas* mask = list->MaskBitmap()->Canvas();
    EXPECT_EQ(img->Pixel(0, 0), clBlack);
    EXPECT_EQ(mask->Pixel(0, 0), clWhite);
    EXPECT_EQ(img->Pixel(2, 2), Fill(0));
    EXPECT_EQ(mask->Pixel(2, 2), clBlack);
    EXPECT_EQ(mask->Pixel(1, 1), clBlack); // black ink is not transparent
}

TEST_F(GlyphTest, GlyphsOfOneSizeShareAStripAndFreeIt) {
    auto a = std::make_unique<TZRKGlyph>();
    auto b = std::make_unique<TZRKGlyph>();
    auto sq = Square(16);
    a->SetGlyph(sq.get());
    b->SetGlyph(sq.get());
    EXPECT_EQ(a->GetButtonGlyph(S::bsUp), 0);
    EXPECT_EQ(b->GetButtonGlyph(S::bsUp), 1);
    EXPECT_EQ(b->GetButtonGlyph(S::bsUp), 1); // made once
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(a->GlyphList(), b->GlyphList());
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    EXPECT_EQ(a->GlyphList()->Count(), 2);

    TZRKXGlyphList* shared = b->GlyphList();
    a.reset();
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    EXPECT_EQ(shared->Count(), 1);

    auto c = std::make_unique<TZRKGlyph>();
    c->SetGlyph(sq.get());
    EXPECT_EQ(c->GetButtonGlyph(S::bsDisabledUp), 0); // the freed slot is reused
    EXPECT_EQ(shared->SlotCount(), 2);

    auto d = std::make_unique<TZRKGlyph>();
    auto small = Square(8);
    d->SetGlyph(small.get());
    d->GetButtonGlyph(S::bsUp);
    EXPECT_EQ(GlyphCache()->ListCount(), 2);
    d->SetStyle(TZRKGlyphStyle::gsExplorer); // releases its images and its strip
    EXPECT_EQ(d->GlyphList(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 1);

    b.reset();
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 1); // c still holds a slot
    c.reset(); // the last slot goes, the strip with it, and the cache with the glyph
    EXPECT_EQ(GlyphCache(), nullptr);
    d->GetButtonGlyph(S::bsDown); // a glyph still alive makes a new one when it needs it
    ASSERT_NE(GlyphCache(), nullptr);
    d.reset();
    EXPECT_EQ(GlyphCache(), nullptr);
}

TEST_F(GlyphTest, ChangingTheGlyphBitmapReleasesImagesAndNotifies) {
    struct TCounter : TObject {
        int N = 0;
        void Hit(TObject*) { ++N; }
    } counter;
    TZRKGlyph g;
    g.OnChange = TNotifyEvent(&counter, &TCounter::Hit);
    auto strip = Strip(1);
    g.SetGlyph(strip.get());
    EXPECT_EQ(counter.N, 1);
    EXPECT_EQ(g.TransparentColor() & 0xFFFFFF, kKey);
    ASSERT_EQ(g.GetButtonGlyph(S::bsUp), 0);
    g.Glyph()->Canvas()->SetPixel(2, 2, clBlue);
    EXPECT_EQ(counter.N, 2);
    EXPECT_EQ(g.GlyphList(), nullptr);
    TBitmap out;
    g.GetStateBitmap(S::bsUp, &out);
    EXPECT_EQ(out.Canvas()->Pixel(2, 2), clBlue);
}

namespace {
TZRKGlyphTextRequest gSeen;
TZRKGlyphDrawnRects FakeDrawer(const TZRKGlyphTextRequest& rq) {
    gSeen = rq;
    return {Rect(1, 2, 3, 4), Rect(5, 6, 7, 8), Rect(9, 10, 11, 12)};
}
} // namespace

TEST_F(GlyphTest, DrawingHandsTheStripImageToTheLayout) {
    SetGlyphTextDrawer(&FakeDrawer);
    TBitmap target(40, 20);
    {
        TZRKGlyph other, g;
        auto strip = Strip(2);
        other.SetGlyph(strip.get());
        other.GetButtonGlyph(S::bsUp); // takes slot 0
        g.SetGlyph(strip.get());
        g.DrawButtonGlyphAndText(*target.Canvas(), u"Go", nullptr, Rect(0, 0, 40, 20), S::bsDisabledUp,
                                 nullptr, TZRKDrawTextStyles{TZRKDrawTextStyle::dtEnabled}, true, 0x25);
        ASSERT_NE(g.GlyphList(), nullptr);
        EXPECT_EQ(gSeen.Canvas, target.Canvas());
        EXPECT_EQ(gSeen.Text, u"Go");
        EXPECT_EQ(gSeen.GlyphCanvas, g.GlyphList()->ImageBitmap()->Canvas());
        EXPECT_EQ(gSeen.MaskCanvas, g.GlyphList()->MaskBitmap()->Canvas());
        EXPECT_EQ(gSeen.GlyphRect, Rect(4, 0, 8, 4)); // slot 1: strip image 1 of the second glyph
        EXPECT_EQ(gSeen.TransparentColor, clBlack);   // masked pixels are black in the strip
        EXPECT_EQ(gSeen.Area, Rect(0, 0, 40, 20));
        EXPECT_EQ(gSeen.TextFlags, 0x25u);
        EXPECT_TRUE(gSeen.WordBreak);
        EXPECT_TRUE(gSeen.TransparentGlyph);
        EXPECT_TRUE(gSeen.ShowAccelerator);
        EXPECT_TRUE(gSeen.Styles.Contains(TZRKDrawTextStyle::dtEnabled));
        EXPECT_EQ(g.DrawnRect(), Rect(1, 2, 3, 4));
        EXPECT_EQ(g.GlyphRect(), Rect(5, 6, 7, 8));
        EXPECT_EQ(g.TextRect(), Rect(9, 10, 11, 12));

        TZRKGlyph none;
        none.DrawButtonGlyphAndText(*target.Canvas(), u"Only", nullptr, Rect(0, 0, 40, 20), S::bsUp, nullptr,
                                    {}, false, 0);
        EXPECT_EQ(gSeen.GlyphCanvas, nullptr);
        EXPECT_EQ(gSeen.MaskCanvas, nullptr);
        EXPECT_TRUE(gSeen.GlyphRect.IsEmpty());
        EXPECT_EQ(gSeen.Text, u"Only");
    }
    SetGlyphTextDrawer(nullptr);
}

// Without a replacement the glyph goes through the layout routine: with the layout's
// defaults a lone glyph sits at the area's top-left, and its masked (key-coloured) pixels
// leave the target alone.
TEST_F(GlyphTest, DrawingWithoutReplacementPutsTheStripImageOnTheTarget) {
    TBitmap target(20, 12);
    target.Canvas()->Brush().SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 20, 12));
    TZRKGlyph g;
    auto strip = Strip(1);
    g.SetGlyph(strip.get());
    g.DrawButtonGlyphAndText(*target.Canvas(), u"", nullptr, Rect(2, 3, 20, 12), S::bsUp, nullptr, {}, false,
                             0);
    EXPECT_EQ(g.GlyphRect(), Rect(2, 3, 6, 7));
    EXPECT_EQ(target.Canvas()->Pixel(3, 4), clBlack); // the block's ink pixel
    EXPECT_EQ(target.Canvas()->Pixel(4, 5), Fill(0));
    EXPECT_EQ(target.Canvas()->Pixel(2, 3), clWhite); // key colour: masked
    EXPECT_EQ(target.Canvas()->Pixel(5, 6), clWhite);
}

TEST_F(GlyphTest, StripRejectsEmptySizes) {
    EXPECT_THROW(TZRKXGlyphList(0, 4), EInvalidGraphic);
    EXPECT_THROW(TZRKXGlyphList(4, -1), EInvalidGraphic);
}
