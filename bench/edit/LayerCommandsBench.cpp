// Whole-document and layer-list commands on a 4096 x 4096 document: the border
// fill of a large round selection (square and round grow and shrink, two
// widths), a quarter turn of the canvas, a merge of two full 32-bit layers and
// the copy of a soft selection of an 8-bit layer. Each iteration includes the
// command's undo record.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/CanvasRotate.h"
#include "edit/CopySelection.h"
#include "edit/LayerMerge.h"
#include "edit/SelectionFill.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "platform/ClipboardData.h"
#include "view/MangaView.h"

namespace {

using namespace reru;

constexpr int kSide = 4096;

// Holds plain pointers and owns nothing. They are null until Document fills them in, and what they
// point to must outlive this object.
class BenchInput : public IMangaInput {
public:
    CMangaView* GetView() const override { return view; }
    CMangaControl* GetControl() const override { return control; }
    CMangaUndo* GetUndo() const override { return undo; }
    CMangaView* view = nullptr;
    CMangaControl* control = nullptr;
    CMangaUndo* undo = nullptr;
};

struct Document {
    Document() : engine(nullptr, &system)
    {
        engine.Reset(kSide, kSide);
        view.SetEngine(&engine);
        input.view = &view;
        input.control = &control;
        input.undo = &undo;
    }

    // The new layer becomes the current one, so after several calls the commands start from the
    // layer added last.
    CMangaLayer* Layer(int kind)
    {
        int index = 0;
        CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(kSide, kSide);
        layer->SetType(kind);
        layer->SetId(engine.GetNextId());
        engine.SetCurrentLayer(index);
        return layer;
    }

    // A disc of the radius about the centre, soft over its last 8 pixels.
    void SelectDisc(int radius)
    {
        // Pixels are written straight into the active selection's mask without clearing it first.
        // The radius must stay below 2048, or the loops run past the last row and column; 1500
        // covers 548 to 3548.
        CImageTile8& mask = engine.GetSelects().ActiveItem()->GetImage();
        const int c = kSide / 2;
        for (int y = c - radius; y <= c + radius; ++y)
            for (int x = c - radius; x <= c + radius; ++x) {
                // The mask rises by 32 for each pixel inward from the rim: 4 pixels inside gives
                // 128, and at 8 the 256 is capped to 255, since it would wrap to 0 in a byte.
                const double d = std::hypot(double(x - c), double(y - c));
                if (d <= radius)
                    mask.SetPixel(x, y, uint8_t(std::min(255.0, (radius - d) * 32.0)));
            }
    }

    // The order matters: the engine is constructed with the system's address, and input, declared
    // last, is destroyed before the objects it points to.
    CMangaSystem system;
    CMangaEngine engine;
    CMangaView view;
    CMangaControl control;
    CMangaUndo undo;
    BenchInput input;
};

// Content with some structure in every tile.
void Paint32(CImageTile32& plane, uint32_t seed)
{
    // Paints every fifth pixel of every third row, moving the start by one from one painted row to
    // the next: row 0 starts at 0, row 3 at 1, and row 15 at 0 again.
    for (int y = 0; y < kSide; y += 3)
        for (int x = (y / 3) % 5; x < kSide; x += 5)
            plane.SetPixel(x, y, 0xFF000000u | (uint32_t(x * 31 + y * 17) ^ seed));
}

void BM_FillBorder(benchmark::State& state)
{
    const int width = int(state.range(0));
    const bool round = state.range(1) != 0;
    Document d;
    d.Layer(CMangaLayer::k8bpp);
    d.SelectDisc(1500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillBorder(&d.input, 0xFF000000u, kBorderOnEdge, width, round, nullptr));
        // The undo step is dropped with the clock stopped, so steps do not pile up over the passes
        // while recording them is still timed.
        state.PauseTiming();
        d.undo.Clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::string(round ? "round" : "square") + ", width " + std::to_string(width));
}
BENCHMARK(BM_FillBorder)->Args({8, 0})->Args({40, 0})->Args({8, 1})->Args({40, 1})->Unit(benchmark::kMillisecond);

void BM_RotateCanvasQuarter(benchmark::State& state)
{
    Document d;
    Paint32(d.Layer(CMangaLayer::k32bpp)->GetTile32(), 0x123456u);
    int turn = kRotateRight;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RotateCanvas(&d.input, turn));
        // Turning back and forth returns the canvas to its first orientation every second pass,
        // and the square canvas keeps its size either way.
        turn = turn == kRotateRight ? kRotateLeft : kRotateRight;
    }
}
BENCHMARK(BM_RotateCanvasQuarter)->Unit(benchmark::kMillisecond);

void BM_MergeDown32(benchmark::State& state)
{
    Document d;
    // The two layers get different seeds, so their colours differ where both are painted.
    Paint32(d.Layer(CMangaLayer::k32bpp)->GetTile32(), 0x111111u);
    Paint32(d.Layer(CMangaLayer::k32bpp)->GetTile32(), 0x777777u);
    for (auto _ : state) {
        MergeDown(&d.input);
        state.PauseTiming();
        int32_t kind = -1;
        // The merge uses up a layer, so it is undone off the clock to give the next pass two
        // layers again. This has to come before Clear, which would discard the step it needs.
        CMangaUndo::Apply(CMangaUndo::kUndo, nullptr, &d.engine, &d.view, &d.undo, kind);
        d.undo.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeDown32)->Unit(benchmark::kMillisecond);

void BM_CopySoftSelection8(benchmark::State& state)
{
    // Copies go to a clipboard in memory, which leaves the user's own untouched. The one that was
    // installed is kept and put back after the loop.
    auto previous = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
    Document d;
    CImageTile8& plane = d.Layer(CMangaLayer::k8bpp)->GetTile8();
    // Paints every third pixel of every second row. The value keeps only the low byte of x + y, so
    // 300 + 10 gives 54.
    for (int y = 0; y < kSide; y += 2)
        for (int x = 0; x < kSide; x += 3)
            plane.SetPixel(x, y, uint8_t(x + y));
    // With radius 1000 the mask is full out to 992 and soft beyond, so the copy meets both full
    // and partial coverage.
    d.SelectDisc(1000);
    for (auto _ : state)
        CopySelection(&d.input);
    plat::InstallClipboard(std::move(previous));
}
BENCHMARK(BM_CopySoftSelection8)->Unit(benchmark::kMillisecond);

} // namespace
