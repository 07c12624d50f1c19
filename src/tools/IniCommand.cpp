// SPDX-License-Identifier: MIT
// zrktool ini sections | keys | get | set | delete, on the library's ini-file store.
//
// Names and values the store could not read back as given (or that other ini readers, such
// as Python's configparser, would read differently) are refused with a message rather than
// written: line breaks, a "=" or ":" inside a key name, a key name that starts like a comment
// or a section header, and blanks at either end of a name or a value.
//
// Files written here read the same in configparser (RawConfigParser, strict off, names kept)
// and the reverse, except where the two readers differ by design:
//  - of duplicate keys the first wins here, the last there; section names ignore case here;
//  - only "=" separates a key here ("k: v" is no entry) and only ";" starts a comment
//    ("# a=b" is the key "# a");
//  - an indented continuation line is not part of the previous value here (the value is its
//    first line; a continuation holding "=" is a key of its own);
//  - [DEFAULT] is an ordinary section here, not defaults for the other sections;
//  - a file in an 8-bit code page is read here; configparser must be told its encoding.
#include "tools/ToolCommand.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Unicode.h"
#include "platform/system/IniFile.h"
#include "platform/system/Paths.h"

#include <cstdio>

namespace zrk::tool {

namespace {

int Usage() {
    std::fputs("usage: zrktool ini sections FILE\n"
               "       zrktool ini keys FILE SECTION\n"
               "       zrktool ini get FILE SECTION IDENT\n"
               "       zrktool ini set FILE SECTION IDENT VALUE\n"
               "       zrktool ini delete FILE SECTION [IDENT]\n",
               stderr);
    return ExitUsage;
}

int Fail(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "zrktool: %s: %s\n", file.c_str(), message.c_str());
    return ExitFailure;
}

// Python's str.strip() also removes the information separators U+001C..U+001F.
bool IsEdgeBlank(char16_t c) {
    return IsWhiteSpace(c) || (c >= 0x1C && c <= 0x1F);
}

// An empty text if `text` is acceptable as `what`, else the reason it is not.
std::string Refusal(const char* what, const String& text, bool allowEmpty) {
    std::string w(what);
    if (text.empty()) return allowEmpty ? std::string() : w + " is empty";
    for (char16_t c : text)
        if (c == u'\r' || c == u'\n') return w + " holds a line break; ini entries are one line";
    if (IsEdgeBlank(text.front()) || IsEdgeBlank(text.back()))
        return w + " starts or ends with a blank, which ini readers drop";
    return std::string();
}

std::string KeyRefusal(const String& ident) {
    std::string r = Refusal("key name", ident, false);
    if (!r.empty()) return r;
    if (ident.find_first_of(u"=:") != String::npos)
        return "key name holds \"=\" or \":\", which end a key name";
    if (ident.front() == u';' || ident.front() == u'#' || ident.front() == u'[')
        return "key name starts with \";\", \"#\" or \"[\", which begin a comment or a section header";
    return std::string();
}

void PrintLines(const std::vector<String>& lines) {
    for (const String& s : lines) std::printf("%s\n", ToUtf8(s).c_str());
}

// Arguments after "ini": the subcommand, the file, then its own words.
int Run(const std::vector<std::string>& args) {
    const std::string& sub = args[0];
    size_t n = args.size();
    bool known = (sub == "sections" && n == 2) || (sub == "keys" && n == 3) || (sub == "get" && n == 4) ||
                 (sub == "set" && n == 5) || (sub == "delete" && (n == 3 || n == 4));
    if (!known) return Usage();
    const std::string& file = args[1];
    String name = U(file);
    if (sub != "set" && !FileExists(name)) return Fail(file, "no such file");
    TIniFile ini(name);
    if (sub == "sections") {
        PrintLines(ini.SectionNames());
        return ExitOk;
    }
    String section = U(args[2]);
    std::string sectionText = "[" + args[2] + "]";
    if (n == 3) { // keys, or delete of a whole section
        if (!ini.SectionExists(section)) return Fail(file, "no section " + sectionText);
        if (sub == "keys")
            PrintLines(ini.SectionKeys(section));
        else
            ini.EraseSection(section);
        return ExitOk;
    }
    String ident = U(args[3]);
    if (sub == "set") {
        String value = U(args[4]);
        std::string why = Refusal("section name", section, false);
        if (why.empty()) why = KeyRefusal(ident);
        if (why.empty()) why = Refusal("value", value, true);
        if (!why.empty()) {
            std::fprintf(stderr, "zrktool: %s\n", why.c_str());
            return ExitUsage;
        }
        ini.WriteString(section, ident, value);
        return ExitOk;
    }
    if (!ini.ValueExists(section, ident))
        return Fail(file, "no key '" + args[3] + "' in section " + sectionText);
    if (sub == "delete")
        ini.DeleteKey(section, ident);
    else
        std::printf("%s\n", ToUtf8(ini.ReadString(section, ident, String())).c_str());
    return ExitOk;
}

} // namespace

int RunIniCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    try {
        return Run(args);
    } catch (const Exception& e) {
        return Fail(args.size() > 1 ? args[1] : std::string(), ToUtf8(e.Message()));
    }
}

} // namespace zrk::tool
