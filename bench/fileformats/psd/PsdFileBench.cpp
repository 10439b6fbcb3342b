// Saving and opening the comic page (9 layers, 4299 x 6071) as a layered PSD file through SavePsd
// and LoadPsd. Argument: multithreading off (0) or on (1); the threaded save writes the same bytes
// as the serial one (checked before the timed runs). Counters: raw pixel MB/s, the file's size and,
// for opening, the milliseconds of one read spent reading, decoding and refreshing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/fileformats/ComicPageDocument.h"
#include "document/MangaBench.h"
#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/psd/PsdFile.h"
#include "foundation/MultiThread.h"

namespace {

using namespace reru;
using tvbench::ScratchFolder;

// The reader's benchmark slots, which each read starts from zero: channel data decoded and put
// into the layers, the layers' derived images rebuilt, channel data read.
constexpr int kBenchDecode = 50;
constexpr int kBenchRefresh = 51;
constexpr int kBenchRead = 52;

std::unique_ptr<CMangaEngine> PageDocument()
{
    return tvbench::PageDocument(false);
}

void Counters(benchmark::State& state, const std::filesystem::path& file)
{
    state.counters["raw_MB/s"] =
        benchmark::Counter(tvbench::ThePage().rawBytes / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["psd_MB"] = double(std::filesystem::file_size(file)) / 1e6;
}

void BM_SavePsd(benchmark::State& state)
{
    static std::unique_ptr<CMangaEngine> engine = PageDocument();
    ScratchFolder dir;
    const TPSDSaveOption option;
    SetMultiThread(false);
    SavePsd(dir.W("serial.psd"), engine.get(), &option, nullptr, nullptr, nullptr);
    SetMultiThread(true);
    SavePsd(dir.W("threaded.psd"), engine.get(), &option, nullptr, nullptr, nullptr);
    if (std::filesystem::file_size(dir.P("serial.psd")) != std::filesystem::file_size(dir.P("threaded.psd")) ||
        std::system(("cmp -s '" + dir.P("serial.psd").string() + "' '" + dir.P("threaded.psd").string() + "'").c_str()) != 0) {
        state.SkipWithError("threaded bytes differ from serial ones");
        return;
    }
    SetMultiThread(state.range(0) != 0);
    for (auto _ : state)
        if (!SavePsd(dir.W("page.psd"), engine.get(), &option, nullptr, nullptr, nullptr))
            state.SkipWithError("save failed");
    Counters(state, dir.P("page.psd"));
}

void BM_OpenPsd(benchmark::State& state)
{
    ScratchFolder dir;
    {
        std::unique_ptr<CMangaEngine> engine = PageDocument();
        SetMultiThread(true);
        if (!SavePsd(dir.W("page.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    SetMultiThread(state.range(0) != 0);
    TPSDLoadOption option;
    option.reduceKinds = true;
    const CMangaBench& bench = CMangaBench::GetInstance();
    double readMs = 0, decodeMs = 0, refreshMs = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<CMangaEngine>(nullptr, nullptr);
        if (!LoadPsd(dir.W("page.psd"), engine.get(), &option, nullptr))
            state.SkipWithError("open failed");
        state.PauseTiming();  // freeing the document is not part of opening it
        readMs += bench.Elapsed(kBenchRead);
        decodeMs += bench.Elapsed(kBenchDecode);
        refreshMs += bench.Elapsed(kBenchRefresh);
        engine.reset();
        state.ResumeTiming();
    }
    Counters(state, dir.P("page.psd"));
    const double n = double(state.iterations());
    state.counters["read_ms"] = readMs / n;
    state.counters["decode_ms"] = decodeMs / n;
    state.counters["refresh_ms"] = refreshMs / n;
}

BENCHMARK(BM_SavePsd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_OpenPsd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
