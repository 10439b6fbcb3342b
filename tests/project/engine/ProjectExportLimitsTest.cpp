// A hostile project (a 200 KB file): 9999 pages without documents of 32760 x 32760 pixels at
// 10000 dpi. Exporting or printing it must not render a page of that size, an export whose pages
// its writer cannot take is refused before the first page, and a cancel stops it. Processor time
// and memory are asserted, as for every hostile file: within 2 s and 256 MiB.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileformats/pictures/ImageFile.h"
#include "foundation/Progress.h"
#include "image/Image32.h"
#include "platform/Clock.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PagePrint.h"
#include "project/engine/ProjectExport.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace reru {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 32760;
constexpr int kPages = 9999;

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Kilobytes from /proc/self/status; -1 where it cannot be read.
long StatusKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const std::string format = std::string(key) + " %ld kB";
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, format.c_str(), &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

// The processor time and the peak resident memory above what the process held before, of what
// runs while it lives (the peak is reset first; where the system does not allow that, the
// memory is not judged).
class CBudget {
public:
    CBudget()
    {
        FILE* f = std::fopen("/proc/self/clear_refs", "w");
        resettable_ = f != nullptr && std::fputs("5", f) >= 0;
        if (f)
            resettable_ = std::fclose(f) == 0 && resettable_;
        before_ = StatusKb("VmRSS:");
        start_ = ProcessorSeconds();
    }
    void Expect(double seconds, long mebibytes) const
    {
        EXPECT_LT(ProcessorSeconds() - start_, seconds);
        if (resettable_ && before_ >= 0) {
            EXPECT_LT(StatusKb("VmHWM:") - before_, mebibytes * 1024);
        }
    }

private:
    bool resettable_ = false;
    long before_ = -1;
    double start_ = 0;
};

class HostileProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.P("out"));
        project_.SetPath(dir_.W("book.tvps"));
        project_.SetDpi(10000);
        project_.SetWidth(kSide);
        project_.SetHeight(kSide);
        project_.SetNombre(false);
        project_.SetPageCount(kPages);
        options_.folder = dir_.W("out");
        options_.includeEmpty = true;
        options_.firstNumber = 1;
        options_.lastNumber = kPages;
    }
    size_t OutFiles() const
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.P("out")))
            ++n;
        return n;
    }

    psdtest::TempFolder dir_;
    CMangaProjectView project_;
    TProjectExportOptions options_;
};

TEST_F(HostileProject, APsdExportOfPagesTooLargeForTheFormatIsRefusedBeforeTheFirstPage)
{
    ASSERT_EQ(project_.GetWidthPixel(), kSide);
    const CBudget budget;
    const TProjectExportResult result = ExportProjectPsd(project_, options_, {});
    budget.Expect(2.0, 256);
    EXPECT_TRUE(result.refused);
    EXPECT_EQ(result.tooLarge, 1);
    EXPECT_EQ(result.largestSide, kPsdLargestSide);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(OutFiles(), 0u);

    // Only the pages of the range count.
    options_.firstNumber = 2;
    options_.lastNumber = 1;
    EXPECT_FALSE(ExportProjectPsd(project_, options_, {}).refused);
}

TEST_F(HostileProject, BlankPagesGoToTheWebWithoutBeingRendered)
{
    options_.lastNumber = 40;
    TProjectWebOptions web;
    web.boxWidth = 512;
    web.boxHeight = 512;
    const CBudget budget;
    const TProjectExportResult result = ExportProjectWeb(project_, options_, web);
    budget.Expect(2.0, 256);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, 40);
    ASSERT_EQ(OutFiles(), 40u);
    CImage32 picture;
    int dpi = 0;
    ASSERT_TRUE(LoadImageFile(picture, dir_.W("out/040.png"), L".png", dpi));
    EXPECT_EQ(picture.Width(), 512);
    EXPECT_EQ(picture.Height(), 512);
    for (int y = 0; y < 512; y += 31)
        for (int x = 0; x < 512; x += 31)
            ASSERT_EQ(picture.GetPixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}

// Printing takes every page, each a page of the job with nothing drawn on it.
class CCountingPrinter : public plat::Printer {
public:
    plat::PrinterCaps Caps() const override { return {600, 600, 4960, 7016, 100, 100}; }
    int Copies() const override { return 1; }
    void SetCopies(int) override {}
    bool BeginDoc(const std::wstring&) override { return ++pages > 0; }
    void Draw(int, int, const std::uint32_t*, int, int, int) override { ++draws; }
    bool EndDoc() override { return true; }
    int pages = 0;
    int draws = 0;
};

TEST_F(HostileProject, EveryBlankPageIsPrintedWithoutBeingRendered)
{
    CCountingPrinter printer;
    const CBudget budget;
    const TProjectExportResult result = PrintProject(project_, options_, {}, [&](const TPrintedPage& page) {
        return PrintProjectPage(printer, page, printer.Caps(), 0);
    });
    budget.Expect(2.0, 256);
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.written, kPages);
    EXPECT_EQ(printer.pages, kPages);
    EXPECT_EQ(printer.draws, 0);
}

// The progress function's first five reports are answered, the sixth cancels: no page after it is
// output, and no page is left half written.
int g_reports = 0;
bool CancelAtTheSixth(TProgressInfo)
{
    return ++g_reports < 6;
}

TEST_F(HostileProject, ACancelStopsTheExport)
{
    // Every report passes the throttle.
    std::uint32_t now = 1000000;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 1000; });
    g_reports = 0;
    options_.progress = &CancelAtTheSixth;
    TProjectWebOptions web;
    web.boxWidth = 64;
    web.boxHeight = 64;
    const CBudget budget;
    const TProjectExportResult result = ExportProjectWeb(project_, options_, web);
    budget.Expect(2.0, 256);
    plat::InstallTickSource(previous);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_LT(result.written, 6);
    EXPECT_EQ(OutFiles(), size_t(result.written));
}

} // namespace
} // namespace reru
