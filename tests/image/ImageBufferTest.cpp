/*
 * Checks the plain image classes of 1, 8, 16, 32 and 64 bits per pixel, and the window image
 * CImageViewWin32, which can stand in for a CImage32. The typed tests run one body over all five
 * plain classes for the rules they share: clamped sizes, bounds, uniformity, release and failed
 * allocation. The other tests cover what differs by format, such as bit order, blends, copies and
 * coverage. Pixels are filled or set before they are read, so no test rests on what a new buffer
 * holds. Where memory must run out, a CAllocLimitGuard applies until its scope ends.
 */
#include "image/Image1.h"
#include "image/Image16.h"
#include "image/Image32.h"
#include "image/Image64.h"
#include "image/Image8.h"
#include "image/ImageViewWin32.h"
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

namespace reru {
namespace {

// Behaviour shared by all five plain image classes.
template <class Image>
class ImageBufferCommon : public ::testing::Test {};

// Gives the typed tests readable names in the test output. CImage64 is the fall-through, so a type
// added to ImageTypes without a line here would be reported under that name.
struct Formats {
    template <class T>
    static std::string GetName(int)
    {
        if (std::is_same_v<T, CImage1>) return "CImage1";
        if (std::is_same_v<T, CImage8>) return "CImage8";
        if (std::is_same_v<T, CImage16>) return "CImage16";
        if (std::is_same_v<T, CImage32>) return "CImage32";
        return "CImage64";
    }
};

using ImageTypes = ::testing::Types<CImage1, CImage8, CImage16, CImage32, CImage64>;
TYPED_TEST_SUITE(ImageBufferCommon, ImageTypes, Formats);

// Bytes per row without padding. The 1-bit case rounds up to whole bytes: width 9 gives (9 + 7) /
// 8 = 2. As in Formats, the last return serves CImage64 and any type not named above it.
template <class Image>
int ExpectedStride(int width)
{
    if constexpr (std::is_same_v<Image, CImage1>) return (width + 7) / 8;
    if constexpr (std::is_same_v<Image, CImage8>) return width;
    if constexpr (std::is_same_v<Image, CImage16>) return 2 * width;
    if constexpr (std::is_same_v<Image, CImage32>) return 4 * width;
    return 8 * width;
}

TYPED_TEST(ImageBufferCommon, DefaultIsOneByOneOnInlinePixel)
{
    TypeParam img;
    EXPECT_EQ(img.Width(), 1);
    EXPECT_EQ(img.Height(), 1);
    EXPECT_EQ(img.Stride(), ExpectedStride<TypeParam>(1));
    ASSERT_NE(img.PixelAt(0, 0), nullptr);
    EXPECT_EQ(static_cast<const void*>(img.PixelAt(0, 0)), static_cast<const void*>(img.Pixels()));
    // PixelAt checks its bounds and answers null, so the first column past the right edge is
    // already refused.
    EXPECT_EQ(img.PixelAt(1, 0), nullptr);
    EXPECT_EQ(img.PixelAt(-1, 0), nullptr);
    EXPECT_EQ(img.PixelAt(0, -1), nullptr);
    // The inline pixel is usable storage.
    img.SetPixel(0, 0, 1);
    EXPECT_EQ(img.GetPixel(0, 0), 1u);
}

TYPED_TEST(ImageBufferCommon, ResizeClampsAndKeepsPixelsOnSameSize)
{
    TypeParam img;
    // Kept so that the test can tell a real allocation from the storage inside the object.
    const void* inlinePixel = img.Pixels();
    // A request of 0 x -5 differs from the current 1 x 1, so it allocates.
    EXPECT_TRUE(img.Resize(0, -5));
    EXPECT_EQ(img.Width(), 1);
    EXPECT_EQ(img.Height(), 1);
    EXPECT_NE(static_cast<const void*>(img.Pixels()), inlinePixel);

    // Width 9 puts pixel 8 into a second byte in the 1-bit format, so the checks below also cross
    // a byte edge there.
    ASSERT_TRUE(img.Resize(9, 3));
    EXPECT_EQ(img.Stride(), ExpectedStride<TypeParam>(9));
    img.Fill(0);
    img.SetPixel(8, 2, 1);
    // Asking for the current size must be a no-op: the same block with the same contents. Pointers
    // into the image stay good across such a call.
    const void* block = img.Pixels();
    EXPECT_TRUE(img.Resize(9, 3));
    EXPECT_EQ(static_cast<const void*>(img.Pixels()), block);
    EXPECT_EQ(img.GetPixel(8, 2), 1u);
    EXPECT_EQ(img.GetPixel(7, 2), 0u);
}

TYPED_TEST(ImageBufferCommon, OutOfRangeAccessIsHarmless)
{
    TypeParam img;
    ASSERT_TRUE(img.Resize(4, 3));
    img.Fill(0);
    // Besides the first column and row past each edge, the list has INT_MIN and INT_MAX, which
    // would overflow an offset computed before the bounds check.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, 0}, {0, INT_MAX}};
    for (const auto& p : outside) {
        img.SetPixel(p[0], p[1], 1);
        EXPECT_EQ(img.GetPixel(p[0], p[1]), 0u);
        EXPECT_EQ(img.PixelAt(p[0], p[1]), nullptr);
    }
    // Dereferencing Pixels() yields a reference, so it is stripped to get a plain variable of the
    // storage type, which for CImage1 is a byte. The uniformity test then proves that no stray
    // write above landed on another pixel.
    typename std::remove_reference_t<decltype(*img.Pixels())> v{};
    EXPECT_TRUE(img.IsUniform(v));
    EXPECT_EQ(v, 0u);
}

TYPED_TEST(ImageBufferCommon, FillAndUniformTest)
{
    TypeParam img;
    // Sizes whose byte counts are and are not multiples of four.
    const int sizes[][2] = {{4, 4}, {5, 3}, {9, 2}, {1, 7}};
    // At 5 x 3 the 8-bit image has 15 bytes, so its last pixel lies behind the last whole group of
    // four and is missed by a comparison that stops there.
    for (const auto& s : sizes) {
        ASSERT_TRUE(img.Resize(s[0], s[1]));
        img.Fill(1);
        typename std::remove_reference_t<decltype(*img.Pixels())> v{};
        EXPECT_TRUE(img.IsUniform(v)) << s[0] << "x" << s[1];
        // The value reported is that of a pixel, not of the storage: the 1-bit image holds 0xFF
        // bytes here and still answers 1.
        EXPECT_EQ(v, 1u);
        // A single differing pixel, last or first, breaks uniformity.
        img.SetPixel(s[0] - 1, s[1] - 1, 0);
        EXPECT_FALSE(img.IsUniform(v)) << s[0] << "x" << s[1];
        img.Fill(1);
        img.SetPixel(0, 0, 0);
        EXPECT_FALSE(img.IsUniform(v));
        // The output is written even when the answer is false, and then holds the first pixel's
        // value.
        EXPECT_EQ(v, 0u);
    }
}

TYPED_TEST(ImageBufferCommon, AbsurdSizesFailCleanly)
{
    // Absurd for every format; several wrap to a small count in 32 bits
    // (2^20 x 2^20 wraps to exactly 0 at four bytes per pixel).
    const int sizes[][2] = {{1 << 20, 1 << 20}, {200000, 200000}, {INT_MAX, 40}, {INT_MAX, INT_MAX}};
    // Each size needs more than 4 GiB even at one bit per pixel: 200000 x 200000 takes 25000 *
    // 200000 = 5e9 bytes. Size arithmetic therefore has to be wider than 32 bits, or a small block
    // would be allocated for a huge image.
    for (const auto& s : sizes) {
        TypeParam img;
        // Starting at 16 x 16 makes the fall back to 1 x 1 visible, since a new image already has
        // that size.
        ASSERT_TRUE(img.Resize(16, 16));
        EXPECT_FALSE(img.Resize(s[0], s[1])) << s[0] << "x" << s[1];
        EXPECT_EQ(img.Width(), 1);
        EXPECT_EQ(img.Height(), 1);
        EXPECT_EQ(img.Stride(), ExpectedStride<TypeParam>(1));
        // The fallback pixel is real storage, and a sane resize recovers.
        img.SetPixel(0, 0, 1);
        EXPECT_EQ(img.GetPixel(0, 0), 1u);
        EXPECT_TRUE(img.Resize(3, 3));
        EXPECT_EQ(img.Width(), 3);
    }
}

TYPED_TEST(ImageBufferCommon, AllocationFailureFallsBackToInlinePixel)
{
    TypeParam img;
    ASSERT_TRUE(img.Resize(8, 8));
    {
        // The guard sits in its own block so that memory is available again for the last Resize.
        // That call repeats the failed size on purpose: had the image recorded 100 x 100, it would
        // take the request for a no-op and report success without pixels.
        test::CAllocLimitGuard limit(4);
        EXPECT_FALSE(img.Resize(100, 100));
    }
    EXPECT_EQ(img.Width(), 1);
    EXPECT_EQ(img.Height(), 1);
    ASSERT_NE(img.PixelAt(0, 0), nullptr);
    EXPECT_TRUE(img.Resize(100, 100));
}

TYPED_TEST(ImageBufferCommon, ResizeAfterFreeAllocatesAgain)
{
    TypeParam img;
    ASSERT_TRUE(img.Resize(6, 5));
    img.Free();
    EXPECT_EQ(img.Pixels(), nullptr);
    // Same size as before the release: must not report success without pixels.
    EXPECT_TRUE(img.Resize(6, 5));
    ASSERT_NE(img.Pixels(), nullptr);
    img.Fill(1);
    EXPECT_EQ(img.GetPixel(5, 4), 1u);
}

TEST(ImageBuffer, StridesHaveNoPadding)
{
    CImage1 i1;
    CImage8 i8;
    CImage16 i16;
    CImage32 i32;
    CImage64 i64;
    struct Case {
        int width, s1, s8, s16, s32, s64;
    };
    // Widths 9 and 17 are the telling ones: the 1-bit rows take 2 and 3 bytes, and the 8-bit rows
    // stay at 9 and 17 instead of being rounded up to a multiple of four.
    const Case cases[] = {{1, 1, 1, 2, 4, 8}, {8, 1, 8, 16, 32, 64}, {9, 2, 9, 18, 36, 72}, {17, 3, 17, 34, 68, 136}};
    for (const Case& c : cases) {
        ASSERT_TRUE(i1.Resize(c.width, 2) && i8.Resize(c.width, 2) && i16.Resize(c.width, 2) && i32.Resize(c.width, 2) && i64.Resize(c.width, 2));
        EXPECT_EQ(i1.Stride(), c.s1) << c.width;
        EXPECT_EQ(i8.Stride(), c.s8) << c.width;
        EXPECT_EQ(i16.Stride(), c.s16) << c.width;
        EXPECT_EQ(i32.Stride(), c.s32) << c.width;
        EXPECT_EQ(i64.Stride(), c.s64) << c.width;
        // Row 1 starts right after row 0.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(i32.PixelAt(0, 1)) - reinterpret_cast<const uint8_t*>(i32.Pixels()), c.s32);
        EXPECT_EQ(i1.PixelAt(0, 1) - i1.Pixels(), c.s1);
    }
}

TEST(ImageBuffer, PixelLayouts)
{
    CImage32 c32(2, 1);
    c32.SetPixel(1, 0, 0x80112233u);
    // The colour is one number with alpha on top, stored low byte first, so memory runs B, G, R,
    // A. The offset of 4 skips pixel 0.
    const uint8_t* b = reinterpret_cast<const uint8_t*>(c32.Pixels()) + 4;
    EXPECT_EQ(b[0], 0x33); // B
    EXPECT_EQ(b[1], 0x22); // G
    EXPECT_EQ(b[2], 0x11); // R
    EXPECT_EQ(b[3], 0x80); // A

    CImage1 c1;
    ASSERT_TRUE(c1.Resize(16, 1));
    c1.Fill(0);
    // Bits count from the lowest upwards within a byte.
    c1.SetPixel(9, 0, 1);
    EXPECT_EQ(c1.Pixels()[0], 0x00);
    EXPECT_EQ(c1.Pixels()[1], 0x02); // pixel 9 is bit 1 of byte 1
}

TEST(ImageBuffer, WrappedReads)
{
    CImage1 i1;
    CImage8 i8;
    CImage32 i32;
    ASSERT_TRUE(i1.Resize(4, 3) && i8.Resize(4, 3) && i32.Resize(4, 3));
    i1.Fill(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Every pixel encodes its own position as 10 * y + x, so a wrong wrap shows in the
            // failure which pixel was read instead.
            i8.SetPixel(x, y, uint8_t(10 * y + x));
            i32.SetPixel(x, y, uint32_t(0xFF000000u + 10 * y + x));
        }
    i1.SetPixel(3, 2, 1);
    // Each entry is the x and y asked for, then the x and y expected. C++ gives -5 % 4 = -1, so a
    // negative remainder needs the size added: -1 + 4 = 3. Likewise y = -4 in 3 rows gives -1 + 3
    // = 2.
    const int cases[][4] = {{-1, -1, 3, 2}, {4, 3, 0, 0}, {-5, 7, 3, 1}, {9, -4, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(i8.GetPixelWrap(c[0], c[1]), 10 * c[3] + c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(i32.GetPixelWrap(c[0], c[1]), uint32_t(0xFF000000u + 10 * c[3] + c[2]));
        EXPECT_EQ(i1.GetPixelWrap(c[0], c[1]), (c[2] == 3 && c[3] == 2) ? 1 : 0);
    }
}

TEST(ImageBuffer, RowAccessProtocol)
{
    CImage8 i8(5, 4);
    CImage32 i32(5, 4);
    CImage1 i1;
    ASSERT_TRUE(i1.Resize(20, 4));
    for (int y = 0; y < 4; ++y) {
        // The first argument has no effect: x of 3 or -7 still yields the start of the row, and
        // only y is checked against the image.
        EXPECT_EQ(i8.GetLine(3, y), i8.PixelAt(0, y));
        EXPECT_EQ(i32.GetLine(-7, y), i32.PixelAt(0, y));
        EXPECT_EQ(i1.GetLine(0, y), i1.PixelAt(0, y));
    }
    EXPECT_EQ(i8.GetLine(0, 4), nullptr);
    EXPECT_EQ(i32.GetLine(0, -1), nullptr);
    EXPECT_EQ(i1.GetLine(0, 4), nullptr);

    // Rows are written in place: loading and storing change nothing.
    i8.Fill(7);
    uint8_t buffer[5] = {1, 2, 3, 4, 5};
    i8.ReadLine(buffer, 0, 1, 5);
    EXPECT_EQ(buffer[0], 1);
    // WriteLine reports success without copying. Had it stored the buffer, row 1 would hold 1 to 5
    // and the IsAll check would fail.
    EXPECT_TRUE(i8.WriteLine(buffer, 0, 1, 5));
    EXPECT_TRUE(i8.IsLineExist(0, 1, 5));
    EXPECT_TRUE(i8.IsAll(7));
}

// Fill writes every pixel for any size, the value's bytes alike or not: sizes around the
// block lengths the fill doubles through and the run of four kilobytes it then copies on.
TEST(ImageBuffer, FillReachesEveryPixel)
{
    const int sizes[][2] = {{1, 1},    {3, 7},    {16, 1},   {33, 1},  {128, 128}, {129, 5},
                            {1000, 3}, {1024, 1}, {1025, 1}, {2048, 1}, {2049, 3},  {700, 9}};
    for (const auto& wh : sizes) {
        for (const uint32_t v : {0xFF203060u, 0xFFFFFFFFu, 0u}) {
            CImage32 image(wh[0], wh[1]);
            // Filling with the complement first means that a pixel missed by the second Fill
            // differs from v, and cannot pass on a value left there by chance.
            image.Fill(~v);
            image.Fill(v);
            EXPECT_TRUE(image.IsAll(v)) << wh[0] << " x " << wh[1] << " " << std::hex << v;
        }
        for (const uint16_t v : {uint16_t(0x1234), uint16_t(0xFFFF)}) {
            CImage16 image;
            ASSERT_TRUE(image.Resize(wh[0], wh[1]));
            image.Fill(uint16_t(~v));
            image.Fill(v);
            uint16_t seen = 0;
            // The && matters: IsUniform has to run first, as it writes the value that is then
            // compared.
            EXPECT_TRUE(image.IsUniform(seen) && seen == v) << wh[0] << " x " << wh[1];
        }
    }
}

TEST(ImageBuffer, OneBitSpareBitsAndFill)
{
    CImage1 img;
    ASSERT_TRUE(img.Resize(9, 3));
    EXPECT_EQ(img.Stride(), 2);
    img.Fill(1);
    // Three rows of two bytes make six. Fill sets the seven spare bits of each row as well, which
    // is what lets IsUniform compare whole bytes. Code that writes through Pixels() has to keep
    // those bits in step.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(img.Pixels()[i], 0xFF) << i;
    // All nine pixels set but the seven spare bits clear: not uniform, the
    // test compares whole bytes.
    for (int y = 0; y < 3; ++y)
        img.Pixels()[2 * y + 1] = 0x01;
    uint8_t v = 0;
    EXPECT_FALSE(img.IsUniform(v));
    EXPECT_EQ(v, 1);
    img.Fill(0x02); // bit 0 clear: fill with zero
    EXPECT_TRUE(img.IsUniform(v));
    EXPECT_EQ(v, 0);
}

TEST(ImageBuffer, OneBitByteAndBitOperations)
{
    CImage1 img;
    ASSERT_TRUE(img.Resize(12, 2));
    img.Fill(0);
    // SetBit can only set and ClearBit can only clear, and each looks at bit 0 of its value alone.
    // So 0x81 sets the pixel and 0xFE clears it.
    img.SetBit(3, 0, 0);       // value bit 0 clear: nothing
    EXPECT_EQ(img.GetPixel(3, 0), 0);
    img.SetBit(3, 0, 0x81);
    EXPECT_EQ(img.GetPixel(3, 0), 1);
    img.ClearBit(3, 0, 1);     // value bit 0 set: nothing
    EXPECT_EQ(img.GetPixel(3, 0), 1);
    img.ClearBit(3, 0, 0xFE);
    EXPECT_EQ(img.GetPixel(3, 0), 0);
    // The last argument is a strength with its threshold at 128: 127 leaves the pixel alone.
    img.SetPixelIfStrong(4, 0, 1, 127);
    EXPECT_EQ(img.GetPixel(4, 0), 0);
    img.SetPixelIfStrong(4, 0, 1, 128);
    EXPECT_EQ(img.GetPixel(4, 0), 1);

    // The byte calls take a pixel position, not a byte index: pixels 8 to 11 all reach byte 1 of
    // the row. Bounds go by pixels too, so x = 12 is refused although that byte has bits to spare.
    img.SetByte(10, 1, 0xA5);
    EXPECT_EQ(img.GetByte(8, 1), 0xA5);
    EXPECT_EQ(img.GetByte(12, 1), 0);
    EXPECT_EQ(img.GetByte(0, 2), 0);
    img.SetByte(-1, 0, 0xFF);
    // Starts at -1 so that the check shows ByteAt wrote it: 11 - 8 = 3. The argument may be left
    // out, as below.
    int bit = -1;
    ASSERT_NE(img.ByteAt(11, 1, &bit), nullptr);
    EXPECT_EQ(bit, 3);
    EXPECT_EQ(*img.ByteAt(11, 1), 0xA5);
    EXPECT_EQ(img.ByteAt(12, 1), nullptr);
}

TEST(ImageBuffer, OneBitCoverage)
{
    CImage1 img;
    ASSERT_TRUE(img.Resize(16, 4));
    struct Case {
        uint8_t row0, row1;
        int x;
        int expected;
    };
    // Coverage looks at the pixels x and x + 1 in rows y and y + 1 and adds 64 for each one set,
    // with 255 as the ceiling. In the 0x01 over 0xFE case, the upper row gives bit 0 and the lower
    // row bit 1, so the sum is 128.
    const Case cases[] = {
        {0x00, 0x00, 0, 0},
        {0xFF, 0xFF, 6, 255},
        {0x03, 0x01, 0, 192}, // three set samples
        {0x03, 0x03, 0, 255}, // four set samples in mixed bytes: 256 capped
        {0x0C, 0x00, 2, 128},
        {0x01, 0xFE, 0, 128}, // only bits 0 and 1 of each byte count
        {0x80, 0xFF, 7, 128}, // the bit after bit 7 counts as clear
    };
    for (const Case& c : cases) {
        img.Fill(0);
        // The patterns go into byte 1 of each row, pixels 8 to 15, hence the 8 added to each x
        // below.
        img.SetByte(8, 0, c.row0);
        img.SetByte(8, 1, c.row1);
        EXPECT_EQ(img.Coverage2x2(8 + c.x, 0), c.expected) << int(c.row0) << "/" << int(c.row1) << " x " << c.x;
        EXPECT_EQ(img.Coverage2x2Unchecked(8 + c.x, 0), c.expected);
    }
    // The bottom row's partner lies outside and reads as 0.
    img.Fill(0);
    img.SetByte(0, 3, 0x03);
    EXPECT_EQ(img.Coverage2x2(0, 3), 128);
}

TEST(ImageBuffer, EightBitBlends)
{
    CImage8 img(2, 1);
    struct Case {
        uint8_t old, value;
        int opacity;
        uint8_t blend, kernel;
    };
    const Case cases[] = {
        {0, 255, 128, 128, 128},
        {200, 10, 255, 10, 10},
        {200, 10, 0, 200, 200},
        {100, 200, 64, 125, 125}, // (64*200 + 191*100) / 255 = 125.1
    };
    for (const Case& c : cases) {
        img.SetPixel(0, 0, c.old);
        img.BlendValue(0, 0, c.value, c.opacity);
        EXPECT_EQ(img.GetPixel(0, 0), c.blend) << int(c.old) << " " << int(c.value) << " " << c.opacity;
        // The old value is put back so that both variants start from the same pixel and not from
        // the first one's result.
        img.SetPixel(0, 0, c.old);
        img.BlendValueKernel(0, 0, c.value, c.opacity);
        EXPECT_EQ(img.GetPixel(0, 0), c.kernel);
    }
    img.SetPixel(1, 0, 50);
    img.MaxValue(1, 0, 40);
    EXPECT_EQ(img.GetPixel(1, 0), 50);
    img.MaxValue(1, 0, 60);
    EXPECT_EQ(img.GetPixel(1, 0), 60);
    img.MinValue(1, 0, 20);
    EXPECT_EQ(img.GetPixel(1, 0), 20);
    // In a 2 x 1 image these three positions lie directly before or after the row, so a missing
    // bounds check would show up in one of the two pixels.
    const uint8_t first = img.GetPixel(0, 0);
    img.BlendValue(2, 0, 9, 255); // outside: ignored, no overrun
    img.MaxValue(-1, 0, 255);
    img.MinValue(0, 1, 0);
    EXPECT_EQ(img.GetPixel(0, 0), first);
    EXPECT_EQ(img.GetPixel(1, 0), 20);
}

TEST(ImageBuffer, CopiesReproduceEveryPixel)
{
    CImage1 s1;
    ASSERT_TRUE(s1.Resize(13, 5));
    CImage8 s8(7, 3);
    CImage32 s32(6, 4);
    s1.Fill(0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            s1.SetPixel(x, y, (x * y + x) % 3 == 0);
    for (int i = 0; i < 21; ++i)
        s8.Pixels()[i] = uint8_t(i * 11);
    for (int i = 0; i < 24; ++i)
        s32.Pixels()[i] = 0x01020304u * uint32_t(i + 1);

    // The targets start smaller or larger than their sources, so each Copy has to resize first.
    CImage1 d1;
    CImage8 d8(2, 2);
    CImage32 d32(50, 50);
    EXPECT_TRUE(d1.Copy(s1));
    EXPECT_TRUE(d8.Copy(s8));
    EXPECT_TRUE(d32.Copy(s32));
    EXPECT_EQ(d1.Width(), 13);
    // Byte counts are stride times height: 2 * 5 = 10, 7 * 3 = 21 and 24 * 4 = 96. For the 1-bit
    // image this compares the spare bits too.
    EXPECT_EQ(0, std::memcmp(d1.Pixels(), s1.Pixels(), 10));
    EXPECT_EQ(d8.Width(), 7);
    EXPECT_EQ(0, std::memcmp(d8.Pixels(), s8.Pixels(), 21));
    EXPECT_EQ(d32.Height(), 4);
    EXPECT_EQ(0, std::memcmp(d32.Pixels(), s32.Pixels(), 96));

    CImage32 copied(s32);
    EXPECT_EQ(copied.Width(), 6);
    EXPECT_EQ(copied.GetPixel(5, 3), s32.GetPixel(5, 3));
    CImage32 assigned;
    EXPECT_TRUE(assigned.Assign(s32));
    EXPECT_EQ(assigned.GetPixel(2, 1), s32.GetPixel(2, 1));
    // Copying an image onto itself keeps it.
    EXPECT_TRUE(d32.Copy(d32));
    EXPECT_EQ(d32.GetPixel(5, 3), s32.GetPixel(5, 3));
}

TEST(ImageBuffer, CopyReportsFailedResize)
{
    CImage1 s1;
    ASSERT_TRUE(s1.Resize(64, 64));
    s1.Fill(1);
    CImage8 s8(64, 64);
    s8.Fill(77);
    CImage32 s32(64, 64);
    s32.Fill(0xFF102030u);

    // Set only after the sources have their memory, because it stays in force to the end of the
    // test.
    test::CAllocLimitGuard limit(64);
    CImage1 d1;
    CImage8 d8;
    CImage32 d32;
    CImage32 a32;
    EXPECT_FALSE(d1.Copy(s1));
    EXPECT_FALSE(d8.Copy(s8));
    EXPECT_FALSE(d32.Copy(s32));
    EXPECT_FALSE(a32.Assign(s32));
    // The fallback image still receives the source's first pixel.
    EXPECT_EQ(d1.Width(), 1);
    EXPECT_EQ(d1.GetPixel(0, 0), 1);
    EXPECT_EQ(d8.GetPixel(0, 0), 77);
    EXPECT_EQ(d32.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(a32.Width(), 1);
}

TEST(ImageViewWin32, SizesAndStates)
{
    CImageViewWin32 def;
    EXPECT_EQ(def.Width(), 8);
    EXPECT_EQ(def.Height(), 8);
    EXPECT_EQ(def.Stride(), 32);
    ASSERT_NE(def.Pixels(), nullptr);

    // Unlike the plain classes, which clamp 0 to 1, the window image keeps 0 x 0 as an empty state
    // with null pixels. A negative width still becomes 1, as the last case shows.
    CImageViewWin32 empty(0, 0);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    EXPECT_EQ(empty.Pixels(), nullptr);
    EXPECT_EQ(empty.PixelAt(0, 0), nullptr);
    empty.Fill(0xFFFFFFFFu); // nothing to fill, no crash
    uint32_t v = 1;
    EXPECT_FALSE(empty.IsUniform(v));

    CImageViewWin32 clamped(-3, 5);
    EXPECT_EQ(clamped.Width(), 1);
    EXPECT_EQ(clamped.Height(), 5);
    EXPECT_EQ(clamped.Stride(), 4);
}

TEST(ImageViewWin32, WorksAsA32BitImage)
{
    CImageViewWin32 view(3, 2);
    view.Fill(0);
    view.SetPixel(2, 1, 0x00ABCDEFu);
    // One row is 3 * 4 = 12 bytes. Pixel 2 begins at byte 8 of it, with blue first and red two
    // bytes on.
    const uint8_t* row1 = reinterpret_cast<const uint8_t*>(view.Pixels()) + 12;
    EXPECT_EQ(row1[8], 0xEF);
    EXPECT_EQ(row1[10], 0xAB);

    CImage32 src(5, 4);
    src.Fill(0xFF112233u);
    src.SetPixel(4, 3, 0x80000001u);
    CImage32& asPlain = view;
    // The copy resizes through the window image's own Resize.
    EXPECT_TRUE(asPlain.Copy(src));
    EXPECT_EQ(view.Width(), 5);
    EXPECT_EQ(view.Stride(), 20);
    EXPECT_EQ(view.GetPixel(4, 3), 0x80000001u);
    EXPECT_EQ(view.GetPixel(0, 0), 0xFF112233u);
}

TEST(ImageViewWin32, FailedResizeLeavesNoStalePicture)
{
    CImageViewWin32 view(4, 4);
    CImage32 src(10, 10);
    src.Fill(3);
    {
        test::CAllocLimitGuard limit(16);
        // Where a plain image falls back to its inline pixel, the window image drops to 0 x 0 with
        // null pixels, and the old 4 x 4 picture goes too.
        EXPECT_FALSE(view.Resize(40, 40));
        EXPECT_EQ(view.Width(), 0);
        EXPECT_EQ(view.Height(), 0);
        EXPECT_EQ(view.Pixels(), nullptr);
        // A retry with the same size tries again instead of claiming success.
        EXPECT_FALSE(view.Resize(40, 40));
        EXPECT_EQ(view.Pixels(), nullptr);
        view.SetPixel(0, 0, 1); // outside a 0 x 0 image: ignored

        // The copy needs a 10 x 10 block and cannot get it. It has to give up there, as no pixel
        // exists to take even the source's first one.
        EXPECT_FALSE(view.Copy(src));
        EXPECT_EQ(view.Pixels(), nullptr);
    }
    EXPECT_TRUE(view.Resize(40, 40));
    EXPECT_EQ(view.Width(), 40);
    ASSERT_NE(view.Pixels(), nullptr);
    view.Fill(5);
    EXPECT_TRUE(view.IsAll(5));

    // After a release the stored size must not count as a match, or this Resize would succeed with
    // null pixels.
    view.Free();
    EXPECT_TRUE(view.Resize(40, 40));
    EXPECT_NE(view.Pixels(), nullptr);
}

} // namespace
} // namespace reru
