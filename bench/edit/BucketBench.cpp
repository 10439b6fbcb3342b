// The bucket fill and the magic wand on a 4096 x 4096 line-art document:
// 2-pixel black lines forming cells of 64 pixels, about a third of the walls
// with an opening of 1 to 6 pixels, drawn on a 32-bit or an 8-bit layer.
// Each click is at the centre of the middle cell, tolerance 1, on the merged
// picture or on the layer, gap closing off, 2 and 8. Also the scanline fills
// alone with the longest seed list they made, and the merged picture's
// barrier on one thread and on the workers (equal bytes, checked).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/BucketFill.h"
#include "edit/FloodFill.h"
#include "edit/SelectAuto.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "tests/edit/EditTestSupport.h"
#include "view/MangaView.h"

namespace {

using namespace reru;

constexpr int kSide = 4096;
constexpr int kCell = 64;
constexpr int kSeed = kSide / 2 + kCell / 2;

// Walls along x = k x 64 (and y), two pixels thick. Each wall segment of
// one cell gets an opening of 1 .. 6 pixels when a fixed hash of its place
// says so (a little over half of them), so without gap closing the centre
// cell leaks across most of the page, with a gap width of 2 only through the
// openings of 5 and 6 pixels, and with 8 not at all.
template <class TTile, class P>
void DrawLineArt(TTile& t, P ink)
{
    for (int k = 0; k < kSide; k += kCell) {
        t.FillRect(k, 0, 2, kSide, ink);
        t.FillRect(0, k, kSide, 2, ink);
    }
    for (int i = 0; i < kSide / kCell; ++i)
        for (int j = 0; j < kSide / kCell; ++j)
            for (int vertical = 0; vertical < 2; ++vertical) {
                const uint32_t h = uint32_t(i * 7919 + j * 104729 + vertical * 15485863) * 2654435761u;
                if ((h >> 24) % 100 >= 55)
                    continue;
                const int width = 1 + int((h >> 8) % 6);
                const int at = 8 + int((h >> 12) % (kCell - 16));
                if (vertical)
                    t.FillRect(i * kCell, j * kCell + at, 2, width, P(0));
                else
                    t.FillRect(i * kCell + at, j * kCell, width, 2, P(0));
            }
}

struct Document : et::EditFixture {
    explicit Document(int kind) : et::EditFixture(kSide, kSide)
    {
        layer = AddLayer(kind);
        if (kind == CMangaLayer::k32bpp)
            DrawLineArt(layer->GetTile32(), 0xFF000000u);
        else
            DrawLineArt(layer->GetTile8(), uint8_t(255));
        control.bucketTolerance = 1;
        control.wandTolerance = 1;
        control.bucketProtect = 0;
        control.wandRef = 0;
    }

    CMangaLayer* layer = nullptr;
};

Document& Doc(int kind)
{
    static std::unique_ptr<Document> docs[2];
    std::unique_ptr<Document>& d = docs[kind == CMangaLayer::k32bpp ? 0 : 1];
    if (!d)
        d = std::make_unique<Document>(kind);
    return *d;
}

int KindOf(int64_t bits) { return bits == 32 ? CMangaLayer::k32bpp : CMangaLayer::k8bpp; }

std::string Label(const char* what, int64_t reference, int64_t bits, int64_t gap)
{
    return std::string(what) + (reference ? " layer " : " merged ") + std::to_string(bits) + "-bit gap " +
           std::to_string(gap);
}

// Args: reference (0 merged, 1 layer), layer bits, gap width.
void BM_Bucket(benchmark::State& state)
{
    Document& d = Doc(KindOf(state.range(1)));
    d.control.bucketType = int(state.range(0));
    d.control.bucketLeak = int(state.range(2));
    uint32_t colour = 0xFFFF0000;
    for (auto _ : state) {
        // Alternate colours so that every click paints.
        BucketFill(&d.input, kSeed, kSeed, colour, nullptr);
        colour ^= 0x00FFFF00;
    }
    state.SetLabel(Label("bucket", state.range(0), state.range(1), state.range(2)));
}

void BM_Wand(benchmark::State& state)
{
    Document& d = Doc(KindOf(state.range(1)));
    d.control.wandType = int(state.range(0));
    d.control.wandLeak = int(state.range(2));
    for (auto _ : state)
        SelectAuto(&d.input, kSeed, kSeed, 0, 0, nullptr);
    int selected = 0;
    const CImageTile8& mask = d.engine.GetSelects().ActiveItem()->GetImage();
    const NRECT b = mask.ContentBounds();
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x)
            selected += mask.GetPixel(x, y) != 0;
    state.counters["region"] = selected;
    state.SetLabel(Label("wand", state.range(0), state.range(1), state.range(2)));
}

// The scanline fill alone: the longest seed list and the region's size.
void BM_ScanlineFill(benchmark::State& state)
{
    Document& d = Doc(KindOf(state.range(1)));
    CImageTile8 mask;
    mask.Resize(kSide, kSide);
    TFloodFillStats stats;
    for (auto _ : state) {
        mask.Clear();
        if (state.range(0) == 0)
            FloodFillMerged(&d.engine, mask, kSeed, kSeed, 255, 1, false, nullptr, 0, &stats);
        else if (state.range(1) == 32)
            FloodFill32(d.layer->GetTile32(), mask, kSeed, kSeed, 255, 1, nullptr, &stats);
        else
            FloodFill8(d.layer->GetTile8(), mask, kSeed, kSeed, 255, 1, nullptr, &stats);
    }
    const NRECT b = mask.ContentBounds();
    state.counters["seeds"] = double(stats.seeds);
    state.counters["bounds_px"] = double(int64_t(b.width) * b.height);
    state.SetLabel(Label("scanline fill", state.range(0), state.range(1), 0));
}

// The merged picture's barrier over the whole canvas, one thread or the
// workers; the bytes of both are compared once.
void BM_MergedBarrier(benchmark::State& state)
{
    Document& d = Doc(KindOf(state.range(1)));
    const bool threaded = state.range(0) != 0;
    const bool previous = IsMultiThread();
    const uint32_t key = d.engine.PickRenderedRaw(kSeed, kSeed);
    static bool compared[2] = {false, false};
    bool& done = compared[state.range(1) == 32 ? 0 : 1];
    if (!done) {
        CImageTile8 serial, parallel;
        serial.Resize(kSide, kSide);
        parallel.Resize(kSide, kSide);
        SetMultiThread(false);
        MakeMergedBarrier(d.engine, serial, nullptr, key, 1, nullptr);
        SetMultiThread(true);
        MakeMergedBarrier(d.engine, parallel, nullptr, key, 1, nullptr);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (serial.GetPixel(x, y) != parallel.GetPixel(x, y)) {
                    state.SkipWithError("threaded barrier differs from the serial one");
                    SetMultiThread(previous);
                    return;
                }
        done = true;
    }
    SetMultiThread(threaded);
    CImageTile8 barrier;
    barrier.Resize(kSide, kSide);
    for (auto _ : state) {
        barrier.Clear();
        MakeMergedBarrier(d.engine, barrier, nullptr, key, 1, nullptr);
    }
    SetMultiThread(previous);
    state.SetLabel(std::string("barrier ") + std::to_string(state.range(1)) + "-bit" +
                   (threaded ? " threaded" : " single thread"));
}

#define CLICK_ARGS                                                                                                   \
    ArgsProduct({{0, 1}, {32, 8}, {0, 2, 8}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)

BENCHMARK(BM_Bucket)->CLICK_ARGS;
BENCHMARK(BM_Wand)->CLICK_ARGS;
BENCHMARK(BM_ScanlineFill)
    ->ArgsProduct({{0, 1}, {32, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_MergedBarrier)
    ->ArgsProduct({{0, 1}, {32, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
