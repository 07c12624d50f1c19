// SPDX-License-Identifier: MIT
#include "images/ZRKPNGTypes.h"

namespace zrk {

// The macro registers each PNG error class with EZRKPNGError as its parent and nullptr where
// component classes pass their factory, so one handler for EZRKPNGError catches every error listed
// below.
#define ZRK_PNG_EXC(Name) ZRK_CLASS_IMPL(Name, EZRKPNGError, nullptr)
// The common base registers under the library's Exception, so a handler written for Exception also
// receives every PNG error.
ZRK_CLASS_IMPL(EZRKPNGError, Exception, nullptr)
ZRK_PNG_EXC(EZRKPNGUnexpectedEnd)
ZRK_PNG_EXC(EZRKPNGInvalidCRC)
ZRK_PNG_EXC(EZRKPNGInvalidIHDR)
ZRK_PNG_EXC(EZRKPNGMissingMultipleIDAT)
ZRK_PNG_EXC(EZRKPNGZLIBError)
ZRK_PNG_EXC(EZRKPNGInvalidPalette)
ZRK_PNG_EXC(EZRKPNGInvalidFileHeader)
ZRK_PNG_EXC(EZRKPNGIHDRNotFirst)
ZRK_PNG_EXC(EZRKPNGNotExists)
ZRK_PNG_EXC(EZRKPNGSizeExceeds)
ZRK_PNG_EXC(EZRKPNGMissingPalette)
ZRK_PNG_EXC(EZRKPNGUnknownCriticalChunk)
ZRK_PNG_EXC(EZRKPNGUnknownCompression)
ZRK_PNG_EXC(EZRKPNGUnknownInterlace)
ZRK_PNG_EXC(EZRKPNGNoImageData)
ZRK_PNG_EXC(EZRKPNGCouldNotLoadResource)
ZRK_PNG_EXC(EZRKPNGCannotChangeTransparent)
ZRK_PNG_EXC(EZRKPNGHeaderNotPresent)
ZRK_PNG_EXC(EZRKPNGInvalidNewSize)
ZRK_PNG_EXC(EZRKPNGInvalidSpec)
ZRK_PNG_EXC(EZRKPNGOutMemory)
ZRK_PNG_EXC(EZRKPNGInvalidSourceSize)
ZRK_PNG_EXC(EZRKPNGDifferentBitDepth)

namespace PngMsg {
const char16_t* const InvalidFileHeader = u"The file being readed is not a valid \"Portable Network "
                                          u"Graphics\" image because it contains an invalid "
                                          u"header. This file may be corrupted, try obtaining it again.";
const char16_t* const UnexpectedEnd = u"This \"Portable Network Graphics\" image is invalid because the "
                                      u"decoder found an unexpected end of the file.";
const char16_t* const IHDRNotFirst = u"This \"Portable Network Graphics\" image is not supported or it might "
                                     u"be invalid.\r\n(IHDR chunk is not the "
                                     u"first)";
const char16_t* const NoImageData = u"This \"Portable Network Graphics\" image contains no data.";
const char16_t* const InvalidIHDR =
    u"The \"Portable Network Graphics\" image could not be loaded because one of "
    u"its main piece of data (ihdr) might be corrupted";
const char16_t* const SizeExceeds = u"This \"Portable Network Graphics\" image is not supported because "
                                    u"either it's width or height exceeds the "
                                    u"maximum size, which is 65535 pixels length.";
const char16_t* const UnknownCompression =
    u"This \"Portable Network Graphics\" image is encoded with an unknown "
    u"compression scheme which could not be decoded.";
const char16_t* const UnknownInterlace =
    u"This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
const char16_t* const InvalidPalette =
    u"The \"Portable Network Graphics\" image contains an invalid palette.";
const char16_t* const MissingMultipleIDAT =
    u"This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// The text ends in "Description: " after a line break, so it reads complete only with a detail
// appended, such as the text ZlibErrorText gives.
const char16_t* const ZLIBError =
    u"Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
// Like ZLIBError, this text ends in "Description: " and expects a detail after it.
const char16_t* const ZLIBCompressError = u"Could not compress the image data.\r\n Description: ";
const char16_t* const ExistentCritical =
    u"The program tried to add a existent critical chunk to the current image which is not allowed.";
const char16_t* const InvalidImage =
    u"It's not allowed to add a new chunk because the current image is invalid.";
const char16_t* const IncompatibleChunks = u"The chunks must be compatible to be assigned.";
const char16_t* const HeaderNotPresent =
    u"This operation is not valid because the current image contains no valid header.";
const char16_t* const NoPaletteEntry = u"There is no such palette entry.";
const char16_t* const OutMemory = u"Some operation could not be performed because the system is out of "
                                  u"resources. Close some windows and try again.";
const char16_t* const CouldNotLoadResource = u"The png image could not be loaded from the resource ID.";
// Colour types 4 and 6 carry an alpha value per pixel, so a single transparent colour cannot be
// set for them; the message names them by their format constants.
const char16_t* const CannotChangeTransparent =
    u"Setting bit transparency color is not allowed for png images containing alpha value for each pixel "
    u"(COLOR_RGBALPHA and COLOR_GRAYSCALEALPHA)";
const char16_t* const InvalidNewSize = u"The new size provided for image resizing is invalid.";
const char16_t* const InvalidSpec =
    u"The \"Portable Network Graphics\" could not be created because invalid image "
    u"type parameters have being provided.";
const char16_t* const InvalidSourceSize = u"Source rect is bigger than destination size";
const char16_t* const DifferentBitDepth = u"Source and destanation have different bit depth";
} // namespace PngMsg

// Codes -6 to 2 are the zlib return values, each reported by its meaning with the number in
// brackets. For example, -3 gives "data error (-3)". Success (0) has no wording and gives only
// "(0)".
String ZlibErrorText(int code) {
    switch (code) {
    case -6:
        return u"incompatible version (-6)";
    case -5:
        return u"buffer error (-5)";
    case -4:
        return u"insufficient memory (-4)";
    case -3:
        return u"data error (-3)";
    case -2:
        return u"stream error (-2)";
    case -1:
        return u"file error (-1)";
    case 0:
        return u"(0)";
    case 1:
        return u"stream end (1)";
    case 2:
        return u"need dictionary (2)";
    default:
        // Any code outside -6..2 gives "(?)"; the number itself is not included.
        return u"(" + String(u"?") + u")";
    }
}

// Follows the format's table of colour types. For example, (3, 16) is false because palette
// indices stop at 8 bits, (2, 4) is false because truecolour needs 8 or 16, and colour types 1, 5
// and 7 fall to the default and are always false.
bool IsValidPngFormat(int colorType, int bitDepth) {
    switch (colorType) {
    case 0:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2:
    case 4:
    case 6:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

} // namespace zrk
