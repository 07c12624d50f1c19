// SPDX-License-Identifier: MIT
// Paints whole tab controls in every style and side, one row and several, classic and
// themed, with images on the first three of five pages, a disabled tab, a hot tab, the focus
// rectangle and the close and scroll buttons, and writes the sheet to tab-gallery.png in the
// working folder for a look by eye.  The checks only make sure every cell got its tabs.
#include "../platform/graphics/Surface.h"
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CustomImageList.h"
#include "platform/graphics/ImageFile.h"
#include "platform/styles/StyleServices.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace zrk;
using TS = TZRKTabStyle;
using TP = TTabPosition;
using K = TZRKTabButtonKind;

namespace {

constexpr TColorRef kBack = RGB(255, 255, 255);
constexpr int kCellW = 230, kCellH = 150, kTabH = 20, kTabW = 58;

bool Vertical(TP p) {
    return p == TP::tpLeft || p == TP::tpRight;
}

// A plain placement with fixed tab sizes: one row cut where the next tab does not fit, or
// rows of three next to each other, row 0 next to the pages.
void Place(TZRKTabAreaPaint& a, bool multi) {
    const int cw = a.Client.cx, ch = a.Client.cy, n = int(a.Pages.size());
    // Classic buttons are 12 pixels taller, as the control measures them.
    const bool classicButtons =
        a.Theme == TZRKThemeMode::ttmNone && (a.Style == TS::tsButtons || a.Style == TS::tsFlatButtons);
    const int kTabH = ::kTabH + (classicButtons ? 12 : 0);
    const int rows = multi ? (n + 2) / 3 : 1;
    const int depth = rows * (kTabH + 1) + 1;
    switch (a.Position) {
    case TP::tpTop:
        a.TabArea = {0, 0, cw, depth};
        break;
    case TP::tpBottom:
        a.TabArea = {0, ch - depth, cw, ch};
        break;
    case TP::tpLeft:
        a.TabArea = {0, 0, depth, ch};
        break;
    case TP::tpRight:
        a.TabArea = {cw - depth, 0, cw, ch};
        break;
    }
    const int length = Vertical(a.Position) ? ch : cw;
    const int limit = multi ? length : length - 20 - 32;
    for (int i = 0, along = 2, row = 0; i < n; ++i) {
        if (along + kTabW > limit) {
            if (!multi) break;
            along = 2, ++row;
        }
        int across = 0;
        switch (a.Position) {
        case TP::tpTop:
            across = a.TabArea.Bottom - kTabH - row * (kTabH + 1);
            break;
        case TP::tpBottom:
            across = a.TabArea.Top + row * (kTabH + 1);
            break;
        case TP::tpLeft:
            across = a.TabArea.Right - kTabH - row * (kTabH + 1);
            break;
        case TP::tpRight:
            across = a.TabArea.Left + row * (kTabH + 1);
            break;
        }
        const TRect r = Vertical(a.Position) ? TRect{across, along, across + kTabH, along + kTabW}
                                             : TRect{along, across, along + kTabW, across + kTabH};
        a.Tabs.push_back({i, row, r});
        along += kTabW + (a.Style == TS::tsButtons && a.Theme == TZRKThemeMode::ttmNone ? 3 : 0);
    }
    if (multi) return;
    const int p0 = length - 2 - 16;
    int q = 0;
    const bool buttons = a.Style == TS::tsButtons || a.Style == TS::tsFlatButtons;
    switch (a.Position) {
    case TP::tpTop:
        q = a.TabArea.Bottom - 18 - (buttons ? 2 : 0);
        break;
    case TP::tpBottom:
        q = a.TabArea.Top + 2 + (buttons ? 2 : 0);
        break;
    case TP::tpLeft:
        q = a.TabArea.Right - 18;
        break;
    case TP::tpRight:
        q = a.TabArea.Left + 2;
        break;
    }
    const K kinds[3] = {K::tbkClose, K::tbkScrollLeft, K::tbkScrollRight};
    const int along[3] = {p0, p0 - 32, p0 - 16};
    for (int k = 0; k < 3; ++k) {
        TZRKTabButtonPaint& b = a.Buttons[k];
        b.Kind = kinds[k];
        b.Rect = Vertical(a.Position) ? TRect{q, along[k], q + 16, along[k] + 16}
                                      : TRect{along[k], q, along[k] + 16, q + 16};
        b.Enabled = k != 1; // at the start nothing lies to the left
        b.Hot = k == 2;
    }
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
            Place(a, multi);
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
