// SPDX-License-Identifier: MIT
// A device-independent bitmap with a canvas.  Pixels are stored top-down; ScanLine(y) is row y
// from the top with ((bits x width + 31) div 32) x 4 bytes, blue-green-red(-fourth byte).
#pragma once

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphic.h"

#include <memory>

namespace zrk {

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum class TTransparentMode { tmAuto, tmFixed };
enum class TBitmapHandleType { bmDIB, bmDDB };

class TBitmapCanvas;
class TCustomMemoryStream;
struct TGdiBitmap;

class TBitmap : public TGraphic {
    ZRK_CLASS(TBitmap)
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;

    int Width() const override;
    int Height() const override;
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    // New pixels are white; the overlapping part of the old image is kept.
    void SetSize(int width, int height) override;
    bool Empty() const override;

    TCanvas* Canvas();
    HBITMAP Handle();            // owned by the bitmap
    void SetHandle(HBITMAP bmp); // takes ownership (a copy is made if it is selected elsewhere)
    HBITMAP ReleaseHandle();     // the caller owns the result; the bitmap becomes empty
    TBitmapHandleType HandleType() const noexcept { return TBitmapHandleType::bmDIB; }

    // Conversions keep the visible pixels: 32 -> 24 drops the fourth byte, lower depths take
    // the nearest colour of their table.
    TPixelFormat PixelFormat() const noexcept { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat value);
    int BitsPerPixel() const noexcept;
    void* ScanLine(int row); // EInvalidGraphic when row is outside the image

    HPALETTE Palette();            // owned by the bitmap; nullptr above 8 bits
    void SetPalette(HPALETTE pal); // copies the entries into the colour table
    bool Monochrome() const noexcept { return BitsPerPixel() == 1; }
    void SetMonochrome(bool value);

    // tmAuto: the bottom-left pixel with the $02 flag; tmFixed: the colour set.
    TColor TransparentColor();
    void SetTransparentColor(TColor value);
    TTransparentMode TransparentMode() const noexcept { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode value);

    // A new 1-bit bitmap: 1 where the pixel equals the colour (low 24 bits), else 0.
    HBITMAP CreateMask(TColor color);
    // Turns this bitmap into that mask.
    void Mask(TColor transparentColor);

    void LoadFromStream(TStream& stream) override;
    // A bitmap compiled into the program (a packed image, or a whole BMP file); EResNotFound
    // when none is registered under the name or id, EInvalidGraphic when its data is bad.
    void LoadFromResourceName(const String& name);
    void LoadFromResourceID(int id);
    void SaveToStream(TStream& stream) override;
    void Dormant() {}
    void FreeImage() {}

    // The pixel store (nullptr when empty); for the blitter, codecs and tests.
    TGdiBitmap* Image() const noexcept { return FImage; }

protected:
    void Changed(TObject* sender) override;
    void ReadData(TStream& stream) override; // 32-bit length, then the file
    void WriteData(TStream& stream) override;

private:
    friend class TBitmapCanvas;
    void ReplaceImage(TGdiBitmap* image);
    void LoadImage(std::unique_ptr<TGdiBitmap> image);
    void LoadResource(TCustomMemoryStream& res);
    void CanvasChanged(TObject* sender);
    void FreePalette();
    TGdiBitmap* FImage = nullptr;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    HPALETTE FPalette = nullptr;
    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    TColor FTransparentColor = clDefault;
};

} // namespace zrk
