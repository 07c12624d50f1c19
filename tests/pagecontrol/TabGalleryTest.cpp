// SPDX-License-Identifier: MIT
// Paints whole tab controls in every style and side, one row and several, classic and
// themed, with images on the first three of five pages, a disabled tab, a hot tab, the focus
// rectangle and the close and scroll buttons (classic rows ragged, themed ones justified),
// laid out as the control lays them out, and writes the sheet to tab-gallery.png in the
// working folder for a look by eye.  The checks only make sure every cell got its tabs.
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/ImageFile.h"
#include "platform/styles/StyleServices.h"
#include "platform/text/TextLayout.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace zrk;
using TS = TZRKTabStyle;
using TP = TTabPosition;

namespace {

constexpr TColorRef kBack = RGB(255, 255, 255);
constexpr int kCellW = 230, kCellH = 150;

bool Vertical(TP p) {
    return p == TP::tpLeft || p == TP::tpRight;
}

// Lays the tabs out as the control does, from captions measured in the font, with the image
// space in every tab; the first tab scrolled out of a single row so both scroll buttons work.
void Place(TZRKTabAreaPaint& a, bool multi, bool ragged, TCanvas& c) {
    const bool themed = a.Theme != TZRKThemeMode::ttmNone;
    TZRKTabLayoutInput in;
    in.ClientWidth = a.Client.cx, in.ClientHeight = a.Client.cy;
    in.Position = a.Position, in.Style = a.Style, in.Themed = themed;
    in.MultiLine = multi, in.RaggedRight = ragged;
    in.TabHeight = TabHeightFromText(c.TextHeight(u"Wq"), 12, a.Style, themed);
    for (const TZRKTabPage& page : a.Pages) {
        const int text = c.TextWidth(StripPrefix(page.Caption)) + (Vertical(a.Position) ? 1 : 0);
        in.Pages.push_back({TabLengthFromText(text, true, 12, 5, a.Style, themed, 40), true});
    }
    in.ActiveIndex = a.ActivePage;
    in.FirstTab = multi ? 0 : 1;
    const TZRKTabLayout layout = LayoutTabs(in);
    TZRKTabAreaPaint placed = TabAreaPaintOf(in, layout);
    a.TabArea = placed.TabArea, a.Tabs = placed.Tabs;
    for (int k = 0; k < 3; ++k) a.Buttons[k] = placed.Buttons[k];
    a.Buttons[2].Hot = true;
}

std::unique_ptr<TCustomImageList> Images() {
    auto list = std::make_unique<TCustomImageList>(nullptr);
    list->SetWidth(12);
    list->SetHeight(12);
    const TColorRef colours[] = {RGB(200, 40, 40), RGB(40, 150, 40), RGB(40, 80, 200)};
    for (TColorRef c : colours) {
        TBitmap b(12, 12);
        b.Canvas()->Brush().SetColor(TColor(RGB(255, 0, 255)));
        b.Canvas()->FillRect({0, 0, 12, 12});
        b.Canvas()->Brush().SetColor(TColor(c));
        b.Canvas()->Pen().SetColor(clBlack);
        b.Canvas()->Ellipse(1, 1, 11, 11);
        list->AddMasked(&b, TColor(RGB(255, 0, 255)));
    }
    return list;
}

bool HasInk(const zrk::test::TSurface& s, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (s.At(x, y) != kBack) return true;
    return false;
}

} // namespace

TEST(TabGallery, EveryStyleSideAndRowModeClassicAndThemed) {
    std::unique_ptr<TZRKApplication> app;
    if (!ZRKApplicationIfExists()) {
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        app = std::make_unique<TZRKApplication>(nullptr, setup);
    }
    StyleServices().SetEnabled(true);
    ZRKApplication()->SetUseXPThemes(true);

    struct TCell {
        TS Style;
        TP Position;
    };
    std::vector<TCell> combos;
    for (TS style : {TS::tsTabs, TS::tsSquareTabs, TS::tsNetTabs, TS::tsButtons, TS::tsFlatButtons})
        for (TP pos : {TP::tpTop, TP::tpBottom, TP::tpLeft, TP::tpRight}) {
            // Buttons stand only above or below the pages.
            if ((style == TS::tsButtons || style == TS::tsFlatButtons) && Vertical(pos)) continue;
            combos.push_back({style, pos});
        }
    const int columns = 8, cellsPerTheme = int(combos.size()) * 2;
    const int rowsPerTheme = (cellsPerTheme + columns - 1) / columns;
    const int W = columns * kCellW + 10, H = 2 * rowsPerTheme * (kCellH + 16) + 30;
    zrk::test::TSurface s(W, H, kBack);
    TCanvas c;
    c.SetHandle(s.Dc);
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-11);
    c.Font().Assign(&font);
    auto images = Images();
    static const char16_t* const styleNames[] = {u"Tabs", u"Buttons", u"FlatButtons", u"SquareTabs",
                                                 u"NetTabs"};
    static const char16_t* const sideNames[] = {u"top", u"bottom", u"left", u"right"};
    std::vector<std::pair<TRect, TRect>> cells; // cell, tab area in sheet coordinates

    for (int themed = 0; themed < 2; ++themed)
        for (int k = 0; k < cellsPerTheme; ++k) {
            const TCell& cell = combos[size_t(k / 2)];
            const bool multi = k % 2 == 1;
            const int index = themed * rowsPerTheme * columns + k;
            const int x0 = 5 + (index % columns) * kCellW, y0 = 5 + (index / columns) * (kCellH + 16);
            c.Brush().SetStyle(TBrushStyle::bsClear);
            c.Font().Assign(&font);
            c.TextOut(x0, y0,
                      String(styleNames[int(cell.Style)]) + u" " + sideNames[int(cell.Position)] +
                          (multi ? u" multi" : u"") + (themed ? u" themed" : u""));

            TZRKTabAreaPaint a;
            a.Client = {kCellW - 10, kCellH - 6};
            a.Style = cell.Style, a.Position = cell.Position;
            a.Theme = themed ? TZRKThemeMode::ttmPlatform : TZRKThemeMode::ttmNone;
            a.FocusRect = true, a.Font = &font, a.ImageList = images.get();
            a.Pages = {{u"Alpha", true, clBtnFace},
                       {u"B&eta", true, clBtnFace},
                       {u"Gamma", false, clBtnFace},
                       {u"Delta", true, clBtnFace},
                       {u"Epsilon", true, clBtnFace}};
            a.ActivePage = 1, a.HotPage = 3;
            c.Font().Assign(&font);
            Place(a, multi, themed == 0, c);
            // Each cell is painted in its own viewport, as a control paints its client area.
            TPoint old{};
            SetViewportOrgEx(c.Handle(), x0, y0 + 14, &old);
            PaintTabArea(c, a);
            SetViewportOrgEx(c.Handle(), old.X, old.Y, nullptr);
            TRect area = a.TabArea;
            OffsetRect(area, x0, y0 + 14);
            cells.push_back({Bounds(x0, y0 + 14, a.Client.cx, a.Client.cy), area});
        }
    c.SetHandle(nullptr);

    for (const auto& [cell, area] : cells) EXPECT_TRUE(HasInk(s, area)) << cell.Left << "," << cell.Top;
    std::string path = (std::filesystem::current_path() / "tab-gallery.png").string();
    SaveBitmapToFile(s.Bmp, U(path));
    std::printf("tab gallery: %s\n", path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
    FreeThemeServices();
}
