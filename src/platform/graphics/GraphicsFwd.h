// SPDX-License-Identifier: MIT
// The drawing handles and the few Win32-shaped integer types, declared once for every layer
// that passes them around without drawing (controls, backends, codecs).  Drawing needs Gdi.h.
#pragma once

#include <cstdint>

namespace zrk {

class TDeviceContext;
struct TGdiObject;
struct TGdiPen;
struct TGdiBrush;
struct TGdiFont;
struct TGdiBitmap;
struct TGdiRegion;
struct TGdiPalette;
class TCanvas;
class TBitmap;
class TGraphic;
class TFont;
class TPen;
class TBrush;

using HDC = TDeviceContext*;
using HGDIOBJ = TGdiObject*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HBITMAP = TGdiBitmap*;
using HRGN = TGdiRegion*;
using HPALETTE = TGdiPalette*;
using BOOL = int;
using UINT = unsigned;
using DWORD = std::uint32_t;

} // namespace zrk
