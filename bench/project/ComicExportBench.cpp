// Exporting an 8-page comic project whose pages are the nine-layer 4299 x 6071 page of
// bench/fileformats (two 1-bit inks, three screened 8-bit tones, four colour layers at 350 dpi),
// each page read from its .tvp file, with the options their dialogs open with: web PNG in 8-bit
// grey fitted into boxes of 1000 and 5000 pixels, merged 8-bit PSD files, and a print into a PDF
// file at the page's own resolution. Counters: seconds per page and the peak resident memory of
// the run above what the process held before it (the high-water mark is reset first), in MB.
// BM_ComicPageSteps takes one page of the web export apart.
//
//   taskset -c 0-7 build/bench/project/bench_project --benchmark_filter=BM_ComicExport
//   taskset -c 3 build/bench/project/bench_project --benchmark_filter=BM_ComicExport
//
// TV_BENCH_PAGE_DIR=folder keeps the page file there between runs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <chrono>
#include <sys/resource.h>

#include <QGuiApplication>

#include "bench/fileformats/ComicPageDocument.h"
#include "document/MangaBench.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "image/RectGeometry.h"
#include "platform/Printer.h"
#include "platform/qt/QtPrinter.h"
#include "project/engine/FitPicture.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PagePrint.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace {

using namespace reru;

constexpr int kPages = 8;
constexpr int kDpi = 350;

// The folder of the page file and the outputs: TV_BENCH_PAGE_DIR when set (the page is painted
// and saved there once and kept, so that repeated runs and profiles skip the painting), else a
// scratch folder of the run.
class PageFolder {
 public:
  static const PageFolder& Get() {
    static const PageFolder folder;
    return folder;
  }
  std::wstring W(const std::string& name) const { return Utf8ToWide((path_ / name).string()); }

 private:
  PageFolder() {
    const char* kept = std::getenv("TV_BENCH_PAGE_DIR");
    path_ = kept != nullptr ? std::filesystem::path(kept) : scratch_.P("");
    std::filesystem::create_directories(path_ / "out");
    if (std::filesystem::exists(path_ / "page.tvp")) return;
    std::unique_ptr<CMangaEngine> page = tvbench::PageDocument(true);
    page->SetCheckerBG(false);
    if (!SaveTvp(*page, W("page.tvp"), {})) std::abort();
  }
  tvbench::ScratchFolder scratch_;
  std::filesystem::path path_;
};

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = key;
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

void MakeProject(CMangaProjectView& project, const PageFolder& folder) {
  project.SetPath(folder.W("book.tvps"));
  project.SetNombre(false);
  project.SetPageCount(kPages);
  for (int i = 0; i < kPages; ++i) project.GetPage(i)->filename = L"page.tvp";
}

// One print job of the pages into a PDF file: the first page begins it, every later one starts
// a new page of it, as the project window's print command does.
class CPdfJob : public plat::Printer {
 public:
  explicit CPdfJob(std::unique_ptr<plat::Printer> pdf) : pdf_(std::move(pdf)) {}
  ~CPdfJob() override { Finish(); }
  plat::PrinterCaps Caps() const override { return pdf_->Caps(); }
  int Copies() const override { return 1; }
  void SetCopies(int) override {}
  void SetGreyscale(bool grey) override { pdf_->SetGreyscale(grey); }
  bool BeginDoc(const std::wstring& title) override {
    if (open_) return pdf_->NewPage();
    return open_ = pdf_->BeginDoc(title);
  }
  void Draw(int x, int y, const std::uint32_t* pixels, int width, int height, int stride) override {
    pdf_->Draw(x, y, pixels, width, height, stride);
  }
  bool EndDoc() override { return open_; }
  bool Finish() {
    if (!open_) return true;
    open_ = false;
    return pdf_->EndDoc();
  }

 private:
  std::unique_ptr<plat::Printer> pdf_;
  bool open_ = false;
};

// The printers need the toolkit's application object.
void EnsureApplication() {
  static std::unique_ptr<QGuiApplication> application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_project";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

// 0 web PNG box 1000, 1 web PNG box 5000, 2 PSD, 3 print into a PDF file at the page's own
// resolution; each with the options their dialogs open with.
void BM_ComicExport(benchmark::State& state) {
  const PageFolder& folder = PageFolder::Get();
  CMangaProjectView project;
  MakeProject(project, folder);
  TProjectExportOptions options;
  options.folder = folder.W("out");
  options.firstNumber = 1;
  options.lastNumber = kPages;
  const int kind = int(state.range(0));
  if (kind == 3) EnsureApplication();
  double peak = 0;
  for (auto _ : state) {
    const double before = StatusMegabytes("VmRSS:");
    ResetPeak();
    TProjectExportResult result;
    if (kind <= 1) {
      TProjectWebOptions web;
      web.boxWidth = web.boxHeight = kind == 0 ? 1000 : 5000;
      web.ignoreHalftone = true;
      web.monoColor = true;
      result = ExportProjectWeb(project, options, web);
    } else if (kind == 2) {
      result = ExportProjectPsd(project, options, {});
    } else {
      CPdfJob job(plat::MakePdfPrinter(folder.W("out/print.pdf"), kDpi, tvbench::kWidth, tvbench::kHeight));
      job.SetGreyscale(true);
      const plat::PrinterCaps caps = job.Caps();
      result = PrintProject(project, options, {}, [&](const TPrintedPage& page) {
        return PrintProjectPage(job, page, caps, 0);
      });
      if (!job.Finish()) state.SkipWithError("print job failed");
    }
    peak = StatusMegabytes("VmHWM:") - before;
    if (!result.Succeeded() || result.written != kPages) state.SkipWithError("export failed");
  }
  state.counters["s_per_page"] =
      benchmark::Counter(double(kPages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_ComicExport)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("kind")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the whole process (every thread), in milliseconds.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Wall and processor milliseconds of the steps of one page.
class StepClock {
 public:
  void Start() {
    wall_ = std::chrono::steady_clock::now();
    cpu_ = ProcessCpuMs();
  }
  void Stop(double& wall, double& cpu) {
    wall += MsSince(wall_);
    cpu += ProcessCpuMs() - cpu_;
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_ = 0;
};

// One page of the web export taken apart: load (with the reader's own split: file read, pixel
// decoding, derived images), flatten to 8-bit ink, fit into the box (rows on the workers), write;
// each step's wall time and the processor time of all threads in it ("_cpu").
void BM_ComicPageSteps(benchmark::State& state) {
  const PageFolder& folder = PageFolder::Get();
  CMangaProjectView project;
  MakeProject(project, folder);
  TProjectExportOptions options;
  const int box = int(state.range(0));
  double t[4] = {}, c[4] = {};
  double read = 0, decode = 0, refresh = 0;
  StepClock clock;
  // As the exports do: the tiles of one page are taken again by the next.
  const CSpareTileReserve reserve(uint64_t(1) << 30);
  for (auto _ : state) {
    clock.Start();
    std::unique_ptr<CMangaEngine> page = NewExportDocument();
    if (!LoadOutputPage(project, 0, *page, options, false)) state.SkipWithError("load failed");
    clock.Stop(t[0], c[0]);
    read += CMangaBench::GetInstance().Elapsed(52);
    decode += CMangaBench::GetInstance().Elapsed(50);
    refresh += CMangaBench::GetInstance().Elapsed(51);
    clock.Start();
    CImageTile8 flat;
    FlattenPage(*page, PageRasterInfo(*page, false, true), flat, nullptr);
    page.reset();
    clock.Stop(t[1], c[1]);
    clock.Start();
    NRECT r;
    FitAspect(box, box, flat.Width(), flat.Height(), r);
    CImageTile8 fitted;
    fitted.Resize(r.width, r.height);
    FitPicture(fitted, flat);
    clock.Stop(t[2], c[2]);
    clock.Start();
    WritePngLayer(folder.W("out/steps.png"), fitted, nullptr);
    clock.Stop(t[3], c[3]);
  }
  const double n = double(state.iterations());
  const char* names[4] = {"load", "flatten", "fit", "write"};
  for (int i = 0; i < 4; ++i) {
    state.counters[std::string(names[i]) + "_ms"] = t[i] / n;
    state.counters[std::string(names[i]) + "_cpu"] = c[i] / n;
  }
  state.counters["read_ms"] = read / n;
  state.counters["decode_ms"] = decode / n;
  state.counters["refresh_ms"] = refresh / n;
}
BENCHMARK(BM_ComicPageSteps)->Arg(1000)->Arg(5000)->ArgName("box")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
