// The move tool through the mouse dispatcher (layer moves committed at
// release or left pending, the selection lifted and dropped) and the
// floating transform's handles (nearest handle, Ctrl to perspective, moves
// and turns, the locked mesh).

#include <gtest/gtest.h>

#include <cmath>

#include "InputTestSupport.h"
#include "document/LumbraData.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/LayerTransform.h"
#include "input/FloatingHitTest.h"
#include "platform/Keys.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

// Every test builds one of these afresh. The only ink it starts with is one opaque red pixel at
// (50, 50) on the current layer, and most move tests find out what happened by looking for that
// pixel. It is written straight into the tile, so the undo list is still empty when a test starts
// counting steps.
struct MoveToolFixture : it::EventFixture {
    MoveToolFixture()
    {
        event.Bind(&view, &tool, &data, &control);
        UseRealMouse();
        tool.SetMove();
        layer = engine.GetCurrentLayer();
        layer->GetTile32().SetPixel(50, 50, 0xFFFF0000u);
    }
    uint32_t Down(double x, double y) { return event.MouseDown(&window, 1, x, y, 1.0, 0); }
    uint32_t Move(double x, double y) { return event.MouseMove(&window, 1, x, y, 1.0, 0); }
    uint32_t Up(double x, double y) { return event.MouseUp(&window, 1, x, y, 1.0, 0); }
    // Sends press, half-way move, end move and release, and returns the OR of the four masks, so a
    // caller can test for a bit without knowing which event raised it. Drag(50, 50, 60, 55) passes
    // through (55, 52.5).
    uint32_t Drag(double x0, double y0, double x1, double y1)
    {
        uint32_t mask = Down(x0, y0);
        mask |= Move((x0 + x1) / 2, (y0 + y1) / 2);
        mask |= Move(x1, y1);
        return mask | Up(x1, y1);
    }
    // Takes page coordinates and subtracts the layer's offset, so the answer is the same whether a
    // commit rewrote the pixels or shifted the layer. With an offset of (10, 5), At(60, 55) reads
    // tile pixel (50, 50). A move still pending in MoveX and MoveY is not counted.
    uint32_t At(int x, int y) const { return layer->GetTile32().GetPixel(x - layer->OffsetX(), y - layer->OffsetY()); }
    CMangaUndo& Undo() { return *data.GetUndo(); }
    // With nothing to undo this gives an empty string, so a failed label check reports a mismatch
    // rather than following a null pointer.
    std::string Label() { return Undo().NextUndo() ? Undo().NextUndo()->label : std::string(); }
    CImageTile8& Mask() { return engine.GetSelects().ActiveItem()->GetImage(); }
    CMangaViewFloating& Floating() { return *view.GetFloating(); }

    LumbraData data;
    CMangaLayer* layer = nullptr;
};

// A white 4 x 4 square in a one-pixel black frame around the window point.
bool HandleAt(const CImage32& picture, const NPOINT& p)
{
    // The window is 6 x 6 and not symmetric: for a point at (80, 30) the white square covers x 79
    // to 82 and the frame lies at 78 and 83. Colours must match exactly, so one blended or covered
    // pixel makes the answer false.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    for (int dy = -2; dy <= 3; ++dy)
        for (int dx = -2; dx <= 3; ++dx) {
            const bool ring = dx == -2 || dx == 3 || dy == -2 || dy == 3;
            if (picture.GetPixel(x + dx, y + dy) != (ring ? 0xFF000000u : 0xFFFFFFFFu))
                return false;
        }
    return true;
}

} // namespace

TEST(MoveTool, WithCommitAtReleaseADragMovesTheLayerAsOneStep)
{
    MoveToolFixture f;
    f.control.moveUndo = 1;
    // Only the bits of 0x123 are compared, since the mask gathers all four events and may carry
    // others. The same value comes back alone from CommitMove in the tests below.
    EXPECT_EQ(f.Drag(50, 50, 60, 55) & 0x123u, 0x123u);
    EXPECT_EQ(f.Label(), "Move Layer");
    EXPECT_EQ(f.At(60, 55), 0xFFFF0000u);
    EXPECT_EQ(f.At(50, 50), 0u);
    EXPECT_FALSE(f.event.GetMouse()->MoveLayerPending());
}

TEST(MoveTool, WithoutItTheMoveStaysPendingUntilCommittedOrCancelled)
{
    MoveToolFixture f;
    f.control.moveUndo = 0;
    f.Drag(50, 50, 60, 55);
    EXPECT_EQ(f.Undo().GetCount(), 0);
    EXPECT_TRUE(f.event.GetMouse()->MoveLayerPending());
    // The distance dragged, 60 - 50 and 55 - 50, is held by the layer while the undo list stays
    // empty.
    EXPECT_EQ(f.layer->MoveX(), 10.0);
    EXPECT_EQ(f.layer->MoveY(), 5.0);

    EXPECT_EQ(f.event.GetMouse()->CancelMove(&f.window), 0x2a0u);
    EXPECT_EQ(f.layer->MoveX(), 0.0);
    EXPECT_EQ(f.At(50, 50), 0xFFFF0000u);
    EXPECT_EQ(f.Undo().GetCount(), 0);

    // This drag also shows that the cancel cleared the first distance: the pixel has to land on x
    // 45, where a leftover move of 10 would have put it on 55.
    f.Drag(50, 50, 45, 50);
    EXPECT_EQ(f.event.GetMouse()->CommitMove(&f.window), 0x123u);
    EXPECT_EQ(f.Label(), "Move Layer");
    EXPECT_EQ(f.At(45, 50), 0xFFFF0000u);
    // With nothing pending a commit returns 0 and adds no step, so calling it twice does no harm
    // to the undo list.
    EXPECT_EQ(f.event.GetMouse()->CommitMove(&f.window), 0u);
    EXPECT_EQ(f.Undo().GetCount(), 1);
}

TEST(MoveTool, APressOnTheSelectionLiftsItShiftLocksTheAxisCtrlCopies)
{
    struct Case {
        int key;
        const char* label;
        int x, y;
        bool originKept;
    };
    // Each case drags by (8, 3). Shift keeps the larger part, 8 across, and drops the 3 down, so
    // the pixel stays on row 50. Ctrl lands on the same spot as the plain drag but leaves the
    // original pixel in place.
    const Case cases[] = {
        {0, "Move Selected", 58, 53, false},
        {plat::kVkShift, "Move Selected", 58, 50, false},
        {plat::kVkControl, "Copy Selected", 58, 53, true},
    };
    for (const Case& c : cases) {
        MoveToolFixture f;
        f.control.moveUndo = 1;
        // The mask covers 45 to 54 both ways and so holds the red pixel. It is filled by hand,
        // which is why the selection's type is set separately on the next line.
        f.Mask().FillRect(45, 45, 10, 10, 255);
        f.engine.GetSelects().ActiveItem()->SetType(CMangaSelect::kRect);
        // The key goes down before the press and comes up after the release, so every event of the
        // drag sees it held.
        if (c.key)
            f.Hold(c.key);
        f.Down(50, 50);
        // The lift happens on the press itself, before the pointer has moved at all.
        EXPECT_TRUE(f.event.GetMouse()->MoveSelectionPending());
        EXPECT_TRUE(f.Floating().IsMoving());
        f.Move(54, 51);
        f.Move(58, 53);
        f.Up(58, 53);
        if (c.key)
            f.Let(c.key);
        EXPECT_EQ(f.Label(), c.label);
        EXPECT_FALSE(f.Floating().IsMoving());
        EXPECT_EQ(f.At(c.x, c.y), 0xFFFF0000u) << c.label;
        EXPECT_EQ(f.At(50, 50), c.originKept ? 0xFFFF0000u : 0u) << c.label;
        // Only the moved selection covers (60, 48 + dy); only the old one (46, 46).
        EXPECT_EQ(f.Mask().GetPixel(60, 48 + c.y - 50), c.originKept ? 0 : 255) << c.label;
        // After a move by (8, 3) the mask covers x 53 to 62 and y 48 to 57, so (60, 51) is inside
        // and (46, 46) is not. With Ctrl the two answers swap, because the selection stays with
        // the original.
        EXPECT_EQ(f.Mask().GetPixel(46, 46), c.originKept ? 255 : 0) << c.label;
    }
}

TEST(FloatingHandles, OfTwoHandlesWithinReachTheNearerOneIsTaken)
{
    MoveToolFixture f;
    // The block is made this small so that the handles crowd together and one pointer position can
    // be near several of them.
    f.Mask().FillRect(100, 50, 4, 2, 255);
    f.layer->GetTile32().FillRect(100, 50, 4, 2, 0xFF00FF00u);
    f.Floating().BeginFreeTransform();
    ASSERT_TRUE(f.Floating().IsActive());
    const std::array<NPOINT, 8> frame = f.Floating().GetFramePoints();
    const NPOINT a = frame[0], b = frame[1];
    ASSERT_LT(std::hypot(b.x - a.x, b.y - a.y), 7.0);
    // The two fractions fall on either side of the midpoint between handles 0 and 1: 0.3 is nearer
    // to the first and 0.7 to the second. The position is rounded because the hit test takes whole
    // pixels.
    for (const double t : {0.3, 0.7}) {
        TFloatingHandleState state;
        const int x = int(std::lround(a.x + (b.x - a.x) * t)), y = int(std::lround(a.y));
        EXPECT_EQ(HitTestFloating(f.event, x, y, state, true), TFloatingHandleState::kHandle);
        EXPECT_EQ(state.handle, t < 0.5 ? 0 : 1);
        EXPECT_EQ(state.lastHit, 0);
    }
    EXPECT_EQ(f.Floating().GetHandles().size(), 8u);
    TFloatingHandleState state;
    EXPECT_EQ(HitTestFloating(f.event, 150, 90, state, false), TFloatingHandleState::kOutside);
}

TEST(FloatingHandles, CtrlOnAHandleSwitchesToPerspectiveAndTheDragPullsThatCorner)
{
    MoveToolFixture f;
    f.Mask().FillRect(80, 30, 40, 30, 255);
    f.layer->GetTile32().FillRect(80, 30, 40, 30, 0xFF00FF00u);
    f.Floating().BeginFreeTransform();
    // Frame points run round the frame from the top left with edge middles between the corners, so
    // the corners are 0, 2, 4 and 6. GetCorner counts corners alone, which makes frame point 2
    // corner 1 and frame point 6 corner 3. Both are read before the press changes the mode.
    const NPOINT topRight = f.Floating().GetFramePoints()[2];
    const NPOINT bottomLeft = f.Floating().GetFramePoints()[6];
    f.Hold(plat::kVkControl);
    f.Down(topRight.x, topRight.y);
    EXPECT_TRUE(f.Floating().IsPerspective());
    f.Move(topRight.x + 5, topRight.y + 3);
    f.Up(topRight.x + 5, topRight.y + 3);
    f.Let(plat::kVkControl);
    EXPECT_NEAR(f.Floating().GetCorner(1).x, topRight.x + 5, 1e-9);
    EXPECT_NEAR(f.Floating().GetCorner(1).y, topRight.y + 3, 1e-9);
    // The opposite corner stays put, which tells a pulled corner from a scaled or shifted frame.
    EXPECT_NEAR(f.Floating().GetCorner(3).x, bottomLeft.x, 1e-9);
    // Changing the floating shape adds no undo step by itself.
    EXPECT_EQ(f.Undo().GetCount(), 0);
}

TEST(FloatingHandles, InsideAPerspectiveQuadAPressMovesItOutsideItTurns)
{
    MoveToolFixture f;
    f.Mask().FillRect(80, 30, 40, 30, 255);
    f.layer->GetTile32().FillRect(80, 30, 40, 30, 0xFF00FF00u);
    f.Floating().BeginFreeTransform();
    f.Floating().SetPerspectiveMode();
    const NPOINT c0 = f.Floating().GetCorner(0);
    double cx = 0, cy = 0;
    f.Floating().CornerCentroid(cx, cy);
    // The centroid is used as the grip because it lies inside the quad, well away from the
    // corners.
    f.Drag(cx, cy, cx + 4, cy);
    EXPECT_NEAR(f.Floating().GetCorner(0).x, c0.x + 4, 1e-9);
    EXPECT_NEAR(f.Floating().GetCorner(0).y, c0.y, 1e-9);

    f.Floating().CornerCentroid(cx, cy);
    const NPOINT before = f.Floating().GetCorner(0);
    // The block is 40 wide, so a start 70 to the right of the centroid is well outside it. Going
    // 20 down from there sweeps about 16 degrees around the centre, from atan(20 / 70).
    f.Drag(cx + 70, cy, cx + 70, cy + 20);
    double cx2 = 0, cy2 = 0;
    f.Floating().CornerCentroid(cx2, cy2);
    EXPECT_NEAR(cx2, cx, 1e-6);
    EXPECT_NEAR(cy2, cy, 1e-6);
    const NPOINT after = f.Floating().GetCorner(0);
    // These two checks belong together: the corner has to travel by more than a pixel, yet keep
    // its distance from the centroid. With the centroid unmoved, that leaves a turn without any
    // scaling.
    EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 1.0);
    EXPECT_NEAR(std::hypot(after.x - cx, after.y - cy), std::hypot(before.x - cx, before.y - cy), 1e-6);
}

TEST(FloatingHandles, ALockedMeshNeitherMovesNorTurnsAsAWhole)
{
    MoveToolFixture f;
    f.Mask().FillRect(60, 20, 80, 60, 255);
    f.layer->GetTile32().FillRect(60, 20, 80, 60, 0xFF00FF00u);
    f.Floating().BeginMesh();
    f.Floating().SetMeshLocked(true);
    const NPOINT p = f.Floating().GetMeshPoint(1, 1);
    // The middle of a cell, away from every point.
    const NPOINT q = f.Floating().GetMeshPoint(2, 2), r = f.Floating().GetMeshPoint(3, 3);
    const double cx = (q.x + r.x) / 2, cy = (q.y + r.y) / 2;
    f.Drag(cx, cy, cx + 10, cy);
    // The block ends at row 79, so this drag along row 95 runs outside the mesh, where an unlocked
    // shape could turn. The one before it ran inside, where it could move.
    f.Drag(10, 95, 30, 95);
    EXPECT_EQ(f.Floating().GetMeshPoint(1, 1).x, p.x);
    EXPECT_EQ(f.Floating().GetMeshPoint(1, 1).y, p.y);

    // Repeating the inside drag unlocked proves that the grip point was a good one, so the
    // stillness above came from the lock and not from a miss.
    f.Floating().SetMeshLocked(false);
    f.Drag(cx, cy, cx + 10, cy);
    EXPECT_NEAR(f.Floating().GetMeshPoint(1, 1).x, p.x + 10, 1e-9);
}

TEST(MoveTool, APenPressThatDropsALiftedSelectionPutsItsPixelsBack)
{
    MoveToolFixture f;
    f.event.SetBrushPart(std::make_unique<CMangaEventBrush>(&f.event));
    f.Mask().FillRect(45, 45, 10, 10, 255);
    // The lift is started directly on the floating object, so the mouse part has no drag of its
    // own under way when the pen comes down.
    f.Floating().BeginMove(true, false);
    f.Floating().MoveBy(20, 0);
    ASSERT_EQ(f.At(50, 50), 0u);
    uint8_t pending = 1;
    // The press takes the flag by reference and clears it once the lifted selection has been dealt
    // with. The pixel returns to x 50, not to 70 where MoveBy had carried it, so the move is
    // dropped and not committed.
    EXPECT_TRUE(f.event.GetBrush()->Press(&f.window, pending, f.event.GetMouse()));
    EXPECT_EQ(pending, 0);
    EXPECT_FALSE(f.Floating().IsMoving());
    EXPECT_EQ(f.At(50, 50), 0xFFFF0000u);
}

TEST(FloatingHandles, ADraggedCornerIsDrawnWhereItWasLeftAndTheAppliedTransformLeavesNoFrame)
{
    MoveToolFixture f;
    // Without the rulers, whose pointer marks follow the drag, on plain
    // white paper.
    f.system.SetRulerShow(false);
    f.engine.SetCheckerBG(false);
    f.engine.BgColor() = 0xFFFFFFFFu;
    f.Mask().FillRect(80, 30, 40, 30, 255);
    f.layer->GetTile32().FillRect(80, 30, 40, 30, 0xFF00FF00u);
    f.view.Redraw(&f.window);
    // The bare page with its block, before any frame is drawn, is the reference for the comparison
    // at the end.
    const CImage32 page(f.window.picture);
    f.Floating().BeginFreeTransform();
    f.view.Redraw(&f.window);
    // The view shows the canvas at zoom 1 from the window's corner.
    const std::array<NPOINT, 8> start = f.Floating().GetFramePoints();
    for (const NPOINT& p : start)
        EXPECT_TRUE(HandleAt(CImage32(f.window.picture), p)) << p.x << "," << p.y;

    // The bottom-right corner pulled in: the frame shrinks about its centre.
    const NPOINT corner = start[4];
    f.Drag(corner.x, corner.y, corner.x - 10, corner.y - 6);
    const std::array<NPOINT, 8> now = f.Floating().GetFramePoints();
    // Stops here if the drag did not shrink the frame, since the checks on the old handle places
    // would then mean nothing.
    ASSERT_LT(now[4].x, corner.x - 5);
    const CImage32 dragged(f.window.picture);
    for (const NPOINT& p : now)
        EXPECT_TRUE(HandleAt(dragged, p)) << p.x << "," << p.y;
    // All eight old places can be checked because the shrink is about the centre: even the corner
    // opposite the dragged one has moved.
    for (const NPOINT& p : start)
        EXPECT_FALSE(HandleAt(dragged, p)) << "a handle left behind at " << p.x << "," << p.y;

    ASSERT_NE(ApplyFloatingTransform(&f.event, 0), 0u);
    ASSERT_FALSE(f.Floating().IsActive());
    f.view.Redraw(&f.window);
    const CImage32 applied(f.window.picture);
    // Only the shrunk block remains: the page outside the old frame is as it
    // was, and no handle is left anywhere.
    for (const NPOINT& p : now)
        EXPECT_FALSE(HandleAt(applied, p));
    int changedOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            // The margin of 3 covers a whole handle, which reaches 2 pixels before its point and 3
            // after it.
            const bool inOldFrame = x >= start[0].x - 3 && x <= start[4].x + 3 && y >= start[0].y - 3 &&
                                    y <= start[4].y + 3;
            if (!inOldFrame && applied.GetPixel(x, y) != page.GetPixel(x, y))
                ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
    // Inside, nearest resampling leaves only ink or the bare page: no frame
    // tone.
    const uint32_t paper = 0xFFFFFFFFu;
    ASSERT_EQ(page.GetPixel(10, 10), paper);
    for (int y = int(start[0].y) - 3; y <= int(start[4].y) + 3; ++y)
        for (int x = int(start[0].x) - 3; x <= int(start[4].x) + 3; ++x) {
            const uint32_t c = applied.GetPixel(x, y);
            ASSERT_TRUE(c == paper || c == 0xFF00FF00u) << x << "," << y << " " << std::hex << c;
        }
}

// The input is reset whenever a document window becomes active again (and when the program comes
// back from being minimised): a lifted selection waiting to be put down survives it, so the next
// commit still puts the pixels down as one step, where forgetting the move left them lifted.
TEST(MoveTool, AResetOfTheInputKeepsALiftedSelectionWaitingToBePutDown)
{
    for (const bool clearKeys : {true, false}) {
        MoveToolFixture f;
        // With this off the release leaves the selection lifted, which is the state the reset has
        // to preserve.
        f.control.moveUndo = 0;
        f.Mask().FillRect(45, 45, 10, 10, 255);
        f.engine.GetSelects().ActiveItem()->SetType(CMangaSelect::kRect);
        f.Drag(50, 50, 60, 55);
        ASSERT_TRUE(f.event.GetMouse()->MoveSelectionPending());
        ASSERT_EQ(f.At(50, 50), 0u);
        f.event.Reset(clearKeys);
        EXPECT_TRUE(f.event.GetMouse()->MoveSelectionPending());
        EXPECT_EQ(f.event.GetMouse()->CommitMove(&f.window), 0x123u);
        EXPECT_FALSE(f.Floating().IsMoving());
        EXPECT_EQ(f.Label(), "Move Selected");
        EXPECT_EQ(f.At(60, 55), 0xFFFF0000u);
        int32_t kind = -1;
        // A single undo brings the pixel back to (50, 50), so lifting and putting down were
        // recorded together.
        CMangaUndo::Apply(CMangaUndo::kUndo, nullptr, &f.engine, &f.view, &f.Undo(), kind);
        EXPECT_EQ(f.At(50, 50), 0xFFFF0000u);
    }
}

// A drag of a folder's selection with the move tool shows the parts of its layers moved, and the
// commit (Enter, the next command) puts every one of them down exactly where it was shown.
TEST(MoveTool, AFoldersDraggedSelectionIsPutDownWhereItWasShown)
{
    MoveToolFixture f;
    // The two pictures are compared pixel by pixel later, so rulers, selection display and
    // checkered background are set beforehand to keep them out of the count.
    f.system.SetRulerShow(false);
    f.system.SetSelectDisplay(0);
    f.engine.SetCheckerBG(false);
    f.engine.BgColor() = 0xFFFFFFFFu;
    f.control.moveUndo = 0;
    CMangaLayer* bottom = f.layer;
    bottom->GetTile32().FillRect(20, 20, 40, 40, 0xFFFF0000u);
    int index = 0;
    CMangaLayer* top = f.engine.GetLayers().Add(index);
    top->SetEngine(&f.engine);
    top->SetSize(200, 100);
    top->SetType(CMangaLayer::k8bpp);
    top->SetId(f.engine.GetNextId());
    // The 8-bit tile holds only coverage, and the blue comes from this layer colour. That is why
    // the picture is checked for 0xFF0000FF and the tile for 255.
    top->SetColor(0xFF0000FFu);
    top->GetTile8().FillRect(10, 50, 150, 10, 255);
    CMangaLayer* folder = f.engine.GetLayers().Add(index);
    folder->SetEngine(&f.engine);
    folder->SetType(CMangaLayer::kFolder);
    folder->SetId(f.engine.GetNextId());
    bottom->SetParentId(folder->GetId());
    top->SetParentId(folder->GetId());
    for (CMangaLayer* layer : {bottom, top})
        layer->Update();
    f.engine.SetCurrentLayer(f.engine.GetIndexById(folder->GetId()));
    // The selection, x 40 to 99 and y 30 to 69, cuts through both layers: it takes the square's
    // part at 40 to 59 by 30 to 59 and the line's part at 40 to 99 by 50 to 59.
    f.Mask().FillRect(40, 30, 60, 40, 255);
    f.engine.GetSelects().ActiveItem()->SetType(CMangaSelect::kRect);

    f.Down(50, 40);
    ASSERT_TRUE(f.Floating().IsMoving());
    f.Move(65, 50);
    f.Move(80, 60);
    // The whole drag is (30, 20). Square pixel (45, 35) therefore shows at (75, 55) and line pixel
    // (90, 55) at (120, 75), the two places read below.
    f.Up(80, 60);
    f.view.Redraw(&f.window);
    const CImage32 shown(f.window.picture);
    ASSERT_EQ(shown.GetPixel(75, 55), 0xFFFF0000u) << "the square's part, moved";
    ASSERT_EQ(shown.GetPixel(120, 75), 0xFF0000FFu) << "the line's part, moved";
    EXPECT_EQ(f.event.GetMouse()->CommitMove(&f.window), 0x123u);
    EXPECT_FALSE(f.Floating().IsMoving());
    EXPECT_EQ(f.Label(), "Move Selected");
    // Two layers changed, but the folder's move counts as one step.
    EXPECT_EQ(f.Undo().GetCount(), 1);
    f.view.Redraw(&f.window);
    const CImage32 put(f.window.picture);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            differing += put.GetPixel(x, y) != shown.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(bottom->GetTile32().GetPixel(75, 55), 0xFFFF0000u);
    EXPECT_EQ(top->GetTile8().GetPixel(120, 75), 255);
    EXPECT_EQ(bottom->GetTile32().GetPixel(45, 35), 0u) << "the part left the square";
}
