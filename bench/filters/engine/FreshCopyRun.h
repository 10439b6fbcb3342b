#pragma once

// Benchmark loops over a fresh copy of a whole layer per iteration: the copy
// is made outside the timing, and the worker runner is switched on or off for
// the run and back on afterwards.

#include <benchmark/benchmark.h>

#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/FilterInfo.h"
#include "foundation/MultiThread.h"

namespace reru::bench {

// Calls run(info, img) once per iteration on a fresh copy of source(), with
// info covering the whole painted layer; threaded (true) or one thread (false).
template <class TTile, class TSource, class TRun>
void RunOnFreshCopy(benchmark::State& state, TSource source, bool threaded, TRun run)
{
    reru::SetMultiThread(threaded);
    const TTile& src = source();
    TTile img;
    for (auto _ : state) {
        state.PauseTiming();
        img.Copy(src);
        reru::CFilterInfo info;
        info.rect = reru::NRECT(0, 0, kPaintedWidth, kPaintedHeight);
        state.ResumeTiming();
        run(info, img);
    }
    reru::SetMultiThread(true);
}

// Runs filter(info, img) on a fresh copy per iteration, keeping its result,
// and reports the layer's size in megapixels.
template <class TTile, class TSource, class TFilter>
void RunFilterOnCopy(benchmark::State& state, TSource source, bool threaded, TFilter filter)
{
    RunOnFreshCopy<TTile>(state, source, threaded, [&](const reru::CFilterInfo& info, TTile& img) {
        benchmark::DoNotOptimize(filter(info, img));
    });
    state.counters["MP"] = double(kPaintedWidth) * kPaintedHeight / 1e6;
}

} // namespace reru::bench
