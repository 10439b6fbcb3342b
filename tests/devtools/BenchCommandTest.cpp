// The display-free command: runs by name, the guards on heavy and document
// runs, and its usage errors.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "BenchTestSupport.h"
#include "devtools/BenchCommand.h"
#include "devtools/BenchRuns.h"
#include "devtools/MemInfo.h"
#include "devtools/SystemReport.h"

using namespace reru;

namespace {

// Keeps the two streams apart, so that a test can ask for a message in err and for the absence of
// timings in out.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs the command in process on string streams, with the small sizes that keep the runs quick.
// The arguments come without a program name, so an empty list is a bare call.
Result RunCommand(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunBenchCommand(args, out, err, bt::SmallSizes());
    return {status, out.str(), err.str()};
}

// Counts the lines that end in the suffix. The length is compared first because the subtraction is
// unsigned: for a line shorter than the suffix it would wrap round, and compare would throw.
int CountLines(const std::string& text, const std::string& suffix)
{
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
}

} // namespace

TEST(BenchCommand, RunsByNameWriteTheirLinesUnderAHeading)
{
    const Result r = RunCommand({"Fill 1", "Set/Get"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("== Fill 1\nFill Once: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("== Set/Get\nSet (Tiled): "), std::string::npos) << r.out;
    // Three timings come from Fill 1 and nine from Set/Get. The headings do not end in " ms" and
    // stay out of the count.
    EXPECT_EQ(CountLines(r.out, " ms"), 3 + 9);
}

TEST(BenchCommand, RefusesWhatItCannotRunBeforeRunningAnything)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 1 stands for a well-formed request that is refused, status 2 for a command line that
    // cannot be understood. The first two cases put a valid run in front of the refused one, so
    // the whole list has to be checked before the first run starts.
    const std::vector<Case> cases = {
        {{"Fill 1", "Fill 2"}, 1, "unknown run \"Fill 2\""},
        {{"Fill 1", "Max Malloc"}, 1, "give --heavy"},
        {{"File Write"}, 1, "give --heavy"},
        {{"UpdateView M"}, 1, "needs a document: --tvp FILE"},
        {{"Valid Tvp"}, 1, "needs a document"},
        {{"--tvp"}, 2, "--tvp needs a value"},
        {{"--fast", "Fill 1"}, 2, "unknown option --fast"},
        {{}, 2, "usage: tovrin-bench"},
    };
    for (const Case& c : cases) {
        const Result r = RunCommand(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(" ms"), std::string::npos) << "nothing ran: " << r.out;
    }
}

TEST(BenchCommand, ADocumentThatCannotBeOpenedIsAnError)
{
    // UpdateView SC needs the opened document, so the failure ends the command with status 1.
    // Valid Tvp judges the file itself: an unreadable one is a finding, written to out with status
    // 0.
    const Result r = RunCommand({"--tvp", "/nonexistent/none.tvp", "UpdateView SC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open \"/nonexistent/none.tvp\""), std::string::npos) << r.err;

    const Result v = RunCommand({"--tvp", "/nonexistent/none.tvp", "Valid Tvp"});
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("/nonexistent/none.tvp\nInvalid TVP\n"), std::string::npos) << v.out;
}

TEST(BenchCommand, ListNamesEveryRunWithItsGuard)
{
    const Result r = RunCommand({"--list"});
    EXPECT_EQ(r.status, 0);
    for (const TBenchRun& run : BenchRuns())
        EXPECT_NE(r.out.find(std::string(run.name)), std::string::npos) << run.name;
    EXPECT_NE(r.out.find("Max Malloc (--heavy)"), std::string::npos);
    EXPECT_NE(r.out.find("UpdateView M (--tvp)"), std::string::npos);
}

TEST(SystemReport, LinesInOrderWithAndWithoutAScreen)
{
    // The two dpi values differ, so a swap of x and y would show in the report.
    class Screen : public IScreenFacts {
    public:
        int PixelsPerInch() override { return 96; }
        bool LogicalDpi(int& x, int& y) override
        {
            x = 120;
            y = 144;
            return true;
        }
    } screen;
    // The report divides kB by 1024: 16384000 gives 16000 MB. The virtual figures add the swap:
    // 16384000 + 2048000 = 18432000 kB, or 18000 MB, and 8192000 + 1024000 = 9216000 kB, or 9000
    // MB. MemFree plays no part while MemAvailable is there.
    const TMemInfo memory = ParseMemInfo("MemTotal:       16384000 kB\n"
                                         "MemFree:         1000000 kB\n"
                                         "MemAvailable:    8192000 kB\n"
                                         "SwapTotal:       2048000 kB\n"
                                         "SwapFree:        1024000 kB\n");
    ASSERT_TRUE(memory.valid);
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    WriteSystemReport(ctx, &screen, memory);
    ASSERT_EQ(sink.lines.size(), 10u);
    EXPECT_NE(sink.lines[0].find(" Processor(s)"), std::string::npos);
    EXPECT_EQ(sink.lines[1], "96 ppi (PixelsPerInch)");
    EXPECT_EQ(sink.lines[2], "120 , 144 dpi ( LOGPIXELS X,Y )");
    EXPECT_EQ(sink.lines[3], "");
    EXPECT_EQ(sink.lines[4], "TotalPhys: 16000 MB");
    EXPECT_EQ(sink.lines[5], "AvailPhys: 8000 MB");
    EXPECT_EQ(sink.lines[6], "TotalVirtual: 18000 MB");
    EXPECT_EQ(sink.lines[7], "AvailVirtual: 9000 MB");
    EXPECT_EQ(sink.lines[8], "");

    sink.lines.clear();
    WriteSystemReport(ctx, nullptr, TMemInfo());
    // The two screen lines and the four memory lines drop out of the ten, while both blank
    // separators stay.
    ASSERT_EQ(sink.lines.size(), 4u) << "no screen and no memory figures";
    EXPECT_EQ(sink.lines[1], "");
    EXPECT_EQ(sink.lines[2], "");
}

TEST(MemInfo, OlderKernelsWithoutMemAvailableUseMemFreeAndJunkIsInvalid)
{
    // MemFree stands in for the missing MemAvailable: 1024 kB is 1024 x 1024 bytes. Without swap
    // lines the virtual total equals MemTotal, and the line that does not parse leaves the rest
    // valid.
    const TMemInfo old = ParseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\nBogus line\n");
    ASSERT_TRUE(old.valid);
    EXPECT_EQ(old.availPhys, 1024u * 1024u);
    EXPECT_EQ(old.totalVirtual, 2048u * 1024u);
    EXPECT_FALSE(ParseMemInfo("").valid);
    EXPECT_FALSE(ParseMemInfo("MemFree: 10 kB\n").valid);
}
