// SPDX-License-Identifier: MIT
// Comments and CDATA sections: nodes that hold a plain string.
#pragma once

#include "xml/ZRKXmlNode.h"

namespace zrk {

class TZRKXmlCharacterData : public TZRKXmlNode {
public:
    String Text() const override;
    void SetText(const String& text) override;
    const String& Data() const noexcept { return FData; }
    void SetDataRaw(String s) { FData = std::move(s); }

protected:
    TZRKXmlCharacterData(TZRKXmlNameTable* names, String data) : TZRKXmlNode(names), FData(std::move(data)) {}
    virtual void CheckData(const String& data) const {}

    String FData;
};

} // namespace zrk
