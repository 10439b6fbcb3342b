/*
 * Checks the object that holds a view's zoom, scroll, angle and mirror flag, mostly without a view
 * around it. Its setters keep the state valid: the zoom is clamped to the ends of a list of 25
 * levels, the angle is folded into one turn, and NaN or infinite input leaves the old value in
 * place. Other tests cover stepping through the zoom list, splitting a zoom for the mipmaps, and
 * copying one state into another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewInfo.h"

namespace {

using reru::CMangaViewInfo;
constexpr double kTwoPi = CMangaViewInfo::kTwoPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MangaViewInfo, StartsUntransformedAtZoomOne)
{
    CMangaViewInfo info;
    EXPECT_EQ(info.Zoom(), 1.0);
    EXPECT_EQ(info.GetScrollX(), 0.0);
    EXPECT_EQ(info.GetScrollY(), 0.0);
    EXPECT_EQ(info.GetAngle(), 0.0);
    EXPECT_EQ(info.GetScale()->x, 1.0);
    EXPECT_EQ(info.GetScale()->y, 1.0);
    EXPECT_FALSE(info.IsTransformed());
    EXPECT_EQ(info.ZoomLevelCount(), 25);
    // The levels checked here show the list's pattern of powers of two with one step between them:
    // 1.33 / 64 = 0.02078125 and 1.33 / 2 = 0.665.
    EXPECT_EQ(info.ZoomLevel(1), 0.02078125);
    EXPECT_EQ(info.ZoomLevel(11), 0.665);
}

TEST(MangaViewInfo, SetZoomClampsToTheListAndRefusesWhatIsNotANumber)
{
    struct Case {
        double in;
        double out;
    };
    // A zoom between two levels, such as 0.7, is kept as it is; only the ends 1/64 and 64 limit
    // it, and a negative number ends up at the lower one.
    const Case cases[] = {{0.001, 1.0 / 64}, {100, 64}, {0.7, 0.7}, {-5, 1.0 / 64}, {64, 64}};
    for (const Case& c : cases) {
        CMangaViewInfo info;
        info.SetZoom(c.in);
        EXPECT_EQ(info.Zoom(), c.out) << c.in;
    }
    CMangaViewInfo info;
    info.SetZoom(3);
    // Infinity is refused and not clamped to 64, so the earlier zoom of 3 stays.
    for (double bad : {kNaN, kInf, -kInf}) {
        info.SetZoom(bad);
        EXPECT_EQ(info.Zoom(), 3.0);
    }
}

TEST(MangaViewInfo, FindZoomLevelGivesTheLevelAtOrBelow)
{
    struct Case {
        double z;
        double level;
        int index;
        bool exact;
    };
    const Case cases[] = {
        {0.7, 0.665, 11, false}, {1.0, 1.0, 12, true},  {64, 64, 24, true},
        {100, 64, 24, false},    {0.001, 1.0 / 64, 0, false}, {1.0 / 64, 1.0 / 64, 0, true},
    };
    CMangaViewInfo info;
    for (const Case& c : cases) {
        int index = -1;
        // Both outputs start with wrong values, so a call that fails to write them is noticed.
        bool exact = !c.exact;
        EXPECT_EQ(info.FindZoomLevel(c.z, index, exact), c.level) << c.z;
        EXPECT_EQ(index, c.index) << c.z;
        EXPECT_EQ(exact, c.exact) << c.z;
    }
    // Indices outside 0 to 24 give the first or the last level.
    EXPECT_EQ(info.ZoomLevel(-3), 1.0 / 64);
    EXPECT_EQ(info.ZoomLevel(99), 64.0);
}

TEST(MangaViewInfo, ZoomStepsGoToTheNeighbouringLevels)
{
    struct Case {
        double from;
        double in;
        double out;
    };
    // From 0.7, between two levels, a step out goes to 0.665 just below and not to the level
    // beneath that. At either end of the list the step towards the outside changes nothing.
    const Case cases[] = {{0.7, 1.0, 0.665}, {1.0, 1.5, 0.665}, {64, 64, 48}, {1.0 / 64, 1.33 / 64, 1.0 / 64}};
    for (const Case& c : cases) {
        CMangaViewInfo info;
        info.SetZoom(c.from);
        info.ZoomIn();
        EXPECT_EQ(info.Zoom(), c.in) << c.from;
        info.SetZoom(c.from);
        info.ZoomOut();
        EXPECT_EQ(info.Zoom(), c.out) << c.from;
    }
}

TEST(MangaViewInfo, AnglesFoldOnceIntoOneTurn)
{
    struct Case {
        double in;
        double out;
    };
    // A full turn becomes 0, so the stored angle lies in the half-open range from 0 to 2 pi.
    const Case cases[] = {{-0.1, kTwoPi - 0.1}, {7.0, 7.0 - kTwoPi}, {kTwoPi, 0.0}, {0.5, 0.5}, {0.0, 0.0}};
    for (const Case& c : cases) {
        CMangaViewInfo info;
        info.SetAngle(c.in);
        EXPECT_DOUBLE_EQ(info.GetAngle(), c.out) << c.in;
        EXPECT_GE(info.GetAngle(), 0.0);
        EXPECT_LT(info.GetAngle(), kTwoPi);
    }
    CMangaViewInfo info;
    info.SetAngle(1.0);
    info.SetAngle(kNaN);
    info.SetAngle(kInf);
    EXPECT_EQ(info.GetAngle(), 1.0);
    EXPECT_TRUE(info.IsTransformed());
    EXPECT_FALSE(info.IsMirrored());
}

TEST(MangaViewInfo, ScrollRefusesWhatIsNotANumberAndRoundsOnlyBelowZoomOne)
{
    CMangaViewInfo info;
    info.SetScroll(-3.7, 2.9);
    info.SetScroll(kNaN, 1);
    // One bad coordinate rejects the whole call: x does not move by 1 here either.
    info.ScrollBy(1, kInf);
    info.ScrollByScreen(kNaN, 0);
    EXPECT_EQ(info.GetScrollX(), -3.7);
    EXPECT_EQ(info.GetScrollY(), 2.9);
    info.RoundScroll();
    EXPECT_EQ(info.GetScrollX(), -3.7);
    info.SetZoom(0.5);
    info.RoundScroll();
    // Rounding cuts towards zero, so -3.7 becomes -3 and 2.9 becomes 2.
    EXPECT_EQ(info.GetScrollX(), -3.0);
    EXPECT_EQ(info.GetScrollY(), 2.0);
}

TEST(MangaViewInfo, MipmapLevelSplitsTheZoom)
{
    struct Case {
        double zoom;
        int level;
        double scale;
        double rest;
    };
    // The level counts halvings and takes the smallest scale that is not below the zoom, so the
    // rest never enlarges a reduced level. For 0.3 the scale is 0.5, since 0.25 would be too
    // small, and the rest is 0.3 / 0.5 = 0.6. Zooms above 1 stay on level 0 and put the whole
    // enlargement into the rest.
    const Case cases[] = {
        {1.0, 0, 1.0, 1.0}, {0.7, 0, 1.0, 0.7}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6}, {1.0 / 64, 6, 1.0 / 64, 1.0},
        {8.0, 0, 1.0, 8.0},
    };
    for (const Case& c : cases) {
        CMangaViewInfo info;
        info.SetZoom(c.zoom);
        const reru::TMangaMipmapLevel m = info.GetMipmapLevel();
        EXPECT_EQ(m.level, c.level) << c.zoom;
        EXPECT_EQ(m.levelScale, c.scale) << c.zoom;
        EXPECT_DOUBLE_EQ(m.rest, c.rest) << c.zoom;
        EXPECT_DOUBLE_EQ(m.levelScale * m.rest, c.zoom);
    }
}

TEST(MangaViewInfo, CopyFromTakesTheTransformButNotTheView)
{
    vt::ViewFixture f(100, 100, 50, 50);
    CMangaViewInfo other;
    other.SetZoom(3);
    other.SetScroll(5, -6);
    other.SetAngle(1.25);
    other.SetMirror(true);
    reru::CMangaViewInfo* info = f.view.GetInfo();
    info->CopyFrom(other);
    EXPECT_EQ(info->Zoom(), 3.0);
    EXPECT_EQ(info->GetScrollX(), 5.0);
    EXPECT_EQ(info->GetScrollY(), -6.0);
    EXPECT_EQ(info->GetAngle(), 1.25);
    EXPECT_TRUE(info->IsMirrored());
    // The pointer to the owning view must survive the copy, because the source belongs to no view.
    EXPECT_EQ(info->GetView(), &f.view);
}

TEST(MangaViewInfo, ScalePointsAddOnlyNegativeOffsets)
{
    CMangaViewInfo info;
    info.SetZoom(2);
    // x is 10 x 2 - 3 = 17, while the positive offset 4 is dropped and y stays 20 x 2 = 40.
    EXPECT_EQ(info.ScalePoint(-3, 4, 10, 20), reru::NPOINT(17, 40));
    info.SetScroll(5, -7);
    // The scroll follows the same rule: 5 is dropped from x, and -7 turns 40 into 33.
    EXPECT_EQ(info.ScalePointScrolled(10, 20), reru::NPOINT(20, 33));
}

} // namespace
