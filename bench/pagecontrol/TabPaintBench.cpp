// SPDX-License-Identifier: MIT
// Full paints of a tab control's client area: the demo's 391 x 327 control with 4 and with
// 15 tabs in one scrolled row, classic and themed, with warm caches.
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h" // the tests' pixel surface

#include <benchmark/benchmark.h>

using namespace zrk;
using zrk::test::TSurface;

namespace {

constexpr int kW = 391, kH = 327, kTabH = 21;

// One row along the top, cut where the next tab would pass the scroll buttons.
TZRKTabAreaPaint Area(int pages, TZRKThemeMode theme) {
    TZRKTabAreaPaint a;
    a.Client = {kW, kH};
    a.Theme = theme;
    a.TabArea = {0, 0, kW, kTabH + 2};
    a.FocusRect = true;
    a.ActivePage = 1;
    a.HotPage = 2;
    for (int i = 0; i < pages; ++i)
        a.Pages.push_back({u"ZRKTabSheet" + String(1, char16_t(u'1' + i % 9)), i != 3, clBtnFace});
    const int limit = kW - 20 - 32;
    for (int i = 0, along = 2; i < pages && along + 80 <= limit; ++i, along += 80)
        a.Tabs.push_back({i, 0, {along, 2, along + 80, 2 + kTabH}});
    if (int(a.Tabs.size()) < pages) {
        a.Buttons[0] = {TZRKTabButtonKind::tbkClose, {kW - 18, 5, kW - 2, 21}};
        a.Buttons[1] = {TZRKTabButtonKind::tbkScrollLeft, {kW - 50, 5, kW - 34, 21}};
        a.Buttons[2] = {TZRKTabButtonKind::tbkScrollRight, {kW - 34, 5, kW - 18, 21}};
        a.Buttons[1].Enabled = false;
    }
    return a;
}

void Paint(benchmark::State& state, int pages, TZRKThemeMode theme) {
    TSurface s(kW, kH);
    TCanvas c;
    c.SetHandle(s.Dc);
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-11);
    TZRKTabAreaPaint a = Area(pages, theme);
    a.Font = &font;
    PaintTabArea(c, a); // warm the glyph and font caches
    for (auto _ : state) {
        PaintTabArea(c, a);
        benchmark::ClobberMemory();
    }
    c.SetHandle(nullptr);
}

void BM_Paint4TabsClassic(benchmark::State& state) {
    Paint(state, 4, TZRKThemeMode::ttmNone);
}
void BM_Paint15TabsClassic(benchmark::State& state) {
    Paint(state, 15, TZRKThemeMode::ttmNone);
}
void BM_Paint4TabsThemed(benchmark::State& state) {
    Paint(state, 4, TZRKThemeMode::ttmPlatform);
}
void BM_Paint15TabsThemed(benchmark::State& state) {
    Paint(state, 15, TZRKThemeMode::ttmPlatform);
}

} // namespace

BENCHMARK(BM_Paint4TabsClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint15TabsClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint4TabsThemed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paint15TabsThemed)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
