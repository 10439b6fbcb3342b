// Full redraws of a layered document window through the display renderer: a 4096 x 4096
// document of ten layers (32-, 8- and 1-bit, a folder, a clipping group with a mask) into a
// 1920 x 1080 window at zoom 1, 0.5 and 0.25 (levels 0, 1, 2) and at zoom 1 turned 30 degrees,
// on one thread and on the worker threads; and a scroll by 100 pixels, which for now renders the
// whole window again.

#include <benchmark/benchmark.h>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaViewInterface.h"
#include "foundation/MultiThread.h"
#include "foundation/imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "view/MangaView.h"

namespace {

constexpr int kSide = 4096;

class Target : public reru::IRedrawTarget {
public:
    Target(int w, int h) : picture(w, h) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    reru::CImageViewWin32 picture;
};

reru::CMangaLayer* Add(reru::CMangaEngine& e, int id, int parent, int kind, int mode)
{
    int index = 0;
    reru::CMangaLayer* layer = e.GetLayers().Add(index);
    layer->SetEngine(&e);
    layer->SetSize(kSide, kSide);
    layer->SetType(kind);
    layer->SetId(id);
    layer->SetParentId(parent);
    layer->SetMode(mode);
    layer->SetColor(0xFF203060u + uint32_t(id) * 0x00101010u);
    return layer;
}

// Bands of blocks, different per layer, so that most tiles hold pixels.
void Fill(reru::CMangaLayer& layer, int id)
{
    for (int y = (id * 97) % 300; y < kSide; y += 300)
        for (int x = (id * 53) % 260; x < kSide; x += 260) {
            const int w = 180, h = 200;
            switch (layer.Type()) {
            case reru::CMangaLayer::k32bpp:
                layer.GetTile32().FillRect(x, y, w, h, 0xC0000000u | uint32_t(x * 7 + y * 3 + id * 0x1357));
                break;
            case reru::CMangaLayer::k8bpp:
                layer.GetTile8().FillRect(x, y, w, h, uint8_t(120 + id * 10));
                break;
            case reru::CMangaLayer::k1bpp:
                layer.GetTile1().FillRect(x, y, w, h, 1);
                break;
            default:
                break;
            }
        }
    layer.Update();
}

struct Window {
    Window(double zoom, double angle) : engine(nullptr, &system), target(1920, 1080)
    {
        engine.Reset(kSide, kSide);
        engine.SetCheckerBG(true);
        using L = reru::CMangaLayer;
        struct Spec {
            int id, parent, kind, mode;
            bool clipping, masking;
        };
        const Spec specs[] = {
            {1, -1, L::k32bpp, 1, false, false},  {2, -1, L::k8bpp, 1, false, false},
            {3, 10, L::k32bpp, 2, false, false},  {4, 10, L::k1bpp, 1, false, false},
            {5, 10, L::k32bpp, 7, false, false},  {10, -1, L::kFolder, 1, false, false},
            {6, -1, L::k32bpp, 1, false, false},  {7, -1, L::k8bpp, 1, true, false},
            {8, -1, L::k8bpp, 1, false, true},    {9, -1, L::k32bpp, 10, false, false},
            {11, -1, L::k1bpp, 1, false, false},
        };
        for (const Spec& s : specs) {
            reru::CMangaLayer* layer = Add(engine, s.id, s.parent, s.kind, s.mode);
            layer->SetClipping(s.clipping);
            layer->SetMasking(s.masking);
            Fill(*layer, s.id);
        }
        view.SetEngine(&engine);
        view.Resize(1920, 1080);
        view.GetInfo()->SetZoom(zoom);
        view.GetInfo()->SetAngle(angle);
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    Target target;
};

// Args: zoom x 1000, angle in degrees, threaded, scroll by 100 pixels before each redraw.
void BM_LayeredRedraw(benchmark::State& state)
{
    const bool previous = reru::IsMultiThread();
    reru::SetMultiThread(state.range(2) != 0);
    Window w(state.range(0) / 1000.0, state.range(1) * 3.141592653589793 / 180);
    double dx = 100;
    for (auto _ : state) {
        if (state.range(3)) {
            w.view.GetInfo()->ScrollBy(dx, 0);
            dx = -dx;
        }
        w.view.Redraw(&w.target);
    }
    reru::SetMultiThread(previous);
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_LayeredRedraw)
    ->ArgNames({"zoom", "deg", "threads", "scroll"})
    ->Args({1000, 0, 0, 0})
    ->Args({1000, 0, 1, 0})
    ->Args({500, 0, 0, 0})
    ->Args({500, 0, 1, 0})
    ->Args({250, 0, 0, 0})
    ->Args({250, 0, 1, 0})
    ->Args({1000, 30, 0, 0})
    ->Args({1000, 30, 1, 0})
    ->Args({1000, 0, 0, 1})
    ->Args({1000, 0, 1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
