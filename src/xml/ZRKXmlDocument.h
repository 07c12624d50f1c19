// SPDX-License-Identifier: MIT
// The document node: loading and saving as text or in the binary form, encodings and the
// factory operations for unattached nodes.
#pragma once

#include "xml/ZRKXmlNode.h"

namespace zrk {

enum TZRKBOM { bomNone, bomUTF32BE, bomUTF32LE, bomUTF16BE, bomUTF16LE, bomUTF8, bomUTF7 };

class TZRKXmlDocument : public TZRKXmlNode {
public:
    explicit TZRKXmlDocument(TZRKXmlNameTable* names);

    std::int32_t NodeNameId() const override;
    int NodeType() const override { return DOCUMENT_NODE; }
    String Text() const override { return JoinedChildText(); }
    void SetText(const String& text) override;
    IZRKXmlNode CloneNode(bool deep) const override;
    TZRKXmlDocument* OwnerDocument() const override { return const_cast<TZRKXmlDocument*>(this); }

    IZRKXmlElement DocumentElement() const;
    // The binary form held one byte per character (each unit is 0..255).
    String BinaryXmlText() const;
    bool PreserveWhiteSpace() const noexcept { return FPreserveWhiteSpace; }
    void SetPreserveWhiteSpace(bool v) noexcept { FPreserveWhiteSpace = v; }
    bool CaseSensitive() const noexcept { return FCaseSensitive; }
    // A document on the shared table that changes its case sensitivity moves to a table of
    // its own rather than changing the shared one.
    void SetCaseSensitive(bool v);
    IZRKXmlElement NewDocumentById(const String& version, const String& encoding, std::int32_t rootNameId);
    IZRKXmlElement NewDocument(const String& version, const String& encoding, const String& rootName);
    IZRKXmlElement CreateElementById(std::int32_t nameId);
    IZRKXmlElement CreateElement(const String& name);
    IZRKXmlText CreateText(const String& text);
    IZRKXmlCDATASection CreateCData(const String& text);
    IZRKXmlComment CreateComment(const String& text);
    IZRKXmlProcessingInstruction CreateInstruction(const String& target, const String& data);
    IZRKXmlProcessingInstruction CreateInstructionById(std::int32_t targetId, const String& data);
    void LoadXml(const String& xml);
    void LoadBinaryXml(const String& data);
    void Load(TStream& stream);
    void LoadFromFile(const String& fileName);
    void LoadFromResource(int resourceType, const String& resourceName);
    void Save(TStream& stream) const;
    void SaveToFile(const String& fileName) const;
    void SaveBinary(TStream& stream, Cardinal options) const;
    void SaveBinaryToFile(const String& fileName, Cardinal options) const;

    TZRKBOM BOM() const noexcept { return FBOM; }
    void SetBOM(TZRKBOM v) noexcept { FBOM = v; }
    // The 8-bit encoding text without a mark was read in (0 = the ANSI code page,
    // 65001 = UTF-8); saving uses it when no declaration names one.
    int CodePage() const noexcept { return FCodePage; }
    // The bytes Save would write.
    std::string SaveToBytes() const;
    std::string SaveBinaryToBytes(Cardinal options) const;
    // The encoding named by the XML declaration, or empty.
    String DeclaredEncoding() const;
    // Whether Save can write the name as it is in the document's encoding (names cannot
    // fall back to character references).  Save raises for a name that fails this.
    bool CanWriteName(StringView name) const;

private:
    void ClearContent();
    void ReplaceNames(TZRKXmlNameTable* names);
    void ReadBinary(TZRKBinXmlReader& reader);
    void ApplyGlobalEncoding();
    // 1200 for UTF-16, 65001 for UTF-8, else the 8-bit code page Save encodes with.
    int SaveCodePage() const;
    static bool CanWriteNameIn(StringView name, int cp);
    void CheckNamesWritable(int cp) const;

    bool FPreserveWhiteSpace;
    bool FCaseSensitive;
    TZRKBOM FBOM = bomNone;
    int FCodePage = 0;
};

// Unit-wide settings.
extern bool GlobalPreserveWhiteSpace;
extern bool GlobalCaseSensitive;
extern String GlobalEncodingName;
extern TZRKBOM GlobalBOM;
extern String GlobalIndentUnit;
// The shared name table (4096 buckets), made on first use.
IZRKXmlNameTable GlobalNameTable();
// The 14-character signature of the binary form.
extern const char BinaryXmlSignature[15];

IZRKXmlDocument NewXmlDocument(const String& rootName = String(), const String& version = u"1.0",
                               const String& encoding = String(), bool caseSensitive = GlobalCaseSensitive,
                               const IZRKXmlNameTable& nameTable = nullptr);
IZRKXmlDocument OpenXmlDocument(const String& fileName);

} // namespace zrk
