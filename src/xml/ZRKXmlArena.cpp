// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlArena.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zrk {

namespace {

constexpr size_t kFullBlock = 262144;
// Full blocks of freed arenas kept for the next document, so parsing again does not fault in
// fresh pages; bounded, the rest goes back to the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kMaxCachedBlocks = 0; // every block freed, so stale reads are caught
#else
constexpr size_t kMaxCachedBlocks = 128; // 32 MB
#endif

std::mutex gCacheLock;
std::vector<void*>& Cache() {
    static std::vector<void*>* cache = new std::vector<void*>(); // never destroyed: used at exit
    return *cache;
}

void* TakeCachedBlock() {
    std::lock_guard<std::mutex> lock(gCacheLock);
    std::vector<void*>& c = Cache();
    if (c.empty()) return nullptr;
    void* b = c.back();
    c.pop_back();
    return b;
}

} // namespace

TZRKXmlArena::~TZRKXmlArena() {
    {
        std::lock_guard<std::mutex> lock(gCacheLock);
        std::vector<void*>& c = Cache();
        if (c.capacity() < kMaxCachedBlocks) c.reserve(kMaxCachedBlocks); // no throw below
        for (size_t i = 0; i < FBlocks.size(); ++i) {
            if (FSizes[i] == kFullBlock && c.size() < kMaxCachedBlocks)
                c.push_back(FBlocks[i]);
            else
                std::free(FBlocks[i]);
        }
    }
}

void* TZRKXmlArena::AllocSlow(size_t size) {
    // Large pieces get a block of their own, so the current block keeps its free tail.
    FBlocks.reserve(FBlocks.size() + 1);
    FSizes.reserve(FBlocks.size() + 1);
    if (size > FNextBlock / 4) {
        void* b = std::malloc(size);
        if (!b) throw std::bad_alloc();
        FBlocks.push_back(b);
        FSizes.push_back(size);
        return b;
    }
    // Blocks grow to 256 KB: small enough to come back from the heap when a document is freed
    // and parsed again.
    void* b = FNextBlock == kFullBlock ? TakeCachedBlock() : nullptr;
    if (!b) b = std::malloc(FNextBlock);
    if (!b) throw std::bad_alloc();
    FBlocks.push_back(b);
    FSizes.push_back(FNextBlock);
    FCur = static_cast<char*>(b);
    FEnd = FCur + FNextBlock;
    if (FNextBlock < kFullBlock) FNextBlock *= 2;
    void* p = FCur;
    FCur += size;
    return p;
}

} // namespace zrk
