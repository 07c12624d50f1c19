// SPDX-License-Identifier: MIT
// Glyph-and-caption placement against positions worked out by hand (the caption's size is
// fixed, so fonts play no part), the drawing routine on a surface, the layout settings and
// the drop-down arrow's pixels.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/classes/Component.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/TypeInfoBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::Rows;
using zrk::test::TSurface;
using DT = TZRKDrawTextStyle;
using TA = TZRKTextArrange;
using AG = TZRKAlignment;
using AP = TZRKArrowPosition;

namespace {

// A caption that always measures 40 x 13 and remembers the width it was offered.
struct TFixedText {
    // Starts at -1 so a test can tell whether the measure callback ran at all; each call
    // overwrites it with the width of the rectangle the layout offered.
    int Offered = -1;
    // The returned callback captures this, so the TFixedText must outlive the layout call. It
    // ignores the offered rectangle apart from recording its width, and always answers 40 x 13 at
    // the origin.
    TZRKTextMeasure Measure() {
        return [this](const TRect& start) {
            Offered = start.Width();
            return TRect{0, 0, 40, 13};
        };
    }
};

// Counts change notifications; Changed has the signature a TNotifyEvent binds to, and tests read
// Count through a reference.
struct TCounter : TObject {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

// Uses a fresh TFixedText per call and DT_SINGLELINE as the base flags. It passes glyph.cx > 0 as
// the has-glyph flag, so a zero width means no glyph; the layout also drops a glyph of zero
// height, as the {16, 0} case below shows.
TZRKGlyphTextPlacement Place(const TZRKGlyphTextLayout& layout, TSize glyph, TRect area,
                             TZRKDrawTextStyles styles = {}, bool text = true, bool wordBreak = false) {
    TFixedText t;
    return LayoutGlyphText(&layout, text, t.Measure(), glyph.cx > 0, glyph, DT_SINGLELINE, styles, wordBreak,
                           area);
}

} // namespace

// Worked first case: block width 16 + 2 + 40 = 58 and height 16, so the block starts at ((100 -
// 58) / 2, (30 - 16) / 2) = (21, 7). The caption then lands at x 40, one past 21 + 16 + 2, and at
// y 9, one past 7 + (16 - 13) / 2.
TEST(GlyphTextLayout, EveryArrangementAndAlignment) {
    struct Case {
        TA Arrange;
        AG Align;
        TSize Glyph;
        TRect Area, Text, Glyph_;
    } cases[] = {
        // Side by side in 100 x 30: the 16 x 16 glyph is taller, so the caption is centred.
        {TA::taRight, AG::agCenter, {16, 16}, {0, 0, 100, 30}, {40, 9, 80, 22}, {21, 7, 37, 23}},
        {TA::taRight, AG::agCenter, {16, 16}, {10, 20, 110, 50}, {50, 29, 90, 42}, {31, 27, 47, 43}},
        {TA::taLeft, AG::agCenter, {16, 16}, {10, 20, 110, 50}, {32, 29, 72, 42}, {73, 27, 89, 43}},
        {TA::taRight, AG::agTopLeft, {16, 16}, {10, 20, 110, 50}, {29, 22, 69, 35}, {10, 20, 26, 36}},
        {TA::taRight, AG::agBottomRight, {16, 16}, {10, 20, 110, 50}, {71, 36, 111, 49}, {52, 34, 68, 50}},
        // An 8 x 8 glyph is the lower one: centred, except where the arrangement says not.
        {TA::taRight, AG::agCenter, {8, 8}, {10, 20, 110, 50}, {46, 29, 86, 42}, {35, 30, 43, 38}},
        {TA::taRightTop, AG::agCenter, {8, 8}, {10, 20, 110, 50}, {46, 29, 86, 42}, {35, 29, 43, 37}},
        {TA::taLeft, AG::agCenter, {8, 8}, {10, 20, 110, 50}, {36, 29, 76, 42}, {77, 30, 85, 38}},
        {TA::taLeftTop, AG::agCenter, {8, 8}, {10, 20, 110, 50}, {36, 29, 76, 42}, {77, 28, 85, 36}},
        // Stacked in 100 x 40: a 40 x 31 block at (40, 24); the narrower glyph is centred.
        {TA::taTop, AG::agCenter, {16, 16}, {10, 20, 110, 60}, {41, 25, 81, 38}, {52, 39, 68, 55}},
        {TA::taTopLeft, AG::agCenter, {16, 16}, {10, 20, 110, 60}, {41, 25, 81, 38}, {40, 39, 56, 55}},
        {TA::taBottom, AG::agCenter, {16, 16}, {10, 20, 110, 60}, {41, 43, 81, 56}, {52, 24, 68, 40}},
        {TA::taBottomLeft, AG::agCenter, {16, 16}, {10, 20, 110, 60}, {41, 43, 81, 56}, {40, 24, 56, 40}},
    };
    // Each case builds a new layout, so no setting leaks from one row into the next.
    for (const Case& c : cases) {
        TZRKGlyphTextLayout l(nullptr);
        l.SetAlignText2Glyph(c.Arrange);
        l.SetAlignment(c.Align);
        const auto p = Place(l, c.Glyph, c.Area);
        // The streamed arrangement, alignment and glyph width identify which row failed.
        EXPECT_EQ(p.Text, c.Text) << int(c.Arrange) << " " << int(c.Align) << " " << c.Glyph.cx;
        EXPECT_EQ(p.Glyph, c.Glyph_) << int(c.Arrange) << " " << int(c.Align) << " " << c.Glyph.cx;
    }
}

// Every expectation here uses area {10, 20, 110, 50}, which is 100 x 30.
TEST(GlyphTextLayout, SpacingOffsetsAndMissingParts) {
    TZRKGlyphTextLayout l(nullptr);
    l.SetAlignment(AG::agCenter);
    TFixedText t;
    // The caption is offered the width beside glyph and spacing.
    auto p = LayoutGlyphText(&l, true, t.Measure(), true, {16, 16}, 0, {}, false, {10, 20, 110, 50});
    // 100 - 2 - 16 = 82: area width minus the default spacing and the glyph width.
    EXPECT_EQ(t.Offered, 100 - 2 - 16);

    // Spacing 6 gives a block 16 + 6 + 40 = 62 wide, starting at 10 + (100 - 62) / 2 = 29. The
    // caption goes to 29 + 16 + 6 + 1 = 52.
    l.SetSpacing(6);
    p = Place(l, {16, 16}, {10, 20, 110, 50});
    EXPECT_EQ(p.Glyph, (TRect{29, 27, 45, 43}));
    EXPECT_EQ(p.Text, (TRect{52, 29, 92, 42}));
    // Restored to the default 2 so that the offset step below is measured against the plain (31,
    // 27) glyph and (50, 29) caption.
    l.SetSpacing(2);

    // The offsets move glyph and caption together: the glyph goes from (31, 27) to (34, 25), and
    // the caption from (50, 29) to (53, 27).
    l.SetOffsetX(3);
    l.SetOffsetY(-2);
    p = Place(l, {16, 16}, {10, 20, 110, 50});
    EXPECT_EQ(p.Glyph, (TRect{34, 25, 50, 41}));
    EXPECT_EQ(p.Text, (TRect{53, 27, 93, 40}));
    l.SetOffsetX(0);
    l.SetOffsetY(0);

    // Without a glyph there is no spacing: the caption alone is centred, offered the whole width.
    p = LayoutGlyphText(&l, true, t.Measure(), false, {16, 16}, 0, {}, false, {10, 20, 110, 50});
    // With no glyph, the caption is offered the whole 100 and centred at 10 + (100 - 40) / 2 = 40,
    // shown at 41.
    EXPECT_EQ(t.Offered, 100);
    EXPECT_FALSE(p.HasGlyph);
    EXPECT_EQ(p.Text, (TRect{41, 29, 81, 42}));
    // Without a glyph, the union of the parts is just the caption.
    EXPECT_EQ(p.Union, p.Text);
    // A glyph alone is centred too; an empty glyph counts as none.
    p = Place(l, {16, 16}, {10, 20, 110, 50}, {}, false);
    // 10 + (100 - 16) / 2 = 52 and 20 + (30 - 16) / 2 = 27.
    EXPECT_EQ(p.Glyph, (TRect{52, 27, 68, 43}));
    // Place reports a glyph here because cx is 16, yet the layout still treats the zero height as
    // no glyph.
    p = Place(l, {16, 0}, {10, 20, 110, 50});
    EXPECT_FALSE(p.HasGlyph);
    EXPECT_EQ(p.Text, (TRect{41, 29, 81, 42}));
}

// Each focus style picks a different rectangle from the same placement: glyph {31, 27, 47, 43},
// caption {50, 29, 90, 42}.
TEST(GlyphTextLayout, FocusRectangleAndCalculation) {
    TZRKGlyphTextLayout l(nullptr);
    l.SetAlignment(AG::agCenter);
    const TRect area{10, 20, 110, 50};
    struct Case {
        TZRKDrawTextStyles Styles;
        TRect Focus;
    } cases[] = {
        {{}, {11, 21, 109, 49}},
        {{DT::dtRectText}, {49, 28, 91, 43}},
        {{DT::dtRectGlyph}, {31, 27, 47, 43}},
        {{DT::dtRectGlyphText}, {30, 26, 91, 44}},
        {{DT::dtCalculate}, {29, 25, 92, 45}},
    };
    // Mask() in the message names the style set of the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(Place(l, {16, 16}, area, c.Styles).Focus, c.Focus) << c.Styles.Mask();
    const auto p = Place(l, {16, 16}, area);
    // Union {31, 27, 90, 43} is glyph plus caption. The focus rectangles above relate to it this
    // way: dtRectGlyphText is this inflated by 1, and dtCalculate by 2. The default (empty) styles
    // give the area inset by 1, dtRectText gives the caption inflated by 1, and dtRectGlyph gives
    // the bare glyph.
    EXPECT_EQ(p.Union, (TRect{31, 27, 90, 43}));

    // Auto size keeps the block-relative positions; the clip style cuts the caption at the area.
    auto a = Place(l, {16, 16}, area, {DT::dtAutoSize});
    // Auto size leaves the block at its own origin: glyph at (0, 0), caption at (16 + 2, (16 - 13)
    // / 2).
    EXPECT_EQ(a.Glyph, (TRect{0, 0, 16, 16}));
    EXPECT_EQ(a.Text, (TRect{18, 1, 58, 14}));
    auto clipped = Place(l, {16, 16}, {0, 0, 50, 20}, {DT::dtRectClip});
    // The 58-wide block is centred in 50, so it starts at (50 - 58) / 2 = -4. Only the caption is
    // cut: its right edge drops from 55 to 50, while the glyph keeps its negative left.
    EXPECT_EQ(clipped.Glyph, (TRect{-4, 2, 12, 18}));
    EXPECT_EQ(clipped.Text, (TRect{15, 4, 50, 17}));

    // fcText, fcGlyph and fcGlyphText each map to a single style bit; fcControl and fcNone map to
    // the empty set.
    EXPECT_EQ(FocusStyleDrawStyles(TZRKGlyphTextFocusStyle::fcText).Mask(), 64u);
    EXPECT_EQ(FocusStyleDrawStyles(TZRKGlyphTextFocusStyle::fcGlyph).Mask(), 128u);
    EXPECT_EQ(FocusStyleDrawStyles(TZRKGlyphTextFocusStyle::fcGlyphText).Mask(), 256u);
    EXPECT_EQ(FocusStyleDrawStyles(TZRKGlyphTextFocusStyle::fcControl).Mask(), 0u);
    EXPECT_EQ(FocusStyleDrawStyles(TZRKGlyphTextFocusStyle::fcNone).Mask(), 0u);
}

// DT_EXPANDTABS is always added. With word break, the alignment also becomes text flags, here
// DT_RIGHT | DT_BOTTOM for agBottomRight.
TEST(GlyphTextLayout, TextFlagsGainTabsAndTheAlignmentWhenWrapping) {
    TZRKGlyphTextLayout l(nullptr);
    l.SetAlignment(AG::agBottomRight);
    EXPECT_EQ(Place(l, {16, 16}, {0, 0, 100, 30}).TextFlags, Cardinal(DT_SINGLELINE | DT_EXPANDTABS));
    EXPECT_EQ(Place(l, {16, 16}, {0, 0, 100, 30}, {}, true, true).TextFlags,
              Cardinal(DT_SINGLELINE | DT_EXPANDTABS | DT_WORDBREAK | DT_RIGHT | DT_BOTTOM));
}

// The caption grows from 40 to 48, so the block is 16 + 2 + 48 = 66 wide and starts at 10 + (100 -
// 66) / 2 = 27. The arrow's y of 34 is 29 + 13 / 2 - 1. In the glyph cases, the 16-wide glyph
// grows to 24 instead.
TEST(GlyphTextLayout, ArrowBesideCaptionOrGlyph) {
    // Arrow size 3 (5 wide), indent 3: the element beside it grows by 8.
    struct Case {
        AP Pos;
        bool WordBreak;
        TRect Text, Glyph;
        TPoint Arrow;
    } cases[] = {
        {AP::apRightText, false, {46, 29, 94, 42}, {27, 27, 43, 43}, {88, 34}},
        {AP::apRightText, true, {46, 29, 94, 42}, {27, 27, 43, 43}, {90, 34}},
        {AP::apLeftText, false, {54, 29, 102, 42}, {27, 27, 43, 43}, {46, 34}},
        {AP::apRightGlyph, false, {54, 29, 94, 42}, {27, 27, 51, 43}, {46, 34}},
        {AP::apLeftGlyph, false, {54, 29, 94, 42}, {35, 27, 59, 43}, {27, 34}},
    };
    for (const Case& c : cases) {
        // TZRKButtonLayout is built without an owner and defaults to centred alignment, which
        // every row's numbers assume.
        TZRKButtonLayout l;
        l.SetArrow(true);
        l.SetArrowPosition(c.Pos);
        const auto p = Place(l, {16, 16}, {10, 20, 110, 50}, {}, true, c.WordBreak);
        ASSERT_TRUE(p.HasArrow);
        EXPECT_EQ(p.Text, c.Text) << int(c.Pos);
        EXPECT_EQ(p.Glyph, c.Glyph) << int(c.Pos);
        EXPECT_EQ(p.Arrow, c.Arrow) << int(c.Pos);
    }
    // The arrow is off by default, so no arrow is placed.
    TZRKButtonLayout off;
    EXPECT_FALSE(Place(off, {16, 16}, {10, 20, 110, 50}).HasArrow);
}

// The defaults checked first are what the stored-form test relies on when it decides what to
// write.
TEST(GlyphTextLayout, SettingsNotifyAndCopy) {
    TZRKGlyphTextLayout l(nullptr);
    EXPECT_EQ(l.AlignText2Glyph(), TA::taRight);
    EXPECT_EQ(l.Spacing(), 2);
    EXPECT_EQ(l.Alignment(), AG::agTopLeft);
    EXPECT_EQ(l.GetSetStr(), u"");
    TCounter n;
    int& changes = n.Count;
    l.SetOnChange(TNotifyEvent(&n, &TCounter::Changed));
    // Setting the current value fires no notification. SetOffset changes both offsets in a single
    // notification, hence 2 in total.
    l.SetSpacing(2); // unchanged: silent
    l.SetSpacing(4);
    l.SetOffset(1, 7);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(l.OffsetY(), 7);

    TZRKButtonLayout b;
    EXPECT_EQ(b.Alignment(), AG::agCenter);
    EXPECT_EQ(b.ArrowIndent(), 3);
    EXPECT_EQ(b.ArrowSize(), 3);
    EXPECT_EQ(b.ArrowPosition(), AP::apRightText);
    // Sizes above 10 are clamped to 10.
    b.SetArrowSize(40);
    EXPECT_EQ(b.ArrowSize(), 10);

    // A plain layout copies the five layout settings in one notification.
    changes = 0;
    b.SetOffsetX(5);
    l.Assign(&b);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(l.Alignment(), AG::agCenter);
    EXPECT_EQ(l.OffsetX(), 5);
    // l had spacing 4, so getting 2 proves Assign copied b's spacing back.
    EXPECT_EQ(l.Spacing(), 2);

    // A button layout also takes the arrow, again in one notification.
    TZRKButtonLayout src, dst;
    src.SetArrow(true);
    src.SetArrowColor(clRed);
    src.SetArrowIndent(6);
    src.SetArrowPosition(AP::apLeftGlyph);
    src.SetArrowSize(5);
    src.SetSpacing(9);
    src.SetAlignText2Glyph(TA::taBottom);
    TCounter m;
    int& dstChanges = m.Count;
    dst.SetOnChange(TNotifyEvent(&m, &TCounter::Changed));
    // Seven settings change in dst, yet only one notification fires.
    dst.Assign(&src);
    EXPECT_EQ(dstChanges, 1);
    EXPECT_TRUE(dst.Arrow());
    EXPECT_EQ(dst.ArrowColor(), clRed);
    EXPECT_EQ(dst.ArrowIndent(), 6);
    EXPECT_EQ(dst.ArrowPosition(), AP::apLeftGlyph);
    EXPECT_EQ(dst.ArrowSize(), 5);
    EXPECT_EQ(dst.Spacing(), 9);
    EXPECT_EQ(dst.AlignText2Glyph(), TA::taBottom);
}

namespace {

// A component that stores both layouts, as a button stores its own.
class TLayoutHolder : public TComponent {
    ZRK_CLASS(TLayoutHolder)
public:
    using TComponent::TComponent;
    // The getters hand out the owned members and the setters copy with Assign. A form read
    // therefore fills the holder's own objects rather than replacing them.
    TZRKGlyphTextLayout* Plain() noexcept { return &FPlain; }
    void SetPlain(TZRKGlyphTextLayout* v) { FPlain.Assign(v); }
    TZRKButtonLayout* Button() noexcept { return &FButton; }
    void SetButton(TZRKButtonLayout* v) { FButton.Assign(v); }

private:
    // The plain layout is constructed with the holder as its owner; the button layout takes no
    // owner argument.
    TZRKGlyphTextLayout FPlain{this};
    TZRKButtonLayout FButton;
};

} // namespace

// Publishes both layouts under the names Plain and Button, which prefix their settings in the form
// text.
ZRK_CLASS_IMPL_PUBLISHED(TLayoutHolder, TComponent, nullptr) {
    P.Prop<&TLayoutHolder::Plain, &TLayoutHolder::SetPlain>(u"Plain");
    P.Prop<&TLayoutHolder::Button, &TLayoutHolder::SetButton>(u"Button");
}

TEST(GlyphTextLayout, StoredFormKeepsWhatDiffersFromTheDefaults) {
    TLayoutHolder a(nullptr);
    a.SetName(u"H");
    // The plain layout's alignment has no default and is always stored; the button's is centred.
    EXPECT_EQ(WriteFormText(&a), "object H: TLayoutHolder\n  Plain.Alignment = agTopLeft\nend\n");
    a.Button()->SetAlignment(AG::agBottomLeft);
    a.Button()->SetArrow(true);
    a.Button()->SetArrowIndent(5);
    a.Button()->SetArrowPosition(AP::apLeftGlyph);
    a.Plain()->SetOffsetY(-4);
    a.Plain()->SetAlignText2Glyph(TA::taBottom);
    // The text is round-tripped into a fresh holder, so every value below must have been written.
    const std::string text = WriteFormText(&a);
    TLayoutHolder b(nullptr);
    ReadForm(text, &b);
    EXPECT_EQ(b.Button()->Alignment(), AG::agBottomLeft);
    EXPECT_TRUE(b.Button()->Arrow());
    EXPECT_EQ(b.Button()->ArrowIndent(), 5);
    EXPECT_EQ(b.Button()->ArrowPosition(), AP::apLeftGlyph);
    EXPECT_EQ(b.Plain()->OffsetY(), -4);
    EXPECT_EQ(b.Plain()->AlignText2Glyph(), TA::taBottom);
    // Nested settings are written as Button.<name> = value.
    EXPECT_NE(text.find("Button.ArrowIndent = 5"), std::string::npos) << text;
}

// ---- drawing ------------------------------------------------------------------------------

namespace {

// Neither colour matches black text, the blue arrow or the sentinel, so BoxOf can find each part
// separately.
constexpr TColorRef kGlyph = RGB(200, 0, 0), kKey = RGB(0, 200, 0);

// A 16 x 16 glyph: red with a keyed (green) left half.
std::unique_ptr<TBitmap> Glyph() {
    // The key fills x 0 to 8 and the red fills x 8 to 16, so each colour's box shows whether that
    // half was drawn.
    auto b = std::make_unique<TBitmap>(16, 16);
    TCanvas* c = b->Canvas();
    c->Brush().SetColor(TColor(kGlyph));
    c->FillRect({0, 0, 16, 16});
    c->Brush().SetColor(TColor(kKey));
    c->FillRect({0, 0, 8, 16});
    return b;
}

struct TCanvasOn {
    TSurface S;
    TCanvas C;
    // The font is fixed so that MeasureCaptionText in the test measures the same caption the
    // drawing code draws.
    TCanvasOn(int w, int h) : S(w, h) {
        C.SetHandle(S.Dc);
        C.Font().SetName(u"MS Sans Serif");
        C.Font().SetHeight(-11);
        C.Font().SetColor(clBlack);
    }
    // Detaching the handle in the destructor body runs before the members are destroyed, so the
    // canvas lets go of the DC while the surface still exists.
    ~TCanvasOn() { C.SetHandle(nullptr); }
};

TRect BoxOf(const TSurface& s, TColorRef c) {
    // Starts inverted, as {W, H, 0, 0}. A colour that never appears therefore returns exactly that
    // rectangle, which the tests compare against to mean absent.
    TRect b{s.W, s.H, 0, 0};
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.At(x, y) == c)
                b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1),
                     std::max(b.Bottom, y + 1)};
    return b;
}

// Counts pixels that differ from the sentinel, i.e. every pixel that any drawing touched.
int Changed(const TSurface& s) {
    int n = 0;
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x) n += s.At(x, y) != kSentinel;
    return n;
}

} // namespace

TEST(GlyphTextDrawing, GlyphCaptionAndArrowLandWhereTheLayoutSays) {
    auto glyph = Glyph();
    TCanvasOn cv(120, 40);
    TZRKButtonLayout l;
    l.SetArrow(true);
    l.SetArrowColor(TColor(RGB(0, 0, 200)));
    TRect area{0, 0, 120, 40};
    // The transparent argument is false, so the keyed half is painted too. dtRectGlyphText makes
    // area come back as the focus rectangle.
    DrawButtonGlyphText(cv.C, u"Wing", nullptr, DT_SINGLELINE, {DT::dtEnabled, DT::dtRectGlyphText}, false,
                        false, false, &l, nullptr, glyph.get(), area);

    // The same layout measured in the same font, worked out by hand from its size.
    TRect m{0, 0, 120 - 2 - 16, 0};
    MeasureCaptionText(u"Wing", nullptr, m, DT_SINGLELINE, 0, false, false, &cv.C.Font());
    // The arrow adds 5 + 3 = 8, as in the placement test.
    const int tw = m.Width() + 8, th = m.Height(); // the arrow widens the caption by 8
    const int bw = 16 + 2 + tw, bh = std::max(16, th);
    const int bx = (120 - bw) / 2, by = (40 - bh) / 2;
    // The glyph is lowered only when the caption is taller, and the caption only when the glyph is
    // taller. The caption also gets the one-pixel drop seen in the placement cases.
    const int gy = by + (th > 16 ? (bh - 16) / 2 : 0), ty = by + (th < 16 ? (bh - th) / 2 : 0) + 1;
    EXPECT_EQ(BoxOf(cv.S, kGlyph), (TRect{bx + 8, gy, bx + 16, gy + 16}));
    EXPECT_EQ(BoxOf(cv.S, kKey), (TRect{bx, gy, bx + 8, gy + 16})); // not transparent: copied
    // 18 is the glyph plus spacing; the extra 1 is the caption's one-pixel shift.
    const int tx = bx + 18 + 1;
    const TRect arrow = BoxOf(cv.S, RGB(0, 0, 200));
    // A 5 x 3 arrow whose right edge sits one pixel inside the widened caption slot, at the
    // caption's vertical middle.
    EXPECT_EQ(arrow, (TRect{tx + tw - 6, ty + th / 2 - 1, tx + tw - 1, ty + th / 2 + 2}));
    const TRect ink = BoxOf(cv.S, RGB(0, 0, 0));
    // The black text ink stays between the caption start and the arrow, so the arrow does not
    // overlap it.
    EXPECT_GE(ink.Left, tx);
    EXPECT_LE(ink.Right, arrow.Left);
    // The focus rectangle of dtRectGlyphText comes back in the area argument.
    EXPECT_EQ(area, (TRect{bx - 1, std::min(gy, ty) - 1, tx + tw + 1, std::max(gy + 16, ty + th) + 1}));
}

TEST(GlyphTextDrawing, TransparentGlyphAndCalculation) {
    auto glyph = Glyph();
    glyph->SetTransparentColor(TColor(kKey));
    {
        TCanvasOn cv(40, 30);
        TRect area{0, 0, 40, 30};
        // A null layout means defaults: top-left alignment. An empty caption gives a glyph-only
        // placement.
        DrawButtonGlyphText(cv.C, u"", nullptr, 0, {DT::dtEnabled}, true, false, false, nullptr, nullptr,
                            glyph.get(), area);
        // The default layout places top-left; keyed pixels leave the surface alone.
        EXPECT_EQ(BoxOf(cv.S, kGlyph), (TRect{8, 0, 16, 16}));
        EXPECT_EQ(BoxOf(cv.S, kKey), (TRect{40, 30, 0, 0}));
        // The default focus style returns the area inset by 1.
        EXPECT_EQ(area, (TRect{1, 1, 39, 29}));
    }
    {
        TCanvasOn cv(40, 30);
        TRect glyphRect{0, 0, 16, 16};
        TZRKGlyphTextResult res;
        // dtCalculate lays out without painting. The result comes back in res, and glyphRect is
        // overwritten.
        DrawGlyphText(cv.C, u"Wing", nullptr, res, 0, {DT::dtEnabled, DT::dtCalculate}, false, false, false,
                      nullptr, clNone, nullptr, glyphRect, glyph->Canvas(), {0, 0, 40, 30});
        EXPECT_EQ(Changed(cv.S), 0); // nothing drawn
        EXPECT_EQ(res.Glyph, (TRect{0, 0, 16, 16}));
        TRect u = res.Union;
        InflateRect(u, 2, 2);
        // Under dtCalculate, glyphRect receives the union inflated by 2.
        EXPECT_EQ(glyphRect, u);
        EXPECT_EQ(res.Union.Left, 0);
        // 16 + 2 + 1: glyph width, spacing and the caption's one-pixel shift.
        EXPECT_EQ(res.Text.Left, 16 + 2 + 1);
    }
}

TEST(GlyphTextDrawing, ImageListGlyphLooksLikeTheSameBitmap) {
    auto glyph = Glyph();
    glyph->SetTransparentColor(TColor(kKey));
    TCustomImageList list(nullptr);
    list.SetWidth(16);
    list.SetHeight(16);
    // An extra image sits at index 0, so drawing index 1 proves the given index is used.
    list.AddMasked(Glyph().get(), TColor(kKey)); // image 0: unused
    list.AddMasked(glyph.get(), TColor(kKey));
    TZRKButtonLayout l;
    l.SetArrow(true);
    l.SetArrowPosition(AP::apLeftGlyph);
    const TZRKDrawTextStyles styles{DT::dtEnabled, DT::dtRectGlyph};
    TCanvasOn a(120, 40), b(120, 40);
    TRect fromBitmap{0, 0, 120, 40}, fromList{0, 0, 120, 40};
    DrawButtonGlyphText(a.C, u"Wing", nullptr, DT_SINGLELINE, styles, true, false, false, &l, nullptr,
                        glyph.get(), fromBitmap);
    // Both draws use the same layout, styles and caption, so any pixel difference comes from the
    // glyph source alone.
    DrawListGlyphText(b.C, u"Wing", nullptr, DT_SINGLELINE, styles, false, false, &l, &list, 0, 1, fromList);
    EXPECT_EQ(fromList, fromBitmap);
    EXPECT_EQ(BoxOf(b.S, kGlyph).Width(), 8);
    EXPECT_EQ(BoxOf(b.S, kKey), (TRect{120, 40, 0, 0})); // the list's mask keeps the key out
    int differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) differ += a.S.At(x, y) != b.S.At(x, y);
    // The whole surfaces match pixel for pixel, not only the returned rectangles.
    EXPECT_EQ(differ, 0);

    // A missing image lays out as no glyph at all.
    TCanvasOn c(120, 40), d(120, 40);
    TRect missing{0, 0, 120, 40}, without{0, 0, 120, 40};
    // Index 7 is past the two images added, so the list has nothing to draw for it.
    DrawListGlyphText(c.C, u"Wing", nullptr, DT_SINGLELINE, styles, false, false, &l, &list, 0, 7, missing);
    DrawButtonGlyphText(d.C, u"Wing", nullptr, DT_SINGLELINE, styles, true, false, false, &l, nullptr,
                        nullptr, without);
    EXPECT_EQ(BoxOf(c.S, kGlyph), (TRect{120, 40, 0, 0}));
    // The caption is still drawn even though the glyph is missing.
    EXPECT_GT(Changed(c.S), 0);
    EXPECT_EQ(missing, without);
    differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) differ += c.S.At(x, y) != d.S.At(x, y);
    // Pixel-equal to drawing with a null bitmap, so layout and focus rectangle match the no-glyph
    // case.
    EXPECT_EQ(differ, 0);
}

TEST(DropArrow, PixelsDownUpAndDisabled) {
    zrk::test::TDistinctSysColors colors;
    // Maps each colour to a letter for Picture. The highlight and grey text entries read the
    // system colours while colors is alive.
    const std::map<TColorRef, char> legend{{kSentinel, '.'},
                                           {RGB(0, 0, 200), 'A'},
                                           {GetSysColor(COLOR_HIGHLIGHTTEXT), 'H'},
                                           {GetSysColor(COLOR_GRAYTEXT), 'G'}};
    struct Case {
        bool Enabled, Down;
        int Size;
        std::string Expected;
    } cases[] = {
        {true, true, 3, Rows({"........", ".AAAAA..", "..AAA...", "...A....", "........", "........"})},
        {true, false, 3, Rows({"........", "..A.....", ".AAA....", "AAAAA...", "........", "........"})},
        {false, true, 3, Rows({"........", ".GGGGG..", "..GGGHH.", "...GHH..", "....H...", "........"})},
        {true, true, 2, Rows({"........", ".AAA....", "..A.....", "........", "........", "........"})},
        {true, true, 1, Rows({"........", "........", "........", "........", "........", "........"})},
        {true, true, 16, Rows({"........", "........", "........", "........", "........", "........"})},
    };
    for (const Case& c : cases) {
        TSurface s(8, 6);
        TCanvas cv;
        cv.SetHandle(s.Dc);
        DrawDropArrow(cv, 1, 1, c.Enabled, c.Down, TColor(RGB(0, 0, 200)), c.Size);
        // Detached before s goes out of scope at the end of the iteration.
        cv.SetHandle(nullptr);
        EXPECT_EQ(s.Picture(legend), c.Expected) << c.Enabled << c.Down << c.Size;
    }
}
