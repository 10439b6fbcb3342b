/*
 * Times four pieces of curve and shape code: outlining a stroke of varying pressure, flattening a
 * closed spline, building a Catmull-Rom path and generating an ellipse. The first three take the
 * same synthetic wave, built before the timed loop, and count input points as items, so their
 * rates at 100 and 1000 points can be compared directly.
 */
#include "image/BezierBrush.h"
#include "image/Shape.h"
#include "image/Spline.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using reru::NPOINT;

// A wavy pen stroke of n points across a 2000-pixel canvas.
std::vector<NPOINT> Stroke(int n)
{
    std::vector<NPOINT> pts;
    // The x step shrinks with n while the sine advances by index: 100 points lie 20 pixels apart
    // and cover under one wave (5 radians), 1000 lie 2 pixels apart and cover about eight (50
    // radians). The two sizes therefore differ in shape as well as density.
    for (int i = 0; i < n; ++i)
        pts.emplace_back(i * 2000.0 / n, 500 + 200 * std::sin(i * 0.05));
    return pts;
}

void BM_StrokeOutline(benchmark::State& state)
{
    const auto pts = Stroke(static_cast<int>(state.range(0)));
    reru::CBezierBrush brush;
    std::vector<bool> corners;
    brush.SetSplineCorners(pts, 1, corners);
    brush.SetClipRect(reru::NRECT(0, 0, 2000, 2000));
    std::vector<double> pressures(pts.size());
    // One pressure per stroke point, swinging between 0 and 1.
    for (size_t i = 0; i < pressures.size(); ++i)
        pressures[i] = 0.5 + 0.5 * std::sin(i * 0.1);
    std::vector<NPOINT> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(brush.MakeOutline(out, 8, 0.2, pressures));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StrokeOutline)->Arg(100)->Arg(1000);

void BM_ClosedSplineFlatten(benchmark::State& state)
{
    const auto pts = Stroke(static_cast<int>(state.range(0)));
    reru::CBezierPath path;
    path.SetClosedSpline(pts, 0.5);
    path.SetMode(1);
    std::vector<NPOINT> poly;
    for (auto _ : state) {
        // Emptied each pass so that results cannot pile up; clear() keeps the vector's capacity
        // for the next pass.
        poly.clear();
        path.ToPolyline(poly);
        benchmark::DoNotOptimize(poly.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClosedSplineFlatten)->Arg(100)->Arg(1000);

void BM_CatmullRomPath(benchmark::State& state)
{
    const auto pts = Stroke(static_cast<int>(state.range(0)));
    std::vector<NPOINT> out;
    for (auto _ : state) {
        reru::CatmullRomPath(pts, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatmullRomPath)->Arg(100)->Arg(1000);

void BM_Ellipse(benchmark::State& state)
{
    reru::CShape shape;
    for (auto _ : state) {
        shape.SetEllipse(500, 500, 2000, 1000, 0.3);
        benchmark::DoNotOptimize(shape.GetPoints().data());
    }
}
BENCHMARK(BM_Ellipse);

} // namespace
