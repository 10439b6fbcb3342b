/*
 * Checks what a layer says about itself: its compositing kernel, whether it has content, what the
 * transform tools may act on, and how its objects are selected and removed. Most tests use a bare
 * layer without an engine and write directly into its planes or object list. The text test needs
 * an engine, since the layer renders at the document's resolution. For vector layers many answers
 * depend on the selection, and a newly added object is the selected one.
 */
#include "document/MangaLayer.h"
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/objects/text/ScriptedFont.h"

using namespace reru;

namespace {

// Gives a layer of one kind and size that belongs to the caller and has no engine. It suits
// queries that need nothing from a document.
std::unique_ptr<CMangaLayer> MakeLayer(int kind, int w, int h)
{
    auto layer = std::make_unique<CMangaLayer>();
    layer->SetSize(w, h);
    layer->SetType(kind);
    return layer;
}

// Adds objects of the types to a vector layer; object i is visible unless
// listed hidden.
void AddObjects(CMangaLayer& layer, const std::vector<int32_t>& types, const std::vector<int>& hidden = {})
{
    for (size_t i = 0; i < types.size(); ++i) {
        int index = 0;
        CMangaVector* object = layer.GetVectors().Add(index);
        object->GetProp().type = types[i];
        // Hidden indices count within this call, not within the layer: {0} hides the first object
        // added now, even if the layer already had some. The visible flag is combined with its old
        // value so that a later entry in the list cannot switch it on again.
        for (int h : hidden)
            object->GetProp().visible = object->GetProp().visible && h != int(i);
    }
}

TEST(LayerDrawMode, BlendModesSelectTheCompositingKernels)
{
    // Both tables are indexed by blend mode and do not rise evenly: mode 3 selects 42 and mode 4
    // selects 45, with 41 coming only at mode 5. Mode 0 shares its kernel with mode 1. A changed
    // entry would draw existing layers with another blend.
    const int alpha[] = {39, 39, 40, 42, 45, 41, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    const int clip[] = {6, 6, 8, 7, 12, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    for (int mode = 0; mode < 20; ++mode) {
        EXPECT_EQ(CMangaLayer::GetDrawMode(mode), alpha[mode]) << mode;
        EXPECT_EQ(CMangaLayer::GetClipDrawMode(mode), clip[mode]) << mode;
    }
    // Modes outside 0 to 19 fall back to the kernels of mode 1, in both tables.
    for (int unknown : {-1, 20, 1000}) {
        EXPECT_EQ(CMangaLayer::GetDrawMode(unknown), 39);
        EXPECT_EQ(CMangaLayer::GetClipDrawMode(unknown), 6);
    }
    // The forms without an argument use the layer's own mode, so they must agree with the tables:
    // mode 4 gives 45, and mode 3 gives 7 when clipped.
    CMangaLayer layer;
    layer.SetMode(4);
    EXPECT_EQ(layer.GetDrawMode(), 45);
    layer.SetMode(3);
    EXPECT_EQ(layer.GetClipDrawMode(), 7);
}

TEST(LayerContent, ContentOfEachKind)
{
    for (int kind : {CMangaLayer::k1bpp, CMangaLayer::k8bpp, CMangaLayer::k32bpp, CMangaLayer::k64bpp}) {
        auto layer = MakeLayer(kind, 300, 300);
        EXPECT_FALSE(layer->HasContent()) << kind;
        // A flat tile of a non-zero value is content without pixels.
        layer->GetTile1().FillTile(1, 1, 1);
        // The planes of all kinds are filled, so the loop needs no case for the kind under test.
        layer->GetTile8().FillTile(1, 1, 5);
        layer->GetTile32().FillTile(1, 1, 5);
        layer->GetTile64().FillTile(1, 1, 5);
        EXPECT_TRUE(layer->HasContent()) << kind;
    }
    // Objects are not content in this sense, even though the layer has one. A caller that asks
    // about objects needs the object queries instead.
    auto vector = MakeLayer(CMangaLayer::kVector, 100, 100);
    AddObjects(*vector, {1});
    EXPECT_FALSE(vector->HasContent());
}

TEST(LayerContent, WhatTheTransformToolsCanActOn)
{
    auto empty = MakeLayer(CMangaLayer::k32bpp, 200, 200);
    EXPECT_FALSE(empty->CanTransform());
    empty->GetTile32().SetPixel(3, 3, 0xFF000000u);
    EXPECT_TRUE(empty->CanTransform());
    // Locking wins over content: the pixel is still there, but the tools may no longer act on it.
    empty->SetLocked(true);
    EXPECT_FALSE(empty->CanTransform());

    // Text layers and folders qualify even when nothing has been put into them, unlike the raster
    // layer above.
    for (int kind : {CMangaLayer::kText, CMangaLayer::kFolder})
        EXPECT_TRUE(MakeLayer(kind, 10, 10)->CanTransform()) << kind;
    EXPECT_FALSE(MakeLayer(CMangaLayer::k64bpp, 10, 10)->CanTransform());

    // A vector layer needs a selected visible object that is no comic template.
    auto vector = MakeLayer(CMangaLayer::kVector, 100, 100);
    EXPECT_FALSE(vector->CanTransform());
    AddObjects(*vector, {TMangaVectorProp::kComicTemplate});
    EXPECT_FALSE(vector->CanTransform());
    // The rectangle becomes object 1 of the layer and takes over the selection from the template.
    // It is hidden at first, so visibility alone decides the next two answers.
    AddObjects(*vector, {TMangaVectorProp::kRect}, {0});
    EXPECT_FALSE(vector->CanTransform()) << "the selected rectangle is hidden";
    vector->GetVectors().Get(1)->GetProp().visible = true;
    EXPECT_TRUE(vector->CanTransform());
}

TEST(LayerContent, SelectedShapesAreLinesPolygonsFramesAndStrokes)
{
    struct Case {
        int32_t type;
        bool shape;
    };
    const Case cases[] = {{TMangaVectorProp::kPolygon, true},      {TMangaVectorProp::kFrame, true},
                          {TMangaVectorProp::kStroke, true},       {TMangaVectorProp::kLine, true},
                          {TMangaVectorProp::kRect, false},        {TMangaVectorProp::kEllipse, false},
                          {TMangaVectorProp::kFrameRect, false},   {TMangaVectorProp::kText, false},
                          {TMangaVectorProp::kComicTemplate, false}};
    for (const Case& c : cases) {
        auto layer = MakeLayer(CMangaLayer::kVector, 100, 100);
        // The rectangle comes first and is no longer selected once the second object is added. The
        // answer must therefore come from the type under test.
        AddObjects(*layer, {TMangaVectorProp::kRect, c.type});
        EXPECT_EQ(layer->HasSelectedShapes(), c.shape) << c.type;
        // A locked layer reports no shapes, whatever is selected.
        layer->SetLocked(true);
        EXPECT_FALSE(layer->HasSelectedShapes()) << c.type;
    }
    EXPECT_FALSE(MakeLayer(CMangaLayer::k32bpp, 10, 10)->HasSelectedShapes());
}

TEST(LayerContent, CopyContentToImageCropsToTheContent)
{
    auto grey = MakeLayer(CMangaLayer::k8bpp, 300, 200);
    // The two pixels are opposite corners of the content: 200 - 130 + 1 = 71 wide and 90 - 40 + 1
    // = 51 high, both ends included.
    grey->GetTile8().SetPixel(130, 40, 255);
    grey->GetTile8().SetPixel(200, 90, 128);
    CImage32 image;
    ASSERT_TRUE(grey->CopyContentToImage(image, true));
    EXPECT_EQ(image.Width(), 71);
    EXPECT_EQ(image.Height(), 51);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    // The 8-bit value turns into alpha and the colour comes from the layer, here black. Value 128
    // thus gives half-transparent black, not grey.
    EXPECT_EQ(image.GetPixel(70, 50) >> 24, 128u);
    EXPECT_EQ(image.GetPixel(70, 50) & 0xFFFFFFu, 0u);
    // Inside the cropped area, pixels without ink stay fully transparent.
    EXPECT_EQ(image.GetPixel(1, 0), 0u);
    // Without cropping the image has the size of the layer, and the pixel is found at its layer
    // position again.
    ASSERT_TRUE(grey->CopyContentToImage(image, false));
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.GetPixel(130, 40), 0xFF000000u);

    auto bits = MakeLayer(CMangaLayer::k1bpp, 300, 200);
    // Bits at x 5 and 9 in one row give an image of 5 x 1, with the unset bits between them
    // transparent.
    bits->GetTile1().SetPixel(5, 6, 1);
    bits->GetTile1().SetPixel(9, 6, 1);
    ASSERT_TRUE(bits->CopyContentToImage(image, true));
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 1);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(2, 0), 0u);
    EXPECT_EQ(image.GetPixel(4, 0), 0xFF000000u);

    auto colour = MakeLayer(CMangaLayer::k32bpp, 300, 200);
    // A single pixel is the smallest content, and its alpha and colour must arrive unchanged.
    colour->GetTile32().SetPixel(150, 150, 0x80123456u);
    ASSERT_TRUE(colour->CopyContentToImage(image, true));
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.GetPixel(0, 0), 0x80123456u);

    // Nothing to copy leaves the image as it was.
    auto empty = MakeLayer(CMangaLayer::k32bpp, 300, 200);
    EXPECT_FALSE(empty->CopyContentToImage(image, true));
    EXPECT_EQ(image.GetPixel(0, 0), 0x80123456u);
    // A vector layer has no plane to copy from. The width of 1 shows that the image still holds
    // the earlier copy.
    EXPECT_FALSE(MakeLayer(CMangaLayer::kVector, 300, 200)->CopyContentToImage(image, false));
    EXPECT_EQ(image.Width(), 1);
}

TEST(LayerContent, TextLayerTakesTheRenderedTextAsItsPixels)
{
    // The font scope must outlive both renderings, since they are compared pixel by pixel.
    test::CScriptedFontScope font;
    CMangaEngine engine(nullptr, nullptr);
    engine.Reset(500, 500);
    engine.SetDpi(300);
    int index = 0;
    CMangaLayer* text = engine.GetLayers().Add(index);
    // The layer has to know its engine, because the resolution of 300 is set there and not on the
    // layer.
    text->SetEngine(&engine);
    text->SetSize(500, 500);
    text->SetType(CMangaLayer::kText);
    text->GetTextBalloon().SetFont(L"Serif", 0);
    text->GetTextBalloon().SetUnit(1);
    text->GetTextBalloon().SetCharSize(40.0);
    text->GetTextBalloon().AddLine(L"Ab");
    // White pixels are put in beforehand, so a rendering that left the old plane in place would
    // show up as differences.
    text->GetTile32().Fill(0xFFFFFFFFu);
    text->RenderText();
    // Rendered at the document's resolution, as the balloon renders itself.
    CImage32 expected;
    text->GetTextBalloon().Render(expected, 300);
    // Stops here if nothing was rendered; two empty images would otherwise count as equal.
    ASSERT_GT(expected.Width(), 1);
    EXPECT_EQ(text->GetTile32().Width(), expected.Width());
    EXPECT_EQ(text->GetTile32().Height(), expected.Height());
    // Counting both lets one final check cover the whole image, and the ink count rules out that
    // two blank images match.
    int differences = 0, ink = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            differences += text->GetTile32().GetPixel(x, y) != expected.GetPixel(x, y);
            ink += (expected.GetPixel(x, y) >> 24) != 0;
        }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(ink, 0);
    // Its levels and thumbnail follow.
    EXPECT_EQ(text->GetMipmap32().Level(0), &text->GetTile32());
    // Level 0 is the plane itself, not a copy. The smaller level has to be rebuilt from the new
    // text.
    EXPECT_TRUE(text->GetMipmap32().Level(1)->HasContent());
    // The point at a quarter of the width and half the height falls on the text, so an outdated
    // thumbnail would give 0.
    EXPECT_NE(text->GetThumbnail32().GetPixel(text->GetThumbnail32().Width() / 4, text->GetThumbnail32().Height() / 2),
              0u);
}

TEST(LayerObjects, InsertIndexSelectionAndRemoval)
{
    auto layer = MakeLayer(CMangaLayer::kVector, 100, 100);
    // Object 2 is the only one of type 3, so selections with and without it tell a common type
    // from a mixed one.
    AddObjects(*layer, {1, 1, 3, 1, 1, 1});
    // Only object 2 active and selected: new objects go to 3.
    layer->SelectObjects({2});
    EXPECT_EQ(layer->GetVectors().ActiveIndex(), 2);
    EXPECT_EQ(layer->VectorInsertIndex(), 3);
    int32_t type = -1;
    EXPECT_TRUE(layer->SelectedObjectsType(type));
    EXPECT_EQ(type, 3);
    // Objects 1 and 4 selected: after the highest.
    layer->SelectObjects({1, 4, 99});
    EXPECT_EQ(layer->VectorInsertIndex(), 5);
    EXPECT_TRUE(layer->SelectedObjectsType(type));
    EXPECT_EQ(type, 1);
    // Types 1 and 3 are mixed, so there is no common type to report.
    layer->SelectObjects({1, 2});
    EXPECT_FALSE(layer->SelectedObjectsType(type));
    // Nothing listed: the active object stays selected.
    layer->SelectObjects({});
    // The selection of a vector layer with objects does not become empty: an empty list falls back
    // to the active object.
    EXPECT_EQ(layer->GetVectors().SelectedCount(), 1);

    // The pointers are kept only to compare addresses after the removal. They must not be followed
    // then, as the objects are gone.
    CMangaVector* second = layer->GetVectors().Get(2);
    CMangaVector* fifth = layer->GetVectors().Get(5);
    layer->SelectObjects({2, 5});
    layer->DeleteSelectedObjects();
    // Two of six objects go. Removing index 2 moves the later ones down, so index 5 must still hit
    // the object selected before.
    EXPECT_EQ(layer->GetVectors().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(layer->GetVectors().Get(i), second);
        EXPECT_NE(layer->GetVectors().Get(i), fifth);
    }
    // After the removal one of the remaining objects is selected, as with the empty list above.
    EXPECT_EQ(layer->GetVectors().SelectedCount(), 1);
    EXPECT_TRUE(layer->HasVisibleObjects());
    for (int i = 0; i < 4; ++i)
        layer->GetVectors().Get(i)->GetProp().visible = false;
    EXPECT_FALSE(layer->HasVisibleObjects());

    // Other kinds have no objects to act on.
    auto raster = MakeLayer(CMangaLayer::k32bpp, 10, 10);
    // The index is 0 and there is no type, so callers may ask without checking the kind first.
    EXPECT_EQ(raster->VectorInsertIndex(), 0);
    EXPECT_FALSE(raster->SelectedObjectsType(type));
}

} // namespace

namespace {

// The first tile with pixels in row order, by kind; none, or another kind, gives (0, 0).
TEST(FirstTileCentre, CentreOfTheFirstTileWithPixelsRowsFirst)
{
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        SCOPED_TRACE(kind);
        auto layer = MakeLayer(kind, 500, 400);
        // Starting from -1 shows that both values are written even when no tile is found.
        int x = -1, y = -1;
        layer->FirstTileCentre(x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        // A pixel in tile (3, 1) and one in tile (0, 2): row 1 comes first.
        auto set = [&](int px, int py) {
            if (kind == CMangaLayer::k32bpp) layer->GetTile32().SetPixel(px, py, 0xFF000000u);
            if (kind == CMangaLayer::k8bpp) layer->GetTile8().SetPixel(px, py, 200);
            if (kind == CMangaLayer::k1bpp) layer->GetTile1().SetPixel(px, py, 1);
        };
        set(10, 300);
        set(400, 200);
        layer->FirstTileCentre(x, y);
        // The centre of the tile, not the pixel, is returned: 3 x 128 + 64 = 448, although the
        // pixel is at 400.
        EXPECT_EQ(x, 3 * 128 + 64);
        EXPECT_EQ(y, 1 * 128 + 64);
    }
    auto folder = MakeLayer(CMangaLayer::kFolder, 500, 400);
    int x = -1, y = -1;
    folder->FirstTileCentre(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

} // namespace
