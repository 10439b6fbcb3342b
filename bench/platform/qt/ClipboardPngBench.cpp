// The PNG file other programs get of a copied 32-bit layer of a 6094 x 8598 page (B5 at 600 dpi
// with bleed), made the old way (the bitmap as a Qt image through Qt's PNG writer at zlib's
// level 1, on the calling thread) and the new way (StripedPngOfDib: filtered and deflated in
// strips on the given number of threads, at the same level). Two pages: colour and line art on
// transparency, as a drawn layer mostly is, and a painting that covers the page. The counters give
// the file's size in MB. Pin it with taskset and write the load beside the figures:
//
//   taskset -c 0-7 build/bench/platform/qt/bench_platform_qt --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/qt/ClipboardPictures.h"
#include "platform/qt/StripedPng.h"

namespace {

constexpr int kWidth = 6094;
constexpr int kHeight = 8598;

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The packed bitmap a copy of a 32-bit layer puts on the clipboard: blue, green, red, straight
// alpha, bottom row first. `painted`: a painting over the whole page (smooth colour, a grain of
// noise); else ink lines and coloured shapes with soft edges on a transparent page.
std::vector<std::uint8_t> Page(bool painted) {
  std::vector<std::uint8_t> dib(40 + std::size_t(kWidth) * kHeight * 4, 0);
  Put32(dib, 0, 40);
  Put32(dib, 4, kWidth);
  Put32(dib, 8, kHeight);
  dib[12] = 1;
  dib[14] = 32;
  std::mt19937 rng(11);
  std::uint8_t* pixels = dib.data() + 40;
  const auto at = [&](int x, int y) { return pixels + (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 4; };
  if (painted) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p = at(x, y);
        const int grain = int(rng() % 7) - 3;
        p[0] = std::uint8_t(std::clamp(int(128 + 100 * std::sin(x * 0.002 + y * 0.001)) + grain, 0, 255));
        p[1] = std::uint8_t(std::clamp(int(128 + 90 * std::cos(y * 0.0015)) + grain, 0, 255));
        p[2] = std::uint8_t(std::clamp(int(x * 255 / kWidth) + grain, 0, 255));
        p[3] = 255;
      }
    return dib;
  }
  // Soft discs of colour and strokes of black ink, a few thousand of them.
  for (int shape = 0; shape < 3000; ++shape) {
    const int cx = int(rng() % kWidth), cy = int(rng() % kHeight);
    const bool ink = shape % 3 != 0;
    const int r = ink ? 3 + int(rng() % 5) : 20 + int(rng() % 200);
    const std::uint32_t colour = ink ? 0 : rng() & 0xFFFFFF;
    const int length = ink ? 40 + int(rng() % 400) : 1;
    const double angle = double(rng() % 628) / 100;
    for (int step = 0; step < length; step += std::max(1, r / 2)) {
      const int px = cx + int(step * std::cos(angle)), py = cy + int(step * std::sin(angle));
      for (int y = std::max(0, py - r); y < std::min(kHeight, py + r + 1); ++y)
        for (int x = std::max(0, px - r); x < std::min(kWidth, px + r + 1); ++x) {
          const double d = std::hypot(x - px, y - py);
          if (d > r) continue;
          const int a = int(255 * std::min(1.0, r - d));
          std::uint8_t* p = at(x, y);
          if (a <= p[3]) continue;
          p[0] = std::uint8_t(colour);
          p[1] = std::uint8_t(colour >> 8);
          p[2] = std::uint8_t(colour >> 16);
          p[3] = std::uint8_t(a);
        }
    }
  }
  return dib;
}

const std::vector<std::uint8_t>& ThePage(bool painted) {
  static const std::vector<std::uint8_t> drawn = Page(false);
  static const std::vector<std::uint8_t> painting = Page(true);
  return painted ? painting : drawn;
}

// Args: the page (0 drawn, 1 painted).
void BM_OldQtWriter(benchmark::State& state) {
  const std::vector<std::uint8_t>& dib = ThePage(state.range(0) != 0);
  const QByteArray bytes(reinterpret_cast<const char*>(dib.data()), qsizetype(dib.size()));
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray png = plat::PngOfImage(plat::ImageOfDib(bytes, false));
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["MB"] = double(size) / 1e6;
}

// Args: the page, the threads.
void BM_StripedPng(benchmark::State& state) {
  const std::vector<std::uint8_t>& dib = ThePage(state.range(0) != 0);
  plat::StripedPngOptions options;
  options.threads = int(state.range(1));
  std::size_t size = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = plat::StripedPngOfDib(dib.data(), dib.size(), false, options);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["MB"] = double(size) / 1e6;
}

BENCHMARK(BM_OldQtWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_StripedPng)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
