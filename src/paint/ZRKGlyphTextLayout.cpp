// SPDX-License-Identifier: MIT
// Glyph-and-caption layout.  The geometry is one pure function so that painting, hit testing
// and measuring never disagree; the drawing routine only adds ink at the places it returns.
#include "paint/ZRKGlyphTextLayout.h"

#include "paint/ZRKFillUtils.h"
#include "paint/ZRKImageAccess.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

#include <algorithm>

namespace zrk {

namespace {

using DT = TZRKDrawTextStyle;
using TA = TZRKTextArrange;
using AP = TZRKArrowPosition;

const TTypeInfo& TextArrangeType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKTextArrange", {u"taLeft", u"taLeftTop", u"taRight", u"taRightTop", u"taTop",
                                          u"taTopLeft", u"taBottom", u"taBottomLeft"});
    return t;
}
const TTypeInfo& AlignmentType() {
    static const TTypeInfo t = MakeEnumType(
        u"TZRKAlignment", {u"agTopLeft", u"agTopCenter", u"agTopRight", u"agCenterLeft", u"agCenter",
                           u"agCenterRight", u"agBottomLeft", u"agBottomCenter", u"agBottomRight"});
    return t;
}
const TTypeInfo& ArrowPositionType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKArrowPosition", {u"apRightText", u"apLeftText", u"apRightGlyph", u"apLeftGlyph"});
    return t;
}
const TTypeInfo& ArrowSizeType() {
    static const TTypeInfo t = MakeOrdinalType(u"TZRKDDArrowSize", TOrdType::otUByte, 2, 10);
    return t;
}

} // namespace

// The registered defaults match the field initialisers in the header. OffsetX and OffsetY share
// one getter and setter pair, told apart by Index 0 and 1. Alignment gets no default here;
// TZRKButtonLayout registers it again with agCenter, the value its constructor sets.
ZRK_CLASS_IMPL_PUBLISHED(TZRKGlyphTextLayout, TZRKObject, nullptr) {
    P.Prop<&TZRKGlyphTextLayout::AlignText2Glyph, &TZRKGlyphTextLayout::SetAlignText2Glyph>(
         u"AlignText2Glyph", TextArrangeType())
        .Default(TA::taRight);
    P.Prop<&TZRKGlyphTextLayout::Alignment, &TZRKGlyphTextLayout::SetAlignment>(u"Alignment", AlignmentType())
        .NoDefault();
    P.Prop<&TZRKGlyphTextLayout::GetOffset, &TZRKGlyphTextLayout::SetOffset>(u"OffsetX", IntegerType())
        .Index(0)
        .Default(0);
    P.Prop<&TZRKGlyphTextLayout::GetOffset, &TZRKGlyphTextLayout::SetOffset>(u"OffsetY", IntegerType())
        .Index(1)
        .Default(0);
    P.Prop<&TZRKGlyphTextLayout::Spacing, &TZRKGlyphTextLayout::SetSpacing>(u"Spacing", IntegerType())
        .Default(2);
}

TZRKGlyphTextLayout::TZRKGlyphTextLayout(TPersistent* owner) : TZRKObject(owner) {}

// Each setter returns early on an unchanged value, so Change is called only when something really
// changes.
void TZRKGlyphTextLayout::SetAlignText2Glyph(TZRKTextArrange v) {
    if (v == FAlignText2Glyph) return;
    FAlignText2Glyph = v;
    Change();
}

// Index 0 selects OffsetX; any other index writes OffsetY.
void TZRKGlyphTextLayout::SetOffset(int index, int v) {
    int& f = index == 0 ? FOffsetX : FOffsetY;
    if (v == f) return;
    f = v;
    Change();
}

void TZRKGlyphTextLayout::SetSpacing(int v) {
    if (v == FSpacing) return;
    FSpacing = v;
    Change();
}

void TZRKGlyphTextLayout::SetAlignment(TZRKAlignment v) {
    if (v == FAlignment) return;
    FAlignment = v;
    Change();
}

// Fields are copied directly rather than through the setters, so a single Change covers all five.
// A source that is not a glyph-text layout goes to TZRKObject::Assign.
void TZRKGlyphTextLayout::Assign(TPersistent* source) {
    if (source == this) return;
    if (auto* l = dynamic_cast<TZRKGlyphTextLayout*>(source)) {
        FAlignText2Glyph = l->FAlignText2Glyph;
        FOffsetX = l->FOffsetX;
        FOffsetY = l->FOffsetY;
        FSpacing = l->FSpacing;
        FAlignment = l->FAlignment;
        Change();
        return;
    }
    TZRKObject::Assign(source);
}

ZRK_CLASS_IMPL_PUBLISHED(TZRKButtonLayout, TZRKGlyphTextLayout, nullptr) {
    P.Prop<&TZRKButtonLayout::Alignment, &TZRKButtonLayout::SetAlignment>(u"Alignment", AlignmentType())
        .Default(TZRKAlignment::agCenter);
    P.Prop<&TZRKButtonLayout::Arrow, &TZRKButtonLayout::SetArrow>(u"Arrow").Default(false);
    P.Prop<&TZRKButtonLayout::ArrowColor, &TZRKButtonLayout::SetArrowColor>(u"ArrowColor", ColorType())
        .Default(TColor(0));
    P.Prop<&TZRKButtonLayout::GetArrowInt, &TZRKButtonLayout::SetArrowInt>(u"ArrowIndent", IntegerType())
        .Index(0)
        .Default(3);
    P.Prop<&TZRKButtonLayout::ArrowPosition, &TZRKButtonLayout::SetArrowPosition>(u"ArrowPosition",
                                                                                  ArrowPositionType())
        .Default(AP::apRightText);
    P.Prop<&TZRKButtonLayout::ArrowSize, &TZRKButtonLayout::SetArrowSize>(u"ArrowSize", ArrowSizeType())
        .Default(3);
}

TZRKButtonLayout::TZRKButtonLayout() : TZRKGlyphTextLayout(nullptr) {
    FAlignment = TZRKAlignment::agCenter;
}

void TZRKButtonLayout::SetArrow(bool v) {
    if (v == FArrow) return;
    FArrow = v;
    Change();
}

void TZRKButtonLayout::SetArrowColor(TColor v) {
    if (v == FArrowColor) return;
    FArrowColor = v;
    Change();
}

void TZRKButtonLayout::SetArrowInt(int index, int v) {
    // Only index 0 (ArrowIndent) is stored; any other index is ignored.
    if (index != 0 || v == FArrowIndent) return;
    FArrowIndent = v;
    Change();
}

void TZRKButtonLayout::SetArrowPosition(TZRKArrowPosition v) {
    if (v == FArrowPosition) return;
    FArrowPosition = v;
    Change();
}

void TZRKButtonLayout::SetArrowSize(TZRKDDArrowSize v) {
    // The value is clamped before the comparison, so 12 is stored as 10, and setting 12 again
    // causes no second notification.
    v = std::clamp(v, 2, 10);
    if (v == FArrowSize) return;
    FArrowSize = v;
    Change();
}

// The base settings go through their setters between BeginUpdate and EndUpdate(true). The arrow
// fields are copied as they are, without the clamp. A plain TZRKGlyphTextLayout source reaches the
// base Assign, which leaves the arrow settings unchanged.
void TZRKButtonLayout::Assign(TPersistent* source) {
    if (source == this) return;
    if (auto* l = dynamic_cast<TZRKButtonLayout*>(source)) {
        BeginUpdate();
        SetAlignText2Glyph(l->AlignText2Glyph());
        SetOffsetX(l->OffsetX());
        SetOffsetY(l->OffsetY());
        SetSpacing(l->Spacing());
        SetAlignment(l->Alignment());
        FArrow = l->FArrow;
        FArrowColor = l->FArrowColor;
        FArrowIndent = l->FArrowIndent;
        FArrowPosition = l->FArrowPosition;
        FArrowSize = l->FArrowSize;
        EndUpdate(true);
        return;
    }
    TZRKGlyphTextLayout::Assign(source);
}

TZRKDrawTextStyles FocusStyleDrawStyles(TZRKGlyphTextFocusStyle style) noexcept {
    switch (style) {
    case TZRKGlyphTextFocusStyle::fcText:
        return {DT::dtRectText};
    case TZRKGlyphTextFocusStyle::fcGlyph:
        return {DT::dtRectGlyph};
    case TZRKGlyphTextFocusStyle::fcGlyphText:
        return {DT::dtRectGlyphText};
    default:
        return {};
    }
}

// The table is indexed by the enum's ordinal, in the order AlignmentType lists. For example,
// agCenterRight (ordinal 5) yields DT_RIGHT | DT_VCENTER, and agTopLeft yields 0.
Cardinal AlignmentTextFlags(TZRKAlignment alignment) noexcept {
    static constexpr Cardinal flags[] = {0,
                                         DT_CENTER,
                                         DT_RIGHT,
                                         DT_VCENTER,
                                         DT_CENTER | DT_VCENTER,
                                         DT_RIGHT | DT_VCENTER,
                                         DT_BOTTOM,
                                         DT_CENTER | DT_BOTTOM,
                                         DT_RIGHT | DT_BOTTOM};
    return flags[int(alignment)];
}

TZRKGlyphTextPlacement LayoutGlyphText(const TZRKGlyphTextLayout* layout, bool hasText,
                                       const TZRKTextMeasure& measure, bool hasGlyph, TSize glyphSize,
                                       Cardinal textFlags, TZRKDrawTextStyles styles, bool wordBreak,
                                       const TRect& area) {
    // A null layout uses one shared layout with its constructor defaults (taRight, Spacing 2,
    // agTopLeft). Because it is not a TZRKButtonLayout, it never produces an arrow.
    static const TZRKGlyphTextLayout defaults(nullptr);
    const TZRKGlyphTextLayout& L = layout ? *layout : defaults;
    auto* button = dynamic_cast<const TZRKButtonLayout*>(&L);
    TZRKGlyphTextPlacement p;

    // A glyph with zero width or height counts as absent. A 0x16 glyphSize therefore reserves no
    // space and returns HasGlyph false.
    hasGlyph = hasGlyph && glyphSize.cx > 0 && glyphSize.cy > 0;
    TRect G = hasGlyph ? TRect{0, 0, glyphSize.cx, glyphSize.cy} : TRect{};
    // Spacing is used only when text and glyph are both present or both absent. With only one of
    // them, s is 0.
    const int s = hasText == hasGlyph ? L.Spacing() : 0;
    TRect T{};
    if (hasText) {
        // The caption is measured against the width left beside the glyph. For example, an area
        // 100 wide with spacing 2 and a 16-wide glyph starts at 82. The result is then moved to
        // the origin so that only its size matters.
        T = measure(TRect{0, 0, std::abs(area.Width()) - s - G.Width(), 0});
        OffsetRect(T, -T.Left, -T.Top);
    }

    const bool arrow = button && button->Arrow();
    const int size = arrow ? button->ArrowSize() : 0, indent = arrow ? button->ArrowIndent() : 0;
    const int aw = 2 * size - 1;
    const AP pos = arrow ? button->ArrowPosition() : AP::apRightText;
    // This reserves room for the arrow. With size 3 and indent 3, aw is 5 (the arrow's pixel
    // width) and grow is 8. The growth goes on the glyph's right edge for glyph positions,
    // otherwise on the caption's.
    if (arrow) {
        const int grow = 2 * size + indent - 1;
        if (pos == AP::apRightGlyph || pos == AP::apLeftGlyph)
            G.Right += grow;
        else
            T.Right += grow;
    }
    const bool calculate = styles.Contains(DT::dtCalculate);
    // dtCalculate forces the union focus rectangle.
    if (calculate) styles.Include(DT::dtRectGlyphText);

    // Block-relative positions: centre the smaller element across the stacking direction,
    // then set them apart along it.
    const TA arrange = L.AlignText2Glyph();
    // This depends on the enum order: the first four arrangements (taLeft to taRightTop) place the
    // caption beside the glyph, and the rest stack them.
    const bool sideBySide = arrange <= TA::taRightTop;
    TSize block;
    TPoint t{0, 0}, g{0, 0};
    if (sideBySide) {
        // For example, text 14 high beside a glyph 16 high gives H 16 and t.Y 1. With equal
        // heights both offsets stay 0.
        const int H = std::max(T.Height(), G.Height());
        if (T.Height() < G.Height())
            t.Y = (H - T.Height()) / 2;
        else
            g.Y = (H - G.Height()) / 2;
        block = {T.Width() + s + G.Width(), H};
    } else {
        const int W = std::max(T.Width(), G.Width());
        if (T.Width() < G.Width())
            t.X = (W - T.Width()) / 2;
        else
            g.X = (W - G.Width()) / 2;
        block = {W, T.Height() + s + G.Height()};
    }
    // The stacking offset comes next. For example, taRight with a 16-wide glyph and s 2 sets t.X
    // to 18, putting the caption right of the glyph. taRightTop drops the glyph one pixel instead
    // of centring it. taLeftTop, taTopLeft and taBottomLeft reset the glyph's cross offset to 0.
    switch (arrange) {
    case TA::taLeft:
        g.X = T.Width() + s;
        break;
    case TA::taLeftTop:
        g = {T.Width() + s, 0};
        break;
    case TA::taRight:
        t.X = G.Width() + s;
        break;
    case TA::taRightTop:
        t.X = G.Width() + s;
        g.Y = 1;
        break;
    case TA::taTop:
        g.Y = T.Height() + s;
        break;
    case TA::taTopLeft:
        g = {0, T.Height() + s};
        break;
    case TA::taBottom:
        t.Y = G.Height() + s;
        break;
    case TA::taBottomLeft:
        t.Y = G.Height() + s;
        g = {0, 0};
        break;
    }
    OffsetRect(T, t.X, t.Y);
    OffsetRect(G, g.X, g.Y);

    // Without dtAutoSize, the whole block is aligned in area by Alignment, and the caption gets
    // one extra pixel right and down relative to the glyph. With dtAutoSize, positions stay
    // relative to (0,0) and only the offsets below apply.
    if (!styles.Contains(DT::dtAutoSize)) {
        const TRect b = AlignRect(L.Alignment(), TRect{0, 0, block.cx, block.cy}, area);
        OffsetRect(T, b.Left + 1, b.Top + 1);
        OffsetRect(G, b.Left, b.Top);
    }
    // apLeftText moves the caption right by indent + aw, which equals the grow added to its width
    // earlier. This leaves the arrow's room on its left.
    if (arrow && pos == AP::apLeftText) OffsetRect(T, indent + aw, 0);
    OffsetRect(T, L.OffsetX(), L.OffsetY());
    OffsetRect(G, L.OffsetX(), L.OffsetY());

    textFlags |= DT_EXPANDTABS;
    // Alignment flags are added only for word-wrapped text, so that the wrapped lines align inside
    // T.
    if (wordBreak) textFlags |= DT_WORDBREAK | AlignmentTextFlags(L.Alignment());
    // dtRectClip trims only the caption, to the area's right and bottom edges; the glyph is not
    // clipped.
    if (styles.Contains(DT::dtRectClip)) {
        T.Right = std::min(T.Right, area.Right);
        T.Bottom = std::min(T.Bottom, area.Bottom);
    }

    // Later style checks override earlier ones, so dtRectGlyphText beats dtRectGlyph, which beats
    // dtRectText. With none of them, the area shrinks by 1 on each side. dtCalculate then adds 1
    // more, so its union focus ends up 2 pixels larger than the union.
    bool focusChosen = false;
    TRect F = area;
    if (styles.Contains(DT::dtRectText)) {
        F = T;
        InflateRect(F, 1, 1);
        focusChosen = true;
    }
    if (arrow && (pos == AP::apRightText || pos == AP::apLeftText)) {
        p.HasArrow = true;
        // The arrow is centred on the caption. For example, T at top 10 with height 14 and size 3
        // gives Y = 10 + 7 − 1 = 16.
        p.Arrow.Y = T.Top + T.Height() / 2 - size / 2;
        if (pos == AP::apRightText)
            p.Arrow.X = wordBreak ? T.Right - size - 1 : T.Right - aw - 1;
        else
            p.Arrow.X = T.Left - indent - aw;
    }
    // apLeftGlyph shifts the glyph right by indent + aw after the text focus is chosen. The glyph
    // focus, the union and the glyph arrow below all include the shift.
    if (arrow && pos == AP::apLeftGlyph) OffsetRect(G, indent + aw, 0);
    if (styles.Contains(DT::dtRectGlyph)) {
        F = G;
        focusChosen = true;
    }
    UnionRect(p.Union, G, T);
    if (styles.Contains(DT::dtRectGlyphText)) {
        F = p.Union;
        InflateRect(F, 1, 1);
        focusChosen = true;
    }
    if (arrow && (pos == AP::apRightGlyph || pos == AP::apLeftGlyph)) {
        p.HasArrow = true;
        // apRightGlyph puts the arrow inside the width grown earlier. apLeftGlyph puts it in the
        // room freed by the shift.
        p.Arrow.X = pos == AP::apRightGlyph ? G.Right - aw : G.Left - indent - aw;
        p.Arrow.Y = G.Top + G.Height() / 2 - size / 2;
    }
    if (!focusChosen) InflateRect(F, -1, -1);
    if (calculate) InflateRect(F, 1, 1);

    p.Text = T;
    p.Glyph = G;
    p.Focus = F;
    p.HasText = hasText;
    p.HasGlyph = hasGlyph;
    p.TextFlags = textFlags;
    return p;
}

void DrawGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, TZRKGlyphTextResult& result,
                   Cardinal textFlags, TZRKDrawTextStyles styles, bool transparentGlyph, bool showAccel,
                   bool wordBreak, const TZRKGlyphTextLayout* layout, TColor transparentColor, TCanvas* mask,
                   TRect& glyphRect, TCanvas* glyph, const TRect& area) {
    result = {};
    // With dtGhostGlyph and no canvas, glyph space is reserved, but the glyph drawing below needs
    // a glyph canvas, so nothing is drawn there.
    const bool hasGlyph = (glyph || styles.Contains(DT::dtGhostGlyph)) && !glyphRect.IsEmpty();
    // The lambda captures by reference and measures with the canvas's current font;
    // LayoutGlyphText calls it only when there is text.
    const TZRKTextMeasure measure = [&](const TRect& start) {
        TRect r = start;
        MeasureCaptionText(text, caption, r, textFlags, 0, showAccel, wordBreak, &canvas.Font());
        return r;
    };
    const TZRKGlyphTextPlacement p =
        LayoutGlyphText(layout, !text.empty(), measure, hasGlyph, {glyphRect.Width(), glyphRect.Height()},
                        textFlags, styles, wordBreak, area);
    // Text is drawn without a background fill; the brush style is not restored afterwards.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);

    // With dtCalculate nothing is drawn, but result and glyphRect are still filled in.
    const bool draw = !styles.Contains(DT::dtCalculate);
    if (draw && p.HasText) DrawCaptionText(canvas, text, caption, p.Text, p.TextFlags, styles);
    if (draw && p.HasGlyph && glyph) {
        Word mode = 0;
        // A non-empty mask canvas selects mask drawing, otherwise the key colour is used; 0 draws
        // the glyph opaque.
        if (transparentGlyph) mode = mask ? dbMask : dbKeyColor;
        TRect covered;
        // The destination takes glyphRect's size, not p.Glyph's, because for glyph arrow positions
        // p.Glyph also includes the arrow's room.
        DrawBitmapInRect(canvas,
                         TRect{p.Glyph.Left, p.Glyph.Top, p.Glyph.Left + glyphRect.Width(),
                               p.Glyph.Top + glyphRect.Height()},
                         glyph, glyphRect, mask, covered, transparentColor, mode);
    }
    if (draw && p.HasArrow) {
        // HasArrow is set only for a TZRKButtonLayout; a null layout falls back to a plain one.
        // This makes the static cast match the object.
        auto* button = static_cast<const TZRKButtonLayout*>(layout);
        DrawDropArrow(canvas, p.Arrow.X, p.Arrow.Y, styles.Contains(DT::dtEnabled), true,
                      button->ArrowColor(), button->ArrowSize());
    }
    result.Union = p.Union;
    result.Text = p.Text;
    result.Glyph = p.Glyph;
    // glyphRect is written last. It carried the source rectangle in, and its size was still needed
    // above.
    glyphRect = p.Focus;
}

void DrawButtonGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, Cardinal textFlags,
                         TZRKDrawTextStyles styles, bool transparentGlyph, bool showAccel, bool wordBreak,
                         const TZRKGlyphTextLayout* layout, TBitmap* mask, TBitmap* glyph, TRect& area) {
    // An empty bitmap counts as no glyph, and an empty mask as no mask, which leaves key-colour
    // transparency.
    const bool has = glyph && !glyph->Empty();
    TRect glyphRect = has ? TRect{0, 0, glyph->Width(), glyph->Height()} : TRect{};
    TZRKGlyphTextResult result;
    DrawGlyphText(canvas, text, caption, result, textFlags, styles, transparentGlyph, showAccel, wordBreak,
                  layout, has ? glyph->TransparentColor() : clNone,
                  mask && !mask->Empty() ? mask->Canvas() : nullptr, glyphRect,
                  has ? glyph->Canvas() : nullptr, area);
    area = glyphRect;
}

void DrawListGlyphText(TCanvas& canvas, StringView text, TZRK3DCaption* caption, Cardinal textFlags,
                       TZRKDrawTextStyles styles, bool showAccel, bool wordBreak,
                       const TZRKGlyphTextLayout* layout, TCustomImageList* list, int listIndex,
                       int imageIndex, TRect& area) {
    const bool has = ListImageExists(list, listIndex, imageIndex);
    const int w = has ? ListImageWidth(list, listIndex) : 0, h = has ? ListImageHeight(list, listIndex) : 0;
    // A ghost glyph of the image's size lays the face out; the list draws the image itself
    // so that its mask (or key colour) and disabled look apply.
    TRect glyphRect{0, 0, w, h};
    TZRKDrawTextStyles ghost = styles;
    if (has) ghost.Include(DT::dtGhostGlyph);
    TZRKGlyphTextResult result;
    // No glyph canvas and transparentGlyph false are passed, so this call draws only the caption
    // and the arrow and returns the placement.
    DrawGlyphText(canvas, text, caption, result, textFlags, ghost, false, showAccel, wordBreak, layout,
                  clNone, nullptr, glyphRect, nullptr, area);
    if (has && !styles.Contains(DT::dtCalculate)) {
        const int x = result.Glyph.Left, y = result.Glyph.Top;
        // The glyph is drawn at the placed top-left. One path draws a key-coloured image itself;
        // the other lets the list draw, greyed when dtEnabled is absent.
        if (PackImageList(list))
            DrawListImage(canvas, TRect{x, y, x + w, y + h}, dbKeyColor, 0,
                          ListImageTransparentColor(list, listIndex, imageIndex), list, listIndex,
                          imageIndex);
        else
            list->Draw(&canvas, x, y, imageIndex, styles.Contains(DT::dtEnabled));
    }
    area = glyphRect;
}

void DrawDropArrow(TCanvas& canvas, int x, int y, bool enabled, bool down, TColor color, int size) {
    // Sizes outside 2..15 draw nothing.
    if (size < 2 || size > 15) return;
    if (!enabled) {
        // The recursive call passes enabled true, so it stops after one level. It draws the
        // highlight arrow one pixel down-right, and the grey arrow is drawn over it.
        DrawDropArrow(canvas, x + 1, y + 1, true, down, clHighlightText, size);
        color = clGrayText;
    }
    TPen& pen = canvas.Pen();
    pen.SetStyle(TPenStyle::psSolid);
    pen.SetWidth(1);
    pen.SetColor(color);
    if (down) {
        // Pointing down with size 3: rows 0 and 1 span 5 and 3 pixels from x and x+1, and the
        // final row puts one pixel at x+2. That is aw = 2·size−1 wide and size rows high.
        for (int i = 0; i <= size - 2; ++i) {
            canvas.MoveTo(x + i, y + i);
            canvas.LineTo(x + 2 * size - i - 1, y + i);
        }
        canvas.MoveTo(x + size - 1, y + size - 1);
        canvas.LineTo(x + size, y + size - 1);
    } else {
        // Pointing up: row i spans 2i+1 pixels centred on x + size/2, widening downwards.
        const int cx = x + size / 2;
        for (int i = 0; i <= size - 1; ++i) {
            canvas.MoveTo(cx - i, y + i);
            canvas.LineTo(cx + i + 1, y + i);
        }
    }
}

} // namespace zrk
