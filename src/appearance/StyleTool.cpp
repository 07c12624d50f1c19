// SPDX-License-Identifier: MIT
#include "appearance/StyleTool.h"

#include "appearance/StyleCheck.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <iostream>

namespace zrk {

int RunStyleTool(const std::vector<std::string>& args) {
    // Usage is exactly "check FILE". Anything else gives code 2.
    if (args.size() != 2 || args[0] != "check") {
        std::cerr << "usage: style check FILE\n";
        return 2;
    }
    const std::string& file = args[1];
    std::string bytes;
    try {
        bytes = ReadFileBytes(U(file));
    } catch (const Exception& e) {
        std::cerr << file << ": " << e.what() << '\n';
        return 1;
    }
    // The bytes are decoded first, so a byte-order mark or ANSI text is read before the check.
    std::vector<TZRKStyleIssue> issues = ZRKCheckStyleText(ZRKDecodeStyleBytes(bytes));
    for (const TZRKStyleIssue& i : issues)
        std::cerr << file << ':' << i.Line << ": " << ToUtf8(i.Message) << '\n';
    if (!issues.empty()) return 1;
    // The success line goes to stdout, while every issue goes to stderr.
    std::cout << file << ": ok\n";
    return 0;
}

} // namespace zrk
