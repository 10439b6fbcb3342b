/*
 * Checks how a layer's pixel planes, offset, text position and vector objects change when it is
 * trimmed, cropped, stretched, rotated, rasterized or fitted to the canvas. A test builds its own
 * small document, paints or adds objects, runs the operation and then compares sizes, offsets and
 * single pixels. Plane coordinates and canvas coordinates differ by the layer offset: canvas
 * position = plane position + offset. Many expected numbers follow from that sum and from offsets
 * that land on multiples of 128. The tests share no document, so they can run in any order.
 */
#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "document/MangaVector.h"

using namespace reru;

namespace {

// The engine is reset to the canvas size before the layer is added, so the layer starts with
// planes of that size at offset (0, 0). The pointer is only borrowed here; nothing in this struct
// deletes it.
struct Doc {
    explicit Doc(int w = 300, int h = 200, int kind = CMangaLayer::k32bpp)
    {
        engine.Reset(w, h);
        layer = dt::AddLayer(engine, 1, -1, kind);
    }
    CMangaEngine engine{nullptr, nullptr};
    CMangaLayer* layer = nullptr;
};

// Sets a plane pixel of the layer's kind to "ink".
void Ink(CMangaLayer& layer, int x, int y)
{
    // The values must match those HasInk compares with. The default branch writes to the 1-bit
    // plane for every kind not named above, so this helper suits raster layers of 32, 8 and 1 bit
    // only.
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        layer.GetTile32().SetPixel(x, y, 0xFF112233);
        break;
    case CMangaLayer::k8bpp:
        layer.GetTile8().SetPixel(x, y, 200);
        break;
    default:
        layer.GetTile1().SetPixel(x, y, 1);
        break;
    }
}

// Compares for the exact ink value, so a pixel that was blended or scaled to a nearby colour
// counts as no ink.
bool HasInk(const CMangaLayer& layer, int x, int y)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        return layer.GetTile32().GetPixel(x, y) == 0xFF112233;
    case CMangaLayer::k8bpp:
        return layer.GetTile8().GetPixel(x, y) == 200;
    default:
        return layer.GetTile1().GetPixel(x, y) == 1;
    }
}

TEST(LayerTrim, MovesContentAndAlignsOffsetsForEveryRasterKind)
{
    // A pixel painted at (px, py) is moved by (dx, dy). The remaining fields are the expected
    // offset, the pixel's new place in the plane, and the plane's new size.
    struct Case {
        const char* what;
        int px, py, dx, dy;
        int ofsx, ofsy, planeX, planeY, width, height;
    };
    // Canvas 300 x 200, planes canvas-sized at (0, 0).
    const Case cases[] = {
        {"moved 10 left past the edge", 5, 5, -10, 0, -128, 0, 123, 5, 428, 200},
        {"moved right stays at 0", 5, 5, 10, 0, 0, 0, 15, 5, 300, 200},
        {"moved exactly one tile left", 0, 7, -128, 0, -128, 0, 0, 7, 428, 200},
        {"moved up", 3, 4, 0, -20, 0, -128, 3, 112, 300, 328},
        {"moved past the right edge widens to the content", 290, 10, 50, 0, 0, 0, 340, 10, 341, 200},
    };
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        for (const Case& c : cases) {
            Doc doc(300, 200, kind);
            Ink(*doc.layer, c.px, c.py);
            doc.layer->Trim(c.dx, c.dy);
            EXPECT_EQ(doc.layer->OffsetX(), c.ofsx) << c.what << " kind " << kind;
            EXPECT_EQ(doc.layer->OffsetY(), c.ofsy) << c.what << " kind " << kind;
            EXPECT_EQ(doc.layer->Width(), c.width) << c.what << " kind " << kind;
            EXPECT_EQ(doc.layer->Height(), c.height) << c.what << " kind " << kind;
            EXPECT_TRUE(HasInk(*doc.layer, c.planeX, c.planeY)) << c.what << " kind " << kind;
            // The content rectangle is in plane coordinates. A size of 1 x 1 also proves that the
            // old pixel is gone and no copy was left behind.
            EXPECT_EQ(doc.layer->GetContentRect(), NRECT(c.planeX, c.planeY, 1, 1)) << c.what << " kind " << kind;
        }
    }
}

// With no content to preserve, the enlarged plane and its negative offset are both dropped, and
// the plane covers just the canvas again.
TEST(LayerTrim, EmptyPlaneBecomesCanvasSizedAtOrigin)
{
    Doc doc(300, 200);
    doc.layer->ResizePlanes(700, 500);
    doc.layer->SetOffset(-256, -128);
    doc.layer->Trim(0, 0);
    EXPECT_EQ(doc.layer->Width(), 300);
    EXPECT_EQ(doc.layer->Height(), 200);
    EXPECT_EQ(doc.layer->OffsetX(), 0);
    EXPECT_EQ(doc.layer->OffsetY(), 0);
    EXPECT_FALSE(doc.layer->GetTile32().HasContent());
}

// The pixel has alpha 0 but a non-zero colour, so content is judged by the whole value and not by
// alpha. It moves to canvas x 40 - 60 = -20, which gives offset -128 and plane x 108.
TEST(LayerTrim, TransparentColourCountsAsContent)
{
    Doc doc(300, 200);
    doc.layer->GetTile32().SetPixel(40, 50, 0x00FFFFFF);
    doc.layer->Trim(-60, 0);
    EXPECT_EQ(doc.layer->OffsetX(), -128);
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(108, 50), 0x00FFFFFFu);
}

// A text layer's position lives in its text offset, so 10 - 3 = 7 and 20 + 7 = 27, while the plane
// offset stays 0.
TEST(LayerTrim, TextLayerOnlyMovesItsText)
{
    Doc doc(300, 200, CMangaLayer::kText);
    doc.layer->SetTextOffset(10, 20);
    doc.layer->Trim(-3, 7);
    EXPECT_EQ(doc.layer->GetTextOffsetX(), 7);
    EXPECT_EQ(doc.layer->GetTextOffsetY(), 27);
    EXPECT_EQ(doc.layer->OffsetX(), 0);
}

TEST(LayerCrop, DiscardCutsThePlaneKeepKeepsTheContentOutside)
{
    for (bool discard : {true, false}) {
        Doc doc(300, 200);
        Ink(*doc.layer, 20, 30);   // outside the rectangle
        Ink(*doc.layer, 150, 120); // inside
        doc.layer->SetTextOffset(0, 0);
        const NRECT rect(100, 100, 120, 80);
        doc.engine.SetCanvasSize(rect.width, rect.height);
        doc.layer->Crop(rect, discard);
        // Subtracting the rectangle's corner gives the position on the new canvas, 150 - 100 = 50,
        // and subtracting the offset turns that into a plane position. The formula therefore holds
        // for both modes, whatever offset the crop chose.
        const int x = 150 - doc.layer->OffsetX() - rect.x;
        const int y = 120 - doc.layer->OffsetY() - rect.y;
        EXPECT_TRUE(HasInk(*doc.layer, x, y)) << discard;
        if (discard) {
            EXPECT_EQ(doc.layer->Width(), 120);
            EXPECT_EQ(doc.layer->Height(), 80);
            EXPECT_EQ(doc.layer->OffsetX(), 0);
            EXPECT_EQ(doc.layer->GetContentRect(), NRECT(50, 20, 1, 1));
        } else {
            // The ink left of and above the new canvas is still there.
            EXPECT_TRUE(HasInk(*doc.layer, 20 - 100 - doc.layer->OffsetX(), 30 - 100 - doc.layer->OffsetY()));
            // The kept pixel is at x = -80 on the new canvas, so the offset has to be negative. In
            // C++ the remainder of a negative multiple of 128 is also 0, so the check works for
            // it.
            EXPECT_EQ(doc.layer->OffsetX() % 128, 0);
        }
        EXPECT_TRUE(doc.layer->IsModified());
    }
}

// Both kinds shift by the rectangle's corner (20, 30): the text goes from (50, 60) to (30, 30),
// the object from (40, 50) to (20, 20).
TEST(LayerCrop, MovesTextAndObjects)
{
    Doc doc(300, 200, CMangaLayer::kText);
    doc.layer->SetTextOffset(50, 60);
    doc.layer->Crop(NRECT(20, 30, 100, 100), true);
    EXPECT_EQ(doc.layer->GetTextOffsetX(), 30);
    EXPECT_EQ(doc.layer->GetTextOffsetY(), 30);

    Doc vec(300, 200, CMangaLayer::kVector);
    int index = 0;
    CMangaVector* object = vec.layer->GetVectors().Add(index);
    object->SetEngine(&vec.engine);
    object->SetRect(40, 50, 10, 10);
    vec.layer->Crop(NRECT(20, 30, 100, 100), true);
    EXPECT_EQ(object->GetX(), 20);
    EXPECT_EQ(object->GetY(), 20);
}

// The picture shrinks to 500 x 400 in the top left corner while the plane keeps its size. Pixel
// (499, 399) is the last one of the scaled picture.
TEST(LayerStretch, WithoutFitThePlaneNeverShrinks)
{
    Doc doc(1000, 800);
    doc.layer->GetTile32().Fill(0xFF204060);
    ASSERT_TRUE(doc.layer->Stretch(0.5, 0.5, false, nullptr));
    EXPECT_EQ(doc.layer->Width(), 1000);
    EXPECT_EQ(doc.layer->Height(), 800);
    EXPECT_EQ(doc.layer->GetContentRect(), NRECT(0, 0, 500, 400));
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(499, 399), 0xFF204060u);
}

TEST(LayerStretch, WithFitTakesTheScaledSizeAndScalesOffsets)
{
    Doc doc(300, 200);
    doc.layer->SetOffset(-128, -128);
    doc.layer->ResizePlanes(556, 456);
    // Plane (128, 128) is canvas (0, 0) at this offset, so the fill covers exactly the 300 x 200
    // canvas.
    doc.layer->GetTile32().FillRect(128, 128, 300, 200, 0xFF00FF00);
    ASSERT_TRUE(doc.layer->Stretch(1.5, 0.5, true, nullptr));
    // 556 x 1.5 = 834 and 456 x 0.5 = 228. The offsets scale the same way, -128 to -192 and -64,
    // so after a stretch they need not be multiples of 128.
    EXPECT_EQ(doc.layer->Width(), 834);
    EXPECT_EQ(doc.layer->Height(), 228);
    EXPECT_EQ(doc.layer->OffsetX(), -192);
    EXPECT_EQ(doc.layer->OffsetY(), -64);
    // Canvas (0, 0) still shows the green.
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(195, 66), 0xFF00FF00u);
}

TEST(LayerStretch, EnlargingThreeTimesTakesTheNearestPixel)
{
    Doc doc(40, 30);
    std::set<uint32_t> source;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t c = ((x + y) % 3 == 0) ? 0xFF0000FFu : ((x * y) % 2 ? 0x80FF0000u : 0u);
            doc.layer->GetTile32().SetPixel(x, y, c);
            source.insert(c);
        }
    ASSERT_TRUE(doc.layer->Stretch(3, 3, true, nullptr));
    ASSERT_EQ(doc.layer->Width(), 120);
    // The step is trunc(65536 / 3): destination pixel i reads source (i x step) >> 16.
    const int step = 21845;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t p = doc.layer->GetTile32().GetPixel(x, y);
            ASSERT_TRUE(source.count(p)) << x << "," << y;
            // Pins the exact colour where the source coordinates add up to a multiple of 3; for
            // other pixels the set lookup above is the check.
            ASSERT_EQ(p, (((x * step) >> 16) + ((y * step) >> 16)) % 3 == 0 ? 0xFF0000FFu : p);
        }
}

// Columns alternate between 200 and 0, so an area average is near 100. Picking single pixels would
// give 0 or 200, both outside the accepted range.
TEST(LayerStretch, ReducingAveragesAreas)
{
    Doc doc(256, 256, CMangaLayer::k8bpp);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; x += 2)
            doc.layer->GetTile8().SetPixel(x, y, 200);
    ASSERT_TRUE(doc.layer->Stretch(0.5, 0.5, true, nullptr));
    EXPECT_EQ(doc.layer->Width(), 128);
    const int v = doc.layer->GetTile8().GetPixel(10, 10);
    EXPECT_GT(v, 90);
    EXPECT_LT(v, 110);
}

TEST(LayerStretch, AbsurdFactorsAreRefusedAndLoseNothing)
{
    Doc doc(300, 200);
    Ink(*doc.layer, 7, 8);
    // Zero, negative, not-a-number and huge factors must return false before the plane is touched.
    // The loop reuses one document, so damage from one factor would also show in the next round.
    for (double f : {0.0, -1.0, double(NAN), 1e9}) {
        EXPECT_FALSE(doc.layer->Stretch(f, 1.0, true, nullptr)) << f;
        EXPECT_EQ(doc.layer->Width(), 300);
        EXPECT_TRUE(HasInk(*doc.layer, 7, 8));
    }
}

// Offsets scale per axis with their sign kept: 11 x 2 = 22 and -7 x 3 = -21. For the object, both
// position and size scale.
TEST(LayerStretch, TextOffsetAndObjectsFollow)
{
    Doc text(300, 200, CMangaLayer::kText);
    text.layer->SetTextOffset(11, -7);
    text.layer->Stretch(2.0, 3.0, true, nullptr);
    EXPECT_EQ(text.layer->GetTextOffsetX(), 22);
    EXPECT_EQ(text.layer->GetTextOffsetY(), -21);

    Doc vec(300, 200, CMangaLayer::kVector);
    int index = 0;
    CMangaVector* object = vec.layer->GetVectors().Add(index);
    object->SetEngine(&vec.engine);
    object->SetRect(10, 20, 30, 40);
    vec.layer->Stretch(2.0, 0.5, true, nullptr);
    EXPECT_EQ(object->GetBounds(), NRECT(20, 10, 60, 20));
}

// Colours a turn can only produce by copying.
std::set<uint32_t> PaintPattern(CImageTile32& plane, int w, int h)
{
    // Zero belongs to the set because a turned plane also has unpainted pixels around the picture.
    std::set<uint32_t> colours{0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks 3 wide and 2 high alternate between two non-zero colours, so there are many
            // edges where blending would create a new colour.
            const uint32_t c = (x / 3 + y / 2) % 2 ? 0xFF3050F0u : 0x80F03010u;
            plane.SetPixel(x, y, c);
            colours.insert(c);
        }
    return colours;
}

TEST(LayerRotate, QuarterAndHalfTurnsNeverBlendEvenWhenSmoothingIsAsked)
{
    for (double angle : {std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi}) {
        Doc doc(60, 40);
        const std::set<uint32_t> colours = PaintPattern(doc.layer->GetTile32(), 60, 40);
        doc.layer->Rotate(angle, true, nullptr);
        const CImageTile32& p = doc.layer->GetTile32();
        int painted = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                ASSERT_TRUE(colours.count(p.GetPixel(x, y))) << angle << " at " << x << "," << y;
                painted += p.GetPixel(x, y) != 0;
            }
        // The count of non-zero pixels must equal the source's 2400, so no row or column is lost
        // or doubled by the turn.
        EXPECT_EQ(painted, 60 * 40) << angle;
    }
}

TEST(LayerRotate, QuarterTurnSwapsTheContentBoxAndKeepsItsCentre)
{
    Doc doc(60, 40);
    doc.layer->GetTile32().FillRect(0, 0, 60, 40, 0xFF000000);
    doc.layer->Rotate(std::numbers::pi / 2, false, nullptr);
    NRECT box = doc.layer->GetContentRect();
    EXPECT_EQ(box.width, 40);
    EXPECT_EQ(box.height, 60);
    // The box comes back in plane coordinates; adding the offset gives the canvas position needed
    // to compare with the canvas centre (30, 20). The turned 40 x 60 box reaches above the canvas.
    box.x += doc.layer->OffsetX();
    box.y += doc.layer->OffsetY();
    EXPECT_NEAR(box.x + box.width / 2.0, 30, 1.0);
    EXPECT_NEAR(box.y + box.height / 2.0, 20, 1.0);
    EXPECT_EQ(doc.layer->OffsetX() % 128, 0);
}

// A colour outside the source set can only come from blending, so its presence must match the
// smoothing flag exactly.
TEST(LayerRotate, OtherAnglesBlendWhenSmoothAndCopyWhenNot)
{
    for (bool smooth : {true, false}) {
        Doc doc(60, 40);
        const std::set<uint32_t> colours = PaintPattern(doc.layer->GetTile32(), 60, 40);
        doc.layer->Rotate(0.3, smooth, nullptr);
        const CImageTile32& p = doc.layer->GetTile32();
        bool foreign = false;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                foreign = foreign || !colours.count(p.GetPixel(x, y));
        EXPECT_EQ(foreign, smooth);
    }
}

// The band covers columns 0 to 7 of 64 and must end at 56 to 63. This shows the turn is about the
// middle of the canvas; a turn about the band's own centre would leave it at the left.
TEST(LayerRotate, OneAndEightBitPlanesTurn)
{
    for (int kind : {CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        for (bool smooth : {true, false}) {
            Doc doc(64, 32, kind);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 8; ++x)
                    Ink(*doc.layer, x, y);
            doc.layer->Rotate(std::numbers::pi, smooth, nullptr);
            // The band at the left edge lands at the right edge.
            NRECT box = doc.layer->GetContentRect();
            box.x += doc.layer->OffsetX();
            EXPECT_EQ(box.width, 8) << kind;
            EXPECT_EQ(box.height, 32) << kind;
            EXPECT_NEAR(box.x, 56, 1) << kind;
        }
    }
}

TEST(LayerRasterize, DrawsEveryBandOfTheCanvas)
{
    Doc doc(100, 600, CMangaLayer::kVector);
    int index = 0;
    CMangaVector* across = doc.layer->GetVectors().Add(index);
    across->SetRect(10, 240, 20, 290); // rows 240 .. 529: three bands
    CMangaVector* bottom = doc.layer->GetVectors().Add(index);
    bottom->SetRect(50, 590, 10, 10); // rows 590 .. 599: the last band only
    CMangaVector* hidden = doc.layer->GetVectors().Add(index);
    hidden->SetRect(70, 0, 10, 10);
    hidden->GetProp().visible = false;

    CImageTile32 target;
    target.Resize(100, 600);
    doc.layer->RasterizeTo(target, nullptr);
    // The rows are the first and last of the object and both sides of the joins at 256 and 512,
    // where a wrong band offset would leave a gap. Alpha is in the top byte.
    for (int y : {240, 255, 256, 511, 512, 529})
        EXPECT_EQ(target.GetPixel(15, y) >> 24, 255u) << y;
    EXPECT_EQ(target.GetPixel(15, 239), 0u);
    EXPECT_EQ(target.GetPixel(15, 530), 0u);
    EXPECT_EQ(target.GetPixel(55, 599) >> 24, 255u);
    EXPECT_EQ(target.GetPixel(75, 5), 0u);
}

// A target half the canvas size halves the object: position 10 becomes 5 and size 20 becomes 10.
TEST(LayerRasterize, ScalesToTheTarget)
{
    Doc doc(100, 100, CMangaLayer::kVector);
    int index = 0;
    doc.layer->GetVectors().Add(index)->SetRect(10, 10, 20, 20);
    CImageTile32 target;
    target.Resize(50, 50);
    doc.layer->RasterizeTo(target, nullptr);
    EXPECT_EQ(target.ContentBounds(), NRECT(5, 5, 10, 10));
}

TEST(LayerVectors, RenderVectorsDrawsVisibleObjectsAtThePictureScale)
{
    Doc doc(200, 100, CMangaLayer::kVector);
    int index = 0;
    doc.layer->GetVectors().Add(index)->SetRect(20, 20, 40, 40);
    // The picture's size sets the drawing scale, so it is fixed before rendering. At 100 x 50 for
    // a 200 x 100 canvas the object covers pixels 10 to 29, and the checks at 9 and 30 lie just
    // outside.
    doc.layer->GetVectorImage().Resize(100, 50);
    doc.layer->RenderVectors();
    EXPECT_EQ(doc.layer->GetVectorImage().GetPixel(20, 20) >> 24, 255u);
    EXPECT_EQ(doc.layer->GetVectorImage().GetPixel(9, 9), 0u);
    EXPECT_EQ(doc.layer->GetVectorImage().GetPixel(30, 30) >> 24, 0u);
}

TEST(LayerContentRect, ByKind)
{
    Doc doc(300, 200, CMangaLayer::k64bpp);
    doc.layer->GetTile64().SetPixel(130, 7, 1);
    doc.layer->GetTile64().SetPixel(12, 150, 1);
    // The box spans both pixels inclusively: columns 12 to 130 make 119, rows 7 to 150 make 144.
    EXPECT_EQ(doc.layer->GetContentRect(), NRECT(12, 7, 119, 144));

    // For text the rectangle is the size of the picture placed at the text offset, even though no
    // pixel was painted. A folder gives an empty rectangle.
    Doc text(300, 200, CMangaLayer::kText);
    text.layer->GetTile32().Resize(40, 20);
    text.layer->SetTextOffset(5, 6);
    EXPECT_EQ(text.layer->GetContentRect(), NRECT(5, 6, 40, 20));

    Doc folder(300, 200, CMangaLayer::kFolder);
    EXPECT_EQ(folder.layer->GetContentRect(), NRECT(0, 0, 0, 0));
}

TEST(LayerObjects, CentreCountsOnlyPointObjectsAndRotationAccumulates)
{
    Doc doc(300, 200, CMangaLayer::kVector);
    CMangaVectors& list = doc.layer->GetVectors();
    int index = 0;
    list.Add(index)->SetRect(0, 0, 100, 100); // rectangles do not count
    CMangaVector* line = list.Add(index);
    line->SetLine({{10, 10}, {30, 10}}, false, 0, 1);
    CMangaVector* poly = list.Add(index);
    poly->SetPolygon({{50, 50}, {70, 50}, {70, 70}}, false, 0);
    for (int i = 0; i < 3; ++i)
        *list.Flags().Get(i) = true;
    double x = -1, y = -1;
    // All three objects are selected, yet the result is 2 because the rectangle is skipped. The
    // centre is the plain mean of the two objects' own centres.
    EXPECT_EQ(doc.layer->SelectedObjectsCentre(x, y), 2);
    double lx, ly, px, py;
    line->GetCenter(lx, ly);
    poly->GetCenter(px, py);
    EXPECT_DOUBLE_EQ(x, (lx + px) / 2);
    EXPECT_DOUBLE_EQ(y, (ly + py) / 2);

    doc.layer->RotateSelectedObjects(0.25, 0, 0);
    doc.layer->RotateSelectedObjects(0.5, 0, 0);
    EXPECT_DOUBLE_EQ(line->GetRotation(), 0.75);

    list.ClearSelection();
    // x and y still hold the previous centre here, so the zeros prove that the call writes them
    // even when nothing is selected.
    EXPECT_EQ(doc.layer->SelectedObjectsCentre(x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(LayerObjects, ScaleObjectsSelectedOnly)
{
    Doc doc(300, 200, CMangaLayer::kVector);
    CMangaVectors& list = doc.layer->GetVectors();
    int index = 0;
    CMangaVector* a = list.Add(index);
    a->SetRect(10, 10, 10, 10);
    CMangaVector* b = list.Add(index);
    b->SetRect(10, 10, 10, 10);
    list.ClearSelection();
    *list.Flags().Get(1) = true;
    doc.layer->ScaleObjects(2, 2, true, 1);
    EXPECT_EQ(a->GetBounds(), NRECT(10, 10, 10, 10));
    EXPECT_EQ(b->GetBounds(), NRECT(10, 10, 20, 20)); // mode 1 keeps the corner
    // With the selection flag off, the unselected object scales too. Mode 0 scales the position as
    // well as the size, so corner (10, 10) moves to (20, 20).
    doc.layer->ScaleObjects(2, 2, false, 0);
    EXPECT_EQ(a->GetBounds(), NRECT(20, 20, 20, 20));
}

TEST(LayerFitToCanvas, TrimsAMisplacedLayerAndKeepsItsPicture)
{
    Doc doc(300, 200);
    doc.layer->ResizePlanes(400, 300);
    // The plane covers canvas columns -50 to 349, more than the canvas on both sides. Fitting must
    // drop the margin and move the ink from plane (60, 40) to (10, 10), its unchanged canvas
    // position.
    doc.layer->SetOffset(-50, -30);
    Ink(*doc.layer, 60, 40); // canvas (10, 10)
    doc.layer->FitToCanvas(300, 200);
    EXPECT_EQ(doc.layer->OffsetX(), 0);
    EXPECT_EQ(doc.layer->OffsetY(), 0);
    EXPECT_EQ(doc.layer->Width(), 300);
    EXPECT_TRUE(HasInk(*doc.layer, 10, 10));

    // A layer that already matches the canvas must come through with its size and pixels
    // unchanged.
    Doc placed(300, 200);
    Ink(*placed.layer, 5, 5);
    placed.layer->FitToCanvas(300, 200);
    EXPECT_TRUE(HasInk(*placed.layer, 5, 5));
    EXPECT_EQ(placed.layer->Width(), 300);
}

} // namespace
