/*
 * Tests the snapping state of CMangaAlign, its saved form CSnapData, and the rounding of points to
 * a grid. The first part covers defaults, resets and curve flips. The second stores the geometry
 * of the active snap kind in a record and restores it, including counts and kinds that are out of
 * range. The last part goes from RoundToStep for single values to SnapPointToGrid, which picks the
 * step from the grid mode, the pitch and the dpi.
 */
#include "document/MangaAlign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/GridSnap.h"
#include "document/SnapData.h"
#include "imaging/MangaSystem.h"

using namespace reru;

namespace {

using Points = std::vector<CVector2<double>>;

// Together with Ys this splits points into plain coordinate lists, so a curve can be compared with
// a vector of doubles in one check.
std::vector<double> Xs(const Points& p)
{
    std::vector<double> out;
    for (const auto& v : p)
        out.push_back(v.x);
    return out;
}

std::vector<double> Ys(const Points& p)
{
    std::vector<double> out;
    for (const auto& v : p)
        out.push_back(v.y);
    return out;
}

TEST(MangaAlign, StartsWithoutSnapAndWithUnsetBasePoints)
{
    CMangaAlign a;
    EXPECT_EQ(a.GetGridMode(), 0);
    EXPECT_EQ(a.GetSnapMode(), 0);
    EXPECT_EQ(a.centre, IPOINT(10, 10));
    EXPECT_EQ(a.radius, 10);
    EXPECT_DOUBLE_EQ(a.angle, M_PI / 4);
    // -1 stands for none in the index fields, the base points and the pick result, as 0 would be a
    // valid index or coordinate.
    EXPECT_EQ(a.movePointIndex, -1);
    EXPECT_EQ(a.lastCurveIndex, -1);
    EXPECT_DOUBLE_EQ(a.brushBase.x, -1.0);
    EXPECT_DOUBLE_EQ(a.brushBase2.y, -1.0);
    EXPECT_EQ(a.pick3D.found, -1);
    EXPECT_EQ(a.pick3D.angle, -1);
    EXPECT_FALSE(a.IsEditMode());
    for (const TGuideButton& b : a.guideImages) {
        // The size is asserted first, so the pixel reads below run only on an image of the
        // expected size.
        ASSERT_EQ(b.image.Width(), CMangaAlign::kButtonSize);
        ASSERT_EQ(b.image.Height(), CMangaAlign::kButtonSize);
        EXPECT_EQ(b.image.GetPixel(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(b.image.GetPixel(19, 19), 0xFFFFFFFFu);
    }
}

TEST(MangaAlign, ResetsClearBasePointsAndVanishingPoint)
{
    CMangaAlign a;
    a.brushBase.Set(3, 4);
    a.brushBase2.Set(5, 6);
    a.vanishingCount = 4;
    a.vanishingPoint = IPOINT(70, 80);
    a.vanishingClicks[0].Set(1, 2);
    a.ResetBrushBase();
    a.ResetVanishing();
    EXPECT_DOUBLE_EQ(a.brushBase.x, -1.0);
    EXPECT_DOUBLE_EQ(a.brushBase.y, -1.0);
    EXPECT_DOUBLE_EQ(a.brushBase2.x, -1.0);
    EXPECT_EQ(a.vanishingCount, 0);
    EXPECT_EQ(a.vanishingPoint, IPOINT(0, 0));
    // The clicked points stay; only the count says none are set.
    EXPECT_DOUBLE_EQ(a.vanishingClicks[0].x, 1.0);
}

TEST(MangaAlign, FlipsMirrorTheCurveInItsOwnBoundsAndBecomeTheBackup)
{
    CMangaAlign a;
    a.curve = {{10, 100}, {30, 40}, {20, 70}};
    a.FlipCurveVertical();
    // The heights span 40 to 100, so each y becomes 140 - y: 100, 40, 70 turn into 40, 100, 70.
    // The order of the points stays the same.
    EXPECT_EQ(Ys(a.curve), (std::vector<double>{40, 100, 70}));
    EXPECT_EQ(Xs(a.curve), (std::vector<double>{10, 30, 20}));
    EXPECT_EQ(Ys(a.curveBackup), Ys(a.curve));

    a.FlipCurveHorizontal();
    // The same rule across: x spans 10 to 30, and 40 - x turns 10, 30, 20 into 30, 10, 20.
    EXPECT_EQ(Xs(a.curve), (std::vector<double>{30, 10, 20}));
    EXPECT_EQ(Xs(a.curveBackup), Xs(a.curve));
}

TEST(MangaAlign, FlipOfASinglePointChangesNothing)
{
    CMangaAlign a;
    a.curve = {{10, 100}};
    // Differs from the curve on purpose: its two points must survive, which shows that a flip of
    // one point does not refresh the backup either.
    a.curveBackup = {{1, 1}, {2, 2}};
    a.FlipCurveVertical();
    a.FlipCurveHorizontal();
    EXPECT_EQ(Ys(a.curve), (std::vector<double>{100}));
    EXPECT_EQ(a.curveBackup.size(), 2u);
}

// --- Saved snaps ----------------------------------------------------------------------

CSnapData Marked()
{
    // Every field set here holds a recognisable value, and 99 is none of the stored kinds, so an
    // unwanted write by Store shows up.
    CSnapData d;
    d.name = L"slot";
    d.kind = 99;
    d.angle = 9.5;
    d.centre = IPOINT(-7, -8);
    d.count = 3;
    return d;
}

TEST(SnapData, StoreTakesTheGeometryOfEachKind)
{
    CMangaAlign a;
    // All geometry is filled in at once; the snap mode alone decides which part Store takes.
    a.angle = 0.3;
    a.centre = IPOINT(120, 240);
    a.curve = {{1, 2}, {3, 4}, {5, 6}};
    a.curveClosed = 1;
    a.vanishingClicks = {CVector2<double>(1, 1), CVector2<double>(2, 2), CVector2<double>(3, 3), CVector2<double>(4, 4)};
    a.vanishingCount = 4;

    struct Case {
        int snapKind;
        int kind;
    };
    // The snap modes and the record's kinds are separate enumerations, so each pair is spelled
    // out.
    for (Case c : {Case{SnapParallel, CSnapData::kParallel}, Case{SnapRadial, CSnapData::kRadial},
             Case{SnapConcentric, CSnapData::kConcentric}, Case{SnapCurve, CSnapData::kCurve},
             Case{SnapVanishing, CSnapData::kVanishing}}) {
        SCOPED_TRACE(c.snapKind);
        a.SetSnapMode(c.snapKind);
        CSnapData d;
        d.Store(&a);
        EXPECT_EQ(d.kind, c.kind);
        switch (c.snapKind) {
        case SnapParallel:
            EXPECT_DOUBLE_EQ(d.angle, 0.3);
            break;
        case SnapRadial:
        case SnapConcentric:
            EXPECT_EQ(d.centre, IPOINT(120, 240));
            break;
        case SnapCurve:
            EXPECT_EQ(Xs(d.curve), (std::vector<double>{1, 3, 5}));
            EXPECT_EQ(d.flag, 1);
            break;
        case SnapVanishing:
            EXPECT_DOUBLE_EQ(d.points[3].y, 4.0);
            EXPECT_EQ(d.count, 4);
            break;
        }
    }
}

TEST(SnapData, StoreOfKindsWithoutGeometryLeavesTheRecordUnchanged)
{
    // These modes have no stored form. Store must then return without touching even the kind, so
    // an earlier record is not half overwritten.
    for (int kind : {SnapNone, SnapAxis, SnapPerspective3D}) {
        SCOPED_TRACE(kind);
        CMangaAlign a;
        a.SetSnapMode(kind);
        a.angle = 1.25;
        CSnapData d = Marked();
        d.Store(a);
        EXPECT_EQ(d.kind, 99);
        EXPECT_DOUBLE_EQ(d.angle, 9.5);
        EXPECT_EQ(d.centre, IPOINT(-7, -8));
        EXPECT_EQ(d.count, 3);
        EXPECT_EQ(d.name, L"slot");
    }
}

TEST(SnapData, RestoreOfACurveSetsCurveAndBackupAndLeavesEditing)
{
    CSnapData d;
    d.kind = CSnapData::kCurve;
    d.curve = {{5, 5}, {9, 1}};
    d.flag = 1;
    CMangaAlign a;
    a.SetEditMode(true);
    // Curve and backup start out different from each other and from the record, so both have to be
    // replaced for the checks to pass.
    a.curve = {{0, 0}};
    a.curveBackup = {{7, 7}, {8, 8}, {9, 9}};
    d.Restore(&a);
    EXPECT_EQ(a.GetSnapMode(), SnapCurve);
    EXPECT_FALSE(a.IsEditMode());
    EXPECT_EQ(Xs(a.curve), (std::vector<double>{5, 9}));
    EXPECT_EQ(Xs(a.curveBackup), (std::vector<double>{5, 9}));
    EXPECT_EQ(a.curveClosed, 1);
}

TEST(SnapData, RestoreGivesEachKindItsSnapKindBack)
{
    struct Case {
        int kind;
        int snapKind;
    };
    // The curve kind is missing here because the test above covers it together with its backup.
    for (Case c : {Case{CSnapData::kParallel, SnapParallel}, Case{CSnapData::kRadial, SnapRadial},
             Case{CSnapData::kConcentric, SnapConcentric}, Case{CSnapData::kVanishing, SnapVanishing}}) {
        SCOPED_TRACE(c.kind);
        CSnapData d;
        d.kind = c.kind;
        d.angle = 2.0;
        d.centre = IPOINT(33, 44);
        // Only the third point is set; its y of 7 is read back below to show that the points
        // travel along with the count.
        d.points[2].Set(6, 7);
        d.count = 3;
        CMangaAlign a;
        d.Restore(a);
        EXPECT_EQ(a.GetSnapMode(), c.snapKind);
        if (c.kind == CSnapData::kParallel) {
            EXPECT_DOUBLE_EQ(a.angle, 2.0);
        }
        if (c.kind == CSnapData::kRadial || c.kind == CSnapData::kConcentric) {
            EXPECT_EQ(a.centre, IPOINT(33, 44));
        }
        if (c.kind == CSnapData::kVanishing) {
            EXPECT_EQ(a.vanishingCount, 3);
            EXPECT_DOUBLE_EQ(a.vanishingClicks[2].y, 7.0);
        }
    }
}

TEST(SnapData, RestoreKeepsAStoredPointCountWithinTheFourPoints)
{
    // The count is limited to 0 to 4, the size of the point array: 9 becomes 4 and -2 becomes 0.
    // Unlimited, it would lead index loops past the array.
    for (auto [stored, kept] : {std::pair{9, 4}, std::pair{-2, 0}, std::pair{4, 4}}) {
        CSnapData d;
        d.kind = CSnapData::kVanishing;
        d.count = stored;
        CMangaAlign a;
        d.Restore(a);
        EXPECT_EQ(a.vanishingCount, kept) << stored;
    }
    // An unknown kind from a damaged file only leaves editing.
    CSnapData d;
    d.kind = 17;
    CMangaAlign a;
    // Radial is set beforehand to show that an unknown kind keeps the present snap mode, while
    // edit mode is still switched off.
    a.SetSnapMode(SnapRadial);
    a.SetEditMode(true);
    d.Restore(a);
    EXPECT_EQ(a.GetSnapMode(), SnapRadial);
    EXPECT_FALSE(a.IsEditMode());
}

// --- Rounding -------------------------------------------------------------------------

TEST(GridSnap, RoundToStepGoesToTheNearestMultipleHalfDown)
{
    struct Case {
        double value, step, expected;
    };
    // An exact half goes to the lower multiple: 250 gives 200 and 251 gives 300. With a fractional
    // step the multiple itself loses its fraction: 99.4 is nearest to 2 * 47.244 = 94.488, which
    // gives 94.
    for (Case c : {Case{250, 100, 200}, Case{251, 100, 300}, Case{149.6, 100, 100}, Case{150.1, 100, 200},
             Case{0.4, 1, 0}, Case{0.6, 1, 1}, Case{0, 100, 0}, Case{99.4, 47.244, 94},
             // Negative values round the same way, one whole step lower.
             Case{-149.6, 100, -100}, Case{-150.1, 100, -200}, Case{-150, 100, -200}, Case{-250, 100, -300},
             Case{-0.4, 1, 0}, Case{-0.6, 1, -1}, Case{-49, 100, 0}, Case{-51, 100, -100}}) {
        EXPECT_EQ(RoundToStep(c.value, c.step), c.expected) << c.value << " on " << c.step;
    }
}

TEST(GridSnap, RoundToStepFallsBackToWholePixelsForUnusableSteps)
{
    // Zero, negative, tiny and NaN steps cannot serve as a divisor, so the value is rounded to a
    // whole number instead.
    EXPECT_EQ(RoundToStep(12.6, 0.0), 13.0);
    EXPECT_EQ(RoundToStep(12.4, -5.0), 12.0);
    EXPECT_EQ(RoundToStep(12.4, 0.0004), 12.0);
    // In this fallback a half goes up, -2.5 to -2, unlike the halves of a usable step.
    EXPECT_EQ(RoundToStep(-2.5, std::nan("")), -2.0);
    // 3e20 is beyond the range of a 64-bit integer, so it has to come back unchanged instead of
    // passing through one.
    EXPECT_EQ(RoundToStep(3e20, 100), 3e20);
    EXPECT_TRUE(std::isnan(RoundToStep(std::nan(""), 100)));
}

struct GridFixture {
    CMangaAlign align;
    TMangaGrid grid;
    // Start values that no test expects, so a coordinate left unwritten is noticed.
    double x = -999, y = -999;
    void Snap(double px, double py, int dpi = 600) { SnapPointToGrid(&align, &grid, dpi, px, py, x, y); }
};

TEST(GridSnap, PointsRoundToWholePixelsWithoutAGridMode)
{
    GridFixture f;
    f.Snap(10.5, -3.5);
    // Without a grid mode halves go up on both sides of zero: 10.5 to 11 and -3.5 to -3.
    EXPECT_EQ(f.x, 11);
    EXPECT_EQ(f.y, -3);
    f.Snap(-149.6, 0.49);
    EXPECT_EQ(f.x, -150);
    EXPECT_EQ(f.y, 0);
}

TEST(GridSnap, GridModeRoundsToThePitchOfEachAxis)
{
    GridFixture f;
    f.align.SetGridMode(GridModeGrid);
    // Different pitches show that each axis uses its own: on 30, y 44 goes to 30 and y 46 to 60.
    f.grid.SetPixelPitch(100, 30);
    f.Snap(149.6, 44);
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.y, 30);
    f.Snap(-149.6, 46);
    EXPECT_EQ(f.x, -100);
    EXPECT_EQ(f.y, 60);

    // 1 cm at 254 dpi is 100 pixels, 0.5 cm 50.
    f.grid.SetCmPitch(1.0, 0.5);
    // x 151 lies past the middle between 100 and 200 and goes up; y 74 lies just below 75, the
    // middle between 50 and 100, and goes down.
    f.Snap(151, 74, 254);
    EXPECT_EQ(f.x, 200);
    EXPECT_EQ(f.y, 50);

    // A hidden grid only rounds to pixels.
    f.grid.GridShow = false;
    f.Snap(151.2, 74.7, 254);
    EXPECT_EQ(f.x, 151);
    EXPECT_EQ(f.y, 75);
}

TEST(GridSnap, RulerModesRoundToCentimetresAndMillimetres)
{
    GridFixture f;
    // Hidden on purpose: the ruler modes snap even so, unlike the grid mode above.
    f.grid.GridShow = false;
    f.align.SetGridMode(GridModeRulerCm);
    f.Snap(151, 149, 254);
    EXPECT_EQ(f.x, 200);
    EXPECT_EQ(f.y, 100);
    f.align.SetGridMode(GridModeRulerMm);
    // At 254 dpi a millimetre is 10 pixels, so 151 goes to 150 and 144.9, just under the half, to
    // 140.
    f.Snap(151, 144.9, 254);
    EXPECT_EQ(f.x, 150);
    EXPECT_EQ(f.y, 140);
}

TEST(GridSnap, NothingIsWrittenWithoutSnapStateOrGrid)
{
    CMangaAlign align;
    TMangaGrid grid;
    // Two different marks, so that a write to either output, or a swap of both, is seen.
    double x = -1, y = -2;
    SnapPointToGrid(nullptr, &grid, 600, 5, 5, x, y);
    SnapPointToGrid(&align, nullptr, 600, 5, 5, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -2);
}

} // namespace
