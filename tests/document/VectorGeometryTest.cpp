/*
 * Builds small vector objects by hand and compares their geometry with figures worked out in
 * advance. The first groups check type predicates, edits to the stored coordinates, and the bounds
 * and anchors derived from them. The outline groups go one step further: BuildOutline takes an
 * object and a TVectorDrawOption and leaves its result in the object's own cache, which the tests
 * then read. Whole numbers and simple fractions are compared exactly, while results that pass
 * through a rotation or a curve get a small tolerance. Where a result depends on canvas size or
 * resolution, the object must be given an engine first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "document/MangaVector.h"
#include "document/MangaAlign.h"
#include "imaging/MangaSystem.h"
#include "tests/document/VectorTestSupport.h"

using namespace reru;
using P = TMangaVectorProp;

namespace {

using Points = std::vector<CVector2<double>>;

TEST(VectorTypes, PredicatesByTypeCode)
{
    struct Row {
        int type;
        const char* flags; // rect-based, shape, box, polyline, stroke, point-based, width, round, not comic
    };
    // The position in the string is the predicate's index in got below, and '#' means true. Type
    // 30 is the one row whose last flag is off. Codes 4 and 25 stand for types that no other
    // predicate claims, so they must still answer as not comic.
    const Row rows[] = {
        {0, "........#"},  {1, "###....##"},  {2, "...#.#.##"},  {3, "###.....#"},  {5, "...#.##.#"},
        {6, "###...#.#"},  {11, "#.......#"}, {12, "#.......#"}, {20, "....###.#"}, {21, "...#.##.#"},
        {30, "........."}, {31, "#.#.....#"}, {4, "........#"},  {25, "........#"},
    };
    for (const Row& r : rows) {
        TMangaVectorProp p;
        p.type = r.type;
        const bool got[] = {IsRectBased(p),  IsShape(p),      IsBoxShape(p),     IsPolyline(p),        IsStroke(p),
                            IsPointBased(p), HasLineWidth(p), HasRoundCorner(p), IsNotComicTemplate(p)};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(got[i], r.flags[i] == '#') << "type " << r.type << " predicate " << i;
        // Two names for one question: a type that gains points must change both answers together.
        EXPECT_EQ(HasPoints(p), IsPointBased(p));
    }
    // The predicates also accept the object itself and must then judge by the type its setter
    // stored.
    CMangaVector v;
    v.SetLine({{0, 0}, {1, 1}}, false, 1, 1);
    EXPECT_TRUE(IsPolyline(v));
    EXPECT_TRUE(HasLineWidth(v));
    EXPECT_FALSE(IsRectBased(v));
}

// Scale changes different things by type: a box scales its rectangle, point types their
// coordinates, an image its zoom. The last argument keeps the corner in place, so growth starts
// there and not at the canvas origin.
TEST(VectorGeometry, ScaleByType)
{
    CMangaVector rect;
    rect.SetRect(10, 10, 5, 5);
    rect.Scale(2, 2, false);
    EXPECT_EQ(rect.GetRect(), NRECT(20, 20, 10, 10));
    rect.SetRect(10, 10, 5, 5);
    // With the corner kept, only the size doubles: (10, 10) stays and 5 x 5 becomes 10 x 10.
    rect.Scale(2, 2, true);
    EXPECT_EQ(rect.GetRect(), NRECT(10, 10, 10, 10));
    rect.SetEllipse(3, 3, 7, 7);
    // Box results are truncated, not rounded: 3 x 1.5 = 4.5 gives 4, 3 x 0.5 gives 1, 7 x 1.5 =
    // 10.5 gives 10 and 7 x 0.5 gives 3.
    rect.Scale(1.5, 0.5, false);
    EXPECT_EQ(rect.GetRect(), NRECT(4, 1, 10, 3));

    // A band gets the mean of the two factors: trunc(3 x 1.5).
    CMangaVector frame;
    frame.SetFrame({{0, 0}, {10, 0}, {10, 10}}, 3);
    frame.Scale(1, 2, false);
    EXPECT_EQ(frame.GetProp().lineWidth, 4);
    EXPECT_EQ(frame.GetPoints()[2], CVector2<double>(10, 20));

    // With keepCorner the points grow from their smallest x and y.
    CMangaVector poly;
    poly.SetPolygon({{4, 10}, {8, 6}, {6, 12}}, false, 1);
    // The fixed corner is (4, 6), taken from two different points. So (8, 6) goes to 4 + 4 x 2 =
    // 12 with y unchanged, and (6, 12) goes to (8, 6 + 6 x 0.5 = 9).
    poly.Scale(2, 0.5, true);
    EXPECT_EQ(poly.GetPoints(), (Points{{4, 8}, {12, 6}, {8, 9}}));
    EXPECT_EQ(poly.GetProp().lineWidth, 1); // polygons have no band

    CMangaVector stroke;
    stroke.SetStroke({{2, 2, 1}, {4, 6, 0.5}}, 10, 0, true);
    // The width takes the mean factor (3 + 1) / 2 = 2, so 10 becomes 20, while the pressure of 0.5
    // belongs to the point and must not scale.
    stroke.Scale(3, 1, false);
    EXPECT_EQ(stroke.GetStrokePoints()[1], (CStrokePoint{12, 6, 0.5}));
    EXPECT_EQ(stroke.GetProp().lineWidth, 20);

    // An image keeps its pixels and changes its magnification; text only
    // moves its corner.
    CMangaVector image;
    CImage32 bitmap(30, 20);
    image.SetImage(P::kImage, bitmap);
    image.SetPosition(10, 10);
    // The rectangle holds the size in bitmap pixels, so it stays 30 x 20 and the growth is
    // recorded in zoomX and zoomY. The corner does scale, from (10, 10) to (20, 30).
    image.Scale(2, 3, false);
    EXPECT_EQ(image.GetRect(), NRECT(20, 30, 30, 20));
    EXPECT_EQ(image.GetProp().zoomX, 2.0);
    EXPECT_EQ(image.GetProp().zoomY, 3.0);
    CMangaVector text;
    text.SetImage(P::kText, bitmap);
    text.SetPosition(10, 10);
    text.Scale(2, 3, false);
    EXPECT_EQ(text.GetRect(), NRECT(20, 30, 30, 20));
    EXPECT_EQ(text.GetProp().zoomX, 1.0);

    // An object without points is left alone.
    CMangaVector empty;
    empty.SetLine({}, false, 1, 5);
    empty.Scale(2, 2, false);
    EXPECT_EQ(empty.GetProp().lineWidth, 5);
}

// Box types have a corner that can be set outright; point types can only be moved by a distance.
// SetPosition reports which case applied through its return value.
TEST(VectorGeometry, PositionOffsetAndRotate)
{
    CMangaVector poly;
    poly.SetPolygon({{1, 2}, {3, 4}, {5, 0}}, false, 1);
    // A refused call must also leave the points as they were, which the next line checks.
    EXPECT_FALSE(poly.SetPosition(50, 60));
    EXPECT_EQ(poly.GetPoints()[0], CVector2<double>(1, 2));
    poly.Offset(10, -2);
    EXPECT_EQ(poly.GetPoints(), (Points{{11, 0}, {13, 2}, {15, -2}}));
    // About (11, 0) the point (13, 2) lies at (2, 2); a quarter turn takes that to (-2, 2), hence
    // (9, 2). The tolerance is needed because the cosine of pi / 2 is not exactly 0 in doubles.
    poly.Rotate(std::numbers::pi / 2, 11, 0);
    EXPECT_NEAR(poly.GetPoints()[1].x, 9, 1e-12);
    EXPECT_NEAR(poly.GetPoints()[1].y, 2, 1e-12);

    CMangaVector frame;
    frame.SetFrameRect(5, 6, 7, 8, 1);
    EXPECT_TRUE(frame.SetPosition(50, 60));
    frame.Offset(1, 1);
    EXPECT_EQ(frame.GetRect(), NRECT(51, 61, 7, 8));
    // A box keeps its own rotation; the caller keeps the angle.
    frame.Rotate(1.0, 0, 0);
    EXPECT_EQ(frame.GetRect(), NRECT(51, 61, 7, 8));
    EXPECT_EQ(frame.GetRotation(), 0.0);

    CMangaVector stroke;
    stroke.SetStroke({{1, 1, 0.5}}, 4, 0, true);
    stroke.Offset(2, 3);
    EXPECT_EQ(stroke.GetStrokePoints()[0], (CStrokePoint{3, 4, 0.5}));
    stroke.Rotate(std::numbers::pi, 0, 0);
    EXPECT_NEAR(stroke.GetStrokePoints()[0].x, -3, 1e-12);
}

// Snap has three outcomes: whole pixels when no grid mode is set, the grid pitch when it is, and
// no change without a CMangaAlign.
TEST(VectorGeometry, SnapToTheGridOrToWholePixels)
{
    CMangaAlign align;
    TMangaGrid grid;
    grid.SetPixelPitch(10, 20);

    // Without a grid mode every point rounds to the nearest pixel.
    CMangaVector poly;
    poly.SetPolygon({{1.4, 2.5}, {-3.7, 9.49}}, false, 1);
    // Halves go up here, 2.5 to 3, and negative values go to the nearest whole number, -3.7 to -4,
    // rather than being cut towards zero.
    poly.Snap(&align, &grid, 600);
    EXPECT_EQ(poly.GetPoints(), (Points{{1, 3}, {-4, 9}}));

    // On the grid; a box stores its snapped corner, strokes are not snapped.
    align.SetGridMode(GridModeGrid);
    poly.SetPolygon({{14, 31}, {16, 29}}, false, 1);
    // The pitch differs by axis, 10 across and 20 down. So y = 31 is 1.55 steps and goes to 40,
    // while y = 29 is 1.45 steps and goes to 20.
    poly.Snap(&align, &grid, 600);
    EXPECT_EQ(poly.GetPoints(), (Points{{10, 40}, {20, 20}}));
    CMangaVector rect;
    rect.SetRect(13, 27, 5, 5);
    rect.Snap(&align, &grid, 600);
    EXPECT_EQ(rect.GetRect(), NRECT(10, 20, 5, 5));
    CMangaVector stroke;
    stroke.SetStroke({{13, 27, 1}}, 1, 0, true);
    stroke.Snap(&align, &grid, 600);
    EXPECT_EQ(stroke.GetStrokePoints()[0], (CStrokePoint{13, 27, 1}));

    // Without a snap state nothing moves.
    rect.SetRect(13, 27, 5, 5);
    rect.Snap(nullptr, &grid, 600);
    EXPECT_EQ(rect.GetRect(), NRECT(13, 27, 5, 5));
}

// Each transform is checked on a point, a box and an image, because a box must also give up its
// far edge as the new corner, and an image's far edge depends on resolution and zoom.
TEST(VectorGeometry, CanvasTransformsMovePointsAndBoxes)
{
    auto engine = vt::MakeEngine(100, 50, 300);
    struct Case {
        void (CMangaVector::*turn)();
        CVector2<double> point; // where (10, 5) goes
        NRECT box;              // where the frame (10, 5, 20, 8) goes
        NRECT image;            // an image of 20 x 8 at (10, 5), dpi 600, zoom (3, 2)
    };
    // On the 100 x 50 canvas a right turn sends (x, y) to (50 - y, x), so (10, 5) lands on (45,
    // 10). The frame's new left edge comes from its old bottom: 50 - 5 - 8 = 37. The image is
    // shown 8 x 0.5 x 3 = 12 high for this turn, so its left edge is 50 - 5 - 12 = 33, although
    // its stored size is just swapped to 8 x 20.
    const Case cases[] = {
        {&CMangaVector::RotateCanvasRight, {45, 10}, NRECT(37, 10, 8, 20), NRECT(33, 10, 8, 20)},
        {&CMangaVector::RotateCanvasLeft, {5, 90}, NRECT(5, 70, 8, 20), NRECT(5, 60, 8, 20)},
        {&CMangaVector::MirrorCanvas, {90, 5}, NRECT(70, 5, 20, 8), NRECT(60, 5, 20, 8)},
        {&CMangaVector::FlipCanvas, {10, 45}, NRECT(10, 37, 20, 8), NRECT(10, 37, 20, 8)},
        {&CMangaVector::RotateCanvas180, {90, 45}, NRECT(70, 37, 20, 8), NRECT(60, 37, 20, 8)},
    };
    for (const Case& c : cases) {
        CMangaVector line;
        line.SetEngine(engine.get());
        line.SetLine({{10, 5}, {0, 0}}, false, 1, 1);
        (line.*c.turn)();
        EXPECT_EQ(line.GetPoints()[0], c.point);

        CMangaVector frame;
        frame.SetEngine(engine.get());
        frame.SetFrameRect(10, 5, 20, 8, 1);
        (frame.*c.turn)();
        EXPECT_EQ(frame.GetRect(), c.box);

        // Shown at half its size (300 / 600) times the zoom of the axis the
        // transform names: x for the turns and the mirror, y for the flip.
        CMangaVector image;
        image.SetEngine(engine.get());
        CImage32 bitmap(20, 8);
        image.SetImage(P::kImage, bitmap);
        image.SetPosition(10, 5);
        // Unequal zooms make a mix-up of the axes visible. In the half turn both count: x is 100 -
        // 10 - 30 = 60 with zoomX, and y is 50 - 5 - 8 = 37 with zoomY.
        image.GetProp().zoomX = 3;
        image.GetProp().zoomY = 2;
        (image.*c.turn)();
        EXPECT_EQ(image.GetRect(), c.image);
    }

    // The comic template stays centred on whatever canvas follows.
    CMangaVector comic;
    comic.SetEngine(engine.get());
    comic.SetComicTemplate(L"page");
    comic.RotateCanvasRight();
    EXPECT_TRUE(comic.GetRect().IsZero());
}

// Moving the rectangle is not enough: the pixels must turn with the canvas, and so must the images
// derived from them.
TEST(VectorGeometry, CanvasTurnsTurnImagePixelsAndThumbnails)
{
    auto engine = vt::MakeEngine(100, 50);
    CMangaVector image;
    image.SetEngine(engine.get());
    CImage8 bitmap(3, 2);
    bitmap.Fill(0);
    // One marked pixel in a 3 x 2 bitmap is followed through the calls: the right turn makes it 2
    // x 3 with the mark at (1, 0), the mirror moves it to (0, 0), and the flip to (0, 2).
    bitmap.SetPixel(0, 0, 200);
    image.SetImage(P::kImage, bitmap);
    image.RotateCanvasRight();
    ASSERT_EQ(image.GetImage8().Width(), 2);
    EXPECT_EQ(image.GetImage8().GetPixel(1, 0), 200);
    // Level 0 of the mipmap is the image itself, compared by address, so it must point at the
    // turned bitmap and not at an earlier one.
    EXPECT_EQ(image.GetMipmap8().Level(0), &image.GetImage8());
    image.MirrorCanvas();
    EXPECT_EQ(image.GetImage8().GetPixel(0, 0), 200);
    image.FlipCanvas();
    EXPECT_EQ(image.GetImage8().GetPixel(0, 2), 200);

    // Other objects turn the thumbnail they have.
    CMangaVector poly;
    poly.SetEngine(engine.get());
    poly.SetPolygon({{0, 0}, {40, 0}, {0, 10}}, false, 1);
    poly.ResetThumbnail();
    poly.UpdateThumbnail();
    // A copy is needed because the turn changes the thumbnail that GetThumbnail returns.
    CImage32 before(poly.GetThumbnail());
    const int w = before.Width();
    const int h = before.Height();
    poly.RotateCanvas180();
    ASSERT_EQ(poly.GetThumbnail().Width(), w);
    // Counts non-zero pixels, since a blank thumbnail would pass the comparison below whichever
    // way it was turned.
    int ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(poly.GetThumbnail().GetPixel(x, y), before.GetPixel(w - 1 - x, h - 1 - y));
            ink += before.GetPixel(x, y) != 0;
        }
    EXPECT_GT(ink, 0);
    // A quarter turn swaps the sides, so the old height becomes the width. The mask has to follow,
    // or it would no longer fit its thumbnail.
    poly.RotateCanvasLeft();
    EXPECT_EQ(poly.GetThumbnail().Width(), h);
    EXPECT_EQ(poly.GetThumbnailMask().Width(), h);
}

// Bounds are whole pixels and never smaller than 1 x 1 in these cases, even for an object without
// extent. For point types the far pixel counts, hence the extra 1 in the sizes.
TEST(VectorGeometry, BoundsByType)
{
    auto engine = vt::MakeEngine(320, 200, 300);
    auto make = [&] {
        auto v = std::make_unique<CMangaVector>();
        v->SetEngine(engine.get());
        return v;
    };
    struct Case {
        const char* what;
        std::function<void(CMangaVector&)> set;
        NRECT bounds;
    };
    // The line of width 3 grows by its full width, not half: from 10 - 3 = 7 to 20 + 3 = 23, which
    // is 17 pixels. A frame does not grow, as its band lies inside. The image is 10 x 0.5 x 1.5 x
    // 3 = 22.5 wide, cut to 22, and its repeat count of -2 acts as 1, leaving 20 x 0.5 = 10 high.
    const std::vector<Case> cases = {
        {"type 0", [](CMangaVector&) {}, NRECT(0, 0, 1, 1)},
        {"polygon at one point", [](CMangaVector& v) { v.SetPolygon({{5.7, 9.2}, {5.7, 9.2}, {5.7, 9.2}}, false, 1); },
         NRECT(5, 9, 1, 1)},
        {"rounded polygon", [](CMangaVector& v) { v.SetPolygon({{0, 0}, {16.5, 0}, {0, 33}}, true, 1); },
         NRECT(-2, -4, 21, 42)},
        {"frame: band inside", [](CMangaVector& v) { v.SetFrame({{0, 0}, {16, 0}, {16, 8}}, 5); }, NRECT(0, 0, 17, 9)},
        {"line", [](CMangaVector& v) { v.SetLine({{10, 10}, {20, 10}}, true, 1, 3); }, NRECT(7, 7, 17, 7)},
        {"stroke", [](CMangaVector& v) { v.SetStroke({{10, 10, 1}, {12, 15, 1}}, 2, 0, true); },
         NRECT(8, 8, 7, 10)},
        {"rotated rectangle keeps its rect",
         [](CMangaVector& v) {
             v.SetRect(1, 2, 30, 40);
             v.SetRotation(0.7);
         },
         NRECT(1, 2, 30, 40)},
        {"zero-width frame", [](CMangaVector& v) { v.SetFrameRect(4, 4, 0, 9, 1); }, NRECT(4, 4, 1, 9)},
        {"image: ratio, zoom and repeats",
         [](CMangaVector& v) {
             CImage32 bitmap(10, 20);
             v.SetImage(P::kImage, bitmap);
             v.SetPosition(3, 4);
             v.GetProp().zoomX = 1.5;
             v.GetProp().repeatX = 3;
             v.GetProp().repeatY = -2;
         },
         NRECT(3, 4, 22, 10)},
        {"comic template", [](CMangaVector& v) { v.SetComicTemplate(L"c"); }, NRECT(0, 0, 320, 200)},
    };
    for (const Case& c : cases) {
        auto v = make();
        c.set(*v);
        EXPECT_EQ(v->GetBounds(), c.bounds) << c.what;
    }
    // The template takes its bounds from the document's canvas, so without an engine it falls back
    // to a single pixel.
    CMangaVector loose;
    loose.SetComicTemplate(L"no document");
    EXPECT_EQ(loose.GetBounds(), NRECT(0, 0, 1, 1));

    // An image whose resolution a damaged file left at 0 or below is shown
    // at the document's resolution rather than infinitely large.
    for (int dpi : {0, -300}) {
        auto v = make();
        CImage32 bitmap(10, 20);
        v->SetImage(P::kImage, bitmap);
        v->GetProp().dpi = dpi;
        EXPECT_EQ(v->GetBounds(), NRECT(0, 0, 10, 20)) << dpi;
        EXPECT_EQ(v->GetAnchor(4), CVector2<double>(10, 20)) << dpi;
    }
}

// Anchors run from the top left through corners and edge midpoints in turn, so even indices are
// corners and 4 is the one opposite 0. An index outside 0 to 7 yields (0, 0).
TEST(VectorGeometry, AnchorsCentreAndHandles)
{
    auto engine = vt::MakeEngine(100, 100, 300);
    CMangaVector image;
    image.SetEngine(engine.get());
    CImage32 bitmap(40, 20);
    image.SetImage(P::kImage, bitmap);
    image.SetPosition(10, 10);
    image.GetProp().zoomY = 3;
    // 40 x 20 at half the document's resolution, taller by the zoom.
    const CVector2<double> expected[] = {{10, 10}, {20, 10}, {30, 10}, {30, 25},
                                         {30, 40}, {20, 40}, {10, 40}, {10, 25}};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(image.GetAnchor(n), expected[n]) << n;
    EXPECT_EQ(image.GetAnchor(8), CVector2<double>(0, 0));
    EXPECT_EQ(image.GetAnchor(-1), CVector2<double>(0, 0));
    EXPECT_EQ(image.GetAnchorCount(), 8);
    EXPECT_EQ(image.GetAnchorRect(), NRECT(10, 10, 20, 30));

    CMangaVector rect;
    rect.SetRect(1, 1, 5, 7);
    double cx = 0, cy = 0;
    rect.GetCenter(cx, cy);
    EXPECT_EQ(cx, 3.0); // 1 + 5 / 2 in integers
    EXPECT_EQ(cy, 4.0);

    // Handles: a closed ring of anchors for boxes, canvas coordinates plus
    // the pending move, whatever the target mapping.
    TVectorDrawOption option;
    option.handles = true;
    option.scaleX = option.scaleY = 4;
    option.offsetX = 100;
    option.moveX = 2;
    // The scale of 4 and the offset of 100 must leave no trace: the corner (1, 1) becomes (3, 1)
    // through moveX alone. The ninth entry repeats the first to close the ring.
    rect.BuildOutline(rect.GetCache(), 100, 100, option);
    ASSERT_EQ(rect.GetCache().anchors.size(), 9u);
    EXPECT_EQ(rect.GetCache().anchors[0], CVector2<double>(3, 1));
    EXPECT_EQ(rect.GetCache().anchors[8], CVector2<double>(3, 1));
    EXPECT_EQ(rect.GetCache().anchors[4], CVector2<double>(8, 8));

    CMangaVector frame;
    frame.SetFrame({{0, 0}, {10, 0}, {10, 10}}, 1);
    CMangaVector line;
    line.SetLine({{0, 0}, {10, 0}, {10, 10}}, false, 1, 1);
    option.moveX = 0;
    frame.BuildOutline(frame.GetCache(), 100, 100, option);
    line.BuildOutline(line.GetCache(), 100, 100, option);
    EXPECT_EQ(frame.GetCache().anchors.size(), 4u);
    EXPECT_EQ(line.GetCache().anchors.size(), 3u);
    // Corners come first and midpoints after them, so a corner keeps its index. The last midpoint,
    // (5, 5), lies between the last point and the first, even though the line is open.
    const Points withMid = line.GetHandlesWithMidpoints();
    EXPECT_EQ(withMid, (Points{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {10, 5}, {5, 5}}));

    // Without the handles flag the anchors of the last drawing stay.
    option.handles = false;
    line.BuildOutline(line.GetCache(), 100, 100, option);
    EXPECT_EQ(line.GetCache().anchors.size(), 3u);
}

// Outlines are in target coordinates: the pending move is added first, then the scale, then the
// offset. For x = 4 that is (4 + 1) x 2 + 10 = 20, and for y = 20 it is 20 x 0.5 - 5 = 5.
TEST(VectorOutline, ShapesInTargetCoordinates)
{
    TVectorDrawOption option;
    option.scaleX = 2;
    option.scaleY = 0.5;
    option.offsetX = 10;
    option.offsetY = -5;
    option.moveX = 1;

    CMangaVector rect;
    rect.SetRect(4, 20, 10, 8);
    rect.BuildOutline(rect.GetCache(), 200, 200, option);
    EXPECT_EQ(rect.GetCache().outline, (Points{{20, 5}, {40, 5}, {40, 9}, {20, 9}}));

    // A quarter turn about the centre (30, 7).
    rect.SetRotation(std::numbers::pi / 2);
    rect.BuildOutline(rect.GetCache(), 200, 200, option);
    ASSERT_EQ(rect.GetCache().outline.size(), 4u);
    EXPECT_NEAR(rect.GetCache().outline[0].x, 32, 1e-9);
    EXPECT_NEAR(rect.GetCache().outline[0].y, -3, 1e-9);

    CMangaVector ellipse;
    // The number of points follows the larger radius, 200 here. For the 10 x 10 ellipse below the
    // same formula would give 3, so a minimum of 32 takes over.
    ellipse.SetEllipse(0, 0, 400, 100);
    ellipse.BuildOutline(ellipse.GetCache(), 200, 200, TVectorDrawOption{});
    EXPECT_EQ(ellipse.GetCache().outline.size(), 157u); // trunc(2 pi 200 / 8)
    ellipse.SetEllipse(0, 0, 10, 10);
    ellipse.BuildOutline(ellipse.GetCache(), 200, 200, TVectorDrawOption{});
    EXPECT_EQ(ellipse.GetCache().outline.size(), 32u);

    CMangaVector line;
    line.SetLine({{0, 10}, {10, 10}}, true, 1, 4);
    // The outline runs along one side of the line and back along the other, half the width away:
    // 10 + 2 = 12 and 10 - 2 = 8.
    line.BuildOutline(line.GetCache(), 200, 200, TVectorDrawOption{});
    EXPECT_EQ(line.GetCache().outline, (Points{{0, 12}, {10, 12}, {10, 8}, {0, 8}}));

    CMangaVector rounded;
    rounded.SetPolygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true, 1);
    rounded.BuildOutline(rounded.GetCache(), 200, 200, TVectorDrawOption{});
    // More points than two for each corner show that the corners became curves. The loop then
    // checks that no point lies further from the centre (20, 20) than the square's own corners.
    EXPECT_GT(rounded.GetCache().outline.size(), 8u);
    for (const CVector2<double>& p : rounded.GetCache().outline)
        EXPECT_LE(std::hypot(p.x - 20, p.y - 20), 20 * std::sqrt(2.0) + 1e-9);

    // Images, text, templates and 3D guides are drawn without an outline.
    CMangaVector guide;
    guide.Set3D(L"3d");
    guide.BuildOutline(guide.GetCache(), 200, 200, TVectorDrawOption{});
    EXPECT_TRUE(guide.GetCache().outline.empty());
    EXPECT_TRUE(guide.GetCache().shape.empty());
}

// shape holds two rings, the inner edge at index 0 and the frame itself at index 1. The inset must
// go inwards for either winding, so the order of the points may not decide its sign.
TEST(VectorOutline, FrameBandLiesInsideTheFrameWhicheverWayItIsListed)
{
    const Points clockwise = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    const Points counter = {{10, 10}, {10, 40}, {50, 40}, {50, 10}};
    CMangaVector a, b;
    a.SetFrame(clockwise, 4);
    b.SetFrame(counter, 4);
    a.BuildOutline(a.GetCache(), 100, 100, TVectorDrawOption{});
    b.BuildOutline(b.GetCache(), 100, 100, TVectorDrawOption{});
    ASSERT_EQ(a.GetCache().shape.size(), 2u);
    EXPECT_EQ(a.GetCache().shape[1], clockwise);
    EXPECT_EQ(a.GetCache().shape[0], (Points{{14, 14}, {46, 14}, {46, 36}, {14, 36}}));
    EXPECT_EQ(b.GetCache().shape[0], (Points{{14, 14}, {14, 36}, {46, 36}, {46, 14}}));
    EXPECT_TRUE(vt::SamePixels(vt::RenderAt(a, 60, 50), vt::RenderAt(b, 60, 50)));

    // A frame of two points has no band.
    CMangaVector two;
    two.SetFrame({{0, 0}, {9, 9}}, 2);
    two.BuildOutline(two.GetCache(), 100, 100, TVectorDrawOption{});
    EXPECT_TRUE(two.GetCache().shape.empty());

    // Scaled down, a band stays at least one target pixel wide.
    CMangaVector rect;
    rect.SetFrameRect(0, 0, 80, 40, 2);
    TVectorDrawOption quarter;
    quarter.scaleX = quarter.scaleY = 0.25;
    // The band would be 2 x 0.25 = 0.5 pixels wide and is raised to 1, so the inner corner is (1,
    // 1) while the outer one opposite is (80, 40) x 0.25 = (20, 10).
    rect.BuildOutline(rect.GetCache(), 100, 100, quarter);
    ASSERT_EQ(rect.GetCache().shape.size(), 2u);
    EXPECT_EQ(rect.GetCache().shape[0][0], CVector2<double>(1, 1));
    EXPECT_EQ(rect.GetCache().shape[1][2], CVector2<double>(20, 10));
}

TEST(VectorOutline, StrokeOutlineFollowsPressureAndTheTarget)
{
    CMangaVector stroke;
    stroke.SetStroke({{10, 20, 1.0}, {30, 20, 1.0}, {50, 20, 0.0}}, 10, 0.2, true);
    TVectorDrawOption option;
    option.handles = true;
    stroke.BuildOutline(stroke.GetCache(), 100, 100, option);
    const Points& outline = stroke.GetCache().outline;
    ASSERT_FALSE(outline.empty());
    // Full pressure at the start: half the width; the end keeps the minimum.
    EXPECT_NEAR(std::fabs(outline.front().y - 20), 5, 1e-9);
    // The first and last outline points lie on opposite sides of the centre line y = 20, so their
    // heights add up to 40.
    EXPECT_NEAR(outline.front().y + outline.back().y, 40, 1e-9);
    // Takes the widest outline point at x = 50, where pressure is 0 and the minimum of 0.2 sets
    // the width.
    double endHalf = 0;
    for (const CVector2<double>& p : outline)
        if (std::fabs(p.x - 50) < 1e-9)
            endHalf = std::max(endHalf, std::fabs(p.y - 20));
    EXPECT_NEAR(endHalf, 1.0, 1e-9); // 5 x 0.2

    // Without pressure every point is drawn at full width.
    stroke.GetProp().strokePressure = false;
    stroke.BuildOutline(stroke.GetCache(), 100, 100, option);
    for (const CVector2<double>& p : stroke.GetCache().outline) {
        if (std::fabs(p.x - 50) < 1e-9) {
            EXPECT_NEAR(std::fabs(p.y - 20), 5.0, 1e-9);
        }
    }

    // Wholly outside the target: no outline, but its handles.
    option.offsetX = 500;
    // The shift puts the points at x = 510 to 550, beyond the 100-pixel target. Handles are kept
    // in canvas coordinates and don't depend on what is visible.
    stroke.BuildOutline(stroke.GetCache(), 100, 100, option);
    EXPECT_TRUE(stroke.GetCache().outline.empty());
    EXPECT_EQ(stroke.GetCache().anchors.size(), 3u);
}

TEST(VectorOutline, ALoneSharpCornerOfAStrokeIsDrawnThin)
{
    // A turn back of 160 degrees at (40, 20); the other points turn little.
    const std::vector<CStrokePoint> lone = {{0, 20, 1}, {20, 20, 1}, {40, 20, 1}, {21, 27, 1}, {2, 34, 1}};
    // Returns the rightmost x of the outline. The sharp corner sits at x = 40, the largest x in
    // both strokes, so anything above 40 is width drawn around it. The minimum width is 0, which
    // lets a thinned corner shrink to the point itself.
    auto reach = [](const std::vector<CStrokePoint>& points) {
        CMangaVector stroke;
        stroke.SetStroke(points, 10, 0, true);
        stroke.BuildOutline(stroke.GetCache(), 100, 100, TVectorDrawOption{});
        double r = 0;
        for (const CVector2<double>& p : stroke.GetCache().outline)
            r = std::max(r, p.x);
        return r;
    };
    EXPECT_NEAR(reach(lone), 40, 1e-9);
    // Three points that all turn sharply keep their pressure: the corner
    // bulges by part of the half width.
    EXPECT_GT(reach({{0, 20, 1}, {40, 20, 1}, {2, 34, 1}}), 41);
}

} // namespace
