// SPDX-License-Identifier: MIT
// Drawing on a window outside a paint pass, and asking for repaints.  GetDC and
// GetWindowDC hand out a DC onto the window's place in its form's back buffer (client
// area, or the whole window with its origin at the top-left corner), clipped to the
// visible part and, under WS_CLIPCHILDREN, without the windowed children.  ReleaseDC finds
// out what the drawing changed; only that box is presented, at the next presentation, and
// no paint pass runs for it.  While a control is being printed (PaintTo, WM_PRINT) its
// window DCs draw into the print DC instead.  A handle of 0 (or one without a form) gives
// a screen DC for measuring.
#pragma once

#include "platform/controls/ControlTypes.h"

namespace zrk {

enum : UINT {
    RDW_INVALIDATE = 0x0001,
    RDW_INTERNALPAINT = 0x0002,
    RDW_ERASE = 0x0004,
    RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010,
    RDW_NOERASE = 0x0020,
    RDW_NOCHILDREN = 0x0040,
    RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100,
    RDW_ERASENOW = 0x0200,
    RDW_FRAME = 0x0400,
    RDW_NOFRAME = 0x0800
};

// WM_PRINT and WM_PRINTCLIENT options (LParam).
enum : UINT {
    PRF_CHECKVISIBLE = 0x0001,
    PRF_NONCLIENT = 0x0002,
    PRF_CLIENT = 0x0004,
    PRF_ERASEBKGND = 0x0008,
    PRF_CHILDREN = 0x0010,
    PRF_OWNED = 0x0020
};

HDC GetDC(HWND wnd);
HDC GetWindowDC(HWND wnd);
// Safe for any DC; answers 1 when the DC was released.
int ReleaseDC(HWND wnd, HDC dc);

// Paints now whatever of the window (and the windows inside it) is invalid.
bool UpdateWindow(HWND wnd);
// `update` or `region` in client coordinates (both null: the client area, or the whole
// window with RDW_FRAME).  Children take part with RDW_ALLCHILDREN, stay out with
// RDW_NOCHILDREN, and otherwise unless the window has WS_CLIPCHILDREN.  WM_ERASEBKGND only
// with RDW_ERASE; the painting happens before the return with RDW_UPDATENOW or
// RDW_ERASENOW, else in the next pass.  False for a dead handle.
bool RedrawWindow(HWND wnd, const TRect* update, HRGN region, UINT flags);

} // namespace zrk
