// SPDX-License-Identifier: MIT
// DrawText/DrawTextEx: LayoutText() is a pure function that turns a string, a rectangle and
// the format flags into lines, their positions and the prefix underline, measured with a
// TTextFont; DrawTextLayout() renders such a layout.  A DrawText call is the two in a row
// (or LayoutText alone with DT_CALCRECT).  Also the accelerator-character helpers.
#pragma once

#include "platform/text/TextTypes.h"

#include <vector>

namespace zrk {

class TTextFont;

// Format flags, Win32 values.
constexpr Cardinal DT_TOP = 0x0;
constexpr Cardinal DT_LEFT = 0x0;
constexpr Cardinal DT_CENTER = 0x1;
constexpr Cardinal DT_RIGHT = 0x2;
constexpr Cardinal DT_VCENTER = 0x4; // only with DT_SINGLELINE
constexpr Cardinal DT_BOTTOM = 0x8;  // only with DT_SINGLELINE
constexpr Cardinal DT_WORDBREAK = 0x10;
constexpr Cardinal DT_SINGLELINE = 0x20;
constexpr Cardinal DT_EXPANDTABS = 0x40;
constexpr Cardinal DT_TABSTOP = 0x80; // tab length (in average characters) in bits 8..15
constexpr Cardinal DT_NOCLIP = 0x100;
constexpr Cardinal DT_EXTERNALLEADING = 0x200;
constexpr Cardinal DT_CALCRECT = 0x400;
constexpr Cardinal DT_NOPREFIX = 0x800;
constexpr Cardinal DT_INTERNAL = 0x1000;
constexpr Cardinal DT_EDITCONTROL = 0x2000;
constexpr Cardinal DT_PATH_ELLIPSIS = 0x4000;
constexpr Cardinal DT_END_ELLIPSIS = 0x8000;
constexpr Cardinal DT_MODIFYSTRING = 0x10000;
constexpr Cardinal DT_RTLREADING = 0x20000; // right-to-left reading order of runs with RTL text
constexpr Cardinal DT_WORD_ELLIPSIS = 0x40000;
constexpr Cardinal DT_NOFULLWIDTHCHARBREAK = 0x80000;
constexpr Cardinal DT_HIDEPREFIX = 0x100000;
constexpr Cardinal DT_PREFIXONLY = 0x200000;

// DRAWTEXTPARAMS plus the device context's character extra.
struct TDrawTextParams {
    int TabLength = 0; // in average character widths; 0 = 8 (used with DT_EXPANDTABS)
    int LeftMargin = 0;
    int RightMargin = 0;
    int CharExtra = 0;
};

// A piece of a line between tab stops, placed at X (device pixels, line's left edge
// included).  Text has prefixes removed and ellipses applied.
struct TTextLayoutRun {
    String Text;
    int X = 0;
};

struct TTextLayoutLine {
    std::vector<TTextLayoutRun> Runs;
    int X = 0;     // left edge of the line's ink cell
    int Y = 0;     // top of the line's cell
    int Width = 0; // advance width of the whole line
};

struct TTextLayout {
    std::vector<TTextLayoutLine> Lines;
    int LineHeight = 0; // tmHeight (+ external leading with DT_EXTERNALLEADING)
    // The prefix underline ('&x'), unless DT_NOPREFIX or DT_HIDEPREFIX: pixels
    // [UnderlineLeft, UnderlineRight) x [UnderlineTop, UnderlineTop + UnderlineSize).
    bool HasUnderline = false;
    int UnderlineLeft = 0;
    int UnderlineRight = 0;
    int UnderlineTop = 0;
    int UnderlineSize = 1;
    // DT_CALCRECT result: Right = Left + widest line (margins included), Bottom = Top +
    // lines x LineHeight.  Without DT_CALCRECT it equals the rectangle passed in.
    TTextRect Rect;
    // Output is clipped to this rectangle unless DT_NOCLIP (Clipped = false).
    TTextRect ClipRect;
    bool Clipped = true;
    bool PrefixOnly = false; // DT_PREFIXONLY: draw the underline alone
    // DrawText's return value: the text height, or with DT_VCENTER/DT_BOTTOM the offset
    // from the rectangle's top to the bottom of the drawn text.
    int Height = 0;
    // DT_MODIFYSTRING: the caller's string with the ellipsis applied (empty flag otherwise).
    bool Modified = false;
    String ModifiedText;
    int LengthDrawn = 0; // DRAWTEXTPARAMS.uiLengthDrawn: source units processed
    int CharExtra = 0;   // from the params; drawing uses it too
};

// Lays out text in rect.  Lines end at CR, LF or CRLF (unless DT_SINGLELINE); with
// DT_WORDBREAK lines break at spaces, and a word wider than the rectangle stays whole.
// DT_END_ELLIPSIS shortens the last line with "..." when it is too wide; DT_WORD_ELLIPSIS
// and DT_PATH_ELLIPSIS every such line (the path form keeps the text after the last '\').
// Tab stops (DT_EXPANDTABS) count from the line's left edge.  A run holding right-to-left
// characters is stored in display order (the bidirectional algorithm, right-to-left reading
// order with DT_RTLREADING); lines and runs keep their places.
TTextLayout LayoutText(const TTextFont& font, StringView text, const TTextRect& rect, Cardinal format,
                       const TDrawTextParams* params = nullptr);

// What DrawTextLayout needs besides the layout.  Clip rectangles as in TTextDrawParams.
struct TTextLayoutStyle {
    Cardinal Color = 0;    // COLORREF 0x00BBGGRR
    bool FillCell = false; // OPAQUE background mode: each line's cell gets BackColor
    Cardinal BackColor = 0xFFFFFF;
    const TTextRect* Clip = nullptr;
    int ClipCount = -1;
    int AlphaByte = -1;
};

// Renders a layout (nothing for DT_CALCRECT layouts, whose Lines are empty).
void DrawTextLayout(const TBgraTarget& target, const TTextFont& font, const TTextLayout& layout,
                    const TTextLayoutStyle& style);

// The accelerator character of a caption: the character after the last single '&'
// ("&&" stands for a literal '&'), or 0 when there is none.
WideChar GetAccelChar(StringView caption);
// True when key (any case) is the caption's accelerator character.
bool IsAccel(WideChar key, StringView caption);
// The caption without its prefix marks ("&&" becomes "&").
String StripPrefix(StringView caption);

} // namespace zrk
