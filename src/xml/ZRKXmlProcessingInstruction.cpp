// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlProcessingInstruction.h"

#include "xml/ZRKXmlNameTable.h"

namespace zrk {

TZRKXmlProcessingInstruction::TZRKXmlProcessingInstruction(TZRKXmlNameTable* names, std::int32_t targetId,
                                                           String data)
    : TZRKXmlNode(names), FTargetID(targetId) {
    // Data holding "?>" would close the instruction early in XML text, so it is rejected before
    // being stored, as SetText also does.
    CheckInstructionData(data);
    FData = std::move(data);
}

void TZRKXmlProcessingInstruction::CheckInstructionData(StringView data) {
    if (data.find(u"?>") != StringView::npos) XmlError("Instruction data cannot contain \"?>\"");
}

void TZRKXmlProcessingInstruction::SetText(const String& text) {
    CheckInstructionData(text);
    FData = text;
}

// The clone starts with empty data, which passes the check, then copies FData directly. deep goes
// unused; the attributes are copied.
IZRKXmlNode TZRKXmlProcessingInstruction::CloneNode(bool deep) const {
    IZRKXmlProcessingInstruction p = new TZRKXmlProcessingInstruction(FNames.Get(), FTargetID, String());
    p->FData = FData;
    p->CopyAttrsFrom(*this);
    return p;
}

} // namespace zrk
