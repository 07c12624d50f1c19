// SPDX-License-Identifier: MIT
// The paint cycle.  Each top-level window keeps a back buffer and one invalid region in its
// client coordinates.  A pass walks the windowed controls from the back: non-client area,
// WM_ERASEBKGND, then WM_PAINT clipped to the part of the region the control owns (minus
// its windowed children under WS_CLIPCHILDREN); windowless children are painted by their
// parent.  Invalidations raised during a pass are kept for the next one.  The finished
// buffer is handed to the backend in one piece (double buffering).
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/GraphicsFwd.h"

namespace zrk {

class TPaintCycle {
public:
    // `r` in the control's client coordinates; `erase` asks for WM_ERASEBKGND before WM_PAINT.
    static void Invalidate(TWinControl* control, const TRect& r, bool erase = true);
    // `rgn` in the client coordinates of the top level `top`.
    static void AddInvalid(TWinControl* top, HRGN rgn, bool erase);
    // Client and non-client area.
    static void InvalidateWindow(TWinControl* control);
    static bool HasInvalid(TWinControl* top);
    // Paints whatever is invalid in the top-level window of `control`; answers true when a
    // pass ran.
    static bool Update(TWinControl* control);
    // Paints every top-level window with an invalid region.
    static bool UpdateAll();
    static bool Painting() noexcept;
    // The back buffer of a top-level window (nullptr before its first pass).
    static HBITMAP BackBuffer(TWinControl* top);
    // The bounding box of the invalid region (client coordinates of the top level).
    static TRect InvalidBox(TWinControl* top);
    static void TopLevelDestroyed(TWinControl* top) noexcept;

    // A DC covering the whole window of a control, origin at its top-left corner, clipped
    // to its visible part of the back buffer.  Release with DeleteDC.
    static HDC GetWindowDC(TWinControl* control);
    static HDC GetClientDC(TWinControl* control);

    static void EraseBackground(TWinControl* control, HDC dc);
    // Paints the parent of `control` (background and content) into `dc`, shifted so that the
    // parent appears under the control.
    static void DrawParentBackground(TControl* control, HDC dc);
    static void DefaultNonClientPaint(TWinControl* control, HDC windowDC = nullptr);

    // ---- drawing outside a pass ----
    // Paints now the invalid part of `area` (client coordinates of `control`).
    static bool UpdateArea(TWinControl* control, const TRect& area);
    // Pixels drawn outside a pass (top client coordinates) reach the screen with the next
    // presentation; PresentPending hands them over now and answers whether there were any.
    static void AddPending(TWinControl* top, const TRect& box);
    static TRect PendingBox(TWinControl* top);
    static bool PresentPending();
    // The top-level window a control paints in, or nullptr.
    static TWinControl* TopLevel(TControl* control);
    // Rectangles of a windowed control in the client coordinates of its top level.
    static TRect WindowRectOnTop(TWinControl* control);
    static TRect ClientRectOnTop(TWinControl* control);
    static TRect VisibleRectOnTop(TWinControl* control);
    // While redirected, the window DCs of `control` draw into `target` (printing); the
    // target's origin stands for the window's top-left corner.
    static void BeginRedirect(TWinControl* control, HDC target);
    static void EndRedirect(TWinControl* control) noexcept;
    static bool Redirected(TWinControl* control);

    // Paint counters, for tests and benchmarks.
    static int PassCount() noexcept;
};

} // namespace zrk
