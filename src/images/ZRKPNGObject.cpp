// SPDX-License-Identifier: MIT
#include "images/ZRKPNGObject.h"

#include "images/PngCrc.h"
#include "platform/core/Stream.h"

#include <cmath>
#include <cstring>

namespace zrk {

ZRK_CLASS_IMPL(TZRKPNGObject, TGraphic, nullptr)

namespace {
constexpr Byte PngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

const bool Registered = [] {
    RegisterGraphicClass(u"png", u"Portable Network Graphics", TZRKPNGObject::StaticClass(),
                         [] { return std::unique_ptr<TGraphic>(new TZRKPNGObject); });
    return true;
}();
} // namespace

TZRKPNGObject::TZRKPNGObject() : FChunkList(this) {
    (void)Registered; // the registration lives wherever the picture is linked in
    // Starts with identity gamma tables, so stored and displayed values are equal.
    ResetGamma();
}

TZRKPNGObject::~TZRKPNGObject() {
    FChunkList.Clear();
}

void TZRKPNGObject::Clear() {
    FChunkList.Clear();
    ResetGamma();
}

void TZRKPNGObject::ResetGamma() {
    for (int i = 0; i < 256; ++i) GammaTable[i] = InverseGamma[i] = Byte(i);
}

// Fills GammaTable (file value to displayed) and InverseGamma (displayed back to file value) for a
// gAMA value; 0 leaves the tables as they are.
void TZRKPNGObject::BuildGammaTables(Cardinal gamma) {
    if (gamma == 0) return;
    // Files of one source share their gamma: keep the last tables (per thread) at hand.
    struct Cache {
        Cardinal Gamma = 0;
        Byte Table[256], Inverse[256];
    };
    thread_local Cache cache;
    if (cache.Gamma != gamma) {
        // With gamma = 45455 the exponent is 1 / (0.45455 * 2.2), about 1, so both tables come out
        // close to identity.
        const double x = 1.0 / (double(gamma) / 100000.0 * 2.2);
        int source[256];
        std::fill(source, source + 256, -1);
        for (int i = 0; i < 256; ++i) {
            const double y = i / 255.0;
            // 0 always maps to 0; an exponent of 0 maps every other value to 255.
            const double p = y == 0 ? 0.0 : x == 0 ? 1.0 : std::pow(y, x);
            const int v = std::clamp(int(std::nearbyint(p * 255.0)), 0, 255);
            cache.Table[i] = Byte(v);
            source[v] = i; // a later i overwrites an earlier one
        }
        // Displayed values that no file value reaches map back through their nearest hit
        // (the lower one on a tie): distances from the left and from the right, then the smaller.
        int left[256], right[256];
        for (int v = 0, last = -1; v < 256; ++v) left[v] = last = source[v] >= 0 ? v : last;
        for (int v = 255, last = -1; v >= 0; --v) right[v] = last = source[v] >= 0 ? v : last;
        for (int v = 0; v < 256; ++v) {
            int hit = left[v];
            // A tie keeps the left hit: for v = 5 with hits at 3 and 7, both distances are 2 and 3
            // wins. Every file value lands on some v, so at least one side always finds a hit.
            if (hit < 0 || (right[v] >= 0 && right[v] - v < v - hit)) hit = right[v];
            cache.Inverse[v] = Byte(source[hit]);
        }
        cache.Gamma = gamma;
    }
    std::memcpy(GammaTable, cache.Table, 256);
    std::memcpy(InverseGamma, cache.Inverse, 256);
}

int TZRKPNGObject::Width() const {
    return HasHeader() ? int(Header().IHDRData.Width) : 0;
}
int TZRKPNGObject::Height() const {
    return HasHeader() ? int(Header().IHDRData.Height) : 0;
}

// Only an IHDR chunk at index 0 counts as a header.
bool TZRKPNGObject::HasHeader() const {
    TZRKPNGChunk* c = FChunkList.Item(0);
    return c && c->Is<TZRKPNGChunkIHDR>();
}

TZRKPNGChunkIHDR& TZRKPNGObject::Header() const {
    if (!HasHeader()) RaiseError<EZRKPNGHeaderNotPresent>(PngMsg::HeaderNotPresent);
    return *static_cast<TZRKPNGChunkIHDR*>(FChunkList.Item(0));
}

// Reads the signature, then chunks until IEND or a chunk whose load reports failure. The first
// chunk must be IHDR and no later one may be.
void TZRKPNGObject::LoadFromStream(TStream& stream) {
    Clear();
    Byte sig[8];
    if (stream.Read(sig, 8) != 8 || std::memcmp(sig, PngSignature, 8) != 0)
        RaiseError<EZRKPNGInvalidFileHeader>(PngMsg::InvalidFileHeader);
    bool hasImage = false;
    for (;;) {
        Byte head[8];
        if (stream.Read(head, 8) != 8) RaiseError<EZRKPNGUnexpectedEnd>(PngMsg::UnexpectedEnd);
        // Each chunk starts with a big-endian 32-bit length and then its four-character type.
        const Cardinal len = PngReadBE32(head);
        const TZRKPNGChunkName name{char(head[4]), char(head[5]), char(head[6]), char(head[7])};
        const bool isIHDR = std::memcmp(head + 4, "IHDR", 4) == 0;
        const bool isIDAT = std::memcmp(head + 4, "IDAT", 4) == 0;
        if (FChunkList.Count() == 0 && !isIHDR) RaiseError<EZRKPNGIHDRNotFirst>(PngMsg::IHDRNotFirst);
        if (isIHDR && FChunkList.Count() > 0) RaiseError<EZRKPNGInvalidIHDR>(PngMsg::InvalidIHDR);
        // Lengths come from the file: image data may be cut short (the rows that arrive are
        // kept), anything else must be there in full.
        if (len > 0x7FFFFFFFu || (!isIDAT && Int64(len) + 4 > stream.Remaining()))
            RaiseError<EZRKPNGUnexpectedEnd>(PngMsg::UnexpectedEnd);
        // cHRM chunks, and any IDAT chunk after one has loaded, are skipped by seeking past their
        // data and 4-byte CRC.
        if (std::memcmp(head + 4, "cHRM", 4) == 0 || (isIDAT && hasImage)) {
            stream.Seek(Int64(len) + 4, TSeekOrigin::soCurrent);
            continue;
        }
        std::unique_ptr<TZRKPNGChunk> chunk(ChunkClassForName(name).Create(this));
        if (isIHDR) {
            // The header must be in the list while it loads: it prepares the image there.
            FChunkList.Append(chunk.get());
            // The pointer is released only after Append succeeds, so at each step either the
            // unique_ptr or the list owns the chunk.
            TZRKPNGChunk* header = chunk.release();
            header->LoadFromStream(stream, name, len);
            continue;
        }
        // Other chunks load before they join the list; one that throws is deleted by its
        // unique_ptr.
        const bool ok = chunk->LoadFromStream(stream, name, len);
        const bool end = chunk->Is<TZRKPNGChunkIEND>();
        FChunkList.Append(chunk.release());
        hasImage = hasImage || isIDAT;
        if (end || !ok) break;
    }
    if (!hasImage) RaiseError<EZRKPNGNoImageData>(PngMsg::NoImageData);
    // A file cut short inside its image still gives a picture that can be written whole.
    if (!FChunkList.Find<TZRKPNGChunkIEND>()) FChunkList.Append(new TZRKPNGChunkIEND(this));
    Changed();
}

// Writes the signature and then each chunk in list order; the order is the one Add and loading set
// up.
void TZRKPNGObject::SaveToStream(TStream& stream) {
    stream.WriteBuffer(PngSignature, 8);
    for (int i = 0; i < FChunkList.Count(); ++i) FChunkList.Item(i)->SaveToStream(stream);
}

void TZRKPNGObject::LoadFromFile(const String& fileName) {
    // Other readers may open the file while it loads, but writers are refused.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TZRKPNGObject::SaveToFile(const String& fileName) {
    // The whole file is encoded in memory first, so an error while encoding leaves the target file
    // untouched.
    TMemoryStream stream;
    SaveToStream(stream);
    WriteFileAtomic(fileName, stream.Bytes());
}

void TZRKPNGObject::LoadFromResourceName(const String& name) {
    const void* data = nullptr;
    size_t size = 0;
    if (!FindResourceData(TResourceType::RCData, name, data, size))
        RaiseError<EZRKPNGCouldNotLoadResource>(PngMsg::CouldNotLoadResource);
    TPointerStream stream(data, Int64(size));
    LoadFromStream(stream);
}

void TZRKPNGObject::LoadFromResourceID(int resId) {
    const void* data = nullptr;
    size_t size = 0;
    if (!FindResourceData(TResourceType::RCData, resId, data, size))
        RaiseError<EZRKPNGCouldNotLoadResource>(PngMsg::CouldNotLoadResource);
    TPointerStream stream(data, Int64(size));
    LoadFromStream(stream);
}

void TZRKPNGObject::Assign(const TZRKPNGObject* source) {
    // Assigning a picture to itself does nothing, which also keeps Clear from emptying the source.
    if (source == this) return;
    Clear();
    if (!source) {
        Changed();
        return;
    }
    FInterlaceMethod = source->FInterlaceMethod;
    FMaxIdatSize = source->FMaxIdatSize;
    FCompressionLevel = source->FCompressionLevel;
    FFilters = source->FFilters;
    // The pixels hold displayed values: the copy needs the same tables to write them back.
    std::memcpy(GammaTable, source->GammaTable, 256);
    std::memcpy(InverseGamma, source->InverseGamma, 256);
    for (int i = 0; i < source->FChunkList.Count(); ++i) {
        const TZRKPNGChunk* src = source->FChunkList.Item(i);
        // Each chunk is made from the source chunk's own class, then appended, then assigned, in
        // the same ownership order used when loading the header.
        std::unique_ptr<TZRKPNGChunk> chunk(src->GetChunkClass().Create(this));
        FChunkList.Append(chunk.get());
        chunk.release()->Assign(*src);
    }
    Changed();
}

void TZRKPNGObject::AddtEXt(const AnsiString& keyword, const AnsiString& text) {
    // Add places the text chunk before IEND and raises if the picture has no IHDR or IEND.
    auto* chunk = FChunkList.Add<TZRKPNGChunkTEXT>();
    chunk->Keyword = keyword;
    chunk->Text = text;
}

void TZRKPNGObject::AddzTXt(const AnsiString& keyword, const AnsiString& text) {
    auto* chunk = FChunkList.Add<TZRKPNGChunkzTXT>();
    chunk->Keyword = keyword;
    chunk->Text = text;
}

// Builds an empty picture with IHDR, a PLTE for type 3, IDAT and IEND; the image buffer is
// prepared but no pixels are written. Errors are raised from the new object.
std::unique_ptr<TZRKPNGObject> TZRKPNGObject::CreateBlank(int colorType, int bitDepth, int cx, int cy) {
    auto png = std::make_unique<TZRKPNGObject>();
    if (!IsValidPngFormat(colorType, bitDepth)) png->RaiseError<EZRKPNGInvalidSpec>(PngMsg::InvalidSpec);
    if (cx < 1 || cy < 1 || cx > 65535 || cy > 65535)
        png->RaiseError<EZRKPNGInvalidNewSize>(PngMsg::InvalidNewSize);
    // Depth 2 is stored as 4, so colour type 3 at depth 2 gets a 16-entry palette.
    if (bitDepth == 2) bitDepth = 4;
    png->ResetGamma();
    png->BeingCreated = true;
    png->FChunkList.Add<TZRKPNGChunkIEND>();
    auto* header = png->FChunkList.Add<TZRKPNGChunkIHDR>();
    header->IHDRData.ColorType = Byte(colorType);
    header->IHDRData.BitDepth = Byte(bitDepth);
    header->IHDRData.Width = Cardinal(cx);
    header->IHDRData.Height = Cardinal(cy);
    header->PrepareImageData();
    if (colorType == 3) png->FChunkList.Add<TZRKPNGChunkPLTE>()->SetCount(1 << bitDepth);
    png->FChunkList.Add<TZRKPNGChunkIDAT>();
    png->BeingCreated = false;
    return png;
}

} // namespace zrk
