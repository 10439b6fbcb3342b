/*
 * Paints known pixels into small documents and checks what the engine reports at a point: the
 * composed colour, the layers hit, a sampled thumbnail and the navigator's reduced images. A test
 * builds its own document, adds layers from the bottom up and writes straight into their tile
 * planes before asking. No compose or update call comes between painting and asking, so the
 * answers must follow from the planes and layer settings as they stand. Layer indices in expected
 * lists are the order of adding, counted from 0.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

// An engine with a canvas of the given size. Reset comes before any layer is added, and the member
// engine is already built when the constructor body runs. Copying a document is not needed: the
// tests hold layer pointers that belong to its engine.
struct Doc {
    explicit Doc(int w = 300, int h = 200, bool transparent = true)
    {
        engine.Reset(w, h);
        engine.SetCheckerBG(transparent);
    }
    CMangaLayer* Add(int kind, int parent = -1)
    {
        return dt::AddLayer(engine, engine.GetNextId(), parent, kind);
    }
    CMangaEngine engine{nullptr, nullptr};
};

// Takes one byte out of a 0xAARRGGBB colour as an int: shift 16 is red, 8 green, 0 blue. The int
// keeps EXPECT_NEAR from working on unsigned differences.
int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

TEST(PickColor, OutsideTheCanvasGivesTheBackgroundAsItIs)
{
    Doc transparent;
    EXPECT_EQ(transparent.engine.PickColor(-1, 0), 0u);
    // The canvas is 300 wide, so x 300 is the first column outside; 299 would be the last inside.
    EXPECT_EQ(transparent.engine.PickColor(300, 5), 0u);
    Doc coloured(300, 200, false);
    coloured.engine.BgColor() = 0x80FF0000;
    EXPECT_EQ(coloured.engine.PickColor(5, 200), 0x80FF0000u);
    // Inside, the background is flattened over white.
    EXPECT_EQ(Channel(coloured.engine.PickColor(5, 5), 16), 255);
    // The half alpha of the background is gone inside the canvas, while the pick outside kept
    // 0x80.
    EXPECT_EQ(coloured.engine.PickColor(5, 5) >> 24, 255u);
}

TEST(PickColor, LayersBlendInTheirModesOverWhite)
{
    struct Case {
        const char* what;
        int kind, mode, opacity;
        uint32_t colour;   // layer colour (1- and 8-bit)
        uint32_t pixel;    // 32-bit pixel, 8-bit value or bit
        int r, g, b, tolerance;
    };
    // Half alpha is 128 of 255, so white keeps 127/255 of itself: red over white gives 255 in red
    // and 127 in green and blue. Value 255 at opacity 128 and value 128 at opacity 255 weigh the
    // same. A tolerance of 1 leaves room for rounding; rows with full or no cover must match
    // exactly.
    const Case cases[] = {
        {"red at half alpha over white", CMangaLayer::k32bpp, 1, 255, 0, 0x80FF0000, 255, 127, 127, 1},
        {"black value 255 at opacity 128", CMangaLayer::k8bpp, 1, 128, 0xFF000000, 255, 127, 127, 127, 1},
        {"half value at full opacity", CMangaLayer::k8bpp, 1, 255, 0xFF0000FF, 128, 127, 127, 255, 1},
        {"a set bit in blue", CMangaLayer::k1bpp, 1, 255, 0xFF0000FF, 1, 0, 0, 255, 0},
        {"opacity 0 adds nothing", CMangaLayer::k32bpp, 1, 0, 0, 0xFF000000, 255, 255, 255, 0},
        {"mode 0 adds nothing", CMangaLayer::k32bpp, 0, 255, 0, 0xFF000000, 255, 255, 255, 0},
    };
    for (const Case& c : cases) {
        // A new document per row, otherwise the layers of earlier rows would lie under the one
        // being tested.
        Doc doc;
        CMangaLayer* layer = doc.Add(c.kind);
        layer->SetMode(c.mode);
        layer->SetAlpha(uint8_t(c.opacity));
        layer->SetColor(c.colour);
        // The pixel must go into the plane of the layer's kind. Only the 1- and 8-bit rows depend
        // on the layer colour; a 32-bit pixel carries its own.
        if (c.kind == CMangaLayer::k32bpp)
            layer->GetTile32().SetPixel(10, 10, c.pixel);
        else if (c.kind == CMangaLayer::k8bpp)
            layer->GetTile8().SetPixel(10, 10, uint8_t(c.pixel));
        else
            layer->GetTile1().SetPixel(10, 10, uint8_t(c.pixel));
        const uint32_t got = doc.engine.PickColor(10, 10);
        EXPECT_EQ(got >> 24, 255u) << c.what;
        EXPECT_NEAR(Channel(got, 16), c.r, c.tolerance) << c.what;
        EXPECT_NEAR(Channel(got, 8), c.g, c.tolerance) << c.what;
        EXPECT_NEAR(Channel(got, 0), c.b, c.tolerance) << c.what;
    }
}

TEST(PickColor, MultiplyUsesTheColourBelowAndOffsetsAreHonoured)
{
    Doc doc;
    CMangaLayer* base = doc.Add(CMangaLayer::k32bpp);
    base->GetTile32().FillRect(0, 0, 300, 200, 0xFF808080);
    CMangaLayer* top = doc.Add(CMangaLayer::k32bpp);
    // 428 is the canvas width plus the 128 by which the plane is shifted left, so the plane still
    // reaches the right edge of the canvas.
    top->ResizePlanes(428, 200);
    top->SetOffset(-128, 0);
    top->SetMode(2);
    // With offset -128, canvas x 20 reads plane x 148. Ignoring the offset would find an empty
    // pixel there and return the plain grey.
    top->GetTile32().SetPixel(128 + 20, 5, 0xFF8080FF);
    const uint32_t got = doc.engine.PickColor(20, 5);
    // Multiplying 0x80 by 0x80 gives 128 x 128 / 255 = 64; blue is 0xFF x 0x80, which leaves the
    // 128 below.
    EXPECT_NEAR(Channel(got, 16), 64, 1);
    EXPECT_NEAR(Channel(got, 0), 128, 1);
    // One pixel further the top layer is empty, so multiply must not darken the base.
    EXPECT_EQ(doc.engine.PickColor(21, 5), 0xFF808080u);
}

TEST(PickColor, HiddenMaskAndOtherKindsAddNothing)
{
    Doc doc;
    CMangaLayer* folder = doc.Add(CMangaLayer::kFolder);
    // The child is visible itself throughout. Hiding the folder later must be enough to take it
    // out of the pick.
    CMangaLayer* inside = doc.Add(CMangaLayer::k32bpp, folder->GetId());
    inside->GetTile32().SetPixel(1, 1, 0xFF000000);
    CMangaLayer* mask = doc.Add(CMangaLayer::k8bpp);
    mask->SetMasking(true);
    mask->GetTile8().SetPixel(2, 2, 255);
    CMangaLayer* deep = doc.Add(CMangaLayer::k64bpp);
    deep->GetTile64().SetPixel(3, 3, ~uint64_t(0));
    EXPECT_EQ(doc.engine.PickColor(1, 1), 0xFF000000u);
    folder->SetVisible(false);
    EXPECT_EQ(doc.engine.PickColor(1, 1), 0xFFFFFFFFu);
    // The mask's full value and the fully set 64-bit pixel both leave the white paper as it is.
    EXPECT_EQ(doc.engine.PickColor(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(doc.engine.PickColor(3, 3), 0xFFFFFFFFu);
}

TEST(BlendByMode, UnknownModesLeaveTheColour)
{
    for (int mode : {0, 20, -1, 99}) {
        // The half alpha makes the check stricter: an unknown mode may neither blend nor make the
        // colour opaque.
        uint32_t colour = 0x80123456;
        CMangaEngine::BlendByMode(mode, colour, 0xFF000000, 255);
        EXPECT_EQ(colour, 0x80123456u) << mode;
    }
    // Mode 1 over a fully transparent colour must give the source exactly, with no darkening from
    // the empty black below.
    uint32_t colour = 0;
    CMangaEngine::BlendByMode(1, colour, 0xFF102030, 255);
    EXPECT_EQ(colour, 0xFF102030u);
    colour = 0xFF404040;
    CMangaEngine::BlendByMode(3, colour, 0xFF202020, 255); // add
    // 0x40 + 0x20 = 0x60 in each colour channel, with alpha staying at 255.
    EXPECT_EQ(colour, 0xFF606060u);
}

TEST(HitTestLayers, ListsInkedLayersTopFirst)
{
    Doc doc;
    CMangaLayer* bits = doc.Add(CMangaLayer::k1bpp);
    bits->GetTile1().SetPixel(10, 10, 1);
    CMangaLayer* empty = doc.Add(CMangaLayer::k32bpp);
    (void)empty;
    CMangaLayer* colour = doc.Add(CMangaLayer::k32bpp);
    // Alpha 1 is the faintest ink a 32-bit pixel can hold, and it still counts as a hit.
    colour->GetTile32().SetPixel(10, 10, 0x01000000);
    CMangaLayer* text = doc.Add(CMangaLayer::kText);
    text->GetTile32().Resize(20, 20);
    text->GetTile32().SetPixel(2, 3, 0xFF000000);
    // Text pixels are placed by the text offset: (2, 3) plus (8, 7) lands on the tested point (10,
    // 10).
    text->SetTextOffset(8, 7);
    CMangaLayer* vector = doc.Add(CMangaLayer::kVector);
    int index = 0;
    vector->GetVectors().Add(index)->SetRect(5, 5, 10, 10);
    // The 99 is a leftover that has to vanish, which shows that the call replaces the list and
    // does not append to it.
    std::vector<int> list{99};
    EXPECT_TRUE(doc.engine.HitTestLayers(10, 10, false, list));
    // Index 1 is missing because that layer has no ink. The vector layer counts by its object,
    // with nothing painted into a plane.
    EXPECT_EQ(list, (std::vector<int>{4, 3, 2, 0}));
    EXPECT_FALSE(doc.engine.HitTestLayers(300, 10, false, list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(doc.engine.HitTestLayers(100, 100, false, list));
}

TEST(HitTestLayers, SkipsDraftsHiddenTransparentAndMasks)
{
    Doc doc;
    // The four layers get indices 0 to 3 and have the same inked pixel, so only the one property
    // set by the callback can decide whether a layer is listed.
    auto add = [&](auto setup) {
        CMangaLayer* layer = doc.Add(CMangaLayer::k8bpp);
        layer->GetTile8().SetPixel(1, 1, 50);
        setup(*layer);
    };
    add([](CMangaLayer& l) { l.SetDraft(true); });
    add([](CMangaLayer& l) { l.SetVisible(false); });
    add([](CMangaLayer& l) { l.SetAlpha(0); });
    add([](CMangaLayer& l) { l.SetMasking(true); });
    std::vector<int> list;
    // The third argument leaves drafts out. With true nothing remains; with false only the draft
    // at index 0 comes back, and the hidden, transparent and mask layers stay out in both calls.
    EXPECT_FALSE(doc.engine.HitTestLayers(1, 1, true, list));
    EXPECT_TRUE(doc.engine.HitTestLayers(1, 1, false, list));
    EXPECT_EQ(list, std::vector<int>{0});
}

TEST(HitTestLayers, AClippedLayerNeedsInkInItsBase)
{
    Doc doc;
    CMangaLayer* base = doc.Add(CMangaLayer::k32bpp);
    base->GetTile32().SetPixel(50, 50, 0xFF000000);
    CMangaLayer* clipped = doc.Add(CMangaLayer::k32bpp);
    clipped->SetClipping(true);
    clipped->GetTile32().FillRect(0, 0, 100, 100, 0xFFFF0000);
    std::vector<int> list;
    EXPECT_TRUE(doc.engine.HitTestLayers(50, 50, false, list));
    EXPECT_EQ(list, (std::vector<int>{1, 0}));
    // The clipped layer does have ink at (20, 20), so the miss comes from the base alone.
    EXPECT_FALSE(doc.engine.HitTestLayers(20, 20, false, list)); // the base is empty there
    // Hiding the base takes the clipped layer out too, although both still have ink at (50, 50).
    base->SetVisible(false);
    EXPECT_FALSE(doc.engine.HitTestLayers(50, 50, false, list));
}

TEST(RenderSampledThumbnail, PicksOnePointPerPixel)
{
    Doc doc(200, 100);
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    // Fills the upper right quarter of the canvas. A 2 x 2 thumbnail gives one pixel to each 100 x
    // 50 quarter, so one sample per pixel yields pure black or white and no mixed grey.
    layer->GetTile32().FillRect(100, 0, 100, 50, 0xFF000000);
    CImage32 image;
    doc.engine.RenderSampledThumbnail(NRECT(0, 0, 200, 100), 2, 2, image);
    ASSERT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFFFFFFFu);
}

TEST(SetNavigatorSize, PicksTheSmallestScaleThatReachesTheWidth)
{
    struct Case {
        int canvasW, canvasH, naviW;
        double scale;
        int reducedW, reducedH;
    };
    // For 1000 and a navigator of 100, 1/8 gives 125 while 1/16 would give 62, too narrow. A
    // canvas of 50 is not enlarged. 3200/32 reaches 100 exactly, but a navigator of 101 needs
    // 1/16, where the height 100/16 is cut to 6.
    const Case cases[] = {
        {1000, 800, 100, 1.0 / 8, 125, 100},
        {50, 40, 100, 1.0, 50, 40},
        {3200, 3200, 100, 1.0 / 32, 100, 100},
        {3200, 100, 101, 1.0 / 16, 200, 6},
        {1000, 800, 1000, 1.0, 1000, 800},
    };
    for (const Case& c : cases) {
        Doc doc(c.canvasW, c.canvasH);
        CMangaLayer* vector = doc.Add(CMangaLayer::kVector);
        doc.engine.SetNavigatorSize(c.naviW, 80);
        // Scales are powers of two, which a double holds exactly, so plain equality works.
        EXPECT_EQ(doc.engine.GetReducedScale(), c.scale) << c.canvasW << " " << c.naviW;
        EXPECT_EQ(doc.engine.GetReducedImage().Width(), c.reducedW);
        EXPECT_EQ(doc.engine.GetReducedImage().Height(), c.reducedH);
        EXPECT_EQ(doc.engine.GetNavigatorImage().Width(), c.naviW);
        EXPECT_EQ(doc.engine.GetNavigatorImage().Height(), 80);
        // The vector layer was added before the size was set, so the call must also resize the
        // images of existing layers.
        EXPECT_EQ(vector->GetVectorImage().Width(), c.reducedW);
    }
}

} // namespace
