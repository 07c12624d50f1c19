// SPDX-License-Identifier: MIT
// A masked strip of equally sized images whose slots are handed out and given back: a freed
// slot keeps its pixels until it is reused, so the strip only grows.  Images sit side by side
// from the left (slot k at x = k * Width); the mask strip has the same layout, 1 (white)
// marking transparent pixels, and masked pixels of the image strip are black so that
// "mask AND, then image OR" draws it.
#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Gdi.h"

#include <memory>
#include <vector>

namespace zrk {

class TBitmap;

class TZRKXGlyphList : public TObject {
public:
    // Raises EInvalidGraphic "Invalid image size" unless both sizes are positive.
    TZRKXGlyphList(int width, int height);
    ~TZRKXGlyphList() override;
    TZRKXGlyphList(const TZRKXGlyphList&) = delete;
    TZRKXGlyphList& operator=(const TZRKXGlyphList&) = delete;

    int Width() const noexcept { return FWidth; }
    int Height() const noexcept { return FHeight; }
    int Count() const noexcept { return FCount; } // slots in use
    int SlotCount() const noexcept { return int(FUsed.size()); }
    bool InUse(int index) const noexcept;

    // Both take the first free slot, copy the top-left Width x Height of image into it and
    // return the slot.  mask: 1 = transparent (none: all opaque); with AddMasked the pixels of
    // maskColor are transparent.  Parts of the slot the image does not cover are transparent.
    int Add(TBitmap* image, TBitmap* mask);
    int AddMasked(TBitmap* image, TColor maskColor);
    // Gives a slot back; its pixels stay until the slot is reused.  Unused slots are ignored.
    void Delete(int index);

    TRect ImageRect(int index) const noexcept;
    TBitmap* ImageBitmap() noexcept { return FImage.get(); }
    TBitmap* MaskBitmap() noexcept { return FMask.get(); }
    // The image's bottom-left pixel; white for a slot outside the strip.
    TColor TransparentColor(int index) const;

private:
    int TakeSlot();
    void Put(int slot, TBitmap* image, TBitmap* mask, bool useKey, TColor key);
    int FWidth, FHeight;
    int FCount = 0;
    std::vector<bool> FUsed;
    std::unique_ptr<TBitmap> FImage, FMask;
};

} // namespace zrk
