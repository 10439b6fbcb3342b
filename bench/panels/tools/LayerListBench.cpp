// The layer list's drawing, which the panel runs on every pointer move over it: a list of every
// kind of row at the panel's list size, and a long list scrolled to its middle (the rows off the
// picture must cost nothing). Real fonts, as the program draws them.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "imaging/MangaSystem.h"
#include "panels/tools/LayerListView.h"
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

struct NullWindow : reru::ILayerListWindow {
    void ShowList(const reru::CImageViewWin32&, int, int) override {}
};

// A document of `rows` layers cycling through every kind of row: 32-, 8- and 1-bit layers with
// thumbnails, a mask, a clipped layer, a halftone, vector and text layers and open folders.
struct List {
    explicit List(int rows) : engine(nullptr, &system)
    {
        EnsureApplication();
        engine.NewDocument(1024, 1024, 2);
        int index = 0;
        for (int i = 1; i < rows; ++i) {
            reru::CMangaLayer* layer = nullptr;
            switch (i % 8) {
            case 0: layer = engine.AddLayer32(index, false); break;
            case 1: layer = engine.AddLayer8(index, false, 0); break;
            case 2: layer = engine.AddLayer1(index, false); layer->SetColor(0xFFFF0000u); break;
            case 3: layer = engine.AddLayer8(index, false, 1); break;
            case 4: layer = engine.AddLayer32(index, false); layer->SetClipping(true); break;
            case 5: layer = engine.AddVectorLayer(index, false); break;
            case 6: layer = engine.AddLayer8(index, false, 0); layer->SetHalftone(1, 60, false); break;
            default: layer = engine.AddFolder(index, false); layer->SetFolderOpen(true); break;
            }
            layer->SetName(L"Layer number " + std::to_wstring(i));
            layer->ResizeThumbnails();
            layer->SetDraft(i % 5 == 0);
            layer->SetLocked(i % 7 == 0);
        }
        engine.SetCurrentLayer(rows / 2);
        view.SetEngine(&engine);
        bar = new TScrollBar(nullptr, sbVertical);
        list.SetScrollBar(bar, 73);
        list.Resize(&window, &view, 217, 251);
        pin.Resize(16, 40);
        pin.Fill(0xFFFFFFFFu);
        icon.Resize(11, 11);
        icon.Fill(0xFF0000FFu);
        for (int k = 0; k < 7; ++k)
            list.SetKindIcon(k, &icon);
        list.SetLinkIcon(0, &pin);
        list.SetLinkIcon(1, &pin);
        gear.Resize(18, 18);
        gear.Fill(0x80808080u);
        list.SetGearIcon(&gear);
        reru::CImage32 folder(41, 41);
        folder.Fill(0xFF808080u);
        list.SetFolderIcon(0, folder);
        list.SetFolderIcon(1, folder);
    }
    ~List() { TObject::Free(bar); }
    reru::CMangaSystem system;
    reru::CMangaEngine engine;
    reru::CMangaView view;
    reru::CMangaViewLayer list;
    NullWindow window;
    TScrollBar* bar = nullptr;
    reru::CImage32 pin, icon, gear;
};

// Arg: the number of rows; the list scrolled to its middle.
void BM_LayerListDraw(benchmark::State& state)
{
    List l(int(state.range(0)));
    l.bar->SetPosition(int(state.range(0)) * reru::CMangaViewLayer::RowHeight / 2);
    // The pointer over a row, as while the user moves over the list.
    l.list.MouseMove(&l.view, 120, 100);
    for (auto _ : state) {
        l.list.Draw(&l.window, &l.view);
        benchmark::DoNotOptimize(l.list.ListImage().GetPixel(10, 10));
    }
}
BENCHMARK(BM_LayerListDraw)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
