/*
 * Supplies the default clock and allocator of a benchmark context: the program's millisecond tick,
 * and the C heap with the free memory read from the system.
 */
#include "devtools/BenchContext.h"

#include <cstdlib>
#include <cstring>

#include "devtools/MemInfo.h"
#include "foundation/SystemServices.h"

namespace reru {

namespace {

class CSystemClock : public IBenchClock {
public:
    uint32_t NowMs() override { return GetTickMs(); }
};

class CHeapAllocator : public IBenchAllocator {
public:
    void* Allocate(size_t bytes) override { return std::malloc(bytes); }
    void Free(void* block, size_t) override { std::free(block); }
    void Commit(void* block, size_t bytes) override { std::memset(block, 0, bytes); }
    uint64_t AvailableBytes() override
    {
        // A failed reading counts as 0 bytes available, so a caller sees no memory to take instead
        // of a made-up figure.
        const TMemInfo info = ReadMemInfo();
        return info.valid ? info.availPhys : 0;
    }
};

} // namespace

IBenchClock& SystemBenchClock()
{
    static CSystemClock clock;
    return clock;
}

IBenchAllocator& SystemBenchAllocator()
{
    static CHeapAllocator allocator;
    return allocator;
}

} // namespace reru
