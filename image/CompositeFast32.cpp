/*
 * Runs one row of pixels through the widest kernel build the processor supports, and falls back to
 * the plain kernels for modes without a fast path. Processor support is tested once during static
 * initialisation and kept in constants; two atomic switches, which the Allow functions change,
 * decide which build each call takes. The BltLine functions check their arguments, try the fast
 * path and call the plain kernel if it declines.
 */
#include "image/CompositeFast32.h"

#include <atomic>
#include <cstring>
#include <type_traits>

#include "image/BlendModes.h"
#include "image/CompositeFastAvx2.h"
#include "image/CompositeFastWide.h"
#include "image/SpanKernels32.h"
#include "image/VectorBlocks.h"

namespace reru {

namespace {

using namespace vector_blocks;

// Must be declared before CompositeKernels.h is included, since the soft light kernel there calls
// it by name.
TV_INLINE const uint8_t* SoftLightRamp()
{
    return GetBlendTable().Data();
}

// The baseline build, for processors without AVX2: those with it take CompositeFastAvx2.cpp.
#define TV_ROW
#define TV_ROW_LANES Lanes
#include "image/CompositeKernels.h"
#undef TV_ROW
#undef TV_ROW_LANES

// The sixteen-pixel kernels where the processor has 512-bit vectors, unless switched off.
bool WideBlocksAvailable()
{
#if TV_HAS_WIDE
    __builtin_cpu_init();
    // All five extensions are required; a processor lacking any one of them gets a narrower build.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512cd");
#else
    return false;
#endif
}
// Must stay above g_wide: variables in one file are initialised in order, and g_wide copies this
// result.
const bool g_wideAvailable = WideBlocksAvailable();
std::atomic<bool> g_wide{g_wideAvailable};

TV_INLINE bool Wide()
{
    // Relaxed order is enough, as the flag guards no other data and either choice gives the same
    // bytes.
    return g_wide.load(std::memory_order_relaxed);
}

// The eight-pixel kernels built for AVX2 where the processor has it, unless switched off.
bool Avx2BlocksAvailable()
{
#if TV_HAS_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
const bool g_avx2Available = Avx2BlocksAvailable();
std::atomic<bool> g_avx2{g_avx2Available};

TV_INLINE bool Avx2()
{
    return g_avx2.load(std::memory_order_relaxed);
}

} // namespace

bool AllowWideBlocks(bool allow)
{
    // The request is combined with what the processor has, so allowing blocks it lacks leaves them
    // off.
    g_wide.store(allow && g_wideAvailable, std::memory_order_relaxed);
    return g_wideAvailable;
}

bool AllowAvx2Blocks(bool allow)
{
    g_avx2.store(allow && g_avx2Available, std::memory_order_relaxed);
    return g_avx2Available;
}

bool FastBltLine32(const TDrawMode& m, const uint32_t* s, uint32_t* d, int count)
{
#if TV_HAS_WIDE
    // A false from the chosen build is final: all builds compile the same mode dispatch, so trying
    // a narrower one would gain nothing.
    if (Wide())
        return FastLine32Wide(m.mode, m.opacity, SoftLightRamp(), s, d, count);
#endif
#if TV_HAS_AVX2
    if (Avx2())
        return FastLine32Avx2(m.mode, m.opacity, SoftLightRamp(), s, d, count);
#endif
    return Line32(m.mode, m.opacity, s, d, count);
}

bool FastBltLine8To32(const TDrawMode& m, const uint8_t* s, uint32_t* d, int count)
{
#if TV_HAS_WIDE
    if (Wide())
        return FastLine8To32Wide(m.mode, m.opacity, m.color, SoftLightRamp(), s, d, count);
#endif
#if TV_HAS_AVX2
    if (Avx2())
        return FastLine8To32Avx2(m.mode, m.opacity, m.color, SoftLightRamp(), s, d, count);
#endif
    return Line8To32(m.mode, m.opacity, m.color, s, d, count);
}

bool FastBltLine8To32Masked(const TDrawMode& m, const uint8_t* s, const uint8_t* mask, uint32_t* d, int count)
{
#if TV_HAS_WIDE
    // No ramp is passed, because the masked kernels take only modes 6, 39 and 30, none of which is
    // soft light.
    if (Wide())
        return FastLine8To32MaskedWide(m.mode, m.opacity, m.color, s, mask, d, count);
#endif
#if TV_HAS_AVX2
    if (Avx2())
        return FastLine8To32MaskedAvx2(m.mode, m.opacity, m.color, s, mask, d, count);
#endif
    return Line8To32Masked(m.mode, m.opacity, m.color, s, mask, d, count);
}

// The public row kernels: the fast path where it takes the mode, else the
// plain kernel.

void BltLine32(const TDrawMode& m, const uint32_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    // A refusal leaves the row untouched, so the plain kernel starts from the original pixels;
    // mode 39 at opacity 0 goes this way. The fast path takes pointers already advanced, the plain
    // kernel takes row starts and offsets.
    if (!FastBltLine32(m, src + sx, dst + dx, count))
        BltLine32Plain(m, src, sx, dst, dx, count);
}

void BltLine8To32(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count)
{
    if (!src || !dst || count <= 0)
        return;
    if (!FastBltLine8To32(m, src + sx, dst + dx, count))
        BltLine8To32Plain(m, src, sx, dst, dx, count);
}

void BltLine8To32Masked(const TDrawMode& m, const uint8_t* src, int sx, uint32_t* dst, int dx, int count,
                        const uint8_t* mask)
{
    // A null mask draws nothing; it does not mean unmasked.
    if (!src || !dst || !mask || count <= 0)
        return;
    // The mask is indexed by sx, in step with the source row and not the destination.
    if (!FastBltLine8To32Masked(m, src + sx, mask + sx, dst + dx, count))
        BltLine8To32MaskedPlain(m, src, sx, dst, dx, count, mask);
}

} // namespace reru
