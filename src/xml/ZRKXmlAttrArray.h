// SPDX-License-Identifier: MIT
// The attributes of a node: name IDs with their values, in document order.  The storage
// comes from the heap, or from the node's arena for what the parser and the binary reader
// make (growing later moves it to the heap).
#pragma once

#include "xml/ZRKXmlSlot.h"

#include <cstdint>
#include <new>
#include <utility>

namespace zrk {

class TZRKXmlArena;

struct TZRKXmlAttrData {
    std::int32_t NameID = -1;
    TZRKXmlSlot Value;
};
static_assert(sizeof(TZRKXmlAttrData) == 16, "an attribute record should stay 16 bytes");

class TZRKXmlAttrArray {
public:
    TZRKXmlAttrArray() noexcept = default;
    TZRKXmlAttrArray(const TZRKXmlAttrArray&) = delete;
    TZRKXmlAttrArray& operator=(const TZRKXmlAttrArray& o);
    ~TZRKXmlAttrArray() {
        // A parsed node's array lies in the arena and owns nothing: nothing to do.
        if ((FCap & kOwners) || (FData && !(FCap & kInArena))) Destroy();
    }

    size_t size() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    size_t capacity() const noexcept { return FCap & kCapMask; }
    // Writable access may store a value that owns storage.
    TZRKXmlAttrData& operator[](size_t i) noexcept {
        FCap |= kOwners;
        return FData[i];
    }
    const TZRKXmlAttrData& operator[](size_t i) const noexcept { return FData[i]; }

    // Room for n in all; with an arena, new storage comes from it.
    void reserve(size_t n, TZRKXmlArena* arena = nullptr);
    void push_back(TZRKXmlAttrData&& a) {
        if (FSize == capacity()) reserve(FSize < 9 ? FSize + 4 : FSize < 65 ? FSize + 16 : FSize + FSize / 4);
        if (a.Value.Owns()) FCap |= kOwners;
        new (FData + FSize) TZRKXmlAttrData(std::move(a));
        ++FSize;
    }
    // Fills an empty array with copies of the bytes of n attributes whose values are all
    // slices (which own nothing), in storage from the arena.
    void AssignSlices(const TZRKXmlAttrData* src, size_t n, TZRKXmlArena* arena);
    // Room for n records in an empty array, from the arena, for the caller to fill with
    // values that own nothing; SetSliceCount then says how many it wrote.
    TZRKXmlAttrData* SliceStorage(size_t n, TZRKXmlArena* arena) {
        reserve(n, arena);
        return FData;
    }
    void SetSliceCount(size_t n) noexcept { FSize = std::uint32_t(n); }
    void erase(size_t index);
    void clear() noexcept;

private:
    void Destroy() noexcept;

    static constexpr std::uint32_t kInArena = 0x80000000u;
    // Some value may own storage; without it, clearing has nothing to free and does not
    // touch the records, which keeps freeing a parsed tree cheap.
    static constexpr std::uint32_t kOwners = 0x40000000u;
    static constexpr std::uint32_t kCapMask = 0x3FFFFFFFu;

    TZRKXmlAttrData* FData = nullptr;
    std::uint32_t FSize = 0;
    std::uint32_t FCap = 0; // capacity, with the flags above
};

} // namespace zrk
