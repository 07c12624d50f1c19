// SPDX-License-Identifier: MIT
#include "images/ZRKPNGChunks.h"

#include "images/PngCrc.h"
#include "images/ZRKPNGObject.h"
#include "platform/core/Stream.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

namespace zrk {

// --- Registry ------------------------------------------------------------------------------

#define ZRK_PNG_CHUNK_IMPL(Cls, Parent, N)                                                                   \
    ZRK_CLASS_IMPL(Cls, Parent, nullptr)                                                                     \
    const TZRKPNGChunkClass& Cls::ChunkClass() {                                                             \
        static const TZRKPNGChunkClass cls{&Cls::StaticClass(),                                              \
                                           {N[0], N[1], N[2], N[3]},                                         \
                                           [](TZRKPNGObject* o) -> TZRKPNGChunk* { return new Cls(o); }};    \
        return cls;                                                                                          \
    }

ZRK_CLASS_IMPL(TZRKPNGChunk, TObject, nullptr)
const TZRKPNGChunkClass& TZRKPNGChunk::ChunkClass() {
    // Built once, on first call, as a function-local static. Its factory makes a plain base chunk
    // bound to the given owner, and ChunkClassForName falls back to this entry.
    static const TZRKPNGChunkClass cls{
        &StaticClass(), {0, 0, 0, 0}, [](TZRKPNGObject* o) { return new TZRKPNGChunk(o); }};
    return cls;
}
// Each line defines the class's StaticClass and a ChunkClass entry holding the four name bytes
// taken from the literal and a factory for that class. zTXt derives from the tEXt class, so it
// shares the Keyword and Text fields and their Assign.
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkIEND, TZRKPNGChunk, "IEND")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkIHDR, TZRKPNGChunk, "IHDR")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkIDAT, TZRKPNGChunk, "IDAT")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkPLTE, TZRKPNGChunk, "PLTE")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkgAMA, TZRKPNGChunk, "gAMA")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunktRNS, TZRKPNGChunk, "tRNS")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkpHYs, TZRKPNGChunk, "pHYs")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunktIME, TZRKPNGChunk, "tIME")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkTEXT, TZRKPNGChunk, "tEXt")
ZRK_PNG_CHUNK_IMPL(TZRKPNGChunkzTXT, TZRKPNGChunkTEXT, "zTXt")

const std::vector<const TZRKPNGChunkClass*>& RegisteredChunkClasses() {
    // The ten entries are built once. Their order only sets the search order in ChunkClassForName,
    // and since all the names differ, the first match is the only one.
    static const std::vector<const TZRKPNGChunkClass*> list{
        &TZRKPNGChunkIEND::ChunkClass(), &TZRKPNGChunkIHDR::ChunkClass(), &TZRKPNGChunkIDAT::ChunkClass(),
        &TZRKPNGChunkPLTE::ChunkClass(), &TZRKPNGChunkgAMA::ChunkClass(), &TZRKPNGChunktRNS::ChunkClass(),
        &TZRKPNGChunkpHYs::ChunkClass(), &TZRKPNGChunktIME::ChunkClass(), &TZRKPNGChunkTEXT::ChunkClass(),
        &TZRKPNGChunkzTXT::ChunkClass()};
    return list;
}

// Linear search over the registered classes, comparing the full four-byte name. A name that
// matches none yields the base class, so unknown chunks still load and are kept as raw bytes.
const TZRKPNGChunkClass& ChunkClassForName(const TZRKPNGChunkName& name) {
    for (auto* cls : RegisteredChunkClasses())
        if (cls->Name == name) return *cls;
    return TZRKPNGChunk::ChunkClass();
}

namespace {
// Each buffer starts with a small header saying how it was made.  Large ones are mapped
// directly and asked for huge pages: a decoded image is written once from end to end, and
// faulting it in 4 KB at a time cost more than the unfiltering.  The address sanitizer
// watches only heap blocks, so it keeps them all on the heap.
constexpr size_t BufferHeader = 64;
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the threshold is the largest size_t, so total never reaches it and
// every buffer comes from calloc.
constexpr size_t MapThreshold = ~size_t(0);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t MapThreshold = ~size_t(0);
#else
// One MiB. For example, 512x512 at 24 bits is 786432 bytes plus the header and stays on the heap,
// while 1024x1024 at 24 bits is 3 MiB and is mapped.
constexpr size_t MapThreshold = size_t(1) << 20;
#endif
#else
constexpr size_t MapThreshold = size_t(1) << 20;
#endif
// Copied into the first bytes of the 64-byte header. The header's width keeps the returned pointer
// as aligned as the block start for common alignments.
struct BufferInfo {
    size_t Length; // of the mapping; 0 for a heap block
};
} // namespace

// Deleter of TZRKPNGBuffer. It steps back over the header to the real block start and reads how
// the block was made, so only pointers returned by AllocPngBuffer may reach it.
void TZRKPNGFree::operator()(Byte* p) const noexcept {
    if (!p) return;
    Byte* base = p - BufferHeader;
    BufferInfo info;
    // memcpy reads the record from raw bytes without alignment or aliasing concerns.
    std::memcpy(&info, base, sizeof info);
    // A nonzero length means the block was mapped, and munmap needs the whole mapping, header
    // included.
    if (info.Length)
        munmap(base, info.Length);
    else
        std::free(base);
}

// The memory comes back zero-filled, because calloc zeroes and anonymous mappings start as zero
// pages. Failure throws rather than returning null.
TZRKPNGBuffer AllocPngBuffer(UInt64 size) {
    // Beyond half the address space the request cannot be meant; calloc may also refuse.
    if (size > (UInt64(1) << 40)) throw EZRKPNGOutMemory(PngMsg::OutMemory);
    // With size capped at 2^40, adding the 64-byte header cannot wrap a 64-bit size_t.
    const size_t total = size_t(size) + BufferHeader;
    BufferInfo info{0};
    Byte* base = nullptr;
    // If mmap fails, base stays null and the throw below follows; there is no retry with calloc.
    if (total >= MapThreshold) {
        void* m = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            madvise(m, total, MADV_HUGEPAGE); // a hint: without huge pages the mapping still works
            base = static_cast<Byte*>(m);
            info.Length = total;
        }
    } else {
        base = static_cast<Byte*>(std::calloc(total, 1));
    }
    if (!base) throw EZRKPNGOutMemory(PngMsg::OutMemory);
    // The deleter relies on this record: Length 0 marks a heap block, anything else a mapping of
    // that length.
    std::memcpy(base, &info, sizeof info);
    // Callers see only the bytes past the header.
    return TZRKPNGBuffer(base + BufferHeader);
}

// Drops only the pages lying wholly inside [from, to) and keeps partial pages at both ends. For
// example, with 4096-byte pages, a buffer at 65600 and the range 0 to 10000, first rounds up to
// 69632 and last rounds down to 73728, so one page goes. Released pages of private anonymous
// memory read back as zeros on Linux.
void ReleasePngBufferPages(Byte* buffer, size_t from, size_t to) noexcept {
    // The page size is queried once, on first call.
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(buffer) + from + page - 1) / page * page;
    const uintptr_t last = (reinterpret_cast<uintptr_t>(buffer) + to) / page * page;
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// --- Base chunk ----------------------------------------------------------------------------

TZRKPNGChunk::TZRKPNGChunk(TZRKPNGObject* owner) : FOwner(owner) {
    FName = GetChunkClass().Name; // the base class: set by loading or assignment
    ResizeData(0);
}

// One extra zeroed byte is kept, so FData.data() points at valid memory even for size 0.
// FDataSize, not FData.size(), is the payload length.
void TZRKPNGChunk::ResizeData(size_t newSize) {
    FData.assign(newSize + 1, 0);
    FDataSize = newSize;
}

// Finds this chunk by identity in the owner's list; returns -1 if it is not listed.
int TZRKPNGChunk::Index() const {
    const TZRKPNGList& list = FOwner->Chunks();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i) == this) return i;
    return -1;
}

// Every chunk of an object reaches the same header through the owner.
TZRKPNGChunkIHDR& TZRKPNGChunk::Header() const {
    return FOwner->Header();
}

// The class descriptors are compared by address, so the source must be of exactly this class; a
// subclass does not match.
void TZRKPNGChunk::CheckSameClass(const TZRKPNGChunk& source) const {
    if (&source.ClassType() != &ClassType()) FOwner->RaiseError<EZRKPNGError>(PngMsg::IncompatibleChunks);
}

// Copies only the name and the raw bytes; subclasses add their decoded fields on top.
void TZRKPNGChunk::Assign(const TZRKPNGChunk& source) {
    FName = source.FName;
    FData = source.FData;
    FDataSize = source.FDataSize;
}

// The caller has already read the length and type, and size is that length. The payload is read,
// then the 4 CRC bytes, which leaves the stream at the next chunk. A short read of either calls
// RaiseError.
bool TZRKPNGChunk::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    FName = name;
    ResizeData(size_t(size));
    Byte crc[4];
    if (stream.Read(FData.data(), size) != size || stream.Read(crc, 4) != 4)
        FOwner->RaiseError<EZRKPNGUnexpectedEnd>(PngMsg::UnexpectedEnd);
    return true; // the stored CRC is not compared
}

// Writes the standard PNG chunk layout: 4-byte big-endian length, 4-byte type, data, then a CRC.
// An empty IEND is therefore 12 bytes.
bool TZRKPNGChunk::WriteChunk(TStream& stream, const Byte* data, size_t size) {
    Byte head[8];
    PngWriteBE32(head, Cardinal(size));
    std::memcpy(head + 4, FName.data(), 4);
    // The CRC covers the type and the data but never the length field.
    Cardinal crc = PngUpdateCrc(0, head + 4, 4);
    crc = PngUpdateCrc(crc, data, size);
    Byte tail[4];
    PngWriteBE32(tail, crc);
    stream.WriteBuffer(head, 8);
    // A zero-size payload is skipped, so data may then be null.
    if (size) stream.WriteBuffer(data, Int64(size));
    stream.WriteBuffer(tail, 4);
    return true;
}

// The base class writes its stored bytes back unchanged, so unknown chunks round-trip as read.
bool TZRKPNGChunk::SaveToStream(TStream& stream) {
    return WriteChunk(stream, FData.data(), FDataSize);
}

// The base constructor set the base class's name; each subclass constructor replaces it with its
// own.
TZRKPNGChunkIEND::TZRKPNGChunkIEND(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}
TZRKPNGChunkIDAT::TZRKPNGChunkIDAT(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

// --- IHDR ----------------------------------------------------------------------------------

TZRKPNGChunkIHDR::TZRKPNGChunkIHDR(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

// Gives the bits per pixel of the in-memory image, not of the file. Grey and palette images keep
// depths 1, 4 and 8, widen 2 to 4 and reduce 16 to 8. Grey with alpha becomes 8 bits, and every
// other colour type becomes 24 bits. For example, type 0 at depth 2 gives 4, and type 6 at depth
// 16 gives 24.
int TZRKPNGChunkIHDR::MemoryBitsPerPixel(int colorType, int bitDepth) {
    switch (colorType) {
    case 0:
    case 3:
        return bitDepth == 2 ? 4 : bitDepth == 16 ? 8 : bitDepth;
    case 4:
        return 8;
    default:
        return 24;
    }
}

namespace {
// The stand-in for the platform's halftone palette: a 6x6x6 colour cube and a grey ramp.
std::vector<TZRKRGBQuad> HalftonePalette() {
    // 6x6x6 gives 216 cube entries, plus 40 greys, for 256 in all. Channel steps of 51 span 0 to
    // 255. Entries are laid out blue, green, red, as the quad's field order requires.
    std::vector<TZRKRGBQuad> pal;
    pal.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) pal.push_back({Byte(b * 51), Byte(g * 51), Byte(r * 51), 0});
    // The grey levels (i+1)*255/41 run from 6 to 248, leaving out 0 and 255, which the cube
    // already holds.
    for (int i = 0; i < 40; ++i) {
        Byte v = Byte((i + 1) * 255 / 41);
        pal.push_back({v, v, v, 0});
    }
    return pal;
}
} // namespace

// Spreads n greys evenly over 0 to 255 with rounding, then maps each through the 256-entry gamma
// table. For n=4 the indices are 0, 85, 170 and 255. For n=1 only index 0 is used, and n=0 gives
// an empty palette.
std::vector<TZRKRGBQuad> PngGreyRamp(const Byte* gamma, int n) {
    std::vector<TZRKRGBQuad> pal(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Byte v = gamma[n > 1 ? (i * 255 + (n - 1) / 2) / (n - 1) : 0];
        pal[size_t(i)] = {v, v, v, 0};
    }
    return pal;
}

void TZRKPNGChunkIHDR::FreeImageData() {
    ImageData.reset();
    ImageAlpha.reset();
    Palette.clear();
    HasPalette = false;
}

// Must run after IHDRData is filled, and it discards any previous pixels. Rows are padded to whole
// 4-byte words: width 3 at 24 bits gives (72+31)/32*4 = 12 bytes, and width 10 at 4 bits gives 8
// bytes.
void TZRKPNGChunkIHDR::PrepareImageData() {
    FreeImageData();
    const int type = IHDRData.ColorType, depth = IHDRData.BitDepth;
    FBitsPerPixel = MemoryBitsPerPixel(type, depth);
    // Images of up to 8 bits in memory are indexed, so grey images get a palette too.
    HasPalette = FBitsPerPixel <= 8;
    BytesPerRow = ((Int64(FBitsPerPixel) * IHDRData.Width + 31) / 32) * 4;
    ImageData = AllocPngBuffer(UInt64(BytesPerRow) * IHDRData.Height);
    // Only the colour types with an alpha channel get a separate alpha plane, one byte per pixel.
    if (type == 4 || type == 6) ImageAlpha = AllocPngBuffer(UInt64(IHDRData.Width) * IHDRData.Height);
    if (HasPalette) {
        // n is 2, 16 or 256, because FBitsPerPixel here is 1, 4 or 8.
        const size_t n = size_t(1) << FBitsPerPixel;
        // Palette images start with the halftone entries until PLTE overwrites them. Grey images
        // get a ramp through the owner's gamma table as it stands at this moment.
        Palette = type == 3 ? HalftonePalette() : PngGreyRamp(FOwner->GammaTable, int(n));
        // Cuts the 256 halftone entries to the pixel range: at depth 4 only the first 16 cube
        // entries remain.
        Palette.resize(n);
    }
}

// Rebuilds the buffers from the copied header, then copies the pixels. The palette is copied last,
// because PrepareImageData had just replaced it with the default one.
void TZRKPNGChunkIHDR::Assign(const TZRKPNGChunk& source) {
    CheckSameClass(source);
    TZRKPNGChunk::Assign(source);
    auto& src = static_cast<const TZRKPNGChunkIHDR&>(source);
    IHDRData = src.IHDRData;
    PrepareImageData();
    if (src.ImageData) std::memcpy(ImageData.get(), src.ImageData.get(), size_t(ImageSize()));
    if (src.ImageAlpha && ImageAlpha)
        std::memcpy(ImageAlpha.get(), src.ImageAlpha.get(), size_t(IHDRData.Width) * IHDRData.Height);
    Palette = src.Palette;
}

// The 13 header bytes are read big-endian and checked in order: size limit, compression,
// interlace, then zero dimensions and whether the colour type and depth go together.
bool TZRKPNGChunkIHDR::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    auto& owner = *FOwner;
    if (FDataSize < 13) owner.RaiseError<EZRKPNGInvalidIHDR>(PngMsg::InvalidIHDR);
    const Byte* d = FData.data();
    IHDRData.Width = PngReadBE32(d);
    IHDRData.Height = PngReadBE32(d + 4);
    IHDRData.BitDepth = d[8];
    IHDRData.ColorType = d[9];
    IHDRData.CompressionMethod = d[10];
    IHDRData.FilterMethod = d[11];
    IHDRData.InterlaceMethod = d[12];
    // The 65535 limit keeps the pixel buffer near 12 GiB at most: 196608-byte rows at 24 bits
    // times 65535 rows, well under the 2^40 cap in AllocPngBuffer.
    if (IHDRData.Width > 65535 || IHDRData.Height > 65535)
        owner.RaiseError<EZRKPNGSizeExceeds>(PngMsg::SizeExceeds);
    if (IHDRData.CompressionMethod != 0)
        owner.RaiseError<EZRKPNGUnknownCompression>(PngMsg::UnknownCompression);
    if (IHDRData.InterlaceMethod > 1) owner.RaiseError<EZRKPNGUnknownInterlace>(PngMsg::UnknownInterlace);
    if (IHDRData.Width == 0 || IHDRData.Height == 0 ||
        !IsValidPngFormat(IHDRData.ColorType, IHDRData.BitDepth))
        owner.RaiseError<EZRKPNGInvalidIHDR>(PngMsg::InvalidIHDR);
    // The owner keeps the interlace method; SaveToStream reads it back from there.
    owner.SetInterlaceMethod(TInterlaceMethod(IHDRData.InterlaceMethod));
    // Buffers are allocated as soon as a valid header is read; an allocation failure throws
    // OutMemory.
    PrepareImageData();
    return true;
}

bool TZRKPNGChunkIHDR::SaveToStream(TStream& stream) {
    if (IHDRData.BitDepth == 2) {
        // The image holds 2-bit samples widened to 4 bits; so does the file from now on.
        IHDRData.BitDepth = 4;
        // A grey key is widened the same way as the pixels: times 5 maps the 2-bit values 0..3 to
        // 0, 5, 10 and 15, so a key of 2 becomes 10.
        if (auto* trns = FOwner->Chunks().Find<TZRKPNGChunktRNS>(); trns && IHDRData.ColorType == 0) {
            int v = PngReadBE16(trns->PaletteValues.data()) & 3;
            PngWriteBE16(trns->PaletteValues.data(), Word(v * 5));
        }
    }
    Byte d[13];
    PngWriteBE32(d, IHDRData.Width);
    PngWriteBE32(d + 4, IHDRData.Height);
    d[8] = IHDRData.BitDepth;
    d[9] = IHDRData.ColorType;
    d[10] = IHDRData.CompressionMethod;
    d[11] = IHDRData.FilterMethod;
    // The owner's interlace setting can differ from what was loaded, and the field is updated to
    // match what gets written.
    d[12] = Byte(FOwner->InterlaceMethod());
    IHDRData.InterlaceMethod = d[12];
    return WriteChunk(stream, d, 13);
}

// --- PLTE ----------------------------------------------------------------------------------

TZRKPNGChunkPLTE::TZRKPNGChunkPLTE(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

// Copies the raw bytes and the entry count; the decoded colours live in the header's palette and
// are not copied here.
void TZRKPNGChunkPLTE::Assign(const TZRKPNGChunk& source) {
    CheckSameClass(source);
    TZRKPNGChunk::Assign(source);
    FCount = static_cast<const TZRKPNGChunkPLTE&>(source).FCount;
}

bool TZRKPNGChunkPLTE::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    auto& owner = *FOwner;
    // Rejects an empty payload, a length that is not a multiple of 3, more than 256 entries, or a
    // PLTE that is already in the owner's list.
    if (FDataSize % 3 != 0 || FDataSize == 0 || FDataSize / 3 > 256 ||
        owner.Chunks().Find<TZRKPNGChunkPLTE>())
        owner.RaiseError<EZRKPNGInvalidPalette>(PngMsg::InvalidPalette);
    FCount = int(FDataSize / 3);
    auto& header = Header();
    // Only palette images take these colours; for other types the chunk stays as raw bytes.
    if (header.IHDRData.ColorType == 3 && header.HasPalette) {
        // Entries that the pixels may use but the file does not give stay black.
        std::fill(header.Palette.begin(), header.Palette.end(), TZRKRGBQuad{});
        const Byte* g = owner.GammaTable;
        // The palette holds 2^depth entries, so file entries beyond that are dropped: a 256-entry
        // PLTE in a 4-bit image keeps 16.
        for (int i = 0; i < FCount && size_t(i) < header.Palette.size(); ++i) {
            const Byte* p = FData.data() + 3 * i;
            // The file gives red, green, blue, and the quad is stored blue, green, red, each
            // channel passed through the gamma table.
            header.Palette[size_t(i)] = {g[p[2]], g[p[1]], g[p[0]], 0};
        }
    }
    return true;
}

// Raises for indices past the file's entry count, even when the palette is larger.
TZRKRGBQuad TZRKPNGChunkPLTE::Item(int index) const {
    const auto& pal = Header().Palette;
    if (index < 0 || index >= FCount || size_t(index) >= pal.size())
        FOwner->RaiseError<EZRKPNGError>(PngMsg::NoPaletteEntry);
    return pal[size_t(index)];
}

bool TZRKPNGChunkPLTE::SaveToStream(TStream& stream) {
    const auto& header = Header();
    // A suggested palette of a colour image is not the image's: it goes back as read.
    if (header.IHDRData.ColorType != 3) return TZRKPNGChunk::SaveToStream(stream);
    const auto& pal = header.Palette;
    // FCount 0, as in a chunk that was never loaded, writes the whole palette. Otherwise the
    // smaller of the count and the palette size is written.
    size_t n = FCount ? std::min(size_t(FCount), pal.size()) : pal.size();
    std::vector<Byte> d(n * 3);
    const Byte* inv = FOwner->InverseGamma;
    for (size_t i = 0; i < n; ++i) {
        // Inverse gamma undoes the table applied on load, and the channels are written back in
        // file order: red, green, blue.
        d[3 * i] = inv[pal[i].rgbRed];
        d[3 * i + 1] = inv[pal[i].rgbGreen];
        d[3 * i + 2] = inv[pal[i].rgbBlue];
    }
    return WriteChunk(stream, d.data(), d.size());
}

// --- gAMA ----------------------------------------------------------------------------------

TZRKPNGChunkgAMA::TZRKPNGChunkgAMA(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
    // A fresh gAMA holds a four-byte big-endian value of 1 until it is set or loaded.
    ResizeData(4);
    SetGamma(1);
}

void TZRKPNGChunkgAMA::Assign(const TZRKPNGChunk& source) {
    CheckSameClass(source);
    TZRKPNGChunk::Assign(source);
}

Cardinal TZRKPNGChunkgAMA::Gamma() const {
    // Returns 0 when the payload is shorter than 4 bytes.
    return FDataSize >= 4 ? PngReadBE32(FData.data()) : 0;
}

void TZRKPNGChunkgAMA::SetGamma(Cardinal value) {
    if (FDataSize < 4) ResizeData(4);
    PngWriteBE32(FData.data(), value);
}

bool TZRKPNGChunkgAMA::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    // A zero gamma is ignored; otherwise the owner's tables are rebuilt, and palettes built after
    // this use them.
    if (Cardinal g = Gamma()) FOwner->BuildGammaTables(g);
    return true;
}

// --- tRNS ----------------------------------------------------------------------------------

TZRKPNGChunktRNS::TZRKPNGChunktRNS(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
    // All 256 alpha entries default to fully opaque.
    PaletteValues.fill(255);
}

void TZRKPNGChunktRNS::Assign(const TZRKPNGChunk& source) {
    TZRKPNGChunk::Assign(source);
    // Raw bytes are copied from any chunk, but the decoded values only from another tRNS.
    if (auto* src = dynamic_cast<const TZRKPNGChunktRNS*>(&source)) {
        PaletteValues = src->PaletteValues;
        FBitTransparency = src->FBitTransparency;
    }
}

void TZRKPNGChunktRNS::SetDataSize(size_t size) {
    FData.assign(size + 1, 0);
    FDataSize = size;
}

// Payloads over 256 bytes are rejected. The first FDataSize alpha values come from the file and
// the rest stay 255.
bool TZRKPNGChunktRNS::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    if (FDataSize > 256) FOwner->RaiseError<EZRKPNGInvalidPalette>(PngMsg::InvalidPalette);
    PaletteValues.fill(255);
    std::memcpy(PaletteValues.data(), FData.data(), FDataSize);
    const int type = Header().IHDRData.ColorType;
    if (type == 3) {
        // Bit transparency only when exactly one entry is fully transparent and the rest opaque;
        // any other mix needs blending.
        int zeros = 0, others = 0;
        // For example, the alphas {255, 0, 255} give one zero and no partial values, so the result
        // is bit transparency, while {0, 128} gives blending.
        for (size_t i = 0; i < FDataSize; ++i) {
            if (PaletteValues[i] == 0)
                ++zeros;
            else if (PaletteValues[i] != 255)
                ++others;
        }
        FBitTransparency = zeros == 1 && others == 0;
    } else {
        // For grey and RGB images the chunk is a single key colour, which is always on or off.
        FBitTransparency = true;
    }
    return true;
}

// Reads the 16-bit big-endian key of one component (0 for grey or red, 1 green, 2 blue) and fits
// it to the in-memory depth. At depth 16 the high byte is kept, so 0x1234 gives 0x12; at depth 4,
// 0x0007 gives 7.
int TZRKPNGChunktRNS::KeySample(int component) const {
    const int depth = Header().IHDRData.BitDepth;
    const int v = PngReadBE16(PaletteValues.data() + 2 * component);
    return depth == 16 ? v >> 8 : v & ((1 << depth) - 1);
}

void TZRKPNGChunktRNS::SetTransparentColor(TColorRef color) {
    const auto& header = Header();
    PaletteValues.fill(0);
    FBitTransparency = true;
    const int depth = header.IHDRData.BitDepth;
    // A key must be a sample the image can hold: scaled to low bit depths, repeated for 16 bits.
    auto sample = [depth](Byte v) -> Word {
        // For example, 200 becomes 200*257 = 0xC8C8 at 16 bits, and (200*15+127)/255 = 12 at depth
        // 4.
        if (depth == 16) return Word(v * 257);
        if (depth == 8) return v;
        const int max = (1 << depth) - 1;
        return Word((v * max + 127) / 255);
    };
    switch (header.IHDRData.ColorType) {
    case 0:
        SetDataSize(2);
        PngWriteBE16(PaletteValues.data(), sample(PngRValue(color)));
        break;
    case 2:
        SetDataSize(6);
        PngWriteBE16(PaletteValues.data(), sample(PngRValue(color)));
        PngWriteBE16(PaletteValues.data() + 2, sample(PngGValue(color)));
        PngWriteBE16(PaletteValues.data() + 4, sample(PngBValue(color)));
        break;
    // Looks for an exact palette match. Entries before it become opaque and the match stays 0 from
    // the fill, so a match at index 3 gives the alphas 255, 255, 255, 0 and a size of 4.
    case 3: {
        size_t i = 0;
        for (; i < header.Palette.size() && i < 256; ++i) {
            const TZRKRGBQuad& q = header.Palette[i];
            if (q.rgbRed == PngRValue(color) && q.rgbGreen == PngGValue(color) &&
                q.rgbBlue == PngBValue(color))
                break;
        }
        if (i >= header.Palette.size() || i >= 256) i = 0; // not found: entry 0
        for (size_t k = 0; k < i; ++k) PaletteValues[k] = 255;
        SetDataSize(i + 1);
        break;
    }
    default:
        break;
    }
}

bool TZRKPNGChunktRNS::SaveToStream(TStream& stream) {
    // At most 256 bytes are written, taken from the alpha array.
    std::vector<Byte> d(PaletteValues.begin(), PaletteValues.begin() + std::min<size_t>(FDataSize, 256));
    const auto& h = Header().IHDRData;
    if ((h.ColorType == 0 || h.ColorType == 2) && h.BitDepth == 16) {
        // Pixels are written as the high byte repeated; the key must match them.
        for (size_t i = 0; i + 1 < d.size(); i += 2) d[i + 1] = d[i];
    }
    return WriteChunk(stream, d.data(), d.size());
}

// --- pHYs, tIME ----------------------------------------------------------------------------

TZRKPNGChunkpHYs::TZRKPNGChunkpHYs(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

void TZRKPNGChunkpHYs::Assign(const TZRKPNGChunk& source) {
    // Raw bytes are copied from any chunk, but the decoded fields only from another pHYs.
    TZRKPNGChunk::Assign(source);
    if (auto* src = dynamic_cast<const TZRKPNGChunkpHYs*>(&source))
        PPUnitX = src->PPUnitX, PPUnitY = src->PPUnitY, UnitType = src->UnitType;
}

bool TZRKPNGChunkpHYs::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    // A payload of any length other than 9 leaves the fields as they were. A unit byte other than
    // 1 is read as unknown.
    if (FDataSize == 9) {
        PPUnitX = PngReadBE32(FData.data());
        PPUnitY = PngReadBE32(FData.data() + 4);
        UnitType = FData[8] == 1 ? utMeter : utUnknown;
    }
    return true;
}

bool TZRKPNGChunkpHYs::SaveToStream(TStream& stream) {
    Byte d[9];
    // Writes the current fields rather than the loaded bytes.
    PngWriteBE32(d, PPUnitX);
    PngWriteBE32(d + 4, PPUnitY);
    d[8] = Byte(UnitType);
    return WriteChunk(stream, d, 9);
}

TZRKPNGChunktIME::TZRKPNGChunktIME(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

void TZRKPNGChunktIME::Assign(const TZRKPNGChunk& source) {
    TZRKPNGChunk::Assign(source);
    if (auto* s = dynamic_cast<const TZRKPNGChunktIME*>(&source))
        Year = s->Year, Month = s->Month, Day = s->Day, Hour = s->Hour, Minute = s->Minute,
        Second = s->Second;
}

bool TZRKPNGChunktIME::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    // The year is two bytes big-endian, followed by one byte each for month, day, hour, minute and
    // second. Any other length leaves the fields unchanged.
    if (FDataSize == 7) {
        const Byte* d = FData.data();
        Year = PngReadBE16(d);
        Month = d[2], Day = d[3], Hour = d[4], Minute = d[5], Second = d[6];
    }
    return true;
}

bool TZRKPNGChunktIME::SaveToStream(TStream& stream) {
    Byte d[7];
    // Writes the current fields rather than the loaded bytes.
    PngWriteBE16(d, Year);
    d[2] = Month, d[3] = Day, d[4] = Hour, d[5] = Minute, d[6] = Second;
    return WriteChunk(stream, d, 7);
}

// --- tEXt, zTXt ----------------------------------------------------------------------------

TZRKPNGChunkTEXT::TZRKPNGChunkTEXT(TZRKPNGObject* owner) : TZRKPNGChunk(owner) {
    FName = ChunkClass().Name;
}

void TZRKPNGChunkTEXT::Assign(const TZRKPNGChunk& source) {
    TZRKPNGChunk::Assign(source);
    // Takes the decoded fields from any tEXt-derived source, zTXt included.
    if (auto* s = dynamic_cast<const TZRKPNGChunkTEXT*>(&source)) Keyword = s->Keyword, Text = s->Text;
}

bool TZRKPNGChunkTEXT::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    // The keyword runs to the first zero and the text is everything after it; "Title\0Hi" gives
    // "Title" and "Hi". Without a zero the whole payload is the keyword. Payloads of 2 bytes or
    // fewer leave both fields unchanged.
    if (FDataSize > 2) {
        const char* d = reinterpret_cast<const char*>(FData.data());
        size_t zero = std::find(d, d + FDataSize, '\0') - d;
        Keyword.assign(d, zero);
        Text = zero < FDataSize ? std::string(d + zero + 1, FDataSize - zero - 1) : std::string();
    }
    return true;
}

bool TZRKPNGChunkTEXT::SaveToStream(TStream& stream) {
    // Writes the keyword, a zero separator, then the text bytes uncompressed.
    std::vector<Byte> d(Keyword.size() + 1 + Text.size());
    std::memcpy(d.data(), Keyword.data(), Keyword.size());
    d[Keyword.size()] = 0;
    std::memcpy(d.data() + Keyword.size() + 1, Text.data(), Text.size());
    return WriteChunk(stream, d.data(), d.size());
}

TZRKPNGChunkzTXT::TZRKPNGChunkzTXT(TZRKPNGObject* owner) : TZRKPNGChunkTEXT(owner) {
    FName = ChunkClass().Name;
}

namespace {
// Inflates a whole zlib stream; false on corrupt data or when more than cap bytes come out.
bool InflateCapped(const Byte* src, size_t size, size_t cap, std::string& out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Byte*>(src);
    zs.avail_in = uInt(size);
    // Output comes in 16 KiB steps. The cap is checked after each append, so out can pass it by up
    // to one step before the call fails, and on failure out holds partial data.
    Byte buf[16384];
    int ret;
    do {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        ret = inflate(&zs, Z_NO_FLUSH);
        // Truncated input ends with Z_BUF_ERROR once inflate can make no progress, which leaves
        // the loop and returns false.
        if (ret != Z_OK && ret != Z_STREAM_END) break;
        out.append(reinterpret_cast<char*>(buf), sizeof buf - zs.avail_out);
        // Forcing an error code ends the loop and makes the result false.
        if (out.size() > cap) ret = Z_DATA_ERROR;
    } while (ret == Z_OK);
    inflateEnd(&zs);
    return ret == Z_STREAM_END;
}
} // namespace

bool TZRKPNGChunkzTXT::LoadFromStream(TStream& stream, const TZRKPNGChunkName& name, Int64 size) {
    if (!TZRKPNGChunk::LoadFromStream(stream, name, size)) return false;
    // The layout is keyword, zero, a method byte, then the zlib stream at zero+2; for "Key\0\0..."
    // the stream starts at offset 5. Text is cleared first, so a failed inflate leaves it empty.
    if (FDataSize > 3) {
        const char* d = reinterpret_cast<const char*>(FData.data());
        size_t zero = std::find(d, d + FDataSize, '\0') - d;
        Keyword.assign(d, zero);
        Text.clear();
        if (zero + 2 < FDataSize) {
            std::string text;
            if (InflateCapped(FData.data() + zero + 2, FDataSize - zero - 2, ZRKPNGMaxInflatedText, text))
                Text = std::move(text);
        }
    }
    return true;
}

bool TZRKPNGChunkzTXT::SaveToStream(TStream& stream) {
    // An empty Text is replaced by a single space before compressing, which also changes the
    // field.
    if (Text.empty()) Text.assign(1, ' ');
    // compressBound gives the largest possible output, and outLen returns the real size, so only
    // that many bytes after the keyword and the two bytes following it are written.
    uLongf bound = compressBound(uLong(Text.size()));
    std::vector<Byte> d(Keyword.size() + 2 + bound);
    std::memcpy(d.data(), Keyword.data(), Keyword.size());
    d[Keyword.size()] = 0;
    d[Keyword.size() + 1] = 0; // compression method 0
    uLongf outLen = bound;
    int ret = compress2(d.data() + Keyword.size() + 2, &outLen, reinterpret_cast<const Byte*>(Text.data()),
                        uLong(Text.size()), FOwner->CompressionLevel());
    // The zlib code is appended as text to the error message.
    if (ret != Z_OK) FOwner->RaiseError<EZRKPNGZLIBError>(PngMsg::ZLIBCompressError + ZlibErrorText(ret));
    return WriteChunk(stream, d.data(), Keyword.size() + 2 + outLen);
}

} // namespace zrk
