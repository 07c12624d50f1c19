// SPDX-License-Identifier: MIT
// Ini files: the abstract ini interface, the file-backed ini (re-read and rewritten on every
// call, like the class library's) and the memory ini (read once, written by UpdateFile).
#pragma once

#include "platform/core/Object.h"
#include "platform/system/IniDocument.h"

#include <vector>

namespace zrk {

class TCustomIniFile : public TObject {
    ZRK_CLASS(TCustomIniFile)
public:
    explicit TCustomIniFile(String fileName) : FFileName(std::move(fileName)) {}
    const String& FileName() const noexcept { return FFileName; }

    virtual String ReadString(const String& section, const String& ident, const String& def) = 0;
    virtual void WriteString(const String& section, const String& ident, const String& value) = 0;
    virtual std::vector<String> SectionKeys(const String& section) = 0;
    virtual std::vector<String> SectionNames() = 0;
    virtual void EraseSection(const String& section) = 0;
    virtual void DeleteKey(const String& section, const String& ident) = 0;
    virtual void UpdateFile() = 0;
    virtual bool SectionExists(const String& section);
    virtual bool ValueExists(const String& section, const String& ident);

    // Integers accept decimal and "$"/"0x" hex; text that is not a number gives the default.
    int ReadInteger(const String& section, const String& ident, int def);
    void WriteInteger(const String& section, const String& ident, int value);
    // Booleans are stored as "1" / "0"; any non-zero integer reads as True.
    bool ReadBool(const String& section, const String& ident, bool def);
    void WriteBool(const String& section, const String& ident, bool value);
    double ReadFloat(const String& section, const String& ident, double def);
    void WriteFloat(const String& section, const String& ident, double value);
    // Binary data as pairs of hex digits; returns the number of bytes written to the stream.
    int ReadBinaryStream(const String& section, const String& ident, class TStream& value);
    void WriteBinaryStream(const String& section, const String& ident, class TStream& value);

    void ReadSection(const String& section, TStrings& idents);
    void ReadSections(TStrings& sections);
    void ReadSectionValues(const String& section, TStrings& values);

private:
    String FFileName;
};

// Reads the file for every query and rewrites it (atomically, mode 0600 for a new file)
// for every change.  The encoding it was read in is kept; a new file is UTF-8.
class TIniFile : public TCustomIniFile {
    ZRK_CLASS(TIniFile)
public:
    explicit TIniFile(String fileName) : TCustomIniFile(std::move(fileName)) {}
    String ReadString(const String& section, const String& ident, const String& def) override;
    void WriteString(const String& section, const String& ident, const String& value) override;
    std::vector<String> SectionKeys(const String& section) override;
    std::vector<String> SectionNames() override;
    void EraseSection(const String& section) override;
    void DeleteKey(const String& section, const String& ident) override;
    void UpdateFile() override {}

private:
    TIniDocument Load() const;
    void Save(const TIniDocument& doc) const;
};

// Reads the file once; changes stay in memory until UpdateFile.
class TMemIniFile : public TCustomIniFile {
    ZRK_CLASS(TMemIniFile)
public:
    // utf8: how UpdateFile encodes the text (a file read as UTF-8 stays UTF-8).
    explicit TMemIniFile(String fileName, bool utf8 = false);
    String ReadString(const String& section, const String& ident, const String& def) override;
    void WriteString(const String& section, const String& ident, const String& value) override;
    std::vector<String> SectionKeys(const String& section) override;
    std::vector<String> SectionNames() override;
    void EraseSection(const String& section) override;
    void DeleteKey(const String& section, const String& ident) override;
    void UpdateFile() override;

    void Clear() { FDoc.Clear(); }
    String Text() const { return FDoc.Text(); }
    void SetText(const String& text) { FDoc.SetText(text); }
    void GetStrings(TStrings& list) const;
    void SetStrings(const TStrings& list);
    // Changes the file that UpdateFile writes, optionally reading the new file.
    void Rename(const String& fileName, bool reload);
    bool Utf8() const noexcept { return FUtf8; }
    void SetUtf8(bool v) noexcept { FUtf8 = v; }

private:
    void LoadValues();
    String FCurrentFile;
    TIniDocument FDoc;
    bool FUtf8;
};

} // namespace zrk
