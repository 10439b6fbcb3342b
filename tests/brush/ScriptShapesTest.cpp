/*
 * Draws with CMangaBrush's script calls on 32-bit, 8-bit and 1-bit canvases and checks the
 * resulting pixels and the touched box, scriptRect. A test creates a canvas, fills its mask where
 * needed, binds the brush to it and sets modes such as eraseMode or scriptDrawMode before drawing.
 * Shapes land in the canvas layer or, with scriptDrawMode at 1, in the density's work8 image.
 * Table-driven tests take a fresh canvas and brush per case, because pixels and scriptRect build
 * up from call to call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "image/CircleDab.h"

namespace {

using reru::CMangaBrush;
using reru::NRECT;
using Points = std::vector<reru::CVector2<double>>;

// The corners run round the perimeter. In a crossing order the same four points would make a bow
// tie, not a filled square.
Points Square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST(ScriptShapes, CircleGridFollowsTheRadius)
{
    struct Case {
        double radius;
        int grid;
    };
    // Smaller discs get a finer grid. The radii sit on both sides of the steps: 1.99 still gives 9
    // while 2.0 gives 7, and 4.99 gives 5 while 5.0 gives 4.
    const Case cases[] = {{1.5, 9}, {1.99, 9}, {2.0, 7}, {2.5, 7}, {3.0, 5}, {4.0, 5}, {4.99, 5}, {5.0, 4}, {40, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(CMangaBrush::ScriptCircleGrid(c.radius), c.grid) << c.radius;
        // The disc drawn is the image core's disc at that grid.
        brushtest::Canvas32 canvas(32, 32, 0);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas);
        brush.ScriptFillCircle(15.3, 14.6, c.radius, 0xFF000000, 255, true, 1.0);
        reru::CImageTile32 expected;
        expected.Resize(32, 32);
        reru::TCircleInfo32 info;
        info.colour = 0xFF000000;
        info.subSample.count = c.grid;
        reru::FillCircleTileSerial32(expected, nullptr, 0, 0, 15.3, 14.6, c.radius, &info);
        EXPECT_TRUE(brushtest::SamePixels(canvas.layer, expected)) << c.radius;
        // The box is the radius plus one pixel on each side, cut to int. Radius 1.5 gives x =
        // int(12.8) = 12, y = int(12.1) = 12 and a width of 5. For radius 40 the cut goes towards
        // zero, so x = int(-25.7) = -25; a floor would give -26 and fail.
        EXPECT_EQ(brush.scriptRect, NRECT(int(15.3 - c.radius - 1), int(14.6 - c.radius - 1), int(2 * c.radius + 2),
                                          int(2 * c.radius + 2)))
            << c.radius;
    }
}

TEST(ScriptShapes, AHalfSelectedPixelTakesHalfTheOpacity)
{
    {
        brushtest::Canvas32 canvas(16, 16, 0);
        // Mask and opacity multiply: 255 x 128 / 255 = 128, which is the 0x80 alpha expected from
        // a black pixel on an empty layer.
        canvas.mask.Fill(128);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas, true);
        brush.ScriptSetPixel(3, 4, 0, 0, 0, 255);
        EXPECT_EQ(canvas.layer.GetPixel(3, 4), 0x80000000u);
        brush.ScriptSetPixel(5, 4, 0, 0, 0, 1); // 1 x 128 / 255 is 0: nothing
        EXPECT_EQ(canvas.layer.GetPixel(5, 4), 0u);
    }
    {
        brushtest::Canvas8 canvas(16, 16, 0);
        canvas.mask.Fill(128);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas, true);
        brush.ScriptSetPixel(3, 4, 0, 0, 0, 255);
        EXPECT_EQ(canvas.layer.GetPixel(3, 4), 128);
    }
    {
        // On 1 bit the mask is a threshold at 128.
        brushtest::Canvas1 canvas(16, 16, 0);
        canvas.mask.Fill(127);
        canvas.mask.SetPixel(6, 6, 128);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas, true);
        brush.ScriptSetPixel(5, 6, 0, 0, 0, 255);
        brush.ScriptSetPixel(6, 6, 0, 0, 0, 255);
        EXPECT_EQ(canvas.layer.GetPixel(5, 6), 0);
        EXPECT_EQ(canvas.layer.GetPixel(6, 6), 1);
    }
}

TEST(ScriptShapes, PixelsFollowEraseAndProtectAlpha)
{
    brushtest::Canvas32 canvas(16, 16, 0x80FFFFFF);
    CMangaBrush brush;
    brushtest::Bind(brush, canvas);
    brush.ScriptSetPixel(1, 1, 0, 0, 0, 255);
    EXPECT_EQ(canvas.layer.GetPixel(1, 1), 0xFF000000u);
    brush.SetKeepAlpha(true);
    brush.ScriptSetPixel(2, 1, 0, 0, 0, 255);
    EXPECT_EQ(canvas.layer.GetPixel(2, 1), 0x80000000u);
    brush.eraseMode = 1;
    // Erasing clears the whole pixel to 0 although the opacity is only 10, and it does so with
    // protect alpha still switched on.
    brush.ScriptSetPixel(3, 1, 0, 0, 0, 10);
    EXPECT_EQ(canvas.layer.GetPixel(3, 1), 0u);
    // One box around the three pixels drawn at x = 1, 2 and 3 on row 1, so three wide and one
    // high.
    EXPECT_EQ(brush.scriptRect, NRECT(1, 1, 3, 1));
}

TEST(ScriptShapes, CoverageModeKeepsTheLargestOfOverlappingShapes)
{
    for (int depth : {32, 8}) {
        brushtest::Canvas32 c32(64, 64, 0);
        brushtest::Canvas8 c8(64, 64, 0);
        CMangaBrush brush;
        if (depth == 32)
            brushtest::Bind(brush, c32);
        else
            brushtest::Bind(brush, c8);
        // Coverage sits in the density of whichever canvas was bound, so the same checks can run
        // for both depths.
        reru::CImageTile8& coverage = depth == 32 ? c32.density.work8 : c8.density.work8;
        brush.scriptDrawMode = 1;
        // All five shapes cover (25, 25) at 100. Adding them up or blending them would exceed 100
        // there; keeping the maximum leaves exactly 100, and only the later 180 raises it.
        brush.ScriptFillPolygon(Square(10, 10, 30, 30), 0xFF000000, 100);
        brush.ScriptFillPolygon(Square(20, 20, 40, 40), 0xFF000000, 100);
        brush.ScriptFillRect(25, 25, 10, 10, 0xFF000000, 100);
        brush.ScriptFillCircle(25, 25, 6, 0xFF000000, 100, true, 1.0);
        brush.ScriptSetPixel(25, 25, 0, 0, 0, 100);
        EXPECT_EQ(coverage.GetPixel(25, 25), 100) << depth;
        EXPECT_EQ(coverage.GetPixel(15, 15), 100) << depth;
        EXPECT_EQ(coverage.GetPixel(5, 5), 0) << depth;
        brush.ScriptSetPixel(25, 25, 0, 0, 0, 180);
        EXPECT_EQ(coverage.GetPixel(25, 25), 180) << depth;
        // The layer itself waits for compositing.
        if (depth == 32) {
            EXPECT_EQ(c32.layer.GetPixel(15, 15), 0u);
        } else {
            EXPECT_EQ(c8.layer.GetPixel(15, 15), 0);
        }
    }
}

TEST(ScriptShapes, CoverageLandsAtTheLayerOrigin)
{
    brushtest::Canvas32 canvas(64, 64, 0);
    CMangaBrush brush;
    brushtest::Bind(brush, canvas);
    // The origin shifts coverage but not the reported box: layer pixel (10, 10) is stored at (10 +
    // 5, 10 + 7) = (15, 17), while scriptRect stays at (10, 10).
    brush.SetOrigin(5, 7);
    brush.scriptDrawMode = 1;
    brush.ScriptFillRect(10, 10, 4, 4, 0xFF000000, 200);
    EXPECT_EQ(canvas.density.work8.GetPixel(15, 17), 200);
    EXPECT_EQ(canvas.density.work8.GetPixel(10, 10), 0);
    EXPECT_EQ(brush.scriptRect, NRECT(10, 10, 4, 4)); // layer pixels
}

TEST(ScriptShapes, AnUnfillablePolygonStillDirtiesItsBox)
{
    struct Case {
        const char* name;
        Points points;
        NRECT box;
    };
    // Each of the 130 teeth goes down to y = 30 and back up to y = 20, which adds two edges. A row
    // between those heights therefore crosses 260 edges, past the 255 named in the case below.
    std::vector<reru::CVector2<double>> comb = {{0, 0}, {600, 0}, {600, 20}};
    for (int t = 0; t < 130; ++t) {
        comb.push_back({600.0 - 2 * t - 1, 30});
        comb.push_back({600.0 - 2 * t - 2, 20});
    }
    comb.push_back({0, 20});
    // The boxes start 2 before the truncated minimum and are 5 larger than the truncated extent.
    // For the two points, x = 10 - 2 = 8 and width = 20 - 10 + 5 = 15; y = 12 - 2 = 10 and height
    // = 30 - 12 + 5 = 23.
    const Case cases[] = {
        {"two points", {{10.7, 12.2}, {20.1, 30.9}}, NRECT(8, 10, 15, 23)},
        {"more than 255 crossings", comb, NRECT(-2, -2, 605, 35)},
    };
    for (const Case& c : cases) {
        brushtest::Canvas32 canvas(640, 64, 0);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas);
        brush.ScriptFillPolygon(c.points, 0xFF000000, 255);
        EXPECT_FALSE(canvas.layer.AnyTile()) << c.name;
        EXPECT_EQ(brush.scriptRect, c.box) << c.name;
    }
}

TEST(ScriptShapes, OneBitShapesSetOrClearByTheColour)
{
    struct Case {
        const char* name;
        uint32_t colour;
        bool erase;
        bool withMask;
        int inside;
    };
    const Case cases[] = {
        {"black sets", 0xFF000000, false, false, 1},
        {"white clears", 0xFFFFFFFF, false, false, 0},
        {"black through a mask sets", 0xFF000000, false, true, 1},
        {"white through a mask clears", 0xFFFFFFFF, false, true, 0},
        {"erasing clears", 0xFF000000, true, false, 0},
    };
    for (const Case& c : cases) {
        // The layer starts as the opposite of the expected bit, so a shape that draws nothing
        // cannot pass.
        const int before = c.inside == 1 ? 0 : 1;
        brushtest::Canvas1 canvas(64, 64, 0);
        canvas.layer.FillRect(0, 0, 64, 64, uint8_t(before));
        canvas.mask.FillRect(0, 0, 32, 64, 255); // left half selected
        CMangaBrush brush;
        // The mask is filled in every case, but it only counts when this flag binds it. Without
        // it, (40, 20) changes just like (20, 20).
        brushtest::Bind(brush, canvas, c.withMask);
        brush.eraseMode = c.erase ? 1 : 0;
        brush.ScriptFillPolygon(Square(10, 10, 50, 50), c.colour, 255);
        brush.ScriptFillRect(10, 52, 40, 4, c.colour, 255);
        EXPECT_EQ(canvas.layer.GetPixel(20, 20), c.inside) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(20, 53), c.inside) << c.name;
        // Outside the selection the layer keeps what it had.
        EXPECT_EQ(canvas.layer.GetPixel(40, 20), c.withMask ? before : c.inside) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(5, 5), before) << c.name;
    }
}

TEST(ScriptShapes, ColourShapesThroughMaskProtectAlphaAndErase)
{
    struct Case {
        const char* name;
        bool mask, keepAlpha, erase;
        uint32_t inside, outsideMask;
    };
    // Half-transparent white makes each outcome distinct: painting lifts the alpha from 0x80 to
    // 0xFF, protect alpha holds it at 0x80 while the colour changes, and erasing takes it to 0.
    const uint32_t start = 0x80FFFFFF;
    const Case cases[] = {
        {"straight", false, false, false, 0xFF0000FF, 0xFF0000FF},
        {"masked", true, false, false, 0xFF0000FF, start},
        {"protect alpha", false, true, false, 0x800000FF, 0x800000FF},
        // Erasing takes the alpha away and leaves the colour channels.
        {"erase", false, false, true, 0x00FFFFFF, 0x00FFFFFF},
        {"masked erase", true, false, true, 0x00FFFFFF, start},
    };
    for (const Case& c : cases) {
        brushtest::Canvas32 canvas(64, 64, start);
        canvas.mask.FillRect(0, 0, 32, 64, 255);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas, c.mask);
        brush.SetKeepAlpha(c.keepAlpha);
        brush.eraseMode = c.erase ? 1 : 0;
        brush.ScriptFillPolygon(Square(10, 10, 50, 50), 0xFF0000FF, 255);
        EXPECT_EQ(canvas.layer.GetPixel(20, 20), c.inside) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(40, 20), c.outsideMask) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(5, 5), start) << c.name;
        // Scratch images are left empty for the next shape.
        if (brush.scratch32) {
            EXPECT_FALSE(brush.scratch32->AnyTile()) << c.name;
        }
    }
}

TEST(ScriptShapes, GreyShapesPaintInkOrSubtractIt)
{
    struct Case {
        const char* name;
        bool mask, erase;
        uint32_t colour;
        int inside, outsideMask;
    };
    // An 8-bit layer stores ink, so the colour is inverted: black gives 255 and grey 0x80 gives
    // 255 - 128 = 127. At full opacity the result replaces the starting 60 instead of adding to
    // it.
    const Case cases[] = {
        {"black ink", false, false, 0xFF000000, 255, 255},
        {"mid grey ink", false, false, 0xFF808080, 127, 127},
        {"masked", true, false, 0xFF000000, 255, 60},
        {"erase", false, true, 0xFF000000, 0, 0},
        {"masked erase", true, true, 0xFF000000, 0, 60},
    };
    for (const Case& c : cases) {
        brushtest::Canvas8 canvas(64, 64, 60);
        canvas.mask.FillRect(0, 0, 32, 64, 255);
        CMangaBrush brush;
        brushtest::Bind(brush, canvas, c.mask);
        brush.eraseMode = c.erase ? 1 : 0;
        brush.ScriptFillRect(10, 10, 40, 40, c.colour, 255);
        EXPECT_EQ(canvas.layer.GetPixel(20, 20), c.inside) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(40, 20), c.outsideMask) << c.name;
        EXPECT_EQ(canvas.layer.GetPixel(5, 5), 60) << c.name;
    }
}

TEST(ScriptShapes, PixelReadsPerDepth)
{
    brushtest::Canvas32 c32(8, 8, 0x80102030);
    brushtest::Canvas8 c8(8, 8, 200);
    brushtest::Canvas1 c1(8, 8, 0);
    c1.layer.SetPixel(2, 2, 1);
    // The brush called none is never bound to a canvas, and its reads must return 0 rather than
    // fail.
    CMangaBrush a, b, c, none;
    brushtest::Bind(a, c32);
    brushtest::Bind(b, c8);
    brushtest::Bind(c, c1);
    EXPECT_EQ(a.ScriptGetPixel(1, 1), 0x80102030u);
    EXPECT_EQ(a.ScriptGetAlpha(1, 1), 0x80);
    EXPECT_EQ(a.ScriptGetPixel(-1, 1), 0u);
    // Ink reads back as an opaque grey: 255 - 200 = 55, or 0x37 in each channel. The amount of ink
    // itself comes back as the alpha, 200.
    EXPECT_EQ(b.ScriptGetPixel(1, 1), 0xFF373737u);
    EXPECT_EQ(b.ScriptGetAlpha(1, 1), 200);
    EXPECT_EQ(c.ScriptGetPixel(2, 2), 0xFF000000u);
    EXPECT_EQ(c.ScriptGetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.ScriptGetAlpha(2, 2), 255);
    EXPECT_EQ(c.ScriptGetAlpha(1, 1), 0);
    EXPECT_EQ(none.ScriptGetPixel(1, 1), 0u);
    EXPECT_EQ(none.ScriptGetAlpha(1, 1), 0);
}

TEST(ScriptShapes, AbsurdShapesDrawNothingAndStayInRange)
{
    brushtest::Canvas32 canvas(64, 64, 0);
    CMangaBrush brush;
    brushtest::Bind(brush, canvas);
    // Converting 1e300 to int is undefined in C++, and x + width in the rectangle below does not
    // fit in 32 bits, so coordinates have to be limited before they become pixel positions.
    brush.ScriptFillPolygon({{1e300, 1e300}, {-1e300, 5}, {5, -1e300}}, 0xFF000000, 255);
    brush.ScriptFillRect(2147483000, 2147483000, 2147483647, 2147483647, 0xFF000000, 255);
    brush.ScriptFillRect(5, 5, -10, 4, 0xFF000000, 255);
    brush.ScriptFillCircle(1e300, 5, 4, 0xFF000000, 255, true, 1.0);
    brush.ScriptFillCircle(5, 5, 1e9, 0xFF000000, 255, false, 0.5);
    brush.ScriptSetPixel(-2147483647, 2147483647, 0, 0, 0, 255);
    // The box has grown over all the calls above, yet its width must stay positive and below
    // 134217728; an overflowed sum could turn it negative.
    EXPECT_LT(brush.scriptRect.width, 1 << 27);
    EXPECT_GT(brush.scriptRect.width, 0);
}

} // namespace
