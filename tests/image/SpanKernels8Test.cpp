/*
 * Checks the kernels that write 8-bit rows, from 8-bit, 1-bit, 16-bit and 32-bit sources and
 * through a mask. Single pixels run through tables of modes first, then short rows check indexes,
 * bit order and colour conversion. Depending on the mode, a source byte acts as a value to combine
 * with the destination or as coverage for painting the record's value. The same mode number can
 * therefore do different things in different kernels, and each kernel has its own expectations.
 */
#include "image/SpanKernels8.h"

#include <gtest/gtest.h>

#include <vector>

namespace reru {
namespace {

struct TCase8 {
    int mode;
    // Destination before the call, source, and opacity, in the order the table rows below give
    // them.
    uint8_t d, s, o;
    uint8_t want;
};

// One pixel through the kernel, with the record's value 200 and key 7.
uint8_t Run8(const TCase8& c)
{
    // A fresh record for each case keeps settings from leaking between modes.
    TDrawMode8 m;
    m.mode = c.mode;
    m.opacity = c.o;
    m.value = 200;
    m.keyValue = 7;
    uint8_t d = c.d;
    BltLine8(m, &c.s, 0, &d, 0, 1);
    return d;
}

TEST(SpanKernels8, BltLine8ModesOnSinglePixels)
{
    // Results round down and stay within 0 .. 255. Mode 6 moves toward the source: 100 + 100 * 128
    // / 255 = 150. Mode 25 moves toward the record's 200 with the source as coverage: 50 + 150 *
    // 128 / 255 = 125. Modes 34 and 35 keep the larger and the smaller value, and mode 39 leaves
    // the pixel alone.
    const TCase8 cases[] = {
        {0, 10, 99, 0, 99},     // copy ignores the opacity
        {1, 0xF0, 0x3C, 255, 0x30},
        {2, 0xF0, 0x3C, 255, 0xFC},
        {3, 50, 60, 255, 50},   // not an 8-bit mode: untouched
        {4, 200, 100, 255, 100},
        {4, 50, 200, 128, 0},   // clamps at 0
        {5, 200, 0, 255, 0},    // an empty source subtracts the full opacity
        {5, 200, 0, 100, 100},
        {5, 200, 255, 255, 200},
        {6, 100, 200, 0, 100},
        {6, 100, 200, 255, 200},
        {6, 100, 200, 128, 150},
        {7, 200, 100, 255, 255},
        {7, 10, 100, 128, 60},
        {8, 128, 128, 255, 64},
        {8, 128, 128, 0, 64},   // multiply ignores the opacity
        {25, 50, 0, 255, 50},
        {25, 50, 255, 255, 200},
        {25, 50, 128, 255, 125},
        {25, 50, 255, 128, 125},
        {33, 50, 7, 255, 50},   // the key value is left alone
        {33, 50, 8, 255, 8},
        {34, 100, 50, 255, 100},
        {34, 100, 150, 255, 150},
        {35, 100, 50, 255, 50},
        {35, 100, 150, 255, 100},
        {39, 100, 200, 255, 100},
    };
    for (const TCase8& c : cases)
        EXPECT_EQ(Run8(c), c.want) << "mode " << c.mode << " d " << int(c.d) << " s " << int(c.s) << " o "
                                   << int(c.o);
}

TEST(SpanKernels8, BltLine8UsesBothStartIndexesAndTheCount)
{
    const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> dst(8, 0xEE);
    TDrawMode8 m;
    BltLine8(m, src.data(), 2, dst.data(), 3, 3);
    // Destination pixels 3 .. 5 take source elements 2 .. 4, whose values are 3, 4 and 5.
    EXPECT_EQ(dst, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 3, 4, 5, 0xEE, 0xEE}));
    // An empty count and null rows draw nothing; src[0] is 1, so a stray copy would change dst[0].
    BltLine8(m, src.data(), 0, dst.data(), 0, 0);
    BltLine8(m, nullptr, 0, dst.data(), 0, 4);
    BltLine8(m, src.data(), 0, nullptr, 0, 4);
    EXPECT_EQ(dst[0], 0xEE);
}

TEST(SpanKernels8, BltLine1To8ReadsBitsFromAnyOffset)
{
    // Bits 3 .. 12 of 0b...: byte 0 = 0xA8 (bits 3, 5, 7), byte 1 = 0x11 (bits 8, 12).
    const uint8_t src[2] = {0xA8, 0x11};
    TDrawMode8 m;
    std::vector<uint8_t> dst(10, 7);
    BltLine1To8(m, src, 3, dst.data(), 0, 10);
    EXPECT_EQ(dst, (std::vector<uint8_t>{255, 0, 255, 0, 255, 255, 0, 0, 0, 255}));
    // Mode 2 writes 255 for set bits but keeps the old 7 for clear ones, where the copy above
    // wrote 0.
    m.mode = 2;
    std::vector<uint8_t> orDst(10, 7);
    BltLine1To8(m, src, 3, orDst.data(), 0, 10);
    EXPECT_EQ(orDst, (std::vector<uint8_t>{255, 7, 255, 7, 255, 255, 7, 7, 7, 255}));
}

TEST(SpanKernels8, BltLine16To8Modes)
{
    struct TCase {
        int mode;
        uint8_t o, d;
        uint16_t v;
        uint8_t want;
    };
    // Mode 0 keeps the high byte, and modes 25 and 39 move toward the record's 200. In the mode 4
    // row with opacity 128, applying the opacity once would take away about 128; applied twice it
    // takes about a quarter of 255, here 63, so 200 becomes 137.
    const TCase cases[] = {
        {0, 255, 9, 0xABCD, 0xAB},
        {25, 255, 100, 0, 100},
        {25, 255, 100, 65535, 200},
        {25, 255, 100, 32768, 150},
        {39, 128, 100, 65535, 149}, // partial opacity scales the coverage
        {4, 255, 200, 65535, 0},
        {4, 255, 255, 65535, 1},
        {4, 128, 200, 65535, 137}, // the opacity acts twice
        {6, 255, 100, 65535, 100},
    };
    for (const TCase& c : cases) {
        TDrawMode8 m;
        m.mode = c.mode;
        m.opacity = c.o;
        m.value = 200;
        uint8_t d = c.d;
        BltLine16To8(m, &c.v, 0, &d, 0, 1);
        EXPECT_EQ(d, c.want) << "mode " << c.mode << " v " << c.v << " o " << int(c.o);
    }
}

TEST(SpanKernels8, BltLine32To8TurnsPixelsIntoInk)
{
    const uint32_t src[] = {0xFF000000, 0xFFFFFFFF, 0x00000000, 0x80000000, 0x00FFFFFF};
    TDrawMode8 m;
    uint8_t dst[5] = {9, 9, 9, 9, 9};
    BltLine32To8(m, src, 0, dst, 0, 5);
    // Ink is darkness weighted by alpha: opaque black gives 255, white gives 0, and black with
    // alpha 0x80 gives 128.
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 5), (std::vector<uint8_t>{255, 0, 0, 128, 0}));

    m.mode = 29;
    BltLine32To8(m, src, 0, dst, 0, 5);
    // Mode 29 takes the alpha alone, so opaque white now gives 255 as well.
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 5), (std::vector<uint8_t>{255, 255, 0, 128, 0}));

    // Normal: the ink blended with the source alpha (times the opacity).
    m.mode = 6;
    uint8_t n[3] = {0, 0, 200};
    const uint32_t ns[] = {0xFF000000, 0x80000000, 0xFFFFFFFF};
    BltLine32To8(m, ns, 0, n, 0, 3);
    // The alpha acts only once: half-transparent black blends ink 255 at strength 128 and gives
    // 128. Opaque white has ink 0 and pulls the 200 down to 0.
    EXPECT_EQ(std::vector<uint8_t>(n, n + 3), (std::vector<uint8_t>{255, 128, 0}));

    m.mode = 4;
    uint8_t sub[2] = {255, 255};
    BltLine32To8(m, ns, 0, sub, 0, 2);
    // The ink already contains the alpha here, so the second pixel loses 128 and ends at 127.
    EXPECT_EQ(std::vector<uint8_t>(sub, sub + 2), (std::vector<uint8_t>{0, 127}));
}

TEST(SpanKernels8, BltLine32To8ReferenceMask)
{
    TDrawMode8 m;
    m.mode = 37;
    m.refColor = 0xFF102030;
    m.tolerance = 1;
    // With tolerance 1 or less any differing byte counts.
    const uint32_t exact[] = {0xFF102030, 0xFE102030, 0xFF102031, 0x7F102030};
    // The result is a difference mask: 0 where the pixel matches refColor and 255 where it does
    // not. A change in the alpha byte alone also counts.
    uint8_t d[4] = {};
    BltLine32To8(m, exact, 0, d, 0, 4);
    EXPECT_EQ(std::vector<uint8_t>(d, d + 4), (std::vector<uint8_t>{0, 255, 255, 255}));

    m.refColor = 0xFF808080;
    m.tolerance = 10;
    // On white the second pixel looks like a grey of about 191, far from 128. The third is 2 away
    // and within the tolerance, the fourth 16 away and outside it.
    const uint32_t near[] = {0xFF808080, 0x80808080, 0xFF828282, 0xFF909090};
    uint8_t e[4] = {};
    BltLine32To8(m, near, 0, e, 0, 4);
    EXPECT_EQ(std::vector<uint8_t>(e, e + 4), (std::vector<uint8_t>{0, 255, 0, 255}));

    // Colours are compared as they look on white: nearly transparent black is
    // close to a fully transparent red.
    m.refColor = 0x00FF0000;
    // The tolerance of 10 still applies. Black with alpha 5 looks like 250 on white, and the
    // transparent reference looks like 255, so they are 5 apart.
    const uint32_t faint = 0x05000000;
    uint8_t f = 9;
    BltLine32To8(m, &faint, 0, &f, 0, 1);
    EXPECT_EQ(f, 0);
}

TEST(SpanKernels8, BltLine8MaskedPaintsThroughCoverageAndMask)
{
    // Both modes paint the record's value here, with the first row as coverage. In BltLine8, mode
    // 6 moves toward the source byte instead.
    for (int mode : {25, 6}) {
        TDrawMode8 m;
        m.mode = mode;
        m.value = 200;
        const uint8_t cov[] = {255, 0, 255, 255, 128};
        const uint8_t mask[] = {255, 255, 0, 128, 255};
        uint8_t d[5] = {0, 0, 0, 0, 0};
        // Coverage and mask multiply: 255 with 128 in either order gives 128, and 200 * 128 / 255
        // rounds down to 100.
        BltLine8Masked(m, cov, 0, d, 0, 5, mask);
        EXPECT_EQ(std::vector<uint8_t>(d, d + 5), (std::vector<uint8_t>{200, 0, 0, 100, 100})) << mode;
    }
    TDrawMode8 m;
    // Mode 0 draws nothing in this kernel, even with full coverage and a full mask.
    m.mode = 0;
    m.value = 200;
    const uint8_t c = 255, mk = 255;
    uint8_t d = 3;
    BltLine8Masked(m, &c, 0, &d, 0, 1, &mk);
    EXPECT_EQ(d, 3);
}

} // namespace
} // namespace reru
