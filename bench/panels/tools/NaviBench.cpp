// The navigator and the object list: a forced layout (the whole page rendered at its reduced
// scale and fitted into the preview) and the idle refresh of a 7000 x 10000 page of ten layers in
// the navigator's 219 x 164 picture area, the picture with its outline, and the object list of
// 300 objects scrolled to its middle.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "imaging/MangaSystem.h"
#include "panels/tools/MangaNaviView.h"
#include "panels/tools/ObjectListView.h"
#include "forms/Application.h"
#include "forms/ListCtrls.h"
#include "platform/qt/QtServices.h"
#include "view/MangaView.h"

namespace {

void EnsureApplication()
{
    static TApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        auto* a = new TApplication(argc, argv);
        plat::InstallQtServices();
        return a;
    }();
    (void)app;
}

struct NullNavi : reru::INaviWindow {
    void ShowNavigator(const reru::CImageViewWin32&, int, int) override {}
};

struct NullList : reru::IObjectListWindow {
    void ShowObjectList(const reru::CImageViewWin32&, int, int) override {}
};

// A 7000 x 10000 page of ten layers, each with ink in a band of its own and a patch of varied
// pixels, shown in a window of 1200 x 900.
struct Page {
    Page() : engine(nullptr, &system)
    {
        engine.NewDocument(7000, 10000, 2);
        int index = 0;
        for (int i = 1; i < 10; ++i) {
            reru::CMangaLayer* layer = i % 3 == 0 ? engine.AddLayer8(index, false, 0) : engine.AddLayer32(index, false);
            const int y = i * 900;
            if (layer->Is8bpp())
                layer->GetTile8().FillRect(500, y, 6000, 700, 200);
            else
                layer->GetTile32().FillRect(300 + i * 100, y, 5000, 800, 0xFF000000u | uint32_t(i * 0x1F3D5B));
            // A patch of pixels that differ, as drawn pages have: no tile of it is uniform.
            for (int py = 0; py < 1200; ++py)
                for (int px = 0; px < 1200; ++px) {
                    const uint32_t v = uint32_t((px * 7 + py * 13 + i * 31) & 255);
                    if (layer->Is8bpp())
                        layer->GetTile8().SetPixel(2000 + px, 4000 + py, uint8_t(v));
                    else
                        layer->GetTile32().SetPixel(2000 + px, 4000 + py, 0x80000000u | v << 16 | (255 - v) << 8 | v);
                }
            layer->Update();
        }
        view.SetEngine(&engine);
        view.Resize(1200, 900);
        view.GetInfo()->SetZoom(0.25);
        view.CenterOn(3500, 5000);
        navi.SetTop(22);
    }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaNaviView navi;
    NullNavi window;
};

Page& SharedPage()
{
    static Page page;
    return page;
}

void BM_NaviForcedSetup(benchmark::State& state)
{
    Page& p = SharedPage();
    for (auto _ : state) {
        p.navi.Setup(&p.view, 219, 186, true, 0, true);
        benchmark::DoNotOptimize(p.engine.GetNavigatorImage().GetPixel(10, 10));
    }
}
BENCHMARK(BM_NaviForcedSetup)->Unit(benchmark::kMillisecond);

// What the idle refresh costs the user-interface thread after an edit.
void BM_NaviRefreshPreview(benchmark::State& state)
{
    Page& p = SharedPage();
    p.navi.Setup(&p.view, 219, 186, true, 0, true);
    for (auto _ : state) {
        p.engine.GetMerged()->Update(100, 100, 50, 50);
        p.navi.RefreshPicture(&p.view, true);
        benchmark::DoNotOptimize(p.engine.GetNavigatorImage().GetPixel(10, 10));
    }
}
BENCHMARK(BM_NaviRefreshPreview)->Unit(benchmark::kMillisecond);

void BM_NaviDraw(benchmark::State& state)
{
    Page& p = SharedPage();
    p.navi.Setup(&p.view, 219, 186, true, 0, true);
    p.view.GetInfo()->SetAngle(state.range(0) == 0 ? 0.0 : 0.4);
    for (auto _ : state) {
        p.navi.Draw(&p.window, &p.view);
        benchmark::DoNotOptimize(p.navi.Image().GetPixel(10, 10));
    }
    p.view.GetInfo()->SetAngle(0.0);
}
BENCHMARK(BM_NaviDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 300 rectangles on a vector layer, the list 230 x 400 scrolled to its middle, the pointer over
// a row.
void BM_ObjectListDraw(benchmark::State& state)
{
    EnsureApplication();
    reru::CMangaSystem system;
    reru::CMangaEngine engine(nullptr, &system);
    engine.NewDocument(2000, 2000, 2);
    int index = 0;
    reru::CMangaLayer* layer = engine.AddVectorLayer(index, false);
    for (int i = 0; i < 300; ++i) {
        reru::CMangaVector* object = engine.InsertVector(layer, 1000);
        object->SetRect(5 * i, 5 * i, 40 + i, 30 + i);
        object->GetProp().name = L"Object " + std::to_wstring(i);
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    reru::CMangaView view;
    view.SetEngine(&engine);
    auto* bar = new TScrollBar(nullptr, sbVertical);
    reru::CMangaViewObject list;
    list.SetScrollBar(bar);
    NullList window;
    list.Resize(&window, &view, 230, 400);
    bar->SetPosition(300 * reru::CMangaViewObject::kRowHeight / 2);
    list.MouseMove(&window, &view, 120, 100);
    for (auto _ : state) {
        list.Draw(&window, &view);
        benchmark::DoNotOptimize(list.Surface().GetPixel(10, 10));
    }
    TObject::Free(bar);
}
BENCHMARK(BM_ObjectListDraw)->Unit(benchmark::kMillisecond);

} // namespace
