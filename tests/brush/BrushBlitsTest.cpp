// The rectangle blits between plain and tiled images that the image-tip, smudge and mix brushes
// use: each must land where the brush puts its tip and clip like the rest of the family.

#include <gtest/gtest.h>

#include "image/BltRect.h"
#include "image/TileRectCopy.h"

namespace {

// The hole at (1, 0) of the 3 x 2 tip shows in each blit that uncovered tip pixels leave the layer
// alone, at 32, 8, 1 and 64 bits.
TEST(BrushBlits, TipsOntoTiledLayersOfEveryDepth)
{
    reru::CImage8 shape(3, 2);
    shape.Fill(255);
    shape.SetPixel(1, 0, 0);

    reru::CImageTile32 layer32;
    layer32.Resize(200, 200);
    reru::TDrawMode m32;
    m32.mode = 39;
    m32.color = 0xFF112233;
    // Columns 127 to 129 are written, so the hole lands on 128, the first column of the next tile.
    EXPECT_TRUE(reru::BltRect(m32, layer32, 127, 5, shape, 0, 0, 3, 2)); // across a tile edge
    EXPECT_EQ(layer32.GetPixel(127, 5), 0xFF112233u);
    EXPECT_EQ(layer32.GetPixel(128, 5), 0u);
    EXPECT_EQ(layer32.GetPixel(129, 6), 0xFF112233u);

    reru::CImageTile8 layer8;
    layer8.Resize(50, 50);
    reru::TDrawMode8 m8;
    m8.mode = 25;
    m8.value = 90;
    // Tip column 0 falls off the layer, so the hole lands at x = 0 and tip column 2 at x = 1.
    // Clipping has to advance the source along with the destination.
    EXPECT_TRUE(reru::BltRect(m8, layer8, -1, 0, shape, 0, 0, 3, 2)); // clipped on the left
    EXPECT_EQ(layer8.GetPixel(0, 0), 0);
    EXPECT_EQ(layer8.GetPixel(1, 0), 90);

    reru::CImageTile1 layer1;
    layer1.Resize(50, 50);
    reru::TDrawMode1 m1;
    m1.mode = 2;
    EXPECT_TRUE(reru::BltRect(m1, layer1, 10, 10, shape, 0, 0, 3, 2));
    EXPECT_EQ(layer1.GetPixel(10, 10), 1);
    EXPECT_EQ(layer1.GetPixel(11, 10), 0);
    reru::CImage32 colour(2, 1);
    colour.SetPixel(0, 0, 0xFF101010); // dark: sets
    colour.SetPixel(1, 0, 0xFFF0F0F0); // light: clears
    // Set beforehand, so that the light pixel has a bit to clear.
    layer1.SetPixel(21, 10, 1);
    m1.mode = 6;
    EXPECT_TRUE(reru::BltRect(m1, layer1, 20, 10, colour, 0, 0, 2, 1));
    EXPECT_EQ(layer1.GetPixel(20, 10), 1);
    EXPECT_EQ(layer1.GetPixel(21, 10), 0);

    reru::CImageTile64 paint;
    paint.Resize(50, 50);
    reru::TDrawMode64 m64;
    m64.mode = 39;
    m64.color = 0xFF00FF0000000000ull;
    EXPECT_TRUE(reru::BltRect(m64, paint, 4, 4, shape, 0, 0, 3, 2));
    EXPECT_EQ(paint.GetPixel(4, 4), 0xFFFEFF0000000000ull); // 255 x 65535 brought to 16 bits: 65534
    EXPECT_EQ(paint.GetPixel(5, 4), 0u);
    m64.opacity = 32768;
    EXPECT_TRUE(reru::BltRect(m64, paint, 10, 4, colour, 0, 0, 2, 1));
    // The opaque source alpha of 255 is scaled by the opacity: 255 * 32768 >> 8 = 32640.
    EXPECT_EQ(paint.GetPixel(10, 4) >> 48, uint64_t(255 * 32768 >> 8));
}

TEST(BrushBlits, SelectionMasksCutPlainTips)
{
    reru::CImageTile8 mask;
    mask.Resize(300, 20);
    mask.FillRect(0, 0, 300, 10, 200); // rows 10 and below have no tiles with content
    reru::CImage8 tip(4, 14);
    tip.Fill(250);
    reru::TDrawMode8 m;
    m.mode = 5;
    // The mask is read from (100, 2), so tip row r takes mask row r + 2 and tip row 8 is the first
    // to meet the empty rows.
    EXPECT_TRUE(reru::BltRect(m, tip, 0, 0, mask, 100, 2, 4, 14));
    // This mode subtracts what the mask leaves out, 255 - 200 = 55, giving 195. Multiplying 250 by
    // 200 / 255 would give 196.
    EXPECT_EQ(tip.GetPixel(0, 0), 250 - 55);
    EXPECT_EQ(tip.GetPixel(0, 8), 0); // mask row 10: nothing selected
    reru::CImage32 colourTip(4, 14);
    colourTip.Fill(0xFF336699);
    reru::TDrawMode m32;
    m32.mode = 31;
    EXPECT_TRUE(reru::BltRect(m32, colourTip, 0, 0, mask, 100, 2, 4, 14));
    // Only alpha is cut, from 255 to the mask's 200 (0xC8); the colour bytes stay.
    EXPECT_EQ(colourTip.GetPixel(0, 0), 0xC8336699u);
    EXPECT_EQ(colourTip.GetPixel(0, 8), 0u);
}

TEST(BrushBlits, WorkBufferCopies)
{
    reru::CImageTile8 layer;
    layer.Resize(300, 300);
    layer.SetPixel(130, 131, 7);
    layer.SetPixel(5, 5, 9);
    reru::CImageTile16 values;
    values.Resize(300, 300);
    // A background of 1 tells a copied zero from a pixel the blit never touched.
    values.Fill(1);
    EXPECT_TRUE(reru::BltTile8To16(values, layer, 100, 100, 50, 50));
    EXPECT_EQ(values.GetPixel(130, 131), 7 << 8);
    EXPECT_EQ(values.GetPixel(120, 120), 0);  // copied rows without tiles too
    EXPECT_EQ(values.GetPixel(5, 5), 1);      // outside the rectangle
    EXPECT_EQ(reru::GetPixelTile16(values, 130, 131), 7 << 8);
    // Column 400 lies beyond the width of 300, so the answer is 0 and not the fill value.
    EXPECT_EQ(reru::GetPixelTile16(values, 400, 0), 0);

    reru::CImageTile16 copy16;
    copy16.Resize(300, 300);
    EXPECT_TRUE(reru::CopyTileRect16(copy16, values, 128, 128, 10, 10));
    EXPECT_EQ(copy16.GetPixel(130, 131), 7 << 8);
    EXPECT_EQ(copy16.GetPixel(127, 131), 0);

    reru::CImageTile64 a, b;
    a.Resize(300, 300);
    b.Resize(300, 300);
    a.Fill(0x0001000200030004ull);
    // The rectangle would reach 350, so only columns and rows 250 to 299 are copied.
    EXPECT_TRUE(reru::CopyTileRect64(b, a, 250, 250, 100, 100)); // clipped at the edges
    EXPECT_EQ(b.GetPixel(299, 299), 0x0001000200030004ull);
    EXPECT_EQ(reru::GetPixelTile64(b, 249, 299), 0u);
    // A rectangle starting at x = 400 shares no pixel with the images, which is reported as false.
    EXPECT_FALSE(reru::CopyTileRect64(b, a, 400, 0, 10, 10));
}

} // namespace
