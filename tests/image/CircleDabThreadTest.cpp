/*
 * Checks that painting a circular dab in parallel row bands gives the same pixels as the serial
 * fill, for pixel types from 1 to 64 bits. The split into bands is tested first on its own. The
 * format tests then hand one set of dab parameters to a shared checker, which runs the serial
 * function, the banded fill and the public entry point on identically prepared images and compares
 * them pixel by pixel. The last test covers refused dabs and fills that run out of memory for
 * tiles.
 */
#include <gtest/gtest.h>

#include "foundation/MultiThread.h"
#include "image/CircleDabThread.h"
#include "image/NoiseScreen.h"
#include "tests/image/ImageTestSupport.h"

using namespace reru;

TEST(CircleDabThread, BandsAreEqualRowRunsCutAtTheBounds)
{
    using Bands = std::vector<std::pair<int, int>>;
    // Each pair is a half-open row range. 201 rows over 8 bands round up to 26 rows a band, so
    // seven full bands end at row 182 and the last one keeps the remaining 19.
    const Bands b201 = CircleDabBands(201, 8);
    ASSERT_EQ(b201.size(), 8u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(b201[size_t(i)], std::make_pair(26 * i, 26 * i + 26));
    EXPECT_EQ(b201[7], std::make_pair(182, 201)); // rows 182 .. 200

    // With fewer rows than bands the height rounds up to 1, so the first five bands take one row
    // each. The other three must have a start at or past their end, so that a row loop over them
    // does nothing; their exact values are left open.
    const Bands b5 = CircleDabBands(5, 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b5[size_t(i)], std::make_pair(i, i + 1));
    for (int i = 5; i < 8; ++i)
        EXPECT_GE(b5[size_t(i)].first, b5[size_t(i)].second) << i; // empty

    EXPECT_EQ(CircleDabBands(77, 1), Bands({{0, 77}}));
}

namespace {

// Varied starting content: uniform tiles, tiles with pixels, blank tiles.
template <class TTile>
void Prepare(TTile& img, typename TTile::Pixel a, typename TTile::Pixel b)
{
    ASSERT_TRUE(img.Resize(400, 300));
    // The whole-tile fills come before the scattered pixels, so that the pixels land on top of
    // them. The step of 13 is odd, so neighbours in a row alternate: in row 3, x = 10 gets a and x
    // = 23 gets b.
    img.FillTile(1, 1, a);
    img.FillTile(3, 2, b);
    for (int y = 0; y < 300; y += 3)
        for (int x = (y * 7) % 11; x < 400; x += 13)
            img.SetPixel(x, y, (x + y) & 1 ? a : b);
}

template <class TTile>
void ExpectSamePixels(const TTile& a, const TTile& b, const char* what)
{
    // Counting the differences gives one failure per image instead of up to 120000, one for each
    // pixel.
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differ += a.GetPixel(x, y) != b.GetPixel(x, y);
    EXPECT_EQ(differ, 0) << what;
}

struct Dab {
    double cx, cy, r;
};
// Large, clipped at the bottom (the padded bands run past the image), at the
// threshold radius, and just below it.
const Dab kDabs[] = {{200.3, 150.7, 130.0}, {250.5, 280.25, 110.0}, {110.0, 110.0, 100.0}, {300.0, 60.0, 99.99}};

// The serial result is the reference for each dab. A fill changes its image in place, so every run
// starts from a fresh image with the same content. Passing nullptr as entry leaves out the entry
// point check.
template <class TThread, class TTile, class TInfo, class TSerial, class TEntry>
void CheckEqualsSerial(const TInfo& info, typename TTile::Pixel a, typename TTile::Pixel b, const CImageTile8* mask,
                       TSerial serial, TEntry entry)
{
    for (const Dab& d : kDabs) {
        TTile expected;
        Prepare(expected, a, b);
        ASSERT_TRUE(serial(expected, mask, 3, -4, d.cx, d.cy, d.r, &info));
        // Every thread count on the first dab; the band edges of the others
        // are covered by an odd and the largest count.
        for (int threads = 1; threads <= 8; ++threads) {
            // Comparing addresses picks out the first dab, which works because d is a reference
            // into kDabs and not a copy.
            if (&d != &kDabs[0] && threads != 3 && threads != 8)
                continue;
            TTile img;
            Prepare(img, a, b);
            ASSERT_TRUE(TThread::FillBands(threads, img, mask, 3, -4, d.cx, d.cy, d.r, &info));
            ExpectSamePixels(img, expected, ("threads " + std::to_string(threads)).c_str());
        }
        // Fill takes no thread count, so the global switch is turned off around it. The old value
        // is put back before the entry point runs and for later tests.
        const bool was = IsMultiThread();
        SetMultiThread(false);
        TTile serialRun;
        Prepare(serialRun, a, b);
        ASSERT_TRUE(TThread::Fill(serialRun, mask, 3, -4, d.cx, d.cy, d.r, &info));
        SetMultiThread(was);
        ExpectSamePixels(serialRun, expected, "multithreading off");
        // The check is made at compile time because a nullptr entry cannot be called; the call
        // would not compile for that type.
        if constexpr (!std::is_same_v<TEntry, std::nullptr_t>) {
            TTile viaEntry;
            Prepare(viaEntry, a, b);
            ASSERT_TRUE(entry(viaEntry, mask, 3, -4, d.cx, d.cy, d.r, &info));
            ExpectSamePixels(viaEntry, expected, "entry point");
        }
    }
}

class CircleDabThreadFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildNoiseScreen(7u);
        ASSERT_TRUE(mask_.Resize(400, 300));
        // The values wrap at 256, so the mask varies along rows and columns: x = 100, y = 10 gives
        // 310 & 255 = 54.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                mask_.SetPixel(x, y, uint8_t((x * 3 + y) & 0xFF));
    }
    CImageTile8 mask_;
};

} // namespace

TEST_F(CircleDabThreadFormats, ThreadedBandsGiveTheSerialBytes)
{
    for (int variant = 0; variant < 5; ++variant) {
        // Hard with a mask, soft, soft with noise, and hard without a mask (worked out from the
        // chords of sampled sub-rows, then of sampled sub-columns, per band).
        const CImageTile8* mask = variant == 0 ? &mask_ : nullptr;
        const uint8_t soft = variant == 1 || variant == 2, noise = variant == 2;
        TSubSample grid;
        // Variants 0 to 2 keep the default grid.
        if (variant >= 3)
            grid = variant == 3 ? TSubSample{16, 1, 4} : TSubSample{25, 5, 1};
        SCOPED_TRACE(variant);

        TCircleInfo8 i8;
        i8.value = 200;
        i8.opacity = 180;
        i8.softEdge = soft;
        i8.noiseThreshold = noise;
        i8.subSample = grid;
        i8.keepLarger = variant >= 3; // the pens' coverage
        CheckEqualsSerial<CFillCircle8Thread, CImageTile8>(i8, 40, 250, mask, FillCircleTileSerial8, FillCircleTile8);

        TCircleInfo16 i16;
        i16.value = 50000;
        i16.opacity = 40000;
        i16.softEdge = soft;
        i16.noiseThreshold = noise;
        i16.subSample = grid;
        i16.unionMode = 1;
        CheckEqualsSerial<CFillCircle16Thread, CImageTile16>(i16, 1000, 65000, mask, FillCircleTileSerial16,
                                                             FillCircleTile16);

        TCircleInfo32 i32;
        i32.colour = 0xC0406080;
        i32.opacity = 200;
        i32.softEdge = soft;
        i32.noiseThreshold = noise;
        i32.subSample = grid;
        CheckEqualsSerial<CFillCircle32Thread, CImageTile32>(i32, 0x80FF0000, 0xFF00FF00, mask,
                                                             FillCircleTileSerial32, nullptr);

        TCircleInfo64 i64;
        i64.colour = MakePixel64(1000, 30000, 60000, 50000);
        i64.opacity = 50000;
        i64.softEdge = soft;
        i64.noiseThreshold = noise;
        i64.subSample = grid;
        const uint64_t a = MakePixel64(9000, 9000, 9000, 20000), b = MakePixel64(0, 65535, 0, 65535);
        CheckEqualsSerial<CFillCircle64Thread, CImageTile64>(i64, a, b, mask, FillCircleTileSerial64,
                                                             FillCircleTile64);
        // Runs the mixing fill with the same parameters and starting pixels as the plain 64-bit
        // one.
        CheckEqualsSerial<CFillCircleMix64Thread, CImageTile64>(i64, a, b, mask, FillCircleTileSerialMix64,
                                                                FillCircleTileMix64);

        TCircleInfo1 i1;
        // Variants 1 and 3 write 0 and the others write 1, so both clearing and setting bits are
        // compared.
        i1.value = (variant & 1) ? 0 : 1;
        i1.opacity = 150;
        i1.softEdge = soft;
        i1.noiseThreshold = noise;
        i1.subSample = grid;
        CheckEqualsSerial<CFillCircle1Thread, CImageTile1>(i1, 0, 1, mask, FillCircleTileSerial1, FillCircleTile1);
    }
}

TEST(CircleDabThread, RefusalsAndTilesThatCannotBeMade)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 400));
    TCircleInfo8 info;
    info.value = 255;
    // Refused in turn: a radius of 2000.5, a radius of zero, and a circle whose right edge, at
    // -900 + 300 = -600, lies left of the image. The loops below check that no refusal left a tile
    // behind.
    EXPECT_FALSE(CFillCircle8Thread::FillBands(4, img, nullptr, 0, 0, 200, 200, 2000.5, &info));
    EXPECT_FALSE(CFillCircle8Thread::FillBands(4, img, nullptr, 0, 0, 200, 200, 0.0, &info));
    EXPECT_FALSE(CFillCircle8Thread::FillBands(4, img, nullptr, 0, 0, -900, 200, 300, &info));
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            EXPECT_FALSE(img.HasTileImage(c, r));

    // Without memory for tile pixels the workers skip what they cannot reach
    // instead of creating tiles themselves.
    {
        // The limit holds only inside this block, so the last fill can allocate again. The fill
        // still returns true here: missing tiles are not reported through the result.
        test::CAllocLimitGuard guard(1024);
        EXPECT_TRUE(CFillCircle8Thread::FillBands(8, img, nullptr, 0, 0, 200, 200, 150, &info));
    }
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            EXPECT_FALSE(img.HasTileImage(c, r));
    EXPECT_EQ(img.GetPixel(200, 200), 0);

    // The same call with memory available paints the centre, so the earlier zero came from the
    // missing tiles and not from the parameters.
    EXPECT_TRUE(CFillCircle8Thread::FillBands(8, img, nullptr, 0, 0, 200, 200, 150, &info));
    EXPECT_EQ(img.GetPixel(200, 200), 255);
}
