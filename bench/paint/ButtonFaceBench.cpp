// SPDX-License-Identifier: MIT
// The cost of one button's worth of painting: the pure glyph-and-caption layout, a classic
// face in two styles, and a face with its glyph and caption drawn, on a 75 x 25 button.
#include "paint/ZRKButtonFace.h"
#include "paint/ZRKGlyphTextLayout.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h" // the tests' pixel surface

#include <benchmark/benchmark.h>

using namespace zrk;
using zrk::test::TSurface;

namespace {

// The measure callback always returns a fixed 40 x 13 rectangle, so the layout works from a
// constant caption size and no font or canvas is involved; only the placement arithmetic for a 16
// x 16 glyph on a 75 x 25 button is timed.
void BM_LayoutGlyphText(benchmark::State& state) {
    TZRKButtonLayout layout;
    layout.SetArrow(true);
    const TZRKTextMeasure measure = [](const TRect&) { return TRect{0, 0, 40, 13}; };
    for (auto _ : state) {
        auto p =
            LayoutGlyphText(&layout, true, measure, true, {16, 16}, DT_SINGLELINE, {}, false, {0, 0, 75, 25});
        benchmark::DoNotOptimize(p);
    }
}

// Paints one classic face per iteration onto a 75 x 25 surface with no control and no theming. The
// rectangle is rebuilt inside the loop so every iteration starts from the full button area,
// whatever DrawButtonFace does with it. The canvas is detached from the surface's device context
// before both go out of scope.
void Face(benchmark::State& state, TZRKUserButtonStyle style, TZRKButtonState bs) {
    TSurface s(75, 25);
    TCanvas c;
    c.SetHandle(s.Dc);
    for (auto _ : state) {
        TRect r{0, 0, 75, 25};
        DrawButtonFace(nullptr, c, false, r, style, bs, 0, clBtnFace, TZRKThemeMode::ttmNone);
        benchmark::DoNotOptimize(r);
    }
    c.SetHandle(nullptr);
}
void BM_FaceWin40Up(benchmark::State& state) {
    Face(state, TZRKUserButtonStyle::ubsWin40, TZRKButtonState::bsUp);
}
void BM_FaceWin40OptionSet(benchmark::State& state) {
    Face(state, TZRKUserButtonStyle::ubsWin40, TZRKButtonState::bsOptionSet);
}

// The face is drawn first and the glyph and caption second, into the same rectangle. The font and
// the 16 x 16 glyph with fuchsia as its transparent colour are set up once, outside the timed
// loop.
void BM_FaceWithGlyphAndCaption(benchmark::State& state) {
    TSurface s(75, 25);
    TCanvas c;
    c.SetHandle(s.Dc);
    c.Font().SetName(u"Arial");
    c.Font().SetHeight(-11);
    TBitmap glyph(16, 16);
    glyph.SetTransparentColor(clFuchsia);
    TZRKButtonLayout layout;
    for (auto _ : state) {
        TRect r{0, 0, 75, 25};
        DrawButtonFace(nullptr, c, false, r, TZRKUserButtonStyle::ubsWin40, TZRKButtonState::bsUp, 0,
                       clBtnFace, TZRKThemeMode::ttmNone);
        DrawButtonGlyphText(c, u"Button", nullptr, DT_SINGLELINE, {TZRKDrawTextStyle::dtEnabled}, true, false,
                            false, &layout, nullptr, &glyph, r);
        benchmark::DoNotOptimize(r);
    }
    c.SetHandle(nullptr);
}

} // namespace

// Each function is registered separately, and all runs share the one main below.
BENCHMARK(BM_LayoutGlyphText);
BENCHMARK(BM_FaceWin40Up)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceWin40OptionSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceWithGlyphAndCaption)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
