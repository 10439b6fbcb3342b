/*
 * Checks what happens when floating pixels are put back into a layer. Each test draws into a fresh
 * document, lifts the pixels by beginning a transform, mesh or move, changes the floating state,
 * and then applies it and compares pixels, undo records and the open or closed state. Order
 * matters throughout: the selection is painted and the reference pixels are copied before the
 * lift, because the lift cuts them out of the layer. The later tests also draw the preview of the
 * same floating state and hold the applied result against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <limits>

#include "document/MangaEngineRaster.h"
#include "edit/LayerMove.h"
#include "edit/LayerTransform.h"
#include "image/TransformBlt.h"
#include "tests/edit/EditTestSupport.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

// The result of an apply or a committed move that went through. It does not prove that a step was
// recorded: the vector layer below returns it with an empty undo list.
constexpr uint32_t kApplied = 0x123;

// The document is 256 x 256, the size the full-page pixel loops below count on.
struct TransformFixture : et::EditFixture {
    TransformFixture() : et::EditFixture(256, 256) {}
    CMangaViewFloating& F() { return *view.GetFloating(); }
    // A 32 x 16 block of distinct pixels at (40, 60) on a 32-bit layer.
    CMangaLayer* Block(int kind = CMangaLayer::k32bpp)
    {
        // All three planes are filled whatever the kind, so one helper serves every depth and a
        // test reads the plane that belongs to its layer.
        CMangaLayer* layer = AddLayer(kind);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                // Green counts columns and blue counts rows, so no two pixels are equal and a
                // shift by one in either direction shows. The last pixel, x 31 and y 15, is
                // 0xFF00F8F0.
                layer->GetTile32().SetPixel(40 + x, 60 + y, 0xFF000000u | uint32_t(x * 8) << 8 | uint32_t(y * 16));
                // The + 1 keeps the first column from being 0, which would read as empty; the
                // values run from 1 to 249.
                layer->GetTile8().SetPixel(40 + x, 60 + y, uint8_t(x * 8 + 1));
                // A checkerboard of 4 x 4 squares, eight across. Mirroring turns square n into 7 -
                // n, which flips its parity, so every pixel of the block changes and a missing
                // mirror cannot go unnoticed.
                layer->GetTile1().SetPixel(40 + x, 60 + y, uint8_t((x / 4 + y / 4) & 1));
            }
        layer->Update();
        return layer;
    }
};

} // namespace

TEST(LayerTransform, AnUnchangedTransformRecordsNothingAndClosesTheState)
{
    TransformFixture f;
    CMangaLayer* layer = f.Block();
    f.F().BeginFreeTransform();
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT()) << "cut while floating";
    // 0 is returned both here and for a refused layer. What tells them apart is the state: here it
    // closes and the cut pixels are back in place, there it stays open.
    EXPECT_EQ(ApplyFloatingTransform(&f.input, 1), 0u);
    EXPECT_FALSE(f.F().IsActive());
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT(40, 60, 32, 16));
}

TEST(LayerTransform, AHiddenOrLockedLayerLeavesTheStateOpen)
{
    // The first pass hides the layer, the second locks it.
    for (const bool hidden : {true, false}) {
        TransformFixture f;
        CMangaLayer* layer = f.Block();
        f.F().BeginFreeTransform();
        // A real change is needed, or the 0 below could come from the path for unchanged
        // transforms instead of the refusal.
        f.F().SetMoveX(10);
        if (hidden)
            layer->SetVisible(false);
        else
            layer->SetLocked(true);
        EXPECT_EQ(ApplyFloatingTransform(&f.input, 0), 0u);
        EXPECT_TRUE(f.F().IsActive());
        // The offset survives the refusal, so the user can show or unlock the layer and apply
        // again.
        EXPECT_EQ(f.F().GetMoveX(), 10);
        EXPECT_EQ(f.undo.NextUndo(), nullptr);
    }
}

TEST(LayerTransform, AMoveIsOneUndoStepNamedLayerTransform)
{
    TransformFixture f;
    CMangaLayer* layer = f.Block();
    // Copied before the lift, since the layer is empty while its pixels float.
    CImageTile32 before;
    before.Copy(layer->GetTile32());
    f.F().BeginFreeTransform();
    f.F().SetMoveX(5);
    f.F().SetMoveY(-3);
    EXPECT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
    EXPECT_FALSE(f.F().IsActive());
    EXPECT_EQ(f.LastLabel(), "Layer Transform");
    // 40 + 5 and 60 - 3, with the size unchanged.
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT(45, 57, 32, 16));
    EXPECT_EQ(layer->GetTile32().GetPixel(45, 57), before.GetPixel(40, 60));
    // The opposite corner: 45 + 31 and 57 + 15 in the result, 40 + 31 and 60 + 15 in the source.
    // Together with the first corner it rules out a flip or a change of scale.
    EXPECT_EQ(layer->GetTile32().GetPixel(76, 72), before.GetPixel(71, 75));
    // Undo returns the kind of the record it took back: 20 for a single layer, while the folder
    // test below gets 30.
    EXPECT_EQ(f.Undo(), 20);
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT(40, 60, 32, 16));
    EXPECT_EQ(layer->GetTile32().GetPixel(50, 65), before.GetPixel(50, 65));
}

TEST(LayerTransform, MirrorFlipsAboutTheCentreOnEveryDepth)
{
    for (const int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        TransformFixture f;
        CMangaLayer* layer = f.Block(kind);
        CImageTile32 b32;
        CImageTile8 b8;
        CImageTile1 b1;
        b32.Copy(layer->GetTile32());
        b8.Copy(layer->GetTile8());
        b1.Copy(layer->GetTile1());
        f.F().BeginFreeTransform();
        f.F().ToggleMirror();
        // Filter 2 is asked for, yet the comparison below is exact: a mirror puts pixel centres on
        // pixel centres, so resampling must not blend neighbours.
        ASSERT_EQ(ApplyFloatingTransform(&f.input, 2), kApplied) << kind;
        for (int y = 60; y < 76; ++y)
            for (int x = 40; x < 72; ++x) {
                // The block covers columns 40 to 71, so a column and its mirror image add up to
                // 111: 40 takes from 71, and 55 from 56.
                const int mx = 111 - x;
                if (kind == CMangaLayer::k32bpp)
                    ASSERT_EQ(layer->GetTile32().GetPixel(x, y), b32.GetPixel(mx, y)) << x << "," << y;
                else if (kind == CMangaLayer::k8bpp)
                    ASSERT_EQ(layer->GetTile8().GetPixel(x, y), b8.GetPixel(mx, y)) << x << "," << y;
                else
                    ASSERT_EQ(layer->GetTile1().GetPixel(x, y), b1.GetPixel(mx, y)) << x << "," << y;
            }
    }
}

TEST(LayerTransform, OneBitLayersAreAlwaysResampledNearest)
{
    // Kept outside the loop because each layer goes away with its fixture.
    CImageTile1 results[3];
    for (int filter = 0; filter < 3; ++filter) {
        TransformFixture f;
        CMangaLayer* layer = f.Block(CMangaLayer::k1bpp);
        f.F().BeginFreeTransform();
        // An angle and an uneven scale put the samples between pixels, where a smoothing filter
        // would give other bits than the nearest pixel. A plain move would pass with any filter.
        f.F().SetAngle(0.3);
        f.F().SetScaleX(1.37);
        ASSERT_EQ(ApplyFloatingTransform(&f.input, filter), kApplied);
        results[filter].Copy(layer->GetTile1());
    }
    // Filter 0 is the reference, and the whole page is compared so that stray pixels outside the
    // block count too.
    for (int filter = 1; filter < 3; ++filter)
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(results[filter].GetPixel(x, y), results[0].GetPixel(x, y)) << filter << " " << x << "," << y;
}

TEST(LayerTransform, ASelectionErasesOnlyItsPixelsByItsDegree)
{
    TransformFixture f;
    CMangaLayer* layer = f.Block(CMangaLayer::k8bpp);
    CImageTile8 before;
    before.Copy(layer->GetTile8());
    // The left half fully, the next 8 columns half selected.
    for (int y = 60; y < 76; ++y)
        for (int x = 40; x < 64; ++x)
            f.Selection().SetPixel(x, y, x < 56 ? 255 : 128);
    // The selection has to be there by now, as it decides how much of each pixel is lifted.
    f.F().BeginFreeTransform();
    // Rows 60 to 75 arrive at 100 to 115, clear of where they came from, so the erased and the
    // drawn area can be checked apart.
    f.F().SetMoveY(40);
    ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
    EXPECT_EQ(layer->GetTile8().GetPixel(45, 65), 0) << "fully selected: erased";
    // Column 60 is the 20th of the block, so the value is 20 * 8 + 1 = 161 and 33 is left. The
    // degree is subtracted, not multiplied: scaling by the unselected part would leave about 80.
    const int v = before.GetPixel(60, 65);
    EXPECT_EQ(layer->GetTile8().GetPixel(60, 65), std::max(0, v - 128)) << "half selected: loses the degree";
    EXPECT_EQ(layer->GetTile8().GetPixel(68, 65), before.GetPixel(68, 65)) << "unselected: untouched";
    // The selected pixels arrive 40 rows lower, composited over the layer.
    EXPECT_EQ(layer->GetTile8().GetPixel(45, 105), before.GetPixel(45, 65));
    // The unselected pixel stayed behind, so nothing arrives below it.
    EXPECT_EQ(layer->GetTile8().GetPixel(68, 105), 0);
}

TEST(LayerTransform, StrongReductionsReadAReducedLevel)
{
    // A mean scale of 0.4 draws level 1 at doubled scales; 0.5 does too
    // (the image core's level rule); 0.6 draws the full image.
    for (const double scale : {0.4, 0.5, 0.6}) {
        TransformFixture f;
        CMangaLayer* layer = f.Block();
        f.F().BeginFreeTransform();
        CMangaViewFloating& s = f.F();
        // Read before the scales are set; its centre is the fixed point of the scaling.
        const NRECT r = s.GetRect();
        CImageTile32 expected;
        expected.Resize(256, 256);
        const bool reduced = scale <= 0.5;
        const CImageTile32& from = reduced ? *s.GetMipmap32().Level(1) : s.GetImage32();
        // Level 1 is half the size, so the scale doubles to cover the same area: 32 pixels at 0.4
        // and 16 pixels at 0.8 both give 12.8. At 0.5 the level is drawn at exactly 1.
        const double factor = reduced ? 2.0 : 1.0;
        // The expected picture must be drawn before the apply, because its source belongs to the
        // floating state, which the apply closes.
        TransformBlt(expected, r.x + r.width * 0.5, r.y + r.height * 0.5, 0, scale * factor, scale * factor, false,
                     from, CTexMapInfo());
        s.SetScaleX(scale);
        s.SetScaleY(scale);
        ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(layer->GetTile32().GetPixel(x, y), expected.GetPixel(x, y)) << scale << " " << x << "," << y;
    }
}

TEST(LayerTransform, PerspectiveAndMeshWarpsDrawIntoTheLayer)
{
    {
        // An untouched mesh leaves the pixels where they were.
        TransformFixture f;
        CMangaLayer* layer = f.Block();
        CImageTile32 before;
        before.Copy(layer->GetTile32());
        // Unlike an unchanged free transform, which returns 0, an untouched mesh is applied and
        // drawn, so this checks that the drawing itself shifts nothing.
        f.F().BeginMesh();
        ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
        // The range reaches at least four pixels beyond the block on each side, to catch a warp
        // that spills over its edge.
        for (int y = 55; y < 80; ++y)
            for (int x = 35; x < 80; ++x)
                ASSERT_EQ(layer->GetTile32().GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
    }
    {
        // The perspective quad's corners carry the source's corners.
        TransformFixture f;
        CMangaLayer* layer = f.Block();
        CImageTile32 before;
        before.Copy(layer->GetTile32());
        CMangaViewFloating& s = f.F();
        s.BeginFreeTransform();
        s.SetPerspectiveMode();
        // The corners go round from the top left: top right, bottom right, bottom left.
        s.SetCorner(0, NPOINT(100, 100));
        s.SetCorner(1, NPOINT(200, 110));
        s.SetCorner(2, NPOINT(180, 200));
        s.SetCorner(3, NPOINT(120, 190));
        ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
        EXPECT_FALSE(layer->GetTile32().GetPixel(50, 65) >> 24) << "the source area is erased";
        // Just inside corner 0: the left edge passes x 102 at this row and the top edge passes y
        // 101 at this column. The pixel must be fully opaque, without a soft rim.
        EXPECT_EQ(layer->GetTile32().GetPixel(110, 110) >> 24, 0xFFu);
        EXPECT_EQ(layer->GetTile32().GetPixel(150, 150) >> 24, 0xFFu);
        // The quad's own extent, 100 to 200 each way, is the limit for anything drawn.
        const NRECT bounds = layer->GetTile32().ContentBounds();
        EXPECT_GE(bounds.x, 100);
        EXPECT_LE(bounds.x + bounds.width, 200);
        EXPECT_GE(bounds.y, 100);
        EXPECT_LE(bounds.y + bounds.height, 200);
    }
}

TEST(LayerTransform, AFolderTransformsEachMemberAndOtherKindsOnlyClose)
{
    {
        TransformFixture f;
        CMangaLayer* a = f.AddLayer(CMangaLayer::k32bpp);
        CMangaLayer* b = f.AddLayer(CMangaLayer::k8bpp);
        CMangaLayer* folder = f.AddLayer(CMangaLayer::kFolder);
        // Membership is by parent id. The folder is added last, which makes it the current layer
        // and so the one being transformed.
        a->SetParentId(folder->GetId());
        b->SetParentId(folder->GetId());
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x) {
                a->GetTile32().SetPixel(x, y, 0xFFFF0000u);
                // Shifted 20 columns from the other member and on another depth, so pixels landing
                // in the wrong member would show in its bounds.
                b->GetTile8().SetPixel(x + 20, y, 200);
            }
        a->Update();
        b->Update();
        f.F().BeginFreeTransform();
        f.F().SetMoveY(30);
        ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
        EXPECT_EQ(a->GetTile32().ContentBounds(), NRECT(10, 40, 10, 10));
        EXPECT_EQ(b->GetTile8().ContentBounds(), NRECT(30, 40, 10, 10));
        EXPECT_EQ(b->GetTile8().GetPixel(35, 45), 200);
        // One record for the whole range, and undo brings both back.
        EXPECT_EQ(f.Undo(), 30);
        EXPECT_EQ(a->GetTile32().ContentBounds(), NRECT(10, 10, 10, 10));
        EXPECT_EQ(b->GetTile8().ContentBounds(), NRECT(30, 10, 10, 10));
    }
    {
        TransformFixture f;
        CMangaLayer* vector = f.AddLayer(CMangaLayer::kVector);
        f.F().BeginFreeTransform();
        // A real change, so that closing is not simply the unchanged path.
        f.F().SetAngle(1);
        EXPECT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied);
        EXPECT_FALSE(f.F().IsActive());
        // Closing such a layer's state reports success but leaves nothing to undo.
        EXPECT_EQ(f.undo.NextUndo(), nullptr);
        EXPECT_TRUE(vector->IsVector());
    }
}

TEST(LayerTransform, CornersAndMeshPointsThatAreNotNumbersLeaveTheWarpAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The same warp twice, the second time with values that are no numbers offered in between:
    // both give the same pixels and one step of undo.
    for (const bool mesh : {false, true}) {
        // Indexed by offerBad: 0 is the plain warp, 1 the one that was offered bad values.
        CImageTile32 results[2];
        for (const bool offerBad : {false, true}) {
            TransformFixture f;
            CMangaLayer* layer = f.Block();
            CMangaViewFloating& s = f.F();
            if (mesh) {
                s.BeginMesh();
                // Relative to where the point starts, so the warp is a real one whatever the
                // mesh's layout.
                s.SetMeshPoint(1, 1, NPOINT(s.GetMeshPoint(1, 1).x + 9, s.GetMeshPoint(1, 1).y - 4));
                if (offerBad) {
                    // One bad coordinate must refuse the whole point. If the 0 were still taken
                    // for y, the point would jump and the pixels would differ.
                    s.SetMeshPoint(1, 1, NPOINT(nan, 0));
                    s.SetMeshPoint(0, 0, NPOINT(0, inf));
                    // An infinite shift would spoil all the points at once, so it has to be
                    // refused as a whole.
                    s.TranslateMesh(-inf, 0);
                }
            } else {
                s.BeginFreeTransform();
                s.SetPerspectiveMode();
                s.SetCorner(0, NPOINT(100, 100));
                s.SetCorner(1, NPOINT(200, 110));
                s.SetCorner(2, NPOINT(180, 200));
                s.SetCorner(3, NPOINT(120, 190));
                if (offerBad) {
                    // The corner has to stay at the valid (180, 200) set above.
                    s.SetCorner(2, NPOINT(nan, 5));
                    s.SetCorner(3, NPOINT(inf, -inf));
                }
            }
            ASSERT_EQ(ApplyFloatingTransform(&f.input, 0), kApplied) << mesh;
            EXPECT_EQ(f.undo.GetCount(), 1) << mesh;
            EXPECT_EQ(f.LastLabel(), "Layer Transform") << mesh;
            ASSERT_TRUE(results[offerBad].Copy(layer->GetTile32()));
        }
        // Two empty layers would compare as equal, so the plain warp must have drawn something
        // first.
        ASSERT_GT(results[0].ContentBounds().width, 0) << mesh;
        EXPECT_EQ(results[1].ContentBounds(), results[0].ContentBounds()) << mesh;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(results[1].GetPixel(x, y), results[0].GetPixel(x, y)) << mesh << " " << x << "," << y;
    }
}

// The transform and the move write into the layer the pixels were lifted off, as one undo step,
// even when another layer has become current since; the current layer is left alone.
TEST(LayerTransform, TheResultGoesToTheLiftedLayerWhicheverIsCurrent)
{
    // Both ways of floating use the same offset (5, -3), so they share the checks below.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "floating move" : "free transform");
        TransformFixture f;
        CMangaLayer* lifted = f.Block();
        // Taken while the new layer is still the active one; adding the next layer changes that.
        const int liftedIndex = f.engine.GetLayers().ActiveIndex();
        CImageTile32 before;
        before.Copy(lifted->GetTile32());
        CMangaLayer* other = f.AddLayer(CMangaLayer::k32bpp);
        // The lift works on the current layer, so the block's layer has to be current again before
        // it begins.
        f.engine.SetCurrentLayer(liftedIndex);
        if (move) {
            f.F().BeginMove(true, false);
            f.F().MoveBy(5, -3);
        } else {
            f.F().BeginFreeTransform();
            f.F().SetMoveX(5);
            f.F().SetMoveY(-3);
        }
        // Switches to the other layer, the topmost, while the pixels are still floating.
        f.engine.SetCurrentLayer(f.engine.GetLayers().Count() - 1);
        ASSERT_EQ(f.engine.GetCurrentLayer(), other);
        EXPECT_EQ(move ? CommitFloatingMove(&f.input) : ApplyFloatingTransform(&f.input, 0), kApplied);
        // A transform and a move have separate flags, and neither may be left set.
        EXPECT_FALSE(f.F().IsActive() || f.F().IsMoving());
        EXPECT_EQ(lifted->GetTile32().ContentBounds(), NRECT(45, 57, 32, 16));
        EXPECT_EQ(lifted->GetTile32().GetPixel(45, 57), before.GetPixel(40, 60));
        EXPECT_EQ(other->GetTile32().ContentBounds(), NRECT()) << "the current layer took nothing";
        f.Undo();
        EXPECT_EQ(lifted->GetTile32().ContentBounds(), NRECT(40, 60, 32, 16));
        EXPECT_EQ(lifted->GetTile32().GetPixel(40, 60), before.GetPixel(40, 60));
    }
}

namespace {

// Two colours a quarter apart or more as they show over white paper.
bool FarApart(uint32_t a, uint32_t b)
{
    // Blends one channel over white. A clear pixel gives 255 in every channel and so equals white
    // paper; half-transparent red (alpha 128) gives 127 in green and blue, 128 away from white and
    // therefore far apart.
    const auto shown = [](uint32_t p, int c) {
        const int alpha = int(p >> 24);
        return (int((p >> c) & 0xFF) * alpha + 255 * (255 - alpha)) / 255;
    };
    // Shifts 0, 8 and 16 are the colour channels. Alpha is not compared by itself, since it
    // already counts in the blend.
    for (int c = 0; c < 24; c += 8)
        if (std::abs(shown(a, c) - shown(b, c)) > 64)
            return true;
    return false;
}

// Pixels where the result differs from what was shown, and of them those that the result does
// not have within a pixel's reach either.
struct TMismatch {
    // Unmatched pixels are a subset of these. A warp may have some differing ones along its edges,
    // but the tests allow no unmatched ones.
    int differing = 0;
    int unmatched = 0;
};

template <class TResult>
TMismatch Mismatch(const CImage32& shown, const TResult& result)
{
    TMismatch m;
    // The outermost ring is left out so that the neighbours one pixel away stay inside both
    // pictures.
    for (int y = 1; y + 1 < shown.Height(); ++y)
        for (int x = 1; x + 1 < shown.Width(); ++x) {
            const uint32_t want = shown.GetPixel(x, y);
            if (!FarApart(result.GetPixel(x, y), want))
                continue;
            ++m.differing;
            // Looks for the preview's colour in the 3 x 3 block of the result around the pixel,
            // stopping at the first hit. An edge off by one pixel is forgiven; a missing band
            // several pixels deep is not, as its inner pixels find no match.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = !FarApart(result.GetPixel(x + dx, y + dy), want);
            m.unmatched += !near;
        }
    return m;
}

// Red pixels of the picture right of or below the rectangle (40, 40) - (159, 159).
int RedOutsideTheSelection(const CImage32& picture)
{
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.GetPixel(x, y);
            // The limit on blue keeps white paper out, which also has full red and alpha.
            n += (x >= 160 || y >= 160) && et::Red(p) > 200 && et::Alpha(p) > 200 && (p & 0xFF) < 60;
        }
    return n;
}

// A flat copy for the preview to draw on, which also leaves the layer itself untouched.
CImage32 PictureOf(const CImageTile32& plane)
{
    CImage32 picture(plane.Width(), plane.Height());
    for (int y = 0; y < plane.Height(); ++y)
        for (int x = 0; x < plane.Width(); ++x)
            picture.SetPixel(x, y, plane.GetPixel(x, y));
    return picture;
}

} // namespace

// The applied warp is the picture its preview drew, also where the warp pulls the content out of
// the selection's rectangle: the preview's own sampling of the lifted pixels, put over the layer
// as it was while they floated, against the layer after the apply. The preview cuts perspective
// and mesh into coarser cells, so a pixel may differ along an edge the warp bends; every such
// pixel has its preview colour in the result one pixel away. A result cut at the selection's
// rectangle, or at the content's, loses a band several pixels deep there.
TEST(LayerTransform, AnAppliedWarpIsThePictureItsPreviewDrew)
{
    struct Case {
        const char* name;
        int mode; // 0 free transform, 1 perspective, 2 mesh
        bool whiteLayer;
        int inset; // of the red square inside the selection (40, 40) - (159, 159)
        int points = 5; // of the mesh each way
    };
    const Case cases[] = {
        {"mesh, a square inside the selection on a white layer", 2, true, 10},
        {"mesh of one cell, a square inside the selection on a white layer", 2, true, 10, 2},
        {"mesh, a square filling the selection on a clear layer", 2, false, 0},
        {"mesh, a square inside the selection on a clear layer", 2, false, 10},
        {"perspective, a square inside the selection on a white layer", 1, true, 10},
        {"free transform, a square inside the selection on a white layer", 0, true, 10},
    };
    for (const Case& c : cases)
        for (const int filter : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", filter " + std::to_string(filter));
            TransformFixture f;
            CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
            if (c.whiteLayer)
                layer->GetTile32().FillRect(0, 0, 256, 256, 0xFFFFFFFFu);
            // With an inset of 10 the square covers 50 to 149 and leaves a rim inside the
            // selection; with 0 it fills 40 to 159 exactly.
            layer->GetTile32().FillRect(40 + c.inset, 40 + c.inset, 120 - 2 * c.inset, 120 - 2 * c.inset, 0xFFFF0000u);
            layer->Update();
            // Selected before the state begins, so that the selection's rectangle is what gets
            // warped.
            f.Selection().FillRect(40, 40, 120, 120, 255);
            CMangaViewFloating& s = f.F();
            if (c.mode == 2) {
                s.BeginMesh();
                s.SetMeshSize(c.points, c.points);
                // The last point is the bottom right one. It goes 40 pixels beyond the selection;
                // with 2 points each way it is a corner of the only cell.
                s.SetMeshPoint(c.points - 1, c.points - 1, NPOINT(200, 200));
            } else {
                s.BeginFreeTransform();
                if (c.mode == 1) {
                    s.SetPerspectiveMode();
                    // Only corner 2 is moved here, so the other three must already be in place;
                    // the perspective tests above set all four themselves.
                    s.UpdateCorners();
                    s.SetCorner(2, NPOINT(200, 200));
                } else {
                    // Scaling is about the centre, 100. The inset square reaches 50 pixels from
                    // it, and 50 * 1.35 = 67.5 takes it to 167.5, past the selection's edge at
                    // 160. A factor of 1.2 or less would leave no red outside.
                    s.SetScaleX(1.35);
                    s.SetScaleY(1.35);
                }
            }
            // Taken after the lift and before the apply: this is the layer with the floating
            // pixels cut out, the ground the preview is drawn on.
            CImage32 shown = PictureOf(layer->GetTile32());
            CMangaViewDraw::DrawFloatingTransform(shown, s, CMangaLayer::k32bpp, 0xFF000000u, filter, 0, 1.0,
                                                  NRECT(0, 0, 0, 0), 0);
            // Guards the test itself: if no red left the rectangle, a result cut off there would
            // pass too.
            EXPECT_GT(RedOutsideTheSelection(shown), 0) << "the preview pulls red out of the selection's rectangle";
            // The same filter as the preview, or the two could differ by their sampling alone.
            ASSERT_EQ(ApplyFloatingTransform(&f.input, filter), kApplied);
            const TMismatch m = Mismatch(shown, layer->GetTile32());
            EXPECT_EQ(m.unmatched, 0) << m.differing << " pixels differ";
            if (c.mode == 0) {
                // No differing pixel is allowed here, not even along an edge, though small colour
                // differences still pass the comparison.
                EXPECT_EQ(m.differing, 0) << "the free transform draws the same polygon";
            }
        }
}

// A folder's warp likewise: its members composed after the apply are the picture the preview
// drew of them, also outside the selection's rectangle.
TEST(LayerTransform, AFoldersAppliedWarpIsThePictureItsPreviewDrew)
{
    TransformFixture f;
    // The paper is added first and lies under the square, so the composed folder is red on white.
    CMangaLayer* paper = f.AddLayer(CMangaLayer::k32bpp);
    CMangaLayer* square = f.AddLayer(CMangaLayer::k32bpp);
    CMangaLayer* folder = f.AddLayer(CMangaLayer::kFolder);
    paper->SetParentId(folder->GetId());
    square->SetParentId(folder->GetId());
    paper->GetTile32().FillRect(0, 0, 256, 256, 0xFFFFFFFFu);
    square->GetTile32().FillRect(40, 40, 120, 120, 0xFFFF0000u);
    paper->Update();
    square->Update();
    f.Selection().FillRect(40, 40, 120, 120, 255);
    CMangaViewFloating& s = f.F();
    s.BeginMesh();
    // Counts are read from the state, so the bottom right point is hit whatever the mesh's default
    // size.
    s.SetMeshPoint(s.GetMeshCountX() - 1, s.GetMeshCountY() - 1, NPOINT(200, 200));
    CImageTile32 members;
    // Composed while the members' pixels float, this gives the ground for the preview, as the
    // copied layer does in the test above.
    f.engine.GetRaster()->RenderFolderRaster(members, *folder);
    CImage32 shown = PictureOf(members);
    CMangaViewDraw::DrawFloatingTransform(shown, s, CMangaLayer::kFolder, 0xFF000000u, 1, 0, 1.0, NRECT(0, 0, 0, 0),
                                          0);
    EXPECT_GT(RedOutsideTheSelection(shown), 0);
    ASSERT_EQ(ApplyFloatingTransform(&f.input, 1), kApplied);
    // Composed again, now from the members as the apply left them; the preview is kept in its own
    // picture and is not affected.
    f.engine.GetRaster()->RenderFolderRaster(members, *folder);
    const TMismatch m = Mismatch(shown, members);
    EXPECT_EQ(m.unmatched, 0) << m.differing << " pixels differ";
}
