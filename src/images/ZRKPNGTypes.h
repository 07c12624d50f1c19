// SPDX-License-Identifier: MIT
// Shared types and exception classes of the PNG picture.
#pragma once

#include "platform/core/Exceptions.h"

#include <array>
#include <cstdint>

namespace zrk {

enum TZRKPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };
enum TInterlaceMethod { imNone, imAdam7 };
using TCompressionLevel = int; // 0..9
enum TFilter { pfNone, pfSub, pfUp, pfAverage, pfPaeth };
// Set of TFilter in one byte: bit i stands for filter type i.
using TFilters = Byte;
constexpr TFilters FilterSet(TFilter f) {
    return TFilters(1u << f);
}
constexpr TFilters AllFilters = 0x1F;
enum TUnitType { utUnknown, utMeter };
using TZRKPNGChunkName = std::array<char, 4>;

struct TZRKPNGIHDRData {
    Cardinal Width = 0;
    Cardinal Height = 0;
    Byte BitDepth = 0;
    Byte ColorType = 0;
    Byte CompressionMethod = 0;
    Byte FilterMethod = 0;
    Byte InterlaceMethod = 0;
};

// One colour-table entry, laid out as in a device-independent bitmap.
struct TZRKRGBQuad {
    Byte rgbBlue = 0;
    Byte rgbGreen = 0;
    Byte rgbRed = 0;
    Byte rgbReserved = 0;
    bool operator==(const TZRKRGBQuad&) const = default;
};

// Colours are exchanged as RGB values 0x00BBGGRR.
using TColorRef = Cardinal;
constexpr TColorRef RGBColor(Byte r, Byte g, Byte b) {
    return TColorRef(r) | TColorRef(g) << 8 | TColorRef(b) << 16;
}
constexpr Byte PngRValue(TColorRef c) {
    return Byte(c);
}
constexpr Byte PngGValue(TColorRef c) {
    return Byte(c >> 8);
}
constexpr Byte PngBValue(TColorRef c) {
    return Byte(c >> 16);
}

ZRK_EXCEPTION(EZRKPNGError, Exception)
ZRK_EXCEPTION(EZRKPNGUnexpectedEnd, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidCRC, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidIHDR, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGMissingMultipleIDAT, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGZLIBError, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidPalette, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidFileHeader, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGIHDRNotFirst, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGNotExists, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGSizeExceeds, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGMissingPalette, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGUnknownCriticalChunk, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGUnknownCompression, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGUnknownInterlace, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGNoImageData, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGCouldNotLoadResource, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGCannotChangeTransparent, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGHeaderNotPresent, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidNewSize, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidSpec, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGOutMemory, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGInvalidSourceSize, EZRKPNGError)
ZRK_EXCEPTION(EZRKPNGDifferentBitDepth, EZRKPNGError)

// The messages, word for word as the picture has always reported them.
namespace PngMsg {
extern const char16_t* const InvalidFileHeader;
extern const char16_t* const UnexpectedEnd;
extern const char16_t* const IHDRNotFirst;
extern const char16_t* const NoImageData;
extern const char16_t* const InvalidIHDR;
extern const char16_t* const SizeExceeds;
extern const char16_t* const UnknownCompression;
extern const char16_t* const UnknownInterlace;
extern const char16_t* const InvalidPalette;
extern const char16_t* const MissingMultipleIDAT;
extern const char16_t* const ZLIBError;
extern const char16_t* const ZLIBCompressError;
extern const char16_t* const ExistentCritical;
extern const char16_t* const InvalidImage;
extern const char16_t* const IncompatibleChunks;
extern const char16_t* const HeaderNotPresent;
extern const char16_t* const NoPaletteEntry;
extern const char16_t* const OutMemory;
extern const char16_t* const CouldNotLoadResource;
extern const char16_t* const CannotChangeTransparent;
extern const char16_t* const InvalidNewSize;
extern const char16_t* const InvalidSpec;
extern const char16_t* const InvalidSourceSize;
extern const char16_t* const DifferentBitDepth;
} // namespace PngMsg

// Text of a zlib result code as the picture reports it, e.g. "data error (-3)".
String ZlibErrorText(int code);

// The legal colour type / bit depth pairs of the format.
bool IsValidPngFormat(int colorType, int bitDepth);

} // namespace zrk
