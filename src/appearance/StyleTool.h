// SPDX-License-Identifier: MIT
// The "style" command of the project's tool: `style check FILE` lists each problem of a
// style file as "FILE:LINE: message" and fails when there is one.
#pragma once

#include <string>
#include <vector>

namespace zrk {

// args are the words after "style".  Returns the exit code: 0 clean, 1 problems or an
// unreadable file, 2 bad usage.
int RunStyleTool(const std::vector<std::string>& args);

} // namespace zrk
