// SPDX-License-Identifier: MIT
// The text writer behind Xml and ListXml: compact or indented, iterative over the tree.
#pragma once

#include "platform/core/Types.h"

#include <string>

namespace zrk {

class TZRKXmlNode;
class TZRKXmlNodeList;

void XmlWriteNode(const TZRKXmlNode& node, String& out);
// The same text, appended to out as UTF-8.
void XmlWriteNodeUtf8(const TZRKXmlNode& node, std::string& out);
void XmlWriteList(const TZRKXmlNodeList& list, String& out);
// Escapes '"', '&', '<' and '>'.
void XmlAppendEscaped(String& out, StringView text);
// Appends s as UTF-8; an unpaired surrogate has no UTF-8 form and becomes a character reference.
void XmlEncodeUtf8To(std::string& out, StringView s);

} // namespace zrk
