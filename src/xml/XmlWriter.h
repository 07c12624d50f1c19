// SPDX-License-Identifier: MIT
// The text writer behind Xml and ListXml: compact or indented, iterative over the tree.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TZRKXmlNode;
class TZRKXmlNodeList;

void XmlWriteNode(const TZRKXmlNode& node, String& out);
void XmlWriteList(const TZRKXmlNodeList& list, String& out);
// Escapes '"', '&', '<' and '>'.
void XmlAppendEscaped(String& out, StringView text);

} // namespace zrk
