// SPDX-License-Identifier: MIT
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Pen.h"

#include <vector>

namespace zrk {

ZRK_CLASS_IMPL(TCanvas, TPersistent, nullptr)

TCanvas::TCanvas() : FPen(new TPen), FBrush(new TBrush), FFont(new TFont) {
    // Each owned object's changes only mark its own selection stale; it is reselected at the next
    // RequiredState.
    FPen->OnChange = TNotifyEvent(this, &TCanvas::ObjectChanged);
    FBrush->OnChange = TNotifyEvent(this, &TCanvas::ObjectChanged);
    FFont->OnChange = TNotifyEvent(this, &TCanvas::ObjectChanged);
}

TCanvas::~TCanvas() {
    // Let go of our objects before they are destroyed (the DC may outlive the canvas).
    if (FHandle) {
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

// Any sender other than the pen or the brush is taken to be the font.
void TCanvas::ObjectChanged(TObject* sender) {
    if (sender == FPen.get())
        FPenValid = false;
    else if (sender == FBrush.get())
        FBrushValid = false;
    else
        FFontValid = false;
}

// The argument's settings are copied into the canvas's own pen; the pointer passed in is not kept.
void TCanvas::SetPen(TPen* v) {
    FPen->Assign(v);
}
void TCanvas::SetBrush(TBrush* v) {
    FBrush->Assign(v);
}
void TCanvas::SetFont(TFont* v) {
    FFont->Assign(v);
}

void TCanvas::Refresh() {
    FPenValid = FBrushValid = FFontValid = false;
}

// Stock objects are selected before the DC is dropped, so the DC no longer holds this canvas's
// pen, brush or font. The DC itself is not released here.
void TCanvas::FreeHandle() {
    if (!FHandle) return;
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FHandle = nullptr;
    Refresh();
}

void TCanvas::SetHandle(HDC dc) {
    // Rebinding to the same DC keeps the current selections; any other DC starts with all three
    // marked stale.
    if (dc == FHandle) return;
    FreeHandle();
    FHandle = dc;
    Refresh();
}

// Creates the DC on demand, then selects only the requested objects that have changed since they
// were last selected.
void TCanvas::RequiredState(bool pen, bool brush, bool font) {
    if (!FHandle) CreateHandle();
    if (!FHandle) return;
    if (pen && !FPenValid) {
        SelectObject(FHandle, FPen->Handle());
        SetROP2(FHandle, FPen->Rop2());
        FPenValid = true;
    }
    if (brush && !FBrushValid) {
        SelectObject(FHandle, FBrush->Handle());
        // Pattern and hatch brushes paint their gaps opaquely; a solid brush also sets the
        // background colour to its own colour, and a clear brush makes text and hatch backgrounds
        // transparent.
        if (FBrush->Bitmap() ||
            (FBrush->Style() != TBrushStyle::bsSolid && FBrush->Style() != TBrushStyle::bsClear))
            SetBkMode(FHandle, OPAQUE);
        else if (FBrush->Style() == TBrushStyle::bsSolid) {
            SetBkColor(FHandle, FBrush->Color());
            SetBkMode(FHandle, OPAQUE);
        } else
            SetBkMode(FHandle, TRANSPARENT);
        FBrushValid = true;
    }
    if (font && !FFontValid) {
        SelectObject(FHandle, FFont->Handle());
        SetTextColor(FHandle, FFont->Color());
        FFontValid = true;
    }
}

HDC TCanvas::Handle() {
    RequiredState(true, true, true);
    return FHandle;
}

void TCanvas::Changing() {
    OnChanging(this);
}
void TCanvas::Changed() {
    OnChange(this);
}

TPoint TCanvas::PenPos() {
    // All false only makes sure a DC exists.
    RequiredState(false, false, false);
    TPoint p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}
void TCanvas::SetPenPos(TPoint p) {
    MoveTo(p.X, p.Y);
}

TRect TCanvas::ClipRect() {
    RequiredState(false, false, false);
    TRect r;
    GetClipBox(FHandle, &r);
    return r;
}

// Changing fires before objects are selected and drawing starts, and Changed fires after the call.
#define ZRK_DRAW(pen, brush, font, call)                                                                     \
    do {                                                                                                     \
        Changing();                                                                                          \
        RequiredState(pen, brush, font);                                                                     \
        call;                                                                                                \
        Changed();                                                                                           \
    } while (0)

void TCanvas::MoveTo(int x, int y) {
    // Moving the pen draws nothing, so no change events fire.
    RequiredState(false, false, false);
    MoveToEx(FHandle, x, y, nullptr);
}
void TCanvas::LineTo(int x, int y) {
    ZRK_DRAW(true, true, false, zrk::LineTo(FHandle, x, y));
}
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    ZRK_DRAW(true, true, false, zrk::Rectangle(FHandle, x1, y1, x2, y2));
}
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    ZRK_DRAW(true, true, false, zrk::Ellipse(FHandle, x1, y1, x2, y2));
}
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    ZRK_DRAW(true, true, false, zrk::RoundRect(FHandle, x1, y1, x2, y2, x3, y3));
}
void TCanvas::Polygon(const TPoint* pts, int count) {
    ZRK_DRAW(true, true, false, zrk::Polygon(FHandle, pts, count));
}
void TCanvas::Polyline(const TPoint* pts, int count) {
    ZRK_DRAW(true, true, false, zrk::Polyline(FHandle, pts, count));
}
void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ZRK_DRAW(true, true, false, zrk::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4));
}
void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ZRK_DRAW(true, true, false, zrk::Pie(FHandle, x1, y1, x2, y2, x3, y3, x4, y4));
}
void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ZRK_DRAW(true, true, false, zrk::Chord(FHandle, x1, y1, x2, y2, x3, y3, x4, y4));
}
void TCanvas::FillRect(const TRect& r) {
    ZRK_DRAW(false, true, false, zrk::FillRect(FHandle, r, FBrush->Handle()));
}
void TCanvas::FrameRect(const TRect& r) {
    ZRK_DRAW(false, true, false, zrk::FrameRect(FHandle, r, FBrush->Handle()));
}
void TCanvas::DrawFocusRect(const TRect& r) {
    ZRK_DRAW(false, true, false, zrk::DrawFocusRect(FHandle, r));
}

TColor TCanvas::Pixel(int x, int y) {
    RequiredState(false, false, false);
    TColorRef c = GetPixel(FHandle, x, y);
    // A pixel outside the clip region comes back as CLR_INVALID, which is reported as -1.
    return c == CLR_INVALID ? -1 : TColor(c);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    ZRK_DRAW(false, false, false, zrk::SetPixel(FHandle, x, y, c));
}

// Surface fill (surface = true) replaces the area of `color`; border fill stops at it.
void TCanvas::FloodFill(int x, int y, TColor color, bool surface) {
    Changing();
    RequiredState(false, true, false);
    TColorRef key = ColorToRGB(color);
    TColorRef start = GetPixel(FHandle, x, y);
    if (start == CLR_INVALID || (surface ? start != key : start == key)) return;
    TRect box;
    GetClipBox(FHandle, &box);
    int w = box.Width(), h = box.Height();
    if (w <= 0 || h <= 0) return;
    // One flag per pixel of the clip box marks pixels already visited. Without it, a surface fill
    // whose brush has the key colour would keep revisiting the same pixels.
    std::vector<Byte> seen(size_t(w) * size_t(h));
    std::vector<TPoint> stack{{x, y}};
    HBRUSH br = FBrush->Handle();
    while (!stack.empty()) {
        TPoint p = stack.back();
        stack.pop_back();
        if (!box.Contains(p)) continue;
        // With box Left 10, Top 5 and width 100, the point (12, 7) maps to slot 2 * 100 + 2 = 202.
        // The Contains test above keeps the index in range.
        Byte& s = seen[size_t(p.Y - box.Top) * size_t(w) + size_t(p.X - box.Left)];
        if (s) continue;
        s = 1;
        TColorRef c = GetPixel(FHandle, p.X, p.Y);
        if (c == CLR_INVALID || (surface ? c != key : c == key)) continue;
        // Each accepted pixel is painted as a 1x1 rectangle with the brush, and its four
        // neighbours are pushed onto the explicit stack.
        zrk::FillRect(FHandle, Rect(p.X, p.Y, p.X + 1, p.Y + 1), br);
        stack.push_back({p.X + 1, p.Y}), stack.push_back({p.X - 1, p.Y});
        stack.push_back({p.X, p.Y + 1}), stack.push_back({p.X, p.Y - 1});
    }
    Changed();
}

void TCanvas::TextOut(int x, int y, StringView text) {
    ZRK_DRAW(false, true, true, zrk::TextOut(FHandle, x, y, text));
}

void TCanvas::TextRect(const TRect& r, int x, int y, StringView text) {
    // ETO_CLIPPED limits text to r; ETO_OPAQUE also fills r with the background colour set by
    // RequiredState.
    UINT opts = ETO_CLIPPED;
    if (FBrush->Style() != TBrushStyle::bsClear) opts |= ETO_OPAQUE;
    ZRK_DRAW(false, true, true, zrk::ExtTextOut(FHandle, x, y, opts, &r, text, nullptr));
}

TSize TCanvas::TextExtent(StringView text) {
    RequiredState(false, false, true);
    TSize s;
    GetTextExtentPoint32(FHandle, text, &s);
    return s;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    RequiredState(true, true, true);
    // An undrawable graphic is skipped; otherwise the graphic is drawn at its own size with its
    // top left corner at (x, y).
    graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    RequiredState(true, true, true);
    graphic->Draw(*this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
    if (!source) return;
    // Calling the source's Handle selects its objects first. StretchBlt scales when the two
    // rectangles differ and uses FCopyMode as the raster operation.
    HDC s = source->Handle();
    ZRK_DRAW(false, true, false,
             StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), s, src.Left, src.Top,
                        src.Width(), src.Height(), DWORD(FCopyMode)));
}

bool IsTrueTypeFont(TCanvas& canvas) {
    // Handle selects the canvas font, so the metrics describe that font.
    HDC dc = canvas.Handle();
    TTextMetric tm{};
    return dc && GetTextMetrics(dc, &tm) && (tm.PitchAndFamily & TMPF_TRUETYPE) != 0;
}

} // namespace zrk
