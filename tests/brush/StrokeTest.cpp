/*
 * Checks how a stroke takes in pen samples, averages and thins them, interpolates between them and
 * shapes their pressure with a taper. Samples are built by Sample and go in through AddPoint,
 * either directly, where a test looks at the filtering, or through AddAll, which forces them past
 * thinning. AddPoint hands the averaged sample back through its argument, so the tests can read
 * both that variable and the stroke's own record. Thinning depends on the millisecond clock, which
 * FixedClock pins for the test that needs it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/IriNuki.h"
#include "brush/Stroke.h"
#include "platform/Clock.h"

namespace {

using reru::CStroke;
using reru::TIriNuki;
using reru::TStrokePoint;

// The defaults suit tests where only the position matters. Fields not set here, such as altitude,
// keep whatever TStrokePoint starts with.
TStrokePoint Sample(double x, double y, double pressure = 1.0, uint32_t time = 0)
{
    TStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    p.time = time;
    return p;
}

// Adds samples without thinning or averaging in the way; returns how many were kept.
int AddAll(CStroke& stroke, const std::vector<TStrokePoint>& samples)
{
    int kept = 0;
    // Each sample is copied because AddPoint writes the averaged values back into its argument.
    // Forcing skips the thinning but not the check for a repeated position, so the count returned
    // can be lower than the number of samples passed in.
    for (TStrokePoint p : samples)
        kept += stroke.AddPoint(p, 1.0, true, false) ? 1 : 0;
    return kept;
}

// Holds the millisecond clock at a chosen reading while alive.
class FixedClock {
public:
    // The installed source captures this object's address, so the object has to stay where it was
    // constructed. The source that was in place before is put back by the destructor, so nested
    // clocks must end in reverse order.
    explicit FixedClock(uint32_t now) : now_(now) { previous_ = plat::InstallTickSource([this] { return now_; }); }
    ~FixedClock() { plat::InstallTickSource(previous_); }
    void Set(uint32_t now) { now_ = now; }

private:
    uint32_t now_;
    plat::TickSource previous_;
};

TEST(Stroke, NewStrokeHasTheFilterDefaults)
{
    const CStroke stroke;
    // Tests below rely on these defaults without setting them: with a count of 0 samples are
    // stored as given, and the interval of 50 and distance of 5.0 are the limits probed by the
    // thinning table.
    EXPECT_EQ(stroke.GetAverageCount(), 0u);
    EXPECT_EQ(stroke.GetMinInterval(), 50u);
    EXPECT_EQ(stroke.GetMinDistance(), 5.0);
    EXPECT_FALSE(stroke.GetKeepRepeats());
    EXPECT_TRUE(stroke.GetSmooth());
    EXPECT_TRUE(stroke.GetNeighbourAverage());
    EXPECT_TRUE(stroke.GetBounds().IsZero());
    EXPECT_EQ(stroke.GetPointCount(), 0);

    const reru::CBrushStroke brushStroke;
    EXPECT_EQ(brushStroke.GetBrushInfo(), nullptr);
}

TEST(Stroke, AveragingWindowStartsWithCopiesThenHoldsOneMoreThanItsSize)
{
    CStroke stroke;
    stroke.SetAverageCount(4);

    // The first sample fills the window with four copies of itself, so its average is the sample
    // unchanged.
    TStrokePoint first = Sample(10, 20, 0.4);
    ASSERT_TRUE(stroke.AddPoint(first, 1.0, false, false));
    EXPECT_EQ(stroke.GetWindow().size(), 4u);
    EXPECT_DOUBLE_EQ(first.x, 10.0);
    EXPECT_DOUBLE_EQ(first.y, 20.0);
    EXPECT_DOUBLE_EQ(first.pressure, 0.4);

    TStrokePoint second = Sample(20, 40, 0.8);
    second.altitude = 0.25;
    ASSERT_TRUE(stroke.AddPoint(second, 1.0, false, false));
    EXPECT_EQ(stroke.GetWindow().size(), 5u);
    // The window now holds four copies of the first sample and the new one: x is (4 x 10 + 20) / 5
    // = 12, and pressure is (4 x 0.4 + 0.8) / 5 = 0.48.
    EXPECT_DOUBLE_EQ(second.x, 12.0);
    EXPECT_DOUBLE_EQ(second.y, 24.0);
    EXPECT_DOUBLE_EQ(second.pressure, 0.48);
    EXPECT_EQ(second.altitude, 0.25); // travels unchanged

    TStrokePoint third = Sample(30, 60, 1.0);
    ASSERT_TRUE(stroke.AddPoint(third, 1.0, false, false));
    EXPECT_EQ(stroke.GetWindow().size(), 5u);
    // The oldest copy has dropped out, leaving 10, 10, 10, 20 and 30 for x: 80 / 5 = 16.
    EXPECT_DOUBLE_EQ(third.x, 16.0);
    EXPECT_DOUBLE_EQ(third.y, 32.0);
    EXPECT_DOUBLE_EQ(third.pressure, 0.6);

    // The record keeps the averaged samples, the last input stays raw.
    EXPECT_DOUBLE_EQ(stroke.PointAt(2).x, 16.0);
    EXPECT_DOUBLE_EQ(stroke.GetLastInput().x, 30.0);
    EXPECT_DOUBLE_EQ(stroke.GetLastInput().pressure, 1.0);

    // A smaller window set later is honoured from the next sample on.
    stroke.SetAverageCount(2);
    TStrokePoint fourth = Sample(40, 80, 1.0);
    stroke.AddPoint(fourth, 1.0, false, false);
    // The window shrinks from five entries to 2 + 1 by dropping the oldest, so x is (20 + 30 + 40)
    // / 3 = 30.
    EXPECT_EQ(stroke.GetWindow().size(), 3u);
    EXPECT_DOUBLE_EQ(fourth.x, 30.0);

    // An absurd window from a damaged brush file stays within a sane size.
    CStroke damaged;
    damaged.SetAverageCount(2000000000u);
    EXPECT_EQ(damaged.GetAverageCount(), CStroke::kMaxAverageCount);
    TStrokePoint p = Sample(1, 1, 1.0);
    EXPECT_TRUE(damaged.AddPoint(p, 1.0, false, false));
    EXPECT_EQ(damaged.GetWindow().size(), size_t(CStroke::kMaxAverageCount));
}

TEST(Stroke, SampleAtTheLastKeptPositionIsDroppedEvenWhenForced)
{
    CStroke stroke;
    TStrokePoint a = Sample(5, 5, 0.5);
    TStrokePoint b = Sample(5, 5, 0.9);
    ASSERT_TRUE(stroke.AddPoint(a, 1.0, false, false));
    // The position decides alone: neither the force flag nor the different pressure gets the
    // sample stored. It still becomes the last input, which is why 0.9 is read back below.
    EXPECT_FALSE(stroke.AddPoint(b, 1.0, true, false));
    EXPECT_EQ(stroke.GetPointCount(), 1);
    EXPECT_DOUBLE_EQ(stroke.GetLastInput().pressure, 0.9);

    stroke.SetKeepRepeats(true);
    // No force is needed here, because thinning does not begin with so few samples stored.
    EXPECT_TRUE(stroke.AddPoint(b, 1.0, false, false));
    EXPECT_EQ(stroke.GetPointCount(), 2);
}

TEST(Stroke, ThinningStartsAfterEightKeptSamples)
{
    struct Case {
        const char* what;
        uint32_t sampleTime; // time of every kept sample
        uint32_t now;
        double step;         // canvas distance of the new sample from the last one
        double viewScale;
        bool force;
        bool kept;
    };
    // A sample is dropped only when it is both less than 50 ms after the last one and less than 5
    // screen units away. Screen distance is the canvas step times the view scale, so 1.0 x 5.0 is
    // just enough. Elapsed time is an unsigned difference, which survives the wrap: 0x20 -
    // 0xFFFFFFF0 is 48 and 0x22 - 0xFFFFFFF0 is 50.
    const Case cases[] = {
        {"too soon and too close", 1000, 1010, 1.0, 1.0, false, false},
        {"forced", 1000, 1010, 1.0, 1.0, true, true},
        {"far enough on screen", 1000, 1010, 1.0, 5.0, false, true},
        {"just short on screen", 1000, 1010, 1.0, 4.99, false, false},
        {"late enough", 1000, 1050, 1.0, 1.0, false, true},
        {"clock wrapped, too soon", 0xFFFFFFF0u, 0x20, 1.0, 1.0, false, false},
        {"clock wrapped, late enough", 0xFFFFFFF0u, 0x22, 1.0, 1.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedClock clock(c.now);
        CStroke stroke;
        // Eight close, quick samples: none of them is thinned.
        for (int i = 0; i < 8; ++i) {
            TStrokePoint p = Sample(i * 0.5, 0, 1.0, c.sampleTime);
            ASSERT_TRUE(stroke.AddPoint(p, 1.0, false, false)) << i;
        }
        // The eighth sample lies at 7 x 0.5 = 3.5, so the step is the exact distance from it.
        TStrokePoint next = Sample(3.5 + c.step, 0, 1.0, c.sampleTime);
        EXPECT_EQ(stroke.AddPoint(next, c.viewScale, c.force, false), c.kept);
        EXPECT_EQ(stroke.GetPointCount(), c.kept ? 9 : 8);
    }
}

TEST(Stroke, PadStartStoresTheFirstSampleSevenTimes)
{
    CStroke stroke;
    TStrokePoint a = Sample(1, 2, 0.5);
    TStrokePoint b = Sample(4, 6, 0.5);
    ASSERT_TRUE(stroke.AddPoint(a, 1.0, false, true));
    EXPECT_EQ(stroke.GetPointCount(), 7);
    // Padding applies only to the first sample. The same flag on a later one adds a single entry.
    ASSERT_TRUE(stroke.AddPoint(b, 1.0, false, true));
    EXPECT_EQ(stroke.GetPointCount(), 8);

    // The padded start gives zero-length segments, the first real one follows.
    double x, y, p, length;
    ASSERT_TRUE(stroke.Interpolate(0, 0.5, x, y, p, length));
    EXPECT_EQ(length, 0.0);
    // Entry 6 is the last of the seven copies, so its segment runs from (1, 2) to (4, 6), a length
    // of 5.
    ASSERT_TRUE(stroke.Interpolate(6, 0.0, x, y, p, length));
    EXPECT_DOUBLE_EQ(length, 5.0);
}

TEST(Stroke, InterpolationFollowsTheSplineOrAStraightLine)
{
    CStroke stroke;
    ASSERT_EQ(AddAll(stroke, {Sample(0, 0, 0.0), Sample(10, 0, 0.2), Sample(20, 10, 0.6), Sample(30, 10, 1.0)}), 4);

    double x, y, p, length;
    // The expected point fits a cubic Hermite curve whose end slopes are 0.6 of the distance
    // between the neighbours on either side: 12 in x and 6 in y. At 0.25 that gives x = 0.84375 x
    // 10 + 0.15625 x 20 + 0.09375 x 12 = 12.6875. Pressure stays linear, 0.2 + 0.25 x 0.4, and the
    // length is the straight chord, not the arc.
    ASSERT_TRUE(stroke.Interpolate(1, 0.25, x, y, p, length));
    EXPECT_DOUBLE_EQ(x, 12.6875);
    EXPECT_DOUBLE_EQ(y, 2.125);
    EXPECT_DOUBLE_EQ(p, 0.3);
    EXPECT_DOUBLE_EQ(length, std::sqrt(200.0));

    stroke.SetSmooth(false);
    ASSERT_TRUE(stroke.Interpolate(1, 0.25, x, y, p, length));
    EXPECT_DOUBLE_EQ(x, 12.5);
    EXPECT_DOUBLE_EQ(y, 2.5);
    EXPECT_DOUBLE_EQ(p, 0.3);
    EXPECT_DOUBLE_EQ(length, std::sqrt(200.0));

    // The last sample is both ends of its segment, in either mode.
    for (bool smooth : {false, true}) {
        stroke.SetSmooth(smooth);
        ASSERT_TRUE(stroke.Interpolate(3, 0.7, x, y, p, length));
        EXPECT_EQ(x, 30.0);
        EXPECT_EQ(y, 10.0);
        EXPECT_EQ(p, 1.0);
        EXPECT_EQ(length, 0.0);
    }
}

TEST(Stroke, InterpolatingAnEmptyStrokeFailsAndLeavesTheOutputs)
{
    CStroke stroke;
    for (bool smooth : {false, true}) {
        stroke.SetSmooth(smooth);
        // Distinct negative values make a write to any output visible, even a write of zero.
        double x = -1, y = -2, p = -3, length = -4;
        EXPECT_FALSE(stroke.Interpolate(0, 0.5, x, y, p, length));
        EXPECT_EQ(x, -1);
        EXPECT_EQ(y, -2);
        EXPECT_EQ(p, -3);
        EXPECT_EQ(length, -4);
    }
    // Reading a sample from an empty stroke through GetPoint yields a zero position instead of
    // failing.
    EXPECT_EQ(stroke.GetPoint(3).x, 0.0);
}

TEST(Stroke, NeighbourAverageUsesClampedNeighbours)
{
    CStroke stroke;
    ASSERT_EQ(AddAll(stroke, {Sample(0, 0, 0.0, 7), Sample(3, 6, 0.3, 8), Sample(9, 0, 0.9, 9)}), 3);
    stroke.AveragePoint(1);
    // The mean of the sample and its two neighbours: (0 + 3 + 9) / 3 = 4.
    EXPECT_DOUBLE_EQ(stroke.PointAt(1).x, 4.0);
    EXPECT_DOUBLE_EQ(stroke.PointAt(1).y, 2.0);
    EXPECT_DOUBLE_EQ(stroke.PointAt(1).pressure, 0.4);
    EXPECT_EQ(stroke.PointAt(1).time, 8u);

    // At the start the sample is its own left neighbour, and averages build on averages.
    stroke.AveragePoint(0);
    // Sample 1 was already replaced by its average 4, so this is (0 + 0 + 4) / 3.
    EXPECT_DOUBLE_EQ(stroke.PointAt(0).x, 4.0 / 3.0);

    // Outside the samples nothing changes.
    stroke.AveragePoint(3);
    stroke.AveragePoint(-1);
    EXPECT_DOUBLE_EQ(stroke.PointAt(2).x, 9.0);
    CStroke empty;
    empty.AveragePoint(0);
    EXPECT_EQ(empty.GetPointCount(), 0);
}

TEST(Stroke, MaxPressureAndLength)
{
    CStroke stroke;
    EXPECT_EQ(stroke.MaxPressure(), 0.0);
    EXPECT_EQ(stroke.Length(), 0.0);
    // All pressures are negative, so the maximum stays at its floor of 0. The segments measure 5
    // and 12.
    AddAll(stroke, {Sample(0, 0, -0.5), Sample(3, 4, -0.1), Sample(3, 4 + 12, -0.2)});
    EXPECT_EQ(stroke.MaxPressure(), 0.0);
    EXPECT_DOUBLE_EQ(stroke.Length(), 17.0);
    TStrokePoint p = Sample(8, 16, 0.7);
    stroke.AddPoint(p, 1.0, true, false);
    EXPECT_DOUBLE_EQ(stroke.MaxPressure(), 0.7);
    EXPECT_DOUBLE_EQ(stroke.Length(), 22.0);
}

TEST(Stroke, ClearEmptiesSamplesWindowAndBoundsButKeepsSettings)
{
    CStroke stroke;
    stroke.SetAverageCount(3);
    stroke.SetSmooth(false);
    AddAll(stroke, {Sample(0, 0), Sample(1, 1)});
    // Gives Clear something to reset, since bounds that were still zero would pass the check below
    // either way.
    stroke.GetBounds().Set(1, 2, 3, 4);
    stroke.Clear();
    EXPECT_EQ(stroke.GetPointCount(), 0);
    EXPECT_TRUE(stroke.GetWindow().empty());
    EXPECT_TRUE(stroke.GetBounds().IsZero());
    EXPECT_EQ(stroke.GetAverageCount(), 3u);
    EXPECT_FALSE(stroke.GetSmooth());
}

TEST(IriNuki, SetKeepsLengthsInRangeAndWithinTheWholeStroke)
{
    const TIriNuki fresh;
    EXPECT_EQ(fresh.inLength, 0.5);
    EXPECT_EQ(fresh.outLength, 0.5);
    EXPECT_EQ(fresh.curve, 1);

    struct Case {
        double in, out, wantIn, wantOut;
    };
    // Each length is first limited to 0..1. If the two then add up to more than 1, both are
    // divided by the sum, which keeps their ratio: 0.8 and 0.6 add up to 1.4. A sum of 1 or less
    // is left alone.
    const Case cases[] = {
        {0.8, 0.6, 0.8 / 1.4, 0.6 / 1.4},
        {-1.0, 2.0, 0.0, 1.0},
        {0.3, 0.2, 0.3, 0.2},
        {1.0, 1.0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        TIriNuki t;
        t.Set(c.in, c.out, 2);
        EXPECT_DOUBLE_EQ(t.inLength, c.wantIn) << c.in << ", " << c.out;
        EXPECT_DOUBLE_EQ(t.outLength, c.wantOut) << c.in << ", " << c.out;
        EXPECT_EQ(t.curve, 2);
    }
    TIriNuki t;
    t.Set(0.8, 0.6, 1);
    EXPECT_NEAR(t.inLength, 0.5714285714, 1e-9);
    EXPECT_NEAR(t.outLength, 0.4285714286, 1e-9);
}

TEST(IriNuki, FactorRampsInAndOutAndClamps)
{
    TIriNuki sine;
    TIriNuki straight;
    straight.Set(0.5, 0.5, 0);
    TIriNuki none;
    none.Set(0.0, 0.0, 1);
    struct Case {
        const TIriNuki* taper;
        double u, scale;
        bool isEnd;
        double want;
    };
    const double s45 = std::sin(std::numbers::pi / 4.0);
    // With both ramps 0.5 long, u = 0.25 is half way up, giving 0.5 on the straight curve and
    // sin(45 degrees) on the sine one. At u = 0.9 the way out leaves 0.1 / 0.5 = 0.2. The scale
    // multiplies the ramp before the limit to 0..1, and the end flag gives 0 whatever u is.
    const Case cases[] = {
        {&sine, 0.25, 1.0, false, s45},
        {&sine, 0.75, 1.0, false, s45},
        {&sine, 0.5, 0.8, false, 0.8},
        {&straight, 0.25, 1.0, false, 0.5},
        {&straight, 0.9, 1.0, false, 0.2},
        {&straight, 0.25, 3.0, false, 1.0},  // scaled above 1
        {&straight, 0.25, -1.0, false, 0.0}, // scaled below 0
        {&sine, 0.5, 1.0, true, 0.0},        // end sample
        {&none, 0.0, 0.6, false, 0.6},       // no ramps
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.taper->Factor(c.u, c.scale, c.isEnd), c.want, 1e-12) << c.u << " " << c.scale;
}

TEST(Stroke, TaperShapesPressuresFromTheRunBeforeEachSample)
{
    CStroke stroke;
    AddAll(stroke, {Sample(0, 0, 0.5), Sample(10, 0, 0.8), Sample(20, 0, 0.6), Sample(30, 0, 0.7), Sample(40, 0, 0.2)});
    stroke.ApplyIriNuki(TIriNuki());
    // Positions are 0, 0, 0.25, 0.5 and 0.75 of the length; the peak is 0.8.
    const double want[] = {0.0, 0.0, 0.8 * std::sin(std::numbers::pi / 4.0), 0.8, 0.0};
    ASSERT_EQ(stroke.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(stroke.PointAt(i).pressure, want[i], 1e-12) << i;
}

TEST(Stroke, TaperLeavesShortAndMotionlessStrokesAlone)
{
    CStroke shortStroke;
    // Four samples are too few for the taper, while the five in the test above are shaped.
    AddAll(shortStroke, {Sample(0, 0, 0.5), Sample(10, 0, 0.5), Sample(20, 0, 0.5), Sample(30, 0, 0.5)});
    shortStroke.ApplyIriNuki(TIriNuki());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shortStroke.PointAt(i).pressure, 0.5);

    CStroke still;
    still.SetKeepRepeats(true);
    // Six samples are enough for a taper, so here it is the total length of 0, by which positions
    // would be divided, that leaves the pressures alone.
    AddAll(still, std::vector<TStrokePoint>(6, Sample(3, 3, 0.5)));
    ASSERT_EQ(still.GetPointCount(), 6);
    still.ApplyIriNuki(TIriNuki());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(still.PointAt(i).pressure, 0.5);
}

TEST(BrushStroke, CarriesTheBrushItIsDrawnWith)
{
    reru::CBrushInfo brush;
    reru::CBrushStroke stroke;
    // The stroke holds a plain pointer to a brush that lives elsewhere, so the brush has to
    // outlive its use. Clear drops the samples but not this link.
    stroke.SetBrushInfo(&brush);
    EXPECT_EQ(stroke.GetBrushInfo(), &brush);
    TStrokePoint p = Sample(1, 1);
    EXPECT_TRUE(stroke.AddPoint(p, 1.0, false, false));
    stroke.Clear();
    EXPECT_EQ(stroke.GetBrushInfo(), &brush);
}

} // namespace
