// SPDX-License-Identifier: MIT
// The chunks of a PNG picture: the base chunk (which also holds any chunk type that has no
// class of its own, byte for byte), the classes of the known types and their registry.
#pragma once

#include "images/ZRKPNGTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace zrk {

class TZRKPNGObject;
class TZRKPNGChunk;
class TZRKPNGChunkIHDR;

// A chunk class reference: its run-time class, chunk type and constructor.
struct TZRKPNGChunkClass {
    const TMetaClass* Meta;
    TZRKPNGChunkName Name; // all zero for the base class
    TZRKPNGChunk* (*Create)(TZRKPNGObject* owner);
    bool operator==(const TZRKPNGChunkClass& o) const noexcept { return Meta == o.Meta; }
};

// The registered classes in registration order; a chunk read from a stream gets the first
// whose type equals its four characters exactly, else the base class.
const std::vector<const TZRKPNGChunkClass*>& RegisteredChunkClasses();
const TZRKPNGChunkClass& ChunkClassForName(const TZRKPNGChunkName& name);

// Frees pixel storage with free(); buffers come from calloc so that large blank images
// cost no more than the pages actually touched.
struct TZRKPNGFree {
    void operator()(Byte* p) const noexcept;
};
using TZRKPNGBuffer = std::unique_ptr<Byte[], TZRKPNGFree>;
// Allocates size zero bytes; raises EZRKPNGOutMemory when that cannot be done.
TZRKPNGBuffer AllocPngBuffer(UInt64 size);
// Gives the whole memory pages between from and to (offsets into a buffer of
// AllocPngBuffer) back to the system; the bytes there read as zero afterwards.
void ReleasePngBufferPages(Byte* buffer, size_t from, size_t to) noexcept;
// A grey ramp of n entries through the gamma table: entry i is gamma[i * 255 / (n - 1)].
std::vector<TZRKRGBQuad> PngGreyRamp(const Byte* gamma, int n);

class TZRKPNGChunk : public TObject {
    ZRK_CLASS(TZRKPNGChunk)
public:
    explicit TZRKPNGChunk(TZRKPNGObject* owner);
    static const TZRKPNGChunkClass& ChunkClass();
    virtual const TZRKPNGChunkClass& GetChunkClass() const { return ChunkClass(); }

    virtual void Assign(const TZRKPNGChunk& source);
    // size has been checked against the stream by the caller, except for image data.
    virtual bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size);
    virtual bool SaveToStream(TStream& stream);

    int Index() const;
    TZRKPNGChunkIHDR& Header() const;
    void ResizeData(size_t newSize);

    const TZRKPNGChunkName& Name() const noexcept { return FName; }
    std::string NameStr() const { return std::string(FName.data(), 4); }
    Byte* Data() noexcept { return FData.data(); }
    const Byte* Data() const noexcept { return FData.data(); }
    size_t DataSize() const noexcept { return FDataSize; }
    TZRKPNGObject& Owner() const noexcept { return *FOwner; }

protected:
    // Writes length, type, data and CRC of the given bytes under this chunk's type.
    bool WriteChunk(TStream& stream, const Byte* data, size_t size);
    void CheckSameClass(const TZRKPNGChunk& source) const;

    std::vector<Byte> FData; // one spare byte beyond FDataSize
    size_t FDataSize = 0;
    TZRKPNGObject* FOwner;
    TZRKPNGChunkName FName{};
};

#define ZRK_PNG_CHUNK(Cls)                                                                                   \
    ZRK_CLASS(Cls)                                                                                           \
public:                                                                                                      \
    explicit Cls(TZRKPNGObject* owner);                                                                      \
    static const TZRKPNGChunkClass& ChunkClass();                                                            \
    const TZRKPNGChunkClass& GetChunkClass() const override {                                                \
        return ChunkClass();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:

class TZRKPNGChunkIEND : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkIEND)
};

// The header; it owns the image: pixel rows (top row first, each BytesPerRow bytes in the
// format the colour type and bit depth select), the colour table and the alpha bytes.
class TZRKPNGChunkIHDR : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkIHDR)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;

    // Builds a zero image (and palette, alpha bytes) for the current header data.
    void PrepareImageData();
    void FreeImageData();

    // Bits per pixel of the image in memory and whether it has a colour table.
    static int MemoryBitsPerPixel(int colorType, int bitDepth);
    int BitsPerPixel() const noexcept { return FBitsPerPixel; }

    Byte* Scanline(int row) const noexcept { return ImageData.get() + size_t(BytesPerRow) * size_t(row); }
    Byte* AlphaScanline(int row) const noexcept {
        return ImageAlpha ? ImageAlpha.get() + size_t(IHDRData.Width) * size_t(row) : nullptr;
    }
    UInt64 ImageSize() const noexcept { return UInt64(BytesPerRow) * IHDRData.Height; }

    bool HasPalette = false;
    TZRKPNGBuffer ImageData;
    TZRKPNGBuffer ImageAlpha;
    std::vector<TZRKRGBQuad> Palette; // the colour table, 2^bits per pixel entries
    TZRKPNGIHDRData IHDRData;
    Int64 BytesPerRow = 0;

private:
    int FBitsPerPixel = 0;
};

class TZRKPNGChunkIDAT : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkIDAT)
public:
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
};

class TZRKPNGChunkPLTE : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkPLTE)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
    int Count() const noexcept { return FCount; }
    void SetCount(int count) noexcept { FCount = count; }
    // The image palette's entry; raises EZRKPNGError beyond the count.
    TZRKRGBQuad Item(int index) const;

private:
    int FCount = 0;
};

class TZRKPNGChunkgAMA : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkgAMA)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    Cardinal Gamma() const;
    void SetGamma(Cardinal value);
};

class TZRKPNGChunktRNS : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunktRNS)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
    bool BitTransparency() const noexcept { return FBitTransparency; }
    void SetBitTransparency(bool v) noexcept { FBitTransparency = v; }
    void SetDataSize(size_t size);
    // The grey key (index 0) or the red, green, blue key (0..2) of types 0 and 2, reduced
    // to what the image holds: masked to the bit depth, the high byte of 16-bit samples.
    int KeySample(int component) const;
    void SetTransparentColor(TColorRef color);

    std::array<Byte, 256> PaletteValues;

private:
    bool FBitTransparency = false;
};

class TZRKPNGChunkpHYs : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkpHYs)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
    Cardinal PPUnitX = 0;
    Cardinal PPUnitY = 0;
    TUnitType UnitType = utUnknown;
};

class TZRKPNGChunktIME : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunktIME)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
    Word Year = 0;
    Byte Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class TZRKPNGChunkTEXT : public TZRKPNGChunk {
    ZRK_PNG_CHUNK(TZRKPNGChunkTEXT)
public:
    void Assign(const TZRKPNGChunk& source) override;
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
    AnsiString Keyword;
    AnsiString Text;
};

class TZRKPNGChunkzTXT : public TZRKPNGChunkTEXT {
    ZRK_PNG_CHUNK(TZRKPNGChunkzTXT)
public:
    bool LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) override;
    bool SaveToStream(TStream& stream) override;
};

// Largest text a compressed text chunk may inflate to; more fails like corrupt data.
constexpr size_t ZRKPNGMaxInflatedText = 8u << 20;

} // namespace zrk
