/*
 * Checks round brush dabs painted onto tiled images of 1 to 64 bits per pixel, and the per-pixel
 * writers DabWrite8 to DabWrite64. A dab call takes the image, an optional mask with its offset, a
 * centre, a radius and a settings record; coverage, falloff, mask and noise then decide how
 * strongly a pixel is painted. The tests compare the result with plain geometry, with the falloff
 * table or noise screen, or with a floating-point blend. The noise screen has to be built before
 * the noise test paints or reads it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/CircleDab.h"
#include "image/Falloff.h"
#include "image/NoiseScreen.h"

using namespace reru;

namespace {

// Counts tiles that hold pixel storage, whatever their values, so it reveals tiles created without
// need, which GetPixel alone could not show.
int TileImages(const CImageTile8& img)
{
    int n = 0;
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            n += img.HasTileImage(c, r);
    return n;
}

// Settings not passed in keep their defaults, so tests change the returned record where they need
// more.
TCircleInfo8 Value8(uint8_t value, uint8_t opacity = 255)
{
    TCircleInfo8 info;
    info.value = value;
    info.opacity = opacity;
    return info;
}

} // namespace

TEST(CircleDab, RefusedRadiiAndCentresDrawNothing)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 300));
    const TCircleInfo8 info = Value8(255);
    // Zero, negative, NaN and infinite radii are refused, and so is 2000.5, just above the largest
    // accepted radius of 2000.
    for (double r : {0.0, -1.0, 2000.5, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(FillCircleTileSerial8(img, nullptr, 0, 0, 150, 150, r, &info)) << r;
    // NaN and far-off centres must be turned down as well, even though the radius is valid.
    for (double c : {std::nan(""), 1e300, -1e12})
        EXPECT_FALSE(FillCircleTileSerial8(img, nullptr, 0, 0, c, 150, 5, &info)) << c;
    EXPECT_FALSE(FillCircleTileSerial8(img, nullptr, 0, 0, 150, 150, 5, nullptr));
    // A valid disc that misses the image also returns false: centre -20 with radius 5 ends at x =
    // -15.
    EXPECT_FALSE(FillCircleTileSerial8(img, nullptr, 0, 0, -20, 150, 5, &info));
    EXPECT_EQ(TileImages(img), 0);

    // The limit itself is accepted. The farthest corner is about 212 from the centre, so the disc
    // covers the whole image, and the steps of 37 and 41 sample each tile.
    EXPECT_TRUE(FillCircleTileSerial8(img, nullptr, 0, 0, 150, 150, 2000.0, &info));
    for (int y = 0; y < 300; y += 37)
        for (int x = 0; x < 300; x += 41)
            EXPECT_EQ(img.GetPixel(x, y), 255);
}

TEST(CircleDab, HardDiscCoversItsAreaAndOnlyTouchesTilesInside)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(200, 200));
    const TCircleInfo8 info = Value8(255);
    ASSERT_TRUE(FillCircleTileSerial8(img, nullptr, 0, 0, 100.0, 100.0, 20.0, &info));
    double sum = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Distances are measured from pixel centres, half a pixel in from the integer
            // coordinate.
            const double dx = x + 0.5 - 100, dy = y + 0.5 - 100;
            const double d = std::sqrt(dx * dx + dy * dy);
            const int v = img.GetPixel(x, y);
            // Half a pixel's diagonal is about 0.71. A centre closer than 19.2 therefore means a
            // fully covered pixel, and one beyond 20.8 an empty one; pixels between may be partly
            // covered and count only in the sum.
            if (d < 19.2) {
                EXPECT_EQ(v, 255) << x << "," << y;
            } else if (d > 20.8) {
                EXPECT_EQ(v, 0) << x << "," << y;
            }
            sum += v / 255.0;
        }
    // The coverage sum approximates the disc's area, about 1256.6 pixels.
    EXPECT_NEAR(sum, M_PI * 400, 8);

    // Half outside: the part inside is painted, nothing breaks.
    CImageTile8 edge;
    ASSERT_TRUE(edge.Resize(200, 200));
    ASSERT_TRUE(FillCircleTileSerial8(edge, nullptr, 0, 0, 0.0, 60.0, 10.0, &info));
    EXPECT_EQ(edge.GetPixel(0, 60), 255);
    EXPECT_EQ(edge.GetPixel(8, 60), 255);
    EXPECT_EQ(edge.GetPixel(12, 60), 0);
    // The visible half spans x 0 to 10 and y 50 to 70, all in the first tile, so the other three
    // must not be created.
    EXPECT_EQ(TileImages(edge), 1);
}

TEST(CircleDab, SubSampledCoverageAndCutWithoutAntiAliasing)
{
    // Centre (10.2, 10) radius 5 on the default 5 x 5 grid: pixel (8, 5) has
    // 13 of its 25 samples inside, pixel (5, 11) has 12.
    for (bool aa : {true, false}) {
        CImageTile8 img;
        ASSERT_TRUE(img.Resize(32, 32));
        TCircleInfo8 info = Value8(255);
        info.antiAlias = aa;
        ASSERT_TRUE(FillCircleTileSerial8(img, nullptr, 0, 0, 10.2, 10.0, 5.0, &info));
        // With anti-aliasing the integer division gives 13 * 255 / 25 = 132 and 12 * 255 / 25 =
        // 122. Without it, 13 of 25 samples become full coverage and 12 become none.
        EXPECT_EQ(img.GetPixel(8, 5), aa ? 13 * 255 / 25 : 255);
        EXPECT_EQ(img.GetPixel(5, 11), aa ? 12 * 255 / 25 : 0);
        EXPECT_EQ(img.GetPixel(10, 10), 255);
    }

    // A tiny disc: only sample (2, 2) of pixel (10, 10) lies inside.
    CImageTile8 tiny;
    ASSERT_TRUE(tiny.Resize(32, 32));
    const TCircleInfo8 info = Value8(255);
    ASSERT_TRUE(FillCircleTileSerial8(tiny, nullptr, 0, 0, 10.5, 10.5, 0.3, &info));
    // One sample of 25 gives 255 / 25 = 10, rounded down.
    EXPECT_EQ(tiny.GetPixel(10, 10), 10);
    EXPECT_EQ(tiny.GetPixel(11, 10), 0);

    // Strength 0 still writes: a transparent 32-bit pixel takes the colour
    // with alpha 0.
    CImageTile32 c32;
    ASSERT_TRUE(c32.Resize(32, 32));
    TCircleInfo32 info32;
    info32.colour = 0xFF112233;
    ASSERT_TRUE(FillCircleTileSerial32(c32, nullptr, 0, 0, 10.5, 10.5, 0.3, &info32));
    // The 8-bit dab left this neighbour at 0, so its strength is 0, yet the colour channels are
    // written. The next pixel has the strength of 10 as its alpha, 0x0A.
    EXPECT_EQ(c32.GetPixel(11, 10), 0x00112233u);
    EXPECT_EQ(c32.GetPixel(10, 10), 0x0A112233u);
}

TEST(CircleDab, SoftEdgeFollowsTheFalloffTable)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(64, 64));
    TCircleInfo8 info = Value8(255);
    info.softEdge = 1;
    ASSERT_TRUE(FillCircleTileSerial8(img, nullptr, 0, 0, 20.5, 20.5, 10.0, &info));
    // Built from the dab's own radius, strength and softness, so entries can be compared directly
    // with painted pixels.
    auto table = MakeFalloffTable(10.0, 255, 1.0);
    // d = 40^2 = 1600 on the 1/8 grid, 6 of 25 after the shift: index 9.
    EXPECT_EQ(img.GetPixel(25, 20), table[9]);
    // Makes the check above meaningful: if both entries were equal, an index off by one would go
    // unnoticed.
    EXPECT_NE(table[9], table[10]);
    EXPECT_EQ(img.GetPixel(20, 20), 255);
    // Towards the rim the table runs out to 0 and such pixels stay untouched,
    // partly covered or not.
    // Pixel (27, 27) is partly covered and takes index 24 x 40 / 25 = 38.
    EXPECT_EQ(table[38], 0);
    EXPECT_EQ(img.GetPixel(27, 27), 0);
    // Distance 9 is 72 on the 1/8 grid; 72^2 >> 8 = 20, and 20 x 40 / 25 gives index 32.
    EXPECT_EQ(img.GetPixel(29, 20), table[32]);
    // Strength must never rise on the way from the centre to beyond the rim.
    for (int x = 20; x < 31; ++x)
        EXPECT_GE(img.GetPixel(x, 20), img.GetPixel(x + 1, 20)) << x;

    // The same falloff at the largest radius.
    CImageTile8 big;
    // Three rows are enough, since only the middle one is read, and they keep an image this wide
    // small.
    ASSERT_TRUE(big.Resize(4200, 3));
    ASSERT_TRUE(FillCircleTileSerial8(big, nullptr, 0, 0, 2100.5, 1.5, 2000.0, &info));
    auto bigTable = MakeFalloffTable(2000.0, 255, 1.0);
    EXPECT_EQ(big.GetPixel(2100, 1), 255);
    for (int off : {400, 1000, 1500, 1990}) {
        // Pixel centre at distance off: d = (8 off)^2 >> 8 against 16000^2 >> 8.
        const int64_t d = (int64_t(8 * off) * (8 * off)) >> 8;
        // Offset 1000 gives d = 250000 against a limit of 1000000, so index 2000 of 8000. The
        // 64-bit type is needed: at offset 1500 the product 8000 * d is 4.5e9, too large for 32
        // bits.
        const int64_t limit = (int64_t(16000) * 16000) >> 8;
        EXPECT_EQ(big.GetPixel(2100 + off, 1), bigTable[size_t(8000 * d / limit)]) << off;
    }
}

TEST(CircleDab, MaskScalesTheStrength)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(64, 64));
    // Mask columns 20..: 0, 128, 255 every 4 pixels; the dab reads the mask 5
    // pixels to the right and 2 below the target pixel.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            mask.SetPixel(x, y, x < 25 ? 0 : x < 29 ? 128 : 255);
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(64, 64));
    const TCircleInfo8 info = Value8(255);
    // Target columns 19, 20, 23 and 24 read mask columns 24, 25, 28 and 29, the two sides of each
    // step in the mask. They lie well inside the disc, so the mask alone decides their value.
    ASSERT_TRUE(FillCircleTileSerial8(img, &mask, 5, 2, 25.0, 25.0, 10.0, &info));
    EXPECT_EQ(img.GetPixel(19, 25), 0);
    EXPECT_EQ(img.GetPixel(20, 25), 128);
    EXPECT_EQ(img.GetPixel(23, 25), 128);
    EXPECT_EQ(img.GetPixel(24, 25), 255);
    // A mask pixel outside the mask image reads as 0.
    CImageTile8 beyond;
    ASSERT_TRUE(beyond.Resize(64, 64));
    // With offset 40, target column 23 reads the mask's last column, 63, and column 24 reads
    // column 64, which is outside.
    ASSERT_TRUE(FillCircleTileSerial8(beyond, &mask, 40, 0, 25.0, 25.0, 10.0, &info));
    EXPECT_EQ(beyond.GetPixel(23, 25), 255);
    EXPECT_EQ(beyond.GetPixel(24, 25), 0);

    // 1-bit: mask values below 128 skip the pixel.
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(64, 64));
    TCircleInfo1 info1;
    info1.value = 1;
    ASSERT_TRUE(FillCircleTileSerial1(bits, &mask, 5, 2, 25.0, 25.0, 10.0, &info1));
    EXPECT_EQ(bits.GetPixel(19, 25), 0);
    EXPECT_EQ(bits.GetPixel(20, 25), 1);
}

TEST(CircleDab, EightBitModes)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(64, 64));
    for (int x = 0; x < 64; ++x) {
        img.SetPixel(x, 20, 230);
        img.SetPixel(x, 21, 100);
    }
    TCircleInfo8 info = Value8(200);
    // A pixel changes only if the dab's value is larger: 230 stays, 100 and 0 become 200, and (40,
    // 21) is outside the disc.
    info.keepLarger = 1;
    ASSERT_TRUE(FillCircleTileSerial8(img, nullptr, 0, 0, 20.0, 20.0, 8.0, &info));
    EXPECT_EQ(img.GetPixel(20, 20), 230);
    EXPECT_EQ(img.GetPixel(20, 21), 200);
    EXPECT_EQ(img.GetPixel(20, 18), 200);
    EXPECT_EQ(img.GetPixel(40, 21), 100);

    // Half strength: mixing moves halfway, uniting (screen) goes further.
    CImageTile8 mix, uni;
    ASSERT_TRUE(mix.Resize(40, 40));
    ASSERT_TRUE(uni.Resize(40, 40));
    mix.Fill(100);
    uni.Fill(100);
    TCircleInfo8 half = Value8(200, 128);
    ASSERT_TRUE(FillCircleTileSerial8(mix, nullptr, 0, 0, 20, 20, 8, &half));
    // Only the mode changes between the two fills. From 100, mixing gives about 150 and uniting
    // about 161.
    half.unionMode = 1;
    ASSERT_TRUE(FillCircleTileSerial8(uni, nullptr, 0, 0, 20, 20, 8, &half));
    EXPECT_NEAR(mix.GetPixel(20, 20), 100 + (200 - 100) * 128 / 255.0, 1);
    const double vs = 200 * 128 / 255.0 / 255.0, d = 100 / 255.0;
    EXPECT_NEAR(uni.GetPixel(20, 20), 255 * (1 - (1 - d) * (1 - vs)), 1);
}

TEST(CircleDab, OneBitSetsAndClears)
{
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(64, 64));
    TCircleInfo1 info;
    info.value = 1;
    ASSERT_TRUE(FillCircleTileSerial1(img, nullptr, 0, 0, 30.0, 30.0, 10.0, &info));
    int set = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            set += img.GetPixel(x, y);
    EXPECT_NEAR(set, M_PI * 100, 8);
    EXPECT_EQ(img.GetPixel(30, 30), 1);
    EXPECT_EQ(img.GetPixel(30, 18), 0);

    // The smaller disc clears its pixels, while (30, 37), 7.5 below the centre, stays set from the
    // first dab.
    info.value = 2; // only bit 0 counts
    ASSERT_TRUE(FillCircleTileSerial1(img, nullptr, 0, 0, 30.0, 30.0, 5.0, &info));
    EXPECT_EQ(img.GetPixel(30, 30), 0);
    EXPECT_EQ(img.GetPixel(30, 37), 1);
}

TEST(CircleDab, NoiseScattersAtEveryDepthAlike)
{
    // The 16- and 64-bit dabs hold the strength on a 16-bit scale and the
    // screen holds bytes; they must scatter like the 8-bit dab at the same
    // strength instead of painting a nearly solid disc.
    BuildNoiseScreen(99u);
    CImageTile8 img8;
    CImageTile16 img16;
    CImageTile64 img64;
    CImageTile32 img32;
    ASSERT_TRUE(img8.Resize(128, 128));
    ASSERT_TRUE(img16.Resize(128, 128));
    ASSERT_TRUE(img64.Resize(128, 128));
    ASSERT_TRUE(img32.Resize(128, 128));
    TCircleInfo8 i8 = Value8(255, 128);
    i8.noiseThreshold = 1;
    TCircleInfo16 i16;
    i16.value = 65535;
    // Multiplying by 257 scales a byte to 16 bits exactly, since 255 * 257 = 65535, so the depths
    // share one strength.
    i16.opacity = 128 * 257;
    i16.noiseThreshold = 1;
    TCircleInfo64 i64;
    i64.colour = MakePixel64(65535, 65535, 65535, 65535);
    i64.opacity = 128 * 257;
    i64.noiseThreshold = 1;
    TCircleInfo32 i32;
    i32.colour = 0xFFFFFFFF;
    i32.opacity = 128;
    i32.noiseThreshold = 1;
    ASSERT_TRUE(FillCircleTileSerial8(img8, nullptr, 0, 0, 64, 64, 50, &i8));
    ASSERT_TRUE(FillCircleTileSerial16(img16, nullptr, 0, 0, 64, 64, 50, &i16));
    ASSERT_TRUE(FillCircleTileSerial64(img64, nullptr, 0, 0, 64, 64, 50, &i64));
    ASSERT_TRUE(FillCircleTileSerial32(img32, nullptr, 0, 0, 64, 64, 50, &i32));
    int painted = 0, inner = 0;
    for (int y = 20; y < 108; ++y)
        for (int x = 20; x < 108; ++x) {
            const double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            // Stays two pixels inside the radius of 50, where coverage is full and only the noise
            // decides.
            if (dx * dx + dy * dy > 48 * 48)
                continue;
            const bool on = img8.GetPixel(x, y) != 0;
            ++inner;
            painted += on;
            // Noise turns strength into density: a pixel is painted fully or not at all. Screen
            // values 0 to 128 pass, 129 of the 256 byte values, which gives the share expected
            // below.
            EXPECT_EQ(on, NoiseScreenAt(x, y) <= 128);
            EXPECT_EQ(img16.GetPixel(x, y), on ? 65535 : 0) << x << "," << y;
            EXPECT_EQ(img64.GetPixel(x, y), on ? i64.colour : 0u) << x << "," << y;
            EXPECT_EQ(img32.GetPixel(x, y), on ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
    EXPECT_NEAR(double(painted) / inner, 129.0 / 256.0, 0.05);
}

TEST(CircleDab, ColourSourceOverAndMixing)
{
    // Transparent pixel, opaque colour, strength 128: the colour at alpha 128.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(40, 40));
    TCircleInfo32 info;
    info.colour = 0xFF336699;
    info.opacity = 128;
    ASSERT_TRUE(FillCircleTileSerial32(img, nullptr, 0, 0, 20, 20, 8, &info));
    EXPECT_EQ(img.GetPixel(20, 20), 0x80336699u);

    // Alpha unites in the dab fill and moves toward the colour's alpha in the
    // mixing fill.
    CImageTile64 over, mix;
    ASSERT_TRUE(over.Resize(40, 40));
    ASSERT_TRUE(mix.Resize(40, 40));
    const uint64_t base = MakePixel64(60000, 30000, 1000, 30000);
    over.Fill(base);
    mix.Fill(base);
    TCircleInfo64 c;
    c.colour = MakePixel64(0, 0, 65535, 10000);
    c.opacity = 32768;
    ASSERT_TRUE(FillCircleTileSerial64(over, nullptr, 0, 0, 20, 20, 8, &c));
    ASSERT_TRUE(FillCircleTileSerialMix64(mix, nullptr, 0, 0, 20, 20, 8, &c));
    // The dab fill raises alpha from 30000 to about 32711, while the mixing fill lowers it to
    // about 20000, halfway to the colour's 10000.
    const double sa = 10000 / 65535.0 * 32768 / 65535.0, da = 30000 / 65535.0;
    EXPECT_NEAR(Channel64(over.GetPixel(20, 20), 3), 65535 * (da + sa * (1 - da)), 3);
    EXPECT_NEAR(Channel64(mix.GetPixel(20, 20), 3), 30000 * (32767 / 65535.0) + 10000 * (32768 / 65535.0), 3);
    // Both move the colour the same way.
    EXPECT_EQ(Channel64(over.GetPixel(20, 20), 2), Channel64(mix.GetPixel(20, 20), 2));
    // Rules out that the two channels agree only because neither fill changed them.
    EXPECT_GT(Channel64(over.GetPixel(20, 20), 2), 1000u);
}

TEST(DabWrite, SourceOverMatchesTheFloatingPointBlend)
{
    // Alpha starts at 1 and ends at 254: opaque destinations have their own test below, and a
    // nonzero alpha keeps the division by fa valid.
    for (int da : {1, 60, 128, 254})
        for (int ca : {30, 128, 255})
            for (int s : {1, 100, 200, 255}) {
                const uint8_t d[3] = {10, 128, 250}, c[3] = {200, 0, 90};
                uint32_t p = uint32_t(da) << 24 | uint32_t(d[2]) << 16 | uint32_t(d[1]) << 8 | d[0];
                const uint32_t colour = uint32_t(ca) << 24 | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
                DabWrite32(&p, colour, uint32_t(s), true);
                const double fs = ca / 255.0 * s / 255.0, fd = da / 255.0;
                const double fa = fd + fs * (1 - fd);
                EXPECT_NEAR(double(p >> 24), 255 * fa, 1.01) << da << " " << ca << " " << s;
                for (int k = 0; k < 3; ++k) {
                    // The stored channels are not multiplied by alpha, so the result is the mean
                    // weighted by alpha and divided by the united alpha. With ca and s both 255,
                    // fs and fa are 1 and the expected value is the new colour itself.
                    const double expected = (d[k] * fd * (1 - fs) + c[k] * fs) / fa;
                    EXPECT_NEAR(double((p >> (8 * k)) & 0xFF), expected, 1.51) << da << " " << ca << " " << s;
                }
            }
    for (int da : {1000, 15000, 40000, 65534})
        for (int ca : {3000, 40000, 65535})
            for (int s : {1, 30000, 65535}) {
                const uint32_t d[3] = {10, 40000, 65535}, c[3] = {65535, 0, 20000};
                uint64_t p = MakePixel64(d[0], d[1], d[2], uint64_t(da));
                DabWrite64(&p, MakePixel64(c[0], c[1], c[2], uint64_t(ca)), uint32_t(s), true);
                const double fs = ca / 65535.0 * s / 65535.0, fd = da / 65535.0;
                const double fa = fd + fs * (1 - fd);
                EXPECT_NEAR(double(Channel64(p, 3)), 65535 * fa, 2.01) << da << " " << ca << " " << s;
                for (int k = 0; k < 3; ++k) {
                    const double expected = (d[k] * fd * (1 - fs) + c[k] * fs) / fa;
                    // The weights are whole 16-bit steps, so at low united
                    // alpha a step moves the mean by up to 1 / alpha.
                    EXPECT_NEAR(double(Channel64(p, k)), expected, 4 + 2 / fa) << da << " " << ca << " " << s;
                }
            }
}

TEST(DabWrite, OpaqueDestinationsAndSingleChannels)
{
    // The normal blend leaves destination alpha alone.
    uint32_t p = 0x40102030;
    DabWrite32(&p, 0xFFFFFFFF, 255, false);
    EXPECT_EQ(p, 0x40FFFFFFu);
    uint64_t q = MakePixel64(0, 0, 0, 20000);
    DabWrite64(&q, MakePixel64(65535, 65535, 65535, 65535), 65535, false);
    EXPECT_EQ(Channel64(q, 3), 20000u);
    // Opaque destination: the 64-bit rule mixes by the strength alone.
    q = MakePixel64(0, 65535, 0, 65535);
    // The colour's alpha of 100 must play no part here. If it did, channel 0 would move by only
    // about 50 instead of reaching half.
    DabWrite64(&q, MakePixel64(65535, 0, 0, 100), 32768, true);
    EXPECT_NEAR(Channel64(q, 0), 32768, 1);
    EXPECT_NEAR(Channel64(q, 1), 32767, 1);
    EXPECT_EQ(Channel64(q, 3), 65535u);

    // With keep set, the strength itself is compared with the destination: v is 0 in those cases,
    // yet strength 500 replaces 100 while 50 does not. With uni set, 32768 united with full value
    // at half strength gives about 49151.6; with neither, the value is mixed in by strength.
    struct Case16 {
        uint16_t d, v;
        uint32_t s;
        bool keep, uni;
        double expected;
    } cases16[] = {
        {100, 0, 50, true, false, 100},        {100, 0, 500, true, false, 500},
        {1234, 777, 65535, false, false, 777}, {0, 65535, 16384, false, true, 16384},
        {32768, 65535, 32768, false, true, 49151.6}, {65535, 0, 16384, false, false, 49151},
    };
    for (const Case16& c : cases16) {
        uint16_t d = c.d;
        DabWrite16(&d, c.v, c.s, c.keep, c.uni);
        EXPECT_NEAR(d, c.expected, 1) << c.d << " " << c.v << " " << c.s;
    }
    struct Case8 {
        uint8_t d, v;
        uint32_t s;
        bool keep, uni;
        double expected;
    } cases8[] = {
        {100, 0, 50, true, false, 100},    {100, 0, 150, true, false, 150}, {12, 77, 255, false, false, 77},
        {0, 255, 64, false, true, 64},     {128, 255, 128, false, true, 192}, {255, 0, 64, false, false, 191},
    };
    for (const Case8& c : cases8) {
        // The writer works through a pointer, so it gets a copy and the table entry stays
        // available for the failure message.
        uint8_t d = c.d;
        DabWrite8(&d, c.v, c.s, c.keep, c.uni);
        // The casts to int print the bytes as numbers instead of characters.
        EXPECT_NEAR(d, c.expected, 1) << int(c.d) << " " << int(c.v) << " " << c.s;
    }
}
