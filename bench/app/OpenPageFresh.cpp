// Opening the comic page as a fresh process would: the program's start-up (the same
// installations and windows as its entry point, without the single-instance guard and the event
// loop), then the main window's OpenFile, the path File > Open takes, on a saved page.
//
//   open_page_fresh make FOLDER   paints the page and writes FOLDER/page.tvp and FOLDER/page.psd
//   open_page_fresh open FILE     starts, opens FILE, prints one line of figures and ends
//
// The line: start_ms (process start to the main window ready), open_ms (OpenFile: the read and
// the new document window), shown_ms (open_ms and the events it left queued, painted), total_ms
// (process start to shown), the processor time of OpenFile on all threads (open_cpu_ms) and on
// the calling thread alone (main_cpu_ms: what no worker can take over), and the reader's own
// split in milliseconds: read (file bytes in), decode (pixels out of their coding) and refresh
// (derived images). On a busy machine the processor times say more than the wall-clock ones. Timing starts at the
// process's start as the kernel records it (/proc/self/stat, 10 ms steps). Run it headless:
// QT_QPA_PLATFORM=offscreen, with HOME and XDG_CONFIG_HOME in an empty folder, and pinned with
// taskset; bench/app/open_page_fresh.sh does that and keeps the best of several runs.

#include <QCoreApplication>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/DisplayProfileFinder.h"
#include "app/EntryPoint.h"
#include "app/ShellHooks.h"
#include "app/main.h"
#include "bench/fileformats/ComicPageDocument.h"
#include "document/MangaBench.h"
#include "document/PSDOption.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/psd/PsdFile.h"
#include "forms/Application.h"
#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "platform/qt/QtServices.h"

namespace {

// The reader's benchmark slots: bytes read, pixels decoded, derived images refreshed.
constexpr int kBenchDecode = 50;
constexpr int kBenchRefresh = 51;
constexpr int kBenchRead = 52;

// Milliseconds since this process started, on the clock the kernel keeps its start time in.
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces; the fields after it are plain.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  // Field 22 (start time in clock ticks since boot) is the 20th after the name.
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  const double startMs = std::stod(field) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

double CpuMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

int Make(const std::string& folder) {
  reru::SetMultiThread(true);
  std::unique_ptr<reru::CMangaEngine> tvp = tvbench::PageDocument(true);
  reru::CTVRSaveOption options;
  if (!reru::SaveTvp(*tvp, reru::Utf8ToWide(folder + "/page.tvp"), options)) {
    std::fprintf(stderr, "could not write %s/page.tvp\n", folder.c_str());
    return 1;
  }
  tvp.reset();
  std::unique_ptr<reru::CMangaEngine> psd = tvbench::PageDocument(false);
  if (!reru::SavePsd(reru::Utf8ToWide(folder + "/page.psd"), psd.get(), nullptr, nullptr, nullptr, nullptr)) {
    std::fprintf(stderr, "could not write %s/page.psd\n", folder.c_str());
    return 1;
  }
  return 0;
}

// The entry point's start-up, up to the main window and the windows made after it.
void StartUp(TApplication&) {
  std::setlocale(LC_NUMERIC, "C");
  plat::InstallQtServices();
  InstallDisplayProfileFinder();
  StartProgramWindows();
}

int Open(int argc, char** argv, const std::string& file) {
  TApplication application(argc, argv);
  StartUp(application);
  QCoreApplication::processEvents();
  const double ready = MsSinceProcessStart();
  reru::CMangaBench& bench = reru::CMangaBench::GetInstance();
  bench.ResetLoad();
  const auto start = std::chrono::steady_clock::now();
  const double processBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  const double threadBefore = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  const bool opened = MainForm->OpenFile(reru::Utf8ToWide(file), false);
  const double openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double openCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
  const double mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
  QCoreApplication::processEvents();
  const double shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double total = MsSinceProcessStart();
  if (!opened) {
    std::fprintf(stderr, "could not open %s\n", file.c_str());
    std::_Exit(1);
  }
  std::printf("start_ms %.0f open_ms %.0f shown_ms %.0f total_ms %.0f open_cpu_ms %.0f main_cpu_ms %.0f "
              "read_ms %u decode_ms %u refresh_ms %u\n",
              ready, openMs, shownMs, total, openCpu, mainCpu, bench.Elapsed(kBenchRead),
              bench.Elapsed(kBenchDecode), bench.Elapsed(kBenchRefresh));
  std::fflush(stdout);
  // Closing the program is not part of opening a page.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "make") return Make(argv[2]);
  if (mode == "open") return Open(argc, argv, argv[2]);
  std::fprintf(stderr, "usage: %s make FOLDER | open FILE\n", argv[0]);
  return 2;
}
