// SPDX-License-Identifier: MIT
// Loading and writing forms: components per second for a 1,000-component form, and the
// time of a form the size of the demo's (about 60 components).
#include "TestClasses.h"

#include "platform/classes/FormStream.h"
#include "platform/classes/ValueStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace zrk;
using namespace zrk::test;

namespace {

// Builds a text form with count controls. Every tenth control has a two-item Items collection.
// Every control except the first names the previous one as its Buddy. For count 60 that gives 6
// collections and 59 Buddy references to resolve.
std::string MakeForm(int count) {
    std::string s = "object Form1: TTestForm\n";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        s += "  object Control" + n + ": TTestControl\n";
        s += "    Color = clRed\n    Align = alTop\n    Caption = 'Control " + n + "'\n";
        s += "    Anchors = [akLeft, akRight]\n    MultiLine = True\n    Font.Size = 10\n";
        s += "    Font.Name = 'Arial'\n    Font.Style = [fsBold]\n";
        if (i % 10 == 0)
            s += "    Items = <\n      item\n        Caption = 'A'\n      end\n      item\n        Width = "
                 "80\n      end>\n";
        if (i > 0) s += "    Buddy = Control" + std::to_string(i - 1) + "\n";
        s += "    OnClick = ButtonClick\n  end\n";
    }
    s += "end\n";
    return s;
}

// The text is converted to binary once, before timing. Each iteration reads the whole form and
// frees it through the unique_ptr.
void Load(benchmark::State& state, bool binary) {
    RegisterTestClasses();
    int count = static_cast<int>(state.range(0));
    std::string text = MakeForm(count);
    std::string data = binary ? FormTextToBinary(text) : text;
    for (auto _ : state) {
        std::unique_ptr<TComponent> root(ReadForm(data));
        benchmark::DoNotOptimize(root.get());
        // Emptied each pass so the log does not grow over a long run.
        LoadedLog.clear();
    }
    // Counts the child components only; the root form is not included.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["components/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
}

// The component tree is read once from text. Each iteration writes the same tree, in binary or
// text.
void Write(benchmark::State& state, bool binary) {
    RegisterTestClasses();
    int count = static_cast<int>(state.range(0));
    std::unique_ptr<TComponent> root(ReadForm(MakeForm(count)));
    for (auto _ : state) {
        std::string out = binary ? WriteFormBinary(root.get()) : WriteFormText(root.get());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["components/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
}

void BM_LoadText(benchmark::State& s) {
    Load(s, false);
}
void BM_LoadBinary(benchmark::State& s) {
    Load(s, true);
}
void BM_WriteText(benchmark::State& s) {
    Write(s, false);
}
void BM_WriteBinary(benchmark::State& s) {
    Write(s, true);
}

// Loading is timed at both the demo size and 1,000 components. Writing is timed at 1,000 only.
BENCHMARK(BM_LoadText)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadBinary)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteText)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBinary)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
