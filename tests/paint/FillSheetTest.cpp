// SPDX-License-Identifier: MIT
// Renders every gradient shape, the fill kinds and the bitmap effects side by side into
// fill-sheet.png in the working folder, for a person to look at.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKAlphaObject.h"
#include "paint/ZRKBitmapEffectObject.h"
#include "paint/ZRKBmp.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKFillUtils.h"
#include "paint/ZRKGradient.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numbers>

using namespace zrk;
using zrk::test::kSentinel;
using zrk::test::TSurface;
using GS = TZRKGradientStyle;

namespace {

// Every cell is 150 × 100 with a 10-pixel gap before it, so columns step by 160 pixels and rows by
// 110 pixels.
constexpr int kCellW = 150, kCellH = 100, kGap = 10;

// Cell(col, row) gives that cell's rectangle on the sheet. For example, Cell(1, 2) gives l = 10 +
// 160 = 170 and t = 10 + 2 × 110 = 230, so the rectangle is {170, 230, 320, 330}.
TRect Cell(int col, int row) {
    int l = kGap + col * (kCellW + kGap), t = kGap + row * (kCellH + kGap);
    return {l, t, l + kCellW, t + kCellH};
}

// A small picture: four coloured quadrants and a white diagonal, so every turn shows.
std::unique_ptr<TBitmap> Sample(int w, int h) {
    // The quadrants split at w / 2 and h / 2, so for odd sizes the right and bottom parts get the
    // extra pixel. The 3-pixel white line from corner to corner shows whether a flip or a turn
    // kept the picture's orientation.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(TPixelFormat::pf24bit);
    b->SetSize(w, h);
    TCanvas& c = *b->Canvas();
    c.Brush().SetColor(TColor(RGB(220, 40, 40)));
    c.FillRect({0, 0, w / 2, h / 2});
    c.Brush().SetColor(TColor(RGB(40, 160, 40)));
    c.FillRect({w / 2, 0, w, h / 2});
    c.Brush().SetColor(TColor(RGB(40, 60, 200)));
    c.FillRect({0, h / 2, w / 2, h});
    c.Brush().SetColor(TColor(RGB(230, 200, 40)));
    c.FillRect({w / 2, h / 2, w, h});
    c.Pen().SetColor(clWhite);
    c.Pen().SetWidth(3);
    c.MoveTo(0, 0);
    c.LineTo(w, h);
    return b;
}

} // namespace

// Five columns and five rows make a sheet of 10 + 5 × 160 = 810 by 10 + 5 × 110 = 560 pixels. Its
// grey fill marks pixels that nothing painted.
TEST(FillSheet, EveryShapeFillAndEffect) {
    const int cols = 5, rows = 5;
    TSurface sheet(kGap + cols * (kCellW + kGap), kGap + rows * (kCellH + kGap), RGB(236, 236, 236));
    TCanvas canvas;
    // The canvas draws straight onto the sheet's device context until it is detached before
    // saving.
    canvas.SetHandle(sheet.Dc);

    // Rows 0 and 1: the ten shapes over a multi-colour ramp.
    TZRKGradient g(nullptr);
    // SetTwoColors(false) makes the four colours below the ramp instead of a start and end pair,
    // spread over 64 steps.
    g.SetColorCount(64);
    g.SetTwoColors(false);
    g.SetColors({TColor(RGB(250, 250, 120)), TColor(RGB(240, 120, 40)), TColor(RGB(150, 30, 120)),
                 TColor(RGB(20, 30, 90))});
    // Shape index s goes into the cell at column s % 5 and row s / 5, so shapes 0–4 fill row 0 and
    // shapes 5–9 fill row 1.
    for (int s = 0; s < 10; ++s) {
        TRect r = Cell(s % 5, s / 5);
        // The check below only needs some colour of the list to have reached the cell's centre,
        // not a particular one.
        PaintGradientList(canvas, r, GS(s), 0, gfClip, nullptr, &g.ColorList());
        // The first colour is at the shape's origin, somewhere inside the cell.
        EXPECT_NE(sheet.At(r.Left + kCellW / 2, r.Top + kCellH / 2), RGB(236, 236, 236)) << s;
    }

    // Row 2: fill kinds.
    auto sample = Sample(24, 16);
    // One fill object serves all of row 2. Each setter changes a single property, so later cells
    // keep the earlier settings; for example, the picture set for cell 1 is still used in cells 2
    // to 4.
    TZRKFillObject f;
    f.SetStyle(TZRKFillStyle::sfBrush);
    f.Brush()->SetStyle(TBrushStyle::bsDiagCross);
    f.Brush()->SetColor(TColor(RGB(30, 90, 160)));
    f.FillCanvas(canvas, Cell(0, 2), TColor(RGB(250, 250, 250)));
    f.SetStyle(TZRKFillStyle::sfBitmap);
    f.SetBitmap(sample.get());
    f.SetTileMode(TZRKTileMode::tmTile);
    // Tiles run past the rectangle unless clipped, so ClipFill with a zero offset keeps them
    // inside the cell.
    f.ClipFill(canvas, Cell(1, 2), clWhite, 0);
    f.SetTileMode(TZRKTileMode::tmStretch);
    f.FillCanvas(canvas, Cell(2, 2), clWhite);
    f.SetTileMode(TZRKTileMode::tmNone);
    f.SetAlignment(TZRKAlignment::agBottomRight);
    f.SetOffsetX(-8);
    f.SetOffsetY(-8);
    // With no tiling, the picture sits in the bottom-right corner, moved 8 pixels up and left,
    // over a pale blue background.
    f.FillCanvas(canvas, Cell(3, 2), TColor(RGB(200, 220, 240)));
    // Half-transparent gradient over the tiled picture.
    f.SetTileMode(TZRKTileMode::tmTile);
    f.ClipFill(canvas, Cell(4, 2), clWhite, 0);
    // This second object blends a white-to-black horizontal gradient at alpha 160 over the tiled
    // picture already in cell (4, 2).
    TZRKFillObject over;
    over.SetStyle(TZRKFillStyle::sfGradient);
    over.Gradient()->SetStyle(GS::gstHorizontal);
    over.Gradient()->SetColor(TColor(RGB(255, 255, 255)));
    over.Gradient()->SetEndColor(TColor(RGB(0, 0, 0)));
    over.SetAlphaLevel(160);
    over.FillCanvas(canvas, Cell(4, 2), clWhite);

    // Rows 3 and 4: effects on the sample picture stretched to a cell.
    auto effect = [&](int col, int row, auto&& apply) {
        // Each effect gets a fresh 24-bit bitmap the size of a cell, with the sample stretched
        // over it. The copy onto the sheet is limited to one cell in case the effect changed the
        // bitmap's size.
        TBitmap b;
        b.SetPixelFormat(TPixelFormat::pf24bit);
        b.SetSize(kCellW, kCellH);
        TRect covered;
        DrawBitmapInRect(*b.Canvas(), {0, 0, kCellW, kCellH}, sample.get(), covered, clBlack, dbStretch);
        apply(b);
        TRect r = Cell(col, row);
        BitBlt(sheet.Dc, r.Left, r.Top, std::min(b.Width(), kCellW), std::min(b.Height(), kCellH),
               b.Canvas()->Handle(), 0, 0, SRCCOPY);
    };
    // An effect that does nothing leaves the plain stretched sample as a reference.
    effect(0, 3, [](TBitmap&) {});
    // The flags and the brightness are captured by value, so each returned effect keeps its own
    // settings after chain returns.
    auto chain = [](bool fv, bool fh, bool gs, bool inv, int bright) {
        return [=](TBitmap& b) {
            TZRKBitmapEffectObject e;
            e.SetFlipVertical(fv);
            e.SetFlipHorizontal(fh);
            e.SetGrayScale(gs);
            e.SetInvert(inv);
            e.SetBrightness(bright);
            e.Draw(&b);
        };
    };
    effect(1, 3, chain(true, false, false, false, 0));
    effect(2, 3, chain(false, true, false, false, 0));
    effect(3, 3, chain(false, false, true, false, 0));
    effect(4, 3, chain(false, false, false, true, 0));
    effect(0, 4, chain(false, false, false, false, 90));
    effect(1, 4, [](TBitmap& b) {
        TZRKBitmapEffectObject e;
        // The alpha-blend effect is set to an elliptic gradient fill.
        e.AlphaBlend()->FillObject()->SetStyle(TZRKFillStyle::sfGradient);
        e.AlphaBlend()->FillObject()->Gradient()->SetStyle(GS::gstElliptic);
        e.Draw(&b);
    });
    // The stretched picture is first shrunk to 60 × 40. The cell is cleared to the sheet grey and
    // the rotated copy is drawn 10 pixels in, so the turned result lands inside the cell.
    auto turned = [](double angle) {
        return [=](TBitmap& b) {
            TBitmap small;
            small.SetPixelFormat(TPixelFormat::pf24bit);
            small.SetSize(60, 40);
            small.Canvas()->CopyRect({0, 0, 60, 40}, b.Canvas(), {0, 0, kCellW, kCellH});
            TBitmap out;
            RotateBitmap(&small, &out, angle);
            b.Canvas()->Brush().SetColor(TColor(RGB(236, 236, 236)));
            b.Canvas()->FillRect({0, 0, kCellW, kCellH});
            b.Canvas()->Draw(10, 10, &out);
        };
    };
    effect(2, 4, turned(std::numbers::pi / 2));
    effect(3, 4, turned(3 * std::numbers::pi / 2));
    effect(4, 4, turned(std::numbers::pi / 6));

    // The canvas is detached from the sheet's context before the sheet's bitmap is saved.
    canvas.SetHandle(nullptr);
    std::string path = (std::filesystem::current_path() / "fill-sheet.png").string();
    SaveBitmapToFile(sheet.Bmp, U(path));
    std::printf("fill sheet: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
    // Cell(0, 0) starts at (10, 10), so the point (12, 60) lies near the left edge of shape 0.
    EXPECT_EQ(sheet.At(Cell(0, 0).Left + 2, Cell(0, 0).Top + 50),
              RGB(250, 250, 120)); // horizontal: first colour left
}
