// SPDX-License-Identifier: MIT
// The objects behind the GDI handles.  Bitmaps expose their pixel store so that TBitmap,
// the BMP codec and the blitter address rows directly.
#pragma once

#include "platform/graphics/Gdi.h"

#include <memory>

namespace zrk {

struct TGdiObject {
    explicit TGdiObject(int type);
    virtual ~TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    const int Type;
    int RefCount = 1;     // the creator's reference plus one per DC state holding it
    bool Stock = false;   // never freed
    bool Deleted = false; // DeleteObject was called; freed when the last DC lets go
};

void GdiAddRef(TGdiObject* obj) noexcept;
void GdiRelease(TGdiObject* obj) noexcept;
bool GdiIsLive(const TGdiObject* obj) noexcept;

struct TGdiPen : TGdiObject {
    TGdiPen() : TGdiObject(OBJ_PEN) {}
    TLogPen Log;
};

struct TGdiBitmap : TGdiObject {
    TGdiBitmap() : TGdiObject(OBJ_BITMAP) {}
    int Width = 0, Height = 0, BitCount = 32;
    int Stride = 0;      // bytes per row, a multiple of 4
    bool TopDown = true; // memory order of the rows
    bool DibSection = false;
    std::unique_ptr<Byte[]> Storage;
    std::vector<std::uint32_t> Colors;  // colour table as BGRA words (alpha byte zero)
    std::uint32_t Masks[3] = {0, 0, 0}; // red, green, blue masks for 16 and 32 bits; 0 = default
    TDeviceContext* SelectedInto = nullptr;

    Byte* Bits() const noexcept { return Storage.get(); }
    Byte* Row(int y) const noexcept {
        return Storage.get() + size_t(TopDown ? y : Height - 1 - y) * size_t(Stride);
    }
    bool HasPalette() const noexcept { return BitCount <= 8; }
    // Allocates a zeroed store; throws EOutOfResources for sizes that do not fit.
    void Allocate(int width, int height, int bitCount, bool topDown = true);
    void SetDefaultColors(); // black/white, the 16 standard colours or the halftone table

    // Conversions between BGRA words and the values stored in the pixel store.
    std::uint32_t NativeOf(std::uint32_t bgra) const noexcept; // nearest entry on palette surfaces
    std::uint32_t ColorOf(std::uint32_t native) const noexcept;
    std::uint32_t NativeMask() const noexcept {
        return BitCount >= 32 ? 0xFFFFFFFFu : (std::uint32_t(1) << BitCount) - 1;
    }
    std::uint32_t GetNative(int x, int y) const noexcept;
    void SetNative(int x, int y, std::uint32_t v) noexcept;
    std::uint32_t GetColor(int x, int y) const noexcept { return ColorOf(GetNative(x, y)); }
    void SetColor(int x, int y, std::uint32_t bgra) noexcept { SetNative(x, y, NativeOf(bgra)); }

private:
    mutable std::uint32_t FLastColor = 0xFFFFFFFFu, FLastIndex = 0;
};

// Row access for any bit depth.
std::uint32_t ReadNative(const Byte* row, int x, int bitCount) noexcept;
void WriteNative(Byte* row, int x, int bitCount, std::uint32_t v) noexcept;
int StrideFor(int width, int bitCount) noexcept; // 0 when it overflows

struct TGdiBrush : TGdiObject {
    TGdiBrush() : TGdiObject(OBJ_BRUSH) {}
    TLogBrush Log;
    std::unique_ptr<TGdiBitmap> Pattern; // BS_PATTERN: a private copy
    bool MonoPattern = false;
};

struct TGdiFont : TGdiObject {
    TGdiFont() : TGdiObject(OBJ_FONT) {}
    TLogFont Log;
};

struct TGdiPalette : TGdiObject {
    TGdiPalette() : TGdiObject(OBJ_PAL) {}
    std::vector<TPaletteEntry> Entries;
};

class TRegionData; // pixman storage, see Region.cpp
struct TGdiRegion : TGdiObject {
    TGdiRegion();
    ~TGdiRegion() override;
    TRegionData* Data;
};

inline std::uint32_t BgraFromRef(TColorRef c) noexcept {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline TColorRef RefFromBgra(std::uint32_t p) noexcept {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}
const std::vector<std::uint32_t>& HalftoneColors(); // 256 BGRA words
const std::vector<std::uint32_t>& StandardColors16();

} // namespace zrk
