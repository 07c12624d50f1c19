// SPDX-License-Identifier: MIT
#include "paint/ZRKXGlyphCache.h"

#include <algorithm>

namespace zrk {

namespace {
// A plain pointer, not a static object: glyphs that outlive static destruction still find
// their strips, and the last glyph destroyed frees the cache.
TZRKXGlyphCache* gCache = nullptr;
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
    return gCache;
}

TZRKXGlyphCache& NeedGlyphCache() {
    if (!gCache) gCache = new TZRKXGlyphCache;
    return *gCache;
}

void ReleaseGlyphCacheIfEmpty() noexcept {
    if (gCache && gCache->Empty()) {
        delete gCache;
        gCache = nullptr;
    }
}

} // namespace zrk
