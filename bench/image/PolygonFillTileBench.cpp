#include "image/PolygonFillTile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Points = std::vector<reru::CVector2<double>>;

// The window fill's star scaled to a 4096 x 4096 tiled image.
Points BigStar()
{
    Points pts;
    for (int i = 0; i < 64; ++i) {
        const double r = (i % 2) ? 800 : 2000;
        const double a = i * 2 * std::numbers::pi / 64;
        pts.push_back({2048 + r * std::cos(a), 2048 + r * std::sin(a)});
    }
    return pts;
}

// Arg: 0 whole pixels, 1 anti-aliased at quality 1, 4 at quality 4, 9 exact
// span ends without anti-aliasing.
reru::CFillPolygonInfo Options(int64_t arg)
{
    reru::CFillPolygonInfo info;
    info.multiSample = arg == 1 || arg == 4;
    info.exactEnds = arg == 9;
    info.SetQuality(arg == 4 ? 4 : 1);
    return info;
}

template <class TTile, class TValue, bool (*Fill)(TTile&, const Points&, TValue, uint8_t, reru::CFillPolygonInfo&)>
void BM_FillStar(benchmark::State& state, TValue value)
{
    TTile img;
    img.Resize(4096, 4096);
    const Points pts = BigStar();
    // Tiles are made by the first fill; the timing is of filling.
    reru::CFillPolygonInfo first = Options(state.range(0));
    Fill(img, pts, value, 200, first);
    for (auto _ : state) {
        reru::CFillPolygonInfo info = Options(state.range(0));
        benchmark::DoNotOptimize(Fill(img, pts, value, 200, info));
    }
}

void BM_FillPolygonTile32(benchmark::State& state)
{
    BM_FillStar<reru::CImageTile32, uint32_t, reru::FillPolygonTile32>(state, 0xFF2040C0);
}
void BM_FillPolygonTile8(benchmark::State& state)
{
    BM_FillStar<reru::CImageTile8, uint8_t, reru::FillPolygonTile8>(state, 255);
}
void BM_FillPolygonTile1(benchmark::State& state)
{
    BM_FillStar<reru::CImageTile1, uint8_t, reru::FillPolygonTile1>(state, 1);
}
BENCHMARK(BM_FillPolygonTile32)->Arg(0)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPolygonTile8)->Arg(0)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPolygonTile1)->Arg(0)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

// The concentration-line load: 134 wedges, thick (half-width 8.25) at the
// image's edge and pointed towards the centre, anti-aliased with exact ends
// at quality 4 into a 1000 x 1000 coverage image, drawn afresh each time.
void BM_ConcentrationWedges(benchmark::State& state)
{
    constexpr int kWedges = 134;
    std::vector<Points> wedges;
    for (int i = 0; i < kWedges; ++i) {
        const double a = i * 2 * std::numbers::pi / kWedges;
        const double c = std::cos(a), s = std::sin(a);
        const double outer = 720, inner = 180 + 60 * (i % 5);
        const double px = 500 + outer * c, py = 500 + outer * s;
        wedges.push_back({{px - 8.25 * s, py + 8.25 * c}, {px + 8.25 * s, py - 8.25 * c},
                          {500 + inner * c, 500 + inner * s}});
    }
    for (auto _ : state) {
        state.PauseTiming();
        reru::CImageTile8 img;
        img.Resize(1000, 1000);
        state.ResumeTiming();
        for (const Points& w : wedges) {
            reru::CFillPolygonInfo info;
            info.multiSample = 1;
            info.exactEnds = 1;
            info.SetQuality(4);
            benchmark::DoNotOptimize(reru::FillPolygonTile8(img, w, 255, 255, info));
        }
    }
    state.SetItemsProcessed(state.iterations() * kWedges);
}
BENCHMARK(BM_ConcentrationWedges)->Unit(benchmark::kMillisecond);

} // namespace
