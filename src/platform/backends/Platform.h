// SPDX-License-Identifier: MIT
// Start-up of a program on the library: picks the backend (ZRK_BACKEND=sdl|headless; SDL
// when DISPLAY or WAYLAND_DISPLAY is set, headless otherwise), installs the virtual clock
// for headless runs, and arms ZRK_SCRIPT (run against the main form) and ZRK_SCREENSHOT
// (the main form's client area, written when the loop ends).
#pragma once

#include "platform/core/Types.h"

namespace zrk {

class TBackend;
class THeadlessBackend;
class TScriptRunner;

// Raises EScriptError when the script cannot be read or parsed.
void InitPlatform();
// Releases the backend; answers the process exit code (2 after a script error).
int DonePlatform();
bool PlatformHeadless() noexcept;
THeadlessBackend* HeadlessBackendInstance() noexcept;
TScriptRunner* ActiveScript() noexcept;

} // namespace zrk
