// SPDX-License-Identifier: MIT
// Plain records shared by the font engine and its callers: the font request, the metrics
// record, the 32-bit drawing target, rectangles and path points.  Numeric constants keep
// their Win32 values so that callers can pass them through unchanged.
#pragma once

#include "platform/core/Types.h"

namespace zrk {

// Weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// Character sets (stored; they only pick a code-page variant of a raster face).
constexpr Byte ANSI_CHARSET = 0;
constexpr Byte DEFAULT_CHARSET = 1;
constexpr Byte SYMBOL_CHARSET = 2;
constexpr Byte EASTEUROPE_CHARSET = 238;
constexpr Byte RUSSIAN_CHARSET = 204;
constexpr Byte GREEK_CHARSET = 161;
constexpr Byte TURKISH_CHARSET = 162;
constexpr Byte BALTIC_CHARSET = 186;

// Output quality: NONANTIALIASED renders outline faces in black and white, everything else
// in grey levels.  Raster strikes are always crisp.
constexpr Byte DEFAULT_QUALITY = 0;
constexpr Byte DRAFT_QUALITY = 1;
constexpr Byte PROOF_QUALITY = 2;
constexpr Byte NONANTIALIASED_QUALITY = 3;
constexpr Byte ANTIALIASED_QUALITY = 4;
constexpr Byte CLEARTYPE_QUALITY = 5;

// tmPitchAndFamily bits.  Note TMPF_FIXED_PITCH set means *variable* pitch.
constexpr Byte TMPF_FIXED_PITCH = 0x01;
constexpr Byte TMPF_VECTOR = 0x02;
constexpr Byte TMPF_TRUETYPE = 0x04;
constexpr Byte TMPF_DEVICE = 0x08;
constexpr Byte FF_DONTCARE = 0x00;
constexpr Byte FF_ROMAN = 0x10;
constexpr Byte FF_SWISS = 0x20;
constexpr Byte FF_MODERN = 0x30;
constexpr Byte FF_SCRIPT = 0x40;
constexpr Byte FF_DECORATIVE = 0x50;

// Text alignment of the reference point (SetTextAlign).
constexpr Cardinal TA_NOUPDATECP = 0;
constexpr Cardinal TA_UPDATECP = 1; // the caller keeps the current position
constexpr Cardinal TA_LEFT = 0;
constexpr Cardinal TA_RIGHT = 2;
constexpr Cardinal TA_CENTER = 6;
constexpr Cardinal TA_TOP = 0;
constexpr Cardinal TA_BOTTOM = 8;
constexpr Cardinal TA_BASELINE = 24;

// Path point kinds, as GetPath reports them.
constexpr Byte PT_CLOSEFIGURE = 0x01;
constexpr Byte PT_LINETO = 0x02;
constexpr Byte PT_BEZIERTO = 0x04;
constexpr Byte PT_MOVETO = 0x06;

// A logical font request (the LOGFONT fields the engine uses).
struct TFontDesc {
    String FaceName;        // e.g. u"MS Sans Serif"; empty picks the default face
    int Height = 0;         // < 0: character (em) height in pixels; > 0: cell height; 0: -12
    int Escapement = 0;     // tenths of a degree, counter-clockwise
    int Weight = FW_NORMAL; // FW_DONTCARE counts as FW_NORMAL; >= 600 selects bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    Byte Charset = DEFAULT_CHARSET;
    Byte Quality = DEFAULT_QUALITY;

    bool operator==(const TFontDesc&) const = default;
};

// GetTextMetrics.  Height = Ascent + Descent; InternalLeading = Height - em height.
struct TTextMetric {
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int Weight = FW_NORMAL;
    int Overhang = 0; // extra pixels of synthetic bold on raster faces
    WideChar FirstChar = 0x20;
    WideChar LastChar = 0xFFFC;
    WideChar DefaultChar = 0x1F;
    WideChar BreakChar = 0x20;
    bool Italic = false;
    bool Underlined = false;
    bool StruckOut = false;
    Byte PitchAndFamily = 0;
    Byte CharSet = ANSI_CHARSET;
};

// Where underline and strike-out bars go, in pixels: Offset is the top row of the bar
// relative to the baseline (positive = below it), Size its thickness (at least 1).
struct TTextDecoration {
    int UnderlineOffset = 1;
    int UnderlineSize = 1;
    int StrikeOutOffset = -3;
    int StrikeOutSize = 1;
};

// Half-open rectangle [Left, Right) x [Top, Bottom) in device pixels.  Same memory
// layout as pixman_box32_t, so a pixman region's rectangles can be passed directly.
struct TTextRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const noexcept { return Right <= Left || Bottom <= Top; }
    bool operator==(const TTextRect&) const = default;
};

struct TTextSize {
    int Cx = 0;
    int Cy = 0;
    bool operator==(const TTextSize&) const = default;
};

// A 32-bit top-down surface: bytes blue, green, red, fourth byte per pixel; Stride bytes
// per row (may be negative for a bottom-up surface, with Pixels at the top row).
struct TBgraTarget {
    Byte* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
};

// One point of a glyph outline in device coordinates (y grows downwards).
struct TPathPoint {
    double X = 0;
    double Y = 0;
    Byte Type = PT_MOVETO; // PT_MOVETO, PT_LINETO or PT_BEZIERTO (three in a row), | PT_CLOSEFIGURE
};

// How a run is put on the target.  Colours are COLORREF values 0x00BBGGRR (already
// resolved, no system or palette colours).
struct TTextDrawParams {
    int X = 0; // reference point in device pixels
    int Y = 0;
    Cardinal Align = TA_LEFT | TA_TOP;
    Cardinal Color = 0;
    int CharExtra = 0;       // added after every character, the last one included
    const int* Dx = nullptr; // optional advance per UTF-16 unit (ExtTextOut lpDx)
    // Clip: when ClipCount >= 0 only pixels inside one of the rectangles are touched; they
    // must not overlap (a pixman region's rectangles never do).  ClipCount < 0: no clip
    // besides the target's bounds.
    const TTextRect* Clip = nullptr;
    int ClipCount = -1;
    // ETO_OPAQUE: this rectangle is filled with BackColor first (clipped like the text).
    const TTextRect* OpaqueRect = nullptr;
    // ETO_CLIPPED: the text is also clipped to this rectangle.
    const TTextRect* ClipRect = nullptr;
    // OPAQUE background mode: the text cell (advance x height, turned with the text) is
    // filled with BackColor before the glyphs.
    bool FillCell = false;
    Cardinal BackColor = 0xFFFFFF;
    // Fourth byte of every pixel written: < 0 keeps what the target held.
    int AlphaByte = -1;
};

} // namespace zrk
