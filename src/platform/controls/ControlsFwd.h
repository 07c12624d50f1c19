// SPDX-License-Identifier: MIT
// Declarations of the window runtime for headers that only pass its classes around: the
// runtime's classes and seams, the message types and handle aliases, and the graphics
// handles the control headers mention.  A header that needs a class's members includes the
// class's own header.
#pragma once

#include "platform/core/Types.h"
#include "platform/graphics/GraphicsFwd.h"

#include <cstdint>

namespace zrk {

// ---- messages ----
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = std::uintptr_t; // 0 = no window; handles are never reused within a process

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
struct TMsg;

// ---- the runtime ----
class TApplication;
class TBackend;
class TClipboard;
class TClock;
class TInputManager;
class TPaintCycle;
class TScreen;
class TTimer;
struct TCreateParams;

// ---- the control bases ----
class TControl;
class TWinControl;
class TGraphicControl;
class TCustomControl;
class TCustomForm;
class TForm;

// ---- seams the widgets plug into ----
class TActivationObserver;
class TContextMenu;
class THintHandler;
class TInputFilter;
class TMouseMoveObserver;

// Graphics classes and handles come from GraphicsFwd.h.

} // namespace zrk
