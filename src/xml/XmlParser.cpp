// SPDX-License-Identifier: MIT
// The lenient, non-validating parser.  Open elements are kept on an explicit stack, so the
// nesting depth is limited by a check rather than by the call stack.  The common forms
// (names, quoted values, text runs and the five named entities lying wholly inside the
// current buffer) are scanned in place; everything else, and anything that reaches the end
// of the buffer, goes through the source's character-by-character operations, which give
// the same result and the same errors.
#include "platform/core/Unicode.h"
#include "xml/XmlNameChars.h"
#include "xml/XmlScan.h"
#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlSource.h"
#include "xml/ZRKXmlText.h"

#include <cstring>
#include <vector>

namespace zrk {

namespace {

void AppendCodePoint(String& out, char32_t c) {
    if (c > 0xFFFF) {
        out += char16_t(0xD800 + ((c - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += char16_t(c);
    }
}

bool SameUnits(const char16_t* a, const char16_t* b, size_t n) noexcept {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A named entity at p ("&amp;" ...) lying wholly before end: its character, and its length
// in n; 0 when it is not one of the five or does not fit.
char16_t NamedEntityAt(const char16_t* p, const char16_t* end, size_t& n) noexcept {
    const size_t room = size_t(end - p);
    if (room < 4) return 0;
    switch (p[1]) {
    case u'a':
        if (room >= 5 && SameUnits(p + 2, u"mp;", 3)) return n = 5, u'&';
        if (room >= 6 && SameUnits(p + 2, u"pos;", 4)) return n = 6, u'\'';
        return 0;
    case u'l':
        return SameUnits(p + 2, u"t;", 2) ? (n = 4, u'<') : char16_t(0);
    case u'g':
        return SameUnits(p + 2, u"t;", 2) ? (n = 4, u'>') : char16_t(0);
    case u'q':
        return room >= 6 && SameUnits(p + 2, u"uot;", 4) ? (n = 6, u'"') : char16_t(0);
    default:
        return 0;
    }
}

class TParser {
public:
    TParser(TZRKXmlSource& src, TZRKXmlNameTable* names, bool preserve, TZRKXmlChildren root)
        : FSrc(src), FNames(names), FPreserve(preserve), FRoot(root), FHashed(names->CaseSensitive()),
          FArena(new TZRKXmlArena) {}

    void Run() {
        try {
            Loop();
        } catch (...) {
            // What was read stays in the tree, as the nodes were made.
            FlushAttrs();
            while (!FOpen.empty()) Close();
            FlushRoot();
            throw;
        }
        FlushRoot();
    }

private:
    struct TNameCache {
        std::uint32_t hash = 0;
        std::int32_t id = -1;
    };
    static constexpr size_t kNameCacheSize = 256;

    struct TOpen {
        TZRKXmlElement* element;
        size_t first; // its children in FKids from here on
    };

    void Loop() {
        TZRKXmlSource& src = FSrc;
        for (;;) {
            if (src.Eof()) {
                if (!FOpen.empty()) src.ExpectChar(u'/'); // an element is still open
                return;
            }
            TextRun();
            if (src.CurChar() != u'<' || !src.Next()) continue;
            const char16_t c = src.CurChar();
            if (c == u'/') {
                if (FOpen.empty()) return; // a stray end tag: the rest is ignored
                EndTag();
                continue;
            }
            if (c == u'?') {
                src.Next();
                const std::int32_t id = Name();
                auto* pi = XmlNew<TZRKXmlProcessingInstruction>(FArena.Get(), FNames, id, String());
                Add(pi);
                if (id == FNames->XmlID()) {
                    Attrs(*pi);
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
                    auto* cm = XmlNew<TZRKXmlComment>(FArena.Get(), FNames, String());
                    Add(cm);
                    cm->SetDataRaw(src.ParseTo(u"-->"));
                } else if (d == u'[') {
                    src.ExpectText(u"[CDATA[");
                    Add(XmlNew<TZRKXmlCDATASection>(FArena.Get(), FNames, src.ParseTo(u"]]>")));
                } else {
                    src.ExpectText(u"DOCTYPE");
                    src.SkipDoctype();
                }
                continue;
            }
            const std::int32_t id = Name();
            if (src.Eof()) XmlError("Setting of element isn't finished");
            const char16_t after = src.CurChar();
            if (after > u' ' && after != u'/' && after != u'>')
                XmlError("Invalid symbol in the element name");
            auto* e = XmlNew<TZRKXmlElement>(FArena.Get(), FNames, id);
            Add(e);
            Attrs(*e);
            const char16_t* p = src.Ptr();
            if (src.End() - p >= 2 && p[0] == u'/' && p[1] == u'>') {
                src.SetPtr(p + 2);
                if (p + 2 == src.End()) src.Advance();
                continue;
            }
            if (src.CurChar() == u'/') {
                src.ExpectText(u"/>");
                continue;
            }
            src.ExpectChar(u'>');
            if (FOpen.size() >= size_t(XmlMaxDepth)) XmlError("XML nesting is too deep");
            FOpen.push_back({e, FKids.size()});
        }
    }

    void Add(TZRKXmlNode* n) {
        n->AddRef();
        FKids.push_back(n);
    }

    void AddText(const char16_t* text, size_t count) {
        auto* t = XmlNew<TZRKXmlText>(FArena.Get(), FNames,
                                      TZRKXmlSlot::Slice(FArena->CopyText(text, count), count));
        Add(t);
    }

    void Close() {
        const TOpen o = FOpen.back();
        FOpen.pop_back();
        o.element->GetChilds().AppendOwned(FKids.data() + o.first, FKids.size() - o.first, FArena.Get());
        FKids.resize(o.first);
    }

    void FlushRoot() {
        FRoot.AppendOwned(FKids.data(), FKids.size(), nullptr);
        FKids.clear();
    }

    // A run of text up to the next "<" or the end, entities replaced; a text node unless it
    // is all white space and white space is not kept.
    void TextRun() {
        TZRKXmlSource& src = FSrc;
        const char16_t* p = src.Ptr();
        const char16_t* end = src.End();
        const char16_t* q = XmlFind2(p, end, u'<', u'&');
        if (q < end && *q == u'<') {
            src.SetPtr(q);
            size_t keep = size_t(q - p);
            while (keep > 0 && p[keep - 1] <= u' ') --keep;
            if (keep > 0 || FPreserve) AddText(p, keep);
            return;
        }
        if (q < end) {
            // Entities in a run that ends inside the buffer: replaced while copying into the
            // arena, which needs no more room than the run's source text.
            const char16_t* stop = XmlFind2(q, end, u'<', u'<');
            if (stop < end && BuildRun(p, q, stop)) return;
        }
        String& run = FRun;
        run.clear();
        for (;;) {
            p = src.Ptr();
            end = src.End();
            q = XmlFind2(p, end, u'<', u'&');
            run.append(p, size_t(q - p));
            src.SetPtr(q);
            if (q == end) {
                if (!src.Advance()) break;
                continue;
            }
            if (*q == u'<') break;
            size_t n;
            if (const char16_t ch = NamedEntityAt(q, end, n)) {
                run += ch;
                src.SetPtr(q + n);
                if (q + n == end) src.Advance();
                continue;
            }
            AppendCodePoint(run, src.ExpectXmlEntity());
        }
        size_t keep = run.size();
        while (keep > 0 && run[keep - 1] <= u' ') --keep;
        if (keep > 0 || FPreserve) AddText(run.data(), keep);
    }

    // The run [p, stop) whose first "&" is at amp; false (nothing consumed) when an entity is
    // not one of the five named ones.
    bool BuildRun(const char16_t* p, const char16_t* amp, const char16_t* stop) {
        char16_t* buf = FArena->AllocText(size_t(stop - p));
        std::memcpy(buf, p, size_t(amp - p) * sizeof(char16_t));
        char16_t* w = buf + (amp - p);
        const char16_t* r = amp;
        while (r < stop) {
            if (*r == u'&') {
                size_t n;
                const char16_t ch = NamedEntityAt(r, stop, n);
                if (!ch) return false; // the room taken stays unused in the arena
                *w++ = ch;
                r += n;
                continue;
            }
            const char16_t* next = XmlFind2(r, stop, u'&', u'&');
            std::memcpy(w, r, size_t(next - r) * sizeof(char16_t));
            w += next - r;
            r = next;
        }
        FSrc.SetPtr(stop);
        size_t keep = size_t(w - buf);
        while (keep > 0 && buf[keep - 1] <= u' ') --keep;
        if (keep > 0 || FPreserve)
            Add(XmlNew<TZRKXmlText>(FArena.Get(), FNames, TZRKXmlSlot::Slice(keep ? buf : nullptr, keep)));
        return true;
    }

    // A name at the current position, interned.
    std::int32_t Name() {
        TZRKXmlSource& src = FSrc;
        const char16_t* p = src.Ptr();
        const char16_t* end = src.End();
        if (p < end && IsAsciiNameStart(*p)) {
            std::uint32_t h = *p;
            const char16_t* q = p + 1;
            while (q < end && IsAsciiNameChar(*q)) h = h * 33u + *q++;
            // A name that goes on past the buffer or into other characters takes the slow way.
            if (q < end && *q < 0x80) {
                const StringView name(p, size_t(q - p));
                src.SetPtr(q);
                if (!FHashed) return FNames->IdOfName(name);
                // The few names of a document recur: a small cache in front of the table.
                TNameCache& c = FNameCache[h & (kNameCacheSize - 1)];
                if (c.hash == h && c.id >= 0) {
                    const StringView known = FNames->NameView(c.id); // stays valid: read now
                    if (known.size() == name.size() && SameUnits(known.data(), name.data(), name.size()))
                        return c.id;
                }
                const std::int32_t id = FNames->IdOfHashedName(name, h);
                c = {h, id};
                return id;
            }
        }
        return FNames->IdOfName(src.ExpectXmlNameView());
    }

    void SkipBlanks() {
        const char16_t* p = FSrc.Ptr();
        const char16_t* end = FSrc.End();
        while (p < end && *p <= u' ') ++p;
        FSrc.SetPtr(p);
        if (p == end) FSrc.SkipBlanks();
    }

    // The attributes of an element or of the XML declaration.
    void Attrs(TZRKXmlNode& node) {
        TZRKXmlSource& src = FSrc;
        FAttrNode = &node;
        SkipBlanks();
        while (!src.Eof() && IsXmlNameStartChar(src.CurChar())) {
            const std::int32_t id = Name();
            const char16_t* p = src.Ptr();
            if (src.End() - p >= 2 && p[0] == u'=' && (p[1] == u'"' || p[1] == u'\'')) {
                src.SetPtr(p + 1);
            } else {
                SkipBlanks();
                src.ExpectChar(u'=');
                SkipBlanks();
                if (src.Eof()) XmlError("Waiting attribute value");
                if (src.CurChar() != u'"' && src.CurChar() != u'\'') XmlError("Waiting string constant");
            }
            PutAttr(id, Quoted());
            SkipBlanks();
        }
        FlushAttrs();
    }

    // The quoted value at the current position (on its opening quote).
    TZRKXmlSlot Quoted() {
        TZRKXmlSource& src = FSrc;
        const char16_t* p = src.Ptr();
        const char16_t* end = src.End();
        const char16_t quote = *p;
        const char16_t* q = XmlFind3(p + 1, end, quote, u'&', u'<');
        if (q < end && *q == quote) {
            // Copied before a refill can replace the buffer.
            const size_t n = size_t(q - p - 1);
            TZRKXmlSlot v = TZRKXmlSlot::Slice(FArena->CopyText(p + 1, n), n);
            src.SetPtr(q + 1);
            if (q + 1 == end) src.Advance();
            return v;
        }
        if (q < end && *q == u'&') {
            // Entities inside the buffer are replaced here; anything else restarts the
            // value the slow way.
            String& run = FRun;
            run.assign(p + 1, q);
            for (;;) {
                size_t n;
                const char16_t ch = NamedEntityAt(q, end, n);
                if (!ch) break;
                run += ch;
                const char16_t* r = XmlFind3(q + n, end, quote, u'&', u'<');
                run.append(q + n, r);
                q = r;
                if (q < end && *q == quote) {
                    src.SetPtr(q + 1);
                    if (q + 1 == end) src.Advance();
                    return TZRKXmlSlot::Slice(FArena->CopyText(run.data(), run.size()), run.size());
                }
                if (q == end || *q != u'&') break;
            }
        }
        String value;
        src.ReadQuotedValue(value);
        return TZRKXmlSlot::Slice(FArena->CopyText(value.data(), value.size()), value.size());
    }

    // A repeated name keeps its first place and takes the later value.
    void PutAttr(std::int32_t id, TZRKXmlSlot&& v) {
        for (TZRKXmlAttrData& a : FAttrs)
            if (a.NameID == id) {
                a.Value = std::move(v);
                return;
            }
        FAttrs.push_back({id, std::move(v)});
    }

    void FlushAttrs() {
        if (!FAttrNode) return;
        TZRKXmlNode& node = *FAttrNode;
        FAttrNode = nullptr;
        if (FAttrs.empty()) return;
        // Every value read is a slice of the arena, so the records are copied as they are.
        node.AssignSliceAttrs(FAttrs.data(), FAttrs.size(), FArena.Get());
        FAttrs.clear();
    }

    void EndTag() {
        TZRKXmlSource& src = FSrc;
        TZRKXmlElement* e = FOpen.back().element;
        const StringView name = FNames->NameView(e->NodeNameId());
        const char16_t* p = src.Ptr();
        const size_t len = name.size();
        if (size_t(src.End() - p) >= len + 2 && p[0] == u'/' && p[len + 1] == u'>' &&
            SameUnits(p + 1, name.data(), len)) {
            src.SetPtr(p + len + 2);
            if (p + len + 2 == src.End()) src.Advance();
        } else {
            src.ExpectChar(u'/');
            src.ExpectText(name);
            src.SkipBlanks();
            src.ExpectChar(u'>');
        }
        Close();
    }

    TZRKXmlSource& FSrc;
    TZRKXmlNameTable* FNames;
    bool FPreserve;
    TZRKXmlChildren FRoot;
    bool FHashed;
    IZRKXmlArena FArena;
    std::vector<TOpen> FOpen;
    std::vector<TZRKXmlNode*> FKids; // made, each holding one reference, not yet in their lists
    std::vector<TZRKXmlAttrData> FAttrs;
    TZRKXmlNode* FAttrNode = nullptr;
    String FRun;
    TNameCache FNameCache[kNameCacheSize];
};

} // namespace

void XmlParseInto(TZRKXmlChildren list, TZRKXmlSource& source, TZRKXmlNameTable* names,
                  bool preserveWhiteSpace) {
    TParser(source, names, preserveWhiteSpace, list).Run();
}

} // namespace zrk
