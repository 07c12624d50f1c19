// SPDX-License-Identifier: MIT
// A full repaint of an 800 x 600 form holding 40 nested filled panels, half of them
// transparent, each with a transparent windowed and a transparent windowless child: as 8
// stacks five deep, and as one chain forty deep.  Each pass checks that every panel painted
// and that no background bitmap was rebuilt (painting copies the kept bitmaps).
#include "bases/ZRKGraphicControl.h"
#include "bases/ZRKPanel.h"
#include "paint/ZRKFillObject.h"
#include "paint/ZRKGradient.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/graphics/Brush.h"
#include "services/ZRKApplication.h"
#include "themes/ZRKThemeServices.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zrk;

namespace {

// gPaints counts Paint calls and gBuilds counts PaintBack calls, across all panels. FullRepaint
// zeroes both after the first full update.
int gPaints = 0, gBuilds = 0;

// The level chooses the fill. Level 0 gets an elliptic gradient from navy to yellow. Odd levels
// are transparent. Other even levels get a brush fill: teal when the level is a multiple of 4,
// otherwise olive.
class TBenchPanel : public TZRKCustomPanelFill {
public:
    TBenchPanel(TComponent* owner, TWinControl* parent, TRect bounds, int level)
        : TZRKCustomPanelFill(owner) {
        SetThemeMode(TZRKThemeMode::ttmNone);
        SetBoundsRect(bounds);
        TZRKFillObject* fill = FillObject();
        if (level == 0) {
            fill->Gradient()->SetColor(clNavy);
            fill->Gradient()->SetEndColor(clYellow);
            fill->Gradient()->SetStyle(TZRKGradientStyle::gstElliptic);
            fill->SetStyle(TZRKFillStyle::sfGradient);
        } else if (level % 2 == 1) {
            SetTransparent(true);
        } else {
            fill->SetStyle(TZRKFillStyle::sfBrush);
            fill->Brush()->SetColor(level % 4 == 0 ? clTeal : clOlive);
        }
        SetParent(parent);
        // Both children are owned by the form but parented to this panel. They are freed with the
        // form rather than with the panel.
        auto* windowed = new TZRKCustomControl(owner);
        windowed->SetThemeMode(TZRKThemeMode::ttmNone);
        windowed->SetTransparent(true);
        windowed->SetBoundsRect(Bounds(3, 3, 30, 14));
        windowed->SetParent(this);
        auto* windowless = new TZRKGraphicControl(owner);
        // Places the windowless child 3 pixels from the right edge. On a 200-wide panel it starts
        // at x 167 and ends at 197, clear of the windowed child at 3 to 33.
        windowless->SetBoundsRect(Bounds(Width() - 33, 3, 30, 14));
        windowless->SetParent(this);
    }

protected:
    // Counts every paint, so FullRepaint can check that each panel painted once per pass.
    void Paint() override {
        ++gPaints;
        TZRKCustomPanelFill::Paint();
    }
    // Counts background builds. Any call during the timed loop makes FullRepaint report an error.
    void PaintBack(TBitmap& bmp) override {
        ++gBuilds;
        TZRKCustomPanelFill::PaintBack(bmp);
    }
};

// Panels five deep in 8 stacks of 200 x 300, or forty deep in one chain, each inset 7 pixels.
void BuildStacks(TForm* form) {
    // Lays the stacks out 4 across and 2 down. For example, s = 5 gives x = 200, y = 300.
    for (int s = 0; s < 8; ++s) {
        TWinControl* parent = form;
        TRect r = Bounds((s % 4) * 200, (s / 4) * 300, 200, 300);
        for (int level = 0; level < 5; ++level) {
            parent = new TBenchPanel(form, parent, r, level);
            // The next level sits 11 pixels in on the left, right and bottom and 19 pixels down
            // from the top. A 200 x 300 panel holds a 178 x 270 child at (11, 19).
            r = Rect(11, 19, parent->Width() - 11, parent->Height() - 11);
        }
    }
}

void BuildChain(TForm* form) {
    TWinControl* parent = form;
    TRect r = Bounds(0, 0, 800, 600);
    for (int level = 0; level < 40; ++level) {
        parent = new TBenchPanel(form, parent, r, level);
        // Each level is 14 pixels narrower and shorter than its parent. Level 39 is 800 - 14*39 =
        // 254 wide and 600 - 546 = 54 high.
        r = Rect(7, 7, parent->Width() - 7, parent->Height() - 7);
    }
}

// Installs the manual clock and the headless backend before the application and form exist. They
// are removed only after both are destroyed.
void FullRepaint(benchmark::State& state, void (*build)(TForm*)) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    TZRKApplicationSetup setup;
    setup.CheckInstance = false;
    auto app = std::make_unique<TZRKApplication>(nullptr, setup);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 800, 600);
    build(form.get());
    form->Show();
    // One untimed full update paints everything and builds the backgrounds first. The counters are
    // then zeroed, so the loop sees repaints only.
    TPaintCycle::UpdateAll();
    gPaints = gBuilds = 0;
    for (auto _ : state) {
        form->Invalidate();
        TPaintCycle::Update(form.get());
    }
    double passes = double(state.iterations());
    // Exactly 40 panel paints per iteration are required. A missed or doubled paint both fail this
    // check.
    if (gPaints != 40 * state.iterations()) state.SkipWithError("not every panel painted on each pass");
    if (gBuilds != 0) state.SkipWithError("a repaint rebuilt a background bitmap");
    // Guards the division when no iteration ran.
    state.counters["panel paints per pass"] = passes > 0 ? gPaints / passes : 0;
    // Tears down in order: form, then application, then theme services, then backend and clock.
    form.reset();
    app.reset();
    FreeThemeServices();
    SetBackend(nullptr);
    SetClock(nullptr);
}

void BM_FullRepaint40PanelsInStacks(benchmark::State& state) {
    FullRepaint(state, BuildStacks);
}
BENCHMARK(BM_FullRepaint40PanelsInStacks)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint40PanelsInOneChain(benchmark::State& state) {
    FullRepaint(state, BuildChain);
}
BENCHMARK(BM_FullRepaint40PanelsInOneChain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
