#include "image/Resample.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/Image32.h"
#include "image/ParallelRunner.h"

namespace reru {
namespace {

void Tile32(CImageTile32& t, int w, int h, std::initializer_list<uint32_t> pixels)
{
    t.Resize(w, h);
    int i = 0;
    for (uint32_t p : pixels) {
        t.SetPixel(i % w, i / w, p);
        ++i;
    }
}

TEST(ResampleTest, AreaMeanWeightsColoursByAlpha)
{
    // Halving 2 x 2: the footprint reaches column and row 2 with weight 0.
    CImageTile32 src;
    Tile32(src, 2, 2, {0xFF000064, 0x80000032, 0x00FFFFFF, 0x4000000A});
    CImageTile32 dst;
    dst.Resize(1, 1);
    EXPECT_TRUE(StretchTile32(dst, src, 1, nullptr));
    // B = (100 x 255 + 50 x 128 + 10 x 64) / 447, alpha = 447 / 4.
    EXPECT_EQ(dst.GetPixel(0, 0), 0x6F000048u);
    EXPECT_EQ(SampleAreaTile32(src, 131072, 131072, 0, 0), 0x6F000048u);

    // Without alpha the result is transparent black, whatever the colours.
    CImageTile32 clear;
    Tile32(clear, 2, 2, {0x00FFFFFF, 0x00123456, 0x00FFFFFF, 0x00000001});
    EXPECT_EQ(SampleAreaTile32(clear, 131072, 131072, 0, 0), 0u);

    CImageTile8 src8;
    src8.Resize(3, 3);
    const uint8_t v[9] = {10, 20, 30, 41, 50, 60, 70, 80, 95};
    for (int i = 0; i < 9; ++i)
        src8.SetPixel(i % 3, i / 3, v[i]);
    EXPECT_EQ(SampleAreaTile8(src8, 131072, 131072, 0, 0), (10 + 20 + 41 + 50) / 4);
    // A third: weights 255 everywhere inside, 0 on the closing column and row.
    CImageTile8 dst8;
    dst8.Resize(1, 1);
    StretchTile8(dst8, src8, 1, nullptr);
    EXPECT_EQ(dst8.GetPixel(0, 0), (10 + 20 + 30 + 41 + 50 + 60 + 70 + 80 + 95) / 9);
}

TEST(ResampleTest, PartialPixelsTakeTheirFractions)
{
    // 3 -> 2 along x: step 1.5; destination pixel 0 covers source 0 whole and
    // half of 1 (weight 255 - 127 = 128 for the right edge).
    CImageTile8 src;
    src.Resize(3, 1);
    src.SetPixel(0, 0, 200);
    src.SetPixel(1, 0, 100);
    src.SetPixel(2, 0, 0);
    const uint32_t sx = uint32_t(1.5 * 65536);
    const uint32_t sy = 65536;
    // Row 0 weight 255, row 1 (outside) weight 0; column 1 weight 128.
    const uint32_t w1 = 128 * 255 / 255;
    const uint32_t sum = 200 + 100 * w1 / 255;
    EXPECT_EQ(SampleAreaTile8(src, sx, sy, 0, 0), uint8_t(sum * 255 / (255 + w1)));
}

TEST(ResampleTest, EnlargingTwiceOrMoreTakesTheNearestPixel)
{
    CImageTile32 src;
    Tile32(src, 2, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    CImageTile32 dst;
    dst.Resize(4, 4);
    StretchTile32(dst, src, 1, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFF000001u);
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF000001u);
    EXPECT_EQ(dst.GetPixel(2, 1), 0xFF000002u);
    EXPECT_EQ(dst.GetPixel(3, 3), 0xFF000004u);
    // A smooth value other than 0 and 1 does nothing.
    CImageTile32 untouched;
    untouched.Resize(1, 1);
    EXPECT_TRUE(StretchTile32(untouched, src, 2, nullptr));
    EXPECT_EQ(untouched.GetPixel(0, 0), 0u);
}

TEST(ResampleTest, RectangleIsClippedToTheDestination)
{
    CImageTile8 src;
    src.Resize(10, 10);
    src.Fill(9);
    CImageTile8 dst;
    dst.Resize(10, 10);
    EXPECT_TRUE(StretchTile8Rect(dst, src, -5, 8, 10, 10, 0, nullptr));
    EXPECT_EQ(dst.GetPixel(4, 9), 9);
    EXPECT_EQ(dst.GetPixel(5, 9), 0);
    EXPECT_EQ(dst.GetPixel(0, 7), 0);
}

struct TBlockItem {
    const CImageTile32* src;
    CImage32* out;
    uint32_t sx, sy;
    int x, y;
};

uint32_t SampleBlock(TWorkRecord* work)
{
    int32_t slot, batch, id;
    auto* b = static_cast<TBlockItem*>(UnpackWorkItem(work, &slot, &batch, &id));
    for (int y = b->y; y < b->y + 128 && y < b->out->Height(); ++y)
        for (int x = b->x; x < b->x + 128 && x < b->out->Width(); ++x)
            b->out->SetPixel(x, y, SampleAreaTile32(*b->src, b->sx, b->sy, x, y));
    return 0;
}

TEST(ResampleTest, WorkersSamplingBlocksGiveTheSerialResult)
{
    CImageTile32 src;
    ASSERT_TRUE(src.Resize(700, 500));
    std::mt19937 rng(4);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; x += 1 + int(rng() % 3))
            src.SetPixel(x, y, rng());
    CImageTile32 dst;
    ASSERT_TRUE(dst.Resize(333, 222));
    StretchTile32(dst, src, 1, nullptr);

    const uint32_t sx = uint32_t(700.0 / 333 * 65536), sy = uint32_t(500.0 / 222 * 65536);
    CImage32 out(333, 222);
    std::vector<TBlockItem> items;
    for (int y = 0; y < 222; y += 128)
        for (int x = 0; x < 333; x += 128)
            items.push_back({&src, &out, sx, sy, x, y});
    std::vector<void*> ptrs;
    for (auto& i : items)
        ptrs.push_back(&i);
    RunParallelThreaded(&SampleBlock, ptrs, nullptr);
    for (int y = 0; y < 222; ++y)
        for (int x = 0; x < 333; ++x)
            ASSERT_EQ(out.GetPixel(x, y), dst.GetPixel(x, y)) << x << "," << y;
}

// A plain picture and a tiled one of the same pixels give the same area means.
TEST(Resample, PlainAndTiledAreaMeansAgree)
{
    std::mt19937 rng(7);
    CImage32 plain(300, 200);
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Resize(300, 200));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t v = rng();
            plain.SetPixel(x, y, v);
            tiled.SetPixel(x, y, v);
        }
    const uint32_t steps[][2] = {{65536 * 3, 65536 * 2}, {100000, 250000}, {40000, 70000}};
    for (const auto& s : steps)
        for (int y = 0; y < 30; y += 7)
            for (int x = 0; x < 30; x += 5)
                EXPECT_EQ(SampleAreaImage32(plain, s[0], s[1], x, y), SampleAreaTile32(tiled, s[0], s[1], x, y))
                    << s[0] << " " << x << "," << y;
}

TEST(ResampleTest, PlainImageStretchMatchesTheTiledOne)
{
    // Shrinking averages exactly as the tiled stretch does; enlarging to twice or more on one
    // axis, or smoothing off, takes the nearest pixel.
    std::mt19937 random(7);
    CImage32 plain(13, 9);
    CImageTile32 tiled;
    tiled.Resize(13, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            const uint32_t p = uint32_t(random());
            plain.SetPixel(x, y, p);
            tiled.SetPixel(x, y, p);
        }
    struct Case {
        int w, h;
        bool smooth;
    };
    for (const Case c : {Case{5, 4, true}, Case{12, 9, true}, Case{27, 5, true}, Case{5, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " smooth " << c.smooth);
        CImage32 out(c.w, c.h);
        out.Fill(0x12345678);
        EXPECT_TRUE(StretchImage32(out, plain, c.smooth, nullptr));
        CImageTile32 expected;
        expected.Resize(c.w, c.h);
        StretchTile32(expected, tiled, c.smooth ? 1 : 0, nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(out.GetPixel(x, y), expected.GetPixel(x, y)) << x << ", " << y;
    }
    // 27 wide is more than twice 13: the nearest pixel even with smoothing on.
    CImage32 wide(27, 5);
    StretchImage32(wide, plain, true, nullptr);
    EXPECT_EQ(wide.GetPixel(26, 0), plain.GetPixel(12, 0));
}

} // namespace
} // namespace reru

namespace reru {
namespace {

struct TAreaCase {
    int inWidth, inHeight, outWidth, outHeight;
    int x, y, w, h; // the rectangle drawn, clipped to the output
};

// The 8-bit area mean reads the source a row at a time; each output pixel must still be the
// footprint's mean that SampleAreaTile8 takes pixel by pixel: whole and partial rectangles, ratios
// below, at and far above two, sources that end inside a tile, and steps that cover several rows.
TEST(ResampleTest, RowByRowAreaMeanEqualsThePixelByPixelOne)
{
    const TAreaCase cases[] = {
        {700, 900, 350, 450, 0, 0, 350, 450}, {1000, 1400, 333, 127, 0, 0, 333, 127},
        {300, 4000, 90, 2000, 5, 7, 40, 1000}, {513, 257, 1, 1, 0, 0, 1, 1},
        {259, 131, 200, 100, -10, -3, 80, 50}, {129, 129, 64, 64, 30, 40, 100, 100},
        {4000, 300, 37, 11, 0, 0, 37, 11},     {150, 150, 149, 149, 0, 0, 149, 149},
    };
    std::mt19937 random(7);
    for (const TAreaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inWidth << "x" << c.inHeight << " -> " << c.outWidth << "x"
                                        << c.outHeight << " rect " << c.x << "," << c.y);
        CImageTile8 in, out;
        ASSERT_TRUE(in.Resize(c.inWidth, c.inHeight));
        for (int y = 0; y < c.inHeight; ++y)
            for (int x = 0; x < c.inWidth; ++x)
                in.SetPixel(x, y, uint8_t(random()));
        ASSERT_TRUE(out.Resize(c.outWidth, c.outHeight));
        out.Fill(77);
        EXPECT_TRUE(StretchTile8Rect(out, in, c.x, c.y, c.w, c.h, 1, nullptr));
        const uint32_t sx = uint32_t(int(double(c.inWidth) / c.outWidth * 65536));
        const uint32_t sy = uint32_t(int(double(c.inHeight) / c.outHeight * 65536));
        int wrong = 0;
        for (int y = 0; y < c.outHeight && wrong < 3; ++y)
            for (int x = 0; x < c.outWidth && wrong < 3; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                const int want = inside ? SampleAreaTile8(in, sx, sy, x, y) : 77;
                if (out.GetPixel(x, y) != want) {
                    ADD_FAILURE() << "at " << x << "," << y << ": " << int(out.GetPixel(x, y)) << " not " << want;
                    ++wrong;
                }
            }
    }
}

} // namespace
} // namespace reru
