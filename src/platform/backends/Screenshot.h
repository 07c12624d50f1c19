// SPDX-License-Identifier: MIT
// Pictures of controls and of the screen as 32-bit bitmaps, and their files.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/graphics/GraphicsFwd.h"

namespace zrk {

// Paints a control (windowed or not, non-client area included) synchronously into a new
// 32-bit bitmap of its size.  The caller deletes it with DeleteObject.
HBITMAP CaptureControl(TControl* control);
// The visible screen inside `screenRect`: every shown top-level window painted and stacked
// in order over the desktop colour.  Pending paint passes run first.
HBITMAP CaptureScreen(const TRect& screenRect);
// The client area of a form as it appears on the screen (windows above it included).
HBITMAP CaptureFormClient(TCustomForm* form);
// Writes .png files as PNG, anything else as BMP.  Raises EFCreateError on failure.
void SaveImage(HBITMAP bmp, const String& fileName);

} // namespace zrk
