// GEGL's motion, zoom and lens blurs and its unsharp mask on the painted
// 34.8-megapixel picture of our blur benchmarks (bench/filters/engine/
// PaintedLayer.h), held in a GEGL buffer of 8-bit RGBA; each run builds
// the graph, processes it into a buffer of the same format and drops it.
// Arguments: the filter's own, then threads (0: one, 1: all processors).
// GEGL filters in floating point and its kernels differ from ours; the
// figures are yardsticks, not like-for-like. LensBeside sets our lens blur
// and GEGL's side by side, taking turns on the same picture.

#include <benchmark/benchmark.h>

#include <gegl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/filters/engine/PaintedLayer.h"
#include "filters/engine/LensBlur.h"
#include "foundation/MultiThread.h"

namespace {

using reru::bench::kPaintedHeight;
using reru::bench::kPaintedWidth;

const Babl* Rgba8() { return babl_format("R'G'B'A u8"); }

GeglBuffer* Painted()
{
    static GeglBuffer* buffer = [] {
        gegl_init(nullptr, nullptr);
        std::vector<uint8_t> bytes(size_t(kPaintedWidth) * kPaintedHeight * 4);
        for (int y = 0; y < kPaintedHeight; ++y)
            for (int x = 0; x < kPaintedWidth; ++x) {
                const uint32_t p = reru::bench::PaintedPixel(x, y);
                uint8_t* q = &bytes[(size_t(y) * kPaintedWidth + x) * 4];
                q[0] = uint8_t(p >> 16);
                q[1] = uint8_t(p >> 8);
                q[2] = uint8_t(p);
                q[3] = uint8_t(p >> 24);
            }
        const GeglRectangle extent = {0, 0, kPaintedWidth, kPaintedHeight};
        GeglBuffer* b = gegl_buffer_new(&extent, Rgba8());
        gegl_buffer_set(b, &extent, 0, Rgba8(), bytes.data(), GEGL_AUTO_ROWSTRIDE);
        return b;
    }();
    return buffer;
}

// addFilter(graph) makes the filter node.
template <class TAdd>
void RunGraph(benchmark::State& state, bool threaded, TAdd addFilter)
{
    GeglBuffer* input = Painted();
    g_object_set(gegl_config(), "threads", threaded ? int(std::thread::hardware_concurrency()) : 1, nullptr);
    for (auto _ : state) {
        GeglNode* graph = gegl_node_new();
        GeglNode* source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
        GeglNode* filter = addFilter(graph);
        GeglBuffer* output = nullptr;
        GeglNode* sink = gegl_node_new_child(graph, "operation", "gegl:buffer-sink", "buffer", &output, "format",
                                             Rgba8(), nullptr);
        gegl_node_link_many(source, filter, sink, nullptr);
        gegl_node_process(sink);
        benchmark::DoNotOptimize(output);
        if (output)
            g_object_unref(output);
        g_object_unref(graph);
    }
    state.counters["MP"] = double(kPaintedWidth) * kPaintedHeight / 1e6;
}

// Arguments: length in pixels, angle in degrees, threaded.
void GeglMotion(benchmark::State& state)
{
    const double length = double(state.range(0)), angle = double(state.range(1));
    RunGraph(state, state.range(2) != 0, [&](GeglNode* graph) {
        return gegl_node_new_child(graph, "operation", "gegl:motion-blur-linear", "length", length, "angle", angle,
                                   nullptr);
    });
}

// Arguments: factor in ten-thousandths, threaded; the centre of the picture.
void GeglZoom(benchmark::State& state)
{
    const double factor = double(state.range(0)) / 10000;
    RunGraph(state, state.range(1) != 0, [&](GeglNode* graph) {
        return gegl_node_new_child(graph, "operation", "gegl:motion-blur-zoom", "center-x", 0.5, "center-y", 0.5,
                                   "factor", factor, nullptr);
    });
}

// Arguments: radius, threaded.
void GeglLens(benchmark::State& state)
{
    const double radius = double(state.range(0));
    RunGraph(state, state.range(1) != 0, [&](GeglNode* graph) {
        return gegl_node_new_child(graph, "operation", "gegl:lens-blur", "radius", radius, nullptr);
    });
}

// Our lens blur (exponent 2, the dialog's start; from its start with the
// copies it takes to its end) and GEGL's at the same radius, taking turns,
// five rounds; the counters hold the best of each in milliseconds and ours /
// GEGL. Arguments: radius, threaded.
void LensBeside(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    const int radius = int(state.range(0));
    const bool threaded = state.range(1) != 0;
    GeglBuffer* input = Painted();
    g_object_set(gegl_config(), "threads", threaded ? int(std::thread::hardware_concurrency()) : 1, nullptr);
    reru::SetMultiThread(threaded);
    double ours = 1e300, theirs = 1e300;
    reru::CLensBlur blur;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            auto t0 = Clock::now();
            reru::CFilterInfo info;
            info.rect = reru::NRECT(0, 0, kPaintedWidth, kPaintedHeight);
            // As the apply runs it: the layer read in place.
            blur.Start(info, reru::bench::PaintedLayer32(), radius, 2.0, reru::TLensSource::kReadInPlace);
            while (!blur.IsDone() && !blur.IsCancelled()) {
                if (threaded)
                    blur.StepThreaded(100);
                else
                    blur.Step(100);
            }
            ours = std::min(ours, ms(t0));
            t0 = Clock::now();
            GeglNode* graph = gegl_node_new();
            GeglNode* source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
            GeglNode* filter =
                gegl_node_new_child(graph, "operation", "gegl:lens-blur", "radius", double(radius), nullptr);
            GeglBuffer* output = nullptr;
            GeglNode* sink = gegl_node_new_child(graph, "operation", "gegl:buffer-sink", "buffer", &output, "format",
                                                 Rgba8(), nullptr);
            gegl_node_link_many(source, filter, sink, nullptr);
            gegl_node_process(sink);
            if (output)
                g_object_unref(output);
            g_object_unref(graph);
            theirs = std::min(theirs, ms(t0));
        }
    }
    reru::SetMultiThread(true);
    state.counters["ours_ms"] = ours;
    state.counters["gegl_ms"] = theirs;
    state.counters["ours/gegl"] = ours / theirs;
}

// Arguments: standard deviation, threaded; scale 1 (100 %).
void GeglUnsharp(benchmark::State& state)
{
    const double sigma = double(state.range(0));
    RunGraph(state, state.range(1) != 0, [&](GeglNode* graph) {
        return gegl_node_new_child(graph, "operation", "gegl:unsharp-mask", "std-dev", sigma, "scale", 1.0, nullptr);
    });
}

} // namespace

// Length 20 at the angles of our motion benchmarks; zoom factor 0.0055 is
// about the smear of our radial strength 25 (2 s / diagonal of the distance).
BENCHMARK(GeglMotion)->ArgsProduct({{20}, {0, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(GeglZoom)->ArgsProduct({{55}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(GeglLens)->ArgsProduct({{10, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(LensBeside)->ArgsProduct({{10, 30}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(GeglUnsharp)->ArgsProduct({{10}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
