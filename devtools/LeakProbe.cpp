/*
 * Counts memory by holding it: blocks are taken under a budget, listed, and freed only once the
 * total is known.
 */
#include "devtools/LeakProbe.h"

#include <utility>
#include <vector>

#include "devtools/SystemBenchRuns.h"

namespace reru {

int CountAllocatableMB(IBenchAllocator& allocator, bool smallBlocksToo)
{
    const uint64_t available = allocator.AvailableBytes();
    // Unsigned, so the difference is clamped to 0 instead of wrapping to a huge budget.
    const uint64_t budget = available > kProbeMarginBytes ? available - kProbeMarginBytes : 0;
    uint64_t held = 0;
    std::vector<std::pair<void*, size_t>> blocks;
    int megabytes = 0;
    auto take = [&](size_t bytes, int worth) {
        while (held + bytes <= budget) {
            void* block = allocator.Allocate(bytes);
            if (!block)
                break;
            blocks.emplace_back(block, bytes);
            allocator.Commit(block, bytes);
            held += bytes;
            megabytes += worth;
        }
    };
    // A budget of 25,000,000 allows two big blocks, then five small: 20 + 5.
    take(kLeakBigBlock, 10);
    if (smallBlocksToo)
        take(kLeakSmallBlock, 1);
    for (const auto& [block, bytes] : blocks)
        allocator.Free(block, bytes);
    return megabytes;
}

} // namespace reru
