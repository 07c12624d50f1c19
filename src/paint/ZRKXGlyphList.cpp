// SPDX-License-Identifier: MIT
#include "paint/ZRKXGlyphList.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GdiObjects.h"

namespace zrk {

namespace {
// The image and mask grow four slots at a time.
constexpr int kAllocBy = 4; // slots the strip grows by
}

// Validates the size before allocating. The image is 32-bit and the mask 1-bit.
TZRKXGlyphList::TZRKXGlyphList(int width, int height) : FWidth(width), FHeight(height) {
    if (width <= 0 || height <= 0) throw EInvalidGraphic(u"Invalid image size");
    FImage = std::make_unique<TBitmap>();
    FImage->SetPixelFormat(TPixelFormat::pf32bit);
    FMask = std::make_unique<TBitmap>();
    FMask->SetPixelFormat(TPixelFormat::pf1bit);
}

TZRKXGlyphList::~TZRKXGlyphList() = default;

bool TZRKXGlyphList::InUse(int index) const noexcept {
    return index >= 0 && index < SlotCount() && FUsed[size_t(index)];
}

// Reuses the first free slot. With used flags [true, false, true] it returns 1; only when all
// slots are used does it append one.
int TZRKXGlyphList::TakeSlot() {
    int slot = 0;
    while (slot < SlotCount() && FUsed[size_t(slot)]) ++slot;
    if (slot == SlotCount()) {
        FUsed.push_back(false);
        if (FImage->Width() < SlotCount() * FWidth) {
            // Widening keeps the pixels of the slots already there.
            int w = (SlotCount() + kAllocBy - 1) / kAllocBy * kAllocBy * FWidth;
            FImage->SetSize(w, FHeight);
            FMask->SetSize(w, FHeight);
        }
    }
    FUsed[size_t(slot)] = true;
    ++FCount;
    return slot;
}

void TZRKXGlyphList::Put(int slot, TBitmap* image, TBitmap* mask, bool useKey, TColor key) {
    TGdiBitmap* dst = FImage->Image();
    TGdiBitmap* dm = FMask->Image();
    const TGdiBitmap* src = image ? image->Image() : nullptr;
    const TGdiBitmap* sm = mask && !useKey ? mask->Image() : nullptr;
    // Alpha is dropped from both sides so the key compares colour only.
    std::uint32_t keyBgra = BgraFromRef(ColorToRGB(key)) & 0xFFFFFF;
    int x0 = slot * FWidth;
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            bool transparent = true;
            std::uint32_t c = 0;
            // Pixels beyond the source image keep transparent = true and c = 0.
            if (src && x < src->Width && y < src->Height) {
                c = src->GetColor(x, y) & 0xFFFFFF;
                if (useKey)
                    transparent = c == keyBgra;
                else
                    transparent =
                        sm && x < sm->Width && y < sm->Height && (sm->GetColor(x, y) & 0xFFFFFF) != 0;
            }
            // Transparent pixels are written black in the image and 1 in the mask, which is what
            // drawing with the mask first and the image second relies on.
            dst->SetColor(x0 + x, y, transparent ? 0 : c);
            dm->SetNative(x0 + x, y, transparent ? 1 : 0);
        }
}

int TZRKXGlyphList::Add(TBitmap* image, TBitmap* mask) {
    int slot = TakeSlot();
    Put(slot, image, mask, false, clNone);
    return slot;
}

int TZRKXGlyphList::AddMasked(TBitmap* image, TColor maskColor) {
    int slot = TakeSlot();
    // With clNone there is no key and no mask, so every covered pixel is opaque.
    Put(slot, image, nullptr, maskColor != clNone, maskColor);
    return slot;
}

// Leaves the pixels and the strip width as they are; only the flag and Count change.
void TZRKXGlyphList::Delete(int index) {
    if (!InUse(index)) return;
    FUsed[size_t(index)] = false;
    --FCount;
}

TRect TZRKXGlyphList::ImageRect(int index) const noexcept {
    return Bounds(index * FWidth, 0, FWidth, FHeight);
}

TColor TZRKXGlyphList::TransparentColor(int index) const {
    if (index < 0 || index >= SlotCount()) return clWhite;
    // A pixel that was transparent when put was stored as 0, so such a slot returns black rather
    // than its original key.
    return TColor(RefFromBgra(FImage->Image()->GetColor(index * FWidth, FHeight - 1)));
}

} // namespace zrk
