/*
 * Tests the round dabs of the pen, eraser, two edge pens and airbrush. Some tests hand a single
 * dab record straight to a renderer and read the coverage tiles in canvas.density; others run
 * whole strokes through DrawAll and read the finished layer. In both cases the brush is bound to a
 * canvas before it draws. Expected values come from worked numbers or from calling the fill and
 * blend routines directly with the same inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "image/CircleDabThread.h"
#include "image/HardCircle.h"
#include "image/NoiseScreen.h"
#include "image/SpanKernels32.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::Pen;
using brushtest::Point;
using reru::CImageTile8;
using reru::NRECT;
using reru::TBrushDab;

// A dab record for calling a renderer directly.
TBrushDab Dab(Pen& pen, double x, double y, double radius, int opacity = 255)
{
    // The record keeps pointers into the pen, so the pen has to outlive it.
    TBrushDab dab;
    dab.stroke = &pen.stroke;
    dab.settings = &pen.settings;
    dab.x = x;
    dab.y = y;
    dab.radius = radius;
    dab.opacity = opacity;
    return dab;
}

// Offers the dab to all five renderers in turn. A renderer whose kind is not the current one
// leaves drawn and the rectangle alone, so the result is 1 only if the matching one drew.
uint8_t CallRenderer(Pen& pen, TBrushDab& dab, double stepRatio)
{
    uint8_t drawn = 0;
    pen.brush.DrawPen(dab, stepRatio, drawn);
    pen.brush.DrawEraser(dab, stepRatio, drawn);
    pen.brush.DrawEdgePen(dab, stepRatio, drawn);
    pen.brush.DrawEdgePen2(dab, stepRatio, drawn);
    pen.brush.DrawAirbrush(dab, stepRatio, drawn);
    return drawn;
}

// A step ratio under the kind's threshold draws nothing. The soft edge raises the eraser's
// threshold from 0.1 to 0.15.
TEST(DiscDabs, EachKindSkipsStepsBelowItsThresholdUnlessItIsTheFirstDab)
{
    struct Case {
        int kind;
        bool softEdge;
        double threshold;
    };
    const Case cases[] = {
        {reru::BrushPen, false, 0.1},   {reru::BrushEraser, false, 0.1}, {reru::BrushEraser, true, 0.15},
        {reru::BrushEdge, false, 0.1},  {reru::BrushEdge2, false, 0.1},  {reru::BrushAir, false, 0.15},
    };
    for (const Case& c : cases) {
        Canvas32 canvas(64, 64, 0);
        Pen pen(c.kind);
        pen.info.softEdge = c.softEdge;
        ASSERT_TRUE(Bind(pen.brush, canvas));
        // Turns off the first-dab exception, which would otherwise draw whatever the ratio.
        pen.brush.firstDab = 0;
        TBrushDab dab = Dab(pen, 20.5, 20.5, 4.0);
        EXPECT_EQ(CallRenderer(pen, dab, c.threshold - 1e-9), 0) << c.kind;
        // A skipped dab leaves its rectangle zero, which also lets the same record be used again
        // for the next call.
        EXPECT_TRUE(dab.rect.IsZero()) << c.kind;
        EXPECT_EQ(CallRenderer(pen, dab, c.threshold), 1) << c.kind; // equal draws
        // The disc spans 16.5 to 24.5 and so touches pixels 16 to 24; the rectangle covers 14 to
        // 25, leaving a margin on both sides.
        EXPECT_EQ(dab.rect, NRECT(14, 14, 12, 12)) << c.kind;
        pen.brush.firstDab = 1;
        TBrushDab first = Dab(pen, 30.5, 30.5, 4.0);
        // Even a ratio of 0 draws when firstDab is set, so a stroke's opening dab is not lost.
        EXPECT_EQ(CallRenderer(pen, first, 0.0), 1) << c.kind;
    }
}

TEST(DiscDabs, OnlyTheRendererOfTheCurrentKindDraws)
{
    Canvas32 canvas(64, 64, 0);
    Pen pen(reru::BrushPen);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    // None of these kinds belongs to one of the five renderers, so even a full step of 1.0 must
    // leave the coverage tiles untouched.
    for (const int kind : {6, 9, 12, 16, 17, 19}) {
        pen.brush.SetKind(kind);
        TBrushDab dab = Dab(pen, 20, 20, 4);
        EXPECT_EQ(CallRenderer(pen, dab, 1.0), 0) << kind;
        EXPECT_TRUE(dab.rect.IsZero()) << kind;
    }
    EXPECT_FALSE(canvas.density.work8.AnyTile());
    EXPECT_FALSE(canvas.density.work16.AnyTile());
}

// The pen's coverage for one dab, next to what the general fill and the span fill give.
struct PenDisc {
    std::unique_ptr<CImageTile8> drawn, general, hard;
};

// Draws one pen dab, then fills two blank tiles with the same centre, radius, opacity and
// sub-sampling, so that a difference can only come from the choice of fill. The centre is off the
// pixel grid on both axes.
PenDisc PenDabAt(double radius, bool antiAlias, bool dither, bool selection)
{
    Canvas32 canvas(96, 96, 0);
    Pen pen(reru::BrushPen);
    pen.settings.antiAlias = antiAlias;
    pen.settings.dither = dither;
    // A full mask cuts nothing away, so a selection changes which fill is used but not the
    // coverage expected from it.
    canvas.mask.Fill(255);
    EXPECT_TRUE(Bind(pen.brush, canvas, selection));
    TBrushDab dab = Dab(pen, 40.3, 41.7, radius, 200);
    dab.subSample = {25, 5, 1};
    uint8_t drawn = 0;
    pen.brush.DrawPen(dab, 1.0, drawn);
    EXPECT_EQ(drawn, 1);

    PenDisc out;
    out.drawn = std::make_unique<CImageTile8>();
    out.drawn->Resize(96, 96);
    // Copied out because the canvas, and its coverage tile with it, is gone once the function
    // returns.
    out.drawn->Copy(canvas.density.work8);
    reru::TCircleInfo8 ci;
    ci.value = 255;
    ci.opacity = 200;
    ci.keepLarger = 1;
    ci.antiAlias = antiAlias;
    ci.noiseThreshold = dither;
    ci.subSample = {25, 5, 1};
    out.general = std::make_unique<CImageTile8>();
    out.general->Resize(96, 96);
    reru::FillCircleTile8(*out.general, nullptr, 0, 0, 40.3, 41.7, radius, &ci);
    out.hard = std::make_unique<CImageTile8>();
    out.hard->Resize(96, 96);
    reru::FillCircleTileHard8(*out.hard, 40.3, 41.7, radius, &ci);
    return out;
}

// The span fill needs a radius above 10, so 10.0 still takes the general fill and 10.01 the span
// fill. Anti-aliasing, dither or a selection each force the general fill at 10.01, and a selection
// does so at 30 too.
TEST(DiscDabs, PenTakesTheSpanFillOnlyAboveRadiusTenWithoutPerPixelWork)
{
    struct Case {
        double radius;
        bool antiAlias, dither, selection;
        bool hard;
    };
    const Case cases[] = {
        {10.0, false, false, false, false}, {10.01, false, false, false, true}, {10.01, true, false, false, false},
        {10.01, false, true, false, false}, {10.01, false, false, true, false}, {30.0, false, false, false, true},
        {30.0, false, false, true, false},
    };
    for (const Case& c : cases) {
        const PenDisc d = PenDabAt(c.radius, c.antiAlias, c.dither, c.selection);
        // The two fills differ at the rim, so the comparison tells them apart.
        ASSERT_FALSE(brushtest::SamePixels(*d.general, *d.hard)) << c.radius;
        EXPECT_TRUE(brushtest::SamePixels(*d.drawn, c.hard ? *d.hard : *d.general))
            << "radius " << c.radius << " aa " << c.antiAlias << " dither " << c.dither << " sel " << c.selection;
    }
}

// Both dabs have radius 10 and cover pixel 33, yet the coverage there stays at one dab's opacity,
// 128, and does not add up.
TEST(DiscDabs, OverlappingPenDabsNeverBuildUpBeyondTheirOpacity)
{
    Canvas32 canvas(96, 64, 0xFFFFFFFF);
    Pen pen(reru::BrushPen, 20.0);
    pen.info.alpha = 128.0 / 255.0; // trunc(128 + 0.45)
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(30, 30), Point(36, 30)});
    NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    EXPECT_EQ(canvas.density.work8.GetPixel(33, 30), 128);
    // Normal compositing of black at 128/255 over white: 255 x 128 / 256.
    uint32_t once = 0xFFFFFFFF;
    const uint8_t cov = 128;
    reru::TDrawMode m;
    m.mode = 39;
    m.color = 0xFF000000;
    // Blends a single pixel to get the expected colour; the 127.5 worked out above ends as 127, or
    // 0x7F.
    reru::BltLine8To32(m, &cov, 0, &once, 0, 1);
    EXPECT_EQ(once, 0xFF7F7F7Fu);
    EXPECT_EQ(canvas.layer.GetPixel(33, 30), once);
    EXPECT_EQ(canvas.layer.GetPixel(30, 30), once);

    // Walking the same dabs again in a later call still composites over the start copy.
    pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, 0, 1);
    // Compositing over the layer instead of the start copy would darken the pixel again, from 127
    // to about 63.
    EXPECT_EQ(canvas.layer.GetPixel(33, 30), once);
}

TEST(DiscDabs, EdgePenTwoDrawsTheInnerDiscOnlyWhenTheEdgeLeavesRoom)
{
    for (const double radius : {4.0, 5.0, 5.5, 12.0}) {
        Canvas32 canvas(64, 64, 0);
        Pen pen(reru::BrushEdge2);
        pen.info.property.values[0] = 5;
        ASSERT_TRUE(Bind(pen.brush, canvas));
        TBrushDab dab = Dab(pen, 30, 30, radius);
        uint8_t drawn = 0;
        pen.brush.DrawEdgePen2(dab, 1.0, drawn);
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(canvas.density.workA8.GetPixel(30, 30), 255) << radius;
        EXPECT_EQ(canvas.density.workB8.AnyTile(), radius > 5.0) << radius;
    }
}

TEST(DiscDabs, EdgePenInnerDiscIsTheRadiusLessTheEdgePercentage)
{
    Canvas32 canvas(64, 64, 0);
    Pen pen(reru::BrushEdge);
    // A percentage here: 25 percent of radius 16 takes off 4 and leaves 12.
    pen.info.property.values[0] = 25;
    ASSERT_TRUE(Bind(pen.brush, canvas));
    TBrushDab dab = Dab(pen, 32, 32, 16);
    uint8_t drawn = 0;
    pen.brush.DrawEdgePen(dab, 1.0, drawn);
    // Inner radius 12: pixel 32 + 11 is inside, 32 + 13 outside; the outer disc reaches both.
    EXPECT_EQ(canvas.density.workB8.GetPixel(32 + 10, 32), 255);
    EXPECT_EQ(canvas.density.workB8.GetPixel(32 + 13, 32), 0);
    // Pixel 45 has its centre 13.5 from the middle, between the inner radius 12 and the outer 16,
    // so it lies in the edge: absent from one tile and full in the other.
    EXPECT_EQ(canvas.density.workA8.GetPixel(32 + 13, 32), 255);
}

// A one-bit layer has no colour to blend, so the pen sets or clears pixels by how dark the colour
// is, and erase mode overrides that.
TEST(DiscDabs, OneBitPenFollowsTheColourAndTheEraserAlwaysClears)
{
    struct Case {
        int kind;
        uint32_t fore;
        bool eraseMode;
        bool startSet;
        bool expectSet;
    };
    const Case cases[] = {
        {reru::BrushPen, 0xFF000000, false, false, true},   // dark sets
        {reru::BrushPen, 0xFFFFFFFF, false, true, false},   // light clears
        {reru::BrushPen, 0xFF000000, true, true, false},    // erase mode clears
        {reru::BrushEraser, 0xFFFFFFFF, false, true, false}, // whatever the colour
        {reru::BrushEraser, 0xFF000000, false, true, false},
    };
    for (const Case& c : cases) {
        for (const double radius : {6.0, 20.0}) { // general and span fills
            Canvas1 canvas(64, 64, c.startSet ? 1 : 0);
            // The pen takes a diameter, hence twice the radius.
            Pen pen(c.kind, 2.0 * radius);
            pen.settings.foreColor = c.fore;
            pen.brush.eraseMode = c.eraseMode;
            ASSERT_TRUE(Bind(pen.brush, canvas));
            pen.SetPoints({Point(32, 32)});
            NRECT dirty;
            ASSERT_TRUE(pen.DrawAll(dirty)) << c.kind;
            EXPECT_EQ(canvas.layer.GetPixel(32, 32) != 0, c.expectSet) << c.kind << " r " << radius;
            // About 42 pixels from the dab's centre and so outside both radii; it must keep its
            // start value.
            EXPECT_EQ(canvas.layer.GetPixel(2, 2) != 0, c.startSet) << c.kind;
        }
    }
}

TEST(DiscDabs, OneBitAirbrushIsADitheredSoftDot)
{
    reru::BuildNoiseScreen(31u);
    Canvas1 canvas(96, 96, 0);
    Pen pen(reru::BrushAir, 40.0 / 1.4); // radius 20 after the soft scale
    pen.settings.dither = 0;             // dithered whatever the settings
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(48, 48)});
    NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    // Set pixels by distance from the centre: solid where the falloff is high, a dithered
    // ring where it fades, nothing past the radius.
    int set[24] = {}, area[24] = {};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Measured from the pixel's own centre and cut to a whole number: pixel (58, 48) is
            // about 10.51 away and counts in ring 10.
            const int d = int(std::hypot(x + 0.5 - 48, y + 0.5 - 48));
            // Keeps the index inside the 24 rings; the far corners of the canvas are ignored.
            if (d < 24) {
                set[d] += canvas.layer.GetPixel(x, y);
                ++area[d];
            }
        }
    // Density by band of five pixels falls from the centre outwards, with no band solid or
    // empty inside the dot.
    double density[4];
    // Four bands cover distances 0 to 19, the whole dot. Summing five rings before dividing evens
    // out the dither noise, which single small rings would show.
    for (int band = 0; band < 4; ++band) {
        int n = 0, a = 0;
        for (int d = 5 * band; d < 5 * band + 5; ++d) {
            n += set[d];
            a += area[d];
        }
        density[band] = double(n) / a;
    }
    for (int band = 0; band < 4; ++band) {
        EXPECT_GT(density[band], 0.0) << band;
        EXPECT_LT(density[band], 1.0) << band;
        if (band > 0) {
            EXPECT_LT(density[band], density[band - 1]) << band;
        }
    }
    // Rings 20 to 23 lie past the radius of 20.
    for (int d = 20; d < 24; ++d)
        EXPECT_EQ(set[d], 0) << d;
}

// Unlike the pen, whose overlapping dabs stay at one opacity, the airbrush adds to its 16-bit
// coverage with each dab.
TEST(DiscDabs, AirbrushBuildsUpWhereDabsOverlap)
{
    Canvas32 canvas(64, 64, 0);
    Pen pen(reru::BrushAir, 10.0);
    pen.info.alpha = 0.5;
    ASSERT_TRUE(Bind(pen.brush, canvas));
    TBrushDab dab = Dab(pen, 32, 32, 7.0, 127);
    uint8_t drawn = 0;
    pen.brush.DrawAirbrush(dab, 1.0, drawn);
    const int once = canvas.density.work16.GetPixel(32, 32);
    // The same dab again; a step ratio of 1.0 is above the airbrush threshold of 0.15, so it is
    // not skipped.
    pen.brush.DrawAirbrush(dab, 1.0, drawn);
    const int twice = canvas.density.work16.GetPixel(32, 32);
    // Without this a dab that drew nothing would satisfy the formula below, as 0 gives 0.
    EXPECT_GT(once, 0);
    EXPECT_GT(twice, once);
    // United: 1 - (1 - a)^2 of the full value.
    const double a = once / 65535.0;
    // Two dabs at one half would give 0.75, not 1. The tolerance is two steps of the 16-bit scale.
    EXPECT_NEAR(twice / 65535.0, 1.0 - (1.0 - a) * (1.0 - a), 2.0 / 65535);
}

TEST(DiscDabs, SelectionAndOriginPlaceTheCoverage)
{
    Canvas32 canvas(96, 96, 0xFFFFFFFF);
    // The mask is laid out in canvas pixels, not layer pixels, and selects columns 0 to 49.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            canvas.mask.SetPixel(x, y, x < 50 ? 255 : 0);
    Pen pen(reru::BrushPen, 20.0);
    // Layer position plus origin gives the canvas position: (40, 40) becomes (50, 45).
    pen.brush.SetOrigin(10, 5);
    ASSERT_TRUE(Bind(pen.brush, canvas, true));
    pen.SetPoints({Point(40, 40)});
    NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    // The disc lies at (50, 45) in canvas pixels, cut by the mask at canvas x 50.
    EXPECT_EQ(canvas.density.work8.GetPixel(49, 45), 255);
    // This is the middle of the disc, so only the mask can have emptied it.
    EXPECT_EQ(canvas.density.work8.GetPixel(50, 45), 0);
    EXPECT_EQ(canvas.density.work8.GetPixel(42, 45), 255);
    // Back on the layer at (40, 40), with the cut at layer x 40.
    EXPECT_EQ(canvas.layer.GetPixel(39, 40), 0xFF000000u);
    // Layer column 40 is canvas column 50, the first one not selected, so the white stays.
    EXPECT_EQ(canvas.layer.GetPixel(40, 40), 0xFFFFFFFFu);
}

} // namespace
