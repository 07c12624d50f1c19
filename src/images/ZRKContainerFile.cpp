// SPDX-License-Identifier: MIT
#include "images/ZRKContainerFile.h"

#include "platform/core/Unicode.h"

#include <algorithm>

namespace zrk {

namespace {

using K = TZRKListItemClassType;

// Bits of a record's flags byte. They use only the low four bits, because the high nibble holds
// the pixel format.
constexpr Byte FlagCompressed = 0x01, FlagDescription = 0x02, FlagIdent = 0x04, FlagPayload = 0x08;
// Most pixels a strip may span side by side. Count times Width must stay within it, so a width of
// 16 allows at most 2048 images.
constexpr Cardinal MaxStripPixels = 32768;
// The smallest record: a flags byte, and for strips the fixed geometry fields.
constexpr Int64 MinRecord = 1, MinStripRecord = 1 + 2 + 2 + 2 + 1 + 4;

// Raises EZRKContainerError with a formatted message. ReadItems and the writers catch it and
// prefix the item number.
[[noreturn]] void Bad(StringView format, std::initializer_list<FormatArg> args) {
    throw EZRKContainerError(format, args);
}

String Ascii(std::string_view s) {
    return String(s.begin(), s.end());
}

// Checked little-endian reads: every read first makes sure the stream holds the bytes.
class TCheckedReader {
public:
    explicit TCheckedReader(TStream& s) : FStream(s) {}
    Int64 Remaining() { return FStream.Remaining(); }
    Int64 Position() { return FStream.Position(); }
    // Raises unless count bytes remain, so a length taken from the file is checked before a buffer
    // of that size is allocated. For example, a length of 200 with 50 bytes left raises without
    // reading anything.
    void Need(Int64 count, const char16_t* what) {
        const Int64 left = Remaining();
        if (count > left) Bad(u"%s needs %d bytes but only %d remain", {what, count, left});
    }
    Byte U8(const char16_t* what) {
        Need(1, what);
        return FStream.ReadByte();
    }
    Word U16(const char16_t* what) {
        Need(2, what);
        return FStream.ReadWord();
    }
    Cardinal U32(const char16_t* what) {
        Need(4, what);
        return FStream.ReadDWord();
    }
    std::string Bytes(Int64 count, const char16_t* what) {
        Need(count, what);
        std::string s(size_t(count), '\0');
        FStream.ReadBuffer(s.data(), count);
        return s;
    }
    TStream& Stream() { return FStream; }

private:
    TStream& FStream;
};

// Maps the pixel format enum onto the high-nibble value stored in the flags byte.
// PixelFormatOfBits is its inverse.
Byte PixelFormatBits(TZRKSavePixelFormat f) {
    static const Byte bits[] = {0x00, 0x10, 0x20, 0x40, 0x80};
    return bits[size_t(f)];
}

// Only these five exact nibble values are accepted; a nibble such as 0x30 raises.
TZRKSavePixelFormat PixelFormatOfBits(Byte bits) {
    switch (bits) {
    case 0x00:
        return TZRKSavePixelFormat::spfDefault;
    case 0x10:
        return TZRKSavePixelFormat::spfMono;
    case 0x20:
        return TZRKSavePixelFormat::spf4bit;
    case 0x40:
        return TZRKSavePixelFormat::spf8bit;
    case 0x80:
        return TZRKSavePixelFormat::spf16bit;
    }
    Bad(u"unknown pixel format bits $%x", {unsigned(bits)});
}

// A bitmap or data block: plain with its byte count, or the compressed form.
std::string ReadBlock(TCheckedReader& r, bool compressed, size_t maxDecoded, bool bitmap) {
    std::string bytes;
    if (compressed) {
        bytes = BlockDecompress(r.Stream(), maxDecoded);
    } else {
        // The plain form's count is checked against maxDecoded, and then against the remaining
        // stream, before any bytes are allocated.
        const Cardinal count = r.U32(u"Block byte count");
        if (count > maxDecoded) Bad(u"block of %d bytes exceeds the %d bytes allowed", {count, maxDecoded});
        bytes = r.Bytes(count, u"Block");
    }
    // An empty block is an empty bitmap; anything else must be a bitmap file.
    if (bitmap && !bytes.empty() && (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M'))
        Bad(u"the bitmap block holds no bitmap file", {});
    return bytes;
}

// Mirrors ReadBlock: compressed blocks go through BlockCompress, and plain ones are written as a
// 32-bit count followed by the bytes. A plain block whose size does not fit 32 bits raises.
void WriteBlock(TStream& out, bool compressed, const std::string& bytes) {
    if (compressed) {
        BlockCompress(bytes, out);
        return;
    }
    if (bytes.size() > 0xFFFFFFFFu) Bad(u"block of %d bytes is too large", {bytes.size()});
    out.WriteDWord(Cardinal(bytes.size()));
    out.WriteBytes(bytes);
}

// Reads one record in the order WriteItem lays it out: flags, optional description and ident, then
// either strip geometry with its blocks or, for other kinds, a payload block when bit 3 is set.
// Fields whose flag is clear keep the defaults of TZRKContainerItem, so an absent ident reads as
// 0.
TZRKContainerItem ReadItem(TCheckedReader& r, K kind, size_t maxDecoded) {
    TZRKContainerItem item;
    const Byte flags = r.U8(u"Flags byte");
    item.Compressed = flags & FlagCompressed;
    item.PixelFormat = PixelFormatOfBits(flags & 0xF0);
    if (flags & FlagDescription) {
        const Byte len = r.U8(u"Description length");
        item.Description = AnsiToString(r.Bytes(len, u"Description"));
    }
    if (flags & FlagIdent) item.Ident = r.U16(u"Ident");
    if (ContainerHoldsStrips(kind)) {
        item.Height = r.U16(u"Strip height");
        item.Width = r.U16(u"Strip width");
        item.AllocBy = r.U16(u"Strip growth");
        const Byte masked = r.U8(u"Strip mask flag");
        // Any byte other than 0 or 1 raises rather than being taken as true.
        if (masked > 1) Bad(u"strip mask flag %d is not 0 or 1", {int(masked)});
        item.Masked = masked;
        item.Count = r.U32(u"Image count");
        // A strip with no images carries no blocks at all, whatever its mask flag says.
        if (item.Count > 0) {
            if (item.Width == 0 || item.Height == 0)
                Bad(u"strip of %d images has the size %d x %d",
                    {item.Count, int(item.Width), int(item.Height)});
            // Dividing instead of multiplying keeps the check free of overflow. Width 16 allows
            // Count up to 32768/16 = 2048, and 2049 raises.
            if (item.Count > MaxStripPixels / item.Width)
                Bad(u"%d images of width %d exceed the strip's %d pixels",
                    {item.Count, int(item.Width), MaxStripPixels});
            item.Image = ReadBlock(r, item.Compressed, maxDecoded, true);
            if (item.Masked) item.Mask = ReadBlock(r, item.Compressed, maxDecoded, true);
        }
    } else if (flags & FlagPayload) {
        item.HasPayload = true;
        item.Data = ReadBlock(r, item.Compressed, maxDecoded, kind == K::icBitmap);
    }
    return item;
}

// Flags are derived from the item rather than stored in it. The description and ident bits are set
// only for a non-empty description and a nonzero ident. The payload bit is set only for non-strip
// kinds with HasPayload.
void WriteItem(TStream& out, K kind, const TZRKContainerItem& item) {
    const std::string description = StringToAnsi(item.Description);
    // The length goes out as one byte, so the ANSI form must stay within 255 bytes.
    if (description.size() > 255) Bad(u"description of %d bytes is longer than 255", {description.size()});
    const bool strip = ContainerHoldsStrips(kind);
    Byte flags = PixelFormatBits(item.PixelFormat);
    if (item.Compressed) flags |= FlagCompressed;
    if (!description.empty()) flags |= FlagDescription;
    if (item.Ident) flags |= FlagIdent;
    if (!strip && item.HasPayload) flags |= FlagPayload;
    out.WriteByte(flags);
    if (!description.empty()) {
        out.WriteByte(Byte(description.size()));
        out.WriteBytes(description);
    }
    if (item.Ident) out.WriteWord(item.Ident);
    if (strip) {
        // Applies the same limit ReadItem enforces, so a strip the reader would refuse is not
        // written. A zero width with images also raises here.
        if (item.Count > 0 && (item.Width == 0 || item.Count > MaxStripPixels / item.Width))
            Bad(u"%d images of width %d do not fit a strip of %d pixels",
                {item.Count, int(item.Width), MaxStripPixels});
        out.WriteWord(item.Height);
        out.WriteWord(item.Width);
        out.WriteWord(item.AllocBy);
        out.WriteByte(item.Masked ? 1 : 0);
        out.WriteDWord(item.Count);
        if (item.Count > 0) {
            WriteBlock(out, item.Compressed, item.Image);
            if (item.Masked) WriteBlock(out, item.Compressed, item.Mask);
        }
    } else if (item.HasPayload) {
        WriteBlock(out, item.Compressed, item.Data);
    }
}

} // namespace

// icImageListItem shares the image list signature. A file written with that kind therefore reads
// back as icImageList unless an expected type is given.
std::string_view ContainerSignature(TZRKListItemClassType kind) noexcept {
    switch (kind) {
    case K::icImageList:
    case K::icImageListItem:
        return "ZRKIML30";
    case K::icBitmap:
        return "ZRKBML30";
    case K::icWave:
        return "ZRKWVL30";
    case K::icStringList:
        return "ZRKSLL30";
    case K::icGeneric:
        return "ZRKGLL50";
    case K::icInvalid:
        break;
    }
    return "";
}

// icImageListItem is not among the kinds tried, so ZRKIML30 answers icImageList.
TZRKListItemClassType ContainerKindOfSignature(std::string_view signature) noexcept {
    for (K k : {K::icImageList, K::icBitmap, K::icWave, K::icStringList, K::icGeneric})
        if (signature == ContainerSignature(k)) return k;
    return K::icInvalid;
}

const char* ContainerKindName(TZRKListItemClassType kind) noexcept {
    switch (kind) {
    case K::icImageList:
        return "image list";
    case K::icBitmap:
        return "bitmap list";
    case K::icWave:
        return "sound list";
    case K::icStringList:
        return "string list";
    case K::icGeneric:
        return "generic list";
    case K::icImageListItem:
        return "image strip";
    case K::icInvalid:
        break;
    }
    return "invalid";
}

bool ContainerHoldsStrips(TZRKListItemClassType kind) noexcept {
    return kind == K::icImageList || kind == K::icImageListItem;
}

// Bounds count by the smallest record before the loop: 120 bytes left allow at most 10 strip
// records of 12 bytes. With offsets, each record must begin exactly at its table entry. Items is
// replaced only after every record reads, so a failure leaves the previous Items in place.
void TZRKContainerFile::ReadItems(TStream& in, Cardinal count, const std::vector<Cardinal>* offsets) {
    TCheckedReader r(in);
    const Int64 minRecord = ContainerHoldsStrips(Kind) ? MinStripRecord : MinRecord;
    if (Int64(count) > r.Remaining() / minRecord)
        Bad(u"%d items cannot fit in the %d bytes that remain", {count, r.Remaining()});
    std::vector<TZRKContainerItem> items; // grown as records arrive, not trusted to the count
    for (Cardinal i = 0; i < count; ++i) {
        try {
            const Int64 start = r.Position();
            if (offsets && Int64((*offsets)[i]) != start)
                Bad(u"the offset table gives %d but the record starts at %d", {(*offsets)[i], start});
            items.push_back(ReadItem(r, Kind, MaxDecoded));
        } catch (const EZRKContainerError& e) {
            // Prefixes the zero-based item number to the message from the record reader.
            throw EZRKContainerError(Format(u"Item %d: %s", {i, e.Message()}));
        }
    }
    Items = std::move(items);
}

void TZRKContainerFile::ReadFileForm(TStream& in, std::optional<TZRKListItemClassType> expected) {
    TCheckedReader r(in);
    // Reads the length byte and the eight signature characters in one step; signature is the part
    // after the length byte.
    const std::string head = r.Bytes(9, u"Signature");
    const std::string_view signature = std::string_view(head).substr(1);
    const K kind = head[0] == 8 ? ContainerKindOfSignature(signature) : K::icInvalid;
    // With an expected type, the length byte must be 8 and the signature must be that type's. Kind
    // then becomes the expected type, even icImageListItem.
    if (expected) {
        if (head[0] != 8 || signature != ContainerSignature(*expected))
            Bad(u"signature %s expected (%s)",
                {Ascii(ContainerSignature(*expected)), Ascii(ContainerKindName(*expected))});
        Kind = *expected;
    } else {
        if (kind == K::icInvalid) Bad(u"unknown container signature", {});
        Kind = kind;
    }
    const Cardinal count = r.U32(u"Item count");
    // Each offset takes 4 bytes, so the table alone bounds count: 40 bytes left allow at most 10
    // entries. ReadItems then checks again against the record size.
    if (Int64(count) > r.Remaining() / 4)
        Bad(u"the offset table of %d items runs past the %d bytes that remain", {count, r.Remaining()});
    std::vector<Cardinal> offsets(count);
    for (Cardinal& o : offsets) o = r.U32(u"Offset");
    ReadItems(in, count, &offsets);
}

void TZRKContainerFile::ReadStreamForm(TStream& in) {
    TCheckedReader r(in);
    // The stream form has no offset table, so records are read back to back without position
    // checks.
    ReadItems(in, r.U32(u"Item count"), nullptr);
}

void TZRKContainerFile::WriteStreamForm(TStream& out) const {
    if (Items.size() > 0xFFFFFFFFu) Bad(u"too many items", {});
    out.WriteDWord(Cardinal(Items.size()));
    for (size_t i = 0; i < Items.size(); ++i) {
        try {
            WriteItem(out, Kind, Items[i]);
        } catch (const EZRKContainerError& e) {
            throw EZRKContainerError(Format(u"Item %d: %s", {i, e.Message()}));
        }
    }
}

// Writes placeholder zeros for the offset table, then writes each record while noting where it
// starts. It then seeks back to fill in the table and returns to the end, so the stream is left
// after the last record. Offsets are absolute positions in out, so a record starting past
// 0xFFFFFFFF raises.
void TZRKContainerFile::WriteFileForm(TStream& out) const {
    const std::string_view signature = ContainerSignature(Kind);
    if (signature.empty()) Bad(u"a container of no list type cannot be written", {});
    out.WriteByte(Byte(signature.size()));
    out.WriteBytes(signature);
    if (Items.size() > 0xFFFFFFFFu) Bad(u"too many items", {});
    out.WriteDWord(Cardinal(Items.size()));
    // The table is filled in once the records' positions are known.
    const Int64 table = out.Position();
    out.WriteBytes(std::string(Items.size() * 4, '\0'));
    std::vector<Cardinal> offsets;
    offsets.reserve(Items.size());
    for (size_t i = 0; i < Items.size(); ++i) {
        const Int64 start = out.Position();
        if (start > 0xFFFFFFFF) Bad(u"Item %d: starts beyond the reach of the offset table", {i});
        offsets.push_back(Cardinal(start));
        try {
            WriteItem(out, Kind, Items[i]);
        } catch (const EZRKContainerError& e) {
            throw EZRKContainerError(Format(u"Item %d: %s", {i, e.Message()}));
        }
    }
    const Int64 end = out.Position();
    out.SetPosition(table);
    for (Cardinal o : offsets) out.WriteDWord(o);
    out.SetPosition(end);
}

void TZRKContainerFile::LoadFromFile(const String& fileName, std::optional<TZRKListItemClassType> expected) {
    TFileStream in(fileName, fmOpenRead | fmShareDenyWrite);
    try {
        ReadFileForm(in, expected);
    } catch (const EZRKContainerError& e) {
        throw EZRKContainerError(Format(u"Cannot open file %s: %s", {fileName, e.Message()}));
    }
}

// The whole file is built in memory first, so an error in any item raises before WriteFileAtomic
// is called.
void TZRKContainerFile::SaveToFile(const String& fileName) const {
    TMemoryStream out;
    WriteFileForm(out);
    WriteFileAtomic(fileName, out.Bytes());
}

} // namespace zrk
