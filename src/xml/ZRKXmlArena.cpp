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

void* TZRKXmlArena::NewBlock(size_t size) {
    FBlocks.reserve(FBlocks.size() + 1);
    FSizes.reserve(FBlocks.size() + 1);
    void* b = size == kFullBlock ? TakeCachedBlock() : nullptr;
    if (!b) b = std::malloc(size);
    if (!b) throw std::bad_alloc();
    FBlocks.push_back(b);
    FSizes.push_back(size);
    return b;
}

void* TZRKXmlArena::AllocSlow(size_t size) {
    // Blocks grow to 256 KB: small enough to come back from the heap when a document is freed
    // and parsed again.
    FCur = static_cast<char*>(NewBlock(FNextBlock));
    FEnd = FCur + FNextBlock;
    if (FNextBlock < kFullBlock) FNextBlock *= 2;
    void* p = FCur;
    FCur += size;
    return p;
}

void* TZRKXmlArena::AllocDataSlow(size_t size) {
    // Pieces over a quarter of a full block get a block of their own, so the current one keeps
    // its free tail.  Other blocks hold at least two of the piece that opens them and double
    // in size each time, up to full blocks.  New blocks are aligned for anything.
    if (size > kFullBlock / 4) return NewBlock(size);
    size_t next = FNextData;
    while (next < size * 2) next *= 2;
    FNextData = next < kFullBlock ? next * 2 : kFullBlock;
    FDataCur = static_cast<char*>(NewBlock(next));
    FDataEnd = FDataCur + next;
    void* p = FDataCur;
    FDataCur += size;
    return p;
}

} // namespace zrk
