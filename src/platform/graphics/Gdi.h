// SPDX-License-Identifier: MIT
// Device contexts and drawing objects with the classic Win32 call shapes and constant
// values.  Handles are typed pointers to reference-counted objects: a selected object stays
// alive until it is deselected, and deleting an unknown or already deleted handle is a no-op
// that returns false.  All drawing goes to 32-bit BGRA surfaces (or 1..24-bit DIBs through
// per-pixel conversion) with the Windows pixel rules: rectangles exclude right and bottom.
#pragma once

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsFwd.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextTypes.h"

#include <cstdint>
#include <vector>

namespace zrk {

// ---- object types -------------------------------------------------------------------------
enum : int {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_PAL = 5,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10
};

// ---- pens ----------------------------------------------------------------------------------
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_STYLE_MASK = 0xF
};

// ---- brushes -------------------------------------------------------------------------------
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};

// ---- stock objects -------------------------------------------------------------------------
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
    DEFAULT_PALETTE = 15
};

// ---- DC modes ------------------------------------------------------------------------------
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN,
    R2_MASKNOTPEN,
    R2_NOTCOPYPEN,
    R2_MASKPENNOT,
    R2_NOT,
    R2_XORPEN,
    R2_NOTMASKPEN,
    R2_MASKPEN,
    R2_NOTXORPEN,
    R2_NOP,
    R2_MERGENOTPEN,
    R2_COPYPEN,
    R2_MERGEPENNOT,
    R2_MERGEPEN,
    R2_WHITE
};
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
constexpr UINT TA_RTLREADING = 256; // the other TA_ values come with the text layer
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };

// ---- regions -------------------------------------------------------------------------------
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

// ---- raster operations ---------------------------------------------------------------------
enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062
};
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) noexcept {
    return ((back << 8) & 0xFF000000u) | fore;
}

// ---- DrawEdge ------------------------------------------------------------------------------
enum : UINT {
    BDR_RAISEDOUTER = 1,
    BDR_SUNKENOUTER = 2,
    BDR_RAISEDINNER = 4,
    BDR_SUNKENINNER = 8,
    BDR_OUTER = 3,
    BDR_INNER = 12,
    BDR_RAISED = 5,
    BDR_SUNKEN = 10,
    EDGE_RAISED = 5,
    EDGE_SUNKEN = 10,
    EDGE_ETCHED = 6,
    EDGE_BUMP = 9
};
enum : UINT {
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_TOPLEFT = 3,
    BF_TOPRIGHT = 6,
    BF_BOTTOMLEFT = 9,
    BF_BOTTOMRIGHT = 12,
    BF_RECT = 15,
    BF_DIAGONAL = 0x10,
    BF_DIAGONAL_ENDTOPRIGHT = 0x16,
    BF_DIAGONAL_ENDTOPLEFT = 0x13,
    BF_DIAGONAL_ENDBOTTOMLEFT = 0x19,
    BF_DIAGONAL_ENDBOTTOMRIGHT = 0x1C,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000
};

// ---- DrawFrameControl ----------------------------------------------------------------------
enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
    DFCS_CAPTIONCLOSE = 0,
    DFCS_CAPTIONMIN = 1,
    DFCS_CAPTIONMAX = 2,
    DFCS_CAPTIONRESTORE = 3,
    DFCS_CAPTIONHELP = 4,
    DFCS_MENUARROW = 0,
    DFCS_MENUCHECK = 1,
    DFCS_MENUBULLET = 2,
    DFCS_MENUARROWRIGHT = 4,
    DFCS_SCROLLUP = 0,
    DFCS_SCROLLDOWN = 1,
    DFCS_SCROLLLEFT = 2,
    DFCS_SCROLLRIGHT = 3,
    DFCS_SCROLLCOMBOBOX = 5,
    DFCS_SCROLLSIZEGRIP = 8,
    DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
    DFCS_BUTTONCHECK = 0,
    DFCS_BUTTONRADIOIMAGE = 1,
    DFCS_BUTTONRADIOMASK = 2,
    DFCS_BUTTONRADIO = 4,
    DFCS_BUTTON3STATE = 8,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_CHECKED = 0x400,
    DFCS_TRANSPARENT = 0x800,
    DFCS_HOT = 0x1000,
    DFCS_ADJUSTRECT = 0x2000,
    DFCS_FLAT = 0x4000,
    DFCS_MONO = 0x8000
};

// ---- records -------------------------------------------------------------------------------
struct TLogPen {
    UINT lopnStyle = PS_SOLID;
    int lopnWidth = 1;
    TColor lopnColor = clBlack;
};

struct TLogBrush {
    UINT lbStyle = BS_SOLID;
    TColor lbColor = clWhite;
    int lbHatch = 0;
};

constexpr int LF_FACESIZE = 32;
struct TLogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0; // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    Byte lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0;
    Byte lfCharSet = DEFAULT_CHARSET;
    Byte lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    String lfFaceName;
};

struct TPaletteEntry {
    Byte peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};
enum : Byte { PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4 };
struct TLogPalette {
    Word palVersion = 0x300;
    std::vector<TPaletteEntry> palPalEntry;
};

struct TRGBQuad {
    Byte rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
struct TBitmapInfoHeader {
    DWORD biSize = 40;
    int biWidth = 0;
    int biHeight = 0; // negative: rows top-down
    Word biPlanes = 1;
    Word biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    int biXPelsPerMeter = 0, biYPelsPerMeter = 0;
    DWORD biClrUsed = 0, biClrImportant = 0;
};
struct TBitmapInfo {
    TBitmapInfoHeader bmiHeader;
    std::vector<TRGBQuad> bmiColors; // the colour table, or three masks for BI_BITFIELDS
};
enum : UINT { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

struct TBitmapRecord { // GetObject on a bitmap
    int bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
    Word bmPlanes = 1, bmBitsPixel = 0;
    void* bmBits = nullptr; // DIB sections only
};

struct TBlendFunction {
    Byte BlendOp = 0; // AC_SRC_OVER
    Byte BlendFlags = 0;
    Byte SourceConstantAlpha = 255;
    Byte AlphaFormat = 0; // AC_SRC_ALPHA: the source is premultiplied and carries alpha
};
enum : Byte { AC_SRC_OVER = 0, AC_SRC_ALPHA = 1 };

// ---- objects -------------------------------------------------------------------------------
BOOL DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj); // previous object of that kind; for a region the region type
int GetObjectType(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, int objType);
int GetObject(HGDIOBJ obj, TLogPen& out);
int GetObject(HGDIOBJ obj, TLogBrush& out);
int GetObject(HGDIOBJ obj, TLogFont& out);
int GetObject(HGDIOBJ obj, TBitmapRecord& out);

HPEN CreatePen(int style, int width, TColor color);
HPEN CreatePenIndirect(const TLogPen& lp);
HBRUSH CreateSolidBrush(TColor color);
HBRUSH CreateHatchBrush(int hatch, TColor color);
HBRUSH CreatePatternBrush(HBITMAP pattern); // the brush keeps its own copy of the pixels
HBRUSH CreateBrushIndirect(const TLogBrush& lb);
HBRUSH GetSysColorBrush(int index);
HFONT CreateFontIndirect(const TLogFont& lf);

// Bitmaps.  New DIB sections are zeroed; compatible bitmaps take the format of the bitmap
// selected into the DC (32 bits for screen and window DCs).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBSection(HDC dc, const TBitmapInfo& info, UINT usage, void** bits);
int GetDIBColorTable(HDC dc, UINT start, UINT count, TRGBQuad* colors);
int SetDIBColorTable(HDC dc, UINT start, UINT count, const TRGBQuad* colors);
// Reads any bitmap at 1, 4, 8, 24 or 32 bits per pixel with its colour table; rows bottom-up
// unless info's height is negative.  bits may be null to fill in the header only.
int GetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, void* bits, TBitmapInfo& info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const TBitmapInfo& info,
              UINT usage);

// Palettes.  Realisation does nothing on a true-colour screen.
HPALETTE CreatePalette(const TLogPalette& lp);
HPALETTE CreateHalftonePalette(HDC dc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, TPaletteEntry* entries);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const TPaletteEntry* entries);
BOOL ResizePalette(HPALETTE pal, UINT count);
UINT GetNearestPaletteIndex(HPALETTE pal, TColorRef color);
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// ---- device contexts -----------------------------------------------------------------------
HDC CreateCompatibleDC(HDC dc); // a memory DC holding a 1x1 monochrome bitmap
HDC CreateSurfaceDC(HBITMAP surface, TPoint origin = {}, HRGN systemClip = nullptr); // window/paint DCs
BOOL DeleteDC(HDC dc);
HDC GetDC(void* window); // GetDC(nullptr): a screen DC for measuring
int ReleaseDC(void* window, HDC dc);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved); // -1: the last saved state
enum : int {
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    SIZEPALETTE = 104,
    RASTERCAPS = 38
};
int GetDeviceCaps(HDC dc, int index);

TColorRef SetTextColor(HDC dc, TColor c);
TColorRef GetTextColor(HDC dc);
TColorRef SetBkColor(HDC dc, TColor c);
TColorRef GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetArcDirection(HDC dc, int dir);
BOOL SetBrushOrgEx(HDC dc, int x, int y, TPoint* old);
BOOL GetBrushOrgEx(HDC dc, TPoint* org);
BOOL SetWindowOrgEx(HDC dc, int x, int y, TPoint* old);
BOOL GetWindowOrgEx(HDC dc, TPoint* org);
BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
BOOL GetViewportOrgEx(HDC dc, TPoint* org);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old);
BOOL LPtoDP(HDC dc, TPoint* pts, int count);
BOOL DPtoLP(HDC dc, TPoint* pts, int count);

// ---- shapes --------------------------------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, TPoint* old);
BOOL GetCurrentPositionEx(HDC dc, TPoint* pt);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const TPoint* pts, int count);
BOOL PolylineTo(HDC dc, const TPoint* pts, int count);
BOOL Polygon(HDC dc, const TPoint* pts, int count);
BOOL PolyPolygon(HDC dc, const TPoint* pts, const int* counts, int polyCount);
BOOL Rectangle(HDC dc, int l, int t, int r, int b);
BOOL Ellipse(HDC dc, int l, int t, int r, int b);
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h);
BOOL Arc(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Pie(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
BOOL Chord(HDC dc, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
int FillRect(HDC dc, const TRect& r, HBRUSH brush);
// FillRect with a brush of one colour, without a brush to create and delete.
void FillSolidRect(HDC dc, const TRect& r, TColor color);
int FrameRect(HDC dc, const TRect& r, HBRUSH brush);
BOOL InvertRect(HDC dc, const TRect& r);
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC dc, HRGN rgn);
BOOL InvertRgn(HDC dc, HRGN rgn);
TColorRef GetPixel(HDC dc, int x, int y); // CLR_INVALID outside the surface or the clip
TColorRef SetPixel(HDC dc, int x, int y, TColor c);
constexpr TColorRef CLR_INVALID = 0xFFFFFFFFu;

// ---- text ----------------------------------------------------------------------------------
enum : UINT { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
BOOL TextOut(HDC dc, int x, int y, StringView text);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, StringView text, const int* dx);
BOOL GetTextExtentPoint32(HDC dc, StringView text, TSize* size);
// extents[i]: the right edge after UTF-16 unit i; fit: units that fit in maxExtent (if asked).
BOOL GetTextExtentExPoint(HDC dc, StringView text, int maxExtent, int* fit, int* extents, TSize* size);
BOOL GetTextMetrics(HDC dc, TTextMetric* tm);
int GetTextFace(HDC dc, String& face);
int DrawText(HDC dc, StringView text, TRect& r, UINT format);
int DrawTextEx(HDC dc, StringView text, TRect& r, UINT format, const TDrawTextParams* params);
// The resolved font of a DC's selected font (cached by the text layer).
const TTextFont& DcTextFont(HDC dc);
TFontDesc FontDescOf(const TLogFont& lf);

BOOL DrawEdge(HDC dc, TRect& r, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC dc, TRect& r, UINT type, UINT state);
BOOL DrawFocusRect(HDC dc, const TRect& r);

// ---- paths ---------------------------------------------------------------------------------
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
HRGN PathToRegion(HDC dc);
// Path figures as logical points (closed figures repeat no point); for tests and exporters.
int GetPathFigures(HDC dc, std::vector<std::vector<TPoint>>& figures, std::vector<bool>& closed);

// ---- regions and clipping ------------------------------------------------------------------
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const TRect& r);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
HRGN CreatePolygonRgn(const TPoint* pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const TPoint* pts, const int* counts, int polyCount, int fillMode);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const TRect& r);
int GetRgnBox(HRGN rgn, TRect* box);
BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b);
int GetRegionRects(HRGN rgn, std::vector<TRect>& rects); // y-x banded rectangles

int SelectClipRgn(HDC dc, HRGN rgn); // copies; nullptr removes the clip
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int GetClipRgn(HDC dc, HRGN rgn); // 0: no clip; 1: rgn holds a copy (device coordinates)
int IntersectClipRect(HDC dc, int l, int t, int r, int b);
int ExcludeClipRect(HDC dc, int l, int t, int r, int b);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, TRect* box); // logical coordinates
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const TRect& r);
int SelectClipPath(HDC dc, int mode);

// ---- blits ---------------------------------------------------------------------------------
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, HBITMAP mask, int mx, int my,
             DWORD rop4);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    UINT transparentColor);
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                TBlendFunction blend);
int StretchDIBits(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const TBitmapInfo& info, UINT usage, DWORD rop);

// The raster-operation truth table evaluated on whole words: bit i of the result is
// bit ((p_i << 2) | (s_i << 1) | d_i) of the operation byte.
std::uint32_t Rop3(Byte op, std::uint32_t p, std::uint32_t s, std::uint32_t d) noexcept;

} // namespace zrk

// The handle types convert to HGDIOBJ only as complete types.
#include "platform/graphics/GdiObjects.h"
