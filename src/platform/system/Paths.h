// SPDX-License-Identifier: MIT
// Paths and files: the program's own location, per-user directories and path helpers that
// accept both "\" and "/" (stored paths use "\") and always produce "/".
#pragma once

#include "platform/core/Types.h"

namespace zrk {

String ParamStr0();    // full path of the running program
String ExeDirectory(); // its directory, with a trailing "/"
String ExeFileName();  // its file name without directory

// Per-user directories.  Each can be redirected for tests (an empty value restores the
// default) and is created 0700 on first use.
String UserConfigDir();  // $XDG_CONFIG_HOME/zrk or ~/.config/zrk, with a trailing "/"
String UserRuntimeDir(); // $XDG_RUNTIME_DIR/zrk-<uid> or /tmp/zrk-<uid>, trailing "/"
void SetUserConfigDir(const String& dir);
void SetUserRuntimeDir(const String& dir);
// Creates the directory and its parents with mode 0700; false on failure.
bool ForceDirectories(const String& dir, unsigned mode = 0700);

String NormalizePath(StringView path); // "\" -> "/"
String ExtractFileName(StringView path);
String ExtractFilePath(StringView path); // directory with its trailing separator
String ExtractFileExt(StringView path);  // ".ini"; "" when none
String ChangeFileExt(StringView path, StringView ext);
String IncludeTrailingPathDelimiter(StringView path);
String ExcludeTrailingPathDelimiter(StringView path);

bool FileExists(const String& path);
bool DirectoryExists(const String& path);
Int64 FileSize(const String& path); // -1 when missing
bool DeleteFile(const String& path);
bool RenameFile(const String& from, const String& to);

// The login name from the user database, "(Unknown)" on failure.
String UserName();

} // namespace zrk
