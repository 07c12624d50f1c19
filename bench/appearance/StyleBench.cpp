// SPDX-License-Identifier: MIT
// ApplyStyle of a 30-line style with cascading ("(Default)" plus the class style), per object:
// a component with a property of each kind, a button of the class library, and a bevel.
#include "StyleTestClasses.h"

#include "appearance/ZRKStyleManager.h"
#include "platform/core/Stream.h"
#include "platform/core/Unicode.h"

#include <benchmark/benchmark.h>

using namespace zrk;
using namespace zrk::test;

namespace {

// Thirty style lines in two sections: five in "(Default)" and twenty-five in "[Look]". Each line
// has the form Name:Type=Value. Color and Hint appear in both sections.
const char* const kStyle =
    "[(Default)]\n"
    "Color:TColor=clBtnFace\nHint:string=default\nShowHint:Boolean=1\n"
    "Font.Color:TColor=clWindowText\nFlag:Boolean=0\n"
    "[Look]\n"
    "Caption:TCaption=Look\nColor:TColor=clSilver\nCount:Integer=30\nLevel:TProbeLevel=3\n"
    "Kind:TProbeKind=1\nOptions:TProbeOptions=[poWide]\nRatio:Double=1.25\n"
    "Note:string=note\nBevel.WidthOuter:TZRKBevelWidth=2\nFont.Name:TFontName=Sans\n"
    "Hint:string=look\nCursor:TCursor=-21\nHelpContext:THelpContext=12\nWidth:Integer=120\n"
    "Height:Integer=31\nTag:NativeInt=7\nTabStop:Boolean=0\n"
    "StyleInner:TZRKBevelStyle=2\nStyleOuter:TZRKBevelStyle=1\nWidthInner:TZRKBevelWidth=4\n"
    "BorderWidth:TZRKBorderWidth=3\nEdgeStyle:TZRKEdgeStyle=0\nLightColor:TColor=clWhite\n"
    "ShadowColor:TColor=clGray\nBorderSides:TZRKFrameSides=[fsTop,fsBottom]\n";

// The style text is loaded in the constructor, outside the timed loops, so each benchmark times
// only ApplyStyle.
struct Fixture {
    ProbeBrackets Brackets;
    TZRKStyleManager M{nullptr};
    Fixture() {
        TStringStream s(U(kStyle));
        // Rewinds the stream so that LoadFromStream starts at the "[(Default)]" header.
        s.SetPosition(0);
        M.LoadFromStream(s);
    }
};

// One target is built and then restyled on every iteration, so each pass after the first applies
// values the object already holds.
template <class T> void BM_ApplyStyle(benchmark::State& state) {
    Fixture f;
    T target(nullptr);
    for (auto _ : state) f.M.ApplyStyle(&target, u"Look", true);
}
BENCHMARK(BM_ApplyStyle<TProbe>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyStyle<TProbeButton>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyStyle<TZRKBevel>)->Unit(benchmark::kMicrosecond);

// The same target type and section as BM_ApplyStyle<TProbe>, but with the cascade flag false, so
// the two runs can be compared.
void BM_ApplyStyleNoCascade(benchmark::State& state) {
    Fixture f;
    TProbe target(nullptr);
    for (auto _ : state) f.M.ApplyStyle(&target, u"Look", false);
}
BENCHMARK(BM_ApplyStyleNoCascade)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();
