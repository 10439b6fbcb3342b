/*
 * Times a gradient drawn over a tiled layer and a star polygon filled into a window image. Targets
 * and geometry are set up once, outside the timed loops, and the target is not reset between
 * passes, so each pass after the first draws over the previous result.
 */
#include "image/GradientDraw.h"
#include "image/ImageViewWin32.h"
#include "image/PolygonFill.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/MultiThread.h"

namespace {

using Draw = reru::CDrawGradMapThread<reru::CImageTile32, reru::CImageTile8>;

// A 2048 x 2048 layer covered by a gradient; arg 0 serial or threaded,
// arg 1 plain or anti-aliased.
void BM_GradientDraw(benchmark::State& state)
{
    reru::CImageTile32 img;
    img.Resize(2048, 2048);
    reru::CGradMap<reru::TBpp32> ramp;
    ramp.SetTwoColors(0xFF000000, 0xFFFFFFFF);
    reru::TGradDrawInfo info;
    info.Set(300, 400, 1700, 1500, 0, 2);
    info.antiAlias = static_cast<uint8_t>(state.range(1));
    // The thread switch outlives this function, so its old value is put back after the loop;
    // otherwise later benchmarks would run under this one's setting.
    const bool saved = reru::IsMultiThread();
    reru::SetMultiThread(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Draw::Draw(img, nullptr, reru::NRECT(0, 0, 2048, 2048), 0, 0, info, ramp, nullptr));
    reru::SetMultiThread(saved);
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(BM_GradientDraw)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// A 64-point star filling most of a 1024 x 1024 window image; arg 0 is the
// sub-line count (0 plain, else 4 x quality).
void BM_FillPolygonWin32(benchmark::State& state)
{
    reru::CImageViewWin32 view(1024, 1024);
    view.Fill(0);
    std::vector<reru::CVector2<double>> pts;
    for (int i = 0; i < 64; ++i) {
        // Radii alternate 500 and 200, giving 32 tips; around centre 512 the star spans 12 to 1012
        // and stays inside the image.
        const double r = (i % 2) ? 200 : 500;
        const double a = i * 2 * M_PI / 64;
        pts.push_back({512 + r * std::cos(a), 512 + r * std::sin(a)});
    }
    for (auto _ : state) {
        // Built anew each pass, so nothing the fill may write into it carries over. An argument of
        // 16 gives quality 4, 4 gives quality 1, and 0 turns multi-sampling off.
        reru::CFillPolygonInfo info;
        info.multiSample = state.range(0) ? 1 : 0;
        info.SetQuality(static_cast<int>(state.range(0)) / 4);
        benchmark::DoNotOptimize(reru::FillPolygonWin32(view, pts, 0xFF2040C0, 200, info));
    }
}
BENCHMARK(BM_FillPolygonWin32)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
