// SPDX-License-Identifier: MIT
#include "platform/backends/Screenshot.h"

#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/Screen.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiObjects.h"

#include <zlib.h>

#include <vector>

namespace zrk {

namespace {

HBITMAP NewSurface(int w, int h) {
    HBITMAP b = CreateBitmap(std::max(1, w), std::max(1, h), 1, 32, nullptr);
    if (!b) throw EOutOfResources(u"Cannot create a screenshot surface");
    return b;
}

void Put32(std::vector<Byte>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(Byte(x >> s));
}

void Chunk(std::vector<Byte>& out, const char* type, const std::vector<Byte>& data) {
    Put32(out, std::uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    Put32(out, std::uint32_t(crc));
}

std::vector<Byte> EncodePng(const TGdiBitmap& b) {
    std::vector<Byte> raw;
    raw.reserve(size_t(b.Height) * (size_t(b.Width) * 3 + 1));
    for (int y = 0; y < b.Height; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < b.Width; ++x) {
            std::uint32_t c = b.GetColor(x, y); // BGRA word
            raw.push_back(Byte(c >> 16));
            raw.push_back(Byte(c >> 8));
            raw.push_back(Byte(c));
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<Byte> z(size);
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw EWriteError(u"PNG compression failed");
    z.resize(size);
    std::vector<Byte> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<Byte> ihdr;
    Put32(ihdr, std::uint32_t(b.Width));
    Put32(ihdr, std::uint32_t(b.Height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

} // namespace

HBITMAP CaptureControl(TControl* control) {
    HBITMAP bmp = NewSurface(control->Width(), control->Height());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    control->PaintTo(dc, 0, 0);
    SelectObject(dc, old);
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
    HGDIOBJ old = SelectObject(dc, bmp);
    form->PaintTo(dc, form->Left() - o.X, form->Top() - o.Y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

void SaveImage(HBITMAP bmp, const String& fileName) {
    if (!bmp) throw EInvalidGraphic(u"No image to save");
    String lower = LowerCase(fileName);
    bool png = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, u".png") == 0;
    if (png) {
        std::vector<Byte> data = EncodePng(*bmp);
        TFileStream f(fileName, fmCreate);
        f.WriteBuffer(data.data(), Int64(data.size()));
    } else {
        TFileStream f(fileName, fmCreate);
        WriteBmp(*bmp, f);
    }
}

} // namespace zrk
