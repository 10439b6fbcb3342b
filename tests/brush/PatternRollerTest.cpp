/*
 * Checks the pattern brush, the roller brush and the quad mapper by reading single pixels whose
 * source can be worked out by hand. Pattern tests draw whole one-point strokes, taking the pattern
 * from the stamp tool's images or from the brush's first tip. Roller tests mostly skip the stroke
 * walker: they place dabs one by one, look at the ribbon or coverage in the density buffers, and
 * call the composite step themselves. The roller keeps points and a frame position from dab to
 * dab, so the order of dabs and the reset before them matter.
 */
#include <gtest/gtest.h>

#include "BrushCanvas.h"
#include "TipFixture.h"
#include "brush/StrokeMaterial.h"
#include "brush/TexMapQuad.h"
#include "foundation/MangaTool.h"

namespace {

using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

// Holds the current tool at the stamp tool while alive.
class StampTool {
public:
    // The whole tool is saved before one field changes, since the tool is shared state and a
    // leftover variant would alter later tests.
    StampTool() : saved_(reru::GetMangaTool()) { reru::GetMangaTool().brushVariant = 2; }
    ~StampTool() { reru::GetMangaTool() = saved_; }
    // A copy would write the saved tool back a second time, at some later moment.
    StampTool(const StampTool&) = delete;
    StampTool& operator=(const StampTool&) = delete;

private:
    reru::CMangaTool saved_;
};

// A 1-bit pattern of vertical stripes two pixels wide.
struct Stripes {
    reru::CImage1 image;
    Stripes()
    {
        // Columns 0 and 1 are set, 2 and 3 clear, so the bit at layer column x follows from x
        // modulo 4.
        image.Resize(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image.SetPixel(x, y, x < 2 ? 1 : 0);
    }
};

TEST(Pattern, TheStampPatternWithoutForeColourPaintsOpaqueBlack)
{
    // Must be alive while the strokes are drawn; the destructor puts the former tool back, even
    // when an ASSERT leaves the test early.
    StampTool stamp;
    const Stripes stripes;
    Canvas32 canvas(60, 40, 0);
    Pen pen(reru::BrushPattern, 16.0);
    pen.info.property.values[0] = 0;
    // A colour far from black, so that paint taking the foreground by mistake would show.
    pen.settings.foreColor = 0xFF20C040;
    pen.brush.SetPatternParam(nullptr, nullptr, &stripes.image);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(30, 20)});
    reru::NRECT dirty;
    EXPECT_TRUE(pen.DrawAll(dirty));
    // The bits do not matter for painting.
    EXPECT_EQ(canvas.layer.GetPixel(30, 20), 0xFF000000u);
    // Column 30 falls on a clear bit (30 mod 4 = 2) and column 32 on a set one, yet both are
    // painted.
    EXPECT_EQ(canvas.layer.GetPixel(32, 20), 0xFF000000u);

    // Erasing goes by the bits: set bits erase, clear ones keep.
    Canvas32 full(60, 40, 0xFF808080);
    Pen eraser(reru::BrushPattern, 16.0);
    eraser.brush.eraseMode = 1;
    eraser.brush.SetPatternParam(nullptr, nullptr, &stripes.image);
    ASSERT_TRUE(Bind(eraser.brush, full));
    eraser.SetPoints({Point(30, 20)});
    eraser.DrawAll(dirty);
    // Column 28 is a set bit: its alpha goes to 0 while the colour bytes stay. Column 31 is clear
    // and keeps its pixel whole.
    EXPECT_EQ(full.layer.GetPixel(28, 20), 0x00808080u);
    EXPECT_EQ(full.layer.GetPixel(31, 20), 0xFF808080u);
}

TEST(Pattern, TheBrushPaintsItsFirstTipRepeated)
{
    reru::CStrokeMaterialMulti tips;
    reru::CImage32 tile(4, 2);
    tile.Fill(0xFF0000FF);
    // A single odd pixel in a 4 x 2 tile shows both the repeat and its phase.
    tile.SetPixel(1, 0, 0xFFFF0000);
    tips.SetMaterial(0, tile);
    Canvas32 canvas(60, 40, 0);
    Pen pen(reru::BrushPattern, 20.0);
    pen.info.materials = &tips;
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(30, 20)});
    reru::NRECT dirty;
    pen.DrawAll(dirty);
    // Read at the layer position, wrapping: (29, 20) is tile pixel (1, 0).
    EXPECT_EQ(canvas.layer.GetPixel(29, 20), 0xFFFF0000u);
    EXPECT_EQ(canvas.layer.GetPixel(33, 20), 0xFFFF0000u);
    EXPECT_EQ(canvas.layer.GetPixel(30, 20), 0xFF0000FFu);
    // One row down is tile row 1, which has no odd pixel, so the vertical wrap is checked as well.
    EXPECT_EQ(canvas.layer.GetPixel(29, 21), 0xFF0000FFu);
    EXPECT_EQ(canvas.layer.GetPixel(5, 5), 0u);

    // Without a tip the brush composites nothing.
    Canvas32 bare(60, 40, 0);
    Pen none(reru::BrushPattern, 20.0);
    ASSERT_TRUE(Bind(none.brush, bare));
    none.SetPoints({Point(30, 20)});
    none.DrawAll(dirty);
    EXPECT_TRUE(brushtest::SamePixels(bare.layer, bare.start));
}

TEST(Pattern, EightAndOneBitLayers)
{
    StampTool stamp;
    reru::CImage8 grey(2, 2);
    grey.Fill(200);
    grey.SetPixel(0, 0, 50);
    Canvas8 canvas(40, 30, 0);
    Pen pen(reru::BrushPattern, 16.0);
    pen.brush.SetPatternParam(nullptr, &grey, nullptr);
    ASSERT_TRUE(Bind(pen.brush, canvas));
    pen.SetPoints({Point(20, 15)});
    reru::NRECT dirty;
    pen.DrawAll(dirty);
    // Layer position (20, 14) wraps to pattern pixel (0, 0) and (21, 14) to (1, 0).
    EXPECT_EQ(canvas.layer.GetPixel(20, 14), 50);
    EXPECT_EQ(canvas.layer.GetPixel(21, 14), 200);

    const Stripes stripes;
    Canvas1 bits(40, 30, 0);
    Pen pen1(reru::BrushPattern, 16.0);
    pen1.brush.SetPatternParam(nullptr, nullptr, &stripes.image);
    ASSERT_TRUE(Bind(pen1.brush, bits));
    pen1.SetPoints({Point(20, 15)});
    pen1.DrawAll(dirty);
    // On a 1-bit layer the pattern bits do decide the paint, unlike on the 32-bit layer above:
    // column 20 is a set bit, column 22 a clear one.
    EXPECT_EQ(bits.layer.GetPixel(20, 15), 1);
    EXPECT_EQ(bits.layer.GetPixel(22, 15), 0);
}

// A roller with tips over a 32- or 8-bit layer, its dabs placed by hand.
struct Roller {
    reru::CStrokeMaterialMulti tips;
    Pen pen{reru::BrushRoller, 10.0};
    reru::TBrushDab dab;
    // The pen and the dab keep pointers to members of this same object, so a copied Roller would
    // still point into the one it was copied from.
    Roller()
    {
        pen.info.materials = &tips;
        pen.settings.foreColor = 0xFF000000;
        pen.settings.backColor = 0xFFFFFFFF;
        pen.info.property.values[0] = 0; // the tips' own colours
        dab.stroke = &pen.stroke;
        dab.settings = &pen.settings;
        dab.radius = 5.0;
        pen.brush.firstDab = 1;
    }
    // Calls the roller step directly and tells whether it drew a piece of ribbon. Nothing reaches
    // the layer until a composite call.
    bool DabAt(double x, double y)
    {
        dab.x = x;
        dab.y = y;
        uint8_t drawn = 0;
        pen.brush.DrawRoller(dab, 1.0, 0.0, drawn);
        return drawn != 0;
    }
};

// With dabs 20 apart, the third draws from x = 10 to 30, the fourth has four points but the same
// two oldest, and the fifth drops the first point and draws from 30 to 50.
TEST(Roller, TheRibbonJoinsTheTwoOldestOfTheLastFourPoints)
{
    Canvas32 canvas(120, 40, 0);
    Roller roller;
    roller.tips.SetMaterial(0, brushtest::BarTip(10, 10, 0xFF3060C0));
    roller.pen.brush.SetOrigin(0, 0);
    ASSERT_TRUE(Bind(roller.pen.brush, canvas));
    roller.pen.brush.ResetStrokeState();
    // A reference to the buffer the brush draws in, so the checks below see each new dab.
    const reru::CImageTile32& ribbon = canvas.density.work32;
    EXPECT_FALSE(roller.DabAt(10, 20));
    EXPECT_FALSE(roller.DabAt(30, 20));
    // After two dabs the buffer may still be unsized or merely blank; both count as no ribbon.
    EXPECT_TRUE(brushtest::SamePixels(ribbon, reru::CImageTile32()) || ribbon.GetPixel(20, 20) == 0);
    EXPECT_TRUE(roller.DabAt(50, 20));
    // The quad from the first point to the second, the ribbon as wide as the dab.
    EXPECT_NE(ribbon.GetPixel(20, 20), 0u);
    EXPECT_NE(ribbon.GetPixel(11, 17), 0u);
    // A radius of 5 around y = 20 ends the ribbon near row 25, so row 26 stays empty.
    EXPECT_EQ(ribbon.GetPixel(20, 26), 0u);
    EXPECT_EQ(ribbon.GetPixel(40, 20), 0u);
    const double afterThird = roller.pen.brush.rollerPos;
    EXPECT_DOUBLE_EQ(afterThird, 20.0 / 10.0 * 10.0 / 10.0); // two ribbon widths, square frames
    // The fourth dab draws the same quad again, further along the frames; the fifth the next.
    EXPECT_TRUE(roller.DabAt(70, 20));
    EXPECT_EQ(ribbon.GetPixel(40, 20), 0u);
    EXPECT_EQ(roller.pen.brush.rollerPoints.size(), 4u);
    EXPECT_TRUE(roller.DabAt(90, 20));
    EXPECT_EQ(roller.pen.brush.rollerPoints.size(), 4u);
    EXPECT_DOUBLE_EQ(roller.pen.brush.rollerPoints.front().x, 30.0);
    EXPECT_NE(ribbon.GetPixel(40, 20), 0u);
    EXPECT_EQ(ribbon.GetPixel(60, 20), 0u);
    // Each drawn quad adds its own length of two widths, the repeated one included, so three quads
    // give 6.
    EXPECT_DOUBLE_EQ(roller.pen.brush.rollerPos, 3 * afterThird);

    // Compositing lays the ribbon on the layer at the brush opacity.
    roller.pen.settings.opacity = 1.0;
    // The layer began transparent and the tip is opaque, so at full opacity the ribbon pixel must
    // arrive unchanged.
    roller.pen.brush.Composite32(roller.pen.info, roller.pen.settings, reru::NRECT(0, 0, 120, 40));
    EXPECT_EQ(canvas.layer.GetPixel(40, 20), ribbon.GetPixel(40, 20));
}

TEST(Roller, EightBitLayersRollTheTipShapeIntoTheCoverage)
{
    Canvas8 canvas(80, 40, 0);
    Roller roller;
    roller.tips.SetMaterial(0, brushtest::BarTip(10, 10, 0xFF000000));
    ASSERT_TRUE(Bind(roller.pen.brush, canvas));
    roller.pen.brush.ResetStrokeState();
    roller.DabAt(10, 20);
    roller.DabAt(30, 20);
    // The first two dabs only collect points; the third is the first to draw.
    EXPECT_TRUE(roller.DabAt(50, 20));
    EXPECT_GT(canvas.density.work8.GetPixel(20, 20), 200);
    roller.pen.brush.Composite8(roller.pen.info, roller.pen.settings, reru::NRECT(0, 0, 80, 40));
    EXPECT_GT(canvas.layer.GetPixel(20, 20), 200);
}

TEST(Roller, FramesInTurnRepeatedOrNotAndInRandomOrder)
{
    Roller roller;
    // Widths 10, 11 and 12 keep the three frames distinct.
    for (int i = 0; i < 3; ++i)
        roller.tips.SetMaterial(i, brushtest::BarTip(10 + i, 10));
    roller.pen.brush.ResetStrokeState();
    const reru::CBrushInfo& info = roller.pen.info;
    reru::CMangaBrush& brush = roller.pen.brush;
    double scale = 0;
    const auto tip = [&](int i) { return roller.tips.Get(i, scale); };
    roller.pen.info.property.values[4] = 1; // repeated
    roller.pen.info.property.values[5] = 0;
    // The second argument is the last frame's index, not the count: frame 4 of three repeats as 4
    // mod 3 = 1.
    EXPECT_EQ(brush.RollerTip(4, 2, info), tip(1));
    roller.pen.info.property.values[4] = 0; // the last frame stays
    EXPECT_EQ(brush.RollerTip(1, 2, info), tip(1));
    // Past the end without repeating, frame 7 is held at the last index, 2.
    EXPECT_EQ(brush.RollerTip(7, 2, info), tip(2));
    roller.pen.info.property.values[5] = 1; // random order: the stroke's table
    roller.pen.info.property.values[4] = 1;
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(brush.RollerTip(f, 2, info), tip(brush.randomTable[f] % 3)) << f;
}

TEST(Roller, ColouringRampsAndTurnsHuesButKeepsGreys)
{
    Roller roller;
    reru::CImage32 frame(3, 1);
    frame.SetPixel(0, 0, 0xFFFF0000); // red
    // Equal channels have no hue to turn, so this pixel must survive, alpha included.
    frame.SetPixel(1, 0, 0x80808080); // grey
    frame.SetPixel(2, 0, 0xFF00FF00); // green
    roller.pen.info.property.values[1] = 50; // half a turn
    roller.pen.info.property.values[2] = 0;
    roller.pen.brush.ColorizeTip(0, frame, roller.dab);
    EXPECT_EQ(frame.GetPixel(0, 0), 0xFF00FFFFu);
    EXPECT_EQ(frame.GetPixel(1, 0), 0x80808080u);
    EXPECT_EQ(frame.GetPixel(2, 0), 0xFFFF00FFu);

    reru::CImage32 ramp(3, 1);
    ramp.SetPixel(0, 0, 0xFF000000);
    ramp.SetPixel(1, 0, 0x40FFFFFF);
    ramp.SetPixel(2, 0, 0xFF808080);
    roller.pen.info.property.values[0] = 1;
    // The hue turn is switched off so that only the ramp between the two colours acts.
    roller.pen.info.property.values[1] = 0;
    roller.pen.settings.foreColor = 0xFF102030;
    roller.pen.settings.backColor = 0xFFF0E0D0;
    roller.pen.brush.ColorizeTip(0, ramp, roller.dab);
    EXPECT_EQ(ramp.GetPixel(0, 0), 0xFF102030u); // dark takes the foreground
    EXPECT_EQ(ramp.GetPixel(1, 0), 0x40F0E0D0u); // light the background, alpha kept
    // g = 128: (16 x 127 + 240 x 128) rounded, and so on.
    const auto mix = [](uint32_t f, uint32_t b) {
        // Divides by 255 without a division. For 0x10 and 0xF0, x is 32752, and (32752 + 127 + 1)
        // >> 8 gives 128.
        const uint32_t x = f * 127 + b * 128;
        return (x + (x >> 8) + 1) >> 8;
    };
    EXPECT_EQ(ramp.GetPixel(2, 0), 0xFF000000u | mix(0x10, 0xF0) << 16 | mix(0x20, 0xE0) << 8 | mix(0x30, 0xD0));
}

TEST(TexMapQuad, RowsFasterThanAThousandSourcePixelsPerPixelAreLeftOut)
{
    reru::CImage32 strip(8, 4);
    strip.Fill(0xFF4080C0);
    reru::CTexMapInfo record;
    record.sampling = 0;
    record.wrap = 1;
    // Maps ten columns onto du x 10 source pixels, so du is the source step per pixel, and returns
    // how many pixels were written. Even du = 1 runs past the 8-pixel strip, which is why wrap is
    // on.
    const auto fill = [&](double du) {
        reru::CImageTile32 dst;
        dst.Resize(20, 10);
        reru::CTexMapPolygon quad;
        quad.Add(2, 2, 0, 0);
        quad.Add(12, 2, du * 10, 0);
        quad.Add(12, 6, du * 10, 4);
        quad.Add(2, 6, 0, 4);
        // Success is expected even for the step that is too fast: leaving out rows is not reported
        // as a failure.
        EXPECT_TRUE(reru::TexMapQuad32(dst, strip, quad, record));
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                n += dst.GetPixel(x, y) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(fill(1.0), 40);  // rows 2 .. 5, columns 2 .. 11
    EXPECT_EQ(fill(999.0), 40);
    // Just past the limit all four rows go, since they share the same step.
    EXPECT_EQ(fill(1001.0), 0);
    reru::CImageTile32 dst;
    dst.Resize(4, 4);
    reru::CTexMapPolygon line;
    line.Add(0, 0, 0, 0);
    line.Add(3, 3, 1, 1);
    // Two points enclose no area, and this is reported as false, unlike the skipped rows above.
    EXPECT_FALSE(reru::TexMapQuad32(dst, strip, line, record));
}

} // namespace
