// SPDX-License-Identifier: MIT
// The "container" commands of zrktool.  args are the words after "container" (a leading
// "container" is also accepted): list FILE | extract FILE INDEX OUT.bmp |
// pack OUT FILE... [--compress].  pack makes a bitmap list of the given bitmap files, each
// item described by its file name.  Returns the exit code; errors go to stderr.
#pragma once

#include <string>
#include <vector>

namespace zrk {

int RunContainerTool(const std::vector<std::string>& args);

} // namespace zrk
