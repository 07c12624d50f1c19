// SPDX-License-Identifier: MIT
// One strip of equally sized images: the images side by side from the left of a 32-bit
// strip bitmap (image k at x = k * Width), and, when masked, a monochrome mask strip of the
// same layout (1, white, marks a transparent pixel; such pixels are black in the image strip,
// so "mask AND, then image OR" draws an image).  The strip grows by AllocBy images at a time
// and never beyond 32,768 pixels ("Too many images").
#pragma once

#include "images/ZRKListItem.h"
#include "platform/graphics/Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zrk {

class TBitmap;
class TCanvas;

enum class TZRKDrawingStyle : Byte { dsFocus, dsSelected, dsNormal, dsTransparent };
enum class TZRKImageType : Byte { itImage, itMask };

struct TZRKImageInfo {
    Word X = 0;          // x offset in the strip
    bool Masked = false; // added with a mask
};

inline constexpr int MaxStripPixels = 32768;

class TZRKImageListItem : public TZRKListItem {
    ZRK_CLASS(TZRKImageListItem)
public:
    explicit TZRKImageListItem(TComponent* owner);
    ~TZRKImageListItem() override;
    // An empty strip for images of that size; sizes of 0 or less raise "Invalid image size".
    static std::unique_ptr<TZRKImageListItem> CreateSize(int width, int height, TComponent* owner = nullptr);

    int AllocBy() const noexcept { return FAllocBy; }
    void SetAllocBy(int v);
    // A positive, different size clears the strip.
    int Width() const noexcept { return FWidth; }
    void SetWidth(int v);
    int Height() const noexcept { return FHeight; }
    void SetHeight(int v);
    bool Masked() const noexcept { return FMasked; }
    void SetMasked(bool v);
    int Count() const noexcept { return int(FInfo.size()); }
    const std::vector<TZRKImageInfo>& Info() const noexcept { return FInfo; }
    TColor BKColor() const noexcept { return FBKColor; }
    void SetBKColor(TColor v);
    TColor BlendColor() const noexcept { return FBlendColor; }
    void SetBlendColor(TColor v);
    TZRKDrawingStyle DrawingStyle() const noexcept { return FDrawingStyle; }
    void SetDrawingStyle(TZRKDrawingStyle v);
    TZRKImageType ImageType() const noexcept { return FImageType; }
    void SetImageType(TZRKImageType v);
    TZRKSavePixelFormat PixelFormat() const noexcept override { return FPixelFormat; }
    void SetPixelFormat(TZRKSavePixelFormat v) override;
    bool Empty() const override { return FInfo.empty(); }
    TBitmap* ImageBitmap() const noexcept { return FImage.get(); }
    TBitmap* MaskBitmap() const noexcept { return FMask.get(); }

    // Image must be Height high and a whole multiple of Width wide (one image per Width
    // columns), else "Invalid image size"; none adds one empty image.  mask: 1 = transparent
    // (none: all opaque).  AddMasked makes pixels of maskColor transparent (clDefault: the
    // image's bottom-left pixel).  Both return the index of the first image added.
    int Add(TBitmap* image, TBitmap* mask);
    int AddMasked(TBitmap* image, TColor maskColor);
    void AddImages(TZRKImageListItem* source);
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void InsertMasked(int index, TBitmap* image, TColor maskColor);
    void InsertImages(int index, TZRKImageListItem* source);
    // Replaces the image at index by the first image of image.
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void ReplaceMasked(int index, TBitmap* image, TColor maskColor);
    void Delete(int index);
    void Move(int oldIndex, int newIndex);
    void Clear();

    // image / mask become Width x Height copies; nothing for an index outside the strip.
    void GetBitmap(int index, TBitmap* image);
    void GetMaskBitmap(int index, TBitmap* mask);
    TBitmap* GetImageBitmap() const noexcept { return FImage.get(); }
    TBitmap* GetImageMaskBitmap() const noexcept { return FMask.get(); }
    TRect GetImageRect(int index) const;
    bool ValidIndex(int index) const noexcept { return index >= 0 && index < Count(); }

    // The bitmap file cut into count images; raises "Cannot open file NAME" when it cannot be
    // read or its width is not a multiple of count.
    void LoadFromBitmap(const String& fileName, int count, bool masked);
    // A container file of one strip.
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);

    void Draw(TCanvas* canvas, int x, int y, int index);
    TRect DrawExt(TCanvas* canvas, const TRect& target, Word flags, int index);
    void ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos, TColor transColor,
                  int index);
    // The image's bottom-left pixel; white outside the strip.
    TColor TransparentColor(int index) const;
    // White outside the strip or the image.
    TColor GetColorAtPoint(TPoint point, int index) const;

    void SaveRecord(TZRKContainerItem& rec) override;
    void LoadRecord(const TZRKContainerItem& rec) override;
    TZRKListItemClassType RecordKind() const override { return TZRKListItemClassType::icImageListItem; }

private:
    void Reset();
    void Grow(int images);
    void Put(int slot, TBitmap* image, int column, TBitmap* mask, bool useKey, TColor key);
    // Rebuilds the strip with the images of the old one in the given order (-1: empty).
    void Rearrange(const std::vector<int>& order);
    int AddFrom(TBitmap* image, TBitmap* mask, bool useKey, TColor key);
    void MaskedCopy(TCanvas* target, int x, int y, int index);

    int FAllocBy = 4;
    int FHeight = 16;
    int FUsed = 0;
    int FWidth = 16;
    TZRKSavePixelFormat FPixelFormat = TZRKSavePixelFormat::spfDefault;
    TColor FBKColor = clNone;
    TColor FBlendColor = clNone;
    TZRKDrawingStyle FDrawingStyle = TZRKDrawingStyle::dsNormal;
    std::unique_ptr<TBitmap> FImage, FMask;
    std::vector<TZRKImageInfo> FInfo;
    TZRKImageType FImageType = TZRKImageType::itImage;
    bool FMasked = false;
};

// A bitmap file of bitmap in the stored pixel format ("" for an empty bitmap).
std::string ZRKBitmapFileBytes(TBitmap* bitmap, TZRKSavePixelFormat format, bool compressed);
// Raises EZRKContainerError when bytes is not a readable bitmap file.
void ZRKLoadBitmapBytes(TBitmap* bitmap, const std::string& bytes);

} // namespace zrk
