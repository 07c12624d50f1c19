// SPDX-License-Identifier: MIT
// A text node.  It holds a typed value (parsed text is a string value).
#pragma once

#include "xml/ZRKXmlNode.h"

namespace zrk {

// The value lives in one slot: Text renders it through XmlValueText, so a non-string value reads
// in the writer's locale-free form, and SetText always stores a string value, whatever type was
// there before.
class TZRKXmlText : public TZRKXmlNode {
public:
    TZRKXmlText(TZRKXmlNameTable* names, TZRKXmlValue value) : TZRKXmlNode(names), FData(std::move(value)) {}
    // Takes a slot that is already built, as CloneNode does, without going through a variant.
    TZRKXmlText(TZRKXmlNameTable* names, TZRKXmlSlot&& value) : TZRKXmlNode(names), FData(std::move(value)) {}
    std::int32_t NodeNameId() const override;
    int NodeType() const override { return TEXT_NODE; }
    String Text() const override { return XmlValueText(FData); }
    void SetText(const String& text) override { FData.Assign(XmlStr(text)); }
    Word ValueType() const override { return FData.VarType(); }
    TZRKXmlValue Value() const override { return FData.Variant(); }
    void SetValue(const TZRKXmlValue& value) override { FData.Assign(value); }
    IZRKXmlNode CloneNode(bool deep) const override;
    IZRKXmlText AsText() override { return this; }
    const TZRKXmlSlot& Data() const noexcept { return FData; }
    void SetSlot(TZRKXmlSlot&& v) { FData = std::move(v); }

private:
    TZRKXmlSlot FData;
};

} // namespace zrk
