// Flattening the layer stack sits under export, printing, the merged cache
// and every colour pick: a full recomposite of a big page through the strip
// jobs, the few tiles a brush stroke dirties, and the plain two-layer case
// of a page-sized drawing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "document/MangaEngine.h"
#include "document/RasterFastThread.h"
#include "foundation/MultiThread.h"
#include "image/Image8.h"

namespace {

using reru::CMangaLayer;

// A cheap, well-mixed value per pixel and layer, so no two layers or tiles
// are alike and none compacts to a uniform tile.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// A painted area covering most of the canvas (a band of it left empty, as
// drawings leave margins), opaque in its middle and soft near its edges.
reru::CImage32 Painting(int width, int height, uint32_t seed)
{
    reru::CImage32 picture(width, height);
    picture.Fill(0);
    const int left = int(seed * 97 % 512), right = width - int(seed * 53 % 512);
    for (int y = int(seed * 31 % 384); y < height; ++y) {
        uint32_t* row = picture.GetLine(0, y);
        for (int x = left; x < right; ++x) {
            const uint32_t h = Hash(uint32_t(x), uint32_t(y), seed);
            const uint32_t alpha = (x - left < 64 || right - x < 64) ? (h >> 24) : 0xFF;
            row[x] = alpha << 24 | (h & 0x00FFFFFF);
        }
    }
    return picture;
}

void Coverage(reru::CImage8& picture, int width, int height, uint32_t seed)
{
    picture.Resize(width, height);
    picture.Fill(0);
    for (int y = height / 8; y < height - height / 8; ++y)
        for (int x = width / 8; x < width - width / 8; ++x)
            picture.SetPixel(x, y, uint8_t(Hash(uint32_t(x), uint32_t(y), seed) >> 24));
}

struct TLayer {
    int kind = CMangaLayer::k32bpp;
    int mode = 1;
    int parent = -1;
    bool clipping = false;
    bool masking = false;
    uint32_t colour = 0xFF000000;
    uint8_t alpha = 255;
};

std::unique_ptr<reru::CMangaEngine> MakeStack(int width, int height, std::initializer_list<TLayer> specs)
{
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    engine->Reset(width, height);
    uint32_t id = 1;
    for (const TLayer& s : specs) {
        int index = 0;
        CMangaLayer* layer = engine->GetLayers().Add(index);
        layer->SetEngine(engine.get());
        layer->SetSize(width, height);
        layer->SetType(s.kind);
        layer->SetId(int32_t(id));
        layer->SetParentId(s.parent);
        layer->SetMode(s.mode);
        layer->SetClipping(s.clipping);
        layer->SetMasking(s.masking);
        layer->SetColor(s.colour);
        layer->SetAlpha(s.alpha);
        if (s.kind == CMangaLayer::k32bpp)
            layer->GetTile32().CopyFromImage(Painting(width, height, id));
        else if (s.kind == CMangaLayer::k8bpp) {
            reru::CImage8 coverage;
            Coverage(coverage, width, height, id);
            layer->GetTile8().CopyFromImage(coverage);
        }
        ++id;
    }
    return engine;
}

constexpr int kSide = 4096;

// Ten layers: normal, multiply, screen, overlay, a coloured 8-bit layer, a
// clipping group (base, clipped layer, 8-bit mask) and a normal folder with
// one member.
reru::CMangaEngine& MixedStack()
{
    static const std::unique_ptr<reru::CMangaEngine> engine =
        MakeStack(kSide, kSide,
                  {
                      {.mode = 1},
                      {.mode = 2, .alpha = 200},
                      {.mode = 7},
                      {.mode = 6, .alpha = 160},
                      {.kind = CMangaLayer::k8bpp, .mode = 1, .colour = 0xFF2060C0},
                      {.mode = 1},
                      {.mode = 2, .clipping = true},
                      {.kind = CMangaLayer::k8bpp, .masking = true},
                      {.mode = 1, .parent = 10},
                      {.kind = CMangaLayer::kFolder, .mode = 1, .alpha = 220},
                  });
    return *engine;
}

bool SameBytes(const reru::CImageTile32& a, const reru::CImageTile32& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The threaded strips must give the serial bytes, or their speed means
// nothing.
bool ThreadedEqualsSerial(reru::CMangaEngine& engine, const reru::TRasterInfo& info)
{
    reru::CImageTile32 serial, threaded;
    serial.Resize(engine.GetWidth(), engine.GetHeight());
    threaded.Resize(engine.GetWidth(), engine.GetHeight());
    reru::SetMultiThread(false);
    reru::CRasterFastThread::Run(&serial, nullptr, &engine, info, nullptr);
    reru::SetMultiThread(true);
    reru::CRasterFastThread::Run(&threaded, nullptr, &engine, info, nullptr);
    return SameBytes(serial, threaded);
}

void FullRecomposite(benchmark::State& state, reru::CMangaEngine& engine)
{
    const bool threaded = state.range(0) != 0;
    const reru::TRasterInfo info;
    if (threaded && !ThreadedEqualsSerial(engine, info)) {
        state.SkipWithError("threaded strips differ from the serial render");
        return;
    }
    reru::CImageTile32 out;
    out.Resize(engine.GetWidth(), engine.GetHeight());
    reru::SetMultiThread(threaded);
    for (auto _ : state)
        reru::CRasterFastThread::Run(&out, nullptr, &engine, info, nullptr);
    reru::SetMultiThread(true);
    state.counters["MP/s"] = benchmark::Counter(double(engine.GetWidth()) * engine.GetHeight() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(threaded ? "threaded" : "serial");
}

void BM_MixedStackFull(benchmark::State& state) { FullRecomposite(state, MixedStack()); }
BENCHMARK(BM_MixedStackFull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 256 x 256 dirty rectangle off the tile grid, as a stroke leaves one:
// the nine tiles it touches, each through RenderTile.
void BM_MixedStackDirtyRect(benchmark::State& state)
{
    reru::CMangaEngine& engine = MixedStack();
    constexpr int kX = 1000, kY = 2000, kSize = 256, kTile = 128;
    reru::TRasterInfo info;
    info.background = 0;
    reru::CImage32 tile(kTile, kTile);
    int tiles = 0;
    for (auto _ : state) {
        tiles = 0;
        for (int row = kY / kTile; row <= (kY + kSize - 1) / kTile; ++row)
            for (int col = kX / kTile; col <= (kX + kSize - 1) / kTile; ++col) {
                engine.GetRaster()->RenderTile(tile, info, col, row);
                ++tiles;
            }
        benchmark::DoNotOptimize(tile.Pixels());
    }
    state.counters["tiles"] = tiles;
    state.counters["MP/s"] = benchmark::Counter(double(tiles) * kTile * kTile / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixedStackDirtyRect)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of 4960 x 7016 (34.8 MP): a painted layer multiplied over another.
void BM_TwoLayerMultiply(benchmark::State& state)
{
    static const std::unique_ptr<reru::CMangaEngine> engine = MakeStack(4960, 7016, {{.mode = 1}, {.mode = 2}});
    FullRecomposite(state, *engine);
}
BENCHMARK(BM_TwoLayerMultiply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
