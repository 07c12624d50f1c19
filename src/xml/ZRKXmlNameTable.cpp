// SPDX-License-Identifier: MIT
#include "xml/ZRKXmlNameTable.h"

#include "platform/core/Unicode.h"
#include "xml/XmlNameChars.h"
#include "xml/ZRKBinXmlReader.h"
#include "xml/ZRKBinXmlWriter.h"

namespace zrk {

namespace {

bool IsNameStart(char16_t c) noexcept {
    return IsXmlNameStartChar(c);
}
bool IsNameChar(char16_t c) noexcept {
    return IsXmlNameChar(c);
}

// For a case-insensitive table the key is already upper case, while the stored entry keeps the
// spelling first interned, so only the stored side is upper-cased here.
bool SameKey(StringView stored, StringView key, bool caseSensitive) noexcept {
    if (stored.size() != key.size()) return false;
    if (caseSensitive) return stored == key;
    for (size_t i = 0; i < key.size(); ++i)
        if (ToUpper(stored[i]) != key[i]) return false;
    return true;
}

} // namespace

bool IsXmlName(StringView name) noexcept {
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (size_t i = 1; i < name.size(); ++i)
        if (!IsNameChar(name[i])) return false;
    return true;
}

// Multiply-by-33 hash over UTF-16 units. Example: "ab" gives 97*33+98 = 3299, which lands in
// bucket 3299 of a 4096-bucket table.
std::uint32_t TZRKXmlNameTable::Hash(StringView key) noexcept {
    std::uint32_t h = 0;
    for (char16_t c : key) h = h * 33u + c;
    return h;
}

// A size below 1 is raised to 1 so Bucket never takes a modulus by zero.
TZRKXmlNameTable::TZRKXmlNameTable(int hashSize, bool caseSensitive)
    : FHashTable(size_t(hashSize < 1 ? 1 : hashSize)), FCaseSensitive(caseSensitive) {
    SetMask();
    // On a fresh table these five lookups add the pseudo names in order, giving them IDs 0..4.
    FXmlTextNameID = IdOfName(u"#text");
    FXmlCDATASectionNameID = IdOfName(u"#cdata-section");
    FXmlCommentNameID = IdOfName(u"#comment");
    FXmlDocumentNameID = IdOfName(u"#document");
    FXmlID = IdOfName(u"xml");
}

std::int32_t TZRKXmlNameTable::IdOfName(StringView name) {
    // The empty name is never interned and gets -1.
    if (name.empty()) return -1;
    String upper;
    StringView key = name;
    // Without case sensitivity the lookup and the hash use an upper-cased key, so "Abc" and "ABC"
    // share a bucket and an ID, while the table keeps whichever spelling came first.
    if (!FCaseSensitive) {
        upper.resize(name.size());
        for (size_t i = 0; i < name.size(); ++i) upper[i] = ToUpper(name[i]);
        key = upper;
    }
    TZRKNameIndexArray& bucket = FHashTable[Bucket(Hash(key))];
    for (std::int32_t id : bucket)
        if (SameKey(FNames[size_t(id)], key, FCaseSensitive)) return id;
    // A new name gets the next ID, which is its index in FNames; IDs are never reused or removed
    // here.
    const auto id = std::int32_t(FNames.size());
    FNames.emplace_back(name);
    bucket.push_back(id);
    return id;
}

// The match is exact, and the hash picks the bucket, so a hash other than Hash(name) can put an
// existing name into a second bucket under a new ID.
std::int32_t TZRKXmlNameTable::IdOfHashedName(StringView name, std::uint32_t hash) {
    TZRKNameIndexArray& bucket = FHashTable[Bucket(hash)];
    for (std::int32_t id : bucket) {
        const String& s = FNames[size_t(id)];
        if (s.size() == name.size() &&
            std::char_traits<char16_t>::compare(s.data(), name.data(), s.size()) == 0)
            return id;
    }
    const auto id = std::int32_t(FNames.size());
    FNames.emplace_back(name);
    bucket.push_back(id);
    return id;
}

void TZRKXmlNameTable::SetMask() noexcept {
    const size_t n = FHashTable.size();
    // Example: 4096 buckets give mask 4095 and a bitwise AND; 1000 buckets or a single bucket give
    // 0, so Bucket uses the modulus.
    FMask = n > 1 && (n & (n - 1)) == 0 ? n - 1 : 0;
}

String TZRKXmlNameTable::NameOfId(std::int32_t id) const {
    return String(NameView(id));
}

bool TZRKXmlNameTable::CheckXmlNameId(std::int32_t id) {
    if (id < 0 || size_t(id) >= FNames.size()) return false;
    // The validity cache grows lazily with -1 (unknown) for IDs interned since the last check;
    // each name is checked against IsXmlName once.
    if (FValidity.size() < FNames.size()) FValidity.resize(FNames.size(), -1);
    signed char& v = FValidity[size_t(id)];
    if (v < 0) v = IsXmlName(FNames[size_t(id)]) ? 1 : 0;
    return v == 1;
}

void TZRKXmlNameTable::LoadBinXml(TZRKBinXmlReader& reader) {
    static const char16_t* const kPseudo[5] = {u"#text", u"#cdata-section", u"#comment", u"#document",
                                               u"xml"};
    // Everything is read into locals first and moved into the table only at the end, so a read
    // error raised part way leaves the current names and buckets as they were.
    const std::int32_t n = reader.ReadLongint();
    reader.CheckCount(n, 1);
    if (n < 5) BinXmlReadError();
    std::vector<String> names;
    names.reserve(size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        names.push_back(reader.ReadXmlString());
        // The pseudo names must sit at their fixed IDs, which the nodes rely on.
        if (i < 5 && names.back() != kPseudo[i]) BinXmlReadError();
    }
    const std::int32_t b = reader.ReadLongint();
    // The bucket count is not backed by bytes of its own, so it gets a fixed ceiling.
    if (b < 1 || b > 65536) BinXmlReadError();
    const std::int32_t e = reader.ReadLongint();
    // At most one entry per bucket can be non-empty, so the used-bucket count cannot exceed the
    // bucket count.
    if (e < 0 || e > b) BinXmlReadError();
    reader.CheckCount(e, 2);
    std::vector<TZRKNameIndexArray> table(static_cast<size_t>(b));
    std::int32_t last = -1;
    for (std::int32_t i = 0; i < e; ++i) {
        const std::int32_t bucket = reader.ReadLongint();
        // Bucket indices must rise strictly, which rules out a bucket listed twice and matches the
        // ascending order SaveBinXml writes.
        if (bucket <= last || bucket >= b) BinXmlReadError();
        last = bucket;
        const std::int32_t c = reader.ReadLongint();
        reader.CheckCount(c, 4);
        TZRKNameIndexArray& ids = table[size_t(bucket)];
        ids.resize(size_t(c));
        for (std::int32_t k = 0; k < c; ++k) {
            Byte raw[4];
            reader.Read(raw, 4);
            // Each ID is four little-endian bytes and must name one of the n names just read.
            const std::int32_t id = std::int32_t(Cardinal(raw[0]) | Cardinal(raw[1]) << 8 |
                                                 Cardinal(raw[2]) << 16 | Cardinal(raw[3]) << 24);
            if (id < 0 || id >= n) BinXmlReadError();
            ids[size_t(k)] = id;
        }
    }
    FNames = std::move(names);
    FHashTable = std::move(table);
    SetMask();
    // The cached validity refers to the old names, so it is dropped and rebuilt lazily.
    FValidity.clear();
    FXmlTextNameID = 0, FXmlCDATASectionNameID = 1, FXmlCommentNameID = 2, FXmlDocumentNameID = 3, FXmlID = 4;
}

// Writes the names in ID order, then the bucket count, then only the non-empty buckets in
// ascending index order with their IDs as four little-endian bytes, which is exactly what
// LoadBinXml reads back.
void TZRKXmlNameTable::SaveBinXml(TZRKBinXmlWriter& writer) const {
    writer.WriteLongint(std::int32_t(FNames.size()));
    for (const String& s : FNames) writer.WriteXmlString(s);
    writer.WriteLongint(std::int32_t(FHashTable.size()));
    std::int32_t used = 0;
    for (const auto& b : FHashTable) used += b.empty() ? 0 : 1;
    writer.WriteLongint(used);
    for (size_t i = 0; i < FHashTable.size(); ++i) {
        const auto& ids = FHashTable[i];
        if (ids.empty()) continue;
        writer.WriteLongint(std::int32_t(i));
        writer.WriteLongint(std::int32_t(ids.size()));
        for (std::int32_t id : ids) {
            const Byte raw[4] = {Byte(id), Byte(id >> 8), Byte(id >> 16), Byte(id >> 24)};
            writer.Write(raw, 4);
        }
    }
}

} // namespace zrk
