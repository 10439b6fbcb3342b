#include "foundation/OneBitRows.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The uniform test runs on every tile after an edit to decide whether the
// tile can drop its pixels; a 128 x 128 tile is the common case.
void BM_Image8IsUniformTile(benchmark::State& state)
{
    reru::CImage8 tile(128, 128);
    tile.Fill(200);
    for (auto _ : state) {
        uint8_t v = 0;
        benchmark::DoNotOptimize(tile.IsUniform(v));
    }
    state.SetBytesProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_Image8IsUniformTile);

void BM_Image32IsUniformTile(benchmark::State& state)
{
    reru::CImage32 tile(128, 128);
    tile.Fill(0xFF808080u);
    for (auto _ : state) {
        uint32_t v = 0;
        benchmark::DoNotOptimize(tile.IsUniform(v));
    }
    state.SetBytesProcessed(state.iterations() * 128 * 128 * 4);
}
BENCHMARK(BM_Image32IsUniformTile);

void BM_Image1FillAndUniformTile(benchmark::State& state)
{
    reru::CImage1 tile;
    tile.Resize(128, 128);
    for (auto _ : state) {
        tile.Fill(1);
        uint8_t v = 0;
        benchmark::DoNotOptimize(tile.IsUniform(v));
    }
}
BENCHMARK(BM_Image1FillAndUniformTile);

// One unaligned one-bit row blit of a full 4096-pixel canvas row.
void BM_BlitBitRowUnaligned(benchmark::State& state)
{
    std::vector<uint8_t> src(513, 0xA5), dst(513, 0);
    for (auto _ : state) {
        reru::BlitBitRow(src.data(), 3, 4096, dst.data(), 6, reru::BitOpOr);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_BlitBitRowUnaligned);

} // namespace
