// SPDX-License-Identifier: MIT
// The process-wide store of glyph strips, one per image size, shared by every glyph whose
// images have that size.  The first glyph that needs it makes it; a glyph destroyed while it
// holds no strip frees it.  Used only from the user-interface thread.
#pragma once

#include "paint/ZRKXGlyphList.h"

#include <memory>
#include <vector>

namespace zrk {

class TZRKXGlyphCache {
public:
    // The first strip of that image size, else a new one appended.
    TZRKXGlyphList* GetList(int width, int height);
    // Frees the strip when it is held here and no slot of it is in use.
    void FreeList(TZRKXGlyphList* list);
    bool Empty() const noexcept { return FList.empty(); }
    int ListCount() const noexcept { return int(FList.size()); }

private:
    std::vector<std::unique_ptr<TZRKXGlyphList>> FList;
};

// The cache if it exists.
TZRKXGlyphCache* GlyphCache() noexcept;
// The cache, made on first use.
TZRKXGlyphCache& NeedGlyphCache();
// Frees the cache when it holds no strip.
void ReleaseGlyphCacheIfEmpty() noexcept;

} // namespace zrk
