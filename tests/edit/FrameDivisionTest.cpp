// Comic panel division: grid division, splitting at a point and cutting by a
// dragged line, of frame objects on a vector layer and of frame materials
// on a raster layer, with the gaps the preferences or the tool give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditTestSupport.h"
#include "document/MangaVector.h"
#include "edit/FrameDivision.h"

using namespace reru;

namespace {

using P = TMangaVectorProp;

struct FrameFixture : et::EditFixture {
    explicit FrameFixture(int kind = CMangaLayer::kVector) : et::EditFixture(400, 300)
    {
        layer = AddLayer(kind);
        layer->GetOverlay().Resize(400, 300);
        // Gaps in pixels from the preferences.
        system.SetFrameMarginUnit(1);
        system.SetFrameMarginX(4);
        system.SetFrameMarginY(3);
    }
    CMangaVector* AddFrame(int x, int y, int w, int h, int line = 1)
    {
        CMangaVector* v = engine.InsertVector(layer, layer->GetVectors().Count());
        v->SetFrameRect(x, y, w, h, line);
        return v;
    }
    CMangaVector* AddFramePolyline(const std::vector<CVector2<double>>& points)
    {
        CMangaVector* v = engine.InsertVector(layer, layer->GetVectors().Count());
        v->SetFrame(points, 1);
        return v;
    }
    CMangaVectors& Objects() { return layer->GetVectors(); }
    // "x,y,w,h" of every rectangular frame in list order, ';' between.
    std::string Rects()
    {
        std::string s;
        for (int i = 0; i < Objects().Count(); ++i) {
            const NRECT& r = Objects().Get(i)->GetRect();
            s += (i ? ";" : "") + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
                 "," + std::to_string(r.height);
        }
        return s;
    }
    CMangaLayerOverlayItems& Materials() { return layer->GetOverlay().GetItems(); }
    void AddMaterialRect(double x0, double y0, double x1, double y1)
    {
        CMangaLayerOverlayProp p;
        p.x0 = x0;
        p.y0 = y0;
        p.x1 = x1;
        p.y1 = y1;
        p.colour = 0xFF102030;
        p.fw = 2;
        layer->GetOverlay().AddShape(p, true, true);
    }
    std::string MaterialRects()
    {
        std::string s;
        for (int i = 0; i < Materials().Count(); ++i) {
            const CMangaLayerOverlayProp& p = Materials().Get(i)->GetProp();
            s += (i ? ";" : "") + std::to_string(int(p.x0)) + "," + std::to_string(int(p.y0)) + "-" +
                 std::to_string(int(p.x1)) + "," + std::to_string(int(p.y1));
        }
        return s;
    }
    CMangaLayer* layer = nullptr;
};

} // namespace

TEST(FrameDivision, GridCellsShareTheWidthLessTheGaps)
{
    FrameFixture f;
    f.AddFrame(0, 0, 300, 100, 2);
    int index = -1;
    EXPECT_TRUE(FindFrameRectAt(&f.input, 150, 50, index));
    EXPECT_EQ(index, 0);
    DivideFrame(&f.input, 150, 50, 1, 3, 4, 0, 1);
    EXPECT_EQ(f.LastLabel(), "Div Frame (Vector)");
    // The frame itself is cell (0, 0); the new cells lie below it in the list.
    EXPECT_EQ(f.Rects(), "101,0,97,100;202,0,97,100;0,0,97,100");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Objects().Get(i)->GetType(), P::kFrameRect);
        EXPECT_EQ(f.Objects().Get(i)->GetProp().lineWidth, 2);
    }
    EXPECT_EQ(f.Undo(), 20);
    EXPECT_EQ(f.Rects(), "0,0,300,100");

    // Rows and a gap in millimetres: 1 mm at 600 dpi is 23 pixels.
    DivideFrameVector(&f.input, 10, 10, 2, 1, 0, 1, 0);
    EXPECT_EQ(f.Rects(), "0,61,300,38;0,0,300,38");
}

TEST(FrameDivision, RefusedDivisionsRecordNothing)
{
    FrameFixture f;
    f.AddFrame(0, 0, 300, 100);
    struct Case {
        int x, y, rows, columns, gap;
    } cases[] = {
        {150, 50, 0, 3, 4},   // no rows
        {150, 50, 2, -1, 4},  // no columns
        {150, 50, 1, 61, 4},  // cells below a pixel
        {150, 50, 1, 2, -5},  // a negative gap would overlap the cells
        {350, 50, 1, 2, 4},   // no frame there
    };
    for (const Case& c : cases)
        DivideFrame(&f.input, c.x, c.y, c.rows, c.columns, c.gap, c.gap, 1);
    EXPECT_EQ(f.Rects(), "0,0,300,100");
    EXPECT_EQ(f.undo.NextUndo(), nullptr);

    // A raster layer without a frame material, and one whose selected material is no rectangle.
    FrameFixture m(CMangaLayer::k32bpp);
    DivideFrame(&m.input, 10, 10, 2, 2, 4, 4, 1);
    CMangaLayerOverlayProp poly;
    poly.points = {{0, 0}, {100, 0}, {50, 80}};
    m.layer->GetOverlay().AddShape(poly, false, true);
    DivideFrameMaterial(&m.input, 2, 2);
    EXPECT_EQ(m.Materials().Count(), 1);
    EXPECT_EQ(m.undo.NextUndo(), nullptr);
}

TEST(FrameDivision, AFullObjectListRefusesTheGridItCannotHold)
{
    FrameFixture f;
    f.AddFrame(0, 0, 300, 100);
    while (f.Objects().Count() < 1023)
        f.AddFrame(350, 250, 10, 10);
    f.Objects().SelectSingle(0);
    DivideFrameVector(&f.input, 150, 50, 1, 3, 4, 4, 1);
    EXPECT_EQ(f.Objects().Count(), 1023);
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    DivideFrameVector(&f.input, 150, 50, 1, 2, 4, 4, 1);
    EXPECT_EQ(f.Objects().Count(), 1024);
    SplitFrameAt(&f.input, 50, 50, true);
    EXPECT_EQ(f.Objects().Count(), 1024);
    EXPECT_EQ(f.LastLabel(), "Div Frame (Vector)");
}

TEST(FrameDivision, SplitAtAPointLeavesExactlyTheGap)
{
    FrameFixture f;
    f.AddFrame(0, 0, 200, 100);
    // Vertical gap 3 (odd): half gaps of 1, the top part gives the missing pixel.
    SplitFrameAt(&f.input, 80, 40, true);
    EXPECT_EQ(f.LastLabel(), "Div Frame");
    EXPECT_EQ(f.Rects(), "0,41,200,59;0,0,200,38");
    f.Undo();
    SplitFrameAt(&f.input, 80, 40, false);
    EXPECT_EQ(f.Rects(), "82,0,118,100;0,0,78,100");
    f.Undo();

    // Too near an edge for twice the line width plus half the gap, and outside any frame.
    SplitFrameAt(&f.input, 80, 3, true);
    SplitFrameAt(&f.input, 197, 40, false);
    SplitFrameAt(&f.input, 300, 40, false);
    EXPECT_EQ(f.Rects(), "0,0,200,100");

    // The tool's own widths, taken as pixels.
    f.control.divideUseEnvironment = 0;
    f.control.divideWidth = 10;
    SplitFrameAt(&f.input, 80, 40, false);
    EXPECT_EQ(f.Rects(), "85,0,115,100;0,0,75,100");
}

TEST(FrameDivision, AStraightCutLeavesTheGapAndCtrlClosesIt)
{
    struct Case {
        int gap;
        bool noGap;
        const char* rects;
    } cases[] = {
        {3, false, "0,0,120,38;0,41,120,59"},
        {3, true, "0,0,120,40;0,39,120,61"},
        {4, false, "0,0,120,38;0,42,120,58"},
        {4, true, "0,0,120,40;0,40,120,60"},
    };
    for (const Case& c : cases) {
        FrameFixture f;
        f.system.SetFrameMarginY(c.gap);
        f.AddFrame(0, 0, 120, 100);
        CutFrameByDrag(&f.input, -10, 40, 130, 40, c.noGap);
        EXPECT_EQ(f.Rects(), c.rects) << c.gap << " " << c.noGap;
        EXPECT_EQ(f.LastLabel(), "Div Frame");
    }

    // A vertical cut takes the horizontal gap.
    FrameFixture f;
    f.AddFrame(0, 0, 120, 100);
    CutFrameByDrag(&f.input, 60, -5, 60, 105, false);
    EXPECT_EQ(f.Rects(), "0,0,58,100;62,0,58,100");

    // A cut so near an edge that the gap would swallow a part cuts nothing
    // (the part would get a negative height and turn over).
    FrameFixture g;
    g.AddFrame(0, 0, 120, 100);
    CutFrameByDrag(&g.input, -10, 1, 130, 1, false);
    EXPECT_EQ(g.Rects(), "0,0,120,100");
    EXPECT_EQ(g.undo.NextUndo(), nullptr);
}

TEST(FrameDivision, AHiddenOrLockedLayerIsNotDivided)
{
    FrameFixture f;
    f.AddFrame(0, 0, 200, 100);
    f.layer->SetLocked(true);
    SplitFrameAt(&f.input, 80, 40, true);
    DivideFrame(&f.input, 80, 40, 2, 2, 4, 4, 1);
    CutFrameByDrag(&f.input, -10, 40, 230, 40, false);
    f.layer->SetLocked(false);
    f.layer->SetVisible(false);
    SplitFrameAt(&f.input, 80, 40, true);
    CutFrameByDrag(&f.input, -10, 40, 230, 40, false);
    EXPECT_EQ(f.Rects(), "0,0,200,100");
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
}

TEST(FrameDivision, OnlyLinesCrossingAPanelTwiceCutIt)
{
    FrameFixture f;
    f.AddFrame(0, 0, 120, 100);
    // A U-shaped frame that a horizontal line at y = 20 crosses four times.
    f.AddFramePolyline({{200, 0}, {230, 0}, {230, 60}, {270, 60}, {270, 0}, {300, 0}, {300, 100}, {200, 100}});
    CutFrameByDrag(&f.input, 50, 40, 150, 40, false);   // ends inside the rectangle: one crossing
    CutFrameByDrag(&f.input, 150, 20, 310, 20, false);  // four crossings of the U
    CutFrameByDrag(&f.input, 215, 20, 310, 20, false);  // three crossings of the U
    CutFrameByDrag(&f.input, 10, 10, 10, 10, false);    // no line at all
    CutFrameByDrag(&f.input, -10, -10, 10, 10, false);  // through the corner only
    EXPECT_EQ(f.Objects().Count(), 2);
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    // A line that passes the rectangle, but meets the U's bar twice, cuts only the U.
    CutFrameByDrag(&f.input, 150, 80, 310, 80, false);
    EXPECT_EQ(f.Objects().Count(), 3);
    EXPECT_EQ(f.Objects().Get(0)->GetRect(), NRECT(0, 0, 120, 100));
}

TEST(FrameDivision, ASlantedCutMakesTwoPolylinesApartByTheGap)
{
    FrameFixture f;
    f.system.SetFrameMarginY(4);
    f.AddFrame(0, 0, 100, 100);
    // Mostly horizontal: from y = 33.3 on the left edge to y = 66.7 on the right one.
    CutFrameByDrag(&f.input, -10, 30, 110, 70, false);
    ASSERT_EQ(f.Objects().Count(), 2);
    const CMangaVector* a = f.Objects().Get(0);
    const CMangaVector* b = f.Objects().Get(1);
    EXPECT_EQ(a->GetType(), P::kFrame);
    EXPECT_EQ(b->GetType(), P::kFrame);
    const std::vector<CVector2<double>> wantA = {{0, 0}, {100, 0}, {100, 200.0 / 3 - 2}, {0, 100.0 / 3 - 2}};
    const std::vector<CVector2<double>> wantB = {{100, 200.0 / 3 + 2}, {100, 100}, {0, 100}, {0, 100.0 / 3 + 2}};
    ASSERT_EQ(a->GetPoints().size(), wantA.size());
    ASSERT_EQ(b->GetPoints().size(), wantB.size());
    for (size_t i = 0; i < wantA.size(); ++i) {
        EXPECT_NEAR(a->GetPoints()[i].x, wantA[i].x, 1e-9);
        EXPECT_NEAR(a->GetPoints()[i].y, wantA[i].y, 1e-9);
        EXPECT_NEAR(b->GetPoints()[i].x, wantB[i].x, 1e-9);
        EXPECT_NEAR(b->GetPoints()[i].y, wantB[i].y, 1e-9);
    }

    // Without the gap both parts touch the line, and neither is cut again by the same drag.
    FrameFixture g;
    g.AddFrame(0, 0, 100, 100);
    CutFrameByDrag(&g.input, -10, 30, 110, 70, true);
    EXPECT_EQ(g.Objects().Count(), 2);
}

TEST(FrameDivision, MaterialsDivideAndCutWithTheToolGaps)
{
    FrameFixture f(CMangaLayer::k32bpp);
    f.AddMaterialRect(0, 0, 300, 100);
    f.control.divideWidth = 4;
    f.control.divideHeight = 3;
    DivideFrame(&f.input, 5, 5, 1, 3, 50, 50, 1);  // the dialog's gaps are not used here
    EXPECT_EQ(f.LastLabel(), "Div Frame (Vector)");
    EXPECT_EQ(f.MaterialRects(), "101,0-198,100;202,0-299,100;0,0-97,100");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Materials().Get(i)->GetProp().colour, 0xFF102030u);
        EXPECT_EQ(f.Materials().Get(i)->GetProp().fw, 2);
    }
    f.Undo();
    EXPECT_EQ(f.MaterialRects(), "0,0-300,100");

    // A horizontal cut with gap 3: half gap 2, the lower part one pixel up.
    CutFrameByDrag(&f.input, -10, 40, 310, 40, true);
    EXPECT_EQ(f.LastLabel(), "Div Frame (Material)");
    EXPECT_EQ(f.MaterialRects(), "0,0-300,38;0,41-300,100");
    f.Undo();

    // A slanted cut makes two polygons whose gap ends lie on the crossed edges.
    CutFrameByDrag(&f.input, -30, 100, 330, -20, false);
    ASSERT_EQ(f.Materials().Count(), 2);
    EXPECT_TRUE(f.Materials().Get(0)->IsFramePoly());
    EXPECT_TRUE(f.Materials().Get(1)->IsFramePoly());
    for (int i = 0; i < 2; ++i)
        for (const CVector2<double>& p : f.Materials().Get(i)->GetProp().points) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 300 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 100 + 1e-9);
        }
}
