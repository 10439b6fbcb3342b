#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/PlaneShrink.h"

using namespace reru;

namespace {

std::unique_ptr<CMangaLayer> MakeLayer(int kind, int w, int h)
{
    auto layer = std::make_unique<CMangaLayer>();
    layer->SetSize(w, h);
    layer->SetType(kind);
    layer->ResizeThumbnails();
    return layer;
}

// A small thumbnail is drawn from reduced level 2, a larger image from the
// plane itself: after the plane is emptied without a refresh, only the
// large image shows it.
TEST(LayerThumbnail, SmallImagesReadReducedLevelTwo)
{
    for (int kind : {CMangaLayer::k1bpp, CMangaLayer::k8bpp, CMangaLayer::k32bpp}) {
        auto layer = MakeLayer(kind, 1024, 1024);
        layer->GetTile1().Fill(1);
        layer->GetTile8().Fill(255);
        layer->GetTile32().Fill(0xFF000000u);
        layer->Update();
        layer->GetTile1().Clear();
        layer->GetTile8().Clear();
        layer->GetTile32().Clear();
        // 36 x 36 from the 256 x 256 level.
        layer->UpdateThumbnails();
        CImage32 wide32(300, 300);
        CImage8 wide8;
        wide8.Resize(300, 300);
        wide32.Fill(0x12345678u);
        wide8.Fill(99);
        layer->CopyToImage(wide32, wide8);
        if (kind == CMangaLayer::k32bpp) {
            EXPECT_EQ(layer->GetThumbnail32().GetPixel(17, 17), 0xFF000000u);
            EXPECT_EQ(wide32.GetPixel(150, 150), 0u);
            EXPECT_EQ(wide8.GetPixel(150, 150), 99) << "a 32-bit layer leaves the 8-bit image alone";
        } else {
            EXPECT_EQ(layer->GetThumbnail8().GetPixel(17, 17), 255) << kind;
            EXPECT_EQ(wide8.GetPixel(150, 150), 0) << kind;
            EXPECT_EQ(wide32.GetPixel(150, 150), 0x12345678u) << kind;
        }
    }
}

TEST(LayerThumbnail, OneBitAreasAverageToCoverage)
{
    struct Case {
        const char* what;
        int pattern; // 0 none, 1 all, 2 checkerboard, 3 one pixel of each 2 x 2
        int expected;
    };
    const Case cases[] = {{"empty", 0, 0}, {"full", 1, 255}, {"checkerboard", 2, 127}, {"one of four", 3, 63}};
    for (const Case& c : cases) {
        CImageTile1 plane;
        ASSERT_TRUE(plane.Resize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool set = c.pattern == 1 || (c.pattern == 2 && ((x + y) & 1)) ||
                                 (c.pattern == 3 && (x & 1) == 0 && (y & 1) == 0);
                plane.SetPixel(x, y, set ? 1 : 0);
            }
        CImage8 image;
        ASSERT_TRUE(image.Resize(4, 4));
        image.Fill(7);
        ShrinkPlaneToImage8(image, plane, 0, 0, 8, 8, true);
        EXPECT_EQ(image.GetPixel(1, 2), c.expected) << c.what;
        // Without smoothing a set pixel is 255 and a clear one 0.
        ShrinkPlaneToImage8(image, plane, 0, 0, 8, 8, false);
        EXPECT_EQ(image.GetPixel(1, 2), plane.GetPixel(2, 4) ? 255 : 0) << c.what;
    }
}

// The area of the plane maps to its share of the image, one pixel more on
// each axis; the rest of the image is left alone.
TEST(LayerThumbnail, AnAreaLandsOnItsShareOfTheImage)
{
    CImageTile8 plane;
    ASSERT_TRUE(plane.Resize(400, 200));
    plane.Fill(200);
    CImage8 image;
    ASSERT_TRUE(image.Resize(40, 20));
    image.Fill(0);
    ShrinkPlaneToImage8(image, plane, 105, 52, 30, 20, true);
    // (10, 5) .. (10 + 3 + 1, 5 + 2 + 1)
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 5 && y < 8;
            EXPECT_EQ(image.GetPixel(x, y), inside ? 200 : 0) << x << "," << y;
        }
}

TEST(LayerThumbnail, TextLayerShrinksItsPixelsAndVectorLayerItsPicture)
{
    auto text = MakeLayer(CMangaLayer::kText, 100, 100);
    text->GetTile32().Fill(0xFF00FF00u);
    text->UpdateThumbnails();
    EXPECT_EQ(text->GetThumbnail32().GetPixel(5, 5), 0xFF00FF00u);

    auto vector = MakeLayer(CMangaLayer::kVector, 100, 100);
    vector->GetVectorImage().Resize(100, 100);
    vector->GetVectorImage().Fill(0xFF0000FFu);
    CImage32 image(10, 10);
    CImage8 unused;
    vector->CopyToImage(image, unused);
    EXPECT_EQ(image.GetPixel(9, 9), 0xFF0000FFu);

    // Folders and 64-bit layers draw no thumbnail.
    auto folder = MakeLayer(CMangaLayer::kFolder, 100, 100);
    folder->GetThumbnail32().Fill(0x01020304u);
    folder->UpdateThumbnails();
    EXPECT_EQ(folder->GetThumbnail32().GetPixel(0, 0), 0x01020304u);
}

} // namespace
