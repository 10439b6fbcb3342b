/*
 * Checks the routines that draw plain images, tiled images and 8-bit masks into a window view by
 * reading single pixels back. A test fills a source and a view, then passes a TDrawMode that
 * carries mode, colour and slot in and the drawn rectangle out. The pixels expected in the view
 * follow from the offsets of the call. A call with nothing to draw returns false, so success is
 * asserted before pixels are compared.
 */
#include "image/WindowBlt.h"

#include <gtest/gtest.h>

#include "image/ImageViewWin32.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

TEST(WindowBlt, PlainSourcesClipAndGrowTheDirtyRectangle)
{
    CImage32 src(10, 10);
    // A pixel carries its own position, x in the second byte and y in the lowest, so a copy
    // shifted by one column or row changes the value read back.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src.SetPixel(x, y, 0xFF000000u | uint32_t(x << 8 | y));
    CImageViewWin32 view(5, 5);
    view.Fill(0);
    TDrawMode m;
    ASSERT_TRUE(BltExWin32(m, view, -3, 2, src));
    EXPECT_EQ(view.GetPixel(0, 2), src.GetPixel(3, 0));
    EXPECT_EQ(view.GetPixel(4, 4), src.GetPixel(7, 2));
    EXPECT_EQ(view.GetPixel(0, 1), 0u);
    EXPECT_EQ(m.rect, NRECT(0, 2, 7, 3)); // (dx + width + 1) is the far point

    // A fresh record shows that calls with nothing to draw leave the rectangle zero: x = 5 starts
    // at the view's right edge, -10 + 10 ends at its left edge, and the last source is 0 wide.
    TDrawMode m2;
    EXPECT_FALSE(BltExWin32(m2, view, 5, 0, src));
    EXPECT_FALSE(BltExWin32(m2, view, -10, 0, src));
    EXPECT_FALSE(BltExWin32Rect(m2, view, 0, 0, src, 2, 2, 0, 3));
    EXPECT_TRUE(m2.rect.IsZero());

    ASSERT_TRUE(BltExWin32Rect(m2, view, 1, 1, src, 6, 7, 2, 2));
    EXPECT_EQ(view.GetPixel(1, 1), src.GetPixel(6, 7));
    EXPECT_EQ(view.GetPixel(2, 2), src.GetPixel(7, 8));
}

TEST(WindowBlt, MaskPaintsTheRecordColourThroughTheValues)
{
    CImage8 mask(4, 1);
    mask.Fill(0);
    mask.SetPixel(1, 0, 255);
    mask.SetPixel(2, 0, 128);
    CImageViewWin32 view(4, 1);
    view.Fill(0xFFFFFFFF);
    TDrawMode m;
    m.mode = 6;
    m.color = 0xFF000000;
    ASSERT_TRUE(BltMask8ToWin32(m, view, 0, 0, mask));
    EXPECT_EQ(view.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(view.GetPixel(1, 0), 0xFF000000u);
    const uint32_t half = view.GetPixel(2, 0) & 0xFF;
    // Black at 128 / 255 over white leaves about 127 (0x7F); the bounds leave room for rounding.
    EXPECT_GT(half, 0x70u);
    EXPECT_LT(half, 0x90u);
    EXPECT_FALSE(BltMask8ToWin32Rect(m, view, 0, 0, mask, 4, 0, 1, 1));
}

TEST(WindowBlt, TiledSourcesSkipEmptyRowsOnlyWhereTheModeAllows)
{
    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(200, 200));
    tiles.FillTile(0, 0, 0xFF00FF00); // rows 128 .. 199 have no tiles
    for (int mode : {6, 0}) {
        CImageViewWin32 view(200, 200);
        view.Fill(0xFF808080);
        TDrawMode m;
        m.mode = mode;
        ASSERT_TRUE(BltTile32ToWin32(m, view, 0, 0, tiles));
        EXPECT_EQ(view.GetPixel(50, 50), 0xFF00FF00u) << mode;
        // Normal leaves the destination where there is nothing; copy
        // copies the emptiness.
        EXPECT_EQ(view.GetPixel(50, 150), mode == 6 ? 0xFF808080u : 0u) << mode;
        EXPECT_EQ(view.GetPixel(150, 50), mode == 6 ? 0xFF808080u : 0u) << mode;
        // Mode 6 ends the rectangle below the last row with a tile, 200 - 72 = 128.
        EXPECT_EQ(m.rect.height, 200 - (mode == 6 ? 72 : 0)) << mode;
    }
}

TEST(WindowBlt, TiledMaskThroughAWorkerRowGivesTheSharedRowResult)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 140));
    for (int i = 0; i < 140; ++i)
        mask.SetPixel(i * 2, i, uint8_t(100 + i));
    CImageViewWin32 a(120, 120), b(120, 120);
    a.Fill(0xFFFFFFFF);
    b.Fill(0xFFFFFFFF);
    TDrawMode shared, worker;
    shared.mode = worker.mode = 6;
    shared.color = worker.color = 0xFF2040C0;
    worker.slot = 5;
    ASSERT_TRUE(BltTileMask8ToWin32Rect(shared, a, -10, 0, mask, 100, 20, 200, 120));
    ASSERT_TRUE(BltTileMask8ToWin32Rect(worker, b, -10, 0, mask, 100, 20, 200, 120));
    // The two records differ only in slot, so any differing pixel comes from it.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    // Source (110 + x, 20 + y) lands on (x, y): pixel (i * 2, i) of the mask
    // shows at (2i - 110, i - 20); i = 60 gives (10, 40).
    EXPECT_NE(a.GetPixel(10, 40), 0xFFFFFFFFu);
    EXPECT_TRUE(BltTileMask8ToWin32(shared, a, 0, 0, mask));
}

} // namespace
} // namespace reru
