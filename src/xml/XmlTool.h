// SPDX-License-Identifier: MIT
// The "xml" command of the project's tool: check, dump, format and convert documents.
#pragma once

#include <string>
#include <vector>

namespace zrk {

// args are the words after "xml" (a leading "xml" is skipped too).  Returns the exit code;
// errors go to stderr.
int RunXmlTool(const std::vector<std::string>& args);

} // namespace zrk
