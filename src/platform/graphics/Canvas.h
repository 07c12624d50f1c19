// SPDX-License-Identifier: MIT
// A drawing surface over a device context.  The canvas owns a pen, a brush and a font and
// selects them into its DC when something is drawn or when Handle is read, so raw calls on
// Handle see the same state.  Realising a solid brush sets OPAQUE mode and the brush colour
// as background; a clear brush sets TRANSPARENT; a hatch or pattern brush sets OPAQUE and
// keeps the background colour the caller chose.  Drawing routines may leave pen, brush and
// font changed; the canvas never restores them on its own.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/core/Event.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Pen.h"

#include <memory>

namespace zrk {

class TGraphic;

enum : int {
    cmBlackness = int(BLACKNESS),
    cmDstInvert = int(DSTINVERT),
    cmMergeCopy = int(MERGECOPY),
    cmMergePaint = int(MERGEPAINT),
    cmNotSrcCopy = int(NOTSRCCOPY),
    cmNotSrcErase = int(NOTSRCERASE),
    cmPatCopy = int(PATCOPY),
    cmPatInvert = int(PATINVERT),
    cmPatPaint = int(PATPAINT),
    cmSrcAnd = int(SRCAND),
    cmSrcCopy = int(SRCCOPY),
    cmSrcErase = int(SRCERASE),
    cmSrcInvert = int(SRCINVERT),
    cmSrcPaint = int(SRCPAINT),
    cmWhiteness = int(WHITENESS)
};

class TCanvas : public TPersistent {
    ZRK_CLASS(TCanvas)
public:
    TCanvas();
    ~TCanvas() override;

    // The DC with pen, brush and font realised.  SetHandle lends an outside DC (nullptr
    // takes it back, deselecting the canvas's objects first).
    HDC Handle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const noexcept { return FHandle != nullptr; }

    TPen& Pen() noexcept { return *FPen; }
    TBrush& Brush() noexcept { return *FBrush; }
    TFont& Font() noexcept { return *FFont; }
    void SetPen(TPen* v);
    void SetBrush(TBrush* v);
    void SetFont(TFont* v);
    int CopyMode() const noexcept { return FCopyMode; }
    void SetCopyMode(int v) noexcept { FCopyMode = v; }
    TPoint PenPos();
    void SetPenPos(TPoint p);
    TRect ClipRect(); // GetClipBox, logical coordinates

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Polygon(const TPoint* pts, int count);
    void Polyline(const TPoint* pts, int count);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void FloodFill(int x, int y, TColor color, bool surface); // fills the 4-connected area
    TColor Pixel(int x, int y);                               // -1 outside the surface
    void SetPixel(int x, int y, TColor c);

    void TextOut(int x, int y, StringView text);
    void TextRect(const TRect& r, int x, int y, StringView text); // clipped to r
    TSize TextExtent(StringView text);
    int TextWidth(StringView text) { return TextExtent(text).cx; }
    int TextHeight(StringView text) { return TextExtent(text).cy; }

    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& src); // uses CopyMode

    // Bracket around a batch of drawing: OnChanging before, OnChange after each call.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;
    virtual void Changing();
    virtual void Changed();

    // Forgets the realised objects so they are selected again on next use.
    void Refresh();

protected:
    // Descendants (bitmap canvases) create their DC on demand here.
    virtual void CreateHandle() {}
    virtual void FreeHandle();
    void RequiredState(bool pen, bool brush, bool font);
    HDC FHandle = nullptr;

private:
    void ObjectChanged(TObject* sender);
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    bool FPenValid = false, FBrushValid = false, FFontValid = false;
    int FCopyMode = cmSrcCopy;
};

// Whether the font the canvas draws with is a TrueType (outline) face; raster fonts cannot
// be turned.
bool IsTrueTypeFont(TCanvas& canvas);

} // namespace zrk
