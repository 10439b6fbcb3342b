/*
 * Turns the box blur's window sums into finished pixels, a vector block at a time and the rest of
 * the row one by one. Both paths use the same truncating float division, so a pixel's value does
 * not depend on which of them handled it.
 */
#include "filters/engine/BoxOut.h"

#include <cstring>

#include "image/VectorBlocks.h"

namespace reru::gauss_detail {

namespace {

using vector_blocks::kBlock;
using Ints = int32_t __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(32)));

// Copied rather than read through a cast pointer, since sums + i need not lie on a 32-byte
// boundary.
TV_INLINE Ints LoadInts(const uint32_t* p)
{
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// floor(x / d) lane by lane, for x and d within the bounds in BoxOut.h.
TV_INLINE Ints Quotients(Ints x, Floats d) { return __builtin_convertvector(__builtin_convertvector(x, Floats) / d, Ints); }

// The same for one value; d is never 0.
TV_INLINE uint32_t Quotient(uint32_t x, float d) { return uint32_t(int32_t(float(int32_t(x)) / d)); }

} // namespace

TV_CLONES void BoxOut32(const uint32_t* sums, int stride, int count, uint32_t n, uint32_t* out)
{
    const float window = float(int32_t(n));
    const uint32_t *a = sums, *r = sums + stride, *g = sums + 2 * stride, *b = sums + 3 * stride;
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const Ints alpha = LoadInts(a + i);
        // A vector comparison gives all ones or all zeros in each lane, which the selections below
        // use as their condition.
        const Ints transparent = alpha == 0;
        // A transparent window divides by 1 instead, and is then dropped.
        const Floats byAlpha = __builtin_convertvector(transparent ? Ints{} + 1 : alpha, Floats);
        // Alpha is divided by the window, colour by the alpha sum, so transparent neighbours thin
        // a pixel without darkening it. For n = 3 with two opaque pixels of red 200 and one
        // transparent, alpha is 510 / 3 = 170 and red is 102000 / 510 = 200.
        const Ints p = Quotients(alpha, Floats{} + window) << 24 | Quotients(LoadInts(r + i), byAlpha) << 16 |
                       Quotients(LoadInts(g + i), byAlpha) << 8 | Quotients(LoadInts(b + i), byAlpha);
        const Ints kept = transparent ? Ints{} : p;
        std::memcpy(out + i, &kept, sizeof kept);
    }
    for (; i < count; ++i) {
        // Must come before the divisions: 0 / 0 is not a number, and converting that to an integer
        // is undefined.
        if (a[i] == 0) {
            out[i] = 0;
            continue;
        }
        const float byAlpha = float(int32_t(a[i]));
        out[i] = Quotient(a[i], window) << 24 | Quotient(r[i], byAlpha) << 16 | Quotient(g[i], byAlpha) << 8 |
                 Quotient(b[i], byAlpha);
    }
}

TV_CLONES void BoxOut8(const uint32_t* sums, int count, uint32_t n, uint8_t* out)
{
    const float window = float(int32_t(n));
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const Ints q = Quotients(LoadInts(sums + i), Floats{} + window);
        for (int k = 0; k < kBlock; ++k)
            out[i + k] = uint8_t(q[k]);
    }
    for (; i < count; ++i)
        out[i] = uint8_t(Quotient(sums[i], window));
}

} // namespace reru::gauss_detail
