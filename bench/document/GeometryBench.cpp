// Layer scaling and whole-document turns on 4096 x 4096 pictures: a painted
// 32-bit layer stretched by 0.5 and 1.5 with smoothing, on worker threads and
// in one loop, and a quarter turn of a ten-layer document. Scaling reports
// megapixels of source per second; the threaded scaling must give the bytes
// of the serial one, which the set-up checks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"

namespace {

constexpr int kSide = 4096;

// Overlapping rectangles of colour with soft noise inside, leaving some
// tiles empty, as a painted page does.
void Paint(reru::CMangaLayer& layer, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < 300; ++i) {
        // Only the corner is sure to lie on the canvas: x = 4000 with w = 600 reaches 4600, so
        // FillRect and SetPixel are also handed coordinates beyond the right and bottom edges.
        const int x = int(rng() % kSide), y = int(rng() % kSide);
        const int w = 64 + int(rng() % 600), h = 64 + int(rng() % 600);
        // The OR keeps the top byte, the alpha of a 32-bit pixel, at 64 or more. The 8-bit case
        // takes the low byte, which it leaves alone.
        const uint32_t c = rng() | 0x40000000u;
        switch (layer.Type()) {
        case reru::CMangaLayer::k32bpp:
            layer.GetTile32().FillRect(x, y, w, h, c);
            for (int k = 0; k < 2000; ++k)
                layer.GetTile32().SetPixel(x + int(rng() % uint32_t(w)), y + int(rng() % uint32_t(h)), rng());
            break;
        case reru::CMangaLayer::k8bpp:
            layer.GetTile8().FillRect(x, y, w, h, uint8_t(c));
            break;
        default:
            layer.GetTile1().FillRect(x, y, w, h, 1);
            break;
        }
    }
}

// Layer kinds cycle through 32, 8 and 1 bit, so ten layers make four, three and three. A single
// layer is 32-bit, which BM_StretchLayer relies on when it uses GetTile32. The layers are given
// the address of engine, so a Document must not be copied or moved.
struct Document {
    explicit Document(int layers)
    {
        engine.Reset(kSide, kSide);
        for (int i = 0; i < layers; ++i) {
            int index = 0;
            reru::CMangaLayer* layer = engine.GetLayers().Add(index);
            layer->SetEngine(&engine);
            layer->SetSize(kSide, kSide);
            // The type has to be set before Paint, which picks the plane to fill by it.
            layer->SetType(i % 3 == 0 ? reru::CMangaLayer::k32bpp
                                      : i % 3 == 1 ? reru::CMangaLayer::k8bpp : reru::CMangaLayer::k1bpp);
            layer->SetId(i + 1);
            Paint(*layer, uint32_t(11 + i));
        }
        if (layers > 0)
            engine.GetLayers().SetActive(0);
    }
    reru::CMangaEngine engine{nullptr, nullptr};
};

bool SamePixels(const reru::CImageTile32& a, const reru::CImageTile32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

void BM_StretchLayer(benchmark::State& state)
{
    // Benchmark arguments are integers, so the factor comes in tenths: 5 means 0.5 and 15 means
    // 1.5.
    const double factor = double(state.range(0)) / 10.0;
    const bool threads = state.range(1) != 0;
    const bool saved = reru::IsMultiThread();
    Document doc(1);
    reru::CMangaLayer& layer = *doc.engine.GetLayer(0);
    reru::CImageTile32 original;
    // Stretch works in place, so the source is kept here to start every run from the same pixels.
    original.Copy(layer.GetTile32());

    // The two ways must agree before either is timed.
    reru::CImageTile32 serial;
    reru::SetMultiThread(false);
    layer.Stretch(factor, factor, true, nullptr);
    serial.Copy(layer.GetTile32());
    reru::SetMultiThread(true);
    // The first Stretch left the layer at its scaled size, so size, pixels and offset are all put
    // back before the threaded run.
    layer.ResizePlanes(kSide, kSide);
    layer.GetTile32().Copy(original);
    layer.SetOffset(0, 0);
    layer.Stretch(factor, factor, true, nullptr);
    // An error set before the loop makes it run no iterations, yet control still reaches the line
    // that restores the thread setting.
    if (!SamePixels(serial, layer.GetTile32()))
        state.SkipWithError("threaded scaling differs from the serial one");

    reru::SetMultiThread(threads);
    for (auto _ : state) {
        state.PauseTiming();
        layer.ResizePlanes(kSide, kSide);
        layer.GetTile32().Copy(original);
        layer.SetOffset(0, 0);
        state.ResumeTiming();
        layer.Stretch(factor, factor, true, nullptr);
    }
    reru::SetMultiThread(saved);
    // Source pixels are counted, about 16.8 MP per iteration at either factor, so the rates for
    // 0.5 and 1.5 share one base.
    state.counters["MP/s"] =
        benchmark::Counter(double(kSide) * kSide / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string("x") + std::to_string(factor).substr(0, 3) + (threads ? ", threads" : ", serial"));
}
// Wall time is used because the main thread's CPU time would miss the work done on the worker
// threads.
BENCHMARK(BM_StretchLayer)
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({15, 1})
    ->Args({15, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RotateCanvasRight(benchmark::State& state)
{
    Document doc(10);
    // The canvas is square, so a quarter turn keeps its size and each iteration can turn the
    // result of the last without a reset.
    for (auto _ : state)
        doc.engine.RotateCanvas(0, nullptr);
    // The 10 is the layer count passed to Document above and must change with it; a pixel counts
    // the same at any bit depth.
    state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide * 10 / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
    state.SetLabel("ten layers: 32-, 8- and 1-bit");
}
BENCHMARK(BM_RotateCanvasRight)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
