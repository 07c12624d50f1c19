// SPDX-License-Identifier: MIT
// What a control pays per paint for asking its face controller: the state kind from its
// flags, then the font, bevel and colour of that state's setting objects.  The controller
// has a state object for every kind, each with three setting objects.
#include "appearance/ZRKFaceController.h"
#include "bases/ZRKCustomControl.h"
#include "paint/ZRKBevel.h"

#include <benchmark/benchmark.h>

using namespace zrk;

namespace {

void BM_FaceQueries(benchmark::State& state) {
    TZRKFaceController fc(nullptr);
    for (int k = 0; k < ZRKStateKindCount; ++k) {
        TZRKCFCStateObject* s = fc.States()->Add();
        s->setKind(TZRKStateKind(k));
        for (auto kind : {TZRKCFCSettingObjectKind::cfcFont, TZRKCFCSettingObjectKind::cfcBevel,
                          TZRKCFCSettingObjectKind::cfcColor})
            s->Add(fc.Settings()->Items(fc.AddSettingObject(kind)), false);
    }
    TZRKCustomControl control(nullptr);
    control.SetFaceController(&fc);
    for (auto _ : state) {
        benchmark::DoNotOptimize(control.EffectiveFont());
        benchmark::DoNotOptimize(control.EffectiveBevel());
        benchmark::DoNotOptimize(control.EffectiveBackColor());
    }
    control.SetFaceController(nullptr);
}
BENCHMARK(BM_FaceQueries)->Unit(benchmark::kNanosecond);

} // namespace
