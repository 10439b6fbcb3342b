#pragma once

// The test window's memory count: how many megabytes the process can hold at
// once. Blocks are taken and touched one after another and all held until the
// count is known, then every one is freed again, so that the process is not
// left starving. Linux promises memory it does not have and ends a process
// that touches too much of it, so the count also stops where the next block
// would pass the available physical memory less kProbeMarginBytes, not only
// where the allocator refuses.

#include "devtools/BenchContext.h"

namespace reru {

constexpr size_t kLeakBigBlock = 10000000;
constexpr size_t kLeakSmallBlock = 1000000;

// 10 per block of 10,000,000 bytes, then (smallBlocksToo) 1 per block of
// 1,000,000 bytes taken on top of them.
int CountAllocatableMB(IBenchAllocator& allocator, bool smallBlocksToo);

} // namespace reru
