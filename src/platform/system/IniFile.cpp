// SPDX-License-Identifier: MIT
#include "platform/system/IniFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"

#include <filesystem>

namespace zrk {

ZRK_CLASS_IMPL(TCustomIniFile, TObject, nullptr)
ZRK_CLASS_IMPL(TIniFile, TCustomIniFile, nullptr)
ZRK_CLASS_IMPL(TMemIniFile, TCustomIniFile, nullptr)

bool TCustomIniFile::SectionExists(const String& section) {
    // SectionNames is called per query, so for TIniFile every call reads the file again.
    for (const auto& s : SectionNames())
        if (SameText(s, section)) return true;
    return false;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident) {
    for (const auto& k : SectionKeys(section))
        if (SameText(k, ident)) return true;
    return false;
}

int TCustomIniFile::ReadInteger(const String& section, const String& ident, int def) {
    String s = ReadString(section, ident, String());
    int v;
    // An empty, missing or unparsable value returns def.
    return !s.empty() && TryStrToInt(s, v) ? v : def;
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool def) {
    // Any non-zero integer reads as true. Text such as "yes" does not parse, so it returns def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
    WriteString(section, ident, value ? u"1" : u"0");
}

double TCustomIniFile::ReadFloat(const String& section, const String& ident, double def) {
    String s = ReadString(section, ident, String());
    double v;
    return !s.empty() && TryStrToFloat(s, v) ? v : def;
}

void TCustomIniFile::WriteFloat(const String& section, const String& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

namespace {
// Hex letters are accepted in either case. Any other character gives -1.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c = AsciiUpper(c);
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}
} // namespace

int TCustomIniFile::ReadBinaryStream(const String& section, const String& ident, TStream& value) {
    String s = ReadString(section, ident, String());
    std::string bytes;
    // Each pair of hex digits becomes one byte, high digit first, so "1F" gives 31. A missing
    // value gives zero bytes and a return of 0.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) throw EConvertError(u"Invalid binary value for '" + ident + u"'");
        bytes += char(hi * 16 + lo);
    }
    // An odd length throws before WriteBytes, so none of the decoded bytes reach the stream.
    if (s.size() % 2) throw EConvertError(u"Invalid binary value for '" + ident + u"'");
    value.WriteBytes(bytes);
    return int(bytes.size());
}

void TCustomIniFile::WriteBinaryStream(const String& section, const String& ident, TStream& value) {
    // Output is always uppercase hex, two characters per byte, which ReadBinaryStream reads back.
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::string bytes = value.ReadAll();
    String s;
    s.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    WriteString(section, ident, s);
}

void TCustomIniFile::ReadSection(const String& section, TStrings& idents) {
    idents.BeginUpdate();
    idents.Clear();
    for (const auto& k : SectionKeys(section)) idents.Add(k);
    idents.EndUpdate();
}

void TCustomIniFile::ReadSections(TStrings& sections) {
    sections.BeginUpdate();
    sections.Clear();
    for (const auto& s : SectionNames()) sections.Add(s);
    sections.EndUpdate();
}

void TCustomIniFile::ReadSectionValues(const String& section, TStrings& values) {
    values.BeginUpdate();
    values.Clear();
    // For TIniFile, each ReadString here loads the file again, once per key.
    for (const auto& k : SectionKeys(section)) values.Add(k + u"=" + ReadString(section, k, String()));
    values.EndUpdate();
}

namespace {
// The file a rewrite replaces: for a symbolic link its target, so the link stays in place
// (a settings file linked into a dotfiles folder keeps being the linked file).
String WriteTarget(const String& fileName) {
    namespace fs = std::filesystem;
    String path = NormalizePath(fileName);
    std::error_code ec;
    fs::path native(PathToNative(path));
    // symlink_status does not follow the link. If it fails, the path is not treated as a link and
    // is returned unchanged.
    if (!fs::is_symlink(fs::symlink_status(native, ec))) return path;
    fs::path target = fs::weakly_canonical(native, ec);
    // If the target cannot be resolved, the link path itself is written.
    return ec ? path : Utf8ToString(target.string());
}
} // namespace

// --- TIniFile ---------------------------------------------------------------------------------

TIniDocument TIniFile::Load() const {
    // A fresh document is built on every call, and a missing file gives an empty one. As a result,
    // each TIniFile write is a full read, change and rewrite.
    TIniDocument doc;
    if (FileExists(FileName())) doc.Parse(ReadFileBytes(NormalizePath(FileName())));
    return doc;
}

void TIniFile::Save(const TIniDocument& doc) const {
    // Only a file that held 8-bit text which is not UTF-8 stays in the ANSI code page; a new
    // file, a plain ASCII one and a UTF-8 one are written as UTF-8, so other programs that read
    // ini files as UTF-8 still read them after a non-ASCII value is added.
    bool utf8 = !doc.WasAnsi() || !CanEncode(doc.Text(), 0);
    // The mode 0600 is passed for the written file.
    WriteFileAtomic(WriteTarget(FileName()), doc.Encode(utf8), 0600);
}

String TIniFile::ReadString(const String& section, const String& ident, const String& def) {
    String v;
    return Load().ReadString(section, ident, v) ? v : def;
}

void TIniFile::WriteString(const String& section, const String& ident, const String& value) {
    TIniDocument doc = Load();
    doc.WriteString(section, ident, value);
    Save(doc);
}

std::vector<String> TIniFile::SectionKeys(const String& section) {
    return Load().KeyNames(section);
}
std::vector<String> TIniFile::SectionNames() {
    return Load().SectionNames();
}

void TIniFile::EraseSection(const String& section) {
    TIniDocument doc = Load();
    // The file is written only if a section was removed, so erasing an absent section does not
    // create the file.
    if (doc.EraseSection(section)) Save(doc);
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
    TIniDocument doc = Load();
    if (doc.DeleteKey(section, ident)) Save(doc);
}

// --- TMemIniFile ----------------------------------------------------------------------------

TMemIniFile::TMemIniFile(String fileName, bool utf8) : TCustomIniFile(std::move(fileName)), FUtf8(utf8) {
    // The target is kept apart from FileName so that Rename can change where UpdateFile writes.
    FCurrentFile = FileName();
    LoadValues();
}

void TMemIniFile::LoadValues() {
    FDoc.Clear();
    // The document is cleared even when the file is missing. FUtf8 is only ever raised here, so a
    // UTF-8 request from the constructor survives loading an ANSI file.
    if (!FCurrentFile.empty() && FileExists(FCurrentFile)) {
        FDoc.Parse(ReadFileBytes(NormalizePath(FCurrentFile)));
        if (FDoc.WasUtf8()) FUtf8 = true;
    }
}

String TMemIniFile::ReadString(const String& section, const String& ident, const String& def) {
    String v;
    return FDoc.ReadString(section, ident, v) ? v : def;
}

void TMemIniFile::WriteString(const String& section, const String& ident, const String& value) {
    FDoc.WriteString(section, ident, value);
}

std::vector<String> TMemIniFile::SectionKeys(const String& section) {
    return FDoc.KeyNames(section);
}
std::vector<String> TMemIniFile::SectionNames() {
    return FDoc.SectionNames();
}
void TMemIniFile::EraseSection(const String& section) {
    FDoc.EraseSection(section);
}
void TMemIniFile::DeleteKey(const String& section, const String& ident) {
    FDoc.DeleteKey(section, ident);
}

void TMemIniFile::UpdateFile() {
    if (FCurrentFile.empty()) return;
    // Unlike TIniFile::Save, this uses FUtf8 as given, with no ANSI check.
    WriteFileAtomic(WriteTarget(FCurrentFile), FDoc.Encode(FUtf8), 0600);
}

void TMemIniFile::GetStrings(TStrings& list) const {
    list.BeginUpdate();
    list.Clear();
    String text = FDoc.Text();
    size_t i = 0;
    // Text ends every line with CRLF, so find always succeeds while i is inside the text. An empty
    // document gives an empty list.
    while (i < text.size()) {
        size_t e = text.find(u"\r\n", i);
        list.Add(text.substr(i, e - i));
        i = e + 2;
    }
    list.EndUpdate();
}

void TMemIniFile::SetStrings(const TStrings& list) {
    String text;
    // An item that contains line breaks becomes several lines once SetText parses the joined text.
    for (int i = 0; i < list.Count(); ++i) text += list[i] + u"\r\n";
    FDoc.SetText(text);
}

void TMemIniFile::Rename(const String& fileName, bool reload) {
    FCurrentFile = fileName;
    // Without reload, the current contents stay and the next UpdateFile writes them under the new
    // name.
    if (reload) LoadValues();
}

} // namespace zrk
