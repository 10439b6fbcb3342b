/*
 * Checks the smudge, mix and blur brushes at two levels. The first group calls SmudgeCircle64 and
 * SmudgeCircle16 directly on small tile images and compares single pixels with values worked out
 * by hand. The later groups bind a Pen to a Canvas, draw a stroke and look at pixels under the
 * stroke and away from it. Where a band is painted first, BeginStroke has to run after the
 * painting, because canvas.start then serves as the reference for what the layer held at pen-down.
 */
#include <gtest/gtest.h>

#include "BrushCanvas.h"
#include "brush/SmudgeCircle.h"
#include "image/TileRectCopy.h"

namespace {

using brushtest::Canvas;
using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

uint64_t Colour64(uint16_t a, uint16_t r, uint16_t g, uint16_t b)
{
    // The operands are widened before the shift; a uint16_t would be promoted to int, which is too
    // narrow for a shift by 48.
    return uint64_t(a) << 48 | uint64_t(r) << 32 | uint64_t(g) << 16 | b;
}
// Channels count from the low end: 0 is blue, 1 green, 2 red, 3 alpha. The cast to 16 bits drops
// the channels above the one asked for.
uint16_t Ch(uint64_t p, int k) { return uint16_t(p >> (16 * k)); }

TEST(SmudgeCircle, AFullStrengthDabKeepsTheCappedShareOfTheOldColour)
{
    // Opacity capped at 250 x 256 = 64000: a fully covered pixel keeps 1535 / 65535 of what it
    // held where both are opaque.
    struct Case {
        uint16_t alpha, old, source;
    };
    // White over black, black over white and a middle pair test the mix in both directions; the
    // last case has a slightly transparent alpha and takes the other branch below.
    const Case cases[] = {{65535, 65535, 0}, {65535, 0, 65535}, {65535, 40000, 10000}, {65280, 65280, 0}};
    for (const Case& c : cases) {
        reru::CImageTile64 buffer, snapshot;
        buffer.Resize(40, 40);
        snapshot.Resize(40, 40);
        buffer.Fill(Colour64(c.alpha, c.old, c.old, c.old));
        snapshot.Fill(Colour64(c.alpha, c.source, c.source, c.source));
        reru::TCircleInfo64 info;
        info.opacity = 64000;
        // The source point (20, 20) is the pixel that holds the centre 20.5, so each pixel reads
        // the snapshot at its own position and the offset plays no part here.
        EXPECT_TRUE(reru::SmudgeCircle64(buffer, nullptr, &snapshot, 20, 20, 0, 0, 20.5, 20.5, 10.0, &info, false));
        const uint64_t p = buffer.GetPixel(20, 20);
        if (c.alpha == 65535) {
            // For old 40000 and source 10000: (40000 x 1535 + 10000 x 64000) / 65535 = 701400000 /
            // 65535, cut down to 10702. The products need 64 bits, since 65535 x 64000 is close to
            // the 32-bit limit and the sum must not depend on it.
            EXPECT_EQ(Ch(p, 2), (uint64_t(c.old) * 1535 + uint64_t(c.source) * 64000) / 65535) << c.old;
        } else {
            // Through a layer (alpha 255 << 8) about 2.7 % is kept.
            EXPECT_NEAR(double(Ch(p, 2)) / c.old, 0.027, 0.001);
        }
        EXPECT_EQ(Ch(p, 3), c.alpha);
        EXPECT_EQ(buffer.GetPixel(5, 5), Colour64(c.alpha, c.old, c.old, c.old)); // outside the disc
    }
}

TEST(SmudgeCircle, SourceAlphaMovesTheAlphaUnlessKept)
{
    // The snapshot is sized but never filled, so it stands for a transparent source under an
    // opaque buffer.
    for (const bool keep : {false, true}) {
        reru::CImageTile64 buffer, snapshot;
        buffer.Resize(30, 30);
        snapshot.Resize(30, 30);
        buffer.Fill(Colour64(65535, 30000, 30000, 30000));
        reru::TCircleInfo64 info;
        info.opacity = 32768;
        reru::SmudgeCircle64(buffer, nullptr, &snapshot, 15, 15, 0, 0, 15.5, 15.5, 6.0, &info, keep);
        const uint64_t p = buffer.GetPixel(15, 15);
        // At opacity 32768 the old alpha keeps the share 65535 - 32768, and 65535 x 32767 / 65535
        // = 32767. With the last argument true the alpha stays at 65535.
        EXPECT_EQ(Ch(p, 3), keep ? 65535 : 32767) << keep;
        EXPECT_EQ(Ch(p, 0), 30000) << keep; // a transparent source lends no colour
    }
}

TEST(SmudgeCircle, ReadsTheSnapshotAtTheOffsetClampedAndHonoursTheMask)
{
    reru::CImageTile16 buffer, snapshot;
    buffer.Resize(30, 20);
    snapshot.Resize(30, 20);
    buffer.Fill(0);
    // The value depends on the column alone, so a result tells which column was read. The largest,
    // 29 x 1000, still fits 16 bits.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y)
            snapshot.SetPixel(x, y, uint16_t(x * 1000));
    reru::CImageTile8 mask;
    mask.Resize(30, 20);
    mask.Fill(255);
    // Rows 0 to 9 are deselected. Pixel (5, 9) is three rows above the centre and within the
    // radius of 4, so it is the mask, not the distance, that keeps it at 0.
    mask.FillRect(0, 0, 30, 10, 0);
    reru::TCircleInfo16 info;
    info.opacity = 65535;
    // The source point is 25 columns right of the centre: the pixel at 4 reads column 29, the
    // pixel at 6 column 31, clamped to 29.
    // The mask at 255 turns the strength into 65536 x 255 / 256 = 65280.
    EXPECT_TRUE(reru::SmudgeCircle16(buffer, &mask, &snapshot, 30, 12, 0, 0, 5.5, 12.5, 4.0, &info));
    // The sum and shift divide by 65535 without a division: x = 1893120000, x >> 16 = 28886, and
    // (x + 28887) >> 16 = 28887.
    const uint64_t x = 29000ull * 65280;
    const uint16_t want = uint16_t((x + (x >> 16) + 1) >> 16);
    EXPECT_EQ(buffer.GetPixel(4, 12), want);
    EXPECT_EQ(buffer.GetPixel(6, 12), want);
    EXPECT_EQ(buffer.GetPixel(5, 9), 0); // not selected
    // Three calls that have nothing to paint return false: no snapshot, a radius of zero, and a
    // disc that lies wholly left of the image.
    EXPECT_FALSE(reru::SmudgeCircle16(buffer, nullptr, nullptr, 0, 0, 0, 0, 5, 5, 4, &info));
    EXPECT_FALSE(reru::SmudgeCircle16(buffer, nullptr, &snapshot, 0, 0, 0, 0, 5, 5, 0.0, &info));
    EXPECT_FALSE(reru::SmudgeCircle16(buffer, nullptr, &snapshot, 0, 0, 0, 0, -50, 5, 4, &info));
}

TEST(SmudgeCircle, TheSnapshotOfTheSourceSquareGivesTheBytesOfAWholeCopy)
{
    // A gradient in x and y makes a read from a wrong position show up as a wrong colour. The
    // largest values, 54950, 59800 and 59700, stay within 16 bits.
    reru::CImageTile64 painted;
    painted.Resize(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            painted.SetPixel(x, y, Colour64(uint16_t(40000 + x * 50), uint16_t(x * 200), uint16_t(y * 300), 999));
    for (const double radius : {2.5, 9.0, 40.0}) {
        // The radii 2.5, 9 and 40 give a reach of 6, 19 and 81, hence squares of 13, 39 and 163
        // pixels a side. The largest starts at (59, 9) and still fits inside the 300 x 200 image,
        // so nothing is clipped.
        const int lx = 140, ly = 90, reach = int(2 * radius + 1);
        reru::CImageTile64 a, b, whole, square;
        a.Resize(300, 200);
        b.Resize(300, 200);
        whole.Resize(300, 200);
        square.Resize(300, 200);
        reru::CopyTileRect64(a, painted, 0, 0, 300, 200);
        reru::CopyTileRect64(b, painted, 0, 0, 300, 200);
        reru::CopyTileRect64(whole, painted, 0, 0, 300, 200);
        // Outside the square this snapshot stays empty while the whole copy holds paint there, so
        // a dab reading beyond the square would make a and b differ.
        reru::CopyTileRect64(square, painted, lx - reach, ly - reach, 2 * reach + 1, 2 * reach + 1);
        reru::TCircleInfo64 info;
        info.opacity = 64000;
        info.softEdge = 1;
        info.subSample.count = 3;
        // The centre lies off the source point by a fraction of the radius, as between two dabs of
        // a drag; for radius 40 it is (153, 99) against (140, 90).
        const double cx = lx + 0.3 * radius + 1, cy = ly + 0.2 * radius + 1;
        reru::SmudgeCircle64(a, nullptr, &whole, lx, ly, 0, 0, cx, cy, radius, &info, false);
        reru::SmudgeCircle64(b, nullptr, &square, lx, ly, 0, 0, cx, cy, radius, &info, false);
        EXPECT_TRUE(brushtest::SamePixels(a, b)) << radius;
        // Without this check two calls that both did nothing would pass as equal.
        EXPECT_FALSE(brushtest::SamePixels(a, painted)) << radius;
    }
}

// A layer with a red band on transparency, and a smudge, mix or blur pen over it.
template <class TTile>
void Paint(Canvas<TTile>& canvas)
{
    for (int y = 0; y < canvas.layer.Height(); ++y)
        for (int x = 40; x < 80; ++x) {
            // The choice is made at compile time because the 32-bit colour does not fit the pixels
            // of the narrower layers.
            if constexpr (std::is_same_v<TTile, reru::CImageTile32>)
                canvas.layer.SetPixel(x, y, 0xFFE02010);
            else
                canvas.layer.SetPixel(x, y, 200);
        }
    canvas.BeginStroke();
}

// The dab sits on the band's left edge, where any shift of the pixels would be visible. DrawAll
// still reports true, so its result does not mean that the layer changed.
TEST(Smudge, TheFirstDabLeavesThePixelsAsTheyAre)
{
    FixedClock clock(9);
    Canvas32 canvas(120, 60, 0);
    Paint(canvas);
    Pen pen(reru::BrushFinger, 20.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(40, 30)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
    EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start));
}

TEST(Smudge, DraggingTransparencyIntoPaintLowersItsAlphaUnlessProtected)
{
    for (const bool keep : {false, true}) {
        FixedClock clock(9);
        Canvas32 canvas(120, 60, 0);
        Paint(canvas);
        Pen pen(reru::BrushFinger, 20.0);
        pen.brush.SetKeepAlpha(keep);
        pen.brush.SetOrigin(3, 2);
        ASSERT_TRUE(Bind(pen.brush, canvas));
        // The stroke runs from empty columns into the band, which begins at 40. Column 48 is eight
        // pixels inside, so a lower alpha there must have been carried in from the left.
        pen.DrawAsMoves({Point(20, 30), Point(35, 30), Point(50, 30), Point(65, 30)});
        const uint32_t a = canvas.layer.GetPixel(48, 30) >> 24;
        if (keep)
            EXPECT_EQ(a, 255u);
        else
            EXPECT_LT(a, 200u);
        EXPECT_EQ(canvas.layer.GetPixel(70, 5), 0xFFE02010u); // out of reach
    }
}

TEST(Smudge, EightBitLayersSmudgeTheirValues)
{
    FixedClock clock(9);
    Canvas8 canvas(120, 60, 0);
    Paint(canvas);
    Pen pen(reru::BrushFinger, 20.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    // This time the stroke leaves the band, whose last column is 79. Column 88 was 0 at the start,
    // so a value above 0 there was dragged along.
    pen.DrawAsMoves({Point(60, 30), Point(75, 30), Point(90, 30), Point(105, 30)});
    EXPECT_GT(canvas.layer.GetPixel(88, 30), 0);
    EXPECT_EQ(canvas.layer.GetPixel(100, 5), 0);
}

TEST(Smudge, OnlyTheCellsTheStrokeReachesAreCopied)
{
    FixedClock clock(9);
    Canvas32 canvas(1024, 1024, 0xFF808080);
    Pen pen(reru::BrushFinger, 20.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.DrawAsMoves({Point(300, 300), Point(320, 300), Point(340, 300)});
    // The 8 x 8 grid spans the 1024-pixel canvas, which makes a cell 128 pixels wide. The stroke's
    // points at 300 to 340 lie in column 2, row 2; the upper bound of four leaves room for
    // neighbours.
    int cells = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            cells += canvas.density.work64.IsTileExist(col, row) ? 1 : 0;
    EXPECT_GE(cells, 1);
    EXPECT_LE(cells, 4);
    // Smudging a uniform grey must give back exactly that grey, so repeated dabs may not let the
    // value drift by rounding.
    EXPECT_EQ(canvas.layer.GetPixel(330, 300), 0xFF808080u);
}

TEST(Mix, OverTransparencyNothingIsDrawnYetTheDabsCount)
{
    FixedClock clock(9);
    Canvas32 canvas(80, 60, 0);
    Pen pen(reru::BrushMix, 20.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(10, 30), Point(60, 30)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
    EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start));

    // An 8-bit layer has no alpha of its own, so here a layer of zeros takes the part of
    // transparency.
    Canvas8 blank(80, 60, 0);
    Pen pen8(reru::BrushMix, 20.0);
    ASSERT_TRUE(Bind(pen8.brush, blank));
    pen8.SetPoints({Point(10, 30), Point(60, 30)});
    EXPECT_TRUE(pen8.DrawAll(dirty));
    EXPECT_TRUE(brushtest::SamePixels(blank.layer, blank.start));
}

TEST(Mix, TheMeanAroundTheDabIsSmearedIn)
{
    FixedClock clock(9);
    Canvas32 canvas(120, 60, 0xFF2040F0);
    Paint(canvas);
    Pen pen(reru::BrushMix, 24.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(20, 30), Point(100, 30)});
    reru::NRECT dirty;
    pen.DrawAll(dirty);
    // Columns 38 and 42 lie on either side of the band's edge at 40, so the pair shows the colours
    // going both ways.
    const uint32_t p = canvas.layer.GetPixel(38, 30);
    // Blue taken into the red band's edge and red into the blue.
    EXPECT_NE(p, 0xFF2040F0u);
    EXPECT_NE(canvas.layer.GetPixel(42, 30), 0xFFE02010u);
    EXPECT_EQ(canvas.layer.GetPixel(60, 5), 0xFFE02010u);
}

TEST(BlurSmudgeMix, OneBitLayersGetNothing)
{
    for (const int kind : {reru::BrushBlur, reru::BrushFinger, reru::BrushMix}) {
        Canvas1 canvas(60, 40, 0);
        canvas.layer.FillRect(20, 0, 20, 40, 1);
        canvas.BeginStroke();
        Pen pen(kind, 16.0);
        ASSERT_TRUE(Bind(pen.brush, canvas));
        pen.SetPoints({Point(10, 20), Point(50, 20)});
        reru::NRECT dirty;
        // Bind accepts the 1-bit layer; the refusal comes from the drawing call, which returns
        // false and leaves the layer as it was.
        EXPECT_FALSE(pen.DrawAll(dirty)) << kind;
        EXPECT_TRUE(brushtest::SamePixels(canvas.layer, canvas.start)) << kind;
        EXPECT_FALSE(reru::CMangaBrush::KindFitsDepth(kind, 1));
    }
}

TEST(Blur, BlursTheStartCopyUnderTheCoverageOnly)
{
    FixedClock clock(9);
    Canvas32 canvas(120, 60, 0xFF2040F0);
    Paint(canvas);
    Pen pen(reru::BrushBlur, 20.0);
    pen.info.property.values[0] = 100;
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(20, 30), Point(100, 30)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
    // The band's edge is soft under the stroke and hard away from it.
    const uint32_t edge = canvas.layer.GetPixel(40, 30);
    EXPECT_NE(edge, 0xFFE02010u);
    EXPECT_NE(edge, 0xFF2040F0u);
    // Columns 39 and 40 are the last blue and the first red one. Row 2 is 28 rows above the
    // stroke, so both keep their exact colours.
    EXPECT_EQ(canvas.layer.GetPixel(40, 2), 0xFFE02010u);
    EXPECT_EQ(canvas.layer.GetPixel(39, 2), 0xFF2040F0u);
    // Far from an edge a blur changes nothing.
    EXPECT_EQ(canvas.layer.GetPixel(60, 30), 0xFFE02010u);
}

TEST(Blur, ACallOverThePreviousRectangleAddsNothing)
{
    FixedClock clock(9);
    Canvas8 canvas(120, 60, 0);
    Paint(canvas);
    Pen pen(reru::BrushBlur, 20.0);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(30, 30), Point(50, 30)});
    reru::NRECT dirty;
    ASSERT_TRUE(pen.DrawAll(dirty));
    // The rest of the test depends on this: the composite compares the rectangle it is given with
    // the one remembered from the last call.
    ASSERT_EQ(pen.brush.lastSegmentRect, dirty);
    // More coverage in the same rectangle: that call composites nothing.
    canvas.density.work8.FillRect(dirty.x, dirty.y, dirty.width, dirty.height, 255);
    reru::CImageTile8 before;
    before.Resize(120, 60);
    before.Copy(canvas.layer);
    pen.brush.Composite8(pen.info, pen.settings, dirty);
    EXPECT_TRUE(brushtest::SamePixels(canvas.layer, before));
    // A larger one does.
    reru::NRECT larger = dirty;
    // The new coverage lies wholly inside the old rectangle, yet it takes effect once the
    // rectangle passed in is no longer covered by the previous one. The band's edge at column 40
    // is under it, so the blur has something to change.
    larger.Inflate(4, 0);
    pen.brush.Composite8(pen.info, pen.settings, larger);
    EXPECT_FALSE(brushtest::SamePixels(canvas.layer, before));
}

} // namespace
