// SPDX-License-Identifier: MIT
// The theme mode every themable control carries, kept apart so that controls can name it
// without pulling in the application object.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

// ttmNone: the control draws its classic look; ttmPlatform: the style engine draws it;
// ttmNative: a custom application style would draw it (never active on this platform).
enum class TZRKThemeMode : Byte { ttmNone, ttmPlatform, ttmNative };

} // namespace zrk
