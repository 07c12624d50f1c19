// SPDX-License-Identifier: MIT
// Node records of the binary form, read and written with explicit stacks.
#include "xml/XmlInternal.h"
#include "xml/ZRKBinXmlReader.h"
#include "xml/ZRKBinXmlWriter.h"
#include "xml/ZRKXmlArena.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace zrk {

namespace {

std::int32_t ReadNameId(TZRKBinXmlReader& r, TZRKXmlNameTable* names) {
    const std::int32_t id = r.ReadLongint();
    // Names that are no XML names would make the text form ill-formed.
    if (!names->IsValidXmlNameId(id)) BinXmlReadError();
    return id;
}

// Copies a few bytes (fewer than 256) in word steps; an inline block copy has a start-up
// cost that dominates copies this short.
inline void CopyShort(Byte* d, const Byte* s, size_t n) {
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) std::memcpy(d + i, s + i, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n) {
        std::memcpy(d, s, 2);
    }
}

// An empty value or a wide string of fewer than 128 units, decoded in place from [p, end)
// when its record lies there whole: the bytes it takes, or 0 for a record of another shape.
// The text goes into storage from alloc(units).
template <class Alloc>
inline size_t ShortValueAt(const Byte* p, const Byte* end, TZRKXmlSlot& out, Alloc&& alloc) {
    if (end - p < 2 || p[0] != varOleStr || p[1] >= 0x80 || size_t(end - p - 2) < size_t(p[1]) * 2) {
        if (p == end || p[0] != varEmpty) return 0;
        out = TZRKXmlSlot();
        return 1;
    }
    const size_t n = p[1];
    char16_t* d = nullptr;
    if (n) {
        d = alloc(n);
        CopyShort(reinterpret_cast<Byte*>(d), p + 2, n * 2);
    }
    out = TZRKXmlSlot::Slice(d, n, varOleStr);
    return 2 + n * 2;
}

// A value record: the common short ones in place, into the arena; everything else takes the
// reader's general path.
inline TZRKXmlSlot ReadValue(TZRKBinXmlReader& r, TZRKXmlArena* arena) {
    TZRKXmlSlot v;
    if constexpr (std::endian::native == std::endian::little) {
        const Byte* p = r.BlockCur();
        // Most element values are empty; most attribute values are strings.
        if (r.BlockLeft() && *p == varEmpty) {
            r.SkipInBlock(1);
            return v;
        }
        if (arena) {
            if (const size_t took = ShortValueAt(p, p + r.BlockLeft(), v,
                                                 [arena](size_t n) { return arena->AllocText(n); })) {
                r.SkipInBlock(took);
                return v;
            }
        }
    }
    r.ReadSlot(v, arena);
    return v;
}

// Name id -> place, for the attribute lists too long to search.
using TBodyScratch = std::unordered_map<std::int32_t, int>;

// Reads the attributes of a body record; returns the child count that follows.  With an
// arena (which the node lives in), the attribute array and string values go there.
std::int32_t ReadBody(TZRKBinXmlReader& r, TZRKXmlNode& node, TZRKXmlNameTable* names, TZRKXmlArena* arena,
                      TBodyScratch& seen) {
    if (node.AttrCount() > 0) node.ClearAttrs();
    const std::int32_t a = r.ReadLongint();
    r.CheckCount(a, 2);
    if (a > 0) {
        // Room for all of them (bounded by the bytes left); a repeated name keeps its first
        // place and takes the later value.
        node.ReserveAttrs(a, arena);
        if (a > 8) seen.clear();
        for (std::int32_t i = 0; i < a; ++i) {
            const std::int32_t id = ReadNameId(r, names);
            TZRKXmlSlot v = ReadValue(r, arena);
            int at = -1;
            if (a <= 8) {
                at = node.AttrIndexById(id);
            } else {
                const auto [it, fresh] = seen.emplace(id, node.AttrCount());
                if (!fresh) at = it->second;
            }
            if (at < 0)
                node.AppendAttrSlot(id, std::move(v));
            else
                node.AttrSlotAt(at) = std::move(v);
        }
    }
    const std::int32_t k = r.ReadLongint();
    r.CheckCount(k, 2);
    return k;
}

// The common shape of a body, decoded in place: a record that lies whole in the reader's
// block, with up to 8 attributes of one-byte name IDs and empty or short wide-string values,
// and one-byte counts.  Anything else goes to ReadBody, which reads it (and raises) as usual.
class TFastBodies {
public:
    TFastBodies(TZRKBinXmlReader& r, TZRKXmlNameTable* names, TZRKXmlArena* arena) : FR(r), FArena(arena) {
        // No name is added while reading, so each one's validity is looked up once.
        FValid.resize(size_t(std::min(names->Count(), 0x80)));
        for (size_t i = 0; i < FValid.size(); ++i) FValid[i] = names->IsValidXmlNameId(std::int32_t(i));
    }

    // False, with nothing consumed, when the body is not of that shape.
    bool Read(TZRKXmlNode& node, std::int32_t& k) {
        if constexpr (std::endian::native != std::endian::little) return false;
        const Byte* const begin = FR.BlockCur();
        const Byte* p = begin;
        const Byte* const end = p + FR.BlockLeft();
        if (p == end || *p > 8 || node.AttrCount() > 0) return false;
        const size_t a = *p++;
        size_t n = 0;
        if (a) {
            // Records left behind by a bail-out below are not counted, and own nothing.
            TZRKXmlAttrData* recs = node.SliceAttrStorage(a, FArena);
            for (size_t i = 0; i < a; ++i) {
                if (p == end || p[0] >= FValid.size() || !FValid[p[0]]) return false;
                const std::int32_t id = *p++;
                TZRKXmlSlot v;
                const size_t took = ShortValueAt(p, end, v, [this](size_t units) { return Text(units); });
                if (!took) return false;
                p += took;
                // A repeated name keeps its first place and takes the later value.
                size_t at = 0;
                while (at < n && recs[at].NameID != id) ++at;
                if (at == n) {
                    new (recs + n) TZRKXmlAttrData{id, std::move(v)};
                    ++n;
                } else {
                    recs[at].Value = std::move(v);
                }
            }
        }
        if (p == end || *p >= 0x80) return false;
        k = *p++;
        if (Int64(k) * 2 > FR.RestSize() - Int64(p - begin)) return false;
        node.SetSliceAttrCount(n);
        FR.SkipInBlock(size_t(p - begin));
        return true;
    }

private:
    // Short strings are cut from runs of arena text.
    char16_t* Text(size_t n) {
        if (size_t(FTextEnd - FTextCur) < n) {
            constexpr size_t kRun = 2048;
            FTextCur = FArena->AllocText(kRun);
            FTextEnd = FTextCur + kRun;
        }
        char16_t* d = FTextCur;
        FTextCur += n;
        return d;
    }

    TZRKBinXmlReader& FR;
    TZRKXmlArena* FArena;
    std::vector<Byte> FValid;
    char16_t* FTextCur = nullptr;
    char16_t* FTextEnd = nullptr;
};

void WriteBody(TZRKBinXmlWriter& w, const TZRKXmlNode& node) {
    w.WriteLongint(node.AttrCount());
    for (int i = 0; i < node.AttrCount(); ++i) {
        w.WriteLongint(node.AttrAt(i).NameID);
        w.WriteSlot(node.AttrAt(i).Value);
    }
    w.WriteLongint(node.ChildCount());
}

} // namespace

void XmlReadNodeBody(TZRKBinXmlReader& r, TZRKXmlNode& node, TZRKXmlNameTable* names) {
    TBodyScratch scratch;
    const std::int32_t k = ReadBody(r, node, names, nullptr, scratch);
    XmlReadNodes(node.GetChilds(), r, k, names);
}

void XmlWriteNodeBody(TZRKBinXmlWriter& w, const TZRKXmlNode& node) {
    WriteBody(w, node);
    XmlWriteNodes(node.Kids(), w);
}

void XmlReadNodes(TZRKXmlChildren root, TZRKBinXmlReader& aReader, int aCount, TZRKXmlNameTable* aNames) {
    struct Frame {
        TZRKXmlChildren list;
        std::int32_t remaining;
    };
    root.Clear();
    aReader.CheckCount(aCount, 2);
    root.Reserve(size_t(aCount));
    IZRKXmlArena arena = new TZRKXmlArena;
    TZRKXmlArena* a = arena.Get();
    std::vector<Frame> stack{{root, aCount}};
    TBodyScratch scratch;
    TFastBodies fast(aReader, aNames, a);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.remaining == 0) {
            stack.pop_back();
            continue;
        }
        --f.remaining;
        TZRKXmlChildren list = f.list;
        const Byte type = aReader.ReadByte();
        TZRKXmlNode* withBody = nullptr;
        switch (type) {
        case ELEMENT_NODE: {
            auto* e = XmlNew<TZRKXmlElement>(a, aNames, ReadNameId(aReader, aNames));
            list.AppendNew(e);
            e->SetDirectSlot(ReadValue(aReader, a));
            withBody = e;
            break;
        }
        case TEXT_NODE: {
            list.AppendNew(XmlNew<TZRKXmlText>(a, aNames, ReadValue(aReader, a)));
            break;
        }
        case CDATA_SECTION_NODE:
            list.AppendNew(XmlNew<TZRKXmlCDATASection>(a, aNames, aReader.ReadXmlString()));
            break;
        case PROCESSING_INSTRUCTION_NODE: {
            auto* p = XmlNew<TZRKXmlProcessingInstruction>(a, aNames, ReadNameId(aReader, aNames), String());
            list.AppendNew(p);
            p->SetDataRaw(aReader.ReadXmlString());
            withBody = p;
            break;
        }
        case COMMENT_NODE: {
            auto* c = XmlNew<TZRKXmlComment>(a, aNames, String());
            list.AppendNew(c);
            c->SetDataRaw(aReader.ReadXmlString());
            break;
        }
        default:
            XmlError("BinaryXML read error: incorrect node type");
        }
        if (!withBody) continue;
        std::int32_t k;
        if (!fast.Read(*withBody, k)) k = ReadBody(aReader, *withBody, aNames, a, scratch);
        if (k > 0) {
            if (stack.size() >= size_t(XmlMaxDepth)) XmlError("XML nesting is too deep");
            // An element's direct value, if any, becomes its first child.
            TZRKXmlChildren childs =
                type == ELEMENT_NODE && static_cast<TZRKXmlElement*>(withBody)->DirectValue().IsEmpty()
                    ? withBody->Kids()
                    : withBody->GetChilds();
            childs.Reserve(size_t(childs.Count() + k), a);
            stack.push_back({childs, k});
        }
    }
}

void XmlWriteNodes(TZRKXmlChildren root, TZRKBinXmlWriter& aWriter) {
    // The root list, then each node's own children.
    struct Frame {
        const TZRKXmlNode* node;
        int next;
    };
    std::vector<Frame> stack{{nullptr, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= (f.node ? f.node->ChildCount() : root.Count())) {
            stack.pop_back();
            continue;
        }
        const TZRKXmlNode* n = f.node ? f.node->ChildAt(f.next++) : root.At(f.next++);
        const int type = n->NodeType();
        switch (type) {
        case ELEMENT_NODE: {
            aWriter.WriteByte(Byte(type));
            aWriter.WriteLongint(n->NodeNameId());
            const auto* e = static_cast<const TZRKXmlElement*>(n);
            if (!n->HasChildNodes() && !e->DirectValue().IsEmpty())
                aWriter.WriteSlot(e->DirectValue());
            else
                aWriter.WriteByte(0);
            break;
        }
        case TEXT_NODE:
            aWriter.WriteByte(Byte(type));
            aWriter.WriteSlot(static_cast<const TZRKXmlText*>(n)->Data());
            continue;
        case CDATA_SECTION_NODE:
            aWriter.WriteByte(Byte(type));
            aWriter.WriteXmlString(static_cast<const TZRKXmlCDATASection*>(n)->Data());
            continue;
        case PROCESSING_INSTRUCTION_NODE:
            aWriter.WriteByte(Byte(type));
            aWriter.WriteLongint(n->NodeNameId());
            aWriter.WriteXmlString(static_cast<const TZRKXmlProcessingInstruction*>(n)->Data());
            break;
        case COMMENT_NODE:
            aWriter.WriteByte(Byte(type));
            aWriter.WriteXmlString(static_cast<const TZRKXmlComment*>(n)->Data());
            continue;
        default:
            XmlError("BinaryXML write error: incorrect node type");
        }
        WriteBody(aWriter, *n);
        if (n->HasChildNodes()) stack.push_back({n, 0});
    }
}

} // namespace zrk
