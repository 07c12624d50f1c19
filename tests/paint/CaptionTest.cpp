// SPDX-License-Identifier: MIT
// Captions: the settings objects, each effect's passes found again as ink boxes (the
// bounding box of the pixels of one colour), rotation, tracing, outlines, the clip and the
// measuring routines.  Effects use a raster face so every pixel has exactly its pass colour.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKColorUtils.h"
#include "platform/classes/TypeInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::TSurface;
using TS = TZRKThreeDStyle;
using TO = TZRKThreeDOrientation;
using DT = TZRKDrawTextStyle;

namespace {

// Four colours unlike each other and unlike kSentinel, so each pass of an effect can be found
// again by exact colour.
constexpr TColorRef kText = RGB(200, 10, 20);
constexpr TColorRef kLight = RGB(250, 240, 230);
constexpr TColorRef kShadow = RGB(10, 20, 30);
constexpr TColorRef kBrush = RGB(40, 160, 60);
// Inverted box: the first pixel's min and max replace it in BoxOf. An empty pixel set returns it
// unchanged, so two empty sets compare equal.
constexpr TRect kNoInk{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};

const TZRKDrawTextStyles kEnabled{DT::dtEnabled};
constexpr Cardinal kLine = DT_SINGLELINE | DT_NOPREFIX;

using TPixels = std::set<std::pair<int, int>>;

// Grows a half-open box over the pixels. For example, pixels (3, 4) and (5, 4) give {3, 4, 6, 5}.
TRect BoxOf(const TPixels& px) {
    TRect b = kNoInk;
    for (auto [x, y] : px)
        b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1), std::max(b.Bottom, y + 1)};
    return b;
}
// Only exact matches count, which is why effects are drawn in a raster face: smoothed edges would
// add in-between colours.
TPixels PixelsOf(const TSurface& s, TColorRef c) {
    TPixels px;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.At(x, y) == c) px.insert({x, y});
    return px;
}
// Ink is every pixel that differs from kSentinel, the colour an undrawn surface pixel has in these
// checks.
TPixels InkPixels(const TSurface& s) {
    TPixels px;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.At(x, y) != kSentinel) px.insert({x, y});
    return px;
}
TRect InkOf(const TSurface& s, TColorRef c) {
    return BoxOf(PixelsOf(s, c));
}
TRect Ink(const TSurface& s) {
    return BoxOf(InkPixels(s));
}
// Takes r by value, so the caller's rectangle stays as it was.
TRect Shifted(TRect r, int dx, int dy) {
    OffsetRect(r, dx, dy);
    return r;
}

// A canvas lent a surface's DC, with a font.
struct TCanvasOn {
    // S is declared before C, so the surface exists before the canvas takes its DC and is
    // destroyed after the canvas.
    TSurface S;
    TCanvas C;
    TCanvasOn(int w, int h, const char16_t* face = u"MS Sans Serif", int height = -11) : S(w, h) {
        // The canvas gets the text colour kText and the brush kBrush, which the PColor styles use
        // for their text.
        C.SetHandle(S.Dc);
        C.Font().SetName(face);
        C.Font().SetHeight(height);
        C.Font().SetColor(TColor(kText));
        C.Brush().SetColor(TColor(kBrush));
    }
    // Detaches the DC before the members are destroyed, so the canvas never outlives the DC it was
    // lent.
    ~TCanvasOn() { C.SetHandle(nullptr); }
};

// The pixels of plain text drawn at (x, y) with DrawText (single line, no prefix).
TPixels PlainText(StringView text, int x, int y, const char16_t* face = u"MS Sans Serif", int height = -11) {
    // The reference text. A clear brush paints no background, so only glyph pixels become ink. The
    // rectangle runs from (x, y) to (120, 60), not x + 120.
    TCanvasOn cv(120, 60, face, height);
    cv.C.Brush().SetStyle(TBrushStyle::bsClear);
    TRect r{x, y, 120, 60};
    DrawTextEx(cv.C.Handle(), text, r, kLine, nullptr);
    return InkPixels(cv.S);
}

// What stays visible of each colour when the text is put at the given offsets in order
// (later passes cover earlier ones): the expected ink box per colour.
struct TPass {
    int Dx, Dy;
    TColorRef Color;
};
// Each pass writes its shifted glyph pixels into top, so a later pass overwrites an earlier one
// where they overlap. The surviving pixels are then grouped and boxed per colour. Example: glyph
// pixels (0,0) and (1,1) with passes {1,1,light} then {0,0,text} leave (2,2) light, while (1,1)
// and (0,0) end as text.
std::map<TColorRef, TRect> ExpectedInk(const TPixels& glyphs, const std::vector<TPass>& passes) {
    std::map<TColorRef, TPixels> owner;
    std::map<std::pair<int, int>, TColorRef> top;
    for (const TPass& p : passes)
        for (auto [x, y] : glyphs) top[{x + p.Dx, y + p.Dy}] = p.Color;
    for (auto& [pt, c] : top) owner[c].insert(pt);
    std::map<TColorRef, TRect> boxes;
    for (auto& [c, px] : owner) boxes[c] = BoxOf(px);
    return boxes;
}

// Counts OnChange calls, so each setter can be checked to notify once per real change.
struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

} // namespace

// ---- settings objects ------------------------------------------------------------------------

TEST(Caption, DefaultsAndPublishedProperties) {
    TZRK3DCaption c(nullptr);
    EXPECT_EQ(c.DisabledStyle(), TZRKDisabledStyle::dsAuto);
    EXPECT_EQ(c.LightDepth(), 1);
    EXPECT_EQ(c.ShadowDepth(), 1);
    // Raw stored values of two system colours. The light one is checked against clBtnHighlight
    // further down, after only the shadow colour has changed.
    EXPECT_EQ(c.LightColor(), -16777196);
    EXPECT_EQ(c.ShadowColor(), -16777200);
    EXPECT_EQ(c.Style(), TS::tdNone);
    EXPECT_EQ(c.Orientation(), TO::toTopLeft);
    EXPECT_EQ(c.Tracing(), 0);
    // Set through the published property by name. Only ShadowDepth changes, and LightDepth keeps
    // its default.
    SetOrdProp(&c, u"ShadowDepth", 4);
    EXPECT_EQ(c.ShadowDepth(), 4);
    EXPECT_EQ(c.LightDepth(), 1);
    SetOrdProp(&c, u"ShadowColor", TColor(kShadow));
    EXPECT_EQ(c.ShadowColor(), TColor(kShadow));
    EXPECT_EQ(c.LightColor(), clBtnHighlight);
    // Enum properties are set and read by their identifier strings.
    SetEnumProp(&c, *GetPropInfo(&c, u"Style"), u"tdExtrudeEnh");
    EXPECT_EQ(c.Style(), TS::tdExtrudeEnh);
    EXPECT_EQ(GetEnumProp(&c, *GetPropInfo(&c, u"Orientation")), u"toTopLeft");
    TZRKFxCaption fx;
    EXPECT_EQ(fx.Owner(), nullptr);
    SetOrdProp(&fx, u"PosY", 7);
    EXPECT_EQ(fx.PosY(), 7);
    // An angle past 360 is refused with an exception.
    EXPECT_THROW(SetOrdProp(&fx, u"Angle", 361), Exception);
}

TEST(Caption, SettersNotifyOnlyOnChangeAndAngle360IsStoredAsZero) {
    TZRKFxCaption c;
    ChangeCounter n;
    c.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Both calls give values the caption already has, so neither notifies.
    c.SetLightDepth(1);
    c.SetStyle(TS::tdNone);
    EXPECT_EQ(n.Count, 0);
    // Three real changes give three notifications.
    c.SetTracing(2);
    c.SetOrientation(TO::toBottomRight);
    c.SetShadowColor(clRed);
    EXPECT_EQ(n.Count, 3);
    // 360 is stored as 0 and still notifies once, bringing the count to 4. The change to 90 below
    // makes 5, and SetPosXY then adds none.
    c.SetAngle(360);
    EXPECT_EQ(c.Angle(), 0);
    EXPECT_EQ(n.Count, 4);
    c.SetAngle(90);
    EXPECT_EQ(c.Angle(), 90);
    c.SetPosXY(5, 6);
    EXPECT_EQ(n.Count, 5); // the pair is set without a notification
    EXPECT_EQ(c.PosX(), 5);
    EXPECT_EQ(c.PosY(), 6);
    EXPECT_FALSE(c.IsUpdating());
}

// Offsets are clamped to 0..65535 by both single setters and the pair setter. -3 and -40000 become
// 0, and 70000 becomes 65535.
TEST(Caption, OffsetsAreKeptInTheirRange) {
    TZRKFxCaption c;
    c.SetPosX(-3);
    c.SetPosY(70000);
    EXPECT_EQ(c.PosX(), 0);
    EXPECT_EQ(c.PosY(), 65535);
    c.SetPosXY(-1, -40000);
    EXPECT_EQ(c.PosX(), 0);
    EXPECT_EQ(c.PosY(), 0);
}

TEST(Caption, AssignCopiesEverySettingInOneChange) {
    TZRKFxCaption src;
    src.SetDisabledStyle(TZRKDisabledStyle::ds3d);
    src.SetLightDepth(3);
    src.SetShadowDepth(4);
    src.SetLightColor(clAqua);
    src.SetShadowColor(clNavy);
    src.SetStyle(TS::tdExtrude);
    src.SetOrientation(TO::toBottomRight);
    src.SetTracing(-1);
    src.SetAngle(45);
    src.SetPosXY(8, 9);

    TZRK3DCaption plain(nullptr);
    ChangeCounter n;
    plain.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Assign copies every 3D setting but raises OnChange only once.
    plain.Assign(&src);
    EXPECT_EQ(n.Count, 1);
    EXPECT_EQ(plain.DisabledStyle(), TZRKDisabledStyle::ds3d);
    EXPECT_EQ(plain.LightDepth(), 3);
    EXPECT_EQ(plain.ShadowDepth(), 4);
    EXPECT_EQ(plain.LightColor(), clAqua);
    EXPECT_EQ(plain.ShadowColor(), clNavy);
    EXPECT_EQ(plain.Style(), TS::tdExtrude);
    EXPECT_EQ(plain.Orientation(), TO::toBottomRight);
    EXPECT_EQ(plain.Tracing(), -1);

    TZRKFxCaption fx;
    fx.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    // Between two effect captions the angle and offsets are copied too. The shared counter goes
    // from 1 to 2.
    fx.Assign(&src);
    EXPECT_EQ(n.Count, 2);
    EXPECT_EQ(fx.Angle(), 45);
    EXPECT_EQ(fx.PosX(), 8);
    EXPECT_EQ(fx.PosY(), 9);
    EXPECT_EQ(fx.Orientation(), TO::toBottomRight);

    // From a plain 3D caption the effect caption keeps its angle and offsets.
    TZRKFxCaption fx2;
    fx2.SetAngle(30);
    fx2.SetPosXY(1, 2);
    // The source has no angle or offsets, so fx2 keeps 30 and (1, 2) but takes the 3D settings.
    fx2.Assign(&plain);
    EXPECT_EQ(fx2.Angle(), 30);
    EXPECT_EQ(fx2.PosX(), 1);
    EXPECT_EQ(fx2.Style(), TS::tdExtrude);

    TFont notACaption;
    // A source that is not a caption is refused with an exception.
    EXPECT_THROW(fx2.Assign(&notACaption), Exception);
}

// The summary shows the style name in braces. Once the angle is not zero, the rotation is shown
// instead of the style.
TEST(Caption, SummaryForDesignTools) {
    TZRKFxCaption c;
    EXPECT_EQ(c.GetSetStr(), u"{None}");
    c.SetStyle(TS::tdRaisedShadow);
    EXPECT_EQ(c.GetSetStr(), u"{RaisedShadow}");
    c.SetAngle(90);
    EXPECT_EQ(c.GetSetStr(), u"{ rot: 90\u00B0}");
}

// ---- colours ---------------------------------------------------------------------------------

TEST(Caption, BlendColorTruncatesEachChannel) {
    // The scheme gives system colours distinct values, so clBtnFace resolves to a known RGB before
    // blending.
    zrk::test::TDistinctSysColors scheme; // clBtnFace is RGB(25, 20, 30)
    struct Case {
        TColor C1, C2;
        int I, N;
        TColorRef Expected;
    } cases[] = {
        {clBlack, clWhite, 1, 3, RGB(85, 85, 85)},
        {TColor(RGB(10, 100, 200)), clBlack, 1, 3, RGB(6, 66, 133)}, // 6.67, 66.67, 133.33
        {TColor(RGB(255, 0, 0)), TColor(RGB(0, 0, 255)), 2, 4, RGB(127, 0, 127)},
        {TColor(RGB(1, 2, 3)), TColor(RGB(9, 8, 7)), 0, 5, RGB(1, 2, 3)},
        {TColor(RGB(1, 2, 3)), TColor(RGB(9, 8, 7)), 5, 5, RGB(9, 8, 7)},
        {clBtnFace, TColor(RGB(35, 20, 31)), 1, 2, RGB(30, 20, 30)},
        {TColor(RGB(10, 250, 0)), TColor(RGB(250, 10, 0)), 3, 2, RGB(255, 0, 0)}, // beyond c2: saturates
        {TColor(RGB(10, 20, 30)), clWhite, 1, 0, RGB(10, 20, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TColorRef(BlendColor(c.C1, c.C2, c.I, c.N)), c.Expected) << c.I << "/" << c.N;
}

// ---- effects ---------------------------------------------------------------------------------

TEST(Caption, EachEffectPutsItsPassesAtTheirOffsets) {
    // (10 + 250) / 2 = 130, (20 + 240) / 2 = 130 and (30 + 230) / 2 = 130, the far pass of the
    // enhanced extrusion.
    const TColorRef mid = RGB(130, 130, 130); // half way from kShadow to kLight
    struct Case {
        TS Style;
        int L, S;
        TO Orientation;
        // Worked per style. Sunken puts the light at L, raised puts the text at L, and the shadow
        // styles add S in front. For example, SunkenShadow with L 1 and S 2 has shadow at 0, light
        // at 3 and text at 2. Extrude steps one pixel per pass toward the text.
        std::vector<TPass> Passes; // offsets from R's top-left, in drawing order
    } cases[] = {
        {TS::tdNone, 1, 1, TO::toTopLeft, {{0, 0, kText}}},
        {TS::tdSunken, 2, 1, TO::toTopLeft, {{2, 2, kLight}, {0, 0, kText}}},
        {TS::tdRaised, 1, 1, TO::toTopLeft, {{0, 0, kLight}, {1, 1, kText}}},
        {TS::tdSunkenShadow, 1, 2, TO::toTopLeft, {{0, 0, kShadow}, {3, 3, kLight}, {2, 2, kText}}},
        {TS::tdRaisedShadow, 1, 2, TO::toTopLeft, {{3, 3, kShadow}, {0, 0, kLight}, {1, 1, kText}}},
        {TS::tdPColorSunken, 1, 1, TO::toTopLeft, {{0, 0, kShadow}, {2, 2, kLight}, {1, 1, kBrush}}},
        {TS::tdPColorRaised, 2, 1, TO::toTopLeft, {{3, 3, kShadow}, {0, 0, kLight}, {2, 2, kBrush}}},
        {TS::tdShadow, 1, 2, TO::toTopLeft, {{2, 2, kShadow}, {0, 0, kText}}},
        {TS::tdExtrude,
         1,
         3,
         TO::toBottomRight,
         {{3, 3, kShadow}, {2, 2, kShadow}, {1, 1, kShadow}, {1, 1, kText}}},
        {TS::tdExtrude, 1, 2, TO::toTopLeft, {{1, 1, kShadow}, {2, 2, kShadow}, {2, 2, kText}}},
        {TS::tdExtrude, 1, 2, TO::toBottomLeft, {{1, 2, kShadow}, {2, 1, kShadow}, {2, 1, kText}}},
        {TS::tdExtrude, 1, 2, TO::toTopRight, {{2, 1, kShadow}, {1, 2, kShadow}, {1, 2, kText}}},
        {TS::tdExtrudeEnh, 1, 2, TO::toBottomRight, {{2, 2, mid}, {1, 1, kShadow}, {1, 1, kText}}},
    };
    const int x0 = 6, y0 = 5;
    // The reference glyphs are drawn at the same top-left as the caption rectangle, so the pass
    // offsets apply directly.
    const TPixels glyphs = PlainText(u"Wing", x0, y0);
    ASSERT_FALSE(glyphs.empty());
    for (const Case& c : cases) {
        TCanvasOn cv(120, 60);
        TZRK3DCaption cap(nullptr);
        cap.SetStyle(c.Style);
        cap.SetLightDepth(c.L);
        cap.SetShadowDepth(c.S);
        cap.SetLightColor(TColor(kLight));
        cap.SetShadowColor(TColor(kShadow));
        cap.SetOrientation(c.Orientation);
        // The rectangle starts at (x0, y0) and is large enough that nothing is cut.
        DrawCaptionText(cv.C, u"Wing", &cap, {x0, y0, 110, 50}, kLine, kEnabled);
        const auto expected = ExpectedInk(glyphs, c.Passes);
        std::set<TColorRef> seen;
        for (auto& [color, box] : expected) {
            EXPECT_EQ(InkOf(cv.S, color), box) << "style " << int(c.Style) << " colour " << std::hex << color;
            seen.insert(color);
        }
        // No pixel of another colour.
        size_t painted = 0;
        // If the counted pixels of the expected colours equal all ink, no pass left a pixel in a
        // colour outside the list.
        for (TColorRef color : seen) painted += PixelsOf(cv.S, color).size();
        EXPECT_EQ(painted, InkPixels(cv.S).size()) << "style " << int(c.Style);
    }
}

// With L 2 the text is laid out 2 narrower. Centring then moves it 2 / 2 = 1 pixel to the left of
// the plain text.
TEST(Caption, SunkenTextLosesTheLightDepthOfItsWidth) {
    // Centred text moves half the lost width to the left.
    TCanvasOn plain(120, 30), sunken(120, 30);
    DrawCaptionText(plain.C, u"Wing", nullptr, {0, 0, 100, 30}, kLine | DT_CENTER, kEnabled);
    TZRK3DCaption cap(nullptr);
    cap.SetStyle(TS::tdSunken);
    cap.SetLightDepth(2);
    cap.SetLightColor(TColor(kLight));
    DrawCaptionText(sunken.C, u"Wing", &cap, {0, 0, 100, 30}, kLine | DT_CENTER, kEnabled);
    EXPECT_EQ(InkOf(sunken.S, kText), Shifted(InkOf(plain.S, kText), -1, 0));
}

// Cases pair the caption's disabled style with the draw styles. Each expects pass colours at
// offsets, and no pixel in the caption's own text colour.
TEST(Caption, DisabledLooks) {
    zrk::test::TDistinctSysColors scheme;
    const TColorRef gray = GetSysColor(COLOR_GRAYTEXT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const TPixels glyphs = PlainText(u"Wing", 4, 4);
    struct Case {
        TZRKDisabledStyle Disabled;
        TZRKDrawTextStyles Styles;
        TS Style;
        std::vector<TPass> Passes;
    } cases[] = {
        // Sunken in the grey text colour over the caption's light colour (clBtnHighlight).
        {TZRKDisabledStyle::dsAuto, {DT::dt3DDisabled}, TS::tdNone, {{1, 1, highlight}, {0, 0, gray}}},
        {TZRKDisabledStyle::ds3d, {}, TS::tdShadow, {{1, 1, highlight}, {0, 0, gray}}},
        // The effect stays, only the text turns grey.
        {TZRKDisabledStyle::dsAuto, {}, TS::tdNone, {{0, 0, gray}}},
        {TZRKDisabledStyle::dsStandard, {DT::dt3DDisabled}, TS::tdShadow, {{1, 1, kShadow}, {0, 0, gray}}},
    };
    for (const Case& c : cases) {
        TCanvasOn cv(120, 60);
        TZRK3DCaption cap(nullptr);
        cap.SetDisabledStyle(c.Disabled);
        cap.SetStyle(c.Style);
        cap.SetShadowColor(TColor(kShadow));
        DrawCaptionText(cv.C, u"Wing", &cap, {4, 4, 110, 50}, kLine, c.Styles);
        for (auto& [color, box] : ExpectedInk(glyphs, c.Passes))
            EXPECT_EQ(InkOf(cv.S, color), box) << int(c.Disabled) << " " << std::hex << color;
        EXPECT_TRUE(PixelsOf(cv.S, kText).empty());
    }
}

// With dsNone, a disabled draw gives exactly the same pixels and colours as an enabled one.
TEST(Caption, DisabledWithDsNoneLooksEnabled) {
    TCanvasOn enabled(120, 40), disabled(120, 40);
    TZRK3DCaption cap(nullptr);
    cap.SetStyle(TS::tdRaisedShadow);
    cap.SetShadowDepth(2);
    DrawCaptionText(enabled.C, u"Wing", &cap, {3, 3, 110, 40}, kLine, kEnabled);
    cap.SetDisabledStyle(TZRKDisabledStyle::dsNone);
    DrawCaptionText(disabled.C, u"Wing", &cap, {3, 3, 110, 40}, kLine, {DT::dt3DDisabled});
    EXPECT_FALSE(PixelsOf(disabled.S, kText).empty());
    EXPECT_EQ(InkPixels(enabled.S), InkPixels(disabled.S));
    EXPECT_EQ(PixelsOf(enabled.S, kText), PixelsOf(disabled.S, kText));
}

// At angle 0 the text starts at R's top-left plus the offsets: (2 + 7, 2 + 3) = (9, 5).
TEST(Caption, EffectCaptionAtAngleZeroStartsAtItsOffsets) {
    TCanvasOn cv(120, 60);
    TZRKFxCaption cap;
    cap.SetPosXY(7, 3);
    DrawCaptionText(cv.C, u"Wing", &cap, {2, 2, 110, 50}, kLine, kEnabled);
    EXPECT_EQ(InkOf(cv.S, kText), BoxOf(PlainText(u"Wing", 9, 5)));
}

TEST(Caption, ExtTextOutFormPutsTheTextAtTheTopLeftClippedToTheRectangle) {
    // "a&b" keeps its ampersand (no prefix handling) and is cut at the rectangle's right.
    TCanvasOn cut(120, 40), whole(120, 40);
    TZRK3DCaption cap(nullptr);
    // The ExtTextOut form with ETO_CLIPPED cuts at R's right edge, 30. The reference below is the
    // whole string drawn without a caption.
    DrawCaptionText(cut.C, u"a&bcdefgh", &cap, {5, 4, 30, 40}, CaptionExtTextOut | ETO_CLIPPED, kEnabled);
    whole.C.Brush().SetStyle(TBrushStyle::bsClear); // without a caption the brush is the caller's
    DrawCaptionText(whole.C, u"a&bcdefgh", nullptr, {5, 4, 120, 40}, CaptionExtTextOut, kEnabled);
    const TPixels all = InkPixels(whole.S);
    EXPECT_EQ(all, PlainText(u"a&bcdefgh", 5, 4));
    TPixels left;
    for (auto [x, y] : all)
        if (x < 30) left.insert({x, y});
    // The clipped draw must equal the uncut pixels left of x 30, and it must be fewer than all of
    // them.
    EXPECT_EQ(InkPixels(cut.S), left);
    EXPECT_LT(left.size(), all.size());
}

TEST(Caption, NothingIsDrawnForEmptyTextOrRectangle) {
    TCanvasOn cv(40, 20);
    TZRK3DCaption cap(nullptr);
    cap.SetStyle(TS::tdRaisedShadow);
    // Empty text, then a zero-width rectangle (left 10, right 10). Neither may paint anything, not
    // even the effect passes.
    DrawCaptionText(cv.C, u"", &cap, {0, 0, 40, 20}, kLine, kEnabled);
    DrawCaptionText(cv.C, u"W", &cap, {10, 0, 10, 20}, kLine, kEnabled);
    EXPECT_TRUE(InkPixels(cv.S).empty());
}

// ---- clip ------------------------------------------------------------------------------------

TEST(Caption, ClipStyleNarrowsTheCallersClipAndGivesItBack) {
    TCanvasOn cv(120, 30);
    // The caller clips to columns 0..29 and the caption's clip asks for 12..99. Drawing may only
    // happen where both overlap.
    HRGN callers = CreateRectRgn(0, 0, 30, 30);
    SelectClipRgn(cv.S.Dc, callers);
    TRect clip{12, 0, 100, 30};
    TZRK3DCaption cap(nullptr);
    DrawCaptionText(cv.C, u"WWWWWWWWWW", &cap, {0, 0, 120, 30}, kLine, {DT::dtEnabled, DT::dtClip}, &clip);
    // Only where both clips allow: columns 12..29.
    TRect ink = Ink(cv.S);
    EXPECT_EQ(ink.Left, 12);
    // Ink boxes are half-open, so Right 30 means column 29 is the last inked.
    EXPECT_EQ(ink.Right, 30);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(cv.S.Dc, after), 1);
    // After the call the DC's clip is the caller's region again, not the narrowed one.
    EXPECT_TRUE(EqualRgn(after, callers));
    DeleteObject(after);
    DeleteObject(callers);
}

TEST(Caption, ClipStyleWithoutACallersClipLeavesNone) {
    TCanvasOn cv(120, 30);
    TZRK3DCaption cap(nullptr);
    DrawCaptionText(cv.C, u"WWWWWWWWWW", &cap, {0, 0, 20, 30}, kLine | DT_NOCLIP,
                    {DT::dtEnabled, DT::dtClip});
    EXPECT_EQ(Ink(cv.S).Right, 20);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 when the DC has no clip region, so none was left behind.
    EXPECT_EQ(GetClipRgn(cv.S.Dc, after), 0);
    DeleteObject(after);
    // Without dtClip the same call is not cut (DT_NOCLIP).
    TCanvasOn free(120, 30);
    // With DT_NOCLIP and no dtClip the text runs past the rectangle's right edge at 20.
    DrawCaptionText(free.C, u"WWWWWWWWWW", &cap, {0, 0, 20, 30}, kLine | DT_NOCLIP, kEnabled);
    EXPECT_GT(Ink(free.S).Right, 20);
}

// ---- tracing, rotation, outline --------------------------------------------------------------

TEST(Caption, TracingSpacesCharactersAndRestoresTheCharacterExtra) {
    TCanvasOn cv(160, 40), ref(160, 40);
    // A character extra of 1 set beforehand. The caption must draw with its own spacing and then
    // put the 1 back.
    SetTextCharacterExtra(cv.S.Dc, 1);
    TZRK3DCaption cap(nullptr);
    cap.SetTracing(4);
    DrawCaptionText(cv.C, u"Wing", &cap, {3, 2, 160, 40}, kLine, kEnabled);
    EXPECT_EQ(GetTextCharacterExtra(cv.S.Dc), 1);
    SetTextCharacterExtra(ref.S.Dc, 4);
    ref.C.Brush().SetStyle(TBrushStyle::bsClear);
    TextOut(ref.C.Handle(), 3, 2, u"Wing");
    // Tracing 4 must give the same glyph pixels as plain text drawn with a character extra of 4.
    EXPECT_EQ(PixelsOf(cv.S, kText), PixelsOf(ref.S, kText));
}

TEST(Caption, TracedLinesAreStackedByTheirHeight) {
    TCanvasOn cv(160, 60), ref(160, 60);
    TZRKFxCaption cap;
    cap.SetTracing(2);
    // No DT_SINGLELINE, so the line feed splits the text. Each traced line is drawn one line
    // height below the last.
    DrawCaptionText(cv.C, u"ab\ncd", &cap, {3, 2, 160, 60}, 0, kEnabled);
    SetTextCharacterExtra(ref.S.Dc, 2);
    ref.C.Brush().SetStyle(TBrushStyle::bsClear);
    TextOut(ref.C.Handle(), 3, 2, u"ab");
    TextOut(ref.C.Handle(), 3, 2 + 13, u"cd"); // the raster face's cell is 13 high
    EXPECT_EQ(PixelsOf(cv.S, kText), PixelsOf(ref.S, kText));
}

TEST(Caption, TurnedTextRisesFromItsStartPoint) {
    // An outline face turns; the ink box is the one TextOut gives with the turned font at
    // R's top-left plus the offsets.
    for (int angle : {90, 180, 270, 45}) {
        // Arial, because the raster face cannot be turned.
        TCanvasOn cv(120, 120, u"Arial", -16), ref(120, 120, u"Arial", -16);
        TZRKFxCaption cap;
        cap.SetAngle(angle);
        cap.SetPosXY(50, 55);
        DrawCaptionText(cv.C, u"Illlll", &cap, {5, 5, 115, 115}, kLine, kEnabled);
        // Font orientation is in tenths of a degree, and the canvas is left with the turned font.
        EXPECT_EQ(cv.C.Font().Orientation(), angle * 10); // the canvas keeps the turned font
        ref.C.Font().SetOrientation(angle * 10);
        ref.C.Brush().SetStyle(TBrushStyle::bsClear);
        // Start point is R's top-left (5, 5) plus offsets (50, 55) = (55, 60).
        TextOut(ref.C.Handle(), 55, 60, u"Illlll");
        TRect ink = Ink(cv.S);
        EXPECT_EQ(ink, Ink(ref.S)) << angle;
        // At 90 degrees the text rises from (55, 60), at 180 it runs left of x 55, and at 270 it
        // runs downward from y 60.
        if (angle == 90) {
            EXPECT_GT(ink.Height(), ink.Width());
            EXPECT_LE(ink.Bottom, 61);
        } else if (angle == 180) {
            EXPECT_LE(ink.Right, 56);
        } else if (angle == 270) {
            EXPECT_GE(ink.Top, 60);
        }
    }
}

TEST(Caption, TurnedShadowFollowsTheText) {
    TCanvasOn cv(120, 120, u"Arial", -16), ref(120, 120, u"Arial", -16);
    TZRKFxCaption cap;
    cap.SetAngle(90);
    cap.SetPosXY(40, 80);
    cap.SetStyle(TS::tdShadow);
    cap.SetShadowDepth(3);
    cap.SetShadowColor(TColor(kShadow));
    DrawCaptionText(cv.C, u"Illlll", &cap, {0, 0, 120, 120}, kLine, kEnabled);
    ref.C.Font().SetOrientation(900);
    ref.C.Brush().SetStyle(TBrushStyle::bsClear);
    TextOut(ref.C.Handle(), 40, 80, u"Illlll");
    const TRect text = Ink(ref.S);
    TRect both;
    // The expected box is the union of the text's box and the same box moved by the shadow depth,
    // (3, 3).
    UnionRect(both, text, Shifted(text, 3, 3));
    EXPECT_EQ(Ink(cv.S), both);
}

TEST(Caption, TurnedLinesStepAcrossTheBaseline) {
    // At 90 degrees the second line stands one line height to the right of the first.
    TCanvasOn cv(120, 120, u"Arial", -16), ref(120, 120, u"Arial", -16);
    TZRKFxCaption cap;
    cap.SetAngle(90);
    cap.SetPosXY(20, 90);
    DrawCaptionText(cv.C, u"Illl\nIl", &cap, {0, 0, 120, 120}, 0, kEnabled);
    ref.C.Font().SetOrientation(900);
    ref.C.Brush().SetStyle(TBrushStyle::bsClear);
    // The line height of the turned font. At 90 degrees the next line moves by this much in x.
    const int lh = ref.C.TextHeight(u"Il");
    TextOut(ref.C.Handle(), 20, 90, u"Illl");
    TextOut(ref.C.Handle(), 20 + lh, 90, u"Il");
    EXPECT_EQ(InkPixels(cv.S), InkPixels(ref.S));
}

TEST(Caption, CentredOrRightAlignedLinesMoveTheirStartPoint) {
    // Centred: the start moves half the larger side of R along the baseline and the lines
    // are centred on it; right-aligned plain traced text moves the whole width of R.
    struct Case {
        bool Effect;
        int Angle;
        Cardinal Flags, Align;
        TRect R;
        // Worked examples. R 40 x 100 has half sizes (20, 50) and m = 50, so at 90 degrees the
        // start rises from y 80 to 30. R 100 x 116 gives m = 58 along x. The plain case moves 100,
        // R's width.
        int X, Y; // start point worked out by hand
    } cases[] = {
        // R 40 x 100: half sizes (20, 50), m = 50, at 90 degrees the start rises by 50.
        {true, 90, DT_CENTER, TA_CENTER, {0, 0, 40, 100}, 10, 80 - 50},
        // At 0 degrees with tracing: R 100 x 116, m = 58 along the baseline.
        {true, 0, DT_CENTER, TA_CENTER, {0, 0, 100, 116}, 10 + 58, 80},
        // A plain caption moves by R's width.
        {false, 0, DT_RIGHT, TA_RIGHT, {0, 0, 100, 110}, 0 + 100, 0},
    };
    for (const Case& c : cases) {
        TCanvasOn cv(120, 120, u"Arial", -14), ref(120, 120, u"Arial", -14);
        // The caller's text alignment is set first and checked to be restored after drawing.
        SetTextAlign(cv.S.Dc, TA_BASELINE);
        TZRKFxCaption fx;
        TZRK3DCaption plain(nullptr);
        TZRK3DCaption* cap = &plain;
        if (c.Effect) {
            fx.SetAngle(c.Angle);
            fx.SetPosXY(10, 80);
            cap = &fx;
        }
        // Tracing 1 on both kinds of caption, matched in the reference by a character extra of 1.
        cap->SetTracing(1);
        DrawCaptionText(cv.C, u"Illl\nIl", cap, c.R, c.Flags, kEnabled);
        EXPECT_EQ(GetTextAlign(cv.S.Dc), TA_BASELINE);
        ref.C.Font().SetOrientation(c.Angle * 10);
        ref.C.Brush().SetStyle(TBrushStyle::bsClear);
        SetTextCharacterExtra(ref.S.Dc, 1);
        HDC dc = ref.C.Handle();
        SetTextAlign(dc, c.Align);
        const int lh = ref.C.TextHeight(u"Il");
        TRect clip = c.R;
        // The reference clips to R the way the caption's lines are cut.
        ExtTextOut(dc, c.X, c.Y, ETO_CLIPPED, &clip, u"Illl", nullptr);
        // The next line one line height further across the baseline.
        ExtTextOut(dc, c.X + (c.Angle == 90 ? lh : 0), c.Y + (c.Angle == 90 ? 0 : lh), ETO_CLIPPED, &clip,
                   u"Il", nullptr);
        EXPECT_FALSE(InkPixels(ref.S).empty());
        EXPECT_EQ(InkPixels(cv.S), InkPixels(ref.S)) << c.Angle << " " << c.Flags;
    }
}

TEST(Caption, OutlineStrokesTheGlyphsWithoutFillingThem) {
    TCanvasOn cv(80, 60, u"Arial", -40), ref(80, 60, u"Arial", -40);
    TZRK3DCaption cap(nullptr);
    cap.SetStyle(TS::tdOutline);
    // With S 2 the outline is drawn one pixel in from the caption rectangle (S shr 1 = 1), so the
    // reference glyph goes at (5, 5).
    cap.SetShadowDepth(2);
    DrawCaptionText(cv.C, u"O", &cap, {4, 4, 80, 60}, kLine, kEnabled);
    std::vector<std::vector<TPoint>> figs;
    std::vector<bool> closed;
    // -1 means the DC holds no path, so the path used for the outline was ended or discarded.
    EXPECT_EQ(GetPathFigures(cv.S.Dc, figs, closed), -1); // no path left behind
    // The solid glyph, one pixel in (S shr 1).
    ref.C.Brush().SetStyle(TBrushStyle::bsClear);
    TextOut(ref.C.Handle(), 5, 5, u"O");
    const TRect glyph = Ink(ref.S);
    const TRect ink = Ink(cv.S);
    EXPECT_NEAR(ink.Left, glyph.Left, 1);
    EXPECT_NEAR(ink.Top, glyph.Top, 1);
    EXPECT_NEAR(ink.Right, glyph.Right, 1);
    EXPECT_NEAR(ink.Bottom, glyph.Bottom, 1);
    // The whole stroke is in kText: no blended pixels.
    EXPECT_EQ(InkOf(cv.S, kText), ink); // the stroke is in the text colour, not blended
    // The middle of the ring of the "O" (solid in the glyph) is background, and so is its hole.
    const int cy = (glyph.Top + glyph.Bottom) / 2;
    // Walks right along the middle row to where the reference ring starts and ends. The ring must
    // be thicker than 4 pixels for its middle to prove the outline is not filled.
    int ringX = glyph.Left;
    while (ringX < glyph.Right && ref.S.At(ringX, cy) == kSentinel) ++ringX;
    int ringEnd = ringX;
    while (ringEnd < glyph.Right && ref.S.At(ringEnd, cy) != kSentinel) ++ringEnd;
    ASSERT_GT(ringEnd - ringX, 4);
    EXPECT_EQ(cv.S.At((ringX + ringEnd) / 2, cy), kSentinel);
    // The middle of the ring and the glyph's hole must both stay background.
    EXPECT_EQ(cv.S.At((glyph.Left + glyph.Right) / 2, cy), kSentinel);
}

// ---- measuring -------------------------------------------------------------------------------

namespace {

// A single static font, reset on each call, so a caller's change cannot carry into the next
// measurement.
TFont& SansSerif() {
    static TFont f;
    f.SetName(u"MS Sans Serif");
    f.SetHeight(-11);
    return f;
}

// Width and height of a text as the platform measures it in the raster face.
TSize Extent(StringView text, int charExtra = 0) {
    TCanvasOn cv(4, 4);
    SetTextCharacterExtra(cv.S.Dc, charExtra);
    return cv.C.TextExtent(text);
}

} // namespace

TEST(Caption, MeasureAddsTheEffectAndTheMargin) {
    const TSize wing = Extent(u"Wing"), space = Extent(u" ");
    ASSERT_EQ(wing.cy, 13);
    struct Case {
        const char16_t* Text;
        TS Style;
        int L, S, Margin;
        bool Accel;
        // Effect growth per style: none 0, sunken and raised L, raised shadow L + S, PColor L + S,
        // and shadow, outline and both extrusions S.
        int W, H; // text size plus the effect (worked out per style), before the margin
    } cases[] = {
        {u"Wing", TS::tdNone, 1, 1, 0, false, wing.cx, 13},
        {u"Wing", TS::tdSunken, 2, 5, 1, false, wing.cx + 2, 15},
        {u"Wing", TS::tdRaised, 3, 5, 0, false, wing.cx + 3, 16},
        {u"Wing", TS::tdRaisedShadow, 1, 2, 2, false, wing.cx + 3, 16},
        {u"Wing", TS::tdPColorSunken, 2, 2, 0, false, wing.cx + 4, 17},
        {u"Wing", TS::tdShadow, 4, 3, 0, false, wing.cx + 3, 16},
        {u"Wing", TS::tdOutline, 4, 2, 0, false, wing.cx + 2, 15},
        {u"Wing", TS::tdExtrude, 4, 4, 0, false, wing.cx + 4, 17},
        {u"Wing", TS::tdExtrudeEnh, 4, 1, 0, false, wing.cx + 1, 14},
        // An empty caption measures one space; "&" too when the accelerator is shown.
        {u"", TS::tdNone, 1, 1, 3, false, space.cx, 13},
        {u"&", TS::tdSunken, 1, 1, 0, true, space.cx + 1, 14},
        {u"&", TS::tdNone, 1, 1, 0, false, Extent(u"&").cx, 13},
    };
    for (const Case& c : cases) {
        TZRK3DCaption cap(nullptr);
        cap.SetStyle(c.Style);
        cap.SetLightDepth(c.L);
        cap.SetShadowDepth(c.S);
        TRect r{10, 20, 300, 200};
        MeasureCaptionText(c.Text, &cap, r, DT_SINGLELINE, c.Margin, c.Accel, false, &SansSerif());
        // Measuring adds 2 plus twice the margin on each axis. For example, sunken with L 2 and
        // margin 1 on "Wing" gives wing.cx + 2 + 4 by 13 + 2 + 4 = 19.
        const int grow = 2 * c.Margin + 2;
        EXPECT_EQ(r, (TRect{10, 20, 10 + c.W + grow, 20 + c.H + grow}))
            << int(c.Style) << " margin " << c.Margin;
    }
}

TEST(Caption, MeasureWithoutCaptionAndWithPrefixes) {
    TRect r{0, 0, 300, 100};
    // With accelerators shown, the "&" is a prefix and is not measured, so only "File" counts.
    // Height is 13 + 2.
    MeasureCaptionText(u"&File", nullptr, r, 0, 0, true, false, &SansSerif());
    EXPECT_EQ(r, (TRect{0, 0, Extent(u"File").cx + 2, 15}));
    r = {0, 0, 300, 100};
    MeasureCaptionText(u"&File", nullptr, r, 0, 0, false, false, &SansSerif());
    EXPECT_EQ(r, (TRect{0, 0, Extent(u"&File").cx + 2, 15}));
}

TEST(Caption, MeasureBreaksWordsOnlyWhenAsked) {
    const int w = Extent(u"Wing Wing").cx;
    TRect r{0, 0, w - 1, 100};
    MeasureCaptionText(u"Wing Wing", nullptr, r, 0, 0, false, true, &SansSerif());
    // One column too narrow with word breaking gives two lines (26 + 2 high), as wide as one
    // "Wing". Without breaking, the rectangle grows past the width it was given.
    EXPECT_EQ(r, (TRect{0, 0, Extent(u"Wing").cx + 2, 26 + 2}));
    r = {0, 0, w - 1, 100};
    MeasureCaptionText(u"Wing Wing", nullptr, r, 0, 0, false, false, &SansSerif());
    EXPECT_EQ(r, (TRect{0, 0, w + 2, 13 + 2}));
}

TEST(Caption, MeasureTracedText) {
    // A plain caption with tracing: the lines with the character extra; with line feeds each
    // line counts with a space after it and one more line of "W" is added.
    TZRK3DCaption cap(nullptr);
    cap.SetTracing(3);
    TRect r{5, 5, 300, 100};
    MeasureCaptionText(u"Wing", &cap, r, 0, 0, false, false, &SansSerif());
    EXPECT_EQ(r, (TRect{5, 5, 5 + Extent(u"Wing", 3).cx + 2, 5 + 13 + 2}));
    r = {5, 5, 300, 100};
    MeasureCaptionText(u"ab\nWing", &cap, r, 0, 1, false, false, &SansSerif());
    // With margin 1, "ab\nWing" measures "Wing " with extra 3, plus 2 + 2. Its height counts the
    // two lines plus one more, 3 * 13 + 4.
    EXPECT_EQ(r, (TRect{5, 5, 5 + Extent(u"Wing ", 3).cx + 4, 5 + 3 * 13 + 4}));
}

TEST(Caption, MeasureResetsTheOffsetsOfAnUnturnedEffectCaptionQuietly) {
    TZRKFxCaption cap;
    cap.SetPosXY(4, 5);
    ChangeCounter n;
    cap.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    TRect r{0, 0, 300, 100};
    // Unturned, the measurement sets both offsets to 0 without raising OnChange.
    MeasureCaptionText(u"Wing", &cap, r, 0, 0, false, false, &SansSerif());
    EXPECT_EQ(cap.PosX(), 0);
    EXPECT_EQ(cap.PosY(), 0);
    EXPECT_EQ(n.Count, 0);
    EXPECT_EQ(r, (TRect{0, 0, Extent(u"Wing").cx + 2, 15}));
}

TEST(Caption, MeasureCentresATurnedCaption) {
    // 100 x 20 turned by 90 degrees is 20 x 100 with its centre at (10, 50); the text, w wide
    // and 13 high, starts h/2 left of the centre and w/2 below it, so that it rises through it.
    const TSize wing = Extent(u"Wing");
    TZRKFxCaption cap;
    cap.SetAngle(90);
    ChangeCounter n;
    cap.SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    TRect r{0, 0, 100, 20};
    MeasureCaptionText(u"Wing", &cap, r, 0, 0, false, false, &SansSerif());
    // 100 x 20 becomes 20 x 100 plus 2. PosX = 10 - 13 / 2 = 4, and PosY = 50 + wing.cx / 2 puts
    // the rising text across the centre.
    EXPECT_EQ(r, (TRect{0, 0, 22, 102}));
    EXPECT_EQ(cap.PosX(), 10 - 13 / 2);
    EXPECT_EQ(cap.PosY(), 50 + wing.cx / 2);
    EXPECT_EQ(n.Count, 2); // written through the setters
}

TEST(Caption, MeasureTurnedCaptionWithEffectPadsTheOffsets) {
    // Sunken shadow with L = 3, S = 3: the area grows by 6 before turning, the pad is
    // (3 + 3) shr 1 - 1 = 2.  At 180 degrees the box keeps its size: 56 x 26, centre (28, 13).
    const TSize wing = Extent(u"Wing");
    TZRKFxCaption cap;
    cap.SetAngle(180);
    cap.SetStyle(TS::tdSunkenShadow);
    cap.SetLightDepth(3);
    cap.SetShadowDepth(3);
    TRect r{0, 0, 50, 20};
    // 50 x 20 grows by L + S = 6 to 56 x 26, then by 2 * 2 + 2 for the margin. The offsets are
    // pulled back by the pad, 2.
    MeasureCaptionText(u"Wing", &cap, r, 0, 2, false, false, &SansSerif());
    EXPECT_EQ(r, (TRect{0, 0, 56 + 6, 26 + 6}));
    EXPECT_EQ(cap.PosX(), 28 + wing.cx / 2 - 2);
    EXPECT_EQ(cap.PosY(), 13 + 13 / 2 - 2);
}

TEST(Caption, TurnedCaptionNearTheCornerStaysInsideItsRectangle) {
    // The centred offsets of a text taller than its area come out negative; they are kept at
    // 0 instead of wrapping to 65535 and more, so the caption still shows.
    TZRKFxCaption cap;
    cap.SetAngle(90);
    TRect r{0, 0, 4, 4};
    MeasureCaptionText(u"Wing", &cap, r, 0, 0, false, false, &SansSerif());
    // The centred offset 2 - 13 / 2 = -4 is clamped to 0, and the caption below must still leave
    // ink.
    EXPECT_EQ(cap.PosX(), 0); // 2 - 13 / 2 = -4
    EXPECT_GT(cap.PosY(), 0);
    TCanvasOn cv(60, 60, u"Arial", -12);
    DrawCaptionText(cv.C, u"Wing", &cap, {0, 0, 60, 60}, 0, kEnabled);
    EXPECT_FALSE(InkPixels(cv.S).empty());
}

TEST(Caption, AlignCaptionRectPlacesTheMeasuredSize) {
    const TSize hi = Extent(u"Hi");
    const int w = hi.cx + 2, h = 13 + 2;
    const TRect area{10, 10, 110, 50};
    struct Case {
        TZRKAlignment A;
        int X, Y; // top-left worked out from the 100 x 40 area
    } cases[] = {
        {TZRKAlignment::agTopLeft, 10, 10},
        {TZRKAlignment::agTopCenter, 10 + (100 - w) / 2, 10},
        {TZRKAlignment::agTopRight, 110 - w, 10},
        {TZRKAlignment::agCenterLeft, 10, 10 + (40 - h) / 2},
        {TZRKAlignment::agCenter, 10 + (100 - w) / 2, 10 + (40 - h) / 2},
        {TZRKAlignment::agCenterRight, 110 - w, 10 + (40 - h) / 2},
        {TZRKAlignment::agBottomLeft, 10, 50 - h},
        {TZRKAlignment::agBottomCenter, 10 + (100 - w) / 2, 50 - h},
        {TZRKAlignment::agBottomRight, 110 - w, 50 - h},
    };
    for (const Case& c : cases) {
        TRect out;
        // The measured size is placed by alignment inside the 100 x 40 area. For example, agCenter
        // puts its left at 10 + (100 - w) / 2. It is returned and also written to out.
        TRect got = AlignCaptionRect(c.A, u"Hi", nullptr, out, 0, false, false, &SansSerif(), area);
        EXPECT_EQ(got, (TRect{c.X, c.Y, c.X + w, c.Y + h})) << int(c.A);
        EXPECT_EQ(out, got);
    }
}

TEST(Caption, AlignCaptionRectMeasuresOneColumnNarrower) {
    // Exactly as wide as the area, the two words no longer fit in it less one column.
    const int w = Extent(u"Wing Wing").cx;
    TRect out;
    AlignCaptionRect(TZRKAlignment::agTopLeft, u"Wing Wing", nullptr, out, 0, false, true, &SansSerif(),
                     {0, 0, w, 100});
    EXPECT_EQ(out.Height(), 2 * 13 + 2);
}

TEST(Caption, CaptionTextHeightAddsTheEffect) {
    struct Case {
        TS Style;
        int L, S, Expected; // "W" is 13 high in the raster face
    } cases[] = {
        {TS::tdNone, 2, 3, 13},         {TS::tdSunken, 2, 3, 15},       {TS::tdRaised, 4, 3, 17},
        {TS::tdSunkenShadow, 2, 3, 18}, {TS::tdPColorRaised, 1, 1, 15}, {TS::tdShadow, 2, 3, 16},
        {TS::tdOutline, 2, 3, 13},      {TS::tdExtrude, 2, 3, 13},      {TS::tdExtrudeEnh, 2, 3, 13},
    };
    // Height of "W" plus the effect: sunken and raised add L, sunken shadow L + S, PColor raised L
    // + S, shadow S. Outline and the extrusions add nothing, and no caption adds nothing.
    for (const Case& c : cases) {
        TZRKFxCaption cap;
        cap.SetStyle(c.Style);
        cap.SetLightDepth(c.L);
        cap.SetShadowDepth(c.S);
        EXPECT_EQ(CaptionTextHeight(&cap, &SansSerif()), c.Expected) << int(c.Style);
    }
    EXPECT_EQ(CaptionTextHeight(nullptr, &SansSerif()), 13);
}

TEST(Caption, TrueTypeFonts) {
    TFont arial;
    arial.SetName(u"Arial");
    // The check works on a font and on a canvas's current font, telling outline faces from raster
    // ones.
    EXPECT_TRUE(IsTrueTypeFont(arial));
    EXPECT_FALSE(IsTrueTypeFont(SansSerif()));
    TCanvasOn cv(4, 4, u"Arial");
    EXPECT_TRUE(IsTrueTypeFont(cv.C));
    cv.C.Font().SetName(u"MS Sans Serif");
    EXPECT_FALSE(IsTrueTypeFont(cv.C));
}
