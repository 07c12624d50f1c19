// SPDX-License-Identifier: MIT
// Tab placement costs: the pure multi-line layout of 1,000 to 100,000 tabs (it should grow
// linearly), the control's layout with kept and with freshly measured captions, and a full
// repaint of a 391 x 327 tab control with 4 and with 15 tabs.
#include "pagecontrol/ZRKTabControl.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace zrk;

namespace {

void BM_PureMultiLineLayout(benchmark::State& state) {
    TZRKTabLayoutInput in;
    in.ClientWidth = 800;
    in.ClientHeight = 600;
    in.MultiLine = true;
    in.RaggedRight = false;
    in.TabHeight = 20;
    const int n = int(state.range(0));
    // Tab widths cycle from 40 to 129 through (i * 37) % 90; the second field is false for i = 7,
    // 57, 107 and so on, one page in fifty.
    for (int i = 0; i < n; ++i) in.Pages.push_back({40 + (i * 37) % 90, i % 50 != 7});
    // The active tab sits in the middle of the list.
    in.ActiveIndex = n / 2;
    std::size_t placed = 0;
    for (auto _ : state) {
        // A fresh layout is built from the same input on every iteration.
        TZRKTabLayout out = LayoutTabs(in);
        placed = out.Tabs.size();
        benchmark::DoNotOptimize(out.Tabs.data());
    }
    state.counters["tabs placed"] = double(placed);
    // With Complexity(oN) set below, the library fits the time against n across the three sizes.
    state.SetComplexityN(n);
}
BENCHMARK(BM_PureMultiLineLayout)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// A tab control with fixed answers to its virtual hooks: every tab enabled, captions read from the
// sheets, and no closing or tab-to-tab stepping, so only layout and painting do real work.
class TBenchTabs : public TZRKCustomTabControl {
public:
    using TZRKCustomTabControl::TZRKCustomTabControl;
    bool NextTab() override { return false; }
    bool PrevTab() override { return false; }
    int GetTabIndex() override { return IndexOfSheet(ActiveSheet()); }
    void SetTabIndex(int index) override { SelectPageIndex(index); }
    const TMetaClass& GetSheetClass() override { return TZRKCustomSheet::StaticClass(); }

protected:
    void CloseTab(int) override {}
    bool GetTabEnabled(int) override { return true; }
    String GetTabCaption(int index) override { return Sheet(index)->Caption(); }
    TColor GetTabColor(int) override { return clBtnFace; }
    int GetPageCount() override { return Count(); }
    TComponent* GetTabMenuComponent() override { return ActiveSheet(); }
    void PageChanging(TZRKCustomSheet*, bool&) override {}
};

struct TBenchForm {
    TManualClock Clock;
    THeadlessBackend Backend;
    std::unique_ptr<TZRKApplication> App;
    std::unique_ptr<TForm> Form;
    TBenchTabs* Tabs = nullptr;
    // Creates pages sheets captioned ZRKTabSheet1 onward, selects the first, then shows the form
    // and paints it fully before any timing.
    TBenchForm(int pages, bool multiLine) {
        SetClock(&Clock);
        SetBackend(&Backend);
        TZRKApplicationSetup setup;
        setup.CheckInstance = false;
        App = std::make_unique<TZRKApplication>(nullptr, setup);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(0, 0, 420, 360);
        Tabs = new TBenchTabs(Form.get());
        Tabs->SetThemeMode(TZRKThemeMode::ttmNone);
        Tabs->SetBoundsRect(Bounds(8, 8, 391, 327));
        Tabs->SetMultiLine(multiLine);
        Tabs->SetParent(Form.get());
        for (int i = 0; i < pages; ++i) {
            // Each sheet is owned by the form and is attached to the tab control through
            // SetSheetControl.
            auto* s = new TZRKCustomSheet(Form.get());
            const std::string c = "ZRKTabSheet" + std::to_string(i + 1);
            s->SetCaption(String(c.begin(), c.end()));
            s->SetSheetControl(Tabs);
        }
        Tabs->SetTabIndex(0);
        Form->Show();
        TPaintCycle::UpdateAll();
    }
    // Tears down in reverse order: the form and the application go before the theme services, then
    // the backend and clock are cleared so the next benchmark's form can install its own.
    ~TBenchForm() {
        Form.reset();
        App.reset();
        FreeThemeServices();
        SetBackend(nullptr);
        SetClock(nullptr);
    }
};

// The layout with the tab lengths kept from the last one (what a repaint costs).
void BM_ControlLayout(benchmark::State& state) {
    TBenchForm f(int(state.range(0)), true);
    for (auto _ : state) {
        f.Tabs->Invalidate();
        // TabLayout() is read after each invalidation while the measured lengths stay cached,
        // unlike in the next benchmark.
        benchmark::DoNotOptimize(f.Tabs->TabLayout().Tabs.data());
    }
    state.counters["rows"] = f.Tabs->RowCount() + 1;
}
BENCHMARK(BM_ControlLayout)->Arg(4)->Arg(15)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The layout with every caption measured again (what a font or style change costs).
void BM_ControlLayoutMeasuringAll(benchmark::State& state) {
    TBenchForm f(int(state.range(0)), true);
    for (auto _ : state) {
        f.Tabs->InvalidateTabLengths();
        f.Tabs->Invalidate();
        benchmark::DoNotOptimize(f.Tabs->TabLayout().Tabs.data());
    }
}
BENCHMARK(BM_ControlLayoutMeasuringAll)->Arg(4)->Arg(15)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ControlFullPaint(benchmark::State& state) {
    // Single-line tabs; each iteration repaints the whole form through the paint cycle.
    TBenchForm f(int(state.range(0)), false);
    for (auto _ : state) {
        f.Tabs->Invalidate();
        TPaintCycle::Update(f.Form.get());
    }
}
BENCHMARK(BM_ControlFullPaint)->Arg(4)->Arg(15)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
