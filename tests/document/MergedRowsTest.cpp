/*
 * Checks three ways of reading the merged picture: whole rows, single pixels taken from rendered
 * tiles, and colour picks. Rows and tile pixels are cached, and a direct write to a layer's tiles
 * does not refresh them. The cache tests therefore write, read, write again, and see the old value
 * until ClearMergedCache is called.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

struct Doc {
    explicit Doc(int w = 300, int h = 200)
    {
        engine.Reset(w, h);
        engine.SetCheckerBG(true);
    }
    CMangaLayer* Add(int kind) { return dt::AddLayer(engine, engine.GetNextId(), -1, kind); }
    CMangaEngine engine{nullptr, nullptr};
};

TEST(MergedRows, OutsideTheCanvasOrWithoutSelectionIsNull)
{
    Doc doc;
    // Valid rows run from 0 to 199 here, so 200 is the first one past the canvas.
    EXPECT_EQ(doc.engine.GetMergedRow(200, false), nullptr);
    EXPECT_EQ(doc.engine.GetMergedRow(-1, false), nullptr);
    EXPECT_EQ(doc.engine.GetMergedRow(5, true), nullptr); // the selection is empty
    EXPECT_NE(doc.engine.GetMergedRow(199, false), nullptr);
}

TEST(MergedRows, RowsAreRenderedOnceUntilTheCacheIsCleared)
{
    Doc doc(300, 200);
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    layer->GetTile32().SetPixel(7, 130, 0xFF102030);
    const uint32_t* row = doc.engine.GetMergedRow(130, false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[7], 0xFF102030u);
    EXPECT_EQ(row[8], 0u); // background 0: transparent
    // The whole band of 64 rows came with it.
    layer->GetTile32().SetPixel(7, 128, 0xFF0000FF);
    // Row 130 lies in the band 128 to 191 (130 / 64 = 2), so row 128 was rendered before this
    // second write and still reads 0.
    EXPECT_EQ(doc.engine.GetMergedRow(128, false)[7], 0u);
    EXPECT_EQ(doc.engine.GetMergedRow(130, false), row);
    doc.engine.ClearMergedCache();
    EXPECT_EQ(doc.engine.GetMergedRow(128, false)[7], 0xFF0000FFu);
    // The last band reaches past the canvas and stops at its last row.
    EXPECT_NE(doc.engine.GetMergedRow(199, false), nullptr);
}

TEST(MergedRows, TheSelectionPushesCoveredPixelsTowardGrey)
{
    Doc doc;
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    layer->GetTile32().FillRect(0, 0, 300, 200, 0xFF000000);
    doc.engine.GetSelects().ActiveItem()->GetImage().SetPixel(3, 4, 255);
    const uint32_t* row = doc.engine.GetMergedRow(4, true);
    ASSERT_NE(row, nullptr);
    // Full selection turns opaque black into alpha 0x80 with channels of 0x7F, while the
    // unselected neighbour keeps its colour.
    EXPECT_EQ(row[3], 0x807F7F7Fu);
    EXPECT_EQ(row[4], 0xFF000000u);
}

TEST(MergedTiles, PixelsComeFromTheirTileRenderedOnce)
{
    Doc doc(300, 200);
    CMangaLayer* layer = doc.Add(CMangaLayer::k8bpp);
    layer->SetColor(0xFF0000FF);
    layer->GetTile8().SetPixel(200, 150, 255);
    EXPECT_EQ(doc.engine.GetMergedPixel(200, 150), 0xFF0000FFu);
    EXPECT_EQ(doc.engine.GetMergedPixel(201, 150), 0u);
    EXPECT_EQ(doc.engine.GetMergedPixel(-1, 5), 0u);
    EXPECT_EQ(doc.engine.GetMergedPixel(300, 5), 0u);
    // Column 201 shares a tile with column 200, which is already rendered, so the new pixel stays
    // unseen until the cache is cleared.
    layer->GetTile8().SetPixel(201, 150, 255);
    EXPECT_EQ(doc.engine.GetMergedPixel(201, 150), 0u);
    doc.engine.ClearMergedCache();
    EXPECT_EQ(doc.engine.GetMergedPixel(201, 150), 0xFF0000FFu);
    // Another tile of the same row is its own part of the picture.
    layer->GetTile8().SetPixel(5, 150, 255);
    // This tile has not been read since the clear, so its first read renders it with the new pixel
    // and needs no further clear.
    EXPECT_EQ(doc.engine.GetMergedPixel(5, 150), 0xFF0000FFu);
}

TEST(RenderedPicks, OverWhiteRawAndMono)
{
    Doc doc;
    CMangaLayer* colour = doc.Add(CMangaLayer::k32bpp);
    colour->GetTile32().SetPixel(10, 10, 0x80FF0000);
    CMangaLayer* red = doc.Add(CMangaLayer::k1bpp);
    red->SetColor(0xFFFF0000);
    red->GetTile1().SetPixel(20, 10, 1);
    CMangaLayer* draft = doc.Add(CMangaLayer::k32bpp);
    draft->SetDraft(true);
    draft->GetTile32().SetPixel(30, 10, 0xFF00FF00);

    // Red at alpha 128 over white keeps red at 255 and leaves green at about 255 - 128 = 127; the
    // tolerance of 1 allows for rounding.
    const uint32_t over = doc.engine.PickRendered(10, 10, false, false);
    EXPECT_EQ(over >> 24, 255u);
    EXPECT_EQ((over >> 16) & 0xFF, 255u);
    EXPECT_NEAR(int((over >> 8) & 0xFF), 127, 1);
    EXPECT_EQ(doc.engine.PickRenderedRaw(10, 10) >> 24, 0x80u);
    EXPECT_EQ(doc.engine.PickRenderedRaw(50, 50), 0u);

    EXPECT_EQ(doc.engine.PickRendered(20, 10, false, false), 0xFFFF0000u);
    // The first flag turns the red dot black; the second, used on the draft pixel below, leaves
    // the draft layer out so that white shows.
    EXPECT_EQ(doc.engine.PickRendered(20, 10, true, false), 0xFF000000u);
    EXPECT_EQ(doc.engine.PickRenderedMono(20, 10), 0xFF000000u); // red is dark: black

    EXPECT_EQ(doc.engine.PickRendered(30, 10, false, false), 0xFF00FF00u);
    EXPECT_EQ(doc.engine.PickRendered(30, 10, false, true), 0xFFFFFFFFu);
    EXPECT_EQ(doc.engine.PickRendered(-3, 10, false, false), 0xFFFFFFFFu);
}

} // namespace
