// The texture fill's frame: the area it records and hands to the pattern
// workers, the layer offset in the placement record, and the refusals. A
// test worker paints the area (inside the mask, read at canvas positions)
// so that undo and the offset are visible in pixels.

#include <gtest/gtest.h>

#include <vector>

#include "EditTestSupport.h"
#include "edit/TextureFill.h"
#include "filters/engine/FilterTextureInfo.h"

using namespace reru;

namespace {

// Records each call in order. The 32-bit worker also paints, while the 8-bit and 1-bit ones leave
// the pixels alone, so tests that read pixels pass a 32-bit pattern and a 32-bit layer.
class PaintingWorkers : public ITextureFillWorkers {
public:
    struct Call {
        int depth;
        int target; // the depth of the destination handed over, 0 for none or several
        NRECT rect;
        bool masked;
        double width, height;
        int offsetX, offsetY;
    };
    // Each comparison counts as 0 or 1, so the sum is the number of destinations given. Anything
    // but exactly one returns 0, which keeps a call with two planes from passing as a correct one.
    static int Target(const void* d32, const void* d8, const void* d1)
    {
        if ((d32 != nullptr) + (d8 != nullptr) + (d1 != nullptr) != 1)
            return 0;
        return d32 ? 32 : (d8 ? 8 : 1);
    }
    void FillTextureTiles32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                            const CImageTile32&, const NRECT& rect, double width, double height, const CDither&,
                            const TFilterTextureInfo& info) override
    {
        // The call is stored before the destination is checked, so a call without a 32-bit plane
        // is still counted.
        calls.push_back({32, Target(dst32, dst8, dst1), rect, mask != nullptr, width, height, info.maskOffsetX, info.maskOffsetY});
        if (!dst32)
            return;
        // The rectangle is in layer coordinates and the mask is in canvas coordinates. Adding the
        // offset from the placement record turns one into the other: with an offset of 50, layer
        // column -50 reads mask column 0. A null mask paints the full rectangle.
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                if (!mask || mask->GetPixel(x + info.maskOffsetX, y + info.maskOffsetY))
                    dst32->SetPixel(x, y, 0xFF00FF00);
    }
    void FillTextureTiles8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                           const CImageTile8&, const NRECT& rect, double width, double height, const CDither&,
                           const TFilterTextureInfo& info) override
    {
        calls.push_back({8, Target(dst32, dst8, dst1), rect, mask != nullptr, width, height, info.maskOffsetX,
                         info.maskOffsetY});
    }
    void FillTextureTiles1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const CImageTile8* mask,
                           const CImageTile1&, const NRECT& rect, double width, double height, const CDither&,
                           const TFilterTextureInfo& info) override
    {
        calls.push_back({1, Target(dst32, dst8, dst1), rect, mask != nullptr, width, height, info.maskOffsetX,
                         info.maskOffsetY});
    }
    std::vector<Call> calls;
};

// The patterns have three different sizes, so the width in a recorded call shows which pattern it
// came from.
struct TextureFixture : et::EditFixture {
    TextureFixture() : et::EditFixture(300, 200)
    {
        // The workers are installed for the whole program, not for this fixture. The previous ones
        // are kept and put back in the destructor, since the pointer would otherwise outlive the
        // fixture that owns the object.
        previous = InstallTextureFillWorkers(&workers);
        pattern32.Resize(16, 8);
        pattern8.Resize(5, 7);
        pattern1.Resize(3, 3);
    }
    ~TextureFixture() { InstallTextureFillWorkers(previous); }
    PaintingWorkers workers;
    ITextureFillWorkers* previous = nullptr;
    CImageTile32 pattern32;
    CImageTile8 pattern8;
    CImageTile1 pattern1;
    TFilterTextureInfo info;
};

} // namespace

TEST(TextureFill, WithoutSelectionTheCanvasIsRecordedInLayerCoordinates)
{
    TextureFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    layer->SetOffset(50, 20);
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info);
    ASSERT_EQ(f.workers.calls.size(), 1u);
    const PaintingWorkers::Call& c = f.workers.calls[0];
    // The canvas starts at (0, 0), which is (-50, -20) for a layer moved by (50, 20). The size
    // stays that of the canvas, 300 x 200.
    EXPECT_EQ(c.rect, NRECT(-50, -20, 300, 200));
    EXPECT_FALSE(c.masked);
    EXPECT_EQ(c.width, 16.0);
    EXPECT_EQ(c.height, 8.0);
    // The test left the offsets of its own record untouched, so the values seen here were filled
    // in from the layer by the command.
    EXPECT_EQ(c.offsetX, 50);
    EXPECT_EQ(c.offsetY, 20);
    EXPECT_EQ(f.LastLabel(), "Fill (Texture)");
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0xFF00FF00u);
    f.Undo();
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0u);
}

TEST(TextureFill, ASelectionLimitsTheAreaToItsTilesAndIsPassedOn)
{
    TextureFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // Columns 140 to 159 and rows 10 to 29 lie in a single tile, the one from (128, 0), so the
    // area handed over is that tile.
    f.Selection().FillRect(140, 10, 20, 20, 255);
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info);
    ASSERT_EQ(f.workers.calls.size(), 1u);
    EXPECT_EQ(f.workers.calls[0].rect, NRECT(128, 0, 128, 128));
    EXPECT_TRUE(f.workers.calls[0].masked);
    EXPECT_EQ(layer->GetTile32().GetPixel(150, 20), 0xFF00FF00u);
    // Column 135 is inside the tile but not selected. The area alone is too coarse, and the mask
    // has to keep this pixel empty.
    EXPECT_EQ(layer->GetTile32().GetPixel(135, 20), 0u);
}

TEST(TextureFill, EachPatternGoesToItsWorkerInDepthOrder)
{
    // The plane handed over depends on the layer, not on the pattern: three patterns of different
    // depths all go to the 8-bit plane.
    TextureFixture f;
    f.AddLayer(CMangaLayer::k8bpp);
    FillTexture(&f.input, &f.pattern32, &f.pattern8, &f.pattern1, f.info);
    ASSERT_EQ(f.workers.calls.size(), 3u);
    EXPECT_EQ(f.workers.calls[0].depth, 32);
    EXPECT_EQ(f.workers.calls[1].depth, 8);
    EXPECT_EQ(f.workers.calls[1].width, 5.0);
    EXPECT_EQ(f.workers.calls[2].depth, 1);
    // Every pattern goes into the 8-bit plane of the 8-bit layer.
    for (const PaintingWorkers::Call& c : f.workers.calls)
        EXPECT_EQ(c.target, 8);

    f.AddLayer(CMangaLayer::k1bpp);
    f.workers.calls.clear();
    // With no pattern given there is no worker to call, but the command still runs through to its
    // undo record.
    FillTexture(&f.input, nullptr, nullptr, nullptr, f.info);
    EXPECT_TRUE(f.workers.calls.empty());
    EXPECT_EQ(f.LastLabel(), "Fill (Texture)");  // recorded all the same
}

TEST(TextureFill, HiddenLockedAndPixelLessLayersAreLeftAlone)
{
    TextureFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // Each refusal is tried with a valid pattern, so the layer is the only reason to stop. An
    // empty call list and a missing undo step together show that the command ended before
    // recording.
    layer->SetVisible(false);
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info);
    layer->SetVisible(true);
    layer->SetLocked(true);
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info);
    f.AddLayer(CMangaLayer::kVector);
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info);
    EXPECT_TRUE(f.workers.calls.empty());
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
}

// A caller that fills under its own name (the pattern filter) gets exactly one step, named by it,
// and Undo takes the whole fill back.
TEST(TextureFill, ACallersNameLabelsTheOneRecord)
{
    TextureFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // The optional last argument replaces the default label and does not add a second record.
    FillTexture(&f.input, &f.pattern32, nullptr, nullptr, f.info, "Filter (Japanese Pattern)");
    EXPECT_EQ(f.LastLabel(), "Filter (Japanese Pattern)");
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0xFF00FF00u);
    EXPECT_GE(f.Undo(), 0);
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0u);
    // One undo has emptied the list, which proves that the fill made a single step.
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
}
