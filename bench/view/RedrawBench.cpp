// Full redraws of a layered document window through the display renderer: a 4096 x 4096
// document of ten layers (32-, 8- and 1-bit, a folder, a clipping group with a mask) into a
// 1920 x 1080 window at zoom 1, 0.5 and 0.25 (levels 0, 1, 2) and at zoom 1 turned 30 degrees,
// on one thread and on the worker threads; a whole redraw after a scroll by 100 pixels. Then the
// direct path's own cases: scroll redraws by 100 window pixels (one copy of the margin buffer)
// and by 300 (the margin buffer rendered again through the scroll cache; the hit percentage is
// reported), the redraw of a 64 x 64 brush rectangle at zoom 1 and 0.25, and marching ants of
// 50,000 edges. Threaded and single-threaded runs must give the same picture bytes, checked
// before timing.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/view/PictureTarget.h"
#include "bench/view/ThreadedPictures.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaViewInterface.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "view/MangaView.h"

namespace {

using bv::Checksum;
using bv::ThreadsScope;

constexpr int kSide = 4096;

using bv::Target;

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
    Window(double zoom, double angle, bool margin = false) : engine(nullptr, &system), target(1920, 1080)
    {
        system.SetLargeRenderBuffer(margin);
        system.SetScrollCache(margin);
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

// One scroll redraw of the direct path from a margin buffer rendered at scroll 0.
void ScrollTo(Window& w, double x, bool force)
{
    w.view.GetInfo()->SetScroll(x, 0);
    reru::TRedrawOptions options;
    options.scroll = 1;
    options.force = force ? 1 : 0;
    w.view.RedrawWith(&w.target, &options);
}

uint64_t ScrollPicture(bool threads, int step)
{
    ThreadsScope scope(threads);
    Window w(1, 0, true);
    ScrollTo(w, 0, true);
    ScrollTo(w, step, false);
    ScrollTo(w, step + 1, false);
    return Checksum(w.target.picture);
}

// Args: window pixels per scroll (alternating right and left), threaded.
void BM_ScrollRedraw(benchmark::State& state)
{
    const int step = int(state.range(0));
    if (ScrollPicture(false, step) != ScrollPicture(true, step)) {
        state.SkipWithError("threaded and single-threaded pictures differ");
        return;
    }
    ThreadsScope scope(state.range(1) != 0);
    Window w(1, 0, true);
    ScrollTo(w, 0, true);
    double x = 0;
    double dx = step;
    int64_t hits = 0, renders = 0;
    for (auto _ : state) {
        x += dx;
        dx = -dx;
        const int32_t origin = w.view.MarginOriginX();
        ScrollTo(w, x, false);
        if (w.view.MarginOriginX() != origin) {
            hits += w.view.GetScrollCache().HitPercentage();
            ++renders;
        }
    }
    state.counters["hit%"] = renders ? double(hits) / double(renders) : 0.0;
    state.counters["renders"] = double(renders);
}
BENCHMARK(BM_ScrollRedraw)
    ->ArgNames({"pixels", "threads"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

uint64_t PartialPicture(bool threads, double zoom)
{
    ThreadsScope scope(threads);
    Window w(zoom, 0);
    w.view.Redraw(&w.target);
    w.view.RedrawRegion(&w.target, 2016, 2016, 64, 64);
    return Checksum(w.target.picture);
}

// Args: zoom x 1000, threaded. A 64 x 64 rectangle at the view's centre, as after a dab.
void BM_PartialRedraw(benchmark::State& state)
{
    const double zoom = state.range(0) / 1000.0;
    if (PartialPicture(false, zoom) != PartialPicture(true, zoom)) {
        state.SkipWithError("threaded and single-threaded pictures differ");
        return;
    }
    ThreadsScope scope(state.range(1) != 0);
    Window w(zoom, 0);
    w.view.Redraw(&w.target);
    for (auto _ : state) {
        w.view.UpdateRect(2016, 2016, 64, 64);
        w.view.RedrawRegion(&w.target, 2016, 2016, 64, 64);
    }
}
BENCHMARK(BM_PartialRedraw)
    ->ArgNames({"zoom", "threads"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({250, 0})
    ->Args({250, 1})
    ->Unit(benchmark::kMillisecond);

// 1250 separate 10 x 10 squares, 40 edges each, in view around the canvas centre.
void SelectSquares(Window& w)
{
    reru::CMangaSelect* select = w.engine.GetSelects().ActiveItem();
    for (int j = 0; j < 25; ++j)
        for (int i = 0; i < 50; ++i)
            select->GetImage().FillRect(1548 + i * 20, 1798 + j * 20, 10, 10, 255);
    select->GetAnts().Build(select->GetImage());
}

// Args: threaded (the ants are drawn on the calling thread either way), through a copy.
void BM_Ants(benchmark::State& state)
{
    ThreadsScope scope(state.range(0) != 0);
    Window w(1, 0);
    w.view.Redraw(&w.target);
    SelectSquares(w);
    const size_t edges = w.engine.GetSelects().ActiveItem()->GetAnts().Edges().size();
    int phase = 0;
    for (auto _ : state)
        w.view.GetViewEvent()->DrawAnts(&w.target, phase++, 0, 0, false, state.range(1) != 0);
    state.counters["edges"] = double(edges);
}
BENCHMARK(BM_Ants)
    ->ArgNames({"threads", "viaImage"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
