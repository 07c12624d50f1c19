// SPDX-License-Identifier: MIT
#include "platform/text/TextLayout.h"
#include "platform/text/TextFont.h"

#include "platform/text/TextTestImage.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::TImage;

namespace {

// Both font helpers build a description and return the reference that TTextFont::Get hands back,
// so each test measures with the same font object it lays out with.
const TTextFont& Ui() {
    TFontDesc d;
    d.FaceName = u"MS Sans Serif";
    d.Height = -11;
    return TTextFont::Get(d);
}

const TTextFont& Sans() {
    TFontDesc d;
    d.FaceName = u"Arial";
    d.Height = -13;
    return TTextFont::Get(d);
}

// Only the horizontal extent matters here, because every expectation below is built from widths of
// substrings measured with the font under test.
int W(const TTextFont& f, StringView s) {
    return f.TextExtent(s).Cx;
}

// Concatenates the runs of each line, so tests compare the characters shown per line however the
// layout splits a line into runs (tabs, for instance, produce separate runs).
std::vector<String> LineTexts(const TTextLayout& l) {
    std::vector<String> out;
    for (const TTextLayoutLine& line : l.Lines) {
        String s;
        for (const TTextLayoutRun& r : line.Runs) s += r.Text;
        out.push_back(s);
    }
    return out;
}

// Converts each UTF-16 unit to a char only to label failures in SCOPED_TRACE and stream output.
std::string Narrow(const String& s) {
    return std::string(s.begin(), s.end());
}

} // namespace

// The rectangle starts at (10, 20), so the underline coordinates are expected relative to that
// origin rather than to zero.
TEST(TextLayout, PrefixUnderlinesTheMarkedCharacter) {
    const TTextFont& f = Ui();
    const TTextRect r{10, 20, 200, 60};
    TTextLayout l = LayoutText(f, u"&File", r, DT_SINGLELINE);
    ASSERT_EQ(l.Lines.size(), 1u);
    EXPECT_EQ(LineTexts(l)[0], u"File");
    EXPECT_EQ(l.Lines[0].Width, W(f, u"File"));
    ASSERT_TRUE(l.HasUnderline);
    EXPECT_EQ(l.UnderlineLeft, 10);
    // The underline spans only the marked character: it runs from the line's left edge to the
    // width of "F".
    EXPECT_EQ(l.UnderlineRight, 10 + W(f, u"F"));
    EXPECT_EQ(l.UnderlineTop, 20 + f.Metrics().Ascent + f.Decoration().UnderlineOffset);

    // With the prefix flag off, the ampersand stays in the text and counts toward the width, and
    // nothing is underlined.
    TTextLayout raw = LayoutText(f, u"&File", r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(LineTexts(raw)[0], u"&File");
    EXPECT_EQ(raw.Lines[0].Width, W(f, u"&File"));
    EXPECT_FALSE(raw.HasUnderline);

    // Hiding the prefix still removes the ampersand but suppresses the underline.
    TTextLayout hidden = LayoutText(f, u"&File", r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(LineTexts(hidden)[0], u"File");
    EXPECT_FALSE(hidden.HasUnderline);

    // CALCRECT agrees with the drawn widths.
    EXPECT_EQ(LayoutText(f, u"&File", r, DT_CALCRECT).Rect.Right, 10 + W(f, u"File"));
    EXPECT_EQ(LayoutText(f, u"&File", r, DT_CALCRECT | DT_NOPREFIX).Rect.Right, 10 + W(f, u"&File"));

    // Drawn: the underline row is set under 'F' only.
    TImage img(120, 40);
    // Flags of 0 allow several lines, and prefix handling is still on by default, so the underline
    // is drawn.
    DrawTextLayout(img.Target(), f, LayoutText(f, u"&File", {0, 0, 120, 40}, 0), {});
    // The underline row is the baseline (Ascent below the top) plus the font's underline offset;
    // the image here starts at y = 0.
    const int row = f.Metrics().Ascent + f.Decoration().UnderlineOffset;
    for (int x = 0; x < W(f, u"F"); ++x) EXPECT_EQ(img.At(x, row), 0u) << x;
    for (int x = W(f, u"F"); x < 120; ++x) EXPECT_EQ(img.At(x, row), 0xFFFFFFu) << x;
    TImage only(120, 40);
    // With the prefix-only flag the text itself leaves no ink, so the whole inked box is exactly
    // the underline bar: as wide as "F" and UnderlineSize tall.
    TTextLayout po = LayoutText(f, u"&File", {0, 0, 120, 40}, DT_PREFIXONLY);
    DrawTextLayout(only.Target(), f, po, {});
    EXPECT_EQ(only.InkBox(0xFFFFFF), (TTextRect{0, row, W(f, u"F"), row + f.Decoration().UnderlineSize}));
}

TEST(TextLayout, PrefixTable) {
    const TTextFont& f = Ui();
    struct Row {
        const char16_t* Text;
        const char16_t* Shown;
        int Underlined; // index in Shown, -1 none
    };
    // Worked cases: "a&&b" collapses the doubled marker to a literal "&"; "&&&x" yields "&" then a
    // marked x at index 1; a trailing "&" is dropped with no underline; in "&a&b" the later marker
    // wins, so b at index 1 is underlined.
    const Row rows[] = {
        {u"&File", u"File", 0},
        {u"Save &As", u"Save As", 5},
        {u"a&&b", u"a&b", -1},
        {u"&&&x", u"&x", 1},
        {u"x&", u"x", -1},
        {u"&a&b", u"ab", 1},
        {u"no prefix", u"no prefix", -1},
    };
    for (const Row& r : rows) {
        TTextLayout l = LayoutText(f, r.Text, {0, 0, 300, 30}, DT_SINGLELINE);
        SCOPED_TRACE(Narrow(r.Text));
        EXPECT_EQ(LineTexts(l)[0], r.Shown);
        // StripPrefix must agree with the text the layout shows, so the two paths cannot drift
        // apart.
        EXPECT_EQ(StripPrefix(r.Text), r.Shown);
        EXPECT_EQ(l.HasUnderline, r.Underlined >= 0);
        if (r.Underlined >= 0) {
            String shown = r.Shown;
            // The underline starts after the shown characters before the marked one, for example
            // the width of "Save " for "Save &As".
            EXPECT_EQ(l.UnderlineLeft, W(f, StringView(shown).substr(0, r.Underlined)));
        }
    }
}

TEST(TextLayout, AccelChar) {
    struct Row {
        const char16_t* Caption;
        WideChar Accel;
    };
    // GetAccelChar matches the layout's choice of marker: the last single "&" wins ("&a&b" gives
    // 'b'), and doubled, trailing or absent markers, as well as the empty caption, give 0.
    const Row rows[] = {{u"&File", u'F'}, {u"Save &As", u'A'}, {u"a&&b", 0},  {u"&&&x", u'x'},
                        {u"x&", 0},       {u"&a&b", u'b'},     {u"plain", 0}, {u"", 0}};
    for (const Row& r : rows) EXPECT_EQ(GetAccelChar(r.Caption), r.Accel) << Narrow(r.Caption);
    // IsAccel compares without regard to case in both directions, and a doubled "&" never makes
    // "&" itself an accelerator.
    EXPECT_TRUE(IsAccel(u'f', u"&File"));
    EXPECT_TRUE(IsAccel(u'F', u"&file"));
    EXPECT_FALSE(IsAccel(u'i', u"&File"));
    EXPECT_FALSE(IsAccel(u'&', u"a&&b"));
}

TEST(TextLayout, CalcRectTable) {
    const TTextFont& f = Sans();
    const int h = f.Metrics().Height;
    struct Row {
        const char16_t* Text;
        Cardinal Flags;
        const char16_t* Widest;
        int Lines;
    };
    // Line counting: "\n", "\r\n" and a lone "\r" each end a line; an empty middle line still
    // counts; a final "\r\n" adds no empty line; empty text has 0 lines and zero width. Under
    // single-line mode the line feed stays in the text and is measured.
    const Row rows[] = {
        {u"Hello", 0, u"Hello", 1},
        {u"a\nbb\r\nccc", 0, u"ccc", 3},
        {u"a\rbb", 0, u"bb", 2},
        {u"one\n\nthree", 0, u"three", 3},
        {u"trailing\r\n", 0, u"trailing", 1},
        {u"a\nbb", DT_SINGLELINE, u"a\nbb", 1},
        {u"", 0, u"", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Narrow(r.Text));
        // The rectangle's left and top are kept, and only right and bottom are derived from the
        // widest line and the line count times the font height.
        TTextLayout l = LayoutText(f, r.Text, {5, 7, 400, 300}, r.Flags | DT_CALCRECT);
        EXPECT_TRUE(l.Lines.empty()); // CALCRECT draws nothing
        EXPECT_EQ(l.Rect.Left, 5);
        EXPECT_EQ(l.Rect.Top, 7);
        EXPECT_EQ(l.Rect.Right, 5 + W(f, r.Widest));
        EXPECT_EQ(l.Rect.Bottom, 7 + r.Lines * h);
        EXPECT_EQ(l.Height, r.Lines * h);
    }
    // Margins and character extra count.
    TDrawTextParams prm;
    prm.LeftMargin = 3;
    prm.RightMargin = 4;
    prm.CharExtra = 2;
    TTextLayout l = LayoutText(f, u"abc", {0, 0, 100, 100}, DT_CALCRECT, &prm);
    // The measured width adds both margins and CharExtra once per character: 3 + 4 + width of
    // "abc" + 2 × 3.
    EXPECT_EQ(l.Rect.Right, 3 + 4 + W(f, u"abc") + 6);
}

TEST(TextLayout, WordBreak) {
    const TTextFont& f = Sans();
    const int oneTwo = W(f, u"one two");
    struct Row {
        int Width;
        std::vector<String> Lines;
    };
    // A width one pixel below "one two" forces every word onto its own line; a word wider than the
    // whole rectangle is kept whole rather than split.
    const Row rows[] = {
        {W(f, u"one two three"), {u"one two three"}},
        {oneTwo, {u"one two", u"three"}},
        {oneTwo - 1, {u"one", u"two", u"three"}},
        {W(f, u"o"), {u"one", u"two", u"three"}}, // words too wide stay whole
        {1000, {u"one two three"}},
    };
    for (const Row& r : rows) {
        TTextLayout l = LayoutText(f, u"one two three", {0, 0, r.Width, 200}, DT_WORDBREAK);
        EXPECT_EQ(LineTexts(l), r.Lines) << r.Width;
        TTextLayout c = LayoutText(f, u"one two three", {0, 0, r.Width, 200}, DT_WORDBREAK | DT_CALCRECT);
        // The measured rectangle starts at 0, so its bottom equals the line count times the font
        // height and its right equals the widest wrapped line.
        EXPECT_EQ(c.Rect.Bottom, static_cast<int>(r.Lines.size()) * f.Metrics().Height);
        int widest = 0;
        for (const String& s : r.Lines) widest = std::max(widest, W(f, s));
        EXPECT_EQ(c.Rect.Right, widest);
    }
    // Line feeds still break; lines sit one tmHeight apart.
    TTextLayout l = LayoutText(f, u"alpha beta\ngamma", {0, 10, W(f, u"alpha"), 200}, DT_WORDBREAK);
    EXPECT_EQ(LineTexts(l), (std::vector<String>{u"alpha", u"beta", u"gamma"}));
    ASSERT_EQ(l.Lines.size(), 3u);
    // The third line sits two font heights below the rectangle top of 10, whether it came from
    // wrapping or from the line feed.
    EXPECT_EQ(l.Lines[2].Y, 10 + 2 * f.Metrics().Height);
    // SINGLELINE wins over WORDBREAK.
    EXPECT_EQ(LayoutText(f, u"one two three", {0, 0, 10, 100}, DT_WORDBREAK | DT_SINGLELINE).Lines.size(),
              1u);
}

// fit is the width of "Hello..."; every row is single-line, and the shown width must never exceed
// the given width.
TEST(TextLayout, Ellipsis) {
    const TTextFont& f = Sans();
    const int fit = W(f, u"Hello...");
    struct Row {
        const char16_t* Text;
        Cardinal Flags;
        int Width;
        const char16_t* Shown;
    };
    const String path = u"C:\\dir\\sub\\file.txt";
    // Adding W(" ") - 1 to fit is one pixel short of fitting "Hello ...", so the cut stays after
    // "Hello". Path ellipsis keeps the last backslash component and elides text before it, and
    // without any backslash it falls back to cutting at the end.
    const Row rows[] = {
        {u"Hello World", DT_END_ELLIPSIS, fit, u"Hello..."},
        {u"Hello World", DT_END_ELLIPSIS, fit + W(f, u" ") - 1, u"Hello..."},
        {u"Hello World", DT_END_ELLIPSIS, W(f, u"Hello World"), u"Hello World"},
        {u"Hello World", DT_WORD_ELLIPSIS, fit, u"Hello..."},
        {path.c_str(), DT_PATH_ELLIPSIS, W(f, u"C:\\d...\\file.txt"), u"C:\\d...\\file.txt"},
        {path.c_str(), DT_PATH_ELLIPSIS, W(f, u"...\\file.txt"), u"...\\file.txt"},
        {path.c_str(), DT_PATH_ELLIPSIS, W(f, path), path.c_str()},
        {u"Hello World", DT_PATH_ELLIPSIS, fit, u"Hello..."}, // no backslash: cut at the end
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Narrow(r.Text));
        TTextLayout l = LayoutText(f, r.Text, {0, 0, r.Width, 50}, r.Flags | DT_SINGLELINE);
        EXPECT_EQ(LineTexts(l)[0], r.Shown);
        EXPECT_LE(l.Lines[0].Width, r.Width);
    }
    // Over several lines the end ellipsis shortens only the end of the text; the word
    // ellipsis every line that is too wide.
    const TTextRect narrow{0, 0, fit, 100};
    EXPECT_EQ(LineTexts(LayoutText(f, u"Hello World\nHello World", narrow, DT_END_ELLIPSIS)),
              (std::vector<String>{u"Hello World", u"Hello..."}));
    EXPECT_EQ(LineTexts(LayoutText(f, u"Hello World\nHello World", narrow, DT_WORD_ELLIPSIS)),
              (std::vector<String>{u"Hello...", u"Hello..."}));
    // The caller's string is only changed with DT_MODIFYSTRING; prefixes survive in it.
    TTextLayout keep = LayoutText(f, u"&Hello World", {0, 0, fit, 50}, DT_END_ELLIPSIS | DT_SINGLELINE);
    EXPECT_FALSE(keep.Modified);
    TTextLayout mod =
        LayoutText(f, u"&Hello World", {0, 0, fit, 50}, DT_END_ELLIPSIS | DT_SINGLELINE | DT_MODIFYSTRING);
    EXPECT_TRUE(mod.Modified);
    EXPECT_EQ(mod.ModifiedText, u"&Hello...");
    EXPECT_TRUE(mod.HasUnderline);
    EXPECT_EQ(mod.UnderlineLeft, 0);
}

TEST(TextLayout, Alignment) {
    const TTextFont& f = Sans();
    // The rectangle is 200 wide and 100 tall, which the expected offsets below use.
    const TTextRect r{10, 20, 210, 120};
    const int w = W(f, u"Caption"), h = f.Metrics().Height;
    struct Row {
        Cardinal Flags;
        int X, Y, Height;
    };
    // Vertical centring and bottom alignment apply only with single-line mode. Height is then the
    // offset from the top plus the line height (for example, 100 when bottom-aligned). Right
    // alignment still applies without single-line mode.
    const Row rows[] = {
        {DT_SINGLELINE, 10, 20, h},
        {DT_SINGLELINE | DT_CENTER, 10 + (200 - w) / 2, 20, h},
        {DT_SINGLELINE | DT_RIGHT, 210 - w, 20, h},
        {DT_SINGLELINE | DT_VCENTER, 10, 20 + (100 - h) / 2, (100 - h) / 2 + h},
        {DT_SINGLELINE | DT_BOTTOM, 10, 120 - h, 100},
        {DT_VCENTER, 10, 20, h}, // only with SINGLELINE
        {DT_BOTTOM | DT_RIGHT, 210 - w, 20, h},
    };
    for (const Row& row : rows) {
        TTextLayout l = LayoutText(f, u"Caption", r, row.Flags);
        ASSERT_EQ(l.Lines.size(), 1u);
        EXPECT_EQ(l.Lines[0].X, row.X) << row.Flags;
        EXPECT_EQ(l.Lines[0].Y, row.Y) << row.Flags;
        EXPECT_EQ(l.Height, row.Height) << row.Flags;
    }
    // Centring a line wider than the rectangle starts left of it.
    TTextLayout wide = LayoutText(f, u"Caption", {0, 0, 10, 20}, DT_CENTER | DT_SINGLELINE);
    // The centring offset (10 - w) / 2 is negative when w exceeds 10, so the line begins left of
    // the rectangle instead of being clamped.
    EXPECT_EQ(wide.Lines[0].X, (10 - w) / 2);
}

TEST(TextLayout, ExpandTabs) {
    const TTextFont& f = Sans();
    const int ave = f.Metrics().AveCharWidth;
    // Default tab stops fall every 8 average character widths, measured from the rectangle's left
    // edge at 4, and each tab starts a new run.
    TTextLayout l = LayoutText(f, u"a\tb\tc", {4, 0, 400, 50}, DT_EXPANDTABS | DT_SINGLELINE);
    ASSERT_EQ(l.Lines[0].Runs.size(), 3u);
    EXPECT_EQ(l.Lines[0].Runs[0].X, 4);
    EXPECT_EQ(l.Lines[0].Runs[1].X, 4 + 8 * ave);
    EXPECT_EQ(l.Lines[0].Runs[2].X, 4 + 16 * ave);
    EXPECT_EQ(l.Lines[0].Width, 16 * ave + W(f, u"c"));
    // DT_TABSTOP: bits 8..15 are the tab length (4 here sets the CALCRECT bit, which must
    // not count as a flag).
    TTextLayout t =
        LayoutText(f, u"a\tb", {0, 0, 400, 50}, DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_SINGLELINE);
    ASSERT_EQ(t.Lines.size(), 1u);
    // Tab length 4 puts the first stop at 4 × ave. Lines are not empty, which shows that the 4 <<
    // 8 bits were not read as the measure-only flag.
    EXPECT_EQ(t.Lines[0].Runs[1].X, 4 * ave);
    // A tab past a stop goes to the next one.
    String longFirst(9, u'W');
    TTextLayout n = LayoutText(f, longFirst + u"\tx", {0, 0, 800, 50}, DT_EXPANDTABS | DT_SINGLELINE);
    const int first = W(f, longFirst);
    // The next stop is the first multiple of 8 × ave beyond the text: if the nine W characters
    // measure 100 and 8 × ave is 48, the tab lands at (100 / 48 + 1) × 48 = 144.
    EXPECT_EQ(n.Lines[0].Runs[1].X, (first / (8 * ave) + 1) * 8 * ave);
}

TEST(TextLayout, ClippedToTheRectangleUnlessNoClip) {
    const TTextFont& f = Sans();
    const TTextRect r{10, 10, 40, 30};
    TImage clipped(100, 50), free(100, 50);
    DrawTextLayout(clipped.Target(), f, LayoutText(f, u"WWWWWWWW", r, DT_SINGLELINE), {});
    DrawTextLayout(free.Target(), f, LayoutText(f, u"WWWWWWWW", r, DT_SINGLELINE | DT_NOCLIP), {});
    // InkBox is compared against 0xFFFFFF. The clipped drawing must stay within x 10..40, while
    // the unclipped one must reach past 40.
    TTextRect a = clipped.InkBox(0xFFFFFF), b = free.InkBox(0xFFFFFF);
    EXPECT_GE(a.Left, 10);
    EXPECT_LE(a.Right, 40);
    EXPECT_GT(b.Right, 40);
    // RTLREADING is accepted and lays out left to right.
    TTextLayout rtl = LayoutText(f, u"abc", r, DT_SINGLELINE | DT_RTLREADING);
    EXPECT_EQ(rtl.Lines[0].X, 10);
}

TEST(TextLayout, OpaqueCellsAndColour) {
    const TTextFont& f = Sans();
    TImage img(100, 40);
    TTextLayoutStyle st;
    st.Color = 0x0000FF;
    st.FillCell = true;
    st.BackColor = 0x00FF00;
    DrawTextLayout(img.Target(), f, LayoutText(f, u"Hi", {0, 0, 100, 40}, DT_SINGLELINE), st);
    const int w = W(f, u"Hi");
    // With FillCell the inked box covers exactly the text cell, text width by font height, and the
    // text colour must still appear inside it.
    EXPECT_EQ(img.InkBox(0xFFFFFF), (TTextRect{0, 0, w, f.Metrics().Height}));
    bool sawText = false;
    for (int y = 0; y < f.Metrics().Height; ++y)
        for (int x = 0; x < w; ++x) sawText |= img.At(x, y) == 0x0000FFu;
    EXPECT_TRUE(sawText);
}

TEST(TextLayout, RightToLeftRunsInDisplayOrder) {
    const TTextFont& f = Sans();
    const TTextRect r{0, 0, 200, 20};
    // "abc" then alef bet.  Left-to-right reading: the Hebrew word alone turns round.  Right-
    // to-left reading: the whole run turns round and the Latin word inside it turns back.
    EXPECT_EQ(LineTexts(LayoutText(f, u"abc \u05D0\u05D1", r, DT_SINGLELINE)),
              std::vector<String>{u"abc \u05D1\u05D0"});
    EXPECT_EQ(LineTexts(LayoutText(f, u"abc \u05D0\u05D1", r, DT_SINGLELINE | DT_RTLREADING)),
              std::vector<String>{u"\u05D1\u05D0 abc"});
    // Brackets of right-to-left text are mirrored, so they still open before the word.
    EXPECT_EQ(LineTexts(LayoutText(f, u"(\u05D0\u05D1)", r, DT_SINGLELINE | DT_RTLREADING)),
              std::vector<String>{u"(\u05D1\u05D0)"});
    // Arabic letters join in reading order before turning round: beh beh becomes the initial
    // form (U+FE91) then the final form (U+FE90), shown final first.
    EXPECT_EQ(LineTexts(LayoutText(f, u"\u0628\u0628", r, DT_SINGLELINE)),
              std::vector<String>{u"\uFE90\uFE91"});
    // Latin-only runs are untouched by the reading order; widths do not change with the order.
    EXPECT_EQ(LineTexts(LayoutText(f, u"a (b) c", r, DT_SINGLELINE | DT_RTLREADING)),
              std::vector<String>{u"a (b) c"});
    TTextLayout l = LayoutText(f, u"abc \u05D0\u05D1", r, DT_SINGLELINE | DT_RTLREADING | DT_RIGHT);
    EXPECT_EQ(l.Lines[0].Width, W(f, u"abc \u05D0\u05D1"));
    // Right alignment uses the width of the reordered text, which equals the logical text's width,
    // so X is 200 minus that width.
    EXPECT_EQ(l.Lines[0].X, 200 - W(f, u"\u05D1\u05D0 abc"));
}
