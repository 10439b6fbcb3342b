#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "DocumentTestSupport.h"
#include "document/HalftoneJob.h"
#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"

using namespace reru;

namespace {

// An 8-bit layer in a document of the resolution.
struct HalftoneDoc {
    explicit HalftoneDoc(int dpi = 600, int w = 512, int h = 384)
    {
        engine.Reset(w, h);
        engine.SetDpi(dpi);
        layer = dt::AddLayer(engine, 1, -1, CMangaLayer::k8bpp);
    }
    CMangaEngine engine{nullptr, nullptr};
    CMangaLayer* layer = nullptr;
};

class ScopedMultiThread {
public:
    explicit ScopedMultiThread(bool on) : previous_(IsMultiThread()) { SetMultiThread(on); }
    ~ScopedMultiThread() { SetMultiThread(previous_); }

private:
    bool previous_;
};

TEST(LayerHalftone, CellAndPeriodFromResolutionAndRuling)
{
    struct Case {
        int dpi, type, line;
        int cell, period;
    };
    const Case cases[] = {
        {600, 1, 60, 7, 14},  // round(600 / 60 / sqrt 2) = 7, two cells per repeat
        {600, 2, 60, 10, 10}, // lines: round(600 / 60)
        {600, 3, 60, 10, 10},
        {300, 1, 60, 4, 8},   // 3.54 rounds up
        {350, 2, 100, 4, 4},  // 3.5 rounds half away from zero
        {72, 1, 60, 2, 4},    // never below 2
        {600, 1, 3, 85, 170}, // ruling raised to 5: 600 / 5 / sqrt 2 = 84.85
    };
    for (const Case& c : cases) {
        HalftoneDoc doc(c.dpi);
        doc.layer->SetHalftone(c.type, c.line, true);
        EXPECT_EQ(doc.layer->GetHalftone().CellWidth(), c.cell) << c.dpi << " " << c.type << " " << c.line;
        EXPECT_EQ(doc.layer->GetHalftonePeriod(), c.period) << c.dpi << " " << c.type << " " << c.line;
    }
}

TEST(LayerHalftone, SettingsAreStoredOnlyForEightBitLayers)
{
    HalftoneDoc doc;
    doc.layer->SetHalftone(1, 3, false);
    EXPECT_EQ(doc.layer->GetHalftoneType(), 1);
    EXPECT_EQ(doc.layer->GetHalftoneLine(), 5);
    doc.layer->SetHalftone(0, 85, false);
    EXPECT_EQ(doc.layer->GetHalftoneType(), 0);
    EXPECT_EQ(doc.layer->GetHalftoneLine(), 85);
    EXPECT_EQ(doc.layer->GetHalftonePeriod(), 0);
    // An unknown type from a damaged file draws no screen.
    doc.layer->SetHalftone(9, 60, false);
    EXPECT_EQ(doc.layer->GetHalftoneType(), 0);

    CMangaLayer colour;
    colour.SetHalftone(2, 30, true);
    EXPECT_EQ(colour.GetHalftoneType(), 0);
    EXPECT_EQ(colour.GetHalftoneLine(), 60);
}

TEST(LayerHalftone, PhaseKeepsTheScreenFixedToTheCanvas)
{
    struct Case {
        int offset, period, phase;
    };
    const Case cases[] = {{-128, 14, 12}, {0, 14, 0}, {200, 14, 0}, {-14, 14, 0}, {-1, 14, 13}, {-25, 10, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(HalftonePhase(c.offset, c.period), c.phase) << c.offset << " " << c.period;

    // A layer at (-128, 0) tests the screen 12 pixels on.
    HalftoneDoc doc;
    doc.layer->SetHalftone(1, 60, true);
    doc.layer->SetOffset(-128, 0);
    doc.layer->GetTile8().FillTile(0, 0, 90);
    doc.layer->UpdateHalftone();
    const CHalftoneData& screen = doc.layer->GetHalftone();
    int mismatches = 0, dots = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool dot = doc.layer->GetTile1().GetPixel(x, y) != 0;
            dots += dot;
            mismatches += dot != screen.IsDot(x + 12, y, 90);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(dots, 0);
}

// Every bit is the screen's test at the pixel's canvas position, whether the
// row holds greys or runs of no ink and full ink.
TEST(LayerHalftone, TileBitsAreTheScreensTest)
{
    HalftoneDoc doc;
    doc.layer->SetHalftone(1, 85, true);
    doc.layer->SetOffset(-300, -7);
    CImageTile8& grey = doc.layer->GetTile8();
    for (int y = 128; y < 256; ++y)
        for (int x = 256; x < 384; ++x) {
            const int band = (x / 8 + y / 3) % 4;
            grey.SetPixel(x, y, band == 0 ? 0 : band == 1 ? 255 : uint8_t(x * 3 + y));
        }
    doc.layer->UpdateHalftone();
    const CHalftoneData& screen = doc.layer->GetHalftone();
    const int period = doc.layer->GetHalftonePeriod();
    const int px = HalftonePhase(-300, period), py = HalftonePhase(-7, period);
    int mismatches = 0;
    for (int y = 128; y < 256; ++y)
        for (int x = 256; x < 384; ++x)
            mismatches += (doc.layer->GetTile1().GetPixel(x, y) != 0) != screen.IsDot(x + px, y + py, grey.GetPixel(x, y));
    EXPECT_EQ(mismatches, 0);
}

TEST(LayerHalftone, ScreenFollowsTheGreyTiles)
{
    HalftoneDoc doc;
    CMangaLayer& layer = *doc.layer;
    layer.SetHalftone(2, 60, true);
    // All zero: no screen at all.
    layer.UpdateHalftone();
    EXPECT_FALSE(layer.GetTile1().HasContent());
    // A tile of full ink becomes a fully set tile, a tile of one painted
    // pixel gets a tile of its own, and nothing else appears.
    layer.GetTile8().FillTile(1, 1, 255);
    layer.GetTile8().SetPixel(300, 10, 255);
    layer.UpdateHalftone();
    uint8_t fill = 0;
    const CImage1* full = layer.GetTile1().GetTileOrFill(1, 1, fill);
    ASSERT_NE(full, nullptr);
    uint8_t value = 0;
    EXPECT_TRUE(full->IsUniform(value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(layer.GetTile1().GetPixel(300, 10), 1);
    EXPECT_EQ(layer.GetTile1().GetPixel(301, 10), 0);
    EXPECT_FALSE(layer.GetTile1().IsTileExist(0, 0));
    EXPECT_FALSE(layer.GetTile1().IsTileExist(3, 2));
    // The screen's reduced levels follow.
    EXPECT_EQ(layer.GetMipmap1().Level(1)->GetPixel(100, 100), 255);
    // Clearing the grey tile clears its screen on the next refresh.
    layer.GetTile8().DeleteTile(1, 1);
    layer.UpdateHalftoneRect(130, 130, 4, 4);
    EXPECT_FALSE(layer.GetTile1().IsTileExist(1, 1));
    EXPECT_EQ(layer.GetMipmap1().Level(1)->GetPixel(100, 100), 0);
}

TEST(LayerHalftone, RectangleRendersOnlyTheTilesItTouches)
{
    HalftoneDoc doc;
    CMangaLayer& layer = *doc.layer;
    layer.SetHalftone(1, 60, true);
    layer.GetTile8().Fill(255);
    layer.UpdateHalftoneRect(130, 5, 10, 10);
    for (int r = 0; r < layer.GetTile1().TileCountY(); ++r)
        for (int c = 0; c < layer.GetTile1().TileCountX(); ++c)
            EXPECT_EQ(layer.GetTile1().HasTileImage(c, r), c == 1 && r == 0) << c << "," << r;
    // Off the plane, or with no type, nothing is rendered.
    layer.UpdateHalftoneRect(5000, 0, 10, 10);
    layer.SetHalftone(0, 60, false);
    layer.UpdateHalftoneRect(0, 0, 512, 384);
    EXPECT_FALSE(layer.GetTile1().HasTileImage(0, 0));
    layer.UpdateHalftone();
    EXPECT_FALSE(layer.GetTile1().HasContent());
}

// Tile jobs on the worker threads write the same bits as one after another.
TEST(LayerHalftone, ThreadedTilesEqualASerialRun)
{
    for (int type : {1, 2, 3}) {
        HalftoneDoc doc(600, 700, 520);
        CMangaLayer& layer = *doc.layer;
        layer.SetHalftone(type, 45, true);
        layer.SetOffset(-256, -100);
        std::mt19937 rng(11);
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 700; ++x)
                layer.GetTile8().SetPixel(x, y, uint8_t((x + y + rng() % 40) & 255));
        layer.GetTile8().FillTile(2, 2, 140);
        CImageTile1 threaded;
        {
            ScopedMultiThread on(true);
            layer.UpdateHalftone();
            ASSERT_TRUE(threaded.Copy(layer.GetTile1()));
        }
        ScopedMultiThread off(false);
        layer.UpdateHalftone();
        int differences = 0;
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 700; ++x)
                differences += threaded.GetPixel(x, y) != layer.GetTile1().GetPixel(x, y);
        EXPECT_EQ(differences, 0) << type;
    }
}

TEST(LayerHalftone, ResolutionChangeRebuildsTheScreens)
{
    HalftoneDoc doc;
    doc.layer->SetHalftone(1, 60, true);
    ASSERT_EQ(doc.layer->GetHalftone().CellWidth(), 7);
    doc.layer->GetTile8().FillTile(0, 0, 100);
    doc.engine.SetDpi(300);
    doc.engine.UpdateAfterDpi();
    EXPECT_EQ(doc.layer->GetHalftone().CellWidth(), 4);
    EXPECT_TRUE(doc.layer->GetTile1().HasTileImage(0, 0));
    EXPECT_TRUE(doc.engine.UsesHalftone());
}

} // namespace
