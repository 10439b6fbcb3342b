// Motion, radial and lens blur and the unsharp mask on a whole painted layer
// of 34.8 megapixels (PaintedLayer.h), on one thread and on the parallel
// worker runner. compare-peers.sh times general graphics tools on a picture
// of the same size for the closing figures.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>

#include "bench/filters/engine/FreshCopyRun.h"
#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/LensBlur.h"
#include "filters/engine/MotionBlur.h"
#include "filters/engine/RadialBlur.h"
#include "filters/engine/UnsharpMask.h"
#include "foundation/MultiThread.h"

namespace {

using reru::bench::kPaintedHeight;
using reru::bench::kPaintedWidth;

using reru::bench::RunFilterOnCopy;

// Arguments: strength, angle in degrees, threaded.
void Motion32(benchmark::State& state)
{
    const double strength = double(state.range(0)), angle = double(state.range(1)) * std::numbers::pi / 180;
    RunFilterOnCopy<reru::CImageTile32>(state, reru::bench::PaintedLayer32, state.range(2) != 0,
                                  [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
                                      return reru::FilterMotion32(info, img, strength, angle);
                                  });
}

void Motion8(benchmark::State& state)
{
    const double strength = double(state.range(0)), angle = double(state.range(1)) * std::numbers::pi / 180;
    RunFilterOnCopy<reru::CImageTile8>(state, reru::bench::PaintedLayer8, state.range(2) != 0,
                                 [&](const reru::CFilterInfo& info, reru::CImageTile8& img) {
                                     return reru::FilterMotion8(info, img, strength, angle);
                                 });
}

// Arguments: strength, threaded; the centre of the image.
void Radial32(benchmark::State& state)
{
    const double strength = double(state.range(0));
    RunFilterOnCopy<reru::CImageTile32>(state, reru::bench::PaintedLayer32, state.range(1) != 0,
                                  [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
                                      return reru::FilterRadial32(info, img, strength, kPaintedWidth / 2,
                                                                  kPaintedHeight / 2);
                                  });
}

// Arguments: radius, exponent, threaded; the whole blur as the apply runs it:
// reading the layer in place, in slices of 100 ms until done, the output
// then taking the layer's place.
void Lens32(benchmark::State& state)
{
    const int radius = int(state.range(0));
    const double exponent = double(state.range(1));
    const bool threaded = state.range(2) != 0;
    RunFilterOnCopy<reru::CImageTile32>(state, reru::bench::PaintedLayer32, threaded,
                                  [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
                                      reru::CLensBlur blur;
                                      blur.Start(info, img, radius, exponent,
                                                 reru::TLensSource::kReadInPlace);
                                      while (!blur.IsDone() && !blur.IsCancelled()) {
                                          if (threaded)
                                              blur.StepThreaded(100);
                                          else
                                              blur.Step(100);
                                      }
                                      img.Swap(blur.GetOutput());
                                      return img.Width();
                                  });
}

// Arguments: radius, amount, threaded.
void Unsharp32(benchmark::State& state)
{
    const double radius = double(state.range(0));
    const int amount = int(state.range(1));
    RunFilterOnCopy<reru::CImageTile32>(state, reru::bench::PaintedLayer32, state.range(2) != 0,
                                  [&](const reru::CFilterInfo& info, reru::CImageTile32& img) {
                                      return reru::FilterUnsharp32(info, img, radius, amount);
                                  });
}

} // namespace

BENCHMARK(Motion32)->ArgsProduct({{20}, {0, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Motion8)->ArgsProduct({{20}, {0}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Radial32)->ArgsProduct({{25}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Lens32)->ArgsProduct({{10, 30}, {2, 4}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Unsharp32)->ArgsProduct({{10}, {100}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
