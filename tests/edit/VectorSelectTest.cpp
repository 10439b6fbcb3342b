// Selecting objects of a vector layer by a dragged screen rectangle: pick
// points inside it, else the object under the press point, else the nearest
// object; Shift adds and Ctrl toggles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditTestSupport.h"
#include "document/MangaVector.h"
#include "edit/VectorSelect.h"

using namespace reru;

namespace {

struct VectorFixture : et::EditFixture {
    VectorFixture() : et::EditFixture(400, 300) { layer = AddLayer(CMangaLayer::kVector); }
    CMangaVector* AddRect(int x, int y, int w, int h)
    {
        CMangaVector* v = engine.InsertVector(layer, layer->GetVectors().Count());
        v->SetRect(x, y, w, h);
        return v;
    }
    CMangaVector* AddPolygon(const std::vector<CVector2<double>>& points)
    {
        CMangaVector* v = engine.InsertVector(layer, layer->GetVectors().Count());
        v->SetPolygon(points, false, 1.0);
        return v;
    }
    // A drag between two canvas points, given to the command as screen pixels.
    void Drag(double x0, double y0, double x1, double y1, int keys)
    {
        const NPOINT a = view.CanvasToScreen(x0, y0);
        const NPOINT b = view.CanvasToScreen(x1, y1);
        SelectVectorsInRect(&input, int(a.x), int(a.y), int(b.x) - int(a.x), int(b.y) - int(a.y), keys);
    }
    void Click(double x, double y, int keys) { Drag(x, y, x, y, keys); }
    // '1' for each selected object, in list order.
    std::string Selection()
    {
        std::string s;
        for (int i = 0; i < layer->GetVectors().Count(); ++i)
            s += layer->GetVectors().IsSelected(i) ? '1' : '0';
        return s;
    }
    CMangaLayer* layer = nullptr;
};

} // namespace

TEST(VectorSelect, PickPointsAreTheOutlineAndItsEdgeMiddles)
{
    VectorFixture f;
    const CMangaVector* triangle = f.AddPolygon({{0, 0}, {10, 0}, {0, 20}});
    const std::vector<CVector2<double>> want = {{0, 0}, {10, 0}, {0, 20}, {5, 0}, {5, 10}, {0, 10}};
    EXPECT_EQ(triangle->GetPickPoints(), want);
    const CMangaVector* rect = f.AddRect(10, 20, 40, 60);
    const std::vector<CVector2<double>> points = rect->GetPickPoints();
    ASSERT_EQ(points.size(), 16u);
    EXPECT_EQ(points[0], CVector2<double>(10, 20));
    EXPECT_EQ(points[4], CVector2<double>(50, 80));
    EXPECT_EQ(points[8], CVector2<double>(20, 20));  // between corner 0 and the middle of the top edge
}

TEST(VectorSelect, AClickOnEmptyCanvasTakesTheNearestObjectHoweverFar)
{
    VectorFixture f;
    f.AddRect(10, 10, 20, 20);
    f.AddRect(300, 200, 20, 20);
    f.layer->GetVectors().SelectSingle(0);
    f.Click(390, 295, 0);
    EXPECT_EQ(f.Selection(), "01");
    EXPECT_EQ(f.layer->GetVectors().ActiveIndex(), 1);
    f.Click(150, 120, 0);
    EXPECT_EQ(f.Selection(), "10");
}

TEST(VectorSelect, AnEdgeMiddleInsideTheDragPicksALargePolygon)
{
    VectorFixture f;
    f.AddPolygon({{20, 20}, {380, 20}, {380, 280}, {20, 280}});
    f.AddRect(100, 100, 10, 10);
    // Around the middle of the left edge only; no corner is inside.
    f.Drag(10, 140, 30, 160, 0);
    EXPECT_EQ(f.Selection(), "10");
}

TEST(VectorSelect, CtrlTogglesAndShiftAddsTheObjectUnderThePress)
{
    VectorFixture f;
    f.AddRect(10, 10, 20, 20);
    f.AddRect(100, 10, 20, 20);
    f.AddRect(200, 10, 20, 20);
    f.Drag(0, 0, 250, 50, 0);
    EXPECT_EQ(f.Selection(), "111");
    f.Drag(95, 5, 125, 35, 2);
    EXPECT_EQ(f.Selection(), "101");

    // Shift over nothing keeps the selection and adds the object under the press.
    f.Drag(105.5, 15.5, 106.5, 16.5, 1);
    EXPECT_EQ(f.Selection(), "111");
    f.layer->GetVectors().SelectSingle(0);
    f.Drag(150, 100, 160, 110, 1);  // nothing under the press: nothing added
    EXPECT_EQ(f.Selection(), "100");
}

TEST(VectorSelect, TheObjectUnderThePressIsFoundInsideConcaveOutlines)
{
    VectorFixture f;
    // A U open at the top, and a small square whose corner lies nearer to
    // the press point than any pick point of the U.
    f.AddPolygon({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}});
    f.AddRect(16, 12, 2, 2);
    f.Click(15.5, 10.5, 0);  // inside the left arm of the U
    EXPECT_EQ(f.Selection(), "10");
    f.layer->GetVectors().SelectSingle(1);
    f.Click(20.5, 13.5, 0);  // in the arm, beside the square
    EXPECT_EQ(f.Selection(), "10");
}

TEST(VectorSelect, HiddenObjectsOnlyStopAPlainDragWhenAllAreHidden)
{
    VectorFixture f;
    f.AddRect(10, 10, 20, 20)->GetProp().visible = false;
    f.AddRect(100, 10, 20, 20)->GetProp().visible = false;
    f.layer->GetVectors().SelectSingle(0);
    f.Drag(90, 0, 130, 40, 0);
    EXPECT_EQ(f.Selection(), "10");
    // With one visible object, hidden ones can be picked.
    f.AddRect(300, 200, 5, 5);
    f.Drag(90, 0, 130, 40, 0);
    EXPECT_EQ(f.Selection(), "010");

    // Not a vector layer, or an empty one: nothing.
    f.AddLayer(CMangaLayer::k32bpp);
    SelectVectorsInRect(&f.input, 0, 0, 10, 10, 0);
    f.AddLayer(CMangaLayer::kVector);
    SelectVectorsInRect(&f.input, 0, 0, 10, 10, 0);
}
