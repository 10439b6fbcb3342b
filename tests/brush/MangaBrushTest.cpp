/*
 * Checks the brush's state before and between strokes and the static helpers that size, turn and
 * aim a tip, mostly by calling them directly rather than by painting. The state tests bind a
 * canvas's layer, start copy and density images to a brush and compare its public fields. Where
 * randomness is involved, the clock or the seed is fixed and the same generator calls are
 * replayed, so the number and order of draws are part of what is held. The dab record is judged by
 * the rectangle it grows, whose fractional coordinates truncate toward zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "image/Random.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;
using reru::CMangaBrush;
using reru::NRECT;

TEST(MangaBrush, StartsWithNoKindNoTargetAndTheStrokeDefaults)
{
    const CMangaBrush brush;
    // Kind 19 stands for no kind: a later test draws a stroke with it and expects an untouched
    // layer.
    EXPECT_EQ(brush.GetKind(), 19);
    EXPECT_EQ(brush.targetBits, 0);
    EXPECT_EQ(brush.softScale, 1.4);
    EXPECT_EQ(brush.firstDab, 1);
    EXPECT_EQ(brush.lastEndIndex, 0);
    EXPECT_EQ(brush.randomTable.size(), 1024u);
    EXPECT_TRUE(brush.lastSegmentRect.IsZero());
    EXPECT_EQ(brush.canvasWidth, 1);
    EXPECT_EQ(brush.canvasHeight, 1);
    EXPECT_EQ(brush.canvasDpi, 600);
    EXPECT_EQ(brush.baseX, -1.0);
    EXPECT_EQ(brush.baseY, -1.0);
    EXPECT_EQ(brush.target32.layer, nullptr);
    EXPECT_EQ(brush.target8.layer, nullptr);
    EXPECT_EQ(brush.target1.layer, nullptr);
}

// One brush is bound again and again without a reset, so each successful bind has to drop the set
// of the depth before it; otherwise pointers into the earlier canvas would stay in the brush.
TEST(MangaBrush, BindingFillsOneSetFromTheDensityBuffersAndClearsTheOthers)
{
    Canvas32 c32(64, 64, 0);
    Canvas8 c8(64, 64, 0);
    CMangaBrush brush;

    // The set keeps the addresses of the canvas's images, not copies, so the canvas must live as
    // long as the brush uses it.
    ASSERT_TRUE(brush.BindTarget32(&c32.layer, &c32.start, &c32.density, &c32.mask));
    EXPECT_EQ(brush.targetBits, 32);
    EXPECT_EQ(brush.target32.layer, &c32.layer);
    EXPECT_EQ(brush.target32.startCopy, &c32.start);
    EXPECT_EQ(brush.target32.mask, &c32.mask);
    EXPECT_EQ(brush.target32.coverage, &c32.density.work8);
    EXPECT_EQ(brush.target32.coverage16, &c32.density.work16);
    EXPECT_EQ(brush.target32.image32, &c32.density.work32);
    EXPECT_EQ(brush.target32.work64, &c32.density.work64);
    EXPECT_EQ(brush.target32.edgeOuter, &c32.density.workA8);
    EXPECT_EQ(brush.target32.edgeInner, &c32.density.workB8);
    EXPECT_EQ(brush.target32.blur32, &c32.density.layer32);

    // A null mask is accepted and stored as null, while a null start copy, density or layer makes
    // the calls further down fail.
    ASSERT_TRUE(brush.BindTarget8(&c8.layer, &c8.start, &c8.density, nullptr));
    EXPECT_EQ(brush.targetBits, 8);
    EXPECT_EQ(brush.target32.layer, nullptr);
    EXPECT_EQ(brush.target32.coverage, nullptr);
    EXPECT_EQ(brush.target8.layer, &c8.layer);
    EXPECT_EQ(brush.target8.mask, nullptr);
    EXPECT_EQ(brush.target8.blur8, &c8.density.layer8);
    EXPECT_EQ(brush.target8.edgeInner, &c8.density.workB8);

    Canvas1 c1(64, 64, 0);
    ASSERT_TRUE(Bind(brush, c1));
    EXPECT_EQ(brush.targetBits, 1);
    EXPECT_EQ(brush.target8.layer, nullptr);
    EXPECT_EQ(brush.target1.coverage, &c1.density.work8);

    // Missing images bind nothing.
    EXPECT_FALSE(brush.BindTarget32(&c32.layer, nullptr, &c32.density, nullptr));
    // The failed bind also drops the 1-bit set bound just before, so the brush ends with no target
    // rather than the old one.
    EXPECT_EQ(brush.targetBits, 0);
    EXPECT_EQ(brush.target1.layer, nullptr);
    EXPECT_FALSE(brush.BindTarget8(&c8.layer, &c8.start, nullptr, nullptr));
    EXPECT_FALSE(brush.BindTarget1(nullptr, &c1.start, &c1.density, nullptr));
    EXPECT_EQ(brush.targetBits, 0);
}

TEST(MangaBrush, KindFitsDepthRefusesOnlyTheColourKindsOnOneBit)
{
    // The range includes 19, so the no-kind value is expected to fit every depth too.
    for (int kind = 0; kind <= 19; ++kind) {
        const bool colourKind = kind == 2 || kind == 6 || kind == 7 || kind == 8 || kind == 11 || kind == 13;
        EXPECT_EQ(CMangaBrush::KindFitsDepth(kind, 1), !colourKind) << kind;
        EXPECT_TRUE(CMangaBrush::KindFitsDepth(kind, 8)) << kind;
        EXPECT_TRUE(CMangaBrush::KindFitsDepth(kind, 32)) << kind;
    }
}

TEST(MangaBrush, StrokeStateComesFromTheGeneratorSeededWithTheClock)
{
    FixedClock clock(123456);
    CMangaBrush brush;
    // Leftovers of an earlier roller stroke, which the reset has to clear.
    brush.rollerPos = 7.5;
    brush.rollerPoints.push_back({1.0, 2.0});
    brush.ResetStrokeState();
    EXPECT_EQ(brush.rollerPos, 0.0);
    EXPECT_TRUE(brush.rollerPoints.empty());

    // Seeding again with the clock's value must reproduce the table entry by entry, so the reset
    // may take no other draw between its seeding and the 1024 table draws.
    reru::srand(123456);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(brush.randomTable[size_t(i)], reru::rand()) << i;

    brush.StartTimer();
    EXPECT_EQ(brush.strokeTick, 123456u);
}

TEST(MangaBrush, NoKindDrawsNothingAndCompositesNothing)
{
    Canvas32 c(64, 64, 0xFFFFFFFF);
    Pen pen(reru::BrushPen);
    pen.brush.SetKind(19);
    ASSERT_TRUE(Bind(pen.brush, c));
    pen.SetPoints({Point(10, 10), Point(50, 40)});
    NRECT dirty;
    EXPECT_FALSE(pen.DrawAll(dirty));
    EXPECT_TRUE(dirty.IsZero());
    EXPECT_FALSE(c.density.work8.AnyTile());
    EXPECT_TRUE(pen.stroke.GetBounds().IsZero());
    EXPECT_TRUE(brushtest::SamePixels(c.layer, c.start));
}

// Each side is the turned and scaled extent, rounded up, raised to an even number and widened by
// 2. A 10 x 10 tip at 45 degrees spans 10 x cos + 10 x sin = 14.14, which goes 15, 16, 18.
TEST(MangaBrush, TipSizeRoundsUpMakesEvenAndAddsTheMargin)
{
    struct Case {
        int w, h;
        double scale, angle;
        int outW, outH;
    };
    const Case cases[] = {
        {10, 6, 1.0, 0.0, 12, 8},
        {7, 5, 1.5, 0.0, 14, 10},      // 10.5 -> 11 -> 12; 7.5 -> 8
        {10, 10, 1.0, std::numbers::pi / 4, 18, 18}, // 14.14 -> 15 -> 16
        {1, 1, 0.25, 0.0, 4, 4},       // 0.25 -> 1 -> 2
        {0, 0, 1.0, 0.0, 2, 2},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        CMangaBrush::TipSize(c.w, c.h, c.scale, c.angle, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h << " scale " << c.scale;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h << " scale " << c.scale;
    }
}

TEST(MangaBrush, TipAngleTurnsBySlotsAndTwoDrawsOfTheGenerator)
{
    reru::CBrushInfo info;
    info.SetBitmap(); // slots 1 follow, 2 angle, 3 random
    info.property.values[1] = 0;
    info.property.values[2] = 75;
    info.property.values[3] = 40;

    reru::srand(99);
    // The low bit of the first draw gives the sign and the second draw the amount; taking them in
    // the other order would change the angle for the same seed.
    const int signDraw = reru::rand();
    const double u = reru::rand() / 32767.0;
    const double sign = (signDraw & 1) ? 1.0 : -1.0;
    // An angle setting of 50 means no turn: 75 gives -25 x 0.02 x pi, a quarter turn, and a random
    // setting of 40 adds up to 0.4 pi either way.
    const double expected = -(75 - 50) * 0.02 * std::numbers::pi + u * sign * 40 * 0.01 * std::numbers::pi;

    reru::srand(99);
    double angle = 1.0; // dropped: the brush does not follow the stroke
    CMangaBrush::TipAngle(info, 1, 2, 3, angle);
    EXPECT_DOUBLE_EQ(angle, expected);

    info.property.values[1] = 1; // follows: starts from the given angle
    reru::srand(99);
    angle = 1.0;
    CMangaBrush::TipAngle(info, 1, 2, 3, angle);
    EXPECT_DOUBLE_EQ(angle, 1.0 + expected);
}

TEST(MangaBrush, TipDirectionLooksJustAheadAndCrossesIntoTheNextPoint)
{
    reru::CBrushStroke stroke;
    stroke.SetSmooth(false);
    stroke.GetPoints() = {Point(0, 0), Point(100, 0), Point(100, 100)};
    reru::CVector2<double> at, next;
    // The look-ahead is 0.01 of a segment, so 0.5 looks at 0.51. From 0.995 it reaches 1.005,
    // which is 0.005 into the next segment and gives y = 0.5.
    CMangaBrush::TipDirection(stroke, 0, 0.5, at, next);
    EXPECT_DOUBLE_EQ(at.x, 50.0);
    EXPECT_NEAR(next.x, 51.0, 1e-9);
    EXPECT_DOUBLE_EQ(next.y, 0.0);
    // Just before the corner the look-ahead lands on the next segment.
    CMangaBrush::TipDirection(stroke, 0, 0.995, at, next);
    EXPECT_NEAR(at.x, 99.5, 1e-9);
    EXPECT_NEAR(next.x, 100.0, 1e-9);
    EXPECT_NEAR(next.y, 0.5, 1e-9);
}

TEST(MangaBrush, DabRecordSquaresAndPolygonsWidenTheDirtyArea)
{
    reru::TBrushDab dab;
    dab.x = 10.5;
    dab.y = 20.25;
    dab.radius = 3.0;
    // The corner is the centre less radius + 2, truncated: 5.5 to 5 and 15.25 to 15. The edge is 2
    // x (3 + 2) = 10.
    dab.AddDabSquare();
    EXPECT_EQ(dab.rect, NRECT(5, 15, 10, 10));
    dab.AddSquare(-4.5, 0.0, 1.0);
    // trunc(-7.5) = -7, trunc(-3) = -3, edge trunc(6) = 6.
    EXPECT_EQ(dab.rect, NRECT(-7, -3, 22, 28));

    reru::TBrushDab poly;
    // The last two arguments shift the points before truncation: 1.9 + 1.0 gives 2 and 10.7 + 1.0
    // gives 11. Both end columns count, so 0 to 13 is a width of 14.
    poly.AddPolygon({{1.9, 2.2}, {10.7, -3.5}, {4.0, 8.9}}, 1.0, 0.0);
    // x 2 .. 11, y -3 .. 8, grown by 2.
    EXPECT_EQ(poly.rect, NRECT(0, -5, 14, 16));

    // Absurd coordinates give a bounded rectangle, not undefined conversions.
    reru::TBrushDab wild;
    wild.AddSquare(1e300, -1e300, 1e300);
    EXPECT_GT(wild.rect.width, 0);
    // The right edge is summed in 64 bits because a 32-bit sum could itself overflow.
    EXPECT_LT(int64_t(wild.rect.x) + wild.rect.width, int64_t(1) << 31);
}

} // namespace
