#include "image/DirtyRect.h"
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace reru {
namespace {

TEST(DirtyRect, CellsAreMarkedAndTakenOnce)
{
    CDirtyRect grid;
    grid.Init(300, 200, 128);
    EXPECT_EQ(grid.CellSize(), 128);
    EXPECT_EQ(grid.Columns(), 3);
    EXPECT_EQ(grid.Rows(), 2);

    grid.AddRect(120, 120, 20, 20);
    std::vector<NRECT> rects{NRECT(1, 1, 1, 1)};
    grid.GetRects(rects);
    EXPECT_EQ(rects, (std::vector<NRECT>{{0, 0, 128, 128}, {128, 0, 128, 128}, {0, 128, 128, 128}, {128, 128, 128, 128}}));
    NRECT bounds;
    grid.GetBounds(bounds);
    EXPECT_EQ(bounds, NRECT(0, 0, 256, 256));

    grid.TakeNewRects(rects);
    EXPECT_EQ(rects.size(), 4u);
    grid.TakeNewRects(rects);
    EXPECT_TRUE(rects.empty());

    // A new cell comes out alone; the dirty flags of taken cells stay.
    grid.AddRect(NRECT(290, 10, 5, 5));
    grid.TakeNewRects(rects);
    EXPECT_EQ(rects, (std::vector<NRECT>{{256, 0, 128, 128}}));
    grid.GetRects(rects);
    EXPECT_EQ(rects.size(), 5u);
    // The bounds are cell-aligned, not clipped to the 300 x 200 area.
    grid.GetBounds(bounds);
    EXPECT_EQ(bounds, NRECT(0, 0, 384, 256));

    grid.Clear();
    grid.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsZero());
    grid.AddRect(0, 0, 1, 1);
    grid.TakeNewRects(rects);
    EXPECT_EQ(rects.size(), 1u); // taken flags were cleared too
}

TEST(DirtyRect, RectanglesOutsideTheGridAreHarmless)
{
    CDirtyRect grid;
    grid.Init(256, 256, 64);
    grid.AddRect(NRECT());                  // marks nothing
    grid.AddRect(-500, -500, 100, 100);     // entirely outside
    grid.AddRect(INT_MIN / 2, 0, 10, 10);   // far outside
    std::vector<NRECT> rects;
    grid.GetRects(rects);
    EXPECT_TRUE(rects.empty());
    grid.AddRect(-10, 250, 30, INT_MAX / 2); // partly inside, huge
    grid.GetRects(rects);
    EXPECT_EQ(rects, (std::vector<NRECT>{{0, 192, 64, 64}}));
    grid.SetCell(4, 0, 1);
    grid.SetCell(-1, 0, 1);
    grid.GetRects(rects);
    EXPECT_EQ(rects.size(), 1u);
}

TEST(DirtyRect, InitIgnoresBadCellAndFallsBackOnHugeGrid)
{
    CDirtyRect grid;
    grid.Init(1000, 1000, 0); // ignored: the default 128-pixel single cell stays
    EXPECT_EQ(grid.CellSize(), 128);
    EXPECT_EQ(grid.Columns(), 1);

    grid.Init(INT_MAX, INT_MAX, 1); // far too many cells
    EXPECT_EQ(grid.CellSize(), 128);
    EXPECT_EQ(grid.Columns(), 1);
    EXPECT_EQ(grid.Rows(), 1);
    grid.AddRect(5, 5, 500, 500);
    std::vector<NRECT> rects;
    grid.GetRects(rects);
    EXPECT_EQ(rects, (std::vector<NRECT>{{0, 0, 128, 128}}));

    grid.Init(0, 0, 16); // an empty area has no cells
    grid.AddRect(0, 0, 16, 16);
    grid.GetRects(rects);
    EXPECT_TRUE(rects.empty());
}

} // namespace
} // namespace reru
