// SPDX-License-Identifier: MIT
// Text costs with warm caches: measuring and DrawText of a tab caption, extents per unit,
// and a cold font request for comparison.
#include "platform/text/TextFont.h"
#include "platform/text/TextLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace zrk;

namespace {

const String Caption = u"&Appearance settings"; // 20 characters

const TTextFont& UiFont(const char16_t* face = u"Tahoma") {
    TFontDesc d;
    d.FaceName = face;
    d.Height = -11;
    return TTextFont::Get(d);
}

struct TSurface {
    std::vector<Byte> Pixels = std::vector<Byte>(200 * 40 * 4, 0xFF);
    TBgraTarget Target() { return {Pixels.data(), 200, 40, 200 * 4}; }
};

void BM_DrawTextCaption(benchmark::State& state, const char16_t* face) {
    const TTextFont& f = UiFont(face);
    TSurface s;
    const TTextRect r{0, 0, 200, 40};
    for (auto _ : state) {
        TTextLayout l = LayoutText(f, Caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        DrawTextLayout(s.Target(), f, l, {});
        benchmark::DoNotOptimize(s.Pixels.data());
    }
}
BENCHMARK_CAPTURE(BM_DrawTextCaption, Tahoma, u"Tahoma");
BENCHMARK_CAPTURE(BM_DrawTextCaption, MSSansSerif, u"MS Sans Serif");
BENCHMARK_CAPTURE(BM_DrawTextCaption, SegoeUI, u"Segoe UI");

void BM_CalcRectCaption(benchmark::State& state) {
    const TTextFont& f = UiFont();
    const TTextRect r{0, 0, 200, 40};
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(f, Caption, r, DT_SINGLELINE | DT_CALCRECT).Rect);
}
BENCHMARK(BM_CalcRectCaption);

void BM_TextExtentCaption(benchmark::State& state) {
    const TTextFont& f = UiFont();
    for (auto _ : state) benchmark::DoNotOptimize(f.TextExtent(Caption));
}
BENCHMARK(BM_TextExtentCaption);

void BM_TextExtentsPerUnit(benchmark::State& state) {
    const TTextFont& f = UiFont();
    int ext[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.TextExtents(Caption, 1, ext));
        benchmark::DoNotOptimize(ext[19]);
    }
}
BENCHMARK(BM_TextExtentsPerUnit);

void BM_TextOutRotated(benchmark::State& state) {
    TFontDesc d;
    d.FaceName = u"Arial";
    d.Height = -11;
    d.Escapement = 900;
    const TTextFont& f = TTextFont::Get(d);
    std::vector<Byte> px(40 * 200 * 4, 0xFF);
    TBgraTarget t{px.data(), 40, 200, 40 * 4};
    TTextDrawParams p;
    p.X = 5;
    p.Y = 190;
    for (auto _ : state) benchmark::DoNotOptimize(f.Draw(t, Caption, p));
}
BENCHMARK(BM_TextOutRotated);

void BM_FontLookupWarm(benchmark::State& state) {
    TFontDesc d;
    d.FaceName = u"Tahoma";
    d.Height = -11;
    TTextFont::Get(d);
    for (auto _ : state) benchmark::DoNotOptimize(&TTextFont::Get(d));
}
BENCHMARK(BM_FontLookupWarm);

// A different string every time: shaping and measuring without the run cache's help.
void BM_TextExtentUncached(benchmark::State& state) {
    const TTextFont& f = UiFont();
    String s = Caption;
    unsigned n = 0;
    for (auto _ : state) {
        unsigned v = n++;
        for (int i = 0; i < 6; ++i, v /= 26) s[i] = static_cast<char16_t>(u'a' + v % 26);
        benchmark::DoNotOptimize(f.TextExtent(s));
    }
}
BENCHMARK(BM_TextExtentUncached);

} // namespace

BENCHMARK_MAIN();
