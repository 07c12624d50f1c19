// SPDX-License-Identifier: MIT
// The ini control's XML store: any file either loads or raises the library's exception with
// the file set aside; either way the control then writes, saves and reads back every name.
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/StringList.h"
#include "platform/core/Unicode.h"
#include "platform/system/Paths.h"
#include "services/ZRKIniCtrl.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {
using namespace zrk;
namespace fs = std::filesystem;

// A folder of this process, removed again at exit.
const fs::path& Dir() {
    static const struct TDir {
        fs::path Path = fs::temp_directory_path() / ("zrk-inixml-fuzz-" + std::to_string(getpid()));
        ~TDir() {
            std::error_code ec;
            fs::remove_all(Path, ec);
        }
    } dir;
    return dir.Path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    const String file = U((Dir() / "store.xml").string());
    WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size), 0600);

    TZRKIniCtrl ini(nullptr);
    ini.SetXmlFile(file);
    bool loaded = true;
    try {
        ini.SetTarget(TZRKIniTarget::itXml);
    } catch (const Exception&) {
        loaded = false;
        // Kept aside, never lost.
        if (FileExists(file) || !FileExists(file + u".unreadable")) std::abort();
    }
    TStringList sections;
    ini.ReadSections(sections);
    // A name the input chose, one no element name can hold as it is, and one outside the
    // document's encoding.
    const String picked =
        size ? Utf8ToString(std::string(reinterpret_cast<const char*>(data), size % 13)) : String(u"s");
    const String names[] = {picked, u"a b<&>", u"Gr\u00f6\u00dfe \u2603", u""};
    try {
        for (const String& n : names)
            ini.WriteString(u"S" + n, n, u"v"); // a blank section means the last one
        ini.Save();
    } catch (const Exception&) {
        // A loaded document may name an encoding the writer refuses names in; only a fresh
        // control must always save.
        if (!loaded) std::abort();
        return 0;
    }
    TZRKIniCtrl back(nullptr);
    back.SetXmlFile(file);
    back.SetTarget(TZRKIniTarget::itXml);
    for (const String& n : names)
        if (back.ReadString(u"S" + n, n, u"-") != u"v") std::abort();
    return 0;
}
