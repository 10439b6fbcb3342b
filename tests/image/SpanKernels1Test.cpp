/*
 * Checks the row kernels that write one-bit destinations. Random rows are compared with a
 * bit-by-bit model, then small fixed rows check how grey, masked and 32-bit sources are turned
 * into bits. The tests set a mode in a TDrawMode1 record, run the kernel on a short buffer and
 * compare the bits it leaves.
 */
#include "image/SpanKernels1.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace reru {
namespace {

// Pixels run from the lowest bit of a byte upward: index 10 is bit 2 of byte 1.
bool BitOf(const std::vector<uint8_t>& row, int i)
{
    return (row[i >> 3] >> (i & 7)) & 1;
}

// Every mode at unaligned offsets against a bit-by-bit model.
TEST(SpanKernels1, BltLine1MatchesBitModelAtAnyOffset)
{
    std::mt19937 rng(7);
    // On single bits 35 and 34 give the same results as AND and OR. Modes 5 and 6 reach the
    // default, so the row must stay unchanged.
    auto model = [](int mode, bool d, bool s) {
        switch (mode) {
        case 0: return s;
        case 1:
        case 35: return d && s;
        case 2:
        case 34: return d || s;
        case 3: return d != s;
        case 4: return d && !s;
        default: return d;
        }
    };
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 34, 35}) {
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<uint8_t> src(8), dst(8);
            for (auto& b : src)
                b = uint8_t(rng());
            for (auto& b : dst)
                b = uint8_t(rng());
            // The largest start is 19 and the largest count 39, so a span stays within the first
            // 58 of the 64 bits. A count of 0 can come up too.
            const int sx = int(rng() % 20), dx = int(rng() % 20), count = int(rng() % 40);
            std::vector<uint8_t> out = dst;
            TDrawMode1 m;
            m.mode = mode;
            BltLine1(m, src.data(), sx, out.data(), dx, count);
            for (int i = 0; i < 64; ++i) {
                const bool inside = i >= dx && i < dx + count;
                const bool want = inside ? model(mode, BitOf(dst, i), BitOf(src, sx + i - dx)) : BitOf(dst, i);
                ASSERT_EQ(BitOf(out, i), want) << "mode " << mode << " bit " << i << " sx " << sx << " dx " << dx
                                               << " count " << count;
            }
        }
    }
}

TEST(SpanKernels1, BltLine8To1ThresholdsAt128)
{
    const uint8_t src[] = {128, 127, 255, 0};
    struct TCase {
        int mode;
        uint8_t before, after; // bits 2 .. 5 of the destination byte
    };
    // The source reads 0101 from the low bit. Mode 4 clears where it is set, mode 5 where it is
    // clear, and mode 6 does nothing.
    const TCase cases[] = {
        {2, 0x00, 0b0101},
        {4, 0xFF, 0b1010},
        {5, 0xFF, 0b0101},
        {6, 0x00, 0x00},
    };
    for (const TCase& c : cases) {
        TDrawMode1 m;
        m.mode = c.mode;
        uint8_t d = c.before;
        BltLine8To1(m, src, 0, &d, 2, 4);
        EXPECT_EQ((d >> 2) & 0xF, c.after) << c.mode;
        EXPECT_EQ(d & 0xC3, c.before & 0xC3) << "bits outside the span stay";
    }
}

TEST(SpanKernels1, BltLine8To1MaskedNeedsBothHalves)
{
    const uint8_t src[] = {200, 200, 100, 128};
    const uint8_t mask[] = {200, 100, 200, 128};
    TDrawMode1 m;
    m.mode = 2;
    uint8_t d = 0;
    BltLine8To1Masked(m, src, 0, &d, 0, 4, mask);
    // Only pixels 0 and 3 reach 128 in both rows.
    EXPECT_EQ(d, 0b1001);
    m.mode = 4;
    d = 0xFF;
    BltLine8To1Masked(m, src, 0, &d, 0, 4, mask);
    EXPECT_EQ(d, 0xF6);
}

TEST(SpanKernels1, BltLine32To1InksDarkOpaquePixels)
{
    // Opaque black, opaque white, transparent black, mid grey 128, grey 127.
    const uint32_t src[] = {0xFF000000, 0xFFFFFFFF, 0x7F000000, 0xFF808080, 0xFF7F7F7F};
    TDrawMode1 m;
    m.mode = 6;
    // Bit 1 starts set so that the white pixel has something to clear.
    uint8_t d = 0b00010;
    BltLine32To1(m, src, 0, &d, 0, 5);
    EXPECT_EQ(d, 0b10001) << "dark sets, light clears, low alpha is skipped";
    m.mode = 4;
    d = 0xFF;
    BltLine32To1(m, src, 0, &d, 0, 5);
    EXPECT_EQ(d, 0xEE);
}

} // namespace
} // namespace reru
