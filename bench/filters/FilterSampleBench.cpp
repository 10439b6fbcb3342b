// What one redraw of a dialog's sample costs: the motion blur dialog redraws its 150 x 150
// sample at every move of a drag (without blur) and at every change of the strength (with
// blur); the noise dialog likewise with noise.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "filters/FilterSample.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/MotionBlur.h"
#include "filters/engine/Noise.h"
#include "image/Image32.h"

namespace {

// A 2000 x 2000 layer with a painted band across the sample's area.
reru::CImageTile32& Layer() {
  static reru::CImageTile32 layer;
  if (layer.Width() == 0) {
    layer.Resize(2000, 2000);
    for (int y = 900; y < 1100; ++y)
      for (int x = 0; x < 2000; ++x)
        layer.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFFFFFF));
  }
  return layer;
}

constexpr int kSample = 150;
constexpr int kPanX = -925;
constexpr int kPanY = -925;

void BM_SampleWithoutFilter(benchmark::State& state) {
  reru::CImage32 sample;
  sample.Resize(kSample, kSample);
  for (auto _ : state) {
    FillSampleChecker(sample);
    DrawTilesOnSample(sample, Layer(), kPanX, kPanY);
    DrawSampleFrame(sample);
    benchmark::DoNotOptimize(sample.GetPixel(75, 75));
  }
}
BENCHMARK(BM_SampleWithoutFilter);

void BM_SampleWithMotionBlur(benchmark::State& state) {
  reru::CImage32 sample;
  sample.Resize(kSample, kSample);
  reru::CFilterInfo info;
  info.rect = reru::NRECT(0, 0, kSample, kSample);
  for (auto _ : state) {
    FillSampleChecker(sample);
    reru::CImageTile32 cut;
    reru::CImageTile32 blurred;
    CutSample(Layer(), kPanX, kPanY, kSample, kSample, cut);
    blurred.Resize(kSample, kSample);
    reru::MotionBlurTiles32(info, cut, blurred, static_cast<double>(state.range(0)), 0.7);
    DrawTilesOnSample(sample, blurred, 0, 0);
    DrawSampleFrame(sample);
    benchmark::DoNotOptimize(sample.GetPixel(75, 75));
  }
}
BENCHMARK(BM_SampleWithMotionBlur)->Arg(4)->Arg(32)->Arg(128);

void BM_SampleWithNoise(benchmark::State& state) {
  reru::CImage32 sample;
  sample.Resize(kSample, kSample);
  reru::CFilterInfo info;
  info.rect = reru::NRECT(0, 0, kSample, kSample);
  reru::SetNoiseSeed(1234);
  for (auto _ : state) {
    FillSampleChecker(sample);
    reru::CImageTile32 cut;
    CutSample(Layer(), kPanX, kPanY, kSample, kSample, cut);
    reru::FilterNoise32(info, cut, 32, 0);
    DrawTilesOnSample(sample, cut, 0, 0);
    DrawSampleFrame(sample);
    benchmark::DoNotOptimize(sample.GetPixel(75, 75));
  }
}
BENCHMARK(BM_SampleWithNoise);

}  // namespace
