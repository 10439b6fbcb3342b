// The object tool on vector objects: the hover test, vertex insertion and
// removal, handle and vertex drags and the deformation of strokes and lines,
// alone and through the mouse dispatcher.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "document/MangaVector.h"
#include "input/ObjectEdit.h"
#include "tests/input/ObjectToolTestSupport.h"

using namespace reru;

namespace {

using Points = std::vector<CVector2<double>>;

// Hands back a reference to the object inside the layer's own list, so a test can shape it and
// later read what the tool did to it. Objects added later lie above earlier ones.
CMangaVector& AddObject(CMangaLayer& layer)
{
    int index = 0;
    return *layer.GetVectors().Add(index);
}

// Each triple is x, y and pressure, the pressure being the stroke's width factor at that point.
std::vector<CStrokePoint> StrokeOf(const std::vector<std::array<double, 3>>& p)
{
    std::vector<CStrokePoint> out;
    for (const auto& q : p)
        out.push_back({q[0], q[1], q[2]});
    return out;
}

// The size check comes first because a shorter result would be read past its end. A fatal failure
// here leaves only this helper, so the calling test goes on with its next check.
void ExpectPoints(const Points& got, const Points& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

} // namespace

TEST(ObjectDeform, InnerPointPullsTheInnerPointsBySineWeightsAndKeepsTheEnds)
{
    const Points line = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    const Points out = DeformPoints(line, 2, {20, 10});
    const double halfPi = std::numbers::pi / 2;
    // The sides use different steps. Point 1 is halfway to the dragged point and gets sin(45
    // degrees), about 7.07. Point 3 has lost one third and gets sin(60 degrees), about 8.66. The
    // last point is held at 0 outright, as the same thirds would still give it half the pull.
    ExpectPoints(out, {{0, 0},
                       {10, 10 * std::sin(0.5 * halfPi)},
                       {20, 10},
                       {30, 10 * std::sin((1.0 - 1.0 / 3.0) * halfPi)},
                       {40, 0}});
}

TEST(ObjectDeform, EndPointStretchesAlongTheChordAndTurnsWithIt)
{
    const Points bent = {{0, 0}, {10, 5}, {20, 0}};
    struct Case {
        const char* name;
        int anchor;
        CVector2<double> target;
        Points want;
    };
    // The inner point (10, 5) lies 10 along the chord and 5 across it. Doubling the chord takes it
    // to 20 along and still 5 across; a quarter turn sends it to (-5, 10). With the first point
    // dragged, distances are measured from the last one, so 10 before it becomes 20 before it, at
    // x 0.
    const Case cases[] = {
        // Twice as long: only the extent along the chord doubles.
        {"last, stretched", 2, {40, 0}, {{0, 0}, {20, 5}, {40, 0}}},
        // Same length, a quarter turn about the first point.
        {"last, turned", 2, {0, 20}, {{0, 0}, {-5, 10}, {0, 20}}},
        // The first point dragged: the last stays.
        {"first, stretched", 0, {-20, 0}, {{-20, 0}, {0, 5}, {20, 0}}},
        // Back onto itself: nothing changes.
        {"last, in place", 2, {20, 0}, bent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPoints(DeformPoints(bent, c.anchor, c.target), c.want);
    }
}

TEST(ObjectDeform, ClosedShapeWithoutChordIsLeftAsItWas)
{
    // Both ends on one point: a scale of 0 would have collapsed the loop.
    const Points loop = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    // Points 0 and 3 are the two ends that meet at (0, 0). The chord between them has no length
    // and no direction, so neither a scale nor a turn can be worked out from it, whichever end is
    // dragged.
    for (const int anchor : {0, 3}) {
        SCOPED_TRACE(anchor);
        ExpectPoints(DeformPoints(loop, anchor, {30, 40}), loop);
    }
}

TEST(ObjectVertices, RemovalStopsAtTheMinimumOfEachKind)
{
    struct Case {
        const char* name;
        int type;
        int count;
        bool removed;
    };
    // Closed kinds keep at least three points and open ones at least two. Each kind is tried at
    // its limit, and all but the frame also one above it.
    const Case cases[] = {
        {"triangle", TMangaVectorProp::kPolygon, 3, false},
        {"square", TMangaVectorProp::kPolygon, 4, true},
        {"frame of three", TMangaVectorProp::kFrame, 3, false},
        {"two-point line", TMangaVectorProp::kLine, 2, false},
        {"three-point line", TMangaVectorProp::kLine, 3, true},
        {"two-point stroke", TMangaVectorProp::kStroke, 2, false},
        {"three-point stroke", TMangaVectorProp::kStroke, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaVector o;
        Points p;
        std::vector<CStrokePoint> s;
        // The points zigzag between y 0 and 5 so that no shape is flat. Both lists are filled, and
        // the kind decides which one is used.
        for (int i = 0; i < c.count; ++i) {
            p.emplace_back(10.0 * i, 5.0 * (i % 2));
            s.push_back({10.0 * i, 5.0 * (i % 2), 1.0});
        }
        if (c.type == TMangaVectorProp::kPolygon)
            o.SetPolygon(p, false, 1.0);
        else if (c.type == TMangaVectorProp::kFrame)
            o.SetFrame(p, 2);
        else if (c.type == TMangaVectorProp::kLine)
            o.SetLine(p, false, 1.0, 2);
        else
            o.SetStroke(s, 4, 0.0, true);
        EXPECT_EQ(RemoveVertex(o, 1), c.removed);
        // A refused removal has to leave the count and the kind alone, not just return false.
        EXPECT_EQ(VertexCount(o), c.removed ? c.count - 1 : c.count);
        EXPECT_EQ(o.GetType(), c.type);
    }
}

TEST(ObjectHover, NearerHandleWinsAndSeveralSelectedObjectsMove)
{
    it::ObjectToolFixture f(CMangaLayer::kVector);
    CMangaVector& box = AddObject(f.Layer());
    box.SetRect(50, 50, 6, 6); // handles 0, 1, 2 at x 50, 53, 56 on y 50
    struct Case {
        double x, y;
        int handle;
    };
    // The handles are 3 apart, so each position is close to more than one. From (51, 51) handle 0
    // is 1.41 away and handle 1 is 2.24; from (52, 51) these distances swap; (55, 49) is 1.41 from
    // handle 2 and 2.24 from handle 1.
    for (const Case& c : {Case{51, 51, 0}, Case{52, 51, 1}, Case{55, 49, 2}}) {
        const NPOINT s = f.S(c.x, c.y);
        CAnchorInfo anchor;
        EXPECT_EQ(HitTestObjectHandles(&f.event, int(s.x), int(s.y), anchor), 1);
        EXPECT_TRUE(anchor.onAnchor);
        EXPECT_EQ(anchor.objectIndex, 0);
        EXPECT_EQ(anchor.anchorIndex, c.handle) << c.x;
    }

    // A second selected object: a handle now moves both.
    CMangaVector& other = AddObject(f.Layer());
    other.SetRect(120, 20, 30, 30);
    // Flag 0 puts the first object into the selection beside the second one. The same spot that
    // gave handle 0 above now counts as a grip on the objects.
    f.Layer().GetVectors().Flags().Set(0, true);
    CAnchorInfo anchor;
    const NPOINT s = f.S(50, 50);
    HitTestObjectHandles(&f.event, int(s.x), int(s.y), anchor);
    EXPECT_FALSE(anchor.onAnchor);
    EXPECT_TRUE(anchor.onObject);
}

TEST(ObjectHover, InsideTheTopmostObjectOnlyWhenItIsSelected)
{
    it::ObjectToolFixture f(CMangaLayer::kVector);
    AddObject(f.Layer()).SetPolygon({{20, 20}, {100, 20}, {100, 80}, {20, 80}}, false, 1.0);
    AddObject(f.Layer()).SetRect(70, 40, 60, 30);
    // The polygon is the lower object and the only one selected. The rectangle on top of it starts
    // at x 70, so (40, 50) meets the polygon alone while (85, 55) lies in both.
    f.Layer().GetVectors().SelectSingle(0);
    CAnchorInfo anchor;
    // Inside the selected polygon alone.
    NPOINT s = f.S(40, 50);
    EXPECT_EQ(HitTestObjectHandles(&f.event, int(s.x), int(s.y), anchor), 1);
    EXPECT_TRUE(anchor.onObject);
    // Where the unselected rectangle lies over it.
    s = f.S(85, 55);
    // The topmost object decides: the selected polygon is under the pointer too, but the
    // unselected rectangle covering it makes the answer 0.
    EXPECT_EQ(HitTestObjectHandles(&f.event, int(s.x), int(s.y), anchor), 0);
    EXPECT_FALSE(anchor.onObject);
}

TEST(ObjectTool, VertexAddedToAStrokeTakesTheMeanWidthOfItsNeighbours)
{
    // The second argument picks the tool's mode: 1 adds vertices, 2 removes them and 3 deforms,
    // while 0 drags handles.
    it::ObjectToolFixture f(CMangaLayer::kVector, 1);
    CMangaVector& stroke = AddObject(f.Layer());
    stroke.SetStroke(StrokeOf({{20, 50, 0.2}, {80, 50, 0.6}, {140, 50, 1.0}}), 6, 0.0, true);
    // The pointer is 2 below the stroke, and the new vertex is expected on the line itself at y
    // 50, within a pixel.
    f.Move(110, 52);
    f.Down(110, 52);
    f.Up(110, 52);
    ASSERT_EQ(stroke.GetStrokePoints().size(), 4u);
    const CStrokePoint& added = stroke.GetStrokePoints()[2];
    EXPECT_NEAR(added.x, 110, 1.0);
    EXPECT_NEAR(added.y, 50, 1.0);
    // The vertex goes in between the points with pressures 0.6 and 1.0, hence 0.8. It becomes
    // index 2 and pushes the old last point to 3.
    EXPECT_DOUBLE_EQ(added.pressure, 0.8);
    EXPECT_EQ(f.LastUndo(), "Anchor (Add)");
}

TEST(ObjectTool, RemoveModeTakesAStrokePointUntilTwoAreLeft)
{
    it::ObjectToolFixture f(CMangaLayer::kVector, 2);
    CMangaVector& stroke = AddObject(f.Layer());
    stroke.SetStroke(StrokeOf({{20, 50, 1}, {80, 50, 1}, {140, 50, 1}}), 6, 0.0, true);
    // A drag of no length is a plain click on the middle point.
    f.Drag(80, 50, 80, 50);
    ASSERT_EQ(stroke.GetStrokePoints().size(), 2u);
    // The old last point has moved up to index 1, which shows that the middle one was removed.
    EXPECT_EQ(stroke.GetStrokePoints()[1].x, 140);
    EXPECT_EQ(f.LastUndo(), "Remove Vertex");
    EXPECT_EQ(f.Undo().GetCount(), 1);

    // At two points the click is refused, and no empty step may reach the undo list either.
    f.Drag(140, 50, 140, 50);
    EXPECT_EQ(stroke.GetStrokePoints().size(), 2u);
    EXPECT_EQ(f.Undo().GetCount(), 1);
}

TEST(ObjectTool, CornerHandleDragResizesAndTurnsTheBoxOver)
{
    it::ObjectToolFixture f(CMangaLayer::kVector, 0);
    CMangaVector& box = AddObject(f.Layer());
    box.SetRect(20, 20, 60, 40);
    // The grip is the bottom-right corner, 20 + 60 and 20 + 40. Pulling it by (20, 10) makes the
    // box 80 x 50 and leaves its origin alone.
    const uint32_t mask = f.Drag(80, 60, 100, 70);
    EXPECT_EQ(box.GetRect(), NRECT(20, 20, 80, 50));
    EXPECT_EQ(f.LastUndo(), "Anchor (Rect)");
    EXPECT_EQ(mask & 0x13u, 0x13u);
    EXPECT_FALSE(f.view.IsAnchorHighlight());

    // The top-left corner dragged past the bottom-right one.
    f.Drag(20, 20, 120, 90);
    EXPECT_EQ(box.GetRect(), NRECT(100, 70, 20, 20));

    // Undo puts the box back as it was before that drag.
    std::int32_t kind = -1;
    CMangaUndo::Apply(0, &f.window, &f.engine, &f.view, &f.Undo(), kind);
    // The object is fetched from the list again, so the check does not rest on the reference taken
    // before the undo.
    EXPECT_EQ(f.Layer().GetVectors().Get(0)->GetRect(), NRECT(20, 20, 80, 50));
}

TEST(ObjectTool, FrameEdgeMiddleMovesBothVerticesOfTheEdge)
{
    it::ObjectToolFixture f(CMangaLayer::kVector, 0);
    CMangaVector& frame = AddObject(f.Layer());
    frame.SetFrame({{20, 20}, {100, 20}, {100, 60}, {20, 60}}, 3);
    // (60, 20) is halfway along the top edge, where there is no vertex. Both ends of that edge
    // rise by 10 and the bottom two stay.
    f.Drag(60, 20, 60, 10);
    ExpectPoints(frame.GetPoints(), {{20, 10}, {100, 10}, {100, 60}, {20, 60}});
    EXPECT_EQ(f.LastUndo(), "Anchor (Move)");
}

TEST(ObjectTool, TransformModeDeformsAStrokeByItsMiddlePoint)
{
    it::ObjectToolFixture f(CMangaLayer::kVector, 3);
    CMangaVector& stroke = AddObject(f.Layer());
    stroke.SetStroke(StrokeOf({{20, 60, 0.5}, {50, 60, 0.5}, {80, 60, 1.0}, {110, 60, 0.5}, {140, 60, 0.5}}), 6,
                     0.0, true);
    // The middle point goes up by 20, and its neighbours follow with the sine weights of
    // DeformPoints: point 1 by about 14.14 to y 45.86, point 3 by about 17.32 to y 42.68.
    f.Drag(80, 60, 80, 40);
    const std::vector<CStrokePoint>& p = stroke.GetStrokePoints();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].y, 60);
    EXPECT_EQ(p[4].y, 60);
    EXPECT_NEAR(p[2].y, 40, 1e-9);
    EXPECT_NEAR(p[1].y, 60 - 20 * std::sin(0.5 * std::numbers::pi / 2), 1e-9);
    EXPECT_NEAR(p[3].y, 60 - 20 * std::sin((1.0 - 1.0 / 3.0) * std::numbers::pi / 2), 1e-9);
    // The widths stay.
    EXPECT_EQ(p[2].pressure, 1.0);
    EXPECT_EQ(f.LastUndo(), "Transform (Stroke)");
}

TEST(ObjectTool, NoVertexEditsOnATurnedView)
{
    it::ObjectToolFixture f(CMangaLayer::kVector, 0);
    CMangaVector& box = AddObject(f.Layer());
    box.SetRect(20, 20, 60, 40);
    f.view.GetInfo()->SetAngle(0.3);
    // This is the drag that resizes the same box on an unturned view; here it must change neither
    // the box nor the undo list.
    f.Drag(80, 60, 100, 70);
    EXPECT_EQ(box.GetRect(), NRECT(20, 20, 60, 40));
    EXPECT_EQ(f.Undo().GetCount(), 0);
}

TEST(TextTool, PressTakesUpTheTextLayerOrTheBalloonUnderThePointer)
{
    it::ObjectToolFixture f(CMangaLayer::k32bpp);
    GetMangaTool().SetText();
    auto addLayer = [&f](int kind) {
        int index = 0;
        CMangaLayer* layer = f.engine.GetLayers().Add(index);
        layer->SetEngine(&f.engine);
        layer->SetSize(f.engine.GetWidth(), f.engine.GetHeight());
        layer->SetType(kind);
        layer->SetId(f.engine.GetNextId());
        return layer;
    };
    CMangaLayer* vector = addLayer(CMangaLayer::kVector);
    AddObject(*vector).SetRect(100, 10, 30, 30);
    CImageTile32 picture;
    picture.Resize(40, 30);
    AddObject(*vector).SetImage(TMangaVectorProp::kText, picture); // a balloon at (0, 0)
    // The rectangle is selected beforehand, so the later press on the balloon has to replace a
    // selection and not merely make one.
    vector->GetVectors().Flags().Set(0, true);
    CMangaLayer* text = addLayer(CMangaLayer::kText);
    // The text layer is cut down to 40 x 20 at (100, 50). A press at (120, 60) hits it, while one
    // at (20, 10) misses it and reaches the balloon on the layer below.
    text->SetSize(40, 20);
    text->SetOffset(100, 50);
    // Layer 0 is neither of the targets, so both presses have to change the current layer: first
    // to 2, the text, and then to 1, the vector layer.
    f.engine.SetCurrentLayer(0);

    // The text layer: it becomes current and starts moving.
    f.Move(120, 60);
    uint32_t mask = f.Down(120, 60);
    EXPECT_EQ(mask & 0x103u, 0x103u);
    EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 2);
    EXPECT_TRUE(f.event.GetAnchor().objectMove);
    EXPECT_TRUE(f.event.GetMouse()->IsBusy());
    f.Up(120, 60);
    EXPECT_FALSE(f.event.GetAnchor().objectMove);

    // The balloon: its layer becomes current and the balloon alone is selected.
    mask = f.Down(20, 10);
    EXPECT_EQ(mask & 0x980u, 0x980u);
    EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 1);
    // A count of one together with active index 1 means that the rectangle, object 0, has lost its
    // selection.
    EXPECT_EQ(vector->GetVectors().SelectedCount(), 1);
    EXPECT_EQ(vector->GetVectors().ActiveIndex(), 1);
    EXPECT_TRUE(f.event.GetAnchor().objectMove);
    f.Up(20, 10);
}
