// Hue/saturation/value, colour balance, chromatic aberration and channel
// operation: their pixel rules by case, and the tile engines against a plain
// pixel-by-pixel reference on random layers with a selection.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "FilterTestImages.h"
#include "ThreadModes.h"
#include "filters/engine/ChannelShift.h"
#include "filters/engine/ColourBalance.h"
#include "filters/engine/HsvFilter.h"
#include "image/BlendModes.h"

namespace reru {
namespace {

// Packs a pixel with alpha in the top byte, then red, green and blue. Alpha comes last in the
// arguments because most pixels here are opaque.
uint32_t Rgb(int r, int g, int b, int a = 255) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Mixes each channel by m out of 255 and rounds down: fresh 0 over old 255 at m = 100 gives 255 x
// 155 / 255 = 155. Unless alphaToo is set, the top byte is the old alpha.
uint32_t Mix(uint32_t fresh, uint32_t old, uint32_t m, bool alphaToo)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t f = (fresh >> shift) & 0xFF, o = (old >> shift) & 0xFF;
        out |= (shift == 24 && !alphaToo ? o : (f * m + o * (255 - m)) / 255) << shift;
    }
    return out;
}

// What a per-pixel colour filter gives, pixel by pixel: pixels inside the
// tiles of the record's range that are not transparent take the mapped
// colour, mixed by the selection value.
void ReferenceColour(const CFilterInfo& info, CImageTile32& img, const std::function<uint32_t(uint32_t)>& map)
{
    const NRECT range = FilterTileRange(info.rect);
    // The range counts tiles and may reach past the layer, so it is turned into pixels and cut to
    // the layer on all four sides. Pixels outside info.rect but within its tiles are still
    // changed.
    for (int y = std::max(range.y * 128, 0); y < std::min((range.y + range.height) * 128, img.Height()); ++y)
        for (int x = std::max(range.x * 128, 0); x < std::min((range.x + range.width) * 128, img.Width()); ++x) {
            const uint32_t old = img.GetPixel(x, y);
            const uint32_t m = info.MaskAt(x, y);
            if (m == 0 || (old >> 24) == 0)
                continue;
            img.SetPixel(x, y, Mix(map(old), old, m, false));
        }
}

// The info is set up with a pointer to the mask beside it, so MakeCase fills the object in place
// and the two live equally long.
struct TRandomCase {
    CImageTile32 layer;
    CImageTile8 mask;
    CFilterInfo info;
};

// A 300 x 290 layer offset on the canvas under a soft selection, or the
// whole layer without one.
void MakeCase(TRandomCase& c, bool selected, uint32_t seed)
{
    test::MakeRandomLayer(c.layer, 300, 290, seed);
    // The mask has to cover the layer where it lies on the canvas: 37 + 300 = 337 of 420 columns
    // and 21 + 290 = 311 of 400 rows. The other seed keeps the selection from following the
    // layer's pattern.
    test::MakeRandomMask(c.mask, 420, 400, seed + 1);
    c.info.Setup32(c.layer, selected ? 37 : 0, selected ? 21 : 0, selected ? &c.mask : nullptr, nullptr);
}

// Runs the engine threaded and serially and compares both with the reference.
void ExpectMatchesReference(const std::function<void(const CFilterInfo&, CImageTile32&)>& engine,
                            const std::function<uint32_t(uint32_t)>& map)
{
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selected" : "whole layer");
        TRandomCase c;
        MakeCase(c, selected, 11);
        CImageTile32 expected, serial;
        // Both copies are taken before the engine runs, since it changes c.layer in place.
        expected.Copy(c.layer);
        serial.Copy(c.layer);
        ReferenceColour(c.info, expected, map);
        {
            // The blocks end one thread mode before the next begins, so each run of the engine has
            // just its own.
            test::MultiThreadScope threads(true);
            engine(c.info, c.layer);
        }
        {
            test::MultiThreadScope threads(false);
            engine(c.info, serial);
        }
        EXPECT_EQ(test::FirstDifference(c.layer, expected), "");
        EXPECT_EQ(test::FirstDifference(c.layer, serial), "");
    }
}

TEST(HsvFilter, PixelCases)
{
    // Hue is in degrees; saturation and value are factors, with 1 for no change. Whole-number
    // steps make even neutral settings inexact: green 100 returns as 99. When the value hits its
    // cap the other channels scale with it, so (200, 100, 50) at factor 2 ends with blue 50 x 255
    // / 200 = 63 and not 100.
    const struct {
        uint32_t in;
        double hue, saturation, value;
        uint32_t out;
    } cases[] = {
        {Rgb(255, 0, 0), 120, 1.0, 1.0, Rgb(0, 255, 0)},
        {Rgb(200, 100, 50), 0, 1.0, 1.0, Rgb(200, 99, 50)},
        {Rgb(200, 100, 50), 0, 1.0, 2.0, Rgb(255, 126, 63)},
        {Rgb(200, 100, 50), 0, 0.5, 1.0, Rgb(200, 149, 125)},
        // Saturation 600 doubled caps at 1000: the smallest channel falls to 0.
        {Rgb(250, 175, 100), 0, 2.0, 1.0, Rgb(250, 125, 0)},
        // Greys stay grey whatever the hue and saturation; only the value scales.
        {Rgb(90, 90, 90, 128), 200, 2.0, 1.5, Rgb(135, 135, 135, 128)},
        // 360 degrees and -240 degrees are a turn and a third of one back.
        {Rgb(255, 0, 0), 360, 1.0, 1.0, Rgb(255, 0, 0)},
        {Rgb(255, 0, 0), -240, 1.0, 1.0, Rgb(0, 255, 0)},
        // Factors that are not numbers, or below 0, give 0.
        {Rgb(200, 100, 50), std::numeric_limits<double>::quiet_NaN(), 1.0, std::numeric_limits<double>::quiet_NaN(),
         Rgb(0, 0, 0)},
        {Rgb(200, 100, 50), 0, -3.0, 1.0, Rgb(200, 200, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        CImageTile32 img;
        img.Resize(3, 1);
        // Only the middle pixel is set, leaving an empty neighbour on each side to show that the
        // filter does not fill it in.
        img.SetPixel(1, 0, c.in);
        CFilterInfo info;
        info.Setup32(img, 0, 0, nullptr, nullptr);
        FilterHSV32(info, img, c.hue, c.saturation, c.value);
        EXPECT_EQ(img.GetPixel(1, 0), c.out);
        EXPECT_EQ(img.GetPixel(0, 0), 0u); // transparent stays
    }
}

TEST(HsvFilter, TilesMatchThePixelRuleThreadedAndSerial)
{
    // The filter takes degrees and factors while HSVPixel takes whole numbers: tenths of a degree
    // and thousandths, so 77.5, 1.3 and 0.8 become 775, 1300 and 800.
    ExpectMatchesReference([](const CFilterInfo& info, CImageTile32& img) { FilterHSV32(info, img, 77.5, 1.3, 0.8); },
                           [](uint32_t p) { return HSVPixel(p, 775, 1300, 800); });
}

TEST(HsvFilter, MissingTransparentTilesStayMissing)
{
    CImageTile32 img;
    img.Resize(400, 300);
    img.SetPixel(5, 5, Rgb(10, 20, 30));
    // Fills x 256 to 383 and y 128 to 255, so two of the layer's twelve tiles have pixels. The
    // other ten must not gain any, which is why the count below stays at 2.
    img.FillTile(2, 1, Rgb(200, 0, 0));
    CFilterInfo info;
    info.Setup32(img, 0, 0, nullptr, nullptr);
    FilterHSV32(info, img, 120, 1.0, 1.0);
    EXPECT_EQ(test::TilesWithPixels(img), 2);
    EXPECT_EQ(img.GetPixel(300, 200), Rgb(0, 200, 0));
    EXPECT_EQ(img.GetPixel(200, 5), 0u);
}

TEST(ColourBalance, GreyTintedRedKeepsItsLuma)
{
    // The tint's blend: opacity (255 x 128) >> 9 = 63 gives (159, 96, 96).
    uint32_t tinted = Rgb(128, 128, 128);
    const uint32_t red = Rgb(255, 0, 0);
    // Red moves from 128 by 127 x 63 / 255 = 31 to 159, and green and blue drop by about 32 to 96.
    BlendNormal(reinterpret_cast<uint8_t*>(&tinted), reinterpret_cast<const uint8_t*>(&red), 63);
    EXPECT_EQ(tinted, Rgb(159, 96, 96));

    TBalanceParam red255;
    red255.red = 255;
    // The tint alone lowers the luma from 128 to about 115, counting red at its usual 0.3. Adding
    // the lost 13 to every channel turns (159, 96, 96) into (172, 109, 109). The alpha of 40 below
    // shows that transparency plays no part in this.
    EXPECT_EQ(BalancePixel(Rgb(128, 128, 128), red255), Rgb(172, 109, 109));
    EXPECT_EQ(BalancePixel(Rgb(128, 128, 128, 40), red255), Rgb(172, 109, 109, 40));
}

TEST(ColourBalance, PixelCases)
{
    // All six amounts are set, opposites included, so the pixels below that come back unchanged do
    // so for their lightness and not for want of a tint.
    TBalanceParam all;
    all.red = 255;
    all.yellow = 30;
    all.green = 200;
    all.cyan = 90;
    all.blue = 1;
    all.magenta = 255;
    TBalanceParam none;
    TBalanceParam wild;
    wild.blue = 100000; // clamped to 255
    TBalanceParam blue;
    blue.blue = 255;
    // The channels of (2, 0, 1) centre on 1 and those of (255, 253, 254) on 254, so both are at
    // the inner edge of the untinted ends without being grey.
    const struct {
        uint32_t in;
        const TBalanceParam* p;
        uint32_t out;
    } cases[] = {
        // Lightness 0, 1, 254 and 255 are not tinted.
        {Rgb(0, 0, 0), &all, Rgb(0, 0, 0)},
        {Rgb(2, 0, 1), &all, Rgb(2, 0, 1)},
        {Rgb(255, 253, 254), &all, Rgb(255, 253, 254)},
        {Rgb(255, 255, 255), &all, Rgb(255, 255, 255)},
        {Rgb(100, 150, 200), &none, Rgb(100, 150, 200)},
        {Rgb(128, 128, 128), &wild, BalancePixel(Rgb(128, 128, 128), blue)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(BalancePixel(c.in, *c.p), c.out);
    }
}

TEST(ColourBalance, HalfTransparentPixelsTakeTheWholeChangeAndKeepTheirAlpha)
{
    TBalanceParam p;
    p.red = 255;
    CImageTile32 img;
    img.Resize(2, 1);
    img.SetPixel(0, 0, Rgb(128, 128, 128, 128));
    img.SetPixel(1, 0, Rgb(128, 128, 128, 128));
    CImageTile8 mask;
    mask.Resize(2, 1);
    mask.SetPixel(0, 0, 255);
    mask.SetPixel(1, 0, 128);
    CFilterInfo info;
    info.Setup32(img, 0, 0, nullptr, nullptr);
    FilterBalance32(info, img, p);
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(172, 109, 109, 128));

    // The first run changed both pixels, so they are set again; otherwise the masked run would
    // tint an already tinted colour.
    img.SetPixel(0, 0, Rgb(128, 128, 128, 128));
    img.SetPixel(1, 0, Rgb(128, 128, 128, 128));
    info.Setup32(img, 0, 0, &mask, nullptr);
    FilterBalance32(info, img, p);
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(172, 109, 109, 128));
    // Mask 128: (172 x 128 + 128 x 127) / 255 = 150, (109 x 128 + 128 x 127) / 255 = 118.
    EXPECT_EQ(img.GetPixel(1, 0), Rgb(150, 118, 118, 128));
}

TEST(ColourBalance, TilesMatchThePixelRuleThreadedAndSerial)
{
    TBalanceParam p;
    p.cyan = 140;
    p.magenta = 60;
    p.yellow = 255;
    // BalancePixel serves as the reference too, so this checks the walk over the tiles, the mixing
    // by mask and the threads. The colour rule itself is held by the figures in the tests above.
    ExpectMatchesReference([&p](const CFilterInfo& info, CImageTile32& img) { FilterBalance32(info, img, p); },
                           [&p](uint32_t px) { return BalancePixel(px, p); });
}

// An opaque white disc of radius 20 at (60, 40) over transparent black.
void MakeDisc(CImageTile32& img)
{
    img.Resize(300, 140);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x - 60) * (x - 60) + (y - 40) * (y - 40) <= 400)
                img.SetPixel(x, y, 0xFFFFFFFFu);
}

TEST(ChromaticAberration, ADiscGetsCyanAndYellowRims)
{
    CImageTile32 img, source;
    MakeDisc(img);
    // The filter reads pixels to either side of the one it writes, so it needs an unchanged copy
    // of the layer as its source.
    source.Copy(img);
    CFilterInfo info;
    info.Setup32(img, 0, 0, nullptr, nullptr);
    // Red is read 5 pixels to the right and blue 5 to the left. On row 40 the disc spans x 40 to
    // 80, so x = 75 still finds red at 80 while x = 76 reads 81 and turns cyan. On the left, x =
    // 45 finds blue at 40 while x = 44 reads 39 and turns yellow.
    FilterChromaticAberration32(info, img, source, 5, 0);
    EXPECT_EQ(img.GetPixel(60, 40), 0xFFFFFFFFu);
    EXPECT_EQ(img.GetPixel(79, 40), 0xFF00FFFFu); // right edge: red read from outside the disc
    EXPECT_EQ(img.GetPixel(75, 40), 0xFFFFFFFFu);
    EXPECT_EQ(img.GetPixel(74, 40), 0xFFFFFFFFu);
    EXPECT_EQ(img.GetPixel(76, 40), 0xFF00FFFFu);
    EXPECT_EQ(img.GetPixel(41, 40), 0xFFFFFF00u); // left edge loses blue
    EXPECT_EQ(img.GetPixel(44, 40), 0xFFFFFF00u);
    EXPECT_EQ(img.GetPixel(45, 40), 0xFFFFFFFFu);
    // Transparent pixels stay transparent even beside the disc.
    EXPECT_EQ(img.GetPixel(82, 40), 0u);
    EXPECT_EQ(img.GetPixel(37, 40), 0u);
}

TEST(ChromaticAberration, BothChannelsComeFromTheRowsBelowAndTheEdgeReadsZero)
{
    CImageTile32 img, source;
    img.Resize(130, 30);
    // Red rises by 8 a row and blue falls by 8, so either channel tells which row it was read
    // from; the largest step, 29 x 8 = 232, still fits in a byte.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 130; ++x)
            img.SetPixel(x, y, Rgb(y * 8, 100, 255 - y * 8));
    source.Copy(img);
    CImageTile8 mask;
    mask.Resize(200, 60);
    mask.FillRect(0, 0, 200, 60, 255);
    // With the layer offset by (3, 2), canvas (13, 12) is layer pixel (10, 10), and the
    // half-selected one beside it is (11, 10).
    mask.SetPixel(13, 12, 0);
    mask.SetPixel(14, 12, 128);
    CFilterInfo info;
    info.Setup32(img, 3, 2, &mask, nullptr);
    FilterChromaticAberration32(info, img, source, 0, 10);
    EXPECT_EQ(img.GetPixel(50, 5), Rgb(15 * 8, 100, 255 - 15 * 8));
    // Row 25 + 10 = 35 is past the last row, 29. Only red and blue are lost; green and alpha stay
    // with the pixel.
    EXPECT_EQ(img.GetPixel(50, 25), Rgb(0, 100, 0));        // rows below the image read 0
    EXPECT_EQ(img.GetPixel(10, 10), Rgb(10 * 8, 100, 255 - 10 * 8)); // mask 0
    // Mask 128: red (160 x 128 + 80 x 127) / 255 = 120, blue (95 x 128 + 175 x 127) / 255 = 134.
    EXPECT_EQ(img.GetPixel(11, 10), Rgb(120, 100, 134));
}

TEST(ChromaticAberration, TilesMatchThePixelRuleThreadedAndSerial)
{
    for (bool selected : {false, true}) {
        TRandomCase c;
        MakeCase(c, selected, 5);
        CImageTile32 source, expected, serial;
        source.Copy(c.layer);
        expected.Copy(c.layer);
        serial.Copy(c.layer);
        // A negative dx swaps the sides: red now comes from 7 pixels to the left and blue from 7
        // to the right, both 3 rows down.
        const int dx = -7, dy = 3;
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const uint32_t p = source.GetPixel(x, y);
                const uint32_t m = c.info.MaskAt(x, y);
                if ((p >> 24) == 0 || m == 0)
                    continue;
                const uint32_t shifted =
                    (source.GetPixel(x + dx, y + dy) & 0x00FF0000u) | (source.GetPixel(x - dx, y + dy) & 0xFFu);
                // Green and alpha stay with the pixel itself. Everything is read from source, so
                // the order in which expected is written does not matter.
                expected.SetPixel(x, y, Mix((p & 0xFF00FF00u) | shifted, p, m, false));
            }
        {
            test::MultiThreadScope threads(true);
            FilterChromaticAberration32(c.info, c.layer, source, dx, dy);
        }
        {
            test::MultiThreadScope threads(false);
            FilterChromaticAberration32(c.info, serial, source, dx, dy);
        }
        EXPECT_EQ(test::FirstDifference(c.layer, expected), "");
        EXPECT_EQ(test::FirstDifference(c.layer, serial), "");
    }
}

TEST(ChannelOp, SourcesByIndex)
{
    const uint32_t p = Rgb(10, 20, 33, 200);
    // By index: alpha, red, green and blue, then the same four taken from 255, then constant 0 and
    // 255, then the mean of the colours, (10 + 20 + 33) / 3 = 21, and 255 - 21 = 234.
    const uint32_t expected[kChannelSourceCount] = {200, 10, 20, 33, 55, 245, 235, 222, 0, 255, 21, 234};
    for (int i = 0; i < kChannelSourceCount; ++i)
        EXPECT_EQ(ChannelSource(p, i), expected[i]) << i;
}

TEST(ChannelOp, OpaqueAlphaShowsHiddenColourAndSwapsIgnoreTheSelection)
{
    CImageTile32 img;
    img.Resize(200, 10);
    img.SetPixel(0, 0, Rgb(1, 2, 3, 0));
    img.SetPixel(150, 5, Rgb(40, 50, 60, 70));
    CImageTile8 mask;
    mask.Resize(200, 10);
    mask.SetPixel(0, 0, 255);
    CFilterInfo info;
    info.Setup32(img, 0, 0, &mask, nullptr);
    // The selection has only one pixel, in the first tile. The rectangle is widened to the whole
    // layer so that the tile holding (150, 5) is visited as well.
    info.rect = NRECT(0, 0, 200, 10);
    // The four numbers are the sources for alpha, red, green and blue in that order, so 0, 1, 2, 3
    // would leave a pixel as it is.
    FilterChannelOp32(info, img, 0, 3, 2, 1); // red and blue swapped
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(3, 2, 1, 0));
    EXPECT_EQ(img.GetPixel(150, 5), Rgb(60, 50, 40, 70));
    FilterChannelOp32(info, img, 9, 1, 2, 3);
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(3, 2, 1, 255));
    EXPECT_EQ(img.GetPixel(1, 0), Rgb(0, 0, 0, 255)); // a pixel of the visited tile, formerly empty
    // An index outside the table changes nothing.
    FilterChannelOp32(info, img, 0, 12, 2, 3);
    // The table ends at index 11, so 12 and -1 are the nearest values outside it; one bad index is
    // enough to stop the whole call.
    FilterChannelOp32(info, img, -1, 1, 2, 3);
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(3, 2, 1, 255));
}

TEST(ChannelOp, ThreadedEqualsSerial)
{
    TRandomCase c;
    MakeCase(c, true, 9);
    CImageTile32 serial;
    serial.Copy(c.layer);
    {
        test::MultiThreadScope threads(true);
        // Alpha takes the inverted mean, red the inverted blue, green the mean and blue the old
        // alpha. No channel keeps its own value, so the result is right only if all four are read
        // before any is written.
        FilterChannelOp32(c.info, c.layer, 11, 7, 10, 0);
    }
    {
        test::MultiThreadScope threads(false);
        FilterChannelOp32(c.info, serial, 11, 7, 10, 0);
    }
    EXPECT_EQ(test::FirstDifference(c.layer, serial), "");
}

} // namespace
} // namespace reru
