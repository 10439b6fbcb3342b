/*
 * Checks how CDisplayList answers point queries from the rectangles Refresh collects. The tests
 * install a monitors provider in the platform layer, call Refresh, then query the list, so a
 * provider change shows only after the next Refresh. That provider is global state, which the
 * fixture resets after each test.
 */
#include "image/DisplayList.h"

#include "platform/Monitors.h"

#include <gtest/gtest.h>

namespace {

plat::MonitorInfo Monitor(int left, int top, int width, int height)
{
    plat::MonitorInfo m;
    m.bounds = {left, top, width, height};
    // Differs from the bounds in top and height, so a list that stored the work area would fail
    // the rectangle comparison.
    m.workArea = {left, top + 10, width, height - 40};
    return m;
}

class DisplayList : public ::testing::Test {
protected:
    void TearDown() override { plat::SetMonitorsProvider({}); }
};

TEST_F(DisplayList, WithoutMonitorsEveryPointCounts)
{
    plat::SetMonitorsProvider({});
    reru::CDisplayList list;
    list.Refresh();
    EXPECT_TRUE(list.Rects().empty());
    EXPECT_TRUE(list.Contains(-100000, 100000));
}

TEST_F(DisplayList, PointsOnAndOffTheMonitors)
{
    // A primary screen and one to its left that stands higher.
    plat::SetMonitorsProvider([] { return std::vector{Monitor(0, 0, 1920, 1080), Monitor(-1280, -200, 1280, 1024)}; });
    reru::CDisplayList list;
    list.Refresh();
    ASSERT_EQ(list.Rects().size(), 2u);
    EXPECT_EQ(list.Rects()[1], reru::NRECT(-1280, -200, 1280, 1024));  // whole bounds, not the work area

    // Right and bottom edges are exclusive: x 1919 is on the primary screen, 1920 is not. The left
    // screen ends at y -200 + 1024 = 824, so (-1, 823) would hit and (-1, 824) misses.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, true},      {1919, 1079, true}, {1920, 500, false}, {500, 1080, false}, {-1, -200, true},
        {-1280, 823, true}, {-1281, 0, false},  {-1, -201, false},  {-1, 824, false},   {100, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(list.Contains(c.x, c.y), c.inside);
    }

    // Refresh starts over with what the desktop reports now.
    plat::SetMonitorsProvider([] { return std::vector{Monitor(0, 0, 800, 600)}; });
    list.Refresh();
    ASSERT_EQ(list.Rects().size(), 1u);
    EXPECT_FALSE(list.Contains(800, 0));
    EXPECT_TRUE(list.Contains(799, 599));
}

TEST_F(DisplayList, RectanglesAtTheEdgeOfTheRangeDoNotWrap)
{
    // The right edge, 2147483000 + 2000, exceeds the int maximum of 2147483647, so computing it in
    // int would overflow.
    plat::SetMonitorsProvider([] { return std::vector{Monitor(2147483000, 0, 2000, 100)}; });
    reru::CDisplayList list;
    list.Refresh();
    EXPECT_TRUE(list.Contains(2147483647, 50));
    EXPECT_FALSE(list.Contains(-2147483647, 50));
}

} // namespace
