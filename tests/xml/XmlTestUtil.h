// SPDX-License-Identifier: MIT
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zrk::test {

// The message of the exception f raises, or "<no exception>".
inline std::string XmlErrorOf(const std::function<void()>& f) {
    // Only the project's Exception type is caught; any other exception escapes to the test
    // framework.
    try {
        f();
    } catch (const Exception& e) {
        // The message is converted to UTF-8 so that tests can compare it with plain string
        // literals.
        return ToUtf8(e.Message());
    }
    return "<no exception>";
}

inline IZRKXmlDocument ParseDoc(const std::string& utf8, bool preserve = false) {
    IZRKXmlDocument doc = NewXmlDocument();
    // The flag is set before LoadXml, so it governs how white space is handled during this parse.
    doc->SetPreserveWhiteSpace(preserve);
    doc->LoadXml(U(utf8));
    return doc;
}

inline std::string Utf8(const String& s) {
    return ToUtf8(s);
}

} // namespace zrk::test

#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlText.h"

namespace zrk::test {

// A canonical form of a tree for comparisons, independent of the writer:
// e:name[a=v]{...} t'..' c'..' m'..' p:target'data'[a=v]
inline std::string Shape(const TZRKXmlNode& n) {
    std::string s;
    // Both lambdas append to s. kids recurses through Shape for each child, so the whole subtree
    // becomes one string.
    auto attrs = [&](const TZRKXmlNode& x) {
        // With no attributes, no brackets are written: "e:a{}", not "e:a[]{}".
        if (!x.AttrCount()) return;
        s += '[';
        for (int i = 0; i < x.AttrCount(); ++i) {
            if (i) s += ',';
            s += Utf8(x.AttrNameAt(i)) + '=' + Utf8(XmlValueText(x.AttrAt(i).Value));
        }
        s += ']';
    };
    auto kids = [&](const TZRKXmlNode& x) {
        // Braces are always written, so an empty element reads "e:c{}".
        s += '{';
        for (int i = 0; i < x.ChildCount(); ++i) s += Shape(*x.ChildAt(i));
        // A direct value is written, and read back, as a text child.
        if (x.NodeType() == ELEMENT_NODE && !x.HasChildNodes()) {
            const String v = XmlValueText(static_cast<const TZRKXmlElement&>(x).DirectValue());
            if (!v.empty()) s += "t'" + Utf8(v) + "'";
        }
        s += '}';
    };
    switch (n.NodeType()) {
    case ELEMENT_NODE:
        s += "e:" + Utf8(n.NodeName());
        attrs(n);
        kids(n);
        break;
    case TEXT_NODE:
        // Text goes through XmlValueText, as attribute values do; CDATA and comment data are used
        // as stored.
        s += "t'" + Utf8(XmlValueText(static_cast<const TZRKXmlText&>(n).Data())) + "'";
        break;
    case CDATA_SECTION_NODE:
        s += "c'" + Utf8(static_cast<const TZRKXmlCDATASection&>(n).Data()) + "'";
        break;
    case COMMENT_NODE:
        s += "m'" + Utf8(static_cast<const TZRKXmlComment&>(n).Data()) + "'";
        break;
    case PROCESSING_INSTRUCTION_NODE:
        s += "p:" + Utf8(n.NodeName()) + "'" +
             Utf8(static_cast<const TZRKXmlProcessingInstruction&>(n).Data()) + "'";
        // Instructions can carry attributes here, so their attributes are appended after the data.
        attrs(n);
        break;
    case DOCUMENT_NODE:
        // The document node adds only its braces. A root a holding b, holding c, gives
        // "{e:a{e:b{e:c{}}}}".
        kids(n);
        break;
    }
    return s;
}

} // namespace zrk::test
