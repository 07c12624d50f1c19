// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlText.h"

#include "xml/ZRKXmlNameTable.h"

namespace zrk {

std::int32_t TZRKXmlText::NodeNameId() const {
    return FNames->XmlTextNameID();
}

// The copy gets its own slot built from this node's data; deep is not consulted.
IZRKXmlNode TZRKXmlText::CloneNode(bool deep) const {
    return new TZRKXmlText(FNames.Get(), TZRKXmlSlot(FData));
}

} // namespace zrk
