// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlComment.h"

#include "platform/core/Unicode.h"
#include "xml/ZRKXmlNameTable.h"

namespace zrk {

TZRKXmlComment::TZRKXmlComment(TZRKXmlNameTable* names, String data) : TZRKXmlCharacterData(names, String()) {
    CheckCommentData(data);
    FData = std::move(data);
}

void TZRKXmlComment::CheckCommentData(StringView data) {
    // "--" inside, or a final "-" before the closing "-->", would end the comment early.
    if (data.find(u"--") != StringView::npos || (!data.empty() && data.back() == u'-'))
        XmlError("Comment text cannot contain \"--\" or end with \"-\"");
}

std::int32_t TZRKXmlComment::NodeNameId() const {
    return FNames->XmlCommentNameID();
}

IZRKXmlNode TZRKXmlComment::CloneNode(bool deep) const {
    TZRKXmlComment* c = new TZRKXmlComment(FNames.Get(), String());
    c->FData = FData;
    return c;
}

} // namespace zrk
