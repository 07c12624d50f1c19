// SPDX-License-Identifier: MIT
#include "services/ZRKIniCtrl.h"

#include "platform/classes/TypeInfo.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Font.h"
#include "platform/system/Paths.h"
#include "services/ZRKApplication.h"
#include "xml/XmlNameChars.h"
#include "xml/ZRKXmlElement.h"
#include "xml/ZRKXmlNodeList.h"

#include <memory>

namespace zrk {

namespace {
// Key-stream constants of the obfuscation; fixed because stored values depend on them.
constexpr Word kCryptMul = 0x6F4B;
constexpr Word kCryptAdd = 0x1D87;
// icmTextKey: each 6-bit group is written as this character plus its value ('0'..'o').
constexpr char16_t kTextKeyOffset = u'0';

// Empty text is blank, and only ' ' counts as a blank character.
bool IsBlank(StringView s) {
    for (char16_t c : s)
        if (c != u' ') return false;
    return true;
}

// Strips every character at or below a space from both ends, so tabs and line breaks go as well.
String TrimStr(StringView s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return String(s.substr(b, e - b));
}

// Splits at every ","; a "," at the very end adds no empty part.
std::vector<String> SplitComma(StringView s) {
    std::vector<String> parts;
    size_t i = 0;
    while (i < s.size()) {
        size_t c = s.find(u',', i);
        if (c == StringView::npos) {
            parts.emplace_back(s.substr(i));
            break;
        }
        // For example, "a,,b" gives "a", "" and "b", while "a," gives only "a".
        parts.emplace_back(s.substr(i, c - i));
        i = c + 1;
    }
    if (s.empty()) parts.clear();
    return parts;
}

int IntOrZero(StringView s) {
    int v;
    // Any text TryStrToInt rejects reads as 0, so a malformed field never throws.
    return TryStrToInt(s, v) ? v : 0;
}

// Section, ident and user names become element names in the XML store.  A character an
// element name cannot hold there (no name character at its place, or one the document's
// encoding cannot write) is stored as "_xHHHH_", its UTF-16 unit in hex; an "_x" of the name
// itself is stored as "_x005F_x", so every stored "_x" starts an escape and each name reads
// back as it was written.  The empty name is "_x_".
String XmlStoreName(const TZRKXmlDocument& doc, StringView name) {
    // Returns "_x_" so that an empty name still yields a valid element name that decodes back to
    // empty.
    if (name.empty()) return u"_x_";
    static const char16_t hex[] = u"0123456789ABCDEF";
    String r;
    auto escape = [&](char16_t c) {
        r += u"_x";
        // Writes four uppercase hex digits, high nibble first, so '/' (0x002F) becomes "_x002F_".
        for (int sh = 12; sh >= 0; sh -= 4) r += hex[(c >> sh) & 15];
        r += u'_';
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        // A valid surrogate pair is tested and copied as one unit, so the document's encoding
        // check sees the whole character.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
                          name[i + 1] <= 0xDFFF;
        const StringView unit = name.substr(i, pair ? 2 : 1);
        const bool fits = (i == 0 ? IsXmlNameStartChar(c) : IsXmlNameChar(c)) && doc.CanWriteName(unit);
        // The '_' of an "_x" in the name is escaped, so "a_xb" is stored as "a_x005F_xb", and
        // decoding restores "a_xb".
        const bool looksEscaped = c == u'_' && i + 1 < name.size() && name[i + 1] == u'x';
        if (fits && !looksEscaped) {
            r += unit;
            i += unit.size() - 1;
        } else {
            escape(c); // the low half of a pair that does not fit follows on its own
        }
    }
    return r;
}

String XmlStoreNameDecode(StringView stored) {
    if (stored == u"_x_") return String();
    String r;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Only uppercase hex digits, as XmlStoreName writes them, are decoded. "_x002f_" fails the
        // digit test and is kept as plain text.
        if (stored[i] == u'_' && i + 6 < stored.size() && stored[i + 1] == u'x' && stored[i + 6] == u'_') {
            int v = 0;
            bool ok = true;
            for (size_t k = 2; k < 6 && ok; ++k) {
                const char16_t h = stored[i + k];
                const int d = h >= u'0' && h <= u'9' ? h - u'0' : h >= u'A' && h <= u'F' ? h - u'A' + 10 : -1;
                ok = d >= 0;
                v = v * 16 + d;
            }
            if (ok) {
                // Each escape yields one UTF-16 unit. The two halves of an escaped pair come back
                // as two neighbouring units and form the character again.
                r += char16_t(v);
                i += 6;
                continue;
            }
        }
        r += stored[i]; // a hand-edited file may hold a plain "_x"
    }
    return r;
}

// The order of the names fixes the ordinals that the published defaults below refer to.
const TTypeInfo& IniTargetType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKIniTarget", {u"itIniFile", u"itRegistry", u"itAuto", u"itMemIniFile", u"itXml"});
    return t;
}
const TTypeInfo& RegRootType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKRegRootKey", {u"rpClassesRoot", u"rpCurrentUser", u"rpLocalMachine", u"rpUsers",
                                         u"rpCurrentConfig", u"rpDynData"});
    return t;
}
const TTypeInfo& PathPrefixType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKPathPrefix", {u"ppWindows", u"ppSystem", u"ppProgram", u"ppFixed"});
    return t;
}
const TTypeInfo& CryptModeType() {
    static const TTypeInfo t = MakeEnumType(u"TZRKIniCryptMode", {u"icmKey", u"icmTextKey", u"icmCustom"});
    return t;
}
const TTypeInfo& CryptEventType() {
    static const TTypeInfo t = MakeMethodType(u"TZRKIniCryptEvent", TZRKIniCryptEvent::Signature());
    return t;
}
const TTypeInfo& XmlRootEventType() {
    static const TTypeInfo t = MakeMethodType(u"TZRKIniCtrlGetXmlRoot", TZRKIniCtrlGetXmlRoot::Signature());
    return t;
}
} // namespace

// --- the cipher --------------------------------------------------------------------------------

std::string ZRKIniCryptBytes(std::string_view bytes, Word key, bool encode) {
    std::string out(bytes.size(), '\0');
    Word k = key;
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto in = static_cast<Byte>(bytes[i]);
        // Each output byte is the input XOR the key's high byte. For example, with key 0x1234 the
        // byte 0x41 encodes to 0x53.
        Byte res = Byte(in ^ (k >> 8));
        Byte c = encode ? res : in; // the key stream always follows the stored byte
        // The key advances from the ciphertext byte in both directions, so decoding runs the same
        // key stream as encoding. The output always has the input's length.
        k = Word((Word(c + k)) * kCryptMul + kCryptAdd);
        out[i] = char(res);
    }
    return out;
}

String ZRKIniTextKeyWrap(std::string_view bytes) {
    // Pads to whole 3-byte groups with spaces, and the length prefix tells how many bytes are
    // real. Four bytes become "4:" followed by eight characters.
    std::string padded(bytes);
    while (padded.size() % 3) padded += ' ';
    String r = IntToStr(Int64(bytes.size())) + u":";
    for (size_t i = 0; i < padded.size(); i += 3) {
        uint32_t v =
            (uint32_t(Byte(padded[i])) << 16) | (uint32_t(Byte(padded[i + 1])) << 8) | Byte(padded[i + 2]);
        // Each 24-bit group becomes four characters from the 64-character range starting at
        // kTextKeyOffset, high bits first.
        for (int sh = 18; sh >= 0; sh -= 6) r += char16_t(kTextKeyOffset + ((v >> sh) & 63));
    }
    return r;
}

std::string ZRKIniTextKeyUnwrap(StringView text) {
    size_t colon = text.find(u':');
    // Text without a colon throws the same EConvertError an integer conversion would.
    if (colon == StringView::npos)
        throw EConvertError(u"'" + String(text) + u"' is not a valid integer value");
    // The count comes from stored text: check it against the data before using it.
    Int64 count = StrToInt64(text.substr(0, colon));
    StringView body = text.substr(colon + 1);
    // The count must fit the decoded bytes and leave at most two pad bytes. Eight body characters
    // decode to 6 bytes, so only counts 4 through 6 pass.
    if (count < 0 || body.size() % 4 != 0 || UInt64(count) > body.size() / 4 * 3 ||
        UInt64(count) + 2 < body.size() / 4 * 3)
        throw EConvertError(u"Invalid encoded value");
    std::string bytes;
    bytes.reserve(body.size() / 4 * 3);
    for (size_t i = 0; i < body.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char16_t c = body[i + k];
            // Any character outside the 64-character range throws instead of decoding.
            if (c < kTextKeyOffset || c > kTextKeyOffset + 63) throw EConvertError(u"Invalid encoded value");
            v = (v << 6) | uint32_t(c - kTextKeyOffset);
        }
        bytes += char(v >> 16);
        bytes += char((v >> 8) & 0xFF);
        bytes += char(v & 0xFF);
    }
    // Cuts off the space padding added by ZRKIniTextKeyWrap.
    bytes.resize(size_t(count));
    return bytes;
}

namespace {
// icmKey's printable form: the cipher's bytes outside "!".."~" (and "%") become "%XX", so no
// control byte ever lands in an ini line or XML text.
String EscapeBytes(std::string_view bytes) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    String r;
    for (char ch : bytes) {
        auto b = static_cast<Byte>(ch);
        // Bytes outside the printable range, and '%' itself, become escapes. Byte 0x0A gives
        // "%0A", '%' gives "%25" and a space gives "%20".
        if (b > 0x20 && b < 0x7F && b != '%') {
            r += char16_t(b);
        } else {
            r += u'%';
            r += hex[b >> 4];
            r += hex[b & 15];
        }
    }
    return r;
}

int HexVal(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    // Lowercase hex digits are accepted too, though EscapeBytes writes uppercase.
    c = AsciiUpper(c);
    return c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
}

std::string UnescapeBytes(StringView s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A '%' not followed by two hex digits is kept as a literal byte.
        if (s[i] == u'%' && i + 2 < s.size()) {
            int hi = HexVal(s[i + 1]), lo = HexVal(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                r += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        // A unit above 0xFF cannot be one byte and becomes '?'.
        r += char(s[i] < 0x100 ? s[i] : u'?');
    }
    return r;
}
} // namespace

// ppFixed yields an empty directory, and callers then use their names unchanged.
String ZRKPathPrefixDir(TZRKPathPrefix prefix) {
    switch (prefix) {
    case TZRKPathPrefix::ppWindows:
    case TZRKPathPrefix::ppSystem:
        return UserConfigDir();
    case TZRKPathPrefix::ppProgram:
        return ExeDirectory();
    case TZRKPathPrefix::ppFixed:
        break;
    }
    return String();
}

// --- TZRKMemIniFile -----------------------------------------------------------------------------

ZRK_CLASS_IMPL(TZRKMemIniFile, TMemIniFile, nullptr)

void TZRKMemIniFile::RenameSection(const String& oldName, const String& newName) {
    TStringList lines;
    GetStrings(lines);
    // Only the first header that matches oldName case-insensitively is renamed. Without a match
    // nothing is written back.
    for (int i = 0; i < lines.Count(); ++i)
        if (SameText(lines[i], u"[" + oldName + u"]")) {
            lines.Put(i, u"[" + newName + u"]");
            SetStrings(lines);
            return;
        }
}

void TZRKMemIniFile::LoadFromStream(TStream& stream) {
    // Clearing first keeps sections missing from the stream from surviving the load.
    Clear();
    TStringList lines;
    lines.LoadFromStream(stream);
    SetStrings(lines);
}

// For example, "  Key = 5 ;c" with remToken ";" and trimValue becomes "Key=5": the value " 5 ;c"
// is cut to " 5 ", trimmed, and the key "  Key " is trimmed.
void TZRKMemIniFile::Normalize(const String& remToken, bool trimValue) {
    TStringList lines;
    GetStrings(lines);
    for (int i = 0; i < lines.Count(); ++i) {
        String s = lines[i];
        size_t eq = s.find(u'=');
        if (eq == String::npos) {
            // A line without '=' loses everything from remToken on, together with the surrounding
            // blanks. An empty remToken strips no comments.
            size_t rem = remToken.empty() ? String::npos : s.find(remToken);
            if (rem != String::npos) s = TrimStr(StringView(s).substr(0, rem));
        } else {
            String value = s.substr(eq + 1);
            size_t rem = remToken.empty() ? String::npos : value.find(remToken);
            if (rem != String::npos) value.resize(rem);
            if (trimValue) value = TrimStr(value);
            s = TrimStr(StringView(s).substr(0, eq)) + u"=" + value;
        }
        lines.Put(i, s);
    }
    SetStrings(lines);
}

// --- TZRKRegIniFile -----------------------------------------------------------------------------

ZRK_CLASS_IMPL(TZRKRegIniFile, TRegistryIniFile, nullptr)

TZRKRegIniFile::TZRKRegIniFile(TRegRoot key, bool readOnly, const String& fileName, const String&)
    : TRegistryIniFile(fileName, readOnly ? KEY_READ : KEY_ALL_ACCESS, key), FZRKFileName(fileName) {
    // When writable, OpenKey with true creates the key path if it is missing. A read-only view
    // never creates it.
    TRegistry& reg = RegIniFile();
    String path = u"\\" + fileName;
    if (readOnly)
        reg.OpenKeyReadOnly(path);
    else
        reg.OpenKey(path, true);
    reg.CloseKey(); // the ini view opens the key it needs for each call
}

// --- TZRKIniCtrl -----------------------------------------------------------------------------------

ZRK_CLASS_IMPL_PUBLISHED(TZRKIniCtrl, TZRKCustomComponent, &ComponentFactory<TZRKIniCtrl>) {
    // Defaults are ordinals in the type lists above: Target 2 is itAuto, RegRoot 1 is
    // rpCurrentUser, and CryptMode 0 and IniPrefix 0 are icmKey and ppWindows.
    P.Prop<&TZRKIniCtrl::AlphaCounter, &TZRKIniCtrl::SetAlphaCounter>(u"AlphaCounter").Default(false);
    P.Prop<&TZRKIniCtrl::Common, &TZRKIniCtrl::SetCommon>(u"Common").Default(true);
    P.Prop<&TZRKIniCtrl::CryptMode, &TZRKIniCtrl::SetCryptMode>(u"CryptMode", CryptModeType()).Default(0);
    P.Prop<&TZRKIniCtrl::EncKey, &TZRKIniCtrl::SetEncKey>(u"EncKey").Default(kZRKIniDefaultEncKey);
    P.Prop<&TZRKIniCtrl::Encoded, &TZRKIniCtrl::SetEncoded>(u"Encoded").Default(false);
    P.Prop<&TZRKIniCtrl::IniFile, &TZRKIniCtrl::SetIniFile>(u"IniFile");
    P.Prop<&TZRKIniCtrl::IniPrefix, &TZRKIniCtrl::SetIniPrefix>(u"IniPrefix", PathPrefixType()).Default(0);
    P.Prop<&TZRKIniCtrl::MaxEntries, &TZRKIniCtrl::SetMaxEntries>(u"MaxEntries").Default(16);
    P.Prop<&TZRKIniCtrl::MemIniUtf8, &TZRKIniCtrl::SetMemIniUtf8>(u"MemIniUtf8").Default(false);
    P.Prop<&TZRKIniCtrl::NetUser, &TZRKIniCtrl::SetNetUser>(u"NetUser").Default(false);
    P.Prop<&TZRKIniCtrl::RegPath, &TZRKIniCtrl::SetRegPath>(u"RegPath");
    P.Prop<&TZRKIniCtrl::RegRoot, &TZRKIniCtrl::SetRegRoot>(u"RegRoot", RegRootType()).Default(1);
    P.Prop<&TZRKIniCtrl::Target, &TZRKIniCtrl::SetTarget>(u"Target", IniTargetType()).Default(2);
    P.Prop<&TZRKIniCtrl::User, &TZRKIniCtrl::SetUser>(u"User");
    P.Prop<&TZRKIniCtrl::XmlFile, &TZRKIniCtrl::SetXmlFile>(u"XmlFile");
    // Event properties use the event field itself as both getter and setter.
    P.Prop<&TZRKIniCtrl::OnDecodeString, &TZRKIniCtrl::OnDecodeString>(u"OnDecodeString", CryptEventType());
    P.Prop<&TZRKIniCtrl::OnEncodeString, &TZRKIniCtrl::OnEncodeString>(u"OnEncodeString", CryptEventType());
    P.Prop<&TZRKIniCtrl::OnGetXmlRootName, &TZRKIniCtrl::OnGetXmlRootName>(u"OnGetXmlRootName",
                                                                           XmlRootEventType());
}

TZRKIniCtrl::TZRKIniCtrl(TComponent* owner) : TZRKCustomComponent(owner) {}

TZRKIniCtrl::~TZRKIniCtrl() {
    // Unsaved in-memory values are not written here, because only Save calls UpdateFile.
    delete FMemIniFile;
    FMemIniFile = nullptr;
}

void TZRKIniCtrl::SetNetUser(bool v) {
    FNetUser = v;
    // Turning it on overwrites FUser with the current user name. Turning it off leaves FUser as it
    // is.
    if (v) GetNetUserName(FUser);
}

void TZRKIniCtrl::SetIniFile(const String& v) {
    String name = IsBlank(v) ? String() : v;
    // "settings" becomes "settings.ini". A blank value leaves the name empty, and GetIniName then
    // falls back to the executable's name.
    if (!name.empty() && ExtractFileExt(name).empty()) name += u".ini";
    FIniFile = name;
    // An existing in-memory store follows the new name at once.
    if (FTarget == TZRKIniTarget::itMemIniFile && FMemIniFile) FMemIniFile->Rename(GetIniName(), false);
}

void TZRKIniCtrl::SetXmlFile(const String& v) {
    String name = IsBlank(v) ? String() : v;
    if (!name.empty() && ExtractFileExt(name).empty()) name += u".xml";
    FXmlFile = name;
}

void TZRKIniCtrl::SetMemIniUtf8(bool v) {
    if (v == FMemIniUtf8) return;
    FMemIniUtf8 = v;
    // Rebuilding replaces the in-memory store, so values not yet saved are lost.
    RebuildStores();
}

void TZRKIniCtrl::SetAlphaCounter(bool v) {
    FAlphaCounter = v;
    // Letters run out after "Z".
    if (FMaxEntries > 26) FMaxEntries = 26;
}

void TZRKIniCtrl::SetMaxEntries(Byte v) {
    // A value above 26 in letter mode is ignored silently, and FMaxEntries keeps its previous
    // value.
    if (v == FMaxEntries || (FAlphaCounter && v > 26)) return;
    FMaxEntries = v;
}

void TZRKIniCtrl::SetTarget(TZRKIniTarget v) {
    // FHTarget keeps the value as set, itAuto included. FTarget is the store actually used, with
    // itAuto resolving to itRegistry, and every method below switches on FTarget.
    if (v == FHTarget) return;
    FHTarget = v;
    FTarget = v == TZRKIniTarget::itAuto ? TZRKIniTarget::itRegistry : v;
    RebuildStores();
}

void TZRKIniCtrl::RebuildStores() {
    if (FMemIniFile) {
        // Values not yet saved are discarded, so Save must come first to keep them.
        FMemIniFile->Clear();
        delete FMemIniFile;
        FMemIniFile = nullptr;
    }
    if (FTarget == TZRKIniTarget::itMemIniFile) FMemIniFile = new TZRKMemIniFile(GetIniName(), FMemIniUtf8);
    FXml = nullptr;
    FXmlKeep.clear();
    if (FTarget != TZRKIniTarget::itXml) return;
    const String name = GetXmlName();
    // A missing XML file starts an empty document instead of failing.
    if (!FileExists(name)) return NewXml();
    try {
        FXml = OpenXmlDocument(name);
        return;
    } catch (const Exception& e) {
        // The control stays usable on an empty document; the unreadable file is kept for
        // the user, never overwritten by the next Save.
        NewXml();
        String aside = name + u".unreadable";
        // Picks the first free name: "x.xml.unreadable", then "x.xml.unreadable1",
        // "x.xml.unreadable2", and so on.
        for (int n = 1; FileExists(aside); ++n) aside = name + u".unreadable" + IntToStr(n);
        if (!RenameFile(name, aside)) {
            // If the file cannot be moved, FXmlKeep makes Save refuse to write over it.
            FXmlKeep = name;
            throw EReadError(u"Cannot read the settings file \"" + name + u"\": " + e.Message() +
                             u" It is kept and will not be saved over.");
        }
        // The exception reaches the caller after the control already holds an empty document.
        throw EReadError(u"Cannot read the settings file \"" + name + u"\": " + e.Message() +
                         u" It was moved to \"" + aside + u"\".");
    }
}

void TZRKIniCtrl::NewXml() {
    String root;
    // The root name is "root" unless OnGetXmlRootName changes it.
    GetXmlRootName(root);
    FXml = NewXmlDocument(root, u"1.0");
}

void TZRKIniCtrl::Load() {
    // Loading rebuilds both stores, so in-memory changes not yet saved are dropped.
    RebuildStores();
}

void TZRKIniCtrl::Save() {
    // Flushes the in-memory ini and the XML document. Ini files and the registry are written on
    // each call and need no Save.
    if (FMemIniFile) FMemIniFile->UpdateFile();
    if (!FXml) return;
    const String name = GetXmlName();
    // FXmlKeep holds the name of an unreadable file that could not be moved aside.
    if (name == FXmlKeep)
        throw EWriteError(u"The settings file \"" + name + u"\" could not be read and is not saved over.");
    // Settings may hold private values: the file is the user's alone, like the ini files.
    WriteFileAtomic(name, FXml->SaveToBytes(), 0600);
}

// Empties only the in-memory ini and the XML document. Ini files and the registry are not touched.
void TZRKIniCtrl::Clear() {
    if (FMemIniFile) FMemIniFile->Clear();
    if (FXml) NewXml();
}

String TZRKIniCtrl::GetIniName() const {
    // For ppFixed the name, including any path, is used as it is. Otherwise only its file name
    // goes under the prefix's directory, so "/etc/a.ini" with ppProgram becomes the program
    // directory plus "a.ini".
    String name = FIniFile.empty() ? ChangeFileExt(ParamStr0(), u".ini") : FIniFile;
    if (FIniPrefix == TZRKPathPrefix::ppFixed) return name;
    return IncludeTrailingPathDelimiter(ZRKPathPrefixDir(FIniPrefix)) + ExtractFileName(name);
}

String TZRKIniCtrl::GetXmlName() const {
    // The XML name takes no prefix directory; IniPrefix applies only to ini files.
    return FXmlFile.empty() ? ChangeFileExt(ParamStr0(), u".xml") : FXmlFile;
}

String TZRKIniCtrl::GetRegPath() const {
    // Guarantees a trailing backslash. A blank path uses the application object's default when one
    // exists, otherwise "Software\" plus the executable path.
    if (!IsBlank(FRegPath)) return FRegPath.back() == u'\\' ? FRegPath : FRegPath + u"\\";
    if (TZRKApplication* app = ZRKApplicationIfExists()) return app->GetDefaultRegPath();
    return u"Software\\" + ParamStr0() + u"\\";
}

void TZRKIniCtrl::GetNetUserName(String& s) {
    s = UserName();
}

void TZRKIniCtrl::GetXmlRootName(String& s) {
    s = u"root";
    OnGetXmlRootName(this, s);
}

String TZRKIniCtrl::GetSectionName(const String& value) {
    // A blank section reuses the last composed name, or "Common" if there is none. The reused name
    // is returned as composed, without a second user prefix.
    if (IsBlank(value)) return IsBlank(FLastSection) ? String(u"Common") : FLastSection;
    String r;
    // The registry ignores Common and the user. "#ROOT" maps to an empty section, which means the
    // key at GetRegPath itself.
    if (FTarget == TZRKIniTarget::itRegistry) {
        r = value == u"#ROOT" ? String() : value;
    } else if (FCommon) {
        r = value;
    } else if (FNetUser) {
        String user;
        GetNetUserName(user);
        // For example, user "u1" and section "Main" give "u1.Main". The name is fetched anew on
        // each call.
        r = user + u"." + value;
    } else {
        r = FUser + u"." + value;
    }
    FLastSection = r;
    return r;
}

void TZRKIniCtrl::EncodeString(const String& s, String& r) {
    switch (FCryptMode) {
    case TZRKIniCryptMode::icmKey:
        // The UTF-8 bytes go through the cipher, and percent escapes keep the result printable.
        r = EscapeBytes(ZRKIniCryptBytes(StringToUtf8(s), FKey, true));
        break;
    case TZRKIniCryptMode::icmTextKey:
        // The same cipher output is written as length-prefixed 6-bit text.
        r = ZRKIniTextKeyWrap(ZRKIniCryptBytes(StringToUtf8(s), FKey, true));
        break;
    case TZRKIniCryptMode::icmCustom:
        r = s;
        // OnEncodeString receives a copy of the text and changes it in place.
        OnEncodeString(this, r);
        break;
    }
}

void TZRKIniCtrl::DecodeString(const String& s, String& r) {
    switch (FCryptMode) {
    case TZRKIniCryptMode::icmKey:
        r = Utf8ToString(ZRKIniCryptBytes(UnescapeBytes(s), FKey, false));
        break;
    case TZRKIniCryptMode::icmTextKey:
        // Malformed stored text makes ZRKIniTextKeyUnwrap throw EConvertError, which reaches the
        // caller of the read.
        r = Utf8ToString(ZRKIniCryptBytes(ZRKIniTextKeyUnwrap(s), FKey, false));
        break;
    case TZRKIniCryptMode::icmCustom:
        r = s;
        OnDecodeString(this, r);
        break;
    }
}

// --- XML store helpers --------------------------------------------------------------------------

IZRKXmlElement TZRKIniCtrl::XmlSection(const String& section, bool create) {
    // With create false, a missing document, root or section returns null and nothing is created.
    if (!FXml) {
        if (!create) return nullptr;
        NewXml();
    }
    IZRKXmlElement root = FXml->DocumentElement();
    if (!root) {
        if (!create) return nullptr;
        String name;
        GetXmlRootName(name);
        // A document without a root element gets one named by GetXmlRootName.
        root = FXml->AddElement(name);
    }
    const String stored = XmlStoreName(*FXml, section);
    // Only the first child with the stored name is used, so later duplicates are never read or
    // written.
    IZRKXmlElement s = root->FirstChildNamed(stored);
    if (!s && create) s = root->AddElement(stored);
    return s;
}

IZRKXmlElement TZRKIniCtrl::XmlIdent(const String& section, const String& ident, bool create) {
    // When create is true, XmlSection creates FXml if needed before XmlStoreName uses it below.
    // When create is false, a null section returns before FXml is used.
    IZRKXmlElement s = XmlSection(section, create);
    if (!s) return nullptr;
    const String stored = XmlStoreName(*FXml, ident);
    IZRKXmlElement e = s->FirstChildNamed(stored);
    if (!e && create) e = s->AddElement(stored);
    return e;
}

// --- values -----------------------------------------------------------------------------------------

String TZRKIniCtrl::ReadString(const String& section, const String& ident, const String& def) {
    String sec = GetSectionName(section);
    if (FTarget == TZRKIniTarget::itXml) {
        IZRKXmlElement e = XmlIdent(sec, ident, false);
        // A missing XML value returns def unchanged, without passing it through the cipher.
        if (!e) return def;
        String v = e->Value().ToString();
        if (!FCoded) return v;
        String r;
        DecodeString(v, r);
        return r;
    }
    String storeDef = def;
    // The other stores receive the default in stored form, so a missing key decodes back to def.
    if (FCoded) EncodeString(def, storeDef);
    String v;
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        v = TIniFile(GetIniName()).ReadString(sec, ident, storeDef);
        break;
    case TZRKIniTarget::itMemIniFile:
        v = FMemIniFile->ReadString(sec, ident, storeDef);
        break;
    default:
        // A new read-only registry view is built for each call.
        v = TZRKRegIniFile(FRootKey, true, GetRegPath(), FRemoteComputer).ReadString(sec, ident, storeDef);
    }
    if (!FCoded) return v;
    String r;
    DecodeString(v, r);
    return r;
}

void TZRKIniCtrl::WriteString(const String& section, const String& ident, const String& value) {
    String sec = GetSectionName(section);
    String v = value;
    // Only string writes are encoded. Floats, dates, colours, fonts, points and rects pass through
    // here and are encoded too, but integers and booleans are stored plain.
    if (FCoded) EncodeString(value, v);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).WriteString(sec, ident, v);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->WriteString(sec, ident, v);
        break;
    case TZRKIniTarget::itXml:
        // With create true, XmlIdent builds the document, section and value element as needed.
        XmlIdent(sec, ident, true)->SetValue(TVariant(v));
        break;
    default:
        TZRKRegIniFile(FRootKey, false, GetRegPath(), FRemoteComputer).WriteString(sec, ident, v);
    }
}

int TZRKIniCtrl::ReadInteger(const String& section, const String& ident, int def) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        return TIniFile(GetIniName()).ReadInteger(sec, ident, def);
    case TZRKIniTarget::itMemIniFile:
        return FMemIniFile->ReadInteger(sec, ident, def);
    case TZRKIniTarget::itXml: {
        IZRKXmlElement e = XmlIdent(sec, ident, false);
        if (!e) return def;
        try {
            // A value that does not convert to an integer reads as def instead of throwing.
            return e->Value().ToInt();
        } catch (const Exception&) {
            return def;
        }
    }
    default:
        return TZRKRegIniFile(FRootKey, true, GetRegPath(), FRemoteComputer).ReadInteger(sec, ident, def);
    }
}

void TZRKIniCtrl::WriteInteger(const String& section, const String& ident, int value) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).WriteInteger(sec, ident, value);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->WriteInteger(sec, ident, value);
        break;
    case TZRKIniTarget::itXml:
        XmlIdent(sec, ident, true)->SetValue(TVariant(value));
        break;
    default:
        TZRKRegIniFile(FRootKey, false, GetRegPath(), FRemoteComputer).WriteInteger(sec, ident, value);
    }
}

bool TZRKIniCtrl::ReadBool(const String& section, const String& ident, bool def) {
    if (FTarget == TZRKIniTarget::itXml) {
        IZRKXmlElement e = XmlIdent(GetSectionName(section), ident, false);
        if (!e) return def;
        try {
            return e->Value().ToBool();
        } catch (const Exception&) {
            return def;
        }
    }
    // Outside XML, booleans are stored as the integers 0 and 1, and any nonzero value reads as
    // true.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TZRKIniCtrl::WriteBool(const String& section, const String& ident, bool value) {
    if (FTarget == TZRKIniTarget::itXml) {
        // XML stores booleans as typed values, not as 0 or 1.
        XmlIdent(GetSectionName(section), ident, true)->SetValue(TVariant(value));
        return;
    }
    WriteInteger(section, ident, value ? 1 : 0);
}

// Floats and dates are written in one form that does not depend on the locale, so a file
// moves between users and settings; texts in the locale's form (older files, hand edits)
// are still read.
namespace {
String InvariantFloat(long double v) {
    // Under a ',' locale, 1.5 formats as "1,5" and is stored as "1.5".
    String s = FloatToStr(v);
    const char16_t sep = FormatSettings().DecimalSeparator;
    if (sep != u'.')
        for (auto& c : s)
            if (c == sep) c = u'.';
    return s;
}

// [+-]digits[.digits][(e|E)[+-]digits]
bool IsInvariantFloat(StringView s) {
    size_t i = 0;
    auto digits = [&] {
        const size_t b = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
        return i > b;
    };
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    if (!digits()) return false;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        // A dot must have digits after it, so "1." and ".5" are rejected while "-1.5e+3" passes.
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

long double ParseFloat(const String& s) {
    // Invariant text has its dot turned back into the locale's separator for TryStrToFloat.
    // Anything else, or a failed try, goes to StrToFloat on the original text, whose error reaches
    // the caller.
    if (IsInvariantFloat(s)) {
        String local = s;
        for (auto& c : local)
            if (c == u'.') c = FormatSettings().DecimalSeparator;
        long double v;
        if (TryStrToFloat(local, v)) return v;
    }
    return StrToFloat(s);
}

String Digits(int v, int width) {
    String s = IntToStr(v);
    while (int(s.size()) < width) s.insert(s.begin(), u'0');
    return s;
}

String InvariantDate(TDateTime v) {
    int y, m, d;
    DecodeDate(v, y, m, d);
    return Digits(y, 4) + u"-" + Digits(m, 2) + u"-" + Digits(d, 2);
}

String InvariantTime(TDateTime v) {
    int h, n, s, ms;
    DecodeTime(v, h, n, s, ms);
    String r = Digits(h, 2) + u":" + Digits(n, 2) + u":" + Digits(s, 2);
    // Milliseconds are added only when nonzero: 42 ms at 9:05:07 gives "09:05:07.042", and none
    // gives "09:05:07".
    if (ms) r += u"." + Digits(ms, 3);
    return r;
}

// Reads `width` digits at i.
bool Fixed(StringView s, size_t& i, size_t width, int& out) {
    // On failure i may already have moved past some digits, but every caller then returns false.
    if (s.size() < i + width) return false;
    out = 0;
    for (size_t k = 0; k < width; ++k, ++i) {
        if (s[i] < u'0' || s[i] > u'9') return false;
        out = out * 10 + (s[i] - u'0');
    }
    return true;
}

// yyyy-mm-dd
bool ParseInvariantDate(StringView s, size_t& i, TDateTime& out) {
    int y, m, d;
    // TryEncodeDate rejects impossible values such as month 13.
    return Fixed(s, i, 4, y) && i < s.size() && s[i++] == u'-' && Fixed(s, i, 2, m) && i < s.size() &&
           s[i++] == u'-' && Fixed(s, i, 2, d) && TryEncodeDate(y, m, d, out);
}

// hh:nn:ss[.zzz]
bool ParseInvariantTime(StringView s, size_t& i, TDateTime& out) {
    int h, n, sec, ms = 0;
    if (!(Fixed(s, i, 2, h) && i < s.size() && s[i++] == u':' && Fixed(s, i, 2, n) && i < s.size() &&
          s[i++] == u':' && Fixed(s, i, 2, sec)))
        return false;
    // A dot must be followed by exactly three digits.
    if (i < s.size() && s[i] == u'.' && !(++i, Fixed(s, i, 3, ms))) return false;
    return TryEncodeTime(h, n, sec, ms, out);
}

enum class TDateKind { Date, Time, DateTime };

bool ParseInvariant(StringView s, TDateKind kind, TDateTime& out) {
    size_t i = 0;
    TDateTime date = 0, time = 0;
    // The Time kind accepts only a complete time string with nothing after it.
    if (kind == TDateKind::Time) return ParseInvariantTime(s, i, out) && i == s.size();
    if (!ParseInvariantDate(s, i, date)) return false;
    // For DateTime, a space and a time may follow the date. A date alone gives midnight, and a
    // Date kind with trailing text fails at the end check below.
    if (i < s.size() && kind == TDateKind::DateTime) {
        if (s[i++] != u' ' || !ParseInvariantTime(s, i, time)) return false;
    }
    if (i != s.size()) return false;
    out = CombineDateTime(date, time);
    return true;
}

String InvariantText(TDateTime v, TDateKind kind) {
    switch (kind) {
    case TDateKind::Date:
        return InvariantDate(v);
    case TDateKind::Time:
        return InvariantTime(v);
    default:
        return InvariantDate(v) + u" " + InvariantTime(v);
    }
}

TDateTime ParseDateText(String s, TDateKind kind) {
    TDateTime v;
    if (ParseInvariant(s, kind, v)) return v;
    const char16_t sep = FormatSettings().DateSeparator;
    // If the locale's date separator does not occur, dots, dashes and slashes are turned into it,
    // so text written under another locale can still be read. Parse errors from the StrTo
    // functions reach the caller.
    if (s.find(sep) == String::npos)
        for (auto& c : s)
            if (c == u'.' || c == u'-' || c == u'/') c = sep;
    switch (kind) {
    case TDateKind::Date:
        return StrToDate(s);
    case TDateKind::Time:
        return StrToTime(s);
    default:
        return StrToDateTime(s);
    }
}
} // namespace

long double ZRKIniTextToFloat(const String& s) {
    // Public entry to the same parsing rules the control uses for reading floats.
    return ParseFloat(s);
}

TDateTime ZRKIniTextToDateTime(const String& s) {
    return ParseDateText(s, TDateKind::DateTime);
}

long double TZRKIniCtrl::ReadFloat(const String& section, const String& ident, long double def) {
    // The default is formatted in invariant form, so a missing key parses back to def.
    return ParseFloat(ReadString(section, ident, InvariantFloat(def)));
}

void TZRKIniCtrl::WriteFloat(const String& section, const String& ident, long double value) {
    WriteString(section, ident, InvariantFloat(value));
}

TDateTime TZRKIniCtrl::ReadDate(const String& section, const String& ident, TDateTime def) {
    // The same pattern holds for every date kind: write the default in invariant form, then read
    // back either form.
    return ParseDateText(ReadString(section, ident, InvariantText(def, TDateKind::Date)), TDateKind::Date);
}
void TZRKIniCtrl::WriteDate(const String& section, const String& ident, TDateTime value) {
    WriteString(section, ident, InvariantText(value, TDateKind::Date));
}
TDateTime TZRKIniCtrl::ReadTime(const String& section, const String& ident, TDateTime def) {
    return ParseDateText(ReadString(section, ident, InvariantText(def, TDateKind::Time)), TDateKind::Time);
}
void TZRKIniCtrl::WriteTime(const String& section, const String& ident, TDateTime value) {
    WriteString(section, ident, InvariantText(value, TDateKind::Time));
}
TDateTime TZRKIniCtrl::ReadDateTime(const String& section, const String& ident, TDateTime def) {
    return ParseDateText(ReadString(section, ident, InvariantText(def, TDateKind::DateTime)),
                         TDateKind::DateTime);
}
void TZRKIniCtrl::WriteDateTime(const String& section, const String& ident, TDateTime value) {
    WriteString(section, ident, InvariantText(value, TDateKind::DateTime));
}

TColor TZRKIniCtrl::ReadColor(const String& section, const String& ident, TColor def) {
    // A missing key reads back as the text of def, so StringToColor gives def.
    return StringToColor(ReadString(section, ident, ColorToString(def)));
}
void TZRKIniCtrl::WriteColor(const String& section, const String& ident, TColor value) {
    WriteString(section, ident, ColorToString(value));
}

namespace {
String FontText(const TFont& f) {
    auto flag = [&](TFontStyle s) { return f.Style().Contains(s) ? u"1" : u"0"; };
    // Yields "Name,Size,Color,Bold,Italic,Underline,StrikeOut", with each style written as "1" or
    // "0".
    return f.Name() + u"," + IntToStr(f.Size()) + u"," + ColorToString(f.Color()) + u"," +
           flag(TFontStyle::fsBold) + u"," + flag(TFontStyle::fsItalic) + u"," +
           flag(TFontStyle::fsUnderline) + u"," + flag(TFontStyle::fsStrikeOut);
}
} // namespace

bool TZRKIniCtrl::ReadFont(const String& section, const String& ident, TFont& value) {
    String s = ReadString(section, ident, FontText(value));
    auto parts = SplitComma(s);
    // Exactly seven fields are required, so a font name containing a comma, or a short text,
    // leaves the font unchanged.
    if (parts.size() == 7) {
        int size;
        // An unreadable size falls back to 10. Style fields go through StrToInt, which throws on
        // non-numbers.
        if (!TryStrToInt(parts[1], size)) size = 10;
        TColor color = StringToColor(parts[2]);
        TFontStyles style;
        const TFontStyle flags[] = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                    TFontStyle::fsStrikeOut};
        for (int i = 0; i < 4; ++i)
            if (StrToInt(parts[3 + size_t(i)]) != 0) style.Include(flags[i]);
        value.SetName(parts[0]);
        value.SetSize(size);
        value.SetColor(color);
        value.SetStyle(style);
    }
    // Returns true for any non-empty text, including the current font's own text returned as the
    // default.
    return !s.empty();
}

void TZRKIniCtrl::WriteFont(const String& section, const String& ident, const TFont& value) {
    WriteString(section, ident, FontText(value));
}

TPoint TZRKIniCtrl::ReadPoint(const String& section, const String& ident, TPoint def) {
    String s = ReadString(section, ident, IntToStr(def.X) + u"," + IntToStr(def.Y));
    size_t c = s.find(u',');
    if (c == String::npos || c == 0 || c + 1 >= s.size()) return {0, 0};
    // Each half is trimmed and read with IntOrZero: " 3 , 4" gives {3, 4}, and "1,2,3" gives {1,
    // 0} because "2,3" is not a number.
    return {IntOrZero(TrimStr(StringView(s).substr(0, c))), IntOrZero(TrimStr(StringView(s).substr(c + 1)))};
}

void TZRKIniCtrl::WritePoint(const String& section, const String& ident, TPoint value) {
    WriteString(section, ident, IntToStr(value.X) + u"," + IntToStr(value.Y));
}

TRect TZRKIniCtrl::ReadRect(const String& section, const String& ident, TRect def) {
    String s = ReadString(section, ident,
                          IntToStr(def.Left) + u"," + IntToStr(def.Top) + u"," + IntToStr(def.Right) + u"," +
                              IntToStr(def.Bottom));
    auto parts = SplitComma(s);
    if (parts.size() != 4) return {0, 0, 0, 0};
    // Each field that is not a number reads as 0.
    return {IntOrZero(parts[0]), IntOrZero(parts[1]), IntOrZero(parts[2]), IntOrZero(parts[3])};
}

void TZRKIniCtrl::WriteRect(const String& section, const String& ident, const TRect& value) {
    WriteString(section, ident,
                IntToStr(value.Left) + u"," + IntToStr(value.Top) + u"," + IntToStr(value.Right) + u"," +
                    IntToStr(value.Bottom));
}

// --- lists ---------------------------------------------------------------------------------------------

String TZRKIniCtrl::EntryName(const String& prefix, int i) const {
    // With prefix "File" and i = 2, letter mode gives "FileC" and number mode gives "File2". The
    // clamp to 26 keeps letters within A to Z.
    return FAlphaCounter ? prefix + char16_t(u'A' + i) : prefix + IntToStr(i);
}

void TZRKIniCtrl::ReadStrings(const String& section, const String& identPrefix, TStrings& strings) {
    ReadStringsExt(section, identPrefix, strings, FMaxEntries);
}

void TZRKIniCtrl::WriteStrings(const String& section, const String& identPrefix, const TStrings& strings) {
    WriteStringsExt(section, identPrefix, strings, FMaxEntries);
}

void TZRKIniCtrl::ReadStringsExt(const String& section, const String& identPrefix, TStrings& strings,
                                 Byte entries) {
    if (FAlphaCounter && entries > 26) entries = 26;
    strings.BeginUpdate();
    strings.Clear();
    for (int i = 0; i < entries; ++i) {
        String v = ReadString(section, EntryName(identPrefix, i), String());
        // Reading stops at the first empty or missing entry, so a gap ends the list.
        if (v.empty()) break;
        strings.Add(v);
    }
    strings.EndUpdate();
}

void TZRKIniCtrl::WriteStringsExt(const String& section, const String& identPrefix, const TStrings& strings,
                                  Byte entries) {
    if (FAlphaCounter && entries > 26) entries = 26;
    // The whole section is emptied first, including keys without identPrefix. As a result, entries
    // beyond a shorter new list do not survive.
    if (FTarget == TZRKIniTarget::itXml)
        XmlSection(GetSectionName(section), true)->ClearChildren();
    else
        EraseSection(section);
    int n = std::min(strings.Count(), int(entries));
    // At most `entries` items are written, and the rest of the list is not stored.
    for (int i = 0; i < n; ++i) WriteString(section, EntryName(identPrefix, i), strings[i]);
}

void TZRKIniCtrl::ReadColorList(const String& section, TStrings& strings) {
    strings.Clear();
    // Reads the name=value lines back as stored, with no decoding.
    ReadSectionValues(section, strings);
}

void TZRKIniCtrl::WriteColorList(const String& section, const TStrings& strings) {
    // Written plain in every store (ReadColorList reads the lines back undecoded).
    String sec = GetSectionName(section);
    // Lines without '=' or with an empty name are skipped, and the rest are written without
    // encoding.
    for (int i = 0; i < strings.Count(); ++i) {
        String line = strings[i];
        size_t eq = line.find(u'=');
        if (eq == String::npos || eq == 0) continue;
        String name = line.substr(0, eq), value = line.substr(eq + 1);
        switch (FTarget) {
        case TZRKIniTarget::itIniFile:
            TIniFile(GetIniName()).WriteString(sec, name, value);
            break;
        case TZRKIniTarget::itMemIniFile:
            FMemIniFile->WriteString(sec, name, value);
            break;
        case TZRKIniTarget::itXml:
            XmlIdent(sec, name, true)->SetValue(TVariant(value));
            break;
        default:
            TZRKRegIniFile(FRootKey, false, GetRegPath(), FRemoteComputer).WriteString(sec, name, value);
        }
    }
}

// --- sections -----------------------------------------------------------------------------------------

void TZRKIniCtrl::ReadSection(const String& section, TStrings& strings) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).ReadSection(sec, strings);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->ReadSection(sec, strings);
        break;
    case TZRKIniTarget::itXml: {
        strings.Clear();
        // Lists the decoded element names, skipping text and other nodes.
        if (IZRKXmlElement s = XmlSection(sec, false)) {
            IZRKXmlNodeList kids = s->ChildNodes();
            for (int i = 0; i < kids->Count(); ++i)
                if (kids->At(i)->NodeType() == ELEMENT_NODE)
                    strings.Add(XmlStoreNameDecode(kids->At(i)->NodeName()));
        }
        break;
    }
    default:
        TZRKRegIniFile(FRootKey, true, GetRegPath(), FRemoteComputer).ReadSection(sec, strings);
    }
}

void TZRKIniCtrl::ReadSections(TStrings& strings) {
    // Section names come back as stored, with any user prefix, since GetSectionName is not applied
    // here.
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).ReadSections(strings);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->ReadSections(strings);
        break;
    case TZRKIniTarget::itXml: {
        strings.Clear();
        IZRKXmlElement root = FXml ? FXml->DocumentElement() : nullptr;
        if (root) {
            IZRKXmlNodeList kids = root->ChildNodes();
            for (int i = 0; i < kids->Count(); ++i)
                if (kids->At(i)->NodeType() == ELEMENT_NODE)
                    strings.Add(XmlStoreNameDecode(kids->At(i)->NodeName()));
        }
        break;
    }
    default:
        TZRKRegIniFile(FRootKey, true, GetRegPath(), FRemoteComputer).ReadSections(strings);
    }
}

void TZRKIniCtrl::ReadSectionValues(const String& section, TStrings& strings) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).ReadSectionValues(sec, strings);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->ReadSectionValues(sec, strings);
        break;
    case TZRKIniTarget::itXml: {
        strings.Clear();
        if (IZRKXmlElement s = XmlSection(sec, false)) {
            IZRKXmlNodeList kids = s->ChildNodes();
            for (int i = 0; i < kids->Count(); ++i) {
                TZRKXmlNode* n = kids->At(i);
                if (n->NodeType() == ELEMENT_NODE)
                    strings.SetValue(XmlStoreNameDecode(n->NodeName()), n->Value().ToString());
            }
        }
        break;
    }
    default:
        TZRKRegIniFile(FRootKey, true, GetRegPath(), FRemoteComputer).ReadSectionValues(sec, strings);
    }
}

void TZRKIniCtrl::DeleteKey(const String& section, const String& ident) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).DeleteKey(sec, ident);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->DeleteKey(sec, ident);
        break;
    case TZRKIniTarget::itXml:
        if (IZRKXmlElement s = XmlSection(sec, false))
            if (IZRKXmlElement e = s->FirstChildNamed(XmlStoreName(*FXml, ident))) s->RemoveChild(e);
        break;
    default:
        TZRKRegIniFile(FRootKey, false, GetRegPath(), FRemoteComputer).DeleteKey(sec, ident);
    }
}

void TZRKIniCtrl::EraseSection(const String& section) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        TIniFile(GetIniName()).EraseSection(sec);
        break;
    case TZRKIniTarget::itMemIniFile:
        FMemIniFile->EraseSection(sec);
        break;
    case TZRKIniTarget::itXml:
        // The emptied section element stays in XML, so SectionExists still returns true
        // afterwards.
        if (IZRKXmlElement s = XmlSection(sec, false)) s->ClearChildren();
        break;
    default:
        TZRKRegIniFile(FRootKey, false, GetRegPath(), FRemoteComputer).EraseSection(sec);
    }
}

bool TZRKIniCtrl::SectionExists(const String& section) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        return TIniFile(GetIniName()).SectionExists(sec);
    case TZRKIniTarget::itMemIniFile:
        return FMemIniFile->SectionExists(sec);
    case TZRKIniTarget::itXml:
        return bool(XmlSection(sec, false));
    default: {
        // An existence test creates nothing: open read-only.
        TRegistry reg(KEY_READ);
        reg.SetRootKey(FRootKey);
        // With RegPath "Software\A\" and section "#ROOT", the path becomes "\Software\A" once
        // trailing backslashes are stripped.
        String path = u"\\" + GetRegPath() + sec;
        while (!path.empty() && path.back() == u'\\') path.pop_back();
        return reg.KeyExists(path);
    }
    }
}

bool TZRKIniCtrl::ValueExists(const String& section, const String& ident) {
    String sec = GetSectionName(section);
    switch (FTarget) {
    case TZRKIniTarget::itIniFile:
        return TIniFile(GetIniName()).ValueExists(sec, ident);
    case TZRKIniTarget::itMemIniFile:
        return FMemIniFile->ValueExists(sec, ident);
    case TZRKIniTarget::itXml:
        return bool(XmlIdent(sec, ident, false));
    default: {
        TRegistry reg(KEY_READ);
        reg.SetRootKey(FRootKey);
        String path = u"\\" + GetRegPath() + sec;
        while (!path.empty() && path.back() == u'\\') path.pop_back();
        // A missing key gives false and is not created.
        if (!reg.OpenKeyReadOnly(path)) return false;
        bool r = reg.ValueExists(ident);
        reg.CloseKey();
        return r;
    }
    }
}

// --- objects -------------------------------------------------------------------------------------------

namespace {
bool IsOrdinalKind(TTypeKind k) {
    // Sets count as ordinals and are stored as integers like enumerations and characters.
    return k == TTypeKind::tkInteger || k == TTypeKind::tkChar || k == TTypeKind::tkWChar ||
           k == TTypeKind::tkEnumeration || k == TTypeKind::tkSet;
}
bool IsStringKind(TTypeKind k) {
    return k == TTypeKind::tkString || k == TTypeKind::tkLString || k == TTypeKind::tkWString ||
           k == TTypeKind::tkUString;
}
} // namespace

void TZRKIniCtrl::WriteObject(const String& section, TObject* value) {
    if (!value) return;
    bool saved = FCoded;
    FCoded = false; // objects are never encoded
    // The guard restores FCoded even when a property accessor throws.
    TScopeGuard restore([this, saved] { FCoded = saved; });
    // Read-only and unstored properties are skipped. Kinds other than ordinals, floats and
    // strings, such as classes and events, are not written.
    for (const TPropInfo* p : GetPropList(value->ClassType())) {
        if (p->IsReadOnly() || !p->IsStored(value)) continue;
        TTypeKind k = p->Type->Kind;
        if (IsOrdinalKind(k)) {
            Int64 v = GetOrdProp(value, *p);
            // A value back at its default leaves no stale key behind.
            if (p->HasDefault && v == p->Default)
                DeleteKey(section, p->Name);
            else
                WriteInteger(section, p->Name, int(v));
        } else if (k == TTypeKind::tkFloat) {
            long double v = GetFloatProp(value, *p);
            // Floats and strings have no declared default here, so 0 and the empty string remove
            // the key.
            if (v == 0)
                DeleteKey(section, p->Name);
            else
                WriteFloat(section, p->Name, v);
        } else if (IsStringKind(k)) {
            String v = GetStrProp(value, *p);
            if (v.empty())
                DeleteKey(section, p->Name);
            else
                WriteString(section, p->Name, v);
        }
    }
}

void TZRKIniCtrl::ReadObject(const String& section, TObject* value) {
    if (!value) return;
    bool saved = FCoded;
    FCoded = false;
    TScopeGuard restore([this, saved] { FCoded = saved; });
    for (const TPropInfo* p : GetPropList(value->ClassType())) {
        if (p->IsReadOnly() || !p->IsStored(value)) continue;
        TTypeKind k = p->Type->Kind;
        if (IsOrdinalKind(k)) {
            Int64 cur = GetOrdProp(value, *p);
            // The current value serves as the default, so a missing or removed key leaves the
            // property unchanged.
            Int64 v = ReadInteger(section, p->Name, int(cur));
            // Stored numbers come from outside: an enumeration never leaves its range.
            if (k != TTypeKind::tkSet && (v < p->Type->MinValue || v > p->Type->MaxValue)) continue;
            // Setters run only on a real change, sparing their side effects otherwise.
            if (v != cur) SetOrdProp(value, *p, v);
        } else if (k == TTypeKind::tkFloat) {
            long double cur = GetFloatProp(value, *p);
            long double v = ReadFloat(section, p->Name, cur);
            if (v != cur) SetFloatProp(value, *p, v);
        } else if (IsStringKind(k)) {
            String cur = GetStrProp(value, *p);
            String v = ReadString(section, p->Name, cur);
            // Strings are read without decoding as well, matching WriteObject.
            if (v != cur) SetStrProp(value, *p, v);
        }
    }
}

} // namespace zrk
