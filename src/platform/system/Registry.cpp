// SPDX-License-Identifier: MIT
#include "platform/system/Registry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"

#include <mutex>

namespace zrk {

// Registers the three classes with their base classes.
ZRK_CLASS_IMPL(ERegistryException, Exception, nullptr)
ZRK_CLASS_IMPL(TRegistry, TObject, nullptr)
ZRK_CLASS_IMPL(TRegistryIniFile, TCustomIniFile, nullptr)

namespace {
std::mutex gRegDirLock;
// Override from SetRegistryDirectory, stored with a trailing "/"; empty selects the default.
String gRegDir;

// Each root has its own file; the final return covers enum values outside the listed ones.
const char16_t* RootFileName(TRegRoot r) {
    switch (r) {
    case TRegRoot::rpClassesRoot:
        return u"HKEY_CLASSES_ROOT.reg";
    case TRegRoot::rpCurrentUser:
        return u"HKEY_CURRENT_USER.reg";
    case TRegRoot::rpLocalMachine:
        return u"HKEY_LOCAL_MACHINE.reg";
    case TRegRoot::rpUsers:
        return u"HKEY_USERS.reg";
    case TRegRoot::rpCurrentConfig:
        return u"HKEY_CURRENT_CONFIG.reg";
    case TRegRoot::rpDynData:
        return u"HKEY_DYN_DATA.reg";
    }
    return u"HKEY_CURRENT_USER.reg";
}

// Names and values go through the ini text, which trims blanks and splits at "=": escape
// everything that could change their meaning as %HHHH so any UTF-16 text survives.
String Escape(StringView s, bool isName) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    // An empty value name (the key's default value) is written as "@", which is why a literal "@"
    // in a name is escaped as well, keeping the two apart.
    if (isName && s.empty()) return u"@";
    String r;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // Only a blank at the first or last position is escaped, because interior blanks survive
        // the ini trimming.
        bool edge = (i == 0 || i + 1 == s.size()) && (c == u' ' || c == u'\t');
        bool special = c < 0x20 || c == u'%' || c == 0x7F ||
                       (isName && (c == u'=' || c == u';' || c == u'[' || c == u']' || c == u'@'));
        if (edge || special) {
            r += u'%';
            // Emits four hex digits, high nibble first; e.g. "=" in a name becomes "%003D", and
            // "50%" becomes "50%0025" so Unescape never misreads a literal percent.
            for (int sh = 12; sh >= 0; sh -= 4) r += hex[(c >> sh) & 15];
        } else {
            r += c;
        }
    }
    return r;
}

String Unescape(StringView s, bool isName) {
    if (isName && s == u"@") return String();
    String r;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs four characters after "%"; a shorter tail or a non-hex digit leaves the "%" as
        // literal text.
        if (s[i] == u'%' && i + 4 < s.size()) {
            unsigned v = 0;
            bool ok = true;
            for (size_t k = 1; k <= 4 && ok; ++k) {
                char16_t c = AsciiUpper(s[i + k]);
                if (c >= u'0' && c <= u'9')
                    v = v * 16 + (c - u'0');
                else if (c >= u'A' && c <= u'F')
                    v = v * 16 + (c - u'A' + 10);
                else
                    ok = false;
            }
            if (ok) {
                r += char16_t(v);
                i += 4;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

// True only for a strict descendant: the prefix must match case-insensitively and be followed by
// "\", so "A\BC" is not under "A\B". The empty root key contains every non-empty path.
bool IsUnder(StringView path, StringView key) {
    if (key.empty()) return !path.empty();
    return path.size() > key.size() && path[key.size()] == u'\\' && SameText(path.substr(0, key.size()), key);
}
} // namespace

void SetRegistryDirectory(const String& dir) {
    std::lock_guard g(gRegDirLock);
    gRegDir = dir.empty() ? dir : IncludeTrailingPathDelimiter(dir);
}

// The directory is created on every call; a failed creation still returns the path.
String RegistryDirectory() {
    std::lock_guard g(gRegDirLock);
    String d = gRegDir.empty() ? UserConfigDir() + u"registry/" : gRegDir;
    ForceDirectories(d);
    return d;
}

// One root's file, read afresh for every operation so several registry objects (and
// programs) see each other's changes.
class TRegistryStore {
public:
    // The file path is fixed when the store is built, so a later SetRegistryDirectory only affects
    // stores created afterwards.
    explicit TRegistryStore(TRegRoot root) : FFile(RegistryDirectory() + RootFileName(root)) {}
    TIniDocument Load() const {
        TIniDocument doc;
        // A missing file reads as an empty document, so a root with no file simply has no keys.
        if (FileExists(FFile)) doc.Parse(ReadFileBytes(FFile));
        return doc;
    }
    // Every change rewrites the whole file with mode 0600.
    void Save(const TIniDocument& doc) const { WriteFileAtomic(FFile, doc.Encode(true), 0600); }

private:
    String FFile;
};

TRegistry::TRegistry(unsigned access) : FAccess(access) {}
TRegistry::~TRegistry() = default;

// Closing the key and dropping the store makes the next operation build a store for the new root's
// file.
void TRegistry::SetRootKey(TRegRoot root) {
    CloseKey();
    FRoot = root;
    FStore.reset();
}

// Built lazily on first use for the current root.
TRegistryStore& TRegistry::Store() {
    if (!FStore) FStore = std::make_unique<TRegistryStore>(FRoot);
    return *FStore;
}

// E.g. with "Software\A" open, "B\" resolves to "Software\A\B", "\X" to "X", and "" to
// "Software\A". Trailing backslashes are removed; with no key open, a relative key is taken from
// the root.
String TRegistry::Resolve(const String& key) const {
    String k = key;
    String base = FOpen ? FCurrentPath : String();
    if (!k.empty() && k[0] == u'\\') {
        base.clear();
        k.erase(0, 1);
    }
    while (!k.empty() && k.back() == u'\\') k.pop_back();
    if (base.empty()) return k;
    return k.empty() ? base : base + u"\\" + k;
}

// A key exists if a section has exactly that path or any descendant does, so intermediate keys
// exist implicitly; the root always exists.
bool TRegistry::KeyExists(const String& key) {
    String path = Resolve(key);
    if (path.empty()) return true;
    TIniDocument doc = Store().Load();
    for (const auto& s : doc.SectionNames())
        if (SameText(s, path) || IsUnder(s, path)) return true;
    return false;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
    String path = Resolve(key);
    if (!KeyExists(key)) {
        // Write access is tested only on the bits of KEY_WRITE that KEY_READ lacks, so an object
        // built with KEY_READ alone cannot create.
        if (!canCreate || !(FAccess & KEY_WRITE & ~KEY_READ)) return false;
        TIniDocument doc = Store().Load();
        if (!doc.FindSection(path)) {
            // An empty section is a key without values.
            doc.WriteString(path, u"@", String());
            doc.DeleteKey(path, u"@");
            Store().Save(doc);
        }
    }
    // Opening through OpenKey always clears the read-only flag, even when nothing was created.
    FCurrentPath = path;
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
    if (!KeyExists(key)) return false;
    FCurrentPath = Resolve(key);
    FOpen = true;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    FOpen = false;
    FCurrentPath.clear();
}

// The previous open state is saved and restored, so creating a key never changes which key is
// current.
bool TRegistry::CreateKey(const String& key) {
    String saved = FCurrentPath;
    bool wasOpen = FOpen, ro = FReadOnly;
    bool ok = OpenKey(key, true);
    FCurrentPath = saved, FOpen = wasOpen, FReadOnly = ro;
    return ok;
}

bool TRegistry::DeleteKey(const String& key) {
    if (!(FAccess & KEY_WRITE & ~KEY_READ)) return false;
    String path = Resolve(key);
    // The root itself cannot be deleted.
    if (path.empty()) return false;
    TIniDocument doc = Store().Load();
    bool any = false;
    for (const auto& s : doc.SectionNames())
        if (SameText(s, path) || IsUnder(s, path)) any = doc.EraseSection(s) || any;
    if (any) Store().Save(doc);
    return any;
}

bool TRegistry::ValueExists(const String& name) {
    return GetDataType(name) != TRegDataType::rdUnknown;
}

TRegDataType TRegistry::GetDataType(const String& name) {
    String v;
    if (!Store().Load().ReadString(FCurrentPath, Escape(name, true), v) || v.size() < 2 || v[1] != u':')
        return TRegDataType::rdUnknown;
    // Values carry a type prefix: "s:" for strings, "d:" for integers; anything else reads as
    // unknown.
    return v[0] == u's'   ? TRegDataType::rdString
           : v[0] == u'd' ? TRegDataType::rdInteger
                          : TRegDataType::rdUnknown;
}

bool TRegistry::DeleteValue(const String& name) {
    if (FReadOnly || !(FAccess & KEY_WRITE & ~KEY_READ)) return false;
    TIniDocument doc = Store().Load();
    if (!doc.DeleteKey(FCurrentPath, Escape(name, true))) return false;
    // If the section no longer exists after the value is removed, an empty section is written back
    // so the key itself survives.
    if (!doc.FindSection(FCurrentPath))
        doc.WriteString(FCurrentPath, u"@", String()), doc.DeleteKey(FCurrentPath, u"@");
    Store().Save(doc);
    return true;
}

std::vector<String> TRegistry::GetKeyNames() {
    std::vector<String> r;
    for (const auto& s : Store().Load().SectionNames()) {
        if (!IsUnder(s, FCurrentPath)) continue;
        StringView rest = StringView(s).substr(FCurrentPath.empty() ? 0 : FCurrentPath.size() + 1);
        // Takes only the first path component below the current key; e.g. with "A" open, sections
        // "A\B\C" and "A\b" give the single name "B", since duplicates are matched
        // case-insensitively and the first spelling is kept.
        String child(rest.substr(0, rest.find(u'\\')));
        bool dup = false;
        for (const auto& n : r) dup = dup || SameText(n, child);
        if (!dup) r.push_back(child);
    }
    return r;
}

std::vector<String> TRegistry::GetValueNames() {
    std::vector<String> r;
    // Names are unescaped, so the stored "@" comes back as the empty default-value name.
    for (const auto& n : Store().Load().KeyNames(FCurrentPath)) r.push_back(Unescape(n, true));
    return r;
}

String TRegistry::ReadString(const String& name) {
    String v;
    if (!Store().Load().ReadString(FCurrentPath, Escape(name, true), v) || v.size() < 2 || v[0] != u's' ||
        v[1] != u':')
        throw ERegistryException(u"Invalid data type for '" + name + u"'");
    // Everything after "s:" is unescaped, restoring blanks, control characters and "%".
    return Unescape(StringView(v).substr(2), false);
}

int TRegistry::ReadInteger(const String& name) {
    String v;
    int r;
    // A "d:" value whose text is not a valid int also raises the type exception.
    if (!Store().Load().ReadString(FCurrentPath, Escape(name, true), v) || v.size() < 2 || v[0] != u'd' ||
        v[1] != u':' || !TryStrToInt(StringView(v).substr(2), r))
        throw ERegistryException(u"Invalid data type for '" + name + u"'");
    return r;
}

void TRegistry::WriteString(const String& name, const String& value) {
    // Requires an open key that was not opened read-only, plus the write bits of the access mask.
    if (!FOpen || FReadOnly || !(FAccess & KEY_WRITE & ~KEY_READ))
        throw ERegistryException(u"Failed to set data for '" + name + u"'");
    TIniDocument doc = Store().Load();
    doc.WriteString(FCurrentPath, Escape(name, true), u"s:" + Escape(value, false));
    Store().Save(doc);
}

void TRegistry::WriteInteger(const String& name, int value) {
    if (!FOpen || FReadOnly || !(FAccess & KEY_WRITE & ~KEY_READ))
        throw ERegistryException(u"Failed to set data for '" + name + u"'");
    TIniDocument doc = Store().Load();
    doc.WriteString(FCurrentPath, Escape(name, true), u"d:" + IntToStr(value));
    Store().Save(doc);
}

// --- TRegistryIniFile --------------------------------------------------------------------------

TRegistryIniFile::TRegistryIniFile(const String& fileName, unsigned access, TRegRoot root)
    : TCustomIniFile(fileName), FReg(std::make_unique<TRegistry>(access)) {
    // The file name is used as the key path; stripping leading and trailing backslashes lets
    // SectionPath always make it absolute.
    FReg->SetRootKey(root);
    FKey = fileName;
    while (!FKey.empty() && FKey[0] == u'\\') FKey.erase(0, 1);
    while (!FKey.empty() && FKey.back() == u'\\') FKey.pop_back();
}

TRegistryIniFile::~TRegistryIniFile() = default;

String TRegistryIniFile::SectionPath(const String& section) const {
    // E.g. FKey "Software\App" and section "Opts" give "\Software\App\Opts"; "" or "#ROOT" gives
    // "\Software\App".
    return u"\\" + (section.empty() || section == u"#ROOT" ? FKey : FKey + u"\\" + section);
}

String TRegistryIniFile::ReadString(const String& section, const String& ident, const String& def) {
    // Opening read-only means a read creates nothing; a missing key or value returns def. Integer
    // values come back as decimal text.
    if (!FReg->OpenKeyReadOnly(SectionPath(section))) return def;
    String r = FReg->GetDataType(ident) == TRegDataType::rdString    ? FReg->ReadString(ident)
               : FReg->GetDataType(ident) == TRegDataType::rdInteger ? IntToStr(FReg->ReadInteger(ident))
                                                                     : def;
    // Each call opens and closes its own key, so no open state is carried between calls.
    FReg->CloseKey();
    return r;
}

void TRegistryIniFile::WriteString(const String& section, const String& ident, const String& value) {
    // Opening with canCreate builds the section on first write; without write access this raises
    // instead.
    if (!FReg->OpenKey(SectionPath(section), true))
        throw ERegistryException(u"Failed to set data for '" + ident + u"'");
    FReg->WriteString(ident, value);
    FReg->CloseKey();
}

int TRegistryIniFile::ReadInteger(const String& section, const String& ident, int def) {
    if (!FReg->OpenKeyReadOnly(SectionPath(section))) return def;
    int r = def;
    // A string value is converted with StrToIntDef, so non-numeric text gives def.
    if (FReg->GetDataType(ident) == TRegDataType::rdInteger)
        r = FReg->ReadInteger(ident);
    else if (FReg->GetDataType(ident) == TRegDataType::rdString)
        r = StrToIntDef(FReg->ReadString(ident), def);
    FReg->CloseKey();
    return r;
}

void TRegistryIniFile::WriteInteger(const String& section, const String& ident, int value) {
    if (!FReg->OpenKey(SectionPath(section), true))
        throw ERegistryException(u"Failed to set data for '" + ident + u"'");
    FReg->WriteInteger(ident, value);
    FReg->CloseKey();
}

std::vector<String> TRegistryIniFile::SectionKeys(const String& section) {
    if (!FReg->OpenKeyReadOnly(SectionPath(section))) return {};
    auto r = FReg->GetValueNames();
    FReg->CloseKey();
    return r;
}

std::vector<String> TRegistryIniFile::SectionNames() {
    // Sections are the immediate subkeys of the base key.
    if (!FReg->OpenKeyReadOnly(SectionPath(String()))) return {};
    auto r = FReg->GetKeyNames();
    FReg->CloseKey();
    return r;
}

void TRegistryIniFile::EraseSection(const String& section) {
    // Deletes the subkey and all its descendants; a missing key is ignored.
    FReg->DeleteKey(SectionPath(section));
}

void TRegistryIniFile::DeleteKey(const String& section, const String& ident) {
    // canCreate is false, so deleting from a missing section does nothing.
    if (!FReg->OpenKey(SectionPath(section), false)) return;
    FReg->DeleteValue(ident);
    FReg->CloseKey();
}

} // namespace zrk
