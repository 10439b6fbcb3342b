/*
 * Runs reru::CDIB and the helpers DibStride and DibColorCount on packed bitmaps assembled in
 * memory. A test fills a DibSpec, MakeDib lays out header, masks, table and rows, and the test
 * then writes single bytes at the returned tableAt and bitsAt offsets before handing the buffer to
 * CDIB. Good bitmaps are asserted valid before a decoder runs, and the target image already has
 * the bitmap's size, because decoders refuse a different one. Rows are stored bottom row first
 * unless the height is negative.
 */
#include <gtest/gtest.h>

#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "tests/imaging/DibBytes.h"

using dibtest::DibSpec;
using dibtest::MakeDib;

TEST(DibStride, RowsPadToFourBytes)
{
    struct Case {
        int64_t bits;
        int64_t stride;
        // Counted in bits, not bytes: five 24-bit pixels take 120 bits, round up to 128, and so
        // give 16 bytes with 8 bits over.
        int padding;
    } cases[] = {{1, 4, 31}, {24 * 5, 16, 8}, {32 * 3, 12, 0}, {0, 0, 0}, {33, 8, 31}};
    for (const Case& c : cases) {
        // Starting both at -1 shows that they are written even for a row of 0 bits.
        int64_t stride = -1;
        int padding = -1;
        EXPECT_TRUE(reru::DibStride(c.bits, stride, padding));
        EXPECT_EQ(stride, c.stride) << c.bits;
        EXPECT_EQ(padding, c.padding) << c.bits;
    }
    EXPECT_EQ(reru::DibStride(1), 4);
    int64_t stride = 0;
    int padding = 0;
    // A negative row size is reported as a failure instead of giving a negative stride.
    EXPECT_FALSE(reru::DibStride(-8, stride, padding));
}

TEST(DibColorCount, FromCountOrBitDepth)
{
    size_t tableAt = 0, bitsAt = 0;
    // A count stored in the header wins over the depth, so 8 bits with 17 used gives 17. With 0
    // stored, 1, 4 and 8 bits give 2, 16 and 256. A stored 300 is more than an 8-bit index can
    // reach and gives 0.
    struct Case {
        int bitCount;
        uint32_t used;
        int expected;
    } cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {8, 17, 17}, {24, 0, 0}, {32, 0, 0}, {8, 300, 0}};
    for (const Case& c : cases) {
        // tableEntries stays 0, so the count is taken from the header alone, with no table behind
        // it.
        DibSpec s;
        s.bitCount = c.bitCount;
        s.usedColours = c.used;
        const auto v = MakeDib(s, tableAt, bitsAt);
        EXPECT_EQ(reru::DibColorCount(v.data(), v.size()), c.expected) << c.bitCount << " " << c.used;
    }
    // A 12-byte core header counts by its 16-bit bit count at offset 10.
    std::vector<uint8_t> core(12, 0);
    core[0] = 12;
    core[10] = 4;
    EXPECT_EQ(reru::DibColorCount(core.data(), core.size()), 16);
    // Eight bytes end before the bit count at offset 10, so the result is 0.
    EXPECT_EQ(reru::DibColorCount(core.data(), 8), 0);
}

TEST(Dib, SixteenBitPixelsAsFiveFiveFiveOrFiveSixFive)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec plain;
    plain.bitCount = 16;
    auto v = MakeDib(plain, tableAt, bitsAt);
    // The two bytes form 0x7FFF, low byte first: three channels of 31. Each is shifted left by 3,
    // giving 0xF8 and not 0xFF, as the low bits stay 0.
    v[bitsAt] = 0xFF;
    v[bitsAt + 1] = 0x7F;
    reru::CDIB d555(v.data(), v.size());
    ASSERT_TRUE(d555.IsValid());
    EXPECT_FALSE(d555.Is565());
    reru::CImage32 out(1, 1);
    ASSERT_TRUE(d555.DecodeTo32(out));
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFF8F8F8u);

    DibSpec fields = plain;
    fields.compression = 3;
    fields.masksAfterHeader = true;
    // Stored at offset 44, the second of the three masks. Red and blue stay 0 here, and the bitmap
    // still counts as 5-6-5.
    fields.greenMask = 0x07E0;
    auto w = MakeDib(fields, tableAt, bitsAt);
    EXPECT_EQ(bitsAt, 52u);
    w[bitsAt] = 0xFF;
    w[bitsAt + 1] = 0xFF;
    reru::CDIB d565(w.data(), w.size());
    ASSERT_TRUE(d565.IsValid());
    EXPECT_TRUE(d565.Is565());
    ASSERT_TRUE(d565.DecodeTo32(out));
    // Green has six bits, so 63 shifted left by 2 gives 0xFC, while red and blue remain at 0xF8.
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFF8FCF8u);
}

TEST(Dib, EightBitTakesTheInverseGreyOfTheTable)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec s;
    s.width = 3;
    s.bitCount = 8;
    s.tableEntries = 256;
    auto v = MakeDib(s, tableAt, bitsAt);
    // Entries are 0x00RRGGBB written low byte first. Index 7 lies at 40 + 4 * 7 = 68.
    dibtest::Put32(v, tableAt + 4 * 7, 0x00FFFFFF);  // white
    dibtest::Put32(v, tableAt + 4 * 9, 0x00000000);  // black
    dibtest::Put32(v, tableAt + 4 * 11, 0x00FF0000); // pure red
    v[bitsAt] = 7;
    v[bitsAt + 1] = 9;
    v[bitsAt + 2] = 11;
    reru::CDIB d(v.data(), v.size());
    ASSERT_TRUE(d.IsValid());
    reru::CImage8 out(3, 1);
    ASSERT_TRUE(d.DecodeTo8(out));
    EXPECT_EQ(out.GetPixel(0, 0), 0);
    EXPECT_EQ(out.GetPixel(1, 0), 255);
    // Red weighs 19595 of 65535: 255 * 19595 / 65535 is 76 in whole numbers, so the stored value
    // is 179.
    EXPECT_EQ(out.GetPixel(2, 0), 255 - (255 * 19595) / 65535);
}

TEST(Dib, OneBitBytesAreReversedAndInverted)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec s;
    s.width = 8;
    s.height = 2;
    s.bitCount = 1;
    s.tableEntries = 2;
    auto v = MakeDib(s, tableAt, bitsAt);
    v[bitsAt] = 0xFF;          // bottom row: all white
    // Each row takes 4 bytes, so the second stored row starts at 4. 0x7F reversed is 0xFE, and
    // inverted 0x01: the leftmost pixel ends in the lowest bit and black becomes a set bit. Both
    // table entries are 0, so the bits alone decide.
    v[bitsAt + 4] = 0x7F;      // top row: only the first pixel black
    reru::CDIB d(v.data(), v.size());
    ASSERT_TRUE(d.IsValid());
    reru::CImage1 out;
    ASSERT_TRUE(out.Resize(8, 2));
    ASSERT_TRUE(d.DecodeTo1(out));
    EXPECT_EQ(out.GetByte(0, 0), 0x01);
    EXPECT_EQ(out.GetByte(0, 1), 0x00);
}

TEST(Dib, RowsStoredTopDownAreReadAsSuch)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec s;
    s.width = 1;
    s.height = -2;
    s.bitCount = 24;
    auto v = MakeDib(s, tableAt, bitsAt);
    // Pixels are blue, green, red, which puts red at offset 2. One pixel of 3 bytes pads to 4, so
    // the next row begins at bitsAt + 4.
    v[bitsAt + 2] = 0xFF;      // first stored row red: the top row
    v[bitsAt + 4] = 0xFF;      // second stored row blue
    reru::CDIB d(v.data(), v.size());
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.Height(), 2);
    reru::CImage32 out(1, 2);
    ASSERT_TRUE(d.DecodeTo32(out));
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(out.GetPixel(0, 1), 0xFF0000FFu);
}

TEST(Dib, LargerHeadersPlaceTableAndMasksAfterThemselves)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec s;
    s.headerSize = 124;
    s.bitCount = 8;
    s.tableEntries = 256;
    auto v = MakeDib(s, tableAt, bitsAt);
    EXPECT_EQ(tableAt, 124u);
    dibtest::Put32(v, tableAt + 4 * 5, 0x00FFFFFF);
    v[bitsAt] = 5;
    reru::CDIB d(v.data(), v.size());
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.PaletteEntry(5), 0x00FFFFFFu);
    reru::CImage8 out(1, 1);
    ASSERT_TRUE(d.DecodeTo8(out));
    EXPECT_EQ(out.GetPixel(0, 0), 0);

    // Masks inside a 124-byte header: the rows follow the header directly.
    DibSpec f;
    f.headerSize = 124;
    f.bitCount = 16;
    f.compression = 3;
    // Offset 44 lies inside a header of 124 bytes, so no 12 bytes of masks are added and bitsAt
    // equals the header size.
    f.greenMask = 0x07E0;
    auto w = MakeDib(f, tableAt, bitsAt);
    EXPECT_EQ(bitsAt, 124u);
    w[bitsAt] = 0x1F;
    reru::CDIB g(w.data(), w.size());
    ASSERT_TRUE(g.IsValid());
    EXPECT_TRUE(g.Is565());
    reru::CImage32 out32(1, 1);
    ASSERT_TRUE(g.DecodeTo32(out32));
    EXPECT_EQ(out32.GetPixel(0, 0), 0xFF0000F8u);
}

TEST(Dib, DamagedHeadersAreRefused)
{
    size_t tableAt = 0, bitsAt = 0;
    struct Case {
        const char* what;
        DibSpec spec;
        size_t cut;          // bytes removed from the end
        uint32_t headerSize; // written over the header's size field when not 0
    };
    // Sixteen 32-bit pixels make 64 bytes of rows, so losing a single byte is already enough to be
    // refused.
    DibSpec base;
    base.width = 4;
    base.height = 4;
    DibSpec eight = base;
    eight.bitCount = 8;
    eight.tableEntries = 256;
    // Each case breaks one thing. The short table loses its 16 bytes of rows and 200 entries,
    // leaving 56 of 256. The case with 300 colours writes all 300 entries, so the count itself is
    // refused and not a missing table.
    const Case cases[] = {
        {"rows cut short", base, 1, 0},
        {"header size beyond the data", base, 0, 0x7FFFFFF0},
        {"core header", base, 0, 12},
        {"header size below 40", base, 0, 20},
        {"zero width", [] { DibSpec s; s.width = 0; return s; }(), 0, 0},
        {"negative width", [] { DibSpec s; s.width = -3; return s; }(), 0, 0},
        {"zero height", [] { DibSpec s; s.height = 0; return s; }(), 0, 0},
        {"table cut short", eight, 16 + 4 * 200, 0},
        {"used colours above 256", [] { DibSpec s; s.bitCount = 8; s.usedColours = 300; s.tableEntries = 300; return s; }(), 0, 0},
        {"run-length rows", [] { DibSpec s; s.bitCount = 8; s.compression = 1; s.tableEntries = 256; return s; }(), 0, 0},
        {"bit fields on 24 bits", [] { DibSpec s; s.bitCount = 24; s.compression = 3; return s; }(), 0, 0},
        {"bit count 7", [] { DibSpec s; s.bitCount = 7; return s; }(), 0, 0},
    };
    for (const Case& c : cases) {
        auto v = MakeDib(c.spec, tableAt, bitsAt);
        // The size is unsigned, so the cut is capped to keep the subtraction from wrapping round.
        v.resize(v.size() - std::min(c.cut, v.size()));
        if (c.headerSize != 0)
            dibtest::Put32(v, 0, c.headerSize);
        reru::CDIB d(v.data(), v.size());
        EXPECT_FALSE(d.IsValid()) << c.what;
        reru::CImage32 out(4, 4);
        // A known fill shows that a refused decode leaves the target untouched.
        out.Fill(0x12345678);
        EXPECT_FALSE(d.DecodeTo32(out)) << c.what;
        EXPECT_EQ(out.GetPixel(0, 0), 0x12345678u) << c.what;
    }
    // A height whose rows would need far more bytes than are present.
    DibSpec tall;
    auto v = MakeDib(tall, tableAt, bitsAt);
    // The buffer was built for one row, but the header now claims 1048576 rows of 4 bytes, about 4
    // MB.
    dibtest::Put32(v, 8, 0x00100000);
    EXPECT_FALSE(reru::CDIB(v.data(), v.size()).IsValid());
    EXPECT_FALSE(reru::CDIB(nullptr, 0).IsValid());
    EXPECT_FALSE(reru::CDIB(v.data(), 39).IsValid());
}

TEST(Dib, DecodersWantTheirBitCountAndTheBitmapSize)
{
    size_t tableAt = 0, bitsAt = 0;
    DibSpec s;
    s.width = 2;
    s.height = 2;
    const auto v = MakeDib(s, tableAt, bitsAt);
    reru::CDIB d(v.data(), v.size());
    ASSERT_TRUE(d.IsValid());
    reru::CImage32 wrong(3, 2);
    EXPECT_FALSE(d.DecodeTo32(wrong));
    // The size matches here, so the refusal comes from the bitmap's 32 bits.
    reru::CImage8 eight(2, 2);
    EXPECT_FALSE(d.DecodeTo8(eight));
    reru::CImage1 one;
    ASSERT_TRUE(one.Resize(2, 2));
    EXPECT_FALSE(d.DecodeTo1(one));
}
