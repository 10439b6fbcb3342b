// The machine runs: thread work records, the memory probes with a scripted
// allocator and clock, the file run's checks and its clean-up.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchTestSupport.h"
#include "devtools/SystemBenchRuns.h"
#include "foundation/MultiThread.h"

using namespace reru;

namespace {

constexpr uint64_t kMiB = 1ull << 20;
// More than any run here can use up, so the block limit or the clock decides when a probe ends.
constexpr uint64_t kPlenty = 1ull << 50;

// Saves the switch when made and restores it when destroyed, so a failed ASSERT cannot leave it
// changed for later tests.
struct MultiThreadGuard {
    bool was = IsMultiThread();
    ~MultiThreadGuard() { SetMultiThread(was); }
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix)
{
    // The length is compared first; without that, size() - suffix.size() would wrap around for a
    // line shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

TEST(ThreadBench, NothingStoresTheRunIdOfThreadedAndSerialRuns)
{
    MultiThreadGuard guard;
    SetMultiThread(true);
    // Sized up front, because the list keeps addresses of the items and a growing vector would
    // move them.
    std::vector<CNothingThread::Param> items(30);
    std::vector<void*> list;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].value = static_cast<int32_t>(i);
        list.push_back(&items[i]);
    }
    RunParallel(CNothingThread::ProcNothing, list, nullptr);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].value, 1000000 + static_cast<int32_t>(i));
    RunParallelSerial(CNothingThread::ProcNothing, list, nullptr);
    // 3000000 + i, not a sum with the earlier 1000000: the procedure replaces the record's value
    // by its run id plus the index. Item 5 goes from 5 to 1000005 and then to 3000005.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].value, 3000000 + static_cast<int32_t>(i));
    RunParallel(CNothingThread::ProcSmallFill, list, nullptr);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].value, 0) << "the red byte of 0xFF00FF00";
}

TEST(ThreadBench, WritesExactlyFourLinesWithTheSwitchOnOrOff)
{
    MultiThreadGuard guard;
    // The threaded and direct lines must appear in both states of the switch, so turning it off
    // does not skip half the run.
    for (bool multi : {true, false}) {
        SetMultiThread(multi);
        bt::RecordingSink sink;
        bt::StepClock clock(4);
        TBenchContext ctx = bt::SmallContext(sink, clock);
        RunThread(ctx);
        EXPECT_EQ(sink.lines,
                  (std::vector<std::string>{"10,000 treads (Nothing): 4 ms", "10,000 direct (Nothing): 4 ms",
                                            "10,000 treads (Small Fill): 4 ms", "10,000 direct (Small Fill): 4 ms"}))
            << multi;
    }
}

TEST(MaxMallocBench, ReportsWhatEachBlockSizeGotBeforeTheAllocatorRefused)
{
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    // Fifteen blocks are granted before a refusal. That every size reaches 15 shows that the
    // blocks of one size are given back before the next begins.
    bt::ScriptedAllocator allocator(15, kPlenty);
    ctx.allocator = &allocator;
    RunMaxMalloc(ctx);
    ASSERT_EQ(sink.lines.size(), 6u);
    const char* sizes[] = {"1", "10", "100", "256", "512", "1024"};
    const int mib[] = {1, 10, 100, 256, 512, 1024};
    for (int i = 0; i < 6; ++i) {
        // 15 blocks of 256 MB give "3840 [MB] (malloc/256MB) ". Only the start and the end are
        // compared; the time between them is left open.
        const std::string prefix =
            std::to_string(15 * mib[i]) + " [MB] (malloc/" + sizes[i] + "MB) ";
        EXPECT_TRUE(StartsWith(sink.lines[i], prefix)) << sink.lines[i];
        EXPECT_TRUE(EndsWith(sink.lines[i], " [ms]")) << sink.lines[i];
    }
    // One prefix is written out in full, as a check on the text computed in the loop.
    EXPECT_TRUE(StartsWith(sink.lines[2], "1500 [MB] (malloc/100MB) "));
    EXPECT_EQ(allocator.held, 0) << "every block is given back";
    EXPECT_EQ(allocator.commits, allocator.allocations) << "every block held is touched";
}

TEST(MaxMallocBench, AProbeStopsShortOfThePhysicalMemory)
{
    // An allocator that never refuses, as Linux with overcommit: the probe
    // stops at the available memory less the margin instead of running into
    // the out-of-memory killer.
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    // Beyond the margin there are 1000 MiB: ten blocks of 100, a thousand of 1, and none of 1024,
    // since a single one would already cut into the margin.
    bt::ScriptedAllocator allocator(1 << 30, kProbeMarginBytes + 1000 * kMiB);
    ctx.allocator = &allocator;
    // Begins as true, so the check below proves that the probe writes false itself.
    bool timedOut = true;
    EXPECT_EQ(ProbeMaxAlloc(ctx, 100 * kMiB, timedOut), 10);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(ProbeMaxAlloc(ctx, 1 * kMiB, timedOut), 1000);
    EXPECT_EQ(ProbeMaxAlloc(ctx, 1024 * kMiB, timedOut), 0);

    bt::ScriptedAllocator starved(1 << 30, kProbeMarginBytes / 2);
    ctx.allocator = &starved;
    EXPECT_EQ(ProbeMaxAlloc(ctx, 1 * kMiB, timedOut), 0) << "less than the margin: nothing is taken";
    // The memory is checked before the first request, so even one block is not tried.
    EXPECT_EQ(starved.allocations, 0);
}

TEST(MaxMallocBench, AProbeThatKeepsSucceedingEndsAtTheTimeLimit)
{
    bt::RecordingSink sink;
    // Time moves only when the clock is read, so ending after two blocks shows that the probe
    // looks at the clock between blocks.
    bt::StepClock clock(6000); // every reading 6 s later
    TBenchContext ctx = bt::SmallContext(sink, clock);
    bt::ScriptedAllocator allocator(1 << 30, kPlenty);
    ctx.allocator = &allocator;
    // Begins as false, the opposite of what the probe has to report.
    bool timedOut = false;
    EXPECT_EQ(ProbeMaxAlloc(ctx, kMiB, timedOut), 2);
    EXPECT_TRUE(timedOut);

    RunMaxMalloc(ctx);
    ASSERT_EQ(sink.lines.size(), 6u);
    for (const std::string& line : sink.lines)
        EXPECT_TRUE(EndsWith(line, " [ms] (timeout)")) << line;
}

TEST(MallocSpeedBench, OneLineAndEveryBlockFreed)
{
    bt::RecordingSink sink;
    bt::StepClock clock(9);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    bt::ScriptedAllocator allocator(1 << 30, kPlenty);
    ctx.allocator = &allocator;
    RunMallocSpeed(ctx);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"Simple Malloc (32B): 9 ms"});
    // The number of blocks comes from the small context; the allocator's own limit is far above
    // it.
    EXPECT_EQ(allocator.allocations, 1000);
    EXPECT_EQ(allocator.held, 0);
}

namespace {

struct TempFolder {
    std::filesystem::path path;
    // Must be made inside a running test, since the name uses current_test_info(). Seed and test
    // name together keep tests apart. An old folder is removed first, because files left by an
    // interrupted run would upset Files().
    TempFolder()
    {
        path = std::filesystem::temp_directory_path() /
               ("tv_devbench_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Runs also when an ASSERT ends the test early.
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string Dir() const { return path.string() + "/"; }
    // Counts the entries directly in the folder, a subfolder as one, without going into it.
    int Files() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path))
            ++n;
        return n;
    }
};

} // namespace

TEST(FileWriteBench, WritesReadsAndLeavesNoFileBehind)
{
    TempFolder folder;
    bt::RecordingSink sink;
    bt::StepClock clock(3);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    ctx.folder = folder.Dir();
    // A file left over from an earlier run is overwritten and removed.
    std::FILE* old = std::fopen((folder.Dir() + "bench_4_mb_2.test").c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fclose(old);

    RunFileWrite(ctx);
    const std::vector<std::string> expected = {
        "512 MB Memset: 3 ms",
        "512 MB File Write (Once): 3 ms",
        "512 MB File Write (512 bytes unit): 3 ms",
        "512 MB File Write (512 kilo bytes unit): 3 ms",
        "512 MB File Write (4 kilo bytes unit): 3 ms",
        "512 MB File Write (32 kilo bytes unit): 3 ms",
        "512 MB File Write (4 mega bytes unit): 3 ms",
        "512 MB Seek (30 times): 3 ms",
        "512 MB Read (30 times): 3 ms",
        "512 MB Read/Seek (30 times): 3 ms",
        "512 MB ReadAndWrite: 3 ms",
    };
    EXPECT_EQ(sink.lines, expected);
    // Covers the file placed above as well as those the run made.
    EXPECT_EQ(folder.Files(), 0);
}

TEST(FileWriteBench, AShortageOfMemoryOrDiskIsOneLineAndNoFile)
{
    TempFolder folder;
    struct Case {
        uint64_t memory;
        uint64_t fileBytes;
        std::string line;
    };
    // Two buffers of 512000000 bytes are 1024000000, or 976.56 MiB, written as 976. In the second
    // case the memory is unlimited so that the disk check is reached: twice 2^60 is 2^61, and
    // divided by 2^20 that is 2^41 = 2199023255552.
    const std::vector<Case> cases = {
        // Two buffers of the file size must fit in the memory there is.
        {500 * kMiB, 512000000, "File Write needs 976 MB of memory, 500 MB available"},
        // Two files of the size at once must fit on the disk.
        {~0ull, 1ull << 60, "File Write needs 2199023255552 MB of disk space, "},
    };
    for (const Case& c : cases) {
        bt::RecordingSink sink;
        bt::StepClock clock(1);
        TBenchContext ctx = bt::SmallContext(sink, clock);
        ctx.folder = folder.Dir();
        ctx.sizes.fileBytes = c.fileBytes;
        bt::ScriptedAllocator allocator(1 << 30, c.memory);
        ctx.allocator = &allocator;
        RunFileWrite(ctx);
        // Asserted before sink.lines[0] is read.
        ASSERT_EQ(sink.lines.size(), 1u) << c.line;
        // Compared as a prefix, because the free space on the disk, which follows, differs between
        // machines.
        EXPECT_TRUE(StartsWith(sink.lines[0], c.line)) << sink.lines[0];
        EXPECT_EQ(allocator.allocations, 0) << "nothing allocated";
        EXPECT_EQ(folder.Files(), 0);
    }
}

TEST(FileWriteBench, NoLineWhenTheBuffersCannotBeHad)
{
    TempFolder folder;
    bt::RecordingSink sink;
    bt::StepClock clock(1);
    TBenchContext ctx = bt::SmallContext(sink, clock);
    ctx.folder = folder.Dir();
    // The memory looks ample, so the run passes its check and fails only at the second request.
    // That path reports nothing, but has to free the first buffer and leave no file.
    bt::ScriptedAllocator allocator(1, kPlenty); // the second buffer is refused
    ctx.allocator = &allocator;
    RunFileWrite(ctx);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(allocator.held, 0) << "the first buffer is given back";
    EXPECT_EQ(folder.Files(), 0);
}
