#include "image/DabRows.h"

#include "image/BlendModes.h"
#include "image/ExactDivide.h"
#include "image/VectorBlocks.h"

namespace reru {

namespace {

using vector_blocks::Pick;

TV_INLINE uint32_t Ch(uint32_t p, int c)
{
    return (p >> (8 * c)) & 0xFFu;
}

// DabWrite32 with its own source-over, every case by one arithmetic and
// selects. Onto an empty pixel the general quotient gives the colour and
// alpha strength x alpha / 255 too, and an opaque colour at full strength
// comes out whole; only a zero product of strength and alpha differs (the
// colour lands with alpha 0), and an opaque pixel mixes by its own rule.
TV_INLINE uint32_t Own32(uint32_t d, int32_t strength, uint32_t colour)
{
    const uint32_t s = uint32_t(strength) & 0xFFu;
    const uint32_t da = d >> 24;
    const uint32_t sa = (colour >> 24) * s;
    const uint32_t o = Div255(sa);
    const uint32_t a = da * 255 + sa - o * da;
    const uint32_t aa = a | (a == 0);
    const uint32_t w = (255 - o) * da;
    uint32_t mixed = 0xFF000000u, united = Div255(a) << 24;
    for (int c = 0; c < 3; ++c) {
        const uint32_t dc = Ch(d, c), cc = Ch(colour, c);
        mixed |= Div255(dc * (255 - o) + cc * o) << (8 * c);
        united |= DivExactF(dc * w + cc * sa, aa) << (8 * c);
    }
    const uint32_t v = Pick(da == 255, mixed, Pick(a == 0, colour & 0x00FFFFFFu, united));
    return Pick(strength < 0, d, v);
}

// DabWrite32 through the normal blend onto an opaque pixel: alpha stays.
TV_INLINE uint32_t Normal32(uint32_t d, int32_t strength, uint32_t colour)
{
    const uint32_t k = Div255((colour >> 24) * (uint32_t(strength) & 0xFFu));
    uint32_t v = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c)
        v |= Div255(Ch(colour, c) * k + Ch(d, c) * (255 - k)) << (8 * c);
    return Pick(strength < 0, d, v);
}

// The strengths are the fill's own array, never the pixels.
template <bool kOwn>
TV_CLONES void Row32(uint32_t* __restrict pixels, const int32_t* __restrict strength, int count, uint32_t colour)
{
    for (int i = 0; i < count; ++i)
        pixels[i] = kOwn ? Own32(pixels[i], strength[i], colour) : Normal32(pixels[i], strength[i], colour);
}

// DabWrite8's rules; Mode 0 mixes, 1 unites, 2 keeps the larger value.
template <int Mode>
TV_INLINE uint32_t Value8(uint32_t dv, int32_t strength, uint32_t value)
{
    const uint32_t s = uint32_t(strength);
    uint32_t v;
    if constexpr (Mode == 2)
        v = dv < s ? s : dv;
    else if constexpr (Mode == 1)
        v = Pick(s == 255, value, Div255(dv * 255 + value * s - Div255(value * s) * dv));
    else
        v = Pick(s == 255, value, Div255(dv * (255 - s) + value * s));
    return Pick(strength < 0, dv, v);
}

template <int Mode>
TV_CLONES void Row8(uint8_t* __restrict pixels, const int32_t* __restrict strength, int count, uint32_t value)
{
    for (int i = 0; i < count; ++i)
        pixels[i] = uint8_t(Value8<Mode>(pixels[i], strength[i], value));
}

// The index quotient n / L (n = scale x (d >> 8) below 2^33, L = outer >> 8
// at most 10^6) through the reciprocal: the product is within 2^-40 of n / L
// and the bias of 2^-24 stays below the 1 / L gap to the next integer, so the
// truncation is the integer quotient.
TV_CLONES void SoftRow(int32_t* __restrict strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                       const int32_t* __restrict table, double scale, double reciprocal)
{
    for (int i = 0; i < count; ++i) {
        const int32_t dx = dx0 - 8 * i;
        const int32_t d = dx * dx + dy2;
        const int32_t inside = d < outer;
        const int32_t index = int32_t(scale * double((d >> 8) * inside) * reciprocal + 0x1p-24);
        const int32_t v = table[index];
        strength[i] = int32_t(Pick(inside & (v != 0), uint32_t(v), uint32_t(-1)));
    }
}

TV_CLONES void SoftRowBySquare(int32_t* __restrict strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                               const int32_t* __restrict bySquare)
{
    for (int i = 0; i < count; ++i) {
        const int32_t dx = dx0 - 8 * i;
        const int32_t d = dx * dx + dy2;
        const int32_t inside = d < outer;
        const int32_t v = bySquare[(d >> 8) * inside];
        strength[i] = int32_t(Pick(inside & (v != 0), uint32_t(v), uint32_t(-1)));
    }
}

} // namespace

void SoftDabStrengthsBySquare(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer,
                              const int32_t* bySquare)
{
    SoftRowBySquare(strength, count, dx0, dy2, outer, bySquare);
}

void SoftDabStrengths(int32_t* strength, int count, int32_t dx0, int32_t dy2, int32_t outer, const int32_t* table,
                      int32_t scale)
{
    SoftRow(strength, count, dx0, dy2, outer, table, double(scale), 1.0 / double(outer >> 8));
}

void DabWriteRow32(uint32_t* pixels, const int32_t* strength, int count, uint32_t colour, bool ownBlend)
{
    if (ownBlend)
        Row32<true>(pixels, strength, count, colour);
    else
        Row32<false>(pixels, strength, count, colour);
}

void DabWriteRow8(uint8_t* pixels, const int32_t* strength, int count, uint8_t value, bool keepLarger,
                  bool unionMode)
{
    if (keepLarger)
        Row8<2>(pixels, strength, count, value);
    else if (unionMode)
        Row8<1>(pixels, strength, count, value);
    else
        Row8<0>(pixels, strength, count, value);
}

} // namespace reru
