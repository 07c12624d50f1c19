// SPDX-License-Identifier: MIT
#include "platform/graphics/Bitmap.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DcScope.h"

#include <cstring>

namespace zrk {

ZRK_CLASS_IMPL(TBitmap, TGraphic, nullptr)

namespace {
// Runs once during static initialisation and registers the "bmp" extension, so generic graphic
// loading can create a TBitmap through this factory. The flag itself exists only to force the
// call.
const bool kRegistered = [] {
    RegisterGraphicClass(u"bmp", u"Bitmaps", TBitmap::StaticClass(),
                         [] { return std::unique_ptr<TGraphic>(new TBitmap); });
    return true;
}();
} // namespace

namespace {

// Bits per pixel for a format. Both 15- and 16-bit formats store two bytes per pixel. pfDevice,
// pf32bit and any other value fall to 32.
int BppOf(TPixelFormat pf) {
    switch (pf) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    default:
        return 32;
    }
}

// The caller owns the returned store. Only pf16bit gets the 5-6-5 channel masks here, which
// FormatOf later reads back to tell 16-bit from 15-bit.
TGdiBitmap* NewImage(int w, int h, TPixelFormat pf) {
    auto b = std::make_unique<TGdiBitmap>();
    b->Allocate(w, h, BppOf(pf));
    if (pf == TPixelFormat::pf16bit) b->Masks[0] = 0xF800, b->Masks[1] = 0x07E0, b->Masks[2] = 0x001F;
    b->DibSection = true;
    return b.release();
}

// Inverse of BppOf. A 16-bit store counts as pf16bit only when its green mask is 0x07E0; any other
// mask reads as pf15bit.
TPixelFormat FormatOf(const TGdiBitmap& b) {
    switch (b.BitCount) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 16:
        return b.Masks[1] == 0x07E0 ? TPixelFormat::pf16bit : TPixelFormat::pf15bit;
    case 24:
        return TPixelFormat::pf24bit;
    default:
        return TPixelFormat::pf32bit;
    }
}

// Copies the overlapping pixels, converting colours unless the stores match exactly.
void CopyPixels(const TGdiBitmap& src, TGdiBitmap& dst) {
    // Only the overlap is copied. For example, 640x480 into 320x200 copies the top-left 320x200
    // pixels and leaves the rest of the destination untouched.
    int w = std::min(src.Width, dst.Width), h = std::min(src.Height, dst.Height);
    bool same = src.BitCount == dst.BitCount && src.Colors == dst.Colors &&
                std::memcmp(src.Masks, dst.Masks, sizeof src.Masks) == 0;
    for (int y = 0; y < h; ++y) {
        // Identical byte-aligned stores copy whole rows. Identical sub-byte stores, and any 32-bit
        // to 32-bit pair, copy stored values per pixel. Every other pair goes through colours, so
        // palette targets pick their own entries.
        if (same && src.BitCount >= 8)
            std::memcpy(dst.Row(y), src.Row(y), size_t(w) * size_t(src.BitCount / 8));
        else if (same)
            for (int x = 0; x < w; ++x) dst.SetNative(x, y, src.GetNative(x, y));
        else if (src.BitCount == 32 && dst.BitCount == 32)
            for (int x = 0; x < w; ++x) dst.SetNative(x, y, src.GetNative(x, y));
        else
            for (int x = 0; x < w; ++x) dst.SetColor(x, y, src.GetColor(x, y));
    }
}

} // namespace

class TBitmapCanvas : public TCanvas {
public:
    // The canvas keeps a raw back pointer and never owns the bitmap.
    explicit TBitmapCanvas(TBitmap* owner) : FOwner(owner) {}
    ~TBitmapCanvas() override { Release(); }
    // Frees the canvas handle before deleting the memory DC, so that once the DC is gone the image
    // is no longer selected anywhere and can be deleted or replaced.
    void Release() {
        if (!FDc) return;
        TCanvas::FreeHandle();
        DeleteDC(FDc); // deselects the image
        FDc = nullptr;
    }
    void Reselect() {
        if (FDc) SelectObject(FDc, FOwner->FImage ? HGDIOBJ(FOwner->FImage) : HGDIOBJ(nullptr));
    }

protected:
    // The DC is created on first use. An empty bitmap gives a DC with nothing selected.
    void CreateHandle() override {
        if (FDc) return;
        FDc = CreateCompatibleDC(nullptr);
        if (FOwner->FImage) SelectObject(FDc, FOwner->FImage);
        SetHandle(FDc);
    }

private:
    TBitmap* FOwner;
    HDC FDc = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    // The canvas goes first so its DC releases the image before DeleteObject runs on it.
    FCanvas.reset();
    FreePalette();
    if (FImage) DeleteObject(FImage);
}

void TBitmap::FreePalette() {
    if (FPalette) DeleteObject(FPalette);
    FPalette = nullptr;
}

// Takes ownership of image, which may be nullptr. The DC is released and the cached palette
// dropped before the old store is deleted. A store of zero width is deleted at once and leaves the
// bitmap empty.
void TBitmap::ReplaceImage(TGdiBitmap* image) {
    if (FCanvas) FCanvas->Release();
    FreePalette();
    if (FImage) DeleteObject(FImage);
    FImage = image && image->Width > 0 ? image : nullptr;
    if (image && !FImage) DeleteObject(image);
}

void TBitmap::Changed(TObject* sender) {
    TGraphic::Changed(sender);
}
// Drawing on the canvas reports the change as coming from the bitmap itself.
void TBitmap::CanvasChanged(TObject*) {
    Changed(this);
}

int TBitmap::Width() const {
    return FImage ? FImage->Width : 0;
}
int TBitmap::Height() const {
    return FImage ? FImage->Height : 0;
}
bool TBitmap::Empty() const {
    return !FImage;
}
void TBitmap::SetWidth(int value) {
    SetSize(value, Height());
}
void TBitmap::SetHeight(int value) {
    SetSize(Width(), value);
}

void TBitmap::SetSize(int width, int height) {
    // Checks run in this order: negative sizes throw, an unchanged size returns without notifying,
    // and a zero in either dimension empties the bitmap.
    if (width < 0 || height < 0) throw EInvalidGraphic(u"Invalid image size");
    if (width == Width() && height == Height()) return;
    if (width == 0 || height == 0) {
        // Keep the format and palette of an empty bitmap through its pixel format only.
        ReplaceImage(nullptr);
        Changed(this);
        return;
    }
    TGdiBitmap* img = NewImage(width, height, FPixelFormat);
    // The old colour table is copied before white is worked out, so a palette store fills with its
    // nearest entry to white.
    if (FImage) img->Colors = FImage->Colors;
    std::uint32_t white = img->NativeOf(0xFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) img->SetNative(x, y, white);
    if (FImage) CopyPixels(*FImage, *img);
    ReplaceImage(img);
    Changed(this);
}

// Created lazily on the first call and kept until the bitmap is destroyed.
TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
    }
    return FCanvas.get();
}

HBITMAP TBitmap::Handle() {
    return FImage;
}

void TBitmap::SetHandle(HBITMAP bmp) {
    if (bmp == FImage) return;
    // The handle must name a bitmap object. nullptr passes through and empties the bitmap.
    if (bmp && GetObjectType(bmp) != OBJ_BITMAP) throw EInvalidGraphic(u"Invalid bitmap handle");
    // The original handle is deleted once its pixels have been copied, so the caller's handle is
    // no longer valid afterwards.
    if (bmp && bmp->SelectedInto) {
        // Selected into a foreign DC: keep a private copy instead.
        TGdiBitmap* copy = NewImage(bmp->Width, bmp->Height, FormatOf(*bmp));
        copy->Colors = bmp->Colors;
        std::memcpy(copy->Masks, bmp->Masks, sizeof copy->Masks);
        for (int y = 0; y < bmp->Height; ++y) std::memcpy(copy->Row(y), bmp->Row(y), size_t(bmp->Stride));
        DeleteObject(bmp);
        bmp = copy;
    }
    if (bmp && !bmp->TopDown) {
        // ScanLine addresses rows top-down: normalise the store.
        TGdiBitmap* copy = NewImage(bmp->Width, bmp->Height, FormatOf(*bmp));
        copy->Colors = bmp->Colors;
        std::memcpy(copy->Masks, bmp->Masks, sizeof copy->Masks);
        for (int y = 0; y < bmp->Height; ++y) std::memcpy(copy->Row(y), bmp->Row(y), size_t(bmp->Stride));
        DeleteObject(bmp);
        bmp = copy;
    }
    ReplaceImage(bmp);
    // The pixel format follows the adopted store, so a handle decides PixelFormat rather than the
    // other way round.
    if (FImage) FPixelFormat = FormatOf(*FImage);
    Changed(this);
}

// The canvas DC is released so the returned store is not left selected. The pixel format is kept,
// and a later SetSize uses it again.
HBITMAP TBitmap::ReleaseHandle() {
    if (FCanvas) FCanvas->Release();
    FreePalette();
    HBITMAP b = FImage;
    FImage = nullptr;
    Changed(this);
    return b;
}

int TBitmap::BitsPerPixel() const noexcept {
    // An empty bitmap reports the depth its pixel format would allocate, so pfDevice gives 32.
    return FImage ? FImage->BitCount : BppOf(FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
    // pfCustom is refused. Any other format converts the existing pixels into a fresh store, and
    // an empty bitmap just records the format.
    if (value == TPixelFormat::pfCustom) throw EInvalidGraphic(u"Invalid pixel format");
    if (value == FPixelFormat) return;
    FPixelFormat = value;
    if (FImage) {
        TGdiBitmap* img = NewImage(FImage->Width, FImage->Height, value);
        CopyPixels(*FImage, *img);
        ReplaceImage(img);
    }
    Changed(this);
}

void* TBitmap::ScanLine(int row) {
    if (!FImage || row < 0 || row >= FImage->Height) throw EInvalidGraphic(u"Scan line index out of range");
    return FImage->Row(row);
}

HPALETTE TBitmap::Palette() {
    // Only palette stores have a palette. The handle is built from the colour table on first
    // request and cached until the image or the table changes.
    if (!FImage || !FImage->HasPalette()) return nullptr;
    if (!FPalette) {
        TLogPalette lp;
        // Each table entry is read as 0x00RRGGBB: red from bits 16 to 23, green from 8 to 15, blue
        // from 0 to 7.
        for (std::uint32_t c : FImage->Colors)
            lp.palPalEntry.push_back({Byte(c >> 16), Byte(c >> 8), Byte(c), 0});
        FPalette = CreatePalette(lp);
    }
    return FPalette;
}

void TBitmap::SetPalette(HPALETTE pal) {
    // Does nothing when the bitmap is empty, has no colour table, or pal is not a palette object.
    if (!FImage || !FImage->HasPalette() || GetObjectType(pal) != OBJ_PAL) return;
    // Only the shorter of the two tables is copied; extra entries on either side are left alone.
    size_t n = std::min(pal->Entries.size(), FImage->Colors.size());
    for (size_t i = 0; i < n; ++i) {
        const TPaletteEntry& e = pal->Entries[i];
        FImage->Colors[i] =
            std::uint32_t(e.peBlue) | std::uint32_t(e.peGreen) << 8 | std::uint32_t(e.peRed) << 16;
    }
    // The cached handle is dropped so the next Palette call rebuilds it from the new table.
    FreePalette();
    Changed(this);
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    // Leaving monochrome switches to pfDevice, which allocates 32 bits per pixel.
    SetPixelFormat(value ? TPixelFormat::pf1bit : TPixelFormat::pfDevice);
}

TColor TBitmap::TransparentColor() {
    // A fixed mode that still holds clDefault falls through to the automatic colour.
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (!FImage) return clDefault;
    // Row Height - 1 is the bottom row because the store is top-down. The 0x02000000 flag marks
    // the colour as palette-relative.
    return TColor(RefFromBgra(FImage->GetColor(0, FImage->Height - 1) & 0xFFFFFF) | 0x02000000);
}

void TBitmap::SetTransparentColor(TColor value) {
    if (value == FTransparentColor) return;
    FTransparentColor = value;
    // Setting clDefault switches back to automatic mode; any other colour fixes it.
    FTransparentMode = value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    // A change notice is sent only when transparency is on, since otherwise the colour does not
    // affect drawing.
    if (Transparent()) Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
    if (value == FTransparentMode) return;
    if (value == TTransparentMode::tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

HBITMAP TBitmap::CreateMask(TColor color) {
    if (!FImage) return nullptr;
    TGdiBitmap* m = NewImage(FImage->Width, FImage->Height, TPixelFormat::pf1bit);
    // The key is converted to the store's BGRA order, so that it compares directly with the low 24
    // bits of GetColor.
    std::uint32_t key = BgraFromRef(ColorToRGB(color));
    for (int y = 0; y < FImage->Height; ++y)
        for (int x = 0; x < FImage->Width; ++x)
            m->SetNative(x, y, (FImage->GetColor(x, y) & 0xFFFFFF) == key ? 1 : 0);
    // The caller owns the returned mask.
    return m;
}

void TBitmap::Mask(TColor transparentColor) {
    HBITMAP m = CreateMask(transparentColor);
    if (!m) return;
    ReplaceImage(m);
    FPixelFormat = TPixelFormat::pf1bit;
    Changed(this);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
    if (!FImage) return;
    HDC dst = canvas.Handle();
    // The bitmap's own canvas DC, with the image selected, is the blit source.
    HDC src = Canvas()->Handle();
    {
        // The saver restores the destination DC's colours when the block ends, before the canvas
        // is told it changed.
        TDcStateSaver state(dst);
        if (FImage->BitCount == 1) {
            // A monochrome image shows as black on white.
            SetTextColor(dst, clBlack);
            SetBkColor(dst, clWhite);
        }
        // Transparent drawing ignores the canvas copy mode and keys on the low 24 bits of the
        // transparent colour. Opaque drawing stretches with the canvas CopyMode as the raster
        // operation.
        if (Transparent())
            TransparentBlt(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, FImage->Width,
                           FImage->Height, ColorToRGB(TransparentColor()) & 0xFFFFFF);
        else
            StretchBlt(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, FImage->Width, FImage->Height,
                       DWORD(canvas.CopyMode()));
    }
    canvas.Changed();
}

void TBitmap::Assign(TPersistent* source) {
    if (!source) {
        ReplaceImage(nullptr);
        Changed(this);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(source)) {
        // Assigning a bitmap to itself changes nothing and sends no notice.
        if (b == this) return;
        TGdiBitmap* img = nullptr;
        if (b->FImage) {
            // A pfDevice source keeps pfDevice, which allocates 32 bits. Any other source keeps
            // the depth of its store.
            img = NewImage(b->Width(), b->Height(),
                           b->FPixelFormat == TPixelFormat::pfDevice ? TPixelFormat::pfDevice
                                                                     : FormatOf(*b->FImage));
            img->Colors = b->FImage->Colors;
            std::memcpy(img->Masks, b->FImage->Masks, sizeof img->Masks);
            for (int y = 0; y < img->Height; ++y)
                std::memcpy(img->Row(y), b->FImage->Row(y), size_t(img->Stride));
        }
        ReplaceImage(img);
        FPixelFormat = b->FPixelFormat;
        FTransparentMode = b->FTransparentMode;
        FTransparentColor = b->FTransparentColor;
        // Goes through the base setter directly, so transparency is copied without the bitmap's
        // own change handling. A single notice follows.
        TGraphic::SetTransparent(b->Transparent());
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TBitmap::LoadFromStream(TStream& stream) {
    Int64 n = stream.Size() - stream.Position();
    // Everything from the current position to the end is taken as one image. An empty remainder,
    // or one above 2 GiB, is refused before anything is allocated.
    if (n <= 0 || n > (Int64(1) << 31)) throw EInvalidGraphic(u"Bitmap image is not valid");
    std::string bytes(size_t(n), '\0');
    stream.ReadBuffer(bytes.data(), n);
    LoadImage(ReadBmp(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
}

void TBitmap::LoadImage(std::unique_ptr<TGdiBitmap> img) {
    TGdiBitmap* raw = img.release();
    // Decoded stores are always marked as DIB sections, matching NewImage.
    raw->DibSection = true;
    ReplaceImage(raw);
    FPixelFormat = FormatOf(*raw);
    Changed(this);
}

void TBitmap::LoadResource(TCustomMemoryStream& res) {
    const auto* data = static_cast<const Byte*>(res.Memory());
    auto size = size_t(res.Size());
    // Data starting with the "BM" signature is a complete file; anything else is read as a packed
    // image without a file header.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        LoadImage(ReadBmp(data, size));
    else
        LoadImage(ReadPackedDib(data, size));
}

void TBitmap::LoadFromResourceName(const String& name) {
    TResourceStream res(name, TResourceType::Bitmap);
    LoadResource(res);
}

void TBitmap::LoadFromResourceID(int id) {
    TResourceStream res(id, TResourceType::Bitmap);
    LoadResource(res);
}

void TBitmap::SaveToStream(TStream& stream) {
    // An empty bitmap writes nothing.
    if (FImage) WriteBmp(*FImage, stream);
}

void TBitmap::ReadData(TStream& stream) {
    Cardinal size = stream.ReadDWord();
    // The length is checked against the bytes left in the stream before the buffer is allocated.
    if (Int64(size) > stream.Size() - stream.Position()) throw EInvalidGraphic(u"Bitmap image is not valid");
    std::string bytes(size, '\0');
    stream.ReadBuffer(bytes.data(), size);
    // The inner stream covers exactly size bytes, so LoadFromStream, which reads to the end,
    // cannot run into data that follows.
    TPointerStream inner(bytes.data(), Int64(bytes.size()));
    // A zero length stands for an empty bitmap, matching what WriteData writes for one.
    if (size == 0) {
        ReplaceImage(nullptr);
        Changed(this);
    } else
        LoadFromStream(inner);
}

void TBitmap::WriteData(TStream& stream) {
    // The image is encoded into a buffer first so its length can precede it.
    TMemoryStream buf;
    SaveToStream(buf);
    stream.WriteDWord(Cardinal(buf.Size()));
    stream.WriteBuffer(buf.Memory(), buf.Size());
}

} // namespace zrk
