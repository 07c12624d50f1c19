// SPDX-License-Identifier: MIT
// The alpha object (blend with a fill, following an image list) and the bitmap effect
// object (the effect chain, its buffer, summaries and notifications).
#include "paint/ZRKAlphaObject.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKGradient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

#include <gtest/gtest.h>

#include <array>

using namespace zrk;
using FS = TZRKFillStyle;

namespace {

using Px = std::array<int, 3>; // blue, green, red

// Reads the first three bytes of pixel (x, y) in blue, green, red order; the offset is x times the
// bytes per pixel, so the same helper serves 24-bit (3 bytes) and 32-bit (4 bytes) bitmaps.
Px Get(TBitmap& b, int x, int y) {
    const Byte* p = static_cast<const Byte*>(b.ScanLine(y)) + x * (b.BitsPerPixel() / 8);
    return {p[0], p[1], p[2]};
}
// Writes only the three colour bytes and leaves a fourth byte untouched; values are cut to Byte,
// so callers keep them within 0..255.
void Put(TBitmap& b, int x, int y, Px v) {
    Byte* p = static_cast<Byte*>(b.ScanLine(y)) + x * (b.BitsPerPixel() / 8);
    p[0] = Byte(v[0]), p[1] = Byte(v[1]), p[2] = Byte(v[2]);
}
// 24-bit picture: pixel (x, y) = (10 x, 10 y, 100).
std::unique_ptr<TBitmap> Picture(int w, int h) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf24bit);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(*b, x, y, {10 * x, 10 * y, 100});
    return b;
}
// Each channel becomes 255 minus itself, which is what the tests expect the invert step to
// produce.
Px Inverted(Px p) {
    return {255 - p[0], 255 - p[1], 255 - p[2]};
}

// Counts OnChange notifications; Changed is bound through TNotifyEvent, so each counter is
// declared after the object it listens to and outlives the object's last notification.
struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// A 32-bit bitmap of one colour, painted through the canvas brush; used as entries of an image
// list.
std::unique_ptr<TBitmap> Solid(int w, int h, TColor c) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(w, h);
    b->Canvas()->Brush().SetColor(c);
    b->Canvas()->FillRect({0, 0, w, h});
    return b;
}

} // namespace

TEST(AlphaObject, NewObjectIsDisabledAndSummaries) {
    TZRKAlphaObject a;
    // Default strength 0.6 is not stored; the object reads as disabled until its fill gets a
    // style.
    EXPECT_FLOAT_EQ(a.Strength(), 0.6f);
    EXPECT_FALSE(a.IsStrengthStored());
    EXPECT_FALSE(a.Enabled());
    EXPECT_EQ(a.GetSetStr(), u"{Disabled}");
    EXPECT_EQ(a.FillObject()->Owner(), nullptr);
    struct Case {
        FS Style;
        const char16_t* Text;
    } cases[] = {{FS::sfGradient, u"{Enabled (grad), strength: 0.600}"},
                 {FS::sfBrushBitmap, u"{Enabled (), strength: 0.600}"},
                 {FS::sfBrush, u"{Enabled (brush), strength: 0.600}"},
                 {FS::sfBitmapList, u"{Enabled (bmp), strength: 0.600}"},
                 {FS::sfPng, u"{Enabled (), strength: 0.600}"}};
    // One object is reused, so each style replaces the previous one; every listed style enables
    // it, and the tag in the summary is empty for brush bitmaps and png fills.
    for (const Case& c : cases) {
        a.FillObject()->SetStyle(c.Style);
        EXPECT_EQ(a.GetSetStr(), c.Text);
        EXPECT_TRUE(a.Enabled());
    }
    // 0.25 differs from the default, so it becomes stored.
    a.SetStrength(0.25f);
    EXPECT_TRUE(a.IsStrengthStored());
    // Strength 1 disables the object even though a fill style is still set.
    a.SetStrength(1);
    EXPECT_FALSE(a.Enabled());
    // A png fill gives no palette; a gradient fill that realizes its palette hands out the
    // gradient's own palette.
    EXPECT_EQ(a.GetPalette(), nullptr);
    a.FillObject()->SetStyle(FS::sfGradient);
    a.FillObject()->Gradient()->SetPaletteRealize(true);
    EXPECT_EQ(a.GetPalette(), a.FillObject()->Gradient()->Palette());
}

TEST(AlphaObject, BlendKeepsStrengthOfThePictureAndTakesTheRestFromTheFill) {
    struct Case {
        float Strength;
        Px Expected; // picture (0, 0, 100) over a white fill
    } cases[] = {
        {0.6f, {102, 102, 162}}, // 255 + Round(-255 x 0.6), 255 + Round(-155 x 0.6)
        {1.0f, {0, 0, 100}},
        {0.0f, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        TZRKAlphaObject a;
        a.FillObject()->SetStyle(FS::sfBrush);
        a.FillObject()->Brush()->SetColor(clWhite);
        a.SetStrength(c.Strength);
        auto target = Picture(3, 2);
        // The target starts at 32 bits; AlphaBlend leaves it 24-bit.
        target->SetPixelFormat(TPixelFormat::pf32bit);
        a.AlphaBlend(target.get());
        EXPECT_EQ(target->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(Get(*target, 0, 0), c.Expected) << c.Strength;
    }
    // No fill: nothing happens.
    TZRKAlphaObject none;
    auto target = Picture(2, 2);
    none.AlphaBlend(target.get());
    // (1, 1) keeps its Picture value (10, 10, 100), so a default object with no fill leaves the
    // target as it was.
    EXPECT_EQ(Get(*target, 1, 1), (Px{10, 10, 100}));
}

TEST(AlphaObject, FollowsItsImageListAndItsAssignFollowsItToo) {
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetWidth(2);
    list->SetHeight(2);
    list->Add(Solid(2, 2, clRed).get(), nullptr);
    list->Add(Solid(2, 2, clBlue).get(), nullptr);
    TZRKAlphaObject a;
    ChangeCounter n;
    a.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Setting the list fires one change and loads a 2 × 2 bitmap from it.
    a.SetImageList(list.get());
    EXPECT_EQ(n.Count, 1);
    EXPECT_EQ(a.FillObject()->ListBitmap()->Width(), 2);
    a.SetImageIndex(1);
    // Each SetImageIndex fires a change, even when the index is the same, so the count goes from 1
    // to 3.
    a.SetImageIndex(1); // re-read even when unchanged
    EXPECT_EQ(n.Count, 3);
    EXPECT_EQ(ColorToRGB(a.FillObject()->ListBitmap()->Canvas()->Pixel(0, 0)), ColorToRGB(clBlue));
    // A plain list does not use the list index, so the bitmap stays; the value is still kept, as
    // the copy later reports 4.
    a.SetListIndex(4); // ignored by a plain list
    EXPECT_FALSE(a.FillObject()->ListBitmap()->Empty());
    // Index 5 is past the two entries, which leaves the list bitmap empty.
    a.SetImageIndex(5);
    EXPECT_TRUE(a.FillObject()->ListBitmap()->Empty());

    TZRKAlphaObject b;
    ChangeCounter m;
    b.SetOnChange(TNotifyEvent(&m, &ChangeCounter::Changed));
    a.SetImageIndex(0);
    a.SetStrength(0.3f);
    // Assign takes the list, both indexes and the strength, and the copy also starts listening to
    // the list.
    b.Assign(&a);
    EXPECT_EQ(b.ImageList(), list.get());
    EXPECT_EQ(b.ImageIndex(), 0);
    EXPECT_EQ(b.ListIndex(), 4);
    EXPECT_FLOAT_EQ(b.Strength(), 0.3f);
    // A change of the list reaches the copy as it reaches the original.
    int before = m.Count;
    // Replacing entry 0 fires once on the copy, which re-reads index 0 and now holds lime.
    list->Replace(0, Solid(2, 2, clLime).get(), nullptr);
    EXPECT_EQ(m.Count, before + 1);
    EXPECT_EQ(ColorToRGB(b.FillObject()->ListBitmap()->Canvas()->Pixel(1, 1)), ColorToRGB(clLime));

    // Destroying the list clears the reference in both objects; reading an index afterwards gives
    // an empty bitmap.
    list.reset();
    EXPECT_EQ(a.ImageList(), nullptr);
    EXPECT_EQ(b.ImageList(), nullptr);
    a.SetImageIndex(0);
    EXPECT_TRUE(a.FillObject()->ListBitmap()->Empty());
}

TEST(EffectObject, SummariesAndEnabled) {
    TZRKBitmapEffectObject e;
    EXPECT_FALSE(e.Enabled());
    EXPECT_EQ(e.GetSetStr(), u"{Disabled}");
    EXPECT_FALSE(e.AlphaBlend()->Enabled());
    e.SetFlipVertical(true);
    e.SetInvert(true);
    EXPECT_TRUE(e.Enabled());
    // The summary lists the set flags in a fixed order, not the order they were set: FH is set
    // after FV and INV but is printed between them.
    EXPECT_EQ(e.GetSetStr(), u"{FV,INV}");
    e.SetFlipHorizontal(true);
    e.SetGrayScale(true);
    // Brightness is clamped, so -300 becomes -255; any nonzero brightness adds B.
    e.SetBrightness(-300);
    EXPECT_EQ(e.Brightness(), -255);
    e.AlphaBlend()->FillObject()->SetStyle(FS::sfBrush);
    EXPECT_EQ(e.GetSetStr(), u"{alpha,FV,FH,GS,INV,B}");
    // An enabled alpha blend alone is enough to enable the whole effect.
    TZRKBitmapEffectObject only;
    only.AlphaBlend()->FillObject()->SetStyle(FS::sfGradient);
    EXPECT_EQ(only.GetSetStr(), u"{alpha}");
    EXPECT_TRUE(only.Enabled());
}

TEST(EffectObject, DrawRunsTheChainInOrder) {
    TZRKBitmapEffectObject e;
    e.SetFlipVertical(true);
    e.SetInvert(true);
    e.SetBrightness(5);
    auto b = Picture(3, 2);
    e.Draw(b.get());
    // Row 0 now holds row 1 inverted, then 5 brighter.
    EXPECT_EQ(Get(*b, 2, 0), (Px{255 - 20 + 5, 255 - 10 + 5, 255 - 100 + 5}));
    // Row 1 takes row 0's (0, 0, 100), inverts to (255, 255, 155); adding 5 saturates the first
    // two channels at 255 instead of wrapping.
    EXPECT_EQ(Get(*b, 0, 1), (Px{255, 255, 160}));
    e.SetInvert(false);
    e.SetBrightness(0);
    e.SetGrayScale(true);
    e.AlphaBlend()->FillObject()->SetStyle(FS::sfBrush);
    e.AlphaBlend()->FillObject()->Brush()->SetColor(clBlack);
    e.AlphaBlend()->SetStrength(0.5f);
    auto c = Picture(1, 1);
    e.Draw(c.get());
    // Grey of (0, 0, 100): Round(30) = 30; half of it over black: Round(15).
    EXPECT_EQ(Get(*c, 0, 0), (Px{15, 15, 15}));
}

TEST(EffectObject, BufferKeepsTheResultUntilASettingChanges) {
    TZRKBitmapEffectObject e;
    ChangeCounter n;
    e.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    e.SetInvert(true);
    e.SetBuffered(true);
    // Each setter fires a change, so two calls give a count of 2.
    EXPECT_EQ(n.Count, 2);
    ASSERT_NE(e.BufferBitmap(), nullptr);
    // Turning buffering on creates the buffer bitmap, but it holds nothing valid until the first
    // Draw.
    EXPECT_FALSE(e.BufferValid());
    auto first = Picture(2, 2);
    e.Draw(first.get());
    EXPECT_TRUE(e.BufferValid());
    // A different picture gets the kept result, not its own inversion.
    auto second = Picture(2, 2);
    Put(*second, 0, 0, {1, 2, 3});
    e.Draw(second.get());
    // The second picture's (1, 2, 3) is ignored; it gets the inversion of the first picture's (0,
    // 0, 100).
    EXPECT_EQ(Get(*second, 0, 0), Inverted({0, 0, 100}));
    e.SetBrightness(1);
    // Any setting change marks the buffer invalid, so the next Draw recomputes.
    EXPECT_FALSE(e.BufferValid());
    auto third = Picture(2, 2);
    Put(*third, 0, 0, {1, 2, 3});
    e.Draw(third.get());
    // (1, 2, 3) inverted is (254, 253, 252), then 1 brighter.
    EXPECT_EQ(Get(*third, 0, 0), (Px{255, 254, 253}));
    e.DestroyBuffer();
    EXPECT_FALSE(e.BufferValid());
    // Turning buffering off frees the buffer bitmap.
    e.SetBuffered(false);
    EXPECT_EQ(e.BufferBitmap(), nullptr);
}

TEST(EffectObject, ChangesInsideTheFillReachTheOwnerAndDropTheBuffer) {
    TZRKBitmapEffectObject e;
    e.SetBuffered(true);
    ChangeCounter n;
    e.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    auto b = Picture(1, 1);
    e.Draw(b.get());
    ASSERT_TRUE(e.BufferValid());
    // A change deep inside the fill's brush travels up through the alpha object, fires the
    // effect's change once and invalidates its buffer.
    e.AlphaBlend()->FillObject()->Brush()->SetColor(clRed);
    EXPECT_EQ(n.Count, 1);
    EXPECT_FALSE(e.BufferValid());
}

TEST(EffectObject, AssignCopiesEveryPart) {
    TZRKBitmapEffectObject a, b;
    a.SetFlipHorizontal(true);
    a.SetGrayScale(true);
    a.SetBrightness(-7);
    a.SetBuffered(true);
    a.AlphaBlend()->SetStrength(0.2f);
    a.AlphaBlend()->FillObject()->SetStyle(FS::sfGradient);
    ChangeCounter n;
    b.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    b.Assign(&a);
    EXPECT_TRUE(b.FlipHorizontal());
    EXPECT_FALSE(b.FlipVertical());
    EXPECT_TRUE(b.GrayScale());
    EXPECT_EQ(b.Brightness(), -7);
    EXPECT_TRUE(b.Buffered());
    // Assigning a buffered effect gives the copy its own buffer bitmap.
    EXPECT_NE(b.BufferBitmap(), nullptr);
    EXPECT_FLOAT_EQ(b.AlphaBlend()->Strength(), 0.2f);
    EXPECT_EQ(b.AlphaBlend()->FillObject()->Style(), FS::sfGradient);
    // Only at least one notification is checked; how many Assign fires is left open.
    EXPECT_GE(n.Count, 1);
}

TEST(EffectObject, CutRectMirrorsTheCopyAndBlendsOnlyTheTargetRectangle) {
    auto src = Picture(6, 6);
    TZRKBitmapEffectObject e;
    e.SetFlipVertical(true);
    e.SetInvert(true);
    e.AlphaBlend()->FillObject()->SetStyle(FS::sfBrush);
    e.AlphaBlend()->FillObject()->Brush()->SetColor(clWhite);
    e.AlphaBlend()->SetStrength(0);
    TBitmap target;
    target.SetPixelFormat(TPixelFormat::pf24bit);
    target.SetSize(5, 5);
    // Source rectangle (1, 1, 4, 4): 3 x 3 copied, mirrored top to bottom; the colour steps
    // and the blend apply to (1, 1, 3, 3) only.
    e.DrawCutRect2(src.get(), {1, 1, 4, 4}, &target, {1, 1, 3, 3});
    // The 3 × 3 copy lands at the target's origin with rows reversed, so target row 0 comes from
    // source row 3; (0, 0) lies outside the effect rectangle and stays a plain copy.
    EXPECT_EQ(Get(target, 0, 0), Get(*src, 1, 3));
    EXPECT_EQ(Get(target, 2, 2), (Px{255, 255, 255})); // strength 0: the fill
    EXPECT_EQ(Get(target, 0, 2), Get(*src, 1, 1));
    e.AlphaBlend()->SetStrength(1);
    e.DrawCutRect2(src.get(), {1, 1, 4, 4}, &target, {1, 1, 3, 3});
    // Strength 1 keeps the picture, so (1, 1), which comes from source row 2 after the mirroring,
    // shows it inverted.
    EXPECT_EQ(Get(target, 1, 1), Inverted(Get(*src, 2, 2)));
    EXPECT_EQ(Get(target, 2, 0), Get(*src, 3, 3));
}

TEST(EffectObject, CopyingEntryPointsPlaceTheProcessedPicture) {
    auto src = Picture(4, 3);
    TZRKBitmapEffectObject e;
    e.SetFlipHorizontal(true);
    {
        // Copy then Draw: the whole target mirrored.
        TBitmap t;
        t.SetPixelFormat(TPixelFormat::pf24bit);
        t.SetSize(4, 3);
        e.DrawCopy(src.get(), &t);
        // DrawCopy mirrors the full width, so column 0 comes from source column 3.
        EXPECT_EQ(Get(t, 0, 1), Get(*src, 3, 1));
        e.DrawCopyFromRect(src.get(), {1, 0, 3, 3}, &t);
        // Columns 1..2 of the source go to target columns 0..1, then all 4 columns are mirrored,
        // so column 3 ends up holding source column 1.
        EXPECT_EQ(Get(t, 3, 2), Get(*src, 1, 2)); // (1..2) copied to (0..1), then the 4 columns mirrored
    }
    {
        // Only the copied area at (1, 1) is mirrored; the blend is left out.
        e.AlphaBlend()->FillObject()->SetStyle(FS::sfBrush);
        // With strength 0 a blend would give the plain fill; the copied pixels keeping source
        // values show DrawCopyRect leaves the blend out.
        e.AlphaBlend()->SetStrength(0);
        TBitmap t;
        t.SetPixelFormat(TPixelFormat::pf24bit);
        t.SetSize(5, 5);
        Put(t, 0, 0, {1, 2, 3});
        e.DrawCopyRect(src.get(), {0, 0, 2, 2}, &t, {1, 1});
        EXPECT_EQ(Get(t, 1, 1), Get(*src, 1, 0));
        EXPECT_EQ(Get(t, 2, 2), Get(*src, 0, 1));
        // Pixels outside the 2 × 2 area placed at (1, 1) keep what they held.
        EXPECT_EQ(Get(t, 0, 0), (Px{1, 2, 3}));
    }
    {
        // The effect shows only inside the target rectangle; the rest is a plain copy.
        TZRKBitmapEffectObject inv;
        inv.SetInvert(true);
        TBitmap t;
        t.SetPixelFormat(TPixelFormat::pf24bit);
        t.SetSize(4, 3);
        // Only columns 2..3 of the target rectangle are inverted; columns 0..1 are a plain copy.
        inv.DrawCutRect(src.get(), {0, 0, 4, 3}, &t, {2, 0, 4, 3});
        EXPECT_EQ(Get(t, 1, 1), Get(*src, 1, 1));
        EXPECT_EQ(Get(t, 3, 2), Inverted(Get(*src, 3, 2)));
    }
}

TEST(AlphaObject, ControlBlendBlendsAnAreaAndCopiesItOut) {
    auto back = Picture(4, 4);
    TZRKAlphaObject a;
    a.FillObject()->SetStyle(FS::sfBrush);
    a.FillObject()->Brush()->SetColor(clBlack);
    a.SetStrength(0.5f);
    TBitmap out;
    out.SetPixelFormat(TPixelFormat::pf24bit);
    out.SetSize(3, 3);
    // Strength 0.5 over a black fill halves each channel, so (20, 20, 100) becomes (10, 10, 50).
    a.ControlBlend(back.get(), {1, 1, 3, 3}, {1, 1, 3, 3}, out.Canvas(), {0, 0, 2, 2});
    // Pixel (2, 2) of the back, (20, 20, 100), half over black.
    EXPECT_EQ(Get(out, 2, 2), (Px{10, 10, 50}));
}
