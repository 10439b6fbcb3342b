/*
 * Checks the commands that draw rectangles, ellipses, polygons, lines and frames, both as pixels
 * on raster layers and as objects on a vector layer. A test adds a layer, sets options such as
 * line width or the odd-even rule on the fixture's control, calls a command with its input handler
 * and then reads pixels or objects and the undo record. Point lists are handed over by reference
 * and are emptied by the command, even when it refuses the points or the layer is locked; a busy
 * engine is the exception. A caller therefore needs a fresh list for each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "edit/ShapeFill.h"
#include "foundation/MessageTable.h"
#include "tests/edit/EditTestSupport.h"

using namespace reru;
using et::EditFixture;

namespace {

using Points = std::vector<CVector2<double>>;

// Each step turns 4 * pi / 5, or 144 degrees, so the outline skips a corner each time and crosses
// itself. It winds twice around the centre and once around each tip, which lets the two fill rules
// be told apart. The first point is straight above the centre: Star(100, 100, 80) starts at (100,
// 20).
Points Star(double cx, double cy, double r)
{
    Points p;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// The English object names for the fixture's lifetime.
struct English {
    // The old language is read in the initialiser, before the body changes it. The destructor puts
    // it back even when a failed ASSERT leaves the test early, so later tests are not affected.
    English() : previous(GetLanguage()) { SetLanguage(1); }
    ~English() { SetLanguage(previous); }
    int previous;
};

// Counts over the full plane, so one comparison with an expected area also finds stray pixels
// anywhere outside the shape.
int CountAlpha(const CImageTile32& t)
{
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            n += et::Alpha(t.GetPixel(x, y)) != 0;
    return n;
}

} // namespace

TEST(FillRect, DragsInEveryDirectionFillTheSameRectangleAsOneUndoStep)
{
    // All four drags describe columns 10 to 39 and rows 20 to 59. For example, a start at (40, 60)
    // with size (-30, -40) ends at (10, 20). The right and bottom edges are exclusive.
    struct Case {
        double x, y, w, h;
    } cases[] = {{10, 20, 30, 40}, {40, 20, -30, 40}, {10, 60, 30, -40}, {40, 60, -30, -40}};
    for (const Case& c : cases) {
        EditFixture f;
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
        // The size is passed twice: first that of the box on the screen, then that of the shape
        // itself. They are equal as long as the view is not rotated.
        FillRect(&f.input, c.x, c.y, c.w, c.h, c.w, c.h, 0xFF112233, 255);
        const CImageTile32& t = layer->GetTile32();
        EXPECT_EQ(t.GetPixel(10, 20), 0xFF112233u);
        EXPECT_EQ(t.GetPixel(39, 59), 0xFF112233u);
        EXPECT_EQ(t.GetPixel(40, 59), 0u);
        EXPECT_EQ(t.GetPixel(39, 60), 0u);
        EXPECT_EQ(t.GetPixel(9, 20), 0u);
        EXPECT_EQ(CountAlpha(t), 30 * 40);
        ASSERT_EQ(f.undo.GetCount(), 1);
        EXPECT_EQ(f.LastLabel(), "Fill (Rect)");
        f.Undo();
        EXPECT_EQ(CountAlpha(t), 0);
    }
}

TEST(FillRect, OpacityBecomesTheStrengthOfThePaint)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    FillRect(&f.input, 0, 0, 10, 10, 10, 10, 0xFF0000FF, 128);
    // On an empty 32-bit pixel the opacity ends up as the alpha, 128 being 0x80, and the colour is
    // not dimmed. On the 8-bit layer below, black at 128 gives 255 * 128 / 255 = 128.
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0x800000FFu);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    FillRect(&f.input, 0, 0, 10, 10, 10, 10, 0xFF000000, 128);
    EXPECT_EQ(grey->GetTile8().GetPixel(5, 5), 128);
}

TEST(FillShapes, CommandsThatCannotActChangeAndRecordNothing)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    auto tryAll = [&] {
        FillRect(&f.input, 0, 0, 50, 50, 50, 50, 0xFF000000, 255);
        FillEllipse(&f.input, 0, 0, 50, 50, 50, 50, 0xFF000000, 255);
        FillRectFrame(&f.input, 0, 0, 50, 50, 50, 50, 0xFF000000, 255);
        // The list is built again before each call, because a command may have emptied it. An
        // empty list is refused by itself, and the check of the layer state would then prove
        // nothing.
        Points p = Star(50, 50, 40);
        FillPolygon(&f.input, p, 0xFF000000, 255);
        p = Star(50, 50, 40);
        FillLine(&f.input, p, 0xFF000000, 255);
        p = Star(50, 50, 40);
        FillFrame(&f.input, p, 0xFF000000, 255);
    };
    layer->SetVisible(false);
    tryAll();
    layer->SetVisible(true);
    layer->SetLocked(true);
    tryAll();
    layer->SetLocked(false);
    CMangaEngine::SetBusy(true);
    tryAll();
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(layer->GetTile32().HasContent());

    // The busy engine leaves the caller's list alone; the others use it up.
    Points p = Star(50, 50, 40);
    CMangaEngine::SetBusy(true);
    FillPolygon(&f.input, p, 0xFF000000, 255);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(p.size(), 5u);
    // The lock is noticed after the list has been taken, so the same points that survived the busy
    // engine are gone after this call.
    layer->SetLocked(true);
    FillPolygon(&f.input, p, 0xFF000000, 255);
    EXPECT_TRUE(p.empty());
}

TEST(FillShapes, BadPointsAreRefusedWithoutChangeOrUndo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // In turn: no points, too few points, a NaN, an infinity, and a finite value that is too
    // large. 2e9 still fits in a signed 32-bit integer, so a test for finite numbers alone, or for
    // that integer range, would let it through.
    const std::vector<Points> lists = {{}, {{1, 1}}, {{1, 1}, {nan, 5}, {9, 40}}, {{1, 1}, {5, inf}, {9, 40}},
                                       {{1, 1}, {5, 2e9}, {9, 40}}};
    for (const Points& l : lists) {
        // Each command gets its own copy, since the first one would otherwise empty the list for
        // the other two.
        Points a = l, b = l, c = l;
        FillPolygon(&f.input, a, 0xFF000000, 255);
        FillLine(&f.input, b, 0xFF000000, 255);
        FillFrame(&f.input, c, 0xFF000000, 255);
        EXPECT_TRUE(a.empty() && b.empty() && c.empty());
    }
    // The shapes given by a box are covered too: one bad number in the position or the size is
    // enough to refuse the command.
    FillRect(&f.input, nan, 0, 10, 10, 10, 10, 0xFF000000, 255);
    FillEllipse(&f.input, 0, 0, inf, 10, 10, 10, 0xFF000000, 255);
    FillRectFrame(&f.input, 0, 0, 10, 1e300, 10, 10, 0xFF000000, 255);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(layer->GetTile32().HasContent());
}

TEST(FillPolygon, StarCentreFollowsTheOddEvenSettingAndAClosedListEqualsTheOpenOne)
{
    for (uint8_t oddEven : {0, 1}) {
        EditFixture f;
        f.control.fillOddEven = oddEven;
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
        Points p = Star(100, 100, 80);
        FillPolygon(&f.input, p, 0xFF000000, 255);
        EXPECT_TRUE(p.empty());
        // The centre is wound twice: an even count leaves it empty under the odd-even rule, while
        // the other rule fills it. The point (100, 30) lies in the upper tip, is wound once and is
        // filled under both.
        EXPECT_EQ(layer->GetTile8().GetPixel(100, 100), oddEven ? 0 : 255);
        EXPECT_EQ(layer->GetTile8().GetPixel(100, 30), 255);
        EXPECT_EQ(f.LastLabel(), "Fill (Polygon)");

        CMangaLayer* closed = f.AddLayer(CMangaLayer::k8bpp);
        p = Star(100, 100, 80);
        // Repeating the first point closes the list explicitly. The extra edge has no length and
        // must not change a pixel.
        p.push_back(p.front());
        FillPolygon(&f.input, p, 0xFF000000, 255);
        for (int y = 0; y < 256; y += 3)
            for (int x = 0; x < 256; x += 3)
                ASSERT_EQ(closed->GetTile8().GetPixel(x, y), layer->GetTile8().GetPixel(x, y)) << x << "," << y;
    }
}

TEST(FillPolygon, AnOutlineWithTooManyCrossingsPastesNothingAndRecordsNothing)
{
    EditFixture f(256, 128);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    Points comb = {{0, 0}, {200, 0}, {200, 50}};
    // The condition tests before it decrements, so i runs from 149 down to 0. Each round adds a
    // tooth half a pixel wide that hangs from y 50 to y 80 and has two sides, so a row in between
    // is crossed about 300 times.
    for (int i = 150; i-- > 0;) {
        comb.push_back({i + 0.75, 50});
        comb.push_back({i + 0.5, 80});
        comb.push_back({i + 0.25, 50});
    }
    comb.push_back({0, 50});
    Points line = comb;
    FillPolygon(&f.input, comb, 0xFF000000, 255);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(layer->GetTile32().HasContent());
    EXPECT_TRUE(comb.empty());
}

TEST(FillLineAndFrames, ThickLineAndFramesPaintTheirBands)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    f.control.lineWidth = 10;
    Points line = {{20, 50}, {200, 50}};
    FillLine(&f.input, line, 0xFF000000, 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(100, 50), 255);
    // A width of 10 reaches about 5 pixels to each side of y 50, so row 47 is painted and row 40
    // is not.
    EXPECT_EQ(layer->GetTile8().GetPixel(100, 47), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(100, 40), 0);
    EXPECT_EQ(f.LastLabel(), "Fill (Line)");

    Points frame = {{20, 100}, {120, 100}, {120, 200}, {20, 200}};
    FillFrame(&f.input, frame, 0xFF000000, 255);
    // The band of a frame lies inside its outline and is not centred on it. The left side is at x
    // 20: column 25 is painted and column 15 is not.
    EXPECT_EQ(layer->GetTile8().GetPixel(25, 150), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(70, 150), 0);
    EXPECT_EQ(layer->GetTile8().GetPixel(15, 150), 0);
    EXPECT_EQ(f.LastLabel(), "Fill (Frame)");

    FillRectFrame(&f.input, 140, 100, 100, 100, 100, 100, 0xFF000000, 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(145, 150), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(190, 150), 0);
    EXPECT_EQ(f.LastLabel(), "Fill (RectFrame)");

    FillEllipse(&f.input, 20, 210, 40, 40, 40, 40, 0xFF000000, 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(40, 230), 255);
    // The ellipse is a circle of radius 20 around (40, 230). This point is inside its box but
    // about 25 from the centre.
    EXPECT_EQ(layer->GetTile8().GetPixel(22, 212), 0);
    EXPECT_EQ(f.LastLabel(), "Fill (Ellipse)");
    EXPECT_EQ(f.undo.GetCount(), 4);
}

TEST(FillRect, RotatedViewFillsTheRotatedRectangle)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    // At 45 degrees a square of side 60 has a box of 60 * 1.414, about 84.8, on each side. The box
    // places the shape around (100, 100) and the last two sizes give its true sides. Its upper
    // corner is near y 57.6, so (100, 60) is just inside.
    f.view.GetInfo()->SetAngle(M_PI / 4);
    // A 60 x 60 square on the screen seen as its 85-pixel bounding box.
    FillRect(&f.input, 100 - 42.4, 100 - 42.4, 84.8, 84.8, 60, 60, 0xFF000000, 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(100, 100), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(100, 60), 255);  // a corner of the diamond
    EXPECT_EQ(layer->GetTile8().GetPixel(62, 62), 0);     // a corner of the box
}

TEST(VectorShapes, AddedObjectsAreNumberedAndOneUndoRemovesTheLast)
{
    // Declared before the fixture, so it is destroyed after it and the language stays English for
    // the fixture's whole life. The expected object names depend on it.
    English english;
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::kVector);
    f.control.fillAntiAlias = 1;
    FillRect(&f.input, 10, 10, 50, 40, 50, 40, 0xFF123456, 200);
    FillEllipse(&f.input, 70, 10, 50, 40, 50, 40, 0xFF654321, 255);
    CMangaVectors& objects = layer->GetVectors();
    // ASSERT stops the test here when an object is missing, before Get is called with an index
    // that does not exist.
    ASSERT_EQ(objects.Count(), 2);
    EXPECT_EQ(objects.Get(0)->GetProp().name, L"1 Rect");
    EXPECT_EQ(objects.Get(1)->GetProp().name, L"2 Ellipse");
    EXPECT_EQ(objects.Get(0)->GetType(), 1);
    EXPECT_EQ(objects.Get(1)->GetType(), 3);
    EXPECT_EQ(objects.Get(0)->GetRect(), NRECT(10, 10, 50, 40));
    EXPECT_EQ(objects.Get(0)->GetColor(), 0xFF123456u);
    // The opacity is kept beside the colour: the colour still has its own alpha of 0xFF while the
    // object's alpha is 200.
    EXPECT_EQ(objects.Get(0)->GetAlpha(), 200);
    EXPECT_TRUE(objects.Get(0)->GetAntiAlias());
    EXPECT_EQ(f.LastLabel(), "Add (Ellipse)");
    EXPECT_EQ(f.Undo(), 81);
    ASSERT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects.Get(0)->GetProp().name, L"1 Rect");

    // A zero-area rectangle adds nothing; a zero-area rectangular frame does.
    FillRect(&f.input, 10, 10, 0, 40, 0, 40, 0xFF000000, 255);
    EXPECT_EQ(objects.Count(), 1);
    FillRectFrame(&f.input, 10, 10, 0, 0, 0, 0, 0xFF000000, 255);
    ASSERT_EQ(objects.Count(), 2);
    EXPECT_EQ(objects.Get(1)->GetType(), 6);
    EXPECT_EQ(f.LastLabel(), "Add (RectFrame)");

    Points p = Star(100, 100, 50);
    f.control.fillOddEven = 1;
    FillPolygon(&f.input, p, 0xFF000000, 255);
    ASSERT_EQ(objects.Count(), 3);
    EXPECT_EQ(objects.Get(2)->GetType(), 2);
    // The fill rule is copied from the control into the object when it is added, and the five
    // points are kept as given.
    EXPECT_TRUE(objects.Get(2)->GetProp().oddEven);
    EXPECT_EQ(objects.Get(2)->GetPoints().size(), 5u);
    EXPECT_EQ(f.LastLabel(), "Add (Polygon)");
}
