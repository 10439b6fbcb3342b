/*
 * Draws rectangles, ellipses and polygons into the selection and checks the mask, the kind of
 * selection, the label and the area recorded for undo. The last argument of each shape call is the
 * mode: 0 replaces, 1 adds and 2 subtracts. Corner rounding, anti-aliasing and the fill rule are
 * taken from the fixture's control, and the angle from its view, so a test sets those before the
 * call and they hold for later calls too. The closing tests check the polygon and clipping
 * arithmetic by itself, without a document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/UndoData.h"
#include "edit/SelectShapes.h"
#include "image/PolygonMeasure.h"
#include "tests/edit/EditTestSupport.h"

using namespace reru;
using et::EditFixture;

namespace {

// The reference points into the fixture's engine and is valid only as long as the fixture is.
CMangaSelect& Select(EditFixture& f) { return *f.engine.GetSelects().ActiveItem(); }

// A star of five tips around (cx, cy), drawn as one line through every
// second tip: its centre lies inside twice.
std::vector<CVector2<double>> Pentagram(double cx, double cy, double r)
{
    std::vector<CVector2<double>> points;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, since y grows downwards, and turns by 144 degrees per point, skipping
        // one tip each time. Five such steps make two full turns, which is why the centre is
        // enclosed twice.
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

} // namespace

TEST(SelectRect, AnUnturnedPlainRectangleIsARectangleSelection)
{
    EditFixture f(300, 200);
    // Dragged from bottom right to top left: the same rectangle.
    SelectRect(&f.input, 80.7, 60.2, -50.5, -40.9, 50.5, 40.9, 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect);
    EXPECT_EQ(f.LastLabel(), "Select (Rect)");
    // A replacing shape can change pixels anywhere, so its record covers the whole canvas, not
    // just the rectangle.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(0, 0, 300, 200));
    // x = 30.2, y = 19.3, w = 50.5, h = 40.9 truncated: (30, 19, 50, 40).
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), 50 * 40);
    EXPECT_EQ(f.Selection().GetPixel(30, 19), 255);
    EXPECT_EQ(f.Selection().GetPixel(79, 58), 255);
    EXPECT_EQ(f.Selection().GetPixel(80, 58), 0);
    EXPECT_EQ(f.Selection().GetPixel(79, 59), 0);
    // The expected outline is built straight from the integer rectangle, so the comparison also
    // catches an outline made from the untruncated coordinates.
    CMangaAnts border;
    border.SetRect(f.Selection(), 30, 19, 50, 40);
    EXPECT_EQ(Select(f).GetAnts().Edges(), border.Edges());

    // Partly off the canvas: cut to it.
    SelectRect(&f.input, 280, -10, 50, 30, 50, 30, 0);
    // Columns 280 to 329 are cut at 300 and rows -10 to 19 at 0, which leaves 20 x 20. A cut
    // rectangle is still of the kind kRect.
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), 20 * 20);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect);

    // Rounded corners or a turned view make a pixel mask.
    f.control.selectRound = 1;
    SelectRect(&f.input, 20, 20, 100, 80, 100, 80, 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.Selection().GetPixel(70, 60), 255);
    EXPECT_LT(f.Selection().GetPixel(20, 20), 255) << "the corner is rounded off";
    // Switched off again so that the turned view alone accounts for the pixel mask below.
    f.control.selectRound = 0;
    f.view.GetInfo()->SetAngle(M_PI / 6);
    SelectRect(&f.input, 20, 20, 100, 80, 100, 80, 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
}

TEST(SelectRect, AddAndSubtractAreHardEdgedRectanglesAndPixelMasks)
{
    EditFixture f(300, 200);
    // Turned on to show that it has no effect on the unturned rectangles below.
    f.control.selectAntiAlias = 1;
    SelectRect(&f.input, 10, 10, 100, 100, 100, 100, 0);
    SelectRect(&f.input, 150, 10, 20, 20, 20, 20, 1);
    EXPECT_EQ(f.LastLabel(), "Select (+Rect)");
    // Adding can only change pixels under the shape, so only that rectangle is recorded.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(150, 10, 20, 20));
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), 100 * 100 + 20 * 20);

    // The half-pixel start is truncated to 30. Blending the edges would have left partial values
    // around the hole.
    SelectRect(&f.input, 30.5, 30.5, 10, 10, 10, 10, 2);
    EXPECT_EQ(f.LastLabel(), "Select (-Rect)");
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    // Exactly the integer rectangle (30, 30, 10, 10), no partial values.
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), 100 * 100 + 20 * 20 - 100);
    // Equal counts at thresholds 1 and 255 mean that no pixel holds a value in between.
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), et::CountAtLeast(f.Selection(), 1));
    EXPECT_EQ(f.Selection().GetPixel(30, 30), 0);
    EXPECT_EQ(f.Selection().GetPixel(39, 39), 0);
    EXPECT_EQ(f.Selection().GetPixel(40, 39), 255);

    // One undo takes the subtraction back.
    EXPECT_EQ(f.Undo(), 13);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), 100 * 100 + 20 * 20);
}

TEST(SelectRect, AShapeWithoutAreaClearsOnlyWhenItReplaces)
{
    struct Case {
        double x, y, w, h, sw, sh;
        const char* what;
    };
    // The first shape has no size, the second starts right of the 300 pixel wide canvas, and the
    // third ends at -60. None of them covers a pixel.
    const Case cases[] = {
        {50, 50, 0, 0, 0, 0, "a click"},
        {400, 50, 30, 30, 30, 30, "off the canvas"},
        {-100, -100, 40, 40, 40, 40, "above and left of it"},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1, 2}) {
            EditFixture f(300, 200);
            SelectRect(&f.input, 10, 10, 20, 20, 20, 20, 0);
            // Taken after the starting rectangle, so the difference counts only the steps of the
            // shape under test.
            const int steps = f.undo.GetCount();
            const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
            SelectRect(&f.input, c.x, c.y, c.w, c.h, c.sw, c.sh, mode);
            if (mode == 0) {
                EXPECT_EQ(f.LastLabel(), "Select (Clear)") << c.what;
                EXPECT_FALSE(f.Selection().HasContent()) << c.what;
                EXPECT_EQ(Select(f).GetType(), CMangaSelect::kNone);
                // On an empty selection the same click records nothing.
                SelectRect(&f.input, c.x, c.y, c.w, c.h, c.sw, c.sh, mode);
                // Still one step in total: the first call cleared the selection and the second
                // found nothing to clear.
                EXPECT_EQ(f.undo.GetCount(), steps + 1) << c.what;
            } else {
                EXPECT_EQ(f.undo.GetCount(), steps) << c.what << " mode " << mode;
                EXPECT_EQ(et::MaskPixels(f.Selection()), before) << c.what << " mode " << mode;
            }
            // Only the click has zero width. The starting rectangle is selected again first,
            // because in mode 0 the selection is empty by now and the ellipse would have nothing
            // to clear.
            if (c.w == 0) {
                // The ellipse tool's click behaves the same way.
                SelectRect(&f.input, 10, 10, 20, 20, 20, 20, 0);
                const int more = f.undo.GetCount();
                SelectEllipse(&f.input, c.x, c.y, c.w, c.h, c.sw, c.sh, mode);
                EXPECT_EQ(f.undo.GetCount(), mode == 0 ? more + 1 : more) << "ellipse mode " << mode;
                EXPECT_EQ(f.Selection().HasContent(), mode != 0);
            }
        }
    }
}

TEST(SelectRect, OnATurnedViewTheRectangleTurnsAboutItsCentre)
{
    EditFixture f(300, 300);
    f.control.selectAntiAlias = 0;
    f.view.GetInfo()->SetAngle(M_PI / 6);
    SelectRect(&f.input, 100, 120, 100, 60, 100, 60, 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    // The middle of the unturned rectangle, 100 + 100 / 2 and 120 + 60 / 2, which the turn leaves
    // in place.
    const double cx = 150, cy = 150;
    // Points along the turned long axis are inside, the unturned corners not.
    for (double t : {-45.0, 0.0, 45.0}) {
        const int x = int(cx + t * std::cos(M_PI / 6)), y = int(cy + t * std::sin(M_PI / 6));
        EXPECT_EQ(f.Selection().GetPixel(x, y), 255) << t;
    }
    EXPECT_EQ(f.Selection().GetPixel(102, 122), 0);
    EXPECT_EQ(f.Selection().GetPixel(197, 178), 0);
    // Turning keeps the area of 100 x 60; the tolerance allows for pixels cut by the slanted
    // edges.
    EXPECT_NEAR(et::CountAtLeast(f.Selection(), 128), 6000, 150);

    // Added on the turned view: the record covers the square of side
    // d = 2 sqrt 2 hypot(50, 30) + 10 around the centre.
    SelectRect(&f.input, 100, 120, 100, 60, 100, 60, 1);
    const double d = 2 * std::sqrt(2.0) * std::hypot(50.0, 30.0) + 10;
    // Here d is about 174.9, so the record is (62, 62, 174, 174) after truncation.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(int(cx - d / 2), int(cy - d / 2), int(d), int(d)));
}

TEST(SelectEllipse, EllipsesAlwaysMakePixelMasksWithSoftEdgesWhenAsked)
{
    EditFixture f(300, 200);
    f.control.selectAntiAlias = 1;
    SelectEllipse(&f.input, 50, 40, 100, 60, 100, 60, 0);
    EXPECT_EQ(f.LastLabel(), "Select (Ellipse)");
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.Selection().GetPixel(100, 70), 255);
    EXPECT_EQ(f.Selection().GetPixel(52, 42), 0);
    // The area of an ellipse with half axes 50 and 30 is about 4712. Counting from 128 up takes
    // the rim pixels that are at least half covered.
    EXPECT_NEAR(et::CountAtLeast(f.Selection(), 128), M_PI * 50 * 30, 60);
    EXPECT_GT(et::CountAtLeast(f.Selection(), 1), et::CountAtLeast(f.Selection(), 255)) << "an anti-aliased rim";

    SelectRect(&f.input, 0, 0, 300, 200, 300, 200, 0);
    SelectEllipse(&f.input, 50.3, 40.8, 100, 60, 100, 60, 2);
    EXPECT_EQ(f.LastLabel(), "Select (-Ellipse)");
    // The box of the ellipse, cut to whole pixels at (50, 40), with a margin of 2 on every side so
    // that the soft rim lies within the undo record.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(48, 38, 104, 64));
    EXPECT_EQ(f.Selection().GetPixel(100, 70), 0);
    EXPECT_EQ(f.Selection().GetPixel(10, 10), 255);
    int partial = 0;
    // Row 71 runs close to the ellipse's centre line, where the left rim lies near x = 50, so
    // these 20 columns straddle it.
    for (int x = 40; x < 60; ++x) {
        const uint8_t v = f.Selection().GetPixel(x, 71);
        partial += v > 0 && v < 255;
    }
    EXPECT_GT(partial, 0) << "the subtracted rim is soft";

    f.control.selectAntiAlias = 0;
    SelectEllipse(&f.input, 50, 40, 100, 60, 100, 60, 0);
    SelectEllipse(&f.input, 150, 100, 100, 60, 100, 60, 1);
    EXPECT_EQ(f.LastLabel(), "Select (+Ellipse)");
    EXPECT_EQ(f.Selection().GetPixel(200, 130), 255);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 1), et::CountAtLeast(f.Selection(), 255)) << "hard edges without anti-aliasing";
}

TEST(SelectPolygon, TheFillRuleDecidesTheCentreOfAStar)
{
    for (bool oddEven : {true, false}) {
        EditFixture f(200, 200);
        f.control.selectOddEven = oddEven ? 1 : 0;
        f.control.selectAntiAlias = 0;
        SelectPolygon(&f.input, Pentagram(100, 100, 80), 0);
        EXPECT_EQ(f.LastLabel(), "Select (Polygon)");
        EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
        // The line encloses the centre twice. An even count is outside under the odd-even rule,
        // while the other rule takes anything enclosed as inside. The tip checked next is enclosed
        // once, so both rules select it.
        EXPECT_EQ(f.Selection().GetPixel(100, 100), oddEven ? 0 : 255);
        EXPECT_EQ(f.Selection().GetPixel(100, 30), 255) << "the upper tip";
        EXPECT_FALSE(Select(f).GetAnts().Edges().empty());
    }
}

TEST(SelectPolygon, AddAndSubtractRecordOnlyThePolygonsBounds)
{
    EditFixture f(200, 200);
    f.control.selectAntiAlias = 0;
    SelectRect(&f.input, 0, 0, 200, 200, 200, 200, 0);
    const std::vector<CVector2<double>> triangle = {{10.5, 10.5}, {60.9, 10.5}, {10.5, 50.2}};
    SelectPolygon(&f.input, triangle, 2);
    EXPECT_EQ(f.LastLabel(), "Select (-Polygon)");
    // The corners are truncated to (10, 10) and (60, 50), the start moves out by 1 and the size is
    // the difference plus 3: 50 + 3 and 40 + 3.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(9, 9, 53, 43));
    EXPECT_EQ(f.Selection().GetPixel(15, 15), 0);
    EXPECT_EQ(f.Selection().GetPixel(100, 100), 255);
    SelectPolygon(&f.input, triangle, 1);
    EXPECT_EQ(f.LastLabel(), "Select (+Polygon)");
    EXPECT_EQ(f.Selection().GetPixel(15, 15), 255);

    // Fewer than three points select nothing: replacing clears.
    SelectPolygon(&f.input, {{5, 5}, {50, 50}}, 0);
    // The label stays that of the polygon, unlike a rectangle without area, which records "Select
    // (Clear)".
    EXPECT_EQ(f.LastLabel(), "Select (Polygon)");
    EXPECT_FALSE(f.Selection().HasContent());
}

TEST(SelectPolygon, AnOutlineTheFillRefusesLeavesTheSelectionAndRecordsNothing)
{
    // A comb of 200 teeth: a scan line through the teeth crosses 400 edges.
    std::vector<CVector2<double>> comb;
    // Each pass adds a point at the foot of the teeth and one at their tip, so every tooth
    // contributes one rising and one falling edge between y = 20 and y = 150.
    for (int i = 0; i < 200; ++i) {
        comb.push_back({10.0 + i * 2, 150});
        comb.push_back({10.5 + i * 2, 20});
    }
    comb.push_back({420, 150});
    comb.push_back({420, 190});
    comb.push_back({10, 190});
    for (bool oddEven : {true, false}) {
        EditFixture f(450, 200);
        f.control.selectOddEven = oddEven ? 1 : 0;
        SelectRect(&f.input, 5, 5, 30, 30, 30, 30, 0);
        const int steps = f.undo.GetCount();
        const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
        for (int mode : {0, 1, 2})
            SelectPolygon(&f.input, comb, mode);
        // All three modes are refused, replacing included: it must not clear the old selection
        // before it knows that the outline can be filled.
        EXPECT_EQ(f.undo.GetCount(), steps) << oddEven;
        EXPECT_EQ(et::MaskPixels(f.Selection()), before) << oddEven;
        EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect);
    }
    // Many edges that never share a scan line are no reason to refuse.
    std::vector<CVector2<double>> staircase;
    // The outline has 301 points, more than the crossings of the comb, but a scan line meets only
    // one riser and the straight left side. It is the crossings per line that matter, not the
    // number of edges.
    for (int i = 0; i < 150; ++i) {
        staircase.push_back({10.0 + i, 10.0 + i});
        staircase.push_back({11.0 + i, 10.0 + i});
    }
    staircase.push_back({10, 160});
    EditFixture g(200, 200);
    SelectPolygon(&g.input, staircase, 0);
    EXPECT_EQ(g.LastLabel(), "Select (Polygon)");
    EXPECT_GT(et::CountAtLeast(g.Selection(), 255), 5000);
}

TEST(SelectPolygon, BadPointsAreRefused)
{
    EditFixture f(100, 100);
    // One bad coordinate rejects the whole shape, and being finite is not enough: 1e9 here and
    // 1e12 below are refused just like NAN and INFINITY.
    SelectPolygon(&f.input, {{1, 1}, {NAN, 5}, {50, 50}}, 0);
    SelectPolygon(&f.input, {{1, 1}, {1e9, 5}, {50, 50}}, 0);
    SelectRect(&f.input, INFINITY, 0, 10, 10, 10, 10, 0);
    SelectEllipse(&f.input, 0, 0, 1e12, 10, 10, 10, 0);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(PolygonMeasure, ConvexityAndBounds)
{
    // The expected value is 1 for a convex outline, whichever way round it is drawn, -1 for one
    // with a dent, and 0 where the points enclose no area.
    struct Case {
        std::vector<CVector2<double>> points;
        int convexity;
        const char* what;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, "square"},
        {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, "square the other way round"},
        {{{0, 0}, {10, 5}, {0, 10}, {3, 5}}, -1, "arrow head"},
        {{{0, 0}, {5, 5}, {10, 10}}, 0, "three collinear points"},
        {{{0, 0}, {10, 0}}, 0, "two points"},
        {{}, 0, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PolygonConvexity(c.points), c.convexity) << c.what;

    // Truncated, the points span 10 to 30 and 5 to 20. The start moves out by 1 and the size is
    // the span plus 3, which gives (9, 4, 23, 18).
    EXPECT_EQ(PolygonBounds({{10.9, 20.2}, {30.5, 5.7}}), NRECT(9, 4, 23, 18));
    // Truncation toward zero: -0.5 becomes 0, -1.5 becomes -1.
    EXPECT_EQ(PolygonBounds({{-0.5, -1.5}, {2, 2}}), NRECT(-1, -2, 5, 6));
    EXPECT_EQ(PolygonBounds({}), NRECT());
}

TEST(PolygonMeasure, ClipRectToMaskNormalisesTruncatesAndClips)
{
    struct Case {
        double x, y, w, h;
        bool inside;
        int cx, cy, cw, ch;
    };
    // Negative sizes are turned round before truncation: 50 - 20.5 is 29.5, hence 29, where
    // truncating first would give 30. Clipping comes last, so -5 with width 20 leaves 0 with width
    // 15.
    const Case cases[] = {
        {10.7, 20.2, 30.9, 40.1, true, 10, 20, 30, 40},
        {50, 60, -20.5, -10.5, true, 29, 49, 20, 10},
        {-5, -5, 20, 20, true, 0, 0, 15, 15},
        {90, 90, 50, 50, true, 90, 90, 10, 10},
        {120, 10, 5, 5, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The function writes its result back into these variables, so it works on copies and the
        // table stays intact.
        double x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(ClipRectToMask(100, 100, x, y, w, h), c.inside) << c.x << "," << c.y;
        // When nothing is left inside, only the return value counts; the coordinates are not
        // checked, so callers should not rely on them.
        if (c.inside) {
            EXPECT_EQ(x, c.cx);
            EXPECT_EQ(y, c.cy);
            EXPECT_EQ(w, c.cw);
            EXPECT_EQ(h, c.ch);
        }
    }
}
