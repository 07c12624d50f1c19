// SPDX-License-Identifier: MIT
// A keystroke on the edit core: the character is inserted in the middle of the text and
// the change batch is flushed to the host, then a Backspace takes it out again so the text
// keeps its length.  Each iteration is two keystrokes, each one undo step.
// Then the same on the edit control: the key goes through the input dispatcher, the batch is
// flushed (measuring, scrolling, caret) and the edit is painted into the form's back buffer.
#include "edits/ZRKCustomEdit.h"
#include "edits/ZRKEditCore.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/InputManager.h"
#include "platform/controls/PaintCycle.h"
#include "services/ZRKApplication.h"

#include <memory>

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

// One keystroke in the middle of the text, typed through the dispatcher, flushed and painted;
// every other one is a Backspace that takes the character out again.
void BM_EditKeystrokePainted(benchmark::State& state) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    TZRKApplicationSetup setup;
    setup.CheckInstance = false;
    auto app = std::make_unique<TZRKApplication>(nullptr, setup);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 400, 60);
    auto* edit = new TZRKCustomEdit(form.get());
    edit->SetThemeMode(TZRKThemeMode::ttmNone);
    edit->SetBounds(10, 10, 380, 24);
    edit->SetParent(form.get());
    String text;
    for (int i = 0; i < state.range(0); ++i) text += char16_t(i % 7 == 6 ? u' ' : u'a' + i % 26);
    edit->SetText(text);
    form->Show();
    edit->SetFocus();
    edit->SetCurrentChar(edit->GetLength() / 2);
    TPaintCycle::UpdateAll();
    auto& im = TInputManager::Get();
    long n = 0;
    for (auto _ : state) {
        if (++n % 2)
            im.Text(u"x");
        else
            PressKey(VK_BACK);
        TPaintCycle::Update(form.get());
        if (n % 4096 == 0) edit->ClearUndo();
    }
    if (edit->GetLength() != int(text.size()) && edit->GetLength() != int(text.size()) + 1)
        state.SkipWithError("the keystrokes did not edit");
    state.counters["s_per_keystroke"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    form.reset();
    app.reset();
    SetBackend(nullptr);
    SetClock(nullptr);
}
BENCHMARK(BM_EditKeystrokePainted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
