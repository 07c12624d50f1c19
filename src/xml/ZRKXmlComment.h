// SPDX-License-Identifier: MIT
#pragma once

#include "xml/ZRKXmlCharacterData.h"

namespace zrk {

class TZRKXmlComment : public TZRKXmlCharacterData {
public:
    // Raises for data that would end the comment early ("--" or a final "-").
    TZRKXmlComment(TZRKXmlNameTable* names, String data);
    std::int32_t NodeNameId() const override;
    int NodeType() const override { return COMMENT_NODE; }
    IZRKXmlNode CloneNode(bool deep) const override;
    IZRKXmlComment AsComment() override { return this; }
    static void CheckCommentData(StringView data);

protected:
    void CheckData(const String& data) const override { CheckCommentData(data); }
};

} // namespace zrk
