// SPDX-License-Identifier: MIT
// Helpers shared between the XML sources; not part of the public surface.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TZRKXmlNode;
class TZRKXmlNameTable;
class TZRKXmlChildren;
class TZRKXmlSource;
class TZRKBinXmlReader;
class TZRKBinXmlWriter;

// Moves the subtree of root from one name table onto another.
void XmlReintern(TZRKXmlNode* root, TZRKXmlNameTable* from, TZRKXmlNameTable* to);
// The parser: reads nodes from the source and appends them.
void XmlParseInto(TZRKXmlChildren list, TZRKXmlSource& source, TZRKXmlNameTable* names,
                  bool preserveWhiteSpace);
// Node records of the binary form: count of them read into the list (cleared first), and
// the list's nodes written.
void XmlReadNodes(TZRKXmlChildren list, TZRKBinXmlReader& r, int count, TZRKXmlNameTable* names);
void XmlWriteNodes(TZRKXmlChildren list, TZRKBinXmlWriter& w);
// The attributes and children of a node in the binary form.
void XmlReadNodeBody(TZRKBinXmlReader& r, TZRKXmlNode& node, TZRKXmlNameTable* names);
void XmlWriteNodeBody(TZRKBinXmlWriter& w, const TZRKXmlNode& node);

} // namespace zrk
