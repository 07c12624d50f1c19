// SPDX-License-Identifier: MIT
#include "platform/system/Paths.h"

#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zrk {

namespace {
// Guards both directory overrides, and stays held while the chosen directory is created, so a
// concurrent Set call cannot change the value between reading and creating it.
std::mutex gDirsLock;
// Overrides set by SetUserConfigDir and SetUserRuntimeDir, stored with a trailing "/"; an empty
// value means the environment-based default is computed on each call.
String gConfigDir, gRuntimeDir;

// Accepts only an absolute value (first char "/"); an unset, empty or relative variable gives an
// empty string, so callers fall back to their default.
String EnvDir(const char* name) {
    const char* v = std::getenv(name);
    return v && *v == '/' ? U(v) : String();
}

// Tries $HOME first, then the user database entry for the real uid, and finally "/tmp", so a
// non-empty path is always returned.
String HomeDir() {
    if (String h = EnvDir("HOME"); !h.empty()) return h;
    // Scratch space for the strings getpwuid_r fills in; if it is too small the call fails and the
    // "/tmp" fallback is used.
    std::vector<char> buf(16384);
    passwd pw{}, *res = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_dir)
        return U(res->pw_dir);
    return u"/tmp";
}

bool IsDelim(char16_t c) {
    return c == u'/' || c == u'\\';
}

// Scans backwards and returns the index of the last "/" or "\", or npos when the path has neither.
size_t LastDelim(StringView p) {
    for (size_t i = p.size(); i-- > 0;)
        if (IsDelim(p[i])) return i;
    return StringView::npos;
}
} // namespace

String ParamStr0() {
    char buf[PATH_MAX];
    // readlink does not NUL-terminate, so the returned length n is used to build the string; any
    // failure gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? Utf8ToString(std::string_view(buf, size_t(n))) : String();
}

String ExeDirectory() {
    return ExtractFilePath(ParamStr0());
}
String ExeFileName() {
    return ExtractFileName(ParamStr0());
}

// Without an override, XDG_CONFIG_HOME wins, else the home directory; e.g. HOME=/home/a and no XDG
// variable gives "/home/a/.config/zrk/". The path is returned even if creating it fails.
String UserConfigDir() {
    std::lock_guard g(gDirsLock);
    String d = gConfigDir;
    if (d.empty()) {
        String base = EnvDir("XDG_CONFIG_HOME");
        if (base.empty()) base = IncludeTrailingPathDelimiter(HomeDir()) + u".config";
        d = IncludeTrailingPathDelimiter(base) + u"zrk/";
    }
    ForceDirectories(d);
    return d;
}

String UserRuntimeDir() {
    std::lock_guard g(gDirsLock);
    String d = gRuntimeDir;
    if (d.empty()) {
        String base = EnvDir("XDG_RUNTIME_DIR");
        if (base.empty()) base = u"/tmp";
        // E.g. uid 1000 with no XDG_RUNTIME_DIR gives "/tmp/zrk-1000/".
        d = IncludeTrailingPathDelimiter(base) + u"zrk-" + U(std::to_string(getuid())) + u"/";
    }
    ForceDirectories(d);
    return d;
}

void SetUserConfigDir(const String& dir) {
    std::lock_guard g(gDirsLock);
    // An empty dir clears the override; otherwise backslashes become "/" and a trailing "/" is
    // added.
    gConfigDir = dir.empty() ? dir : IncludeTrailingPathDelimiter(dir);
}

void SetUserRuntimeDir(const String& dir) {
    std::lock_guard g(gDirsLock);
    gRuntimeDir = dir.empty() ? dir : IncludeTrailingPathDelimiter(dir);
}

// Recursive: trailing slashes are dropped (a lone "/" is kept), an existing path succeeds only if
// it is a directory, and otherwise the parent before the last "/" is created first; e.g. "/a/b/"
// with /a missing makes /a, then /a/b, each with mode.
bool ForceDirectories(const String& dir, unsigned mode) {
    std::string p = PathToNative(NormalizePath(dir));
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) return false;
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = p.rfind('/');
    if (slash != std::string::npos && slash > 0 && !ForceDirectories(Utf8ToString(p.substr(0, slash)), mode))
        return false;
    // EEXIST is accepted because another process may create the same directory between stat and
    // mkdir.
    return ::mkdir(p.c_str(), mode) == 0 || errno == EEXIST;
}

String NormalizePath(StringView path) {
    String r(path);
    for (auto& c : r)
        if (c == u'\\') c = u'/';
    return r;
}

String ExtractFileName(StringView path) {
    size_t i = LastDelim(path);
    return String(i == StringView::npos ? path : path.substr(i + 1));
}

String ExtractFilePath(StringView path) {
    size_t i = LastDelim(path);
    return i == StringView::npos ? String() : NormalizePath(path.substr(0, i + 1));
}

// Stops at the first delimiter going backwards, so a dot in a directory name is ignored:
// "d.x/file" gives "", while "a/b.tar.gz" gives ".gz".
String ExtractFileExt(StringView path) {
    for (size_t i = path.size(); i-- > 0;) {
        if (IsDelim(path[i])) break;
        if (path[i] == u'.') return String(path.substr(i));
    }
    return String();
}

// Replaces only the last extension, or appends when there is none: "a/b.txt" with ".ini" gives
// "a/b.ini", "a/b" gives "a/b.ini".
String ChangeFileExt(StringView path, StringView ext) {
    String e = ExtractFileExt(path);
    return String(path.substr(0, path.size() - e.size())) + String(ext);
}

String IncludeTrailingPathDelimiter(StringView path) {
    String r = NormalizePath(path);
    // An empty path becomes "/" here, because the empty check also appends the delimiter.
    if (r.empty() || r.back() != u'/') r += u'/';
    return r;
}

String ExcludeTrailingPathDelimiter(StringView path) {
    String r = NormalizePath(path);
    while (r.size() > 1 && r.back() == u'/') r.pop_back();
    return r;
}

bool FileExists(const String& path) {
    struct stat st;
    // False for directories as well as for missing paths.
    return ::stat(PathToNative(NormalizePath(path)).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& path) {
    struct stat st;
    return ::stat(PathToNative(NormalizePath(path)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Int64 FileSize(const String& path) {
    struct stat st;
    // A directory also yields its stat size here; only a failed stat gives -1.
    return ::stat(PathToNative(NormalizePath(path)).c_str(), &st) == 0 ? Int64(st.st_size) : -1;
}

bool DeleteFile(const String& path) {
    return ::unlink(PathToNative(NormalizePath(path)).c_str()) == 0;
}

bool RenameFile(const String& from, const String& to) {
    return ::rename(PathToNative(NormalizePath(from)).c_str(), PathToNative(NormalizePath(to)).c_str()) == 0;
}

// Same user database lookup as HomeDir, but keyed for the login name.
String UserName() {
    std::vector<char> buf(16384);
    passwd pw{}, *res = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_name)
        return U(res->pw_name);
    return u"(Unknown)";
}

} // namespace zrk
