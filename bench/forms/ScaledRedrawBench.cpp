// A document window's redraw as it reaches the screen on a desktop scaled to 100, 150 and 200 %:
// the view composes its picture in interface pixels (1920 x 1080, whatever the scale), then the
// paint box copies it to a back buffer of screen pixels (3840 x 2160 at 200 %), as the toolkit
// paints a window; a whole redraw at zoom 1 and the 64 x 64 rectangle a dab redraws. Beside
// them, what one picture pixel per screen pixel would cost instead: the view composing the
// window's screen pixels itself (3840 x 2160 at zoom 2 for the same part of the page) and
// copying them one to one.

#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bench/view/PictureTarget.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaViewInterface.h"
#include "forms/PicturePaint.h"
#include "image/ImageViewWin32.h"
#include "imaging/MangaSystem.h"
#include "view/MangaView.h"

namespace {

constexpr int kSide = 4096;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A page of six layers (32-, 8- and 1-bit), bands of blocks on each, most tiles holding pixels.
struct Page {
    Page() : engine(nullptr, &system)
    {
        engine.Reset(kSide, kSide);
        engine.SetCheckerBG(true);
        using L = reru::CMangaLayer;
        const int kinds[] = {L::k32bpp, L::k8bpp, L::k32bpp, L::k1bpp, L::k32bpp, L::k8bpp};
        int id = 1;
        for (int kind : kinds) {
            int index = 0;
            reru::CMangaLayer* layer = engine.GetLayers().Add(index);
            layer->SetEngine(&engine);
            layer->SetSize(kSide, kSide);
            layer->SetType(kind);
            layer->SetId(id);
            layer->SetParentId(-1);
            layer->SetMode(id == 3 ? 2 : 1);
            layer->SetColor(0xFF203060u + uint32_t(id) * 0x00101010u);
            for (int y = (id * 97) % 300; y < kSide; y += 300)
                for (int x = (id * 53) % 260; x < kSide; x += 260) {
                    if (kind == L::k32bpp)
                        layer->GetTile32().FillRect(x, y, 180, 200, 0xC0000000u | uint32_t(x * 7 + y * 3 + id));
                    else if (kind == L::k8bpp)
                        layer->GetTile8().FillRect(x, y, 180, 200, uint8_t(120 + id * 10));
                    else
                        layer->GetTile1().FillRect(x, y, 180, 200, 1);
                }
            layer->Update();
            ++id;
        }
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
};

// The window: a view of the page composing `w` x `h` pixels at `zoom`, and the back buffer the
// toolkit paints it into, `ratio` screen pixels per interface pixel.
struct Window {
    Window(Page& page, int w, int h, double zoom, double ratio)
        : target(w, h),
          screen(int(std::lround(w * ratio)), int(std::lround(h * ratio)), QImage::Format_RGB32)
    {
        screen.setDevicePixelRatio(ratio);
        view.SetEngine(&page.engine);
        view.Resize(w, h);
        view.GetInfo()->SetZoom(zoom);
        view.Redraw(&target);
    }
    void Present(const QRect& area)
    {
        QPainter painter(&screen);
        PaintPicture(painter, &target.picture, area, QColor(128, 128, 128));
    }
    reru::CMangaView view;
    bv::Target target;
    QImage screen;
};

Page& ThePage()
{
    static Page page;
    return page;
}

QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    return *app;
}

// Args: screen pixels per interface pixel x 100.
void BM_WholeRedrawShown(benchmark::State& state)
{
    App();
    const double ratio = state.range(0) / 100.0;
    Window w(ThePage(), kWidth, kHeight, 1.0, ratio);
    const QRect all(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        w.view.Redraw(&w.target);
        w.Present(all);
    }
    state.SetItemsProcessed(state.iterations() * w.screen.width() * w.screen.height());
}
BENCHMARK(BM_WholeRedrawShown)->ArgName("scale%")->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// The copy alone, of a whole redraw's picture.
void BM_PresentWhole(benchmark::State& state)
{
    App();
    const double ratio = state.range(0) / 100.0;
    Window w(ThePage(), kWidth, kHeight, 1.0, ratio);
    const QRect all(0, 0, kWidth, kHeight);
    for (auto _ : state) w.Present(all);
}
BENCHMARK(BM_PresentWhole)->ArgName("scale%")->Arg(100)->Arg(125)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// The same copy made by the toolkit's own scaling alone, as a paint box made it before: at a
// scale that is not whole the toolkit breaks ties differently from the pointer's rule, so the
// paint box now fills the screen pixels itself (forms/ScreenPixels.h). The two alternate here.
void BM_PresentWholeByTheToolkit(benchmark::State& state)
{
    App();
    const double ratio = state.range(0) / 100.0;
    Window w(ThePage(), kWidth, kHeight, 1.0, ratio);
    const reru::CImageViewWin32& picture = w.target.picture;
    const QImage view(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(), picture.Height(),
                      picture.Stride(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&w.screen);
        painter.drawImage(QPoint(0, 0), view);
    }
}
BENCHMARK(BM_PresentWholeByTheToolkit)->ArgName("scale%")->Arg(100)->Arg(125)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

// Args: scale x 100. The 64 x 64 rectangle under a dab at the window's centre, redrawn and shown.
void BM_DabRedrawShown(benchmark::State& state)
{
    App();
    const double ratio = state.range(0) / 100.0;
    Window w(ThePage(), kWidth, kHeight, 1.0, ratio);
    const int x = kSide / 2 - 32;
    const int y = kSide / 2 - 32;
    const reru::NPOINT at = w.view.CanvasToScreen(x, y);
    const QRect area(int(at.x), int(at.y), 64, 64);
    for (auto _ : state) {
        w.view.UpdateRect(x, y, 64, 64);
        w.view.RedrawRegion(&w.target, x, y, 64, 64);
        w.Present(area);
    }
}
BENCHMARK(BM_DabRedrawShown)->ArgName("scale%")->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

// Args: scale x 100. The other choice: the view composes every screen pixel of the window (the
// same part of the page at zoom x scale) and the copy is one to one.
void BM_WholeRedrawInScreenPixels(benchmark::State& state)
{
    App();
    const double ratio = state.range(0) / 100.0;
    const int w = int(std::lround(kWidth * ratio));
    const int h = int(std::lround(kHeight * ratio));
    Window window(ThePage(), w, h, ratio, 1.0);
    const QRect all(0, 0, w, h);
    for (auto _ : state) {
        window.view.Redraw(&window.target);
        window.Present(all);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_WholeRedrawInScreenPixels)->ArgName("scale%")->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
