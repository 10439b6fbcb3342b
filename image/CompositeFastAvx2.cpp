// The fast row kernels in blocks of eight pixels for processors with AVX2. This file alone is
// built for them (see CMakeLists.txt), so that every helper the kernels inline is built for them
// as well, and the helpers that take bytes apart and put them together (VectorBlocks.h) use its
// shuffles and packs; its vector helpers live in a namespace of their own (TV_VECTOR_BLOCKS),
// and it shares no inline code with the rest of the program.

#define TV_VECTOR_BLOCKS vector_blocks_avx2

#include "image/CompositeFastAvx2.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "image/VectorBlocks.h"

namespace reru {

namespace {

using namespace vector_blocks_avx2;

// Set by each call before its row, from any thread: the same table every time. (No table of
// this file's own: its set-up would run at start on every processor.)
std::atomic<const uint8_t*> g_ramp{nullptr};

TV_INLINE const uint8_t* SoftLightRamp()
{
    return g_ramp.load(std::memory_order_relaxed);
}

#define TV_ROW
#define TV_ROW_LANES Lanes
#include "image/CompositeKernels.h"
#undef TV_ROW
#undef TV_ROW_LANES

} // namespace

bool FastLine32Avx2(int mode, uint32_t opacity, const uint8_t* ramp, const uint32_t* s, uint32_t* d, int count)
{
    g_ramp.store(ramp, std::memory_order_relaxed);
    return Line32(mode, opacity, s, d, count);
}

bool FastLine8To32Avx2(int mode, uint32_t opacity, uint32_t colour, const uint8_t* ramp, const uint8_t* s,
                       uint32_t* d, int count)
{
    g_ramp.store(ramp, std::memory_order_relaxed);
    return Line8To32(mode, opacity, colour, s, d, count);
}

bool FastLine8To32MaskedAvx2(int mode, uint32_t opacity, uint32_t colour, const uint8_t* s, const uint8_t* mask,
                             uint32_t* d, int count)
{
    return Line8To32Masked(mode, opacity, colour, s, mask, d, count);
}

} // namespace reru
