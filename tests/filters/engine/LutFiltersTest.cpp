/*
 * Checks the 256-entry tables of the tone filters and the code that puts them onto tiled images.
 * The first tests build tables and pin entries where truncation, clamping or a degenerate range
 * decides the result. The next ones set up a CFilterInfo with an image, its canvas offset and an
 * optional selection, run a table through it in place and compare pixels and tiles with values
 * worked out in the test. The last calls the filter functions themselves, which shows that each
 * table reaches its own channel.
 */
#include "filters/engine/LutFilters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "FilterTestImages.h"
#include "image/BlendModes.h"

namespace reru {
namespace {

TLevelParam Level(int black, int white, int outBlack, int outWhite, double gamma)
{
    TLevelParam p;
    p.black = black;
    p.white = white;
    p.outBlack = outBlack;
    p.outWhite = outWhite;
    p.gamma = gamma;
    return p;
}

TEST(LookupTables, LevelDefaultsAreTheIdentity)
{
    const TLevelParam p;
    EXPECT_EQ(p.black, 0);
    EXPECT_EQ(p.mid, 128);
    EXPECT_EQ(p.white, 255);
    EXPECT_EQ(p.outBlack, 0);
    EXPECT_EQ(p.outWhite, 255);
    EXPECT_EQ(p.gamma, 1.0);
    const TLut lut = MakeLevelLut(p);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(lut[i], i);
}

TEST(LookupTables, LevelEntries)
{
    // Results are truncated, not rounded: gamma 2 takes 64 to 255 x sqrt(64 / 255) = 127.7, stored
    // as 127, and gamma 0.5 takes 128 to 20 + 200 x 0.252 = 70.4, stored as 70. An output range
    // given backwards inverts, so 100 becomes 155.
    const struct {
        TLevelParam p;
        std::vector<std::pair<int, int>> entries;
    } cases[] = {
        {Level(0, 255, 0, 255, 2.0), {{64, 127}, {128, 180}, {0, 0}, {255, 255}}},
        {Level(0, 255, 255, 0, 1.0), {{0, 255}, {255, 0}, {100, 155}}},
        {Level(50, 200, 0, 255, 1.0), {{0, 0}, {50, 0}, {125, 127}, {200, 255}, {240, 255}}},
        {Level(0, 255, 20, 220, 0.5), {{0, 20}, {128, 70}, {255, 220}}},
        // Black on white would divide by zero: a threshold at that point.
        {Level(100, 100, 0, 255, 1.0), {{99, 0}, {100, 255}, {255, 255}}},
        {Level(0, 0, 30, 200, 1.0), {{0, 200}, {255, 200}}},
        {Level(255, 255, 255, 0, 1.0), {{254, 255}, {255, 0}}},
        // Out of the byte range, the values are clamped instead of wrapping.
        {Level(0, 255, -50, 400, 1.0), {{0, 0}, {255, 255}}},
        {Level(0, 255, 0, 255, -1.0), {{0, 255}, {128, 255}}},
    };
    for (const auto& c : cases) {
        const TLut lut = MakeLevelLut(c.p);
        for (const auto& [in, out] : c.entries)
            EXPECT_EQ(lut[in], out) << c.p.black << ".." << c.p.white << " -> " << c.p.outBlack << ".."
                                    << c.p.outWhite << " gamma " << c.p.gamma << " at " << in;
    }
}

TEST(LookupTables, PosterChannelToneAndHomogenizeEntries)
{
    // With three levels the steps begin at 85 and 170, the thirds of 255, and the middle output is
    // 127.5 cut to 127. Level counts outside 2 to 256 are held to the nearest limit.
    const TLut poster2 = MakePosterLut(2), poster3 = MakePosterLut(3), poster256 = MakePosterLut(256);
    EXPECT_EQ(poster2[127], 0);
    EXPECT_EQ(poster2[128], 255);
    EXPECT_EQ(poster3[84], 0);
    EXPECT_EQ(poster3[85], 127);
    EXPECT_EQ(poster3[169], 127);
    EXPECT_EQ(poster3[170], 255);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(poster256[i], i);
    EXPECT_EQ(MakePosterLut(1), poster2) << "fewer than two levels is two";
    EXPECT_EQ(MakePosterLut(1000), poster256);

    const TLut triple = MakeChannelLut(300);
    EXPECT_EQ(triple[84], 252);
    EXPECT_EQ(triple[85], 255);
    EXPECT_EQ(triple[255], 255);
    // The expected product is divided as an integer and then capped: at 300 percent 84 gives 252,
    // and 86 gives 258, which must be stored as 255 instead of wrapping to 2.
    for (int percent = 0; percent <= 300; ++percent) {
        const TLut lut = MakeChannelLut(percent);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(lut[i], std::min(255, i * percent / 100)) << percent << "% of " << i;
    }
    EXPECT_EQ(MakeChannelLut(-40), MakeChannelLut(0));

    double curve[256];
    // The 0.99 tells truncation from rounding: entry 3 is 252.99 and must give 252. The first
    // three entries are then replaced by values a byte cannot hold, whose direct conversion C++
    // leaves undefined, so the table has to bound them and turn NaN into 0.
    for (int i = 0; i < 256; ++i)
        curve[i] = 255.0 - i + 0.99;
    curve[0] = 300.0;
    curve[1] = -4.0;
    curve[2] = std::numeric_limits<double>::quiet_NaN();
    const TLut tone = MakeToneLut(curve);
    EXPECT_EQ(tone[0], 255);
    EXPECT_EQ(tone[1], 0);
    EXPECT_EQ(tone[2], 0);
    EXPECT_EQ(tone[3], 252);
    EXPECT_EQ(tone[255], 0);

    const TLut flat = MakeHomogenizeLut(90);
    EXPECT_EQ(flat[0], 0);
    EXPECT_EQ(flat[1], 90);
    EXPECT_EQ(flat[255], 90);
}

// Inverting red, doubling green, keeping blue.
struct TMaps {
    TLut red = MakeLevelLut(Level(0, 255, 255, 0, 1.0));
    TLut green = MakeChannelLut(200);
    TLut blue = MakeChannelLut(100);
    // Works out the expected colour without the engine. Alpha passes through, and three different
    // tables make a swapped channel visible: 0x80404040 becomes 0x80BF8040.
    uint32_t Map(uint32_t p) const
    {
        return (p & 0xFF000000u) | uint32_t(red[(p >> 16) & 0xFF]) << 16 | uint32_t(green[(p >> 8) & 0xFF]) << 8 |
               blue[p & 0xFF];
    }
};

TEST(ApplyLut, WithoutSelectionEveryPixelOfTheLayerIsMappedWhateverItsAlphaOrOffset)
{
    // A layer offset alone only places a selection; without one every pixel
    // takes its mapped colour in full, half-transparent or not.
    const TMaps maps;
    for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{37, -12}}) {
        CImageTile32 img;
        test::MakeRandomLayer(img, 300, 260, 4);
        CImageTile32 before;
        before.Copy(img);
        CFilterInfo info;
        info.Setup32(img, ox, oy, nullptr, nullptr);
        ApplyLut32(info, img, maps.red, maps.green, maps.blue);
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x) {
                const uint32_t p = before.GetPixel(x, y);
                // Tiles are 128 pixels wide and high, hence the shift by 7. A missing tile must
                // keep its value: mapped, its zero would become 0x00FF0000, because the red table
                // inverts.
                const bool emptyTile = !before.IsTileExist(x >> 7, y >> 7);
                ASSERT_EQ(img.GetPixel(x, y), emptyTile ? p : maps.Map(p)) << ox << " " << x << "," << y;
            }
    }
}

TEST(ApplyLut, TransparentTilesAreNotCreated)
{
    const TMaps maps;
    CImageTile32 img;
    img.Resize(600, 400);
    img.SetPixel(10, 10, 0xFF102030);
    img.FillTile(3, 2, 0x80404040);
    CFilterInfo info;
    info.Setup32(img, 0, 0, nullptr, nullptr);
    ApplyLut32(info, img, maps.red, maps.green, maps.blue);
    EXPECT_EQ(test::TilesWithPixels(img), 2);
    EXPECT_EQ(img.GetPixel(400, 300), maps.Map(0x80404040));
    EXPECT_EQ(img.GetPixel(200, 200), 0u);
}

TEST(ApplyLut, SelectionBlendsTowardTheMappedColourWeighedByAlpha)
{
    const TMaps maps;
    const uint32_t pixels[] = {0xFF204080, 0x80204080, 0x00204080, 0x01FFFFFF};
    CImageTile32 img;
    img.Resize(256, 256);
    CImageTile8 mask;
    mask.Resize(400, 400);
    // Layer at (20, 30) on the canvas; selection values 255, 128 and 0 on
    // three columns of layer pixels.
    const uint8_t values[] = {255, 128, 0};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            img.SetPixel(10 + j, 10 + i, pixels[i]);
            mask.SetPixel(30 + j, 40 + i, values[j]);
        }
    CFilterInfo info;
    // The offset is added to a layer position to find its selection value: layer pixel (10, 10)
    // reads the mask at (30, 40).
    info.Setup32(img, 20, 30, &mask, nullptr);
    ApplyLut32(info, img, maps.red, maps.green, maps.blue);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            uint32_t want = pixels[i];
            // A pixel with no selection or no alpha keeps all its bits, hidden colour included.
            // Otherwise the selection value is the opacity of a normal blend of the mapped colour,
            // which carries the pixel's own alpha, over the old one.
            if (values[j] != 0 && (pixels[i] >> 24) != 0) {
                const uint32_t mapped = maps.Map(pixels[i]);
                uint8_t src[4], dst[4];
                std::memcpy(src, &mapped, 4);
                std::memcpy(dst, &want, 4);
                BlendNormal(dst, src, values[j]);
                std::memcpy(&want, dst, 4);
            }
            EXPECT_EQ(img.GetPixel(10 + j, 10 + i), want) << i << " " << j;
        }
    // Full selection on a half-transparent pixel: only about half the change.
    const uint32_t half = img.GetPixel(10, 11);
    // Blue goes through the 100 percent table and cannot change. Red would go from 32 to 223, but
    // the alpha of 128 stops it near 127.5, with one step allowed for rounding.
    EXPECT_EQ(half & 0xFF, 0x80u);
    EXPECT_NEAR(double((half >> 16) & 0xFF), (0x20 + 0xDF) / 2.0, 1.0);
}

TEST(ApplyLut, EightBitTilesAreMadeMappedAndMadeUniformAgain)
{
    const TLut invert = MakeLevelLut(Level(0, 255, 255, 0, 1.0));
    CImageTile8 img;
    img.Resize(300, 300);
    img.SetPixel(5, 5, 200);
    img.FillTile(2, 2, 40);
    CFilterInfo info;
    info.Setup8(img, 0, 0, nullptr, nullptr);
    ApplyLut8(info, img, invert);
    // In an 8-bit image zero is a value like any other, so missing tiles are mapped to 255, unlike
    // in the 32-bit case. They must end as uniform fills, which leaves tile (0, 0) as the one with
    // pixels.
    EXPECT_EQ(test::TilesWithPixels(img), 1);
    EXPECT_EQ(img.GetPixel(5, 5), 55);
    EXPECT_EQ(img.GetPixel(6, 5), 255);
    EXPECT_EQ(img.GetPixel(290, 290), 215);
    EXPECT_EQ(img.GetPixel(200, 20), 255) << "a missing tile of zeros is mapped too";
    uint8_t fill = 0;
    EXPECT_EQ(img.GetTileOrFill(1, 0, fill), nullptr);
    EXPECT_EQ(fill, 255);
}

TEST(ApplyLut, EightBitSelectionMixesByTheMaskValue)
{
    CImageTile8 img, mask;
    img.Resize(200, 200);
    img.FillRect(0, 0, 200, 200, 100);
    mask.Resize(200, 200);
    mask.SetPixel(50, 50, 255);
    mask.SetPixel(51, 50, 128);
    CFilterInfo info;
    info.Setup8(img, 0, 0, &mask, nullptr);
    FilterHomogenize8(info, img, 250);
    EXPECT_EQ(img.GetPixel(50, 50), 250);
    // The mix is done in integers: (32000 + 12700) / 255 = 175.
    EXPECT_EQ(img.GetPixel(51, 50), (128 * 250 + 127 * 100) / 255);
    EXPECT_EQ(img.GetPixel(52, 50), 100);
}

TEST(LutFilters, EnginesUseTheirTables)
{
    CImageTile32 img;
    img.Resize(10, 1);
    const uint32_t p = 0xFF546481; // red 84, green 100, blue 129
    // Engines change the image in place, so the pixel is written anew for each run.
    auto run = [&](auto engine) {
        img.SetPixel(0, 0, p);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, nullptr);
        engine(info);
        return img.GetPixel(0, 0);
    };
    EXPECT_EQ(run([&](const CFilterInfo& i) { FilterChannel32(i, img, 300, 0, 100); }), 0xFFFC0081u);
    EXPECT_EQ(run([&](const CFilterInfo& i) { FilterPoster32(i, img, 3); }), 0xFF007F7Fu);
    const TLevelParam inv = Level(0, 255, 255, 0, 1.0), id;
    // Red 84 becomes 171 (0xAB) and blue 129 becomes 126 (0x7E), while the default parameter
    // leaves green at 100 (0x64).
    EXPECT_EQ(run([&](const CFilterInfo& i) { FilterLevel32(i, img, inv, id, inv); }), 0xFFAB647Eu);
    double up[256], same[256];
    for (int i = 0; i < 256; ++i) {
        up[i] = std::min(255.0, i + 10.5);
        same[i] = i;
    }
    EXPECT_EQ(run([&](const CFilterInfo& i) { FilterToneCurve32(i, img, up, same, up); }), 0xFF5E648Bu);

    CImageTile8 grey;
    grey.Resize(4, 1);
    const uint8_t values[] = {0, 84, 85, 200};
    auto run8 = [&](auto engine) {
        for (int x = 0; x < 4; ++x)
            grey.SetPixel(x, 0, values[x]);
        CFilterInfo info;
        info.Setup8(grey, 0, 0, nullptr, nullptr);
        engine(info);
        return std::vector<int>{grey.GetPixel(0, 0), grey.GetPixel(1, 0), grey.GetPixel(2, 0), grey.GetPixel(3, 0)};
    };
    EXPECT_EQ(run8([&](const CFilterInfo& i) { FilterPoster8(i, grey, 3); }), (std::vector<int>{0, 0, 127, 255}));
    EXPECT_EQ(run8([&](const CFilterInfo& i) { FilterLevel8(i, grey, inv); }), (std::vector<int>{255, 171, 170, 55}));
    EXPECT_EQ(run8([&](const CFilterInfo& i) { FilterToneCurve8(i, grey, up); }), (std::vector<int>{10, 94, 95, 210}));
    // Zero stays zero, so empty areas are not filled; the other values here become 7.
    EXPECT_EQ(run8([&](const CFilterInfo& i) { FilterHomogenize8(i, grey, 7); }), (std::vector<int>{0, 7, 7, 7}));
}

} // namespace
} // namespace reru
