// SPDX-License-Identifier: MIT
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/CustomImageList.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zrk;

namespace {
// Counts change notices; Hit has the shape that TNotifyEvent binds to.
struct TCounter : TObject {
    int N = 0;
    void Hit(TObject*) { ++N; }
};

// A strip of n 4x4 images: image k is filled with colour k+1 and has a clFuchsia key pixel at (0,0).
std::unique_ptr<TBitmap> Strip(int n) {
    // Image k spans columns 4k to 4k + 3, so a list of width 4 splits the strip into n images in
    // order.
    auto b = std::make_unique<TBitmap>(4 * n, 4);
    for (int k = 0; k < n; ++k) {
        b->Canvas()->Brush().SetColor(TColor(k + 1));
        b->Canvas()->FillRect(Bounds(4 * k, 0, 4, 4));
        b->Canvas()->SetPixel(4 * k, 0, clFuchsia);
    }
    return b;
}
} // namespace

TEST(ImageList, AddSplitsAStripAndTracksCount) {
    TCustomImageList il(nullptr);
    il.SetWidth(4);
    il.SetHeight(4);
    auto s = Strip(3);
    // AddMasked returns the index of the first added image; the 12-pixel-wide strip yields 12 / 4
    // = 3 images.
    EXPECT_EQ(il.AddMasked(s.get(), clFuchsia), 0);
    EXPECT_EQ(il.Count(), 3);
    // Deleting shifts later images down one index, and an index past the end throws instead of
    // being ignored.
    il.Delete(1);
    EXPECT_EQ(il.Count(), 2);
    EXPECT_THROW(il.Delete(5), EInvalidOperation);
    TBitmap out;
    il.GetBitmap(1, &out);
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Canvas()->Pixel(2, 2), TColor(3)); // the third image moved to index 1
    il.Clear();
    EXPECT_EQ(il.Count(), 0);
}

TEST(ImageList, MaskedPixelsComeOutInBkColourAndAreSkippedWhenDrawn) {
    TCustomImageList il(nullptr);
    il.SetWidth(4);
    il.SetHeight(4);
    auto s = Strip(1);
    il.AddMasked(s.get(), clFuchsia);
    il.SetBkColor(clLime);
    TBitmap out;
    il.GetBitmap(0, &out);
    EXPECT_EQ(out.Canvas()->Pixel(0, 0), clLime);
    EXPECT_EQ(out.Canvas()->Pixel(1, 0), TColor(1));
    // With clNone as the background, Draw skips masked pixels and leaves the destination's navy in
    // place.
    il.SetBkColor(clNone);
    TBitmap dst(4, 4);
    dst.Canvas()->Brush().SetColor(clNavy);
    dst.Canvas()->FillRect(Rect(0, 0, 4, 4));
    il.Draw(dst.Canvas(), 0, 0, 0);
    EXPECT_EQ(dst.Canvas()->Pixel(0, 0), clNavy);
    EXPECT_EQ(dst.Canvas()->Pixel(3, 3), TColor(1));
}

TEST(ImageList, DisabledDrawIsEmbossed) {
    TCustomImageList il(nullptr);
    il.SetWidth(4);
    il.SetHeight(4);
    auto s = Strip(1);
    il.AddMasked(s.get(), clFuchsia);
    TBitmap dst(6, 6);
    // Drawing with the last argument false embosses: image pixels come out in the shadow colour,
    // plus a copy offset one pixel right and down in the highlight colour. So (4, 4), outside the
    // 4x4 image, is reached only by the offset copy.
    il.Draw(dst.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(dst.Canvas()->Pixel(1, 1), TColor(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(dst.Canvas()->Pixel(4, 4),
              TColor(ColorToRGB(clBtnHighlight))); // only the offset copy reaches here
    EXPECT_EQ(dst.Canvas()->Pixel(0, 0), clWhite); // the transparent pixel
}

TEST(ImageList, ChangeLinksHearChangesAndDestruction) {
    auto il = std::make_unique<TCustomImageList>(nullptr);
    TChangeLink link;
    TCounter c;
    link.OnChange = TNotifyEvent(&c, &TCounter::Hit);
    il->RegisterChanges(&link);
    EXPECT_EQ(link.Sender(), il.get());
    auto s = Strip(1);
    il->SetWidth(4);
    il->Add(s.get(), nullptr);
    // SetWidth and Add each send one notice, giving two.
    EXPECT_EQ(c.N, 2);
    il.reset();
    EXPECT_EQ(link.Sender(), nullptr);
    {
        TCustomImageList other(nullptr);
        auto l2 = std::make_unique<TChangeLink>();
        other.RegisterChanges(l2.get());
        // A link destroyed before its list must leave the list able to change without touching the
        // link, which the Clear below exercises.
        l2.reset(); // unregisters itself
        other.Clear();
    }
}

TEST(ImageList, StreamsItsImages) {
    TCustomImageList a(nullptr), b(nullptr);
    a.SetWidth(4);
    a.SetHeight(4);
    auto s = Strip(2);
    a.AddMasked(s.get(), clFuchsia);
    a.SetBkColor(clTeal);
    TMemoryStream m;
    a.WriteImages(m);
    m.SetPosition(0);
    b.ReadImages(m);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.BkColor(), clTeal);
    TBitmap out;
    b.GetBitmap(1, &out);
    EXPECT_EQ(out.Canvas()->Pixel(0, 0), clTeal);
    EXPECT_EQ(out.Canvas()->Pixel(2, 2), TColor(2));
    std::string bytes(m.Bytes());
    // Half the written stream is cut off; reading it throws, and the two images already in b stay.
    bytes.resize(bytes.size() / 2);
    TMemoryStream cut(bytes);
    EXPECT_THROW(b.ReadImages(cut), EInvalidGraphic);
    EXPECT_EQ(b.Count(), 2);
}
