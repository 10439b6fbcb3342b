// The web export of a comic project: pages of 6094 x 8598 pixels (a large manga page at 600 dpi)
// with one 1-bit ink layer, each loaded from its .tvp file, flattened to 8-bit grey, fitted into a
// 1000-pixel box and written as PNG. Counters: seconds per page, and the peak resident memory of
// the run (the high-water mark is reset before it), which must not grow with the page count since
// one page is held at a time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/TextConvert.h"
#include "image/Random.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"

namespace {

using namespace reru;

constexpr int kWidth = 6094;
constexpr int kHeight = 8598;
constexpr int kMargin = 400;

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvprojbenchXXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path_ / "out");
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::wstring W(const std::string& name) const { return Utf8ToWide((path_ / name).string()); }

private:
    std::filesystem::path path_;
};

// A page of panel borders and seeded ink strokes, saved once for every benchmark.
const Scratch& PageFolder()
{
    static const Scratch scratch = [] {
        Scratch s;
        std::unique_ptr<CMangaEngine> page = LumbraManager::GetInstance()->CreateEngine();
        page->NewDocument(kWidth, kHeight, CMangaLayer::k1bpp);
        page->SetDpi(600);
        CImageTile1& ink = page->GetLayer(0)->GetTile1();
        for (int y : {kMargin, 2800, 5600, kHeight - kMargin})
            ink.FillRect(kMargin, y, kWidth - 2 * kMargin, 8, 1);
        ink.FillRect(kMargin, kMargin, 8, kHeight - 2 * kMargin, 1);
        ink.FillRect(kWidth - kMargin - 8, kMargin, 8, kHeight - 2 * kMargin, 1);
        reru::srand(7);
        for (int i = 0; i < 3000; ++i) {
            const int x = int(RandRange(kMargin, kWidth - kMargin - 60));
            const int y = int(RandRange(kMargin, kHeight - kMargin - 60));
            ink.FillRect(x, y, int(RandRange(3, 60)), int(RandRange(3, 60)), 1);
        }
        if (!SaveTvp(*page, s.W("page.tvp"), {}))
            std::abort();
        return s;
    }();
    return scratch;
}

// Resets the process's peak resident size, then reads it after the run.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void BM_WebExport(benchmark::State& state)
{
    const Scratch& folder = PageFolder();
    const int pages = int(state.range(0));
    CMangaProjectView project;
    project.SetPath(folder.W("book.tvps"));
    project.SetNombre(false);
    project.SetPageCount(pages);
    for (int i = 0; i < pages; ++i)
        project.GetPage(i)->filename = L"page.tvp";
    TProjectExportOptions options;
    options.folder = folder.W("out");
    options.firstNumber = 1;
    options.lastNumber = pages;
    TProjectWebOptions web;
    web.boxWidth = 1000;
    web.boxHeight = 1000;
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const TProjectExportResult result = ExportProjectWeb(project, options, web);
        peak = PeakMegabytes();
        if (!result.Succeeded() || result.written != pages)
            state.SkipWithError("export failed");
    }
    state.counters["s_per_page"] =
        benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_WebExport)->Arg(5)->Arg(10)->Arg(20)->ArgName("pages")->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
