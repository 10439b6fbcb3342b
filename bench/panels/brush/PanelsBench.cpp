// The brush palette's list, drawn on every pointer move over it, and the colour window, redrawn on
// every pointer move over it through the active document's display transform.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushListView.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "forms/Application.h"
#include "forms/ListCtrls.h"
#include "platform/qt/QtServices.h"
#include "tests/document/IccTestProfiles.h"

// After the program's headers: Qt's keyword macros ("slots") would rename their members.
#include <QByteArray>
#include <QtGlobal>

namespace {

TApplication* App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static TApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    auto* a = new TApplication(argc, argv);
    plat::InstallQtServices();
    return a;
  }();
  return app;
}

// 60 brushes of every kind in 4 groups (one folded), the list 158 x 370 as in a palette of the
// default size, the pointer over a row so that the hover and the gear are drawn too.
void BM_BrushListDraw(benchmark::State& state) {
  App();
  TScrollBar bar(nullptr, sbVertical);
  std::vector<reru::CBrushInfo> brushes(60);
  for (int i = 0; i < 60; ++i) {
    brushes[static_cast<std::size_t>(i)].name = L"Brush " + std::to_wstring(i);
    brushes[static_cast<std::size_t>(i)].SetKind(i % 16);
    brushes[static_cast<std::size_t>(i)].size = 1.5 * (i + 1);
    brushes[static_cast<std::size_t>(i)].group = i % 5 == 4 ? -1 : i % 4;
  }
  reru::CMangaBrushListView view;
  view.Setup(&bar, 70, &brushes);
  view.Groups() = {{true, L"Pens"}, {true, L"Inks"}, {false, L"Paint"}, {true, L"Effects"}};
  reru::CImage32 gear(12, 12);
  gear.Fill(0x80808080u);
  view.SetIcon(&gear);
  view.Resize(158, 370, 170, 64);
  view.Select(3);
  view.MouseMove(150, 70 + 45);
  for (auto _ : state) {
    view.DrawList(false);
    benchmark::DoNotOptimize(view.ListImage().Pixels());
  }
  state.counters["rows"] = view.RowCount();
}
BENCHMARK(BM_BrushListDraw)->Unit(benchmark::kMillisecond);

class DocumentHost : public IBrushWindowHost {
 public:
  DocumentHost() : engine(&align, &system) {
    engine.NewDocument(64, 64, 2);
    const std::vector<uint8_t> rgb = dt::SrgbProfile();
    const std::vector<uint8_t> monitor = dt::DisplayProfile();
    reru::CMangaEngineCMS& cms = *engine.GetCMS();
    cms.SetRgbProfile(rgb.data(), rgb.size());
    cms.SetMonitorProfile(monitor.data(), monitor.size());
    cms.SetEnabled(true);
    cms.RebuildTransforms();
  }
  reru::CMangaControl& Control() override { return control; }
  reru::CMangaSystem& System() override { return system; }
  reru::CMangaEngine* Document() override { return &engine; }

  reru::CMangaControl control;
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  reru::CMangaEngine engine;
};

// The colour window at its default size with a display profile on: picker, chips and labels.
void BM_ColorWindowRedraw(benchmark::State& state) {
  App();
  auto host = std::make_unique<DocumentHost>();
  DocumentHost* h = host.get();
  InstallBrushWindowHost(std::move(host));
  auto* window = NewForm<TFormColor>(App());
  window->SetClientSize(206, 170);
  window->FormResize(window);
  h->control.SetForeColor(0xFF3080C0u);
  window->SyncFromControl(false);
  if (!h->engine.GetCMS()->HasMonitorProfile()) state.SkipWithError("no display transform");
  for (auto _ : state) {
    window->Redraw();
    benchmark::DoNotOptimize(window->pickerImage.Pixels());
  }
  state.counters["picker_w"] = window->pickerImage.Width();
  state.counters["picker_h"] = window->pickerImage.Height();
  TObject::Free(window);
  InstallBrushWindowHost(nullptr);
}
BENCHMARK(BM_ColorWindowRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
