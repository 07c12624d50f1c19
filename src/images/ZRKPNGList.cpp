// SPDX-License-Identifier: MIT
#include "images/ZRKPNGList.h"

#include "images/ZRKPNGObject.h"

#include <algorithm>

namespace zrk {

ZRK_CLASS_IMPL(TZRKPNGPointerList, TObject, nullptr)
ZRK_CLASS_IMPL(TZRKPNGList, TZRKPNGPointerList, nullptr)

void TZRKPNGPointerList::Insert(void* p, int index) {
    // Out-of-range indexes are clamped: -5 inserts at the front, and anything past Count appends.
    index = std::clamp(index, 0, Count());
    FMemory.insert(FMemory.begin() + index, p);
}

void* TZRKPNGPointerList::Remove(void* p) {
    // Scans from the end, so only the last occurrence goes; nullptr tells the caller p was not in
    // the list.
    for (size_t i = FMemory.size(); i-- > 0;)
        if (FMemory[i] == p) {
            FMemory.erase(FMemory.begin() + Int64(i));
            return p;
        }
    return nullptr;
}

TZRKPNGList::~TZRKPNGList() {
    Clear();
}

void TZRKPNGList::Clear() {
    // The list owns its chunks and deletes each one before emptying.
    for (void* p : FMemory) delete static_cast<TZRKPNGChunk*>(p);
    FMemory.clear();
}

TZRKPNGChunk* TZRKPNGList::ItemFromClass(const TZRKPNGChunkClass& cls) const {
    for (int i = 0; i < Count(); ++i)
        if (TZRKPNGChunk* c = Item(i); c && c->ClassType().InheritsFrom(cls.Meta)) return c;
    return nullptr;
}

// Refuses a second gAMA, tRNS or pHYs and refuses critical chunks outside creation; IHDR and IEND
// must exist unless BeingCreated is set. gAMA, pHYs and PLTE go right after IHDR, tRNS after PLTE
// or else before the first IDAT, and others before IEND. With IHDR, PLTE, IDAT and IEND, a new
// tRNS lands at index 2.
TZRKPNGChunk* TZRKPNGList::Add(const TZRKPNGChunkClass& cls) {
    const bool creating = FOwner->BeingCreated;
    auto is = [&cls](const TZRKPNGChunkClass& other) { return cls.Meta == other.Meta; };
    const bool critical = is(TZRKPNGChunkIHDR::ChunkClass()) || is(TZRKPNGChunkIDAT::ChunkClass()) ||
                          is(TZRKPNGChunkPLTE::ChunkClass()) || is(TZRKPNGChunkIEND::ChunkClass());
    if (critical && !creating) FOwner->RaiseError<EZRKPNGError>(PngMsg::ExistentCritical);
    const bool single = is(TZRKPNGChunkgAMA::ChunkClass()) || is(TZRKPNGChunktRNS::ChunkClass()) ||
                        is(TZRKPNGChunkpHYs::ChunkClass());
    if (single && ItemFromClass(cls)) FOwner->RaiseError<EZRKPNGError>(PngMsg::ExistentCritical);
    TZRKPNGChunk* ihdr = ItemFromClass(TZRKPNGChunkIHDR::ChunkClass());
    TZRKPNGChunk* iend = ItemFromClass(TZRKPNGChunkIEND::ChunkClass());
    if ((!iend || !ihdr) && !creating) FOwner->RaiseError<EZRKPNGError>(PngMsg::InvalidImage);

    TZRKPNGChunk* chunk = cls.Create(FOwner);
    auto indexOf = [this](TZRKPNGChunk* c) {
        for (int i = 0; i < Count(); ++i)
            if (Item(i) == c) return i;
        return -1;
    };
    const int afterHeader = ihdr ? indexOf(ihdr) + 1 : 0;
    int at;
    if (is(TZRKPNGChunkgAMA::ChunkClass()) || is(TZRKPNGChunkpHYs::ChunkClass()) ||
        is(TZRKPNGChunkPLTE::ChunkClass())) {
        at = afterHeader;
    } else if (is(TZRKPNGChunkIEND::ChunkClass())) {
        at = Count();
    } else if (is(TZRKPNGChunkIHDR::ChunkClass())) {
        at = 0;
    } else if (is(TZRKPNGChunktRNS::ChunkClass())) {
        if (auto* plte = ItemFromClass(TZRKPNGChunkPLTE::ChunkClass()))
            at = indexOf(plte) + 1;
        else if (auto* idat = ItemFromClass(TZRKPNGChunkIDAT::ChunkClass()))
            at = indexOf(idat);
        else
            at = afterHeader;
    } else {
        at = iend ? indexOf(iend) : Count();
    }
    Insert(chunk, at);
    return chunk;
}

void TZRKPNGList::RemoveChunk(TZRKPNGChunk* chunk) {
    // The chunk is deleted only when the list held it, so a pointer from elsewhere is left alone.
    if (Remove(chunk)) delete chunk;
}

} // namespace zrk
