/*
 * Keeps the column sums of a box window up to date as it slides: the entering row is added and the
 * leaving row taken away, so the cost of a step does not grow with the window's height. Colours
 * are weighted by alpha in one shared helper, which keeps the sums and the split rows in the same
 * units.
 */
#include "filters/engine/BoxSums.h"

#include "image/VectorBlocks.h"

namespace reru::gauss_detail {

namespace {

// Plane q of a pixel: a byte times a byte stays below 2^16.
template <int Q>
TV_INLINE uint32_t Plane(uint32_t p)
{
    // For 0x80FF4000 alpha is 128, so plane 1 is 128 x 255 = 32640, plane 2 is 128 x 64 = 8192 and
    // plane 3 is 0.
    const uint32_t a = p >> 24;
    if constexpr (Q == 0)
        return a;
    else
        return a * ((p >> (8 * (3 - Q))) & 0xFF);
}

template <int Q>
TV_INLINE void AddPlane(const uint32_t* __restrict in, const uint32_t* __restrict gone, int count,
                        uint32_t* __restrict sums)
{
    // The null tests stay outside the loops, and two null rows leave the sums alone. A negative
    // difference wraps and comes out right: 50 plus (0 - 10) is 40, provided the leaving row was
    // added earlier.
    if (in && gone)
        for (int i = 0; i < count; ++i)
            sums[i] += Plane<Q>(in[i]) - Plane<Q>(gone[i]);
    else if (in)
        for (int i = 0; i < count; ++i)
            sums[i] += Plane<Q>(in[i]);
    else if (gone)
        for (int i = 0; i < count; ++i)
            sums[i] -= Plane<Q>(gone[i]);
}

} // namespace

TV_CLONES void AddPlaneSums32(const uint32_t* in, const uint32_t* gone, int count, uint32_t* sums, int stride)
{
    // Each plane gets its own pass over one contiguous run of sums. The stride must be at least
    // count, or the planes would overlap.
    AddPlane<0>(in, gone, count, sums);
    AddPlane<1>(in, gone, count, sums + stride);
    AddPlane<2>(in, gone, count, sums + 2 * stride);
    AddPlane<3>(in, gone, count, sums + 3 * stride);
}

TV_CLONES void AddPlaneSums8(const uint8_t* in, const uint8_t* gone, int count, uint32_t* sums)
{
    if (in && gone)
        for (int i = 0; i < count; ++i)
            sums[i] += uint32_t(in[i]) - uint32_t(gone[i]);
    else if (in)
        for (int i = 0; i < count; ++i)
            sums[i] += in[i];
    else if (gone)
        for (int i = 0; i < count; ++i)
            sums[i] -= gone[i];
}

TV_CLONES void SplitPlanes32(const uint32_t* p, int count, uint32_t* planes, int stride)
{
    uint32_t* __restrict a = planes;
    uint32_t* __restrict r = planes + stride;
    uint32_t* __restrict g = planes + 2 * stride;
    uint32_t* __restrict b = planes + 3 * stride;
    for (int i = 0; i < count; ++i) {
        const uint32_t v = p[i];
        a[i] = Plane<0>(v);
        r[i] = Plane<1>(v);
        g[i] = Plane<2>(v);
        b[i] = Plane<3>(v);
    }
}

namespace {

template <class TPixel>
TV_INLINE bool MarkNonzeroOf(const TPixel* __restrict p, int count, uint8_t* __restrict marks)
{
    // There is no early exit at the first hit, since every mark has to be set. Marks are only ever
    // switched on here, so clearing them is up to the caller. A transparent pixel with leftover
    // colour, such as 0x00FF0000, counts as non-zero.
    uint8_t any = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t nonzero = p[i] != 0;
        marks[i] |= nonzero;
        any |= nonzero;
    }
    return any != 0;
}

} // namespace

TV_CLONES bool MarkNonzero(const uint32_t* p, int count, uint8_t* marks) { return MarkNonzeroOf(p, count, marks); }

TV_CLONES bool MarkNonzero(const uint8_t* p, int count, uint8_t* marks) { return MarkNonzeroOf(p, count, marks); }

} // namespace reru::gauss_detail
