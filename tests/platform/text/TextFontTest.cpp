// SPDX-License-Identifier: MIT
#include "platform/text/TextFont.h"
#include "platform/text/TextLayout.h"

#include "platform/text/TextTestImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace zrk;
using zrk::test::TImage;

namespace {

// Sets only the face, height and escapement; every other field keeps its TFontDesc default.
TFontDesc Desc(const char16_t* face, int height, int escapement = 0) {
    TFontDesc d;
    d.FaceName = face;
    d.Height = height;
    d.Escapement = escapement;
    return d;
}

// Returns the font shared through TTextFont::Get's cache, so equal descriptions give the same
// object.
const TTextFont& Font(const char16_t* face, int height, int escapement = 0) {
    return TTextFont::Get(Desc(face, height, escapement));
}

// Plain suffix test, used for checking font file names.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// A height of -11 asks for an 11-pixel em. The raster face answers with its 13-pixel strike, whose
// internal leading of 2 leaves 13 - 2 = 11. Arial is served by Liberation Sans, which reports both
// the TrueType and the vector bits.
TEST(TextFont, RasterAndTrueTypeFaces) {
    const TTextFont& ms = Font(u"MS Sans Serif", -11);
    EXPECT_TRUE(ms.IsRaster());
    EXPECT_FALSE(ms.IsTrueType());
    EXPECT_EQ(ms.Metrics().PitchAndFamily & TMPF_TRUETYPE, 0);
    EXPECT_TRUE(EndsWith(ms.FileName(), ".fon")) << ms.FileName();
    EXPECT_EQ(ms.Metrics().Height, 13); // the 13-pixel strike
    EXPECT_EQ(ms.Metrics().Height - ms.Metrics().InternalLeading, 11);
    EXPECT_EQ(ms.Escapement(), 0);

    const TTextFont& arial = Font(u"Arial", -11);
    EXPECT_FALSE(arial.IsRaster());
    EXPECT_TRUE(arial.IsTrueType());
    EXPECT_EQ(arial.Metrics().PitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), TMPF_TRUETYPE | TMPF_VECTOR);
    EXPECT_EQ(arial.ResolvedFamily(), u"Liberation Sans");
}

// Face names are matched without regard to case, and unknown names fall back to Liberation Sans.
// At this height MS Serif is neither TrueType nor raster, while Courier stays a raster face.
TEST(TextFont, FaceMappingTable) {
    struct Row {
        const char16_t* Face;
        const char16_t* Family;
        bool TrueType;
        bool Raster;
    };
    const Row rows[] = {
        {u"MS Sans Serif", u"MS Sans Serif", false, true},
        {u"ms sans serif", u"MS Sans Serif", false, true},
        {u"Tahoma", u"Tahoma", true, false},
        {u"Arial", u"Liberation Sans", true, false},
        {u"Segoe UI", u"DejaVu Sans", true, false},
        {u"Times New Roman", u"Liberation Serif", true, false},
        {u"Courier New", u"Liberation Mono", true, false},
        {u"No Such Face", u"Liberation Sans", true, false},
        {u"MS Serif", u"Liberation Serif", false, false},
        {u"Courier", u"Courier", false, true},
    };
    for (const Row& r : rows) {
        const TTextFont& f = Font(r.Face, -11);
        EXPECT_EQ(f.ResolvedFamily(), r.Family)
            << std::string(r.Face, r.Face + std::char_traits<char16_t>::length(r.Face));
        EXPECT_EQ(f.IsTrueType(), r.TrueType);
        EXPECT_EQ(f.IsRaster(), r.Raster);
    }
    // Courier is fixed pitch: the "variable pitch" bit is clear.
    EXPECT_EQ(Font(u"Courier New", -13).Metrics().PitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_NE(Font(u"Arial", -13).Metrics().PitchAndFamily & TMPF_FIXED_PITCH, 0);
    // The mask keeps the pitch bit and the family nibble. DejaVu Sans Mono must have the pitch bit
    // clear and the FF_MODERN family.
    EXPECT_EQ(Font(u"DejaVu Sans Mono", -13).Metrics().PitchAndFamily & (TMPF_FIXED_PITCH | 0xF0), FF_MODERN);
}

// The cache key ignores the face name's case but includes the height.
TEST(TextFont, CachedAndCaseInsensitive) {
    const TTextFont& a = Font(u"Arial", -13);
    const TTextFont& b = Font(u"ARIAL", -13);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &Font(u"Arial", -14));
}

// Every face and height must keep Ascent + Descent = Height, and text must measure exactly one
// cell tall. A negative request sets the em height and a positive one the cell height. For
// example, Arial at -13 has Height - InternalLeading = 13, and Arial at 20 has Height = 20. Raster
// faces are not bound to the exact size because they use fixed strikes.
TEST(TextFont, MetricsAreConsistent) {
    const char16_t* faces[] = {u"MS Sans Serif", u"Arial",           u"Tahoma",
                               u"Segoe UI",      u"Times New Roman", u"Courier New"};
    for (const char16_t* face : faces)
        for (int h : {-8, -11, -13, -16, -24, 13, 20}) {
            const TTextFont& f = Font(face, h);
            const TTextMetric& m = f.Metrics();
            SCOPED_TRACE(testing::Message()
                         << std::string(face, face + std::char_traits<char16_t>::length(face)) << " " << h);
            EXPECT_EQ(m.Ascent + m.Descent, m.Height);
            EXPECT_EQ(f.TextExtent(u"Wq").Cy, m.Height);
            EXPECT_GE(m.InternalLeading, 0);
            EXPECT_GT(m.AveCharWidth, 0);
            EXPECT_GE(m.MaxCharWidth, m.AveCharWidth);
            if (!f.IsRaster()) {
                // Outline faces honour the request exactly: em height or cell height.
                if (h < 0)
                    EXPECT_EQ(m.Height - m.InternalLeading, -h);
                else
                    EXPECT_EQ(m.Height, h);
            }
        }
}

// All three UI faces give the same 13-pixel cell for an 11-pixel em.
TEST(TextFont, UiFontsMeasureThirteenAtEightPoints) {
    for (const char16_t* face : {u"MS Sans Serif", u"Tahoma", u"Segoe UI"})
        EXPECT_EQ(Font(face, -11).Metrics().Height, 13);
}

// No raster strike is this large, so an outline draws the face at exactly 40 em pixels, yet the
// font still reports itself as neither raster nor TrueType.
TEST(TextFont, LargeRasterRequestUsesOutlineButStaysNonTrueType) {
    const TTextFont& f = Font(u"MS Sans Serif", -40);
    EXPECT_FALSE(f.IsRaster());
    EXPECT_FALSE(f.IsTrueType());
    EXPECT_EQ(f.Metrics().Height - f.Metrics().InternalLeading, 40);
}

// TextExtents returns, for each UTF-16 unit, the right edge of the text up to and including that
// unit, and its last entry equals TextExtent. CharExtra adds to each character once, the last
// included. The chars array counts the characters ended by each unit, so with extra 3 unit 5 gets
// plain[5] + 15.
TEST(TextFont, ExtentsPerUnit) {
    const TTextFont& f = Font(u"Arial", -13);
    const StringView text = u"Ab c\U0001D400d"; // a surrogate pair at 4..5
    ASSERT_EQ(text.size(), 7u);
    std::vector<int> plain = f.TextExtents(text, 0);
    std::vector<int> spaced = f.TextExtents(text, 3);
    EXPECT_EQ(plain.back(), f.TextExtent(text).Cx);
    EXPECT_EQ(spaced.back(), f.TextExtent(text, 3).Cx);
    for (size_t i = 1; i < plain.size(); ++i) EXPECT_GE(plain[i], plain[i - 1]);
    // The pair's first unit repeats the previous edge; its second unit carries the advance.
    EXPECT_EQ(plain[4], plain[3]);
    EXPECT_GT(plain[5], plain[4]);
    // Character extra: once per character, the last one included, and once for the pair.
    const int chars[] = {1, 2, 3, 4, 4, 5, 6};
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(spaced[i], plain[i] + 3 * chars[i]) << i;
    // Empty text measures 0 wide whatever the extra.
    EXPECT_EQ(f.TextExtent(u"").Cx, 0);
    EXPECT_EQ(f.TextExtent(u"", 5).Cx, 0);
    // Whole-pixel advances add up: a string measures the sum of its characters.
    int sum = 0;
    // Summing single-character widths must give the whole string's width, so advances are whole
    // pixels and no pair adjustment applies.
    for (char16_t c : StringView(u"Hello, World")) sum += f.TextExtent(StringView(&c, 1)).Cx;
    EXPECT_EQ(f.TextExtent(u"Hello, World").Cx, sum);
}

// Drawing a run must place every glyph at exactly the measured edges: the run drawn at once
// equals its characters drawn one by one at the cumulative extents.
TEST(TextFont, DrawingUsesMeasuredAdvances) {
    const StringView text = u"Tiny WAVE fil, ok?";
    for (const char16_t* face : {u"MS Sans Serif", u"Arial", u"Tahoma", u"Times New Roman"})
        for (int extra : {0, 2}) {
            const TTextFont& f = Font(face, -13);
            std::vector<int> ext = f.TextExtents(text, extra);
            TImage whole(220, 24), pieces(220, 24);
            TTextDrawParams p;
            p.X = 5;
            p.Y = 4;
            p.CharExtra = extra;
            EXPECT_EQ(f.Draw(whole.Target(), text, p), ext.back());
            for (size_t i = 0; i < text.size(); ++i) {
                TTextDrawParams q = p;
                // Each piece is drawn at the start X plus the edge of the units before it, and
                // unit 0 at X itself. Draw returns the whole run's advance, which must equal the
                // last extent.
                q.X = p.X + (i ? ext[i - 1] : 0);
                f.Draw(pieces.Target(), text.substr(i, 1), q);
            }
            EXPECT_EQ(whole.Pixels, pieces.Pixels) << int(face[0]) << " extra " << extra;
        }
}

// Each character of the raster face is drawn alone at x = 10. Its ink must stay within its own
// advance, ext[i] - ext[i - 1], and within one cell vertically. Every pixel must be pure black or
// pure white. Characters with no ink, such as the space, are skipped.
TEST(TextFont, RasterGlyphsStayInsideTheirCellsAndAreCrisp) {
    const TTextFont& f = Font(u"MS Sans Serif", -11);
    const StringView text = u"Hello World";
    std::vector<int> ext = f.TextExtents(text, 0);
    for (size_t i = 0; i < text.size(); ++i) {
        TImage img(80, 20);
        TTextDrawParams p;
        p.X = 10;
        p.Y = 2;
        f.Draw(img.Target(), text.substr(i, 1), p);
        TTextRect ink = img.InkBox(0xFFFFFF);
        if (ink.IsEmpty()) continue;
        // Drawn alone at x = 10, the glyph's ink stays within its advance.
        EXPECT_GE(ink.Left, 10) << i;
        EXPECT_LE(ink.Right, 10 + ext[i] - (i ? ext[i - 1] : 0)) << i;
        EXPECT_GE(ink.Top, 2);
        EXPECT_LE(ink.Bottom, 2 + f.Metrics().Height);
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x) {
                Cardinal c = img.At(x, y);
                EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << "grey pixel in a raster glyph";
            }
    }
}

TEST(TextFont, SameTextGivesSamePixels) {
    // Escapement is in tenths of a degree, so 300 is a 30-degree turn. Drawing must repeat pixel
    // for pixel at each angle and leave some ink.
    for (int esc : {0, 300, 900}) {
        const TTextFont& f = Font(u"Arial", -15, esc);
        TImage a(120, 120), b(120, 120);
        TTextDrawParams p;
        p.X = 30;
        p.Y = 90;
        p.Color = 0x204080;
        f.Draw(a.Target(), u"Same pixels", p);
        f.Draw(b.Target(), u"Same pixels", p);
        EXPECT_EQ(a.Pixels, b.Pixels);
        EXPECT_FALSE(a.InkBox(0xFFFFFF).IsEmpty());
    }
}

// At 900 (90 degrees) and 2700 (270 degrees) the ink box swaps width and height within a pixel.
// Measurement ignores the turn. InkBounds must equal the drawn box exactly.
TEST(TextFont, RotatedTextIsTall) {
    const TTextFont& flat = Font(u"Arial", -24);
    const TTextFont& up = Font(u"Arial", -24, 900);
    const TTextFont& down = Font(u"Arial", -24, 2700);
    EXPECT_EQ(up.Escapement(), 900);
    // Extents of a turned font are the unturned ones.
    EXPECT_EQ(up.TextExtent(u"Il").Cx, flat.TextExtent(u"Il").Cx);
    TTextDrawParams p;
    p.X = 50;
    p.Y = 60;
    TImage a(120, 120), b(120, 120), c(120, 120);
    flat.Draw(a.Target(), u"Illl", p);
    up.Draw(b.Target(), u"Illl", p);
    down.Draw(c.Target(), u"Illl", p);
    TTextRect fa = a.InkBox(0xFFFFFF), ub = b.InkBox(0xFFFFFF), dc = c.InkBox(0xFFFFFF);
    const int w = fa.Right - fa.Left, h = fa.Bottom - fa.Top;
    ASSERT_GT(w, h);
    // Turned a quarter: width and height swap (within a pixel of resampling).
    EXPECT_NEAR(ub.Bottom - ub.Top, w, 1);
    EXPECT_NEAR(ub.Right - ub.Left, h, 1);
    EXPECT_NEAR(dc.Bottom - dc.Top, w, 1);
    // 90 degrees runs upwards from the reference point with the glyph tops to the left;
    // 270 runs downwards with the tops to the right.
    EXPECT_LE(ub.Bottom, p.Y + 1);
    EXPECT_GE(ub.Left, p.X - 1);
    EXPECT_GE(dc.Top, p.Y - 1);
    EXPECT_LE(dc.Right, p.X + 1);
    // InkBounds predicts the drawn box.
    EXPECT_EQ(up.InkBounds(u"Illl", p), ub);
    // The short "Il" too: taller than wide once turned.
    TImage d(120, 120);
    up.Draw(d.Target(), u"Il", p);
    TTextRect il = d.InkBox(0xFFFFFF);
    EXPECT_GT(il.Bottom - il.Top, 0);
    EXPECT_NEAR(il.Right - il.Left, h, 1);
}

// A raster face reports escapement 0 when asked for 900 and draws exactly like the unturned font.
TEST(TextFont, RasterFacesIgnoreEscapement) {
    const TTextFont& f = Font(u"MS Sans Serif", -11, 900);
    EXPECT_EQ(f.Escapement(), 0);
    TImage a(80, 30), b(80, 30);
    TTextDrawParams p;
    p.X = 5;
    p.Y = 5;
    f.Draw(a.Target(), u"Abc", p);
    Font(u"MS Sans Serif", -11).Draw(b.Target(), u"Abc", p);
    EXPECT_EQ(a.Pixels, b.Pixels);
}

// Each row gives where the cell's top-left lands relative to the reference point. Drawing with the
// reference moved by the negated offset must reproduce the TA_LEFT | TA_TOP image. For example,
// TA_RIGHT draws at X = 20 + w, so the cell starts at 20. TA_CENTER halves w with integer
// division, and the baseline row moves Y down by Ascent.
TEST(TextFont, AlignmentOfTheReferencePoint) {
    const TTextFont& f = Font(u"Arial", -16);
    const int w = f.TextExtent(u"Align").Cx;
    const TTextMetric& m = f.Metrics();
    struct Row {
        Cardinal Align;
        int Dx, Dy; // where the top-left of the cell lands relative to the reference point
    };
    const Row rows[] = {{TA_LEFT | TA_TOP, 0, 0},
                        {TA_RIGHT | TA_TOP, -w, 0},
                        {TA_CENTER | TA_TOP, -(w / 2), 0},
                        {TA_LEFT | TA_BASELINE, 0, -m.Ascent},
                        {TA_LEFT | TA_BOTTOM, 0, -m.Height}};
    TImage ref(200, 80);
    TTextDrawParams p;
    p.X = 20;
    p.Y = 20;
    f.Draw(ref.Target(), u"Align", p);
    for (const Row& r : rows) {
        TImage img(200, 80);
        TTextDrawParams q;
        q.Align = r.Align;
        q.X = 20 - r.Dx;
        q.Y = 20 - r.Dy;
        f.Draw(img.Target(), u"Align", q);
        EXPECT_EQ(img.Pixels, ref.Pixels) << r.Align;
    }
}

// On a green image, a single clip rectangle 10..30 wide must leave every pixel outside those
// columns green. Inside it, the opaque band of the top 10 rows and the glyph cells with FillCell
// take the blue background.
TEST(TextFont, ClipOpaqueAndCell) {
    const TTextFont& f = Font(u"Arial", -16);
    TImage img(100, 40, 0x00FF00);
    TTextRect clip{10, 0, 30, 40};
    TTextRect opaque{0, 0, 100, 10};
    TTextDrawParams p;
    p.X = 5;
    p.Y = 5;
    p.Clip = &clip;
    p.ClipCount = 1;
    p.OpaqueRect = &opaque;
    p.BackColor = 0x0000FF;
    p.FillCell = true;
    f.Draw(img.Target(), u"WWWWWW", p);
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) {
            if (x < 10 || x >= 30) {
                EXPECT_EQ(img.At(x, y), 0x00FF00u) << x << "," << y;
            }
        }
    // The opaque rectangle and the cell behind the glyphs carry the background colour.
    EXPECT_EQ(img.At(12, 1), 0x0000FFu);
    // The cell ends at row Y + Height - 1, so the row just below it keeps the green.
    EXPECT_EQ(img.At(29, 5 + f.Metrics().Height - 1), 0x0000FFu);
    EXPECT_EQ(img.At(29, 5 + f.Metrics().Height), 0x00FF00u);
    // An empty clip list draws nothing.
    TImage none(50, 30);
    // A clip pointer with a count of 0 means nothing may be drawn, rather than drawing unclipped.
    TTextDrawParams q;
    q.ClipCount = 0;
    q.Clip = &clip;
    f.Draw(none.Target(), u"W", q);
    EXPECT_TRUE(none.InkBox(0xFFFFFF).IsEmpty());
}

// Offsets are measured from the baseline at Y + Ascent. The underline sits below it and within the
// descent, and the strike-out sits above it with a negative offset. Both bars must be black over
// the whole returned width, including the space, and the first pixel past that width stays white.
TEST(TextFont, UnderlineAndStrikeOut) {
    for (const char16_t* face : {u"MS Sans Serif", u"Arial"}) {
        TFontDesc d = Desc(face, -13);
        d.Underline = true;
        d.StrikeOut = true;
        const TTextFont& f = TTextFont::Get(d);
        EXPECT_TRUE(f.Metrics().Underlined);
        EXPECT_TRUE(f.Metrics().StruckOut);
        TImage img(100, 30);
        TTextDrawParams p;
        p.X = 10;
        p.Y = 5;
        const int w = f.Draw(img.Target(), u"__ __", p);
        const int base = 5 + f.Metrics().Ascent;
        const TTextDecoration& dec = f.Decoration();
        EXPECT_GT(dec.UnderlineOffset, 0);
        EXPECT_LE(dec.UnderlineOffset + dec.UnderlineSize, f.Metrics().Descent);
        EXPECT_LT(dec.StrikeOutOffset, 0);
        // Both bars run the whole advance, through the space as well.
        for (int x = 10; x < 10 + w; ++x) {
            EXPECT_EQ(img.At(x, base + dec.UnderlineOffset), 0u) << x;
            EXPECT_EQ(img.At(x, base + dec.StrikeOutOffset), 0u) << x;
        }
        EXPECT_EQ(img.At(10 + w, base + dec.UnderlineOffset), 0xFFFFFFu);
    }
}

// Synthetic bold widens each character by one pixel, so the four characters of "Illi" measure 4
// more, and the cell height does not change.
TEST(TextFont, SyntheticBoldRaster) {
    TFontDesc d = Desc(u"MS Sans Serif", -11);
    d.Weight = FW_BOLD;
    const TTextFont& bold = TTextFont::Get(d);
    const TTextFont& regular = Font(u"MS Sans Serif", -11);
    EXPECT_EQ(bold.Metrics().Weight, FW_BOLD);
    EXPECT_EQ(bold.TextExtent(u"Illi").Cx, regular.TextExtent(u"Illi").Cx + 4);
    EXPECT_EQ(bold.Metrics().Height, regular.Metrics().Height);
}

// Bold on an outline face loads the bold font file rather than thickening the regular glyphs.
TEST(TextFont, BoldOutlineUsesBoldFace) {
    TFontDesc d = Desc(u"Arial", -13);
    d.Weight = FW_BOLD;
    const TTextFont& f = TTextFont::Get(d);
    EXPECT_TRUE(EndsWith(f.FileName(), "LiberationSans-Bold.ttf")) << f.FileName();
    EXPECT_EQ(f.Metrics().Weight, FW_BOLD);
}

// The Russian charset selects a separate raster strike, so U+0416 draws differently from the
// Western strike's rendering of it.
TEST(TextFont, CharsetPicksRasterVariant) {
    TFontDesc d = Desc(u"MS Sans Serif", -11);
    d.Charset = RUSSIAN_CHARSET;
    const TTextFont& ru = TTextFont::Get(d);
    EXPECT_EQ(ru.Metrics().CharSet, RUSSIAN_CHARSET);
    // A Cyrillic letter has its own glyph there, unlike in the Western strike.
    TImage a(40, 20), b(40, 20);
    TTextDrawParams p;
    ru.Draw(a.Target(), u"\u0416", p);
    Font(u"MS Sans Serif", -11).Draw(b.Target(), u"\u0416", p);
    EXPECT_NE(a.Pixels, b.Pixels);
}

// AppendOutline adds path points for the text at the reference point. The path opens with a move,
// ends by closing a figure, and holds one figure per glyph here. Its extreme points must lie
// within 1.5 pixels of InkBounds, unturned and at 90 degrees.
TEST(TextFont, OutlineMatchesInk) {
    for (int esc : {0, 900}) {
        const TTextFont& f = Font(u"Arial", -40, esc);
        TTextDrawParams p;
        p.X = 60;
        p.Y = 60;
        std::vector<TPathPoint> pts;
        f.AppendOutline(u"IH", p, pts);
        ASSERT_FALSE(pts.empty());
        EXPECT_EQ(pts.front().Type, PT_MOVETO);
        EXPECT_TRUE(pts.back().Type & PT_CLOSEFIGURE);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        int figures = 0;
        for (const TPathPoint& q : pts) {
            minX = std::min(minX, q.X);
            maxX = std::max(maxX, q.X);
            minY = std::min(minY, q.Y);
            maxY = std::max(maxY, q.Y);
            figures += q.Type == PT_MOVETO;
        }
        EXPECT_EQ(figures, 2); // "I" and "H" are one contour each
        TTextRect ink = f.InkBounds(u"IH", p);
        EXPECT_NEAR(minX, ink.Left, 1.5);
        EXPECT_NEAR(maxX, ink.Right, 1.5);
        EXPECT_NEAR(minY, ink.Top, 1.5);
        EXPECT_NEAR(maxY, ink.Bottom, 1.5);
    }
    // Raster faces give boxes of set pixels.
    std::vector<TPathPoint> pts;
    TTextDrawParams p;
    Font(u"MS Sans Serif", -11).AppendOutline(u"I", p, pts);
    ASSERT_FALSE(pts.empty());
    // Raster outlines are built from boxes of four points each, so the point count is a multiple
    // of 4.
    EXPECT_EQ(pts.size() % 4, 0u);
}

// An INT_MIN height is held to a cell of at most 2048 pixels. Unpaired surrogates still measure
// wider than 0 and give one extent per unit. Drawing to a default TBgraTarget still returns the
// advance. A run of 3000 characters measures exactly 3000 single advances, plus one per character
// with extra 1. Text placed far off the image leaves no ink.
TEST(TextFont, HostileInputIsSafe) {
    TFontDesc d = Desc(u"Arial", INT_MIN);
    const TTextFont& huge = TTextFont::Get(d);
    EXPECT_LE(huge.Metrics().Height, 2 * 1024);
    const String lone = u"a\xD800"
                        u"b\xDC00";
    const TTextFont& f = Font(u"Arial", -12);
    EXPECT_GT(f.TextExtent(lone).Cx, 0);
    EXPECT_EQ(f.TextExtents(lone).size(), lone.size());
    TBgraTarget nothing;
    TTextDrawParams p;
    EXPECT_EQ(f.Draw(nothing, u"abc", p), f.TextExtent(u"abc").Cx);
    // Long texts are measured and drawn without being kept in the run cache.
    const String longText(3000, u'W');
    EXPECT_EQ(f.TextExtent(longText).Cx, 3000 * f.TextExtent(u"W").Cx);
    EXPECT_EQ(f.TextExtents(longText, 1).back(), 3000 * (f.TextExtent(u"W").Cx + 1));
    TImage strip(10, 10);
    EXPECT_EQ(f.Draw(strip.Target(), longText, p), 3000 * f.TextExtent(u"W").Cx);
    TImage img(10, 10);
    p.X = -1000;
    p.Y = 1000;
    f.Draw(img.Target(), u"far away", p);
    EXPECT_TRUE(img.InkBox(0xFFFFFF).IsEmpty());
}

// Renders a sheet of samples into the test's working directory (text-sample.ppm) so that
// a person can look at it; checks that rendering it twice gives the same bytes.
TEST(TextFont, SampleSheet) {
    // Draws the sample sheet: one line per face stepped down by its cell height plus 2, then a
    // bold underlined line, a word-wrapped caption with "&" prefixes, a path shortened with an
    // ellipsis, fallback characters and three turned runs. Each turned run has its own reference
    // point so it lands inside the 480 by 240 image.
    auto render = [](TImage& img) {
        TTextDrawParams p;
        int y = 4;
        for (const char16_t* face : {u"MS Sans Serif", u"Tahoma", u"Arial", u"Segoe UI", u"Times New Roman",
                                     u"Courier New", u"Small Fonts"}) {
            const TTextFont& f = Font(face, -11);
            p.X = 4;
            p.Y = y;
            f.Draw(img.Target(), String(face) + u": The quick brown fox jumps over the lazy dog 0123", p);
            y += f.Metrics().Height + 2;
        }
        TFontDesc d = Desc(u"Arial", -16);
        d.Underline = true;
        d.Weight = FW_BOLD;
        p.X = 4;
        p.Y = y;
        p.Color = 0x0000C0;
        TTextFont::Get(d).Draw(img.Target(), u"Bold underlined Arial -16", p);
        y += 22;
        TTextRect r{4, y, 200, y + 40};
        TTextLayout lay = LayoutText(Font(u"MS Sans Serif", -11), u"&File  &&  E&xit - a caption that wraps",
                                     r, DT_WORDBREAK);
        DrawTextLayout(img.Target(), Font(u"MS Sans Serif", -11), lay, {});
        TTextRect r2{210, y, 330, y + 16};
        TTextLayout lay2 = LayoutText(Font(u"Tahoma", -11), u"C:\\Program Files\\Vendor\\file.txt", r2,
                                      DT_PATH_ELLIPSIS | DT_SINGLELINE);
        DrawTextLayout(img.Target(), Font(u"Tahoma", -11), lay2, {});
        p.X = 4;
        p.Y = y + 40;
        p.Color = 0x800000;
        Font(u"MS Sans Serif", -11)
            .Draw(img.Target(), u"Fallback: \u0416\u0438\u0437\u043D\u044C \u2654\u2655 \u03A9\u03B1 \u20AC",
                  p);
        p.Color = 0x008000;
        for (int esc : {900, 2700, 300}) {
            p.X = esc == 2700 ? 380 : esc == 900 ? 350 : 400;
            p.Y = esc == 900 ? 200 : esc == 2700 ? 100 : 230;
            Font(u"Arial", -14, esc).Draw(img.Target(), u"Rotated Il", p);
        }
    };
    TImage a(480, 240), b(480, 240);
    render(a);
    render(b);
    // The sheet is rendered twice into separate images, and the two must match pixel for pixel
    // before the file is written.
    EXPECT_EQ(a.Pixels, b.Pixels);
    EXPECT_TRUE(a.WritePpm("text-sample.ppm"));
}

TEST(TextFont, MissingCharactersComeFromFallbackFaces) {
    // Neither face has chess pieces or (for the Western raster strike) Cyrillic: without a
    // fallback both characters of each pair would show the same missing-glyph box.
    struct Row {
        const char16_t* Face;
        const char16_t* A;
        const char16_t* B;
    };
    const Row rows[] = {{u"Arial", u"\u2654", u"\u2655"}, {u"MS Sans Serif", u"\u0416", u"\u0429"}};
    for (const Row& r : rows) {
        // Each pair of characters missing from the face must draw with ink and differently from
        // each other. The advance Draw returns must equal the measured width.
        const TTextFont& f = Font(r.Face, -13);
        TImage a(40, 30), b(40, 30);
        TTextDrawParams p;
        p.X = 5;
        p.Y = 5;
        f.Draw(a.Target(), r.A, p);
        f.Draw(b.Target(), r.B, p);
        EXPECT_FALSE(a.InkBox(0xFFFFFF).IsEmpty());
        EXPECT_NE(a.Pixels, b.Pixels);
        // Measuring agrees with drawing for the borrowed glyphs as well.
        EXPECT_EQ(f.Draw(a.Target(), r.A, p), f.TextExtent(r.A).Cx);
    }
}

TEST(TextFont, SymbolFontsMapLowCodes) {
    // Marlett keeps its glyphs under the low codes ('r' is the close cross), not letters
    // borrowed from a fallback face.
    TImage marlett(40, 40), letter(40, 40);
    TTextDrawParams p;
    p.X = 5;
    p.Y = 5;
    Font(u"Marlett", -16).Draw(marlett.Target(), u"r", p);
    Font(u"DejaVu Sans", -16).Draw(letter.Target(), u"r", p);
    EXPECT_FALSE(marlett.InkBox(0xFFFFFF).IsEmpty());
    EXPECT_NE(marlett.Pixels, letter.Pixels);
    // The symbol face resolves to its own font file rather than a substitute.
    EXPECT_TRUE(EndsWith(Font(u"Marlett", -16).FileName(), "marlett.ttf"));
}

// With NONANTIALIASED_QUALITY, an outline face must draw only pure black and pure white pixels.
TEST(TextFont, NonAntialiasedQualityIsCrisp) {
    TFontDesc d = Desc(u"Arial", -15);
    d.Quality = NONANTIALIASED_QUALITY;
    TImage img(160, 30);
    TTextDrawParams p;
    p.X = 2;
    p.Y = 2;
    TTextFont::Get(d).Draw(img.Target(), u"Crisp glyphs, @#%", p);
    EXPECT_FALSE(img.InkBox(0xFFFFFF).IsEmpty());
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) {
            Cardinal c = img.At(x, y);
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y;
        }
}

// Explicit advances place the characters at 4, 24 and 29, and their sum 20 + 5 + 11 = 36 is the
// returned width. CharExtra is ignored here. Drawing each character alone at those points must
// give the same image.
TEST(TextFont, ExplicitAdvancesPlaceEachCharacter) {
    const TTextFont& f = Font(u"Arial", -14);
    const int dx[] = {20, 5, 11};
    TImage whole(100, 30), pieces(100, 30);
    TTextDrawParams p;
    p.X = 4;
    p.Y = 4;
    p.Dx = dx;
    p.CharExtra = 7; // ignored when advances are given
    EXPECT_EQ(f.Draw(whole.Target(), u"ABC", p), 36);
    TTextDrawParams q;
    q.Y = 4;
    int x = 4;
    for (int i = 0; i < 3; ++i) {
        q.X = x;
        f.Draw(pieces.Target(), StringView(u"ABC").substr(i, 1), q);
        x += dx[i];
    }
    EXPECT_EQ(whole.Pixels, pieces.Pixels);
    // Right alignment uses the sum of the advances.
    TImage right(100, 30);
    // With TA_RIGHT the run's width is the sum of the advances, so a reference point at 40 starts
    // the text at 4 again.
    p.Align = TA_RIGHT;
    p.X = 4 + 36;
    f.Draw(right.Target(), u"ABC", p);
    EXPECT_EQ(right.Pixels, whole.Pixels);
}

// Synthetic italic keeps every advance, so "Slant" measures the same upright or italic. It only
// shears the glyph, which firstInk detects by comparing the leftmost ink column of the top and
// bottom ink rows.
TEST(TextFont, SyntheticItalicRaster) {
    TFontDesc d = Desc(u"MS Sans Serif", -11);
    d.Italic = true;
    const TTextFont& italic = TTextFont::Get(d);
    const TTextFont& upright = Font(u"MS Sans Serif", -11);
    EXPECT_TRUE(italic.Metrics().Italic);
    EXPECT_EQ(italic.TextExtent(u"Slant").Cx, upright.TextExtent(u"Slant").Cx);
    TImage a(60, 20), b(60, 20);
    TTextDrawParams p;
    p.X = 4;
    p.Y = 2;
    italic.Draw(a.Target(), u"l", p);
    upright.Draw(b.Target(), u"l", p);
    // The stem leans right: its top row starts further right than its bottom row.
    TTextRect ia = a.InkBox(0xFFFFFF), ib = b.InkBox(0xFFFFFF);
    auto firstInk = [](const TImage& img, int y) {
        for (int x = 0; x < img.Width; ++x)
            if (img.At(x, y) != 0xFFFFFF) return x;
        return -1;
    };
    EXPECT_GT(firstInk(a, ia.Top), firstInk(a, ia.Bottom - 1));
    EXPECT_EQ(firstInk(b, ib.Top), firstInk(b, ib.Bottom - 1));
}

// In both faces, a mark after "x" stays a separate zero-width unit, while "e" with the same mark
// composes and measures like U+00E9. Drawn, the accent must add ink only above the base letter,
// keep the same bottom row, and stay within its width, with a pixel or two to spare.
TEST(TextFont, CombiningMarksSitOnTheirBase) {
    for (const char16_t* face : {u"Arial", u"Segoe UI"}) {
        const TTextFont& f = Font(face, -24);
        // "x" has no precomposed accented form, so the accent stays a mark of its own: it
        // adds no width and its unit repeats the base's edge.
        EXPECT_EQ(f.TextExtent(u"x\u0301o").Cx, f.TextExtent(u"xo").Cx);
        std::vector<int> ext = f.TextExtents(u"x\u0301o");
        EXPECT_EQ(ext[0], f.TextExtent(u"x").Cx);
        EXPECT_EQ(ext[1], ext[0]);
        // "e" + accent composes into one character: the pair measures like "\u00E9", its
        // edge on the second unit.
        std::vector<int> composed = f.TextExtents(u"e\u0301");
        EXPECT_EQ(composed[0], 0);
        EXPECT_EQ(composed[1], f.TextExtent(u"\u00E9").Cx);
        for (const char16_t* base : {u"x", u"e"}) {
            TImage plain(80, 40), marked(80, 40);
            TTextDrawParams p;
            p.X = 10;
            p.Y = 4;
            f.Draw(plain.Target(), base, p);
            f.Draw(marked.Target(), String(base) + u"\u0301", p);
            TTextRect a = plain.InkBox(0xFFFFFF), b = marked.InkBox(0xFFFFFF);
            // The accent stands above the base letter, within its width.
            EXPECT_LT(b.Top, a.Top - 2);
            EXPECT_GE(b.Left, a.Left - 1);
            EXPECT_LE(b.Right, a.Right + 2);
            EXPECT_EQ(b.Bottom, a.Bottom);
        }
    }
}

// The installed-face list is kept in the per-user cache directory between runs; an
// unreadable one is ignored and replaced.  Only meaningful when this is the process's first
// font request (ctest runs each test alone).
TEST(TextFont, UnreadableFaceListCacheIsReplaced) {
    // Creates a private cache directory holding a face list whose entry points Arial at a file
    // that does not exist. Pointing XDG_CACHE_HOME there makes the first font lookup read that
    // list.
    char dir[] = "/tmp/zrk-face-cache-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string zrkDir = std::string(dir) + "/zrk", file = zrkDir + "/font-faces";
    ASSERT_EQ(mkdir(zrkDir.c_str(), 0700), 0);
    const std::string garbage = "zrk font faces 1\nF\tarial\t/nonexistent.ttf\t0\t1\t0\t80\t0\t100\nE\n";
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    setenv("XDG_CACHE_HOME", dir, 1);
    const TTextFont& arial = Font(u"Arial", -11);
    const TTextFont& ms = Font(u"MS Sans Serif", -11);
    EXPECT_EQ(arial.ResolvedFamily(), u"Liberation Sans");
    EXPECT_NE(arial.FileName(), "/nonexistent.ttf");
    EXPECT_TRUE(EndsWith(ms.FileName(), ".fon")) << ms.FileName();
    std::ifstream in(file, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The environment and the files are cleaned up before any check, so a failed expectation
    // leaves nothing behind.
    unsetenv("XDG_CACHE_HOME");
    std::remove(file.c_str());
    rmdir(zrkDir.c_str());
    rmdir(dir);
    // An unchanged file means fonts were located before this test ran and the cache was never
    // read, so the test is skipped.
    if (written == garbage) GTEST_SKIP() << "fonts were already located in this process";
    // A replaced list ends with the "E" line and names both resolved font files between tab
    // separators.
    EXPECT_TRUE(EndsWith(written, "\nE\n"));
    EXPECT_NE(written.find("\t" + arial.FileName() + "\t"), std::string::npos);
    EXPECT_NE(written.find("\t" + ms.FileName() + "\t"), std::string::npos);
}
