// SPDX-License-Identifier: MIT
// Colour ramps, the gradient object's colour list, and the ten gradient shapes against
// stripe boundaries and pictures worked out by hand.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGradient.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/core/NumberFormat.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using GS = TZRKGradientStyle;

namespace {

// Binds a canvas to a test surface's device context for the object's lifetime; the destructor body
// detaches the handle before either member is destroyed.
struct Canvas {
    TSurface S;
    TCanvas C;
    Canvas(int w, int h) : S(w, h) { C.SetHandle(S.Dc); }
    ~Canvas() { C.SetHandle(nullptr); }
};

// Colour i is RGB(20 + 10 i, 1, 2) and shows as the letter 'a' + i.
TZRKColorList Lettered(int n) {
    TZRKColorList l;
    for (int i = 0; i < n; ++i) l.push_back(RGB(20 + 10 * i, 1, 2));
    return l;
}
// Maps each colour from Lettered back to its letter and kSentinel, the colour of an unpainted
// pixel, to '.', so Picture can print a surface as rows of text.
std::map<TColorRef, char> Letters(int n) {
    std::map<TColorRef, char> m{{kSentinel, '.'}};
    for (int i = 0; i < n; ++i) m[RGB(20 + 10 * i, 1, 2)] = char('a' + i);
    return m;
}

// Counts OnChange calls; tests reset Count by hand between phases.
struct ChangeCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// A component that stores a gradient, as a control stores its fill.
class TGradientHolder : public TComponent {
    ZRK_CLASS(TGradientHolder)
public:
    using TComponent::TComponent;
    // Hands out the address of the held gradient, while SetGradient copies through Assign, so the
    // holder always keeps its own object.
    TZRKGradient* Gradient() noexcept { return &FGradient; }
    void SetGradient(TZRKGradient* v) { FGradient.Assign(v); }

private:
    TZRKGradient FGradient{this};
};

} // namespace

// Publishes Gradient through its getter and setter so that writing and reading a form stream it;
// the stored-form test below depends on this.
ZRK_CLASS_IMPL_PUBLISHED(TGradientHolder, TComponent, nullptr) {
    P.Prop<&TGradientHolder::Gradient, &TGradientHolder::SetGradient>(u"Gradient");
}

TEST(ColorRamp, ChannelsStepByRoundedMulDiv) {
    TZRKColorList l{RGB(9, 9, 9)};
    // The list starts with RGB(9, 9, 9), and passing true replaces it, as the expected list shows.
    AddColorRamp(TColor(RGB(0, 0, 0)), TColor(RGB(255, 0, 10)), 4, true, &l);
    // 255/3 = 85, 10/3 = 3.33 and 20/3 = 6.67.
    EXPECT_EQ(l, (TZRKColorList{RGB(0, 0, 0), RGB(85, 0, 3), RGB(170, 0, 7), RGB(255, 0, 10)}));
    // A continuation leaves out its first colour: 255/2 = 127.5 rounds away from zero.
    AddColorRamp(TColor(RGB(255, 0, 10)), TColor(RGB(255, 255, 10)), 3, false, &l);
    // Three steps without the first colour append two: 4 + 2 = 6.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[4], RGB(255, 128, 10));
    EXPECT_EQ(l[5], RGB(255, 255, 10));
    // Downwards: -100/3 = -33.33 and -200/3 = -66.67.
    AddColorRamp(TColor(RGB(100, 0, 0)), TColor(RGB(0, 0, 0)), 4, true, &l);
    EXPECT_EQ(l, (TZRKColorList{RGB(100, 0, 0), RGB(67, 0, 0), RGB(33, 0, 0), RGB(0, 0, 0)}));
}

TEST(ColorRamp, OneStepHoldsItsFirstColourAndNothingIsAddedForNone) {
    TZRKColorList l{RGB(1, 2, 3)};
    // One step yields only the start colour and replaces the old contents.
    AddColorRamp(clBlack, clWhite, 1, true, &l);
    EXPECT_EQ(l, (TZRKColorList{RGB(0, 0, 0)}));
    // Zero steps leave the list exactly as it was.
    AddColorRamp(clBlack, clWhite, 0, true, &l);
    EXPECT_EQ(l, (TZRKColorList{RGB(0, 0, 0)}));
    // One step without its first colour has nothing left to add.
    AddColorRamp(clBlack, clWhite, 1, false, &l);
    EXPECT_EQ(l.size(), 1u);
    AddColorRamp(clBlack, clWhite, 3, true, nullptr); // no list: nothing to do
}

TEST(Gradient, DefaultIsSixteenStepsFromBlueToBlack) {
    TZRKGradient g(nullptr);
    const TZRKColorList& l = g.ColorList();
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[0], RGB(0, 0, 255));
    EXPECT_EQ(l[1], RGB(0, 0, 238)); // 255 - 255/15
    EXPECT_EQ(l[15], RGB(0, 0, 0));
    EXPECT_EQ(g.Style(), GS::gstVertical);
    // The string lists the style, the colour count and whether two-colour mode is on.
    EXPECT_EQ(g.GetSetStr(), u"Vertical, Col: 16, 2 col mode");
    EXPECT_EQ(g.Palette(), nullptr);
}

TEST(Gradient, KeyColoursWithAMarkerMakeAHardStep) {
    TZRKGradient g(nullptr);
    // Key colours from SetColors are used once two-colour mode is off.
    g.SetTwoColors(false);
    g.SetColors({clRed, clNone, clBlue});
    const TZRKColorList& l = g.ColorList();
    // Red, the marker as a colour (white), then 16 div 2 = 8 steps from white to blue
    // without their first.
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], RGB(255, 0, 0));
    EXPECT_EQ(l[1], RGB(255, 255, 255));
    EXPECT_EQ(l[2], RGB(219, 219, 255)); // 255 - 255/7 = 255 - 36.4
    // Nine entries in all: red, white, then the seven remaining steps of the eight-step ramp.
    EXPECT_EQ(l[8], RGB(0, 0, 255));
    EXPECT_EQ(g.GetSetStr(), u"Vertical, Col: 16, mult. col mode");

    // A single key colour gives an empty list, and painting with it leaves the surface untouched.
    g.SetColors({clRed});
    EXPECT_TRUE(g.ColorList().empty());
    Canvas cv(4, 4);
    g.PaintGradient(cv.C, {0, 0, 4, 4});
    EXPECT_EQ(cv.S.At(1, 1), kSentinel);
}

TEST(Gradient, SettersRebuildAndNotifyOnceAndAssignCopiesEverything) {
    TZRKGradient g(nullptr);
    ChangeCounter counter;
    g.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::Changed));
    g.SetColor(clRed);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(g.ColorList()[0], RGB(255, 0, 0));
    // Repeating the same colour sends no notice: the count reaches 2 only because of
    // SetColorCount.
    g.SetColor(clRed);
    g.SetColorCount(3);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(g.ColorList().size(), 3u);
    g.SetPaletteRealize(true);
    EXPECT_NE(g.Palette(), nullptr);

    TZRKGradient h(nullptr);
    h.SetColors({clGreen, clYellow});
    // g's handler is removed, so only h's notices from Assign are counted.
    g.SetOnChange(nullptr);
    h.SetOnChange(TNotifyEvent(&counter, &ChangeCounter::Changed));
    counter.Count = 0;
    g.SetStyle(GS::gstElliptic);
    g.SetTwoColors(false);
    g.SetColors({clLime, clNavy});
    // Assign copies every setting but notifies h's handler only once.
    h.Assign(&g);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(h.Color(), clRed);
    EXPECT_EQ(h.ColorCount(), 3);
    EXPECT_EQ(h.Style(), GS::gstElliptic);
    EXPECT_TRUE(h.PaletteRealize());
    EXPECT_FALSE(h.TwoColors());
    EXPECT_EQ(h.Colors(), (std::vector<TColor>{clLime, clNavy}));
    // The copy rebuilds its list from the copied settings, so it matches g's.
    EXPECT_EQ(h.ColorList(), g.ColorList());
}

// Ten columns in three colours: boundaries fall at 10/3 = 3.33, rounded to 3, and 20/3 = 6.67,
// rounded to 7, so the stripes are 3, 4 and 3 pixels wide.
TEST(GradientShapes, HorizontalStripesFollowRoundedThirds) {
    Canvas cv(10, 2);
    TZRKColorList l = Lettered(3);
    PaintGradientList(cv.C, {0, 0, 10, 2}, GS::gstHorizontal, 0, 0, nullptr, &l);
    EXPECT_EQ(cv.S.Picture(Letters(3)), Rows({"aaabbbbccc", "aaabbbbccc"}));
}

TEST(GradientShapes, VerticalStripesOfSixteenColoursOnThirtySevenRows) {
    Canvas cv(1, 37);
    TZRKColorList l = Lettered(16);
    PaintGradientList(cv.C, {0, 0, 1, 37}, GS::gstVertical, 0, 0, nullptr, &l);
    // Stripe i starts at row 37 i / 16 rounded, halves away from zero (8 x 37 / 16 = 18.5).
    const int starts[] = {0, 2, 5, 7, 9, 12, 14, 16, 19, 21, 23, 25, 28, 30, 32, 35, 37};
    for (int i = 0; i < 16; ++i)
        for (int y = starts[i]; y < starts[i + 1]; ++y) EXPECT_EQ(cv.S.At(0, y), l[size_t(i)]) << "row " << y;
}

TEST(GradientShapes, SquareHasTheFirstColourAtTheCentre) {
    Canvas cv(9, 9);
    TZRKColorList l = Lettered(3);
    PaintGradientList(cv.C, {0, 0, 9, 9}, GS::gstSquare, 0, 0, nullptr, &l);
    EXPECT_EQ(cv.S.Picture(Letters(3)), Rows({"ccccccccc", "cbbbbbbbc", "cbbbbbbbc", "cbbaaabbc", "cbbaaabbc",
                                              "cbbaaabbc", "cbbbbbbbc", "cbbbbbbbc", "ccccccccc"}));
}

// A fresh canvas per case keeps one shape's pixels from leaking into the next check.
TEST(GradientShapes, EachShapeStartsAtItsOriginAndEndsAtTheFarSide) {
    struct Case {
        GS Style;
        TPoint First, Last; // pixels worked out from the shapes' corners on 20 x 15 with 4 colours
    } cases[] = {{GS::gstTopLeft, {0, 0}, {19, 14}},         {GS::gstTopRight, {19, 0}, {0, 14}},
                 {GS::gstBottomLeft, {0, 14}, {19, 0}},      {GS::gstBottomRight, {19, 14}, {0, 0}},
                 {GS::gstTopLeftDiagonal, {0, 0}, {19, 14}}, {GS::gstTopRightDiagonal, {19, 0}, {0, 14}},
                 {GS::gstElliptic, {10, 7}, {0, 0}},         {GS::gstSquare, {10, 7}, {0, 0}}};
    for (const Case& c : cases) {
        Canvas cv(20, 15);
        TZRKColorList l = Lettered(4);
        PaintGradientList(cv.C, {0, 0, 20, 15}, c.Style, 0, 0, nullptr, &l);
        // Casting the style labels a failure with its case.
        EXPECT_EQ(cv.S.At(c.First.X, c.First.Y), l[0]) << int(c.Style);
        EXPECT_EQ(cv.S.At(c.Last.X, c.Last.Y), l[3]) << int(c.Style);
    }
}

// The nested shapes are painted span by span; the result must equal filling every shape
// one over the other, largest first, as the shapes' definitions say.
TEST(GradientShapes, SpanFillingEqualsDrawingEveryShape) {
    // Reference painter: it fills each nested shape whole, from the last colour (the largest) to
    // the first, each over the one before.
    auto overdraw = [](TCanvas& c, const TRect& r, GS style, const TZRKColorList& l) {
        const int W = r.Width(), H = r.Height(), n = int(l.size());
        const int cx = r.Left + W / 2, cy = r.Top + H / 2;
        // A solid brush with a clear pen gives fills with no outline.
        c.Brush().SetStyle(TBrushStyle::bsSolid);
        c.Pen().SetStyle(TPenStyle::psClear);
        for (int i = n - 1; i >= 0; --i) {
            // Shape i spans (i + 1) / n of each side; for W = 37 and n = 7 the largest has a =
            // MulDiv(7, 37, 7) = 37.
            int a = MulDiv(i + 1, W, n), b = MulDiv(i + 1, H, n);
            c.Brush().SetColor(TColor(l[size_t(i)]));
            switch (style) {
            case GS::gstSquare:
                c.Rectangle(cx - a / 2, cy - b / 2, cx + a / 2 + 2, cy + b / 2 + 2);
                break;
            case GS::gstElliptic: {
                // Ellipse radii come from W + 1 divided by 1.4; for W = 37, n = 7 and i = 6:
                // MulDiv(7, 38, 7) = 38 and 38 / 1.4 = 27.1, rounded to 27.
                int ea = int(Round((long double)MulDiv(i + 1, W + 1, n) / 1.4L));
                int eb = int(Round((long double)MulDiv(i + 1, H + 1, n) / 1.4L));
                c.Ellipse(cx - ea, cy - eb, cx + ea, cy + eb);
                break;
            }
            case GS::gstTopLeft:
                // The corner shapes grow out from their own corner and reach one pixel further
                // than a and b.
                c.Rectangle(r.Left, r.Top, r.Left + 1 + a, r.Top + 1 + b);
                break;
            case GS::gstTopRight:
                c.Rectangle(r.Left + W - a, r.Top + 1 + b, r.Left + W + 1, r.Top);
                break;
            case GS::gstBottomLeft:
                c.Rectangle(r.Left + 1 + a, r.Top + H - b, r.Left, r.Top + H + 1);
                break;
            // Only gstBottomRight reaches this branch among the styles looped over below.
            default:
                c.Rectangle(r.Left + W - a, r.Top + H - b, r.Left + W + 1, r.Top + H + 1);
                break;
            }
        }
    };
    // 50 colours on sides of 16 to 40 pixels make several MulDiv sizes repeat, so shapes of equal
    // size must still agree.
    const TRect rects[] = {{0, 0, 37, 23}, {3, 5, 19, 45}, {2, 1, 40, 30}};
    const int counts[] = {7, 50, 3};
    for (GS style : {GS::gstSquare, GS::gstElliptic, GS::gstTopLeft, GS::gstTopRight, GS::gstBottomLeft,
                     GS::gstBottomRight})
        for (int k = 0; k < 3; ++k) {
            TZRKColorList l = Lettered(counts[k]);
            for (std::uint32_t& c : l) c += std::uint32_t(k); // every colour distinct per case
            // Both surfaces are larger than any rectangle, so pixels painted past its edges are
            // compared too.
            Canvas a(48, 52), b(48, 52);
            PaintGradientList(a.C, rects[k], style, 0, 0, nullptr, &l);
            overdraw(b.C, rects[k], style, l);
            int differ = 0;
            for (int y = 0; y < 52; ++y)
                for (int x = 0; x < 48; ++x) differ += a.S.At(x, y) != b.S.At(x, y);
            EXPECT_EQ(differ, 0) << "style " << int(style) << " case " << k;
        }
}

TEST(GradientShapes, ClipFlagKeepsShapesInsideTheShiftedRectangleAndRestoresTheClip) {
    TZRKColorList l = Lettered(4);
    const TRect r{2, 2, 10, 10};
    {
        // Without a clip the largest square reaches one pixel past the rectangle.
        Canvas cv(12, 12);
        PaintGradientList(cv.C, r, GS::gstSquare, 0, 0, nullptr, &l);
        // The rectangle's right and bottom edges are exclusive, so (10, 10) lies just outside it.
        EXPECT_EQ(cv.S.At(10, 10), l[3]);
    }
    {
        Canvas cv(12, 12);
        // A clip covering only the top eight rows is set before painting.
        IntersectClipRect(cv.C.Handle(), 0, 0, 12, 8);
        PaintGradientList(cv.C, r, GS::gstSquare, 0, gfClip, nullptr, &l);
        // With gfClip, painting stays within both the rectangle and the clip already in force.
        EXPECT_EQ(cv.S.At(10, 10), kSentinel);
        EXPECT_EQ(cv.S.At(5, 9), kSentinel); // the clip in force still holds
        EXPECT_EQ(cv.S.At(2, 2), l[3]);
        TRect box;
        GetClipBox(cv.C.Handle(), &box);
        // The clip box afterwards equals the one set before, so painting put it back.
        EXPECT_EQ(box, (TRect{0, 0, 12, 8}));
    }
    {
        Canvas cv(12, 12);
        // The offset carries 1 in both its low and high 16 bits; the clipped area moves one pixel
        // right and down, taking in (10, 10) and leaving out (2, 2).
        PaintGradientList(cv.C, r, GS::gstSquare, 1 | (1 << 16), gfClip, nullptr, &l);
        EXPECT_EQ(cv.S.At(10, 10), l[3]);
        EXPECT_EQ(cv.S.At(2, 2), kSentinel);
        TRect box;
        // With no clip set beforehand, none remains afterwards.
        EXPECT_EQ(GetClipBox(cv.C.Handle(), &box), SIMPLEREGION); // no clip: the whole surface
        EXPECT_EQ(box, (TRect{0, 0, 12, 12}));
    }
}

TEST(GradientShapes, OffscreenPaintingMatchesDirectPaintingInsideTheRectangle) {
    TZRKColorList l = Lettered(6);
    const TRect r{3, 2, 23, 17};
    for (GS style : {GS::gstElliptic, GS::gstTopLeftDiagonal, GS::gstVertical}) {
        Canvas a(26, 20), b(26, 20);
        // The direct paint is clipped so both results cover the same area.
        PaintGradientList(a.C, r, style, 0, gfClip, nullptr, &l);
        PaintGradientList(b.C, r, style, 0, gfOffscreen | gfPalette, nullptr, &l);
        // The offscreen bitmap starts white where no shape reaches (the diagonals' far corner).
        int painted = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 26; ++x) {
                // Pixels that the direct paint left unpainted inside the rectangle must be white
                // in the offscreen result; every other pixel, outside the rectangle included, must
                // match.
                if (a.S.At(x, y) == kSentinel && r.Contains({x, y}))
                    EXPECT_EQ(b.S.At(x, y), RGB(255, 255, 255));
                else
                    ASSERT_EQ(a.S.At(x, y), b.S.At(x, y)) << x << "," << y;
                painted += a.S.At(x, y) != kSentinel;
            }
        // The rectangle has 20 x 15 = 300 pixels; requiring more than 250 painted keeps two empty
        // results from passing.
        EXPECT_GT(painted, 250) << int(style);
    }
}

TEST(GradientShapes, TwoColourGradientWithAPaletteBuildsItsOwnRamp) {
    Canvas cv(3, 6);
    // Three colours on six rows give two-row stripes: white at rows 0 and 1, the middle grey at 2
    // and 3, and black at 4 and 5.
    PaintTwoColorGradient(cv.C, {0, 0, 3, 6}, clWhite, 0, gfPalette, GS::gstVertical, 3, clBlack);
    EXPECT_EQ(cv.S.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(cv.S.At(1, 2), RGB(127, 127, 127)); // 255 + (-127.5 rounded away from zero)
    EXPECT_EQ(cv.S.At(1, 5), RGB(0, 0, 0));
}

TEST(Gradient, KeyColoursTravelInTheStoredFormOnlyWhenThereAreAny) {
    TGradientHolder a(nullptr);
    a.SetName(u"Holder");
    // With no key colours, the written form has no ColorList entry.
    std::string plain = WriteFormText(&a);
    EXPECT_EQ(plain.find("ColorList"), std::string::npos) << plain;
    a.Gradient()->SetTwoColors(false);
    a.Gradient()->SetColors({clRed, clNone, TColor(RGB(1, 2, 3))});
    std::string text = WriteFormText(&a);
    // Key colours are written as numbers in the order set: clRed, the marker, then RGB(1, 2, 3) =
    // 1 + 2 x 256 + 3 x 65536 = 197121.
    EXPECT_NE(text.find("Gradient.ColorList = (\n    255\n    536870911\n    197121)"), std::string::npos)
        << text;
    TGradientHolder b(nullptr);
    ChangeCounter n;
    b.Gradient()->SetOnChange(TNotifyEvent(&n, &ChangeCounter::Changed));
    ReadForm(text, &b);
    EXPECT_EQ(b.Gradient()->Colors(), (std::vector<TColor>{clRed, clNone, TColor(RGB(1, 2, 3))}));
    EXPECT_FALSE(b.Gradient()->TwoColors());
    // The list built from the read key colours matches the source's list.
    EXPECT_EQ(b.Gradient()->ColorList(), a.Gradient()->ColorList());
}
