// Run-length coding of channel rows: the exact bytes of the coder and of constant rows, and that
// every coded row decodes to itself within the stated bound.

#include <gtest/gtest.h>

#include <random>

#include "fileformats/psd/PackBits.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;

// The buffer starts at the size PackBitsBound allows and is then cut to the length the coder
// returns, so comparisons see just the coded bytes.
Bytes Encode(const Bytes& row)
{
    Bytes out(reru::PackBitsBound(row.size()));
    out.resize(reru::PackBitsEncode(row.data(), row.size(), out.data()));
    return out;
}

// Same two steps as Encode, for a row of n equal bytes that is not itself passed in.
Bytes Fill(uint8_t v, size_t n)
{
    Bytes out(reru::PackBitsBound(n));
    out.resize(reru::PackBitsFill(v, n, out.data()));
    return out;
}

TEST(PackBits, EncodesRunsAndLiteralsExactly)
{
    struct Case {
        Bytes row;
        Bytes coded;
    };
    // A header below 0x80 announces that many literals plus one; a higher one is a negative count.
    // In the second case 0x84 is -124, so 125 copies, and 0xFE is -2, so 3 more, making 128. In
    // the first, the literal takes 0x43 once before the run of two begins.
    const Case cases[] = {
        {{0x41, 0x42, 0x43, 0x43, 0x43, 0x44}, {0x02, 0x41, 0x42, 0x43, 0xFF, 0x43, 0x00, 0x44}},
        {Bytes(128, 0x5A), {0x84, 0x5A, 0xFE, 0x5A}},
        {Bytes(250, 0x07), {0x84, 0x07, 0x84, 0x07}},
        {{0x09}, {0x00, 0x09}},
        {{0x01, 0x01}, {0xFF, 0x01}},
        {{0x01, 0x02, 0x02, 0x03, 0x03}, {0x01, 0x01, 0x02, 0x01, 0x02, 0x03, 0x00, 0x03}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.row), c.coded) << c.row.size() << " bytes";
}

TEST(PackBits, LongLiteralSplitsAt125)
{
    // The 130 values all differ, so no run can form. Two literals cost two headers: 124 announces
    // 125 bytes at offsets 1 to 125, then 4 at offset 126 announces the last five, starting with
    // value 125.
    Bytes row(130);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = uint8_t(i);
    const Bytes coded = Encode(row);
    ASSERT_EQ(coded.size(), 132u);
    EXPECT_EQ(coded[0], 124);
    EXPECT_EQ(coded[126], 4);
    EXPECT_EQ(coded[127], 125);
}

TEST(PackBits, FillWritesRunsOf120)
{
    // 0x89 is -119, so 120 copies, and 0xF7 is -9, so 10: 120 + 120 + 10 = 250. A single byte left
    // over becomes a literal, 0x00 and the value.
    EXPECT_EQ(Fill(0xAB, 250), (Bytes{0x89, 0xAB, 0x89, 0xAB, 0xF7, 0xAB}));
    EXPECT_EQ(Fill(0xAB, 121), (Bytes{0x89, 0xAB, 0x00, 0xAB}));
    EXPECT_EQ(Fill(0xAB, 120), (Bytes{0x89, 0xAB}));
    EXPECT_EQ(Fill(0xAB, 1), (Bytes{0x00, 0xAB}));
    EXPECT_EQ(Fill(0xAB, 0), Bytes{});
}

TEST(PackBits, EveryRowDecodesToItselfWithinTheBound)
{
    // The fixed seed gives the same rows in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Bytes> rows;
    Bytes pairs;
    for (int i = 0; i < 300; ++i)
        pairs.push_back(uint8_t(i / 2 * 2 == i ? i : i - 1));  // a b b c c ...: the coder's worst case
    rows.push_back(pairs);
    for (int n : {1, 2, 3, 124, 125, 126, 127, 128, 129, 255, 1000, 4299}) {
        Bytes noise(static_cast<size_t>(n)), runs(static_cast<size_t>(n)), few(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            noise[size_t(i)] = uint8_t(random());
            runs[size_t(i)] = uint8_t(i / 37);
            few[size_t(i)] = uint8_t(random() % 3);
        }
        rows.insert(rows.end(), {noise, runs, few});
    }
    for (const Bytes& row : rows) {
        const Bytes coded = Encode(row);
        EXPECT_LE(coded.size(), reru::PackBitsBound(row.size()));
        Bytes back;
        // Unpack also fails when coded bytes are left over, so this checks the coded length as
        // well as the content.
        EXPECT_TRUE(psdtest::Unpack(coded.data(), coded.size(), row.size(), back));
        EXPECT_EQ(back, row);
    }
    for (size_t n : {1u, 119u, 120u, 121u, 240u, 1000u}) {
        const Bytes coded = Fill(0x33, n);
        Bytes back;
        EXPECT_TRUE(psdtest::Unpack(coded.data(), coded.size(), n, back));
        EXPECT_EQ(back, Bytes(n, 0x33));
    }
}

} // namespace
