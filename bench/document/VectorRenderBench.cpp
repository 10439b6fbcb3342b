// What drawing vector objects costs: one object of each kind rendered into a
// 2048 x 2048 picture (outline and fill), an image object at the scales that
// pick the unscaled blit, the sampler on the bitmap, a reduced level and the
// full bitmap at a tiny scale, and a page of fifty objects drawn as the
// compositor draws it, in 128-row strips, serially and on the workers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaVector.h"
#include "image/ParallelRunner.h"

namespace {

using reru::CImage32;
using reru::CMangaVector;
using reru::CVector2;
using reru::TMangaVectorProp;
using reru::TVectorDrawOption;

constexpr int kSide = 2048;

// The objects are given only a raw pointer to this engine, so the caller must keep the returned
// owner alive for as long as they are used.
std::unique_ptr<reru::CMangaEngine> MakeEngine(int w, int h)
{
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    engine->Reset(w, h);
    engine->SetDpi(600);
    return engine;
}

// Each step turns by two tip spacings, so the outline joins every second tip and winds twice round
// the centre: 5 tips step by 144 degrees and give a pentagram. The count should be odd; with 6 the
// step is 120 degrees and the same three points come up twice.
std::vector<CVector2<double>> Star(double cx, double cy, double r, int tips)
{
    std::vector<CVector2<double>> p;
    for (int i = 0; i < tips; ++i) {
        const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi * 2 / tips;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// A pen stroke as a tablet leaves it: a wavy line of 400 samples with
// changing pressure.
std::vector<reru::CStrokePoint> WavyStroke()
{
    std::vector<reru::CStrokePoint> points;
    for (int i = 0; i < 400; ++i) {
        // Dividing by 399 makes t run from 0 to 1 inclusive, so x goes from 100 to 1900, y stays
        // within 400 to 1600 and the pressure within 0.3 to 1.
        const double t = i / 399.0;
        points.push_back({100 + 1800 * t, 1000 + 600 * std::sin(t * 9), 0.3 + 0.7 * std::fabs(std::sin(t * 5))});
    }
    return points;
}

// The order is shared with kKindNames, which is indexed by these values, and kKindCount sets the
// end of the benchmark's range. A new kind needs a name at the same position and a case in
// SetUpKind.
enum Kind { kEllipse, kEllipseAA, kRotatedRect, kStar, kFrame, kLine, kStroke, kComic, kKindCount };
const char* const kKindNames[] = {"ellipse",    "ellipse aa", "rotated rect", "star 31 tips",
                                  "frame band", "thick line", "stroke 400",   "comic page"};

void SetUpKind(CMangaVector& v, int kind)
{
    switch (kind) {
    case kEllipse:
    case kEllipseAA:
        v.SetEllipse(24, 24, 2000, 2000);
        // Both ellipse kinds have the same geometry, so the difference between their times is the
        // cost of antialiasing.
        v.GetProp().antiAlias = kind == kEllipseAA;
        break;
    case kRotatedRect:
        // The rectangle is centred on 1024, 1024 and its half diagonal is about 860, so turning it
        // about its centre keeps it inside the picture.
        v.SetRect(324, 524, 1400, 1000);
        v.SetRotation(0.4);
        v.GetProp().antiAlias = true;
        break;
    case kStar:
        v.SetPolygon(Star(1024, 1024, 1000, 31), false, 1);
        v.GetProp().antiAlias = true;
        break;
    case kFrame:
        v.SetFrame({{20, 20}, {2000, 60}, {1980, 2020}, {40, 1990}}, 24);
        v.GetProp().antiAlias = true;
        break;
    case kLine:
        v.SetLine({{20, 20}, {2000, 300}, {100, 1000}, {1900, 2000}}, false, 1, 30);
        v.GetProp().antiAlias = true;
        break;
    case kStroke:
        v.SetStroke(WavyStroke(), 40, 0.1, true);
        v.GetProp().antiAlias = true;
        break;
    case kComic:
        v.GetProp().comic = reru::TComicTemplate{7.6, 7.6, 8.2, 8.2, 0.3, true, 0.1};
        v.SetComicTemplate(L"page");
        break;
    default:
        break;
    }
}

void BM_RenderObject(benchmark::State& state)
{
    const int kind = int(state.range(0));
    // Declared before the object that points to it, so it is destroyed after it.
    auto engine = MakeEngine(kSide, kSide);
    CMangaVector v;
    v.SetEngine(engine.get());
    SetUpKind(v, kind);
    CImage32 target(kSide, kSide);
    for (auto _ : state) {
        // Every pass starts from an empty picture, so pixels of the last pass do not show through
        // soft edges. The clearing is part of the measured time.
        target.Fill(0);
        v.Render(target, TVectorDrawOption{});
        benchmark::DoNotOptimize(target.Pixels());
    }
    state.SetLabel(kKindNames[kind]);
    // Items are the pixels of the whole picture, not those the object covers, so the rates compare
    // kinds on an equal area.
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_RenderObject)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMillisecond);

// A 2000 x 2000 photograph-like bitmap drawn at a scale (range / 1000).
void BM_ImageObject(benchmark::State& state)
{
    const double scale = state.range(0) / 1000.0;
    auto engine = MakeEngine(kSide, kSide);
    reru::CImageTile32 bitmap;
    bitmap.Resize(2000, 2000);
    // The colours are a fixed function of the position, with unsigned wrap-around. The shift binds
    // tighter than the OR, so it empties the top byte before the opaque alpha is put there.
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 2000; ++x)
            bitmap.SetPixel(x, y, 0xFF000000u | uint32_t((x * 2654435761u) ^ (y * 40503u)) >> 8);
    CMangaVector v;
    v.SetEngine(engine.get());
    v.SetImage(TMangaVectorProp::kImage, bitmap);
    TVectorDrawOption option;
    option.scaleX = option.scaleY = scale;
    CImage32 target(kSide, kSide);
    for (auto _ : state) {
        target.Fill(0);
        v.Render(target, option);
        benchmark::DoNotOptimize(target.Pixels());
    }
    // Counts only the destination pixels the image can cover: 2000 a side at scale 1, but 10 a
    // side, or 100 pixels, at 0.005. The cap takes effect once the scaled side exceeds the
    // picture.
    const double side = std::min(2000 * scale, double(kSide));
    state.SetItemsProcessed(state.iterations() * int64_t(side * side));
}
BENCHMARK(BM_ImageObject)->Arg(1000)->Arg(700)->Arg(300)->Arg(5)->Unit(benchmark::kMillisecond);

// The object list is borrowed and shared by all strips, while each strip owns the image it draws
// into.
struct TStrip {
    const std::vector<std::unique_ptr<CMangaVector>>* objects;
    CImage32 image;
    int top;
};

void DrawStrip(TStrip& strip, int slot)
{
    TVectorDrawOption option;
    // Moves the page up so that its row top becomes row 0 of the strip; with top 256, page row 300
    // lands on row 44.
    option.offsetY = -strip.top;
    option.aaMode = 1;
    strip.image.Fill(0);
    for (const auto& object : *strip.objects) {
        // A new cache for each object in each strip keeps strips from sharing outline data. It
        // also means the outline is built again for every strip, and that cost is measured.
        // BuildOutline must run before Rasterize, which reads the cache.
        reru::CMangaVectorCache cache;
        object->BuildOutline(cache, strip.image.Width(), strip.image.Height(), option);
        object->Rasterize(strip.image, option, cache, slot);
    }
}

uint32_t DrawStripProc(reru::TWorkRecord* work)
{
    int32_t slot = 0, batch = 0, id = 0;
    // The cast relies on the items being TStrip pointers, as BM_PageInStrips queues them.
    DrawStrip(*static_cast<TStrip*>(reru::UnpackWorkItem(work, &slot, &batch, &id)), slot);
    return 0;
}

// A manga page layer: panel frames, speech-balloon ellipses, speed lines and
// strokes, fifty objects on 2048 x 2048, drawn in 128-row strips.
void BM_PageInStrips(benchmark::State& state)
{
    const bool threaded = state.range(0) != 0;
    auto engine = MakeEngine(kSide, kSide);
    std::vector<std::unique_ptr<CMangaVector>> objects;
    for (int i = 0; i < 50; ++i) {
        auto v = std::make_unique<CMangaVector>();
        v->SetEngine(engine.get());
        // Lays the objects out five to a row, 400 apart across and 200 down, so each column holds
        // one kind: object 7 is an ellipse at 840, 240.
        const double x = 40 + (i % 5) * 400;
        const double y = 40 + (i / 5) * 200;
        switch (i % 5) {
        case 0:
            v->SetFrame({{x, y}, {x + 380, y + 4}, {x + 376, y + 190}, {x + 2, y + 186}}, 8);
            break;
        case 1:
            v->SetEllipse(x, y, 360, 170);
            v->GetProp().color = 0xFFFFFFFF;
            break;
        case 2:
            v->SetLine({{x, y}, {x + 380, y + 190}}, false, 1, 3);
            break;
        case 3:
            v->SetStroke({{x, y + 100, 0.2}, {x + 120, y + 40, 1}, {x + 260, y + 160, 0.8}, {x + 380, y + 20, 0.1}},
                         12, 0.1, true);
            break;
        default:
            v->SetPolygon(Star(x + 190, y + 95, 90, 5), true, 0.7);
            break;
        }
        v->GetProp().antiAlias = true;
        objects.push_back(std::move(v));
    }
    std::vector<TStrip> strips;
    // Sixteen strips of 128 rows cover the 2048 rows exactly.
    for (int top = 0; top < kSide; top += 128)
        strips.push_back({&objects, CImage32(kSide, 128), top});
    // Pointers are taken only once the strips are all in place, because a later push_back could
    // move them and leave the pointers dangling.
    std::vector<void*> items;
    for (TStrip& s : strips)
        items.push_back(&s);
    for (auto _ : state) {
        // Both branches draw the same strips through DrawStrip; the serial one passes slot -1,
        // having no worker slot to give.
        if (threaded)
            reru::RunParallelThreaded(DrawStripProc, items, nullptr);
        else
            for (TStrip& s : strips)
                DrawStrip(s, -1);
    }
    state.SetLabel(threaded ? "workers" : "serial");
    state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_PageInStrips)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
