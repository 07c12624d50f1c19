// SPDX-License-Identifier: MIT
// An ordered list of counted node references: a view of a node's children (which keeps the
// node alive) or a free-standing list, such as a query result.
#pragma once

#include "xml/ZRKXmlBase.h"
#include "xml/ZRKXmlChildren.h"

namespace zrk {

class TZRKXmlSource;
class TZRKBinXmlReader;
class TZRKBinXmlWriter;

class TZRKXmlNodeList : public TZRKXmlBase {
public:
    explicit TZRKXmlNodeList(TZRKXmlNode* anOwnerNode = nullptr);
    ~TZRKXmlNodeList() override;

    int Count() const noexcept { return Items().Count(); }
    // Raises "Getting element error: Index is out of range" for a bad index.
    IZRKXmlNode Item(int index) const;
    String ListXml() const;

    TZRKXmlNode* At(int index) const noexcept { return Items().At(index); }
    TZRKXmlNode* OwnerNode() const noexcept { return FOwnerNode; }
    void Clear() { Items().Clear(); }
    void Delete(int anIndex) { Items().Delete(anIndex); }
    int IndexOf(const TZRKXmlNode* aNode) const noexcept { return Items().IndexOf(aNode); }
    // -1 means at the end.  Inserting into a node's own list checks for cycles.
    void Insert(TZRKXmlNode* aNode, int anIndex = -1) { Items().Insert(aNode, anIndex); }
    int Remove(const TZRKXmlNode* aNode) { return Items().Remove(aNode); }
    void Replace(int anIndex, TZRKXmlNode* aNode) { Items().Replace(anIndex, aNode); }
    void SetCapacity(int capacity) { Items().Reserve(size_t(capacity < 0 ? 0 : capacity)); }

    // The parser: reads nodes from the source and appends them.
    void ParseXML(TZRKXmlSource& aXML, TZRKXmlNameTable* aNames, bool aPreserveWhiteSpace);
    void LoadBinXml(TZRKBinXmlReader& aReader, int aCount, TZRKXmlNameTable* aNames);
    void SaveBinXml(TZRKBinXmlWriter& aWriter) const;

private:
    TZRKXmlChildren Items() const noexcept;

    TZRKXmlNode* FOwnerNode;
    mutable TZRKXmlKids* FOwn = nullptr; // the items of a free-standing list
};

} // namespace zrk
