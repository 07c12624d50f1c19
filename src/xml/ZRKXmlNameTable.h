// SPDX-License-Identifier: MIT
// Interns element, attribute and target names as integer IDs.  IDs 0..4 are the pseudo
// names "#text", "#cdata-section", "#comment", "#document" and "xml".
#pragma once

#include "xml/ZRKXmlBase.h"

#include <vector>

namespace zrk {

class TZRKBinXmlReader;
class TZRKBinXmlWriter;

using TZRKNameIndexArray = std::vector<std::int32_t>;

class TZRKXmlNameTable : public TZRKXmlBase {
public:
    explicit TZRKXmlNameTable(int hashSize = 4096, bool caseSensitive = true);

    std::int32_t IdOfName(StringView name);
    // The same for a case-sensitive table, with the hash the caller computed while scanning.
    std::int32_t IdOfHashedName(StringView name, std::uint32_t hash);
    String NameOfId(std::int32_t id) const;
    // The stored spelling without copying; empty for an unknown ID.
    StringView NameView(std::int32_t id) const noexcept {
        return id >= 0 && size_t(id) < FNames.size() ? StringView(FNames[size_t(id)]) : StringView();
    }
    int Count() const noexcept { return int(FNames.size()); }
    int HashSize() const noexcept { return int(FHashTable.size()); }

    bool CaseSensitive() const noexcept { return FCaseSensitive; }
    void SetCaseSensitive(bool v) noexcept { FCaseSensitive = v; }

    std::int32_t XmlTextNameID() const noexcept { return FXmlTextNameID; }
    std::int32_t XmlCDATASectionNameID() const noexcept { return FXmlCDATASectionNameID; }
    std::int32_t XmlCommentNameID() const noexcept { return FXmlCommentNameID; }
    std::int32_t XmlDocumentNameID() const noexcept { return FXmlDocumentNameID; }
    std::int32_t XmlID() const noexcept { return FXmlID; }

    // True when the name with that ID may be written as an element, attribute or target name.
    bool IsValidXmlNameId(std::int32_t id) {
        if (id >= 0 && size_t(id) < FValidity.size() && FValidity[size_t(id)] >= 0)
            return FValidity[size_t(id)] == 1;
        return CheckXmlNameId(id);
    }

    void LoadBinXml(TZRKBinXmlReader& reader);
    void SaveBinXml(TZRKBinXmlWriter& writer) const;

    static std::uint32_t Hash(StringView key) noexcept;

private:
    std::vector<String> FNames;
    std::vector<TZRKNameIndexArray> FHashTable;
    size_t FMask = 0; // bucket count - 1 when that is a power of two, else 0

    void SetMask() noexcept;
    bool CheckXmlNameId(std::int32_t id);
    size_t Bucket(std::uint32_t hash) const noexcept {
        return FMask ? hash & FMask : hash % FHashTable.size();
    }
    std::int32_t FXmlTextNameID = -1;
    std::int32_t FXmlCDATASectionNameID = -1;
    std::int32_t FXmlCommentNameID = -1;
    std::int32_t FXmlDocumentNameID = -1;
    std::int32_t FXmlID = -1;
    bool FCaseSensitive = true;
    std::vector<signed char> FValidity; // per ID: -1 unknown, 0 invalid, 1 valid
};

// The plain XML name rule of the parser: a letter or "_", then letters, digits, "-", ".",
// ":" or "_".
bool IsXmlName(StringView name) noexcept;

} // namespace zrk
