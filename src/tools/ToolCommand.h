// SPDX-License-Identifier: MIT
// zrktool's subcommands.  An area adds a command by defining its Run function in its own
// file here and adding one line to the table in main.cpp.
#pragma once

#include <string>
#include <vector>

namespace zrk::tool {

struct ToolCommand {
    const char* Name;
    const char* Help;                                 // one line per usage, without the "zrktool " prefix
    int (*Run)(const std::vector<std::string>& args); // args after the command name
};

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1; // bad input, I/O error
inline constexpr int ExitUsage = 2;

int RunFormCommand(const std::vector<std::string>& args);
int RunIniCommand(const std::vector<std::string>& args);

} // namespace zrk::tool
