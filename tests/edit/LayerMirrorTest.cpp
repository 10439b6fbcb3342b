// Mirror and flip of layers, of the selected area and of the selection with
// it, the commit of a live object rotation and the centering of objects.

#include <gtest/gtest.h>

#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "edit/LayerMirror.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;

namespace {

// The canvas is 256 wide, so a mirror of a whole layer sends column x to 255 - x. The height of
// 128 differs from the width, so the two axes cannot be confused unnoticed.
struct MirrorFixture : et::LayerFixture {
    MirrorFixture() : LayerFixture(256, 128) {}
    // Dereferences the active selection unchecked, so the fixture must have one. The mask it leads
    // to is in canvas coordinates, while the tile of a layer is not once the layer has an offset.
    CMangaSelect& Sel() { return *engine.GetSelects().ActiveItem(); }
};

} // namespace

// With an offset of 10 the canvas columns 100 to 149 are the layer columns 90 to 139, so x goes to
// 229 - x: 90 lands at 139 and 91 at 138. Layer column 80 is canvas 90, outside the selection, and
// must keep its pixel.
TEST(MirrorLayer, ARectangleSelectionMirrorsItsRectangleInLayerCoordinates)
{
    MirrorFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().Resize(384, 128);
    layer->SetOffset(10, 0);
    // Canvas (100, 5) is layer (90, 5); the selection spans canvas 100 .. 149.
    layer->GetTile32().SetPixel(90, 5, 0xFF0000FFu);
    layer->GetTile32().SetPixel(91, 6, 0xFF00FF00u);
    layer->GetTile32().SetPixel(80, 5, 0xFFFF0000u);
    f.Sel().GetImage().FillRect(100, 0, 50, 20, 255);
    f.Sel().SetType(CMangaSelect::kRect);

    EXPECT_EQ(MirrorLayer(&f.input), 0x121u);
    EXPECT_EQ(f.LastLabel(), "Layer Mirror");
    EXPECT_EQ(f.LastKind(), 10);
    const CImageTile32& t = layer->GetTile32();
    EXPECT_EQ(t.GetPixel(139, 5), 0xFF0000FFu);
    EXPECT_EQ(t.GetPixel(138, 6), 0xFF00FF00u);
    EXPECT_EQ(t.GetPixel(90, 5), 0u);
    EXPECT_EQ(t.GetPixel(80, 5), 0xFFFF0000u);
    // A rectangle is symmetric, so its mask has to read the same after the mirror as before it.
    EXPECT_EQ(f.Sel().GetImage().GetPixel(100, 0), 255);
    EXPECT_EQ(f.Sel().GetImage().GetPixel(150, 0), 0);

    // The selected rows are 0 to 19, so y goes to 19 - y and the pixel mirrored to (139, 5) drops
    // to (139, 14). The flip is a step of its own, which is why two undos follow.
    EXPECT_EQ(FlipLayer(&f.input), 0x121u);
    EXPECT_EQ(f.LastLabel(), "Layer Upside Down");
    EXPECT_EQ(layer->GetTile32().GetPixel(139, 14), 0xFF0000FFu);
    f.Undo();
    f.Undo();
    EXPECT_EQ(layer->GetTile32().GetPixel(90, 5), 0xFF0000FFu);
}

// The selected columns 20 to 29 map by x to 49 - x, so the full pixel at 25 moves to 24 and the
// half selected one at 20 reaches 29. The pixel at (20, 11) is one row below the mask and must not
// move.
TEST(MirrorLayer, APixelMaskMirrorsOnlyItsSelectedShareAndItselfAndOneUndoRestoresBoth)
{
    MirrorFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    CImageTile8& mask = f.Sel().GetImage();
    // A 10-pixel row selected, its first pixel only half.
    mask.FillRect(20, 10, 10, 1, 255);
    mask.SetPixel(20, 10, 128);
    f.Sel().SetType(CMangaSelect::kPixels);
    layer->GetTile32().SetPixel(20, 10, 0xC8FF0000u);
    layer->GetTile32().SetPixel(25, 10, 0xFF00FF00u);
    layer->GetTile32().SetPixel(20, 11, 0xFF0000FFu);

    EXPECT_EQ(MirrorLayer(&f.input), 0x121u);
    // A pixel mask is recorded with kind 22, where the rectangle selection gave 10. This step has
    // to bring back the mask as well as the layer.
    EXPECT_EQ(f.LastKind(), 22);
    const CImageTile32& t = layer->GetTile32();
    // Alpha 200 under 128: 72 stays, 73 moves to the mirrored place.
    EXPECT_EQ(t.GetPixel(20, 10) >> 24, 72u);
    EXPECT_EQ(t.GetPixel(29, 10) >> 24, 73u);
    EXPECT_EQ(t.GetPixel(24, 10), 0xFF00FF00u);
    EXPECT_EQ(t.GetPixel(25, 10), 0u);
    EXPECT_EQ(t.GetPixel(20, 11), 0xFF0000FFu);
    // The mask is mirrored with the pixels: its half selected end goes from column 20 to 29, and
    // column 20 becomes fully selected.
    EXPECT_EQ(mask.GetPixel(29, 10), 128);
    EXPECT_EQ(mask.GetPixel(20, 10), 255);

    f.Undo();
    EXPECT_EQ(t.GetPixel(20, 10), 0xC8FF0000u);
    EXPECT_EQ(t.GetPixel(25, 10), 0xFF00FF00u);
    EXPECT_EQ(t.GetPixel(29, 10), 0u);
    EXPECT_EQ(f.Sel().GetImage().GetPixel(20, 10), 128);
    EXPECT_EQ(f.Sel().GetImage().GetPixel(29, 10), 255);
}

TEST(MirrorLayer, SelectedAreasOfEightAndOneBitLayersMoveTheirSelectedShare)
{
    for (const int kind : {CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        MirrorFixture f;
        CMangaLayer* layer = f.Layer(kind, L"a");
        f.Sel().GetImage().FillRect(0, 0, 4, 1, 255);
        f.Sel().SetType(CMangaSelect::kPixels);
        if (kind == CMangaLayer::k8bpp)
            layer->GetTile8().SetPixel(0, 0, 90);
        else
            layer->GetTile1().SetPixel(0, 0, 1);
        // The selection is one row high, so the flip maps that row to itself and must lose
        // nothing. The mirror then sends column x to 3 - x, from 0 to 3.
        FlipLayer(&f.input);
        MirrorLayer(&f.input);
        const uint32_t moved = kind == CMangaLayer::k8bpp ? layer->GetTile8().GetPixel(3, 0)
                                                          : layer->GetTile1().GetPixel(3, 0);
        const uint32_t left = kind == CMangaLayer::k8bpp ? layer->GetTile8().GetPixel(0, 0)
                                                         : layer->GetTile1().GetPixel(0, 0);
        EXPECT_EQ(moved, kind == CMangaLayer::k8bpp ? 90u : 1u) << kind;
        EXPECT_EQ(left, 0u) << kind;
    }
}

// The raster pixel goes from column 0 to 255. The object spans 10 to 40, so its new left edge is
// 256 - 40 = 216. The text member keeps its offset, and all of it counts as a single undo step.
TEST(MirrorLayer, AFolderMirrorsEveryRasterAndVectorMemberWholeAsOneStep)
{
    MirrorFixture f;
    CMangaLayer* raster = f.Layer(CMangaLayer::k8bpp, L"r");
    raster->GetTile8().SetPixel(0, 0, 50);
    CMangaLayer* vector = f.Layer(CMangaLayer::kVector, L"v");
    CMangaVector* object = f.engine.InsertVector(vector, 0);
    object->SetRect(10, 20, 30, 5);
    CMangaLayer* text = f.Layer(CMangaLayer::kText, L"t");
    text->SetTextOffset(3, 4);
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Into(L"F", {L"r", L"v", L"t"});
    f.Select({L"F"});
    // A selection does not limit a folder's mirror.
    f.Sel().GetImage().FillRect(0, 0, 2, 2, 255);

    EXPECT_EQ(MirrorLayer(&f.input), 0xA20u);
    EXPECT_EQ(f.LastLabel(), "Folder Mirror");
    EXPECT_EQ(f.LastKind(), 30);
    EXPECT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(raster->GetTile8().GetPixel(255, 0), 50);
    EXPECT_EQ(object->GetX(), 256 - 40);
    EXPECT_EQ(text->GetTextOffsetX(), 3);
    f.Undo();
    EXPECT_EQ(raster->GetTile8().GetPixel(0, 0), 50);
}

// The two refusals differ in their result: a text layer still returns 0x121 although nothing is
// recorded, a locked layer returns 0. Callers therefore cannot take a nonzero result as proof of
// an edit.
TEST(MirrorLayer, TextLayersAndLockedLayersAreLeftAlone)
{
    MirrorFixture f;
    CMangaLayer* text = f.Layer(CMangaLayer::kText, L"t");
    text->SetTextOffset(3, 4);
    EXPECT_EQ(MirrorLayer(&f.input), 0x121u);
    EXPECT_EQ(FlipLayer(&f.input), 0x121u);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(text->GetTextOffsetX(), 3);
    CMangaLayer* locked = f.Layer(CMangaLayer::k32bpp, L"l");
    locked->GetTile32().SetPixel(0, 0, 0xFFFFFFFFu);
    locked->SetLocked(true);
    EXPECT_EQ(MirrorLayer(&f.input), 0u);
    EXPECT_EQ(locked->GetTile32().GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(MirrorLayer, CanMirrorRasterAndVectorLayersAndFoldersWithoutASelection)
{
    MirrorFixture f;
    f.Layer(CMangaLayer::k1bpp, L"a");
    EXPECT_TRUE(CanMirrorLayer(&f.input));
    f.Layer(CMangaLayer::kText, L"t");
    EXPECT_FALSE(CanMirrorLayer(&f.input));
    f.Layer(CMangaLayer::kFolder, L"F");
    EXPECT_TRUE(CanMirrorLayer(&f.input));
    // One selected pixel is enough to turn the answer to false, and the current layer here is a
    // folder, whose mirror itself ignores the selection.
    f.Sel().GetImage().FillRect(0, 0, 1, 1, 255);
    EXPECT_FALSE(CanMirrorLayer(&f.input));
}

TEST(MirrorRows, EveryRowOrColumnOfTheRectangleIsReversedAndAOnePixelRectangleStays)
{
    CImageTile8 image;
    image.Resize(8, 8);
    for (int i = 0; i < 4; ++i)
        image.SetPixel(2 + i, 3, uint8_t(10 + i));
    // The rectangle is x, y, width, height, so columns 2 to 5 are reversed by x to 7 - x and 10,
    // 11, 12, 13 becomes 13, 12, 11, 10.
    MirrorRows8(image, NRECT(2, 3, 4, 1), nullptr);
    EXPECT_EQ(image.GetPixel(2, 3), 13);
    EXPECT_EQ(image.GetPixel(5, 3), 10);
    MirrorRows8(image, NRECT(2, 0, 1, 8), nullptr);
    EXPECT_EQ(image.GetPixel(2, 3), 13);
    // Rows 3 to 5 are reversed by y to 8 - y: the 13 in row 3 goes to row 5, and the empty row 5
    // comes back to row 3.
    FlipColumns8(image, NRECT(2, 3, 1, 3), nullptr);
    EXPECT_EQ(image.GetPixel(2, 5), 13);
    EXPECT_EQ(image.GetPixel(2, 3), 0);
}

TEST(CommitObjectRotation, ALiveTurnIsRecordedOnceAndNoTurnRecordsNothing)
{
    MirrorFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::kVector, L"v");
    CMangaVector* object = f.engine.InsertVector(layer, 0);
    object->SetPolygon({{10, 10}, {50, 10}, {30, 40}}, false, 0);
    layer->SelectObjects({0});
    // No live turn is pending yet, so the commit returns 0 and leaves the undo list empty.
    EXPECT_EQ(CommitObjectRotation(&f.input, 30, 20), 0u);
    EXPECT_EQ(f.undo.GetCount(), 0);

    // A live turn has two parts, the points already rotated and the angle remembered on the
    // object. The commit must not turn the points again, must reset the angle to 0, and its undo
    // must lead back to the points before the turn. The tolerance of 1 leaves room for rounding to
    // whole pixels.
    layer->RotateSelectedObjects(0.5, 30, 20);
    object->SetDragRotation(0.5);
    const CVector2<double> turned = object->GetPoints()[0];
    EXPECT_EQ(CommitObjectRotation(&f.input, 30, 20), 0x123u);
    EXPECT_EQ(f.LastLabel(), "Rotate Layer");
    EXPECT_EQ(f.LastKind(), 86);
    EXPECT_EQ(object->GetDragRotation(), 0.0);
    EXPECT_NEAR(object->GetPoints()[0].x, std::round(turned.x), 1.0);
    f.Undo();
    EXPECT_NEAR(object->GetPoints()[0].x, 10, 1.0);
    EXPECT_NEAR(object->GetPoints()[0].y, 10, 1.0);
}

// The centres (10, 10) and (30, 50) average to (20, 30) and the canvas centre is (100, 50), so
// both objects move by (80, 20) and keep their distance from each other. The third object is not
// selected: it neither moves nor counts in the mean.
TEST(CenterVectors, TheMeanCentreOfTheSelectedObjectsMovesToTheCanvasCentre)
{
    et::LayerFixture f(200, 100);
    CMangaLayer* layer = f.Layer(CMangaLayer::kVector, L"v");
    CMangaVector* a = f.engine.InsertVector(layer, 0);
    a->SetRect(0, 0, 20, 20);  // centre (10, 10)
    CMangaVector* b = f.engine.InsertVector(layer, 1);
    b->SetRect(20, 40, 20, 20);  // centre (30, 50)
    CMangaVector* c = f.engine.InsertVector(layer, 2);
    c->SetRect(5, 5, 4, 4);
    layer->SelectObjects({0, 1});
    layer->GetVectors().SetActive(1);
    EXPECT_EQ(CenterVectors(&f.input), 0x123u);
    EXPECT_EQ(f.LastLabel(), "Vector Centering");
    EXPECT_EQ(a->GetX(), 80);
    EXPECT_EQ(a->GetY(), 20);
    EXPECT_EQ(b->GetX(), 100);
    EXPECT_EQ(b->GetY(), 60);
    EXPECT_EQ(c->GetX(), 5);
    f.Undo();
    EXPECT_EQ(a->GetX(), 0);
    EXPECT_EQ(b->GetY(), 40);
}
