// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlNodeList.h"

#include "xml/XmlInternal.h"
#include "xml/XmlWriter.h"
#include "xml/ZRKXmlNode.h"

namespace zrk {

// With an owner node the list is a view of that node's children and holds a reference to it;
// without one it keeps its own items in FOwn.
TZRKXmlNodeList::TZRKXmlNodeList(TZRKXmlNode* anOwnerNode) : FOwnerNode(anOwnerNode) {
    if (FOwnerNode) FOwnerNode->AddRef();
}

// An owner's children stay with the owner, so only the reference is dropped; a free-standing list
// clears the items it holds itself.
TZRKXmlNodeList::~TZRKXmlNodeList() {
    if (FOwnerNode)
        FOwnerNode->Release();
    else
        Items().Clear();
}

// Every list operation goes through here. A free-standing list passes a null owner, so nodes
// appended to it get no parent pointer set.
TZRKXmlChildren TZRKXmlNodeList::Items() const noexcept {
    return FOwnerNode ? FOwnerNode->Kids() : TZRKXmlChildren(&FOwn, nullptr);
}

// Unlike At, Item checks the index against Count and raises for any value outside 0..Count-1.
IZRKXmlNode TZRKXmlNodeList::Item(int index) const {
    if (index < 0 || index >= Count()) XmlError("Getting element error: Index is out of range");
    return At(index);
}

String TZRKXmlNodeList::ListXml() const {
    String out;
    XmlWriteList(*this, out);
    return out;
}

void TZRKXmlNodeList::ParseXML(TZRKXmlSource& aXML, TZRKXmlNameTable* aNames, bool aPreserveWhiteSpace) {
    XmlParseInto(Items(), aXML, aNames, aPreserveWhiteSpace);
}

void TZRKXmlNodeList::LoadBinXml(TZRKBinXmlReader& aReader, int aCount, TZRKXmlNameTable* aNames) {
    XmlReadNodes(Items(), aReader, aCount, aNames);
}

void TZRKXmlNodeList::SaveBinXml(TZRKBinXmlWriter& aWriter) const {
    XmlWriteNodes(Items(), aWriter);
}

} // namespace zrk
