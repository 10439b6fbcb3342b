// Redraws of a comic page of 120 layers, where the work that every redraw does once for the
// whole stack (walking the layers, their folders and clipping groups) weighs most against the
// pixels: twelve folders of ten layers each (32-, 8- and 1-bit layers, screened 8-bit layers, a
// clipping group with a mask in every folder, one 32-bit layer with an edge effect), in a 1920 x
// 1080 window. The cases: the 64 x 64 rectangle around a dab at zoom 1, a whole redraw at 50 %
// with nothing changed since the last one (the kept canvas image), and the same whole redraw
// composed anew. Threaded and single-threaded runs must give the same picture bytes, checked
// before timing. Instruction counts (callgrind on the single-threaded cases) are the repeatable
// figure here; see bench/README.md.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/view/PictureTarget.h"
#include "bench/view/ThreadedPictures.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaViewInterface.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/ImageViewWin32.h"
#include "view/MangaView.h"

namespace {

using bv::Checksum;
using bv::ThreadsScope;

constexpr int kWidth = 3000;
constexpr int kHeight = 4200;
constexpr int kFolders = 12;
constexpr int kMembers = 9;
// The dab's rectangle, at the page's centre.
constexpr int kDabX = kWidth / 2 - 32;
constexpr int kDabY = kHeight / 2 - 32;

using bv::Target;
using L = reru::CMangaLayer;

L* Add(reru::CMangaEngine& e, int id, int parent, int kind)
{
    int index = 0;
    L* layer = e.GetLayers().Add(index);
    layer->SetEngine(&e);
    layer->SetSize(kWidth, kHeight);
    layer->SetType(kind);
    layer->SetId(id);
    layer->SetParentId(parent);
    layer->SetColor(0xFF203060u + uint32_t(id) * 0x00030507u);
    return layer;
}

// A panel's worth of blocks per layer, each layer's a little apart from the last, so that the
// centre of the page is covered by many layers and the edges by few.
void Fill(L& layer, int id)
{
    const int x0 = 300 + (id * 37) % 1200, y0 = 400 + (id * 53) % 2000;
    for (int y = y0; y < y0 + 1600; y += 220)
        for (int x = x0; x < x0 + 1400; x += 190) {
            const int w = 150, h = 170;
            switch (layer.Type()) {
            case L::k32bpp:
                layer.GetTile32().FillRect(x, y, w, h, 0xC0000000u | uint32_t(x * 7 + y * 3 + id * 0x1357));
                break;
            case L::k8bpp:
                layer.GetTile8().FillRect(x, y, w, h, uint8_t(60 + id));
                break;
            case L::k1bpp:
                layer.GetTile1().FillRect(x, y, w, h, 1);
                break;
            default:
                break;
            }
        }
}

struct Page {
    explicit Page(double zoom) : engine(nullptr, &system), target(1920, 1080)
    {
        // Every whole redraw composes the layers: no blocks kept from the last one.
        system.SetLargeRenderBuffer(false);
        system.SetScrollCache(false);
        engine.Reset(kWidth, kHeight);
        // Reset leaves no layer; the stack is built bottom first.
        int id = 1;
        for (int f = 0; f < kFolders; ++f) {
            const int folder = id++;
            for (int m = 0; m < kMembers; ++m) {
                const int kind = m % 3 == 0 ? L::k32bpp : m % 3 == 1 ? L::k8bpp : L::k1bpp;
                L* layer = Add(engine, id, folder, kind);
                layer->SetMode(m == 4 ? 2 : 1);
                layer->SetAlpha(m == 7 ? 160 : 255);
                // Members 5 and 6 clip to member 4, 6 masking it.
                layer->SetClipping(m == 5);
                layer->SetMasking(m == 6);
                Fill(*layer, id);
                if (kind == L::k8bpp && m == 1)
                    layer->SetHalftone(1 + f % 3, 60, true);
                if (kind == L::k32bpp && m == 3 && f == 0) {
                    layer->GetProp().effect = 1;
                    layer->GetProp().wcEdgePx = 4;
                    layer->GetProp().wcEdgeAlpha = 200;
                }
                layer->Update();
                if (kind == L::k8bpp && m == 1)
                    layer->UpdateHalftone();
                ++id;
            }
            Add(engine, folder, -1, L::kFolder);
        }
        view.SetEngine(&engine);
        view.Resize(1920, 1080);
        view.GetInfo()->SetZoom(zoom);
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    Target target;
};

enum TCase { kDab = 0, kKept = 1, kAnew = 2 };

double ZoomOf(int what) { return what == kDab ? 1.0 : 0.5; }

// One redraw of the case; the page was drawn whole before.
void RedrawOnce(Page& p, int what)
{
    switch (what) {
    case kDab:
        p.view.UpdateRect(kDabX, kDabY, 64, 64);
        p.view.RedrawRegion(&p.target, kDabX, kDabY, 64, 64);
        break;
    case kKept:
        p.view.Redraw(&p.target);
        break;
    default:
        p.view.ForgetKeptCanvas();
        p.view.Redraw(&p.target);
        break;
    }
}

uint64_t Picture(bool threads, int what)
{
    ThreadsScope scope(threads);
    Page p(ZoomOf(what));
    p.view.Redraw(&p.target);
    RedrawOnce(p, what);
    return Checksum(p.target.picture);
}

// Args: the case (0 the dab's rectangle, 1 whole with nothing changed, 2 whole anew), threaded.
void BM_ManyLayersRedraw(benchmark::State& state)
{
    const int what = int(state.range(0));
    if (Picture(false, what) != Picture(true, what)) {
        state.SkipWithError("threaded and single-threaded pictures differ");
        return;
    }
    ThreadsScope scope(state.range(1) != 0);
    Page p(ZoomOf(what));
    p.view.Redraw(&p.target);
    for (auto _ : state)
        RedrawOnce(p, what);
    state.counters["layers"] = double(p.engine.GetLayers().Count());
}
BENCHMARK(BM_ManyLayersRedraw)
    ->ArgNames({"case", "threads"})
    ->Args({kDab, 0})
    ->Args({kDab, 1})
    ->Args({kKept, 0})
    ->Args({kKept, 1})
    ->Args({kAnew, 0})
    ->Args({kAnew, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
