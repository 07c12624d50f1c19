// SPDX-License-Identifier: MIT
// An element: a name, attributes, and either children or a direct value.
#pragma once

#include "xml/ZRKXmlNode.h"

namespace zrk {

class TZRKXmlElement : public TZRKXmlNode {
public:
    TZRKXmlElement(TZRKXmlNameTable* names, std::int32_t nameId) : TZRKXmlNode(names), FNameID(nameId) {}

    std::int32_t NodeNameId() const override { return FNameID; }
    int NodeType() const override { return ELEMENT_NODE; }
    String Text() const override;
    void SetText(const String& text) override;
    Word ValueType() const override;
    TZRKXmlValue Value() const override;
    void SetValue(const TZRKXmlValue& value) override;
    IZRKXmlNode CloneNode(bool deep) const override;
    IZRKXmlElement AsElement() override { return this; }
    void SetNameId(std::int32_t id) override { FNameID = id; }

    // Removes the text and CDATA children, then appends the text as CDATA sections (split
    // so that no section holds "]]>").
    void PutCDataText(const String& text);
    // Removes the text and CDATA children, then appends the Base64 text of the bytes.
    void PutBinaryText(const void* data, size_t size, int lineLength);
    std::string BinaryFromText() const;

    const TZRKXmlSlot& DirectValue() const noexcept { return FData; }
    void SetDirectSlot(TZRKXmlSlot&& v) { FData = std::move(v); }

protected:
    void PrepareChilds() override;

private:
    void RemoveTextChildren();

    std::int32_t FNameID;
    TZRKXmlSlot FData;
};

} // namespace zrk
