// SPDX-License-Identifier: MIT
// A processing instruction.  The pseudo-attributes of an XML declaration are kept in the
// node's attributes; other instructions keep their data text.
#pragma once

#include "xml/ZRKXmlNode.h"

namespace zrk {

class TZRKXmlProcessingInstruction : public TZRKXmlNode {
public:
    // Raises for data holding "?>".
    TZRKXmlProcessingInstruction(TZRKXmlNameTable* names, std::int32_t targetId, String data);
    std::int32_t NodeNameId() const override { return FTargetID; }
    int NodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
    String Text() const override { return FData; }
    void SetText(const String& text) override;
    IZRKXmlNode CloneNode(bool deep) const override;
    IZRKXmlProcessingInstruction AsInstruction() override { return this; }
    void SetNameId(std::int32_t id) override { FTargetID = id; }
    const String& Data() const noexcept { return FData; }
    void SetDataRaw(String s) { FData = std::move(s); }
    static void CheckInstructionData(StringView data);

private:
    std::int32_t FTargetID;
    String FData;
};

} // namespace zrk
