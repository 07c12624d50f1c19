// SPDX-License-Identifier: MIT
// Sub-commands:
//   check FILE                 parse (text or binary) and report the node count
//   dump FILE                  one line per node in document order (a stable format):
//                              depth TAB type TAB name {TAB attr=value} [TAB text]
//                              with \n, \r, \t and \\ escaped in names, values and text
//   format FILE [--compact]    the writer's output (indented unless --compact)
//   tobinary IN OUT            (alias text2bin) save in the binary form, 16-bit strings
//   frombinary IN OUT          (alias bin2text) save as XML text
#include "xml/XmlTool.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlDocument.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlText.h"

#include <cstdio>
#include <iostream>

namespace zrk {

namespace {

std::string Escaped(StringView s) {
    std::string out;
    for (char c : ToUtf8(s)) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

String NodeText(const TZRKXmlNode& n) {
    switch (n.NodeType()) {
    case TEXT_NODE:
        return XmlValueText(static_cast<const TZRKXmlText&>(n).Data());
    case CDATA_SECTION_NODE:
        return static_cast<const TZRKXmlCDATASection&>(n).Data();
    case COMMENT_NODE:
        return static_cast<const TZRKXmlComment&>(n).Data();
    case PROCESSING_INSTRUCTION_NODE:
        return static_cast<const TZRKXmlProcessingInstruction&>(n).Data();
    case ELEMENT_NODE:
        return n.HasChildNodes() ? String()
                                 : XmlValueText(static_cast<const TZRKXmlElement&>(n).DirectValue());
    default:
        return {};
    }
}

void Dump(const TZRKXmlDocument& doc, std::ostream& out) {
    struct Step {
        const TZRKXmlNode* node;
        int next;
    };
    std::vector<Step> stack{{&doc, 0}};
    while (!stack.empty()) {
        Step& s = stack.back();
        if (s.next >= s.node->ChildCount()) {
            stack.pop_back();
            continue;
        }
        const TZRKXmlNode& n = *s.node->ChildAt(s.next++);
        std::string line = std::to_string(stack.size() - 1) + '\t' + std::to_string(n.NodeType()) + '\t' +
                           Escaped(n.NodeName());
        for (int i = 0; i < n.AttrCount(); ++i)
            line += '\t' + Escaped(n.AttrNameAt(i)) + '=' + Escaped(XmlValueText(n.AttrAt(i).Value));
        const String text = NodeText(n);
        if (!text.empty()) line += '\t' + Escaped(text);
        out << line << '\n';
        if (n.HasChildNodes()) stack.push_back({&n, 0});
    }
}

int CountNodes(const TZRKXmlNode& root) {
    int count = 0;
    std::vector<const TZRKXmlNode*> stack{&root};
    while (!stack.empty()) {
        const TZRKXmlNode* n = stack.back();
        stack.pop_back();
        ++count;
        for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->ChildAt(i));
    }
    return count - 1;
}

IZRKXmlDocument Open(const std::string& file) {
    IZRKXmlDocument doc = NewXmlDocument();
    doc->LoadFromFile(U(file));
    return doc;
}

int Usage() {
    std::cerr << "usage: xml check FILE | dump FILE | format FILE [--compact] | tobinary IN OUT | "
                 "frombinary IN OUT\n";
    return 2;
}

} // namespace

int RunXmlTool(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    if (!args.empty() && args[0] == "xml") args.erase(args.begin());
    if (args.empty()) return Usage();
    const std::string& cmd = args[0];
    try {
        if (cmd == "check" && args.size() == 2) {
            IZRKXmlDocument doc = Open(args[1]);
            std::cout << args[1] << ": ok, " << CountNodes(*doc) << " nodes\n";
        } else if (cmd == "dump" && args.size() == 2) {
            Dump(*Open(args[1]), std::cout);
        } else if (cmd == "format" && (args.size() == 2 || (args.size() == 3 && args[2] == "--compact"))) {
            IZRKXmlDocument doc = Open(args[1]);
            doc->SetPreserveWhiteSpace(args.size() == 3);
            std::cout << ToUtf8(doc->Xml()) << '\n';
        } else if ((cmd == "tobinary" || cmd == "text2bin") && args.size() == 3) {
            Open(args[1])->SaveBinaryToFile(U(args[2]), 1);
        } else if ((cmd == "frombinary" || cmd == "bin2text") && args.size() == 3) {
            IZRKXmlDocument doc = Open(args[1]);
            // Without a named encoding the writer would fall back to the ANSI code page, which
            // cannot hold every name the binary form can; UTF-8 holds them all.
            if (doc->BOM() == bomNone && doc->DeclaredEncoding().empty()) doc->SetBOM(bomUTF8);
            doc->SaveToFile(U(args[2]));
        } else {
            return Usage();
        }
    } catch (const Exception& e) {
        std::cerr << "xml " << cmd << ": " << ToUtf8(e.Message()) << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "xml " << cmd << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace zrk
