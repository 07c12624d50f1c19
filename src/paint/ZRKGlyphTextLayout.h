// SPDX-License-Identifier: MIT
// Glyph-and-caption placement: the layout settings of buttons, check boxes and list items
// (TZRKGlyphTextLayout, and TZRKButtonLayout with its drop-down arrow), the pure geometry
// that places glyph, caption and arrow in an area (LayoutGlyphText, what painting, hit
// testing and measuring share), the routines that draw them, and the drop-down arrow.  The
// drawing routines change the canvas's brush, pen and font colour and do not restore them.
#pragma once

#include "foundation/ZRKObject.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKGraph.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>

namespace zrk {

class TBitmap;
class TCanvas;
class TCustomImageList;

enum class TZRKArrowPosition : Byte { apRightText, apLeftText, apRightGlyph, apLeftGlyph };
using TZRKDDArrowSize = int; // 2..10
enum class TZRKGlyphTextFocusStyle : Byte { fcControl, fcText, fcGlyph, fcGlyphText, fcNone };
enum class TZRKGlyphKind : Byte {
    gkCustom,
    gkEllipsis,
    gkFile,
    gkFolder,
    gkCalculator,
    gkCalender,
    gkSearch,
    gkColor,
    gkFont
};

// The draw-text styles that make DrawGlyphText return the focus rectangle of a focus style
// (none for fcControl and fcNone).
TZRKDrawTextStyles FocusStyleDrawStyles(TZRKGlyphTextFocusStyle style) noexcept;
// DT_ flags of an alignment, for word-wrapped captions.
Cardinal AlignmentTextFlags(TZRKAlignment alignment) noexcept;

class TZRKGlyphTextLayout : public TZRKObject {
    ZRK_CLASS(TZRKGlyphTextLayout)
public:
    explicit TZRKGlyphTextLayout(TPersistent* owner);

    TZRKTextArrange AlignText2Glyph() const noexcept { return FAlignText2Glyph; }
    void SetAlignText2Glyph(TZRKTextArrange v);
    // Index 0 OffsetX, 1 OffsetY: a shift of glyph and caption after placement.
    int GetOffset(int index) const noexcept { return index == 0 ? FOffsetX : FOffsetY; }
    void SetOffset(int index, int v);
    int OffsetX() const noexcept { return FOffsetX; }
    void SetOffsetX(int v) { SetOffset(0, v); }
    int OffsetY() const noexcept { return FOffsetY; }
    void SetOffsetY(int v) { SetOffset(1, v); }
    int Spacing() const noexcept { return FSpacing; }
    void SetSpacing(int v);
    TZRKAlignment Alignment() const noexcept { return FAlignment; }
    void SetAlignment(TZRKAlignment v);

    // From another layout: the five layout settings, one change notification.
    void Assign(TPersistent* source) override;

protected:
    TZRKTextArrange FAlignText2Glyph = TZRKTextArrange::taRight;
    int FOffsetX = 0;
    int FOffsetY = 0;
    int FSpacing = 2;
    TZRKAlignment FAlignment = TZRKAlignment::agTopLeft;
};

// A layout with a drop-down arrow; centred by default.  It keeps no owner: its control hears
// of changes through OnChange.
class TZRKButtonLayout : public TZRKGlyphTextLayout {
    ZRK_CLASS(TZRKButtonLayout)
public:
    TZRKButtonLayout();

    bool Arrow() const noexcept { return FArrow; }
    void SetArrow(bool v);
    TColor ArrowColor() const noexcept { return FArrowColor; }
    void SetArrowColor(TColor v);
    // Index 0: ArrowIndent, the gap between arrow and caption or glyph.
    int GetArrowInt(int index) const noexcept { return index == 0 ? FArrowIndent : 0; }
    void SetArrowInt(int index, int v);
    int ArrowIndent() const noexcept { return FArrowIndent; }
    void SetArrowIndent(int v) { SetArrowInt(0, v); }
    TZRKArrowPosition ArrowPosition() const noexcept { return FArrowPosition; }
    void SetArrowPosition(TZRKArrowPosition v);
    // Half the arrow's width; kept within 2..10.
    TZRKDDArrowSize ArrowSize() const noexcept { return FArrowSize; }
    void SetArrowSize(TZRKDDArrowSize v);

    // From a button layout also the arrow settings, one change notification.
    void Assign(TPersistent* source) override;

private:
    bool FArrow = false;
    TColor FArrowColor = TColor(0);
    int FArrowIndent = 3;
    TZRKArrowPosition FArrowPosition = TZRKArrowPosition::apRightText;
    TZRKDDArrowSize FArrowSize = 3;
};

// Where DrawGlyphText put things: the union of glyph and caption, and each alone.
struct TZRKGlyphTextResult {
    TRect Union, Text, Glyph;
};

// The complete geometry of one glyph-and-caption face.
struct TZRKGlyphTextPlacement {
    TRect Text, Glyph, Union;
    TRect Focus; // what DrawGlyphText hands back in its glyph-rectangle argument
    bool HasText = false, HasGlyph = false;
    bool HasArrow = false;
    TPoint Arrow; // top-left of the drop-down arrow when HasArrow
    Cardinal TextFlags = 0;
};

// Measures a caption given the rectangle it starts from (its width limits word breaks) and
// returns the rectangle it needs; only called when there is a text.
using TZRKTextMeasure = std::function<TRect(const TRect& start)>;

// Places glyph (of glyphSize, none when hasGlyph is false or the size is empty), caption
// and arrow in area by the layout (the default layout's settings when null).  Nothing is
// drawn; measure sizes the caption.
TZRKGlyphTextPlacement LayoutGlyphText(const TZRKGlyphTextLayout* layout, bool hasText,
                                       const TZRKTextMeasure& measure, bool hasGlyph, TSize glyphSize,
                                       Cardinal textFlags, TZRKDrawTextStyles styles, bool wordBreak,
                                       const TRect& area);

// Lays out and (unless dtCalculate) draws the caption with DrawCaptionText, the glyph from
// glyphRect of glyph (masked with mask, or keyed on transparentColor when transparentGlyph)
// and the arrow.  On return glyphRect holds the focus rectangle.
void DrawGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, TZRKGlyphTextResult& result,
                   Cardinal textFlags, TZRKDrawTextStyles styles, bool transparentGlyph, bool showAccel,
                   bool wordBreak, const TZRKGlyphTextLayout* layout, TColor transparentColor, TCanvas* mask,
                   TRect& glyphRect, TCanvas* glyph, const TRect& area);
// The same with the glyph, its size and transparent colour taken from a bitmap (none when
// missing or empty).  On return area holds the focus rectangle.
void DrawButtonGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, Cardinal textFlags,
                         TZRKDrawTextStyles styles, bool transparentGlyph, bool showAccel, bool wordBreak,
                         const TZRKGlyphTextLayout* layout, TBitmap* mask, TBitmap* glyph, TRect& area);

// The same with the glyph taken from an image list (image imageIndex of sub-list listIndex,
// drawn by the list with its own transparency; none when the list lacks it).  On return
// area holds the focus rectangle.
void DrawListGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, Cardinal textFlags,
                       TZRKDrawTextStyles styles, bool showAccel, bool wordBreak,
                       const TZRKGlyphTextLayout* layout, TCustomImageList* list, int listIndex,
                       int imageIndex, TRect& area);

// A drop-down arrow of half-width size (2..15, else nothing) with its top-left at (x, y),
// pointing down or up.  Disabled: an embossed grey arrow.
void DrawDropArrow(TCanvas& canvas, int x, int y, bool enabled, bool down, TColor color, int size);

} // namespace zrk
