// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlChildren.h"

#include "xml/XmlInternal.h"
#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNode.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace zrk {

// Moves a subtree onto another name table, mapping every ID once.
void XmlReintern(TZRKXmlNode* root, TZRKXmlNameTable* from, TZRKXmlNameTable* to) {
    // One entry per ID of the old table. -2 means the name has not been looked up yet, so each
    // name is looked up in the new table only once.
    std::vector<std::int32_t> map(size_t(from->Count()), -2);
    auto mapped = [&](std::int32_t id) {
        // IDs outside the old table, such as -1, pass through unchanged.
        if (id < 0 || size_t(id) >= map.size()) return id;
        std::int32_t& m = map[size_t(id)];
        if (m == -2) m = to->IdOfName(from->NameView(id));
        return m;
    };
    // An explicit stack instead of recursion, so a very deep subtree cannot exhaust the call
    // stack.
    std::vector<TZRKXmlNode*> stack{root};
    while (!stack.empty()) {
        TZRKXmlNode* n = stack.back();
        stack.pop_back();
        if (n->Names() != from) continue; // already moved (a node listed twice)
        n->SetNameId(mapped(n->NodeNameId()));
        for (int i = 0; i < n->AttrCount(); ++i)
            const_cast<TZRKXmlAttrData&>(n->AttrAt(i)).NameID = mapped(n->AttrAt(i).NameID);
        // The table is switched after the IDs are mapped; the check above then skips this node if
        // it is reached again.
        n->SetNames(to);
        for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->ChildAt(i));
    }
}

namespace {

// True when target lies inside the subtree of node (node itself included).
bool Contains(const TZRKXmlNode* node, const TZRKXmlNode* target) {
    // An iterative walk, so a deep subtree does not recurse.
    std::vector<const TZRKXmlNode*> stack{node};
    while (!stack.empty()) {
        const TZRKXmlNode* n = stack.back();
        stack.pop_back();
        if (n == target) return true;
        for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->ChildAt(i));
    }
    return false;
}

TZRKXmlKids* NewKids(size_t cap, TZRKXmlArena* arena) {
    // Keeps the capacity below the kInArena bit that shares Cap.
    if (cap >= TZRKXmlKids::kInArena / sizeof(TZRKXmlNode*)) throw std::bad_alloc();
    const size_t bytes = sizeof(TZRKXmlKids) + cap * sizeof(TZRKXmlNode*);
    // The header and the items share one block. Arena blocks are never passed to free, as FreeKids
    // shows.
    void* p = arena ? arena->Alloc(bytes) : std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    auto* k = static_cast<TZRKXmlKids*>(p);
    k->Count = 0;
    k->Cap = std::uint32_t(cap) | (arena ? TZRKXmlKids::kInArena : 0);
    return k;
}

void FreeKids(TZRKXmlKids* k) noexcept {
    if (k && !(k->Cap & TZRKXmlKids::kInArena)) std::free(k);
}

} // namespace

int TZRKXmlChildren::IndexOf(const TZRKXmlNode* node) const noexcept {
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (At(i) == node) return i;
    return -1;
}

void TZRKXmlChildren::Reserve(size_t count, TZRKXmlArena* arena) {
    TZRKXmlKids* old = *FKids;
    const size_t have = old ? old->Count : 0;
    if (old && count <= old->Capacity()) return;
    // Only an array the reader is filling from scratch goes into the arena; one that grows
    // later moves to the heap, so the arena does not keep every outgrown copy.
    TZRKXmlKids* k = NewKids(count, have == 0 ? arena : nullptr);
    // The pointers move with their references: no AddRef is done and no Release either.
    if (have) std::memcpy(k->Items(), old->Items(), have * sizeof(TZRKXmlNode*));
    k->Count = std::uint32_t(have);
    *FKids = k;
    FreeKids(old);
}

TZRKXmlKids* TZRKXmlChildren::Grow() {
    const size_t cap = *FKids ? (*FKids)->Capacity() : 0;
    // Growth steps: 0→4→8→12, then +16 up to 64 (12→28→44→60→76), then +25% (76→95).
    Reserve(cap < 9 ? cap + 4 : cap <= 64 ? cap + 16 : cap + cap / 4);
    return *FKids;
}

// The array takes over the references the caller already holds, so no AddRef is done.
void TZRKXmlChildren::AppendOwned(TZRKXmlNode* const* nodes, size_t count, TZRKXmlArena* arena) {
    if (count == 0) return;
    Reserve(size_t(Count()) + count, arena);
    TZRKXmlKids* k = *FKids;
    std::memcpy(k->Items() + k->Count, nodes, count * sizeof(TZRKXmlNode*));
    k->Count += std::uint32_t(count);
    if (FOwner)
        for (size_t i = 0; i < count; ++i) nodes[i]->SetParentPtr(FOwner);
}

void TZRKXmlChildren::Dropped(TZRKXmlNode* node) const noexcept {
    // A node that goes with this link keeps its parent pointer: nothing reads it again.
    if (FOwner && node->RefCount() > 1 && node->ParentPtr() == FOwner) node->SetParentPtr(nullptr);
    node->Release();
}

void TZRKXmlChildren::Clear() noexcept {
    TZRKXmlKids* k = *FKids;
    if (!k) return;
    // Detached first: a node freed below must not see a half-emptied array.
    *FKids = nullptr;
    for (std::uint32_t i = 0; i < k->Count; ++i) Dropped(k->Items()[i]);
    FreeKids(k);
}

void TZRKXmlChildren::Delete(int index) {
    if (index < 0 || index >= Count()) XmlError("Getting element error: Index is out of range");
    TZRKXmlKids* k = *FKids;
    TZRKXmlNode** items = k->Items();
    TZRKXmlNode* n = items[index];
    // The slot is removed before the release, so a node freed by Dropped sees a consistent array.
    std::memmove(items + index, items + index + 1,
                 (k->Count - std::uint32_t(index) - 1) * sizeof(TZRKXmlNode*));
    --k->Count;
    Dropped(n);
}

int TZRKXmlChildren::Remove(const TZRKXmlNode* node) {
    const int i = IndexOf(node);
    if (i >= 0) Delete(i);
    return i;
}

void TZRKXmlChildren::Adopt(TZRKXmlNode* node) const {
    if (!node) XmlError("Node is not assigned");
    if (!FOwner) return;
    // A node inside its own subtree would make the tree a cycle.
    if (Contains(node, FOwner)) XmlError("Cannot insert a node into itself or its descendants");
    // Counts the owner and its ancestors, and raises once the depth reaches XmlMaxDepth, before
    // anything is changed.
    int depth = 0;
    for (const TZRKXmlNode* p = FOwner; p; p = p->ParentPtr())
        if (++depth >= XmlMaxDepth) XmlError("XML nesting is too deep");
}

void TZRKXmlChildren::Insert(TZRKXmlNode* node, int index) {
    Adopt(node);
    const int count = Count();
    // -1 and count both mean append.
    if (index < -1 || index > count) XmlError("Getting element error: Index is out of range");
    TZRKXmlKids* k = *FKids;
    // Grows before the shift below, so the array has room for one more pointer.
    if (!k || k->Count == k->Capacity()) k = Grow();
    if (index == -1 || index == count) {
        AppendUnchecked(k, node);
    } else {
        TZRKXmlNode** items = k->Items();
        std::memmove(items + index + 1, items + index, size_t(count - index) * sizeof(TZRKXmlNode*));
        items[index] = node;
        ++k->Count;
        // The reference the array now holds.
        node->AddRef();
        if (FOwner) node->SetParentPtr(FOwner);
    }
    // A node built on another name table gets its whole subtree remapped to the owner's table, so
    // its IDs keep naming the same strings.
    if (FOwner && node->Names() != FOwner->Names()) XmlReintern(node, node->Names(), FOwner->Names());
}

void TZRKXmlChildren::Replace(int index, TZRKXmlNode* node) {
    if (index < 0 || index >= Count()) XmlError("Getting element error: Index is out of range");
    TZRKXmlNode*& slot = (*FKids)->Items()[index];
    TZRKXmlNode* old = slot;
    // Without this return, Dropped would clear the parent pointer of the node just stored and
    // release its reference.
    if (old == node) return;
    Adopt(node);
    // The new node is stored and counted before the old one is released, so the slot never points
    // at a freed node.
    node->AddRef();
    slot = node;
    if (FOwner) {
        node->SetParentPtr(FOwner);
        if (node->Names() != FOwner->Names()) XmlReintern(node, node->Names(), FOwner->Names());
    }
    Dropped(old);
}

} // namespace zrk
