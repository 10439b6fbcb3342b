// The display transform runs over every picture the view shows while colour
// management is on, and the onion skin rebuilds two frame masks at every
// change of the current layer: both sit on paths a user waits for.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "document/MangaEngine.h"
#include "tests/document/IccTestProfiles.h"

namespace {

reru::CImage32 ViewPicture()
{
    reru::CImage32 image(1920, 1080);
    std::mt19937 rng(3);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, rng() | 0xFF000000u);
    return image;
}

void BM_DisplayTransform(benchmark::State& state)
{
    const bool proof = state.range(0) != 0;
    reru::CMangaEngineCMS cms;
    const auto rgb = dt::SrgbProfile(), display = dt::DisplayProfile(), cmyk = dt::CmykProfile();
    cms.SetRgbProfile(rgb.data(), rgb.size());
    cms.SetMonitorProfile(display.data(), display.size());
    cms.SetCmykProfile(cmyk.data(), cmyk.size());
    cms.SetEnabled(true);
    cms.SetCmykView(proof);
    cms.RebuildTransforms();
    const reru::CImage32 source = ViewPicture();
    reru::CImage32 image(source);
    for (auto _ : state) {
        state.PauseTiming();
        image.Copy(source);
        state.ResumeTiming();
        cms.TransformImage(image);
    }
    state.counters["MP/s"] =
        benchmark::Counter(double(image.Width()) * image.Height() / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(proof ? "soft proof" : "display");
}
BENCHMARK(BM_DisplayTransform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Three frames of 4096 x 4096 32-bit layers painted all over; the middle one
// current, so both neighbours are rendered.
void BM_OnionSkinNeighbours(benchmark::State& state)
{
    constexpr int kSide = 4096;
    reru::CMangaEngine engine(nullptr, nullptr);
    engine.Reset(kSide, kSide);
    std::mt19937 rng(5);
    for (int id = 1; id <= 3; ++id) {
        int index = 0;
        reru::CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(kSide, kSide);
        layer->SetId(id);
        if (id != 2)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    layer->GetTile32().SetPixel(x, y, rng());
    }
    engine.GetAnimation()->SetEnabled(true);
    for (auto _ : state)
        engine.GetAnimation()->UpdateNeighbours(1);
    state.counters["MP/s"] =
        benchmark::Counter(2.0 * kSide * kSide / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OnionSkinNeighbours)->Unit(benchmark::kMillisecond);

} // namespace
