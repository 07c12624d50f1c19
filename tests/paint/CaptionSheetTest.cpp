// SPDX-License-Identifier: MIT
// Draws every caption effect (enabled, disabled in both looks, turned, outlined, traced,
// extruded in every direction) on one sheet and writes it to caption-sheet.png in the working
// folder for a look by eye.  The checks only make sure every cell got ink.
#include "../platform/graphics/Surface.h"
#include "paint/ZRKCaptions.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

using namespace zrk;
using TS = TZRKThreeDStyle;
using DT = TZRKDrawTextStyle;

namespace {

// Background the whole sheet is filled with. HasInk treats every pixel of another colour as ink,
// so a caption drawn only in this exact colour would not count.
constexpr TColorRef kFace = RGB(212, 208, 200);

struct TCell {
    TRect R;
};

// Scans r as a half-open range (Left..Right-1, Top..Bottom-1) and returns at the first pixel
// unlike kFace. A rectangle with no area gives false.
bool HasInk(const zrk::test::TSurface& s, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (s.At(x, y) != kFace) return true;
    return false;
}

} // namespace

TEST(CaptionSheet, EveryEffectOnOneSheet) {
    // The cells below are placed at fixed coordinates inside this size. The effect grid fills x
    // 8..548, the turned column starts at x 560, and the last row starts at y 650 and is 20 high.
    const int W = 780, H = 760;
    zrk::test::TSurface s(W, H, kFace);
    TCanvas c;
    // The canvas borrows the surface's DC and hands it back before the pixels are checked and the
    // bitmap saved.
    c.SetHandle(s.Dc);
    std::vector<TRect> cells;
    static const char16_t* const names[] = {
        u"None",         u"Sunken", u"Raised",  u"SunkenShadow", u"RaisedShadow", u"PColorSunken",
        u"PColorRaised", u"Shadow", u"Outline", u"Extrude",      u"ExtrudeEnh"};

    // Every style: enabled, disabled (3D look), disabled (standard look), in a 3-pixel depth.
    const TZRKDrawTextStyles looks[] = {{DT::dtEnabled}, {DT::dt3DDisabled}, {}};
    // st walks every style value from 0 through tdExtrudeEnh and also indexes names, so the eleven
    // names must stay in the enum's order. Each row is 34 pixels lower, so row 10 spans y
    // 348..380, just above the outline row at 390.
    for (int st = 0; st <= int(TS::tdExtrudeEnh); ++st)
        for (int look = 0; look < 3; ++look) {
            // A fresh caption per cell keeps the settings of one cell out of the next.
            TZRK3DCaption cap(nullptr);
            cap.SetStyle(TS(st));
            cap.SetLightDepth(2);
            // Styles from tdOutline onward in enum order get a 3-pixel depth, the rest 2.
            cap.SetShadowDepth(st >= int(TS::tdOutline) ? 3 : 2);
            cap.SetOrientation(TZRKThreeDOrientation::toBottomRight);
            // The third look passes an empty style set (neither enabled nor 3D disabled) and asks
            // for the standard disabled look.
            if (look == 2) cap.SetDisabledStyle(TZRKDisabledStyle::dsStandard);
            // The font is set again for every cell because later sections change the shared canvas
            // font.
            c.Font().SetName(u"Arial");
            c.Font().SetHeight(-20);
            c.Font().SetStyle({TFontStyle::fsBold});
            c.Font().SetColor(TColor(RGB(20, 40, 140)));
            c.Brush().SetColor(TColor(RGB(200, 60, 40))); // the text colour of the PColor styles
            // Three looks per row at x 8, 188 and 368. For example, look 1 of style 2 gets the 176
            // x 32 cell at (188, 76).
            const TRect r = Bounds(8 + look * 180, 8 + st * 34, 176, 32);
            DrawCaptionText(c, names[st], &cap, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER, looks[look]);
            cells.push_back(r);
        }

    // Turned captions with effects, centred by measuring, at eight angles.
    const int angles[] = {0, 30, 45, 90, 135, 180, 225, 270};
    const TS turnedStyles[] = {TS::tdNone,       TS::tdRaisedShadow, TS::tdShadow,       TS::tdSunken,
                               TS::tdExtrudeEnh, TS::tdOutline,      TS::tdSunkenShadow, TS::tdExtrude};
    // Eight turned cells, in two columns 110 apart and four rows 112 apart, starting at (560, 8).
    for (int i = 0; i < 8; ++i) {
        TZRKFxCaption cap;
        cap.SetAngle(angles[i]);
        cap.SetStyle(turnedStyles[i]);
        cap.SetShadowDepth(2);
        cap.SetShadowColor(clGray);
        cap.SetLightColor(clWhite);
        TFont f;
        f.SetName(u"Arial");
        f.SetHeight(-18);
        // Measuring turns the area with the text and gives the size the caption needs.
        TRect area{0, 0, 70, 70};
        // Measuring replaces area with the size the turned caption needs. That size, not the 70 x
        // 70 start, is what the cell below gets.
        MeasureCaptionText(u"Turned", &cap, area, DT_SINGLELINE | DT_CENTER | DT_VCENTER, 0, false, false,
                           &f);
        const TRect r = Bounds(560 + (i % 2) * 110, 8 + (i / 2) * 112, area.Width(), area.Height());
        c.Brush().SetColor(clWhite);
        // The white frame marks the cell's edge on the sheet.
        c.FrameRect(r);
        // The canvas takes the measured font, so drawing uses the same face and height the size
        // was worked out with.
        c.Font().Assign(&f);
        c.Font().SetColor(clNavy);
        DrawCaptionText(c, u"Turned", &cap, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, {DT::dtEnabled});
        cells.push_back(r);
    }
    c.Font().SetOrientation(0); // a turned caption leaves its font turned

    // Big outlines in three pen widths, traced text, multi-line centred traced text.
    for (int i = 0; i < 3; ++i) {
        TZRK3DCaption cap(nullptr);
        cap.SetStyle(TS::tdOutline);
        // Pen widths 1, 3 and 5 across the three cells, 130 pixels apart.
        cap.SetShadowDepth(1 + i * 2);
        c.Font().SetName(u"Times New Roman");
        c.Font().SetHeight(-44);
        c.Font().SetStyle({});
        c.Font().SetColor(TColor(RGB(160, 20, 20)));
        const TRect r = Bounds(8 + i * 130, 390, 126, 60);
        DrawCaptionText(c, u"Ag", &cap, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, {DT::dtEnabled});
        cells.push_back(r);
    }
    {
        TZRK3DCaption cap(nullptr);
        // Tracing 6 spreads the characters of the single line across the 400-pixel cell.
        cap.SetTracing(6);
        cap.SetStyle(TS::tdRaised);
        c.Font().SetName(u"Arial");
        c.Font().SetHeight(-18);
        c.Font().SetColor(clBlack);
        const TRect r = Bounds(8, 460, 400, 30);
        DrawCaptionText(c, u"Traced caption", &cap, r, DT_SINGLELINE, {DT::dtEnabled});
        cells.push_back(r);
    }
    {
        TZRKFxCaption cap;
        cap.SetTracing(2);
        cap.SetStyle(TS::tdShadow);
        cap.SetShadowDepth(2);
        c.Font().SetColor(TColor(RGB(0, 100, 0)));
        const TRect r = Bounds(8, 496, 400, 70);
        c.Brush().SetColor(clWhite);
        c.FrameRect(r);
        // Without DT_SINGLELINE the line feed starts a second line, and DT_CENTER centres each
        // line.
        DrawCaptionText(c, u"First line\nsecond, centred", &cap, r, DT_CENTER, {DT::dtEnabled});
        cells.push_back(r);
    }
    // Extrusions in the four directions, and the raster face's crisp effects.
    const TZRKThreeDOrientation dirs[] = {
        TZRKThreeDOrientation::toBottomLeft, TZRKThreeDOrientation::toBottomRight,
        TZRKThreeDOrientation::toTopLeft, TZRKThreeDOrientation::toTopRight};
    // One cell per direction, 190 pixels apart, each with a 6-pixel extrusion blended between the
    // shadow and light colours.
    for (int i = 0; i < 4; ++i) {
        TZRK3DCaption cap(nullptr);
        cap.SetStyle(TS::tdExtrudeEnh);
        cap.SetShadowDepth(6);
        cap.SetShadowColor(TColor(RGB(60, 60, 90)));
        cap.SetLightColor(TColor(RGB(230, 230, 250)));
        cap.SetOrientation(dirs[i]);
        c.Font().SetName(u"Arial");
        c.Font().SetHeight(-30);
        c.Font().SetStyle({TFontStyle::fsBold});
        c.Font().SetColor(TColor(RGB(250, 200, 40)));
        const TRect r = Bounds(8 + i * 190, 580, 186, 56);
        DrawCaptionText(c, u"Extrude", &cap, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, {DT::dtEnabled});
        cells.push_back(r);
    }
    // Styles 1 to 7 (Sunken through Shadow in names) in the raster face. The maroon brush is the
    // text colour the PColor styles use.
    for (int st = 1; st <= 7; ++st) {
        TZRK3DCaption cap(nullptr);
        cap.SetStyle(TS(st));
        c.Font().SetName(u"MS Sans Serif");
        c.Font().SetHeight(-11);
        c.Font().SetStyle({});
        c.Font().SetColor(clBlack);
        c.Brush().SetColor(clMaroon);
        const TRect r = Bounds(8 + (st - 1) * 108, 650, 104, 20);
        DrawCaptionText(c, names[st], &cap, r, DT_SINGLELINE | DT_CENTER, {DT::dtEnabled});
        cells.push_back(r);
    }
    // Handed back before the surface is read and saved, so the canvas no longer holds the
    // surface's DC.
    c.SetHandle(nullptr);

    // On failure the message names the empty cell by its top-left corner.
    for (const TRect& r : cells) EXPECT_TRUE(HasInk(s, r)) << r.Left << "," << r.Top;
    // The file goes to the current working folder, and its full path is printed so the sheet can
    // be found and looked at.
    std::string path = (std::filesystem::current_path() / "caption-sheet.png").string();
    SaveBitmapToFile(s.Bmp, U(path));
    std::printf("caption sheet: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
}
