// Latency of one pen sample on its way to the screen: a recorded stroke replayed through the
// document window's pen entry into a 4096 x 4096 document of one 32-bit layer, shown in a
// 1920 x 1080 view at zoom 1 and 0.5, with pens of radius 5, 30 and 150. Each sample is timed
// from the call to its return, when the window picture is updated and its repaint requested;
// the counters give the median and 99th percentile in microseconds, the same split by stage
// (dab drawing, layer levels, merged cache, view) and the stroke end.
//
// Pens wider than the pen entry accepts (CMangaEvent::kMaxPenBrushWidth) are drawn from the
// mouse samples, so the widest pen is replayed through MouseSample with the same pressures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brush/BrushInfo.h"
#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "view/MangaView.h"

namespace {

constexpr int kSide = 4096;
constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

struct Sample {
    uint32_t time;
    double x, y, pressure;
};

std::vector<Sample> LoadStroke()
{
    std::vector<Sample> samples;
    std::ifstream in(std::string(TV_BENCH_INPUT_DATA) + "/hand_stroke_400.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Sample s{};
        if (fields >> s.time >> s.x >> s.y >> s.pressure)
            samples.push_back(s);
    }
    return samples;
}

// The window the view presents into: the picture is kept, repaints are only counted.
class FakeWindow : public reru::IRedrawTarget {
public:
    FakeWindow() : picture(kViewWidth, kViewHeight) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    void Repaint(int, int, int, int) override { ++repaints; }
    reru::CImageViewWin32 picture;
    int64_t repaints = 0;
};

struct Document {
    explicit Document(double zoom, double radius) : engine(&align, &system)
    {
        engine.NewDocument(kSide, kSide, reru::CMangaLayer::k32bpp);
        view.SetEngine(&engine);
        view.Resize(kViewWidth, kViewHeight);
        view.GetInfo()->SetZoom(zoom);
        view.CenterCanvas();
        event.Bind(&view, &tool, &data, &control);
        pen.SetPen();
        pen.SetSize(radius * 2.0);
        control.SetBrushInfo(&pen);
        view.Redraw(&window);
    }

    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaTool tool;
    reru::CMangaControl control;
    reru::LumbraData data;
    reru::CMangaEvent event;
    reru::CBrushInfo pen;
    FakeWindow window;
};

double Percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * double(values.size() - 1) + 0.5));
    return values[i];
}

double Us(int64_t ns) { return double(ns) / 1000.0; }

// range(0): zoom in percent; range(1): pen radius in pixels.
void BM_StrokeLatency(benchmark::State& state)
{
    const std::vector<Sample> stroke = LoadStroke();
    if (stroke.empty()) {
        state.SkipWithError("the stroke fixture could not be read");
        return;
    }
    const double zoom = double(state.range(0)) / 100.0;
    const double radius = double(state.range(1));
    Document doc(zoom, radius);
    uint32_t now = 1000;
    const plat::TickSource saved = plat::InstallTickSource([&now] { return now; });
    const bool viaMouse = radius * 2.0 > reru::CMangaEvent::kMaxPenBrushWidth;

    std::vector<double> total, draw, layer, merged, shown, ends;
    reru::CMangaEventBrush& brush = *doc.event.GetBrush();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        doc.event.GetMouse()->dragging = 1;
        uint32_t base = now;
        for (size_t i = 0; i < stroke.size(); ++i) {
            const Sample& s = stroke[i];
            now = base + s.time;
            bool ended = false;
            const auto start = Clock::now();
            if (viaMouse)
                doc.event.MouseSample(&doc.window, reru::CMangaEventMouse::kButtonPrimary, s.x, s.y, s.pressure);
            else
                doc.event.PenSample(&doc.window, s.x, s.y, s.pressure, 1.0, ended);
            total.push_back(Us(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()));
            const reru::CMangaEventBrush::TStageTimes& t = brush.LastStageTimes();
            draw.push_back(Us(t.drawNs));
            layer.push_back(Us(t.layerNs));
            merged.push_back(Us(t.mergedNs));
            shown.push_back(Us(t.viewNs));
        }
        const Sample& last = stroke.back();
        now += 5;
        const auto start = Clock::now();
        if (viaMouse) {
            const reru::NPOINT at = doc.view.ScreenToCanvas(last.x, last.y);
            brush.EndStroke(&doc.window, at.x, at.y, 0.0);
        } else {
            bool ended = false;
            doc.event.PenSample(&doc.window, last.x, last.y, 0.0, 1.0, ended);
        }
        ends.push_back(Us(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()));
        doc.event.GetMouse()->dragging = 0;
        now += 1000;
    }
    plat::InstallTickSource(saved);
    if (doc.data.GetUndo()->GetCount() == 0)
        state.SkipWithError("the stroke recorded no undo step: nothing was drawn");

    state.counters["p50_us"] = Percentile(total, 0.5);
    state.counters["p99_us"] = Percentile(total, 0.99);
    state.counters["draw_p50_us"] = Percentile(draw, 0.5);
    state.counters["draw_p99_us"] = Percentile(draw, 0.99);
    state.counters["layer_p50_us"] = Percentile(layer, 0.5);
    state.counters["layer_p99_us"] = Percentile(layer, 0.99);
    state.counters["merged_p50_us"] = Percentile(merged, 0.5);
    state.counters["merged_p99_us"] = Percentile(merged, 0.99);
    state.counters["view_p50_us"] = Percentile(shown, 0.5);
    state.counters["view_p99_us"] = Percentile(shown, 0.99);
    state.counters["end_us"] = Percentile(ends, 0.5);
    state.counters["repaints"] = double(doc.window.repaints);
}

BENCHMARK(BM_StrokeLatency)
    ->ArgNames({"zoom%", "radius"})
    ->ArgsProduct({{100, 50}, {5, 30, 150}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
