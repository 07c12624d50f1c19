// SPDX-License-Identifier: MIT
// zrktool: the project's command-line tool.
#include "appearance/StyleTool.h"
#include "images/ContainerTool.h"
#include "images/PngTool.h"
#include "tools/ToolCommand.h"
#include "xml/XmlTool.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace zrk::tool {
namespace {

// This is declared ahead of the table because Commands needs its address, while its body prints
// Commands and so must come after it.
int RunAbout(const std::vector<std::string>& args);
int RunPngCommand(const std::vector<std::string>& args) {
    return RunPngTool(args);
}
int RunContainerCommand(const std::vector<std::string>& args) {
    return RunContainerTool(args);
}
int RunXmlCommand(const std::vector<std::string>& args) {
    return RunXmlTool(args);
}
int RunStyleCommand(const std::vector<std::string>& args) {
    return RunStyleTool(args);
}

// main takes the first entry whose Name matches exactly, so names must be unique. The order here
// is also the order PrintCommands lists them in.
const ToolCommand Commands[] = {
    {"about", "about", &RunAbout},
    {"container",
     "container list FILE\ncontainer extract FILE INDEX OUT.bmp\ncontainer pack OUT FILE... [--compress]",
     &RunContainerCommand},
    {"form", "form check FILE\nform bin2text IN OUT\nform text2bin IN OUT", &RunFormCommand},
    {"ini",
     "ini sections FILE\nini keys FILE SECTION\nini get FILE SECTION IDENT\nini set FILE SECTION IDENT "
     "VALUE\n"
     "ini delete FILE SECTION [IDENT]",
     &RunIniCommand},
    {"png",
     "png info FILE\npng decode IN.png OUT.pam\n"
     "png encode IN.pam OUT.png [--level N] [--filters none,sub,up,average,paeth] [--interlace]\n"
     "png resave IN OUT",
     &RunPngCommand},
    {"style", "style check FILE", &RunStyleCommand},
    {"xml",
     "xml check FILE\nxml dump FILE\nxml format FILE [--compact]\nxml text2bin IN OUT\nxml bin2text IN OUT",
     &RunXmlCommand},
};

void PrintCommands(std::FILE* out) {
    std::fputs("commands:\n", out);
    for (const ToolCommand& c : Commands) {
        // One usage per line of Help.
        for (const char* line = c.Help; *line;) {
            const char* end = std::strchr(line, '\n');
            int len = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
            // %.*s prints just len characters of the line in place, without copying it out.
            std::fprintf(out, "  zrktool %.*s\n", len, line);
            line += len + (end ? 1 : 0);
        }
    }
}

int RunAbout(const std::vector<std::string>&) {
    std::puts("zrktool - tools for the ZRK control family: checks and converts stored forms\n"
              "(text and binary component streams), image containers, PNG pictures, style files and XML\n"
              "documents, and reads and writes ini files.");
    PrintCommands(stdout);
    return ExitOk;
}

} // namespace
} // namespace zrk::tool

int main(int argc, char** argv) {
    using namespace zrk::tool;
    // With no command word, the list goes to stderr and the exit code marks a usage error.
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
