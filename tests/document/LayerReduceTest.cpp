/*
 * Checks when ReduceKind moves a layer's pixels into a smaller plane: a colour layer showing one
 * colour at one alpha, or a grey layer holding nothing but 0 and 255. The tests build a layer of
 * one kind, paint its plane and call ReduceKind without an Update before it. They then compare the
 * returned flag, the kind, the layer colour and the pixels of the new plane, and check that a
 * reduced layer's old plane is empty and its derived images follow.
 */
#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace reru;

namespace {

std::unique_ptr<CMangaLayer> MakeLayer(int kind, int w, int h)
{
    auto layer = std::make_unique<CMangaLayer>();
    layer->SetSize(w, h);
    layer->SetType(kind);
    return layer;
}

// One opaque colour fits a bit per pixel plus the layer colour. One colour at a lower alpha needs
// the 8-bit plane: the alpha becomes the pixel value and the layer colour is made opaque, so
// 0x80336699 gives value 128 and colour 0xFF336699.
TEST(LayerReduce, ColourLayersReduceToTheSmallestKindThatHoldsThem)
{
    struct Case {
        const char* what;
        std::function<void(CImageTile32&)> paint;
        bool reduced;
        int kind;
        uint32_t colour;
        int value10;  // the reduced plane at (10, 10)
        int value200; // and at (200, 200)
    };
    // Tiles are 128 pixels wide and high, so tile (1, 1) spans 128 to 255 both ways: the tile
    // cases show at (200, 200) and leave (10, 10) clear.
    const Case cases[] = {
        {"one opaque colour", [](CImageTile32& t) { t.FillRect(0, 0, 50, 50, 0xFF336699u); }, true,
         CMangaLayer::k1bpp, 0xFF336699u, 1, 0},
        {"one colour at alpha 128", [](CImageTile32& t) { t.FillRect(0, 0, 50, 50, 0x80336699u); }, true,
         CMangaLayer::k8bpp, 0xFF336699u, 128, 0},
        {"two colours", [](CImageTile32& t) {
             // A difference of one in the lowest byte is enough to refuse; the comparison has no
             // tolerance.
             t.SetPixel(10, 10, 0xFF336699u);
             t.SetPixel(11, 10, 0xFF336698u);
         },
         false, CMangaLayer::k32bpp, 0xFF000000u, 0, 0},
        {"one colour at two opacities", [](CImageTile32& t) {
             // An 8-bit plane could hold 255 and 128 side by side, but the reduction asks for one
             // alpha as well as one colour.
             t.SetPixel(10, 10, 0xFF336699u);
             t.SetPixel(11, 10, 0x80336699u);
         },
         false, CMangaLayer::k32bpp, 0xFF000000u, 0, 0},
        {"nothing visible", [](CImageTile32& t) { t.SetPixel(10, 10, 0x00FF0000u); }, true, CMangaLayer::k1bpp,
         0xFF000000u, 0, 0},
        {"a flat tile of colour", [](CImageTile32& t) { t.FillTile(1, 1, 0xFFFF0000u); }, true, CMangaLayer::k1bpp,
         0xFFFF0000u, 0, 1},
        {"flat half-opaque tile", [](CImageTile32& t) { t.FillTile(1, 1, 0x40FF0000u); }, true, CMangaLayer::k8bpp,
         0xFFFF0000u, 0, 0x40},
        {"transparent pixels of another colour are ignored", [](CImageTile32& t) {
             t.FillRect(0, 0, 20, 20, 0xFF00FF00u);
             t.SetPixel(200, 200, 0x00123456u);
         },
         true, CMangaLayer::k1bpp, 0xFF00FF00u, 1, 0},
    };
    for (const Case& c : cases) {
        auto layer = MakeLayer(CMangaLayer::k32bpp, 300, 300);
        c.paint(layer->GetTile32());
        EXPECT_EQ(layer->ReduceKind(), c.reduced) << c.what;
        EXPECT_EQ(layer->Type(), c.kind) << c.what;
        EXPECT_EQ(layer->GetColor(), c.colour) << c.what;
        if (c.kind == CMangaLayer::k1bpp) {
            EXPECT_EQ(layer->GetTile1().GetPixel(10, 10), c.value10) << c.what;
            EXPECT_EQ(layer->GetTile1().GetPixel(200, 200), c.value200) << c.what;
            EXPECT_EQ(layer->GetTile1().Width(), 300) << c.what;
        } else if (c.kind == CMangaLayer::k8bpp) {
            EXPECT_EQ(layer->GetTile8().GetPixel(10, 10), c.value10) << c.what;
            EXPECT_EQ(layer->GetTile8().GetPixel(200, 200), c.value200) << c.what;
        }
        // A reduced layer keeps no colour pixels, and its levels are built.
        if (c.reduced) {
            EXPECT_FALSE(layer->GetTile32().HasContent()) << c.what;
            EXPECT_EQ(layer->GetTile32().MemorySize(), 0u) << c.what;
        } else {
            EXPECT_TRUE(layer->GetTile32().HasContent()) << c.what;
        }
    }
}

TEST(LayerReduce, ReducedLayerIsRefreshed)
{
    auto layer = MakeLayer(CMangaLayer::k32bpp, 256, 256);
    layer->SetEffect(1);
    layer->GetTile32().FillRect(0, 0, 128, 128, 0xFF000000u);
    ASSERT_TRUE(layer->ReduceKind());
    // Pixel (10, 10) of level 1 stands for plane pixels 20 and 21 both ways, four set bits, hence
    // 255. ReduceKind itself has to build the levels and the thumbnail.
    EXPECT_EQ(layer->GetMipmap1().Level(1)->GetPixel(10, 10), 255);
    EXPECT_EQ(layer->GetThumbnail8().GetPixel(0, 0), 255);
    // No edge effect is kept from pixels the layer no longer has.
    EXPECT_FALSE(layer->GetEffectTiles().HasContent());
}

TEST(LayerReduce, GreyLayersOfOnlyNoneAndFullInkBecomeOneBit)
{
    auto two = MakeLayer(CMangaLayer::k8bpp, 300, 300);
    two->SetColor(0xFF0000FFu);
    two->GetTile8().SetPixel(5, 5, 255);
    // Tile (2, 2) starts at 256 and the plane ends at 299, so the last pixel checks a tile that is
    // partly outside.
    two->GetTile8().FillTile(2, 2, 255);
    two->GetTile8().SetPixel(6, 5, 0);
    EXPECT_TRUE(two->ReduceKind());
    EXPECT_EQ(two->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(two->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(two->GetTile1().GetPixel(5, 5), 1);
    EXPECT_EQ(two->GetTile1().GetPixel(6, 5), 0);
    EXPECT_EQ(two->GetTile1().GetPixel(299, 299), 1);
    EXPECT_FALSE(two->GetTile8().HasContent());

    auto soft = MakeLayer(CMangaLayer::k8bpp, 300, 300);
    soft->GetTile8().SetPixel(5, 5, 255);
    // A single value just short of full needs the 8-bit plane, and the refused layer keeps it
    // unrounded.
    soft->GetTile8().SetPixel(7, 5, 254);
    EXPECT_FALSE(soft->ReduceKind());
    EXPECT_EQ(soft->Type(), CMangaLayer::k8bpp);
    EXPECT_EQ(soft->GetTile8().GetPixel(7, 5), 254);

    auto flat = MakeLayer(CMangaLayer::k8bpp, 300, 300);
    flat->GetTile8().FillTile(0, 0, 128);
    EXPECT_FALSE(flat->ReduceKind());

    for (int kind : {CMangaLayer::k1bpp, CMangaLayer::k64bpp, CMangaLayer::kVector, CMangaLayer::kText,
                     CMangaLayer::kFolder}) {
        auto other = MakeLayer(kind, 10, 10);
        EXPECT_FALSE(other->ReduceKind()) << kind;
        EXPECT_EQ(other->Type(), kind);
    }
}

} // namespace
