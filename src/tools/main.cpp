// SPDX-License-Identifier: MIT
// zrktool: the project's command-line tool.
#include "tools/ToolCommand.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace zrk::tool {
namespace {

int RunAbout(const std::vector<std::string>& args);

const ToolCommand Commands[] = {
    {"about", "about", &RunAbout},
    {"form", "form check FILE\nform bin2text IN OUT\nform text2bin IN OUT", &RunFormCommand},
};

void PrintCommands(std::FILE* out) {
    std::fputs("commands:\n", out);
    for (const ToolCommand& c : Commands) {
        // One usage per line of Help.
        for (const char* line = c.Help; *line;) {
            const char* end = std::strchr(line, '\n');
            int len = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
            std::fprintf(out, "  zrktool %.*s\n", len, line);
            line += len + (end ? 1 : 0);
        }
    }
}

int RunAbout(const std::vector<std::string>&) {
    std::puts("zrktool - tools for the ZRK control family: checks and converts stored forms\n"
              "(text and binary component streams).");
    PrintCommands(stdout);
    return ExitOk;
}

} // namespace
} // namespace zrk::tool

int main(int argc, char** argv) {
    using namespace zrk::tool;
    if (argc < 2) {
        PrintCommands(stderr);
        return ExitUsage;
    }
    for (const ToolCommand& c : Commands)
        if (std::strcmp(argv[1], c.Name) == 0) return c.Run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "zrktool: unknown command '%s'\n", argv[1]);
    PrintCommands(stderr);
    return ExitUsage;
}
