// SPDX-License-Identifier: MIT
// Container files of the family's image, bitmap, sound and string lists, read and written at
// the level of item records.
//
// File form: a length byte 8 and an eight-character signature naming the list type, the item
// count (32-bit little-endian), an offset table of count absolute stream positions of the
// records, then the records.  Stream form: the count and the records only.  A record is a
// flags byte (bit 0 compressed, bit 1 description, bit 2 ident, bit 3 payload, high nibble the
// saved pixel format), the description (length byte and ANSI text), the 16-bit ident, then the
// list type's payload: a strip's geometry and its image and mask bitmap blocks, or one bitmap
// or data block.  A block is a 32-bit byte count and the bytes, or the compressed form of
// ZRKBlockCodec.h when the item is compressed.
//
// Reading checks every count, length and offset against what remains of the stream (and
// decoded sizes against MaxDecoded) before it uses them; a bad container raises
// EZRKContainerError naming the item, and nothing is read or allocated beyond the stream.
#pragma once

#include "images/ZRKBlockCodec.h"

#include <optional>
#include <string>
#include <vector>

namespace zrk {

enum class TZRKListItemClassType : Byte {
    icImageList,
    icBitmap,
    icWave,
    icStringList,
    icGeneric,
    icImageListItem,
    icInvalid
};

enum class TZRKSavePixelFormat : Byte { spfDefault, spfMono, spf4bit, spf8bit, spf16bit };

// The eight characters that open a file of this list type ("" for icInvalid).
std::string_view ContainerSignature(TZRKListItemClassType kind) noexcept;
// The list type of a signature; icInvalid when unknown.  "ZRKIML30" answers icImageList.
TZRKListItemClassType ContainerKindOfSignature(std::string_view signature) noexcept;
// "image list", "bitmap list", ... for messages and listings.
const char* ContainerKindName(TZRKListItemClassType kind) noexcept;
// True for the list types whose records carry a strip.
bool ContainerHoldsStrips(TZRKListItemClassType kind) noexcept;

// One item record.
struct TZRKContainerItem {
    String Description; // written when not empty; at most 255 ANSI bytes
    Word Ident = 0;     // written when not zero
    bool Compressed = false;
    TZRKSavePixelFormat PixelFormat = TZRKSavePixelFormat::spfDefault;

    // Strips (image lists): geometry and the image count.
    Word Height = 16, Width = 16, AllocBy = 4;
    bool Masked = false;
    Cardinal Count = 0;
    std::string Image, Mask; // bitmap files of the strip and its mask; present while Count > 0

    // Other lists: the payload, when there is one (a bitmap file, the string list's text or
    // the sound's stream form).
    bool HasPayload = false;
    std::string Data;

    bool operator==(const TZRKContainerItem&) const = default;
};

class TZRKContainerFile {
public:
    explicit TZRKContainerFile(TZRKListItemClassType kind = TZRKListItemClassType::icBitmap) : Kind(kind) {}

    TZRKListItemClassType Kind;
    std::vector<TZRKContainerItem> Items;
    // Most bytes one block of a record may hold once decoded; larger blocks raise.
    size_t MaxDecoded = size_t(64) << 20;

    // File form.  Without an expected type the signature sets Kind; with one, another
    // signature raises.  Errors of LoadFromFile begin "Cannot open file NAME: ".
    void ReadFileForm(TStream& in, std::optional<TZRKListItemClassType> expected = std::nullopt);
    void WriteFileForm(TStream& out) const;
    void LoadFromFile(const String& fileName, std::optional<TZRKListItemClassType> expected = std::nullopt);
    void SaveToFile(const String& fileName) const; // written beside and renamed over

    // Stream form, of the list type Kind.
    void ReadStreamForm(TStream& in);
    void WriteStreamForm(TStream& out) const;

private:
    void ReadItems(TStream& in, Cardinal count, const std::vector<Cardinal>* offsets);
};

} // namespace zrk
