// Warps of a 2048 x 2048 32-bit source into a layer: the perspective mapper
// (64 x 64 projective cells, 4096 polygons) and a 5 x 5 mesh at 40 sub-cells
// (25,600 polygons), nearest and bicubic, drawn serially and in row bands on
// the worker threads (equal bytes, checked once before timing).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "image/TexMapPolygon.h"
#include "image/WarpMappers.h"

namespace {

using namespace reru;

constexpr int kSide = 2048;

// A width of zero marks the image as not yet made, so the pixels are filled once. The pattern
// repeats every 256 pixels and varies in both directions: pixel (300, 5) becomes 0xFF2C0529, from
// 300 & 255 = 44, 5, and (300 ^ 5) & 255 = 41.
const CImageTile32& Source()
{
    static CImageTile32 source;
    if (source.Width() == 0) {
        source.Resize(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                source.SetPixel(x, y, 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
                                          uint32_t((x ^ y) & 0xFF));
    }
    return source;
}

// Each corner pairs a target point with a source point, going round the quad from the source's top
// left. The mapper is fitted to the source before Map, and the polygons it hands to the callback
// are collected so that drawing can be timed without the mapping.
std::vector<CTexMapPolygon> Perspective()
{
    CTexMapPolygon quad;
    quad.Add(300, 200, 0, 0);
    quad.Add(2300, 100, kSide, 0);
    quad.Add(2500, 2400, kSide, kSide);
    quad.Add(100, 2200, 0, kSide);
    CPerspectiveMapper mapper;
    mapper.FitToSource(Source());
    std::vector<CTexMapPolygon> out;
    mapper.Map(quad, [&](const CTexMapPolygon& p) { out.push_back(p); });
    return out;
}

// The 5 x 5 points bound 4 x 4 cells, and 40 x 40 sub-cells in each give the 25,600 polygons. Odd
// rows move 60 to the right and odd columns 40 down, which bends the mesh: i = 1, j = 1 lands at
// (772, 702) and takes source point (512, 512).
std::vector<CTexMapPolygon> Mesh()
{
    TTexMapGrid grid(5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            grid[size_t(i)].push_back(TTexMapVertex{200 + 512.0 * j + (i % 2) * 60, 150 + 512.0 * i + (j % 2) * 40,
                                                    512.0 * j, 512.0 * i});
    CMeshMapper mapper;
    mapper.SetCells(40);
    std::vector<CTexMapPolygon> out;
    mapper.Map(grid, [&](const CTexMapPolygon& p) { out.push_back(p); });
    return out;
}

// The target is cleared first so that nothing from the previous draw remains; that clearing is
// part of the timed work. The global threading switch is restored before returning.
void Draw(CImageTile32& target, const std::vector<CTexMapPolygon>& polygons, int sampling, bool threaded)
{
    CTexMapInfo info;
    info.sampling = sampling;
    const bool previous = IsMultiThread();
    SetMultiThread(threaded);
    target.Clear();
    TexMapPolygons(target, Source(), polygons, info);
    SetMultiThread(previous);
}

// Draws the same polygons serially and threaded and ends the process at the first differing pixel,
// so no timing is reported for unequal results. A side of 2700 holds both shapes, whose points
// reach at most 2500 across and 2400 down.
void CheckEqualBytes(const std::vector<CTexMapPolygon>& polygons, int sampling)
{
    CImageTile32 a, b;
    a.Resize(2700, 2700);
    b.Resize(2700, 2700);
    Draw(a, polygons, sampling, false);
    Draw(b, polygons, sampling, true);
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                std::abort();
}

void BM_Warp(benchmark::State& state)
{
    const bool mesh = state.range(0) != 0;
    const int sampling = int(state.range(1));
    const bool threaded = state.range(2) != 0;
    const std::vector<CTexMapPolygon> polygons = mesh ? Mesh() : Perspective();
    // Static, so the serial and threaded runs of one shape and sampling share a single check. The
    // second index is the sampling value itself, 0 or 2, so a value above 2 needs a larger array.
    // The first check also builds the source image, keeping that out of the timed loop.
    static bool checked[2][3] = {};
    if (!checked[mesh][sampling]) {
        CheckEqualBytes(polygons, sampling);
        checked[mesh][sampling] = true;
    }
    CImageTile32 target;
    target.Resize(2700, 2700);
    for (auto _ : state)
        Draw(target, polygons, sampling, threaded);
    state.SetLabel(std::string(mesh ? "mesh 5x5 " : "perspective ") + std::to_string(polygons.size()) +
                   " polygons, " + (sampling ? "bicubic" : "nearest") + (threaded ? ", threaded" : ", serial"));
}
BENCHMARK(BM_Warp)
    ->ArgsProduct({{0, 1}, {0, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
