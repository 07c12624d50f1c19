// SPDX-License-Identifier: MIT
// The children of a node, kept in the node itself as one array of counted pointers, and the
// operations on such an array that nodes, child lists, the parser and the binary reader
// share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrk {

class TZRKXmlArena;
class TZRKXmlNode;

// A header followed by the items.  Arrays made by the parser and the binary reader come
// from the document's arena (freed with it); the others, and any array that has to grow,
// from the heap.
struct TZRKXmlKids {
    static constexpr std::uint32_t kInArena = 0x80000000u;

    std::uint32_t Count;
    std::uint32_t Cap; // with kInArena

    std::uint32_t Capacity() const noexcept { return Cap & ~kInArena; }
    TZRKXmlNode** Items() noexcept { return reinterpret_cast<TZRKXmlNode**>(this + 1); }
    TZRKXmlNode* const* Items() const noexcept { return reinterpret_cast<TZRKXmlNode* const*>(this + 1); }
};
static_assert(sizeof(TZRKXmlKids) == 8, "the items follow the header without padding");

// A handle on one array: a node's children (owner set: items get it as their parent, and
// inserting checks for cycles, depth and name tables) or a free-standing list's items (no
// owner).  Each item holds one reference.
class TZRKXmlChildren {
public:
    TZRKXmlChildren(TZRKXmlKids** kids, TZRKXmlNode* owner) noexcept : FKids(kids), FOwner(owner) {}

    int Count() const noexcept { return *FKids ? int((*FKids)->Count) : 0; }
    TZRKXmlNode* At(int index) const noexcept { return (*FKids)->Items()[index]; }

    int IndexOf(const TZRKXmlNode* node) const noexcept;
    // -1 means at the end; raises "Getting element error: Index is out of range" for a bad
    // index and refuses a node that would make the tree a cycle.
    void Insert(TZRKXmlNode* node, int index = -1);
    void Delete(int index);
    int Remove(const TZRKXmlNode* node);
    void Replace(int index, TZRKXmlNode* node);
    void Clear() noexcept;
    // Room for count items in all; with an arena and no items yet, the array comes from it.
    void Reserve(size_t count, TZRKXmlArena* arena = nullptr);
    // Appends a node just made by the parser or the binary reader: no cycle, table or depth
    // checks.
    inline void AppendNew(TZRKXmlNode* node); // defined with the node
    // Appends nodes that each already hold the one reference the array keeps.
    void AppendOwned(TZRKXmlNode* const* nodes, size_t count, TZRKXmlArena* arena);

private:
    inline void AppendUnchecked(TZRKXmlKids* k, TZRKXmlNode* node) noexcept;
    TZRKXmlKids* Grow();
    void Adopt(TZRKXmlNode* node) const;
    void Dropped(TZRKXmlNode* node) const noexcept;

    TZRKXmlKids** FKids;
    TZRKXmlNode* FOwner;
};

} // namespace zrk
