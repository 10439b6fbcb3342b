#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

// A 1 x 1 selection picture and 24 1 x 1 compositing pictures.
constexpr uint64_t kSmallPictures = 4 + 24 * 4;

void PaintTile(CImageTile32& plane, int col, int row)
{
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            plane.SetPixel(col * 128 + x, row * 128 + y, 0xFF000000u | uint32_t(x * 131 + y * 7));
}

TEST(LayerMemory, BytesOfPlanesLevelsAndPictures)
{
    CMangaLayer layer;
    layer.SetSize(256, 256);
    EXPECT_EQ(layer.MemorySize(), kSmallPictures);
    EXPECT_EQ(layer.MemoryKB(), 0u);
    PaintTile(layer.GetTile32(), 0, 0);
    EXPECT_EQ(layer.MemorySize(), kSmallPictures + 65536);
    // One level tile of pixels at each of the seven levels.
    layer.Update();
    EXPECT_EQ(layer.MemorySize(), kSmallPictures + 8 * 65536);
    EXPECT_EQ(layer.MemoryKB(), 64u + 7 * 64);

    // Other planes count as well, a 64-bit one included; the panel figure
    // counts only the kind's plane and levels.
    layer.GetTile8().SetPixel(0, 0, 1);
    layer.GetTile1().SetPixel(0, 0, 1);
    layer.GetTile64().SetPixel(0, 0, 1);
    EXPECT_EQ(layer.MemorySize(), kSmallPictures + 8 * 65536 + 16384 + 2048 + 131072);
    EXPECT_EQ(layer.MemoryKB(), 64u + 7 * 64);
    layer.SetType(CMangaLayer::k64bpp);
    EXPECT_EQ(layer.MemoryKB(), 128u);

    // Each sum is rounded down to whole kilobytes on its own.
    CMangaLayer bits;
    bits.SetSize(256, 256);
    bits.SetType(CMangaLayer::k1bpp);
    bits.GetTile1().SetPixel(0, 0, 1);
    EXPECT_EQ(bits.MemoryKB(), 2u);
    bits.Update();
    EXPECT_EQ(bits.MemoryKB(), 2u + bits.GetMipmap1().MemorySize() / 1024);

    // The overlay counts only while it has items.
    CMangaLayer over;
    over.SetSize(256, 256);
    over.GetOverlay().GetImage().SetPixel(0, 0, 1);
    EXPECT_EQ(over.MemorySize(), kSmallPictures);
    int index = 0;
    over.GetOverlay().GetItems().Add(index);
    EXPECT_EQ(over.MemorySize(), kSmallPictures + 65536);
    EXPECT_EQ(over.MemoryKB(), 64u);
}

TEST(LayerMemory, DocumentAddsLayersMasksAndWorkImages)
{
    CMangaEngine engine(nullptr, nullptr);
    engine.NewDocument(256, 256, CMangaLayer::k32bpp);
    const uint64_t base = engine.MemorySize();
    // The canvas-sized navigator pictures: a quarter size reduced picture.
    EXPECT_GE(base, uint64_t(64) * 64 * 4);
    PaintTile(engine.GetLayer(0)->GetTile32(), 1, 1);
    EXPECT_EQ(engine.MemorySize(), base + 65536);
    engine.GetSelects().Get(0)->GetImage().SetPixel(3, 3, 255);
    EXPECT_EQ(engine.MemorySize(), base + 65536 + 16384);
    engine.GetLayerBackup8().SetPixel(0, 0, 1);
    EXPECT_EQ(engine.MemorySize(), base + 65536 + 2 * 16384);
}

} // namespace
