// SPDX-License-Identifier: MIT
#include "paint/ZRKXGlyphCache.h"

#include <algorithm>

namespace zrk {

namespace {
std::unique_ptr<TZRKXGlyphCache>& TheCache() {
    static std::unique_ptr<TZRKXGlyphCache> cache;
    return cache;
}
} // namespace

TZRKXGlyphList* TZRKXGlyphCache::GetList(int width, int height) {
    for (auto& l : FList)
        if (l->Width() == width && l->Height() == height) return l.get();
    FList.push_back(std::make_unique<TZRKXGlyphList>(width, height));
    return FList.back().get();
}

void TZRKXGlyphCache::FreeList(TZRKXGlyphList* list) {
    auto it = std::find_if(FList.begin(), FList.end(), [list](const auto& l) { return l.get() == list; });
    if (it != FList.end() && (*it)->Count() == 0) FList.erase(it);
}

TZRKXGlyphCache* GlyphCache() noexcept {
    return TheCache().get();
}

TZRKXGlyphCache& NeedGlyphCache() {
    auto& c = TheCache();
    if (!c) c = std::make_unique<TZRKXGlyphCache>();
    return *c;
}

void ReleaseGlyphCacheIfEmpty() noexcept {
    auto& c = TheCache();
    if (c && c->Empty()) c.reset();
}

} // namespace zrk
