// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlAttrArray.h"

#include "xml/ZRKXmlArena.h"

#include <cstring>
#include <new>

namespace zrk {

// Runs the record destructors only when kOwners is set, because without it no value owns storage.
// It then returns the block to the heap unless the block came from an arena, which frees its
// memory on its own.
void TZRKXmlAttrArray::Destroy() noexcept {
    if (FCap & kOwners)
        for (size_t i = 0; i < FSize; ++i) FData[i].~TZRKXmlAttrData();
    if (!(FCap & kInArena)) ::operator delete(FData);
}

TZRKXmlAttrArray& TZRKXmlAttrArray::operator=(const TZRKXmlAttrArray& o) {
    if (this == &o) return *this;
    // clear() drops kOwners, and push_back sets it again for each copied value that owns storage,
    // so the flag matches the new contents.
    clear();
    reserve(o.FSize);
    // The copy goes into heap storage even when the source lies in an arena, because reserve is
    // called here without one.
    for (size_t i = 0; i < o.FSize; ++i) push_back(TZRKXmlAttrData{o.FData[i].NameID, o.FData[i].Value});
    return *this;
}

void TZRKXmlAttrArray::reserve(size_t n, TZRKXmlArena* arena) {
    if (n <= capacity()) return;
    // The capacity has to fit in the 30 bits below the two flag bits that share FCap.
    if (n > kCapMask) throw std::bad_alloc();
    const size_t bytes = n * sizeof(TZRKXmlAttrData);
    auto* data = static_cast<TZRKXmlAttrData*>(arena ? arena->AllocData(bytes, alignof(TZRKXmlAttrData))
                                                     : ::operator new(bytes));
    // A record is a name ID and a slot (bytes and a word), so it moves as plain bytes.
    if (FSize) std::memcpy(static_cast<void*>(data), FData, FSize * sizeof(TZRKXmlAttrData));
    // Only heap storage is freed here; the arena keeps what it gave out until the arena itself
    // goes.
    if (FData && !(FCap & kInArena)) ::operator delete(FData);
    FData = data;
    // The new capacity keeps kOwners and sets kInArena from where the new block came from. For
    // example, an arena array of capacity 4 that takes a fifth record moves to 8 slots on the heap
    // with kInArena cleared.
    FCap = std::uint32_t(n) | (arena ? kInArena : 0) | (FCap & kOwners);
}

void TZRKXmlAttrArray::AssignSlices(const TZRKXmlAttrData* src, size_t n, TZRKXmlArena* arena) {
    reserve(n, arena);
    // The records are copied as raw bytes and kOwners is left as it was, since slices own nothing.
    std::memcpy(static_cast<void*>(FData), src, n * sizeof(TZRKXmlAttrData));
    FSize = std::uint32_t(n);
}

void TZRKXmlAttrArray::erase(size_t index) {
    FData[index].~TZRKXmlAttrData();
    // Slides the tail down by raw bytes after the destructor has run. For example, with size 3,
    // erasing index 0 moves the two later records into slots 0 and 1.
    std::memmove(static_cast<void*>(FData + index), FData + index + 1,
                 (FSize - index - 1) * sizeof(TZRKXmlAttrData));
    --FSize;
}

void TZRKXmlAttrArray::clear() noexcept {
    // The storage and capacity stay for reuse; only the records go.
    if (FCap & kOwners)
        for (size_t i = 0; i < FSize; ++i) FData[i].~TZRKXmlAttrData();
    FSize = 0;
    // No record is left, so no value can own storage.
    FCap &= ~kOwners;
}

} // namespace zrk
