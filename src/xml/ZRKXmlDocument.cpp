// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlDocument.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "xml/XmlInternal.h"
#include "xml/XmlScan.h"
#include "xml/XmlWriter.h"
#include "xml/ZRKBinXmlReader.h"
#include "xml/ZRKBinXmlWriter.h"
#include "xml/ZRKXmlCDATASection.h"
#include "xml/ZRKXmlComment.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNameTable.h"
#include "xml/ZRKXmlNodeList.h"
#include "xml/ZRKXmlProcessingInstruction.h"
#include "xml/ZRKXmlSource.h"
#include "xml/ZRKXmlText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace zrk {

// Defaults that each new document copies in its constructor.
bool GlobalPreserveWhiteSpace = false;
bool GlobalCaseSensitive = true;
// Used by NewDocumentById when no encoding is given, and by ApplyGlobalEncoding.
String GlobalEncodingName = u"windows-1251";
TZRKBOM GlobalBOM = bomNone;
String GlobalIndentUnit = u"\t";
// Only the first 14 characters are compared; the last byte is the terminator.
const char BinaryXmlSignature[15] = "< binary-xml >";

IZRKXmlNameTable GlobalNameTable() {
    // Created on the first call with the GlobalCaseSensitive value of that moment; later changes
    // to the global do not reach it.
    static IZRKXmlNameTable table = new TZRKXmlNameTable(4096, GlobalCaseSensitive);
    return table;
}

namespace {

constexpr int kBufSize = 65536;
// The Windows code page number for UTF-16 little-endian.
constexpr int kCpUtf16 = 1200;

[[noreturn]] void Unsupported() {
    XmlError("This encoding isn't supported");
}

// The code page an encoding name stands for: 65001 UTF-8, 1200 UTF-16, a supported 8-bit
// page, or 0 when unknown.
int EncodingCodePage(StringView name) {
    // These common names are matched without regard to case, for example "utf8" gives CP_UTF8;
    // other names go through CodePageFromName.
    const String up = UpperCase(name);
    if (up == u"UTF-8" || up == u"UTF8") return CP_UTF8;
    if (up == u"UTF-16" || up == u"UTF-16LE" || up == u"UCS-2") return kCpUtf16;
    const int cp = CodePageFromName(name);
    return cp && IsSupportedCodePage(cp) ? cp : 0;
}

// The encoding pseudo-attribute inside "name="value"" text.
String PseudoAttr(StringView data, StringView name) {
    for (size_t p = data.find(name); p != StringView::npos; p = data.find(name, p + 1)) {
        // A match preceded by a non-space character is part of a longer name, for example
        // "xencoding", and is skipped.
        if (p > 0 && data[p - 1] > u' ') continue;
        size_t i = p + name.size();
        while (i < data.size() && data[i] <= u' ') ++i;
        if (i >= data.size() || data[i] != u'=') continue;
        ++i;
        while (i < data.size() && data[i] <= u' ') ++i;
        if (i >= data.size() || (data[i] != u'"' && data[i] != u'\'')) continue;
        const char16_t q = data[i++];
        const size_t e = data.find(q, i);
        // An unclosed quote yields an empty value instead of the rest of the text.
        if (e == StringView::npos) return {};
        return String(data.substr(i, e - i));
    }
    return {};
}

// The encoding an 8-bit text declares in its leading XML declaration.
int SniffDeclaredCodePage(std::string_view bytes) {
    // Only the first 1024 bytes are searched for the declaration.
    const std::string_view head = bytes.substr(0, 1024);
    if (head.substr(0, 5) != "<?xml") return 0;
    const size_t end = head.find("?>");
    if (end == std::string_view::npos) return 0;
    // Widened as Latin-1, so each byte becomes exactly one character.
    const String decl = AnsiToString(head.substr(0, end), CP_LATIN1);
    const String enc = PseudoAttr(decl, u"encoding");
    return enc.empty() ? 0 : EncodingCodePage(enc);
}

void AppendCharRef(std::string& out, char32_t c) {
    out += "&#";
    out += std::to_string(unsigned(c));
    out += ';';
}

// Appends the encoded text; what the target cannot hold is written as a character reference.
void EncodeTextTo(std::string& out, StringView s, int cp) {
    if (cp == kCpUtf16) {
        out += StringToUtf16LE(s);
        return;
    }
    if (cp == CP_UTF8) {
        XmlEncodeUtf8To(out, s);
        return;
    }
    // Reserves about an eighth extra room for character references.
    out.reserve(out.size() + s.size() + s.size() / 8);
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            // A run of ASCII in one go.
            char buf[512];
            const size_t n = s.size() - i < sizeof buf ? s.size() - i : sizeof buf;
            // XmlNarrowAscii returns how many characters it converted, at least one since c is
            // ASCII. The loop's ++i adds the last one.
            const size_t k = XmlNarrowAscii(s.data() + i, n, buf);
            out.append(buf, k);
            i += k - 1;
            continue;
        }
        char32_t cpnt = c;
        size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair into one code point. For example, D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            cpnt = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            units = 2;
        }
        // A surrogate pair never goes into an 8-bit page; it is always written as a reference.
        if (units == 1 && CanEncode(s.substr(i, 1), cp)) {
            out += StringToAnsi(s.substr(i, 1), cp);
        } else {
            AppendCharRef(out, cpnt);
        }
        // Steps past the low half of a pair; the loop's ++i does the rest.
        i += units - 1;
    }
}

} // namespace

TZRKXmlDocument::TZRKXmlDocument(TZRKXmlNameTable* names)
    : TZRKXmlNode(names), FPreserveWhiteSpace(GlobalPreserveWhiteSpace), FCaseSensitive(GlobalCaseSensitive) {
}

std::int32_t TZRKXmlDocument::NodeNameId() const {
    return FNames->XmlDocumentNameID();
}

void TZRKXmlDocument::SetText(const String& text) {
    // All existing children are removed first, so only what AddText adds remains.
    ClearChildren();
    AddText(text);
}

IZRKXmlNode TZRKXmlDocument::CloneNode(bool deep) const {
    // The clone gets this document's table. Its settings come from the globals like any new
    // document, not from this one.
    IZRKXmlDocument d = new TZRKXmlDocument(FNames.Get());
    if (deep) d->CloneChildrenFrom(*this);
    return d;
}

IZRKXmlElement TZRKXmlDocument::DocumentElement() const {
    for (int i = 0; i < ChildCount(); ++i)
        if (ChildAt(i)->NodeType() == ELEMENT_NODE) return static_cast<TZRKXmlElement*>(ChildAt(i));
    return nullptr;
}

void TZRKXmlDocument::SetCaseSensitive(bool v) {
    if (FNames->CaseSensitive() != v) {
        if (FNames.Get() == GlobalNameTable().Get()) {
            // The shared table keeps its setting; this document moves to a table of its own.
            IZRKXmlNameTable own = new TZRKXmlNameTable(4096, v);
            XmlReintern(this, FNames.Get(), own.Get());
        } else {
            // A table this document does not share with GlobalNameTable is changed in place.
            FNames->SetCaseSensitive(v);
        }
    }
    FCaseSensitive = v;
}

IZRKXmlElement TZRKXmlDocument::NewDocumentById(const String& version, const String& encoding,
                                                std::int32_t rootNameId) {
    // The ID is checked before anything is cleared, so a bad ID leaves the content intact.
    CheckNameId(rootNameId);
    ClearChildren();
    const String enc = encoding.empty() ? GlobalEncodingName : encoding;
    const String up = UpperCase(enc);
    // Only UTF-8 and UTF-16 names set a mark; other names leave FBOM as it was.
    if (up == u"UTF-8")
        FBOM = bomUTF8;
    else if (up == u"UTF-16" || up == u"UTF-16LE")
        FBOM = bomUTF16LE;
    TZRKXmlChildren list = GetChilds();
    // The declaration data is built as pseudo-attributes. For example, version "1.0" with no
    // encoding gives version="1.0" encoding="windows-1251" under the default global.
    IZRKXmlProcessingInstruction decl = new TZRKXmlProcessingInstruction(
        FNames.Get(), FNames->XmlID(), u"version=\"" + version + u"\" encoding=\"" + enc + u"\"");
    list.Insert(decl.Get(), 0);
    IZRKXmlElement root = new TZRKXmlElement(FNames.Get(), rootNameId);
    // Inserted at position 1, right after the declaration, into the cleared list.
    list.Insert(root.Get(), 1);
    return root;
}

IZRKXmlElement TZRKXmlDocument::NewDocument(const String& version, const String& encoding,
                                            const String& rootName) {
    return NewDocumentById(version, encoding, CheckedNameId(rootName));
}

IZRKXmlElement TZRKXmlDocument::CreateElementById(std::int32_t nameId) {
    CheckNameId(nameId);
    return new TZRKXmlElement(FNames.Get(), nameId);
}

IZRKXmlElement TZRKXmlDocument::CreateElement(const String& name) {
    return CreateElementById(CheckedNameId(name));
}

IZRKXmlText TZRKXmlDocument::CreateText(const String& text) {
    // Text goes through XmlStr, while CDATA and comment text are stored as given.
    return new TZRKXmlText(FNames.Get(), XmlStr(text));
}

IZRKXmlCDATASection TZRKXmlDocument::CreateCData(const String& text) {
    return new TZRKXmlCDATASection(FNames.Get(), text);
}

IZRKXmlComment TZRKXmlDocument::CreateComment(const String& text) {
    // The comment constructor raises for text with "--" or a final "-".
    return new TZRKXmlComment(FNames.Get(), text);
}

IZRKXmlProcessingInstruction TZRKXmlDocument::CreateInstruction(const String& target, const String& data) {
    return CreateInstructionById(CheckedNameId(target), data);
}

IZRKXmlProcessingInstruction TZRKXmlDocument::CreateInstructionById(std::int32_t targetId,
                                                                    const String& data) {
    CheckNameId(targetId);
    return new TZRKXmlProcessingInstruction(FNames.Get(), targetId, data);
}

void TZRKXmlDocument::ClearContent() {
    ClearChildren();
    ClearAttrs();
}

void TZRKXmlDocument::ReplaceNames(TZRKXmlNameTable* names) {
    // Only swaps the table. Every caller clears the content first, so no node still holds IDs of
    // the old table.
    FNames = names;
}

void TZRKXmlDocument::ApplyGlobalEncoding() {
    // The global encoding applies only when loading found no mark.
    if (FBOM != bomNone) return;
    const String enc = LowerCase(GlobalEncodingName);
    if (enc == u"utf-8")
        FBOM = bomUTF8;
    else if (enc == u"utf-16le")
        FBOM = bomUTF16LE;
}

void TZRKXmlDocument::ReadBinary(TZRKBinXmlReader& reader) {
    // The table is read first because the body names nodes and attributes by its IDs.
    FNames->LoadBinXml(reader);
    XmlReadNodeBody(reader, *this, FNames.Get());
}

void TZRKXmlDocument::LoadXml(const String& xml) {
    // Each UTF-16 character is compared with one byte of the signature.
    if (xml.size() >= 14 && std::equal(xml.begin(), xml.begin() + 14, BinaryXmlSignature)) {
        LoadBinaryXml(xml);
        return;
    }
    ClearContent();
    TZRKXmlStrSource src(xml);
    XmlParseInto(GetChilds(), src, FNames.Get(), FPreserveWhiteSpace);
    ApplyGlobalEncoding();
}

void TZRKXmlDocument::LoadBinaryXml(const String& data) {
    ClearContent();
    // A binary load uses a fresh case-sensitive table and leaves a shared one untouched.
    ReplaceNames(new TZRKXmlNameTable(4096, true));
    TZRKStrXmlReader reader(data);
    ReadBinary(reader);
}

void TZRKXmlDocument::Load(TStream& stream) {
    ClearContent();
    // Bytes already in memory are read in place.
    std::string owned;
    std::string_view bytes;
    // A memory stream is read in place, and its position is moved to the end as if the bytes had
    // been read.
    if (auto* mem = dynamic_cast<TCustomMemoryStream*>(&stream)) {
        const Int64 pos = mem->Position(), size = mem->Size();
        if (pos < size)
            bytes = std::string_view(static_cast<const char*>(mem->Memory()) + pos, size_t(size - pos));
        mem->Seek(0, TSeekOrigin::soEnd);
    } else {
        owned = stream.ReadAll();
        bytes = owned;
    }
    if (bytes.size() > 14 && std::memcmp(bytes.data(), BinaryXmlSignature, 14) == 0) {
        ReplaceNames(new TZRKXmlNameTable(4096, true));
        // The reader starts after the 14-byte signature.
        TZRKMemXmlReader reader(bytes.substr(14));
        ReadBinary(reader);
        return;
    }
    size_t bomLength = 0;
    const TBomKind kind = DetectBom(bytes.data(), bytes.size(), bomLength);
    TZRKBOM bom = bomNone;
    int cp = 0;
    const std::string_view text = bytes.substr(kind == TBomKind::Utf7 ? 0 : bomLength);
    std::unique_ptr<TZRKXmlSource> src;
    switch (kind) {
    case TBomKind::Utf8:
        bom = bomUTF8;
        src = std::make_unique<TZRKXmlStmSource>(text, kBufSize, true);
        break;
    case TBomKind::Utf16LE:
    case TBomKind::Utf16BE:
        // Big-endian text is read as well; it is saved little-endian.
        bom = bomUTF16LE;
        src = std::make_unique<TZRKXmlUnicodeStmSource>(text, kBufSize, kind == TBomKind::Utf16BE);
        break;
    case TBomKind::None: {
        // No mark: the declared encoding, else UTF-8 when the bytes are valid UTF-8, else
        // the ANSI code page.
        cp = SniffDeclaredCodePage(text);
        // A declared UTF-16 is ignored, because these bytes carry no mark and are read as 8-bit
        // text.
        if (cp == kCpUtf16) cp = 0;
        // For example, with no declaration, valid UTF-8 bytes give CP_UTF8, and anything else
        // gives 0, the ANSI page.
        if (cp == 0) cp = XmlIsValidUtf8(text) ? CP_UTF8 : 0;
        src = std::make_unique<TZRKXmlStmSource>(text, kBufSize, cp == CP_UTF8, cp == CP_UTF8 ? 0 : cp);
        break;
    }
    default:
        Unsupported();
    }
    XmlParseInto(GetChilds(), *src, FNames.Get(), FPreserveWhiteSpace);
    // The mark and the code page are recorded only after parsing succeeds.
    FBOM = bom;
    FCodePage = cp;
    ApplyGlobalEncoding();
}

void TZRKXmlDocument::LoadFromFile(const String& fileName) {
    const std::string bytes = ReadFileBytes(fileName);
    TPointerStream in(bytes.data(), Int64(bytes.size()));
    Load(in);
}

void TZRKXmlDocument::LoadFromResource(int resourceType, const String& resourceName) {
    const void* data = nullptr;
    size_t size = 0;
    // A missing or empty resource returns before Load, so the document keeps its content.
    if (!FindResourceData(TResourceType(resourceType), resourceName, data, size) || size == 0) return;
    TPointerStream in(data, Int64(size));
    Load(in);
}

String TZRKXmlDocument::DeclaredEncoding() const {
    for (int i = 0; i < ChildCount(); ++i) {
        const TZRKXmlNode* n = ChildAt(i);
        // The XML declaration is the instruction whose target is XmlID; the first such child
        // decides.
        if (n->NodeType() != PROCESSING_INSTRUCTION_NODE || n->NodeNameId() != FNames->XmlID()) continue;
        // An encoding attribute is preferred; otherwise the instruction's data is parsed as
        // pseudo-attributes.
        const String attr = n->AttrTextOr(u"encoding", String());
        if (!attr.empty()) return attr;
        return PseudoAttr(static_cast<const TZRKXmlProcessingInstruction*>(n)->Data(), u"encoding");
    }
    return {};
}

int TZRKXmlDocument::SaveCodePage() const {
    // Order of choice: the mark, then the declared encoding, then the page found on load, then the
    // system ANSI page.
    switch (FBOM) {
    case bomUTF16LE:
        return kCpUtf16;
    case bomUTF8:
        return CP_UTF8;
    case bomNone: {
        const String declared = DeclaredEncoding();
        const int cp = declared.empty() ? 0 : EncodingCodePage(declared);
        if (cp != 0) return cp;
        // FCodePage is 0 after a UTF-16 load without a declaration, so the ANSI page is used.
        return FCodePage ? FCodePage : AnsiCodePage();
    }
    default:
        Unsupported();
    }
}

bool TZRKXmlDocument::CanWriteName(StringView name) const {
    return CanWriteNameIn(name, SaveCodePage());
}

bool TZRKXmlDocument::CanWriteNameIn(StringView name, int cp) {
    // UTF-16 holds every character, so any name can be written.
    if (cp == kCpUtf16) return true;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x80) continue;
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A pair is one character; UTF-8 holds it, an 8-bit page never does.  A lone half
            // has no encoded form at all.
            if (c > 0xDBFF || i + 1 >= name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF)
                return false;
            if (cp != CP_UTF8) return false;
            ++i;
            continue;
        }
        // For example, "naïve" passes in code page 1252, while a name with a surrogate pair fails
        // in every 8-bit page.
        if (cp != CP_UTF8 && !CanEncode(name.substr(i, 1), cp)) return false;
    }
    return true;
}

void TZRKXmlDocument::CheckNamesWritable(int cp) const {
    // Text that the encoding cannot hold is written as a character reference, but a reference
    // inside a name is not XML: refuse rather than write a file nobody can read.
    std::unordered_set<std::int32_t> checked;
    auto check = [&](std::int32_t id) {
        // Each ID is checked only once, however many nodes use it.
        if (!checked.insert(id).second) return;
        const StringView name = FNames->NameView(id);
        if (!CanWriteNameIn(name, cp))
            XmlError(u"The name \"" + String(name) + u"\" cannot be written in the encoding " +
                     (cp == CP_UTF8 ? String(u"UTF-8") : CodePageName(cp)));
    };
    std::vector<const TZRKXmlNode*> stack{this};
    while (!stack.empty()) {
        const TZRKXmlNode* n = stack.back();
        stack.pop_back();
        const int type = n->NodeType();
        // Only elements and instructions carry names of their own; other node types are still
        // walked for their children.
        if (type == ELEMENT_NODE || type == PROCESSING_INSTRUCTION_NODE) {
            check(n->NodeNameId());
            for (int i = 0; i < n->AttrCount(); ++i) check(n->AttrAt(i).NameID);
        }
        for (int i = 0; i < n->ChildCount(); ++i) stack.push_back(n->ChildAt(i));
    }
}

std::string TZRKXmlDocument::SaveToBytes() const {
    std::string out;
    const int cp = SaveCodePage();
    // A mark is written for a UTF-8 mark or for UTF-16; UTF-8 chosen from the declaration alone
    // gets none.
    if (FBOM == bomUTF8)
        out = "\xEF\xBB\xBF";
    else if (cp == kCpUtf16)
        out = "\xFF\xFE";
    // Checked before any text is written, so a name that cannot be encoded raises before any
    // output is produced.
    CheckNamesWritable(cp);
    // UTF-8 is written straight from the tree; other encodings go through the Xml() string and
    // EncodeTextTo.
    if (cp == CP_UTF8)
        XmlWriteNodeUtf8(*this, out);
    else
        EncodeTextTo(out, Xml(), cp);
    return out;
}

void TZRKXmlDocument::Save(TStream& stream) const {
    // The bytes are built in full before anything is written to the stream.
    const std::string bytes = SaveToBytes();
    stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
}

void TZRKXmlDocument::SaveToFile(const String& fileName) const {
    WriteFileAtomic(fileName, SaveToBytes());
}

std::string TZRKXmlDocument::SaveBinaryToBytes(Cardinal options) const {
    std::string out;
    TZRKBytesXmlWriter writer(out, options);
    // The table comes first, the same order in which ReadBinary reads it back.
    FNames->SaveBinXml(writer);
    XmlWriteNodeBody(writer, *this);
    writer.Flush();
    return out;
}

void TZRKXmlDocument::SaveBinary(TStream& stream, Cardinal options) const {
    TZRKStmXmlWriter writer(stream, options, kBufSize);
    FNames->SaveBinXml(writer);
    XmlWriteNodeBody(writer, *this);
    writer.Flush();
}

void TZRKXmlDocument::SaveBinaryToFile(const String& fileName, Cardinal options) const {
    WriteFileAtomic(fileName, SaveBinaryToBytes(options));
}

String TZRKXmlDocument::BinaryXmlText() const {
    for (Cardinal options : {0u, 1u}) {
        TZRKStrXmlWriter writer(options, kBufSize);
        FNames->SaveBinXml(writer);
        XmlWriteNodeBody(writer, *this);
        // 8-bit strings that lose characters: write the 16-bit form instead.
        if (options == 0 && writer.Lossy()) continue;
        return writer.Data();
    }
    return {};
}

IZRKXmlDocument NewXmlDocument(const String& rootName, const String& version, const String& encoding,
                               bool caseSensitive, const IZRKXmlNameTable& nameTable) {
    IZRKXmlNameTable table = nameTable;
    if (!table) {
        table = GlobalNameTable();
        // A different case sensitivity gets a table of its own instead of changing the
        // shared one under the other documents.
        if (table->CaseSensitive() != caseSensitive) table = new TZRKXmlNameTable(4096, caseSensitive);
    }
    IZRKXmlDocument doc = new TZRKXmlDocument(table.Get());
    // With a matching table this changes nothing but FCaseSensitive; a mismatched given table is
    // switched through SetCaseSensitive.
    doc->SetCaseSensitive(caseSensitive);
    if (!rootName.empty()) doc->NewDocument(version, encoding, rootName);
    return doc;
}

IZRKXmlDocument OpenXmlDocument(const String& fileName) {
    // The document starts on the shared table; a binary file replaces it with one of its own
    // during Load.
    IZRKXmlDocument doc = new TZRKXmlDocument(GlobalNameTable().Get());
    doc->LoadFromFile(fileName);
    return doc;
}

} // namespace zrk
