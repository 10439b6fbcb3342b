// Gaussian blur of a whole painted layer of 4299 x 8100 pixels (34.8
// megapixels), every tile holding pixels, on one thread and on the parallel
// worker runner. Radius 10 runs three box rounds, radius 8 the true Gaussian
// with 49 taps, radius 300 the box rounds at a width where the running sums
// still cost the same per pixel.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/filters/engine/FreshCopyRun.h"
#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/GaussBlur.h"

namespace {

template <class TTile, class TSource, class TBlur>
void Blur(benchmark::State& state, TSource source, TBlur blur)
{
    const double radius = double(state.range(0));
    const bool threaded = state.range(1) != 0;
    reru::bench::RunFilterOnCopy<TTile>(state, source, threaded, [&](const reru::CFilterInfo& info, TTile& img) {
        return blur(info, img, radius);
    });
}

using reru::bench::PaintedLayer32;
using reru::bench::PaintedLayer8;

void Gauss32(benchmark::State& state) { Blur<reru::CImageTile32>(state, PaintedLayer32, reru::FilterGauss32); }
void Gauss8(benchmark::State& state) { Blur<reru::CImageTile8>(state, PaintedLayer8, reru::FilterGauss8); }

} // namespace

// Arguments: radius, threaded (1) or one thread (0).
BENCHMARK(Gauss32)->ArgsProduct({{10, 8, 300}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Gauss8)->ArgsProduct({{10, 8, 300}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
