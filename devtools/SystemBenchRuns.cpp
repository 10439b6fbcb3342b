/*
 * Times the machine's threads, memory and disk. Each run clears the context's sink, then brackets
 * pieces of work with a CBenchTimer and reports a line for each measurement; item counts, file
 * size and time limit come from ctx.sizes. The blocks under test are taken from and returned to
 * ctx.allocator, and both the memory probe and the file run first ask it how much is available, so
 * that they can stop or decline early. The file run keeps one written file as the input of its
 * seek, read and copy measurements, so its steps depend on their order.
 */
#include "devtools/SystemBenchRuns.h"

#include <sys/statvfs.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "image/Image32.h"

namespace reru {

uint32_t CNothingThread::ProcNothing(TWorkRecord* work)
{
    int32_t id = 0;
    auto* param = static_cast<Param*>(UnpackWorkItem(work, nullptr, nullptr, &id));
    // Replaces the index that RunThread put there, so after a run the item shows which way it was
    // executed.
    param->value = id;
    return 0;
}

uint32_t CNothingThread::ProcSmallFill(TWorkRecord* work)
{
    auto* param = static_cast<Param*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    CImage32 image(256, 256);
    image.Fill(0xFF00FF00u);
    // Bits 16 to 23 hold red: 0xFF00FF00 shifted right by 16 is 0xFF00, and its low byte is 0.
    param->value = static_cast<int32_t>((image.GetPixel(1, 1) >> 16) & 0xFF);
    return 0;
}

void RunThread(TBenchContext& ctx)
{
    std::vector<CNothingThread::Param> items(static_cast<size_t>(ctx.sizes.threadItems));
    std::vector<void*> list;
    // The list points into items, so items must not grow once the loop has begun and must outlive
    // all four runs.
    list.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].value = static_cast<int32_t>(i);
        list.push_back(&items[i]);
    }
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    t.Start();
    // The same list goes through the parallel runner and then the serial one, so each pair of
    // lines compares identical work.
    RunParallel(CNothingThread::ProcNothing, list, nullptr);
    t.Result("10,000 treads (Nothing): ");
    t.Start();
    RunParallelSerial(CNothingThread::ProcNothing, list, nullptr);
    t.Result("10,000 direct (Nothing): ");
    t.Start();
    RunParallel(CNothingThread::ProcSmallFill, list, nullptr);
    t.Result("10,000 treads (Small Fill): ");
    t.Start();
    RunParallelSerial(CNothingThread::ProcSmallFill, list, nullptr);
    t.Result("10,000 direct (Small Fill): ");
}

int ProbeMaxAlloc(TBenchContext& ctx, size_t blockBytes, bool& timedOut)
{
    timedOut = false;
    constexpr int kTable = 65536;
    std::vector<void*> blocks;
    blocks.reserve(kTable);
    // Linux promises memory it may not have and ends the process when it is
    // touched; stop short of what is physically there instead.
    const uint64_t available = ctx.allocator->AvailableBytes();
    // The figures are unsigned, so the margin is subtracted only when it fits. With 1024 MB
    // available the budget is 768 MB; with 200 MB it is 0 and no block is taken.
    const uint64_t budget = available > kProbeMarginBytes ? available - kProbeMarginBytes : 0;
    uint64_t held = 0;
    const uint32_t start = ctx.clock->NowMs();
    while (static_cast<int>(blocks.size()) < kTable) {
        // Tested before allocating, so the blocks held never exceed the budget: 768 MB allows
        // seven blocks of 100 MB, since an eighth would make 800.
        if (held + blockBytes > budget)
            break;
        void* block = ctx.allocator->Allocate(blockBytes);
        if (!block)
            break;
        blocks.push_back(block);
        ctx.allocator->Commit(block, blockBytes);
        held += blockBytes;
        // The clock is read after the block is recorded, so the block that passes the limit is
        // still counted and freed.
        if (ctx.clock->NowMs() - start > ctx.sizes.probeLimitMs) {
            timedOut = true;
            break;
        }
    }
    for (void* block : blocks)
        ctx.allocator->Free(block, blockBytes);
    return static_cast<int>(blocks.size());
}

void RunMaxMalloc(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    for (int mib : {1, 10, 100, 256, 512, 1024}) {
        t.Start();
        bool timedOut = false;
        // Shifting by 20 turns MB into bytes, 10 becoming 10,485,760. The probe frees its blocks
        // before returning, so every size starts afresh and the time includes the freeing.
        const int n = ProbeMaxAlloc(ctx, static_cast<size_t>(mib) << 20, timedOut);
        // The total is count times size: seven blocks of 100 MB read "700 [MB] (malloc/100MB)".
        const std::string text = std::to_string(static_cast<int64_t>(n) * mib) + " [MB] (malloc/" +
                                 std::to_string(mib) + "MB) ";
        t.Stop();
        t.AddLine(text + std::to_string(t.Elapsed()) + " [ms]" + (timedOut ? " (timeout)" : ""));
    }
}

void RunMallocSpeed(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const size_t count = static_cast<size_t>(ctx.sizes.mallocBlocks);
    // Sized before the timer starts, so that the table's own allocation is not measured.
    std::vector<void*> table(count, nullptr);
    t.Start();
    for (size_t i = 0; i < count; ++i)
        table[i] = ctx.allocator->Allocate(32);
    t.Result("Simple Malloc (32B): ");
    // Freeing comes after the result line and stays out of the time; refused allocations left null
    // entries, which are skipped.
    for (void* block : table)
        if (block)
            ctx.allocator->Free(block, 32);
}

uint64_t FreeDiskBytes(const std::string& folder)
{
    struct statvfs st {};
    // An empty folder means the current directory. A failed query returns 0, which the file run
    // treats as no free space.
    if (statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return 0;
    // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1,000 blocks of
    // 4,096 give 4,096,000 bytes. Widening first keeps the product in 64 bits.
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

namespace {

// Must list every name RunFileWrite creates, or an early return could leave a file behind.
const char* const kBenchFiles[] = {"bench_once.test", "bench_512_b.test", "bench_512_kb.test", "bench_4_kb.test",
                                   "bench_32_kb.test", "bench_4_mb.test", "bench_4_mb_2.test"};

// Removes every benchmark file, whatever path the run leaves by.
struct CBenchFilesCleanup {
    // Joined to the names without a separator, so a folder that is not empty has to end in one.
    std::string folder;
    ~CBenchFilesCleanup()
    {
        for (const char* name : kBenchFiles)
            std::remove((folder + name).c_str());
    }
};

// A block owned through the allocator.
struct CBenchBlock {
    IBenchAllocator* allocator;
    size_t bytes;
    void* data;
    // A refused allocation leaves data null; the owner has to check it before using Bytes().
    CBenchBlock(IBenchAllocator* a, size_t n) : allocator(a), bytes(n), data(a->Allocate(n)) {}
    ~CBenchBlock()
    {
        if (data)
            allocator->Free(data, bytes);
    }
    uint8_t* Bytes() const { return static_cast<uint8_t*>(data); }
};

// Rounds down to whole units of 1,048,576 bytes.
std::string Mib(uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

void WriteTestFile(CBenchTimer& t, const std::string& folder, const uint8_t* data, const char* name, uint64_t unit,
                   uint64_t total, const char* label, bool remove)
{
    const std::string path = folder + name;
    t.Start();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        // Only whole units are written: a total of 10,000 with a unit of 4,000 gives two blocks.
        // Each comes from its own place in data, which must hold total bytes.
        const uint64_t blocks = total / unit;
        for (uint64_t i = 0; i < blocks; ++i)
            if (std::fwrite(data + i * unit, 1, unit, f) != unit)
                break;
        // Closing is part of the measured time because it hands over what stdio still buffers;
        // removing the file is not.
        std::fclose(f);
    }
    t.Result(label);
    if (remove)
        std::remove(path.c_str());
}

} // namespace

void RunFileWrite(TBenchContext& ctx)
{
    ctx.sink->Clear();
    CBenchTimer t(ctx);
    const uint64_t total = ctx.sizes.fileBytes;
    CBenchFilesCleanup cleanup{ctx.folder};

    // The run holds two buffers and, at its end, two files of the full size:
    // say so up front instead of failing half-way.
    const uint64_t needMemory = 2 * total;
    const uint64_t haveMemory = ctx.allocator->AvailableBytes();
    if (haveMemory < needMemory) {
        t.AddLine("File Write needs " + Mib(needMemory) + " of memory, " + Mib(haveMemory) + " available");
        return;
    }
    const uint64_t needDisk = 2 * total;
    const uint64_t haveDisk = FreeDiskBytes(ctx.folder);
    if (haveDisk < needDisk) {
        t.AddLine("File Write needs " + Mib(needDisk) + " of disk space, " + Mib(haveDisk) + " available");
        return;
    }
    CBenchBlock first(ctx.allocator, total);
    CBenchBlock second(ctx.allocator, total);
    // The allocator can refuse even after the check above; the destructors then free whichever
    // block was obtained.
    if (!first.data || !second.data)
        return;

    t.Start();
    auto* words = reinterpret_cast<uint32_t*>(first.Bytes());
    const uint64_t wordCount = total / 4;
    // Gives each word its own index; this one buffer is the source of all the write runs below.
    for (uint64_t i = 0; i < wordCount; ++i)
        words[i] = static_cast<uint32_t>(i);
    t.Result("512 MB Memset: ");

    const std::string& dir = ctx.folder;
    const uint8_t* data = first.Bytes();
    // Each file is removed before the next is written, so these runs need room for one at a time.
    // Only the last stays, for the runs that follow.
    WriteTestFile(t, dir, data, "bench_once.test", total, total, "512 MB File Write (Once): ", true);
    WriteTestFile(t, dir, data, "bench_512_b.test", 512, total, "512 MB File Write (512 bytes unit): ", true);
    WriteTestFile(t, dir, data, "bench_512_kb.test", 512000, total, "512 MB File Write (512 kilo bytes unit): ",
                  true);
    WriteTestFile(t, dir, data, "bench_4_kb.test", 4000, total, "512 MB File Write (4 kilo bytes unit): ", true);
    WriteTestFile(t, dir, data, "bench_32_kb.test", 32000, total, "512 MB File Write (32 kilo bytes unit): ", true);
    WriteTestFile(t, dir, data, "bench_4_mb.test", 4000000, total, "512 MB File Write (4 mega bytes unit): ", false);

    const std::string kept = dir + "bench_4_mb.test";
    // Pieces of a thousandth of the file, as the measurement has always used.
    const uint64_t piece = total / 1000;
    {
        std::FILE* f = std::fopen(kept.c_str(), "rb");
        t.Start();
        // A file that failed to open skips the passes. Opening happens before the timer starts,
        // unlike in the copy run below.
        for (int pass = 0; f && pass < 30; ++pass) {
            std::fseek(f, 0, SEEK_SET);
            for (int i = 0; i < 1000; ++i)
                std::fseek(f, static_cast<long>(piece), SEEK_CUR);
        }
        t.Result("512 MB Seek (30 times): ");
        if (f)
            std::fclose(f);
    }
    {
        std::FILE* f = std::fopen(kept.c_str(), "rb");
        t.Start();
        for (int pass = 0; f && pass < 30; ++pass) {
            std::fseek(f, 0, SEEK_SET);
            for (int i = 0; i < 1000; ++i)
                if (std::fread(second.Bytes() + i * piece, 1, piece, f) != piece)
                    break;
        }
        t.Result("512 MB Read (30 times): ");
        if (f)
            std::fclose(f);
    }
    {
        std::FILE* f = std::fopen(kept.c_str(), "rb");
        t.Start();
        for (int pass = 0; f && pass < 30; ++pass) {
            std::fseek(f, 0, SEEK_SET);
            uint8_t* to = second.Bytes();
            for (int i = 0; i < 1000; ++i) {
                // One piece in ten is read and nine are skipped, so a full pass makes 100 reads
                // and 900 seeks. The target advances only on reads, packing the data at the
                // buffer's start.
                if (i % 10 == 0) {
                    if (std::fread(to, 1, piece, f) != piece)
                        break;
                    to += piece;
                } else {
                    std::fseek(f, static_cast<long>(piece), SEEK_CUR);
                }
            }
        }
        t.Result("512 MB Read/Seek (30 times): ");
        if (f)
            std::fclose(f);
    }
    {
        std::vector<uint8_t> small(65536);
        t.Start();
        std::FILE* in = std::fopen(kept.c_str(), "rb");
        std::FILE* out = std::fopen((dir + "bench_4_mb_2.test").c_str(), "wb");
        uint64_t left = total;
        while (in && out && left > 0) {
            // The last chunk may be shorter: with 70,000 bytes left, 65,536 are copied and then
            // 4,464.
            const size_t n = left > small.size() ? small.size() : static_cast<size_t>(left);
            if (std::fread(small.data(), 1, n, in) != n || std::fwrite(small.data(), 1, n, out) != n)
                break;
            left -= n;
        }
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        // Reported after both files are closed, so the copy's buffered output is included.
        t.Result("512 MB ReadAndWrite: ");
    }
}

} // namespace reru
