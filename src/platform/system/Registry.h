// SPDX-License-Identifier: MIT
// A registry substitute: a per-user tree of keys holding string and integer values, one
// file per root under the user's configuration directory (mode 0600, rewritten atomically).
// Key paths are separated by "\"; "/" is an ordinary character.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/system/IniFile.h"

#include <memory>
#include <vector>

namespace zrk {

enum class TRegRoot { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };

// Access rights.  Reads need KEY_READ, changes KEY_WRITE; KEY_ALL_ACCESS is both.
constexpr unsigned KEY_READ = 0x20019;
constexpr unsigned KEY_WRITE = 0x20006;
constexpr unsigned KEY_ALL_ACCESS = KEY_READ | KEY_WRITE;

enum class TRegDataType { rdUnknown, rdString, rdInteger };

class ERegistryException : public Exception {
    ZRK_CLASS(ERegistryException)
public:
    using Exception::Exception;
};

class TRegistryStore;

class TRegistry : public TObject {
    ZRK_CLASS(TRegistry)
public:
    explicit TRegistry(unsigned access = KEY_ALL_ACCESS);
    ~TRegistry() override;

    TRegRoot RootKey() const noexcept { return FRoot; }
    void SetRootKey(TRegRoot root);
    unsigned Access() const noexcept { return FAccess; }
    void SetAccess(unsigned access) noexcept { FAccess = access; }
    const String& CurrentPath() const noexcept { return FCurrentPath; }
    bool HasCurrentKey() const noexcept { return FOpen; }

    // A key starting with "\" is absolute; otherwise it is relative to the open key.
    // Opening without canCreate creates nothing; creating needs write access.
    bool OpenKey(const String& key, bool canCreate);
    bool OpenKeyReadOnly(const String& key);
    void CloseKey();
    bool CreateKey(const String& key);
    bool DeleteKey(const String& key);
    bool KeyExists(const String& key);
    bool ValueExists(const String& name);
    bool DeleteValue(const String& name);
    std::vector<String> GetKeyNames();
    std::vector<String> GetValueNames();
    TRegDataType GetDataType(const String& name);

    // Reading a missing value or one of another type raises ERegistryException
    // "Invalid data type for '%s'"; writing without write access raises
    // "Failed to set data for '%s'".
    String ReadString(const String& name);
    void WriteString(const String& name, const String& value);
    int ReadInteger(const String& name);
    void WriteInteger(const String& name, int value);

private:
    String Resolve(const String& key) const;
    TRegistryStore& Store();
    TRegRoot FRoot = TRegRoot::rpCurrentUser;
    unsigned FAccess;
    String FCurrentPath;
    bool FOpen = false;
    bool FReadOnly = false;
    std::unique_ptr<TRegistryStore> FStore;
};

// The ini view of a registry key: section = subkey, ident = value name; the section ""
// (written "#ROOT") is the key itself.  Nothing is created until something is written.
class TRegistryIniFile : public TCustomIniFile {
    ZRK_CLASS(TRegistryIniFile)
public:
    explicit TRegistryIniFile(const String& fileName, unsigned access = KEY_ALL_ACCESS,
                              TRegRoot root = TRegRoot::rpCurrentUser);
    ~TRegistryIniFile() override;
    TRegistry& RegIniFile() noexcept { return *FReg; }

    String ReadString(const String& section, const String& ident, const String& def) override;
    void WriteString(const String& section, const String& ident, const String& value) override;
    std::vector<String> SectionKeys(const String& section) override;
    std::vector<String> SectionNames() override;
    void EraseSection(const String& section) override;
    void DeleteKey(const String& section, const String& ident) override;
    void UpdateFile() override {}
    // Integers are kept as integer values, as the registry does.
    int ReadInteger(const String& section, const String& ident, int def);
    void WriteInteger(const String& section, const String& ident, int value);

private:
    String SectionPath(const String& section) const;
    std::unique_ptr<TRegistry> FReg;
    String FKey;
};

// Where the store files live; defaults to UserConfigDir() + "registry/".  For tests.
void SetRegistryDirectory(const String& dir);
String RegistryDirectory();

} // namespace zrk
