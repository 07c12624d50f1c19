// SPDX-License-Identifier: MIT
// Draws every button style in every state, classic and themed by the style engine, with a
// glyph and caption laid out in the content rectangle, plus drop and scroll arrows, and
// writes the sheet to button-face-sheet.png in the working folder for a look by eye.  The
// checks only make sure every face got ink.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKCaptions.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageFile.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace zrk;
using BS = TZRKButtonState;
using US = TZRKUserButtonStyle;
using DT = TZRKDrawTextStyle;

namespace {

// HasInk treats any pixel of this colour as untouched, so it is also the colour the surface starts
// with.
constexpr TColorRef kBack = RGB(236, 236, 228);

// Returns true at the first pixel in r that differs from kBack. Right and Bottom are excluded, as
// in the loops.
bool HasInk(const zrk::test::TSurface& s, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (s.At(x, y) != kBack) return true;
    return false;
}

// A 10 x 10 glyph: a blue diamond on a keyed magenta ground.
std::unique_ptr<TBitmap> Diamond() {
    // The ground is filled with magenta first, then the diamond is outlined with the pen and
    // filled with the brush.
    auto b = std::make_unique<TBitmap>(10, 10);
    TCanvas* c = b->Canvas();
    c->Brush().SetColor(TColor(RGB(255, 0, 255)));
    c->FillRect({0, 0, 10, 10});
    c->Pen().SetColor(TColor(RGB(30, 60, 200)));
    c->Brush().SetColor(TColor(RGB(60, 120, 230)));
    const TPoint pts[] = {{5, 0}, {9, 5}, {5, 9}, {0, 5}};
    c->Polygon(pts, 4);
    b->SetTransparentColor(TColor(RGB(255, 0, 255)));
    return b;
}

} // namespace

TEST(ButtonFaceSheet, EveryStyleAndStateClassicAndThemed) {
    std::unique_ptr<TZRKApplication> app;
    // An application is created only when none exists yet. It is held in app, so it is destroyed
    // when the test ends. CheckInstance is turned off for it.
    if (!ZRKApplicationIfExists()) {
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        app = std::make_unique<TZRKApplication>(nullptr, setup);
    }
    // Styles and XP theming are both switched on, so the themed rows can take the platform theme
    // path.
    StyleServices().SetEnabled(true);
    ZRKApplication()->SetUseXPThemes(true);

    static const char16_t* const styles[] = {
        u"Win31",    u"Win40",   u"Brimo",      u"BrimoFlat", u"Flat",   u"FlatUnCol", u"Navigator",
        u"Explorer", u"ExplCol", u"Integrated", u"Combo",     u"Office", u"OffTransp", u"Win40Ext"};
    static const char16_t* const states[] = {u"Up",           u"DisUp",   u"MouseOver",
                                             u"OptionSet",    u"Down",    u"DragOver",
                                             u"DropDownOpen", u"DisDown", u"DefaultEd"};
    // The grid has nine state columns of 78 pixels and 28 rows of 30 (14 classic styles, then the
    // same 14 themed), below a 22-pixel header. W = 84 + 702 + 8 = 794 and H = 22 + 840 + 70 =
    // 932, which leaves 70 pixels for the arrows.
    const int cellW = 78, cellH = 30, left = 84, top = 22;
    const int W = left + 9 * cellW + 8, H = top + 28 * cellH + 70;
    zrk::test::TSurface s(W, H, kBack);
    TCanvas c;
    c.SetHandle(s.Dc);
    c.Font().SetName(u"Arial");
    c.Font().SetHeight(-11);
    auto glyph = Diamond();
    TZRKButtonLayout layout;
    TZRK3DCaption caption(nullptr); // plain, but with the disabled look
    layout.SetSpacing(3);
    std::vector<TRect> cells;

    c.Brush().SetStyle(TBrushStyle::bsClear);
    for (int st = 0; st < 9; ++st) c.TextOut(left + st * cellW + 2, 4, states[st]);
    for (int themed = 0; themed < 2; ++themed)
        for (int style = 0; style < 14; ++style) {
            // Themed rows follow all 14 classic rows: style 0 themed is row 14.
            const int y = top + (themed * 14 + style) * cellH;
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.Font().SetColor(clBlack);
            c.TextOut(4, y + 8, String(styles[style]) + (themed ? u" T" : u""));
            for (int st = 0; st < 9; ++st) {
                // States and styles come from casting the loop index. The label arrays have to
                // list them in the same order as the enumerations for the sheet to read correctly.
                const BS state = BS(st);
                TRect r = Bounds(left + st * cellW, y, cellW - 6, cellH - 6);
                cells.push_back(r);
                // The default state is drawn framed and focused, and Win31 faces get rounded
                // corners.
                Word flags = themed ? bfThemed : 0;
                if (state == BS::bsDefaultEd) flags |= bfFramed | bfFocused;
                if (US(style) == US::ubsWin31) flags |= bfRounded;
                // Hot only for mouse-over and drag-over, matching how those states look in use.
                const bool hot = state == BS::bsMouseOver || state == BS::bsDragOver;
                c.Pen().SetColor(clBlack);
                DrawButtonFace(nullptr, c, hot, r, US(style), state, flags, clBtnFace,
                               themed ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone);
                const bool enabled = state != BS::bsDisabledUp && state != BS::bsDisabledDown;
                c.Font().SetColor(clBtnText);
                TZRKDrawTextStyles ds{enabled ? DT::dtEnabled : DT::dtDisabled};
                layout.SetArrow(US(style) == US::ubsCombo || state == BS::bsDropDownOpen);
                // The themed drop-down button brings its own arrow and nothing else.
                if (themed && US(style) == US::ubsCombo) continue;
                // The layout and caption are reused for every cell. The arrow setting is changed
                // just before each call, so no earlier cell's choice carries over.
                DrawButtonGlyphText(c, u"Ok", &caption, DT_SINGLELINE, ds, true, false, false, &layout,
                                    nullptr, glyph.get(), r);
            }
        }

    // Drop arrows (sizes 2..6, enabled, disabled, up) and scroll arrows in four directions.
    const int ay = top + 28 * cellH + 10;
    for (int size = 2; size <= 6; ++size) {
        DrawDropArrow(c, 10 + (size - 2) * 40, ay, true, true, clBlack, size);
        DrawDropArrow(c, 10 + (size - 2) * 40, ay + 16, false, true, clBlack, size);
        DrawDropArrow(c, 10 + (size - 2) * 40, ay + 32, true, false, TColor(RGB(0, 0, 160)), size);
    }
    for (int d = 0; d < 4; ++d)
        for (int enabled = 0; enabled < 2; ++enabled) {
            TRect r = Bounds(220 + d * 60 + enabled * 26, ay, 20, 20);
            // f is a copy because DrawButtonFace may change the rectangle it is given. The arrow
            // must use the full cell in r.
            TRect f = r;
            DrawButtonFace(nullptr, c, false, f, US::ubsWin40, BS::bsUp, 0, clBtnFace,
                           TZRKThemeMode::ttmNone);
            DrawScrollArrow(c, d, r, enabled != 0, clBlack);
            // The arrow cells join the ink check alongside the face cells.
            cells.push_back(r);
        }
    // The handle is let go before the surface is read, so nothing is left drawing into it.
    c.SetHandle(nullptr);

    // Each cell only has to differ from the background somewhere. The saved picture is for
    // checking by eye.
    for (const TRect& r : cells) EXPECT_TRUE(HasInk(s, r)) << r.Left << "," << r.Top;
    std::string path = (std::filesystem::current_path() / "button-face-sheet.png").string();
    SaveBitmapToFile(s.Bmp, U(path));
    std::printf("button face sheet: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
    FreeThemeServices();
}
