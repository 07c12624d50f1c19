// SPDX-License-Identifier: MIT
#pragma once

#include "xml/ZRKXmlCharacterData.h"

namespace zrk {

// A character-data node that reports CDATA_SECTION_NODE. It keeps the base CheckData, so SetText
// takes any text.
class TZRKXmlCDATASection : public TZRKXmlCharacterData {
public:
    TZRKXmlCDATASection(TZRKXmlNameTable* names, String data)
        : TZRKXmlCharacterData(names, std::move(data)) {}
    std::int32_t NodeNameId() const override;
    int NodeType() const override { return CDATA_SECTION_NODE; }
    IZRKXmlNode CloneNode(bool deep) const override;
    // Narrows by returning itself as a counted reference, which keeps the node alive.
    IZRKXmlCDATASection AsCData() override { return this; }
};

} // namespace zrk
