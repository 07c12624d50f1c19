// SPDX-License-Identifier: MIT
// zrktool form check | bin2text | text2bin
#include "tools/ToolCommand.h"

#include "platform/classes/ValueStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zrk::tool {

namespace {

// Prints the form usage and returns ExitUsage (2), so a caller can tell a bad command line from a
// failed check or conversion (ExitFailure, 1).
int Usage() {
    std::fputs("usage: zrktool form check FILE\n"
               "       zrktool form bin2text IN OUT\n"
               "       zrktool form text2bin IN OUT\n"
               "OUT may be - for standard output.\n",
               stderr);
    return ExitUsage;
}

// Names the file the error came from; the library's message is a wide string and is converted to
// UTF-8 before printing.
int Fail(const std::string& file, const Exception& e) {
    std::fprintf(stderr, "zrktool: %s: %s\n", file.c_str(), ToUtf8(e.Message()).c_str());
    return ExitFailure;
}

// "-" is standard output.  Regular files are replaced atomically; anything else (a device,
// a pipe, a symbolic link) is written in place, so the rename never replaces it.
void WriteOutput(const std::string& path, const std::string& bytes) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            throw EWriteError(u"Stream write error");
        return;
    }
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing or unreadable path from throwing here: for a new
    // file, symlink_status reports it as not found, so both tests are false and the atomic write
    // is used.
    std::error_code ec;
    fs::path p(path);
    bool special =
        fs::is_symlink(fs::symlink_status(p, ec)) || (fs::exists(p, ec) && !fs::is_regular_file(p, ec));
    if (special)
        WriteFileBytes(U(path), bytes);
    else
        WriteFileAtomic(U(path), bytes);
}

} // namespace

int RunFormCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string& sub = args[0];
    // A wrong word count for a known subcommand falls through to Usage at the end.
    if (sub == "check" && args.size() == 2) {
        try {
            std::string bytes = ReadFileBytes(U(args[1]));
            CheckFormSyntax(bytes);
            std::printf("%s: ok (%s form)\n", args[1].c_str(), IsBinaryForm(bytes) ? "binary" : "text");
            return ExitOk;
        } catch (const Exception& e) {
            return Fail(args[1], e);
        }
    }
    if ((sub == "bin2text" || sub == "text2bin") && args.size() == 3) {
        bool toText = sub == "bin2text";
        std::string out;
        try {
            std::string bytes = ReadFileBytes(U(args[1]));
            // With bin2text on a text form, IsBinaryForm gives false, which differs from toText
            // (true), so the command fails with exit code 1 and writes nothing.
            if (IsBinaryForm(bytes) != toText)
                throw EReadError(toText ? u"not a binary form" : u"not a text form");
            out = toText ? FormBinaryToText(bytes) : FormTextToBinary(bytes);
        } catch (const Exception& e) {
            return Fail(args[1], e);
        }
        // A separate try names the output path in the error. Because it runs only after the
        // conversion succeeded, OUT is never touched when the input is bad.
        try {
            WriteOutput(args[2], out);
        } catch (const Exception& e) {
            return Fail(args[2], e);
        }
        return ExitOk;
    }
    return Usage();
}

} // namespace zrk::tool
