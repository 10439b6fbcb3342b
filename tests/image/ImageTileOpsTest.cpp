/*
 * Checks how tiled images of 1, 8 and 32 bits fill, blit, copy, measure and free their 128 x 128
 * tiles, with the 64-bit one joining for the memory count. A tile is in one of three states:
 * empty, uniform with just a fill value, or holding pixels of its own. Each test sizes its own
 * images, so tests share no state. Many of them check pixel values together with the number of
 * tiles holding pixels, because a picture can read correctly while tiles were created needlessly.
 * Coordinates cluster around multiples of 128 and the image's edges, where clipping and tile
 * selection can go wrong.
 */
#include "image/ImageTile.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/Image1.h"
#include "image/Image32.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

// Walks the whole grid and adds the bool from HasTileImage as 0 or 1. Uniform tiles add 0, so a
// count of 0 does not mean that the image reads as 0: after FillTile(1, 1, 9) on a fresh image the
// count is 0, yet pixel (130, 130) reads 9.
template <class T>
int CountTileImages(const T& img)
{
    int n = 0;
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            n += img.HasTileImage(c, r);
    return n;
}

TEST(ImageTileOps, FillRectCreatesTilesOnlyForContent)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 300));
    EXPECT_TRUE(img.FillRect(0, 0, 300, 10, 0));
    EXPECT_EQ(CountTileImages(img), 0) << "a fill of 0 over empty tiles creates nothing";

    // Columns 0 .. 299 reach tile column 299 / 128 = 2 and rows 0 .. 9 stay in tile row 0, so
    // three of the 4 x 3 tiles get pixels.
    EXPECT_TRUE(img.FillRect(0, 0, 300, 10, 7));
    EXPECT_EQ(CountTileImages(img), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(img.HasTileImage(c, 0)) << c;
    EXPECT_EQ(img.GetPixel(0, 0), 7);
    EXPECT_EQ(img.GetPixel(299, 9), 7);
    EXPECT_EQ(img.GetPixel(300, 9), 0);
    EXPECT_EQ(img.GetPixel(299, 10), 0);

    // A rectangle with nothing inside the image returns false: x = 400 is one past the last
    // column, and a height of 0 covers no row.
    EXPECT_FALSE(img.FillRect(400, 0, 10, 10, 7));
    EXPECT_FALSE(img.FillRect(0, 0, 10, 0, 7));
    // Clipping keeps columns 0 .. 9 of -50 .. 9 and rows 290 .. 299 of 290 .. 389, so (9, 299) is
    // the last painted corner.
    EXPECT_TRUE(img.FillRect(-50, 290, 60, 100, 9)) << "clipped to the image";
    EXPECT_EQ(img.GetPixel(9, 299), 9);
    EXPECT_EQ(img.GetPixel(10, 299), 0);

    // The same rules on the 32- and 1-bit instances, through their own kernels.
    CImageTile32 col;
    ASSERT_TRUE(col.Resize(300, 300));
    TFillInfo32 blend;
    blend.mode = 2;
    blend.opacity = 128;
    blend.color = 0xFFFF0000;
    // Both columns and rows 130 .. 131 lie in tile (1, 1). Over the empty tile, opacity 128 turns
    // the opaque red into alpha 0x80 with the colour unchanged.
    EXPECT_TRUE(col.FillRectEx(blend, 130, 130, 2, 2));
    EXPECT_EQ(CountTileImages(col), 1);
    EXPECT_EQ(col.GetPixel(131, 131), 0x80FF0000u);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 20));
    // The run covers 120 .. 139 and crosses the tile border at 128, so two tiles are created.
    // Neither 120 nor 140 is the whole story: the end inside the second tile must stop within a
    // byte, at pixel 139.
    EXPECT_TRUE(bits.FillRect(120, 3, 20, 1, 1));
    EXPECT_EQ(CountTileImages(bits), 2);
    EXPECT_EQ(bits.GetPixel(119, 3), 0);
    EXPECT_EQ(bits.GetPixel(120, 3), 1);
    EXPECT_EQ(bits.GetPixel(139, 3), 1);
    EXPECT_EQ(bits.GetPixel(140, 3), 0);
}

// The row data is non-zero, so a row wrongly accepted would show up as a created tile. The count
// is taken before the one valid write, at the last row 199.
TEST(ImageTileOps, RowsOutsideTheImageAreNeverWritten)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 200));
    // LineBytes covers whole tiles: 300 columns need three of them, which gives 384 bytes here,
    // more than the 300 that are written.
    std::vector<uint8_t> row(size_t(img.LineBytes()), 0xAB);
    // Rows just above the image truncate into tile row 0, rows below it land in
    // the unused part of the last tile row; both must be refused.
    for (int y = -127; y < 0; ++y)
        EXPECT_FALSE(img.WriteLineFrom(row.data(), 0, y, 300)) << y;
    // Two tile rows reach down to row 255, so rows 200 .. 255 have tile memory but are no part of
    // the image. The check must use the image height and not the grid.
    for (int y = 200; y < 256; ++y)
        EXPECT_FALSE(img.WriteLineFrom(row.data(), 0, y, 300)) << y;
    EXPECT_EQ(CountTileImages(img), 0);
    EXPECT_TRUE(img.WriteLineFrom(row.data(), 0, 199, 300));
    EXPECT_EQ(img.GetPixel(5, 199), 0xAB);
}

TEST(ImageTileOps, HasLineLooksAtTheTilesUnderTheSpan)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 300));
    // Tile (2, 1) covers columns 256 .. 383 and rows 128 .. 255. It has a fill value and no
    // pixels, and still counts as a line with content.
    img.FillTile(2, 1, 3);
    struct TCase {
        int x, y, w;
        bool want;
    };
    // The second and third cases pin the right end: 0 + 256 falls in column 2 and finds the tile,
    // 0 + 255 stays in column 1 and does not. Row 10 lies in tile row 0, which is empty, and rows
    // -1 and 300 are outside the image.
    const TCase cases[] = {
        {0, 130, 400, true},   // whole row
        {0, 130, 256, true},   // the column holding x + w counts
        {0, 130, 255, false},
        {300, 130, 50, true},
        {-100, 130, 50, false},
        {0, 10, 400, false},
        {0, -1, 400, false},
        {0, 300, 400, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(img.HasLine(c.x, c.y, c.w), c.want) << c.x << "," << c.y << "," << c.w;
}

TEST(ImageTileOps, BltCopiesEmptinessButSkipsEmptySourcesUnderBlends)
{
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(300, 300));
    ASSERT_TRUE(dst.Resize(300, 300));
    dst.FillRect(0, 0, 300, 300, 0xFF00FF00);
    // This gives the source pixels in tile (0, 0) alone; its other eight tiles stay empty, which
    // is what the two kinds of blit below treat differently.
    src.SetPixel(10, 10, 0xFFFF0000);

    // A blend mode leaves the destination where the source has no tiles.
    TDrawMode m;
    m.mode = 6;
    EXPECT_TRUE(dst.BltExRect(m, 0, 0, src, 0, 0, 300, 300));
    EXPECT_EQ(dst.GetPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(200, 200), 0xFF00FF00u);

    // Copy mode clears the covered rectangle from an empty source.
    EXPECT_TRUE(dst.Blt(128, 128, src));
    EXPECT_EQ(dst.GetPixel(130, 130), 0u);
    EXPECT_EQ(dst.GetPixel(138, 138), 0xFFFF0000u) << "the painted source pixel lands at its offset";
    EXPECT_EQ(dst.GetPixel(127, 127), 0xFF00FF00u);

    EXPECT_FALSE(dst.Blt(300, 0, src));
    EXPECT_FALSE(dst.Blt(0, 0, dst)) << "an image cannot be its own source";

    // 8- and 1-bit instances blit through their own kernels.
    CImageTile8 a, b;
    ASSERT_TRUE(a.Resize(200, 10));
    ASSERT_TRUE(b.Resize(200, 10));
    a.SetPixel(5, 5, 100);
    b.Fill(50);
    TDrawMode8 add;
    add.mode = 7;
    // Source pixel (5, 5) lands at 150 + 5 = 155 and gives 100 + 50 = 150. Its neighbour adds 0
    // and keeps 50.
    EXPECT_TRUE(b.BltEx(add, 150, 0, a));
    EXPECT_EQ(b.GetPixel(155, 5), 150);
    EXPECT_EQ(b.GetPixel(156, 5), 50);

    CImageTile1 p, q;
    ASSERT_TRUE(p.Resize(200, 10));
    ASSERT_TRUE(q.Resize(200, 10));
    p.SetPixel(0, 0, 1);
    // Column 131 is not a multiple of 8, so the source bits have to shift by three within their
    // bytes. Column 131 onwards is in tile 1, hence the single tile.
    EXPECT_TRUE(q.Blt(131, 2, p));
    EXPECT_EQ(q.GetPixel(131, 2), 1);
    EXPECT_EQ(CountTileImages(q), 1);
}

TEST(ImageTileOps, PixelAddressesCreateTilesOnlyWhenAsked)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 300));
    img.FillTile(1, 1, 9);
    uint8_t fill = 0;
    // Peeking at a uniform tile returns no address and hands back the fill instead, so a caller
    // has to handle null by using that value. No tile is created for it.
    EXPECT_EQ(img.PeekPixelAddress(130, 130, fill), nullptr);
    EXPECT_EQ(fill, 9);
    EXPECT_EQ(CountTileImages(img), 0);

    uint8_t* p = img.PixelAddress(130, 131);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 9) << "a new tile starts as its fill";
    *p = 77;
    EXPECT_EQ(img.GetPixel(130, 131), 77);
    EXPECT_EQ(img.PeekPixelAddress(130, 131, fill), p);
    EXPECT_EQ(p[1], img.GetPixel(131, 131)) << "pixels of a run follow each other";

    // Coordinates left of or above the image do not reach into tile 0.
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{-127, 5}, std::pair{300, 0}, std::pair{0, 300}}) {
        // None of these positions may yield an address: -1 / 128 and -127 / 128 both truncate to
        // 0, and 300 falls in the unused part of tile column 2. The fill is reported as 0 outside,
        // and the count below confirms that no tile was made.
        EXPECT_EQ(img.PixelAddress(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(img.PeekPixelAddress(x, y, fill), nullptr);
        EXPECT_EQ(fill, 0);
        EXPECT_EQ(img.GetTileAtPixel(x, y, fill), nullptr);
    }
    EXPECT_EQ(CountTileImages(img), 1);
    // A tile that now holds pixels still reports the fill value it was made from.
    EXPECT_EQ(img.GetTileAtPixel(131, 140, fill), img.GetTile(1, 1));
    EXPECT_EQ(fill, 9);

    {
        // An 8-bit tile needs 128 x 128 = 16384 bytes, far above the limit of 1024, so creating
        // tile (0, 0) fails. The block ends the guard's life here, which restores the limit before
        // the next image is sized.
        test::CAllocLimitGuard guard(1024);
        EXPECT_EQ(img.PixelAddress(5, 5), nullptr) << "a tile that cannot be had";
    }

    // The 1-bit instance addresses the byte holding the pixel.
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 10));
    uint8_t* b = bits.PixelAddress(133, 2);
    ASSERT_NE(b, nullptr);
    *b = 0x20; // pixel 133 is bit 5 of the byte holding pixels 128 .. 135
    EXPECT_EQ(bits.GetPixel(133, 2), 1);
    EXPECT_EQ(bits.GetPixel(132, 2), 0);
}

// GetByte and SetByte take a pixel column and act on the whole byte around it: column 130 means
// pixels 128 .. 135 and column 3 means pixels 0 .. 7. A uniform tile of 1 therefore reads as 255.
TEST(ImageTileOps, OneBitBytes)
{
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(300, 10));
    img.FillTile(1, 0, 1);
    EXPECT_EQ(img.GetByte(130, 0), 255);
    EXPECT_EQ(img.GetByte(0, 0), 0);
    EXPECT_EQ(img.GetByte(-1, 0), 0);
    // The uniform tile keeps its value of 1 here. To clear pixels in such a tile through SetByte,
    // the tile must hold pixels first.
    img.SetByte(130, 0, 0);
    EXPECT_FALSE(img.HasTileImage(1, 0)) << "a zero byte stores nothing into a tile without pixels";
    EXPECT_EQ(img.GetPixel(130, 0), 1);
    // 0x81 has bits 0 and 7 set, which are pixels 0 and 7 whatever column of the byte was named.
    img.SetByte(3, 1, 0x81);
    EXPECT_EQ(img.GetPixel(0, 1), 1);
    EXPECT_EQ(img.GetPixel(7, 1), 1);
    EXPECT_EQ(img.GetPixel(1, 1), 0);
    img.SetByte(3, 1, 0);
    EXPECT_EQ(img.GetByte(3, 1), 0) << "once there are pixels a zero byte is stored";
    // Column 300 lies in tile column 2 but past the image width, so the byte is dropped and the
    // only tile is (0, 0).
    img.SetByte(300, 0, 0xFF);
    EXPECT_EQ(CountTileImages(img), 1);
}

TEST(ImageTileOps, AverageTransparencyAndOps)
{
    CImageTile8 g;
    ASSERT_TRUE(g.Resize(300, 300));
    g.FillTile(1, 0, 40);
    EXPECT_EQ(g.GetAverage2x2(200, 5), 40);
    g.SetPixel(0, 0, 100);
    g.SetPixel(1, 1, 20);
    // The four pixels are 100, 0, 0 and 20, so the average is 120 / 4 = 30.
    EXPECT_EQ(g.GetAverage2x2(0, 0), 30);
    EXPECT_EQ(g.GetAverage2x2(127, 0), 0) << "the block would leave the tile";
    EXPECT_EQ(g.GetAverage2x2(-1, 0), 0);

    CImageTile32 c;
    ASSERT_TRUE(c.Resize(130, 130));
    c.Fill(0xFF102030);
    EXPECT_FALSE(c.HasTransparency());
    // A pixel of a tile beyond the image's right edge does not count.
    ASSERT_NE(c.AllocTile(1, 0), nullptr);
    // SetPixel on the tile itself uses tile coordinates: column 100 of tile 1 is image column 228,
    // beyond the width of 130. A scan of the full tile would report transparency wrongly.
    c.GetTile(1, 0)->SetPixel(100, 0, 0);
    EXPECT_FALSE(c.HasTransparency());
    c.SetPixel(129, 129, 0xFE102030);
    EXPECT_TRUE(c.HasTransparency());
    c.Fill(0xFF000000);
    // Filling with 0 makes the tile empty, and an empty tile inside the image counts as
    // transparent.
    c.FillTile(1, 1, 0x00000000);
    EXPECT_TRUE(c.HasTransparency());

    // ApplyOp materialises every tile.
    c.Fill(0xFF000000);
    // The result shows all 32 bits inverted, alpha included: 0xFF000000 becomes 0x00FFFFFF. All
    // four tiles of the 2 x 2 grid get pixels although they were uniform.
    EXPECT_TRUE(c.ApplyOp(3, 0));
    EXPECT_EQ(CountTileImages(c), 4);
    EXPECT_EQ(c.GetPixel(129, 129), 0x00FFFFFFu);
}

TEST(ImageTileOps, CopyFromImageKeepsEmptySegmentsEmpty)
{
    CImage32 plain(300, 140);
    plain.Fill(0);
    plain.SetPixel(200, 135, 0xFF123456);
    // The colour part is 0 and alpha is 1, so this proves that the whole 32-bit value decides
    // whether a segment is empty.
    plain.SetPixel(5, 1, 0x01000000);
    CImageTile32 t;
    ASSERT_TRUE(t.CopyFromImage(plain));
    EXPECT_EQ(t.Width(), 300);
    EXPECT_EQ(t.Height(), 140);
    EXPECT_EQ(CountTileImages(t), 2);
    EXPECT_TRUE(t.HasTileImage(1, 1));
    EXPECT_TRUE(t.HasTileImage(0, 0));
    EXPECT_EQ(t.GetPixel(200, 135), 0xFF123456u);
    EXPECT_EQ(t.GetPixel(5, 1), 0x01000000u);

    CImage1 bits;
    ASSERT_TRUE(bits.Resize(140, 3));
    bits.Fill(0);
    // The last column sits in a partly used byte, as bit 139 - 136 = 3, in tile column 1. Dropping
    // the tail of the row would lose it.
    bits.SetPixel(139, 2, 1);
    CImageTile1 tb;
    ASSERT_TRUE(tb.CopyFromImage(bits));
    EXPECT_EQ(CountTileImages(tb), 1);
    EXPECT_EQ(tb.GetPixel(139, 2), 1);
    EXPECT_EQ(tb.GetPixel(138, 2), 0);
}

TEST(ImageTileOps, BltImageUsesTheWorkerRowAndGrowsTheDirtyRectangle)
{
    CImage1 plain;
    ASSERT_TRUE(plain.Resize(10, 4));
    plain.Fill(0);
    plain.SetPixel(0, 0, 1);
    plain.SetPixel(9, 3, 1);
    CImageTile1 t;
    ASSERT_TRUE(t.Resize(300, 300));
    TDrawMode1 m;
    m.slot = 5;
    // Columns 125 .. 134 cross the border at 128, so the source row is split over two tiles. The
    // rectangle reported in m.rect spans 125 .. 136 and so contains every column drawn.
    EXPECT_TRUE(t.BltImage(m, 125, 100, plain, 0, 0, 10, 4));
    EXPECT_EQ(t.GetPixel(125, 100), 1);
    EXPECT_EQ(t.GetPixel(134, 103), 1);
    EXPECT_EQ(t.GetPixel(126, 100), 0);
    EXPECT_EQ(m.rect, NRECT(125, 100, 12, 4));
    EXPECT_FALSE(t.BltImage(m, 300, 0, plain, 0, 0, 10, 4));
    // Only source column 9 remains visible and lands in column 0, which carries the set pixel (9,
    // 3) to (0, 3).
    EXPECT_TRUE(t.BltImage(-9, 0, plain));
    EXPECT_EQ(t.GetPixel(0, 3), 1);
}

TEST(ImageTileOps, CopiesOfTilesAndImages)
{
    CImageTile8 src;
    ASSERT_TRUE(src.Resize(300, 300));
    src.SetPixel(5, 5, 11);
    src.FillTile(1, 0, 4);

    CImageTile8 whole;
    ASSERT_TRUE(whole.Copy(src));
    EXPECT_EQ(whole.Width(), 300);
    EXPECT_EQ(whole.GetPixel(5, 5), 11);
    EXPECT_EQ(whole.GetPixel(200, 5), 4);
    EXPECT_FALSE(whole.HasTileImage(1, 0));
    whole.SetPixel(5, 5, 12);
    EXPECT_EQ(src.GetPixel(5, 5), 11) << "a copy, not a share";
    EXPECT_TRUE(src.Copy(src));
    EXPECT_EQ(src.GetPixel(5, 5), 11) << "copying onto itself keeps the pixels";

    // Placement lands at whole tiles: x = 200 puts column 0 at tile column 1.
    CImageTile8 doc;
    ASSERT_TRUE(doc.Resize(600, 300));
    doc.SetPixel(500, 200, 1);
    // The source's uniform tile column 1 moves to column 2, so pixel 300 reads 4. The 5 that
    // column 0's pixel had becomes 128 + 5 = 133.
    EXPECT_TRUE(doc.CopyTilesFrom(200, 0, src));
    EXPECT_EQ(doc.GetPixel(133, 5), 11);
    EXPECT_EQ(doc.GetPixel(5, 5), 0);
    EXPECT_EQ(doc.GetPixel(300, 5), 4);
    EXPECT_EQ(doc.GetPixel(500, 200), 0) << "placing clears first";
    // Row 500 maps to tile row 3 and the grid has rows 0 .. 2, so no tile lands. The call still
    // succeeds and still clears.
    EXPECT_TRUE(doc.CopyTilesFrom(-300, 500, src)) << "tiles off the grid are dropped";
    EXPECT_FALSE(doc.HasContent());

    // A destination tile with pixels keeps them when the source tile has none.
    CImageTile8 t;
    ASSERT_TRUE(t.Resize(300, 300));
    t.SetPixel(200, 3, 8);
    EXPECT_TRUE(t.CopyTile(1, 0, src, 1, 0));
    EXPECT_TRUE(t.HasTileImage(1, 0));
    EXPECT_EQ(t.GetPixel(200, 3), 8);
}

TEST(ImageTileOps, TileAndContentBounds)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(1000, 1000));
    EXPECT_FALSE(mask.HasContent());
    EXPECT_EQ(mask.TileBounds(), NRECT());
    EXPECT_EQ(mask.ContentBounds(), NRECT());

    mask.SetPixel(300, 5, 1);
    EXPECT_TRUE(mask.AnyTile());
    EXPECT_EQ(mask.TileBounds(), NRECT(256, 0, 128, 128));
    EXPECT_EQ(mask.ContentBounds(), NRECT(300, 5, 1, 1));

    mask.SetPixel(130, 700, 2);
    // The box spans both pixels inclusively: 300 - 130 + 1 = 171 columns and 700 - 5 + 1 = 696
    // rows.
    EXPECT_EQ(mask.ContentBounds(), NRECT(130, 5, 171, 696));

    // Tiles that exist but hold only zeros have no content bounds.
    mask.SetPixel(300, 5, 0);
    mask.SetPixel(130, 700, 0);
    EXPECT_TRUE(mask.AnyTile());
    EXPECT_EQ(mask.ContentBounds(), NRECT());

    // A uniform tile counts as content; squares are not clipped to the image.
    mask.Clear();
    mask.FillTile(7, 7, 3);
    EXPECT_FALSE(mask.AnyTile());
    EXPECT_TRUE(mask.HasContent());
    EXPECT_EQ(mask.TileBounds(), NRECT(896, 896, 128, 128));
    // Tile 7 starts at 7 x 128 = 896 and ends at 1024. Content bounds stop at the image edge, 1000
    // - 896 = 104, while tile bounds keep 128.
    EXPECT_EQ(mask.ContentBounds(), NRECT(896, 896, 104, 104));
}

// Content bounds of the 32-bit (any non-zero value, a transparent colour
// included) and 1-bit (set pixels) planes, as for the 8-bit one.
TEST(ImageTileOps, ContentBoundsOfColourAndBitPlanes)
{
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(500, 300));
    EXPECT_EQ(colour.ContentBounds(), NRECT());
    colour.SetPixel(140, 20, 0x00000001u);
    colour.SetPixel(260, 290, 0xFF000000u);
    EXPECT_EQ(colour.ContentBounds(), NRECT(140, 20, 121, 271));
    colour.Clear();
    colour.FillTile(3, 2, 0x80FF0000u);
    EXPECT_EQ(colour.ContentBounds(), NRECT(384, 256, 116, 44));

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 300));
    // Pixels 7 and 8 sit on both sides of a byte border, so the left edge has to be found by bit,
    // giving 129 - 7 + 1 = 123 columns.
    bits.SetPixel(7, 9, 1);
    bits.SetPixel(8, 9, 1);
    bits.SetPixel(129, 200, 1);
    EXPECT_EQ(bits.ContentBounds(), NRECT(7, 9, 123, 192));
    // A tile holding only clear bits has no content.
    bits.SetPixel(7, 9, 0);
    bits.SetPixel(8, 9, 0);
    bits.SetPixel(129, 200, 0);
    EXPECT_TRUE(bits.AnyTile());
    EXPECT_EQ(bits.ContentBounds(), NRECT());
}

TEST(ImageTileOps, CompactAreaFreesOnlyUniformTilesItTouches)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(512, 256));
    // Filling a whole tile with one value still gives it pixels; only compacting turns it back
    // into a uniform tile.
    for (int c = 0; c < 4; ++c)
        img.FillRect(c * 128, 0, 128, 128, 40);
    img.SetPixel(300, 50, 41);
    ASSERT_EQ(CountTileImages(img), 4);
    // Touches tiles 1 and 2 of the first row: 1 is flat, 2 is not.
    img.CompactArea(200, 10, 100, 5);
    EXPECT_TRUE(img.HasTileImage(0, 0));
    EXPECT_FALSE(img.HasTileImage(1, 0));
    EXPECT_EQ(img.GetPixel(130, 3), 40);
    EXPECT_TRUE(img.HasTileImage(2, 0));
    EXPECT_TRUE(img.HasTileImage(3, 0));
    // Areas off the grid or empty change nothing.
    img.CompactArea(-500, -500, 100, 100);
    img.CompactArea(0, 0, 0, 50);
    EXPECT_TRUE(img.HasTileImage(0, 0));
    // The area is clipped to the grid, which frees tiles 0 and 3. Tile 2 stays because of its
    // pixel of 41.
    img.CompactArea(-10, -10, 2000, 2000);
    EXPECT_EQ(CountTileImages(img), 1);

    // A tile over the image's corner is flat when its part inside the image
    // is: the pixels beyond the edge are never shown.
    CImageTile8 edge;
    ASSERT_TRUE(edge.Resize(300, 200));
    // This paints just the 44 x 72 part of the corner tile that is inside the image; the rest of
    // the tile keeps 0.
    edge.FillRect(256, 128, 44, 72, 40);
    ASSERT_TRUE(edge.HasTileImage(2, 1));
    edge.Compact();
    EXPECT_FALSE(edge.HasTileImage(2, 1));
    EXPECT_EQ(edge.GetPixel(299, 199), 40);
    edge.FillRect(256, 128, 44, 72, 40);
    edge.SetPixel(299, 199, 41);
    edge.Compact();
    EXPECT_TRUE(edge.HasTileImage(2, 1));
}

TEST(ImageTileOps, MemorySizeCountsTilesWithPixels)
{
    CImageTile1 b;
    CImageTile8 g;
    CImageTile32 c;
    CImageTile64 w;
    ASSERT_TRUE(b.Resize(300, 300) && g.Resize(300, 300) && c.Resize(300, 300) && w.Resize(300, 300));
    EXPECT_EQ(b.MemorySize() + g.MemorySize() + c.MemorySize() + w.MemorySize(), 0u);
    b.SetPixel(0, 0, 1);
    b.SetPixel(299, 299, 1);
    g.SetPixel(0, 0, 1);
    c.SetPixel(0, 0, 1);
    w.SetPixel(0, 0, 1);
    // Fill values cost nothing.
    g.FillTile(1, 1, 9);
    // A tile costs 128 x 128 pixels times its depth: 2048 bytes at 1 bit, 16384 at 8, 65536 at 32
    // and 131072 at 64. The 1-bit image has pixels in two tiles.
    EXPECT_EQ(b.MemorySize(), 2u * 2048);
    EXPECT_EQ(g.MemorySize(), 16384u);
    EXPECT_EQ(c.MemorySize(), 65536u);
    EXPECT_EQ(w.MemorySize(), 131072u);
}

} // namespace
} // namespace reru
