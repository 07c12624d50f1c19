// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlNodeList.h"

#include "platform/core/Unicode.h"
#include "xml/XmlInternal.h"
#include "xml/XmlWriter.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNode.h"

namespace zrk {

// Moves a subtree onto another name table, mapping every ID once.
void XmlReintern(TZRKXmlNode* root, TZRKXmlNameTable* from, TZRKXmlNameTable* to) {
    std::vector<std::int32_t> map(size_t(from->Count()), -2);
    auto mapped = [&](std::int32_t id) {
        if (id < 0 || size_t(id) >= map.size()) return id;
        std::int32_t& m = map[size_t(id)];
        if (m == -2) m = to->IdOfName(from->NameView(id));
        return m;
    };
    std::vector<TZRKXmlNode*> stack{root};
    while (!stack.empty()) {
        TZRKXmlNode* n = stack.back();
        stack.pop_back();
        if (n->Names() != from) continue; // already moved (a node listed twice)
        n->SetNameId(mapped(n->NodeNameId()));
        for (int i = 0; i < n->AttrCount(); ++i)
            const_cast<TZRKXmlAttrData&>(n->AttrAt(i)).NameID = mapped(n->AttrAt(i).NameID);
        n->SetNames(to);
        if (TZRKXmlNodeList* ch = n->ChildListOrNull())
            for (int i = 0; i < ch->Count(); ++i) stack.push_back(ch->At(i));
    }
}

namespace {

// True when target lies inside the subtree of node (node itself included).
bool Contains(const TZRKXmlNode* node, const TZRKXmlNode* target) {
    std::vector<const TZRKXmlNode*> stack{node};
    while (!stack.empty()) {
        const TZRKXmlNode* n = stack.back();
        stack.pop_back();
        if (n == target) return true;
        if (const TZRKXmlNodeList* ch = n->ChildListOrNull())
            for (int i = 0; i < ch->Count(); ++i) stack.push_back(ch->At(i));
    }
    return false;
}

} // namespace

TZRKXmlNodeList::TZRKXmlNodeList(TZRKXmlNode* anOwnerNode) : FOwnerNode(anOwnerNode) {}

TZRKXmlNodeList::~TZRKXmlNodeList() {
    Clear();
}

IZRKXmlNode TZRKXmlNodeList::Item(int index) const {
    if (index < 0 || index >= Count()) XmlError("Getting element error: Index is out of range");
    return FItems[size_t(index)];
}

String TZRKXmlNodeList::ListXml() const {
    String out;
    XmlWriteList(*this, out);
    return out;
}

void TZRKXmlNodeList::Dropped(TZRKXmlNode* aNode) noexcept {
    if (FOwnerNode && aNode->ParentPtr() == FOwnerNode) aNode->SetParentPtr(nullptr);
    aNode->Release();
}

void TZRKXmlNodeList::Clear() {
    if (FItems.empty()) return;
    decltype(FItems) items(FItems.get_allocator());
    items.swap(FItems);
    for (TZRKXmlNode* n : items) Dropped(n);
}

void TZRKXmlNodeList::ReleaseOwner() {
    Clear();
    FOwnerNode = nullptr;
}

void TZRKXmlNodeList::Delete(int anIndex) {
    if (anIndex < 0 || anIndex >= Count()) XmlError("Getting element error: Index is out of range");
    TZRKXmlNode* n = FItems[size_t(anIndex)];
    FItems.erase(FItems.begin() + anIndex);
    Dropped(n);
}

int TZRKXmlNodeList::IndexOf(const TZRKXmlNode* aNode) const noexcept {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == aNode) return int(i);
    return -1;
}

void TZRKXmlNodeList::Grow() {
    const size_t cap = FItems.capacity();
    if (FItems.size() < cap) return;
    FItems.reserve(cap < 9 ? cap + 4 : cap <= 64 ? cap + 16 : cap + cap / 4);
}

void TZRKXmlNodeList::Adopt(TZRKXmlNode* aNode) {
    if (!aNode) XmlError("Node is not assigned");
    if (!FOwnerNode) return;
    // A node inside its own subtree would make the tree a cycle.
    if (Contains(aNode, FOwnerNode)) XmlError("Cannot insert a node into itself or its descendants");
    int depth = 0;
    for (const TZRKXmlNode* p = FOwnerNode; p; p = p->ParentPtr())
        if (++depth >= XmlMaxDepth) XmlError("XML nesting is too deep");
}

void TZRKXmlNodeList::Insert(TZRKXmlNode* aNode, int anIndex) {
    Adopt(aNode);
    if (anIndex < -1 || anIndex > Count()) XmlError("Getting element error: Index is out of range");
    Grow();
    if (anIndex == -1)
        FItems.push_back(aNode);
    else
        FItems.insert(FItems.begin() + anIndex, aNode);
    aNode->AddRef();
    if (FOwnerNode) {
        aNode->SetParentPtr(FOwnerNode);
        if (aNode->Names() != FOwnerNode->Names()) XmlReintern(aNode, aNode->Names(), FOwnerNode->Names());
    }
}

void TZRKXmlNodeList::AppendNew(TZRKXmlNode* aNode) {
    Grow();
    FItems.push_back(aNode);
    aNode->AddRef();
    if (FOwnerNode) aNode->SetParentPtr(FOwnerNode);
}

void TZRKXmlNodeList::AppendOwned(TZRKXmlNode* const* nodes, size_t count, TZRKXmlArena* arena) {
    if (FItems.empty() && FItems.capacity() == 0 && arena)
        FItems = decltype(FItems)(TZRKXmlArenaAlloc<TZRKXmlNode*>(arena));
    FItems.reserve(FItems.size() + count);
    for (size_t i = 0; i < count; ++i) {
        TZRKXmlNode* n = nodes[i];
        FItems.push_back(n);
        if (FOwnerNode) n->SetParentPtr(FOwnerNode);
    }
}

int TZRKXmlNodeList::Remove(const TZRKXmlNode* aNode) {
    const int i = IndexOf(aNode);
    if (i >= 0) Delete(i);
    return i;
}

void TZRKXmlNodeList::Replace(int anIndex, TZRKXmlNode* aNode) {
    if (anIndex < 0 || anIndex >= Count()) XmlError("Getting element error: Index is out of range");
    TZRKXmlNode* old = FItems[size_t(anIndex)];
    if (old == aNode) return;
    Adopt(aNode);
    aNode->AddRef();
    FItems[size_t(anIndex)] = aNode;
    if (FOwnerNode) {
        aNode->SetParentPtr(FOwnerNode);
        if (aNode->Names() != FOwnerNode->Names()) XmlReintern(aNode, aNode->Names(), FOwnerNode->Names());
    }
    Dropped(old);
}

} // namespace zrk
