#include "image/Histogram.h"

#include <gtest/gtest.h>

#include "image/Image32.h"

namespace reru {
namespace {

TEST(Histogram, CountsVisiblePixelsOfTiledImages)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(200, 3));
    uint32_t all[256] = {};
    HistogramRGB(all, img);
    for (uint32_t c : all)
        ASSERT_EQ(c, 0u) << "a transparent image counts nothing";

    img.FillTile(1, 0, 0xFF102030); // 72 x 3 visible pixels read from a fill
    img.SetPixel(0, 0, 0x80FF0010);
    img.SetPixel(1, 0, 0x00FFFFFF); // invisible
    all[0x10] = 5;                  // counting adds to what is there
    HistogramRGB(all, img);
    EXPECT_EQ(all[0x10], 5u + 216u + 1u);
    EXPECT_EQ(all[0x20], 216u);
    EXPECT_EQ(all[0x30], 216u);
    EXPECT_EQ(all[0xFF], 1u);
    EXPECT_EQ(all[0x00], 1u);

    uint32_t r[256] = {}, g[256] = {}, b[256] = {};
    HistogramRGBSeparate(r, g, b, img);
    EXPECT_EQ(r[0x10], 216u);
    EXPECT_EQ(g[0x20], 216u);
    EXPECT_EQ(b[0x30], 216u);
    EXPECT_EQ(r[0xFF], 1u);
    EXPECT_EQ(b[0x10], 1u);
    EXPECT_EQ(g[0x00], 1u);
    EXPECT_EQ(r[0x00], 0u);

    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(130, 2));
    grey.SetPixel(129, 1, 7);
    uint32_t h[256] = {};
    Histogram8(h, grey);
    EXPECT_EQ(h[0], 259u) << "zeros count too";
    EXPECT_EQ(h[7], 1u);

    CImageTile8 empty;
    Histogram8(h, empty);
    EXPECT_EQ(h[0], 259u);
}

TEST(Histogram, DrawHistogramBarsAndGreyedRange)
{
    uint32_t counts[256] = {};
    counts[0] = 10;
    counts[128] = 5;
    CImage32 img(256, 10);
    DrawHistogram(counts, img, 1.0, 0xFF000000, 0, 200);
    // The highest bin reaches the top row.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(img.GetPixel(0, y), 0xFF000000u) << y;
    // Half the count gives h = 5, drawn from the bottom row up to row H - h - 1.
    EXPECT_EQ(img.GetPixel(128, 3), 0xFFFFFFFFu);
    EXPECT_EQ(img.GetPixel(128, 4), 0xFF000000u);
    // An empty bin of a non-empty histogram still draws the bottom row.
    EXPECT_EQ(img.GetPixel(1, 9), 0xFF000000u);
    EXPECT_EQ(img.GetPixel(1, 8), 0xFFFFFFFFu);
    // Bins above the high limit are greyed over the whole column.
    const uint32_t grey = img.GetPixel(201, 0);
    EXPECT_NE(grey, 0xFFFFFFFFu);
    EXPECT_EQ(grey, img.GetPixel(201, 8));
    EXPECT_EQ(img.GetPixel(200, 0), 0xFFFFFFFFu);

    // An all-zero histogram draws only the background and the greyed columns.
    uint32_t none[256] = {};
    CImage32 empty(64, 4);
    DrawHistogram(none, empty, 1.0, 0xFF000000, 8, 255);
    EXPECT_EQ(empty.GetPixel(1, 3), grey) << "bin 4 lies below the low limit";
    EXPECT_EQ(empty.GetPixel(2, 3), 0xFFFFFFFFu);

    // Wild scales stay inside the image.
    DrawHistogram(counts, img, 1e300, 0xFF000000, 0, 255);
    EXPECT_EQ(img.GetPixel(1, 0), 0xFFFFFFFFu);
    DrawHistogram(counts, img, -3.0, 0xFF000000, 0, 255);
}

TEST(Histogram, DrawHistogramRGBAddsOverlappingBars)
{
    uint32_t r[256] = {}, g[256] = {}, b[256] = {};
    r[0] = 4;
    g[0] = 4;
    b[0] = 2;
    CImage32 img(256, 4);
    DrawHistogramRGB(r, g, b, img, 1.0, 0, 255);
    const uint32_t top = img.GetPixel(0, 0), low = img.GetPixel(0, 3);
    EXPECT_EQ(top & 0xFF, 0x40u) << "blue only reaches half way";
    EXPECT_GT((top >> 16) & 0xFF, 0x40u);
    EXPECT_EQ((top >> 16) & 0xFF, (top >> 8) & 0xFF) << "red and green mix to yellow";
    EXPECT_GT(low & 0xFF, 0x40u);
    EXPECT_EQ(img.GetPixel(1, 3), 0xFF404040u);
}

} // namespace
} // namespace reru
