/*
 * Checks the engine's cache of the merged picture, which is kept in tiles of 128 pixels, each with
 * its own valid flag. Rendering steps turn tiles valid one by one, and changed areas turn them
 * invalid again. Beside the flags the cache collects a dirty rectangle, which grows even while the
 * cache is off. Turning the cache off stops rendering but does not throw away finished tiles.
 */
#include "document/MangaEngineMerged.h"

#include <gtest/gtest.h>

#include <string>

#include "document/MangaEngine.h"

using namespace reru;

namespace {

// The validity of every tile, row by row: '1' valid, '0' invalid.
std::string Validity(const CMangaEngineMerged& m)
{
    std::string s;
    for (int r = 0; r < m.GetTiles().TileCountY(); ++r) {
        if (r > 0)
            s += '/';
        for (int c = 0; c < m.GetTiles().TileCountX(); ++c)
            s += m.IsTileValid(c, r) ? '1' : '0';
    }
    return s;
}

class MergedCache : public ::testing::Test {
protected:
    void SetUp() override { e_.Reset(300, 200); }

    CMangaEngineMerged& Cache() { return *e_.GetMerged(); }

    CMangaEngine e_{nullptr, nullptr};
};

TEST_F(MergedCache, RendersOneTileAStepInRowOrder)
{
    CMangaEngineMerged& m = Cache();
    ASSERT_EQ(m.GetTiles().TileCountX(), 3);
    ASSERT_EQ(m.GetTiles().TileCountY(), 2);
    m.SetEnabled(true);
    EXPECT_FALSE(m.IsComplete());
    // A step reports the share of tiles done before it, cut to a whole number: the third of six
    // steps gives 2 * 100 / 6 = 33. Only the call that finds nothing left returns true, with 100.
    const int expected[] = {0, 16, 33, 50, 66, 83};
    for (int step : expected) {
        int percent = -1;
        EXPECT_FALSE(m.RenderStep(percent));
        EXPECT_EQ(percent, step);
    }
    EXPECT_EQ(Validity(m), "111/111");
    EXPECT_TRUE(m.IsComplete());
    int percent = -1;
    EXPECT_TRUE(m.RenderStep(percent));
    EXPECT_EQ(percent, 100);
}

TEST_F(MergedCache, ChangedAreasInvalidateTheTilesTheyTouch)
{
    CMangaEngineMerged& m = Cache();
    m.SetEnabled(true);
    struct Case {
        NRECT area;
        const char* validity;
    };
    const Case cases[] = {
        {NRECT(130, 10, 1, 1), "101/111"},
        {NRECT(127, 127, 2, 2), "001/001"},
        {NRECT(-50, 150, 500, 100), "111/000"},
        {NRECT(256, -40, 10, 41), "110/111"},
        {NRECT(300, 0, 50, 50), "110/111"}, // right of the canvas, inside its last tile
        {NRECT(384, 0, 50, 50), "111/111"},
        {NRECT(-300, -300, 100, 100), "111/111"},
        {NRECT(10, 10, 0, 5), "111/111"},
    };
    for (const Case& c : cases) {
        // Makes every tile valid again, so the rows of the table do not depend on each other. The
        // second area covers pixels 127 and 128 in both directions and so touches four tiles.
        m.RenderAll();
        m.Update(c.area.x, c.area.y, c.area.width, c.area.height);
        EXPECT_EQ(Validity(m), c.validity) << c.area.x << "," << c.area.y;
    }
}

TEST_F(MergedCache, DirtyRectangleGrowsWhetherTheCacheIsOnOrOff)
{
    CMangaEngineMerged& m = Cache();
    m.Update(130, 10, 1, 1);
    EXPECT_EQ(m.GetDirtyRect(), NRECT(130, 10, 1, 1));
    m.Update(-20, 150, 30, 70);
    // The union runs from x = -20 to 131 and from y = 10 to 220, giving 151 by 210. It is not
    // clipped to the canvas, which is only 200 high.
    EXPECT_EQ(m.GetDirtyRect(), NRECT(-20, 10, 151, 210));
    m.Update(5, 5, 0, 0); // an empty area adds nothing
    EXPECT_EQ(m.GetDirtyRect(), NRECT(-20, 10, 151, 210));
    m.GetDirtyRect().Clear();
    m.InvalidateDocument();
    EXPECT_EQ(m.GetDirtyRect(), NRECT(0, 0, 300, 200));
}

TEST_F(MergedCache, OffTheCacheRendersNothingAndKeepsItsState)
{
    CMangaEngineMerged& m = Cache();
    int percent = -1;
    EXPECT_TRUE(m.RenderStep(percent));
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(Validity(m), "000/000");
    EXPECT_FALSE(m.IsComplete());

    m.SetEnabled(true);
    m.RenderAll();
    m.SetEnabled(false);
    EXPECT_FALSE(m.IsComplete());
    m.Update(0, 0, 300, 200); // off: the tiles stay valid
    EXPECT_EQ(Validity(m), "111/111");
    m.SetEnabled(true);
    // Nothing was rendered since the cache was switched back on; the tiles kept from before are
    // enough.
    EXPECT_TRUE(m.IsComplete());

    // The whole document invalidates also while the cache is off.
    m.SetEnabled(false);
    m.InvalidateDocument();
    EXPECT_EQ(Validity(m), "000/000");
}

TEST_F(MergedCache, EmptyCompositeKeepsNoTiles)
{
    CMangaEngineMerged& m = Cache();
    m.SetEnabled(true);
    m.RenderAll();
    EXPECT_TRUE(m.IsComplete());
    // Valid does not mean stored: a tile without any picture content counts as rendered but takes
    // no memory, so completeness must not be judged from HasContent.
    EXPECT_FALSE(m.GetTiles().HasContent());
    EXPECT_FALSE(m.GetMipmap().Level(1)->HasContent());
    EXPECT_EQ(m.MemorySize(), 0u);
}

TEST_F(MergedCache, NewCanvasSizeInvalidatesEverything)
{
    CMangaEngineMerged& m = Cache();
    m.SetEnabled(true);
    m.RenderAll();
    e_.SetCanvasSize(129, 500);
    // 129 pixels need a second column for the last one, and 500 rows need four tiles because three
    // reach only 384. The cache object itself outlives the resize, so m may still be used.
    EXPECT_EQ(m.GetTiles().TileCountX(), 2);
    EXPECT_EQ(m.GetTiles().TileCountY(), 4);
    EXPECT_EQ(Validity(m), "00/00/00/00");
    EXPECT_EQ(m.GetMipmap().Level(1)->Width(), 64);
    m.RenderAll();
    EXPECT_TRUE(m.IsComplete());
}

} // namespace
