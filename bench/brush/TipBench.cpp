#include <benchmark/benchmark.h>

#include "BrushReplay.h"
#include "brush/StrokeMaterial.h"

namespace {

using brushbench::RoundTip;

// Preparing a tip when an image brush is chosen: copy, ink mask and both sets of levels.
void BM_TipSetImage(benchmark::State& state)
{
    const reru::CImage32 tip = RoundTip(static_cast<int>(state.range(0)));
    reru::CStrokeMaterial material;
    for (auto _ : state)
        benchmark::DoNotOptimize(material.SetImage(tip));
    state.counters["MP/s"] = benchmark::Counter(double(state.range(0)) * double(state.range(0)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TipSetImage)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
