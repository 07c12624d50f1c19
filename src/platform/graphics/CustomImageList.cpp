// SPDX-License-Identifier: MIT
#include "platform/graphics/CustomImageList.h"

#include "platform/classes/Filer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ChangeLink.h"
#include "platform/graphics/DcScope.h"

#include <algorithm>
#include <cstring>

namespace zrk {

ZRK_CLASS_IMPL(TChangeLink, TObject, nullptr)
ZRK_CLASS_IMPL(TCustomImageList, TComponent, nullptr)

TChangeLink::~TChangeLink() {
    // The list clears FSender when it is destroyed first, so this call only runs while the list is
    // alive and keeps FLinks free of dead links.
    if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    OnChange(FSender);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::~TCustomImageList() {
    // Clearing each sender stops link destructors from calling back into this destroyed list.
    for (TChangeLink* l : FLinks) l->SetSender(nullptr);
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
    // Null and already registered links are ignored, so each link is notified at most once per
    // change.
    if (!link || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) return;
    FLinks.push_back(link);
    link->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
    std::erase(FLinks, link);
    // The sender is cleared only if it still names this list, so a link following another list
    // keeps it.
    if (link && link->Sender() == this) link->SetSender(nullptr);
}

void TCustomImageList::Change() {
    std::vector<TChangeLink*> links = FLinks; // a handler may unregister
    for (TChangeLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->Change();
    OnChange(this);
}

void TCustomImageList::SetWidth(int v) {
    if (v <= 0 || v == FWidth) return;
    FWidth = v;
    // Stored images hold pixel arrays of the old size, so any new width or height drops them all;
    // zero, negative or equal values change nothing.
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(int v) {
    if (v <= 0 || v == FHeight) return;
    FHeight = v;
    FImages.clear();
    Change();
}

void TCustomImageList::SetBkColor(TColor v) {
    if (v == FBkColor) return;
    FBkColor = v;
    Change();
}

void TCustomImageList::SetMasked(bool v) {
    if (v == FMasked) return;
    FMasked = v;
    Change();
}

void TCustomImageList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EInvalidOperation(u"Invalid ImageList Index");
}

TCustomImageList::TImage TCustomImageList::Extract(TBitmap* image, TBitmap* mask, TColor maskColor,
                                                   int column) const {
    TImage img;
    img.Pixels.assign(size_t(FWidth) * size_t(FHeight), 0);
    TGdiBitmap* src = image ? image->Image() : nullptr;
    TGdiBitmap* m = mask ? mask->Image() : nullptr;
    // The key colour decides transparency unless maskColor is clNone; then the mask bitmap
    // decides, if there is one.
    bool useKey = maskColor != clNone;
    std::uint32_t key = 0;
    if (useKey && src) {
        // clDefault takes the bitmap's own transparent colour, converted to the pixel layout used
        // in the comparison below.
        TColor c = maskColor == clDefault ? image->TransparentColor() : maskColor;
        key = BgraFromRef(ColorToRGB(c));
    }
    if (FMasked) img.Mask.assign(img.Pixels.size(), 0);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            // Column selects a FWidth-wide slice: with FWidth 16, column 2 and x 3 read source
            // column 35.
            int sx = column * FWidth + x;
            size_t i = size_t(y) * size_t(FWidth) + size_t(x);
            // Pixels past the source's edges, or all pixels when there is no source, stay 0 and
            // are marked transparent.
            if (!src || sx >= src->Width || y >= src->Height) {
                if (FMasked) img.Mask[i] = 1;
                continue;
            }
            std::uint32_t c = src->BitCount == 32 ? src->GetNative(sx, y) : src->GetColor(sx, y);
            img.Pixels[i] = c;
            if (!FMasked) continue;
            // Only the low 24 bits are compared, so the top byte cannot defeat the key; with
            // neither key nor mask pixel, the mask stays 0 (opaque).
            if (useKey)
                img.Mask[i] = (c & 0xFFFFFF) == key;
            else if (m && sx < m->Width && y < m->Height)
                img.Mask[i] = (m->GetColor(sx, y) & 0xFFFFFF) != 0; // white (1) is transparent
        }
    return img;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->Empty()) return -1;
    int first = Count();
    // A 50-pixel-wide bitmap with FWidth 16 gives 3 images and drops the last 2 columns; a
    // 10-pixel one still gives 1 image, its right 6 columns transparent when masked.
    int n = std::max(1, image->Width() / FWidth);
    for (int i = 0; i < n; ++i) FImages.push_back(Extract(image, mask, clNone, i));
    Change();
    return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    int first = Count();
    int n = std::max(1, image->Width() / FWidth);
    for (int i = 0; i < n; ++i) FImages.push_back(Extract(image, nullptr, maskColor, i));
    Change();
    return first;
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask) {
    CheckIndex(index);
    // Only the first FWidth-wide column of image is used.
    FImages[size_t(index)] = Extract(image, mask, clNone, 0);
    Change();
}

void TCustomImageList::Insert(int index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index > Count()) throw EInvalidOperation(u"Invalid ImageList Index");
    FImages.insert(FImages.begin() + index, Extract(image, mask, clNone, 0));
    Change();
}

void TCustomImageList::Delete(int index) {
    // -1 empties the list; any other index must exist.
    if (index == -1)
        FImages.clear();
    else {
        CheckIndex(index);
        FImages.erase(FImages.begin() + index);
    }
    Change();
}

void TCustomImageList::GetBitmap(int index, TBitmap* bmp) {
    if (!bmp || index < 0 || index >= Count()) return;
    bmp->SetPixelFormat(TPixelFormat::pfDevice);
    bmp->SetSize(FWidth, FHeight);
    const TImage& img = FImages[size_t(index)];
    // Transparent pixels take the background colour, with fuchsia when it is clNone; an unmasked
    // image is copied as stored.
    std::uint32_t bk = BgraFromRef(ColorToRGB(FBkColor == clNone ? clFuchsia : FBkColor));
    TGdiBitmap* dst = bmp->Image();
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            size_t i = size_t(y) * size_t(FWidth) + size_t(x);
            dst->SetNative(x, y, !img.Mask.empty() && img.Mask[i] ? bk : img.Pixels[i]);
        }
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    if (!canvas || index < 0 || index >= Count()) return;
    const TImage& img = FImages[size_t(index)];
    HDC dc = canvas->Handle();
    TBitmap tmp(FWidth, FHeight);
    TGdiBitmap* t = tmp.Image();
    if (enabled) {
        // With a background colour, transparent pixels are painted in it and the mask is all 0, so
        // the whole cell is replaced; without one they become 0 in the colour image and 1 in the
        // mask.
        bool fillBk = FBkColor != clNone;
        std::uint32_t bk = BgraFromRef(ColorToRGB(FBkColor));
        TBitmap mono(FWidth, FHeight);
        mono.SetPixelFormat(TPixelFormat::pf1bit);
        for (int yy = 0; yy < FHeight; ++yy)
            for (int xx = 0; xx < FWidth; ++xx) {
                size_t i = size_t(yy) * size_t(FWidth) + size_t(xx);
                bool transparent = !img.Mask.empty() && img.Mask[i];
                t->SetNative(xx, yy, transparent ? (fillBk ? bk : 0) : img.Pixels[i]);
                mono.Image()->SetNative(xx, yy, transparent && !fillBk ? 1 : 0);
            }
        TDcStateSaver state(dc);
        // A 1-bit source maps 0 bits to the text colour and 1 bits to the background, so the mask
        // is black where the image lands and white where the destination must survive.
        SetTextColor(dc, clBlack);
        zrk::SetBkColor(dc, clWhite);
        // Mask AND (transparent stays), then image OR.
        BitBlt(dc, x, y, FWidth, FHeight, mono.Canvas()->Handle(), 0, 0, SRCAND);
        // ANDing white keeps the destination and ANDing black clears it; transparent pixels are 0
        // in tmp, so the OR leaves them unchanged.
        BitBlt(dc, x, y, FWidth, FHeight, tmp.Canvas()->Handle(), 0, 0, SRCPAINT);
    } else {
        // Embossed: ink is every visible pixel that is not white; it is drawn in the
        // highlight colour one pixel down-right, then in the shadow colour.
        TBitmap mono(FWidth, FHeight);
        mono.SetPixelFormat(TPixelFormat::pf1bit);
        for (int yy = 0; yy < FHeight; ++yy)
            for (int xx = 0; xx < FWidth; ++xx) {
                size_t i = size_t(yy) * size_t(FWidth) + size_t(xx);
                bool transparent = !img.Mask.empty() && img.Mask[i];
                bool ink = !transparent && (img.Pixels[i] & 0xFFFFFF) != 0xFFFFFF;
                mono.Image()->SetNative(xx, yy, ink ? 0 : 1);
            }
        TDcStateSaver state(dc);
        // Colours are reversed here: ink bits (0) become white and all others black for the
        // operation below.
        SetTextColor(dc, clWhite);
        zrk::SetBkColor(dc, clBlack);
        HDC src = mono.Canvas()->Handle();
        // DSPDxax computes ((D xor P) and S) xor D: the brush where the source is white, the
        // destination where it is black, so only ink pixels are painted.
        constexpr DWORD DSPDxax = 0x00E20746;
        {
            // The inner block deselects the highlight brush before the shadow brush is selected.
            TSelectedObject highlight(dc, CreateSolidBrush(clBtnHighlight), TSelectedObject::soOwned);
            BitBlt(dc, x + 1, y + 1, FWidth, FHeight, src, 0, 0, DSPDxax);
        }
        TSelectedObject shadow(dc, CreateSolidBrush(clBtnShadow), TSelectedObject::soOwned);
        BitBlt(dc, x, y, FWidth, FHeight, src, 0, 0, DSPDxax);
    }
    canvas->Refresh(); // the raw selections above replaced the canvas's brush
    canvas->Changed();
}

// ---- streaming -----------------------------------------------------------------------------

void TCustomImageList::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        u"Bitmap", [this](TStream& s) { ReadImages(s); }, [this](TStream& s) { WriteImages(s); },
        Count() > 0);
}

namespace {
constexpr Word kVersion = 0x0101;
}

void TCustomImageList::WriteImages(TStream& stream) {
    // Header: "IL", a version word, four DWords (count, width, height, background) and the masked
    // byte, 19 bytes after the magic, which ReadImages checks.
    stream.WriteBuffer("IL", 2);
    stream.WriteWord(kVersion);
    stream.WriteDWord(Cardinal(Count()));
    stream.WriteDWord(Cardinal(FWidth));
    stream.WriteDWord(Cardinal(FHeight));
    stream.WriteDWord(Cardinal(FBkColor));
    stream.WriteByte(FMasked ? 1 : 0);
    if (Count() == 0) return;
    // One strip of 32-bit images, then one strip of 1-bit masks.
    TGdiBitmap strip, mask;
    // Image k occupies columns from k*FWidth on, so three 16x16 images make a 48x16 strip.
    strip.Allocate(FWidth * Count(), FHeight, 32);
    mask.Allocate(FWidth * Count(), FHeight, 1);
    for (int k = 0; k < Count(); ++k)
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                size_t i = size_t(y) * size_t(FWidth) + size_t(x);
                strip.SetNative(k * FWidth + x, y, FImages[size_t(k)].Pixels[i]);
                // The mask strip is written even for unmasked lists, all 0, so the layout never
                // varies.
                mask.SetNative(k * FWidth + x, y,
                               FImages[size_t(k)].Mask.empty() ? 0 : FImages[size_t(k)].Mask[i]);
            }
    TMemoryStream a, b;
    WriteBmp(strip, a);
    WriteBmp(mask, b);
    stream.WriteDWord(Cardinal(a.Size()));
    stream.WriteBuffer(a.Memory(), a.Size());
    stream.WriteDWord(Cardinal(b.Size()));
    stream.WriteBuffer(b.Memory(), b.Size());
}

void TCustomImageList::ReadImages(TStream& stream) {
    auto bad = [] { throw EInvalidGraphic(u"Failed to read ImageList data from stream"); };
    char magic[2];
    if (stream.Read(magic, 2) != 2 || magic[0] != 'I' || magic[1] != 'L') bad();
    if (stream.Remaining() < 19) bad();
    if (stream.ReadWord() != kVersion) bad();
    Cardinal count = stream.ReadDWord(), w = stream.ReadDWord(), h = stream.ReadDWord();
    TColor bk = TColor(stream.ReadDWord());
    bool masked = stream.ReadByte() != 0;
    // Caps each side at 4096, the count at 65536 and the total at 2^26 pixels before anything is
    // allocated; 1000 images of 16x16 make 256000 pixels and pass.
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || count > 65536 || Int64(w) * h * count > (Int64(1) << 26))
        bad();
    // Built locally and assigned only at the end, so a bad stream throws and leaves the list
    // unchanged.
    std::vector<TImage> images(count);
    if (count > 0) {
        auto readBmp = [&](int bpp) {
            if (stream.Remaining() < 4) bad();
            Cardinal size = stream.ReadDWord();
            if (Int64(size) > stream.Remaining()) bad();
            std::string bytes(size, '\0');
            stream.ReadBuffer(bytes.data(), size);
            auto b = ReadBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size());
            // Each strip must be exactly count images wide, one image high and of the expected
            // depth; the pixel loop relies on this to stay inside it.
            if (b->Width != int(w * count) || b->Height != int(h) || b->BitCount != bpp) bad();
            return b;
        };
        auto strip = readBmp(32);
        // The mask strip is always read, to match WriteImages; its bits are kept only when masked
        // is set.
        auto mask = readBmp(1);
        for (Cardinal k = 0; k < count; ++k) {
            TImage& img = images[k];
            img.Pixels.resize(size_t(w) * h);
            if (masked) img.Mask.resize(size_t(w) * h);
            for (Cardinal y = 0; y < h; ++y)
                for (Cardinal x = 0; x < w; ++x) {
                    size_t i = size_t(y) * w + x;
                    img.Pixels[i] = strip->GetNative(int(k * w + x), int(y));
                    if (masked) img.Mask[i] = Byte(mask->GetNative(int(k * w + x), int(y)));
                }
        }
    }
    FWidth = int(w), FHeight = int(h), FBkColor = bk, FMasked = masked;
    FImages = std::move(images);
    Change();
}

} // namespace zrk
