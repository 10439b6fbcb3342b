/*
 * Checks two antialiased writes into tiled images: FillSpanAA, which fills part of a row between
 * fractional ends, and MixPixel, which mixes a value into one pixel. The 8- and 32-bit images
 * weight the end pixels by how much of them is covered, while the 1-bit image sets whole pixels.
 * The 32-bit result is compared with the plain image's line drawing, so both must round alike.
 * Refused or pointless writes must leave no tiles behind.
 */
#include "image/ImageTile.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace reru {
namespace {

TEST(ImageTileFillSpanAA, EndPixelsGetTheirCoveredPart)
{
    struct Case {
        double x0, x1;
        std::vector<int> expected; // pixels 0 .. 9
    };
    // Value 255 at opacity 255 onto 0: the pixel equals its strength.
    const Case cases[] = {
        {2.25, 5.5, {0, 0, 192, 255, 255, 127, 0, 0, 0, 0}},
        {5.5, 2.25, {0, 0, 192, 255, 255, 127, 0, 0, 0, 0}}, // ends in either order
        {1.25, 1.75, {0, 127, 0, 0, 0, 0, 0, 0, 0, 0}},      // inside one pixel
        {3, 6, {0, 0, 0, 255, 255, 255, 0, 0, 0, 0}},        // whole ends
        {-5, 1.5, {255, 127, 0, 0, 0, 0, 0, 0, 0, 0}},
        {8.5, 40, {0, 0, 0, 0, 0, 0, 0, 0, 128, 255}},
        {-1e300, 1e300, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        {-3, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {10, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CImageTile8 img;
        img.Resize(10, 3);
        // A valid row returns true even when the span misses the image, as with -3 .. -1 and 10 ..
        // 12.
        EXPECT_TRUE(img.FillSpanAA(c.x0, c.x1, 1, 255, 255)) << c.x0 << " " << c.x1;
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(img.GetPixel(x, 1), c.expected[size_t(x)]) << c.x0 << " " << c.x1 << " at " << x;
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(img.GetPixel(x, 0) | img.GetPixel(x, 2), 0);
    }

    // 8 bits mix the value by the strength; at half opacity the inner
    // pixels get half of it.
    CImageTile8 grey;
    grey.Resize(10, 1);
    grey.Fill(100);
    EXPECT_TRUE(grey.FillSpanAA(2.25, 5.5, 0, 200, 128));
    // Pixel 3 is fully covered, so only the opacity counts: (12700 + 25600) / 255 = 150.
    EXPECT_EQ(grey.GetPixel(3, 0), (127 * 100 + 128 * 200) / 255);
    EXPECT_EQ(grey.GetPixel(6, 0), 100);
}

TEST(ImageTileFillSpanAA, ThirtyTwoBitsMatchThePlainImage)
{
    for (uint32_t base : {0u, 0xFF203040u, 0x80A0B0C0u})
        for (const auto& [x0, x1] : {std::pair{2.25, 200.5}, {126.75, 129.125}, {5.5, 5.75}, {-4.0, 300.0}}) {
            CImage32 plain(260, 2);
            plain.Fill(base);
            CImageTile32 tiled;
            tiled.Resize(260, 2);
            tiled.Fill(base);
            // The plain image takes the row before the ends, the tiled one after them.
            ASSERT_TRUE(plain.DrawHLineAA(1, x0, x1, 0xE0106080, 170));
            ASSERT_TRUE(tiled.FillSpanAA(x0, x1, 1, 0xE0106080, 170));
            for (int x = 0; x < 260; ++x)
                ASSERT_EQ(tiled.GetPixel(x, 1), plain.GetPixel(x, 1)) << std::hex << base << " " << x0 << " at " << x;
        }
}

TEST(ImageTileFillSpanAA, OneBitSetsWholePixelsFromTheStart)
{
    struct Case {
        double x0, x1;
        uint8_t value;
        uint32_t bits; // pixels 0 .. 15 of the row, bit x for pixel x
    };
    // The length in pixels is the whole part of the distance plus one: 7.9 - 3.2 = 4.7 gives 5,
    // and equal ends give 1. Truncating -40.5 to -40 matters: 43 pixels from there end at pixel 2,
    // while a start at -41 would end at pixel 1.
    const Case cases[] = {
        {7.9, 3.2, 1, 0x00F8},   // 3 .. 7: five pixels from trunc(3.2)
        {2.0, 2.0, 1, 0x0004},
        {12, 100, 1, 0xF000},
        {-40, 1, 1, 0x0003},     // 42 pixels from -40: the part left of the row is dropped
        {-40.5, 2, 1, 0x0007},   // 43 pixels from trunc(-40.5) = -40
        {4, 6, 3, 0x0070},       // bit 0 of the value
    };
    for (const Case& c : cases) {
        CImageTile1 img;
        img.Resize(16, 2);
        img.FillSpanAA(c.x0, c.x1, 1, c.value, 1); // the opacity is not used
        uint32_t bits = 0;
        for (int x = 0; x < 16; ++x)
            bits |= uint32_t(img.GetPixel(x, 1)) << x;
        EXPECT_EQ(bits, c.bits) << c.x0 << " " << c.x1;
    }
}

TEST(ImageTileFillSpanAA, RowsOutsideAndNotANumberAreRefused)
{
    // Every ordered comparison with a NaN is false, so ordering and clipping the ends cannot catch
    // it and it needs a refusal of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    t32.Resize(10, 4);
    t8.Resize(10, 4);
    t1.Resize(10, 4);
    for (int y : {-1, 4, 1 << 30}) {
        EXPECT_FALSE(t32.FillSpanAA(1, 5, y, 0xFFFFFFFF, 255)) << y;
        EXPECT_FALSE(t8.FillSpanAA(1, 5, y, 255, 255)) << y;
        EXPECT_FALSE(t1.FillSpanAA(1, 5, y, 1, 255)) << y;
    }
    EXPECT_FALSE(t32.FillSpanAA(nan, 5, 1, 0xFFFFFFFF, 255));
    EXPECT_FALSE(t8.FillSpanAA(1, nan, 1, 255, 255));
    EXPECT_FALSE(t1.FillSpanAA(nan, nan, 1, 1, 255));
    // The refused calls must not have created or filled a tile before noticing the bad input.
    EXPECT_FALSE(t32.AnyTile());
    EXPECT_FALSE(t8.AnyTile());
    EXPECT_FALSE(t1.AnyTile());
}

TEST(ImageTileMixPixel, MixesAndCreatesTilesOnlyForAChange)
{
    struct Case8 {
        uint8_t fill, value, opacity;
        int expected;
        bool tile;
    };
    // The tile column depends on the value and the opacity, not on the rounded result: in the case
    // with opacity 1 the pixel stays at 100, yet the tile gets pixels because 200 differs from the
    // fill.
    const Case8 cases8[] = {
        {0, 0, 255, 0, false},      // already the value
        {50, 50, 128, 50, false},
        {0, 9, 0, 0, false},        // opacity 0 changes nothing
        {0, 255, 128, 128, true},
        {100, 200, 255, 200, true},
        {100, 200, 1, 100, true},   // (200 + 254 x 100) / 255, truncated
        {100, 200, 77, 130, true},  // (77 x 200 + 178 x 100) / 255 = 130.2
    };
    for (const Case8& c : cases8) {
        CImageTile8 img;
        img.Resize(300, 200);
        img.Fill(c.fill);
        // Pixel (130, 5) lies in tile (1, 0), and its neighbour at 131 must keep the fill when
        // that tile gets pixels.
        img.MixPixel(130, 5, c.value, c.opacity);
        EXPECT_EQ(img.GetPixel(130, 5), c.expected) << int(c.fill) << " " << int(c.value) << " " << int(c.opacity);
        EXPECT_EQ(img.HasTileImage(1, 0), c.tile) << int(c.fill) << " " << int(c.value) << " " << int(c.opacity);
        EXPECT_EQ(img.GetPixel(131, 5), c.fill);
    }

    struct Case1 {
        uint8_t fill, value, opacity;
        int expected;
        bool tile;
    };
    // A 1-bit pixel cannot hold a mixture, so an opacity of 128 or more takes bit 0 of the value
    // and a lower one does nothing. The value 2 has bit 0 clear and therefore clears the pixel.
    const Case1 cases1[] = {
        {1, 1, 255, 1, false},
        {0, 0, 200, 0, false},
        {0, 1, 127, 0, false}, // below half: unchanged
        {0, 1, 128, 1, true},
        {0, 3, 255, 1, true},  // bit 0 of the value
        {1, 2, 255, 0, true},
    };
    for (const Case1& c : cases1) {
        CImageTile1 img;
        img.Resize(300, 200);
        img.Fill(c.fill);
        img.MixPixel(130, 5, c.value, c.opacity);
        EXPECT_EQ(img.GetPixel(130, 5), c.expected) << int(c.fill) << " " << int(c.value) << " " << int(c.opacity);
        EXPECT_EQ(img.HasTileImage(1, 0), c.tile) << int(c.fill) << " " << int(c.value) << " " << int(c.opacity);
        EXPECT_EQ(img.GetPixel(131, 5), c.fill);
    }

    // Outside the image nothing happens, negative coordinates included.
    CImageTile8 img;
    img.Resize(10, 10);
    // Column 10 and row 10 would still fit into the 128 x 128 tile, so the image size has to be
    // the limit.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {10, 0}, {0, 10}, {std::numeric_limits<int>::min(), 3}})
        img.MixPixel(x, y, 255, 255);
    EXPECT_FALSE(img.AnyTile());
}

} // namespace
} // namespace reru
