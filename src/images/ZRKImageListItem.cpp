// SPDX-License-Identifier: MIT
#include "images/ZRKImageListItem.h"

#include "paint/ZRKFillUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/system/Paths.h"

namespace zrk {

namespace {

// Every failure this file raises for a bad index, size or image count goes through here as an
// EInvalidGraphicOperation carrying the given message.
[[noreturn]] void Invalid(const char16_t* what) {
    throw EInvalidGraphicOperation(what);
}

// The bitmap comes back unsized. Callers size it themselves, so one helper serves both the 32-bit
// image strip and the 1-bit mask strip.
std::unique_ptr<TBitmap> NewStrip(TPixelFormat format) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(format);
    return b;
}

// New bitmaps start white, which in a mask means transparent.
void FillBlack(TBitmap* b) {
    // An empty bitmap is skipped, so a mask of width 0 costs nothing.
    if (b->Empty()) return;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) b->Image()->SetColor(x, y, 0);
}

// Only the low 24 bits are kept, so the value compares equal to pixels read with GetColor(...) &
// 0xFFFFFF, as Put and Draw do.
std::uint32_t Bgra(TColor c) {
    return BgraFromRef(ColorToRGB(c)) & 0xFFFFFF;
}

} // namespace

ZRK_CLASS_IMPL_PUBLISHED(TZRKImageListItem, TZRKListItem, &ComponentFactory<TZRKImageListItem>) {
    // The size comes before the data, which it would clear.
    P.Prop<&TZRKImageListItem::AllocBy, &TZRKImageListItem::SetAllocBy>(u"AllocBy").Default(4);
    // Height and Width follow Masked. Their setters call Reset, which empties the strip.
    P.Prop<&TZRKImageListItem::Masked, &TZRKImageListItem::SetMasked>(u"Masked").Default(false);
    P.Prop<&TZRKImageListItem::Height, &TZRKImageListItem::SetHeight>(u"Height").Default(16);
    P.Prop<&TZRKImageListItem::Width, &TZRKImageListItem::SetWidth>(u"Width").Default(16);
}

// Reset gives a new item empty strips at the default 16 x 16 size, so Width and Height never pair
// with a missing bitmap.
TZRKImageListItem::TZRKImageListItem(TComponent* owner) : TZRKListItem(owner) {
    Reset();
}

TZRKImageListItem::~TZRKImageListItem() = default;

// The fields are set directly rather than through SetWidth/SetHeight, so no Change fires for an
// item nobody holds yet. Reset then builds the strips at the new height.
std::unique_ptr<TZRKImageListItem> TZRKImageListItem::CreateSize(int width, int height, TComponent* owner) {
    if (width <= 0 || height <= 0) Invalid(u"Invalid image size");
    auto item = std::make_unique<TZRKImageListItem>(owner);
    item->FWidth = width;
    item->FHeight = height;
    item->Reset();
    return item;
}

// Only the image strip gets a size, 0 wide and FHeight high. The mask stays unsized until Grow,
// SetMasked or Clear sizes it. FMasked and the drawing settings are kept.
void TZRKImageListItem::Reset() {
    FImage = NewStrip(TPixelFormat::pf32bit);
    FMask = NewStrip(TPixelFormat::pf1bit);
    FImage->SetSize(0, FHeight);
    FInfo.clear();
    FUsed = 0;
}

void TZRKImageListItem::SetAllocBy(int v) {
    // Values below 1 are ignored because Grow adds AllocBy * Width per step; with 0 its loop would
    // never end.
    if (v < 1 || v == FAllocBy) return;
    FAllocBy = v;
}

void TZRKImageListItem::SetWidth(int v) {
    // Any accepted width drops every image, because each slot's X offset is a multiple of the old
    // width.
    if (v <= 0 || v == FWidth) return;
    FWidth = v;
    Reset();
    Change();
}

void TZRKImageListItem::SetHeight(int v) {
    if (v <= 0 || v == FHeight) return;
    FHeight = v;
    Reset();
    Change();
}

void TZRKImageListItem::SetMasked(bool v) {
    if (v == FMasked) return;
    FMasked = v;
    // The old mask is discarded in both directions. When masking is switched on, the new mask
    // covers the whole current strip in black, so existing images stay fully opaque.
    FMask = NewStrip(TPixelFormat::pf1bit);
    if (v) {
        FMask->SetSize(FImage->Width(), FHeight);
        FillBlack(FMask.get()); // all opaque
    }
    // No image counts as added with a mask after the switch, whichever way it went.
    for (TZRKImageInfo& info : FInfo) info.Masked = false;
    Change();
}

void TZRKImageListItem::SetBKColor(TColor v) {
    if (v == FBKColor) return;
    FBKColor = v;
    Change();
}

void TZRKImageListItem::SetBlendColor(TColor v) {
    if (v == FBlendColor) return;
    FBlendColor = v;
    Change();
}

void TZRKImageListItem::SetDrawingStyle(TZRKDrawingStyle v) {
    if (v == FDrawingStyle) return;
    FDrawingStyle = v;
    Change();
}

void TZRKImageListItem::SetImageType(TZRKImageType v) {
    if (v == FImageType) return;
    FImageType = v;
    Change();
}

void TZRKImageListItem::SetPixelFormat(TZRKSavePixelFormat v) {
    FPixelFormat = v;
}

// The strip grows in steps of AllocBy images until n more images fit. Example: FUsed 32, Width 16,
// AllocBy 4, strip 32 wide, one image: need 48, so the width goes 32 -> 96.
void TZRKImageListItem::Grow(int images) {
    const Int64 need = Int64(FUsed) + Int64(images) * FWidth;
    Int64 width = FImage->Width();
    if (need <= width) return;
    while (width < need) width += Int64(FAllocBy) * FWidth;
    // The limit also keeps every X offset inside the Word stored in TZRKImageInfo.
    if (width > MaxStripPixels) Invalid(u"Too many images");
    FImage->SetSize(int(width), FHeight); // widening keeps the pixels
    if (FMasked) FMask->SetSize(int(width), FHeight);
}

// The image at column (x from column * Width) of image is written into slot, whose X offset must
// already be in FInfo. A transparent pixel becomes white in the mask and black in the image, which
// MaskedCopy relies on.
void TZRKImageListItem::Put(int slot, TBitmap* image, int column, TBitmap* mask, bool useKey, TColor key) {
    TGdiBitmap* dst = FImage->Image();
    TGdiBitmap* dm = FMasked ? FMask->Image() : nullptr;
    const TGdiBitmap* src = image && !image->Empty() ? image->Image() : nullptr;
    const TGdiBitmap* sm = mask && !mask->Empty() && !useKey ? mask->Image() : nullptr;
    const int x0 = FInfo[size_t(slot)].X, sx0 = column * FWidth;
    // With clDefault the key is the bottom-left pixel of the column being copied, so each image of
    // a multi-image source can have its own key.
    if (useKey && src && key == clDefault) key = TColor(RefFromBgra(src->GetColor(sx0, src->Height - 1)));
    const std::uint32_t keyBgra = Bgra(key);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            std::uint32_t c = 0;
            // Pixels beyond the source bitmap stay opaque black when a source exists. With no
            // source at all, the whole slot is transparent in a masked strip and black otherwise.
            bool transparent = !src; // an empty slot shows nothing
            if (src && sx0 + x < src->Width && y < src->Height) {
                c = src->GetColor(sx0 + x, y) & 0xFFFFFF;
                if (useKey)
                    transparent = c == keyBgra;
                else if (sm && sx0 + x < sm->Width && y < sm->Height)
                    transparent = (sm->GetColor(sx0 + x, y) & 0xFFFFFF) != 0;
            }
            if (dm) {
                dm->SetColor(x0 + x, y, transparent ? 0xFFFFFF : 0);
                if (transparent) c = 0;
            }
            dst->SetColor(x0 + x, y, c);
        }
    // A slot counts as masked only when the strip has a mask and a key or a mask bitmap actually
    // decided transparency.
    FInfo[size_t(slot)].Masked = dm && (useKey || sm);
}

// A null or empty image adds exactly one blank slot. Otherwise the count is the width divided by
// Width, for example 48 x 16 with Width 16 gives three images.
int TZRKImageListItem::AddFrom(TBitmap* image, TBitmap* mask, bool useKey, TColor key) {
    int n = 1;
    if (image && !image->Empty()) {
        if (image->Height() != FHeight || image->Width() % FWidth != 0) Invalid(u"Invalid image size");
        n = image->Width() / FWidth;
    }
    // The strip is grown before any slot is recorded, so every new X offset lies inside the bitmap
    // Put writes to.
    Grow(n);
    const int first = Count();
    for (int i = 0; i < n; ++i) {
        FInfo.push_back({Word(FUsed), false});
        FUsed += FWidth;
        Put(first + i, image, i, mask, useKey, key);
    }
    Change();
    return first;
}

int TZRKImageListItem::Add(TBitmap* image, TBitmap* mask) {
    return AddFrom(image, mask, false, clNone);
}

int TZRKImageListItem::AddMasked(TBitmap* image, TColor maskColor) {
    return AddFrom(image, nullptr, true, maskColor);
}

void TZRKImageListItem::AddImages(TZRKImageListItem* source) {
    if (!source) return;
    InsertImages(Count(), source);
}

void TZRKImageListItem::InsertImages(int index, TZRKImageListItem* source) {
    // Inserting a strip into itself is ignored, because the loop would read images it is shifting.
    if (!source || source == this) return;
    BeginUpdate();
    // EndUpdate(true) runs on both the normal and the exception path, so the update count set by
    // BeginUpdate is always balanced.
    try {
        TBitmap image, mask;
        for (int i = 0; i < source->Count(); ++i) {
            source->GetBitmap(i, &image);
            // Mask bitmaps are read only from a masked source. An unmasked source passes none, and
            // its images arrive fully opaque.
            if (source->Masked()) {
                source->GetMaskBitmap(i, &mask);
                Insert(index + i, &image, &mask);
            } else {
                Insert(index + i, &image, nullptr);
            }
        }
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

// index may equal Count, which appends. The images are added at the end and then rotated into
// place.
void TZRKImageListItem::Insert(int index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index > Count()) Invalid(u"Invalid index");
    BeginUpdate();
    const int first = Add(image, mask);
    const int added = Count() - first;
    std::vector<int> order;
    for (int i = 0; i < index; ++i) order.push_back(i);
    for (int i = 0; i < added; ++i) order.push_back(first + i);
    // Example: Count 3, index 1, two images added at first = 3 give the order {0,3,4,1,2}.
    for (int i = index; i < first; ++i) order.push_back(i);
    Rearrange(order);
    EndUpdate(true);
}

// Same rotation as Insert, here for images keyed by maskColor.
void TZRKImageListItem::InsertMasked(int index, TBitmap* image, TColor maskColor) {
    if (index < 0 || index > Count()) Invalid(u"Invalid index");
    BeginUpdate();
    const int first = AddMasked(image, maskColor);
    std::vector<int> order;
    for (int i = 0; i < index; ++i) order.push_back(i);
    for (int i = first; i < Count(); ++i) order.push_back(i);
    for (int i = index; i < first; ++i) order.push_back(i);
    Rearrange(order);
    EndUpdate(true);
}

// Only the first image of image is used. The slot keeps its X offset, so no other image moves.
void TZRKImageListItem::Replace(int index, TBitmap* image, TBitmap* mask) {
    if (!ValidIndex(index)) Invalid(u"Invalid index");
    Put(index, image, 0, mask, false, clNone);
    Change();
}

void TZRKImageListItem::ReplaceMasked(int index, TBitmap* image, TColor maskColor) {
    if (!ValidIndex(index)) Invalid(u"Invalid index");
    Put(index, image, 0, nullptr, true, maskColor);
    Change();
}

// The new strips keep the old allocated width, so the spare capacity survives. Image k is packed
// at k * Width and FUsed is recomputed. An order entry of -1 leaves a black, unmasked slot.
void TZRKImageListItem::Rearrange(const std::vector<int>& order) {
    auto image = NewStrip(TPixelFormat::pf32bit);
    auto mask = NewStrip(TPixelFormat::pf1bit);
    image->SetSize(FImage->Width(), FHeight);
    // The mask is allocated in every case but sized only for a masked strip, matching Reset's
    // layout.
    if (FMasked) mask->SetSize(FImage->Width(), FHeight);
    std::vector<TZRKImageInfo> info;
    const TGdiBitmap* si = FImage->Image();
    const TGdiBitmap* sm = FMasked ? FMask->Image() : nullptr;
    for (size_t k = 0; k < order.size(); ++k) {
        const int x0 = int(k) * FWidth;
        info.push_back({Word(x0), false});
        if (order[k] < 0) continue;
        const TZRKImageInfo& old = FInfo[size_t(order[k])];
        info.back().Masked = old.Masked;
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                image->Image()->SetColor(x0 + x, y, si->GetColor(old.X + x, y));
                if (sm) mask->Image()->SetColor(x0 + x, y, sm->GetColor(old.X + x, y));
            }
    }
    FImage = std::move(image);
    FMask = std::move(mask);
    FInfo = std::move(info);
    FUsed = Count() * FWidth;
}

void TZRKImageListItem::Delete(int index) {
    if (!ValidIndex(index)) Invalid(u"Invalid index");
    std::vector<int> order;
    // Every index except the deleted one is kept in order, so Rearrange closes the gap.
    for (int i = 0; i < Count(); ++i)
        if (i != index) order.push_back(i);
    Rearrange(order);
    Change();
}

void TZRKImageListItem::Move(int oldIndex, int newIndex) {
    if (oldIndex == newIndex) return;
    // Both indexes must name existing images, so the insert position is never past the end.
    // Example: Count 4, Move(0, 2) gives {1,2,3}, then {1,2,0,3}.
    if (!ValidIndex(oldIndex) || !ValidIndex(newIndex)) Invalid(u"Invalid index");
    std::vector<int> order;
    for (int i = 0; i < Count(); ++i)
        if (i != oldIndex) order.push_back(i);
    order.insert(order.begin() + newIndex, oldIndex);
    Rearrange(order);
    Change();
}

void TZRKImageListItem::Clear() {
    Reset();
    // After Reset a masked strip gets a 0-wide mask of the right height, like the image strip.
    if (FMasked) FMask->SetSize(0, FHeight);
    Change();
}

void TZRKImageListItem::GetBitmap(int index, TBitmap* image) {
    if (!image || !ValidIndex(index)) return;
    // The target's pixel format is left as the caller set it. Only its size and pixels change.
    image->SetSize(FWidth, FHeight);
    image->Canvas()->CopyRect({0, 0, FWidth, FHeight}, FImage->Canvas(), GetImageRect(index));
}

void TZRKImageListItem::GetMaskBitmap(int index, TBitmap* mask) {
    if (!mask || !ValidIndex(index)) return;
    mask->SetPixelFormat(TPixelFormat::pf1bit);
    mask->SetSize(FWidth, FHeight);
    // An unmasked strip answers an all-black, fully opaque mask rather than nothing.
    if (!FMasked) {
        FillBlack(mask); // all opaque
        return;
    }
    const TGdiBitmap* sm = FMask->Image();
    const int x0 = FInfo[size_t(index)].X;
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) mask->Image()->SetColor(x, y, sm->GetColor(x0 + x, y));
}

// An index outside the strip gives an empty rect, so callers copying from it draw nothing.
TRect TZRKImageListItem::GetImageRect(int index) const {
    if (!ValidIndex(index)) return TRect{};
    return Bounds(FInfo[size_t(index)].X, 0, FWidth, FHeight);
}

// A read error is swallowed here and reported as the same "Cannot open file" error as a bad width.
// Both checks run before anything changes, so a failure leaves the strip as it was.
void TZRKImageListItem::LoadFromBitmap(const String& fileName, int count, bool masked) {
    TBitmap b;
    try {
        b.LoadFromFile(fileName);
    } catch (const Exception&) {
        b.SetSize(0, 0);
    }
    if (count <= 0 || b.Empty() || b.Width() % count != 0)
        throw EInvalidGraphic(u"Cannot open file %s", {fileName});
    if (b.Width() > MaxStripPixels) Invalid(u"Too many images");
    BeginUpdate();
    // The size comes from the file. For example, 64 x 16 read as 4 images gives 16 x 16 images.
    FHeight = b.Height();
    FWidth = b.Width() / count;
    Reset();
    // Masking is changed after Reset, so SetMasked sizes its mask to the now empty strip and the
    // add below grows it.
    if (FMasked != masked) SetMasked(masked);
    if (masked)
        AddMasked(&b, clDefault);
    else
        Add(&b, nullptr);
    SetDescription(ExtractFileName(fileName));
    EndUpdate(true);
}

void TZRKImageListItem::LoadFromFile(const String& fileName) {
    TZRKContainerFile file(RecordKind());
    file.LoadFromFile(fileName, RecordKind());
    // Only the first record of the container is loaded. Record errors are re-raised with the file
    // name in front.
    if (file.Items.empty()) throw EZRKContainerError(u"Cannot open file %s: it holds no strip", {fileName});
    try {
        LoadRecord(file.Items[0]);
    } catch (const EZRKContainerError& e) {
        throw EZRKContainerError(Format(u"Cannot open file %s: %s", {fileName, e.Message()}));
    }
}

void TZRKImageListItem::SaveToFile(const String& fileName) {
    TZRKContainerFile file(RecordKind());
    file.Items.emplace_back();
    SaveRecord(file.Items[0]);
    file.SaveToFile(fileName);
}

// AND with the mask keeps the target where the mask is white and clears it where it is black. OR
// with the image then fills those cleared pixels. Transparent pixels are black in the image, so
// they leave the target unchanged.
void TZRKImageListItem::MaskedCopy(TCanvas* target, int x, int y, int index) {
    const TRect src = GetImageRect(index);
    const TRect dst = Bounds(x, y, FWidth, FHeight);
    const int mode = target->CopyMode();
    target->SetCopyMode(cmSrcAnd);
    target->CopyRect(dst, FMask->Canvas(), src);
    target->SetCopyMode(cmSrcPaint);
    target->CopyRect(dst, FImage->Canvas(), src);
    // The canvas's own copy mode is restored, so callers see no change in its state.
    target->SetCopyMode(mode);
}

void TZRKImageListItem::Draw(TCanvas* canvas, int x, int y, int index) {
    if (!canvas || !ValidIndex(index)) return;
    const TRect src = GetImageRect(index);
    const TRect dst = Bounds(x, y, FWidth, FHeight);
    // An unmasked strip, or ImageType itMask, is a plain copy. It comes from the mask strip only
    // when the strip is masked and itMask is chosen, otherwise from the image strip.
    if (!FMasked || FImageType == TZRKImageType::itMask) {
        TBitmap* from = FMasked ? FMask.get() : FImage.get();
        if (FImageType == TZRKImageType::itImage) from = FImage.get();
        const int mode = canvas->CopyMode();
        canvas->SetCopyMode(cmSrcCopy);
        canvas->CopyRect(dst, from->Canvas(), src);
        canvas->SetCopyMode(mode);
        return;
    }
    const bool hatched =
        FDrawingStyle == TZRKDrawingStyle::dsFocus || FDrawingStyle == TZRKDrawingStyle::dsSelected;
    // dsTransparent, or dsNormal without a background colour, draws straight onto the canvas
    // through the mask with no temporary bitmap.
    if (FDrawingStyle == TZRKDrawingStyle::dsTransparent ||
        (FDrawingStyle == TZRKDrawingStyle::dsNormal && FBKColor == clNone)) {
        MaskedCopy(canvas, x, y, index);
        return;
    }
    // The other styles compose in a temporary bitmap: the background (the target's pixels or
    // BKColor), then the masked image, then an optional hatch, and copy the result in one step.
    TBitmap temp;
    temp.SetPixelFormat(TPixelFormat::pf32bit);
    temp.SetSize(FWidth, FHeight);
    if (FBKColor == clNone) {
        // Without a background colour the hatched image stays transparent over the target.
        temp.Canvas()->CopyRect({0, 0, FWidth, FHeight}, canvas, dst);
    } else {
        temp.Canvas()->Brush().SetColor(FBKColor);
        temp.Canvas()->FillRect({0, 0, FWidth, FHeight});
    }
    MaskedCopy(temp.Canvas(), 0, 0, index);
    if (hatched && FBlendColor != clNone) {
        const std::uint32_t c = Bgra(FBlendColor);
        TGdiBitmap* t = temp.Image();
        for (int py = 0; py < FHeight; ++py)
            for (int px = 0; px < FWidth; ++px) {
                // dsSelected sets pixels where x + y is odd, a checkerboard. dsFocus sets every
                // pixel with an even x or y, so in each 2 x 2 block only (1,1) keeps the image.
                const bool set = FDrawingStyle == TZRKDrawingStyle::dsSelected ? (px + py) % 2 == 1
                                                                               : px % 2 == 0 || py % 2 == 0;
                if (set) t->SetColor(px, py, c);
            }
    }
    const int mode = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    canvas->CopyRect(dst, temp.Canvas(), {0, 0, FWidth, FHeight});
    canvas->SetCopyMode(mode);
}

// covered starts as target and comes back unchanged when nothing is drawn. Otherwise it holds what
// DrawBitmapInRect wrote.
TRect TZRKImageListItem::DrawExt(TCanvas* canvas, const TRect& target, Word flags, int index) {
    TRect covered = target;
    if (!canvas || !ValidIndex(index)) return covered;
    const TRect src = GetImageRect(index);
    if (FMasked) {
        DrawBitmapInRect(*canvas, target, FImage->Canvas(), src, FMask->Canvas(), covered, TColor(0),
                         Word(flags | dbMask));
    } else {
        // An unmasked image uses its own bottom-left colour as the key, ORed with 0x02000000.
        const TColor key = TColor(ColorToRGB(TransparentColor(index)) | 0x02000000);
        DrawBitmapInRect(*canvas, target, FImage->Canvas(), src, nullptr, covered, key, flags);
    }
    return covered;
}

void TZRKImageListItem::ClipDraw(TCanvas* canvas, const TRect& target, Word flags, std::uint32_t pos,
                                 TColor transColor, int index) {
    if (!canvas || !ValidIndex(index)) return;
    const TRect src = GetImageRect(index);
    // A masked strip ignores transColor and uses its mask. Only unmasked strips use the caller's
    // key.
    if (FMasked)
        ClipDrawBitmap(*canvas, target, FImage->Canvas(), src, FMask->Canvas(), TColor(0), pos,
                       Word(flags | dbMask));
    else
        ClipDrawBitmap(*canvas, target, FImage->Canvas(), src, nullptr, transColor, pos, flags);
}

TColor TZRKImageListItem::TransparentColor(int index) const {
    if (!ValidIndex(index)) return TColor(0xFFFFFF);
    // The bottom-left pixel of the image's slot, with the alpha byte dropped and converted from
    // strip order to a colour value.
    return TColor(RefFromBgra(FImage->Image()->GetColor(FInfo[size_t(index)].X, FHeight - 1) & 0xFFFFFF));
}

TColor TZRKImageListItem::GetColorAtPoint(TPoint point, int index) const {
    // point is relative to the image, not the strip, so it must lie within Width x Height.
    if (!ValidIndex(index) || point.X < 0 || point.Y < 0 || point.X >= FWidth || point.Y >= FHeight)
        return TColor(0xFFFFFF);
    return TColor(
        RefFromBgra(FImage->Image()->GetColor(FInfo[size_t(index)].X + point.X, point.Y) & 0xFFFFFF));
}

void TZRKImageListItem::SaveRecord(TZRKContainerItem& rec) {
    // The base record is filled first. This method then adds the strip's fields and bitmaps.
    TZRKListItem::SaveRecord(rec);
    rec.Height = Word(FHeight);
    rec.Width = Word(FWidth);
    rec.AllocBy = Word(FAllocBy);
    rec.Masked = FMasked;
    rec.Count = Cardinal(Count());
    rec.Image.clear();
    rec.Mask.clear();
    if (Count() == 0) return;
    // Written trimmed to the images in use, in their order.
    std::vector<int> order;
    for (int i = 0; i < Count(); ++i) order.push_back(i);
    // The temporary item has no owner and lives only in this call. It holds the FUsed used
    // columns, so capacity left over from AllocBy is not written. Example: three 16-pixel images
    // in a 64-wide strip write 48 columns.
    TZRKImageListItem trimmed(nullptr);
    trimmed.FWidth = FWidth;
    trimmed.FHeight = FHeight;
    trimmed.FMasked = FMasked;
    trimmed.FImage = NewStrip(TPixelFormat::pf32bit);
    trimmed.FImage->SetSize(FUsed, FHeight);
    trimmed.FMask = NewStrip(TPixelFormat::pf1bit);
    if (FMasked) trimmed.FMask->SetSize(FUsed, FHeight);
    trimmed.FImage->Canvas()->CopyRect({0, 0, FUsed, FHeight}, FImage->Canvas(), {0, 0, FUsed, FHeight});
    if (FMasked)
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FUsed; ++x)
                trimmed.FMask->Image()->SetColor(x, y, FMask->Image()->GetColor(x, y));
    rec.Image = ZRKBitmapFileBytes(trimmed.FImage.get(), FPixelFormat, Compressed());
    if (FMasked)
        rec.Mask = ZRKBitmapFileBytes(trimmed.FMask.get(), TZRKSavePixelFormat::spfMono, Compressed());
}

// Every check and decode runs before BeginUpdate, so a bad record throws while the item still
// holds its old contents.
void TZRKImageListItem::LoadRecord(const TZRKContainerItem& rec) {
    const int count = int(rec.Count);
    if (rec.Width == 0 || rec.Height == 0) throw EZRKContainerError(u"a strip of images without a size", {});
    // Int64 keeps count * Width from overflowing, and this bound keeps the int products below
    // within range.
    if (Int64(count) * rec.Width > MaxStripPixels)
        throw EZRKContainerError(u"%d images of width %d exceed the strip's %d pixels",
                                 {count, int(rec.Width), MaxStripPixels});
    auto image = NewStrip(TPixelFormat::pf32bit);
    auto mask = NewStrip(TPixelFormat::pf1bit);
    if (count > 0) {
        // The bitmaps must hold every image the record counts.
        TBitmap b;
        ZRKLoadBitmapBytes(&b, rec.Image);
        if (b.Height() != rec.Height || b.Width() < count * rec.Width)
            throw EZRKContainerError(u"the strip bitmap is %d x %d but %d images of %d x %d need %d x %d",
                                     {b.Width(), b.Height(), count, int(rec.Width), int(rec.Height),
                                      count * rec.Width, int(rec.Height)});
        image->SetSize(count * rec.Width, rec.Height);
        image->Canvas()->CopyRect({0, 0, image->Width(), rec.Height}, b.Canvas(),
                                  {0, 0, image->Width(), rec.Height});
        if (rec.Masked) {
            TBitmap m;
            ZRKLoadBitmapBytes(&m, rec.Mask);
            if (m.Height() != rec.Height || m.Width() < count * rec.Width)
                throw EZRKContainerError(u"the mask bitmap is %d x %d but the strip needs %d x %d",
                                         {m.Width(), m.Height(), count * rec.Width, int(rec.Height)});
            mask->SetSize(count * rec.Width, rec.Height);
            // Any non-black mask pixel becomes white, so the mask holds only the two values
            // MaskedCopy expects.
            for (int y = 0; y < rec.Height; ++y)
                for (int x = 0; x < mask->Width(); ++x)
                    mask->Image()->SetColor(x, y, (m.Image()->GetColor(x, y) & 0xFFFFFF) ? 0xFFFFFF : 0);
        }
    } else {
        image->SetSize(0, rec.Height);
    }
    BeginUpdate();
    TZRKListItem::LoadRecord(rec);
    FWidth = rec.Width;
    FHeight = rec.Height;
    // An AllocBy of 0 is read as 1, keeping the rule SetAllocBy enforces.
    FAllocBy = rec.AllocBy > 0 ? rec.AllocBy : 1;
    FMasked = rec.Masked;
    FImage = std::move(image);
    FMask = std::move(mask);
    FInfo.clear();
    for (int i = 0; i < count; ++i) FInfo.push_back({Word(i * FWidth), FMasked});
    // The loaded strip is exactly full, so the next Add grows it.
    FUsed = count * FWidth;
    EndUpdate(true);
}

std::string ZRKBitmapFileBytes(TBitmap* bitmap, TZRKSavePixelFormat format, bool compressed) {
    if (!bitmap || bitmap->Empty()) return std::string();
    TBitmap copy;
    // The work is done on a copy, so the caller's bitmap keeps its pixel format.
    copy.Assign(bitmap);
    using F = TZRKSavePixelFormat;
    switch (format) {
    case F::spfDefault:
        // spfDefault keeps the copy's format and drops to 1-bit only for a compressed, monochrome
        // bitmap. spf16bit is written as 24-bit. Any value not listed keeps the copy's format.
        if (compressed && copy.Monochrome()) copy.SetPixelFormat(TPixelFormat::pf1bit);
        break;
    case F::spfMono:
        copy.SetPixelFormat(TPixelFormat::pf1bit);
        break;
    case F::spf4bit:
        copy.SetPixelFormat(TPixelFormat::pf4bit);
        break;
    case F::spf8bit:
        copy.SetPixelFormat(TPixelFormat::pf8bit);
        break;
    case F::spf16bit:
        copy.SetPixelFormat(TPixelFormat::pf24bit);
        break;
    }
    TMemoryStream s;
    copy.SaveToStream(s);
    return std::string(s.Bytes());
}

void ZRKLoadBitmapBytes(TBitmap* bitmap, const std::string& bytes) {
    // Empty bytes are not an error. They give a 0 x 0 bitmap, matching the empty string
    // ZRKBitmapFileBytes writes.
    if (bytes.empty()) {
        bitmap->SetSize(0, 0);
        return;
    }
    TPointerStream s(bytes.data(), Int64(bytes.size()));
    try {
        bitmap->LoadFromStream(s);
    } catch (const EZRKContainerError&) {
        throw;
    } catch (const Exception& e) {
        throw EZRKContainerError(Format(u"the bitmap block cannot be read: %s", {e.Message()}));
    }
}

} // namespace zrk
