// SPDX-License-Identifier: MIT
#include "platform/backends/Screenshot.h"

#include "platform/controls/Caret.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/DcScope.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/ImageFile.h"

#include <vector>

namespace zrk {

namespace {

HBITMAP NewSurface(int w, int h) {
    HBITMAP b = CreateBitmap(std::max(1, w), std::max(1, h), 1, 32, nullptr);
    if (!b) throw EOutOfResources(u"Cannot create a screenshot surface");
    return b;
}

} // namespace

HBITMAP CaptureControl(TControl* control) {
    HBITMAP bmp = NewSurface(control->Width(), control->Height());
    HDC dc = CreateCompatibleDC(nullptr);
    {
        TSelectedObject surface(dc, bmp);
        control->PaintTo(dc, 0, 0);
    }
    DeleteDC(dc);
    return bmp;
}

HBITMAP CaptureScreen(const TRect& screenRect) {
    TPaintCycle::UpdateAll();
    HBITMAP bmp = NewSurface(screenRect.Width(), screenRect.Height());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    FillRect(dc, Rect(0, 0, screenRect.Width(), screenRect.Height()), GetSysColorBrush(COLOR_BACKGROUND));
    for (TWinControl* top : Screen().TopWindows()) {
        if (!top->Visible()) continue;
        HBITMAP back = TPaintCycle::BackBuffer(top);
        if (!back) continue;
        TPoint o = top->ClientOrigin();
        HDC src = CreateSurfaceDC(back);
        BitBlt(dc, o.X - screenRect.Left, o.Y - screenRect.Top, back->Width, back->Height, src, 0, 0,
               SRCCOPY);
        DeleteDC(src);
        // The caret is on the screen but not in the back buffer: it goes over the copy.
        DrawCaretOverlay(top, bmp->Row(0), bmp->Width, bmp->Height, bmp->TopDown ? bmp->Stride : -bmp->Stride,
                         {o.X - screenRect.Left, o.Y - screenRect.Top});
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

HBITMAP CaptureFormClient(TCustomForm* form) {
    TPoint o = form->ClientOrigin();
    TRect c = form->ClientRect();
    if (form->Visible()) return CaptureScreen(Bounds(o.X, o.Y, c.Width(), c.Height()));
    // A closed form is no longer on the screen (the final screenshot is taken after the main
    // form closed): paint it on its own, shifted so its client area lands at the origin.
    HBITMAP bmp = NewSurface(c.Width(), c.Height());
    HDC dc = CreateCompatibleDC(nullptr);
    {
        TSelectedObject surface(dc, bmp);
        form->PaintTo(dc, form->Left() - o.X, form->Top() - o.Y);
    }
    DeleteDC(dc);
    return bmp;
}

void SaveImage(HBITMAP bmp, const String& fileName) {
    SaveBitmapToFile(bmp, fileName);
}

} // namespace zrk
