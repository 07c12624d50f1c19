// SPDX-License-Identifier: MIT
// An ordered list of counted node references: a node's children (owned list) or a query
// result (free-standing list).
#pragma once

#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlBase.h"

#include <vector>

namespace zrk {

class TZRKXmlSource;
class TZRKBinXmlReader;
class TZRKBinXmlWriter;

class TZRKXmlNodeList : public TZRKXmlBase {
public:
    explicit TZRKXmlNodeList(TZRKXmlNode* anOwnerNode = nullptr);
    ~TZRKXmlNodeList() override;

    int Count() const noexcept { return int(FItems.size()); }
    // Raises "Getting element error: Index is out of range" for a bad index.
    IZRKXmlNode Item(int index) const;
    String ListXml() const;

    TZRKXmlNode* At(int index) const noexcept { return FItems[size_t(index)]; }
    TZRKXmlNode* OwnerNode() const noexcept { return FOwnerNode; }
    void Clear();
    void Delete(int anIndex);
    int IndexOf(const TZRKXmlNode* aNode) const noexcept;
    // -1 means at the end.  Inserting into a node's own list checks for cycles.
    void Insert(TZRKXmlNode* aNode, int anIndex = -1);
    int Remove(const TZRKXmlNode* aNode);
    void Replace(int anIndex, TZRKXmlNode* aNode);
    void SetCapacity(int capacity) { FItems.reserve(size_t(capacity)); }
    // Takes its item storage from the arena; only while the list has no storage yet.
    void UseArena(TZRKXmlArena* arena) {
        if (FItems.capacity() == 0) FItems = decltype(FItems)(TZRKXmlArenaAlloc<TZRKXmlNode*>(arena));
    }

    // The parser: reads nodes from the source and appends them.
    void ParseXML(TZRKXmlSource& aXML, TZRKXmlNameTable* aNames, bool aPreserveWhiteSpace);
    void LoadBinXml(TZRKBinXmlReader& aReader, int aCount, TZRKXmlNameTable* aNames);
    void SaveBinXml(TZRKBinXmlWriter& aWriter) const;

    // Appends a node just made by the parser or the binary reader: no cycle, table or
    // depth checks.
    void AppendNew(TZRKXmlNode* aNode);
    // Appends nodes that each already hold the one reference the list keeps (the parser's
    // finished children), in one piece of storage from the arena when there is one.
    void AppendOwned(TZRKXmlNode* const* nodes, size_t count, TZRKXmlArena* arena);
    // Detaches the list from a node that is going away.
    void ReleaseOwner();

private:
    void Grow();
    void Dropped(TZRKXmlNode* aNode) noexcept;
    void Adopt(TZRKXmlNode* aNode);

    TZRKXmlNode* FOwnerNode;
    std::vector<TZRKXmlNode*, TZRKXmlArenaAlloc<TZRKXmlNode*>> FItems; // each holds one reference
};

} // namespace zrk
