// SPDX-License-Identifier: MIT
// Bump storage for the nodes, attribute arrays, child arrays and value text of a parsed
// document.  Every object placed in it holds a reference to it, so the storage lives until
// the last of those objects is gone, however long an interface keeps one of them.
#pragma once

#include "xml/ZRKXmlBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace zrk {

class TZRKXmlArena : public TZRKXmlBase {
public:
    TZRKXmlArena() = default;
    ~TZRKXmlArena() override;

    // Storage aligned for any of the tree's objects; never freed on its own.
    void* Alloc(size_t size) {
        size = (size + 7) & ~size_t(7);
        if (size >= kBulkFrom) return AllocData(size, 8);
        if (size <= size_t(FEnd - FCur)) {
            void* p = FCur;
            FCur += size;
            return p;
        }
        return AllocSlow(size);
    }
    // Storage for what the objects point to (text, attribute records), aligned to align (a
    // power of two up to 8).  It comes from blocks of its own, so the objects stay close
    // together and freeing a tree touches only them.
    void* AllocData(size_t size, size_t align) {
        char* p = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(FDataCur) + (align - 1)) &
                                          ~(align - 1));
        if (FDataCur && size <= size_t(FDataEnd - p)) {
            FDataCur = p + size;
            return p;
        }
        return AllocDataSlow(size);
    }
    // Room for count UTF-16 units.
    char16_t* AllocText(size_t count) {
        return static_cast<char16_t*>(AllocData(count * sizeof(char16_t), 2));
    }
    // A copy of the text; nullptr for an empty one.
    const char16_t* CopyText(const char16_t* text, size_t count) {
        if (count == 0) return nullptr;
        char16_t* d = AllocText(count);
        if (count <= 8) {
            for (size_t i = 0; i < count; ++i) d[i] = text[i];
        } else {
            std::memcpy(d, text, count * sizeof(char16_t));
        }
        return d;
    }

private:
    // Long pieces go with the data, whatever they are.
    static constexpr size_t kBulkFrom = 1024;

    void* AllocSlow(size_t size);
    // The data block a piece starts (or one of its own for a long piece); blocks come aligned
    // for anything.
    void* AllocDataSlow(size_t size);
    // A block of `size` bytes, from the cache when it is a full one.
    void* NewBlock(size_t size);

    std::vector<void*> FBlocks;
    std::vector<size_t> FSizes;
    char* FCur = nullptr;
    char* FEnd = nullptr;
    char* FDataCur = nullptr;
    char* FDataEnd = nullptr;
    size_t FNextBlock = 16384;
    size_t FNextData = 16384;
};

using IZRKXmlArena = TZRKXmlRef<TZRKXmlArena>;

void TZRKXmlBase::BindArena(TZRKXmlArena* arena) noexcept {
    FArena = arena;
    arena->AddRef();
}

// A counted object made in the arena (or on the heap without one); it keeps the arena alive.
template <class T, class... A> T* XmlNew(TZRKXmlArena* arena, A&&... args) {
    if (!arena) return new T(std::forward<A>(args)...);
    T* p = new (arena->Alloc(sizeof(T))) T(std::forward<A>(args)...);
    p->BindArena(arena);
    return p;
}

} // namespace zrk
