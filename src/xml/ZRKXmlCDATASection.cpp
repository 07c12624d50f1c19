// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlCDATASection.h"

#include "xml/ZRKXmlNameTable.h"

namespace zrk {

std::int32_t TZRKXmlCDATASection::NodeNameId() const {
    // The ID comes from the node's name table rather than being stored in each node.
    return FNames->XmlCDATASectionNameID();
}

IZRKXmlNode TZRKXmlCDATASection::CloneNode(bool deep) const {
    // deep is not used; the clone gets the same table and a copy of the data.
    return new TZRKXmlCDATASection(FNames.Get(), FData);
}

} // namespace zrk
