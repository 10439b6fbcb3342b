// Script brushes: the cost of a script stroke per dab (a Lua call drawing a polygon and a disc),
// of opening a script, and of the non-zero polygon fill the script shapes use.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "document/MangaDensity.h"
#include "image/PolygonFillTile.h"

namespace {

using namespace reru;

// A script in the style of the built-in ones: a rotated ellipse outline as a polygon plus a soft
// dot, per dab.
constexpr const char* kScript = R"(
function main(x, y, p)
  local w = bs_width() * p
  local dx, dy = bs_dir()
  for i = 0, 15 do
    local a = i * math.pi / 8
    local px, py = bs_rotate(math.cos(a) * w, math.sin(a) * w * 0.4, bs_atan(dx, dy))
    bs_polygon(x + px, y + py)
  end
  bs_fill(0, 0, 0, 200)
  bs_air(x, y, w * 0.5, 0.5, 40, 40, 40, 128)
end
)";

// The process id in the name keeps two benchmark processes from sharing a file. Within one process
// each call writes the same path again, so a benchmark may remove the file at its end without
// harming the next one.
std::filesystem::path WriteScript()
{
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("tv-script-bench-" + std::to_string(::getpid()) + ".lua");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a brush opens it.
    std::ofstream(p) << kScript;
    return p;
}

struct TDocument {
    CImageTile32 layer, start;
    CMangaDensity density;
    explicit TDocument(int size)
    {
        layer.Resize(size, size);
        start.Resize(size, size);
        density.ResizeCanvasImages(size, size);
        density.ResizeLayerImages(size, size);
    }
};

// The document outlives the iterations, so later strokes paint over earlier ones, while the brush
// and stroke are built anew inside the timed loop and their set-up counts towards the result.
void BM_ScriptStroke(benchmark::State& state)
{
    const std::filesystem::path script = WriteScript();
    CBrushInfo info;
    info.SetScript();
    info.size = double(state.range(0));
    info.scriptFile = script.wstring();
    TDocument doc(2048);
    TBrushStrokeParam settings;
    settings.size = info.size;
    int64_t dabs = 0;
    for (auto _ : state) {
        CMangaBrush brush;
        brush.SetKind(BrushScript);
        brush.BindTarget32(&doc.layer, &doc.start, &doc.density, nullptr);
        CBrushStroke stroke;
        stroke.SetBrushInfo(&info);
        stroke.SetSmooth(false);
        stroke.SetNeighbourAverage(false);
        // The 41 points run from x = 100 to 1900 and stay within y = 724 to 1324, well inside the
        // 2048-pixel canvas. Pressure swings between about 0 and 1, so the script's polygon varies
        // from almost nothing to full width.
        for (int i = 0; i <= 40; ++i) {
            TStrokePoint p;
            p.x = 100 + i * 45.0;
            p.y = 1024 + 300 * std::sin(i * 0.3);
            p.pressure = 0.5 + 0.5 * std::sin(i * 0.2);
            stroke.GetPoints().push_back(p);
        }
        brush.StartTimer();
        NRECT dirty;
        brush.DrawSegment(stroke, dirty, settings, 0, stroke.GetPointCount() - 1);
        dabs += brush.dabsDrawn;
    }
    // kIsRate divides by the elapsed time, so dabs has to be the sum over all iterations.
    state.counters["dabs/s"] = benchmark::Counter(double(dabs), benchmark::Counter::kIsRate);
    std::filesystem::remove(script);
}
BENCHMARK(BM_ScriptStroke)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ScriptOpen(benchmark::State& state)
{
    const std::filesystem::path script = WriteScript();
    CBrushInfo info;
    info.SetScript();
    info.scriptFile = script.wstring();
    CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    CMangaBrush brush;
    for (auto _ : state) {
        brush.OpenScript(stroke);
        benchmark::DoNotOptimize(brush.scriptReady);
    }
    brush.CloseScript();
    std::filesystem::remove(script);
}
BENCHMARK(BM_ScriptOpen)->Unit(benchmark::kMicrosecond);

void BM_FillPolygonNonZeroTile(benchmark::State& state)
{
    std::vector<CVector2<double>> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between radius 200 and 80: i = 0 gives (456,
        // 256), i = 1 about (320.7, 303.0). The five-pointed star stays inside the 512-pixel
        // image.
        const double r = i % 2 ? 80.0 : 200.0;
        const double a = i * std::numbers::pi / 5;
        star.push_back({256 + r * std::cos(a), 256 + r * std::sin(a)});
    }
    CImageTile32 image;
    image.Resize(512, 512);
    const bool antiAlias = state.range(0) != 0;
    for (auto _ : state) {
        CFillPolygonInfo info;
        info.multiSample = info.exactEnds = antiAlias ? 1 : 0;
        // The image is not cleared between iterations, so each fill after the first lands on
        // already filled pixels.
        FillPolygon32(image, star, 0xFF203040, 128, info);
    }
}
BENCHMARK(BM_FillPolygonNonZeroTile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
