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

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zrk {

namespace {

// The text as UTF-16.
class TWideOut {
public:
    explicit TWideOut(String& s) : FS(s) {}
    size_t Size() const noexcept { return FS.size(); }
    char16_t At(size_t i) const noexcept { return FS[i]; }
    void SetBack(char16_t c) noexcept { FS.back() = c; }
    void Put(char16_t c) { FS += c; }
    void Put(StringView v) { FS += v; }
    void PutEscaped(StringView v) { XmlAppendEscaped(FS, v); }
    bool HasLineBreak(size_t from) const noexcept {
        const char16_t* end = FS.data() + FS.size();
        return XmlFind2(FS.data() + from, end, u'\r', u'\n') != end;
    }

private:
    String& FS;
};

// UTF-16 is encoded in pieces of at most kUtf8Piece units; kUtf8PieceRoom bytes hold the
// longest form of a piece: an 8-byte reference for each unit, or a pair that ends just after it.
constexpr size_t kUtf8Piece = 1024;
constexpr size_t kUtf8PieceRoom = kUtf8Piece * 8 + 8;

// Encodes the units from p up to ce (a pair may take one unit past ce, up to end) into d;
// advances p and returns the end of the bytes.  An unpaired surrogate has no UTF-8 form and
// becomes a character reference.
char* EncodeUtf8Piece(const char16_t*& p, const char16_t* ce, const char16_t* end, char* d) {
    while (p < ce) {
        const size_t k = XmlNarrowAscii(p, size_t(ce - p), d);
        p += k, d += k;
        if (p == ce) break;
        const char32_t c = *p;
        if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
            ++p;
        } else if (c < 0xD800 || c > 0xDFFF) {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
            ++p;
        } else if (c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            *d++ = char(0xF0 | (u >> 18));
            *d++ = char(0x80 | ((u >> 12) & 0x3F));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
            p += 2;
        } else {
            d += std::snprintf(d, 9, "&#%u;", unsigned(c)); // at most "&#57343;"
            ++p;
        }
    }
    return d;
}

// The text encoded as UTF-8 on the way, as encoding the whole UTF-16 text would give: a high
// surrogate at the end of a piece waits for the low one that may start the next.  Bytes are
// stored through a cursor into the string, which is cut to length by Finish.
class TUtf8Out {
public:
    explicit TUtf8Out(std::string& s) : FS(s), FLen(s.size()) {}
    // Cuts the string to what was written, also when writing stopped with an exception.
    ~TUtf8Out() { FS.resize(FLen); }
    // Positions count a waiting high surrogate as one unit at the end; they are only compared
    // and scanned for line breaks, which its encoding never holds.
    size_t Size() const noexcept { return FLen + (FHigh ? 1 : 0); }
    char16_t At(size_t i) const noexcept {
        return FHigh && i == FLen ? FHigh : char16_t(static_cast<unsigned char>(FS[i]));
    }
    void SetBack(char16_t c) {
        Settle();
        FS[FLen - 1] = char(c);
    }
    void Put(char16_t c) {
        if (c >= 0x80) return Put(StringView(&c, 1));
        Settle();
        *Room(1) = char(c);
        ++FLen;
    }
    void Put(StringView v) {
        if (v.empty()) return;
        // Names and short values are mostly ASCII: narrowed here, without the encoder's setup.
        if (!FHigh && v.size() <= 32) {
            char* d = Room(v.size());
            size_t i = 0;
            for (; i < v.size() && v[i] < 0x80; ++i) d[i] = char(v[i]);
            if (i == v.size()) {
                FLen += i;
                return;
            }
        }
        if (FHigh) {
            const char16_t pair[2] = {FHigh, v.front()};
            FHigh = 0;
            const bool joined = v.front() >= 0xDC00 && v.front() <= 0xDFFF;
            Encode(StringView(pair, joined ? 2 : 1));
            if (joined) v.remove_prefix(1);
        }
        if (!v.empty() && v.back() >= 0xD800 && v.back() <= 0xDBFF) {
            FHigh = v.back();
            v.remove_suffix(1);
        }
        Encode(v);
    }
    void PutEscaped(StringView v) {
        const char16_t* p = v.data();
        const char16_t* end = p + v.size();
        for (;;) {
            const char16_t* q = XmlFind4(p, end, u'"', u'&', u'<', u'>');
            Put(StringView(p, size_t(q - p)));
            if (q == end) return;
            Settle();
            const char* e = *q == u'"' ? "&quot;" : *q == u'&' ? "&amp;" : *q == u'<' ? "&lt;" : "&gt;";
            const size_t n = std::strlen(e);
            std::memcpy(Room(n), e, n);
            FLen += n;
            p = q + 1;
        }
    }
    bool HasLineBreak(size_t from) const noexcept {
        if (from >= FLen) return false;
        const char* p = FS.data() + from;
        return std::memchr(p, '\n', FLen - from) || std::memchr(p, '\r', FLen - from);
    }
    // Writes a waiting high surrogate that no low one followed; the end of the text calls it.
    void Settle() {
        if (!FHigh) return;
        const char16_t c = FHigh;
        FHigh = 0;
        Encode(StringView(&c, 1));
    }

private:
    // Room for n more bytes; the string grows to twice its size, so filling it stays linear.
    char* Room(size_t n) {
        if (FS.size() - FLen < n) FS.resize(std::max(FS.size() * 2, FLen + n + 256));
        return FS.data() + FLen;
    }
    void Encode(StringView v) {
        const char16_t* p = v.data();
        const char16_t* const end = p + v.size();
        while (p < end) {
            char* d = Room(kUtf8PieceRoom);
            FLen = size_t(EncodeUtf8Piece(p, p + std::min(size_t(end - p), kUtf8Piece), end, d) - FS.data());
        }
    }

    std::string& FS;
    size_t FLen;
    char16_t FHigh = 0;
};

template <class Out> void PutSlotEscaped(Out& out, const TZRKXmlSlot& v) {
    if (v.IsSlice()) return out.PutEscaped(v.SliceView());
    const TVariant* var = v.VariantPtr();
    if (!var) return;
    out.PutEscaped(var->IsString() ? var->ToString() : XmlValueText(*var));
}

template <class Out> void AppendAttrs(Out& out, const TZRKXmlNode& n) {
    const TZRKXmlNameTable* names = n.Names();
    for (int i = 0; i < n.AttrCount(); ++i) {
        const TZRKXmlAttrData& a = n.AttrAt(i);
        out.Put(u' ');
        out.Put(names->NameView(a.NameID));
        out.Put(u'=');
        out.Put(u'"');
        PutSlotEscaped(out, a.Value);
        out.Put(u'"');
    }
}

template <class Out> void AppendCData(Out& out, StringView data) {
    for (;;) {
        const size_t p = data.find(u"]]>");
        out.Put(u"<![CDATA[");
        if (p == StringView::npos) {
            out.Put(data);
            out.Put(u"]]>");
            return;
        }
        out.Put(data.substr(0, p + 1));
        out.Put(u"]]>");
        data.remove_prefix(p + 1);
    }
}

template <class Out> class Writer {
public:
    Writer(Out& out, bool compact) : FOut(out), FCompact(compact) {}

    void Run(const TZRKXmlNode& root) {
        Open(root);
        while (!FStack.empty()) {
            Frame& f = FStack.back();
            if (f.next < f.node->ChildCount()) {
                const TZRKXmlNode* c = f.node->ChildAt(f.next++);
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
        for (size_t i = 0; i < depth; ++i) FOut.Put(StringView(GlobalIndentUnit));
    }

    size_t ChildDepth() const {
        if (FStack.empty()) return 0;
        return FStack.back().depth + (FStack.back().isElement ? 1 : 0);
    }

    // Records whether the output appended since `from` holds a line break.
    void Appended(size_t from) {
        if (!FStack.empty() && !FStack.back().lineBreak && FOut.HasLineBreak(from))
            FStack.back().lineBreak = true;
    }

    void Open(const TZRKXmlNode& n) {
        const size_t from = FOut.Size();
        switch (n.NodeType()) {
        case TEXT_NODE: {
            PutSlotEscaped(FOut, static_cast<const TZRKXmlText&>(n).Data());
            break;
        }
        case CDATA_SECTION_NODE:
            AppendCData(FOut, static_cast<const TZRKXmlCDATASection&>(n).Data());
            break;
        case COMMENT_NODE: {
            const String& d = static_cast<const TZRKXmlComment&>(n).Data();
            TZRKXmlComment::CheckCommentData(d);
            FOut.Put(u"<!--");
            FOut.Put(d);
            FOut.Put(u"-->");
            break;
        }
        case PROCESSING_INSTRUCTION_NODE: {
            const auto& p = static_cast<const TZRKXmlProcessingInstruction&>(n);
            TZRKXmlProcessingInstruction::CheckInstructionData(p.Data());
            FOut.Put(u"<?");
            FOut.Put(n.Names()->NameView(n.NodeNameId()));
            if (!p.Data().empty()) {
                FOut.Put(u' ');
                FOut.Put(p.Data());
            } else {
                AppendAttrs(FOut, n);
            }
            FOut.Put(u"?>");
            break;
        }
        case ELEMENT_NODE: {
            const size_t depth = ChildDepth();
            if (!FCompact) {
                FOut.Put(u"\r\n");
                Indent(depth);
            }
            FOut.Put(u'<');
            FOut.Put(n.Names()->NameView(n.NodeNameId()));
            AppendAttrs(FOut, n);
            FOut.Put(u'>');
            Appended(from);
            FStack.push_back({&n, 0, FOut.Size(), depth, true, false});
            if (!n.HasChildNodes()) {
                PutSlotEscaped(FOut, static_cast<const TZRKXmlElement&>(n).DirectValue());
                Appended(FStack.back().contentStart);
            }
            return;
        }
        default: // documents: their children, nothing around them
            FStack.push_back({&n, 0, FOut.Size(), ChildDepth(), false, false});
            return;
        }
        Appended(from);
    }

    void Close() {
        const Frame f = FStack.back();
        FStack.pop_back();
        if (f.lineBreak && !FStack.empty()) FStack.back().lineBreak = true;
        if (!f.isElement) return;
        const size_t size = FOut.Size();
        if (size == f.contentStart) {
            FOut.SetBack(u'/');
            FOut.Put(u'>');
            return;
        }
        if (!FCompact && f.lineBreak) {
            const bool endsWithBreak =
                size >= f.contentStart + 2 && FOut.At(size - 2) == u'\r' && FOut.At(size - 1) == u'\n';
            if (!endsWithBreak) FOut.Put(u"\r\n");
            Indent(f.depth);
        }
        FOut.Put(u"</");
        FOut.Put(f.node->Names()->NameView(f.node->NodeNameId()));
        FOut.Put(u'>');
    }

    Out& FOut;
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

// Encodes straight into the string's storage, in pieces so that the room it asks for stays small.
void XmlEncodeUtf8To(std::string& out, StringView s) {
    char buf[kUtf8PieceRoom];
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    while (p < end) {
        const char* d = EncodeUtf8Piece(p, p + std::min(size_t(end - p), kUtf8Piece), end, buf);
        out.append(buf, size_t(d - buf));
    }
}

void XmlWriteNode(const TZRKXmlNode& node, String& out) {
    TWideOut o(out);
    Writer<TWideOut>(o, node.PreservesWhiteSpace()).Run(node);
}

void XmlWriteNodeUtf8(const TZRKXmlNode& node, std::string& out) {
    TUtf8Out o(out);
    Writer<TUtf8Out>(o, node.PreservesWhiteSpace()).Run(node);
    o.Settle();
}

void XmlWriteList(const TZRKXmlNodeList& list, String& out) {
    for (int i = 0; i < list.Count(); ++i) XmlWriteNode(*list.At(i), out);
}

} // namespace zrk
