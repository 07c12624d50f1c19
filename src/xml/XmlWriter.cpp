// SPDX-License-Identifier: MIT
// Writes nodes as XML text with an explicit stack, so deep trees cannot exhaust the call
// stack.  Indented form: every element starts on a new line at its depth; an element whose
// content holds a line break closes on a line of its own.
#include "xml/XmlWriter.h"

#include "xml/XmlScan.h"

#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlDocument.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlText.h"

#include <vector>

namespace zrk {

namespace {

bool HasLineBreak(const String& out, size_t from) {
    const char16_t* end = out.data() + out.size();
    return XmlFind2(out.data() + from, end, u'\r', u'\n') != end;
}

void AppendAttrs(String& out, const TZRKXmlNode& n) {
    const TZRKXmlNameTable* names = n.Names();
    for (int i = 0; i < n.AttrCount(); ++i) {
        const TZRKXmlAttrData& a = n.AttrAt(i);
        out += u' ';
        out += names->NameView(a.NameID);
        out += u"=\"";
        XmlAppendSlotEscaped(out, a.Value);
        out += u'"';
    }
}

void AppendCData(String& out, StringView data) {
    for (;;) {
        const size_t p = data.find(u"]]>");
        out += u"<![CDATA[";
        if (p == StringView::npos) {
            out += data;
            out += u"]]>";
            return;
        }
        out += data.substr(0, p + 1);
        out += u"]]>";
        data.remove_prefix(p + 1);
    }
}

class Writer {
public:
    Writer(String& out, bool compact) : FOut(out), FCompact(compact) {}

    void Run(const TZRKXmlNode& root) {
        Open(root);
        while (!FStack.empty()) {
            Frame& f = FStack.back();
            const TZRKXmlNodeList* ch = f.node->ChildListOrNull();
            if (ch && f.next < ch->Count()) {
                const TZRKXmlNode* c = ch->At(f.next++);
                Open(*c);
                continue;
            }
            Close();
        }
    }

private:
    struct Frame {
        const TZRKXmlNode* node;
        int next;
        size_t contentStart; // where the element's content begins in the output
        size_t depth;        // indentation level of the element
        bool isElement;
        bool lineBreak; // the content holds a CR or LF
    };

    void Indent(size_t depth) {
        for (size_t i = 0; i < depth; ++i) FOut += GlobalIndentUnit;
    }

    size_t ChildDepth() const {
        if (FStack.empty()) return 0;
        return FStack.back().depth + (FStack.back().isElement ? 1 : 0);
    }

    // Records whether the output appended since `from` holds a line break.
    void Appended(size_t from) {
        if (!FStack.empty() && !FStack.back().lineBreak && HasLineBreak(FOut, from))
            FStack.back().lineBreak = true;
    }

    void Open(const TZRKXmlNode& n) {
        const size_t from = FOut.size();
        switch (n.NodeType()) {
        case TEXT_NODE: {
            XmlAppendSlotEscaped(FOut, static_cast<const TZRKXmlText&>(n).Data());
            break;
        }
        case CDATA_SECTION_NODE:
            AppendCData(FOut, static_cast<const TZRKXmlCDATASection&>(n).Data());
            break;
        case COMMENT_NODE: {
            const String& d = static_cast<const TZRKXmlComment&>(n).Data();
            TZRKXmlComment::CheckCommentData(d);
            FOut += u"<!--";
            FOut += d;
            FOut += u"-->";
            break;
        }
        case PROCESSING_INSTRUCTION_NODE: {
            const auto& p = static_cast<const TZRKXmlProcessingInstruction&>(n);
            TZRKXmlProcessingInstruction::CheckInstructionData(p.Data());
            FOut += u"<?";
            FOut += n.Names()->NameView(n.NodeNameId());
            if (!p.Data().empty()) {
                FOut += u' ';
                FOut += p.Data();
            } else {
                AppendAttrs(FOut, n);
            }
            FOut += u"?>";
            break;
        }
        case ELEMENT_NODE: {
            const size_t depth = ChildDepth();
            if (!FCompact) {
                FOut += u"\r\n";
                Indent(depth);
            }
            FOut += u'<';
            FOut += n.Names()->NameView(n.NodeNameId());
            AppendAttrs(FOut, n);
            FOut += u'>';
            Appended(from);
            FStack.push_back({&n, 0, FOut.size(), depth, true, false});
            if (!n.HasChildNodes()) {
                XmlAppendSlotEscaped(FOut, static_cast<const TZRKXmlElement&>(n).DirectValue());
                Appended(FStack.back().contentStart);
            }
            return;
        }
        default: // documents: their children, nothing around them
            FStack.push_back({&n, 0, FOut.size(), ChildDepth(), false, false});
            return;
        }
        Appended(from);
    }

    void Close() {
        const Frame f = FStack.back();
        FStack.pop_back();
        if (f.lineBreak && !FStack.empty()) FStack.back().lineBreak = true;
        if (!f.isElement) return;
        if (FOut.size() == f.contentStart) {
            FOut.back() = u'/';
            FOut += u'>';
            return;
        }
        if (!FCompact && f.lineBreak) {
            const bool endsWithBreak =
                FOut.size() >= f.contentStart + 2 && FOut[FOut.size() - 2] == u'\r' && FOut.back() == u'\n';
            if (!endsWithBreak) FOut += u"\r\n";
            Indent(f.depth);
        }
        FOut += u"</";
        FOut += f.node->Names()->NameView(f.node->NodeNameId());
        FOut += u'>';
    }

    String& FOut;
    bool FCompact;
    std::vector<Frame> FStack;
};

} // namespace

void XmlAppendEscaped(String& out, StringView text) {
    const char16_t* p = text.data();
    const char16_t* end = p + text.size();
    for (;;) {
        const char16_t* q = XmlFind4(p, end, u'"', u'&', u'<', u'>');
        out.append(p, size_t(q - p));
        if (q == end) return;
        switch (*q) {
        case u'"':
            out += u"&quot;";
            break;
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        default:
            out += u"&gt;";
            break;
        }
        p = q + 1;
    }
}

void XmlWriteNode(const TZRKXmlNode& node, String& out) {
    Writer(out, node.PreservesWhiteSpace()).Run(node);
}

void XmlWriteList(const TZRKXmlNodeList& list, String& out) {
    for (int i = 0; i < list.Count(); ++i) XmlWriteNode(*list.At(i), out);
}

} // namespace zrk
