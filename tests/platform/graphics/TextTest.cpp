// SPDX-License-Identifier: MIT
// Text through the device context: measuring and drawing agree, prefixes, rotation, paths.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

#include "Surface.h"

#include <gtest/gtest.h>

using namespace zrk;
using zrk::test::TSurface;

namespace {
// Scans every pixel and grows a box, right and bottom exclusive, around each one that differs from
// bg. If none differs, the starting box {1<<20, 1<<20, -1, -1} comes back unchanged, so its Width
// is -1 - (1<<20); the path tests check for that value to mean nothing was painted.
TRect InkBox(const TSurface& s, TColorRef bg) {
    TRect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < s.H; ++y)
        for (int x = 0; x < s.W; ++x)
            if (s.At(x, y) != bg)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box;
}
// Only face, height and escapement are set; the caller owns the returned font and must delete it
// once it is selected out. Escapement is in tenths of a degree, so 900 turns the text a quarter
// turn.
HFONT Font(const char16_t* face, int height, int escapement = 0) {
    TLogFont lf;
    lf.lfFaceName = face;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    return CreateFontIndirect(lf);
}
} // namespace

TEST(Text, RasterAndTrueTypeFaces) {
    TSurface s(4, 4);
    // The surface's own font is kept so the last SelectObject can put it back and hand the test
    // font to DeleteObject.
    HGDIOBJ old = SelectObject(s.Dc, Font(u"MS Sans Serif", -11));
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetrics(s.Dc, &tm));
    // A height of -11 asks for 11-pixel characters; the cell height adds internal leading on top,
    // giving 13 for this raster face.
    EXPECT_EQ(tm.Height, 13);
    EXPECT_EQ(tm.PitchAndFamily & TMPF_TRUETYPE, 0);
    // Selecting Arial returns the raster font, which is deleted at once.
    DeleteObject(SelectObject(s.Dc, Font(u"Arial", -11)));
    GetTextMetrics(s.Dc, &tm);
    EXPECT_NE(tm.PitchAndFamily & TMPF_TRUETYPE, 0);
    DeleteObject(SelectObject(s.Dc, old));
}

TEST(Text, ExtentsMatchTheDrawnInkAndCharacterExtra) {
    TSurface s(80, 20, 0xFFFFFF);
    HGDIOBJ old = SelectObject(s.Dc, Font(u"Arial", -12));
    SetBkMode(s.Dc, TRANSPARENT);
    TSize one, extra;
    GetTextExtentPoint32(s.Dc, u"Hello", &one);
    SetTextCharacterExtra(s.Dc, 2);
    GetTextExtentPoint32(s.Dc, u"Hello", &extra);
    // Five characters each get 2 extra pixels, so a 30-pixel "Hello" measures 40.
    EXPECT_EQ(extra.cx, one.cx + 5 * 2); // after every character, the last included
    int ext[5];
    int fit = 0;
    // A 1000-pixel limit lets all five characters fit; ext[i] is the running width up to and
    // including character i, so ext[4] equals the whole string's width.
    GetTextExtentExPoint(s.Dc, u"Hello", 1000, &fit, ext, nullptr);
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(ext[4], extra.cx);
    // The extra is cleared so the "H" drawn and the "H" measured use the same spacing.
    SetTextCharacterExtra(s.Dc, 0);
    TextOut(s.Dc, 2, 2, u"H");
    TRect ink = InkBox(s, 0xFFFFFF);
    GetTextExtentPoint32(s.Dc, u"H", &one);
    EXPECT_GE(ink.Left, 2);
    EXPECT_LE(ink.Right, 2 + one.cx);
    DeleteObject(SelectObject(s.Dc, old));
}

TEST(Text, DrawTextPrefixAndCalcRect) {
    TSurface a(60, 20, 0xFFFFFF), b(60, 20, 0xFFFFFF);
    for (TSurface* s : {&a, &b}) {
        SelectObject(s->Dc, Font(u"MS Sans Serif", -11));
        SetBkMode(s->Dc, TRANSPARENT);
    }
    TRect r = Rect(0, 0, 60, 20);
    // Without DT_NOPREFIX the ampersand is not printed and only marks the next letter, so a's ink
    // is narrower than b's.
    DrawText(a.Dc, u"&File", r, DT_SINGLELINE);
    DrawText(b.Dc, u"&File", r, DT_SINGLELINE | DT_NOPREFIX);
    TRect ia = InkBox(a, 0xFFFFFF), ib = InkBox(b, 0xFFFFFF);
    EXPECT_GT(ib.Width(), ia.Width()); // "&File" prints the ampersand
    TRect calc = Rect(5, 5, 5, 5);
    // DT_CALCRECT draws nothing; it keeps Left and Top and sets Right and Bottom from the text's
    // extent.
    DrawText(a.Dc, u"File", calc, DT_CALCRECT | DT_SINGLELINE);
    TSize sz;
    GetTextExtentPoint32(a.Dc, u"File", &sz);
    EXPECT_EQ(calc, Rect(5, 5, 5 + sz.cx, 5 + sz.cy));
    // Selecting the stock font returns each test font so it can be deleted.
    DeleteObject(SelectObject(a.Dc, GetStockObject(SYSTEM_FONT)));
    DeleteObject(SelectObject(b.Dc, GetStockObject(SYSTEM_FONT)));
}

TEST(Text, RotatedTextTurnsItsInkBox) {
    // A run along the baseline is wide; turned 90 degrees counter-clockwise it is tall and
    // rises from the reference point.
    TRect flat, turned;
    for (int esc : {0, 900}) {
        TSurface s(80, 80, 0xFFFFFF);
        HGDIOBJ old = SelectObject(s.Dc, Font(u"Arial", -16, esc));
        SetBkMode(s.Dc, TRANSPARENT);
        // The turned run starts near the bottom edge because it rises from its reference point;
        // starting at y = 5 would push its ink off the surface.
        TextOut(s.Dc, 5, esc ? 75 : 5, u"Illlll");
        (esc ? turned : flat) = InkBox(s, 0xFFFFFF);
        DeleteObject(SelectObject(s.Dc, old));
    }
    EXPECT_GT(flat.Width(), flat.Height());
    EXPECT_GT(turned.Height(), turned.Width());
    // A quarter turn swaps width and height, within one pixel of rounding.
    EXPECT_NEAR(turned.Height(), flat.Width(), 1);
    EXPECT_NEAR(turned.Width(), flat.Height(), 1);
    EXPECT_LE(turned.Bottom, 76);
}

TEST(Text, TextOutlinesGoIntoThePath) {
    TSurface s(40, 30, 0xFFFFFF);
    HGDIOBJ old = SelectObject(s.Dc, Font(u"Arial", -20));
    // Between BeginPath and EndPath, TextOut records glyph outlines in the path instead of
    // painting them.
    BeginPath(s.Dc);
    TextOut(s.Dc, 2, 2, u"O");
    EndPath(s.Dc);
    EXPECT_EQ(InkBox(s, 0xFFFFFF).Width(), -(1 << 20) - 1); // nothing drawn while recording
    std::vector<std::vector<TPoint>> figs;
    std::vector<bool> closed;
    // GetPathFigures returns the figure count and fills figs with each figure's points.
    EXPECT_GE(GetPathFigures(s.Dc, figs, closed), 2); // outer and inner contour of "O"
    HGDIOBJ pen = SelectObject(s.Dc, CreatePen(PS_SOLID, 1, clBlack));
    StrokePath(s.Dc);
    TRect ink = InkBox(s, 0xFFFFFF);
    EXPECT_GT(ink.Width(), 5);
    // The centre of the ink box lies in the hole of the "O"; StrokePath only outlines, so it stays
    // white.
    EXPECT_EQ(s.At(ink.Left + ink.Width() / 2, ink.Top + ink.Height() / 2), 0xFFFFFFu); // not filled
    DeleteObject(SelectObject(s.Dc, pen));
    DeleteObject(SelectObject(s.Dc, old));
}

TEST(Text, DrawTextOutlinesGoIntoThePathAtTheirLayoutPlaces) {
    // The same text laid out by DrawText and put by TextOut at the place the layout gives
    // (centred in 60 pixels, second line one cell lower) records the same figures; nothing
    // is drawn while recording.
    TSurface s(60, 50, 0xFFFFFF);
    HGDIOBJ old = SelectObject(s.Dc, Font(u"Arial", -14));
    TSize a, b;
    // a.cy is the line height, used below as the step from the first line to the second.
    GetTextExtentPoint32(s.Dc, u"Ab", &a);
    GetTextExtentPoint32(s.Dc, u"c", &b);
    std::vector<std::vector<TPoint>> viaLayout, viaTextOut;
    std::vector<bool> closed;
    TRect r = Rect(0, 4, 60, 50);
    BeginPath(s.Dc);
    DrawText(s.Dc, u"Ab\nc", r, DT_CENTER);
    EndPath(s.Dc);
    GetPathFigures(s.Dc, viaLayout, closed);
    // AbortPath throws the recorded path away so the next BeginPath starts empty.
    AbortPath(s.Dc);
    EXPECT_EQ(InkBox(s, 0xFFFFFF).Width(), -(1 << 20) - 1);
    BeginPath(s.Dc);
    // Integer centring: with a.cx of 17, (60 - 17) / 2 puts the run at x = 21.
    TextOut(s.Dc, (60 - a.cx) / 2, 4, u"Ab");
    TextOut(s.Dc, (60 - b.cx) / 2, 4 + a.cy, u"c");
    EndPath(s.Dc);
    GetPathFigures(s.Dc, viaTextOut, closed);
    AbortPath(s.Dc);
    EXPECT_GE(viaLayout.size(), 3u);
    // The figures must match point for point, so any offset in DrawText's layout shows up here.
    EXPECT_EQ(viaLayout, viaTextOut);
    DeleteObject(SelectObject(s.Dc, old));
}

TEST(Text, CanvasTextHeightIsTheCellHeight) {
    TBitmap b(10, 10);
    b.Canvas()->Font().SetName(u"MS Sans Serif");
    b.Canvas()->Font().SetSize(8);
    EXPECT_EQ(b.Canvas()->Font().Height(), -11);
    // TextHeight gives the cell height, 13, for text with or without descenders.
    EXPECT_EQ(b.Canvas()->TextHeight(u"Wq"), 13);
    EXPECT_EQ(b.Canvas()->TextHeight(u"W"), 13);
}

TEST(Text, OpaqueExtTextOutWithoutTextFillsWithBackground) {
    TSurface s(5, 3);
    SetBkColor(s.Dc, clBlue);
    TRect r = Rect(1, 1, 4, 2);
    // ETO_OPAQUE with an empty string only fills r with the background colour.
    ExtTextOut(s.Dc, 0, 0, ETO_OPAQUE, &r, u"", nullptr);
    // r is right and bottom exclusive, so row 1, columns 1 to 3 turn blue; At gives colours with
    // blue in the high byte, hence 0xFF0000.
    EXPECT_EQ(s.Picture({{zrk::test::kSentinel, '.'}, {0xFF0000, 'b'}}),
              zrk::test::Rows({".....", ".bbb.", "....."}));
}
