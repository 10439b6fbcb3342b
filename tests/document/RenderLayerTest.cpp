/*
 * Draws single layers through RenderLayer and checks the output pixel by pixel. The output takes
 * the canvas size and holds the layer's plane moved by its offset. Layer colour, opacity and mode
 * play no part: 1-bit and 8-bit planes come out as black with the value as alpha, and 32-bit
 * pixels are copied as they are.
 */
#include "document/MangaEngineRaster.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

class RenderLayer : public ::testing::Test {
protected:
    void SetUp() override { e_.Reset(300, 200); }

    // The layer's picture, drawn into an output that held something before.
    void Render(const CMangaLayer& layer)
    {
        // A small white output goes in each time, so a missed resize or leftover pixels would show
        // up in the checks.
        out_.Resize(10, 10);
        out_.Fill(0xFFFFFFFF);
        e_.GetRaster()->RenderLayer(out_, layer);
    }

    CMangaEngine e_{nullptr, nullptr};
    CImageTile32 out_;
};

TEST_F(RenderLayer, PlanesAtTheLayerOffsetWithoutModeOpacityOrColour)
{
    CMangaLayer* bits = dt::AddLayer(e_, 1, -1, CMangaLayer::k1bpp);
    bits->GetTile1().SetPixel(0, 0, 1);
    bits->GetTile1().SetPixel(140, 3, 1);
    bits->SetOffset(-5, 7);
    bits->SetColor(0xFF00FF00);
    bits->SetAlpha(10);
    Render(*bits);
    ASSERT_EQ(out_.Width(), 300);
    ASSERT_EQ(out_.Height(), 200);
    // The bit at (140, 3) moves by (-5, 7) to (135, 10), and is opaque black despite the green
    // colour and the alpha of 10.
    EXPECT_EQ(out_.GetPixel(135, 10), 0xFF000000u);
    EXPECT_EQ(out_.GetPixel(136, 10), 0u);
    EXPECT_EQ(out_.GetPixel(0, 7), 0u); // bit 0 lies left of the canvas

    CMangaLayer* grey = dt::AddLayer(e_, 2, -1, CMangaLayer::k8bpp);
    grey->GetTile8().SetPixel(3, 4, 200);
    grey->GetTile8().SetPixel(4, 4, 255);
    grey->SetOffset(130, 0);
    grey->SetColor(0xFFFF0000);
    grey->SetMode(3);
    Render(*grey);
    // The value 200 is 0xC8 and becomes the alpha of black.
    EXPECT_EQ(out_.GetPixel(133, 4), 0xC8000000u);
    EXPECT_EQ(out_.GetPixel(134, 4), 0xFF000000u);
    EXPECT_EQ(out_.GetPixel(3, 4), 0u);

    CMangaLayer* colour = dt::AddLayer(e_, 3);
    colour->GetTile32().SetPixel(1, 2, 0x80123456);
    colour->SetOffset(0, 150);
    colour->SetAlpha(0);
    Render(*colour);
    // Row 2 plus the offset of 150 gives row 152, and the pixel is drawn in full although the
    // layer's alpha is 0.
    EXPECT_EQ(out_.GetPixel(1, 152), 0x80123456u);
    EXPECT_EQ(out_.GetPixel(1, 2), 0u);
}

// A plane filled evenly keeps no pixels, only the tiles' fill values; it is
// drawn as any other.
TEST_F(RenderLayer, PlanesHeldOnlyAsFilledTilesAreDrawn)
{
    CMangaLayer* colour = dt::AddLayer(e_, 1);
    // Tile (1, 0) covers columns 128 to 255 and rows 0 to 127; the checks read both its corners
    // and the column just before it.
    colour->GetTile32().FillTile(1, 0, 0xFF336699);
    Render(*colour);
    EXPECT_EQ(out_.GetPixel(128, 0), 0xFF336699u);
    EXPECT_EQ(out_.GetPixel(255, 127), 0xFF336699u);
    EXPECT_EQ(out_.GetPixel(127, 0), 0u);

    CMangaLayer* bits = dt::AddLayer(e_, 2, -1, CMangaLayer::k1bpp);
    bits->GetTile1().FillTile(0, 1, 1);
    Render(*bits);
    EXPECT_EQ(out_.GetPixel(0, 128), 0xFF000000u);
    EXPECT_EQ(out_.GetPixel(0, 127), 0u);

    CMangaLayer* grey = dt::AddLayer(e_, 3, -1, CMangaLayer::k8bpp);
    grey->GetTile8().FillTile(2, 1, 77);
    Render(*grey);
    // Tile (2, 1) reaches past the canvas, and the fill is drawn up to the last pixel, with 77 as
    // alpha 0x4D.
    EXPECT_EQ(out_.GetPixel(299, 199), 0x4D000000u);
}

TEST_F(RenderLayer, OtherKindsGiveAnEmptyCanvasSizedPicture)
{
    for (int kind : {CMangaLayer::k64bpp, CMangaLayer::kVector, CMangaLayer::kText}) {
        CMangaLayer* layer = dt::AddLayer(e_, kind + 1, -1, kind);
        // The 32-bit plane is filled on purpose: were it drawn for these kinds, the output would
        // not be empty.
        layer->GetTile32().Fill(0xFF000000);
        Render(*layer);
        EXPECT_EQ(out_.Width(), 300) << kind;
        EXPECT_FALSE(out_.HasContent()) << kind;
    }
}

} // namespace
