// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlArena.h"

#include <cstdlib>
#include <cstring>

namespace zrk {

TZRKXmlArena::~TZRKXmlArena() {
    for (void* b : FBlocks) std::free(b);
}

void* TZRKXmlArena::AllocSlow(size_t size) {
    // Large pieces get a block of their own, so the current block keeps its free tail.
    if (size > FNextBlock / 4) {
        void* b = std::malloc(size);
        if (!b) throw std::bad_alloc();
        FBlocks.push_back(b);
        return b;
    }
    // Blocks grow to 256 KB: small enough to come back from the heap when a document is freed
    // and parsed again.
    void* b = std::malloc(FNextBlock);
    if (!b) throw std::bad_alloc();
    FBlocks.push_back(b);
    FCur = static_cast<char*>(b);
    FEnd = FCur + FNextBlock;
    if (FNextBlock < 262144) FNextBlock *= 2;
    void* p = FCur;
    FCur += size;
    return p;
}

const char16_t* TZRKXmlArena::CopyText(const char16_t* text, size_t count) {
    if (count == 0) return nullptr;
    auto* d = static_cast<char16_t*>(Alloc(count * sizeof(char16_t)));
    std::memcpy(d, text, count * sizeof(char16_t));
    return d;
}

} // namespace zrk
