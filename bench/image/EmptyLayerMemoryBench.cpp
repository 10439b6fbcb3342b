// Heap taken by empty tiled layers: a document with many layers holds one
// tiled image per layer, most of which never run a row loop. The counter
// "bytes/image" is the heap growth per resized image, read from the C
// library's allocator statistics.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

#include "image/ImageTile.h"

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

template <class TTile>
void EmptyLayers(benchmark::State& state)
{
    const int side = int(state.range(0));
    constexpr int kLayers = 1024;
    double perImage = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<std::unique_ptr<TTile>> layers;
        layers.reserve(kLayers);
        for (int i = 0; i < kLayers; ++i) {
            layers.push_back(std::make_unique<TTile>());
            benchmark::DoNotOptimize(layers.back()->Resize(side, side));
        }
        perImage = double(HeapInUse() - before) / kLayers;
    }
    state.counters["bytes/image"] = perImage;
    state.counters["MB/1024"] = perImage * kLayers / 1e6;
}

// 16 x 16 tiles (2048 pixels square), the size of a printed comic page at screen resolution.
BENCHMARK_TEMPLATE(EmptyLayers, reru::CImageTile32)->Arg(2048)->Arg(16)->Iterations(3);
BENCHMARK_TEMPLATE(EmptyLayers, reru::CImageTile64)->Arg(2048)->Iterations(3);
BENCHMARK_TEMPLATE(EmptyLayers, reru::CImageTile8)->Arg(2048)->Iterations(3);

} // namespace
