// SPDX-License-Identifier: MIT
// Building and taking apart PNG files byte by byte for the tests (CRCs by zlib's crc32).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct RawChunk {
    std::string Type;
    std::string Data;
};

std::string Be32(uint32_t v);
std::string Chunk(const std::string& type, const std::string& data);
std::string Ihdr(uint32_t w, uint32_t h, int depth, int colorType, int interlace = 0, int compression = 0);
std::string Zlib(const std::string& raw, int level = 6);
std::string Signature();
// A whole file: signature, IHDR, the extra chunks, one IDAT of the rows, IEND.
std::string MakePng(uint32_t w, uint32_t h, int depth, int colorType, const std::string& rows,
                    const std::string& beforeIdat = "");
std::vector<RawChunk> SplitChunks(const std::string& file, bool* crcsValid = nullptr);
// The inflated image data of a file (all IDAT chunks in order).
std::string ImageData(const std::string& file);

// The error messages, written out in full as the picture's documentation words them, so a
// test compares with the text a user sees rather than with the library's own constants.
namespace msg {
inline constexpr const char16_t* InvalidFileHeader =
    u"The file being readed is not a valid \"Portable Network Graphics\" image because it contains an "
    u"invalid header. This file may be corrupted, try obtaining it again.";
inline constexpr const char16_t* UnexpectedEnd =
    u"This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of "
    u"the file.";
inline constexpr const char16_t* IHDRNotFirst =
    u"This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n(IHDR chunk is "
    u"not the first)";
inline constexpr const char16_t* NoImageData = u"This \"Portable Network Graphics\" image contains no data.";
inline constexpr const char16_t* InvalidIHDR =
    u"The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data "
    u"(ihdr) might be corrupted";
inline constexpr const char16_t* SizeExceeds =
    u"This \"Portable Network Graphics\" image is not supported because either it's width or height "
    u"exceeds the maximum size, which is 65535 pixels length.";
inline constexpr const char16_t* UnknownCompression =
    u"This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could "
    u"not be decoded.";
inline constexpr const char16_t* UnknownInterlace =
    u"This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
inline constexpr const char16_t* InvalidPalette =
    u"The \"Portable Network Graphics\" image contains an invalid palette.";
inline constexpr const char16_t* MissingMultipleIDAT =
    u"This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
inline constexpr const char16_t* ExistentCritical =
    u"The program tried to add a existent critical chunk to the current image which is not allowed.";
inline constexpr const char16_t* InvalidImage =
    u"It's not allowed to add a new chunk because the current image is invalid.";
inline constexpr const char16_t* IncompatibleChunks = u"The chunks must be compatible to be assigned.";
inline constexpr const char16_t* CouldNotLoadResource =
    u"The png image could not be loaded from the resource ID.";
inline constexpr const char16_t* CannotChangeTransparent =
    u"Setting bit transparency color is not allowed for png images containing alpha value for each pixel "
    u"(COLOR_RGBALPHA and COLOR_GRAYSCALEALPHA)";
inline constexpr const char16_t* InvalidSpec =
    u"The \"Portable Network Graphics\" could not be created because invalid image type parameters have "
    u"being provided.";
inline constexpr const char16_t* DifferentBitDepth = u"Source and destanation have different bit depth";
inline constexpr const char16_t* InvalidSourceSize = u"Source rect is bigger than destination size";
} // namespace msg

} // namespace pngtest
