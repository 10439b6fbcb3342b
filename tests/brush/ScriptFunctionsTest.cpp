/*
 * Checks what the bs_ functions answer and draw when a brush script calls them. Most bodies are
 * wrapped into a script's main and run as a dab on a small layer; results are read back from the
 * script's globals or from the layer's pixels. Tables of bodies and expected answers cover
 * numbers, colours and figure boxes, and the drawing tests compare pixels. A number that was not
 * set reads as -999999, so a body that stopped early cannot pass for one that answered 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "BrushCanvas.h"
#include "ScriptFixture.h"
#include "brush/ScriptGlobals.h"
#include "image/Shape.h"

namespace {

using reru::CMangaBrush;
using scripttest::GlobalNumber;
using scripttest::GlobalString;
using scripttest::ScriptRun;

// Runs main once on a 64 x 64 transparent 32-bit layer and answers the named global.
struct Probe {
    brushtest::Canvas32 canvas{64, 64, 0};
    CMangaBrush brush;
    ScriptRun run;

    // The body is pasted between the head and the end of main on one line, so it can use x, y and
    // p but must not hold a Lua line comment, which would swallow the closing end. Names assigned
    // without local become globals, which is how results get out.
    explicit Probe(const std::string& mainBody) : run("function main(x, y, p) " + mainBody + " end")
    {
        brushtest::Bind(brush, canvas);
    }
    double Run()
    {
        run.Main(brush);
        EXPECT_EQ(brush.errorMessage, "");
        return GlobalNumber(brush, "r");
    }
};

TEST(ScriptFunctions, NumericQueries)
{
    struct Case {
        const char* body;
        double expected;
    };
    // bs_atan takes x before y: (0, -3) points along -y and gives -pi/2. The rotate case packs two
    // answers into one number: (1, 0) turned by a quarter is (0, 1), so a * 1000 + b is 1, and the
    // rounding error in a stays below the tolerance.
    const Case cases[] = {
        {"r = bs_atan(0, -3)", -std::numbers::pi / 2},
        {"r = bs_atan(0, 3)", std::numbers::pi / 2},
        {"r = bs_atan(0, 0)", 0.0},
        {"r = bs_atan(-0.0, -0.0)", 0.0},
        {"r = bs_atan(-1, 0)", std::numbers::pi},
        {"r = bs_atan(1, 1)", std::numbers::pi / 4},
        {"r = bs_distance(3, 4)", 5.0},
        {"r = bs_distance(0, 0)", 0.0},
        {"r = bs_distance(0/0, 1)", 0.0},
        // Arguments count from the end: leading extras are ignored, missing ones read 0.
        {"r = bs_distance(99, 3, 4)", 5.0},
        {"r = bs_distance(4)", 4.0},
        {"r = bs_distance()", 0.0},
        {"r = bs_distance('x', {})", 0.0},
        {"local a, b = bs_rotate(1, 0, math.pi / 2) r = a * 1000 + b", 1.0},
        {"r = bs_grand(5, 0)", 5.0},
        {"r = (bs_opaque() == bs_opacity()) and 1 or 0", 1.0},
        {"r = bs_canvas_width() * 10000 + bs_canvas_height()", 3000 * 10000 + 2000},
        {"r = bs_canvas_dpi()", 350},
        {"r = bs_canvas_angle()", 0.5},
        {"r = bs_param3()", 42},
        {"r = bs_param10()", -7},
    };
    for (const Case& c : cases) {
        Probe probe(c.body);
        probe.brush.SetCanvasInfo(3000, 2000, 350, 0.5);
        // The array counts from 0 and the script functions from 1, so index 2 answers bs_param3
        // and index 9 bs_param10. Both are set before Run, as main reads them while it runs.
        probe.run.script.info.property.values[2] = 42;
        probe.run.script.info.property.values[9] = -7;
        const double r = probe.Run();
        EXPECT_NEAR(r, c.expected, 1e-12) << c.body;
    }
}

TEST(ScriptFunctions, ArgumentsRoundHalvesToEven)
{
    // bs_pixel_set takes integers: 2.5 rounds to 2, 3.5 to 4, -0.5 to 0.
    Probe probe("bs_pixel_set(2.5, 3.5, 0, 0, 0, 255) bs_pixel_set(-0.5, 10.4999, 0, 0, 0, 255)");
    probe.Run();
    EXPECT_EQ(probe.canvas.layer.GetPixel(2, 4), 0xFF000000u);
    // Rounding halves upwards would have put 2.5 at column 3, so this pixel must stay empty. In
    // the second call -0.5 has to become 0: as -1 it would fall outside the layer.
    EXPECT_EQ(probe.canvas.layer.GetPixel(3, 4), 0u);
    EXPECT_EQ(probe.canvas.layer.GetPixel(0, 10), 0xFF000000u);
}

TEST(ScriptFunctions, BaseLanguagePreviewAndColours)
{
    {
        Probe probe("local a, b = bs_base() r = a * 1000 + b");
        EXPECT_EQ(probe.Run(), -1000 - 1); // unset: -1, -1
    }
    {
        Probe probe("local a, b = bs_base() r = a * 1000 + b");
        probe.brush.baseX = -1.0;
        probe.brush.baseY = 5.0;
        probe.brush.SetOrigin(2, 3);
        // The script sees the base relative to the origin: (-1, 5) with the origin at (2, 3) is
        // answered as (-3, 2), packed as -3 * 1000 + 2 = -2998.
        EXPECT_EQ(probe.Run(), -3 * 1000 + 2);
    }
    reru::TScriptGlobals& globals = reru::ScriptGlobals();
    // The language is shared by the whole test program, so it is saved here and put back after the
    // loop. A failed EXPECT does not leave the function, so the restoring line is still reached.
    const std::string saved = globals.language;
    for (const char* code : {"", "zh", "ja"}) {
        globals.language = code;
        Probe probe("lang = bs_lang()");
        probe.Run();
        EXPECT_EQ(GlobalString(probe.brush, "lang"), code[0] ? code : "en");
    }
    globals.language = saved;
    {
        Probe probe("r = bs_preview() and 1 or 0");
        EXPECT_EQ(probe.Run(), 0);
        probe.brush.previewMode = 1;
        EXPECT_EQ(probe.Run(), 1);
    }
    struct Case {
        const char* body;
        double expected;
    };
    // Three channels are packed into one number, so 0x10, 0x20, 0x30 reads as 0x102030. bs_forebg
    // blends from the back colour at 0 to the fore colour at 1, and 7 is held to 1.
    const Case colours[] = {
        {"local a, b, c = bs_fore() r = a * 65536 + b * 256 + c", 0x102030},
        {"local a, b, c = bs_bg() r = a * 65536 + b * 256 + c", 0xF0E0D0},
        {"local a, b, c = bs_forebg(0) r = a * 65536 + b * 256 + c", 0xF0E0D0},
        {"local a, b, c = bs_forebg(1) r = a * 65536 + b * 256 + c", 0x102030},
        {"local a, b, c = bs_forebg(7) r = a * 65536 + b * 256 + c", 0x102030},
        // At t = 0.5 the opacity byte is 127: 16 x 127 + 240 x 128 over 255.
        {"local a = bs_forebg(0.5) r = a", 128},
    };
    for (const Case& c : colours) {
        Probe probe(c.body);
        probe.run.settings.foreColor = 0xFF102030;
        probe.run.settings.backColor = 0xFFF0E0D0;
        EXPECT_EQ(probe.Run(), c.expected) << c.body;
    }
}

TEST(ScriptFunctions, DabQueries)
{
    Probe probe("w, wmax, wmin = bs_width(), bs_width_max(), bs_width_min() dx, dy = bs_dir() nx, ny = bs_normal()");
    probe.run.dab.radius = 3.0;
    probe.run.dab.radiusMax = 5.0;
    probe.run.dab.radiusMin = 1.0;
    probe.run.Main(probe.brush, 10, 10);
    EXPECT_EQ(GlobalNumber(probe.brush, "w"), 6.0);
    EXPECT_EQ(GlobalNumber(probe.brush, "wmax"), 10.0);
    EXPECT_EQ(GlobalNumber(probe.brush, "wmin"), 2.0);
    // The stroke runs to +x: direction (1, 0), the normal turned a quarter towards +y.
    EXPECT_NEAR(GlobalNumber(probe.brush, "dx"), 1.0, 1e-12);
    EXPECT_NEAR(GlobalNumber(probe.brush, "dy"), 0.0, 1e-12);
    EXPECT_NEAR(GlobalNumber(probe.brush, "nx"), 0.0, 1e-12);
    EXPECT_NEAR(GlobalNumber(probe.brush, "ny"), 1.0, 1e-12);
}

TEST(ScriptFunctions, FigureRegionsAndTransforms)
{
    struct Case {
        const char* body;
        const char* expected; // x, y, w, h
    };
    // A region is the box of the points: (3, 4), (-1, 10), (5, 6) span x -1 to 5 and y 4 to 10,
    // hence -1 4 6 6. No points give a width and height of -1, which tells an empty figure from a
    // single point with its 0 by 0 box. A negative factor still gives a positive height: y values
    // 2 and 4 become -2 and -4, so the box starts at -4.
    const Case cases[] = {
        {"", "0 0 -1 -1"},
        {"bs_polygon(3, 4)", "3 4 0 0"},
        {"bs_polygon(3, 4) bs_polygon(-1, 10) bs_polygon(5, 6)", "-1 4 6 6"},
        {"bs_polygon(3, 4) bs_polygon(5, 8) bs_polygon_move(10, 20)", "13 24 2 4"},
        {"bs_polygon(0, 0) bs_polygon(4, 2) bs_polygon_move_center()", "-2 -1 4 2"},
        {"bs_polygon_move_center()", "0 0 -1 -1"},
        {"bs_polygon(1, 2) bs_polygon(3, 4) bs_polygon_mul(2, -1)", "2 -4 4 2"},
        {"bs_polygon(2, 0) bs_polygon(4, 0) bs_polygon_rotate(math.pi)", "-4 0 2 0"},
        {"bs_polygon(1, 1) bs_polygon(2, 2) bs_polygon_clear()", "0 0 -1 -1"},
    };
    for (const Case& c : cases) {
        // The script rounds the numbers before formatting them: a turn by math.pi leaves errors
        // near 1e-16, which %g would print and so break the text comparison.
        Probe probe(std::string(c.body) +
                    " local a, b, w, h = bs_polygon_region() "
                    "s = string.format('%g %g %g %g', math.floor(a + 0.5), math.floor(b + 0.5), "
                    "math.floor(w + 0.5), math.floor(h + 0.5))");
        probe.Run();
        EXPECT_EQ(GlobalString(probe.brush, "s"), c.expected) << c.body;
    }
    // The point given to bs_bezier_begin counts in the box when a curve or line follows it, as in
    // the y case, whose box starts at 1 1. When bs_bezier_m comes next, the path starts there
    // instead: (4, 4), (6, 6) and (8, 2) give 4 2 4 4 with no trace of (1, 1).
    const Case paths[] = {
        {"", "0 0 -1 -1"},
        // The box of every control point, not of the curve.
        {"bs_bezier_begin(0, 0) bs_bezier_c(10, -20, 30, 40, 50, 0)", "0 -20 50 60"},
        {"bs_bezier_begin(0, 0) bs_bezier_l(10, 10) bs_bezier_move(5, 5)", "5 5 10 10"},
        {"bs_bezier_begin(0, 0) bs_bezier_l(10, 10) bs_bezier_move_center()", "-5 -5 10 10"},
        {"bs_bezier_begin(0, 0) bs_bezier_l(10, 10) bs_bezier_mul(2, 3)", "0 0 20 30"},
        {"bs_bezier_begin(1, 1) bs_bezier_m(4, 4) bs_bezier_v(6, 6, 8, 2)", "4 2 4 4"},
        {"bs_bezier_begin(1, 1) bs_bezier_y(6, 9, 8, 2)", "1 1 7 8"},
        {"bs_bezier_begin(0, 0) bs_bezier_l(10, 0) bs_bezier_rotate(math.pi / 2)", "0 0 0 10"},
        {"bs_bezier_begin(0, 0) bs_bezier_l(10, 0) bs_bezier_clear()", "0 0 -1 -1"},
    };
    for (const Case& c : paths) {
        Probe probe(std::string(c.body) +
                    " local a, b, w, h = bs_bezier_region() "
                    "s = string.format('%g %g %g %g', math.floor(a + 0.5), math.floor(b + 0.5), "
                    "math.floor(w + 0.5), math.floor(h + 0.5))");
        probe.Run();
        EXPECT_EQ(GlobalString(probe.brush, "s"), c.expected) << c.body;
    }
}

TEST(ScriptFunctions, FiguresLiveUntilFilledAcrossCalls)
{
    brushtest::Canvas32 canvas(64, 64, 0);
    CMangaBrush brush;
    brushtest::Bind(brush, canvas);
    ScriptRun run(R"(
        n = 0
        function main(x, y)
            n = n + 1
            if n == 1 then bs_polygon(10, 10) bs_polygon(30, 10) end
            if n == 2 then bs_polygon(30, 30) bs_polygon(10, 30) bs_fill(0, 0, 255, 255) end
            local a, b, w, h = bs_polygon_region()
            after = w
        end)");
    run.Main(brush);
    EXPECT_EQ(canvas.layer.GetPixel(20, 20), 0u);
    // With firstDab at 0 the stroke goes on with the script already open, so n reaches 2 and the
    // two points of the first call are still in the figure. The second call completes the square
    // from 10 to 30 and fills it.
    brush.firstDab = 0;
    uint8_t drawn = 0;
    brush.DrawScript(run.dab, 0, 1.0, 0.5, drawn);
    EXPECT_EQ(canvas.layer.GetPixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(GlobalNumber(brush, "after"), -1); // emptied by the fill
}

TEST(ScriptFunctions, FillDrawsBothFiguresAndEmptyFiguresDrawNothing)
{
    {
        Probe probe("bs_fill(0, 0, 0, 255) r = 1");
        probe.Run();
        EXPECT_FALSE(probe.canvas.layer.AnyTile());
    }
    {
        // Polygon and path in one fill; a path of two sub-paths whose inner one runs the other
        // way cuts a hole.
        Probe probe("bs_polygon(2, 2) bs_polygon(8, 2) bs_polygon(8, 8) bs_polygon(2, 8) "
                    "bs_bezier_begin(0, 0) bs_bezier_m(20, 20) bs_bezier_l(60, 20) bs_bezier_l(60, 60) "
                    "bs_bezier_l(20, 60) bs_bezier_l(20, 20) "
                    "bs_bezier_m(30, 30) bs_bezier_l(30, 50) bs_bezier_l(50, 50) bs_bezier_l(50, 30) "
                    "bs_bezier_l(30, 30) bs_fill(0, 0, 0, 255)");
        probe.Run();
        EXPECT_EQ(probe.canvas.layer.GetPixel(5, 5), 0xFF000000u);
        EXPECT_EQ(probe.canvas.layer.GetPixel(25, 25), 0xFF000000u);
        EXPECT_EQ(probe.canvas.layer.GetPixel(40, 40), 0u);
    }
    {
        // One sub-path: a single outline, filled as a polygon.
        Probe probe("bs_bezier_begin(0, 0) bs_bezier_m(10, 10) bs_bezier_c(50, 0, 50, 60, 10, 50) bs_fill(0, 0, 0, 255)");
        probe.Run();
        // Halfway along the curve is (40, 30), so (30, 30) lies between the bulge and the straight
        // closing side at x = 10, while (5, 30) lies beyond that side.
        EXPECT_EQ(probe.canvas.layer.GetPixel(30, 30), 0xFF000000u);
        EXPECT_EQ(probe.canvas.layer.GetPixel(5, 30), 0u);
    }
}

TEST(ScriptFunctions, EllipseIsADiscWhenRoundAndSmallElseAPolygon)
{
    struct Case {
        const char* call;
        bool polygon;
    };
    // The large ellipse is centred at x = -1470 with a half width of 1500, so its right edge
    // crosses the layer at x = 30 and there are pixels to compare.
    const Case cases[] = {
        {"bs_ellipse(30, 30, 8, 8, 0, 0, 0, 0, 255)", false},
        {"bs_ellipse(30, 30, 8, 6, 0, 0, 0, 0, 255)", true},
        {"bs_ellipse(30, 30, 8, 8, 1, 0, 0, 0, 255)", false},
        {"bs_ellipse(-1470, 30, 3000, 3000, 0, 0, 0, 0, 255)", true},
    };
    for (const Case& c : cases) {
        Probe probe(c.call);
        probe.Run();
        // The same shape drawn directly each way.
        brushtest::Canvas32 disc(64, 64, 0), poly(64, 64, 0);
        CMangaBrush a, b;
        brushtest::Bind(a, disc);
        brushtest::Bind(b, poly);
        a.scriptAntiAlias = b.scriptAntiAlias = probe.brush.scriptAntiAlias;
        double x = 0, w = 0, h = 0;
        // Reads x and the sides back out of the call text for the direct drawings. The literal 30
        // in the format must match the call, so a case with another y ends the test here.
        ASSERT_EQ(std::sscanf(c.call, "bs_ellipse(%lf, 30, %lf, %lf", &x, &w, &h), 3);
        a.ScriptFillCircle(x, 30, w / 2, 0xFF000000, 255, true, 1.0);
        reru::CShape shape;
        shape.SetEllipse(x, 30, w, h, 0);
        b.ScriptFillPolygon(shape.GetPoints(), 0xFF000000, 255);
        EXPECT_TRUE(brushtest::SamePixels(probe.canvas.layer, c.polygon ? poly.layer : disc.layer)) << c.call;
        // The two ways must differ for the small shapes, or the comparison above would pass
        // whichever way was chosen.
        if (w < 100) {
            EXPECT_FALSE(brushtest::SamePixels(disc.layer, poly.layer)) << c.call;
        }
    }
}

TEST(ScriptFunctions, DrawingWithoutATargetDrawsNothing)
{
    CMangaBrush brush;
    ScriptRun run("function main() bs_rect(0, 0, 10, 10, 0, 0, 0, 255) bs_ellipse(5, 5, 4, 4, 0, 0, 0, 0, 255) "
                  "bs_air(5, 5, 4, 0.5, 0, 0, 0, 255) bs_pixel_set(1, 1, 0, 0, 0, 255) "
                  "bs_polygon(0, 0) bs_polygon(5, 0) bs_polygon(5, 5) bs_fill(0, 0, 0, 255) "
                  "r, g, b, a = bs_pixel_get(1, 1) alpha = bs_pixel_get_alpha(1, 1) end");
    run.Main(brush);
    EXPECT_EQ(brush.errorMessage, "");
    // Without a layer both reads have to answer 0. An unassigned global would read as -999999, so
    // these checks also show that main ran to its last statement.
    EXPECT_EQ(GlobalNumber(brush, "a"), 0);
    EXPECT_EQ(GlobalNumber(brush, "alpha"), 0);
}

} // namespace
