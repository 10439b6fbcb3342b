#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "document/Mipmap1Rect.h"
#include "image/MipmapTile.h"

using namespace reru;

namespace {

std::unique_ptr<CMangaLayer> MakeLayer(int kind, int w, int h)
{
    auto layer = std::make_unique<CMangaLayer>();
    layer->SetSize(w, h);
    layer->SetType(kind);
    return layer;
}

// Every pixel of two tiled images of the same size agrees.
template <class TTile>
::testing::AssertionResult SamePixels(const TTile& a, const TTile& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << uint64_t(a.GetPixel(x, y)) << " vs "
                       << uint64_t(b.GetPixel(x, y));
    return ::testing::AssertionSuccess();
}

TEST(LayerMipmap, OneBitBlocksGiveCoverageInLevelOne)
{
    struct Case {
        int bits;
        int level1;
    };
    const Case cases[] = {{0, 0}, {1, 64}, {2, 128}, {3, 192}, {4, 255}};
    for (const Case& c : cases) {
        auto layer = MakeLayer(CMangaLayer::k1bpp, 256, 256);
        const int xs[] = {10, 11, 10, 11}, ys[] = {20, 20, 21, 21};
        for (int i = 0; i < c.bits; ++i)
            layer->GetTile1().SetPixel(xs[i], ys[i], 1);
        layer->Update();
        EXPECT_EQ(layer->GetMipmap1().Level(1)->GetPixel(5, 10), c.level1) << c.bits;
        // Deeper levels are the mean of four: the block's three neighbours are empty.
        EXPECT_EQ(layer->GetMipmap1().Level(2)->GetPixel(2, 5), c.level1 / 4) << c.bits;

        // The stroke refresh gives the same.
        auto again = MakeLayer(CMangaLayer::k1bpp, 256, 256);
        for (int i = 0; i < c.bits; ++i)
            again->GetTile1().SetPixel(xs[i], ys[i], 1);
        again->UpdateMipmapsRect(10, 20, 2, 2);
        EXPECT_EQ(again->GetMipmap1().Level(1)->GetPixel(5, 10), c.level1) << c.bits;
    }
}

// The rectangle refresh of a 1-bit plane's levels gives what a rebuild of
// every level gives, whichever way it goes (pixel pairs for small areas,
// whole tiles for large ones, flat tiles filled).
TEST(LayerMipmap, OneBitRectangleRefreshMatchesAWholeRebuild)
{
    struct Change {
        const char* what;
        int x, y, w, h;
        int flatCol, flatRow, flatValue; // a tile made flat too (-1 none)
    };
    const Change changes[] = {
        {"small area off the grid", 301, 77, 30, 20, -1, 0, 0},
        {"one pixel", 513, 129, 1, 1, -1, 0, 0},
        {"large area over four tiles", 100, 100, 300, 200, -1, 0, 0},
        {"area at the right and bottom edges", 900, 700, 124, 68, -1, 0, 0},
        {"flat set tile", 256, 384, 128, 128, 2, 3, 1},
        {"flat clear tile", 640, 0, 128, 128, 5, 0, 0},
        {"area reaching off the plane", -50, -40, 200, 150, -1, 0, 0},
    };
    auto layer = MakeLayer(CMangaLayer::k1bpp, 1024, 768);
    std::mt19937 rng(3);
    CImageTile1& plane = layer->GetTile1();
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (rng() % 3 == 0)
                plane.SetPixel(x, y, 1);
    layer->Update();
    for (const Change& c : changes) {
        if (c.flatCol >= 0)
            plane.FillTile(c.flatCol, c.flatRow, uint8_t(c.flatValue));
        else
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x)
                    plane.SetPixel(x, y, (rng() & 1) ? 1 : 0);
        ASSERT_TRUE(UpdateMipmap1Rect(layer->GetMipmap1(), c.x, c.y, c.w, c.h));

        CImageTile1 copy;
        ASSERT_TRUE(copy.Copy(plane));
        CMangaMipmap1 reference;
        reference.Attach(&copy);
        ASSERT_TRUE(reference.UpdateAll());
        for (int k = 1; k <= 7; ++k)
            EXPECT_TRUE(SamePixels(*layer->GetMipmap1().Level(k), *reference.Level(k))) << c.what << ", level " << k;
    }
    EXPECT_FALSE(UpdateMipmap1Rect(layer->GetMipmap1(), 2000, 0, 10, 10));
}

// A refresh of a small rectangle covers the whole 128-pixel tiles around it:
// a change elsewhere in the tile shows, one in the next tile does not.
TEST(LayerRefresh, RectangleRefreshCoversTheTilesAroundIt)
{
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        auto layer = MakeLayer(kind, 512, 512);
        layer->Update();
        auto paint = [&](int x, int y) {
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    layer->GetTile32().SetPixel(x + i, y + j, 0xFF204060u);
                    layer->GetTile8().SetPixel(x + i, y + j, 255);
                    layer->GetTile1().SetPixel(x + i, y + j, 1);
                }
        };
        paint(250, 120); // inside tile (1, 0), outside the rectangle
        paint(300, 10);  // tile (2, 0)
        layer->UpdateRect(130, 5, 10, 10);
        const CImageTile32* l32 = layer->GetMipmap32().Level(1);
        const CImageTile8* l8 = kind == CMangaLayer::k8bpp ? layer->GetMipmap8().Level(1) : layer->GetMipmap1().Level(1);
        if (kind == CMangaLayer::k32bpp) {
            EXPECT_EQ(l32->GetPixel(125, 60), 0xFF204060u);
            EXPECT_EQ(l32->GetPixel(150, 5), 0u);
        } else {
            EXPECT_EQ(l8->GetPixel(125, 60), 255) << kind;
            EXPECT_EQ(l8->GetPixel(150, 5), 0) << kind;
        }
    }
}

TEST(LayerRefresh, TextLayerLevelsFollowOnlyTheWholeRefresh)
{
    auto layer = MakeLayer(CMangaLayer::kText, 256, 256);
    layer->GetTile32().SetPixel(10, 10, 0xFF000000u);
    layer->GetTile32().SetPixel(11, 10, 0xFF000000u);
    layer->GetTile32().SetPixel(10, 11, 0xFF000000u);
    layer->GetTile32().SetPixel(11, 11, 0xFF000000u);
    layer->UpdateRect(0, 0, 256, 256);
    EXPECT_EQ(layer->GetMipmap32().Level(1)->GetPixel(5, 5), 0u);
    layer->Update();
    EXPECT_EQ(layer->GetMipmap32().Level(1)->GetPixel(5, 5), 0xFF000000u);
}

// Level tiles whose pixels came out all one value give their memory back,
// over the whole layer or only over the refreshed area.
TEST(LayerRefresh, FlatLevelTilesAreCompacted)
{
    auto layer = MakeLayer(CMangaLayer::k8bpp, 1024, 512);
    CImageTile8& plane = layer->GetTile8();
    plane.FillRect(0, 0, 1024, 512, 200);
    ASSERT_TRUE(plane.HasTileImage(0, 0));
    layer->Update();
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(layer->GetMipmap8().Level(k)->MemorySize(), 0u) << k;
        EXPECT_EQ(layer->GetMipmap8().Level(k)->GetPixel(0, 0), 200) << k;
    }
    // One pixel changed and refreshed, then put back: only the level tiles
    // under the refreshed area are compacted, those stay flat.
    plane.SetPixel(600, 300, 10);
    layer->UpdateRect(600, 300, 1, 1);
    EXPECT_TRUE(layer->GetMipmap8().Level(1)->HasTileImage(2, 1));
    plane.SetPixel(600, 300, 200);
    layer->UpdateRect(600, 300, 1, 1);
    EXPECT_FALSE(layer->GetMipmap8().Level(1)->HasTileImage(2, 1));
    EXPECT_EQ(layer->GetMipmap8().Level(1)->GetPixel(300, 150), 200);
    // The stroke refresh leaves the tiles as they are.
    plane.SetPixel(600, 300, 10);
    layer->UpdateMipmapsRect(600, 300, 1, 1);
    plane.SetPixel(600, 300, 200);
    layer->UpdateMipmapsRect(600, 300, 1, 1);
    EXPECT_TRUE(layer->GetMipmap8().Level(1)->HasTileImage(2, 1));
}

TEST(LayerRefresh, ClearDerivedEmptiesLevelsThumbnailsAndScreen)
{
    auto layer = MakeLayer(CMangaLayer::k8bpp, 256, 256);
    layer->SetHalftone(1, 60, true);
    layer->GetTile8().FillTile(0, 0, 255);
    layer->ResizeThumbnails();
    layer->Update();
    ASSERT_EQ(layer->GetMipmap8().Level(1)->GetPixel(0, 0), 255);
    ASSERT_NE(layer->GetThumbnail8().GetPixel(0, 0), 0);
    ASSERT_TRUE(layer->GetTile1().HasContent());
    layer->GetTile8().Clear();
    layer->ClearDerived();
    EXPECT_EQ(layer->GetMipmap8().Level(1)->GetPixel(0, 0), 0);
    EXPECT_EQ(layer->GetThumbnail8().GetPixel(0, 0), 0);
    EXPECT_EQ(layer->GetThumbnail32().GetPixel(0, 0), 0u);
    EXPECT_FALSE(layer->GetTile1().HasContent());
}

// After a geometry operation the kind's levels take the plane's new size and
// content, and an 8-bit layer's screen plane follows.
TEST(LayerRefresh, OnResizedSizesAndRefreshesTheKindsPlanes)
{
    auto layer = MakeLayer(CMangaLayer::k8bpp, 256, 256);
    layer->SetHalftone(2, 60, true);
    layer->GetTile8().Resize(600, 300);
    layer->GetTile8().FillTile(4, 2, 255);
    layer->OnResized(600, 300);
    EXPECT_EQ(layer->GetMipmap8().Level(1)->Width(), 300);
    EXPECT_EQ(layer->GetMipmap8().Level(1)->GetPixel(290, 140), 255);
    EXPECT_EQ(layer->GetTile1().Width(), 600);
    EXPECT_EQ(layer->GetTile1().GetPixel(599, 299), 1);
    EXPECT_EQ(layer->GetEdgeMask().Width(), 600);

    auto folder = MakeLayer(CMangaLayer::kFolder, 10, 10);
    folder->OnResized(50, 40);
    EXPECT_EQ(folder->Width(), 50);
    EXPECT_EQ(folder->Height(), 40);
}

TEST(LayerHistogram, CountsComeFromTheFirstLevelThatFits)
{
    struct Case {
        int w, h;
        uint32_t pixels;
    };
    // 2000 x 1000 halved does not fit 768 x 768, level 1 (1000 x 500) halved
    // does; 1500 x 1500 halved fits at once.
    const Case cases[] = {{2000, 1000, 1000u * 500}, {1500, 1500, 1500u * 1500}, {300, 200, 300u * 200}};
    for (const Case& c : cases) {
        auto layer = MakeLayer(CMangaLayer::k32bpp, c.w, c.h);
        layer->GetTile32().Fill(0xFF102030u);
        layer->Update();
        layer->SetModified();
        layer->UpdateHistogram();
        EXPECT_FALSE(layer->IsHistogramStale());
        EXPECT_EQ(layer->GetHistogram(0)[0x10], c.pixels) << c.w;
        EXPECT_EQ(layer->GetHistogram(1)[0x20], c.pixels) << c.w;
        EXPECT_EQ(layer->GetHistogram(2)[0x30], c.pixels) << c.w;
        EXPECT_EQ(layer->GetHistogramAll()[0x10] + layer->GetHistogramAll()[0x20] + layer->GetHistogramAll()[0x30],
                  3 * c.pixels)
            << c.w;
    }
}

TEST(LayerHistogram, TransparentColourPixelsDoNotCountButEightBitZerosDo)
{
    auto colour = MakeLayer(CMangaLayer::k32bpp, 100, 100);
    colour->GetTile32().SetPixel(1, 1, 0x00FF0000u);
    colour->GetTile32().SetPixel(2, 1, 0x01FF0000u);
    colour->UpdateHistogram();
    EXPECT_EQ(colour->GetHistogram(0)[255], 1u);
    EXPECT_EQ(colour->GetHistogram(0)[0], 0u);

    auto grey = MakeLayer(CMangaLayer::k8bpp, 100, 100);
    grey->GetTile8().SetPixel(5, 5, 77);
    grey->UpdateHistogram();
    EXPECT_EQ(grey->GetHistogramAll()[77], 1u);
    EXPECT_EQ(grey->GetHistogramAll()[0], 9999u);
    EXPECT_EQ(grey->GetHistogram(0)[77], 0u);

    // Other kinds keep zero histograms, also after painting.
    auto bits = MakeLayer(CMangaLayer::k1bpp, 100, 100);
    bits->GetTile1().Fill(1);
    bits->UpdateHistogram();
    for (uint32_t n : bits->GetHistogramAll())
        EXPECT_EQ(n, 0u);
}

TEST(LayerEdge, WithoutAnEffectThePlanesStayEmptyAndThePixelsAreShown)
{
    auto layer = MakeLayer(CMangaLayer::k32bpp, 300, 300);
    layer->GetTile32().FillRect(50, 50, 100, 100, 0xFF0000FFu);
    layer->Update();
    layer->UpdateRect(0, 0, 300, 300);
    layer->UpdateMipmapsRect(40, 40, 20, 20);
    EXPECT_FALSE(layer->GetEdgeMask().HasContent());
    EXPECT_FALSE(layer->GetEffectTiles().HasContent());
    EXPECT_FALSE(layer->GetEffectMipmap().Level(1)->HasContent());
    EXPECT_EQ(layer->GetDisplayLevel(0), &layer->GetTile32());
    EXPECT_EQ(layer->GetDisplayLevel(7), layer->GetMipmap32().Level(7));
    EXPECT_EQ(layer->GetDisplayLevel(8), nullptr);
    EXPECT_EQ(layer->GetDisplayLevel(-1), nullptr);

    // Switching the effect on draws from the effect planes, switching it off
    // again empties them.
    layer->SetEffect(1);
    layer->Update();
    EXPECT_EQ(layer->GetDisplayLevel(0), &layer->GetEffectTiles());
    EXPECT_EQ(layer->GetEffectTiles().GetPixel(100, 100), 0xFF0000FFu);
    EXPECT_TRUE(layer->GetEffectMipmap().Level(1)->HasContent());
    layer->SetEffect(0);
    layer->Update();
    EXPECT_FALSE(layer->GetEffectTiles().HasContent());
    EXPECT_EQ(layer->GetDisplayLevel(0), &layer->GetTile32());
}

// A stroke refreshes the effect rectangle by rectangle; the result is the
// one a whole refresh gives.
TEST(LayerEdge, RectangleRefreshesAddUpToTheWholeRefresh)
{
    for (int effect : {1, 2})
        for (int width : {1, 3, 10}) {
            auto stroke = MakeLayer(CMangaLayer::k32bpp, 400, 300);
            auto whole = MakeLayer(CMangaLayer::k32bpp, 400, 300);
            for (CMangaLayer* l : {stroke.get(), whole.get()}) {
                l->SetEffect(effect);
                l->SetEdgeWidth(width);
                l->SetEdgeAlpha(180);
            }
            stroke->Update();
            // Three dabs, each refreshed with its own rectangle as a stroke does.
            const NRECT dabs[] = {{60, 40, 70, 50}, {120, 70, 70, 50}, {250, 200, 100, 90}};
            for (const NRECT& d : dabs) {
                for (CMangaLayer* l : {stroke.get(), whole.get()})
                    l->GetTile32().FillRect(d.x, d.y, d.width, d.height, 0xC0308040u);
                NRECT r = d;
                r.Inflate(width + 2, width + 2);
                stroke->UpdateMipmapsRect(r.x, r.y, r.width, r.height);
            }
            whole->Update();
            EXPECT_TRUE(SamePixels(stroke->GetEdgeMask(), whole->GetEdgeMask())) << effect << " " << width;
            EXPECT_TRUE(SamePixels(stroke->GetEffectTiles(), whole->GetEffectTiles())) << effect << " " << width;
            EXPECT_TRUE(SamePixels(*stroke->GetEffectMipmap().Level(2), *whole->GetEffectMipmap().Level(2)))
                << effect << " " << width;
        }
}

// An opaque square's rim: the edge of the alpha, widened by the edge width
// less one, darkens a copy of the pixels; the pixels themselves and the
// square's inside stay as they were.
TEST(LayerEdge, TheAlphaEdgeDarkensACopyOfThePixels)
{
    struct Case {
        int effect, width, strength;
        int mask52;   // the mask two pixels inside the rim
        bool changed; // the rim pixel differs from the pixel
    };
    const Case cases[] = {{1, 1, 255, 0, true}, {2, 1, 255, 0, true}, {1, 3, 255, 127, true}, {1, 1, 0, 0, false}};
    uint32_t rim[2] = {0, 0};
    for (const Case& c : cases) {
        auto layer = MakeLayer(CMangaLayer::k32bpp, 200, 200);
        layer->GetTile32().FillRect(50, 50, 100, 100, 0xFFC08040u);
        layer->SetEffect(c.effect);
        layer->SetEdgeWidth(c.width);
        layer->SetEdgeAlpha(c.strength);
        layer->Update();
        const CImageTile8& mask = layer->GetEdgeMask();
        EXPECT_EQ(mask.GetPixel(50, 100), 255) << c.effect << " " << c.width;
        EXPECT_EQ(mask.GetPixel(100, 100), 0);
        EXPECT_EQ(mask.GetPixel(52, 100), c.mask52) << c.width;
        EXPECT_EQ(mask.GetPixel(53, 100), 0) << c.width;
        const uint32_t edge = layer->GetEffectTiles().GetPixel(50, 100);
        EXPECT_EQ(edge != 0xFFC08040u, c.changed) << c.effect << " " << c.strength;
        EXPECT_EQ(edge >> 24, 0xFFu);
        EXPECT_EQ(layer->GetEffectTiles().GetPixel(100, 100), 0xFFC08040u);
        EXPECT_EQ(layer->GetTile32().GetPixel(50, 100), 0xFFC08040u);
        if (c.width == 1 && c.strength == 255)
            rim[c.effect - 1] = edge;
    }
    // The second effect darkens more: a third of the edge instead of a tenth.
    EXPECT_LT(rim[1] & 0xFF0000u, rim[0] & 0xFF0000u);
}

} // namespace
