// The object tool on a raster layer's materials through the mouse
// dispatcher: stretching by the handles, the release's normalisation, the
// pick of overlapping materials and the rotate button.

#include <gtest/gtest.h>

#include <cmath>

#include "document/MangaLayerOverlay.h"
#include "input/MaterialHandles.h"
#include "tests/input/ObjectToolTestSupport.h"

using namespace reru;

namespace {

struct MaterialFixture : it::ObjectToolFixture {
    MaterialFixture() : it::ObjectToolFixture(CMangaLayer::k32bpp) {}

    CMangaLayerOverlay& Overlay() { return Layer().GetOverlay(); }
    CMangaLayerOverlayItems& Items() { return Overlay().GetItems(); }
    CMangaLayerOverlayProp& Prop(int i) { return Items().Get(i)->GetProp(); }
    // A w x h picture centred at (x, y).
    void AddPicture(double x, double y, int w = 20, int h = 10)
    {
        CImage32 picture(w, h);
        picture.Fill(0xFF2040C0u);
        CMangaLayerOverlayProp p;
        p.x = x;
        p.y = y;
        Overlay().AddImage(picture, p, true);
    }
    void AddFrame(double x0, double y0, double x1, double y1)
    {
        CMangaLayerOverlayProp p;
        p.x0 = x0;
        p.y0 = y0;
        p.x1 = x1;
        p.y1 = y1;
        Overlay().AddShape(p, true, true);
    }
    // Where the bar's cell i is on the canvas, after a redraw placed the bar.
    NPOINT Cell(int i)
    {
        view.Redraw(&window);
        const NRECT& bar = view.GetAux()->GetMaterialBarRect();
        return view.ScreenToCanvas(bar.x + bar.height * i + bar.height / 2, bar.y + bar.height / 2);
    }
};

} // namespace

TEST(MaterialTool, PictureStretchedByACornerKeepsItsAspect)
{
    MaterialFixture f;
    f.AddPicture(60, 50, 40, 20); // handle 4, bottom right, at (80, 60)
    const uint32_t mask = f.Drag(80, 60, 100, 66);
    // |100 - 60| / 20 and |66 - 50| / 10, their mean for both scales.
    EXPECT_DOUBLE_EQ(f.Prop(0).mulx, 1.8);
    EXPECT_DOUBLE_EQ(f.Prop(0).muly, 1.8);
    EXPECT_EQ(f.LastUndo(), "Stretch Material");
    EXPECT_EQ(mask & 0x20u, 0x20u);
    EXPECT_TRUE(f.engine.IsModified());

    // A side handle scales along its own axis only.
    f.Drag(96, 50, 120, 50); // handle 3 of the scaled picture
    EXPECT_DOUBLE_EQ(f.Prop(0).mulx, 3.0);
    EXPECT_DOUBLE_EQ(f.Prop(0).muly, 1.8);
}

TEST(MaterialTool, HandlesAreTakenInTheirOrder)
{
    // On a small picture a side's handle lies within reach of a corner's;
    // the first in the order wins even where the corner is nearer.
    MaterialFixture f;
    f.AddPicture(60, 50); // handles 3 at (70, 50) and 4 at (70, 55)
    const NPOINT s = f.S(70, 55);
    EXPECT_EQ(HitTestMaterial(&f.event, int(s.x), int(s.y)), 3);
}

TEST(MaterialTool, FrameRectangleDraggedInsideOutIsPutRightAtTheRelease)
{
    MaterialFixture f;
    f.AddFrame(100, 20, 150, 60);
    // The left side's handle, past the right side.
    f.Move(100, 40);
    f.Down(100, 40);
    f.Move(140, 40);
    f.Move(170.4, 40);
    EXPECT_NEAR(f.Prop(0).x0, 170.4, 1e-9);
    f.Up(170.4, 40);
    EXPECT_EQ(f.Prop(0).x0, 150);
    EXPECT_EQ(f.Prop(0).x1, 170);
    EXPECT_EQ(f.Prop(0).y0, 20);
    EXPECT_EQ(f.Prop(0).y1, 60);
    EXPECT_EQ(f.LastUndo(), "Stretch Material");
}

TEST(MaterialTool, PressOnOverlappingMaterialsTakesTheLastAndMovesIt)
{
    MaterialFixture f;
    f.AddFrame(20, 20, 80, 80);
    f.AddFrame(50, 10, 110, 70);
    f.Items().SelectSingle(0);
    const uint32_t mask = f.Drag(60, 40, 65, 45);
    EXPECT_EQ(f.Items().ActiveIndex(), 1);
    EXPECT_EQ(f.Prop(1).x0, 55);
    EXPECT_EQ(f.Prop(1).y0, 15);
    EXPECT_EQ(f.Prop(0).x0, 20);
    EXPECT_EQ(f.LastUndo(), "Move Material");
    EXPECT_EQ(mask & 0x20u, 0x20u);

    // Outside every material nothing is taken up.
    const int steps = f.Undo().GetCount();
    f.Drag(190, 5, 195, 8);
    EXPECT_EQ(f.Undo().GetCount(), steps);
}

TEST(MaterialTool, RotateButtonTurnsPicturesOnly)
{
    MaterialFixture f;
    f.AddPicture(60, 20);
    const NPOINT cell = f.Cell(kMaterialCellRotate);
    const NPOINT centre = f.S(60, 20);
    const NPOINT from = f.S(cell.x, cell.y);
    const NPOINT to = f.S(cell.x + 50, cell.y);
    f.Down(cell.x, cell.y);
    EXPECT_EQ(f.LastUndo(), "Rot Material");
    f.Move(cell.x + 50, cell.y);
    f.Up(cell.x + 50, cell.y);
    const double turn = std::atan2(to.y - centre.y, to.x - centre.x) - std::atan2(from.y - centre.y, from.x - centre.x);
    EXPECT_NEAR(f.Prop(0).rot, turn, 1e-9);

    // A frame rectangle has nothing to turn.
    MaterialFixture g;
    g.AddFrame(40, 10, 80, 30);
    const NPOINT frameCell = g.Cell(kMaterialCellRotate);
    g.Drag(frameCell.x, frameCell.y, frameCell.x + 50, frameCell.y);
    EXPECT_EQ(g.Undo().GetCount(), 0);
    EXPECT_EQ(g.Prop(0).x0, 40);
    EXPECT_EQ(g.Prop(0).rot, 0.0);
}

TEST(MaterialTool, PolygonEdgeHandleMovesBothEnds)
{
    MaterialFixture f;
    CMangaLayerOverlayProp p;
    p.points = {{20, 20}, {80, 20}, {50, 70}};
    f.Overlay().AddShape(p, false, true);
    const NPOINT s = f.S(50, 20);
    EXPECT_EQ(HitTestMaterial(&f.event, int(s.x), int(s.y)), 3);
    f.Drag(50, 20, 50, 10.4);
    const auto& q = f.Prop(0).points;
    // Moved by the drag, then rounded at the release.
    EXPECT_EQ(q[0], CVector2<double>(20, 10));
    EXPECT_EQ(q[1], CVector2<double>(80, 10));
    EXPECT_EQ(q[2], CVector2<double>(50, 70));
}

TEST(MaterialTool, BarCellsReorderAndDeleteWithoutStartingADrag)
{
    MaterialFixture f;
    f.AddFrame(20, 10, 60, 30);
    f.AddFrame(100, 10, 140, 30);
    f.Items().SelectSingle(0);

    // Down does nothing for the first; up moves it after the other.
    NPOINT cell = f.Cell(kMaterialCellDown);
    EXPECT_EQ(f.Down(cell.x, cell.y) & 0x221u, 0x221u);
    f.Up(cell.x, cell.y);
    EXPECT_EQ(f.Undo().GetCount(), 0);
    cell = f.Cell(kMaterialCellUp);
    f.Drag(cell.x, cell.y, cell.x, cell.y);
    EXPECT_EQ(f.Items().ActiveIndex(), 1);
    EXPECT_EQ(f.Prop(1).x0, 20);
    EXPECT_EQ(f.LastUndo(), "Upper");

    // Delete takes the selected one away; the press moves nothing.
    cell = f.Cell(kMaterialCellDelete);
    f.Down(cell.x, cell.y);
    f.Move(cell.x + 30, cell.y + 5);
    f.Up(cell.x + 30, cell.y + 5);
    ASSERT_EQ(f.Items().Count(), 1);
    EXPECT_EQ(f.Prop(0).x0, 100);
    EXPECT_EQ(f.LastUndo(), "Delete Material");
}
