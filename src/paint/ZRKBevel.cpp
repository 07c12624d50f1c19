// SPDX-License-Identifier: MIT
#include "paint/ZRKBevel.h"

#include "paint/ZRKGraphUtils.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <iterator>

namespace zrk {

namespace {

// Run-time type descriptions for the streamed enums, sets and ranges. Each is built once, on its
// first call.
const TTypeInfo& BevelStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKBevelStyle", {u"bvNone", u"bvLowered", u"bvRaised", u"bvFrameLowered",
                                         u"bvFrameRaised", u"bvNormal", u"bvShadow", u"bvSpace", u"bvFlat"});
    return t;
}
const TTypeInfo& BevelModeType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKBevelMode", {u"bmCustom", u"bmStandard", u"bmEdge", u"bmWindows"});
    return t;
}
const TTypeInfo& BorderStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKBorderStyle",
                     {u"lsNone", u"lsSingle", u"lsLowered", u"lsRaised", u"lsRaisedspb", u"lsLoweredspb",
                      u"lsRaisedExt", u"lsLoweredExt", u"lsFrameInset", u"lsFrameOffset", u"lsWindowBorder",
                      u"lsSingleRaised", u"lsSingleLowered", u"lsDoubleRaised", u"lsDoubleLowered"});
    return t;
}
const TTypeInfo& EdgeStyleType() {
    static const TTypeInfo t =
        MakeEnumType(u"TZRKEdgeStyle", {u"etRaisedInner", u"etRaisedOuter", u"etSunkenInner",
                                        u"etSunkenOuter", u"etBump", u"etEtched", u"etRaised", u"etSunken"});
    return t;
}
const TTypeInfo& FrameSidesType() {
    static const TTypeInfo e = MakeEnumType(u"TZRKFrameSide", {u"fsBottom", u"fsLeft", u"fsRight", u"fsTop"});
    static const TTypeInfo t = MakeSetType(u"TZRKFrameSides", e);
    return t;
}
// The ranges 0..50 and 0..255 match the clamps in the width setters.
const TTypeInfo& BevelWidthType() {
    static const TTypeInfo t = MakeOrdinalType(u"TZRKBevelWidth", TOrdType::otUByte, 0, 50);
    return t;
}
const TTypeInfo& BorderWidthType() {
    static const TTypeInfo t = MakeOrdinalType(u"TZRKBorderWidth", TOrdType::otUByte, 0, 255);
    return t;
}

} // namespace

// The three colours share GetColor and SetColor: index 0 is the border, 1 the light and 2 the
// shadow colour. Mode declares no default.
ZRK_CLASS_IMPL_PUBLISHED(TZRKBevel, TZRKObject, nullptr) {
    P.Prop<&TZRKBevel::StyleInner, &TZRKBevel::SetStyleInner>(u"StyleInner", BevelStyleType())
        .Default(TZRKBevelStyle::bvNone)
        .Stored<&TZRKBevel::IsStyleInnerStored>();
    P.Prop<&TZRKBevel::StyleOuter, &TZRKBevel::SetStyleOuter>(u"StyleOuter", BevelStyleType())
        .Default(TZRKBevelStyle::bvNone)
        .Stored<&TZRKBevel::IsStyleOuterStored>();
    P.Prop<&TZRKBevel::WidthInner, &TZRKBevel::SetWidthInner>(u"WidthInner", BevelWidthType()).Default(1);
    P.Prop<&TZRKBevel::WidthOuter, &TZRKBevel::SetWidthOuter>(u"WidthOuter", BevelWidthType()).Default(1);
    P.Prop<&TZRKBevel::GetColor, &TZRKBevel::SetColor>(u"BorderColor", ColorType())
        .Index(0)
        .Default(clBtnFace);
    P.Prop<&TZRKBevel::BorderSides, &TZRKBevel::SetBorderSides>(u"BorderSides", FrameSidesType())
        .Default(AllFrameSides);
    P.Prop<&TZRKBevel::BorderWidth, &TZRKBevel::SetBorderWidth>(u"BorderWidth", BorderWidthType()).Default(0);
    P.Prop<&TZRKBevel::BorderInnerWidth, &TZRKBevel::SetBorderInnerWidth>(u"BorderInnerWidth",
                                                                          BorderWidthType())
        .Default(0);
    P.Prop<&TZRKBevel::EdgeStyle, &TZRKBevel::SetEdgeStyle>(u"EdgeStyle", EdgeStyleType())
        .Default(TZRKEdgeStyle::etEtched);
    P.Prop<&TZRKBevel::GetColor, &TZRKBevel::SetColor>(u"LightColor", ColorType())
        .Index(1)
        .Default(clBtnHighlight);
    P.Prop<&TZRKBevel::Mode, &TZRKBevel::SetMode>(u"Mode", BevelModeType()).NoDefault();
    P.Prop<&TZRKBevel::GetColor, &TZRKBevel::SetColor>(u"ShadowColor", ColorType())
        .Index(2)
        .Default(clBtnShadow);
    P.Prop<&TZRKBevel::StandardStyle, &TZRKBevel::SetStandardStyle>(u"StandardStyle", BorderStyleType())
        .Default(TZRKBorderStyle::lsSingleLowered);
}

using BS = TZRKBevelStyle;
using BM = TZRKBevelMode;

TZRKBevel::TZRKBevel(TPersistent* owner) : TZRKObject(owner) {}

// The shadow spans both rings. Setting inner to bvShadow also sets outer to bvShadow, and moving
// inner off bvShadow resets outer to bvNone; for example, inner changing from bvShadow to
// bvLowered leaves outer bvNone.
void TZRKBevel::SetStyleInner(TZRKBevelStyle v) {
    if (v == FBevelStyleInner) return;
    // The shadow is held by both rings or by neither.
    if (FBevelStyleInner == BS::bvShadow) FBevelStyleOuter = BS::bvNone;
    if (v == BS::bvShadow) FBevelStyleOuter = BS::bvShadow;
    FBevelStyleInner = v;
    Change();
}

// Same rule as SetStyleInner, with the two rings swapped.
void TZRKBevel::SetStyleOuter(TZRKBevelStyle v) {
    if (v == FBevelStyleOuter) return;
    if (FBevelStyleOuter == BS::bvShadow) FBevelStyleInner = BS::bvNone;
    if (v == BS::bvShadow) FBevelStyleInner = BS::bvShadow;
    FBevelStyleOuter = v;
    Change();
}

// The value is clamped before it is compared, so 80 is stored as 50, and a later 90 then counts as
// no change.
void TZRKBevel::SetWidthInner(int v) {
    v = std::clamp(v, 0, 50);
    if (v == FBevelWidthInner) return;
    FBevelWidthInner = TZRKBevelWidth(v);
    Change();
}

void TZRKBevel::SetWidthOuter(int v) {
    v = std::clamp(v, 0, 50);
    if (v == FBevelWidthOuter) return;
    FBevelWidthOuter = TZRKBevelWidth(v);
    Change();
}

TColor TZRKBevel::GetColor(int index) const noexcept {
    switch (index) {
    case 0:
        return FBorderColor;
    case 1:
        return FLightColor;
    default:
        return FShadowColor;
    }
}

// Any index other than 0 or 1 selects the shadow colour, matching GetColor.
void TZRKBevel::SetColor(int index, TColor v) {
    TColor* f = index == 0 ? &FBorderColor : index == 1 ? &FLightColor : &FShadowColor;
    if (*f == v) return;
    *f = v;
    Change();
}

// Intersecting with AllFrameSides drops any bits outside the four sides before the comparison.
void TZRKBevel::SetBorderSides(TZRKFrameSides v) {
    v = v * AllFrameSides;
    if (v == FBorderSides) return;
    FBorderSides = v;
    Change();
}

void TZRKBevel::SetBorderWidth(int v) {
    v = std::clamp(v, 0, 255);
    if (v == FBorderWidth) return;
    FBorderWidth = TZRKBorderWidth(v);
    Change();
}

void TZRKBevel::SetBorderInnerWidth(int v) {
    v = std::clamp(v, 0, 255);
    if (v == FBorderSpace) return;
    FBorderSpace = TZRKBorderWidth(v);
    Change();
}

void TZRKBevel::SetEdgeStyle(TZRKEdgeStyle v) {
    if (v == FEdgeStyle) return;
    FEdgeStyle = v;
    Change();
}

// FModeChanging stays true only while Change runs. The guard clears it on the way out, even if
// Change throws.
void TZRKBevel::SetMode(TZRKBevelMode v) {
    if (v == FMode) return;
    FMode = v;
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{FModeChanging};
    FModeChanging = true;
    Change();
}

// FStyle is always stored, but listeners are notified only in standard mode, the only mode whose
// extent and painting read it.
void TZRKBevel::SetStandardStyle(TZRKBorderStyle v) {
    if (v == FStyle) return;
    FStyle = v;
    if (FMode == BM::bmStandard) Change();
}

// The extents are recomputed with no change notification.
void TZRKBevel::SetSupportWindowsMode(bool v) noexcept {
    FSupport = v;
    UpdateExtents();
}

// All fields are copied before a single Change, which recomputes the extents from the copied
// values.
void TZRKBevel::Assign(TPersistent* source) {
    if (source == this) return;
    if (auto* b = dynamic_cast<TZRKBevel*>(source)) {
        FBevelStyleInner = b->FBevelStyleInner;
        FBevelStyleOuter = b->FBevelStyleOuter;
        FBevelWidthInner = b->FBevelWidthInner;
        FBevelWidthOuter = b->FBevelWidthOuter;
        FBorderSides = b->FBorderSides;
        FBorderSpace = b->FBorderSpace;
        FBorderWidth = b->FBorderWidth;
        FBorderColor = b->FBorderColor;
        FLightColor = b->FLightColor;
        FShadowColor = b->FShadowColor;
        FMode = b->FMode;
        FStyle = b->FStyle;
        FEdgeStyle = b->FEdgeStyle;
        FSupport = b->FSupport;
        Change();
        return;
    }
    TZRKObject::Assign(source);
}

// The static_assert ties the name table's length to the last mode value, so the names are indexed
// directly by mode.
String TZRKBevel::GetSetStr() const {
    static const char16_t* const names[] = {u"Custom", u"Standard", u"Edge", u"Windows"};
    static_assert(std::size(names) == std::size_t(BM::bmWindows) + 1);
    return String(u"{") + names[int(FMode)] + u"}";
}

// In custom mode the extent is border + space + each non-none ring's width, plus 1 for a frame
// style. For example, outer bvRaised 2, inner bvFrameLowered 1, border 1 and space 0 give 5. A
// shadow counts only the inner width and the space.
int TZRKBevel::ComputeExtent() const noexcept {
    switch (FMode) {
    case BM::bmCustom: {
        if (FBevelStyleInner == BS::bvShadow) return FBevelWidthInner + FBorderSpace;
        auto frame = [](BS s) { return s == BS::bvFrameLowered || s == BS::bvFrameRaised ? 1 : 0; };
        int e = FBorderWidth + FBorderSpace;
        if (FBevelStyleOuter != BS::bvNone) e += FBevelWidthOuter + frame(FBevelStyleOuter);
        if (FBevelStyleInner != BS::bvNone) e += FBevelWidthInner + frame(FBevelStyleInner);
        return e;
    }
    case BM::bmStandard:
        return StandardBorderWidth(FStyle) + FBorderSpace;
    case BM::bmEdge:
        return (FBorderSides.Empty() ? 0 : 2) + FBorderSpace;
    case BM::bmWindows:
        return FSupport ? 0 : FBorderSpace + 2;
    }
    return 0;
}

// FExtr is the right and bottom inset. It differs from FExt only for the custom shadow, which also
// takes the outer width on those sides.
void TZRKBevel::UpdateExtents() noexcept {
    FExt = ComputeExtent();
    FExtr = FMode == BM::bmCustom && FBevelStyleOuter == BS::bvShadow
                ? FBevelWidthInner + FBevelWidthOuter + FBorderSpace
                : FExt;
}

// The extents are updated before listeners are notified, so ClientRect already reflects the change
// when they ask.
void TZRKBevel::Change() {
    UpdateExtents();
    TZRKObject::Change();
}

// A custom shadow insets the left and top by inner + space, and the right and bottom by inner +
// outer + space. For example, inner 2, outer 3 and space 1 turn {0,0,100,50} into {3,3,94,44}.
TRect TZRKBevel::ClientRect(const TRect& r) const noexcept {
    if (FMode != BM::bmCustom || FBevelStyleOuter != BS::bvShadow)
        return {r.Left + FExt, r.Top + FExt, r.Right - FExt, r.Bottom - FExt};
    int lt = FBevelWidthInner + FBorderSpace, rb = FBevelWidthInner + FBevelWidthOuter + FBorderSpace;
    return {r.Left + lt, r.Top + lt, r.Right - rb, r.Bottom - rb};
}

namespace {

// The flat ring rule shared by BorderWidth and BorderInnerWidth.
void FlatRing(TCanvas& canvas, TRect& r, int width, TColor color, bool transparent) {
    // Each unit of width is one 1-pixel FrameRect in the given colour, shrinking r by 1 each time.
    // When transparent, r is only shrunk, by the same total, so the inner rectangle matches either
    // way.
    if (width <= 0) return;
    if (transparent) {
        InflateRect(r, -width, -width);
        return;
    }
    canvas.Brush().SetColor(color);
    for (int i = 0; i < width; ++i) {
        canvas.FrameRect(r);
        InflateRect(r, -1, -1);
    }
}

// Indexed by the edge style's ordinal, in the order of the names registered in EdgeStyleType.
UINT EdgeKind(TZRKEdgeStyle s) {
    static const UINT kinds[] = {BDR_RAISEDINNER, BDR_RAISEDOUTER, BDR_SUNKENINNER, BDR_SUNKENOUTER,
                                 EDGE_BUMP,       EDGE_ETCHED,     EDGE_RAISED,     EDGE_SUNKEN};
    return kinds[int(s)];
}

} // namespace

// Returns the rectangle left inside the bevel. When the extent is 0, nothing is drawn and rect
// comes back unchanged; this includes windows mode with support on, even if a border space is set.
TRect TZRKBevel::PaintBevel(TCanvas& canvas, const TRect& rect, bool transparent) {
    TRect r = rect;
    if (FExt == 0) return r;
    switch (FMode) {
    case BM::bmCustom:
        if (FBevelStyleOuter == BS::bvShadow) {
            DrawShadowBevel(canvas, r, FLightColor, transparent, FBevelWidthInner, FBevelWidthOuter,
                            FBorderColor, FShadowColor);
        } else {
            // Outer ring, flat border, then inner ring, each shrinking r so the next one sits
            // inside it.
            DrawBevelRing(canvas, r, FBevelStyleOuter, FBevelWidthOuter, FShadowColor, FLightColor);
            FlatRing(canvas, r, FBorderWidth, FBorderColor, transparent);
            DrawBevelRing(canvas, r, FBevelStyleInner, FBevelWidthInner, FShadowColor, FLightColor);
        }
        break;
    case BM::bmStandard:
        DrawStandardBorder(canvas, r, FStyle, 0);
        break;
    case BM::bmEdge: {
        if (FBorderSides.Empty()) break;
        using S = TZRKFrameSide;
        UINT flags = 0;
        // For example, with only top and bottom edges on {0,0,100,50}, keep is {2,0,98,50} and
        // inner is {0,2,100,48}. The 2-pixel strips on the left and right, where no edge is drawn,
        // are then filled.
        TRect keep = r, inner = r; // keep: R less 2 on the sides without an edge
        if (FBorderSides.Contains(S::fsBottom))
            flags |= BF_BOTTOM, inner.Bottom -= 2;
        else
            keep.Bottom -= 2;
        if (FBorderSides.Contains(S::fsTop))
            flags |= BF_TOP, inner.Top += 2;
        else
            keep.Top += 2;
        if (FBorderSides.Contains(S::fsRight))
            flags |= BF_RIGHT, inner.Right -= 2;
        else
            keep.Right -= 2;
        if (FBorderSides.Contains(S::fsLeft))
            flags |= BF_LEFT, inner.Left += 2;
        else
            keep.Left += 2;
        HDC dc = canvas.Handle();
        // A copy is passed, so r stays the full rectangle for the strip fill below.
        TRect e = r;
        DrawEdge(dc, e, EdgeKind(FEdgeStyle), flags);
        if (!transparent && keep != r) {
            // Only this fill is clipped; the caller's clip comes back afterwards.
            HRGN saved = CreateRectRgn(0, 0, 0, 0);
            // GetClipRgn returns 1 only when a clip region exists. Otherwise the clip is removed
            // afterwards by passing null.
            bool hadClip = GetClipRgn(dc, saved) == 1;
            HRGN strip = CreateRectRgnIndirect(r);
            HRGN hole = CreateRectRgnIndirect(keep);
            CombineRgn(strip, strip, hole, RGN_DIFF);
            ExtSelectClipRgn(dc, strip, RGN_AND);
            // The fill uses whatever brush the canvas currently holds, and the strip clip limits
            // it to the edgeless sides.
            canvas.FillRect(r);
            SelectClipRgn(dc, hadClip ? saved : nullptr);
            DeleteObject(hole);
            DeleteObject(strip);
            DeleteObject(saved);
        }
        // The rectangle shrinks by 2 only on the sides that got an edge.
        r = inner;
        break;
    }
    case BM::bmWindows:
        DrawStandardBorder(canvas, r, TZRKBorderStyle::lsLoweredExt, 0);
        break;
    }
    // Every mode ends with the inner border space ring in the border colour, so it is always the
    // innermost part.
    FlatRing(canvas, r, FBorderSpace, FBorderColor, transparent);
    return r;
}

} // namespace zrk
