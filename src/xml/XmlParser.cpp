// SPDX-License-Identifier: MIT
// The lenient, non-validating parser.  Open elements are kept on an explicit stack, so the
// nesting depth is limited by a check rather than by the call stack.
#include "platform/core/Unicode.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlSource.h"
#include "xml/ZRKXmlText.h"

#include <vector>

namespace zrk {

namespace {

// A run of text up to the next "<" or the end, entities replaced.
void ParseText(TZRKXmlSource& src, String& run) {
    run.clear();
    for (;;) {
        const char16_t* p = src.Ptr();
        const char16_t* end = src.End();
        const char16_t* q = p;
        while (q < end && *q != u'<' && *q != u'&') ++q;
        run.append(p, size_t(q - p));
        src.SetPtr(q);
        if (q == end) {
            if (!src.Advance()) return;
            continue;
        }
        if (*q == u'<') return;
        const char32_t c = src.ExpectXmlEntity();
        if (c > 0xFFFF) {
            run += char16_t(0xD800 + ((c - 0x10000) >> 10));
            run += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            run += char16_t(c);
        }
    }
}

} // namespace

void TZRKXmlNodeList::ParseXML(TZRKXmlSource& aXML, TZRKXmlNameTable* aNames, bool aPreserveWhiteSpace) {
    TZRKXmlSource& src = aXML;
    std::vector<TZRKXmlElement*> open; // kept alive by their parents' lists
    TZRKXmlNodeList* list = this;
    String run;
    for (;;) {
        if (src.Eof()) {
            if (!open.empty()) src.ExpectChar(u'/'); // an element is still open
            return;
        }
        ParseText(src, run);
        size_t keep = run.size();
        while (keep > 0 && run[keep - 1] <= u' ') --keep;
        if (keep > 0 || aPreserveWhiteSpace) {
            run.resize(keep);
            list->AppendNew(new TZRKXmlText(aNames, XmlStr(std::move(run))));
            run = String();
        }
        if (src.CurChar() != u'<' || !src.Next()) continue;
        const char16_t c = src.CurChar();
        if (c == u'/') {
            if (open.empty()) return; // a stray end tag: the rest is ignored
            TZRKXmlElement* e = open.back();
            src.ExpectChar(u'/');
            src.ExpectText(aNames->NameView(e->NodeNameId()));
            src.SkipBlanks();
            src.ExpectChar(u'>');
            open.pop_back();
            list = open.empty() ? this : e->ParentPtr()->ChildListOrNull();
            continue;
        }
        if (c == u'?') {
            src.Next();
            const std::int32_t id = aNames->IdOfName(src.ExpectXmlNameView());
            auto* pi = new TZRKXmlProcessingInstruction(aNames, id, String());
            list->AppendNew(pi);
            if (id == aNames->XmlID()) {
                src.ParseAttrs(*pi);
                src.ExpectText(u"?>");
            } else {
                src.SkipBlanks();
                pi->SetDataRaw(src.ParseTo(u"?>"));
            }
            continue;
        }
        if (c == u'!') {
            if (!src.Next()) continue;
            const char16_t d = src.CurChar();
            if (d == u'-') {
                src.ExpectText(u"--");
                auto* cm = new TZRKXmlComment(aNames, String());
                list->AppendNew(cm);
                cm->SetDataRaw(src.ParseTo(u"-->"));
            } else if (d == u'[') {
                src.ExpectText(u"[CDATA[");
                list->AppendNew(new TZRKXmlCDATASection(aNames, src.ParseTo(u"]]>")));
            } else {
                src.ExpectText(u"DOCTYPE");
                src.SkipDoctype();
            }
            continue;
        }
        const std::int32_t id = aNames->IdOfName(src.ExpectXmlNameView());
        if (src.Eof()) XmlError("Setting of element isn't finished");
        const char16_t after = src.CurChar();
        if (after > u' ' && after != u'/' && after != u'>') XmlError("Invalid symbol in the element name");
        auto* e = new TZRKXmlElement(aNames, id);
        list->AppendNew(e);
        src.ParseAttrs(*e);
        if (src.CurChar() == u'/') {
            src.ExpectText(u"/>");
            continue;
        }
        src.ExpectChar(u'>');
        if (open.size() >= size_t(XmlMaxDepth)) XmlError("XML nesting is too deep");
        open.push_back(e);
        list = &e->GetChilds();
    }
}

} // namespace zrk
