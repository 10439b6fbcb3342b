/*
 * Draws a tiled 32-bit image, whole or by a source rectangle, onto a small flat picture and probes
 * single pixels to confirm placement, clipping and the return value. White backgrounds make
 * untouched pixels easy to tell from drawn ones.
 */
#include "image/DrawTileToImage.h"

#include <gtest/gtest.h>

namespace reru {
namespace {

TEST(DrawTile32ToImage, CompositesTheTiledImageAtItsPlaceAndClips)
{
    CImageTile32 tile;
    ASSERT_TRUE(tile.Resize(200, 150));
    tile.SetPixel(0, 0, 0xFFFF0000);
    tile.SetPixel(199, 149, 0x80000000);
    tile.SetPixel(150, 20, 0xFF00FF00);

    struct TCase {
        int x, y;
        int px, py; // where tile pixel (0, 0) lands
    } cases[] = {{0, 0, 0, 0}, {5, 7, 5, 7}, {-150, -20, -150, -20}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CImage32 image(64, 64);
        image.Fill(0xFFFFFFFF);
        TDrawMode m;
        m.mode = 39;
        ASSERT_TRUE(DrawTile32ToImage(m, image, c.x, c.y, tile));
        // With the negative offset tile pixel (0, 0) falls off the picture, so there is nothing to
        // read.
        if (c.px >= 0) {
            EXPECT_EQ(image.GetPixel(c.px, c.py), 0xFFFF0000u);
        }
        // Tile pixel (150, 20) moves to 150 - 150 = 0 and 20 - 20 = 0, the picture's corner.
        if (c.x == -150) {
            EXPECT_EQ(image.GetPixel(0, 0), 0xFF00FF00u);
        }
        // Transparent pixels of the tile leave the picture as it was.
        EXPECT_EQ(image.GetPixel(40, 40), 0xFFFFFFFFu);
    }
    CImage32 image(64, 64);
    TDrawMode m;
    m.mode = 39;
    // Offsets that just miss: 64 equals the picture's width, and -150 puts the tile's last row,
    // 149, at y -1.
    EXPECT_FALSE(DrawTile32ToImage(m, image, 64, 0, tile));
    EXPECT_FALSE(DrawTile32ToImage(m, image, 0, -150, tile));
}

TEST(DrawTile32ToImageRect, TakesOnlyTheSourceRectangle)
{
    CImageTile32 tile;
    ASSERT_TRUE(tile.Resize(64, 64));
    tile.FillRect(0, 0, 64, 64, 0xFF0000FF);
    CImage32 image(32, 32);
    image.Fill(0xFFFFFFFF);
    TDrawMode m;
    m.mode = 39;
    ASSERT_TRUE(DrawTile32ToImageRect(m, image, 4, 4, tile, 10, 10, 8, 6));
    // The 8 x 6 rectangle covers columns 4 to 11 and rows 4 to 9, so the probes sit on its corners
    // and one pixel beyond them.
    EXPECT_EQ(image.GetPixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(11, 9), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(12, 9), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(11, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(3, 4), 0xFFFFFFFFu);
}

} // namespace
} // namespace reru
