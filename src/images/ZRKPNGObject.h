// SPDX-License-Identifier: MIT
// The family's PNG picture: the image as an ordered list of chunks, the header chunk owning
// the pixels in memory.  Reading, writing, pixel access and the editing operations.
#pragma once

#include "images/ZRKPNGList.h"
#include "platform/graphics/Graphic.h"

#include <memory>
#include <string>

namespace zrk {

class TCanvas;
struct TGdiBitmap; // HBITMAP

struct TZRKPNGPoint {
    int X = 0, Y = 0;
};
struct TZRKPNGRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const noexcept { return Right - Left; }
    int Height() const noexcept { return Bottom - Top; }
};

// A device-independent bitmap as the class library hands it over: bottom-up rows unless
// TopDown, 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel, a colour table for up to 8 bits.
struct TZRKPNGBitmapBits {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 24;
    bool TopDown = false;
    Int64 Stride = 0; // bytes per row
    const Byte* Bits = nullptr;
    std::vector<TZRKRGBQuad> ColorTable;
};

// The picture is a graphic of the class library: it streams inside forms (the "Data"
// property holds the PNG file), draws through TCanvas.Draw and StretchDraw, registers the
// "png" extension and exchanges images with bitmaps and the clipboard.
class TZRKPNGObject : public TGraphic {
    ZRK_CLASS(TZRKPNGObject)
public:
    TZRKPNGObject();
    ~TZRKPNGObject() override;
    TZRKPNGObject(const TZRKPNGObject&) = delete;
    TZRKPNGObject& operator=(const TZRKPNGObject&) = delete;

    // A blank picture of that colour type and bit depth (all pixels 0).
    static std::unique_ptr<TZRKPNGObject> CreateBlank(int colorType, int bitDepth, int cx, int cy);

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);
    void LoadFromResourceName(const String& name);
    void LoadFromResourceID(int resId);
    // Another PNG picture (a deep copy), a TBitmap (through AssignHandle with its handle,
    // transparency and transparent colour), nullptr (clears); others as the graphic does.
    void Assign(TPersistent* source) override;
    void Assign(const TZRKPNGObject* source);
    void Assign(std::nullptr_t) { Assign(static_cast<const TZRKPNGObject*>(nullptr)); }
    // A TBitmap receives the image (needs a header): 32 bits with the alpha bytes as fourth
    // bytes for colour types 4 and 6, else 24 bits, the transparent colour set for bit
    // transparency; another PNG picture a deep copy.
    void AssignTo(TPersistent* dest) override;
    // Builds the picture from a bitmap: palette images up to 8 bits, colour from 16, colour
    // and alpha at 32 (the fourth bytes as alpha when any is non-zero, else opaque).
    void AssignHandle(TGdiBitmap* handle, bool transparent, TColorRef transparentColor);
    void AssignIcon(const void*) {}
    // The clipboard's device-independent bitmap (CF_DIB): the picture drawn onto a bitmap
    // of its size; loading takes such data back through AssignHandle, opaque.
    void SaveToClipboardFormat(Word& format, std::string& data);
    void LoadFromClipboardFormat(Word format, const std::string& data);
    void AddtEXt(const AnsiString& keyword, const AnsiString& text);
    void AddzTXt(const AnsiString& keyword, const AnsiString& text);
    template <class E> [[noreturn]] void RaiseError(const String& text) const { throw E(text); }
    void Clear();

    // Draws by the transparency mode into rect (normalised; stretched by truncation).
    void Draw(TCanvas& canvas, const TRect& rect) override;
    void DrawAt(TCanvas& canvas, int x, int y) { Draw(canvas, TRect{x, y, x + Width(), y + Height()}); }
    // At the physical size of the pHYs chunk for the screen's pixels per inch.
    void DrawUsingPixelInformation(TCanvas& canvas, TPoint point);

    bool Empty() const override { return FChunkList.Count() == 0; }
    int Width() const override;
    int Height() const override;
    void SetWidth(int value) override { Resize(value, Height()); }
    void SetHeight(int value) override { Resize(Width(), value); }
    TZRKPNGChunkIHDR& Header() const;
    bool HasHeader() const;
    TZRKPNGList& Chunks() noexcept { return FChunkList; }
    const TZRKPNGList& Chunks() const noexcept { return FChunkList; }

    TInterlaceMethod InterlaceMethod() const noexcept { return FInterlaceMethod; }
    void SetInterlaceMethod(TInterlaceMethod v) noexcept { FInterlaceMethod = v; }
    TFilters Filters() const noexcept { return FFilters; }
    void SetFilters(TFilters v) noexcept { FFilters = TFilters(v & AllFilters); }
    int MaxIdatSize() const noexcept { return FMaxIdatSize; }
    void SetMaxIdatSize(int v) noexcept { FMaxIdatSize = v < 65535 ? 65535 : v; }
    TCompressionLevel CompressionLevel() const noexcept { return FCompressionLevel; }
    void SetCompressionLevel(TCompressionLevel v) noexcept { FCompressionLevel = v < 0 ? 0 : v > 9 ? 9 : v; }

    // Gamma: GammaTable maps file values to displayed ones, InverseGamma back.
    void ResetGamma();
    void BuildGammaTables(Cardinal gamma);
    Byte GammaTable[256];
    Byte InverseGamma[256];
    bool BeingCreated = false;

    // Called after a load or an edit that changes the image: marks the picture modified
    // and fires OnChange.
    void Changed() { TGraphic::Changed(this); }

    // --- Pixels and editing ----------------------------------------------------------
    TZRKPNGTransparencyMode TransparencyMode() const;
    bool Transparent() const override { return TransparencyMode() != ptmNone; }
    TColorRef TransparentColor() const;
    void SetTransparentColor(TColorRef color);
    void CreateAlpha();
    void RemoveTransparency();
    TColorRef Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColorRef color);
    Byte* Scanline(int row) const;
    Byte* AlphaScanline(int row) const;
    std::vector<TZRKRGBQuad> Palette() const;
    void SetPalette(const std::vector<TZRKRGBQuad>& palette);
    void Resize(int cx, int cy);
    void Rotate(double angle, TZRKPNGPoint oldCenter, TZRKPNGPoint* newCenter);
    void MaskRect(TZRKPNGRect dest, const TZRKPNGObject& png);
    void CopyRect(TZRKPNGRect dest, const TZRKPNGObject& png, TZRKPNGRect source);
    bool HasPixelInformation() const;
    class TZRKPNGChunkpHYs& PixelInformation();
    // The size drawn at the physical size of the file for a screen of that many pixels per
    // inch; W x H without a physical size (or with 0 pixels per unit).
    TZRKPNGPoint PixelInformationSize(double screenPpiX, double screenPpiY) const;

    // Bitmap exchange: builds the picture from a bitmap, or makes a 32-bit top-down copy
    // (the fourth byte the alpha for colour types 4 and 6, else 0).
    void AssignBitmap(const TZRKPNGBitmapBits& bitmap, bool transparent, TColorRef transparentColor);
    std::vector<Byte> ToBGRA32() const;
    // The pixels as held (after gamma) as RGBA: alpha from the alpha bytes, the tRNS value
    // of a partially transparent palette entry, 0 for the bit-transparent colour, else 255.
    std::vector<Byte> ToRGBA() const;

    // Colour value of packed pixel x of a row at b bits per pixel (1, 4 or 8).
    static int PackedValue(const Byte* row, int x, int b) noexcept;
    static void SetPackedValue(Byte* row, int x, int b, int value) noexcept;

protected:
    using TGraphic::Changed; // the graphic's own form stays reachable beside Changed()

private:
    TZRKPNGList FChunkList;
    TFilters FFilters = FilterSet(pfSub);
    TCompressionLevel FCompressionLevel = 7;
    int FMaxIdatSize = 65535;
    TInterlaceMethod FInterlaceMethod = imNone;
};

// --- Drawing onto 32-bit pixels ----------------------------------------------------------
// One colour byte of source value s with weight a over target t.
constexpr Byte PngBlendByte(int a, int s, int t) {
    return Byte((a * s + (255 - a) * t + 255) >> 8);
}
// The fourth byte of a target pixel after a blend of weight a.
constexpr Byte PngBlendAlpha(int a, int fourth) {
    return Byte(255 - (((255 - fourth) * (255 - a) + 255) >> 8));
}

// Draws the picture into rect of a top-down BGRA surface of w x h (stride bytes per row)
// by its transparency mode, the stretch by truncation per pixel; the rectangle is
// normalised and clipped to the surface.  An empty picture or rectangle draws nothing.
void DrawPngToBGRA(const TZRKPNGObject& png, Byte* bits, int w, int h, Int64 stride, TZRKPNGRect rect);

} // namespace zrk
