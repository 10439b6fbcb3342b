// "Fill (Texture)" with the filters' workers installed: the command now lays
// the pattern on through the texture application, as one undo step.

#include <gtest/gtest.h>

#include "edit/TextureFill.h"
#include "filters/TextureFillWorkers.h"
#include "filters/engine/FilterTextureInfo.h"
#include "filters/engine/PatternTiles.h"
#include "image/ImageTileCopy.h"
#include "tests/edit/EditTestSupport.h"

using namespace reru;

namespace {

struct Installed {
    Installed() { previous = InstallTextureFillWorkers(&FilterTextureWorkers()); }
    ~Installed() { InstallTextureFillWorkers(previous); }
    ITextureFillWorkers* previous = nullptr;
};

int UndoDepth(et::EditFixture& f)
{
    int n = 0;
    while (f.Undo() != -1)
        ++n;
    return n;
}

} // namespace

TEST(TextureFillWorkers, InstallingMakesTheCommandPaint)
{
    CImageTile32 pattern;
    pattern.Resize(10, 10);
    pattern.Fill(0xFF00FF00);
    pattern.FillRect(0, 0, 5, 5, 0xFFFF0000);

    // The default workers draw nothing.
    {
        et::EditFixture f(300, 200);
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
        TFilterTextureInfo info;
        FillTexture(&f.input, &pattern, nullptr, nullptr, info);
        EXPECT_EQ(layer->GetTile32().GetPixel(50, 50), 0u);
    }

    Installed installed;
    et::EditFixture f(300, 200);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    layer->SetOffset(3, 4);
    TFilterTextureInfo info;
    FillTexture(&f.input, &pattern, nullptr, nullptr, info);
    // Layer pixel (0, 0) reads texel (5, 5) of the repeating pattern.
    EXPECT_EQ(layer->GetTile32().GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(layer->GetTile32().GetPixel(15, 25), 0xFFFF0000u);
    EXPECT_EQ(layer->GetTile32().GetPixel(290, 190), 0xFF00FF00u);
    EXPECT_EQ(f.LastLabel(), "Fill (Texture)");
    EXPECT_EQ(UndoDepth(f), 1);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0u);
    EXPECT_EQ(layer->GetTile32().GetPixel(290, 190), 0u);
}

TEST(TextureFillWorkers, APatternTileOnAGreyLayerInsideTheSelection)
{
    // A white checkerboard on a black ground pasted onto an 8-bit layer
    // gives ink where the ground is, only inside the selection.
    CImage32 tile;
    DrawChecker(tile, 8, 0xFFFFFFFF, 0xFF000000);
    CImageTile32 pattern;
    pattern.Resize(tile.Width(), tile.Height());
    pattern.PutImage(0, 0, tile);

    Installed installed;
    et::EditFixture f(256, 256);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    f.Selection().FillRect(20, 30, 40, 40, 255);
    TFilterTextureInfo info;
    FillTexture(&f.input, &pattern, nullptr, nullptr, info);
    const CImageTile8& img = layer->GetTile8();
    int ink = 0, paper = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 20; x < 60; ++x) {
            // Layer (x, y) reads texel ((x + 8) % 16, (y + 8) % 16): white
            // squares lie where both or neither coordinate is in 8 .. 15.
            const bool white = (((x + 8) % 16) < 8) == (((y + 8) % 16) < 8);
            ASSERT_EQ(img.GetPixel(x, y), white ? 0 : 255) << x << "," << y;
            (white ? paper : ink)++;
        }
    EXPECT_GT(ink, 0);
    EXPECT_GT(paper, 0);
    EXPECT_EQ(img.GetPixel(19, 40), 0);
    EXPECT_EQ(img.GetPixel(100, 100), 0);
    EXPECT_EQ(UndoDepth(f), 1);
    EXPECT_EQ(img.GetPixel(21, 31) + img.GetPixel(29, 31), 0);
}

TEST(TextureFillWorkers, OneBitLayersUseTheDocumentDither)
{
    CImageTile8 pattern;
    pattern.Resize(4, 4);
    pattern.Fill(255);
    Installed installed;
    et::EditFixture f(200, 200);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
    TFilterTextureInfo info;
    FillTexture(&f.input, nullptr, &pattern, nullptr, info);
    int set = 0;
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 200; x += 5)
            set += layer->GetTile1().GetPixel(x, y);
    EXPECT_EQ(set, 40 * 40); // full ink: a dot everywhere
    EXPECT_EQ(UndoDepth(f), 1);
    EXPECT_EQ(layer->GetTile1().GetPixel(100, 100), 0);
}
