/*
 * Checks the list of overlay pictures that are drawn over the canvas. It has eight slots, and each
 * entry owns a tiled copy of its picture, reduced levels of it and a canvas position. Draw paints
 * the entries in slot order into a target image, after adding the target's offset to their
 * positions. A target that begins at canvas row 128 therefore passes -128.
 */
#include "document/MangaEngineOverlay.h"

#include <gtest/gtest.h>

#include "image/SpanKernels32.h"

using namespace reru;

namespace {

// Makes an opaque picture whose colour depends on the position: with seed 1, pixel (2, 1) is 14 +
// 13 + 1 = 28, or 0xFF00001C. One pixel of misplacement changes the value by 7 or 13 and so shows
// up.
CImage32 Picture(int w, int h, uint32_t seed)
{
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, 0xFF000000u | ((uint32_t(x) * 7u + uint32_t(y) * 13u + seed) & 0xFFFFFFu));
    return image;
}

TEST(OverlayImages, EightSlotsFromSlotZero)
{
    CMangaEngineOverlay list(nullptr);
    list.Clear(); // empty: nothing happens
    EXPECT_EQ(list.Count(), 0);
    COverlayImage* added[8] = {};
    for (int i = 0; i < 8; ++i) {
        added[i] = list.Add();
        ASSERT_NE(added[i], nullptr);
        EXPECT_EQ(list.Count(), i + 1);
    }
    // A full list refuses both ways of adding and keeps its entries; the pointers handed out
    // earlier still match their slots.
    EXPECT_EQ(list.Add(), nullptr);
    EXPECT_EQ(list.AddImage(Picture(4, 4, 1)), nullptr);
    EXPECT_EQ(list.Count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.Get(i), added[i]);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(8), nullptr);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_NE(list.Add(), nullptr);
}

TEST(OverlayImages, PictureIsCopiedWithItsReducedLevels)
{
    CMangaEngineOverlay list(nullptr);
    const CImage32 picture = Picture(300, 140, 5);
    COverlayImage* overlay = list.AddImage(picture);
    ASSERT_NE(overlay, nullptr);
    overlay->SetPosition(-20, 35);
    EXPECT_EQ(overlay->GetX(), -20);
    EXPECT_EQ(overlay->GetY(), 35);
    const CImageTile32& tiles = overlay->GetTiles();
    ASSERT_EQ(tiles.Width(), 300);
    ASSERT_EQ(tiles.Height(), 140);
    for (int y = 0; y < 140; y += 7)
        for (int x = 0; x < 300; x += 3)
            ASSERT_EQ(tiles.GetPixel(x, y), picture.GetPixel(x, y)) << x << "," << y;
    const CImageTile32* level1 = overlay->GetMipmap().Level(1);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->Width(), 150);
    // Pixel (70, 40) of level 1 stands for the 2 by 2 block that starts at (140, 80) of the full
    // picture.
    EXPECT_EQ(level1->GetPixel(70, 40), tiles.GetAverage2x2(140, 80));

    // A new picture replaces the old one and its levels.
    overlay->SetImage(Picture(10, 6, 9));
    EXPECT_EQ(overlay->GetTiles().Width(), 10);
    EXPECT_EQ(overlay->GetMipmap().Level(1)->Width(), 6);
}

// The strip of rows 128 .. 255 of a 400-pixel-wide canvas on white.
CImage32 WhiteStrip()
{
    CImage32 strip(400, 128);
    strip.Fill(0xFFFFFFFF);
    return strip;
}

TEST(OverlayImages, DrawnAtTheirCanvasPositionsInSlotOrder)
{
    CMangaEngineOverlay list(nullptr);
    const CImage32 a = Picture(300, 60, 1);
    CImage32 b(50, 50);
    b.Fill(0x80FF0000); // half-transparent red over the first picture
    list.AddImage(a)->SetPosition(-100, 100);
    list.AddImage(b)->SetPosition(150, 140);
    list.AddImage(Picture(300, 60, 3))->SetPosition(-500, 128); // left of the canvas: never seen

    CImage32 strip = WhiteStrip();
    list.Draw(strip, 0, -128, -1);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 400; ++x) {
            const int cy = y + 128; // canvas row
            uint32_t expected = 0xFFFFFFFF;
            // The first picture covers canvas columns -100 to 199 and rows 100 to 159, so strip
            // pixel (0, 0), canvas (0, 128), shows its pixel (100, 28).
            if (x < 200 && cy < 160)
                expected = a.GetPixel(x + 100, cy - 100);
            // The second picture lies in a later slot and is blended over whatever is there, the
            // first picture down to row 159 and white below. It has one colour, so its first pixel
            // serves for all, and the blend changes expected in place.
            if (x >= 150 && x < 200 && cy >= 140 && cy < 190)
                BltLine32([] {
                    TDrawMode m;
                    m.mode = 39;
                    return m;
                }(), &b.Pixels()[0], 0, &expected, 0, 1);
            ASSERT_EQ(strip.GetPixel(x, y), expected) << x << "," << y;
        }

    // The strip's offsets also move the pictures sideways (a tile of the
    // cache at column 1).
    CImage32 tile(128, 128);
    tile.Fill(0);
    list.Draw(tile, -128, -128, 3);
    // Tile pixel (0, 0) is canvas (128, 128), which is (228, 28) in the first picture. Column 71
    // shows that picture's last column, 299, and column 72 lies past it. The second picture starts
    // only at tile row 12.
    EXPECT_EQ(tile.GetPixel(0, 0), a.GetPixel(228, 28));
    EXPECT_EQ(tile.GetPixel(71, 5), a.GetPixel(299, 33));
    EXPECT_EQ(tile.GetPixel(72, 0), 0u);
}

TEST(OverlayImages, FarPositionsDrawNothing)
{
    CMangaEngineOverlay list(nullptr);
    // Moved by the offset, the first would wrap round to x = -12 in 32 bits.
    list.AddImage(Picture(300, 60, 1))->SetPosition(INT32_MAX - 10, 0);
    list.AddImage(Picture(300, 60, 1))->SetPosition(-500, 0);
    CImage32 strip = WhiteStrip();
    list.Draw(strip, 0, 0, -1);
    // 2147483637 + 2147483647 is 2^32 - 12, hence the -12. A picture 300 wide at that place would
    // cover strip columns 0 to 287.
    list.Draw(strip, INT32_MAX, 0, -1);
    uint32_t uniform = 0;
    EXPECT_TRUE(strip.IsUniform(uniform));
    EXPECT_EQ(uniform, 0xFFFFFFFFu);
}

} // namespace
