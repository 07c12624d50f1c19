// SPDX-License-Identifier: MIT
// The ini control: one interface for named settings (sections of identifiers with values)
// kept in an ini file, the registry store, an ini text in memory or an XML document.
#pragma once

#include "foundation/ZRKCustomComponent.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/system/IniFile.h"
#include "platform/system/Registry.h"
#include "services/ZRKApplication.h"
#include "xml/ZRKXmlDocument.h"

namespace zrk {

class TFont;

enum class TZRKIniTarget { itIniFile, itRegistry, itAuto, itMemIniFile, itXml };
using TZRKRegRootKey = TRegRoot;
enum class TZRKIniCryptMode { icmKey, icmTextKey, icmCustom };

// procedure(Sender; var data: string)
using TZRKIniCryptEvent = TEvent<TObject*, String&>;
// procedure(Sender; var ARootName: string)
using TZRKIniCtrlGetXmlRoot = TEvent<TObject*, String&>;

// The start value of the key stream when EncKey is not set.  Encoded values are obfuscated,
// not protected: anyone with the program can read them.  Use icmCustom for real encryption.
constexpr Word kZRKIniDefaultEncKey = 0x3A5C;

// The directory a path prefix stands for, with a trailing "/".  ppWindows and ppSystem are
// the user's private configuration directory; ppFixed gives "".
String ZRKPathPrefixDir(TZRKPathPrefix prefix);

class TZRKMemIniFile : public TMemIniFile {
    ZRK_CLASS(TZRKMemIniFile)
public:
    using TMemIniFile::TMemIniFile;
    ~TZRKMemIniFile() override { Clear(); }
    // Replaces the header line of AOldName (ignoring case); nothing when there is none.
    void RenameSection(const String& oldName, const String& newName);
    void LoadFromStream(TStream& stream);
    // Cuts comments starting with remToken and trims names (and values when trimValue).
    void Normalize(const String& remToken, bool trimValue);
};

class TZRKRegIniFile : public TRegistryIniFile {
    ZRK_CLASS(TZRKRegIniFile)
public:
    // Opens fileName read-only, or with all access creating it when missing.  No remote
    // connection is ever made.
    TZRKRegIniFile(TRegRoot key, bool readOnly, const String& fileName, const String& remoteComputer);
    const String& ZRKFileName() const noexcept { return FZRKFileName; }

private:
    String FZRKFileName;
};

class TZRKIniCtrl : public TZRKCustomComponent {
    ZRK_CLASS(TZRKIniCtrl)
public:
    explicit TZRKIniCtrl(TComponent* owner);
    ~TZRKIniCtrl() override;

    // --- published ---
    bool Common() const noexcept { return FCommon; }
    void SetCommon(bool v) { FCommon = v; }
    bool NetUser() const noexcept { return FNetUser; }
    void SetNetUser(bool v);
    const String& IniFile() const noexcept { return FIniFile; }
    void SetIniFile(const String& v);
    const String& User() const noexcept { return FUser; }
    void SetUser(const String& v) { FUser = v; }
    TZRKPathPrefix IniPrefix() const noexcept { return FIniPrefix; }
    void SetIniPrefix(TZRKPathPrefix v) { FIniPrefix = v; }
    bool MemIniUtf8() const noexcept { return FMemIniUtf8; }
    void SetMemIniUtf8(bool v);
    TZRKRegRootKey RegRoot() const noexcept { return FRootKey; }
    void SetRegRoot(TZRKRegRootKey v) { FRootKey = v; }
    const String& RegPath() const noexcept { return FRegPath; }
    void SetRegPath(const String& v) { FRegPath = v; }
    const String& XmlFile() const noexcept { return FXmlFile; }
    void SetXmlFile(const String& v);
    bool AlphaCounter() const noexcept { return FAlphaCounter; }
    void SetAlphaCounter(bool v);
    Byte MaxEntries() const noexcept { return FMaxEntries; }
    void SetMaxEntries(Byte v);
    TZRKIniTarget Target() const noexcept { return FHTarget; }
    void SetTarget(TZRKIniTarget v);
    TZRKIniTarget StoreInUse() const noexcept { return FTarget; }
    Word EncKey() const noexcept { return FKey; }
    void SetEncKey(Word v) { FKey = v; }
    bool Encoded() const noexcept { return FCoded; }
    void SetEncoded(bool v) { FCoded = v; }
    TZRKIniCryptMode CryptMode() const noexcept { return FCryptMode; }
    void SetCryptMode(TZRKIniCryptMode v) { FCryptMode = v; }
    TZRKIniCryptEvent OnEncodeString, OnDecodeString;
    TZRKIniCtrlGetXmlRoot OnGetXmlRootName;

    // --- public ---
    const String& Section() const noexcept { return FLastSection; }
    void SetSection(const String& v) { GetSectionName(v); }
    TZRKMemIniFile* MemIniFile() const noexcept { return FMemIniFile; }
    IZRKXmlDocument Xml() const { return FXml; }

    void Clear();
    void Load();
    void Save();
    bool SectionExists(const String& section);
    bool ValueExists(const String& section, const String& ident);
    String GetIniName() const;
    String GetXmlName() const;
    String GetRegPath() const;
    String GetSectionName(const String& value);
    void ReadSection(const String& section, TStrings& strings);
    void ReadSections(TStrings& strings);
    void ReadSectionValues(const String& section, TStrings& strings);
    void DeleteKey(const String& section, const String& ident);
    void EraseSection(const String& section);

    String ReadString(const String& section, const String& ident, const String& def);
    void WriteString(const String& section, const String& ident, const String& value);
    int ReadInteger(const String& section, const String& ident, int def);
    void WriteInteger(const String& section, const String& ident, int value);
    bool ReadBool(const String& section, const String& ident, bool def);
    void WriteBool(const String& section, const String& ident, bool value);
    long double ReadFloat(const String& section, const String& ident, long double def);
    void WriteFloat(const String& section, const String& ident, long double value);
    TDateTime ReadDate(const String& section, const String& ident, TDateTime def);
    void WriteDate(const String& section, const String& ident, TDateTime value);
    TDateTime ReadTime(const String& section, const String& ident, TDateTime def);
    void WriteTime(const String& section, const String& ident, TDateTime value);
    TDateTime ReadDateTime(const String& section, const String& ident, TDateTime def);
    void WriteDateTime(const String& section, const String& ident, TDateTime value);
    TColor ReadColor(const String& section, const String& ident, TColor def);
    void WriteColor(const String& section, const String& ident, TColor value);
    bool ReadFont(const String& section, const String& ident, TFont& value);
    void WriteFont(const String& section, const String& ident, const TFont& value);
    TPoint ReadPoint(const String& section, const String& ident, TPoint def);
    void WritePoint(const String& section, const String& ident, TPoint value);
    TRect ReadRect(const String& section, const String& ident, TRect def);
    void WriteRect(const String& section, const String& ident, const TRect& value);
    void ReadStrings(const String& section, const String& identPrefix, TStrings& strings);
    void WriteStrings(const String& section, const String& identPrefix, const TStrings& strings);
    void ReadStringsExt(const String& section, const String& identPrefix, TStrings& strings, Byte entries);
    void WriteStringsExt(const String& section, const String& identPrefix, const TStrings& strings,
                         Byte entries);
    void ReadColorList(const String& section, TStrings& strings);
    void WriteColorList(const String& section, const TStrings& strings);
    void ReadObject(const String& section, TObject* value);
    void WriteObject(const String& section, TObject* value);

    // Overridable hooks.
    virtual void GetNetUserName(String& s);
    virtual void EncodeString(const String& s, String& r);
    virtual void DecodeString(const String& s, String& r);
    virtual void GetXmlRootName(String& s);

private:
    void RebuildStores();
    void NewXml();
    String EntryName(const String& prefix, int i) const;
    IZRKXmlElement XmlSection(const String& section, bool create);
    IZRKXmlElement XmlIdent(const String& section, const String& ident, bool create);

    bool FCommon = true;
    bool FNetUser = false;
    String FIniFile;
    String FLastSection;
    String FUser;
    TZRKPathPrefix FIniPrefix = TZRKPathPrefix::ppWindows;
    TZRKMemIniFile* FMemIniFile = nullptr;
    bool FMemIniUtf8 = false;
    TZRKRegRootKey FRootKey = TRegRoot::rpCurrentUser;
    String FRemoteComputer;
    String FRegPath;
    String FXmlFile;
    IZRKXmlDocument FXml;
    String FXmlKeep; // an unreadable store file that could not be moved aside: never saved over
    bool FAlphaCounter = false;
    Byte FMaxEntries = 16;
    TZRKIniTarget FTarget = TZRKIniTarget::itRegistry;
    TZRKIniTarget FHTarget = TZRKIniTarget::itAuto;
    Word FKey = kZRKIniDefaultEncKey;
    bool FCoded = false;
    TZRKIniCryptMode FCryptMode = TZRKIniCryptMode::icmKey;
};

// The key-stream cipher behind icmKey and icmTextKey, exposed for tests.
std::string ZRKIniCryptBytes(std::string_view bytes, Word key, bool encode);
// icmTextKey's printable form.  Decoding raises EConvertError on a malformed text.
String ZRKIniTextKeyWrap(std::string_view bytes);
std::string ZRKIniTextKeyUnwrap(StringView text);

// A value as the ini stores write it (the form that does not depend on the locale) or in the
// locale's form; anything else raises the conversion error.
long double ZRKIniTextToFloat(const String& s);
TDateTime ZRKIniTextToDateTime(const String& s);

} // namespace zrk
