// SPDX-License-Identifier: MIT
// The image access routines over no list, the class library's plain list and a pack list
// (a small stand-in answering the access protocol).
#include "../platform/graphics/Surface.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::TSurface;

namespace {

struct Canvas {
    TSurface S;
    TCanvas C;
    Canvas(int w, int h) : S(w, h) { C.SetHandle(S.Dc); }
    ~Canvas() { C.SetHandle(nullptr); }
};

// Each index gets its own red channel, 40 (i + 1), so a pixel shows which image was drawn.
TColorRef Shade(int i) {
    return RGB(40 * (i + 1), 7, 9);
}

// Builds a 32-bit bitmap of the given size, filled with one colour.
std::unique_ptr<TBitmap> Solid(int w, int h, TColorRef c) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(w, h);
    b->Canvas()->Brush().SetColor(TColor(c));
    b->Canvas()->FillRect({0, 0, w, h});
    return b;
}

// Strips of 1 x 1 images; strip s has Counts[s] images.  Calls are written to Log.
class TFakePackList : public TCustomImageList, public IZRKPackImageList {
public:
    // Strip 0 holds three images and strip 1 holds one.
    std::vector<int> Counts{3, 1};
    // Controls what IsStripList reports, so ListImageCount's two modes can both be tested.
    bool Strips = true;
    // Records GetBitmapItem and ClipDraw calls in the order they arrive.
    std::string Log;
    TFakePackList() : TCustomImageList(nullptr) {}

    TCanvas* BmpCanvas(int) override { return nullptr; }
    TRect ItemRect(int, int item) override { return {item, 0, item + 1, 1}; }
    // Kind 0 answers 10 + index and kind 1 answers 20 + index, so strip 1 reports 11 by 21.
    int Dimensions(int index, int tp) override { return tp == 0 ? 10 + index : tp == 1 ? 20 + index : 0; }
    int ItemCount(int index) override { return Counts[size_t(index)]; }
    bool IsValidItem(int index, int item) override {
        return index >= 0 && index < int(Counts.size()) && item >= 0 && item < Counts[size_t(index)];
    }
    void GetBitmapItem(int index, int item, TBitmap* tb) override {
        // Sizes the bitmap (index + 1) by (item + 1), so strip 1, item 0 comes back 2 x 1.
        tb->SetSize(index + 1, item + 1);
        Log += "get " + std::to_string(index) + "," + std::to_string(item) + ";";
    }
    bool Masked(int) override { return false; }
    HPALETTE Palette(int) override { return nullptr; }
    // Puts the strip index in red and the item index in green, so the result shows which pair was
    // asked for.
    TColor TransparentColor(int index, int item) override { return TColor(RGB(index, item, 0)); }
    TColor GetColorAtPoint(TPoint, int, int) override { return clBlack; }
    void Draw(TCanvas*, int, int, int, int) override {}
    TRect DrawExt(TCanvas*, const TRect& target, Word, int, int) override { return target; }
    void ClipDraw(TCanvas*, const TRect& target, Word flags, std::uint32_t pos, TColor transColor,
                  int listIndex, int index) override {
        // Logs the target's left edge, flags, position, transparent colour, list index and image
        // index.
        Log += "draw " + std::to_string(target.Left) + "," + std::to_string(flags) + "," +
               std::to_string(pos) + "," + std::to_string(transColor) + "," + std::to_string(listIndex) +
               "," + std::to_string(index) + ";";
    }
    int Add(TPersistent*) override { return -1; }
    int PackCount() override { return int(Counts.size()); }
    bool IsStripList() const override { return Strips; }
};

} // namespace

TEST(ImageAccess, WithoutAListEverythingIsEmpty) {
    EXPECT_FALSE(ListImageExists(nullptr, 0, 0));
    auto b = Solid(3, 3, Shade(0));
    // Copying from no list leaves the bitmap as it was, still 3 wide.
    CopyListImage(nullptr, 0, 0, b.get());
    EXPECT_EQ(b->Width(), 3);
    Canvas cv(4, 4);
    // Drawing from no list paints nothing.
    DrawListImage(cv.C, {0, 0, 4, 4}, 0, 0, clNone, nullptr, 0, 0);
    EXPECT_EQ(cv.S.At(0, 0), kSentinel);
    EXPECT_EQ(ListImageTransparentColor(nullptr, 0, 0), clNone);
    EXPECT_EQ(ListImagePalette(nullptr, 0), nullptr);
    EXPECT_EQ(ListImageWidth(nullptr, 0), 0);
    EXPECT_EQ(ListImageHeight(nullptr, 0), 0);
    EXPECT_EQ(ListImageCount(nullptr, 0), 0);
}

TEST(ImageAccess, PlainListIgnoresTheListIndex) {
    TCustomImageList list(nullptr);
    list.SetWidth(2);
    list.SetHeight(3);
    // Three 2 x 3 images, shaded 0 to 2.
    for (int i = 0; i < 3; ++i) list.Add(Solid(2, 3, Shade(i)).get(), nullptr);
    // List indices -1, 0 and 7 all give the same answers; only the image index counts.
    for (int li : {-1, 0, 7}) {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(ListImageExists(&list, li, i)) << li << " " << i;
        EXPECT_FALSE(ListImageExists(&list, li, 3));
        EXPECT_FALSE(ListImageExists(&list, li, -1));
    }
    // A plain list offers no pack protocol.
    EXPECT_EQ(PackImageList(&list), nullptr);
    EXPECT_EQ(ListImageWidth(&list, 5), 2);
    EXPECT_EQ(ListImageHeight(&list, 5), 3);
    EXPECT_EQ(ListImageCount(&list, 5), 3);
    EXPECT_EQ(ListImageTransparentColor(&list, 0, 1), clNone);
    EXPECT_EQ(ListImagePalette(&list, 0), nullptr);

    TBitmap copy;
    // List index 9 is ignored: image 1 is copied, and the bitmap takes its 2-pixel width.
    CopyListImage(&list, 9, 1, &copy);
    ASSERT_EQ(copy.Width(), 2);
    EXPECT_EQ(ColorToRGB(copy.Canvas()->Pixel(1, 2)), Shade(1));
    CopyListImage(&list, 0, 1, nullptr); // no bitmap: nothing

    Canvas cv(6, 4);
    // Image 2 is drawn from the rectangle's top-left corner (1, 1) and covers x 1 to 2 and y 1 to
    // 3, so (3, 1) stays unpainted.
    DrawListImage(cv.C, {1, 1, 6, 4}, 0, 0, clNone, &list, 4, 2);
    EXPECT_EQ(cv.S.At(1, 1), Shade(2));
    EXPECT_EQ(cv.S.At(2, 3), Shade(2));
    EXPECT_EQ(cv.S.At(3, 1), kSentinel);
    Canvas none(6, 4);
    // Image indices 3 and -1 fall outside the list, so neither call paints anything.
    DrawListImage(none.C, {1, 1, 6, 4}, 0, 0, clNone, &list, 0, 3);
    DrawListImage(none.C, {1, 1, 6, 4}, 0, 0, clNone, &list, 0, -1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(none.S.At(x, y), kSentinel);
    // Clip flag and offset reach the drawing: tiles cut to (2, 1, 4, 3).
    Canvas clipped(6, 4);
    DrawListImage(clipped.C, {1, 1, 3, 3}, dbTile | dbClip, 1, clNone, &list, 0, 0);
    EXPECT_EQ(clipped.S.At(1, 1), kSentinel);
    EXPECT_EQ(clipped.S.At(3, 2), Shade(0));
    EXPECT_EQ(clipped.S.At(4, 2), kSentinel);
}

TEST(ImageAccess, PackListAnswersThroughItsProtocol) {
    TFakePackList list;
    EXPECT_EQ(PackImageList(&list), static_cast<IZRKPackImageList*>(&list));
    // Strip 0 has three images, so item 2 exists; strip 1 has only item 0, and strip 2 does not
    // exist.
    EXPECT_TRUE(ListImageExists(&list, 0, 2));
    EXPECT_FALSE(ListImageExists(&list, 1, 2));
    EXPECT_FALSE(ListImageExists(&list, 2, 0));
    TBitmap b;
    // Strip 1, item 0 comes back 2 x 1, as GetBitmapItem sizes it.
    CopyListImage(&list, 1, 0, &b);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 1);
    Canvas cv(2, 2);
    DrawListImage(cv.C, {5, 0, 9, 9}, dbCenter, 0x00020003, clRed, &list, 1, 0);
    // Drawing fetches the item first, then passes everything to ClipDraw: the target's left edge
    // 5, the flags, position 0x00020003 (logged as 131075), clRed (logged as 255), strip 1 and
    // item 0.
    EXPECT_EQ(list.Log, "get 1,0;draw 5,8,131075,255,1,0;");
    EXPECT_EQ(ListImageTransparentColor(&list, 1, 2), TColor(RGB(1, 2, 0)));
    EXPECT_EQ(ListImageWidth(&list, 1), 11);
    EXPECT_EQ(ListImageHeight(&list, 1), 21);
    // A strip list counts its strips for list -1 and a strip's images otherwise.
    EXPECT_EQ(ListImageCount(&list, -1), 2);
    EXPECT_EQ(ListImageCount(&list, 0), 3);
    list.Strips = false;
    // A list that is not a strip list answers its pack count, 2, rather than strip 0's three
    // images.
    EXPECT_EQ(ListImageCount(&list, 0), 2);
}
