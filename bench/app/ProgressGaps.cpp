// How often each long command reports its progress: the program's start-up (offscreen), then,
// for every case, a new document of SIZE x SIZE pixels with painted 32-bit layers, the command
// run the way its menu item runs it, and one line of figures:
//
//   CASE total_ms T reports R longest_ms G (where) first_ms F shown_ms S brackets B outside_ms O
//
// A command may open several progress brackets (BeginProgress to EndProgress) one after another;
// total_ms is their time together, reports the number of reports the progress window received,
// longest_ms the longest time without one inside a bracket (from its start, between two reports or
// up to its end: "where" says which), first_ms the time from the first bracket's start to its first
// report, shown_ms the time at which its window was shown (-1 when it was not), outside_ms the
// longest time the command ran outside any bracket (without a progress window). A command that
// ran without any bracket prints "no progress" and the time it took.
//
//   progress_gaps [--size N] [--cases a,b,c] [--list]
//
// The window the progress calls drive is a recording stand-in for the program's own progress
// window, which it passes everything on to: the reports reach the real window and its pump, as
// in the program. Run it pinned (taskset -c 0,1 mimics a two-core machine) with the load beside
// it; bench/app/progress_gaps.sh does both. With PROGRESS_GAPS_MARKS set, each line is followed by
// the longest gap's place on the monotonic clock, for a profile of it (perf record -k mono, then
// perf report --time FROM,TO).

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/DisplayProfileFinder.h"
#include "app/EntryPoint.h"
#include "app/SaveHooks.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/LayerCommands.h"
#include "filters/FilterChannelWin.h"
#include "filters/FilterDialogs.h"
#include "filters/FilterGaussWin.h"
#include "filters/FilterHSVWin.h"
#include "filters/FilterLensWin.h"
#include "filters/FilterMosaicWin.h"
#include "filters/FilterMotionWin.h"
#include "filters/FilterNoiseWin.h"
#include "filters/FilterPosterWin.h"
#include "filters/FilterRadialWin.h"
#include "filters/FilterUnsharpWin.h"
#include "filters/engine/TileSpans.h"
#include "forms/Application.h"
#include "foundation/FileHelpers.h"
#include "foundation/MultiThread.h"
#include "foundation/ProgressWindow.h"
#include "foundation/TextConvert.h"
#include "image/Image32.h"
#include "input/MangaEvent.h"
#include "panels/tools/ProgressWin.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/qt/QtServices.h"
#include "view/MangaView.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// One outermost bracket of a command: BeginProgress to EndProgress, and the reports between.
struct TBracket {
  Clock::time_point begin, end;
  bool ended = false;
  std::vector<Clock::time_point> reports;
  Clock::time_point shownAt;
  bool shown = false;
};

// Passes everything on to the program's progress window and notes, for each outermost bracket of
// the command timed, when it began and ended, when the window showed and when each report came.
class CRecordingWindow : public reru::CProgressWindowBase {
 public:
  explicit CRecordingWindow(TFormProgress& real) : real_(real) {}

  bool IsWindowVisible() const override { return real_.IsWindowVisible(); }
  void ShowWindow() override {
    if (TBracket* b = Open(); b != nullptr && !b->shown) {
      b->shown = true;
      b->shownAt = Clock::now();
    }
    real_.ShowWindow();
  }
  void HideWindow() override { real_.HideWindow(); }
  void SetCancelEnabled(bool enabled) override {
    // BeginProgress sets the switch right after it resets the window.
    Began();
    real_.SetCancelEnabled(enabled);
  }
  int BarMaximum() const override { return real_.BarMaximum(); }
  void SetBarPosition(int position) override {
    // Every report sets the bar, whatever its kind.
    if (TBracket* b = Open()) b->reports.push_back(Clock::now());
    real_.SetBarPosition(position);
  }
  std::wstring StatusText() const override { return real_.StatusText(); }
  void SetStatusText(const std::wstring& text) override { real_.SetStatusText(text); }
  void RefreshWindow() override { real_.RefreshWindow(); }
  void PumpMessages() override { real_.PumpMessages(); }
  void OperationEnded() override {
    if (TBracket* b = Open()) {
      b->ended = true;
      b->end = Clock::now();
    }
    real_.OperationEnded();
  }

  void Arm() {
    brackets.clear();
    armed = true;
  }
  // A bracket opened inside another belongs to it.
  void Began() {
    if (armed && Open() == nullptr) {
      brackets.emplace_back();
      brackets.back().begin = Clock::now();
    }
  }

  bool armed = false;
  std::vector<TBracket> brackets;

 private:
  TBracket* Open() { return !brackets.empty() && !brackets.back().ended ? &brackets.back() : nullptr; }
  TFormProgress& real_;
};

CRecordingWindow* g_window = nullptr;

// The dialogs of the main window's commands answer as the case sets them.
class CAnswers : public ICommandDialogs {
 public:
  std::function<bool(TImageSizeRequest&)> imageSize;
  std::function<bool(TRotateRequest&)> rotate;
  std::function<bool(TRasterizeRequest&)> rasterize;
  bool ImageSize(TImageSizeRequest& r) override { return imageSize && imageSize(r); }
  bool RotateAngle(TRotateRequest& r) override { return rotate && rotate(r); }
  bool RasterizeOptions(TRasterizeRequest& r) override { return rasterize && rasterize(r); }
};

CAnswers* g_answers = nullptr;

void StartUp(TApplication&) {
  std::setlocale(LC_NUMERIC, "C");
  plat::InstallQtServices();
  InstallDisplayProfileFinder();
  StartProgramWindows();
  // The save's own services answer their option dialogs with the states they are given.
  ShellHooks().save = std::make_unique<ISaveServices>();
  auto answers = std::make_unique<CAnswers>();
  g_answers = answers.get();
  InstallCommandDialogs(std::move(answers));
  // Every question (large areas, merged layers) answers OK.
  plat::InstallMessageBox([](const plat::MessageBoxRequest& r) {
    return r.buttons == plat::MsgButtons::YesNo || r.buttons == plat::MsgButtons::YesNoCancel ? int(plat::kMsgYes)
                                                                                                  : int(plat::kMsgOk);
  });
  MainForm->SetBounds(0, 0, 1400, 900);
  MainForm->Show();
  MainForm->FReady = true;
}

// A picture with smooth parts and fine detail, opaque: what a painted page holds, neither empty
// tiles nor noise alone.
void Paint(reru::CImageTile32& tile) {
  const int w = tile.Width(), h = tile.Height();
  std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t n = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
      n ^= n >> 13;
      n *= 0x5bd1e995u;
      n ^= n >> 15;
      const std::uint32_t r = (std::uint32_t(x) * 255u / std::uint32_t(w) + (n & 15u)) & 255u;
      const std::uint32_t g = (std::uint32_t(y) * 255u / std::uint32_t(h) + ((n >> 4) & 15u)) & 255u;
      const std::uint32_t b = ((x / 64 + y / 64) & 1) != 0 ? 230u : 40u + ((n >> 8) & 7u);
      row[static_cast<std::size_t>(x)] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    reru::StoreRowSpan(tile, y, 0, w, row.data());
  }
}

TMDIChild* NewPainted(int size, int layers = 1) {
  TMDIChild* child = MainForm->NewDocument(size, size, 350, reru::CMangaLayer::k32bpp, false, 0, -1);
  if (child == nullptr) return nullptr;
  reru::CMangaEngine& document = *child->Document();
  for (int i = 1; i < layers; ++i) {
    int index = 0;
    document.AddLayer32(index, false);
  }
  for (int i = 0; i < document.GetLayers().Count(); ++i) {
    reru::CMangaLayer* layer = document.GetLayer(i);
    if (layer == nullptr || !layer->Is32bpp()) continue;
    Paint(layer->GetTile32());
    reru::RefreshLayer(&child->View(), layer);
  }
  QCoreApplication::processEvents();
  return child;
}

void CloseAll() {
  for (int i = MainForm->MDIChildCount() - 1; i >= 0; --i) {
    TMDIChild* child = static_cast<TMDIChild*>(MainForm->MDIChildren(i));
    child->Document()->ClearModified();
    TObject::Free(child);
  }
  QCoreApplication::processEvents();
}

// A dialog of the Filter menu, its values set by `set` once it shows, closed with OK.
void RunDialog(int id, std::function<void()> set) {
  QTimer::singleShot(0, [set] {
    if (set) set();
    for (TForm* f : TForm::AllForms())
      if (f->Modal()) f->SetModalResult(mrOk);
  });
  RunFilterDialog(id);
}

struct TCase {
  const char* name;
  // Prepares the document (not timed) and returns the command to time.
  std::function<std::function<void()>(int size, const std::string& scratch)> make;
};

std::string g_scratch;

std::vector<TCase> Cases() {
  const auto filter = [](int id, std::function<void()> set) {
    return [id, set](int size, const std::string&) -> std::function<void()> {
      NewPainted(size);
      return [id, set] { RunDialog(id, set); };
    };
  };
  const auto menu = [](int id) {
    return [id](int size, const std::string&) -> std::function<void()> {
      NewPainted(size);
      return [id] { MainForm->RunFilter(id); };
    };
  };
  const auto save = [](const wchar_t* ext, int layers) {
    return [ext, layers](int size, const std::string& scratch) -> std::function<void()> {
      TMDIChild* child = NewPainted(size, layers);
      const std::wstring path = reru::Utf8ToWide(scratch) + L"/save" + ext;
      return [child, path, ext] {
        bool cancelled = false;
        if (!child->SaveDocument(path, ext, cancelled, false)) std::fprintf(stderr, "save failed\n");
      };
    };
  };
  const auto open = [](const wchar_t* ext, int layers) {
    return [ext, layers](int size, const std::string& scratch) -> std::function<void()> {
      TMDIChild* child = NewPainted(size, layers);
      const std::wstring path = reru::Utf8ToWide(scratch) + L"/open" + ext;
      bool cancelled = false;
      if (!child->SaveDocument(path, ext, cancelled, false)) std::fprintf(stderr, "save for open failed\n");
      CloseAll();
      return [path] {
        if (!MainForm->OpenFile(path, false)) std::fprintf(stderr, "open failed\n");
      };
    };
  };
  const auto layerRewrite = [](std::function<void(reru::CMangaEngine&)> run) {
    return [run](int size, const std::string&) -> std::function<void()> {
      TMDIChild* child = NewPainted(size);
      return [child, run] { run(*child->Document()); };
    };
  };
  return {
      {"gauss-r200", filter(12, [] { FormFilterGauss->TrackBarRadius->SetPosition(200); })},
      {"gauss-r5", filter(12, [] { FormFilterGauss->TrackBarRadius->SetPosition(30); })},
      {"motion-128", filter(13, [] { FormFilterMotion->TrackBarStrength->SetPosition(128); })},
      {"radial-256", filter(14, [] { FormFilterRadial->TrackBarStrength->SetPosition(256); })},
      {"lens-r300", filter(15,
                           [] {
                             FormFilterLens->TrackBarRadius->SetPosition(200);
                             FormFilterLens->TrackBarAdjust->SetPosition(0);
                           })},
      {"lens-r300-bright", filter(15,
                                  [] {
                                    FormFilterLens->TrackBarRadius->SetPosition(200);
                                    FormFilterLens->TrackBarAdjust->SetPosition(100);
                                  })},
      {"lens-r30", filter(15,
                          [] {
                            FormFilterLens->TrackBarRadius->SetPosition(110);
                            FormFilterLens->TrackBarAdjust->SetPosition(0);
                          })},
      {"unsharp-r200", filter(24, [] { FormFilterUnsharp->TrackBarRadius->SetPosition(200); })},
      {"mosaic-64", filter(16, [] { FormFilterMosaic->UpDownX->SetPosition(64); })},
      {"noise-512", filter(17, [] { FormFilterNoise->TrackBar->SetPosition(512); })},
      {"hsv", filter(5, [] { FormFilterHSV->TrackBarH->SetPosition(300); })},
      {"balance", filter(6, nullptr)},
      {"chromatic", filter(7, nullptr)},
      {"channel-op", filter(4, nullptr)},
      {"levels", filter(1, nullptr)},
      {"tone-curve", filter(2, nullptr)},
      {"channel-amp", filter(3, [] { FormFilterChannel->TrackBarR->SetPosition(0); })},
      {"posterise", filter(10, nullptr)},
      {"gradient-map", filter(11, nullptr)},
      {"concentration-lines", filter(18, nullptr)},
      {"speed-lines", filter(19, nullptr)},
      {"burst-lines", filter(20, nullptr)},
      {"pattern", filter(23, nullptr)},
      {"mono-luma", menu(8)},
      {"mono-mean", menu(9)},
      {"clouds", menu(21)},
      {"sand", menu(22)},
      {"image-size-up",
       [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size);
         return [size] {
           g_answers->imageSize = [size](TImageSizeRequest& r) {
             r.resultWidth = size * 3 / 2;
             r.resultHeight = size * 3 / 2;
             return true;
           };
           MainForm->ChangeImageSize();
         };
       }},
      {"image-size-down",
       [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size);
         return [size] {
           g_answers->imageSize = [size](TImageSizeRequest& r) {
             r.resultWidth = size / 2;
             r.resultHeight = size / 2;
             return true;
           };
           MainForm->ChangeImageSize();
         };
       }},
      {"layer-turn-free",
       [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size);
         return [] {
           g_answers->rotate = [](TRotateRequest& r) {
             r.angle = 0.3;
             r.angleText = L"17";
             r.highQuality = true;
             return true;
           };
           MainForm->RotateLayerByAngle();
         };
       }},
      {"layer-turn-90", [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size);
         return [] { MainForm->RotateLayer90(0); };
       }},
      {"layer-stretch", layerRewrite([](reru::CMangaEngine& d) {
         reru::BeginProgress(false);
         d.GetCurrentLayer()->Stretch(1.4, 1.4, false, reru::GetProgressCallback());
         reru::EndProgress();
       })},
      {"rasterize-new",
       [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size, 3);
         return [] {
           g_answers->rasterize = [](TRasterizeRequest&) { return true; };
           MainForm->RasterizeToNew();
         };
       }},
      {"combine-layers",
       [](int size, const std::string&) -> std::function<void()> {
         NewPainted(size, 3);
         return [] {
           g_answers->rasterize = [](TRasterizeRequest&) { return true; };
           MainForm->CombineLayers();
         };
       }},
      {"to-8bpp", layerRewrite([](reru::CMangaEngine&) {
         TMDIChild* child = static_cast<TMDIChild*>(MainForm->ActiveMDIChild());
         reru::ConvertLayerTo8(&child->Event(), false);
       })},
      {"to-1bpp", layerRewrite([](reru::CMangaEngine&) {
         TMDIChild* child = static_cast<TMDIChild*>(MainForm->ActiveMDIChild());
         reru::ConvertLayerTo1(&child->Event());
       })},
      {"opaque", layerRewrite([](reru::CMangaEngine& d) {
         reru::BeginProgress(false);
         d.MakeOpaque(reru::GetProgressCallback());
         reru::EndProgress();
       })},
      {"line-art", layerRewrite([](reru::CMangaEngine& d) {
         reru::BeginProgress(false);
         d.ExtractLineArt(0xFF000000u, reru::GetProgressCallback());
         reru::EndProgress();
       })},
      {"save-tvp", save(L".tvp", 3)},
      {"open-tvp", open(L".tvp", 3)},
      {"save-psd", save(L".psd", 3)},
      {"open-psd", open(L".psd", 3)},
      {"save-png", save(L".png", 1)},
      {"save-png-merged", save(L".png", 3)},
      {"open-png", open(L".png", 1)},
      {"save-tif", save(L".tif", 1)},
      {"open-tif", open(L".tif", 1)},
      {"save-bmp", save(L".bmp", 1)},
      {"open-bmp", open(L".bmp", 1)},
      {"save-jpg", save(L".jpg", 1)},
      {"open-jpg", open(L".jpg", 1)},
      {"print-pdf",
       [](int size, const std::string& scratch) -> std::function<void()> {
         TMDIChild* child = NewPainted(size, 2);
         const std::wstring path = reru::Utf8ToWide(scratch) + L"/print.pdf";
         return [child, path, size] {
           std::unique_ptr<plat::Printer> printer = plat::MakeFilePrinter(path, 350, size, size);
           if (!printer) {
             std::fprintf(stderr, "no file printer\n");
             return;
           }
           MainForm->PrintDocument(*printer, *child->Document(), printer->Caps(), 0);
         };
       }},
  };
}

void Report(const char* name, Clock::time_point start, Clock::time_point stop) {
  CRecordingWindow& w = *g_window;
  if (w.brackets.empty()) {
    std::printf("%-20s no progress, %.0f ms\n", name, MsBetween(start, stop));
    return;
  }
  // The longest time without a report inside the brackets (from a begin, between two reports, up
  // to an end), and the longest time of the command outside any bracket (no window at all).
  double longest = 0, outside = 0, total = 0;
  const char* where = "";
  std::size_t reports = 0;
  Clock::time_point longestEnd{};
  Clock::time_point last = start;
  for (TBracket& b : w.brackets) {
    if (!b.ended) b.end = stop;
    outside = std::max(outside, MsBetween(last, b.begin));
    last = b.end;
    total += MsBetween(b.begin, b.end);
    reports += b.reports.size();
    std::vector<Clock::time_point> marks{b.begin};
    marks.insert(marks.end(), b.reports.begin(), b.reports.end());
    marks.push_back(b.end);
    for (std::size_t i = 1; i < marks.size(); ++i) {
      const double gap = MsBetween(marks[i - 1], marks[i]);
      if (gap > longest) {
        longest = gap;
        longestEnd = marks[i];
        where = i == 1 ? "start" : i + 1 == marks.size() ? "end" : "between";
      }
    }
  }
  outside = std::max(outside, MsBetween(last, stop));
  const TBracket& first = w.brackets.front();
  const double firstReport = first.reports.empty() ? -1 : MsBetween(first.begin, first.reports.front());
  const double shown = first.shown ? MsBetween(first.begin, first.shownAt) : -1;
  std::printf(
      "%-20s total_ms %6.0f reports %4zu longest_ms %6.0f (%-7s) first_ms %5.0f shown_ms %5.0f brackets %zu "
      "outside_ms %5.0f\n",
      name, total, reports, longest, where, firstReport, shown, w.brackets.size(), outside);
  // With PROGRESS_GAPS_MARKS set, where the longest gap ends on the monotonic clock, in seconds, for
  // a profile of it (perf record -k mono, then perf report --time FROM,TO).
  if (std::getenv("PROGRESS_GAPS_MARKS") != nullptr)
    std::printf("  longest gap %.6f,%.6f\n",
                std::chrono::duration<double>(longestEnd.time_since_epoch()).count() - longest / 1000.0,
                std::chrono::duration<double>(longestEnd.time_since_epoch()).count());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int size = 6000;
  std::string only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) size = std::atoi(argv[++i]);
    else if (a == "--cases" && i + 1 < argc) only = "," + std::string(argv[++i]) + ",";
    else if (a == "--list") list = true;
  }
  const std::vector<TCase> cases = Cases();
  if (list) {
    for (const TCase& c : cases) std::printf("%s\n", c.name);
    return 0;
  }
  TApplication application(argc, argv);
  StartUp(application);
  QCoreApplication::processEvents();
  if (FormProgress == nullptr) {
    std::fprintf(stderr, "no progress window\n");
    return 1;
  }
  CRecordingWindow spy(*FormProgress);
  g_window = &spy;
  reru::InstallProgressWindow(&spy);
  char folder[] = "/tmp/progress_gaps.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_scratch = folder;
  std::printf("size %d, %d workers, load %s\n", size, reru::WorkerCount(), [] {
    static char text[64] = "?";
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (std::fscanf(f, "%63s", text) != 1) text[0] = 0;
      std::fclose(f);
    }
    return text;
  }());
  for (const TCase& c : cases) {
    if (!only.empty() && only.find("," + std::string(c.name) + ",") == std::string::npos) continue;
    const std::function<void()> run = c.make(size, g_scratch);
    spy.Arm();
    const Clock::time_point start = Clock::now();
    run();
    const Clock::time_point stop = Clock::now();
    spy.armed = false;
    Report(c.name, start, stop);
    CloseAll();
  }
  std::system((std::string("rm -rf ") + folder).c_str());
  std::fflush(stdout);
  std::_Exit(0);
}
