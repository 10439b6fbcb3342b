#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brush/IriNuki.h"
#include "brush/Stroke.h"
#include "image/Random.h"
#include "platform/Clock.h"

namespace {

// A pen stroke as a 200 Hz tablet delivers it: a 20-second scribble of overlapping loops
// across a 2000-pixel canvas, the hand's tremor as a pixel of jitter, pressure swelling and
// fading, one sample every 5 ms.
std::vector<reru::TStrokePoint> PenStroke()
{
    reru::srand(7);
    std::vector<reru::TStrokePoint> samples;
    constexpr int kSamples = 4000;
    for (int i = 0; i < kSamples; ++i) {
        const double s = double(i) / kSamples;
        const double a = s * 24.0 * std::numbers::pi;
        reru::TStrokePoint p;
        p.x = 100.0 + 1800.0 * s + 60.0 * std::cos(a) + reru::RandRange(-0.5, 0.5);
        p.y = 1000.0 + 300.0 * std::sin(s * 3.0 * std::numbers::pi) + 60.0 * std::sin(a) + reru::RandRange(-0.5, 0.5);
        p.pressure = 0.2 + 0.8 * std::sin(s * std::numbers::pi);
        p.time = static_cast<uint32_t>(5 * i);
        samples.push_back(p);
    }
    return samples;
}

// Replays the stroke through the smoothing and thinning of pen input, with the clock following
// the samples' own times.
void BM_StrokeAddPoints(benchmark::State& state)
{
    const std::vector<reru::TStrokePoint> samples = PenStroke();
    uint32_t now = 0;
    const plat::TickSource saved = plat::InstallTickSource([&now] { return now; });
    reru::CStroke stroke;
    size_t kept = 0;
    for (auto _ : state) {
        stroke.Clear();
        stroke.SetAverageCount(static_cast<uint32_t>(state.range(0)));
        stroke.SetMinDistance(1.0);
        stroke.SetMinInterval(25);
        for (size_t i = 0; i < samples.size(); ++i) {
            reru::TStrokePoint p = samples[i];
            now = p.time;
            stroke.AddPoint(p, 1.0, i == 0 || i + 1 == samples.size(), false);
        }
        kept = stroke.GetPoints().size();
        benchmark::DoNotOptimize(kept);
    }
    plat::InstallTickSource(saved);
    state.counters["kept"] = double(kept);
    state.counters["samples/s"] =
        benchmark::Counter(double(samples.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StrokeAddPoints)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Walks the kept samples the way the dab walker does for a 10-pixel brush: small steps in t,
// scaled by the length of each segment.
void BM_StrokeWalk(benchmark::State& state)
{
    reru::CStroke stroke;
    stroke.SetSmooth(state.range(0) != 0);
    for (reru::TStrokePoint p : PenStroke())
        stroke.AddPoint(p, 1.0, true, false);
    const double end = stroke.GetPointCount() - 1;
    size_t positions = 0;
    for (auto _ : state) {
        positions = 0;
        double t = 0.0;
        while (t < end) {
            const int i = static_cast<int>(t);
            double x, y, p, len;
            stroke.Interpolate(i, t - i, x, y, p, len);
            benchmark::DoNotOptimize(x + y + p);
            t += 0.2 * 5.0 / std::max(len, 0.1);
            ++positions;
        }
    }
    state.counters["positions/s"] =
        benchmark::Counter(double(positions), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StrokeWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StrokeTaper(benchmark::State& state)
{
    reru::CStroke stroke;
    for (reru::TStrokePoint p : PenStroke())
        stroke.AddPoint(p, 1.0, true, false);
    const reru::TIriNuki taper;
    for (auto _ : state) {
        stroke.ApplyIriNuki(taper);
        benchmark::DoNotOptimize(stroke.PointAt(10).pressure);
    }
}
BENCHMARK(BM_StrokeTaper)->Unit(benchmark::kMicrosecond);

} // namespace
