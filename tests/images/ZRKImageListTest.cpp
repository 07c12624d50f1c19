// SPDX-License-Identifier: MIT
// The family's image lists: strip editing and growth, drawing styles, container files, forms
// and the image access routines answering through the lists.
#include "images/ZRKImageList.h"
#include "../platform/graphics/Surface.h"
#include "ContainerTestUtil.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/FormStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace zrk;
using zrk::test::Rows;
using zrk::test::TSurface;

namespace {

// Colour references in the 0x00BBGGRR order that RGB builds, so kRed has red in its low byte.
constexpr TColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// A w x h picture whose pixel (x, y) is RGB(seed, x * 16 + y, 7).
std::unique_ptr<TBitmap> Pattern(int w, int h, int seed) {
    // For the sizes used here, the green value x * 16 + y stays below 256; the largest is 4 * 16 +
    // 2 = 66 for a 5 x 3 picture.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->Image()->SetColor(x, y, BgraFromRef(RGB(seed, x * 16 + y, 7)));
    return b;
}

std::unique_ptr<TBitmap> Solid(int w, int h, TColorRef c) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf32bit);
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->Image()->SetColor(x, y, BgraFromRef(c));
    return b;
}

// Seeds of the pattern images in a strip, read back through the access routine.
std::vector<int> Seeds(TCustomImageList* list, int listIndex, int w, int h) {
    std::vector<int> seeds;
    // Stops at the first index that ListImageExists rejects, so the number of images comes from
    // the list itself.
    for (int k = 0; ListImageExists(list, listIndex, k); ++k) {
        TBitmap b;
        CopyListImage(list, listIndex, k, &b);
        EXPECT_EQ(b.Width(), w);
        EXPECT_EQ(b.Height(), h);
        // The low byte (red) of pixel (0, 0) gives the seed. Every other pixel is then checked
        // against the same pattern, which catches an image shifted within the strip.
        const int seed = int(RefFromBgra(b.Image()->GetColor(0, 0)) & 0xFF);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(RefFromBgra(b.Image()->GetColor(x, y)) & 0xFFFFFF, RGB(seed, x * 16 + y, 7))
                    << "image " << k << " at " << x << "," << y;
        seeds.push_back(seed);
    }
    return seeds;
}

// Same as the container test's temp file, but with a "zrkil_" prefix.
struct TTempFile {
    std::string Path;
    explicit TTempFile(const char* name)
        : Path((std::filesystem::temp_directory_path() / (std::string("zrkil_") + name)).string()) {}
    ~TTempFile() { std::filesystem::remove(Path); }
    String Name() const { return String(Path.begin(), Path.end()); }
};

} // namespace

// Deletes and moves images in one strip, adds a second, masked strip with a key colour, and checks
// that both survive a file round trip.
TEST(ZRKImageList, StripEditsSurviveAFile) {
    TZRKImageList list(nullptr);
    auto* strip = static_cast<TZRKImageListItem*>(list.Contents(list.Add(nullptr)));
    strip->SetWidth(5);
    strip->SetHeight(3);
    for (int seed : {10, 20, 30, 40, 50}) strip->Add(Pattern(5, 3, seed).get(), nullptr);
    strip->Delete(1);  // 10 30 40 50
    strip->Move(0, 3); // 30 40 50 10
    auto* masked = static_cast<TZRKImageListItem*>(list.Contents(list.Add(nullptr)));
    masked->SetWidth(2);
    masked->SetHeight(2);
    masked->SetMasked(true);
    masked->SetDescription(u"masked");
    masked->AddMasked(Pattern(2, 2, 90).get(), TColor(RGB(90, 16 * 1 + 1, 7))); // (1,1) transparent

    TTempFile file("strips.zil");
    list.SaveToFile(file.Name());
    TZRKImageList back(nullptr);
    back.LoadFromFile(file.Name());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(Seeds(&back, 0, 5, 3), (std::vector<int>{30, 40, 50, 10}));
    TZRKImageListItem* m = back.ContentsByName(u"masked");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Masked());
    TBitmap mask;
    m->GetMaskBitmap(0, &mask);
    // In the mask read back, the keyed pixel is white (transparent) and the other pixels are
    // black.
    EXPECT_EQ(mask.Image()->GetColor(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(mask.Image()->GetColor(0, 1) & 0xFFFFFF, 0u);
}

TEST(ZRKImageList, InsertAndReplaceKeepImagesInStep) {
    TZRKImageList list(nullptr);
    auto* strip = static_cast<TZRKImageListItem*>(list.Contents(list.Add(nullptr)));
    strip->SetWidth(2);
    strip->SetHeight(2);
    for (int seed : {1, 2, 3}) strip->Add(Pattern(2, 2, seed).get(), nullptr);
    auto pair = Pattern(4, 2, 0);                           // two images of seed 0 in one bitmap
    strip->Insert(1, Pattern(2, 2, 9).get(), nullptr);      // 1 9 2 3
    strip->Replace(3, Pattern(2, 2, 8).get(), nullptr);     // 1 9 2 8
    strip->InsertMasked(0, Pattern(2, 2, 7).get(), clNone); // 7 1 9 2 8
    EXPECT_EQ(Seeds(&list, 0, 2, 2), (std::vector<int>{7, 1, 9, 2, 8}));
    // Images sit side by side, so image 4 of width 2 starts at x = 4 * 2 = 8.
    EXPECT_EQ(strip->GetImageRect(4), Bounds(8, 0, 2, 2));
    // Index 5 is past the five images; it gives an empty rectangle instead of throwing.
    EXPECT_EQ(strip->GetImageRect(5), TRect{});
    // Inserting at index 6, past the end of five images, throws.
    EXPECT_THROW(strip->Insert(6, pair.get(), nullptr), EInvalidGraphicOperation);
}

// The strip bitmap grows AllocBy images at a time. With 16-pixel images and AllocBy 4, each step
// adds 64 pixels: the 5th image grows the width to 128 and the 9th to 192.
TEST(ZRKImageList, StripGrowsByAllocByImages) {
    auto strip = TZRKImageListItem::CreateSize(16, 16);
    ASSERT_EQ(strip->AllocBy(), 4);
    // images added -> strip width: 64, 128, 192 ... pixels.
    const std::pair<int, int> table[] = {{1, 64}, {4, 64}, {5, 128}, {8, 128}, {9, 192}};
    int added = 0;
    auto image = Solid(16, 16, kRed);
    for (auto [count, width] : table) {
        while (added < count) strip->Add(image.get(), nullptr), ++added;
        EXPECT_EQ(strip->ImageBitmap()->Width(), width) << count << " images";
    }
    // After AllocBy drops to 1, the 10th image still fits in the 12 slots already allocated, so
    // the width stays 192.
    strip->SetAllocBy(1);
    strip->Add(image.get(), nullptr);
    EXPECT_EQ(strip->ImageBitmap()->Width(), 192); // room left from the last step
}

// A bitmap 16 * 2048 pixels wide adds 2048 images in one call, which returns 0, the index of the
// first. One more image throws, and the count stays the same.
TEST(ZRKImageList, The2049thImageIsTooMany) {
    auto strip = TZRKImageListItem::CreateSize(16, 16);
    auto wide = Solid(16 * 2048, 16, kGreen);
    EXPECT_EQ(strip->Add(wide.get(), nullptr), 0);
    EXPECT_EQ(strip->Count(), 2048);
    auto one = Solid(16, 16, kRed);
    try {
        strip->Add(one.get(), nullptr);
        FAIL() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), u"Too many images");
    }
    EXPECT_EQ(strip->Count(), 2048);
}

// A width of 6 is not a multiple of the 4-pixel image width, and a height of 3 differs from 4, so
// both are refused; a zero size is refused when the strip is created.
TEST(ZRKImageList, ImagesOfTheWrongSizeAreRefused) {
    auto strip = TZRKImageListItem::CreateSize(4, 4);
    for (auto [w, h] : {std::pair{6, 4}, std::pair{4, 3}}) {
        try {
            strip->Add(Solid(w, h, kRed).get(), nullptr);
            FAIL() << w << "x" << h;
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), u"Invalid image size");
        }
    }
    EXPECT_THROW(TZRKImageListItem::CreateSize(0, 4), EInvalidGraphicOperation);
}

// Draws the same masked image under each style onto a blue surface. The legend turns each pixel
// into a letter, so each expected value is a picture of the 4 x 4 result.
TEST(ZRKImageList, DrawingStyles) {
    // A red 4 x 4 image whose last column is transparent, drawn over blue.
    const std::map<TColorRef, char> legend{{kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kWhite, 'W'}};
    struct Case {
        TZRKDrawingStyle Style;
        TColor Bk;
        std::string Expected;
    } cases[] = {
        {TZRKDrawingStyle::dsTransparent, TColor(kGreen), Rows({"RRRB", "RRRB", "RRRB", "RRRB"})},
        {TZRKDrawingStyle::dsNormal, clNone, Rows({"RRRB", "RRRB", "RRRB", "RRRB"})},
        {TZRKDrawingStyle::dsNormal, TColor(kGreen), Rows({"RRRG", "RRRG", "RRRG", "RRRG"})},
        // x and y of different parity take the blend colour.
        {TZRKDrawingStyle::dsSelected, TColor(kGreen), Rows({"RWRW", "WRWG", "RWRW", "WRWG"})},
        // x or y even takes the blend colour.
        {TZRKDrawingStyle::dsFocus, TColor(kGreen), Rows({"WWWW", "WRWG", "WWWW", "WRWG"})},
    };
    auto strip = TZRKImageListItem::CreateSize(4, 4);
    strip->SetMasked(true);
    auto mask = std::make_unique<TBitmap>();
    mask->SetPixelFormat(TPixelFormat::pf1bit);
    mask->SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) mask->Image()->SetColor(x, y, x == 3 ? 0xFFFFFF : 0);
    strip->Add(Solid(4, 4, kRed).get(), mask.get());
    // White is the colour that the selected and focus styles mix in, as the expected pictures
    // show. With dsNormal, a background colour other than clNone fills the transparent column.
    strip->SetBlendColor(TColor(kWhite));
    for (const Case& c : cases) {
        strip->SetDrawingStyle(c.Style);
        strip->SetBKColor(c.Bk);
        TSurface s(4, 4, kBlue);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        strip->Draw(&canvas, 0, 0, 0);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), c.Expected) << int(c.Style);
    }
}

// Two strips of 3 and 5 images of 2 x 2 pixels. Each seed is 100 + 10 * n + k, so image 4 of strip
// 1 has seed 100 + 50 + 4 = 154.
TEST(ZRKImageList, AccessRoutinesAnswerThroughTheList) {
    TZRKImageList list(nullptr);
    for (int n : {3, 5}) {
        auto* strip = static_cast<TZRKImageListItem*>(list.Contents(list.Add(nullptr)));
        strip->SetWidth(2);
        strip->SetHeight(2);
        for (int k = 0; k < n; ++k) strip->Add(Pattern(2, 2, 100 + 10 * n + k).get(), nullptr);
    }
    EXPECT_TRUE(ListImageExists(&list, 1, 4));
    EXPECT_FALSE(ListImageExists(&list, 1, 5));
    EXPECT_FALSE(ListImageExists(&list, 2, 0));
    // List index -1 asks for the number of strips (2); a strip index asks for that strip's image
    // count.
    EXPECT_EQ(ListImageCount(&list, -1), 2);
    EXPECT_EQ(ListImageCount(&list, 0), 3);
    TBitmap b;
    CopyListImage(&list, 1, 4, &b);
    ASSERT_EQ(b.Width(), 2);
    // Pixel (1, 0) of the pattern has green 1 * 16 + 0 = 16.
    EXPECT_EQ(RefFromBgra(b.Image()->GetColor(1, 0)) & 0xFFFFFF, RGB(154, 16, 7));
    EXPECT_EQ(ListImageTransparentColor(&list, 1, 4), TColor(RGB(154, 1, 7))); // bottom-left pixel
    // A strip that does not exist answers with white.
    EXPECT_EQ(ListImageTransparentColor(&list, 2, 0), TColor(0xFFFFFF));
}

// A masked strip built with green as its key. DrawListImage shows blue through the keyed pixels of
// each image, and draws nothing for an index past the end.
TEST(ZRKImageList, DrawListImageDrawsAMaskedStripThroughItsMask) {
    TZRKImageList list(nullptr);
    auto* strip = static_cast<TZRKImageListItem*>(list.Contents(list.Add(nullptr)));
    strip->SetWidth(2);
    strip->SetHeight(2);
    strip->SetMasked(true);
    auto image = Solid(4, 2, kRed);
    // In the 4 x 2 bitmap, columns 0-1 are image 0 and columns 2-3 are image 1. Image 0 therefore
    // loses its right column and image 1 its bottom-left pixel.
    image->Image()->SetColor(1, 0, BgraFromRef(kGreen)); // the key colour of the first image
    image->Image()->SetColor(1, 1, BgraFromRef(kGreen));
    image->Image()->SetColor(2, 1, BgraFromRef(kGreen)); // and one of the second image
    strip->AddMasked(image.get(), TColor(kGreen));
    const std::map<TColorRef, char> legend{{kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}};
    for (auto [index, expected] : {std::pair{0, Rows({"RB", "RB"})}, std::pair{1, Rows({"RR", "BR"})}}) {
        TSurface s(2, 2, kBlue);
        TCanvas canvas;
        canvas.SetHandle(s.Dc);
        DrawListImage(canvas, {0, 0, 2, 2}, 0, 0, clNone, &list, 0, index);
        canvas.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), expected) << index;
    }
    TSurface s(2, 2, kBlue);
    TCanvas canvas;
    canvas.SetHandle(s.Dc);
    DrawListImage(canvas, {0, 0, 2, 2}, 0, 0, clNone, &list, 0, 2); // no such image
    canvas.SetHandle(nullptr);
    EXPECT_EQ(s.Picture(legend), Rows({"BB", "BB"}));
}

// SetIndex checks its range and puts the bad index in the message. Deleting the selected item
// leaves no current item, and a negative index gives null.
TEST(ZRKImageList, IndexOutsideTheListIsNoItem) {
    TZRKImageList list(nullptr);
    list.Add(nullptr);
    list.Add(nullptr);
    list.SetIndex(1);
    EXPECT_EQ(list.Item(), list.Contents(1));
    try {
        list.SetIndex(2);
        FAIL() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (2)");
    }
    list.Delete(1);
    EXPECT_EQ(list.Item(), nullptr);
    EXPECT_EQ(list.Contents(-1), nullptr);
}

TEST(ZRKImageList, StripBitmapSmallerThanItsImagesIsRefused) {
    TZRKContainerFile file(TZRKListItemClassType::icImageList);
    TZRKContainerItem rec;
    rec.Width = 4;
    rec.Height = 4;
    // A hand-made record for three 4 x 4 images whose bitmap is 8 pixels wide, while three images
    // need 12.
    rec.Count = 3;                                   // needs 12 x 4
    rec.Image = containertest::MakeBmp(8, 4, 24, 1); // holds two images
    file.Items.push_back(rec);
    TTempFile f("short.zil");
    file.SaveToFile(f.Name());
    TZRKImageList list(nullptr);
    list.Add(nullptr);
    try {
        list.LoadFromFile(f.Name());
        FAIL() << "no error";
    } catch (const EZRKContainerError& e) {
        // rfind with a start of 0 checks only the start of the message, which names the file and
        // the failing item.
        EXPECT_EQ(e.Message().rfind(u"Cannot open file " + f.Name() + u": Item 0:", 0), 0u);
    }
    // The list keeps its one earlier item after the failed load.
    EXPECT_EQ(list.Count(), 1); // unchanged
}

// A bitmap-list file is refused by an image list but reads back into a bitmap list, where point
// (2, 1) of the solid red bitmap is red.
TEST(ZRKImageList, BitmapListFileLoadedIntoAnImageListFails) {
    TZRKBitmapList bitmaps(nullptr);
    static_cast<TZRKBitmapListItem*>(bitmaps.Contents(bitmaps.Add(nullptr)))
        ->SetBitmap(Solid(3, 2, kRed).get());
    TTempFile f("bitmaps.zbl");
    bitmaps.SaveToFile(f.Name());
    TZRKImageList list(nullptr);
    EXPECT_THROW(list.LoadFromFile(f.Name()), EZRKContainerError);
    TZRKBitmapList back(nullptr);
    back.LoadFromFile(f.Name());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(ListImageWidth(&back, 0), 3);
    EXPECT_EQ(back.GetColorAtPoint({2, 1}, 0, 0), TColor(kRed));
}

// With the default source, an item without a bitmap reports a width of 0. With sdPath, the file
// for ident 3 is read from the folder of the file-name stem, giving a 5 x 4 picture.
TEST(ZRKImageList, EmptyBitmapsAreReadFromTheListsFolderWhenAskedFor) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zrkil_source";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "pic3.bmp";
    std::ofstream(file, std::ios::binary) << containertest::MakeBmp(5, 4, 24, 2);
    TZRKBitmapList list(nullptr);
    auto* item = list.Contents(list.Add(nullptr));
    item->SetIdent(3);
    EXPECT_EQ(list.Dimensions(0, 0), 0); // sdComponent keeps the empty bitmap
    list.SetSource(TZRKContainerSource::sdPath);
    const std::string stem = (dir / "pictures").string();
    list.SetFileName(String(stem.begin(), stem.end()));
    // The last argument picks the dimension: 0 gives the width and 1 gives the height.
    EXPECT_EQ(list.Dimensions(0, 0), 5);
    EXPECT_EQ(list.Dimensions(0, 1), 4);
    list.SetSource(TZRKContainerSource::sdLibResource); // drops the data, and has none to give
    EXPECT_FALSE(list.IsValidItem(0, 0));
    std::filesystem::remove_all(dir);
}

// With ppFixed and sdFile, a file name containing "..", "/" or "\" throws. With sdPath, the folder
// part of the stem is kept in front of the item name.
TEST(ZRKImageList, FileNamePartsWithSeparatorsAreRefused) {
    TZRKBitmapList list(nullptr);
    list.SetFilePrefix(TZRKPathPrefix::ppFixed);
    list.SetSource(TZRKContainerSource::sdFile);
    list.SetFileName(u"pictures");
    EXPECT_EQ(list.ItemFileName(12), u"pic12.bmp");
    for (const char16_t* name : {u"../x", u"a/b", u"a\\b"}) {
        list.SetFileName(name);
        EXPECT_THROW(list.ItemFileName(1), EZRKContainerError) << std::string(name, name + 4).c_str();
    }
    list.SetSource(TZRKContainerSource::sdPath);
    list.SetFileName(u"/data/img/pictures");
    EXPECT_EQ(list.ItemFileName(7), u"/data/img/pic7.bmp");
}

// An image list with one filled strip and one empty strip goes through a text form. No "Bitmap"
// property is written, yet the images, the descriptions, the owner and Left all come back.
TEST(ZRKImageList, ItemsTravelThroughAForm) {
    TComponent root(nullptr);
    root.SetName(u"Root");
    auto* list = new TZRKImageList(&root);
    list->SetName(u"Images");
    list->SetLeft(12);
    auto* strip = static_cast<TZRKImageListItem*>(list->Contents(list->Add(nullptr)));
    strip->SetWidth(3);
    strip->SetHeight(2);
    strip->SetDescription(u"arrows");
    for (int seed : {1, 2}) strip->Add(Pattern(3, 2, seed).get(), nullptr);
    list->Add(nullptr);
    static_cast<TZRKImageListItem*>(list->Contents(1))->SetDescription(u"empty");

    const std::string form = WriteFormText(&root);
    EXPECT_EQ(form.find("Bitmap"), std::string::npos) << form;
    TComponent back(nullptr);
    ReadForm(form, &back);
    auto* read = dynamic_cast<TZRKImageList*>(back.FindComponent(u"Images"));
    ASSERT_NE(read, nullptr) << form;
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->Contents(0)->Description(), u"arrows");
    EXPECT_EQ(read->Contents(1)->Description(), u"empty");
    EXPECT_EQ(read->Contents(0)->Owner(), read);
    EXPECT_EQ(read->Left(), 12);
    EXPECT_EQ(Seeds(read, 0, 3, 2), (std::vector<int>{1, 2}));
}
