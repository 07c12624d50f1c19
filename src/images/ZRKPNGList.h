// SPDX-License-Identifier: MIT
// The picture's ordered chunk list.
#pragma once

#include "images/ZRKPNGChunks.h"

namespace zrk {

// A counted list of pointers.  Setting the count reallocates to exactly that many entries
// (new ones empty); removing a pointer removes its last occurrence.
class TZRKPNGPointerList : public TObject {
    ZRK_CLASS(TZRKPNGPointerList)
public:
    explicit TZRKPNGPointerList(TZRKPNGObject* owner) : FOwner(owner) {}
    int Count() const noexcept { return int(FMemory.size()); }
    void SetCount(int count) { FMemory.resize(size_t(count), nullptr); }
    void* Pointer(int index) const {
        return index >= 0 && index < Count() ? FMemory[size_t(index)] : nullptr;
    }
    void Insert(void* p, int index);
    void Add(void* p) { FMemory.push_back(p); }
    void* Remove(void* p);
    TZRKPNGObject* Owner() const noexcept { return FOwner; }

protected:
    TZRKPNGObject* FOwner;
    std::vector<void*> FMemory;
};

class TZRKPNGList : public TZRKPNGPointerList {
    ZRK_CLASS(TZRKPNGList)
public:
    using TZRKPNGPointerList::TZRKPNGPointerList;
    ~TZRKPNGList() override;
    TZRKPNGChunk* Item(int index) const { return static_cast<TZRKPNGChunk*>(Pointer(index)); }
    // The first chunk of that class or of a class derived from it.
    TZRKPNGChunk* ItemFromClass(const TZRKPNGChunkClass& cls) const;
    TZRKPNGChunk* FindChunk(const TZRKPNGChunkClass& cls) const { return ItemFromClass(cls); }
    template <class C> C* Find() const { return static_cast<C*>(ItemFromClass(C::ChunkClass())); }
    // Creates a chunk of that class and inserts it at its place (see the .cpp).
    TZRKPNGChunk* Add(const TZRKPNGChunkClass& cls);
    template <class C> C* Add() { return static_cast<C*>(Add(C::ChunkClass())); }
    void RemoveChunk(TZRKPNGChunk* chunk);
    void Clear();
    // Appends a chunk already made (loading, assignment); the list takes ownership.
    void Append(TZRKPNGChunk* chunk) { TZRKPNGPointerList::Add(chunk); }
};

} // namespace zrk
