// SPDX-License-Identifier: MIT
// Helpers shared between the XML sources; not part of the public surface.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TZRKXmlNode;
class TZRKXmlNameTable;
class TZRKBinXmlReader;
class TZRKBinXmlWriter;

// Moves the subtree of root from one name table onto another.
void XmlReintern(TZRKXmlNode* root, TZRKXmlNameTable* from, TZRKXmlNameTable* to);
// The attributes and children of a node in the binary form.
void XmlReadNodeBody(TZRKBinXmlReader& r, TZRKXmlNode& node, TZRKXmlNameTable* names);
void XmlWriteNodeBody(TZRKBinXmlWriter& w, const TZRKXmlNode& node);

} // namespace zrk
