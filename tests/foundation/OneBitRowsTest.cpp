/*
 * Tests operations on rows of one-bit pixels, where bit 0 is the lowest bit of the first byte and
 * bit 8 the lowest bit of the second. Hand-worked cases fix the lookup table, single-bit access
 * and the edges of a run. Random cases then compare the fill and blit functions with a slow
 * reference that goes through GetBit, ApplyRef and SetBit one bit at a time, so those two
 * accessors have to be right for that comparison to mean anything.
 */
#include "foundation/OneBitRows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace reru {
namespace {

// Bit-by-bit reference of the raster operations.
bool ApplyRef(bool d, bool s, int op)
{
    switch (op) {
    case BitOpCopy: return s;
    case BitOpAnd: return d && s;
    case BitOpOr: return d || s;
    case BitOpErase: return d && !s;
    case BitOpXor: return d != s;
    // An unknown code leaves the destination bit as it is, which is also what the row functions
    // must do with code 5.
    default: return d;
    }
}

TEST(OneBitRows, TableRegions)
{
    // One array holds several tables end to end: single bits from 0, low masks from 8, high masks
    // from 16, low masks of k + 1 bits from 24, then counts of set bits for bytes from 32, for
    // 4-bit values from 288 and for 2-bit values from 304.
    const uint32_t* t = GetBitTable();
    EXPECT_EQ(t[0], 1u);
    EXPECT_EQ(t[7], 0x80u);
    EXPECT_EQ(t[8], 0u);
    EXPECT_EQ(t[9], 1u);
    EXPECT_EQ(t[11], 7u);
    // Entry 16 is both the 8-bit low mask and the first high mask.
    EXPECT_EQ(t[16], 0xFFu);
    const uint32_t high[8] = {0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ(t[16 + j], high[j]) << j;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(t[24 + k], (1u << (k + 1)) - 1) << k;
    EXPECT_EQ(t[32 + 0xFF], 8u);
    // 0xA5 is 10100101 in binary, four set bits.
    EXPECT_EQ(t[32 + 0xA5], 4u);
    EXPECT_EQ(t[32 + 0], 0u);
    EXPECT_EQ(t[288 + 0x0F], 4u);
    EXPECT_EQ(t[288 + 0x06], 2u);
    EXPECT_EQ(t[304 + 3], 2u);
    EXPECT_EQ(t[304 + 2], 1u);
}

TEST(OneBitRows, GetSetAndReverse)
{
    uint8_t row[2] = {0x01, 0x00};
    EXPECT_TRUE(GetBit(row, 0));
    EXPECT_FALSE(GetBit(row, 7));
    SetBit(row, 9, true);
    // Bit 9 is bit 1 of byte 1, hence 0x02.
    EXPECT_EQ(row[1], 0x02);
    SetBit(row, 0, false);
    SetBit(row, 9, true); // setting an already set bit keeps the neighbours
    EXPECT_EQ(row[0], 0x00);
    EXPECT_EQ(row[1], 0x02);

    const std::array<std::pair<uint8_t, uint8_t>, 4> cases{{{0x01, 0x80}, {0xF0, 0x0F}, {0xA0, 0x05}, {0xFF, 0xFF}}};
    for (auto [in, out] : cases) {
        uint8_t b = in;
        ReverseBits(&b);
        EXPECT_EQ(b, out) << int(in);
    }
}

TEST(OneBitRows, BlitTouchesExactlyTheTargetBits)
{
    // 12 bits from source bit 3 to destination bit 6: destination bits 6..17.
    const uint8_t src[3] = {0xFF, 0xFF, 0xFF};
    uint8_t dst[4] = {0, 0, 0, 0};
    BlitBitRow(src, 3, 12, dst, 6, BitOpCopy);
    // The run starts with bits 6 and 7 of this byte, 0xC0, fills the next byte and ends with bits
    // 0 and 1 of the third, 0x03.
    EXPECT_EQ(dst[0], 0xC0);
    EXPECT_EQ(dst[1], 0xFF);
    EXPECT_EQ(dst[2], 0x03);
    EXPECT_EQ(dst[3], 0x00);

    // Copying zeros over ones clears only those bits.
    const uint8_t zeros[3] = {0, 0, 0};
    uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    BlitBitRow(zeros, 3, 12, ones, 6, BitOpCopy);
    EXPECT_EQ(ones[0], 0x3F);
    EXPECT_EQ(ones[1], 0x00);
    EXPECT_EQ(ones[2], 0xFC);
    EXPECT_EQ(ones[3], 0xFF);
}

TEST(OneBitRows, BlitAndFillMatchBitwiseReference)
{
    // The fixed seed makes each run use the same cases, so a reported failure can be repeated.
    std::mt19937 gen(7);
    std::vector<uint8_t> src(8), dst(8), want(8);
    for (int trial = 0; trial < 4000; ++trial) {
        for (auto& b : src)
            b = static_cast<uint8_t>(gen());
        for (auto& b : dst)
            b = static_cast<uint8_t>(gen());
        // The highest bit reached is below 19 + 27 = 46, inside the 64 bits of a buffer. The
        // remainder is made an int before 2 is taken off, so n also takes the values -2 and -1,
        // where nothing may change.
        const int s = gen() % 20, t = gen() % 20, n = int(gen() % 30) - 2;
        const int op = gen() % 6;
        const bool fill = trial & 1;
        const bool value = (gen() & 1) != 0;
        want = dst;
        for (int i = 0; i < n; ++i) {
            const bool sb = fill ? value : GetBit(src.data(), s + i);
            // A fill has no source position, so s serves as its destination start; a blit writes
            // at t.
            const int at = fill ? s + i : t + i;
            SetBit(want.data(), at, ApplyRef(GetBit(want.data(), at), sb, op));
        }
        if (fill)
            FillBitRow(dst.data(), s, n, value, op);
        else
            BlitBitRow(src.data(), s, n, dst.data(), t, op);
        // All 8 bytes are compared, so a stray write elsewhere in the buffer fails too.
        ASSERT_EQ(dst, want) << "fill " << fill << " s " << s << " t " << t << " n " << n << " op " << op;
    }
}

TEST(OneBitRows, OperationsThatChangeNothing)
{
    const uint8_t zeros[2] = {0, 0};
    struct Case {
        const char* what;
        int op;
        bool fillValue;
        bool useFill;
        int count;
    };
    const Case cases[] = {
        {"erase with zero source", BitOpErase, false, false, 10},
        {"and with value true", BitOpAnd, true, true, 10},
        {"unknown code 5", 5, true, true, 10},
        {"unknown code 5 blit", 5, false, false, 10},
        {"zero count", BitOpCopy, false, true, 0},
        {"negative count", BitOpCopy, false, false, -3},
    };
    for (const Case& c : cases) {
        // Mixed ones and zeros, so that both wrongly set and wrongly cleared bits show in the run
        // from bit 3.
        uint8_t row[3] = {0xA5, 0x3C, 0x81};
        if (c.useFill)
            FillBitRow(row, 3, c.count, c.fillValue, c.op);
        else
            BlitBitRow(zeros, 0, c.count, row, 3, c.op);
        EXPECT_EQ(row[0], 0xA5) << c.what;
        EXPECT_EQ(row[1], 0x3C) << c.what;
        EXPECT_EQ(row[2], 0x81) << c.what;
    }
}

TEST(OneBitRows, FillXorInvertsOnlyTheRun)
{
    uint8_t row[3] = {0x00, 0xFF, 0x00};
    FillBitRow(row, 5, 10, true, BitOpXor); // bits 5..14
    EXPECT_EQ(row[0], 0xE0);
    // Bits 0 to 6 of 0xFF are inverted to zero and bit 7 lies past the run, which leaves 0x80.
    EXPECT_EQ(row[1], 0x80);
    EXPECT_EQ(row[2], 0x00);
}

TEST(OneBitRows, ByteBlitSpillsIntoNextByte)
{
    const uint8_t src = 0xFF;
    uint8_t dst[2] = {0, 0};
    BlitBitsInByte(&src, 2, 6, dst, 5, BitOpCopy); // 6 bits at bit 5: bits 5..10
    EXPECT_EQ(dst[0], 0xE0);
    EXPECT_EQ(dst[1], 0x07);
    // The count never runs past the end of the source byte.
    uint8_t one[2] = {0, 0};
    // Only bits 6 and 7 remain from position 6, so the count of 8 is cut to 2 and the result is
    // 0x03.
    BlitBitsInByte(&src, 6, 8, one, 0, BitOpCopy);
    EXPECT_EQ(one[0], 0x03);
    EXPECT_EQ(one[1], 0x00);
}

} // namespace
} // namespace reru
