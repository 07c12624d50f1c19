// SPDX-License-Identifier: MIT
// The "png" commands of zrktool.  args are the words after "png" (a leading "png" is also
// accepted): info FILE | decode IN.png OUT.pam | encode IN.pam OUT.png [--level N]
// [--filters none,sub,up,average,paeth] [--interlace] | resave IN OUT.
// Returns the exit code; errors go to stderr.
#pragma once

#include <string>
#include <vector>

namespace zrk {

int RunPngTool(const std::vector<std::string>& args);

} // namespace zrk
