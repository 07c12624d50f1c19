// SPDX-License-Identifier: MIT
// A keystroke on the edit core: the character is inserted in the middle of the text and
// the change batch is flushed to the host, then a Backspace takes it out again so the text
// keeps its length.  Each iteration is two keystrokes, each one undo step.
#include "edits/ZRKEditCore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace zrk;

// Takes what a control would be told and keeps it from being optimised away.
struct SinkHost : IZRKEditCoreHost {
    long flushes = 0;
    void FlushDisplay(TZRKEditChanges changes) override { flushes += long(changes.Mask() & 1) + 1; }
};

void BM_Keystroke(benchmark::State& state) {
    SinkHost host;
    TZRKEditCore e(&host);
    String text;
    for (int i = 0; i < state.range(0); ++i) text += char16_t(i % 7 == 6 ? u' ' : u'a' + i % 26);
    e.SetText(text);
    const int middle = e.Length() / 2;
    long n = 0;
    for (auto _ : state) {
        e.SetCurrentChar(middle);
        e.TypeText(u"x");
        e.SetSelStart(middle);
        e.SetSelLength(1);
        e.ClearSelection();
        // The history would grow without bound in a long run.
        if (++n % 4096 == 0) e.ClearUndo();
    }
    benchmark::DoNotOptimize(host.flushes);
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["s_per_keystroke"] = benchmark::Counter(
        double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Keystroke)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
