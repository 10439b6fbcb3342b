#pragma once

// The benchmark runs over the machine: memory blocks, small allocations, file
// writes and reads, and the cost of the parallel worker runner.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devtools/BenchContext.h"
#include "image/ParallelRunner.h"

namespace reru {

// Work of the "Thread" run, in the form the parallel runner expects.
class CNothingThread {
public:
    struct Param {
        int32_t value = 0;
    };
    // Stores the runner's run id (1,000,000 + index threaded, 3,000,000 +
    // index serially) into the item.
    static uint32_t ProcNothing(TWorkRecord* work);
    // Fills a 256 x 256 picture with 0xFF00FF00 and stores the red byte of
    // pixel (1, 1), 0, into the item.
    static uint32_t ProcSmallFill(TWorkRecord* work);
};

void RunThread(TBenchContext& ctx);      // "Thread"
void RunMaxMalloc(TBenchContext& ctx);   // "Max Malloc"
void RunMallocSpeed(TBenchContext& ctx); // "Malloc Speed"
void RunFileWrite(TBenchContext& ctx);   // "File Write"

// Memory that a probe leaves to the rest of the system.
constexpr uint64_t kProbeMarginBytes = 256ull << 20;

// Blocks of blockBytes taken one after another (each zeroed) until the
// allocator refuses one, the next would pass the available physical memory
// less the margin, the clock passes the limit (timedOut) or 65,536 are held;
// all are freed again. The count of blocks held.
int ProbeMaxAlloc(TBenchContext& ctx, size_t blockBytes, bool& timedOut);

// Free bytes of the file system holding the folder; 0 when unknown.
uint64_t FreeDiskBytes(const std::string& folder);

} // namespace reru
