// The entry points of one processor-specific build of the row kernels. Included once by each
// file built for its own instruction set, after it has named its vector helpers' namespace
// (TV_VECTOR_BLOCKS), its lane type (TV_ENTRY_LANES) and the suffix of its entry points
// (TV_ENTRY_NAME); everything here then inlines that build's helpers only.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "image/VectorBlocks.h"

namespace reru {

namespace {

using namespace TV_VECTOR_BLOCKS;

// Set by each call before its row, from any thread: the same table every time. (No table of
// this file's own: its set-up would run at start on every processor.) Read and written by the
// compiler's atomic operations rather than through std::atomic, whose members are inline
// functions: unoptimised, this file would emit its own copies of them, built for its instruction
// set, and the linker may keep any one file's copy for the whole program.
const uint8_t* g_ramp = nullptr;

TV_INLINE const uint8_t* SoftLightRamp()
{
    return __atomic_load_n(&g_ramp, __ATOMIC_RELAXED);
}

#define TV_ROW
#define TV_ROW_LANES TV_ENTRY_LANES
#include "image/CompositeKernels.h"
#undef TV_ROW
#undef TV_ROW_LANES

} // namespace

bool TV_ENTRY_NAME(FastLine32)(int mode, uint32_t opacity, const uint8_t* ramp, const uint32_t* s, uint32_t* d,
                               int count)
{
    __atomic_store_n(&g_ramp, ramp, __ATOMIC_RELAXED);
    return Line32(mode, opacity, s, d, count);
}

bool TV_ENTRY_NAME(FastLine8To32)(int mode, uint32_t opacity, uint32_t colour, const uint8_t* ramp,
                                  const uint8_t* s, uint32_t* d, int count)
{
    __atomic_store_n(&g_ramp, ramp, __ATOMIC_RELAXED);
    return Line8To32(mode, opacity, colour, s, d, count);
}

bool TV_ENTRY_NAME(FastLine8To32Masked)(int mode, uint32_t opacity, uint32_t colour, const uint8_t* s,
                                        const uint8_t* mask, uint32_t* d, int count)
{
    return Line8To32Masked(mode, opacity, colour, s, mask, d, count);
}

} // namespace reru
