// The brush along a path and the rubber bands of a drag: a 1500-pixel straight line and a
// closed polygon of 40 points stroked with pens of diameter 4, 30 and 120 into a 2000 x 2000
// page of one 32-bit layer (one undo step each, as at a shape's release), and a line band,
// a rectangle band and an ellipse band drawn over a 1920 x 1080 window picture.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "brush/BrushInfo.h"
#include "document/LumbraData.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "input/BrushStrokePath.h"
#include "input/MangaEvent.h"
#include "input/MangaEventDisplay.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace {

constexpr int kSide = 2000;
constexpr double kPi = 3.14159265358979323846;

class Window : public reru::IRedrawTarget {
public:
    Window(int w, int h) : picture(w, h) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    reru::CImageViewWin32 picture;
};

struct Page {
    Page() : engine(&align, &system), window(1280, 800)
    {
        engine.NewDocument(kSide, kSide, reru::CMangaLayer::k32bpp);
        engine.GetCurrentLayer()->GetTile32().Fill(0xFFFFFFFFu);
        engine.GetCurrentLayer()->Update();
        engine.TakeLayerBackup();
        view.SetEngine(&engine);
        view.Resize(1280, 800);
        tool.SetBrush();
        event.Bind(&view, &tool, &data, &control);
    }
    reru::CMangaSystem system;
    reru::CMangaAlign align;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaTool tool;
    reru::CMangaControl control;
    reru::LumbraData data;
    reru::CMangaEvent event;
    Window window;
};

void Stroke(benchmark::State& state, const std::vector<reru::CVector2<double>>& points)
{
    Page page;
    page.control.GetBrushInfo()->size = double(state.range(0));
    for (auto _ : state) {
        reru::BrushStrokePath(page.event, points, false, false);
        state.PauseTiming();
        page.data.GetUndo()->Clear();
        state.ResumeTiming();
    }
}

void BM_PathLine(benchmark::State& state) { Stroke(state, {{250, 1000}, {1750, 1000}}); }

void BM_PathPolygon(benchmark::State& state)
{
    std::vector<reru::CVector2<double>> points;
    for (int i = 0; i <= 40; ++i) {
        const double a = 2.0 * kPi * (i % 40) / 40.0;
        points.push_back({1000 + 600 * std::cos(a), 1000 + 600 * std::sin(a)});
    }
    Stroke(state, points);
}

BENCHMARK(BM_PathLine)->Arg(4)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathPolygon)->Arg(4)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_Bands(benchmark::State& state)
{
    Window window(1920, 1080);
    const int kind = int(state.range(0));
    for (auto _ : state) {
        if (kind == 0)
            reru::DrawDoubleLine(&window, 10, 20, 1900, 1060);
        else if (kind == 1)
            reru::DrawDoubleRect(&window, 100, 100, 1700, 880);
        else
            reru::DrawDoubleEllipse(&window, 100, 100, 1800, 980);
        benchmark::DoNotOptimize(window.picture.GetPixel(500, 500));
    }
}

BENCHMARK(BM_Bands)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
