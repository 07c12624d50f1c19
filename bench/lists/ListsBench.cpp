// SPDX-License-Identifier: MIT
// The check list box with 10,000 items: filling, one full paint, CheckAll and a Value
// write (which must not paint item by item), and the heap bytes an item costs with and
// without its state record.  Paint passes are reported as counters.
#include "lists/ZRKCustomCheckListBox.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/core/StringList.h"
#include "services/ZRKApplication.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<long long> GAllocated{0}; // live heap bytes (allocator block sizes)
} // namespace

// Keeps the live heap size, so that what an item holds can be read off.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    GAllocated += (long long)malloc_usable_size(p);
    return p;
}
namespace {
void Release(void* p) noexcept {
    if (p) GAllocated -= (long long)malloc_usable_size(p);
    std::free(p);
}
} // namespace
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}

using namespace zrk;

namespace {

constexpr int ItemCount = 10000;

std::vector<String> ItemTexts() {
    std::vector<String> texts;
    for (int i = 0; i < ItemCount; ++i) {
        std::string s = "Option number " + std::to_string(i);
        texts.emplace_back(s.begin(), s.end());
    }
    return texts;
}

// A shown form with a check list box in the headless backend.
struct TScene {
    TManualClock Clock;
    THeadlessBackend Backend;
    std::unique_ptr<TZRKApplication> App;
    std::unique_ptr<TForm> Form;
    TZRKCheckListBox* List = nullptr;
    TScene() {
        SetClock(&Clock);
        SetBackend(&Backend);
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        App = std::make_unique<TZRKApplication>(nullptr, setup);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(0, 0, 320, 480);
        List = new TZRKCheckListBox(Form.get());
        List->SetBounds(8, 8, 300, 460);
        List->SetParent(Form.get());
        Form->Show();
        Application().ProcessMessages();
    }
    ~TScene() {
        Form.reset();
        App.reset();
        SetBackend(nullptr);
        SetClock(nullptr);
    }
    void Fill(const std::vector<String>& texts) {
        TStrings& items = List->Items();
        items.BeginUpdate();
        for (const String& s : texts) items.Add(s);
        items.EndUpdate();
    }
};

void BM_Fill(benchmark::State& state) {
    TScene scene;
    auto texts = ItemTexts();
    for (auto _ : state) {
        scene.List->Clear();
        scene.Fill(texts);
    }
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_FullPaint(benchmark::State& state) {
    TScene scene;
    scene.Fill(ItemTexts());
    scene.List->CheckAll(false);
    scene.List->SetTopIndex(ItemCount / 2);
    TPaintCycle::UpdateAll();
    for (auto _ : state) {
        scene.List->Invalidate();
        TPaintCycle::Update(scene.Form.get());
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

// op 0: CheckAll(false) then CheckAll(true); op 1: Value := all bits, then 0.
void BM_BulkStates(benchmark::State& state) {
    TScene scene;
    scene.Fill(ItemTexts());
    TPaintCycle::UpdateAll();
    int passes = TPaintCycle::PassCount();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        if (state.range(0) == 0)
            scene.List->CheckAll(!on);
        else
            scene.List->SetValue(on ? -1 : 0);
    }
    state.counters["paint passes"] = double(TPaintCycle::PassCount() - passes);
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_BulkStates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Checked written item by item: only the visible items repaint at once.
void BM_CheckedOneByOne(benchmark::State& state) {
    TScene scene;
    scene.Fill(ItemTexts());
    TPaintCycle::UpdateAll();
    int passes = TPaintCycle::PassCount();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        for (int i = 0; i < ItemCount; ++i) scene.List->SetChecked(i, on);
    }
    state.counters["paint passes per sweep"] =
        double(TPaintCycle::PassCount() - passes) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * ItemCount);
}
BENCHMARK(BM_CheckedOneByOne)->Unit(benchmark::kMillisecond);

void BM_BytesPerItem(benchmark::State& state) {
    TScene scene;
    auto texts = ItemTexts();
    double plain = 0, withRecord = 0;
    for (auto _ : state) {
        // A new list each time: a cleared one keeps its item storage.
        delete scene.List;
        scene.List = new TZRKCheckListBox(scene.Form.get());
        scene.List->SetParent(scene.Form.get());
        long long before = GAllocated;
        scene.Fill(texts);
        long long filled = GAllocated;
        scene.List->CheckAll(false);
        long long checked = GAllocated;
        plain = double(filled - before) / ItemCount;
        withRecord = double(checked - before) / ItemCount;
    }
    state.counters["bytes per item"] = plain;
    state.counters["bytes per item with state"] = withRecord;
}
BENCHMARK(BM_BytesPerItem)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
