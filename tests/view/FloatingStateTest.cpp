/*
 * Tests how pixels are lifted off a layer, transformed while they float, and put back or pasted
 * down, without comparing drawn pictures. A session starts with BeginMove, which sets IsMoving, or
 * BeginFreeTransform, which sets IsActive; both cut the source layer unless a move is asked to
 * copy. Pending moves, scales, angle, corners and mesh points then change only the floating state,
 * while the layer keeps its hole. Cancel puts the pixels back and ends the session. Committing a
 * move takes two steps in a fixed order: RestoreLayer first, then CommitMove. The tests build
 * their own document through the fixture, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/MangaSelect.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

constexpr double kPi = 3.141592653589793;

// View and canvas are both 200 x 150. Mask() is the active selection's own image, so Select()
// changes the selection the next Begin call reads. It writes pixels only: a test that needs the
// marching ants has to build them itself.
struct FloatingFixture : vt::ViewFixture {
    FloatingFixture() : vt::ViewFixture(200, 150, 200, 150) {}
    CMangaViewFloating& F() { return *view.GetFloating(); }
    CImageTile8& Mask() { return engine.GetSelects().ActiveItem()->GetImage(); }
    void Select(int x, int y, int w, int h, uint8_t value = 255)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Mask().SetPixel(i, j, value);
    }
};

// A 32-bit layer with a block of distinct pixels at (x, y).
CMangaLayer* BlockLayer(CMangaEngine& e, int x, int y, int w, int h)
{
    // A fresh id for each call lets one document hold several block layers.
    CMangaLayer* layer = dt::AddSpec(e, {.id = e.GetNextId()});
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            layer->GetTile32().SetPixel(x + i, y + j, 0xFF000000u | uint32_t(i * 9 + 1) << 8 | uint32_t(j * 5 + 1));
    layer->Update();
    return layer;
}

// Exact comparison, with no tolerance. A difference in size counts as a difference even if the
// content is equal, and it is tested first so that the loops stay inside both images.
bool SamePixels(const CImageTile32& a, const CImageTile32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(FloatingState, MoveAxisLockAndWholePixelTranslation)
{
    FloatingFixture f;
    CMangaViewFloating& s = f.F();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(s.IsMoving());
    // With the axis lock (true) the smaller movement reads as 0: of (3, -5) only -5 is left. The
    // lock affects reading alone, as the unlocked X still gives 3.
    s.MoveBy(3, -5);
    EXPECT_EQ(s.MoveX(true), 0);
    EXPECT_EQ(s.MoveY(true), -5);
    EXPECT_EQ(s.MoveX(false), 3);
    // Moves add up, so the pending move is now (4, 4). On a tie the lock holds neither axis back.
    s.MoveBy(1, 9);
    EXPECT_EQ(s.MoveX(true), 4);
    EXPECT_EQ(s.MoveY(true), 4);

    struct Case {
        double move, scale;
        bool wholePixel;
        double expected;
    };
    // The translation is rounded when the scale is 1 or whole pixels are asked for; at scale 1.2
    // without that flag 2.5 stays 2.5. Halves go up, not away from zero: 2.5 gives 3, but -2.5
    // gives -2. The order of the cases matters, because the last one leaves the move at -2.5 and
    // the scale at 1 for the checks after the loop.
    for (const Case& c : {Case{2.5, 1, false, 3}, Case{2.5, 1.2, false, 2.5}, Case{2.5, 1.2, true, 3},
                          Case{-2.5, 1, true, -2}}) {
        s.SetWholePixel(c.wholePixel);
        s.SetScaleX(c.scale);
        s.SetMoveX(c.move);
        EXPECT_EQ(s.TranslateX(), c.expected) << c.move << " " << c.scale << " " << c.wholePixel;
    }
    // Values that are not numbers are refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.SetMoveX(nan);
    s.SetScaleY(std::numeric_limits<double>::infinity());
    s.SetAngle(nan);
    // One bad coordinate refuses the whole step: the pending Y stays 4 and does not become 5.
    s.MoveBy(nan, 1);
    EXPECT_EQ(s.GetMoveX(), -2.5);
    EXPECT_EQ(s.ScaleY(), 1);
    EXPECT_EQ(s.Angle(), 0);
    EXPECT_EQ(s.PendingMoveY(), 4);
}

TEST(FloatingState, AnglesMirrorAndWhatCountsAsAChange)
{
    FloatingFixture f;
    CMangaViewFloating& s = f.F();
    EXPECT_FALSE(s.IsChanged());
    // Angles are brought into the range from 0 up to but not including a full turn, so -90 degrees
    // reads as 270 and a full turn as 0. The latter matters for IsChanged further down, which has
    // to be false again once the mirror is off.
    s.SetAngle(-kPi / 2);
    EXPECT_DOUBLE_EQ(s.Angle(), 1.5 * kPi);
    s.SetAngle(2 * kPi);
    EXPECT_DOUBLE_EQ(s.Angle(), 0);
    s.ToggleMirror();
    EXPECT_TRUE(s.IsMirrored());
    EXPECT_TRUE(s.IsChanged());
    s.ToggleMirror();
    EXPECT_FALSE(s.IsChanged());
    s.SetMeshMode();
    EXPECT_TRUE(s.IsChanged()) << "a mesh is always applied";
    s.ToggleMirror();
    EXPECT_FALSE(s.IsMirrored()) << "the mesh has no mirror";
}

TEST(FloatingState, BeginLiftsTheSelectionsBoundsGrownAndCutsOnlySelectedPixels)
{
    FloatingFixture f;
    CMangaLayer* layer = BlockLayer(f.engine, 20, 30, 60, 40);
    CImageTile32 before;
    before.Copy(layer->GetTile32());
    f.Select(30, 40, 10, 8);
    f.Select(45, 40, 5, 8, 128);
    f.F().BeginFreeTransform();
    CMangaViewFloating& s = f.F();
    EXPECT_TRUE(s.IsActive());
    // The selected parts span x 30 to 49 and y 40 to 47, which is 20 x 8; one pixel more on each
    // side gives (29, 39) and 22 x 10. Image pixel (1, 1) is therefore canvas (30, 40), and image
    // x 17 is canvas x 46, in the half-selected part.
    EXPECT_EQ(s.GetRect(), NRECT(29, 39, 22, 10));
    // The lifted pixels are masked by the selection.
    EXPECT_EQ(s.GetImage32().GetPixel(1 + 0, 1 + 0), before.GetPixel(30, 40));
    EXPECT_EQ(s.GetImage32().GetPixel(12, 3) >> 24, 0u) << "between the two parts";
    EXPECT_EQ(s.GetImage32().GetPixel(17, 3) >> 24, 128u);
    // Cut: the fully selected part is gone, the half-selected part half,
    // the rest of the layer untouched.
    EXPECT_EQ(layer->GetTile32().GetPixel(35, 44) >> 24, 0u);
    // What was lifted and what stays add up to the original alpha: 128 floats, 255 - 128 = 127 is
    // left.
    EXPECT_EQ(layer->GetTile32().GetPixel(46, 44) >> 24, 127u);
    EXPECT_EQ(layer->GetTile32().GetPixel(42, 44), before.GetPixel(42, 44));
    EXPECT_EQ(layer->GetTile32().GetPixel(25, 35), before.GetPixel(25, 35));
    // The corners of the free transform are those of the rectangle.
    EXPECT_EQ(s.GetCorner(0), NPOINT(29, 39));
    // Corner 2 is the bottom right, given as an outer edge and not as the last pixel: 29 + 22 = 51
    // and 39 + 10 = 49.
    EXPECT_EQ(s.GetCorner(2), NPOINT(51, 49));

    s.Cancel();
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(SamePixels(layer->GetTile32(), before));
    EXPECT_EQ(s.GetImage32().Width(), 0);
}

TEST(FloatingState, WithoutSelectionTheWholeContentIsLiftedAndEveryDepthComesBack)
{
    for (const int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        FloatingFixture f;
        CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1, .kind = kind});
        layer->SetOffset(-128, 0);
        for (int y = 10; y < 20; ++y)
            for (int x = 140; x < 160; ++x) {
                if (kind == CMangaLayer::k32bpp)
                    layer->GetTile32().SetPixel(x, y, 0xFF112233u);
                else if (kind == CMangaLayer::k8bpp)
                    layer->GetTile8().SetPixel(x, y, uint8_t(x));
                else
                    layer->GetTile1().SetPixel(x, y, uint8_t(x & 1));
            }
        layer->Update();
        CMangaViewFloating& s = f.F();
        s.BeginMove(true, false);
        EXPECT_TRUE(s.IsMoving()) << kind;
        EXPECT_FALSE(s.IsActive()) << kind;
        // Layer (140, 10) is canvas (12, 10); a move does not grow.
        const NRECT expected = kind == CMangaLayer::k1bpp ? NRECT(13, 10, 19, 10) : NRECT(12, 10, 20, 10);
        EXPECT_EQ(s.GetRect(), expected) << kind;
        switch (kind) {
        case CMangaLayer::k32bpp:
            EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT());
            break;
        case CMangaLayer::k8bpp:
            EXPECT_EQ(layer->GetTile8().ContentBounds(), NRECT());
            EXPECT_EQ(s.GetImage8().GetPixel(0, 0), 140);
            break;
        default:
            EXPECT_EQ(layer->GetTile1().ContentBounds(), NRECT());
            EXPECT_EQ(s.GetImage1().GetPixel(0, 0), 1);
            break;
        }
        s.RestoreLayer(layer);
        // Each depth is read back whatever the kind, so restoring into the wrong tile image would
        // show. The one-bit check uses x = 151 because even columns hold no ink.
        EXPECT_EQ(layer->GetTile8().GetPixel(150, 15), kind == CMangaLayer::k8bpp ? 150 : 0) << kind;
        EXPECT_EQ(layer->GetTile1().GetPixel(151, 15), kind == CMangaLayer::k1bpp ? 1 : 0) << kind;
        EXPECT_EQ(layer->GetTile32().GetPixel(150, 15), kind == CMangaLayer::k32bpp ? 0xFF112233u : 0u) << kind;
        s.End();
    }
}

TEST(FloatingState, CommitMovePastesAtTheRoundedMoveOnly)
{
    FloatingFixture f;
    CMangaLayer* layer = BlockLayer(f.engine, 20, 30, 10, 10);
    CImageTile32 before;
    before.Copy(layer->GetTile32());
    CMangaViewFloating& s = f.F();

    s.BeginMove(true, false);
    s.MoveBy(0.4, -0.4);
    // The layer must have its pixels back before the commit. Here the move rounds to (0, 0) and
    // nothing is pasted, so without this call the block would be lost.
    s.RestoreLayer(layer);
    s.CommitMove();
    EXPECT_FALSE(s.IsMoving());
    EXPECT_TRUE(SamePixels(layer->GetTile32(), before)) << "a move below half a pixel pastes nothing";

    s.BeginMove(true, false);
    s.MoveBy(5.6, -2.2);
    // The rectangle reaches out on both sides by the move without its fraction (5 and 2) plus a
    // margin of 2, giving (13, 26) and 24 x 18. That covers the old place as well as the new one
    // at (26, 28), whatever the direction of the move.
    EXPECT_EQ(s.MoveRect(layer, false), NRECT(20 - 5 - 2, 30 - 2 - 2, 10 + 10 + 4, 10 + 4 + 4));
    s.RestoreLayer(layer);
    s.CommitMove();
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT(26, 28, 10, 10));
    EXPECT_EQ(layer->GetTile32().GetPixel(26, 28), before.GetPixel(20, 30));

    // Axis lock from the document's drag flag: the smaller axis stays.
    f.engine.SetDragShift(true);
    // The first argument is false here, so the original is not cut. The block starts at y 28 and
    // its copy at 35, ending at 45: a height of 17. The sideways move of 1 is dropped by the lock,
    // so the width stays 10.
    s.BeginMove(false, true);
    s.MoveBy(1, 7);
    s.RestoreLayer(layer);
    s.CommitMove();
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT(26, 28, 10, 17)) << "copied down, original kept";
}

TEST(FloatingState, MeshSizeCornersAndScales)
{
    FloatingFixture f;
    BlockLayer(f.engine, 10, 20, 40, 30);
    CMangaViewFloating& s = f.F();
    s.BeginFreeTransform();
    ASSERT_EQ(s.GetRect(), NRECT(9, 19, 42, 32));
    // The size counts points, not cells: 3 columns lie 42 / 2 = 21 apart and 4 rows 32 / 3 apart.
    // Point indices outside the mesh are clamped, so (-1, 10) means (0, 3), and the size itself is
    // held between 2 and 13.
    s.SetMeshSize(3, 4);
    EXPECT_TRUE(s.IsMesh());
    EXPECT_EQ(s.GetMeshCountX() * s.GetMeshCountY(), 12);
    EXPECT_EQ(s.GetMeshPoint(-1, 10), s.GetMeshPoint(0, 3));
    EXPECT_EQ(s.GetMeshPoint(0, 3), NPOINT(9, 51));
    EXPECT_EQ(s.GetMeshPoint(1, 1), NPOINT(30, 19 + 32.0 / 3));
    EXPECT_EQ(s.GetMeshPoint(2, 2), NPOINT(51, 19 + 64.0 / 3));
    s.SetMeshSize(1, 40);
    EXPECT_EQ(s.GetMeshCountX(), 2);
    EXPECT_EQ(s.GetMeshCountY(), 13);

    // Frame points run around the rectangle from the top-left corner.
    s.SetScaleX(2);
    s.SetAngle(0);
    const auto points = s.GetFramePoints();
    EXPECT_EQ(points[0], NPOINT(30 - 42, 19));
    EXPECT_EQ(points[1], NPOINT(30, 19));
    EXPECT_EQ(points[4], NPOINT(30 + 42, 51));
    EXPECT_EQ(points[7], NPOINT(30 - 42, 35));

    // Perspective scale: the corners' mean diagonal over the rectangle's.
    s.SetScaleX(1);
    s.UpdateCorners();
    EXPECT_DOUBLE_EQ(s.PerspectiveScale(), 1.0);
    s.SetScaleX(0.5);
    s.SetScaleY(0.5);
    // The corners do not follow the scale by themselves; they have to be recomputed before
    // PerspectiveScale sees the new size.
    s.UpdateCorners();
    EXPECT_DOUBLE_EQ(s.PerspectiveScale(), 0.5);
    s.RotateCorners(30, 35, kPi / 3);
    EXPECT_NEAR(s.PerspectiveScale(), 0.5, 1e-12);
    double cx = 0, cy = 0;
    s.CornerCentroid(cx, cy);
    EXPECT_NEAR(cx, 30, 1e-12);
    EXPECT_NEAR(cy, 35, 1e-12);
    s.Translate(5, -5);
    s.CornerCentroid(cx, cy);
    EXPECT_NEAR(cx, 35, 1e-12);
}

TEST(FloatingState, AFolderIsLiftedComposedAndItsMembersComeBack)
{
    FloatingFixture f;
    CMangaLayer* a = dt::AddSpec(f.engine, {.id = 1, .parent = 3});
    CMangaLayer* b = dt::AddSpec(f.engine, {.id = 2, .parent = 3, .kind = CMangaLayer::k8bpp});
    CMangaLayer* folder = dt::AddSpec(f.engine, {.id = 3, .kind = CMangaLayer::kFolder});
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x) {
            a->GetTile32().SetPixel(x, y, 0xFFFF0000u);
            b->GetTile8().SetPixel(x + 20, y, 255);
        }
    a->Update();
    b->Update();
    ASSERT_EQ(f.engine.GetCurrentLayer(), folder);
    CMangaViewFloating& s = f.F();
    s.BeginFreeTransform();
    EXPECT_EQ(s.GetRect(), NRECT(9, 9, 32, 12));
    EXPECT_EQ(s.GetImage32().GetPixel(1, 1), 0xFFFF0000u);
    // The 8-bit member shows up in the composed picture as a colour: full coverage at canvas (30,
    // 10) becomes opaque black.
    EXPECT_EQ(s.GetImage32().GetPixel(21, 1), 0xFF000000u);
    EXPECT_EQ(s.GetFolderCopies().size(), 3u);
    EXPECT_EQ(a->GetTile32().ContentBounds(), NRECT());
    EXPECT_EQ(b->GetTile8().ContentBounds(), NRECT());
    // Only the folder is passed, yet the pixels of both members return, each at its own depth.
    s.RestoreLayer(folder);
    EXPECT_EQ(a->GetTile32().GetPixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(b->GetTile8().GetPixel(35, 15), 255);
    s.End();
    EXPECT_TRUE(s.GetFolderCopies().empty());
}

// A locked member of a lifted folder neither moves nor turns with the others: it stays where it
// is, shown, and is not part of the floating picture; a hidden one keeps its pixels too.
TEST(FloatingState, ALockedMemberOfALiftedFolderStaysInPlaceAndOutOfTheLiftedPicture)
{
    FloatingFixture f;
    CMangaLayer* a = dt::AddSpec(f.engine, {.id = 1, .parent = 4});
    CMangaLayer* locked = dt::AddSpec(f.engine, {.id = 2, .parent = 4});
    CMangaLayer* hidden = dt::AddSpec(f.engine, {.id = 3, .parent = 4, .visible = false});
    CMangaLayer* folder = dt::AddSpec(f.engine, {.id = 4, .kind = CMangaLayer::kFolder});
    a->GetTile32().FillRect(10, 10, 10, 10, 0xFFFF0000u);
    locked->GetTile32().FillRect(30, 10, 10, 10, 0xFF00FF00u);
    locked->SetLocked(true);
    hidden->GetTile32().FillRect(50, 10, 10, 10, 0xFF0000FFu);
    for (CMangaLayer* layer : {a, locked, hidden})
        layer->Update();
    // The selection covers all three members, so it is not the reason why the locked and hidden
    // ones stay behind.
    f.Select(0, 0, 100, 40);
    ASSERT_EQ(f.engine.GetCurrentLayer(), folder);
    CMangaViewFloating& s = f.F();
    // Both ways of lifting run on the same document; the second pass relies on Cancel having put
    // everything back.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "free transform");
        move ? s.BeginMove(true, false) : s.BeginFreeTransform();
        const NRECT& r = s.GetRect();
        EXPECT_EQ(s.GetImage32().GetPixel(15 - r.x, 15 - r.y), 0xFFFF0000u);
        EXPECT_EQ(s.GetImage32().GetPixel(35 - r.x, 15 - r.y), 0u) << "the locked member floats";
        EXPECT_EQ(s.GetImage32().GetPixel(55 - r.x, 15 - r.y), 0u) << "the hidden member floats";
        EXPECT_EQ(a->GetTile32().GetPixel(15, 15), 0u);
        EXPECT_EQ(locked->GetTile32().GetPixel(35, 15), 0xFF00FF00u) << "the locked member was cut";
        EXPECT_EQ(hidden->GetTile32().GetPixel(55, 15), 0xFF0000FFu) << "the hidden member was cut";
        EXPECT_TRUE(locked->Visible());
        s.Cancel();
        EXPECT_EQ(a->GetTile32().GetPixel(15, 15), 0xFFFF0000u);
    }
}

TEST(FloatingState, NoAntsWhileTheContentFloats)
{
    FloatingFixture f;
    BlockLayer(f.engine, 10, 10, 20, 20);
    vt::FakeTarget target(200, 150);
    f.view.Redraw(&target);
    f.Select(12, 12, 5, 5);
    // Select() leaves the ants unbuilt. They must be there and drawn once first, or the false
    // result after the lift would prove nothing.
    f.engine.GetSelects().ActiveItem()->GetAnts().Build(f.Mask());
    EXPECT_TRUE(f.view.GetViewEvent()->DrawAnts(&target, 0, 0, 0, false, false));
    f.F().BeginFreeTransform();
    EXPECT_FALSE(f.view.GetViewEvent()->DrawAnts(&target, 0, 0, 0, false, false));
}

TEST(FloatingState, AMovedEightBitSelectionIsPutOverTheInkBelowIt)
{
    FloatingFixture f;
    CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1, .kind = CMangaLayer::k8bpp});
    layer->GetTile8().FillRect(10, 10, 4, 4, 100);
    layer->GetTile8().FillRect(20, 10, 4, 4, 60);
    layer->Update();
    f.Select(10, 10, 4, 4);
    CMangaViewFloating& s = f.F();
    s.BeginMove(true, false);
    s.MoveBy(10, 0);
    s.RestoreLayer(layer);
    s.CommitMove();
    EXPECT_EQ(layer->GetTile8().GetPixel(11, 11), 0) << "cut from its old place";
    // Coverage over coverage, (100 x 255 + 155 x 60) / 255; combining the
    // bits would give 100 | 60 = 124.
    EXPECT_EQ(layer->GetTile8().GetPixel(21, 11), (100 * 255 + 155 * 60) / 255);
}

TEST(FloatingState, CornersAndMeshPointsThatAreNotNumbersAreRefused)
{
    FloatingFixture f;
    BlockLayer(f.engine, 10, 20, 40, 30);
    CMangaViewFloating& s = f.F();
    s.BeginFreeTransform();
    s.SetPerspectiveMode();
    // A corner away from its default tells a refused value from one that resets the corners.
    s.SetCorner(1, NPOINT(70, 15));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const NPOINT bad[] = {NPOINT(nan, 20), NPOINT(20, nan), NPOINT(inf, 20), NPOINT(20, -inf), NPOINT(nan, -inf)};
    for (const NPOINT& p : bad) {
        for (int i = 0; i < 4; ++i) {
            const NPOINT before = s.GetCorner(i);
            s.SetCorner(i, p);
            EXPECT_EQ(s.GetCorner(i), before) << "corner " << i << " (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_EQ(s.GetCorner(1), NPOINT(70, 15));
    // The scale is computed from all the corners, so a single NaN or infinity let through would
    // show here.
    EXPECT_TRUE(std::isfinite(s.PerspectiveScale()));

    s.SetMeshSize(3, 3);
    s.SetMeshPoint(1, 1, NPOINT(31, 36));
    for (const NPOINT& p : bad) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                const NPOINT before = s.GetMeshPoint(column, row);
                s.SetMeshPoint(column, row, p);
                EXPECT_EQ(s.GetMeshPoint(column, row), before) << column << "," << row;
            }
    }
    EXPECT_EQ(s.GetMeshPoint(1, 1), NPOINT(31, 36));
    // A whole-mesh move by a value that is no number moves nothing.
    const NPOINT corner = s.GetMeshPoint(0, 0);
    s.TranslateMesh(nan, 1);
    s.TranslateMesh(1, inf);
    EXPECT_EQ(s.GetMeshPoint(0, 0), corner);
    EXPECT_EQ(s.GetMeshPoint(1, 1), NPOINT(31, 36));
}

// The pixels are lifted off one layer; another layer becoming current meanwhile (a press in the
// layer panel, a pick on the canvas) must not send them anywhere else, nor leave the first with
// the hole. A layer that left the document has nothing to take them back.
TEST(FloatingState, TheLiftedPixelsGoBackToTheLayerTheyCameFromWhicheverIsCurrent)
{
    enum class End { kCancel, kCommitMove, kSourceDeleted };
    struct Case {
        const char* name;
        bool move;
        End end;
    };
    for (const Case& c : {Case{"transform cancelled", false, End::kCancel}, Case{"move cancelled", true, End::kCancel},
                          Case{"move committed", true, End::kCommitMove},
                          Case{"transform of a deleted layer", false, End::kSourceDeleted}}) {
        SCOPED_TRACE(c.name);
        FloatingFixture f;
        CMangaLayer* lifted = BlockLayer(f.engine, 20, 30, 10, 10);
        CMangaLayer* other = BlockLayer(f.engine, 100, 60, 8, 8);
        // The indices are looked up by pointer, so the test does not depend on where new layers
        // are inserted.
        int liftedIndex = -1, otherIndex = -1;
        for (int i = 0; i < f.engine.GetLayers().Count(); ++i) {
            if (f.engine.GetLayer(i) == lifted)
                liftedIndex = i;
            if (f.engine.GetLayer(i) == other)
                otherIndex = i;
        }
        ASSERT_GE(liftedIndex, 0);
        ASSERT_GE(otherIndex, 0);
        f.engine.SetCurrentLayer(liftedIndex);
        CImageTile32 liftedBefore, otherBefore;
        liftedBefore.Copy(lifted->GetTile32());
        otherBefore.Copy(other->GetTile32());
        f.Select(15, 25, 20, 20);
        CMangaViewFloating& s = f.F();
        if (c.move) {
            s.BeginMove(true, false);
            s.MoveBy(5, 0);
        } else {
            s.BeginFreeTransform();
        }
        ASSERT_EQ(lifted->GetTile32().GetPixel(20, 30), 0u) << "lifted";
        // From here on the source is no longer the current layer, so anything that goes by the
        // current layer would touch the wrong pixels.
        f.engine.SetCurrentLayer(otherIndex);
        EXPECT_EQ(s.SourceLayer(), lifted);
        EXPECT_EQ(s.SourceIndex(), liftedIndex);
        switch (c.end) {
        case End::kCancel:
            s.Cancel();
            EXPECT_TRUE(SamePixels(lifted->GetTile32(), liftedBefore));
            break;
        case End::kCommitMove:
            s.RestoreLayer(s.SourceLayer());
            s.CommitMove();
            EXPECT_EQ(lifted->GetTile32().ContentBounds(), NRECT(25, 30, 10, 10));
            EXPECT_EQ(lifted->GetTile32().GetPixel(25, 30), liftedBefore.GetPixel(20, 30));
            break;
        case End::kSourceDeleted:
            // With its source gone the session reports no layer and index -1, and Cancel must
            // still end it without writing to the other layer.
            f.engine.DeleteLayer(liftedIndex);
            EXPECT_EQ(s.SourceLayer(), nullptr);
            EXPECT_EQ(s.SourceIndex(), -1);
            s.Cancel();
            break;
        }
        // All the endings must leave the same state. No case calls End(), so Cancel and CommitMove
        // have to close the session themselves.
        EXPECT_FALSE(s.IsActive() || s.IsMoving());
        EXPECT_EQ(s.SourceLayer(), nullptr) << "released";
        EXPECT_TRUE(SamePixels(other->GetTile32(), otherBefore)) << "the current layer took nothing";
    }
}
