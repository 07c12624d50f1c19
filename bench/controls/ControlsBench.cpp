// SPDX-License-Identifier: MIT
// Full repaint of a showcase-like form, the time from an injected click to the frame that
// shows its effect in the headless backend, and drawing and measuring outside paint.
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/Clock.h"
#include "platform/controls/ControlCanvas.h"
#include "platform/controls/ControlText.h"
#include "platform/controls/Form.h"
#include "platform/controls/PaintCycle.h"
#include "platform/controls/WindowDC.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace zrk;

namespace {

struct TCounter : TObject {
    TLabel* label = nullptr;
    int n = 0;
    void Click(TObject*) { label->SetCaption(u"Clicks: " + String(1, char16_t(u'0' + (++n % 10)))); }
};

std::unique_ptr<TForm> MakeShowcase(TCounter& counter, TButton*& button) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 360, 200);
    for (int i = 0; i < 4; ++i) {
        auto* l = new TLabel(form.get());
        l->SetCaption(u"Class library showcase label");
        l->SetBounds(16, 16 + 20 * i, 200, 13);
        l->SetParent(form.get());
        if (i == 1) counter.label = l;
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = new TButton(form.get());
        b->SetCaption(i == 0 ? u"&Count" : i == 1 ? u"&Hello" : u"Close");
        b->SetBounds(16 + 88 * i, 110, 80, 25);
        b->SetParent(form.get());
        if (i == 0) {
            button = b;
            b->OnClick = TNotifyEvent(&counter, &TCounter::Click);
        }
    }
    return form;
}

void BM_FullRepaint(benchmark::State& state) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    TCounter counter;
    TButton* button = nullptr;
    auto form = MakeShowcase(counter, button);
    form->Show();
    TPaintCycle::UpdateAll();
    for (auto _ : state) {
        form->Invalidate();
        TPaintCycle::Update(form.get());
    }
    form.reset();
    SetBackend(nullptr);
    SetClock(nullptr);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ClickToPresentedFrame(benchmark::State& state) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    TCounter counter;
    TButton* button = nullptr;
    auto form = MakeShowcase(counter, button);
    form->Show();
    Application().ProcessMessages();
    TPoint p = button->ClientToScreen({10, 10});
    for (auto _ : state) {
        int before = backend.PresentCount();
        clock.Advance(1000); // no double clicks
        backend.MouseButton(TMouseButton::mbLeft, true, p);
        backend.MouseButton(TMouseButton::mbLeft, false, p);
        Application().ProcessMessages();
        if (backend.PresentCount() == before) state.SkipWithError("no frame presented");
    }
    form.reset();
    SetBackend(nullptr);
    SetClock(nullptr);
}
BENCHMARK(BM_ClickToPresentedFrame)->Unit(benchmark::kMicrosecond);

// A border redrawn at once outside paint (as on mouse leave) on a control of a 640 x 480
// form: window DC, frame, release (which finds the changed pixels) and presentation.
void BM_BorderOutsidePaint(benchmark::State& state) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 640, 480);
    auto* box = new TButton(form.get());
    box->SetBounds(40, 40, 120, 24);
    box->SetParent(form.get());
    form->Show();
    Application().ProcessMessages();
    int passes = TPaintCycle::PassCount();
    bool flip = false;
    for (auto _ : state) {
        HDC dc = GetWindowDC(box->Handle());
        HBRUSH b = CreateSolidBrush((flip = !flip) ? 0x00FF00 : 0xFF0000);
        FrameRect(dc, Rect(0, 0, box->Width(), box->Height()), b);
        DeleteObject(b);
        ReleaseDC(box->Handle(), dc);
        TPaintCycle::PresentPending();
    }
    if (TPaintCycle::PassCount() != passes) state.SkipWithError("a paint pass ran");
    form.reset();
    SetBackend(nullptr);
    SetClock(nullptr);
}
BENCHMARK(BM_BorderOutsidePaint)->Unit(benchmark::kMicrosecond);

// Measuring through a 640 x 480 form's canvas outside paint, the DC taken and given back
// each time (the worst case: the loop frees canvas DCs whenever it goes idle).
void BM_FormCanvasMeasureOutsidePaint(benchmark::State& state) {
    TManualClock clock;
    SetClock(&clock);
    THeadlessBackend backend;
    SetBackend(&backend);
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    Application().ProcessMessages();
    for (auto _ : state) {
        benchmark::DoNotOptimize(form->Canvas().TextWidth(u"Measure this caption"));
        TControlCanvas::FreeDeviceContexts();
    }
    form.reset();
    SetBackend(nullptr);
    SetClock(nullptr);
}
BENCHMARK(BM_FormCanvasMeasureOutsidePaint)->Unit(benchmark::kMicrosecond);

} // namespace

// Measuring a caption in a control's font: the font lookup by value plus the layout.  Two
// fonts alternate so the lookup cannot simply reuse the last answer.
void BM_MeasureInControlFont(benchmark::State& state) {
    TFont a, b;
    b.SetName(u"Arial");
    b.SetSize(12);
    b.SetStyle(TFontStyles{TFontStyle::fsBold});
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(MeasureControlText(flip ? a : b, u"&Measure this caption", DT_SINGLELINE));
    }
}
BENCHMARK(BM_MeasureInControlFont)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
