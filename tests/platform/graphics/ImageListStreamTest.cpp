// SPDX-License-Identifier: MIT
// The form-stored image list: its published surface round trips through text and binary
// forms with every image intact, defaults stay out of the form, and an update bracket
// gathers change notices.
#include "platform/classes/FormStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/ImageList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zrk;

namespace {

constexpr int W = 5, H = 3, N = 3;

// Image k, pixel (x, y): a colour no two pixels share; the key colour clFuchsia marks the
// transparent pixels (the pixel at x == y of image 1, and the whole top row of image 2).
TColor PixelOf(int k, int x, int y) {
    if ((k == 1 && x == y) || (k == 2 && y == 0)) return clFuchsia;
    return TColor(RGB(10 + 60 * k + x, 30 * y, 200 - k));
}

std::unique_ptr<TImageList> MakeList() {
    auto il = std::make_unique<TImageList>(nullptr);
    il->SetName(u"Icons");
    il->SetWidth(W);
    il->SetHeight(H);
    il->SetBkColor(clTeal);
    il->SetBlendColor(clRed);
    il->SetDrawingStyle(TDrawingStyle::dsSelected);
    il->SetImageType(TImageType::itMask);
    il->SetAllocBy(7);
    TBitmap strip(W * N, H);
    for (int k = 0; k < N; ++k)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) strip.Canvas()->SetPixel(k * W + x, y, PixelOf(k, x, y));
    il->AddMasked(&strip, clFuchsia);
    return il;
}

std::unique_ptr<TImageList> ReadBack(const std::string& bytes) {
    std::unique_ptr<TComponent> root(ReadForm(bytes));
    auto* il = dynamic_cast<TImageList*>(root.get());
    if (il) root.release();
    return std::unique_ptr<TImageList>(il);
}

struct TCounter : TObject {
    int N = 0;
    void Hit(TObject*) { ++N; }
};

} // namespace

TEST(ImageListForm, RoundTripsPropertiesAndEveryPixel) {
    auto src = MakeList();
    for (bool text : {true, false}) {
        SCOPED_TRACE(text ? "text form" : "binary form");
        auto il = ReadBack(text ? WriteFormText(src.get()) : WriteFormBinary(src.get()));
        ASSERT_TRUE(il);
        EXPECT_EQ(il->Name(), u"Icons");
        EXPECT_EQ(il->Width(), W);
        EXPECT_EQ(il->Height(), H);
        EXPECT_EQ(il->BkColor(), clTeal);
        EXPECT_EQ(il->BlendColor(), clRed);
        EXPECT_EQ(il->DrawingStyle(), TDrawingStyle::dsSelected);
        EXPECT_EQ(il->ImageType(), TImageType::itMask);
        EXPECT_TRUE(il->Masked());
        EXPECT_EQ(il->AllocBy(), 7);
        ASSERT_EQ(il->Count(), N);
        for (int k = 0; k < N; ++k) {
            TBitmap out;
            il->GetBitmap(k, &out);
            ASSERT_EQ(out.Width(), W);
            ASSERT_EQ(out.Height(), H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Transparent pixels come out in the background colour.
                    TColor want = PixelOf(k, x, y) == clFuchsia ? clTeal : PixelOf(k, x, y);
                    EXPECT_EQ(out.Canvas()->Pixel(x, y), want) << "image " << k << " at " << x << "," << y;
                }
        }
    }
}

TEST(ImageListForm, UnmaskedListKeepsItsKeyColouredPixels) {
    auto src = MakeList();
    src->SetMasked(false);
    auto il = ReadBack(WriteFormText(src.get()));
    ASSERT_TRUE(il);
    EXPECT_FALSE(il->Masked());
    ASSERT_EQ(il->Count(), N);
    TBitmap out;
    il->GetBitmap(2, &out);
    EXPECT_EQ(out.Canvas()->Pixel(3, 0), clFuchsia);
    EXPECT_EQ(out.Canvas()->Pixel(3, 1), TColor(RGB(133, 30, 198)));
}

TEST(ImageListForm, DefaultsAreNotWritten) {
    TImageList fresh(nullptr);
    fresh.SetName(u"Plain");
    std::string text = WriteFormText(&fresh);
    EXPECT_EQ(text, "object Plain: TImageList\nend\n");
    auto changed = MakeList();
    std::string t2 = WriteFormText(changed.get());
    for (const char* line :
         {"AllocBy = 7", "BlendColor = clRed", "BkColor = clTeal", "DrawingStyle = dsSelected", "Height = 3",
          "ImageType = itMask", "Width = 5", "Bitmap = {"})
        EXPECT_NE(t2.find(line), std::string::npos) << line;
    EXPECT_EQ(t2.find("Masked"), std::string::npos);
}

TEST(ImageListForm, UpdateBracketSendsOneNoticeAtTheEnd) {
    TImageList il(nullptr);
    TChangeLink link;
    TCounter c;
    link.OnChange = TNotifyEvent(&c, &TCounter::Hit);
    il.RegisterChanges(&link);
    il.BeginUpdate();
    il.BeginUpdate();
    TBitmap img(16, 16);
    il.Add(&img, nullptr);
    il.SetBkColor(clRed);
    il.SetDrawingStyle(TDrawingStyle::dsFocus);
    il.EndUpdate();
    EXPECT_EQ(c.N, 0); // the inner bracket closing sends nothing
    EXPECT_TRUE(il.IsUpdating());
    il.EndUpdate();
    EXPECT_EQ(c.N, 1);
    EXPECT_FALSE(il.IsUpdating());
    il.BeginUpdate();
    il.EndUpdate();
    EXPECT_EQ(c.N, 1); // nothing changed, nothing sent
    il.EndUpdate();    // an unmatched close is harmless
    il.SetBlendColor(clBlue);
    EXPECT_EQ(c.N, 2);
}
