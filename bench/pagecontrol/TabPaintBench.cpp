// SPDX-License-Identifier: MIT
// Layout plus full paint of a tab control's client area, as the control does it on every
// paint: the demo's 391 x 327 control with 4 and with 15 tabs in one row (classic and
// themed), and 1,000 to 100,000 pages in justified rows (it should grow linearly).  Caches
// are warm: one paint runs before the timing.
#include "pagecontrol/ZRKTabPaint.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h" // the tests' pixel surface

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

using namespace zrk;
using zrk::test::TSurface;

namespace {

struct TControlState {
    TZRKTabLayoutInput In;
    std::vector<TZRKTabPage> Pages;
    TZRKThemeMode Theme = TZRKThemeMode::ttmNone;
};

TControlState Demo(int pages, int width, int height, bool multi, TZRKThemeMode theme) {
    TControlState s;
    s.Theme = theme;
    s.In.ClientWidth = width, s.In.ClientHeight = height;
    s.In.Themed = theme != TZRKThemeMode::ttmNone;
    s.In.MultiLine = multi, s.In.RaggedRight = !multi;
    s.In.TabHeight = 21;
    for (int i = 0; i < pages; ++i) {
        s.In.Pages.push_back({60 + (i * 37) % 50, true});
        s.Pages.push_back({u"ZRKTabSheet" + Utf8ToString(std::to_string(i + 1)), i % 7 != 3, clBtnFace});
    }
    s.In.ActiveIndex = pages / 2;
    return s;
}

void LayoutAndPaint(benchmark::State& state, const TControlState& cs) {
    TSurface s(cs.In.ClientWidth, cs.In.ClientHeight);
    TCanvas c;
    c.SetHandle(s.Dc);
    TFont font;
    font.SetName(u"Arial");
    font.SetHeight(-11);
    auto once = [&] {
        const TZRKTabLayout layout = LayoutTabs(cs.In);
        TZRKTabAreaPaint a = TabAreaPaintOf(cs.In, layout);
        a.Theme = cs.Theme, a.Pages = cs.Pages, a.Font = &font, a.FocusRect = true, a.HotPage = 2;
        PaintTabArea(c, a);
        return layout.Tabs.size();
    };
    std::size_t placed = once();
    for (auto _ : state) {
        placed = once();
        benchmark::ClobberMemory();
    }
    state.counters["tabs placed"] = double(placed);
    // Only tabs that reach the client cost pixels; the rest are laid out and clipped away.
    const TZRKTabLayout layout = LayoutTabs(cs.In);
    const TRect client{0, 0, cs.In.ClientWidth, cs.In.ClientHeight};
    state.counters["tabs on screen"] =
        double(std::count_if(layout.Tabs.begin(), layout.Tabs.end(), [&](auto& t) {
            return t.pRect.Left < client.Right && t.pRect.Right > client.Left &&
                   t.pRect.Top < client.Bottom && t.pRect.Bottom > client.Top;
        }));
    c.SetHandle(nullptr);
}

void BM_Demo4TabsClassic(benchmark::State& state) {
    LayoutAndPaint(state, Demo(4, 391, 327, false, TZRKThemeMode::ttmNone));
}
void BM_Demo15TabsClassic(benchmark::State& state) {
    LayoutAndPaint(state, Demo(15, 391, 327, false, TZRKThemeMode::ttmNone));
}
void BM_Demo4TabsThemed(benchmark::State& state) {
    LayoutAndPaint(state, Demo(4, 391, 327, false, TZRKThemeMode::ttmPlatform));
}
void BM_Demo15TabsThemed(benchmark::State& state) {
    LayoutAndPaint(state, Demo(15, 391, 327, false, TZRKThemeMode::ttmPlatform));
}
// Every page gets a tab; the rows run far past the 800 x 600 client, where drawing is cut.
// Rows are painted 21 apart upward from the active row but the tab area was measured at 22
// a row, so the farthest row ends about one pixel per row below the top: with 1,000 pages
// (about 110 rows) the top rows are on screen and painted, with 10,000 and more every row
// lies below the client and only layout and clipping are timed ("tabs on screen").
void BM_ManyPagesMultiLine(benchmark::State& state) {
    const int n = int(state.range(0));
    LayoutAndPaint(state, Demo(n, 800, 600, true, TZRKThemeMode::ttmNone));
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_Demo4TabsClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo15TabsClassic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo4TabsThemed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Demo15TabsThemed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyPagesMultiLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_MAIN();
